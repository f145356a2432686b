/*
 * Finds, walks, saves and deletes records of an account table by their text code. m_cuenta holds
 * the trimmed code of the record shown, and the queries for reading, saving and deleting are built
 * from it. A button or a typed letter ends in doBoton, which asks about unsaved changes first
 * where the record shown would be left; navigateCuenta then opens an ordered query, stores the
 * code found and passes the row to doLeer. Reload instead reads one row by exact code and level.
 * In manual mode the queries are skipped and signals or the base class do the work.
 */
#include "nBarraCuenta.h"
#include "frmCuenta.h"
#include "nControlFactory.h"
#include "nCtlSupport.h"
#include "nCuenta.h"
#include "nText.h"

#include <QKeyEvent>

TRELMIC_REGISTER_CONTROL(nBarraCuenta)

nBarraCuenta::nBarraCuenta(QWidget* parent) : nBarra(parent) {}

QString nBarraCuenta::defaultMsgCambio() const
{
    return QStringLiteral("¿Desea actualizar la Cuenta?");
}

// The search of the form runs once and its result is kept in a QPointer, which turns null if the
// entry is destroyed, so the next call searches again. The result is null when the form has no
// such entry, and callers must test for that.
nCuenta* nBarraCuenta::cuentaField()
{
    if (!m_cuentaField) m_cuentaField = qobject_cast<nCuenta*>(nCtl::findOnForm(this, "nCuenta"));
    return m_cuentaField;
}

void nBarraCuenta::focusKeyField()
{
    if (nCuenta* c = cuentaField())
        if (nText* first = c->nivel(1)) first->setFocus(Qt::OtherFocusReason);
}

// One character more than the code is compared, so the character after it must be a blank or
// missing. For "01" the test is RTRIM(SUBSTR([K], 1, 3)) = '01': it accepts '01' and '01 03' (cut
// to '01 '), but not '011'.
QString nBarraCuenta::underCode() const
{
    return QStringLiteral("RTRIM(SUBSTR([") + K() + QStringLiteral("], 1, ") + QString::number(m_cuenta.length() + 1) +
           QStringLiteral(")) = ") + NewModule::quoteText(m_cuenta);
}

// The code is trimmed because both its length, in underCode, and its count of blanks, in levelOf,
// go into the SQL; a trailing blank would raise the level by one.
void nBarraCuenta::setCuenta(const QString& v)
{
    m_cuenta = v.trimmed();
    Reload();
}

void nBarraCuenta::loadCompanions(nRecordset&)
{
    if (NotReloadCuenta) return;
    QWidget* form = nCtl::hostForm(this);
    if (!form) return;
    // Every account entry of the window gets the code, not just the one cuentaField returns.
    for (nCuenta* c : form->findChildren<nCuenta*>()) c->setCuenta(m_cuenta);
}

void nBarraCuenta::Reload()
{
    // In manual mode the bar has no row of its own to read, so a reload just drops the changed
    // mark.
    if (m_manual) {
        clearModified();
        return;
    }
    if (!usable() || m_catalogo == 0) return;
    // underCode alone also matches the sub-accounts; the level narrows the result to the account
    // itself. For "01 03" the condition ends in NIVEL = 2.
    const QString sql = QStringLiteral("Select * From [") + T() + QStringLiteral("] where ") + underCode() +
                        QStringLiteral(" AND NIVEL = ") + QString::number(levelOf(m_cuenta));
    m_lastSql = sql;
    nRecordset rs = NewModule::cnn()->open(sql);
    rs.detach(); // nothing held while the window reads the row
    if (!rs.ok()) {
        showErrors(QStringLiteral("Barra de Control (Reload)"));
        return;
    }
    // A single row read by its code belongs to no walk, unlike the queries of navigateCuenta,
    // which leave 1 or -1 here.
    m_direction = 0;
    doLeer(rs);
    clearModified();
}

// Without a start value the first account is shown. With one, the first account whose leading
// characters sort at or after it is taken: among '01', '01 03', '02' and '02 01', a start of "02"
// gives '02'. If nothing matches, m_cuenta becomes empty and doLeer still runs, on a recordset at
// its end.
void nBarraCuenta::InitData(const QVariant& start)
{
    if (m_manual || m_catalogo == 0 || !usable()) return;
    const QString s = start.isValid() ? start.toString() : QString();
    QString sql;
    if (s.isEmpty()) {
        sql = QStringLiteral("Select * From [") + T() + QStringLiteral("] order by [") + K() + QStringLiteral("] asc");
    } else {
        sql = QStringLiteral("Select * From [") + T() + QStringLiteral("] where SUBSTR([") + K() + QStringLiteral("], 1, ") +
              QString::number(s.length()) + QStringLiteral(") >= ") + NewModule::quoteText(s) + QStringLiteral(" order by [") +
              K() + QStringLiteral("] asc");
    }
    if (!openNav(sql)) return;
    const bool found = !m_rs->eof();
    m_direction = found && s.isEmpty() ? 1 : 0;
    m_cuenta = found ? m_rs->text(K()).trimmed() : QString();
    doLeer(*m_rs);
}

