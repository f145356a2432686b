// Overtime accumulated as time for time: the period report's groups, totals and rest-day and
// holiday rules, the crediting of one period (one transaction, once a year, never over a reset
// of the day), the listing into a PDF and a workbook, and the balance file of the window.
#include "attendance/AcumulaSaldos.h"
#include "attendance/ES_TORVEX_SALDOSACUMULA.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/Foto.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/SchemaFrame.h"
#include "core/Sql.h"
#include "core/XlsxReader.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate kAcumIni(2026, 3, 2); // Monday
const QDate kAcumFin(2026, 3, 15);

double acumNum(const QString& t)
{
    return t.trimmed().toDouble();
}

// Stored punch of hh:mm.
int acumPunch(int hh, int mm = 0)
{
    return (hh * 100 + mm) * 10 + 1;
}

class AcumulaDb : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        kvtest::DbTest::registerSchema();
        kv::schema::registerFrame(kv::schema::catalogue());
        kv::Registro r;
        kv::engine::registrar(r);
    }
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped()) return;
        sPrinter::setPreviewHandler([](sPrinter&) {});
        kvtest::usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        // Stored, since opening a session reads the settings again.
        tConfigEmpresa& c = ConfigEmpresa();
        ASSERT_TRUE(c.Grabar(QStringLiteral("IGEANO"), 2026));
        ASSERT_TRUE(c.Grabar(QStringLiteral("HEX_HCAP"), 1));
        c.Leer(true);
        cParametrosMotor p;
        p.TURNO_POR = QStringLiteral("E");
        p.HEXT_CFG = QStringLiteral("S"); // overtime counted after the scheduled exit
        cParametrosMotor::fijar(p);
        exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre, Tolerancia, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo) "
             "VALUES (1, 'T1', 0, '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', "
             "'800|1700|0|0')");
        exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (2, 5, 'Quincena 5', 3, ?, ?)",
             {Sql::fechaParam(kAcumIni), Sql::fechaParam(kAcumFin)});
        exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (2, 6, 'Traslape', 3, ?, ?)",
             {Sql::fechaParam(kAcumIni), Sql::fechaParam(kAcumIni.addDays(1))});
        exec("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion, Opcion) VALUES (?, 'Fiesta', 1)", {Sql::fechaParam(QDate(2026, 3, 5))});
        // 10: four overtime days (a holiday, a rest Sunday); supervised by user 3.
        empleado(10, "ZAVALA/PEREZ/ANA", 2001, "A020126", 3);
        dia(10, kAcumIni, 8, 19, 2);
        dia(10, QDate(2026, 3, 3), 8, 18, 1);
        dia(10, QDate(2026, 3, 5), 8, 18, 0);
        dia(10, QDate(2026, 3, 8), 8, 19, 2);
        // 20: authorised hours on a day without overtime (before his first overtime day), then one day.
        empleado(20, "BRAVO/LUNA/EVA", 2001, "A020126", 0);
        dia(20, kAcumIni, 8, 17, 3);
        dia(20, QDate(2026, 3, 4), 8, 19, 0);
        // 30: another payroll type.
        empleado(30, "CRUZ/SOTO/LEO", 1001, "A020126", 3);
        dia(30, kAcumIni, 8, 19, 2);
        // 40: no hire movement.
        empleado(40, "DIAZ/ROJO/LUZ", 2001, "", 0);
        dia(40, QDate(2026, 3, 6), 8, 18, 1);
    }
    void TearDown() override
    {
        sPrinter::setPreviewHandler({});
        cParametrosMotor::olvidar();
        tConfigEmpresa& c = ConfigEmpresa();
        c.HEX_HCAP = c.DES_UNIHRS = c.TIPOPERMISOS = 0;
        c.DES_CFG.clear();
        Usuario().USUARIO_CLOSE();
        kvtest::DbTest::TearDown();
    }
    void exec(const char* sql, const QVariantList& v = {})
    {
        ASSERT_GE(cnn().execute(QString::fromUtf8(sql), v), 0) << sql << " " << cnn().lastError().description.toStdString();
    }
    double num(const QString& sql, const QVariantList& v = {}) { return cnn().scalar(sql, v).toDouble(); }
    void empleado(long n, const char* nombre, int nomina, const char* movtos, long sup)
    {
        exec("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NNOMI, NCCTO, NDEP, NTURNO, NDIASDESC, MOVTOS, NSUP1, "
             "NDATOS_ADICIONALES, NHEXTRASCFG, NHEXTRASTOPE) VALUES (?, ?, 1, ?, 1, 1, 1, 'NNNNNNS', ?, ?, '00070000', 0, 0)",
             {qlonglong(n), QString::fromUtf8(nombre), nomina, QString::fromUtf8(movtos), qlonglong(sup)});
    }
    void dia(long emp, const QDate& d, int entrada, int salida, double autorizadas)
    {
        exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2, REG_HEHORAS) "
             "VALUES (?, ?, 1, ?, ?, ?)",
             {Sql::fechaParam(d), qlonglong(emp), acumPunch(entrada), acumPunch(salida), autorizadas});
    }
    static AcumulaSaldos::Parametros quincena(bool acumular = false, int periodo = 5)
    {
        AcumulaSaldos::Parametros par;
        par.tipo = 2;
        par.periodo = periodo;
        par.acumular = acumular;
        return par;
    }
    // Runs the report into a PDF and gives its text.
    AcumulaSaldos::Resultado correr(AcumulaSaldos::Parametros& par, QString* texto = nullptr)
    {
        sPrinter p;
        const AcumulaSaldos::Resultado r = AcumulaSaldos::Reporte(p, par);
        if (texto) {
            QTemporaryDir dir;
            const QString f = kvtest::guardarReporte(dir, QStringLiteral("acumula-saldos.pdf"), p);
            EXPECT_FALSE(f.isEmpty());
            *texto = kvtest::pdfText(f);
        }
        return r;
    }
    AcumulaSaldos::Resultado correr(AcumulaSaldos::Parametros&& par, QString* texto = nullptr) { return correr(par, texto); }
    double saldo(long emp) { return num(QStringLiteral("SELECT SALDO FROM [SALDOS ANUALES] WHERE IPYEAR = 2026 AND TIPO = 2 AND ATRAB = ?"), {qlonglong(emp)}); }
    long contar(const QString& sql, const QVariantList& v = {}) { return long(num(sql, v)); }
};

} // namespace

