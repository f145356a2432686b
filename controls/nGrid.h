#pragma once
// The editable grid of the library: a matrix of cells drawn by the control itself under a header
// strip, edited cell by cell with an in-place text box / check box, or as a whole row through a
// frame of the window's own fields that the grid moves over the edited row.
//
// Events whose name is also a member's name carry the suffix "Event" (RowEditEndEvent,
// CancelEditEvent, CellModificadoEvent, HelpIdEvent); every event argument is by reference.
#include "controls/nConstants.h"
#include "nConnection.h"

#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

class nHeader;
class nCheck;
class nText;
class nFrame;
class QScrollBar;
class QPainter;
class QTimer;
class QSocketNotifier;

enum nGridCellEditType : int {
    ColCheckBox = -1,
    ColAlfabetico = 0,
    Colnumeros = 1,
    ColFecha = 2,
    Colhora = 3,
    ColRFC = 4,
    ColCURP = 5,
    Colnss = 6,
    Colcatalogos = 7,
    Colgetid = 8,
    ColSeleccion = 9,
    ColComboDropDown = 10,
    ColComboList = 11,
    ColArchivoleer = 12,
    ColArchivoGrabar = 13,
    ColDirectorio = 14,
};
enum nGridScrollConstantes : int { BothScrollBars = 0, OnlyVerticalScroll = 1, OnlyHorizontalScroll = 2, NoScrollBars = 3 };
enum nGridLinesConstantes : int { Grueso = 0, Claro = 1, Nada = 2 };

struct GridCell {
    QVariant Value; // invalid QVariant = Empty
    bool Modificado = false;
};

// The grid's cells, row after row, in blocks of 1,024 rows: rows added to a long grid never move
// the rows before it (one contiguous store copies every cell each time it grows: seconds at
// 100,000 rows), and a cell is still found by a shift and a mask.
class GridCells {
public:
    static constexpr size_t kShift = 10, kBlockRows = size_t(1) << kShift, kMask = kBlockRows - 1;
    // rows × cols empty cells
    void assign(size_t rows, size_t cols)
    {
        clear();
        m_cols = cols;
        resize(rows);
    }
    // Keeps the cells of the rows that stay; rows added are empty.
    void resize(size_t rows)
    {
        const size_t blocks = (rows + kMask) >> kShift;
        m_blocks.resize(blocks);
        for (size_t b = 0; b < blocks; ++b) {
            std::vector<GridCell>& v = m_blocks[b];
            const size_t want = std::min(kBlockRows, rows - (b << kShift)) * m_cols;
            if (want > v.capacity()) v.reserve(std::min(kBlockRows * m_cols, std::max(want, 2 * v.size())));
            v.resize(want);
        }
    }
    void clear()
    {
        m_blocks.clear();
        m_cols = 0;
    }
    void swap(GridCells& o) noexcept
    {
        m_blocks.swap(o.m_blocks);
        std::swap(m_cols, o.m_cols);
    }
    // 0-based row and column
    GridCell& at(size_t r, size_t c) { return m_blocks[r >> kShift][(r & kMask) * m_cols + c]; }
    const GridCell& at(size_t r, size_t c) const { return m_blocks[r >> kShift][(r & kMask) * m_cols + c]; }

private:
    size_t m_cols = 0;
    std::vector<std::vector<GridCell>> m_blocks;
};

struct GridColumn {
    QString Key, Header;
    long HeaderId = 0;
    long Width = 50;
    int Align = 0; // header strip order: 0 left, 1 centre, 2 right
    bool Visible = true;
    bool Edit = true;
    long Left = 0;
    QString AdoCampo;
    int EditType = ColAlfabetico;
    long EditAlfabeticoFiltro = 0;
    QString Catalogo, CatRestriccion;
    QVariant Default;
    bool Mayusculas = false, NumeroComas = false, NumeroFixed = false, NumeroNegativo = false, NumeroShowCero = false;
    bool PermiteCero = true; // an empty cell can be left (ends the capture of a new row)
    long HelpStatus = 0;
    double MaxLength = 0;
    QString PasswordChar;
    bool CheckInverted = false;
    QString List, ListData;
};

