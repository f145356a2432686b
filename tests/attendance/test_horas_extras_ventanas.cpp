// The per-date overtime windows offscreen (the overtime window, the simple grid, the worked
// rest-day and holiday window), the worked rest-day list and the mass capture.
#include "HorasExtrasFixture.h"

#include "attendance/DescansosLaborados.h"
#include "attendance/HorasExtrasEmpleado.h"
#include "attendance/HorasExtrasFecha.h"
#include "attendance/PRO_AUTHORAS.h"
#include "attendance/PRO_CAPMASIVA.h"
#include "attendance/PRO_DESAUTORIZA.h"
#include "attendance/PRO_HORASEXTRASAUT.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

#include "common/Foto.h"
#include "common/Teclea.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nHelpBar.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

class VentanasHE : public kvtest::HorasExtrasTest {
protected:
    void SetUp() override
    {
        HorasExtrasTest::SetUp();
        if (IsSkipped()) return;
        turno(1);
        hoy = QDate::currentDate();
        ayer = hoy.addDays(-1);
        periodo(hoy.addDays(-7), hoy.addDays(7));
    }
    // The text of the report a call prints, saved as PDF.
    QString impreso(const std::function<void()>& imprimir)
    {
        QTemporaryDir dir;
        QString f;
        sPrinter::setPreviewHandler([&](sPrinter& p) { f = kvtest::guardarReporte(dir, QStringLiteral("horas-extras.pdf"), p); });
        imprimir();
        sPrinter::setPreviewHandler({});
        return f.isEmpty() ? QString() : kvtest::pdfText(f);
    }
    long marca(const char* col, long emp, const QDate& f)
    {
        return long(cnn().scalar(QStringLiteral("SELECT %1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH = ?").arg(QLatin1String(col)),
                                 {qlonglong(emp), f})
                        .toLongLong());
    }
    QDate hoy, ayer;
};

} // namespace

// The row's hours box is offered only where the row stores hours: rest days store none, and a box
// over their hidden column took keys nobody saw or stored.
TEST_P(VentanasHE, TheRowOffersAnHoursBoxOnlyWhereHoursAreStored)
{
    entrar(5);
    PRO_HORASEXTRASAUT horas;
    PRO_DESAUTORIZA descansos;
    const struct {
        PRO_HORASEXTRASAUT* w;
        bool guardaHoras;
    } casos[] = {{&horas, true}, {&descansos, false}};
    for (const auto& c : casos) {
        EXPECT_EQ(c.w->nGrid1->ColVisible(PRO_HORASEXTRASAUT::ColHoras), c.guardaHoras);
        EXPECT_EQ(!c.w->ntext1[2]->isHidden(), c.guardaHoras) << c.w->objectName().toStdString();
    }
}

TEST_P(VentanasHE, PastDateRestrictionHoldsOnEveryPath)
{
    empleado(1, QStringLiteral("NTURNO=1"));
    empleado(2, QStringLiteral("NTURNO=1"));
    dia(1, ayer, 1, 800, 1845);
    dia(2, ayer, 1, 800, 1900, 1);
    entrar(5); // right 6 among the others; may not modify employee 2
    PRO_HORASEXTRASAUT w;
    w.refill(ayer);
    ASSERT_EQ(w.nGrid1->TextMatrix(1, PRO_HORASEXTRASAUT::ColEmpleado).toLongLong(), 1);
    // The rows can be edited, but nothing of them reaches the day rows.
    w.alternar(1);
    EXPECT_TRUE(w.modificado());
    EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(1, PRO_HORASEXTRASAUT::ColHoras).toDouble(), 1.75);
    EXPECT_FALSE(w.Grabar());
    w.Todos();
    EXPECT_FALSE(w.Grabar());
    boxes().queue(kv::vbOK);
    EXPECT_FALSE(w.borrarRenglon(1));
    w.baja();
    EXPECT_EQ(horas(1, ayer), 0);
    EXPECT_EQ(horas(2, ayer), 1);
    for (const QString& m : boxes().prompts()) EXPECT_EQ(m, HorasExtrasFecha::kMsgPasada);
    EXPECT_GE(boxes().prompts().size(), 3);
    EXPECT_EQ(bitacoras(11), 0);
}

