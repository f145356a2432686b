#pragma once
// The collection window: runs one collection (all clocks or one) and shows its counters. An
// unattended run starts by itself, shows no message and closes when done.
#include "devices/cFormaRecolecta.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace kv::devices {

class cConsolaRelojes;

class VAR_RECOLECTA : public QDialog, public cFormaRecolecta {
    Q_OBJECT
public:
    VAR_RECOLECTA(cConsolaRelojes& consola, QWidget* parent = nullptr);
    // Shows the window modally for the grid row (0 = every clock).
    static bool Doit(cConsolaRelojes& consola, int row, bool automatico, QWidget* parent = nullptr);

    void mostrarRegistros(long n) override;
    void mostrarEmpleados(long n) override;

private:
    void iniciar();
    cConsolaRelojes& m_consola;
    int m_row = 0;
    bool m_automatico = false;
    bool m_ok = false;
    QLineEdit* m_fecha;
    QLabel* m_registros;
    QLabel* m_empleados;
    QPushButton* m_iniciar;
    QPushButton* m_cerrar;
    QTimer* m_timer;
};

} // namespace kv::devices
