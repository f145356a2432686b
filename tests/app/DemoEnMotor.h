#pragma once
// The demo company on the test's engine, made as the first start makes it (of the size the test
// asks), and the main window signed in to it by its administrator: the fixture of the tests that
// walk the program as a clerk does, through its menus, keys and clicks. Every message box is
// recorded.
#include "app/Arranque.h"
#include "app/Demo.h"
#include "app/Empresas.h"
#include "EmpresaPrueba.h"
#include "app/MDIMain.h"
#include "common/TestDb.h"
#include "controls/nButton.h"
#include "controls/nNavigation.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/ModoInicio.h"
#include "core/Registro.h"
#include "core/clsIni.h"
#include "core/sPrinter.h"
#include "devices/VAR_RECOLECTA.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace kvtest {

// What the event loop does between two keys: posted events and deferred deletions.
inline void asienta()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A click in the middle of w.
inline void pulsa(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    asienta();
}

// Runs f on the next modal window once it is up (a modal window runs its own loop).
inline void enModal(std::function<void(QWidget*)> f)
{
    auto intento = std::make_shared<std::function<void(int)>>();
    *intento = [f, intento](int n) {
        QWidget* w = QApplication::activeModalWidget();
        if (!w && n < 200) {
            QTimer::singleShot(10, [intento, n] { (*intento)(n + 1); });
            return;
        }
        if (w) f(w);
    };
    QTimer::singleShot(0, [intento] { (*intento)(0); });
}

class DemoEnMotor : public ::testing::TestWithParam<Engine> {
protected:
    // prefijo names the test's PostgreSQL databases; tamano is the main window's.
    DemoEnMotor(const char* prefijo, kvbench::Empresa demo, QSize tamano)
        : datos(std::move(demo)), m_prefijo(QString::fromLatin1(prefijo)), m_tamano(tamano)
    {
    }

