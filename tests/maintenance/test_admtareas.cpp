// The task administrator driven through its buttons, and the general settings that give it its
// folder: the tasks of the open company only, one company section, Tareas.bak on a change, the
// schedule codes, the recipients' address check, the report pages, and other companies' tasks
// written back as they were.
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Windows1252.h"
#include "core/mFormas.h"
#include "maintenance/Tareas.h"
#include "maintenance/UT_TAREAS.h"
#include "maintenance/VAR_GENERALES.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

namespace pruebas_admtareas {
using kv::maintenance::taskIni;
using kvtest::Engine;

// The file is opened without text translation, so CRLF line ends stay in the result and the
// expected texts below spell them out. A file that can't be opened gives an empty string, the same
// as an empty file.
QString leeTexto(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? kv::deWindows1252(f.readAll()) : QString();
}

// A click as the user gives it: only on an enabled button.
#define PULSA(boton)                                                                                                  \
    do {                                                                                                              \
        ASSERT_TRUE((boton)->isEnabled()) << #boton;                                                                  \
        emit(boton)->Click();                                                                                         \
    } while (false)

// Each test gets its own fixture object, so its own temporary folder: no task file is left over
// from the test before. The TAREAS_DIR setting leads the window to that folder, and the tests then
// compare the text of Tareas.tsk with what the wizard should have written.
class AdmTareasTest : public kvtest::DbTest {
protected:
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so it is asked
        // for here; otherwise the setting would be written without a usable database.
        if (IsSkipped() || HasFatalFailure()) return;
        // The ñ makes every section name and Empresa= line of the open company pass through the
        // Windows-1252 encoding of the file.
        Insta::CIANOM = QStringLiteral("Peña Hermanos");
        ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("TAREAS_DIR"), m_dir.path()));
    }
    QString tsk() const { return m_dir.filePath(QStringLiteral("Tareas.tsk")); }
    QString base() { return cnn().databaseName(); }
    // Another company's section and backup, and a report task of the open company.
    void escribeInicial(bool conReporte)
    {
        // The first argument of AddTask chooses the section: 0 a company, 1 a backup, 2 a report.
        // A company gives its name as the task name and leaves the company argument empty; backups
        // and reports name their company in the third argument.
        taskIni t;
        t.AddTask(0, QStringLiteral("Otra"), QString(), QStringLiteral("/datos/otra.db"), QStringLiteral("1"), QString(), QString(), QString(),
                  QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString());
        t.AddTask(1, QStringLiteral("Nocturno"), QStringLiteral("Otra"), QStringLiteral("/datos/otra.db"), QString(),
                  QStringLiteral("D||01/01/2026 23:00"), QStringLiteral("/respaldos/otra/"), QString(), QString(), QString(), QString(),
                  QString(), QString(), QString(), QString(), QString());
        if (conReporte) {
            // The open company's own section goes in ahead of its report, the same order the
            // wizard is expected to produce.
            t.AddTask(0, Insta::CIANOM, QString(), base(), QString::number(cnn().provider()), QString(), QString(), QString(), QString(),
                      QString(), QString(), QString(), QString(), QString(), QString(), QString());
            t.AddTask(2, QStringLiteral("Nómina semanal"), Insta::CIANOM, base(), QString(), QStringLiteral("W|Viernes|05/01/2026 18:00"),
                      QString(), QStringLiteral("Excel"), QStringLiteral("0"), QStringLiteral("Relación"), QStringLiteral("Adjunta."),
                      QStringLiteral("ana@empresa.mx/luis@empresa.mx/"), QStringLiteral("2 Relación por concepto"),
                      QStringLiteral("|100|200||4|4|1|||"), QStringLiteral("filtros"), QStringLiteral("orden"));
        }
        ASSERT_TRUE(t.SaveFileTask(tsk()));
        // A blank line ends each section, so parts 0 to 1 are the first two sections,
        // [Empresa:Otra] and its backup Nocturno, with or without the report task after them. The
        // cut drops the closing blank line, which is put back so that the text can be compared
        // with the start of the file.
        m_otra = leeTexto(tsk()).section(QStringLiteral("\r\n\r\n"), 0, 1) + QStringLiteral("\r\n\r\n");
    }
    static QStringList lista(const UT_TAREAS& w)
    {
        // Grid rows count from 1, and row 1 is the entry for adding a task, with an empty schedule
        // column. That is why its text ends in a bare bar, and why the tasks start at grid row 2
        // but at index 1 of this list.
        QStringList out;
        for (int i = 1; i <= w.nGrid2->Rows(); ++i)
            out << w.nGrid2->TextMatrix(i, 1).toString() + QLatin1Char('|') + w.nGrid2->TextMatrix(i, 2).toString();
        return out;
    }
    // A new backup task through the wizard's buttons up to its summary page.
    static void nuevoRespaldo(UT_TAREAS& w, const QString& nombre, int frecuencia, const std::function<void()>& detalle = {})
    {
        // The button has two roles: on the list page it starts a new task, inside the wizard it
        // goes back one page. A backup takes the pages 2 (kind), 1 (name and folder), 3
        // (schedule), 7 (summary) and 8 (result). A failed assertion in here leaves only this
        // helper, so the caller still goes on.
        PULSA(w.cmdAnterior); // "&Agregar"
        ASSERT_EQ(w.pagina(), 2);
        PULSA(w.nButton2);
        ASSERT_EQ(w.pagina(), 1);
        w.nDatabase1->setText(nombre);
        w.ntext1->setText(QStringLiteral("/respaldos/peña/"));
        PULSA(w.cmdSiguiente);
        ASSERT_EQ(w.pagina(), 3);
        w.nChk[size_t(frecuencia)]->setValue(true);
        // The signal is emitted after the value is set, so a handler that reads the box finds it
        // already checked.
        emit w.nChk[size_t(frecuencia)]->Click();
        // This runs after the frequency is chosen, for the boxes that belong to it: frequency 6,
        // for example, takes a count in box 4 and a unit in box 5.
        if (detalle) detalle();
        w.txtAsistente[0]->setText(QDate(2026, 12, 20));
        // The hour is given as bare digits; "0830" has to come out as 08:30 in the summary and in
        // the file.
        w.txtAsistente[1]->setText(QStringLiteral("0830"));
        PULSA(w.cmdSiguiente);
        ASSERT_EQ(w.pagina(), 7);
    }
    // A click on a row of the task list.
    static void eligeFila(UT_TAREAS& w, long fila)
    {
        // The row is set first and then passed with the signal, so the grid's current row and the
        // clicked row agree.
        w.nGrid2->setRow(fila);
        emit w.nGrid2->Click(fila);
    }
    static void finaliza(UT_TAREAS& w)
    {
        // The caption proves that the wizard is on its last step, where the next press saves. A
        // press on an earlier page would only move forward.
        ASSERT_EQ(w.cmdSiguiente->Caption(), QStringLiteral("&Finalizar"));
        PULSA(w.cmdSiguiente);
        ASSERT_EQ(w.pagina(), 8);
        PULSA(w.cmdCancel); // back to the list, read again
        ASSERT_EQ(w.pagina(), 0);
    }
    // Holds Tareas.tsk and, after a change, Tareas.bak; the folder and its files are removed when
    // the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_otra; // the other company's sections as written
};