TEST_P(AcumulaDb, GroupsTotalsAndRestDayAndHolidayRules)
{
    struct Caso {
        const char* nombre;
        int hexHcap, desUniHrs;
        const char* desCfg;
        double extras, autorizadas, porAcumular;
    };
    const Caso casos[] = {
        {"plain", 1, 0, "", 9, 9, 9},
        // the rest Sunday's and the holiday's overtime count twice
        {"D", 1, 0, "D", 12, 9, 9},
        // rest days and holidays count the day's worked hours (9 on each)
        {"units", 1, 1, "", 24, 9, 9},
        {"units and D", 1, 1, "D", 27, 9, 9},
        // authorised hours are not taken as captured: nothing to accumulate
        {"no capture", 0, 0, "", 9, 9, 0},
    };
    for (const Caso& c : casos) {
        ConfigEmpresa().HEX_HCAP = c.hexHcap;
        ConfigEmpresa().DES_UNIHRS = c.desUniHrs;
        ConfigEmpresa().DES_CFG = QString::fromLatin1(c.desCfg);
        QString t;
        const AcumulaSaldos::Resultado r = correr(quincena(), &t);
        ASSERT_TRUE(r.ok) << c.nombre;
        EXPECT_DOUBLE_EQ(r.extras, c.extras) << c.nombre;
        EXPECT_DOUBLE_EQ(r.autorizadas, c.autorizadas) << c.nombre;
        EXPECT_DOUBLE_EQ(r.porAcumular, c.porAcumular) << c.nombre;
        EXPECT_EQ(r.dias, 6) << c.nombre; // 20's day without overtime is not printed, 30 is another payroll
        EXPECT_EQ(r.avisos, QStringList{QStringLiteral("El empleado 40 No tiene movimiento de alta o reingreso, por favor verifique")})
            << c.nombre;
        EXPECT_TRUE(t.contains(QStringLiteral("Relación de horas extras para acumular tiempo x tiempo"))) << c.nombre;
        EXPECT_TRUE(t.contains(QStringLiteral("Quincena 5"))) << c.nombre;
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Desc\\.\\s+08/03/2026")))) << c.nombre;
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Fest\\.\\s+05/03/2026")))) << c.nombre;
        EXPECT_FALSE(t.contains(QStringLiteral("CRUZ"))) << c.nombre;
        // 10's group has five rows (20's day before his first overtime day joins it): its total; 20
        // and 40 have one row each, and no total.
        const QRegularExpression total(QStringLiteral("(?m)^\\s*Total\\s+(\\d+\\.\\d\\d)\\s*$"));
        QStringList totales;
        for (auto it = total.globalMatch(t); it.hasNext();) totales << it.next().captured(1);
        EXPECT_EQ(totales, c.porAcumular > 0 ? QStringList{QStringLiteral("8.00")} : QStringList()) << c.nombre << t.toStdString();
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Total :\\s+%1\\s+%2\\s+%3")
                                                      .arg(c.extras, 0, 'f', 2)
                                                      .arg(c.autorizadas, 0, 'f', 2)
                                                      .arg(c.porAcumular, 0, 'f', 2))))
            << c.nombre;
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [SALDOS ANUALES]")), 0); // a report credits nothing
}

