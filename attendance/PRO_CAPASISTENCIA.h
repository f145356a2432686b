#pragma once
// "Captura masiva de movimientos.": writes one clock movement, and optionally one canteen mark,
// into the day rows of the listed employees over a range of dates. Opened from the punch editor
// through Doit, modally, with its employee preset in the selection.
#include "attendance/CapturaMasiva.h"

#include <QDialog>

class QProgressBar;
class nButton;
class nCheck;
class nGrid;
class nLabel;
class nText;

class PRO_CAPASISTENCIA : public QDialog {
    Q_OBJECT
public:
    // Indexes of nText1 as the window addresses them.
    enum { FechaIni = 0, FechaFin = 1, Hora = 2, TipoMov = 3, Comida = 6 };

    explicit PRO_CAPASISTENCIA(QWidget* parent = nullptr);

    // Shows the window modally with the employee in the selection; true when it closes.
    bool Doit(int modo, long empleado);

    nLabel* lblCaption;
    nText* stxt[7];       // selection texts
    nLabel* nLabel1;      // "Indicaciones"
    nText* nText2;        // employee mode
    nText* nText1[7];     // dates, hour, kind, meal (4 and 5 unused)
    nText* nText3;        // existing-movement source
    nCheck* nCheck2;      // "Reemplazar movtos."
    nCheck* nCheck1;      // "Gen. comedor"
    nGrid* nGrid1;
    nLabel* lblRegs;
    QProgressBar* pb1;
    nButton* nButton1[3]; // list, run, close

    void FillGrid();
    // The run button: checks, asks and runs. False when nothing ran.
    bool Generar();
    const QList<CapturaMasiva::Empleado>& lista() const { return m_lista; }
    CapturaMasiva::Opciones opciones() const;
    // How an employee without a shift is reported; answers whether to go on reporting.
    std::function<bool(long)> avisoSinTurno;

protected:
    void reject() override;

private:
    void habilitarAceptar();
    CapturaMasiva::Proceso m_proceso;
    QList<CapturaMasiva::Empleado> m_lista;
    bool m_corriendo = false;
    bool m_cancelar = false;
    int m_modoAviso = 1;
};
