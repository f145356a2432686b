// What the payroll synchronisation writes back into the payroll company's database (an outside
// database: an SQLite file, or a PostgreSQL database of its own on the PostgreSQL run) and the
// helpers it reads there.
#include "SyncBaseFixture.h"
#include "core/Db.h"
#include "core/tConfigEmpresa.h"
#include "payroll/sync/EscrituraNomina.h"

using namespace kvtest;

namespace syncEscritura {

// Two databases are in play with tables of nearly the same names. Helpers built on externa write
// to the payroll side, and empresa writes to the company's own, so picking the wrong one would
// test the wrong direction of the copy.
class EscrituraTest : public SyncBaseTest {
protected:
    void SetUp() override
    {
        SyncBaseTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the payroll tables are created.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* t : {"CREATE TABLE [Catalogo empleados] (NTRAB INTEGER, NVIGENTE SMALLINT, NDISP7 VARCHAR(20))",
                              "CREATE TABLE [Catalogo Empleados Movimientos] (MTRAB INTEGER, MTIPO VARCHAR(1), MFECHA TIMESTAMP)"})
            externa(QString::fromLatin1(t));
    }
    void nomina(const QString& sql, const QVariantList& p = {}) { externa(sql, p); }
    // Without conPago the payroll table lacks RolPeriodoPago, which makes the copy fail. The row
    // for employee 9 is a marker: its presence afterwards tells whether the table was replaced.
    void roles(bool conPago)
    {
        nomina(QStringLiteral("CREATE TABLE [Registro de Roles Vacacionales] (RolEmpCve INTEGER, RolYear INTEGER, RolPeriodos INTEGER, "
                              "PeriodoClave INTEGER, PeriodoRol INTEGER, PeriodoTipo INTEGER, PeriodoS20 INTEGER, "
                              "PeriodoComplemento INTEGER, PeriodoFecha DOUBLE PRECISION, RolComentario VARCHAR(255), "
                              "RolUsuario INTEGER, RolFechaMod TIMESTAMP, RolAntiguedad VARCHAR(50), RolPeriodoAnterior INTEGER, "
                              "RolEstatus INTEGER, RolTipoNomina INTEGER")
               + (conPago ? QStringLiteral(", RolPeriodoPago INTEGER)") : QStringLiteral(")")));
        nomina(QStringLiteral("INSERT INTO [Registro de Roles Vacacionales] (RolEmpCve, RolYear, RolPeriodos) VALUES (9, 2023, 1)"));
    }
    // PeriodoClave is ten times the period, so period 2 carries 20 and a mix-up of the two columns
    // shows. The values are bound, which lets a comment contain a quote.
    void rol(long emp, int anio, int periodo, const QString& comentario)
    {
        empresa(QStringLiteral("INSERT INTO [REGISTRO DE ROLES VACACIONALES2] (RolEmpCve, RolYear, RolPeriodos, PeriodoClave, "
                               "RolComentario, RolFechaMod) VALUES (?,?,?,?,?,?)"),
                {qlonglong(emp), anio, periodo, periodo * 10, comentario, QStringLiteral("2024-02-01 10:30:00")});
    }
    // Rows are sorted so that lists can be compared directly. Columns left null read as 0 or as
    // empty text, which is why the marker row appears as 9/2023/1/0/. The comment is filled in
    // last, so a percent marker inside it could not be replaced by a later value.
    QStringList filasRoles()
    {
        QStringList r;
        nRecordset rs = base.c.open(QStringLiteral("SELECT * FROM [Registro de Roles Vacacionales] ORDER BY RolEmpCve, RolYear, RolPeriodos"));
        for (; !rs.eof(); rs.moveNext())
            r << QStringLiteral("%1/%2/%3/%4/%5").arg(rs.toLong(QStringLiteral("RolEmpCve"))).arg(rs.toLong(QStringLiteral("RolYear")))
                     .arg(rs.toLong(QStringLiteral("RolPeriodos"))).arg(rs.toLong(QStringLiteral("PeriodoClave")))
                     .arg(rs.text(QStringLiteral("RolComentario")));
        return r;
    }
};

