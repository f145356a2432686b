#include "core/Schema.h"

#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/TableRights.h"

namespace kv::schema {

Table& Table::col(const QString& n, ColType t, int size, const QString& def)
{
    Column c;
    c.name = n;
    c.type = t;
    c.size = size;
    c.defaultValue = def;
    if (def.isEmpty() && (t == ColType::Bool)) c.defaultValue = QStringLiteral("0");
    columns.append(c);
    return *this;
}

Table& Table::index(const QString& n, const QStringList& cols, bool unique)
{
    indexes.append({n, cols, unique});
    return *this;
}

const Column* Table::find(const QString& column) const
{
    for (const Column& c : columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

Catalogue& catalogue()
{
    static Catalogue cat;
    return cat;
}

void Catalogue::add(const Table& t)
{
    for (Table& existing : m_tables) {
        if (existing.name.compare(t.name, Qt::CaseInsensitive) != 0) continue;
        for (const Column& c : t.columns) {
            const Column* have = existing.find(c.name);
            if (!have) {
                existing.columns.append(c);
            } else if (have->type != c.type || (c.type == ColType::Text && have->size != c.size)
                       || have->defaultValue != c.defaultValue || have->notNull != c.notNull) {
                m_conflicts << QStringLiteral("Tabla [%1], columna %2: declarada como %3 y como %4")
                                   .arg(existing.name, c.name, describe(*have), describe(c));
            }
        }
        if (existing.primaryKey.isEmpty()) existing.primaryKey = t.primaryKey;
        existing.byKey = existing.byKey || t.byKey;
        if (existing.numberedBy.isEmpty()) existing.numberedBy = t.numberedBy;
        for (const Index& i : t.indexes) {
            bool have = false;
            for (const Index& e : existing.indexes) have = have || e.name.compare(i.name, Qt::CaseInsensitive) == 0;
            if (!have) existing.indexes.append(i);
        }
        return;
    }
    m_tables.append(t);
}

const Table* Catalogue::find(const QString& name) const
{
    QString n = name;
    n.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    for (const Table& t : m_tables)
        if (t.name.compare(n, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QString sqlType(const Column& c, int provider)
{
    const bool pg = provider == nProviderPostgres;
    switch (c.type) {
    case ColType::Byte:
    case ColType::Integer:
    case ColType::Bool:
        return pg ? QStringLiteral("smallint") : QStringLiteral("INTEGER");
    case ColType::Long:
        return pg ? QStringLiteral("integer") : QStringLiteral("INTEGER");
    case ColType::Double:
    case ColType::Currency:
        return pg ? QStringLiteral("double precision") : QStringLiteral("REAL");
    case ColType::Text:
        return pg ? QStringLiteral("varchar(%1)").arg(c.size > 0 ? c.size : 255) : QStringLiteral("TEXT");
    case ColType::Memo:
        return pg ? QStringLiteral("text") : QStringLiteral("TEXT");
    case ColType::DateTime:
        return pg ? QStringLiteral("timestamp") : QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

QString describe(const Column& c)
{
    static const char* const names[] = {"Byte", "Integer", "Long", "Double", "Currency", "Text", "Memo", "DateTime", "Bool"};
    QString s = QString::fromLatin1(names[int(c.type)]);
    if (c.type == ColType::Text) s += QStringLiteral("(%1)").arg(c.size);
    if (!c.defaultValue.isEmpty()) s += QStringLiteral(" DEFAULT ") + c.defaultValue;
    if (c.notNull) s += QStringLiteral(" NOT NULL");
    return s;
}

namespace {
QString columnDef(const Column& c, int provider)
{
    QString s = QLatin1Char('[') + c.name + QStringLiteral("] ") + sqlType(c, provider);
    if (!c.defaultValue.isEmpty()) s += QStringLiteral(" DEFAULT ") + c.defaultValue;
    if (c.notNull) s += QStringLiteral(" NOT NULL");
    return s;
}

QString bracketList(const QStringList& cols)
{
    QStringList out;
    for (const QString& c : cols) out << QLatin1Char('[') + c + QLatin1Char(']');
    return out.join(QLatin1Char(','));
}
} // namespace

QStringList Catalogue::createStatements(const Table& t, int provider) const
{
    QStringList out;
    QStringList defs;
    for (const Column& c : t.columns) defs << columnDef(c, provider);
    if (!t.primaryKey.isEmpty()) defs << QStringLiteral("PRIMARY KEY (") + bracketList(t.primaryKey) + QLatin1Char(')');
    out << QStringLiteral("CREATE TABLE [") + t.name + QStringLiteral("] (") + defs.join(QStringLiteral(", ")) + QLatin1Char(')')
               + (t.byKey && !t.primaryKey.isEmpty() && provider == nProviderSqlite ? QStringLiteral(" WITHOUT ROWID") : QString());
    for (const Index& i : t.indexes) {
        out << QStringLiteral("CREATE %1INDEX [%2] ON [%3] (%4)")
                   .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), t.name + QLatin1Char('_') + i.name, t.name,
                        bracketList(i.columns));
    }
    return out;
}

QStringList Catalogue::functionStatements(int provider) const
{
    if (provider != nProviderPostgres) return {};
    // SQLite gets these as registered functions on each connection (see SqlFunctions).
    const QString f = QStringLiteral(
        "CREATE OR REPLACE FUNCTION %1(d timestamp) RETURNS integer AS $$ SELECT EXTRACT(%2 FROM d)::integer $$ "
        "LANGUAGE SQL IMMUTABLE");
    // PLANO: upper case without accents, whatever the database's own locale makes of UPPER.
    const QString plano = QStringLiteral(
        "CREATE OR REPLACE FUNCTION plano(t text) RETURNS text AS $$ SELECT TRANSLATE(UPPER(t), "
        "'ÁÀÂÄÃÉÈÊËÍÌÎÏÓÒÔÖÕÚÙÛÜÑÇáàâäãéèêëíìîïóòôöõúùûüñç', 'AAAAAEEEEIIIIOOOOOUUUUNCAAAAAEEEEIIIIOOOOOUUUUNC') $$ "
        "LANGUAGE SQL IMMUTABLE");
    return {f.arg(QStringLiteral("year"), QStringLiteral("YEAR")), f.arg(QStringLiteral("month"), QStringLiteral("MONTH")),
            f.arg(QStringLiteral("day"), QStringLiteral("DAY")), plano};
}

bool Catalogue::tableExists(nConnection& c, const QString& table) const
{
    if (c.provider() == nProviderPostgres) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                                       "AND table_name = ?"),
                        {table.toLower()})
                   .toInt()
               > 0;
    }
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"), {table})
               .toInt()
           > 0;
}

QStringList Catalogue::existingColumns(nConnection& c, const QString& table) const
{
    QStringList cols;
    if (c.provider() == nProviderPostgres) {
        nRecordset rs = c.open(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                              "current_schema() AND table_name = ? ORDER BY ordinal_position"),
                               {table.toLower()});
        for (; !rs.eof(); rs.moveNext()) cols << rs.value(0).toString();
    } else {
        nRecordset rs = c.open(QStringLiteral("PRAGMA table_info(\"") + QString(table).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QStringLiteral("\")"));
        for (; !rs.eof(); rs.moveNext()) cols << rs.text(QStringLiteral("name"));
    }
    return cols;
}

bool Catalogue::createAll(nConnection& c) const
{
    auto run = [&c](const QString& sql) {
        for (;;) {
            if (c.execute(sql) >= 0) return true;
            if (ManejaError(QStringLiteral("Schema"), QStringLiteral("createAll"), sql, true) != kv::vbRetry) return false;
        }
    };
    for (const QString& s : functionStatements(c.provider()))
        if (!run(s)) return false;
    for (const Table& t : m_tables) {
        if (tableExists(c, t.name)) continue;
        for (const QString& s : createStatements(t, c.provider()))
            if (!run(s)) return false;
    }
    return true;
}

namespace {
// What the server says when another transaction changed the same catalogue row, or this one
// was chosen to give way.
bool otherChangedIt(const nDbError& e)
{
    return e.description.contains(QLatin1String("concurrently updated")) || e.state == QLatin1String("40001")
           || e.state == QLatin1String("40P01");
}

// A table written before its numbering column existed, rebuilt under its declared key: the new
// table takes the distinct rows, numbered within the rest of the key, then the old one's name.
// The old table is locked first, so that a row another station commits meanwhile waits and is
// copied rather than dropped with it; its columns are read again under the lock, as another
// station may have rebuilt it first. The number of columns added (0 when it was rebuilt
// already), -1 on failure.
int rebuildNumbered(const Catalogue& cat, nConnection& c, const Table& t)
{
    QString fallo;
    nDbError error;
    int added = 0;
    auto run = [&](const QString& s) {
        if (c.execute(s) >= 0) return true;
        fallo = s;
        error = c.lastError();
        return false;
    };
    // SQLite's transaction takes the write lock as it begins. On PostgreSQL the rights on the
    // table wait first: a grant half-way would not be copied to the new table, or would make its
    // drop fail.
    const auto rebuild = [&] {
        if (c.provider() == nProviderPostgres) {
            if (!lockTableRights(c)) {
                fallo = QStringLiteral("pg_advisory_xact_lock");
                error = c.lastError();
                return false;
            }
            if (!run(QStringLiteral("LOCK TABLE [") + t.name + QStringLiteral("] IN ACCESS EXCLUSIVE MODE"))) return false;
        }
        const QStringList have = cat.existingColumns(c, t.name);
        if (have.contains(t.numberedBy, Qt::CaseInsensitive)) return true;
        // The rights others hold on the old table (the SQL console's role on the audit log)
        // pass to the new one, or an open console loses them with the drop.
        QStringList derechos;
        if (c.provider() == nProviderPostgres) {
            nRecordset g = c.open(QStringLiteral("SELECT a.privilege_type AS derecho, a.is_grantable AS cede, r.rolname AS quien "
                                                 "FROM pg_catalog.pg_class k CROSS JOIN LATERAL pg_catalog.aclexplode(k.relacl) a "
                                                 "LEFT JOIN pg_catalog.pg_roles r ON r.oid OPERATOR(pg_catalog.=) a.grantee "
                                                 "WHERE k.oid OPERATOR(pg_catalog.=) pg_catalog.to_regclass(?) "
                                                 "AND a.grantee OPERATOR(pg_catalog.<>) k.relowner"),
                                  {c.translate(QStringLiteral("[") + t.name + QLatin1Char(']'))});
            if (!g.ok()) {
                fallo = QStringLiteral("aclexplode");
                error = c.lastError();
                return false;
            }
            for (; !g.eof(); g.moveNext()) {
                // The name in Unicode escapes wherever the statement's own translation would read
                // it: a "[", "]", "'" or "?" of a role's name stays part of the name.
                QString quien = QStringLiteral("PUBLIC");
                if (!g.isNull(QStringLiteral("quien"))) {
                    quien = QStringLiteral("U&\"");
                    for (const QChar ch : g.text(QStringLiteral("quien"))) {
                        if (ch == QLatin1Char('"'))
                            quien += QStringLiteral("\"\"");
                        else if (QStringLiteral("[]'?\\").contains(ch))
                            quien += QStringLiteral("\\%1").arg(uint(ch.unicode()), 4, 16, QLatin1Char('0'));
                        else
                            quien += ch;
                    }
                    quien += QLatin1Char('"');
                }
                derechos << QStringLiteral("GRANT %1 ON [%2] TO %3%4")
                                .arg(g.text(QStringLiteral("derecho")), t.name, quien,
                                     g.toBool(QStringLiteral("cede")) ? QStringLiteral(" WITH GRANT OPTION") : QString());
            }
        }
        Table nueva = t;
        nueva.name = t.name + QStringLiteral(" NUEVA");
        nueva.indexes.clear();
        QStringList comunes, resto;
        for (const Column& col : t.columns)
            if (col.name.compare(t.numberedBy, Qt::CaseInsensitive) != 0 && have.contains(col.name, Qt::CaseInsensitive)) comunes << col.name;
        for (const QString& k : t.primaryKey)
            if (k.compare(t.numberedBy, Qt::CaseInsensitive) != 0 && comunes.contains(k, Qt::CaseInsensitive)) resto << k;
        const QString lista = bracketList(comunes);
        QStringList sql{QStringLiteral("DROP TABLE IF EXISTS [") + nueva.name + QLatin1Char(']')};
        sql << cat.createStatements(nueva, c.provider());
        sql << QStringLiteral("INSERT INTO [%1] (%2,[%3]) SELECT %2, ROW_NUMBER() OVER (%4ORDER BY %2) - 1 FROM (SELECT DISTINCT %2 FROM [%5]) AS d")
                   .arg(nueva.name, lista, t.numberedBy,
                        resto.isEmpty() ? QString() : QStringLiteral("PARTITION BY ") + bracketList(resto) + QLatin1Char(' '), t.name);
        sql << QStringLiteral("DROP TABLE [") + t.name + QLatin1Char(']');
        sql << QStringLiteral("ALTER TABLE [") + nueva.name + QStringLiteral("] RENAME TO [") + t.name + QLatin1Char(']');
        // The key's own index keeps the name it was made with.
        if (c.provider() == nProviderPostgres && !t.primaryKey.isEmpty())
            sql << QStringLiteral("ALTER INDEX [") + nueva.name + QStringLiteral("_pkey] RENAME TO [") + t.name + QStringLiteral("_pkey]");
        sql << cat.createStatements(t, c.provider()).mid(1);
        sql << derechos;
        for (const QString& s : sql)
            if (!run(s)) return false;
        for (const Column& col : t.columns) added += have.contains(col.name, Qt::CaseInsensitive) ? 0 : 1;
        return true;
    };
    for (;;) {
        bool ok = false;
        for (int intento = 0; intento < 2 && !ok; ++intento) {
            fallo.clear();
            error = {};
            added = 0;
            ok = kv::inTransaction(c, rebuild);
            if (!ok && fallo.isEmpty()) {
                fallo = QStringLiteral("COMMIT");
                error = c.lastError();
            }
            // Another transaction changed the table's catalogue row meanwhile (a right given by
            // hand on the server): once more, on what it left.
            if (ok || c.provider() != nProviderPostgres || !otherChangedIt(error)) break;
        }
        if (ok) return added;
        // The server's own error, its kind included, whatever the rollback left in the error
        // reporter: a busy database is waited for and tried again as the reporter answers.
        if (!error.description.isEmpty()) Globales::raiseDbErr(error);
        if (ManejaError(QStringLiteral("Schema"), QStringLiteral("addMissingColumns"), fallo, true) != kv::vbRetry) return -1;
    }
}
} // namespace

int Catalogue::addMissingColumns(nConnection& c, const QString& table) const
{
    int added = 0;
    for (const Table& t : m_tables) {
        if (!table.isEmpty() && t.name.compare(table, Qt::CaseInsensitive) != 0) continue;
        if (!tableExists(c, t.name)) continue;
        const QStringList have = existingColumns(c, t.name);
        // The numbering column is part of the key, which no ALTER TABLE adds on SQLite.
        if (!t.numberedBy.isEmpty() && !have.contains(t.numberedBy, Qt::CaseInsensitive)) {
            const int n = rebuildNumbered(*this, c, t);
            if (n < 0) return -1;
            added += n;
            continue;
        }
        for (const Column& col : t.columns) {
            if (have.contains(col.name, Qt::CaseInsensitive)) continue;
            const QString sql = QStringLiteral("ALTER TABLE [") + t.name + QStringLiteral("] ADD COLUMN ") + columnDef(col, c.provider());
            if (c.execute(sql) < 0) {
                ManejaError(QStringLiteral("Schema"), QStringLiteral("addMissingColumns"), sql, true);
                return -1;
            }
            ++added;
        }
    }
    return added;
}

} // namespace kv::schema
