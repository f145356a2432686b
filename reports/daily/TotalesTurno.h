#pragma once
// The totals by shift report without its window (REP_TOTALESTURNO): for one day, the selected
// employees counted by payroll shift (1, 2, 3 and the total) as active, present, absent by kind,
// neither absent nor present and discharged with punches, then a page with the employees behind
// the last two counts.
#include "reports/frame/SeleccionReporte.h"

#include <QStringList>

#include <array>

namespace kv::reports {

class TotalesTurno {
public:
    enum Caja { Empleado = 2, Turno = 3, CentroCosto = 4, Departamento = 5, Nomina = 6, Puesto = 7, Fecha = 8, Clase = 9 };
    static CajasReporte cajas();

    enum Categoria { Activos = 1, Asistencia, FaltaInjustificada, PermisoEspecial, Vacaciones, PermisoConGoce, PermisoSinGoce,
                     IncapEnfermedad, IncapRiesgo, FaltaSancion, IncapMaternidad, IncapInterna, SinFaltaSinAsistencia, BajasConAsistencia,
                     DescansosFlotantes };
    static constexpr int kCategorias = 15;

    struct Opciones {
        Opciones();
        SeleccionReporte sel;
    };

    // False when a selection was refused (a message says which) or the read failed; a cancel
    // still prints the counts reached.
    bool imprimir(Opciones& o);

    // The last run's counts: [category][shift 1..3], column 0 unused.
    int cuenta(int categoria, int turno) const { return m_cuentas[size_t(categoria)][size_t(turno)]; }
    int total(int categoria) const;
    const QStringList& noChecan() const { return m_noChecan; }
    const QStringList& descansos() const { return m_descansos; }
    const QStringList& bajas() const { return m_bajas; }

    // The list entries: the discharged with punches (number left in 7), the others (right in 9).
    void AgregaBajaYAsist(long empleado, const QString& nombre);
    void AgregaNochecan(long empleado, const QString& nombre, bool descanso);

private:
    struct Corrida;
    void resumen();
    void listas();
    std::array<std::array<int, 4>, kCategorias + 1> m_cuentas{};
    QStringList m_noChecan, m_descansos, m_bajas;
};

} // namespace kv::reports
