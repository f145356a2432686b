// The grid: model, columns, display texts, sorting, keyboard and mouse, cell and frame editing.
#include "controls/NewModule.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nHeader.h"
#include "controls/nText.h"

#include <QApplication>
#include <QPushButton>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records the library's message boxes and answers Cancel (or the queued answer).
struct LibBoxes {
    QStringList prompts;
    QList<int> answers;
    LibBoxes()
    {
        NewModule::setMsgBoxAnswerer([this](const QString& p, int, const QString&) {
            prompts << p;
            return answers.isEmpty() ? NewModule::vbCancel : answers.takeFirst();
        });
    }
    ~LibBoxes() { NewModule::setMsgBoxAnswerer(nullptr); }
};

// A window holding one grid of `cols` columns and `rows` rows, shown and focused.
struct GridForm {
    QWidget form;
    nGrid* g;
    GridForm(long cols, long rows, int height = 16 * 10 + 4 + 15)
    {
        form.resize(400, height + 40);
        g = new nGrid(&form);
        g->setGeometry(0, 0, 380, height);
        g->setCols(cols);
        g->setRows(rows);
        form.show();
        QApplication::setActiveWindow(&form);
        (void)QTest::qWaitForWindowActive(&form);
    }
    void focusGrid()
    {
        g->surface()->setFocus();
        QApplication::processEvents();
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w ? w : g->surface(), Qt::Key(k), m);
        QApplication::processEvents();
    }
    void type(const QString& text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QApplication::processEvents();
    }
};

bool kvFocusIn(const QWidget* w)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

QStringList column(nGrid* g, long c)
{
    QStringList out;
    for (long r = 1; r <= g->Rows(); ++r) out << g->TextMatrix(r, c).toString();
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// model

TEST(GridModel, ColumnWidthMinimumMovesFollowingColumns)
{
    nGrid g;
    g.setCols(3);
    EXPECT_EQ(g.ColLeft(2), 50);
    g.setColWidth(1, 4);
    EXPECT_EQ(g.ColWidth(1), 10);
    EXPECT_EQ(g.ColLeft(2), 10);
    EXPECT_EQ(g.ColLeft(3), 60);
    EXPECT_EQ(g.header()->item(1).Width, 10);
    g.setColVisible(2, false);
    EXPECT_EQ(g.ColLeft(3), 10);
}

TEST(GridModel, ColumnsByKeyOrNumber)
{
    LibBoxes boxes;
    nGrid g;
    g.setCols(3);
    g.setColKey(1, QStringLiteral("2"));
    g.setColKey(3, QStringLiteral("Nombre"));
    EXPECT_EQ(g.CellIndex(QStringLiteral("nombre")), 3);
    EXPECT_EQ(g.CellIndex(QStringLiteral("2")), 2); // a number is a column number, not a key
    EXPECT_TRUE(boxes.prompts.isEmpty());
    EXPECT_EQ(g.CellIndex(QStringLiteral("nada")), 0);
    EXPECT_EQ(g.CellIndex(7), 0);
    ASSERT_EQ(boxes.prompts.size(), 2);
    EXPECT_TRUE(boxes.prompts[0].contains(QStringLiteral("Número de columna inválido nada")));
}

TEST(GridModel, EmptyCellsAndTextRow)
{
    nGrid g;
    g.setCols(3);
    g.setRows(2);
    g.setColEditType(1, Colnumeros);
    g.setColEditType(2, ColFecha);
    EXPECT_EQ(g.TextMatrix(1, 1), QVariant(0));
    EXPECT_EQ(g.TextMatrix(1, 2), QVariant(0));
    EXPECT_FALSE(g.TextMatrix(1, 3).isValid());
    EXPECT_FALSE(g.TextMatrix(5, 1).isValid());

    struct Case {
        QString a, b, c, expect;
    } cases[] = {{"", "A", "B", "A|B"}, {"A", "", "B", "A||B"}, {"A", "B", "C", "A|B|C"}, {"", "", "", ""}};
    for (const Case& k : cases) {
        g.setTextMatrix(2, 1, k.a);
        g.setTextMatrix(2, 2, k.b);
        g.setTextMatrix(2, 3, k.c);
        EXPECT_EQ(g.TextRow(2).toString(), k.expect) << k.expect.toStdString();
    }
    g.setColEdit(2, false);
    g.setTextMatrix(2, 1, "A");
    g.setTextMatrix(2, 2, "B");
    g.setTextMatrix(2, 3, "C");
    EXPECT_EQ(g.TextRow(2, true).toString(), QStringLiteral("A|C"));
}

TEST(GridModel, AddAndRemoveRows)
{
    nGrid g;
    g.setCols(2);
    g.setRows(5);
    for (long r = 1; r <= 5; ++r) g.setTextMatrix(r, 1, QString::number(r));
    g.setRowColor(3, 255);
    EXPECT_EQ(g.AddRow(), 6);
    EXPECT_EQ(column(&g, 1), (QStringList{"1", "2", "3", "4", "5", ""}));
    EXPECT_EQ(g.AddRow(2), 2);
    EXPECT_EQ(column(&g, 1), (QStringList{"1", "", "2", "3", "4", "5", ""}));
    EXPECT_EQ(g.RowColor(4), 255); // the colour follows its row
    g.RemoveRow(0);
    g.RemoveRow(8);
    EXPECT_EQ(g.Rows(), 7);
    g.RemoveRow(2);
    EXPECT_EQ(column(&g, 1), (QStringList{"1", "2", "3", "4", "5", ""}));
    EXPECT_EQ(g.RowColor(3), 255);
}

TEST(GridModel, RowsKeptWhenCountReturns)
{
    nGrid g;
    g.setCols(1);
    g.setRows(3);
    g.setTextMatrix(1, 1, "a");
    g.setTextMatrix(2, 1, "b");
    g.setRows(0);
    g.setRows(2);
    EXPECT_EQ(column(&g, 1), (QStringList{"a", "b"}));
    g.setMaxRows(-1);
    EXPECT_EQ(g.Rows(), 2);
    g.setRows(10);
    g.setMaxRows(3);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.storageRows(), 3);
}

TEST(GridModel, AddColKeepsPositionFields)
{
    nGrid g;
    g.setCols(2);
    g.setRows(1);
    g.setColEditType(1, Colnumeros);
    g.setColHeader(1, "Uno");
    g.setColKey(1, "uno");
    g.setColWidth(1, 80);
    g.setTextMatrix(1, 1, 7);
    EXPECT_EQ(g.AddCol(1), 1);
    EXPECT_EQ(g.ColKey(1), QStringLiteral("Col1"));
    EXPECT_EQ(g.ColHeader(1), QStringLiteral("Col 1"));
    EXPECT_EQ(g.ColWidth(1), 50);
    EXPECT_EQ(g.ColEditType(1), Colnumeros);
    EXPECT_EQ(g.ColKey(2), QStringLiteral("uno"));
    EXPECT_EQ(g.ColHeader(2), QStringLiteral("Uno"));
    EXPECT_EQ(g.ColWidth(2), 80);
    EXPECT_EQ(g.ColEditType(2), ColAlfabetico);
    EXPECT_EQ(g.TextMatrix(1, 2), QVariant(7));
    EXPECT_EQ(g.header()->item(2).Caption, QStringLiteral("Uno"));
    g.RemoveCol(0);
    EXPECT_EQ(g.Cols(), 3);
    g.RemoveCol(1);
    EXPECT_EQ(g.ColKey(1), QStringLiteral("uno"));
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.header()->Count(), 2);
}

