/*
 * Decides whether this workstation counts as a maintenance one by matching its adapters' hardware
 * addresses against a configured list, with a process-wide switch that forces the answer to no.
 */
#include "core/tEthernet.h"

#include "core/Ajustes.h"

#include <QNetworkInterface>

namespace {
bool g_off = false;
}

void tEthernet::setDesactivado(bool off)
{
    g_off = off;
}

bool tEthernet::desactivado()
{
    return g_off;
}

QStringList tEthernet::Direcciones()
{
    QStringList out;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const QString a = i.hardwareAddress().toUpper();
        if (!a.isEmpty() && a != QLatin1String("00:00:00:00:00:00")) out << a;
    }
    return out;
}

bool tEthernet::NoClave()
{
    if (g_off) return false;
    const QString list = kv::GetSetting(QStringLiteral("Generales"), QStringLiteral("EquiposMantenimiento")).toString();
    QStringList wanted;
    for (QString a : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Brings a typed entry to the form Direcciones returns: " aa-bb-cc-dd-ee-ff" becomes
        // "AA:BB:CC:DD:EE:FF", so the comparison below is a plain text match.
        a = a.trimmed().toUpper().replace(QLatin1Char('-'), QLatin1Char(':'));
        if (!a.isEmpty()) wanted << a;
    }
    if (wanted.isEmpty()) return false;
    for (const QString& a : Direcciones())
        if (wanted.contains(a)) return true;
    return false;
}
