// nText: account codes entered level by level (Cuenta) and one level under a parent (nivel).
#include "nText.h"

#include "NewModule.h"
#include "frmCuenta.h"

#include <QLineEdit>

QString nText::CuentaFormato() const
{
    return m_formatos.join(QLatin1Char(' '));
}

// Any character other than 9, Z, A or X acts as a separator, so "99.99-xx" is stored as the three
// masks "99", "99" and "XX". Setting a format drops the codes and names held for the old levels.
void nText::setCuentaFormato(const QString& v)
{
    QString t = v.toUpper();
    for (QChar& c : t)
        if (c != QLatin1Char('9') && c != QLatin1Char('Z') && c != QLatin1Char('A') && c != QLatin1Char('X')) c = QLatin1Char(' ');
    t = t.simplified();
    m_formatos = t.isEmpty() ? QStringList() : t.split(QLatin1Char(' '));
    const int n = int(m_formatos.size());
    // These three lists run parallel to m_formatos, with level n at index n - 1. They must be
    // resized together, because other methods check a level against niveles() and then index them
    // directly.
    m_cuentas = QStringList(n);
    m_nombres = QStringList(n);
    m_nivelA = QList<bool>(n, false);
    // A current level beyond the new format goes back to 1; qMax lets level 1 stand even when the
    // format is empty.
    if (m_nivel > qMax(n, 1)) m_nivel = 1;
    CuentaFormatoWidth();
    if (m_edit == Cuenta) {
        // The resize above emptied the level codes, so the text is set again to split it by the
        // new masks. SearchDatabase is put back afterwards, so the reload leaves the flag as it
        // was.
        const QVariant keep = m_text;
        const bool was = SearchDatabase;
        setText(keep);
        SearchDatabase = was;
    }
}

void nText::CuentaFormatoWidth()
{
    m_anchos.clear();
    const QFontMetrics fm(font());
    for (QString m : std::as_const(m_formatos)) {
        // Z is measured as 9 and A as X, so masks that differ only in those letters get equal
        // boxes. The widths depend on the current font and have to be recomputed when it changes.
        m.replace(QLatin1Char('Z'), QLatin1Char('9')).replace(QLatin1Char('A'), QLatin1Char('X'));
        m_anchos << fm.horizontalAdvance(m) + 2;
    }
}

// Checks a code against the mask of its level without changing it. A level outside the format has
// no mask and passes.
bool nText::CuentaValida(const QString& text, int level, bool zeroFill) const
{
    if (level < 1 || level > niveles()) return true;
    const QString& mask = m_formatos[level - 1];
    QString t = text.toUpper();
    if (t.length() > mask.length()) return false;
    // Short text is padded on the left: with mask "999", "7" is checked as "007" when zeroFill is
    // set and as two blanks and a 7 otherwise.
    t = t.rightJustified(mask.length(), zeroFill ? QLatin1Char('0') : QLatin1Char(' '));
    // blanks stand for missing digits only up to the first letter position
    const qsizetype a = mask.indexOf(QLatin1Char('A')), x = mask.indexOf(QLatin1Char('X'));
    // p is the 1-based position of the first A or X in the mask, or 0 when there is none. For
    // "99A9" it is 3, so a blank passes at positions 1 and 2 but not at 4; for "99" a blank passes
    // anywhere.
    const qsizetype p = (a >= 0 && (x < 0 || a < x)) ? a + 1 : (x >= 0 ? x + 1 : 0);
    for (int i = 0; i < mask.length(); ++i) {
        const QChar c = t[i];
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        switch (mask[i].unicode()) {
        case '9':
        case 'Z':
            if (!digit && !(c == QLatin1Char(' ') && (p == 0 || p >= i + 1))) return false;
            break;
        case 'A':
            if (!letter) return false;
            break;
        case 'X':
            if (!digit && !letter) return false;
            break;
        default: break;
        }
    }
    return true;
}

