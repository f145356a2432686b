/*
 * Runs reads, writes and single-value queries in a loop that ends on success or once the error
 * reporter is answered with anything but retry. The overloads without a connection pass kv::cnn()
 * on, and escalar reads through abrir, so the retry decision is made in reintentar alone.
 */
#include "core/SqlEjecuta.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"

namespace kv::sql {

namespace {
bool reintentar(nConnection& c, const QString& sql, const Donde& d)
{
    // The report and its silent retry of a busy database take this statement's own error, never
    // whatever was recorded last.
    Globales::raiseDbErr(c.lastError());
    // An own text wins even when conSentencia is false; the flag matters only when texto is empty.
    const QString texto = !d.texto.isEmpty() ? d.texto : d.conSentencia ? sql : QString();
    return ManejaError(d.modulo, d.rutina, texto, d.mostrar) == kv::vbRetry;
}
} // namespace

nRecordset abrir(nConnection& c, const QString& sql, const QVariantList& params, const Donde& donde)
{
    for (;;) {
        nRecordset rs = c.open(sql, params);
        if (rs.ok() || !reintentar(c, sql, donde)) return rs;
    }
}

nRecordset abrir(const QString& sql, const QVariantList& params, const Donde& donde)
{
    return abrir(kv::cnn(), sql, params, donde);
}

long ejecutar(nConnection& c, const QString& sql, const QVariantList& params, const Donde& donde)
{
    for (;;) {
        const long n = c.execute(sql, params);
        // Zero affected rows is a success; only a negative count goes to the reporter.
        if (n >= 0) return n;
        if (!reintentar(c, sql, donde)) return -1;
    }
}

long ejecutar(const QString& sql, const QVariantList& params, const Donde& donde)
{
    return ejecutar(kv::cnn(), sql, params, donde);
}

QVariant escalar(nConnection& c, const QString& sql, const QVariantList& params, const Donde& donde, const QVariant& porDefecto)
{
    nRecordset rs = abrir(c, sql, params, donde);
    // A failed read that was not retried leaves here too, like an empty result.
    if (rs.eof()) return porDefecto;
    const QVariant v = rs.value(0);
    return v.isNull() ? porDefecto : v;
}

QVariant escalar(const QString& sql, const QVariantList& params, const Donde& donde, const QVariant& porDefecto)
{
    return escalar(kv::cnn(), sql, params, donde, porDefecto);
}

} // namespace kv::sql
