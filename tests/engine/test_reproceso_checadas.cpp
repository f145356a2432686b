// Punch-log replay: under a restricted user only the employees the session user may handle are
// cleared and replayed; a failed statement is answered per employee.
#include "ReprocesoFixture.h"
#include "common/Teclea.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/SchemaFrame.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/PRO_REPROCESACHECADAS.h"
#include "engine/cReprocesaChecadas.h"

#include <QApplication>
#include <QTest>

using namespace kvtest;

namespace {
constexpr long kReconstruido = 7551; // Monday's entry placed again from the log
constexpr long kSinTocar = 9001;     // the value the test leaves on every day row
} // namespace

class ReprocesoChecadas : public ReprocesoTest {
protected:
    void registerSchema() override
    {
        ReprocesoTest::registerSchema();
        kv::schema::registerFrame(kv::schema::catalogue());
    }
    void SetUp() override
    {
        ReprocesoTest::SetUp();
        if (IsSkipped()) return;
        kvtest::usuariosConDerechos(cnn());
        diurno();
        empleado(1, 1, "NNOMI=1");
        empleado(2, 1, "NNOMI=1;NSUP1=3"); // another department (below), but supervised by user 3
        empleado(3, 1, "NNOMI=1");                // the employee user 3 may not modify
        empleado(4, 1, "NNOMI=2");                // a payroll type user 3 does not see
        for (long e = 1; e <= 4; ++e) jornada(e);
        exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1=9001");
        exec("UPDATE [CATALOGO EMPLEADOS] SET NDEP=2 WHERE NTRAB=2");
    }
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        ConfigEmpresa().TIPOPERMISOS = 0;
        ReprocesoTest::TearDown();
    }
    // The employees of the file the session user may handle.
    QList<long> permitidos()
    {
        const kv::FiltroEmpleados filtro(QStringLiteral("CE"));
        nRecordset rs = cnn().open(QStringLiteral("SELECT CE.NTRAB FROM [CATALOGO EMPLEADOS] AS CE") + filtro.where()
                                       + QStringLiteral(" ORDER BY CE.NTRAB"),
                                   filtro.valores());
        EXPECT_TRUE(rs.ok());
        QList<long> out;
        for (; !rs.eof(); rs.moveNext()) out << long(rs.toLong(QStringLiteral("NTRAB")));
        return out;
    }
    // The employees whose Monday entry was placed again.
    QList<long> reconstruidos()
    {
        QList<long> out;
        for (long e = 1; e <= 4; ++e) {
            const long v = slot(e, kLunes, "REG_ENTRADA1");
            EXPECT_TRUE(v == kReconstruido || v == kSinTocar) << "employee " << e << " slot " << v;
            if (v == kReconstruido) out << e;
        }
        return out;
    }
    bool correr(const QString& empleados = QString(), bool especial = false)
    {
        Globales::LogBox log;
        cReprocesaChecadas r(&log);
        cReprocesaChecadas::Filtros f;
        f.empleado = empleados;
        boxes().queue(kv::vbYes);
        return r.reprocesar(kLunes, f, especial, false);
    }
};

TEST_P(ReprocesoChecadas, OnlyTheUsersEmployeesAreReprocessed)
{
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    // Department 01 01, payroll type 1, not the blocked employee 3: only employee 1.
    EXPECT_EQ(permitidos(), QList<long>{1});
    ASSERT_TRUE(correr());
    EXPECT_EQ(reconstruidos(), QList<long>{1});
    // The punches of the others were not replayed either: their log rows are as written.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE<>1 AND REG_SALIDA2=0"), 0);

    // Naming the others in the selection does not widen it.
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1=9001");
    ASSERT_TRUE(correr(QStringLiteral("1-4")));
    EXPECT_EQ(reconstruidos(), QList<long>{1});

    // A selection of only employees he may not handle finds nothing and changes nothing.
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1=9001");
    boxes().clear();
    EXPECT_FALSE(correr(QStringLiteral("2-4")));
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("No se encontró información")));
    EXPECT_TRUE(reconstruidos().isEmpty());

    // Where the company restricts supervisors to their own employees: employee 2 (NSUP1 = 3).
    ConfigEmpresa().TIPOPERMISOS = 1;
    ASSERT_TRUE(correr());
    EXPECT_EQ(reconstruidos(), QList<long>{2});

    // The unrestricted user reprocesses everyone.
    ConfigEmpresa().TIPOPERMISOS = 0;
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1=9001");
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    EXPECT_EQ(permitidos(), (QList<long>{1, 2, 3, 4}));
    ASSERT_TRUE(correr());
    EXPECT_EQ(reconstruidos(), (QList<long>{1, 2, 3, 4}));
}