// Right-aligns the text to the mask width, fills blanks with zeros and then blanks the leading
// zeros under Z. With mask "ZZ9", "7" becomes "007" and then two blanks and a 7. Text longer than
// the mask loses its right end.
QString nText::CuentaFormat(const QString& text, int level) const
{
    if (level < 1 || level > niveles()) return text.toUpper();
    const QString& mask = m_formatos[level - 1];
    QString t = text.toUpper();
    t = t.length() > mask.length() ? t.left(mask.length()) : t.rightJustified(mask.length(), QLatin1Char(' '));
    t.replace(QLatin1Char(' '), QLatin1Char('0'));
    // Stops at the first mask character that is not Z or the first digit that is not zero, so
    // zeros inside a number stay: "105" under "ZZZ" is unchanged.
    for (int i = 0; i < t.length() && mask[i] == QLatin1Char('Z') && t[i] == QLatin1Char('0'); ++i) t[i] = QLatin1Char(' ');
    return t;
}

// True means the text cannot be a code of this level and is to be treated as search words.
// Characters are checked only when the mask is all digits; with an A or X in it, length alone
// decides, so "CAJA" under "XXXX" still counts as a code.
bool nText::SearchNivel(const QString& text, int level) const
{
    if (level < 1 || level > niveles()) return true;
    const QString& mask = m_formatos[level - 1];
    QString t = text;
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    if (t.length() > mask.length()) return true;
    bool onlyDigits = true;
    for (QChar m : mask)
        if (m != QLatin1Char('9') && m != QLatin1Char('Z')) onlyDigits = false;
    if (onlyDigits)
        for (QChar c : t)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return true;
    return false;
}

QString nText::nivelCodigo(int level) const
{
    return level >= 1 && level <= m_cuentas.size() ? m_cuentas[level - 1] : QString();
}

QString nText::nivelNombre(int level) const
{
    return level >= 1 && level <= m_nombres.size() ? m_nombres[level - 1] : QString();
}

bool nText::NivelNumerico(int level) const
{
    if (level < 1 || level > niveles()) return false;
    const QString& m = m_formatos[level - 1];
    return !m.contains(QLatin1Char('A')) && !m.contains(QLatin1Char('X'));
}

// On success text is replaced by its padded form; on failure it is left untouched. Callers that
// still need what was typed must pass a copy.
bool nText::ValidNivel(QString& text, int level) const
{
    if (level < 1 || level > niveles()) return true;
    const QString& mask = m_formatos[level - 1];
    if (text.length() > mask.length()) return false;
    QString t = text;
    // An all-digit mask zero-fills: "7" under "999" becomes "007". Other masks drop blanks and
    // zero-fill only if they contain a 9, so "B" under "AA" stays "B" and passes as a shorter
    // code.
    if (NivelNumerico(level)) {
        t = t.rightJustified(mask.length(), QLatin1Char('0'));
    } else {
        t.remove(QLatin1Char(' '));
        if (mask.contains(QLatin1Char('9'))) t = t.rightJustified(mask.length(), QLatin1Char('0'));
    }
    for (int i = 0; i < t.length() && i < mask.length(); ++i) {
        const QChar c = t[i].toUpper();
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        switch (mask[i].unicode()) {
        case '9':
        case 'Z':
            if (!digit) return false;
            break;
        case 'A':
            if (!letter) return false;
            break;
        case 'X':
            if (!digit && !letter) return false;
            break;
        default: break;
        }
    }
    text = t;
    return true;
}

// "SELECT [D][,NIVELA] from [T] where RTRIM(SUBSTR([K], 1, n+1)) = 'code' AND NIVEL = level [and R]"
namespace {
// The catalogue's table flags its last-level codes (column NIVELA). One without the column has
// none: asking for it would fail the look-up and refuse every code typed.
bool conNivelA(const QString& tabla)
{
    nConnection* cnn = NewModule::cnn();
    if (!cnn) return false;
    // The condition is never true, so no rows come back, yet the recordset still carries the
    // column names to test.
    const nRecordset rs = cnn->open(QStringLiteral("SELECT * FROM [") + tabla + QStringLiteral("] WHERE 1 = 0"));
    return rs.ok() && rs.hasField(QStringLiteral("NIVELA"));
}
} // namespace