// Button 5 goes to the first account, 8 to the last, 6 to the one before and 7 to the one after.
// Each press runs a new query relative to m_cuenta, so accounts added or deleted meanwhile are
// taken into account. If openNav fails, m_cuenta and the record shown stay as they were.
void nBarraCuenta::navigateCuenta(int button)
{
    const QString base = QStringLiteral("select * from [") + T() + QStringLiteral("] ");
    const QString first = base + QStringLiteral("order by [") + K() + QStringLiteral("] asc");
    const QString last = base + QStringLiteral("order by [") + K() + QStringLiteral("] desc");
    bool found = false;
    switch (button) {
    case 5:
        if (!openNav(first)) return;
        found = !m_rs->eof();
        m_direction = found ? 1 : 0;
        break;
    case 8:
        if (!openNav(last)) return;
        found = !m_rs->eof();
        m_direction = found ? -1 : 0;
        break;
    case 6:
    case 7: {
        // the account after (before) the one shown; older companies keep codes padded with
        // blanks, and '01 ' sorts after the trimmed '01', so both sides are compared trimmed
        const int dir = button == 7 ? 1 : -1;
        const QString sql = base + QStringLiteral("where RTRIM([") + K() + (dir == 1 ? QStringLiteral("]) > ") : QStringLiteral("]) < ")) +
                            NewModule::quoteText(m_cuenta) + QStringLiteral(" order by RTRIM([") + K() +
                            (dir == 1 ? QStringLiteral("]) asc") : QStringLiteral("]) desc"));
        if (!openNav(sql)) return;
        found = !m_rs->eof();
        m_direction = dir;
        if (!found) {
            // past the end the last account (before the start the first) is read again
            NewModule::Beep();
            if (!openNav(dir == 1 ? last : first)) return;
            found = !m_rs->eof();
            // The fallback query runs in the opposite order, so the sign is turned. Going on from
            // the last account reads the descending list and leaves -1, just as button 8 does.
            m_direction = found ? -dir : 0;
        }
        break;
    }
    default: return;
    }
    m_cuenta = found ? m_rs->text(K()).trimmed() : QString();
    doLeer(*m_rs);
}

// An error held by the connection takes precedence and is shown with the statement that caused it;
// number and description serve when the connection is null or reports no error.
void nBarraCuenta::showSaveErrors(const QString& sql, long number, const QString& description)
{
    nConnection* c = NewModule::cnn();
    const nDbError e = c ? c->lastError() : nDbError{};
    if (e.isError())
        NewModule::MsgBox(QString::number(e.number) + QLatin1Char('\n') + e.description + QStringLiteral("\n\n") + sql,
                          NewModule::vbCritical, QStringLiteral("Barra de Control (Save)"));
    else
        NewModule::MsgBox(QString::number(number) + QLatin1Char('\n') + description, NewModule::vbCritical,
                          QStringLiteral("Barra de Control (Save)"));
}

// Outside manual mode a count decides between update and insert, and the mode stays in the shared
// gEsUpdate while Grabar is handled. The handler may cancel or supply a statement to run. Each
// exit after the mode is set puts gEsUpdate back to 0; a value left there would make the next save
// stop with the navigation error.
bool nBarraCuenta::doSave()
{
    auto& gEsUpdate = NewModule::shared().gEsUpdate;
    QString ssql;
    int mode = 0;
    bool cancel = false;
    if (!m_manual) {
        if (!usable()) return false;
        // A mode still set on entry means another save has not ended. It is reported and reset, so
        // a later attempt can go through.
        if (gEsUpdate != 0) {
            NewModule::MsgBox(QStringLiteral("Error en Actualizar. '") + QString::number(gEsUpdate) +
                                  QStringLiteral("'. Error en control de navegación."),
                              NewModule::vbCritical, QStringLiteral("Error del sistema"));
            gEsUpdate = 0;
            return false;
        }
        if (m_catalogo == 0) return false;
        m_rs.reset();
        m_direction = 0;
        const QString countSql = QStringLiteral("Select Count(*) as cant from [") + T() + QStringLiteral("] where ") + underCode() +
                                 QStringLiteral(" AND NIVEL = ") + QString::number(levelOf(m_cuenta));
        const QVariant cant = NewModule::cnn()->scalar(countSql);
        if (!cant.isValid() && NewModule::cnn()->lastError().isError()) {
            showSaveErrors(countSql, 0, QString());
            gEsUpdate = 0;
            return false;
        }
        mode = cant.toLongLong() > 0 ? sqlUpdate : sqlInsert;
        gEsUpdate = mode;
    }
    emit Grabar(ssql, mode, cancel);
    if (cancel) {
        gEsUpdate = 0;
        return false;
    }
    // With no statement and no cancel nothing is executed here and the save counts as done. A
    // result of 0 from execute also passes, since only negative values are failures.
    if (!ssql.isEmpty()) {
        nConnection* c = NewModule::cnn();
        if (!c || c->execute(ssql) < 0) {
            showSaveErrors(ssql, 10001, QStringLiteral("No hay conexión."));
            gEsUpdate = 0;
            return false;
        }
    }
    gEsUpdate = 0;
    return true;
}

