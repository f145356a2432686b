// Backup and restore of the company database on both engines: what is written, what is read
// back, and that a refusal, a failed step or a cancel leaves the company as it was.
#include "common/Foto.h"
#include "common/OtroProceso.h"
#include "common/TestDb.h"
#include "controls/nAdo.h"
#include "maintenance/test_respaldo_esquema.h"
#include "core/Ajustes.h"
#include "core/Globales.h"
#include "core/Gzip.h"
#include "core/Insta.h"
#include "core/Presencia.h"
#include "core/uFiles.h"
#include "maintenance/MotorBases.h"
#include "maintenance/RecuperaEmpresa.h"
#include "maintenance/RespaldoEmpresa.h"
#include "maintenance/Sobrantes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>

namespace pruebas_respaldo {
using namespace kv::maintenance;
using kvtest::Engine;

const QString kEmpresa = QStringLiteral("Peña Hermanos");

// A fixed disk whose free space is unread: backups written by hand go there in one volume.
class DiscoFijo : public IDiscos {
    bool removible(const QString&) override { return false; }
    qint64 libre(const QString&) override { return -1; }
};
constexpr int kEmpleados = 6;

class RespaldoTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }

    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        llena();
    }

    void exec(const QString& sql, const QVariantList& p = {})
    {
        ASSERT_GE(cnn().execute(sql, p), 0) << sql.toStdString() << " " << cnn().lastError().description.toStdString();
    }

    // Employees with their day rows, a few settings and locks: every kind of value.
    void llena()
    {
        exec(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (CIANOM, VERSION) VALUES (?, ?)"), {kEmpresa, Insta::VersionPrograma});
        for (int e = 1; e <= kEmpleados; ++e) {
            exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NTURNO) VALUES (?, ?, 1, 1)"),
                 {e, QStringLiteral("Empleado %1 O'Brien Muñoz").arg(e)});
            for (int d = 0; d < 20; ++d)
                exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1, REG_SALIDA1, REG_HEHORAS) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {QDateTime(QDate(2026, 11, 1).addDays(d), QTime(0, 0)), e, 800 + d, 1700, d * 0.25});
        }
        exec(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'NOTA', ?)"), {QStringLiteral("línea 1\nlínea 'dos'")});
        exec(QStringLiteral("INSERT INTO [USUARIOS LOCKS] (USUARIO_ID, COMPUTER_ID, Fecha, LOCK) VALUES (1, 'EQUIPO-B', ?, '')"),
             {QDateTime::currentDateTime()});
    }

    PeticionRespaldo peticion(const QString& nombre)
    {
        PeticionRespaldo p;
        p.destino = m_dir.filePath(nombre);
        p.empresa = kEmpresa;
        p.archivo = QStringLiteral("prueba");
        p.agrega = [this](const QString& t, const QString&) { m_log << t; };
        return p;
    }
    PeticionRecupera recupera(const QString& ruta)
    {
        PeticionRecupera p;
        p.respaldo = ruta;
        p.empresa = kEmpresa;
        return p;
    }

    QStringList difiere(const RegistroRespaldo& r) { return kvtest::difiereSalvoCadaCorrida(cnn(), r); }

    static qint64 cuenta(nConnection& c, const QString& sql)
    {
        return c.scalar(sql).toLongLong();
    }

    // The working files of this company: beside its file, or in the program's working folder.
    QStringList temporales()
    {
        QStringList out;
        const QFileInfo trabajo(trabajoDeEmpresa(cnn(), QString()));
        for (const QString& f : QDir(trabajo.absolutePath()).entryList(QDir::Files))
            if (f.startsWith(trabajo.fileName())) out << f;
        if (cnn().provider() == nProviderSqlite) {
            out.clear();
            const QFileInfo db(cnn().databaseName());
            for (const QString& f : QDir(db.absolutePath()).entryList(QDir::Files))
                if (f != db.fileName() && f != db.fileName() + QStringLiteral("-wal") && f != db.fileName() + QStringLiteral("-shm")) out << f;
        }
        return out;
    }

    QTemporaryDir m_dir;
    QStringList m_log;
};

TEST_P(RespaldoTest, RespaldoYRecuperacionDejanLaEmpresaComoEstaba)
{
    // A comment the company's schema holds goes with its backup and comes back with it.
    const QString esquema = GetParam() == Engine::Postgres ? cnn().scalar(QStringLiteral("SELECT current_schema()")).toString() : QString();
    if (GetParam() == Engine::Postgres) exec(QStringLiteral("COMMENT ON SCHEMA \"%1\" IS 'Planta norte'").arg(esquema));
    const RegistroRespaldo antes = registroDe(cnn());
    const qint64 bloqueos = cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM [USUARIOS LOCKS]"));
    const ResultadoRespaldo r = RealizaRespaldo(cnn(), peticion(QStringLiteral("empresa 20261215")));
    ASSERT_TRUE(r.completo) << r.mensaje.toStdString() << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso concluido satisfactoriamente."));
    EXPECT_EQ(r.destino, m_dir.filePath(QStringLiteral("EMPRESA 20261215.gz")));
    EXPECT_EQ(r.tipo, GetParam() == Engine::Sqlite ? kTipoSqlite : kTipoPostgres);
    ASSERT_EQ(r.archivos, QStringList{r.destino});
    EXPECT_TRUE(m_log.contains(QStringLiteral("Comprimiendo información...")));
    // Nothing written on the live database (but the folder setting), locks included.
    EXPECT_TRUE(difiere(antes).isEmpty());
    EXPECT_EQ(cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM [USUARIOS LOCKS]")), bloqueos);
    EXPECT_TRUE(temporales().isEmpty()) << temporales().join(QLatin1Char(',')).toStdString();

    // The working copies were made beside the company, or in a folder only this user reads.
    const QFileInfo trabajo(trabajoDeEmpresa(cnn(), QStringLiteral(".db")));
    if (GetParam() == Engine::Sqlite) {
        EXPECT_EQ(trabajo.absolutePath(), QFileInfo(cnn().databaseName()).absolutePath());
    } else {
        const QFileDevice::Permissions otros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                               | QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_EQ(QFileInfo(trabajo.absolutePath()).permissions() & otros, QFileDevice::Permissions()) << "a folder only this user reads";
    }
    EXPECT_FALSE(trabajo.absolutePath().startsWith(QDir::tempPath() + QStringLiteral("/kv_")));

    // The header: company, database, text, and the record: the data's MD5 and size and, on the
    // server, the rows of every table.
    EncabezadoRespaldo e;
    bool iniciar = false;
    QString info;
    const QStringList lineas = LeeEncabezado(r.destino, e, iniciar, info);
    EXPECT_TRUE(iniciar);
    EXPECT_EQ(e.empresa(), kEmpresa);
    EXPECT_EQ(e.archivo(), QStringLiteral("prueba"));
    EXPECT_EQ(e.baseDatos(), GetParam() == Engine::Sqlite ? QFileInfo(cnn().databaseName()).absoluteFilePath() : cnn().databaseName());
    EXPECT_EQ(lineas.value(0), QStringLiteral("Respaldo completo de ") + e.baseDatos());
    EXPECT_TRUE(lineas.value(2).startsWith(QStringLiteral("Generado el día "))) << lineas.value(2).toStdString();
    RegistroRespaldo reg;
    ASSERT_TRUE(RegistroRespaldo::lee(e.registro(), reg));
    EXPECT_DOUBLE_EQ(reg.programa, Insta::VersionPrograma);
    {
        const QString unido = m_dir.filePath(QStringLiteral("unido.gz"));
        EncabezadoRespaldo primero;
        ASSERT_TRUE(UneVolumenes(r.destino, unido, primero, cnn().provider()));
        QFile datos(unido);
        ASSERT_TRUE(datos.open(QIODevice::ReadOnly));
        const QByteArray gz = datos.readAll();
        HuellaDatos huella;
        huella(gz.constData(), gz.size());
        EXPECT_TRUE(huella.igualA(reg)) << reg.huella.toStdString() << " " << reg.bytes;
        EXPECT_EQ(QString::fromLatin1(QCryptographicHash::hash(gz, QCryptographicHash::Md5).toHex()), reg.huella);
        QFile::remove(unido);
    }
    EXPECT_EQ(reg.tablas.size(), GetParam() == Engine::Sqlite ? 0 : antes.tablas.size());
    for (const TablaVerificada& t : reg.tablas)
        if (t.tabla.compare(QStringLiteral("REGISTRO MOVIMIENTOS"), Qt::CaseInsensitive) == 0) { EXPECT_EQ(t.a.filas, kEmpleados * 20); }

    // The company changes; the restore puts it back as it was backed up.
    exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE > 2"));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOM = 'otro'"));
    boxes().clear();
    const ResultadoRecupera rr = RealizaRecuperacion(cnn(), recupera(r.destino));
    ASSERT_TRUE(rr.ok) << rr.mensaje.toStdString() << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Proceso concluido satisfactoriamente.")});
    ASSERT_TRUE(cnn().isOpen());
    EXPECT_TRUE(difiere(antes).isEmpty()) << difiere(antes).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM [USUARIOS LOCKS]")), 0);
    EXPECT_TRUE(temporales().isEmpty()) << temporales().join(QLatin1Char(',')).toStdString();
    // The connection works on the restored database as before, the engine's own functions with it.
    exec(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'DESPUES', 'x')"));
    EXPECT_EQ(cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE YEAR(REG_FCH) = 2026 AND MONTH(REG_FCH) = 11")),
              kEmpleados * 20);
    if (GetParam() == Engine::Postgres) {
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace WHERE nspname = ?"), {esquema})
                      .toString(),
                  QStringLiteral("Planta norte"));
    }
}

