// The daily reports' windows: their boxes under the names presets use, the option boxes that
// exclude each other, and a run from the print button with the panel's values reaching the body
// and the cleaned texts and ordered dates coming back.
#include "test_daily_fixture.h"

#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/ui/ctlSeleccion.h"
#include "controls/nLabel.h"
#include "reports/daily/AsistenciaDiaria.h"
#include "reports/daily/ComunDiarios.h"
#include "reports/daily/REP_ASISTENCIA.h"
#include "reports/daily/REP_FALTASDIARIAS.h"
#include "reports/daily/REP_RETARDOS.h"
#include "reports/daily/REP_RETARDOS_FALTAS.h"
#include "reports/daily/REP_TOTALESTURNO.h"
#include "reports/daily/RetardosDiarios.h"
#include "reports/daily/TotalesTurno.h"
#include "tests/common/Teclea.h"

#include <QApplication>
#include <QTest>

using namespace kvtest;
using namespace kv::reports;

namespace {
class VentanasDiariasTest : public AusenciasTest {
protected:
    const QDate lunes{2026, 3, 2};
    static void imprime(VentanaReporte& w)
    {
        int boton = NavPrint;
        emit w.nNavigation1->Click(boton);
    }
};
} // namespace

TEST_P(VentanasDiariasTest, LatenessWindowRunsItsBody)
{
    trabajador(1);
    trabajador(2);
    dia(1, lunes, 830, 0, 0, 1700);
    dia(2, lunes.addDays(1), 815, 0, 0, 1700);
    REP_RETARDOS w;
    for (const char* n : {"stxt(0)", "stxt(1)", "stxt(2)", "stxt(3)", "stxt(4)", "stxt(5)", "stxt(6)", "stxt(7)", "stxt(8)", "stxt(9)",
                          "stxt(10)", "stxt(14)", "stxt(15)", "nText1", "nChK2(0)", "nChK2(1)", "nChK2(2)", "Combo1"})
        EXPECT_NE(w.findChild<QWidget*>(QString::fromLatin1(n)), nullptr) << n;
    EXPECT_TRUE(w.ctlSeleccion1->isHidden());
    EXPECT_EQ(w.stxt(1)->Text().toString(), QStringLiteral("Reporte de retardos diarios "));
    // The order boxes: a click clears the other of the first two; "Departamental" stays when
    // another is clicked.
    struct Caso {
        int clic;
        bool d0, d1, d2;
        int orden;
    };
    for (const Caso& c : {Caso{2, false, false, true, 2}, Caso{1, false, true, true, 1}, Caso{0, true, false, true, 0}}) {
        w.nChK2_Click(c.clic);
        EXPECT_EQ(w.nChK2[0]->Value(), c.d0) << c.clic;
        EXPECT_EQ(w.nChK2[1]->Value(), c.d1) << c.clic;
        EXPECT_EQ(w.nChK2[2]->Value(), c.d2) << c.clic;
        EXPECT_EQ(w.orden(), c.orden) << c.clic;
    }
    w.stxt(RetardosDiarios::Desde)->setText(lunes.addDays(6));
    w.stxt(RetardosDiarios::Hasta)->setText(lunes);
    w.stxt(RetardosDiarios::Empleado)->setText(QStringLiteral("2-1"));
    w.nText1->setText(20);
    w.Combo1->setListIndex(1);
    imprime(w);
    EXPECT_EQ(w.stxt(RetardosDiarios::Empleado)->Text().toString(), QStringLiteral("1-2"));
    EXPECT_EQ(nConnection::toDateTime(w.stxt(RetardosDiarios::Desde)->Text()).date(), lunes);
    // Only the 30 minutes pass the threshold of 20; departmental layout with its group header.
    EXPECT_EQ(con(QStringLiteral("EMPLEADO 1 X")).size(), 1);
    EXPECT_TRUE(con(QStringLiteral("EMPLEADO 2 X")).isEmpty());
    EXPECT_EQ(con(QStringLiteral("PLANTA - PRODUCCION")).size(), 1);
}

