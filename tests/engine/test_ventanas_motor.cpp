// The engine's windows: punch reprocessing, permit reprocessing and assigned shifts.
#include "ReprocesoFixture.h"
#include "common/Teclea.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/mEngine.h"
#include "engine/PRO_REPROCESACHECADAS.h"
#include "engine/RegistroEngine.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/UT_REPROCPER.h"
#include "engine/UT_TURNOSASIGNADOS.h"
#include "engine/cReprocesaChecadas.h"
#include "engine/clsChecadas.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kvtest;
namespace RA = RutinasAsistencia;

namespace {

// Runs fn on the first top-level window of type W once a modal loop is running.
template <class W>
void alAbrirVentana(std::function<void(W*)> fn)
{
    QTimer::singleShot(0, [fn] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<W*>(w); v && v->isVisible()) {
                fn(v);
                return;
            }
    });
}
} // namespace

class VentanasMotor : public ReprocesoTest {};

// ---- punch reprocessing ---------------------------------------------------------------------

TEST_P(VentanasMotor, ReprocessWindowChecksItsFields)
{
    PRO_REPROCESACHECADAS w;
    w.nButton1_Click(0);
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("Debe indicar la fecha de inicio."));

    EXPECT_FALSE(w.nText4->isEnabled());
    w.show();
    QTest::mouseClick(w.nCheck1, Qt::LeftButton, {}, w.nCheck1->boxPos() + QPoint(5, 5));
    EXPECT_TRUE(w.nCheck1->Value());
    EXPECT_TRUE(w.nText4->isEnabled()); // the pause hour follows "Especial"
    w.nText1->setText(kLunes);
    boxes().clear();
    w.nButton1_Click(0);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Debe indicar la hora para realizar las pausas.")});
}

TEST_P(VentanasMotor, ReprocessWindowRunsAndSavesItsLog)
{
    diurno();
    empleado(1, 1);
    jornada(1);
    audit(99, QDateTime(kLunes, QTime(9, 0)), 1, kLunes); // not in the employee file: the log says so
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1=9001, REG_COM1=2 WHERE REG_EMPCVE=1");

    QTemporaryDir dir;
    const QString archivo = dir.filePath("Log de reproceso.txt");
    PRO_REPROCESACHECADAS::elegirArchivoLog = [archivo](QWidget*) { return archivo; };
    PRO_REPROCESACHECADAS w;
    w.nText1->setText(kLunes);
    boxes().queue(kv::vbYes); // continue
    boxes().queue(kv::vbOK);  // "Proceso terminado."
    boxes().queue(kv::vbYes); // save the log
    w.nButton1_Click(0);
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("Proceso terminado.\n\nSe aplicó a 2 empleado(s).")))
        << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(slot(1, kLunes, "REG_ENTRADA1"), 7551);
    EXPECT_EQ(slot(1, kLunes, "REG_SALIDA2"), 17051);
    EXPECT_EQ(slot(1, kLunes, "REG_COM1"), 2); // canteen counts kept without "Reprocesar comedor"
    EXPECT_FALSE(w.ProgressBar1->isVisible());
    ASSERT_FALSE(w.log().text().isEmpty());
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("Desea guardar el resultado de la recolección de información")));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), w.log().text());
    EXPECT_FALSE(w.RichTextBox1->toPlainText().isEmpty());
    PRO_REPROCESACHECADAS::elegirArchivoLog = nullptr;
}

