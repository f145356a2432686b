// nText: the RFC and CURP checks.
#include "nText.h"

#include "NewModule.h"

#include <QDate>

namespace {

const QString kRfcTitle = QStringLiteral("Validar RFC");
const QString kCurpTitle = QStringLiteral("Validar CURP");

// YYMMDD at the given 0-based position forms a real date.
bool realDate(const QString& t, int at)
{
    // mid() returns fewer than six characters when the text ends early, so a short code fails
    // here.
    const QString s = t.mid(at, 6);
    if (s.size() != 6) return false;
    // toInt() also takes signs and blanks, so every character is tested first; "+10101" would
    // otherwise read as a date.
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    const int yy = s.left(2).toInt(), mm = s.mid(2, 2).toInt(), dd = s.mid(4, 2).toInt();
    // The code carries no century, so either one will do. They differ only for 29 February of year
    // 00: 000229 exists in 2000 but not in 1900.
    return QDate(2000 + yy, mm, dd).isValid() || QDate(1900 + yy, mm, dd).isValid();
}

bool letterAZ(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// Weighted sum modulo 11 over the first twelve characters. The leading blank that ChecaRFC puts
// before a 12-character code counts as 37 and, with weight 13, adds 481.
QChar nText::rfcCheckDigit(const QString& first12)
{
    // values of the published rule: digits, A-N, "&", O-Z, blank, Ñ
    static const QString table = QStringLiteral("0123456789ABCDEFGHIJKLMN&OPQRSTUVWXYZ Ñ");
    int sum = 0;
    for (int i = 0; i < 12 && i < first12.size(); ++i) {
        const qsizetype v = table.indexOf(first12[i]);
        // Weights fall from 13 to 2. A character outside the table has index -1 and counts as 0.
        sum += int(qMax<qsizetype>(v, 0)) * (13 - i);
    }
    const int r = sum % 11;
    if (r == 0) return QLatin1Char('0');
    if (r == 1) return QLatin1Char('A');
    // r is 2 to 10 here, so the digit runs from 9 down to 1; r = 4 gives '7'.
    return QChar('0' + (11 - r));
}

// Modulo 10 with weights 18 down to 2. This table has no "&" and holds Ñ at 24, between N (23) and
// O (25).
QChar nText::curpCheckDigit(const QString& first17)
{
    static const QString table = QStringLiteral("0123456789ABCDEFGHIJKLMNÑOPQRSTUVWXYZ");
    int sum = 0;
    for (int i = 0; i < 17 && i < first17.size(); ++i) {
        const QChar c = first17[i];
        const int v = c == QLatin1Char(' ') ? 37 : int(qMax<qsizetype>(table.indexOf(c), 0));
        sum += v * (18 - i);
    }
    // The outer modulo turns 10 into 0: a sum of 283 gives 7, a sum of 280 gives 0.
    return QChar('0' + (10 - sum % 10) % 10);
}

// Works on a copy and writes text only on the paths that return true, so a refused entry stays as
// typed. With m_lastKey at 0 failures are silent, except for the message about bad characters.
bool nText::ChecaRFC(QString& text, bool cursorEnMedio)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char('-'));
    if (t.isEmpty()) {
        text = t;
        return true;
    }
    // The shorter form has three leading letters instead of four. A blank in front gives both
    // forms the same positions: the date starts at index 4 and the check digit sits at 12.
    if (t.length() == 12 || t.length() == 9) t.prepend(QLatin1Char(' '));
    if (t.length() < 13 && t.length() != 10) {
        beepIf(m_lastKey != 0);
        return false;
    }
    t = t.toUpper();
    const int start = t.startsWith(QLatin1Char(' ')) ? 1 : 0;
    bool ok = true;
    // Indexes below 4 refuse digits and 4 to 9 demand them. The loop skips the added blank, which
    // would fail the character test.
    for (int i = start; i < t.length() && ok; ++i) {
        const QChar c = t[i];
        if (!(digit(c) || letterAZ(c) || c == QLatin1Char('&') || c == QChar(0x00D1))) ok = false;
        else if (i < 4 && digit(c)) ok = false;
        else if (i >= 4 && i < 10 && !digit(c)) ok = false;
    }
    if (!ok) {
        NewModule::MsgBox(QStringLiteral("Error de captura. Revise la información."), NewModule::vbExclamation, kRfcTitle);
        beepIf(m_lastKey != 0);
        return false;
    }
    if (!realDate(t, 4)) {
        if (m_lastKey != 0) {
            NewModule::Beep();
            NewModule::MsgBox(QStringLiteral("Error en posiciones 5-10 (Fecha de Nacimiento AAMMDD)."),
                              NewModule::vbExclamation, kRfcTitle);
            focusBack(5);
        }
        return false;
    }
    // ABCD010203XY1 becomes ABCD-010203-XY1; a ten-character code gets only the first dash.
    auto dashed = [](const QString& s) {
        QString r = s.left(4) + QLatin1Char('-') + s.mid(4, 6);
        if (s.length() >= 12) r += QLatin1Char('-') + s.mid(10);
        return r;
    };
    if (t.length() == 13) {
        const QChar check = rfcCheckDigit(t.left(12));
        if (check != t[12]) {
            if (cursorEnMedio) {
                text = dashed(t.left(10));
                return true;
            }
            if (m_lastKey == 0) return false;
            // A Yes to the question below turns this flag off, so later mismatches are accepted
            // without asking.
            if (!m_validarRFC) {
                text = t;
                return true;
            }
            NewModule::Beep();
            const int a = NewModule::MsgBox(QStringLiteral("No checa el dígito verificador ") + t[12] +
                                                QStringLiteral(" contra ") + check + QStringLiteral(".\r\n¿Lo dejamos así?"),
                                            NewModule::vbYesNo | NewModule::vbDefaultButton2 | NewModule::vbQuestion,
                                            kRfcTitle);
            if (a == NewModule::vbYes) {
                m_validarRFC = false;
                text = dashed(t);
                return true;
            }
            m_validarRFC = true;
            focusBack(13);
            return false;
        }
    }
    text = dashed(t);
    return true;
}

