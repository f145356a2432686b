// Reading stored values back: the dates as SQLite stores them and the field list of a row.
#include <gtest/gtest.h>

#include "common/TestDb.h"
#include "controls/nConnection.h"
#include "controls/nConnectionWrites.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <iterator>

namespace {

TEST(ConnectionRead, StoredDateTextsReadBackExactly)
{
    struct Case {
        const char* stored;
        QDateTime expected; // invalid = not a date
    };
    const Case cases[] = {
        {"2024-02-29 13:45:10", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10))},
        {"2024-01-01 00:00:00", QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
        {"2024-03-05", QDate(2024, 3, 5).startOfDay()},
        {"2024-03-05T07:08:09", QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))}, // other forms still read
        {"2023-02-29 10:00:00", QDateTime()},                                   // no such day
        {"2024-13-01 10:00:00", QDateTime()},
        {"2024-01-0x 10:00:00", QDateTime()},
        {"", QDateTime()},
    };
    for (const Case& c : cases) {
        const QDateTime got = nConnection::toDateTime(QString::fromLatin1(c.stored));
        EXPECT_EQ(got.isValid(), c.expected.isValid()) << c.stored;
        if (c.expected.isValid()) {
            EXPECT_EQ(got, c.expected) << c.stored;
        }
    }
}

