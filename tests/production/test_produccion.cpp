// Production records: what the writer stores, skips or refuses, and how a loaded period is
// handed out per employee.
#include "common/TestDb.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "production/RegistroProduction.h"
#include "production/produccion/Produccion.h"

using kv::production::cProduccion;
using kv::production::TbProduccion;

namespace produccionTest {

// Checks the production table from both sides: Agregar on a single record for writing, and
// cProduccion for loading a period and walking it one employee at a time. Rows get into the table
// either through Agregar or through a plain INSERT that bypasses it, so a test can set up records
// of other supervisors first. What was stored is then read back by SQL. The signed-in user is
// global state that the fixture sets before each test and clears afterwards.
const QDate kDia(2026, 3, 10);

class Produccion : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::Registro r;
        kv::engine::registrar(r);
        kv::production::registrar(r);
    }
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // Supervisor 7 in the tests is therefore the signed-in user, and 9 and 300 are others.
        Usuario().USER_ID = 7;
    }
    void TearDown() override
    {
        Usuario().USER_ID = 0;
        kvtest::DbTest::TearDown();
    }
    // Builds the record in memory only. The casts narrow the supervisor to 16 bits and cost centre
    // and department to 8, so values above 255 for those two would wrap. The second units and
    // their cost centre are left for the test to set.
    static TbProduccion fila(int sup, long c1, long c2, long emp, double uni1, int cc1 = 1, int dp1 = 2, const QDate& d = kDia)
    {
        TbProduccion t;
        t.CP_SUPERVISOR = qint16(sup);
        t.CP_CONSEC1 = c1;
        t.CP_CONSEC2 = c2;
        t.CP_EMPCVE = emp;
        t.CP_UNI1 = uni1;
        t.CP_CCTO1 = quint8(cc1);
        t.CP_DEPTO1 = quint8(dp1);
        t.CP_FECHA = d;
        t.CP_CAT = 4;
        t.CP_TURNO = 3;
        return t;
    }
    // The condition is pasted into the SQL as it stands, so it must be a complete expression; the
    // default one counts the whole table.
    long filas(const QString& cond = QStringLiteral("1 = 1"))
    {
        return cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CAPTURA DE PRODUCCION] WHERE ") + cond).toLongLong();
    }
    // Inserts a row directly, as another supervisor or a generated breakdown would leave it.
    void directa(int sup, long c1, long emp, const QDate& d, double u1, int cc1, int dp1, double u2 = 0, int cat = 0)
    {
        // Shift, user and changed mark are not in the column list, so they get whatever the table
        // gives them. A failed assertion here leaves only this helper, not the calling test.
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CAPTURA DE PRODUCCION] (CP_SUPERVISOR, CP_CONSEC1, CP_CONSEC2, "
                                               "CP_FECHA, CP_EMPCVE, CP_UNI1, CP_CC1, CP_DP1, CP_UNI2, CP_CC2, CP_DP2, CP_CAT) "
                                               "VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, 0, 0, ?)"),
                                {sup, qlonglong(c1), Sql::fechaParam(d), qlonglong(emp), u1, cc1, dp1, u2, cat}),
                  1);
    }
};

TEST_P(Produccion, WriterStoresEveryFieldWithUserAndChangedMark)
{
    TbProduccion t = fila(7, 1, 0, 55, 8.5);
    t.CP_UNI2 = 2.25;
    t.CP_CCTO2 = 3;
    t.CP_DEPTO2 = 4;
    // The first argument chooses update over insert, the second is the changed mark to store.
    ASSERT_TRUE(t.Agregar(false, true));
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [CAPTURA DE PRODUCCION]"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.toLong(QStringLiteral("CP_EMPCVE")), 55);
    EXPECT_DOUBLE_EQ(rs.toDouble(QStringLiteral("CP_UNI1")), 8.5);
    EXPECT_DOUBLE_EQ(rs.toDouble(QStringLiteral("CP_UNI2")), 2.25);
    EXPECT_EQ(rs.toLong(QStringLiteral("CP_CC2")), 3);
    EXPECT_EQ(rs.toLong(QStringLiteral("CP_DP2")), 4);
    EXPECT_EQ(rs.toLong(QStringLiteral("CP_CAT")), 4);
    EXPECT_EQ(rs.toLong(QStringLiteral("CP_TURNO")), 3);
    EXPECT_EQ(rs.toLong(QStringLiteral("CP_USUARIO")), 7);
    EXPECT_TRUE(rs.toBool(QStringLiteral("CP_MODIFICADO")));
    EXPECT_EQ(rs.toDate(QStringLiteral("CP_FECHA")), kDia);
    EXPECT_TRUE(rs.toDateTime(QStringLiteral("CP_FECHAMOD")).isValid());
    rs = nRecordset(); // read: the update below writes on this connection

    // An update rewrites the row of that key, the changed mark included.
    t.CP_UNI1 = 6;
    ASSERT_TRUE(t.Agregar(true, false));
    EXPECT_EQ(filas(QStringLiteral("CP_UNI1 = 6 AND CP_MODIFICADO = 0")), 1);
}

