// The windows of the hours listings on both engines: boxes under their names, defaults and stored
// options, the option pairs and dependent checks, a run from the panel with the cleaned selection
// shown again, and the windows that open them with their own period and employee.
#include "common/PdfText.h"
#include "test_horas_fixture.h"
#include "attendance/PRO_HEXTRASXEMPLEADO.h"
#include "controls/nBarra.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "reports/hours/VentanasHoras.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace horas_ventanas {

using namespace kv::reports;
namespace lm = kv::reports::layoutM;

// Registry options and punch rows are written first, then a window is built, its boxes and checks
// are driven directly, and the run goes through nNavigation1_Click(NavPrint). The PDF text shows
// which employees were printed, while the boxes and the registry show what the run left behind.
// Options must be stored before a window is constructed, because the checks expect them right
// after construction. The punches hang on one Monday, 2 March 2026: fila() places them by day
// offset and periodo() selects the week starting there.
const QDate kLunes(2026, 3, 2);

class HorasVentanas : public kvtest::HorasDbTest {
protected:
    QString pdf()
    {
        return textoPdf(m_dir);
    }
    // The entry punch and the shift are fixed, so cases differ by employee, day, exit and
    // overtime. fila(1, 1, 19001, 1.5, 1) gives employee 1 a row on Tuesday 3 March with 1.5 in
    // REG_HEHORAS and 1 in REG_HESUPCVE.
    void fila(long n, int dia, int salida, double horas = 0, int autorizo = 0)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2, REG_HEHORAS, "
                            "REG_HESUPCVE) VALUES (?, ?, 1, 8001, ?, ?, ?)"),
             {Sql::fechaParam(kLunes.addDays(dia)), qlonglong(n), salida, horas, autorizo});
    }
    void periodo(QWidget& w)
    {
        // Monday 2 to Sunday 8 March, written by box name as another window would do it. A failed
        // ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(mEngine::Preestablecer(&w, {{QStringLiteral("stxt(6)"), kLunes}, {QStringLiteral("stxt(7)"), kLunes.addDays(6)}}));
    }
    QTemporaryDir m_dir;
};

TEST_P(HorasVentanas, EntradasYSalidas)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_ENTSAL"), QStringLiteral("3|0"));
    // Despite the key's name, "1" selects the hours format and "0" the decimal one, as the checks
    // below and the value stored after the run show.
    RutinasAsistencia::RegisterPut(QStringLiteral("FDECIMAL"), QStringLiteral("1"));
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_FIRMAS"), QStringLiteral("1"));
    REP_ENTSALIDAS w;
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17})
        EXPECT_NE(w.findChild<nText*>(QStringLiteral("stxt(%1)").arg(n)), nullptr) << n;
    EXPECT_EQ(w.stxt(lm::Reporte)->ListCount(), 2);
    EXPECT_EQ(w.stxt(lm::Titulo)->Text().toString(), QStringLiteral("Verificador de movimientos"));
    // Stored: order 3 without rows-without-punches, hours format, signatures enabled by order 3.
    EXPECT_EQ(w.txtOrden->ListIndex(), 3);
    EXPECT_FALSE(w.SinCheck->Value());
    EXPECT_TRUE(w.horas->Value());
    EXPECT_FALSE(w.decimal->Value());
    EXPECT_TRUE(w.nCheck11->Value());
    EXPECT_TRUE(w.nCheck11->isEnabled());
    // The test emits Click itself after changing the index, so the dependent signature check is
    // updated whether or not the setter signals.
    w.txtOrden->setListIndex(1);
    emit w.txtOrden->Click();
    EXPECT_FALSE(w.nCheck11->isEnabled());
    // The signature check was loaded ticked and the test never unticked it: under order 1 the
    // options report signatures off all the same.
    EXPECT_FALSE(w.opciones().firmas);
    // The option pairs act as one choice; "Sólo errores" renames the report.
    emit w.decimal->Click();
    // Click arrives without a value set beforehand, so the handler has to tick this check and
    // untick its partner.
    EXPECT_TRUE(w.decimal->Value());
    EXPECT_FALSE(w.horas->Value());
    emit w.soloErrores->Click();
    EXPECT_FALSE(w.detalle->Value());
    EXPECT_EQ(w.stxt(lm::Titulo)->Text().toString(), QStringLiteral("Verificador de movimientos (Sólo errores)"));
    emit w.detalle->Click();
    EXPECT_EQ(w.stxt(lm::Titulo)->Text().toString(), QStringLiteral("Verificador de movimientos"));
    // nCheck4 is available only while nCheck2 is ticked.
    EXPECT_FALSE(w.nCheck4->isEnabled());
    w.nCheck2->setValue(true);
    emit w.nCheck2->Click();
    EXPECT_TRUE(w.nCheck4->isEnabled());
    w.nCheck2->setValue(false);
    emit w.nCheck2->Click();

    // A run from the panel: the punch editor's period and employee, the selection cleaned.
    fila(1, 0, 17001);
    fila(2, 0, 17001);
    periodo(w);
    // A reversed range is accepted; the run puts it in order and writes "1-2" back to the box.
    w.stxt(lm::Empleado)->setText(QStringLiteral("2-1"));
    w.stxt(cajasHoras::Supervisor)->setText(QStringLiteral("3"));
    w.nNavigation1_Click(NavPrint);
    const QString t = pdf();
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS"))) << t.toStdString();
    // Both employees fall in 1-2 and both have a punch that Monday, so it is the supervisor box
    // that drops this one.
    EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA")));
    EXPECT_EQ(w.stxt(lm::Empleado)->Text().toString(), QStringLiteral("1-2"));
    // Order 1 was chosen above and SinCheck stayed off. The run itself stores this, since the
    // window is still open.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_ENTSAL")), QStringLiteral("1|0"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("FDECIMAL")), QStringLiteral("0"));
}

