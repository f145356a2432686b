// Secrets of the clocks and outside databases: sealed where they are kept, opened where they are
// used, and never readable in the database, the settings or error.log.
#include "DevicesFixture.h"
#include "core/DataFolder.h"
#include "core/Globales.h"
#include "core/RutinasAsistencia.h"
#include "core/Schema.h"
#include "core/Secrets.h"
#include "core/tSqlMake.h"
#include "devices/Relojes.h"
#include "devices/cConfigExportaChecadas.h"
#include "devices/cConsolaRelojes.h"
#include "engine/clsChecadas.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <arpa/inet.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace kvtest;
using namespace kv::devices;

namespace {

// Speaks just enough of the PostgreSQL protocol to ask for the password in clear, keep what
// the client sends, and refuse the sign-in: what reaches a server whatever its own settings.
class ServidorDeClaves {
public:
    ServidorDeClaves()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), len) == 0 && ::listen(m_fd, 4) == 0
            && ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            puerto = ntohs(a.sin_port);
        m_hilo = std::thread([this] {
            for (;;) {
                const int c = ::accept(m_fd, nullptr, nullptr);
                if (c < 0) return;
                sesion(c);
                ::close(c);
            }
        });
    }
    ~ServidorDeClaves()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_hilo.join();
    }
    int puerto = 0;
    QStringList claves()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_claves;
    }

private:
    static bool leer(int c, char* b, size_t n)
    {
        for (size_t d = 0; d < n;) {
            const ssize_t r = ::recv(c, b + d, n - d, 0);
            if (r <= 0) return false;
            d += size_t(r);
        }
        return true;
    }
    void sesion(int c)
    {
        for (;;) { // encryption requests are declined; then comes the startup message
            char h[4];
            if (!leer(c, h, 4)) return;
            const quint32 len = qFromBigEndian<quint32>(h);
            if (len < 8 || len > 10000) return;
            QByteArray body(int(len - 4), '\0');
            if (!leer(c, body.data(), size_t(body.size()))) return;
            const quint32 code = qFromBigEndian<quint32>(body.constData());
            if (code != 80877103 && code != 80877104) break;
            ::send(c, "N", 1, MSG_NOSIGNAL);
        }
        const char pedir[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3}; // password in clear, please
        ::send(c, pedir, sizeof pedir, MSG_NOSIGNAL);
        char t[5];
        if (!leer(c, t, 5) || t[0] != 'p') return;
        QByteArray pw(int(qFromBigEndian<quint32>(t + 1) - 4), '\0');
        if (!leer(c, pw.data(), size_t(pw.size()))) return;
        {
            std::lock_guard<std::mutex> g(m_mutex);
            m_claves << QString::fromUtf8(pw.constData());
        }
        QByteArray campos("SFATAL");
        campos += '\0';
        campos += "C28P01";
        campos += '\0';
        campos += "Mfallo la autenticacion";
        campos += '\0';
        campos += '\0';
        char len[4];
        qToBigEndian<quint32>(quint32(campos.size() + 4), len);
        const QByteArray msg = QByteArray("E") + QByteArray(len, 4) + campos;
        ::send(c, msg.constData(), size_t(msg.size()), MSG_NOSIGNAL);
    }
    int m_fd = -1;
    std::thread m_hilo;
    std::mutex m_mutex;
    QStringList m_claves;
};