TEST_P(Produccion, WriterSkipsOrRefuses)
{
    // A supervisor number above 255 is kept whole: user numbers are 16-bit.
    directa(300, 1, 55, kDia, 8, 1, 2);
    struct Caso {
        const char* que;
        TbProduccion t;
        bool update, modificado, resultado;
        long filasDespues;
    };
    // The cases build on each other, because the table is not emptied between them and
    // filasDespues is the running total. It starts at 1 with supervisor 300's row. The fifth case
    // differs from that row only in department, 3 against 2, so it is written and the total
    // becomes 2. The last one then reuses that new key 7, 1, 0 and fails, so moving or removing a
    // case changes the counts after it.
    const Caso casos[] = {
        {"unchanged row of another supervisor, insert", fila(9, 1, 0, 60, 5), false, false, true, 1},
        {"unchanged row of another supervisor, update", fila(300, 1, 0, 55, 1), true, false, true, 1},
        {"same line 1 already recorded by another supervisor", fila(7, 1, 0, 55, 8), false, true, true, 1},
        {"update of a key that does not exist", fila(7, 9, 0, 55, 8), true, true, false, 1},
        {"another supervisor's line 1 differs: written", fila(7, 1, 0, 55, 8, 1, 3), false, true, true, 2},
        {"duplicate key", fila(7, 1, 0, 56, 4), false, true, false, 2},
    };
    for (const Caso& c : casos) {
        TbProduccion t = c.t;
        EXPECT_EQ(t.Agregar(c.update, c.modificado), c.resultado) << c.que;
        EXPECT_EQ(filas(), c.filasDespues) << c.que;
    }
    // The second case returned true with 1 unit against the stored 8; finding 8 still there shows
    // that true can also mean skipped.
    EXPECT_EQ(filas(QStringLiteral("CP_SUPERVISOR = 300 AND CP_UNI1 = 8")), 1) << "the other supervisor's row is untouched";
    EXPECT_TRUE(boxes().prompts().isEmpty()) << "a failed write shows nothing";
}

TEST_P(Produccion, LimpiarKeepsTheCategory)
{
    // Every field checked below starts non-zero, so the zeros come from limpiar. Whoever reuses a
    // cleared record still has the previous category in it.
    TbProduccion t = fila(7, 3, 4, 55, 8);
    t.limpiar();
    EXPECT_EQ(t.CP_CAT, 4);
    EXPECT_EQ(t.CP_EMPCVE, 0);
    EXPECT_EQ(t.CP_CONSEC1, 0);
    EXPECT_EQ(t.CP_SUPERVISOR, 0);
    EXPECT_DOUBLE_EQ(t.CP_UNI1, 0);
}

TEST_P(Produccion, PeriodHandedOutPerEmployeeInAnyOrder)
{
    // Employees 10, 20 (three rows over two days, two supervisors), 30; one row outside the period.
    directa(1, 1, 20, kDia.addDays(1), 3, 1, 1, 0.5, 6);
    // Rows go in out of date and employee order, so the sequence seen later cannot come from
    // insertion order.
    directa(1, 2, 20, kDia, 2, 1, 1);
    directa(2, 1, 20, kDia, 4, 2, 1);
    directa(1, 3, 10, kDia, 8, 1, 2);
    directa(1, 4, 30, kDia.addDays(2), 1, 1, 2);
    directa(1, 5, 10, kDia.addDays(20), 9, 1, 2);
    cProduccion p;
    ASSERT_TRUE(p.CargarProduccion(kDia, kDia.addDays(14)));
    // Six rows were inserted; employee 10's second one, 20 days on, lies past the 14-day end.
    EXPECT_EQ(p.filas(), 5);

    // Filtrar_Empleado places p on the employee's first entry, so hayEntrada is tested before any
    // field is read. The lambda moves the shared p, and each call starts over with a new filter.
    const auto recorre = [&](long emp) {
        std::vector<std::pair<QDate, double>> r;
        for (p.Filtrar_Empleado(emp); p.hayEntrada(); p.MoveNext()) r.emplace_back(p.Fecha, p.Uni1 + p.Uni2);
        return r;
    };
    // Descending, between loaded employees, below and above them, and repeated.
    for (long emp : {30L, 20L, 15L, 10L, 5L, 40L, 20L, 20L}) {
        const auto r = recorre(emp);
        SCOPED_TRACE(emp);
        if (emp == 20) {
            ASSERT_EQ(r.size(), 3u);
            EXPECT_EQ(r[0].first, kDia);
            EXPECT_EQ(r[1].first, kDia);
            EXPECT_EQ(r[2].first, kDia.addDays(1));
            // 2 + 4 on the first day and 3 + 0.5 on the next make 9.5. The order of the two
            // first-day rows is left open, which is why the sum is compared.
            EXPECT_DOUBLE_EQ(r[0].second + r[1].second + r[2].second, 9.5) << "each row's units counted once";
        } else if (emp == 10 || emp == 30) {
            ASSERT_EQ(r.size(), 1u);
        } else {
            EXPECT_TRUE(r.empty());
        }
    }
    // The fields of an entry, then past the end repeatedly.
    p.Filtrar_Empleado(20);
    p.MoveNext();
    p.MoveNext();
    // Two moves from the first entry reach the third, the next day's row, the one inserted with
    // second units and category 6.
    EXPECT_DOUBLE_EQ(p.Uni2, 0.5);
    EXPECT_EQ(p.Categoria, 6);
    EXPECT_EQ(p.Cencos1, 1);
    // Running off the end clears the fields, and further moves neither wrap round nor bring old
    // values back.
    for (int i = 0; i < 3; ++i) {
        p.MoveNext();
        EXPECT_FALSE(p.hayEntrada());
        EXPECT_DOUBLE_EQ(p.Uni1, 0);
        EXPECT_EQ(p.Categoria, 0);
    }

    // A later load of an empty period leaves nothing of the earlier one.
    ASSERT_TRUE(p.CargarProduccion(kDia.addDays(100), kDia.addDays(110)));
    // Employee 20 had three entries in the previous load, so any leftovers would show here. An
    // empty period still counts as a successful load.
    p.Filtrar_Empleado(20);
    EXPECT_FALSE(p.hayEntrada());
}

KV_DB_TEST_SUITE(Produccion);

} // namespace produccionTest