TEST_P(VentanasHE, BlockedEmployeeAndBadHoursWriteNothing)
{
    empleado(1, QStringLiteral("NTURNO=1"));
    empleado(2, QStringLiteral("NTURNO=1"));
    dia(1, hoy, 1, 800, 1845);
    entrar(5, QStringLiteral("SSSSSNN")); // without rights 6 and 7; may not modify employee 2
    PRO_HORASEXTRASAUT w;
    w.refill(hoy);
    // More hours than generated need right 7; 0 hours are refused without a message.
    EXPECT_FALSE(w.validaHoras(1, 2));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No tiene permitido agregar más horas de las generadas.")});
    EXPECT_TRUE(w.validaHoras(1, 1.5));
    boxes().clear();
    EXPECT_FALSE(w.validaHoras(1, 0));
    EXPECT_TRUE(boxes().prompts().isEmpty());
    // Without right 7 the empty row is not edited and nothing is generated in bulk.
    EXPECT_FALSE(w.editarRenglon(2));
    w.generarHorasExtras();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No tiene permiso para agregar horas extras.")});
    // The blocked employee typed into the empty row is refused at saving; the others are saved.
    boxes().clear();
    w.nGrid1->setTextMatrix(2, PRO_HORASEXTRASAUT::ColEmpleado, 2);
    w.nGrid1->setTextMatrix(2, PRO_HORASEXTRASAUT::ColHoras, 3.0);
    w.nGrid1->setCellModificado(2, PRO_HORASEXTRASAUT::ColEmpleado, true);
    w.alternar(1);
    EXPECT_FALSE(w.Grabar());
    EXPECT_EQ(boxes().prompts(), QStringList{HorasExtrasFecha::kMsgBloqueado});
    EXPECT_EQ(horas(2, hoy), -1);
    EXPECT_DOUBLE_EQ(horas(1, hoy), 1.75);
    EXPECT_EQ(bitacoras(11), 1);
}

