// The frame against a fresh company made by the wizard, on SQLite and on PostgreSQL.
#include "app/Arranque.h"
#include "app/Empresas.h"
#include "EmpresaPrueba.h"
#include "app/LOG_EMPRESA.h"
#include "app/LOG_LOGIN.h"
#include "app/MDIMain.h"
#include "app/Programas.h"
#include "core/ui/ctl_Usuarios.h"
#include "app/frmInicio.h"
#include "common/Foto.h"
#include "common/TestDb.h"
#include "controls/nAdo.h"
#include "controls/nBarra.h"
#include "controls/nHelpBar.h"
#include "core/Ajustes.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/ModoInicio.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/tCacheEstatus.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "devices/Relojes.h"
#include "controls/nText.h"
#include "maintenance/ConsultaSql.h"
#include "maintenance/UT_RECUPERA.h"
#include "maintenance/UT_RESPALDO.h"

#include "core/Registro.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QDialog>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <sys/stat.h>

namespace {
using kvtest::Engine;

// A window that counts how often it was handed a mode.
class Ventana : public QWidget {
    Q_OBJECT
public:
    int modo = 0;
    Q_INVOKABLE void setVupsi(int m) { modo = m; }
};

// A catalogue window: a record bar bound to the shift catalogue and a layout for a given size.
class Catalogo : public QWidget {
    Q_OBJECT
public:
    Catalogo()
    {
        barra = new nBarra(this);
        barra->setAdoTabla(QStringLiteral("Turnos"));
    }
    Q_INVOKABLE void resize(int w, int h)
    {
        ++veces;
        ancho = w;
        alto = h;
    }
    nBarra* barra = nullptr;
    int veces = 0, ancho = 0, alto = 0;
};

int g_modales = 0;
QDialog* dialogoQueSeCierra()
{
    auto* d = new QDialog;
    QTimer::singleShot(0, d, [d] { d->accept(); });
    ++g_modales;
    return d;
}

void registrarPruebas()
{
    auto menu = [](const QString& id, const QString& grupo) {
        mEngine::Programa p;
        p.id = id;
        p.crear = [id] {
            auto* w = new Ventana;
            w->setObjectName(id);
            return w;
        };
        p.menu = grupo;
        p.titulo = id;
        mEngine::Registrar(p);
    };
    for (const char* id : {"VA_CATTUR", "PRO_AUTHORAS", "PRO_CAPPER", "UT_GENALTAS", "UT_TRASPASOMERQA", "VAR_RELOJES"})
        menu(QString::fromLatin1(id), QStringLiteral("Procesos"));
    // Rules by period and edition, as the areas register them with their windows.
    const struct {
        const char* id;
        std::function<bool()> regla;
    } reglas[] = {
        {"PRO_AUTHORAS", [] { return Usuario().NOMINA_IPNO(1) != 0 || Usuario().NOMINA_IPNO(2) != 0; }},
        {"PRO_CAPPER", [] { return Insta::swEmpresa != Insta::kEdicionZeltamora; }},
        {"UT_GENALTAS", [] { return Insta::swEmpresa == Insta::kEdicionZeltamora; }},
        {"UT_TRASPASOMERQA", [] { return Insta::swEmpresa == Insta::kEdicion2; }},
    };
    for (const auto& r : reglas) {
        mEngine::Programa p = *mEngine::Buscar(QString::fromLatin1(r.id));
        p.visible = r.regla;
        mEngine::Registrar(p);
    }
    mEngine::Registrar(QStringLiteral("UT_REPROCPER"), dialogoQueSeCierra, mEngine::Modal);
    mEngine::Registrar(QStringLiteral("PRO_LECTRJ"), dialogoQueSeCierra, mEngine::Modal);
    mEngine::Registrar(QStringLiteral("REP_PREMIOMENSUAL"), [] { return new Ventana; }, mEngine::Ventana, 2);
}

class FrameTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::Postgres && !kvtest::postgresAvailable()) GTEST_SKIP() << "KRONVALE_TEST_PG no está definido";
        Globales::setRetryPause(0);
        kv::setModoInicio(kv::ModoInicio::Normal);
        MDIMain::setInteractivo(false);
        ASSERT_TRUE(Arranque::Registrar());
        registrarPruebas();
        boxes = std::make_unique<kvtest::MsgBoxRecorder>();
        menuPath = clsIni::archivo();
        clsIni menu;
        menu.ReadFile(menuPath);
        d.nombre = QStringLiteral("Prueba %1").arg(serial);
        kvtest::ubicaEmpresa(GetParam(), dir.filePath(QStringLiteral("prueba.db")),
                             QStringLiteral("kvt_app_%1_%2").arg(QCoreApplication::applicationPid()).arg(serial), d, host, port);
        ++serial;
        QString error;
        ASSERT_TRUE(Empresas::AgregarEmpresa(menu, d, QStringLiteral("ADMINISTRADOR"), QStringLiteral("clave-Admin1"), error))
            << error.toStdString();
        created = true;
        main = std::make_unique<MDIMain>();
        ASSERT_TRUE(main->Iniciar(Arranque::Linea{}));
        index = main->cEmpresas.Find(d.nombre);
        ASSERT_GT(index, 0);
    }
    void TearDown() override
    {
        main.reset();
        kv::setModoInicio(kv::ModoInicio::Normal);
        for (const auto& [hecha, datos] : {std::pair{created, &d}, std::pair{creada2, &d2}}) {
            if (!hecha || datos->servidor != 0) continue;
            nConnection admin;
            if (admin.openPostgres(host, port.toInt(), QStringLiteral("postgres"), datos->usuario, datos->clave))
                admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"") + datos->baseDatos + QLatin1Char('"'));
        }
        boxes.reset();
    }
    bool entrar(int userId = 1, const QString& pw = QStringLiteral("clave-Admin1"))
    {
        return main->AbrirEmpresa(index) && main->Login(userId, pw);
    }
    // A second company in the menu, with the same administrator's password (dropped at the end);
    // its index in the main window's menu, 0 when it could not be made.
    int segundaEmpresa()
    {
        kvtest::ubicaEmpresa(GetParam(), dir.filePath(QStringLiteral("segunda.db")),
                             QStringLiteral("kvt_app_%1_%2b").arg(QCoreApplication::applicationPid()).arg(serial), d2, host, port);
        d2.nombre = QStringLiteral("Segunda %1").arg(serial);
        clsIni menu;
        menu.ReadFile(menuPath);
        QString error;
        if (!Empresas::AgregarEmpresa(menu, d2, QStringLiteral("ADMINISTRADOR"), QStringLiteral("clave-Admin1"), error)) {
            ADD_FAILURE() << error.toStdString();
            return 0;
        }
        creada2 = true;
        main->cEmpresas.ReadFile();
        return main->cEmpresas.Find(d2.nombre);
    }
    std::unique_ptr<nConnection> otraConexion()
    {
        auto c = std::make_unique<nConnection>();
        const bool ok = d.servidor == 1 ? c->openSqlite(d.baseDatos)
                                        : c->openPostgres(host, port.toInt(), d.baseDatos, d.usuario, d.clave);
        return ok ? std::move(c) : nullptr;
    }

    static inline int serial = 0;
    QTemporaryDir dir;
    QString menuPath;
    QString host = QStringLiteral("localhost"), port = QStringLiteral("5432");
    Empresas::Datos d, d2;
    bool created = false, creada2 = false;
    int index = 0;
    std::unique_ptr<kvtest::MsgBoxRecorder> boxes;
    std::unique_ptr<MDIMain> main;
};
} // namespace

TEST_P(FrameTest, WizardCompanyLoginAndWrongPassword)
{
    // The wizard made the installation record and a hashed administrator.
    {
        auto c = otraConexion();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT CIANOM FROM [INSTALACION DE EMPRESA]")).toString(), d.nombre);
        const QString pass = c->scalar(QStringLiteral("SELECT pass FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 1")).toString();
        EXPECT_TRUE(pass.startsWith(QStringLiteral("$argon2id$")));
        // The payroll year in course, which the rotation generator asks for.
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID = 'IP_ANIO'")).toString(),
                  QString::number(QDate::currentDate().year()));
    }
    // A second wizard run on the same database refuses and leaves it alone.
    clsIni menu;
    menu.ReadFile(menuPath);
    Empresas::Datos again = d;
    again.nombre = QStringLiteral("Otra");
    QString error;
    EXPECT_FALSE(Empresas::AgregarEmpresa(menu, again, QStringLiteral("ADMIN"), QStringLiteral("x"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("ya existe")));

    ASSERT_TRUE(main->AbrirEmpresa(index));
    EXPECT_EQ(Insta::CIANOM, d.nombre);
    EXPECT_FALSE(main->Login(1, QStringLiteral("clave-admin1")));
    ASSERT_FALSE(boxes->prompts().isEmpty());
    EXPECT_EQ(boxes->prompts().last(), QStringLiteral("La clave es incorrecta."));
    EXPECT_FALSE(main->Login(7, QStringLiteral("clave-Admin1"))) << "no such user";
    EXPECT_EQ(boxes->prompts().last(), QStringLiteral("La clave es incorrecta."));
    EXPECT_FALSE(main->EmpresaOn());
    ASSERT_TRUE(main->Login(1, QStringLiteral("clave-Admin1")));
    EXPECT_TRUE(main->EmpresaOn());
    EXPECT_EQ(Usuario().USER_ID, 1);
    EXPECT_EQ(Usuario().USER_NAME(-1), QStringLiteral("ADMINISTRADOR"));
    EXPECT_EQ(ConfigEmpresa().IP_ANIO, QDate::currentDate().year());
    EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [USUARIOS LOCKS]")).toLongLong(), 1);

    // Closing at the home page ends the session.
    main->close();
    EXPECT_FALSE(main->EmpresaOn());
    EXPECT_FALSE(kv::hasCompanyConnection());
    auto c = otraConexion();
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM [USUARIOS LOCKS]")).toLongLong(), 0);
}

