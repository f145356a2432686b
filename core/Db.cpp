/*
 * Holds the current company connection and session flag in process-wide variables, borrowing the
 * connection without owning it, and wraps work in transactions.
 */
#include "core/Db.h"

namespace kv {
namespace {
nConnection* g_company = nullptr;
bool g_empresaOn = false;
}

nConnection& cnn()
{
    static nConnection closed;
    return g_company ? *g_company : closed;
}

void setCompanyConnection(nConnection* connection)
{
    g_company = connection;
}

bool hasCompanyConnection()
{
    return g_company != nullptr && g_company->isOpen();
}

bool EmpresaOn()
{
    return g_empresaOn;
}

void setEmpresaOn(bool on)
{
    g_empresaOn = on;
}

bool inTransaction(nConnection& c, const std::function<bool()>& fn)
{
    if (!c.beginTrans()) return false;
    bool ok = false;
    try {
        ok = fn();
    } catch (...) {
        // Rolls back before rethrowing, so the caller receives the original exception after the
        // undo.
        c.rollbackTrans();
        throw;
    }
    if (ok) return c.commitTrans();
    c.rollbackTrans();
    return false;
}

} // namespace kv
