// Holiday calendar: the official non-working days of a year, the catalogue's save, delete and
// navigation, and its printed report.
#include "test_shift_fixture.h"

#include "common/PdfText.h"
#include "common/Reportes.h"
#include "core/MsgBox.h"
#include "core/sPrinter.h"
#include "engine/DiasFestivos.h"

#include <QTemporaryDir>

// Its own namespace: the test program compiles its files in batches.
namespace prueba_festivos {

using namespace DiasFestivos;

namespace {

// Keeps the order of the list and drops the year, so the tables below check the order in which the
// days are produced. Equal days of different years would look the same here.
QStringList fechas(const QList<Festivo>& l)
{
    QStringList out;
    for (const Festivo& f : l) out << f.fecha.toString(QStringLiteral("MM-dd"));
    return out;
}

} // namespace

TEST(HolidayRules, OfficialDaysOfAYear)
{
    struct Caso {
        int anio, edicion;
        QStringList esperado;
    };
    // The lists are compared in order and are not sorted by date: in 2008 the 17th of March comes
    // after the 20th and 21st. Monday holidays move with the year, such as the first Monday of
    // February, the 5th in 2024 and the 3rd in 2025. The change of government adds a day in some
    // years only, 1 December in 2018 and 1 October in 2024 and 2030. Edition 121 adds 15 September
    // and a second 1 January at the end.
    const Caso casos[] = {
        {2024, 0, {"01-01", "02-05", "03-18", "03-28", "03-29", "05-01", "09-16", "10-01", "11-18", "12-25"}},
        {2024, 121, {"01-01", "02-05", "03-18", "03-28", "03-29", "05-01", "09-15", "09-16", "10-01", "11-18", "12-25", "01-01"}},
        {2018, 0, {"01-01", "02-05", "03-19", "03-29", "03-30", "05-01", "09-16", "11-19", "12-01", "12-25"}},
        // Good Friday on 21 March: both it and the third Monday of March (17th).
        {2008, 0, {"01-01", "02-04", "03-20", "03-21", "03-17", "05-01", "09-16", "11-17", "12-25"}},
        {2025, 0, {"01-01", "02-03", "03-17", "04-17", "04-18", "05-01", "09-16", "11-17", "12-25"}},
        {2030, 0, {"01-01", "02-04", "03-18", "04-18", "04-19", "05-01", "09-16", "10-01", "11-18", "12-25"}},
    };
    for (const Caso& c : casos) EXPECT_EQ(fechas(festivosOficiales(c.anio, c.edicion)), c.esperado) << c.anio << " " << c.edicion;

    // Position 8 of the 2018 list is 1 December, the day that ordinary years lack.
    const QList<Festivo> l = festivosOficiales(2018);
    EXPECT_EQ(l.at(8).descripcion, QStringLiteral("Transmisión del poder ejecutivo federal"));
    EXPECT_EQ(festivosOficiales(2024).at(1).descripcion, QStringLiteral("Aniversario de la constitución política mexicana"));
    // The Thursday and Friday in the 2025 row, 17 and 18 April, are three and two days before this
    // Sunday.
    EXPECT_EQ(domingoPascua(2025), QDate(2025, 4, 20));

    // Short years are completed against the reference year given second: 24 becomes 2024, 75
    // becomes 1975, 987 gains a thousand, and 0 takes the reference year itself. Four digits stay
    // as typed.
    EXPECT_EQ(completaAnio(24, 2026) + 1, 2025);
    EXPECT_EQ(completaAnio(0, 2026), 2026);
    EXPECT_EQ(completaAnio(75, 2026), 1975);
    EXPECT_EQ(completaAnio(987, 2026), 1987);
    EXPECT_EQ(completaAnio(2031, 2026), 2031);
}

class HolidayDb : public ShiftsDbTest {};

TEST_P(HolidayDb, GenerationOverwritesItsDatesAfterYes)
{
    // One of the two rows falls on an official day and the other does not, so the test can tell
    // overwriting from deleting.
    ASSERT_TRUE(grabar(QDate(2024, 9, 16), QStringLiteral("Fiesta"), 0, 1));
    ASSERT_TRUE(grabar(QDate(2024, 8, 1), QStringLiteral("Aniversario empresa"), 0, 1));
    // The answer has to be queued before the call that asks the question. After a No, generar
    // returns false and the two rows remain.
    boxes().queue(kv::vbNo);
    EXPECT_FALSE(generar(2024, 0, 2));
    EXPECT_EQ(delAnio(2024).size(), 2);

    boxes().queue(kv::vbYes);
    QList<Festivo> escritos;
    ASSERT_TRUE(generar(2024, 0, 2, &escritos)) << shown();
    EXPECT_EQ(escritos.size(), 10);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Terminó generación del año 2024"));
    // Two rows plus ten written, less the one shared date of 16 September, make eleven.
    EXPECT_EQ(delAnio(2024).size(), 11); // the company's own day stays
    Festivo f;
    ASSERT_TRUE(leer(QDate(2024, 9, 16), &f));
    // The row was saved with kind 0 and another text; the generation replaces both.
    EXPECT_EQ(f.opcion, 1);
    EXPECT_EQ(f.descripcion, QStringLiteral("Aniversario de la Independencia de México"));
    // A second run changes nothing.
    boxes().queue(kv::vbYes);
    ASSERT_TRUE(generar(2024, 0, 2));
    EXPECT_EQ(delAnio(2024).size(), 11);
}

TEST_P(HolidayDb, CatalogueSaveDeleteAndNavigation)
{
    EXPECT_FALSE(primero().isValid());
    // With no rows there is no latest date to continue from, so the proposal is the date passed
    // in.
    EXPECT_EQ(fechaNueva(QDate(2026, 5, 5)), QDate(2026, 5, 5));
    // Kind -1 stands for no choice made: the save warns, returns false and leaves the catalogue
    // empty.
    EXPECT_FALSE(grabar(QDate(2026, 1, 6), QStringLiteral("Reyes"), -1, 1));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Debe de seleccionar un tipo de día."));
    EXPECT_FALSE(primero().isValid());

    ASSERT_TRUE(grabar(QDate(2026, 1, 6), QStringLiteral("Reyes"), 0, 1));
    ASSERT_TRUE(grabar(QDate(2026, 2, 2), QStringLiteral("Candelaria"), 1, 1));
    ASSERT_TRUE(grabar(QDate(2026, 1, 6), QStringLiteral("Día de Reyes"), 0, 1)); // an update
    // The proposal is the day after the latest stored date, 2 February, and not after the row
    // saved last, 6 January.
    EXPECT_EQ(fechaNueva(), QDate(2026, 2, 3));
    EXPECT_EQ(siguiente(QDate(2026, 1, 6)), QDate(2026, 2, 2));
    // Navigation stops at both ends: past the last or before the first row the same date comes
    // back, so the caller keeps a valid date.
    EXPECT_EQ(siguiente(QDate(2026, 2, 2)), QDate(2026, 2, 2));
    EXPECT_EQ(anterior(QDate(2026, 1, 6)), QDate(2026, 1, 6));

    // Deleting asks with OK and Cancel, unlike the generation, which asks with Yes and No.
    boxes().queue(kv::vbCancel);
    EXPECT_FALSE(borrar(QDate(2026, 2, 2)));
    boxes().queue(kv::vbOK);
    QDate mostrar;
    ASSERT_TRUE(borrar(QDate(2026, 2, 2), &mostrar));
    EXPECT_EQ(mostrar, QDate(2026, 1, 6)); // deleting the last row shows the last remaining one
    EXPECT_EQ(boxes().titles().last(), QStringLiteral("Borrar"));
}

TEST_P(HolidayDb, ReportPrintsEveryRowWithItsKind)
{
    ASSERT_TRUE(grabar(QDate(2026, 1, 6), QStringLiteral("Día de Reyes"), 0, 1));
    ASSERT_TRUE(grabar(QDate(2026, 2, 2), QStringLiteral("Constitución"), 1, 1));
    // The handler must be in place before reporte runs, so that the preview is handed to this
    // empty function. It belongs to the class and not to p, which is why it is removed afterwards:
    // other tests would inherit it.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    sPrinter p;
    reporte(p);
    sPrinter::setPreviewHandler({});
    // The directory and the PDF in it are deleted when dir goes out of scope, so the text has to
    // be read within this test.
    QTemporaryDir dir;
    const QString file = kvtest::guardarReporte(dir, QStringLiteral("festivos.pdf"), p);
    ASSERT_FALSE(file.isEmpty());
    const QString text = kvtest::pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Reporte de Días Festivos")));
    EXPECT_TRUE(text.contains(QStringLiteral("Tipo de día")));
    // The report writes the day first: 6 January appears as 06/01/2026.
    EXPECT_TRUE(text.contains(QStringLiteral("06/01/2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("Festivo")));
    EXPECT_TRUE(text.contains(QStringLiteral("No Laboral u oficial")));
    EXPECT_TRUE(text.contains(QStringLiteral("Constitución")));
}

KV_DB_TEST_SUITE(HolidayDb);

} // namespace prueba_festivos
