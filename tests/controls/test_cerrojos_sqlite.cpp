// A company's SQLite locks belong to its connections: whatever else this process opens and closes
// (a file dialog on the company's folder, a copy, a plain read of the files), another process
// still finds the company in use, never deletes its -wal, and reads at once what the program
// saves next. Connections of this process on one company still share the file as before. The
// locks are an SQLite file's: these tests have no PostgreSQL side.
#include "common/CuadroArchivos.h"
#include "common/OtroProceso.h"
#include "controls/nConnection.h"
#include "controls/nFileDialog.h"
#include "controls/nSqliteHeader.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pruebas_cerrojos {

const QString kTodos = QStringLiteral("Todos los archivos (*)");
const QString kPdf = QStringLiteral("Documento PDF (*.pdf)");

// Every kind of file dialog the program shows, on carpeta.
struct Dialogo {
    const char* nombre;
    std::function<void(const QString& carpeta)> muestra;
};
const Dialogo kDialogos[] = {
    {"abrir un archivo", [](const QString& c) { nFileDialog::getOpenFileName(nullptr, QStringLiteral("Buscar archivo"), c, kTodos); }},
    {"guardar como PDF",
     [](const QString& c) { nFileDialog::getSaveFileName(nullptr, QStringLiteral("Guardar como PDF"), c + QStringLiteral("/reporte.pdf"), kPdf); }},
    {"elegir una carpeta", [](const QString& c) { nFileDialog::getExistingDirectory(nullptr, QStringLiteral("Seleccione una carpeta"), c); }},
    {"un cuadro hecho aparte",
     [](const QString& c) {
         nFileDialog d(nullptr, QStringLiteral("Guardar archivo"), c, QStringLiteral("Archivo de texto (*.txt)"));
         d.setAcceptMode(QFileDialog::AcceptSave);
         d.setViewMode(QFileDialog::Detail);
         d.exec();
     }},
};

class CerrojosSqlite : public ::testing::Test {
protected:
    void TearDown() override { m_c.close(); }

