#include "core/AvisoEspera.h"

#include "controls/NewModule.h"
#include "controls/nConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <sqlite3.h>

namespace kv {
namespace {

// The busy time the connection opens with; the steps never wait longer in all.
constexpr int kLimiteMs = 10000;
// A short wait is normal on a shared file: the user is told from here on.
constexpr int kAvisoMs = 500;

std::function<void(int)> g_aviso;

void avisoBarra(int ms)
{
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    QWidget* bar = NewModule::shared().gHelpBar;
    if (!bar) return;
    static bool mostrando = false;
    static QString anterior;
    if (ms == 0) {
        if (!mostrando) return;
        mostrando = false;
        bar->setProperty("SimpleText", anterior);
        return;
    }
    if (!mostrando) anterior = bar->property("SimpleText").toString();
    mostrando = true;
    NewModule::WriteHelpBar(textoEspera(ms));
    // No events run while the statement waits: the bar is painted now.
    bar->repaint();
}

void avisar(int ms)
{
    // A copy: the hook may replace itself.
    const std::function<void(int)> aviso = g_aviso;
    if (aviso) aviso(ms);
    else avisoBarra(ms);
}

struct Espera {
    QElapsedTimer desde;
    bool avisado = false;
};
thread_local Espera t_espera;

int paso(void*, int veces)
{
    Espera& e = t_espera;
    if (veces == 0) {
        e.desde.start();
        e.avisado = false;
    }
    const qint64 ms = e.desde.elapsed();
    if (ms >= kLimiteMs) return 0;
    if (ms >= kAvisoMs) {
        if (!e.avisado) {
            e.avisado = true;
            // Cleared once the program is back in its event loop, that is, when the wait is over.
            if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
                QTimer::singleShot(0, QCoreApplication::instance(), [] { avisar(0); });
        }
        avisar(int(ms));
    }
    sqlite3_sleep(veces < 10 ? 5 : veces < 40 ? 20 : 50);
    return 1;
}

} // namespace

QString textoEspera(int ms)
{
    return QStringLiteral("La base de datos está ocupada por otro usuario. Esperando... ") + QString::number((ms + 500) / 1000)
           + QStringLiteral(" s");
}

void setAvisoEspera(std::function<void(int ms)> aviso)
{
    g_aviso = std::move(aviso);
}

void instalaAvisoEspera(nConnection& c)
{
    if (c.provider() != nProviderSqlite) return;
    const QVariant h = c.nativeHandle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return;
    sqlite3* db = *static_cast<sqlite3* const*>(h.data());
    if (db) sqlite3_busy_handler(db, paso, nullptr);
}

} // namespace kv
