#pragma once
// The daily lateness report without its window (REP_RETARDOS): one line per day on which an
// employee arrived later than the threshold, with the day's entry and meal-return punches, grouped
// in departmental order by payroll, cost centre and department with the count of late employees
// of each group (the report selection control's totals engine). Edition 751 prints the labour
// class and has no payroll level.
#include "reports/frame/SeleccionReporte.h"

#include <QDate>
#include <QMetaObject>
#include <QString>

#include <memory>

class ctlSeleccion;

namespace kv::reports {

class RetardosDiarios {
public:
    enum Cuerpo { Estandar, Edicion751 };
    enum Orden { Numerico = 0, Alfabetico = 1, Departamental = 2 };
    // The panel's boxes stxt(n); the intervals are on the day row's columns where it has them.
    enum Caja { Empleado = 2, Turno = 3, CentroCosto = 4, Departamento = 5, Clase = 6, Puesto = 7, Desde = 8, Hasta = 9,
                Nomina = 10 };
    static CajasReporte cajas();

    struct Opciones {
        Opciones();
        // The dates: an invalid one is an empty box; the run fills and orders them.
        SeleccionReporte sel;
        int minutos = 0; // "Retardos mayores a:"
        int orden = Numerico;
        bool departamental = false; // "Departamental" checked: groups with headers and counts
    };

    // seleccion: the window's (hidden) selection control lending its totals engine; none: the
    // report keeps its own.
    explicit RetardosDiarios(ctlSeleccion* seleccion = nullptr);
    ~RetardosDiarios();

    // The body of the edition: 751 has its own.
    static Cuerpo cuerpo(int edicion);
    // Empty first date: the last one, or a warning when both are empty (false); empty last date:
    // hoy; the two swapped when the first is the later.
    static bool ajustaFechas(QDate& del, QDate& al, const QDate& hoy = QDate::currentDate());

    // Prints into the program's printer. False when the dates are both empty or a selection was
    // refused (a message says which; nothing printed) or the read failed.
    bool imprimir(Opciones& o, Cuerpo c = Estandar);
    // Lines and late employees of the last run.
    int lineas() const { return m_lineas; }
    int empleados() const { return m_empleados; }

private:
    struct Corrida;
    void totales(int nivel, double cuenta);

    std::unique_ptr<ctlSeleccion> m_propia;
    ctlSeleccion* m_sel = nullptr;
    int m_lineas = 0, m_empleados = 0;
    // Run state the totals event reads.
    bool m_departamental = false, m_edicion751 = false;
    bool m_encabezadoGrupo = false, m_encabezadoNomina = false;
};

} // namespace kv::reports