// The daily economic-time grant runs at most once per calendar day, and only with USARTEC on.
// "Agregar empresa" on a server whose company user may not make roles asks once for the server's
// administrator, who makes the SQL console's user; the console then opens without asking. With
// nobody to answer (the first company, made in SetUp) the company is made all the same.
TEST_P(FrameTest, AgregarEmpresaPideAlAdministradorParaLaConsola)
{
    const bool pg = GetParam() == Engine::Postgres;
    if (pg && !kvtest::adminAvailable()) GTEST_SKIP() << "KRONVALE_TEST_PG_ADMIN no está definido";
    auto admin = std::make_unique<kvtest::AdminAnswerer>();
    ASSERT_GT(segundaEmpresa(), 0);
    EXPECT_EQ(admin->count(), pg ? 1 : 0);
    admin.reset();
    if (!pg) return;
    QString rol;
    {
        nConnection c;
        ASSERT_TRUE(c.openPostgres(host, port.toInt(), d2.baseDatos, d2.usuario, d2.clave));
        rol = kv::maintenance::rolConsola(c);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM [Consola SQL usuario] WHERE ROL = ?"), {rol}).toInt(), 1);
        kvtest::AdminAnswerer nadie{QString(), QString()};
        {
            kv::maintenance::ConsultaSql k(c);
            EXPECT_TRUE(k.abre());
        }
        EXPECT_EQ(nadie.count(), 0);
    }
    // The first company's console user was not made: nobody answered.
    auto servidor = kvtest::openAdmin(d.baseDatos);
    ASSERT_TRUE(servidor);
    EXPECT_EQ(servidor->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {kv::maintenance::rolConsola(*servidor)})
                  .toInt(),
              0);
    // Roles belong to the whole server: this one goes with the test.
    servidor = kvtest::openAdmin(d2.baseDatos);
    ASSERT_TRUE(servidor);
    EXPECT_GE(servidor->execute(QStringLiteral("DROP OWNED BY \"%1\"; DROP ROLE \"%1\"").arg(rol)), 0)
        << servidor->lastError().description.toStdString();
}

TEST_P(FrameTest, EconomicTimeGrantOncePerDay)
{
    ASSERT_TRUE(entrar());
    int grants = 0;
    Empresas::setTiempoEconomico([&] { ++grants; });
    const QDate hoy(2026, 3, 10);
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("USARTEC"), false));
    ConfigEmpresa().Leer(true);
    EXPECT_FALSE(Empresas::TiempoEconomicoDelDia(hoy));
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("USARTEC"), true));
    ConfigEmpresa().Leer(true);
    struct Caso {
        QDate dia;
        bool corre;
    };
    const Caso casos[] = {{hoy, true}, {hoy, false}, {hoy.addDays(-1), false}, {hoy.addDays(1), true}};
    for (const Caso& c : casos) EXPECT_EQ(Empresas::TiempoEconomicoDelDia(c.dia), c.corre) << c.dia.toString().toStdString();
    EXPECT_EQ(grants, 2);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("TECOULT")), QStringLiteral("11/03/2026"));
    Empresas::setTiempoEconomico(nullptr);
}

TEST_P(FrameTest, InstallationChecksAtLogin)
{
    auto c = otraConexion();
    ASSERT_TRUE(c);
    // Another version: the repair is offered, the login goes on.
    c->execute(QStringLiteral("UPDATE [INSTALACION DE EMPRESA] SET VERSION = 2020.1"));
    boxes->queue(kv::vbNo);
    ASSERT_TRUE(main->AbrirEmpresa(index));
    ASSERT_FALSE(boxes->prompts().isEmpty());
    EXPECT_TRUE(boxes->prompts().last().contains(QStringLiteral("reparar")));
    main->FinSesion(false);
    // No company name: the login stops.
    c->execute(QStringLiteral("UPDATE [INSTALACION DE EMPRESA] SET CIANOM = ''"));
    EXPECT_FALSE(main->AbrirEmpresa(index));
    EXPECT_FALSE(kv::hasCompanyConnection());
    c->execute(QStringLiteral("DELETE FROM [INSTALACION DE EMPRESA]"));
    EXPECT_FALSE(main->AbrirEmpresa(index));
}

// A company an earlier version left with selections the boxes refuse: the first opening puts them
// right with the numbers they held and says so; a user's filter that holds no number is named at
// his sign-in, never read as if it held nobody without a word.
TEST_P(FrameTest, StoredSelectionsOfAnEarlierVersionArePutRightAtTheFirstOpening)
{
    {
        auto c = otraConexion();
        ASSERT_TRUE(c);
        ASSERT_GE(c->execute(QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 0 AND CLAVE IN ('SELECCIONES', 'BLOQDEPTO')")), 0);
        ASSERT_EQ(c->execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'BLOQDEPTO', '1,2,')")), 1);
        ASSERT_EQ(c->execute(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET NOMINA_FILTRO = '1;2' WHERE USUARIO_ID = 1")), 1);
    }
    boxes->clear();
    ASSERT_TRUE(entrar());
    const QStringList avisos = boxes->prompts();
    ASSERT_EQ(avisos.size(), 2) << avisos.join(QStringLiteral("\n--\n")).toStdString();
    const QStringList lineas = avisos[0].split(QLatin1Char('\n'));
    ASSERT_EQ(lineas.size(), 3) << avisos[0].toStdString();
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("Selecciones guardadas por una versión anterior, revisadas el "))) << lineas[0].toStdString();
    EXPECT_EQ(lineas[1], QStringLiteral("\"No aplica para: Depto.\" de Relojes >> Bloqueo de retardos (BLOQDEPTO): \"1,2,\" se guarda "
                                        "ahora como \"1,2\", con los números que ya leía."));
    EXPECT_EQ(lineas[2], QStringLiteral("\"Filtro de nóminas\" del usuario 1 ADMINISTRADOR (NOMINA_FILTRO): \"1;2\" no es una selección y "
                                        "quedó como estaba; corríjalo, mientras tanto se avisa donde se lee."));
    EXPECT_EQ(avisos[1], QStringLiteral("El ajuste \"Filtro de nóminas\" del usuario 1 ADMINISTRADOR (NOMINA_FILTRO) guarda \"1;2\", que no "
                                        "es una selección válida: escriba números o rangos separados por comas (por ejemplo 1,3,5-12). "
                                        "Mientras no se corrija, el usuario no ve empleados de ninguna nómina."));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("BLOQDEPTO")), QStringLiteral("1,2"));
    EXPECT_FALSE(Usuario().Acceso(1));
    // Once: the next opening says nothing of it.
    main->FinSesion(false);
    boxes->clear();
    ASSERT_TRUE(main->AbrirEmpresa(index));
    EXPECT_TRUE(boxes->prompts().isEmpty()) << boxes->prompts().join(QLatin1Char('\n')).toStdString();
}

TEST_P(FrameTest, MenusFollowRightsEditionAndPeriods)
{
    ASSERT_TRUE(entrar());
    QStringList shown = main->MenuVisibles();
    EXPECT_TRUE(shown.contains(QStringLiteral("VA_CATTUR")));
    EXPECT_TRUE(shown.contains(QStringLiteral("PRO_CAPPER")));
    EXPECT_FALSE(shown.contains(QStringLiteral("UT_GENALTAS"))) << "edition 751 only";
    EXPECT_FALSE(shown.contains(QStringLiteral("UT_TRASPASOMERQA"))) << "edition 2 only";
    EXPECT_FALSE(shown.contains(QStringLiteral("PRO_AUTHORAS"))) << "no current period of type 1 or 2";
    main->FinSesion(false);

    // Edition 751 with a period of type 2, and a user denied the shift catalogue.
    auto c = otraConexion();
    c->execute(QStringLiteral("UPDATE [INSTALACION DE EMPRESA] SET CIANOM = 'ZELTAMORA'"));
    c->execute(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET IPDATA = '0200040000000020262026000000000000', "
                              "MENUS = 'va_cattur|UT_X' WHERE USUARIO_ID = 1"));
    ASSERT_TRUE(entrar());
    EXPECT_EQ(Insta::swEmpresa, 751);
    shown = main->MenuVisibles();
    EXPECT_TRUE(shown.contains(QStringLiteral("UT_GENALTAS")));
    EXPECT_FALSE(shown.contains(QStringLiteral("PRO_CAPPER")));
    EXPECT_TRUE(shown.contains(QStringLiteral("PRO_AUTHORAS")));
    EXPECT_FALSE(shown.contains(QStringLiteral("VA_CATTUR")));
    // Denied on every path, not only on the toolbar.
    EXPECT_FALSE(mEngine::OpenProgram(QStringLiteral("VA_CATTUR")));
    EXPECT_EQ(boxes->prompts().last(), QStringLiteral("No tiene permiso para abrir esta opción."));
}

