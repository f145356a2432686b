// The routines the hours listings share: worked time of a day under each listing's meal rule,
// the error test of a day, decimal hours as text, and the pay periods a date range touches.
#include "test_horas_fixture.h"
#include "engine/cHorario.h"
#include "reports/frame/RutinasHoras.h"
#include "reports/frame/SeleccionReporte.h"

#include <gtest/gtest.h>

namespace horas_rutinas {

using namespace kv::reports;

// A stored punch integer from "hh:mm" ("" = none).
int guardado(const char* hhmm)
{
    // An empty text returns before the arithmetic, because 0 is the form of "no punch" and the
    // formula below never gives 0.
    const QString t = QString::fromLatin1(hhmm);
    if (t.isEmpty()) return 0;
    // The hour and minute become HHMM with a 1 appended: "17:00" gives 1700 * 10 + 1 = 17001. The
    // text needs two digits for the hour, since the minutes are read from position 3.
    return (t.left(2).toInt() * 100 + t.mid(3, 2).toInt()) * 10 + 1;
}

// Punches come in the order entry, exit to the meal, return from it, last exit and start of a
// permission. The test cases build their days here, so they pass through the same conversion as a
// stored row.
ChecadasDia dia(const char* e1, const char* s1, const char* e2, const char* s2, const char* permiso = "")
{
    return ChecadasDia::desdeRegistro(guardado(e1), guardado(s1), guardado(e2), guardado(s2), guardado(permiso));
}

TEST(HorasRutinas, ChecadasDelRenglonDelDia)
{
    // The values are raw row integers instead of going through guardado, so the decoding is
    // checked on its own: 13451 is 13:45, minute 825, and 0 in the second place leaves the meal
    // exit without a punch.
    const ChecadasDia c = ChecadasDia::desdeRegistro(8001, 0, 13451, 23591, 11);
    EXPECT_EQ(c.texto[ChecadasDia::Entrada], QStringLiteral("08:00"));
    EXPECT_FALSE(c.hay(ChecadasDia::SalidaComida));
    EXPECT_EQ(c.minutos[ChecadasDia::RegresoComida], 13 * 60 + 45);
    EXPECT_EQ(c.minutos[ChecadasDia::Salida], 23 * 60 + 59);
    // Midnight is stored as 11: a punch, at minute 1.
    EXPECT_EQ(c.texto[ChecadasDia::InicioPermiso], QStringLiteral("00:01"));
    EXPECT_TRUE(c.hay(ChecadasDia::InicioPermiso));
}

TEST(HorasRutinas, HorasTrabajadasPorReglaDeComida)
{
    // The expected times follow from the punches. A measured meal from 13:00 to 14:15 takes 75
    // minutes off the 540 between 08:00 and 17:00, leaving 7:45. The fixed rule takes off 90
    // minutes when either meal punch exists, even with the other missing, and 45 when there is
    // none. Without an entry the day counts zero, whatever else was punched.
    struct Caso {
        const char* nombre;
        ChecadasDia c;
        ComidaHoras comida;
        int horas, minutos;
    } casos[] = {
        {"entrada y salida", dia("08:00", "", "", "17:00"), ComidaHoras::Medida, 9, 0},
        {"salida antes de la entrada cruza la medianoche", dia("22:00", "", "", "06:00"), ComidaHoras::Medida, 8, 0},
        {"comida medida", dia("08:00", "13:00", "14:15", "17:00"), ComidaHoras::Medida, 7, 45},
        {"sin salida: hasta la salida a comer", dia("08:00", "12:30", "", ""), ComidaHoras::Medida, 4, 30},
        {"sin salidas: hasta el inicio del permiso", dia("08:00", "", "", "", "11:15"), ComidaHoras::Medida, 3, 15},
        {"sin entrada", dia("", "13:00", "14:00", "17:00"), ComidaHoras::Medida, 0, 0},
        {"sólo entrada", dia("08:00", "", "", ""), ComidaHoras::Medida, 0, 0},
        {"comida que cruza la medianoche", dia("20:00", "23:30", "00:30", "05:00"), ComidaHoras::MedidaCruzaDia, 8, 0},
        {"comida fija con salida a comer", dia("08:00", "13:00", "", "17:00"), ComidaHoras::Fija, 7, 30},
        {"comida fija con sólo el regreso", dia("08:00", "", "14:00", "17:00"), ComidaHoras::Fija, 7, 30},
        {"comida fija sin checadas de comida", dia("08:00", "", "", "17:00"), ComidaHoras::Fija, 8, 15},
        {"sin restar la comida", dia("08:00", "13:00", "14:00", "17:00"), ComidaHoras::Ninguna, 9, 0},
        {"entrada igual a la salida", dia("08:00", "", "", "08:00"), ComidaHoras::Medida, 0, 0},
    };
    for (const auto& k : casos) {
        // Fresh options for each case, so only the meal rule differs from the defaults.
        OpcionesHoras o;
        o.comida = k.comida;
        const HorasTrabajadas h = printHoras(k.c, o);
        EXPECT_EQ(h.horas, k.horas) << k.nombre;
        EXPECT_EQ(h.minutos, k.minutos) << k.nombre;
    }
    // Called without options, the result is that of the measured meal: 7 hours and 45 minutes are
    // 7.75.
    EXPECT_DOUBLE_EQ(printHoras(dia("08:00", "13:00", "14:15", "17:00")).decimal(), 7.75);
}

TEST(HorasRutinas, ChecadasInvalidasSeRestanEnPares)
{
    const QDate d(2026, 3, 2);
    const auto en = [&d](int h, int m, int dias = 0) { return QDateTime(d.addDays(dias), QTime(h, m)); };
    // Two pairs between the entry and the meal exit; an odd last punch, one at the entry minute,
    // one on another day and one after the meal exit count nothing.
    const QList<QDateTime> invalidas = {en(9, 30), en(9, 0), en(10, 0), en(10, 20), en(11, 0), en(8, 0),
                                        en(9, 0, 1), en(9, 40, 1), en(15, 0), en(15, 30)};
    OpcionesHoras o;
    // The options hold a pointer to the list, which must therefore outlive both calls below. The
    // date is what tells the punches of this day from those of the next one.
    o.invalidas = &invalidas;
    o.fecha = d;
    const HorasTrabajadas h = printHoras(dia("08:00", "13:00", "14:00", "17:00"), o);
    // Nine hours less the 60-minute meal are 480 minutes; 9:00 to 9:30 and 10:00 to 10:20 take off
    // 50 more, leaving 430. The first pair is listed backwards and still counts. Were the 8:00
    // punch not left out, it would shift every pair after it.
    EXPECT_EQ(h.horas * 60 + h.minutos, 8 * 60 - 30 - 20);
    // Without a meal exit nothing comes off.
    const HorasTrabajadas sinComida = printHoras(dia("08:00", "", "", "17:00"), o);
    EXPECT_EQ(sinComida.horas, 9);
    EXPECT_EQ(sinComida.minutos, 0);
}

TEST(HorasRutinas, NumerosAHoras)
{
    // Hours are rounded to the nearest whole minute before they are split: 7.999 is 479.94
    // minutes, so 480 and "08:00", not "07:60". From 100 hours on, the text grows beyond five
    // characters.
    const struct {
        double horas;
        const char* texto;
    } casos[] = {{7.5, "07:30"}, {7.25, "07:15"}, {8, "08:00"}, {0, "00:00"}, {7.999, "08:00"},
                 {12.3333, "12:20"}, {0.05, "00:03"}, {100.5, "100:30"}};
    for (const auto& k : casos) EXPECT_EQ(NumerosAHoras(k.horas), QString::fromLatin1(k.texto)) << k.horas;
}

// TEST_P takes its suite from a fixture class, so this empty one gives the cases that need a
// database a suite of their own on the shared setup.
class HorasRutinasDb : public kvtest::HorasDbTest {};

TEST_P(HorasRutinasDb, ErrorDelDia)
{
    // Shift 2 has a meal from 13:00 to 14:00 in its schedule, so a day with only entry and exit is
    // an error there but complete on shift 1.
    turno(2, QStringLiteral("0800|1700|1300|1400"));
    cHorario h;
    const QDate lunes(2026, 3, 2);
    // With an entry, exactly one of last exit and permission start must be present: both or
    // neither is an error. An empty day is an error only with comedor or a permission, and
    // probarComida set to false skips the missing meal.
    struct Caso {
        const char* nombre;
        int turno;
        ChecadasDia c;
        bool comedor, probarComida, error;
    } casos[] = {
        {"día vacío", 1, dia("", "", "", ""), false, true, false},
        {"día vacío con comedor", 1, dia("", "", "", ""), true, true, true},
        {"día vacío con permiso", 1, dia("", "", "", "", "10:00"), false, true, true},
        {"sin entrada", 1, dia("", "", "", "17:00"), false, true, true},
        {"completo", 1, dia("08:00", "", "", "17:00"), false, true, false},
        {"sin salida ni permiso", 1, dia("08:00", "", "", ""), false, true, true},
        {"sin salida con permiso", 1, dia("08:00", "", "", "", "12:00"), false, true, false},
        {"salida y permiso", 1, dia("08:00", "", "", "17:00", "12:00"), false, true, true},
        {"comida programada sin checar", 2, dia("08:00", "", "", "17:00"), false, true, true},
        {"comida programada sin checar, sin probar comida", 2, dia("08:00", "", "", "17:00"), false, false, false},
        {"comida completa", 2, dia("08:00", "13:00", "14:00", "17:00"), false, true, false},
        {"sin regreso de comer", 2, dia("08:00", "13:00", "", "17:00"), false, true, true},
    };
    // One cHorario serves all the cases, so it also has to follow the changes of shift between
    // them.
    for (const auto& k : casos)
        EXPECT_EQ(esError(h, k.turno, lunes, k.comedor, k.c, k.probarComida), k.error) << k.nombre;
}

TEST_P(HorasRutinasDb, PeriodosQueTocanElRango)
{
    const auto periodo = [this](int tipo, int anio, int no, QDate ini, QDate fin) {
        exec(QStringLiteral("INSERT INTO [HISTORICO DE PERIODOS] (IPTIPO, IPYEAR, IPNO, IPNOM, IPFECI, IPFECF) VALUES (?, ?, ?, 'P', ?, ?)"),
             {tipo, anio, no, Sql::fechaParam(ini), Sql::fechaParam(fin)});
    };
    // Ends on 28 December, two days before the range asked for below, so it must stay out.
    periodo(1, 2025, 52, QDate(2025, 12, 22), QDate(2025, 12, 28));
    periodo(1, 2026, 1, QDate(2025, 12, 29), QDate(2026, 1, 4));
    // Starts on the range's last day, 5 January: sharing a single day is enough to be touched.
    periodo(1, 2026, 2, QDate(2026, 1, 5), QDate(2026, 1, 11));
    periodo(2, 2025, 24, QDate(2025, 12, 16), QDate(2025, 12, 31));
    periodo(2, 2026, 1, QDate(2026, 1, 1), QDate(2026, 1, 15));
    // Cross combinations of the types, numbers and years above that the range does not touch.
    periodo(1, 2025, 24, QDate(2025, 6, 9), QDate(2025, 6, 15));
    periodo(2, 2026, 2, QDate(2026, 1, 16), QDate(2026, 1, 31));
    periodo(1, 2025, 1, QDate(2024, 12, 30), QDate(2025, 1, 5));

    const auto p = getPeriodos(QDate(2025, 12, 30), QDate(2026, 1, 5), QStringLiteral("Reporte"));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->cuantos, 4);
    // The alias changes only the text of the condition. Its placeholders are filled with the
    // values of the first call, so both calls must give them in the same number and order.
    nRecordset rs = cnn().open(QStringLiteral("SELECT IPTIPO, IPYEAR, IPNO FROM [HISTORICO DE PERIODOS] AS H WHERE ")
                                   + getPeriodos(QDate(2025, 12, 30), QDate(2026, 1, 5), QString(), QStringLiteral("H"))->condicion
                                   + QStringLiteral(" ORDER BY IPTIPO, IPYEAR, IPNO"),
                               p->valores);
    QStringList hallados;
    for (; !rs.eof(); rs.moveNext())
        hallados << QStringLiteral("%1/%2/%3").arg(rs.toLong(QStringLiteral("IPTIPO"))).arg(rs.toLong(QStringLiteral("IPYEAR"))).arg(rs.toLong(QStringLiteral("IPNO")));
    // Type, year and number must be matched together. Separate lists for each column would also
    // let in 1/2025/24, 2/2026/2 and 1/2025/1, seven rows instead of four.
    EXPECT_EQ(hallados, QStringList({QStringLiteral("1/2026/1"), QStringLiteral("1/2026/2"), QStringLiteral("2/2025/24"),
                                     QStringLiteral("2/2026/1")}));
    // Successful lookups show no message, which also ties the single prompt counted below to the
    // failed one.
    EXPECT_TRUE(boxes().prompts().isEmpty());