TEST_P(VentanasHE, RoundingOnAuthorisingAndTheTypedEmployeeChecks)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("HE_REDONDEA"), 1));
    ConfigEmpresa().Leer(true);
    RutinasAsistencia::RegisterPut(QStringLiteral("GRUPOSINHEX"), QStringLiteral("2"));
    empleado(1, QStringLiteral("NTURNO=1"));
    empleado(2, QStringLiteral("NTURNO=1"));
    empleado(3, QStringLiteral("NTURNO=1;NGRUPOS='NS'"));
    dia(1, hoy, 1, 800, 1845); // 1.75 -> 2
    dia(2, hoy, 1, 800, 1920); // 2.33 -> 2
    PRO_HORASEXTRASAUT w;
    w.refill(hoy);
    EXPECT_FALSE(w.nButton2->isVisibleTo(&w));
    w.Todos();
    EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(1, PRO_HORASEXTRASAUT::ColHoras).toDouble(), 2);
    EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(2, PRO_HORASEXTRASAUT::ColHoras).toDouble(), 2);
    EXPECT_TRUE(w.Grabar());
    EXPECT_EQ(horas(1, hoy), 2);
    EXPECT_EQ(bitacoras(11), 2);
    // A second save with nothing changed writes nothing.
    EXPECT_TRUE(w.Grabar());
    EXPECT_EQ(bitacoras(11), 2);
    // Typed employees: twice, and the grouper without overtime.
    EXPECT_FALSE(w.validaEmpleado(3, 1));
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("El empleado ya fue capturado en el renglón 1. Por favor verifique la  información."));
    EXPECT_FALSE(w.validaEmpleado(3, 3));
    EXPECT_EQ(boxes().prompts().value(1), QStringLiteral("No se pueden capturar horas extras a este empleado por el agrupador al que pertenece."));
    // The printed listing: the authorised rows of the date.
    const QString t = impreso([&] { w.Reporte(); });
    EXPECT_TRUE(t.contains(QStringLiteral("Reporte de horas extras autorizadas por empleado"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LOPEZ JUAN2")));
    EXPECT_TRUE(t.contains(QStringLiteral("2.00")));
}

// Without right 7 both windows refuse typed hours above the generated ones, and both save the
// generated hours rounded up by their own "Redondear" (1.75 -> 2).
TEST_P(VentanasHE, BothWindowsSaveARoundUpWithoutRightSeven)
{
    empleado(1, QStringLiteral("NTURNO=1;NNOMI=1001"));
    empleado(2, QStringLiteral("NTURNO=1;NNOMI=1001"));
    dia(1, hoy, 1, 800, 1845);             // 1.75 generated
    dia(2, hoy.addDays(1), 1, 800, 1845); // 1.75 generated
    entrar(1, QStringLiteral("SSSSSSN"));

    PRO_HORASEXTRASAUT porFecha;
    porFecha.refill(hoy);
    ASSERT_EQ(porFecha.nGrid1->TextMatrix(1, PRO_HORASEXTRASAUT::ColEmpleado).toLongLong(), 1);
    EXPECT_FALSE(porFecha.validaHoras(1, 2));
    porFecha.Todos();
    porFecha.RedondeaRenglones(0);
    EXPECT_TRUE(porFecha.Grabar());

    HorasExtrasEmpleado porEmpleado;
    ASSERT_TRUE(porEmpleado.cargar(2));
    const int i = int(porEmpleado.inicio().daysTo(hoy.addDays(1)));
    EXPECT_FALSE(porEmpleado.capturar(i, 2, 0));
    porEmpleado.alternar(i);
    EXPECT_TRUE(porEmpleado.redondear(RedondeoHE::Opciones(), 0, QString()));
    EXPECT_TRUE(porEmpleado.Grabar());

    EXPECT_DOUBLE_EQ(horas(1, hoy), 2);
    EXPECT_DOUBLE_EQ(horas(2, hoy.addDays(1)), 2);
    EXPECT_EQ(boxes().prompts(), (QStringList{QStringLiteral("No tiene permitido agregar más horas de las generadas."),
                                             HorasExtrasEmpleado::kMsgMasHoras}));
}

TEST_P(VentanasHE, GeneratedHoursShowTwoDecimalsAndMayAllBeAuthorised)
{
    // One minute past the shift's end is 0.0166… hours: the grid shows 0.02, as the hours label
    // does, and 0.02 may be authorised without right 7.
    empleado(1, QStringLiteral("NTURNO=1"));
    dia(1, hoy, 1, 800, 1701);
    entrar(5, QStringLiteral("SSSSSNN"));
    PRO_HORASEXTRASAUT w;
    w.refill(hoy);
    ASSERT_EQ(w.nGrid1->TextMatrix(1, PRO_HORASEXTRASAUT::ColEmpleado).toLongLong(), 1);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, PRO_HORASEXTRASAUT::ColHExtras).toString(), QStringLiteral("0.02"));
    EXPECT_TRUE(w.validaHoras(1, 0.02));
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

TEST_P(VentanasHE, SpaceOnARowThenTheBarsGrabarStoresTheHours)
{
    // The clerk's keys: Space authorises the row, the bar's fourth-from-last button, now
    // "Grabar", writes it; Space again and "Grabar" withdraw it.
    empleado(1, QStringLiteral("NTURNO=1"));
    dia(1, hoy, 1, 800, 1845);
    entrar(1);
    PRO_HORASEXTRASAUT w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.refill(hoy);
    ASSERT_EQ(w.nGrid1->TextMatrix(1, PRO_HORASEXTRASAUT::ColEmpleado).toLongLong(), 1);
    for (const double esperadas : {1.75, 0.0}) {
        w.nGrid1->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(w.nBarra1->Modificado());
        QTest::mouseClick(w.nBarra1, Qt::LeftButton, {}, w.nBarra1->buttonRect(10).center());
        EXPECT_FALSE(w.nBarra1->Modificado());
        EXPECT_DOUBLE_EQ(horas(1, hoy), esperadas);
    }
    // The numeric pad's plus authorises the row and moves down, its minus withdraws and moves
    // up; neither marks the window.
    w.nGrid1->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(w.nGrid1->TextMatrix(1, PRO_HORASEXTRASAUT::ColAut).toBool());
    EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(1, PRO_HORASEXTRASAUT::ColHoras).toDouble(), 1.75);
    EXPECT_FALSE(w.nBarra1->Modificado());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_FALSE(w.nGrid1->TextMatrix(1, PRO_HORASEXTRASAUT::ColAut).toBool());
    EXPECT_EQ(w.nGrid1->TextMatrix(1, PRO_HORASEXTRASAUT::ColHoras).toDouble(), 0);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
}

