#include "core/tSqlMake.h"

#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/Secrets.h"
#include "core/Sql.h"
#include "core/tAuditoria.h"

tSqlMake& SqlMake()
{
    static tSqlMake builder;
    return builder;
}

nConnection& tSqlMake::connection() const
{
    return m_cnn ? *m_cnn : kv::cnn();
}

void tSqlMake::Inicializa(const QString& table, int mode)
{
    m_table = Sql::bracket(table);
    m_mode = mode == Update ? Update : Insert;
    m_keys.clear();
    m_values.clear();
}

QVariant tSqlMake::stored(const QVariant& value, int type)
{
    if (!value.isValid() || value.isNull()) return {};
    if (type == DateTime) return nConnection::toDateTime(value);
    if (type == Date) return nConnection::toDateTime(value).date();
    // A number keeps what its 15-digit literal reads (15 digits read back to the same text).
    const auto number = [](double d) { return QString::number(d, 'g', 15).toDouble(); };
    if (type == Boolean) return qint64(value.toBool() ? 1 : 0);
    if (type == String) return value.toString();
    if (type == Integer || type == Long) return qint64(qRound64(value.toDouble()));
    if (type == Single || type == Double || type == Currency) return number(value.toDouble());

    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return qint64(value.toBool() ? 1 : 0);
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::UChar: case QMetaType::SChar:
        return qint64(value.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return number(value.toDouble());
    case QMetaType::QDate: case QMetaType::QDateTime:
        return value;
    default:
        return value.toString();
    }
}

QString tSqlMake::literal(const QVariant& value, int type, int provider)
{
    const QVariant v = stored(value, type);
    switch (v.metaType().id()) {
    case QMetaType::UnknownType: return QStringLiteral("NULL");
    case QMetaType::LongLong: return QString::number(v.toLongLong());
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return Sql::sqlDateProveedor(v.toDate(), provider);
    case QMetaType::QDateTime: return Sql::sqlDateTimeProveedor(v.toDateTime(), provider);
    default: return Sql::quote(v.toString());
    }
}

QVariant tSqlMake::bound(const QVariant& value, int type)
{
    // What the literal stores: Null, the number, the text, the date's stored text.
    const QVariant v = stored(value, type);
    switch (v.metaType().id()) {
    case QMetaType::QDate: return Sql::fechaParam(v.toDate());
    case QMetaType::QDateTime: return Sql::fechaParam(v.toDateTime());
    default: return v;
    }
}

bool tSqlMake::controlValue(const QObject* control, QString& field, QVariant& value, bool& modified) const
{
    if (!control) return false;
    if (const auto* check = qobject_cast<const nCheck*>(control)) {
        if (field.isEmpty()) field = check->AdoCampo();
        value = check->Value();
        modified = check->Modificado();
        return true;
    }
    if (const auto* text = qobject_cast<const nText*>(control)) {
        if (field.isEmpty()) field = text->AdoCampo();
        value = text->property("Text");
        modified = text->isModificado();
        return true;
    }
    // Any other control that offers the same properties.
    if (field.isEmpty()) field = control->property("AdoCampo").toString();
    const QVariant v = control->property("Value");
    const QVariant t = control->property("Text");
    value = t.isValid() ? t : v;
    const QVariant m = control->property("Modificado");
    modified = m.isValid() ? m.toBool() : true;
    return true;
}

void tSqlMake::AddKey(const QString& field, const QVariant& value, bool, int type)
{
    if (field.isEmpty()) {
        kv::MsgBox(QStringLiteral("No tiene nombre de campo en ") + value.toString() + QStringLiteral("."), kv::vbExclamation);
        return;
    }
    m_keys.append({field, value, type});
}

void tSqlMake::Add(const QString& field, const QVariant& value, bool modified, int type)
{
    if (field.isEmpty()) {
        kv::MsgBox(QStringLiteral("No tiene nombre de campo en ") + value.toString() + QStringLiteral("."), kv::vbExclamation);
        return;
    }
    if (m_mode == Update && !modified) return;
    m_values.append({field, value, type});
}

void tSqlMake::addKeyControl(const QString& field, const QObject* control, int type)
{
    QString name = field;
    QVariant value;
    bool modified = true;
    if (!controlValue(control, name, value, modified)) return;
    AddKey(name, value, true, type);
}

void tSqlMake::addControl(const QString& field, const QObject* control, int type)
{
    QString name = field;
    QVariant value;
    bool modified = true;
    if (!controlValue(control, name, value, modified)) return;
    Add(name, value, modified, type);
}