// Box i of the dialog and entry i of Claves() must stand for the same setting: the values go in by
// box and are read back by key, so a swapped pair shows up as a mismatch.
TEST_P(AdmTareasTest, ParametrosGeneralesGrabanYLeenSusClaves)
{
    VAR_GENERALES g;
    const QStringList valores = {m_dir.path(), QStringLiteral("/srv/respaldos"), QStringLiteral("//servidor/respaldos"), QStringLiteral("30")};
    for (int i = 0; i < 4; ++i) g.txtVar[size_t(i)]->setText(valores.at(i));
    PULSA(g.cmdAceptar);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(RutinasAsistencia::RegisterGet(VAR_GENERALES::Claves()[size_t(i)]).trimmed(), valores.at(i)) << i;
    // A fresh dialog shows them; emptied boxes write empty values.
    VAR_GENERALES otra;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(otra.txtVar[size_t(i)]->Text().toString(), valores.at(i)) << i;
    // Box 1 belongs to RSQL_FIS. Emptying it must overwrite the stored "/srv/respaldos" with an
    // empty value, not leave the old one in place.
    otra.txtVar[1]->setText(QString());
    ASSERT_TRUE(otra.Grabar());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("RSQL_FIS")).trimmed(), QString());
}

TEST_P(AdmTareasTest, SinCarpetaOSinArchivosLaVentanaSeCierra)
{
    // Each row gives the state of the folder and the file, whether the window may open, and how
    // the last warning must begin, null when no warning is expected.
    struct Caso {
        const char* carpeta; // relative to the test folder; null: no setting
        bool archivo;
        bool abre;
        const char* aviso;
    };
    const Caso casos[] = {
        {nullptr, false, false, "No se ha definido la ruta del administrador de tareas. "},
        {"vacia", false, false, "No existe la ruta del archivo '"},
        {"no-existe", false, false, "No existe la ruta del archivo '"},
        {"con-archivo", true, true, nullptr},
    };
    for (const Caso& c : casos) {
        QString carpeta;
        if (c.carpeta) {
            carpeta = m_dir.filePath(QString::fromLatin1(c.carpeta));
            if (QString::fromLatin1(c.carpeta) != QLatin1String("no-existe")) QDir().mkpath(carpeta);
            // An empty file is enough for the window to open; its list then holds only the entry
            // for adding a task.
            if (c.archivo) QFile(carpeta + QStringLiteral("/Tareas.tsk")).open(QIODevice::WriteOnly);
        }
        // The case without a folder writes an empty value over the one SetUp stored, which would
        // otherwise still point at the test folder.
        RutinasAsistencia::RegisterPut(QStringLiteral("TAREAS_DIR"), carpeta);
        // Drops the messages of the case before, so that last() and isEmpty() below speak of this
        // window alone.
        boxes().clear();
        // The open routine offers to make a missing folder (no) and to try the file again (cancel).
        if (c.carpeta && !c.archivo) {
            // The answers are queued in the order the questions come. "no-existe" is asked twice,
            // about making the folder and about trying again, so it needs No and Cancel; "vacia"
            // has its folder and needs only Cancel.
            if (!QDir(carpeta).exists()) boxes().queue(kv::vbNo);
            boxes().queue(kv::vbCancel);
        }
        UT_TAREAS w;
        EXPECT_EQ(w.Activar(), c.abre) << c.carpeta;
        if (c.aviso) {
            ASSERT_FALSE(boxes().prompts().isEmpty()) << c.carpeta;
            EXPECT_TRUE(boxes().prompts().last().startsWith(QString::fromUtf8(c.aviso))) << boxes().prompts().last().toStdString();
            EXPECT_EQ(boxes().titles().last(), QStringLiteral("Administrador de tareas"));
        } else {
            EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(lista(w), QStringList{QStringLiteral("Agregar una nueva tarea|")});
            // the caption label is the caption band; the title is not shown twice under it
            EXPECT_EQ(w.lblCaption->geometry(), QRect(0, 0, w.width(), mFormas::kCaptionHeight));
        }
    }
}

