#pragma once
// The daily lateness and absence report without its window (REP_RETARDOS_FALTAS): every absence
// ("X") and every late arrival (the day's four punches and the minutes) of each employee over a
// date range, one line per day. Days are classified from the employment history, the day rows,
// the rest-day programming with floating rest, the holidays and the full-day incidences. In the
// departmental orders the employees are grouped with headers and, on request, counts of
// employees, absences and late days (the report selection control's totals engine).
#include "reports/daily/ComunDiarios.h"

#include <QDate>
#include <QString>

#include <memory>

class ctlSeleccion;

namespace kv::reports {

class RetardosFaltas {
public:
    enum Desglose { Numerico = 1, Alfabetico = 2, Departamental = 3, DepartamentalCC = 4 };
    struct Opciones {
        Opciones();
        SeleccionReporte sel; // the boxes of cajasAusencias(), no grouper
        int desglose = Numerico;
        bool sinNomina = false;       // "Distribuir por nómina" in departmental order: no payroll level
        bool detalleYTotales = false; // group totals
    };

    explicit RetardosFaltas(ctlSeleccion* seleccion = nullptr);
    ~RetardosFaltas();

    // False when the first date is later than the last (a message says so; nothing printed), a
    // selection was refused or the read failed.
    bool imprimir(Opciones& o);
    // Employees with lines, absence lines and lateness lines of the last run.
    int empleados() const { return m_empleados; }
    int faltas() const { return m_faltas; }
    int retardos() const { return m_retardos; }

private:
    struct Corrida;
    void totales(Corrida& c, int nivel, double empleados, double faltas, double retardos);
    void encabezado(Corrida& c, long nomi, int cc, int dep, const QString& nombre);

    std::unique_ptr<ctlSeleccion> m_propia;
    ctlSeleccion* m_sel = nullptr;
    int m_empleados = 0, m_faltas = 0, m_retardos = 0;
};

} // namespace kv::reports
