// nText: the item list, the catalogue look-ups and the pop-up list.
#include "nText.h"

#include "NewModule.h"
#include "frmCuenta.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

// The pop-up list under the field: a top-level window that never takes the focus.
class nTextPopUp : public QWidget {
public:
    explicit nTextPopUp(nText* owner)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
        , m_t(owner)
    {
        // Keeps the keyboard in the edit box while the list is open, so typing goes on filtering
        // it.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        scroll = new QScrollBar(Qt::Vertical, this);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->hide();
        // QWidget::update is overloaded; the empty qOverload picks the version without arguments.
        // A repaint is enough on scrolling because top() reads the bar's value afresh.
        QObject::connect(scroll, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    }
    // Child of this window, so Qt deletes it with the window. nText sets its range, value and
    // place directly.
    QScrollBar* scroll;
    int pressed = 0;

    // Never less than 1: an empty list still shows one blank row, and rowAt can divide by the
    // result.
    int rows() const
    {
        return qMax(1, qMin(m_t->visibleCount(), m_t->ComboMax()));
    }
    int rowHeight() const { return qMax(1, m_t->editBox()->height()); }
    // A hidden bar counts as 0 whatever value it still holds, so a list that fits is drawn from
    // its first item.
    int top() const { return scroll->isVisible() ? scroll->value() : 0; }
    // visible position under y, 0 when none
    int rowAt(int y) const
    {
        if (m_t->visibleCount() == 0) return 0;
        // Divides the real window height, border included, by the rows. With height 82, 4 rows,
        // top() 5 and y 45: 45 / 20.5 truncates to 2, so the position is 5 + 2 + 1 = 8.
        const int r = top() + int(y / (double(height()) / rows())) + 1;
        return r > m_t->visibleCount() ? 0 : r;
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        pressed = rowAt(int(e->position().y()));
        // The press only moves the highlight; the choice is made on release, which compares its
        // row with this one.
        m_t->m_posicion = pressed;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    nText* m_t;
};

void nTextPopUp::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(51, 64, 124));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(m_t->font());
    const int e = m_t->Edit();
    const tCatalogo* c = NewModule::catalogo(m_t->catalogoIndex());
    int keyWidth = 0;
    const QFontMetrics fm(m_t->font());
    // A keyWidth above 0 is what switches the rows below to two columns, key and description.
    // Without a catalogue it stays 0 and only the text is drawn.
    if ((e == nText::Catalogos || e == nText::GetId || e == nText::Cuenta || e == nText::nivel) && c)
        keyWidth = fm.horizontalAdvance(QString(qMax<int>(c->AnchoClave, 1), QLatin1Char('0')));
    const int h = rowHeight();
    const int right = width() - (scroll->isVisible() ? scroll->width() : 0);
    QRect row(4, 1, right - 8, h);
    for (int r = 1; r <= rows(); ++r, row.translate(0, h)) {
        const int pos = r + top();
        // Needed for the empty list, where rows() still reports one row.
        if (pos > m_t->visibleCount()) break;
        const bool hi = pos == m_t->selectedRow();
        if (hi) {
            p.fillRect(row.adjusted(-3, 0, 3, 0), QColor(255, 240, 194));
            p.setPen(QColor(195, 191, 179));
            p.drawRect(row.adjusted(-3, 0, 2, -1));
        }
        p.setPen(Qt::black);
        const QString text = m_t->visibleText(pos);
        const QVariant data = m_t->visibleData(pos);
        if (keyWidth > 0) {
            p.drawText(QRect(row.left(), row.top(), keyWidth, h), Qt::AlignLeft | Qt::AlignVCenter, data.toString());
            p.drawText(QRect(row.left() + keyWidth + 3, row.top(), row.width() - keyWidth - 3, h),
                       Qt::AlignLeft | Qt::AlignVCenter, text);
        } else if (e == nText::ComboCatalogo) {
            const int n = qMax(1, m_t->integerDigits());
            // Keys are padded with zeros to a fixed width so that they line up: with n = 3, key 7
            // is drawn as 007.
            const QString key = QStringLiteral("%1").arg(data.toLongLong(), n, 10, QLatin1Char('0'));
            const int kw = fm.horizontalAdvance(QString(n, QLatin1Char('0')));
            p.drawText(QRect(row.left(), row.top(), kw, h), Qt::AlignLeft | Qt::AlignVCenter, key);
            p.drawText(QRect(row.left() + kw + 3, row.top(), row.width() - kw - 3, h), Qt::AlignLeft | Qt::AlignVCenter,
                       text);
        } else {
            p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }
}

void nTextPopUp::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    const int r = rowAt(int(e->position().y()));
    // A click on the blank row of an empty list closes it and empties the edit box, still
    // reporting Click.
    if (m_t->visibleCount() == 0) {
        m_t->HidePopUp();
        m_t->loadTextbox(QString());
        emit m_t->Click();
        return;
    }
    // The button must come up on the row where it went down. Dragging to another row or off the
    // items chooses nothing and leaves the list open.
    if (r == 0 || r != m_t->selectedRow()) return;
    m_t->HidePopUp();
    const int type = m_t->Edit();
    // The combo types put the item's text in the edit box, while the other types put its key there
    // and show the description apart.
    if (type == nText::ComboDropDown || type == nText::ComboList || type == nText::ComboCatalogo) {
        m_t->loadTextbox(m_t->visibleText(r));
        m_t->editBox()->end(false);
    } else {
        // the key goes into the edit box; its description is shown
        m_t->editBox()->setText(m_t->visibleData(r).toString());
        QString d;
        m_t->GetDescripcion(NewModule::lVal(m_t->visibleData(r).toString()), d);
        m_t->ShowDescripcion(d);
    }
    emit m_t->Click();
}

