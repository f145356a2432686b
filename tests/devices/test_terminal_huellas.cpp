// Fingerprints at the time-clock screen, with the simulated reader: identification by a finger
// laid on the sensor (mode 3) and confirmation of a typed number (mode 2), on both engines.
#include "DevicesFixture.h"
#include "core/Ajustes.h"
#include "core/SimLectorHuellas.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "devices/terminales/PRO_LECTRJ.h"
#include "devices/terminales/RelojTerminal.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using kv::SimLectorHuellas;
using kv::devices::PRO_LECTRJ;

namespace {

// Runs the standard time-clock screen against a simulated fingerprint reader, with the clock fixed
// at 7:03 so that stored times are known in advance. A test chooses the mode, stores templates for
// its employees, opens the screen and then presents fingers. In mode 3 the one-second handler
// picks the finger up, while in mode 2 a typed number starts the check. The reader's state is
// shared by all its objects, so presented fingers wait there until a capture takes them, and it is
// reset before and after each test.
class TerminalHuellas : public kvtest::DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // Returning from the base SetUp does not end this one, so a skipped or failed start is
        // checked before the database is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        kv::devices::terminal::fijarReloj([] { return QDateTime(QDate(2026, 3, 2), QTime(7, 3)); });
        kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0);
        for (const char* k : {"NDIGTAR", "ETESPERA", "PER_CHKBJ", "IR_NOVALIT", "TURNO_POR"})
            ConfigEmpresa().Grabar(QString::fromLatin1(k), QString());
        ConfigEmpresa().Grabar(QStringLiteral("ETANTICIP"), QStringLiteral("10"));
        turno(1, QStringLiteral("800|1800|1300|1400"));
        SimLectorHuellas::reiniciar();
        SimLectorHuellas::conectar();
    }
    void TearDown() override
    {
        SimLectorHuellas::reiniciar();
        kv::devices::terminal::fijarReloj({});
        DevicesTest::TearDown();
    }
    // Called before the screen is created, so the screen opens with the mode already stored.
    void modo(int m) { ConfigEmpresa().Grabar(QStringLiteral("BATCH_CAM"), QString::number(m)); }
    // Writes both hands at once; an empty finger name clears that hand's column, including a
    // template stored earlier.
    void huellas(long emp, const QString& derecha, const QString& izquierda)
    {
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET FIRD = '") + tpl(derecha) + QStringLiteral("', FIRI = '")
             + tpl(izquierda) + QStringLiteral("' WHERE NTRAB = ") + QString::number(emp));
    }
    // An empty name has to give an empty column, not the template of a finger without a name.
    static QString tpl(const QString& dedo) { return dedo.isEmpty() ? QString() : SimLectorHuellas::plantillaDe(dedo); }
    // Gives the stored first entry of an employee; the tests take 0 to mean that no entry was
    // stored.
    long entrada(long emp)
    {
        return contar(QStringLiteral("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ") + QString::number(emp));
    }
    // Opens a second reader object to see whether a presented finger is still waiting. This shows
    // how many captures the screen made, which its messages alone do not tell.
    static bool dedoQueda()
    {
        SimLectorHuellas s;
        s.abrir(kv::ILectorHuellas::DispositivoAuto);
        return s.dedoPresente();
    }
};

// A finger on the sensor starts the pass; the right hand is tried before the left, the lower
// number wins, an inactive employee is never found.
TEST_P(TerminalHuellas, IdentificacionPorHuella)
{
    modo(3);
    empleado(100, 1);
    empleado(123, 1);
    empleado(150, 1);
    huellas(100, QStringLiteral("ana"), QString());
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = ") + Sql::SqlTrue(false) + QStringLiteral(" WHERE NTRAB = 100"));
    // The same finger is stored as the left hand of 123 and the right hand of 150. That 123 is
    // found shows that both hands of one employee are tried before the next number, not all right
    // hands first.
    huellas(123, QString(), QStringLiteral("juan-izq"));
    huellas(150, QStringLiteral("juan-izq"), QString());
    PRO_LECTRJ w;
    SimLectorHuellas::presentarDedo(QStringLiteral("juan-izq"));
    w.tmrSec_Timer();
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
    EXPECT_EQ(entrada(123), 7031) << "found through its left hand, before 150";
    EXPECT_EQ(entrada(150), 0);

    // Two presentations, because the search goes on among the attendance-only people with a new
    // capture; neither may find the inactive 100.
    SimLectorHuellas::presentarDedo(QStringLiteral("ana"));
    SimLectorHuellas::presentarDedo(QStringLiteral("ana"));
    w.tmrSec_Timer();
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("Huella digital no identificada"));
    EXPECT_EQ(entrada(100), 0);
}