// Comparing one character more than the code keeps longer codes out: for "11" the first three
// characters of "11 01" trim to "11", while those of "110" do not. The NIVEL condition then leaves
// out the deeper accounts that share the prefix. Returns an empty string when there is no
// catalogue.
QString nText::levelQuery(const QString& code, int level, bool withNivelA) const
{
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    if (!c) return QString();
    // Asking for the flag costs an extra query on each call, so callers request it only when they
    // will use it.
    if (withNivelA) withNivelA = conNivelA(c->Tabla);
    return QStringLiteral("SELECT [") + c->CampoDescripcion + QStringLiteral("]") +
           (withNivelA ? QStringLiteral(",NIVELA") : QString()) + QStringLiteral(" FROM [") + c->Tabla +
           QStringLiteral("] WHERE RTRIM(SUBSTR([") + c->CampoClave + QStringLiteral("], 1, ") +
           QString::number(code.length() + 1) + QStringLiteral(")) = ") + NewModule::quoteText(code) +
           QStringLiteral(" AND NIVEL = ") + QString::number(level) + sqlCond(QStringLiteral(" and "));
}

// Splits a full code into its levels and refreshes the stored codes, names and last-level flags.
// Returns the code in upper case with single blanks; without a format nothing is stored.
QString nText::CargaCuenta(const QString& code)
{
    const QString t = code.simplified().toUpper();
    if (niveles() == 0) return t;
    const QStringList parts = t.isEmpty() ? QStringList() : t.split(QLatin1Char(' '));
    const bool lookUp = m_iCatalogo > 0 && NewModule::ValidConnection() == 0 && SearchDatabase;
    // Once one level differs, all deeper ones are read again, since the same child code under
    // another parent is another account. Going from "11 01" to "12 01" rereads level 2 although
    // its part is still "01".
    bool differ = false;
    for (int i = 1; i <= niveles(); ++i) {
        const QString part = parts.value(i - 1);
        if (part != m_cuentas[i - 1]) differ = true;
        m_cuentas[i - 1] = part;
        if (!lookUp) {
            m_nombres[i - 1].clear();
            continue;
        }
        if (!differ) continue;
        m_nombres[i - 1].clear();
        m_nivelA[i - 1] = false;
        if (part.isEmpty()) continue;
        // The look-up key is the code from level 1 down to this one, not the part alone.
        const QString p = parts.mid(0, i).join(QLatin1Char(' '));
        nRecordset rs = NewModule::cnn()->open(levelQuery(p, i, !m_cuentaCompleta));
        if (rs.ok() && !rs.eof()) {
            m_nombres[i - 1] = rs.value(0).toString();
            if (!m_cuentaCompleta) m_nivelA[i - 1] = rs.value(1).toInt() == 1;
        }
    }
    return t;
}

// Moves the single edit box onto the slot of the given level and loads its code. The level must
// lie within the format, as the parent code and the offset are built from the levels before it.
void nText::CuentaTextBox(int level)
{
    m_nivel = level;
    // Forgetting the prefix and the loaded list makes accountSearchStep fill a new one, because
    // the old rows belong to another level or parent.
    m_prefix.clear();
    m_loaded = false;
    QPalette p = m_c_text->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 0));
    m_c_text->setPalette(p);
    // Parent code of the level: with "11", "01" and "003" stored, level 3 gets "11 01".
    m_cuentaMayor = m_cuentas.mid(0, level - 1).join(QLatin1Char(' ')).trimmed();
    int left = captionPixels() + 3;
    for (int i = 1; i < level; ++i) left += nivelAncho(i) + 1;
    const QRect g = editBoxGeometry();
    m_c_text->setGeometry(left, g.top(), nivelAncho(level), g.height());
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    // The box also takes description words to search for, so with a catalogue the limit is the
    // description width and not the length of the mask.
    setLimite(c && c->AnchoDescripcion > 0 ? c->AnchoDescripcion : int(m_formatos.value(level - 1).length()));
    loadTextbox(nivelCodigo(level));
    m_c_text->setCursorPosition(0);
    if (m_c_text->isVisible()) m_c_text->setFocus();
    SetCaret();
    update();
}

