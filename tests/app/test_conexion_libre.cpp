// A window left open on a record keeps nothing open on the program's connection: whatever the
// user did last in it (the last record, the first, a typed key, the next and previous), another
// workstation's commit leaves the program's own writes untouched: a clock collection, a stored
// memo value (the SQL console remembers its last statement so), another window's save.
#include "attendance/PRO_CHKMANUAL.h"
#include "attendance/RegistroAttendance.h"
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nText.h"
#include "core/Globales.h"
#include "core/RegistroCore.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tUsuarios.h"
#include "devices/Relojes.h"
#include "devices/RegistroDevices.h"
#include "devices/SimClock.h"
#include "devices/cConsolaRelojes.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "personnel/RegistroPersonnel.h"
#include "personnel/VA_CATPUESTOS.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>

using kv::devices::SimClockNet;

namespace {

// Makes the program write while a window stays on a record and a second connection commits in
// between, with every date counted from this Monday. The fixture seeds a period, a shift and three
// employees, and ties a console to simulated clocks. One test moves the verifier six times and
// does three kinds of write after each move; the other collects from two clocks with a foreign
// commit at each pause. Both require that no error is recorded, no statement stays open and no
// message box appears.
const QDate kLunes(2024, 3, 4);

// SetUp changes state that outlives a test: the shared connection pointer, the engine parameters,
// the current user and the simulated clock network. TearDown undoes each of these, so anything
// global added to SetUp needs its counterpart there.
class ConexionLibre : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        kv::Registro r;
        kv::core::registrar(r);
        kv::engine::registrar(r);
        kv::personnel::registrar(r);
        kv::attendance::registrar(r);
        kv::devices::registrar(r);
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        NewModule::shared().gCnn = &cnn();
        SimClockNet::clear();
        Relojes::Rich1()->clear();
        Globales::setRetryPause(0);
        cParametrosMotor p;
        p.TURNO_POR = QStringLiteral("E");
        p.ETANTICIP = 60;
        p.IC_TMINHRA = 10;
        cParametrosMotor::fijar(p);
        kvtest::usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        Usuario().SET_IPNO(1, 10);
        // The period runs from Monday 4 to Sunday 10 March 2024 and holds every punch of both
        // tests. It is also the row that otraEstacion() keeps updating.
        exec("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (1, 10, 'Semana 10', 3, ?, ?)",
             {Sql::fechaParam(kLunes), Sql::fechaParam(kLunes.addDays(6))});
        exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre, Tolerancia, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo) "
             "VALUES (1, 'DIURNO', 0, '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', "
             "'800|1700|0|0', '800|1700|0|0')");
        // Three consecutive keys give each move a known answer: first is 10, last is 12, and 11
        // has a neighbour on both sides.
        const std::pair<int, const char*> empleados[] = {{10, "PEREZ/LOPEZ/JUAN"}, {11, "GARCIA/RUIZ/ANA"}, {12, "SOTO/MENA/LUIS"}};
        for (const auto& [n, nombre] : empleados)
            exec("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NTURNO, NCCTO, NDEP, NVIGENTE, NDIASDESC, NEMPFECA) "
                 "VALUES (?, ?, 1001, 1, 1, 1, 1, 'NNNNNNS', ?)",
                 {n, QString::fromLatin1(nombre), Sql::fechaParam(QDate(2020, 1, 6))});
        exec("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'FILE_OUT', ?)", {m_dir.filePath(QStringLiteral("checadas.txt"))});
        otra = db().openAnother();
        ASSERT_TRUE(otra);
        // The console keeps the address of the fixture's form, so a test may assign a fresh value
        // to forma but must not replace the object.
        consola.m_Forma = &forma;
        // The console's pauses become empty calls, so a collection does not really wait.
        consola.esperar = [](int) {};
    }
    void TearDown() override
    {
        // The second connection is closed before the base class tears down the database it is
        // connected to.
        otra.reset();
        SimClockNet::clear();
        cParametrosMotor::olvidar();
        Usuario().USUARIO_CLOSE();
        NewModule::shared().gCnn = nullptr;
        DbTest::TearDown();
    }
    void exec(const char* sql, const QVariantList& p = {})
    {
        // A negative result is the failure; zero affected rows pass. The assertion leaves only
        // this helper, so the caller carries on after a failed statement.
        ASSERT_GE(cnn().execute(QString::fromUtf8(sql), p), 0) << sql << " : " << cnn().lastError().description.toStdString();
    }
    long contar(const QString& sql) { return long(cnn().scalar(sql).toLongLong()); }
    long checadasDe(long emp)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = %1").arg(emp));
    }
    // Another workstation commits a change of its own.
    void otraEstacion()
    {
        // The counter gives the row a new text each time, "Semana 10 (1)" and then "Semana 10
        // (2)", so no commit rewrites the value already stored.
        ++m_cambios;
        ASSERT_EQ(otra->execute(QStringLiteral("UPDATE [CATALOGO PERIODOS] SET IPNOM = ? WHERE IPTIPO = 1 AND IPNO = 10"),
                                {QStringLiteral("Semana 10 (%1)").arg(m_cambios)}),
                  1)
            << otra->lastError().description.toStdString();
    }
    // A network clock of the kind given (5 ZK, 7 Suprema), its log deleted once read.
    std::shared_ptr<kv::devices::SimClock> reloj(int clave, int tipo, const QString& ip)
    {
        auto r = SimClockNet::add(ip);
        // The stored settings carry the same address the simulated clock was added under; the two
        // must agree for the console to reach it.
        const QString datos = QStringLiteral("SN1|1|1|115200|") + ip + QStringLiteral("|15000|1|0|0");
        EXPECT_GE(cnn().execute(QStringLiteral("INSERT INTO RELOJES (Rel_Cve,Rel_Tipo,Rel_Desc,Rel_Datos,Rel_SQLData) VALUES (?,?,?,?,'')"),
                                {clave, tipo, QStringLiteral("Reloj %1").arg(ip), datos}),
                  0);
        return r;
    }
    static void mostrar(QWidget& w)
    {
        w.resize(1300, 800);
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    std::unique_ptr<nConnection> otra;
    QTemporaryDir m_dir;
    kv::devices::cConsolaRelojes consola;
    kv::devices::cFormaRecolecta forma;
    int m_cambios = 0;
};