// A date's list past the grid's first twenty rows: each employee's "Turno" is his day's shift's
// type (morning, afternoon, night), and the status bar counts the employees listed, on opening and
// after the bar's "Grabar".
TEST_P(VentanasHE, ShiftTypeOfEachRowAndTheCountOfThoseListed)
{
    // Three shifts of one schedule that the catalogue types 1 morning, 2 afternoon, 3 night.
    turno(2);
    turno(3);
    exec(QStringLiteral("UPDATE [CATALOGO TURNOS] SET TipoTurno = Clave"));
    const int kEmpleados = 22;
    for (long e = 1; e <= kEmpleados; ++e) {
        const int t = int((e - 1) % 3) + 1;
        empleado(e, QStringLiteral("NTURNO=%1").arg(t));
        dia(e, hoy, t, 800, 1800);
    }
    dia(kEmpleados + 1, hoy, 1, 800, 1700); // no overtime: not listed
    empleado(kEmpleados + 1);
    nHelpBar estado;
    NewModule::shared().gHelpBar = &estado;
    PRO_HORASEXTRASAUT w;
    w.resize(1300, 700);
    w.show();
    QApplication::setActiveWindow(&w);
    kvtest::foto(QStringLiteral("PRO_HORASEXTRASAUT"), &w);
    ASSERT_EQ(w.nGrid1->Rows(), kEmpleados + 1); // and the empty row to add one
    const QString tipos[] = {QStringLiteral("Mat"), QStringLiteral("Ves"), QStringLiteral("Noc")};
    for (long r = 1; r <= kEmpleados; ++r) {
        const long e = w.nGrid1->TextMatrix(r, PRO_HORASEXTRASAUT::ColEmpleado).toLongLong();
        EXPECT_EQ(w.nGrid1->TextMatrix(r, PRO_HORASEXTRASAUT::ColTurno).toString(), tipos[(e - 1) % 3]) << e;
    }
    EXPECT_EQ(estado.countText(), QStringLiteral("22 Registros"));

    // Space authorises the first row, the bar's "Grabar" keeps it: the count stays.
    w.nGrid1->setFocus(Qt::OtherFocusReason);
    w.nGrid1->setRow(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::mouseClick(w.nBarra1, Qt::LeftButton, {}, w.nBarra1->buttonRect(10).center());
    EXPECT_DOUBLE_EQ(horas(1, hoy), 1.0);
    EXPECT_EQ(estado.countText(), QStringLiteral("22 Registros"));
    // Another date without overtime lists nobody.
    w.refill(ayer);
    EXPECT_EQ(estado.countText(), QStringLiteral("0 Registros"));
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
}

TEST_P(VentanasHE, HoursBoxTakesTheGeneratedHoursWithTwoDecimals)
{
    // Authorising puts the generated hours (two decimals) into the box; one decimal would cut them.
    // The mass capture's "Horas extras:" takes the same hours.
    PRO_HORASEXTRASAUT w;
    PRO_AUTHORAS simple;
    PRO_CAPMASIVA masiva;
    for (nText* t : {w.ntext1[2], simple.ntext1[2], masiva.stxt[7]}) {
        SCOPED_TRACE(t->objectName().toStdString());
        t->setText(1.75);
        EXPECT_DOUBLE_EQ(t->Text().toDouble(), 1.75);
        t->setText(12.5);
        EXPECT_DOUBLE_EQ(t->Text().toDouble(), 12.5);
    }
}

TEST_P(VentanasHE, SimpleGridInsertsZerosAndLogsNothing)
{
    empleado(1, QStringLiteral("NTURNO=1"));
    empleado(2, QStringLiteral("NTURNO=6;NCCTO=3;NDEP=4"));
    dia(1, hoy, 1, 800, 1700, 1.5, 2);
    dia(1, ayer, 1, 800, 1700); // no authorised hours: not listed
    PRO_AUTHORAS w;
    ASSERT_EQ(w.nGrid1->Rows(), 2);
    EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(1, PRO_AUTHORAS::ColSHoras).toDouble(), 1.5);
    w.refill(ayer);
    EXPECT_EQ(w.nGrid1->Rows(), 1);
    w.refill(hoy);
    w.nGrid1->setTextMatrix(2, PRO_AUTHORAS::ColSEmpleado, 2);
    w.nGrid1->setTextMatrix(2, PRO_AUTHORAS::ColSHoras, 2.25);
    w.nGrid1->setCellModificado(2, PRO_AUTHORAS::ColSHoras, true);
    EXPECT_TRUE(w.Grabar());
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 2"));
    ASSERT_FALSE(rs.eof());
    EXPECT_DOUBLE_EQ(rs.toDouble(QStringLiteral("REG_HEHORAS")), 2.25);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_TURNO")) * 100 + rs.toLong(QStringLiteral("REG_CCTO")) * 10 + rs.toLong(QStringLiteral("REG_DEPTO")), 634);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_USUARIO")), 0);
    EXPECT_LT(rs.toDateTime(QStringLiteral("REG_MODIFICADO")).date().year(), 1901);
    rs = nRecordset(); // read: the windows below write on this connection
    EXPECT_EQ(bitacoras(11), 0);
    // The saved row stays with its marks cleared: a second save writes nothing.
    EXPECT_FALSE(w.nGrid1->CellModificado(2, PRO_AUTHORAS::ColSHoras));
    // Without right 7 the empty row cannot be edited, with the message.
    entrar(5, QStringLiteral("SSSSSSN"));
    PRO_AUTHORAS sin7;
    EXPECT_FALSE(sin7.mButton5->isVisibleTo(&sin7));
    boxes().clear();
    EXPECT_FALSE(sin7.editarRenglon(sin7.nGrid1->Rows()));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No tiene permiso para agregar horas extras.")});
}

