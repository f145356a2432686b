#pragma once
// Paying the days of a period: the employee's day records become the concepts that pay or
// deduct whole days and hours (Sunday premium, worked rest days and holidays, days worked,
// absences, overtime, canteen). Each section is switched on by its concept number in the
// company settings.
#include "payroll/prenomina/AvisosPrenomina.h"
#include "payroll/prenomina/ConceptosPrenomina.h"
#include "payroll/prenomina/DiaPrenomina.h"
#include "payroll/prenomina/OpcionesPrenomina.h"

#include <functional>
#include <vector>

namespace kv::payroll {

// The name a message gives a company's payroll selection, EMPNOMIS (days worked) or EMPNOMIF
// (absences) with its number.
QString nombreNominasEmpresa(const QString& clave);

struct AjustesPagarDias {
    int icPrimaDom = 0;
    bool primaEnHoras = false;     // PRIMADOHRS
    bool primaNoEnDescanso = false; // PRIMANODOM
    int icDesLab = 0, icDomLab = 0;
    bool descansoAutoriza = false, festivoAutoriza = false;
    bool fraccionDia = false;      // DES_CFG "D"
    bool enHoras = false;          // DES_UNIHRS
    int minimoMinutos = 0;         // IPSUMARHE
    int icFestLab = 0, icFestPag = 0;
    bool festivoPagadoSiempre = false; // DES_FEST2
    bool sinDobleEnDescanso = false;   // ID_DIASX2
    int icDiasLab = 0;
    int minutosDiaEntero = 0;      // MIN_DES
    int icDiasAsistencia = 0;      // IC_DASIST
    int icFaltas = 0;
    int icHExtras = 0;
    int hePorTurno1 = 0, hePorTurno2 = 0;
    QString filtroTurno1, filtroTurno2;
    int hePorDia1 = 0, hePorDia2 = 0;
    QString filtroDia1, filtroDia2;
    bool prioridadTurno = false;   // HEPRIORI1
    int icComedor = 0, icComedorAd = 0;
    double costoComida = 0;
    int edicion = 0;
    bool diasCompletos = false;    // DIAS_CFG "C"
    int conceptoEmpresa = 0;       // EMPCONCS + company
    QString nominasEmpresa;        // EMPNOMIS + company
    int icHExtrasFijas = 0;        // ICHEXTRASF (one edition's fixed overtime)
    static AjustesPagarDias leer(int empresaNomina);
};

struct EmpleadoPago {
    long nnomi = 0;
    int nturno = 0, nturnoNomi = 0;
    bool horasTurnoNomi = false; // NHRASTURNO
    int puesto = 0;
    bool noValidado = false;
    bool claseTipo1 = false;
    bool extrasSinAutorizacion = false;
};

// Scheduled hours of a shift on a weekday (1 Monday .. 7 Sunday), no punches.
using HorasDeTurno = std::function<double(int turno, int diaSemana)>;

void PagarDias(const AjustesPagarDias& a, const EmpleadoPago& e, const OpcionesPrenomina& o, const RedondeoPrenomina& r,
               std::vector<DiaPrenomina>& dias, ConceptosPrenomina& c, AvisosPrenomina& avisos, const HorasDeTurno& horasTurno);

// The overtime concept of a day: base, or the one of the day's shift or weekday filters.
int ConceptoHorasExtras(const AjustesPagarDias& a, int base, int turno, const QDate& fecha);

// Sum of the normal hours of the day's breakdown slots.
double getHorasDesglose(const DiaPrenomina& d);

// Periods that are not plain weeks: the days paid (concept 1, when days worked are paid) become
// the days to pay less the units of the concepts that take days away (catalogue days mark "R"
// with a blank or "I" vacation mark, and the applied vacation concept); none left drops it.
void AjustaDiasPagados(int diasPagar, int conceptoVacaciones, const std::function<QString(int concepto)>& icdias,
                       const std::function<QString(int concepto)>& icvaca, std::vector<ConceptoPrenomina>& filas);
// Whole absences among the concepts (units of the absence concept and of the payroll company's
// absence concept of the previous days).
int CuentaFaltas(const std::vector<ConceptoPrenomina>& filas, int icFaltas, int faltasAnteriores = 0);

} // namespace kv::payroll
