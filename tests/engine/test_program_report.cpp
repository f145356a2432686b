// The rest-day programming report: its header texts and the printed document.
#include "test_shift_fixture.h"

#include "common/PdfText.h"
#include "common/Reportes.h"
#include "core/MsgBox.h"
#include "core/sPrinter.h"
#include "engine/ReporteRoles.h"
#include "engine/SchemaEngine.h"

#include <QTemporaryDir>

// Its own namespace: the test program compiles its files in batches.
namespace prueba_reporte_roles {

using namespace ReporteRoles;

TEST(ProgramReport, HeaderTextsOfARangeAcrossMonths)
{
    // 30 August 2024 is a Friday, so these three days cross a month end: the day numbers go from
    // 31 to 1, and September gets its own name although only one of its days is in range.
    const Encabezados e = encabezados(QDate(2024, 8, 30), QDate(2024, 9, 1));
    EXPECT_EQ(e.dias, QStringLiteral(" 30 | 31 | 1  |"));
    EXPECT_EQ(e.semana, QStringLiteral(" Vie| Sáb| Dom|"));
    EXPECT_EQ(e.meses, QStringLiteral("|Agosto|    |Septiembre"));
    // Two fixed widths, 15 and 45, then one 6 per day: three days give three sixes.
    EXPECT_EQ(e.anchos, QStringLiteral("15,45, 6, 6, 6"));
    // A month name followed by more days of the month: the name, its filler, then 5 blanks.
    EXPECT_EQ(encabezados(QDate(2024, 3, 1), QDate(2024, 3, 3)).meses, QStringLiteral("|Marzo|     |     "));
}

class ProgramReportDb : public ShiftsDbTest {
protected:
    void registerSchema() override
    {
        // The override replaces the fixture's registration, so the base is called first to keep
        // what it registers beside the engine's schema.
        ShiftsDbTest::registerSchema();
        kv::schema::registerEngine(kv::schema::catalogue());
    }
};

TEST_P(ProgramReportDb, DatesAreCheckedAndEveryListedEmployeePrints)
{
    // Set on the class, not on p, so it holds for other printers too until the empty handler below
    // replaces it.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    sPrinter p;
    EXPECT_FALSE(reporte(p, QDate(), QDate(2024, 3, 1), {}, false));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Debe seleccionar la fecha de inicio y fecha fin para el reporte."));
    EXPECT_FALSE(reporte(p, QDate(2024, 3, 2), QDate(2024, 3, 1), {}, false));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La fecha de inicio debe ser menor a la fecha fin."));

    addEmployee(105);
    // No programming was added for 105: being in the list is enough for his line to print.
    ASSERT_TRUE(reporte(p, QDate(2024, 8, 30), QDate(2024, 9, 1), {105}, false));
    sPrinter::setPreviewHandler({});
    QTemporaryDir dir;
    const QString pdf = kvtest::guardarReporte(dir, QStringLiteral("roles-descanso.pdf"), p);
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = kvtest::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Roles de descanso por empleado"))) << text.toStdString();
    // The month is accepted with or without its capital letter.
    EXPECT_TRUE(text.contains(QStringLiteral("30 de Agosto del 2024")) || text.contains(QStringLiteral("30 de agosto del 2024")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Septiembre")));
    EXPECT_TRUE(text.contains(QStringLiteral("Empleado")));
    EXPECT_TRUE(text.contains(QStringLiteral("105")));
    EXPECT_TRUE(text.contains(QStringLiteral("PEREZ LOPEZ JUAN 105")));
}

KV_DB_TEST_SUITE(ProgramReportDb);

} // namespace prueba_reporte_roles
