// Pay period rebuilding of the payroll synchronisation: names, months, month places and the
// counts of each series, on both engines.
#include "common/TestDb.h"
#include "core/Db.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "payroll/sync/PeriodosNomina.h"

using namespace kvtest;

namespace syncPeriodos {

// One stored period as leer returns it. For a number that is not stored it keeps its defaults:
// empty texts, invalid dates and month 0.
struct Periodo {
    QString nombre;
    QDate ini, fin;
    int mes = 0;
    QString lugar;
};

// The usual path is rebuild, which stores period 1, loads the starts and builds the series,
// followed by espera or leer on single periods and contar on the whole type.
class PeriodosTest : public DbTest {
protected:
    void TearDown() override
    {
        ConfigEmpresa().Leer(true);
        DbTest::TearDown();
    }
    void ajuste(const QString& id, const QString& valor)
    {
        // Rereading after the insert is what makes the new value reach the code under test, which
        // would otherwise go on with the settings loaded before. A failed ASSERT leaves this
        // helper only, not the test that called it.
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [Configuracion de Empresa] (ID, VALOR) VALUES (?, ?)"), {id, valor}), 0);
        ConfigEmpresa().Leer(true);
    }
    void periodo(int tipo, int no, const QDate& ini, const QDate& fin, const QString& nombre = QStringLiteral("Original"))
    {
        // The month is taken from the start date and the month place is a fixed "1"; both are
        // placeholders for tests that rebuild the series afterwards.
        ASSERT_TRUE(PeriodosNomina::GrabaRegistro(tipo, no, nombre, ini, fin, ini.month(), QStringLiteral("1")));
    }
    // Period 1 of the type starting on the date, then the kind rebuilt.
    bool rebuild(int clase, int tipo1, const QDate& primero, int desfase, const QString& prefijo, int dias)
    {
        // Period 1 must be stored before CargarPeriodos runs, because the series takes its start
        // from there. The offset is then counted backwards: 6 January with an offset of 3 starts
        // the series on 3 January.
        periodo(tipo1, 1, primero, primero.addDays(6));
        PeriodosNomina::Inicios ini{};
        EXPECT_TRUE(PeriodosNomina::CargarPeriodos(ini));
        return PeriodosNomina::ARMAPERIODOS(clase, desfase, prefijo, dias, ini);
    }
    long contar(int tipo)
    {
        return cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PERIODOS] WHERE IPTIPO = ?"), {tipo}).toLongLong();
    }
    Periodo leer(int tipo, int no)
    {
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [CATALOGO PERIODOS] WHERE IPTIPO = ? AND IPNO = ?"), {tipo, no});
        Periodo p;
        if (rs.eof()) return p;
        // The month place is trimmed so that a padded column still compares equal to "1" or "U".
        p = {rs.text(QStringLiteral("IPNOM")), rs.toDate(QStringLiteral("IPFECI")), rs.toDate(QStringLiteral("IPFECF")),
             int(rs.toLong(QStringLiteral("IPMES"))), rs.text(QStringLiteral("IPMESP")).trimmed()};
        // Checked on every read of a stored period: this date must remain the zero date.
        EXPECT_TRUE(Sql::isZeroDate(rs.toDate(QStringLiteral("IPFECIPRE"))));
        return p;
    }
    void espera(int tipo, int no, const QString& nombre, const QDate& ini, const QDate& fin, int mes, const char* lugar)
    {
        // A period that was not stored fails here on its fields, with type and number in the
        // message, and does not stop the test.
        const Periodo p = leer(tipo, no);
        EXPECT_EQ(p.nombre, nombre) << tipo << "/" << no;
        EXPECT_EQ(p.ini, ini) << tipo << "/" << no;
        EXPECT_EQ(p.fin, fin) << tipo << "/" << no;
        EXPECT_EQ(p.mes, mes) << tipo << "/" << no;
        EXPECT_EQ(p.lugar, QString::fromLatin1(lugar)) << tipo << "/" << no;
    }
};

