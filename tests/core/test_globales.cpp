// The common error reporter's paths (silent retries, the clock-mode log, file errors), the log box
// and the delete and outside-database helpers that report through it.
#include "common/TestDb.h"
#include "controls/ArchivoPrivado.h"
#include "controls/NewModule.h"
#include "core/Ajustes.h"
#include "core/DataFolder.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/XlsxWriter.h"
#include "core/tAuditoria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace kvtest;

namespace {
void busy()
{
    Globales::clearErr();
    Globales::Err().cls = Globales::ErrClass::Database;
    Globales::Err().dbKind = nErrorKind::Transient;
    Globales::Err().description = QStringLiteral("database is locked");
}

QString errorLog()
{
    QFile f(kv::dataFile(QStringLiteral("error.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Reporter : ::testing::Test {
    void SetUp() override
    {
        Globales::setRetryPause(0);
        QFile::remove(kv::dataFile(QStringLiteral("error.log")));
    }
    void TearDown() override
    {
        Globales::setErrorSink(nullptr);
        Globales::clearErr();
    }
    MsgBoxRecorder boxes;
};
} // namespace

// A busy database gets two silent retries of the same statement, then the box; a statement that
// went through does not use up the next one's retries.
TEST_F(Reporter, BusyStatementIsRetriedTwiceInARowThenReported)
{
    const QString a = QStringLiteral("UPDATE A SET X = 1"), b = QStringLiteral("UPDATE B SET X = 1");
    busy();
    EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R"), a), kv::vbRetry);
    busy();
    EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R"), a), kv::vbRetry);
    EXPECT_TRUE(boxes.prompts().isEmpty());
    // Then statement b fails: a went through on its second retry, so b has its own two.
    busy();
    EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R"), b), kv::vbRetry);
    busy();
    EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R"), b), kv::vbRetry);
    EXPECT_TRUE(boxes.prompts().isEmpty());
    busy();
    boxes.queue(kv::vbCancel);
    EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R"), b), 0);
    ASSERT_EQ(boxes.prompts().size(), 1);
    EXPECT_EQ(boxes.titles().first(), QStringLiteral("Error"));
    EXPECT_TRUE(boxes.prompts().first().startsWith(QStringLiteral("Módulo: M\nRutina: R\n\n")));
    EXPECT_TRUE(boxes.prompts().first().contains(QStringLiteral("La base de datos está ocupada por otro usuario.")));
    EXPECT_TRUE(boxes.prompts().first().endsWith(QStringLiteral("\n\nSintaxis: ") + b));
    // The box answered, the count starts again.
    busy();
    EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R"), b), kv::vbRetry);
}

// Clock-reading mode: the message goes to the sink, no box, answer 0, and error.log keeps its entry.
TEST_F(Reporter, ClockModeSinkTakesTheMessageInsteadOfABox)
{
    QStringList sunk;
    Globales::setErrorSink([&](const QString& m) { sunk << m; });
    Globales::raiseErr(Globales::ErrClass::Other, 9, QStringLiteral("Subíndice fuera del intervalo"));
    EXPECT_EQ(ManejaError(QStringLiteral("VAR_RELOJES"), QStringLiteral("Recolectar"), QStringLiteral("SELECT 1")), 0);
    EXPECT_TRUE(boxes.prompts().isEmpty());
    EXPECT_EQ(sunk, QStringList{QStringLiteral("Error en VAR_RELOJES.Recolectar: Subíndice fuera del intervalo")});
    const QString log = errorLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Generado en: Módulo:VAR_RELOJES  ->Rutina:Recolectar")));
    EXPECT_TRUE(log.contains(QStringLiteral("Descripción: 9 Subíndice fuera del intervalo")));
    // A file error is not asked about either: nobody is there to answer.
    Globales::raiseErr(Globales::ErrClass::File, 61, QString());
    EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R")), 0);
    EXPECT_TRUE(boxes.prompts().isEmpty());
    ASSERT_EQ(sunk.size(), 2);
    EXPECT_EQ(sunk.last(), QStringLiteral("Error en M.R: El disco está lleno."));
}

// File and disk errors: a Retry/Cancel box titled "Error de archivo" with the error's own text.
TEST_F(Reporter, FileErrorsAskRetryOrCancel)
{
    struct Caso {
        long numero;
        QString descripcion;
        int respuesta;
        QString texto;
        int resultado;
    };
    const Caso casos[] = {
        {53, QString(), kv::vbRetry, QStringLiteral("No se ha encontrado el archivo."), kv::vbRetry},
        {61, QString(), kv::vbCancel, QStringLiteral("El disco está lleno."), 0},
        {76, QStringLiteral("No existe C:\\X"), kv::vbCancel, QStringLiteral("No existe C:\\X"), 0},
    };
    for (const Caso& c : casos) {
        boxes.clear();
        boxes.queue(c.respuesta);
        Globales::raiseErr(Globales::ErrClass::File, c.numero, c.descripcion);
        EXPECT_EQ(ManejaError(QStringLiteral("M"), QStringLiteral("R")), c.resultado) << c.numero;
        ASSERT_EQ(boxes.prompts().size(), 1);
        EXPECT_EQ(boxes.prompts().first(), c.texto);
        EXPECT_EQ(boxes.titles().first(), QStringLiteral("Error de archivo"));
    }
    // A number that is no file error takes the common box.
    boxes.clear();
    Globales::raiseErr(Globales::ErrClass::File, 5, QStringLiteral("Llamada incorrecta"));
    ManejaError(QStringLiteral("M"), QStringLiteral("R"));
    ASSERT_EQ(boxes.titles().size(), 1);
    EXPECT_EQ(boxes.titles().first(), QStringLiteral("Error"));
}

// error.log keeps statements that may carry company data: it is readable by the program's user
// alone whatever the umask, when it is made and when one left readable by others is written again.
TEST_F(Reporter, ErrorLogIsForTheProgramsUserAlone)
{
    const QString log = kv::dataFile(QStringLiteral("error.log"));
    const mode_t antes = ::umask(022);
    for (const bool existia : {false, true}) {
        QFile::remove(log);
        if (existia) {
            QFile f(log);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        Globales::raiseErr(Globales::ErrClass::Other, 0, QStringLiteral("fallo de prueba"));
        ManejaError(QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("SELECT 1"), false);
        EXPECT_TRUE(errorLog().contains(QStringLiteral("fallo de prueba"))) << existia;
        EXPECT_EQ(int(QFile::permissions(log) & 0x0077), 0) << existia;
    }
    ::umask(antes);
}

// Every writer of company data goes through the private open: a file it makes, and one it
// writes again that was readable by others, end readable by the program's user alone whatever
// the umask; the audit's folder is made so too.
TEST(ArchivosPrivados, EveryWriterLeavesItsFileForTheProgramsUserAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* caso;
        QString archivo;
        std::function<bool(const QString&)> escribe;
    } casos[] = {
        {"FOpen para escribir", dir.filePath(QStringLiteral("exporta.txt")),
         [](const QString& a) {
             int n = 0;
             const bool ok = RutinasAsistencia::FOpen(a, n, 1, QStringLiteral("EXPORTA"));
             RutinasAsistencia::FClose(n);
             return ok;
         }},
        {"FOpen para agregar", dir.filePath(QStringLiteral("agrega.txt")),
         [](const QString& a) {
             int n = 0;
             const bool ok = RutinasAsistencia::FOpen(a, n, 2, QStringLiteral("EXPORTA"));
             RutinasAsistencia::FClose(n);
             return ok;
         }},
        {"QSaveFile", dir.filePath(QStringLiteral("guardado.txt")),
         [](const QString& a) {
             QSaveFile f(a);
             return kv::abrePrivado(f) && f.write("x") == 1 && f.commit();
         }},
        {"libro de Excel", dir.filePath(QStringLiteral("libro.xlsx")),
         [](const QString& a) {
             XlsxWriter w(a);
             return w.setCell(1, 1, QStringLiteral("Empleado")) && w.save();
         }},
        {"auditoría", kv::dataFile(QStringLiteral("Auditoria/Usuario9911.aud")),
         [](const QString&) {
             const bool ok = tAuditoria::AuditoriaOpen(9911);
             tAuditoria::Auditoria(QStringLiteral("EMPLEADOS"), 1, QStringLiteral("UPDATE EMPLEADOS SET SUELDO = 1"));
             tAuditoria::AuditoriaClose();
             return ok;
         }},
    };
    const QString auditoria = kv::dataFile(QStringLiteral("Auditoria"));
    QDir(auditoria).removeRecursively();
    const mode_t antes = ::umask(022);
    for (const auto& c : casos) {
        for (const bool existia : {false, true}) {
            if (existia) {
                ASSERT_TRUE(QFile::setPermissions(c.archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                                 | QFileDevice::ReadOther))
                    << c.caso;
            } else {
                QFile::remove(c.archivo);
            }
            EXPECT_TRUE(c.escribe(c.archivo)) << c.caso << " " << existia;
            EXPECT_TRUE(QFileInfo::exists(c.archivo)) << c.caso << " " << existia;
            EXPECT_EQ(int(QFile::permissions(c.archivo) & 0x0077), 0) << c.caso << " " << existia;
        }
    }
    ::umask(antes);
    EXPECT_EQ(int(QFile::permissions(auditoria) & 0x0777), 0x0700);
    QDir(auditoria).removeRecursively();
}

// A clock-reading station's FOpen asks nothing: a missing folder is made and a file that cannot
// be opened is given up, each said in the station's log.
TEST_F(Reporter, ClockModeFOpenWritesToTheLogInsteadOfAsking)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList sunk;
    Globales::setErrorSink([&](const QString& m) { sunk << m; });
    const QString carpeta = dir.filePath(QStringLiteral("exportes/hoy"));
    const struct {
        const char* caso;
        QString archivo;
        int modo;
        bool abre;
        QString registro;
    } casos[] = {
        {"carpeta que falta", carpeta + QStringLiteral("/checadas.txt"), 1, true,
         QStringLiteral("EXPORTA: La carpeta ") + carpeta + QStringLiteral(" no existía; se creó.")},
        {"archivo que falta", dir.filePath(QStringLiteral("no-hay.txt")), 0, false,
         QStringLiteral("EXPORTA: No se ha encontrado el archivo ") + dir.filePath(QStringLiteral("no-hay.txt")) + QLatin1Char('.')},
        {"una carpeta por archivo", dir.path(), 1, false, QStringLiteral("EXPORTA: Error de acceso a ruta o archivo.")},
    };
    for (const auto& c : casos) {
        sunk.clear();
        int n = 0;
        EXPECT_EQ(RutinasAsistencia::FOpen(c.archivo, n, c.modo, QStringLiteral("EXPORTA")), c.abre) << c.caso;
        EXPECT_EQ(n > 0, c.abre) << c.caso;
        RutinasAsistencia::FClose(n);
        EXPECT_EQ(sunk, QStringList{c.registro}) << c.caso;
    }
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join(QLatin1Char('|')).toStdString();
}

// The folders the program makes for its data and settings are its user's alone, whatever the
// umask; a folder that already exists keeps its mode.
TEST(ArchivosPrivados, TheDataFolderTheProgramMakesIsForItsUserAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray antes = qgetenv("KRONVALE_HOME");
    const mode_t mascara = ::umask(022);
    const auto vuelve = qScopeGuard([&] {
        ::umask(mascara);
        qputenv("KRONVALE_HOME", antes);
    });
    const struct {
        const char* caso;
        std::function<QString()> carpeta;
    } casos[] = {
        {"datos", [] { return kv::dataFolder(); }},
        {"datos de los controles", [] { return NewModule::dataFolder(); }},
        {"ajustes", [] { return QFileInfo(kv::settingsFile()).absolutePath(); }},
    };
    int i = 0;
    for (const auto& c : casos) {
        const QString casa = dir.filePath(QStringLiteral("casa%1/Kronvale").arg(++i));
        qputenv("KRONVALE_HOME", QFile::encodeName(casa));
        EXPECT_EQ(c.carpeta(), casa) << c.caso;
        EXPECT_EQ(int(QFile::permissions(casa) & 0x0777), 0x0700) << c.caso;
        EXPECT_EQ(int(QFile::permissions(QFileInfo(casa).absolutePath()) & 0x0777), 0x0700) << c.caso << ": the level above, made too";
    }
    // Shared on purpose: left as it is.
    const QString compartida = dir.filePath(QStringLiteral("compartida"));
    ASSERT_TRUE(QDir().mkpath(compartida));
    ASSERT_EQ(::chmod(QFile::encodeName(compartida).constData(), 02770), 0);
    qputenv("KRONVALE_HOME", QFile::encodeName(compartida));
    kv::dataFolder();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(compartida).constData(), &st), 0);
    EXPECT_EQ(int(st.st_mode & 07777), 02770);
}