// The shift depends on the range: 101 to 200 adds 300, 201 to 250 adds 600, and 251 to 300 adds
// 650. So 200 becomes 500 while 201 becomes 801. Numbers outside these ranges, zero and negatives
// included, come back unchanged, and the cases sit on both sides of each limit.
TEST(EscrituraConceptos, IncreasedConceptNumbers)
{
    const int casos[][2] = {{0, 0}, {100, 100}, {101, 401}, {150, 450}, {200, 500}, {201, 801}, {220, 820},
                            {250, 850}, {251, 901}, {300, 950}, {301, 301}, {-5, -5}};
    for (const auto& c : casos) EXPECT_EQ(EscrituraNomina::conceptoIncrementado(c[0]), c[1]) << c[0];
}

TEST_P(EscrituraTest, ConceptSettingIsRenumberedOnlyInsideTheRanges)
{
    ASSERT_TRUE(EscrituraNomina::ValidaConceptoIncremento(150, QStringLiteral("C_VAC_APLI")));
    ConfigEmpresa().Leer(true);
    EXPECT_EQ(ConfigEmpresa().VALOR(QStringLiteral("C_VAC_APLI")).trimmed(), QStringLiteral("450"));
    // Numbers outside the ranges also return true, but they write nothing: the setting still reads
    // 450 and not 301 or 0.
    ASSERT_TRUE(EscrituraNomina::ValidaConceptoIncremento(301, QStringLiteral("C_VAC_APLI")));
    ASSERT_TRUE(EscrituraNomina::ValidaConceptoIncremento(0, QStringLiteral("C_VAC_APLI")));
    ConfigEmpresa().Leer(true);
    EXPECT_EQ(ConfigEmpresa().VALOR(QStringLiteral("C_VAC_APLI")).trimmed(), QStringLiteral("450"));
}

TEST_P(EscrituraTest, MovementHistoryNewestFirstWithoutSalaryChanges)
{
    const struct {
        long emp;
        const char* tipo;
        QDate fecha;
    } movs[] = {{5, "A", QDate(2021, 3, 15)}, {5, "M", QDate(2022, 1, 1)}, {5, "B", QDate(2023, 6, 30)}, {6, "A", QDate(2020, 1, 2)}};
    for (const auto& m : movs)
        nomina(QStringLiteral("INSERT INTO [Catalogo Empleados Movimientos] (MTRAB, MTIPO, MFECHA) VALUES (?,?,?)"),
               {qlonglong(m.emp), QString::fromLatin1(m.tipo), QDateTime(m.fecha, QTime(0, 0))});
    // The months run from January 2000 (i = 0) to January 2002 (i = 24), with R on even i and B on
    // odd.
    for (int i = 0; i < 25; ++i)
        nomina(QStringLiteral("INSERT INTO [Catalogo Empleados Movimientos] (MTRAB, MTIPO, MFECHA) VALUES (7,?,?)"),
               {i % 2 ? QStringLiteral("B") : QStringLiteral("R"), QDateTime(QDate(2000, 1, 1).addMonths(i), QTime(0, 0))});

    const QString h5 = EscrituraNomina::GeneraEmpMovtos(base.c, 5);
    // Each movement takes seven characters, a letter and ddMMyy, and the text is padded to 140.
    // The M movement is left out, and the one of employee 6 does not leak in.
    EXPECT_EQ(h5, QStringLiteral("B300623A150321").leftJustified(140, QLatin1Char(' ')));
    // An employee without movements gives 140 blanks, not an empty text, so the width stays fixed.
    EXPECT_EQ(EscrituraNomina::GeneraEmpMovtos(base.c, 99), QString(140, QLatin1Char(' ')));
    // 25 movements: the 20 newest fill the text exactly.
    const QString h7 = EscrituraNomina::GeneraEmpMovtos(base.c, 7);
    EXPECT_EQ(h7.size(), 140);
    // Twenty movements of seven characters make 140, so i = 24 down to 5 fit and the five oldest
    // drop out. The first is R of January 2002 and the last is B of June 2000.
    EXPECT_TRUE(h7.startsWith(QStringLiteral("R010102"))) << h7.toStdString();
    EXPECT_TRUE(h7.endsWith(QStringLiteral("B010600"))) << h7.toStdString();
}