TEST_P(VentanasHE, WorkedRestDaysAndHolidaysAreListedOnlyWhenPunched)
{
    const QDate domingo(2024, 3, 17), festivo(2024, 3, 18);
    exec(QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion) VALUES ('2024-03-18 00:00:00', 'F')"));
    for (long e = 1; e <= 5; ++e) empleado(e, QStringLiteral("NTURNO=1;NDIASDESC='NNNNNNS';MOVTOS='A010120'"));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET MOVTOS = '' WHERE NTRAB = 5"));
    par.TURNO_POR = QStringLiteral("E");
    cParametrosMotor::fijar(par);
    dia(1, domingo, 1, 800, 1400); // worked rest day
    dia(2, domingo, 1, 0, 0);      // rest day without punches
    dia(3, festivo, 1, 800, 1400); // worked holiday
    dia(4, festivo, 1, 0, 0);      // holiday not worked
    dia(5, domingo, 1, 800, 1400); // no employment history
    QString cc, dep;
    QList<long> l;
    for (const auto& f : DescansosLaborados::RefillDescansos(1, domingo, cc, dep, QString())) l << f.empleado;
    EXPECT_EQ(l, QList<long>{1});
    EXPECT_EQ(boxes().prompts().size(), 1);
    l.clear();
    for (const auto& f : DescansosLaborados::RefillDescansos(2, festivo, cc, dep, QString())) l << f.empleado;
    EXPECT_EQ(l, QList<long>{3});
    EXPECT_TRUE(DescansosLaborados::RefillDescansos(2, domingo, cc, dep, QString()).isEmpty());
    // Groupers: without any "S" never; "N" at the chosen position leaves the employee out.
    EXPECT_FALSE(DescansosLaborados::pasaGrupos(QStringLiteral("S"), QStringLiteral("NN")));
    EXPECT_FALSE(DescansosLaborados::pasaGrupos(QStringLiteral("NS"), QStringLiteral("SN")));
    EXPECT_TRUE(DescansosLaborados::pasaGrupos(QStringLiteral("NS"), QStringLiteral("S")));
    EXPECT_TRUE(DescansosLaborados::pasaGrupos(QString(), QString()));
}

