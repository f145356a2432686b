// Review of a short-layout punch file: one grid row per date for one employee.
#include "devices/AU_ARCHIVO.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::devices;

TEST(RevisionArchivo, RowsPerDateForTheEmployeeInTheRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rev.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2403050801E77\r\n"    // Tue 05/03/2024 entry
            "2403050802E78\r\n"    // another employee
            "2403051402S77\r\n"
            "2403041700E77\r\n"    // earlier than the row being filled: joins it
            "2403061759 77\r\n"    // blank kind shows as an exit
            "2403072359X77\r\n"    // outside the range
            "2402290800E77\r\n"    // outside the range
            "24030608\r\n");       // too short to hold an employee
    f.close();
    bool ok = false;
    const QList<QStringList> r = AU_ARCHIVO::Revisar(path, 77, QDate(2024, 3, 1), QDate(2024, 3, 6), &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0], (QStringList{QStringLiteral("Ma 05-Mar-24"), QStringLiteral("E 08:01"), QStringLiteral("S 14:02"),
                                 QStringLiteral("E 17:00")}));
    EXPECT_EQ(r[1].mid(1), QStringList{QStringLiteral("S 17:59")});

    AU_ARCHIVO::Revisar(dir.filePath(QStringLiteral("no.txt")), 77, QDate(2024, 3, 1), QDate(2024, 3, 6), &ok);
    EXPECT_FALSE(ok);
}
