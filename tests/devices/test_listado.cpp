// Punches of one employee read back from the punch backup file.
#include "devices/UT_LISTARCHECADAS.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::devices;

// Checks on a small backup file that Checadas leaves out repeated punches, other employees and
// days past the range, that PorFecha groups the rest by day, and that a file that cannot be opened
// is reported through ok.
TEST(ListadoRespaldo, DistinctPunchesOfTheEmployeeInTheRange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[ENCABEZADO]\r\n");
    f.write("00000007010324080000000" "00000008010324080100000" "00000007010324170000100\r\n");
    f.write("00000007010324080000000" "00000007030324235900000" "00000007040324000000000\r\n");
    f.close();
    bool ok = false;
    // Employee 7 has five records here; 08:00 appears twice and 4 March is past the end, so 08:00,
    // 17:00 and 23:59 remain.
    const QList<QDateTime> c = UT_LISTARCHECADAS::Checadas(path, 7, QDate(2024, 3, 1), QDate(2024, 3, 3), &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0], QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    EXPECT_EQ(c[2], QDateTime(QDate(2024, 3, 3), QTime(23, 59)));
    const auto g = UT_LISTARCHECADAS::PorFecha(c);
    ASSERT_EQ(g.size(), 2);
    EXPECT_EQ(g[0].second.size(), 2);
    UT_LISTARCHECADAS::Checadas(dir.filePath(QStringLiteral("no.txt")), 7, QDate(), QDate(), &ok);
    EXPECT_FALSE(ok);
}