// An account is deleted with its sub-accounts; the question says how many go with it.
QString nBarraCuenta::condicionBaja() const
{
    // No level is added here, unlike in Reload and doSave, so the condition covers the whole
    // branch below the account.
    return underCode();
}

void nBarraCuenta::preguntaBaja(qlonglong rows, QString& text, QString& title) const
{
    text = QStringLiteral("¿Está seguro de Borrar la Cuenta?");
    // The rows counted include the account itself, hence the one taken off: 4 rows are announced
    // as 3 sub-accounts.
    if (rows > 1)
        text += QStringLiteral("\n(La cuenta contiene ") + QString::number(rows - 1) +
                QStringLiteral(" sub cuentas que también se eliminarán.)");
    title = QStringLiteral("Eliminar Cuenta");
}

void nBarraCuenta::doBoton(int button)
{
    // m_enabled is indexed from 1 like the buttons, so the range test must come before the lookup.
    if (button < 1 || button > kButtons || !m_enabled[button]) return;
    const ActionScope action(button);
    switch (button) {
    case 2: {
        if (!ChecaModificado()) return;
        qint32 zero = 0;
        emit Alta(zero);
        break;
    }
    case 3:
        borrarRegistro();
        break;
    case 4:
        if (!m_manual) {
            // The key field gets the focus before Cambio is emitted; a window without an account
            // entry moves one field back instead.
            if (cuentaField()) focusKeyField();
            else NewModule::SendKeyShiftTab(this);
        }
        emit Cambio();
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        if (!ChecaModificado()) return;
        if (m_manual) {
            nBarra::doBoton(button);
            return;
        }
        if (!usable() || m_catalogo == 0) return;
        navigateCuenta(button);
        break;
    case 9: {
        if (!ChecaModificado()) return;
        if (m_manual || m_manualLocalizar) {
            emit Localizar();
            return;
        }
        if (m_catalogo == 0) return;
        // The search starts at the top level with no parent account. An empty result leaves the
        // current record in place; otherwise setCuenta stores the code and reads the row.
        frmCuenta f(this);
        f.iCatalogo = m_catalogo;
        f.iNivel = 1;
        f.sPadre.clear();
        f.sRestriction.clear();
        f.sFormat = m_formato;
        const QString code = f.Execute(QString(), true, true);
        if (!code.isEmpty()) setCuenta(code);
        break;
    }
    default: nBarra::doBoton(button); break;
    }
}

// The position of the letter in kAccessKeys, plus one, is the button: 's' is at index 6 and gives
// 7, the next account. 'G' gives 12, which is turned into button 10 on a changed record and into
// none otherwise.
int nBarraCuenta::buttonForKey(QChar c) const
{
    const int i = int(QString::fromLatin1(kAccessKeys).indexOf(c.toUpper()));
    if (i < 0) return 0;
    const int b = i + 1;
    if (b == 12) return m_modificado ? 10 : 0;
    return b;
}

void nBarraCuenta::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    if (t.size() == 1 && t[0].isLetter()) {
        const int b = buttonForKey(t[0]);
        if (b > 0 && b <= kButtons) {
            if (b != m_selected) {
                m_selected = b;
                update();
            }
            doBoton(b);
        }
        // Letters end here even when they match no button, so they don't reach the parent; other
        // keys go on to the base class.
        e->accept();
        return;
    }
    nBarra::keyPressEvent(e);
}

void nBarraCuenta::readProperties(const QVariantMap& bag)
{
    m_formato = bag.value(QStringLiteral("Formato")).toString();
    nBarra::readProperties(bag);
}

QVariantMap nBarraCuenta::writeProperties() const
{
    QVariantMap bag = nBarra::writeProperties();
    // The record is identified by Cuenta here, so the base class's entry is taken out. Formato is
    // stored only when set, and readProperties turns its absence back into an empty text.
    bag.remove(QStringLiteral("Registro"));
    if (!m_formato.isEmpty()) bag.insert(QStringLiteral("Formato"), m_formato);
    return bag;
}
