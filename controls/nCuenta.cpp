/*
 * Edits a hierarchical account code as a column of text boxes, one for each blank-separated group
 * of the format, with a description label beside each. A code set from outside or read from a
 * record is split by SetCuenta over the levels; a code typed by the user comes up through
 * levelValidar, which opens or closes the next level and hands the code so far to the account bar
 * on the same form. m_levels, m_labels, m_captions and m_tags run in parallel, indexed from 0,
 * while level numbers start at 1. m_busy marks the time in which the bar is being told, and
 * m_suppress discards one validation after focus has left. The format has to be set before
 * captions, since it fixes how many levels exist.
 */
#include "nCuenta.h"
#include "nBarraCuenta.h"
#include "nControlFactory.h"
#include "nCtlSupport.h"
#include "nText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

TRELMIC_REGISTER_CONTROL(nCuenta)

namespace {
constexpr int kTwips = 15;
// Whole pixels, the remainder dropped: 60 twips give 4.
int px(int twips) { return twips / kTwips; }
} // namespace

nCuenta::nCuenta(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(px(kLabelLeft + kLabelW), px(kLevelH));
    createLevel(1);
    m_tags = QStringList(1);
    connect(qApp, &QApplication::focusChanged, this, &nCuenta::onFocusChanged);
    setCaptionBackColor(16383743);
    m_captionBackColor = 16711422; // a new entry starts with this colour
    layoutLevels();
}

