// The hour bank and the annual balances: running balances and the movement grid, the reset
// writer, the balance-kind texts, the used-hours arithmetic and the daily economic-time grant.
#include "EngineFixture.h"

#include "controls/nGrid.h"
#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "engine/RutinasAsistenciaHoras.h"

#include <QDate>

using namespace RutinasAsistencia;

namespace {

class BolsaHorasTest : public kvtest::EngineTest {
protected:
    // One movement: date, consecutive, balance kind, movement kind, hours, permit.
    void mov(long emp, const QDate& f, int cons, int tipoSaldo, int tipoMov, double horas, int permiso = 0,
             const QDate& ini = QDate(), const QDate& fin = QDate())
    {
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [Movimientos de Horas Consumidas] (EMPLEADO, FECHA, CONSECUTIVO, TipoSaldo, "
                                               "TipoMovimiento, HorasAplicadas, PermisoEspecial, Saldo, Usuario, FechaIni, FechaFin) "
                                               "VALUES (?,?,?,?,?,?,?,0,1,?,?)"),
                                {qlonglong(emp), f, cons, tipoSaldo, tipoMov, horas, permiso,
                                 ini.isValid() ? QVariant(ini) : QVariant(QDate(1899, 12, 30)),
                                 fin.isValid() ? QVariant(fin) : QVariant(QDate(1899, 12, 30))}),
                  0)
            << cnn().lastError().description.toStdString();
    }
    void saldoAnual(long emp, int anio, int tipo, double ant, double act, double dis, double can)
    {
        exec(QStringLiteral("INSERT INTO [SALDOS ANUALES] (IPYEAR, ATRAB, TIPO, UNI, ANTERIOR, ACTUAL, DISFRUTADA, CANCELADA, SALDO, USUARIOID) "
                            "VALUES (%1,%2,%3,0,%4,%5,%6,%7,%8,0)")
                 .arg(anio).arg(emp).arg(tipo).arg(ant).arg(act).arg(dis).arg(can).arg(ant + act - dis - can));
    }
    QList<double> fila(long emp, int anio, int tipo)
    {
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [SALDOS ANUALES] WHERE ATRAB = ? AND IPYEAR = ? AND TIPO = ?"),
                                   {qlonglong(emp), anio, tipo});
        if (rs.eof()) return {};
        QList<double> out;
        for (const char* c : {"ANTERIOR", "ACTUAL", "DISFRUTADA", "CANCELADA", "SALDO", "USUARIOID"})
            out << rs.toDouble(QString::fromLatin1(c));
        return out;
    }
    void usarTec(bool on, const QString& horas = QStringLiteral("40"))
    {
        ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("USARTEC"), on));
        ConfigEmpresa().Leer(true);
        ASSERT_TRUE(RegisterPut(QStringLiteral("TECOHRAS"), horas));
    }
};

const QDate d0(2024, 1, 10);

} // namespace

// The running balance of the movement kinds, as the list and the grid show it.
TEST_P(BolsaHorasTest, RunningBalanceAndGridRows)
{
    empleado(15, 0);
    mov(15, d0, 1, 1, MovReinicio, 10, 0, QDate(2024, 1, 1), QDate(2024, 12, 31));
    mov(15, d0.addDays(1), 1, 1, MovPermiso, 3, 12);
    mov(15, d0.addDays(2), 1, 1, MovTiempoXTiempo, 2);
    mov(15, d0.addDays(3), 1, 1, 7, 50); // unknown kind: no text, no effect
    mov(15, d0.addDays(4), 1, 1, MovAjuste, 1);
    mov(15, d0.addDays(4), 2, 2, MovAjuste, 100); // the other bank

    nGrid grid;
    grid.setCols(8);
    QDate ini, fin;
    EXPECT_DOUBLE_EQ(MovimientosySaldoHoras(1, 15, &grid, ini, fin), 10);
    ASSERT_EQ(grid.Rows(), 5);
    struct Fila { QString texto; double horas, saldo; int tipo; };
    const Fila esperado[] = {{"Saldo inicial/Reinicio", 10, 10, 1}, {"Permiso especial#12", 3, 7, 2},
                             {"Tiempo x Tiempo acum.", 2, 9, 3},    {"", 50, 9, 7},
                             {"Ajuste de saldo", 1, 10, 99}};
    for (int r = 1; r <= 5; ++r) {
        const Fila& e = esperado[r - 1];
        EXPECT_EQ(grid.TextMatrix(r, ColHoras::Texto).toString(), e.texto) << r;
        EXPECT_DOUBLE_EQ(grid.TextMatrix(r, ColHoras::Horas).toDouble(), e.horas) << r;
        EXPECT_DOUBLE_EQ(grid.TextMatrix(r, ColHoras::Saldo).toDouble(), e.saldo) << r;
        EXPECT_EQ(grid.TextMatrix(r, ColHoras::Tipo).toInt(), e.tipo) << r;
    }
    EXPECT_EQ(grid.TextMatrix(1, ColHoras::Fecha).toDate(), d0);
    EXPECT_EQ(grid.TextMatrix(1, ColHoras::Inicio).toDate(), QDate(2024, 1, 1));
    EXPECT_EQ(ini, QDate(2024, 1, 1));
    EXPECT_EQ(fin, QDate(2024, 12, 31));

    // A later reset makes the balance whatever came before.
    mov(15, d0.addDays(9), 1, 1, MovReinicio, 5, 0, QDate(2024, 2, 1), QDate(2024, 6, 30));
    EXPECT_DOUBLE_EQ(MovimientosySaldoHoras(1, 15, &grid, ini, fin), 5);
    EXPECT_EQ(grid.Rows(), 6);
    EXPECT_EQ(fin, QDate(2024, 6, 30));
    EXPECT_DOUBLE_EQ(MovimientosySaldoHoras(2, 15), 100);

    // No movements: balance 0, an empty grid, the caller's dates untouched.
    QDate a(2000, 1, 1), b(2000, 2, 2);
    EXPECT_DOUBLE_EQ(MovimientosySaldoHoras(1, 99, &grid, a, b), 0);
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_EQ(a, QDate(2000, 1, 1));
    EXPECT_EQ(b, QDate(2000, 2, 2));
}

