/*
 * Turns a click, a key or a Move call into an action on one catalogue table, all of them entering
 * through doBoton. Actions that leave the record first pass ChecaModificado, which saves or drops
 * pending edits. A read then fetches a detached row and doLeer hands it to the window's fields and
 * to the Leer handler; a save asks the window for its SQL through Grabar. m_registro, the key of
 * the record shown, is the common state from which the reads by key, the save and the delete build
 * their conditions. AdoTabla has to resolve to a catalogue first: while m_catalogo is 0, or in
 * manual mode, the bar runs none of its own table reads or deletes.
 */
#include "nBarra.h"
#include "nGrid.h"
#include "nBarraSimbolo.h"
#include "frmCuenta.h"
#include "nCheck.h"
#include "nControlFactory.h"
#include "nCtlSupport.h"
#include "nText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>

TRELMIC_REGISTER_CONTROL(nBarra)

namespace {
// Indexed by button number, so entry 0 is a blank filler. Entries 12 and 13 are no buttons: they
// are the faces that buttons 10 and 11 show while the record is modified. The text is UTF-8 and
// has to be read with fromUtf8 because of the accent in one caption.
const char* const kCaptions[] = {"",          "Imprimir", "Alta",      "Baja", "Cambio",   "Primero", "Anterior",
                                 "Siguiente", "Último",   "Localizar", "Otro", "Regresar", "Grabar",  "Cancelar"};
const QString kTitleAlta = QStringLiteral("Barra de Control (Alta)");
} // namespace

nBarra::nBarra(QWidget* parent) : QWidget(parent)
{
    // The array has no initializer in the class, so every slot is set here, the unused slot 0
    // included, before a setter or a paint reads it.
    for (bool& e : m_enabled) e = true;
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a mouse button is held, and the hover
    // highlight would not follow the pointer.
    setMouseTracking(true);
    setFont(QFont(QStringLiteral("Tahoma"), 7));
    resize(kButtons * kButtonW, kButtonH + 1);
}

nBarra::~nBarra() = default;

// ---------------------------------------------------------------------------------------------
// properties

void nBarra::setEnableLocalizar(bool v)
{
    m_enableLocalizar = v;
    m_enabled[9] = v;
    update();
}

void nBarra::setEnableImprimir(bool v)
{
    m_enableImprimir = v;
    // While the record is modified button 1 stays off whatever is assigned; the wish is kept in
    // m_enableImprimir and clearModified applies it.
    if (!m_modificado) m_enabled[1] = v;
    update();
}

void nBarra::setEnableBaja(bool v)
{
    m_enableBaja = v;
    // The property and the lit button are kept apart: the button needs both the property and the
    // permission to modify. With modifying off, assigning true leaves the button off, and
    // EnableMODIFICAR(true) lights it later from m_enableBaja.
    m_enabled[3] = v && m_editAllowed;
    update();
}

void nBarra::setEnableAlta(bool v)
{
    m_enableAlta = v;
    m_enabled[2] = v && m_editAllowed;
    update();
}

// Switches the three editing buttons together without touching the window's own EnableAlta and
// EnableBaja choices. Button 4 has no property of its own, so it follows the permission alone.
void nBarra::EnableMODIFICAR(bool enabled)
{
    m_editAllowed = enabled;
    m_enabled[2] = enabled && m_enableAlta;
    m_enabled[3] = enabled && m_enableBaja;
    m_enabled[4] = enabled;
}

void nBarra::setModificado(bool v)
{
    // With modifying off the mark cannot be changed from outside in either direction; the bar's
    // own actions reset it through clearModified, which does not look at the permission.
    if (!m_editAllowed) return;
    if (v) {
        if (!m_modificado) {
            m_modificado = true;
            // Printing is held back while there are unsaved edits. The change of m_modificado also
            // swaps the faces of buttons 10 and 11, hence the repaint.
            m_enabled[1] = false;
            update();
        }
    } else {
        clearModified();
    }
}

void nBarra::clearModified()
{
    if (!m_modificado) return;
    m_modificado = false;
    m_enabled[1] = m_enableImprimir;
    update();
}

void nBarra::setAdoTabla(const QString& v)
{
    m_adoTabla = v.trimmed();
    if (!m_manual) buscaCatalogo();
}

void nBarra::buscaCatalogo()
{
    // The result is an index in which 0 means not found, and the rest of the class tests it that
    // way. An empty table name gives no message, since a bar may have none assigned yet.
    m_catalogo = NewModule::findCatalogo(m_adoTabla, catalogueByTableToo());
    if (m_catalogo == 0 && !m_adoTabla.isEmpty())
        NewModule::MsgBox(QStringLiteral("No se encontró el catálogo ") + m_adoTabla + QLatin1Char('.'),
                          NewModule::vbExclamation);
}

QString nBarra::T() const
{
    // A catalogue that cannot be resolved yields an empty name, which would make broken SQL, so
    // methods that build a statement test m_catalogo beforehand.
    const tCatalogo* c = NewModule::catalogo(m_catalogo);
    return c ? c->Tabla : QString();
}

QString nBarra::K() const
{
    const tCatalogo* c = NewModule::catalogo(m_catalogo);
    return c ? c->CampoClave : QString();
}

bool nBarra::usable() const
{
    return NewModule::ValidConnection() == 0;
}