nCuenta::~nCuenta()
{
    // The levels are children deleted by ~QWidget, after this class's own members are gone; a
    // focus change caused by that must no longer reach onFocusChanged.
    disconnect(qApp, nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------------------------
// levels

void nCuenta::createLevel(int i)
{
    // Levels are made strictly in order: i has to be m_levels.size() + 1, because the new pair is
    // appended and copies its look from entry i - 2, the level above.
    auto* t = new nText(this);
    auto* l = new QLabel(this);
    l->setAutoFillBackground(true);
    if (i == 1) {
        t->setGeometry(0, 0, px(kLevelW), px(kLevelH));
        l->setGeometry(px(kLabelLeft), px(kLabelTop), px(kLabelW), px(kLevelH));
    } else {
        // a copy of the level above, one step lower
        nText* up = m_levels[i - 2];
        QLabel* upLabel = m_labels[i - 2];
        t->setGeometry(up->geometry().translated(0, px(kLevelStep)));
        l->setGeometry(upLabel->geometry().translated(0, px(kLevelStep)));
        t->setFont(up->font());
        t->setBackColor(up->BackColor());
        t->setForeColor(up->ForeColor());
        t->setBorderColor(up->BorderColor());
        t->setBorderStyle(up->BorderStyle());
        t->setCaptionFont(up->CaptionFont());
        t->setCaptionForeColor(up->CaptionForeColor());
        t->setCaptionBackColor(up->CaptionBackColor());
        l->setFont(upLabel->font());
        l->setPalette(upLabel->palette());
        t->setCaption(m_captions.value(i - 1));
        t->setCaptionWidth(up->CaptionWidth());
        t->setForeColorModificado(QColor(0, 0, 0));
        t->setCancel(false);
        giveCatalogue(t);
        t->setEditCatalogoNuevos(m_editNuevos);
        t->setEditPermiteCero(true);
        // Tab from a level goes on to the next one, however late the level was made
        QWidget::setTabOrder(up, t);
    }
    t->SearchDatabase = true;
    t->setObjectName(QStringLiteral("nNivel%1").arg(i));
    l->setObjectName(QStringLiteral("Label1%1").arg(i));
    // The handlers capture the box and not its number; levelOf finds the number when the signal
    // comes.
    connect(t, &nText::Validar, this, [this, t](QVariant& v, bool& cancel) { levelValidar(t, v, cancel); });
    connect(t, &nText::Descripcion, this, [this, t](QString& d) {
        const int i = levelOf(t);
        if (QLabel* lb = label(i)) {
            lb->setText(d);
            lb->repaint();
        }
    });
    m_levels << t;
    m_labels << l;
    // Qt does not show a child added to a parent that is already visible, so a level made late is
    // shown here.
    if (isVisible()) {
        t->show();
        l->show();
    }
}

void nCuenta::giveCatalogue(nText* t)
{
    // the entry reports a missing catalogue once itself
    const bool was = t->SearchDatabase;
    // The flag is put back to what it was, not simply to true, so a level whose search was already
    // off stays that way.
    t->SearchDatabase = false;
    t->setCatalogo(m_adoTabla);
    t->SearchDatabase = was;
}

void nCuenta::removeLevel()
{
    // Goes from the end only, so the numbers of the remaining levels, and the pairing of boxes
    // with labels, do not shift.
    delete m_levels.takeLast();
    delete m_labels.takeLast();
}

int nCuenta::levelOf(const QWidget* w) const
{
    // The focus may sit on a widget inside the box, hence the ancestor test. 0 means that w
    // belongs to no level.
    for (int i = 0; i < m_levels.size(); ++i)
        if (w == m_levels[i] || m_levels[i]->isAncestorOf(w)) return i + 1;
    return 0;
}

QString nCuenta::levelText(int i) const
{
    nText* t = nivel(i);
    return t ? t->storedText().toString() : QString();
}

void nCuenta::setLevelText(int i, const QString& v)
{
    if (nText* t = nivel(i)) t->setText(v);
}

void nCuenta::setCuentaFormato(const QString& v)
{
    m_formato = v.trimmed();
    // The blanks decide the number of levels: "999 99 ZZZ" has two, so three levels. An empty
    // format still gives one, so m_levels[0] always exists for the code that relies on it.
    m_maxNivel = int(m_formato.count(QLatin1Char(' '))) + 1;
    // Resizing keeps the captions of levels that remain, and createLevel reads them for new ones.
    m_captions.resize(m_maxNivel);
    m_tags.resize(m_maxNivel);
    m_cuenta.clear();
    for (int i = 1; i <= m_maxNivel; ++i) {
        if (i > m_levels.size()) createLevel(i);
        nText* t = m_levels[i - 1];
        t->setHelpId(m_helpId);
        t->setHelpStatus(m_helpStatus);
        t->setEdit(nText::nivel);
        t->setCuentaFormato(m_formato);
        t->setCuentaMayor(QString());
        // Only the first level can be typed in at first; the others open as the level above them
        // is accepted or a code is set.
        t->setEnabledProperty(i == 1);
        t->show();
        m_labels[i - 1]->clear();
        m_labels[i - 1]->show();
    }
    while (m_levels.size() > m_maxNivel) removeLevel();
    layoutLevels();
}

QString nCuenta::NivelFormato(int p_iNivel) const
{
    const QStringList groups = m_formato.split(QLatin1Char(' '));
    return p_iNivel >= 1 && p_iNivel <= groups.size() ? groups[p_iNivel - 1] : QString();
}

int nCuenta::CuentaWidth(int p_iNivel) const
{
    QString g = NivelFormato(p_iNivel);
    // Letters of the format are swapped for characters that stand for their width: Z is measured
    // as 9 and A as X.
    g.replace(QLatin1Char('Z'), QLatin1Char('9')).replace(QLatin1Char('A'), QLatin1Char('X'));
    const int w = g.isEmpty() ? 0 : QFontMetrics(font()).horizontalAdvance(g);
    // The result is in twips: a group 40 pixels wide gives (40 + 25) * 15 = 975.
    return (w + 25) * kTwips;
}

QString nCuenta::Caption(int n) const
{
    return n >= 1 && n <= m_maxNivel ? m_captions.value(n - 1) : QString();
}

void nCuenta::setCaption(int n, const QString& v)
{
    // Captions beyond the current format are dropped, not kept for later, so the format must be
    // set first.
    if (n < 1 || n > m_maxNivel) return;
    m_captions[n - 1] = v;
    if (nText* t = nivel(n)) t->setCaption(v);
}

void nCuenta::setAdoTabla(const QString& v)
{
    m_adoTabla = v;
    // The levels take the name silently; BuscaTabla then reports a missing catalogue once for the
    // whole entry.
    for (nText* t : std::as_const(m_levels)) giveCatalogue(t);
    BuscaTabla();
}

void nCuenta::BuscaTabla()
{
    // Cleared first, so that an empty or unknown name does not leave the previous catalogue in use
    // by LeerCampo and SQLmake.
    m_iCatalogo = 0;
    if (m_adoTabla.trimmed().isEmpty()) return;
    m_iCatalogo = NewModule::findCatalogo(m_adoTabla.trimmed(), false);
    if (m_iCatalogo == 0)
        NewModule::MsgBox(QStringLiteral("No se encontró el catálogo ") + m_adoTabla + QLatin1Char('.'), NewModule::vbExclamation);
}

void nCuenta::setLabel(const QString& v)
{
    m_label = v.trimmed();
    // Forgets the control found under the old name; labelControl looks for the new one when it is
    // next needed.
    m_labelCtl = nullptr;
}

void nCuenta::setWidthCaption(int v)
{
    if (v < 0) return;
    m_widthCaption = v;
    layoutLevels();
}

void nCuenta::setWidthLabel(int v)
{
    if (v < 0) return;
    m_widthLabel = v;
    layoutLevels();
}

void nCuenta::setCaptionBackColor(qlonglong v)
{
    if (v == m_captionBackColor) return;
    m_captionBackColor = v;
    const QColor c = NewModule::TranslateColor(quint32(v));
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    setAutoFillBackground(true);
    // Levels made later need no such step, as createLevel copies the colours from the level above.
    for (QLabel* l : std::as_const(m_labels)) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::Window, c);
        l->setPalette(lp);
    }
    for (nText* t : std::as_const(m_levels)) t->setCaptionBackColor(c);
}

