// nGrid: row edits (cell mode with the in-place editors, frame mode with a frame of the
// window's own fields), the capture frame and leaving a cell.
#include "NewModule.h"
#include "nCheck.h"
#include "nCtlSupport.h"
#include "nGrid.h"
#include "nGridSurface_p.h"
#include "nHeader.h"
#include "nText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

QWidget* nGrid::findFrame(int index)
{
    if (m_sFrame[index].isEmpty()) return nullptr;
    if (!m_oFrame[index]) {
        QWidget* form = nCtl::hostForm(this);
        if (!form) return nullptr;
        const auto all = form->findChildren<QWidget*>();
        for (QWidget* w : all) {
            if (w->inherits("nFrame") && w->objectName().compare(m_sFrame[index], Qt::CaseInsensitive) == 0) {
                m_oFrame[index] = w;
                break;
            }
        }
    }
    return m_oFrame[index];
}

void nGrid::FrameSET_CAPTURA(QWidget* frame)
{
    if (m_sFrame[0].isEmpty()) return;
    m_oFrame[0] = frame;
}

namespace {
// Gives a captured frame back to the parent it had before the grid took it.
void giveFrameBack(QWidget* f, QPointer<QWidget>& formerParent)
{
    if (!f || f->property("Tag").toString().isEmpty()) return;
    const QPoint global = f->mapToGlobal(QPoint(0, 0));
    const bool visible = f->isVisible();
    if (formerParent) {
        f->setParent(formerParent);
        f->move(formerParent->mapFromGlobal(global));
        f->setVisible(visible);
    }
    f->setProperty("Tag", QString());
    formerParent = nullptr;
}
} // namespace

void nGrid::setFrame(const QString& v)
{
    if (m_oFrame[0]) giveFrameBack(m_oFrame[0], m_frameFormerParent);
    m_sFrame[0] = v;
    m_oFrame[0] = nullptr;
}

void nGrid::setFrameBottom(const QString& v)
{
    m_sFrame[1] = v;
    m_oFrame[1] = nullptr;
    layoutGrid();
}

void nGrid::setFrameMoveable(bool v)
{
    m_frameMoveable = v;
    if (!v)
        if (QWidget* f = findFrame(0)) giveFrameBack(f, m_frameFormerParent);
}

long nGrid::firstEditVisibleCol() const
{
    for (long c = 1; c <= m_cols; ++c)
        if (m_columns[c - 1].Edit && m_columns[c - 1].Visible) return c;
    return 0;
}

void nGrid::StartEdit()
{
    m_row = 1;
    if (m_rows == 0 && m_allowInsert) m_bNewRow = true;
    RequestEdit(1);
}