TEST(GridModel, ColsKeepsCellsAndHeaders)
{
    nGrid g;
    g.setCols(3);
    g.setRows(2);
    g.setTextMatrix(2, 3, "x");
    g.setCols(5);
    EXPECT_EQ(g.TextMatrix(2, 3).toString(), QStringLiteral("x"));
    EXPECT_EQ(g.ColKey(5), QStringLiteral("Col5"));
    EXPECT_EQ(g.header()->Count(), 5);
    g.setCols(2);
    EXPECT_EQ(g.header()->Count(), 2);
    g.setCols(3);
    EXPECT_FALSE(g.TextMatrix(2, 3).isValid());
}

TEST(GridModel, RowColorRejectsBadRows)
{
    LibBoxes boxes;
    nGrid g;
    g.setCols(1);
    g.setRows(2);
    g.setRowColor("x", 5);
    g.setRowColor(0, 5);
    EXPECT_EQ(g.RowColor("abc"), 0);
    ASSERT_EQ(boxes.prompts.size(), 3);
    EXPECT_TRUE(boxes.prompts[0].contains(QStringLiteral("Número de Fila Inválido x")));
    EXPECT_TRUE(boxes.prompts[2].contains(QStringLiteral("Número de Fila Inválido abc")));
    g.setRowColor("2", 5);
    EXPECT_EQ(g.RowColor(2), 5);
}