void nCuenta::setHelpStatus(const QVariant& v)
{
    const qint32 n = NewModule::lVal(v.toString());
    if (n == m_helpStatus) return;
    // Only stored here: the levels receive it, like m_helpId, when setCuentaFormato runs.
    m_helpStatus = n;
}

void nCuenta::setEnabledProperty(bool v)
{
    if (v == isEnabled()) return;
    setEnabled(v);
}

QWidget* nCuenta::ParentForm() const
{
    return m_levels.isEmpty() ? nullptr : m_levels[0]->ParentForm.data();
}

void nCuenta::setParentForm(QWidget* form)
{
    if (form && form->isWindow() && !m_levels.isEmpty()) m_levels[0]->ParentForm = form;
}

// ---------------------------------------------------------------------------------------------
// layout

void nCuenta::resizeEvent(QResizeEvent*)
{
    layoutLevels();
}

void nCuenta::layoutLevels()
{
    // The resize below can come back through resizeEvent; m_laying stops that second pass.
    if (m_laying || m_levels.isEmpty()) return;
    m_laying = true;
    nText* last = m_levels.last();
    // The height is not free: whatever the form asks for, the entry goes back to ending at its
    // last level.
    const int h = last->geometry().bottom() + 1;
    if (height() != h) resize(width(), h);
    // WidthLabel is the share kept for the labels. At 400 pixels wide and 3000 twips (200 pixels),
    // a box at x 0 becomes 200 wide and its label starts at 204 with 196 left.
    const int textW = qMax(0, width() - px(m_widthLabel));
    for (int i = 0; i < m_levels.size(); ++i) {
        nText* t = m_levels[i];
        t->setCaptionWidth(m_widthCaption);
        t->resize(textW, t->height());
        QLabel* l = m_labels[i];
        const int left = t->x() + t->width() + px(60);
        l->setGeometry(left, l->y(), qMax(0, width() - left), l->height());
    }
    m_laying = false;
}

// ---------------------------------------------------------------------------------------------
// codes

QString nCuenta::GetCuenta() const
{
    QString s;
    // Empty levels at the end leave only blanks, which the trim removes: "100", "20" and "" give
    // "100 20".
    for (int i = 1; i <= m_levels.size(); ++i) s += levelText(i) + QLatin1Char(' ');
    return s.trimmed();
}

