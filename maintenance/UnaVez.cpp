/*
 * Does a company's data rewrite once, guarded by a mark in REGISTRO. UnaVezAlAbrir tests the mark,
 * then, inside one transaction, tests it again, calls the rewrite, stores its lines and sets the
 * mark last. Any step that answers false ends the transaction body with false. The REGISTRO
 * helpers are shared with other code, and the two writers both try an update first and insert only
 * when no row was there.
 */
#include "maintenance/UnaVez.h"

#include "core/Db.h"
#include "core/Schema.h"

#include <QDateTime>

namespace kv::maintenance {

namespace unavez {

// Still to do: the mark read, and not set.
bool pendiente(nConnection& c, const QString& marca, const sql::Donde& donde)
{
    QString v;
    // A missing row gives an empty text and so counts as pending, as does "0"; " 1 " counts as
    // done. A failed read answers false, so the rewrite is not tried on a doubtful mark.
    return leeRegistro(c, marca, &v, donde) && v.trimmed() != QLatin1String("1");
}

// Adds to the stored text instead of replacing it: "A" with the lines B and C becomes A, B, C, one
// per line.
bool guardaLineas(nConnection& c, const QString& marca, const QStringList& lineas, const sql::Donde& donde)
{
    nRecordset rs = sql::abrir(c, QStringLiteral("SELECT VALOR FROM [Registros MEMO] WHERE CLAVE = ?"), {marca}, donde);
    if (!rs.ok()) return false;
    const QString antes = rs.eof() ? QString() : rs.text(QStringLiteral("VALOR"));
    const QString valor = (antes.isEmpty() ? QString() : antes + QLatin1Char('\n')) + lineas.join(QLatin1Char('\n'));
    const long n = sql::ejecutar(c, QStringLiteral("UPDATE [Registros MEMO] SET VALOR = ? WHERE CLAVE = ?"), {valor, marca}, donde);
    // Zero rows means the key has no row yet, which leads to the insert. A negative count is taken
    // as failure and must not lead there.
    if (n != 0) return n > 0;
    return sql::ejecutar(c, QStringLiteral("INSERT INTO [Registros MEMO] (CLAVE, VALOR) VALUES (?, ?)"), {marca, valor}, donde) > 0;
}

} // namespace unavez

bool leeRegistro(nConnection& c, const QString& clave, QString* valor, const sql::Donde& donde)
{
    nRecordset rs = sql::abrir(c, QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {clave}, donde);
    // On failure valor is left untouched, so callers must test the answer before using it.
    if (!rs.ok()) return false;
    *valor = rs.eof() ? QString() : rs.text(QStringLiteral("VALOR"));
    return true;
}

bool ponRegistro(nConnection& c, const QString& clave, const QString& valor, const sql::Donde& donde)
{
    const long n = sql::ejecutar(c, QStringLiteral("UPDATE REGISTRO SET VALOR = ? WHERE USUARIO = 0 AND CLAVE = ?"), {valor, clave}, donde);
    if (n != 0) return n > 0;
    return sql::ejecutar(c, QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, ?, ?)"), {clave, valor}, donde) > 0;
}

QStringList UnaVezAlAbrir(nConnection& c, const QString& marca, const QString& encabezado, const sql::Donde& donde,
                          const std::function<bool(QStringList& lineas)>& rehace)
{
    using namespace unavez;
    const auto& cat = schema::catalogue();
    if (!cat.tableExists(c, QStringLiteral("REGISTRO")) || !cat.tableExists(c, QStringLiteral("Registros MEMO"))) return {};
    // Looked at before the transaction, so that an opening after the first takes no write lock.
    if (!pendiente(c, marca, donde)) return {};
    QStringList lineas;
    const bool ok = inTransaction(c, [&] {
        lineas.clear();
        // Another station may have done it meanwhile.
        if (!pendiente(c, marca, donde)) return false;
        if (!rehace(lineas)) return false;
        // A rewrite with nothing to tell leaves the memo alone but still sets the mark, so it is
        // not run again at the next opening.
        if (!lineas.isEmpty()) {
            lineas.prepend(encabezado + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QLatin1Char(':'));
            if (!guardaLineas(c, marca, lineas, donde)) return false;
        }
        return ponRegistro(c, marca, QStringLiteral("1"), donde);
    });
    // An empty list means either nothing to tell or nothing kept; the caller cannot tell them
    // apart.
    return ok ? lineas : QStringList();
}

} // namespace kv::maintenance
