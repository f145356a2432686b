// Time from starting the program until its first question is on screen: a first start on a new
// data folder (and one with a new home as well, so user caches start empty), a warm start on
// the same folder again, and a bare Qt dialog as the floor. Each repetition runs the three in
// turn so machine noise falls on all of them; medians are reported. Needs an X display
// (DISPLAY, e.g. an Xvfb); KV_BENCH_REPETICIONES changes the count (7).
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Seconds until the given number of top-level windows is mapped, or -1. The program maps its
// main window and then, over it, its first question (the first-company notice or the sign-in).
double primeraVentana(xcb_connection_t* x, const QString& programa, const QStringList& args, const QProcessEnvironment& env,
                      int ventanas = 2)
{
    while (xcb_generic_event_t* e = xcb_poll_for_event(x)) free(e);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(programa, args);
    double s = -1;
    int mapeadas = 0;
    while (t.elapsed() < 30000 && s < 0) {
        if (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY && ++mapeadas == ventanas) s = t.nsecsElapsed() / 1e9;
            free(e);
        } else {
            usleep(500);
        }
    }
    p.kill();
    p.waitForFinished();
    return s;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--dialogo") == 0) {
        QApplication app(argc, argv);
        QDialog d;
        d.setWindowTitle(QStringLiteral("Kronvale"));
        d.resize(440, 90);
        d.show();
        return d.exec();
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fputs("bench_arranque necesita una pantalla X (DISPLAY).\n", stderr);
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const QString self = QString::fromLocal8Bit(argv[0]);
    const QString kronvale = QStringLiteral(KV_BENCH_PROGRAMA);
    const int reps = qMax(1, qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES") ? qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES") : 7);
    std::vector<double> nueva, nuevaCasa, tibia, desnudo;
    const QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    for (int i = 0; i < reps; ++i) {
        QTemporaryDir d;
        QProcessEnvironment env = base;
        env.insert(QStringLiteral("KRONVALE_HOME"), d.path() + QStringLiteral("/datos"));
        nueva.push_back(primeraVentana(x, kronvale, {}, env));
        tibia.push_back(primeraVentana(x, kronvale, {}, env));
        QProcessEnvironment casa = base;
        casa.insert(QStringLiteral("HOME"), d.path() + QStringLiteral("/casa"));
        casa.remove(QStringLiteral("KRONVALE_HOME"));
        casa.remove(QStringLiteral("XDG_CACHE_HOME"));
        casa.remove(QStringLiteral("XDG_DATA_HOME"));
        nuevaCasa.push_back(primeraVentana(x, kronvale, {}, casa));
        desnudo.push_back(primeraVentana(x, self, {QStringLiteral("--dialogo")}, base, 1));
    }
    const double piso = mediana(desnudo);
    auto linea = [&](const char* n, const std::vector<double>& v) {
        std::printf("%-38s %7.3f s  %5.2fx bare dialog\n", n, mediana(v), piso > 0 ? mediana(v) / piso : 0.0);
    };
    std::printf("first question on screen, median of %d runs\n", reps);
    linea("first start, new data folder", nueva);
    linea("first start, new data folder and home", nuevaCasa);
    linea("warm start, same folder", tibia);
    linea("bare Qt dialog", desnudo);
    xcb_disconnect(x);
    return 0;
}
