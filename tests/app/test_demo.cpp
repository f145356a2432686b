// The demo company: what a newcomer finds in it.
#include "app/Arranque.h"
#include "app/Demo.h"
#include "controls/nButton.h"
#include "controls/nText.h"
#include "core/Gzip.h"
#include "devices/SimClock.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "common/TestDb.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/tConfigEmpresa.h"
#include "engine/Turnos.h"
#include "engine/cHorario.h"
#include "attendance/DescansosLaborados.h"
#include "attendance/Permisos.h"
#include "devices/Relojes.h"
#include "devices/cConsolaRelojes.h"
#include "devices/VA_CATRELZK.h"
#include "common/Teclea.h"
#include "core/ModoInicio.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "payroll/capture/DocumentoPrenomina.h"
#include "payroll/prenomina/CorridaPrenomina.h"
#include "reports/hours/Comedor.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

class DemoDb : public kvtest::DbTest {
protected:
    void registerSchema() override { ASSERT_TRUE(Arranque::Registrar()); }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The administrator the company is made with (the windows show authorisers by name).
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, "
                                               "NOMINA_FILTRO, PERMISO_FILTRO, pass, USUARIOBLOCK) VALUES "
                                               "(1, 'ADMINISTRADOR', 0, '', '', '', '', '', 0)")),
                  0);
    }
    void TearDown() override
    {
        ConfigEmpresa() = tConfigEmpresa();
        DbTest::TearDown();
    }
    long contar(const QString& sql, const QVariantList& p = {}) { return long(cnn().scalar(sql, p).toLongLong()); }
    // The worked rest days "Autorización de descansos laborados" lists up to the clock's first
    // day; each must be authorised, by the administrator on the day it stands for.
    QSet<QPair<long, QDate>> laborados(const kvbench::Empresa& e)
    {
        QSet<QPair<long, QDate>> l;
        for (QDate d = e.inicio; d < kvbench::primerDiaReloj(e); d = d.addDays(1)) {
            QString cc, dep;
            bool ok = false;
            for (const DescansosLaborados::FilaDL& f : DescansosLaborados::RefillDescansos(1, d, cc, dep, QString(), &ok)) {
                EXPECT_TRUE(f.autorizado) << f.empleado << " " << d.toString(Qt::ISODate).toStdString();
                EXPECT_EQ(f.usuario, QStringLiteral("ADMINISTRADOR")) << f.empleado;
                EXPECT_EQ(f.modificado.date(), d) << f.empleado;
                l.insert({f.empleado, d});
            }
            EXPECT_TRUE(ok);
        }
        return l;
    }
    static QSet<QPair<long, QDate>> laboradosDeHistoria(const kvbench::Empresa& e)
    {
        QSet<QPair<long, QDate>> l;
        for (const Demo::Incidencia& h : Demo::Historia(e))
            if (h.clase == Demo::Incidencia::DescansoLaborado) l.insert({long(h.empleado), h.inicio});
        return l;
    }
};

// A fortnight of twenty employees is enough to see every shift, rest days and a holiday.
kvbench::Empresa pequenia()
{
    kvbench::Empresa e;
    e.empleados = 20;
    e.inicio = QDate(2025, 9, 1);
    e.dias = 16;
    return e;
}

TEST_P(DemoDb, ShiftsStoreTheHoursOfTheirSchedule)
{
    ASSERT_TRUE(kvbench::cargaDemo(pequenia()));
    nRecordset rs = cnn().open(QStringLiteral("SELECT Clave FROM [CATALOGO TURNOS] ORDER BY Clave"));
    int turnos = 0;
    for (; !rs.eof(); rs.moveNext(), ++turnos) {
        Turnos::Turno t;
        bool corregido = false;
        ASSERT_TRUE(Turnos::leer(int(rs.toLong(QStringLiteral("Clave"))), &t, true, &corregido));
        EXPECT_FALSE(corregido) << "shift " << rs.toLong(QStringLiteral("Clave"));
    }
    EXPECT_EQ(turnos, 4);
}

