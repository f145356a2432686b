#pragma once
// "Traspasar movimientos": moves or copies the punches of the listed employees (by selection or
// from a CSV file) from one date to another. Opened from the punch editor through Doit.
#include "attendance/TraspasoMovimientos.h"

#include <QDialog>

class QProgressBar;
class nButton;
class nCheck;
class nGrid;
class nLabel;
class nText;

class PRO_TRAASISTENCIA : public QDialog {
    Q_OBJECT
public:
    explicit PRO_TRAASISTENCIA(QWidget* parent = nullptr);

    // Shows the window modally with the employee in the selection; true when it closes.
    bool Doit(int modo, long empleado);

    nLabel* lblCaption;
    nText* stxt[7];
    nText* nText1[2];     // source and target dates
    nLabel* nLabel1;      // "Opciones adicionales"
    nCheck* nCheck2;      // "Reemplazar movtos."
    nCheck* nCheck1;      // "NO borrar movimiento de entrada"
    nCheck* nCheck3;      // generate from the schedule
    nButton* nButton2;    // "Cargar listado"
    nGrid* nGrid1;
    nLabel* lblRegs;
    QProgressBar* pb1;
    nButton* nButton1[3]; // list, run, close

    void FillGrid();
    void leerCsv(const QString& archivo);
    // The run button: checks, asks and runs. False when nothing ran.
    bool Traspasar();
    const QList<CapturaMasiva::Empleado>& lista() const { return m_lista; }
    TraspasoMovimientos::Opciones opciones() const;

protected:
    void reject() override;

private:
    void mostrar(const QList<CapturaMasiva::Empleado>& lista);
    TraspasoMovimientos::Proceso m_proceso;
    QList<CapturaMasiva::Empleado> m_lista;
    bool m_corriendo = false;
    bool m_cancelar = false;
};
