// How a saved listing is read back for its layout (the check every report test's saved listing
// goes through): small documents with a known fault each, and their clean twins.
#include "common/Listados.h"
#include "core/sPrinter.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace listados_lectura {

struct Caso {
    const char* nombre;
    std::function<void(sPrinter&)> escribe;
    const char* falta; // a text of the one expected fault; nullptr: none
};

void encabezado(sPrinter& p)
{
    p.Titulo(QStringLiteral("Reporte de prueba"));
    p.AgregaEncabezado(QStringLiteral("Clave    Nombre                    Días  Fecha       Hrs Norm."));
}

class LecturaListados : public ::testing::TestWithParam<Caso> {};

TEST_P(LecturaListados, Faltas)
{
    sPrinter p;
    sPrinter::setPreviewHandler([](sPrinter&) {});
    p.IniciaReporte();
    GetParam().escribe(p);
    p.TerminaReporte();
    sPrinter::setPreviewHandler({});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("prueba.pdf"));
    ASSERT_TRUE(p.GuardarPDF(pdf));
    const QStringList faltas = kvtest::faltasDeListado(pdf, p);
    if (!GetParam().falta) {
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        return;
    }
    ASSERT_EQ(faltas.size(), 1) << faltas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faltas[0].contains(QString::fromUtf8(GetParam().falta))) << faltas[0].toStdString();
}

// A row whose fields sit under their headings; days right-aligned under "Días".
void renglon(sPrinter& p, const QString& nombre, int colDias, int colFecha)
{
    p.Imprime(QStringLiteral("7"), 5, 1);
    p.Imprime(nombre, 24, 10);
    p.ImprimeNumero(5, 4, 0, false, false, colDias);
    p.Imprime(QStringLiteral("26-Dic-26"), 10, colFecha);
    p.ImprimeNumero(8, 5, 2, false, false, 54);
    p.SaltoLinea();
}

