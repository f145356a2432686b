#include "core/tSqlMake.h"

#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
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

QString tSqlMake::literal(const QVariant& value, int type, int provider)
{
    if (type == DateTime || type == Date) {
        const QDateTime dt = nConnection::toDateTime(value);
        if (value.isNull() || !value.isValid()) return QStringLiteral("NULL");
        return type == DateTime ? Sql::sqlDateTimeProveedor(dt, provider) : Sql::sqlDateProveedor(dt.date(), provider);
    }
    if (!value.isValid() || value.isNull()) return QStringLiteral("NULL");
    if (type == Boolean) return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (type == String) return Sql::quote(value.toString());
    if (type == Integer || type == Long) return QString::number(qRound64(value.toDouble()));
    if (type == Single || type == Double || type == Currency) return QString::number(value.toDouble(), 'g', 15);

    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::UChar: case QMetaType::SChar:
        return value.toString();
    case QMetaType::Double: case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return Sql::sqlDateProveedor(value.toDate(), provider);
    case QMetaType::QDateTime:
        return Sql::sqlDateTimeProveedor(value.toDateTime(), provider);
    default:
        return Sql::quote(value.toString());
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
    m_keys.append({field, literal(value, type, connection().provider())});
}

void tSqlMake::Add(const QString& field, const QVariant& value, bool modified, int type)
{
    if (field.isEmpty()) {
        kv::MsgBox(QStringLiteral("No tiene nombre de campo en ") + value.toString() + QStringLiteral("."), kv::vbExclamation);
        return;
    }
    if (m_mode == Update && !modified) return;
    m_values.append({field, literal(value, type, connection().provider())});
}

void tSqlMake::AddKey(const QString& field, const QObject* control, int type)
{
    QString name = field;
    QVariant value;
    bool modified = true;
    if (!controlValue(control, name, value, modified)) return;
    AddKey(name, value, true, type);
}

void tSqlMake::Add(const QString& field, const QObject* control, int type)
{
    QString name = field;
    QVariant value;
    bool modified = true;
    if (!controlValue(control, name, value, modified)) return;
    Add(name, value, modified, type);
}

QString tSqlMake::sql() const
{
    if (m_table.isEmpty()) return QString();
    if (m_mode == Insert) {
        QStringList names, values;
        for (const Field& f : m_keys) {
            names << QLatin1Char('[') + f.name + QLatin1Char(']');
            values << f.literal;
        }
        for (const Field& f : m_values) {
            names << QLatin1Char('[') + f.name + QLatin1Char(']');
            values << f.literal;
        }
        return QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + names.join(QLatin1Char(','))
               + QStringLiteral(") VALUES (") + values.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (m_values.isEmpty()) return QString();
    QStringList sets;
    for (const Field& f : m_values) sets << QLatin1Char('[') + f.name + QStringLiteral("]=") + f.literal;
    QString s = QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") + sets.join(QLatin1Char(','));
    for (int i = 0; i < m_keys.size(); ++i) {
        s += (i == 0 ? QStringLiteral(" where [") : QStringLiteral(" and [")) + m_keys[i].name + QStringLiteral("]=")
             + m_keys[i].literal;
    }
    return s;
}

long tSqlMake::Execute(bool showErrors, bool audit)
{
    const QString s = sql();
    if (s.isEmpty()) return 0;
    if (audit) tAuditoria::Auditoria(m_table, m_mode == Update ? 1 : 0, s);
    for (;;) {
        const long n = connection().execute(s);
        if (n >= 0) return n;
        if (ManejaError(QStringLiteral("tSqlMake"), QStringLiteral("Execute"), s, showErrors) != kv::vbRetry) return -1;
    }
}
