#pragma once
// The incidences report without its window (REP_AUSMOVTOS): per employee, the vacations,
// incapacities with their kind, permits with or without pay, sanctions and special permits with
// their hours marked on the day rows of a range, and the captured special permits of the range;
// counts per kind for the listing or per department and cost centre.
#include "reports/verification/VerifComun.h"

#include <QDate>
#include <QString>

#include <array>

#include "reports/frame/CorteGrupos.h"

class sPrinter;

namespace kv::reports {

class ReporteIncidencias {
public:
    enum Clase { Vacaciones, Incapacidades, Permisos, Sanciones, PermisosEspeciales };
    struct Opciones : verif::Seleccion {
        Opciones() { titulo = QStringLiteral("Reporte de incidencias "); }
        bool mostrar[5] = {true, true, true, true, true}; // by Clase
    };

    // False when nothing was printed (a refused selection, the dates the wrong way round, no
    // kind chosen, a failed read).
    bool imprimir(Opciones& o);
    // Lines of each kind printed by the last run.
    int cuenta(Clase c) const { return m_cuentas[c]; }
    // The totals' lines: each kind counted above 0, in the order permits, vacations, sanctions,
    // incapacities, special permits, its label at the column and its count at 78.
    static void imprimeClases(sPrinter& p, const std::array<int, 5>& cuentas, int columna);

private:
    int m_cuentas[5] = {0, 0, 0, 0, 0};
};

// The lines of each kind (by ReporteIncidencias::Clase) of a group of the incidence listings.
struct CuentasIncidencias {
    std::array<int, 5> c {};
    CuentasIncidencias& operator+=(const CuentasIncidencias& o);
    int total() const { return c[0] + c[1] + c[2] + c[3] + c[4]; }
};

// The department order of both incidence listings (cost centre and department; the payroll
// doesn't break it, though a payroll change inside a department repeats its header with the new
// payroll): a header per department, a department's counts when it closes inside its
// cost centre with some, and at the cost centre's close, when it has some, its last department's
// counts (unless it was the centre's only department) and its own.
class CortesIncidencias {
public:
    // The header's cost centre and department width and where the name goes; the column of the
    // departments' and the cost centres' kind labels.
    struct Formato {
        int anchoGrupo, columnaNombre, columnaDep, columnaCC;
    };
    CortesIncidencias(sPrinter& p, verif::NombreDepartamento& nombre, const Formato& f);
    // The breaks before a row of the employee's payroll (for the header), cost centre and department.
    void fila(long nomi, long cc, long dep);
    // The open department's counts.
    CuentasIncidencias& suma() { return m_corte.suma(); }
    // At the end of the rows: the open cost centre's totals.
    void cierra() { m_corte.cierraTodo(); }

private:
    void cerrado(NivelGrupo n, const LlaveGrupo& k, const CuentasIncidencias& s);
    void abierto(NivelGrupo n, const LlaveGrupo& k);
    // The group's header line: payroll, cost centre, department and the department's name.
    void encabezado(const LlaveGrupo& k);
    void totalDepartamento();

    sPrinter& m_p;
    verif::NombreDepartamento& m_nombre;
    Formato m_f;
    long m_nomi = 0;
    // The department just closed waits: its line depends on whether its cost centre closes too.
    long m_depCerrado = 0;
    CuentasIncidencias m_cuentasDep;
    int m_cambios = 0; // department changes in the open cost centre
    CorteGrupos<CuentasIncidencias> m_corte;
};

} // namespace kv::reports