nText* nBarra::keyField()
{
    // The field found is remembered in a QPointer, which turns null when the widget is destroyed;
    // the search then runs again. The first nText of the window in GetId mode wins, and a window
    // without one gives null, which callers have to test.
    if (m_keyField) return m_keyField;
    QWidget* form = nCtl::hostForm(this);
    if (!form) return nullptr;
    for (nText* t : form->findChildren<nText*>()) {
        if (t->Edit() == nText::GetId) {
            m_keyField = t;
            break;
        }
    }
    return m_keyField;
}

QString nBarra::userFilter(bool where) const
{
    // keyField stores what it finds, so it is not const; the cast lets this const method use it
    // without changing anything a caller can see.
    nText* k = const_cast<nBarra*>(this)->keyField();
    const QString f = k ? k->FiltroUsuario().trimmed() : QString();
    if (f.isEmpty()) return {};
    // The filter goes in as written: upper-casing it would change its quoted values, and turning
    // its WHERE into AND would break a sub-select. Joined to a key condition it goes between
    // parentheses, so that an OR inside it cannot escape that condition.
    return where ? QStringLiteral(" WHERE ") + f : QStringLiteral(" AND (") + f + QLatin1Char(')');
}

void nBarra::setRegistro(qint32 v)
{
    // Assigning the key already shown reads nothing, so a key field that writes its value back
    // does not start a second read. While endOpenRows moves the focus, assignments are dropped, or
    // the bar would leave the record before it is saved.
    if (v == m_registro || m_endingRows) return;
    m_registro = v;
    // The new key replaces the record without asking, so marks belonging to the old one are
    // removed before the read.
    clearModified();
    if (m_catalogo > 0 && !m_manual && usable()) {
        openNav(QStringLiteral("Select * From [") + T() + QStringLiteral("] where [") + K() + QStringLiteral("] = ") + n() +
                userFilter(false));
        m_direction = 0;
        doLeer(*m_rs);
    }
}

// ---------------------------------------------------------------------------------------------
// stored properties

void nBarra::readProperties(const QVariantMap& bag)
{
    auto get = [&bag](const char* name, const QVariant& def) { return bag.value(QString::fromLatin1(name), def); };
    m_msgBaja = get("MsgBaja", QString()).toString();
    m_msgCambio = get("MsgCambio", QString()).toString();
    // Has to be loaded before AdoTabla is assigned further down, because setAdoTabla decides by
    // m_manual whether to look up the catalogue.
    m_manual = get("Manual", false).toBool();
    m_manualBaja = get("ManualBaja", false).toBool();
    m_manualLocalizar = get("ManualLocalizar", false).toBool();
    m_helpId = get("HelpId", 0).toInt();
    setHelpStatus(get("HelpStatus", 0));
    setEnableImprimir(get("EnableImprimir", true).toBool());
    setEnableAlta(get("EnableAlta", true).toBool());
    setEnableBaja(get("EnableBaja", true).toBool());
    setEnableLocalizar(get("EnableLocalizar", true).toBool());
    // through the assignment: outside manual mode the catalogue is looked up
    setAdoTabla(get("AdoTabla", QString()).toString());
    update();
}

QVariantMap nBarra::writeProperties() const
{
    QVariantMap bag;
    auto put = [&bag](const char* name, const QVariant& v, const QVariant& def) {
        // A value equal to its default is left out, so each default here must match the one
        // readProperties uses for the same name; changing only one side would alter the windows
        // already stored.
        if (v != def) bag.insert(QString::fromLatin1(name), v);
    };
    put("MsgBaja", m_msgBaja, QString());
    put("MsgCambio", m_msgCambio, QString());
    put("Manual", m_manual, false);
    put("ManualBaja", m_manualBaja, false);
    put("ManualLocalizar", m_manualLocalizar, false);
    put("EnableAlta", m_enableAlta, true);
    put("EnableImprimir", m_enableImprimir, true);
    put("EnableLocalizar", m_enableLocalizar, true);
    put("EnableBaja", m_enableBaja, true);
    put("AdoTabla", m_adoTabla, QString());
    put("Registro", m_registro, 0);
    put("HelpId", m_helpId, 0);
    put("HelpStatus", m_helpStatus, 0);
    return bag;
}

// ---------------------------------------------------------------------------------------------
// reading

bool nBarra::openNav(const QString& sql)
{
    // Only the row shown is read, and kept in memory: a statement left open on the program's
    // connection between the user's actions would pin its read snapshot (SQLite), and every
    // write of the program would fail once another connection commits. The next row is asked of
    // the table when the user moves.
    m_lastSql = sql + QStringLiteral(" LIMIT 1");
    // The row held before is freed here, so references to the old recordset end with this call.
    // After a failed read m_rs is still set, with ok() false, which is why navigate tests both.
    m_rs = std::make_unique<nRecordset>(NewModule::cnn()->open(m_lastSql));
    m_rs->detach();
    if (!m_rs->ok()) {
        showErrors(kTitleAlta);
        return false;
    }
    return true;
}

void nBarra::showErrors(const QString& title)
{
    // Shows the connection's last error, so it has to be called before another statement runs on
    // that connection. Without a connection an empty error is shown.
    nConnection* c = NewModule::cnn();
    const nDbError e = c ? c->lastError() : nDbError{};
    NewModule::MsgBox(QString::number(e.number) + QLatin1Char('\n') + e.description, NewModule::vbCritical, title);
}

