// The kiosk databases read directly, on both engines with a real outside database: requests of
// the period, applied whole, marked applied only when applied, unreachable companies and a
// missing period, and the supervisor file.
#include "DevicesFixture.h"
#include "common/BaseExterna.h"
#include "core/Secrets.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/sPrinter.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "devices/kiosko/EmpresasKiosko.h"
#include "devices/kiosko/KIOSKO_SINCRONIZA.h"
#include "devices/kiosko/SincronizaKiosko.h"

#include <QFile>

using namespace kvtest;

namespace {

// Runs the direct synchronisation between the company database and a second, real database that
// plays the kiosk. The usual path is cargarPeriodo, then TraspasaIncidencias to read the
// authorised requests, then AplicarVacaciones or AplicarIncidencias to write them in the company,
// and TraspasaIncidencias again to mark them in the kiosk. Its first argument chooses vacations or
// incidences, the second reading or marking. Requests wait in solicitudes between the steps, so
// the steps must share one object. In the kiosk, state 3 is authorised and 4 applied.
class KioskoSincroniza : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        if (IsSkipped()) return;
        turno(1, QStringLiteral("800|1700|0|0"));
        empleado(101, 1, QStringLiteral("MOVTOS='A010120'"));
        empleado(102, 1, QStringLiteral("MOVTOS='A010120'"));
        // Gives 102 another payroll type than the period loaded below, so that requests of this
        // employee must be left out.
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 2 WHERE NTRAB = 102"));
        for (int d = 4; d <= 10; ++d)
            exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO) VALUES (") +
                 Sql::sqlDate(QDate(2024, 3, d)) + QStringLiteral(", 101, 1)"));
        exec(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF) VALUES (1, 10, 'SEMANA 10', ")
             + Sql::sqlDate(QDate(2024, 3, 4)) + QStringLiteral(", ") + Sql::sqlDate(QDate(2024, 3, 10)) + QStringLiteral(")"));
        // Clears the current period of all five types before setting one: with type 1 alone
        // active, just its employees are read.
        for (int t = 1; t <= 5; ++t) Usuario().SET_IPNO(t, 0);
        Usuario().SET_IPNO(1, 10);
        // The configuration object outlives the test, so the year is kept here for TearDown to put
        // back.
        m_anio = ConfigEmpresa().IGEANO;
        ConfigEmpresa().IGEANO = 2024;
        // A fatal failure in this function leaves just the function, but GoogleTest then does not
        // run the test body.
        abrirKiosko();
    }
    // Undoes the period and the year, which other tests would otherwise inherit. Types 2 to 5 were
    // already left at 0.
    void TearDown() override
    {
        Usuario().SET_IPNO(1, 0);
        ConfigEmpresa().IGEANO = m_anio;
        DevicesTest::TearDown();
    }
    // Creates the kiosk database for the engine under test and registers it twice in the company:
    // as a row in the catalogue of kiosk companies and as the KI_CONTROL setting. It then creates
    // the tables and the minimum of users and concepts.
    void abrirKiosko()
    {
        QString tipo, servidor, nomina, usuario, pass;
        // The file database needs a type and a path; server, user and password stay empty in both
        // registrations.
        if (GetParam() == Engine::Sqlite) {
            ASSERT_TRUE(base.crearSqlite(archivo(QStringLiteral("kiosko.db")))) << base.error().toStdString();
            tipo = QStringLiteral("A");
            nomina = base.archivo;
        } else {
            ASSERT_TRUE(base.crearPostgres()) << base.error().toStdString();
            tipo = QStringLiteral("S");
            servidor = base.servidor;
            nomina = base.baseDatos;
            usuario = base.usuario;
            // Sealed before it is stored, because that is the form the program expects to find.
            pass = Secrets::seal(base.password);
        }
        // The values are bound, so a path or a password with an apostrophe cannot break the
        // statement. A negative result means failure.
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS KIOSKO] (Clave, Nombre, Nomina, TIPOBD, BDSERVER, BDUSUARIO, "
                                               "BDPASS) VALUES (1, 'KIOSKO NORTE', ?, ?, ?, ?, ?)"),
                                {nomina, tipo, servidor, usuario, pass}),
                  0);
        // Fields separated by bars and found by position, counting from 0: 1 is the type, 2 the
        // server, 3 the database, 4 the user and 5 the sealed password. The test that saves the
        // connection reads positions 2 and 5 back.
        ajuste(QStringLiteral("KI_CONTROL"), QStringLiteral("S|") + tipo + QLatin1Char('|') + servidor + QLatin1Char('|') + nomina +
                                                 QLatin1Char('|') + usuario + QLatin1Char('|') + pass + QStringLiteral("|1"));
        // Five supervisor columns for vacations and then five for incidences, the same order as
        // the columns of the supervisor file.
        QString sup;
        for (int i = 1; i <= 5; ++i) sup += QStringLiteral(", idSupervisorVacaciones%1 INTEGER").arg(i);
        for (int i = 1; i <= 5; ++i) sup += QStringLiteral(", idSupervisorIncidencias%1 INTEGER").arg(i);
        // Tables come before the rows that fill them. Requests refer to ID, not to CLAVE: user 1
        // is employee 101, user 3 is 900, who does not exist in the company, and concept 2 is the
        // kiosk's 20.
        for (const QString& sql :
             {QStringLiteral("CREATE TABLE TBLUSUARIO (ID INTEGER, CLAVE INTEGER") + sup + QLatin1Char(')'),
              QStringLiteral("CREATE TABLE TBLSOLICITUDESVACACIONES (IDUSUARIO INTEGER, ESTADO INTEGER, FECHAINICIO VARCHAR(30), "
                             "DIASTOTAL FLOAT)"),
              QStringLiteral("CREATE TABLE tblSolicitudesIncidencias (IDUSUARIO INTEGER, IDINCIDENCIA INTEGER, ESTADO INTEGER, "
                             "PERIODO INTEGER, FECHAINICIO VARCHAR(30), CANTIDAD FLOAT)"),
              QStringLiteral("CREATE TABLE tblIncidencias (ID INTEGER, CLAVE INTEGER)"),
              QStringLiteral("CREATE TABLE TBLCATALOGOPERIODOS (ID INTEGER, IPNO INTEGER, IPTIPO INTEGER, IPYEAR INTEGER)"),
              QStringLiteral("INSERT INTO TBLUSUARIO (ID, CLAVE) VALUES (1, 101), (2, 102), (3, 900)"),
              QStringLiteral("INSERT INTO tblIncidencias (ID, CLAVE) VALUES (1, 15), (2, 20), (3, 99)")})
            ASSERT_GE(base.c.execute(sql), 0) << sql.toStdString() << base.error().toStdString();
    }
    // The assertion leaves this helper, not the calling test, which goes on with the failure
    // recorded.
    void kiosko(const QString& sql, const QVariantList& v = {}) { ASSERT_GE(base.c.execute(sql, v), 0) << base.error().toStdString(); }
    long enKiosko(const QString& sql) { return long(base.c.scalar(sql).toLongLong()); }
    BaseExterna base;
    int m_anio = 0;
};

} // namespace