void nCuenta::setCuenta(const QString& v)
{
    if (m_busy) return; // the bar writes back the code this entry just handed to it
    m_cuenta = v.trimmed();
    SetCuenta(m_cuenta);
}

void nCuenta::SetCuenta(const QString& code, const QString& description, bool withDescription)
{
    const QString c = code.trimmed();
    // Runs of blanks count as one separator here, and an empty code gives no groups, which leaves
    // just the first level open. Groups beyond the last level are ignored.
    const QStringList parts = c.isEmpty() ? QStringList() : c.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int k = int(parts.size());
    QString parent;
    int i = 0;
    for (; i < k && i < m_levels.size(); ++i) {
        nText* t = m_levels[i];
        if (i > 0) parent = parts.mid(0, i).join(QLatin1Char(' '));
        const QString now = (t->CuentaMayor() + QLatin1Char(' ') + levelText(i + 1)).trimmed();
        const QString want = (parent + QLatin1Char(' ') + parts[i]).trimmed();
        // A level whose parent and text already match is left alone. Going from "100 20 3" to "100
        // 20 5", level 2 compares "100 20" with "100 20" and is skipped; level 3 differs and is
        // set. The first level is set every time.
        if (i == 0 || now != want) {
            t->setCuentaMayor(parent);
            // The description belongs to the whole code, so only the level of the last group takes
            // it. The search is off meanwhile, as the text for the label is already at hand.
            if (i == k - 1 && withDescription) {
                t->SearchDatabase = false;
                t->setText(parts[i]);
                t->SearchDatabase = true;
                m_labels[i]->setText(description);
            } else {
                t->setText(parts[i]);
            }
        }
        t->setEnabledProperty(true);
        // m_tags remembers the last text accepted at each level; levelValidar compares with it to
        // tell a real change from a repeated validation.
        m_tags[i] = levelText(i + 1);
    }
    // The level just below the code is emptied but left open, with the code as its parent, so the
    // user can go on to a subaccount. For "100 20" in three levels that is level 3.
    if (i < m_levels.size()) {
        nText* t = m_levels[i];
        t->setCuentaMayor(parts.mid(0, i).join(QLatin1Char(' ')));
        t->setText(QString());
        t->setEnabledProperty(true);
        m_tags[i].clear();
        m_labels[i]->clear();
        ++i;
    }
    // Deeper levels have no parent yet, so they are emptied and closed.
    for (; i < m_levels.size(); ++i) {
        nText* t = m_levels[i];
        t->setCuentaMayor(QString());
        t->setText(QString());
        t->setEnabledProperty(false);
        m_tags[i].clear();
        m_labels[i]->clear();
    }
}

void nCuenta::levelValidar(nText* level, QVariant& value, bool& cancel)
{
    // Set by lostFocus, which has handed the code over itself; the flag is used up by one
    // validation.
    if (m_suppress) {
        cancel = true;
        m_suppress = false;
        return;
    }
    const int i = levelOf(level);
    if (i == 0) return;
    const QString v = value.toString().trimmed();
    // Without a group here, nothing below can form a code, so every deeper level is emptied and
    // closed.
    if (v.isEmpty()) {
        m_tags[i - 1].clear();
        for (int j = i + 1; j <= m_levels.size(); ++j) {
            setLevelText(j, QString());
            m_tags[j - 1].clear();
            m_levels[j - 1]->setEnabledProperty(false);
            m_labels[j - 1]->clear();
        }
    } else if (i < m_levels.size()) {
        const bool changed = v.compare(m_tags[i - 1], Qt::CaseInsensitive) != 0;
        nText* next = m_levels[i];
        // The parent of the next level is the whole code down to this one: with "100" above and
        // "20" typed in level 2, level 3 gets "100 20".
        next->setCuentaMayor(i == 1 ? v : level->CuentaMayor() + QLatin1Char(' ') + v);
        m_tags[i - 1] = v;
        // The group below belonged to the old parent: after "100" becomes "200", a "20" there is
        // cleared. A repeat of the same text, or one differing only in case, keeps it.
        if (changed && !levelText(i + 1).isEmpty()) {
            setLevelText(i + 1, QString());
            m_tags[i].clear();
            m_labels[i]->clear();
        }
        // CuentaNueva() closes the next level whatever the settings; NIVELA() does so only while
        // m_editNuevos is off.
        const bool closed = (!m_editNuevos && level->NIVELA()) || level->CuentaNueva();
        next->setEnabledProperty(!closed);
        for (int j = i + 2; j <= m_levels.size(); ++j) m_levels[j - 1]->setEnabledProperty(false);
    } else {
        m_tags[i - 1] = v;
    }
    QString code;
    // Takes the levels above plus the value being validated, not the stored text of this level.
    // Deeper levels are left out: accepting "20" under "100" gives "100 20" even when level 3 has
    // text.
    for (int j = 1; j < i; ++j) code += levelText(j) + QLatin1Char(' ');
    m_cuenta = (code + v).trimmed();
    handToBar();
}