// The shape of the walk that found the fault: the movements verifier moved through its employees,
// then, each time after another workstation committed, the program's own writes.
TEST_P(ConexionLibre, UnaVentanaRecorridaNoDetieneLasEscriturasDelPrograma)
{
    // The clock's row is inserted before CargarRelojes(), which runs only once in this test.
    auto entrada = reloj(1, 5, QStringLiteral("10.9.0.1"));
    consola.CargarRelojes();
    kv::personnel::VA_CATPUESTOS puestos;
    puestos.show();
    PRO_CHKMANUAL verificador;
    mostrar(verificador);
    ASSERT_EQ(verificador.nBarra1->Registro(), 10);

    // The jobs window is also open, so the verifier is activated again before typing. The wait
    // lets the edit box open, and selecting its text makes the typed key replace the old one;
    // Return then enters it.
    const auto teclea = [](PRO_CHKMANUAL& w, const QString& clave) {
        QApplication::setActiveWindow(&w);
        w.ntxtEmpCve->setFocus();
        QTRY_VERIFY(w.ntxtEmpCve->isEditing());
        w.ntxtEmpCve->editBox()->selectAll();
        QTest::keyClicks(w.ntxtEmpCve->editBox(), clave);
        QTest::keyClick(w.ntxtEmpCve->editBox(), Qt::Key_Return);
    };
    struct Paso {
        const char* accion;
        std::function<void(PRO_CHKMANUAL&)> mueve;
        long empleado;
    };
    // Each move starts where the previous one ended: from 10 to 12, 10, 11, 12, 11 and 10.
    // Inserting or reordering a step changes the employee expected in those after it.
    const Paso pasos[] = {
        {"Ultimo", [](PRO_CHKMANUAL& w) { w.nBarra1->MoveLast(); }, 12},
        {"Primero", [](PRO_CHKMANUAL& w) { w.nBarra1->MoveFirst(); }, 10},
        {"clave tecleada", [&teclea](PRO_CHKMANUAL& w) { teclea(w, QStringLiteral("11")); }, 11},
        {"Siguiente", [](PRO_CHKMANUAL& w) { w.nBarra1->MoveNext(); }, 12},
        {"Anterior", [](PRO_CHKMANUAL& w) { w.nBarra1->MovePrevious(); }, 11},
        {"Primero otra vez", [](PRO_CHKMANUAL& w) { w.nBarra1->MoveFirst(); }, 10},
    };
    int paso = 0;
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.accion);
        ++paso;
        p.mueve(verificador);
        ASSERT_EQ(verificador.nBarra1->Registro(), p.empleado);
        // Checked before any write, so a statement left open here belongs to the move itself.
        EXPECT_EQ(kvtest::sentenciasAbiertas(), QStringList());
        // Errors from the move are dropped, so the check at the end of the step speaks only for
        // the three writes.
        Globales::clearErr();

        // a punch collected from the clock
        otraEstacion();
        // Each step punches on its own day, step 1 on 4 March and step 6 on 9 March. Employee 10,
        // reached in steps 2 and 6, therefore never gets the same moment twice and the count below
        // stays at one.
        const QDateTime momento(kLunes.addDays(paso - 1), QTime(8, 0));
        entrada->addPunch(p.empleado, momento);
        // A fresh form clears the previous step's error count, in the same object the console
        // points to.
        forma = kv::devices::cFormaRecolecta();
        EXPECT_TRUE(consola.RecolectaChecadas(true, 0, QDate()));
        EXPECT_EQ(forma.m_lErrores, 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = %1 AND Aud_Fecha = %2")
                             .arg(p.empleado)
                             .arg(Sql::sqlDateTime(momento))),
                  1);

        // a memo value, as the SQL console remembers its last statement
        otraEstacion();
        const QString sentencia = QStringLiteral("SELECT * FROM [CATALOGO EMPLEADOS] WHERE NTRAB = %1").arg(p.empleado);
        EXPECT_TRUE(RutinasAsistencia::RegisterPutMEMO(QStringLiteral("LASTSQL"), sentencia));
        EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("LASTSQL")), sentencia);

        // another window's save
        otraEstacion();
        // Each step saves a job under its own number, 1 to 6, so the lookup below cannot be met by
        // a row from an earlier step.
        puestos.barra()->setRegistro(paso);
        puestos.nText1[0]->setText(paso);
        puestos.nText1[1]->setText(QStringLiteral("PUESTO %1").arg(paso));
        puestos.barra()->setModificado(true);
        puestos.barra()->doBoton(10);
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT ISHDESC FROM [CATALOGO PUESTOS] WHERE CVEID = ?"), {paso}).toString(),
                  QStringLiteral("PUESTO %1").arg(paso));

        // every write went through at once: not one statement failed on the way, not even once
        EXPECT_TRUE(Globales::Err().description.isEmpty()) << Globales::Err().description.toStdString();
        EXPECT_EQ(kvtest::sentenciasAbiertas(), QStringList());
    }
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