// Fault mended: the whole span is stored and marked; only the request applied is marked applied.
TEST_P(KioskoSincroniza, VacacionesDelPeriodo)
{
    const auto f = [](int d) { return Sql::fechaParam(QDate(2024, 3, d)); };
    // The values are user, state, start and days. Expected to pass are the two of user 1 on the
    // 5th and the 9th. User 2 has the other payroll type, the 20th is past the end of the period
    // on the 10th, and the last one has state 2.
    kiosko(QStringLiteral("INSERT INTO TBLSOLICITUDESVACACIONES VALUES (1, 3, ?, 3), (1, 3, ?, 1), (2, 3, ?, 2), (1, 3, ?, 1), "
                          "(1, 2, ?, 1)"),
           {f(5), f(9), f(5), f(20), f(6)});
    kv::kiosko::SincronizaKiosko s;
    // Has to come first: the reading compares each request with the period loaded here.
    ASSERT_TRUE(s.cargarPeriodo());
    // Another payroll type, outside the period, not authorised: not taken.
    EXPECT_EQ(s.TraspasaIncidencias(true, false), 2);
    // Fatal, because both elements are indexed below.
    ASSERT_EQ(s.solicitudes.size(), 2);
    EXPECT_EQ(s.solicitudes[0].texto, QStringLiteral("Vacaciones autorizadas"));
    EXPECT_EQ(s.solicitudes[0].empresa, QStringLiteral("KIOSKO NORTE"));
    // Leaves the request of the 9th unselected; the single end date and the three marks below show
    // that it was not applied.
    s.solicitudes[1].seleccionado = false;
    s.AplicarVacaciones();
    // Three days from the 5th end on the 7th, as 5 + 3 - 1.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT vac_ffin FROM [REGISTRO DE VACACIONES]")).toDate(), QDate(2024, 3, 7));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_ESVAC > 0")), 3);
    EXPECT_EQ(s.TraspasaIncidencias(true, true), 1);
    EXPECT_EQ(enKiosko(QStringLiteral("SELECT COUNT(*) FROM TBLSOLICITUDESVACACIONES WHERE ESTADO = 4")), 1);
    // Four requests began in state 3 and one moved to 4. The one in state 2 is in neither count.
    EXPECT_EQ(enKiosko(QStringLiteral("SELECT COUNT(*) FROM TBLSOLICITUDESVACACIONES WHERE ESTADO = 3")), 3);
    // A successful pass leaves a value under this key; its content is not fixed here.
    EXPECT_FALSE(RutinasAsistencia::RegisterGet(QStringLiteral("KIOSKO1FEC")).trimmed().isEmpty());

    // The listing of what was read, with the selection of each row.
    kv::devices::KIOSKO_SINCRONIZA w;
    // The rows are handed over directly: reading again would miss the one already marked as
    // applied.
    w.sincroniza.solicitudes = s.solicitudes;
    sPrinter::setPreviewHandler([](sPrinter&) {});
    w.Listado();
    sPrinter::setPreviewHandler({});
    QStringList l;
    for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
    const QString t = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(t.contains(QStringLiteral("Listado de vacaciones leidas en Kiosko Paylorn"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Vacaciones autorizadas"))) << t.toStdString();
    // The unselected request is listed and counted too.
    EXPECT_TRUE(t.contains(QStringLiteral("Total: 2 conceptos."))) << t.toStdString();
}

// Shows how a kiosk concept finds its destination through two settings: one names the concept for
// justified lateness, the other pairs kiosk concepts with company movements. A concept in neither
// is not read.
TEST_P(KioskoSincroniza, IncidenciasConfiguradas)
{
    // Kiosk concept 15 goes to the justified lateness table and not to the incidences.
    ajuste(QStringLiteral("KIOSKOCRJ"), QStringLiteral("15"));
    // One pair, read in halves of three digits: 020 is the kiosk concept and 011 the company
    // movement, which is why the rows are later counted under 11.
    ajuste(QStringLiteral("PCGKIOSKO"), QStringLiteral("020011"));
    exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV) VALUES (11, 'COMISION', 4)"));
    const auto f = [](int d) { return Sql::fechaParam(QDate(2024, 3, d)); };
    // Same number and type, different year. Requests carry the ID, so the year is what separates
    // 77 from 78.
    kiosko(QStringLiteral("INSERT INTO TBLCATALOGOPERIODOS VALUES (77, 10, 1, 2024), (78, 10, 1, 2023)"));
    // The values are user, concept ID, state, period ID, start and amount. The first two are
    // expected: three units of concept 15 from the 4th, and two units of concept 20 from the 8th.
    kiosko(QStringLiteral("INSERT INTO tblSolicitudesIncidencias VALUES (1, 1, 3, 77, ?, 3), (1, 2, 3, 77, ?, 2), (1, 3, 3, 77, ?, 1), "
                          "(1, 2, 3, 78, ?, 1)"),
           {f(4), f(8), f(6), f(6)});
    kv::kiosko::SincronizaKiosko s;
    ASSERT_TRUE(s.cargarPeriodo());
    // Concept 99 is none of the configured ones; period 78 is last year's.
    EXPECT_EQ(s.TraspasaIncidencias(false, false), 2);
    ASSERT_TRUE(s.AplicarIncidencias());
    // One row for each unit: the 4th, 5th and 6th.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Registro Retardos Justificados] WHERE REG_EMPCVE = 101")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS] WHERE INC_CONCVE = 11 AND INC_COMENTARIO = "
                                    "'Autorizado-Kiosko'")),
              2);
    // Both applied requests are marked, whichever table each one went to.
    EXPECT_EQ(s.TraspasaIncidencias(false, true), 2);
    EXPECT_EQ(enKiosko(QStringLiteral("SELECT COUNT(*) FROM tblSolicitudesIncidencias WHERE ESTADO = 4")), 2);
    // An unconfigured concept stops the apply with its message; what came before stays.
    ajuste(QStringLiteral("PCGKIOSKO"), QString());
    // Takes out the lateness request, which still has its setting, so that the apply meets concept
    // 20, whose pair has just been removed. The list still holds the requests after they were
    // marked.
    s.solicitudes[0].seleccionado = false;
    boxes().clear();
    EXPECT_FALSE(s.AplicarIncidencias());
    // value(0) gives an empty string when there is no message, so the check fails cleanly instead
    // of reading past the list.
    EXPECT_TRUE(boxes().prompts().value(0).startsWith(QStringLiteral("No se encontró configuración para el concepto ")));
}