// ---------------------------------------------------------------------------------------------
// item list

void nText::AddItem(const QString& texto, const QVariant& id, const QVariant& dato, int index)
{
    // m_lista holds the items and m_orden the 0-based indexes of those on show, in display order.
    // Positions given to callers are 1-based. An invalid dato is stored as an empty string.
    m_lista.append(Item{dato.isValid() ? dato : QVariant(QString()), texto, id});
    const int item = int(m_lista.size()) - 1;
    if (m_comboSorted == vbUnsorted) {
        // index is a 1-based display position. With three items on show, 2 inserts before the
        // second and 4 adds at the end; a value out of range also adds at the end.
        if (index >= 1 && index <= m_orden.size() + 1)
            m_orden.insert(index - 1, item);
        else
            m_orden.append(item);
    } else {
        m_orden.append(item);
        const int sorted = m_comboSorted;
        // keep the items in text order; the display follows them
        std::stable_sort(m_lista.begin(), m_lista.end(), [sorted](const Item& a, const Item& b) {
            const int c = QString::compare(a.Texto, b.Texto, Qt::CaseInsensitive);
            // Equal texts must give false both ways, as the sort requires a strict order; being
            // stable, it then keeps them in the order they were added.
            return sorted == vbAscendent ? c < 0 : c > 0;
        });
        // Sorting moves the items, so the old indexes no longer point at the same ones. Rebuilding
        // m_orden also brings back the items that a filter had left out.
        m_orden.clear();
        for (int i = 0; i < m_lista.size(); ++i) m_orden << i;
    }
}

// Both lists are emptied together, since an index left in m_orden would point outside m_lista.
void nText::Clear()
{
    m_lista.clear();
    m_orden.clear();
    m_posicion = 0;
    if (m_popUp) m_popUp->scroll->setValue(0);
}

// index is the 1-based place in m_lista, not the row on show. With m_orden {2, 0, 1}, removing
// index 1 takes out the second row, leaves {2, 1} and then renumbers it to {1, 0}.
void nText::RemoveItem(int index)
{
    if (index < 1 || index > m_lista.size()) return;
    if (m_lista.size() == 1) {
        Clear();
        return;
    }
    const int item = index - 1;
    const qsizetype row = m_orden.indexOf(item);
    if (row >= 0) {
        m_orden.removeAt(row);
        // Keeps the highlight on the same item: it is dropped if that item goes and moves up one
        // row if an earlier row goes.
        if (m_posicion == row + 1) m_posicion = 0;
        else if (m_posicion > row + 1) --m_posicion;
    }
    m_lista.removeAt(item);
    for (int& o : m_orden)
        if (o > item) --o;
}

QString nText::List(int index) const
{
    return index >= 1 && index <= m_lista.size() ? m_lista[index - 1].Texto : QString();
}

QVariant nText::ItemData(int index) const
{
    return index >= 1 && index <= m_lista.size() ? m_lista[index - 1].Dato : QVariant();
}

// Returns the 1-based place in m_lista, or 0 for none. During editing it comes from the
// highlighted row; otherwise the stored value is looked up, by text for ComboDropDown and by Dato
// for the other two.
int nText::ListIndex() const
{
    if (m_edit != ComboDropDown && m_edit != ComboList && m_edit != ComboCatalogo) return 0;
    if (m_editing) return m_posicion > 0 && m_posicion <= m_orden.size() ? m_orden[m_posicion - 1] + 1 : 0;
    for (int i = 0; i < m_lista.size(); ++i) {
        if (m_edit == ComboDropDown) {
            // An empty value can match an item with empty text here, while the branch below rules
            // out empty values before comparing.
            if (m_lista[i].Texto.compare(m_text.toString(), Qt::CaseInsensitive) == 0) return i + 1;
        } else if (m_text.isValid() && !m_text.toString().isEmpty() && m_lista[i].Dato == m_text) {
            return i + 1;
        }
    }
    return 0;
}

// A number above the item count is ignored, and zero or less empties the value. m_text and the
// edit box are set together: ComboDropDown stores the text itself, the other two store Dato and
// show the text.
void nText::setListIndex(int n)
{
    if (m_edit != ComboDropDown && m_edit != ComboList && m_edit != ComboCatalogo) return;
    if (n > m_lista.size()) return;
    if (n > 0) {
        m_text = m_edit == ComboDropDown ? QVariant(m_lista[n - 1].Texto) : m_lista[n - 1].Dato;
        loadTextbox(m_lista[n - 1].Texto);
        // The item may be hidden by the current filter; then no row is highlighted, though the
        // value is set.
        const qsizetype row = m_orden.indexOf(n - 1);
        m_posicion = row >= 0 ? int(row) + 1 : 0;
    } else {
        const bool empty = !m_text.isValid() || m_text.toString().isEmpty();
        // Nothing to clear, so the modified state, the list and the screen are left alone.
        if (empty) return;
        m_text = m_edit == ComboDropDown ? QVariant(QString()) : QVariant();
        loadTextbox(QString());
        m_posicion = 0;
    }
    m_modificado = true;
    setModificado(false);
    if (m_editing) HidePopUp();
    update();
}

