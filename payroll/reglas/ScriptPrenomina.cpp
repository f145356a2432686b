/*
 * Turns a payroll script, one statement per line, into compiled statements once, and then runs
 * them for a day of an employee, adding concepts to or deleting them from the concept table. The
 * constructor splits the text, compiles the lines against one shared list of variable names and
 * resolves the jumps last. A run keeps a single line index that GOTO, ELSE and a failed block IF
 * move, and its variables live only as long as that run. Faults found while compiling are kept as
 * flags and shown only when the run reaches the line. solveE drives the whole period: it fills the
 * constants for a day, runs the day script, and after the last day runs the end script on what
 * that day left.
 */
#include "payroll/reglas/ScriptPrenomina.h"

#include "core/Globales.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace kv::payroll {

// One compiled statement. The kind in tipo decides which of the other fields mean something; the
// fault flags let a bad line stay silent until it is executed.
struct ScriptPrenomina::Sentencia {
    enum class Tipo { Nada, Redondear, AgregaCom, Borrar, Agrega, Goto, Fin, Else, If, Asigna };
    Tipo tipo = Tipo::Nada;
    QString texto; // the line as it stands, for the messages

    // Arguments of AGREGA, AGREGACOM and BORRAR.
    std::vector<Expresion> args;
    // Runs parallel to args: the same index gives the argument as written (upper-cased with the
    // script). Comments and descriptions take this text, not the evaluated value.
    QStringList argTextos;
    // A ")" without its "(" inside the argument list. The run shows a message and still executes
    // the statement.
    bool cierreSobrante = false;
    // More than ten arguments. Unlike the flag above, this one ends the script when the line is
    // reached.
    bool demasiados = false;

    // VAR_name = expression
    int variable = -1;
    bool sinIgual = false;
    Expresion expr;

    // IF left comparison right [THEN statement [ELSE statement]]
    Expresion izq;
    Expresion der;
    // The comparison, told apart once when the line is read; any other pair of signs never holds.
    enum class Compara { Ninguna, Igual, Mayor, Menor, MayorIgual, MenorIgual, Distinto };
    Compara comparacion = Compara::Ninguna;
    // Set when the IF line holds none of "<", "=" and ">". Neither side is compiled then, so the
    // run must test this before evaluating them.
    bool sinComparacion = false;
    bool bloque = false;     // no statement after THEN
    // Worked out before the comparison is looked for, so an IF without one still counts as an
    // opened block when lines are skipped.
    bool abreBloque = false; // an IF line that opens a block, as the skipping reads it
    std::shared_ptr<Sentencia> entonces;
    // For a one-line IF both branches are set: a missing ELSE compiles an empty text into a
    // statement of kind Nada, so the run follows either pointer without a null test.
    std::shared_ptr<Sentencia> sino;

    // GOTO label
    QString etiqueta;
    // Stays -1 when no line matches the label. A label on the last line gives the number of lines,
    // which simply ends the script.
    int destino = -1; // index of the line after the label
};

// A line that survived the removal of blanks and comments. numero is its position in the text as
// typed, counting from 1 and including the dropped lines, so a message points to the line the user
// sees.
struct ScriptPrenomina::Linea {
    int numero = 0;
    QString texto;
    Sentencia s;
};