TEST_P(ReprocesoChecadas, ABlockedEmployeeAloneNarrowsNothingElse)
{
    audit(99, QDateTime(kLunes, QTime(9, 0)), 1, kLunes); // a number missing from the employee file
    ASSERT_TRUE(Usuario().USUARIO_OPEN(5));
    Globales::LogBox log;
    cReprocesaChecadas r(&log);
    cReprocesaChecadas::Filtros f;
    boxes().queue(kv::vbYes);
    ASSERT_TRUE(r.reprocesar(kLunes, f, false, false));
    EXPECT_EQ(reconstruidos(), (QList<long>{1, 3, 4}));
    EXPECT_TRUE(log.text().contains(QStringLiteral("No existe el empleado : 99"))) << log.text().toStdString();
}

TEST_P(ReprocesoChecadas, SpecialModeReplaysOnlyTheUsersManualPunches)
{
    // Manual punches of employees 1 and 4 on Tuesday; user 3 may handle only employee 1.
    const QDate martes = kLunes.addDays(1);
    audit(1, QDateTime(martes, QTime(7, 50)), 11, martes);
    audit(4, QDateTime(martes, QTime(7, 50)), 11, martes);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    ASSERT_TRUE(correr(QString(), true));
    EXPECT_EQ(slot(1, martes, "REG_ENTRADA1"), 7501);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=4 AND REG_FCH=" + Sql::sqlDate(martes)), 0);
}

TEST_P(ReprocesoChecadas, SelectionTextsAreNumbersOnly)
{
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    for (const char* texto : {"1)OR(1=1", "1;DELETE FROM [REGISTRO MOVIMIENTOS]", "A"}) {
        boxes().clear();
        EXPECT_FALSE(correr(QString::fromLatin1(texto))) << texto;
        EXPECT_EQ(boxes().prompts().value(0),
                  QStringLiteral("La selección de \"Empleado\" no es válida: escriba números o rangos separados por comas (por ejemplo 1,3,5-12)."))
            << texto;
        EXPECT_TRUE(reconstruidos().isEmpty()) << texto;
    }
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]"), 4);
}