    void SetUp() override
    {
        if (GetParam() == Engine::Postgres && !postgresAvailable()) GTEST_SKIP() << "KRONVALE_TEST_PG no está definido";
        Globales::setRetryPause(0);
        kv::setModoInicio(kv::ModoInicio::Normal);
        MDIMain::setInteractivo(false);
        ASSERT_TRUE(Arranque::Registrar());
        kv::Registro r;
        Arranque::RegistrarAreas(r);
        boxes = std::make_unique<MsgBoxRecorder>();
        clsIni menu;
        menu.ReadFile(clsIni::archivo());
        d.nombre = QStringLiteral("Demostración %1").arg(serial);
        ubicaEmpresa(GetParam(), dir.filePath(QStringLiteral("demo.db")),
                     QStringLiteral("kvt_%1_%2_%3").arg(m_prefijo).arg(QCoreApplication::applicationPid()).arg(serial), d, host, port);
        ++serial;
        QString error;
        ASSERT_TRUE(Empresas::AgregarEmpresa(menu, d, QStringLiteral("ADMINISTRADOR"), kClave, error)) << error.toStdString();
        creada = true;
        // The demo's data, as the first start makes it.
        {
            nConnection c;
            ASSERT_TRUE(d.servidor == 1 ? c.openSqlite(d.baseDatos)
                                        : c.openPostgres(host, port.toInt(), d.baseDatos, d.usuario, d.clave));
            kv::setCompanyConnection(&c);
            const bool ok = Demo::Cargar(datos);
            kv::setCompanyConnection(nullptr);
            ASSERT_TRUE(ok);
        }
        Demo::ConectarReloj(datos);
        main = std::make_unique<MDIMain>();
        ASSERT_TRUE(main->Iniciar(Arranque::Linea{}));
        main->resize(m_tamano);
        main->show();
        const int i = main->cEmpresas.Find(d.nombre);
        ASSERT_GT(i, 0);
        ASSERT_TRUE(main->AbrirEmpresa(i) && main->Login(1, kClave));
        asienta();
        ASSERT_EQ(boxes->prompts(), QStringList());
    }
    void TearDown() override
    {
        sPrinter::setPreviewHandler({});
        if (main) main->close();
        main.reset();
        if (creada && d.servidor == 0) {
            nConnection admin;
            if (admin.openPostgres(host, port.toInt(), QStringLiteral("postgres"), d.usuario, d.clave))
                admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"") + d.baseDatos + QLatin1Char('"'));
        }
        boxes.reset();
    }

    // Menu entry `entrada` of the toolbar's menu `nombre`, as the clerk clicks it.
    void menu(const QString& nombre, const QString& entrada)
    {
        QToolButton* boton = nullptr;
        for (QToolButton* b : main->findChildren<QToolButton*>())
            if (b->text() == nombre && b->menu()) boton = b;
        ASSERT_TRUE(boton) << nombre.toStdString();
        QAction* accion = nullptr;
        for (QAction* a : boton->menu()->actions())
            if (a->text() == entrada) accion = a;
        ASSERT_TRUE(accion) << entrada.toStdString();
        accion->trigger();
        asienta();
    }

    // Menu entry `entrada` of `nombre` for a modal window V: f works it once it is up and leaves
    // it closed (by the window's own key), which is checked.
    template <class V>
    void abreModal(const QString& nombre, const QString& entrada, std::function<void(V*)> f)
    {
        bool visto = false;
        enModal([&](QWidget* m) {
            visto = true;
            auto* w = qobject_cast<V*>(m);
            ASSERT_TRUE(w) << m->metaObject()->className();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            asienta();
            f(w);
        });
        menu(nombre, entrada);
        EXPECT_TRUE(visto) << entrada.toStdString();
        EXPECT_FALSE(QApplication::activeModalWidget()) << "the window closed by its own key";
    }

    // Menu entry `entrada` of `nombre` for a window that opens inside the main window: that window.
    QWidget* abreVentana(const QString& nombre, const QString& entrada)
    {
        menu(nombre, entrada);
        QMdiSubWindow* s = main->findChild<QMdiArea*>()->activeSubWindow();
        return s ? s->widget() : nullptr;
    }
    // A report's print button pressed by keys: its bar reached, then the button's letter.
    static void imprimePorTeclas(nNavigation* barra)
    {
        barra->setFocus(Qt::TabFocusReason);
        asienta();
        QTest::keyClick(barra, Qt::Key_I);
        asienta();
    }

    // Relojes → Relojes checadores → "Recolectar registros nuevos" → "Iniciar": f is handed the
    // collection window once its run is over (nullptr when the window closed itself: the
    // collection did not run), and closes it.
    void recolecta(std::function<void(kv::devices::VAR_RECOLECTA*)> f)
    {
        menu(QStringLiteral("Relojes"), QStringLiteral("Relojes checadores"));
        QWidget* consola = main->findChild<QMdiArea*>()->activeSubWindow()->widget();
        QPushButton* recolectar = nullptr;
        for (QPushButton* b : consola->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Recolectar registros nuevos")) recolectar = b;
        ASSERT_TRUE(recolectar);
        enModal([f](QWidget* w) {
            QPointer<kv::devices::VAR_RECOLECTA> r = qobject_cast<kv::devices::VAR_RECOLECTA*>(w);
            ASSERT_TRUE(r);
            pulsa(r->nButton2);
            // The collection starts on the window's timer and gives the close button back when done.
            (void)QTest::qWaitFor([&] { return !r || (!r->Timer1->isActive() && r->nButton1->isEnabled()); }, 60000);
            f(r);
        });
        pulsa(recolectar);
    }

    static inline int serial = 0;
    static inline const QString kClave = QStringLiteral("Demo-2026");
    const kvbench::Empresa datos;
    QTemporaryDir dir;
    QString host = QStringLiteral("localhost"), port = QStringLiteral("5432");
    Empresas::Datos d;
    bool creada = false;
    std::unique_ptr<MsgBoxRecorder> boxes;
    std::unique_ptr<MDIMain> main;

private:
    QString m_prefijo;
    QSize m_tamano;
};

} // namespace kvtest