// The lateness window as a clerk uses it: what it shows at load, then the dates (the later one
// first), the employees and the threshold typed by keys and left with Tab, and the print button of
// its bar pressed with the mouse.
TEST_P(VentanasDiariasTest, LatenessWindowTypedByKeys)
{
    trabajador(1);
    trabajador(2);
    dia(1, lunes, 830, 0, 0, 1700);
    dia(2, lunes.addDays(1), 815, 0, 0, 1700);
    REP_RETARDOS w;
    const auto fecha = [&w](int caja) { return nConnection::toDateTime(w.stxt(caja)->Text()).date(); };
    EXPECT_EQ(fecha(RetardosDiarios::Desde), QDate::currentDate());
    EXPECT_EQ(fecha(RetardosDiarios::Hasta), QDate::currentDate());
    EXPECT_TRUE(w.nChK2[0]->Value());
    EXPECT_FALSE(w.nChK2[1]->Value());
    EXPECT_FALSE(w.nChK2[2]->Value());
    EXPECT_EQ(w.orden(), 0);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(kvtest::teclea(w.stxt(RetardosDiarios::Desde), QStringLiteral("08032026")));
    ASSERT_TRUE(kvtest::teclea(w.stxt(RetardosDiarios::Hasta), QStringLiteral("02032026")));
    ASSERT_TRUE(kvtest::teclea(w.stxt(RetardosDiarios::Empleado), QStringLiteral("2-1")));
    ASSERT_TRUE(kvtest::teclea(w.nText1, QStringLiteral("20")));
    ASSERT_EQ(w.nNavigation1->buttonCode(1), NavPrint);
    QTest::mouseClick(w.nNavigation1, Qt::LeftButton, {}, w.nNavigation1->buttonRect(1).center());
    QApplication::processEvents();
    EXPECT_EQ(fecha(RetardosDiarios::Desde), lunes);
    EXPECT_EQ(fecha(RetardosDiarios::Hasta), lunes.addDays(6));
    EXPECT_EQ(w.stxt(RetardosDiarios::Empleado)->Text().toString(), QStringLiteral("1-2"));
    // 30 minutes late passes the threshold of 20, 15 does not.
    EXPECT_EQ(con(QStringLiteral("EMPLEADO 1 X")).size(), 1);
    EXPECT_TRUE(con(QStringLiteral("EMPLEADO 2 X")).isEmpty());
}

TEST_P(VentanasDiariasTest, LatenessAndAbsenceWindowRunsItsBody)
{
    trabajador(1);
    REP_RETARDOS_FALTAS w;
    EXPECT_EQ(w.stxt(14), nullptr); // no additional data here
    EXPECT_EQ(w.txtDesglose->ListCount(), 4);
    w.nChK2_Click(2);
    w.nChK2_Click(1);
    EXPECT_TRUE(w.nChK2[1]->Value());
    EXPECT_FALSE(w.nChK2[0]->Value());
    EXPECT_TRUE(w.nChK2[2]->Value());
    w.stxt(cajaAusencias::Desde)->setText(lunes);
    w.stxt(cajaAusencias::Hasta)->setText(lunes);
    w.Combo1->setListIndex(1);
    imprime(w);
    EXPECT_EQ(con(QStringLiteral("EMPLEADO 1 X")).size(), 1);
    // The dates the other way round: the message, nothing printed.
    w.stxt(cajaAusencias::Desde)->setText(lunes.addDays(1));
    imprime(w);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."));
}

