#pragma once
// The canteen subsidies: an amount or a percentage of the dish price, the payrolls that receive
// it and how many times a day.
#include <QWidget>

class nBarra;
class nCheck;
class nFrame;
class nGrid;
class nRecordset;
class nText;

namespace kv::production {

class COM_Subsidios : public QWidget {
    Q_OBJECT
public:
    explicit COM_Subsidios(QWidget* parent = nullptr);

    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void LlenarGridNominas();
    // The kind boxes as a pair: after any click exactly one is ticked.
    void Tipo(bool valor);
    void nGrid1_DblClick(long row);

    nBarra* barra() const { return nBarra1; }
    nText* nText1;
    nText* nText2;
    nText* nText3;
    nText* nText4;
    nText* nText5;
    nCheck* nCheck1;
    nCheck* nCheck2;
    nCheck* nCheck3;
    nGrid* nGrid1;
    nFrame* frLabel;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    nBarra* nBarra1;
};

} // namespace kv::production
