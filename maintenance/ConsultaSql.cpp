#include "maintenance/ConsultaSql.h"

#include "controls/nConnection.h"
#include "controls/ArchivoPrivado.h"
#include "core/DataFolder.h"
#include "core/Globales.h"
#include "core/Secrets.h"
#include "core/UT_ADMINSERVIDOR.h"
#include "core/GlobalesArchivos.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Schema.h"
#include "core/TableRights.h"
#include "core/SqlEjecuta.h"
#include "core/tUsuarios.h"
#include "core/XlsxWriter.h"
#include "core/sPrinter.h"
#include "maintenance/RespaldoEmpresa.h"
#include "maintenance/SentenciaEnCurso.h"
#include "maintenance/Sobrantes.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QProcess>
#include <QThread>

namespace kv::maintenance {

namespace {

const QString kProgramaConsola = QStringLiteral("UT_CONSQL");

// "#,##0.00"
QString numeroConsola(double v)
{
    static const QLocale c = [] {
        QLocale l(QLocale::C);
        l.setNumberOptions(QLocale::DefaultNumberOptions); // C omits the thousands separator
        return l;
    }();
    return c.toString(v, 'f', 2);
}

QString cabeEnAncho(const QString& s, int n, bool derecha)
{
    const QString t = s.left(n);
    return derecha ? t.rightJustified(n) : t.leftJustified(n);
}

TipoColumnaSql tipoDeEsquema(kv::schema::ColType t)
{
    using T = kv::schema::ColType;
    switch (t) {
    case T::Text: return TipoColumnaSql::Texto;
    case T::Memo: return TipoColumnaSql::Memo;
    case T::Byte:
    case T::Integer:
    case T::Long:
    case T::Bool: return TipoColumnaSql::Entero;
    case T::Double:
    case T::Currency: return TipoColumnaSql::Numero;
    case T::DateTime: return TipoColumnaSql::Fecha;
    }
    return TipoColumnaSql::Otro;
}

TipoColumnaSql tipoDeValor(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return TipoColumnaSql::Entero;
    case QMetaType::Double:
    case QMetaType::Float: return TipoColumnaSql::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return TipoColumnaSql::Fecha;
    default: return TipoColumnaSql::Otro;
    }
}

QDate fechaDe(const QVariant& v)
{
    if (v.isNull()) return {};
    const QDateTime dt = nConnection::toDateTime(v);
    return dt.isValid() ? dt.date() : QDate();
}

const QString kTablaAuditoria = QStringLiteral("Auditoria consultas SQL");
// What the console's PostgreSQL connection may not run, by the server's name of the command.
const QSet<QString> kComandosDelRol = {QStringLiteral("ALTER ROLE"), QStringLiteral("DO"), QStringLiteral("CREATE FUNCTION"),
                                       QStringLiteral("CREATE PROCEDURE")};
// REGISTRO key where an earlier version kept the console role's password (PostgreSQL), which the
// role itself could read; removed at the console's next opening.
const QString kClaveRol = QStringLiteral("CONSOLA_SQL_PG");

const QString kVariasSentencias = QStringLiteral("Escriba una sola sentencia a la vez: la consulta tiene varias separadas por \";\".");
const QString kTransaccion = QStringLiteral("La consola ejecuta cada sentencia en su propia transacción; no acepta BEGIN, COMMIT, ROLLBACK ni "
                                            "SAVEPOINT.");
const QString kAuditoriaIntocable = QStringLiteral("La tabla [Auditoria consultas SQL] no se puede borrar, modificar ni vaciar desde la "
                                                   "consola. La sentencia no se aplicó.");
const QString kSinAuditoria = QStringLiteral("No se pudo registrar la consulta en la auditoría; la sentencia no se aplicó.");
const QString kSinConexion = QStringLiteral("La consola no pudo abrir su conexión con la base de datos de la empresa.");
const QString kSentenciaCancelada = QStringLiteral("Se canceló la sentencia: la base de datos la detuvo y no se aplicó ningún cambio.");

// The engine's text of a refusal goes to error.log, never to the user's box.
void bitacora(const QString& rutina, const QString& texto, const QString& sql = QString())
{
    Globales::raiseErr(Globales::ErrClass::Other, 0, texto, QStringLiteral("Kronvale"));
    Globales::ManejaError(kProgramaConsola, rutina, sql, false);
}

// Just past the block comment that opens at i ("/*"), or the text's end when it is not closed.
// PostgreSQL nests them ("/* a /* b */ c */" is one); SQLite ends one at its first "*/".
qsizetype finDeComentario(const QString& sql, qsizetype i, bool anidados)
{
    if (!anidados) {
        const qsizetype c = sql.indexOf(QStringLiteral("*/"), i + 2);
        return c < 0 ? sql.size() : c + 2;
    }
    int abiertos = 0;
    for (const qsizetype fin = sql.size(); i + 1 < fin;) {
        const QChar a = sql.at(i), b = sql.at(i + 1);
        if (a == QLatin1Char('/') && b == QLatin1Char('*')) {
            ++abiertos;
            i += 2;
        } else if (a == QLatin1Char('*') && b == QLatin1Char('/')) {
            i += 2;
            if (--abiertos == 0) return i;
        } else {
            ++i;
        }
    }
    return sql.size();
}

// The text's n-th word in lower case, past blanks, comments and opening parentheses (empty when
// anything else comes first).
QString primeraPalabra(const QString& sql, bool anidados, int n = 1)
{
    QStringList palabras;
    qsizetype i = 0;
    const qsizetype fin = sql.size();
    while (i < fin && palabras.size() < n) {
        const QChar ch = sql.at(i);
        if (ch.isSpace() || ch == QLatin1Char('(')) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype nl = sql.indexOf(QLatin1Char('\n'), i);
            i = nl < 0 ? fin : nl + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            i = finDeComentario(sql, i, anidados);
        } else if (ch.isLetter() || ch == QLatin1Char('_')) {
            const qsizetype a = i;
            while (i < fin && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_') || sql.at(i) == QLatin1Char('$'))) ++i;
            palabras << sql.mid(a, i - a).toLower();
        } else {
            break;
        }
    }
    return palabras.size() == n ? palabras.constLast() : QString();
}

// Statements that begin or end a transaction would end the console's own, which holds the
// statement and its audit row together. (A first, friendly answer: the engine's state after the
// statement is what decides.)
bool controlaTransaccion(const QString& sql, bool anidados)
{
    static const QStringList palabras = {QStringLiteral("begin"),     QStringLiteral("commit"),  QStringLiteral("rollback"),
                                         QStringLiteral("end"),       QStringLiteral("abort"),   QStringLiteral("savepoint"),
                                         QStringLiteral("release")};
    const QString p = primeraPalabra(sql, anidados);
    if (palabras.contains(p)) return true;
    const QString segunda = primeraPalabra(sql, anidados, 2);
    return (p == QLatin1String("start") && segunda == QLatin1String("transaction"))
           || (p == QLatin1String("prepare") && segunda == QLatin1String("transaction"));
}

QString identificador(const QString& nombre)
{
    return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The indexes the program's own definition gives the audit table (its key and its declared ones).
int indicesPropios()
{
    const kv::schema::Table* t = kv::schema::catalogue().find(kTablaAuditoria);
    return t ? (t->primaryKey.isEmpty() ? 0 : 1) + int(t->indexes.size()) : 1;
}

} // namespace

namespace {

struct Sentencias {
    int cuenta = 0;
    qsizetype fin = 0; // just past the last statement's own text and the ";" that closes it
};

Sentencias recorreSentencias(const QString& sql, bool anidados)
{
    int n = 0;
    qsizetype finDeTexto = 0;
    bool hay = false; // the current statement has text of its own
    const qsizetype fin = sql.size();
    static const QRegularExpression dolar(QStringLiteral(R"(\$([A-Za-z_][A-Za-z_0-9]*)?\$)"));
    for (qsizetype i = 0; i < fin;) {
        const QChar ch = sql.at(i);
        const QChar sig = i + 1 < fin ? sql.at(i + 1) : QChar();
        if (ch == QLatin1Char('-') && sig == QLatin1Char('-')) {
            const qsizetype nl = sql.indexOf(QLatin1Char('\n'), i);
            i = nl < 0 ? fin : nl + 1;
            continue;
        }
        if (ch == QLatin1Char('/') && sig == QLatin1Char('*')) {
            i = finDeComentario(sql, i, anidados);
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('[')) {
            hay = true;
            const QChar cierra = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
            // PostgreSQL's E'...' takes backslash escapes.
            const bool barra = ch == QLatin1Char('\'') && i > 0 && sql.at(i - 1).toUpper() == QLatin1Char('E')
                               && (i < 2 || !(sql.at(i - 2).isLetterOrNumber() || sql.at(i - 2) == QLatin1Char('_')));
            qsizetype j = i + 1;
            for (; j < fin; ++j) {
                if (barra && sql.at(j) == QLatin1Char('\\')) {
                    ++j;
                    continue;
                }
                if (sql.at(j) != cierra) continue;
                if (cierra != QLatin1Char(']') && j + 1 < fin && sql.at(j + 1) == cierra) {
                    ++j; // a doubled quote is the quote itself
                    continue;
                }
                break;
            }
            i = j + 1;
            finDeTexto = std::min(i, fin);
            continue;
        }
        // A name runs on through letters, digits, "_" and "$": "x$$$" is one name, as both engines
        // read it, and opens no dollar-quoted body.
        if (ch.isLetter() || ch == QLatin1Char('_')) {
            hay = true;
            while (i < fin && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_') || sql.at(i) == QLatin1Char('$'))) ++i;
            finDeTexto = i;
            continue;
        }
        if (ch == QLatin1Char('$')) {
            const QRegularExpressionMatch m = dolar.match(sql, i, QRegularExpression::NormalMatch,
                                                          QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch() && (i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == QLatin1Char('_')))) {
                hay = true;
                const qsizetype cierre = sql.indexOf(m.captured(0), i + m.capturedLength());
                i = cierre < 0 ? fin : cierre + m.capturedLength();
                finDeTexto = i;
                continue;
            }
        }
        if (ch == QLatin1Char(';')) {
            if (hay) {
                ++n;
                finDeTexto = i + 1;
            }
            hay = false;
        } else if (!ch.isSpace()) {
            hay = true;
            finDeTexto = i + 1;
        }
        ++i;
    }
    return {hay ? n + 1 : n, finDeTexto};
}

} // namespace

int cuentaSentencias(const QString& sql, bool anidados)
{
    return recorreSentencias(sql, anidados).cuenta;
}

QString sentenciaSinCola(const QString& sql, bool anidados)
{
    return sql.left(recorreSentencias(sql, anidados).fin);
}

bool lecturaPura(const QString& sql)
{
    // Words that take parentheses without being a call.
    static const QSet<QString> kClausulas = [] {
        QSet<QString> s;
        for (const char* w : {"in", "exists", "any", "some", "all", "values", "as", "from", "join", "on", "using", "over", "filter",
                              "within", "select", "where", "and", "or", "not", "when", "then", "else", "case", "between", "like",
                              "ilike", "similar", "is", "by", "having", "union", "except", "intersect", "with", "lateral", "row",
                              "array", "distinct", "cast", "extract", "position", "substring", "trim", "overlay", "coalesce",
                              "nullif", "greatest", "least", "grouping", "rollup", "cube", "sets", "recursive", "materialized",
                              "window", "rows", "range", "groups", "cross", "inner", "left", "right", "full", "outer", "natural",
                              "only", "limit", "offset", "interval", "timestamp", "date", "time", "numeric", "decimal", "varchar",
                              "char", "character", "varying", "bit", "float", "precision", "int", "integer", "smallint", "bigint",
                              "real", "boolean", "text", "collate", "escape"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    // Functions that read and change nothing.
    static const QSet<QString> kPuras = [] {
        QSet<QString> s;
        for (const char* w : {"count", "sum", "avg", "min", "max", "every", "bool_and", "bool_or", "string_agg", "array_agg",
                              "stddev", "variance", "upper", "lower", "length", "char_length", "character_length", "octet_length",
                              "abs", "round", "trunc", "floor", "ceil", "ceiling", "sign", "mod", "power", "sqrt", "exp", "ln",
                              "log", "div", "concat", "concat_ws", "substr", "replace", "lpad", "rpad", "ltrim", "rtrim", "btrim",
                              "strpos", "split_part", "reverse", "repeat", "initcap", "format", "md5", "to_char", "to_date",
                              "to_number", "to_timestamp", "date_trunc", "date_part", "age", "make_date", "make_time",
                              "make_timestamp", "now", "clock_timestamp", "statement_timestamp", "isfinite", "row_number", "rank",
                              "dense_rank", "percent_rank", "cume_dist", "ntile", "lag", "lead", "first_value", "last_value",
                              "nth_value", "array_length", "unnest", "generate_series", "translate", "regexp_replace",
                              "regexp_match", "ascii", "chr", "to_hex", "int4", "int8", "float8"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    static const QSet<QString> kEscriben = {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete"),
                                            QStringLiteral("merge"),  QStringLiteral("into"),   QStringLiteral("for"),
                                            QStringLiteral("copy"),   QStringLiteral("call"),   QStringLiteral("do"),
                                            QStringLiteral("lock"),   QStringLiteral("execute")};
    const QString primera = primeraPalabra(sql, true);
    if (primera != QLatin1String("select") && primera != QLatin1String("with") && primera != QLatin1String("values")
        && primera != QLatin1String("table"))
        return false;
    // The tokens read so far: words in lower case, "\"" for a quoted name, "'" for a literal, signs.
    QStringList t;
    const auto esPalabra = [](const QString& x) { return !x.isEmpty() && (x.at(0).isLetter() || x.at(0) == QLatin1Char('_')); };
    const qsizetype fin = sql.size();
    for (qsizetype i = 0; i < fin;) {
        const QChar ch = sql.at(i);
        const QChar sig = i + 1 < fin ? sql.at(i + 1) : QChar();
        if (ch.isSpace()) {
            ++i;
        } else if (ch == QLatin1Char('-') && sig == QLatin1Char('-')) {
            const qsizetype nl = sql.indexOf(QLatin1Char('\n'), i);
            i = nl < 0 ? fin : nl + 1;
        } else if (ch == QLatin1Char('/') && sig == QLatin1Char('*')) {
            i = finDeComentario(sql, i, true);
        } else if (ch.isLetter() || ch == QLatin1Char('_')) {
            const qsizetype a = i;
            while (i < fin && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_') || sql.at(i) == QLatin1Char('$'))) ++i;
            t << sql.mid(a, i - a).toLower();
            if (kEscriben.contains(t.constLast())) return false;
        } else if (ch == QLatin1Char('"') || ch == QLatin1Char('[')) {
            const QChar cierra = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
            const qsizetype c = sql.indexOf(cierra, i + 1);
            if (c < 0) return false;
            i = c + 1;
            if (cierra == QLatin1Char('"') && i < fin && sql.at(i) == cierra) return false; // a doubled quote: left to the server
            t << QStringLiteral("\"");
        } else if (ch == QLatin1Char('\'')) {
            // A backslash is read by the session's settings, a dollar-quoted body may hold anything:
            // neither is taken for a plain read.
            qsizetype j = i + 1;
            for (; j < fin; ++j) {
                if (sql.at(j) == QLatin1Char('\\')) return false;
                if (sql.at(j) != QLatin1Char('\'')) continue;
                if (j + 1 < fin && sql.at(j + 1) == QLatin1Char('\'')) {
                    ++j;
                    continue;
                }
                break;
            }
            i = j + 1;
            t << QStringLiteral("'");
        } else if (ch == QLatin1Char('$') && !sig.isDigit()) {
            return false;
        } else {
            if (ch == QLatin1Char('(') && !t.isEmpty()) {
                // A call: a known pure function, bare or in pg_catalog; anything else may write.
                const QString& nombre = t.constLast();
                if (nombre == QLatin1String("\"")) return false;
                if (esPalabra(nombre)) {
                    const bool calificado = t.size() >= 3 && t.at(t.size() - 2) == QLatin1String(".");
                    if (calificado ? !(t.at(t.size() - 3) == QLatin1String("pg_catalog") && kPuras.contains(nombre))
                                   : !(kClausulas.contains(nombre) || kPuras.contains(nombre)))
                        return false;
                }
            }
            t << QString(ch);
            ++i;
        }
    }
    return true;
}

ColumnaConsulta columnaConsulta(const QString& nombre, TipoColumnaSql tipo, int tamano)
{
    ColumnaConsulta c;
    c.nombre = nombre;
    c.tipo = tipo;
    switch (tipo) {
    case TipoColumnaSql::Texto:
        c.ancho = std::clamp(tamano, 5, 40) + 3;
        c.formatoExcel = QStringLiteral("@");
        break;
    case TipoColumnaSql::Entero: c.ancho = 12; break;
    case TipoColumnaSql::Fecha:
        c.ancho = 13;
        // Day before month, as every other workbook of the program shows a date.
        c.formatoExcel = QStringLiteral("dd/mm/yyyy");
        break;
    case TipoColumnaSql::Numero:
        c.ancho = 15;
        c.formatoExcel = QStringLiteral("#,##0.00");
        break;
    case TipoColumnaSql::Memo:
    case TipoColumnaSql::Otro: c.ancho = 15; break;
    }
    c.ancho = std::max(c.ancho, int(nombre.size()) + 3);
    return c;
}

namespace {
QString textoNumero(const QVariant& valor)
{
    bool ok = false;
    const double d = valor.toDouble(&ok);
    return ok ? numeroConsola(d) : valor.toString();
}
} // namespace

QList<QStringList> anchosParaNumeros(QList<ColumnaConsulta>& cols, const QList<QVariantList>& filas)
{
    QList<QStringList> textos(filas.size(), QStringList(cols.size()));
    for (int i = 0; i < cols.size(); ++i) {
        if (!cols[i].numerica()) continue;
        int mayor = 0;
        for (qsizetype r = 0; r < filas.size(); ++r) {
            const QVariantList& f = filas[r];
            if (i >= f.size() || f[i].isNull()) continue;
            textos[r][i] = textoNumero(f[i]);
            mayor = std::max(mayor, int(textos[r][i].size()));
        }
        cols[i].ancho = std::max(cols[i].ancho, mayor + 3);
    }
    return textos;
}

QString celdaConsulta(const ColumnaConsulta& col, const QVariant& valor, const QString& numero)
{
    int n = col.ancho - 3;
    QString s;
    bool derecha = false;
    if (!valor.isNull()) {
        if (col.numerica()) {
            s = numero.isNull() ? textoNumero(valor) : numero;
            // A number cut would read as another: whole, even past its column.
            n = std::max(n, int(s.size()));
            derecha = true;
        } else if (col.tipo == TipoColumnaSql::Fecha) {
            const QDate d = fechaDe(valor);
            if (d.isValid() && d >= QDate(1901, 1, 1)) s = d.toString(QStringLiteral("dd/MM/yyyy"));
        } else {
            s = valor.toString();
        }
    }
    // Line breaks inside a value would break the table's rows.
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return cabeEnAncho(s, n, derecha) + QStringLiteral("   ");
}

QStringList encabezadoConsulta(const QList<ColumnaConsulta>& cols)
{
    QString nombres, rayas;
    for (const ColumnaConsulta& c : cols) {
        nombres += cabeEnAncho(c.nombre.toUpper(), c.ancho - 3, c.numerica()) + QStringLiteral("   ");
        rayas += QString(c.ancho - 3, QLatin1Char('-')) + QStringLiteral("   ");
    }
    return {nombres, rayas};
}

namespace {

// The database's and schema's names as a role's name may hold them: lower case, any character
// outside a-z, 0-9 and "_" made "_" (so that two companies' names may come out alike).
QString nombreLegible(nConnection& empresa, QString* base = nullptr, QString* esquema = nullptr)
{
    nRecordset rs = empresa.openUnnamed(QStringLiteral("SELECT pg_catalog.current_database() AS base, pg_catalog.current_schema() AS esquema"), {});
    const QString b = rs.text(QStringLiteral("base")), e = rs.text(QStringLiteral("esquema"));
    if (base) *base = b;
    if (esquema) *esquema = e;
    if (b.isEmpty() || e.isEmpty()) return {};
    QString nombre = QStringLiteral("kvconsola_") + b;
    if (e != QLatin1String("public")) nombre += QLatin1Char('_') + e;
    nombre = nombre.toLower();
    static const QRegularExpression ajenos(QStringLiteral("[^a-z0-9_]"));
    return nombre.replace(ajenos, QStringLiteral("_"));
}

// The name earlier versions gave the role, the readable one alone (cut to the server's 63 bytes
// with a digest of the whole when longer).
QString rolAnterior(nConnection& empresa)
{
    QString nombre = nombreLegible(empresa);
    if (nombre.size() > 63)
        nombre = nombre.left(50) + QLatin1Char('_')
                 + QString::fromLatin1(QCryptographicHash::hash(nombre.toUtf8(), QCryptographicHash::Md5).toHex().left(12));
    return nombre;
}

} // namespace

QString rolConsola(nConnection& empresa)
{
    QString base, esquema;
    const QString legible = nombreLegible(empresa, &base, &esquema);
    if (legible.isEmpty()) return {};
    // The readable part may repeat between companies ("kv-a" and "kv_a"): a digest of the exact
    // names tells them apart, within the server's 63 bytes.
    const QByteArray exacto = base.toUtf8() + '\0' + esquema.toUtf8();
    const QString huella = QString::fromLatin1(QCryptographicHash::hash(exacto, QCryptographicHash::Sha256).toHex().left(10));
    return legible.left(63 - 1 - huella.size()) + QLatin1Char('_') + huella;
}

namespace {

// Where the console role's password is kept: a table the role has no right on.
const QString kTablaClaveRol = QStringLiteral("Consola SQL usuario");

QString mensajeRolFaltante(const QString& rol);

bool existeRol(nConnection& c, const QString& rol)
{
    // (A read that failed says yes: the grant then tries, and its failure is logged.)
    const nRecordset rs = c.openUnnamed(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname OPERATOR(pg_catalog.=) ?"), {rol});
    return !rs.ok() || !rs.eof();
}

// The key table, made on a company that predates it by the owner of the company's tables.
bool tablaClaveLista(nConnection& empresa)
{
    if (kv::schema::catalogue().tableExists(empresa, kTablaClaveRol)) return true;
    const kv::schema::Table* t = kv::schema::catalogue().find(kTablaClaveRol);
    if (!t) return false;
    for (const QString& s : kv::schema::catalogue().createStatements(*t, 0)) {
        if (empresa.execute(s) >= 0) continue;
        bitacora(QStringLiteral("tablaClaveLista"), empresa.lastError().description, s);
        return false;
    }
    return true;
}

// The console role's privileges, given again at every opening by the owner of the company's
// tables (tables made since are covered): read and change every table, only read and add to
// the audit, nothing on the table that keeps its password.
bool concedeRolConsola(nConnection& empresa, const QString& rol, QString* error)
{
    // A role not made yet (a company's first opening) has nothing to be given: no grant is tried
    // and nothing goes to error.log.
    if (!existeRol(empresa, rol)) {
        if (error) *error = mensajeRolFaltante(rol);
        return false;
    }
    const QString esquema = identificador(empresa.scalar(QStringLiteral("SELECT current_schema()")).toString());
    const QString r = identificador(rol);
    const QString tabla = esquema + QLatin1Char('.') + identificador(kTablaAuditoria.toLower());
    const QString claves = esquema + QLatin1Char('.') + identificador(kTablaClaveRol.toLower());
    QStringList sql = {QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(esquema, r),
                       QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2").arg(esquema, r),
                       QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2").arg(esquema, r),
                       QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(esquema, r)};
    // (Without its audit table the console runs nothing: see abrePostgres.)
    if (empresa.scalar(QStringLiteral("SELECT pg_catalog.to_regclass(?) IS NOT NULL"), {tabla}).toBool())
        sql << QStringLiteral("REVOKE ALL ON TABLE %1 FROM %2").arg(tabla, r) << QStringLiteral("GRANT SELECT, INSERT ON TABLE %1 TO %2").arg(tabla, r);
    if (empresa.scalar(QStringLiteral("SELECT pg_catalog.to_regclass(?) IS NOT NULL"), {claves}).toBool())
        sql << QStringLiteral("REVOKE ALL ON TABLE %1 FROM %2").arg(claves, r);
    // In one transaction with the grant above: the role never holds a right on the table of its
    // password. One statement at a time, so that a wait set on the connection answers meanwhile.
    // A sign-in rebuilding a table waits for these grants, or they for it (see lockTableRights).
    QString fallo = QStringLiteral("BEGIN");
    bool ok = empresa.beginTrans();
    if (ok) {
        fallo = QStringLiteral("pg_advisory_xact_lock");
        ok = kv::schema::lockTableRights(empresa);
    }
    for (const QString& s : std::as_const(sql)) {
        if (!ok) break;
        ok = empresa.openUnnamed(s, {}).ok();
        fallo = s;
    }
    if (ok) {
        fallo = QStringLiteral("COMMIT");
        ok = empresa.commitTrans();
    }
    if (ok) return true;
    const nDbError e = empresa.lastError();
    if (empresa.transactionDepth() > 0) empresa.rollbackTrans();
    if (!empresa.stopRequested()) bitacora(QStringLiteral("concedeRolConsola"), e.description, fallo);
    if (error)
        *error = QStringLiteral("No se pudieron dar al usuario %1 del servidor sus permisos sobre las tablas de la empresa: el usuario "
                                "de la empresa debe ser dueño de sus tablas.")
                     .arg(rol);
    return false;
}

QString mensajeRolFaltante(const QString& rol)
{
    return QStringLiteral("La consola de SQL trabaja en el servidor PostgreSQL con un usuario propio, %1, que no es administrador y "
                          "solo lee y cambia los datos de la empresa; ese usuario no existe todavía o su contraseña no está guardada "
                          "en la empresa, y la consola no ejecuta sentencias sin él. Abra la consola de nuevo y escriba el usuario y "
                          "la contraseña de un administrador del servidor que pueda crear usuarios, o pida al administrador que cree "
                          "el usuario con las sentencias del manual (README, sección PostgreSQL) y escriba después el usuario %1 y "
                          "la contraseña que él le dio.")
        .arg(rol);
}

QString motivoAdministrador(const QString& rol)
{
    return QStringLiteral("La consola de SQL trabaja en el servidor PostgreSQL con un usuario propio, %1, que el usuario de la empresa "
                          "no puede crear ni cambiar. Escriba el usuario y la contraseña de un administrador del servidor que pueda "
                          "crear usuarios (se usan esta vez y no se guardan), o el usuario %1 y su contraseña si el administrador lo "
                          "creó como indica el manual.")
        .arg(rol);
}

// What every workstation of the company holds alike, beside the company user's password: the
// role (named after the database and schema) and the company's user.
QString contextoClave(nConnection& empresa, const QString& rol)
{
    return rol + QLatin1Char('\n') + empresa.scalar(QStringLiteral("SELECT session_user")).toString();
}

QString claveNueva()
{
    QString clave;
    auto* azar = QRandomGenerator::system();
    static const char kLetras[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    for (int i = 0; i < 40; ++i) clave += QLatin1Char(kLetras[azar->bounded(int(sizeof(kLetras)) - 1)]);
    return clave;
}

// The last password opened, with the company user's it was sealed with: both in clear, so
// forgotten when the session ends (a sign-out, another company).
struct Abierta {
    QString guardada, contexto, claveEmpresa, clave;
};
Abierta& claveAbierta()
{
    static Abierta ultima;
    static const bool olvidable = [] {
        tUsuarios::alTerminarSesion([] { claveAbierta() = {}; });
        return true;
    }();
    Q_UNUSED(olvidable);
    return ultima;
}

// The role's password as kept in the company; empty when there is none or it does not open.
QString leeClaveRol(nConnection& empresa, const QString& rol, const QString& claveEmpresa)
{
    // (openUnnamed: a wait set on the connection answers while a lock holds the read.)
    const nRecordset rs = empresa.openUnnamed(QStringLiteral("SELECT CONTRASENA FROM [Consola SQL usuario] WHERE ROL = ?"), {rol});
    const QString guardada = rs.ok() && !rs.eof() ? rs.value(0).toString() : QString();
    if (!Secrets::isSealed(guardada)) return {};
    // Opening the seal costs a deliberately slow key derivation: the last one opened is kept in
    // memory for the session, and a sealed text another workstation changed is opened anew.
    Abierta& ultima = claveAbierta();
    const QString contexto = contextoClave(empresa, rol);
    if (ultima.guardada == guardada && ultima.contexto == contexto && ultima.claveEmpresa == claveEmpresa) return ultima.clave;
    bool ok = false;
    const QString clave = Secrets::unsealShared(guardada, claveEmpresa, contexto, &ok);
    if (!ok) return {};
    ultima = {guardada, contexto, claveEmpresa, clave};
    return clave;
}

bool guardaClaveRol(nConnection& empresa, const QString& rol, const QString& clave, const QString& claveEmpresa, QString* error)
{
    QString problema;
    const QString sellada = Secrets::sealShared(clave, claveEmpresa, contextoClave(empresa, rol), &problema);
    if (sellada.isEmpty()
        || (empresa.execute(QStringLiteral("UPDATE [Consola SQL usuario] SET CONTRASENA = ? WHERE ROL = ?"), {sellada, rol}) < 1
            && empresa.execute(QStringLiteral("INSERT INTO [Consola SQL usuario] (ROL, CONTRASENA) VALUES (?, ?)"), {rol, sellada}) < 1)) {
        bitacora(QStringLiteral("guardaClaveRol"), sellada.isEmpty() ? problema : empresa.lastError().description);
        if (error) *error = QStringLiteral("No se pudo guardar la contraseña del usuario %1 de la consola.").arg(rol);
        return false;
    }
    return true;
}

// The role lands on the company's database, whose owner may have set a search_path there that
// puts its own functions first: until the console sets the company's schema, the session's
// names (the driver's own on open too) are the system's.
bool entraComoRol(nConnection& cnn, nConnection& empresa, const QString& rol, const QString& clave)
{
    const QSqlDatabase d = empresa.database();
    return !clave.isEmpty() && cnn.openPostgres(d.hostName(), d.port(), d.databaseName(), rol, clave, 10, true);
}

// Makes the role, or gives it a new password, on a connection that may create roles. Only what
// every server version lets such a role say: the attributes an administrator alone may change
// are left as they are, and the console's check refuses a role that has them.
bool hazRolConsola(nConnection& admin, const QString& rol, QString& clave)
{
    clave = claveNueva();
    // Only the form the server keeps travels in the statement.
    const QString verificador = admin.encryptedPassword(clave, rol);
    const bool existe =
        admin.scalar(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname OPERATOR(pg_catalog.=) ?"), {rol}).isValid();
    const QString sql = (existe ? QStringLiteral("ALTER ROLE %1 WITH LOGIN PASSWORD '%2'")
                                : QStringLiteral("CREATE ROLE %1 WITH LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT NOREPLICATION "
                                                 "NOBYPASSRLS PASSWORD '%2'"))
                            .arg(identificador(rol), QString(verificador).replace(QLatin1Char('\''), QStringLiteral("''")));
    if (!verificador.isEmpty() && admin.execute(sql) >= 0) return true;
    bitacora(QStringLiteral("hazRolConsola"), verificador.isEmpty() ? QStringLiteral("PQencryptPasswordConn") : admin.lastError().description);
    return false;
}

bool puedeCrearRoles(nConnection& c)
{
    return c.scalar(QStringLiteral("SELECT r.rolsuper OR r.rolcreaterole FROM pg_catalog.pg_roles r WHERE r.rolname OPERATOR(pg_catalog.=) "
                                   "CURRENT_USER"))
        .toBool();
}

// An administrator's connection: on the server's maintenance database, never the company's
// (whose owner, the company's user, may have put functions and operators there for it to run),
// with the system's names alone.
bool entraComoAdministrador(nConnection& otra, nConnection& empresa, const kv::CuentaServidor& cuenta, QString& problema)
{
    const QSqlDatabase d = empresa.database();
    const QString base = cuenta.base.isEmpty() ? QStringLiteral("postgres") : cuenta.base;
    if (base == d.databaseName()) {
        problema = QStringLiteral("El administrador no entra a la base de datos de la empresa (%1): escriba la base de datos de "
                                  "mantenimiento del servidor (postgres) y abra la consola de nuevo.")
                       .arg(base);
        return false;
    }
    if (otra.openPostgres(d.hostName(), d.port(), base, cuenta.usuario, cuenta.clave, 10, true)) return true;
    bitacora(QStringLiteral("preparaRolConsola"), otra.lastError().description);
    problema = QStringLiteral("No se pudo entrar al servidor como %1 en la base de datos %2; revise el usuario, la contraseña y la "
                              "base de datos del administrador y abra la consola de nuevo.")
                   .arg(cuenta.usuario, base);
    return false;
}

// A database other than the company's where the role holds rights (empty when none): a role of
// that name belongs to another company (a name made of database and schema may repeat), and a
// new password would hand that company's data to this one's user.
QString baseAjenaDelRol(nConnection& empresa, const QString& rol)
{
    return empresa
        .scalar(QStringLiteral("SELECT b.datname FROM pg_catalog.pg_shdepend d JOIN pg_catalog.pg_roles r ON r.oid OPERATOR(pg_catalog.=) d.refobjid "
                               "JOIN pg_catalog.pg_database b ON b.oid OPERATOR(pg_catalog.=) d.dbid "
                               "WHERE d.refclassid OPERATOR(pg_catalog.=) 'pg_catalog.pg_authid'::pg_catalog.regclass "
                               "AND r.rolname OPERATOR(pg_catalog.=) ? AND b.datname OPERATOR(pg_catalog.<>) ? LIMIT 1"),
                {rol, empresa.database().databaseName()})
        .toString();
}

// The role the company's console logs in as: the one named after its database and schema with
// their digest (rolConsola). A company whose console an earlier version made under the readable
// name alone keeps that role, with its kept password and rights, while the role is there, a
// password of it is kept in the company (sealed, or in REGISTRO by a still earlier version),
// none is kept for the new name, and it holds rights in no other database.
QString rolEnUso(nConnection& empresa, const QString& claveEmpresa)
{
    const QString rol = rolConsola(empresa);
    const QString anterior = rolAnterior(empresa);
    // (The earlier role's existence first: where there is none, nothing kept is read, and the
    // opening gives the rights before it reads the password's table.)
    if (anterior.isEmpty() || anterior == rol || !existeRol(empresa, anterior) || !leeClaveRol(empresa, rol, claveEmpresa).isEmpty())
        return rol;
    const bool guardada = !leeClaveRol(empresa, anterior, claveEmpresa).isEmpty()
                          || !empresa.openUnnamed(QStringLiteral("SELECT 1 FROM REGISTRO WHERE USUARIO = ? AND CLAVE = ?"), {0, kClaveRol}).eof();
    return guardada && baseAjenaDelRol(empresa, anterior).isEmpty() ? anterior : rol;
}

// The role made or given a new password through an administrator's connection (the company's
// own when its user may create roles, else the one asked for), or accepted with the password
// an administrator gave it by hand; its password kept and its rights given.
bool preparaConAdministrador(nConnection& empresa, const QString& rol, const QString& claveEmpresa, QString* error)
{
    const auto falla = [&](const QString& m) {
        if (error) *error = m;
        return false;
    };
    const QString ajena = baseAjenaDelRol(empresa, rol);
    if (!ajena.isEmpty())
        return falla(QStringLiteral("El usuario %1 del servidor tiene permisos en otra base de datos (%2): no es el de la consola de esta "
                                    "empresa, y la consola no le cambia la contraseña. Pida al administrador del servidor que revise ese "
                                    "usuario; mientras tanto la consola no ejecuta sentencias.")
                         .arg(rol, ajena));
    QString clave;
    // A company user that may make roles may still be refused this one (from PostgreSQL 16 a role
    // it holds no ADMIN OPTION on, one an administrator made by hand): the administrator is asked.
    if (!puedeCrearRoles(empresa) || !hazRolConsola(empresa, rol, clave)) {
        kv::CuentaServidor cuenta;
        if (!kv::pideAdministradorServidor(motivoAdministrador(rol), cuenta)) return falla(mensajeRolFaltante(rol));
        nConnection otra;
        if (cuenta.usuario == rol) {
            if (!entraComoRol(otra, empresa, rol, cuenta.clave)) {
                bitacora(QStringLiteral("preparaRolConsola"), otra.lastError().description);
                return falla(QStringLiteral("El servidor no dejó entrar al usuario %1 con esa contraseña. Abra la consola de nuevo y "
                                            "escríbala como la dio el administrador.")
                                 .arg(rol));
            }
            clave = cuenta.clave;
        } else {
            QString problema;
            if (!entraComoAdministrador(otra, empresa, cuenta, problema)) return falla(problema);
            if (!puedeCrearRoles(otra))
                return falla(QStringLiteral("El usuario %1 del servidor no puede crear usuarios (CREATEROLE). Escriba los datos de un "
                                            "administrador que pueda, o pida al administrador que cree el usuario %2 como lo indica el "
                                            "manual (README, sección PostgreSQL).")
                                 .arg(cuenta.usuario, rol));
            if (!hazRolConsola(otra, rol, clave))
                return falla(QStringLiteral("El servidor no permitió a %1 crear o cambiar el usuario %2 de la consola (el detalle quedó "
                                            "en error.log). Pida al administrador que lo cree como lo indica el manual (README, "
                                            "sección PostgreSQL).")
                                 .arg(cuenta.usuario, rol));
        }
        otra.close();
        cuenta.clave.fill(QLatin1Char('\0'));
    }
    return guardaClaveRol(empresa, rol, clave, claveEmpresa, error) && concedeRolConsola(empresa, rol, error);
}

} // namespace

bool preparaRolConsola(nConnection& empresa, const QString& claveEmpresa, QString* error)
{
    if (empresa.provider() != nProviderPostgres) return true;
    if (!tablaClaveLista(empresa)) {
        if (error) *error = QStringLiteral("No se pudo preparar la tabla [%1] de la empresa.").arg(kTablaClaveRol);
        return false;
    }
    const QString rol = rolEnUso(empresa, claveEmpresa);
    nConnection prueba;
    if (entraComoRol(prueba, empresa, rol, leeClaveRol(empresa, rol, claveEmpresa))) return concedeRolConsola(empresa, rol, error);
    return preparaConAdministrador(empresa, rol, claveEmpresa, error);
}

ConsultaSql::ConsultaSql(nConnection& empresa) : m_empresa(empresa) {}

ConsultaSql::~ConsultaSql()
{
    cierra();
}

bool ConsultaSql::abierta() const
{
    return m_cnn && m_cnn->isOpen();
}

void ConsultaSql::cierra()
{
    if (m_cnn) m_cnn->close();
    m_cnn.reset();
}

bool ConsultaSql::abre(const std::atomic<bool>* cancelar)
{
    if (abierta()) return true;
    cierra();
    m_cnn = std::make_unique<nConnection>();
    if (m_empresa.provider() == nProviderSqlite) {
        if (!m_cnn->openSqlite(m_empresa.databaseName(), false, true)) {
            bitacora(QStringLiteral("abre"), m_cnn->lastError().description);
            cierra();
            kv::MsgBox(kSinConexion, kv::vbExclamation, titulo());
            return false;
        }
        m_cnn->guardUserStatements(kTablaAuditoria);
        m_tabla = QStringLiteral("main.[") + kTablaAuditoria + QLatin1Char(']');
        return true;
    }
    if (m_empresa.provider() != nProviderPostgres || !abrePostgres(cancelar)) {
        cierra();
        return false;
    }
    return true;
}

bool ConsultaSql::abrePostgres(const std::atomic<bool>* cancelar)
{
    const auto cancelada = [cancelar] { return cancelar && cancelar->load(); };
    const QString esquema = m_empresa.scalar(QStringLiteral("SELECT current_schema()")).toString();
    if (rolConsola(m_empresa).isEmpty() || esquema.isEmpty()) {
        kv::MsgBox(mensajeRolFaltante(rolConsola(m_empresa)), kv::vbExclamation, titulo());
        return false;
    }
    // What the opening does as the company's user runs on a session of its own: a lock another
    // station holds on a table the grants or the reads touch (a sign-in rebuilding a table) may
    // keep it waiting, and meanwhile the window answers and "Cancelar" stops the statement. The
    // program's connection is never left with a statement half-way.
    nConnection propia;
    if (!propia.openPostgresLike(m_empresa) || propia.execute(QStringLiteral("SET search_path TO ") + identificador(esquema)) < 0) {
        bitacora(QStringLiteral("abrePostgres"), propia.lastError().description);
        kv::MsgBox(kSinConexion, kv::vbExclamation, titulo());
        return false;
    }
    SentenciaEnCurso enCurso(propia, cancelar);
    if (!tablaClaveLista(propia)) {
        kv::MsgBox(QStringLiteral("No se pudo preparar la tabla [%1] de la empresa; la consola no ejecuta sentencias.").arg(kTablaClaveRol),
                   kv::vbExclamation, titulo());
        return false;
    }
    // Every workstation holds the company user's password: it opens what another one sealed.
    const QString claveEmpresa = claveDelMenu(m_empresa);
    const QString rol = rolEnUso(propia, claveEmpresa);
    // In one transaction: a cancelled one leaves the rights as they were, and the next opening
    // gives them.
    concedeRolConsola(propia, rol, nullptr); // when it cannot, the check below tells
    if (cancelada()) return false;
    // Where an earlier version kept the password the role itself could read it: taken once
    // (when this workstation sealed it) and removed.
    const QVariantList donde = {0, kClaveRol};
    const nRecordset registrada = propia.openUnnamed(QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = ? AND CLAVE = ?"), donde);
    const QString guardada = leeClaveRol(propia, rol, claveEmpresa);
    if (cancelada()) return false;
    QString vieja;
    if (registrada.ok() && !registrada.eof()) {
        bool ok = false;
        vieja = Secrets::unseal(registrada.value(0).toString(), &ok);
        if (!ok) vieja.clear();
        // (Cancelled, the row stays and the next opening takes it again.)
        propia.openUnnamed(QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = ? AND CLAVE = ?"), donde);
    }
    bool dentro = entraComoRol(*m_cnn, propia, rol, guardada);
    if (!dentro && !vieja.isEmpty() && entraComoRol(*m_cnn, propia, rol, vieja)) {
        // A password others may have read is replaced by the role itself, which needs no
        // administrator; kept where the role cannot read it.
        const QString nueva = claveNueva();
        const QString verificador = m_cnn->encryptedPassword(nueva, rol);
        const bool cambiada = !verificador.isEmpty()
                              && m_cnn->execute(QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD '%1'")
                                                    .arg(QString(verificador).replace(QLatin1Char('\''), QStringLiteral("''"))))
                                     >= 0;
        guardaClaveRol(propia, rol, cambiada ? nueva : vieja, claveEmpresa, nullptr);
        dentro = true;
    }
    // No role yet, or a password no workstation of the company can open: an administrator's
    // connection makes the role or gives it a new one (its password is kept before the rights
    // are given: a cancel there leaves the rights to the next opening).
    if (!dentro) {
        if (cancelada()) return false;
        QString error;
        if (!preparaConAdministrador(propia, rol, claveEmpresa, &error)) {
            if (!cancelada()) kv::MsgBox(error, kv::vbExclamation, titulo());
            return false;
        }
        if (!entraComoRol(*m_cnn, propia, rol, leeClaveRol(propia, rol, claveEmpresa))) {
            if (cancelada()) return false;
            bitacora(QStringLiteral("abrePostgres"), m_cnn->lastError().description);
            kv::MsgBox(mensajeRolFaltante(rol), kv::vbExclamation, titulo());
            return false;
        }
    }
    if (cancelada()) return false;
    m_tabla = identificador(esquema) + QStringLiteral(".[") + kTablaAuditoria + QLatin1Char(']');
    // The role may do no more than it was given: no administrator's attribute, no other role's
    // rights, nothing made in the database or its schemas, no hold on the audit table, no right
    // on the table of its password.
    const QString revisa = QStringLiteral(
        "SELECT c.oid IS NULL AS sin_tabla, r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolreplication OR r.rolbypassrls"
        " OR EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m WHERE m.member OPERATOR(pg_catalog.=) r.oid)"
        " OR pg_catalog.has_database_privilege(r.oid, pg_catalog.current_database(), 'CREATE')"
        " OR EXISTS (SELECT 1 FROM pg_catalog.pg_namespace n WHERE n.nspname OPERATOR(pg_catalog.!~) '^pg_(toast_)?temp_'"
        "            AND pg_catalog.has_schema_privilege(r.oid, n.oid, 'CREATE'))"
        " OR c.relowner OPERATOR(pg_catalog.=) r.oid"
        " OR pg_catalog.has_table_privilege(r.oid, c.oid, 'UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER')"
        " OR NOT pg_catalog.has_table_privilege(r.oid, c.oid, 'INSERT')"
        " OR (k.oid IS NOT NULL AND pg_catalog.has_table_privilege(r.oid, k.oid, 'SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER'))"
        " AS de_mas"
        " FROM pg_catalog.pg_roles r LEFT JOIN pg_catalog.pg_class c ON c.oid OPERATOR(pg_catalog.=) pg_catalog.to_regclass(?)"
        " LEFT JOIN pg_catalog.pg_class k ON k.oid OPERATOR(pg_catalog.=) pg_catalog.to_regclass(?)"
        " WHERE r.rolname OPERATOR(pg_catalog.=) CURRENT_USER");
    const QString claves = identificador(esquema) + QStringLiteral(".[") + kTablaClaveRol + QLatin1Char(']');
    nRecordset rs;
    {
        SentenciaEnCurso revisando(*m_cnn, cancelar);
        rs = m_cnn->openUnnamed(revisa, {m_cnn->translate(m_tabla), m_cnn->translate(claves)});
        if (revisando.detenida()) return false;
    }
    if (rs.ok() && !rs.eof() && rs.toBool(QStringLiteral("sin_tabla"))) {
        kv::MsgBox(kSinAuditoria, kv::vbExclamation, titulo());
        return false;
    }
    if (!rs.ok() || rs.eof() || rs.toBool(QStringLiteral("de_mas"))) {
        if (!rs.ok()) bitacora(QStringLiteral("abrePostgres"), m_cnn->lastError().description, revisa);
        kv::MsgBox(QStringLiteral("El usuario %1 con el que la consola de SQL trabaja en el servidor tiene más permisos de los que debe: "
                                  "no puede ser administrador, ni pertenecer a otros usuarios, ni crear objetos en la base de datos o "
                                  "sus esquemas, ni cambiar o borrar la tabla de auditoría, ni leer la tabla de su contraseña. Pida "
                                  "al administrador del servidor que se los retire, o que borre ese usuario como lo indica el manual "
                                  "(README, sección PostgreSQL) para que la consola lo cree de nuevo; mientras tanto la consola no "
                                  "ejecuta sentencias.")
                       .arg(rol),
                   kv::vbExclamation, titulo());
        return false;
    }
    if (m_cnn->execute(QStringLiteral("SET search_path TO ") + identificador(esquema)) < 0) {
        bitacora(QStringLiteral("abrePostgres"), m_cnn->lastError().description);
        return false;
    }
    return true;
}

void ConsultaSql::rechaza(const QString& mensaje, bool cerrar)
{
    if (m_cnn) {
        m_cnn->setWholeUnit(false);
        if (m_cnn->transactionDepth() > 0) m_cnn->rollbackTrans();
        if (cerrar) cierra();
    }
    if (!mensaje.isEmpty()) kv::MsgBox(mensaje, kv::vbExclamation, titulo());
}

QString ConsultaSql::archivoResultado() { return kv::dataFile(QStringLiteral("test.txt")); }

bool ConsultaSql::guardaClaves()
{
    const Abierta& a = claveAbierta();
    return !a.clave.isEmpty() || !a.claveEmpresa.isEmpty();
}

std::function<QDateTime()>& ConsultaSql::reloj()
{
    static std::function<QDateTime()> f = [] { return QDateTime::currentDateTime(); };
    return f;
}

// A field of a table the statement names takes that column's declared type and size; an
// expression takes the type of its first value.
QList<ColumnaConsulta> ConsultaSql::columnas(const QString& sql, const nRecordset& rs) const
{
    const QString mayus = sql.toUpper();
    QList<const kv::schema::Table*> tablas;
    for (const kv::schema::Table& t : kv::schema::catalogue().tables()) {
        static const QRegularExpression borde(QStringLiteral("[^A-Z0-9_]"));
        const QString nombre = t.name.toUpper();
        for (qsizetype at = mayus.indexOf(nombre); at >= 0; at = mayus.indexOf(nombre, at + 1)) {
            const QChar antes = at > 0 ? mayus.at(at - 1) : QLatin1Char(' ');
            const qsizetype fin = at + nombre.size();
            const QChar despues = fin < mayus.size() ? mayus.at(fin) : QLatin1Char(' ');
            if (borde.match(QString(antes)).hasMatch() && borde.match(QString(despues)).hasMatch()) {
                tablas << &t;
                break;
            }
        }
    }
    QList<ColumnaConsulta> cols;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString nombre = rs.fieldName(i);
        const kv::schema::Column* decl = nullptr;
        for (const kv::schema::Table* t : tablas)
            if ((decl = t->find(nombre))) break;
        if (decl)
            cols << columnaConsulta(nombre, tipoDeEsquema(decl->type), decl->size);
        else
            cols << columnaConsulta(nombre, rs.eof() ? TipoColumnaSql::Otro : tipoDeValor(rs.value(i)));
    }
    return cols;
}

bool ConsultaSql::GuardaAuditoriaConSQL(const QString& sql)
{
    if (!abre()) return false;
    // Fecha and the user form the key: a statement in a second this user already holds takes
    // the next free one, so that every statement keeps its row, in the order they ran. The table
    // is named with its schema: a temporary one of the same name does not stand in for it.
    QDateTime fecha = reloj()();
    fecha.setTime(QTime(fecha.time().hour(), fecha.time().minute(), fecha.time().second()));
    const int usuario = int(Usuario().USER_ID);
    const QString ultimaSql = QStringLiteral("SELECT MAX(Fecha) FROM %1 WHERE USUARIO_ID = ? AND Fecha >= ?").arg(m_tabla);
    nRecordset ultima = m_cnn->openUnnamed(ultimaSql, {usuario, fecha});
    ultima.detach(); // read to its end before the audit row is written
    if (ultima.ok() && !ultima.eof() && !ultima.value(0).isNull()) {
        const QDateTime tomada = nConnection::toDateTime(ultima.value(0));
        if (tomada.isValid() && tomada >= fecha) fecha = tomada.addSecs(1);
    }
    long n = 0;
    const QString inserta = QStringLiteral("INSERT INTO %1 (Fecha, USUARIO_ID, DescSQL) VALUES (?, ?, ?)").arg(m_tabla);
    if (ultima.ok() && m_cnn->openUnnamed(inserta, {fecha, usuario, sql}, &n).ok() && n == 1) {
        m_fecha = fecha;
        m_usuario = usuario;
        return true;
    }
    bitacora(QStringLiteral("GuardaAuditoriaConSQL"), m_cnn->lastError().description, ultima.ok() ? inserta : ultimaSql);
    kv::MsgBox(kSinAuditoria, kv::vbExclamation, titulo());
    return false;
}

bool ConsultaSql::auditoriaIntacta(const QString& sql)
{
    // Only the row just written and the audit table's own catalogue entries are read: the check
    // costs the same whatever the audit holds.
    nRecordset rs;
    QString revisa;
    int esperados = indicesPropios();
    if (m_cnn->provider() == nProviderSqlite) {
        revisa = QStringLiteral("SELECT (SELECT DescSQL FROM %1 WHERE Fecha = ? AND USUARIO_ID = ?) AS texto, 1 AS escritas, 0 AS cambios, "
                                "(SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE) "
                                "+ (SELECT COUNT(*) FROM temp.sqlite_master WHERE tbl_name = ? COLLATE NOCASE) AS ajenos, "
                                "(SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE) AS indices")
                     .arg(m_tabla);
        rs = m_cnn->openUnnamed(revisa, {m_fecha, m_usuario, kTablaAuditoria, kTablaAuditoria, kTablaAuditoria});
    } else {
        // Whatever the statement set, the names below mean the system's own.
        revisa = QStringLiteral(
                     "SELECT (SELECT a.DescSQL FROM %1 a WHERE a.Fecha = ? AND a.USUARIO_ID = ?) AS texto,"
                     " pg_catalog.pg_stat_get_xact_tuples_inserted(c.oid) - ? AS escritas,"
                     " pg_catalog.pg_stat_get_xact_tuples_updated(c.oid) + pg_catalog.pg_stat_get_xact_tuples_deleted(c.oid) - ? AS cambios,"
                     " (SELECT pg_catalog.count(*) FROM pg_catalog.pg_trigger t WHERE t.tgrelid = c.oid)"
                     " + (SELECT pg_catalog.count(*) FROM pg_catalog.pg_rewrite w WHERE w.ev_class = c.oid)"
                     " + (SELECT pg_catalog.count(*) FROM pg_catalog.pg_policy p WHERE p.polrelid = c.oid)"
                     " + CASE WHEN c.relrowsecurity OR c.relkind <> 'r' THEN 1 ELSE 0 END AS ajenos,"
                     " (SELECT pg_catalog.count(*) FROM pg_catalog.pg_index i WHERE i.indrelid = c.oid) AS indices"
                     " FROM pg_catalog.pg_class c WHERE c.oid = pg_catalog.to_regclass(?)")
                     .arg(m_tabla);
        rs = m_cnn->openUnnamed(revisa, {m_fecha, m_usuario, m_escritasAntes, m_cambiosAntes, m_cnn->translate(m_tabla)});
    }
    if (!rs.ok()) bitacora(QStringLiteral("auditoriaIntacta"), m_cnn->lastError().description, revisa);
    return rs.ok() && !rs.eof() && rs.text(QStringLiteral("texto")) == sql && rs.toLong(QStringLiteral("escritas")) == 1
           && rs.toLong(QStringLiteral("cambios")) == 0 && rs.toLong(QStringLiteral("ajenos")) == 0
           && rs.toLong(QStringLiteral("indices")) == esperados;
}

bool ConsultaSql::escribeLibro(const QList<ColumnaConsulta>& cols, const QList<QVariantList>& filas, QString& archivo)
{
    // The rows may be anybody's data: never in the shared temporary folder.
    const QString carpeta = carpetaDeTrabajo();
    if (carpeta.isEmpty()) return false;
    const QString nombre = QStringLiteral("Consulta SQL ") + reloj()().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    archivo = QDir(carpeta).filePath(nombre + QStringLiteral(".xlsx"));
    // A second result in the same second must not overwrite one that may still be open.
    for (int n = 2; QFileInfo::exists(archivo); ++n) archivo = QDir(carpeta).filePath(QStringLiteral("%1 (%2).xlsx").arg(nombre).arg(n));
    XlsxWriter x(archivo);
    x.addSheet();
    for (int c = 0; c < cols.size(); ++c) {
        x.setCell(1, c + 1, cols[c].nombre);
        x.setColumnWidth(c + 1, cols[c].ancho);
    }
    for (int r = 0; r < filas.size(); ++r) {
        for (int c = 0; c < cols.size(); ++c) {
            QVariant v = filas[r].value(c);
            if (v.isNull()) continue;
            XlsxWriter::Style st;
            st.numberFormat = cols[c].formatoExcel;
            if (cols[c].tipo == TipoColumnaSql::Fecha) {
                const QDate d = fechaDe(v);
                if (!d.isValid() || d < QDate(1901, 1, 1)) continue;
                v = d;
            } else if (cols[c].numerica()) {
                v = v.toDouble();
            } else {
                v = v.toString();
            }
            x.setCell(r + 2, c + 1, v, st);
        }
    }
    // (The writer makes the book private from its first byte.)
    return x.save();
}

// What one run of Generar carries from step to step.
struct ConsultaSql::Corrida {
    nRecordset rs;
    bool conFilas = false, escribe = true;
    long afectados = 0;
    QString comando;
    QList<ColumnaConsulta> cols;
    QList<QVariantList> filas;
    Corte corte = Corte::Ninguno;
    const std::atomic<bool>* cancelar = nullptr;
    bool pedida() const { return cancelar && cancelar->load(); } // the user's flag, whatever the engine did
};

ConsultaSql::Resultado ConsultaSql::Generar(const QString& sql, Salida salida, const std::atomic<bool>* cancelar,
                                           const AvanceConsulta& avance)
{
    Resultado r;
    if (!admite(sql.trimmed())) return r;
    // What follows the statement's end (a note after its ";") is no statement of its own: the
    // engines are given the statement alone, and a read then begins as a read.
    const QString sentencia = sentenciaSinCola(sql.trimmed(), m_empresa.provider() == nProviderPostgres);
    if (sentencia.isEmpty()) return r; // comments alone
    if (!abre(cancelar)) {
        // Stopped while the console opened: the statement never ran.
        if (cancelar && cancelar->load()) {
            kv::MsgBox(kSentenciaCancelada, kv::vbExclamation, titulo());
            r.texto = QStringLiteral("Consulta cancelada");
        }
        return r;
    }
    // The company's engine: a COPY may drop the console's connection, which then tells none.
    const bool pg = m_empresa.provider() == nProviderPostgres;
    Corrida c;
    c.cancelar = cancelar;
    if (!iniciaTransaccion(sentencia)) return r;
    ejecuta(sentencia, c);
    if (c.corte == Corte::Sentencia) {
        // Stopped before it ended: undone with its transaction, and so never audited.
        m_cnn->clearError();
        rechaza(kSentenciaCancelada, !m_cnn->isOpen());
        r.texto = QStringLiteral("Consulta cancelada");
        return r;
    }
    if (!c.rs.ok()) {
        rechazaError(sentencia);
        return r;
    }
    // A role may always change its own password and settings, which no right of the server
    // stops: the console's would then log in from outside the console, unaudited. What the server
    // ran says so, whatever the text (a DO block or a function of the session's may hold it).
    if (pg && kComandosDelRol.contains(c.comando)) {
        bitacora(QStringLiteral("Generar"), QStringLiteral("comando rechazado: ") + c.comando, sentencia);
        rechaza(QStringLiteral("La consola no cambia su usuario del servidor ni ejecuta bloques o funciones propias (ALTER ROLE, DO, "
                               "CREATE FUNCTION); la sentencia no se aplicó."),
                true);
        return r;
    }
    if (c.conFilas) leeFilas(sentencia, c);
    c.rs = nRecordset();
    // Whatever may have changed the database is audited, rows or not: on PostgreSQL a statement
    // that returned rows counts as a read only when no write gave the transaction an id and its
    // text is a plain read (see lecturaPura).
    const bool audita = !c.conFilas || c.escribe || (pg && !lecturaPura(sentencia));
    if (!confirma(sentencia, c, audita, r)) return r;
    r.ejecutada = true;
    if (!c.conFilas) {
        r.cuenta = c.afectados;
        r.texto = QStringLiteral("Resultados: %1 registros afectados").arg(c.afectados);
        return r;
    }
    r.conFilas = true;
    if (!c.filas.isEmpty() && !escribeResultado(salida, avance, c, r)) return r;
    r.texto = QStringLiteral("Resultados: %1 registros encontrados").arg(r.cuenta);
    // A statement that changed data is never offered again, rows or not.
    if (!c.pedida() && !audita) RutinasAsistencia::RegisterPutMEMO(QStringLiteral("LASTSQL"), sentencia);
    if (salida == Excel && r.cuenta > 0) entregaLibro(c, r);
    return r;
}

// Whoever may run the console's program may run statements, one at a time and in the console's
// own transaction; first, friendly answers: what the engine does with the text is what decides.
bool ConsultaSql::admite(const QString& sentencia) const
{
    if (!Usuario().abierto() || !Usuario().MenuPermitido(kProgramaConsola)) {
        kv::MsgBox(QStringLiteral("No tiene derecho a ejecutar consultas en SQL."), kv::vbExclamation, titulo());
        return false;
    }
    if (sentencia.isEmpty()) return false;
    const bool anidados = m_empresa.provider() == nProviderPostgres;
    if (cuentaSentencias(sentencia, anidados) > 1) {
        kv::MsgBox(kVariasSentencias, kv::vbExclamation, titulo());
        return false;
    }
    if (controlaTransaccion(sentencia, anidados)) {
        kv::MsgBox(kTransaccion, kv::vbExclamation, titulo());
        return false;
    }
    return true;
}

// The statement and its audit row stand or fall together. On SQLite a statement the engine takes
// for a pure read takes no write lock: other stations write while it runs.
bool ConsultaSql::iniciaTransaccion(const QString& sentencia)
{
    if (!m_cnn->beginTransFor(sentencia)) {
        const nDbError e = m_cnn->lastError();
        bitacora(QStringLiteral("Generar"), e.description, e.sql);
        rechaza(QStringLiteral("La consola no pudo iniciar la transacción de la sentencia: la base de datos está ocupada o la conexión "
                               "se perdió. Intente de nuevo."),
                true);
        return false;
    }
    if (m_cnn->provider() != nProviderPostgres) return true;
    // The server counts the rows each table got since its counters were last sent, which
    // happens between transactions: what this one adds to the audit is told by the difference.
    nRecordset n = m_cnn->openUnnamed(QStringLiteral("SELECT pg_catalog.pg_stat_get_xact_tuples_inserted(c.oid) AS i, "
                                                     "pg_catalog.pg_stat_get_xact_tuples_updated(c.oid) AS u, "
                                                     "pg_catalog.pg_stat_get_xact_tuples_deleted(c.oid) AS d "
                                                     "FROM pg_catalog.pg_class c WHERE c.oid OPERATOR(pg_catalog.=) "
                                                     "pg_catalog.to_regclass(?)"),
                                      {m_cnn->translate(m_tabla)});
    if (!n.ok() || n.eof()) {
        bitacora(QStringLiteral("Generar"), m_cnn->lastError().description);
        rechaza(kSinAuditoria, true);
        return false;
    }
    m_escritasAntes = n.toLong(QStringLiteral("i"));
    m_cambiosAntes = n.toLong(QStringLiteral("u")) + n.toLong(QStringLiteral("d"));
    return true;
}

// Which cancel fired is told here alone. The engine's: it stopped the statement before it ended
// (Corte::Sentencia) or while its rows were read (Corte::Lectura). The user's flag alone, which
// the console's own loops heed when the engine had nothing left to stop: Corte::Usuario.
ConsultaSql::Corte ConsultaSql::corteDe(const SentenciaEnCurso& enCurso, const Corrida& c, bool leyendo)
{
    if (enCurso.detenida()) return leyendo ? Corte::Lectura : Corte::Sentencia;
    if (leyendo && c.pedida() && !c.rs.eof()) return Corte::Usuario;
    return Corte::Ninguno;
}

// The run: the window answers while the engine works, and its "Cancelar" stops the statement.
void ConsultaSql::ejecuta(const QString& sentencia, Corrida& c)
{
    SentenciaEnCurso enCurso(*m_cnn, c.cancelar);
    c.rs = m_cnn->openStatement(sentencia, &c.conFilas, &c.afectados, &c.escribe, &c.comando);
    if (!c.rs.ok()) c.corte = corteDe(enCurso, c, false);
}

// The rows are read first, so that the bar knows how many there are; SQLite still works out
// each row as it is read, so the window answers and a cancel reaches the engine here too. A
// cancel while reading still lays out what was read.
void ConsultaSql::leeFilas(const QString& sentencia, Corrida& c)
{
    c.cols = columnas(sentencia, c.rs);
    SentenciaEnCurso enCurso(*m_cnn, c.cancelar);
    while (!c.rs.eof() && !c.pedida()) {
        QVariantList valores;
        valores.reserve(c.cols.size());
        for (int i = 0; i < c.cols.size(); ++i) valores << c.rs.value(i);
        c.filas << valores;
        c.rs.moveNext();
        if (c.filas.size() % 50 == 0) QCoreApplication::processEvents();
    }
    c.corte = corteDe(enCurso, c, true);
}

// The refusal of a statement the engine did not run: a rule of the console's, named plainly,
// or the provider's own words.
void ConsultaSql::rechazaError(const QString& sentencia)
{
    const bool pg = m_empresa.provider() == nProviderPostgres;
    const nDbError error = m_cnn->lastError();
    const QString regla = m_cnn->isOpen() ? m_cnn->guardRefusal() : QString();
    QString mensaje;
    if (regla == QLatin1String("fuera"))
        mensaje = QStringLiteral("La consola trabaja solo con la base de datos de la empresa: no adjunta ni separa otras bases (ATTACH, "
                                 "DETACH).");
    else if (regla == QLatin1String("pragma"))
        mensaje = QStringLiteral("La consola solo acepta PRAGMA que consultan; los que cambian la base de datos o la conexión no se "
                                 "ejecutan.");
    else if (regla == QLatin1String("extension"))
        mensaje = QStringLiteral("La consola no carga extensiones del motor de base de datos.");
    else if (regla == QLatin1String("transaccion"))
        mensaje = kTransaccion;
    else if (regla == QLatin1String("disparador"))
        mensaje = QStringLiteral("La consola no crea disparadores (TRIGGER): se ejecutarían después, fuera de su auditoría.");
    else if (regla == QLatin1String("protegida"))
        mensaje = kAuditoriaIntocable;
    else if ((!pg && error.number == 21)
             || (pg && error.state == QLatin1String("42601") && error.description.contains(QLatin1String("multiple commands"))))
        mensaje = kVariasSentencias;
    else if (pg && error.state == QLatin1String("42501"))
        mensaje = QStringLiteral("La consola no tiene permiso para esta sentencia: en el servidor solo lee y cambia los datos de las "
                                 "tablas de la empresa.");
    else if (pg && error.state == QLatin1String("0A000") && !m_cnn->isOpen())
        mensaje = QStringLiteral("La consola no copia datos entre el servidor y archivos o programas (COPY).");
    if (!mensaje.isEmpty()) {
        bitacora(QStringLiteral("Generar"), error.description, sentencia);
        rechaza(mensaje, !m_cnn->isOpen());
        return;
    }
    m_cnn->rollbackTrans();
    m_cnn->clearError();
    // The provider's own words, as the user of a console expects them (error.log has them too).
    kv::MsgBox(QStringLiteral("Error en consulta SQL.") + QString(50, QLatin1Char(' ')) + QStringLiteral("\r\n") + error.description,
               kv::vbQuestion, titulo());
    if (!m_cnn->isOpen()) cierra();
}

// The statement's transaction, still the console's own, audited when it may have changed
// anything and committed; false (the user told, all undone) otherwise.
bool ConsultaSql::confirma(const QString& sentencia, const Corrida& c, bool audita, Resultado& r)
{
    // A statement that ended the console's transaction (or began one of its own) ran outside
    // the audit: nothing more runs on that session.
    if (!m_cnn->insideTransaction()) {
        if (c.corte == Corte::Lectura) {
            // SQLite undoes the whole transaction of a write it stops.
            m_cnn->clearError();
            rechaza(kSentenciaCancelada);
            r.texto = QStringLiteral("Consulta cancelada");
            return false;
        }
        bitacora(QStringLiteral("Generar"), QStringLiteral("la sentencia terminó la transacción de la consola"), sentencia);
        rechaza(kTransaccion + QStringLiteral(" La consola abrirá una conexión nueva para la siguiente."), true);
        return false;
    }
    if (m_cnn->provider() == nProviderPostgres) {
        // The console's own statements read the system's names first whatever the statement set,
        // and no lock it took outlives it.
        long n = 0;
        if (!m_cnn->openUnnamed(QStringLiteral("SELECT pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', true), "
                                               "pg_catalog.pg_advisory_unlock_all()"),
                                {}, &n)
                 .ok()) {
            bitacora(QStringLiteral("Generar"), m_cnn->lastError().description);
            rechaza(kSinAuditoria, true);
            return false;
        }
    }
    if (audita) {
        if (!GuardaAuditoriaConSQL(sentencia)) {
            rechaza(QString(), false);
            return false;
        }
        if (!auditoriaIntacta(sentencia)) {
            rechaza(QStringLiteral("La auditoría de la consulta no quedó como la consola la escribió, o la tabla [Auditoria consultas SQL] "
                                   "tiene disparadores, reglas, índices o políticas que el programa no le dio. La sentencia no se "
                                   "aplicó; si se repite, avise al administrador."));
            return false;
        }
    }
    if (!m_cnn->commitTrans()) {
        bitacora(QStringLiteral("Generar"), m_cnn->lastError().description, QStringLiteral("COMMIT"));
        rechaza(QStringLiteral("La base de datos no confirmó la sentencia; no se aplicó."), !m_cnn->isOpen());
        return false;
    }
    return true;
}

// The text table into the result file (readable by this user alone), and the printed report
// when chosen; r.cuenta: the rows laid out. False (the user told) when the file cannot be written.
bool ConsultaSql::escribeResultado(Salida salida, const AvanceConsulta& avance, Corrida& c, Resultado& r)
{
    QFile f(archivoResultado());
    if (!kv::abrePrivado(f, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        kv::MsgBox(QStringLiteral("Error al abrir el archivo de resultados de búsqueda"), kv::vbExclamation, titulo());
        r.ejecutada = false;
        return false;
    }
    // A column of numbers wider than its type's width takes its widest value's (the workbook too).
    const QList<QStringList> numeros = anchosParaNumeros(c.cols, c.filas);
    const QList<ColumnaConsulta>& cols = c.cols;
    // Character column of each field in the printed report.
    QList<int> columna;
    for (int i = 0, at = 1; i < cols.size(); at += cols[i].ancho, ++i) columna << at;
    sPrinter* hoja = nullptr;
    if (salida == Reporte) {
        hoja = &kv::printer();
        hoja->IniciaReporte();
        hoja->ConfiguraPagina(-1, -1, 2);
        hoja->Titulo(QStringLiteral("REPORTE DE CONSULTAS SQL"));
        hoja->FechaEncabezado(QStringLiteral("Impreso el ") + RutinasAsistencia::Date2Str(reloj()().date(), 11));
    }
    const auto imprime = [&](const QStringList& celdas) {
        if (!hoja) return;
        for (int i = 0; i < celdas.size(); ++i) hoja->Imprime(celdas[i], 0, columna[i]);
        hoja->SaltoLinea();
    };
    QStringList lineas;
    for (const QString& l : encabezadoConsulta(cols)) {
        lineas << l;
        QStringList celdas;
        for (int i = 0, at = 0; i < cols.size(); at += cols[i].ancho, ++i) celdas << l.mid(at, cols[i].ancho);
        imprime(celdas);
    }
    if (avance.inicio) avance.inicio(long(c.filas.size()));
    for (qsizetype f = 0; f < c.filas.size(); ++f) {
        const QVariantList& valores = c.filas[f];
        // Rows the engine or the user cut short are all laid out; a whole read stops at a cancel.
        if (c.corte == Corte::Ninguno && c.pedida()) break;
        QStringList celdas;
        for (int i = 0; i < cols.size(); ++i) celdas << celdaConsulta(cols[i], valores.value(i), numeros[f][i]);
        lineas << celdas.join(QString());
        imprime(celdas);
        ++r.cuenta;
        if (avance.paso) avance.paso();
        if (r.cuenta % 50 == 0) QCoreApplication::processEvents();
    }
    if (avance.fin) avance.fin();
    // What was read before a cancel is kept in the file, the report and the workbook.
    if (hoja) hoja->TerminaReporte();
    c.filas = c.filas.mid(0, r.cuenta);
    r.tabla = lineas.join(QLatin1Char('\n')) + QLatin1Char('\n');
    f.write(r.tabla.toUtf8());
    f.close();
    return true;
}

// The workbook, and where it is in the result line; handed to the desktop only when it has a
// program for it (the desktop's launcher starts whether or not one answers).
void ConsultaSql::entregaLibro(const Corrida& c, Resultado& r)
{
    if (!escribeLibro(c.cols, c.filas, r.libro)) {
        r.libro.clear();
        kv::MsgBox(QStringLiteral("No se puede abrir Excel, favor de verificar."), kv::vbInformation, titulo());
        return;
    }
    const QString donde = QDir::toNativeSeparators(r.libro);
    if (programaParaLibro()(r.libro) && Globales::AbreConSistema(r.libro))
        r.texto += QStringLiteral(". El libro de Excel quedó en %1").arg(donde);
    else
        r.texto += QStringLiteral(". El libro de Excel quedó en %1; este equipo no tiene un programa para abrirlo").arg(donde);
}

std::function<bool(const QString&)>& ConsultaSql::programaParaLibro()
{
    static std::function<bool(const QString&)> f = [](const QString&) {
        QProcess xdg;
        xdg.start(QStringLiteral("xdg-mime"),
                  {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")});
        return xdg.waitForFinished(5000) && xdg.exitCode() == 0 && !xdg.readAllStandardOutput().trimmed().isEmpty();
    };
    return f;
}

QString ConsultaSql::titulo()
{
    return QStringLiteral("Consulta en SQL");
}

QString ConsultaSql::aperturaCancelada()
{
    return QStringLiteral("Se canceló la apertura de la consola: no quedó ningún cambio a medias en el servidor. La consola se abrirá "
                          "al ejecutar la siguiente consulta.");
}

} // namespace kv::maintenance