void nBarra::doLeer(nRecordset& rs)
{
    // a row still open belongs to the record shown before: the record read never gets it
    dropOpenRows();
    QWidget* form = nCtl::hostForm(this);
    if (form) {
        // The search covers children at every depth, so fields inside frames or tabs are loaded
        // too. At the end of the data the fields are still called, with a recordset that has no
        // row.
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (auto* t = qobject_cast<nText*>(w)) t->LeerCampo(rs);
            else if (auto* c = qobject_cast<nCheck*>(w)) c->LeerCampo(rs);
        }
    }
    loadCompanions(rs);
    // An empty result means the key is not in the table, so the record counts as new and a save
    // would insert it. Leer receives the mode by reference, but what a handler writes there is not
    // read back; m_new rests on eof alone.
    int esUpdate = rs.eof() ? sqlInsert : sqlUpdate;
    m_new = rs.eof();
    emit Leer(rs, esUpdate);
}

void nBarra::InitData(const QVariant& start)
{
    const bool withStart = start.isValid() && !start.toString().trimmed().isEmpty();
    // With a start value the statement already has a WHERE, so the filter must join it with AND;
    // without one the filter brings its own WHERE.
    const QString filter = userFilter(!withStart);
    if (m_manual || m_catalogo == 0 || !usable()) return;
    QString sql;
    // keys are whole numbers: the start value goes in as a number
    if (!withStart)
        sql = QStringLiteral("Select * From [") + T() + QStringLiteral("] ") + filter + QStringLiteral(" order by ") + K() +
              QStringLiteral(" asc");
    else
        sql = QStringLiteral("Select * From [") + T() + QStringLiteral("] where [") + K() + QStringLiteral("] >= ") +
              QString::number(NewModule::lVal(start.toString())) + filter + QStringLiteral(" order by ") + K() +
              QStringLiteral(" asc");
    if (!openNav(sql)) return;
    if (!m_rs->eof()) {
        m_registro = qint32(m_rs->toLong(K()));
        m_direction = 1;
    } else {
        // Nothing matches, as in an empty table: the bar proposes key 1 and doLeer, given no row,
        // marks the record as new.
        m_registro = 1;
        m_direction = 0;
    }
    doLeer(*m_rs);
}

void nBarra::Reload()
{
    if (m_manual) {
        // the window reads the record again on Cancel: what is being typed goes with the changes
        dropOpenRows();
        clearModified();
        return;
    }
    if (!usable() || m_catalogo == 0) return;
    const QString sql = QStringLiteral("Select * From [") + T() + QStringLiteral("] Where [") + K() + QStringLiteral("]=") +
                        n() + userFilter(false);
    m_lastSql = sql;
    // Uses a local recordset and leaves m_rs as it was. The key is taken from m_registro, so
    // callers that change record set it first and then call Reload; a key not found clears the way
    // for a new record through doLeer.
    nRecordset rs = NewModule::cnn()->open(sql);
    rs.detach(); // nothing held while the window reads the row
    if (!rs.ok()) {
        showErrors(QStringLiteral("Barra de Control (Reload)"));
        return;
    }
    doLeer(rs);
    // Comes after the read, so that a change mark set while the fields were being loaded does not
    // remain. After a failed read this point is not reached, and the edits keep their mark.
    clearModified();
}

void nBarra::navigate(int button)
{
    // The two forms of the filter serve different statements: W opens the condition when going to
    // either end, A narrows the condition on the current key when stepping.
    const QString W = userFilter(true);
    const QString A = userFilter(false);
    const QString base = QStringLiteral("select * from [") + T() + QStringLiteral("] ");
    const QString first = base + W + QStringLiteral(" order by [") + K() + QStringLiteral("] asc");
    const QString last = base + W + QStringLiteral(" order by [") + K() + QStringLiteral("] desc");
    bool found = false;
    switch (button) {
    case 5:
        if (openNav(first)) found = !m_rs->eof();
        // The sign follows the order of the statement that found the row: 1 for ascending keys, -1
        // for descending, 0 when no row was found.
        m_direction = found ? 1 : 0;
        break;
    case 8:
        if (openNav(last)) found = !m_rs->eof();
        m_direction = found ? -1 : 0;
        break;
    case 6:
    case 7: {
        // the row after (before) the one shown, as the user filter allows
        const int dir = button == 7 ? 1 : -1;
        const QString sql =
            button == 7 ? QStringLiteral("select * from [") + T() + QStringLiteral("] where ") + K() + QStringLiteral(" >") + n() + A +
                              QStringLiteral("  order by [") + K() + QStringLiteral("] asc")
                        : QStringLiteral("select * from [") + T() + QStringLiteral("] where [") + K() + QStringLiteral("] < ") + n() +
                              A + QStringLiteral(" order by [") + K() + QStringLiteral("] desc");
        if (openNav(sql)) found = !m_rs->eof();
        m_direction = dir;
        if (!found) {
            NewModule::Beep();
            // past the end: the last (or before the start: the first) record again
            if (openNav(button == 7 ? last : first)) found = !m_rs->eof();
            // The row now shown came from the statement of the opposite order, so the sign turns.
            // At key 9 of 2, 5 and 9, button 7 finds nothing, beeps, reads the last row and leaves
            // -1.
            m_direction = found ? -dir : 0;
        }
        break;
    }
    default: return;
    }
    // After a failed read the key and the fields stay on the record shown before.
    if (!m_rs || !m_rs->ok()) return;
    // Without a row, key 1 is proposed and doLeer starts a new record, as InitData does on an
    // empty table.
    m_registro = found ? qint32(m_rs->toLong(K())) : 1;
    doLeer(*m_rs);
}

