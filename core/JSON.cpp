/*
 * Reads lenient JSON text into QVariants and writes QVariants back as compact JSON. ParseJson
 * trims the text and hands it to a Reader, which works by recursive descent: parseValue picks the
 * branch, and parseObject and parseList call it again for their contents. The first fault sets
 * m_failed, which ends the loops on the way out, so what was read before it is still returned. Its
 * message stays in g_error, shared by the whole process and cleared by the next ParseJson, so
 * lastError() must be read before that. ToJson also calls itself for nested values.
 */
#include "core/JSON.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace JSON {

// m_keys and m_values run in parallel, the value of key i at index i, so both must grow together.
// A repeated key keeps its first place and takes the last value: reading {a:1,b:2,a:3} gives a=3,
// then b=2.
void Dict::insert(const QString& key, const QVariant& value)
{
    const qsizetype i = m_keys.indexOf(key);
    if (i >= 0) {
        m_values[i] = value;
        return;
    }
    m_keys.append(key);
    m_values.append(value);
}

// An absent key gives an invalid QVariant, while a member read as null gives a valid one holding
// nullptr; isValid() tells them apart.
QVariant Dict::value(const QString& key) const
{
    const qsizetype i = m_keys.indexOf(key);
    return i < 0 ? QVariant() : m_values.at(i);
}

namespace {
QString g_error;
// Deeper texts are refused: each level costs a stack frame, and a reply of a few kilobytes of
// brackets would otherwise exhaust the stack. Real replies nest a handful of levels.
constexpr int kMaxDepth = 200;

class Reader {
public:
    explicit Reader(const QString& s) : m_s(s) {}

    QVariant parseValue()
    {
        skip();
        if (atEnd()) return fail(QStringLiteral("Fin inesperado del texto."));
        const QChar c = m_s.at(m_i);
        if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            // The outermost bracket finds m_depth at 0 and the 200th finds 199, so 200 levels are
            // read and the 201st fails.
            if (m_depth >= kMaxDepth)
                return fail(QStringLiteral("El texto JSON tiene más de %1 niveles anidados (posición %2).").arg(kMaxDepth).arg(m_i + 1));
            ++m_depth;
            const QVariant v = c == QLatin1Char('{') ? parseObject() : parseList();
            // Leaving a level gives its place back, so neighbours do not add up: [[],[],[]] never
            // gets past 2.
            --m_depth;
            return v;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) return parseString();
        if (matchWord(QStringLiteral("true"))) return true;
        if (matchWord(QStringLiteral("false"))) return false;
        if (matchWord(QStringLiteral("null"))) return QVariant::fromValue(nullptr);
        if (QStringLiteral("+-0123456789.eE").contains(c)) return parseNumber();
        return fail(QStringLiteral("Carácter inesperado '%1' en la posición %2.").arg(c).arg(m_i + 1));
    }
    bool failed() const { return m_failed; }

private:
    bool atEnd() const { return m_i >= m_s.size(); }
    void skip()
    {
        // Parentheses count as blanks between tokens, so [(5)] reads as [5].
        while (!atEnd()) {
            const QChar c = m_s.at(m_i);
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')
                || c == QLatin1Char('(') || c == QLatin1Char(')'))
                ++m_i;
            else
                break;
        }
    }
    QVariant fail(const QString& why)
    {
        // The first fault keeps its message. The loops test m_failed, not the invalid QVariant
        // returned here, to know when to stop.
        if (!m_failed) g_error = why;
        m_failed = true;
        return QVariant();
    }
    bool matchWord(const QString& w)
    {
        // m_i moves only on a match, so the next word is tried from the same place. A word cut
        // short by the end of the text does not match.
        if (m_s.mid(m_i, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        m_i += w.size();
        return true;
    }

    QVariant parseNumber()
    {
        const qsizetype start = m_i;
        while (!atEnd() && QStringLiteral("+-0123456789.eE").contains(m_s.at(m_i))) ++m_i;
        bool ok = false;
        const double v = m_s.mid(start, m_i - start).toDouble(&ok);
        if (!ok) return fail(QStringLiteral("Número incorrecto en la posición %1.").arg(start + 1));
        return v;
    }

    QVariant parseString()
    {
        const QChar quote = m_s.at(m_i++);
        QString out;
        while (!atEnd()) {
            const QChar c = m_s.at(m_i++);
            if (c == quote) return out;
            if (c != QLatin1Char('\\')) {
                out += c;
                continue;
            }
            if (atEnd()) break;
            const QChar e = m_s.at(m_i++);
            switch (e.unicode()) {
            case '"': case '\\': case '/': case '\'': out += e; break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'u': {
                bool ok = false;
                const ushort code = m_s.mid(m_i, 4).toUShort(&ok, 16);
                if (!ok || m_s.mid(m_i, 4).size() < 4) return fail(QStringLiteral("Secuencia \\u incorrecta en la posición %1.").arg(m_i));
                out += QChar(code);
                m_i += 4;
                break;
            }
            // m_i is already past the letter, so without a +1 it is that letter's 1-based
            // position: 4 for the q in ["\q"].
            default: return fail(QStringLiteral("Secuencia de escape incorrecta en la posición %1.").arg(m_i));
            }
        }
        return fail(QStringLiteral("Texto sin cerrar."));
    }

    // On success m_i stands just past the ":", where parseValue takes over. On false the key must
    // not be used.
    bool parseKey(QString& key)
    {
        skip();
        if (atEnd()) return false;
        const QChar c = m_s.at(m_i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const QVariant k = parseString();
            if (m_failed) return false;
            key = k.toString();
            skip();
            if (atEnd() || m_s.at(m_i) != QLatin1Char(':')) {
                fail(QStringLiteral("Se esperaba ':' en la posición %1.").arg(m_i + 1));
                return false;
            }
            ++m_i;
            return true;
        }
        // A bare key runs to the ":" and loses its blanks, tabs and line breaks.
        const qsizetype colon = m_s.indexOf(QLatin1Char(':'), m_i);
        if (colon < 0) {
            fail(QStringLiteral("Se esperaba ':' en la posición %1.").arg(m_i + 1));
            return false;
        }
        key = m_s.mid(m_i, colon - m_i);
        key.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        m_i = colon + 1;
        return true;
    }

    QVariant parseObject()
    {
        ++m_i;
        Dict d;
        for (;;) {
            skip();
            if (atEnd()) {
                fail(QStringLiteral("Objeto sin cerrar."));
                break;
            }
            const QChar c = m_s.at(m_i);
            if (c == QLatin1Char('}')) {
                ++m_i;
                break;
            }
            // Commas are merely stepped over, so they may be missing, doubled or trailing: {a:1
            // b:2,} gives two members.
            if (c == QLatin1Char(',')) {
                ++m_i;
                continue;
            }
            QString key;
            if (!parseKey(key)) break;
            const QVariant v = parseValue();
            // A member whose value failed is left out, even if its nested object was partly read;
            // the members before it stay.
            if (m_failed) break;
            d.insert(key, v);
        }
        return QVariant::fromValue(d);
    }

    QVariant parseList()
    {
        ++m_i;
        QVariantList l;
        for (;;) {
            skip();
            if (atEnd()) {
                fail(QStringLiteral("Lista sin cerrar."));
                break;
            }
            const QChar c = m_s.at(m_i);
            if (c == QLatin1Char(']')) {
                ++m_i;
                break;
            }
            if (c == QLatin1Char(',')) {
                ++m_i;
                continue;
            }
            const QVariant v = parseValue();
            if (m_failed) break;
            l.append(v);
        }
        return l;
    }

    // A reference, not a copy: the text must outlive the Reader, as t does in ParseJson.
    const QString& m_s;
    qsizetype m_i = 0;
    int m_depth = 0;
    bool m_failed = false;
};

QString escape(const QString& s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '/': out += QStringLiteral("\\/"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 32 || c.unicode() > 126)
                out += QStringLiteral("\\u") + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString number(double v)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0.3, and 5.0 as 5.
    QString s = QString::number(v, 'g', 15);
    return s.replace(QLatin1Char(','), QLatin1Char('.'));
}
} // namespace