TEST(PeriodosCalendario, DaysOfMonthAndSeriesCounts)
{
    // February has 29 days in 2024 and 28 in the other two years, and the month numbers 0 and 13
    // give 0 days.
    const struct {
        int mes, anio, dias;
    } meses[] = {{1, 2022, 31}, {2, 2022, 28}, {2, 2024, 29}, {2, 2023, 28}, {4, 2022, 30}, {12, 2022, 31}, {0, 2022, 0}, {13, 2022, 0}};
    for (const auto& m : meses) EXPECT_EQ(PeriodosNomina::MES_DIASNATURALES(m.mes, m.anio), m.dias) << m.mes << "/" << m.anio;
    // The totals equal the whole periods that fit in 365 days plus one: 52 + 1 for 7 days, 26 + 1
    // for 14 and 36 + 1 for 10. A length of 0 gives 0.
    const struct {
        int tipo, dias, total;
    } series[] = {{1, 7, 53}, {5, 7, 53}, {1, 14, 27}, {1, 10, 37}, {5, 14, 27}, {1, 0, 0}};
    for (const auto& s : series) EXPECT_EQ(PeriodosNomina::numeroPeriodos(s.tipo, s.dias), s.total) << s.tipo << "/" << s.dias;
    EXPECT_EQ(PeriodosNomina::textoFecha(QDate(2022, 1, 3)), QStringLiteral("03 Ene 2022"));
    EXPECT_EQ(PeriodosNomina::textoFecha(QDate(2023, 5, 31)), QStringLiteral("31 Myo 2023"));
}

TEST_P(PeriodosTest, WeeklySeriesNamesMonthsAndClosingPeriods)
{
    // Period 1 on 6 January, three days of offset: the series starts on Monday 3 January.
    periodo(1, 60, QDate(2023, 3, 1), QDate(2023, 3, 7)); // a stale period of the kind goes
    periodo(2, 1, QDate(2022, 1, 1), QDate(2022, 1, 15), QStringLiteral("Quincena"));
    // The prefix has no effect on the weekly kind: the names below begin with "Sem." and not with
    // it.
    ASSERT_TRUE(rebuild(1, 1, QDate(2022, 1, 6), 3, QStringLiteral("ignorado"), 7));
    EXPECT_EQ(contar(1), 53);
    espera(1, 1, QStringLiteral("Sem. #1 del 03 al 09 Ene 2022"), QDate(2022, 1, 3), QDate(2022, 1, 9), 1, "1");
    // "U" marks the last period of a month. Period 5 starts on 31 January but has six of its seven
    // days in February, so it counts for February and leaves this one as January's last.
    espera(1, 4, QStringLiteral("Sem. #4 del 24 al 30 Ene 2022"), QDate(2022, 1, 24), QDate(2022, 1, 30), 1, "U");
    espera(1, 5, QStringLiteral("Sem. #5 del 31 Ene al 06 Feb 2022"), QDate(2022, 1, 31), QDate(2022, 2, 6), 2, "1");
    // Ends on the 1st: counts for the month it starts in; too long a name drops " del".
    espera(1, 52, QStringLiteral("Sem. #52 26 Dic 2022 al 01 Ene 2023"), QDate(2022, 12, 26), QDate(2023, 1, 1), 12, "U");
    // Stored as number 53 but named #1, since it belongs to the next year. As the one period of
    // January 2023 in the series it gets "U" and not "1".
    espera(1, 53, QStringLiteral("Sem. #1 del 02 al 08 Ene 2023"), QDate(2023, 1, 2), QDate(2023, 1, 8), 1, "U");
    // Other types untouched.
    EXPECT_EQ(contar(2), 1);
    EXPECT_EQ(leer(2, 1).nombre, QStringLiteral("Quincena"));
}