namespace script_detalle {

bool esOperadorPalabra(QChar c)
{
    switch (c.unicode()) {
    case '+': case '-': case '*': case '/': case '\\': case '%': case '>': case '<': case '=': return true;
    default: return false;
    }
}

// Only capitals are listed because the constructor upper-cases the script before any word is read.
// The two codes are the Spanish Ñ and ñ.
bool esCaracterPalabra(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || u == 0x00D1 || u == 0x00F1 || u == '_' || (u >= '0' && u <= '9') || u == '.';
}

// The next word of a line from pos; pos ends on the character that ended it.
QString palabra(const QString& l, int& pos)
{
    // Traced on "VAR_A=5": the first call returns "VAR_A" and leaves pos on "=", the second
    // returns "=" and leaves pos on "5". Callers count on that pos to cut the rest of the line.
    QString w;
    bool operador = false;
    while (pos < l.size()) {
        const QChar c = l.at(pos);
        const bool op = esOperadorPalabra(c);
        // Until a word has begun, blanks, "(" and characters of neither class are passed over, so
        // a leading tab does no harm.
        if (w.isEmpty()) {
            if (c == QLatin1Char(' ') || c == QLatin1Char('(')) {
                ++pos;
                continue;
            }
            if (op || esCaracterPalabra(c)) {
                w += c;
                operador = op;
            }
            ++pos;
            continue;
        }
        // An operator ends a word even without a blank, and two operators never join: ">=" comes
        // back as ">" first.
        if (c == QLatin1Char(' ') || c == QLatin1Char('(') || op) return w;
        if (operador && esCaracterPalabra(c)) return w;
        // Once a word has begun, other characters stay in it. That keeps the colon of a label, so
        // "FIN:" is one word and matches no keyword.
        w += c;
        ++pos;
    }
    return w;
}

// Trims blanks only: tabs and line ends are part of a line.
QString recorta(const QString& s)
{
    int a = 0;
    int b = int(s.size());
    while (a < b && s.at(a) == QLatin1Char(' ')) ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' ')) --b;
    return s.mid(a, b - a);
}

QString textoNumero(double v)
{
    // Fifteen significant digits hide the noise of binary fractions: 4.0 is written "4" and 0.1 +
    // 0.2 is written "0.3".
    return QString::number(v, 'g', 15);
}

} // namespace script_detalle


