#pragma once
// The pre-payroll scripts: a per-day script run for every day of each employee's period and an
// end script run once after it. A script is read once per run into its lines and statements and
// then run as often as needed, with the results of reading the text each time. Statements:
// assignments to VAR_ variables, IF / ELSE / ENDIF, GOTO to a label line, and AGREGA, AGREGACOM,
// BORRAR and REDONDEAR_MEMORIA on the employee's concept table. Nothing else is reachable.
#include "payroll/reglas/ConceptosRegla.h"
#include "payroll/reglas/Ecuaciones.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kv::payroll {

// The employee's data a script reads besides the day's constants.
struct EmpleadoScript {
    long numero = 0;
    QString agrupadores; // grouper flags, character k "S" for grouper k
    QString adicional;   // additional data text
    int ccto = 0;
    int depto = 0;
    int puesto = 0;
};

// Fills day d (1-based) of the employee's period: its constants (cleared before the call, so a
// value not written reads 0), its date and its punch text.
using LlenaDiaScript = std::function<void(int dia, Expresion::Constantes& constantes, QDate& fecha, QString& checadas)>;

class ScriptPrenomina {
public:
    // Lines a single run may execute before it is taken for a loop and ended.
    static constexpr int kLineasMaximas = 100000;

    ScriptPrenomina();
    explicit ScriptPrenomina(const QString& texto);
    ~ScriptPrenomina();
    ScriptPrenomina(ScriptPrenomina&&) noexcept;
    ScriptPrenomina& operator=(ScriptPrenomina&&) noexcept;

    // Blank after trimming: an end script that is blank is not run.
    bool vacio() const { return m_vacio; }

    // Runs the script once for one day (or, for the end script, with the last day's values).
    // redondeaHoras is the run's overtime rounding (REDONDEAHEXTRAS); none leaves the value.
    void ejecuta(const Expresion::Constantes& constantes, const EmpleadoScript& empleado, const QDate& fecha,
                 const QString& checadas, TablaConceptos& conceptos,
                 const std::function<double(double)>& redondeaHoras = {}) const;

    struct Sentencia;
    struct Linea;

private:
    friend void solveE(const ScriptPrenomina&, const ScriptPrenomina&, int, const LlenaDiaScript&, const EmpleadoScript&,
                       TablaConceptos&, const std::function<double(double)>&);
    // ejecuta on the caller's constants, which take the date's weekday.
    void ejecutaEn(Expresion::Constantes& constantes, const EmpleadoScript& empleado, const QDate& fecha, const QString& checadas,
                   TablaConceptos& conceptos, const std::function<double(double)>& redondeaHoras) const;

    std::vector<Linea> m_lineas;
    QStringList m_variables;
    bool m_vacio = true;
};

// Runs the per-day script for days 1..dias, then the end script (unless blank) once with the last
// day's constants and date.
void solveE(const ScriptPrenomina& porDia, const ScriptPrenomina& alFinal, int dias, const LlenaDiaScript& llena,
            const EmpleadoScript& empleado, TablaConceptos& conceptos,
            const std::function<double(double)>& redondeaHoras = {});

} // namespace kv::payroll
