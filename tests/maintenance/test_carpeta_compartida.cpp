// Two users of the system share an SQLite company through a group folder (02770, of a group that
// is neither user's own): each one's program sees the other's, the mark a killed run of one left
// is taken by the other, and a file one keeps to himself is named as such to the other. The
// users' runs are child processes of this program under their identities (so root alone makes
// them); the marks are beside an SQLite file, a server company has none.
#include "common/TestDb.h"
#include "controls/nAdo.h"
#include "core/Insta.h"
#include "core/Presencia.h"
#include "maintenance/MataEnPaso.h"
#include "maintenance/RecuperaEmpresa.h"
#include "maintenance/RespaldoEmpresa.h"
#include "maintenance/Sobrantes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pruebas_carpeta_compartida {
using namespace kv::maintenance;

const QString kEmpresaCompartida = QStringLiteral("Compartida S.A.");
const char* const kGrupo = "kvcompartida";

} // namespace pruebas_carpeta_compartida

// The child: one user's program on the shared company, as KV_COMP_OPERACION says. Every box it
// shows goes to its output, one line each.
TEST(DISABLED_CarpetaCompartidaHija, Corre)
{
    using namespace pruebas_carpeta_compartida;
    kvtest::registraTodasLasAreas();
    const QString empresa = qEnvironmentVariable("KV_COMP_EMPRESA");
    const QString operacion = qEnvironmentVariable("KV_COMP_OPERACION");
    kvtest::MsgBoxRecorder cajas;
    const auto dice = [&] {
        for (QString c : cajas.prompts()) std::printf("CAJA: %s\n", c.replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8().constData());
        std::fflush(stdout);
    };
    if (operacion == QLatin1String("inicio")) {
        nAdo ado;
        ado.setAdoCnProvider(adoJet);
        ado.setAdoJetDatabase(empresa);
        for (const QString& a : AsientaAntesDeAbrir(ado)) std::printf("AVISO: %s\n", a.toUtf8().constData());
        return;
    }
    nConnection c;
    ASSERT_TRUE(c.openSqlite(empresa, false, true));
    kv::setCompanyConnection(&c);
    if (operacion == QLatin1String("presente")) {
        kv::anunciaPresencia(empresa, kv::quienSoy(qEnvironmentVariable("KV_COMP_USUARIO")));
        kvtest::mataEnPaso()(QStringLiteral("presente")); // held here until the parent lets it go
        kv::retiraPresencia();
    } else if (operacion == QLatin1String("respaldo")) {
        PeticionRespaldo p;
        p.destino = qEnvironmentVariable("KV_COMP_DESTINO");
        p.empresa = kEmpresaCompartida;
        p.antesDe = kvtest::mataEnPaso();
        if (RealizaRespaldo(c, p).completo) std::printf("COMPLETO\n");
    } else {
        PeticionRecupera p;
        p.respaldo = qEnvironmentVariable("KV_COMP_DESTINO");
        p.empresa = kEmpresaCompartida;
        p.antesDe = kvtest::mataEnPaso();
        if (RealizaRecuperacion(c, p).ok) std::printf("COMPLETO\n");
    }
    dice();
    kv::setCompanyConnection(nullptr);
}

