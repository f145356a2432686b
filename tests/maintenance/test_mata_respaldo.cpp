// A backup and a restore killed at each of their steps, on both engines: afterwards the company
// opens with its rows as they were before or after, the last good backup is there and restores,
// and the next run completes. And a backup made while statements of open windows are live.
#include "common/TestDb.h"
#include "controls/nAdo.h"
#include "maintenance/MataEnPaso.h"
#include "maintenance/test_respaldo_esquema.h"
#include "core/Insta.h"
#include "maintenance/RecuperaEmpresa.h"
#include "maintenance/RespaldoEmpresa.h"
#include "maintenance/Sobrantes.h"

#include <QDir>
#include <QTemporaryDir>

namespace pruebas_mata_respaldo {
using namespace kv::maintenance;
using kvtest::Engine;

const QString kEmpresaMata = QStringLiteral("Kill S.A.");

PeticionRespaldo peticionMata(const QString& destino)
{
    PeticionRespaldo p;
    p.destino = destino;
    p.empresa = kEmpresaMata;
    return p;
}

PeticionRecupera recuperaMata(const QString& respaldo)
{
    PeticionRecupera p;
    p.respaldo = respaldo;
    p.empresa = kEmpresaMata;
    return p;
}

} // namespace pruebas_mata_respaldo

