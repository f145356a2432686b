#pragma once
// Pre-payroll rules of [CATALOGO REGLAS]: loading the rules in force once per run, matching the
// employee against each rule's lists, evaluating the rule's formula and adding the result to the
// employee's concepts. The run hands each employee's days and data through the small records
// below; nothing here reads the day rows itself.
#include "payroll/reglas/ConceptosRegla.h"
#include "payroll/reglas/Ecuaciones.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace kv::payroll {

// One loaded rule.
struct Regla {
    int cve = 0;
    QString desc;
    // Employee lists: interval lists such as "1,3,5-12", or "T" for all.
    QString perTipo, traTipo, nomTipo, ccto, depCve, clalab, pueCve, turCve, empCve;
    QString baseOper;  // "I" amount, "U" units, "C" units with the amount from the concept
    QString pagarEn;   // "C" every period, "M" with a minimum, "U" or "1".."9" by the period's month mark
    QString formulaTexto;
    Expresion formula;
    QString formaApli; // "N" no condition, "X" while the tally stays below the limit, "S" once it reaches it
    QString noAplicaPara; // 17 "S"/"N" flags: which kinds of days enter the tally
    int diasTope = 0;
    QString pagarPC; // "P" proportional
    int idConCve = 0;
    QString perTrab; // "T" everyone, "P" only employees active the whole period
    QString turAsisCve; // day shift list: the rule is computed day by day
    bool pDia = false;  // date the concept with the day the rule was computed for
    QString diaSemana;  // weekday list 1 (Monday) .. 7: the rule is computed day by day
    int opcAgrupa = 0;  // 0 all, 1 members of the marked groupers, 2 non-members
    QString agrupacion; // grouper marks, character k for grouper k
    bool noDiaxDiaTurno = false; // day by day, only the first matching day
    int perMin = 0;     // with "M": the fewest rest days or holidays worked that pay
};

// The day values the rules read.
struct DiaRegla {
    QDate fecha;
    bool activo = true; // the employee's status on the day is "A"
    bool descanso = false;
    bool septimo = false; // Sunday
    bool retardo = false;
    bool festivo = false;
    double horasTrabajadas = 0;
    double horasExtrasPagar = 0; // minutes
    bool incompleto = false;
    bool diaIncompleto = false;
    int turno = 0;
    // 0 none, 1 attended, 2 absence, 3 vacation, 4 incapacity, 5 permit, 6 sanction, 7 special permit
    int tipoDia = 0;
    int tipoIncapacidad = 0;
    int subtipoIncapacidad = 0;
    int tipoPermiso = 0;
    bool permisoParcialSinGoce = false;
    bool permisoParcialConGoce = false;
    // Read by edition 120's day tests only.
    int ultimoTipo = 0;
    bool incapacidad = false;
    bool vacacion = false;
    bool permiso = false;
    int turnoProgramado = 0;
};

// The employee's data the rules read.
struct EmpleadoRegla {
    long ntrab = 0;
    QString nombre;
    long nnomi = 0; // payroll number: period type, worker type, payroll type (two digits)
    long nccto = 0;
    long ndep = 0;
    long ncl = 0;
    long npuesto = 0;
    long nturnoNomi = 0;
    QString ngrupos;
    bool nnovalidar = false;
    double salarioDiario = 0;
    int diasLaborables = 0; // days of the period less rest days
    double desayunos = 0, comidas = 0, cenas = 0;
};

// The run's period and switches.
struct PeriodoRegla {
    int dias = 0;
    QDate inicio;
    QDate al; // the run's closing date: edition 120 passes listed days after it without hours
    // Edition 120 with the company setting HRSQUIRDANO at 1: overtime concepts 4 and 62 split at
    // 9 hours a week into 5 and 63.
    bool partirHorasExtra = false;
    QString mesPago; // the period's month mark (IPMESP)
    // The concept's percentage of the daily salary (ICPAGV read as a number).
    std::function<double(int concepto)> porcentajeConcepto;
    // Warnings of kind 20 explaining why a rule did not apply; none when not set.
    std::function<void(int tipo, long empleado, const QString& nombre, const QString& texto)> aviso;
};

// True when the whole number lies in the interval list; an empty list holds nothing. A range
// bound that is not a whole number is reported and gives false.
bool BuscarOcurrencia(double valor, const QString& lista);

// An interval list split once, to be asked many times with the same answers (and the same
// report of a bad range) as BuscarOcurrencia.
class ListaOcurrencias {
public:
    ListaOcurrencias() = default;
    explicit ListaOcurrencias(const QString& lista);
    bool contiene(double valor) const;

private:
    struct Pieza {
        bool rango = false, valida = true;
        double desde = 0, hasta = 0; // a single value is desde
    };
    QString m_lista;
    std::vector<Pieza> m_piezas;
};

class ReglasPrenomina {
public:
    static constexpr int kAvisoRegla = 20;

    // Loads the active rules valid on hoy, in rule-number order (a formula may read the result of
    // a rule with a lower number). False when the read failed.
    bool CargarReglas(const QDate& hoy = QDate::currentDate());
    // For callers that hold rules already read.
    void fijarReglas(std::vector<Regla> reglas);

    bool HayReglas() const { return !m_reglas.empty(); }
    bool ReglasUsanDiaIncompleto() const { return m_usanDiaIncompleto; }
    const std::vector<Regla>& ReglasVigentes() const { return m_reglas; }

    // Evaluates the rule with these values and keeps the result under the rule's number.
    double calcularRegla(const Regla& regla, const Expresion::Valores& valores, bool sinRedondeo);

    // Applies every loaded rule to one employee.
    void aplicarReglas(const EmpleadoRegla& empleado, const std::vector<DiaRegla>& dias, const PeriodoRegla& periodo,
                       TablaConceptos& conceptos);

    Expresion::Resultados ResultadosRegla {};

private:
    // What each rule's texts say, worked out once when the rules are set.
    struct Preparada {
        std::array<bool, 9> todos {}; // the employee list is "T"
        std::array<ListaOcurrencias, 9> listas;
        bool sinFormula = false;
        // The one-letter options.
        bool todosTrabajan = false, sinCondicion = false, bajoTope = false, proporcional = false;
        bool pagaConMinimo = false, pagaSiempre = false, enUnidades = false, enImporte = false;
        bool porDia = false; // a day shift or weekday list
        bool turnoAbierto = true, diaAbierto = true;
        ListaOcurrencias turnos, diasSemana; // the trimmed lists
        long turno = 0;     // the day shift list read as a number
        QString turnoTexto; // and as the concept's comment
    };
    double calcula(const Regla& regla, const Preparada& p, const Expresion::Valores& valores, bool sinRedondeo);

    std::vector<Regla> m_reglas;
    std::vector<Preparada> m_preparadas;
    bool m_usanDiaIncompleto = false;
};

} // namespace kv::payroll
