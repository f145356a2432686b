// The lock by accumulated lateness as a terminal applies it: counting, locking, refusing,
// exemptions, the reset at a new period and the observation text, on both engines.
#include "DevicesFixture.h"
#include "controls/nConnectionWrites.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/Ajustes.h"
#include "devices/terminales/BloqueoTerminal.h"
#include "devices/terminales/PRO_LECTRJ.h"
#include "devices/terminales/RelojTerminal.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using kv::PeriodosBloqueo;
using kv::devices::BloqueoTerminal;

namespace {

class TerminalBloqueo : public kvtest::DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ConfigEmpresa().Grabar(QStringLiteral("BLOQ_RET"), QStringLiteral("1"));
        PeriodosBloqueo p;
        p.renglon(3) = {QDate(2026, 2, 1), QDate(2026, 2, 28), 3, 3};
        p.renglon(4) = {QDate(2026, 3, 1), QDate(2026, 3, 31), 3, 4};
        ASSERT_TRUE(PeriodosBloqueo::grabar(p));
        ASSERT_TRUE(p.grabarFiltros());
        ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("BLOQMODIF"), QStringLiteral("1")));
        turno(2, QStringLiteral("800|1700|0|0"));
        empleado(7, 2);
        b.verificaFiltrosBloqueo(false);
    }
    // The employee row's count, lock and last late arrival, as a pass reads them.
    void leeFila()
    {
        nRecordset rs = cnn().open(QStringLiteral("SELECT RET_NUM, RET_BLOQUEO, RET_FECHA FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 7"));
        ASSERT_FALSE(rs.eof());
        num = int(rs.toLong(QStringLiteral("RET_NUM")));
        bloqueo = rs.toBool(QStringLiteral("RET_BLOQUEO"));
        const QDateTime f = rs.toDateTime(QStringLiteral("RET_FECHA"));
        fecha = f.isValid() && f.date().year() > 1900 ? f : QDateTime();
    }
    // A late entry of employee 7 as the screen passes it: the row read, the decision, the count.
    int tarde(const QDateTime& t, int minutos)
    {
        ConfigEmpresa().Leer(); // as the pass does
        leeFila();
        const int r = b.verificaBloqueo(7, 1, 1, 1, 0, 2, num, t, minutos, bloqueo);
        EXPECT_TRUE(b.cuentaRetardo());
        leeFila();
        return r;
    }
    long tipos(int tipo)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = 7 AND AUD_TIPOMOV = ")
                      + QString::number(tipo));
    }
    BloqueoTerminal b;
    int num = 0;
    bool bloqueo = false;
    QDateTime fecha;
};

// Maximum 3: three late entries written, the third locks (type 61); the fourth is refused
// with the count; the row keeps count, lock and date.
TEST_P(TerminalBloqueo, TresRetardosBloqueanElCuarto)
{
    const QDate d(2026, 3, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tarde(QDateTime(d.addDays(i), QTime(8, 15)), 15), 0) << i;
    EXPECT_TRUE(bloqueo);
    EXPECT_EQ(tipos(61), 1);
    EXPECT_EQ(b.observacion, QStringLiteral("La entrada se registró, con retardo de 15 minutos\r\ncuenta con 3 retardos en el "
                                            "período 01/03/26 - 31/03/26."));
    EXPECT_EQ(contar(QStringLiteral("SELECT RET_NUM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 7")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 7 AND RET_BLOQUEO = ")
                     + Sql::SqlTrue()),
              1);
    EXPECT_EQ(tarde(QDateTime(d.addDays(3), QTime(8, 20)), 20), 1);
    EXPECT_EQ(b.mensaje, QStringLiteral("No es posible registrar su asistencia, cuenta con 3 retardos acumulados en el "
                                        "período 01/03/26 - 31/03/26."));
    EXPECT_EQ(b.aviso, QStringLiteral("Por favor verifique con Recursos Humanos."));
    EXPECT_EQ(num, 3);
}

