/*
 * A frameless modal dialog for picking one record of a catalogue. Execute builds the query, loads
 * the rows into memory and runs the dialog; typing filters by description, a header click sorts,
 * and accepting puts the key in sClave and the description in sNombre. m_keys and m_descs keep the
 * rows in load order, while m_index holds the row numbers listed, in display order. m_selected is
 * a 1-based position in m_index, 0 for none, so it has to be worked out again whenever m_index
 * changes. The caller sets iCatalogo and the other query fields before Execute.
 */
#include "frmCuenta.h"

#include "NewModule.h"
#include "nBlockCaret_p.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace {

const QColor kSelected(255, 240, 194);
const QColor kSelectedFrame(145, 145, 145);
const QColor kEven(220, 227, 246);
const QColor kOdd(237, 241, 251);

bool isNumericKey(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

// Two numeric keys compare by value, so 9 comes before 10. If either is text, both compare as
// text, where "10" comes before "9".
int compareKeys(const QVariant& a, const QVariant& b)
{
    if (isNumericKey(a) && isNumericKey(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString());
}

} // namespace

// The two-column header; a click sorts.
class frmCuentaHeader : public QWidget {
public:
    explicit frmCuentaHeader(frmCuenta* f) : QWidget(f), m_f(f) {}
    QString caption1 = QStringLiteral("Clave");

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(233, 229, 217));
        p.setPen(QColor(195, 191, 179));
        p.drawLine(0, height() - 1, width(), height() - 1);
        const int w1 = m_f->keyColumnWidth();
        p.setPen(Qt::black);
        const QRect r1(0, 0, w1, height()), r2(w1, 0, width() - w1, height());
        p.drawText(r1, Qt::AlignCenter, caption1);
        p.drawText(r2, Qt::AlignCenter, QStringLiteral("Descripción"));
        p.setPen(QColor(207, 207, 207));
        p.drawLine(w1, 2, w1, height() - 3);
        // sort mark
        const QRect& r = m_f->sortColumn() == 1 ? r1 : r2;
        // The mark sits at the right end of the sorted column and points up for ascending order.
        const int x = r.right() - 12, y = height() / 2;
        QPolygon tri;
        if (m_f->sortAscending())
            tri << QPoint(x, y + 2) << QPoint(x + 6, y + 2) << QPoint(x + 3, y - 2);
        else
            tri << QPoint(x, y - 2) << QPoint(x + 6, y - 2) << QPoint(x + 3, y + 2);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        p.drawPolygon(tri);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        m_f->headerClick(e->position().x() < m_f->keyColumnWidth() ? 1 : 2);
        update();
        // The keys that drive the list are caught on the filter box, so the focus goes back there
        // after a click.
        m_f->filterBox()->setFocus();
    }

private:
    frmCuenta* m_f;
};