TEST_P(ReprocesoChecadas, WindowRunsForTheUsersEmployeesOnly)
{
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    PRO_REPROCESACHECADAS w;
    w.nText1->setText(kLunes);
    // The clerk types the employees and leaves the box with Tab.
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.nFiltro[0]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(w.nFiltro[0]->isEditing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4-1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(w.nFiltro[0]->Text().toString(), QStringLiteral("4-1"));
    boxes().clear();
    boxes().queue(kv::vbYes); // continue
    boxes().queue(kv::vbOK);  // "Proceso terminado."
    boxes().queue(kv::vbNo);  // do not save the log
    w.nButton1_Click(0);
    ASSERT_GE(boxes().prompts().size(), 2);
    // The question and the closing message name the one employee the user may handle.
    EXPECT_TRUE(boxes().prompts().value(0).endsWith(QStringLiteral("¿Desea continuar?\n\nSe aplicará a 1 empleado(s).")))
        << boxes().prompts().value(0).toStdString();
    EXPECT_EQ(boxes().prompts().value(1), QStringLiteral("Proceso terminado.\n\nSe aplicó a 1 empleado(s)."));
    EXPECT_EQ(reconstruidos(), QList<long>{1});
    EXPECT_EQ(w.nFiltro[0]->Text().toString(), QStringLiteral("1-4")); // the cleaned selection comes back
}

// The question and the closing message count the employees the run changes: one of the typed
// department whose punches all lie weeks before the start day is neither cleared nor counted.
TEST_P(ReprocesoChecadas, WindowCountsOnlyTheEmployeesItChanges)
{
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    const QDate antes = kLunes.addDays(-21);
    exec("UPDATE [CATALOGO EMPLEADOS] SET NDEP=5 WHERE NTRAB<=3");
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_FCH=" + Sql::sqlDate(antes) + " WHERE REG_EMPCVE=3");
    exec("DELETE FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE=3");
    audit(3, QDateTime(antes, QTime(7, 55)), 1, antes);
    audit(3, QDateTime(antes, QTime(17, 5)), 1, antes);
    PRO_REPROCESACHECADAS w;
    w.nText1->setText(kLunes);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(teclea(w.nFiltro[2], QStringLiteral("5")));
    boxes().clear();
    boxes().queue(kv::vbYes); // continue
    boxes().queue(kv::vbOK);  // "Proceso terminado."
    boxes().queue(kv::vbNo);  // do not save the log
    w.nButton1_Click(0);
    ASSERT_GE(boxes().prompts().size(), 2);
    EXPECT_TRUE(boxes().prompts().value(0).endsWith(QStringLiteral("¿Desea continuar?\n\nSe aplicará a 2 empleado(s).")))
        << boxes().prompts().value(0).toStdString();
    EXPECT_EQ(boxes().prompts().value(1), QStringLiteral("Proceso terminado.\n\nSe aplicó a 2 empleado(s)."));
    EXPECT_EQ(slot(1, kLunes, "REG_ENTRADA1"), kReconstruido);
    EXPECT_EQ(slot(2, kLunes, "REG_ENTRADA1"), kReconstruido);
    EXPECT_EQ(slot(4, kLunes, "REG_ENTRADA1"), kSinTocar);
    EXPECT_EQ(slot(3, antes, "REG_ENTRADA1"), kSinTocar);
}

// The special mode with no manual punch of the selection since the start day names that cause,
// not the selection: the window typed and run as a clerk runs it.
TEST_P(ReprocesoChecadas, WindowSpecialModeWithoutManualPunchesSaysSo)
{
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    PRO_REPROCESACHECADAS w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(teclea(w.nText1, kLunes.toString(QStringLiteral("ddMMyyyy"))));
    ASSERT_TRUE(teclea(w.nFiltro[0], QStringLiteral("1-4")));
    QTest::mouseClick(w.nCheck2, Qt::LeftButton);
    ASSERT_TRUE(w.nCheck2->Value());
    const QByteArray antes = db().estado();
    boxes().clear();
    QTest::mouseClick(w.nButton1[0], Qt::LeftButton);
    EXPECT_EQ(boxes().prompts().value(0),
              QStringLiteral("Los empleados de la selección no tienen checadas manuales desde el %1.\n\nNo se hizo ningún cambio.")
                  .arg(kLunes.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(db().estado(), antes);
}

namespace {
// A day-row update of employee 2 fails until the trigger is dropped.
void crearFalla(nConnection& c)
{
    if (c.provider() == nProviderPostgres) {
        ASSERT_GE(c.execute("CREATE FUNCTION falla_emp2() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "IF NEW.reg_empcve = 2 THEN RAISE EXCEPTION 'fila bloqueada'; END IF; RETURN NEW; END $$"),
                  0);
        ASSERT_GE(c.execute("CREATE TRIGGER falla_emp2 BEFORE UPDATE ON [REGISTRO MOVIMIENTOS] FOR EACH ROW "
                            "EXECUTE FUNCTION falla_emp2()"),
                  0);
    } else {
        ASSERT_GE(c.execute("CREATE TRIGGER falla_emp2 BEFORE UPDATE ON [REGISTRO MOVIMIENTOS] WHEN NEW.REG_EMPCVE = 2 "
                            "BEGIN SELECT RAISE(ABORT, 'fila bloqueada'); END"),
                  0);
    }
}
void quitarFalla(nConnection& c)
{
    c.execute(c.provider() == nProviderPostgres ? "DROP TRIGGER falla_emp2 ON [REGISTRO MOVIMIENTOS]" : "DROP TRIGGER falla_emp2");
}
} // namespace

TEST_P(ReprocesoChecadas, AFailedEmployeeIsRolledBackAndRetriedWhole)
{
    exec("DELETE FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE > 2");
    exec("DELETE FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE > 2");
    crearFalla(cnn());

    // Cancel: the first employee stays rebuilt, the failing one as he was, and no success notice.
    Globales::LogBox log;
    cReprocesaChecadas r(&log);
    cReprocesaChecadas::Filtros f;
    boxes().queue(kv::vbYes);
    boxes().queue(kv::vbCancel);
    EXPECT_FALSE(r.reprocesar(kLunes, f, false, false));
    EXPECT_EQ(slot(1, kLunes, "REG_ENTRADA1"), kReconstruido);
    EXPECT_EQ(slot(2, kLunes, "REG_ENTRADA1"), kSinTocar);
    EXPECT_EQ(slot(2, kLunes, "REG_SALIDA2"), 17051);
    EXPECT_EQ(boxes().titles().value(1), QStringLiteral("Error"));
    EXPECT_TRUE(boxes().prompts().filter(QStringLiteral("Proceso terminado.")).isEmpty());

    // Retry once the cause is gone: the failed employee runs again from his start, once.
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1=9001 WHERE REG_EMPCVE=1");
    int errores = 0;
    kv::setMsgBoxAnswerer([&](const QString&, int, const QString& title) {
        if (title != QStringLiteral("Error")) return kv::vbYes;
        ++errores;
        quitarFalla(cnn());
        return kv::vbRetry;
    });
    EXPECT_TRUE(r.reprocesar(kLunes, f, false, false));
    EXPECT_EQ(errores, 1);
    EXPECT_EQ(slot(1, kLunes, "REG_ENTRADA1"), kReconstruido);
    EXPECT_EQ(slot(2, kLunes, "REG_ENTRADA1"), kReconstruido);
    EXPECT_EQ(slot(2, kLunes, "REG_SALIDA2"), 17051);
    EXPECT_EQ(r.procesados(), 4); // two punches each, the retried ones counted once
}

KV_DB_TEST_SUITE(ReprocesoChecadas);