// A company without the period (left open), and one that cannot be reached: named, skipped.
TEST_P(KioskoSincroniza, EmpresasSinPeriodoOInalcanzables)
{
    // A second company whose file lies in a folder that does not exist, so it cannot be opened.
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS KIOSKO] (Clave, Nombre, Nomina, TIPOBD) VALUES (2, 'KIOSKO SUR', ?, 'A')"),
                            {archivo(QStringLiteral("no/existe.db"))}),
              0);
    kv::kiosko::SincronizaKiosko s;
    ASSERT_TRUE(s.cargarPeriodo());
    // The kiosk of the first company opens, but its table of periods is empty. Both messages come
    // from this one call, so trouble with one company does not end the run.
    EXPECT_EQ(s.TraspasaIncidencias(false, false), 0);
    // Looks for the exact message among all those shown, so neither the order of the companies nor
    // further messages matter.
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("No se encontró el período de nómina en la Base de Datos de Kiosko 'KIOSKO NORTE'.")))
        << boxes().prompts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral(
        "No fue posible establecer la conexión con la Base de Datos de Kiosko 'KIOSKO SUR'. Por favor verifique los datos en el menú "
        "Variables >> Catálogo de empresas Kiosko Web.")))
        << boxes().prompts().join(QLatin1Char('\n')).toStdString();
}

