// Reading stored values back: the dates as SQLite stores them and the field list of a row.
#include <gtest/gtest.h>

#include "controls/nConnection.h"

#include <QTemporaryDir>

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

} // namespace
