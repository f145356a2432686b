#pragma once
// The mailbox run of the e-mail requests: reads every unread message of the company mailbox,
// recognises the request (a workbook of shift, rest-day or supervisor changes, or a listing asked
// for in the subject), imports or builds what it asks for and answers it. Needs no window: log
// lines and movement rows go to the caller's sink.
#include <QString>

namespace kv::attendance::correo {

class Salida;

struct ResumenCorreos {
    bool conectado = false;  // connect, login, select and search all succeeded
    int mensajes = 0;        // unread messages found
    int fallidos = 0;        // messages whose processing failed (left unread for the next run)
};

// The run. `sinPantalla` suppresses every message box (a run nobody watches).
ResumenCorreos ProcesarCorreos(bool sinPantalla, Salida& salida);

} // namespace kv::attendance::correo
