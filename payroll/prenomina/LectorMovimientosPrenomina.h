#pragma once
// Captures of some customer editions that reach the pre-payroll run: the captured movement
// documents of the period ([MOVIMIENTOS PRENOMINA]) and the raw punches of the audit log, both
// read once for the run and found employee by employee; and the employee's piecework week
// ([HISTORICO DE DESTAJOS]).
#include "payroll/prenomina/ConceptosPrenomina.h"
#include "payroll/prenomina/DiaPrenomina.h"
#include "payroll/prenomina/LectorIncidencias.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace kv::payroll {

struct MovimientoDocumento {
    long empleado = 0;
    int concepto = 0; // ACONC: an incidence kind
    double importe = 0, unidades = 0;
    QDate inicio;
};

struct ChecadaAuditoria {
    long empleado = 0;
    QDate fechaProc;
    long hora = 0; // punch encoding
};

// "HH:MM" of a punch in the punch encoding (HHMM and a status digit).
QString horaChecada(long hora);

class LectorMovimientosPrenomina {
public:
    // The period's movement documents (year, payroll type and period number) and the punches
    // of the audit log processed between ini and fin. False when a statement failed.
    bool cargar(int anio, int tipo, int numero, const QDate& ini, const QDate& fin);

    // The employee's documents as concepts: the payroll concept of the document's incidence
    // kind (nominaDe), its units and date, named by nombreDe or "Falta (P y B)" for concept 110.
    void AgregaPrenomina(long e, int ccto, int depto, const std::function<int(int clave)>& nominaDe,
                         const std::function<QString(int concepto)>& nombreDe, ConceptosPrenomina& conceptos);
    // The employee's raw punches, as "HH:MM" joined by blanks, into the days' punch text.
    void AgregaChecadasAuditoria(long e, std::vector<DiaPrenomina>& dias, const QDate& primerDia);

private:
    std::vector<MovimientoDocumento> m_mov;
    std::vector<ChecadaAuditoria> m_chk;
    CursorEmpleado m_cMov, m_cChk;
};

// Time spent outside between the first entry and the first exit, from the audit log's other
// punches (kinds below 11 or above 14) processed on each day of the period: read once per run.
class LectorTiempoFuera {
public:
    bool cargar(const QDate& ini, const QDate& fin);
    // Minutes outside on the day: the punches strictly inside (entrada, salida), minutes since
    // midnight, taken in pairs in time order; an unpaired last punch counts nothing.
    int minutosFuera(long e, const QDate& dia, int entrada, int salida);

private:
    struct Fila {
        long empleado = 0;
        QDate fechaProc;
        QDateTime fecha;
    };
    std::vector<Fila> m_filas;
    CursorEmpleado m_c;
};

// The employee's piecework of the period: the week's amounts of the first row as one concept
// without units, date or merging. False when the statement failed.
bool CargarDestajos(long e, int anio, int tipo, int numero, int conceptoDestajo, ConceptosPrenomina& conceptos);

} // namespace kv::payroll
