// Tables of shifts, rotations, rest-day programming and holidays.
//
// [MOVIMIENTOS DESCANSOS] is a list of change records: the row in effect for a date is the
// employee's row with the greatest Mov_FIni not later than that date, and the date is a rest
// day when that row's Mov_Dia has "S" at the date's weekday (1 Monday .. 7 Sunday). See
// engine/GeneraRoles.h for the writers' conventions.
#include "engine/SchemaShifts.h"

namespace kv::schema {

void registerShifts(Catalogue& cat)
{
    using T = ColType;
    auto s = [](const char* n) { return QString::fromLatin1(n); };

    // Shift catalogue: one row per shift, weekday texts "entry|exit|meal out|meal back".
    cat.add(Table(s("CATALOGO TURNOS"))
                .col(s("Clave"), T::Integer)
                .text(s("Nombre"), 50)
                .col(s("Tolerancia"), T::Integer, 0, s("0"))
                .col(s("ToleranciaComida"), T::Integer, 0, s("0"))
                .text(s("Lunes"), 30, s("'|||'"))
                .text(s("Martes"), 30, s("'|||'"))
                .text(s("Miercoles"), 30, s("'|||'"))
                .text(s("Jueves"), 30, s("'|||'"))
                .text(s("Viernes"), 30, s("'|||'"))
                .text(s("Sabado"), 30, s("'|||'"))
                .text(s("Domingo"), 30, s("'|||'"))
                .col(s("Actualizacion"), T::DateTime)
                .col(s("Usuario"), T::Integer, 0, s("0"))
                .col(s("TopeExtras"), T::Double, 0, s("0"))
                .text(s("HorasPago"), 80, s("''"))
                .text(s("ChkComida"), 1, s("'N'"))
                .col(s("RetComida"), T::Bool)
                .col(s("EntradaDomLunes"), T::Integer, 0, s("2"))
                .text(s("RangoDomLunes"), 4, s("''"))
                .col(s("MinComida"), T::Integer, 0, s("0"))
                .col(s("TurnoCambia"), T::Integer, 0, s("0"))
                .text(s("HorasxDia"), 80, s("''"))
                .col(s("UltimaChecada"), T::Bool)
                .col(s("RetardoAnticipado"), T::Bool)
                .col(s("RetardoTolerancia"), T::Integer, 0, s("0"))
                .text(s("ToleranciaSegunda"), 20, s("'0|0|0|0|0'"))
                .col(s("RetardoMayor"), T::Integer, 0, s("0"))
                .col(s("TipoTurno"), T::Integer, 0, s("1"))
                .col(s("RetardoAnticipado2"), T::Bool)
                .col(s("RetardoTolerancia2"), T::Integer, 0, s("0"))
                .text(s("OPCDIAS"), 1, s("''"))
                .col(s("EntradaNextDay"), T::Integer, 0, s("2"))
                .col(s("SalidaNextDay"), T::Integer, 0, s("2"))
                .key({s("Clave")}));

    // Holiday calendar: Opcion 0 holiday, 1 official non-working day.
    cat.add(Table(s("Catalogo Dias Festivos"))
                .col(s("Fecha"), T::DateTime)
                .text(s("Descripcion"), 50)
                .col(s("Opcion"), T::Integer, 0, s("0"))
                .col(s("Actualizacion"), T::DateTime)
                .col(s("Usuario"), T::Integer, 0, s("0"))
                .key({s("Fecha")}));

    // Rotations (roles de descanso) and their day-by-day calendar.
    cat.add(Table(s("CATALOGO DE ROLES"))
                .col(s("ROL_CVE"), T::Integer)
                .text(s("ROL_DESC"), 50)
                .col(s("Rol_Fini"), T::DateTime)
                .col(s("Rol_Ffin"), T::DateTime)
                .col(s("Rol_Turnos"), T::Memo)
                .col(s("Rol_DiasT"), T::Integer, 0, s("0"))
                .col(s("Rol_DiasD"), T::Integer, 0, s("0"))
                .col(s("Rol_Finiprog"), T::DateTime)
                .key({s("ROL_CVE")}));
    cat.add(Table(s("CATALOGO DE ROLES DET"))
                .col(s("Rol_RolCve"), T::Integer)
                .col(s("Rol_Fecha"), T::DateTime)
                .col(s("Rol_EmpCve"), T::Long, 0, s("0"))
                .col(s("Rol_Desc"), T::Bool)
                .col(s("Rol_Turno"), T::Integer, 0, s("1"))
                .col(s("Rol_Color"), T::Long, 0, s("1"))
                .key({s("Rol_RolCve"), s("Rol_Fecha"), s("Rol_EmpCve")}));

    // Per-employee rest-day programming (change records, see the note at the top).
    Table mov(s("MOVIMIENTOS DESCANSOS"));
    mov.col(s("Mov_EmpCve"), T::Long)
        .col(s("Mov_FIni"), T::DateTime)
        .text(s("Mov_Dia"), 7, s("'NNNNNNN'"))
        .col(s("Mov_Usuario"), T::Integer, 0, s("0"))
        .col(s("Mov_Fecha"), T::DateTime)
        .text(s("Mov_Turnos"), 100, s("''"))
        .text(s("Mov_Horarios"), 120, s("''"))
        .text(s("Mov_Docto"), 50, s("''"))
        .text(s("Mov_Secuencia"), 30, s("''"))
        .key({s("Mov_EmpCve"), s("Mov_FIni")});
    mov.columns.last().notNull = true;
    cat.add(mov);

    // Display order of the employees in the per-employee programming window.
    cat.add(Table(s("ROLES ORDEN"))
                .col(s("TRAB"), T::Long)
                .col(s("ORDEN"), T::Long, 0, s("0"))
                .key({s("TRAB")}));
}

} // namespace kv::schema
