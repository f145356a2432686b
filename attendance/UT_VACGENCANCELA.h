#pragma once
// "Generación y cancelacion de vacaciones": opens a vacation year in the ledger for the selected
// employees (see SaldosVacaciones::abrirAnio).
#include <QWidget>
#include <array>

class nNavigation;
class nText;

class UT_VACGENCANCELA : public QWidget {
    Q_OBJECT
public:
    explicit UT_VACGENCANCELA(QWidget* parent = nullptr);

    // Runs the opening for the chosen year and writes the cleaned selections back. False when
    // it did not run.
    bool Reporte();
    void nNavigation1_Click(int button);
    int anio() const;

    nText* cmbGenerar = nullptr;
    nText* cmbAnio = nullptr;
    // "Nómina:", "Centro de costo :", "Departamento :", "No. de empleado :", "Clase laboral :", "Puesto :"
    std::array<nText*, 6> stxt{};
    nText* cmbOrden = nullptr;
    nNavigation* nNavigation1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
};