TEST_P(PeriodosTest, BiweeklySeriesFollowsTheOffset)
{
    // The offset shifts the calendar halves as a whole: 1 to 15 January becomes 29 December to 12
    // January, and 16 to 31 becomes 13 to 28. The 25 periods are the year's 24 halves and the
    // first one of the next year.
    ASSERT_TRUE(rebuild(2, 2, QDate(2022, 1, 1), 3, QString(), 15));
    EXPECT_EQ(contar(2), 25);
    espera(2, 1, QStringLiteral("Quinc. #1 del 29 al 12 Ene 2022"), QDate(2021, 12, 29), QDate(2022, 1, 12), 1, "1");
    espera(2, 2, QStringLiteral("Quinc. #2 del 13 al 28 Ene 2022"), QDate(2022, 1, 13), QDate(2022, 1, 28), 1, "U");
    espera(2, 24, QStringLiteral("Quinc. #24 del 13 al 28 Dic 2022"), QDate(2022, 12, 13), QDate(2022, 12, 28), 12, "U");
    espera(2, 25, QStringLiteral("Quinc. #1 del 29 al 12 Ene 2023"), QDate(2022, 12, 29), QDate(2023, 1, 12), 1, "1");
    EXPECT_EQ(contar(4), 0); // ten-day periods only when type 4 is in use
}

TEST_P(PeriodosTest, BiweeklyWithoutOffsetFollowsCalendarHalvesAndAddsTenDayPeriods)
{
    // With this value the rebuild of kind 2 also writes the ten-day periods of type 4, of which
    // the test before expects none.
    ajuste(QStringLiteral("ITPTIP"), QStringLiteral("SSNSN"));
    ajuste(QStringLiteral("IGEANO"), QStringLiteral("2024"));
    periodo(4, 1, QDate(2020, 1, 1), QDate(2020, 1, 10)); // an older series of type 4 is replaced
    periodo(4, 40, QDate(2020, 12, 21), QDate(2020, 12, 31));
    ASSERT_TRUE(rebuild(2, 2, QDate(2024, 1, 1), 0, QString(), 15));
    espera(2, 3, QStringLiteral("Quinc. #3 del 01 al 15 Feb 2024"), QDate(2024, 2, 1), QDate(2024, 2, 15), 2, "1");
    // Without an offset the halves follow the calendar and not steps of 15 days: this one has 14
    // days, up to 29 February.
    espera(2, 4, QStringLiteral("Quinc. #4 del 16 al 29 Feb 2024"), QDate(2024, 2, 16), QDate(2024, 2, 29), 2, "U");
    espera(2, 5, QStringLiteral("Quinc. #5 del 01 al 15 Mzo 2024"), QDate(2024, 3, 1), QDate(2024, 3, 15), 3, "1");
    // Exactly 37 rows also proves that the old number 40 is gone, since the new series stops
    // before it.
    EXPECT_EQ(contar(4), 37);
    espera(4, 1, QStringLiteral("Decena #1 del 01 al 10 Ene 2024"), QDate(2024, 1, 1), QDate(2024, 1, 10), 1, "1");
    espera(4, 5, QStringLiteral("Decena #5 del 11 al 20 Feb 2024"), QDate(2024, 2, 11), QDate(2024, 2, 20), 2, "2");
    espera(4, 6, QStringLiteral("Decena #6 del 21 al 29 Feb 2024"), QDate(2024, 2, 21), QDate(2024, 2, 29), 2, "U");
    espera(4, 37, QStringLiteral("Decena #1 del 01 al 10 Ene 2025"), QDate(2025, 1, 1), QDate(2025, 1, 10), 1, "1");
}

TEST_P(PeriodosTest, SpecialSeriesByLengthAndPrefix)
{
    // A length of 40 yields calendar halves named "Quinc.", with 25 periods and the prefix unused.
    // Lengths 14 and 7 use the prefix, trimmed at both ends; an empty one leaves the name starting
    // with the blank before "#1".
    const struct {
        int dias;
        QString prefijo;
        long total;
        QString primero;
    } casos[] = {
        {40, QStringLiteral("Especial"), 25, QStringLiteral("Quinc. #1 del 01 al 15 Ene 2022")},
        {14, QStringLiteral("  Catorcena  "), 27, QStringLiteral("Catorcena #1 del 01 al 14 Ene 2022")},
        {7, QString(), 53, QStringLiteral(" #1 del 01 al 07 Ene 2022")},
    };
    for (const auto& c : casos) {
        cnn().execute(QStringLiteral("DELETE FROM [CATALOGO PERIODOS]"));
        // Period 1 on 2 January, one day of offset.
        ASSERT_TRUE(rebuild(5, 5, QDate(2022, 1, 2), 1, c.prefijo, c.dias)) << c.dias;
        EXPECT_EQ(contar(5), c.total) << c.dias;
        EXPECT_EQ(leer(5, 1).nombre, c.primero) << c.dias;
        EXPECT_EQ(leer(5, 1).mes, 1);
    }
}

