// The unattended run of the tasks file: when a schedule asks for a run, and a run over a tasks
// file that makes the due backup only, once, and passes report tasks over.
#include "common/TestDb.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "maintenance/CorreTareas.h"
#include "maintenance/ProgramaTareas.h"
#include "maintenance/Tareas.h"
#include "maintenance/test_respaldo_esquema.h"

#include <QDir>
#include <QTemporaryDir>

namespace pruebas_admtareas_corredor {
using namespace kv::maintenance;
using kvtest::Engine;

// Tuesday 15 December 2026, 10:00.
const QDateTime kAhora(QDate(2026, 12, 15), QTime(10, 0));

// The run expected is the latest moment of the schedule that is not after kAhora, even when that
// was days ago; an invalid QDateTime means there is none. A daily task at 11:00 therefore gives
// the day before, because at 10:00 today's turn has not come.
TEST(AdmTareasCorredor, UltimaCorridaDeCadaPrograma)
{
    // A task is three fields split by bars: a frequency letter, the day or unit, and the first
    // run, which also sets the hour. C carries its count after the letter and a blank before the
    // unit. With C3 and days from the 1st, the turns fall on 1, 4, 7, 10 and 13, and the 16th is
    // still ahead. A text with two fields, or with a short date, gives no run.
    const struct {
        const char* tarea;
        const char* esperada; // "" when the schedule asks for no run yet
    } casos[] = {
        {"S||15/12/2026 09:00", "15/12/2026 09:00"},
        {"S||15/12/2026 11:00", ""}, // starts later today
        {"D||01/12/2026 11:00", "14/12/2026 11:00"},
        {"D||01/12/2026 09:30", "15/12/2026 09:30"},
        {"W|Lunes|01/12/2026 08:00", "14/12/2026 08:00"},
        {"W|Martes|01/12/2026 11:00", "08/12/2026 11:00"},
        {"W|Lunes|15/12/2026 08:00", ""}, // its first Monday is still ahead
        {"W|Lunez|01/12/2026 08:00", ""},
        {"M|15|01/10/2026 09:00", "15/12/2026 09:00"},
        {"M|31|01/10/2026 09:00", "30/11/2026 09:00"}, // a shorter month: its last day
        {"M|20|01/12/2026 09:00", ""},
        {"T||05/11/2026 09:00", "05/12/2026 09:00"}, // the 5th and the 20th
        {"T||20/11/2026 09:00", "05/12/2026 09:00"},
        {"Y||20/12/2024 09:00", "20/12/2025 09:00"},
        {"C3| Días|01/12/2026 10:00", "13/12/2026 10:00"},
        {"C2| Semanas|01/12/2026 12:00", "01/12/2026 12:00"},
        {"C12| Semanas|01/12/2026 09:00", "01/12/2026 09:00"},
        {"C2| Meses|31/08/2026 09:00", "31/10/2026 09:00"},
        {"C1| Años|15/12/2025 09:00", "15/12/2026 09:00"},
        {"C0| Días|01/12/2026 09:00", ""},
        {"X||01/12/2026 09:00", ""},
        {"D|01/12/2026 09:00", ""},
        {"D||1/12/26 9:00", ""},
    };
    for (const auto& c : casos) {
        const QDateTime t = ultimaCorrida(QString::fromUtf8(c.tarea), kAhora);
        // An invalid time is turned into a null QString, which Qt compares as equal to the empty
        // text of the table.
        EXPECT_EQ(t.isValid() ? t.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString(), QString::fromUtf8(c.esperada)) << c.tarea;
    }
}

// Each case goes round the whole circle: armaPrograma makes the stored text, textoPrograma makes
// the list's text from its first two fields, and programaDeTexto must get the same choices back
// from that.
TEST(AdmTareasCorredor, ProgramaArmadoYLeidoDeLaLista)
{
    // What the wizard stores, how the list shows it and what the list gives back.
    const struct {
        // Filled by position, so the order of the members matters: frequency, weekday, day of the
        // month, count, unit, start date and hour. The hour may come as 0830 or 08:30, and both
        // are stored as 08:30.
        Programa p;
        const char* tarea;
        const char* lista;
    } casos[] = {
        {{Frecuencia::Unica, {}, {}, {}, {}, QStringLiteral("14/05/2010"), QStringLiteral("0830")}, "S||14/05/2010 08:30", "Sólo una vez"},
        {{Frecuencia::Semanal, QStringLiteral("Lunes"), {}, {}, {}, QStringLiteral("14/05/2010"), QStringLiteral("08:30")},
         "W|Lunes|14/05/2010 08:30", "Semanal Lunes"},
        {{Frecuencia::Mensual, {}, QStringLiteral("15"), {}, {}, QStringLiteral("14/05/2010"), QStringLiteral("2200")},
         "M|15|14/05/2010 22:00", "Mensual 15"},
        {{Frecuencia::Cada, {}, {}, QStringLiteral("3"), QStringLiteral("Días"), QStringLiteral("14/05/2010"), QStringLiteral("0830")},
         "C3| Días|14/05/2010 08:30", "Cada 3 Días"},
        {{Frecuencia::Quincenal, {}, {}, {}, {}, QStringLiteral("14/05/2010"), QStringLiteral("0830")}, "T||14/05/2010 08:30",
         "2 veces al mes"},
        {{Frecuencia::Anual, {}, {}, {}, {}, QStringLiteral("14/05/2010"), QStringLiteral("0830")}, "Y||14/05/2010 08:30", "Anual"},
    };
    for (const auto& c : casos) {
        const ProgramaArmado a = armaPrograma(c.p);
        EXPECT_EQ(a.tarea, QString::fromUtf8(c.tarea));
        // For "C3| Días|14/05/2010 08:30" the parts used are "C3" and " Días", blank included, and
        // they must read "Cada 3 Días".
        const QStringList partes = a.tarea.split(QLatin1Char('|'));
        const QString lista = textoPrograma(partes.at(0), partes.at(1));
        EXPECT_EQ(lista, QString::fromUtf8(c.lista));
        const Programa leido = programaDeTexto(lista);
        // Start date and hour are not compared, since the list's text carries neither.
        EXPECT_EQ(leido.frecuencia, c.p.frecuencia) << c.tarea;
        EXPECT_EQ(leido.dia, c.p.dia) << c.tarea;
        EXPECT_EQ(leido.diaMes, c.p.diaMes) << c.tarea;
        EXPECT_EQ(leido.numero, c.p.numero) << c.tarea;
        EXPECT_EQ(leido.unidad, c.p.unidad) << c.tarea;
    }
}

class AdmTareasCorredorTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked about here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (CIANOM, VERSION) VALUES (?, ?)"),
                                {QStringLiteral("Peña Hermanos"), Insta::VersionPrograma}),
                  0);
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE) VALUES (1, 'Uno', 1)")), 0);
    }
    // Only builds the path. The folder is not created, so a test can tell by its existence whether
    // a backup was written there.
    QString carpeta(const char* nombre) const { return m_dir.filePath(QString::fromLatin1(nombre)); }
    // The tests use type 0 for the company's section, 1 for a backup and 2 for a report; only a
    // report gets the relation's name. All carry the same company name, which ties them to the
    // section.
    void agrega(taskIni& t, qint16 tipo, const QString& nombre, const QString& base, const QString& tarea, const QString& ruta = {})
    {
        t.AddTask(tipo, nombre, QStringLiteral("Peña Hermanos"), base, QString::number(cnn().provider()), tarea, ruta, QString(), QString(),
                  QString(), QString(), QString(), tipo == 2 ? QStringLiteral("1 Relación de nómina") : QString(), QString(), QString(),
                  QString());
    }
    // Runs the saved file with the clock fixed at kAhora, so the result does not depend on the day
    // the test is run.
    ResultadoTareas corre(QStringList& abiertas)
    {
        const QString base = cnn().databaseName();
        const int proveedor = cnn().provider();
        return CorreTareas(
            m_dir.filePath(QStringLiteral("Tareas.tsk")), kAhora,
            [&](const QString&, const QString& database, int p, QString& error) {
                // Noted before the check, so abiertas holds every attempt to open a company,
                // refused ones too.
                abiertas << database;
                if (database != base || p != proveedor) {
                    error = QStringLiteral("otra base");
                    return false;
                }
                return true;
            },
            {});
    }
    QTemporaryDir m_dir;
};