    // A company in a folder of its own (under dentro, or a new temporary one), open and read by
    // the program's connection, with a file beside it for each kind of dialog to list.
    void abreEmpresa(const QString& dentro = QString())
    {
        m_dir = std::make_unique<QTemporaryDir>(dentro.isEmpty() ? QDir::tempPath() + QStringLiteral("/kv-XXXXXX")
                                                                 : dentro + QStringLiteral("/kv-XXXXXX"));
        ASSERT_TRUE(m_dir->isValid());
        m_carpeta = m_dir->path();
        m_empresa = m_carpeta + QStringLiteral("/Demostración.db");
        ASSERT_TRUE(m_c.openSqlite(m_empresa));
        ASSERT_GE(m_c.execute(QStringLiteral("CREATE TABLE [PERMISOS] (ID INTEGER PRIMARY KEY, TEXTO TEXT)")), 0);
        ASSERT_GE(m_c.execute(QStringLiteral("INSERT INTO [PERMISOS] (TEXTO) VALUES ('antes')")), 0);
        ASSERT_EQ(m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM [PERMISOS]")).toInt(), 1);
        for (const char* n : {"reporte.pdf", "checadas.csv", "log.txt"}) {
            QFile f(m_carpeta + QLatin1Char('/') + QLatin1String(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(m_carpeta).mkdir(QStringLiteral("respaldos")));
        ASSERT_TRUE(QFile::exists(m_empresa + QStringLiteral("-wal")) && QFile::exists(m_empresa + QStringLiteral("-shm")));
    }

    // After `tras`: another process finds the company in use, its open and close leaves the -wal,
    // and what the program saves next it reads at once.
    void siguenSuyos(const QString& tras, const std::function<void()>& enLaHija = {})
    {
        SCOPED_TRACE(tras.toStdString());
        kvtest::OtroProceso otro(m_empresa, enLaHija);
        EXPECT_EQ(otro.cerrojos().toStdString(), "base=lectura memoria=lectura");
        EXPECT_TRUE(otro.abreYCierraDejandoElWal());
        EXPECT_TRUE(QFile::exists(m_empresa + QStringLiteral("-wal")));
        ASSERT_GE(m_c.execute(QStringLiteral("INSERT INTO [PERMISOS] (TEXTO) VALUES (?)"), {tras}), 0);
        const int aqui = m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM [PERMISOS]")).toInt();
        EXPECT_EQ(otro.lee(QStringLiteral("SELECT COUNT(*) FROM PERMISOS")).toStdString(), std::to_string(aqui));
        EXPECT_EQ(otro.lee(QStringLiteral("SELECT TEXTO FROM PERMISOS ORDER BY ID DESC LIMIT 1")).toStdString(), tras.toStdString());
    }

    // Reads the file whole through a descriptor of its own and closes it.
    static void leeYCierra(const QString& ruta)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        f.readAll();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    nConnection m_c;
    QString m_carpeta, m_empresa;
};

// What the process does that opens and closes the company's files outside its connection.
TEST_F(CerrojosSqlite, SobrevivenALoQueElProcesoAbreYCierra)
{
    const struct {
        const char* nombre;
        std::function<void()> hace;
    } casos[] = {
        {"la base leída por su cuenta", [this] { leeYCierra(m_empresa); }},
        {"el -wal leído por su cuenta", [this] { leeYCierra(m_empresa + QStringLiteral("-wal")); }},
        {"el -shm leído por su cuenta", [this] { leeYCierra(m_empresa + QStringLiteral("-shm")); }},
        {"una copia de la base", [this] { EXPECT_TRUE(QFile::copy(m_empresa, m_carpeta + QStringLiteral("/respaldos/copia.db"))); }},
        // A dialog not made the program's way (Qt's own print dialog makes its own): Qt tells each
        // file's type by reading it.
        {"un cuadro de archivo de Qt sobre la carpeta",
         [this] {
             QFileDialog d(nullptr, QStringLiteral("Guardar como PDF"), m_carpeta + QStringLiteral("/reporte.pdf"), kPdf);
             d.setAcceptMode(QFileDialog::AcceptSave);
             EXPECT_TRUE(kvtest::cierraTrasListar([&] { d.exec(); }));
         }},
        {"la cabecera leída para saber si es una base",
         [this] {
             EXPECT_TRUE(nIsSqliteFile(m_empresa));
             EXPECT_FALSE(nIsSqliteFile(m_empresa + QStringLiteral("-wal")));
         }},
        {"una conexión de solo lectura, abierta y cerrada",
         [this] {
             nConnection r;
             ASSERT_TRUE(r.openSqliteReadOnly(m_empresa));
             EXPECT_EQ(r.scalar(QStringLiteral("SELECT COUNT(*) FROM [PERMISOS]")).toInt(), 1);
         }},
        {"otra conexión del programa, abierta y cerrada",
         [this] {
             nConnection o;
             ASSERT_TRUE(o.openSqlite(m_empresa, false, true));
             EXPECT_EQ(o.scalar(QStringLiteral("SELECT COUNT(*) FROM [PERMISOS]")).toInt(), 1);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_FATAL_FAILURE(abreEmpresa());
        EXPECT_EQ(kvtest::OtroProceso(m_empresa).cerrojos().toStdString(), "base=lectura memoria=lectura") << "antes";
        c.hace();
        siguenSuyos(QString::fromUtf8(c.nombre));
        m_c.close();
    }
}

// Every kind of file dialog the program shows, on the company's folder.
TEST_F(CerrojosSqlite, SobrevivenACadaCuadroDeArchivos)
{
    for (const Dialogo& d : kDialogos) {
        SCOPED_TRACE(d.nombre);
        ASSERT_NO_FATAL_FAILURE(abreEmpresa());
        EXPECT_TRUE(kvtest::cierraTrasListar([&] { d.muestra(m_carpeta); }));
        siguenSuyos(QString::fromUtf8(d.nombre));
        m_c.close();
    }
}

// A company that two system users share through a group folder (group rights and the setgid bit,
// the file the group's to write): the other user's process, at the company at once.
TEST_F(CerrojosSqlite, SobrevivenEnUnaCarpetaCompartida)
{
    if (::geteuid() != 0) GTEST_SKIP() << "otro usuario del sistema: solo root puede crearlo y correr como él";
    const char* const grupo = "kvcompartida";
    const char* const usuario = "kvdos";
    if (QProcess::execute(QStringLiteral("groupadd"), {QStringLiteral("-f"), QString::fromLatin1(grupo)}) != 0)
        GTEST_SKIP() << "no se pudo crear el grupo " << grupo;
    if (!::getpwnam(usuario))
        QProcess::execute(QStringLiteral("useradd"), {QStringLiteral("-M"), QStringLiteral("-U"), QStringLiteral("-G"), QString::fromLatin1(grupo),
                                                      QStringLiteral("-s"), QStringLiteral("/usr/sbin/nologin"), QString::fromLatin1(usuario)});
    const passwd* p = ::getpwnam(usuario);
    const group* g = ::getgrnam(grupo);
    if (!p || !g) GTEST_SKIP() << "no se pudo crear el usuario " << usuario;
    const uid_t uid = p->pw_uid;
    const gid_t propio = p->pw_gid, compartido = g->gr_gid;

    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    ::chmod(QFile::encodeName(raiz.path()).constData(), 0755);
    const QString compartida = raiz.filePath(QStringLiteral("compartida"));
    ASSERT_TRUE(QDir().mkdir(compartida));
    ASSERT_EQ(::chown(QFile::encodeName(compartida).constData(), 0, compartido), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(compartida).constData(), 02770), 0);
    ASSERT_NO_FATAL_FAILURE(abreEmpresa(compartida));
    // The folder made inside passes the group on; the company's files are the group's to write.
    ASSERT_EQ(::chmod(QFile::encodeName(m_carpeta).constData(), 02770), 0);
    for (const QString& f : {m_empresa, m_empresa + QStringLiteral("-wal"), m_empresa + QStringLiteral("-shm")}) {
        ASSERT_EQ(::chown(QFile::encodeName(f).constData(), uid_t(-1), compartido), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0660), 0);
    }
    const auto comoElOtro = [uid, propio, compartido] {
        const gid_t grupos[2] = {propio, compartido};
        if (::setgroups(2, grupos) != 0 || ::setgid(propio) != 0 || ::setuid(uid) != 0) ::_exit(99);
    };
    ASSERT_EQ(kvtest::OtroProceso(m_empresa, comoElOtro).cerrojos().toStdString(), "base=lectura memoria=lectura");
    leeYCierra(m_empresa);
    siguenSuyos(QStringLiteral("la base leída por su cuenta"), comoElOtro);
    for (const Dialogo& d : kDialogos) {
        EXPECT_TRUE(kvtest::cierraTrasListar([&] { d.muestra(m_carpeta); })) << d.nombre;
        siguenSuyos(QString::fromUtf8(d.nombre), comoElOtro);
    }
    m_c.close();
}

// Two connections of the program on one company, as the SQL console's and the windows' are: what
// one saves the other reads at once, either may close first, and the last one to close copies the
// journal into the file and removes it, as before.
TEST_F(CerrojosSqlite, DosConexionesDelProcesoComparten)
{
    for (const bool primeroLaPrimera : {true, false}) {
        SCOPED_TRACE(primeroLaPrimera ? "cierra primero la primera" : "cierra primero la segunda");
        ASSERT_NO_FATAL_FAILURE(abreEmpresa());
        {
            nConnection otra;
            ASSERT_TRUE(otra.openSqlite(m_empresa, false, true));
            ASSERT_GE(m_c.execute(QStringLiteral("INSERT INTO [PERMISOS] (TEXTO) VALUES ('de la primera')")), 0);
            EXPECT_EQ(otra.scalar(QStringLiteral("SELECT COUNT(*) FROM [PERMISOS]")).toInt(), 2);
            ASSERT_GE(otra.execute(QStringLiteral("INSERT INTO [PERMISOS] (TEXTO) VALUES ('de la segunda')")), 0);
            EXPECT_EQ(m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM [PERMISOS]")).toInt(), 3);
            (primeroLaPrimera ? m_c : otra).close();
            nConnection& queda = primeroLaPrimera ? otra : m_c;
            ASSERT_GE(queda.execute(QStringLiteral("INSERT INTO [PERMISOS] (TEXTO) VALUES ('de la que queda')")), 0);
            EXPECT_EQ(kvtest::OtroProceso(m_empresa).lee(QStringLiteral("SELECT COUNT(*) FROM PERMISOS")).toStdString(), "4");
            EXPECT_TRUE(QFile::exists(m_empresa + QStringLiteral("-wal")));
        }
        m_c.close();
        EXPECT_FALSE(QFile::exists(m_empresa + QStringLiteral("-wal")));
        EXPECT_FALSE(QFile::exists(m_empresa + QStringLiteral("-shm")));
        EXPECT_EQ(kvtest::OtroProceso(m_empresa).lee(QStringLiteral("SELECT COUNT(*) FROM PERMISOS")).toStdString(), "4");
    }
}

// A file in rollback-journal mode: the shared lock the process took first through a read-only
// connection's descriptor is raised to a write through another connection's, once the reader has
// ended. SQLite counts the process's readers of a file itself and makes one system call for them
// all, so the lock it raises is the one the other descriptor took.
TEST_F(CerrojosSqlite, UnCerrojoTomadoPorUnaConexionLoSubeOtra)
{
    ASSERT_NO_FATAL_FAILURE(abreEmpresa());
    ASSERT_EQ(m_c.scalar(QStringLiteral("PRAGMA journal_mode=DELETE")).toString(), QStringLiteral("delete"));
    m_c.close();
    nConnection lectora;
    ASSERT_TRUE(lectora.openSqliteReadOnly(m_empresa));
    ASSERT_GE(lectora.execute(QStringLiteral("BEGIN")), 0);
    EXPECT_EQ(lectora.scalar(QStringLiteral("SELECT COUNT(*) FROM [PERMISOS]")).toInt(), 1);
    // (Kept in rollback mode: a connection opened the usual way would turn the file to WAL.)
    ASSERT_TRUE(m_c.openSqlite(m_empresa, true, true));
    ASSERT_GE(m_c.execute(QStringLiteral("PRAGMA busy_timeout=200")), 0);
    ASSERT_TRUE(m_c.beginTrans());
    EXPECT_EQ(m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM [PERMISOS]")).toInt(), 1);
    ASSERT_GE(lectora.execute(QStringLiteral("COMMIT")), 0);
    ASSERT_GE(m_c.execute(QStringLiteral("INSERT INTO [PERMISOS] (TEXTO) VALUES ('después')")), 0);
    EXPECT_TRUE(m_c.commitTrans()) << m_c.lastError().description.toStdString();
    EXPECT_EQ(m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM [PERMISOS]")).toInt(), 2);
    m_c.close();
    EXPECT_EQ(lectora.scalar(QStringLiteral("SELECT COUNT(*) FROM [PERMISOS]")).toInt(), 2);
    lectora.close();
    EXPECT_EQ(kvtest::OtroProceso(m_empresa).lee(QStringLiteral("SELECT COUNT(*) FROM PERMISOS")).toStdString(), "2");
}

// The file dialogs tell a file's type by its name: nothing in the folder is opened while they list
// it (seen by the kernel's notice of every open in the folder).
TEST(CuadrosDeArchivos, NoAbrenLosArchivosQueListan)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString carpeta = dir.path();
    for (const char* n : {"Empresa.db", "Empresa.db-wal", "Empresa.db-shm", "sin nombre conocido", "reporte.pdf", "log.txt"}) {
        QFile f(carpeta + QLatin1Char('/') + QLatin1String(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3");
    }
    ASSERT_TRUE(QDir(carpeta).mkdir(QStringLiteral("respaldos")));
    for (const Dialogo& d : kDialogos) {
        SCOPED_TRACE(d.nombre);
        const int aviso = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(aviso, 0);
        ASSERT_GE(::inotify_add_watch(aviso, QFile::encodeName(carpeta).constData(), IN_OPEN), 0);
        EXPECT_TRUE(kvtest::cierraTrasListar([&] { d.muestra(carpeta); }, QStringLiteral("cuadro de archivos - ") + QString::fromUtf8(d.nombre)));
        QStringList abiertos;
        alignas(inotify_event) char buf[8192];
        for (ssize_t n; (n = ::read(aviso, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (!(e->mask & IN_ISDIR) && e->len) abiertos << QFile::decodeName(e->name);
                p += sizeof(inotify_event) + e->len;
            }
        ::close(aviso);
        EXPECT_EQ(abiertos.join(QStringLiteral(", ")).toStdString(), "");
    }
}

} // namespace pruebas_cerrojos