// The day shift punches its meal: every day with four punches has both meal punches placed, in
// the meal slots (exit before return), none refused.
TEST_P(DemoDb, MealExitsAndReturnsArePlaced)
{
    ASSERT_TRUE(kvbench::cargaDemo(pequenia()));
    const long dias = contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] AS R INNER JOIN [CATALOGO EMPLEADOS] AS E "
                                            "ON E.NTRAB = R.REG_EMPCVE WHERE E.NTURNO = 1 AND R.REG_ENTRADA1 <> 0"));
    ASSERT_GT(dias, 50);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] AS R INNER JOIN [CATALOGO EMPLEADOS] AS E "
                                    "ON E.NTRAB = R.REG_EMPCVE WHERE E.NTURNO = 1 AND R.REG_ENTRADA1 <> 0 AND R.REG_SALIDA1 <> 0 "
                                    "AND R.REG_ENTRADA2 > R.REG_SALIDA1 AND R.REG_SALIDA2 > R.REG_ENTRADA2")),
              dias);
}

TEST_P(DemoDb, TheDemoIsABelievableCompanyOfThisMonth)
{
    const kvbench::Empresa e = kvbench::empresaDemo(12, 0);
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(e.inicio, QDate(hoy.year(), hoy.month(), 1));
    ASSERT_TRUE(kvbench::cargaDemo(e));
    // Punches of this month only, none in the future.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH < ?"), {e.inicio}), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH > ?"), {hoy}), 0);
    // Placed up to the clock's first day; the days after it wait on the clock.
    if (kvbench::primerDiaReloj(e) > e.inicio.addDays(1)) {
        EXPECT_GT(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")), 0);
    }
    // The payroll year, its periods and the administrator's current week.
    ConfigEmpresa().Leer(true);
    EXPECT_EQ(ConfigEmpresa().IP_ANIO, hoy.year());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PERIODOS] WHERE IPTIPO = 1")), 52);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PERIODOS] WHERE IPTIPO = 2")), 24);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PERIODOS] WHERE IPTIPO = 1 AND IPFECI <= ? AND IPFECF >= ?"),
                     {hoy, hoy}),
              1);
    // Named holidays, Spanish names everywhere.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Descripcion FROM [Catalogo Dias Festivos] WHERE Fecha = ?"),
                           {QDate(hoy.year(), 5, 1)})
                  .toString()
                  .isEmpty(),
              false);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Catalogo Dias Festivos] WHERE Descripcion = '' OR Descripcion IS NULL")), 0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT ICDNOM FROM [Catalogo Centros de Costos] WHERE CCTO_ID = '01'")).toString(),
              QStringLiteral("Producción"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PUESTOS] WHERE ISHDESC LIKE 'Puesto%'")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NNOM LIKE '%/%/%'")), 12);
}