// The header is checked before anything is cleared; a valid file replaces every assignment.
TEST_P(KioskoSincroniza, ArchivoDeSupervisores)
{
    // The columns hold kiosk IDs: 3 stands for employee 900, and that number is what the file must
    // show.
    kiosko(QStringLiteral("UPDATE TBLUSUARIO SET idSupervisorVacaciones1 = 3, idSupervisorIncidencias2 = 3 WHERE ID = 1"));
    kiosko(QStringLiteral("UPDATE TBLUSUARIO SET idSupervisorVacaciones1 = 3 WHERE ID = 2"));
    kv::kiosko::SincronizaKiosko s;
    const QString csv = archivo(QStringLiteral("sup.csv"));
    ASSERT_TRUE(s.exportaSupervisores(csv));
    // Every line ends in CRLF, so the empty piece after the last one is dropped. A header and two
    // rows remain, although the kiosk has three users.
    const QStringList lineas = leerArchivo(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("\"Empleado\",\"SupervisorVacaciones1\"")));
    // Eleven fields: the employee, five supervisors for vacations and five for incidences. The
    // second 900 stands in field 8, the second one for incidences.
    EXPECT_EQ(lineas[1], QStringLiteral("101,900,,,,,,900,,,"));

    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This header differs in two ways from the valid one further down: the first name has no
    // quotes, and there are ten columns instead of eleven.
    f.write("Empleado,a,b,c,d,e,f,g,h,i\n101,102,,,,,,,,\n");
    f.close();
    // -1 means the file was refused, which differs from 0, a file with nothing imported.
    EXPECT_EQ(s.importaSupervisores(csv), -1);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("El archivo que desea importar no tiene el formato correcto, por favor verifique."));
    // Both assignments are still there, so the refusal came before the clearing.
    EXPECT_EQ(enKiosko(QStringLiteral("SELECT COUNT(*) FROM TBLUSUARIO WHERE idSupervisorVacaciones1 = 3")), 2);

    // Opening for writing alone truncates the file, so nothing of the refused content remains.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Lines end in a bare line feed here, which the import must accept although the export writes
    // CRLF. Employee 555 is not a kiosk user.
    f.write("\"Empleado\",a,b,c,d,e,f,g,h,i,j\n101,102,,,,,,,,,\n555,101,,,,,,,,,\n");
    f.close();
    // The unknown employee is named and left out of the count, and does not stop the rest.
    EXPECT_EQ(s.importaSupervisores(csv), 1);
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("Empleado: 555 no se encontró.")));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Importación finalizada, 1 registro(s) importados."));
    EXPECT_EQ(enKiosko(QStringLiteral("SELECT COUNT(*) FROM TBLUSUARIO WHERE idSupervisorIncidencias2 IS NOT NULL")), 0);
    // Employee 102 of the file is stored as kiosk ID 2, the reverse of the translation made by the
    // export.
    EXPECT_EQ(enKiosko(QStringLiteral("SELECT idSupervisorVacaciones1 FROM TBLUSUARIO WHERE ID = 1")), 2);
    // User 2 does not appear in the file and has lost the supervisor it had, so user 1 is the one
    // left with an assignment.
    EXPECT_EQ(enKiosko(QStringLiteral("SELECT COUNT(*) FROM TBLUSUARIO WHERE idSupervisorVacaciones1 IS NOT NULL")), 1);
}