// Typing in a level of a field with a catalogue: a key closes an open list, anything else searches
// the descriptions of the level (the list is filtered while the text keeps its prefix).
void nText::accountSearchStep()
{
    const QString left = m_c_text->text().left(m_c_text->cursorPosition());
    bool key;
    if (m_edit == nivel) {
        key = !SearchNivel(left, m_nivel);
    } else {
        // ValidNivel pads its argument, so it works on a copy and the typed prefix stays intact
        // for the list search below.
        QString t = left;
        key = niveles() == 0 || ValidNivel(t, m_nivel);
        if (niveles() > 0) {
            // room for a search text, or back to the level's slot
            QString whole = m_c_text->text().trimmed();
            const bool valid = ValidNivel(whole, m_nivel);
            // Text that fits the mask keeps the box in its slot; search words stretch it to the
            // rest of the control, less 17 pixels. At x 80 in a control 300 wide that gives 203.
            const int w = valid ? nivelAncho(m_nivel) : qMax(nivelAncho(m_nivel), width() - m_c_text->x() - 17);
            if (m_c_text->width() != w) m_c_text->resize(w, m_c_text->height());
        }
    }
    if (key || left.trimmed().isEmpty()) {
        if (popUpVisible()) HidePopUp();
        return;
    }
    // A longer text with the same prefix can only narrow the list, so "caj" after "ca" filters the
    // loaded rows, while "co" needs a new fill.
    if (m_loaded && !m_prefix.isEmpty() && left.startsWith(m_prefix, Qt::CaseInsensitive)) {
        m_showAll = false;
        FilterData(false);
        if (!popUpVisible()) ShowPopUp();
    } else {
        FillCuentaFull();
    }
}