void nCuenta::handToBar()
{
    // While this is set, setCuenta ignores the bar's echo and LeerCampo refuses to read, so the
    // levels are not rewritten in the middle of a validation.
    m_busy = true;
    if (nBarraCuenta* b = bar()) b->setCuenta(m_cuenta);
    m_busy = false;
}

// ---------------------------------------------------------------------------------------------
// record and statement

bool nCuenta::LeerCampo(nRecordset& p_rstData)
{
    if (m_busy) {
        NewModule::MsgBox(QStringLiteral("Error. No se pudo leer el campo."), NewModule::vbCritical,
                          QStringLiteral("Error del sistema"));
        return false;
    }
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    if (!c) return false;
    if (!p_rstData.ok()) {
        setCuenta(QString());
        return false;
    }
    // At the end of the rows the entry is emptied, unless AdoMantenerDato asks to keep what it
    // shows; either way the result is false.
    if (p_rstData.eof()) {
        if (!m_adoMantenerDato) setCuenta(QString());
        return false;
    }
    if (!p_rstData.hasField(c->CampoClave) || p_rstData.isNull(c->CampoClave)) {
        setCuenta(QString());
        // A Null key counts as a successful read of an empty code; a missing field is a failure.
        return p_rstData.hasField(c->CampoClave);
    }
    m_cuenta = p_rstData.text(c->CampoClave).trimmed();
    // With the description in the same row, the last level's label is filled from it; otherwise
    // that level is set by the ordinary route.
    const bool hasDesc = p_rstData.hasField(c->CampoDescripcion);
    SetCuenta(m_cuenta, hasDesc ? p_rstData.text(c->CampoDescripcion) : QString(), hasDesc);
    return true;
}

void nCuenta::SQLmake(QString& p_sSQL, int p_esUpdate)
{
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    if (!c) {
        NewModule::MsgBox(QStringLiteral("No se ha definido el catálogo."), NewModule::vbExclamation);
        return;
    }
    const QString code = GetCuenta();
    const QString quoted = NewModule::quoteText(code);
    // The level number is the number of groups: "100 20" has one blank and gives 2. An empty code
    // gives 1.
    const QString n = QString::number(code.count(QLatin1Char(' ')) + 1);
    // sqlCurrentStatus defers to the mode shared by the whole program; any other value is taken as
    // given.
    const int mode = p_esUpdate == sqlCurrentStatus ? NewModule::shared().gEsUpdate : p_esUpdate;
    // For an update the caller has written everything up to the WHERE; an empty text is left
    // empty.
    if (mode == sqlUpdate) {
        if (!p_sSQL.isEmpty())
            p_sSQL += QStringLiteral(" WHERE [") + c->CampoClave + QStringLiteral("] = ") + quoted + QStringLiteral(" AND NIVEL = ") + n;
    } else if (mode == sqlInsert) {
        if (p_sSQL.isEmpty()) {
            p_sSQL = QStringLiteral("INSERT INTO [") + c->Tabla + QStringLiteral("] ([") + c->CampoClave +
                     QStringLiteral("], NIVEL) VALUES (") + quoted + QStringLiteral(", ") + n + QStringLiteral(")");
        } else {
            // Puts key and level first in both lists of the caller's INSERT: (NOMBRE) VALUES ('X')
            // becomes ([key], NIVEL, NOMBRE) VALUES (code, 2, 'X'). It relies on the first
            // parenthesis opening the column list and the next one the values, so the names must
            // contain none.
            const qsizetype a = p_sSQL.indexOf(QLatin1Char('('));
            if (a < 0) return;
            p_sSQL.insert(a + 1, QStringLiteral("[") + c->CampoClave + QStringLiteral("], NIVEL, "));
            // The 10 is the length of "], NIVEL, " after the field name; the search thus resumes
            // at the last inserted character and cannot stop at a parenthesis within that name.
            const qsizetype b = p_sSQL.indexOf(QLatin1Char('('), a + 1 + c->CampoClave.length() + 10);
            if (b < 0) return;
            p_sSQL.insert(b + 1, quoted + QStringLiteral(", ") + n + QStringLiteral(", "));
        }
    } else {
        NewModule::MsgBox(QStringLiteral("Error con esupdate, al parecer no se ha inicializado ") + QString::number(mode),
                          NewModule::vbExclamation);
    }
}

