// The mailbox run of the e-mail requests on the generator's company, against a private dovecot
// and an SMTP receiver on the loopback address: 100 request messages, each with a 200-row
// schedule-change workbook, read, checked, imported and answered. Reported as seconds of the
// run and messages per second, on SQLite and, when KRONVALE_TEST_PG is set, PostgreSQL.
#include "attendance/correo/ProcesaCorreos.h"
#include "attendance/correo/SolicitudCorreo.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "common/Dovecot.h"
#include "common/MiniSmtp.h"
#include "controls/nConnection.h"
#include "core/Correo.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Schema.h"
#include "core/XlsxWriter.h"
#include "core/ZonaHoraria.h"
#include "engine/SchemaEngine.h"
#include "engine/SchemaShifts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Together they ask for 100 x 200 = 20,000 schedule changes.
constexpr int kMensajes = 100;
constexpr int kFilas = 200;

QTemporaryDir& tempDir() {
    static QTemporaryDir d;
    return d;
}

// One request workbook: kFilas employees from `primero`, each to the first shift with Sunday off
// from the k-th Monday of 2025, so that every message writes rows of its own.
QString libroSolicitud(int k, int primero, int empleados) {
    // The number in the name keeps each message's attachment in a file of its own.
    const QString f = tempDir().filePath(QStringLiteral("solicitud%1.xlsx").arg(k));
    XlsxWriter w(f);
    w.addSheet();
    // Titles take row 1, so the data row r goes to row r + 2.
    const QStringList t{"EMPLEADO", "NOMBRE", "FECHA", "DESCANSO", "HORARIO"};
    for (int c = 0; c < t.size(); ++c)
        w.setCell(1, c + 1, t[c]);
    for (int r = 0; r < kFilas; ++r) {
        // Employees wrap round the company: with 2,000, message 9 ends at employee 2000 and
        // message 10 starts again at 1, ten weeks later, so no employee and date repeat. This
        // needs at least kFilas employees; with fewer, one workbook would name the same employee
        // twice on one date.
        w.setCell(r + 2, 1, 1 + (primero + r) % empleados);
        w.setCell(r + 2, 2, QStringLiteral("EMPLEADO"));
        // 6 January 2025 is a Monday and whole weeks are added, so every date is a Monday: k = 1
        // gives 13/01/2025 and k = 99 gives 30/11/2026. It is written as text, not as a date cell.
        w.setCell(r + 2, 3, QDate(2025, 1, 6).addDays(7 * k).toString(QStringLiteral("dd/MM/yyyy")));
        w.setCell(r + 2, 4, QStringLiteral("DOM"));
        // Must be the same code that `correos` pairs with a shift in IMPTLIST.
        w.setCell(r + 2, 5, QStringLiteral("B1"));
    }
    w.save();
    return f;
}

