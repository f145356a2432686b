#pragma once
// The maintenance benchmarks' company: every area's tables, the generator's employees and three
// months (from 1 March 2024) of punches placed by the engine. False, with the benchmark skipped and
// the base closed, when the engine is not available.
#include "attendance/RegistroAttendance.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "core/MsgBox.h"
#include "core/Registro.h"
#include "devices/RegistroDevices.h"
#include "maintenance/RegistroMaintenance.h"
#include "payroll/RegistroPayroll.h"
#include "personnel/RegistroPersonnel.h"
#include "production/RegistroProduction.h"

#include <QDate>
#include <QString>
#include <benchmark/benchmark.h>

inline bool preparaMantenimiento(benchmark::State& state, kvbench::BaseBench& b, int provider, const QString& carpeta,
                                 const QString& nombre, int empleados)
{
    if (!kvbench::preparaBase(b, provider, carpeta, nombre, empleados, [](kv::Registro& r) {
            kv::devices::registrar(r);
            kv::personnel::registrar(r);
            kv::attendance::registrar(r);
            kv::payroll::registrar(r);
            kv::production::registrar(r);
            kv::maintenance::registrar(r);
        })) {
        state.SkipWithError("engine not available or catalogues not written");
        kvbench::cierraBase(b);
        kv::setMsgBoxAnswerer(nullptr);
        return false;
    }
    kvbench::Empresa emp;
    emp.empleados = empleados;
    emp.inicio = QDate(2024, 3, 1);
    emp.dias = 92;
    kvbench::colocaChecadas(kvbench::checadas(emp));
    return true;
}
