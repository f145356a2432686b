#pragma once
// The special-permit and additional-concept catalogue ([CATALOGO MOVIMIENTOS]): the kinds the
// incidence windows record on employees' days and the payroll concepts they turn into, with the
// push of the whole catalogue to the web kiosk.
#include <QWidget>

class nBarra;
class nButton;
class nCheck;
class nFrame;
class nLabel;
class nRecordset;
class nText;

namespace kv::personnel {

class VA_CATCON : public QWidget {
    Q_OBJECT
public:
    // Kinds of movement (there is no kind 3) and their names, as the list and the listing show them.
    static QString nombreTipo(int tipo);

    explicit VA_CATCON(QWidget* parent = nullptr);

    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Imprimir();
    static void Reporte();

    // The kiosk push: the button's action; the body of the catalogue (empty when there is nothing
    // to send) and the exchange with the service.
    void ExportaChecadasAKiosko();
    QString armaJsonPermisosEspeciales(long& cuenta) const;
    void EnviarJson(const QString& cuerpo, long& actualizados, long& agregados) const;

    nBarra* barra() const { return nBarra1; }
    nText* nText1[9];
    nLabel* nLabel1;
    nLabel* nLabel2;
    nLabel* nLabel3;
    nLabel* nLabel4;
    nLabel* slblAlta;
    nCheck* nCheck1;
    nCheck* nCheck2;
    nFrame* Frame1;
    nFrame* Frame2;
    nButton* nComando;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void diseno();
    nBarra* nBarra1;
    QString m_urlKiosko;
    QString m_nomEmp;
};

} // namespace kv::personnel