// A data folder an earlier version left open (0755, its companies 0644) is closed at the program's
// first look at it; one shared with a group on purpose is left as it is, and so is a file outside
// it that a link in it reaches.
TEST(ArchivosPrivados, ADataFolderLeftOpenIsClosed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray antes = qgetenv("KRONVALE_HOME");
    const auto vuelve = qScopeGuard([&] { qputenv("KRONVALE_HOME", antes); });
    const QString ajeno = dir.filePath(QStringLiteral("ajeno.txt"));
    QFile(ajeno).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(ajeno).constData(), 0644), 0);
    const struct {
        mode_t carpeta, archivos, carpetaDespues, archivosDespues;
    } casos[] = {
        {0755, 0644, 0700, 0600}, {0750, 0640, 0700, 0600}, {0711, 0604, 0700, 0600},
        {02770, 0660, 02770, 0660}, {0700, 0600, 0700, 0600},
    };
    int n = 0;
    for (const auto& c : casos) {
        const QString casa = dir.filePath(QStringLiteral("casa%1/Kronvale").arg(++n));
        ASSERT_TRUE(QDir().mkpath(casa));
        for (const char* nombre : {"Empresa.db", "Empresa.db-wal", "Empresa.db-shm", "error.log"}) {
            const QString a = casa + QLatin1Char('/') + QLatin1String(nombre);
            QFile(a).open(QIODevice::WriteOnly);
            ASSERT_EQ(::chmod(QFile::encodeName(a).constData(), c.archivos), 0);
        }
        ASSERT_TRUE(QFile::link(ajeno, casa + QStringLiteral("/enlace.txt")));
        ASSERT_EQ(::chmod(QFile::encodeName(casa).constData(), c.carpeta), 0);
        qputenv("KRONVALE_HOME", QFile::encodeName(casa));
        EXPECT_EQ(kv::dataFolder(), casa);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(casa).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.carpetaDespues) << std::oct << c.carpeta;
        for (const char* nombre : {"Empresa.db", "Empresa.db-wal", "Empresa.db-shm", "error.log"}) {
            ASSERT_EQ(::stat(QFile::encodeName(casa + QLatin1Char('/') + QLatin1String(nombre)).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.archivosDespues) << std::oct << c.carpeta << " " << nombre;
        }
        ASSERT_EQ(::stat(QFile::encodeName(ajeno).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0644)) << std::oct << c.carpeta;
    }
}