TEST_P(HorasVentanas, HorasExtras)
{
    REP_HEXTRAS w;
    // This window has no report or status box: stxt() answers nullptr and Combo1 stays null, so
    // shared code has to test both before use.
    EXPECT_EQ(w.stxt(lm::Reporte), nullptr);
    EXPECT_EQ(w.Combo1, nullptr);
    EXPECT_TRUE(w.nCheck1->Value());
    EXPECT_TRUE(w.SinCheck->Value());
    EXPECT_TRUE(w.decimal->Value());
    fila(1, 1, 19001, 1.5, 1);
    periodo(w);
    w.stxt(lm::Empleado)->setText(QStringLiteral("1"));
    w.nCheck5->setValue(true);
    w.nNavigation1_Click(NavPrint);
    const QString t = pdf();
    EXPECT_TRUE(t.contains(QStringLiteral("Total de horas extras"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Trabajador conforme"))); // the page footer of "Salto de hoja"
    // The averages are stored at close for the other window; the payroll-shift check is read again.
    w.nCheck3->setValue(true);
    // Closing writes the options, so it must come before the registry is read and before the
    // second window is constructed.
    w.close();
    EXPECT_TRUE(opcionGuardada(QStringLiteral("REP_PROM")));
    EXPECT_TRUE(opcionGuardada(QStringLiteral("REP_MOVT")));
    REP_ENTSALIDAS otra;
    EXPECT_TRUE(otra.nCheck5->Value());
    EXPECT_TRUE(otra.nCheck3->Value());
}

TEST_P(HorasVentanas, AutorizadasDesdeHorasExtrasPorEmpleado)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("HEXTAUTNO"), QStringLiteral("1"));
    {
        // The inner scope destroys this window before the second part opens another of the same
        // type.
        REP_HEXTAUT w;
        EXPECT_TRUE(w.nCheck3->Value());
        EXPECT_FALSE(w.nCheck4->Value());
        // isHidden() tells an explicitly hidden check from one whose window was never shown;
        // isVisible() would be false for both.
        EXPECT_TRUE(w.nCheck2->isHidden());
        EXPECT_EQ(w.txtOrden->ListCount(), 4);
        for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15})
            EXPECT_NE(w.findChild<nText*>(QStringLiteral("stxt(%1)").arg(n)), nullptr) << n;
        // The two employees get identical rows, so only the employee box can account for the one
        // missing from the PDF.
        fila(1, 1, 19001, 1.5, 1);
        fila(2, 1, 19001, 1.5, 1);
        periodo(w);
        w.stxt(lm::Empleado)->setText(QStringLiteral("1"));
        w.nNavigation1_Click(NavPrint);
        const QString t = pdf();
        EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS")));
        EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA")));
        EXPECT_FALSE(t.contains(QStringLiteral("Difer")));
    }
    // The overtime-by-employee window prints through this report with its period and employee.
    REP_HEXTAUT* abierta = nullptr;
    // The factory keeps a pointer to the window that the other one opens, which is how the test
    // reaches its selection afterwards.
    mEngine::Registrar(QStringLiteral("REP_HEXTAUT"), [&abierta]() -> QWidget* { return abierta = new REP_HEXTAUT; });
    mEngine::PermitirSinSesion({QStringLiteral("REP_HEXTAUT")}); // nobody signs in here
    exec(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF) VALUES (1, 10, 'SEMANA 10', ?, ?)"),
         {Sql::fechaParam(kLunes), Sql::fechaParam(kLunes.addDays(6))});
    // Number and year together make the inserted row the session's current period for type 1, the
    // source of the dates expected below.
    Usuario().SET_IPNO(1, 10);
    Usuario().SET_IPYEAR(1, 2026);
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 1001 WHERE NTRAB = 1")); // weekly payroll 1
    PRO_HEXTRASXEMPLEADO e;
    e.ntxtEmpCve->setText(QStringLiteral("1"));
    QVariant uno(1);
    bool cancelar = false;
    emit e.ntxtEmpCve->Validar(uno, cancelar);
    emit e.nBarra1->Imprimir();
    // The factory holds a reference to a local variable, so it must not outlive this test. It is
    // removed before the ASSERT, which would return and skip the cleanup.
    mEngine::Registrar(QStringLiteral("REP_HEXTAUT"), nullptr);
    mEngine::PermitirSinSesion({});
    ASSERT_NE(abierta, nullptr);
    const SeleccionReporte s = abierta->seleccion();
    EXPECT_EQ(s.texto(lm::Empleado), QStringLiteral("1"));
    EXPECT_EQ(s.desde, kLunes);
    EXPECT_EQ(s.hasta, kLunes.addDays(6));
    // The test deletes the window it captured; the EXPECTs above do not return on failure, so this
    // line is still reached.
    delete abierta;
}



} // namespace horas_ventanas

