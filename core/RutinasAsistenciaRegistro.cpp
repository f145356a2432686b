// Settings rows of REGISTRO and [Registros MEMO].
#include "core/RutinasAsistencia.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/SqlEjecuta.h"

namespace RutinasAsistencia {

namespace {
// Reads and writes settings rows and runs statements that callers supply, with repeated attempts.
// Both Put functions go through upsert, which updates first and inserts only if no row matched;
// both Get functions open a one-row query and fall back to a fixed text. The two ForzarGrabado
// overloads share forzarRuns and differ in how the last failure reaches the caller: through a
// flag, or through the error reporter.
const QString kModRegistro = QStringLiteral("RutinasAsistencia");

// Update, else insert; values are bound, never pasted into the text. False once the reporter was
// answered with anything but retry.
bool upsert(const QString& routine, const QString& upd, const QVariantList& updArgs, const QString& ins,
            const QVariantList& insArgs)
{
    const kv::sql::Donde donde(kModRegistro, routine);
    const long n = kv::sql::ejecutar(upd, updArgs, donde);
    // Negative means the update failed, so no insert follows; only a count of 0, no such row, goes
    // on to it.
    if (n != 0) return n > 0;
    return kv::sql::ejecutar(ins, insArgs, donde) >= 0;
}
} // namespace

QString RegisterGet(const QString& key, long user)
{
    const QString sql = QStringLiteral("SELECT VALOR FROM REGISTRO where USUARIO= ? AND CLAVE=?");
    nRecordset rs = kv::sql::abrir(sql, {qlonglong(user), key}, kv::sql::Donde(kModRegistro, QStringLiteral("RegisterGet")));
    // A failed query and a missing row both give one blank here, while RegisterGetMEMO gives an
    // empty string.
    if (!rs.ok()) return QStringLiteral(" ");
    return rs.eof() ? QStringLiteral(" ") : rs.text(QStringLiteral("VALOR"));
}

bool RegisterPut(const QString& key, const QString& value, long user)
{
    // Text past 250 characters is cut without notice; RegisterPutMEMO stores its text whole.
    const QString v = value.left(250);
    return upsert(QStringLiteral("RegisterPut"), QStringLiteral("update REGISTRO set VALOR=? where USUARIO=? AND CLAVE=?"),
                  {v, qlonglong(user), key},
                  QStringLiteral("insert into REGISTRO (USUARIO, CLAVE, VALOR ) VALUES (?,?,?)"), {qlonglong(user), key, v});
}

QString RegisterGetMEMO(const QString& key)
{
    const QString sql = QStringLiteral("SELECT VALOR FROM [Registros MEMO] where  CLAVE=?");
    nRecordset rs = kv::sql::abrir(sql, {key}, kv::sql::Donde(kModRegistro, QStringLiteral("RegisterGetMEMO")));
    if (!rs.ok()) return QString();
    return rs.eof() ? QString() : rs.text(QStringLiteral("VALOR"));
}

bool RegisterPutMEMO(const QString& key, const QString& text)
{
    return upsert(QStringLiteral("RegisterPutMEMO"), QStringLiteral("update [Registros MEMO] set VALOR=? where CLAVE=?"),
                  {text, key}, QStringLiteral("insert into [Registros MEMO] (CLAVE, VALOR) VALUES (?,?)"), {key, text});
}

namespace {
// The runs both forms share; the last failure stays in Err for a caller that reports it.
long forzarRuns(const QString& sql)
{
    constexpr int kRuns = 11;
    long n = -1;
    // Stops at the first count of 0 or more, so a statement that touches no rows is a success.
    for (int run = 1; run <= kRuns && n < 0; ++run) n = kv::cnn().execute(sql);
    return n;
}
} // namespace

long ForzarGrabado(const QString& sql, bool& fallo)
{
    const long n = forzarRuns(sql);
    Globales::clearErr();
    if (n >= 0) return n;
    // Set on failure but not reset on success, so the caller must start it at false; the 0
    // returned alone could also mean no rows.
    fallo = true;
    return 0;
}

long ForzarGrabado(const QString& sql)
{
    for (;;) {
        const long n = forzarRuns(sql);
        if (n >= 0) return n;
        // Raised before ManejaError so that the reporter has the failure to show; a retry starts
        // another eleven runs.
        Globales::raiseDbErr(kv::cnn().lastError());
        if (ManejaError(kModRegistro, QStringLiteral("ForzarGrabado"), sql) != kv::vbRetry) return -1;
    }
}

} // namespace RutinasAsistencia