TEST(ConnectionRead, DatesAreWrittenInTheStoredForm)
{
    const struct {
        QDateTime in;
        const char* out;
    } cases[] = {
        {QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)), "2024-02-29 13:45:10"},
        {QDate(2026, 1, 1).startOfDay(), "2026-01-01 00:00:00"},
        {QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59)), "1899-12-30 23:59:59"},
        {QDateTime(QDate(987, 6, 5), QTime(4, 3, 2)), "0987-06-05 04:03:02"},
        {QDateTime(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(nConnection::isoDateTime(c.in).toStdString(), c.out);
}

// A field asked in any case finds the first field of that name, in a narrow row (searched) as
// in a wide one (indexed).
TEST(ConnectionRead, FieldsAreFoundInAnyCaseFirstOneWins)
{
    QTemporaryDir dir;
    nConnection c;
    ASSERT_TRUE(c.openSqlite(dir.filePath(QStringLiteral("f.db"))));
    for (int ancho : {3, 40}) {
        QString cols = QStringLiteral("1 AS Uno, 2 AS uno, 3 AS TRES");
        for (int i = 3; i < ancho; ++i) cols += QStringLiteral(", %1 AS C%1").arg(i + 1);
        nRecordset rs = c.open(QStringLiteral("SELECT ") + cols);
        ASSERT_TRUE(rs.ok());
        EXPECT_EQ(rs.toLong(QStringLiteral("uno")), 1) << ancho;
        EXPECT_EQ(rs.toLong(QStringLiteral("UNO")), 1) << ancho;
        EXPECT_EQ(rs.toLong(QStringLiteral("tres")), 3) << ancho;
        EXPECT_EQ(rs.fieldIndex(QStringLiteral("c40")), ancho == 40 ? 39 : -1);
        EXPECT_EQ(rs.fieldIndex(QStringLiteral("nada")), -1);
    }
}

// Statements with parameters are prepared once and kept: the same text runs again on its kept
// query, a statement read inside its own loop gets a second one, a failed one is not kept, and
// a recordset that outlives its connection ends without touching it.
TEST(ConnectionRead, StatementsWithParametersArePreparedOnceAndKept)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.db"));
    nConnection c;
    ASSERT_TRUE(c.openSqlite(file));
    ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE T (K TEXT PRIMARY KEY, V INTEGER)")), 0);
    const int antes = c.preparedCount();
    const QString ins = QStringLiteral("INSERT INTO T (K, V) VALUES (?, ?)");
    for (int i = 1; i <= 3; ++i) ASSERT_EQ(c.execute(ins, {QStringLiteral("K%1").arg(i), i}), 1);
    EXPECT_EQ(c.preparedCount(), antes + 1);

    const QString sel = QStringLiteral("SELECT V FROM T WHERE K >= ? ORDER BY K");
    QList<qint64> pares;
    for (nRecordset a = c.open(sel, {QStringLiteral("K2")}); !a.eof(); a.moveNext())
        for (nRecordset b = c.open(sel, {QStringLiteral("K3")}); !b.eof(); b.moveNext())
            pares << a.toLong(QStringLiteral("V")) * 10 + b.toLong(QStringLiteral("V"));
    EXPECT_EQ(pares, (QList<qint64>{23, 33}));
    EXPECT_EQ(c.preparedCount(), antes + 3); // the insert and two readers of one text

    EXPECT_EQ(c.execute(ins, {QStringLiteral("K1"), 9}), -1); // taken key
    EXPECT_EQ(c.preparedCount(), antes + 2);
    EXPECT_EQ(c.execute(ins, {QStringLiteral("K4"), 4}), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SUM(V) FROM T")).toInt(), 10);

    // A kept statement follows a change of its table.
    ASSERT_GE(c.execute(QStringLiteral("ALTER TABLE T ADD COLUMN W INTEGER DEFAULT 7")), 0);
    nRecordset todo = c.open(QStringLiteral("SELECT * FROM T WHERE K = ?"), {QStringLiteral("K4")});
    ASSERT_FALSE(todo.eof());
    EXPECT_EQ(todo.toLong(QStringLiteral("W")), 7);
    c.close();
    EXPECT_EQ(c.preparedCount(), 0);
    EXPECT_TRUE(todo.eof()); // its statement went with the connection
    EXPECT_FALSE(todo.value(QStringLiteral("W")).isValid());
    todo.moveNext();
    todo = nRecordset(); // outlived its connection

    ASSERT_TRUE(c.openSqlite(file));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT V FROM T WHERE K = ?"), {QStringLiteral("K4")}).toInt(), 4);
    c.close();
}

TEST(ConnectionRead, RowsGiveTheirDatesAndFieldNames)
{
    QTemporaryDir dir;
    nConnection c;
    ASSERT_TRUE(c.openSqlite(dir.filePath(QStringLiteral("r.db"))));
    ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE [DIAS] (Reg_Fch TEXT, Reg_Turno INTEGER, Nota TEXT)")), 0);
    ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [DIAS] VALUES ('2024-07-31 00:00:00', 3, NULL), ('2024-08-01', 4, 'x')")), 0);
    nRecordset rs = c.open(QStringLiteral("SELECT * FROM [DIAS] ORDER BY Reg_Turno"));
    ASSERT_TRUE(rs.ok());
    ASSERT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.fieldName(0), QStringLiteral("Reg_Fch"));
    EXPECT_EQ(rs.fieldName(2), QStringLiteral("Nota"));
    EXPECT_TRUE(rs.fieldName(3).isEmpty());
    EXPECT_EQ(rs.toDate(QStringLiteral("REG_FCH")), QDate(2024, 7, 31));
    EXPECT_FALSE(rs.toDate(QStringLiteral("NOTA")).isValid()); // Null
    rs.moveNext();
    EXPECT_EQ(rs.toDate(QStringLiteral("reg_fch")), QDate(2024, 8, 1));
    EXPECT_EQ(rs.toDateTime(QStringLiteral("reg_fch")), QDate(2024, 8, 1).startOfDay());
    c.close();
}