TEST(GridModel, DisplayTexts)
{
    nGrid g;
    g.setCols(1);
    g.setRows(1);
    struct Case {
        int type;
        double maxLength;
        bool comas, fixed, showCero;
        QVariant value;
        QString shown;
    } cases[] = {
        {Colnumeros, 12.2, false, false, false, 1234.5, "1234.5"},
        {Colnumeros, 12.2, false, true, false, 1234.5, "1234.50"},
        {Colnumeros, 12.2, true, false, false, 1234.5, "1,234.5"},
        {Colnumeros, 12.2, false, false, false, 0, ""},
        {Colnumeros, 12.2, false, false, true, 0, "0"},
        {Colnumeros, 8, false, false, false, 3, "3"},
        {Colhora, 0, false, false, false, "0930", "09:30"},
        {Colhora, 0, false, false, false, "930", ""},
        {ColRFC, 0, false, false, false, "ABCD800101XY1", "ABCD-800101-XY1"},
        {ColRFC, 0, false, false, false, "ABCD800101", "ABCD-800101"},
        {ColRFC, 0, false, false, false, "ABC", ""},
        {ColFecha, 0, false, false, false, QDate(2024, 3, 9), "09/03/2024"},
        {Colcatalogos, 0, false, false, false, 0, ""},
        {Colcatalogos, 0, false, false, false, 12, "12"},
        {ColCURP, 0, false, false, false, "X", ""},
        {ColAlfabetico, 0, false, false, false, QVariant(QMetaType::fromType<QString>()), ""},
        // a text column reads fractions and dates as the user writes them
        {ColAlfabetico, 0, false, false, false, 7.9333333333, "7.93"},
        {ColAlfabetico, 0, false, false, false, 7.5, "7.5"},
        {ColAlfabetico, 0, false, false, false, 8.0, "8"},
        {ColAlfabetico, 0, false, false, false, -0.001, "0"},
        {ColAlfabetico, 0, false, false, false, QDate(2020, 1, 1), "01/01/2020"},
        {ColAlfabetico, 0, false, false, false, QDateTime(QDate(2020, 1, 1), QTime(0, 0)), "01/01/2020"},
        {ColAlfabetico, 0, false, false, false, QDateTime(QDate(2020, 1, 1), QTime(7, 5)), "01/01/2020 07:05"},
        {ColAlfabetico, 0, false, false, false, "2020-01-31", "31/01/2020"},
        {ColAlfabetico, 0, false, false, false, "2020-01-31 00:00:00", "31/01/2020"},
        {ColAlfabetico, 0, false, false, false, "2020-01-31T13:40:00.000", "31/01/2020 13:40"},
        {ColAlfabetico, 0, false, false, false, "2020-13-45", "2020-13-45"},
        {ColAlfabetico, 0, false, false, false, "Alta 2020-01-31", "Alta 2020-01-31"},
        {ColAlfabetico, 0, false, false, false, "12", "12"},
    };
    for (const Case& k : cases) {
        g.setColEditType(1, k.type);
        g.setColMaxLength(1, k.maxLength);
        g.setColNumeroComas(1, k.comas);
        g.setColNumeroFixed(1, k.fixed);
        g.setColNumeroShowCero(1, k.showCero);
        g.setTextMatrix(1, 1, k.value);
        EXPECT_EQ(g.FormatText(1, 1), k.shown) << k.type << " " << k.value.toString().toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// sorting

// A header or a cell longer than its column is elided, and only such a one offers its whole text.
TEST(GridModel, CutTextsAreOfferedWhole)
{
    nGrid g;
    g.resize(400, 200);
    g.setCols(2);
    g.setRows(1);
    g.setColWidth(1, 40);
    g.setColWidth(2, 200);
    g.setColHeader(1, QStringLiteral("Descripción larga"));
    g.setColHeader(2, QStringLiteral("Clave"));
    const QString largo = QStringLiteral("INCAPACIDAD POR ENFERMEDAD GENERAL");
    g.setTextMatrix(1, 1, largo);
    g.setTextMatrix(1, 2, QStringLiteral("X"));
    g.show();
    QApplication::processEvents();
    EXPECT_FALSE(g.header()->Fits(1));
    EXPECT_TRUE(g.header()->Fits(2));
    const int y = g.RowHeight() / 2;
    EXPECT_EQ(g.cutText(QPoint(10, y)), largo);
    EXPECT_EQ(g.cutText(QPoint(60, y)), QString());
    EXPECT_EQ(g.cutText(QPoint(10, y + 3 * g.RowHeight())), QString()); // below the last row
}

// A title fits exactly when the header paints it whole: its text, painted in a column of that
// width, is the same picture as in a column far wider. Titles whose fractional width lies just
// above their rounded width (as "Entrada" in the header font) are the ones a rounded measure let
// through cut. The grid widens a column to the narrowest width that shows its title whole.
TEST(GridModel, TitlesFitAsTheHeaderPaintsThem)
{
    const auto pintado = [](const QString& titulo, int ancho, bool orden) {
        nHeader h;
        h.resize(ancho + 40, 20);
        h.AddHeader(titulo, 0, ancho, sleft);
        if (orden) h.HeaderSort(1, true);
        const QImage img = h.grab().toImage();
        return std::pair{img.copy(0, 0, ancho - (orden ? 15 : 4), 20), h.Fits(1)};
    };
    for (const bool orden : {false, true})
        for (const char* t : {"Entrada", "S. Com", "CC. Dp.", "Comentario", "Fecha inicio", "Días", "Mov"}) {
            const QString titulo = QString::fromUtf8(t);
            nGrid g;
            g.resize(600, 100);
            g.setCols(1);
            g.setColWidth(1, 10);
            g.setColHeader(1, titulo);
            if (orden) g.header()->HeaderSort(1, true);
            g.WidenToTitles();
            const int justo = int(g.ColWidth(1));
            EXPECT_TRUE(g.header()->Fits(1)) << t;
            for (int ancho = justo - 3; ancho <= justo + 2; ++ancho) {
                const auto [visto, cabe] = pintado(titulo, ancho, orden);
                const auto [entero, cabeAncho] = pintado(titulo, 300, orden);
                EXPECT_TRUE(cabeAncho);
                const bool igual = visto == entero.copy(0, 0, visto.width(), visto.height());
                EXPECT_EQ(cabe, igual) << t << " en " << ancho << " px";
                EXPECT_EQ(cabe, ancho >= justo) << t << " en " << ancho << " px (justo " << justo << ")";
            }
            g.WidenToTitles(6); // with slack: the title's width and six pixels more
            EXPECT_EQ(g.ColWidth(1), justo + 6) << t;
        }
}

TEST(GridSort, HeaderClicksToggleDirection)
{
    GridForm f(2, 3);
    f.g->setColEditType(2, Colnumeros);
    const QVariant texts[] = {"b", "A", "c"};
    const QVariant nums[] = {10, 9, 100};
    for (long r = 1; r <= 3; ++r) {
        f.g->setTextMatrix(r, 1, texts[r - 1]);
        f.g->setTextMatrix(r, 2, nums[r - 1]);
    }
    int h = 1;
    emit f.g->header()->Click(h); // first click: descending
    EXPECT_EQ(column(f.g, 1), (QStringList{"c", "b", "A"}));
    EXPECT_EQ(f.g->header()->sortHeader(), 1);
    EXPECT_FALSE(f.g->header()->sortAsc());
    emit f.g->header()->Click(h); // second: ascending
    EXPECT_EQ(column(f.g, 1), (QStringList{"A", "b", "c"}));
    h = 2; // another header keeps the direction
    emit f.g->header()->Click(h);
    EXPECT_EQ(column(f.g, 2), (QStringList{"9", "10", "100"}));
    EXPECT_TRUE(f.g->header()->sortAsc());
    f.g->setAllowSort(false);
    emit f.g->header()->Click(h);
    EXPECT_EQ(column(f.g, 2), (QStringList{"9", "10", "100"}));
}

TEST(GridSort, SortsWhenOnlyOneRowIsVisible)
{
    GridForm f(1, 3, 16 + 4 + 15);
    ASSERT_EQ(f.g->RowsVisibles(), 1);
    f.g->setTextMatrix(1, 1, "b");
    f.g->setTextMatrix(2, 1, "c");
    f.g->setTextMatrix(3, 1, "a");
    int h = 1;
    emit f.g->header()->Click(h);
    EXPECT_EQ(column(f.g, 1), (QStringList{"c", "b", "a"}));
}

TEST(GridSort, SortColumnQuicksort)
{
    nGrid g;
    g.setCols(1);
    g.setRows(5);
    g.setColEditType(1, Colnumeros);
    const double v[] = {4, 4.5, 5, 3, 1};
    for (long r = 1; r <= 5; ++r) g.setTextMatrix(r, 1, v[r - 1]);
    EXPECT_TRUE(g.SortColumn(1, true, 1, 5));
    EXPECT_EQ(column(&g, 1), (QStringList{"1", "3", "4", "4.5", "5"}));
    EXPECT_TRUE(g.SortColumn(1, false, 1, 5));
    EXPECT_EQ(column(&g, 1), (QStringList{"5", "4.5", "4", "3", "1"}));
    EXPECT_TRUE(g.SortColumn(1, true, 1, 1));
    EXPECT_FALSE(g.SortColumn(1, true, 3, 3));
}

TEST(GridSort, SwapRowsCarriesColoursAndCurrentRow)
{
    nGrid g;
    g.setCols(2);
    g.setRows(2);
    g.setRowColor(1, 255);
    g.setRow(1);
    g.SwapRows(1, 2);
    EXPECT_EQ(g.RowColor(1), 0);
    EXPECT_EQ(g.RowColor(2), 255);
    EXPECT_EQ(g.Row(), 2);
}

// The header sort places rows exactly as a plain selection sort would, ties included.
TEST(GridSort, MatchesSelectionSortWithTies)
{
    for (int type : {ColAlfabetico, Colnumeros}) {
        for (bool asc : {true, false}) {
            nGrid g;
            g.setCols(2);
            g.setRows(300);
            g.setColEditType(1, type);
            auto* rnd = QRandomGenerator::global();
            QVector<QVariant> vals;
            for (long r = 1; r <= 300; ++r) {
                QVariant v = type == ColAlfabetico ? QVariant(QString(QChar('a' + rnd->bounded(5))) + (rnd->bounded(2) ? "X" : "x"))
                                                   : QVariant(rnd->bounded(20));
                g.setTextMatrix(r, 1, v);
                g.setTextMatrix(r, 2, qlonglong(r));
                vals << v;
            }
            // reference: selection sort on row numbers
            QVector<int> idx(300);
            for (int i = 0; i < 300; ++i) idx[i] = i;
            for (int i = 0; i < 299; ++i) {
                int best = i;
                for (int k = i + 1; k < 300; ++k) {
                    if (type == ColAlfabetico) {
                        const int c = vals[idx[k]].toString().compare(vals[idx[best]].toString(), Qt::CaseInsensitive);
                        if ((c < 0 && asc) || (c > 0 && !asc)) best = k;
                    } else if ((vals[idx[k]].toInt() < vals[idx[best]].toInt()) == asc) {
                        best = k;
                    }
                }
                std::swap(idx[i], idx[best]);
            }
            g.NewSort(1, asc);
            for (int i = 0; i < 300; ++i)
                ASSERT_EQ(g.TextMatrix(i + 1, 2).toLongLong(), idx[i] + 1) << "type " << type << " asc " << asc << " at " << i;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// keyboard and mouse

TEST(GridKeys, DownStopsAtTheRightLine)
{
    GridForm f(1, 3);
    ASSERT_EQ(f.g->RowsVisibles(), 10);
    f.focusGrid();
    f.g->setRow(3);
    QList<long> clicks;
    QObject::connect(f.g, &nGrid::Click, [&](long& r) { clicks << r; });
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.g->Row(), 4); // past the last row: the insert line
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.g->Row(), 4);
    EXPECT_EQ(clicks, (QList<long>{4}));

    f.g->setRows(30);
    f.g->setRow(30);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.g->Row(), 30);
    f.key(Qt::Key_Home);
    EXPECT_EQ(f.g->Row(), 1);
    f.key(Qt::Key_PageDown);
    EXPECT_EQ(f.g->Row(), 11);
    EXPECT_EQ(f.g->topRow(), 1);
    f.key(Qt::Key_End);
    EXPECT_EQ(f.g->Row(), 30);
    EXPECT_EQ(f.g->topRow(), 20);
}

TEST(GridKeys, InsertAndDeleteRaiseEventsEvenWhenNotAllowed)
{
    GridForm f(1, 3);
    f.focusGrid();
    f.g->setAllowInsert(false);
    f.g->setAllowDelete(false);
    int inserts = 0, deletes = 0;
    QObject::connect(f.g, &nGrid::Insert, [&](long&, bool&) { ++inserts; });
    QObject::connect(f.g, &nGrid::Delete, [&](long&, bool&) { ++deletes; });
    f.key(Qt::Key_Insert);
    f.key(Qt::Key_Delete);
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(f.g->Rows(), 3);
    f.g->setAllowDelete(true);
    f.g->setRow(3);
    f.key(Qt::Key_Delete);
    EXPECT_EQ(f.g->Rows(), 2);
    EXPECT_EQ(f.g->Row(), 2);
    QObject::connect(f.g, &nGrid::Delete, [&](long&, bool& cancel) { cancel = true; });
    f.key(Qt::Key_Delete);
    EXPECT_EQ(f.g->Rows(), 2);
}

TEST(GridKeys, MouseSelectsTheRowUnderThePointer)
{
    GridForm f(2, 20);
    long clicked = 0;
    QObject::connect(f.g, &nGrid::Click, [&](long& r) { clicked = r; });
    QTest::mouseClick(f.g->surface(), Qt::LeftButton, {}, QPoint(10, 16 * 2 + 5));
    EXPECT_EQ(f.g->Row(), 3);
    EXPECT_EQ(clicked, 3);
    f.g->vScroll()->setValue(5);
    QTest::mouseClick(f.g->surface(), Qt::LeftButton, {}, QPoint(10, 2));
    EXPECT_EQ(f.g->Row(), 6);
}

// A grid with no row starts one by keys when rows may be added: Enter, Down and Insert, whether it
// was filled empty or emptied by deleting its last row.
TEST(GridKeys, AnEmptyGridStartsARowByKeys)
{
    struct Case {
        Qt::Key key;
        bool emptied, allowInsert;
        bool starts;
    } cases[] = {{Qt::Key_Return, false, true, true}, {Qt::Key_Return, true, true, true}, {Qt::Key_Down, false, true, true},
                 {Qt::Key_Down, true, true, true},    {Qt::Key_Insert, true, true, true}, {Qt::Key_Insert, false, true, true},
                 {Qt::Key_Down, true, false, false},  {Qt::Key_Return, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("key %1, emptied %2, insert %3").arg(c.key).arg(c.emptied).arg(c.allowInsert).toStdString());
        GridForm f(2, c.emptied ? 1 : 0);
        f.g->setColEdit(1, false);
        f.focusGrid();
        if (c.emptied) f.key(Qt::Key_Delete);
        ASSERT_EQ(f.g->Rows(), 0);
        f.g->setAllowInsert(c.allowInsert);
        f.key(c.key);
        EXPECT_EQ(f.g->isRowEdit(), c.starts);
        EXPECT_EQ(f.g->Rows(), c.starts ? 1 : 0);
        if (c.starts) {
            EXPECT_EQ(f.g->editCol(), 2);
            EXPECT_TRUE(kvFocusIn(f.g->textEditor()));
            f.type("x");
            f.key(Qt::Key_Tab);
            EXPECT_EQ(f.g->TextMatrix(1, 2).toString(), QStringLiteral("x"));
        }
    }
}

// A grid with no row open is left by Tab for the window's next control and by Shift+Tab for the
// previous one, editable or not, with rows or empty: the keys are the clerk's way past a list.
TEST(GridKeys, TabAndShiftTabLeaveAnIdleGrid)
{
    const struct {
        bool allowEdit;
        long rows;
    } cases[] = {{false, 3}, {true, 3}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("edit %1, rows %2").arg(c.allowEdit).arg(c.rows).toStdString());
        GridForm f(2, c.rows);
        auto* antes = new QPushButton(QStringLiteral("antes"), &f.form);
        auto* despues = new QPushButton(QStringLiteral("después"), &f.form);
        antes->move(0, 200);
        despues->move(100, 200);
        QWidget::setTabOrder(antes, f.g);
        QWidget::setTabOrder(f.g, despues);
        antes->show();
        despues->show();
        f.g->setAllowEdit(c.allowEdit);
        f.focusGrid();
        f.key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), despues);
        EXPECT_FALSE(f.g->isRowEdit());
        f.focusGrid();
        f.key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), antes);
        EXPECT_EQ(f.g->Rows(), c.rows);
    }
}