class Secretos : public DevicesTest {
protected:
    QString errorLog() const { return leerArchivo(kv::dataFile(QStringLiteral("error.log"))); }
    // Every text the company database holds, table by table.
    QString todoElTexto()
    {
        QString all;
        auto& cat = kv::schema::catalogue();
        for (const auto& t : cat.tables()) {
            if (!cat.tableExists(cnn(), t.name)) continue;
            nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [") + t.name + QLatin1Char(']'));
            for (; rs.ok() && !rs.eof(); rs.moveNext())
                for (int i = 0; i < rs.fieldCount(); ++i) all += rs.value(i).toString() + QLatin1Char('|');
        }
        return all;
    }
    // The bytes of every file of the data folder (settings, menu, error.log) and, on SQLite, of
    // the company file and its journal.
    QByteArray todosLosArchivos()
    {
        QStringList files;
        QDirIterator it(kv::dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
        if (cnn().provider() == nProviderSqlite) {
            const QFileInfo db(cnn().databaseName());
            for (const QString& f : db.dir().entryList({db.fileName() + QLatin1Char('*')}, QDir::Files)) files << db.dir().filePath(f);
        }
        QByteArray all;
        for (const QString& f : files) {
            QFile file(f);
            if (file.open(QIODevice::ReadOnly)) all += file.readAll();
        }
        return all;
    }
};

} // namespace

// The clock's communication password is sealed in its row; a row saved before in clear still
// reads and is sealed when saved again; the drivers get the number.
TEST_P(Secretos, ClockPasswordIsSealedInItsRowAndOpenedForTheDrivers)
{
    reloj(1, 8, QStringLiteral("ANTIGUO"), QStringLiteral("|4321|1|9600|10.0.0.8|0|0|0|0"));
    Relojes::ConfigReloj c;
    ASSERT_TRUE(Relojes::LeerConfigReloj(8, 1, c));
    EXPECT_EQ(c.password, QStringLiteral("4321"));
    ASSERT_TRUE(Relojes::RevisarConfigReloj(c));
    ASSERT_TRUE(Relojes::GuardarConfigReloj(c, false));
    const QString datos = cnn().scalar(QStringLiteral("SELECT Rel_Datos FROM RELOJES WHERE Rel_Cve = 1 AND Rel_Tipo = 8")).toString();
    EXPECT_FALSE(datos.contains(QStringLiteral("4321")));
    EXPECT_TRUE(Secrets::isSealed(datos.section(QLatin1Char('|'), 1, 1)));
    EXPECT_EQ(datos.section(QLatin1Char('|'), 2), QStringLiteral("1|9600|10.0.0.8|0|0|0|0"));
    Relojes::ConfigReloj d;
    ASSERT_TRUE(Relojes::LeerConfigReloj(8, 1, d));
    EXPECT_EQ(d.password, QStringLiteral("4321"));

    // No password stays "0", as before.
    d.password.clear();
    ASSERT_TRUE(Relojes::GuardarConfigReloj(d, false));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Rel_Datos FROM RELOJES WHERE Rel_Cve = 1")).toString(),
              QStringLiteral("|0|1|9600|10.0.0.8|0|0|0|0"));

    d.password = QStringLiteral("4321");
    ASSERT_TRUE(Relojes::GuardarConfigReloj(d, false));
    cConsolaRelojes consola;
    consola.CargarRelojes();
    consola.ArmaCadena(1);
    EXPECT_EQ(consola.sta2.Password, 4321);
}

// The outside worker database is opened with the password the settings window saved (sealed):
// the server receives the password in clear, not the sealed text.
TEST_P(Secretos, OutsideWorkerDatabaseGetsTheSavedPasswordInClear)
{
    ServidorDeClaves servidor;
    ASSERT_GT(servidor.puerto, 0);
    cConfigPostgres p;
    p.servidor = QStringLiteral("127.0.0.1:%1").arg(servidor.puerto);
    p.baseDatos = QStringLiteral("trabajadores");
    p.usuario = QStringLiteral("kronvale");
    p.password = QStringLiteral("Externa#93 ñ");
    p.activa = true;
    ASSERT_TRUE(p.SaveData());
    ASSERT_TRUE(Secrets::isSealed(RutinasAsistencia::RegisterGet(QStringLiteral("SQLPOSTGRES")).section(QLatin1Char('|'), 3)));
    Globales::LogBox log;
    clsChecadas c;
    c.InicializaRecolectar(&log, 1);
    EXPECT_TRUE(c.sincronizaExterna());
    ASSERT_FALSE(servidor.claves().isEmpty());
    EXPECT_EQ(servidor.claves().first(), QStringLiteral("Externa#93 ñ"));
    // The refusal was reported, without the password.
    ASSERT_FALSE(boxes().prompts().isEmpty());
    EXPECT_FALSE(boxes().prompts().join(QLatin1Char(' ')).contains(QStringLiteral("Externa#93")));

    // A value that cannot be opened (another installation's) is reported, not sent.
    RutinasAsistencia::RegisterPut(QStringLiteral("SQLPOSTGRES"), p.servidor + QStringLiteral("|trabajadores|kronvale|kvs1:AAAA"));
    const qsizetype enviadas = servidor.claves().size();
    clsChecadas otra;
    otra.InicializaRecolectar(&log, 1);
    EXPECT_EQ(servidor.claves().size(), enviadas);
    EXPECT_TRUE(boxes().prompts().last().contains(QStringLiteral("dañado")));
}