TEST_P(AcumulaDb, SelectionsAdditionalDataAndRights)
{
    AcumulaSaldos::Parametros par = quincena();
    par.empleados = QStringLiteral(" 15 - 45 ");
    EXPECT_DOUBLE_EQ(correr(par).autorizadas, 4);
    EXPECT_EQ(par.empleados, QStringLiteral("15-45"));
    par = quincena();
    par.supervisor = 3;
    EXPECT_DOUBLE_EQ(correr(par).autorizadas, 5); // 10 only (30 is another payroll type)
    par = quincena();
    par.adicional1 = 7;
    EXPECT_EQ(correr(par).dias, 6);
    par.adicional1 = 8;
    EXPECT_EQ(correr(par).dias, 0);
    par = quincena();
    par.adicional2 = 1;
    EXPECT_EQ(correr(par).dias, 0);

    // A user limited to payroll type 1 sees nobody of the fortnightly payroll; one who may not
    // handle employee 20 does not list or credit him.
    exec("UPDATE [USUARIOS DERECHOS] SET NOMINA_FILTRO = '1001' WHERE USUARIO_ID = 5");
    ASSERT_TRUE(Usuario().USUARIO_OPEN(5));
    EXPECT_EQ(correr(quincena()).dias, 0);
    exec("UPDATE [USUARIOS DERECHOS] SET NOMINA_FILTRO = '', USUARIOBLOCK = 20 WHERE USUARIO_ID = 5");
    ASSERT_TRUE(Usuario().USUARIO_OPEN(5));
    const AcumulaSaldos::Resultado r = correr(quincena(true));
    EXPECT_TRUE(r.acumulado);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [SALDOS ANUALES] WHERE ATRAB = 20")), 0);
    EXPECT_DOUBLE_EQ(saldo(10), 5);

    // A typed selection that is not numbers and ranges stops the report.
    par = quincena(true, 6);
    par.turno = QStringLiteral("1 OR 1=1");
    EXPECT_FALSE(correr(par).ok);
    EXPECT_FALSE(boxes().prompts().isEmpty());
    EXPECT_FALSE(AcumulaSaldos::periodoAcumulado(2026, 2, 6));
}