    // No period holds either date: a message and nothing to run on.
    EXPECT_FALSE(getPeriodos(QDate(2030, 5, 1), QDate(2030, 5, 7), QStringLiteral("Reporte")).has_value());
    // Asserted rather than expected, because first() needs a list that is not empty.
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().first().contains(QStringLiteral("01/05/2030")));
}

KV_DB_TEST_SUITE(HorasRutinasDb);

} // namespace horas_rutinas

namespace horas_rutinas {

TEST(HorasRutinas, DatosAdicionales)
{
    // The text is read in fields of four characters, padded with blanks or zeros: "   3  12" holds
    // 3 and 12. A filter of 0 accepts anything, even a missing field; any other value must equal
    // the field in its own position, so "0003" fails for a second filter of 1. Both filters must
    // pass, and a third field changes nothing.
    const struct {
        const char* datos;
        int a1, a2;
        bool pasa;
    } casos[] = {{"", 0, 0, true},        {"", 3, 0, false},         {"   3  12", 3, 12, true}, {"   3  12", 3, 11, false},
                 {"   3  12", 0, 12, true}, {"0003", 3, 0, true},     {"0003", 0, 1, false},    {"   3  12   9", 3, 12, true}};
    for (const auto& k : casos)
        EXPECT_EQ(kv::reports::pasaAdicionales(QString::fromLatin1(k.datos), k.a1, k.a2), k.pasa)
            << k.datos << " " << k.a1 << " " << k.a2;
}

} // namespace horas_rutinas
