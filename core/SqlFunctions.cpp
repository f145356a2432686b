/*
 * Gives SQLite connections the scalar functions YEAR, MONTH, DAY, LEFT, RIGHT, UPPER and PLANO.
 * installSqlFunctions sets the open hook, which then calls registerSqlFunctions with the
 * connection, so it has to run before the connections that need the functions are opened. The
 * callbacks answer NULL when their first argument is NULL.
 */
#include "core/SqlFunctions.h"

#include "core/AvisoEspera.h"

#include "controls/NewModule.h"
#include "controls/nConnection.h"

#include <QDateTime>
#include <sqlite3.h>

namespace kv {
namespace {

// SQLite gives a null pointer for a NULL value, which becomes a null QString. fromUtf8 copies the
// bytes, so the result does not depend on SQLite's buffer.
QString argText(sqlite3_value* v)
{
    const unsigned char* t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}

// Part 0 is the year, 1 the month and any other value the day: 15 March 2024 gives 2024, 3 or 15.
// Text that does not read as a date gives NULL instead of failing the statement.
void datePart(sqlite3_context* ctx, sqlite3_value** argv, int part)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime dt = nConnection::toDateTime(argText(argv[0]));
    if (!dt.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDate d = dt.date();
    sqlite3_result_int(ctx, part == 0 ? d.year() : part == 1 ? d.month() : d.day());
}

void fnYear(sqlite3_context* c, int, sqlite3_value** a) { datePart(c, a, 0); }
void fnMonth(sqlite3_context* c, int, sqlite3_value** a) { datePart(c, a, 1); }
void fnDay(sqlite3_context* c, int, sqlite3_value** a) { datePart(c, a, 2); }

void leftRight(sqlite3_context* ctx, sqlite3_value** argv, bool left)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = argText(argv[0]);
    // QString::left and right return the whole text for a negative count, so it is raised to 0:
    // LEFT('abc', -1) gives an empty text. The count is in QString units, not UTF-8 bytes, so "é"
    // stored as one character counts once.
    const int n = qMax(0, sqlite3_value_int(argv[1]));
    const QByteArray out = (left ? s.left(n) : s.right(n)).toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because out is destroyed on return.
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void fnLeft(sqlite3_context* c, int, sqlite3_value** a) { leftRight(c, a, true); }
void fnRight(sqlite3_context* c, int, sqlite3_value** a) { leftRight(c, a, false); }

// SQLite's own UPPER changes ASCII letters only: "almacén" must find "Almacén" as it does on
// PostgreSQL.
void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray out = argText(argv[0]).toUpper().toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// Searches compare names without regard to case or accents: "MARTINEZ" finds "Martínez".
void fnPlano(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray out = NewModule::textoPlano(argText(argv[0])).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

void registerSqlFunctions(nConnection& c)
{
    if (c.provider() != nProviderSqlite) return;
    instalaAvisoEspera(c);
    const QVariant h = c.nativeHandle();
    // The cast below is valid only if the variant really holds a sqlite3*, hence the check of its
    // type name first.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return;
    sqlite3* db = *static_cast<sqlite3* const*>(h.data());
    if (!db) return;
    // The deterministic flag lets SQLite reuse a result for equal arguments, so a callback must
    // depend on nothing but its arguments.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "YEAR", 1, flags, nullptr, fnYear, nullptr, nullptr);
    sqlite3_create_function(db, "MONTH", 1, flags, nullptr, fnMonth, nullptr, nullptr);
    sqlite3_create_function(db, "DAY", 1, flags, nullptr, fnDay, nullptr, nullptr);
    sqlite3_create_function(db, "LEFT", 2, flags, nullptr, fnLeft, nullptr, nullptr);
    sqlite3_create_function(db, "RIGHT", 2, flags, nullptr, fnRight, nullptr, nullptr);
    // The same name and argument count as the built-in UPPER replace it on this connection.
    sqlite3_create_function(db, "UPPER", 1, flags, nullptr, fnUpper, nullptr, nullptr);
    sqlite3_create_function(db, "PLANO", 1, flags, nullptr, fnPlano, nullptr, nullptr);
}

void installSqlFunctions()
{
    nConnection::setOpenHook([](nConnection& c) { registerSqlFunctions(c); });
    // the control library's searches (key boxes, drop-downs) compare through it too
    NewModule::shared().gFuncionPlano = kFuncionPlano;
}

} // namespace kv
