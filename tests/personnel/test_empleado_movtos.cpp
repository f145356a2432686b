// The employee's two movement histories: written in full from movements, read back, the order
// rules and the active-at-a-date rule, and built from the movement rows on both engines.
#include "common/TestDb.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "personnel/EmpleadoMovtos.h"
#include "personnel/RegistroPersonnel.h"

using namespace kv::personnel;
using namespace kvtest;

namespace {
// The salaries default to 0, so cases about order, dates or hires and terminations can leave them
// out; the cases about salary columns pass them.
Movimiento movtoDe(char tipo, int y, int m, int d, double sueldo = 0, double sdi = 0)
{
    return Movimiento{QLatin1Char(tipo), QDate(y, m, d), sueldo, sdi};
}
} // namespace

TEST(EmpleadoMovtos, TextsAreOrderedPaddedAndCut)
{
    // On one date by type letter: A, B, M, R; "M" only in the social-security text.
    const QList<Movimiento> mismoDia{movtoDe('R', 2024, 3, 1), movtoDe('M', 2024, 3, 1, 10, 11), movtoDe('A', 2024, 3, 1),
                                      movtoDe('B', 2024, 3, 1), movtoDe('A', 2023, 1, 2)};
    // MOVTOS has room for 20 entries of 7 characters, a type letter plus ddMMyy, padded with
    // blanks to 140. The newest date goes first and the letter breaks ties, so the three entries
    // of 01/03/2024 come out A, B, R, followed by the hire of 02/01/2023. The salary change is
    // dropped.
    const QString movtos = Movtos::escribeMovtos(mismoDia);
    EXPECT_EQ(movtos.size(), 140);
    EXPECT_EQ(movtos.trimmed(), QStringLiteral("A010324B010324R010324A020123"));
    // The social-security text holds 10 entries of 24 characters: 7 for letter and date, 9 for the
    // salary, 8 for the SDI. The first 72 characters are therefore the A, B and M entries of the
    // shared date; here the M is kept and sorts before the R.
    const QString imss = Movtos::escribeImss(mismoDia);
    EXPECT_EQ(imss.size(), 240);
    EXPECT_EQ(imss.left(72), QStringLiteral("A010324        0       0B010324        0       0M010324       10      11"));

    // Salaries: rounded to 2 decimals, shortest text, right-justified; a longer one keeps its right end.
    struct S { double sueldo, sdi; const char* want; };
    // 0.004 rounds to 0 and 99.999 to 100. 1234567.89 has ten characters for nine columns, so it
    // loses its leading 1, and 12345678.9 loses two digits to fit eight. Cutting on the left keeps
    // the later columns in place.
    for (const S& s : {S{1234.5, 250, "M150124   1234.5     250"}, S{0.004, 99.999, "M150124        0     100"},
                       S{1234567.891, 12345678.9, "M150124234567.89345678.9"}, S{-3.5, 0.1, "M150124     -3.5     0.1"}})
        EXPECT_EQ(Movtos::escribeImss({movtoDe('M', 2024, 1, 15, s.sueldo, s.sdi)}).left(24), QString::fromUtf8(s.want).left(24))
            << s.want;

    // 25 hires/terminations keep the 20 newest in MOVTOS; 12 movements keep 10 in NIMSS_MOVTOS.
    QList<Movimiento> muchos;
    // One movement a year from 2000 to 2024, passed oldest first. Keeping the 20 newest must leave
    // 2024 down to 2005, which shows that sorting comes before cutting.
    for (int i = 0; i < 25; ++i) muchos << movtoDe(i % 2 ? 'B' : 'R', 2000 + i, 1, 1);
    const QList<Movimiento> leidos = Movtos::leeMovtos(Movtos::escribeMovtos(muchos));
    ASSERT_EQ(leidos.size(), 20);
    EXPECT_EQ(leidos.first().fecha, QDate(2024, 1, 1));
    EXPECT_EQ(leidos.last().fecha, QDate(2005, 1, 1));
    EXPECT_EQ(Movtos::leeImss(Movtos::escribeImss(muchos.mid(0, 12))).size(), 10);

    // An employee without movements still gets the full width of blanks, and a null text reads as
    // an empty list.
    EXPECT_EQ(Movtos::escribeMovtos({}), QString(140, QLatin1Char(' ')));
    EXPECT_TRUE(Movtos::leeMovtos(QString()).isEmpty());
}

TEST(EmpleadoMovtos, ReadingBackWithTwoDigitYears)
{
    // The years sit on both sides of the two-digit pivot: 29 reads as 2029 and 30 as 1930.
    const QList<Movimiento> movs{movtoDe('B', 2029, 12, 31, 500.25, 520.1), movtoDe('R', 1930, 1, 1, 80, 81.5),
                                 movtoDe('M', 1999, 6, 15, 70, 71)};
    // The expected order is 2029, 1999, 1930, so sorting goes by the real date and not by the two
    // stored digits. Whole movements are compared, so the salaries must survive the trip too.
    EXPECT_EQ(Movtos::leeImss(Movtos::escribeImss(movs)), (QList<Movimiento>{movs[0], movs[2], movs[1]}));
    const QList<Movimiento> m = Movtos::leeMovtos(Movtos::escribeMovtos(movs));
    // The M of 1999 is not written to MOVTOS, which leaves two entries.
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0].fecha, QDate(2029, 12, 31));
    EXPECT_EQ(m[1].fecha, QDate(1930, 1, 1));
    // A stored text without its padding reads the same.
    EXPECT_EQ(Movtos::leeMovtos(QStringLiteral("A150130")).first().fecha, QDate(1930, 1, 15));
}