KV_DB_TEST_SUITE(KioskoSincroniza);

namespace {

// Joins the pages of the shared printer into one text, so a search does not depend on where a page
// breaks. It returns the last listing printed, so the listing has to run first.
QString kioskoSincListado()
{
    QStringList l;
    for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
    return l.join(QLatin1Char('\n'));
}

} // namespace

// The tabs choose what is read; "Configuración" keeps the last choice.
TEST_P(KioskoSincroniza, PestanasEligenLasSolicitudes)
{
    kv::devices::KIOSKO_SINCRONIZA w;
    // Fatal, since the tabs are chosen by number up to 3; they count from 1.
    ASSERT_EQ(w.nTabStrip1->Tabs(), 3);
    EXPECT_TRUE(w.vacaciones());
    // The window is not shown in the test, so isVisible would be false for any control.
    // isVisibleTo asks whether it would appear if the window did.
    EXPECT_FALSE(w.nCheck1->isVisibleTo(&w));
    w.nTabStrip1->setTabSelected(2);
    EXPECT_FALSE(w.vacaciones());
    // The answer is still false because tab 2 was the last choice; coming here from tab 1 it would
    // be true.
    w.nTabStrip1->setTabSelected(3);
    EXPECT_FALSE(w.vacaciones());
    EXPECT_EQ(w.nTabStrip2->Caption(2), QStringLiteral("Base de datos"));
    w.nTabStrip1->setTabSelected(1);
    EXPECT_TRUE(w.vacaciones());
}