// A new company is given its edition in the wizard, typed by keys; the installation record keeps
// it, and at the sign-in that edition's menu entries open its windows. A named customer keeps the
// edition of its name, and a code the program has no edition for is refused by its number;
// nothing is made for either.
TEST_P(FrameTest, TheWizardsEditionOpensThatEditionsWindows)
{
    kv::Registro r; // the real windows
    Arranque::RegistrarAreas(r);
    const bool pg = GetParam() == Engine::Postgres;
    kvtest::ubicaEmpresa(GetParam(), dir.filePath(QStringLiteral("destajos.db")),
                         QStringLiteral("kvt_app_%1_%2e").arg(QCoreApplication::applicationPid()).arg(serial), d2, host, port);
    clsIni menu;
    menu.ReadFile(menuPath);
    LOG_EMPRESA w(menu, 0);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto teclea = [&](const char* caja, const QString& texto) {
        auto* e = w.findChild<QLineEdit*>(QString::fromLatin1(caja));
        ASSERT_TRUE(e) << caja;
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    };
    if (pg) QTest::keyClick(w.findChild<QComboBox*>(QStringLiteral("cboTipo")), Qt::Key_Down);
    if (pg) {
        teclea("txtServidor", d2.ubicacion);
        teclea("txtBase", d2.baseDatos);
        teclea("txtUsuario", d2.usuario);
        teclea("txtClave", d2.clave);
    } else {
        teclea("txtArchivo", d2.baseDatos);
    }
    teclea("txtAdminClave", QStringLiteral("clave-Admin1"));
    teclea("txtAdminClave2", QStringLiteral("clave-Admin1"));
    const auto existe = [&] {
        if (!pg) return QFileInfo::exists(d2.baseDatos);
        nConnection admin;
        return admin.openPostgres(host, port.toInt(), QStringLiteral("postgres"), d2.usuario, d2.clave)
               && admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {d2.baseDatos}).isValid();
    };
    d2.nombre = QStringLiteral("Destajos %1").arg(serial);
    const struct {
        QString nombre;
        const char* edicion;
        const char* rechazo;
    } casos[] = {
        {QStringLiteral("TORVEX"), "5", "La empresa TORVEX es de la edición 1: deje la edición en 0 o escriba 1."},
        {d2.nombre, "40000", "No existe la edición 40000: elija una de la lista."},
        // A mistyped 751: no window of any edition would ever show in it.
        {d2.nombre, "7510", "No existe la edición 7510: elija una de la lista."},
        {d2.nombre, "731", nullptr},
    };
    // The list offers the standard product and the editions of the named customers by name.
    auto* lista = w.findChild<QComboBox*>(QStringLiteral("cboEdicion"));
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->itemText(0), QStringLiteral("0 - Estándar"));
    for (const char* e : {"1 - TORVEX", "751 - ZELTAMORA", "731"}) EXPECT_GE(lista->findText(QString::fromUtf8(e)), 0) << e;
    EXPECT_EQ(lista->findText(QStringLiteral("7510")), -1);
    for (const auto& c : casos) {
        teclea("txtNombre", c.nombre);
        teclea("txtEdicion", QString::fromLatin1(c.edicion));
        boxes->clear();
        QTest::mouseClick(w.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        if (c.rechazo) {
            EXPECT_EQ(boxes->prompts(), QStringList{QString::fromUtf8(c.rechazo)}) << c.edicion;
            EXPECT_TRUE(w.isVisible());
            EXPECT_FALSE(existe()) << c.edicion;
        }
    }
    ASSERT_EQ(w.result(), QDialog::Accepted) << boxes->prompts().join(QLatin1Char('|')).toStdString();
    creada2 = true;

    // The standard company offers none of the edition's windows.
    ASSERT_TRUE(entrar());
    EXPECT_EQ(Insta::swEmpresa, 0);
    const QStringList piecework{QStringLiteral("ESP_DESTAJOSCFG"), QStringLiteral("ESP_DESTAJOINDICACIONES"),
                                QStringLiteral("ESP_DESTAJOSCAPTURA")};
    for (const QString& id : piecework) EXPECT_FALSE(main->MenuVisibles().contains(id)) << id.toStdString();
    main->FinSesion(false);

    main->cEmpresas.ReadFile();
    const int nueva = main->cEmpresas.Find(d2.nombre);
    ASSERT_GT(nueva, 0);
    ASSERT_TRUE(main->AbrirEmpresa(nueva));
    ASSERT_TRUE(main->Login(1, QStringLiteral("clave-Admin1")));
    EXPECT_EQ(Insta::swEmpresa, 731);
    for (const QString& id : piecework) EXPECT_TRUE(main->MenuVisibles().contains(id)) << id.toStdString();
    EXPECT_FALSE(main->MenuVisibles().contains(QStringLiteral("PRO_DISENO"))) << "edition 6 only";
    QAction* cfg = main->findChild<QAction*>(QStringLiteral("ESP_DESTAJOSCFG"));
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->text(), QStringLiteral("Configuración de destajos"));
    EXPECT_EQ(qobject_cast<QMenu*>(cfg->parent())->title(), QStringLiteral("Catálogos"));
    cfg->trigger();
    EXPECT_EQ(mEngine::Historial().last(), QStringLiteral("ESP_DESTAJOSCFG"));
    ASSERT_TRUE(mEngine::Actual());
    EXPECT_EQ(mEngine::Actual()->objectName(), QStringLiteral("ESP_DESTAJOSCFG"));
    main->FinSesion(false);
}

// Each area registers its windows with menu and caption: they reach the toolbar, each under its
// menu with its caption, and the user's rights still take them off.
TEST_P(FrameTest, RealRegistrationsReachTheToolbar)
{
    kv::Registro r; // the test programs of SetUp replaced some real ones
    Arranque::RegistrarAreas(r);
    struct Caso {
        const char* id;
        const char* menu;
        const char* titulo;
    };
    const Caso casos[] = {
        {"VA_CATTUR", "Catálogos", "Catálogo de turnos"},
        {"VAR_GENROLES", "Procesos", "Generación de roles de descanso"},
        {"ID_Correcciónautomática", "Procesos", "Corrección automática de movimientos."},
        {"UT_REPROCPER", "Utilerías", "Reproceso de permisos"},
        {"VAR_RELOJES", "Relojes", "Relojes checadores"},
        {"HE_IMPORTATXT", "Relojes", "Importar checadas en archivo de texto"},
    };
    ASSERT_TRUE(entrar());
    const QStringList shown = main->MenuVisibles();
    for (const Caso& c : casos) {
        const QString id = QString::fromUtf8(c.id);
        ASSERT_TRUE(mEngine::Buscar(id)) << c.id;
        EXPECT_TRUE(shown.contains(id)) << c.id;
        const QAction* a = main->findChild<QAction*>(id);
        ASSERT_TRUE(a) << c.id;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.titulo));
        const auto* menu = qobject_cast<QMenu*>(a->parent());
        ASSERT_TRUE(menu) << c.id;
        EXPECT_EQ(menu->title(), QString::fromUtf8(c.menu));
    }
    // Every window the areas register for the toolbar is offered, unless its own rule hides it.
    for (const QString& id : mEngine::Programas()) {
        if (!Programas::MenuDe(id).menu.isEmpty() && (!mEngine::Buscar(id)->visible || mEngine::Buscar(id)->visible())) {
            EXPECT_TRUE(shown.contains(id)) << id.toStdString();
        }
    }
    // Every menu path a message names is a menu entry as the main window shows it.
    QStringList entradas;
    for (const QString& id : mEngine::Programas()) {
        const QAction* a = shown.contains(id) ? main->findChild<QAction*>(id) : nullptr;
        const auto* menu = a ? qobject_cast<QMenu*>(a->parent()) : nullptr;
        if (menu) entradas << menu->title() + QStringLiteral(" >> ") + a->text();
    }
    for (const QString& ruta : kv::menu::ruta::Todas()) EXPECT_TRUE(entradas.contains(ruta)) << ruta.toStdString();

    // The command opens the real window inside the main window.
    QAction* dias = main->findChild<QAction*>(QStringLiteral("VA_CATDIAS"));
    ASSERT_TRUE(dias);
    dias->trigger();
    EXPECT_EQ(mEngine::Historial().last(), QStringLiteral("VA_CATDIAS"));
    ASSERT_TRUE(mEngine::Actual());
    EXPECT_EQ(mEngine::Actual()->windowTitle(), QStringLiteral("Catálogo de días festivos"));
    main->FinSesion(false);

    auto c = otraConexion();
    c->execute(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET MENUS = 'var_genroles|ID_Correcciónautomática' WHERE USUARIO_ID = 1"));
    ASSERT_TRUE(entrar());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main->MenuVisibles().contains(QStringLiteral("VAR_GENROLES")));
    EXPECT_FALSE(main->MenuVisibles().contains(QStringLiteral("ID_Correcciónautomática")));
    EXPECT_FALSE(main->findChild<QAction*>(QStringLiteral("VAR_GENROLES")));
    EXPECT_TRUE(main->MenuVisibles().contains(QStringLiteral("VAR_RELOJES")));
}

