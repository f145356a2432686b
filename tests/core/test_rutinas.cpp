// Formats and helpers of RutinasAsistencia and uFiles, with the employee look-ups on both engines.
#include "common/TestDb.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SchemaFrame.h"
#include "core/Sql.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/uFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace RA = RutinasAsistencia;
using namespace kvtest;

// Each table below holds the input beside the text or date wanted, and a failing case prints its
// own input, so a new case needs one more row. The texts are UTF-8 literals and go through
// fromUtf8, which keeps the accents intact in the comparison.
TEST(Rutinas, DateTexts)
{
    const QDate d(2026, 1, 5); // a Monday
    EXPECT_EQ(RA::DiaSemana(d), 1);
    EXPECT_EQ(RA::DiaSemana(QDate(2026, 1, 11)), 7);
    // The table starts on Monday, so day i sits at index i - 1. Day 8 must give an empty text and
    // not wrap round to Lunes.
    const char* dias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(RA::dia2Str(i), QString::fromUtf8(dias[i - 1]));
    EXPECT_EQ(RA::dia2Str(8), QString());

    // Style 0 pads to ten characters, the length of Septiembre: "Mayo" gets six blanks. Month 13
    // gives an empty text.
    struct M { int month, style; const char* want; };
    for (const M& m : {M{1, 1, "Ene"}, M{9, 2, "Septiembre"}, M{12, 3, "DICIEMBRE"}, M{5, 0, "Mayo      "}, M{13, 2, ""}})
        EXPECT_EQ(RA::Mes2Str(m.month, m.style), QString::fromUtf8(m.want)) << m.month << "/" << m.style;

    // Empty dates do not read alike in every style: 11, 14 and 17 give an empty text, while 7
    // keeps its fixed width with six blanks. Day names differ too: style 13 writes Sabado and
    // Miercoles without the accents that dia2Str puts on them.
    struct D { QDate d; int style; const char* want; };
    for (const D& c : {D{d, 11, "5 de Enero del 2026"}, D{QDate(2026, 12, 19), 14, "Sá 19-Dic-26"}, D{d, 14, "Lu 05-Ene-26"},
                       D{d, 12, "05-Ene-26"}, D{d, 13, "Lunes"}, D{QDate(2026, 1, 10), 13, "Sabado"},
                       D{QDate(2026, 1, 7), 13, "Miercoles"}, D{d, 3, "ENE"}, D{d, 4, "Enero"},
                       D{Sql::zeroDate(), 11, ""}, D{QDate(), 14, ""}, D{d, 7, "050126"}, D{QDate(1999, 11, 30), 7, "301199"},
                       D{Sql::zeroDate(), 7, "      "}, D{QDate(), 7, "      "},
                       D{d, 0, "05/01/2026"}, D{QDate(1999, 12, 31), 0, "31/12/1999"}, D{QDate(2026, 10, 25), 9, "25/10/2026"},
                       D{QDate(999, 3, 4), 0, "04/03/0999"}, D{d, 1, "05"}, D{d, 2, "01"}, D{d, 5, "26"}, D{d, 6, "2026"},
                       D{d, 8, "05/01/26"}, D{d, 9, "05/01/2026"}, D{d, 10, "5 de Enero del 2026"},
                       D{QDate(2026, 11, 23), 15, "2026/11/23"}, D{QDate(2026, 11, 23), 16, "23/11"},
                       D{QDate(2026, 9, 3), 17, "03/Septiembre/2026"}, D{Sql::zeroDate(), 17, ""}})
        EXPECT_EQ(RA::Date2Str(c.d, c.style), QString::fromUtf8(c.want)) << c.want << " (" << c.style << ")";
    {
        // A style the routine does not know warns and gives nothing.
        MsgBoxRecorder cajas;
        EXPECT_EQ(RA::Date2Str(d, 18), QString());
        EXPECT_EQ(cajas.prompts(), QStringList{QStringLiteral("FECHA NO IMPLEMENTADA 18.")});
    }

    EXPECT_EQ(RA::DiaUltimo(QDate(2028, 2, 10)), 29);
    EXPECT_EQ(RA::DiaUltimo(QDate(2026, 2, 10)), 28);
    EXPECT_EQ(RA::Int2Time(1345), QTime(13, 45));
    EXPECT_EQ(RA::Int2Time(13456, 1), QTime(13, 45));
    // QTime has no 24:00, so 2400 becomes midnight. getHorasXDia, in contrast, takes 2400 as the
    // end of the day.
    EXPECT_EQ(RA::Int2Time(2400), QTime(0, 0));

    // Two-digit years up to 29 fall in 2000 and 30 falls in 1930. "000000" is month 0 of 2000,
    // that is December 1999, and day 0 of it steps back to 30 November. "300226" runs two days
    // past 28 February and lands on 2 March. A text that is not six characters long gives the zero
    // date, but six blanks do not, so the blanks Date2Str writes for a zero date in style 7 do not
    // read back as one.
    struct S { const char* text; QDate want; };
    // Days and months out of range roll over; blanks read as 0.
    for (const S& s : {S{"050126", QDate(2026, 1, 5)}, S{"311229", QDate(2029, 12, 31)}, S{"010130", QDate(1930, 1, 1)},
                       S{"0501026", Sql::zeroDate()}, S{"", Sql::zeroDate()}, S{"31022a", QDate(2002, 3, 3)},
                       S{"300226", QDate(2026, 3, 2)}, S{"      ", QDate(1999, 11, 30)}, S{"000000", QDate(1999, 11, 30)},
                       S{"321226", QDate(2027, 1, 1)}, S{"011326", QDate(2027, 1, 1)}, S{"010026", QDate(2025, 12, 1)},
                       S{" 5 126", QDate(2026, 1, 5)}})
        EXPECT_EQ(RA::Str2Date6(QString::fromUtf8(s.text)), s.want) << s.text;
    // What a user may type as a date: only the exact text of a real one.
    struct F { const char* text; bool fecha; };
    // Str2Date6 turns "300226", "000000" and six blanks into some date, yet they are refused here,
    // so neither routine can replace the other. "290228" passes because 2028 is a leap year; 2027
    // is not.
    for (const F& f : {F{"050126", true}, F{"290228", true}, F{"290227", false}, F{"300226", false}, F{"      ", false},
                       F{"000000", false}, F{"5-0126", false}, F{"0501260", false}})
        EXPECT_EQ(RA::EsFecha6(QString::fromUtf8(f.text)), f.fecha) << f.text;

    // Counts completed years: from 10/03/2020 the sixth is reached on 10/03/2026, and the day
    // before still gives 5. Crossing New Year adds nothing by itself.
    struct Y { QDate a, b; int want; };
    for (const Y& y : {Y{QDate(2020, 3, 10), QDate(2020, 12, 31), 0}, Y{QDate(2020, 3, 10), QDate(2026, 3, 10), 6},
                       Y{QDate(2020, 3, 10), QDate(2026, 3, 9), 5}, Y{QDate(2020, 3, 10), QDate(2026, 2, 28), 5},
                       Y{QDate(2025, 12, 31), QDate(2026, 1, 1), 0}})
        EXPECT_EQ(RA::YearsDiff(y.a, y.b), y.want) << y.b.toString().toStdString();
}

