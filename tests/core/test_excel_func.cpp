// The spreadsheet helpers: values with number formats, solid fills, the outer box of a range
// and fitted columns, written and read back.
#include "core/ExcelFunc.h"
#include "core/XlsxReader.h"
#include "common/ZipParte.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ExcelFunc;

TEST(ExcelFunc, OuterBoxDrawsOnlyTheEdges)
{
    QTemporaryDir dir;
    Libro x(dir.filePath("caja.xlsx"));
    ASSERT_TRUE(SetBorders(x, 2, 2, 4, 5, 11, 2));
    struct Caso { int r, c, izq, der, arr, aba; };
    const Caso casos[] = {
        {2, 2, 1, 0, 1, 0}, {2, 5, 0, 1, 1, 0}, {4, 2, 1, 0, 0, 1}, {4, 5, 0, 1, 0, 1},
        {3, 3, 0, 0, 0, 0}, // inside: nothing
        {2, 3, 0, 0, 1, 0}, {3, 5, 0, 1, 0, 0},
    };
    for (const Caso& c : casos) {
        const Libro::Celda* k = x.buscar(c.r, c.c);
        ASSERT_TRUE(k || (!c.izq && !c.der && !c.arr && !c.aba)) << c.r << "," << c.c;
        if (!k) continue;
        EXPECT_EQ(QList<int>({k->izquierda, k->derecha, k->arriba, k->abajo}), QList<int>({c.izq, c.der, c.arr, c.aba}))
            << c.r << "," << c.c;
    }
    // A one-cell range gets all four sides; a thick weight its own style; other kinds nothing.
    ASSERT_TRUE(SetBorders(x, 8, 1, 8, 1, 11, 4));
    EXPECT_EQ(QList<int>({x.buscar(8, 1)->izquierda, x.buscar(8, 1)->derecha, x.buscar(8, 1)->arriba, x.buscar(8, 1)->abajo}),
              QList<int>({5, 5, 5, 5}));
    EXPECT_FALSE(SetBorders(x, 10, 1, 10, 1, 7, 2));
    EXPECT_EQ(x.buscar(10, 1), nullptr);
}

TEST(ExcelFunc, FillFitAndReadBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("lista.xlsx");
    {
        Libro x(file);
        const char* titulos[] = {"EMPLEADO", "NOMBRE", "FECHA", "TIEMPO E.", "TIEMPO E. AUT"};
        for (int c = 1; c <= 5; ++c) SetCell(x, 1, c, QString::fromLatin1(titulos[c - 1]));
        SetCell(x, 2, 1, 15);
        SetCell(x, 2, 2, QStringLiteral("PEREZ LOPEZ JUAN DE LA CRUZ"));
        SetCell(x, 2, 3, QDate(2024, 3, 5));
        SetCell(x, 2, 4, 2.5, QStringLiteral("0.00"));
        SetFill(x, 1, 1, 1, 5, -1, QColor(255, 255, 0));
        EXPECT_EQ(x.buscar(1, 3)->relleno, QColor(255, 255, 0));
        EXPECT_FALSE(x.buscar(2, 3)->relleno.isValid());
        EXPECT_EQ(x.buscar(2, 4)->formato, QStringLiteral("0.00"));
        EXPECT_DOUBLE_EQ(x.ancho(2), 27 + 2);            // the longest text of the column
        EXPECT_DOUBLE_EQ(x.ancho(5), 13 + 2);
        EXPECT_DOUBLE_EQ(x.ancho(1), 8 + 2);
        SetFill(x, 3, 1, 3, 2, 0, QColor(Qt::red), 20, 30);
        EXPECT_DOUBLE_EQ(x.ancho(1), 20);
        EXPECT_DOUBLE_EQ(x.alto(3), 30);
        SetBorders(x, 1, 1, 2, 5, 11, 2);
        ASSERT_TRUE(x.save()) << x.error().toStdString();
    }
    XlsxReader r(file);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    EXPECT_EQ(r.text(1, 5), QStringLiteral("TIEMPO E. AUT"));
    EXPECT_DOUBLE_EQ(r.value(2, 1).toDouble(), 15);
    EXPECT_DOUBLE_EQ(r.value(2, 4).toDouble(), 2.5);
    EXPECT_EQ(r.text(2, 2), QStringLiteral("PEREZ LOPEZ JUAN DE LA CRUZ"));
    r.close();
    // An existing book is taken in and extended.
    Libro y(file);
    EXPECT_EQ(y.buscar(1, 1)->valor.toString(), QStringLiteral("EMPLEADO"));
    SetCell(y, 3, 1, 27);
    ASSERT_TRUE(y.save());
    XlsxReader r2(file);
    EXPECT_EQ(r2.text(1, 2), QStringLiteral("NOMBRE"));
    EXPECT_DOUBLE_EQ(r2.value(3, 1).toDouble(), 27);
}