// A clock collection while the verifier stays open on a record and another workstation commits
// at every pause of the run (between the clocks, before placing what was staged): every punch
// is stored, none refused.
TEST_P(ConexionLibre, RecoleccionConVentanaAbiertaYOtraEstacionGuardaCadaChecada)
{
    // Both clocks have number 1; only the type, 5 or 7, tells their rows apart.
    auto zk = reloj(1, 5, QStringLiteral("10.9.1.1"));
    auto suprema = reloj(1, 7, QStringLiteral("10.9.1.2"));
    long total = 0;
    for (long emp : {10, 11, 12})
        for (int d = 0; d < 5; ++d) {
            // Entries come from one clock and exits from the other: employee 11 enters at 07:51
            // and leaves at 17:01. A day is complete only if both clocks were collected. Three
            // employees, five days and two punches make a total of 30.
            zk->addPunch(emp, QDateTime(kLunes.addDays(d), QTime(7, 50 + int(emp) - 10)), 0);
            suprema->addPunch(emp, QDateTime(kLunes.addDays(d), QTime(17, int(emp) - 10)), 1);
            total += 2;
        }
    consola.CargarRelojes();
    int pausas = 0;
    // The callback holds references to locals of this test while the console belongs to the
    // fixture, so it must not be called once the test body has ended.
    consola.esperar = [&](int) {
        ++pausas;
        otraEstacion();
    };
    PRO_CHKMANUAL verificador;
    mostrar(verificador);
    verificador.nBarra1->MoveFirst();
    ASSERT_EQ(verificador.nBarra1->Registro(), 10);
    // One commit lands after the window has read its record and before the run starts, so the
    // collection's first write already follows a foreign change.
    otraEstacion();
    Globales::clearErr();

    EXPECT_TRUE(consola.RecolectaChecadas(true, 0, QDate()));
    // With no pause there would be no foreign commit during the run, and the checks below would
    // prove little.
    EXPECT_GT(pausas, 0);
    EXPECT_EQ(forma.m_lErrores, 0);
    EXPECT_EQ(forma.lblRegistros, total);
    EXPECT_TRUE(Relojes::Rich1()->text().contains(QStringLiteral("   Registros procesados  -> %1").arg(total)))
        << Relojes::Rich1()->text().toStdString();
    // Five days with an entry and an exit give each employee 10 stored punches.
    for (long emp : {10, 11, 12}) EXPECT_EQ(checadasDe(emp), 10) << emp;
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales]")), 0);
    // Three employees over five days make 15 day rows, each needing its entry from one clock and
    // its exit from the other.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_ENTRADA1 > 0 AND REG_SALIDA2 > 0")), 15);
    EXPECT_TRUE(Globales::Err().description.isEmpty()) << Globales::Err().description.toStdString();
    EXPECT_EQ(kvtest::sentenciasAbiertas(), QStringList());
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

KV_DB_TEST_SUITE(ConexionLibre);

} // namespace
