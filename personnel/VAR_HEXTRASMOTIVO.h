#pragma once
// The overtime-reasons catalogue: key, description and active mark of
// [Catalogo Motivos Horas Extras] (active stored as 1, inactive as 2).
#include <QWidget>

class nBarra;
class nCheck;
class nFrame;
class nRecordset;
class nText;

namespace kv::personnel {

class VAR_HEXTRASMOTIVO : public QWidget {
    Q_OBJECT
public:
    explicit VAR_HEXTRASMOTIVO(QWidget* parent = nullptr);

    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Imprimir();
    static void Reporte();

    nBarra* barra() const { return nBarra1; }
    nText* nGetId;
    nText* nText1_0;
    nCheck* nCheck1;
    nFrame* frLabel;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    nBarra* nBarra1;
};

} // namespace kv::personnel