// With the company open and nobody signed in, no window a right guards opens, the maintenance
// windows included; after the sign-in they open.
TEST_P(FrameTest, NoMaintenanceWindowOpensBeforeSignIn)
{
    kv::Registro r; // the real windows, not the test ones of SetUp
    Arranque::RegistrarAreas(r);
    ASSERT_TRUE(main->AbrirEmpresa(index));
    ASSERT_FALSE(Usuario().abierto());
    const QStringList antes = mEngine::Historial();
    QStringList mantenimiento;
    for (const QString& id : mEngine::Programas())
        if (id.startsWith(QLatin1String("UT_"))) mantenimiento << id;
    ASSERT_TRUE(mantenimiento.contains(QStringLiteral("UT_CONSQL")));
    ASSERT_TRUE(mantenimiento.contains(QStringLiteral("UT_RECUPERA")));
    for (const QString& id : mantenimiento) {
        boxes->clear();
        EXPECT_FALSE(mEngine::OpenProgram(id)) << id.toStdString();
        EXPECT_EQ(boxes->prompts(), QStringList{QStringLiteral("Inicie sesión para abrir esta opción.")}) << id.toStdString();
    }
    EXPECT_EQ(mEngine::Historial(), antes);
    ASSERT_TRUE(main->Login(1, QStringLiteral("clave-Admin1")));
    EXPECT_TRUE(mEngine::OpenProgram(QStringLiteral("UT_CONSQL")));
    EXPECT_EQ(mEngine::Historial().last(), QStringLiteral("UT_CONSQL"));
}

// A backup restored into a second company: the session reads the restored user, and after
// changing company and coming back his current periods are the restored ones, never those the
// session held before the restore.
TEST_P(FrameTest, RestoreIntoASecondCompanyKeepsTheRestoredPeriods)
{
    const QString respaldadas = QStringLiteral("0200040000000020262026000000000000");
    ASSERT_TRUE(entrar());
    Usuario().setIPDATA(respaldadas);
    Usuario().Update();
    QString respaldo;
    {
        UT_RESPALDO r;
        r.RtxtBox1[0]->setText(dir.filePath(QStringLiteral("primera")));
        ASSERT_TRUE(r.Iniciar()) << boxes->prompts().join(QLatin1Char('|')).toStdString();
        respaldo = r.resultado().destino;
    }
    main->FinSesion(false);

    // The second company, whose session holds other periods.
    const int segunda = segundaEmpresa();
    ASSERT_GT(segunda, 0);
    ASSERT_TRUE(main->AbrirEmpresa(segunda));
    ASSERT_TRUE(main->Login(1, QStringLiteral("clave-Admin1")));
    Usuario().setIPDATA(QStringLiteral("0300050000000020262026000000000000"));
    {
        UT_RECUPERA w;
        w.RtxtBox1->setText(respaldo);
        w.LeeEncabezado(respaldo);
        boxes->clear();
        boxes->queue(kv::vbOK); // a backup of another company
        ASSERT_TRUE(w.Iniciar()) << boxes->prompts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(Usuario().IPDATA(), respaldadas);

    // To the first company and back: the restored periods stand.
    main->FinSesion(false);
    ASSERT_TRUE(entrar());
    main->FinSesion(false);
    ASSERT_TRUE(main->AbrirEmpresa(segunda));
    ASSERT_TRUE(main->Login(1, QStringLiteral("clave-Admin1")));
    EXPECT_EQ(Usuario().IPDATA(), respaldadas);
    EXPECT_EQ(Usuario().NOMINA_IPNO(2), 4) << "the restored current period of type 2, not the 5 of before";
    main->FinSesion(false);
}

TEST_P(FrameTest, WindowsOpenAndCloseThroughTheHistory)
{
    ASSERT_TRUE(entrar());
    EXPECT_EQ(mEngine::Historial(), QStringList{QStringLiteral("INICIO")});
    ASSERT_TRUE(mEngine::OpenProgram(QStringLiteral("VA_CATTUR")));
    ASSERT_TRUE(mEngine::OpenProgram(QStringLiteral("PRO_CAPPER")));
    EXPECT_EQ(mEngine::Historial(), (QStringList{QStringLiteral("INICIO"), QStringLiteral("VA_CATTUR"), QStringLiteral("PRO_CAPPER")}));
    QWidget* capper = mEngine::Actual();
    ASSERT_TRUE(capper);
    EXPECT_EQ(capper->objectName(), QStringLiteral("PRO_CAPPER"));
    EXPECT_TRUE(mEngine::OpenProgram(QStringLiteral("VA_CATTUR"))) << "an open program comes to the front";
    EXPECT_EQ(mEngine::Actual()->objectName(), QStringLiteral("VA_CATTUR"));
    EXPECT_EQ(mEngine::Historial().size(), 3);
    EXPECT_TRUE(mEngine::Adelante());
    EXPECT_EQ(mEngine::Actual(), capper);
    EXPECT_FALSE(mEngine::Adelante());
    EXPECT_TRUE(mEngine::Atras());

    // Modal ids run outside the history; a mode reaches setVupsi; an unknown id opens nothing.
    g_modales = 0;
    EXPECT_TRUE(mEngine::OpenProgram(QStringLiteral("UT_REPROCPER")));
    EXPECT_EQ(g_modales, 1);
    EXPECT_EQ(mEngine::Historial().size(), 3);
    EXPECT_FALSE(mEngine::OpenProgram(QStringLiteral("NO_EXISTE")));
    ASSERT_TRUE(mEngine::OpenProgram(QStringLiteral("REP_PREMIOMENSUAL")));
    EXPECT_EQ(static_cast<Ventana*>(mEngine::Actual())->modo, 2);

    // Closing the main window closes the current window first; Terminar takes a window off.
    main->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mEngine::Historial().size(), 3);
    EXPECT_TRUE(main->EmpresaOn());
    mEngine::Terminar(capper);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mEngine::Historial(), (QStringList{QStringLiteral("INICIO"), QStringLiteral("VA_CATTUR")}));
    mEngine::InicializarFormas(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mEngine::Historial(), QStringList{QStringLiteral("INICIO")});
    EXPECT_EQ(mEngine::Actual(), static_cast<QWidget*>(main->Inicio));
}

// The quick-access strip names the windows open: one closed by its own close button, by the
// engine or with all the others leaves the strip; opened again, it comes back.
TEST_P(FrameTest, QuickAccessStripKeepsOnlyOpenWindows)
{
    ASSERT_TRUE(entrar());
    const auto tira = [this] {
        QStringList ids;
        for (const QAction* a : main->sAccesos->actions()) ids << a->objectName();
        return ids;
    };
    const auto abrir = [](const char* id) {
        EXPECT_TRUE(mEngine::OpenProgram(QString::fromLatin1(id)));
        return mEngine::Actual();
    };
    const auto asentar = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    // the height the strip takes: the same empty or not, so the work area keeps its size
    const auto alto = [this] { return qMax(main->sAccesos->minimumHeight(), main->sAccesos->sizeHint().height()); };
    const int vacia = alto();
    abrir("VA_CATTUR");
    QWidget* capper = abrir("PRO_CAPPER");
    QWidget* relojes = abrir("VAR_RELOJES");
    EXPECT_EQ(tira(), (QStringList{QStringLiteral("VA_CATTUR"), QStringLiteral("PRO_CAPPER"), QStringLiteral("VAR_RELOJES")}));
    EXPECT_EQ(alto(), vacia);

    auto* sub = qobject_cast<QMdiSubWindow*>(capper->parentWidget());
    ASSERT_TRUE(sub);
    sub->close(); // the window's own close button
    asentar();
    EXPECT_EQ(tira(), (QStringList{QStringLiteral("VA_CATTUR"), QStringLiteral("VAR_RELOJES")}));
    mEngine::Terminar(relojes);
    asentar();
    EXPECT_EQ(tira(), QStringList{QStringLiteral("VA_CATTUR")});
    abrir("PRO_CAPPER");
    EXPECT_EQ(tira(), (QStringList{QStringLiteral("VA_CATTUR"), QStringLiteral("PRO_CAPPER")}));
    main->resize(1366, 768);
    main->show();
    kvtest::foto(QStringLiteral("MDIMain-accesos"), main.get());
    mEngine::InicializarFormas(true);
    asentar();
    EXPECT_TRUE(tira().isEmpty());
    EXPECT_EQ(alto(), vacia);
    EXPECT_EQ(mEngine::Historial(), QStringList{QStringLiteral("INICIO")});
}

// The about box says when the program was built as the program writes dates (18/12/2026), not
// in the compiler's English month.
TEST_P(FrameTest, AcercaDeDiceLaFechaDeCompilacionComoLasDemasFechas)
{
    main->Comando(Programas::ID_ACERCADE);
    ASSERT_FALSE(boxes->prompts().isEmpty());
    const QString texto = boxes->prompts().last();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\nCompilado el (\\d\\d/\\d\\d/\\d{4})$")).match(texto);
    ASSERT_TRUE(m.hasMatch()) << texto.toStdString();
    const QDate fecha = QDate::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(fecha.isValid() && fecha <= QDate::currentDate()) << texto.toStdString();
}