// The child: opens the company named by its environment and runs the operation until the kill.
TEST(DISABLED_MataRespaldoHija, Corre)
{
    using namespace pruebas_mata_respaldo;
    kvtest::registraTodasLasAreas();
    nConnection c;
    if (qEnvironmentVariable("KV_MATA_MOTOR") == QLatin1String("pg")) {
        ASSERT_TRUE(c.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG")));
        ASSERT_GE(c.execute(QStringLiteral("SET search_path TO ") + qEnvironmentVariable("KV_MATA_BASE")), 0);
    } else {
        ASSERT_TRUE(c.openSqlite(qEnvironmentVariable("KV_MATA_BASE"), false, true));
    }
    kv::setCompanyConnection(&c);
    kvtest::MsgBoxRecorder cajas;
    const QString destino = qEnvironmentVariable("KV_MATA_DESTINO");
    if (qEnvironmentVariable("KV_MATA_OPERACION") == QLatin1String("respaldo")) {
        PeticionRespaldo p = peticionMata(destino);
        p.compactar = qEnvironmentVariable("KV_MATA_COMPACTA") == QLatin1String("1");
        p.antesDe = kvtest::mataEnPaso();
        // Reached only by a run that was paused, not killed.
        EXPECT_TRUE(RealizaRespaldo(c, p).completo) << cajas.prompts().join(QLatin1Char('|')).toStdString();
    } else {
        PeticionRecupera p = recuperaMata(destino);
        p.antesDe = kvtest::mataEnPaso();
        EXPECT_TRUE(RealizaRecuperacion(c, p).ok) << cajas.prompts().join(QLatin1Char('|')).toStdString();
    }
    kv::setCompanyConnection(nullptr);
}

namespace pruebas_mata_respaldo {

class MataRespaldoTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }

    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        exec(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (CIANOM, VERSION) VALUES (?, ?)"), {kEmpresaMata, Insta::VersionPrograma});
        for (int e = 1; e <= 5; ++e) {
            exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NTURNO) VALUES (?, ?, 1, 1)"),
                 {e, QStringLiteral("Empleado %1").arg(e)});
            for (int d = 0; d < 10; ++d)
                exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1, REG_SALIDA1) VALUES (?, ?, ?, 1700)"),
                     {QDateTime(QDate(2026, 11, 2).addDays(d), QTime(0, 0)), e, 800 + d});
        }
        m_sqlite = GetParam() == Engine::Sqlite;
        m_base = m_sqlite ? cnn().databaseName() : cnn().scalar(QStringLiteral("SELECT current_schema()")).toString();
    }

    void exec(const QString& sql, const QVariantList& p = {})
    {
        ASSERT_GE(cnn().execute(sql, p), 0) << sql.toStdString() << " " << cnn().lastError().description.toStdString();
    }

    QStringList difiere(const RegistroRespaldo& r) { return kvtest::difiereSalvoCadaCorrida(cnn(), r); }
    // The change made after the good backup.
    void cambia()
    {
        exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE > 3"));
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOM = 'cambiado' WHERE NTRAB = 1"));
    }

    // The child runs with the company closed here (an SQLite file is swapped only when no
    // connection holds it); the start after the kill settles what it left, then opens.
    QMap<QString, QString> entornoHija(const QString& operacion, const QString& destino)
    {
        return {{QStringLiteral("KV_MATA_MOTOR"), m_sqlite ? QStringLiteral("sqlite") : QStringLiteral("pg")},
                {QStringLiteral("KV_MATA_BASE"), m_base},
                {QStringLiteral("KV_MATA_DESTINO"), destino},
                {QStringLiteral("KV_MATA_OPERACION"), operacion},
                // The child's temporary folder is the test's own: nothing of the company may be left there.
                {QStringLiteral("TMPDIR"), m_temporal.path()}};
    }

    // What the start of the company settles before it connects: the company's file, or the
    // restore's schemas and working files (the rest of the start is left to the tests that ask).
    QStringList asientaAntes()
    {
        if (!m_sqlite) return AsientaEsquemasPg(cnn()) + AsientaTrabajoPg(cnn());
        nAdo ado;
        ado.setAdoCnProvider(adoJet);
        ado.setAdoJetDatabase(m_base);
        return AsientaAntesDeAbrir(ado);
    }

    // The start of the company as the program makes it: settled before it connects, then once
    // connected. An SQLite company is left closed here, as the child's run needs it.
    QStringList inicio()
    {
        QStringList avisos = m_sqlite ? asientaAntes() : QStringList();
        if (m_sqlite) { EXPECT_TRUE(cnn().openSqlite(m_base, false, true)); }
        avisos << AsientaAlAbrir(cnn());
        if (m_sqlite) cnn().close();
        return avisos;
    }

    bool mataEn(const QString& operacion, const QString& paso, const QString& destino, const QString& conHija = QString(),
                bool compacta = false)
    {
        if (m_sqlite) cnn().close();
        QString salida;
        QMap<QString, QString> entorno = entornoHija(operacion, destino);
        if (!conHija.isEmpty()) entorno.insert(QStringLiteral("KV_MATA_CON_HIJA"), conHija);
        if (compacta) entorno.insert(QStringLiteral("KV_MATA_COMPACTA"), QStringLiteral("1"));
        const bool muerta =
            kvtest::correYMataEn(QStringLiteral("DISABLED_MataRespaldoHija.Corre"), paso, m_dir.filePath(QStringLiteral("marca")), entorno, &salida);
        EXPECT_TRUE(muerta) << paso.toStdString() << "\n" << salida.toStdString();
        m_avisos = asientaAntes();
        if (m_sqlite) { EXPECT_TRUE(cnn().openSqlite(m_base, false, true)) << paso.toStdString(); }
        return muerta;
    }

    // What is left beside the company or in the backups' folder besides the company and its backups.
    QStringList restos()
    {
        QStringList out = copias();
        for (const QString& f : QDir(m_dir.path()).entryList(QDir::Files))
            if (f.endsWith(QLatin1String(kFinVolumenNuevo)) || f.endsWith(QLatin1String(kFinRespaldoListo))) out << f;
        return out;
    }
    // What is left of the company besides it: files beside it, working files, schemas, and
    // anything in the temporary folder of the killed run.
    QStringList copias()
    {
        QStringList out = QDir(m_temporal.path()).entryList(QDir::Files | QDir::Hidden);
        if (m_sqlite) {
            const QFileInfo db(m_base);
            for (const QString& f : QDir(db.absolutePath()).entryList(QDir::Files))
                if (f.startsWith(db.fileName()) && f != db.fileName() && f != db.fileName() + QStringLiteral("-wal")
                    && f != db.fileName() + QStringLiteral("-shm"))
                    out << f;
        } else {
            nRecordset rs = cnn().open(QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname LIKE ?"), {m_base + QStringLiteral("\\_%")});
            for (; rs.ok() && !rs.eof(); rs.moveNext()) out << rs.value(0).toString();
            const QFileInfo trabajo(trabajoDeEmpresa(cnn(), QString()));
            for (const QString& f : QDir(trabajo.absolutePath()).entryList(QDir::Files))
                if (f.startsWith(trabajo.fileName())) out << f;
        }
        return out;
    }

    bool m_sqlite = true;
    QString m_base;
    QTemporaryDir m_dir;
    QTemporaryDir m_temporal;
    QStringList m_avisos;
};

