// nGrid: filling the rows from a SELECT on the library's shared connection.
#include "NewModule.h"
#include "nGrid.h"
#include "nHeader.h"

#include <QScrollBar>
#include <QSqlError>
#include <QTimer>

namespace {
constexpr long kBlock = 1000; // rows reserved at a time
constexpr long kFirst = 20;   // rows of the first batch at least (a screen's worth when more)
constexpr long kPage = 1000;  // rows of a background batch at least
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
    m_asincActive = false;
    m_asincEof = false;
    m_asincRead = 0;
    // The statement is read a page at a time, each page a statement of its own run to its end:
    // a statement left open between the batches would pin the connection's read snapshot
    // (SQLite), and reading every row first would keep them twice and show the first one last.
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';'))) s = s.chopped(1).trimmed();
    // (On lines of their own: a statement that ends in a "--" comment would comment them out.)
    m_asincSql = QStringLiteral("SELECT * FROM (\n") + s + QStringLiteral("\n) AS kv_pagina LIMIT ? OFFSET ?");
    // the first screen at once, the rest in background batches
    if (!readPage(qMax(kFirst, m_rowsVisibles + 1), QStringLiteral("SQLFillAsinc"))) {
        cutStorage();
        return;
    }
    m_asincActive = true;
    if (!m_asincTimer) {
        m_asincTimer = new QTimer(this);
        m_asincTimer->setSingleShot(true);
        m_asincTimer->setInterval(0);
        connect(m_asincTimer, &QTimer::timeout, this, [this] { asincBatch(); });
    }
    handleScrollVert();
    repaintRows();
    m_asincTimer->start();
}

bool nGrid::readPage(long rows, const QString& routine)
{
    nConnection* cnn = NewModule::cnn();
    if (!cnn) {
        NewModule::ManejaError(QStringLiteral("nGrid"), routine, QStringLiteral("No hay conexión a la base de datos."), 10001,
                               m_asincSql);
        return false;
    }
    long n = 0;
    {
        nRecordset rs = cnn->open(m_asincSql, {qlonglong(rows), qlonglong(m_asincRead)});
        if (!rs.ok()) {
            NewModule::ManejaErrorDb(QStringLiteral("nGrid"), routine, *cnn, m_asincSql);
            return false;
        }
        for (; !rs.eof(); rs.moveNext()) {
            ++m_rows;
            if (m_rows > m_capRows) reserveRows(m_capRows + kBlock, true);
            copyRecord(rs, m_rows);
            ++n;
        }
    }
    m_asincRead += n;
    if (n < rows) m_asincEof = true;
    return true;
}

void nGrid::endAsinc()
{
    cutStorage();
    m_asincActive = false;
    m_bCancelAsinc = false;
    m_asincSql.clear();
    emit SQLFillAsincFinish();
}

bool nGrid::fillRunning() const
{
    return m_asincActive;
}

void nGrid::asincBatch()
{
    if (!m_asincActive) return;
    const long before = m_rows;
    // Each page runs the statement again and steps over the rows read before it: a page as large
    // as those rows keeps the whole fill linear in the statement's rows, where pages of a fixed
    // size go quadratic (a sort by a column without an index is redone for every page).
    const bool ok = m_asincEof || readPage(qMax(kPage, m_asincRead), QStringLiteral("rstAsinc_FetchProgress"));
    handleScrollVert();
    if (m_rowsVisibles >= before) repaintRows();
    if (!ok || m_asincEof) {
        // completion
        endAsinc();
        handleScrollVert();
        repaintRows();
        return;
    }
    if (m_bCancelAsinc) {
        endAsinc();
        return;
    }
    emit SQLFillAsincPause();
    if (m_asincActive) m_asincTimer->start();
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
