/*
 * Opens a clock connection through whichever opening the concrete driver overrides, and gives
 * drivers shared helpers for error reports, log lines and punch records. Conectar picks the
 * opening from gTipoConn and keeps the outcome in m_bConectado; a connection kind the driver does
 * not override simply fails.
 */
#include "devices/cDriverReloj.h"

#include "core/MsgBox.h"
#include "devices/Relojes.h"

namespace kv::devices {

bool cDriverReloj::reportar(const QString& operation, const QString& description) const
{
    Globales::raiseErr(Globales::ErrClass::Other, 5, description);
    return ManejaError(QString::fromLatin1(metaObject()->className()).section(QLatin1String("::"), -1), operation, QString(), true)
           == kv::vbRetry;
}

bool cDriverReloj::Conectar()
{
    if (m_bConectado) Desconectar();
    bool ok = false;
    switch (gTipoConn) {
    case 1: ok = AbrirComm(); break;
    case 3: ok = AbrirEthernet(); break;
    case 4: ok = AbrirSQL(); break;
    default: break;
    }
    m_bConectado = ok;
    return ok;
}

void cDriverReloj::sinConexion()
{
    gTipoConn = 0;
    gHostIp.clear();
    m_bMultimedia = false;
}

QString cDriverReloj::registroChecada(qint64 employee, int day, int month, int year, int hour, int minute, int second,
                                      int direction, bool canteen)
{
    auto pad = [](qint64 v, int n) { return QString::number(v).rightJustified(n, QLatin1Char('0')).right(n); };
    // One digit only: a direction the record cannot hold is written as 0 so the buffer stays aligned.
    if (direction < 0 || direction > 9) direction = 0;
    // Employee 123 on 5 March 2024 at 08:07:09, direction 1, no canteen, gives 00000123 050324
    // 080709 1 00 without the spaces: 8 + 12 + 1 + 2 = 23 characters. Longer numbers keep only
    // their last digits.
    return pad(employee, 8) + pad(day, 2) + pad(month, 2) + pad(year % 100, 2) + pad(hour, 2) + pad(minute, 2)
           + pad(second, 2) + QString::number(direction) + (canteen ? QStringLiteral("10") : QStringLiteral("00"));
}

void cDriverReloj::log(const QString& text, int style) const
{
    Globales::AgregarComentario(text, Relojes::Rich1(), style);
}

} // namespace kv::devices