// The demo as a company: people with valid identity numbers and twenty years of hire dates,
// payroll types in use, several cost centres, the canteen's desk, a history of permits and
// overtime, the punches of the last working days waiting on the clock, and a payroll source
// that brings two new hires and a termination.
TEST_P(DemoDb, TheDemoIsACompany)
{
    const kvbench::Empresa e = Demo::Datos(40, 1);
    const QDate reloj = kvbench::primerDiaReloj(e);
    const mode_t mascara = ::umask(022);
    const auto vuelve = qScopeGuard([&] { ::umask(mascara); });
    const QString tareas = kv::dataFile(QStringLiteral("tareas"));
    QDir(tareas).removeRecursively();
    ASSERT_TRUE(Demo::Cargar(e));
    // The task administrator's folder and its empty tasks file, made in the data folder that was
    // there: the user's alone.
    EXPECT_EQ(int(QFile::permissions(tareas) & 0x0777), 0x0700);
    EXPECT_EQ(int(QFile::permissions(tareas + QStringLiteral("/Tareas.tsk")) & 0x0777), 0x0600);
    ConfigEmpresa().Leer(true);
    EXPECT_EQ(ConfigEmpresa().ITPTIP(1), QStringLiteral("S"));
    EXPECT_EQ(ConfigEmpresa().ITPTIP(2), QStringLiteral("S"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Catalogo Centros de Costos] WHERE NIVEL = 1")), 5);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(DISTINCT NCCTO) FROM [CATALOGO EMPLEADOS]")), 5);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(DISTINCT NNOM) FROM [CATALOGO EMPLEADOS]")), 40);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NNOMI = 2001")), 10);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Comedor Concesionarios] WHERE CON_Usuario = '1'")), 1);
    // every employee's payroll company is in its catalogue, so the windows that show it name it
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NEMP NOT IN (SELECT Clave FROM [CATALOGO EMPRESAS])")), 0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Nombre FROM [CATALOGO EMPRESAS] WHERE Clave = 1")).toString(), QStringLiteral("Demostración"));
    QSet<int> anios;
    QSet<QString> sexos;
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [CATALOGO EMPLEADOS] ORDER BY NTRAB"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString emp = rs.text(QStringLiteral("NTRAB"));
        const QString rfc = rs.text(QStringLiteral("NRFC")), curp = rs.text(QStringLiteral("NCURP")), imss = rs.text(QStringLiteral("NAFIL"));
        ASSERT_EQ(rfc.size(), 13) << emp.toStdString();
        ASSERT_EQ(curp.size(), 18) << emp.toStdString();
        ASSERT_EQ(imss.size(), 11) << emp.toStdString();
        EXPECT_EQ(nText::rfcCheckDigit(rfc.left(12)), rfc[12]) << rfc.toStdString();
        EXPECT_EQ(nText::curpCheckDigit(curp.left(17)), curp[17]) << curp.toStdString();
        EXPECT_EQ(nText::nssCheckDigit(imss.left(10)), imss[10]) << imss.toStdString();
        const QDate alta = rs.toDate(QStringLiteral("NEMPFECA")), nac = rs.toDate(QStringLiteral("NFNACIMIENTO"));
        EXPECT_LT(alta, e.inicio);
        EXPECT_EQ(curp.mid(4, 6), nac.toString(QStringLiteral("yyMMdd")));
        // the CURP says H or M, the employee file M or F
        EXPECT_EQ(curp.mid(10, 1), rs.text(QStringLiteral("NSEXO")) == QLatin1String("F") ? QStringLiteral("M") : QStringLiteral("H"));
        // the payroll's number, which an edit of the employee asks for
        EXPECT_EQ(rs.text(QStringLiteral("NTrabNOM")), emp);
        // the employment history starts at the hire
        EXPECT_EQ(rs.text(QStringLiteral("MOVTOS")).right(7), QStringLiteral("A") + alta.toString(QStringLiteral("ddMMyy")));
        anios << int(alta.daysTo(e.inicio) / 365);
        sexos << rs.text(QStringLiteral("NSEXO"));
    }
    EXPECT_GE(*std::max_element(anios.begin(), anios.end()), 15);
    EXPECT_EQ(*std::min_element(anios.begin(), anios.end()), 0);
    EXPECT_EQ(sexos, (QSet<QString>{QStringLiteral("F"), QStringLiteral("M")}));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT NEMPFECA FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {kvbench::kEmpleadoTresAnios})
                  .toDate(),
              e.inicio.addDays(e.dias - 1).addMonths(-38));
    // Earlier weeks: permits, authorised overtime (the whole history is the next test's), and
    // no punched rest day but the authorised ones, the rotation's employees' included.
    EXPECT_GE(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO PERMISOS]")), 3);
    EXPECT_GE(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_HEHORAS > 0")), 4);
    EXPECT_EQ(laborados(e), laboradosDeHistoria(e));
    // Nothing placed from the clock's first day on; those punches wait on the clock, the new
    // hires' among them and the terminated employee's not.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH >= ? AND REG_ENTRADA1 <> 0"), {reloj}), 0);
    Demo::ConectarReloj(e);
    const auto clock = kv::devices::SimClockNet::find(QStringLiteral("192.168.1.201"));
    ASSERT_TRUE(clock);
    QSet<qint64> quienes;
    for (const auto& p : clock->log) {
        EXPECT_GE(p.when.date(), reloj);
        quienes << p.user;
    }
    const QList<Demo::Alta> altas = Demo::Altas(e);
    if (!Demo::ChecadasAltas(e).isEmpty()) {
        EXPECT_TRUE(quienes.contains(altas[0].empleado) && quienes.contains(altas[1].empleado));
    }
    EXPECT_FALSE(quienes.contains(Demo::kEmpleadoBaja));
    EXPECT_TRUE(clock->users.contains(altas[1].empleado));
    // The payroll source: every employee in key order, the new hires last, one termination.
    QFile f(Demo::ArchivoNomina());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(int(f.permissions() & 0x0077), 0) << "the employees' data: for the user alone";
    const QStringList lineas = QString::fromUtf8(kv::gzip::decompress(f.readAll(), 1 << 24)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lineas.size(), 2 + 42);
    EXPECT_EQ(lineas[1], QStringLiteral("[CATALOGO EMPLEADOS]42"));
    int bajas = 0, anterior = 0;
    for (int i = 2; i < lineas.size(); ++i) {
        const QStringList c = lineas[i].split(QLatin1Char('|'));
        ASSERT_EQ(c.size(), 41) << lineas[i].toStdString();
        EXPECT_GT(c[0].toInt(), anterior);
        anterior = c[0].toInt();
        if (c[7] == QLatin1String("0")) {
            ++bajas;
            EXPECT_EQ(c[0].toInt(), Demo::kEmpleadoBaja);
            EXPECT_EQ(c[22], Demo::FechaBaja(e).toString(QStringLiteral("dd/MM/yyyy")));
        }
    }
    EXPECT_EQ(bajas, 1);
    EXPECT_EQ(anterior, altas[1].empleado);
    // Every concept is a movement kind of the pre-payroll capture, under its key and its name: a
    // captured row shows its concept's name.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO CONCEPTOS]")), 11);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO CONCEPTOS] AS C INNER JOIN [CATALOGO MOVIMIENTOS] AS M ON "
                                    "M.CLAVE = C.IDCONC AND M.NOMBRE = C.ICNOM AND M.NOMINA = C.IDCONC AND M.TIPOMOV = 6")),
              11);
    const kv::payroll::DocumentoPrenomina doc({e.inicio.year(), 1, 1, 1});
    kv::payroll::MovimientoPrenomina m;
    m.empleado = 1;
    m.concepto = Demo::kPermisoConGoce;
    m.unidades = 1;
    ASSERT_TRUE(doc.guardar(m));
    const QList<kv::payroll::MovimientoPrenomina> filas = doc.leer();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].nombreConcepto, QStringLiteral("Permiso con goce"));
}

