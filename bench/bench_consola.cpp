// The SQL console's cost against the size of its audit table: `SELECT 1` run through the console
// (its own connection, its transaction and its checks) with 10,000 and with 200,000 rows in
// [Auditoria consultas SQL], on SQLite (always) and PostgreSQL (when KRONVALE_TEST_PG is set).
// Beside it: an opening after the first one of the run (PostgreSQL), and a result of 50,000 rows
// of numbers laid out as its text table (SQLite).
// The two sizes run in one process on one database, the larger after the smaller; the ratio of
// their times is what the console promises to keep near 1 (within 3). An audited UPDATE is
// measured beside it at both sizes.
#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/Schema.h"
#include "core/UT_ADMINSERVIDOR.h"
#include "core/tUsuarios.h"
#include "maintenance/ConsultaSql.h"
#include "maintenance/RegistroMaintenance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

struct Base {
    nConnection cnn;
    QString schema;
    bool ok = false;
    long filas = 0; // audit rows now
};

// A part ("user", "password"...) of KRONVALE_TEST_PG_ADMIN, the server's administrator, who makes
// the console's server user (the company's may not).
QString admin(const QString& parte)
{
    for (const QString& p : qEnvironmentVariable("KRONVALE_TEST_PG_ADMIN").split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (p.startsWith(parte + QLatin1Char('='))) return p.mid(parte.size() + 1);
    return QString();
}

// Owned here and closed by main while the application object still exists.
std::unique_ptr<Base> g_bases[2];

Base* base(int provider)
{
    std::unique_ptr<Base>& b = g_bases[provider == nProviderSqlite ? 1 : 0];
    if (b) return b->ok ? b.get() : nullptr;
    b = std::make_unique<Base>();
    if (provider == nProviderSqlite) {
        b->ok = b->cnn.openSqlite(tempDir().filePath(QStringLiteral("consola.db")));
    } else {
        const QString conn = qEnvironmentVariable("KRONVALE_TEST_PG");
        b->schema = QStringLiteral("kvbench_consola_%1").arg(QCoreApplication::applicationPid());
        b->ok = !conn.isEmpty() && b->cnn.openPostgres(conn) && b->cnn.execute(QStringLiteral("CREATE SCHEMA ") + b->schema) >= 0
                && b->cnn.execute(QStringLiteral("SET search_path TO ") + b->schema) >= 0;
    }
    b->ok = b->ok && kv::schema::catalogue().createAll(b->cnn)
            && b->cnn.execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, NOMINA_FILTRO, "
                                             "PERMISO_FILTRO, USUARIOBLOCK) VALUES (1, 'ADMIN', 0, '', '', '', '', 0)"))
                   == 1
            && b->cnn.execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (77, 'BENCH', '0')")) == 1;
    return b->ok ? b.get() : nullptr;
}

// Audit rows of other users, one a second back from 2020, until the table holds `filas`.
bool llena(Base& b, long filas)
{
    if (b.filas >= filas) return true;
    const long desde = b.filas, n = filas - b.filas;
    const QString sql = b.cnn.provider() == nProviderSqlite
                            ? QStringLiteral("WITH RECURSIVE s(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM s WHERE i < %2) "
                                             "INSERT INTO [Auditoria consultas SQL] (Fecha, USUARIO_ID, DescSQL) "
                                             "SELECT datetime('2020-01-01', '+' || i || ' seconds'), 2 + i % 50, "
                                             "'UPDATE REGISTRO SET VALOR = ''' || i || ''' WHERE USUARIO = 77' FROM s")
                                  .arg(desde)
                                  .arg(desde + n - 1)
                            : QStringLiteral("INSERT INTO [Auditoria consultas SQL] (Fecha, USUARIO_ID, DescSQL) "
                                             "SELECT TIMESTAMP '2020-01-01' + i * INTERVAL '1 second', 2 + i % 50, "
                                             "'UPDATE REGISTRO SET VALOR = ''' || i || ''' WHERE USUARIO = 77' "
                                             "FROM generate_series(%1, %2) AS i")
                                  .arg(desde)
                                  .arg(desde + n - 1);
    if (b.cnn.execute(sql) != n) return false;
    if (b.cnn.provider() == nProviderPostgres) b.cnn.execute(QStringLiteral("ANALYZE [Auditoria consultas SQL]"));
    b.filas = filas;
    return true;
}

void corre(benchmark::State& state, int provider, const QString& sentencia)
{
    Base* b = base(provider);
    if (!b || !llena(*b, long(state.range(0)))) {
        state.SkipWithError("engine not available or audit not filled");
        return;
    }
    kv::setCompanyConnection(&b->cnn);
    Usuario().USUARIO_OPEN(1);
    {
        kv::maintenance::ConsultaSql c(b->cnn);
        if (!c.abre()) {
            state.SkipWithError("console not opened");
        } else {
            // Each audited statement takes the next free second of the same user.
            for (auto _ : state) {
                if (!c.Generar(sentencia).ejecutada) {
                    state.SkipWithError("statement refused");
                    break;
                }
            }
        }
    }
    Usuario().USUARIO_CLOSE();
    kv::setCompanyConnection(nullptr);
    state.counters["filas_auditoria"] = double(b->filas);
}

