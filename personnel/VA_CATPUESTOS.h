#pragma once
// The positions catalogue: key and description of [CATALOGO PUESTOS] and, when the company takes
// shifts and rest days by position, the shifts allowed to the position and its rest days.
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class nBarra;
class nCheck;
class nFrame;
class nLabel;
class nRecordset;
class nText;

namespace kv::personnel {

class VA_CATPUESTOS : public QWidget {
    Q_OBJECT
public:
    // PTURNOS holds one "S"/"N" per shift key 1..kTurnos.
    static constexpr int kTurnos = 99;

    explicit VA_CATPUESTOS(QWidget* parent = nullptr);

    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Imprimir();
    static void Reporte();

    // The shift list: the item of a shift key (nullptr when not listed).
    QListWidgetItem* turno(int clave) const;

    nBarra* barra() const { return nBarra1; }
    nText* nText1[2];
    nLabel* slblAlta;
    nFrame* nFrame3;
    QListWidget* lstTurnos;
    nCheck* sChkDia[7];
    nCheck* nChkDiaDescVar;
    nCheck* nCheck1;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void llenarTurnos();
    nBarra* nBarra1;
    bool m_cargando = false;
    bool m_diasModificados = false;
};

} // namespace kv::personnel