// The routines hand back part of their result through references: MesesDiasDiff returns the months
// and fills in the days, while CalculaAntiguedad fills in years, days and months, and also reads
// months on entry.
TEST(Rutinas, MonthsDaysAndSeniority)
{
    // Someone who starts on 29 February completes the year on 1 March when the year is common, not
    // on 28 February. Dates in reverse order give 0, not a negative count.
    struct Y { QDate a, b; int want; };
    for (const Y& y : {Y{QDate(2020, 2, 29), QDate(2021, 2, 28), 0}, Y{QDate(2020, 2, 29), QDate(2021, 3, 1), 1},
                       Y{QDate(2020, 5, 10), QDate(2021, 5, 10), 1}, Y{QDate(2020, 12, 31), QDate(2021, 1, 1), 0},
                       Y{QDate(2020, 9, 1), QDate(2020, 2, 1), 0}})
        EXPECT_EQ(RA::YearsDiff(y.a, y.b), y.want) << y.a.toString().toStdString() << " " << y.b.toString().toStdString();

    // Months count on month and day only; leftover days restart from the 1st of the "to" month.
    struct M { QDate a, b; int months, days; };
    // From 20/01 to 05/03 one whole month fits, up to 20/02; the days left are then 5, the day of
    // March, and not the 14 really elapsed since 20/02. Within one month the days are a plain
    // difference, 20 - 5 = 15. The year plays no part, so 15/06/2023 to 15/06/2024 is 0 months and
    // 0 days.
    for (const M& m : {M{QDate(2024, 1, 20), QDate(2024, 3, 5), 1, 5}, M{QDate(2023, 3, 20), QDate(2024, 3, 5), 0, 5},
                       M{QDate(2023, 3, 5), QDate(2023, 3, 20), 0, 15}, M{QDate(2023, 11, 10), QDate(2024, 2, 10), 3, 0},
                       M{QDate(2023, 11, 10), QDate(2024, 2, 9), 2, 9}, M{QDate(2023, 6, 15), QDate(2024, 6, 15), 0, 0}}) {
        // No case expects -1, so a call that left the output untouched would fail even where 0
        // days are wanted.
        int days = -1;
        EXPECT_EQ(RA::MesesDiasDiff(m.a, m.b, days), m.months) << m.a.toString().toStdString() << " " << m.b.toString().toStdString();
        EXPECT_EQ(days, m.days) << m.a.toString().toStdString() << " " << m.b.toString().toStdString();
    }

    // months 99 on entry asks for the inclusive day count since the last anniversary.
    struct A { QDate start, ref; int monthsIn; long years, days; int months; };
    // With 99 both ends are counted: from 15/06/2023 to 10/06/2024 there are 361 days, plus one
    // gives 362. The same sum gives 366 for 15/03/2019 to 14/03/2020, whose span takes in
    // 29/02/2020. In this form months comes back as 0; otherwise it holds the months since the
    // last anniversary, and days the leftover, as in 3 months and 5 days for 15/06 to 20/09.
    const A cases[] = {
        {QDate(2020, 6, 15), QDate(2024, 6, 10), 0, 3, 10, 0},   // same month: 0 months, not 11
        {QDate(2020, 6, 15), QDate(2024, 6, 10), 99, 3, 362, 0},
        {QDate(2020, 6, 15), QDate(2024, 9, 20), 0, 4, 5, 3},
        {QDate(2020, 6, 15), QDate(2024, 6, 15), 99, 4, 1, 0},   // the anniversary day counts as day 1
        {QDate(2010, 3, 15), QDate(2020, 3, 14), 99, 9, 366, 0}, // last anniversary 15/03/2019, a leap year between
        {QDate(2020, 2, 29), QDate(2023, 3, 1), 99, 3, 1, 0},    // a 29 February start: 1 March in a common year
        {QDate(2020, 2, 29), QDate(2021, 2, 28), 99, 0, 366, 0}, // before the first anniversary: counted from the start
        {QDate(2024, 5, 2), QDate(2024, 5, 2), 99, 0, 1, 0},     // hired on the reference day
        {QDate(2024, 5, 2), QDate(2024, 12, 1), 0, 0, 1, 6},     // leftover days restart on the 1st
    };
    for (const A& a : cases) {
        long years = -1, days = -1;
        // A copy is needed because the argument carries the request in and the result out, and the
        // table is const.
        int months = a.monthsIn;
        RA::CalculaAntiguedad(a.start, a.ref, years, days, months);
        const std::string at = a.start.toString().toStdString() + " / " + a.ref.toString().toStdString();
        EXPECT_EQ(years, a.years) << at;
        EXPECT_EQ(days, a.days) << at;
        EXPECT_EQ(months, a.months) << at;
    }

    // A zero start leaves the outputs alone; a zero reference means today.
    long years = 7, days = 8;
    int months = 9;
    RA::CalculaAntiguedad(Sql::zeroDate(), QDate(2024, 1, 1), years, days, months);
    EXPECT_EQ(years, 7);
    EXPECT_EQ(days, 8);
    EXPECT_EQ(months, 9);
    // The variable still holds 9 from the call above, and 99 has to be there on entry to ask for
    // the inclusive count. With a start two years back, the anniversary itself counts as day 1.
    months = 99;
    RA::CalculaAntiguedad(QDate::currentDate().addYears(-2), Sql::zeroDate(), years, days, months);
    EXPECT_EQ(years, 2);
    EXPECT_EQ(days, 1);
}