// Tab and Shift+Tab on a grid that is not editing go on to the window's next and previous
// control, with or without rows; inside an open row Tab still moves from cell to cell.
TEST(GridKeys, TabLeavesAGridThatIsNotEditing)
{
    for (long rows : {0L, 3L}) {
        SCOPED_TRACE(rows);
        QWidget form;
        form.resize(400, 300);
        auto* antes = new QPushButton(QStringLiteral("Antes"), &form);
        auto* g = new nGrid(&form);
        g->setGeometry(0, 30, 380, 180);
        g->setCols(2);
        g->setRows(rows);
        auto* despues = new QPushButton(QStringLiteral("Después"), &form);
        despues->move(0, 250);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
            QApplication::processEvents();
        };
        g->surface()->setFocus();
        QApplication::processEvents();
        tecla(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), despues);
        tecla(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_TRUE(kvFocusIn(g));
        tecla(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), antes);
        tecla(Qt::Key_Tab);
        ASSERT_TRUE(kvFocusIn(g));
        tecla(Qt::Key_Return); // a row open: Tab is the row's own
        ASSERT_TRUE(g->isRowEdit());
        EXPECT_EQ(g->editCol(), 1);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        tecla(Qt::Key_Tab);
        EXPECT_TRUE(g->isRowEdit());
        EXPECT_EQ(g->editCol(), 2);
        EXPECT_TRUE(kvFocusIn(g->textEditor()));
        g->CancelEdit(true);
    }
}