// "Probar conexión" and "Guardar": the stored password is used when the box is empty; a test
// stores nothing; a missing server or database stops before anything is tried.
TEST_P(KioskoSincroniza, ProbarYGuardarConexion)
{
    // Kept to compare after each attempt that must not store anything.
    const QString antes = RutinasAsistencia::RegisterGet(QStringLiteral("KI_CONTROL"));
    kv::devices::KIOSKO_SINCRONIZA w;
    // Box 3 takes the password. It opens empty, and left empty it stands for the stored one.
    EXPECT_TRUE(w.nBase[3]->Text().toString().isEmpty());
    // 1 fills the box and 0 leaves it empty, so each case lacks exactly one of the two.
    const struct {
        int servidor, base;
        const char* mensaje;
    } faltan[] = {{0, 1, "Debe indicar el nombre del Servidor SQL."}, {1, 0, "Debe indicar el nombre de la Base de Datos."}};
    for (const auto& c : faltan) {
        w.nBase[0]->setText(c.servidor ? QStringLiteral("srv") : QString());
        w.nBase[1]->setText(c.base ? QStringLiteral("bd") : QString());
        // Button 3 tests the connection and button 4 saves it; both must stop at the same check
        // with the same message.
        for (int boton : {3, 4}) {
            boxes().clear();
            w.nButton1_Click(boton);
            EXPECT_EQ(boxes().prompts(), QStringList{QString::fromUtf8(c.mensaje)});
        }
    }
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("KI_CONTROL")), antes);
    if (GetParam() != Engine::Postgres) return; // the kiosk's own database is a server one
    // Brings back the stored values, which the cases above have overwritten in the boxes.
    w.LoadData();
    boxes().clear();
    // The password box is empty, so this connection works with the stored password after unsealing
    // it.
    w.nButton1_Click(3);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La conexión al servidor fue exitosa.")});
    // Server, user and password stay valid; the database name alone makes this attempt fail.
    w.nBase[1]->setText(QStringLiteral("no_existe_kiosko"));
    boxes().clear();
    w.nButton1_Click(3);
    // Takes the last message, as others may come first; with no message at all value() gives an
    // empty string where last() would not be allowed.
    EXPECT_EQ(boxes().prompts().value(boxes().prompts().size() - 1), QStringLiteral("No se pudo realizar la conexión al servidor."));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("KI_CONTROL")), antes);
    // Saved with a typed password: stored sealed, never in clear, and the box is emptied again.
    w.LoadData();
    // The typed text must not be empty: contains() is true for an empty string, so the check that
    // the stored field hides the password would fail.
    const QString clave = base.password.isEmpty() ? QStringLiteral("clave-kiosko") : base.password; // a trusting server takes any
    w.nBase[3]->setText(clave);
    boxes().clear();
    // Saving tries the connection first, hence the same message as the test button.
    w.nButton1_Click(4);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La conexión al servidor fue exitosa.")});
    const QStringList f = RutinasAsistencia::RegisterGet(QStringLiteral("KI_CONTROL")).split(QLatin1Char('|'));
    EXPECT_EQ(f.value(2), base.servidor);
    EXPECT_FALSE(f.value(5).contains(clave));
    // Unsealing must give back exactly what was typed, which proves that the stored field is more
    // than a blank.
    EXPECT_EQ(kv::kiosko::passwordKiosko(f.value(5)), clave);
    EXPECT_TRUE(w.nBase[3]->Text().toString().isEmpty());
}

