#pragma once
// The weekly movements report without its window: for a week of seven days from the first date,
// one line per employee with a symbol per day (chosen by the user), the cut-off day's shift,
// entry, minutes late and permit, the week's overtime beyond what was authorised and a remark;
// days after the cut-off day stay blank. The departmental order prints a department per page
// with its employee count. The window REP_ESGRAFICO fills Opciones from its panel.
#include "reports/frame/SeleccionReporte.h"

#include <QDate>
#include <QString>

#include <array>

namespace kv::reports {

class MovimientosSemanales {
public:
    // The symbol boxes nText2(0..10), by the day status they stand for.
    enum Simbolo { Sancion, Asistencia, Vacacion, Falta, Permiso, Retardo, Baja, Incapacidad, Descanso, PermisoEspecial,
                   DescansoLaborado, kSimbolos };
    enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3 };
    // Indexes of the selection boxes stxt(n).
    enum Caja { Turno = 0, Empleado = 1, ClaseLaboral = 2, Titulo = 3, Departamento = 4, CentroCosto = 5, Desde = 6, Hasta = 7,
                Nomina = 8 };
    static CajasReporte cajas();

    struct Opciones {
        Opciones() : sel(cajas()) {}
        SeleccionReporte sel;      // desde: the week's first day; hasta: only for the title
        QDate corte;               // "Corte al:"
        QString cuenta;            // cost-centre/department account "03 12"; blank for none
        int minimoMinutos = 0;     // "Intervalo mínimo de horas extras"
        bool turnoNomina = false;  // the shift box filters NTURNONOMI
        bool asistenciaTurno = false; // an attended day shows its shift's first digit
        bool clavePermiso = false;    // special permits show their key
        bool descripcionCorta = false; // two-character day codes; special permits their short name
        std::array<QString, kSimbolos> simbolos{};
        // As read when the window opened: written back after a run that was not cancelled when
        // they differ (REP_ESGRAF, and the company setting MINMIN). -1: never read.
        int ordenLeido = -1;
        int minminLeido = -1;
    };

    // Prints the report to the program's printer. False when the period is wrong, a selection
    // was refused (a message says which) or the read failed; true otherwise, also when
    // cancelled or empty.
    bool imprimir(Opciones& o);
    int impresos() const { return m_impresos; }
    bool cancelado() const { return m_cancelado; }

    // The symbol of a day code: the user's symbol for it, the code itself when the symbol (or the
    // result) is blank. A worked rest day takes "Descanso laborado", else "Asistencia", else "*".
    static QString SeleccionaEstatus(const QString& codigo, bool trabajado, const std::array<QString, kSimbolos>& simbolos,
                                     bool clavePermiso);
    // The report's statement: employees with the day rows of a range (two marks) under the
    // condition (marks of its own after those), in the order.
    static QString sentencia(const QString& condicion, int orden);
    // The weekday captions of the header from the week's first day: " Lun|Mar|...|Dom " for a Monday.
    static QString nombresDias(const QDate& inicio);

private:
    int m_impresos = 0;
    bool m_cancelado = false;
};

} // namespace kv::reports