TEST_P(AdmTareasCorredorTest, SoloElRespaldoQueTocaYUnaVez)
{
    const QString base = cnn().databaseName();
    taskIni t;
    agrega(t, 0, QStringLiteral("Peña Hermanos"), base, QString());
    agrega(t, 1, QStringLiteral("Diario"), base, QStringLiteral("D||01/12/2026 08:00"), carpeta("diario"));
    agrega(t, 1, QStringLiteral("Futuro"), base, QStringLiteral("S||20/12/2026 08:00"), carpeta("futuro"));
    // Its only turn passed two weeks before kAhora, and the run is expected not to make up for it.
    agrega(t, 1, QStringLiteral("Viejo"), base, QStringLiteral("S||01/12/2026 08:00"), carpeta("viejo"));
    agrega(t, 2, QStringLiteral("Nómina"), base, QStringLiteral("D||01/12/2026 08:00"));
    ASSERT_TRUE(t.SaveFileTask(m_dir.filePath(QStringLiteral("Tareas.tsk"))));

    QStringList abiertas;
    const ResultadoTareas r = corre(abiertas);
    EXPECT_EQ(r.hechas, 1) << r.bitacora.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.fallidas, 0);
    EXPECT_EQ(abiertas, QStringList{base});
    // The name is built from the turn's hour, 08:00, and not from the 10:00 at which the run
    // happens. That lets a later run find the file and know that this turn is done.
    const QString hecho = archivoDeCorrida(carpeta("diario"), QStringLiteral("Diario"), QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
    EXPECT_TRUE(hecho.endsWith(QStringLiteral("/diario/DIARIO 20261215 0800.gz"))) << hecho.toStdString();
    EXPECT_EQ(QDir(carpeta("diario")).entryList(QDir::Files), QStringList{QFileInfo(hecho).fileName()});
    EXPECT_FALSE(QDir(carpeta("futuro")).exists());
    EXPECT_FALSE(QDir(carpeta("viejo")).exists());
    EXPECT_TRUE(r.bitacora.filter(QStringLiteral("Reporte 'Nómina': omitido")).size() == 1) << r.bitacora.join(QLatin1Char('\n')).toStdString();

    // Run again: the backup of that run is there, nothing is made.
    abiertas.clear();
    const ResultadoTareas otra = corre(abiertas);
    EXPECT_EQ(otra.hechas, 0);
    // The decision is taken before the company is opened, so a run with nothing due does not touch
    // the database.
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_EQ(QDir(carpeta("diario")).entryList(QDir::Files).size(), 1);
}

