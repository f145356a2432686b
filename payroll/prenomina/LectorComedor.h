#pragma once
// Canteen consumptions of the run's period as payroll concepts: per concessionaire one amount of
// subsidised meals and one of other consumptions. Read once for the run, ordered by employee.
#include "payroll/prenomina/ConceptosPrenomina.h"
#include "payroll/prenomina/LectorIncidencias.h"

#include <QDate>

#include <vector>

namespace kv::payroll {

class LectorComedor {
public:
    static constexpr int kConcesionarios = 20;

    bool cargar(const QDate& ini, const QDate& fin);
    void CalcularConsumosComedor(long empleado, int ccto, int depto, int puesto, ConceptosPrenomina& conceptos);

private:
    struct Consumo {
        long empleado = 0;
        QDate fecha;
        int concesionario = 0;
        double total = 0, subsidio = 0;
        int conceptoComida = 0, conceptoGeneral = 0;
    };
    std::vector<Consumo> m_consumos;
    CursorEmpleado m_c;
};

} // namespace kv::payroll
