#pragma once
// The collection window: runs one collection (all clocks or one) and shows its counters. An
// unattended run starts by itself, shows no message and closes when done.
#include "devices/cFormaRecolecta.h"

#include <QDialog>

class QTimer;
class nButton;
class nLabel;
class nText;

namespace kv::devices {

class cConsolaRelojes;

class VAR_RECOLECTA : public QDialog, public cFormaRecolecta {
    Q_OBJECT
public:
    VAR_RECOLECTA(cConsolaRelojes& consola, int row, bool automatico, QWidget* parent = nullptr);
    // Shows the window modally for the grid row (0 = every clock).
    static bool Doit(cConsolaRelojes& consola, int row, bool automatico, QWidget* parent = nullptr);

    void mostrarRegistros(long n) override;
    void mostrarEmpleados(long n) override;

    // Start: an attended run waits for it, after the user has set the start date.
    void nButton2_Click();
    void Timer1_Timer();

    nText* ntext1; // process punches from this date; empty = from the first one
    nLabel* lblRegistros;
    nLabel* lblEmpleados;
    nButton* nButton1; // close
    nButton* nButton2; // start
    QTimer* Timer1;
    bool resultado() const { return m_ok; }

private:
    cConsolaRelojes& m_consola;
    int m_row = 0;
    bool m_automatico = false;
    bool m_ok = false;
};

} // namespace kv::devices