TEST_P(AcumulaDb, AccumulationCreditsOncePerYearWithoutTouchingTheDaysResets)
{
    // Resets of 02/03 written before: an older one numbered 0 and one numbered with its kind.
    exec("INSERT INTO [MOVIMIENTOS DE HORAS CONSUMIDAS] (EMPLEADO, FECHA, CONSECUTIVO, TipoSaldo, TipoMovimiento, HorasAplicadas, "
         "PermisoEspecial, Saldo, Usuario) VALUES (10, ?, 0, 0, 1, 40, 0, 40, 1), (10, ?, 1, 1, 1, 16, 0, 16, 1)",
         {Sql::fechaParam(kAcumIni), Sql::fechaParam(kAcumIni)});
    const AcumulaSaldos::Resultado r = correr(quincena(true));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.acumulado);
    EXPECT_DOUBLE_EQ(saldo(10), 5);
    EXPECT_DOUBLE_EQ(saldo(20), 3);
    EXPECT_DOUBLE_EQ(saldo(40), 1);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT ACTUAL FROM [SALDOS ANUALES] WHERE ATRAB = 10 AND TIPO = 2")), 5);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [SALDOS ANUALES] WHERE ATRAB = 30")), 0);
    // One movement per credited day, the running balance of the year after it.
    nRecordset rs = cnn().open(QStringLiteral("SELECT FECHA, CONSECUTIVO, HorasAplicadas, Saldo FROM [MOVIMIENTOS DE HORAS CONSUMIDAS] "
                                              "WHERE EMPLEADO = 10 AND TipoMovimiento = 3 AND PermisoEspecial = 99 AND TipoSaldo = 2 "
                                              "ORDER BY FECHA"));
    QStringList movs;
    for (; !rs.eof(); rs.moveNext())
        movs << QStringLiteral("%1 %2 %3 %4")
                    .arg(rs.toDate(QStringLiteral("FECHA")).toString(QStringLiteral("dd/MM")))
                    .arg(rs.toLong(QStringLiteral("CONSECUTIVO")))
                    .arg(rs.toDouble(QStringLiteral("HorasAplicadas")))
                    .arg(rs.toDouble(QStringLiteral("Saldo")));
    EXPECT_EQ(movs, (QStringList{QStringLiteral("02/03 2 2 2"), QStringLiteral("03/03 1 1 3"), QStringLiteral("08/03 1 2 5")}));
    // The day's resets are as they were.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT HorasAplicadas FROM [MOVIMIENTOS DE HORAS CONSUMIDAS] WHERE EMPLEADO = 10 AND "
                                        "CONSECUTIVO = 0 AND TipoMovimiento = 1")),
                     40);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT HorasAplicadas FROM [MOVIMIENTOS DE HORAS CONSUMIDAS] WHERE EMPLEADO = 10 AND "
                                        "CONSECUTIVO = 1 AND TipoMovimiento = 1")),
                     16);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SaldoHoras FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10")), 0);
    // The period is recorded for the year and shows as accumulated; a second run is refused.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [HISTORICO DE PERIODOS SALDOS] WHERE IPYEAR = 2026 AND IPMES = 3 AND "
                                    "IPTIPO = 2 AND IPNO = 5 AND IPNOM = 'Quincena 5'")),
              1);
    const QList<AcumulaSaldos::Periodo> periodos = AcumulaSaldos::cargarPeriodos(2);
    ASSERT_EQ(periodos.size(), 2);
    EXPECT_TRUE(periodos[0].acumulado);
    EXPECT_FALSE(periodos[1].acumulado);
    boxes().clear();
    EXPECT_FALSE(correr(quincena(true)).acumulado);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El período ya esta acumulado.")});
    EXPECT_DOUBLE_EQ(saldo(10), 5);

    // An overlapping period credits its days again and rewrites their movement: one row a day.
    ASSERT_TRUE(correr(quincena(true, 6)).acumulado);
    EXPECT_DOUBLE_EQ(saldo(10), 8);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DE HORAS CONSUMIDAS] WHERE EMPLEADO = 10 AND FECHA = ? AND "
                                    "TipoMovimiento = 3"),
                     {Sql::fechaParam(kAcumIni)}),
              1);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT Saldo FROM [MOVIMIENTOS DE HORAS CONSUMIDAS] WHERE EMPLEADO = 10 AND FECHA = ? AND "
                                        "TipoMovimiento = 3"),
                         {Sql::fechaParam(kAcumIni)}),
                     7);

    // Next year the same period may be accumulated again.
    ConfigEmpresa().IGEANO = 2027;
    EXPECT_FALSE(AcumulaSaldos::cargarPeriodos(2)[0].acumulado);
    EXPECT_TRUE(correr(quincena(true)).acumulado);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SALDO FROM [SALDOS ANUALES] WHERE IPYEAR = 2027 AND TIPO = 2 AND ATRAB = 10")), 5);
    ConfigEmpresa().IGEANO = 2026;
}

