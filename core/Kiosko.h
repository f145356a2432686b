#pragma once
// Requests to the web kiosk service (clocks, catalogues): a POST of a JSON object to
// URL_KIOSKO + "/RerozuVozozo/" + endpoint. Bodies are built as values and written by the JSON
// writer, so no text typed by a user or read from a clock can break the request.
#include "core/JSON.h"

#include <QString>

namespace kv::Kiosko {

struct Respuesta {
    bool enviada = false; // an answer arrived (any status)
    int status = 0;
    QString texto;
};

// The first members of every request: nombre, IdBD and, for a clock, its address member.
JSON::Dict base(const QString& miembroIp = QString(), const QString& ip = QString());
// Sends the object to the endpoint; the base address is URL_KIOSKO, trimmed.
Respuesta enviar(const QString& endpoint, const JSON::Dict& cuerpo);

} // namespace kv::Kiosko