// A grid narrower than the column to be typed scrolls to it and opens it, by Enter, Tab and the
// arrows, at any width.
TEST(GridKeys, ANarrowGridScrollsToTheCell)
{
    for (int ancho : {40, 90, 150, 260}) {
        SCOPED_TRACE(ancho);
        GridForm f(4, 2);
        f.g->setColEdit(1, false);
        f.g->setColWidth(1, 60);
        f.g->setColWidth(2, 300);
        f.g->setColWidth(3, 200);
        f.g->setColWidth(4, 40);
        f.g->resize(ancho, f.g->height());
        QApplication::processEvents();
        f.g->setTextMatrix(1, 2, "a");
        f.g->setTextMatrix(2, 2, "b");
        f.focusGrid();
        f.key(Qt::Key_Return);
        ASSERT_TRUE(f.g->isRowEdit());
        EXPECT_EQ(f.g->editCol(), 2);
        // the cell's left edge is in view
        EXPECT_LE(f.g->ColLeft(2) - f.g->hScroll()->value(), f.g->ColLeft(2));
        EXPECT_GE(f.g->ColLeft(2) - f.g->hScroll()->value(), 0);
        f.key(Qt::Key_Tab);
        EXPECT_EQ(f.g->editCol(), 3);
        f.key(Qt::Key_Tab);
        EXPECT_EQ(f.g->editCol(), 4);
        f.key(Qt::Key_Return); // on to row 2
        EXPECT_EQ(f.g->Row(), 2);
        EXPECT_EQ(f.g->editCol(), 2);
        f.g->CancelEdit(true);
        f.focusGrid();
        f.key(Qt::Key_Up);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return);
        EXPECT_TRUE(f.g->isRowEdit());
        f.g->CancelEdit(true);
    }
}

// ---------------------------------------------------------------------------------------------
// cell editing

TEST(GridEdit, TypingThroughARowAndOnToANewOne)
{
    GridForm f(3, 1);
    f.g->setColEdit(2, false);
    f.g->setTextMatrix(1, 1, "uno");
    QStringList events;
    QObject::connect(f.g, &nGrid::RowEditBegin, [&](long& r, bool&) { events << QStringLiteral("begin %1").arg(r); });
    QObject::connect(f.g, &nGrid::CellEditBegin, [&](long& r, long& c, bool&) { events << QStringLiteral("cell %1,%2").arg(r).arg(c); });
    QObject::connect(f.g, &nGrid::CellModificadoEvent, [&](long& r, long& c) { events << QStringLiteral("mod %1,%2").arg(r).arg(c); });
    QObject::connect(f.g, &nGrid::RowEditEndEvent, [&](long& r, bool&, bool& m) { events << QStringLiteral("end %1 %2").arg(r).arg(m); });
    f.focusGrid();
    f.key(Qt::Key_Return); // edit row 1
    ASSERT_TRUE(f.g->isRowEdit());
    EXPECT_EQ(f.g->editCol(), 1);
    EXPECT_TRUE(f.g->textEditor()->isVisible());
    f.key(Qt::Key_Return); // keep "uno", next editable column is 3
    EXPECT_EQ(f.g->editCol(), 3);
    f.type("tres");
    f.key(Qt::Key_Return); // end of row 1: a new row 2 opens
    EXPECT_EQ(f.g->TextMatrix(1, 3).toString(), QStringLiteral("tres"));
    EXPECT_TRUE(f.g->CellModificado(1, 3));
    EXPECT_FALSE(f.g->CellModificado(1, 1));
    EXPECT_EQ(f.g->Rows(), 2);
    EXPECT_EQ(f.g->Row(), 2);
    EXPECT_TRUE(f.g->isRowEdit());
    EXPECT_TRUE(f.g->CellModificado(2, 1)); // editable cells of a new row are flagged
    // Enter on the empty first cell ends the capture and takes the new row away
    f.key(Qt::Key_Return);
    EXPECT_FALSE(f.g->isRowEdit());
    EXPECT_EQ(f.g->Rows(), 1);
    EXPECT_EQ(events, (QStringList{"begin 1", "cell 1,1", "cell 1,3", "mod 1,3", "end 1 1", "begin 2", "cell 2,1"}));
}

// A row added to a grid cut to no rows is a new row: nothing of the rows cut away (their cells,
// changed flags, colour) comes back in it, whether the window adds it or the clerk opens it by
// Enter, F3 or Insert.
TEST(GridEdit, ARowAddedAfterTheRowsWereCutStartsEmpty)
{
    for (Qt::Key tecla : {Qt::Key_unknown, Qt::Key_Return, Qt::Key_F3, Qt::Key_Insert}) {
        SCOPED_TRACE(tecla);
        GridForm f(2, 2);
        f.g->setTextMatrix(1, 1, "viejo");
        f.g->setTextMatrix(1, 2, "dos");
        f.g->setCellModificado(1, 2, true);
        f.g->setRowColor(1, 255);
        f.g->setRows(0);
        if (tecla == Qt::Key_unknown) {
            EXPECT_EQ(f.g->AddRow(), 1);
            EXPECT_FALSE(f.g->CellModificado(1, 2));
        } else {
            f.focusGrid();
            f.key(tecla);
            ASSERT_TRUE(f.g->isRowEdit());
            EXPECT_EQ(f.g->textEditor()->Text().toString(), QString());
        }
        ASSERT_EQ(f.g->Rows(), 1);
        EXPECT_EQ(f.g->TextMatrix(1, 1).toString(), QString());
        EXPECT_EQ(f.g->TextMatrix(1, 2).toString(), QString());
        EXPECT_EQ(f.g->RowColor(1), 0);
    }
}

TEST(GridEdit, F3AddsARowThatCancelRemoves)
{
    GridForm f(2, 3);
    f.focusGrid();
    f.key(Qt::Key_F3);
    ASSERT_TRUE(f.g->isRowEdit());
    EXPECT_EQ(f.g->Rows(), 4);
    EXPECT_EQ(f.g->Row(), 4);
    EXPECT_TRUE(f.g->CellModificado(4, 1));
    f.g->CancelEdit(true);
    EXPECT_EQ(f.g->Rows(), 3);
    EXPECT_FALSE(f.g->isRowEdit());
}

TEST(GridEdit, AutoEndCaptureOffTakesTheEmptyValue)
{
    GridForm f(2, 0);
    f.g->setAutoEndCapture(false);
    f.focusGrid();
    f.g->StartEdit();
    ASSERT_TRUE(f.g->isRowEdit());
    EXPECT_EQ(f.g->Rows(), 1);
    f.key(Qt::Key_Return);
    EXPECT_TRUE(f.g->isRowEdit());
    EXPECT_EQ(f.g->editCol(), 2);
}