namespace {

// Gives an expression's variables the ids of the script's list.
void scriptVariables(Expresion& e, QStringList& variables)
{
    if (e.variables().isEmpty()) return;
    // An expression numbers its variables by itself, while the run needs one number per name
    // across the script. With VAR_A and VAR_B already listed, an expression using VAR_B and VAR_C
    // gets the ids 1 and 2, and VAR_C joins the list.
    std::vector<int> ids;
    for (const QString& n : e.variables()) {
        int id = variables.indexOf(n);
        if (id < 0) {
            id = int(variables.size());
            variables << n;
        }
        ids.push_back(id);
    }
    e.renumerarVariables(ids);
}

// Compiles one trimmed, upper-cased line, or one branch of a one-line IF by calling itself. It
// never rejects a line: an unknown first word leaves the kind Nada, which is how label lines come
// through as statements that do nothing.
ScriptPrenomina::Sentencia scriptCompila(const QString& texto, QStringList& variables)
{
    using S = ScriptPrenomina::Sentencia;
    S s;
    s.texto = texto;
    int pos = 0;
    const QString primera = script_detalle::palabra(texto, pos);
    const auto expresion = [&](const QString& t) {
        Expresion e(t, Expresion::Dialecto::Script);
        scriptVariables(e, variables);
        return e;
    };
    const auto argumentos = [&]() {
        const int a = int(texto.indexOf(QLatin1Char('(')));
        if (a < 0) return;
        // The last character is dropped without looking at it. For "AGREGA(4,8,0)" the "(" is at 6
        // and the size is 13, so largo is 5 and the inside is "4,8,0".
        const int largo = int(texto.size()) - 1 - (a + 1); // the last character closes the list
        const QString dentro = largo > 0 ? texto.mid(a + 1, largo) : QString();
        if (dentro.trimmed().isEmpty()) return;
        QStringList piezas;
        QString actual;
        // Depth of open parentheses. Only a comma at depth 0 separates arguments, so "4,F(1,2),0"
        // gives three pieces and not four.
        int nivel = 0;
        for (QChar c : dentro) {
            if (c == QLatin1Char('(')) {
                ++nivel;
            } else if (c == QLatin1Char(')')) {
                if (nivel == 0) s.cierreSobrante = true;
                else --nivel;
            } else if (c == QLatin1Char(',') && nivel == 0) {
                piezas << actual.trimmed();
                actual.clear();
                continue;
            }
            actual += c;
        }
        piezas << actual.trimmed();
        if (piezas.size() > 10) {
            // The flag ends the script when the line runs, so the pieces past the tenth need no
            // compiling.
            s.demasiados = true;
            piezas = piezas.mid(0, 10);
        }
        for (const QString& p : piezas) {
            s.argTextos << p;
            s.args.push_back(expresion(p));
        }
    };

    if (primera == QLatin1String("REDONDEAR_MEMORIA")) {
        s.tipo = S::Tipo::Redondear;
    } else if (primera == QLatin1String("AGREGACOM")) {
        s.tipo = S::Tipo::AgregaCom;
        argumentos();
    } else if (primera == QLatin1String("BORRAR")) {
        s.tipo = S::Tipo::Borrar;
        argumentos();
    } else if (primera == QLatin1String("AGREGA")) {
        s.tipo = S::Tipo::Agrega;
        argumentos();
    } else if (primera == QLatin1String("GOTO")) {
        s.tipo = S::Tipo::Goto;
        // The label is whatever follows the word GOTO. The colon is added when absent, so "GOTO
        // FIN" and "GOTO FIN:" both look for the line "FIN:".
        s.etiqueta = texto.mid(pos).trimmed();
        if (!s.etiqueta.endsWith(QLatin1Char(':'))) s.etiqueta += QLatin1Char(':');
    } else if (primera == QLatin1String("END") || primera == QLatin1String("ENDIF")) {
        // "END IF" written as two words also lands here, since only the first word is compared.
        s.tipo = S::Tipo::Fin;
    } else if (primera == QLatin1String("ELSE")) {
        s.tipo = S::Tipo::Else;
    } else if (primera == QLatin1String("IF")) {
        s.tipo = S::Tipo::If;
        const int then = int(texto.indexOf(QLatin1String(" THEN")));
        // The 5 is the length of " THEN". An IF with no THEN at all opens a block too, just like
        // one with nothing after it.
        s.abreBloque = then < 0 || texto.mid(then + 5).trimmed().isEmpty();
        // The comparison is the first of the three signs after the word IF, which takes positions
        // 0 and 1.
        int c = -1;
        for (int i = 2; i < texto.size(); ++i)
            if (QStringLiteral("<=>").contains(texto.at(i))) {
                c = i;
                break;
            }
        if (c < 0) {
            s.sinComparacion = true;
            return s;
        }
        QString comp = texto.mid(c, 1);
        const bool doble = c + 1 < texto.size() && QStringLiteral("<=>").contains(texto.at(c + 1));
        if (doble) comp += texto.at(c + 1);
        // Two-sign comparisons are accepted in either order and brought to one spelling. A pair
        // outside the table below, such as "<<", keeps Ninguna and makes the condition false.
        if (comp == QLatin1String("==")) comp = QStringLiteral("=");
        else if (comp == QLatin1String("=>")) comp = QStringLiteral(">=");
        else if (comp == QLatin1String("=<")) comp = QStringLiteral("<=");
        else if (comp == QLatin1String("><")) comp = QStringLiteral("<>");
        // First position after the signs. In "IF VAR_A>=5 THEN" c is 8 and fin is 10; the left
        // side is the six characters from 2, " VAR_A", and the right side runs from 10 up to the "
        // THEN" at 11, giving "5".
        const int fin = c + (doble ? 2 : 1);
        const struct {
            const char* signos;
            S::Compara compara;
        } comparaciones[] = {{"=", S::Compara::Igual},       {">", S::Compara::Mayor},       {"<", S::Compara::Menor},
                             {">=", S::Compara::MayorIgual}, {"<=", S::Compara::MenorIgual}, {"<>", S::Compara::Distinto}};
        for (const auto& k : comparaciones)
            if (comp == QLatin1String(k.signos)) s.comparacion = k.compara;
        s.izq = expresion(texto.mid(2, c - 2));
        const int thenTras = int(texto.indexOf(QLatin1String(" THEN"), fin));
        QString rama;
        if (thenTras >= 0) {
            s.der = expresion(texto.mid(fin, thenTras - fin));
            rama = texto.mid(thenTras + 5);
        } else {
            s.der = expresion(texto.mid(fin));
        }
        s.bloque = rama.trimmed().isEmpty();
        if (!s.bloque) {
            // The first " ELSE " splits the line, so in "IF A=1 THEN IF B=1 THEN X ELSE Y" the
            // ELSE belongs to the outer IF, and the inner one has none.
            const int e = int(rama.indexOf(QLatin1String(" ELSE ")));
            const QString si = e < 0 ? rama : rama.left(e);
            const QString no = e < 0 ? QString() : rama.mid(e + 6);
            s.entonces = std::make_shared<S>(scriptCompila(script_detalle::recorta(si), variables));
            s.sino = std::make_shared<S>(scriptCompila(script_detalle::recorta(no), variables));
        }
    } else if (primera.startsWith(QLatin1String("VAR_"))) {
        s.tipo = S::Tipo::Asigna;
        // The assigned name joins the list even if no expression reads it, because the run sizes
        // its value arrays by this list and indexes them by id.
        int id = variables.indexOf(primera);
        if (id < 0) {
            id = int(variables.size());
            variables << primera;
        }
        s.variable = id;
        // The second word has to be exactly "="; pos then stands just after it and the remainder
        // is the expression.
        if (script_detalle::palabra(texto, pos) != QLatin1String("=")) s.sinIgual = true;
        else s.expr = expresion(texto.mid(pos));
    }
    return s;
}

} // namespace