TEST_P(VentanasMotor, ReprocessDialogReturnsItsValues)
{
    PRO_REPROCESACHECADAS::Valores v;
    v.empleado = 7;
    v.desde = kLunes;
    alAbrirVentana<PRO_REPROCESACHECADAS>([](PRO_REPROCESACHECADAS* w) {
        EXPECT_FALSE(w->nText1->isVisible()); // the processing fields are hidden
        EXPECT_EQ(w->nText2->Text().toLongLong(), 7);
        EXPECT_EQ(w->dtFecha[0]->Text().toDate(), kLunes);
        w->dtFecha[1]->setText(kLunes.addDays(6));
        w->nText3->setText(QStringLiteral("0730"));
        w->nText5->setText(12);
        QTest::mouseClick(w->nCheck3, Qt::LeftButton, {}, w->nCheck3->boxPos() + QPoint(5, 5));
        w->nButton1_Click(0);
    });
    ASSERT_TRUE(PRO_REPROCESACHECADAS::Doit(v));
    EXPECT_EQ(v.empleado, 7);
    EXPECT_EQ(v.desde, kLunes);
    EXPECT_EQ(v.hasta, kLunes.addDays(6));
    EXPECT_EQ(v.hora, QTime(7, 30));
    EXPECT_EQ(v.turno, 12);
    EXPECT_TRUE(v.respetarAjustes);
    EXPECT_FALSE(v.comedor);

    // Blank dates and hour come back blank; closing gives false.
    PRO_REPROCESACHECADAS::Valores b;
    alAbrirVentana<PRO_REPROCESACHECADAS>([](PRO_REPROCESACHECADAS* w) { w->nButton1_Click(0); });
    ASSERT_TRUE(PRO_REPROCESACHECADAS::Doit(b));
    EXPECT_FALSE(b.desde.isValid());
    EXPECT_FALSE(b.hasta.isValid());
    EXPECT_EQ(b.hora, QTime(0, 0));
    alAbrirVentana<PRO_REPROCESACHECADAS>([](PRO_REPROCESACHECADAS* w) { w->nButton1_Click(1); });
    EXPECT_FALSE(PRO_REPROCESACHECADAS::Doit(b));
}

// A clerk at the reprocessing window: each box reached by Tab in the window's order, the start
// date and the employee selection typed, "Especial" ticked by the space bar (which opens the
// pause hour), the run started from the keyboard. The clerk's employee is rebuilt from the raw
// log; the one outside the selection keeps his day.
TEST_P(VentanasMotor, ReprocessWindowWorkedByKeys)
{
    diurno();
    for (long e : {1L, 2L}) {
        empleado(e, 1);
        jornada(e);
    }
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1=9001");

    PRO_REPROCESACHECADAS w;
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 1000));
    EXPECT_TRUE(enFoco(w.nText1));
    const std::pair<QWidget*, const char*> orden[] = {
        {w.nText1, "Reprocesar a partir de:"}, {w.nFiltro[0], "Empleado"},      {w.nFiltro[1], "Centro de C."},
        {w.nFiltro[2], "Depto."},              {w.nFiltro[3], "Clase laboral"}, {w.nFiltro[4], "Nómina."},
        {w.nFiltro[5], "Puesto"},              {w.nCheck2, "Procesar checadas manuales (especial)"},
        {w.nCheck1, "Especial"},               {w.nCheck5, "Reprocesar comedor"}};
    for (const auto& [caja, caption] : orden) {
        EXPECT_TRUE(enFoco(caja)) << caption;
        const auto* t = qobject_cast<nText*>(caja);
        const auto* c = qobject_cast<nCheck*>(caja);
        EXPECT_EQ(t ? t->Caption() : c->Caption(), QString::fromUtf8(caption));
        QTest::keyClick(foco(), Qt::Key_Tab);
    }
    EXPECT_FALSE(w.nText4->isEnabled()); // the pause hour waits for "Especial"

    ASSERT_TRUE(teclea(w.nText1, QStringLiteral("04/03/2024")));
    EXPECT_EQ(w.nText1->Text().toDate(), kLunes);
    tecleaAqui(QStringLiteral("1"));
    EXPECT_EQ(w.nFiltro[0]->Text().toString(), QStringLiteral("1"));
    w.nCheck1->setFocus();
    QTest::keyClick(foco(), Qt::Key_Space);
    EXPECT_TRUE(w.nCheck1->Value());
    EXPECT_TRUE(w.nText4->isEnabled());
    QTest::keyClick(foco(), Qt::Key_Space);
    EXPECT_FALSE(w.nText4->isEnabled());

    boxes().queue(kv::vbYes); // continue
    boxes().queue(kv::vbOK);  // "Proceso terminado."
    boxes().queue(kv::vbNo);  // the log is not saved
    w.nButton1[0]->setFocus();
    QTest::keyClick(foco(), Qt::Key_Space);
    EXPECT_TRUE(boxes().prompts().value(0).contains(QStringLiteral("¿Desea continuar?"))) << boxes().prompts().value(0).toStdString();
    EXPECT_EQ(slot(1, kLunes, "REG_ENTRADA1"), 7551); // rebuilt from the raw log
    EXPECT_EQ(slot(1, kLunes, "REG_SALIDA2"), 17051);
    EXPECT_EQ(slot(2, kLunes, "REG_ENTRADA1"), 9001); // not selected
}