namespace pruebas_carpeta_compartida {

struct Usuario {
    QString nombre;
    uid_t uid = 0;
    gid_t gid = 0;
    QString casa; // its own data folder
};

class CarpetaCompartidaTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }

    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (GetParam() != kvtest::Engine::Sqlite) GTEST_SKIP() << "las marcas junto a la empresa son de una empresa SQLite";
        if (::geteuid() != 0) GTEST_SKIP() << "dos usuarios del sistema: solo root puede crearlos y correr como ellos";
        ASSERT_TRUE(m_dir.isValid());
        if (QProcess::execute(QStringLiteral("groupadd"), {QStringLiteral("-f"), QString::fromLatin1(kGrupo)}) != 0)
            GTEST_SKIP() << "no se pudo crear el grupo " << kGrupo;
        const group* g = ::getgrnam(kGrupo);
        ASSERT_TRUE(g);
        m_grupo = g->gr_gid;
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        for (const char* n : {"kvuno", "kvdos"}) {
            if (!::getpwnam(n)
                && QProcess::execute(QStringLiteral("useradd"), {QStringLiteral("-M"), QStringLiteral("-U"), QStringLiteral("-G"),
                                                                QString::fromLatin1(kGrupo), QStringLiteral("-s"),
                                                                QStringLiteral("/usr/sbin/nologin"), QString::fromLatin1(n)})
                       != 0)
                GTEST_SKIP() << "no se pudo crear el usuario " << n;
            const passwd* p = ::getpwnam(n);
            ASSERT_TRUE(p);
            Usuario u{QString::fromLatin1(n), p->pw_uid, p->pw_gid, m_dir.filePath(QStringLiteral("casa-") + QString::fromLatin1(n))};
            ASSERT_NE(u.gid, m_grupo) << "the shared group is not the user's own";
            ASSERT_TRUE(QDir().mkpath(u.casa));
            ASSERT_EQ(::chown(QFile::encodeName(u.casa).constData(), u.uid, u.gid), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(u.casa).constData(), 0700), 0);
            (m_uno.nombre.isEmpty() ? m_uno : m_dos) = u;
        }
        m_carpeta = m_dir.filePath(QStringLiteral("compartida"));
        m_marcas = m_dir.filePath(QStringLiteral("marcas"));
        ASSERT_TRUE(QDir().mkpath(m_carpeta) && QDir().mkpath(m_marcas));
        ASSERT_EQ(::chmod(QFile::encodeName(m_marcas).constData(), 0777), 0);
        ASSERT_EQ(::chown(QFile::encodeName(m_carpeta).constData(), 0, m_grupo), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(m_carpeta).constData(), 02770), 0);

        // The company, made by the first user, shared as the program shares it.
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (CIANOM, VERSION) VALUES (?, ?)"),
                                {kEmpresaCompartida, Insta::VersionPrograma}),
                  0);
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NTURNO) VALUES (1, 'Uno', 1, 1)")), 0);
        m_empresa = m_carpeta + QStringLiteral("/Empresa.db");
        ASSERT_GE(cnn().execute(QStringLiteral("VACUUM INTO ?"), {m_empresa}), 0);
        ASSERT_EQ(::chown(QFile::encodeName(m_empresa).constData(), m_uno.uid, m_grupo), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(m_empresa).constData(), 0660), 0);
    }

    QMap<QString, QString> entorno(const Usuario& u, const QString& operacion, const QString& destino = QString())
    {
        return {{QStringLiteral("KV_COMP_EMPRESA"), m_empresa},
                {QStringLiteral("KV_COMP_OPERACION"), operacion},
                {QStringLiteral("KV_COMP_DESTINO"), destino},
                {QStringLiteral("KV_COMP_USUARIO"), u.nombre},
                {QStringLiteral("KRONVALE_HOME"), u.casa},
                {QStringLiteral("HOME"), u.casa},
                {QStringLiteral("TMPDIR"), u.casa}};
    }
    // Runs in the child: the user's identity, its own group first and the shared one.
    std::function<void()> como(const Usuario& u)
    {
        const uid_t uid = u.uid;
        const gid_t propio = u.gid, compartido = m_grupo;
        return [uid, propio, compartido] {
            const gid_t grupos[2] = {propio, compartido};
            if (::setgroups(2, grupos) != 0 || ::setgid(propio) != 0 || ::setuid(uid) != 0) ::_exit(99);
        };
    }
    // A run of the user to its end: its output (boxes, "COMPLETO").
    QString corre(const Usuario& u, const QString& operacion, const QString& destino = QString())
    {
        QProcess p;
        kvtest::arrancaHija(p, QStringLiteral("DISABLED_CarpetaCompartidaHija.Corre"), entorno(u, operacion, destino), como(u));
        if (!p.waitForFinished(300000)) p.kill();
        p.waitForFinished();
        return QString::fromLocal8Bit(p.readAll());
    }
    bool mataEn(const Usuario& u, const QString& operacion, const QString& paso, const QString& destino)
    {
        QString salida;
        const bool muerta = kvtest::correYMataEn(QStringLiteral("DISABLED_CarpetaCompartidaHija.Corre"), paso,
                                                 QDir(m_marcas).filePath(QStringLiteral("marca")), entorno(u, operacion, destino), &salida, como(u));
        EXPECT_TRUE(muerta) << salida.toStdString();
        return muerta;
    }
    static struct stat estado(const QString& ruta)
    {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(ruta).constData(), &st), 0) << ruta.toStdString();
        return st;
    }
    // A file of the first user that he keeps to himself (an older program's, or a folder that did
    // not share it).
    void soloDeUno(const QString& ruta)
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Uno en el equipo viejo");
        f.close();
        ASSERT_EQ(::chown(QFile::encodeName(ruta).constData(), m_uno.uid, m_uno.gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0600), 0);
    }

    QTemporaryDir m_dir;
    gid_t m_grupo = 0;
    Usuario m_uno, m_dos;
    QString m_carpeta, m_marcas, m_empresa;
};