TEST_P(MataRespaldoTest, UnRespaldoMuertoEnCadaPasoDejaElRespaldoAnterior)
{
    const QString destino = m_dir.filePath(QStringLiteral("EMPRESA.gz"));
    ASSERT_TRUE(RealizaRespaldo(cnn(), peticionMata(destino)).completo);
    RegistroRespaldo enElRespaldo = registroDe(cnn());
    cambia();
    const RegistroRespaldo despues = registroDe(cnn());
    for (const char* paso : {"copia", "compresion", "volumenes", "revision", "marca", "nombre"}) {
        SCOPED_TRACE(paso);
        boxes().clear();
        ASSERT_TRUE(mataEn(QStringLiteral("respaldo"), QString::fromLatin1(paso), destino));
        // The company as it was: a backup writes nothing on it; the start removed its copies.
        EXPECT_TRUE(difiere(despues).isEmpty()) << difiere(despues).join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(copias().isEmpty()) << copias().join(QLatin1Char(',')).toStdString();
        // The last good backup is there, whole, and restores.
        ASSERT_TRUE(QFileInfo::exists(destino));
        const ResultadoRecupera r = RealizaRecuperacion(cnn(), recuperaMata(destino));
        ASSERT_TRUE(r.ok) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(difiere(enElRespaldo).isEmpty()) << difiere(enElRespaldo).join(QLatin1Char(',')).toStdString();
        cambia();
        const QString p = QString::fromLatin1(paso);
        bool dejoArchivos = p == QLatin1String("revision") || p == QLatin1String("marca") || p == QLatin1String("nombre");
        if (p == QLatin1String("marca")) {
            // The start of the company settles the last backup's folder as well.
            EXPECT_EQ(AsientaAlAbrir(cnn()).size(), 1);
            dejoArchivos = false;
        }
        // The next run settles what the kill left in the folder, says so, and completes.
        boxes().clear();
        const ResultadoRespaldo otra = RealizaRespaldo(cnn(), peticionMata(destino));
        EXPECT_TRUE(otra.completo) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(boxes().prompts().value(0).startsWith(QStringLiteral("Se encontró")), dejoArchivos)
            << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(restos().isEmpty()) << restos().join(QLatin1Char(',')).toStdString();
        enElRespaldo = despues;
    }
    // The last backup holds the company as it is.
    exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
    ASSERT_TRUE(RealizaRecuperacion(cnn(), recuperaMata(destino)).ok);
    EXPECT_TRUE(difiere(despues).isEmpty());
}