TEST_P(EscrituraTest, ShiftsGoToTheMatchingActivePayrollEmployeesOnly)
{
    // Payroll employee 4 is inactive here, while on the company side below it is employee 2, so
    // each side's filter is tested on its own.
    for (const auto& e : {std::tuple{1, 1, "x"}, std::tuple{2, 1, "antes"}, std::tuple{3, 1, ""}, std::tuple{4, 0, "baja"}})
        nomina(QStringLiteral("INSERT INTO [Catalogo empleados] (NTRAB, NVIGENTE, NDISP7) VALUES (?,?,?)"),
               {std::get<0>(e), std::get<1>(e), QString::fromLatin1(std::get<2>(e))});
    for (const auto& e : {std::tuple{1, 1, 7}, std::tuple{2, 0, 8}, std::tuple{3, 1, 9}, std::tuple{4, 1, 10}})
        empresa(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NVIGENTE, NTURNO) VALUES (?,?,?)"),
                {std::get<0>(e), std::get<1>(e), std::get<2>(e)});
    // The result counts the company's active employees (1, 3 and 4), not the payroll rows changed,
    // which are only two.
    EXPECT_EQ(EscrituraNomina::ActualizaTurnos(base.c), 3);
    QStringList r;
    nRecordset rs = base.c.open(QStringLiteral("SELECT NTRAB, NDISP7 FROM [Catalogo empleados] ORDER BY NTRAB"));
    for (; !rs.eof(); rs.moveNext()) r << rs.text(QStringLiteral("NTRAB")) + QLatin1Char('=') + rs.text(QStringLiteral("NDISP7"));
    // Employee 2 keeps its text because the company has it inactive, and 4 because the payroll
    // does.
    EXPECT_EQ(r, (QStringList{"1=7", "2=antes", "3=9", "4=baja"}));
}

TEST_P(EscrituraTest, NoActiveEmployeesWritesNothing)
{
    nomina(QStringLiteral("INSERT INTO [Catalogo empleados] (NTRAB, NVIGENTE, NDISP7) VALUES (1, 1, 'x')"));
    // With no company employees the call returns 0 without a message, and the payroll value is
    // left as it was instead of being cleared.
    EXPECT_EQ(EscrituraNomina::ActualizaTurnos(base.c), 0);
    EXPECT_TRUE(boxes().prompts().isEmpty());
    EXPECT_EQ(base.c.scalar(QStringLiteral("SELECT NDISP7 FROM [Catalogo empleados]")).toString(), QStringLiteral("x"));
}

TEST_P(EscrituraTest, VacationRosterOfTheYearReplacesThePayrollTable)
{
    roles(true);
    // No rows for the year: the payroll table stays as it is.
    EXPECT_EQ(EscrituraNomina::ActualizaRegistrosVacacionales(base.c, 2024), 0);
    EXPECT_EQ(filasRoles(), QStringList{QStringLiteral("9/2023/1/0/")});

    // The quote in the comment must survive the copy, and the null comment of the next row must
    // arrive as empty text.
    rol(1, 2024, 1, QStringLiteral("d'Arc"));
    rol(1, 2024, 2, QString());
    rol(2, 2023, 1, QStringLiteral("otro año"));
    // Only the two rows of 2024 are copied. The marker row goes although it belongs to 2023,
    // because the whole payroll table is replaced and not just the requested year.
    EXPECT_EQ(EscrituraNomina::ActualizaRegistrosVacacionales(base.c, 2024), 2);
    EXPECT_EQ(filasRoles(), (QStringList{"1/2024/1/10/d'Arc", "1/2024/2/20/"}));
}

TEST_P(EscrituraTest, FailedRosterCopyKeepsThePayrollRows)
{
    roles(false); // the payroll table lacks a column the company's rows carry
    rol(1, 2024, 1, QString());
    // Failure is -1, which keeps it apart from the 0 returned when the year has no rows.
    EXPECT_EQ(EscrituraNomina::ActualizaRegistrosVacacionales(base.c, 2024), -1);
    // The marker row is still there, so the removal of the old rows is undone together with the
    // failed copy. The zero depth below shows that no transaction stays open on the connection.
    EXPECT_EQ(filasRoles(), QStringList{QStringLiteral("9/2023/1/0/")});
    EXPECT_EQ(base.c.transactionDepth(), 0);
}

KV_DB_TEST_SUITE(EscrituraTest);

} // namespace syncEscritura