// Goes through m_orden to reach the item: with m_orden {2, 0}, position 1 is m_lista[2]. An
// invalid position gives an empty text.
QString nText::visibleText(int position) const
{
    return position >= 1 && position <= m_orden.size() ? m_lista[m_orden[position - 1]].Texto : QString();
}

QVariant nText::visibleData(int position) const
{
    return position >= 1 && position <= m_orden.size() ? m_lista[m_orden[position - 1]].Dato : QVariant();
}

// ---------------------------------------------------------------------------------------------
// catalogue look-ups

bool nText::GetDescripcion(qint32 key, QString& desc)
{
    // Cleared first so that a failed look-up never leaves an earlier description in the caller's
    // variable.
    desc.clear();
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    if (!c) return true;
    // The description already held belongs to the key in m_text, so asking for that same key costs
    // no query.
    if (!m_descripcion.isEmpty() && m_text.toInt() == key && m_text.isValid()) {
        desc = m_descripcion;
        return true;
    }
    nConnection* cn = NewModule::cnn();
    if (NewModule::ValidConnection() != 0) return false;
    const QString sql = QStringLiteral("SELECT [") + c->CampoDescripcion + QStringLiteral("] FROM [") + c->Tabla +
                        QStringLiteral("] WHERE [") + c->CampoClave + QStringLiteral("] = ") + QString::number(key) +
                        sqlCond(QStringLiteral(" AND "));
    // Repeats the query for as long as the user answers Retry. A query that works but finds no row
    // ends at once with false.
    for (;;) {
        nRecordset rs = cn->open(sql);
        if (rs.ok()) {
            if (rs.eof()) return false;
            desc = rs.value(0).toString();
            return true;
        }
        if (NewModule::ManejaError(QStringLiteral("nText"), QStringLiteral("GetDescripcion"),
                                   cn->lastError().description, cn->lastError().number,
                                   objectName() + QLatin1Char('\n') + sql) != NewModule::vbRetry)
            return false;
    }
}

namespace {

// " F([D]) LIKE ?" for each word, joined by " AND", its values bound: F compares without regard to
// case or accents (NewModule::textoPlano) on both engines.
struct PalabrasCondicion {
    // Starts with a blank so that it can follow WHERE directly. It is empty when the text has no
    // words, and callers must check that before writing WHERE.
    QString sql;
    // One value for each "?" in sql, in the same order; both must go to the same query.
    QVariantList valores;
};
PalabrasCondicion wordsCondition(const QString& column, const QString& text)
{
    QString t = text;
    // A "%" typed by the user separates words instead of acting as a wildcard: "banco%norte" asks
    // for both words, in any order.
    t.replace(QLatin1Char('%'), QLatin1Char(' '));
    const QStringList words = t.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString f = NewModule::shared().gFuncionPlano;
    PalabrasCondicion c;
    QStringList parts;
    for (const QString& w : words) {
        // Column and word must be folded the same way or they would not match: UPPER with
        // toUpper() when no function is set, otherwise gFuncionPlano with textoPlano. "banco
        // norte" then gives two LIKE conditions with the values %BANCO% and %NORTE%.
        parts << QLatin1Char(' ') + (f.isEmpty() ? QStringLiteral("UPPER") : f) + QStringLiteral("([") + column +
                     QStringLiteral("]) LIKE ?");
        c.valores << QLatin1Char('%') + (f.isEmpty() ? w.toUpper() : NewModule::textoPlano(w)) + QLatin1Char('%');
    }
    c.sql = parts.join(QStringLiteral(" AND"));
    return c;
}

} // namespace

// Succeeds only if exactly one record holds all the words. Then text becomes its full description
// and the key is returned; otherwise the result is 0 and text is untouched.
qint32 nText::FindText(QString& text)
{
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    if (!c || NewModule::ValidConnection() != 0) return 0;
    const PalabrasCondicion words = wordsCondition(c->CampoDescripcion, text);
    if (words.sql.isEmpty()) return 0;
    // Shared by the count and the select below, so both see the same condition and the same bound
    // values.
    const QString cond =
        QStringLiteral("From [") + c->Tabla + QStringLiteral("] WHERE") + words.sql + sqlCond(QStringLiteral(" AND "));
    nConnection* cn = NewModule::cnn();
    const QVariant count = cn->scalar(QStringLiteral("SELECT COUNT(*) ") + cond, words.valores);
    if (!count.isValid() || count.toLongLong() != 1) return 0;
    nRecordset rs = cn->open(QStringLiteral("SELECT [") + c->CampoClave + QStringLiteral("],[") + c->CampoDescripcion +
                             QStringLiteral("] ") + cond, words.valores);
    if (!rs.ok() || rs.eof()) return 0;
    text = rs.value(1).toString();
    return qint32(rs.value(0).toLongLong());
}

