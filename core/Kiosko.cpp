/*
 * Builds request bodies for the kiosk service, posts them as JSON and turns the answers into
 * values. A caller starts a body with base(), adds its members and passes it on. enviar() makes a
 * single attempt and returns the outcome without any box, while EnviarJson and ObtenerJson post
 * again for as long as the error reporter asks for it. In all three, status 0 means that no answer
 * arrived.
 */
#include "core/Kiosko.h"

#include "core/Http.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"

#include <QCoreApplication>

namespace kv::Kiosko {

JSON::Dict base(const QString& miembroIp, const QString& ip)
{
    JSON::Dict d;
    d.insert(QStringLiteral("nombre"), QStringLiteral("Prueba"));
    d.insert(QStringLiteral("IdBD"), RutinasAsistencia::RegisterGet(QStringLiteral("NOM_EMP")).trimmed());
    if (!miembroIp.isEmpty()) d.insert(miembroIp, ip);
    return d;
}

Respuesta enviar(const QString& endpoint, const JSON::Dict& cuerpo)
{
    Respuesta r;
    const QString url = RutinasAsistencia::RegisterGet(QStringLiteral("URL_KIOSKO")).trimmed() + QStringLiteral("/RerozuVozozo/") + endpoint;
    const kv::http::Response resp = kv::http::post(url, JSON::ToJson(QVariant::fromValue(cuerpo)).toUtf8(), kv::http::kJson);
    r.enviada = resp.status != 0;
    r.status = resp.status;
    r.texto = resp.text();
    return r;
}

} // namespace kv::Kiosko

namespace kv::Kiosko {

namespace {
const QString kKioskoExporta = QStringLiteral("UT_EXPORTACHECADASKIOSKO");

// A request that got no answer (an address the client refuses, a network failure) goes to the
// error reporter; true when it asks to send again.
bool kioskoReintentar(const kv::http::Response& r, const QString& modulo, const QString& rutina, const QString& texto)
{
    // The error is raised before ManejaError is called, with the client's own text if it gave one.
    // Only vbRetry makes the callers' loops post again.
    Globales::raiseErr(Globales::ErrClass::Other, 5, r.error.isEmpty() ? QStringLiteral("Sin respuesta del servidor.") : r.error,
                       QStringLiteral("Kiosko"));
    return ManejaError(modulo, rutina, texto) == kv::vbRetry;
}

// A field of the export answer as a whole number; false when it is not one.
bool kioskoEntero(const QString& pieza, int& n)
{
    bool ok = false;
    const double v = pieza.trimmed().toDouble(&ok);
    // The range is checked before the conversion, because a double outside the range of int cannot
    // be converted to it. Fractions are then rounded: "2.6" gives 3.
    if (!ok || v > 2147483647.0 || v < -2147483648.0) return false;
    n = int(qRound64(v));
    return true;
}
} // namespace

QString direccion(const QString& endpoint, bool recortar)
{
    QString base = RutinasAsistencia::RegisterGet(QStringLiteral("URL_KIOSKO"));
    // The blank is put in before the trim, so a missing key gives an address starting with "/"
    // when recortar is true and with " /" when it is false.
    if (base.isEmpty()) base = QStringLiteral(" ");
    if (recortar) base = base.trimmed();
    return base + QStringLiteral("/RerozuVozozo/") + endpoint;
}

QByteArray estricto(const QString& relajado)
{
    // {nombre:'Ana' id:5} becomes {"nombre":"Ana","id":5}. A text that does not begin with a brace
    // or bracket becomes null, and one with a fault part-way keeps just what was read before it.
    return JSON::ToJson(JSON::ParseJson(relajado)).toUtf8();
}

Conteo EnviarJson(const JSON::Dict& cuerpo, const Bitacora& desatendido)
{
    Conteo c;
    const auto avisar = [&](const QString& texto, int icono) {
        if (desatendido)
            desatendido(texto);
        else
            kv::MsgBox(texto, icono);
    };
    // Written once, ahead of the loop, so each retry posts the same bytes.
    const QByteArray json = JSON::ToJson(QVariant::fromValue(cuerpo)).toUtf8();
    if (!desatendido) QCoreApplication::processEvents();
    kv::http::Response r;
    for (;;) {
        r = kv::http::post(direccion(QStringLiteral("ChecadasKronvaleAdd"), false), json, kv::http::kJson);
        if (r.status != 0) break;
        if (!kioskoReintentar(r, kKioskoExporta, QStringLiteral("EnviarJson"), r.text())) return c;
    }
    const QString respuesta = r.text();
    if (r.status != 200) {
        if (!desatendido) kv::MsgBox(QStringLiteral("json:\r\n") + QString::fromUtf8(json), kv::vbOKOnly);
        avisar(QStringLiteral("Error-") + respuesta, kv::vbInformation);
        return c;
    }
    if (!respuesta.contains(QLatin1Char(','))) {
        avisar(QStringLiteral("Falló respuesta.\r\n") + respuesta, kv::vbExclamation);
        return c;
    }
    // The comma test above guarantees two pieces; those after the second are ignored, so "12,3,x"
    // gives 12 updated and 3 new.
    const QStringList piezas = respuesta.split(QLatin1Char(','));
    int actualizados = 0, nuevos = 0;
    while (!kioskoEntero(piezas.value(0), actualizados) || !kioskoEntero(piezas.value(1), nuevos)) {
        Globales::raiseErr(Globales::ErrClass::Other, 13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Kiosko"));
        if (ManejaError(kKioskoExporta, QStringLiteral("EnviarJson"), respuesta) != kv::vbRetry) return c;
    }
    c.ok = true;
    c.actualizados = actualizados;
    c.nuevos = nuevos;
    avisar(QStringLiteral("Finalizado"), kv::vbInformation);
    return c;
}

QVariantList ObtenerJson(const JSON::Dict& cuerpo, bool* lista)
{
    // Ends up false only for a 200 answer that is not a list. After a failed exchange it is true
    // with an empty list, so the caller cannot tell that from a list without elements.
    if (lista) *lista = false;
    const QByteArray json = JSON::ToJson(QVariant::fromValue(cuerpo)).toUtf8();
    kv::http::Response r;
    for (;;) {
        r = kv::http::post(direccion(QStringLiteral("IncidenciasKronvaleGet"), true), json, kv::http::kJson);
        if (r.status != 0) break;
        if (!kioskoReintentar(r, QStringLiteral("KIOSKO_EXPORTA"), QStringLiteral("ObtenerJson"), QString())) {
            if (lista) *lista = true;
            return {};
        }
    }
    if (r.status != 200) {
        kv::MsgBox(QStringLiteral("error- "), kv::vbOKOnly);
        if (lista) *lista = true;
        return {};
    }
    const QVariant v = JSON::ParseJson(r.text());
    // A list with a fault part-way still passes here, with the elements read before the fault.
    if (v.typeId() != QMetaType::QVariantList) return {};
    if (lista) *lista = true;
    return v.toList();
}

} // namespace kv::Kiosko