// ---------------------------------------------------------------------------------------------
// companions and focus

nBarraCuenta* nCuenta::bar()
{
    // Searched again on each call until one is found, so a bar created after this entry is still
    // picked up.
    if (!m_bar) m_bar = qobject_cast<nBarraCuenta*>(nCtl::findOnForm(this, "nBarraCuenta"));
    return m_bar;
}

QWidget* nCuenta::labelControl()
{
    if (m_labelCtl || m_label.isEmpty()) return m_labelCtl;
    QWidget* form = nCtl::hostForm(this);
    if (!form) return nullptr;
    // Object names are compared without regard to case, which findChild by name would not do.
    for (QWidget* w : form->findChildren<QWidget*>())
        if (w->objectName().compare(m_label, Qt::CaseInsensitive) == 0) {
            m_labelCtl = w;
            break;
        }
    return m_labelCtl;
}

void nCuenta::onFocusChanged(QWidget* old, QWidget* now)
{
    // The signal comes for the whole application. Only a move across the entry's border calls
    // gotFocus or lostFocus; a move between levels just updates m_lastLevel. A null now, as when
    // the application loses the focus, counts as leaving.
    const bool wasIn = old && isAncestorOf(old);
    const bool isIn = now && isAncestorOf(now);
    if (isIn) {
        const int i = levelOf(now);
        if (i > 0) m_lastLevel = i;
    }
    if (isIn && !wasIn && !m_hasFocus) gotFocus();
    else if (wasIn && !isIn && m_hasFocus) lostFocus();
}

void nCuenta::gotFocus()
{
    m_hasFocus = true;
    // Drops a suppression that no validation used up, or the first one of this visit would be
    // refused.
    m_suppress = false;
    // The companion label stays hidden while the user is in the entry; lostFocus decides whether
    // it returns.
    if (QWidget* l = labelControl()) l->hide();
}

void nCuenta::lostFocus()
{
    m_hasFocus = false;
    if (QWidget* l = labelControl()) {
        int deepest = 0;
        for (int i = m_levels.size(); i >= 1; --i)
            if (!levelText(i).trimmed().isEmpty()) {
                deepest = i;
                break;
            }
        // The deepest filled level answers for the whole code: the label shows when SQLcveExist is
        // false there. With every level empty it stays hidden.
        if (deepest > 0) l->setVisible(!m_levels[deepest - 1]->SQLcveExist(QVariant()));
    }
    // Leaving from level 1 needs the full code. With "100" and "20" filled, a validation of level
    // 1 would hand over just "100"; here "100 20" is handed over, and m_suppress keeps a following
    // validation from replacing it.
    if (m_lastLevel == 1) {
        m_suppress = true;
        QString code;
        for (int i = 1; i <= m_levels.size(); ++i) {
            const QString t = levelText(i);
            // Stops at the first gap, so a deeper text without its parent does not enter the code.
            if (t.trimmed().isEmpty()) break;
            code += t + QLatin1Char(' ');
        }
        while (code.endsWith(QLatin1Char(' '))) code.chop(1);
        m_cuenta = code;
        handToBar();
    }
}

