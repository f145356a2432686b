#pragma once
// The data checks a repair runs on a rebuilt company database: rows written by older versions
// brought into the form this version expects. Each runs on the company connection, reports a
// failure to the error reporter (module UT_REPARAR) and is written so that a second run changes
// nothing.
#include <QString>
#include <QtGlobal>

class nConnection;

namespace kv::maintenance {

class BitacoraMantenimiento;

namespace Chequeos {

// NULLs of every table (locks left out) replaced by the value standing for a missing one;
// one log row per table that had any, with the number of values changed.
bool RevisarNullsNew(BitacoraMantenimiento* bitacora = nullptr);
// The first rest-day programming of the employees of cost centres with variable rest days.
bool REPORCESADIASDESCANSO();
// The departments' shift list moved from CTURNOS to CTURNOS2.
bool ReparaCCTOSTurnos();
// Additional-data codes widened from two to four characters; marked done in "ReparaADIC".
bool ReparaAdicionales(BitacoraMantenimiento* bitacora = nullptr);
// The first web-kiosk company from the pending "KI_CONTROL" text; its password sealed.
bool ReparaKiosoEmpresas();
// NDIASDESC written from the seven rest-day flags where it is empty, and (fromText) the flags
// from NDIASDESC where it is not.
bool DiasDescansoDesdeBanderas();
bool BanderasDesdeDiasDescanso();
// The two settings the repair brings forward once: "RETARDOANTI" and IC_TMINHRA.
bool AjustesPendientes();
// The employees' movement summaries (NIMSS_MOVTOS, hire and termination dates, active flag).
bool GeneraEmpleadosMovtos(BitacoraMantenimiento* bitacora = nullptr);
// The same on a connection, for one employee (ntrab > 0) or all of them.
bool GeneraEmpleadosMovtos(nConnection& c, qint64 ntrab, BitacoraMantenimiento* bitacora = nullptr);

// Every check the repair runs, in its order.
bool Todos(BitacoraMantenimiento* bitacora = nullptr);

} // namespace Chequeos
} // namespace kv::maintenance