// On the PostgreSQL run: the saved settings reach the test server and open a session there.
TEST_P(Secretos, OutsideWorkerDatabaseOpensThroughTheSavedSettings)
{
    if (!postgresAvailable()) GTEST_SKIP() << "KRONVALE_TEST_PG no está definido";
    const QString conn = qEnvironmentVariable("KRONVALE_TEST_PG");
    nConnection admin;
    ASSERT_TRUE(admin.openPostgres(conn));
    const QString db = QStringLiteral("kv_externa_%1_%2").arg(QCoreApplication::applicationPid()).arg(int(GetParam()));
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + db);
    ASSERT_GE(admin.execute(QStringLiteral("CREATE DATABASE ") + db), 0);
    QString host = QStringLiteral("127.0.0.1"), port = QStringLiteral("5432"), user = QStringLiteral("postgres");
    for (const QString& kv : conn.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (kv.startsWith(QLatin1String("host="))) host = kv.mid(5);
        if (kv.startsWith(QLatin1String("port="))) port = kv.mid(5);
        if (kv.startsWith(QLatin1String("user="))) user = kv.mid(5);
    }
    {
        cConfigPostgres p;
        p.servidor = host + QLatin1Char(':') + port;
        p.baseDatos = db;
        p.usuario = user;
        p.password = QStringLiteral("Externa#93");
        p.activa = true;
        ASSERT_TRUE(p.SaveData());
        Globales::LogBox log;
        clsChecadas c;
        c.InicializaRecolectar(&log, 1);
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ?"), {db}).toInt(), 1);
    }
    admin.execute(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '") + db + QLatin1Char('\''));
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + db);
}