// The first user's program holds the company: its mark keeps the folder's group, and the
// second user's restore is refused naming him.
TEST_P(CarpetaCompartidaTest, CadaUsuarioVeAlOtroEnLaEmpresa)
{
    const QString respaldo = m_carpeta + QStringLiteral("/BUENO.gz");
    ASSERT_TRUE(corre(m_dos, QStringLiteral("respaldo"), respaldo).contains(QStringLiteral("COMPLETO")));
    QString salida;
    QString deDos;
    const bool llego = kvtest::correConPausaEn(
        QStringLiteral("DISABLED_CarpetaCompartidaHija.Corre"), QStringLiteral("presente"), QDir(m_marcas).filePath(QStringLiteral("pausa")),
        entorno(m_uno, QStringLiteral("presente")),
        [&] {
            const QString equipos = m_empresa + QLatin1String(kv::kFinPresencia);
            const struct stat carpeta = estado(equipos);
            EXPECT_TRUE(carpeta.st_mode & S_ISGID) << std::oct << carpeta.st_mode;
            EXPECT_EQ(carpeta.st_gid, m_grupo);
            EXPECT_EQ(carpeta.st_mode & 0777, mode_t(0770)) << std::oct << carpeta.st_mode;
            const QStringList marcas = QDir(equipos).entryList(QDir::Files);
            ASSERT_EQ(marcas.size(), 1);
            const struct stat marca = estado(QDir(equipos).filePath(marcas.first()));
            EXPECT_EQ(marca.st_gid, m_grupo);
            EXPECT_EQ(marca.st_mode & 0777, mode_t(0660)) << std::oct << marca.st_mode;
            deDos = corre(m_dos, QStringLiteral("recupera"), respaldo);
        },
        &salida, como(m_uno));
    EXPECT_TRUE(llego) << salida.toStdString();
    EXPECT_FALSE(deDos.contains(QStringLiteral("COMPLETO"))) << deDos.toStdString();
    EXPECT_TRUE(deDos.contains(QStringLiteral("CAJA: La empresa Compartida S.A. está abierta en otro programa: kvuno en el equipo ")))
        << deDos.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_empresa + QLatin1String(kv::kFinPresencia))) << "the folder goes with the last program";

    // A mark the other user cannot read is named as what it is, by its own name.
    const QString equipos = m_empresa + QLatin1String(kv::kFinPresencia);
    ASSERT_TRUE(QDir().mkpath(equipos));
    ASSERT_EQ(::chown(QFile::encodeName(equipos).constData(), m_uno.uid, m_grupo), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(equipos).constData(), 02770), 0);
    ASSERT_NO_FATAL_FAILURE(soloDeUno(QDir(equipos).filePath(QStringLiteral("viejo-77-0001"))));
    deDos = corre(m_dos, QStringLiteral("recupera"), respaldo);
    EXPECT_TRUE(deDos.contains(QStringLiteral("está abierta en otro programa: un programa de otro usuario del sistema (su archivo "
                                              "viejo-77-0001 no se puede leer: permiso denegado)")))
        << deDos.toStdString();
    EXPECT_FALSE(deDos.contains(m_carpeta)) << deDos.toStdString();
}

