// Peak memory of the listings as the company grows: every listing whose length grows with the
// company, printed to PDF over the reports' company (bench/EmpresaReportes.h) at two sizes,
// 1,000 and 10,000 employees with a month each (KV_BENCH_TAMANOS="1000,10000"), plus the
// employee listing and the pre-payroll listing of the month's first week. Each run is a child
// process of its own that prints its peak resident memory and the listing's seconds; the ratio
// of the two peaks says whether memory grows with the company (flat: near 1, the target within
// 1.5). With KV_BENCH_ANTES naming another build of this program (the previous code), each run
// alternates with that build's run on the same company files, and both are printed with their
// ratio. KV_BENCH_REPETICIONES (3) runs of each, medians; KV_BENCH_CASOS picks listings by name
// (comma-separated); KV_BENCH_PDF names a folder that keeps each listing's PDF, to look at. The
// companies are written once, SQLite files in KV_BENCH_CARPETA (a temporary folder by default)
// that a later run with the same folder reuses.
#include "bench/EmpresaReportes.h"
#include "bench/Hijo.h"

#include "core/MsgBox.h"
#include "payroll/prenomina/CorridaPrenomina.h"
#include "payroll/prenomina/ListadoPrenomina.h"
#include "personnel/ListadoEmpleados.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

using namespace kvbench::reportes;

// The listings beside the reports' cases: the weekly movements report, the employee listing and
// the pre-payroll listing of the month's first week (period 10 of the weekly payroll).
std::vector<Caso> casosMemoria()
{
    std::vector<Caso> v = casos();
    v.push_back({"Semanal", kSemana, kSemana.addDays(6), fabricaDe<kv::reports::MovimientosSemanales>(
                                                             [](kv::reports::MovimientosSemanales& r) {
                                                                 auto o = opcionesSemanal();
                                                                 return r.imprimir(o);
                                                             },
                                                             [](kv::reports::MovimientosSemanales& r) { return r.impresos(); })});
    v.push_back({"ListadoEmpleados", kInicio, kFin, fabricaDe<kv::personnel::ListadoEmpleados>(
                                                        [](kv::personnel::ListadoEmpleados& r) {
                                                            kv::personnel::ListadoEmpleados::Opciones o;
                                                            o.imprimir = kv::personnel::ListadoEmpleados::Todos;
                                                            o.orden = kv::personnel::ListadoEmpleados::Departamental;
                                                            return r.imprimir(o, kv::personnel::ListadoEmpleados::Estandar);
                                                        },
                                                        [](kv::personnel::ListadoEmpleados& r) { return r.impresos(); })});
    v.push_back({"Prenomina", kSemana, kSemana.addDays(6), [] {
                     auto impresos = std::make_shared<int>(0);
                     return Corrida{[impresos](const QString& pdf) {
                                        using namespace kv::payroll;
                                        Usuario().SET_IPNO(1, kvbench::semanaDe(kSemana));
                                        Usuario().SET_IPYEAR(1, kSemana.year());
                                        OpcionesPrenomina o;
                                        o.tipoNomina = 1;
                                        o.orden = 2;
                                        sPrinter p;
                                        p.ModoArchivo();
                                        ListadoPrenomina l(o, QStringLiteral("SEMANA 10 DE 2024"), p);
                                        const int r = CorridaPrenomina(o).Reporte(l);
                                        if (r != CorridaPrenomina::Terminada) std::fprintf(stderr, "La corrida terminó con %d.\n", r);
                                        *impresos = p.Paginas();
                                        return r == CorridaPrenomina::Terminada && p.GuardarPDF(pdf);
                                    },
                                    [impresos] { return *impresos; }};
                 }});
    return v;
}

// The peak resident memory of this process so far, in megabytes.
double picoMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0; // kilobytes on Linux
}

// The child: one listing over one company file; prints "pico_mb segundos cuenta".
int hijo(const QString& caso, const QString& base)
{
    nConnection cnn;
    if (!cnn.openSqlite(base)) return 2;
    usa(cnn);
    // A message the listing shows goes to the parent, which prints it when the run fails.
    kv::setMsgBoxAnswerer([](const QString& texto, int, const QString&) {
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        return 1;
    });
    sPrinter::setPreviewHandler([](sPrinter&) {});
    QTemporaryDir dir;
    for (const Caso& c : casosMemoria()) {
        if (QLatin1String(c.nombre) != caso) continue;
        Corrida corrida = c.fabrica();
        QElapsedTimer t;
        t.start();
        const bool ok = corrida.corre(dir.filePath(QStringLiteral("listado.pdf")));
        const double s = t.nsecsElapsed() / 1e9;
        if (!ok) return 3;
        if (!qEnvironmentVariableIsEmpty("KV_BENCH_PDF"))
            QFile::copy(dir.filePath(QStringLiteral("listado.pdf")),
                        QDir(qEnvironmentVariable("KV_BENCH_PDF")).filePath(QStringLiteral("%1-%2.pdf").arg(caso, QFileInfo(base).completeBaseName())));
        std::printf("%.1f %.3f %d\n", picoMb(), s, corrida.cuenta());
        std::fflush(stdout);
        kv::setCompanyConnection(nullptr);
        return 0;
    }
    return 4;
}