TEST(GridEdit, ClickAndClearGiveTheSavedRowBack)
{
    GridForm f(2, 3);
    f.g->setTextMatrix(2, 1, "antes");
    f.focusGrid();
    f.g->setRow(2);
    f.key(Qt::Key_Return);
    ASSERT_TRUE(f.g->isRowEdit());
    f.type("X");
    f.key(Qt::Key_Return); // column 1 now holds the typed text
    EXPECT_EQ(f.g->TextMatrix(2, 1).toString(), QStringLiteral("X"));
    int cancels = 0;
    QObject::connect(f.g, &nGrid::CancelEditEvent, [&] { ++cancels; });
    QTest::mouseClick(f.g->surface(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_FALSE(f.g->isRowEdit());
    EXPECT_EQ(f.g->TextMatrix(2, 1).toString(), QStringLiteral("antes"));
    EXPECT_FALSE(f.g->CellModificado(2, 1));
    EXPECT_EQ(f.g->Row(), 1);
    EXPECT_EQ(cancels, 1);
    f.g->CancelEdit(true); // nothing in progress: no event
    EXPECT_EQ(cancels, 1);

    f.g->setRow(2);
    f.focusGrid();
    f.key(Qt::Key_Return);
    f.type("Y");
    f.key(Qt::Key_Return);
    f.g->Clear();
    EXPECT_EQ(f.g->Rows(), 0);
    f.g->setRows(3);
    EXPECT_EQ(f.g->TextMatrix(2, 1).toString(), QString()); // storage was rebuilt
}

TEST(GridEdit, CellEditEndHandlerChoosesTheNextColumn)
{
    GridForm f(3, 2);
    f.g->setColEdit(1, false);
    f.g->setTextMatrix(1, 2, "x"); // an empty first cell would end the capture
    bool once = true;
    QObject::connect(f.g, &nGrid::CellEditEnd, [&](QVariant&, long&, long& c, int&, bool&, long& next) {
        if (c == 2 && once) {
            once = false;
            next = 1; // even a column that is not editable
        }
    });
    f.focusGrid();
    f.key(Qt::Key_Return);
    ASSERT_EQ(f.g->editCol(), 2);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.g->editCol(), 1);
    EXPECT_TRUE(f.g->isRowEdit());
}

TEST(GridEdit, RowEditEndCancelKeepsTypedValues)
{
    GridForm f(1, 2);
    f.g->setTextMatrix(1, 1, "a");
    QObject::connect(f.g, &nGrid::RowEditEndEvent, [&](long&, bool& cancel, bool&) { cancel = true; });
    f.focusGrid();
    f.key(Qt::Key_Return);
    f.type("b");
    f.key(Qt::Key_Return);
    EXPECT_FALSE(f.g->isRowEdit());
    EXPECT_EQ(f.g->TextMatrix(1, 1).toString(), QStringLiteral("b"));
    EXPECT_EQ(f.g->Rows(), 2);
}

TEST(GridEdit, BackwardFromTheFirstCellCancels)
{
    GridForm f(2, 2);
    f.g->setTextMatrix(1, 1, "a");
    f.focusGrid();
    f.key(Qt::Key_Return);
    ASSERT_TRUE(f.g->isRowEdit());
    f.type("zz");
    f.key(Qt::Key_Escape); // the first Escape gives the editor its text back
    f.key(Qt::Key_Escape); // the second leaves it backward
    EXPECT_FALSE(f.g->isRowEdit());
    EXPECT_EQ(f.g->TextMatrix(1, 1).toString(), QStringLiteral("a"));
}

// A cell longer than its column's limit is kept whole when its row is opened and the cell passed
// through by Tab: the limit only stops typing.
TEST(GridEdit, ACellLongerThanItsLimitIsKeptWhole)
{
    GridForm f(2, 1);
    f.g->setColMaxLength(1, 5);
    f.g->setTextMatrix(1, 1, "ABCDEFGH");
    f.g->setTextMatrix(1, 2, "x");
    f.focusGrid();
    f.key(Qt::Key_Return);
    ASSERT_TRUE(f.g->isRowEdit());
    ASSERT_EQ(f.g->editCol(), 1);
    EXPECT_EQ(f.g->textEditor()->editBox()->text(), QStringLiteral("ABCDEFGH"));
    f.key(Qt::Key_Tab);
    EXPECT_EQ(f.g->editCol(), 2);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.g->TextMatrix(1, 1).toString(), QStringLiteral("ABCDEFGH"));
    EXPECT_FALSE(f.g->CellModificado(1, 1));
}

TEST(GridEdit, RequestEditLimits)
{
    GridForm f(1, 10);
    f.g->setAllowEdit(false);
    EXPECT_FALSE(f.g->RequestEdit(1));
    f.g->setAllowEdit(true);
    f.g->setMaxRows(10);
    f.focusGrid();
    f.key(Qt::Key_F3); // the limit is reached: no row is added, the last row is edited
    EXPECT_EQ(f.g->Rows(), 10);
    EXPECT_TRUE(f.g->isRowEdit());
    EXPECT_EQ(f.g->Row(), 10);
}

TEST(GridEdit, DefaultValueOfAnEmptyCell)
{
    GridForm f(2, 1);
    f.g->setColDefault(1, 1);
    f.focusGrid();
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.g->textEditor()->Text().toString(), QStringLiteral("1"));
    EXPECT_TRUE(f.g->textEditor()->isModificado());
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.g->TextMatrix(1, 1).toString(), QStringLiteral("1"));
    EXPECT_TRUE(f.g->CellModificado(1, 1));
}