// The home page says where a clerk starts: the first entries of a pay period that his menus
// offer, and the README's guide; with nobody signed in it says nothing of it.
TEST_P(FrameTest, HomePageSaysWhereToStart)
{
    kv::Registro r; // the real windows, not the test programs of SetUp
    Arranque::RegistrarAreas(r);
    auto* pista = main->Inicio->findChild<QLabel*>(QStringLiteral("lblPrimerosPasos"));
    ASSERT_TRUE(pista);
    EXPECT_TRUE(pista->text().isEmpty());
    const QString guia = QStringLiteral("La sección «Primeros pasos» del archivo README.md recorre un periodo de nómina paso a paso.");
    ASSERT_TRUE(entrar());
    EXPECT_EQ(pista->text(), QStringLiteral("Para empezar: Utilerías → «Sincronizar datos con nómina» trae a los empleados de la "
                                            "nómina; Relojes → «Relojes checadores» recolecta sus checadas.\n") + guia);
    main->FinSesion(false);
    EXPECT_TRUE(pista->text().isEmpty());
    // A user denied the synchronisation is sent to the clocks only.
    otraConexion()->execute(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET MENUS = 'ut_impnomi' WHERE USUARIO_ID = 1"));
    ASSERT_TRUE(entrar());
    EXPECT_EQ(pista->text(), QStringLiteral("Para empezar: Relojes → «Relojes checadores» recolecta sus checadas.\n") + guia);
}

// The record count of the help bar belongs to a window of the open company: after changing
// company the home page shows none; and a count shows whole, never cut.
TEST_P(FrameTest, RecordCountStaysWithItsCompany)
{
    mEngine::Registrar(QStringLiteral("PRUEBA_CATALOGO"), [] { return new Catalogo; });
    ASSERT_TRUE(entrar());
    nHelpBar* barra = main->nHelpBar1;
    EXPECT_EQ(barra->Records(), -1);
    ASSERT_TRUE(mEngine::OpenProgram(QStringLiteral("PRUEBA_CATALOGO")));
    auto* w = qobject_cast<Catalogo*>(mEngine::Actual());
    ASSERT_TRUE(w);
    kv::cnn().execute(QStringLiteral("DELETE FROM [CATALOGO TURNOS]"));
    for (int t = 1; t <= 102; ++t)
        kv::cnn().execute(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre) VALUES (%1, 'T%1')").arg(t));
    w->barra->Refresh();
    EXPECT_EQ(barra->Records(), 102);
    main->resize(1366, 768);
    main->show();
    kvtest::foto(QStringLiteral("MDIMain-102-registros"), main.get());
    barra->resize(1366, barra->height());
    EXPECT_GE(barra->width() - barra->separatorX() - 20, QFontMetrics(barra->font()).horizontalAdvance(barra->countText()))
        << barra->countText().toStdString();

    const int segunda = segundaEmpresa();
    ASSERT_GT(segunda, 0);
    main->Comando(Programas::ID_EMPRESAENTRAR); // ends the session; the company menu comes next
    ASSERT_TRUE(main->AbrirEmpresa(segunda));
    ASSERT_TRUE(main->Login(1, QStringLiteral("clave-Admin1")));
    EXPECT_EQ(mEngine::Actual(), static_cast<QWidget*>(main->Inicio));
    EXPECT_EQ(barra->Records(), -1);
    EXPECT_TRUE(barra->countText().isEmpty());
    kvtest::foto(QStringLiteral("MDIMain-segunda-empresa"), main.get());
}

// Showing a window reads changed settings first, lays it out for the work area and starts a
// catalogue window's record bar.
TEST_P(FrameTest, ShowReadsSettingsLaysOutAndStartsTheRecordBar)
{
    mEngine::Registrar(QStringLiteral("PRUEBA_CATALOGO"), [] { return new Catalogo; });
    ASSERT_TRUE(entrar());
    const int antes = ConfigEmpresa().IPCOMEDOR;
    kv::cnn().execute(QStringLiteral("DELETE FROM [Configuracion de Empresa] WHERE ID = 'IPCOMEDOR'"));
    kv::cnn().execute(QStringLiteral("INSERT INTO [Configuracion de Empresa] (ID, VALOR) VALUES ('IPCOMEDOR', '%1')").arg(antes + 7));
    CacheEstatus().Modificar(tCacheEstatus::ConfigEmpresa); // as another workstation's save leaves it
    ASSERT_EQ(ConfigEmpresa().IPCOMEDOR, antes);

    ASSERT_TRUE(mEngine::OpenProgram(QStringLiteral("PRUEBA_CATALOGO")));
    EXPECT_EQ(ConfigEmpresa().IPCOMEDOR, antes + 7);
    auto* w = qobject_cast<Catalogo*>(mEngine::Actual());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->veces, 1);
    // The room inside the window's own frame and title bar.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(sub);
    const int marco = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int titulo = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const QSize v = main->Area->viewport()->size();
    EXPECT_EQ(QSize(w->ancho, w->alto), QSize(std::max(0, v.width() - 2 * marco), std::max(0, v.height() - titulo - 2 * marco)));
    EXPECT_TRUE(w->barra->lastSql().startsWith(QStringLiteral("Select * From ["))) << w->barra->lastSql().toStdString();
    EXPECT_TRUE(boxes->prompts().isEmpty());
    mEngine::resize();
    EXPECT_EQ(w->veces, 2);
}

TEST_P(FrameTest, SecondWorkstationSeesTheFirst)
{
    ASSERT_TRUE(entrar());
    EXPECT_EQ(main->ctl_Usuarios1->Usuarios(), 0);
    ASSERT_TRUE(tUsuarios::GuardaClave(1, QStringLiteral("clave-Admin1")));
    kv::cnn().execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE) VALUES (2, 'CAPTURISTA')"));

    auto other = otraConexion();
    ASSERT_TRUE(other);
    nConnection* mine = &kv::cnn();
    tUsuarios second;
    second.ComputerName = QStringLiteral("ESTACION-2");
    kv::setCompanyConnection(other.get());
    ASSERT_TRUE(second.USUARIO_OPEN(2));
    kv::setCompanyConnection(mine);

    main->ctl_Usuarios1->Refrescar();
    EXPECT_FALSE(main->ctl_Usuarios1->m_bError);
    EXPECT_EQ(main->ctl_Usuarios1->Usuarios(), 1);
    QList<ctl_Usuarios::Sesion> list;
    ASSERT_TRUE(ctl_Usuarios::Listar(*other, 2, list));
    int counted = 0;
    for (const auto& s : list)
        if (s.cuenta) {
            ++counted;
            EXPECT_EQ(s.nombre, QStringLiteral("ADMINISTRADOR"));
        }
    EXPECT_EQ(counted, 1) << "the second workstation sees the first";

    kv::setCompanyConnection(other.get());
    second.USUARIO_CLOSE();
    kv::setCompanyConnection(mine);
    main->ctl_Usuarios1->Refrescar();
    EXPECT_EQ(main->ctl_Usuarios1->Usuarios(), 0);

    // On the server, a workstation that crashed leaves its sign-in row but no session: not counted.
    if (GetParam() == Engine::Postgres) {
        kv::setCompanyConnection(other.get());
        second.ComputerName = QStringLiteral("ESTACION-2");
        ASSERT_TRUE(second.USUARIO_OPEN(2));
        kv::setCompanyConnection(mine);
        main->ctl_Usuarios1->Refrescar();
        EXPECT_EQ(main->ctl_Usuarios1->Usuarios(), 1);
        other.reset(); // the connection drops without signing out
        QCoreApplication::processEvents();
        for (int i = 0; i < 50 && main->ctl_Usuarios1->Usuarios() != 0; ++i) {
            QThread::msleep(100); // the server notices the closed session shortly
            main->ctl_Usuarios1->Refrescar();
        }
        EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [USUARIOS LOCKS] WHERE USUARIO_ID = 2")).toInt(), 1);
        EXPECT_EQ(main->ctl_Usuarios1->Usuarios(), 0);
    }
}

TEST_P(FrameTest, TerminalAndClockReadingModesStartWithoutLogin)
{
    main->FinSesion(false);
    g_modales = 0;
    Arranque::Linea l;
    l.modo = kv::ModoInicio::Terminal;
    l.terminal = d.nombre + QStringLiteral("_e7");
    EXPECT_FALSE(main->Iniciar(l)) << "the program ends when the screen closes";
    EXPECT_EQ(g_modales, 1);
    EXPECT_EQ(kv::GetSetting(QStringLiteral("Generales"), QStringLiteral("Terminal")).toInt(), 7);
    EXPECT_FALSE(Usuario().abierto());

    l.terminal = QStringLiteral("NoExiste_E1");
    boxes->clear();
    EXPECT_FALSE(main->Iniciar(l));
    EXPECT_EQ(g_modales, 1);
    ASSERT_EQ(boxes->prompts().size(), 1);
    EXPECT_TRUE(boxes->prompts().first().contains(QStringLiteral("NoExiste")));

    kv::setModoInicio(kv::ModoInicio::LeerRelojes);
    ASSERT_TRUE(main->IniciarLeerRelojes(index));
    EXPECT_FALSE(Usuario().abierto());
    EXPECT_EQ(Insta::CIANOM, d.nombre);
    EXPECT_TRUE(main->MenuVisibles().isEmpty());
    EXPECT_TRUE(main->sToolBar->actions().isEmpty()) << "only the clock console, no menu";
    ASSERT_TRUE(mEngine::Actual());
    EXPECT_EQ(mEngine::Actual()->objectName(), QStringLiteral("VAR_RELOJES"));
}