// Defaulted here, below the definitions of Sentencia and Linea, because destroying or moving the
// list of lines needs those types complete.
ScriptPrenomina::ScriptPrenomina() = default;
ScriptPrenomina::~ScriptPrenomina() = default;
ScriptPrenomina::ScriptPrenomina(ScriptPrenomina&&) noexcept = default;
ScriptPrenomina& ScriptPrenomina::operator=(ScriptPrenomina&&) noexcept = default;

ScriptPrenomina::ScriptPrenomina(const QString& texto)
{
    // Upper-casing first makes keywords, variable names and labels independent of case. Only
    // blanks are trimmed, so leading empty lines still count in the line numbers.
    const QString t = script_detalle::recorta(texto).toUpper();
    // A script made only of comments is not empty by this test, though it ends up with no lines to
    // run.
    m_vacio = t.trimmed().isEmpty();
    int numero = 0;
    int desde = 0;
    while (desde < t.size()) {
        int fin = int(t.indexOf(QLatin1Char('\n'), desde));
        if (fin < 0) fin = int(t.size());
        QString l = t.mid(desde, fin - desde);
        // Text with Windows line ends would otherwise carry a carriage return that breaks the
        // exact match of labels.
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        desde = fin + 1;
        ++numero;
        l = script_detalle::recorta(l);
        if (l.isEmpty() || l.startsWith(QLatin1Char('\''))) continue;
        const int apostrofo = int(l.indexOf(QLatin1Char('\'')));
        if (apostrofo >= 0) l.truncate(apostrofo); // the blanks before a comment stay
        Linea linea;
        linea.numero = numero;
        linea.texto = l;
        m_lineas.push_back(std::move(linea));
    }
    for (Linea& l : m_lineas) l.s = scriptCompila(l.texto, m_variables);
    // Jumps: the first line that is exactly the label, searched from the top.
    const std::function<void(Sentencia&)> destinos = [&](Sentencia& s) {
        // Jumps are resolved once the lines are stored, so a label may stand below its GOTO. The
        // search also enters both branches of one-line IFs, where a GOTO can sit.
        if (s.tipo == Sentencia::Tipo::Goto)
            for (std::size_t i = 0; i < m_lineas.size(); ++i)
                if (m_lineas[i].texto == s.etiqueta) {
                    // The run resumes on the line after the label. With repeated labels the
                    // topmost wins.
                    s.destino = int(i) + 1;
                    break;
                }
        if (s.entonces) destinos(*s.entonces);
        if (s.sino) destinos(*s.sino);
    };
    for (Linea& l : m_lineas) destinos(l.s);
}