TEST_P(AdmTareasTest, RespaldosNuevosYModificadosPorElAsistente)
{
    // The open company starts without a section of its own, so the first backup saved has to add
    // one and the second must find it there.
    escribeInicial(false);
    UT_TAREAS w;
    ASSERT_TRUE(w.Activar());
    // The other company's backup is not listed.
    EXPECT_EQ(lista(w), QStringList{QStringLiteral("Agregar una nueva tarea|")});
    EXPECT_FALSE(w.cmdSiguiente->isEnabled()) << "row 1 holds no task to modify";
    EXPECT_FALSE(w.nButton3->isEnabled()) << "new report tasks are not offered";
    EXPECT_FALSE(w.nCheck1[2]->isEnabled());

    // Every 12 weeks, with an empty name: "Respaldo".
    nuevoRespaldo(w, QString(), 6, [&w] {
        // The count and its unit: 12 and list index 2, "Semanas", which the file keeps as "C12|
        // Semanas".
        w.txtAsistente[4]->setText(12);
        w.txtAsistente[5]->setListIndex(2);
    });
    EXPECT_EQ(w.lblPrograma->Caption(), QStringLiteral("A las 08:30 horas cada 12 Semanas, comenzando el 20/12/2026"));
    // Saved step by step and not through finaliza(), because the message has to be read on the
    // result page before the cancel button leaves it.
    PULSA(w.cmdSiguiente);
    EXPECT_EQ(w.Label2->Caption(), QStringLiteral("La programación del respaldo se ha realizado con éxito!"));
    PULSA(w.cmdCancel);
    // Weekly on Mondays: no second company section.
    nuevoRespaldo(w, QStringLiteral("Lunes temprano"), 2);
    EXPECT_EQ(w.lblTarea->Caption(), QStringLiteral("Lunes temprano/RESPALDO DE BASE DE DATOS"));
    finaliza(w);
    // No day was chosen for the second task, and its start date, 20/12/2026, is a Sunday: the
    // Monday is what the wizard's day box holds when it is left alone.
    EXPECT_EQ(lista(w), (QStringList{QStringLiteral("Agregar una nueva tarea|"), QStringLiteral("Respaldo|Cada 12 Semanas"),
                                     QStringLiteral("Lunes temprano|Semanal Lunes")}));

    const QString escrito = leeTexto(tsk());
    // Checked apart from the full comparison below, so a failure tells whether the other company's
    // sections were altered or only the new ones are wrong.
    EXPECT_TRUE(escrito.startsWith(m_otra)) << escrito.toStdString();
    // The database stands in the company section and again in each backup, so %1 is filled in
    // three places by a single arg(); the provider is written only in the company section.
    const QString propio = QStringLiteral("[Empresa:Peña Hermanos]\r\nDatabase=%1\r\nProvider=%2\r\n\r\n"
                                          "[Respaldo:Respaldo]\r\nEmpresa=Peña Hermanos\r\nNombre=Respaldo\r\nDatabase=%1\r\n"
                                          "RutaRespaldo=/respaldos/peña/\r\nTarea=C12| Semanas|20/12/2026 08:30\r\n\r\n"
                                          "[Respaldo:Lunes temprano]\r\nEmpresa=Peña Hermanos\r\nNombre=Lunes temprano\r\nDatabase=%1\r\n"
                                          "RutaRespaldo=/respaldos/peña/\r\nTarea=W|Lunes|20/12/2026 08:30\r\n\r\n")
                                .arg(base())
                                .arg(cnn().provider());
    EXPECT_EQ(escrito, m_otra + propio);
    // Both saves so far only added tasks. The backup copy is expected further down, once an
    // existing task has been changed.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("Tareas.bak"))));

    // Modifying the first: the wizard reloads its schedule; the change keeps its place.
    eligeFila(w, 2);
    // Grid row 2 is the first real task, so the button that was disabled for row 1 now offers to
    // modify it.
    ASSERT_TRUE(w.cmdSiguiente->isEnabled());
    PULSA(w.cmdSiguiente); // "&Modificar"
    ASSERT_EQ(w.pagina(), 1);
    EXPECT_TRUE(w.modificando());
    EXPECT_EQ(w.nDatabase1->Text().toString(), QStringLiteral("Respaldo"));
    EXPECT_EQ(w.ntext1->Text().toString(), QStringLiteral("/respaldos/peña/"));
    EXPECT_TRUE(w.nChk[6]->Value());
    EXPECT_EQ(w.txtAsistente[4]->Text().toInt(), 12);
    // The unit is stored with a space before it, "C12| Semanas", and must still find the entry
    // "Semanas" when the schedule is loaded again.
    EXPECT_EQ(w.txtAsistente[5]->List(w.txtAsistente[5]->ListIndex()), QStringLiteral("Semanas"));
    EXPECT_EQ(w.txtAsistente[0]->Text().toDate(), QDate(2026, 12, 20));
    w.nDatabase1->setText(QStringLiteral("Quincenal"));
    PULSA(w.cmdSiguiente);
    w.nChk[4]->setValue(true);
    emit w.nChk[4]->Click();
    // Index 15 is day 15 itself, with no offset to apply: the list shows "Mensual 15" and the file
    // holds "M|15".
    w.txtAsistente[3]->setListIndex(15);
    // The first press goes from the schedule to the summary, the second saves and shows the result
    // page.
    PULSA(w.cmdSiguiente);
    PULSA(w.cmdSiguiente);
    EXPECT_EQ(w.Label2->Caption(), QStringLiteral("El respaldo se modificó con éxito!"));
    EXPECT_FALSE(w.modificando());
    PULSA(w.cmdCancel);
    EXPECT_EQ(lista(w).at(1), QStringLiteral("Quincenal|Mensual 15"));
    EXPECT_TRUE(leeTexto(m_dir.filePath(QStringLiteral("Tareas.bak"))).startsWith(QStringLiteral("Última modificación: ")));
    const QString cambiado = leeTexto(tsk());
    EXPECT_TRUE(cambiado.startsWith(m_otra));
    // One section for each of the two companies: renaming a task must not add the open company a
    // second time.
    EXPECT_EQ(cambiado.count(QStringLiteral("[Empresa:")), 2);
    EXPECT_TRUE(cambiado.contains(QStringLiteral("[Respaldo:Quincenal]\r\nEmpresa=Peña Hermanos\r\nNombre=Quincenal\r\n")));
    EXPECT_TRUE(cambiado.contains(QStringLiteral("Tarea=M|15|20/12/2026 08:30\r\n")));
    EXPECT_EQ(cambiado.indexOf(QStringLiteral("Quincenal")) < cambiado.indexOf(QStringLiteral("Lunes temprano")), true);

    // Deleting the last task moves the selection up; No keeps it.
    w.nGrid2->setRow(3);
    boxes().queue(kv::vbNo);
    PULSA(w.cmdBorrar);
    EXPECT_EQ(w.nGrid2->Rows(), 3);
    boxes().queue(kv::vbYes);
    PULSA(w.cmdBorrar);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("¿Está seguro que desea eliminar esta tarea?"));
    EXPECT_EQ(w.nGrid2->Rows(), 2);
    // Row 3 is gone, so the selection has to fall back to row 2, which still holds a task.
    EXPECT_EQ(w.nGrid2->Row(), 2);
    EXPECT_TRUE(leeTexto(tsk()).startsWith(m_otra));
    EXPECT_FALSE(leeTexto(tsk()).contains(QStringLiteral("Lunes temprano")));
}