QVariant ParseJson(const QString& text)
{
    g_error.clear();
    // Positions in the fault messages count from the start of this trimmed text, not of the
    // caller's.
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('{')) && !t.startsWith(QLatin1Char('['))) {
        g_error = QStringLiteral("El texto no comienza con '{' ni con '['.");
        return QVariant();
    }
    Reader r(t);
    return r.parseValue();
}

QString lastError()
{
    return g_error;
}

QString ToJson(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        // A null text is still a text.
        if (v.typeId() == QMetaType::QString) return QStringLiteral("\"\"");
        return QStringLiteral("null");
    }
    // The id of Dict is assigned at run time, so it cannot be a case label and is tested ahead of
    // the switch.
    if (v.canConvert<Dict>() && v.typeId() == qMetaTypeId<Dict>()) {
        const Dict d = v.value<Dict>();
        QStringList parts;
        for (int i = 0; i < d.count(); ++i) parts << escape(d.keys().at(i)) + QLatin1Char(':') + ToJson(d.values().at(i));
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        // A QVariantMap is sorted by key, so its members come out in key order; only a Dict keeps
        // the order of insertion.
        const QVariantMap m = v.toMap();
        QStringList parts;
        for (auto it = m.begin(); it != m.end(); ++it) parts << escape(it.key()) + QLatin1Char(':') + ToJson(it.value());
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QStringList parts;
        for (const QVariant& x : v.toList()) parts << ToJson(x);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case QMetaType::QJsonValue: return ToJson(v.toJsonValue().toVariant());
    case QMetaType::QJsonObject: return ToJson(v.toJsonObject().toVariantMap());
    case QMetaType::QJsonArray: return ToJson(v.toJsonArray().toVariantList());
    case QMetaType::QJsonDocument: {
        const QJsonDocument doc = v.toJsonDocument();
        return doc.isArray() ? ToJson(doc.array().toVariantList()) : ToJson(doc.object().toVariantMap());
    }
    case QMetaType::Nullptr: return QStringLiteral("null");
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // A date is written as its text between quotes (digits, "/", ":" and a blank: nothing to escape).
    case QMetaType::QDate: return QLatin1Char('"') + v.toDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('"');
    case QMetaType::QDateTime:
        return QLatin1Char('"') + v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QLatin1Char('"');
    // A LongLong keeps all its digits this way; the 15 digits of number() would round
    // 1234567890123456789.
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return v.toString();
    case QMetaType::Double: case QMetaType::Float: return number(v.toDouble());
    // Texts end here, and so do types without a case of their own, written as whatever text
    // QVariant converts them to.
    default: return escape(v.toString());
    }
}

} // namespace JSON