namespace horas_ventanas {

TEST_P(HorasVentanas, SemanalConSuMinimo)
{
    // The first part is the order and the second the day: "2|2" selects item 2 in both lists.
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_HEXTRAS"), QStringLiteral("2|2"));
    ajustes({"MINMIN=15"});
    REP_EXTRAS w;
    EXPECT_EQ(w.txtOrden->ListIndex(), 2);
    EXPECT_EQ(w.txtDia->ListIndex(), 2);
    EXPECT_EQ(w.nText1->Text().toString(), QStringLiteral("15"));
    EXPECT_TRUE(w.decimal->Value());
    emit w.horas->Click();
    EXPECT_FALSE(w.decimal->Value());
    // Back to decimal, so the run starts from the format the window opened with.
    emit w.decimal->Click();
    fila(1, 0, 19001);
    periodo(w);
    w.stxt(lm::Empleado)->setText(QStringLiteral("2-1"));
    w.nText1->setText(QStringLiteral("20"));
    w.txtDia->setListIndex(1);
    w.nNavigation1_Click(NavPrint);
    const QString t = pdf();
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS"))) << t.toStdString();
    EXPECT_EQ(w.stxt(lm::Empleado)->Text().toString(), QStringLiteral("1-2"));
    // The typed minimum replaces the configured 15 through the run, without closing the window.
    // The stored pair changes in its day part only, from "2|2" to "2|1".
    EXPECT_EQ(ConfigEmpresa().MinMin, 20);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_HEXTRAS")), QStringLiteral("2|1"));
}

} // namespace horas_ventanas
namespace horas_ventanas {
KV_DB_TEST_SUITE(HorasVentanas);
} // namespace horas_ventanas
