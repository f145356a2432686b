#pragma once
// Evaluation of one employee's days for the pre-payroll: the rest days and holidays of the
// period, and each day row's punches, hours, canteen meals, lateness and overtime, through the
// engine's shift evaluator. The incidence flags of a row are handed to the readers through
// LectoresDia; warnings go to the run's list.
#include "payroll/prenomina/AvisosPrenomina.h"
#include "payroll/prenomina/ConceptosPrenomina.h"
#include "payroll/prenomina/DiaPrenomina.h"
#include "payroll/prenomina/HorasExtrasPrenomina.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class cHorario;
class nRecordset;
class tCacheEmpDescansos;

namespace kv::payroll {

// One row of [REGISTRO MOVIMIENTOS] as the run reads it; punches in their stored form.
struct FilaDiaPrenomina {
    QDate fecha;
    int turno = 0, ccto = 0, depto = 0;
    int entrada1 = 0, salida1 = 0, entrada2 = 0, salida2 = 0;
    double heHoras = 0;
    int heMotivo = 0;
    int com1 = 0, com2 = 0, com3 = 0;
    int esInc = 0, esPer = 0, esSan = 0, esVac = 0, esPar = 0, esPEsp = 0, pagVac = 0;
    int iniPer = 0;
    int descanso = 0, esFestivo = 0;
    static FilaDiaPrenomina leer(const nRecordset& rs);
};

// The employee's values the day evaluation reads.
struct EmpleadoDia {
    long ntrab = 0;
    QString nombre;
    long nnomi = 0;
    int ccto = 0, depto = 0, puesto = 0;
    QString diasDescanso; // NDIASDESC
    int percve = 0;       // NPERCVE
    bool turnoEmpleado = false;
    int hextrasCfg = 0, hextrasTope = 0;
    bool claseTipo1 = false;
    bool ignoraAutorizacion = false; // on the automatic-overtime filter
};

struct AjustesDia {
    QString diasIncompletos;     // DIAS_INCOM
    bool comedor = false;        // IPCOMEDOR 1
    int retUniret = 0, retMinret = 0;
    bool contarVariosRetardos = false;
    bool reglasDiaIncompleto = false; // a loaded rule tallies incomplete days
    QDate finModificado;         // lateness is not evaluated after it (invalid: none)
    bool avisoMasDe6 = true, avisoNoAutorizadas = true;
    AjustesHorasExtras extras;
    bool restarComida = false;   // RESTAMIN_COM: a fixed meal break in the real hours
    // Whether a lateness is justified; unset: the shift evaluator asks the table day by day.
    std::function<bool(long empleado, const QDate& fecha)> retardoJustificado;
    static AjustesDia leer();
};

// Holidays of a period, read once per run: the mark and the catalogue's option 1.
struct FestivosPeriodo {
    QDate inicio;
    std::vector<bool> festivo, opcion1;
    static FestivosPeriodo leer(const QDate& inicio, const QDate& fin);
};

// The readers of the day's incidence flags, called in this order when the row sets them.
struct LectoresDia {
    std::function<void(DiaPrenomina&, const FilaDiaPrenomina&)> incapacidad, permiso, vacacionPagada, vacacion, sancion,
        faltaParcial;
    // Minutes outside between the first entry and exit (minutes since midnight) of the row's day.
    std::function<int(const QDate& fecha, int entrada, int salida)> minutosFuera;
    // One edition's captured justification of the day: its hours (0 when none given).
    std::function<bool(const QDate& fecha, double& horas)> justificacion;
};

// The employee's state beside the days.
struct EstadoEmpleadoDia {
    std::vector<bool> mascaraDescansos;
    bool descansoFlotante = false;
    bool descansoVariable = false;
    int diasDescanso = 0;
    int diasLaborables = 0;
    int diasActivos = 0;
    int diasPagar = 0;
    int usosToleranciaSegunda = 0;
    int comidas1 = 0, comidas2 = 0, comidas3 = 0;
};

class EvaluaDiaPrenomina {
public:
    EvaluaDiaPrenomina(cHorario& horario, AjustesDia ajustes, AvisosPrenomina& avisos)
        : m_h(horario), m_aj(std::move(ajustes)), m_avisos(avisos)
    {
    }