// A field named once (nField) reads every kind of stored value as the same field read by name,
// and both as the value's general conversion: integers and nulls, reals rounded, integers beyond
// a double's exact range through a double, number texts, other texts, dates in their stored
// forms, bytes.
TEST(ConnectionRead, FieldsNamedOnceReadAsByName)
{
    QTemporaryDir dir;
    nConnection c;
    ASSERT_TRUE(c.openSqlite(dir.filePath(QStringLiteral("n.db"))));
    ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE T (K INTEGER, V)")), 0);
    const struct {
        const char* sql;
        qint64 entero;
        double real;
        bool si;
        const char* texto;
        QDate fecha = {};
    } valores[] = {
        {"7", 7, 7, true, "7"},
        {"-3", -3, -3, true, "-3"},
        {"NULL", 0, 0, false, ""},
        {"2.5", 3, 2.5, true, "2.5"},
        {"-2.5", -3, -2.5, true, "-2.5"},
        {"2.4", 2, 2.4, true, "2.4"},
        {"'12'", 12, 12, true, "12"},
        {"'abc'", 0, 0, false, "abc"},
        {"1152921504606846977", 1152921504606846976, 1152921504606846976.0, true, "1152921504606846977"},
        {"'2024-07-31'", 0, 0, false, "2024-07-31", QDate(2024, 7, 31)},
        {"'2024-07-31 08:30:00'", 0, 0, false, "2024-07-31 08:30:00", QDate(2024, 7, 31)},
        {"'31/07/2024'", 0, 0, false, "31/07/2024"},
        {"'2024-02-30'", 0, 0, false, "2024-02-30"},
        {"'Año'", 0, 0, false, "Año"},
        {"X'0102'", 0, 0, false, "\x01\x02"},
    };
    int k = 0;
    for (const auto& v : valores)
        ASSERT_GE(c.execute(QStringLiteral("INSERT INTO T VALUES (%1, %2)").arg(k++).arg(QString::fromUtf8(v.sql))), 0) << v.sql;
    static const nField kV("V");
    const QString porNombre = QStringLiteral("V");
    nRecordset rs = c.open(QStringLiteral("SELECT K, V FROM T ORDER BY K"));
    ASSERT_TRUE(rs.ok());
    for (k = 0; !rs.eof(); rs.moveNext(), ++k) {
        const auto& x = valores[k];
        EXPECT_EQ(rs.toLong(kV), x.entero) << x.sql;
        EXPECT_EQ(rs.toLong(porNombre), x.entero) << x.sql;
        EXPECT_EQ(rs.toDouble(kV), x.real) << x.sql;
        EXPECT_EQ(rs.toDouble(porNombre), x.real) << x.sql;
        EXPECT_EQ(rs.toBool(kV), x.si) << x.sql;
        EXPECT_EQ(rs.toBool(porNombre), x.si) << x.sql;
        EXPECT_EQ(rs.text(kV), QString::fromUtf8(x.texto)) << x.sql;
        EXPECT_EQ(rs.text(porNombre).isNull(), rs.isNull(porNombre)) << x.sql; // Null reads as a null text
        EXPECT_EQ(rs.toDate(kV), x.fecha) << x.sql;
        EXPECT_EQ(rs.toDate(porNombre), x.fecha) << x.sql;
    }
    EXPECT_EQ(k, int(std::size(valores)));
    // A recordset whose connection closed reads nothing.
    nRecordset abierta = c.open(QStringLiteral("SELECT V FROM T WHERE K = 0"));
    EXPECT_EQ(abierta.toLong(kV), 7);
    c.close();
    EXPECT_EQ(abierta.toLong(kV), 0);
    EXPECT_EQ(abierta.toDouble(kV), 0);
    EXPECT_FALSE(abierta.toBool(kV));
    EXPECT_TRUE(abierta.text(kV).isNull());
    EXPECT_FALSE(abierta.toDate(kV).isValid());
}