TEST_P(AdmTareasTest, CancelarVuelveALaListaSinGrabarYCerrarDevuelveLaBarra)
{
    escribeInicial(false);
    const QString antes = leeTexto(tsk());
    int cerrada = 0;
    // The callback is static, shared by whatever windows exist, and captures a local counter by
    // reference. It has to be cleared before the test returns, or a later window would call it
    // with the counter gone.
    UT_TAREAS::setAlCerrar([&cerrada] { ++cerrada; });
    {
        UT_TAREAS w;
        nuevoRespaldo(w, QStringLiteral("Sin grabar"), 1);
        PULSA(w.cmdCancel);
        EXPECT_EQ(w.pagina(), 0);
        // The window is not shown in this test, so isVisible() would be false for all its parts;
        // isVisibleTo() tells whether the button would show along with the window.
        EXPECT_TRUE(w.cmdBorrar->isVisibleTo(&w));
        EXPECT_EQ(cerrada, 0);
        // The first press left the wizard and only this second one, on the list, closes the
        // window; the count of 1 shows that the callback ran for the close alone.
        PULSA(w.cmdCancel);
        EXPECT_EQ(cerrada, 1);
    }
    UT_TAREAS::setAlCerrar({});
    EXPECT_EQ(leeTexto(tsk()), antes);
}

