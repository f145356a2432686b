#pragma once
// The groupers catalogue: key (1 to 99) and description of [CATALOGO AGRUPADORES]. A save
// bumps the groupers' change counter so that every workstation reloads its grouper cache.
#include <QWidget>

class nBarra;
class nFrame;
class nRecordset;
class nText;

namespace kv::personnel {

class VAR_AGRUPADORES : public QWidget {
    Q_OBJECT
public:
    explicit VAR_AGRUPADORES(QWidget* parent = nullptr);

    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Imprimir();
    // The listing of every grouper.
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

} // namespace kv::personnel