// Rows stored with balance kind 0 by older writers belong to the economic-time bank: they show
// in its list and count in its balance, in date order; kind 0 alone orders by movement kind.
TEST_P(BolsaHorasTest, KindZeroRowsCountForEconomicTime)
{
    empleado(15, 0);
    mov(15, d0, 0, 0, MovReinicio, 8);
    mov(15, d0.addDays(1), 1, 1, MovPermiso, 2);
    mov(15, d0.addDays(2), 0, 0, MovAjuste, 1);
    mov(15, d0.addDays(3), 1, 0, MovPermiso, 1);
    EXPECT_DOUBLE_EQ(MovimientosySaldoHoras(1, 15), 6);
    EXPECT_EQ(MovimientosHoras(1, 15).size(), 4);
    EXPECT_DOUBLE_EQ(MovimientosySaldoHoras(2, 15), 0);

    // Kind 0 alone: the reset first whatever its date.
    mov(15, d0.addDays(-5), 0, 0, MovPermiso, 4);
    const QList<MovimientoHoras> l = MovimientosHoras(0, 15);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l.first().tipoMovimiento, MovReinicio);
    EXPECT_DOUBLE_EQ(l.last().saldo, 8 - 4 - 1 + 1);
}

TEST_P(BolsaHorasTest, GridGrowsPastThirtyMovements)
{
    empleado(15, 0);
    mov(15, d0, 1, 1, MovReinicio, 40);
    for (int i = 1; i <= 34; ++i) mov(15, d0.addDays(i), 1, 1, MovPermiso, 1, 3);
    nGrid grid;
    grid.setCols(8);
    QDate a, b;
    EXPECT_DOUBLE_EQ(MovimientosySaldoHoras(1, 15, &grid, a, b), 6);
    EXPECT_EQ(grid.Rows(), 35);
    EXPECT_DOUBLE_EQ(grid.TextMatrix(35, ColHoras::Saldo).toDouble(), 6);
    EXPECT_EQ(grid.TextMatrix(35, ColHoras::Fecha).toDate(), d0.addDays(34));
}

// The reset writer numbers its movement with the balance kind: a second write of the same
// employee, date and kind updates it; the other kind is a row of its own.
TEST_P(BolsaHorasTest, ResetMovementIsWrittenOnce)
{
    empleado(15, 0);
    ActualizaMovimientosSaldosHorasTE(15, 2024, d0, 40, MovReinicio, 1);
    ActualizaMovimientosSaldosHorasTE(15, 2024, d0, 32, MovReinicio, 1);
    ActualizaMovimientosSaldosHorasTE(15, 2024, d0, 6, MovAjuste, 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Movimientos de Horas Consumidas]"), 2);
    const QList<MovimientoHoras> l = MovimientosHoras(1, 15);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].consecutivo, 1);
    EXPECT_DOUBLE_EQ(l[0].horas, 32);
    EXPECT_EQ(l[0].inicio, QDate(2024, 1, 1));
    EXPECT_EQ(l[0].fin, QDate(2024, 12, 31));
    const QList<MovimientoHoras> t = MovimientosHoras(2, 15);
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].consecutivo, 2);
    EXPECT_EQ(t[0].tipoMovimiento, MovAjuste);
    // Neither SaldoHoras nor the annual balance is written.
    EXPECT_DOUBLE_EQ(ConsultaSaldoHoras(15), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [SALDOS ANUALES]"), 0);
    EXPECT_EQ(SiguienteConsecutivoHoras(15, d0), 3);
    EXPECT_EQ(SiguienteConsecutivoHoras(15, d0.addDays(1)), 1);
}