void nBarra::UpdateRecords()
{
    if (m_catalogo > 0 && !m_manual && usable()) {
        const QVariant v = NewModule::cnn()->scalar(QStringLiteral("Select count(*) as cant from [") + T() + QStringLiteral("]") +
                                                    userFilter(true));
        // A failed count gives an invalid value, and the last known count is then kept and
        // announced again.
        if (v.isValid()) m_count = long(v.toLongLong());
    }
    qint32 records = qint32(m_count);
    // The handler gets the count by reference: the value it leaves goes to the help bar, while
    // m_count stays as counted.
    emit Records(records);
    if (QWidget* bar = NewModule::shared().gHelpBar) bar->setProperty("Records", records);
}

void nBarra::Refresh()
{
    UpdateRecords();
    update();
}

// ---------------------------------------------------------------------------------------------
// saving

long nBarra::nextFreeKey()
{
    if (!usable() || m_catalogo == 0) return 1;
    // The highest key is taken over the whole table, without the user filter, because a key held
    // by a row the user cannot see is taken as well. Keys 3, 7 and 9 give 10, gaps are not
    // refilled, and an empty table, whose MAX is null, gives 1. The key is only proposed, not
    // reserved; doSave tests it again.
    const QVariant v = NewModule::cnn()->scalar(QStringLiteral("Select MAX([") + K() + QStringLiteral("]) + 1 as Ultimo from [") +
                                                T() + QStringLiteral("]"));
    return (v.isValid() && !v.isNull()) ? long(v.toLongLong()) : 1;
}

QString nBarra::defaultMsgCambio() const
{
    return QStringLiteral("Desea actualizar Registro ?");
}

bool nBarra::ChecaModificado()
{
    if (!m_modificado) {
        // a row opened and left as it was goes with the record the bar leaves
        dropOpenRows();
        return true;
    }
    const QString text = m_msgCambio.isEmpty() ? defaultMsgCambio() : m_msgCambio;
    const int ans = NewModule::MsgBox(text, NewModule::vbOKCancel | NewModule::vbQuestion, QStringLiteral("Actualizar información"));
    if (ans == NewModule::vbOK) {
        // The row still open is part of the record saved: it ends first, as Tab would (the
        // window may store it there), or the action stops where it was refused.
        if (!endOpenRows()) return false;
        // Ending the rows can change the mark, as the window may have stored or reread the record
        // by itself, so it is tested again and nothing is saved twice.
        if (m_modificado && !doSave()) return false; // the edits stay, the action stops
        clearModified();
        return true;
    }
    // the record's changes are dropped, the row still being typed with them
    dropOpenRows();
    clearModified();
    return true;
}

QList<nGrid*> nBarra::openRows() const
{
    const QWidget* form = nCtl::hostForm(const_cast<nBarra*>(this));
    QList<nGrid*> out;
    // The search also reaches grids that sit inside another form embedded in this one; comparing
    // host forms leaves those rows to their own window.
    for (nGrid* g : form ? form->findChildren<nGrid*>() : QList<nGrid*>())
        if (g->isRowEdit() && nCtl::hostForm(g) == form) out << g;
    return out;
}

bool nBarra::endOpenRows()
{
    const QList<nGrid*> rows = openRows();
    if (rows.isEmpty()) return true;
    // Tab through the row's boxes moves the focus; a key box left on the way must not move the
    // bar to the key it holds before the record shown is saved.
    const QPointer<QWidget> before = QApplication::focusWidget();
    // The earlier value is put back at the end instead of false, so a nested call does not lift
    // the protection while the outer one is still ending rows.
    const bool was = m_endingRows;
    m_endingRows = true;
    bool ok = true;
    for (nGrid* g : rows) {
        // Compared after the row ends to tell whether the capture moved on. If row 3 ends and the
        // grid opens row 4, that fresh row is cancelled; a row still open under the same number is
        // left alone.
        const long row = g->Row();
        if (!g->endOpenRow()) {
            ok = false;
            break;
        }
        // the row ended as Tab ends it, and the capture went on to a row of nothing typed yet:
        // the clerk is saving or leaving, not typing another row
        if (g->isRowEdit() && g->Row() != row) g->CancelEdit(true);
    }
    m_endingRows = was;
    // the action that asked goes on from where the clerk was
    if (ok && before && before->isVisible() && before->isEnabled() && QApplication::focusWidget() != before)
        before->setFocus(Qt::OtherFocusReason);
    return ok;
}

void nBarra::dropOpenRows()
{
    // openRows returns its own list, so cancelling a row does not disturb the loop.
    for (nGrid* g : openRows()) g->CancelEdit(true);
}

