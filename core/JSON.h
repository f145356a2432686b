#pragma once
// JSON for the kiosk and web exchanges. The reader is lenient (bare keys, single-quoted texts,
// missing commas); the writer gives compact strict JSON. Objects keep their members in the
// order written (JSON::Dict); lists are QVariantList.
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace JSON {

// An object whose members keep their order.
class Dict {
public:
    void insert(const QString& key, const QVariant& value); // replaces an existing member in place
    QVariant value(const QString& key) const;
    bool contains(const QString& key) const { return m_keys.contains(key); }
    int count() const { return int(m_keys.size()); }
    const QStringList& keys() const { return m_keys; }
    const QVariantList& values() const { return m_values; }
    bool operator==(const Dict& o) const { return m_keys == o.m_keys && m_values == o.m_values; }

private:
    QStringList m_keys;
    QVariantList m_values;
};

// Reads a text that begins with "{" or "[" (after blanks): a Dict or a QVariantList of texts,
// doubles, booleans, nulls (a null QVariant of type nullptr_t) and nested values. Any other text
// gives an invalid QVariant. A fault part-way leaves the part read so far and sets lastError().
// Objects and lists nested more than 200 deep are such a fault.
QVariant ParseJson(const QString& text);
// Description of the last fault of ParseJson ("" when the text was read whole).
QString lastError();

// Compact JSON of a value: Dict, QVariantMap, QVariantList, QStringList, QJsonValue kinds, texts,
// numbers, booleans, null, dates ("dd/MM/yyyy", date-times "dd/MM/yyyy HH:mm:ss", as texts).
QString ToJson(const QVariant& value);

} // namespace JSON

Q_DECLARE_METATYPE(JSON::Dict)