// Lock off, exempt by a range, no period: nothing counted; the last refuses with -1 even
// without a count.
TEST_P(TerminalBloqueo, ExencionesYFechaSinPeriodo)
{
    ConfigEmpresa().Grabar(QStringLiteral("BLOQ_RET"), QStringLiteral("0"));
    EXPECT_EQ(tarde(QDateTime(QDate(2026, 3, 2), QTime(8, 30)), 30), 0);
    EXPECT_EQ(num, 0);
    ConfigEmpresa().Grabar(QStringLiteral("BLOQ_RET"), QStringLiteral("1"));
    PeriodosBloqueo p = PeriodosBloqueo::leer();
    p.filtros[PeriodosBloqueo::Empleados] = QStringLiteral("1,3,5-12,14");
    ASSERT_TRUE(p.grabarFiltros());
    b.verificaFiltrosBloqueo(false);
    EXPECT_EQ(tarde(QDateTime(QDate(2026, 3, 2), QTime(8, 30)), 30), 0);
    EXPECT_EQ(num, 0) << "employee 7 lies in 5-12";
    p.filtros[PeriodosBloqueo::Empleados].clear();
    ASSERT_TRUE(p.grabarFiltros());
    b.verificaFiltrosBloqueo(false);
    EXPECT_EQ(tarde(QDateTime(QDate(2026, 5, 4), QTime(8, 30)), 30), -1);
    EXPECT_EQ(b.mensaje, QStringLiteral("No se han configurados las fechas de corte para el bloqueo de retardos."));
    EXPECT_EQ(b.aviso, QStringLiteral("Verifique el menú Relojes >> Bloqueo de retardos."));
}

// An exemption filter holds 0 where the column can be 0 (employee 7's labour class is 0); one
// that is no selection cannot tell whether he is exempt: his late entry goes on uncounted and the
// screen names the setting, where reading it as nobody would have counted (and later locked) him.
TEST_P(TerminalBloqueo, ExencionPorCeroYFiltroQueNoEsSeleccion)
{
    struct Caso {
        int filtro;
        const char* texto;
        int cuenta;
        QString observacion;
    };
    const QString ilegible = QStringLiteral("La entrada se registró sin aplicar el bloqueo por retardos. El ajuste \"No aplica para: Nómina\" de "
                                            "Relojes >> Bloqueo de retardos (BLOQNOMINA) guarda \"1;2\", que no es una selección válida: "
                                            "escriba números o rangos separados por comas (por ejemplo 1,3,5-12).");
    const Caso casos[] = {
        {PeriodosBloqueo::Clases, "0", 0, QString()},
        {PeriodosBloqueo::Clases, "0-3,5", 0, QString()},
        {PeriodosBloqueo::Nominas, "1;2", 0, ilegible},
        {PeriodosBloqueo::Nominas, "2", 1, BloqueoTerminal::textoRetardo(30, 1, QDate(2026, 3, 1), QDate(2026, 3, 31))},
    };
    for (const Caso& c : casos) {
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET RET_NUM = 0, RET_BLOQUEO = 0, RET_FECHA = NULL WHERE NTRAB = 7"));
        PeriodosBloqueo p = PeriodosBloqueo::leer();
        p.filtros = {};
        p.filtros[size_t(c.filtro)] = QString::fromLatin1(c.texto);
        ASSERT_TRUE(p.grabarFiltros());
        b.verificaFiltrosBloqueo(true);
        EXPECT_EQ(tarde(QDateTime(QDate(2026, 3, 2), QTime(8, 30)), 30), 0) << c.texto;
        EXPECT_EQ(num, c.cuenta) << c.texto;
        EXPECT_EQ(b.observacion, c.observacion) << c.texto;
    }
}