// The list area: 11 rows of 17 pixels.
class frmCuentaList : public QWidget {
public:
    explicit frmCuentaList(frmCuenta* f) : QWidget(f), m_f(f) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int top = m_f->scrollValue();
        const int kw = m_f->keyColumnWidth();
        for (int s = 1; s <= frmCuenta::kRows; ++s) {
            // Slots count from 1 under the scroll value: with value 5, slot 1 shows position 6 and
            // slot 11 shows position 16.
            const int pos = top + s;
            const QRect row(0, (s - 1) * frmCuenta::kRowHeight, width(), frmCuenta::kRowHeight);
            if (pos == m_f->selected() && pos <= m_f->listedCount()) {
                p.fillRect(row, kSelected);
                p.setPen(kSelectedFrame);
                p.drawRect(row.adjusted(0, 0, -1, -1));
            } else {
                // The stripes follow the slot, not the record, so they stay in place while the
                // list scrolls. Slots past the end are striped too, but get no text.
                p.fillRect(row, s % 2 == 0 ? kEven : kOdd);
            }
            if (pos > m_f->listedCount()) continue;
            p.setPen(Qt::black);
            // Account codes are aligned left so that their levels line up; other keys are aligned
            // right, as numbers are.
            if (m_f->m_accountMode)
                p.drawText(QRect(3, row.top(), kw - 9, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                           m_f->keyAt(pos));
            else
                p.drawText(QRect(0, row.top(), kw - 15, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                           m_f->keyAt(pos));
            p.drawText(QRect(kw, row.top(), width() - kw, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       m_f->descriptionAt(pos));
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const int slot = int(e->position().y()) / frmCuenta::kRowHeight;
        // A click at y 40 with scroll value 5 falls in slot 2 (40 / 17), which is position 2 + 5 +
        // 1 = 8.
        const int pos = slot + m_f->scrollValue() + 1;
        // A click below the last record keeps the selection as it was.
        if (pos <= m_f->listedCount() && pos != m_f->m_selected) {
            m_f->m_selected = pos;
            update();
        }
        m_f->filterBox()->setFocus();
    }
    // The first press of the double click has already gone through mousePressEvent and selected
    // the row.
    void mouseDoubleClickEvent(QMouseEvent*) override { m_f->accept(); }

private:
    frmCuenta* m_f;
};

frmCuenta::frmCuenta(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    // Measures here are divided by 15 to get pixels: the dialog is 438 x 312.
    setFixedSize(6570 / 15, 4680 / 15);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("txtCuenta"));
    m_filter->setFrame(false);
    m_filter->setGeometry(1425 / 15, 465 / 15 - 2, 4875 / 15, 18);
    // The filter box keeps the focus throughout, and eventFilter takes the list's keys from it.
    m_filter->installEventFilter(this);
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& t) { applyFilter(t); });
    m_caret = new nBlockCaret(m_filter, this);
    connect(m_filter, &QLineEdit::textChanged, this, [this] { placeCaret(); });
    connect(m_filter, &QLineEdit::cursorPositionChanged, this, [this] { placeCaret(); });
    m_header = new frmCuentaHeader(this);
    m_header->setGeometry(120 / 15, 960 / 15, 6315 / 15, 315 / 15);
    m_list = new frmCuentaList(this);
    m_list->setGeometry(120 / 15, 1260 / 15, 6015 / 15, kRows * kRowHeight);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setGeometry(6150 / 15, 1260 / 15, 255 / 15, kRows * kRowHeight);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The enabled state doubles as the sign that the list is longer than the window; scrollValue,
    // ensureVisible and moveSelection rely on it.
    m_scroll->setEnabled(false);
    connect(m_scroll, &QScrollBar::valueChanged, m_list, qOverload<>(&QWidget::update));
    auto* help = new QLabel(QStringLiteral("Enter aceptar / Escape cancelar"), this);
    help->move(180 / 15, 4320 / 15);
    m_count = new QLabel(this);
    m_count->setGeometry(4200 / 15, 4320 / 15, 2200 / 15, 16);
    for (QLabel* l : {help, m_count}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
    }
    help->adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

frmCuenta::~frmCuenta() = default;

QRect frmCuenta::caretRect() const
{
    const int pos = m_filter->cursorPosition();
    const QString t = m_filter->text();
    const QFontMetrics fm(m_filter->font());
    // The block is as wide as the character it stands on, less 2 pixels; at the end of the text an
    // "N" gives the width. The qMax below keeps very narrow characters from giving an empty block.
    const int w = (pos < t.length() ? fm.horizontalAdvance(t.at(pos)) : fm.horizontalAdvance(QLatin1Char('N'))) - 2;
    const QRect at = m_filter->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int h = fm.height();
    return QRect(at.left(), at.top() + (at.height() - h) / 2, qMax(1, w), h);
}

void frmCuenta::placeCaret()
{
    static_cast<nBlockCaret*>(m_caret)->place(caretRect());
}

// Builds the key and description query, in key order; empty when iCatalogo names no entry. In
// account mode without `full`, only accounts of level iNivel are taken, and below level 1 only
// those under sPadre. sRestriction is inserted as it stands, so it must be a bare condition
// without the word WHERE.
QString frmCuenta::buildQuery(bool accountMode, bool full) const
{
    const tCatalogo* c = NewModule::catalogo(iCatalogo);
    if (!c) return QString();
    QString sql = QStringLiteral("Select [") + c->CampoClave + QStringLiteral("],[") + c->CampoDescripcion +
                  QStringLiteral("] From [") + c->Tabla + QStringLiteral("]");
    if (!accountMode) {
        if (!sRestriction.isEmpty()) sql += QStringLiteral(" WHERE ") + sRestriction;
    } else {
        bool where = false;
        if (!full) {
            sql += QStringLiteral(" WHERE NIVEL =") + QString::number(iNivel);
            where = true;
            // One character more than the parent's length is compared, after trimming blanks at
            // the right. With sPadre "1100" the first 5 characters count: "1100 20" gives "1100"
            // and matches, "11005" does not.
            if (iNivel > 1)
                sql += QStringLiteral(" AND RTRIM(SUBSTR([") + c->CampoClave + QStringLiteral("], 1, ") +
                       QString::number(sPadre.length() + 1) + QStringLiteral("))=") + NewModule::quoteText(sPadre);
        }
        if (!sRestriction.isEmpty()) sql += (where ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + sRestriction;
    }
    sql += QStringLiteral(" Order by [") + c->CampoClave + QStringLiteral("]");
    return sql;
}

// Fills the row lists and resets the selection to the first row. The old rows are cleared first,
// so without an open connection the result is false and the list is empty.
bool frmCuenta::loadRows(const QString& sql)
{
    m_keys.clear();
    m_descs.clear();
    m_index.clear();
    m_selected = 0;
    nConnection* c = NewModule::cnn();
    if (!c || !c->isOpen()) return false;
    for (;;) {
        nRecordset rs = c->open(sql);
        if (rs.ok()) {
            for (; !rs.eof(); rs.moveNext()) {
                // The key stays a QVariant, because compareKeys needs its type to sort numbers as
                // numbers.
                m_keys << rs.value(0);
                m_descs << rs.value(1).toString();
            }
            break;
        }
        // Retry runs the same statement again; any other answer leaves the loop with no rows.
        if (NewModule::ManejaErrorDb(QStringLiteral("frmcuenta"), QStringLiteral("Execute"), *c, sql) !=
            NewModule::vbRetry)
            break;
    }
    listAll();
    if (m_selected == 0 && listedCount() > 0) m_selected = 1;
    // The scroll range must be set before sortList, which ends by scrolling to the selected row.
    updateScroll();
    // The query already delivers ascending key order. Another order chosen earlier in this dialog
    // is applied again to the new rows.
    if (!(m_sortColumn == 1 && m_sortAsc)) sortList();
    setCount(true);
    m_list->update();
    return true;
}

void frmCuenta::listAll()
{
    m_index.clear();
    for (int i = 0; i < m_keys.size(); ++i) m_index << i;
}

// Runs the whole choice and returns the key, or an empty text when the user cancels. The first
// argument is not used. exec() blocks until accept or reject has set sClave and sNombre.
QString frmCuenta::Execute(const QString&, bool accountMode, bool full)
{
    sClave.clear();
    sNombre.clear();
    m_accountMode = accountMode;
    auto* header = static_cast<frmCuentaHeader*>(m_header);
    if (accountMode) {
        header->caption1 = QStringLiteral("Cuenta");
        QString mask = sFormat;
        // The format is turned into a sample text to measure: "AAA-ZZ" becomes "XXX-99". Its width
        // plus 10 sets the key column, which is never under 60 pixels.
        mask.replace(QLatin1Char('A'), QLatin1Char('X')).replace(QLatin1Char('Z'), QLatin1Char('9'));
        m_keyWidth = qMax(60, QFontMetrics(m_list->font()).horizontalAdvance(mask) + 10);
    } else {
        header->caption1 = QStringLiteral("Clave");
        m_keyWidth = 60;
    }
    loadRows(buildQuery(accountMode, full));
    m_filter->setFocus();
    exec();
    return sClave;
}

void frmCuenta::applyFilter(const QString& text)
{
    // The row number is remembered instead of the position, since positions change with the
    // filter. With m_index 2, 5, 7 and position 2, row 5 is kept; if the new list is 5, 9, it is
    // selected at position 1.
    const int selectedRow = m_selected > 0 && m_selected <= listedCount() ? m_index[m_selected - 1] : -1;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        listAll();
        // With every row listed in load order, a row's position is its number plus 1.
        m_selected = selectedRow >= 0 ? selectedRow + 1 : (listedCount() > 0 ? 1 : 0);
        updateScroll();
        setCount(false);
        ensureVisible();
    } else {
        // Every word must occur somewhere in the description, in any order and any case: "gen
        // caja" finds "Caja General". Keys are not searched.
        const QStringList words = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        m_index.clear();
        for (int i = 0; i < m_keys.size(); ++i) {
            bool all = true;
            for (const QString& w : words)
                if (!m_descs[i].contains(w, Qt::CaseInsensitive)) {
                    all = false;
                    break;
                }
            if (all) m_index << i;
        }
        const qsizetype kept = m_index.indexOf(selectedRow);
        // When the selected row was filtered out, the first listed row takes its place.
        m_selected = kept >= 0 ? int(kept) + 1 : (listedCount() > 0 ? 1 : 0);
        // The range is renewed before ensureVisible, which reads the scroll bar's state and value.
        updateScroll();
        setCount(false);
        ensureVisible();
    }
    // m_index was rebuilt in load order, so each order other than ascending key has to be made
    // again.
    if (!(m_sortColumn == 1 && m_sortAsc)) sortList();
    m_list->update();
}

void frmCuenta::sortList()
{
    if (listedCount() >= 2) {
        const int selectedRow = m_selected > 0 ? m_index[m_selected - 1] : -1;
        const int col = m_sortColumn;
        const bool asc = m_sortAsc;
        // The comparison is turned round for descending order instead of reversing the list, and
        // the sort is stable, so equal entries keep their relative order either way.
        std::stable_sort(m_index.begin(), m_index.end(), [&](int a, int b) {
            const int c = col == 1 ? compareKeys(m_keys[a], m_keys[b])
                                   : QString::compare(m_descs[a], m_descs[b], Qt::CaseInsensitive);
            return asc ? c < 0 : c > 0;
        });
        // The selection follows its record to the new position.
        if (selectedRow >= 0) m_selected = int(m_index.indexOf(selectedRow)) + 1;
    }
    ensureVisible();
    m_list->update();
}

void frmCuenta::headerClick(int column)
{
    // A second click on the same column turns the direction; a click on the other column keeps it.
    if (column == m_sortColumn)
        m_sortAsc = !m_sortAsc;
    else
        m_sortColumn = column;
    sortList();
    m_header->update();
}

int frmCuenta::scrollValue() const
{
    return m_scroll->isEnabled() ? m_scroll->value() : 0;
}

bool frmCuenta::scrollEnabled() const
{
    return m_scroll->isEnabled();
}

void frmCuenta::updateScroll()
{
    if (listedCount() > kRows) {
        // With 30 records the maximum is 19, where positions 20 to 30 fill the 11 slots.
        m_scroll->setMaximum(listedCount() - kRows);
        m_scroll->setEnabled(true);
    } else {
        m_scroll->setValue(0);
        m_scroll->setEnabled(false);
    }
}

// Scrolls just far enough to show the selection. Visible positions run from value + 1 to value +
// 11: at value 4, position 3 moves the value to 2 and becomes the top row, while position 20 moves
// it to 9 and becomes the bottom row.
void frmCuenta::ensureVisible()
{
    if (!m_scroll->isEnabled() || m_selected == 0) return;
    if (m_scroll->value() >= m_selected)
        m_scroll->setValue(m_selected - 1);
    else if (m_scroll->value() + kRows < m_selected)
        m_scroll->setValue(m_selected - kRows);
}

void frmCuenta::setCount(bool withWord)
{
    QString t = QString::number(listedCount()) + QLatin1Char('/') + QString::number(totalCount());
    if (withWord) t += QStringLiteral(" Registros");
    m_count->setText(t);
}

QString frmCuenta::countText() const
{
    return m_count->text();
}

QString frmCuenta::keyAt(int position) const
{
    // Positions outside the list, including 0 for no selection, give an empty text instead of
    // indexing m_index.
    if (position < 1 || position > listedCount()) return QString();
    return m_keys[m_index[position - 1]].toString();
}

QString frmCuenta::descriptionAt(int position) const
{
    if (position < 1 || position > listedCount()) return QString();
    return m_descs[m_index[position - 1]];
}

// Moves by delta and stops at the first or last record: from position 3 of 8, Page Down goes to 8.
void frmCuenta::moveSelection(int delta)
{
    const int n = listedCount();
    if (n == 0) return;
    int pos = m_selected + delta;
    if (pos > n) pos = n;
    if (pos < 1) pos = 1;
    if (pos == m_selected) return;
    const int old = m_selected;
    m_selected = pos;
    // a page key turns the list by a page: Page Up while the old row was in view (else straight
    // to the new row), Page Down until the end of the list
    if (m_scroll->isEnabled() && (delta == kRows || delta == -kRows)) {
        const int top = m_scroll->value();
        if (delta == -kRows && top > 0)
            m_scroll->setValue(old > top && old <= top + kRows ? qMax(0, top - kRows) : pos - 1);
        else if (delta == kRows && top < m_scroll->maximum())
            m_scroll->setValue(qMin(m_scroll->maximum(), top + kRows));
    }
    // Single steps, and page moves cut short at an end, still need this to bring the row into
    // view.
    ensureVisible();
    m_list->update();
}

void frmCuenta::accept()
{
    // An empty list leaves both results empty, so Execute returns the same as after a cancel.
    if (m_selected > 0 && m_selected <= listedCount()) {
        sClave = keyAt(m_selected);
        sNombre = descriptionAt(m_selected);
    } else {
        sClave.clear();
        sNombre.clear();
    }
    QDialog::accept();
}

// Escape and the close image both come here; clearing the results is what tells the caller that
// nothing was chosen.
void frmCuenta::reject()
{
    sClave.clear();
    sNombre.clear();
    QDialog::reject();
}

bool frmCuenta::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes a key, so the line edit never sees the ones that drive the list.
    // False lets it handle the key as usual.
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: accept(); return true;
        case Qt::Key_Escape: reject(); return true;
        case Qt::Key_Down: moveSelection(1); return true;
        case Qt::Key_Up: moveSelection(-1); return true;
        case Qt::Key_PageDown: moveSelection(kRows); return true;
        case Qt::Key_PageUp: moveSelection(-kRows); return true;
        case Qt::Key_Backspace: return false;
        // Selecting the next character makes the line edit's own insertion replace it: in "caja"
        // with the caret after "c", typing "o" gives "coja". Control characters aren't printable,
        // so shortcuts select nothing.
        default:
            // overtype: the typed character replaces the one after the caret
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !m_filter->hasSelectedText() &&
                m_filter->cursorPosition() < m_filter->text().length())
                m_filter->setSelection(m_filter->cursorPosition(), 1);
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCuenta::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && e->position().y() < 50) {
        m_dragging = true;
        // The offset of the grip within the window is kept, so the window doesn't jump on the
        // first move: pressed at (500, 300) with the window at (400, 280), the offset is (100,
        // 20).
        m_dragFrom = e->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    // the close image
    if (QRect(6180 / 15, 120 / 15, 255 / 15, 195 / 15).contains(e->position().toPoint())) reject();
}

void frmCuenta::mouseMoveEvent(QMouseEvent* e)
{
    if (m_dragging && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - m_dragFrom);
}

void frmCuenta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(51, 64, 124));
    // The white field surrounds the filter box placed in the constructor, so the two geometries
    // have to change together.
    p.fillRect(QRect(1425 / 15 - 4, 465 / 15 - 4, 4875 / 15 + 8, 26), Qt::white);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 8, 300, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Buscar"));
    // close image
    const QRect close(6180 / 15, 120 / 15, 255 / 15, 195 / 15);
    // The cross fills the same rectangle that mousePressEvent tests for closing; move one and the
    // other must follow.
    p.drawLine(close.topLeft(), close.bottomRight());
    p.drawLine(close.topRight(), close.bottomLeft());
}
