#pragma once
// "Asignación masiva del saldo en horas": sets the hour-bank balance of the listed employees
// (by filters or from a file of employee numbers) with one of three procedures.
#include "attendance/GeneraHoras.h"

#include <QDialog>

class nButton;
class nCheck;
class nGrid;
class nLabel;
class nText;

class UT_GENERAHORAS : public QDialog {
    Q_OBJECT
public:
    explicit UT_GENERAHORAS(QWidget* parent = nullptr);

    // Opens the window for one employee; see RutinasAsistencia::GeneraHorasDoit.
    bool Doit(long empleado, bool& cancelado, double& saldo);

    nLabel* lblCaption;
    nCheck* nCheck1[3];   // procedures 0, 1, 2
    nCheck* nCheckBorrar; // shows whether the procedure deletes the history
    nLabel* nAyuda;
    nText* nSaldo;
    nText* ntext1;        // "Fecha inicio"
    nText* nText2;        // "Fecha fin"
    nText* stxt[9];       // selection filters (7 unused)
    nCheck* nCheckBajas;
    nGrid* nGrid1;
    nLabel* lblRegs;
    nButton* nButton1[3]; // apply filters, run, close
    nButton* nButton2;    // "Cargar de .csv"

    void FillGrid();
    void LeerCsv(const QString& archivo);
    void seleccionar(int procedimiento);
    int procedimiento() const { return m_procedimiento; }
    // The run button: checks, asks, applies and says how it went. False when it did not run.
    bool AsignarSaldos();
    QList<long> empleados() const;

private:
    void mostrar(const QList<GeneraHoras::Empleado>& lista);
    int m_procedimiento = GeneraHoras::Reiniciar;
    bool m_aplicado = false;
    bool m_cerrado = false;
    double m_saldo = 0;
};
