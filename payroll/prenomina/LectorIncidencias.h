#pragma once
// The incidences of a pre-payroll run: [REGISTRO INCIDENCIAS] and [REGISTRO FALTAS PARCIALES]
// of the period read once, ordered by employee, and found employee by employee with a cursor
// that resumes where the previous employee ended; and the routine that turns one employee's
// incidences into concepts and day marks.
#include "payroll/prenomina/AvisosPrenomina.h"
#include "payroll/prenomina/ConceptosPrenomina.h"
#include "payroll/prenomina/DiaPrenomina.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class tCacheIncidencias;

namespace kv::payroll {

// Where one employee's rows lie in a list ordered by employee. Siguiente carries over to the
// next search, so employees asked in numeric order make one pass over the list.
struct CursorEmpleado {
    int Primero = -1;
    int Cuenta = 0;
    int Siguiente = 0;
};

// Positions the cursor on employee e's rows of a list ordered by employee (empleadoDe(r) gives
// row r's employee). An employee behind the resume point (another order) is searched from the
// top. With detenerEnMayor false the whole rest of the list is searched and Siguiente stays.
void INCIDENCIAS_FIND_EMPLEADO(CursorEmpleado& c, int filas, const std::function<long(int)>& empleadoDe, long e,
                               bool detenerEnMayor = true);

struct IncidenciaPeriodo {
    long empleado = 0;
    QDate fecha;
    int clave = 0;   // INC_CONCVE: kinds run to 300, so never a byte
    int hFin = 0, hInicio = 0; // punch encoding
    double valor = 0;
    QString comentario;
    double tiempo = 0; // INC_TIEMPO: the hours captured with the row
};

struct FaltaParcialPeriodo {
    long empleado = 0;
    QDate fecha;
    double dias = 0;
    QString departamento; // the combined cost-centre and department code, as captured
    QString tipo;         // "I" unjustified, "J" justified
};

// What AgregaIncidecias takes from the company and the employee.
struct AjustesIncidencias {
    int diasSemana = 0;          // IGEDIAS; 0: the employee's working days
    bool permisosEnDescanso = false; // PER_DESCAN "1"
    int edicion = 0;
    static AjustesIncidencias leer();
};

class LectorIncidencias {
public:
    // Both lists of the period; false when a statement failed (what was read stays).
    bool CargarIncidencias(const QDate& ini, const QDate& fin);

    // The employee's incidences as concepts and marks on the days (days numbered from primerDia).
    // bloqueTurno(turno, fecha, e1, s1) gives the shift's first block in seconds since midnight;
    // false when the shift has none.
    void AgregaIncidecias(long e, int diasLaborables, int puesto, std::vector<DiaPrenomina>& dias, const QDate& primerDia,
                          tCacheIncidencias& cache, const AjustesIncidencias& aj, ConceptosPrenomina& conceptos,
                          AvisosPrenomina& avisos,
                          const std::function<bool(int turno, const QDate& fecha, int& e1, int& s1)>& bloqueTurno);

    // The employee's captured incidences, in list order, for the edition that reads them as the
    // justifications of its days (a cursor of its own).
    std::vector<IncidenciaPeriodo> justificaciones(long e);

    // The employee's partial absences, in list order.
    std::vector<FaltaParcialPeriodo> faltasParciales(long e);

    const std::vector<IncidenciaPeriodo>& incidencias() const { return m_inc; }
    const CursorEmpleado& cursorIncidencias() const { return m_cInc; }

private:
    std::vector<IncidenciaPeriodo> m_inc;
    std::vector<FaltaParcialPeriodo> m_par;
    CursorEmpleado m_cInc, m_cPar, m_cJus;
};

} // namespace kv::payroll