class nGridSurface;

// A column given by number or by key (or a row given as a number or a text): whatever the host
// passes, kept as a variant.
struct nGridIndex {
    QVariant v;
    nGridIndex(int n) : v(n) {}
    nGridIndex(long n) : v(qlonglong(n)) {}
    nGridIndex(qlonglong n) : v(n) {}
    nGridIndex(double n) : v(n) {}
    nGridIndex(const QString& s) : v(s) {}
    nGridIndex(const char* s) : v(QString::fromUtf8(s)) {}
    nGridIndex(const QVariant& x) : v(x) {}
    QString toString() const { return v.toString(); }
};

class TRELMIC_EXPORT nGrid : public QWidget {
    Q_OBJECT
public:
    explicit nGrid(QWidget* parent = nullptr);
    ~nGrid() override;

    // --- grid-level properties
    bool AdoReload() const { return m_adoReload; }
    void setAdoReload(bool v) { m_adoReload = v; }
    QString AdoRestriccion() const { return m_adoRestriccion; }
    void setAdoRestriccion(const QString& v) { m_adoRestriccion = v; }
    QString AdoTabla() const { return m_adoTabla; }
    void setAdoTabla(const QString& v) { m_adoTabla = v; }
    bool AllowDelete() const { return m_allowDelete; }
    void setAllowDelete(bool v) { m_allowDelete = v; }
    bool AllowEdit() const { return m_allowEdit; }
    void setAllowEdit(bool v);
    bool AllowInsert() const { return m_allowInsert; }
    void setAllowInsert(bool v);
    bool AllowSort() const { return m_allowSort; }
    void setAllowSort(bool v) { m_allowSort = v; }
    bool AlwaysHighLight() const { return m_alwaysHighLight; }
    void setAlwaysHighLight(bool v);
    bool AutoEndCapture() const { return m_autoEndCapture; }
    void setAutoEndCapture(bool v) { m_autoEndCapture = v; }
    long BackColor() const { return m_backColor; }
    void setBackColor(long v);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    long Cols() const { return m_cols; }
    void setCols(long v);
    int FixCols() const { return m_fixCols; }
    void setFixCols(int v);
    QString Frame() const { return m_sFrame[0]; }
    void setFrame(const QString& v);
    QString FrameBottom() const { return m_sFrame[1]; }
    void setFrameBottom(const QString& v);
    int FrameLines() const { return m_frameLines; }
    void setFrameLines(int v) { m_frameLines = v; }
    bool FrameMoveable() const { return m_frameMoveable; }
    void setFrameMoveable(bool v);
    int GridLinesCol() const { return m_gridLinesCol; }
    void setGridLinesCol(int v);
    int GridLinesRow() const { return m_gridLinesRow; }
    void setGridLinesRow(int v);
    int GridLinesShadow() const { return m_gridLinesShadow; }
    void setGridLinesShadow(int v);
    int HeaderLines() const { return m_headerLines; }
    void setHeaderLines(int v);
    long HelpId() const { return m_helpId; }
    void setHelpId(long v) { m_helpId = v; }
    QVariant HelpStatus() const { return m_helpStatus == 0 ? QVariant() : QVariant(qlonglong(m_helpStatus)); }
    void setHelpStatus(const QVariant& v);
    long MaxRows() const { return m_maxRows; }
    void setMaxRows(long v);
    bool ReDraw() const { return m_redraw; }
    void setReDraw(bool v);
    int RowHeight() const { return m_rowHeight; }
    void setRowHeight(int v);
    long Rows() const { return m_rows; }
    void setRows(long v);
    bool RowsFull() const { return m_rowsFull; }
    void setRowsFull(bool v);
    int ScrollBars() const { return m_scrollBars; }
    void setScrollBars(int v);
    long Row() const { return m_row; }
    void setRow(long v);
    long RowsVisibles() const { return m_rowsVisibles; }
    long VerticalScrollBarWidth() const;
    long RowEdit() const { return 0; }

