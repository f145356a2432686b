// The payroll table writer: field conversions, the merge by key, statement upserts, counters,
// failed rows and the table's transaction.
#include "SyncFixture.h"

#include "core/Sql.h"
#include "payroll/sync/ConversionNomina.h"
#include "payroll/sync/EscritorTablas.h"

using kv::payroll::EscritorTablas;
namespace conv = kv::payroll::conv;

// The conversion reads the longest leading number and skips blanks on the way, so "01 05" becomes
// 105 and "1.2.3" stops at the second point with 1.2. A D works as an exponent mark like e ("2D2"
// is 200), and an exponent without digits is dropped ("1e" is 1). Text with no number at all gives
// 0, not a failure.
TEST(ConversionNomina, Numeros)
{
    const struct {
        const char* texto;
        double esperado;
    } casos[] = {
        {"12", 12},      {"01 05", 105},  {" -3.5x", -3.5}, {"1.2.3", 1.2}, {"", 0},       {"abc", 0},
        {"&HFF", 255},   {"&O17", 15},    {"1e3", 1000},    {"2D2", 200},   {"\t7\n", 7}, {"+4", 4},
        {"1e", 1},       {".5", 0.5},
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(conv::numero(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

// The flag is decided on the numeric value and is true for one alone. " 1", "1.0" and "01" pass
// because they convert to 1, while -1, 2 and the word True count as false.
TEST(ConversionNomina, BanderaSoloUno)
{
    for (const char* t : {"1", " 1", "1.0", "01"}) EXPECT_TRUE(conv::bandera(QString::fromLatin1(t))) << t;
    for (const char* t : {"0", "", "-1", "2", "S", "True"}) EXPECT_FALSE(conv::bandera(QString::fromLatin1(t))) << t;
}

// Dates are read as day/month/year and out-of-range parts roll over: month 13 of 2020 is January
// 2021, and day 0 of March 2020 is the last of February, the 29th in a leap year. Two-digit years
// split between centuries, with 05 read as 2005 and 75 as 1975.
TEST(ConversionNomina, Fechas)
{
    const struct {
        const char* texto;
        QDate esperada;
    } casos[] = {
        {"15/03/2020", QDate(2020, 3, 15)}, {"31/12/1999", QDate(1999, 12, 31)}, {"01/13/2020", QDate(2021, 1, 1)},
        {"00/03/2020", QDate(2020, 2, 29)}, {"05/06/05", QDate(2005, 6, 5)},     {"05/06/75", QDate(1975, 6, 5)},
        {"30/12/1899", QDate(1899, 12, 30)},
    };
    for (const auto& c : casos) EXPECT_EQ(conv::fecha(QString::fromLatin1(c.texto)), c.esperada) << c.texto;
    // Text without three numeric parts split by slashes throws FalloFila instead of yielding a
    // zero date, so a bad date can fail its row. The empty text is in this group too.
    for (const char* t : {"", "2020-03-15", "aa/bb/cccc", "15/03"})
        EXPECT_THROW(conv::fecha(QString::fromLatin1(t)), kv::payroll::FalloFila) << t;
}

TEST(ConversionNomina, RellenoYCabeza)
{
    // The result is 30 characters long in both directions: "AB" gains 28 blanks on the right, and
    // 40 characters lose the last 10.
    EXPECT_EQ(conv::relleno30(QStringLiteral("AB")), QStringLiteral("AB").leftJustified(30));
    EXPECT_EQ(conv::relleno30(QString(40, QLatin1Char('x'))).size(), 30);
    // The head is one letter followed by ddMMyy, so A150320 gives 15 March 2020 and the second
    // group, B010119, is ignored.
    EXPECT_EQ(conv::cabezaMovimientos(QStringLiteral("A150320B010119")), QDate(2020, 3, 15));
    // A head too short to hold a whole date gives the zero date here, unlike fecha, which throws.
    EXPECT_EQ(conv::cabezaMovimientos(QStringLiteral("A1503")), Sql::zeroDate());
}

// The lookup takes the name with its brackets and ignores case, as the lower-case periods entry
// shows. A name it does not know gives 0.
TEST(NumeroTabla, NombresDeTablas)
{
    const struct {
        const char* nombre;
        int numero;
    } casos[] = {
        {"[CATALOGO EMPLEADOS]", 1}, {"[catalogo periodos]", 3}, {"[CATALOGO PUESTOS]", 4}, {"[INSTALACION DE EMPRESA]", 5},
        {"[CATALOGO CONCEPTOS]", 6}, {"[CATALOGO CENTROS DE COSTOS]", 7}, {"[CATALOGO NOMINAS]", 8},
        {"[CATALOGO CONTRATISTAS]", 10}, {"[INSTALACION DE CLASES LABORALES]", 12}, {"[CATALOGO DATOS ADICIONALES]", 13},
        {"[CONFIGURACION DE EMPRESA]", 14}, {"[CATALOGO EMPLEADOS DATOS ADICIONALES]", 15}, {"[CATALOGO AGRUPADORES]", 16},
        {"[TABULADOR POR DEPARTAMENTO]", 17}, {"[VACACIONES SALDOS]", 18}, {"[OTRA TABLA]", 0},
    };
    for (const auto& c : casos) EXPECT_EQ(kv::payroll::numeroTabla(QString::fromLatin1(c.nombre)), c.numero) << c.nombre;
}

// The empty subclass gives these cases a suite name of their own while they use the shared fixture
// unchanged.
class EscritorTest : public kvtest::SyncTest {};

// Stored 2 and 5; rows 1 (lower than all), 2 (same), 3 (between), 5 (changed), 9 (past the end).
TEST_P(EscritorTest, MezclaPorLlaveInsertaActualizaYCuenta)
{
    // The stored PDIADESC differs from the NNNNNNN an insert writes, so an update that touched the
    // column would show up below.
    exec(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, PTURNOS, PDIADESC) VALUES (2, 'DOS', 'X', 'SNNNNNN')"));
    exec(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, PTURNOS, PDIADESC) VALUES (5, 'CINCO', 'X', 'SNNNNNN')"));
    EscritorTablas e;
    ASSERT_EQ(e.Tabla(QStringLiteral("[CATALOGO PUESTOS]"), false), 4);
    // Rows come in ascending numeric key order, with 10 after 9; as text 10 would sort before 2.
    // Both lie past the last stored key, so the merge must go on inserting after the stored rows
    // run out.
    for (const char* f : {"1|UNO", "2|DOS", "3|TRES", "5|CINCO NUEVO", "9|NUEVE", "10|DIEZ"})
        EXPECT_TRUE(e.InsertaDatos(QString::fromUtf8(f)));
    ASSERT_TRUE(e.termina());
    // Keys 1, 3, 9 and 10 are inserts and 5 is the one update. Row 2 matches what is stored and
    // adds to neither counter, which leaves 2 + 4 = 6 rows in the table.
    EXPECT_EQ(e.contadores.insertados, 4);
    EXPECT_EQ(e.contadores.actualizados, 1);
    EXPECT_EQ(contar(QStringLiteral("CATALOGO PUESTOS")), 6);
    EXPECT_EQ(valor(QStringLiteral("SELECT ISHDESC FROM [CATALOGO PUESTOS] WHERE CVEID = 5")).toString(), QStringLiteral("CINCO NUEVO"));
    // An update leaves the attendance columns; an insert gets the defaults (an empty text is
    // filled with one blank before the save).
    EXPECT_EQ(valor(QStringLiteral("SELECT PDIADESC FROM [CATALOGO PUESTOS] WHERE CVEID = 5")).toString(), QStringLiteral("SNNNNNN"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PDIADESC FROM [CATALOGO PUESTOS] WHERE CVEID = 3")).toString(), QStringLiteral("NNNNNNN"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PTURNOS FROM [CATALOGO PUESTOS] WHERE CVEID = 9")).toString(), QStringLiteral(" "));
}

// The second pass sends the same 60 characters to a row that already holds the first 50. It is
// still counted as one change, so a row with a cut description never compares as equal and is
// written again on each run.
TEST_P(EscritorTest, DescripcionLargaSeCortaYCuentaCadaVez)
{
    const QString larga(60, QLatin1Char('P'));
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        EscritorTablas e;
        e.Tabla(QStringLiteral("[CATALOGO PUESTOS]"), false);
        EXPECT_TRUE(e.InsertaDatos(QStringLiteral("7|") + larga));
        EXPECT_TRUE(e.termina());
        // The sum is checked because the first pass inserts key 7 and the second finds it stored.
        EXPECT_EQ(e.contadores.insertados + e.contadores.actualizados, 1) << vuelta;
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT ISHDESC FROM [CATALOGO PUESTOS] WHERE CVEID = 7")).toString(), larga.left(50));
}

TEST_P(EscritorTest, FilaIgualNoSeGuardaNiCuenta)
{
    EscritorTablas e;
    e.Tabla(QStringLiteral("[INSTALACION DE CLASES LABORALES]"), false);
    EXPECT_TRUE(e.InsertaDatos(QStringLiteral("3|CLASE|1.5|a|b|c|2|d|e|f|1")));
    e.termina();
    // A second writer starts with its own counters at zero, so what it reports belongs to the
    // repeated rows alone.
    EscritorTablas otra;
    otra.Tabla(QStringLiteral("[INSTALACION DE CLASES LABORALES]"), false);
    EXPECT_TRUE(otra.InsertaDatos(QStringLiteral("3|CLASE|1.5|a|b|c|2|d|e|f|1")));
    // The new key 4 shows that the second writer does save, so the zero updates come from row 3
    // being equal and not from an idle table.
    EXPECT_TRUE(otra.InsertaDatos(QStringLiteral("4|OTRA|0|a|b|c|2|d|e|f|1")));
    otra.termina();
    EXPECT_EQ(otra.contadores.actualizados, 0);
    EXPECT_EQ(otra.contadores.insertados, 1);
}

// Periods: an existing period keeps its calculation dates; a new one gets the zero date in both.
TEST_P(EscritorTest, PeriodosPorSentenciaConservanFechasDeCalculo)
{
    // The first date fills IPFECI and IPFECF and the second fills IPFECIPRE and IPFECFPRE, so a
    // mix-up between the two pairs would be visible afterwards.
    exec(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF, IPFECIPRE, IPFECFPRE) VALUES "
                        "(1, 1, 'VIEJO', %1, %1, %2, %2)")
             .arg(Sql::sqlDate(QDate(2020, 1, 1)), Sql::sqlDate(QDate(2019, 12, 28))));
    EscritorTablas e;
    ASSERT_EQ(e.Tabla(QStringLiteral("[CATALOGO PERIODOS]"), true), 3);
    // The period number comes before its type, and the end date before the start date: the first
    // row is number 1 of type 1, ending on 7 January and starting on the 1st.
    EXPECT_TRUE(e.InsertaDatos(QStringLiteral("1|1|07/01/2020|01/01/2020|1|ENE|SEM 1")));
    EXPECT_TRUE(e.InsertaDatos(QStringLiteral("2|1|14/01/2020|08/01/2020|1|ENE|SEM 2")));
    e.termina();
    // Period 1 is rewritten, as its new name below proves, yet actualizados stays 0. On this path
    // only the new period 2 reaches a counter.
    EXPECT_EQ(e.contadores.insertados, 1);
    EXPECT_EQ(e.contadores.actualizados, 0);
    // The chained arg calls fill the lowest marker first, so the column name has to be given
    // before the period number.
    const QString sel = QStringLiteral("SELECT %1 FROM [CATALOGO PERIODOS] WHERE IPTIPO = 1 AND IPNO = %2");
    EXPECT_EQ(valor(sel.arg(QStringLiteral("IPNOM")).arg(1)).toString(), QStringLiteral("SEM 1"));
    EXPECT_EQ(nConnection::toDateTime(valor(sel.arg(QStringLiteral("IPFECF")).arg(1))).date(), QDate(2020, 1, 7));
    EXPECT_EQ(nConnection::toDateTime(valor(sel.arg(QStringLiteral("IPFECIPRE")).arg(1))).date(), QDate(2019, 12, 28));
    EXPECT_EQ(nConnection::toDateTime(valor(sel.arg(QStringLiteral("IPFECIPRE")).arg(2))).date(), Sql::zeroDate());
}

TEST_P(EscritorTest, FilaQueNoConvierteSeReportaYNoCuenta)
{
    EscritorTablas e;
    e.Tabla(QStringLiteral("[CATALOGO PERIODOS]"), false);
    // The ISO date is one that fecha refuses, and the failure comes back as false from
    // InsertaDatos instead of escaping as an exception.
    EXPECT_FALSE(e.InsertaDatos(QStringLiteral("1|1|2020-01-07|01/01/2020|1|ENE|SEM 1")));
    // A row with too few fields fails the same way as one with a bad value.
    EXPECT_FALSE(e.InsertaDatos(QStringLiteral("1|1")));
    // A good row after two failed ones is still saved, so a failed row does not end the table.
    EXPECT_TRUE(e.InsertaDatos(QStringLiteral("2|1|14/01/2020|08/01/2020|1|ENE|SEM 2")));
    e.termina();
    EXPECT_EQ(e.contadores.insertados, 1);
    // Each failed row raises one message of its own, which gives two for this table.
    EXPECT_EQ(boxes().prompts().size(), 2);
    EXPECT_EQ(contar(QStringLiteral("CATALOGO PERIODOS")), 1);
}

TEST_P(EscritorTest, TablasSinEscrituraNoCuentan)
{
    // The first name has a table number (5) and the second has none (0), yet both behave alike:
    // rows are accepted with true and no counter moves, errors included.
    for (const char* t : {"[INSTALACION DE EMPRESA]", "[TABLA DESCONOCIDA]"}) {
        EscritorTablas e;
        e.Tabla(QString::fromLatin1(t), true);
        EXPECT_TRUE(e.InsertaDatos(QStringLiteral("1|2|3")));
        e.termina();
        EXPECT_EQ(e.contadores.insertados + e.contadores.actualizados + e.contadores.errores, 0) << t;
    }
}

// A cancelled or failed table is rolled back whole, the emptying included.
TEST_P(EscritorTest, TablaNoConfirmadaSeDeshace)
{
    exec(QStringLiteral("INSERT INTO [Vacaciones Saldos] (ATRAB, AIMPO, AUNSA) VALUES (1, 2, 3)"));
    EscritorTablas e;
    // Opening this table starts by emptying it inside the transaction, so the row stored above is
    // at stake from here on.
    ASSERT_EQ(e.Tabla(QStringLiteral("[VACACIONES SALDOS]"), false), 18);
    EXPECT_TRUE(e.InsertaDatos(QStringLiteral("5|1|2")));
    EXPECT_TRUE(e.InsertaDatos(QStringLiteral("6|1|2")));
    // Passing false asks for the rollback, and the result is false as well, so callers can tell
    // that nothing was kept.
    EXPECT_FALSE(e.termina(false));
    // One row with ATRAB 1 means that the old row is back and that rows 5 and 6 are gone.
    EXPECT_EQ(contar(QStringLiteral("Vacaciones Saldos")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT ATRAB FROM [Vacaciones Saldos]")).toLongLong(), 1);
}

TEST_P(EscritorTest, SaldosYTabuladorSeVacianYSeInsertan)
{
    exec(QStringLiteral("INSERT INTO [Vacaciones Saldos] (ATRAB, AIMPO, AUNSA) VALUES (1, 2, 3)"));
    EscritorTablas e;
    e.Tabla(QStringLiteral("[VACACIONES SALDOS]"), false);
    // The key equals that of the stored row, but the table has been emptied first, so the row
    // counts as an insert and not as an update.
    EXPECT_TRUE(e.InsertaDatos(QStringLiteral("1|4.5|100")));
    e.termina();
    EXPECT_EQ(e.contadores.insertados, 1);
    // The second field goes to AUNSA and the third to AIMPO, the reverse of the column order in
    // the INSERT above. The values 4.5 and 100 differ so that a swap would fail.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT AUNSA FROM [Vacaciones Saldos] WHERE ATRAB = 1")).toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT AIMPO FROM [Vacaciones Saldos] WHERE ATRAB = 1")).toDouble(), 100);

    EscritorTablas t;
    t.Tabla(QStringLiteral("[TABULADOR POR DEPARTAMENTO]"), false);
    EXPECT_TRUE(t.InsertaDatos(QStringLiteral("1|2|350.5|6")));
    EXPECT_FALSE(t.InsertaDatos(QStringLiteral("2|2|mucho|6"))); // a text the number column refuses
    t.termina();
    // The row refused by the database neither counts nor undoes the one accepted before it.
    EXPECT_EQ(t.contadores.insertados, 1);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT SUELDO FROM [TABULADOR POR DEPARTAMENTO] WHERE NTRAB = 1")).toDouble(), 350.5);
}

// The seniority pay bases are written by key and survive a run.
TEST_P(EscritorTest, BasesDeAntiguedadPorLlave)
{
    exec(QStringLiteral("INSERT INTO [Instalacion de Bases de Pago por Antiguedad] (CVEID, Nombre) VALUES (9, 'QUEDA')"));
    EscritorTablas e;
    ASSERT_EQ(e.Tabla(QStringLiteral("[Instalacion de Bases de Pago por Antiguedad]"), true), kv::payroll::kTablaBasesAntiguedad);
    // Commas belong to the value and only the bar separates fields, so the list 100,200 is stored
    // whole as text in IMPORTE1.
    EXPECT_TRUE(e.InsertaDatos(QStringLiteral("1|BASE|0,1,5|100,200|300")));
    EXPECT_TRUE(e.InsertaDatos(QStringLiteral("9|CAMBIA|||")));
    e.termina();
    // Row 9 is updated in place and row 1 is added. Unlike the balances, this table is not emptied
    // first.
    EXPECT_EQ(contar(QStringLiteral("Instalacion de Bases de Pago por Antiguedad")), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM [Instalacion de Bases de Pago por Antiguedad] WHERE CVEID = 9")).toString(),
              QStringLiteral("CAMBIA"));
    EXPECT_EQ(valor(QStringLiteral("SELECT IMPORTE1 FROM [Instalacion de Bases de Pago por Antiguedad] WHERE CVEID = 1")).toString(),
              QStringLiteral("100,200"));
}

KV_DB_TEST_SUITE(EscritorTest);