// Like FindText, but restricted to one account level, and it returns only the last part of the
// key. An empty result means none or several matched.
QString nText::FindNivel(QString& text, int level)
{
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    if (!c || NewModule::ValidConnection() != 0) return QString();
    const PalabrasCondicion words = wordsCondition(c->CampoDescripcion, text);
    if (words.sql.isEmpty()) return QString();
    QString cond = QStringLiteral("From [") + c->Tabla + QStringLiteral("] WHERE") + words.sql +
                   QStringLiteral(" AND NIVEL = ") + QString::number(level);
    // Takes one character more than the parent code, so that only whole parts match. For parent
    // "100 20" the first seven characters are compared: "100 20 5" trims to "100 20" and matches,
    // "100 205" does not.
    if (level > 1 && !m_cuentaMayor.trimmed().isEmpty())
        cond += QStringLiteral(" AND RTRIM(SUBSTR([") + c->CampoClave + QStringLiteral("], 1, ") +
                QString::number(m_cuentaMayor.trimmed().length() + 1) + QStringLiteral(")) = ") +
                NewModule::quoteText(m_cuentaMayor.trimmed());
    cond += sqlCond(QStringLiteral(" AND "));
    nConnection* cn = NewModule::cnn();
    const QVariant count = cn->scalar(QStringLiteral("SELECT COUNT(*) ") + cond, words.valores);
    if (!count.isValid() || count.toLongLong() != 1) return QString();
    nRecordset rs = cn->open(QStringLiteral("SELECT [") + c->CampoClave + QStringLiteral("],[") + c->CampoDescripcion +
                             QStringLiteral("] ") + cond, words.valores);
    if (!rs.ok() || rs.eof()) return QString();
    text = rs.value(1).toString();
    QString key = rs.value(0).toString();
    while (key.endsWith(QLatin1Char(' '))) key.chop(1);
    // The key holds the whole path, with blanks between its parts: "100 20 5" yields "5". Trailing
    // blanks were cut above, as they would make the last part empty.
    return key.section(QLatin1Char(' '), -1);
}

// Looks for key, or for the field's own value when key is invalid. Types other than Catalogos,
// GetId and nivel have no query here and get false.
bool nText::SQLcveExist(const QVariant& key)
{
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    if (!c || NewModule::ValidConnection() != 0) return false;
    QString sql;
    if (m_edit == Catalogos || m_edit == GetId) {
        const qint32 k = key.isValid() ? NewModule::lVal(key.toString()) : m_text.toInt();
        sql = QStringLiteral("SELECT count(*) as Cant FROM [") + c->Tabla + QStringLiteral("] WHERE [") + c->CampoClave +
              QStringLiteral("]=") + QString::number(k);
    } else if (m_edit == nivel) {
        // Joins parent and own part into the full code. trim removes the leading blank left by an
        // empty parent, which would otherwise count as one level more.
        const QString code =
            (m_cuentaMayor + QLatin1Char(' ') + (key.isValid() ? key.toString() : m_text.toString())).trimmed();
        // The level follows from the blanks in the code: "100 20 5" has two, so NIVEL must be 3.
        // This keeps deeper accounts under the same code out of the count.
        sql = QStringLiteral("SELECT count(*) as Cant from [") + c->Tabla + QStringLiteral("] where RTRIM(SUBSTR([") +
              c->CampoClave + QStringLiteral("], 1, ") + QString::number(code.length() + 1) + QStringLiteral(")) = ") +
              NewModule::quoteText(code) + QStringLiteral(" AND NIVEL = ") +
              QString::number(code.count(QLatin1Char(' ')) + 1);
    } else {
        return false;
    }
    sql += sqlCond(QStringLiteral(" AND "));
    nConnection* cn = NewModule::cnn();
    const QVariant v = cn->scalar(sql);
    // An invalid value means that the query failed, not that the count was 0, so the error and the
    // statement are shown.
    if (!v.isValid()) {
        NewModule::MsgBox(QString::number(cn->lastError().number) + QLatin1Char('\n') + cn->lastError().description,
                          NewModule::vbCritical, QStringLiteral("nText (SQLcveExist)"));
        NewModule::MsgBox(sql, NewModule::vbCritical, QStringLiteral("nText (SQLcveExist)"));
        return false;
    }
    return v.toLongLong() > 0;
}

// Turns what was typed into a key in v and, where known, its description in s. Blank or zero falls
// back in turn to zero itself, the default and the first record; digits are taken as a key and
// anything else as words to search.
bool nText::validateCatalogos(QVariant& v, QString& s)
{
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    const QString t = m_c_text->text().trimmed();
    if (t.isEmpty() || (OnlyDigits(t) == t && t.toLongLong() == 0)) {
        if (m_editPermiteCero) {
            v = qint32(0);
            return true;
        }
        if (m_default.toInt() != 0) {
            v = m_default.toInt();
            // The result is not tested: the default key is accepted even if its description cannot
            // be read, and s is then empty.
            GetDescripcion(m_default.toInt(), s);
            return true;
        }
        if (!c || NewModule::ValidConnection() != 0) return false;
        // First record by key within the field's conditions. The joining word passed to sqlCond is
        // WHERE because no condition comes before it here.
        nRecordset rs = NewModule::cnn()->open(QStringLiteral("SELECT [") + c->CampoClave + QStringLiteral("], [") +
                                               c->CampoDescripcion + QStringLiteral("] FROM [") + c->Tabla +
                                               QStringLiteral("]") + sqlCond(QStringLiteral(" WHERE ")) +
                                               QStringLiteral(" ORDER BY [") + c->CampoClave + QStringLiteral("] ASC"));
        if (!rs.ok() || rs.eof()) return false;
        v = qint32(rs.value(0).toLongLong());
        s = rs.value(1).toString();
        return true;
    }
    if (OnlyDigits(t) == t) {
        const qint32 key = NewModule::lVal(t);
        v = key;
        const bool found = GetDescripcion(key, s);
        // A key without a description is refused unless new keys are allowed; then it is accepted
        // with s empty.
        if (!found && !m_editCatalogoNuevos) return false;
        return true;
    }
    // FindText overwrites its argument with the description found, so it gets a copy that later
    // serves as s.
    QString words = t;
    const qint32 key = FindText(words);
    if (key == 0) {
        loadTextbox(QString());
        return false;
    }
    v = key;
    s = words;
    return true;
}