// The clock-reading mode sends errors to the console's error log from the moment it is chosen,
// before any company or console is open: no box waits on an unattended machine.
TEST_P(FrameTest, ClockModeLogsErrorsFromTheStart)
{
    main.reset();
    Arranque::Linea l;
    l.modo = kv::ModoInicio::LeerRelojes;
    main = std::make_unique<MDIMain>();
    ASSERT_TRUE(main->Iniciar(l));
    boxes->clear();
    Relojes::Rich2()->clear();
    Globales::raiseErr(Globales::ErrClass::Other, 5, QStringLiteral("Llamada incorrecta"));
    EXPECT_EQ(ManejaError(QStringLiteral("MDIMain"), QStringLiteral("IniciarLeerRelojes")), 0);
    EXPECT_TRUE(boxes->prompts().isEmpty());
    EXPECT_TRUE(Relojes::Rich2()->text().contains(QStringLiteral("Error en MDIMain.IniciarLeerRelojes: Llamada incorrecta")));
    main.reset();
    Globales::raiseErr(Globales::ErrClass::Other, 5, QStringLiteral("Llamada incorrecta"));
    boxes->queue(kv::vbCancel);
    ManejaError(QStringLiteral("M"), QStringLiteral("R"));
    EXPECT_EQ(boxes->prompts().size(), 1) << "the sink goes with the main window";
}

namespace {
// Answers the program's modal windows in turn: each step waits until a window of its name is on
// top. Whatever is left after the time-out is cancelled, so a test fails instead of hanging.
class Guion : public QObject {
public:
    struct Paso {
        QString ventana;
        std::function<void(QDialog*)> hacer;
    };
    explicit Guion(QList<Paso> pasos) : m_pasos(std::move(pasos))
    {
        m_reloj.start();
        connect(&m_tic, &QTimer::timeout, this, [this] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!w) return;
            if (m_reloj.elapsed() > 60000) {
                w->reject();
                return;
            }
            if (m_pasos.isEmpty() || w->objectName() != m_pasos.first().ventana) return;
            const Paso p = m_pasos.takeFirst();
            // a step may open another modal window: it runs outside this timer
            QTimer::singleShot(0, w, [p, w] { p.hacer(w); });
        });
        m_tic.start(20);
    }
    int pendientes() const { return int(m_pasos.size()); }

private:
    QList<Paso> m_pasos;
    QTimer m_tic;
    QElapsedTimer m_reloj;
};

QPushButton* boton(QWidget* w, const QString& texto)
{
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == texto) return b;
    return nullptr;
}
} // namespace

// The databases this test process or the companies it names could have made: other tests make
// and drop their own on the same server meanwhile, so the whole server's count tells nothing.
static int basesPropias(nConnection& c)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname LIKE ? OR datname IN (?, ?)"),
                    {QStringLiteral("kvt_app_%1_%").arg(QCoreApplication::applicationPid()),
                     Empresas::basePorOmision(QStringLiteral("Planta B")), Empresas::basePorOmision(QStringLiteral("Planta Norte"))})
        .toInt();
}

// A workstation with a data folder of its own joins the company through the windows a clerk
// meets: the first-company wizard, cancelled, leaves the empty list; "Nueva" there refuses what
// holds no company, by name, and adds the company with nothing but where it is; "Entrar" and the
// sign-in follow. The company is left as it was, and no database is made.
TEST_P(FrameTest, AnotherWorkstationJoinsTheCompanyThroughTheWindows)
{
    const bool pg = GetParam() == Engine::Postgres;
    // What holds no company: a text file, an SQLite file of other tables, a database of other tables.
    QFile texto(dir.filePath(QStringLiteral("notas.txt")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("no es una empresa\n");
    texto.close();
    const QString ajena = pg ? d.baseDatos + QStringLiteral("_ajena") : dir.filePath(QStringLiteral("ajena.db"));
    {
        nConnection admin;
        if (pg) {
            ASSERT_TRUE(admin.openPostgres(host, port.toInt(), QStringLiteral("postgres"), d.usuario, d.clave));
            ASSERT_GE(admin.execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(ajena)), 0);
        }
        nConnection c;
        ASSERT_TRUE(pg ? c.openPostgres(host, port.toInt(), ajena, d.usuario, d.clave) : c.openSqlite(ajena));
        ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE notas (texto varchar(20))")), 0);
    }
    auto quitaAjena = qScopeGuard([&] {
        nConnection admin;
        if (pg && admin.openPostgres(host, port.toInt(), QStringLiteral("postgres"), d.usuario, d.clave))
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(ajena));
    });
    QString hash;
    int bases = 0;
    {
        auto c = otraConexion();
        ASSERT_TRUE(c);
        hash = c->scalar(QStringLiteral("SELECT pass FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 1")).toString();
        if (pg) bases = basesPropias(*c);
    }

    main.reset();
    QTemporaryDir casa;
    const QByteArray casaAnterior = qgetenv("KRONVALE_HOME");
    qputenv("KRONVALE_HOME", QFile::encodeName(casa.path()));
    auto vuelve = qScopeGuard([&] {
        main.reset();
        MDIMain::setInteractivo(false);
        qputenv("KRONVALE_HOME", casaAnterior);
    });
    main = std::make_unique<MDIMain>();
    ASSERT_TRUE(main->Iniciar(Arranque::Linea{}));
    ASSERT_EQ(main->cEmpresas.Count(), 0);
    boxes->clear();

    const auto llena = [&](QDialog* w, const QString& nombre, const QString& base) {
        w->findChild<QLineEdit*>(QStringLiteral("txtNombre"))->setText(nombre);
        auto* tipo = w->findChild<QComboBox*>(QStringLiteral("cboTipo"));
        tipo->setCurrentIndex(tipo->findData(d.servidor));
        w->findChild<QLineEdit*>(pg ? QStringLiteral("txtBase") : QStringLiteral("txtArchivo"))->setText(base);
        w->findChild<QLineEdit*>(QStringLiteral("txtServidor"))->setText(d.ubicacion);
        w->findChild<QLineEdit*>(QStringLiteral("txtUsuario"))->setText(d.usuario);
        w->findChild<QLineEdit*>(QStringLiteral("txtClave"))->setText(d.clave);
        QTest::mouseClick(w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    };
    int listadas = -1;
    QStringList vacia;
    QStringList rechazos;
    Guion guion({
        {QStringLiteral("LOG_EMPRESA"), [](QDialog* w) { QTest::mouseClick(w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton); }},
        {QStringLiteral("LOG_LOGIN"),
         [&](QDialog* w) {
             listadas = w->findChild<QListWidget*>()->count();
             kvtest::foto(QStringLiteral("empresas-vacia"), w);
             boxes->clear();
             QTest::mouseClick(boton(w, QStringLiteral("Entrar")), Qt::LeftButton);
             vacia = boxes->prompts();
             QTest::mouseClick(boton(w, QStringLiteral("Nueva")), Qt::LeftButton);
         }},
        {QStringLiteral("LOG_EMPRESA"),
         [&](QDialog* w) {
             for (const QString& base : pg ? QStringList{ajena} : QStringList{texto.fileName(), ajena}) {
                 boxes->clear();
                 llena(w, QStringLiteral("Planta B"), base);
                 rechazos << boxes->prompts().join(QLatin1Char('|'));
             }
             EXPECT_TRUE(w->isVisible());
             kvtest::foto(pg ? QStringLiteral("nueva-empresa-pg") : QStringLiteral("nueva-empresa"), w);
             boxes->clear();
             llena(w, QStringLiteral("Planta B"), d.baseDatos);
         }},
        {QStringLiteral("LOG_LOGIN"), [](QDialog* w) { QTest::mouseClick(boton(w, QStringLiteral("Entrar")), Qt::LeftButton); }},
        {QStringLiteral("LOG_USUARIO"),
         [](QDialog* w) {
             w->findChild<QLineEdit*>()->setText(QStringLiteral("clave-Admin1"));
             QTest::mouseClick(w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
         }},
    });
    MDIMain::setInteractivo(true);
    const bool dentro = main->MostrarEmpresas();
    MDIMain::setInteractivo(false);
    EXPECT_EQ(guion.pendientes(), 0);
    EXPECT_EQ(listadas, 0) << "the cancelled wizard leaves the empty list, not the end of the program";
    EXPECT_EQ(vacia, QStringList{QStringLiteral("La lista no tiene empresas. Use \"Nueva\" para crear una o agregar una que ya existe.")});
    const QStringList esperados =
        pg ? QStringList{QStringLiteral("La base de datos ") + ajena
                         + QStringLiteral(" del servidor no es de una empresa: no tiene registro de instalación y ya tiene tablas. "
                                          "Elija otra base de datos.")}
           : QStringList{QStringLiteral("El archivo ") + texto.fileName()
                             + QStringLiteral(" no es la base de datos de una empresa: no tiene registro de instalación. Elija otro archivo."),
                         QStringLiteral("El archivo ") + ajena
                             + QStringLiteral(" no es la base de datos de una empresa: no tiene registro de instalación. Elija otro archivo.")};
    EXPECT_EQ(rechazos, esperados);
    EXPECT_TRUE(boxes->prompts().contains(QStringLiteral("La empresa Planta B ya existía y se agregó a la lista de este equipo.")))
        << boxes->prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(dentro);
    EXPECT_TRUE(main->EmpresaOn());
    EXPECT_EQ(Insta::CIANOM, d.nombre);
    EXPECT_EQ(Usuario().USER_ID, 1);
    ASSERT_EQ(main->cEmpresas.Count(), 1);
    EXPECT_EQ(main->cEmpresas.Data(1, clsIni::Nombre), QStringLiteral("Planta B"));
    main->FinSesion(false);

    // The refused file is as it was; the company kept its administrator; no database was made.
    ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
    EXPECT_EQ(texto.readAll(), QByteArray("no es una empresa\n"));
    auto c = otraConexion();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM [USUARIOS DERECHOS]")).toInt(), 1);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT pass FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 1")).toString(), hash);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM [INSTALACION DE EMPRESA]")).toInt(), 1);
    if (pg) {
        EXPECT_EQ(basesPropias(*c), bases);
    }
}