// Sets up the database, the sender's user, both mail servers and the messages, in that order, and
// only then times the mailbox run. The run gets no connection or mail settings as arguments, so
// all of it has to be in place beforehand.
void correos(benchmark::State& state, int provider) {
    // Checked first so that a machine without dovecot skips before any database is made.
    if (kvtest::Dovecot::binario().isEmpty()) {
        state.SkipWithError("dovecot not installed");
        return;
    }
    nConnection cnn;
    QString schema;
    if (!kvbench::abreBase(cnn, provider, tempDir().filePath(QStringLiteral("correos.db")),
                           QStringLiteral("kvbench_correos_%1").arg(QCoreApplication::applicationPid()), &schema)) {
        state.SkipWithError("engine not available");
        return;
    }
    auto& cat = kv::schema::catalogue();
    kv::schema::registerCore(cat);
    kv::schema::registerShifts(cat);
    kv::schema::registerEngine(cat);
    if (!cat.createAll(cnn)) {
        state.SkipWithError("schema not created");
        return;
    }
    // `escribeCatalogos` takes no connection, so the company's must be set before it is called.
    kv::setCompanyConnection(&cnn);
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
    kvbench::Empresa emp;
    emp.empleados = kvbench::empleadosDeBench(2000);
    emp.dias = 1;
    if (!kvbench::escribeCatalogos(emp)) {
        state.SkipWithError("catalogues not written");
        return;
    }
    // Clears the number first, so the insert cannot clash with a user 3 already there.
    cnn.execute(QStringLiteral("DELETE FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 3"));
    cnn.execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, NOMINA_FILTRO, "
                               "PERMISO_FILTRO, USUARIOBLOCK) VALUES (3, 'SUPER', 0, '', '', '', '', 0)"));
    // Taken from the catalogue just written, so the code B1 points to a shift that exists.
    const long turno = cnn.scalar(QStringLiteral("SELECT MIN(Clave) FROM [CATALOGO TURNOS]"), {}).toLongLong();
    RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), QStringLiteral("B1,%1").arg(turno));
    // Ties user 3 to the address the messages are sent from; it must match `remitente` below.
    RutinasAsistencia::RegisterPutMEMO(QStringLiteral("SUPLIST"), QStringLiteral("3,S,super@planta.mx"));

    kvtest::Dovecot imap;
    if (!imap.ok()) {
        state.SkipWithError("dovecot did not start");
        return;
    }
    // The receiver takes the mailbox's own user and password, so a single ConfCorreo serves for
    // reading and for answering.
    kvtest::MiniSmtp smtp(imap.usuario(), imap.contrasena());
    // The private server has its own port and certificate; each benchmark overwrites these shared
    // settings with those of the server it started.
    kv::correo::instalacion().puertoImap = imap.puerto();
    kv::correo::instalacion().caArchivo = imap.certificado();
    SolicitudCorreo::ConfCorreo conf;
    conf.servidor = QStringLiteral("127.0.0.1");
    conf.usuario = imap.usuario();
    conf.contrasena = imap.contrasena();
    conf.puerto = smtp.puerto();
    SolicitudCorreo::guardarConfCorreo(conf);

    // Workbooks and messages are composed here, outside the timed loop, so building them costs the
    // run nothing.
    QList<QByteArray> mensajes;
    for (int k = 0; k < kMensajes; ++k) {
        kv::correo::Envio e;
        e.remitente = QStringLiteral("super@planta.mx");
        e.para = {imap.usuario()};
        e.asunto = QStringLiteral("Cambios %1").arg(k);
        // Message k starts k x 200 employees on: message 3 holds employees 601 to 800.
        e.adjuntos = {libroSolicitud(k, k * kFilas, emp.empleados)};
        // The header goes in front of the composed message, as a receiving mail server adds it,
        // and names the sender's domain. Its closing CRLF keeps it apart from the message's own
        // headers.
        mensajes << "Authentication-Results: mx.kronvale.test; dmarc=pass header.from=planta.mx\r\n" + kv::correo::componer(e);
    }
    double segundos = 0;
    int leidos = 0, respondidos = 0;
    for (auto _ : state) {
        // Filling the mailbox is kept out of the benchmark's time, and `t` starts after it as
        // well.
        state.PauseTiming();
        for (const QByteArray& m : mensajes)
            imap.depositar(m);
        // Replies are counted as the difference from here, so mail received earlier does not
        // count.
        const int antes = int(smtp.recibidos().size());
        state.ResumeTiming();
        SolicitudCorreo::Salida salida;
        QElapsedTimer t;
        t.start();
        const ProcesaCorreos::ResumenCorreos r = ProcesaCorreos::ProcesarCorreos(true, salida);
        segundos = t.nsecsElapsed() / 1e9;
        leidos = r.mensajes;
        respondidos = int(smtp.recibidos().size()) - antes;
        // A run with no connection or with any failed message is reported as an error, not as a
        // speed.
        if (!r.conectado || r.fallidos)
            state.SkipWithError("run failed");
    }
    state.counters["mensajes"] = leidos;
    state.counters["respuestas"] = respondidos;
    // One row per employee and date: 100 x 200 new rows besides the generator's.
    state.counters["filas_escritas"] = cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]"), {}).toDouble();
    state.counters["segundos"] = segundos;
    state.counters["mensajes_por_s"] = segundos > 0 ? leidos / segundos : 0;
    // `cnn` is local to this function, so the shared pointer must be cleared before it goes. The
    // schema can still be dropped after that, through `cnn` itself.
    kv::setCompanyConnection(nullptr);
    if (provider == nProviderPostgres)
        cnn.execute(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
}

void BM_Correos_100_SQLite(benchmark::State& s) { correos(s, nProviderSqlite); }
void BM_Correos_100_PostgreSQL(benchmark::State& s) { correos(s, nProviderPostgres); }

} // namespace

// A single iteration, because a second would deposit the same requests again, for employees and
// dates already written.
BENCHMARK(BM_Correos_100_SQLite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Correos_100_PostgreSQL)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    kv::fijaZonaHoraria();
    // Has to come before QGuiApplication, which reads it when built; offscreen lets the bench run
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME"))
        qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