// Same reading of the entry as validateCatalogos, but it also decides m_nuevo: whether the key
// accepted is a new one rather than an existing record.
bool nText::validateGetId(QVariant& v, QString& s)
{
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    QString t = m_c_text->text().trimmed();
    const bool usable = c && NewModule::ValidConnection() == 0;
    if (t.isEmpty() || (OnlyDigits(t) == t && t.toLongLong() == 0)) {
        // Without a catalogue or connection there is nothing to look up, so numbering starts at 1,
        // as it does for an empty table.
        if (!usable) {
            v = qint32(1);
            m_nuevo = true;
            return true;
        }
        nRecordset rs = NewModule::cnn()->open(QStringLiteral("SELECT [") + c->CampoClave + QStringLiteral("] FROM [") +
                                               c->Tabla + QStringLiteral("]") + sqlCond(QStringLiteral(" WHERE ")) +
                                               QStringLiteral(" ORDER BY [") + c->CampoClave + QStringLiteral("] ASC"));
        if (!rs.ok() || rs.eof()) {
            v = qint32(1);
            m_nuevo = true;
        } else {
            v = qint32(rs.value(0).toLongLong());
            m_nuevo = false;
        }
        return true;
    }
    if (OnlyDigits(t) == t) {
        // Too many digits: the box is cut to the key width and this attempt is refused. With a
        // width of 4, "12345" leaves "1234" in the box.
        if (c && c->AnchoClave > 0 && t.length() > c->AnchoClave) {
            loadTextbox(t.left(c->AnchoClave));
            return false;
        }
        const qint32 key = NewModule::lVal(t);
        v = key;
        if (!usable) {
            m_nuevo = false;
            return true;
        }
        bool visible = true;
        if (m_filtroUsuario.trimmed().isEmpty()) {
            const QVariant n = NewModule::cnn()->scalar(QStringLiteral("SELECT COUNT(*) AS Cant FROM [") + c->Tabla +
                                                        QStringLiteral("] WHERE [") + c->CampoClave +
                                                        QStringLiteral("] = ") + QString::number(key) +
                                                        sqlCond(QStringLiteral(" AND ")));
            m_nuevo = n.toLongLong() == 0;
        } else {
            // the key must exist and pass the user's filter
            const QVariant n = NewModule::cnn()->scalar(
                QStringLiteral("SELECT COUNT(*) FROM [") + c->Tabla + QStringLiteral("] WHERE [") + c->CampoClave +
                QStringLiteral("] = ") + QString::number(key) + QStringLiteral(" AND (") + m_filtroUsuario +
                QStringLiteral(")"));
            m_nuevo = n.toLongLong() == 0;
            // With a user filter, a missing key and one the filter hides both count 0 and cannot
            // be told apart, so neither is visible.
            visible = !m_nuevo;
        }
        // m_nuevo is put back to false before refusing, so that the refused key does not mark the
        // field as new.
        if (m_nuevo && !m_editCatalogoNuevos) {
            m_nuevo = false;
            // confirmed with Enter or Tab: say why the record shown stays
            if (m_lastKey != 0)
                NewModule::MsgBox(QStringLiteral("La clave ") + QString::number(key) + QStringLiteral(" no existe."),
                                  NewModule::vbExclamation);
            return false;
        }
        // Reached with visible false only when a user filter is set and new keys are allowed; the
        // block above has already returned otherwise.
        if (!visible) {
            NewModule::MsgBox(QStringLiteral("No cuenta con permisos suficientes para consultar la información solicitada, "
                                             "por favor verfique."),
                              NewModule::vbInformation, QStringLiteral("Paylorn"));
            m_nuevo = false;
            return false;
        }
        return true;
    }
    QString words = t;
    const qint32 key = FindText(words);
    if (key != 0) {
        v = key;
        m_nuevo = false;
        return true;
    }
    // The words gave no single match. The search window opens only for an entry confirmed by a
    // key, not when m_lastKey is 0.
    if (m_lastKey == 0) return false;
    frmCuenta f(window());
    f.iCatalogo = m_iCatalogo;
    f.sRestriction = m_catRestriccion;
    // Raised only while the window runs, and lowered before the result is tested so that a
    // cancelled search cannot leave it set.
    m_enEvento = true;
    const QString chosen = f.Execute(QString(), false, false);
    m_enEvento = false;
    if (chosen.isEmpty()) return false;
    v = NewModule::lVal(chosen);
    s = f.sNombre;
    m_nuevo = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// filtering and the pop-up

void nText::StartFilterData()
{
    // The highlight is remembered as an index into m_lista, because FilterData rebuilds m_orden
    // and row numbers change. ComboCatalogo is left out.
    const int rememberedItem = m_edit != ComboCatalogo && m_posicion > 0 && m_posicion <= m_orden.size()
                                   ? m_orden[m_posicion - 1]
                                   : -1;
    // catalogue types: a key closes the list, words search
    if (m_edit == Catalogos || m_edit == GetId) {
        const QString left = m_c_text->text().left(m_c_text->cursorPosition());
        if (left.isEmpty() || OnlyDigits(left) == left) {
            const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
            // Typing past the key width cuts the text back to it and puts the caret at its end.
            if (c && c->AnchoClave > 0 && m_c_text->cursorPosition() > c->AnchoClave) {
                loadTextbox(m_c_text->text().left(c->AnchoClave));
                m_c_text->setCursorPosition(c->AnchoClave);
            }
            if (popUpVisible()) HidePopUp();
            return;
        }
        // The items loaded still serve while the text extends the prefix they were read with:
        // after "ban", "banc" is filtered in memory but "bo" needs a new query. An empty prefix
        // loaded everything and serves any text.
        if (!(m_loaded && (m_prefix.isEmpty() || left.startsWith(m_prefix, Qt::CaseInsensitive)))) {
            FillCuentaFull();
            return;
        }
    }
    m_showAll = m_c_text->cursorPosition() == 0;
    FilterData(false);
    // The highlight returns to the same item if it passed the filter; otherwise FilterData's own
    // choice stands.
    if (rememberedItem >= 0) {
        const qsizetype row = m_orden.indexOf(rememberedItem);
        if (row >= 0) m_posicion = int(row) + 1;
    }
    // Typed text need not match an item in this type, so no row is preselected.
    if (m_edit == ComboDropDown) m_posicion = 0;
    ShowPopUp();
    DrawPopUp();
}

// Rebuilds m_orden from m_lista and picks the highlighted row; m_lista itself is not changed. With
// keep, text that matches nothing leaves an empty list instead of being shortened.
void nText::FilterData(bool keep)
{
    m_orden.clear();
    if (m_showAll) {
        for (int i = 0; i < m_lista.size(); ++i) m_orden << i;
        m_posicion = m_orden.isEmpty() ? 0 : qMax(1, qMin(m_posicion, int(m_orden.size())));
        return;
    }
    const QString text = m_c_text->text();
    // A number does not filter: all rows stay and the highlight goes to the greatest Dato not
    // above it. With 10, 20 and 30, typing 25 picks the second row.
    if (m_edit == ComboCatalogo && !text.isEmpty() && text[0].isDigit()) {
        for (int i = 0; i < m_lista.size(); ++i) m_orden << i;
        const qint64 n = OnlyDigits(text.left(m_c_text->cursorPosition())).toLongLong();
        int best = 0;
        double bestValue = 0;
        for (int pos = 1; pos <= m_orden.size(); ++pos) {
            const double d = m_lista[m_orden[pos - 1]].Dato.toDouble();
            if (d <= n && (best == 0 || d > bestValue)) {
                best = pos;
                bestValue = d;
            }
        }
        // Calling MoveSelCombo with 0 moves no further but loads the box and emits Click. If no
        // Dato is low enough, best is 0 and the call raises it to row 1.
        if (best != m_posicion) {
            m_posicion = best;
            MoveSelCombo(0);
        }
        return;
    }
    int caret = m_c_text->cursorPosition();
    // Shortens the text from the right until something matches: with only "Banco" in the list,
    // "banx" fails and "ban" succeeds. At caret 0 there are no words left, so every item passes
    // and the loop ends.
    for (;;) {
        m_orden.clear();
        const QStringList words = text.left(caret).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 0; i < m_lista.size(); ++i) {
            bool all = true;
            for (const QString& w : words)
                if (!m_lista[i].Texto.contains(w, Qt::CaseInsensitive)) {
                    all = false;
                    break;
                }
            if (all) m_orden << i;
        }
        if (!m_orden.isEmpty() || m_edit == ComboDropDown || keep || caret == 0) break;
        // the last character matches nothing: it stops counting
        --caret;
        m_c_text->setCursorPosition(caret);
        // ComboList drops the rejected characters from the box; the other types only move the
        // caret back. The local copy in text keeps left(caret) valid either way.
        if (m_edit == ComboList) {
            loadTextbox(text.left(caret));
            m_c_text->setCursorPosition(caret);
        }
    }
    m_posicion = m_orden.isEmpty() ? 0 : 1;
}

