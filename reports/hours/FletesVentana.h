#pragma once
// The transport listing's window (ESP_FLETES) on the report frame: its boxes with two pairs of
// dates (hire and attendance, each may stay empty), the "Totales por:" choice that fixes the
// order, "Sólo totales", and the four digits stored under ESP_FLETES.
#include "reports/frame/VentanaReporte.h"
#include "reports/hours/Fletes.h"

#include <array>

namespace kv::reports {

// Box indexes of the transport window.
namespace cajasFletes {
enum : int { Turno = 0, Empleado = 1, Flete = 2, Titulo = 3, Departamento = 4, CentroCosto = 5, AltaDesde = 6, AltaHasta = 7,
             Nomina = 8, ClaseLaboral = 9, AsistenciaDesde = 10, Agrupador = 11, AsistenciaHasta = 12 };
}

class ESP_FLETES : public VentanaReporte {
    Q_OBJECT
public:
    explicit ESP_FLETES(QWidget* parent = nullptr);
    std::array<nCheck*, 4> nCheck1{}; // "Totales por:" General, Flete, Flete y turno, Turno
    nCheck* nCheck2 = nullptr;        // "Sólo totales"
    Fletes::Opciones opciones() const;
    // A click on a "Totales por:" option: only it ticked, the order it imposes.
    void nCheck1_Click(int indice);

protected:
    void imprimir() override;

private:
    void muestra(const Fletes::Opciones& o);
};

} // namespace kv::reports