// The compaction replaces the company's file: killed at each of its steps, the company opens
// whole with its rows, the start removes the copies, and the next run completes.
TEST_P(MataRespaldoTest, UnaCompactacionMuertaEnCadaPasoDejaLaEmpresaEntera)
{
    if (!m_sqlite) GTEST_SKIP() << "a server company is not compacted";
    const QString destino = m_dir.filePath(QStringLiteral("EMPRESA.gz"));
    ASSERT_TRUE(RealizaRespaldo(cnn(), peticionMata(destino)).completo);
    const RegistroRespaldo enElRespaldo = registroDe(cnn());
    cambia();
    const RegistroRespaldo despues = registroDe(cnn());
    for (const char* paso : {"compactacion", "aparte", "cambio", "comprobacion", "borrado"}) {
        SCOPED_TRACE(paso);
        boxes().clear();
        ASSERT_TRUE(mataEn(QStringLiteral("respaldo"), QString::fromLatin1(paso), destino, QString(), true));
        EXPECT_TRUE(difiere(despues).isEmpty()) << difiere(despues).join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(cnn().scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        EXPECT_TRUE(copias().isEmpty()) << copias().join(QLatin1Char(',')).toStdString();
        for (const QString& a : m_avisos) EXPECT_TRUE(a.startsWith(QStringLiteral("Se encontró"))) << a.toStdString();
        // The next run compacts; the last good backup was never touched.
        PeticionRespaldo p = peticionMata(m_dir.filePath(QStringLiteral("OTRO.gz")));
        p.compactar = true;
        QFile::remove(p.destino);
        const ResultadoRespaldo otra = RealizaRespaldo(cnn(), p);
        EXPECT_TRUE(otra.completo) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(restos().isEmpty()) << restos().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(difiere(despues).isEmpty());
    }
    ASSERT_TRUE(RealizaRecuperacion(cnn(), recuperaMata(destino)).ok);
    EXPECT_TRUE(difiere(enElRespaldo).isEmpty());
}

TEST_P(MataRespaldoTest, UnaRecuperacionMuertaEnCadaPasoDejaLaEmpresaAntesODespues)
{
    const QString respaldo = m_dir.filePath(QStringLiteral("BUENO.gz"));
    const RegistroRespaldo antes = registroDe(cnn());
    if (!m_sqlite) exec(QStringLiteral("COMMENT ON SCHEMA \"%1\" IS 'Planta norte'").arg(m_base));
    ASSERT_TRUE(RealizaRespaldo(cnn(), peticionMata(respaldo)).completo);
    cambia();
    const RegistroRespaldo cambiada = registroDe(cnn());
    const QStringList pasos = m_sqlite ? QStringList{QStringLiteral("union"), QStringLiteral("descompresion"), QStringLiteral("verificacion"),
                                                     QStringLiteral("aparte"), QStringLiteral("cambio"), QStringLiteral("comprobacion"),
                                                     QStringLiteral("borrado")}
                                       : QStringList{QStringLiteral("union"), QStringLiteral("descompresion"), QStringLiteral("carga"),
                                                     QStringLiteral("verificacion"), QStringLiteral("aparte"), QStringLiteral("cambio"),
                                                     QStringLiteral("borrado"), QStringLiteral("comentario")};
    for (const QString& paso : pasos) {
        SCOPED_TRACE(paso.toStdString());
        boxes().clear();
        ASSERT_TRUE(mataEn(QStringLiteral("recupera"), paso, respaldo));
        // The start found and settled what the kill left, and the company opens whole: as it was,
        // or as restored.
        const bool restaurada = difiere(antes).isEmpty();
        EXPECT_TRUE(restaurada || difiere(cambiada).isEmpty()) << difiere(cambiada).join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(restaurada, paso == QLatin1String("borrado") || paso == QLatin1String("comprobacion") || paso == QLatin1String("comentario"))
            << m_avisos.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(restos().isEmpty()) << restos().join(QLatin1Char(',')).toStdString();
        for (const QString& a : m_avisos) EXPECT_TRUE(a.startsWith(QStringLiteral("Se encontró"))) << a.toStdString();
        // Each file by its own name: the folder of the company, or of the program's working
        // files, is named nowhere.
        const QString carpeta = QFileInfo(m_sqlite ? m_base : trabajoDeEmpresa(cnn(), QString())).absolutePath();
        for (const QString& a : m_avisos) EXPECT_FALSE(a.contains(carpeta)) << a.toStdString();
        if (!m_sqlite) {
            // The restore's note on the schema goes at this start, said once; the schema is left
            // with the comment the company and its backup gave it.
            EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace WHERE nspname = ?"), {m_base})
                          .toString(),
                      QStringLiteral("Planta norte"));
            EXPECT_TRUE(asientaAntes().isEmpty());
        }
        // What the start says is the state the company is in: once restored, never "not changed",
        // and the old database it removed is named as such.
        if (restaurada) {
            EXPECT_FALSE(m_avisos.isEmpty());
            for (const QString& a : m_avisos)
                EXPECT_FALSE(a.contains(QStringLiteral("no se había cambiado"))) << a.toStdString();
            // ... and that the restore took effect, from which backup.
            EXPECT_FALSE(m_avisos.filter(QStringLiteral("la recuperación del respaldo BUENO.gz (hecho el "))
                             .filter(QStringLiteral("La recuperación se hizo: la empresa tiene los datos de ese respaldo, y lo que se "
                                                    "cambió después de él ya no está."))
                             .isEmpty())
                << m_avisos.join(QLatin1Char('|')).toStdString();
        }
        // The backup is whole and the next run completes.
        const ResultadoRecupera r = RealizaRecuperacion(cnn(), recuperaMata(respaldo));
        ASSERT_TRUE(r.ok) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(difiere(antes).isEmpty());
        EXPECT_TRUE(restos().isEmpty()) << restos().join(QLatin1Char(',')).toStdString();
        cambia();
    }
    if (m_sqlite) return;
    // Killed together with the server client while it loads the archive (its process group): the
    // server drops the load's transaction; the company is as it was, and nothing is left.
    boxes().clear();
    ASSERT_TRUE(mataEn(QStringLiteral("recupera"), QStringLiteral("carga"), respaldo, QStringLiteral("psql")));
    EXPECT_TRUE(difiere(cambiada).isEmpty()) << difiere(cambiada).join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(restos().isEmpty()) << restos().join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(RealizaRecuperacion(cnn(), recuperaMata(respaldo)).ok) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(difiere(antes).isEmpty());
}

