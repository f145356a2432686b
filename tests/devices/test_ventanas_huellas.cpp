// Fingerprint administration window and the outside-database settings windows, driven offscreen.
#include "DevicesFixture.h"
#include "common/Teclea.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "devices/VAR_EXPORTACHECADAS.h"
#include "devices/VA_ADMINHUELLAS.h"
#include "devices/VA_CATPOSTGRES.h"
#include "devices/cConsolaRelojes.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

using namespace kvtest;
using namespace kv::devices;

namespace {
// Exercises the fingerprint administration window, the transfer settings and the worker database
// settings against simulated clocks and the test database. The fingerprint tests prepare template
// rows and clock users separately, then compare both sides after an action. The settings tests
// save from one window and read the stored text, and several build a second window to show that
// the values come back. Answers to questions are queued before the action that asks them, because
// the question is answered while that action is running.
class VentanasHuellas : public DevicesTest {
protected:
    void plantilla(qint64 emp, int tipo, int reloj)
    {
        // Only the table row is written. No simulated clock receives the template, so a test that
        // needs both sides also calls zk with the same employee.
        exec(QStringLiteral("INSERT INTO TEMPLET (TEM_CLAVE,TEM_TIPO,TEM_RELCVE,TEM_TEMHD1) VALUES (%1,%2,%3,'tpl')").arg(emp).arg(tipo).arg(reloj));
    }
    std::shared_ptr<SimClock> zk(const QString& ip, QList<qint64> ids)
    {
        // The clock is found by its address, so the same address has to appear in the connection
        // data of the catalogue row.
        auto c = SimClockNet::add(ip);
        for (qint64 id : ids) {
            // Indexing creates the user if it is not there yet; with an empty list of ids the
            // clock exists but has no users.
            c->users[id].id = id;
            // A filler text of 300 characters stands for the template of one finger.
            c->users[id].zk[1] = QString(300, QLatin1Char('t'));
        }
        return c;
    }
    // Changing the state makes the tree emit itemChanged, as a click would, and that is how the
    // window learns of the tick on a clock row.
    static void marcar(QTreeWidgetItem* it) { it->setCheckState(VA_ADMINHUELLAS::ColSeleccion, Qt::Checked); }
};
} // namespace

TEST_P(VentanasHuellas, ListsTemplatesOfCatalogueClocksGroupedByClock)
{
    // Only employee 1 is in the employee file. The template of employee 2 is therefore listed
    // without a known name.
    empleado(1, 1);
    reloj(1, 5, QStringLiteral("ENTRADA"), datosRed(QStringLiteral("10.2.0.1"), false));
    reloj(2, 5, QStringLiteral("SALIDA"), datosRed(QStringLiteral("10.2.0.2"), false));
    plantilla(1, 5, 1);
    plantilla(2, 5, 1);
    plantilla(1, 5, 2);
    plantilla(3, 5, 9); // clock no longer in the catalogue
    plantilla(4, 1, 1); // the key belongs to a clock of another kind
    VA_ADMINHUELLAS w;
    // Five templates were stored, but clock 9 is not in the catalogue and clock 1 of type 1 is not
    // either, which leaves two clocks.
    ASSERT_EQ(w.fg->topLevelItemCount(), 2);
    QTreeWidgetItem* a = w.fg->topLevelItem(0);
    EXPECT_EQ(a->text(VA_ADMINHUELLAS::ColReloj), QStringLiteral("ENTRADA"));
    // A clock is identified by type and number together, here type 5 and number 1. Matching by
    // number alone would bring in the template of employee 4.
    EXPECT_EQ(a->text(VA_ADMINHUELLAS::ColClave), QStringLiteral("5-1"));
    ASSERT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->child(0)->text(VA_ADMINHUELLAS::ColNombre), QStringLiteral("PEREZ LOPEZ JUAN"));
    // The text is compared exactly, including its final space.
    EXPECT_EQ(a->child(1)->text(VA_ADMINHUELLAS::ColNombre), QStringLiteral("== == No encontrado == == "));
    EXPECT_EQ(w.fg->topLevelItem(1)->childCount(), 1);

    // Checking a clock row checks its rows only.
    marcar(a);
    EXPECT_EQ(a->child(1)->checkState(VA_ADMINHUELLAS::ColSeleccion), Qt::Checked);
    EXPECT_EQ(w.fg->topLevelItem(1)->child(0)->checkState(VA_ADMINHUELLAS::ColSeleccion), Qt::Unchecked);

    // Inactive employees of one clock.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0 WHERE NTRAB = 1"));
    w.SeleccionarNoVigentes(0);
    EXPECT_EQ(a->child(0)->checkState(VA_ADMINHUELLAS::ColSeleccion), Qt::Checked);
    // This row was ticked through its clock a moment ago, so the selection is replaced and not
    // added to.
    EXPECT_EQ(a->child(1)->checkState(VA_ADMINHUELLAS::ColSeleccion), Qt::Unchecked); // not in the employee file
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("1 trabajadores seleccionados"));
}