const Caso kCasos[] = {
    {"limpio", [](sPrinter& p) { encabezado(p); renglon(p, QStringLiteral("MUÑOZ NÚÑEZ RAÚL"), 33, 40); }, nullptr},
    // The days end where the date starts: one word of the page runs over both.
    {"juntos", [](sPrinter& p) { encabezado(p); renglon(p, QStringLiteral("MUÑOZ NÚÑEZ RAÚL"), 33, 37); }, "fields touch in \"526-Dic-26\""},
    // A number in the gap between "Nombre" and "Días": under no heading.
    {"sin titulo",
     [](sPrinter& p) {
         encabezado(p);
         p.Imprime(QStringLiteral("7"), 5, 1);
         p.Imprime(QStringLiteral("RAÚL"), 6, 10);
         p.Imprime(QStringLiteral("99"), 2, 21);
         p.SaltoLinea();
     },
     "\"99\" stands under no heading"},
    {"nombre guardado", [](sPrinter& p) { encabezado(p); renglon(p, QStringLiteral("MUÑOZ/NÚÑEZ/RAÚL"), 33, 40); }, "name printed as stored: \"MUÑOZ/NÚÑEZ/RAÚL\""},
    // Headings placed by column widths: each "|" part at the start of its column.
    {"anchos",
     [](sPrinter& p) {
         p.AnchosColumnas(QStringLiteral("9,24,6,12,10"));
         p.AgregaEncabezado(QStringLiteral("Clave|Nombre|Días|Fecha|Hrs Norm."));
         p.Imprime(QStringLiteral("7"), 5, 1);
         p.Imprime(QStringLiteral("MUÑOZ NÚÑEZ RAÚL"), 24, 10);
         p.ImprimeNumero(5, 2, 0, false, false, 34);
         p.Imprime(QStringLiteral("26-Dic-26"), 10, 40);
         p.ImprimeNumero(8, 5, 2, false, false, 52);
         p.SaltoLinea();
     },
     nullptr},
    // Headings one column right of their data: the number lands in the gap before "Nombre".
    {"corridos",
     [](sPrinter& p) {
         p.AnchosColumnas(QStringLiteral("9,24,8,12,10"));
         p.AgregaEncabezado(QStringLiteral("|Clave|Nombre|Días|Fecha|Hrs Norm."));
         p.Imprime(QStringLiteral("7"), 5, 1);
         p.Imprime(QStringLiteral("MUÑOZ NÚÑEZ RAÚL"), 24, 10);
         p.Imprime(QStringLiteral("26-Dic-26"), 10, 40);
         p.SaltoLinea();
     },
     "\"7\" stands under no heading"},
    // A grid: its bars run from the headings through the lines; a line one column off does not.
    {"rejilla",
     [](sPrinter& p) {
         p.AgregaEncabezado(QStringLiteral("Empleado ¦Lun¦Mar¦"));
         for (int corrido : {0, 0}) {
             p.Imprime(QStringLiteral("7"), 8, 1, 1);
             p.Imprime(QStringLiteral("¦ * ¦ F ¦"), 0, 10 + corrido);
             p.SaltoLinea();
         }
     },
     nullptr},
    {"rejilla corrida",
     [](sPrinter& p) {
         p.AgregaEncabezado(QStringLiteral("Empleado ¦Lun¦Mar¦"));
         for (int corrido : {0, 1}) {
             p.Imprime(QStringLiteral("7"), 8, 1, 1);
             p.Imprime(QStringLiteral("¦ * ¦ F ¦"), 0, 10 + corrido);
             p.SaltoLinea();
         }
     },
     "line 2: a bar of the grid"},
    // A heading with one bar whose ruling line crosses where the grid's bars run; a line one
    // column off still stands under none of them.
    {"rejilla de regla",
     [](sPrinter& p) {
         p.AgregaEncabezado(QStringLiteral("Empleado  Mes¦ 1   2  "));
         p.AgregaEncabezado(QStringLiteral("---------+---+---+---+"));
         p.Imprime(QStringLiteral("¦FEB¦ F ¦ F ¦"), 0, 10);
         p.SaltoLinea();
     },
     nullptr},
    {"rejilla de regla corrida",
     [](sPrinter& p) {
         p.AgregaEncabezado(QStringLiteral("Empleado  Mes¦ 1   2  "));
         p.AgregaEncabezado(QStringLiteral("---------+---+---+---+"));
         p.Imprime(QStringLiteral("¦FEB¦ F ¦ F ¦"), 0, 11);
         p.SaltoLinea();
     },
     "line 2: a bar of the grid"},
    // The grid's closing edge under a last heading that draws no bar after it; past that heading
    // it stands under nothing.
    {"rejilla cerrada",
     [](sPrinter& p) {
         p.AgregaEncabezado(QStringLiteral("Empleado ¦Lun¦Mar¦  Total"));
         p.Imprime(QStringLiteral("7"), 8, 1, 1);
         p.Imprime(QStringLiteral("¦ * ¦ F ¦     3¦"), 0, 10);
         p.SaltoLinea();
     },
     nullptr},
    {"rejilla cerrada fuera",
     [](sPrinter& p) {
         p.AgregaEncabezado(QStringLiteral("Empleado ¦Lun¦Mar¦  Total"));
         p.Imprime(QStringLiteral("7"), 8, 1, 1);
         p.Imprime(QStringLiteral("¦ * ¦ F ¦        3¦"), 0, 10);
         p.SaltoLinea();
     },
     "line 1: a bar of the grid"},
    // A label and its count is no row of the table.
    {"total",
     [](sPrinter& p) {
         encabezado(p);
         p.Imprime(QStringLiteral("Total vacaciones :2"), 25, 12);
         p.Imprime(QStringLiteral("Empleados :1"), 15, 46);
         p.SaltoLinea();
     },
     nullptr},
    // A listing without column headers is only read for touching fields.
    {"sin encabezados",
     [](sPrinter& p) {
         p.Imprime(QStringLiteral("Total de empleados:"), 20, 1);
         p.ImprimeNumero(3, 4, 0, false, false, 60);
         p.SaltoLinea();
     },
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Casos, LecturaListados, ::testing::ValuesIn(kCasos), [](const auto& info) {
    std::string n = info.param.nombre;
    for (char& c : n)
        if (c == ' ') c = '_';
    return n;
});

} // namespace listados_lectura