// Resolves the current level first and then lets m_lastKey decide how entry goes on. True accepts
// v and s. False with stop set means entry is unfinished, for instance because the next level was
// opened; false without it means the code was refused.
bool nText::validateCuenta(QVariant& v, QString& s, bool& stop)
{
    stop = false;
    const QString t = m_c_text->text().trimmed().toUpper();
    if (niveles() == 0) {
        NewModule::MsgBox(QStringLiteral("Faltó formato en el control nText de tipo CUENTA."), NewModule::vbExclamation);
        v = t;
        return true;
    }
    const int L = m_nivel;
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    const bool usable = c && NewModule::ValidConnection() == 0;
    auto codeAt = [this, L](const QString& code) {
        return L == 1 ? code : (m_cuentaMayor.trimmed() + QLatin1Char(' ') + code).trimmed();
    };
    // Only the names are cleared. The deeper codes stay as a proposal under the new parent, which
    // is why the full code is looked up again at the end.
    auto clearDeeper = [this, L] {
        for (int i = L + 1; i <= niveles(); ++i) m_nombres[i - 1].clear();
    };
    bool cancel = false;
    if (t.isEmpty()) {
        if (L == 1 && m_editPermiteCero) {
            for (int i = L; i <= niveles(); ++i) {
                m_cuentas[i - 1].clear();
                m_nombres[i - 1].clear();
            }
        } else if (m_lastKey == -1) {
            stop = true;
            return false;
        } else {
            // An empty box takes this level's part of the default code, and failing that the first
            // catalogue row by key under the same parent.
            const QString def = NewModule::GetNivel(m_default.toString(), L);
            if (!def.isEmpty()) {
                if (!usable) {
                    m_nombres[L - 1].clear();
                } else {
                    nRecordset rs = NewModule::cnn()->open(levelQuery(codeAt(def), L, !m_cuentaCompleta));
                    m_nombres[L - 1] = rs.ok() && !rs.eof() ? rs.value(0).toString() : QString();
                    m_nivelA[L - 1] = rs.ok() && !rs.eof() && !m_cuentaCompleta && rs.value(1).toInt() == 1;
                }
                clearDeeper();
                m_cuentas[L - 1] = def;
            } else if (!usable) {
                cancel = true;
            } else {
                QString sql = QStringLiteral("SELECT [") + c->CampoDescripcion + QStringLiteral("],[") + c->CampoClave +
                              QStringLiteral("] FROM [") + c->Tabla + QStringLiteral("] WHERE NIVEL = ") + QString::number(L);
                if (L > 1)
                    sql += QStringLiteral(" AND RTRIM(SUBSTR([") + c->CampoClave + QStringLiteral("], 1, ") +
                           QString::number(m_cuentaMayor.trimmed().length() + 1) + QStringLiteral(")) = ") +
                           NewModule::quoteText(m_cuentaMayor.trimmed());
                sql += sqlCond(QStringLiteral(" and ")) + QStringLiteral(" ORDER BY [") + c->CampoClave + QStringLiteral("]");
                nRecordset rs = NewModule::cnn()->open(sql);
                if (!rs.ok() || rs.eof()) {
                    cancel = true;
                } else {
                    // The key column holds the whole account, so only its last part belongs to
                    // this level: "11 01" gives "01".
                    m_cuentas[L - 1] = rs.value(1).toString().trimmed().section(QLatin1Char(' '), -1);
                    m_nombres[L - 1] = rs.value(0).toString();
                    clearDeeper();
                }
            }
        }
    } else {
        QString x = t;
        if (ValidNivel(x, L)) {
            if (!usable) {
                // With no catalogue or connection the mask is the only test, and the code is
                // stored without a name.
                m_cuentas[L - 1] = x;
            } else if (x != m_cuentas[L - 1] || m_nombres[L - 1].isEmpty()) {
                nRecordset rs = NewModule::cnn()->open(levelQuery(codeAt(x), L, !m_cuentaCompleta));
                if (rs.ok() && !rs.eof()) {
                    m_cuentas[L - 1] = x;
                    m_nombres[L - 1] = rs.value(0).toString();
                    m_nivelA[L - 1] = !m_cuentaCompleta && rs.value(1).toInt() == 1;
                    clearDeeper();
                } else {
                    cancel = true;
                }
            }
        } else if (!usable) {
            cancel = true;
        } else {
            // words goes in as the typed text and is used afterwards as the name of the account
            // found.
            QString words = t;
            const QString found = FindNivel(words, L);
            if (!found.isEmpty()) {
                m_cuentas[L - 1] = found;
                m_nombres[L - 1] = words;
                clearDeeper();
            } else if (m_lastKey != 0) {
                frmCuenta f(window());
                f.iCatalogo = m_iCatalogo;
                f.iNivel = L;
                f.sPadre = m_cuentaMayor.trimmed();
                f.sRestriction = m_catRestriccion;
                f.sFormat = CuentaFormato();
                // The flag is up only while the dialog runs and has to come down before any
                // return.
                m_enEvento = true;
                const QString chosen = f.Execute(QString(), true, false);
                m_enEvento = false;
                if (chosen.isEmpty()) {
                    cancel = true;
                } else {
                    m_cuentas[L - 1] = chosen.trimmed().section(QLatin1Char(' '), -1);
                    m_nombres[L - 1] = f.sNombre;
                    clearDeeper();
                }
            }
        }
        s = m_nombres[L - 1];
    }
    if (m_lastKey == 13) {
        if (cancel) return false;
        if (L == 1 && t.isEmpty()) {
            v = QString();
            s.clear();
            return true;
        }
        // An account flagged as last level ends the entry early: the deeper codes are emptied and
        // v takes levels 1 to L, for example "11 01" out of three levels.
        if (!m_cuentaCompleta && m_nivelA[L - 1]) {
            for (int i = L + 1; i <= niveles(); ++i) m_cuentas[i - 1].clear();
        } else if (L < niveles()) {
            update();
            ShowDescripcion(m_nombres[L - 1]);
            CuentaTextBox(L + 1);
            stop = true;
            return false;
        }
        v = m_cuentas.mid(0, L).join(QLatin1Char(' '));
        s = m_nombres[L - 1];
        return true;
    }
    if (m_lastKey == -1) {
        stop = true;
        return false;
    }
    if (cancel) return false;
    // When entry ends without Enter, every level needs a code, except that an empty first level is
    // accepted as an empty account if m_editPermiteCero allows it.
    for (int i = 1; i <= niveles(); ++i) {
        if (m_cuentas[i - 1].isEmpty()) {
            if (i == 1 && m_editPermiteCero) {
                v = QString();
                return true;
            }
            stop = true;
            return false;
        }
    }
    const QString code = m_cuentas.join(QLatin1Char(' '));
    // Levels below L were not checked against the parent just entered. If level 1 changed from
    // "11" to "12" and "01" was kept, "12 01" must exist or the entry is refused.
    if (L < niveles() && usable) {
        nRecordset rs = NewModule::cnn()->open(levelQuery(code, niveles(), false));
        if (!rs.ok() || rs.eof()) return false;
        s = rs.value(0).toString();
    } else {
        s = m_nombres[niveles() - 1];
    }
    v = code;
    return true;
}