// Every parameter type the program binds, stored and read back as the engine keeps it: dates
// as their stored text, Bool as 0/1, a null string or invalid date as NULL. What comes back
// is an integer as qlonglong, a real as double, text as QString, bytes as QByteArray and NULL
// as a null QVariant of string type.
TEST(ConnectionRead, BoundValuesAreStoredAndReadBackAsTheEngineKeepsThem)
{
    QTemporaryDir dir;
    nConnection c;
    ASSERT_TRUE(c.openSqlite(dir.filePath(QStringLiteral("v.db"))));
    ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE V (N INTEGER, X)")), 0);
    const struct {
        QVariant in;
        const char* stored; // typeof()
        QVariant out;       // as read; a null one of the type given
    } cases[] = {
        {QVariant(), "null", QVariant(QMetaType::fromType<QString>())},
        {QVariant(QString()), "null", QVariant(QMetaType::fromType<QString>())},
        {QVariant(QDate()), "null", QVariant(QMetaType::fromType<QString>())},
        {QVariant(QDateTime()), "null", QVariant(QMetaType::fromType<QString>())},
        {42, "integer", qlonglong(42)},
        {-7, "integer", qlonglong(-7)},
        {qlonglong(9007199254740993LL), "integer", qlonglong(9007199254740993LL)}, // past a double's digits
        {uint(4000000000U), "integer", qlonglong(4000000000LL)},
        {1.5, "real", 1.5},
        {-0.125, "real", -0.125},
        {QStringLiteral("Peña, añil, camión Ñ"), "text", QStringLiteral("Peña, añil, camión Ñ")},
        {QStringLiteral("tab\there"), "text", QStringLiteral("tab\there")},
        {QString(QLatin1String("")), "text", QString(QLatin1String(""))},
        {QByteArray("\0\xff" "A", 3), "blob", QByteArray("\0\xff" "A", 3)},
        {QDate(2024, 2, 29), "text", QStringLiteral("2024-02-29 00:00:00")},
        {QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)), "text", QStringLiteral("2024-02-29 13:45:10")},
        {true, "integer", qlonglong(1)},
        {false, "integer", qlonglong(0)},
        {QVariant::fromValue(2.5f), "text", QStringLiteral("2.5")}, // any other type: its text
    };
    int n = 0;
    for (const auto& k : cases) {
        ++n;
        ASSERT_EQ(c.execute(QStringLiteral("INSERT INTO V (N, X) VALUES (?, ?)"), {n, k.in}), 1) << n;
        nRecordset rs = c.open(QStringLiteral("SELECT X, typeof(X) AS T FROM V WHERE N = ?"), {n});
        ASSERT_FALSE(rs.eof()) << n;
        EXPECT_EQ(rs.text(QStringLiteral("T")).toStdString(), k.stored) << n;
        const QVariant got = rs.value(0);
        EXPECT_EQ(got.metaType(), k.out.metaType()) << n;
        EXPECT_EQ(got.isNull(), k.out.isNull()) << n;
        if (!k.out.isNull()) {
            EXPECT_EQ(got, k.out) << n;
        }
        if (k.out.metaType().id() == QMetaType::QString) {
            EXPECT_EQ(got.toString().isNull(), k.out.isNull()) << n; // "" stays "", not NULL
        }
    }
}

// Field names as the engine gives them: duplicates kept in place, double quotes dropped, a
// dotted alias whole, an expression as written; a result without rows still names its fields.
TEST(ConnectionRead, FieldNamesComeAsTheEngineGivesThem)
{
    QTemporaryDir dir;
    nConnection c;
    ASSERT_TRUE(c.openSqlite(dir.filePath(QStringLiteral("n.db"))));
    ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE T (K TEXT, V INTEGER)")), 0);
    ASSERT_EQ(c.execute(QStringLiteral("INSERT INTO T VALUES ('a', 1)")), 1);
    const struct {
        const char* sql;
        QStringList names;
    } cases[] = {
        {"SELECT t.V, t.V, V AS Valor, count(*), 'lit', V + 1 FROM T AS t",
         {"V", "V", "Valor", "count(*)", "'lit'", "V + 1"}},
        {"SELECT 1 AS \"a.b\", 2 AS \"q\"\"x\", 3 AS [Con Espacio]", {"a.b", "qx", "Con Espacio"}},
        {"SELECT * FROM T AS a JOIN T AS b ON 1", {"K", "V", "K", "V"}},
        {"SELECT K AS Nada FROM T WHERE 0", {"Nada"}},
    };
    for (const auto& k : cases) {
        for (const QVariantList& params : {QVariantList(), QVariantList{1}}) {
            const QString sql = QString::fromUtf8(k.sql) + (params.isEmpty() ? QString() : QStringLiteral(" LIMIT ?"));
            nRecordset rs = c.open(sql, params);
            ASSERT_TRUE(rs.ok()) << k.sql;
            QStringList got;
            for (int i = 0; i < rs.fieldCount(); ++i) got << rs.fieldName(i);
            EXPECT_EQ(got, k.names) << k.sql;
        }
    }
    // A kept statement gives the names of the table as it is now.
    const QString sel = QStringLiteral("SELECT * FROM T WHERE V = ?");
    EXPECT_EQ(c.open(sel, {1}).fieldCount(), 2);
    ASSERT_GE(c.execute(QStringLiteral("ALTER TABLE T RENAME COLUMN K TO Clave")), 0);
    nRecordset rs = c.open(sel, {1});
    EXPECT_EQ(rs.fieldName(0), QStringLiteral("Clave"));
    EXPECT_EQ(rs.text(QStringLiteral("clave")), QStringLiteral("a"));
    rs.detach(); // its statement ends before the table changes
    ASSERT_GE(c.execute(QStringLiteral("ALTER TABLE T ADD COLUMN W INTEGER DEFAULT 5")), 0);
    rs = c.open(sel, {1});
    ASSERT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.toLong(QStringLiteral("W")), 5);
}