    // --- stored properties as the window keeps them (a value equal to its default is left out;
    // column settings under their property name followed by the column number)
    void readProperties(const QVariantMap& bag);
    QVariantMap writeProperties() const;

    // --- columns
    long CellIndex(const nGridIndex& p_vCol) const;
    QString ColKey(const nGridIndex& c) const;
    void setColKey(const nGridIndex& c, const QString& v);
    QString ColHeader(const nGridIndex& c) const;
    void setColHeader(const nGridIndex& c, const QString& v);
    long ColHeaderId(const nGridIndex& c) const;
    void setColHeaderId(const nGridIndex& c, long v);
    long ColWidth(const nGridIndex& c) const;
    void setColWidth(const nGridIndex& c, long v);
    int ColAlign(const nGridIndex& c) const; // 0 left, 1 right, 2 centre
    void setColAlign(const nGridIndex& c, int v);
    bool ColVisible(const nGridIndex& c) const;
    void setColVisible(const nGridIndex& c, bool v);
    bool ColEdit(const nGridIndex& c) const;
    void setColEdit(const nGridIndex& c, bool v);
    QString ColAdoCampo(const nGridIndex& c) const;
    void setColAdoCampo(const nGridIndex& c, const QString& v);
    int ColEditType(const nGridIndex& c) const;
    void setColEditType(const nGridIndex& c, int v);
    long ColEditAlfabeticoFiltro(const nGridIndex& c) const;
    void setColEditAlfabeticoFiltro(const nGridIndex& c, long v);
    QString ColCatalogo(const nGridIndex& c) const;
    void setColCatalogo(const nGridIndex& c, const QString& v);
    QString ColCatRestriccion(const nGridIndex& c) const;
    void setColCatRestriccion(const nGridIndex& c, const QString& v);
    QVariant ColDefault(const nGridIndex& c) const;
    void setColDefault(const nGridIndex& c, const QVariant& v);
    bool ColMayusculas(const nGridIndex& c) const;
    void setColMayusculas(const nGridIndex& c, bool v);
    bool ColNumeroComas(const nGridIndex& c) const;
    void setColNumeroComas(const nGridIndex& c, bool v);
    bool ColNumeroFixed(const nGridIndex& c) const;
    void setColNumeroFixed(const nGridIndex& c, bool v);
    bool ColNumeroNegativo(const nGridIndex& c) const;
    void setColNumeroNegativo(const nGridIndex& c, bool v);
    bool ColNumeroShowCero(const nGridIndex& c) const;
    void setColNumeroShowCero(const nGridIndex& c, bool v);
    bool ColPermiteCero(const nGridIndex& c) const;
    void setColPermiteCero(const nGridIndex& c, bool v);
    long ColHelpStatus(const nGridIndex& c) const;
    void setColHelpStatus(const nGridIndex& c, long v);
    double ColMaxLength(const nGridIndex& c) const;
    void setColMaxLength(const nGridIndex& c, double v);
    QString ColPasswordChar(const nGridIndex& c) const;
    void setColPasswordChar(const nGridIndex& c, const QString& v);
    bool ColCheckInverted(const nGridIndex& c) const;
    void setColCheckInverted(const nGridIndex& c, bool v);
    QString ColList(const nGridIndex& c) const;
    void setColList(const nGridIndex& c, const QString& v);
    QString ColListData(const nGridIndex& c) const;
    void setColListData(const nGridIndex& c, const QString& v);
    long ColLeft(const nGridIndex& c) const;

    long AddCol(long p_lColBefore = 0);
    void RemoveCol(long p_lCol);

