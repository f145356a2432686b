// nGrid: the stored properties of the grid and of each column.
#include "nGrid.h"
#include "nHeader.h"

namespace {

// Builds a column's key in the bag: "ColWidth" and 3 give "ColWidth3". Loading and saving both go
// through it, so a change to the format here would leave bags already stored unread, and their
// columns would fall back to the defaults.
QString colName(const char* name, long c)
{
    return QString::fromLatin1(name) + QString::number(c);
}

} // namespace

// A missing key takes the default given here, and writeProperties leaves out values equal to its
// own default. The two sets of defaults must therefore change together, or a value left out on
// saving comes back as another.
void nGrid::readProperties(const QVariantMap& bag)
{
    // The default covers an absent key only: a stored text that is no number still converts to 0.
    auto get = [&bag](const char* name, const QVariant& def) { return bag.value(QString::fromLatin1(name), def); };
    // Stays false until columns and rows are in place; a return added in between would leave it
    // so.
    m_redraw = false;
    m_adoReload = get("AdoReload", false).toBool();
    m_adoRestriccion = get("AdoRestriccion", QString()).toString();
    m_adoTabla = get("AdoTabla", QString()).toString();
    m_allowDelete = get("AllowDelete", true).toBool();
    m_allowEdit = get("AllowEdit", true).toBool();
    m_allowInsert = get("AllowInsert", true).toBool();
    m_allowSort = get("AllowSort", true).toBool();
    m_alwaysHighLight = get("AlwaysHighLight", false).toBool();
    m_autoEndCapture = get("AutoEndCapture", true).toBool();
    m_backColor = long(get("BackColor", qlonglong(16383743)).toLongLong());
    m_borderStyle = get("BorderStyle", 1).toInt();
    m_sFrame[0] = get("Frame", QString()).toString();
    m_sFrame[1] = get("FrameBottom", QString()).toString();
    // Only the frames' names are stored, so pointers from before the load are dropped; nothing is
    // deleted here.
    m_oFrame[0] = m_oFrame[1] = nullptr;
    m_frameMoveable = get("FrameMoveable", false).toBool();
    m_gridLinesCol = get("m_GridLinesCol", int(Grueso)).toInt();
    m_gridLinesRow = get("m_GridLinesRow", int(Grueso)).toInt();
    m_gridLinesShadow = get("m_GridLinesShadow", int(Grueso)).toInt();
    // A negative count is taken as 0, which is allowed; only a missing key gives 1.
    m_headerLines = qMax(0, get("HeaderLines", 1).toInt());
    m_helpId = long(get("HelpId", 0).toLongLong());
    setHelpStatus(get("HelpStatus", 0));
    m_maxRows = qMax(0L, long(get("MaxRows", 0).toLongLong()));
    const int rh = get("RowHeight", 16).toInt();
    // Zero, negative or unreadable heights become 16: -5 gives 16, while 24 stays.
    m_rowHeight = rh > 0 ? rh : 16;
    m_rowsFull = get("RowsFull", false).toBool();
    m_scrollBars = get("ScrollBars", int(BothScrollBars)).toInt();
    m_fixCols = get("FixCols", 0).toInt();

    // Taken to zero before the stored count is set, so that the load does not build on the
    // previous columns. The loop below runs on the m_cols that results.
    setCols(0);
    setCols(long(get("Cols", 0).toLongLong()));
    for (long c = 1; c <= m_cols; ++c) {
        auto col = [&](const char* name, const QVariant& def) { return bag.value(colName(name, c), def); };
        // Columns count from 1 in the keys and the header strip but from 0 in the vector: column 1
        // is m_columns[0].
        GridColumn& g = m_columns[c - 1];
        g.Key = col("ColKey", QStringLiteral("Col%1").arg(c)).toString();
        g.Header = col("ColHeader", QStringLiteral("Col %1").arg(c)).toString();
        g.HeaderId = long(col("ColHeaderId", 0).toLongLong());
        // A stored width of 4 becomes 10, while a missing one becomes 50.
        g.Width = qMax(10L, long(col("ColWidth", 50).toLongLong()));
        g.Align = col("ColAlign", 0).toInt(); // as held, in the header strip's order
        g.Visible = col("ColVisible", true).toBool();
        g.Edit = col("ColEdit", true).toBool();
        g.EditType = col("ColEditType", int(ColAlfabetico)).toInt();
        g.AdoCampo = col("ColAdoCampo", QString()).toString();
        g.Catalogo = col("ColCatalogo", QString()).toString();
        g.CatRestriccion = col("ColCatRestriccion", QString()).toString();
        // Without a stored value this stays an invalid QVariant, which the saving side reads as
        // "no default".
        g.Default = col("ColDefault", QVariant());
        g.EditAlfabeticoFiltro = long(col("ColEditAlfabeticoFiltro", 0).toLongLong());
        g.Mayusculas = col("ColMayusculas", false).toBool();
        g.NumeroComas = col("ColNumeroComas", false).toBool();
        g.NumeroFixed = col("ColNumeroFixed", false).toBool();
        g.NumeroNegativo = col("ColNumeroNegativo", false).toBool();
        g.NumeroShowCero = col("ColNumeroShowCero", false).toBool();
        g.PermiteCero = col("ColPermiteCero", true).toBool();
        g.PasswordChar = col("ColPasswordChar", QString()).toString();
        g.HelpStatus = long(col("ColHelpStatus", 0).toLongLong());
        g.MaxLength = col("ColMaxLength", 0.0).toDouble();
        g.CheckInverted = col("ColCheckInverted", false).toBool();
        g.List = col("ColList", QString()).toString();
        g.ListData = col("ColListData", QString()).toString();
        // the header strip shows the column's header, centred
        m_hdr->HeaderName(int(c), g.Header);
        m_hdr->HeaderNameId(int(c), int(g.HeaderId));
        // Given the width after its minimum of 10 is applied, so that the strip and the column
        // agree.
        m_hdr->HeaderWidth(int(c), int(g.Width));
        m_hdr->HeaderAlign(int(c), scenter);
        m_hdr->HeaderVisible(int(c), g.Visible);
    }
    // Once, after the loop, when every column's width and visibility are final.
    computeLefts(1);
    // Only the number of rows is stored, not what their cells hold.
    setRows(long(get("Rows", 0).toLongLong()));
    m_redraw = true;
    // These three values went straight into their fields above; their setters run only now, with
    // columns and rows in place.
    setFixCols(m_fixCols);
    setScrollBars(m_scrollBars);
    setHeaderLines(m_headerLines);
    layoutGrid();
    update();
}