// A refused statement: its number and text as the engine gives them, its kind, the error hook
// told once, and nothing of it run; the next good statement clears the error.
TEST(ConnectionRead, RefusedStatementsTellTheirNumberAndKind)
{
    QTemporaryDir dir;
    nConnection c;
    ASSERT_TRUE(c.openSqlite(dir.filePath(QStringLiteral("e.db"))));
    ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE T (K TEXT PRIMARY KEY, V INTEGER NOT NULL)")), 0);
    ASSERT_EQ(c.execute(QStringLiteral("INSERT INTO T VALUES ('a', 1)")), 1);
    QList<nDbError> told;
    nConnection::setErrorHook([&told](const nDbError& e) { told << e; });
    const struct {
        const char* sql;
        QVariantList params;
        long number;
        nErrorKind kind;
        const char* description;
    } cases[] = {
        {"INSERT INTO T VALUES ('a', 2)", {}, 1555, nErrorKind::Constraint, "UNIQUE constraint failed: T.K"},
        {"INSERT INTO T VALUES (?, ?)", {QStringLiteral("a"), 2}, 1555, nErrorKind::Constraint, "UNIQUE constraint failed: T.K"},
        {"INSERT INTO T VALUES (?, ?)", {QStringLiteral("b"), QVariant()}, 1299, nErrorKind::Constraint, "NOT NULL constraint failed: T.V"},
        {"SELEC 1", {}, 1, nErrorKind::Syntax, "near \"SELEC\": syntax error"},
        {"SELECT * FROM Nada WHERE K = ?", {1}, 1, nErrorKind::Syntax, "no such table: Nada"},
        {"SELECT abs(-9223372036854775808)", {}, 1, nErrorKind::Syntax, "integer overflow"},
        // A second statement in one text runs neither, and the text says why (the engine's own
        // last message would read "not an error").
        {"INSERT INTO T VALUES ('c', 3); INSERT INTO T VALUES ('d', 4)", {}, 21, nErrorKind::Other, "multiple statements in one text"},
        {"INSERT INTO T VALUES (?, ?)", {QStringLiteral("e")}, 0, nErrorKind::Other, "Parameter count mismatch"},
        {"SELECT 1", {1}, 0, nErrorKind::Other, "Parameter count mismatch"},
        {"  -- nada", {}, 0, nErrorKind::Connection, "No query"},
    };
    for (const auto& k : cases) {
        told.clear();
        const QString sql = QString::fromUtf8(k.sql);
        EXPECT_EQ(c.execute(sql, k.params), -1) << k.sql;
        EXPECT_EQ(c.lastError().number, k.number) << k.sql;
        EXPECT_EQ(c.lastError().kind, k.kind) << k.sql;
        EXPECT_EQ(c.lastError().description.toStdString(), k.description) << k.sql;
        EXPECT_EQ(c.lastError().sql, sql);
        ASSERT_EQ(told.size(), 1) << k.sql;
        EXPECT_EQ(told.at(0).number, k.number) << k.sql;
        // The same through a read.
        told.clear();
        EXPECT_FALSE(c.open(sql, k.params).ok()) << k.sql;
        EXPECT_EQ(c.lastError().number, k.number) << k.sql;
        EXPECT_EQ(told.size(), 1) << k.sql;
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1) << k.sql;
        EXPECT_FALSE(c.lastError().isError()) << k.sql;
    }
    nConnection::setErrorHook(nullptr);
}

