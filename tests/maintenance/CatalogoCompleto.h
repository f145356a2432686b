#pragma once
// Every area's tables, look-ups and program ids, as the program registers them: the maintenance
// tools work over the whole catalogue. And the test server's parts.
#include "attendance/RegistroAttendance.h"
#include "core/RegistroCore.h"
#include "devices/RegistroDevices.h"
#include "engine/RegistroEngine.h"
#include "maintenance/RegistroMaintenance.h"
#include "payroll/RegistroPayroll.h"
#include "personnel/RegistroPersonnel.h"
#include "production/RegistroProduction.h"

#include <QRegularExpression>

namespace kvtest {

inline void registraCatalogoCompleto()
{
    kv::Registro r;
    kv::core::registrar(r);
    kv::engine::registrar(r);
    kv::devices::registrar(r);
    kv::personnel::registrar(r);
    kv::attendance::registrar(r);
    kv::payroll::registrar(r);
    kv::production::registrar(r);
    kv::maintenance::registrar(r);
}

// One part ("host", "port", "user", "password") of the test server's KRONVALE_TEST_PG text, for
// the tools that reach the server as the company menu names it.
inline QString parteDelServidor(const QString& clave)
{
    const QRegularExpression re(QStringLiteral("(?:^|\\s)") + clave + QStringLiteral("=(\\S+)"));
    return re.match(qEnvironmentVariable("KRONVALE_TEST_PG")).captured(1);
}

} // namespace kvtest