    // --- rows and cells
    long AddRow(long p_lRowBefore = 0);
    void RemoveRow(long p_lRow);
    void RemoveRowPaint(long p_lRow);
    void Clear();
    QVariant TextMatrix(long p_lRow, const nGridIndex& p_vCol) const;
    void setTextMatrix(long p_lRow, const nGridIndex& p_vCol, const QVariant& v);
    QVariant TextRow(long p_lRow, bool p_bOnlyEditRows = false) const;
    bool ValidRowCol(long p_lRow, long p_lCol) const;
    bool CellModificado(long p_lRow, const nGridIndex& p_vCol) const;
    void setCellModificado(long p_lRow, const nGridIndex& p_vCol, bool v);
    long RowColor(const nGridIndex& p_vRow) const;
    void setRowColor(const nGridIndex& p_vRow, long color);
    QString FormatText(long row, long col);
    static QString valueText(const QVariant& v);
    // The whole text of the cell under a point of the rows when its column cuts it, else empty.
    QString cutText(const QPoint& pos);
    long storageRows() const { return m_capRows; } // reserved row capacity

    // --- editing
    void StartEdit();
    bool RequestEdit(long p_lRow);
    void EditCell(long row, long col, bool& Cancel);
    // With true on a cell-mode row the row ends as leaving its last cell forward would: the cell
    // being typed goes through the window's checks (CellEditEnd), RowEditEndEvent is raised and
    // the row stays as typed. False, with the row still open and its editor focused, when the
    // window refused the cell; true when no row edit is left open.
    bool RowEditEnd(bool p_bTerminaEdicion = false);
    // The row still open ends, kept, as the clerk's Tab would end it (the window's save): in its
    // cells as RowEditEnd(true); in the window's own boxes (frame mode) by Tab through the boxes
    // left, each box checked as it is left, the window's own end of the row reached. False, with
    // the row open where it was refused, when a cell or a box kept the focus; true otherwise.
    bool endOpenRow();
    void CancelEdit(bool p_bReturnData = true);
    void FrameSET_CAPTURA(QWidget* frame);
    bool isRowEdit() const { return m_bRowEdit; }
    // True when rows are edited in the grid's own cells (no frame of the window's fields).
    bool editsInCells() { return !findFrame(0); }
    bool isNewRow() const { return m_bNewRow; }
    long editCol() const { return m_lCol; }
    nText* textEditor() const { return m_stxt; }
    nCheck* checkEditor() const { return m_schk; }

    // --- filling
    // Batched (p_bAscincronous): the first screen's rows at once when the engine gives them at
    // once, else as soon as it does (a sort over a column without an index), then a page of rows
    // in each event until SQLFillAsincFinish; no event waits for the engine's whole sort. The
    // statement runs on a session of its own that reads what is committed (a temporary table of
    // the shared connection is not there), unless the shared connection is inside a transaction:
    // then it is read there, whole, at once.
    void SQLFillGrid(const QString& p_sSQL, bool p_bAscincronous = true, long p_lSortCol = 0, bool p_bSortCol = true);
    void CancelFillAsinc();
    bool fillRunning() const;