// Shown modally as the menu opens it, the window goes by its cancel button on the list, by the
// window manager's close and by a dialog's reject; inside the wizard the cancel button and reject
// only return to the list. A window that refused to go would hold the program: the guard ends it
// and the case fails.
TEST_P(AdmTareasTest, SalirYCerrarCierranLaVentanaModal)
{
    escribeInicial(false);
    int cerrada = 0;
    UT_TAREAS::setAlCerrar([&cerrada] { ++cerrada; });
    struct Caso {
        const char* como;
        bool enAsistente; // first on the wizard's kind page, where it returns to the list
        std::function<void(UT_TAREAS&)> cierra;
    };
    // The button cases send real mouse clicks, and the reject cases call through QDialog, where
    // reject() is public and virtual, so an override in the window still runs.
    const Caso casos[] = {
        {"Salir", false, [](UT_TAREAS& w) { QTest::mouseClick(w.cmdCancel, Qt::LeftButton); }},
        {"Salir desde el asistente", true, [](UT_TAREAS& w) { QTest::mouseClick(w.cmdCancel, Qt::LeftButton); }},
        {"cerrar", false, [](UT_TAREAS& w) { w.close(); }},
        {"reject", false, [](UT_TAREAS& w) { static_cast<QDialog&>(w).reject(); }},
        {"reject desde el asistente", true, [](UT_TAREAS& w) { static_cast<QDialog&>(w).reject(); }},
    };
    for (const Caso& c : casos) {
        const int antes = cerrada;
        UT_TAREAS w;
        bool forzada = false;
        // Queued before exec(), it runs inside the modal loop once the window is up. An assertion
        // that fails in it leaves only the lambda, with the window still open; the guard below
        // then ends it.
        QTimer::singleShot(0, &w, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w)) << c.como;
            QTest::qWait(20); // the folder is checked once the window shows
            ASSERT_EQ(w.pagina(), 0) << c.como;
            if (c.enAsistente) {
                QTest::mouseClick(w.cmdAnterior, Qt::LeftButton); // "&Agregar"
                ASSERT_EQ(w.pagina(), 2) << c.como;
                c.cierra(w);
                // The same action runs twice in the wizard cases: here it may only return to the
                // list, and the call after this block has to close the window.
                EXPECT_EQ(w.pagina(), 0) << c.como;
                EXPECT_TRUE(w.isVisible()) << c.como;
            }
            c.cierra(w);
        });
        // With the window as its context the timer dies together with it, so a case that closes in
        // time leaves no guard to fire during the next one.
        QTimer::singleShot(3000, &w, [&] {
            if (!w.isVisible()) return;
            forzada = true;
            w.done(QDialog::Rejected);
        });
        w.exec();
        EXPECT_FALSE(forzada) << c.como << ": la ventana no se cerró";
        // Exactly one call for each window, also in the wizard cases, where the closing action is
        // sent twice.
        EXPECT_EQ(cerrada, antes + 1) << c.como;
    }
    UT_TAREAS::setAlCerrar({});
}