// The server's administrator may make the company's database by hand, empty and owned by the
// company's user: "Nueva" fills it in place, and makes no other.
TEST_P(FrameTest, AnEmptyDatabaseMadeOnTheServerBecomesTheCompany)
{
    if (GetParam() != Engine::Postgres) GTEST_SKIP() << "only a server holds databases made apart";
    kvtest::ubicaEmpresa(GetParam(), QString(), QStringLiteral("kvt_app_%1_%2b").arg(QCoreApplication::applicationPid()).arg(serial), d2,
                         host, port);
    d2.nombre = QStringLiteral("Planta Norte");
    nConnection admin;
    ASSERT_TRUE(admin.openPostgres(host, port.toInt(), QStringLiteral("postgres"), d2.usuario, d2.clave));
    ASSERT_GE(admin.execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(d2.baseDatos)), 0);
    creada2 = true;
    const int bases = basesPropias(admin);
    clsIni menu;
    menu.ReadFile(menuPath);
    QString error;
    bool existente = true;
    ASSERT_TRUE(Empresas::AgregarEmpresa(menu, d2, QStringLiteral("ADMINISTRADOR"), QStringLiteral("clave-Norte1"), error, &existente))
        << error.toStdString();
    EXPECT_FALSE(existente);
    EXPECT_EQ(basesPropias(admin), bases);
    main->cEmpresas.ReadFile();
    index = main->cEmpresas.Find(d2.nombre);
    ASSERT_TRUE(entrar(1, QStringLiteral("clave-Norte1")));
    EXPECT_EQ(Insta::CIANOM, QStringLiteral("Planta Norte"));
}

// "Nueva" only reads a file it checks: one that holds no company is refused and left byte for
// byte as it was, in either journal mode, with nothing made beside it. One company reached by
// another spelling of its path (a linked folder, "..", a link to the file) is the one the list
// already has.
TEST_P(FrameTest, CheckingAFileChangesNothingAndOneCompanyIsListedOnce)
{
    if (GetParam() != Engine::Sqlite) GTEST_SKIP() << "only an SQLite company is a file";
    clsIni menu;
    menu.ReadFile(menuPath);
    const int listadas = menu.Count();
    QString error;
    const struct {
        const char* caso;
        bool exclusivo; // the engine's own rollback journal, else the write-ahead log
        char modo;      // the header's mark of either
    } casos[] = {{"diario", true, 1}, {"wal", false, 2}};
    for (const auto& c : casos) {
        const QString ajena = dir.filePath(QStringLiteral("ajena-%1.db").arg(QLatin1String(c.caso)));
        {
            nConnection en;
            ASSERT_TRUE(en.openSqlite(ajena, c.exclusivo));
            ASSERT_GE(en.execute(QStringLiteral("CREATE TABLE notas (texto varchar(20))")), 0);
            ASSERT_GE(en.execute(QStringLiteral("INSERT INTO notas VALUES ('no es una empresa')")), 0);
        }
        const auto bytes = [&] {
            QFile f(ajena);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QStringList carpeta = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const QByteArray antes = bytes();
        ASSERT_GT(antes.size(), 100) << c.caso;
        ASSERT_EQ(antes.at(18), c.modo) << c.caso;
        Empresas::Datos x;
        x.nombre = QStringLiteral("Ajena");
        x.baseDatos = ajena;
        error.clear();
        EXPECT_FALSE(Empresas::AgregarEmpresa(menu, x, QStringLiteral("ADMINISTRADOR"), QStringLiteral("clave-Admin1"), error)) << c.caso;
        EXPECT_TRUE(error.contains(QStringLiteral("no es la base de datos de una empresa"))) << c.caso << ": " << error.toStdString();
        EXPECT_EQ(bytes(), antes) << c.caso;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), carpeta) << c.caso;
    }
    // A company in the write-ahead log is still found as one, and the check leaves nothing either.
    {
        nConnection en;
        ASSERT_TRUE(en.openSqlite(d.baseDatos));
    }
    const QStringList carpeta = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    Empresas::Datos misma = d;
    misma.nombre = QStringLiteral("La misma");
    bool existente = false;
    error.clear();
    EXPECT_TRUE(Empresas::CrearBase(misma, QString(), QString(), error, &existente)) << error.toStdString();
    EXPECT_TRUE(existente);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), carpeta);

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("enlace"))));
    ASSERT_TRUE(QFile::link(d.baseDatos, dir.filePath(QStringLiteral("atajo.db"))));
    const QString nombre = QFileInfo(d.baseDatos).fileName();
    const QString rutas[] = {
        dir.filePath(QStringLiteral("enlace/")) + nombre,
        dir.filePath(QStringLiteral("sub/../")) + nombre,
        dir.filePath(QStringLiteral("enlace/sub/../")) + nombre,
        dir.filePath(QStringLiteral("atajo.db")),
    };
    int n = 0;
    for (const QString& ruta : rutas) {
        Empresas::Datos otra;
        otra.nombre = QStringLiteral("Otra %1").arg(++n);
        otra.baseDatos = ruta;
        error.clear();
        EXPECT_FALSE(Empresas::AgregarEmpresa(menu, otra, QString(), QString(), error)) << ruta.toStdString();
        EXPECT_EQ(error, QStringLiteral("Esa base de datos ya existe en la lista de este equipo como la empresa ") + d.nombre + QLatin1Char('.'))
            << ruta.toStdString();
    }
    menu.ReadFile(menuPath);
    EXPECT_EQ(menu.Count(), listadas);
}

// A company file "Nueva" makes is its user's alone, with its -wal and -shm, in the data folder
// it makes (also alone) and in a folder everyone writes in; in a folder shared with a group on
// purpose the group shares the file.
TEST_P(FrameTest, ACompanyFileIsSharedOnlyAsItsFolderIs)
{
    if (GetParam() != Engine::Sqlite) GTEST_SKIP() << "only an SQLite company is a file";
    const mode_t mascara = ::umask(022);
    const QByteArray casaAnterior = qgetenv("KRONVALE_HOME");
    const QString casa = dir.filePath(QStringLiteral("casa/Kronvale"));
    qputenv("KRONVALE_HOME", QFile::encodeName(casa));
    auto vuelve = qScopeGuard([&] {
        ::umask(mascara);
        qputenv("KRONVALE_HOME", casaAnterior);
    });
    const QString compartida = dir.filePath(QStringLiteral("compartida"));
    ASSERT_TRUE(QDir().mkpath(compartida));
    ASSERT_EQ(::chmod(QFile::encodeName(compartida).constData(), 02770), 0);
    // A folder like /tmp: everyone makes files there, and shares none.
    const QString deTodos = dir.filePath(QStringLiteral("de-todos"));
    ASSERT_TRUE(QDir().mkpath(deTodos));
    ASSERT_EQ(::chmod(QFile::encodeName(deTodos).constData(), 01777), 0);
    const struct {
        QString nombre, archivo;
        int modo;
    } casos[] = {
        {QStringLiteral("Privada"), QString(), 0600},
        {QStringLiteral("Compartida"), compartida + QStringLiteral("/compartida.db"), 0660},
        {QStringLiteral("De todos"), deTodos + QStringLiteral("/de-todos.db"), 0600},
    };
    clsIni menu;
    menu.ReadFile(dir.filePath(QStringLiteral("menu.ini")));
    for (const auto& c : casos) {
        Empresas::Datos x;
        x.nombre = c.nombre;
        x.baseDatos = c.archivo;
        QString error;
        ASSERT_TRUE(Empresas::AgregarEmpresa(menu, x, QStringLiteral("ADMINISTRADOR"), QStringLiteral("clave-Admin1"), error))
            << error.toStdString();
        // A workstation at work: the journal files are there.
        nConnection en;
        ASSERT_TRUE(en.openSqlite(x.baseDatos));
        ASSERT_GE(en.execute(QStringLiteral("UPDATE [INSTALACION DE EMPRESA] SET Modulos = Modulos")), 0);
        for (const QString& fin : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(x.baseDatos + fin).constData(), &st), 0) << c.nombre.toStdString() << fin.toStdString();
            EXPECT_EQ(int(st.st_mode & 07777), c.modo) << c.nombre.toStdString() << fin.toStdString();
        }
    }
    EXPECT_EQ(int(QFile::permissions(casa) & 0x0777), 0x0700);
}

