#pragma once
// Every area's tables, as a company database holds them: the backup, restore and year split
// tests run over the whole catalogue.
#include "attendance/RegistroAttendance.h"
#include "core/RegistroCore.h"
#include "devices/RegistroDevices.h"
#include "engine/RegistroEngine.h"
#include "maintenance/RegistroMaintenance.h"
#include "payroll/RegistroPayroll.h"
#include "personnel/RegistroPersonnel.h"
#include "production/RegistroProduction.h"

namespace kvtest {

inline void registraTodasLasAreas()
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

} // namespace kvtest
