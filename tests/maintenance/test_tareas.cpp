// The tasks file: its lines by kind, reading hand-edited files, the 99-section limit, recipients,
// line breaks in values, and the list operations the task administrator uses.
#include "common/TestDb.h"
#include "maintenance/Tareas.h"

#include <QDir>
#include <QFile>

namespace pruebas_tareas {
using kv::maintenance::taskIni;

// An unopenable file and an empty one both come back as an empty array, so a test that expects no
// bytes should also check that the save succeeded.
QByteArray leeBytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return; a failed open ends
// this helper and the caller goes on. The QFile closes as it goes out of scope, so the bytes are
// on disk before the caller reads them.
void escribeBytes(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// A file as the lines are given, joined with CR LF.
QByteArray archivo(const QList<QByteArray>& lineas)
{
    QByteArray out;
    for (const QByteArray& l : lineas) out += l + "\r\n";
    return out;
}

// Google Test builds a new fixture for each test, so every test starts with an empty task list and
// its own folder. m_dir is declared first and therefore destroyed last, after the list and the
// message recorder.
class Tareas : public ::testing::Test {
protected:
    QString ruta(const QString& nombre = QStringLiteral("Tareas.tsk")) const { return m_dir.filePath(nombre); }
    // Replaces Tareas.tsk and loads it into m_t, whose earlier tasks are dropped by the read. The
    // result is that of ReadFile, so a test can assert on it directly.
    bool lee(const QByteArray& datos)
    {
        escribeBytes(ruta(), datos);
        return m_t.ReadFile(ruta());
    }
    // Arguments go by position: after the e-mail come the report, its values, the filters and the
    // order. The values are left empty here, and "F1" comes before "O1" although the file has
    // Orden before Filtros.
    qint16 agregaReporte(const QString& nombre, const QString& empresa, const QString& mensaje, const QString& email)
    {
        return m_t.AddTask(taskIni::TipoReporte, nombre, empresa, QStringLiteral("planta"), QString(),
                           QStringLiteral("W|Miércoles|14/05/2010 08:30"), QString(), QStringLiteral("Excel"),
                           QStringLiteral("1"), QStringLiteral("Faltas de la semana"), mensaje, email,
                           QStringLiteral("3 Faltas"), QString(), QStringLiteral("F1"), QStringLiteral("O1"));
    }
    // Takes a QVariant because Data accepts either a position counted from 1 or a company name. An
    // invalid value turns into an empty string here, so tests that must tell the two apart call
    // Data themselves.
    QString dato(const QVariant& cual, int i) const { return m_t.Data(cual, i).toString(); }

    QTemporaryDir m_dir;
    kvtest::MsgBoxRecorder m_boxes;
    taskIni m_t;
};

TEST_F(Tareas, EachKindWritesItsLinesInWindows1252AndReadsBack)
{
    // A company section keeps its name, Database and Provider. The company, schedule and folder
    // given here are there to show that they do not reach the file.
    m_t.AddTask(taskIni::TipoEmpresa, QStringLiteral("Fábrica Norte"), QStringLiteral("ignorada"),
                QStringLiteral("C:\\Datos\\norte.mdb"), QStringLiteral("1"), QStringLiteral("D||x"), QStringLiteral("r"),
                QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString());
    // Provider, format, subject and recipient do not belong to a backup; they are filled in so
    // that the expected bytes below prove they are left out.
    m_t.AddTask(taskIni::TipoRespaldo, QStringLiteral("Diario"), QStringLiteral("Fábrica Norte"),
                QStringLiteral("C:\\Datos\\norte.mdb"), QStringLiteral("1"), QStringLiteral("D||14/05/2010 22:00"),
                QStringLiteral("D:\\Respaldos\\"), QStringLiteral("Excel"), QString(), QStringLiteral("no"), QString(),
                QStringLiteral("a@x.mx/"), QString(), QString(), QString(), QString());
    agregaReporte(QStringLiteral("Faltas"), QStringLiteral("Fábrica Norte"), QStringLiteral("Adjunto €"),
                  QStringLiteral("ana@x.mx/luis@x.mx/"));
    ASSERT_TRUE(m_t.SaveFileTask(ruta()));

    // Literals such as "F\xE1" "brica" are split because a hex escape takes in as many hex digits
    // as follow, and the "b" would become part of it. "\xE9rcoles" needs no split, as "r" is not a
    // hex digit. The euro sign is the single byte 80 in Windows-1252. The empty strings are the
    // blank line that closes each section.
    const QByteArray esperado = archivo({
        "[Empresa:F\xE1" "brica Norte]", "Database=C:\\Datos\\norte.mdb", "Provider=1", "",
        "[Respaldo:Diario]", "Empresa=F\xE1" "brica Norte", "Nombre=Diario", "Database=C:\\Datos\\norte.mdb",
        "RutaRespaldo=D:\\Respaldos\\", "Tarea=D||14/05/2010 22:00", "",
        "[Reporte:Faltas]", "Empresa=F\xE1" "brica Norte", "Database=planta", "Reporte=3 Faltas",
        "Tarea=W|Mi\xE9rcoles|14/05/2010 08:30", "Formato=Excel", "Asunto=Faltas de la semana",
        "Mensaje=Adjunto \x80", "Orden=O1", "Filtros=F1", "Desglose=1", "Valores=",
        "Email=ana@x.mx/", "Email=luis@x.mx/", "",
    });
    EXPECT_EQ(leeBytes(ruta()), esperado);

    // A second object does the reading, so the values checked below can come from the file alone
    // and not from what m_t still holds.
    taskIni otra;
    ASSERT_TRUE(otra.ReadFile(ruta()));
    ASSERT_EQ(otra.Count(), 3);
    EXPECT_EQ(otra.Data(2, 1).toInt(), taskIni::TipoRespaldo);
    EXPECT_EQ(otra.Data(2, 9).toString(), QStringLiteral("D:\\Respaldos\\"));
    EXPECT_EQ(otra.Data(2, 12).toString(), QString()); // fields of another kind are not kept
    EXPECT_EQ(otra.Data(1, 6).toString(), QStringLiteral("1"));
    // The report can be compared field by field with the list in memory because its filled fields
    // are written. The same loop would fail for the backup, which loses the e-mail it was given.
    for (int i = 0; i <= 18; ++i)
        EXPECT_EQ(otra.Data(3, i).toString(), m_t.Data(3, i).toString()) << "field " << i;
    EXPECT_EQ(otra.Data(3, 12).toString(), QStringLiteral("ana@x.mx/luis@x.mx/"));
    EXPECT_EQ(otra.Data(3, 14).toString(), QStringLiteral("Adjunto €"));
    // 18 is the last field; the next index gives an invalid QVariant rather than an empty text.
    EXPECT_FALSE(otra.Data(3, 19).isValid());
    EXPECT_EQ(otra.archivo(), ruta());
}

TEST_F(Tareas, ReadsHandEditedFiles)
{
    // The first line stands before any header and must not end up in the first section. "sin
    // igual" has no "=" and is passed over, and the blank line does not close its section: the
    // Mensaje after it still belongs to Semanal.
    ASSERT_TRUE(lee(archivo({
        "Database=antes del primer encabezado",
        "[Otros:x]",
        "  tarea = S||14/05/2010 08:30  ",
        "[EmpresaSinDosPuntos]",
        "[rEsPaLdO:Semanal]",
        "sin igual",
        "",
        "Mensaje=  a = b ==  ",
        "[Raro:y]",
        "empresa=Norte",
        "[REPORTE:Mensual]",
        "Email=a@x/",
        "CC=b@x/",
        "Email=c@x/",
    })));
    ASSERT_EQ(m_t.Count(), 5);
    struct Caso { int pos; int tipo; const char* nombre; };
    const Caso casos[] = {
        {1, taskIni::TipoEmpresa, "x"},                     // an unknown first header counts as a company
        {2, taskIni::TipoEmpresa, "[EmpresaSinDosPuntos"},  // no ":": the header less its last character
        {3, taskIni::TipoRespaldo, "Semanal"},
        {4, taskIni::TipoRespaldo, "y"},                    // an unknown header keeps the kind before it
        {5, taskIni::TipoReporte, "Mensual"},
    };
    for (const Caso& c : casos) {
        // Field 0 is the task's own position, counted from 1.
        EXPECT_EQ(m_t.Data(c.pos, 0).toInt(), c.pos);
        EXPECT_EQ(m_t.Data(c.pos, 1).toInt(), c.tipo) << c.pos;
        EXPECT_EQ(dato(c.pos, 2), QString::fromUtf8(c.nombre)) << c.pos;
    }
    EXPECT_EQ(dato(1, 4), QString());
    // The line is trimmed at both ends before it is split, so the blanks after the time are lost
    // while the one after "=" stays. The key is matched without regard to case or to the blanks
    // around it.
    EXPECT_EQ(dato(1, 5), QStringLiteral(" S||14/05/2010 08:30")); // the blank after "=" is part of the value
    // The split is at the first "="; the later ones belong to the value.
    EXPECT_EQ(dato(3, 14), QStringLiteral("  a = b =="));
    EXPECT_EQ(dato(4, 3), QStringLiteral("Norte"));
    // CC goes into the same field as Email, and the three lines are joined in file order.
    EXPECT_EQ(dato(5, 12), QStringLiteral("a@x/b@x/c@x/"));
    EXPECT_EQ(dato(6, 2), QString()); // past the count
    EXPECT_TRUE(m_boxes.prompts().isEmpty());
}

TEST_F(Tareas, HoldsNinetyNineSections)
{
    QList<QByteArray> lineas;
    for (int i = 1; i <= 99; ++i) lineas << "[Respaldo:T" + QByteArray::number(i) + "]" << "Empresa=E" << "";
    ASSERT_TRUE(lee(archivo(lineas)));
    EXPECT_EQ(m_t.Count(), 99);
    EXPECT_TRUE(m_boxes.prompts().isEmpty());
    // A full list refuses the task with -1 and shows no message: the recorder is not cleared
    // before the next reading, after which it must hold exactly one prompt.
    EXPECT_EQ(m_t.AddTask(taskIni::TipoRespaldo, QStringLiteral("T100"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                          {}, {}, {}),
              -1);
    EXPECT_EQ(m_t.Count(), 99);

    // The count is of sections left out while reading; the task just refused by AddTask does not
    // add to it.
    EXPECT_EQ(m_t.Descartadas(), 0);

    lineas << "[Respaldo:T100]" << "Empresa=E" << "";
    // Reading a file with too many sections still succeeds, so a caller learns of the loss from
    // Descartadas() and not from the result.
    ASSERT_TRUE(lee(archivo(lineas)));
    EXPECT_EQ(m_t.Count(), 99);
    EXPECT_EQ(dato(99, 2), QStringLiteral("T99"));
    EXPECT_EQ(m_boxes.prompts(), QStringList{QStringLiteral("Sólo se permiten 99 registros.")});
    EXPECT_EQ(m_t.Descartadas(), 1);

    // Every section left out is counted, and its keys stay out of the last one kept.
    lineas << "[Reporte:T101]" << "Empresa=OTRA" << "Nombre=Z" << "";
    // Cleared so that the prompt counted below is from this reading: two sections are left out,
    // but the user is told once.
    m_boxes.clear();
    ASSERT_TRUE(lee(archivo(lineas)));
    EXPECT_EQ(m_t.Count(), 99);
    EXPECT_EQ(m_t.Descartadas(), 2);
    EXPECT_EQ(dato(99, 2), QStringLiteral("T99"));
    // Had the keys of T101 gone to the last section kept, this would be "OTRA".
    EXPECT_EQ(dato(99, 3), QStringLiteral("E"));
    EXPECT_EQ(m_boxes.prompts().size(), 1);
}

TEST_F(Tareas, RecipientsOneLineEach)
{
    struct Caso { const char* email; QList<QByteArray> lineas; const char* leido; };
    const Caso casos[] = {
        {"", {}, ""},
        {"ana@x.mx/", {"Email=ana@x.mx/"}, "ana@x.mx/"},
        {"ana@x.mx/luis@x.mx/", {"Email=ana@x.mx/", "Email=luis@x.mx/"}, "ana@x.mx/luis@x.mx/"},
        // an address typed without its "/" is still written rather than dropped
        {"ana@x.mx/luis@x.mx", {"Email=ana@x.mx/", "Email=luis@x.mx"}, "ana@x.mx/luis@x.mx"},
    };
    for (const Caso& c : casos) {
        taskIni t;
        t.AddTask(taskIni::TipoReporte, QStringLiteral("R"), {}, {}, {}, {}, {}, {}, {}, {}, {},
                  QString::fromUtf8(c.email), {}, {}, {}, {});
        ASSERT_TRUE(t.SaveFileTask(ruta()));
        const QByteArray escrito = leeBytes(ruta());
        // The empty element adds the closing blank line. With no recipients the tail is just that
        // line, so the file ends in "Valores=", CR LF, CR LF, without an empty Email key.
        const QByteArray colaEsperada = archivo(c.lineas + QList<QByteArray>{""});
        // endsWith also fixes the place of the recipients: they are the last keys of a report.
        EXPECT_TRUE(escrito.endsWith("Valores=\r\n" + colaEsperada)) << c.email << "\n" << escrito.toStdString();
        ASSERT_TRUE(t.ReadFile(ruta()));
        // The "/" is stored on the recipient's own line, so joining the lines gives back the text
        // as typed, with or without a final "/".
        EXPECT_EQ(t.Data(1, 12).toString(), QString::fromUtf8(c.leido));
    }
}

// A message of several lines used to continue on lines of its own, and a continuation holding
// "=" came back as a key of the task.
TEST_F(Tareas, LineBreaksStayInsideTheirKey)
{
    // Mixes a CR LF, a lone LF, a backslash followed by the letter n, and a final backslash. The
    // second line looks like a key on purpose: written raw, it would replace the task's Database.
    const QString mensaje = QStringLiteral("Buenos días:\r\nDatabase=otra\nver \\\\servidor\\n y C:\\temp\\");
    const QString asunto = QStringLiteral("Faltas \\n semana");
    m_t.AddTask(taskIni::TipoReporte, QStringLiteral("Varias\nlíneas"), QStringLiteral("Norte"),
                QStringLiteral("C:\\nomina\\norte.mdb"), {}, {}, {}, {}, {}, asunto, mensaje, QStringLiteral("a@x/"),
                {}, {}, {}, {});
    // The file name begins with "n" after a backslash, so a reader that decoded escapes in folders
    // would put a line break in it.
    m_t.AddTask(taskIni::TipoRespaldo, QStringLiteral("R"), QStringLiteral("Norte"), QStringLiteral("C:\\nomina\\n.mdb"),
                {}, {}, QStringLiteral("\\\\servidor\\respaldos\\"), {}, {}, {}, {}, {}, {}, {}, {}, {});
    ASSERT_TRUE(m_t.SaveFileTask(ruta()));
    const QByteArray escrito = leeBytes(ruta());
    // CR and LF become the two-character forms \r and \n, and a backslash is doubled. The doubling
    // is what tells the typed text "\n" from a real break when the file is read back.
    EXPECT_TRUE(escrito.contains("\r\nMensaje=Buenos d\xED" "as:\\r\\nDatabase=otra\\nver \\\\\\\\servidor\\\\n y C:\\\\temp\\\\\r\n"))
        << escrito.toStdString();
    EXPECT_TRUE(escrito.startsWith("[Reporte:Varias\\nl\xEDneas]\r\n"));
    // folders are written as the scheduler reads them
    EXPECT_TRUE(escrito.contains("\r\nDatabase=C:\\nomina\\norte.mdb\r\n"));
    EXPECT_TRUE(escrito.contains("\r\nRutaRespaldo=\\\\servidor\\respaldos\\\r\n"));
    // One Database line for each of the two sections; "Database=otra" from the message must not
    // start a line.
    EXPECT_EQ(escrito.count("\r\nDatabase="), 2);

    ASSERT_TRUE(m_t.ReadFile(ruta()));
    ASSERT_EQ(m_t.Count(), 2);
    EXPECT_EQ(dato(1, 2), QStringLiteral("Varias\nlíneas"));
    EXPECT_EQ(dato(1, 4), QStringLiteral("C:\\nomina\\norte.mdb"));
    EXPECT_EQ(dato(1, 13), asunto);
    EXPECT_EQ(dato(1, 14), mensaje);
    EXPECT_EQ(dato(2, 9), QStringLiteral("\\\\servidor\\respaldos\\"));

    // a file written before the encoding keeps its single backslashes
    ASSERT_TRUE(lee(archivo({"[Reporte:R]", "Mensaje=ver C:\\temp\\x y 100\\%", "Email=a\\b/"})));
    // A backslash before t, x or % is not one of the written escapes, so it is kept together with
    // the character after it.
    EXPECT_EQ(dato(1, 14), QStringLiteral("ver C:\\temp\\x y 100\\%"));
    EXPECT_EQ(dato(1, 12), QStringLiteral("a\\b/"));
}

TEST_F(Tareas, EachKindWritesOnlyItsOwnKeys)
{
    ASSERT_TRUE(lee(archivo({
        "[Empresa:Norte]", "Database=n.mdb", "Provider=1", "Tarea=D||x", "Email=a@x/", "",
        "[Respaldo:Diario]", "Empresa=Norte", "Database=n.mdb", "RutaRespaldo=C:\\R\\", "Tarea=D||x", "Formato=Excel",
        "Mensaje=m", "Email=a@x/", "Provider=1", "",
    })));
    EXPECT_EQ(dato(2, 14), QStringLiteral("m")); // kept in memory
    // With no path given, the list is saved to the file it was read from.
    ASSERT_TRUE(m_t.SaveFileTask());
    // Keys come out in the writer's own order, and Nombre is added from the header although the
    // file read had no such line.
    EXPECT_EQ(leeBytes(ruta()), archivo({
        "[Empresa:Norte]", "Database=n.mdb", "Provider=1", "",
        "[Respaldo:Diario]", "Empresa=Norte", "Nombre=Diario", "Database=n.mdb", "RutaRespaldo=C:\\R\\", "Tarea=D||x", "",
    }));
}

TEST_F(Tareas, FindUpdateAndDelete)
{
    // Both halves are spelled just as SaveFileTask writes them, so after a save they can be
    // compared byte for byte.
    const QByteArray otros = archivo({
        "[Empresa:Sur]", "Database=sur", "Provider=0", "",
        "[Respaldo:Sur diario]", "Empresa=Sur", "Nombre=Sur diario", "Database=sur", "RutaRespaldo=C:\\S\\",
        "Tarea=D||14/05/2010 22:00", "",
    });
    const QByteArray norte = archivo({
        "[Reporte:Faltas]", "Empresa=Norte", "Database=norte", "Reporte=3 Faltas", "Tarea=S||14/05/2010 08:30",
        "Formato=Texto", "Asunto=a", "Mensaje=m", "Orden=", "Filtros=", "Desglose=0", "Valores=", "Email=a@x/", "",
    });
    ASSERT_TRUE(lee(otros + norte));
    ASSERT_EQ(m_t.Count(), 3);

    // The search is by company, ignores case and returns a position counted from 1.
    EXPECT_EQ(m_t.Find(QStringLiteral("NORTE")), 3);
    EXPECT_EQ(m_t.Find(QStringLiteral("sur")), 2); // the company section has no Empresa
    EXPECT_EQ(m_t.Find(QStringLiteral("Oeste")), -1);
    EXPECT_EQ(m_t.Find(7), 7); // a number is a position, unchecked
    EXPECT_EQ(dato(QStringLiteral("norte"), 10), QStringLiteral("3 Faltas"));
    // Find lets position 7 through, so UpdateTask must refuse it itself; with three tasks, 7 is
    // past the end. An unknown company is refused in the same way.
    EXPECT_FALSE(m_t.UpdateTask(7, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));
    EXPECT_FALSE(m_t.UpdateTask(QStringLiteral("Oeste"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}));

    // changing the one company's task leaves the other company's sections as they were
    ASSERT_TRUE(m_t.UpdateTask(3, QStringLiteral("Faltas"), QStringLiteral("Norte"), QStringLiteral("norte"), {},
                               QStringLiteral("M|15|14/05/2010 22:00"), {}, QStringLiteral("Word"), QStringLiteral("0"),
                               QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("a@x/"),
                               QStringLiteral("3 Faltas"), QStringLiteral("1|2"), {}, {}));
    EXPECT_EQ(m_t.Data(3, 0).toInt(), 3);
    EXPECT_EQ(m_t.Data(3, 1).toInt(), taskIni::TipoReporte);
    ASSERT_TRUE(m_t.SaveFileTask());
    QByteArray nuevo = norte;
    // The schedule, the format and the values are what changed; the remaining lines, their order
    // included, must match the old text.
    nuevo.replace("Tarea=S||14/05/2010 08:30", "Tarea=M|15|14/05/2010 22:00").replace("Texto", "Word")
        .replace("Valores=", "Valores=1|2");
    EXPECT_EQ(leeBytes(ruta()), otros + nuevo);

    EXPECT_FALSE(m_t.DeleteTask(0));
    EXPECT_FALSE(m_t.DeleteTask(4));
    // The tasks behind a deleted one move up, so Faltas goes from position 3 to 2.
    ASSERT_TRUE(m_t.DeleteTask(2));
    EXPECT_EQ(m_t.Count(), 2);
    EXPECT_EQ(dato(2, 2), QStringLiteral("Faltas"));
    // The same position twice: after the first call the remaining task has become number 1.
    ASSERT_TRUE(m_t.DeleteTask(1));
    ASSERT_TRUE(m_t.DeleteTask(1));
    EXPECT_EQ(m_t.Count(), 0);
    EXPECT_FALSE(m_t.DeleteTask(1));
    ASSERT_TRUE(m_t.SaveFileTask());
    EXPECT_EQ(leeBytes(ruta()), QByteArray());
}

TEST_F(Tareas, FileErrors)
{
    const QString falta = ruta(QStringLiteral("falta.tsk"));
    // Answers are queued before the call, since the message box is raised inside it.
    m_boxes.queue(kv::vbCancel);
    EXPECT_FALSE(m_t.ReadFile(falta));
    // Must be an ASSERT: first() on an empty list is not allowed.
    ASSERT_FALSE(m_boxes.prompts().isEmpty());
    EXPECT_EQ(m_boxes.prompts().first(), QStringLiteral("No se ha encontrado el archivo ") + falta + QStringLiteral("."));
    EXPECT_EQ(m_t.Count(), 0);

    m_boxes.clear();
    agregaReporte(QStringLiteral("R"), QStringLiteral("Norte"), {}, {});
    m_boxes.queue(kv::vbNo); // do not create the folder
    m_boxes.queue(kv::vbCancel);
    EXPECT_FALSE(m_t.SaveFileTask(m_dir.filePath(QStringLiteral("no/hay/Tareas.tsk"))));
    // The reason stays readable after the failed call, apart from the boxes the user dismissed.
    EXPECT_EQ(m_t.ultimoError(), QStringLiteral("No se ha encontrado la ruta de acceso"));

    // the folder is created when the user agrees
    m_boxes.clear();
    m_boxes.queue(kv::vbYes);
    EXPECT_TRUE(m_t.SaveFileTask(m_dir.filePath(QStringLiteral("nueva/Tareas.tsk"))));
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("nueva/Tareas.tsk"))));
}

} // namespace pruebas_tareas