// A shared file (a company's SQLite file) is made with the sharing its folder grants and no
// more, whatever the umask; one that exists is not touched.
TEST(ArchivosPrivados, ASharedFileFollowsItsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const mode_t mascara = ::umask(022);
    const auto vuelve = qScopeGuard([&] { ::umask(mascara); });
    const struct {
        mode_t carpeta;
        int archivo;
    } casos[] = {
        {0700, 0600}, {0755, 0600}, {0750, 0600}, {0730, 0660}, {02770, 0660}, {02775, 0660}, {0777, 0666}, {01770, 0660},
        // everyone may make files there, each user keeping his own: nobody shares them
        {01777, 0600},
    };
    for (const auto& c : casos) {
        const QString carpeta = dir.filePath(QString::number(c.carpeta, 8));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), c.carpeta), 0);
        const QString archivo = carpeta + QStringLiteral("/empresa.db");
        ASSERT_TRUE(kv::preparaSegunCarpeta(archivo)) << std::oct << c.carpeta;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(archivo).constData(), &st), 0);
        EXPECT_EQ(int(st.st_mode & 07777), c.archivo) << std::oct << c.carpeta;
        EXPECT_EQ(st.st_size, 0);
        EXPECT_FALSE(kv::preparaSegunCarpeta(archivo)) << "an existing file is not made again";
        ::chmod(QFile::encodeName(carpeta).constData(), 0700);
    }
}

