#pragma once
// Every area's tables, as a company database holds them: the backup, restore and year split
// tests run over the whole catalogue.
#include "attendance/RegistroAttendance.h"
#include "core/RegistroCore.h"
#include "devices/RegistroDevices.h"
#include "engine/RegistroEngine.h"
#include "maintenance/RegistroMaintenance.h"
#include "maintenance/RespaldoEmpresa.h"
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

// Tables that differ from a backup record, but the two every run writes: the folder setting
// (REGISTRO) and the process log.
inline QStringList difiereSalvoCadaCorrida(nConnection& c, const kv::maintenance::RegistroRespaldo& r)
{
    QStringList out;
    for (const QString& t : kv::maintenance::difiereDelRegistro(c, r))
        if (t.compare(QLatin1String("REGISTRO"), Qt::CaseInsensitive) != 0 && t.compare(QLatin1String("Auditoria Procesos"), Qt::CaseInsensitive) != 0)
            out << t;
    return out;
}

} // namespace kvtest