TEST(Rutinas, HoursOfADay)
{
    // Times are whole numbers in HHMM form, and an exit not later than the entry belongs to the
    // next day: 2200 to 600 is 2 + 6 = 8 hours. A meal may also fall after midnight, so 130 to 200
    // takes half an hour off and leaves 7.5. A missing entry counts from midnight, 17 hours less
    // one of meal, but a day with no punches at all gives 0 and not the 24 hours of equal entry
    // and exit.
    struct H { qint16 ent, sc, rc, sal, min; double want; };
    const H cases[] = {
        {800, 0, 0, 1700, 0, 9.0},        // no meal punches
        {2200, 0, 0, 600, 0, 8.0},        // night shift: exit on the next day
        {800, 0, 0, 800, 0, 24.0},        // equal entry and exit: the next day
        {800, 1300, 1400, 1700, 0, 8.0},  // meal hour subtracted
        {800, 1300, 1400, 1700, 30, 8.5}, // fixed meal minutes replace the punched ones
        {800, 1000, 1400, 1700, 0, 9.0},  // a meal over 180 minutes counts as none
        {2200, 130, 200, 600, 0, 7.5},
        {0, 1300, 1400, 1700, 0, 16.0},   // only the exit and the meal present
        {0, 0, 0, 0, 0, 0.0},
        {800, 0, 0, 2400, 0, 16.0},       // 2400 is the end of the day
    };
    for (const H& h : cases)
        EXPECT_DOUBLE_EQ(RA::getHorasXDia(h.ent, h.sc, h.rc, h.sal, h.min), h.want) << h.ent << " " << h.sc << " " << h.rc << " " << h.sal;
}