// No employee matches: a second capture searches the attendance-only people.
TEST_P(TerminalHuellas, SegundaBusquedaEntreSoloAsistencia)
{
    modo(3);
    exec(QStringLiteral("INSERT INTO [Catalogo Empleados Asistencia] (EmpCve, EmpNombre, EmpActivo, EmpTerminal, FIRD, FIRI) "
                        "VALUES (9001, 'VISITA', ")
         + Sql::SqlTrue() + QStringLiteral(", 0, '") + tpl(QStringLiteral("visita")) + QStringLiteral("', '')"));
    PRO_LECTRJ w;
    SimLectorHuellas::presentarDedo(QStringLiteral("visita"));
    SimLectorHuellas::presentarDedo(QStringLiteral("visita"));
    w.tmrSec_Timer();
    EXPECT_EQ(w.lblObs2->text(), QStringLiteral("REGISTRO CORRECTO"));
    // 7:03 is stored as 703 times 10 plus 0 here, while an employee's entry ends in 1. The person
    // gets an audit row only and no day row.
    EXPECT_EQ(contar(QStringLiteral("SELECT AUD_HORA FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = 9001")), 7030);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")), 0);
}

// A failed capture ends the pass at once: the second search never reads the finger.
TEST_P(TerminalHuellas, LecturaFallidaNoIniciaLaSegundaBusqueda)
{
    modo(3);
    PRO_LECTRJ w;
    // Set before the fingers are presented, so the first capture of the pass is the one that
    // fails.
    SimLectorHuellas::fallarLectura();
    SimLectorHuellas::presentarDedo(QStringLiteral("x"));
    SimLectorHuellas::presentarDedo(QStringLiteral("x"));
    w.tmrSec_Timer();
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("Falló la lectura de huella"));
    EXPECT_EQ(w.lblObs->text(), QStringLiteral("Por favor intente registrarse de nuevo"));
    // Two fingers were presented and one is still waiting, so the pass did not go on to a second
    // capture.
    EXPECT_TRUE(dedoQueda());
}

// Mode 2: the typed number is confirmed against that employee's own templates.
TEST_P(TerminalHuellas, VerificacionDelNumeroTecleado)
{
    modo(2);
    empleado(123, 1);
    empleado(124, 1);
    huellas(123, QStringLiteral("juan"), QString());
    PRO_LECTRJ w;
    auto teclear = [&](const QString& n) {
        w.stxtEmpleado->clear();
        QTest::keyClicks(w.stxtEmpleado, n);
        QTest::keyClick(w.stxtEmpleado, Qt::Key_Return);
    };
    // This finger serves two checks. Employee 124 has no template, so the screen refuses without a
    // capture and the finger stays; the next number, 123, then captures it and finds that it does
    // not match.
    SimLectorHuellas::presentarDedo(QStringLiteral("pedro"));
    teclear(QStringLiteral("124"));
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("No hay huellas digitales registradas para este empleado"));
    EXPECT_EQ(w.lblObs->text(), QStringLiteral("Por favor pase a recursos humanos a"));
    EXPECT_TRUE(dedoQueda()) << "nothing captured";
    teclear(QStringLiteral("123"));
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("Huella digital no identificada"));
    EXPECT_EQ(entrada(123), 0);
    // The earlier finger has been used up, so the right one is presented anew. The refusal before
    // it stored nothing, and the entry becomes 7031 for 7:03.
    SimLectorHuellas::presentarDedo(QStringLiteral("juan"));
    teclear(QStringLiteral("123"));
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
    EXPECT_EQ(entrada(123), 7031);
}

KV_DB_TEST_SUITE(TerminalHuellas);

} // namespace
