#include "core/ZonaHoraria.h"

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace kv {

void fijaZonaHoraria()
{
    if (qEnvironmentVariableIsSet("TZ")) return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

} // namespace kv