// The company of n employees in the folder, written once.
QString base(const QDir& carpeta, int n)
{
    const QString archivo = carpeta.filePath(QStringLiteral("reportes-%1.db").arg(n));
    const QString listo = archivo + QStringLiteral(".listo");
    if (QFile::exists(listo)) return archivo;
    QFile::remove(archivo);
    std::fprintf(stderr, "Escribiendo la empresa de %d empleados...\n", n);
    bool ok = false;
    {
        nConnection cnn;
        ok = cnn.openSqlite(archivo) && cargaEmpresa(cnn, n);
        if (ok) {
            // The pre-payroll's week in the period catalogue, and its concepts of days worked,
            // absences and their sevenths.
            kv::setCompanyConnection(&cnn);
            ok = cnn.execute(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF) VALUES (1, ?, ?, ?, ?)"),
                             {kvbench::semanaDe(kSemana), QStringLiteral("SEMANA 10 DE 2024"), Sql::fechaParam(kSemana),
                              Sql::fechaParam(kSemana.addDays(6))})
                 >= 0;
            for (const auto& [clave, valor] : {std::pair{"ICDIASLAB", "1"}, {"ICFALTAS", "2"}, {"DIAS_SEP", "3"}, {"FALTAS_SEP", "4"}})
                ok = ok && ConfigEmpresa().Grabar(QString::fromLatin1(clave), QString::fromLatin1(valor));
            kv::setCompanyConnection(nullptr);
        }
        cnn.close();
    }
    if (!ok) return {};
    QFile f(listo);
    f.open(QIODevice::WriteOnly);
    return archivo;
}

struct Medida {
    double pico = 0, segundos = 0;
    int cuenta = 0;
    bool ok = false;
    QString avisos; // what a failed run said
};

Medida corre(const QString& programa, const QString& caso, const QString& archivo)
{
    Medida m;
    const QStringList v = kvbench::corridaHija(programa, {caso, archivo}, 3, &m.avisos);
    if (v.isEmpty()) return m;
    m.pico = v[0].toDouble();
    m.segundos = v[1].toDouble();
    m.cuenta = v[2].toInt();
    m.ok = true;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    kv::fijaZonaHoraria(); // as the program does
    kv::ajustaMemoria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the PDF needs fonts
    QTemporaryDir casa;
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", casa.path().toUtf8());
    if (argc == 4 && std::strcmp(argv[1], "--hijo") == 0) return hijo(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QTemporaryDir temporal;
    const QDir carpeta(qEnvironmentVariableIsEmpty("KV_BENCH_CARPETA") ? temporal.path() : qEnvironmentVariable("KV_BENCH_CARPETA"));
    QList<int> tamanos;
    for (const QString& t : qEnvironmentVariable("KV_BENCH_TAMANOS", QStringLiteral("1000,10000")).split(QLatin1Char(',')))
        if (t.toInt() > 0) tamanos << t.toInt();
    const int repeticiones = std::max(1, qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES") > 0 ? qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES") : 3);
    const QStringList elegidos = qEnvironmentVariable("KV_BENCH_CASOS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList programas{QCoreApplication::applicationFilePath()};
    if (!qEnvironmentVariableIsEmpty("KV_BENCH_ANTES")) programas.prepend(qEnvironmentVariable("KV_BENCH_ANTES"));
    const QStringList nombres = programas.size() == 2 ? QStringList{QStringLiteral("antes"), QStringLiteral("ahora")}
                                                      : QStringList{QStringLiteral("ahora")};
    QStringList bases;
    for (int n : tamanos) {
        bases << base(carpeta, n);
        if (bases.last().isEmpty()) {
            std::fprintf(stderr, "No se pudo escribir la empresa de %d empleados.\n", n);
            return 1;
        }
    }

    std::printf("%-22s %-6s", "listado", "");
    for (int n : tamanos) std::printf(" %9s %8s", qPrintable(QStringLiteral("MB@%1").arg(n)), qPrintable(QStringLiteral("s@%1").arg(n)));
    std::printf(" %9s %8s\n", "pico x", "cuenta");
    for (const Caso& c : casosMemoria()) {
        if (!elegidos.isEmpty() && !elegidos.contains(QLatin1String(c.nombre))) continue;
        // [programa][tamaño] -> repetitions
        std::vector<std::vector<std::vector<Medida>>> m(size_t(programas.size()), std::vector<std::vector<Medida>>(size_t(tamanos.size())));
        for (int r = 0; r < repeticiones; ++r)
            for (int t = 0; t < tamanos.size(); ++t)
                for (int p = 0; p < programas.size(); ++p)
                    m[size_t(p)][size_t(t)].push_back(corre(programas[p], QLatin1String(c.nombre), bases[t]));
        for (int p = 0; p < programas.size(); ++p) {
            std::printf("%-22s %-6s", c.nombre, qPrintable(nombres[p]));
            std::vector<double> picos;
            int cuenta = 0;
            bool ok = true;
            QString avisos;
            for (int t = 0; t < tamanos.size(); ++t) {
                std::vector<double> pico, seg;
                for (const Medida& x : m[size_t(p)][size_t(t)]) {
                    ok = ok && x.ok;
                    if (!x.ok) avisos = x.avisos;
                    pico.push_back(x.pico);
                    seg.push_back(x.segundos);
                    cuenta = x.cuenta;
                }
                picos.push_back(mediana(pico));
                std::printf(" %9.1f %8.3f", picos.back(), mediana(seg));
            }
            std::printf(" %9.2f %8d%s\n", picos.front() > 0 ? picos.back() / picos.front() : 0.0, cuenta,
                        ok ? "" : qPrintable(QStringLiteral("  FALLÓ (%1)").arg(avisos.left(300))));
        }
        std::fflush(stdout);
    }
    return 0;
}
