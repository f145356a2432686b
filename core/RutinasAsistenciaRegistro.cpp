// Settings rows of REGISTRO and [Registros MEMO].
#include "core/RutinasAsistencia.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"

namespace RutinasAsistencia {

namespace {
const QString kModRegistro = QStringLiteral("RutinasAsistencia");

// Update, else insert; values are bound, never pasted into the text.
bool upsert(const QString& routine, const QString& upd, const QVariantList& updArgs, const QString& ins,
            const QVariantList& insArgs)
{
    for (;;) {
        const QString* failed = &upd;
        long n = kv::cnn().execute(upd, updArgs);
        if (n == 0) {
            failed = &ins;
            n = kv::cnn().execute(ins, insArgs);
        }
        if (n >= 0) return true;
        if (ManejaError(kModRegistro, routine, *failed) != kv::vbRetry) return false;
    }
}
} // namespace

QString RegisterGet(const QString& key, long user)
{
    const QString sql = QStringLiteral("SELECT VALOR FROM REGISTRO where USUARIO= ? AND CLAVE=?");
    for (;;) {
        nRecordset rs = kv::cnn().open(sql, {qlonglong(user), key});
        if (rs.ok()) return rs.eof() ? QStringLiteral(" ") : rs.text(QStringLiteral("VALOR"));
        if (ManejaError(kModRegistro, QStringLiteral("RegisterGet"), sql) != kv::vbRetry) return QStringLiteral(" ");
    }
}

bool RegisterPut(const QString& key, const QString& value, long user)
{
    const QString v = value.left(250);
    return upsert(QStringLiteral("RegisterPut"), QStringLiteral("update REGISTRO set VALOR=? where USUARIO=? AND CLAVE=?"),
                  {v, qlonglong(user), key},
                  QStringLiteral("insert into REGISTRO (USUARIO, CLAVE, VALOR ) VALUES (?,?,?)"), {qlonglong(user), key, v});
}

QString RegisterGetMEMO(const QString& key)
{
    const QString sql = QStringLiteral("SELECT VALOR FROM [Registros MEMO] where  CLAVE=?");
    for (;;) {
        nRecordset rs = kv::cnn().open(sql, {key});
        if (rs.ok()) return rs.eof() ? QString() : rs.text(QStringLiteral("VALOR"));
        if (ManejaError(kModRegistro, QStringLiteral("RegisterGetMEMO"), sql) != kv::vbRetry) return QString();
    }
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
    for (int run = 1; run <= kRuns && n < 0; ++run) n = kv::cnn().execute(sql);
    return n;
}
} // namespace

long ForzarGrabado(const QString& sql, bool& fallo)
{
    const long n = forzarRuns(sql);
    Globales::clearErr();
    if (n >= 0) return n;
    fallo = true;
    return 0;
}

long ForzarGrabado(const QString& sql)
{
    for (;;) {
        const long n = forzarRuns(sql);
        if (n >= 0) return n;
        if (ManejaError(kModRegistro, QStringLiteral("ForzarGrabado"), sql) != kv::vbRetry) return -1;
    }
}

} // namespace RutinasAsistencia