// Opening the console again in the same run (the first opening, before the loop, makes the
// server user and keeps its password; SQLite opens a file).
void abre(benchmark::State& state, int provider)
{
    Base* b = base(provider);
    if (!b) {
        state.SkipWithError("engine not available");
        return;
    }
    kv::setCompanyConnection(&b->cnn);
    Usuario().USUARIO_OPEN(1);
    {
        kv::maintenance::ConsultaSql primera(b->cnn);
        if (!primera.abre()) state.SkipWithError("console not opened");
    }
    for (auto _ : state) {
        kv::maintenance::ConsultaSql c(b->cnn);
        if (!c.abre()) {
            state.SkipWithError("console not opened");
            break;
        }
    }
    Usuario().USUARIO_CLOSE();
    kv::setCompanyConnection(nullptr);
}

// A read of `filas` rows of two number columns laid out as the result table.
void resultado(benchmark::State& state, int provider)
{
    Base* b = base(provider);
    const long filas = long(state.range(0));
    if (!b || !llena(*b, filas)) {
        state.SkipWithError("engine not available or audit not filled");
        return;
    }
    kv::setCompanyConnection(&b->cnn);
    Usuario().USUARIO_OPEN(1);
    {
        kv::maintenance::ConsultaSql c(b->cnn);
        const QString sql = QStringLiteral("SELECT USUARIO_ID, USUARIO_ID * 1.5 AS IMPORTE FROM [Auditoria consultas SQL] ORDER BY Fecha LIMIT %1").arg(filas);
        for (auto _ : state) {
            const auto r = c.Generar(sql);
            if (!r.ejecutada || r.cuenta != filas) {
                state.SkipWithError("statement refused or cut");
                break;
            }
        }
    }
    Usuario().USUARIO_CLOSE();
    kv::setCompanyConnection(nullptr);
}

void BM_Consola_Apertura_PostgreSQL(benchmark::State& s) { abre(s, nProviderPostgres); }
void BM_Consola_Resultado_SQLite(benchmark::State& s) { resultado(s, nProviderSqlite); }

const QString kSelect = QStringLiteral("SELECT 1 AS UNO");
const QString kUpdate = QStringLiteral("UPDATE REGISTRO SET VALOR = 'x' WHERE USUARIO = 77");

void BM_Consola_Select1_SQLite(benchmark::State& s) { corre(s, nProviderSqlite, kSelect); }
void BM_Consola_Update_SQLite(benchmark::State& s) { corre(s, nProviderSqlite, kUpdate); }
void BM_Consola_Select1_PostgreSQL(benchmark::State& s) { corre(s, nProviderPostgres, kSelect); }
void BM_Consola_Update_PostgreSQL(benchmark::State& s) { corre(s, nProviderPostgres, kUpdate); }

void cierra()
{
    if (Base* b = g_bases[0].get(); b && b->ok) {
        const QString rol = kv::maintenance::rolConsola(b->cnn);
        b->cnn.execute(QStringLiteral("DROP SCHEMA ") + b->schema + QStringLiteral(" CASCADE"));
        nConnection a;
        const QSqlDatabase d = b->cnn.database();
        if (a.openPostgres(d.hostName(), d.port(), d.databaseName(), admin(QStringLiteral("user")), admin(QStringLiteral("password"))))
            a.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(rol));
    }
    for (auto& b : g_bases) b.reset();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KRONVALE_HOME")) qputenv("KRONVALE_HOME", tempDir().path().toUtf8());
    kv::setMsgBoxAnswerer([](const QString&, int flags, const QString&) { return kv::defaultAnswer(flags); });
    kv::setAdministradorAnswerer([](const QString&, kv::CuentaServidor& cuenta) {
        cuenta = {admin(QStringLiteral("user")), admin(QStringLiteral("password")), admin(QStringLiteral("dbname"))};
        return !cuenta.usuario.isEmpty();
    });
    kv::Registro r;
    kv::core::registrar(r);
    kv::maintenance::registrar(r);
    // Each size is run five times and the median kept; both statements at the smaller size first.
    const auto registra = [](const char* nombre, void (*f)(benchmark::State&), int filas) {
        benchmark::RegisterBenchmark(nombre, f)
            ->Arg(filas)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.5)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    };
    const bool pg = !qEnvironmentVariableIsEmpty("KRONVALE_TEST_PG");
    if (pg) registra("BM_Consola_Apertura_PostgreSQL", BM_Consola_Apertura_PostgreSQL, 0);
    for (int filas : {10000, 200000}) {
        registra("BM_Consola_Select1_SQLite", BM_Consola_Select1_SQLite, filas);
        registra("BM_Consola_Update_SQLite", BM_Consola_Update_SQLite, filas);
        if (pg) {
            registra("BM_Consola_Select1_PostgreSQL", BM_Consola_Select1_PostgreSQL, filas);
            registra("BM_Consola_Update_PostgreSQL", BM_Consola_Update_PostgreSQL, filas);
        }
    }
    // (After them: it reads 50,000 of the audit's rows.)
    registra("BM_Consola_Resultado_SQLite", BM_Consola_Resultado_SQLite, 50000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cierra();
    return 0;
}