// A year of use: day rows placed from punches in every month, the history of earlier weeks as the
// capture windows leave it, the canteen's meals, and rest days that agree with the punches: a
// punched rest day is one the worked rest-day window lists, authorised.
TEST_P(DemoDb, TheDemoHoldsAYearOfUse)
{
    const kvbench::Empresa e = Demo::Datos(10, 12);
    sPrinter::setPreviewHandler([](sPrinter&) {});
    ASSERT_TRUE(Demo::Cargar(e));
    const QDate hoy = QDate::currentDate(), reloj = kvbench::primerDiaReloj(e);
    // Every month of the last twelve, and the current one up to the clock's first day: day rows
    // with punches for most working days of the ten employees.
    for (QDate mes = e.inicio; mes < QDate(hoy.year(), hoy.month(), 1); mes = mes.addMonths(1)) {
        const long filas = contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH BETWEEN ? AND ? AND "
                                                 "REG_ENTRADA1 <> 0"),
                                  {mes, mes.addMonths(1).addDays(-1)});
        EXPECT_GE(filas, 10 * 17) << mes.toString(Qt::ISODate).toStdString();
        EXPECT_LE(filas, 10 * 27) << mes.toString(Qt::ISODate).toStdString();
    }
    if (reloj.day() > 5) {
        EXPECT_GT(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH >= ? AND REG_ENTRADA1 <> 0"),
                         {QDate(hoy.year(), hoy.month(), 1)}),
                  0);
    }

    // The history, each kind as its capture leaves it.
    const QList<Demo::Incidencia> historia = Demo::Historia(e);
    QMap<int, int> deClase;
    for (const Demo::Incidencia& h : historia) {
        ++deClase[h.clase];
        EXPECT_LT(h.inicio.addDays(h.dias - 1), reloj.addDays(-6));
    }
    EXPECT_GE(deClase[Demo::Incidencia::PermisoConGoce], 24);
    EXPECT_GE(deClase[Demo::Incidencia::Incapacidad], 12);
    EXPECT_GE(deClase[Demo::Incidencia::Vacacion], 12);
    EXPECT_GE(deClase[Demo::Incidencia::TiempoExtra], 48);
    EXPECT_GE(deClase[Demo::Incidencia::DescansoLaborado], 12);
    EXPECT_EQ(deClase[Demo::Incidencia::Sancion], 1);
    const auto permisos = [&](int tipo) {
        return contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO PERMISOS] WHERE REG_TIPOMOVTO = ?"), {tipo});
    };
    EXPECT_EQ(permisos(Permisos::ConGoce), deClase[Demo::Incidencia::PermisoConGoce]);
    EXPECT_EQ(permisos(Permisos::SinGoce), deClase[Demo::Incidencia::PermisoSinGoce]);
    EXPECT_EQ(permisos(Permisos::Sancion), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO VACACIONES] WHERE REG_TIPOMOVTO = 1")),
              deClase[Demo::Incidencia::Incapacidad]);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO DE VACACIONES]")), deClase[Demo::Incidencia::Vacacion]);
    // Nobody punched on a day away, and the capture marked each of its days.
    for (const Demo::Incidencia& h : historia) {
        const QDate fin = h.inicio.addDays(h.dias - 1);
        const QVariantList v{h.empleado, h.inicio, fin};
        const std::string que = QStringLiteral("%1 %2 %3").arg(h.clase).arg(h.empleado).arg(h.inicio.toString(Qt::ISODate)).toStdString();
        switch (h.clase) {
        case Demo::Incidencia::PermisoConGoce:
        case Demo::Incidencia::PermisoSinGoce:
        case Demo::Incidencia::Sancion:
        case Demo::Incidencia::Incapacidad:
        case Demo::Incidencia::Vacacion: {
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH BETWEEN ? AND ? "
                                            "AND REG_ENTRADA1 <> 0"),
                             v),
                      0)
                << que;
            const QString marca = h.clase == Demo::Incidencia::Incapacidad ? QStringLiteral("REG_ESINC")
                                  : h.clase == Demo::Incidencia::Vacacion  ? QStringLiteral("REG_ESVAC")
                                  : h.clase == Demo::Incidencia::Sancion   ? QStringLiteral("REG_ESSAN")
                                                                           : QStringLiteral("REG_ESPER");
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH BETWEEN ? AND ? AND ")
                                 + marca + QStringLiteral(" <> 0"),
                             v),
                      h.dias)
                << que;
            break;
        }
        case Demo::Incidencia::TiempoExtra:
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH BETWEEN ? AND ? "
                                            "AND REG_HEHORAS = 2 AND REG_ENTRADA1 <> 0"),
                             v),
                      1)
                << que;
            break;
        case Demo::Incidencia::DescansoLaborado: break;
        }
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_HEHORAS > 0")),
              deClase[Demo::Incidencia::TiempoExtra]);

    // Every punched rest day is one "Autorización de descansos laborados" lists, authorised, and
    // the history's are all there: the week's rest days, the rotation's and the programmed ones
    // agree with the punches.
    EXPECT_EQ(laborados(e), laboradosDeHistoria(e));
    // The generator's rest days are the program's: the shifts that work on Saturday rest on
    // Sunday, and nobody else punches on a rest day.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT NDIASDESC FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 6")).toString(),
              QStringLiteral("NNNNNNS"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT NDIASDESC FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 1")).toString(),
              QStringLiteral("NNNNNSS"));

    // "Totales por turno" counts by the payroll shift: each employee's is the kind of his own
    // shift, so the plant splits into the morning, afternoon and night.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] AS E INNER JOIN [CATALOGO TURNOS] AS T "
                                    "ON T.Clave = E.NTURNO WHERE E.NTURNONOMI <> T.TipoTurno")),
              0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(DISTINCT NTURNONOMI) FROM [CATALOGO EMPLEADOS]")), 3);

    // The canteen: each shift's midpoint lies in the window of its normal meal (the canteen
    // report's "Normales"), the day shift's in the lunch window where it punches its meals.
    {
        cHorario h;
        const struct {
            int turno, comida;
        } normales[] = {{1, 2}, {2, 1}, {3, 3}, {4, 3}};
        for (const auto& n : normales) EXPECT_EQ(h.ComidaDelTutno(n.turno, 3), n.comida) << "shift " << n.turno;
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_COM1 > 0 OR REG_COM3 > 0")), 0);
    }
    // The canteen: its clock, its punches counted on the day rows and listed by the canteen report.
    Relojes::ConfigReloj comedor;
    ASSERT_TRUE(Relojes::LeerConfigReloj(5, 2, comedor));
    EXPECT_TRUE(comedor.comedor);
    const QDate mes = QDate(hoy.year(), hoy.month(), 1).addMonths(-1);
    const long comidas = contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH BETWEEN ? AND ? AND "
                                               "(REG_COM1 > 0 OR REG_COM2 > 0 OR REG_COM3 > 0)"),
                                {mes, mes.addMonths(1).addDays(-1)});
    EXPECT_GE(comidas, 15); // employee 3, of the day shift, eats there
    kv::reports::Comedor::Opciones o = kv::reports::Comedor::defaults();
    o.desde = mes;
    o.hasta = mes.addMonths(1).addDays(-1);
    kv::reports::Comedor r;
    EXPECT_TRUE(r.imprimir(o));
    EXPECT_EQ(r.renglones(), comidas);
    sPrinter::setPreviewHandler({});
}