// Rows affected are the engine's count of the last write, after any statement.
TEST(ConnectionRead, RowsAffectedAreTheLastWritesCount)
{
    QTemporaryDir dir;
    nConnection c;
    ASSERT_TRUE(c.openSqlite(dir.filePath(QStringLiteral("a.db"))));
    const struct {
        const char* sql;
        long rows;
    } cases[] = {
        {"CREATE TABLE T (V INTEGER)", 0},
        {"INSERT INTO T VALUES (1), (2), (3)", 3},
        {"UPDATE T SET V = V + 1 WHERE V > 1", 2},
        {"SELECT * FROM T", 2},
        {"DELETE FROM T WHERE 0", 0},
    };
    for (const auto& k : cases) EXPECT_EQ(c.execute(QString::fromUtf8(k.sql)), k.rows) << k.sql;
    EXPECT_EQ(c.execute(QStringLiteral("DELETE FROM T WHERE V > ?"), {1}), 2);
}

// Recordsets still open when their connection closes, or after it is gone: they read as ended,
// and the file is closed for good (its journal folded back and removed).
TEST(ConnectionRead, RecordsetsOpenAtCloseReadAsEnded)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("c.db"));
    for (bool destroyed : {false, true}) {
        auto c = std::make_unique<nConnection>();
        ASSERT_TRUE(c->openSqlite(file));
        ASSERT_GE(c->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS T (V INTEGER)")), 0);
        ASSERT_GE(c->execute(QStringLiteral("INSERT INTO T VALUES (1), (2)")), 0);
        ASSERT_TRUE(c->beginTrans());
        ASSERT_EQ(c->execute(QStringLiteral("INSERT INTO T VALUES (?)"), {9}), 1);
        nRecordset libre = c->open(QStringLiteral("SELECT V FROM T"));
        nRecordset guardada = c->open(QStringLiteral("SELECT V FROM T WHERE V > ?"), {0});
        ASSERT_FALSE(libre.eof());
        ASSERT_FALSE(guardada.eof());
        if (destroyed) c.reset();
        else c->close();
        for (nRecordset* rs : {&libre, &guardada}) {
            EXPECT_TRUE(rs->eof()) << destroyed;
            EXPECT_FALSE(rs->value(0).isValid()) << destroyed;
            EXPECT_EQ(rs->fieldCount(), 1) << destroyed;
            rs->moveNext();
            EXPECT_TRUE(rs->eof()) << destroyed;
        }
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal"))) << destroyed;
    }
    nConnection c;
    ASSERT_TRUE(c.openSqlite(file));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 4); // the open transactions rolled back
}

// A field read as a whole number, by name or by an nField, whatever the column holds: Null is 0,
// a whole number beyond a double's exact range and a fraction are rounded through a double.
// Every reader answers nothing past the end.
class WholeRead : public kvtest::DbTest {};

