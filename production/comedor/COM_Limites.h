#pragma once
// The canteen's daily limits per payroll type: one editable limit per payroll of the catalogue.
#include <QWidget>

class nFrame;
class nGrid;
class nNavigation;
class nText;

namespace kv::production {

class COM_Limites : public QWidget {
    Q_OBJECT
public:
    explicit COM_Limites(QWidget* parent = nullptr);

    enum Columna { ColClave = 1, ColNombre = 2, ColLimite = 3 };
    void Leer();
    bool Grabar();
    void nNavigation1_Click(int boton);
    // The edit frame's boxes over the grid columns.
    void resize(int anchoEscala = 0, int altoEscala = 0);
    // Writes the edit frame back into its row (the stop after the boxes); the grid then edits
    // the next row unless `fin`.
    void terminarRenglon(bool fin = false);
    // Drops the row edit (the stop before the boxes).
    void cancelarRenglon();

    nGrid* nGrid1;
    nNavigation* nNavigation1;
    nFrame* nFrame1;
    // nEdit[1..3] mirror columns 1 to 3; nEdit[0] and nEdit[4] are the stops around them.
    nText* nEdit[5];

protected:
    void closeEvent(QCloseEvent* e) override;
};

} // namespace kv::production