bool nBarra::doSave()
{
    auto& gEsUpdate = NewModule::shared().gEsUpdate;
    QString ssql;
    // In manual mode the mode stays 0 and no key is checked: the window decides in Grabar what is
    // stored.
    int mode = 0;
    bool cancel = false;
    if (!m_manual) {
        if (!usable()) return false;
        // gEsUpdate is shared by the whole program and is 0 outside a save. A value left in it
        // stops this save and is reset, so the next attempt can go on; every later exit from a
        // save in progress must set it back to 0.
        if (gEsUpdate != 0) {
            NewModule::MsgBox(QStringLiteral("Error con el objeto Update %1.").arg(gEsUpdate), NewModule::vbCritical);
            gEsUpdate = 0;
            return false;
        }
        if (m_catalogo == 0) return false;
        m_rs.reset();
        m_direction = 0;
        nConnection* c = NewModule::cnn();
        const QString countSql = QStringLiteral("Select Count(*) as cant from [") + T() + QStringLiteral("] where [") + K() +
                                 QStringLiteral("] = ") + n();
        QVariant cant;
        for (;;) {
            cant = c->scalar(countSql);
            // An invalid result without an error ends the loop and counts as no row; only a real
            // error leads to the question whether to retry.
            if (cant.isValid() || !c->lastError().isError()) break;
            if (NewModule::ManejaErrorDb(QStringLiteral("nBarra"), QStringLiteral("doSave"), *c, countSql) != NewModule::vbRetry)
                return false;
        }
        const bool exists = cant.toLongLong() > 0;
        // With key 10 proposed and stored meanwhile elsewhere, the count is 1 while m_new is true.
        // The bar moves to the next free key, say 11, writes it in the key field and returns
        // false, so the user looks again before the second save.
        if (m_new && exists) {
            // another workstation stored this key since the record was started: never overwrite it
            const long next = nextFreeKey();
            NewModule::MsgBox(QStringLiteral("La clave %1 ya fue registrada por otro usuario. Se propone la clave %2; "
                                             "revise la información y vuelva a grabar.")
                                  .arg(m_registro)
                                  .arg(next),
                              NewModule::vbExclamation, QStringLiteral("Grabar"));
            m_registro = qint32(next);
            if (nText* k = keyField()) k->setText(qlonglong(next));
            return false;
        }
        // The table decides, not m_new: a record that was read but deleted since then is inserted
        // again.
        mode = exists ? sqlUpdate : sqlInsert;
        gEsUpdate = mode;
    }
    // The handler fills in the statement, may change the mode or may cancel. An empty statement is
    // not an error: nothing is executed here and the save counts as done.
    emit Grabar(ssql, mode, cancel);
    if (cancel) {
        gEsUpdate = 0;
        return false;
    }
    if (!ssql.isEmpty()) {
        nConnection* c = NewModule::cnn();
        for (;;) {
            // Repeats the same text for as long as the user chooses to retry; a negative result
            // from execute is the failure. Giving up returns false with the edits still marked.
            if (c && c->execute(ssql) >= 0) break;
            const int ans = c ? NewModule::ManejaErrorDb(QStringLiteral("nBarra"), QStringLiteral("doSave"), *c, ssql)
                              : NewModule::ManejaError(QStringLiteral("nBarra"), QStringLiteral("doSave"),
                                                       QStringLiteral("No hay conexión."), 10001, ssql);
            if (ans != NewModule::vbRetry) {
                gEsUpdate = 0;
                return false;
            }
        }
    }
    gEsUpdate = 0;
    // saved, the record exists: a later save of it is no new record's (another key's clash)
    m_new = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// the button action

void nBarra::focusKeyField()
{
    if (nText* k = keyField()) k->setFocus(Qt::OtherFocusReason);
}

void nBarra::closeWindow()
{
    QWidget* form = nCtl::hostForm(this);
    if (!form) return;
    // Inside an MDI area the frame around the form is what has to close; closing only the form
    // would leave an empty subwindow.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) sub->close();
    else form->close();
}

// Button 3: asks, lets the window cancel, deletes the record (what condicionBaja selects) and
// moves to the next one. In manual mode the window deletes on the event alone.
void nBarra::borrarRegistro()
{
    bool cancel = false;
    // Here the event alone does the work: no count, no question, no move to another record, and
    // the cancel flag is not looked at.
    if (m_manual || m_manualBaja) {
        emit Baja(cancel);
        return;
    }
    if (!usable()) {
        NewModule::MsgBox(QStringLiteral("Error con la conexión."), NewModule::vbCritical);
        return;
    }
    if (m_catalogo == 0) return;
    nConnection* c = NewModule::cnn();
    // Built once and used for both the count and the delete, so a Baja handler that changes the
    // bar's key cannot redirect the delete to other rows.
    const QString where = condicionBaja();
    const QVariant cant = c->scalar(QStringLiteral("Select count(*) as cant from [") + T() + QStringLiteral("] Where ") + where);
    if (!cant.isValid() && c->lastError().isError()) showErrors(kTitleAlta);
    if (cant.toLongLong() > 0) {
        QString text, title;
        preguntaBaja(cant.toLongLong(), text, title);
        if (NewModule::MsgBox(text, NewModule::vbOKCancel | NewModule::vbQuestion, title) != NewModule::vbOK) return;
        // Raised after the user agreed and before the row goes, so the window can still refuse or
        // remove dependent data first.
        emit Baja(cancel);
        if (cancel) return;
        const QString del = QStringLiteral("DELETE FROM [") + T() + QStringLiteral("] WHERE ") + where;
        m_lastSql = del;
        if (c->execute(del) < 0) showErrors(kTitleAlta);
    }
    // The mark has to go before the move, or ChecaModificado would offer to save the record just
    // deleted.
    clearModified();
    m_direction = 0;
    // m_registro still holds the deleted key, and the step looks for the one above it: deleting 5
    // out of 4, 5 and 6 shows 6. After deleting the highest key it beeps and shows the last one
    // left.
    doBoton(7);
    UpdateRecords();
}

QString nBarra::condicionBaja() const
{
    return QStringLiteral("[") + K() + QStringLiteral("] = ") + n() + userFilter(false);
}

// The number of rows is not used in this wording; it is passed for overrides that want to mention
// it.
void nBarra::preguntaBaja(qlonglong, QString& text, QString& title) const
{
    text = m_msgBaja.isEmpty() ? QStringLiteral("Borrar Registro ?") : m_msgBaja;
    title = QStringLiteral("Borrar");
}

namespace {
// Shared by all bars, so actions that start one another across windows still count as a single
// outer action.
int g_actionDepth = 0;
} // namespace

nBarra::ActionScope::ActionScope(int button) : m_button(button)
{
    ++g_actionDepth;
}

nBarra::ActionScope::~ActionScope()
{
    // Deleting runs button 7 inside button 3: the depth goes to 2, back to 1 without a report, and
    // at 0 only the caption of button 3 is reported. The range test protects the caption table.
    if (--g_actionDepth == 0 && m_button >= 1 && m_button <= kButtons)
        NewModule::actionDone(QStringLiteral("nBarra ") + QString::fromUtf8(kCaptions[m_button]));
}

void nBarra::doBoton(int button)
{
    // A disabled button does nothing for any caller, so MoveNext and the other methods obey the
    // enabled state just as a click does.
    if (button < 1 || button > kButtons || !m_enabled[button]) return;
    const ActionScope action(button);
    switch (button) {
    case 1: emit Imprimir(); break;
    case 2: {
        if (!ChecaModificado()) return;
        if (m_manual) {
            qint32 zero = 0;
            emit Alta(zero);
            return;
        }
        // Without a connection there is no table to ask, and the new record starts from key 1.
        qint32 next = usable() ? qint32(nextFreeKey()) : 1;
        if (nText* k = keyField()) {
            // Set directly and followed by Reload, which finds no row under the free key and so
            // empties the fields.
            m_registro = next;
            Reload();
            // Set after Reload because that call can return early without a connection and leave
            // the old value. The key text follows for the same reason of order: the read also goes
            // over the key field.
            m_new = true;
            k->setText(qlonglong(next));
            k->setFocus(Qt::OtherFocusReason);
        }
        emit Alta(next);
        break;
    }
    case 3:
        borrarRegistro();
        break;
    case 4: {
        if (!m_manual) {
            // the first enabled field after the key field in the window's tab order
            QWidget* form = nCtl::hostForm(this);
            nText* key = keyField();
            QWidget* start = key ? static_cast<QWidget*>(key) : form;
            QWidget* w = start ? start->nextInFocusChain() : nullptr;
            nGrid* rejilla = nullptr;
            bool enCaja = false;
            // The focus chain is a ring, so the walk normally ends on returning to its start; the
            // counter bounds it if the start is never met again.
            for (int guard = 0; w && w != start && guard < 10000; ++guard, w = w->nextInFocusChain()) {
                auto* t = qobject_cast<nText*>(w);
                if (t && t != key && t->isEnabled() && t->isVisible() && (t->focusPolicy() & Qt::TabFocus) &&
                    nCtl::hostForm(t) == form) {
                    t->setFocus(Qt::TabFocusReason);
                    enCaja = true;
                    break;
                }
                auto* g = qobject_cast<nGrid*>(w->parentWidget());
                // Only the first suitable grid is remembered, and the walk goes on: a text box
                // further along the chain is preferred to a grid met earlier.
                if (!rejilla && g && w == g->surface() && g->AllowEdit() && g->isEnabled() && g->isVisible() &&
                    nCtl::hostForm(g) == form)
                    rejilla = g;
            }
            // a window captured only in a grid: the grid, where Enter opens the selected row
            if (!enCaja && rejilla) rejilla->setFocus(Qt::TabFocusReason);
        }
        emit Cambio();
        break;
    }
    case 5:
    case 6:
    case 7:
    case 8:
        if (!ChecaModificado()) return;
        if (m_manual) {
            if (button == 5) emit Primero();
            else if (button == 6) emit Anterior();
            else if (button == 7) emit Siguiente();
            else emit Ultimo();
            return;
        }
        if (!usable() || m_catalogo == 0) return;
        navigate(button);
        break;
    case 9: {
        if (!ChecaModificado()) return;
        if (m_manual || m_manualLocalizar) {
            emit Localizar();
            return;
        }
        if (m_catalogo == 0) return;
        frmCuenta f(this);
        f.iCatalogo = m_catalogo;
        nText* k = keyField();
        // Passed without WHERE or AND, as a bare condition.
        f.sRestriction = k ? k->FiltroUsuario().trimmed() : QString(); // the list shows the user's rows only
        const QString key = f.Execute(QString(), false, false);
        if (!key.isEmpty()) {
            // The key is set directly because setRegistro ignores the key already shown; this way
            // choosing the same record also reads it afresh. An empty answer leaves the record
            // alone.
            m_registro = NewModule::lVal(key);
            Reload();
        }
        break;
    }
    case 10: {
        // A row still being typed in a grid of the window is part of what is saved: it ends as
        // Tab would (its cells or the window's row boxes through the window's checks, which may
        // mark the record changed).
        if (!endOpenRows()) return;
        if (!m_modificado) {
            if (!m_manual) focusKeyField();
            emit Otro();
            return;
        }
        if (!doSave()) return;
        // The row is read back so that the fields show what the table really stored. In manual
        // mode the bar has no statement for that and only drops the mark.
        if (m_manual) clearModified();
        else Reload();
        UpdateRecords();
        if (!m_manual) focusKeyField();
        emit Otro();
        break;
    }
    case 11:
        // The same button has two meanings, as its face shows: with no edits it closes the window,
        // with edits it gives them up without asking and stays on the record.
        if (!m_modificado) {
            NewModule::WriteHelpBar(QString());
            closeWindow();
            return;
        }
        Reload();
        emit Cancel();
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// drawing and input

void nBarra::resizeEvent(QResizeEvent*)
{
    // Keeps the height fixed at 42 pixels. The inner resize raises this event again, and the test
    // then fails, which ends the recursion.
    if (height() != kButtonH + 1) resize(width(), kButtonH + 1);
}

namespace {
// The symbol of a button by its caption number, drawn in s (15 x 15) with the caption's colour.
void drawSymbol(QPainter& p, int caption, const QRect& s, const QColor& c)
{
    // Pen, brush and antialiasing are changed freely below; the pair of save and restore keeps
    // them from reaching the next button painted.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // For an integer rectangle, right and bottom are the last pixel, so with a width of 15 r is l
    // + 14, while the centre, taken from the real-valued rectangle, is l + 7.5.
    const qreal l = s.left(), t = s.top(), r = s.right(), b = s.bottom();
    const QPointF m = QRectF(s).center();
    QPen pen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(c);
    switch (caption) {
    case 1: // Imprimir: a printer with its sheet
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(l + 4, t + 1, 7, 5));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(l + 1, t + 6, 13, 6), 1, 1);
        p.setBrush(Qt::white);
        p.setPen(QPen(c, 1));
        p.drawRect(QRectF(l + 4, t + 10, 7, 4));
        break;
    case 2: // Alta: plus
        p.drawLine(QPointF(m.x(), t + 2), QPointF(m.x(), b - 2));
        p.drawLine(QPointF(l + 2, m.y()), QPointF(r - 2, m.y()));
        break;
    case 3: // Baja: minus
        p.drawLine(QPointF(l + 2, m.y()), QPointF(r - 2, m.y()));
        break;
    case 4: // Cambio: a pencil
        p.setPen(QPen(c, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(l + 4, b - 4), QPointF(r - 1, t + 1));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(l + 1, b - 1), QPointF(l + 2.5, b - 5.5), QPointF(l + 5.5, b - 2.5)}));
        break;
    case 5: // Primero
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(l, t, 2, 14));
        // Buttons 5 and 8 are the stepping triangle with a bar at its point: the bar is drawn here
        // and the next case adds the triangle.
        [[fallthrough]];
    case 6: // Anterior
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(r, t), QPointF(l + 3, m.y()), QPointF(r, b)}));
        break;
    case 8: // Ultimo
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(r - 1, t, 2, 14));
        [[fallthrough]];
    case 7: // Siguiente
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(l, t), QPointF(r - 3, m.y()), QPointF(l, b)}));
        break;
    case 9: // Localizar: a magnifying glass
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(l + 1, t + 1, 8, 8));
        p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(l + 9, t + 9), QPointF(r - 1, b - 1));
        break;
    case 10: // Otro: a blank sheet with a folded corner
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 1.5));
        p.drawPolygon(QPolygonF({QPointF(l + 3, t + 1), QPointF(r - 5, t + 1), QPointF(r - 2, t + 4),
                                 QPointF(r - 2, b - 1), QPointF(l + 3, b - 1)}));
        p.drawLine(QPointF(r - 5, t + 1), QPointF(r - 5, t + 4));
        p.drawLine(QPointF(r - 5, t + 4), QPointF(r - 2, t + 4));
        break;
    case 11: // Regresar: a bent arrow back
        p.setBrush(Qt::NoBrush);
        {
            QPainterPath path(QPointF(r - 1, b - 1));
            path.lineTo(r - 1, m.y() - 1);
            path.quadTo(r - 1, t + 4, m.x(), t + 4);
            path.lineTo(l + 3, t + 4);
            p.drawPath(path);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(l, t + 4), QPointF(l + 5, t), QPointF(l + 5, t + 8)}));
        break;
    case 12: // Grabar: a check mark
        p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(l + 1, m.y()), QPointF(l + 5, b - 2), QPointF(r - 1, t + 2)}));
        break;
    case 13: // Cancelar: a cross
        p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(l + 2, t + 2), QPointF(r - 2, b - 2));
        p.drawLine(QPointF(r - 2, t + 2), QPointF(l + 2, b - 2));
        break;
    default: break;
    }
    p.restore();
}
} // namespace

