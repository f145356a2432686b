#pragma once
// The days before the period that the user's start date takes in: each employee's days of that
// window are evaluated by the engine's attendance evaluator and turn into absence, lateness,
// worked-rest-day and overtime concepts; the period's own day records are left alone.
#include "payroll/prenomina/AvisosPrenomina.h"
#include "payroll/prenomina/ConceptosPrenomina.h"
#include "payroll/prenomina/HorasExtrasPrenomina.h"
#include "payroll/prenomina/OpcionesPrenomina.h"
#include "payroll/prenomina/PagarDias.h"

#include "controls/nConnection.h"
#include "engine/clAsistencia.h"

#include <QDate>
#include <functional>
#include <vector>

class cHorario;

namespace kv::payroll {

struct AjustesDiasAnteriores {
    int conceptoFalta = 0, conceptoSeptimo = 0; // the payroll company's absence concepts
    QString nominas;                            // payrolls they apply to (empty: all)
    int icFaltas = 0, faltasSep = 0;            // ICFALTAS, FALTAS_SEP
    int icRetardos = 0, icRetardoMinutos = 0, retSep = 0; // ICRETARDOS, ICRETARDOM, RET_SEP
    int retUniret = 0, retMinret = 0;           // how lateness is counted
    RedondeoPrenomina redondeo;
    AjustesHorasExtras extras;
    AjustesPagarDias pago;                      // rest-day and overtime concepts
};

struct EmpleadoAnteriores {
    long ntrab = 0;
    QString nombre;
    long nnomi = 0;
    bool noValidado = false;
    int diasLaborables = 0; // working days a week: the seventh-day share
    int puesto = 0;
    int hextrasCfg = 0, hextrasTope = 0;
    bool claseTipo1 = false, ignoraAutorizacion = false;
};

// The concepts of one employee's evaluated previous days. Days off the payroll give nothing.
void ConceptosDiasAnteriores(const AjustesDiasAnteriores& a, const EmpleadoAnteriores& e, const std::vector<clAsistencia::Dia>& dias,
                             cHorario& horario, ConceptosPrenomina& c, AvisosPrenomina& avisos);

// The window's rows, read through one cursor ordered by employee number; an employee met out of
// that order (a run sorted by name) reads its own rows with a statement of its own.
class DiasAnteriores {
public:
    // consulta: the statement of the window for one employee (0: all), with its values.
    using Consulta = std::function<bool(long ntrab, QString& sql, QVariantList& valores)>;

    bool abrir(const QDate& ini, const QDate& fin, const Consulta& consulta);
    const std::vector<clAsistencia::Dia>& empleado(long ntrab);

private:
    Consulta m_consulta;
    clAsistencia m_asistencia;
    nRecordset m_rs;
};

} // namespace kv::payroll