TEST_P(VentanasDiariasTest, AbsencesWindowRunsItsBody)
{
    trabajador(1);
    trabajador(2);
    dia(2, lunes, 800, 0, 0, 1700);
    REP_FALTASDIARIAS w;
    for (const char* n : {"stxt(11)", "stxt(12)", "stxt(13)", "txtDesglose", "nText1", "nText2", "nCheck1", "nCheck2", "nCheck3", "nCheck4",
                          "nChK2(0)", "nChK2(1)"})
        EXPECT_NE(w.findChild<QWidget*>(QString::fromLatin1(n)), nullptr) << n;
    // The page break only in departmental order; the concepts only with the absenteeism.
    EXPECT_FALSE(w.nText1->isEnabled());
    w.txtDesglose->setListIndex(3);
    w.txtDesglose_Click();
    EXPECT_TRUE(w.nText1->isEnabled());
    EXPECT_FALSE(w.stxt(cajaAusencias::Conceptos)->isEnabled());
    w.nCheck3->setValue(true);
    w.nCheck3_Click();
    EXPECT_TRUE(w.stxt(cajaAusencias::Conceptos)->isEnabled());
    // The concept grid: codes 1 and 2 by click, 1 clicked again leaves only 2; plus on the last
    // row checks it without moving, and does not rebuild the box.
    ASSERT_EQ(w.nGrid1->Rows(), 2);
    w.nGrid1_Click(1);
    w.nGrid1_Click(2);
    EXPECT_EQ(w.stxt(cajaAusencias::Conceptos)->Text().toString(), QStringLiteral("1,2"));
    w.nGrid1_Click(1);
    EXPECT_EQ(w.stxt(cajaAusencias::Conceptos)->Text().toString(), QStringLiteral("2"));
    w.nGrid1_KeyDown(38); // an arrow: the next click only moves
    w.nGrid1_Click(2);
    EXPECT_EQ(w.stxt(cajaAusencias::Conceptos)->Text().toString(), QStringLiteral("2"));
    w.nGrid1->setRow(1);
    w.nGrid1_KeyDown(107);
    EXPECT_EQ(w.nGrid1->Row(), 2);
    EXPECT_TRUE(w.nGrid1->TextMatrix(1, 1).toBool());
    w.nGrid1_KeyDown(107);
    EXPECT_EQ(w.nGrid1->Row(), 2);
    EXPECT_EQ(w.stxt(cajaAusencias::Conceptos)->Text().toString(), QStringLiteral("2"));
    w.nCheck3->setValue(false);
    w.stxt(cajaAusencias::Conceptos)->setText(QString());
    w.nChK2_Click(1);
    EXPECT_FALSE(w.nChK2[0]->Value());
    w.nChK2_Click(0);
    EXPECT_FALSE(w.nChK2[1]->Value());
    w.stxt(cajaAusencias::Desde)->setText(lunes);
    w.stxt(cajaAusencias::Hasta)->setText(lunes);
    w.stxt(cajaAusencias::Empleado)->setText(QStringLiteral("2 - 1"));
    imprime(w);
    EXPECT_EQ(w.stxt(cajaAusencias::Empleado)->Text().toString(), QStringLiteral("1-2"));
    EXPECT_EQ(con(QStringLiteral("EMPLEADO 1 X")).size(), 1);
    EXPECT_TRUE(con(QStringLiteral("EMPLEADO 2 X")).isEmpty());
    EXPECT_EQ(con(QStringLiteral("PLANTA - PRODUCCION")), QStringList{QStringLiteral("1 1 1 PLANTA - PRODUCCION")});
}

TEST_P(VentanasDiariasTest, AttendanceWindowRunsTheDayOrTheWeeklySheet)
{
    trabajador(1);
    trabajador(2);
    dia(1, lunes, 800, 1300, 1400, 1700);
    REP_ASISTENCIA w;
    EXPECT_EQ(w.txtOrden->ListCount(), 4);
    EXPECT_FALSE(w.nlblSemana->isVisibleTo(&w));
    w.nCheck1->setValue(true);
    w.nCheck1_Click();
    EXPECT_TRUE(w.nlblSemana->isVisibleTo(&w));
    w.nCheck1->setValue(false);
    w.stxt(AsistenciaDiaria::Fecha)->setText(lunes);
    w.nCheck4->setValue(true);
    w.Combo1->setListIndex(1);
    imprime(w);
    EXPECT_EQ(con(QStringLiteral("EMPLEADO 1 X")).size(), 1);
    EXPECT_TRUE(con(QStringLiteral("EMPLEADO 2 X")).isEmpty());
    EXPECT_TRUE(kv::reports::opcionGuardada(QStringLiteral("REP_ASIST2"))); // kept after the run
    // The weekly sheet lists both.
    w.nCheck1->setValue(true);
    imprime(w);
    EXPECT_EQ(con(QStringLiteral("________")).size(), 2);
}

TEST_P(VentanasDiariasTest, TotalsByShiftWindowCountsTheDay)
{
    trabajador(1);
    trabajador(2, {{QStringLiteral("NVIGENTE"), 0}, {QStringLiteral("MOVTOS"), QStringLiteral("B010126A010120")}});
    dia(1, lunes, 800, 0, 0, 1700);
    dia(2, lunes, 800, 0, 0, 1700);
    REP_TOTALESTURNO w;
    EXPECT_EQ(w.Combo1, nullptr); // no status: the discharged count too
    EXPECT_EQ(w.txtOrden, nullptr);
    w.stxt(TotalesTurno::Fecha)->setText(lunes);
    w.stxt(TotalesTurno::Empleado)->setText(QStringLiteral("2-1"));
    imprime(w);
    EXPECT_EQ(w.stxt(TotalesTurno::Empleado)->Text().toString(), QStringLiteral("1-2"));
    QStringList resumen;
    for (const QString& l : lineas()) resumen << l.simplified();
    EXPECT_TRUE(resumen.contains(QStringLiteral("ASISTENCIA 2 0 0 2")));
    EXPECT_TRUE(resumen.contains(QStringLiteral("DADOS DE BAJA CON ASISTENCIA 1 0 0 1")));
}

KV_DB_TEST_SUITE(VentanasDiariasTest);
