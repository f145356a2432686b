#pragma once
// The mailbox run of the e-mail requests: reads every unread message of the company mailbox,
// recognises the request (a workbook of shift, rest-day or supervisor changes, or a listing asked
// for in the subject), imports or builds what it asks for and answers it. Needs no window: log
// lines and movement rows go to the caller's sink.
#include <QString>
#include <functional>

namespace SolicitudCorreo {
class Salida;
}

namespace ProcesaCorreos {

struct ResumenCorreos {
    bool conectado = false;  // connect, login, select and search all succeeded
    int mensajes = 0;        // unread messages found
    int fallidos = 0;        // messages whose processing failed (left unread for the next run)
    int sinRespuesta = 0;    // messages whose answer could not be sent (left unread for the next run)
    int sinDestinatario = 0; // answers an earlier version kept without whom they go to, whose message is gone
    QString error;           // why the mailbox could not be read
};

// The run. `sinPantalla` suppresses every message box (a run nobody watches). `antesDe`, when
// given, is called with the name of each step before it is taken ("mensaje", "importacion",
// "pendiente", "respuesta", "enviada", "leido", "terminar", "pendientes").
ResumenCorreos ProcesarCorreos(bool sinPantalla, SolicitudCorreo::Salida& salida,
                               const std::function<void(const QString&)>& antesDe = {});

} // namespace ProcesaCorreos
