/*
 * Compiles the text of a rule formula or a script expression into a list of steps and runs that
 * list to get a number. The constructor does the parsing and notes the first failure with its
 * position; corrida, revision and script then walk the steps through ejecuta and differ mainly in
 * where an operand gets its value. Evaluation goes strictly from left to right with no operator
 * precedence, so "2+3*4" gives 20, and parentheses are the way to group. The steps read before a
 * failure stay in the list, so each runner checks the failure itself. SolveEc parses and runs a
 * formula in one call.
 */
#include "payroll/reglas/Ecuaciones.h"

#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"

#include <cmath>

namespace kv::payroll {

namespace ecuaciones_detalle {

struct NombreSlot {
    const char* nombre;
    int slot; // -1: always 0
};

// Names of the rule formulas and the period value each reads.
constexpr NombreSlot kNombresFormula[] = {
    {"PDIATRA", 1},  {"PDIAAUS", 2},     {"PDIARET", 3},    {"PDIAPER", 4}, {"PHDOBLES", 5},
    {"TSDODIA", 6},  {"PDIAVAC", 8},     {"PDIAFESTIVO", 9}, {"CDESAYUNO", 10}, {"CCOMIDA", 11},
    {"CCENA", 12},   {"DESCLAB", 13},    {"PERESP", 14},    {"MINRETARDOS", 3}, {"HORASTRAB", 1},
    {"HORASDIA", 1}, {"ENTRADA1", -1},
};

// Constants of the scripts and their slots.
constexpr NombreSlot kNombresScript[] = {
    {"ESDESCANSO", 1},         {"ESDOMINGO", 2},          {"MINRETARDOS", 3},        {"ESFESTIVO", 4},
    {"ESDIAOFICIAL", 5},       {"ESNOLABORAL", 5},        {"ESINCAPACIDAD", 6},      {"ESVACACION", 7},
    {"ESFALTA", 8},            {"ESCHECADAINCOMPLETA", 9}, {"DIATRABAJADO", 10},     {"HORASTRAB", 11},
    {"HORASDIA", 12},          {"HORASAPAGAR", 13},       {"HORASSINCALIFICAR", 14}, {"NNOMI", 15},
    {"NCCTO", 16},             {"NDEP", 17},              {"HORASEXTRAS", 18},       {"HORASEXTRASAUT", 19},
    {"FECHA", 20},             {"CONCEPTOA", 21},         {"INCIDENCIA", 22},        {"ENTRADA1", 23},
    {"SALIDA1", 24},           {"ENTRADA2", 25},          {"SALIDA2", 26},           {"TIPOTURNO", 27},
    {"TURNO", 28},             {"ESPERMISO", 29},         {"EMPLEADOFIJO", 30},      {"RETARDOMAYORDIA", 31},
    {"POE", 32},               {"POS", 33},               {"PER", 34},               {"VAC", 35},
    {"PUESTO", 36},            {"CONSUMOS", 37},          {"MINRETARDOSSAL", 38},    {"NNOVALIDAR", 39},
    {"SALIDAANTICIPADA1", 41}, {"SALIDAANTICIPADA2", 42}, {"ENTRADAANTICIPADA", 43}, {"NCL", 44},
    {"PERMISOESPCLAVE", 45},   {"HORAREALES", 46},        {"DIASEMANA", Expresion::kDiaSemana},
    {"ANTIGUEDAD_DIAS", Expresion::kAntiguedadDias},
};

// The order is part of the logic: codigoFuncion returns the place plus one, funcionPropia computes
// codes 1 to 5, and script hands the later ones to its environment. Moving a name changes which
// calculation it gets.
constexpr const char* kFunciones[] = {"REDONDEA0", "REDONDEA2", "TRUNCA0", "TRUNCA1", "TRUNCA2",
                                      "AGRUPACION", "DIASEMANA", "ADICIONAL", "CONC", "REDONDEAHEXTRAS"};

// The match is exact, so the name must already be in capitals, as the constructor leaves it. A
// miss shows in hallado, since the 0 returned with it is no slot to read.
template <std::size_t N>
int buscaSlot(const NombreSlot (&tabla)[N], const QString& nombre, bool& hallado)
{
    for (const NombreSlot& n : tabla)
        if (nombre == QLatin1String(n.nombre)) {
            hallado = true;
            return n.slot;
        }
    hallado = false;
    return 0;
}

// The number a token writes: its digits and first point; a second point ends it.
double numeroDeToken(const QString& t)
{
    QString s;
    bool punto = false;
    for (QChar c : t) {
        if (c == QLatin1Char('.')) {
            if (punto) break;
            punto = true;
        } else if (!c.isDigit()) {
            break;
        }
        s += c;
    }
    // A token without digits, such as a lone point or the empty rest of "REGLA", does not convert
    // and reads as 0.
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : 0.0;
}

bool esOperador(QChar c)
{
    switch (c.unicode()) {
    case '+': case '-': case '*': case '/': case '\\': case '%': case '>': case '<': return true;
    default: return false;
    }
}

// The operator a pending mark applies: "(" and ")" leave marks that drop the operand.
char aplicado(char pendiente)
{
    // 0 means the first operand of a level, which is loaded as it stands. 'c' means a value was
    // just completed, so an operand that follows with no operator between is dropped: "(2)3" gives
    // 2. The backslash divides just as "/" does.
    switch (pendiente) {
    case 0: return 0;
    case '\\': return '/';
    case 'c': case '%': return 'x';
    default: return pendiente;
    }
}

// Combines the level's running value with the next one. A comparison is a filter and not a true or
// false: "5>3" keeps 5 and "3>5" gives 0. Dividing by zero gives 0, so a formula over an empty
// count still has a result.
inline void aplica(char op, double& a, double v)
{
    switch (op) {
    case 0: a = v; break;
    case '+': a += v; break;
    case '-': a -= v; break;
    case '*': a *= v; break;
    case '/': a = v == 0.0 ? 0.0 : a / v; break;
    case '>': if (!(a > v)) a = 0.0; break;
    case '<': if (!(a < v)) a = 0.0; break;
    default: break; // dropped
    }
}

double funcionPropia(int codigo, double x)
{
    switch (codigo) {
    case 1: {
        // The sign is taken off first so that halves round away from zero: -2.5 gives -3. The
        // added 0.5003 also lifts values just under the half, so 2.4998 gives 3.
        const double s = x < 0 ? -1.0 : 1.0;
        return s * std::trunc(std::fabs(x) + 0.5003);
    }
    case 2: return RutinasAsistencia::FNredo2(x);
    case 3: return std::trunc(x);
    // Cuts toward zero without rounding: 12.39 becomes 123.9, then 123, then 12.3.
    case 4: return std::trunc(x * 10.0) / 10.0;
    case 5: return std::trunc(x * 100.0) / 100.0;
    default: return x;
    }
}

} // namespace ecuaciones_detalle


// Gathers characters into one token at a time; an operator, a ")" or the end of the text turns the
// token into an operand step, carrying the operator that stood before it. A failure stops the
// parse at once.
Expresion::Expresion(const QString& texto, Dialecto dialecto)
    : m_dialecto(dialecto)
{
    const bool script = dialecto == Dialecto::Script;
    // Leading blanks are counted because the trimmed text is what gets parsed; falla adds them
    // back so the position, counted from 1, fits the caller's text.
    int inicio = 0;
    while (inicio < texto.size() && texto.at(inicio).isSpace()) ++inicio;
    const QString t = texto.trimmed().toUpper();

    enum class Token { Ninguno, Nombre, Numero };
    Token token = Token::Ninguno;
    QString tok;
    int nivel = 0;
    // The operator still waiting for its right side: 0 at the start of a level, 'c' once a value
    // is complete.
    char pendiente = 0;
    // Holds, for each open level, the operator that stood before its "(". Levels count from 1,
    // hence the extra place.
    std::array<char, kNiveles + 1> guardado {};
    // Declared outside the loop because operando also runs after it; pos is then the text's
    // length, and pos - 1 is its last character.
    int pos = 0;

    const auto falla = [&](Fallo f, int i) {
        m_fallo = f;
        m_posicion = inicio + i + 1;
    };
    // The step that reads the gathered token; false when the text is malformed there.
    const auto operando = [&](char op, bool porciento) -> bool {
        Paso p;
        p.tipo = Tipo::Operando;
        p.op = ecuaciones_detalle::aplicado(op);
        p.porciento = porciento;
        if (token == Token::Numero) {
            p.fuente = Fuente::Numero;
            p.numero = ecuaciones_detalle::numeroDeToken(tok);
        } else if (!script) {
            bool hallado = false;
            const int slot = ecuaciones_detalle::buscaSlot(ecuaciones_detalle::kNombresFormula, tok, hallado);
            if (hallado) {
                p.fuente = slot < 0 ? Fuente::Cero : Fuente::Valor;
                p.indice = slot < 0 ? 0 : slot;
            } else if (tok.startsWith(QLatin1String("REGLA"))) {
                const int n = static_cast<int>(std::trunc(ecuaciones_detalle::numeroDeToken(tok.mid(5))));
                p.fuente = Fuente::Regla;
                if (n < 1 || n > 99) {
                    // A rule number out of range, as in "REGLA0" or "REGLA100", does not stop the
                    // parse. corrida gives 0 for the whole formula, while revision ignores the
                    // mark.
                    m_reglaFuera = true;
                    p.indice = 0;
                } else {
                    p.indice = n;
                }
            } else {
                m_nombre = tok;
                falla(Fallo::NombreDesconocido, pos - 1);
                return false;
            }
        } else if (tok.startsWith(QLatin1String("VAR_"))) {
            // A repeated variable shares one entry, so "VAR_A+VAR_A" adds a single name to
            // m_variables.
            int id = m_variables.indexOf(tok);
            if (id < 0) {
                id = int(m_variables.size());
                m_variables << tok;
            }
            p.fuente = Fuente::Variable;
            p.indice = id;
            p.numero = id; // the name's place in m_variables, kept when ids are shared
        } else {
            bool hallado = false;
            const int slot = ecuaciones_detalle::buscaSlot(ecuaciones_detalle::kNombresScript, tok, hallado);
            if (hallado) {
                p.fuente = Fuente::Constante;
                p.indice = slot;
            } else {
                // Names that start with one of these single letters are payroll references the
                // script may name without a value here.
                int n = 0;
                while (n < tok.size() && tok.at(n).unicode() >= 65 && tok.at(n).unicode() <= 122) ++n;
                // "I12" leaves "I" and reads 0; "IX" leaves two letters and counts as unknown.
                const QString primera = tok.left(n);
                if (primera.size() == 1 && QStringLiteral("IUFNT").contains(primera)) {
                    p.fuente = Fuente::Cero;
                } else {
                    // An unknown name in a script is no parse failure. It is kept by name, and the
                    // run stops only when it reaches this step.
                    p.fuente = Fuente::Desconocida;
                    p.indice = int(m_desconocidos.size());
                    m_desconocidos << tok;
                }
            }
        }
        m_pasos.push_back(p);
        token = Token::Ninguno;
        tok.clear();
        return true;
    };

    for (pos = 0; pos < t.size(); ++pos) {
        const QChar c = t.at(pos);
        const ushort u = c.unicode();
        // A blank does not end a token, so "1 2" reads as 12. Other white space inside the text is
        // an invalid character.
        if (u == ' ') continue;
        // Scripts also take the underscore and Ñ in names; in a formula both are invalid
        // characters.
        const bool letra = (u >= 'A' && u <= 'Z') || (script && (u == '_' || c == QChar(0x00D1)));
        if (letra) {
            if (token == Token::Numero) {
                falla(Fallo::LetraEnNumero, pos);
                return;
            }
            token = Token::Nombre;
            tok += c;
        } else if ((u >= '0' && u <= '9') || u == '.') {
            // A digit after letters stays part of the name, which is how "REGLA5" and "ENTRADA1"
            // are read whole.
            if (token == Token::Ninguno) token = Token::Numero;
            tok += c;
        } else if (u == '(') {
            // Must come before the level is raised: guardado here and the accumulators in ejecuta
            // have room for kNiveles levels and no more.
            if (nivel + 1 > kNiveles) {
                falla(Fallo::Profundidad, pos);
                return;
            }
            ++nivel;
            Paso p;
            p.tipo = Tipo::Abre;
            m_pasos.push_back(p);
            // In "2*(3+4)" the "*" is put aside here and the inside starts afresh: 3 is loaded, 4
            // is added, and the closing step multiplies 2 by 7.
            guardado[nivel] = pendiente;
            pendiente = 0;
            // A name before "(" names the group's function in a script; anything else is dropped.
            const int f = (script && token == Token::Nombre) ? codigoFuncion(tok) : 0;
            // A name that is no known function leaves 0, a plain group. A number here is dropped
            // too: "5+2(3)" gives 8.
            m_pasos.back().funcion = static_cast<std::uint8_t>(f);
            token = Token::Ninguno;
            tok.clear();
        } else if (u == ')') {
            if (token != Token::Ninguno && !operando(pendiente, false)) return;
            if (nivel == 0) {
                falla(Fallo::CierreSobrante, pos);
                return;
            }
            // The function was noted on the matching "(": find it.
            int profundidad = 0;
            std::uint8_t f = 0;
            for (auto it = m_pasos.rbegin(); it != m_pasos.rend(); ++it) {
                // Groups already closed are skipped by counting. At the last ")" of
                // "TRUNCA0((1)+2)" the inner close raises the count, its opening lowers it again,
                // and the next opening is the one wanted.
                if (it->tipo == Tipo::Cierra) ++profundidad;
                else if (it->tipo == Tipo::Abre) {
                    if (profundidad == 0) {
                        f = it->funcion;
                        break;
                    }
                    --profundidad;
                }
            }
            Paso p;
            p.tipo = Tipo::Cierra;
            p.op = ecuaciones_detalle::aplicado(guardado[nivel]);
            p.funcion = f;
            m_pasos.push_back(p);
            --nivel;
            // Marks the group as a finished value, so that an operator may follow without a token.
            pendiente = 'c';
        } else if (ecuaciones_detalle::esOperador(c)) {
            if (token == Token::Ninguno) {
                // There is no sign on a value: "-5" and "2+-3" both fail here, because the
                // operator has nothing complete on its left.
                if (pendiente != 'c') {
                    falla(Fallo::Operador, pos);
                    return;
                }
                pendiente = static_cast<char>(u);
            } else {
                // "%" belongs to the operand before it and also completes it. In "200+10%" the 10
                // is taken as a percentage of the 200 gathered so far, giving 220, and another
                // operator may follow directly.
                if (!operando(pendiente, u == '%')) return;
                pendiente = u == '%' ? 'c' : static_cast<char>(u);
            }
        } else {
            falla(Fallo::Caracter, pos);
            return;
        }
    }
    // "2+" fails here, while a text ending in ")" or in a percentage passes. An empty text passes
    // as well, with no steps and a result of 0.
    if (token == Token::Ninguno && pendiente != 0 && pendiente != 'c') {
        falla(Fallo::OperadorFinal, int(t.size()) - 1);
        return;
    }
    if (token != Token::Ninguno && !operando(pendiente, false)) return;
    if (nivel > 0) {
        falla(Fallo::SinCerrar, int(t.size()) - 1);
        return;
    }
    // Recognises a script that is one bare value: "HORASTRAB" qualifies, "HORASTRAB+0" and
    // "(HORASTRAB)" do not, since they make more than one step. An unknown name sets nothing.
    if (script && m_pasos.size() == 1 && m_pasos[0].tipo == Tipo::Operando && m_pasos[0].op == 0 && !m_pasos[0].porciento) {
        switch (m_pasos[0].fuente) {
        case Fuente::Numero:
        case Fuente::Cero: m_sola = Sola::Numero; break; // a payroll letter name reads 0
        case Fuente::Constante: m_sola = Sola::Constante; break;
        case Fuente::Variable: m_sola = Sola::Variable; break;
        default: break;
        }
    }
}

QString Expresion::razon() const
{
    switch (m_fallo) {
    case Fallo::Ninguno: return QString();
    case Fallo::Caracter: return QStringLiteral("Carácter no válido");
    case Fallo::LetraEnNumero: return QStringLiteral("Letra dentro de un número");
    case Fallo::Operador: return QStringLiteral("Operador sin valor a su izquierda");
    case Fallo::Profundidad: return QStringLiteral("Demasiados niveles de paréntesis");
    case Fallo::CierreSobrante: return QStringLiteral("Paréntesis de cierre sobrante");
    case Fallo::SinCerrar: return QStringLiteral("Paréntesis sin cerrar");
    case Fallo::OperadorFinal: return QStringLiteral("Operador sin valor a su derecha");
    case Fallo::NombreDesconocido: return QStringLiteral("Nombre desconocido: ") + m_nombre;
    case Fallo::Regla: return QStringLiteral("Número de regla fuera de 1 a 99");
    }
    return QString();
}

QString Expresion::avisoProfundidad(Dialecto d)
{
    return QString::number(kNiveles) +
           (d == Dialecto::Formula ? QStringLiteral(" Niveles de profundidad execedidos.")
                                   : QStringLiteral(" Niveles de profundidad excedidos."));
}

// Codes start at 1 because 0 means a group with no function: "TRUNCA0" is 3, "CONC" is 9.
int Expresion::codigoFuncion(const QString& nombre)
{
    for (int i = 0; i < int(std::size(ecuaciones_detalle::kFunciones)); ++i)
        if (nombre == QLatin1String(ecuaciones_detalle::kFunciones[i])) return i + 1;
    return 0;
}

// Replaces each variable's own number with ids[number], so that several expressions can share one
// numbering. ids needs an entry for each name in m_variables; at() throws if one is lacking. A
// second call would look up numbers that were already replaced.
void Expresion::renumerarVariables(const std::vector<int>& ids)
{
    for (Paso& p : m_pasos)
        if (p.fuente == Fuente::Variable && p.tipo == Tipo::Operando) p.indice = ids.at(std::size_t(p.indice));
}

// Keeps one running value per open level. In "10-(2+3)" level 0 holds 10, level 1 reaches 5, and
// the close takes 5 from 10. When lee returns false the walk ends there and resultado is left
// untouched.
template <class Lee, class Fn>
bool Expresion::ejecuta(Lee&& lee, Fn&& funcion, double& resultado) const
{
    std::array<double, kNiveles + 1> acc;
    int nivel = 0;
    acc[0] = 0.0;
    for (const Paso& p : m_pasos) {
        switch (p.tipo) {
        case Tipo::Operando: {
            double v = 0.0;
            if (!lee(p, v)) return false;
            // The percentage is of the running value on the same level, before this step's
            // operator is applied.
            if (p.porciento) v = acc[std::size_t(nivel)] * v / 100.0;
            ecuaciones_detalle::aplica(p.op, acc[std::size_t(nivel)], v);
            break;
        }
        // The parser adds an opening only within kNiveles and a close only with a group open, so
        // nivel stays inside acc even on the steps of a text that failed part way.
        case Tipo::Abre: acc[std::size_t(++nivel)] = 0.0; break;
        case Tipo::Cierra: {
            double v = acc[std::size_t(nivel--)];
            // The function works on the group's total, before that total joins the outer level.
            if (p.funcion) v = funcion(p.funcion, v);
            ecuaciones_detalle::aplica(p.op, acc[std::size_t(nivel)], v);
            break;
        }
        }
    }
    resultado = acc[0];
    return true;
}

double Expresion::corrida(const Resultados& resultados, const Valores& valores, bool sinRedondeo) const
{
    // One rule number out of range voids the whole formula: "2+REGLA100" gives 0 and not 2.
    if (m_fallo != Fallo::Ninguno || m_reglaFuera) return 0.0;
    double r = 0.0;
    ejecuta(
        [&](const Paso& p, double& v) {
            switch (p.fuente) {
            case Fuente::Numero: v = p.numero; break;
            case Fuente::Valor: v = valores[std::size_t(p.indice)]; break;
            case Fuente::Regla: v = resultados[std::size_t(p.indice)]; break;
            default: v = 0.0; break;
            }
            return true;
        },
        [](int, double x) { return x; }, r);
    // Division by zero is already turned into 0 in aplica, so this mostly catches values grown too
    // large. The error is reported and the formula counts as 0.
    if (!std::isfinite(r)) {
        Globales::raiseErr(Globales::ErrClass::Other, 6, QStringLiteral("Desbordamiento"));
        ManejaError(QStringLiteral("Ecuaciones"), QStringLiteral("SolveEc"), QString(), true);
        return 0.0;
    }
    return sinRedondeo ? r : RutinasAsistencia::FNredo2(r);
}

// Trial run to check a formula without real data: names whose value is 0, rule references
// included, read as 100, so "PDIATRA*2" yields 200. Numbers written in the text keep their value,
// even 0. A text that failed to parse gives -1.
double Expresion::revision(const Valores& valores) const
{
    if (m_fallo != Fallo::Ninguno) return -1.0;
    double r = 0.0;
    ejecuta(
        [&](const Paso& p, double& v) {
            switch (p.fuente) {
            case Fuente::Numero: v = p.numero; return true;
            case Fuente::Valor: v = valores[std::size_t(p.indice)]; break;
            default: v = 0.0; break; // REGLAn and ENTRADA1 read 0 here
            }
            if (v == 0.0) v = 100.0;
            return true;
        },
        [](int, double x) { return x; }, r);
    // Unlike corrida, a trial that overflows gives 0 without reporting an error.
    if (!std::isfinite(r)) return 0.0;
    return RutinasAsistencia::FNredo2(r);
}

double Expresion::revision() const
{
    static const Valores v {};
    return revision(v);
}

// Writes valor only when the result is Bien, and nombreFallido only when a name has no value. The
// result is not rounded.
Expresion::Resultado Expresion::script(const Entorno& entorno, double& valor, QString& nombreFallido) const
{
    const Constantes& k = entorno.constantes();
    Resultado fin = Resultado::Bien;
    double r = 0.0;
    const bool completo = ejecuta(
        [&](const Paso& p, double& v) {
            switch (p.fuente) {
            case Fuente::Numero: v = p.numero; return true;
            case Fuente::Constante: v = k[std::size_t(p.indice)]; return true;
            case Fuente::Variable:
                if (entorno.variable(p.indice, v)) return true;
                // numero still points to the name's place in this expression, whereas indice may
                // be a shared number after renumerarVariables.
                nombreFallido = m_variables.value(int(p.numero));
                break;
            case Fuente::Desconocida: nombreFallido = m_desconocidos.value(p.indice); break;
            default: v = 0.0; return true;
            }
            fin = Resultado::Indefinido;
            return false;
        },
        [&](int codigo, double x) { return codigo <= 5 ? ecuaciones_detalle::funcionPropia(codigo, x) : entorno.funcion(codigo, x); }, r);
    if (!completo) return fin;
    // Checked after the run, so a name without value met before the bad spot wins: "VAR_X+2$"
    // gives Indefinido while VAR_X has no value, and Malformada once it has one. Environment
    // functions in those earlier steps are called even when the text is malformed.
    if (m_fallo != Fallo::Ninguno) return Resultado::Malformada;
    valor = r;
    return Resultado::Bien;
}

// Parses the text again on each call. Mode -1 makes the trial run, any other value the real one.
// Only too many levels bring up a message; after it, as with other parse failures, the result is
// -1 in the trial and 0 in the real run.
double SolveEc(const QString& formula, int modo, const Expresion::Resultados& resultados,
               const Expresion::Valores& valores, bool sinRedondeo)
{
    const Expresion e(formula, Expresion::Dialecto::Formula);
    if (e.fallo() == Expresion::Fallo::Profundidad)
        MsgBox(Expresion::avisoProfundidad(Expresion::Dialecto::Formula), vbExclamation | vbOKOnly);
    return modo == -1 ? e.revision(valores) : e.corrida(resultados, valores, sinRedondeo);
}

} // namespace kv::payroll