TEST_P(AcumulaDb, AStoppedAccumulationCreditsNothing)
{
    // The period record cannot be written: every credit of the run is undone.
    exec("DROP TABLE [HISTORICO DE PERIODOS SALDOS]");
    const AcumulaSaldos::Resultado r = correr(quincena(true));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.acumulado);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [SALDOS ANUALES]")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DE HORAS CONSUMIDAS]")), 0);
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("La acumulación no se completó; no se acreditó ninguna hora del período.")));
}

TEST_P(AcumulaDb, ListingWritesThePdfAndTheWorkbookOfASupervisorsEmployees)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tiempo.pdf")), xlsx = dir.filePath(QStringLiteral("tiempo.xlsx"));
    exec("UPDATE [CATALOGO EMPLEADOS] SET NSUP2 = 3 WHERE NTRAB = 20");
    const AcumulaSaldos::Resultado r = AcumulaSaldos::Reporte_Leer(3, QDate(2026, 3, 3), QDate(2026, 3, 8), pdf, xlsx, 2);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.acumulado);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [SALDOS ANUALES]")), 0);
    const QString t = kvtest::pdfText(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Relación de horas extras para acumular tiempo x tiempo")));
    EXPECT_TRUE(t.contains(QStringLiteral("03/03/2026")));
    EXPECT_FALSE(t.contains(QStringLiteral("02/03/2026"))); // outside the range

    XlsxReader x(xlsx);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    QStringList filas;
    for (int row = 1; row <= x.lastRow(); ++row) {
        QStringList celdas;
        for (int c = 1; c <= 5; ++c) celdas << x.text(row, c);
        filas << celdas.join(QLatin1Char('|'));
    }
    // By name: BRAVO (20, on 04/03), then ZAVALA; 40 has another supervisor.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("EMPLEADO|NOMBRE|FECHA|TIEMPO E.|TIEMPO E. AUT"),
                                  QStringLiteral("20|BRAVO LUNA EVA|04/03/2026|2|0"),
                                  QStringLiteral("10|ZAVALA PEREZ ANA|03/03/2026|1|1"),
                                  QStringLiteral("||05/03/2026|1|0"),
                                  QStringLiteral("||08/03/2026|2|2")}))
        << filas.join(QLatin1Char('\n')).toStdString();
}

