#pragma once
// The terminal catalogue: number (1 to 99) and description of the workstations that act as
// terminals, [CATALOGO TERMINALES], with its listing.
#include <QWidget>

class nBarra;
class nFrame;
class nRecordset;
class nText;

namespace kv::devices {

class VAR_TERMINALES : public QWidget {
    Q_OBJECT
public:
    explicit VAR_TERMINALES(QWidget* parent = nullptr);

    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nbarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Imprimir();
    // The listing of every terminal.
    static void Reporte();

    nBarra* barra() const { return nBarra1; }
    nText* nGetId;
    nText* nText1_0;
    nFrame* frLabel;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    nBarra* nBarra1;
};

} // namespace kv::devices