    // --- scrolling, sorting, drawing
    void EnsureRowVisible(long p_lRow);
    void EnsureColVisible(long p_lCol);
    bool SortColumn(long p_lCol, bool p_bAsc, long p_lLow, long p_lHi);
    void NewSort(long c, bool asc);
    void SwapRows(long a, long b);
    QVariant Refresh();
    void Resize() { layoutGrid(); }
    long sortCol() const { return m_lSortCol; }
    bool sortAsc() const { return m_bSortAsc; }
    long topRow() const; // rows scrolled off the top
    long drawLines() const { return m_drawLines; }
    nHeader* header() const { return m_hdr; }
    // Titles shown whole: every shown column at least as wide as its title as the header paints
    // it, plus the slack (so that no two titles run together).
    void WidenToTitles(int slack = 0);
    // The same, but only into the room the grid leaves free right of its last column; a title is
    // left elided where there is none.
    void WidenToTitlesInFreeRoom();
    QWidget* surface() const;
    QScrollBar* vScroll() const { return m_vScroll; }
    QScrollBar* hScroll() const { return m_hScroll; }
    long RowPlus() const;
    long paintCount() const { return m_paintCount; }
    // Paints the visible rows onto a painter (the drawing area's paint; also used by benchmarks).
    void paintRows(QPainter& p);

signals:
    void Insert(long& iRow, bool& Cancel);
    void Delete(long& iRow, bool& Cancel);
    void Enter(long& iRow);
    void Click(long& iRow);
    void DblClick(long& iRow);
    void RowRequestEdit(long& iRow, long& iCol, bool& Cancel);
    void RowEditBegin(long& iRow, bool& Cancel);
    void RowEditEndEvent(long& iRow, bool& Cancel, bool& Modificado);
    void SQLFillAsincPause();
    void SQLFillAsincFinish();
    void CellEditBegin(long& iRow, long& iCol, bool& Cancel);
    void CellValidate(QVariant& sValue, long& iRow, long& iCol, bool& Cancel);
    void CellModificadoEvent(long& iRow, long& iCol);
    void CellEditEnd(QVariant& vText, long& iRow, long& iCol, int& iLastkey, bool& Cancel, long& iNext);
    void HelpIdEvent(long& iHelp);
    void HelpText(QString& sHelp);
    void ColHelpId(long& iCol, long& iHelp);
    void ColHelpText(long& iCol, QString& sHelp);
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void CancelEditEvent();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class nGridSurface;
    GridCell& cell(long r, long c) { return m_cells.at(size_t(r - 1), size_t(c - 1)); }
    const GridCell& cell(long r, long c) const { return m_cells.at(size_t(r - 1), size_t(c - 1)); }
    void reserveRows(long rows, bool keep = true);
    void reportBadCol(const nGridIndex& c) const;
    void computeLefts(long from = 1);
    void setColumnDefaults(long n);
    void copyColumn(long from, long to);
    void drawRow(long r);
    void repaintRows();
    void handleScrollVert();
    void handleScrollHoriz();
    void layoutGrid();
    void neededBars(bool& vertical, bool& horizontal);
    long columnsRight() const;
    void moveSelRow(long d);
    void keyDown(QKeyEvent* e);
    void keyPress(int ascii);
    void mouseDownRows(const QPoint& pos);
    void gridFocusIn();
    void gridFocusOut();
    bool endRowKeeping();
    // Ends the edit keeping what the row holds, the editors hidden (no event).
    void closeRowKept();
    void headerClick(int& h);
    void hScrolled();
    void picTabGotFocus(int index);
    QWidget* findFrame(int index);
    void placeEditorsAfterScroll();
    long firstEditVisibleCol() const;
    // In a row edited in the window's boxes, moves by Tab from the box that has the focus on to
    // the box over column col; stops where a box keeps the focus or at the last box before it.
    void tabToColumn(QWidget* frame, long col);
    // Places the cell editor on a cell and asks the window (CellEditBegin); false, with nothing
    // shown, when the window refuses the cell.
    bool offerCell(long row, long col, bool& Cancel);
    // The next editable shown column after (or before) col; past the last m_cols + 1, before the first 0.
    long nextEditCol(long col, bool forward) const;
    // Stores what the cell editor of `col` holds when the clerk changed it, raising CellModificado.
    void storeEditedCell(long col, bool textCell, const QVariant& v);
    long cellShift(long col) const;
    bool isFixedCol(long col) const;
    long rowY(long r) const;
    void fillSinc(const QString& sql);
    void fillAsinc(const QString& sql);
    void asincBatch();
    bool startAsinc(const QString& sql, long rows);
    bool startCursor();
    bool startByKeys(const QString& file);
    bool startedReady(int waitMs);
    void waitAsinc();
    bool takeStarted();
    nRecordset firstByKeys(nRecordset& mine);
    bool fetchNext();
    // *waiting: the engine has not given the page yet (nothing read).
    bool readPage(long rows, const QString& routine, bool* waiting);
    long copyRows(nRecordset& rs, long rows);
    void releaseAsinc();
    void endAsinc();
    // The place in rs of each column's bound field (-1: not there, -2: the column has none).
    std::vector<int> boundFields(const nRecordset& rs) const;
    void copyRecord(nRecordset& rs, long r, const std::vector<int>& at);
    void cutStorage();
    int compareRows(long c, long a, long b, bool asc) const;
    void quickSort(long c, bool asc, long lo, long hi);