TEST_P(VentanasHuellas, DeletionOptionsAndSettingsAreKept)
{
    for (long e : {1, 2}) empleado(e, 1);
    auto c = zk(QStringLiteral("10.2.1.1"), {1, 2});
    reloj(1, 5, QStringLiteral("A"), datosRed(QStringLiteral("10.2.1.1"), false));
    reloj(2, 5, QStringLiteral("B"), datosRed(QStringLiteral("10.2.1.9"), false)); // unreachable
    // Clock 1 holds two templates and clock 2 one, so after deleting one from each the counts tell
    // apart a row that went from one that stayed.
    plantilla(1, 5, 1);
    plantilla(2, 5, 1);
    plantilla(1, 5, 2);
    VA_ADMINHUELLAS w;
    EXPECT_EQ(w.opcion(), cAdminHuellas::SoloReloj); // no RECOLECTOR yet
    EXPECT_FALSE(w.nCheck1->Value());

    // With this option only the table row is deleted; the user on the clock is left alone.
    w.setOpcion(cAdminHuellas::SoloBase);
    marcar(w.fg->topLevelItem(0)->child(0));
    marcar(w.fg->topLevelItem(1)->child(0));
    boxes().queue(kv::vbYes);
    w.BorrarHuellas();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso terminado."));
    // Employee 1 is gone and employee 2, which was not ticked, remains.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TEMPLET WHERE TEM_RELCVE = 1")), 1);
    // The row of a clock that cannot be reached stays, and the clock keeps its users.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TEMPLET WHERE TEM_RELCVE = 2")), 1);
    EXPECT_TRUE(c->users.contains(1));
    // The rows are asked for again here: a reload replaces the tree items, so pointers taken
    // before the deletion must not be used after it.
    ASSERT_EQ(w.fg->topLevelItem(0)->childCount(), 1); // the grid was reloaded

    // Answering No deletes nothing.
    w.setOpcion(cAdminHuellas::RelojYBase);
    // Everything is ticked, so employee 2 on the clock would be at risk if the answer were
    // ignored.
    w.Todos();
    boxes().queue(kv::vbNo);
    w.BorrarHuellas();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso cancelado."));
    EXPECT_TRUE(c->users.contains(2));

    w.nCheck1->setValue(true);
    w.Salir();
    // The setting holds the option and the check box, separated by a bar: clock and database gives
    // 0, the ticked box gives 1.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("RECOLECTOR")), QStringLiteral("0|1"));
    VA_ADMINHUELLAS w2;
    EXPECT_EQ(w2.opcion(), cAdminHuellas::RelojYBase);
    EXPECT_TRUE(w2.nCheck1->Value());
}