TEST(EmpleadoMovtos, ActiveAtADate)
{
    // Newest: termination 01/03/2024, a salary change, then the rehire of 15/01/2024.
    const QList<Movimiento> movs{movtoDe('B', 2024, 3, 1), movtoDe('M', 2024, 2, 1, 9, 9), movtoDe('R', 2024, 1, 15),
                                 movtoDe('A', 2020, 5, 4)};
    // Both layouts are built from one list and must give the same answer, although only the first
    // one contains the salary change.
    const QString imss = Movtos::escribeImss(movs), movtos = Movtos::escribeMovtos(movs);
    struct C { QDate d; bool activo; };
    // The newest hire, rehire or termination not later than the date decides. On 29/02/2024 the
    // salary change of 01/02 is passed over and the rehire of 15/01 makes the employee active. A
    // termination counts from its own day, as does a rehire; 14/01/2024 falls back on the hire of
    // 2020, and 03/05/2020 precedes it.
    for (const C& c : {C{QDate(2024, 2, 29), true}, C{QDate(2024, 3, 1), false}, C{QDate(2030, 1, 1), false},
                       C{QDate(2024, 1, 14), true}, C{QDate(2024, 1, 15), true}, C{QDate(2020, 5, 3), false}}) {
        EXPECT_EQ(Movtos::vigenteEn(imss, c.d), c.activo) << c.d.toString().toStdString();
        // The third argument, false, selects the 7-character entries without salaries.
        EXPECT_EQ(Movtos::vigenteEn(movtos, c.d, false), c.activo) << c.d.toString().toStdString();
    }
    EXPECT_FALSE(Movtos::vigenteEn(QString(240, QLatin1Char(' ')), QDate(2024, 1, 1)));
    // A salary change alone does not make anyone active.
    EXPECT_FALSE(Movtos::vigenteEn(Movtos::escribeImss({movtoDe('M', 2020, 1, 1, 5, 5)}), QDate(2024, 1, 1)));
}

TEST(EmpleadoMovtos, OrderRules)
{
    // An empty result means the order is accepted. Entries run from newest to oldest, and the date
    // in the message is that of the offending entry: in B, B, A the newer termination is named,
    // because the entry before it in time is another termination.
    struct C { QString texto; const char* want; };
    for (const C& c : {C{QStringLiteral("B010324R150124A040520"), ""},
                       C{QStringLiteral("A010324"), ""},
                       C{QStringLiteral("B010324A150124A040520"),
                         "Error en Movimientos Fecha 15/01/2024 sólo puede existir una alta de empleado, verifique y corrija"},
                       C{QStringLiteral("B010324B150124A040520"),
                         "Error en Movimientos Fecha 01/03/2024 no se puede dar una baja sin un reingreso previo, verifique y corrija"},
                       C{QStringLiteral("R010324B150124B040520"),
                         "Error en Movimientos Fecha 15/01/2024 no se puede dar una baja sin un reingreso previo, verifique y corrija"},
                       C{QStringLiteral("R010324B150124"), ""}}) // the oldest entry is not checked itself
        EXPECT_EQ(Movtos::validaOrden(Movtos::leeMovtos(c.texto)), QString::fromUtf8(c.want)) << c.texto.toStdString();
}

class EmpleadoMovtosDb : public DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::Registro r;
        kv::personnel::registrar(r);
    }
};

TEST_P(EmpleadoMovtosDb, BuiltFromTheMovementRows)
{
    const char* ins = "INSERT INTO [CATALOGO EMPLEADOS MOVIMIENTOS] (MTRAB, MFECHA, MTIPO, MSUELDO, MSDI, MMOTIVO, MNOMINA) "
                      "VALUES (?, ?, ?, ?, ?, 0, 0)";
    struct R { long trab; QDate d; const char* tipo; double sueldo, sdi; };
    // Rows go in out of date order, with two on 01/03/2024 and one of employee 8, so the builders
    // must sort, break the tie by letter and filter by employee.
    for (const R& r : {R{7, QDate(2020, 5, 4), "A", 100, 104.5}, R{7, QDate(2024, 3, 1), "B", 120, 125},
                       R{7, QDate(2024, 3, 1), "M", 130, 135}, R{7, QDate(2022, 1, 10), "M", 110, 114.25}, R{8, QDate(2021, 1, 1), "A", 1, 1}})
        ASSERT_EQ(cnn().execute(QString::fromLatin1(ins), {qlonglong(r.trab), Sql::fechaParam(r.d), QString::fromLatin1(r.tipo), r.sueldo, r.sdi}), 1)
            << cnn().lastError().description.toStdString();
    EXPECT_EQ(Movtos::Genera_AsisEmpMovtos(7, cnn()).trimmed(), QStringLiteral("B010324A040520"));
    EXPECT_EQ(Movtos::GeneraMovtos(7, cnn()).trimmed(),
              QStringLiteral("B010324      120     125M010324      130     135M100122      110  114.25A040520      100   104.5"));
    // No rows for employee 9 gives a blank text of full width, not an empty one.
    EXPECT_EQ(Movtos::GeneraMovtos(9, cnn()), QString(240, QLatin1Char(' ')));
}

// A TEST_P body runs only once its suite is instantiated, so this line has to stay with the
// fixture.
KV_DB_TEST_SUITE(EmpleadoMovtosDb);