// The units of each concept one employee gets in a run.
class Unidades : public kv::payroll::ConsumidorPrenomina {
public:
    explicit Unidades(long empleado) : m_empleado(empleado) {}
    void empleado(const kv::payroll::EmpleadoCorrida& e) override
    {
        if (e.ntrab != m_empleado) return;
        for (const auto& c : *e.conceptos) porConcepto[c.Concepto] += c.Unidades;
    }
    QMap<int, double> porConcepto;

private:
    long m_empleado;
};

// The demo's clocks are kept in the data folder: a clock-reading station, another program started
// on that folder, reaches them and reads every punch the demo put on them, without a box.
TEST_P(DemoDb, AClockReadingStationOnTheDataFolderReadsTheDemosClocks)
{
    using kv::devices::SimClockNet;
    const kvbench::Empresa e = Demo::Datos(5, 1);
    ASSERT_TRUE(Demo::EscribirReloj());
    QTemporaryDir dir;
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("FILE_OUT"), dir.filePath(QStringLiteral("checadas.txt"))));
    auto quita = qScopeGuard([] {
        QFile::remove(SimClockNet::keptFile());
        SimClockNet::clear();
        kv::setModoInicio(kv::ModoInicio::Normal);
    });
    Demo::ConectarReloj(e);
    // the company's cards and punches, for the program's user alone
    EXPECT_EQ(QFileInfo(SimClockNet::keptFile()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const qsizetype entrada = SimClockNet::find(QStringLiteral("192.168.1.201"))->log.size();
    ASSERT_GT(entrada, 0);
    SimClockNet::clear(); // what the station's program starts with

    kv::setModoInicio(kv::ModoInicio::LeerRelojes);
    Relojes::Rich1()->clear();
    {
        kv::devices::cConsolaRelojes consola;
        consola.CargarRelojes();
        consola.Recolectar(0, false, QDate());
    }
    const QString log = Relojes::Rich1()->text();
    EXPECT_FALSE(log.contains(QStringLiteral("Se perdió la conexión"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Registros leidos en el reloj 'Reloj de la entrada principal': ") + QString::number(entrada)))
        << log.toStdString();
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

// Each of the demo's clocks, opened to be modified, is walked by Tab from its key to the buttons
// as a clerk checks it, every field accepted as it stands, and saved unchanged.
TEST_P(DemoDb, TheDemosClocksPassTheirWindowsOwnChecks)
{
    ASSERT_TRUE(Demo::EscribirReloj());
    for (int clave : {1, 2}) {
        const QString antes =
            cnn().scalar(QStringLiteral("SELECT Rel_Datos FROM RELOJES WHERE Rel_Tipo = 5 AND Rel_Cve = ?"), {clave}).toString();
        kv::devices::VA_CATRELZK w{quint8(clave)};
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 1000));
        w.txtClave->setFocus();
        QApplication::processEvents();
        QStringList cajas;
        for (int i = 0; i < 20 && !kvtest::enFoco(w.btnAceptar); ++i) {
            for (QWidget* p = kvtest::foco(); p; p = p->parentWidget())
                if (auto* t = qobject_cast<nText*>(p)) {
                    cajas << t->Caption();
                    break;
                }
            QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        }
        EXPECT_TRUE(kvtest::enFoco(w.btnAceptar)) << clave << ": " << cajas.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes().prompts().isEmpty()) << clave << ": " << boxes().prompts().join(QLatin1Char('|')).toStdString();
        QTest::keyClick(kvtest::foco(), Qt::Key_Space);
        EXPECT_FALSE(w.cancelado()) << clave;
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Rel_Datos FROM RELOJES WHERE Rel_Tipo = 5 AND Rel_Cve = ?"), {clave}).toString(),
                  antes);
        boxes().clear();
    }
}

// Each kind of incidence the demo holds reaches the pre-payroll as its own concept: the run of
// the period of one of each kind pays its days in the period (hours for overtime).
TEST_P(DemoDb, EachIncidenceOfTheDemoHasItsConcept)
{
    const kvbench::Empresa e = Demo::Datos(10, 12);
    ASSERT_TRUE(Demo::Cargar(e));
    const int anio = QDate::currentDate().year();
    const QMap<int, int> concepto{{Demo::Incidencia::PermisoConGoce, Demo::kPermisoConGoce},
                                  {Demo::Incidencia::PermisoSinGoce, Demo::kPermisoSinGoce},
                                  {Demo::Incidencia::Sancion, Demo::kSancion},
                                  {Demo::Incidencia::Incapacidad, Demo::kIncapacidad},
                                  {Demo::Incidencia::Vacacion, Demo::kVacaciones},
                                  {Demo::Incidencia::TiempoExtra, Demo::kHorasExtras},
                                  {Demo::Incidencia::DescansoLaborado, Demo::kDescansoLaborado}};
    QSet<int> vistas;
    for (const Demo::Incidencia& h : Demo::Historia(e)) {
        // One of each kind in this payroll year, in the period of the employee's payroll: the
        // week (weeks from 1 January), or the fortnight for numbers that are a multiple of four.
        if (vistas.contains(h.clase) || h.inicio.year() != anio || kvbench::semanaDe(h.inicio) == 52) continue;
        vistas.insert(h.clase);
        const bool semanal = h.empleado % 4 != 0;
        const int periodo = semanal ? kvbench::semanaDe(h.inicio) : (h.inicio.month() - 1) * 2 + (h.inicio.day() > 15 ? 2 : 1);
        const QDate ini = semanal ? QDate(anio, 1, 1).addDays(7 * (periodo - 1)) : QDate(anio, h.inicio.month(), h.inicio.day() > 15 ? 16 : 1);
        const QDate fin = semanal ? ini.addDays(6) : h.inicio.day() > 15 ? QDate(anio, h.inicio.month(), h.inicio.daysInMonth()) : QDate(anio, h.inicio.month(), 15);
        double esperadas = 0;
        for (int k = 0; k < h.dias; ++k) esperadas += h.inicio.addDays(k) >= ini && h.inicio.addDays(k) <= fin;
        Usuario().SET_IPNO(semanal ? 1 : 2, periodo);
        Usuario().SET_IPYEAR(semanal ? 1 : 2, anio);
        kv::payroll::OpcionesPrenomina o;
        o.tipoNomina = semanal ? 1 : 2;
        Unidades u(h.empleado);
        ASSERT_EQ(kv::payroll::CorridaPrenomina(o).Reporte(u), kv::payroll::CorridaPrenomina::Terminada);
        const double pagadas = u.porConcepto.value(concepto[h.clase]);
        const std::string que = QStringLiteral("kind %1, employee %2, %3").arg(h.clase).arg(h.empleado).arg(h.inicio.toString(Qt::ISODate)).toStdString();
        if (h.clase == Demo::Incidencia::TiempoExtra) {
            // Overtime is paid in hours, at most the two authorised (the week's hours decide).
            EXPECT_GT(pagadas, 0) << que;
            EXPECT_LE(pagadas, 2) << que;
        } else {
            EXPECT_DOUBLE_EQ(pagadas, esperadas) << que;
        }
    }
    EXPECT_EQ(vistas.size(), concepto.size());
}

KV_DB_TEST_SUITE(DemoDb);

} // namespace
