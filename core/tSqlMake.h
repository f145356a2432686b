#pragma once
// The statement builder: one INSERT or UPDATE from a table, key fields and value fields.
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <type_traits>

class nConnection;

class tSqlMake {
public:
    enum Mode { Insert = 1, Update = 2 };
    // Value types as callers give them; -1 takes the type of the value itself.
    enum Type { Auto = -1, Integer = 2, Long = 3, Single = 4, Double = 5, Currency = 6, Date = 7, String = 8,
                Boolean = 11, DateTime = 99 };

    tSqlMake() = default;
    explicit tSqlMake(nConnection* connection) : m_cnn(connection) {}

    // Starts a statement: mode 2 an UPDATE, any other value an INSERT.
    void Inicializa(const QString& table, int mode);
    void AddKey(const QString& field, const QVariant& value, bool modified = true, int type = Auto);
    void Add(const QString& field, const QVariant& value, bool modified = true, int type = Auto);
    // A bound control as value: its Text (check box: Value), its Modificado and, with an empty
    // field name, its AdoCampo. Only a control pointer matches: a bare 0 is the value 0 (as a
    // null pointer it would have written nothing).
    template <typename C, typename = std::enable_if_t<std::is_base_of_v<QObject, C>>>
    void AddKey(const QString& field, const C* control, int type = Auto) { addKeyControl(field, control, type); }
    template <typename C, typename = std::enable_if_t<std::is_base_of_v<QObject, C>>>
    void Add(const QString& field, const C* control, int type = Auto) { addControl(field, control, type); }
    template <typename C, typename = std::enable_if_t<std::is_base_of_v<QObject, C>>>
    void AddKey(const C* control, int type = Auto) { addKeyControl(QString(), control, type); }
    template <typename C, typename = std::enable_if_t<std::is_base_of_v<QObject, C>>>
    void Add(const C* control, int type = Auto) { addControl(QString(), control, type); }

    // The statement built so far (empty for an UPDATE with nothing to set).
    QString sql() const;
    // The same text as error reports and audit rows show it: values of secret columns masked.
    QString shown() const;
    // Runs it on the company connection (or the one given at construction); rows affected,
    // or -1 after the error went to the reporter.
    long Execute(bool showErrors = true, bool audit = false);
    // Runs it once, with no error report: rows affected, or -1 (the connection's lastError).
    long Run();
    // A write whose count nobody reads, inside the connection's whole unit: handed to the
    // connection to go with its next statement (nConnection::defer), else run as Execute runs it.
    // False after the error went to the reporter.
    bool Defer(bool showErrors = true);

    // The SQL literal of a value by type, for the company connection's engine.
    static QString literal(const QVariant& value, int type, int provider);
    // The value by type as it is bound in place of that literal (dates as their stored text).
    static QVariant bound(const QVariant& value, int type);

    int mode() const { return m_mode; }
    const QString& table() const { return m_table; }
    bool hasValues() const { return !m_values.isEmpty(); }

private:
    // The text that runs and its values (none when they are written in).
    QString statement(QVariantList& params) const;
    struct Field {
        QString name;
        QVariant value;
        int type;
    };
    // The value as a statement stores it, in one of a few forms (see the definition); its
    // literal and its bound parameter are both written from it.
    static QVariant stored(const QVariant& value, int type);
    QString text(bool marks, QVariantList* params, bool masked = false) const;
    bool controlValue(const QObject* control, QString& field, QVariant& value, bool& modified) const;
    void addKeyControl(const QString& field, const QObject* control, int type);
    void addControl(const QString& field, const QObject* control, int type);
    nConnection& connection() const;

    nConnection* m_cnn = nullptr;
    QString m_table;
    int m_mode = Insert;
    QList<Field> m_keys;
    QList<Field> m_values;
};

// The one shared statement builder of the program.
tSqlMake& SqlMake();