TEST_P(BolsaHorasTest, EmployeeBalance)
{
    empleado(15, 0);
    EXPECT_DOUBLE_EQ(ConsultaSaldoHoras(15), 0);
    EXPECT_TRUE(GrabaSaldoHoras(15, 7.5));
    EXPECT_DOUBLE_EQ(ConsultaSaldoHoras(15), 7.5);
    EXPECT_DOUBLE_EQ(ConsultaSaldoHoras(16), 0);
}

TEST(BolsaHorasTextos, BalanceKindTexts)
{
    struct Caso { const char* texto; int num; };
    const Caso casos[] = {{"Tiempo económico", 1}, {"  Tiempo x tiempo  ", 2}, {"tiempo x tiempo", 0}, {"Tiempo economico", 0},
                          {"", 0}, {"1", 0}};
    for (const Caso& c : casos) EXPECT_EQ(getTipoSaldoNum(QString::fromUtf8(c.texto)), c.num) << c.texto;
    EXPECT_EQ(getTipoSaldoDesc(1), QStringLiteral("Tiempo económico"));
    EXPECT_EQ(getTipoSaldoDesc(2), QStringLiteral("Tiempo x tiempo"));
    EXPECT_EQ(getTipoSaldoDesc(0), QString());
    EXPECT_EQ(getTipoSaldoDesc(3), QString());
    EXPECT_EQ(TipoTiempoDescripcion(2), QStringLiteral("Tiempo x tiempo"));
    EXPECT_EQ(TipoTiempoDescripcion(0), QStringLiteral("error verificar"));
}

TEST(BolsaHorasTextos, SeniorityYearsAndMonths)
{
    struct Caso { QDate inicio, ref; long anios; int meses; };
    const Caso casos[] = {
        {QDate(2020, 6, 15), QDate(2024, 6, 10), 3, 0},  // same month, earlier day: 0 months, not 11
        {QDate(2020, 6, 15), QDate(2024, 9, 20), 4, 3},
        {QDate(2024, 1, 15), QDate(2024, 7, 14), 0, 5},
        {QDate(2024, 1, 15), QDate(2024, 7, 15), 0, 6},
        {QDate(2023, 6, 20), QDate(2024, 6, 10), 0, 0},
        {QDate(2024, 3, 1), QDate(2024, 2, 1), -1, 0},   // not started yet
        {QDate(), QDate(2024, 2, 1), 0, 0},              // no start at all
    };
    for (const Caso& c : casos) {
        long a = 9;
        int m = 9;
        AntiguedadAnios(c.inicio, c.ref, a, m);
        EXPECT_EQ(a, c.anios) << c.inicio.toString().toStdString() << " " << c.ref.toString().toStdString();
        EXPECT_EQ(m, c.meses) << c.inicio.toString().toStdString() << " " << c.ref.toString().toStdString();
    }
    EXPECT_EQ(InicioAntiguedad(QDate(1899, 12, 30), QDate(2020, 1, 1), QDate(2019, 1, 1)), QDate(2020, 1, 1));
    EXPECT_EQ(InicioAntiguedad(QDate(2018, 1, 1), QDate(2020, 1, 1), QDate()), QDate(2018, 1, 1));
    EXPECT_EQ(InicioAntiguedad(QDate(), QDate(), QDate(2019, 1, 1)), QDate(2019, 1, 1));
}

TEST_P(BolsaHorasTest, UsedHoursArithmetic)
{
    empleado(15, 0);
    saldoAnual(15, 2024, 1, 2, 18, 4, 1);
    ASSERT_TRUE(ActualizarSaldos(15, 1, 3, 2024));
    EXPECT_EQ(fila(15, 2024, 1).mid(0, 5), (QList<double>{2, 18, 7, 1, 12}));
    ASSERT_TRUE(ActualizarSaldos(15, 1, -3, 2024));
    EXPECT_EQ(fila(15, 2024, 1).mid(0, 5), (QList<double>{2, 18, 4, 1, 15}));
    EXPECT_DOUBLE_EQ(ConsultaSaldoAnual(15, 2024, 1), 15);
    // A missing row is created with the hours used and a negative balance.
    ASSERT_TRUE(ActualizarSaldos(15, 2, 3, 2024));
    EXPECT_EQ(fila(15, 2024, 2).mid(0, 5), (QList<double>{0, 0, 3, 0, -3}));
    EXPECT_DOUBLE_EQ(ConsultaSaldoAnual(15, 2024, 2), -3);
    EXPECT_DOUBLE_EQ(ConsultaSaldoAnual(15, 2023, 1), 0);
}