TEST_P(VentanasHuellas, CopyAndExportReachTheDestinationClock)
{
    for (long e : {1, 2, 3}) empleado(e, 1);
    // Employee 3 is in the file but inactive, so the export at the end has someone to leave out.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0 WHERE NTRAB = 3"));
    auto a = zk(QStringLiteral("10.2.2.1"), {1, 2});
    auto b = zk(QStringLiteral("10.2.2.2"), {});
    reloj(1, 5, QStringLiteral("A"), datosRed(QStringLiteral("10.2.2.1"), false));
    reloj(2, 5, QStringLiteral("B"), datosRed(QStringLiteral("10.2.2.2"), false));
    reloj(3, 1, QStringLiteral("MANO"), QStringLiteral("0|9600|10.2.2.3|"));
    {
        cConsolaRelojes consola;
        consola.CargarRelojes();
        // The backup reads the users of the clocks and fills the template table; this test inserts
        // no template rows by hand. Without this step the window would have nothing to list.
        consola.RespaldarHuellas(0, true);
    }
    VA_ADMINHUELLAS w;
    // Clock B has no users yet and so no templates, and a clock without templates gets no row.
    ASSERT_EQ(w.fg->topLevelItemCount(), 1);
    // No destination chosen.
    w.CopiarHuellas();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Seleccione el reloj a donde desea enviar los empleados seleccionados."));

    w.nText1->setText(2); // the catalogue ordered by key: A, B, MANO
    // This box turns on the backup after copying, which the template count below relies on.
    w.nCheck1->setValue(true);
    // The second child is employee 2; employee 1 stays unticked to show that the copy follows the
    // selection.
    marcar(w.fg->topLevelItem(0)->child(1));
    boxes().queue(kv::vbYes);
    w.CopiarHuellas();
    // The question comes just before the closing message, so it is the second to last prompt.
    EXPECT_EQ(boxes().prompts().at(boxes().prompts().size() - 2), QStringLiteral("¿Desea copiar los empleados seleccionados al reloj B?"));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso terminado."));
    EXPECT_TRUE(b->users.contains(2));
    EXPECT_FALSE(b->users.contains(1));
    // The automatic backup recorded the new template.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TEMPLET WHERE TEM_RELCVE = 2 AND TEM_CLAVE = 2")), 1);
    // The backup gave clock B its first template, so it now appears beside clock A.
    EXPECT_EQ(w.fg->topLevelItemCount(), 2);

    // The third clock is of the hand type and is refused before any question, so no answer is
    // queued for it.
    w.nText1->setText(3);
    w.ExportarClaveyNombre();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Esta opción no está disponible para los HandPunch."));
    w.nText1->setText(2);
    w.nCheck1->setValue(false);
    boxes().queue(kv::vbYes);
    w.ExportarClaveyNombre();
    EXPECT_TRUE(b->users.contains(1)); // every active employee, selected or not
    // Unlike the copy, the export ignores the ticks and goes by the employee file, where employee
    // 3 is inactive.
    EXPECT_FALSE(b->users.contains(3));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso terminado."));
}

// What the user does, not the handlers: a click on the active box turns the strip from print and
// back to save and cancel, and saving stores the settings.
TEST_P(VentanasHuellas, TransferSettingsSavedFromTheWindow)
{
    VAR_EXPORTACHECADAS w;
    w.show();
    EXPECT_EQ(w.nNavigation1->Style(), int(Print_Back));
    // The click falls 6 pixels from the left edge at half height, where the tick box is, not on
    // the centre of the caption.
    QTest::mouseClick(w.nCheck1, Qt::LeftButton, {}, QPoint(6, w.nCheck1->height() / 2));
    EXPECT_TRUE(w.nCheck1->Value());
    EXPECT_EQ(w.nNavigation1->Style(), int(Save_Cancel));
    w.ntext1[0]->setText(7);
    w.ntext1[2]->setText(QStringLiteral("/tmp/exporta.db"));
    w.nNavigation1_Click(NavSave);
    // A return to print and back is the sign that the save was accepted; a refusal would stay on
    // save and cancel, and its messages are then printed.
    EXPECT_EQ(w.nNavigation1->Style(), int(Print_Back)) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    // Only the beginning is compared: active, file kind, path and company number. The age of the
    // records was not entered in this test.
    EXPECT_TRUE(RutinasAsistencia::RegisterGet(QStringLiteral("AS_CONTROL")).startsWith(QStringLiteral("S|A|/tmp/exporta.db|7")));
}

