#pragma once
// "Exportar checadas a VuzeriRUV": sends the processed attendance of an employee (or all) and a
// date range to the web kiosk. Started by the clock console, the automatic collection
// (unattended, never shown) and the punch editor.
#include "devices/kiosko/ExportaChecadasKiosko.h"

#include <QDate>
#include <QDialog>

class nButton;
class nLabel;
class nText;

namespace kv::devices {

class UT_EXPORTACHECADASKIOSKO : public QDialog {
    Q_OBJECT
public:
    explicit UT_EXPORTACHECADASKIOSKO(QWidget* parent = nullptr);

    // Unattended: exports at once, messages to the collection log, returns true. Interactive:
    // shows the window modally; ini and fin receive the dates of the last export started with
    // the button (invalid before the first); false when left with the close button.
    static bool Doit(long& empleado, QDate& ini, QDate& fin, bool desatendido);

    // 0 export, 1 close.
    void nButton1_Click(int index);
    // Fills the boxes as Doit does, without showing the window.
    void preparar(long empleado, const QDate& ini, const QDate& fin, bool desatendido);
    bool cancelado() const { return m_cancelado; }
    QString resultado() const;

    nText* nEmpresa;
    nText* nURL;
    nText* nText2; // employee, 0 = all
    nText* nFecha[2];
    nLabel* nLabel2; // result line
    nButton* nButton1[2];
    kv::kiosko::ExportaChecadas exporta;

private:
    long m_empleado = 0;
    bool m_desatendido = false;
    bool m_cancelado = false;
};

} // namespace kv::devices