void nText::FillCuentaFull()
{
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    Clear();
    // StartFilterData compares later typing with this prefix to decide whether the items can be
    // reused.
    m_prefix = m_c_text->text().left(m_c_text->cursorPosition());
    m_loaded = true;
    if (!c || NewModule::ValidConnection() != 0) return;
    QString sql = QStringLiteral("Select [") + c->CampoClave + QStringLiteral("],[") + c->CampoDescripcion +
                  QStringLiteral("] From [") + c->Tabla + QStringLiteral("]");
    const PalabrasCondicion words = wordsCondition(c->CampoDescripcion, m_prefix);
    // Tells each later condition whether to begin with WHERE or AND, so every branch that adds one
    // must set it.
    bool where = false;
    if (!words.sql.isEmpty()) {
        sql += QStringLiteral(" where") + words.sql;
        where = true;
    }
    const QString mayor = m_cuentaMayor.trimmed();
    // Accounts are ordered by key whatever m_catOrden says.
    const bool accounts = m_edit == nivel || (m_edit == Cuenta && niveles() > 0);
    if (m_edit == nivel) {
        sql += where ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
        where = true;
        // Lists only the direct children of the parent: for "100" the level is 2, for "100 20" it
        // is 3. Without a parent, the first level is listed.
        if (!mayor.isEmpty())
            sql += QStringLiteral("RTRIM(SUBSTR([") + c->CampoClave + QStringLiteral("], 1, ") + QString::number(mayor.length() + 1) +
                   QStringLiteral(")) = ") + NewModule::quoteText(mayor) + QStringLiteral(" AND NIVEL = ") +
                   QString::number(2 + mayor.count(QLatin1Char(' ')));
        else
            sql += QStringLiteral("NIVEL = 1");
    } else if (m_edit == Cuenta && niveles() > 0) {
        sql += where ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
        where = true;
        // Here the level comes from m_nivel rather than from the blanks in the parent code, and
        // the first level needs no parent.
        if (m_nivel <= 1)
            sql += QStringLiteral("NIVEL = 1");
        else
            sql += QStringLiteral("RTRIM(SUBSTR([") + c->CampoClave + QStringLiteral("], 1, ") + QString::number(mayor.length() + 1) +
                   QStringLiteral(")) = ") + NewModule::quoteText(mayor) + QStringLiteral(" AND NIVEL = ") +
                   QString::number(m_nivel);
    }
    if (!m_catRestriccion.trimmed().isEmpty())
        sql += (where ? QStringLiteral(" and ") : QStringLiteral(" where ")) + m_catRestriccion;
    if (accounts || m_catOrden != Alfabetico_Catalogo)
        sql += QStringLiteral(" order by [") + c->CampoClave + QStringLiteral("] asc");
    else
        sql += QStringLiteral(" order by [") + c->CampoDescripcion + QStringLiteral("] asc");
    nConnection* cn = NewModule::cnn();
    for (;;) {
        nRecordset rs = cn->open(sql, words.valores);
        if (rs.ok()) {
            const qint64 typedKey = OnlyDigits(m_c_text->text()).toLongLong();
            for (; !rs.eof(); rs.moveNext()) {
                Item it;
                if (m_edit == Cuenta || m_edit == nivel) {
                    // Only the last part of an account key is kept, so "100 20 5" is stored as
                    // "5"; the parent is known from the query.
                    it.Dato = rs.value(0).toString().trimmed().section(QLatin1Char(' '), -1);
                } else {
                    it.Dato = rs.value(0);
                }
                it.Texto = rs.value(1).toString();
                m_lista << it;
                m_orden << int(m_lista.size()) - 1;
                // Highlights the record whose key is already in the box. A typedKey of 0 means no
                // digits or zero, and selects nothing.
                if (m_localizaLista && m_edit == Catalogos && typedKey != 0 && it.Dato.toLongLong() == typedKey)
                    m_posicion = int(m_orden.size());
                if (m_localizaLista && m_edit == Cuenta && m_nivel >= 1 &&
                    it.Dato.toString() == nivelCodigo(m_nivel) && !it.Dato.toString().isEmpty())
                    m_posicion = int(m_orden.size());
            }
            break;
        }
        // Nothing was added by the failed query, so a retry starts with an empty list. Without
        // one, the list is shown empty.
        if (NewModule::ManejaError(QStringLiteral("nText"), QStringLiteral("FillCuentaFull"),
                                   cn->lastError().description, cn->lastError().number, sql) != NewModule::vbRetry)
            break;
    }
    // The query has already filtered, so all its rows are shown. If no row was located above, the
    // first one is highlighted.
    m_showAll = true;
    if (m_posicion > m_orden.size()) m_posicion = 0;
    if (m_posicion == 0 && !m_orden.isEmpty()) m_posicion = 1;
    ShowPopUp();
    DrawPopUp();
}