TEST_P(AcumulaDb, BalanceFileImportsItsOwnFieldOrder)
{
    QTemporaryDir dir;
    const auto archivo = [&](const QString& nombre, const QString& texto) {
        const QString f = dir.filePath(nombre);
        QFile o(f);
        EXPECT_TRUE(o.open(QIODevice::WriteOnly));
        o.write(texto.toUtf8());
        return f;
    };
    // year, previous, current, used, cancelled, balance, employee, kind
    const QString bueno = archivo(QStringLiteral("bueno.csv"), QStringLiteral("AÑO,ANT,ACT,DIS,CAN,SAL,EMP,TIPO\n"
                                                                               "2026,2,18,3,0,17,10,1\n"
                                                                               "2026,0,4,1,0,3,99,2\n"
                                                                               "2026,1,5,0,0,6,20,2\n"));
    AcumulaSaldos::Importacion r;
    ASSERT_TRUE(AcumulaSaldos::importarArchivo(bueno, &r));
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(r.avisos, QStringList{QStringLiteral("Empleado: 99 no encontrado, por favor verifique")});
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SALDO FROM [SALDOS ANUALES] WHERE ATRAB = 10 AND TIPO = 1 AND IPYEAR = 2026")), 17);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT DISFRUTADA FROM [SALDOS ANUALES] WHERE ATRAB = 10 AND TIPO = 1")), 3);
    EXPECT_DOUBLE_EQ(saldo(20), 6);
    // Again: the rows are updated, not added; no movement is written.
    ASSERT_TRUE(AcumulaSaldos::importarArchivo(bueno, &r));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [SALDOS ANUALES]")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DE HORAS CONSUMIDAS]")), 0);

    // A malformed line stops the import before anything is written.
    const QString malo = archivo(QStringLiteral("malo.csv"), QStringLiteral("titulo\n2026,9,9,0,0,18,40,2\n2026,1,2\n"));
    boxes().clear();
    EXPECT_FALSE(AcumulaSaldos::importarArchivo(malo, &r));
    EXPECT_EQ(r.importados, 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [SALDOS ANUALES] WHERE ATRAB = 40")), 0);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().first().startsWith(QStringLiteral("El renglón 3 del archivo")));
    // A kind other than 1 or 2, a year that is not a number: refused the same way.
    EXPECT_FALSE(AcumulaSaldos::importarArchivo(archivo(QStringLiteral("k.csv"), QStringLiteral("t\n2026,0,1,0,0,1,10,3\n")), &r));
    EXPECT_FALSE(AcumulaSaldos::importarArchivo(archivo(QStringLiteral("y.csv"), QStringLiteral("t\nabc,0,1,0,0,1,10,1\n")), &r));
    EXPECT_FALSE(AcumulaSaldos::importarArchivo(dir.filePath(QStringLiteral("no.csv")), &r));
}

TEST_P(AcumulaDb, WindowListsThePeriodsAndKeepsTheEmployeesBalances)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("ITPTIP"), QStringLiteral("NSNNN")));
    ConfigEmpresa().Leer(true);
    ASSERT_TRUE(AcumulaSaldos::AgregaPeriodo(2025, 3, 2, 6, QStringLiteral("Traslape"), kAcumIni, kAcumIni.addDays(1)));
    ES_TORVEX_SALDOSACUMULA w;
    ASSERT_EQ(w.cmbTipo->ListCount(), 1);
    EXPECT_EQ(w.cmbTipo->List(1), QStringLiteral("Quincenal"));
    ASSERT_EQ(w.nGridPeriodos->Rows(), 2);
    EXPECT_EQ(w.nGridPeriodos->TextMatrix(1, ES_TORVEX_SALDOSACUMULA::ColDescripcion).toString(), QStringLiteral("Quincena 5"));
    // Accumulated last year: not this year's.
    EXPECT_EQ(w.nGridPeriodos->TextMatrix(2, ES_TORVEX_SALDOSACUMULA::ColAcumulado).toString(), QString());

    // The selected period accumulated: the grid marks it.
    w.nGridPeriodos->setRow(1);
    w.chkAcumular->setValue(true);
    EXPECT_TRUE(w.Reporte().acumulado);
    EXPECT_EQ(w.nGridPeriodos->TextMatrix(1, ES_TORVEX_SALDOSACUMULA::ColAcumulado).toString(), QStringLiteral("Acumulado"));

    // The balances of employee 10: the credited time for time; a new economic-time row.
    QVariant v = 10;
    bool cancel = false;
    emit w.nText2->Validar(v, cancel);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, ES_TORVEX_SALDOSACUMULA::ColTipo).toString(), QStringLiteral("Tiempo x tiempo"));
    EXPECT_EQ(acumNum(w.nGrid1->TextMatrix(1, ES_TORVEX_SALDOSACUMULA::ColSaldo).toString()), 5);
    w.editarRenglon(2);
    EXPECT_TRUE(w.nEdit[0]->isEnabled());
    w.nEdit[0]->setListIndex(2); // the kind row 1 has: refused
    EXPECT_FALSE(w.grabarRenglon());
    w.nEdit[0]->setListIndex(1);
    w.nEdit[1]->setText(2);
    w.nEdit[2]->setText(18);
    w.nEdit[3]->setText(5);
    w.nEdit[4]->setText(1);
    ASSERT_TRUE(w.grabarRenglon());
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SALDO FROM [SALDOS ANUALES] WHERE ATRAB = 10 AND TIPO = 1 AND IPYEAR = 2026")), 14);
    EXPECT_EQ(w.nGrid1->Rows(), 3);
}