namespace {

// What an expression can see during one run. It holds references, so it must not outlive the call
// that built it; through the concept table it also sees concepts added or deleted earlier in the
// same run.
class ScriptEntorno : public Expresion::Entorno {
public:
    ScriptEntorno(const Expresion::Constantes& k, const EmpleadoScript& emp, const QDate& fecha, const TablaConceptos& conceptos,
                  const std::function<double(double)>& redondea, std::size_t variables)
        : m_k(k), m_emp(emp), m_fecha(fecha), m_conceptos(conceptos), m_redondea(redondea)
    {
        valores.resize(qsizetype(variables));
        definidas.resize(qsizetype(variables));
        std::fill(valores.begin(), valores.end(), 0.0);
        std::fill(definidas.begin(), definidas.end(), char(0));
    }
    bool variable(int id, double& v) const override
    {
        // A variable not yet assigned in this run is different from one that holds 0: it makes the
        // expression fail with the variable's name.
        if (!definidas[id]) return false;
        v = valores[id];
        return true;
    }
    const Expresion::Constantes& constantes() const override { return m_k; }
    double funcion(int codigo, double x) const override
    {
        switch (codigo) {
        // Tells whether the employee carries grouper k, for k from 1 to 98. With the marks "NSN",
        // 2 gives 1 and 3 gives 0; a k beyond the end of the text also gives 0.
        case 6: {
            const double k = std::nearbyint(x);
            return (k > 0 && k < 99 && m_emp.agrupadores.mid(int(k) - 1, 1) == QLatin1String("S")) ? 1.0 : 0.0;
        }
        case 7: return RutinasAsistencia::DiaSemana(DoubleToDate(x));
        case 8:
            // The additional data holds two fields of four characters: 1 reads the first four, 2
            // the next four, and another argument comes back unchanged.
            if (x == 1) return valNumero(m_emp.adicional.mid(0, 4));
            if (x == 2) return valNumero(m_emp.adicional.mid(4, 4));
            return x;
        // Answers with the concept number itself when the day already has that concept, otherwise
        // 0. A number with a fraction gives 0 without a lookup.
        case 9: return (x == std::trunc(x) && m_conceptos.existe(m_fecha, int(x))) ? x : 0.0;
        // Calling an empty std::function would throw, so without a rounding rule the hours pass
        // through as they are.
        case 10: return m_redondea ? m_redondea(x) : x;
        default: return x;
        }
    }

private:
    const Expresion::Constantes& m_k;
    const EmpleadoScript& m_emp;
    const QDate& m_fecha;
    const TablaConceptos& m_conceptos;
    const std::function<double(double)>& m_redondea;

public:
    // A script's variables, set up for every day it runs: on the stack for the usual few.
    QVarLengthArray<double, 32> valores;
    QVarLengthArray<char, 32> definidas;
    // How many different variables the run has assigned so far; it backs the limit of 99.
    int cuantas = 0;
};

// Only shows the message. Ending the script is up to the caller, which returns false after it.
void errorLinea(long empleado, int numero, const QString& texto, const QString& nombre)
{
    QString m = QStringLiteral("Error en la linea ") + QString::number(numero) + QStringLiteral("\r\n") + texto;
    if (!nombre.isEmpty()) m += QStringLiteral(" No se encontró la constante o variable ") + nombre;
    MsgBox(m, vbOKOnly, QStringLiteral("Empleado") + QString::number(empleado));
}

// The evaluator's run of an expression; false (after the message) when it cannot be evaluated.
// Kept out of line: most expressions are a lone value and never come here.
Q_NEVER_INLINE bool evaluaCompleta(const Expresion& e, const ScriptEntorno& entorno, long empleado, int numero,
                                   const QString& texto, double& v)
{
    QString nombre;
    switch (e.script(entorno, v, nombre)) {
    case Expresion::Resultado::Bien: return true;
    case Expresion::Resultado::Malformada:
        // An expression nested too deeply gives two messages: the reason first, then the line
        // where it happened.
        if (e.fallo() == Expresion::Fallo::Profundidad)
            MsgBox(Expresion::avisoProfundidad(Expresion::Dialecto::Script), vbExclamation | vbOKOnly);
        errorLinea(empleado, numero, texto, QString());
        return false;
    case Expresion::Resultado::Indefinido: errorLinea(empleado, numero, texto, nombre); return false;
    }
    return false;
}

} // namespace