bool nText::popUpVisible() const
{
    return m_popUp && m_popUp->isVisible();
}

void nText::ShowPopUp()
{
    if (!m_popUp) {
        // Created on first use and then kept. It has no parent widget, so the connection below is
        // what deletes it when this field is destroyed.
        m_popUp = new nTextPopUp(this);
        connect(this, &QObject::destroyed, m_popUp, &QObject::deleteLater);
    }
    if (m_popUp->isVisible()) {
        DrawPopUp();
        return;
    }
    const QFontMetrics fm(font());
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    int w = 0;
    if (m_edit == ComboDropDown || m_edit == ComboList || m_edit == ComboCatalogo) {
        // Only the rows on show count for the width, not those filtered out.
        for (int i : m_orden) w = qMax(w, fm.horizontalAdvance(m_lista[i].Texto));
        w += 5;
        if (m_orden.size() > m_comboMax) w += m_popUp->scroll->sizeHint().width();
        // Room for the padded key and the 3-pixel gap that paintEvent leaves before the text.
        if (m_edit == ComboCatalogo) w += fm.horizontalAdvance(QString(qMax(1, integerDigits()), QLatin1Char('0'))) + 3;
    } else if (c) {
        // Catalogue types use the declared column widths, not the texts loaded; with widths 4 and
        // 30 that is 37 times the width of a "1".
        w = fm.horizontalAdvance(QStringLiteral("1")) * (c->AnchoClave + c->AnchoDescripcion + 3);
    }
    const int valueWidth = width() - captionPixels();
    if (valueWidth > w) w = valueWidth;
    const int rows = m_popUp->rows();
    const int h = rows * m_popUp->rowHeight() + 2;
    QPoint topLeft = mapToGlobal(QPoint(captionPixels(), height()));
    const QRect screen = screen_geometry();
    // If the list would pass the bottom of the screen, it opens above the field instead; below, it
    // is also shifted left when it passes the right edge.
    if (topLeft.y() + h > screen.bottom()) topLeft.setY(mapToGlobal(QPoint(0, 0)).y() - h);
    if (topLeft.x() + w > screen.right()) topLeft.setX(qMax(0, screen.right() - w));
    if (topLeft.x() < 0) topLeft.setX(0);
    m_popUp->setGeometry(QRect(topLeft, QSize(w, h)));
    m_popUp->setFont(font());
    QScrollBar* sb = m_popUp->scroll;
    const int sw = sb->sizeHint().width();
    sb->setGeometry(w - sw - 1, 1, sw, h - 2);
    if (m_orden.size() > rows) {
        // Highest position that can be the first row. With 30 items and 8 rows it is 22, which
        // shows items 23 to 30.
        sb->setMaximum(int(m_orden.size()) - rows);
        sb->show();
    } else {
        sb->setValue(0);
        sb->hide();
    }
    m_popUp->show();
    m_popUp->raise();
    // Must follow the range set above, because setValue is limited to the bar's current range.
    EnsureVisible();
}