// A file whose mode cannot be set (a file system that keeps none) is given up by both opens:
// nothing written, the file of that name as it was, and a save file cancelled, never closed
// (closing one aborts the program).
TEST(ArchivosPrivados, AFileWhoseModeCannotBeSetIsGivenUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 02770), 0);
    const mode_t mascara = ::umask(022);
    auto& pone = kv::ponePermisos();
    const auto antes = pone;
    const auto vuelve = qScopeGuard([&] {
        ::umask(mascara);
        pone = antes;
    });
    pone = [](QFileDevice&, QFileDevice::Permissions) { return false; };
    const QString archivo = dir.filePath(QStringLiteral("reporte.pdf"));
    const struct {
        const char* caso;
        bool guardado; // a QSaveFile, else a QFile
        bool segunCarpeta;
    } casos[] = {{"save file, private", true, false}, {"save file, shared", true, true}, {"plain file, private", false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        {
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("anterior");
        }
        ASSERT_TRUE(QFile::setPermissions(archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        std::unique_ptr<QFileDevice> f;
        if (c.guardado) f = std::make_unique<QSaveFile>(archivo);
        else f = std::make_unique<QFile>(archivo);
        EXPECT_FALSE(c.segunCarpeta ? kv::abreSegunCarpeta(*f) : kv::abrePrivado(*f));
        EXPECT_FALSE(f->isOpen());
        f.reset();
        QFile leido(archivo);
        ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
        // (A plain file is opened in place: the open itself empties it.)
        if (c.guardado) { EXPECT_EQ(leido.readAll(), QByteArray("anterior")); }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("reporte.pdf")});
    }
}