// The dialog the punch editor opens, worked by keys: the start date typed over, the end date
// emptied (a reprocess to the year's end), the hour and the shift typed, the option ticked by the
// space bar, the dialog accepted from the keyboard; Tab goes from each box to the next.
TEST_P(VentanasMotor, ReprocessDialogWorkedByKeys)
{
    PRO_REPROCESACHECADAS::Valores v;
    v.empleado = 7;
    v.desde = kLunes;
    v.hasta = kLunes.addDays(6);
    QStringList pasos;
    alAbrirVentana<PRO_REPROCESACHECADAS>([&pasos](PRO_REPROCESACHECADAS* w) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        (void)QTest::qWaitForWindowActive(w, 1000);
        const auto paso = [&pasos](QWidget* caja, const char* nombre) {
            if (!enFoco(caja)) pasos << QString::fromLatin1(nombre);
        };
        paso(w->dtFecha[0], "Desde el");
        tecleaAqui(QStringLiteral("05/03/2024"));
        paso(w->dtFecha[1], "al");
        QTest::keyClick(foco(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(foco(), Qt::Key_Delete);
        QTest::keyClick(foco(), Qt::Key_Tab);
        paso(w->nText3, "Hora");
        tecleaAqui(QStringLiteral("0730"));
        paso(w->nText5, "Turno");
        tecleaAqui(QStringLiteral("12"));
        paso(w->nCheck3, "Respetar correcciones manuales");
        QTest::keyClick(foco(), Qt::Key_Space);
        QTest::keyClick(foco(), Qt::Key_Tab);
        paso(w->nCheck4, "Reprocesar comedor");
        QTest::keyClick(foco(), Qt::Key_Tab);
        paso(w->nButton1[0], "Aceptar");
        QTest::keyClick(foco(), Qt::Key_Space);
        if (w->isVisible()) w->nButton1_Click(1); // the keys did not get there: closed, so the test ends
    });
    ASSERT_TRUE(PRO_REPROCESACHECADAS::Doit(v));
    EXPECT_TRUE(pasos.isEmpty()) << "Tab did not reach: " << pasos.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(v.empleado, 7);
    EXPECT_EQ(v.desde, kLunes.addDays(1));
    EXPECT_FALSE(v.hasta.isValid()) << v.hasta.toString(Qt::ISODate).toStdString(); // emptied: to the year's end
    EXPECT_EQ(v.hora, QTime(7, 30));
    EXPECT_EQ(v.turno, 12);
    EXPECT_TRUE(v.respetarAjustes);
    EXPECT_FALSE(v.comedor);
}


// ---- permit reprocessing ----------------------------------------------------------------------

TEST_P(VentanasMotor, PermitWindowRebuildsAndCloses)
{
    for (long e : {1L, 2L})
        exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE,Reg_MinPer) VALUES (" + Sql::sqlDate(kLunes) + ","
             + QString::number(e) + ",45)");
    {
        UT_REPROCPER w;
        w.nNavigation1_Click(NavGenerate);
        EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("No existe información en el registro de incidencias."));
        EXPECT_EQ(w.result(), QDialog::Accepted); // the window closes
        EXPECT_EQ(contar("SELECT SUM(Reg_MinPer) FROM [REGISTRO MOVIMIENTOS]"), 90); // nothing cleared
    }
    for (long e : {1L, 2L}) {
        exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve,Inc_HInicio,Inc_HFin) VALUES ("
             + QString::number(e) + "," + Sql::sqlDate(kLunes) + ",1,5,9001,10001)");
        exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve,Inc_HInicio,Inc_HFin) VALUES ("
             + QString::number(e) + "," + Sql::sqlDate(kLunes) + ",2,5,12001,12301)");
    }
    // A day without a row is reported and not created.
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve,Inc_Fecha,Inc_Reg,Inc_ConCve,Inc_HInicio,Inc_HFin) VALUES (2,"
         + Sql::sqlDate(kLunes.addDays(1)) + ",1,5,16001,0)");
    boxes().clear();
    {
        UT_REPROCPER w;
        w.nNavigation1_Click(NavGenerate);
        EXPECT_EQ(w.nLabel3[0]->Caption(), QStringLiteral("5"));
        EXPECT_EQ(w.nLabel3[1]->Caption(), QStringLiteral("2"));
        EXPECT_EQ(w.nNavigation1->Style(), int(Generate_Cancel));
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("No se pudo grabar permiso para el empleado 2 el día 05/03/2024.")));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Generación TERMINADA..."));
    EXPECT_EQ(contar("SELECT SUM(Reg_MinPer) FROM [REGISTRO MOVIMIENTOS]"), 180);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]"), 2);

    // A cancel while the first employee runs stops the run when the second one starts.
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_MinPer=45");
    boxes().clear();
    {
        UT_REPROCPER w;
        QTimer::singleShot(0, &w, [&w] { w.nNavigation1_Click(navcancel); });
        w.nNavigation1_Click(NavGenerate);
        EXPECT_FALSE(w.cancelado()); // cleared once the run is over
        EXPECT_EQ(w.nNavigation1->FillCaption(), QStringLiteral("Cancelado."));
    }
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Generación CANCELADA..."));
    EXPECT_EQ(contar("SELECT SUM(Reg_MinPer) FROM [REGISTRO MOVIMIENTOS]"), 90); // nothing half-written
}