QImage nBarraSimbolo(int caption, const QColor& color)
{
    QImage img(17, 17, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // The 15 by 15 symbol sits one pixel inside the 17 by 17 image, which leaves room for smoothed
    // edges.
    drawSymbol(p, caption, QRect(1, 1, 15, 15), color);
    return img;
}

void nBarra::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), NewModule::TranslateColor(0xF9FEFF));
    for (int b = 1; b <= kButtons; ++b) {
        const QRect r = buttonRect(b);
        int caption = b;
        // Only the face changes: 10 takes caption 12 and 11 takes 13, while the button number that
        // doBoton receives stays the same.
        if (m_modificado && (b == 10 || b == 11)) caption = b + 2;
        QColor face(236, 233, 216), text(0, 0, 0), border(172, 168, 153);
        // The order of the tests is the precedence: a disabled button never looks hovered or
        // selected, and hover hides the selection colour.
        if (!m_enabled[b]) {
            face = QColor(240, 240, 236);
            text = QColor(161, 161, 146);
        } else if (b == m_hover) {
            face = QColor(255, 240, 194);
            border = QColor(255, 204, 102);
        } else if (b == m_selected && m_hasFocus) {
            face = QColor(220, 230, 248);
            border = QColor(49, 106, 197);
        }
        p.fillRect(r.adjusted(1, 1, -1, -1), face);
        p.setPen(border);
        // An outline one pixel wide covers one pixel more than its rectangle in each direction, so
        // it is made one smaller than the fill to lie exactly on its edge.
        p.drawRect(r.adjusted(1, 1, -2, -2));
        p.setPen(text);
        p.drawText(r.adjusted(1, 24, -1, -2), Qt::AlignHCenter | Qt::AlignTop, QString::fromUtf8(kCaptions[caption]));
        // The button is 45 wide and the symbol 15, so an offset of 15 centres it.
        drawSymbol(p, caption, QRect(r.left() + 15, r.top() + 6, 15, 15), text);
        p.setBrush(Qt::NoBrush);
    }
}