TEST_P(WholeRead, FieldsReadAsWholeNumbersWhateverTheirColumn)
{
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [NUMEROS] (N INTEGER, I INTEGER, G BIGINT, D DOUBLE PRECISION, T VARCHAR(20))")), 0);
    const qint64 exacto = qint64(1) << 53;
    const struct {
        QVariantList fila; // I, G, D, T
        qint64 i, g, d, t;
    } cases[] = {
        {{QVariant(), QVariant(), QVariant(), QVariant()}, 0, 0, 0, 0},
        {{-7, exacto, 2.5, QStringLiteral("12")}, -7, exacto, 3, 12},
        {{42, -exacto, -3.5, QStringLiteral("-3.6")}, 42, -exacto, -4, -4},
        {{0, exacto + 1, 0.49, QStringLiteral("x")}, 0, exacto, 0, 0},
    };
    for (int n = 0; n < int(std::size(cases)); ++n)
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [NUMEROS] (N, I, G, D, T) VALUES (?, ?, ?, ?, ?)"),
                                QVariantList{n} + cases[n].fila),
                  1);
    static const nField kI("I"), kG("G"), kD("D"), kT("T");
    const QString sql = QStringLiteral("SELECT I, G, D, T FROM [NUMEROS] ORDER BY N");
    // The same rows read from a plain open, from a statement run unnamed (the server's own rows)
    // and from a plain open read into memory first.
    for (int sinNombre : {0, 1, 2}) {
        nRecordset rs = sinNombre == 1 ? cnn().openUnnamed(sql, {}) : cnn().open(sql);
        if (sinNombre == 2) rs.detach();
        ASSERT_TRUE(rs.ok()) << sinNombre;
        for (const auto& c : cases) {
            ASSERT_FALSE(rs.eof());
            EXPECT_EQ(rs.toLong(kI), c.i) << sinNombre;
            EXPECT_EQ(rs.toLong(kG), c.g) << sinNombre;
            EXPECT_EQ(rs.toLong(kD), c.d) << sinNombre;
            EXPECT_EQ(rs.toLong(kT), c.t) << sinNombre;
            EXPECT_EQ(rs.toLong(QStringLiteral("g")), c.g) << sinNombre;
            EXPECT_EQ(rs.toLong(QStringLiteral("x")), 0) << sinNombre; // no such field
            // The other readers agree with the field's general conversion.
            EXPECT_EQ(rs.toDouble(kI), rs.value(0).toDouble()) << sinNombre;
            EXPECT_EQ(rs.toDouble(kG), rs.value(1).toDouble()) << sinNombre;
            EXPECT_EQ(rs.toBool(kI), c.i != 0) << sinNombre;
            EXPECT_EQ(rs.text(kG), rs.isNull(kG) ? QString() : rs.value(1).toString()) << sinNombre;
            rs.moveNext();
        }
        EXPECT_TRUE(rs.eof()) << sinNombre;
        // past the end
        EXPECT_EQ(rs.toLong(kI), 0) << sinNombre;
        EXPECT_EQ(rs.toDouble(kD), 0) << sinNombre;
        EXPECT_FALSE(rs.toBool(kG)) << sinNombre;
        EXPECT_TRUE(rs.text(kT).isNull()) << sinNombre;
        EXPECT_FALSE(rs.toDate(kT).isValid()) << sinNombre;
    }
}

KV_DB_TEST_SUITE(WholeRead);

// What a connection holds between statements: an SQLite statement not read to its end holds the
// connection's read snapshot, and a write of the connection fails once another connection
// commits; read into memory it holds nothing. An open transaction is told too.
class Unfinished : public kvtest::DbTest {};

TEST_P(Unfinished, StatementsLeftOpenAreToldAndDetachLetsThemGo)
{
    const bool sqlite = GetParam() == kvtest::Engine::Sqlite;
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [VALORES] (V INTEGER, T VARCHAR(10))")), 0);
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [VALORES] (V, T) VALUES (1, 'uno'), (2, NULL), (3, 'tres')")), 3);
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    EXPECT_EQ(cnn().unfinishedStatements(), QStringList());

    const QString sql = QStringLiteral("SELECT V, T FROM [VALORES] ORDER BY V");
    {
        nRecordset rs = cnn().open(sql);
        ASSERT_FALSE(rs.eof());
        // on PostgreSQL the rows came whole: nothing stays on the server
        EXPECT_EQ(cnn().unfinishedStatements(), sqlite ? QStringList{sql} : QStringList());
        rs.moveNext();
        rs.detach();
        EXPECT_EQ(cnn().unfinishedStatements(), QStringList());
        // another workstation commits; the program's own write goes through at once
        ASSERT_EQ(otra->execute(QStringLiteral("UPDATE [VALORES] SET T = 'dos' WHERE V = 2")), 1);
        EXPECT_EQ(cnn().execute(QStringLiteral("UPDATE [VALORES] SET T = 'III' WHERE V = 3")), 1)
            << cnn().lastError().description.toStdString();
        // the detached rows read on from where they stood, as they were read
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.toLong(QStringLiteral("V")), 2);
        EXPECT_TRUE(rs.isNull(QStringLiteral("T")));
        rs.moveNext();
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value(0).toInt(), 3);
        EXPECT_EQ(rs.text(QStringLiteral("t")), QStringLiteral("tres"));
        rs.moveNext();
        EXPECT_TRUE(rs.eof());
        EXPECT_FALSE(rs.value(0).isValid());
    }
    {
        // read to its end, a statement lets go by itself; a detached empty result reads as ended
        nRecordset rs = cnn().open(sql);
        while (!rs.eof()) rs.moveNext();
        EXPECT_EQ(cnn().unfinishedStatements(), QStringList());
        nRecordset nada = cnn().open(QStringLiteral("SELECT V FROM [VALORES] WHERE V > 9"));
        nada.detach();
        EXPECT_TRUE(nada.ok());
        EXPECT_TRUE(nada.eof());
        EXPECT_EQ(nada.fieldCount(), 1);
    }
    ASSERT_TRUE(cnn().beginTrans());
    EXPECT_EQ(cnn().unfinishedStatements(), QStringList{QStringLiteral("transacción abierta")});
    ASSERT_TRUE(cnn().commitTrans());
    EXPECT_EQ(cnn().unfinishedStatements(), QStringList());
}

