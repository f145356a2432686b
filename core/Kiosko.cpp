#include "core/Kiosko.h"

#include "core/Http.h"
#include "core/RutinasAsistencia.h"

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
