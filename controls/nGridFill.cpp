// nGrid: filling the rows from a SELECT on the library's shared connection.
#include "NewModule.h"
#include "nGrid.h"
#include "nHeader.h"

#include <QScrollBar>
#include <QSqlError>
#include <QTimer>

namespace {
constexpr long kBlock = 1000; // rows reserved at a time
constexpr long kBatch = 20;   // rows per background batch
} // namespace

void nGrid::copyRecord(nRecordset& rs, long r)
{
    for (long c = 1; c <= m_cols; ++c) {
        const QString& f = m_columns[c - 1].AdoCampo;
        if (f.isEmpty()) continue;
        GridCell& gc = cell(r, c);
        gc.Value = rs.value(f);
        gc.Modificado = false;
    }
}

void nGrid::cutStorage()
{
    reserveRows(qMax(m_rows, 1L), true);
    if (m_rows == 0) reserveRows(1, false);
}

void nGrid::fillSinc(const QString& sql)
{
    m_rows = 0;
    const long oldCols = m_cols;
    Q_UNUSED(oldCols);
    reserveRows(kBlock, false);
    nConnection* cnn = NewModule::cnn();
    nRecordset rs;
    if (cnn) rs = cnn->open(sql);
    if (!cnn || !rs.ok()) {
        const QString title = QStringLiteral("nGrid (SQLFillGridSinc)");
        if (cnn) {
            const nDbError& e = cnn->lastError();
            NewModule::MsgBox(QString::number(e.number) + QStringLiteral("\r\n") + e.description, NewModule::vbCritical, title);
        } else {
            NewModule::MsgBox(QStringLiteral("10001\r\nNo hay conexión a la base de datos."), NewModule::vbCritical, title);
        }
        cutStorage();
        return;
    }
    // a bound field the statement does not return is a failure
    for (long c = 1; c <= m_cols; ++c) {
        const QString& f = m_columns[c - 1].AdoCampo;
        if (!f.isEmpty() && !rs.hasField(f)) {
            NewModule::MsgBox(QStringLiteral("0\r\nNo se encontró el campo ") + f + QLatin1Char('.'), NewModule::vbCritical,
                              QStringLiteral("nGrid (SQLFillGridSinc)"));
            cutStorage();
            return;
        }
    }
    long r = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++r;
        if (r > m_capRows) reserveRows(m_capRows + kBlock, true);
        copyRecord(rs, r);
        m_rows = r;
    }
    m_rows = r;
    cutStorage();
}

void nGrid::fillAsinc(const QString& sql)
{
    m_rows = 0;
    m_row = 1;
    reserveRows(kBlock, false);
    m_rstAsinc.reset();
    nConnection* cnn = NewModule::cnn();
    if (!cnn) {
        NewModule::ManejaError(QStringLiteral("nGrid"), QStringLiteral("SQLFillAsinc"),
                               QStringLiteral("No hay conexión a la base de datos."), 10001, sql);
        cutStorage();
        return;
    }
    auto rs = std::make_unique<nRecordset>(cnn->open(sql));
    if (!rs->ok()) {
        NewModule::ManejaErrorDb(QStringLiteral("nGrid"), QStringLiteral("SQLFillAsinc"), *cnn, sql);
        cutStorage();
        return;
    }
    // The rows come to the grid in batches between events: read into memory first, so that no
    // statement stays open on the shared connection meanwhile.
    rs->detach();
    m_rstAsinc = std::move(rs);
    if (!m_asincTimer) {
        m_asincTimer = new QTimer(this);
        m_asincTimer->setSingleShot(true);
        m_asincTimer->setInterval(0);
        connect(m_asincTimer, &QTimer::timeout, this, [this] { asincBatch(); });
    }
    // the first record at once, the rest in background batches
    if (!m_rstAsinc->eof()) {
        m_rows = 1;
        copyRecord(*m_rstAsinc, 1);
        m_rstAsinc->moveNext();
    }
    handleScrollVert();
    repaintRows();
    m_asincTimer->start();
}

bool nGrid::fillRunning() const
{
    return m_rstAsinc != nullptr;
}

void nGrid::asincBatch()
{
    if (!m_rstAsinc) return;
    const long before = m_rows;
    long n = 0;
    while (!m_rstAsinc->eof() && n < kBatch) {
        ++m_rows;
        if (m_rows > m_capRows) reserveRows(m_capRows + kBlock, true);
        copyRecord(*m_rstAsinc, m_rows);
        m_rstAsinc->moveNext();
        ++n;
    }
    handleScrollVert();
    if (m_rowsVisibles >= before) repaintRows();
    if (m_rstAsinc->eof()) {
        // completion
        cutStorage();
        m_rstAsinc.reset();
        emit SQLFillAsincFinish();
        handleScrollVert();
        repaintRows();
        return;
    }
    if (m_bCancelAsinc) {
        m_bCancelAsinc = false;
        cutStorage();
        m_rstAsinc.reset();
        emit SQLFillAsincFinish();
        return;
    }
    emit SQLFillAsincPause();
    if (m_rstAsinc) m_asincTimer->start();
}

void nGrid::SQLFillGrid(const QString& p_sSQL, bool p_bAscincronous, long p_lSortCol, bool p_bSortCol)
{
    if (m_bRowEdit) CancelEdit(true);
    if (p_bAscincronous) fillAsinc(p_sSQL);
    else fillSinc(p_sSQL);
    m_lSortCol = p_lSortCol;
    m_bSortAsc = p_bSortCol;
    m_hdr->HeaderSort(int(p_lSortCol), p_bSortCol);
    handleScrollVert();
}