TEST(Rutinas, NumbersAndTexts)
{
    // Halves go away from zero, and 1.005 must give 1.01 although its binary value lies just under
    // the half. The last two cases mark the tolerance: 1.994997 is 1.99500 at five decimals and so
    // reaches 2.0, while 1.99499 stays below the half and gives 1.99.
    struct R { double x, want; };
    for (const R& r : {R{1.005, 1.01}, R{2.344, 2.34}, R{-1.005, -1.01}, R{0, 0}, R{1.99499, 1.99}, R{1.994997, 2.0}})
        EXPECT_DOUBLE_EQ(RA::FNredo2(r.x), r.want) << r.x;

    // The last argument decides what a zero looks like: 0 leaves it blank, 1 prints "0.00". Halves
    // go away from zero here too, so -1234.5 without decimals is -1,235.
    EXPECT_EQ(RA::FMTNUM(1234567.891, 2, true, 1), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(RA::FMTNUM(0.5, 2, false, 1), QStringLiteral("0.50"));
    EXPECT_EQ(RA::FMTNUM(-1234.5, 0, true, 1), QStringLiteral("-1,235"));
    EXPECT_EQ(RA::FMTNUM(0, 2, true, 0), QString());
    EXPECT_EQ(RA::FMTNUM(0, 2, true, 1), QStringLiteral("0.00"));

    // PadL keeps the text at the left, filling and cutting on the right; PadR does the opposite
    // and keeps the last characters. PadCero also cuts from the left, so a number too wide loses
    // its leading digits: 12345 in three places is 345. A null value counts as an empty text.
    EXPECT_EQ(RA::PadL(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(RA::PadL(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(RA::PadL(QVariant(), 3), QStringLiteral("   "));
    EXPECT_EQ(RA::PadR(12, 5), QStringLiteral("   12"));
    EXPECT_EQ(RA::PadR(QStringLiteral("abcdef"), 4), QStringLiteral("cdef"));
    EXPECT_EQ(RA::PadR(QVariant(), 2), QStringLiteral("  "));
    EXPECT_EQ(RA::PadCero(7, 3), QStringLiteral("007"));
    EXPECT_EQ(RA::PadCero(12345, 3), QStringLiteral("345"));
    EXPECT_EQ(RA::PadCero(QString(), 2), QStringLiteral("00"));

    // Case is ignored, so both S and s count. An empty text to look for gives 0.
    EXPECT_EQ(RA::strCount(QStringLiteral("SNSsn"), QStringLiteral("s")), 3);
    EXPECT_EQ(RA::strCount(QStringLiteral("abc"), QString()), 0);

    // Text before the number is skipped, and the hyphen of "COM-3" is not a sign, whereas the one
    // that opens "-12" is. Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, unlike FNredo2.
    // Of a long run of digits the first nine are read, which keeps 12345678901 within a 32-bit
    // range.
    struct V { const char* text; long want; };
    for (const V& v : {V{"COM-3", 3}, V{"-12", -12}, V{" 42abc", 42}, V{"2.5", 2}, V{"3.5", 4}, V{"1.2.9", 1},
                       V{"abc", 0}, V{"", 0}, V{"12345678901", 123456789}})
        EXPECT_EQ(RA::lVal(QString::fromUtf8(v.text)), v.want) << v.text;
    // The currency sign and the thousands commas are passed over; a hyphen after digits ends the
    // number, so "12-5" is 12 and not a subtraction.
    struct DV { const char* text; double want; };
    for (const DV& v : {DV{"$1,234.50", 1234.5}, DV{"-3.25 hrs", -3.25}, DV{"abc", 0}, DV{"12-5", 12}})
        EXPECT_DOUBLE_EQ(RA::dval(QString::fromUtf8(v.text)), v.want) << v.text;

    EXPECT_EQ(RA::NoNull(QVariant()).toString(), QString());
    EXPECT_EQ(RA::NoNull(5).toInt(), 5);
    // Both values are changed in place, each against its own minimum: 4000 rises to 5000, and 7000
    // is already above 6800 and stays.
    int w = 4000, h = 7000;
    RA::SetMinimos(w, h, 5000, 6800);
    EXPECT_EQ(w, 5000);
    EXPECT_EQ(h, 7000);

    // These look-ups count from 1, and a number outside the list, such as 33 for the states or 0
    // for the house types, gives an empty text.
    EXPECT_EQ(RA::tipoTurno2Str(2, 0), QStringLiteral("Ves"));
    EXPECT_EQ(RA::tipoTurno2Str(3, 31), QStringLiteral("Nocturno"));
    EXPECT_EQ(RA::tipoTurno2Str(4, 0), QString());
    EXPECT_EQ(RA::ESTADOS(1), QStringLiteral("DISTRITO FEDERAL"));
    EXPECT_EQ(RA::ESTADOS(32), QStringLiteral("ZACATECAS"));
    EXPECT_EQ(RA::ESTADOS(33), QString());
    EXPECT_EQ(RA::TIPOCALLE(24), QStringLiteral("RETORNO"));
    EXPECT_EQ(RA::TIPOCASA(18), QStringLiteral("DOMICILIO DESCONOCIDO"));
    EXPECT_EQ(RA::TIPOCASA(0), QString());

    // FNredo1 cuts after the first decimal towards zero, where FNredo2 rounds: 1.26 gives 1.2 and
    // -2.99 gives -2.9.
    EXPECT_DOUBLE_EQ(RA::FNredo1(1.26), 1.2);
    EXPECT_DOUBLE_EQ(RA::FNredo1(-2.99), -2.9);
    EXPECT_EQ(RA::NumPer2Str(2), QStringLiteral("Quincenal"));
    EXPECT_EQ(RA::NumPer2Str(6), QStringLiteral("Aún no se implementan estos tipos de períodos"));
    // What is left is the plain letters A to Z in capitals: blanks, commas, dots, the digit and
    // the ñ all drop out.
    EXPECT_EQ(RA::EmpNombre2Str(QStringLiteral("Torvex, S.A. de C.V. 2ñ")), QStringLiteral("TORVEXSADECV"));
    // The routine both returns the path and rewrites its argument, so the two are checked. A text
    // it does not accept as a path returns empty.
    QString ruta = QStringLiteral("/datos");
    EXPECT_EQ(RA::ValidaRuta(ruta), QStringLiteral("/datos/"));
    EXPECT_EQ(ruta, QStringLiteral("/datos/"));
    ruta = QStringLiteral("x");
    EXPECT_EQ(RA::ValidaRuta(ruta), QString());
    EXPECT_EQ(RA::GetCCTO(QStringLiteral("12 034")), 12);
    EXPECT_EQ(RA::GetDPTO(QStringLiteral("12 034")), 34);

    // GetCuenta gives the level as text and keeps its leading zeros, "002", where GetCCTO and
    // GetDPTO above give numbers, 034 becoming 34. A level the account does not have is empty.
    EXPECT_EQ(RA::GetCuenta(QStringLiteral("01 002"), 2), QStringLiteral("002"));
    EXPECT_EQ(RA::GetCuenta(QStringLiteral("01 002"), 3), QString());
    // Level widths are read from the format on each call: "999 99" gives 3 and 2, and a third
    // level is 0 wide. An empty format falls back to two digits for the first level. The
    // configuration object is shared by the whole process, hence the "99 99" set at the end of
    // this block.
    ConfigEmpresa().CCDP_FMTO = QStringLiteral("999 99");
    EXPECT_EQ(RA::GetCCDP_NIVELES(1), 3);
    EXPECT_EQ(RA::GetCCDP_NIVELES(2), 2);
    EXPECT_EQ(RA::GetCCDP_NIVELES(3), 0);
    ConfigEmpresa().CCDP_FMTO = QString();
    EXPECT_EQ(RA::GetCCDP_NIVELES(1), 2);
    ConfigEmpresa().CCDP_FMTO = QStringLiteral("99 99");

    // An empty part between two slashes keeps its place, so ANA stays the given name instead of
    // moving into the second surname. Parts that are absent come out empty.
    struct N { const char* in; const char* p; const char* m; const char* n; };
    for (const N& n : {N{"PEREZ/LOPEZ/JUAN CARLOS", "PEREZ", "LOPEZ", "JUAN CARLOS"}, N{"PEREZ//ANA", "PEREZ", "", "ANA"},
                       N{"SOLO", "SOLO", "", ""}}) {
        QString p, m, g;
        RA::DesglosaNombre(QString::fromUtf8(n.in), p, m, g);
        EXPECT_EQ(p, QString::fromUtf8(n.p));
        EXPECT_EQ(m, QString::fromUtf8(n.m));
        EXPECT_EQ(g, QString::fromUtf8(n.n));
    }
    // A one-letter option reads as its trimmed capital, whatever surrounds it; anything else is 0.
    for (const auto& [texto, letra] : std::initializer_list<std::pair<const char*, char>>{
             {"c", 'C'}, {"S", 'S'}, {" e ", 'E'}, {"\tP", 'P'}, {"", 0}, {"  ", 0}, {"SS", 0}, {"ñ", 0}, {"ı", 'I'}, {"1", '1'}})
        EXPECT_EQ(RA::Letra(QString::fromUtf8(texto)), letra) << texto;
}

TEST(Rutinas, PathParts)
{
    // Both slash and backslash end a folder. The extension starts at the last dot after the last
    // separator, so the dot of "/datos.v2/LEAME" makes none. GetFileNom keeps the folder and drops
    // just the extension.
    struct P { const char* path; const char* dir; const char* file; const char* nom; const char* ext; };
    const P cases[] = {
        {"/datos/fotos/15.JPG", "/datos/fotos/", "15.JPG", "/datos/fotos/15", "JPG"},
        {"C:\\Kron\\Prenomina - 1.PRE", "C:\\Kron\\", "Prenomina - 1.PRE", "C:\\Kron\\Prenomina - 1", "PRE"},
        {"/datos.v2/LEAME", "/datos.v2/", "LEAME", "/datos.v2/LEAME", ""},
        {"archivo.tar.gz", "", "archivo.tar.gz", "archivo.tar", "gz"},
    };
    for (const P& p : cases) {
        const QString s = QString::fromUtf8(p.path);
        EXPECT_EQ(uFiles::GetPath(s), QString::fromUtf8(p.dir)) << p.path;
        EXPECT_EQ(uFiles::GetFile(s), QString::fromUtf8(p.file)) << p.path;
        EXPECT_EQ(uFiles::GetFileNom(s), QString::fromUtf8(p.nom)) << p.path;
        EXPECT_EQ(uFiles::GetExtension(s), QString::fromUtf8(p.ext)) << p.path;
    }
    EXPECT_TRUE(uFiles::GetTempDir().endsWith(QLatin1Char('/')));
}

// The last number given to FOpen is the mode: 0 needs an existing file, 1 writes a new one, 2 adds
// at the end. Answers are queued before each call because the recorder hands them out in the order
// the boxes appear.
TEST(Rutinas, FOpenAsksForAMissingFolderAndExplainsFailures)
{
    MsgBoxRecorder boxes;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nueva/salida.txt"));
    int n = 0;
    boxes.queue(kv::vbYes);
    ASSERT_TRUE(RA::FOpen(file, n, 1, QStringLiteral("EXPORTA")));
    ASSERT_EQ(boxes.prompts().size(), 1);
    EXPECT_EQ(boxes.prompts().first(), QStringLiteral("La carpeta ") + dir.filePath(QStringLiteral("nueva"))
                                           + QStringLiteral(" no existe. ¿Desea crearla?"));
    ASSERT_NE(RA::FFile(n), nullptr);
    RA::FFile(n)->write("uno\n");
    // Passing the number of an open file makes FOpen close it first. That sends "uno" to disk
    // before "dos" is appended, and the final read depends on that order.
    int m = n;
    ASSERT_TRUE(RA::FOpen(file, m, 2, QStringLiteral("EXPORTA"))); // closes the first number
    // The new file may be given the number just released, in which case n would rightly find it.
    // The check then asks for -1, so a null is expected either way.
    EXPECT_EQ(RA::FFile(n == m ? -1 : n), nullptr);
    RA::FFile(m)->write("dos\n");
    RA::FClose(m);
    EXPECT_EQ(m, 0);
    QFile check(file);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("uno\ndos\n"));

    boxes.clear();
    int k = 0;
    boxes.queue(kv::vbCancel);
    EXPECT_FALSE(RA::FOpen(dir.filePath(QStringLiteral("falta.txt")), k, 0, QStringLiteral("IMPORTA")));
    EXPECT_EQ(k, 0);
    ASSERT_EQ(boxes.prompts().size(), 1);
    EXPECT_EQ(boxes.prompts().first(), QStringLiteral("No se ha encontrado el archivo ") + dir.filePath(QStringLiteral("falta.txt")) + QStringLiteral("."));
    EXPECT_EQ(boxes.titles().first(), QStringLiteral("IMPORTA"));

    boxes.clear();
    // Two boxes come up here: No declines to create the folder, and Cancel then answers the
    // message that the path was not found.
    boxes.queue(kv::vbNo);
    boxes.queue(kv::vbCancel);
    EXPECT_FALSE(RA::FOpen(dir.filePath(QStringLiteral("otra/x.txt")), k, 1, QStringLiteral("IMPORTA")));
    ASSERT_EQ(boxes.prompts().size(), 2);
    EXPECT_EQ(boxes.prompts().at(1), QStringLiteral("No se ha encontrado la ruta de acceso."));
}

class RutinasDb : public DbTest {};

TEST_P(RutinasDb, EmployeeNamesStateAndRights)
{
    // Names are stored as surname/second surname/given name, and EmpleadoNombre shows them with
    // blanks for the slashes. Employee 3, inserted next, exists just in the attendance table,
    // which tells apart the routines that look there from those that do not.
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NCCTO, NDEP, BorraHuellas) VALUES "
                                 "(1, 'PEREZ/LOPEZ/ANA', 1, 1, 1, 0), (2, 'RUIZ//LUIS', 0, 1, 2, 0)"));
    cnn().execute(QStringLiteral("INSERT INTO [Catalogo Empleados Asistencia] (EmpCve, EmpNombre) VALUES (3, 'SOLO/ASISTENCIA')"));
    EXPECT_EQ(RA::EmpleadoNombre(1), QStringLiteral("PEREZ LOPEZ ANA"));
    EXPECT_EQ(RA::EmpleadoNombre(3), QStringLiteral("SOLO ASISTENCIA"));
    EXPECT_EQ(RA::EmpleadoNombre(4), QStringLiteral("No existe"));
    EXPECT_TRUE(RA::EmpleadoVigente(1));
    EXPECT_FALSE(RA::EmpleadoVigente(2));
    EXPECT_FALSE(RA::EmpleadoVigente(9));
    EXPECT_FALSE(RA::EmpleadosxBorrarHuellas());
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET BorraHuellas = 1 WHERE NTRAB = 2"));
    EXPECT_TRUE(RA::EmpleadosxBorrarHuellas());

    // Payroll type in process: the first with a current period.
    tUsuarios& u = Usuario();
    // The user object is shared between tests, so all five types are cleared before and after.
    // Type 4 is set before type 2 and the answer is still 2: the lowest type wins, not the latest
    // set.
    for (int t = 1; t <= 5; ++t) u.SET_IPNO(t, 0);
    EXPECT_EQ(RA::NOMINAPROCESO_ACTUAL(), 0);
    u.SET_IPNO(4, 7);
    u.SET_IPNO(2, 3);
    EXPECT_EQ(RA::NOMINAPROCESO_ACTUAL(), 2);
    for (int t = 1; t <= 5; ++t) u.SET_IPNO(t, 0);

    // A user with no restriction handles everyone.
    EXPECT_TRUE(RA::ValidaEmpleadoPorUsuario(2));
    EXPECT_TRUE(RA::ValidaCCTOPorUsuario(9, 9, true));
    // With TIPO 1 the call that carries the user's own number, 4, passes and the others are
    // refused; with TIPO 2 the call for 3 passes as well. Both fields go back to 0 afterwards
    // because later checks read the same object.
    u.USER_ID = 4;
    u.TIPO = 1;
    EXPECT_TRUE(RA::ValidaPermisosPorUsuario(0, 4, 0));
    EXPECT_FALSE(RA::ValidaPermisosPorUsuario(3, 0, 0));
    EXPECT_FALSE(RA::ValidaPermisosPorUsuario(0, 0, 0));
    u.TIPO = 2;
    EXPECT_TRUE(RA::ValidaPermisosPorUsuario(3, 0, 0));
    u.TIPO = 0;
    u.USER_ID = 0;

    // ExisteEmpleado looks in the attendance table alone, so 3 exists and 1 does not. The terminal
    // look-ups are split likewise: EmpleadoTerminalClave gives 0 for employee 3 although the
    // attendance row holds 6.
    EXPECT_TRUE(RA::ExisteEmpleado(3));
    EXPECT_FALSE(RA::ExisteEmpleado(1));
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTERMINAL = 5 WHERE NTRAB = 1"));
    cnn().execute(QStringLiteral("UPDATE [Catalogo Empleados Asistencia] SET EmpTerminal = 6 WHERE EmpCve = 3"));
    EXPECT_EQ(RA::EmpleadoTerminalClave(1), 5);
    EXPECT_EQ(RA::EmpleadoTerminalClave(3), 0);
    EXPECT_EQ(RA::EmpleadoTerminalClaveSoloAsistencia(3), 6);
    // A year and type with no periods give 0. The period 60 belongs to type 2 and must not raise
    // the 52 of type 1.
    EXPECT_EQ(RA::getipNOMax(2025, 1), 0);
    cnn().execute(QStringLiteral("INSERT INTO [HISTORICO DE PERIODOS] (IPTIPO, IPNO, IPYEAR) VALUES (1, 51, 2025), (1, 52, 2025), (2, 60, 2025)"));
    EXPECT_EQ(RA::getipNOMax(2025, 1), 52);
    EXPECT_EQ(RA::getipNOMax2(2025, 2), 60);

    QTemporaryDir fotos;
    // With no folder stored yet, both calls give an empty text and no warning; the empty list of
    // prompts further down confirms it.
    EXPECT_EQ(RA::GetRutaFotos(), QString());
    EXPECT_EQ(RA::RutaFoto(7), QString());
    RA::RegisterPut(QStringLiteral("ERFOTOS"), fotos.path(), 0);
    EXPECT_EQ(RA::GetRutaFotos(), fotos.path() + QLatin1Char('/'));
    EXPECT_TRUE(boxes().prompts().isEmpty());
    // A folder that cannot be reached is warned about once and forgotten.
    RA::RegisterPut(QStringLiteral("ERFOTOS"), fotos.path() + QStringLiteral("/no-existe"), 0);
    EXPECT_EQ(RA::GetRutaFotos(), QString());
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().first(), QStringLiteral("No se pudo encontrar la ruta a la carpeta de fotografías (parámetros del sistema)."));
    EXPECT_EQ(RA::RegisterGet(QStringLiteral("ERFOTOS")).trimmed(), QString());
    EXPECT_EQ(RA::GetRutaFotos(), QString());
    EXPECT_EQ(boxes().prompts().size(), 1);
}