TEST_P(VentanasHE, HolidayWindowMarksLogsChangesAndPrintsHolidays)
{
    const QDate festivo = hoy;
    exec(QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion) VALUES ('%1 00:00:00', 'F')").arg(festivo.toString(Qt::ISODate)));
    for (long e = 1; e <= 2; ++e) empleado(e, QStringLiteral("NTURNO=1;NDIASDESC='NNNNNNN';MOVTOS='A010120'"));
    dia(1, festivo, 1, 800, 1400);
    dia(2, festivo, 1, 800, 1500);
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_Descanso = 1 WHERE REG_EMPCVE = 2"));
    PRO_DESAUTORIZA w;
    w.setVupsi(2);
    EXPECT_EQ(w.nFrame2->Caption(), QStringLiteral("Festivos laborados autorizados"));
    ASSERT_EQ(w.nGrid1->Rows(), 2);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, PRO_HORASEXTRASAUT::ColHExtras).toString(), QStringLiteral("Festivo lab."));
    // "Todos" marks both; saving writes both marks and a kind-19 row each.
    w.Todos();
    EXPECT_TRUE(w.modificado());
    EXPECT_TRUE(w.Grabar());
    EXPECT_EQ(marca("Reg_EsFestivo", 1, festivo), 1);
    EXPECT_EQ(marca("Reg_EsFestivo", 2, festivo), 1);
    EXPECT_EQ(marca("Reg_Descanso", 2, festivo), 1);
    EXPECT_EQ(bitacoras(19), 2);
    // Withdrawing one writes 0 and logs it; a vanished day row logs nothing.
    w.alternar(1);
    exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 2"));
    w.alternar(2);
    EXPECT_TRUE(w.Grabar());
    EXPECT_EQ(marca("Reg_EsFestivo", 1, festivo), 0);
    EXPECT_EQ(marca("REG_HESUPCVE", 1, festivo), 1);
    EXPECT_EQ(bitacoras(19), 3);
    EXPECT_EQ(bitacoras(18), 0);
    // The printed listing of mode 2 holds the authorised holidays under a holiday title.
    DescansosLaborados::grabar(2, festivo, {{1, true}});
    const QString t = impreso([&] { w.Reporte(); });
    EXPECT_TRUE(t.contains(QStringLiteral("Reporte de festivos laborados autorizados por fecha"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LOPEZ JUAN1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total festivos autorizados: 1")));
}

TEST_P(VentanasHE, RestDayNavigationMovesByDayRows)
{
    empleado(1);
    dia(1, QDate(2024, 3, 11), 1, 800, 1700, 1);
    dia(1, QDate(2024, 3, 13), 1, 800, 1700);
    dia(1, QDate(2024, 3, 15), 1, 800, 1700);
    EXPECT_EQ(DescansosLaborados::siguiente(QDate(2024, 3, 11)), QDate(2024, 3, 13));
    EXPECT_EQ(DescansosLaborados::anterior(QDate(2024, 3, 15)), QDate(2024, 3, 13));
    EXPECT_EQ(DescansosLaborados::primero(), QDate(2024, 3, 11));
    EXPECT_EQ(DescansosLaborados::ultimo(), QDate(2024, 3, 15));
    EXPECT_FALSE(DescansosLaborados::siguiente(QDate(2024, 3, 15)).isValid());
}

TEST_P(VentanasHE, MassCaptureWritesEveryDateAndKeepsToTheGuards)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("GRUPOSINHEX"), QStringLiteral("1"));
    empleado(1, QStringLiteral("NTURNO=4;NCCTO=1;NDEP=1;NNOMI=1"));
    empleado(2, QStringLiteral("NTURNO=5;NCCTO=1;NDEP=1;NNOMI=1"));
    empleado(3, QStringLiteral("NTURNO=5;NGRUPOS='S';NNOMI=1"));       // grouper without overtime
    empleado(4, QStringLiteral("NTURNO=5;NCCTO=1;NDEP=2;NNOMI=1"));    // another department
    empleado(6, QStringLiteral("NTURNO=5;NVIGENTE=0;NNOMI=1"));        // inactive
    dia(1, hoy, 1, 800, 1900, 0.5, 1);
    entrar(3); // supervisor of 01 01; may not modify employee 3
    RolMasiva::Filtros f;
    QList<long> l;
    const QList<RolMasiva::Empleado> lista = HorasExtrasFecha::listaMasiva(f);
    for (const auto& e : lista) l << e.ntrab;
    EXPECT_EQ(l, (QList<long>{1, 2}));
    // Three dates, two employees, the first date in the past under right 6: four day rows.
    const HorasExtrasFecha::ResultadoMasivo r =
        HorasExtrasFecha::ProcesaHoras(lista, ayer, hoy.addDays(1), 2, 7, HorasExtrasFecha::Guardas::sesion());
    EXPECT_EQ(r.escritos, 4);
    EXPECT_EQ(r.pasadas, 2);
    EXPECT_EQ(horas(1, ayer), -1);
    EXPECT_EQ(horas(1, hoy), 2);
    EXPECT_EQ(marca("REG_SALIDA2", 1, hoy), 19001); // punches kept
    EXPECT_EQ(marca("Reg_HEMotivo", 2, hoy.addDays(1)), 7);
    EXPECT_EQ(marca("REG_TURNO", 2, hoy.addDays(1)), 5);
    EXPECT_EQ(marca("REG_HESUPCVE", 2, hoy), 3);
    // Outside the period nothing; a user without right 6 writes past dates.
    entrar(1);
    const auto fuera = HorasExtrasFecha::ProcesaHoras(lista, hoy.addDays(8), hoy.addDays(9), 1, 0, HorasExtrasFecha::Guardas::sesion());
    EXPECT_EQ(fuera.escritos, 0);
    EXPECT_EQ(fuera.fueraPeriodo, 4);
    EXPECT_EQ(HorasExtrasFecha::ProcesaHoras(lista, ayer, ayer, 1, 0, HorasExtrasFecha::Guardas::sesion()).escritos, 2);
    // A first date after the last writes nothing.
    EXPECT_EQ(HorasExtrasFecha::ProcesaHoras(lista, hoy, ayer, 1, 0, HorasExtrasFecha::Guardas::sesion()).escritos, 0);
}

