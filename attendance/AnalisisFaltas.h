#pragma once
// The day codes of the attendance analysis windows: for one employee and a range of days, the
// letter of every ticked kind of event (vacation, permit, incapacity, sanction, lateness, absence,
// special permit, partial absence) and how many marks each day counts. Evaluated with the engine's
// shift evaluator, rest-day resolver, holidays and active days; nothing evaluated is stored.
#include "core/FiltroEmpleados.h"
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace kv::attendance {

class AnalisisFaltas {
public:
    // The check boxes of the windows, by their index; 7 is a box nothing reads.
    enum Casilla { Vacaciones = 0, Permisos, Incapacidades, Sanciones, Retardos, Faltas, PermisosEspeciales, SinUso, Parciales };
    static constexpr int kCasillas = 9;
    using Casillas = std::array<bool, kCasillas>;
    // The employee window starts with "Faltas" alone; the department window with every box.
    static Casillas casillasEmpleado();
    static Casillas casillasDepartamento();
    // The date a date box holds ("dd/mm/yyyy" text or a date); invalid when none.
    static QDate fecha(const QVariant& caja);
    // The box's caption ("" for the unused one).
    static QString titulo(int casilla);
    // Whether one of the first seven boxes is ticked (one always stays ticked).
    static bool algunaMarcada(const Casillas& c);

    // What the codes of an employee depend on, as the employee file holds it.
    struct Empleado {
        long ntrab = 0;
        QString nombre; // NNOM, "/" shown as blanks
        QString puesto; // NPUESTO_DESC
        QString movtos; // MOVTOS: the hire and termination history
        QString diasDesc;
        int ccto = 0, depto = 0, puestoNo = 0, permiso = 0;
        bool noValidar = false;
        bool vigente = true;
    };
    // The employee's row of [CATALOGO EMPLEADOS]; a missing employee reads as number 0.
    static Empleado leerEmpleado(long ntrab, bool* ok = nullptr);

    // One day of the range: the last code that applied ("" none) and the marks it counts.
    struct Dia {
        QString codigo;
        int cuenta = 0;
    };

    AnalisisFaltas();

    // The employee window's codes, day by day from ini to fin (the range is worked a calendar
    // month at a time). Empty when the range is reversed or the read failed.
    std::vector<Dia> porEmpleado(const Empleado& e, const QDate& ini, const QDate& fin, const Casillas& c);
    // The department window's codes over at most 31 days, with its marks for days out of the
    // employment ("B"), rest days and holidays without a day row ("D") and, in one edition,
    // plain absences ("1"). edicion is the company's edition code.
    std::vector<Dia> porDepartamento(const Empleado& e, const QDate& ini, const QDate& fin, const Casillas& c, int edicion);

    // A range folded onto month rows 1..12 and day columns 1..31: each cell the code of the
    // latest year that set one, each month's marks added over all years; total[0] the sum.
    struct Anual {
        std::array<std::array<QString, 32>, 13> celda{};
        std::array<int, 13> total{};
    };
    static Anual anual(const std::vector<Dia>& dias, const QDate& ini);

    // The department's employees the session user may see that are active or terminated after
    // ini, in number order.
    static QList<Empleado> empleadosDepartamento(int ccto, int depto, const QDate& ini,
                                                 const kv::FiltroEmpleados::Derechos& derechos, bool* ok = nullptr);

    static constexpr int kMaxDiasDepartamento = 31;

private:
    struct Fila;
    // The employee's day rows in [ini, fin], by day offset; false when the read failed.
    bool leerFilas(long ntrab, const QDate& ini, const QDate& fin, std::vector<Fila>& filas, const QString& rutina);
    bool retardo(const Fila& f, const QDate& d, int permiso);

    cHorario m_horario;
    tCacheEmpDescansos m_descansos;
};

} // namespace kv::attendance