// A template copied to be filled in ends private whatever the template's mode; a device written
// through the private open (a receipt printer's port) keeps its own.
TEST(ArchivosPrivados, ACopiedTemplateIsPrivateAndADeviceKeepsItsMode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plantilla = dir.filePath(QStringLiteral("plantilla.docx"));
    QFile p(plantilla);
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    const QByteArray datos = QByteArray(200000, 'x') + "fin";
    p.write(datos);
    p.close();
    ASSERT_TRUE(p.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString copia = dir.filePath(QStringLiteral("documento.docx"));
    for (const bool existia : {false, true}) {
        if (existia) {
            ASSERT_TRUE(QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        }
        ASSERT_TRUE(kv::copiaPrivada(plantilla, copia)) << existia;
        EXPECT_EQ(int(QFile::permissions(copia) & 0x0777), 0x0600) << existia;
        QFile c(copia);
        ASSERT_TRUE(c.open(QIODevice::ReadOnly));
        EXPECT_EQ(c.readAll(), datos);
    }
    EXPECT_FALSE(kv::copiaPrivada(dir.filePath(QStringLiteral("no-hay.docx")), dir.filePath(QStringLiteral("otro.docx"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("otro.docx"))));

    const QFileDevice::Permissions nulo = QFile::permissions(QStringLiteral("/dev/null"));
    QFile dispositivo(QStringLiteral("/dev/null"));
    EXPECT_TRUE(kv::abrePrivado(dispositivo, QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(dispositivo.write("ticket"), 6);
    EXPECT_EQ(QFile::permissions(QStringLiteral("/dev/null")), nulo);
}

TEST(LogBox, CommentLinesAreStampedAndTheBoxEmptiesPastItsLimit)
{
    MsgBoxRecorder boxes;
    Globales::LogBox box;
    int styles = 0;
    QObject::connect(&box, &Globales::LogBox::appended, [&](const QString&, int style) { styles += style; });
    Globales::AgregarComentario(QStringLiteral("Reloj 1 sin respuesta"), &box, 3);
    const QRegularExpression line(QStringLiteral(R"(^  \[\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\]   Reloj 1 sin respuesta\r\n$)"));
    EXPECT_TRUE(line.match(box.text()).hasMatch()) << box.text().toStdString();
    EXPECT_EQ(styles, 1) << "any style above 0 is the highlighted one";

    // Past 500,000 characters the box is emptied before the new line; at the limit it is kept.
    box.clear();
    box.append(QString(500000, QLatin1Char('x')), 0);
    Globales::AgregarComentario(QStringLiteral("a"), &box);
    EXPECT_GT(box.text().size(), 500000);
    Globales::AgregarComentario(QStringLiteral("b"), &box);
    EXPECT_TRUE(box.text().startsWith(QStringLiteral("  [")));
    EXPECT_TRUE(box.text().endsWith(QStringLiteral("]   b\r\n")));
    EXPECT_LT(box.text().size(), 40);

    Globales::AgregarComentario(QStringLiteral("nadie mira"), nullptr); // no box: nothing happens
    EXPECT_TRUE(boxes.prompts().isEmpty());
}

class SharedHelpers : public DbTest {};

// An empty condition deletes every row and counts them; a delete that keeps failing reaches the
// reporter as module "SQL", routine "SqlDelete", and a Retry runs it again.
TEST_P(SharedHelpers, SqlDeleteCountsAndReportsAfterItsRetries)
{
    for (const char* c : {"A", "B", "C"})
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, '%1', 'v')").arg(QLatin1String(c))), 1);
    EXPECT_EQ(Sql::SqlDelete(QStringLiteral("REGISTRO"), QStringLiteral("CLAVE = 'A'")), 1);
    EXPECT_EQ(Sql::SqlDelete(QStringLiteral("REGISTRO"), QStringLiteral("CLAVE = 'Z'")), 0);
    EXPECT_EQ(Sql::SqlDelete(QStringLiteral("REGISTRO"), QStringLiteral("  ")), 2);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO")).toInt(), 0);
    EXPECT_TRUE(boxes().prompts().isEmpty());

    boxes().queue(kv::vbRetry);
    boxes().queue(kv::vbCancel);
    EXPECT_EQ(Sql::SqlDelete(QStringLiteral("NO EXISTE"), QStringLiteral("X = 1")), -1);
    ASSERT_EQ(boxes().prompts().size(), 2);
    EXPECT_TRUE(boxes().prompts().first().startsWith(QStringLiteral("Módulo: SQL\nRutina: SqlDelete\n\n")));
    EXPECT_TRUE(boxes().prompts().first().endsWith(QStringLiteral("Sintaxis: DELETE FROM [NO EXISTE] where X = 1")));
}

// The statement runner: a failure reaches the reporter with the statement, the caller's own
// text or no text at all; Retry runs it again, any other answer gives the caller's default.
TEST_P(SharedHelpers, StatementRunnerReportsRetriesAndGivesTheDefault)
{
    const QString malo = QStringLiteral("SELECT X FROM [NO EXISTE]");
    const kv::sql::Donde conSentencia(QStringLiteral("M"), QStringLiteral("R"));
    const kv::sql::Donde conTexto(QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("texto propio"));
    const kv::sql::Donde sinSentencia = kv::sql::Donde::sinSentencia(QStringLiteral("M"), QStringLiteral("R"));
    const struct {
        const kv::sql::Donde& donde;
        QString final; // what the box ends with
    } casos[] = {
        {conSentencia, QStringLiteral("\n\nSintaxis: ") + malo},
        {conTexto, QStringLiteral("\n\nSintaxis: texto propio")},
        {sinSentencia, QString()},
    };
    for (const auto& c : casos) {
        boxes().clear();
        boxes().queue(kv::vbRetry);
        boxes().queue(kv::vbCancel);
        EXPECT_FALSE(kv::sql::abrir(malo, {}, c.donde).ok());
        boxes().queue(kv::vbCancel);
        EXPECT_EQ(kv::sql::ejecutar(QStringLiteral("DELETE FROM [NO EXISTE]"), {}, c.donde), -1);
        boxes().queue(kv::vbCancel);
        EXPECT_EQ(kv::sql::escalar(malo, {}, c.donde, 7).toInt(), 7);
        const QStringList p = boxes().prompts();
        ASSERT_EQ(p.size(), 4) << c.final.toStdString();
        for (const QString& t : p) {
            EXPECT_TRUE(t.startsWith(QStringLiteral("Módulo: M\nRutina: R\n\n"))) << t.toStdString();
            EXPECT_EQ(t.contains(QStringLiteral("Sintaxis")), &c.donde != &sinSentencia) << t.toStdString();
        }
        if (&c.donde != &sinSentencia) {
            EXPECT_TRUE(p[0].endsWith(c.final)) << p[0].toStdString();
        }
    }
    // A read that works: no box; no row or a Null value gives the default.
    boxes().clear();
    EXPECT_EQ(kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO"), {}, conSentencia, 7).toInt(), 0);
    EXPECT_EQ(kv::sql::escalar(QStringLiteral("SELECT MAX(VALOR) FROM REGISTRO"), {}, conSentencia, 7).toInt(), 7);
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

// Outside databases: a PostgreSQL server ("host:port") and a SQLite file; a failure shows the
// "Error de conexión" box and leaves nothing open.
TEST(OutsideDatabase, OpensOrSaysWhy)
{
    MsgBoxRecorder boxes;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fuera.db"));
    {
        nConnection crear;
        ASSERT_TRUE(crear.openSqlite(file));
        ASSERT_GE(crear.execute(QStringLiteral("CREATE TABLE T (A INTEGER)")), 0);
        ASSERT_EQ(crear.execute(QStringLiteral("INSERT INTO T (A) VALUES (7)")), 1);
    }
    nConnection fuera;
    ASSERT_TRUE(Sql::OpenAccess(fuera, file));
    EXPECT_EQ(fuera.scalar(QStringLiteral("SELECT A FROM T")).toInt(), 7);
    EXPECT_TRUE(boxes.prompts().isEmpty());

    nConnection falta;
    EXPECT_FALSE(Sql::OpenAccess(falta, dir.filePath(QStringLiteral("no/existe.db"))));
    nConnection servidor;
    EXPECT_FALSE(Sql::OpenSQL(servidor, QStringLiteral("127.0.0.1:1"), QStringLiteral("nada"), QStringLiteral("u"),
                              QStringLiteral("p")));
    ASSERT_EQ(boxes.titles().size(), 2);
    EXPECT_EQ(boxes.titles(), (QStringList{QStringLiteral("Error de conexión"), QStringLiteral("Error de conexión")}));
    EXPECT_FALSE(boxes.prompts().last().trimmed().isEmpty());
}

KV_DB_TEST_SUITE(SharedHelpers);