QString tSqlMake::sql() const
{
    return text(false, nullptr);
}

QString tSqlMake::shown() const
{
    return text(false, nullptr, true);
}

QString tSqlMake::text(bool marks, QVariantList* params, bool masked) const
{
    if (m_table.isEmpty()) return QString();
    // With marks, each value is a "?" and goes to params: one text per table and field list,
    // which the connection prepares once.
    QString s;
    s.reserve(64 + 24 * (m_keys.size() + m_values.size()));
    const int provider = connection().provider();
    const auto value = [&](const Field& f) {
        if (masked && Secrets::isSecretColumn(f.name)) {
            s += Secrets::mask();
            return;
        }
        if (!marks) {
            s += literal(f.value, f.type, provider);
            return;
        }
        const QVariant b = bound(f.value, f.type);
        // A whole zero, the commonest value of a row, is written in: fewer values to bind, and
        // still only a few texts per statement.
        if (b.metaType().id() == QMetaType::LongLong && b.toLongLong() == 0) {
            s += QLatin1Char('0');
            return;
        }
        params->append(b);
        s += QLatin1Char('?');
    };
    const auto name = [&](const Field& f) {
        s += QLatin1Char('[');
        s += f.name;
        s += QLatin1Char(']');
    };
    if (m_mode == Insert) {
        s += QLatin1String("INSERT INTO ");
        s += m_table;
        // Keys first, then values, each list written by its own writer.
        const auto todos = [&](const auto& escribe) {
            bool first = true;
            for (const QList<Field>* list : {&m_keys, &m_values})
                for (const Field& f : *list) {
                    if (!first) s += QLatin1Char(',');
                    first = false;
                    escribe(f);
                }
        };
        s += QLatin1String(" (");
        todos(name);
        s += QLatin1String(") VALUES (");
        todos(value);
        s += QLatin1Char(')');
        return s;
    }
    if (m_values.isEmpty()) return QString();
    s += QLatin1String("UPDATE ");
    s += m_table;
    s += QLatin1String(" SET ");
    for (int i = 0; i < m_values.size(); ++i) {
        if (i > 0) s += QLatin1Char(',');
        name(m_values[i]);
        s += QLatin1Char('=');
        value(m_values[i]);
    }
    for (int i = 0; i < m_keys.size(); ++i) {
        s += i == 0 ? QLatin1String(" where ") : QLatin1String(" and ");
        name(m_keys[i]);
        s += QLatin1Char('=');
        value(m_keys[i]);
    }
    return s;
}

QString tSqlMake::statement(QVariantList& params) const
{
    // The statement runs with its values bound, so that the same statement is parsed once per
    // connection; the text with the values written in is what audits and error reports show.
    // PostgreSQL keeps one plan for a kept statement: an UPDATE there finds its row by its key
    // values written in, planned for the table as it is now (a plan kept from when the table was
    // small could read all of it); an INSERT has no row to find and is bound on both engines.
    if ((m_values.isEmpty() && m_keys.isEmpty()) || (connection().provider() != nProviderSqlite && m_mode == Update)) return sql();
    return text(true, &params);
}

long tSqlMake::Run()
{
    QVariantList params;
    const QString s = statement(params);
    return s.isEmpty() ? 0 : connection().execute(s, params);
}

bool tSqlMake::Defer(bool showErrors)
{
    if (connection().provider() != nProviderPostgres) return Execute(showErrors) >= 0;
    if (m_table.isEmpty() || (m_mode == Update && m_values.isEmpty())) return true;
    QVariantList params;
    const QString s = statement(params);
    if (s.isEmpty() || connection().defer(s, params)) return true;
    for (;;) {
        if (ManejaError(QStringLiteral("tSqlMake"), QStringLiteral("Execute"), shown(), showErrors) != kv::vbRetry) return false;
        if (Run() >= 0) return true;
    }
}

long tSqlMake::Execute(bool showErrors, bool audit)
{
    if (m_table.isEmpty() || (m_mode == Update && m_values.isEmpty())) return 0;
    if (audit) tAuditoria::Auditoria(m_table, m_mode == Update ? 1 : 0, shown());
    for (;;) {
        const long n = Run();
        if (n >= 0) return n;
        if (ManejaError(QStringLiteral("tSqlMake"), QStringLiteral("Execute"), shown(), showErrors) != kv::vbRetry) return -1;
    }
}
