// Hours worked of a day: shifts that end on the next day.
#include "EngineFixture.h"
#include "engine/cHorario.h"

using namespace kvtest;

class HorasTrabajadas : public EngineTest {};

TEST_P(HorasTrabajadas, TwentyFourHourShift)
{
    turno(4, "800|800|0|0", 0, "SalidaNextDay=1");
    cParametrosMotor p;
    p.HEXT_CFG = "T";
    ajustes(p);
    cHorario h;
    EXPECT_DOUBLE_EQ(h.getHorasXDia(4, 1, 0, 0, 0, 0, 0), 24.0);
    struct Caso { int ent, sal; bool totales; double horas; };
    const Caso casos[] = {
        {8001, 8101, false, 24.0},            // next-morning exit after the entry's clock time, capped
        {8001, 8101, true, 24.0 + 10 / 60.0}, // uncapped: 24 h 10 min
        {8001, 8001, false, 24.0},
        {8001, 7301, false, 23.5}, // leaves half an hour early next morning
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sal);
        EXPECT_NEAR(h.getHorasXDia(4, 1, -1, c.ent, 0, 0, c.sal, 0, c.totales), c.horas, 1e-9);
    }
}

KV_DB_TEST_SUITE(HorasTrabajadas);
