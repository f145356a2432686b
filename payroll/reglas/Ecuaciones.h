#pragma once
// The formula language of the pre-payroll rules and the expressions of the pre-payroll scripts.
// A text is read once into a list of steps and evaluated as often as needed; evaluation reads
// the caller's arrays by index and calls nothing outside.
//
// The language has no precedence: a text is reduced strictly from left to right and only
// parentheses group (2 + 3 * 4 is 20). ">" and "<" are filters: the left value stays when the
// comparison holds and becomes 0 otherwise. "%" makes its operand a percentage of the value on
// its left. Division by 0 gives 0.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace kv::payroll {

class Expresion {
public:
    static constexpr int kNiveles = 20; // deepest level of parentheses

    // Which names a text may read.
    enum class Dialecto : std::uint8_t {
        Formula, // rule formulas: the fixed period names and REGLAn
        Script,  // script expressions: variables, the day's constants and the functions
    };

    enum class Fallo : std::uint8_t {
        Ninguno,
        Caracter,       // a character the language does not know
        LetraEnNumero,  // a letter right after a number
        Operador,       // an operator at the start, after "(" or after another operator
        Profundidad,    // more than 20 levels of parentheses
        CierreSobrante, // a ")" with nothing open
        SinCerrar,      // a "(" never closed
        OperadorFinal,  // an operator with nothing after it
        NombreDesconocido,
        Regla, // REGLAn with n outside 1..99 (rule formulas, run only)
    };

    Expresion() = default;
    Expresion(const QString& texto, Dialecto dialecto);

    Dialecto dialecto() const { return m_dialecto; }
    bool malformada() const { return m_fallo != Fallo::Ninguno; }
    Fallo fallo() const { return m_fallo; }
    // Where the text went wrong: 1-based character of the text as given, and a short reason.
    int posicion() const { return m_posicion; }
    QString razon() const;
    // The unknown name when fallo() is NombreDesconocido.
    const QString& nombre() const { return m_nombre; }

    // Rule formulas. Slots of the period values (1..14) and of the rule results (0..99).
    static constexpr int kValores = 61;
    static constexpr int kResultados = 100;
    using Valores = std::array<double, kValores>;
    using Resultados = std::array<double, kResultados>;
    // Run: a malformed formula gives 0; the result is rounded to two decimals unless asked not to.
    double corrida(const Resultados& resultados, const Valores& valores, bool sinRedondeo = false) const;
    // Check: a malformed formula gives -1; every name that reads 0 reads 100 instead, so that
    // a division by a name does not vanish.
    double revision(const Valores& valores) const;
    double revision() const;

    // Scripts. Variables are numbered by the script that owns the expression (see variables()).
    // Constants: slots 1 to 46 of the day, 47 the weekday of the script's date, 48 the days of
    // seniority at the end of the period.
    static constexpr int kConstantes = 49;
    static constexpr int kDiaSemana = 47;
    static constexpr int kAntiguedadDias = 48;
    using Constantes = std::array<double, kConstantes>;
    class Entorno {
    public:
        virtual ~Entorno() = default;
        // False when the variable has no value yet.
        virtual bool variable(int id, double& valor) const = 0;
        virtual const Constantes& constantes() const = 0;
        // Functions 6 to 10 (the grouper flag, weekday, additional data, concept of the day,
        // overtime rounding); 1 to 5 are computed here.
        virtual double funcion(int codigo, double x) const = 0;
    };
    enum class Resultado : std::uint8_t { Bien, Malformada, Indefinido };
    // Indefinido: a variable without a value or an unknown name (nombreFallido tells which).
    Resultado script(const Entorno& entorno, double& valor, QString& nombreFallido) const;
    // Script variables named in the text, in order of first appearance; ids index this list.
    const QStringList& variables() const { return m_variables; }
    // Lets a script give its variables ids shared across all its expressions.
    void renumerarVariables(const std::vector<int>& ids);
    // A well-formed script text that is one number, constant or variable and nothing else, told
    // when the text is read: the script takes its value without the evaluator.
    enum class Sola : std::uint8_t { No, Numero, Constante, Variable };
    Sola sola() const { return m_sola; }
    double solaNumero() const { return m_pasos.front().numero; }
    int solaIndice() const { return m_pasos.front().indice; } // the constant's slot or the variable's id

    // The function code of a name written before "(" in a script (0 for none).
    static int codigoFuncion(const QString& nombre);
    // The message shown when a text nests too deep (its wording differs between the two).
    static QString avisoProfundidad(Dialecto d);

private:
    enum class Tipo : std::uint8_t { Operando, Abre, Cierra };
    enum class Fuente : std::uint8_t { Numero, Valor, Regla, Cero, Variable, Constante, Desconocida };
    struct Paso {
        Tipo tipo = Tipo::Operando;
        char op = 0;            // operator applied: 0 first operand, '+', '-', '*', '/', '>', '<', 'x' dropped
        bool porciento = false; // the operand is first taken as a percentage of the level's value
        Fuente fuente = Fuente::Numero;
        std::uint8_t funcion = 0; // Cierra: the function of the closed group
        int indice = 0;
        double numero = 0;
    };

    template <class Lee, class Fn>
    bool ejecuta(Lee&& lee, Fn&& funcion, double& resultado) const;

    std::vector<Paso> m_pasos;
    QStringList m_variables;
    QStringList m_desconocidos; // names of Desconocida operands, by indice
    Dialecto m_dialecto = Dialecto::Formula;
    Fallo m_fallo = Fallo::Ninguno;
    bool m_reglaFuera = false; // REGLAn outside 1..99: malformed in the run, accepted in the check
    Sola m_sola = Sola::No;
    int m_posicion = 0;
    QString m_nombre;
};

// The whole evaluator in one call, as the rule window and older callers use it: mode 0 runs,
// mode -1 checks (see Expresion::corrida and Expresion::revision).
double SolveEc(const QString& formula, int modo, const Expresion::Resultados& resultados,
               const Expresion::Valores& valores, bool sinRedondeo);

} // namespace kv::payroll