// Without its folder the window warns and goes by itself, modal as it is.
TEST_P(AdmTareasTest, SinCarpetaAvisaYSeCierra)
{
    // Replaces the folder SetUp stored with an empty value, which counts as not defined.
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("TAREAS_DIR"), QString()));
    UT_TAREAS w;
    bool forzada = false;
    QTimer::singleShot(3000, &w, [&] {
        if (!w.isVisible()) return;
        forzada = true;
        w.done(QDialog::Rejected);
    });
    // Nothing here presses a button, so exec() returns only when the window closes itself or the
    // guard ends it.
    w.exec();
    EXPECT_FALSE(forzada) << "la ventana no se cerró";
    ASSERT_FALSE(boxes().prompts().isEmpty());
    EXPECT_TRUE(boxes().prompts().last().startsWith(QStringLiteral("No se ha definido la ruta del administrador de tareas.")));
}

// Enter in the list leads into the wizard as the clerk presses it: on "Agregar una nueva tarea" to
// a new task named there, on a task to its change; no cell of the list opens for typing.
TEST_P(AdmTareasTest, EnterEnLaListaLlevaAlAsistenteSinEditarla)
{
    escribeInicial(false);
    UT_TAREAS w;
    // The keys below go to the widget that has the focus, so the window has to be really shown,
    // unlike in the tests that only emit signals.
    w.show();
    ASSERT_TRUE(w.Activar());
    nuevoRespaldo(w, QStringLiteral("Diario"), 1);
    finaliza(w);
    const QStringList antes = lista(w);
    // One backup must be there for the second half, which presses Enter on row 2.
    ASSERT_EQ(antes.size(), 2);

    ASSERT_TRUE(kvtest::vaARenglon(w.nGrid2, 1));
    QTest::keyClick(kvtest::foco(), Qt::Key_Return);
    EXPECT_FALSE(w.nGrid2->isRowEdit());
    ASSERT_EQ(w.pagina(), 2);
    PULSA(w.nButton2);
    ASSERT_EQ(w.pagina(), 1);
    ASSERT_TRUE(kvtest::teclea(w.nDatabase1, QStringLiteral("Cierre de mes")));
    EXPECT_EQ(w.nDatabase1->Text().toString(), QStringLiteral("Cierre de mes"));
    PULSA(w.cmdCancel);
    ASSERT_EQ(w.pagina(), 0);
    EXPECT_EQ(lista(w), antes);

    ASSERT_TRUE(kvtest::vaARenglon(w.nGrid2, 2));
    QTest::keyClick(kvtest::foco(), Qt::Key_Return);
    EXPECT_FALSE(w.nGrid2->isRowEdit());
    // A change goes straight to page 1: the kind of an existing task is known, so page 2 is left
    // out.
    ASSERT_EQ(w.pagina(), 1);
    EXPECT_TRUE(w.modificando());
    EXPECT_EQ(w.nDatabase1->Text().toString(), QStringLiteral("Diario"));
    PULSA(w.cmdCancel);
    EXPECT_EQ(lista(w), antes);
}

// Enter that leaves the folder box or the start time goes on to "&Siguiente >", which a second
// Enter then presses.
TEST_P(AdmTareasTest, EnterEnCarpetaYHoraLlevaASiguiente)
{
    escribeInicial(false);
    UT_TAREAS w;
    w.show();
    ASSERT_TRUE(w.Activar());
    PULSA(w.cmdAnterior); // "&Agregar"
    PULSA(w.nButton2);
    ASSERT_EQ(w.pagina(), 1);
    ASSERT_TRUE(kvtest::teclea(w.nDatabase1, QStringLiteral("Diario")));
    ASSERT_TRUE(kvtest::teclea(w.ntext1, QStringLiteral("/respaldos/peña/"), Qt::Key_Return));
    EXPECT_EQ(w.ntext1->Text().toString(), QStringLiteral("/respaldos/peña/"));
    ASSERT_TRUE(kvtest::enFoco(w.cmdSiguiente)) << "Enter in the folder box";
    // This first Enter only moves the focus; if it also pressed the button, the page would already
    // be 3.
    ASSERT_EQ(w.pagina(), 1);

    PULSA(w.cmdSiguiente);
    ASSERT_EQ(w.pagina(), 3);
    w.nChk[1]->setValue(true);
    emit w.nChk[1]->Click();
    ASSERT_TRUE(kvtest::teclea(w.txtAsistente[1], QStringLiteral("0830"), Qt::Key_Return));
    ASSERT_TRUE(kvtest::enFoco(w.cmdSiguiente)) << "Enter in the start time";
}