bool nGrid::RequestEdit(long r)
{
    if (!m_allowEdit) return false;
    m_bRequesting = true;
    struct Clear {
        bool& f;
        nGrid* g;
        ~Clear()
        {
            f = false;
            g->repaintRows();
        }
    } clearFlag{m_bRequesting, this};

    if (m_bNewRow) {
        if (m_maxRows == 0 || m_rows < m_maxRows) {
            const long at = AddRow(r > m_rows || r < 1 ? 0 : r);
            for (long c = 1; c <= m_cols; ++c)
                if (m_columns[c - 1].Edit) cell(at, c).Modificado = true;
            r = at; // the row added is the one edited (an empty grid's current row may be 0)
        }
        if (r > m_rows) r = m_rows; // at the row limit the last row is edited
    }
    if (r < 1 || r > m_rows) {
        if (m_bRowEdit) {
            m_stxt->hide();
            m_picTab[0]->hide();
            m_picTab[1]->hide();
        }
        m_bRowEdit = false;
        if (r > m_rows) NewModule::SendKeyTab(this);
        else NewModule::SendKeyShiftTab(this);
        return false;
    }
    m_bRowEdit = true;
    m_row = r;
    m_bRequesting = false; // scrolling must take effect
    EnsureRowVisible(r);
    m_bRequesting = true;

    if (QWidget* f = findFrame(0)) {
        long iRow = r, iCol = 0;
        bool cancel = false;
        emit RowRequestEdit(iRow, iCol, cancel);
        if (cancel) {
            m_bRowEdit = false;
            return false;
        }
        if (f->property("Tag").toString().isEmpty()) {
            m_frameFormerParent = f->parentWidget();
            f->setProperty("Tag", QString::number(quintptr(f->parentWidget())));
            f->setParent(m_pic);
        }
        long top = m_vScroll->value();
        if (m_row + m_frameLines > top + m_rowsVisibles && m_frameLines > 0) {
            top = m_row + m_frameLines - m_rowsVisibles;
            m_bRequesting = false;
            if (m_vScroll->maximum() < top) m_vScroll->setMaximum(int(top));
            m_vScroll->setValue(int(top));
            m_bRequesting = true;
        }
        f->move(-1, int((r - m_vScroll->value() - 1) * m_rowHeight));
        f->show();
        f->raise();
        iRow = r;
        bool cancel2 = false;
        emit RowEditBegin(iRow, cancel2);
        if (cancel2) {
            CancelEdit(true);
            return false;
        }
        // Enter on a kept row after a click on one of its cells: the clerk is taken on by Tab,
        // from the box the window opened the row at, to the box over the cell clicked
        if (m_lColInicio > firstEditVisibleCol()) tabToColumn(f, m_lColInicio);
        return true;
    }

    long iRow = r;
    bool cancel = false;
    emit RowEditBegin(iRow, cancel);
    if (cancel) {
        CancelEdit(true);
        return false;
    }
    m_savedRow.resize(m_cols);
    for (long c = 1; c <= m_cols; ++c) m_savedRow[c - 1] = cell(r, c);
    // The row opens at its first shown cell the window lets the user edit (a hidden column is
    // never typed into unseen); Enter on a kept row opens it at the cell the clerk clicked, when
    // that one can be edited.
    bool editable = false;
    const long first = firstEditVisibleCol();
    const bool clicked = first && m_lColInicio > first && m_lColInicio <= m_cols && m_columns[m_lColInicio - 1].Edit &&
                         m_columns[m_lColInicio - 1].Visible;
    m_bRequesting = false;
    QList<long> orden;
    if (clicked) orden << m_lColInicio;
    for (long c = 1; c <= m_cols; ++c)
        if (!(clicked && c == m_lColInicio)) orden << c;
    for (long c : orden) {
        if (!m_columns[c - 1].Edit || !m_columns[c - 1].Visible) continue;
        editable = true;
        bool refused = false;
        if (offerCell(r, c, refused)) {
            drawRow(r);
            return true;
        }
        if (!m_bRowEdit) return false;
    }
    if (editable) CancelEdit(true);
    return false;
}

void nGrid::tabToColumn(QWidget* frame, long col)
{
    if (col < 1 || col > m_cols || !m_columns[col - 1].Visible) return;
    const long left = m_columns[col - 1].Left - cellShift(col), right = left + m_columns[col - 1].Width;
    const auto centre = [this](const QWidget* w) { return w->mapTo(m_pic, QPoint(w->width() / 2, 0)).x(); };
    // the box over the column the clerk can type in (a stop a pixel or two wide is none)
    nText* target = nullptr;
    for (nText* t : frame->findChildren<nText*>()) {
        if (!t->isVisible() || !t->isEnabled() || !(t->focusPolicy() & Qt::TabFocus) || t->width() <= 2) continue;
        const int x = centre(t);
        if (x >= left && x < right) {
            target = t;
            break;
        }
    }
    if (!target) return;
    const long row = m_row;
    for (int guard = 0; guard < 100 && m_bRowEdit && m_row == row; ++guard) {
        QWidget* now = QApplication::focusWidget();
        if (!now || !frame->isAncestorOf(now) || now == target || target->isAncestorOf(now)) return;
        // only forward, never past the box: Tab past the frame's last box would end the row
        nText* box = nullptr;
        for (QWidget* p = now; p && p != frame && !box; p = p->parentWidget()) box = qobject_cast<nText*>(p);
        if (box && centre(box) >= centre(target)) return;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(now, &tab);
        // a box that keeps the focus refused what it holds, and said why
        if (QApplication::focusWidget() == now) return;
    }
}

void nGrid::EditCell(long row, long col, bool& Cancel)
{
    if (col < 1 || col > m_cols || row < 1 || row > m_rows) {
        Cancel = true;
        return;
    }
    if (!offerCell(row, col, Cancel)) CancelEdit(true);
}