// "$(AppPath)" stands for the program's data folder, with either separator after it.
TEST_P(RutinasDb, PhotoFolderUnderTheProgramFolder)
{
    QTemporaryDir home;
    // The environment belongs to the whole process, so the old value is put back at the end. An
    // unset variable reads as empty here, which is why an empty one is restored by unsetting it.
    const QByteArray before = qgetenv("KRONVALE_HOME");
    qputenv("KRONVALE_HOME", home.path().toUtf8());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Fotos")));
    for (const char* stored : {"$(AppPath)\\Fotos", "$(AppPath)/Fotos/", "$(apppath)/Fotos"}) {
        RA::RegisterPut(QStringLiteral("ERFOTOS"), QString::fromUtf8(stored), 0);
        EXPECT_EQ(RA::GetRutaFotos(), home.path() + QStringLiteral("/Fotos/")) << stored;
    }
    if (before.isEmpty()) qunsetenv("KRONVALE_HOME"); else qputenv("KRONVALE_HOME", before);
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

// One file per employee for the writer and the readers: folder, number, "." and FOTO_FMT; a file
// whose extension differs only in case is the same photo (a new one replaces it, readers find it).
TEST_P(RutinasDb, OnePhotoFileForWritingAndReading)
{
    QTemporaryDir fotos;
    const QString carpeta = fotos.path() + QLatin1Char('/');
    tConfigEmpresa& cfg = ConfigEmpresa();
    const QString fmt = cfg.FOTO_FMT;
    struct C { const char* fmt; const char* existing; const char* want; };
    // An empty format means JPG. With "png" a stored 12.jpeg is a different extension, so the name
    // is a new 12.png, and 112.jpg must not pass for the photo of employee 12.
    for (const C& c : {C{"JPG", nullptr, "12.JPG"}, C{"", nullptr, "12.JPG"}, C{"JPG", "12.jpg", "12.jpg"},
                       C{"jpg", "12.JPG", "12.JPG"}, C{"png", "12.jpeg", "12.png"}, C{"JPG", "112.jpg", "12.JPG"}}) {
        // The folder is emptied for every case, since a photo left by the previous one could be
        // found and change the name returned.
        QDir(carpeta).removeRecursively();
        QDir().mkpath(carpeta);
        if (c.existing) {
            QFile f(carpeta + QString::fromUtf8(c.existing));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        cfg.FOTO_FMT = QString::fromUtf8(c.fmt);
        EXPECT_EQ(RA::RutaFoto(12, carpeta), carpeta + QString::fromUtf8(c.want)) << c.fmt << " " << (c.existing ? c.existing : "-");
    }
    cfg.FOTO_FMT = fmt;
    EXPECT_EQ(RA::RutaFoto(12, QString()), QString());
}

TEST_P(RutinasDb, ForzarGrabadoRetriesThenReports)
{
    // The second insert repeats USUARIO and CLAVE and fails; Cancel stops the retries and gives
    // -1. The value read at the end is still the first one.
    EXPECT_EQ(RA::ForzarGrabado(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'A', '1')")), 1);
    boxes().queue(kv::vbCancel);
    EXPECT_EQ(RA::ForzarGrabado(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'A', '2')")), -1);
    EXPECT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(RA::RegisterGet(QStringLiteral("A")), QStringLiteral("1"));
}

// The silent form runs a failing statement 11 times, reports nothing and sets the flag; a
// success leaves the flag alone and gives the rows affected.
TEST_P(RutinasDb, ForzarGrabadoSilentWithFailureFlag)
{
    // A failure and an update that matches no row both return 0, so a caller has to look at the
    // flag to tell them apart. As a success does not clear it, one flag can gather the outcome of
    // several calls, and it must be false before the first.
    bool fallo = false;
    EXPECT_EQ(RA::ForzarGrabado(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'B', '1')"), fallo), 1);
    EXPECT_FALSE(fallo);
    EXPECT_EQ(RA::ForzarGrabado(QStringLiteral("UPDATE REGISTRO SET VALOR = '2' WHERE CLAVE = 'NADA'"), fallo), 0);
    EXPECT_FALSE(fallo);
    EXPECT_EQ(RA::ForzarGrabado(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'B', '2')"), fallo), 0);
    EXPECT_TRUE(fallo);
    EXPECT_TRUE(boxes().prompts().isEmpty());
    EXPECT_EQ(Globales::Err().cls, Globales::ErrClass::None);
    // A statement that fails the first runs and then succeeds: a trigger refuses the first 10
    // inserts of a counter table (SQLite only; the count is what matters).
    if (GetParam() != Engine::Sqlite) return;
    cnn().execute(QStringLiteral("CREATE TABLE CUENTA (N INTEGER)"));
    cnn().execute(QStringLiteral("CREATE TABLE INTENTOS (N INTEGER)"));
    // RAISE(FAIL) stops the insert but keeps what the statement had already done, so the row added
    // to CUENTA survives each refusal. After ten refusals the condition no longer holds and the
    // eleventh run, the last allowed, goes in. With RAISE(ABORT) the counter row would be undone
    // and the count would stay at 0.
    cnn().execute(QStringLiteral("CREATE TRIGGER T_INTENTOS BEFORE INSERT ON INTENTOS WHEN (SELECT COUNT(*) FROM CUENTA) < 10 "
                                 "BEGIN INSERT INTO CUENTA VALUES (1); SELECT RAISE(FAIL, 'no'); END"));
    fallo = false;
    EXPECT_EQ(RA::ForzarGrabado(QStringLiteral("INSERT INTO INTENTOS VALUES (1)"), fallo), 1);
    EXPECT_FALSE(fallo);
}

KV_DB_TEST_SUITE(RutinasDb);

// Fixture for tests that sign a user in: it adds the catalogue frame to the base tables and undoes
// the shared state afterwards.
class RutinasSupervisor : public DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::schema::registerFrame(kv::schema::catalogue());
    }
    void TearDown() override
    {
        // The user and the cost centre cache outlive the test, so both are reset before the base
        // class tears down; otherwise the next test would start with this supervisor's
        // restrictions and departments.
        Usuario().USUARIO_CLOSE();
        CacheCCostos() = tCacheCCostos();
        DbTest::TearDown();
    }
};

TEST_P(RutinasSupervisor, ASupervisorHandlesOnlyTheDepartmentsMarkedForHim)
{
    cnn().execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO) VALUES (3, 'SUPER', 1)"));
    // Each letter of CSUPERVI belongs to one supervisor, by position, and user 3 reads the third.
    // 'NNS' therefore opens '01 02' to him and 'SSN' closes '01 03', though the other letters
    // there say the opposite.
    cnn().execute(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM, CSUPERVI) VALUES "
                                 "('01', 1, 'PLANTA', 'SSS'), ('01 02', 2, 'PINTURA', 'NNS'), ('01 03', 2, 'ENSAMBLE', 'SSN')"));
    // NCCTO and NDEP together form the account: 1 and 2 lead to '01 02', which is allowed, and 1
    // and 3 to '01 03', which is not. Employee 99 has no row and is refused as well.
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NCCTO, NDEP) VALUES (1, 'A', 1, 2), (2, 'B', 1, 3)"));
    Usuario().ComputerName = QStringLiteral("EQUIPO-A");
    ASSERT_TRUE(CacheCCostos().Leer()); // loaded before the sign-in
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    EXPECT_TRUE(RA::ValidaEmpleadoPorUsuario(1));
    EXPECT_FALSE(RA::ValidaEmpleadoPorUsuario(2));
    EXPECT_FALSE(RA::ValidaEmpleadoPorUsuario(99));
    EXPECT_TRUE(RA::ValidaCCTOPorUsuario(1, 2));
    EXPECT_FALSE(RA::ValidaCCTOPorUsuario(1, 3));
    EXPECT_TRUE(boxes().prompts().isEmpty());
    // The third argument asks for the warning box; without it the refusal above is silent, and the
    // caller has just the result to go by.
    EXPECT_FALSE(RA::ValidaCCTOPorUsuario(1, 3, true));
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().first(), QStringLiteral("No tiene permisos para modificar datos de este empleado."));
}

KV_DB_TEST_SUITE(RutinasSupervisor);