    // data
    GridCells m_cells;
    QVector<long> m_rowColor;
    QVector<GridCell> m_savedRow;
    QVector<GridColumn> m_columns; // 0-based storage, column n at n - 1
    long m_cols = 0, m_rows = 0, m_capRows = 1;
    long m_row = 1;

    // properties
    bool m_adoReload = false;
    QString m_adoRestriccion, m_adoTabla;
    bool m_allowDelete = true, m_allowEdit = true, m_allowInsert = true, m_allowSort = true;
    bool m_alwaysHighLight = false, m_autoEndCapture = true;
    long m_backColor = 16383743;
    int m_borderStyle = 1;
    int m_fixCols = 0;
    QString m_sFrame[2];
    QPointer<QWidget> m_oFrame[2];
    QPointer<QWidget> m_frameFormerParent;
    int m_frameLines = 0;
    bool m_frameMoveable = false;
    int m_gridLinesCol = Grueso, m_gridLinesRow = Grueso, m_gridLinesShadow = Grueso;
    int m_headerLines = 1;
    long m_helpId = 0, m_helpStatus = 0;
    long m_maxRows = 0;
    bool m_redraw = true;
    int m_rowHeight = 16;
    bool m_rowsFull = false;
    int m_scrollBars = BothScrollBars;
    bool m_vBar = false, m_hBar = false; // bars laid out by the last layout
    long m_rowsVisibles = 1, m_drawLines = 1;

    // edit state
    bool m_bRowEdit = false, m_bNewRow = false, m_bRequesting = false, m_bHasFocus = false;
    // Set while the grid raises the events of closing a cell or a row: a window that ends the row
    // from its handler only stops the edit.
    int m_iClosing = 0;
    // Set while a column is brought into view: the scroll it makes must not bring it again.
    bool m_bScrollingTo = false;
    long m_lCol = 0, m_lPrevRow = 0;
    // The column last clicked, where Enter opens a row that already exists (0: the first editable).
    long m_lColClic = 0, m_lColInicio = 0;

    // sort and fill
    long m_lSortCol = 0;
    bool m_bSortAsc = false;
    bool m_bCancelAsinc = false;
    // The batched fill runs its statement once, on a session of its own, and takes a page of its
    // rows in each event: nothing stays open on the shared connection between batches.
    bool m_asincActive = false, m_asincEof = false;
    // What the fill's session is working on: the first page (the first screen's rows, which an
    // engine sorts without sorting the rest), then the statement's one run, whose first rows
    // take the place of the first page's, then its pages.
    enum class AsincFase { Primera, Cursor, Paginas } m_asincFase = AsincFase::Paginas;
    long m_asincPrimera = 0; // rows of the first page asked for
    QString m_asincSql;
    std::unique_ptr<nConnection> m_asincCnn; // the fill's own session while it runs
    // SQLite, a plain order over one table's columns: the first page is found from the sort keys
    // alone, the table's rows cut among the fill's session and these, which sort at once; then
    // the rows of the keys found are read in the order. (Empty m_asincTabla: not so.)
    std::vector<std::unique_ptr<nConnection>> m_asincPartes;
    QString m_asincTabla, m_asincOrden;
    nRecordset m_asincRs;                    // SQLite: the statement, read on from event to event
    QTimer* m_asincTimer = nullptr;
    // PostgreSQL: the fill's session's socket, watched while the server works (after the session,
    // so that it goes first).
    struct AvisoBorra {
        void operator()(QSocketNotifier* n) const;
    };
    std::unique_ptr<QSocketNotifier, AvisoBorra> m_asincAviso;
    long m_paintCount = 0;

    // parts
    nHeader* m_hdr = nullptr;
    nGridSurface* m_pic = nullptr;
    QScrollBar* m_vScroll = nullptr;
    QScrollBar* m_hScroll = nullptr;
    nText* m_stxt = nullptr;
    nCheck* m_schk = nullptr;
    QWidget* m_picTab[2] = {nullptr, nullptr};
};