bool nGrid::offerCell(long row, long col, bool& Cancel)
{
    m_lCol = col;
    EnsureColVisible(col);
    const long shift = cellShift(col);
    const GridColumn& c = m_columns[col - 1];
    GridCell& gc = cell(row, col);
    const int y = int((row - m_vScroll->value() - 1) * m_rowHeight);
    QWidget* editor = nullptr;
    if (c.EditType >= 0) {
        m_stxt->setEdit(c.EditType);
        m_stxt->setEditMayusculas(c.Mayusculas);
        m_stxt->setEditNumeroComas(c.NumeroComas);
        m_stxt->setEditNumeroFixed(c.NumeroFixed);
        m_stxt->setEditNumeroNegativo(c.NumeroNegativo);
        m_stxt->setEditNumeroShowCero(c.NumeroShowCero);
        m_stxt->setEditPermiteCero(c.PermiteCero);
        m_stxt->setMaxLength(c.MaxLength);
        m_stxt->setCatalogo(c.Catalogo);
        m_stxt->setEditAlfabeticoFiltro(int(c.EditAlfabeticoFiltro));
        m_stxt->setCatRestriccion(c.CatRestriccion);
        m_stxt->setHelpId(int(m_helpId));
        m_stxt->setHelpStatus(qlonglong(c.HelpStatus));
        m_stxt->setGeometry(int(c.Left - shift - 1), y + 1, int(c.Width - 1), m_rowHeight - 2);
        const bool emptyCell = !gc.Value.isValid();
        if (emptyCell && c.Default.isValid()) {
            m_stxt->setText(c.Default);
            m_stxt->setModificado(true);
            m_stxt->setForeColorModificado(QColor(0, 0, 0));
        } else {
            m_stxt->setText(gc.Value.isNull() ? QVariant(QString()) : gc.Value);
            m_stxt->setModificado(gc.Modificado);
            m_stxt->setForeColorModificado(QColor(255, 0, 0));
        }
        m_stxt->restartEntry();
        m_stxt->setForeColor(QColor(0, 0, 0));
        m_stxt->setBackColor(QColor(255, 255, 255));
        m_stxt->setBorderStyle(0);
        editor = m_stxt;
    } else {
        long x = c.Left - shift + 2;
        if (c.Align == scenter) x = c.Left - shift + (c.Width - 13) / 2;
        else if (c.Align == sRigth) x = c.Left + c.Width - shift - 16;
        m_schk->setGeometry(int(x), y + (m_rowHeight - 13) / 2, 13, 13);
        m_schk->setValueInverted(c.CheckInverted);
        bool b = gc.Value.toBool();
        if (gc.Value.typeId() == QMetaType::QString)
            b = gc.Value.toString().toDouble() != 0 ||
                gc.Value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        m_schk->setValue(b);
        m_schk->setModificado(gc.Modificado);
        editor = m_schk;
    }
    long iRow = row, iCol = col;
    emit CellEditBegin(iRow, iCol, Cancel);
    if (Cancel) return false;
    m_picTab[0]->show();
    m_picTab[1]->show();
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void nGrid::storeEditedCell(long col, bool textCell, const QVariant& v)
{
    const bool changed = textCell ? m_stxt->isModificado() : m_schk->Modificado();
    if (!changed || m_row < 1 || m_row > m_rows) return;
    long r2 = m_row, c2 = col;
    emit CellModificadoEvent(r2, c2);
    cell(m_row, col).Value = v;
    cell(m_row, col).Modificado = true;
}

long nGrid::nextEditCol(long col, bool forward) const
{
    if (forward) {
        for (long c = col + 1; c <= m_cols; ++c)
            if (m_columns[c - 1].Edit && m_columns[c - 1].Visible) return c;
        return m_cols + 1;
    }
    for (long c = col - 1; c >= 1; --c)
        if (m_columns[c - 1].Edit && m_columns[c - 1].Visible) return c;
    return 0;
}

namespace {
struct Closing {
    int& n;
    explicit Closing(int& c) : n(c) { ++n; }
    ~Closing() { --n; }
};
} // namespace

void nGrid::picTabGotFocus(int index)
{
    const Closing closing(m_iClosing);
    m_stxt->hide();
    m_schk->hide();
    if (!m_bRowEdit) {
        m_pic->setFocus();
        return;
    }
    const long col = m_lCol;
    const bool textCell = col >= 1 && col <= m_cols && m_columns[col - 1].EditType >= 0;
    if (col == firstEditVisibleCol()) {
        if (index == 0) {
            CancelEdit(true);
            m_pic->setFocus();
            return;
        }
        if (m_autoEndCapture && textCell) {
            const QString t = m_stxt->Text().toString().trimmed();
            if (t.isEmpty()) {
                CancelEdit(true);
                m_pic->setFocus();
                return;
            }
            if (t == QLatin1String("0")) {
                CancelEdit(true);
                NewModule::SendKeyTab(this);
                return;
            }
        }
    }
    QVariant v = textCell ? m_stxt->Text() : QVariant(m_schk->Value());
    int lastKey = textCell ? m_stxt->LastKey() : m_schk->LastKey();
    long iRow = m_row, iCol = col, iNext = 0;
    bool cancel = false;
    emit CellEditEnd(v, iRow, iCol, lastKey, cancel, iNext);
    if (!m_bRowEdit) return;
    if (cancel) {
        m_stxt->show();
        m_stxt->setFocus();
        return;
    }
    storeEditedCell(col, textCell, v);
    long next = iNext;
    const bool forward = next == 0 ? lastKey == 13 || lastKey == 40 : next > col;
    if (next == 0) next = nextEditCol(col, forward);
    // a cell the window refuses for this row is passed over, the way the user was going
    while (next >= 1 && next <= m_cols) {
        bool refused = false;
        if (offerCell(m_row, next, refused)) return;
        if (!m_bRowEdit) {
            // the window ended the row: the grid keeps the focus
            m_pic->setFocus();
            return;
        }
        next = nextEditCol(next, forward);
    }
    if (next <= 0) {
        CancelEdit(true);
        m_pic->setFocus();
        return;
    }
    if (next > m_cols) {
        bool mod = false;
        for (long c = 1; c <= m_cols; ++c)
            if (cell(m_row, c).Modificado) mod = true;
        long r2 = m_row;
        bool cancel2 = false;
        emit RowEditEndEvent(r2, cancel2, mod);
        if (cancel2) {
            CancelEdit(false);
            m_pic->setFocus();
            return;
        }
        // the row is complete: only a row after the last one is new
        m_bNewRow = m_row == m_rows && m_allowInsert;
        m_bRowEdit = false;
        m_picTab[0]->hide();
        m_picTab[1]->hide();
        drawRow(m_row);
        if (!RequestEdit(m_row + 1) && !m_bRowEdit && QApplication::focusWidget() == m_picTab[1]) m_pic->setFocus();
        return;
    }
}

bool nGrid::RowEditEnd(bool p_bTerminaEdicion)
{
    if (!m_bRowEdit) return true;
    QWidget* frame = findFrame(0);
    if (p_bTerminaEdicion && !frame) {
        // a window ending the row from a handler of its closing only stops the edit
        if (m_iClosing > 0) {
            closeRowKept();
            return true;
        }
        return endRowKeeping();
    }
    m_bRowEdit = false;
    if (p_bTerminaEdicion) {
        if (m_frameMoveable && frame) frame->hide();
        repaintRows();
        return true;
    }
    m_bNewRow = m_row == m_rows;
    RequestEdit(m_row + 1);
    return !m_bRowEdit;
}

bool nGrid::endOpenRow()
{
    QWidget* frame = findFrame(0);
    if (!frame) return RowEditEnd(true);
    if (!m_bRowEdit) return true;
    QWidget* f = QApplication::focusWidget();
    if (!f || !frame->isAncestorOf(f)) {
        // the save's button took the focus: back to the box the clerk was typing in, the frame's
        // last focused widget (the box itself, not the part of it that edits, which it may hide)
        QWidget* box = frame->focusWidget();
        while (box && box->parentWidget() != frame) box = box->parentWidget();
        if (!box || !box->isVisible() || !box->isEnabled()) return true;
        box->setFocus(Qt::OtherFocusReason);
        if (!QApplication::focusWidget() || !frame->isAncestorOf(QApplication::focusWidget())) return true;
    }
    const long row = m_row;
    for (int guard = 0; guard < 200 && m_bRowEdit && m_row == row; ++guard) {
        QWidget* now = QApplication::focusWidget();
        if (!now || !frame->isAncestorOf(now)) break;
        // an account's box moves on a level within itself
        nText* box = nullptr;
        for (QWidget* p = now; p && p != frame && !box; p = p->parentWidget()) box = qobject_cast<nText*>(p);
        const int nivel = box ? box->nivelActual() : 0;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(now, &tab);
        // a box that keeps the focus refused what it holds, and said why
        if (m_bRowEdit && m_row == row && QApplication::focusWidget() == now && (!box || box->nivelActual() == nivel)) return false;
    }
    return true;
}

void nGrid::closeRowKept()
{
    const bool focusInside = QApplication::focusWidget() &&
                             (QApplication::focusWidget() == m_stxt || m_stxt->isAncestorOf(QApplication::focusWidget()) ||
                              QApplication::focusWidget() == m_schk || QApplication::focusWidget() == m_picTab[0] ||
                              QApplication::focusWidget() == m_picTab[1]);
    m_bRowEdit = false;
    m_bNewRow = false; // the row added for the edit is a row now
    m_stxt->hide();
    m_schk->hide();
    m_picTab[0]->hide();
    m_picTab[1]->hide();
    if (focusInside) m_pic->setFocus();
    repaintRows();
}

// The row is saved while it is still being typed (the window's save, a close): it ends as Tab out
// of its cell and on past the last one would, with the window's own checks, instead of being
// dropped. Cells the clerk has not reached keep what they hold.
bool nGrid::endRowKeeping()
{
    const Closing closing(m_iClosing);
    const long col = m_lCol;
    const bool textCell = col >= 1 && col <= m_cols && m_columns[col - 1].EditType >= 0;
    const bool open = textCell ? !m_stxt->isHidden() : col >= 1 && col <= m_cols && !m_schk->isHidden();
    if (open) {
        // the box still being typed in checks its text first, as leaving it would
        if (textCell && m_stxt->isEditing() && !m_stxt->doValidate()) {
            m_stxt->setFocus();
            return false;
        }
        if (col == firstEditVisibleCol() && m_autoEndCapture && textCell) {
            const QString t = m_stxt->Text().toString().trimmed();
            if (t.isEmpty() || t == QLatin1String("0")) {
                // an empty first cell is no row: as Tab from it, the capture ends
                CancelEdit(true);
                return true;
            }
        }
        QVariant v = textCell ? m_stxt->Text() : QVariant(m_schk->Value());
        int lastKey = 13;
        long iRow = m_row, iCol = col, iNext = 0;
        bool cancel = false;
        emit CellEditEnd(v, iRow, iCol, lastKey, cancel, iNext);
        if (!m_bRowEdit) return true;
        if (cancel) {
            // the window refused the cell (and said why): the clerk goes on in it
            QWidget* editor = textCell ? static_cast<QWidget*>(m_stxt) : m_schk;
            editor->show();
            editor->setFocus();
            return false;
        }
        storeEditedCell(col, textCell, v);
    }
    bool mod = false;
    for (long c = 1; c <= m_cols; ++c)
        if (m_row >= 1 && m_row <= m_rows && cell(m_row, c).Modificado) mod = true;
    long r2 = m_row;
    bool cancel2 = false;
    emit RowEditEndEvent(r2, cancel2, mod);
    if (!m_bRowEdit) return true;
    closeRowKept();
    if (cancel2) emit CancelEditEvent(); // as a refused end of row: kept as typed, the edit cancelled
    return true;
}

void nGrid::CancelEdit(bool p_bReturnData)
{
    m_bRequesting = false;
    if (!m_bRowEdit) return;
    m_bRowEdit = false;
    if (QWidget* f = findFrame(0)) {
        // the focus in the frame goes back to the grid: hidden with it, it would land on whatever
        // control comes next (a date box whose leaving asks about the edits)
        QWidget* foco = QApplication::focusWidget();
        if (m_frameMoveable && foco && f->isAncestorOf(foco)) m_pic->setFocus(Qt::OtherFocusReason);
        if (m_frameMoveable) f->hide();
        if (m_bNewRow) {
            m_bNewRow = false;
            RemoveRow(m_row);
            if (m_row > 1) --m_row;
        }
    } else {
        m_stxt->hide();
        m_schk->hide();
        m_picTab[0]->hide();
        m_picTab[1]->hide();
        if (p_bReturnData) {
            if (m_bNewRow) {
                m_bNewRow = false;
                RemoveRow(m_row);
            } else if (m_row >= 1 && m_row <= m_rows && m_savedRow.size() == m_cols) {
                for (long c = 1; c <= m_cols; ++c) cell(m_row, c) = m_savedRow[c - 1];
            }
        } else {
            m_bNewRow = false; // a row kept as typed is new no more: the next Enter must not add one
        }
    }
    repaintRows();
    emit CancelEditEvent();
}
