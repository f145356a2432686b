/*
 * Copies the tables of one company database into another, compares two databases by checksums,
 * swaps a SQLite file for a new one, and creates or drops whole databases on SQLite and
 * PostgreSQL. A copy plans each table's columns against the catalogue, writes the rows in batches
 * inside one transaction on the target, and rolls everything back on a failure or a cancel. The
 * check of a copy reads the source through the same conversion and the same duplicate filter as
 * the copy itself, so a change to either must reach both. A file swap keeps the old file under a
 * second name until the new one has been opened and checked.
 */
#include "maintenance/MotorBases.h"

#include "controls/ArchivoPrivado.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/SqlEjecuta.h"
#include "maintenance/Sobrantes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>
#include <cmath>
#include <optional>
#include <utility>
#include <cstdio>
#include <unistd.h>

namespace kv::maintenance {

namespace {
using schema::ColType;
using schema::Column;

const QString kModuloMotor = QStringLiteral("MotorBases");

// Adds the brackets without escaping anything, so a name holding a bracket must be kept out with
// nombreValido first.
QString entreCorchetes(const QString& nombre)
{
    return QLatin1Char('[') + nombre + QLatin1Char(']');
}

// A name read from a database that the bracket quoting cannot carry.
bool nombreValido(const QString& nombre)
{
    return !nombre.isEmpty() && !nombre.contains(QLatin1Char('[')) && !nombre.contains(QLatin1Char(']'));
}

// Matches "locks" anywhere in the name and in any case. Such tables are left out of copies and
// comparisons even when the caller asks for them by name.
bool esDeBloqueos(const QString& tabla)
{
    return tabla.contains(QLatin1String("locks"), Qt::CaseInsensitive);
}

// Position of the first entry equal to the name whatever its case, or -1. The two engines may
// spell the same table or column in different case, so names are matched through here rather than
// with indexOf.
int indiceSinMayusculas(const QStringList& lista, const QString& nombre)
{
    for (int i = 0; i < lista.size(); ++i)
        if (lista.at(i).compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// An empty request means every table of the connection's database; the lock tables are dropped
// from either list.
QStringList tablasPedidas(nConnection& c, const QStringList& pedidas)
{
    QStringList out;
    for (const QString& t : pedidas.isEmpty() ? tablasDe(c) : pedidas)
        if (!esDeBloqueos(t)) out << t;
    return out;
}

// Null when the catalogue knows neither the table nor the column. The conversions take that null
// to mean "type unknown" and go by the value itself.
const Column* columnaDeCatalogo(const schema::Table* tabla, const QString& columna)
{
    return tabla ? tabla->find(columna) : nullptr;
}

// Bool is not among these kinds: formaNormal tests for it before asking here.
bool esNumerica(int tipo)
{
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// One text for a number whatever type the engine returned: an integer 5 and a double 5.0 both give
// "5", and 0.1 + 0.2 gives "0.3" because 15 digits drop the binary tail. A value that does not
// read as a number keeps its own text.
QString numeroNormal(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return v.toString();
    // Below 2^53 a double holds every whole number exactly, so the cast to qint64 loses nothing;
    // isfinite keeps infinities and NaN away from the cast.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

// The value a target column gets from a source value.
QVariant valorDestino(const QVariant& v, const Column* col, bool nulosPorDefecto)
{
    // A Null becomes the column's default when the catalogue declares one, or for any known column
    // when nulosPorDefecto is set; otherwise it stays Null. With a declared default of 0 the
    // target gets 0 even with nulosPorDefecto off.
    if (v.isNull()) {
        if (col && (nulosPorDefecto || !col->defaultValue.isEmpty())) return DefValue(*col);
        return QVariant();
    }
    if (!col) return v;
    if (col->type == ColType::DateTime) {
        const QDateTime dt = nConnection::toDateTime(v);
        // A date that cannot be read goes on unchanged instead of turning into Null, so the target
        // engine decides whether to take it.
        return dt.isValid() ? QVariant(dt) : v;
    }
    if (col->type == ColType::Bool) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return 1;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return 0;
        return v.toDouble() != 0 ? 1 : 0;
    }
    return v;
}

// A value in the one form both engines give for it, with its length in front: the rows' texts
// never run into each other.
void agregaNormal(QString& fila, const QVariant& valor, const Column* col)
{
    // The length keeps the fields apart: "ab","c" gives "2:ab1:c" while "a","bc" gives "1:a2:bc".
    // Without it both rows would read "abc" and count as equal.
    const QString v = formaNormal(valor, col);
    fila += QString::number(v.size()) + QLatin1Char(':') + v;
}

// The rows a copy without duplicates lets through: a row is left out when, with the values the
// copy writes (defaults in place of NULLs), it equals an earlier one in every column. Whole rows,
// not a key: a row that differs in any column is kept (a key narrower than the row, numbered as
// the rows are written, tells such rows apart). Rows are told apart by a 128-bit hash of those
// values: a log of millions of rows keeps about 25 bytes a row.
class SinRepetir {
public:
    // False when the row repeats an earlier row; the row is kept otherwise.
    bool nueva(const QVariantList& valores, const QList<const Column*>& tipos)
    {
        QString texto;
        // tipos runs parallel to valores and needs an entry, null if unknown, for each value.
        for (int i = 0; i < valores.size(); ++i) agregaNormal(texto, valores.at(i), tipos.at(i));
        const QByteArray h = QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Md5);
        // insert on a QSet does not tell whether the element was new, so the size before and after
        // tells it.
        const qsizetype antes = m_vistas.size();
        m_vistas.insert({qFromBigEndian<quint64>(h.constData()), qFromBigEndian<quint64>(h.constData() + 8)});
        return m_vistas.size() != antes;
    }

private:
    // The two halves of each MD5, high half first. It grows by one entry per distinct row, so one
    // object serves a single table.
    QSet<std::pair<quint64, quint64>> m_vistas;
};

// One table: what goes from where. fuente[i] is the source column of target column i, or -1
// when it takes the constant fija[i]. A source without the table's numbering column has its rows
// numbered as they are copied: numero is that column's place in destino, clave the places of the
// rest of the key, orden the source columns the rows are read in the order of.
struct PlanTabla {
    // destino, fuente, columnas and fija run parallel, one entry per written column; lectura is
    // shorter when some columns take a constant. An entry of columnas is null for a column the
    // catalogue does not know.
    QStringList destino;
    QList<int> fuente;
    QList<const Column*> columnas;
    QVariantList fija;
    // The columns of the SELECT, in its order. fuente indexes this list, not the source table's
    // own column order.
    QStringList lectura;
    int numero = -1;
    QList<int> clave;
    QStringList orden;
};

// Walks the target's columns and pairs each with the source's by name. With a target A, B, C and a
// source C, A, where the catalogue knows B, the plan reads lectura A, C and has fuente 0, -1, 1, B
// taking its default. Source columns left without a place add a notice and do not stop the copy.
PlanTabla planDe(nConnection& origen, nConnection& destino, const QString& tabla, QStringList& avisos)
{
    const schema::Table* def = schema::catalogue().find(tabla);
    const QStringList deOrigen = schema::catalogue().existingColumns(origen, tabla);
    const QStringList deDestino = schema::catalogue().existingColumns(destino, tabla);
    PlanTabla p;
    for (const QString& col : deDestino) {
        if (!nombreValido(col)) continue;
        const Column* c = columnaDeCatalogo(def, col);
        const int i = indiceSinMayusculas(deOrigen, col);
        if (i < 0 && !c) continue; // the target's own default
        p.destino << col;
        p.columnas << c;
        if (i >= 0) {
            // The size is taken before the name is appended, so it is the index that name is about
            // to get.
            p.fuente << p.lectura.size();
            p.lectura << deOrigen.at(i);
            p.fija << QVariant();
        } else {
            p.fuente << -1;
            p.fija << DefValue(*c);
        }
    }
    for (const QString& col : deOrigen)
        if (indiceSinMayusculas(deDestino, col) < 0 || !nombreValido(col))
            avisos << QStringLiteral("La columna %1 de la tabla %2 no existe en la base de destino; no se copió.").arg(col, tabla);
    // Numbering applies when the catalogue names a numbering column and the source lacks it; a
    // source that has the column keeps its own numbers. If the target lacks it too, numero stays
    // -1 and nothing is numbered.
    if (def && !def->numberedBy.isEmpty() && indiceSinMayusculas(deOrigen, def->numberedBy) < 0)
        p.numero = indiceSinMayusculas(p.destino, def->numberedBy);
    if (p.numero >= 0) {
        for (const QString& k : def->primaryKey) {
            const int i = indiceSinMayusculas(p.destino, k);
            if (i < 0 || i == p.numero) continue;
            p.clave << i;
            // A key column filled with a constant is the same in every row, so it takes part in
            // the key but has no source column to sort by.
            if (p.fuente.at(i) >= 0) p.orden << p.lectura.at(p.fuente.at(i));
        }
    }
    return p;
}

QString listaDeColumnas(const QStringList& columnas)
{
    QStringList out;
    for (const QString& c : columnas) out << entreCorchetes(c);
    return out.join(QLatin1Char(','));
}

// Both connections on one database: the copy would empty the tables it reads.
bool mismaBase(nConnection& a, nConnection& b)
{
    // SQLite files are compared by canonical path, so a relative path or a symbolic link to the
    // same file is recognised. On PostgreSQL two schemas of one database count as different bases.
    if (&a == &b) return true;
    if (a.provider() != b.provider()) return false;
    if (a.provider() == nProviderSqlite)
        return QFileInfo(a.databaseName()).canonicalFilePath() == QFileInfo(b.databaseName()).canonicalFilePath();
    const QString esquema = QStringLiteral("SELECT current_schema()");
    return a.hostName() == b.hostName() && a.databaseName() == b.databaseName()
           && a.scalar(esquema).toString() == b.scalar(esquema).toString();
}

// Carries out the copy table by table for copiaTablas, which has already opened the transaction on
// the target. It holds references to the connections, options and result, so these must outlive
// it, and it neither commits nor rolls back.
class Copiador {
public:
    Copiador(nConnection& origen, nConnection& destino, const OpcionesCopia& o, ResultadoCopia& r)
        : m_origen(origen), m_destino(destino), m_op(o), m_r(r)
    {
    }

    // The flag is optional: without one the copy cannot be cancelled.
    bool cancelado() const { return m_op.cancelar && m_op.cancelar->load(); }

    // False when the copy must stop (m_r says why).
    bool tabla(const QString& tabla)
    {
        // A table the target lacks is a notice, not a failure: returning true lets the copy go on
        // with the next one.
        if (!nombreValido(tabla) || !schema::catalogue().tableExists(m_destino, tabla)) {
            m_r.avisos << QStringLiteral("La tabla %1 no existe en la base de destino; no se copió.").arg(tabla);
            return true;
        }
        const PlanTabla p = planDe(m_origen, m_destino, tabla, m_r.avisos);
        const QString nombre = entreCorchetes(tabla);
        QString donde;
        // Table names in the conditions are matched in any case, and a blank condition means the
        // whole table.
        for (auto it = m_op.condiciones.cbegin(); it != m_op.condiciones.cend(); ++it)
            if (it.key().compare(tabla, Qt::CaseInsensitive) == 0 && !it.value().trimmed().isEmpty())
                donde = QStringLiteral(" WHERE ") + it.value();
        // The count comes before the DELETE, so a source that cannot be read stops the copy before
        // the target is touched. The fallback of -1 tells a failed count from an empty table.
        const qint64 total = sql::escalar(m_origen, QStringLiteral("SELECT COUNT(*) FROM ") + nombre + donde, {},
                                          sql::Donde(kModuloMotor, QStringLiteral("copiaTablas")), -1)
                                 .toLongLong();
        if (total < 0) return falla(tabla);
        if (m_op.alEmpezar) m_op.alEmpezar(tabla, total);
        // Runs even when the source gave no rows: unless rows are being appended, an empty source
        // leaves an empty target table.
        if (!m_op.agregar
            && sql::ejecutar(m_destino, QStringLiteral("DELETE FROM ") + nombre, {}, sql::Donde(kModuloMotor, QStringLiteral("copiaTablas")))
                   < 0)
            return falla(tabla);
        m_r.filas[tabla] = 0;
        if (p.destino.isEmpty() || total == 0) {
            if (m_op.avance) m_op.avance(tabla, 0, total);
            return true;
        }
        // Duplicates are told after the defaults take the NULLs' place, as the rows are written.
        std::optional<SinRepetir> unicas;
        if (indiceSinMayusculas(m_op.sinDuplicados, tabla) >= 0) unicas.emplace();
        const QString orden = p.orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + listaDeColumnas(p.orden);
        nRecordset rs = sql::abrir(m_origen, QStringLiteral("SELECT ") + listaDeColumnas(p.lectura) + QStringLiteral(" FROM ") + nombre + donde + orden,
                                   {}, sql::Donde(kModuloMotor, QStringLiteral("copiaTablas")));
        if (!rs.ok()) return falla(tabla);
        const int porFila = int(p.destino.size());
        // Holds a statement to about 30000 bound values, since engines limit them: a table of 40
        // columns gets at most 750 rows per INSERT, however large filasPorLote is. The outer qMax
        // keeps a batch of at least one row.
        const int lote = qMax(1, qMin(m_op.filasPorLote, 30000 / porFila));
        const QString inicio = QStringLiteral("INSERT INTO ") + nombre + QStringLiteral(" (") + listaDeColumnas(p.destino)
                               + QStringLiteral(") VALUES ");
        QString marcas = QStringLiteral("(?");
        for (int i = 1; i < porFila; ++i) marcas += QStringLiteral(",?");
        marcas += QLatin1Char(')');
        // Only a key the target holds is passed over: any other refusal still fails the copy.
        const QString fin = m_op.agregar ? QStringLiteral(" ON CONFLICT DO NOTHING") : QString();
        QVariantList valores, fila;
        int enLote = 0;
        qint64 hechas = 0;
        // Writes the rows waiting in valores as one INSERT with a group of marks per row, then
        // empties the batch. With a batch of 500 and 1200 rows it runs for 500, 500 and, after the
        // loop, 200; with nothing waiting it does nothing and succeeds.
        auto vacia = [&]() {
            if (enLote == 0) return true;
            QStringList filas;
            for (int i = 0; i < enLote; ++i) filas << marcas;
            const long n = sql::ejecutar(m_destino, inicio + filas.join(QLatin1Char(',')) + fin, valores,
                                         sql::Donde(kModuloMotor, QStringLiteral("copiaTablas"), QStringLiteral("INSERT INTO ") + nombre));
            if (n < 0) return false;
            // When appending, rows passed over for a key already there are not counted, so the
            // engine's own number is used. The progress may therefore end below total, as it also
            // does when duplicates are left out.
            hechas += m_op.agregar ? n : enLote;
            m_r.filas[tabla] = hechas;
            valores.clear();
            enLote = 0;
            if (m_op.avance) m_op.avance(tabla, hechas, total);
            return true;
        };
        // Rows sharing the rest of the key come one after another: 0 for the first, then 1, 2...
        QVariantList clave, anterior;
        qint64 numero = -1;
        for (; !rs.eof(); rs.moveNext()) {
            // Returns without a message: copiaTablas sees the flag itself and writes the text for
            // a cancel.
            if (cancelado()) return false;
            fila.clear();
            for (int i = 0; i < porFila; ++i)
                fila << (p.fuente.at(i) < 0 ? p.fija.at(i) : valorDestino(rs.value(p.fuente.at(i)), p.columnas.at(i), m_op.nulosPorDefecto));
            // Equal rows become one before the numbering, which would tell every row apart.
            if (unicas && !unicas->nueva(fila, p.columnas)) continue;
            // Numbers restart whenever the rest of the key changes: keys 5, 5, 7 get 0, 1, 0. This
            // relies on the ORDER BY above bringing equal keys together. When the key has no other
            // columns, clave stays empty and the whole table is one run.
            if (p.numero >= 0) {
                clave.clear();
                for (int i : p.clave) clave << fila.at(i);
                numero = numero >= 0 && clave == anterior ? numero + 1 : 0;
                fila[p.numero] = numero;
                // The swap hands this row's key over without copying it; clave is cleared at the
                // next row anyway.
                anterior.swap(clave);
            }
            valores << fila;
            // valores holds exactly enLote rows here, so the marks built in vacia match the number
            // of values.
            if (++enLote == lote && !vacia()) return falla(tabla);
        }
        // Checked again before the last, partly filled batch, which would otherwise be written
        // after a cancel.
        if (cancelado()) return false;
        if (!vacia()) return falla(tabla);
        return true;
    }

private:
    // The statement's failure went to the error reporter (and the engine's own text to
    // error.log); the user reads which table stopped the copy.
    bool falla(const QString& tabla)
    {
        m_r.mensaje = QStringLiteral("No se pudo copiar la tabla %1; el detalle quedó en el registro de errores.").arg(tabla);
        return false;
    }

    nConnection& m_origen;
    nConnection& m_destino;
    const OpcionesCopia& m_op;
    ResultadoCopia& m_r;
};
} // namespace

// Looks for every catalogue table before creating the first, so a database already in use is
// refused untouched. It does not undo a creation that fails halfway: CreateAccess and CreateSQL
// then remove the whole file or database.
bool CreaBdVacia(nConnection& c, QString& error)
{
    const auto& cat = schema::catalogue();
    for (const schema::Table& t : cat.tables()) {
        if (cat.tableExists(c, t.name)) {
            error = QStringLiteral("La base de datos ya tiene la tabla %1; no se creó una base nueva sobre ella.").arg(t.name);
            return false;
        }
    }
    if (!cat.createAll(c)) {
        error = QStringLiteral("No se pudieron crear las tablas de la empresa: ") + c.lastError().description.trimmed();
        return false;
    }
    return true;
}

// The value a column takes when it has none: the default declared in the catalogue, turned from
// its SQL text into the column's type, or else a neutral value by type. Text gives one space, memo
// an empty text, dates 30 December 1899 and the rest zero. planDe uses it for columns the source
// lacks and valorDestino for Nulls.
QVariant DefValue(const schema::Column& col)
{
    if (!col.defaultValue.isEmpty()) {
        QString s = col.defaultValue.trimmed();
        // The length test is needed because a lone quote both starts and ends with one.
        const bool texto = s.size() >= 2 && s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\''));
        // Strips the outer quotes and then halves the doubled ones, as SQL reads a literal:
        // 'it''s' becomes it's.
        if (texto) s = s.mid(1, s.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        switch (col.type) {
        case ColType::Text:
        case ColType::Memo:
            return s;
        case ColType::DateTime: {
            const QDateTime dt = nConnection::toDateTime(s);
            return dt.isValid() ? QVariant(dt) : QVariant(s);
        }
        case ColType::Double:
        case ColType::Currency:
            return s.toDouble();
        default:
            return s.toLongLong();
        }
    }
    switch (col.type) {
    case ColType::Text:
        return QStringLiteral(" ");
    case ColType::Memo:
        return QStringLiteral("");
    case ColType::DateTime:
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    case ColType::Double:
    case ColType::Currency:
        return 0.0;
    default:
        return 0;
    }
}

// The major version of PostgreSQL, 0 on SQLite and -1 when the server does not answer. The server
// gives one number, so 160003 / 10000 is 16 and 90603 / 10000 is 9.
int sqlGetVersion(nConnection& c)
{
    if (c.provider() == nProviderSqlite) return 0;
    const int n = sql::escalar(c, QStringLiteral("SHOW server_version_num"), {}, sql::Donde(kModuloMotor, QStringLiteral("sqlGetVersion")),
                               -1)
                      .toInt();
    return n < 0 ? -1 : n / 10000;
}

// User tables only: views are left out on PostgreSQL and the engine's internal tables on SQLite.
// Sorting here gives both engines the same order, and a failed read gives an empty list.
QStringList tablasDe(nConnection& c)
{
    const bool pg = c.provider() == nProviderPostgres;
    const QString q = pg ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                                          "AND table_type = 'BASE TABLE'")
                         : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
    QStringList out;
    nRecordset rs = sql::abrir(c, q, {}, sql::Donde(kModuloMotor, QStringLiteral("tablasDe")));
    for (; rs.ok() && !rs.eof(); rs.moveNext()) out << rs.value(0).toString();
    out.sort(Qt::CaseInsensitive);
    return out;
}

// Runs the whole copy as one transaction on the target, deletions included, so a stop at the last
// table also brings back the rows of the first. The same-database test comes before anything is
// written.
ResultadoCopia copiaTablas(nConnection& origen, nConnection& destino, const OpcionesCopia& opciones)
{
    ResultadoCopia r;
    if (mismaBase(origen, destino)) {
        r.mensaje = QStringLiteral("La base de origen y la de destino son la misma; no se copió nada.");
        return r;
    }
    if (!destino.beginTrans()) {
        r.mensaje = QStringLiteral("No se pudo iniciar la transacción en la base de destino: ") + destino.lastError().description.trimmed();
        return r;
    }
    Copiador copia(origen, destino, opciones, r);
    bool ok = true;
    for (const QString& t : tablasPedidas(origen, opciones.tablas)) {
        // The flag is read between tables as well as between rows, since an empty table never
        // enters the row loop.
        if (copia.cancelado() || !copia.tabla(t)) {
            ok = false;
            break;
        }
    }
    if (ok && destino.commitTrans()) {
        r.ok = true;
        return r;
    }
    // ok is still true here only when the tables were copied and the commit itself failed;
    // otherwise the message was already set, or the cancel text below takes its place.
    if (ok) r.mensaje = QStringLiteral("No se pudo confirmar la copia: ") + destino.lastError().description.trimmed();
    destino.rollbackTrans();
    r.cancelado = copia.cancelado();
    if (r.cancelado) r.mensaje = QStringLiteral("Se canceló la copia.");
    r.mensaje += QStringLiteral(" La base de destino quedó como estaba.");
    // The counts describe rows the rollback has undone, so they go; the notices about missing
    // tables and columns stay.
    r.filas.clear();
    return r;
}

// The text a value is compared and hashed by, the same whichever engine it came from. The column's
// catalogue type decides the form; without one the value's own kind does. A boolean read as 1, -1
// or "True" gives "1", and a number read as "12.50" gives "12.5". Texts are taken as they are,
// with case and trailing spaces counting.
QString formaNormal(const QVariant& v, const schema::Column* col)
{
    // Nothing read from a table holds this character, so Null never meets a text.
    if (!v.isValid() || v.isNull()) return QStringLiteral("\x01N");
    const int tipo = v.metaType().id();
    const ColType t = col ? col->type
                          : (tipo == QMetaType::QDateTime || tipo == QMetaType::QDate) ? ColType::DateTime
                          : tipo == QMetaType::Bool                                   ? ColType::Bool
                          : esNumerica(tipo)                                          ? ColType::Double
                                                                                      : ColType::Memo;
    switch (t) {
    case ColType::DateTime: {
        const QDateTime dt = nConnection::toDateTime(v);
        return dt.isValid() ? nConnection::isoDateTime(dt) : v.toString();
    }
    case ColType::Bool: {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return QStringLiteral("1");
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return QStringLiteral("0");
        return v.toDouble() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    }
    case ColType::Text:
    case ColType::Memo:
        return v.toString();
    default:
        return numeroNormal(v);
    }
}

// Reads the rows and gives their count and a checksum over the given columns, in the order given,
// so two tables compare only if both calls pass the same list. A name that cannot be quoted or a
// failed read returns the result as it was created.
Suma sumaTabla(nConnection& c, const QString& tabla, const QStringList& columnas, const LecturaSuma& lectura)
{
    Suma s;
    if (!nombreValido(tabla)) return s;
    const schema::Table* def = schema::catalogue().find(tabla);
    QList<const Column*> tipos;
    for (const QString& col : columnas) tipos << columnaDeCatalogo(def, col);
    // With no columns to compare the table can still be counted, and the checksum is left unset.
    const QString lista = columnas.isEmpty() ? QStringLiteral("COUNT(*)") : listaDeColumnas(columnas);
    const QString donde = lectura.condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + lectura.condicion;
    nRecordset rs = sql::abrir(c, QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM ") + entreCorchetes(tabla) + donde, {},
                               sql::Donde(kModuloMotor, QStringLiteral("sumaTabla")));
    if (!rs.ok()) return s;
    if (columnas.isEmpty()) {
        s.filas = rs.eof() ? 0 : rs.value(0).toLongLong();
        return s;
    }
    // Each row's hash is added up: the sum does not depend on the order the engine gives.
    quint64 alto = 0, bajo = 0;
    s.filas = 0;
    QString fila;
    QVariantList valores;
    // The rows a copy without duplicates writes, told apart as it tells them.
    std::optional<SinRepetir> unicas;
    if (lectura.distintas) unicas.emplace();
    for (; !rs.eof(); rs.moveNext()) {
        // With comoSeCopia the source value is first turned into what the copy would have written,
        // so a Null that became a default does not show as a difference.
        valores.clear();
        for (int i = 0; i < columnas.size(); ++i)
            valores << (lectura.comoSeCopia ? valorDestino(rs.value(i), tipos.at(i), lectura.nulosPorDefecto) : rs.value(i));
        if (unicas && !unicas->nueva(valores, tipos)) continue;
        fila.clear();
        for (int i = 0; i < columnas.size(); ++i) agregaNormal(fila, valores.at(i), tipos.at(i));
        const QByteArray h = QCryptographicHash::hash(fila.toUtf8(), QCryptographicHash::Md5);
        // Unsigned addition wraps at 2^64, which keeps the total independent of order however many
        // rows there are. Adding rather than XOR matters for repeated rows: two equal ones add up,
        // where XOR would cancel them.
        alto += qFromBigEndian<quint64>(h.constData());
        bajo += qFromBigEndian<quint64>(h.constData() + 8);
        ++s.filas;
    }
    // Each half is padded to 16 hexadecimal digits, so the text has 32 in every case and a table
    // without rows gives 32 zeros.
    s.suma = QStringLiteral("%1%2").arg(alto, 16, 16, QLatin1Char('0')).arg(bajo, 16, 16, QLatin1Char('0'));
    return s;
}

QStringList Verificacion::diferentes() const
{
    QStringList out;
    for (const TablaVerificada& t : tablas)
        if (!t.igual()) out << t.tabla;
    return out;
}

namespace {
// Compares table by table over the columns both databases have. With copia set, a is the source
// and b the target of that copy, and a is read as the copy would have written it; with a null
// copia both are read as they stand.
Verificacion verificaCon(nConnection& a, nConnection& b, const QStringList& tablas, const OpcionesCopia* copia)
{
    Verificacion v;
    const QStringList deB = tablasDe(b);
    for (const QString& t : tablasPedidas(a, tablas)) {
        TablaVerificada tv;
        tv.tabla = t;
        if (indiceSinMayusculas(deB, t) < 0) {
            // A table missing from the second database stays in the result with a note instead of
            // being dropped from it.
            tv.nota = QStringLiteral("La tabla %1 no existe en la segunda base.").arg(t);
            v.tablas << tv;
            continue;
        }
        const QStringList colsB = schema::catalogue().existingColumns(b, t);
        QStringList comunes;
        // Columns the copy filled by itself, the numbering among them, are absent from the source
        // and so stay out of the comparison.
        for (const QString& c : schema::catalogue().existingColumns(a, t))
            if (indiceSinMayusculas(colsB, c) >= 0 && nombreValido(c)) comunes << c.toLower();
        // Lower case and sorted, so both sums hash the columns in one order even if the two tables
        // declare them differently.
        comunes.sort();
        LecturaSuma lectura;
        if (copia) {
            lectura.comoSeCopia = true;
            lectura.nulosPorDefecto = copia->nulosPorDefecto;
            lectura.distintas = indiceSinMayusculas(copia->sinDuplicados, t) >= 0;
        }
        // The target's rows already hold the converted values, so its reading takes the condition
        // and nothing else: no defaults and no duplicate filter, which would hide rows repeated in
        // the target.
        LecturaSuma deB;
        if (copia)
            for (auto it = copia->condiciones.cbegin(); it != copia->condiciones.cend(); ++it)
                if (it.key().compare(t, Qt::CaseInsensitive) == 0) lectura.condicion = deB.condicion = it.value();
        tv.a = sumaTabla(a, t, comunes, lectura);
        tv.b = sumaTabla(b, t, comunes, deB);
        v.tablas << tv;
    }
    return v;
}
} // namespace

// Compares the stored values directly: a Null on one side and a default on the other count as
// different. After a copy use verificaCopia with the same options.
Verificacion verifica(nConnection& a, nConnection& b, const QStringList& tablas)
{
    return verificaCon(a, b, tablas, nullptr);
}

Verificacion verificaCopia(nConnection& origen, nConnection& destino, const OpcionesCopia& opciones)
{
    return verificaCon(origen, destino, opciones.tablas, &opciones);
}

namespace {
// Copies the journal into the file and closes it; false when a -wal or -shm is left, which means
// another connection still has the file open.
bool sinDiario(const QString& archivo, QString& error)
{
    {
        // The inner block closes this connection before the test below. SQLite removes the -wal
        // and -shm when the last connection closes, so with the connection still open they would
        // be found every time.
        nConnection c;
        if (!c.openSqlite(archivo, true, true)) {
            error = QStringLiteral("No se pudo abrir la base de datos %1: %2").arg(archivo, c.lastError().description.trimmed());
            return false;
        }
        // A file another connection holds is refused below; no need to wait for it.
        c.execute(QStringLiteral("PRAGMA busy_timeout=250"));
        // The result is not looked at: whether the side files are still there afterwards decides.
        c.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    if (QFileInfo::exists(archivo + QStringLiteral("-wal")) || QFileInfo::exists(archivo + QStringLiteral("-shm"))) {
        error = QStringLiteral("La base de datos %1 está en uso; ciérrela en todos los equipos e intente de nuevo.").arg(archivo);
        return false;
    }
    return true;
}
} // namespace

// Puts the file nuevo in the place of actual. Up to the rename a failure leaves the company file
// where it was, and after it a failed check renames the old file back. antesDe, when given, is
// called with a step's name before that step, and a false answer makes the step count as failed.
bool CambiaArchivoSqlite(const QString& actual, const QString& nuevo, QString& error,
                         const std::function<bool(const QString& paso)>& antesDe)
{
    auto paso = [&](const char* nombre) { return !antesDe || antesDe(QString::fromLatin1(nombre)); };
    // The second name lies beside the company file, so both are on one file system and can be
    // linked and renamed to each other.
    const QString aparte = actual + QLatin1String(kFinAparte);
    // What an earlier change left is settled first (finished or rolled back), never refused.
    if (QFileInfo::exists(aparte)) AvisaSobrantes(AsientaArchivoSqlite(actual, false, false));
    if (QFileInfo::exists(aparte)) {
        error = QStringLiteral("No se pudo resolver el archivo %1 de un cambio anterior.").arg(aparte);
        return false;
    }
    // Both journals must be emptied because the rename moves the main file alone: changes still in
    // the new file's -wal would be lost, and a -wal of the old file would end up next to the new
    // one.
    if (!sinDiario(nuevo, error) || !sinDiario(actual, error)) return false;
    // The new file takes the company file's mode: several stations may share it through it, while
    // the program made the new one for its own user alone.
    QFile::setPermissions(nuevo, QFile::permissions(actual));
    const QByteArray de = QFile::encodeName(actual), nueva = QFile::encodeName(nuevo), vieja = QFile::encodeName(aparte);
    // The old file keeps a second name (a hard link: both names exist at every instant); a file
    // system without links gets a copy.
    if (!paso("aparte") || (::link(de.constData(), vieja.constData()) != 0 && !QFile::copy(actual, aparte))) {
        // A copy that failed may have left part of a file under the second name, which a later run
        // would take for an unfinished change.
        QFile::remove(aparte);
        error = QStringLiteral("No se pudo apartar la base de datos %1.").arg(actual);
        return false;
    }
    // One rename over the old name: the company's name always holds a whole file.
    if (!paso("cambio") || std::rename(nueva.constData(), de.constData()) != 0) {
        QFile::remove(aparte);
        error = QStringLiteral("No se pudo poner la base de datos nueva en lugar de %1; la anterior sigue en uso.").arg(actual);
        return false;
    }
    // The connection lives inside the block so that it is closed before the old file may have to
    // be renamed back.
    bool sana = paso("comprobacion");
    if (sana) {
        nConnection c;
        sana = c.openSqlite(actual, false, true) && c.scalar(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok");
    }
    if (!sana) {
        // The check may have left side files belonging to the new database. They go before the old
        // file returns, since SQLite would otherwise pair them with it.
        for (const char* s : {"-wal", "-shm"}) QFile::remove(actual + QLatin1String(s));
        if (std::rename(vieja.constData(), de.constData()) != 0) {
            error = QStringLiteral("La base de datos nueva no abre y la anterior quedó en %1.").arg(aparte);
            return false;
        }
        error = QStringLiteral("La base de datos nueva no abre; la anterior sigue en uso.");
        return false;
    }
    // Returns true with a text in error when the old file stays behind: the caller must go by the
    // return value and treat the text as a notice.
    if (!paso("borrado") || !QFile::remove(aparte)) {
        // The change is done; the old file only takes room, and the next start removes it.
        error = QStringLiteral("La base de datos anterior quedó en %1; puede borrarla.").arg(aparte);
        return true;
    }
    error.clear();
    return true;
}

} // namespace kv::maintenance

namespace kv::maintenance {

// Quotes a name for statements such as CREATE DATABASE, where PostgreSQL takes no bound values. A
// quote inside is doubled: a"b becomes "a""b".
QString identificadorPg(const QString& nombre)
{
    QString s = nombre;
    return QLatin1Char('"') + s.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Removes SQLite's side files and, unless conArchivo is false, the database itself. Files that do
// not exist are passed over, and no failure is reported.
void BorraArchivoSqlite(const QString& archivo, bool conArchivo)
{
    if (conArchivo) QFile::remove(archivo);
    for (const char* s : {"-wal", "-shm", "-journal"}) QFile::remove(archivo + QLatin1String(s));
}

// Opens the file or shows the engine's error in a box and leaves the connection closed. The error
// is copied before the box and the close.
bool OpenAccess2(nConnection& c, const QString& archivo)
{
    if (c.openSqlite(archivo, false, true)) return true;
    const nDbError e = c.lastError();
    kv::MsgBox(QString::number(e.number) + QStringLiteral(" ") + e.description.trimmed(), kv::vbCritical,
               QStringLiteral("Error de Conneccion"));
    c.close();
    return false;
}

// Makes a new file with the catalogue's empty tables. An existing file is refused, which is also
// why the clean-up at the end can delete the file: this call made it.
bool CreateAccess(const QString& archivo, QString& error)
{
    if (QFileInfo::exists(archivo)) {
        error = QStringLiteral("Ya existe el archivo %1.").arg(archivo);
        return false;
    }
    // Shared as its folder is, as a company "Nueva" makes (the user's alone in a private folder);
    // SQLite gives its -wal and -shm the same mode.
    if (!kv::preparaSegunCarpeta(archivo)) {
        error = QStringLiteral("No se pudo crear el archivo %1: revise que la carpeta exista y que pueda escribir en ella.").arg(archivo);
        return false;
    }
    bool ok = false;
    {
        nConnection c;
        // The block ends the connection before a failed file is deleted. CreaBdVacia writes its
        // own message; the engine's text fills in when the opening failed and error is still
        // empty.
        ok = c.openSqlite(archivo) && CreaBdVacia(c, error);
        if (!ok && error.isEmpty()) error = c.lastError().description.trimmed();
    }
    if (!ok) BorraArchivoSqlite(archivo);
    return ok;
}

// Opens another database on the server of modelo with the same user and password. A port that was
// not set reads as -1 or 0 and becomes 5432, PostgreSQL's default.
bool OpenSQL(nConnection& modelo, const QString& base, nConnection& nueva)
{
    const QSqlDatabase d = modelo.database();
    return nueva.openPostgres(d.hostName(), d.port() > 0 ? d.port() : 5432, base, d.userName(), d.password());
}

// Creates the database through servidor, then connects to it to make the tables. PostgreSQL
// refuses CREATE DATABASE inside a transaction, so servidor must not have one open.
bool CreateSQL(nConnection& servidor, const QString& base, QString& error)
{
    const QVariant hay = servidor.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {base});
    if (hay.toLongLong() > 0) {
        error = QStringLiteral("La base de datos ") + base
                + QStringLiteral(" ya existe en el servidor de SQL. Verifique los datos y vuelva a intentar de nuevo.");
        kv::MsgBox(error, kv::vbExclamation);
        return false;
    }
    if (servidor.execute(QStringLiteral("CREATE DATABASE ") + identificadorPg(base)) < 0) {
        error = QStringLiteral("No se pudo crear la base de datos %1: %2").arg(base, servidor.lastError().description.trimmed());
        return false;
    }
    bool ok = false;
    {
        // The connection to the new database must be closed before the DROP below, as PostgreSQL
        // does not drop a database with sessions in it.
        nConnection nueva;
        ok = OpenSQL(servidor, base, nueva) && CreaBdVacia(nueva, error);
        if (!ok && error.isEmpty()) error = nueva.lastError().description.trimmed();
    }
    if (!ok) servidor.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identificadorPg(base));
    return ok;
}

// On SQLite nombre is the path of the file, on PostgreSQL the name of a database other than the
// one c is connected to, since a server does not drop the database in use by the session. A
// database that no longer exists counts as deleted. While it is busy the user is asked to retry,
// and any other answer returns false.
bool sqlDeleteDatabase(nConnection& c, const QString& nombre)
{
    if (c.provider() == nProviderSqlite) {
        BorraArchivoSqlite(nombre, false);
        if (!QFileInfo::exists(nombre)) return true;
        for (;;) {
            if (QFile::remove(nombre)) return true;
            if (kv::MsgBox(QStringLiteral("La base de datos se encuentra ocupada."), kv::vbRetryCancel | kv::vbExclamation,
                           QStringLiteral("Eliminar empresa"))
                != kv::vbRetry)
                return false;
        }
    }
    for (;;) {
        if (c.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identificadorPg(nombre)) >= 0) return true;
        // 55006: the database is being accessed by other users.
        if (c.lastError().state == QLatin1String("55006")) {
            if (kv::MsgBox(QStringLiteral("La base de datos se encuentra ocupada."), kv::vbRetryCancel | kv::vbExclamation,
                           QStringLiteral("Eliminar empresa"))
                != kv::vbRetry)
                return false;
            continue;
        }
        if (ManejaError(kModuloMotor, QStringLiteral("sqlDeleteDatabase"), QStringLiteral("DROP DATABASE ") + nombre) != kv::vbRetry)
            return false;
    }
}

// True for the base's name, "_F" and twelve digits, compared with case. The digits are read as six
// pairs with upper limits on the last five: after "_F", 231231235959 passes, while 231331000000
// does not because its second pair, 13, is above 12. This test decides what gets dropped, so
// loosening it puts other databases at risk.
bool esBaseBasura(const QString& candidata, const QString& base)
{
    const QString prefijo = base + QStringLiteral("_F");
    if (!candidata.startsWith(prefijo) || candidata.size() != prefijo.size() + 12) return false;
    const QString d = candidata.mid(prefijo.size());
    for (const QChar ch : d)
        if (!ch.isDigit() || ch.unicode() > '9') return false;
    auto parte = [&](int i) { return d.mid(i * 2, 2).toInt(); };
    return parte(1) <= 12 && parte(2) <= 31 && parte(3) <= 24 && parte(4) <= 60 && parte(5) <= 60;
}

// LIKE only narrows the list and esBaseBasura decides. The underscore stands for any character in
// LIKE, so it is escaped: EMP_A gives the pattern EMP\_A\_F%. On SQLite the list is empty.
QStringList basesBasura(nConnection& c, const QString& base)
{
    QStringList basura;
    if (c.provider() != nProviderPostgres) return basura;
    nRecordset rs = sql::abrir(c, QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ?"),
                               {QString(base).replace(QLatin1Char('_'), QLatin1String("\\_")) + QStringLiteral("\\_F%")},
                               sql::Donde(kModuloMotor, QStringLiteral("sqlDeleteDatabaseBasura")));
    for (; rs.ok() && !rs.eof(); rs.moveNext())
        if (esBaseBasura(rs.value(0).toString(), base)) basura << rs.value(0).toString();
    return basura;
}

// Returns how many were dropped. The names are all read before the first drop, and one that cannot
// be dropped does not stop the rest.
int sqlDeleteDatabaseBasura(nConnection& c, const QString& base)
{
    int n = 0;
    for (const QString& b : basesBasura(c, base))
        if (sqlDeleteDatabase(c, b)) ++n;
    return n;
}

} // namespace kv::maintenance