// The mark of a backup of the first user that was killed: the second user's start removes it,
// and his backup and restore run; a mark the first user keeps to himself refuses them saying so.
TEST_P(CarpetaCompartidaTest, LaMarcaDeUnaOperacionMuertaDeUnUsuarioLaTomaElOtro)
{
    const QString respaldo = m_carpeta + QStringLiteral("/BUENO.gz");
    const QString enCurso = m_empresa + QLatin1String(kFinEnCurso);
    ASSERT_TRUE(mataEn(m_uno, QStringLiteral("respaldo"), QStringLiteral("copia"), m_carpeta + QStringLiteral("/UNO.gz")));
    ASSERT_TRUE(QFileInfo::exists(enCurso));
    const struct stat marca = estado(enCurso);
    EXPECT_EQ(marca.st_uid, m_uno.uid);
    EXPECT_EQ(marca.st_gid, m_grupo);
    EXPECT_EQ(marca.st_mode & 0777, mode_t(0660)) << std::oct << marca.st_mode;
    // The second user's start removes it.
    const QString inicio = corre(m_dos, QStringLiteral("inicio"));
    EXPECT_FALSE(QFileInfo::exists(enCurso)) << inicio.toStdString();
    // Killed again, the second user's backup and restore run past it.
    ASSERT_TRUE(mataEn(m_uno, QStringLiteral("respaldo"), QStringLiteral("copia"), m_carpeta + QStringLiteral("/UNO.gz")));
    const QString deDos = corre(m_dos, QStringLiteral("respaldo"), respaldo);
    EXPECT_TRUE(deDos.contains(QStringLiteral("COMPLETO"))) << deDos.toStdString();
    ASSERT_TRUE(mataEn(m_uno, QStringLiteral("respaldo"), QStringLiteral("copia"), m_carpeta + QStringLiteral("/UNO.gz")));
    const QString recupera = corre(m_dos, QStringLiteral("recupera"), respaldo);
    EXPECT_TRUE(recupera.contains(QStringLiteral("COMPLETO"))) << recupera.toStdString();
    EXPECT_FALSE(QFileInfo::exists(enCurso));

    // A mark the first user keeps to himself: the cause is said, never a folder that refuses
    // writing or a lost connection.
    ASSERT_NO_FATAL_FAILURE(soloDeUno(enCurso));
    const QString negado = QStringLiteral("CAJA: No se pudo señalar que la operación está en curso: el archivo Empresa.db.kvencurso, junto a "
                                          "la empresa, es de otro usuario del sistema y este usuario no tiene permiso para abrirlo (permiso "
                                          "denegado). No se hizo ningún cambio.");
    for (const char* operacion : {"respaldo", "recupera"}) {
        const QString salida = corre(m_dos, QString::fromLatin1(operacion), respaldo);
        EXPECT_TRUE(salida.contains(negado)) << operacion << "\n" << salida.toStdString();
        EXPECT_FALSE(salida.contains(QStringLiteral("COMPLETO"))) << operacion;
    }
    EXPECT_TRUE(QFileInfo::exists(enCurso));
}

