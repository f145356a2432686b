// Old .xls workbooks read through libfreexl: sheets, typed values and refusals.
#include "common/Fixture.h"
#include "core/XlsReader.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(XlsReader, ReadsSheetsAndTypedValues)
{
    const QString f = kvtest::fixturePath("solicitud_horarios.xls");
    EXPECT_TRUE(XlsReader::isOleFile(f));
    XlsReader r(f);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    EXPECT_EQ(r.sheetNames(), QStringList({"Cambios", "Notas"}));
    EXPECT_EQ(r.currentSheet(), 1);
    EXPECT_EQ(r.lastRow(), 6);
    const struct { int fila, columna; QVariant valor; } celdas[] = {
        {2, 1, QStringLiteral("EMPLEADO")},
        {3, 1, 10.0},
        {4, 3, QDate(2026, 3, 9)},
        {6, 4, QString::fromUtf8("sábado")},
        {1, 2, QVariant()},  // empty
        {99, 1, QVariant()}, // past the used range
    };
    for (const auto& c : celdas) EXPECT_EQ(r.value(c.fila, c.columna), c.valor) << c.fila << "," << c.columna;
    ASSERT_TRUE(r.selectSheet(2));
    EXPECT_EQ(r.value(2, 2).toDouble(), 3.5);
    EXPECT_FALSE(r.selectSheet(3));
    EXPECT_FALSE(r.value(1, 1).isValid()); // no sheet selected after a failed selection
}

TEST(XlsReader, RefusesWhatIsNoWorkbook)
{
    QTemporaryDir dir;
    QFile t(dir.filePath("texto.xls"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("no es un libro");
    t.close();
    EXPECT_FALSE(XlsReader::isOleFile(t.fileName()));
    for (const QString& f : {t.fileName(), dir.filePath("no.xls")}) {
        XlsReader r(f);
        EXPECT_FALSE(r.isOpen());
        EXPECT_TRUE(r.error().contains(f)) << r.error().toStdString();
        EXPECT_EQ(r.sheetCount(), 0);
    }
}