    // Rest days, Sundays, holidays and the days to pay; warning 17 for a weekly employee without
    // a usable rest day. primeraFila: the cost centre and department of the first day row, used
    // for days without their own (0 when none).
    void preparaEmpleado(tCacheEmpDescansos& descansos, const FestivosPeriodo& festivos, const EmpleadoDia& e,
                         std::vector<DiaPrenomina>& dias, EstadoEmpleadoDia& estado, bool nominaQuincenal);
    // One day row; a row whose date is not a day of the period is left alone.
    void evaluaFila(const FilaDiaPrenomina& f, const EmpleadoDia& e, std::vector<DiaPrenomina>& dias, const QDate& primerDia,
                    EstadoEmpleadoDia& estado, const LectoresDia& lectores);

private:
    void evaluaRetardo(const FilaDiaPrenomina& f, const EmpleadoDia& e, DiaPrenomina& d, int e1, int s1, int e2, int s2, int dow,
                       EstadoEmpleadoDia& estado);
    // A punch's text as IntTime2str writes it, made once per hour and minute in this run.
    const QString& textoChecada(int v);

    cHorario& m_h;
    AjustesDia m_aj;
    AvisosPrenomina& m_avisos;
    std::vector<QString> m_textosChecada; // by HHMM
    QString m_textoSuelto;
};

// The concepts a day row pays or deducts by itself: incapacity, vacation days and their payment,
// sanction and lateness. Concept settings of 0 or less switch their row off.
struct AjustesConceptosDia {
    int cIncapacidad = 0;            // C_INC_APLI
    int cVacAplica = 0;              // C_VAC_APLI
    int cVacAplicaOtras[3] = {0, 0, 0}; // CAPLIVAC1..3
    int cVacacion = 0, cPrima = 0, cSeptimo = 0; // CVACACION, CPRIMA_VAC, C7MOVAC
    int cVacOtras[3] = {0, 0, 0};    // CVAC1..3
    bool pagarCompletas = false;     // IV_PVACCOM: the payment day pays the vacations instead
    bool pagarPrima = false;         // IV_PAGPRIM 1
    QString filtroPrima;             // PRIMAFILTR
    int cSancion = 0;                // CSANCION
    int cRetardos = 0, cRetardoMinutos = 0, cRetardoMayor = 0, cRetardoMenor = 0, cRetardoSeptimo = 0;
    bool retardoEnDescanso = false;  // RET_EN_DESC
    bool medioDia = false;           // half vacation days are looked up
    int edicion = 0;
    static AjustesConceptosDia leer();
};

struct EmpleadoConceptosDia {
    long ntrab = 0, nnomi = 0;
    int ccto = 0, depto = 0, clase = 0, turnoNomi = 0, puesto = 0;
    bool noValidado = false;
    int diasLaborables = 0;
};

class ConceptosDia {
public:
    ConceptosDia(const AjustesConceptosDia& aj, ConceptosPrenomina& conceptos, AvisosPrenomina& avisos)
        : m_aj(aj), m_c(conceptos), m_avisos(avisos)
    {
    }
    void empleado(const EmpleadoConceptosDia& e) { m_e = e; }

    void incapacidad(const DiaPrenomina& d, int turno);
    // A vacation row (kind esVac) on a day that takes it; pagoPorDia: the run pays the vacation
    // days one by one (no complete payment, or the employee outside its filter).
    void vacacion(std::vector<DiaPrenomina>& dias, const QDate& primerDia, DiaPrenomina& d, int esVac, int turno,
                  bool pagoPorDia, const std::function<bool(const QDate&, long)>& medioDia);
    void sancion(const DiaPrenomina& d, int turno);
    // The lateness of an evaluated day.
    void retardos(const DiaPrenomina& d);

private:
    void agrega(const DiaPrenomina& d, int concepto, double unidades, int turno, const QString& descripcion = QString());

    const AjustesConceptosDia& m_aj;
    ConceptosPrenomina& m_c;
    AvisosPrenomina& m_avisos;
    EmpleadoConceptosDia m_e;
};

} // namespace kv::payroll