// No clear secret in the database, the settings or error.log, after saving a clock with a
// password, the outside database settings and a kiosk source, and after statements carrying
// them failed in front of the error reporter.
TEST_P(Secretos, NoClearSecretInTheDatabaseTheSettingsOrErrorLog)
{
    const QStringList secretos{QStringLiteral("4321987"), QStringLiteral("ExternaClave93"), QStringLiteral("ExportaClave21"),
                               QStringLiteral("KioscoClave57"), QStringLiteral("Sta2Clave44")};
    QFile::remove(kv::dataFile(QStringLiteral("error.log"))); // the test program's other tests wrote theirs
    Relojes::ConfigReloj sta;
    sta.tipo = 8;
    sta.clave = 1;
    sta.descripcion = QStringLiteral("PUERTA");
    sta.password = secretos[0];
    sta.ip = QStringLiteral("10.0.0.8");
    ASSERT_TRUE(Relojes::RevisarConfigReloj(sta));
    ASSERT_TRUE(Relojes::GuardarConfigReloj(sta, true));
    Relojes::ConfigReloj zk;
    zk.tipo = 5;
    zk.clave = 2;
    zk.descripcion = QStringLiteral("KIOSCO");
    zk.password = QStringLiteral("55");
    zk.conexionSql = true;
    zk.sql = QStringList{QStringLiteral("srv"), QStringLiteral("kiosco"), QStringLiteral("usr"), secretos[3], QStringLiteral("4"),
                         QStringLiteral("Checadas"), QStringLiteral("IdReloj"), QStringLiteral("IdTrab"), QStringLiteral("FechaHora")};
    ASSERT_TRUE(Relojes::RevisarConfigReloj(zk));
    ASSERT_TRUE(Relojes::GuardarConfigReloj(zk, true));
    cConfigPostgres pg;
    pg.servidor = QStringLiteral("srv");
    pg.baseDatos = QStringLiteral("trabajadores");
    pg.usuario = QStringLiteral("u");
    pg.password = secretos[1];
    ASSERT_TRUE(pg.SaveData());
    cConfigExportaChecadas ex;
    ex.activa = ex.sqlServer = true;
    ex.servidor = QStringLiteral("srv");
    ex.baseDatos = QStringLiteral("control");
    ex.usuario = QStringLiteral("u");
    ex.password = secretos[2];
    ex.empresa = 1;
    ASSERT_TRUE(ex.SaveData());
    ASSERT_TRUE(Relojes::guardarSecreto(QStringLiteral("STA2_PASSWORD"), secretos[4]));

    // Failures with the statements in front of the reporter: the clock saved again as new (its
    // key is taken), and a statement written with a secret in clear.
    EXPECT_FALSE(Relojes::GuardarConfigReloj(sta, true));
    const QString sql = QStringLiteral("UPDATE [RELOJES] SET [Rel_Datos]='|%1|1', [Tem_Password]='%2' WHERE [Rel_Cve]=1")
                            .arg(secretos[0], secretos[4]);
    EXPECT_LT(cnn().execute(sql), 0);
    ManejaError(QStringLiteral("Secretos"), QStringLiteral("Prueba"), sql, true);

    // The statement builder's shown text (error reports, audit rows) masks the secret columns.
    tSqlMake m(&cnn());
    m.Inicializa(QStringLiteral("RELOJES"), tSqlMake::Update);
    m.AddKey(QStringLiteral("Rel_Cve"), 1);
    m.Add(QStringLiteral("Rel_Desc"), QStringLiteral("PUERTA"));
    m.Add(QStringLiteral("Rel_Datos"), QStringLiteral("|") + secretos[0]);
    EXPECT_TRUE(m.sql().contains(secretos[0]));
    EXPECT_EQ(m.shown(), QStringLiteral("UPDATE [RELOJES] SET [Rel_Desc]='PUERTA',[Rel_Datos]=") + Secrets::mask()
                             + QStringLiteral(" where [Rel_Cve]=1"));

    const QString log = errorLog();
    EXPECT_EQ(log.count(QStringLiteral("Sintaxis   : ")), 2) << log.toStdString();
    EXPECT_TRUE(log.contains(Secrets::mask())) << log.toStdString();
    const QString cajas = boxes().prompts().join(QLatin1Char('\n'));
    EXPECT_EQ(cajas.count(QStringLiteral("Sintaxis: ")), 2) << cajas.toStdString();
    const QString tablas = todoElTexto();
    const QByteArray archivos = todosLosArchivos();
    for (const QString& s : secretos) {
        EXPECT_FALSE(log.contains(s)) << s.toStdString();
        EXPECT_FALSE(cajas.contains(s)) << s.toStdString();
        EXPECT_FALSE(tablas.contains(s)) << s.toStdString();
        EXPECT_FALSE(archivos.contains(s.toUtf8())) << s.toStdString();
    }
    // Sealed values do not show either.
    EXPECT_FALSE(log.contains(QStringLiteral("kvs1:")));
    EXPECT_FALSE(cajas.contains(QStringLiteral("kvs1:")));
    // And each secret is still there to use.
    Relojes::ConfigReloj leido;
    ASSERT_TRUE(Relojes::LeerConfigReloj(5, 2, leido));
    EXPECT_EQ(leido.sql.value(3), secretos[3]);
    ASSERT_TRUE(Relojes::LeerConfigReloj(8, 1, leido));
    EXPECT_EQ(leido.password, secretos[0]);
    EXPECT_EQ(Relojes::passwordSta2(), secretos[4]);
}

KV_DB_TEST_SUITE(Secretos);
