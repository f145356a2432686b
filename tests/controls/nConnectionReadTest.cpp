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