// The questions of the window: "No" leaves the kiosk and the company untouched, "Yes" goes on.
TEST_P(KioskoSincroniza, PreguntasSiNo)
{
    const auto f = [](int d) { return Sql::fechaParam(QDate(2024, 3, d)); };
    kiosko(QStringLiteral("INSERT INTO TBLSOLICITUDESVACACIONES VALUES (1, 3, ?, 1)"), {f(5)});
    // The incidences need this row: without it the company is skipped with a message. The vacation
    // test passes with this table empty.
    kiosko(QStringLiteral("INSERT INTO TBLCATALOGOPERIODOS VALUES (77, 10, 1, 2024)"));
    kiosko(QStringLiteral("INSERT INTO tblSolicitudesIncidencias VALUES (1, 1, 3, 77, ?, 1)"), {f(4)});
    ajuste(QStringLiteral("KIOSKOCRJ"), QStringLiteral("15"));
    // Used before and after each answer to see whether the kiosk was changed.
    const QString marcadas = QStringLiteral("SELECT COUNT(*) FROM TBLSOLICITUDESVACACIONES WHERE ESTADO = 4");
    kv::devices::KIOSKO_SINCRONIZA w;
    // The buttons go by number: 5 reads, 9 applies, 10 marks in the kiosk and 6 prints. What each
    // does depends on the chosen tab.
    w.nButton1_Click(5);
    ASSERT_EQ(w.sincroniza.solicitudes.size(), 1);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso terminado. \n1 vacación(es) encontrada(s)."));
    w.nButton1_Click(9); // vacations are applied without a question
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO DE VACACIONES]")), 1);

    boxes().clear();
    // The answer is queued before the click, because the question is asked inside the call and
    // takes it from there.
    boxes().queue(kv::vbNo);
    w.nButton1_Click(10);
    EXPECT_EQ(enKiosko(marcadas), 0);
    // The question is the only message: after "No" there is no closing text either.
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts()[0].endsWith(QStringLiteral("¿ desea continuar ?."))) << boxes().prompts()[0].toStdString();
    // The second click asks again, so each one needs its own queued answer.
    boxes().queue(kv::vbYes);
    w.nButton1_Click(10);
    EXPECT_EQ(enKiosko(marcadas), 1);
    EXPECT_EQ(boxes().prompts().last(),
              QStringLiteral("Proceso terminado. \n1 vacación(es) se cambiaron a estatus \"Aplicado\" en KioskoPaylorn."));

    // Incidences: a sanction concept without its system concept is refused before the question.
    w.nTabStrip1->setTabSelected(2);
    // Reading replaces the list, so the single request is now the incidence and no longer the
    // vacation.
    w.nButton1_Click(5);
    ASSERT_EQ(w.sincroniza.solicitudes.size(), 1);
    const QString retardos = QStringLiteral("SELECT COUNT(*) FROM [Registro Retardos Justificados]");
    // Any concept typed here calls for the matching one in the system parameters, which this
    // company lacks. No answer is queued because the question must not be reached.
    w.nText10->setText(QStringLiteral("7"));
    boxes().clear();
    w.nButton1_Click(9);
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("No se ha configurado el concepto falta por sanción en Parámetros del sistema, Conceptos.")});
    // With the box empty the requirement falls away and the question is asked.
    w.nText10->setText(QString());
    boxes().clear();
    boxes().queue(kv::vbNo);
    w.nButton1_Click(9);
    // "No" writes nothing, though the request is still in the list, ready for the next click.
    EXPECT_EQ(contar(retardos), 0);
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("Está seguro de registrar en Kronvale los conceptos de la lista que están seleccionados.")});
    boxes().queue(kv::vbYes);
    w.nButton1_Click(9);
    // One unit on the 4th gives one row, and the request did not have to be read again.
    EXPECT_EQ(contar(retardos), 1);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso terminado."));

    // The listing follows the tab: incidences, with the rows read.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    // Printed after the apply: the listing shows the rows held in memory, so the request is still
    // counted.
    w.nButton1_Click(6);
    sPrinter::setPreviewHandler({});
    const QString t = kioskoSincListado();
    EXPECT_TRUE(t.contains(QStringLiteral("Listado de incidencias leidas en Kiosko Paylorn"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Total: 1 conceptos."))) << t.toStdString();
}