// A row typed by keys and left open while the clerk goes elsewhere (the window's save button,
// another window) keeps every cell; the window's save then ends it as Tab would: the cell still
// being typed goes through CellEditEnd, the row's end is raised, and the row stays as typed.
TEST(GridEdit, ARowLeftOpenIsKeptAndEndedByTheSave)
{
    enum Salida { Boton, OtraVentana, SinSalir };
    struct Case {
        const char* name;
        Salida salida;
        long rows; // rows before: Enter on the row past the last one adds a new row
    } cases[] = {{"click on a button, kept row", Boton, 1},
                 {"another window, new row", OtraVentana, 0},
                 {"saved by keys, the box still being typed", SinSalir, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridForm f(3, c.rows);
        auto* boton = new QPushButton(QStringLiteral("Guardar"), &f.form);
        boton->setGeometry(0, 200, 80, 24);
        boton->show();
        if (c.rows) {
            f.g->setTextMatrix(1, 1, "a0");
            f.g->setTextMatrix(1, 2, "b0");
        }
        QStringList events;
        QObject::connect(f.g, &nGrid::CellEditEnd, [&](QVariant& v, long& r, long& col, int&, bool&, long&) {
            events << QStringLiteral("cell %1,%2=%3").arg(r).arg(col).arg(v.toString());
        });
        QObject::connect(f.g, &nGrid::RowEditEndEvent, [&](long& r, bool&, bool& m) { events << QStringLiteral("end %1 %2").arg(r).arg(m); });
        QObject::connect(f.g, &nGrid::CancelEditEvent, [&] { events << QStringLiteral("cancel"); });
        f.focusGrid();
        f.g->setRow(1);
        f.key(Qt::Key_Return);
        ASSERT_TRUE(f.g->isRowEdit());
        f.key(Qt::Key_A, Qt::ControlModifier);
        f.type("uno");
        f.key(Qt::Key_Tab);
        ASSERT_EQ(f.g->editCol(), 2);
        f.key(Qt::Key_A, Qt::ControlModifier);
        f.type("dos");
        QWidget otra;
        if (c.salida == Boton) {
            QTest::mouseClick(boton, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), boton);
        } else if (c.salida == OtraVentana) {
            otra.setGeometry(500, 0, 100, 100);
            otra.setFocusPolicy(Qt::StrongFocus);
            otra.show();
            QApplication::setActiveWindow(&otra);
            otra.setFocus();
            QApplication::processEvents();
            ASSERT_FALSE(kvFocusIn(f.g));
        }
        QApplication::processEvents();
        // nothing is given back while the clerk is elsewhere
        EXPECT_TRUE(f.g->isRowEdit());
        EXPECT_EQ(f.g->Rows(), 1);
        EXPECT_EQ(f.g->TextMatrix(1, 1).toString(), QStringLiteral("uno"));
        EXPECT_FALSE(events.contains(QStringLiteral("cancel")));
        if (c.salida == Boton) {
            // back on the grid by Tab, the clerk is in the cell being typed, its text as left
            f.g->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            EXPECT_TRUE(kvFocusIn(f.g->textEditor()));
            EXPECT_EQ(f.g->textEditor()->CurrentText(), QStringLiteral("dos"));
            QTest::mouseClick(boton, Qt::LeftButton);
            QApplication::processEvents();
        }
        // the window's save
        EXPECT_TRUE(f.g->RowEditEnd(true));
        EXPECT_FALSE(f.g->isRowEdit());
        EXPECT_FALSE(f.g->textEditor()->isVisible());
        EXPECT_EQ(f.g->Rows(), 1);
        EXPECT_EQ(f.g->TextMatrix(1, 1).toString(), QStringLiteral("uno"));
        EXPECT_EQ(f.g->TextMatrix(1, 2).toString(), QStringLiteral("dos"));
        EXPECT_TRUE(f.g->CellModificado(1, 2));
        EXPECT_EQ(events, (QStringList{"cell 1,1=uno", "cell 1,2=dos", "end 1 1"}));
        // a kept row is no new row: Enter opens it again rather than adding one
        otra.hide();
        QApplication::setActiveWindow(&f.form);
        f.focusGrid();
        f.key(Qt::Key_Return);
        EXPECT_TRUE(f.g->isRowEdit());
        EXPECT_EQ(f.g->Rows(), 1);
        f.g->CancelEdit(true);
    }
}

// The window refuses the cell still being typed when the row is saved: the row stays open on that
// cell, with the focus, and nothing is ended; Escape and the backward step still give it back.
TEST(GridEdit, ASaveRefusedByTheWindowLeavesTheRowOpen)
{
    GridForm f(2, 1);
    f.g->setTextMatrix(1, 1, "a");
    f.g->setTextMatrix(1, 2, "b");
    QObject::connect(f.g, &nGrid::CellEditEnd, [&](QVariant& v, long&, long& col, int& key, bool& cancel, long&) {
        if (col == 2 && key == 13 && v.toString() == QLatin1String("mal")) cancel = true;
    });
    int ends = 0;
    QObject::connect(f.g, &nGrid::RowEditEndEvent, [&](long&, bool&, bool&) { ++ends; });
    f.focusGrid();
    f.key(Qt::Key_Return);
    f.type("x");
    f.key(Qt::Key_Tab);
    f.key(Qt::Key_A, Qt::ControlModifier);
    f.type("mal");
    EXPECT_FALSE(f.g->RowEditEnd(true));
    EXPECT_TRUE(f.g->isRowEdit());
    EXPECT_EQ(f.g->editCol(), 2);
    EXPECT_TRUE(kvFocusIn(f.g->textEditor()));
    EXPECT_EQ(ends, 0);
    // Escape back through the first cell: the row is given back whole
    for (int i = 0; i < 6 && f.g->isRowEdit(); ++i) f.key(Qt::Key_Escape);
    EXPECT_FALSE(f.g->isRowEdit());
    EXPECT_EQ(f.g->TextMatrix(1, 1).toString(), QStringLiteral("a"));
    EXPECT_EQ(f.g->TextMatrix(1, 2).toString(), QStringLiteral("b"));
}

// A cell the window refuses when the row opens is passed over, and so is a hidden column the window
// marks editable: the clerk is never left typing in a cell nobody sees.
TEST(GridEdit, AHiddenEditableColumnIsNeverOffered)
{
    struct Case {
        const char* name;
        bool refuseFirst;
        long expected;
    } cases[] = {{"first cell refused: the next shown one", true, 3}, {"first cell taken", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridForm f(3, 1);
        f.g->setTextMatrix(1, 1, "a");
        f.g->setColVisible(2, false); // editable, hidden
        QList<long> offered;
        QObject::connect(f.g, &nGrid::CellEditBegin, [&](long&, long& col, bool& cancel) {
            offered << col;
            if (c.refuseFirst && col == 1) cancel = true;
        });
        f.focusGrid();
        f.key(Qt::Key_Return);
        ASSERT_TRUE(f.g->isRowEdit());
        EXPECT_EQ(f.g->editCol(), c.expected);
        EXPECT_FALSE(offered.contains(2));
        EXPECT_TRUE(f.g->textEditor()->isVisible());
    }
}

// ---------------------------------------------------------------------------------------------
// frame mode

TEST(GridFrame, FrameFoundByNameInAnyCase)
{
    GridForm f(2, 2);
    auto* frame = new nFrame(&f.form);
    frame->setObjectName("fraCaptura");
    frame->resize(300, 40);
    auto* other = new QWidget(&f.form);
    other->setObjectName("fraOtro");
    f.g->setFrame("FRACAPTURA");
    f.g->setFrameMoveable(true);
    int requests = 0;
    QObject::connect(f.g, &nGrid::RowRequestEdit, [&](long&, long& c, bool&) {
        ++requests;
        EXPECT_EQ(c, 0);
    });
    EXPECT_TRUE(f.g->RequestEdit(2));
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(frame->parentWidget(), f.g->surface());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->y(), 16);
    EXPECT_FALSE(f.g->textEditor()->isVisible());
    // RowEditEnd on the last row adds a row and moves the frame onto it, AllowInsert or not
    f.g->setAllowInsert(false);
    f.g->RowEditEnd(false);
    EXPECT_EQ(f.g->Rows(), 3);
    EXPECT_EQ(f.g->Row(), 3);
    EXPECT_EQ(frame->y(), 32);
    f.g->CancelEdit();
    EXPECT_EQ(f.g->Rows(), 2); // the added row goes away again
    EXPECT_FALSE(frame->isVisible());
    f.g->setFrameMoveable(false); // the frame goes back to its window
    EXPECT_EQ(frame->parentWidget(), &f.form);

    f.g->setFrame("fraOtro"); // not a frame: cell mode
    EXPECT_TRUE(f.g->RequestEdit(1));
    EXPECT_TRUE(f.g->textEditor()->isVisible());
}

