// The assigned-shift listing reads the cost centres afresh; the automatic correction window
// only collects values and closes.
#include "EngineFixture.h"
#include "controls/nButton.h"
#include "engine/UT_GENAUTOMATICA.h"
#include "engine/cTurnosAsignados.h"

#include <QRadioButton>

using namespace kvtest;

// Checks that the shift listing follows the cost centre's stored masks between two calls, and that
// both buttons of the correction window close it without accepting.
class TurnosAsignados : public EngineTest {};

TEST_P(TurnosAsignados, ListingReadsTheCostCentreAsItIsNow)
{
    turno(3, "900|1800|0|0");
    turno(12, "700|1500|0|0");
    QString mask(20, 'N');
    // Mask positions count from zero and shifts from one: index 2 is shift 3, index 11 is shift
    // 12.
    mask[2] = 'S';
    exec("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID,ICDNOM,CTURNOS) VALUES ('01 01','A','" + mask + "')");
    empleado(1, 3);
    cParametrosMotor p;
    p.TURNO_POR = "C";
    ajustes(p);
    const QDate lunes(2024, 3, 4);
    int actual = 0;
    ASSERT_EQ(cTurnosAsignados::lista(1, lunes, 12, actual).size(), 1);
    // Only shift 3 is marked so far, so the current shift 12 has no position in the list.
    EXPECT_EQ(actual, -1);

    // Shift 12 added to the cost centre meanwhile; the second mask column wins over the first.
    mask[11] = 'S';
    exec("UPDATE [Catalogo Centros de Costos] SET CTURNOS2='" + mask + "'");
    const auto l = cTurnosAsignados::lista(1, lunes, 12, actual);
    ASSERT_EQ(l.size(), 2);
    // Entry time sets the order: 07:00 puts shift 12 before shift 3 at 09:00, so its index is 0.
    EXPECT_EQ(l[0].turno, 12);
    EXPECT_EQ(l[0].entrada, 7 * 3600);
    EXPECT_EQ(actual, 0);
}

TEST(VentanaGenAutomatica, TwoExclusiveOptionsAndButtonsThatOnlyClose)
{
    for (int boton : {0, 1}) {
        // A new window for each button, since the click closes it.
        UT_GENAUTOMATICA w;
        ASSERT_NE(w.Option1[0], nullptr);
        EXPECT_EQ(w.Option1[0]->text(), QStringLiteral("Generar movimientos faltantes"));
        EXPECT_EQ(w.Option1[1]->text(), QStringLiteral("Corregir movimientos existentes"));
        for (QRadioButton* o : w.Option1) EXPECT_GE(o->width(), o->sizeHint().width()) << o->text().toStdString();
        EXPECT_TRUE(w.Option1[0]->isChecked());
        w.show();
        w.Option1[1]->click();
        EXPECT_TRUE(w.Option1[1]->isChecked());
        EXPECT_FALSE(w.Option1[0]->isChecked()); // one of the two
        emit w.nButton1[size_t(boton)]->Click();
        EXPECT_FALSE(w.isVisible()) << "button " << boton;
        EXPECT_EQ(w.result(), QDialog::Rejected) << "button " << boton;
    }
}

// TEST_P cases run only once instantiated; the window test is a plain TEST and needs no engine.
KV_DB_TEST_SUITE(TurnosAsignados);