// The balance boxes take the hours a clerk types with their fraction: the time for time credited
// from overtime holds quarters and halves, and what is typed is what is stored.
TEST_P(AcumulaDb, MaintenanceAmountsTakeTheFractionTyped)
{
    NewModule::shared().gCnn = &cnn(); // the employee box looks its key up through it
    const auto suelta = qScopeGuard([] { NewModule::shared().gCnn = nullptr; });
    ES_TORVEX_SALDOSACUMULA w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.nTabStrip1->setTabSelected(2);
    QApplication::processEvents();
    ASSERT_TRUE(kvtest::teclea(w.nText2, QStringLiteral("10")));
    ASSERT_GE(w.nGrid1->Rows(), 2) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    w.editarRenglon(2); // the new row below the employee's balance
    const struct {
        int caja;
        const char* teclas;
        double valor;
    } cajas[] = {{1, "1.5", 1.5}, {2, "2.25", 2.25}, {3, "0.5", 0.5}, {4, "0", 0}};
    for (const auto& c : cajas) {
        ASSERT_TRUE(kvtest::teclea(w.nEdit[size_t(c.caja)], QString::fromLatin1(c.teclas))) << c.teclas;
        EXPECT_DOUBLE_EQ(w.nEdit[size_t(c.caja)]->Text().toDouble(), c.valor) << c.teclas;
    }
    EXPECT_DOUBLE_EQ(w.nEdit[5]->Text().toDouble(), 3.25);
    kvtest::foto(QStringLiteral("ES_TORVEX_SALDOSACUMULA-fracciones"), &w);
    QTest::mouseClick(w.btnGrabar, Qt::LeftButton);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT ANTERIOR FROM [SALDOS ANUALES] WHERE ATRAB = 10 AND TIPO = 1 AND IPYEAR = 2026")), 1.5);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT ACTUAL FROM [SALDOS ANUALES] WHERE ATRAB = 10 AND TIPO = 1 AND IPYEAR = 2026")), 2.25);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT SALDO FROM [SALDOS ANUALES] WHERE ATRAB = 10 AND TIPO = 1 AND IPYEAR = 2026")), 3.25);

    // The new row below now offers the kind just stored: "Guardar" refuses it by name and
    // stores nothing over that row.
    const long nueva = w.nGrid1->Rows();
    ASSERT_TRUE(w.nGrid1->TextMatrix(nueva, 1).toString().isEmpty());
    w.editarRenglon(nueva);
    ASSERT_TRUE(kvtest::teclea(w.nEdit[1], QStringLiteral("9")));
    QTest::mouseClick(w.btnGrabar, Qt::LeftButton);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Ese tipo de saldo ya está capturado para el empleado.")});
    EXPECT_DOUBLE_EQ(num(QStringLiteral("SELECT ANTERIOR FROM [SALDOS ANUALES] WHERE ATRAB = 10 AND TIPO = 1 AND IPYEAR = 2026")), 1.5);
}

KV_DB_TEST_SUITE(AcumulaDb);