// Like ChecaRFC, changes text only on success. The length test must stay ahead of the others,
// because they index t[10] to t[17] directly.
bool nText::ChecaCURP(QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) {
        text = t;
        return true;
    }
    t = t.toUpper();
    if (t.length() != 18) {
        beepIf(m_lastKey != 0);
        return false;
    }
    // Returns false in every case, so a failed test can return its result directly.
    auto refuse = [this](const QString& msg) {
        if (m_lastKey != 0) {
            NewModule::MsgBox(msg, NewModule::vbExclamation, kCurpTitle);
            focusBack(-1);
        }
        return false;
    };
    if (!realDate(t, 4)) return refuse(QStringLiteral("Error en Fecha de Nacimiento AAMMDD: posiciones 5-10"));
    if (t[10] != QLatin1Char('H') && t[10] != QLatin1Char('M'))
        return refuse(QStringLiteral("Error en posición 11 (Sexo).\r\nDebe ser H ó M."));
    static const QString states =
        QStringLiteral("AS BC BS CC CS CH CL CM DF DG GT GR HG JC MC MN MS NT NL OC PL QT QR SP SL SR TC TL TS VZ YN ZS NE");
    if (!states.contains(t.mid(11, 2))) return refuse(QStringLiteral("Error en posiciones 12 y 13 (Entidad Federativa)."));
    for (int i = 0; i < 18; ++i) {
        const QChar c = t[i];
        bool ok = true;
        if (i < 4 || (i >= 13 && i <= 15)) ok = letterAZ(c);
        else if (i >= 4 && i <= 9) ok = digit(c);
        else if (i == 16) ok = digit(c) || letterAZ(c);
        else if (i == 17) ok = digit(c);
        if (!ok) {
            NewModule::Beep();
            return false;
        }
    }
    const QChar check = curpCheckDigit(t.left(17));
    if (check != t[17]) {
        if (m_lastKey == 0) return false;
        const int a = NewModule::MsgBox(QStringLiteral("No checa el dígito verificador ") + t[17] + QStringLiteral(" contra ") +
                                            check + QStringLiteral(".\r\n¿Lo dejamos así?"),
                                        NewModule::vbYesNo | NewModule::vbDefaultButton2 | NewModule::vbQuestion,
                                        kCurpTitle);
        if (a == NewModule::vbYes) {
            text = t;
            return true;
        }
        focusBack(-1);
        return false;
    }
    if (ChecaInconv(t)) return refuse(QStringLiteral("Corregir palabra inconveniente ") + t.left(4));
    text = t;
    return true;
}
