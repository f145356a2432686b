#pragma once
// The incidences report as edition 751 lists it (REP_AUSMOVTOS there): every selected employee
// with his official letters, pre-payroll movements of the periods the range touches and rest-day
// changes starting in the range, then his marked days; document number, capturing user and a
// comment line under the records that have one.
#include "reports/verification/ReporteIncidencias.h"

#include <QVariantList>

#include <vector>

namespace kv::reports {

class ReporteZeltamora {
public:
    using Opciones = ReporteIncidencias::Opciones;
    using Clase = ReporteIncidencias::Clase;

    // One of the per-employee lists, read whole in employee order (field 0 is the employee).
    // busca sets the first index and count of an employee's rows; its cursor moves forward
    // between calls and restarts from the top when a lower employee is sought.
    struct Lista {
        std::vector<QVariantList> filas;
        int cursor = 0, primero = -1, cuantos = 0;
        void limpia();
        void busca(long empleado);
        const QVariantList& fila(int i) const { return filas[size_t(primero + i)]; }
    };

    // False when nothing was printed (a refused selection, the dates the wrong way round, no
    // kind chosen, no payroll period for the dates, a failed read).
    bool imprimir(Opciones& o);
    int cuenta(Clase c) const { return m_cuentas[c]; }

    // The vacation record covering the day: its label ("Vac 1º 20", "D.Eco "...), document,
    // user and comment; an empty label when none covers it.
    struct Vacacion {
        QString etiqueta, documento, comentario;
        int usuario = 0;
    };
    static Vacacion TextoVacacion(long empleado, const QDate& fecha);

private:
    bool CargarOficios(const QDate& del, const QDate& al, const QString& titulo);
    bool CargarPrenomina(const QDate& del, const QDate& al, const QString& titulo);
    bool CargarMovtos(const QDate& del, const QDate& al);

    Lista m_oficios, m_prenomina, m_movtos;
    int m_cuentas[5] = {0, 0, 0, 0, 0};
};

} // namespace kv::reports