QRect nText::screen_geometry() const
{
    const QScreen* s = screen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// Neither showing nor hiding the list runs pending events: hiding it is part of ending the entry,
// which a mouse press on another control starts while that press is being delivered; running
// events there would hand the press's queued release to that control before its press.
void nText::HidePopUp()
{
    // The window is hidden, not deleted, and m_orden and m_posicion stay as they are, so the row
    // chosen can still be read afterwards, as mouseReleaseEvent does.
    if (m_popUp) {
        m_popUp->scroll->hide();
        m_popUp->hide();
    }
}

void nText::DrawPopUp()
{
    if (!m_popUp) return;
    if (m_popUp->isVisible()) {
        const int rows = m_popUp->rows();
        const int h = rows * m_popUp->rowHeight() + 2;
        // Filtering changes the number of rows, so the height follows it; the width set by
        // ShowPopUp is kept.
        if (m_popUp->height() != h) m_popUp->resize(m_popUp->width(), h);
        QScrollBar* sb = m_popUp->scroll;
        if (m_orden.size() > rows) {
            // A different maximum means that the number of items on show has changed, so the list
            // goes back to its top; otherwise the scroll position is kept.
            if (sb->maximum() != m_orden.size() - rows) {
                sb->setMaximum(int(m_orden.size()) - rows);
                sb->setValue(0);
            }
            sb->setGeometry(m_popUp->width() - sb->width() - 1, 1, sb->width(), h - 2);
            sb->show();
        } else {
            sb->setValue(0);
            sb->hide();
        }
    }
    m_popUp->update();
}

void nText::EnsureVisible()
{
    if (!m_popUp) return;
    QScrollBar* sb = m_popUp->scroll;
    const int rows = m_popUp->rows();
    if (m_orden.isEmpty() || m_posicion > m_orden.size() + 1) return;
    // Scrolls no more than needed. With 8 rows from the top, position 10 sets the bar to 2 and
    // shows 3 to 10; with the bar at 5, position 2 sets it to 1. No highlight returns to the top.
    if (m_posicion == 0) sb->setValue(0);
    else if (m_posicion <= sb->value()) sb->setValue(m_posicion - 1);
    else if (m_posicion > sb->value() + rows) sb->setValue(qMin(m_posicion - rows, sb->maximum()));
    m_popUp->update();
}

// Moves the highlight by rows and, for the combo types, reports it. FilterData passes 0 after
// setting m_posicion itself, which still forces a repaint.
void nText::MoveSelCombo(int rows)
{
    if (m_orden.isEmpty()) return;
    int pos = m_posicion + rows;
    // Movement stops at the first and last row instead of wrapping round, and from no highlight
    // (0) any upward step lands on row 1.
    pos = qBound(1, pos, int(m_orden.size()));
    const bool changed = pos != m_posicion;
    m_posicion = pos;
    if (popUpVisible()) EnsureVisible();
    if (changed || rows == 0) DrawPopUp();
    // For these types moving through the list leaves the edit box alone and emits no Click.
    if (m_edit == Catalogos || m_edit == GetId || m_edit == Cuenta || m_edit == nivel) return;
    // ComboCatalogo shows the key and ComboList the text. ComboDropDown loads nothing here, but
    // Click is still emitted, even when the row did not change.
    if (m_edit == ComboCatalogo) loadTextbox(visibleData(pos).toString());
    else if (m_edit == ComboList) loadTextbox(visibleText(pos));
    emit Click();
}