// The clock-reading station joins a company that exists and makes none: a mistyped file, a
// database the server lacks, and an empty one the server's administrator made are refused by
// name, with an administrator's name given, and nothing is made or filled.
TEST_P(FrameTest, TheClockReadingStationMakesNoCompany)
{
    const bool pg = GetParam() == Engine::Postgres;
    kvtest::ubicaEmpresa(GetParam(), dir.filePath(QStringLiteral("mal escrita.db")),
                         QStringLiteral("kvt_app_%1_%2b").arg(QCoreApplication::applicationPid()).arg(serial), d2, host, port);
    d2.nombre = QStringLiteral("Mal escrita");
    kv::setModoInicio(kv::ModoInicio::LeerRelojes);
    const QString soloExistente = QStringLiteral(" Esta estación de lectura de relojes solo agrega una empresa que ya existe; una "
                                                 "empresa nueva se crea en una estación de trabajo.");
    clsIni menu;
    menu.ReadFile(menuPath);
    const int listadas = menu.Count();
    nConnection admin;
    if (pg) {
        ASSERT_TRUE(admin.openPostgres(host, port.toInt(), QStringLiteral("postgres"), d2.usuario, d2.clave));
    }
    const int bases = pg ? basesPropias(admin) : 0;
    QString error;
    Empresas::Datos x = d2;
    EXPECT_FALSE(Empresas::AgregarEmpresa(menu, x, QStringLiteral("ADMINISTRADOR"), QStringLiteral("clave-Admin1"), error));
    if (pg) {
        EXPECT_EQ(error, QStringLiteral("La base de datos ") + d2.baseDatos + QStringLiteral(" no existe en el servidor ") + host
                             + QLatin1Char('.') + soloExistente);
        EXPECT_EQ(basesPropias(admin), bases);
        ASSERT_GE(admin.execute(QStringLiteral("CREATE DATABASE \"%1\"").arg(d2.baseDatos)), 0);
        creada2 = true;
        x = d2;
        error.clear();
        EXPECT_FALSE(Empresas::AgregarEmpresa(menu, x, QStringLiteral("ADMINISTRADOR"), QStringLiteral("clave-Admin1"), error));
        EXPECT_EQ(error, QStringLiteral("La base de datos ") + d2.baseDatos + QStringLiteral(" del servidor está vacía: no tiene empresa.")
                             + soloExistente);
        nConnection vacia;
        ASSERT_TRUE(vacia.openPostgres(host, port.toInt(), d2.baseDatos, d2.usuario, d2.clave));
        EXPECT_EQ(vacia.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema()")).toInt(), 0);
    } else {
        EXPECT_EQ(error, QStringLiteral("El archivo ") + d2.baseDatos + QStringLiteral(" no existe.") + soloExistente);
        EXPECT_FALSE(QFileInfo::exists(d2.baseDatos));
    }
    menu.ReadFile(menuPath);
    EXPECT_EQ(menu.Count(), listadas);
}

// The clock-reading station's list adds its company as a workstation's does: "Nueva", the
// company's file or server, "Aceptar", then Enter on the list opens the clock console with nobody
// signed in.
TEST_P(FrameTest, TheClockReadingStationAddsItsCompanyInItsOwnList)
{
    const bool pg = GetParam() == Engine::Postgres;
    main.reset();
    QTemporaryDir casa;
    const QByteArray casaAnterior = qgetenv("KRONVALE_HOME");
    qputenv("KRONVALE_HOME", QFile::encodeName(casa.path()));
    auto vuelve = qScopeGuard([&] {
        main.reset();
        MDIMain::setInteractivo(false);
        kv::setModoInicio(kv::ModoInicio::Normal);
        qputenv("KRONVALE_HOME", casaAnterior);
    });
    main = std::make_unique<MDIMain>();
    boxes->clear();
    QStringList botones, listadas;
    bool adminVisible = true;
    Guion guion({
        {QStringLiteral("LOG_LOGIN"),
         [&](QDialog* w) {
             for (auto* b : w->findChildren<QPushButton*>()) botones << b->text();
             kvtest::foto(QStringLiteral("estacion-empresas-vacia"), w);
             if (auto* nueva = boton(w, QStringLiteral("Nueva"))) QTest::mouseClick(nueva, Qt::LeftButton);
             else w->reject();
         }},
        {QStringLiteral("LOG_EMPRESA"),
         [&](QDialog* w) {
             QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtNombre")), QStringLiteral("Planta Relojes"));
             auto* tipo = w->findChild<QComboBox*>(QStringLiteral("cboTipo"));
             tipo->setCurrentIndex(tipo->findData(d.servidor));
             if (pg) {
                 auto* servidor = w->findChild<QLineEdit*>(QStringLiteral("txtServidor"));
                 servidor->clear();
                 QTest::keyClicks(servidor, d.ubicacion);
                 QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtBase")), d.baseDatos);
                 QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtUsuario")), d.usuario);
                 QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtClave")), d.clave);
             } else {
                 QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtArchivo")), d.baseDatos);
             }
             adminVisible = w->findChild<QLineEdit*>(QStringLiteral("txtAdminClave"))->isVisibleTo(w);
             kvtest::foto(pg ? QStringLiteral("estacion-nueva-empresa-pg") : QStringLiteral("estacion-nueva-empresa"), w);
             QTest::mouseClick(w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
         }},
        {QStringLiteral("LOG_LOGIN"),
         [&](QDialog* w) {
             auto* lista = w->findChild<QListWidget*>();
             for (int i = 0; i < lista->count(); ++i) listadas << lista->item(i)->text();
             kvtest::foto(QStringLiteral("estacion-empresas"), w);
             QTest::keyClick(lista, Qt::Key_Return);
         }},
    });
    Arranque::Linea l;
    l.modo = kv::ModoInicio::LeerRelojes;
    MDIMain::setInteractivo(true);
    const bool abierta = main->Iniciar(l);
    MDIMain::setInteractivo(false);
    EXPECT_EQ(guion.pendientes(), 0);
    EXPECT_EQ(botones, (QStringList{QStringLiteral("Entrar"), QStringLiteral("Nueva"), QStringLiteral("Salir")}));
    EXPECT_FALSE(adminVisible) << "the station makes no company: it asks for no administrator";
    EXPECT_EQ(listadas, QStringList{QStringLiteral("Planta Relojes")});
    EXPECT_TRUE(boxes->prompts().contains(QStringLiteral("La empresa Planta Relojes ya existía y se agregó a la lista de este equipo.")))
        << boxes->prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(abierta);
    EXPECT_EQ(Insta::CIANOM, d.nombre);
    EXPECT_FALSE(Usuario().abierto());
    ASSERT_TRUE(mEngine::Actual());
    EXPECT_EQ(mEngine::Actual()->objectName(), QStringLiteral("VAR_RELOJES"));
    clsIni menu;
    menu.ReadFile(clsIni::archivo());
    ASSERT_EQ(menu.Count(), 1);
    EXPECT_EQ(menu.Data(1, clsIni::Nombre), QStringLiteral("Planta Relojes"));
}

KV_DB_TEST_SUITE(FrameTest);

#include "test_frame.moc"

// Failed sign-ins are counted per user and workstation in the company database: from the third
// in a row the next try waits, doubling each time; within the wait even the right password is
// not checked; a sign-in clears the count. The test moves the clock instead of sleeping.
TEST_P(FrameTest, FailedSignInsMakeTheNextTryWaitLongerEachTime)
{
    const std::pair<long, int> esperas[] = {{0, 0}, {1, 0}, {2, 0}, {3, 5}, {4, 10}, {5, 20}, {8, 160}, {9, 300}, {40, 300}};
    for (const auto& [fallos, segundos] : esperas) EXPECT_EQ(Empresas::EsperaTrasFallos(fallos), segundos) << fallos;

    QDateTime t(QDate(2026, 3, 2), QTime(9, 0));
    Empresas::setRelojSesion([&t] { return t; });
    ASSERT_TRUE(main->AbrirEmpresa(index));
    // A database from before the count gets its table at the first failure.
    ASSERT_GE(kv::cnn().execute(QStringLiteral("DROP TABLE [USUARIOS INTENTOS]")), 0);
    const QString clave = QStringLiteral("clave-Admin1"), mala = QStringLiteral("clave-admin1");
    EXPECT_FALSE(main->Login(1, mala));
    EXPECT_FALSE(main->Login(1, mala));
    EXPECT_EQ(Empresas::EsperaSesion(1), 0);
    EXPECT_FALSE(main->Login(1, mala));
    EXPECT_EQ(Empresas::EsperaSesion(1), 5);
    const QString aviso = QStringLiteral("Demasiados intentos fallidos. Espere %1 segundos antes de volver a intentarlo.");
    EXPECT_FALSE(main->Login(1, clave));
    EXPECT_EQ(boxes->prompts().last(), aviso.arg(5));
    int espera = 0;
    t = t.addSecs(3);
    EXPECT_EQ(Empresas::IniciarSesion(1, clave, &espera), Empresas::Resultado::Espera);
    EXPECT_EQ(espera, 2);
    t = t.addSecs(2);
    EXPECT_FALSE(main->Login(1, mala));
    EXPECT_EQ(boxes->prompts().last(), QStringLiteral("La clave es incorrecta."));
    EXPECT_EQ(Empresas::EsperaSesion(1), 10);
    t = t.addSecs(10);
    EXPECT_FALSE(main->Login(1, mala));
    EXPECT_EQ(Empresas::EsperaSesion(1), 20);
    // The workstation's clock set back 60 s: the whole wait still runs, from then on.
    t = t.addSecs(-60);
    EXPECT_EQ(Empresas::IniciarSesion(1, clave, &espera), Empresas::Resultado::Espera);
    EXPECT_EQ(espera, 20);
    t = t.addSecs(15);
    EXPECT_EQ(Empresas::EsperaSesion(1), 5);

    // Another workstation is not held by this one's failures.
    const QString estacion = Usuario().ComputerName;
    Usuario().ComputerName = QStringLiteral("ESTACION-2");
    EXPECT_EQ(Empresas::EsperaSesion(1), 0);
    Usuario().ComputerName = estacion;

    t = t.addSecs(5);
    ASSERT_TRUE(main->Login(1, clave));
    EXPECT_EQ(Empresas::EsperaSesion(1), 0);
    EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [USUARIOS INTENTOS]")).toLongLong(), 0);
    Empresas::setRelojSesion({});
}