// A new period resets a locked employee (type 62); the same period, later the same day, does not.
TEST_P(TerminalBloqueo, NuevoPeriodoReinicia)
{
    const QDateTime ultimo(QDate(2026, 2, 28), QTime(8, 15));
    EXPECT_EQ(tarde(ultimo, 15), 0);
    QDateTime tarde2 = ultimo.addSecs(4 * 3600);
    b.ValidarPeriodo(tarde2, fecha, 7, bloqueo, num);
    EXPECT_EQ(num, 1) << "same period: kept";
    EXPECT_EQ(tarde(tarde2, 10), 0);
    EXPECT_EQ(num, 2);
    bloqueo = true;
    const QDateTime marzo(QDate(2026, 3, 2), QTime(8, 5));
    b.ValidarPeriodo(marzo, fecha, 7, bloqueo, num);
    EXPECT_EQ(num, 0);
    EXPECT_FALSE(bloqueo);
    EXPECT_FALSE(fecha.isValid());
    EXPECT_EQ(tipos(62), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT RET_NUM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 7")), 0);
    EXPECT_EQ(tarde(marzo, 5), 0);
    EXPECT_EQ(num, 1);
}

// Two terminals that read the same count before either wrote it both count: the count is
// raised in the statement, not written back from what each one read.
TEST_P(TerminalBloqueo, DosTerminalesCuentanAmbas)
{
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    BloqueoTerminal b2;
    b2.verificaFiltrosBloqueo(true);
    const QDateTime t(QDate(2026, 3, 2), QTime(8, 20));
    ConfigEmpresa().Leer(); // as each pass does
    leeFila();
    ASSERT_EQ(b.verificaBloqueo(7, 1, 1, 1, 0, 2, num, t, 20, bloqueo), 0);
    ASSERT_EQ(b2.verificaBloqueo(7, 1, 1, 1, 0, 2, num, t.addSecs(30), 20, bloqueo), 0);
    ASSERT_TRUE(b.cuentaRetardo());
    kv::setCompanyConnection(otra.get());
    const bool ok = b2.cuentaRetardo();
    kv::setCompanyConnection(&cnn());
    ASSERT_TRUE(ok);
    EXPECT_EQ(contar(QStringLiteral("SELECT RET_NUM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 7")), 2);
    EXPECT_EQ(b2.cuenta(), 2);
    EXPECT_TRUE(b2.observacion.contains(QStringLiteral("cuenta con 2 retardos"))) << b2.observacion.toStdString();
    // The third, from either terminal, reaches the maximum and locks.
    EXPECT_EQ(tarde(t.addDays(1), 5), 0);
    EXPECT_TRUE(bloqueo);
    EXPECT_EQ(tipos(61), 1);
}

// At the time-clock screen, maximum 1: a late entry whose day row cannot be written counts
// nothing; the first late entry written is counted, the next late entry is refused and leaves no
// day row, an entry on time is written.
TEST_P(TerminalBloqueo, PantallaDelReloj)
{
    PeriodosBloqueo p = PeriodosBloqueo::leer();
    p.renglon(4).maximo = 1;
    ASSERT_TRUE(PeriodosBloqueo::grabar(p));
    for (const char* k : {"BATCH_CAM", "NDIGTAR", "ETESPERA", "PER_CHKBJ", "IR_NOVALIT", "TURNO_POR"})
        ConfigEmpresa().Grabar(QString::fromLatin1(k), QString());
    kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0);
    QDateTime ahora;
    kv::devices::terminal::fijarReloj([&] { return ahora; });
    kv::devices::PRO_LECTRJ w;
    auto checar = [&](const QDate& d, int hh, int mm) {
        ahora = QDateTime(d, QTime(hh, mm));
        w.stxtEmpleado->clear();
        QTest::keyClicks(w.stxtEmpleado, QStringLiteral("7"));
        QTest::keyClick(w.stxtEmpleado, Qt::Key_Return);
    };
    auto filas = [&](const QDate& d) {
        return contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 7 AND REG_FCH = ") + Sql::sqlDate(d));
    };
    if (db().engine() == kvtest::Engine::Sqlite) {
        exec(QStringLiteral("CREATE TRIGGER blqRechaza BEFORE INSERT ON [REGISTRO MOVIMIENTOS] BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    } else {
        exec(QStringLiteral("CREATE FUNCTION blqrechaza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'rechazado'; END $$ LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER blqrechaza BEFORE INSERT ON \"registro movimientos\" FOR EACH ROW EXECUTE FUNCTION blqrechaza()"));
    }
    checar(QDate(2026, 3, 2), 8, 20);
    EXPECT_NE(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
    EXPECT_EQ(filas(QDate(2026, 3, 2)), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT RET_NUM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 7")), 0) << "no punch, no count";
    EXPECT_EQ(tipos(61), 0);
    exec(db().engine() == kvtest::Engine::Sqlite ? QStringLiteral("DROP TRIGGER blqRechaza")
                                                 : QStringLiteral("DROP TRIGGER blqrechaza ON \"registro movimientos\""));
    checar(QDate(2026, 3, 2), 8, 20);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
    EXPECT_TRUE(w.lblObs->text().contains(QStringLiteral("cuenta con 1 retardo en el período 01/03/26 - 31/03/26.")))
        << w.lblObs->text().toStdString();
    checar(QDate(2026, 3, 3), 8, 20);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("No es posible registrar su asistencia, cuenta con 1 retardos acumulados en "
                                                     "el período 01/03/26 - 31/03/26."));
    EXPECT_EQ(filas(QDate(2026, 3, 3)), 0);
    checar(QDate(2026, 3, 4), 7, 55);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
    EXPECT_EQ(filas(QDate(2026, 3, 4)), 1);
    kv::devices::terminal::fijarReloj({});
}

// At the time-clock screen, an employee locked in February punches late in March: the lock is
// cleared (type 62) and the lateness counted, though another workstation committed just before
// the clearing was written (on SQLite an employee row still being read would pin its snapshot
// and the clearing would be refused).
TEST_P(TerminalBloqueo, PantallaReiniciaElBloqueoConOtraTerminalEscribiendo)
{
    for (const char* k : {"BATCH_CAM", "NDIGTAR", "ETESPERA", "PER_CHKBJ", "IR_NOVALIT", "TURNO_POR"})
        ConfigEmpresa().Grabar(QString::fromLatin1(k), QString());
    kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0);
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET RET_NUM = 3, RET_BLOQUEO = ") + Sql::SqlTrue()
         + QStringLiteral(", RET_FECHA = ") + Sql::sqlDateTime(QDateTime(QDate(2026, 2, 27), QTime(8, 15)))
         + QStringLiteral(" WHERE NTRAB = 7"));
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    int escrituras = 0;
    struct Repone {
        nWriteHook antes;
        ~Repone() { nSetWriteHook(antes); }
    } repone{nSetWriteHook({})};
    nSetWriteHook([&](nConnection& c, const QString& sql) {
        if (&c == &cnn() && escrituras == 0 && sql.contains(QStringLiteral("RET_BLOQUEO"))) {
            ++escrituras;
            EXPECT_EQ(otra->execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOM = 'OTRA TERMINAL' WHERE NTRAB = 7")), 1);
        }
        if (repone.antes) repone.antes(c, sql); // the tests' own check still runs
    });
    QDateTime ahora(QDate(2026, 3, 2), QTime(8, 20));
    kv::devices::terminal::fijarReloj([&] { return ahora; });
    {
        kv::devices::PRO_LECTRJ w;
        QTest::keyClicks(w.stxtEmpleado, QStringLiteral("7"));
        QTest::keyClick(w.stxtEmpleado, Qt::Key_Return);
        EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
        EXPECT_TRUE(w.lblObs->text().contains(QStringLiteral("cuenta con 1 retardo en el período 01/03/26 - 31/03/26.")))
            << w.lblObs->text().toStdString();
    }
    kv::devices::terminal::fijarReloj({});
    EXPECT_EQ(escrituras, 1);
    EXPECT_EQ(tipos(62), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT RET_NUM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 7")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 7")), 1);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
}

TEST(TerminalBloqueoTexto, HorasYMinutos)
{
    struct Caso {
        int minutos, cuenta;
        const char* esperado;
    };
    const Caso casos[] = {
        {75, 1, "1 hora 15 minutos\r\ncuenta con 1 retardo "},
        {120, 2, "2 horas \r\ncuenta con 2 retardos "},
        {1, 1, "1 minuto\r\ncuenta con 1 retardo "},
    };
    for (const Caso& c : casos) {
        const QString s = BloqueoTerminal::textoRetardo(c.minutos, c.cuenta, QDate(2026, 3, 1), QDate(2026, 3, 31));
        EXPECT_EQ(s, QStringLiteral("La entrada se registró, con retardo de ") + QString::fromLatin1(c.esperado)
                         + QStringLiteral("en el período 01/03/26 - 31/03/26."))
            << c.minutos;
    }
}

} // namespace

KV_DB_TEST_SUITE(TerminalBloqueo);
