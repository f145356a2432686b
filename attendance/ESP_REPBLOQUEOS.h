#pragma once
// The lock and unlock report window of the lock by accumulated lateness.
#include "attendance/ReporteBloqueos.h"

#include <QWidget>
#include <array>

class nCheck;
class nNavigation;
class nText;

class ESP_REPBLOQUEOS : public QWidget {
    Q_OBJECT
public:
    // Selection boxes, in the order of the box array.
    enum Caja { CajaEmpleados, CajaTurnos, CajaCCostos, CajaDeptos, CajaClases, CajaPuestos };

    explicit ESP_REPBLOQUEOS(QWidget* parent = nullptr);

    // The window's choices as the report takes them.
    ReporteBloqueos::Seleccion seleccion();
    // Runs the report and writes the completed dates and cleaned selections back to the boxes.
    bool Reporte();
    void nNavigation1_Click(int button);
    void nChK2_Click(int cual);

    nText* cmbReporte = nullptr;
    nText* txtTitulo = nullptr;
    std::array<nText*, 6> stxt{};
    nText* txtDesde = nullptr;
    nText* txtHasta = nullptr;
    nText* cmbEstatus = nullptr;
    std::array<nCheck*, 2> nChK2{}; // "Numérico :", "Alfabético :"
    nNavigation* nNavigation1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    int m_orden = ReporteBloqueos::Numerico;
};
