#pragma once
// The window-free engine of the company database maintenance: makes a company database from the
// schema catalogue, copies tables between two open connections of either engine, and verifies a
// copy by row counts and checksums that read the same on both engines.
#include "controls/nConnection.h"
#include "core/Schema.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>

namespace kv::maintenance {

// Every table of the catalogue on an open connection that holds none of them yet. False, with
// error set, when the database already holds a catalogue table or a statement fails.
bool CreaBdVacia(nConnection& c, QString& error);

// The value that stands for a missing or NULL value of a column: its declared default, else by
// type 0, one blank (text), an empty text (memo) or day 0 (30 December 1899).
QVariant DefValue(const schema::Column& col);

// Opens an existing SQLite company file. On failure the engine's number and text are shown in an
// error box titled "Error de Conneccion" and the connection is closed.
bool OpenAccess2(nConnection& c, const QString& archivo);
// A new SQLite company file with every catalogue table. Refused when the file exists; a failure
// leaves no file behind.
bool CreateAccess(const QString& archivo, QString& error);
// A new database on the server of an open PostgreSQL connection, with every catalogue table. An
// existing database is refused with the warning the company wizard shows; a failure drops what
// was made.
bool CreateSQL(nConnection& servidor, const QString& base, QString& error);
// Opens nueva on another database of the server, with the user and password of modelo.
bool OpenSQL(nConnection& modelo, const QString& base, nConnection& nueva);
// Removes a company database: the SQLite file (with its journals), or the server database (from
// a connection on another one). True when done or when there was none; a database in use asks
// "La base de datos se encuentra ocupada." with Retry / Cancel, and Cancel answers false.
bool sqlDeleteDatabase(nConnection& c, const QString& nombre);
// Whether a server database is one a repair of base left half-built: base + "_F" and twelve
// digits that read as yyMMddHHmmss.
bool esBaseBasura(const QString& candidata, const QString& base);
// The names of every such database of base on the server of c.
QStringList basesBasura(nConnection& c, const QString& base);
// Drops every such database of base; the number dropped.
int sqlDeleteDatabaseBasura(nConnection& c, const QString& base);
// A PostgreSQL identifier in double quotes, any quote inside doubled.
QString identificadorPg(const QString& nombre);
// Removes an SQLite file's journals (-wal, -shm, -journal) and, unless conArchivo is false, the file.
void BorraArchivoSqlite(const QString& archivo, bool conArchivo = true);

// The engine's version: 0 for SQLite, the PostgreSQL server's major version; -1 when unread.
int sqlGetVersion(nConnection& c);

// The tables of a connection's database (its own names, system tables left out), sorted.
QStringList tablasDe(nConnection& c);

struct OpcionesCopia {
    QStringList tablas;            // empty: every table of the source
    bool nulosPorDefecto = false;  // every NULL of a catalogue column becomes its DefValue
    int filasPorLote = 200;
    // Tables copied without duplicates (the audit logs of a repair): a row whose written values
    // (defaults in place of NULLs) repeat an earlier row's in every column is left out.
    QStringList sinDuplicados;
    // Called when a table starts, with its row count in the source.
    std::function<void(const QString& tabla, qint64 total)> alEmpezar;
    // Called after every batch with the table, rows written so far and its row count.
    std::function<void(const QString& tabla, qint64 hechas, qint64 total)> avance;
    const std::atomic<bool>* cancelar = nullptr;
    // Rows copied per table (name in any case): a condition of the statement builder's making,
    // never text a user typed.
    QMap<QString, QString> condiciones;
    // The target tables keep their rows: nothing is emptied, and a source row whose key the
    // target already holds is left out (the target's row stays).
    bool agregar = false;
};

struct ResultadoCopia {
    bool ok = false;
    bool cancelado = false;
    QString mensaje;               // why it stopped, when not ok
    QStringList avisos;            // tables and columns left behind, by name
    QMap<QString, qint64> filas;   // rows copied per table (with agregar: rows added)
};

// Copies the tables from origen into destino (which must hold them), in one transaction of
// destino: each target table is emptied, then gets the source's rows by the columns both have; a
// catalogue column the source lacks takes its DefValue, a NULL its declared default. Tables
// whose name holds "Locks" are not copied. A cancel or a failure rolls destino back. Refused when
// both connections are on the same database.
ResultadoCopia copiaTablas(nConnection& origen, nConnection& destino, const OpcionesCopia& opciones = {});

// A value in the one form both engines give for it: dates as ISO text, numbers without a
// trailing ".0", booleans 0/1; Null as a mark no text has. col may be null (column unknown to
// the catalogue): the value's own type decides.
QString formaNormal(const QVariant& v, const schema::Column* col);

struct Suma {
    qint64 filas = -1;             // -1 when the table could not be read
    QString suma;                  // order-independent checksum of the rows
};

// How a table is read for its checksum.
struct LecturaSuma {
    bool distintas = false;        // with comoSeCopia: the rows a copy without duplicates writes
    bool comoSeCopia = false;      // values as copiaTablas writes them (NULL to the default, ...)
    bool nulosPorDefecto = false;  // with comoSeCopia: as OpcionesCopia::nulosPorDefecto
    QString condicion;             // only these rows (as OpcionesCopia::condiciones)
};

// Rows and checksum of a table over the given columns (in that order).
Suma sumaTabla(nConnection& c, const QString& tabla, const QStringList& columnas, const LecturaSuma& lectura = {});

struct TablaVerificada {
    QString tabla;
    Suma a, b;
    QString nota;                  // a table missing on one side
    bool igual() const { return a.filas >= 0 && a.filas == b.filas && a.suma == b.suma; }
};

struct Verificacion {
    QList<TablaVerificada> tablas;
    QStringList diferentes() const;
    bool ok() const { return diferentes().isEmpty(); }
};

// Compares every table of a (or the given ones) with the same table of b over their common
// columns. Tables whose name holds "Locks" are left out, as the copy leaves them.
Verificacion verifica(nConnection& a, nConnection& b, const QStringList& tablas = {});

// The same check of a copy made by copiaTablas with these options: a is read as the copy wrote
// it (NULLs to their defaults, the tables without duplicates once each); a table with a condition
// is compared over the rows of the condition on both sides.
Verificacion verificaCopia(nConnection& origen, nConnection& destino, const OpcionesCopia& opciones);

// Puts the SQLite file nuevo in the place of actual, both closed by every connection: each is
// checkpointed first (no -wal or -shm may remain), actual keeps a second name actual +
// ".Respaldo", nuevo is renamed over actual in one step, opened and checked, and only then is
// the old file removed. A ".Respaldo" left by an earlier change is settled first. On a failure
// actual is back as it was and nuevo stays where it is. antesDe, when given, is asked before
// each step ("aparte", "cambio", "comprobacion", "borrado") and a false answer fails that step
// (tests inject failures, or stop the process, with it).
bool CambiaArchivoSqlite(const QString& actual, const QString& nuevo, QString& error,
                         const std::function<bool(const QString& paso)>& antesDe = {});

} // namespace kv::maintenance