// A mass capture that would write nobody says why in the guards' own words, typed and run as a
// clerk runs it: a past date under right 6, a date outside the period; and the count names the
// employee the user may not modify.
TEST_P(VentanasHE, MassCaptureOverNobodyNamesTheCause)
{
    empleado(1, QStringLiteral("NTURNO=1;NCCTO=1;NDEP=1;NNOMI=1"));
    empleado(2, QStringLiteral("NTURNO=1;NCCTO=1;NDEP=1;NNOMI=1"));
    const struct {
        const char* caso;
        int usuario;
        QDate ini, fin;
        QString aviso;
    } casos[] = {
        {"fecha pasada", 3, ayer, ayer, HorasExtrasFecha::kMsgPasada},
        {"fuera del período", 1, hoy.addDays(8), hoy.addDays(9), HorasExtrasFecha::kMsgFueraPeriodo},
        {"fechas al revés", 1, hoy.addDays(1), hoy, QStringLiteral("La fecha inicial no puede ser mayor a la fecha final.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        entrar(c.usuario);
        const QByteArray antes = db().estado();
        PRO_CAPMASIVA w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(kvtest::teclea(w.ntext1[2], c.ini.toString(QStringLiteral("ddMMyyyy"))));
        ASSERT_TRUE(kvtest::teclea(w.ntext1[1], c.fin.toString(QStringLiteral("ddMMyyyy"))));
        ASSERT_TRUE(kvtest::teclea(w.stxt[7], QStringLiteral("2")));
        ASSERT_TRUE(kvtest::teclea(w.stxt[3], QStringLiteral("1")));
        QTest::mouseClick(w.nButton1[0], Qt::LeftButton);
        ASSERT_EQ(w.listados().size(), 1);
        boxes().clear();
        boxes().queue(kv::vbYes);
        QTest::mouseClick(w.nButton1[1], Qt::LeftButton);
        EXPECT_EQ(boxes().prompts(), QStringList{c.aviso + QStringLiteral("\n\nNo se hizo ningún cambio.")});
        EXPECT_EQ(db().estado(), antes);
        kvtest::fotoCaja(QStringLiteral("PRO_CAPMASIVA-sin-empleados"), boxes().prompts().value(0), kv::vbExclamation, QString());
    }
    // The employee the user may not modify is the cause of a count of nobody.
    entrar(5);
    QStringList causas;
    RolMasiva::Empleado bloqueado;
    bloqueado.ntrab = 2;
    EXPECT_EQ(HorasExtrasFecha::EmpleadosMasivo({bloqueado}, hoy, hoy, HorasExtrasFecha::Guardas::sesion(), &causas), 0);
    EXPECT_EQ(causas, QStringList{HorasExtrasFecha::kMsgBloqueado});
}

KV_DB_TEST_SUITE(VentanasHE);

// The clerk adds an employee to the date on the empty row of both per-date windows: Enter opens
// the row, the number, the hours and the reason are typed and each left by Tab, the last Tab
// closes the row, whose cells show what was typed; the bar's "Grabar" stores it.
TEST_P(VentanasHE, AnEmployeeTypedOnTheEmptyRowIsShownAndStored)
{
    exec(QStringLiteral("INSERT INTO [Catalogo Motivos Horas Extras] (HEClave, HEDescripcion, HEActivo) VALUES (3, 'Inventario', 1)"));
    NewModule::shared().gCnn = &cnn(); // the boxes' look-ups
    empleado(1, QStringLiteral("NTURNO=1"));
    empleado(2, QStringLiteral("NTURNO=1;NCCTO=3;NDEP=4"));
    dia(1, hoy, 1, 800, 1845, 1.5); // listed in both windows
    entrar(1);
    struct Caso {
        const char* ventana;
        std::function<PRO_HORASEXTRASAUT*()> crear;
        int colHoras, colMotivo;
    } casos[] = {
        {"PRO_HORASEXTRASAUT", [] { return new PRO_HORASEXTRASAUT; }, PRO_HORASEXTRASAUT::ColHoras, PRO_HORASEXTRASAUT::ColMotivo},
        {"PRO_AUTHORAS", [] { return new PRO_AUTHORAS; }, PRO_AUTHORAS::ColSHoras, PRO_AUTHORAS::ColSMotivo},
    };
    for (const Caso& c : casos) {
        exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 2"));
        std::unique_ptr<PRO_HORASEXTRASAUT> w(c.crear());
        w->resize(1300, 700);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get())) << c.ventana;
        const long vacio = w->nGrid1->Rows();
        ASSERT_EQ(vacio, 2) << c.ventana;
        ASSERT_TRUE(kvtest::abreRenglon(w->nGrid1, vacio)) << c.ventana;
        ASSERT_TRUE(kvtest::enFoco(w->ntext1[1])) << c.ventana;
        kvtest::tecleaAqui(QStringLiteral("2"));
        // the per-date window's authorised tick may stand between the number and the hours
        for (int i = 0; i < 2 && !kvtest::enFoco(w->ntext1[2]); ++i) QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        ASSERT_TRUE(kvtest::enFoco(w->ntext1[2])) << c.ventana;
        kvtest::tecleaAqui(QStringLiteral("2.5"));
        ASSERT_TRUE(kvtest::enFoco(w->ntext1[4])) << c.ventana; // the reason before the stop that stores the row
        kvtest::tecleaAqui(QStringLiteral("3"));
        EXPECT_FALSE(w->nGrid1->isRowEdit()) << c.ventana;
        EXPECT_EQ(w->nGrid1->TextMatrix(vacio, 1).toLongLong(), 2) << c.ventana;
        EXPECT_DOUBLE_EQ(w->nGrid1->TextMatrix(vacio, c.colHoras).toDouble(), 2.5) << c.ventana;
        EXPECT_EQ(w->nGrid1->TextMatrix(vacio, c.colMotivo).toString(), QStringLiteral("Inventario")) << c.ventana;
        QTest::mouseClick(w->nBarra1, Qt::LeftButton, {}, w->nBarra1->buttonRect(10).center());
        EXPECT_DOUBLE_EQ(horas(2, hoy), 2.5) << c.ventana;
        EXPECT_EQ(marca("REG_HEMOTIVO", 2, hoy), 3) << c.ventana;
        EXPECT_EQ(marca("REG_CCTO", 2, hoy) * 10 + marca("REG_DEPTO", 2, hoy), 34) << c.ventana;
        EXPECT_TRUE(boxes().prompts().isEmpty()) << c.ventana << ": " << boxes().prompts().join(QLatin1Char('\n')).toStdString();
    }
    NewModule::shared().gCnn = nullptr;
}