TEST_P(PeriodosTest, FirstPeriodCountsForJanuaryEvenWhenItStartsInDecember)
{
    ASSERT_TRUE(rebuild(1, 1, QDate(2022, 12, 23), 3, QString(), 7));
    // Starts on 20 December, three days before the stored date. The month is 1 although both
    // dates, and so the name, lie in December.
    espera(1, 1, QStringLiteral("Sem. #1 del 20 al 26 Dic 2022"), QDate(2022, 12, 20), QDate(2022, 12, 26), 1, "1");
    // The month places count from the computed month (December) all the same.
    espera(1, 2, QStringLiteral("Sem. #2 27 Dic 2022 al 02 Ene 2023"), QDate(2022, 12, 27), QDate(2023, 1, 2), 12, "U");
    espera(1, 3, QStringLiteral("Sem. #3 del 03 al 09 Ene 2023"), QDate(2023, 1, 3), QDate(2023, 1, 9), 1, "1");
}

TEST_P(PeriodosTest, ZeroLengthKeepsTheKindsPeriods)
{
    // Together with the period 1 that rebuild stores, this makes the two rows that must survive
    // the refusal.
    periodo(1, 2, QDate(2022, 1, 13), QDate(2022, 1, 19));
    EXPECT_FALSE(rebuild(1, 1, QDate(2022, 1, 6), 3, QString(), 0));
    EXPECT_EQ(contar(1), 2);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().first(), QStringLiteral("Error en número de días instalados por período. Parámetros generales."));
    EXPECT_EQ(boxes().titles().first(), QStringLiteral("Instalación Períodos"));
}

TEST_P(PeriodosTest, FailedWriteLeavesTheKindAsItWas)
{
    periodo(1, 2, QDate(2022, 1, 13), QDate(2022, 1, 19), QStringLiteral("Semana dos"));
    // The database refuses period 30.
    if (GetParam() == Engine::Sqlite) {
        // RAISE(FAIL) stops the statement but leaves the transaction and its earlier changes in
        // place. The old rows can therefore come back only if the rebuild itself rolls back what
        // it did before number 30.
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TRIGGER PER_NO BEFORE INSERT ON [CATALOGO PERIODOS] WHEN NEW.IPNO = 30 "
                                               "BEGIN SELECT RAISE(FAIL, 'no'); END")),
                  0);
    } else {
        // PostgreSQL triggers cannot hold their body inline, so the refusal needs a function of
        // its own first.
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE FUNCTION per_no() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'no'; END $$ "
                                               "LANGUAGE plpgsql")),
                  0);
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TRIGGER per_no BEFORE INSERT ON [CATALOGO PERIODOS] FOR EACH ROW "
                                               "WHEN (NEW.ipno = 30) EXECUTE FUNCTION per_no()")),
                  0);
    }
    EXPECT_FALSE(rebuild(1, 1, QDate(2022, 1, 6), 3, QString(), 7));
    // Period 1 from rebuild and period 2 from above, with its name intact: none of the 29 periods
    // before the refused one may remain.
    EXPECT_EQ(contar(1), 2);
    EXPECT_EQ(leer(1, 2).nombre, QStringLiteral("Semana dos"));
    EXPECT_EQ(cnn().transactionDepth(), 0);
}

TEST_P(PeriodosTest, NamesWithApostrophesAreStoredAsTyped)
{
    // The apostrophe would end a text literal if the name were pasted raw into the SQL.
    ASSERT_TRUE(PeriodosNomina::GrabaRegistro(5, 1, QStringLiteral("O'Brien #1"), QDate(2022, 1, 1), QDate(2022, 1, 7), 1,
                                              QStringLiteral("1")));
    EXPECT_EQ(leer(5, 1).nombre, QStringLiteral("O'Brien #1"));
}

KV_DB_TEST_SUITE(PeriodosTest);

} // namespace syncPeriodos