// The yearly grant run twice leaves one fresh row and one reset movement.
TEST_P(BolsaHorasTest, FreshGrantOfTheYear)
{
    empleado(15, 0);
    saldoAnual(15, 2024, 1, 2, 18, 4, 1);
    const QDate desde(2024, 1, 1);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(agregarTiempoEconomicoNuevoAnio(15, desde, 2024, 40));
    EXPECT_EQ(fila(15, 2024, 1).mid(0, 5), (QList<double>{0, 40, 0, 0, 40}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Movimientos de Horas Consumidas]"), 1);
    EXPECT_DOUBLE_EQ(MovimientosySaldoHoras(1, 15), 40);
    // A created grant row is left alone once it exists.
    ASSERT_TRUE(agregarTiempoEconomico(16, 2024, 40));
    ASSERT_TRUE(agregarTiempoEconomico(16, 2024, 99));
    EXPECT_EQ(fila(16, 2024, 1), (QList<double>{0, 40, 0, 0, 40, 0}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Movimientos de Horas Consumidas] WHERE EMPLEADO = 16"), 0);
}

// The daily grant: 0 whole years and six months or more, active, without a row this year.
TEST_P(BolsaHorasTest, DailyGrantSixMonthRule)
{
    usarTec(true);
    empleado(1, 0, "NEMPFECA='2024-01-15 00:00:00'");                          // reaches six months on 15/07
    empleado(2, 0, "NEMPFECA='2023-06-20 00:00:00'");                          // 0 years 0 months on 10/06
    empleado(3, 0, "NFECA='2024-01-02 00:00:00'");                             // no other date: NFECA counts
    empleado(4, 0, "NEMPFECA='2024-01-15 00:00:00'");                          // inactive, below
    empleado(5, 0, "NEMPFECA='2020-01-15 00:00:00'");                          // whole years: the opening grants
    empleado(6, 0, "NEMPFECA='2024-01-10 00:00:00';NFECANT='2024-05-01 00:00:00'"); // NFECANT first
    empleado(7, 0);                                                            // no start date
    exec("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0 WHERE NTRAB = 4");
    saldoAnual(3, 2024, 2, 0, 5, 0, 0);                                        // a time-for-time row only
    struct Caso { QDate hoy; int concedidos; QList<long> con; };
    const Caso casos[] = {
        {QDate(2024, 6, 10), 0, {}},
        {QDate(2024, 7, 14), 1, {3}},
        {QDate(2024, 7, 15), 1, {1, 3}},
        {QDate(2024, 7, 16), 0, {1, 3}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ValidarTiempoEconomico(c.hoy), c.concedidos) << c.hoy.toString().toStdString();
        QList<long> con;
        nRecordset rs = cnn().open(QStringLiteral("SELECT ATRAB FROM [SALDOS ANUALES] WHERE TIPO = 1 AND IPYEAR = 2024 ORDER BY ATRAB"));
        for (; !rs.eof(); rs.moveNext()) con << long(rs.toLong(QStringLiteral("ATRAB")));
        EXPECT_EQ(con, c.con) << c.hoy.toString().toStdString();
    }
    EXPECT_EQ(fila(1, 2024, 1), (QList<double>{0, 40, 0, 0, 40, 0}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Movimientos de Horas Consumidas]"), 0);
    // The next year starts over.
    EXPECT_EQ(ValidarTiempoEconomico(QDate(2025, 1, 2)), 1); // employee 6: 8 months since 01/05/2024
}

TEST_P(BolsaHorasTest, DailyGrantNeedsEconomicTimeAndANumber)
{
    empleado(1, 0, "NEMPFECA='2024-01-15 00:00:00'");
    usarTec(false);
    EXPECT_EQ(ValidarTiempoEconomico(QDate(2024, 8, 1)), 0);
    usarTec(true, QStringLiteral("cuarenta"));
    EXPECT_EQ(ValidarTiempoEconomico(QDate(2024, 8, 1)), -1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [SALDOS ANUALES]"), 0);
    EXPECT_FALSE(boxes().prompts().isEmpty());
    usarTec(true, QStringLiteral(" "));
    EXPECT_EQ(ValidarTiempoEconomico(QDate(2024, 8, 1)), 1);
    EXPECT_EQ(fila(1, 2024, 1), (QList<double>{0, 0, 0, 0, 0, 0}));
}

KV_DB_TEST_SUITE(BolsaHorasTest);