void ScriptPrenomina::ejecuta(const Expresion::Constantes& constantes, const EmpleadoScript& empleado, const QDate& fecha,
                              const QString& checadas, TablaConceptos& conceptos,
                              const std::function<double(double)>& redondeaHoras) const
{
    if (m_lineas.empty()) return;
    // The run writes the weekday into the constants, so the caller's set is copied and stays as it
    // was.
    Expresion::Constantes k = constantes;
    ejecutaEn(k, empleado, fecha, checadas, conceptos, redondeaHoras);
}

void ScriptPrenomina::ejecutaEn(Expresion::Constantes& k, const EmpleadoScript& empleado, const QDate& fecha,
                                const QString& checadas, TablaConceptos& conceptos,
                                const std::function<double(double)>& redondeaHoras) const
{
    if (m_lineas.empty()) return;
    // Overwrites whatever weekday the caller had put in the constants; without a valid date it is
    // 0.
    k[Expresion::kDiaSemana] = fecha.isValid() ? RutinasAsistencia::DiaSemana(fecha) : 0;
    // Built anew for each run, so a variable set on one day has no value on the next.
    ScriptEntorno entorno(k, empleado, fecha, conceptos, redondeaHoras, std::size_t(m_variables.size()));
    // Added concepts get a null date when the day's date is invalid or not after the zero date.
    // Deleting and looking up concepts use the date as received.
    const QDate fechaConcepto = (fecha.isValid() && fecha > Sql::zeroDate()) ? fecha : QDate();

    const auto errorRutina = [](const char* rutina, const QString& texto) {
        Globales::raiseErr(Globales::ErrClass::Other, 9, texto);
        ManejaError(QStringLiteral("REP_PRENOMINA"), QString::fromLatin1(rutina), QString(), true);
    };
    // False (after the message) when the expression cannot be evaluated; a lone value is read
    // here, a variable without a value goes to the evaluator for its message.
    const auto evalua = [&](const Expresion& e, int numero, const QString& texto, double& v) {
        // Most expressions are a single number, constant or variable, and reading them here spares
        // the full evaluator.
        switch (e.sola()) {
        case Expresion::Sola::No: break;
        case Expresion::Sola::Numero: v = e.solaNumero(); return true;
        case Expresion::Sola::Constante: v = k[std::size_t(e.solaIndice())]; return true;
        case Expresion::Sola::Variable:
            if (!entorno.definidas[e.solaIndice()]) break;
            v = entorno.valores[e.solaIndice()];
            return true;
        }
        return evaluaCompleta(e, entorno, empleado.numero, numero, texto, v);
    };
    const auto argumentosListos = [&](const Sentencia& s) {
        if (s.cierreSobrante) MsgBox(QStringLiteral("Error en la función ") + s.texto);
        if (s.demasiados) {
            errorRutina("DesglosaSub", QStringLiteral("Demasiados argumentos"));
            return false;
        }
        return true;
    };
    // Skips to the line after the ELSE (conElse) or ENDIF that pairs with the open block.
    const auto salta = [&](std::size_t& i, bool conElse) {
        // Counts the blocks opened on the way, so an inner ELSE or ENDIF does not stop the skip.
        // For IF, IF, ENDIF, ELSE the skip from the first IF goes to 1, back to 0, and stops after
        // the ELSE. If nothing pairs, the index reaches the end and the script finishes.
        int anidados = 0;
        while (i < m_lineas.size()) {
            const Sentencia& t = m_lineas[i++].s;
            if (t.tipo == Sentencia::Tipo::If && t.abreBloque) ++anidados;
            else if (t.tipo == Sentencia::Tipo::Fin) {
                if (anidados == 0) return;
                --anidados;
            } else if (conElse && t.tipo == Sentencia::Tipo::Else && anidados == 0) {
                return;
            }
        }
    };

    // Already points to the next line while a statement runs. A jump or a skip only has to
    // overwrite it, and a statement that leaves it alone continues in order.
    std::size_t i = 0;
    long ejecutadas = 0;
    // Runs one statement of line numero (and the branch of a one-line IF); false ends the script.
    const auto ejecutaSentencia = [&](const Sentencia* sentencia, int numero) -> bool {
        using T = Sentencia::Tipo;
        // Goes round again only for a one-line IF, which swaps the statement for its chosen
        // branch; the other kinds return.
        for (;;) {
            const Sentencia& s = *sentencia;
            switch (s.tipo) {
            case T::Nada: return true;
            case T::Redondear:
                for (qsizetype v = 0; v < entorno.valores.size(); ++v)
                    if (entorno.definidas[v]) entorno.valores[v] = RutinasAsistencia::FNredo2(entorno.valores[v]);
                return true;
            case T::AgregaCom: {
                if (!argumentosListos(s)) return false;
                // A different number of arguments is passed over without a message, whereas BORRAR
                // ends the script for it.
                if (s.args.size() != 1) return true;
                ConceptoNuevo c;
                c.fecha = fechaConcepto;
                // The argument is used as text and never evaluated. Commas can only remain inside
                // parentheses, because the others have split the list.
                c.comentario1 = QString(s.argTextos.at(0)).remove(QLatin1Char(','));
                conceptos.AgregaConcepto(c);
                return true;
            }
            case T::Borrar: {
                if (!argumentosListos(s)) return false;
                if (s.args.size() != 1) {
                    errorLinea(empleado.numero, numero, s.texto, QString());
                    return false;
                }
                double c = 0;
                if (!evalua(s.args[0], numero, s.texto, c)) return false;
                // A concept number with a fraction deletes nothing, and the script goes on.
                if (c == std::trunc(c))
                    conceptos.borra(fecha, int(c),
                                    QStringLiteral("Captura en prenómina conc ") + script_detalle::textoNumero(c) +
                                        QStringLiteral(" e Incidencia el día ") + RutinasAsistencia::Date2Str(fecha, 0));
                return true;
            }
            case T::Agrega: {
                if (!argumentosListos(s)) return false;
                if (s.args.size() < 3) {
                    errorLinea(empleado.numero, numero, s.texto, QString());
                    return false;
                }
                double v[3] = {0, 0, 0};
                // The first three arguments must all evaluate before a concept is built, so a
                // failing one leaves the table untouched.
                for (int a = 0; a < 3; ++a)
                    if (!evalua(s.args[std::size_t(a)], numero, s.texto, v[a])) return false;
                ConceptoNuevo c;
                c.concepto = int(std::nearbyint(v[0])); // a half goes to the even neighbour
                c.unidades = v[1];
                c.ccto = empleado.ccto;
                c.depto = empleado.depto;
                c.fecha = fechaConcepto;
                c.puesto = empleado.puesto;
                c.turno = int(k[28]);
                c.descripcion = QStringLiteral("0");
                const int n = int(s.args.size());
                // In this edition the count of arguments switches on extra data: a fourth gives
                // its text as the description, a fifth asks for constant 3 as a comment, a sixth
                // for the day's clock marks. The contents of the fifth and sixth are not read
                // here.
                if (Insta::swEmpresa == Insta::kEdicionZeltamora) {
                    if (n >= 6) c.comentario1 = checadas;
                    if (n >= 5 && k[3] > 0) c.comentario2 = script_detalle::textoNumero(k[3]);
                    if (n >= 4) c.descripcion = s.argTextos.at(3);
                } else if (Insta::swEmpresa == Insta::kEdicion121 && n >= 4) {
                    const QString cuarto = s.argTextos.at(3);
                    // The order sets the priority: a positive constant 38 wins over the fourth
                    // argument, and constant 43 counts only when that argument is neither "2" nor
                    // "5". If none applies, the description stays "0".
                    if (k[38] > 0) c.descripcion = QStringLiteral("Salida anticipada");
                    else if (cuarto == QLatin1String("2")) c.descripcion = QStringLiteral("Checada comida incompleta");
                    else if (cuarto == QLatin1String("5")) c.descripcion = QStringLiteral("Turno 5 sin checadas");
                    else if (k[43] > 0) c.descripcion = QStringLiteral("Entrada anticipada");
                }
                conceptos.AgregaConcepto(c);
                return true;
            }
            case T::Goto:
                // A missing label does no harm until the GOTO is actually executed; then the
                // script ends.
                if (s.destino < 0) {
                    MsgBox(QStringLiteral("Goto ") + s.etiqueta + QStringLiteral(" no encontrado"));
                    return false;
                }
                i = std::size_t(s.destino);
                return true;
            // No stack of open blocks is kept, so reaching the end of one needs no action.
            case T::Fin: return true;
            // An ELSE is met in normal order only after the true branch has run, so the rest up to
            // its ENDIF is skipped.
            case T::Else: salta(i, false); return true;
            case T::If: {
                if (s.sinComparacion) {
                    errorLinea(empleado.numero, numero, s.texto, QString());
                    return false;
                }
                double a = 0, b = 0;
                // The left side goes first, and if it fails the right one is not tried, so a
                // single fault is reported.
                if (!evalua(s.izq, numero, s.texto, a) || !evalua(s.der, numero, s.texto, b)) return false;
                bool cumple = false;
                switch (s.comparacion) {
                case Sentencia::Compara::Ninguna: break;
                case Sentencia::Compara::Igual: cumple = a == b; break;
                case Sentencia::Compara::Mayor: cumple = a > b; break;
                case Sentencia::Compara::Menor: cumple = a < b; break;
                case Sentencia::Compara::MayorIgual: cumple = a >= b; break;
                case Sentencia::Compara::MenorIgual: cumple = a <= b; break;
                case Sentencia::Compara::Distinto: cumple = a != b; break;
                }
                if (!s.bloque) { // the branch runs as part of the same line
                    sentencia = cumple ? s.entonces.get() : s.sino.get();
                    continue;
                }
                // A false block IF resumes after its ELSE, or after its ENDIF when there is none.
                // A true one just continues with the next line.
                if (!cumple) salta(i, true);
                return true;
            }
            case T::Asigna: {
                if (s.sinIgual) {
                    errorLinea(empleado.numero, numero, s.texto, QString());
                    return false;
                }
                double v = 0;
                // Evaluated before the variable is marked as defined, so "VAR_A = VAR_A + 1" fails
                // when VAR_A has no value yet.
                if (!evalua(s.expr, numero, s.texto, v)) return false;
                const qsizetype id = s.variable;
                if (!entorno.definidas[id]) {
                    // Only the first assignment of a variable counts: the hundredth different one
                    // ends the script, while reassigning is free.
                    if (entorno.cuantas >= 99) {
                        errorRutina("SolveEcEsp", QStringLiteral("Demasiadas variables"));
                        return false;
                    }
                    ++entorno.cuantas;
                    entorno.definidas[id] = 1;
                }
                entorno.valores[id] = v;
                return true;
            }
            }
            return true;
        }
    };

    while (i < m_lineas.size()) {
        const Linea& l = m_lineas[i++];
        // A script that keeps jumping back is ended as a faulty line instead of hanging the run.
        if (++ejecutadas > kLineasMaximas) {
            errorLinea(empleado.numero, l.numero, l.texto, QString());
            return;
        }
        if (!ejecutaSentencia(&l.s, l.numero)) return;
    }
}

// Runs the day script for days 1 to dias in order on the same concept table, so a later day, and
// the end script, work on what earlier days left there.
void solveE(const ScriptPrenomina& porDia, const ScriptPrenomina& alFinal, int dias, const LlenaDiaScript& llena,
            const EmpleadoScript& empleado, TablaConceptos& conceptos, const std::function<double(double)>& redondeaHoras)
{
    // Declared outside the loop so the end script can still use them. With no days it runs on
    // zeros and a null date.
    Expresion::Constantes k {};
    QDate fecha;
    QString checadas;
    for (int d = 1; d <= dias; ++d) {
        k.fill(0.0); // a value the day does not have (the shift kind on a day off) reads 0
        fecha = QDate();
        checadas.clear();
        // Called even when the day script has no lines, since the end script depends on the values
        // of the last call.
        llena(d, k, fecha, checadas);
        porDia.ejecutaEn(k, empleado, fecha, checadas, conceptos, redondeaHoras);
    }
    // The end script runs with the last day's values and date.
    if (!alFinal.vacio()) alFinal.ejecutaEn(k, empleado, fecha, checadas, conceptos, redondeaHoras);
}

} // namespace kv::payroll