// Starts from an empty bag and keeps only what differs from the default, so columns since removed
// leave no keys behind. A width of 50 in column 3 writes nothing; 80 writes "ColWidth3".
QVariantMap nGrid::writeProperties() const
{
    QVariantMap bag;
    auto put = [&bag](const QString& name, const QVariant& v, const QVariant& def) {
        if (v != def) bag.insert(name, v);
    };
    auto p = [](const char* n) { return QString::fromLatin1(n); };
    put(p("AdoReload"), m_adoReload, false);
    put(p("AdoRestriccion"), m_adoRestriccion, QString());
    put(p("AdoTabla"), m_adoTabla, QString());
    put(p("AllowDelete"), m_allowDelete, true);
    put(p("AllowEdit"), m_allowEdit, true);
    put(p("AllowInsert"), m_allowInsert, true);
    put(p("AllowSort"), m_allowSort, true);
    put(p("AlwaysHighLight"), m_alwaysHighLight, false);
    put(p("AutoEndCapture"), m_autoEndCapture, true);
    // QVariant has no constructor for a plain long, hence the cast on this and the other long
    // values.
    put(p("BackColor"), qlonglong(m_backColor), qlonglong(16383743));
    put(p("BorderStyle"), m_borderStyle, 1);
    put(p("Cols"), qlonglong(m_cols), qlonglong(0));
    put(p("FixCols"), m_fixCols, 0);
    put(p("Frame"), m_sFrame[0], QString());
    put(p("FrameBottom"), m_sFrame[1], QString());
    put(p("FrameMoveable"), m_frameMoveable, false);
    put(p("m_GridLinesCol"), m_gridLinesCol, int(Grueso));
    put(p("m_GridLinesRow"), m_gridLinesRow, int(Grueso));
    put(p("m_GridLinesShadow"), m_gridLinesShadow, int(Grueso));
    put(p("HeaderLines"), m_headerLines, 1);
    put(p("HelpId"), qlonglong(m_helpId), qlonglong(0));
    put(p("HelpStatus"), qlonglong(m_helpStatus), qlonglong(0));
    put(p("MaxRows"), qlonglong(m_maxRows), qlonglong(0));
    put(p("RowHeight"), m_rowHeight, 16);
    put(p("Rows"), qlonglong(m_rows), qlonglong(0));
    put(p("RowsFull"), m_rowsFull, false);
    put(p("ScrollBars"), m_scrollBars, int(BothScrollBars));
    for (long c = 1; c <= m_cols; ++c) {
        const GridColumn& g = m_columns[c - 1];
        // The default depends on the column's number: "Col3" is left out for column 3 but written
        // for column 2.
        put(colName("ColKey", c), g.Key, QStringLiteral("Col%1").arg(c));
        put(colName("ColHeader", c), g.Header, QStringLiteral("Col %1").arg(c));
        put(colName("ColHeaderId", c), qlonglong(g.HeaderId), qlonglong(0));
        put(colName("ColWidth", c), qlonglong(g.Width), qlonglong(50));
        put(colName("ColAlign", c), g.Align, 0);
        put(colName("ColVisible", c), g.Visible, true);
        put(colName("ColEdit", c), g.Edit, true);
        put(colName("ColEditType", c), g.EditType, int(ColAlfabetico));
        put(colName("ColAdoCampo", c), g.AdoCampo, QString());
        put(colName("ColCatalogo", c), g.Catalogo, QString());
        put(colName("ColCatRestriccion", c), g.CatRestriccion, QString());
        // Tested for validity instead of against a default, so that an empty text or a zero set on
        // purpose is kept.
        if (g.Default.isValid()) bag.insert(colName("ColDefault", c), g.Default);
        put(colName("ColEditAlfabeticoFiltro", c), qlonglong(g.EditAlfabeticoFiltro), qlonglong(0));
        put(colName("ColMayusculas", c), g.Mayusculas, false);
        put(colName("ColNumeroComas", c), g.NumeroComas, false);
        put(colName("ColNumeroFixed", c), g.NumeroFixed, false);
        put(colName("ColNumeroNegativo", c), g.NumeroNegativo, false);
        put(colName("ColNumeroShowCero", c), g.NumeroShowCero, false);
        // compared with what loading supplies when missing, so that false survives a reload
        put(colName("ColPermiteCero", c), g.PermiteCero, true);
        put(colName("ColPasswordChar", c), g.PasswordChar, QString());
        put(colName("ColHelpStatus", c), qlonglong(g.HelpStatus), qlonglong(0));
        put(colName("ColMaxLength", c), g.MaxLength, 0.0);
        put(colName("ColCheckInverted", c), g.CheckInverted, false);
        put(colName("ColList", c), g.List, QString());
        put(colName("ColListData", c), g.ListData, QString());
    }
    return bag;
}
