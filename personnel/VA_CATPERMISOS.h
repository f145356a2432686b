#pragma once
// The permit kinds catalogue of [CATALOGO PERMISOS]: minutes of tolerance at each of the four
// punches of a day, edited in a one-row grid; leaving the row editor after a change saves the
// kind at once (update, else insert).
#include <QWidget>

class nBarra;
class nFrame;
class nGrid;
class nLabel;
class nRecordset;
class nText;

namespace kv::personnel {

class VA_CATPERMISOS : public QWidget {
    Q_OBJECT
public:
    explicit VA_CATPERMISOS(QWidget* parent = nullptr);

    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Imprimir();
    // Saves the current kind: only the changed fields of an existing one, every field of a new one.
    void Grabar();
    static void Reporte();
    // The row editor: start editing row 1; the focus reached the after-last editor.
    bool editarRenglon(long row);
    void terminarRenglon();

    nBarra* barra() const { return nBarra1; }
    nText* ntext1[2];
    nLabel* slblAlta;
    nGrid* nGrid1;
    nFrame* nFrame2;
    nText* ntext2[6];

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void cancelarRenglon();
    nBarra* nBarra1;
    bool m_cancelando = false;
};

} // namespace kv::personnel
