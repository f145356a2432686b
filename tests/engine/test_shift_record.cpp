// The shift record: day hours from the weekday texts, the second-tolerance text, meal-time
// checks, saving with its computed columns, copying, guarded deletion and the printed report.
#include "test_shift_fixture.h"

#include "common/PdfText.h"
#include "common/Reportes.h"
#include "core/MsgBox.h"
#include "core/sPrinter.h"
#include "engine/Turnos.h"

#include <QTemporaryDir>

// Its own namespace: the test program compiles its files in batches.
namespace prueba_registro_turno {

using namespace Turnos;

// Exercises the shift record from its text helpers up to the database and the printed report. The
// plain tests feed fixed texts to the functions that compute hours, split schedules, read the
// second tolerance and check meal times. The ShiftDb tests then save, read, copy, delete and print
// shifts in a test database, comparing stored columns with what those rules give. A weekday is
// held as four fields split by bars: entry, exit, meal start and meal end.
TEST(ShiftRecord, HoursOfAWeekday)
{
    struct Caso {
        const char* texto;
        int minComida;
        double horas;
    };
    // With minComida 0 the meal interval is deducted: 0800 to 1700 less 1300 to 1400 gives 8. A
    // nonzero minComida is deducted instead, so 30 gives 8.5. The four-hour interval 1000 to 1400
    // is not deducted at all, leaving 12. An exit at or before the entry falls on the next day, so
    // 0800 to 0800 is 24 hours, while an empty day is 0.
    const Caso casos[] = {
        {"0800|1700|1300|1400", 0, 8},  {"0800|1700|1300|1400", 30, 8.5}, {"2200|0600||", 0, 8},
        {"0800|2400||", 0, 16},          {"0800|0800||", 0, 24},            {"|||", 0, 0},
        {"0800|2000|1000|1400", 0, 12},  {"0800|2000|1000|1400", 30, 11.5}, {"0730|1600|1300|1330", 0, 8},
    };
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(horasDia(QString::fromLatin1(c.texto), c.minComida), c.horas) << c.texto;
    EXPECT_EQ(horasxDia({"0800|1700|1300|1400", "0800|1700|1300|1400", "0800|1700|1300|1400", "0800|1700|1300|1400",
                         "0730|1500||", "0800|1300||", "|||"},
                        0),
              QStringLiteral("8,8,8,8,7.5,5,0"));
    EXPECT_DOUBLE_EQ(horasEntrada(QStringLiteral("8,8,7.5"), 2), 7.5);
    // The index counts from zero, and a day beyond the end of the list gives 0 hours.
    EXPECT_DOUBLE_EQ(horasEntrada(QStringLiteral("8,8,7.5"), 6), 0);
    EXPECT_EQ(formatoHora(QStringLiteral("0800")), QStringLiteral("08:00"));
    EXPECT_EQ(formatoHora(QStringLiteral("2400")), QStringLiteral("24:00"));
    EXPECT_EQ(formatoHora(QString()), QString());
    // Missing fields are padded with empty ones, so callers can rely on four pieces.
    EXPECT_EQ(piezas(QStringLiteral("0800|1700")), (QStringList{"0800", "1700", "", ""}));
    EXPECT_EQ(horario(QStringLiteral("2200"), QStringLiteral("0600"), QString(), QString()), QStringLiteral("2200|0600||"));
}

TEST(ShiftRecord, SecondToleranceTextOldAndNew)
{
    struct Caso {
        const char* texto;
        int minutos, veces;
        bool f3, f4, f5;
    };
    // The fields are minutes, times and three flags. Shorter texts are accepted too: the last two
    // flags read as false when absent, but the two-field "10|1" still gives ignoraComida true.
    const Caso casos[] = {
        {"15|2|1|0|1", 15, 2, true, false, true}, {"10|3|0|1|0", 10, 3, false, true, false},
        {"", 0, 0, false, false, false},          {"10|3|1|1", 10, 3, true, true, false},
        {"10|3|1", 10, 3, true, false, false},    {"10|1", 10, 1, true, false, false},
    };
    for (const Caso& c : casos) {
        const ToleranciaSegunda t = leeToleranciaSegunda(QString::fromLatin1(c.texto));
        EXPECT_EQ(t.minutos, c.minutos) << c.texto;
        EXPECT_EQ(t.veces, c.veces) << c.texto;
        EXPECT_EQ(t.ignoraComida, c.f3) << c.texto;
        EXPECT_EQ(t.incompletoInvalidas, c.f4) << c.texto;
        EXPECT_EQ(t.sinRecuperacion, c.f5) << c.texto;
    }
    EXPECT_EQ(leeToleranciaSegunda(QStringLiteral("15|2|1|0|1")).texto(), QStringLiteral("15|2|1|0|1"));
}

TEST(ShiftRecord, MealTimesMustFallInsideTheDay)
{
    EXPECT_FALSE(comidaValida(QStringLiteral("0800"), QStringLiteral("1400"), QStringLiteral("1500"), false));
    EXPECT_TRUE(comidaValida(QStringLiteral("0800"), QStringLiteral("1700"), QStringLiteral("1300"), false));
    // The day runs past midnight here, so 0200 lies between 2200 and 0600.
    EXPECT_TRUE(comidaValida(QStringLiteral("2200"), QStringLiteral("0600"), QStringLiteral("0200"), false));
    EXPECT_TRUE(comidaValida(QStringLiteral("0800"), QStringLiteral("1700"), QStringLiteral("1400"), true, QStringLiteral("1300")));
    // With the flag set, the time is also compared with the meal start passed last: 1200 is within
    // the working day but comes before 1300, so it is refused.
    EXPECT_FALSE(comidaValida(QStringLiteral("0800"), QStringLiteral("1700"), QStringLiteral("1200"), true, QStringLiteral("1300")));
}

class ShiftDb : public ShiftsDbTest {};

TEST_P(ShiftDb, SaveComputesHoursAndReadCorrectsThem)
{
    EXPECT_EQ(claveNueva(), 1);
    Turno t;
    t.clave = 1;
    t.nombre = QStringLiteral("Matutino");
    // Saturday is given with two fields only, to check below that it is stored padded as
    // "0800|1300||".
    t.dias = QStringList(5, QStringLiteral("0800|1700|1300|1400")) << QStringLiteral("0800|1300") << QStringLiteral("|||");
    t.horasPago = QStringLiteral("0,0,0,0,0,6,0");
    t.tolerancia = 1440;
    ASSERT_TRUE(grabar(t, 4)) << shown();
    EXPECT_EQ(claveNueva(), 2);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT HorasxDia FROM [CATALOGO TURNOS] WHERE Clave = 1")).toString(), QStringLiteral("8,8,8,8,8,5,0"));
    // A 0 in the hours to pay is replaced by that day's computed hours. Saturday keeps its
    // explicit 6 although the day has 5, and Sunday stays 0 because it has no hours.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT HorasPago FROM [CATALOGO TURNOS] WHERE Clave = 1")).toString(), QStringLiteral("8,8,8,8,8,6,0"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Sabado FROM [CATALOGO TURNOS] WHERE Clave = 1")).toString(), QStringLiteral("0800|1300||"));
    Turno r;
    ASSERT_TRUE(leer(1, &r));
    EXPECT_EQ(r.tolerancia, 1440);

    // Stored hours that disagree with the texts are corrected on reading.
    cnn().execute(QStringLiteral("UPDATE [CATALOGO TURNOS] SET HorasxDia = '1,1,1,1,1,1,1' WHERE Clave = 1"));
    bool corregido = false;
    ASSERT_TRUE(leer(1, &r, true, &corregido));
    EXPECT_TRUE(corregido);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT HorasxDia FROM [CATALOGO TURNOS] WHERE Clave = 1")).toString(), QStringLiteral("8,8,8,8,8,5,0"));
    // The correction was written to the row, so a second read finds nothing to fix. The variable
    // is still true from the previous call, so leer has to set it back to false itself.
    ASSERT_TRUE(leer(1, &r, true, &corregido));
    EXPECT_FALSE(corregido);

    // Copying another shift's schedule keeps name and hours to pay, recomputes the day hours.
    Turno n;
    n.clave = 2;
    n.nombre = QStringLiteral("Nocturno");
    n.dias = QStringList(7, QStringLiteral("2200|0600||"));
    ASSERT_TRUE(grabar(n, 4));
    // The schedule goes from shift 2 into shift 1, as the reads below show.
    ASSERT_TRUE(copiarHorario(2, 1, 4));
    ASSERT_TRUE(leer(1, &r));
    EXPECT_EQ(r.nombre, QStringLiteral("Matutino"));
    EXPECT_EQ(r.dias.first(), QStringLiteral("2200|0600||"));
    EXPECT_EQ(r.horasPago, QStringLiteral("8,8,8,8,8,6,8")); // a 0 pays the day's hours, now 8
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT HorasxDia FROM [CATALOGO TURNOS] WHERE Clave = 1")).toString(), QStringLiteral("8,8,8,8,8,8,8"));
}

TEST_P(ShiftDb, ShiftInUseIsNotDeleted)
{
    Turno t;
    t.clave = 3;
    t.nombre = QStringLiteral("Mixto");
    ASSERT_TRUE(grabar(t, 1));
    addEmployee(1);
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTURNO = 3"));
    EXPECT_FALSE(borrar(3));
    EXPECT_TRUE(boxes().prompts().last().contains(QStringLiteral("empleado")));
    // Cleared first so that the rotation inserted next is the only thing holding the shift.
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTURNO = 0"));
    // Rol_Turnos is a comma-separated list whose entries start with the shift number. Shift 3 is
    // in the second entry, so looking at the first one alone would miss it.
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES] (ROL_CVE, ROL_DESC, Rol_Turnos) VALUES (1, 'R', '5|2|NNNNNSS,3|2|SNNNNNN')"));
    QString motivo;
    EXPECT_TRUE(enUso(3, &motivo));
    EXPECT_TRUE(motivo.contains(QStringLiteral("rol")));
    cnn().execute(QStringLiteral("DELETE FROM [CATALOGO DE ROLES]"));
    EXPECT_TRUE(borrar(3));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO TURNOS]")), 0);
}

