// The year split: the year's rows move to the historical database, the company keeps the rest,
// and together they hold what the company held before.
#include "common/TestDb.h"
#include "maintenance/test_respaldo_esquema.h"
#include "maintenance/MataEnPaso.h"
#include "core/clsIni.h"
#include "maintenance/MotorBases.h"
#include "maintenance/RespaldoEmpresa.h"
#include "maintenance/SeparaAnio.h"
#include "maintenance/Sobrantes.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace pruebas_separa_anio {
using namespace kv::maintenance;
using kvtest::Engine;

QAtomicInt g_historicos;

// A split of 2024 killed at the step KV_HIJA_PASO, run by a child process of the test below
// (never on its own).
TEST(DISABLED_SeparaAnioHija, MuereEnUnPaso)
{
    kvtest::registraTodasLasAreas();
    nConnection c;
    ASSERT_NO_FATAL_FAILURE(kvtest::abreDestinoHija(c));
    kv::setCompanyConnection(&c);
    kvtest::MsgBoxRecorder boxes;
    PeticionSepara p;
    p.anio = 2024;
    p.historico = qEnvironmentVariable("KV_HIJA_HISTORICO");
    p.menu = qEnvironmentVariable("KV_HIJA_MENU");
    const QString paso = qEnvironmentVariable("KV_HIJA_PASO");
    p.antesDe = [paso](const QString& s) {
        if (s == paso) ::kill(::getpid(), SIGKILL);
        return true;
    };
    SeparaAnio(c, p);
    kv::setCompanyConnection(nullptr);
}

class SeparaAnioTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }

    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A server database of its own per test, so that parallel runs never meet.
        if (GetParam() == Engine::Postgres)
            m_historico = QStringLiteral("kvt_hist_%1_%2").arg(QCoreApplication::applicationPid()).arg(g_historicos.fetchAndAddOrdered(1));
        m_menu = m_dir.filePath(QStringLiteral("Kronvale.MNU"));
        clsIni menu;
        menu.ReadFile(m_menu);
        ASSERT_GT(menu.Add(QStringLiteral(" Peña Hermanos  "), QStringLiteral("Plantas"), cnn().provider(), QStringLiteral("aqui"),
                           cnn().databaseName(), QStringLiteral("usr"), QStringLiteral("secreto"), true),
                  0);
        ASSERT_TRUE(menu.SaveFile());
        llena();
    }

    void TearDown() override
    {
        if (GetParam() == Engine::Postgres && !m_historico.isEmpty() && kvtest::postgresAvailable())
            for (const QString& b : {m_historico, m_historico + QStringLiteral("_sep")})
                cnn().execute(QStringLiteral("DROP DATABASE IF EXISTS \"") + b + QLatin1Char('"'));
        kvtest::DbTest::TearDown();
    }

    void exec(nConnection& c, const QString& sql, const QVariantList& p = {})
    {
        ASSERT_GE(c.execute(sql, p), 0) << sql.toStdString() << " " << c.lastError().description.toStdString();
    }

    static QDateTime dt(int y, int m, int d, int h = 0, int min = 0)
    {
        return QDateTime(QDate(y, m, d), QTime(h, min));
    }

    // Rows on each side of the year's bounds: the last minutes of 31 December belong to it.
    void llena()
    {
        nConnection& c = cnn();
        const QList<QDateTime> dias = {dt(2023, 12, 31), dt(2024, 1, 1), dt(2024, 6, 15), dt(2024, 12, 31), dt(2025, 1, 1), dt(2025, 3, 1)};
        for (int e = 1; e <= 3; ++e) {
            exec(c, QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NTURNO) VALUES (?, ?, 1, 1)"),
                 {e, QStringLiteral("Empleado %1").arg(e)});
            for (const QDateTime& d : dias)
                exec(c, QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1) VALUES (?, ?, ?)"), {d, e, 800 + e});
        }
        int n = 0;
        for (const QDateTime& d : {dt(2023, 12, 31, 23, 59), dt(2024, 1, 1), dt(2024, 12, 31, 15, 30), dt(2024, 12, 31, 23, 59), dt(2025, 1, 1)})
            exec(c, QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_FechaProc) VALUES (?, ?, 1, ?)"),
                 {++n, d, d});
        // A period that starts in December and ends in January moves with the year.
        const struct {
            int no;
            QDateTime ini, fin;
        } periodos[] = {{50, dt(2024, 12, 9), dt(2024, 12, 22)}, {51, dt(2024, 12, 23), dt(2025, 1, 5)}, {1, dt(2025, 1, 6), dt(2025, 1, 19)}};
        for (const auto& p : periodos)
            exec(c, QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPFECI, IPFECF) VALUES (1, ?, ?, ?)"), {p.no, p.ini, p.fin});
    }

    PeticionSepara peticion(int y)
    {
        PeticionSepara p;
        p.anio = y;
        p.historico = m_historico;
        p.menu = m_menu;
        return p;
    }

    static qint64 cuenta(nConnection& c, const QString& sql) { return c.scalar(sql).toLongLong(); }

    std::unique_ptr<nConnection> abreHistorico(const QString& nombre)
    {
        auto h = std::make_unique<nConnection>();
        if (GetParam() == Engine::Sqlite) {
            if (!h->openSqlite(nombre, false, true)) return nullptr;
        } else {
            const ServidorPg s = servidorDe(cnn(), QString());
            if (!h->openPostgres(s.host, s.port, nombre, s.usuario, QString())) return nullptr;
        }
        return h;
    }

    bool hayHistorico(const QString& nombre)
    {
        if (GetParam() == Engine::Sqlite) return QFile::exists(nombre);
        return cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = '") + nombre + QLatin1Char('\'')) > 0;
    }

    QTemporaryDir m_dir;
    QString m_historico;
    QString m_menu;
};