TEST_P(AdmTareasTest, ProveedorDesconocidoNoAgregaNadaYLoDice)
{
    escribeInicial(false);
    const QString antes = leeTexto(tsk());
    UT_TAREAS w;
    // Brings the wizard to its summary with the real connection in place, so that only the save
    // meets the unknown engine.
    nuevoRespaldo(w, QStringLiteral("Perdido"), 0);
    // The company connection of no known engine at the moment of saving.
    nConnection cerrada;
    kv::setCompanyConnection(&cerrada);
    PULSA(w.cmdSiguiente);
    // The real connection goes back before the checks, because the local one ends with this test
    // and must not stay registered as the company's.
    kv::setCompanyConnection(&cnn());
    EXPECT_EQ(w.pagina(), 8);
    EXPECT_FALSE(w.Label2->Caption().contains(QStringLiteral("éxito"))) << w.Label2->Caption().toStdString();
    EXPECT_FALSE(w.Label2->Caption().isEmpty());
    // Not even the company section may be added: a refused save leaves the file exactly as it was.
    EXPECT_EQ(leeTexto(tsk()), antes);
}

TEST_P(AdmTareasTest, ReporteModificadoConservaValoresYDestinatarios)
{
    escribeInicial(true);
    const QString antes = leeTexto(tsk());
    UT_TAREAS w;
    // The list is already filled here, without a call to Activar() or show().
    EXPECT_EQ(lista(w), (QStringList{QStringLiteral("Agregar una nueva tarea|"), QStringLiteral("Nómina semanal|Semanal Viernes")}));
    eligeFila(w, 2);
    PULSA(w.cmdSiguiente);
    ASSERT_EQ(w.pagina(), 1);
    EXPECT_EQ(w.Label3->Caption(), QStringLiteral("Eliga el reporte que desea programar."));
    // The index comes from the number at the start of the stored report name, "2 Relación por
    // concepto"; format box 2 is in the same way the stored "Excel".
    EXPECT_EQ(w.nText5->ListIndex(), 2);
    EXPECT_TRUE(w.chkFormato[2]->Value());
    EXPECT_FALSE(w.chkFormato[0]->Value());
    PULSA(w.cmdSiguiente);
    ASSERT_EQ(w.pagina(), 10);
    // Report 2 shows the concept rows, as the task's Valores left them.
    EXPECT_TRUE(w.nText4[0]->isVisibleTo(&w));
    EXPECT_FALSE(w.Check1[0]->isVisibleTo(&w));
    // Split at the bars, "|100|200||4|4|1|||" begins with an empty piece, then 100, 200, an empty
    // one, 4, 4 and 1. The second value, 200, belongs to nText3[1], and the 1 after the two 4s is
    // the choice of nText4[2].
    EXPECT_EQ(w.nText3[1]->Text().toString(), QStringLiteral("200"));
    EXPECT_EQ(w.nText4[2]->ListIndex(), 1);
    EXPECT_FALSE(w.nText3[2]->isEnabled()) << "a concept box only beside \"Total del concepto\"";
    PULSA(w.cmdSiguiente);
    ASSERT_EQ(w.pagina(), 9);
    PULSA(w.cmdSiguiente);
    ASSERT_EQ(w.pagina(), 3);
    EXPECT_TRUE(w.nChk[2]->Value());
    EXPECT_EQ(w.txtAsistente[2]->List(w.txtAsistente[2]->ListIndex()), QStringLiteral("Viernes"));
    PULSA(w.cmdSiguiente);
    ASSERT_EQ(w.pagina(), 5);
    EXPECT_EQ(w.nGrid1->Rows(), 2);
    EXPECT_EQ(w.nGrid1->TextMatrix(2, 1).toString(), QStringLiteral("luis@empresa.mx"));
    PULSA(w.cmdSiguiente);
    ASSERT_EQ(w.pagina(), 6);
    EXPECT_EQ(w.txtAsunto->Text().toString(), QStringLiteral("Relación"));
    EXPECT_EQ(w.RichTextBox1->toPlainText(), QStringLiteral("Adjunta."));
    PULSA(w.cmdSiguiente);
    ASSERT_EQ(w.pagina(), 7);
    EXPECT_EQ(w.lblDestino->Caption(), QStringLiteral("Para: ana@empresa.mx, luis@empresa.mx"));
    PULSA(w.cmdSiguiente);
    EXPECT_EQ(w.Label2->Caption(), QStringLiteral("El reporte se modificó con éxito!"));
    EXPECT_TRUE(w.ImgReporte->isVisibleTo(&w));
    EXPECT_FALSE(w.ImgRespaldo->isVisibleTo(&w));
    // Written back as it was read, the selection texts, the options and the recipients included.
    EXPECT_EQ(leeTexto(tsk()), antes);
}

