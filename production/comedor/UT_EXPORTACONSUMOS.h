#pragma once
// Sends the canteen consumptions of a date range to the web kiosk: from the consumption report
// with the window, or unattended from the clock console after a collection.
#include <QDate>
#include <QDialog>

class nButton;
class nLabel;
class nText;

namespace kv::production {

class UT_EXPORTACONSUMOS : public QDialog {
    Q_OBJECT
public:
    explicit UT_EXPORTACONSUMOS(QWidget* parent = nullptr);

    // Unattended it exports at once without a window; otherwise the window is shown modally and
    // the dates of its last export come back. False when it was closed with the close button.
    static bool Doit(long& empleado, QDate& desde, QDate& hasta, bool& automatico);
    void Exportar();

    nText* nEmpresa;
    nText* nURL;
    nText* nText2;
    nText* nFecha[2];
    nLabel* nLabel2;
    nButton* nButton1[2];

private:
    bool m_exportado = false;
};

} // namespace kv::production