TEST_P(ShiftDb, ReportListsEveryShiftWeekByWeek)
{
    Turno t;
    t.clave = 7;
    t.nombre = QStringLiteral("Vespertino");
    t.tolerancia = 10;
    t.dias = QStringList(7, QStringLiteral("1400|2200||"));
    t.dias[6] = QStringLiteral("|||");
    ASSERT_TRUE(grabar(t, 1));
    // The handler does nothing, so the report needs nobody at a preview. It is set on the class,
    // not on p, and must be cleared afterwards or it would carry over into later tests.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    sPrinter p;
    reporte(p, QDate(2026, 12, 13));
    sPrinter::setPreviewHandler({});
    QTemporaryDir dir;
    const QString pdf = kvtest::guardarReporte(dir, QStringLiteral("turnos.pdf"), p);
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = kvtest::pdfText(pdf);
    // The month name is accepted with or without a capital.
    EXPECT_TRUE(text.contains(QStringLiteral("Reporte de Turnos al 13 de Diciembre del 2026"))
                || text.contains(QStringLiteral("Reporte de Turnos al 13 de diciembre del 2026")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("T o l e r a n c i a")));
    EXPECT_TRUE(text.contains(QStringLiteral("Vespertino")));
    // Times are printed with a colon, although the shift holds them as 1400 and 2200.
    EXPECT_TRUE(text.contains(QStringLiteral("14:00")));
    EXPECT_TRUE(text.contains(QStringLiteral("22:00")));
    // The day captions are written as words, not as the table's column names.
    EXPECT_TRUE(text.contains(QString::fromUtf8("Miércoles"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Sábado")));
    EXPECT_FALSE(text.contains(QStringLiteral("Miercoles")));
    EXPECT_FALSE(text.contains(QStringLiteral("Sabado")));
}

KV_DB_TEST_SUITE(ShiftDb);

} // namespace prueba_registro_turno