// A backup one user saved in the group's folder is shared as the company file is: the other user
// restores it. One the other may not read is named as such, never taken for no backup at all.
TEST_P(CarpetaCompartidaTest, ElRespaldoDeUnUsuarioLoRecuperaElOtro)
{
    const QString respaldo = m_carpeta + QStringLiteral("/UNO.gz");
    const QString deUno = corre(m_uno, QStringLiteral("respaldo"), respaldo);
    ASSERT_TRUE(deUno.contains(QStringLiteral("COMPLETO"))) << deUno.toStdString();
    const struct stat st = estado(respaldo);
    EXPECT_EQ(st.st_uid, m_uno.uid);
    EXPECT_EQ(st.st_gid, m_grupo);
    EXPECT_EQ(st.st_mode & 0777, mode_t(0660)) << std::oct << st.st_mode;
    const QString deDos = corre(m_dos, QStringLiteral("recupera"), respaldo);
    EXPECT_TRUE(deDos.contains(QStringLiteral("COMPLETO"))) << deDos.toStdString();

    // One the first user keeps to himself.
    ASSERT_EQ(::chmod(QFile::encodeName(respaldo).constData(), 0600), 0);
    const QString negado = corre(m_dos, QStringLiteral("recupera"), respaldo);
    EXPECT_FALSE(negado.contains(QStringLiteral("COMPLETO"))) << negado.toStdString();
    EXPECT_TRUE(negado.contains(QStringLiteral("CAJA: No se puede leer el archivo ") + respaldo
                                + QStringLiteral(": este usuario del sistema no tiene permiso para leerlo (permiso denegado).")))
        << negado.toStdString();
    EXPECT_FALSE(negado.contains(QStringLiteral("No es un archivo de respaldos válido"))) << negado.toStdString();
}

// The marks folder an earlier version made (the first user's own group, no setgid bit, 0755)
// with a mark of his left in it: his next start puts both right, so the second user reads his
// mark, names him, and takes the one left behind.
TEST_P(CarpetaCompartidaTest, UnaCarpetaDeMarcasViejaSeReparaAlUsarla)
{
    const QString respaldo = m_carpeta + QStringLiteral("/BUENO.gz");
    ASSERT_TRUE(corre(m_dos, QStringLiteral("respaldo"), respaldo).contains(QStringLiteral("COMPLETO")));
    const QString equipos = m_empresa + QLatin1String(kv::kFinPresencia);
    ASSERT_TRUE(QDir().mkpath(equipos));
    ASSERT_EQ(::chown(QFile::encodeName(equipos).constData(), m_uno.uid, m_uno.gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(equipos).constData(), 0755), 0);
    const QString dejada = QDir(equipos).filePath(QStringLiteral("viejo-77-0001"));
    ASSERT_NO_FATAL_FAILURE(soloDeUno(dejada));
    QString salida, deDos;
    const bool llego = kvtest::correConPausaEn(
        QStringLiteral("DISABLED_CarpetaCompartidaHija.Corre"), QStringLiteral("presente"), QDir(m_marcas).filePath(QStringLiteral("pausa")),
        entorno(m_uno, QStringLiteral("presente")),
        [&] {
            const struct stat carpeta = estado(equipos);
            EXPECT_TRUE(carpeta.st_mode & S_ISGID) << std::oct << carpeta.st_mode;
            EXPECT_EQ(carpeta.st_gid, m_grupo);
            EXPECT_EQ(carpeta.st_mode & 0777, mode_t(0770)) << std::oct << carpeta.st_mode;
            for (const QString& n : QDir(equipos).entryList(QDir::Files)) {
                SCOPED_TRACE(n.toStdString());
                const struct stat marca = estado(QDir(equipos).filePath(n));
                EXPECT_EQ(marca.st_gid, m_grupo);
                EXPECT_EQ(marca.st_mode & 0777, mode_t(0660)) << std::oct << marca.st_mode;
            }
            deDos = corre(m_dos, QStringLiteral("recupera"), respaldo);
        },
        &salida, como(m_uno));
    EXPECT_TRUE(llego) << salida.toStdString();
    EXPECT_TRUE(deDos.contains(QStringLiteral("CAJA: La empresa Compartida S.A. está abierta en otro programa: kvuno en el equipo ")))
        << deDos.toStdString();
    EXPECT_FALSE(deDos.contains(QStringLiteral("no se puede leer"))) << deDos.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dejada)) << "the mark nobody holds is taken away";
}

KV_DB_TEST_SUITE(CarpetaCompartidaTest);

} // namespace pruebas_carpeta_compartida
