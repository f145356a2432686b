#pragma once
// The schema catalogue: every table of the company database, declared once. From it the
// program creates an empty company database on either engine, adds missing columns to an
// older one, and checks or transfers databases.
#include <QList>
#include <QString>
#include <QStringList>

class nConnection;

namespace kv::schema {

enum class ColType {
    Byte,     // 0..255
    Integer,  // 16-bit
    Long,     // 32-bit
    Double,
    Currency,
    Text,     // with a size
    Memo,     // long text
    DateTime, // dates and date-times
    Bool,     // 0 / 1
};

struct Column {
    QString name;
    ColType type = ColType::Text;
    int size = 0;              // Text only
    QString defaultValue;      // SQL literal, empty for none
    bool notNull = false;
};

struct Index {
    QString name;
    QStringList columns;
    bool unique = false;
};

struct Table {
    QString name;
    QList<Column> columns;
    QStringList primaryKey;
    QList<Index> indexes;
    // SQLite keeps the rows in the key's own b-tree (WITHOUT ROWID): a row written touches one
    // b-tree less. The key columns must then always have a value, as PostgreSQL requires anyway.
    bool byKey = false;
    // The key's last column when it numbers the rows that share the rest of the key (0 for the
    // first of them), so a log may hold such rows under a narrow key. Empty for none.
    QString numberedBy;

    // Builder helpers: Table("X").col("A", ColType::Long).text("B", 50).key({"A"})
    explicit Table(const QString& n = QString()) : name(n) {}
    Table& col(const QString& n, ColType t, int size = 0, const QString& def = QString());
    Table& text(const QString& n, int size, const QString& def = QString()) { return col(n, ColType::Text, size, def); }
    Table& key(const QStringList& cols) { primaryKey = cols; return *this; }
    Table& storedByKey() { byKey = true; return *this; }
    Table& numbered(const QString& column) { numberedBy = column; return *this; }
    Table& index(const QString& n, const QStringList& cols, bool unique = false);
    const Column* find(const QString& column) const;
};

class Catalogue {
public:
    // Adds a table, or merges its new columns and indexes into the table of that name. A column
    // declared again with another type, size or default is refused (the first declaration stays)
    // and the disagreement is kept in conflicts(): the program does not start with any.
    void add(const Table& t);
    const QList<Table>& tables() const { return m_tables; }
    // One text per refused column, naming table and column and both declarations.
    const QStringList& conflicts() const { return m_conflicts; }
    const Table* find(const QString& name) const;

    // DDL of one table for an engine (0 PostgreSQL, 1 SQLite): CREATE TABLE then its indexes.
    QStringList createStatements(const Table& t, int provider) const;
    // SQL functions the program's statements use that the engine lacks.
    QStringList functionStatements(int provider) const;

    // Creates every missing table (and the functions) on the connection; false on the first
    // failure, which went to the error reporter.
    bool createAll(nConnection& c) const;
    // Adds the declared columns a table lacks (every table when name is empty); the number of
    // columns added, or -1 on failure. A table lacking its numbering column is rebuilt under its
    // declared key, in one transaction: rows equal in every column become one, rows sharing the
    // rest of the key are numbered.
    int addMissingColumns(nConnection& c, const QString& table = QString()) const;
    bool tableExists(nConnection& c, const QString& table) const;
    QStringList existingColumns(nConnection& c, const QString& table) const;

private:
    QList<Table> m_tables;
    QStringList m_conflicts;
};

Catalogue& catalogue();

// Column type text for an engine.
QString sqlType(const Column& c, int provider);
// How a column is declared, for messages: "Text(60) DEFAULT ''".
QString describe(const Column& c);

// The tables of the shared services (settings, audit, employees, catalogues...).
void registerCore(Catalogue& cat);

} // namespace kv::schema