TEST(ExcelFunc, FormatRangeAndColumnWidths)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("formato.xlsx");
    Libro x(file);
    for (int c = 1; c <= 4; ++c) SetCell(x, 1, c, QStringLiteral("Encabezado %1").arg(c));
    SetCell(x, 2, 2, QStringLiteral("una descripción bastante larga"));
    // A range: every cell of it, selected at its first cell.
    SetBorders(x, 6, 5, 8, 6, 11, 2);
    FormatRange(x, 6, 5, 8, 6, 10, false, true, 2, QStringLiteral("Arial"), 0x0000FF, 1, 0, true);
    EXPECT_EQ(x.activa(), qMakePair(6, 5));
    for (const auto& rc : {qMakePair(6, 5), qMakePair(8, 6), qMakePair(7, 5)}) {
        const Libro::Celda* k = x.buscar(rc.first, rc.second);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->fuente, QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(k->tamano, 10);
        EXPECT_TRUE(k->cursiva);
        EXPECT_FALSE(k->negrita);
        EXPECT_TRUE(k->ajustarTexto);
        EXPECT_EQ(k->color, QColor(255, 0, 0)); // red in the low byte
        // Line mode 2: no left, top or right edge, a double bottom one.
        EXPECT_EQ(QList<int>({k->izquierda, k->arriba, k->derecha, k->abajo}), QList<int>({0, 0, 0, 6}));
    }
    EXPECT_EQ(x.buscar(9, 5), nullptr);
    // A last row below 1: the single first cell; line mode 1 underlines, 0 clears.
    FormatRange(x, 1, 1, 0, 4, 12, true, false, 1, QStringLiteral("Calibri"), 0, 2, 1, false);
    EXPECT_TRUE(x.buscar(1, 1)->subrayado);
    EXPECT_TRUE(x.buscar(1, 1)->negrita);
    EXPECT_FALSE(x.buscar(1, 2)->negrita);
    FormatRange(x, 6, 5, 0, 0, 10, false, false, 0, QStringLiteral("Arial"), 0, 0, 0, false);
    EXPECT_EQ(x.buscar(6, 5)->abajo, 0);
    EXPECT_FALSE(x.buscar(6, 5)->subrayado);

    // Widths: one column when the last is not above 0, a range otherwise; autofit fits every one.
    SetColumnWidth(x, 3, 0, 30, false);
    SetColumnWidth(x, 4, 5, 5, false);
    EXPECT_DOUBLE_EQ(x.ancho(3), 30);
    EXPECT_DOUBLE_EQ(x.ancho(4), 5);
    EXPECT_DOUBLE_EQ(x.ancho(5), 5);
    EXPECT_DOUBLE_EQ(x.ancho(2), 0);
    SetColumnWidth(x, 1, 0, 0, true);
    EXPECT_DOUBLE_EQ(x.ancho(2), 30 + 2);
    ASSERT_TRUE(x.save()) << x.error().toStdString();

    const QByteArray estilos = kvtest::parteZip(file, "xl/styles.xml");
    for (const char* marca : {"<i/>", "<b/>", "<u/>", "name val=\"Arial\"", "sz val=\"12\"", "horizontal=\"center\"",
                              "horizontal=\"right\"", "vertical=\"center\"", "wrapText=\"1\"", "style=\"double\""})
        EXPECT_TRUE(estilos.contains(marca)) << marca;
    XlsxReader r(file);
    ASSERT_TRUE(r.isOpen()) << r.error().toStdString();
    EXPECT_EQ(r.text(2, 2), QStringLiteral("una descripción bastante larga"));
}
