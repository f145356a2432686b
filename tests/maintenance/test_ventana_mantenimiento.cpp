// The maintenance windows' frame: the progress log and its refresh rule, the closing of the other
// windows, the refusal while another workstation is connected, the watch off during the work,
// the cancel from the close button, and the hand-over of the company connection.
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nAdo.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "core/Db.h"
#include "core/tUsuarios.h"
#include "core/ui/ctl_Usuarios.h"
#include "core/ui/Constructor.h"
#include "maintenance/VentanaMantenimiento.h"

#include <QDialog>
#include <QTemporaryDir>

namespace pruebas_ventana_mantenimiento {
using namespace kv::maintenance;
using kvtest::Engine;

// Column 2 of the current row each time the log shows it.
QStringList pasosVistos(BitacoraMantenimiento& b, const QString& texto, qint64 total, int pasos)
{
    QStringList vistos;
    // AgregaInfo, the steps that refresh the row and TerminaInfo each report a change, so the list
    // holds the opening text, the refreshes in their order and the closing text.
    b.alCambiar = [&](int fila, bool) { vistos << b.renglon(fila).registros; };
    b.AgregaInfo(texto, total);
    for (int i = 0; i < pasos; ++i) b.ActualizaInfo();
    b.TerminaInfo();
    // The callback holds a reference to the local list, so it is taken off before returning; a
    // later change of the same log would otherwise write to a list that is gone.
    b.alCambiar = nullptr;
    return vistos;
}

// A step refreshes the row once 101 steps have gathered since the last refresh, and the count then
// starts again. With 250 steps that happens at 101 and 202, the other 48 show nothing, and
// TerminaInfo writes the plain total. So 100 steps give just the opening and closing texts, while
// 101 steps show "101/101" between them.
TEST(BitacoraMantenimiento, RowIsRewrittenOnEveryHundredAndFirstStepAndEndsOnItsTotal)
{
    struct Caso {
        EstiloBitacora estilo;
        qint64 total;
        int pasos;
        QStringList vistos;
    };
    const Caso casos[] = {
        {EstiloBitacora::Reparar, 250, 250, {"250", "101/250", "202/250", "250"}},
        {EstiloBitacora::Traspasa, 250, 250, {"250", "101/250", "202/250", "250"}},
        {EstiloBitacora::Reparar, 100, 100, {"100", "100"}},
        {EstiloBitacora::Reparar, 101, 101, {"101", "101/101", "101"}},
        {EstiloBitacora::Reparar, 0, 0, {"0", "0"}},
        // The year split shows each row's total from the start and takes no steps.
        {EstiloBitacora::ExpYear, 250, 250, {"250", "250"}},
    };
    for (const Caso& c : casos) {
        BitacoraMantenimiento b(c.estilo);
        EXPECT_EQ(pasosVistos(b, QStringLiteral("tabla"), c.total, c.pasos), c.vistos)
            << int(c.estilo) << " " << c.total;
        // Refreshes and the end rewrite the row in place and add none.
        EXPECT_EQ(b.filas(), 1);
    }
}

TEST(BitacoraMantenimiento, EachWindowWritesItsOwnRows)
{
    BitacoraMantenimiento traspasa(EstiloBitacora::Traspasa);
    traspasa.AgregaInfo(QStringLiteral("Empleados Baja"), 3);
    // The transfer puts its own prefix before the table name and turns the name into capitals; the
    // repair keeps the text as given. Rows are numbered from 1.
    EXPECT_EQ(traspasa.renglon(1).texto, QStringLiteral("Traspasando: EMPLEADOS BAJA"));

    BitacoraMantenimiento repara;
    repara.AgregaInfo(QStringLiteral("Empleados Baja"), 3);
    EXPECT_EQ(repara.renglon(1).texto, QStringLiteral("Empleados Baja"));

    // The transfer starts the tick count again on each table; the repair carries it over, so its
    // second row is rewritten early.
    for (EstiloBitacora e : {EstiloBitacora::Traspasa, EstiloBitacora::Reparar}) {
        BitacoraMantenimiento b(e);
        b.AgregaInfo(QStringLiteral("a"), 150);
        for (int i = 0; i < 150; ++i) b.ActualizaInfo();
        b.AgregaInfo(QStringLiteral("b"), 250);
        int primero = 0;
        // ActualizaInfo returns true on the step that refreshes the row, so the loop stops at that
        // step and keeps its number; 0 would mean that no step did.
        for (int i = 1; i <= 250 && !primero; ++i)
            if (b.ActualizaInfo()) primero = i;
        // The first row's 150 steps refresh at 101 and leave 49 ticks. The repair keeps those 49,
        // so 52 more steps reach 101; the transfer drops them and needs the full 101.
        EXPECT_EQ(primero, e == EstiloBitacora::Traspasa ? 101 : 52);
        EXPECT_EQ(b.filas(), 2);
    }

    // The backup gives two texts and its own total; the restore's rows take no steps.
    BitacoraMantenimiento respaldo(EstiloBitacora::Respaldo);
    respaldo.AgregaInfo(QStringLiteral("Comprimiendo"), QStringLiteral("archivo.gz"));
    // This AgregaInfo takes a text where the other takes a number, so the total is given apart.
    // The first refresh, at step 101, then replaces the file name with the count against 300.
    respaldo.setTotal(300);
    for (int i = 0; i < 101; ++i) respaldo.ActualizaInfo();
    EXPECT_EQ(respaldo.renglon(1).registros, QStringLiteral("101/300"));
    EXPECT_EQ(respaldo.renglon(1).texto, QStringLiteral("Comprimiendo"));

    BitacoraMantenimiento recupera(EstiloBitacora::Recupera);
    recupera.AgregaInfo(QStringLiteral("Descomprimiendo"), QStringLiteral("archivo.gz"));
    // 500 steps would pass the mark of 101 four times in a log that counts them; here the file
    // name has to stay in the column.
    for (int i = 0; i < 500; ++i) EXPECT_FALSE(recupera.ActualizaInfo());
    EXPECT_EQ(recupera.renglon(1).registros, QStringLiteral("archivo.gz"));

    // Steps and ends before any row change nothing.
    BitacoraMantenimiento vacia;
    EXPECT_FALSE(vacia.ActualizaInfo());
    vacia.TerminaInfo();
    EXPECT_EQ(vacia.filas(), 0);
}

TEST(BitacoraMantenimiento, ElapsedTimeText)
{
    // Hours do not wrap at a day, so 90000 seconds read 25:00:00, and a negative time reads as
    // zero. 3661 seconds are one hour, one minute and one second.
    const std::pair<qint64, const char*> casos[] = {
        {0, "Tiempo 00:00:00"}, {59, "Tiempo 00:00:59"}, {3661, "Tiempo 01:01:01"},
        {86399, "Tiempo 23:59:59"}, {90000, "Tiempo 25:00:00"}, {-5, "Tiempo 00:00:00"},
    };
    for (const auto& [s, t] : casos) EXPECT_EQ(TextoTiempo(s), QString::fromUtf8(t)) << s;
}

TEST(BitacoraMantenimiento, WindowsThatSurviveTheClosing)
{
    struct Caso {
        const char* ventana;
        const char* otra;
        bool queda;
    };
    // The first rows are windows that stay open during a repair. After them come the pairs that
    // depend on the window at work: UT_RECUPERA stays beside the repair and the year split but not
    // beside the backup, it does not keep UT_REPARAR open in turn, and a window does not close
    // itself.
    const Caso casos[] = {
        {"UT_REPARAR", "MDIMain", true},      {"UT_REPARAR", "MDI_UP", true},
        {"UT_REPARAR", "cHelp", true},        {"UT_REPARAR", "MENU_NOMINA", true},
        {"UT_REPARAR", "LOG_LOGIN", true},    {"UT_REPARAR", "FRMLOGIN2", true},
        {"UT_REPARAR", "log_login", false},   // compared in upper case, exactly
        {"UT_REPARAR", "UT_RECUPERA", true},  {"UT_EXP_YEAR", "UT_RECUPERA", true},
        {"UT_RESPALDO", "UT_RECUPERA", false}, {"UT_RECUPERA", "UT_REPARAR", false},
        {"UT_RESPALDO", "UT_RESPALDO", true}, {"UT_REPARAR", "VA_CATTUR", false},
        {"UT_REPARAR", "", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(QuedaAbierta(QString::fromUtf8(c.otra), VentanasPropias(QString::fromUtf8(c.ventana))), c.queda)
            << c.ventana << " / " << c.otra;
}

// A maintenance window whose work the test gives.
class VentanaPrueba : public VentanaMantenimiento {
public:
    VentanaPrueba(const QString& nombre, bool conUsuarios, bool puedeCancelar = false)
        : VentanaMantenimiento(nombre, EstiloBitacora::Reparar), m_cancelable(puedeCancelar)
    {
        // The controls are placed through one builder and terminar comes last, after the optional
        // user list. Without conUsuarios the window is built with no list of connected users.
        ui::Constructor b(this);
        ponCaption(b, QStringLiteral("Ventana de prueba"), 120, 60, 7000);
        ponBitacora(b, 120, 480, 7000, 2400, QStringLiteral("Reparando"), 300, QStringLiteral("Registros"), 140);
        ponTiempo(b, 120, 3000, 2400);
        ponBotones(b, 3600, 3000, 1500);
        if (conUsuarios) ponUsuarios(120, 3480, 7000, 1200);
        terminar(b);
    }
    // Left empty, the work counts as done well. A test sets it to look at the window from inside
    // the run and to choose the result.
    std::function<bool()> trabajo;
    // Counts the runs, so that a refused start can be told from a work that ran and failed.
    int veces = 0;

protected:
    bool Trabajo() override
    {
        ++veces;
        return trabajo ? trabajo() : true;
    }
    bool cancelable() const override { return m_cancelable; }

private:
    bool m_cancelable;
};

class VentanaMantenimientoTest : public kvtest::DbTest {};

TEST_P(VentanaMantenimientoTest, AnotherWorkstationConnectedRefusesTheStart)
{
    ASSERT_TRUE(cnn().execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE) VALUES (2, 'CAPTURISTA')")) >= 0);
    // A second connection to the same database plays the other workstation.
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    nConnection* mia = &cnn();
    tUsuarios segunda;
    segunda.ComputerName = QStringLiteral("ESTACION-2");
    // tUsuarios works on the shared company connection, so that is pointed at the second one just
    // while the other user signs in, and then put back for the window under test.
    kv::setCompanyConnection(otra.get());
    ASSERT_TRUE(segunda.USUARIO_OPEN(2));
    kv::setCompanyConnection(mia);

    VentanaPrueba w(QStringLiteral("UT_REPARAR"), true);
    // The refusal comes before the work: Trabajo is not called, the log stays without rows and a
    // single message is shown. The start button stays enabled so that the user can try again.
    EXPECT_FALSE(w.Iniciar());
    EXPECT_EQ(w.veces, 0);
    EXPECT_EQ(w.bitacora().filas(), 0);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().first(),
              QStringLiteral("No puede continuar con la operación.\nExisten otros usuarios conectados a la base de datos."));
    EXPECT_TRUE(w.nButton1[VentanaMantenimiento::kIniciar]->isEnabled());

    // Once the other workstation signs out the work starts.
    kv::setCompanyConnection(otra.get());
    segunda.USUARIO_CLOSE();
    kv::setCompanyConnection(mia);
    boxes().clear();
    EXPECT_TRUE(w.Iniciar());
    EXPECT_EQ(w.veces, 1);
    EXPECT_TRUE(boxes().prompts().isEmpty());
    EXPECT_FALSE(w.ctl_Usuarios1->isVisible());
}

TEST_P(VentanaMantenimientoTest, WorkRunsWithTheWatchOffAndTheOtherWindowsClosed)
{
    QDialog otra, login, recupera;
    // The windows to close are told apart by object name, so each dialog gets the name of the
    // window it stands for.
    otra.setObjectName(QStringLiteral("PRO_CAPPER"));
    login.setObjectName(QStringLiteral("LOG_LOGIN"));
    recupera.setObjectName(QStringLiteral("UT_RECUPERA"));
    for (QDialog* d : {&otra, &login, &recupera}) d->show();

    // One pass with a work that succeeds and one with a work that fails, since the clean-up has to
    // be the same after both.
    for (bool falla : {false, true}) {
        kv::setEmpresaOn(true);
        // The first pass closed this dialog, so it is shown again for the second.
        otra.show();
        VentanaPrueba w(QStringLiteral("UT_REPARAR"), false);
        w.show();
        // Both start as true, the wrong answer, so the checks below also fail if the work never
        // runs.
        bool vigilancia = true, botones = true;
        w.trabajo = [&] {
            vigilancia = kv::EmpresaOn();
            botones = w.nButton1[0]->isEnabled() || w.nButton1[1]->isEnabled();
            w.AgregaInfo(QStringLiteral("Empleados"), 250);
            for (int i = 0; i < 250; ++i) w.ActualizaInfo();
            w.TerminaInfo();
            return !falla;
        };
        EXPECT_EQ(w.Iniciar(), !falla);
        EXPECT_FALSE(vigilancia);
        EXPECT_FALSE(botones);
        EXPECT_TRUE(kv::EmpresaOn()) << "the watch is back on every way out";
        // After a run the window can just be closed: the start button stays off, even when the
        // work failed.
        EXPECT_TRUE(w.nButton1[VentanaMantenimiento::kCerrar]->isEnabled());
        EXPECT_FALSE(w.nButton1[VentanaMantenimiento::kIniciar]->isEnabled());
        EXPECT_TRUE(w.TimeCount->Caption().startsWith(QStringLiteral("Tiempo 00:00:")));
        EXPECT_FALSE(otra.isVisible());
        EXPECT_TRUE(login.isVisible());
        EXPECT_TRUE(recupera.isVisible());
        EXPECT_TRUE(w.isVisible());
        // The grid shows what the log holds: column 1 has the text and column 2 the count, which
        // ends on the plain total after TerminaInfo.
        EXPECT_EQ(w.nGrid1->Rows(), 1);
        EXPECT_EQ(w.nGrid1->TextMatrix(1, 1).toString(), QStringLiteral("Empleados"));
        EXPECT_EQ(w.nGrid1->TextMatrix(1, 2).toString(), QStringLiteral("250"));
        w.Cerrar();
        EXPECT_FALSE(w.isVisible());
    }
    // The watch flag is shared by the whole process, so it is switched off again for the tests
    // that follow.
    kv::setEmpresaOn(false);
}

TEST_P(VentanaMantenimientoTest, CloseButtonCancelsOnlyACancellableWork)
{
    for (bool puede : {true, false}) {
        VentanaPrueba w(QStringLiteral("UT_SQL_TRASPASA"), false, puede);
        w.show();
        bool cerrarActivo = false;
        w.trabajo = [&] {
            cerrarActivo = w.nButton1[VentanaMantenimiento::kCerrar]->isEnabled();
            // Both ways of closing are tried in the middle of the work. On a cancellable work they
            // ask for the cancel, on the other they change nothing, and in neither case does the
            // window go away.
            w.Cerrar();
            w.close();
            EXPECT_TRUE(w.isVisible()) << "the window stays while its work runs";
            // The work itself has to look at cancelado and stop. Returning false is what makes
            // Iniciar report the cancelled run as not done.
            return !w.cancelado();
        };
        EXPECT_EQ(w.Iniciar(), !puede);
        EXPECT_EQ(cerrarActivo, puede);
        EXPECT_EQ(w.cancelado(), puede);
        EXPECT_TRUE(w.isVisible());
        // With the work over, the same call closes the window.
        w.Cerrar();
        EXPECT_FALSE(w.isVisible());
    }
}

KV_DB_TEST_SUITE(VentanaMantenimientoTest);

TEST(ReconectaEmpresa, HandsTheCompanyConnectionOverToAnotherFileAndBack)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.db")), b = dir.filePath(QStringLiteral("b.db"));
    // Each file gets a table the other lacks, so a statement on MARCA can succeed in b.db alone
    // and shows which file is open.
    for (const QString& f : {a, b}) {
        nConnection c;
        ASSERT_TRUE(c.openSqlite(f));
        ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE %1 (X INTEGER)").arg(f == b ? "MARCA" : "OTRA")), 0);
    }
    kvtest::MsgBoxRecorder boxes;
    nAdo ado;
    const bool mostraba = ado.DisplayErrors();
    ado.setDisplayErrors(false);
    ado.setAdoCnProvider(adoJet);
    ado.setAdoJetDatabase(a);
    ASSERT_EQ(ado.Connect(false), 0);
    // The company connection points at the connection inside ado, and the hand-over keeps that
    // object: the address checked below is the same while the file behind it has changed.
    kv::setCompanyConnection(&ado.connection());

    QString error;
    ASSERT_TRUE(ReconectaEmpresa(b, false, error)) << error.toStdString();
    EXPECT_TRUE(kv::hasCompanyConnection());
    EXPECT_EQ(&kv::cnn(), &ado.connection());
    EXPECT_GE(kv::cnn().execute(QStringLiteral("INSERT INTO MARCA (X) VALUES (1)")), 0) << "the other file is open";

    SueltaEmpresa();
    EXPECT_FALSE(kv::hasCompanyConnection());
    // No file is named this time. The count of 1 shows that b.db, with the row inserted above, is
    // the one opened again.
    ASSERT_TRUE(ReconectaEmpresa(QString(), true, error)) << error.toStdString();
    EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM MARCA")).toInt(), 1);

    // SQLite creates a missing file but not a missing folder, so this path cannot be opened. The
    // failure leaves an error text and no company connection.
    EXPECT_FALSE(ReconectaEmpresa(dir.filePath(QStringLiteral("no/existe/c.db")), false, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(kv::hasCompanyConnection());
    // The pointer is cleared before ado goes out of scope, even if one of the expectations above
    // failed.
    kv::setCompanyConnection(nullptr);
    ado.setDisplayErrors(mostraba);
}

} // namespace pruebas_ventana_mantenimiento