// A step that fails, or a refusal, leaves the company as it was, with no working file behind.
TEST_P(RespaldoTest, UnPasoFallidoDejaLaEmpresaComoEstaba)
{
    const ResultadoRespaldo bueno = RealizaRespaldo(cnn(), peticion(QStringLiteral("bueno")));
    ASSERT_TRUE(bueno.completo);
    exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1"));
    const RegistroRespaldo cambiada = registroDe(cnn());

    for (const char* paso : {"copia", "compresion", "volumenes"}) {
        boxes().clear();
        PeticionRespaldo p = peticion(QStringLiteral("fallido"));
        p.antesDe = [&](const QString& s) { return s != QLatin1String(paso); };
        const ResultadoRespaldo r = RealizaRespaldo(cnn(), p);
        EXPECT_FALSE(r.ok) << paso;
        EXPECT_EQ(boxes().prompts().value(boxes().prompts().size() - 1), QStringLiteral("RESPALDO CANCELADO.")) << paso;
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("FALLIDO.gz")))) << paso;
        EXPECT_TRUE(temporales().isEmpty()) << paso << temporales().join(QLatin1Char(',')).toStdString();
    }
    // A text the header cannot carry stops the backup before any file is written.
    boxes().clear();
    PeticionRespaldo largo = peticion(QStringLiteral("largo"));
    largo.archivo = QString(256, QLatin1Char('x'));
    EXPECT_FALSE(RealizaRespaldo(cnn(), largo).ok);
    EXPECT_EQ(boxes().prompts(), QStringList({QStringLiteral("No se puede respaldar: el texto del archivo tiene 256 caracteres y el respaldo admite 255."),
                                              QStringLiteral("RESPALDO CANCELADO.")}));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("LARGO.gz"))));
    EXPECT_TRUE(temporales().isEmpty());

    // A destination that exists is replaced only when the user says so.
    const QByteArray escrito = [&] {
        QFile f(bueno.destino);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    boxes().clear();
    boxes().queue(kv::vbNo);
    const ResultadoRespaldo noReemplaza = RealizaRespaldo(cnn(), peticion(QStringLiteral("bueno")));
    EXPECT_FALSE(noReemplaza.ok);
    EXPECT_EQ(boxes().prompts(), QStringList({QStringLiteral("El archivo '") + QFileInfo(bueno.destino).fileName() + QStringLiteral("' ya existe. ¿Desea reemplazarlo?"),
                                              QStringLiteral("RESPALDO CANCELADO.")}));
    QFile f(bueno.destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), escrito);

    const struct {
        const char* paso;
        bool recuperada;
    } pasos[] = {{"union", false}, {"descompresion", false}, {"verificacion", false},
                 {"aparte", false}, {"cambio", false},       {"borrado", true}};
    for (const auto& p : pasos) {
        boxes().clear();
        PeticionRecupera pr = recupera(bueno.destino);
        pr.antesDe = [&](const QString& s) { return s != QLatin1String(p.paso); };
        const ResultadoRecupera r = RealizaRecuperacion(cnn(), pr);
        EXPECT_EQ(r.ok, p.recuperada) << p.paso;
        ASSERT_TRUE(cnn().isOpen()) << p.paso;
        if (!p.recuperada) {
            EXPECT_TRUE(difiere(cambiada).isEmpty()) << p.paso;
            ASSERT_EQ(boxes().prompts().size(), 1) << p.paso;
            EXPECT_TRUE(boxes().prompts().first().endsWith(QStringLiteral("RECUPERACIÓN CANCELADA."))) << p.paso;
        } else {
            EXPECT_EQ(cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1")), 20);
        }
        const QStringList quedan = temporales();
        // A failed removal of the old database leaves it, named, for the user to delete, with the
        // note of the backup the company took.
        if (QString(p.paso) == QLatin1String("borrado") && GetParam() == Engine::Sqlite) {
            const QString db = QFileInfo(cnn().databaseName()).fileName();
            QStringList ordenados = quedan;
            ordenados.sort();
            EXPECT_EQ(ordenados, QStringList({db + QStringLiteral(".Respaldo"), db + QStringLiteral(".kvorigen")}));
            QFile::remove(cnn().databaseName() + QStringLiteral(".Respaldo"));
            QFile::remove(cnn().databaseName() + QStringLiteral(".kvorigen"));
        } else {
            EXPECT_TRUE(quedan.isEmpty()) << p.paso << quedan.join(QLatin1Char(',')).toStdString();
        }
        if (p.recuperada) exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1"));
    }
    if (GetParam() == Engine::Postgres) {
        // The old schema kept by the failed removal.
        const QString aparte = servidorDe(cnn(), QString()).esquema + QStringLiteral("_kvrespaldo");
        EXPECT_GE(cnn().execute(QStringLiteral("DROP SCHEMA IF EXISTS \"") + aparte + QStringLiteral("\" CASCADE")), 0);
    }
}