int nBarra::buttonAt(const QPoint& p) const
{
    // Gives 0 for a point outside every button, which callers treat as none. Button 3 covers x
    // from 90 to 134, so x = 100 returns 3.
    for (int b = 1; b <= kButtons; ++b)
        if (buttonRect(b).contains(p)) return b;
    return 0;
}

void nBarra::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    const int b = buttonAt(e->position().toPoint());
    if (!b || !m_enabled[b]) return;
    m_selected = b;
    m_lastPressed = b;
    update();
    // Runs after the selection is set, because the action may move the focus away and
    // focusOutEvent then returns the selection to button 10.
    doBoton(b);
}

void nBarra::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt reports the second press of a quick pair as a double click, so the action is run again
    // here; two fast clicks on button 7 move two records.
    if (m_lastPressed) doBoton(m_lastPressed);
}

void nBarra::mouseMoveEvent(QMouseEvent* e)
{
    const int b = buttonAt(e->position().toPoint());
    if (b != m_hover) {
        m_hover = b;
        update();
    }
}

void nBarra::leaveEvent(QEvent*)
{
    m_hover = 0;
    update();
}

void nBarra::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
        // Looks for the nearest enabled button to the left, wrapping from 1 to 11. From 5 with 4
        // and 3 disabled it stops at 2. One full turn is the limit, so with nothing enabled the
        // selection stays.
        for (int i = 0, b = m_selected; i < kButtons; ++i) {
            b = b <= 1 ? kButtons : b - 1;
            if (m_enabled[b]) {
                m_selected = b;
                break;
            }
        }
        update();
        break;
    case Qt::Key_Right:
        for (int i = 0, b = m_selected; i < kButtons; ++i) {
            b = b >= kButtons ? 1 : b + 1;
            if (m_enabled[b]) {
                m_selected = b;
                break;
            }
        }
        update();
        break;
    case Qt::Key_Home:
        for (int b = 1; b <= kButtons; ++b)
            if (m_enabled[b]) {
                m_selected = b;
                break;
            }
        update();
        break;
    case Qt::Key_End:
        // No setter here disables the last button, so no search is needed.
        m_selected = kButtons;
        update();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: doBoton(m_selected); break;
    // Escape leaves the buttons for the data: button 4 puts the focus in the first editable field.
    case Qt::Key_Escape: doBoton(4); break;
    // Other keys are passed on unaccepted, so the parent window can still handle them.
    default: e->ignore(); return;
    }
    e->accept();
}

void nBarra::focusInEvent(QFocusEvent*)
{
    m_hasFocus = true;
    if (m_selected == 0) m_selected = 10;
    update();
    int id = m_helpId;
    // The window may replace the help number for this one occasion: the handler changes the local
    // copy, the text is looked up with it, and m_helpId is kept. HelpText can then still rewrite
    // the text before it is shown.
    emit HelpIdEvent(id);
    QString text = NewModule::formHelp(id, int(m_helpStatus));
    emit HelpText(text);
    NewModule::WriteHelpBar(text);
}

void nBarra::focusOutEvent(QFocusEvent*)
{
    m_hasFocus = false;
    // The next entry by keyboard starts on button 10 again, not on the button used last.
    m_selected = 10;
    update();
}