TEST_P(AdmTareasCorredorTest, SinSeccionDeEmpresaOSinArchivoEsFalla)
{
    taskIni t;
    // The backup is due but the file has no type 0 section for its company: it counts as failed,
    // with no attempt to open the database.
    agrega(t, 1, QStringLiteral("Huérfano"), QStringLiteral("/datos/otra.db"), QStringLiteral("D||01/12/2026 08:00"), carpeta("otra"));
    ASSERT_TRUE(t.SaveFileTask(m_dir.filePath(QStringLiteral("Tareas.tsk"))));
    QStringList abiertas;
    ResultadoTareas r = corre(abiertas);
    EXPECT_EQ(r.hechas, 0);
    EXPECT_EQ(r.fallidas, 1);
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_FALSE(QDir(carpeta("otra")).exists());

    QFile::remove(m_dir.filePath(QStringLiteral("Tareas.tsk")));
    // Queued before the call, because the box is shown and answered inside corre.
    boxes().queue(kv::vbCancel); // the open routine's offer to try again
    r = corre(abiertas);
    EXPECT_FALSE(r.ok());
}

// A file with more tasks than are allowed runs those it holds and ends as a failure that says why.
TEST_P(AdmTareasCorredorTest, LasTareasDeMasSonUnaFalla)
{
    const QString base = cnn().databaseName();
    taskIni t;
    agrega(t, 0, QStringLiteral("Peña Hermanos"), base, QString());
    // Starts at 2 because the company's section takes the first place: 98 backups and the section
    // fill the 99 allowed. None of them is due.
    for (int i = 2; i <= taskIni::kMaxTareas; ++i)
        agrega(t, 1, QStringLiteral("Futuro %1").arg(i), base, QStringLiteral("S||20/12/2026 08:00"), carpeta("futuro"));
    ASSERT_TRUE(t.SaveFileTask(m_dir.filePath(QStringLiteral("Tareas.tsk"))));
    QFile f(m_dir.filePath(QStringLiteral("Tareas.tsk")));
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Written by hand after the last allowed task. This one would be due at kAhora, so zero runs
    // made shows that it was dropped. The ñ is a single Latin-1 byte, and the literal is cut after
    // it because the following a would be read as one more hex digit.
    f.write("[Respaldo:Diario]\r\nEmpresa=Pe\xf1" "a Hermanos\r\nTarea=D||01/12/2026 08:00\r\n");
    f.close();
    QStringList abiertas;
    const ResultadoTareas r = corre(abiertas);
    EXPECT_EQ(r.hechas, 0);
    // A dropped task is counted apart from the failed ones, yet it is enough for ok() to be false.
    EXPECT_EQ(r.fallidas, 0);
    EXPECT_EQ(r.descartadas, 1);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.bitacora.filter(QStringLiteral("tiene 1 tareas después de las 99 que se permiten; esas no se corrieron.")).size(), 1)
        << r.bitacora.join(QLatin1Char('\n')).toStdString();
}

KV_DB_TEST_SUITE(AdmTareasCorredorTest);

} // namespace pruebas_admtareas_corredor