// ---------------------------------------------------------------------------------------------
// stored properties

void nCuenta::readProperties(const QVariantMap& bag)
{
    auto get = [&bag](const QString& name, const QVariant& def) { return bag.value(name, def); };
    setCaptionBackColor(get(QStringLiteral("CaptionBackColor"), 16383743).toLongLong());
    m_widthCaption = qMax(0, get(QStringLiteral("WidthCaption"), 0).toInt());
    m_widthLabel = qMax(0, get(QStringLiteral("WidthLabel"), 0).toInt());
    m_adoMantenerDato = get(QStringLiteral("AdoMantenerDato"), false).toBool();
    m_editNuevos = get(QStringLiteral("EditNuevos"), true).toBool();
    // Assigned directly, not through setAdoTabla, so that the catalogue is looked up, and a
    // missing one reported, once at the end.
    m_adoTabla = get(QStringLiteral("AdoTabla"), QString()).toString();
    setLabel(get(QStringLiteral("Label"), QString()).toString());
    m_helpId = get(QStringLiteral("HelpId"), 0).toInt();
    setHelpStatus(get(QStringLiteral("HelpStatus"), 0));
    setEnabledProperty(get(QStringLiteral("Enabled"), true).toBool());
    // Comes after the colour, catalogue, help and EditNuevos values because the levels it creates
    // copy them, and before the captions because setCaption refuses levels that do not exist.
    setCuentaFormato(get(QStringLiteral("CuentaFormato"), QString()).toString());
    // the first level
    nText* first = m_levels[0];
    // The first level was made in the constructor, before any property was known, so it gets here
    // what createLevel gives the others. It differs in two points: Cancel is on, and new catalogue
    // entries are allowed whatever EditNuevos says.
    first->setEdit(nText::nivel);
    first->setCancel(true);
    first->setForeColorModificado(QColor(0, 0, 0));
    const QColor back = NewModule::TranslateColor(quint32(m_captionBackColor));
    first->setCaptionBackColor(back);
    QWidget* form = nCtl::hostForm(this);
    if (form && form != this) first->ParentForm = form;
    giveCatalogue(first);
    first->setEditCatalogoNuevos(true);
    first->setEditPermiteCero(true);
    for (int i = 1; i <= m_maxNivel; ++i) setCaption(i, get(QStringLiteral("Caption%1").arg(i), QString()).toString());
    layoutLevels();
    BuscaTabla();
}

QVariantMap nCuenta::writeProperties() const
{
    QVariantMap bag;
    auto put = [&bag](const QString& name, const QVariant& v, const QVariant& def) {
        // Only values that differ from their default are stored. Each default here must equal the
        // one readProperties uses for the same name, or a value left out would come back changed.
        if (v != def) bag.insert(name, v);
    };
    put(QStringLiteral("WidthCaption"), m_widthCaption, 0);
    put(QStringLiteral("WidthLabel"), m_widthLabel, 0);
    put(QStringLiteral("CuentaFormato"), m_formato, QString());
    put(QStringLiteral("Label"), m_label, QString());
    put(QStringLiteral("HelpId"), m_helpId, 0);
    put(QStringLiteral("HelpStatus"), m_helpStatus, 0);
    for (int i = 1; i <= m_maxNivel; ++i) put(QStringLiteral("Caption%1").arg(i), m_captions.value(i - 1), QString());
    put(QStringLiteral("AdoMantenerDato"), m_adoMantenerDato, false);
    put(QStringLiteral("EditNuevos"), m_editNuevos, true);
    put(QStringLiteral("AdoTabla"), m_adoTabla, QString());
    put(QStringLiteral("CaptionBackColor"), m_captionBackColor, qlonglong(16383743));
    put(QStringLiteral("Enabled"), isEnabled(), true);
    return bag;
}