TEST_P(AdmTareasTest, ReporteSinDestinatariosAvisaEnRojo)
{
    escribeInicial(true);
    UT_TAREAS w;
    eligeFila(w, 2);
    PULSA(w.cmdSiguiente);
    // The pages of a report after the first one, in their order: options, page 9, schedule and
    // recipients.
    for (int p : {10, 9, 3, 5}) {
        PULSA(w.cmdSiguiente);
        ASSERT_EQ(w.pagina(), p);
    }
    // No row: "&Siguiente >" waits for an address.
    w.nGrid1->setRows(0);
    // Going back and forward enters the recipients page again, which is when the button is
    // expected to follow the number of rows just set from code.
    PULSA(w.cmdAnterior);
    PULSA(w.cmdSiguiente);
    EXPECT_FALSE(w.cmdSiguiente->isEnabled());
    // A blank row (the list's insert key) is no recipient either: the task goes without any.
    w.nGrid1->setRows(1);
    w.nGrid1->setTextMatrix(1, 1, QString());
    PULSA(w.cmdAnterior);
    PULSA(w.cmdSiguiente);
    // Two presses, through the message page to the summary. The first also shows that the button
    // is enabled again with one row, though the row is blank.
    PULSA(w.cmdSiguiente);
    PULSA(w.cmdSiguiente);
    ASSERT_EQ(w.pagina(), 7);
    EXPECT_EQ(w.lblDestino->Caption(), QStringLiteral("¡¡El reporte no será enviado a ninguna persona!!"));
    EXPECT_EQ(w.lblDestino->ForeColor(), QColor(Qt::red));
    PULSA(w.cmdSiguiente);
    const QString escrito = leeTexto(tsk());
    // Without recipients the key is left out altogether, not written with an empty value, while
    // the report's other values stay as they were.
    EXPECT_FALSE(escrito.contains(QStringLiteral("Email="))) << escrito.toStdString();
    EXPECT_TRUE(escrito.contains(QStringLiteral("Valores=|100|200||4|4|1|||\r\n")));
}

// ValidarEmail is static and needs neither window nor database, so this is a plain TEST. The cases
// ask for a single @, a dot in the domain that is neither its first nor its last character, and at
// most two dots in the whole address.
TEST(AdmTareas, ValidarEmail)
{
    const struct {
        const char* texto;
        bool valido;
    } casos[] = {
        {"ana@empresa.mx", true},
        {"ana.lopez@empresa.com.mx", false}, // three dots in all
        {"ana.lopez@empresa.mx", true},
        {"ana@empresa", false},
        {"ana@@empresa.mx", false},
        {"ana@.empresa.mx", false},
        {"ana@empresa.mx.", false},
        {"anaempresa.mx", false},
    };
    for (const auto& c : casos) EXPECT_EQ(UT_TAREAS::ValidarEmail(QString::fromLatin1(c.texto)), c.valido) << c.texto;
}

TEST_P(AdmTareasTest, DestinatariosPorElBotonAgregar)
{
    escribeInicial(true);
    UT_TAREAS w;
    struct Caso {
        const char* tecleado;
        QStringList filas;  // added rows
        const char* queda;  // left in the box
        bool aviso;
    };
    const Caso casos[] = {
        {"a@b.c", {}, "a@b.c", true}, // five characters: refused unchecked
        {"Ana@Empresa.MX", {QStringLiteral("ana@empresa.mx")}, "", false},
        {"ana@x.mx, luis@x.mx", {QStringLiteral("ana@x.mx"), QStringLiteral("luis@x.mx")}, "", false},
        {"ana@x.mx,luis", {QStringLiteral("ana@x.mx")}, "luis", true},
        {"ana.b.c@x.mx", {}, "ana.b.c@x.mx", true},
        {"ana@x.mx,", {QStringLiteral("ana@x.mx")}, "", false},
    };
    for (const Caso& c : casos) {
        // The same window serves all the cases, so the rows of the case before are removed first.
        w.nGrid1->setRows(0);
        w.txtEmail->setText(QString::fromLatin1(c.tecleado));
        w.AgregaCorreos();
        QStringList filas;
        for (int i = 1; i <= w.nGrid1->Rows(); ++i) filas << w.nGrid1->TextMatrix(i, 1).toString();
        EXPECT_EQ(filas, c.filas) << c.tecleado;
        EXPECT_EQ(w.txtEmail->Text().toString(), QString::fromLatin1(c.queda)) << c.tecleado;
        // The window is not shown, so the warning label is asked for its own hidden flag;
        // isVisible() would be false in every case.
        EXPECT_EQ(!w.Label4->isHidden(), c.aviso) << c.tecleado;
    }
}

KV_DB_TEST_SUITE(AdmTareasTest);

} // namespace pruebas_admtareas