TEST_P(SeparaAnioTest, ElAnioPasaAlHistoricoYLaSumaCuadra)
{
    EXPECT_EQ(CargaAnosNomina(cnn()), QList<int>({2025, 2024, 2023}));
    // The newest year of the day records is the current one, whatever the calendar says.
    ResultadoSepara r = SeparaAnio(cnn(), peticion(2025));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No se puede separar Kronvale del año en curso.")});

    const RegistroRespaldo antes = registroDe(cnn());
    boxes().clear();
    const mode_t mascara = ::umask(022);
    r = SeparaAnio(cnn(), peticion(2024));
    ::umask(mascara);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString() << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Proceso concluido satisfactoriamente.")});
    if (GetParam() == Engine::Sqlite) { EXPECT_EQ(r.historico, nombreHistorico(cnn(), 2024)); }
    EXPECT_TRUE(r.historico.contains(QStringLiteral("_Historico_2024")) || GetParam() == Engine::Postgres);

    auto h = abreHistorico(r.historico);
    ASSERT_TRUE(h);
    if (GetParam() == Engine::Sqlite) {
        // The historical file, and its journal files, are shared as their folder is: here not at all.
        ASSERT_EQ(int(QFile::permissions(QFileInfo(cnn().databaseName()).absolutePath()) & 0x0077), 0);
        for (const QString& fin : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(r.historico + fin).constData(), &st), 0) << fin.toStdString();
            EXPECT_EQ(int(st.st_mode & 07777), 0600) << fin.toStdString();
        }
    }
    nConnection& c = cnn();
    const struct {
        const char* sql;
        qint64 empresa, historico;
    } cuentas[] = {
        {"SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]", 9, 9},
        {"SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH >= '2024-01-01' AND REG_FCH < '2025-01-01'", 0, 9},
        // 31 December at 15:30 and 23:59 are of the year; 31 December of the year before is not.
        {"SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]", 2, 3},
        {"SELECT COUNT(*) FROM [CATALOGO PERIODOS] WHERE IPNO IN (50, 51)", 0, 2},
        {"SELECT COUNT(*) FROM [CATALOGO PERIODOS]", 1, 2},
        {"SELECT COUNT(*) FROM [CATALOGO EMPLEADOS]", 3, 3},
    };
    for (const auto& k : cuentas) {
        QString sql = QString::fromLatin1(k.sql);
        if (GetParam() == Engine::Postgres) sql.replace(QStringLiteral("'2024"), QStringLiteral("TIMESTAMP '2024")).replace(QStringLiteral("'2025"), QStringLiteral("TIMESTAMP '2025"));
        EXPECT_EQ(cuenta(c, sql), k.empresa) << k.sql;
        EXPECT_EQ(cuenta(*h, sql), k.historico) << k.sql;
    }
    // Company after plus historical equals company before, table by table, value by value.
    for (const TablaVerificada& t : antes.tablas) {
        const Suma queda = sumaTabla(c, t.tabla, [&] {
            QStringList cols;
            for (const QString& col : kv::schema::catalogue().existingColumns(c, t.tabla)) cols << col.toLower();
            cols.sort();
            return cols;
        }());
        if (condicionDelAnio(t.tabla, 2024, c).isEmpty()) {
            EXPECT_EQ(queda.filas, t.a.filas) << t.tabla.toStdString();
            continue;
        }
        EXPECT_EQ(queda.filas + sumaTabla(*h, t.tabla, {}).filas, t.a.filas) << t.tabla.toStdString();
    }
    // The company menu: the historical company in the group "Historico".
    clsIni menu;
    ASSERT_TRUE(menu.ReadFile(m_menu));
    const int i = menu.dbFind(r.historico);
    ASSERT_GT(i, 0);
    EXPECT_EQ(menu.Data(i, clsIni::Nombre), QStringLiteral("Peña Hermanos Histórico 2024"));
    EXPECT_EQ(menu.Data(i, clsIni::Grupo), QStringLiteral("Historico"));
    EXPECT_EQ(menu.Data(i, clsIni::Clave), QStringLiteral("secreto"));
    EXPECT_EQ(menu.Data(i, clsIni::Ubicacion), QStringLiteral("aqui"));
    h.reset();

    // A second split of the year would drop the only copy of the first one's rows: refused.
    boxes().clear();
    exec(c, QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1) VALUES (?, 9, 1)"), {dt(2024, 5, 5)});
    r = SeparaAnio(cnn(), peticion(2024));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(boxes().prompts().value(1), QStringLiteral("SEPARACIÓN CANCELADA"));
    auto h2 = abreHistorico(r.historico);
    ASSERT_TRUE(h2);
    EXPECT_EQ(cuenta(*h2, QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")), 9);
    EXPECT_EQ(cuenta(c, QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 9")), 1);
}

// A failed step leaves the company as it was and no historical database behind.
TEST_P(SeparaAnioTest, UnPasoFallidoNoTocaLaEmpresa)
{
    const RegistroRespaldo antes = registroDe(cnn());
    for (const char* paso : {"creacion", "copia", "cambio", "borrado", "confirmacion"}) {
        boxes().clear();
        PeticionSepara p = peticion(2024);
        p.antesDe = [&](const QString& s) { return s != QLatin1String(paso); };
        const ResultadoSepara r = SeparaAnio(cnn(), p);
        EXPECT_FALSE(r.ok) << paso;
        EXPECT_EQ(boxes().prompts().value(boxes().prompts().size() - 1), QStringLiteral("SEPARACIÓN CANCELADA")) << paso;
        EXPECT_TRUE(difiereDelRegistro(cnn(), antes).isEmpty()) << paso;
        EXPECT_FALSE(hayHistorico(r.historico)) << paso;
        EXPECT_FALSE(hayHistorico(r.historico + (GetParam() == Engine::Postgres ? QStringLiteral("_sep") : QStringLiteral(".kvsepara"))))
            << paso;
        // The entry made before the company let the year go goes again with it.
        clsIni menu;
        menu.ReadFile(m_menu);
        EXPECT_EQ(menu.dbFind(r.historico), 0) << paso;
    }
    // The menu step failing still leaves a finished split, only without its menu entry.
    PeticionSepara p = peticion(2024);
    p.antesDe = [](const QString& s) { return s != QLatin1String("menu"); };
    const ResultadoSepara r = SeparaAnio(cnn(), p);
    EXPECT_TRUE(r.ok);
    clsIni menu;
    menu.ReadFile(m_menu);
    EXPECT_EQ(menu.dbFind(r.historico), 0);
}

// A column the historical database lacks is never dropped from the company, and the rows that
// would lose it stay in the company.
TEST_P(SeparaAnioTest, UnaColumnaQueElHistoricoNoTieneConservaSusFilas)
{
    exec(cnn(), QStringLiteral("ALTER TABLE [REGISTRO MOVIMIENTOS] ADD COLUMN EXTRA_KV INTEGER"));
    exec(cnn(), QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET EXTRA_KV = REG_EMPCVE * 10"));
    const ResultadoSepara r = SeparaAnio(cnn(), peticion(2024));
    ASSERT_TRUE(r.ok) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(r.conservadas.size(), 1);
    EXPECT_EQ(r.conservadas.first().compare(QStringLiteral("REGISTRO MOVIMIENTOS"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")), 18);
    EXPECT_EQ(cuenta(cnn(), QStringLiteral("SELECT SUM(EXTRA_KV) FROM [REGISTRO MOVIMIENTOS]")), 6 * 60);
    EXPECT_EQ(cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")), 2) << "other tables still move";
    auto h = abreHistorico(r.historico);
    ASSERT_TRUE(h);
    EXPECT_EQ(cuenta(*h, QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")), 9);
}

// The split killed (a real process, SIGKILL) before each of its steps: the company opens with its
// rows as before the split or as after it, and what was left is settled, with messages that say
// what was found, by the next start of the company or else by the next run, which completes.
TEST_P(SeparaAnioTest, UnaSeparacionMuertaSeAsientaAlAbrirOAlRepetirla)
{
    const bool pg = GetParam() == Engine::Postgres;
    const QString historico = pg ? m_historico : nombreHistorico(cnn(), 2024);
    const QString temporal = historico + (pg ? QStringLiteral("_sep") : QStringLiteral(".kvsepara"));
    const QString destino = pg ? cnn().scalar(QStringLiteral("SELECT current_schema()")).toString() : cnn().databaseName();
    const QString delAnio =
        pg ? QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH >= TIMESTAMP '2024-01-01' AND REG_FCH < TIMESTAMP '2025-01-01'")
           : QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH >= '2024-01-01' AND REG_FCH < '2025-01-01'");
    // The company's rows but the split's own mark.
    const auto foto = [&] {
        QStringList out;
        RegistroRespaldo r = registroDe(cnn());
        for (const TablaVerificada& t : r.tablas)
            if (t.tabla.compare(QLatin1String("REGISTRO"), Qt::CaseInsensitive) != 0) out << t.tabla + QLatin1Char(' ') + QString::number(t.a.filas) + QLatin1Char(' ') + t.a.suma;
        return out;
    };
    const QStringList antes = foto();
    const struct {
        const char* paso;
        bool separado; // the company had let the year go when the process died
    } casos[] = {{"creacion", false}, {"copia", false}, {"cambio", false}, {"borrado", false},
                 {"menu", false},     {"confirmacion", false}, {"cierre", true}};
    for (const bool alAbrir : {false, true})
    for (const auto& k : casos) {
        SCOPED_TRACE(k.paso);
        SCOPED_TRACE(alAbrir ? "al abrir" : "al repetir");
        QProcess hija;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KV_HIJA_DESTINO"), destino);
        if (pg) env.insert(QStringLiteral("KV_HIJA_PG"), QStringLiteral("1"));
        env.insert(QStringLiteral("KV_HIJA_HISTORICO"), m_historico);
        env.insert(QStringLiteral("KV_HIJA_MENU"), m_menu);
        env.insert(QStringLiteral("KV_HIJA_PASO"), QString::fromLatin1(k.paso));
        hija.setProcessEnvironment(env);
        hija.setProcessChannelMode(QProcess::MergedChannels);
        hija.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=DISABLED_SeparaAnioHija.MuereEnUnPaso"), QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(hija.waitForFinished(180000));
        ASSERT_EQ(hija.exitStatus(), QProcess::CrashExit) << hija.readAll().toStdString();

        // The company opens, with the rows of before or of after.
        nConnection otra;
        if (pg) {
            ASSERT_TRUE(otra.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG")));
            ASSERT_GE(otra.execute(QStringLiteral("SET search_path TO ") + destino), 0);
        } else {
            ASSERT_TRUE(otra.openSqlite(destino, false, true));
        }
        EXPECT_EQ(cuenta(otra, delAnio), k.separado ? 0 : 9);
        otra.close();
        if (!k.separado) {
            EXPECT_EQ(foto(), antes);
        }

        boxes().clear();
        if (alAbrir) {
            // The start of the company, with the test's folder as the data folder (its menu is
            // the test's own).
            const QByteArray casa = qgetenv("KRONVALE_HOME");
            qputenv("KRONVALE_HOME", m_dir.path().toUtf8());
            const QStringList avisos = AsientaAlAbrir(cnn());
            const QStringList otraVez = AsientaAlAbrir(cnn());
            qputenv("KRONVALE_HOME", casa);
            for (const QString& a : avisos)
                EXPECT_TRUE(a.startsWith(QStringLiteral("Se encontró")) || a.startsWith(QStringLiteral("La separación del año 2024 ya se había hecho")))
                    << a.toStdString();
            EXPECT_FALSE(hayHistorico(temporal));
            EXPECT_EQ(hayHistorico(historico), k.separado);
            EXPECT_EQ(cuenta(cnn(), delAnio), k.separado ? 0 : 9);
            EXPECT_EQ(cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE CLAVE LIKE 'SEPARACION%'")), 0);
            clsIni menu;
            ASSERT_TRUE(menu.ReadFile(m_menu));
            EXPECT_EQ(menu.dbFind(historico) > 0, k.separado);
            EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(otraVez.isEmpty()) << "settled once: " << otraVez.join(QLatin1Char('|')).toStdString();
        }
        // The next run completes, and says what it found.
        // A split the start finished is not run again (its year is in the historical database).
        const bool hecha = alAbrir && k.separado;
        if (!hecha) {
            ASSERT_TRUE(SeparaAnio(cnn(), peticion(2024)).ok) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        }
        const QStringList dichos = boxes().prompts();
        if (alAbrir) {
            EXPECT_FALSE(dichos.join(QLatin1Char('|')).contains(QStringLiteral("Se encontró"))) << dichos.join(QLatin1Char('|')).toStdString();
        } else if (k.separado) {
            EXPECT_EQ(dichos, QStringList{QStringLiteral("La separación del año 2024 ya se había hecho: sus registros están en la base histórica %1. "
                                                         "Se terminó de darla de alta en el menú de empresas.")
                                              .arg(historico)});
        } else {
            EXPECT_EQ(dichos.last(), QStringLiteral("Proceso concluido satisfactoriamente."));
            EXPECT_FALSE(dichos.join(QLatin1Char('|')).contains(QStringLiteral("contiene los registros de la separación anterior")));
        }
        EXPECT_EQ(cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE CLAVE LIKE 'SEPARACION%'")), 0);
        EXPECT_EQ(cuenta(cnn(), delAnio), 0);
        EXPECT_FALSE(hayHistorico(temporal));
        {
            auto h = abreHistorico(historico);
            ASSERT_TRUE(h);
            EXPECT_EQ(cuenta(*h, delAnio), 9);
            EXPECT_EQ(cuenta(*h, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE CLAVE = 'SEPARACION PENDIENTE'")), 0);
        }
        clsIni menu;
        ASSERT_TRUE(menu.ReadFile(m_menu));
        EXPECT_GT(menu.dbFind(historico), 0);
        EXPECT_EQ(menu.Count(), 2);

        // Back to the year in the company for the next step.
        if (pg) cnn().execute(QStringLiteral("DROP DATABASE IF EXISTS \"") + historico + QLatin1Char('"'));
        else QFile::remove(historico);
        for (const char* t : {"CATALOGO EMPLEADOS", "REGISTRO MOVIMIENTOS", "MOVIMIENTOS AUDITORIA", "CATALOGO PERIODOS"})
            exec(cnn(), QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        exec(cnn(), QStringLiteral("DELETE FROM REGISTRO WHERE CLAVE = 'SEPARACION 2024'"));
        menu.dbDelete(historico);
        ASSERT_TRUE(menu.SaveFile());
        llena();
        ASSERT_EQ(foto(), antes);
    }
}

KV_DB_TEST_SUITE(SeparaAnioTest);

} // namespace pruebas_separa_anio