// Refusals before anything is replaced: other users, a newer program, another company, a kind
// that holds no database of this engine.
TEST_P(RespaldoTest, RechazosAntesDeReemplazar)
{
    const ResultadoRespaldo bueno = RealizaRespaldo(cnn(), peticion(QStringLiteral("bueno")));
    ASSERT_TRUE(bueno.completo);
    exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
    const RegistroRespaldo cambiada = registroDe(cnn());

    // The same backup recorded by a newer program.
    QByteArray bytes;
    {
        QFile f(bueno.destino);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    const qsizetype at = bytes.indexOf("PROGRAMA 2023.191");
    ASSERT_GT(at, 0);
    const QString nuevo = m_dir.filePath(QStringLiteral("NUEVO.gz"));
    {
        QByteArray n = bytes;
        n.replace(at, 17, "PROGRAMA 2031.005");
        QFile f(nuevo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(n);
    }
    // A backup of the other kind: a text file with a valid header.
    const QString texto = m_dir.filePath(QStringLiteral("texto"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esto no es una base de datos\n");
    }
    ASSERT_TRUE(kv::gzip::compressFile(texto, texto + QStringLiteral(".gz")).isEmpty());
    EncabezadoRespaldo e;
    QString error;
    const qint16 tipo = GetParam() == Engine::Sqlite ? kTipoSqlite : kTipoPostgres;
    ASSERT_TRUE(armaEncabezado(e, tipo, QDateTime::currentDateTime(), kEmpresa, QStringLiteral("x"), QString(), QString(), 0, error));
    DiscoFijo fijo;
    const QString basura = m_dir.filePath(QStringLiteral("BASURA.gz"));
    ASSERT_TRUE(CopiaRespaldo(texto + QStringLiteral(".gz"), basura, 0, e, fijo).completo);
    // A backup of the other engine, of another company; and a file that is no backup.
    EncabezadoRespaldo deOtroMotor;
    ASSERT_TRUE(armaEncabezado(deOtroMotor, tipo == kTipoSqlite ? kTipoPostgres : kTipoSqlite, QDateTime::currentDateTime(),
                               QStringLiteral("Otra empresa"), QStringLiteral("x"), QString(), QString(), 0, error));
    const QString otroMotor = m_dir.filePath(QStringLiteral("OTRO MOTOR.gz"));
    ASSERT_TRUE(CopiaRespaldo(texto + QStringLiteral(".gz"), otroMotor, 0, deOtroMotor, fijo).completo);
    const QString noEsRespaldo = m_dir.filePath(QStringLiteral("NO ES RESPALDO.gz"));
    ASSERT_TRUE(QFile::copy(texto, noEsRespaldo));
    // A volume whose compressed data were damaged after it was written (its gzip check fails).
    const QString danado = m_dir.filePath(QStringLiteral("DAÑADO.gz"));
    {
        QByteArray n = bytes;
        n[n.size() - 6] = char(n[n.size() - 6] ^ 0x5a);
        QFile f(danado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(n);
    }
    // One refusal, one box: its cause, then that nothing was restored.
    const auto cancelada = [](const QString& porQue) { return porQue + QStringLiteral("\n\nRECUPERACIÓN CANCELADA."); };

    // What the backup is for is read before "¿ESTÁ USTED SEGURO?": a refused one is never asked
    // about (the question's default answer, Cancel, would hide the refusal).
    const struct {
        QString ruta;
        QString empresa;
        int otros;
        QList<int> respuestas;
        QStringList cajas;
    } casos[] = {
        {bueno.destino, kEmpresa, 1, {},
         {QStringLiteral("Existen otros usuarios conectados a la base de datos.\nNo puede continuar con la operación.")}},
        {nuevo, kEmpresa, 0, {},
         {cancelada(QStringLiteral("El respaldo es de una versión más reciente del programa (2031.005); esta versión (2023.191) no puede recuperarlo."))}},
        {bueno.destino, QStringLiteral("Otra empresa"), 0, {kv::vbCancel},
         {QStringLiteral("Se desea recuperar un respaldo de la empresa 'Peña Hermanos' el cual es diferente a la empresa actualmente "
                         "instalada Otra empresa.\n\nLa recuperación reemplaza toda la información de la empresa: tomará el nombre "
                         "'Peña Hermanos' que tiene el respaldo, y sólo se podrá entrar con los usuarios y las claves del respaldo; los "
                         "usuarios y las claves de Otra empresa dejarán de servir.\n\n¿ESTÁ USTED SEGURO?")}},
        {basura, kEmpresa, 0, {},
         {cancelada(GetParam() == Engine::Sqlite ? QStringLiteral("El respaldo no contiene una base de datos SQLite.")
                                                 : QStringLiteral("El respaldo no contiene un archivo de pg_dump."))}},
        {m_dir.filePath(QStringLiteral("NO EXISTE.gz")), kEmpresa, 0, {}, {QStringLiteral("No existe respaldo.")}},
        {otroMotor, kEmpresa, 0, {},
         {cancelada(GetParam() == Engine::Sqlite ? QStringLiteral("Este respaldo pertenece a una base de datos PostgreSQL.")
                                                 : QStringLiteral("Este respaldo pertenece a una base de datos SQLite."))}},
        {nuevo, QStringLiteral("Otra empresa"), 0, {},
         {cancelada(QStringLiteral("El respaldo es de una versión más reciente del programa (2031.005); esta versión (2023.191) no puede recuperarlo."))}},
        {noEsRespaldo, QStringLiteral("Otra empresa"), 0, {}, {cancelada(QStringLiteral("No es un archivo de respaldos válido."))}},
        {danado, kEmpresa, 0, {}, {cancelada(QStringLiteral("El archivo 'DAÑADO.gz' no es un archivo gzip válido o está dañado."))}},
    };
    for (const auto& c : casos) {
        boxes().clear();
        for (int r : c.respuestas) boxes().queue(r);
        PeticionRecupera p = recupera(c.ruta);
        p.empresa = c.empresa;
        p.otrosUsuarios = [&] { return c.otros; };
        const ResultadoRecupera r = RealizaRecuperacion(cnn(), p);
        EXPECT_FALSE(r.ok) << c.ruta.toStdString();
        EXPECT_EQ(boxes().prompts(), c.cajas) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(difiere(cambiada).isEmpty());
        EXPECT_TRUE(temporales().isEmpty()) << temporales().join(QLatin1Char(',')).toStdString();
    }
    // An archive of a newer server than this one: refused before any question, naming both.
    if (GetParam() == Engine::Postgres) {
        const int este = versionMayorPg(cnn());
        const QByteArray suya = QStringLiteral("SERVIDOR %1").arg(este).toLatin1(), mas = QStringLiteral("SERVIDOR %1").arg(este + 3).toLatin1();
        const qsizetype en = bytes.indexOf(suya);
        ASSERT_GT(en, 0) << "the backup records its server";
        const QString deOtroServidor = m_dir.filePath(QStringLiteral("SERVIDOR NUEVO.gz"));
        {
            QByteArray n = bytes;
            n.replace(en, suya.size(), mas);
            QFile f(deOtroServidor);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(n);
        }
        boxes().clear();
        PeticionRecupera p = recupera(deOtroServidor);
        p.empresa = QStringLiteral("Otra empresa");
        EXPECT_FALSE(RealizaRecuperacion(cnn(), p).ok);
        EXPECT_EQ(boxes().prompts(),
                  QStringList{cancelada(QStringLiteral("El respaldo se hizo en un servidor de PostgreSQL de la versión %1 y este servidor es "
                                                       "de la versión %2: un servidor sólo recupera respaldos de su versión o de una "
                                                       "anterior. Recupérelo en un servidor de la versión %1 o más reciente.")
                                            .arg(este + 3)
                                            .arg(este))});
        EXPECT_TRUE(difiere(cambiada).isEmpty());
        EXPECT_TRUE(temporales().isEmpty());
    }
    // On the server the archive restores into its own schema: one that another company holds is
    // never touched.
    // Refused before any question as well, when the other company's name differs.
    if (GetParam() == Engine::Postgres) {
        kvtest::TestDb otra(Engine::Postgres);
        ASSERT_TRUE(otra.ok() && otra.createSchema());
        for (const QString& empresa : {kEmpresa, QStringLiteral("Otra empresa")}) {
            boxes().clear();
            PeticionRecupera p = recupera(bueno.destino);
            p.empresa = empresa;
            const ResultadoRecupera r = RealizaRecuperacion(otra.cnn(), p);
            EXPECT_FALSE(r.ok);
            ASSERT_EQ(boxes().prompts().size(), 1) << boxes().prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(boxes().prompts().first().endsWith(QStringLiteral("que ya existe en el servidor.\n\nRECUPERACIÓN CANCELADA.")))
                << boxes().prompts().first().toStdString();
            EXPECT_TRUE(difiere(cambiada).isEmpty());
            EXPECT_EQ(otra.cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")).toInt(), 0);
        }
    }
    // Another company's backup, confirmed, is restored.
    boxes().clear();
    boxes().queue(kv::vbOK);
    PeticionRecupera p = recupera(bueno.destino);
    p.empresa = QStringLiteral("Otra empresa");
    EXPECT_TRUE(RealizaRecuperacion(cnn(), p).ok);
    EXPECT_EQ(cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")), kEmpleados * 20);
}

// A company file another program holds is refused before any work or question, naming the company
// and each program (a station signs nobody in), never the file's path; a program that ended
// without saying so is not named.
TEST_P(RespaldoTest, RecuperacionDeUnaEmpresaAbiertaEnOtroPrograma)
{
    if (GetParam() != Engine::Sqlite) GTEST_SKIP() << "a server company is restored beside the one in use";
    const ResultadoRespaldo bueno = RealizaRespaldo(cnn(), peticion(QStringLiteral("bueno")));
    ASSERT_TRUE(bueno.completo);
    exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
    const RegistroRespaldo cambiada = registroDe(cnn());
    kv::anunciaPresencia(cnn().databaseName(), QStringLiteral("ADMINISTRADOR en el equipo EQUIPO-A"));
    const auto sinPresencia = qScopeGuard([] { kv::retiraPresencia(); });
    {
        // What a program killed before it could remove its mark leaves.
        QFile muerto(cnn().databaseName() + QStringLiteral(".kvequipos/EQUIPO-D-77-1"));
        ASSERT_TRUE(muerto.open(QIODevice::WriteOnly));
        muerto.write("ALGUIEN en el equipo EQUIPO-D");
    }
    auto estacion = std::make_unique<kv::Presencia>(cnn().databaseName(), QStringLiteral("la estación de lectura de relojes del equipo EQUIPO-C"));
    const struct {
        const char* caso;
        QString empresa;
        QStringList otros;
    } casos[] = {
        {"la misma empresa", kEmpresa, {QStringLiteral("la estación de lectura de relojes del equipo EQUIPO-C")}},
        {"otra empresa, sin preguntar", QStringLiteral("Otra empresa"), {QStringLiteral("la estación de lectura de relojes del equipo EQUIPO-C")}},
        {"dos programas", kEmpresa, {QStringLiteral("la estación de lectura de relojes del equipo EQUIPO-C"), QStringLiteral("CAPTURISTA en el equipo EQUIPO-B")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::unique_ptr<kv::Presencia> segunda;
        if (c.otros.size() > 1) segunda = std::make_unique<kv::Presencia>(cnn().databaseName(), c.otros.at(1));
        boxes().clear();
        m_log.clear();
        PeticionRecupera p = recupera(bueno.destino);
        p.empresa = c.empresa;
        EXPECT_FALSE(RealizaRecuperacion(cnn(), p).ok);
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La empresa %1 está abierta en %2: %3. Ciérrela allí e intente de nuevo."
                                                                "\n\nRECUPERACIÓN CANCELADA.")
                                                     .arg(c.empresa, c.otros.size() > 1 ? QStringLiteral("otros programas") : QStringLiteral("otro programa"),
                                                          c.otros.size() > 1 ? c.otros.join(QStringLiteral(" y ")) : c.otros.first())});
        EXPECT_TRUE(m_log.filter(QStringLiteral("Copiando")).isEmpty()) << m_log.join(QLatin1Char('|')).toStdString();
        kvtest::fotoCaja(QStringLiteral("recupera_empresa_abierta"), boxes().prompts().value(0), kv::vbExclamation, QStringLiteral("Recuperación"));
        EXPECT_TRUE(difiere(cambiada).isEmpty());
    }
    // The station closes: the restore goes on; the mark the dead program left is gone.
    estacion.reset();
    boxes().clear();
    EXPECT_TRUE(RealizaRecuperacion(cnn(), recupera(bueno.destino)).ok) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")), kEmpleados * 20);
    EXPECT_FALSE(QFileInfo::exists(cnn().databaseName() + QStringLiteral(".kvequipos/EQUIPO-D-77-1")));
}

// The backup's folder setting cannot be written while another connection holds the company: the
// box says why, and the backup, whole, does not end as if all had gone well.
TEST_P(RespaldoTest, UnAjusteNoGuardadoNoTerminaSatisfactoriamente)
{
    const bool sqlite = GetParam() == Engine::Sqlite;
    Globales::setRetryPause(0);
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    if (sqlite) {
        ASSERT_GE(otra->execute(QStringLiteral("BEGIN EXCLUSIVE")), 0);
        exec(QStringLiteral("PRAGMA busy_timeout=20"));
    } else {
        exec(QStringLiteral("SET lock_timeout = '50ms'"));
        ASSERT_TRUE(otra->beginTrans());
        ASSERT_GE(otra->execute(QStringLiteral("LOCK TABLE registro IN EXCLUSIVE MODE")), 0);
    }
    boxes().queue(kv::vbCancel);
    const ResultadoRespaldo r = RealizaRespaldo(cnn(), peticion(QStringLiteral("ocupada")));
    if (sqlite) otra->execute(QStringLiteral("ROLLBACK"));
    else otra->rollbackTrans();
    EXPECT_TRUE(r.completo);
    ASSERT_GE(boxes().prompts().size(), 2) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes().prompts().first().contains(QStringLiteral("Rutina: RegisterPut\n\n"))
                && boxes().prompts().first().contains(QStringLiteral("La base de datos está ocupada por otro usuario.")))
        << boxes().prompts().first().toStdString();
    EXPECT_FALSE(boxes().prompts().contains(QStringLiteral("Proceso concluido satisfactoriamente.")));
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("Proceso concluido: el respaldo quedó completo, pero no se guardó su carpeta como la "
                                                          "propuesta para el próximo respaldo.")))
        << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

// Data that are not the ones the backup recorded (another backup's data under its header, as a
// damaged backup would read) never replace the company: the check fails before anything is.
TEST_P(RespaldoTest, DatosQueNoSonLosRespaldadosNoSeRecuperan)
{
    const ResultadoRespaldo a = RealizaRespaldo(cnn(), peticion(QStringLiteral("a")));
    ASSERT_TRUE(a.completo);
    exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1"));
    const ResultadoRespaldo b = RealizaRespaldo(cnn(), peticion(QStringLiteral("b")));
    ASSERT_TRUE(b.completo);
    exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
    const RegistroRespaldo vacia = registroDe(cnn());

    EncabezadoRespaldo deA, deB;
    {
        QFile f(a.destino);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly) && leeEncabezado(f, deA));
    }
    const QString datosDeB = m_dir.filePath(QStringLiteral("b.gz.datos"));
    ASSERT_TRUE(UneVolumenes(b.destino, datosDeB, deB, cnn().provider()));
    DiscoFijo fijo;
    const QString mezcla = m_dir.filePath(QStringLiteral("MEZCLA.gz"));
    ASSERT_TRUE(CopiaRespaldo(datosDeB, mezcla, 0, deA, fijo).completo);
    boxes().clear();
    EXPECT_FALSE(RealizaRecuperacion(cnn(), recupera(mezcla)).ok);
    EXPECT_EQ(boxes().prompts(), QStringList({QStringLiteral("El respaldo está dañado: sus datos no son los que se respaldaron.\n\n"
                                                             "RECUPERACIÓN CANCELADA.")}));
    EXPECT_TRUE(difiere(vacia).isEmpty());
    EXPECT_TRUE(temporales().isEmpty()) << temporales().join(QLatin1Char(',')).toStdString();
    // The same data under their own header restore.
    ASSERT_TRUE(RealizaRecuperacion(cnn(), recupera(b.destino)).ok);
    EXPECT_EQ(cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")), (kEmpleados - 1) * 20);
}

// The filtered backup: a new SQLite database with the listed employees only; a field the new
// database lacks is asked about and the backup ends as not completed.
TEST_P(RespaldoTest, RespaldoFiltradoPorEmpleados)
{
    const RegistroRespaldo antes = registroDe(cnn());
    auto abreCopia = [&](const ResultadoRespaldo& r, nConnection& n) {
        EncabezadoRespaldo e;
        const QString unido = m_dir.filePath(QStringLiteral("unido.gz"));
        ASSERT_TRUE(UneVolumenes(r.destino, unido, e, nProviderSqlite));
        HuellaDatos huella;
        ASSERT_TRUE(kv::gzip::decompressFile(unido, m_dir.filePath(QStringLiteral("unido")), 1 << 30, std::ref(huella)).isEmpty());
        ASSERT_TRUE(n.openSqlite(m_dir.filePath(QStringLiteral("unido")), false, true));
        RegistroRespaldo reg;
        ASSERT_TRUE(RegistroRespaldo::lee(e.registro(), reg));
        EXPECT_TRUE(huella.igualA(reg));
    };
    // A text that is no selection, as the selection boxes read it, stops the backup before it
    // writes anything.
    for (const char* malo : {"1 2", "3--4", "4-"}) {
        boxes().clear();
        PeticionRespaldo q = peticion(QStringLiteral("malo"));
        q.empleados = QString::fromLatin1(malo);
        const ResultadoRespaldo r = RealizaRespaldo(cnn(), q);
        EXPECT_FALSE(r.ok) << malo;
        EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("La selección de \"Respaldar sólo a empleado no.\" no es válida: escriba "
                                                             "números o rangos separados por comas (por ejemplo 1,3,5-12)."))
            << malo;
        EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("malo*")}).isEmpty()) << malo;
    }
    boxes().clear();
    PeticionRespaldo p = peticion(QStringLiteral("filtrado"));
    p.empleados = QStringLiteral("1, 4-5");
    const ResultadoRespaldo r = RealizaRespaldo(cnn(), p);
    ASSERT_TRUE(r.completo) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.tipo, kTipoSqlite);
    {
        nConnection n;
        abreCopia(r, n);
        EXPECT_EQ(cuenta(n, QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS]")), 3);
        EXPECT_EQ(cuenta(n, QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE IN (1, 4, 5)")), 60);
        EXPECT_EQ(cuenta(n, QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")), 60);
        EXPECT_EQ(n.scalar(QStringLiteral("SELECT VALOR FROM REGISTRO WHERE CLAVE = 'NOTA'")).toString(), QStringLiteral("línea 1\nlínea 'dos'"));
        EXPECT_EQ(cuenta(n, QStringLiteral("SELECT COUNT(*) FROM [USUARIOS LOCKS]")), 0);
    }
    QFile::remove(m_dir.filePath(QStringLiteral("unido")));
    EXPECT_TRUE(difiere(antes).isEmpty()) << "nothing stamped on the live database";

    // A field the catalogue lacks: Yes leaves it out, No then Yes leaves the table out; either
    // way the backup is not complete.
    exec(QStringLiteral("ALTER TABLE [CATALOGO EMPLEADOS] ADD COLUMN EXTRA_KV INTEGER"));
    const struct {
        QList<int> respuestas;
        qint64 empleados; // -1: table left out
    } casos[] = {{{kv::vbYes}, 3}, {{kv::vbNo, kv::vbYes}, -1}};
    int n = 0;
    for (const auto& c : casos) {
        boxes().clear();
        for (int a : c.respuestas) boxes().queue(a);
        PeticionRespaldo q = peticion(QStringLiteral("incompleto%1").arg(++n));
        q.empleados = QStringLiteral("1,4-5");
        const ResultadoRespaldo ri = RealizaRespaldo(cnn(), q);
        EXPECT_TRUE(ri.ok);
        EXPECT_FALSE(ri.completo);
        ASSERT_FALSE(boxes().prompts().isEmpty());
        EXPECT_EQ(boxes().prompts().first(),
                  QStringLiteral("En la tabla destino [CATALOGO EMPLEADOS]  no existe el campo 'EXTRA_KV' ¿Desea eliminarlo?")
                      .replace(QStringLiteral("EXTRA_KV"), GetParam() == Engine::Sqlite ? QStringLiteral("EXTRA_KV") : QStringLiteral("extra_kv")));
        EXPECT_EQ(boxes().prompts().last(), QStringLiteral("El respaldo no se completó."));
        nConnection copia;
        abreCopia(ri, copia);
        EXPECT_EQ(cuenta(copia, QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS]")), qMax<qint64>(0, c.empleados));
        QFile::remove(m_dir.filePath(QStringLiteral("unido")));
    }
}

TEST_P(RespaldoTest, VolumenesYCompactacion)
{
    // Volumes of 1,024,000 bytes need more data than the fixture has.
    QRandomGenerator g(110);
    QByteArray azar(300, Qt::Uninitialized);
    ASSERT_TRUE(cnn().beginTrans());
    for (int i = 0; i < 6000; ++i) {
        for (char& b : azar) b = char(g.generate() & 0xFF);
        exec(QStringLiteral("INSERT INTO [Registros MEMO] (CLAVE, VALOR) VALUES (?, ?)"), {QStringLiteral("k%1").arg(i), QString::fromLatin1(azar.toBase64())});
    }
    ASSERT_TRUE(cnn().commitTrans());
    // Freed pages that the compaction gives back.
    exec(QStringLiteral("DELETE FROM [Registros MEMO] WHERE CLAVE LIKE 'k1%'"));
    if (GetParam() == Engine::Sqlite) exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const qint64 tamAntes = QFileInfo(cnn().databaseName()).size();
    const RegistroRespaldo antes = registroDe(cnn());
    PeticionRespaldo p = peticion(QStringLiteral("partido"));
    p.separar = true;
    p.compactar = GetParam() == Engine::Sqlite;
    const ResultadoRespaldo r = RealizaRespaldo(cnn(), p);
    ASSERT_TRUE(r.completo) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_GE(r.archivos.size(), 2);
    for (int i = 0; i + 1 < r.archivos.size(); ++i) EXPECT_EQ(QFileInfo(r.archivos.at(i)).size(), kVolumenInternet);
    EXPECT_TRUE(difiere(antes).isEmpty());
    EXPECT_TRUE(temporales().isEmpty()) << temporales().join(QLatin1Char(',')).toStdString();
    if (GetParam() == Engine::Sqlite) {
        exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        EXPECT_LT(QFileInfo(cnn().databaseName()).size(), tamAntes * 9 / 10) << "the company file was compacted";
    }
    exec(QStringLiteral("DELETE FROM [Registros MEMO]"));
    const ResultadoRecupera rr = RealizaRecuperacion(cnn(), recupera(r.destino));
    ASSERT_TRUE(rr.ok) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(difiere(antes).isEmpty());
}

// A backup, a compacted one and a restore leave the open company the program's: another process
// still finds it in use, keeps its journal and reads at once what the program saves next. (An
// SQLite file's locks: a server company has none.)
TEST_P(RespaldoTest, TrasRespaldarYRecuperarLaEmpresaSigueEnUso)
{
    if (GetParam() != Engine::Sqlite) GTEST_SKIP() << "los cerrojos son de un archivo SQLite";
    const auto enUso = [this](const QString& tras) {
        SCOPED_TRACE(tras.toStdString());
        kvtest::OtroProceso otro(cnn().databaseName());
        EXPECT_EQ(otro.cerrojos().toStdString(), "base=lectura memoria=lectura");
        EXPECT_TRUE(otro.abreYCierraDejandoElWal());
        exec(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, ?, 'x')"), {tras});
        EXPECT_EQ(otro.lee(QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE CLAVE = '%1'").arg(tras)).toStdString(), "1");
    };
    enUso(QStringLiteral("al empezar"));
    ASSERT_TRUE(RealizaRespaldo(cnn(), peticion(QStringLiteral("simple"))).completo);
    enUso(QStringLiteral("tras el respaldo"));
    PeticionRespaldo p = peticion(QStringLiteral("compactado"));
    p.compactar = true;
    const ResultadoRespaldo r = RealizaRespaldo(cnn(), p);
    ASSERT_TRUE(r.completo) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(r.sinCompactar.isEmpty()) << r.sinCompactar.toStdString();
    enUso(QStringLiteral("tras el respaldo compactado"));
    ASSERT_TRUE(RealizaRecuperacion(cnn(), recupera(r.destino)).ok) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    enUso(QStringLiteral("tras la recuperación"));
}

// The compaction replaces the company file by the copy: a row written on the company after the
// copy was taken, or another station that signs in or only has the company open, stops it. The
// backup is written whole all the same and the closing message says why it was not compacted;
// the company keeps what was written. A server company is never compacted: the same sign-in
// leaves its backup whole.
TEST_P(RespaldoTest, OtroEquipoDuranteLaCompactacionNoCuestaElRespaldo)
{
    const bool sqlite = GetParam() == Engine::Sqlite;
    const struct {
        const char* caso;
        const char* paso;  // when the other station comes in
        bool escribe;      // it signs in (its sign-in row), or only opens the company and reads
        bool propia;       // the write is this program's own connection's
        const char* porque;
    } casos[] = {
        {"escritura propia", "compactacion", true, true, "La base de datos cambió mientras se copiaba."},
        {"entra otro equipo", "compactacion", true, false, "La base de datos cambió mientras se copiaba."},
        {"otro equipo la tiene abierta", "copia", false, false, "Otro programa la tiene abierta."},
    };
    // This program is signed in on the company: the one making the backup is never named as another.
    kv::anunciaPresencia(cnn().databaseName(), QStringLiteral("ADMINISTRADOR en el equipo EQUIPO-A"));
    const auto sinPresencia = qScopeGuard([] { kv::retiraPresencia(); });
    for (const auto& c : casos) {
        boxes().clear();
        exec(QStringLiteral("DELETE FROM [USUARIOS LOCKS] WHERE COMPUTER_ID = 'EQUIPO-C'"));
        std::unique_ptr<nConnection> otro;
        std::unique_ptr<kv::Presencia> suya; // the other program's, as it tells the others who it is
        // A server backup has no compaction step: the station comes in after the copy.
        const QString cuando = sqlite || qstrcmp(c.paso, "compactacion") != 0 ? QString::fromLatin1(c.paso) : QStringLiteral("compresion");
        bool entro = false;
        PeticionRespaldo p = peticion(QStringLiteral("compacta ") + QString::fromLatin1(c.caso));
        p.compactar = true;
        p.antesDe = [&](const QString& paso) {
            if (paso != cuando || entro) return true;
            entro = true;
            if (c.propia) {
                exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOM = 'escrito' WHERE NTRAB = 1"));
                return true;
            }
            otro = db().openAnother();
            EXPECT_TRUE(otro) << c.caso;
            if (!otro) return false;
            if (sqlite)
                suya = std::make_unique<kv::Presencia>(cnn().databaseName(), c.escribe ? QStringLiteral("CAPTURISTA en el equipo EQUIPO-C")
                                                                                       : QStringLiteral("la estación de lectura de relojes del equipo EQUIPO-C"));
            if (c.escribe)
                EXPECT_EQ(otro->execute(QStringLiteral("INSERT INTO [USUARIOS LOCKS] (USUARIO_ID, COMPUTER_ID, Fecha, LOCK) VALUES (2, 'EQUIPO-C', ?, '')"),
                                        {QDateTime::currentDateTime()}),
                          1)
                    << c.caso;
            else
                EXPECT_EQ(otro->scalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS]")).toInt(), kEmpleados) << c.caso;
            return true;
        };
        const ResultadoRespaldo r = RealizaRespaldo(cnn(), p);
        otro.reset();
        suya.reset();
        EXPECT_TRUE(entro) << c.caso;
        const QString cajas = boxes().prompts().join(QLatin1Char('|'));
        EXPECT_TRUE(r.completo) << c.caso << " " << cajas.toStdString();
        ASSERT_FALSE(r.archivos.isEmpty()) << c.caso;
        EXPECT_TRUE(QFileInfo::exists(r.destino)) << c.caso;
        if (sqlite) {
            // What happened first, then why and what to do; the closing box agrees with it.
            ASSERT_EQ(boxes().prompts().size(), 2) << c.caso << " " << cajas.toStdString();
            const QString aviso = boxes().prompts().first();
            EXPECT_TRUE(aviso.startsWith(QStringLiteral("El respaldo quedó completo y se puede recuperar, pero la base de datos de la "
                                                        "empresa Peña Hermanos no se compactó. ")))
                << c.caso << " " << aviso.toStdString();
            EXPECT_TRUE(aviso.contains(QStringLiteral("Para un respaldo compactado, "))) << c.caso << " " << aviso.toStdString();
            EXPECT_FALSE(aviso.contains(QFileInfo(cnn().databaseName()).fileName())) << c.caso << " " << aviso.toStdString();
            EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso concluido: el respaldo quedó completo, sin compactar la base de datos."));
            EXPECT_TRUE(r.sinCompactar.contains(QString::fromUtf8(c.porque))) << c.caso << " " << r.sinCompactar.toStdString();
            kvtest::fotoCaja(QStringLiteral("sin_compactar_") + QString::fromLatin1(c.caso).replace(QLatin1Char(' '), QLatin1Char('_')), aviso,
                             kv::vbExclamation, QStringLiteral("Respaldo de información"));
            // Every other program that holds the company is named, a station that signs nobody in
            // too; this one never.
            EXPECT_FALSE(aviso.contains(QStringLiteral("ADMINISTRADOR"))) << c.caso << " " << aviso.toStdString();
            if (!c.propia) {
                EXPECT_TRUE(aviso.endsWith(QStringLiteral("Tienen abierta la empresa:\n    ")
                                           + (c.escribe ? QStringLiteral("CAPTURISTA en el equipo EQUIPO-C")
                                                        : QStringLiteral("la estación de lectura de relojes del equipo EQUIPO-C"))))
                    << c.caso << " " << aviso.toStdString();
            }
        } else {
            EXPECT_EQ(boxes().prompts().value(boxes().prompts().size() - 1), QStringLiteral("Proceso concluido satisfactoriamente.")) << c.caso;
            EXPECT_TRUE(r.sinCompactar.isEmpty()) << c.caso;
        }
        if (c.propia) {
            EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 1")).toString().trimmed(), QStringLiteral("escrito"));
        } else if (c.escribe) {
            EXPECT_EQ(cuenta(cnn(), QStringLiteral("SELECT COUNT(*) FROM [USUARIOS LOCKS] WHERE COMPUTER_ID = 'EQUIPO-C'")), 1) << c.caso;
        }
        EXPECT_TRUE(temporales().isEmpty()) << c.caso << " " << temporales().join(QLatin1Char(',')).toStdString();
    }
}

// What a backup and a restore write is readable by this user alone, whatever the umask: every
// working file and volume as each step finds it, and the folders the backup made. The company's
// own file keeps its mode through the compaction and the restore (stations may share it).
TEST_P(RespaldoTest, LoQueEscribenRespaldoYRecuperacionEsPrivado)
{
    const bool sqlite = GetParam() == Engine::Sqlite;
    const mode_t antes = ::umask(022);
    const QFileDevice::Permissions compartida = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    if (sqlite) {
        ASSERT_TRUE(QFile::setPermissions(cnn().databaseName(), compartida));
    }
    const QString carpeta = m_dir.filePath(QStringLiteral("nueva/respaldos"));
    const QFileInfo trabajo(trabajoDeEmpresa(cnn(), QString()));
    const QFileInfo empresa(cnn().databaseName());
    QStringList abiertos;
    // Every file of the backups' folder, and this company's in the working folder but its own
    // file (the old one set aside by a swap, and the new one about to take its name, included).
    auto revisa = [&](const QString& paso) {
        for (const auto& [d, prefijo] : {std::pair(carpeta, QString()), std::pair(trabajo.absolutePath(), sqlite ? empresa.fileName() : trabajo.fileName())}) {
            QDir dir(d);
            for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
                if (!f.fileName().startsWith(prefijo)) continue;
                if (sqlite && f.absolutePath() == empresa.absolutePath()
                    && (f.fileName() == empresa.fileName() || f.fileName() == empresa.fileName() + QLatin1String(kFinAparte)
                        || f.fileName().startsWith(empresa.fileName() + QLatin1Char('-'))))
                    continue;
                // The swap's new file takes the company's mode just before it takes its name.
                const bool nueva = f.fileName() == empresa.fileName() + QLatin1String(kFinCompacta)
                                   || f.fileName() == empresa.fileName() + QLatin1String(kFinRecupera);
                if (sqlite && nueva && (paso == QLatin1String("aparte") || paso == QLatin1String("cambio"))
                    && (f.permissions() & 0x0077) == (compartida & 0x0077))
                    continue;
                if (f.permissions() & 0x0077) abiertos << paso + QLatin1Char(' ') + f.fileName() + QStringLiteral(" %1").arg(int(f.permissions()), 0, 16);
            }
        }
        return true;
    };
    PeticionRespaldo p = peticion(QStringLiteral("nueva/respaldos/privado"));
    p.compactar = sqlite;
    p.antesDe = revisa;
    const ResultadoRespaldo r = RealizaRespaldo(cnn(), p);
    ASSERT_TRUE(r.completo) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    revisa(QStringLiteral("respaldo"));
    for (const QString& d : {m_dir.filePath(QStringLiteral("nueva")), carpeta})
        EXPECT_EQ(QFileInfo(d).permissions() & 0x0777, 0x0700) << d.toStdString();
    PeticionRecupera pr = recupera(r.destino);
    pr.antesDe = revisa;
    ASSERT_TRUE(RealizaRecuperacion(cnn(), pr).ok) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    ::umask(antes);
    EXPECT_TRUE(abiertos.isEmpty()) << abiertos.join(QLatin1Char(',')).toStdString();
    if (sqlite) {
        EXPECT_EQ(QFile::permissions(cnn().databaseName()) & 0x0077, int(compartida & 0x0077));
    }
}

// Backups of two companies share a folder: the sign-in of one settles only its own company's
// leftovers there, and the other's backup, running meanwhile, is written whole.
TEST_P(RespaldoTest, LaEntradaDeOtraEmpresaDejaEnteroElRespaldoEnCurso)
{
    kvtest::TestDb otra(GetParam());
    ASSERT_TRUE(otra.ok() && otra.createSchema());
    ASSERT_GE(otra.cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'RSETUP0', ?)"), {m_dir.path()}), 1);
    // What a killed backup of the other company left in the folder.
    const QString suyo = m_dir.filePath(QStringLiteral("suyo.gz.") + marcaDeEmpresa(otra.cnn()) + QLatin1String(kFinVolumenNuevo));
    {
        QFile f(suyo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList avisos;
    PeticionRespaldo p = peticion(QStringLiteral("en curso"));
    p.separar = true;
    p.antesDe = [&](const QString& paso) {
        // Every volume is written, none read back yet.
        if (paso == QLatin1String("revision")) avisos = AsientaAlAbrir(otra.cnn());
        return true;
    };
    const ResultadoRespaldo r = RealizaRespaldo(cnn(), p);
    EXPECT_TRUE(r.completo) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(r.destino));
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Se encontró el archivo %1, de un respaldo que no terminó. El respaldo anterior quedó como "
                                                 "estaba; se borró el archivo sobrante.")
                                      .arg(suyo)});
    EXPECT_FALSE(QFileInfo::exists(suyo));
}

// A restore's working files go before its mark: a station that signs in as soon as the restore
// has done its work (here while it offers the update) finds nothing of it to settle.
TEST_P(RespaldoTest, LaEntradaTrasLaRecuperacionNoLaDaPorInconclusa)
{
    exec(QStringLiteral("UPDATE [INSTALACION DE EMPRESA] SET VERSION = 2020.001"));
    const ResultadoRespaldo r = RealizaRespaldo(cnn(), peticion(QStringLiteral("antiguo")));
    ASSERT_TRUE(r.completo);
    QStringList avisos;
    bool entro = false;
    PeticionRecupera pr = recupera(r.destino);
    pr.actualiza = [&] {
        entro = true;
        if (GetParam() == Engine::Sqlite) {
            nAdo ado;
            ado.setAdoCnProvider(adoJet);
            ado.setAdoJetDatabase(cnn().databaseName());
            avisos << AsientaAntesDeAbrir(ado);
        }
        std::unique_ptr<nConnection> otro = db().openAnother();
        ASSERT_TRUE(otro);
        avisos << AsientaAlAbrir(*otro);
    };
    boxes().queue(kv::vbOK);
    boxes().queue(kv::vbOK);
    EXPECT_TRUE(RealizaRecuperacion(cnn(), pr).ok) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(entro);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(temporales().isEmpty()) << temporales().join(QLatin1Char(',')).toStdString();
}

// A backup of an older database is restored and offers the upgrade; one without the record
// (an older program's) is checked on the restored copy.
TEST_P(RespaldoTest, RespaldoAntiguoOfreceLaActualizacion)
{
    exec(QStringLiteral("UPDATE [INSTALACION DE EMPRESA] SET VERSION = 2020.001"));
    const ResultadoRespaldo r = RealizaRespaldo(cnn(), peticion(QStringLiteral("antiguo")));
    ASSERT_TRUE(r.completo);
    const RegistroRespaldo antes = registroDe(cnn());
    // The same data under a header that records nothing.
    EncabezadoRespaldo e;
    const QString unido = m_dir.filePath(QStringLiteral("unido.gz"));
    ASSERT_TRUE(UneVolumenes(r.destino, unido, e, cnn().provider()));
    EncabezadoRespaldo sinRegistro;
    QString error;
    ASSERT_TRUE(armaEncabezado(sinRegistro, e.tipo, deFechaOle(e.fecha), e.empresa(), e.baseDatos(), e.archivo(), QString(), 0, error));
    DiscoFijo fijo;
    const QString viejo = m_dir.filePath(QStringLiteral("VIEJO.gz"));
    ASSERT_TRUE(CopiaRespaldo(unido, viejo, 0, sinRegistro, fijo).completo);

    const QString pregunta = QStringLiteral("Se realizaron cambios importantes en la estructura de la base de datos. Para el correcto "
                                            "funcionamiento del sistema es necesario su actualización. Se procederá a actualizar la "
                                            "versión de la base de datos.");
    const struct {
        QString ruta;
        int respuesta;
        bool actualiza;
    } casos[] = {{viejo, kv::vbCancel, false}, {r.destino, kv::vbOK, true}};
    for (const auto& c : casos) {
        exec(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
        boxes().clear();
        boxes().queue(kv::vbOK);
        boxes().queue(c.respuesta);
        bool actualizada = false;
        PeticionRecupera p = recupera(c.ruta);
        p.actualiza = [&] { actualizada = true; };
        const ResultadoRecupera rr = RealizaRecuperacion(cnn(), p);
        ASSERT_TRUE(rr.ok) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_DOUBLE_EQ(rr.version, 2020.001);
        EXPECT_EQ(actualizada, c.actualiza);
        QStringList esperadas = {QStringLiteral("Proceso concluido satisfactoriamente."), pregunta};
        if (!c.actualiza) esperadas << QStringLiteral("No se olvide de actualizar lo más rápidamente posible en el menú de Utilerías-Reparar base de datos.");
        EXPECT_EQ(boxes().prompts(), esperadas);
        EXPECT_TRUE(difiere(antes).isEmpty()) << difiere(antes).join(QLatin1Char(',')).toStdString();
    }
}

KV_DB_TEST_SUITE(RespaldoTest);

// A company as the program makes one on the server: a database of its own, in its schema public.
TEST(RespaldoServidor, EmpresaEnSuPropiaBaseDeDatos)
{
    if (!kvtest::postgresAvailable()) GTEST_SKIP() << "KRONVALE_TEST_PG no está definido";
    kvtest::MsgBoxRecorder cajas;
    kvtest::registraTodasLasAreas();
    nConnection admin;
    ASSERT_TRUE(admin.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG")));
    const QString base = QStringLiteral("kvt_publica_%1").arg(QCoreApplication::applicationPid());
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + base);
    ASSERT_GE(admin.execute(QStringLiteral("CREATE DATABASE ") + base), 0);
    QTemporaryDir dir;
    {
        const ServidorPg s = servidorDe(admin, QString());
        nConnection c;
        ASSERT_TRUE(c.openPostgres(s.host, s.port, base, s.usuario, QString()));
        kv::setCompanyConnection(&c);
        ASSERT_TRUE(kv::schema::catalogue().createAll(c));
        ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM) VALUES (1, 'Uno'), (2, 'Dos')")), 0);
        PeticionRespaldo p;
        p.destino = dir.filePath(QStringLiteral("publica"));
        p.empresa = kEmpresa;
        const ResultadoRespaldo r = RealizaRespaldo(c, p);
        ASSERT_TRUE(r.completo) << cajas.prompts().join(QLatin1Char('|')).toStdString();
        ASSERT_GE(c.execute(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]")), 0);
        PeticionRecupera q;
        q.respaldo = r.destino;
        q.empresa = kEmpresa;
        const ResultadoRecupera rr = RealizaRecuperacion(c, q);
        EXPECT_TRUE(rr.ok) << cajas.prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT current_schema()")).toString(), QStringLiteral("public"));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS]")).toInt(), 2);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name LIKE '%kvrespaldo'")).toInt(), 0);
        kv::setCompanyConnection(nullptr);
    }
    EXPECT_GE(admin.execute(QStringLiteral("DROP DATABASE ") + base), 0);
}

// The client programs a server company's backup and restore run: those of the server's major
// version, else the newest above it; never older ones, which pg_dump refuses.
TEST(ClientesPostgreSQL, LaVersionDelServidorEligeSusProgramas)
{
    const QList<ClientePg> instalados = {{15, QStringLiteral("/pg/15/bin")}, {19, QStringLiteral("/pg/19/bin")},
                                         {17, QStringLiteral("/pg/17/bin")}, {15, QString()}};
    const struct {
        int servidor;
        QString carpeta; // chosen; empty: refused
    } casos[] = {
        {15, QStringLiteral("/pg/15/bin")}, {17, QStringLiteral("/pg/17/bin")}, {16, QStringLiteral("/pg/19/bin")},
        {14, QStringLiteral("/pg/19/bin")}, {19, QStringLiteral("/pg/19/bin")}, {20, QString()},
    };
    for (const auto& c : casos) {
        ClientePg elegido;
        QString error;
        const bool hay = eligeClientePg(instalados, c.servidor, elegido, error);
        EXPECT_EQ(hay, !c.carpeta.isEmpty()) << c.servidor;
        EXPECT_EQ(elegido.carpeta, c.carpeta) << c.servidor;
        EXPECT_EQ(error.isEmpty(), hay) << c.servidor;
    }
    // Refused, the message names the version needed, what is installed and what to install.
    ClientePg elegido;
    QString error;
    EXPECT_FALSE(eligeClientePg(instalados, 20, elegido, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("El servidor de PostgreSQL es de la versión 20 "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("En este equipo sólo hay de la versión 15, 19, 17."))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("postgresql-client-20"))) << error.toStdString();
    EXPECT_FALSE(eligeClientePg({}, 16, elegido, error));
    EXPECT_TRUE(error.contains(QStringLiteral("En este equipo no hay ninguno instalado."))) << error.toStdString();

    // What is installed: the server packages' folders that hold pg_dump, and the one on PATH; a
    // folder named by the setting alone.
    QTemporaryDir raiz;
    const auto pgDump = [](const QString& carpeta, const char* version) {
        QDir().mkpath(carpeta);
        QFile f(QDir(carpeta).filePath(QStringLiteral("pg_dump")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\necho 'pg_dump (PostgreSQL) ") + version + "'\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    pgDump(raiz.filePath(QStringLiteral("15/bin")), "15.10 (Debian 15.10-0+deb12u1)");
    pgDump(raiz.filePath(QStringLiteral("19/bin")), "19.0");
    QDir().mkpath(raiz.filePath(QStringLiteral("17/bin"))); // no programs
    pgDump(raiz.filePath(QStringLiteral("viejo/bin")), "9.6.24");
    QList<ClientePg> hay = clientesPgInstalados(raiz.path());
    const QString enPath = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    ASSERT_EQ(hay.size(), enPath.isEmpty() ? 2 : 3);
    EXPECT_EQ(hay.at(0).mayor, 15);
    EXPECT_EQ(hay.at(0).carpeta, raiz.filePath(QStringLiteral("15/bin")));
    EXPECT_EQ(hay.at(1).mayor, 19);
    if (!enPath.isEmpty()) {
        EXPECT_GE(hay.at(2).mayor, 9);
        EXPECT_TRUE(hay.at(2).carpeta.isEmpty());
    }
    kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("ClientePostgreSQL"), raiz.filePath(QStringLiteral("viejo/bin")));
    hay = clientesPgInstalados(raiz.path());
    kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("ClientePostgreSQL"), QString());
    ASSERT_EQ(hay.size(), 1);
    EXPECT_EQ(hay.at(0).mayor, 9);
    EXPECT_EQ(hay.at(0).carpeta, raiz.filePath(QStringLiteral("viejo/bin")));
}

// A server company whose server is newer than every client installed: nothing runs, and the
// clerk reads which version to install; the matching client, once named, backs it up.
TEST(RespaldoServidor, ClienteMasViejoQueElServidor)
{
    if (!kvtest::postgresAvailable()) GTEST_SKIP() << "KRONVALE_TEST_PG no está definido";
    kvtest::MsgBoxRecorder cajas;
    kvtest::registraTodasLasAreas();
    kvtest::TestDb db(Engine::Postgres);
    ASSERT_TRUE(db.ok() && db.createSchema());
    nConnection& c = db.cnn();
    kv::setCompanyConnection(&c);
    ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (CIANOM, VERSION) VALUES (?, ?)"), {kEmpresa, Insta::VersionPrograma}), 0);
    const int mayor = c.scalar(QStringLiteral("SELECT current_setting('server_version_num')")).toInt() / 10000;
    const ServidorPg propio = servidorDe(c, QString());
    EXPECT_EQ(propio.version, mayor);

    QTemporaryDir dir;
    const QString viejo = dir.filePath(QStringLiteral("viejo"));
    QDir().mkpath(viejo);
    {
        QFile f(QDir(viejo).filePath(QStringLiteral("pg_dump")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\necho 'pg_dump (PostgreSQL) ") + QByteArray::number(mayor - 1) + ".4'\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("ClientePostgreSQL"), viejo);
    PeticionRespaldo p;
    p.destino = dir.filePath(QStringLiteral("viejo"));
    p.empresa = kEmpresa;
    const ResultadoRespaldo r = RealizaRespaldo(c, p);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(cajas.prompts().size(), 2) << cajas.prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(cajas.prompts().first().startsWith(QStringLiteral("El servidor de PostgreSQL es de la versión %1 ").arg(mayor)))
        << cajas.prompts().first().toStdString();
    EXPECT_TRUE(cajas.prompts().first().contains(QStringLiteral("sólo hay de la versión %1.").arg(mayor - 1)));
    EXPECT_TRUE(cajas.prompts().first().contains(QStringLiteral("postgresql-client-%1").arg(mayor)));
    EXPECT_EQ(cajas.prompts().last(), QStringLiteral("RESPALDO CANCELADO."));
    EXPECT_FALSE(QFileInfo::exists(r.destino));

    // A server newer than every client of this machine: its own lookup says what to install.
    if (!propio.sinCliente.isEmpty()) {
        EXPECT_TRUE(propio.sinCliente.contains(QStringLiteral("postgresql-client-%1").arg(mayor))) << propio.sinCliente.toStdString();
        kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("ClientePostgreSQL"), QString());
        kv::setCompanyConnection(nullptr);
        return;
    }
    // The setting naming the matching client's folder: the backup is made with it.
    kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("ClientePostgreSQL"), propio.clientes.isEmpty() ? QString() : propio.clientes);
    cajas.clear();
    const ResultadoRespaldo bien = RealizaRespaldo(c, p);
    kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("ClientePostgreSQL"), QString());
    EXPECT_TRUE(bien.completo) << cajas.prompts().join(QLatin1Char('|')).toStdString();
    kv::setCompanyConnection(nullptr);
}

} // namespace pruebas_respaldo