// Windows open on the company keep statements live on its connection: the copy reads through
// one of its own, and nothing of the engine's English reaches the user.
TEST_P(MataRespaldoTest, UnRespaldoConSentenciasVivasEnLaConexionDeLaEmpresa)
{
    const kvtest::EscrituraSinRevisar mientrasLee; // the backup writes its log while this reader is kept open, on purpose
    nRecordset vivo = cnn().open(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS] ORDER BY REG_EMPCVE, REG_FCH"));
    ASSERT_TRUE(vivo.ok());
    vivo.moveNext();
    ASSERT_FALSE(vivo.eof());
    const ResultadoRespaldo r = RealizaRespaldo(cnn(), peticionMata(m_dir.filePath(QStringLiteral("vivo"))));
    EXPECT_TRUE(r.completo) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes().prompts().value(boxes().prompts().size() - 1), QStringLiteral("Proceso concluido satisfactoriamente."));
    // The open statement goes on reading.
    int filas = 2;
    for (vivo.moveNext(); !vivo.eof(); vivo.moveNext()) ++filas;
    EXPECT_EQ(filas, 50);
}

// Another workstation starts the company while a backup or a restore runs in another process
// (the scheduled tasks, say): the settling at its start leaves what the run works with, and the
// run ends whole. Killed at the same step, what the run left is settled by the next start.
TEST_P(MataRespaldoTest, UnInicioDuranteUnaOperacionLaDejaTerminar)
{
    const QString respaldo = m_dir.filePath(QStringLiteral("BUENO.gz"));
    ASSERT_TRUE(RealizaRespaldo(cnn(), peticionMata(respaldo)).completo);
    const RegistroRespaldo antes = registroDe(cnn());
    struct Caso {
        const char* operacion;
        const char* paso; // where the run has its working copy, or the restored schema, at hand
    };
    for (const Caso& c : {Caso{"respaldo", "compresion"}, Caso{"recupera", "verificacion"}}) {
        SCOPED_TRACE(c.operacion);
        const bool respalda = QByteArray(c.operacion) == "respaldo";
        const QString destino = respalda ? m_dir.filePath(QStringLiteral("OTRO.gz")) : respaldo;
        if (respalda) QFile::remove(destino);
        cambia();
        const RegistroRespaldo cambiada = registroDe(cnn());
        // The start of the company as the program makes it, while the run waits at its step.
        QStringList avisos, enUso, quedan;
        if (m_sqlite) cnn().close();
        QString salida;
        const bool termino = kvtest::correConPausaEn(QStringLiteral("DISABLED_MataRespaldoHija.Corre"), QString::fromLatin1(c.paso),
                                                     m_dir.filePath(QStringLiteral("pausa")), entornoHija(QString::fromLatin1(c.operacion), destino),
                                                     [&] {
                                                         enUso = copias();
                                                         avisos = inicio();
                                                         quedan = copias();
                                                     },
                                                     &salida);
        if (m_sqlite) { ASSERT_TRUE(cnn().openSqlite(m_base, false, true)); }
        EXPECT_TRUE(termino) << salida.toStdString();
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(enUso.isEmpty());
        EXPECT_EQ(quedan, enUso);
        EXPECT_TRUE(restos().isEmpty()) << restos().join(QLatin1Char(',')).toStdString();
        if (respalda) {
            // The new backup is whole: it restores the company as it was backed up.
            EXPECT_TRUE(difiere(cambiada).isEmpty());
            ASSERT_TRUE(RealizaRecuperacion(cnn(), recuperaMata(destino)).ok) << boxes().prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(difiere(cambiada).isEmpty()) << difiere(cambiada).join(QLatin1Char(',')).toStdString();
        } else {
            EXPECT_TRUE(difiere(antes).isEmpty()) << difiere(antes).join(QLatin1Char(',')).toStdString();
        }

        // Killed there, the run's mark goes with its process: the next start settles what it left.
        cambia();
        if (m_sqlite) cnn().close();
        EXPECT_TRUE(kvtest::correYMataEn(QStringLiteral("DISABLED_MataRespaldoHija.Corre"), QString::fromLatin1(c.paso),
                                         m_dir.filePath(QStringLiteral("marca")), entornoHija(QString::fromLatin1(c.operacion), destino), &salida))
            << salida.toStdString();
        avisos = inicio();
        if (m_sqlite) { ASSERT_TRUE(cnn().openSqlite(m_base, false, true)); }
        EXPECT_FALSE(avisos.isEmpty());
        for (const QString& a : avisos) EXPECT_TRUE(a.startsWith(QStringLiteral("Se encontró"))) << a.toStdString();
        EXPECT_TRUE(copias().isEmpty()) << copias().join(QLatin1Char(',')).toStdString();
        ASSERT_TRUE(RealizaRecuperacion(cnn(), recuperaMata(respaldo)).ok);
    }
}

KV_DB_TEST_SUITE(MataRespaldoTest);

} // namespace pruebas_mata_respaldo
