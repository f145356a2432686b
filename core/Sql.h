#pragma once
// SQL literals and small statement helpers that write one text for both engines.
#include "controls/nConnection.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace Sql {

// The zero date of the program ("no date"): 30 December 1899.
QDate zeroDate();
bool isZeroDate(const QDate& d);

// Literals of the company connection's engine.
QString sqlDate(const QDate& d);
QString sqlDate(const QDateTime& dt); // the date part only
QString sqlDateTime(const QDateTime& dt);
// Literals for an explicitly given provider kind (0 PostgreSQL, 1 SQLite); the language id is
// kept for callers that pass it and has no effect on ISO literals.
QString sqlDateProveedor(const QDate& d, int provider, int languageId = 0);
QString sqlDateTimeProveedor(const QDateTime& dt, int provider, int languageId = 0);
// The date literal for another connection's engine (an outside database).
QString sqlDateConexion(const QDate& d, const nConnection& c);
// Shows, in an information box, how a date is written in a statement on the company
// connection: the literal, " - " and its pattern. Returns the text shown (empty without a
// connection of a known engine).
QString sqlDateShow(const QDate& d);
// A date as a statement parameter ("?"): the text both engines store, the zero date for none.
QString fechaParam(const QDate& d);
QString fechaParam(const QDateTime& dt);
// Boolean literal: "1" / "0".
QString SqlTrue(bool value = true);
// Text literal with apostrophes doubled.
QString quote(const QString& text);

// Appends to cond the parenthesised OR of equalities and BETWEEN ranges that a selection of dates
// written DDMMYY ("010124,150124-310124") stands for on the column, compared through the engine's
// date literal; the selection comes back normalised. An item that is not a valid date makes the
// whole selection "(1 = 0)". Number selections are read by kv::FiltroEmpleados.
QString Dt_ParseSql(QString& cond, const QString& column, const QString& selection);
// True when the value lies in the selection text, read as the selection boxes read it (an empty
// selection holds every value, a text that is no selection none).
bool ChecarSeleccion(double value, const QString& selection);

// Deletes the rows of table that meet cond (all rows when empty) on the company connection;
// returns the rows deleted, or -1 after the error was reported.
long SqlDelete(const QString& table, const QString& cond);

// The rows of a company table that meet cond (all rows when empty); -1 after the error was
// reported.
long SqlCount(const QString& table, const QString& cond = QString());

// Table name bracketed unless it already holds "[".
QString bracket(const QString& table);

// (Re)opens an outside connection: a PostgreSQL database, or an SQLite file.
bool OpenSQL(nConnection& c, const QString& server, const QString& database, const QString& user,
             const QString& password);
bool OpenAccess(nConnection& c, const QString& file);

} // namespace Sql
