/*
 * Turns typed selection texts, a status, a grouper and the user's rights into one SQL condition
 * with "?" marks and a matching list of values. The setters only store what they are given;
 * seleccion() parses its text at once and remembers the first refusal. armar() then builds the
 * condition and values together, and condicion(), valores(), where() and condicionEscrita() each
 * run it afresh. It does not look at the stored error, so callers check valido() before using the
 * condition.
 */
#include "core/FiltroEmpleados.h"

#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "controls/NewModule.h"

namespace kv {

FiltroEmpleados::Derechos FiltroEmpleados::Derechos::sesion()
{
    const tUsuarios& u = Usuario();
    Derechos d;
    // Trimming matters because armar() tests this text with isEmpty(): a blank condition left as
    // it is would end up as empty parentheses in the SQL.
    d.supervisor = (ConfigEmpresa().TIPOPERMISOS != 0 ? u.PermisosSupevisoresEmpleados()
                    : u.AplicaPermisosEnGeneral      ? u.PermisosSupevisores()
                                                     : QString())
                       .trimmed();
    if (u.swNominaFiltro) d.nominas = u.NOMINA_FILTRO;
    // Starts at 0, which means nobody is blocked, in case the call leaves it untouched.
    qint32 bloqueado = 0;
    u.EmpleadoBloqueado(bloqueado);
    d.bloqueado = bloqueado;
    return d;
}

FiltroEmpleados::Derechos FiltroEmpleados::Derechos::consulta()
{
    Derechos d = sesion();
    d.bloqueado = 0;
    return d;
}

// Makes the same three tests as armar(). A payroll text that cannot be read counts too, since
// armar() turns it into a condition that matches nothing.
bool FiltroEmpleados::Derechos::restringe() const
{
    return !supervisor.isEmpty() || !nominas.trimmed().isEmpty() || bloqueado > 0;
}

// The rights are copied here, so a later change in the session user's permissions does not reach a
// filter already built.
FiltroEmpleados::FiltroEmpleados(const QString& alias, const Derechos& derechos) : m_alias(alias), m_derechos(derechos) {}

QString FiltroEmpleados::mensaje(const QString& caja)
{
    return NewModule::MensajeSeleccion(caja);
}

QString FiltroEmpleados::revisaGuardada(const QString& ajuste, const QString& texto)
{
    if (texto.trimmed().isEmpty() || textoValido(texto)) return QString();
    return QStringLiteral("El ajuste ") + ajuste + QStringLiteral(" guarda \"") + texto.trimmed()
           + QStringLiteral("\", que no es una selección válida: escriba números o rangos separados por comas (por ejemplo 1,3,5-12).");
}

// Both outputs are optional and are written only on success, so a refused text leaves the caller's
// variables alone.
bool FiltroEmpleados::leer(const QString& texto, QList<Intervalo>* items, QString* limpio)
{
    // The selection boxes read their text with the same reader, so a text a box keeps is a text
    // the filter takes.
    QList<NewModule::IntervaloSeleccion> leidos;
    if (!NewModule::LeerSeleccion(texto, &leidos)) return false;
    QList<Intervalo> out;
    QStringList limpios;
    for (const NewModule::IntervaloSeleccion& i : leidos) {
        // 0 is a number like any other: department and cost centre 0 exist, and no employee
        // carries 0, so "0" selects nobody rather than narrowing nothing.
        out.append({i.de, i.a});
        // The range flag decides here, not de == a, so "5-5" stays "5-5" in the cleaned text
        // although agregar() compares it as a single number.
        limpios << (i.rango ? QString::number(i.de) + QLatin1Char('-') + QString::number(i.a) : QString::number(i.de));
    }
    if (items) *items = out;
    if (limpio) *limpio = limpios.join(QLatin1Char(','));
    return true;
}

bool FiltroEmpleados::textoValido(const QString& texto)
{
    return leer(texto, nullptr, nullptr);
}

// Stops at the first refusal: boxes before it already have their selection added and their text
// cleaned, while those after it are not read.
bool FiltroEmpleados::selecciones(std::initializer_list<Caja> cajas)
{
    for (const Caja& c : cajas)
        if (!seleccion(QString::fromLatin1(c.columna), *c.texto, QString::fromUtf8(c.nombre))) return false;
    return true;
}

bool FiltroEmpleados::contiene(const QString& texto, qint64 numero)
{
    QList<Intervalo> items;
    if (!leer(texto, &items, nullptr)) return false;
    // Both ends of a range belong to it: "5-12" contains 5 and 12. A malformed or empty text
    // contains no number.
    for (const Intervalo& i : items)
        if (numero >= i.de && numero <= i.a) return true;
    return false;
}

bool FiltroEmpleados::seleccion(const QString& columna, QString& texto, const QString& caja)
{
    QList<Intervalo> items;
    QString limpio;
    if (!leer(texto, &items, &limpio)) {
        // Only the first refusal is kept, and no later valid text clears it, so the filter stays
        // invalid.
        if (m_error.isEmpty()) m_error = mensaje(caja.isEmpty() ? columna : caja);
        return false;
    }
    texto = limpio;
    // Each accepted text becomes its own part, so two selections on the same column are joined
    // with AND and keep only the numbers in both.
    if (!items.isEmpty()) m_partes.append({columna, items});
    return true;
}

void FiltroEmpleados::setAgrupador(int agrupador, ReglaGrupo regla)
{
    m_agrupador = agrupador > 0 ? agrupador : 0;
    m_regla = regla;
}

void FiltroEmpleados::setEmpleado(long empleado)
{
    m_empleado = empleado;
}

QString FiltroEmpleados::col(const QString& columna) const
{
    return m_alias.isEmpty() ? columna : m_alias + QLatin1Char('.') + columna;
}

// With alias CE, "1,3,5-12" on NTRAB becomes "(CE.NTRAB = ? OR CE.NTRAB = ? OR CE.NTRAB BETWEEN ?
// AND ?)" with the values 1, 3, 5, 12. The outer parentheses keep the ORs from loosening the terms
// joined with AND.
void FiltroEmpleados::agregar(const QString& columna, const QList<Intervalo>& items, QString& cond, QVariantList& vals) const
{
    QStringList terminos;
    for (const Intervalo& i : items) {
        if (i.de == i.a) {
            terminos << col(columna) + QStringLiteral(" = ?");
            vals << i.de;
        } else {
            terminos << col(columna) + QStringLiteral(" BETWEEN ? AND ?");
            vals << i.de << i.a;
        }
    }
    if (terminos.isEmpty()) return;
    if (!cond.isEmpty()) cond += QStringLiteral(" AND ");
    cond += QLatin1Char('(') + terminos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

namespace {
void y(QString& cond, const QString& termino)
{
    if (!cond.isEmpty()) cond += QStringLiteral(" AND ");
    cond += termino;
}
} // namespace

// Marks are matched to values by position, so each term must append its values in the order its
// marks appear in the text.
void FiltroEmpleados::armar(QString& cond, QVariantList& vals) const
{
    if (m_estatus == Activos || m_estatus == Bajas) {
        y(cond, QLatin1Char('(') + col(QStringLiteral("NVIGENTE")) + QStringLiteral(" = ?)"));
        vals << (m_estatus == Activos ? 1 : 0);
    }
    for (const Parte& p : m_partes) agregar(p.columna, p.items, cond, vals);
    if (m_empleado > 0) {
        y(cond, QLatin1Char('(') + col(QStringLiteral("NTRAB")) + QStringLiteral(" = ?)"));
        vals << qlonglong(m_empleado);
    }
    if (m_agrupador > 0) {
        // The grouper is a number, never typed text: it is written into the statement.
        const QString g = col(QStringLiteral("NGRUPOS"));
        const QString n = QString::number(m_agrupador);
        // With number 2 the first rule asks for an "S" in the second character. The second rule
        // uses REPLACE to see whether there is an "S" anywhere: "SN" fails because its second
        // character is "N", while "SX" passes.
        y(cond, m_regla == GrupoMarcado ? QStringLiteral("(SUBSTR(%1, %2, 1) = 'S')").arg(g, n)
                                        : QStringLiteral("(REPLACE(%1, 'S', '') <> %1 AND SUBSTR(%1, %2, 1) <> 'N')").arg(g, n));
    }
    // The user's rights narrow whatever was selected.
    if (!m_derechos.supervisor.isEmpty()) y(cond, QLatin1Char('(') + m_derechos.supervisor + QLatin1Char(')'));
    if (!m_derechos.nominas.trimmed().isEmpty()) {
        QList<Intervalo> items;
        if (leer(m_derechos.nominas, &items, nullptr) && !items.isEmpty())
            agregar(QStringLiteral("NNOMI"), items, cond, vals);
        else
            y(cond, QStringLiteral("(1 = 0)")); // a payroll filter that cannot be read shows nothing
    }
    // Rows joined to a number missing from the employee file are not the blocked employee.
    if (m_derechos.bloqueado > 0) {
        // In SQL, NULL <> 5 is not true, so without the IS NULL test rows that have no employee
        // would drop out.
        y(cond, QStringLiteral("(%1 IS NULL OR %1 <> ?)").arg(col(QStringLiteral("NTRAB"))));
        vals << qlonglong(m_derechos.bloqueado);
    }
}

QString FiltroEmpleados::condicion() const
{
    QString cond;
    QVariantList vals;
    armar(cond, vals);
    return cond;
}

QVariantList FiltroEmpleados::valores() const
{
    QString cond;
    QVariantList vals;
    armar(cond, vals);
    return vals;
}

QString FiltroEmpleados::condicionEscrita() const
{
    QString cond;
    QVariantList vals;
    armar(cond, vals);
    QString out;
    qsizetype n = 0;
    // A doubled quote inside a text flips this twice, so the scan is still inside the literal
    // afterwards. "(NTRAB = ?)" with the value 25 comes out as "(NTRAB = 25)", while a "?" within
    // quotes is copied as it is.
    bool literal = false; // inside a quoted text of the supervisor condition
    for (const QChar c : cond) {
        if (c == QLatin1Char('\'')) literal = !literal;
        if (c == QLatin1Char('?') && !literal && n < vals.size()) out += QString::number(vals.at(n++).toLongLong());
        else out += c;
    }
    return out;
}

QString FiltroEmpleados::where() const
{
    const QString c = condicion();
    return c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c;
}

} // namespace kv