// ---- assigned shifts ----------------------------------------------------------------------------

TEST_P(VentanasMotor, AssignedShiftWindow)
{
    turno(3, "900|1800|1400|1500");
    turno(12, "700|1500|0|0");
    turnoDias(5, {"0", "800|1600|0|0", "800|1600|0|0", "800|1600|0|0", "800|1600|0|0", "800|1600|0|0", "0"});
    QString mask(20, 'N');
    mask[2] = 'S', mask[11] = 'S', mask[4] = 'S';
    exec("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID,ICDNOM,CTURNOS) VALUES ('01 01','A','" + mask + "')");
    empleado(1, 3);
    cParametrosMotor p;
    p.TURNO_POR = "C";
    ajustes(p);

    UT_TURNOSASIGNADOS w;
    w.cargar(1, kLunes, 12);
    EXPECT_EQ(w.lblCaption->Caption(), QStringLiteral("Horarios asignados al empleado para el día Lunes"));
    ASSERT_EQ(w.nGrid1->Rows(), 3);
    // the shift without a schedule on Monday first, then by entry
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 1).toInt(), 5);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 2).toString(), QString());
    EXPECT_EQ(w.nGrid1->TextMatrix(2, 1).toInt(), 12);
    EXPECT_EQ(w.nGrid1->TextMatrix(2, 2).toString(), QStringLiteral("07:00"));
    EXPECT_EQ(w.nGrid1->TextMatrix(3, 4).toString(), QStringLiteral("14:00"));
    EXPECT_EQ(w.nGrid1->TextMatrix(3, 5).toString(), QStringLiteral("15:00"));
    EXPECT_EQ(w.nGrid1->Row(), 2);

    p.TURNO_POR = "E";
    ajustes(p);
    UT_TURNOSASIGNADOS e;
    e.cargar(1, kLunes, 12);
    EXPECT_EQ(e.nGrid1->Rows(), 0);
}

TEST(ProgramasMotor, ModalWindowsAreRegistered)
{
    kv::Registro r;
    kv::engine::registrar(r);
    for (const char* id : {"PRO_REPROCESACHECADAS", "UT_REPROCPER", "ID_Correcciónautomática"}) {
        const mEngine::Programa* p = mEngine::Buscar(QString::fromUtf8(id));
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->apertura, mEngine::Modal) << id;
        std::unique_ptr<QWidget> w(p->crear());
        EXPECT_NE(qobject_cast<QDialog*>(w.get()), nullptr) << id;
    }
}

KV_DB_TEST_SUITE(VentanasMotor);