// The write hook is asked before each statement that takes the connection's write lock (a write
// outside a transaction, the beginning of one) and before a commit, and sees there the statement
// still being read; reads, and writes inside a transaction (which holds the lock), ask nothing.
TEST_P(Unfinished, WritesThatTakeTheLockAreToldWhatIsStillRead)
{
    const bool sqlite = GetParam() == kvtest::Engine::Sqlite;
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [VALORES] (V INTEGER, T VARCHAR(10))")), 0);
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [VALORES] (V, T) VALUES (1, 'uno'), (2, 'dos'), (3, 'tres')")), 3);
    using Vistos = QList<QPair<QString, QStringList>>; // the write, what was still read then
    Vistos vistos;
    struct Repone {
        nWriteHook antes;
        ~Repone() { nSetWriteHook(std::move(antes)); }
    } repone{nSetWriteHook([&vistos](nConnection& c, const QString& sql) {
        QStringList abiertas = c.unfinishedStatements();
        abiertas.removeAll(QStringLiteral("transacción abierta"));
        vistos.append({sql, abiertas});
    })};
    const QString lee = QStringLiteral("SELECT V FROM [VALORES] ORDER BY V");
    const QString escribe = QStringLiteral("UPDATE [VALORES] SET T = 'x' WHERE V = 1");
    const QString begin = sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    const QString commit = QStringLiteral("COMMIT");
    // On PostgreSQL the rows come whole: nothing is ever still read on the server.
    const QStringList leyendo = sqlite ? QStringList{lee} : QStringList();
    nConnection& c = cnn();
    const struct {
        const char* caso;
        std::function<void()> hace;
        Vistos espera;
    } casos[] = {
        {"escribe a media lectura",
         [&] {
             nRecordset rs = c.open(lee);
             c.execute(escribe);
         },
         {{escribe, leyendo}}},
        {"escribe tras leer hasta el final",
         [&] {
             nRecordset rs = c.open(lee);
             while (!rs.eof()) rs.moveNext();
             c.execute(escribe);
         },
         {{escribe, {}}}},
        {"escribe tras soltar la lectura",
         [&] {
             nRecordset rs = c.open(lee);
             rs.detach();
             c.execute(escribe);
         },
         {{escribe, {}}}},
        {"solo lee",
         [&] {
             nRecordset rs = c.open(lee);
             c.scalar(QStringLiteral("SELECT COUNT(*) FROM [VALORES]"));
             c.execute(QStringLiteral("SELECT V FROM [VALORES]"));
         },
         {}},
        {"empieza una transaccion a media lectura",
         [&] {
             nRecordset rs = c.open(lee);
             c.beginTrans();
             c.execute(escribe);
             c.commitTrans();
         },
         {{begin, leyendo}, {commit, leyendo}}},
        {"lee y escribe dentro de la transaccion",
         [&] {
             c.beginTrans();
             nRecordset rs = c.open(lee);
             c.execute(escribe);
             c.beginTrans();
             c.commitTrans();
             rs.detach();
             c.commitTrans();
         },
         {{begin, {}}, {commit, {}}}},
        {"confirma con una lectura abierta",
         [&] {
             c.beginTrans();
             nRecordset rs = c.open(lee);
             c.commitTrans();
         },
         {{begin, {}}, {commit, leyendo}}},
    };
    for (const auto& k : casos) {
        vistos.clear();
        k.hace();
        EXPECT_EQ(vistos, k.espera) << k.caso;
        EXPECT_EQ(c.transactionDepth(), 0) << k.caso;
    }
}

KV_DB_TEST_SUITE(Unfinished);

} // namespace
