#pragma once
// Requests to the web kiosk service (clocks, catalogues): a POST of a JSON object to
// URL_KIOSKO + "/RerozuVozozo/" + endpoint. Bodies are built as values and written by the JSON
// writer, so no text typed by a user or read from a clock can break the request.
#include "core/JSON.h"

#include <QString>
#include <QVariantList>
#include <functional>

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

// The address of an endpoint: the base address URL_KIOSKO (a missing key reads as one blank),
// trimmed or exactly as stored, then "/RerozuVozozo/" and the endpoint.
QString direccion(const QString& endpoint, bool recortar);
// A body in the relaxed notation (bare keys, single-quoted texts, commas missing) as it goes on
// the wire: read and written again as strict JSON.
QByteArray estricto(const QString& relajado);

// Where an unattended exchange writes its lines (the collection log).
using Bitacora = std::function<void(const QString&)>;

struct Conteo {
    bool ok = false; // status 200 with a usable answer
    int actualizados = 0, nuevos = 0;
};
// Posts the attendance records to ChecadasKronvaleAdd (base address as stored). The answer
// "updated,new" gives the counts. Interactive runs show boxes; unattended ones (log set) write
// the same texts to the log.
Conteo EnviarJson(const JSON::Dict& cuerpo, const Bitacora& desatendido = {});
// Posts to IncidenciasKronvaleGet (base address trimmed) and reads the answer. lista false when
// the answer is not a JSON list; a failed exchange gives an empty list.
QVariantList ObtenerJson(const JSON::Dict& cuerpo, bool* lista = nullptr);

} // namespace kv::Kiosko