TEST_P(VentanasHuellas, TransferDatabaseSettingsWindow)
{
    VAR_EXPORTACHECADAS w;
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La exportación directa de checadas no está habilitada."));
    EXPECT_FALSE(w.esSql());
    EXPECT_FALSE(w.editando());
    EXPECT_TRUE(w.ntext1[2]->Text().toString().isEmpty());
    // This puts the window into editing, as a change by the user does.
    w.doModificado();
    EXPECT_TRUE(w.editando());
    w.nNavigation1_Click(NavSave);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Indique el número de empresa."));
    EXPECT_TRUE(w.editando());

    // Inactive: the path is disabled and may stay empty.
    w.ntext1[0]->setText(5);
    w.ntext1[1]->setText(30);
    w.nNavigation1_Click(NavSave);
    EXPECT_FALSE(w.editando());
    // Five fields for the file form: inactive, kind A, an empty path, company 5 and 30 for the
    // age.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("AS_CONTROL")), QStringLiteral("N|A||5|30"));

    // Server form: the password is sealed, the kind change empties the connection fields.
    w.nCheck1->setValue(true);
    w.Habilitar(true);
    w.nText2->setText(QStringLiteral("S"));
    // The kind was set from code, so the handler that reacts to it is called by hand. It has to
    // run before the connection boxes are filled, because a change of kind empties them.
    w.aplicarTipo();
    EXPECT_TRUE(w.esSql());
    // The box indexes do not follow the stored order: server 6, database 9, user 7 and password 8
    // are saved as server, database, user, password.
    w.ntext1[6]->setText(QStringLiteral("srv"));
    w.ntext1[9]->setText(QStringLiteral("xavu"));
    w.ntext1[7]->setText(QStringLiteral("sa"));
    w.ntext1[8]->setText(QStringLiteral("clave"));
    w.doModificado();
    w.nNavigation1_Click(NavSave);
    const QStringList f = RutinasAsistencia::RegisterGet(QStringLiteral("AS_CONTROL")).split(QLatin1Char('|'));
    // The server form has eight fields where the file form has five. The size is asserted first
    // because the checks below index into the list.
    ASSERT_EQ(f.size(), 8);
    EXPECT_EQ(f.mid(0, 5), (QStringList{QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("srv"), QStringLiteral("xavu"), QStringLiteral("sa")}));
    EXPECT_TRUE(Secrets::isSealed(f.at(5)));

    VAR_EXPORTACHECADAS w2;
    EXPECT_TRUE(w2.esSql());
    // The sealed text is opened again on loading, so the box holds the password as it was typed.
    EXPECT_EQ(w2.ntext1[8]->Text().toString(), QStringLiteral("clave"));
    w2.nText2->setText(QStringLiteral("A"));
    // The box is marked as changed so that the change of kind counts as an edit by the user.
    w2.nText2->setModificado(true);
    w2.aplicarTipo();
    for (int i : {6, 7, 8, 9}) EXPECT_TRUE(w2.ntext1[i]->Text().toString().isEmpty()) << i;
    w2.nNavigation1_Click(navcancel); // back to what is stored
    // Cancelling reads the stored settings again, which undoes the emptied boxes.
    EXPECT_EQ(w2.ntext1[6]->Text().toString(), QStringLiteral("srv"));
}

