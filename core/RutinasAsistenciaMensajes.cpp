// Notices repeated over a run, which the user may silence for the rest of it.
#include "core/RutinasAsistencia.h"

#include "core/MsgBox.h"
#include "core/UT_FORMAMENSAJE.h"

namespace RutinasAsistencia {

bool SendErrMsg(const QString& text, int& modo)
{
    if (modo == 1) {
        if (UT_FORMAMENSAJE::Doit(text)) modo = 2;
    } else if (modo != 2) {
        kv::MsgBox(QStringLiteral("No ha inicializado la variable de la función SendErrMsg."), kv::vbExclamation);
    }
    return false;
}

} // namespace RutinasAsistencia