// Here v receives only the code of this level, while look-ups use it joined to the parent in
// m_cuentaMayor.
bool nText::validateNivel(QVariant& v, QString& s)
{
    QString t = m_c_text->text().trimmed();
    const int L = m_nivel;
    // A numeric code made only of zeros, such as "000", counts as empty and is then accepted or
    // refused by m_editPermiteCero.
    if (NivelNumerico(L) && OnlyDigits(t) == t && t.toLongLong() == 0) t.clear();
    if (t.isEmpty()) {
        s.clear();
        v = QString();
        return m_editPermiteCero;
    }
    const tCatalogo* c = NewModule::catalogo(m_iCatalogo);
    const bool usable = c && NewModule::ValidConnection() == 0;
    QString x = t;
    if (ValidNivel(x, L)) {
        v = x;
        if (!usable) return true;
        const QString p = L == 1 ? x : (m_cuentaMayor.trimmed() + QLatin1Char(' ') + x);
        // NIVELA is requested only when new codes are not allowed, the one case in which it is
        // read below.
        nRecordset rs = NewModule::cnn()->open(levelQuery(p, L, !m_editCatalogoNuevos));
        m_cuentaNueva = !rs.ok() || rs.eof();
        if (!m_cuentaNueva) {
            s = rs.value(0).toString();
            if (!m_editCatalogoNuevos) m_nivela = rs.value(1).toInt() == 1;
            return true;
        }
        s.clear();
        // A code missing from the catalogue passes only where new ones may be entered, and then
        // with an empty name.
        return m_editCatalogoNuevos;
    }
    if (!usable) return false;
    QString words = t;
    const QString found = FindNivel(words, L);
    if (!found.isEmpty()) {
        v = found;
        s = words;
        return true;
    }
    // With m_lastKey at 0 the dialog is skipped and the field's previous value is accepted again.
    if (m_lastKey == 0) {
        v = m_text;
        return true;
    }
    frmCuenta f(window());
    f.iCatalogo = m_iCatalogo;
    f.iNivel = L;
    f.sPadre = m_cuentaMayor.trimmed();
    f.sRestriction = m_catRestriccion;
    m_enEvento = true;
    const QString chosen = f.Execute(QString(), true, false);
    m_enEvento = false;
    if (chosen.isEmpty()) return false;
    // The dialog returns the whole account; only its last part is the value of this field.
    v = chosen.trimmed().section(QLatin1Char(' '), -1);
    s = f.sNombre;
    m_cuentaNueva = false;
    return true;
}