// The transfer settings worked by keys: the active box ticked by the space bar, the server kind
// chosen in its list, each connection box typed and left by Tab in order, and the settings saved
// from the button strip by the keyboard.
TEST_P(VentanasHuellas, TransferSettingsWorkedByKeys)
{
    VAR_EXPORTACHECADAS w;
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // Key events go to the focused widget, and focus needs an active window. The test stops here
    // if there is none, since every later key would go astray.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 1000));
    ASSERT_TRUE(enFoco(w.nCheck1));
    EXPECT_EQ(w.nCheck1->Caption(), QStringLiteral("Activar la exportación directa "));
    QTest::keyClick(foco(), Qt::Key_Space);
    EXPECT_TRUE(w.nCheck1->Value());
    QTest::keyClick(foco(), Qt::Key_Tab);
    QStringList camino;
    const auto anota = [&camino] {
        // The focus may be on an editor inside the nText, so the search climbs through the parents
        // until it finds one. If there is none, the class name is noted and the comparison of the
        // path shows where the focus went.
        for (QWidget* p = foco(); p; p = p->parentWidget())
            if (auto* t = qobject_cast<nText*>(p)) {
                camino << t->Caption();
                return;
            }
        camino << QString::fromLatin1(foco() ? foco()->metaObject()->className() : "nada");
    };
    anota();
    // The letter typed in the list is P, while the stored value for that kind is S.
    tecleaAqui(QStringLiteral("P")); // the server kind
    EXPECT_TRUE(w.esSql()) << w.nText2->Text().toString().toStdString();
    for (const char* valor : {"srv", "xavu", "sa", "clave", "7", "30"}) {
        // The caption is noted before typing, because tecleaAqui also leaves the box and the focus
        // then belongs to the next one.
        anota();
        tecleaAqui(QString::fromLatin1(valor));
    }
    // The path to the file is absent from this list: with the server kind chosen, Tab does not
    // stop there.
    EXPECT_EQ(camino.join(QLatin1Char('|')).toStdString(), "Tipo de base de datos|Servidor|Base de datos|Usuario|Contraseña|"
                                                           "Núm. de empresa que exporta|Eliminar checadas con antigüedad");
    ASSERT_TRUE(enFoco(w.nNavigation1));
    QTest::keyClick(foco(), Qt::Key_Return); // its first button: save
    EXPECT_FALSE(w.editando()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    const QStringList f = RutinasAsistencia::RegisterGet(QStringLiteral("AS_CONTROL")).split(QLatin1Char('|'));
    ASSERT_EQ(f.size(), 8);
    EXPECT_EQ(f.mid(0, 5), (QStringList{QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("srv"), QStringLiteral("xavu"), QStringLiteral("sa")}));
    EXPECT_TRUE(Secrets::isSealed(f.at(5)));
    // The last two fields are the company number and the age, in the order in which they were
    // typed.
    EXPECT_EQ(f.mid(6), (QStringList{QStringLiteral("7"), QStringLiteral("30")}));
}

TEST_P(VentanasHuellas, WorkerDatabaseSettingsWindow)
{
    VA_CATPOSTGRES w;
    for (nText* t : w.ntext1) EXPECT_TRUE(t->Text().toString().isEmpty());
    EXPECT_FALSE(w.nCheck1->Value());
    w.ntext1[0]->setText(QStringLiteral("127.0.0.1"));
    w.ntext1[1]->setText(QStringLiteral("workers"));
    w.ntext1[2]->setText(QStringLiteral("app"));
    // The bar separates the stored fields, so a password that contains one would be cut in two
    // when read back.
    w.ntext1[3]->setText(QStringLiteral("p|w"));
    w.SaveData();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Los datos de conexión no pueden contener el carácter \"|\"."));
    // The refusal comes before anything is written, so the setting is still blank.
    EXPECT_TRUE(RutinasAsistencia::RegisterGet(QStringLiteral("SQLPOSTGRES")).trimmed().isEmpty());
    w.ntext1[3]->setText(QStringLiteral("pw"));
    w.nCheck1->setValue(true);
    w.SaveData();
    const QString guardado = RutinasAsistencia::RegisterGet(QStringLiteral("SQLPOSTGRES"));
    EXPECT_TRUE(guardado.startsWith(QStringLiteral("127.0.0.1|workers|app|")));
    // section from index 3 takes everything after the third bar, which is the whole sealed
    // password.
    EXPECT_TRUE(Secrets::isSealed(guardado.section(QLatin1Char('|'), 3)));
    // Whether the connection is active is kept in a setting of its own, apart from the connection
    // data.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("SQLPOSTACTI")), QStringLiteral("1"));

    // A test against a server that is not there leaves the settings and the window as they were.
    w.ntext1[0]->setText(QStringLiteral("127.0.0.1"));
    // The name differs from the stored "workers", so a test that saved by mistake would change the
    // setting compared below.
    w.ntext1[1]->setText(QStringLiteral("otra"));
    EXPECT_FALSE(w.Probar());
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Error en la prueba de conexión."));
    // The button has to be usable again after a failed test, so that the user can correct the data
    // and retry.
    EXPECT_TRUE(w.nButton2->isEnabled());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("SQLPOSTGRES")), guardado);
    VA_CATPOSTGRES w2;
    // The second window reads only what was saved, so it shows the earlier password and not the
    // unsaved edits of the first.
    EXPECT_EQ(w2.ntext1[3]->Text().toString(), QStringLiteral("pw"));
    EXPECT_TRUE(w2.nCheck1->Value());
}

// Instantiates the suite; the tests above would be compiled but not run without it.
KV_DB_TEST_SUITE(VentanasHuellas);