// A row dropped while a box of its frame holds the focus gives the focus back to the grid, not
// to the window's next control: a box there that acts when left (a date that asks about the
// edits) is never entered and left behind the clerk's back.
TEST(GridFrame, ARowDroppedWithTheFocusInItsFrameLeavesTheFocusOnTheGrid)
{
    GridForm f(2, 2);
    auto* frame = new nFrame(&f.form);
    frame->setObjectName("fra");
    frame->resize(300, 20);
    auto* caja = new QLineEdit(frame);
    // the control after the frame's box in the window's order
    auto* primera = new QLineEdit(&f.form);
    primera->move(0, 200);
    primera->show();
    f.g->setFrame("fra");
    f.g->setFrameMoveable(true);
    ASSERT_TRUE(f.g->RequestEdit(2));
    caja->show();
    caja->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), caja);
    int entradas = 0;
    QObject::connect(qApp, &QApplication::focusChanged, &f.form, [&](QWidget*, QWidget* now) {
        if (now == primera) ++entradas;
    });
    f.g->CancelEdit();
    QApplication::processEvents();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.g->surface());
    EXPECT_EQ(entradas, 0);
}

TEST(GridFrame, RefusedRequestLeavesTheGridIdle)
{
    GridForm f(2, 2);
    auto* frame = new nFrame(&f.form);
    frame->setObjectName("fra");
    f.g->setFrame("fra");
    QObject::connect(f.g, &nGrid::RowRequestEdit, [&](long&, long&, bool& cancel) { cancel = true; });
    EXPECT_FALSE(f.g->RequestEdit(1));
    EXPECT_FALSE(f.g->isRowEdit());
    f.g->RowEditEnd(); // nothing in progress: nothing happens
    EXPECT_EQ(f.g->Rows(), 2);
}

// ---------------------------------------------------------------------------------------------
// drawing

TEST(GridDraw, LayoutCountsVisibleRows)
{
    struct Case {
        int rowsHeight;
        bool full;
        long visibles, lines;
    } cases[] = {{90, false, 5, 5}, {90, true, 5, 6}, {82, true, 5, 6}, {81, true, 5, 5}};
    for (const Case& k : cases) {
        nGrid g;
        g.setScrollBars(OnlyVerticalScroll);
        g.setRowsFull(k.full);
        g.resize(200, k.rowsHeight + 2 + 15); // border and one header line
        g.Resize();
        EXPECT_EQ(g.RowsVisibles(), k.visibles) << k.rowsHeight;
        EXPECT_EQ(g.drawLines(), k.lines) << k.rowsHeight;
    }
}

TEST(GridDraw, VerticalRangeFollowsRows)
{
    GridForm f(1, 20);
    ASSERT_EQ(f.g->RowsVisibles(), 10);
    f.g->setAllowInsert(false);
    EXPECT_EQ(f.g->vScroll()->maximum(), 10);
    EXPECT_TRUE(f.g->vScroll()->isEnabled());
    for (int i = 0; i < 11; ++i) f.g->RemoveRow(1);
    EXPECT_FALSE(f.g->vScroll()->isEnabled());
    f.g->setRows(20);
    f.g->EnsureRowVisible(11);
    EXPECT_EQ(f.g->topRow(), 1);
}

TEST(GridDraw, HorizontalBarStaysUnderTheRows)
{
    // the bar sits under the rows and never over them, and goes once the columns fit again
    auto underTheRows = [](nGrid* g) {
        const QRect bar = g->hScroll()->geometry();
        return g->hScroll()->isVisible() && bar.top() >= g->surface()->geometry().bottom() + 1 &&
               bar.bottom() < g->height();
    };
    GridForm f(3, 30);
    EXPECT_FALSE(f.g->hScroll()->isVisible());
    // a narrow grid overflows; grown higher and wide enough, its columns fit again
    f.g->resize(100, 120);
    EXPECT_TRUE(f.g->hScroll()->isEnabled());
    EXPECT_TRUE(underTheRows(f.g));
    f.g->resize(380, 300);
    EXPECT_FALSE(f.g->hScroll()->isVisible());
    // a column widened past the edge and back
    f.g->setColWidth(2, 600);
    EXPECT_TRUE(f.g->hScroll()->isEnabled());
    EXPECT_TRUE(underTheRows(f.g));
    f.g->hScroll()->setValue(100);
    f.g->setColWidth(2, 50);
    EXPECT_FALSE(f.g->hScroll()->isVisible());
    EXPECT_EQ(f.g->hScroll()->value(), 0); // nothing left shifted out of sight
    EXPECT_EQ(f.g->surface()->geometry().bottom() + 2, f.g->height()); // the rows take its place
}

TEST(GridDraw, BarsOnlyWhenRowsOrColumnsDoNotFit)
{
    // grid 300 x 16 rows of 16 px: 298 px inside the border, the vertical bar takes some of them
    const int vbar = QScrollBar(Qt::Vertical).sizeHint().width();
    struct Case {
        const char* name;
        QList<int> widths; // 0: a hidden column
        long rows;
        bool vertical, horizontal;
    } cases[] = {
        {"columns fit", {100, 198}, 5, false, false},
        {"columns wider", {100, 199}, 5, false, true},
        {"hidden column not counted", {100, 0, 198}, 5, false, false},
        {"fit beside the vertical bar", {100, 198 - vbar}, 30, true, false},
        {"fit only without the vertical bar", {100, 198}, 30, true, true},
        {"the horizontal bar brings the vertical one", {100, 199}, 16, true, true},
    };
    for (const Case& k : cases) {
        GridForm f(long(k.widths.size()), k.rows, 16 * 16 + 15 + 2);
        f.g->resize(300, f.g->height());
        for (int c = 0; c < k.widths.size(); ++c) {
            f.g->setColWidth(c + 1, k.widths[c] ? k.widths[c] : 50);
            f.g->setColVisible(c + 1, k.widths[c] != 0);
        }
        EXPECT_EQ(f.g->vScroll()->isVisible(), k.vertical) << k.name;
        EXPECT_EQ(f.g->hScroll()->isVisible(), k.horizontal) << k.name;
        EXPECT_EQ(f.g->surface()->width(), 298 - (k.vertical ? vbar : 0)) << k.name;
    }
}

TEST(GridDraw, ReDrawOffPaintsOnceAfterwards)
{
    GridForm f(3, 100);
    QApplication::processEvents();
    f.g->setReDraw(false);
    const long before = f.g->paintCount();
    for (int i = 0; i < 500; ++i) f.g->setTextMatrix(i % 100 + 1, i % 3 + 1, i);
    f.g->surface()->repaint();
    EXPECT_EQ(f.g->paintCount(), before);
    f.g->setReDraw(true);
    QApplication::processEvents();
    f.g->surface()->repaint();
    EXPECT_GE(f.g->paintCount(), before + 1);
    EXPECT_LE(f.g->paintCount(), before + 2);
}
