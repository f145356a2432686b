#include "app/Capturas.h"
#include "app/frmInicio.h"

#include "app/Demo.h"
#include "app/Empresas.h"
#include "app/MDIMain.h"
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/clsIni.h"
#include "core/mEngine.h"

#include <QApplication>
#include <QDir>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QTextStream>
#include <QThread>

namespace Capturas {
namespace {
// Lets pending layouts, paints and deferred deletions run.
void asentar()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
} // namespace

bool EntrarDemo(MDIMain& w, const QString& clave, const kvbench::Empresa& datos, QString& error)
{
    clsIni menu;
    menu.ReadFile();
    if (!menu.Find(kEmpresa)) {
        Empresas::Datos d;
        d.nombre = kEmpresa;
        d.servidor = 1;
        if (!Empresas::AgregarEmpresa(menu, d, QStringLiteral("ADMINISTRADOR"), clave, error)) return false;
        nConnection c;
        if (!c.openSqlite(d.baseDatos, false, true)) {
            error = c.lastError().description;
            return false;
        }
        kv::setCompanyConnection(&c);
        const bool cargado = Demo::Cargar(datos);
        kv::setCompanyConnection(nullptr);
        c.close();
        if (!cargado) {
            error = QStringLiteral("La empresa de demostración quedó sin datos completos.");
            return false;
        }
    }
    Demo::ConectarReloj(datos);
    w.cEmpresas.ReadFile();
    const int i = w.cEmpresas.Find(kEmpresa);
    if (i <= 0 || !w.AbrirEmpresa(i) || !w.Login(1, clave)) {
        if (error.isEmpty()) error = QStringLiteral("No se pudo entrar a la empresa de demostración.");
        return false;
    }
    return true;
}

void Recorrer(const std::function<void(const QString&, QWidget*)>& f)
{
    for (const QString& id : mEngine::Programas()) {
        const mEngine::Programa* p = mEngine::Buscar(id);
        if (!p || !p->crear) continue;
        const mEngine::Programa prog = *p; // a creator may register more programs
        if (prog.apertura == mEngine::Ventana) {
            if (!mEngine::OpenProgram(id)) continue;
            asentar();
            QWidget* w = mEngine::Actual();
            if (w && (!MDIMain::instancia() || w != static_cast<QWidget*>(MDIMain::instancia()->Inicio))) f(id, w);
            mEngine::CerrarTodaslasFormas();
        } else {
            QPointer<QWidget> w = prog.crear();
            if (!w) continue;
            if (prog.modo > 0 && w->metaObject()->indexOfMethod("setVupsi(int)") >= 0)
                QMetaObject::invokeMethod(w, "setVupsi", Qt::DirectConnection, Q_ARG(int, prog.modo));
            w->show();
            asentar();
            if (w) f(id, w);
            if (w) {
                w->close();
                delete w.data();
            }
        }
        asentar();
    }
}

int Ejecutar(const QString& carpeta)
{
    QTextStream err(stderr);
    if (!QDir().mkpath(carpeta)) {
        err << "No se pudo crear la carpeta " << carpeta << Qt::endl;
        return 1;
    }
    // Nobody answers: each box takes its default button and is written to the console.
    kv::setMsgBoxAnswerer([&err](const QString& prompt, int flags, const QString& title) {
        err << "[" << title << "] " << prompt << Qt::endl;
        return kv::defaultAnswer(flags);
    });
    MDIMain::setInteractivo(false);
    MDIMain w;
    w.Iniciar(Arranque::Linea{});
    w.showMaximized();
    QString error;
    if (!EntrarDemo(w, QStringLiteral("Demo-2026"), kvbench::empresaDemo(300), error)) {
        err << error << Qt::endl;
        return 1;
    }
    asentar();
    QThread::msleep(200);
    asentar();
    const QDir dir(carpeta);
    int fallas = 0;
    const auto guarda = [&](const QString& nombre, QWidget* v) {
        if (!v->grab().save(dir.filePath(nombre + QStringLiteral(".png")))) ++fallas;
    };
    guarda(QStringLiteral("MDIMain"), &w);
    Recorrer([&](const QString& id, QWidget* v) { guarda(id, v->isWindow() ? v : static_cast<QWidget*>(&w)); });
    w.close();
    return fallas == 0 ? 0 : 1;
}

} // namespace Capturas
