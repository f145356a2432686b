#pragma once
// The daily absences report without its window (REP_FALTASDIARIAS): the employees who missed
// days over a date range, one line per employee with the count and the dates (or one column per
// day), limited to those with at least K missed days or K consecutive ones, grouped in
// departmental order with group totals, and on request the incidence detail of chosen concepts
// with the absenteeism in days and hours. Edition 751 prints one line per missed date with the
// employee's two additional data.
#include "reports/daily/ComunDiarios.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace kv::reports {

class FaltasDiarias {
public:
    enum Cuerpo { Estandar, Edicion751 };
    enum Desglose { Numerico = 1, Alfabetico = 2, Departamental = 3 };
    enum Salto { PorNomina = 1, PorCentroCosto = 2, PorDepartamento = 3 };
    // The boxes of cajasAusencias() with "Disponible 2:" (an interval compared as text),
    // "Incluir conceptos" (incidence codes of the detail) and the grouper.
    static CajasReporte cajas();

    struct Opciones {
        Opciones();
        SeleccionReporte sel;
        int desglose = Numerico;
        int saltoPor = PorNomina;     // "Salto de hoja por :" in departmental order
        bool sinNomina = false;       // "Distribuir por nómina": no payroll level
        bool detalle = true;          // "Detalle:" (else "Totales:")
        int faltas = 0;               // K, the missed days asked for
        bool consecutivas = false;
        bool ausentismo = false;      // "Incluir indicador de ausentismo por día"
        bool horizontal = false;      // "Alinear horizontal"
    };

    // The body of the edition: 751 has its own.
    static Cuerpo cuerpo(int edicion);

    // False when the first date is later than the last (a message says so; nothing printed), a
    // selection was refused or the read failed.
    bool imprimir(Opciones& o, Cuerpo c = Estandar);

    // What the last run counted.
    int listados() const { return m_listados; }       // employee lines printed
    int diasFalta() const { return m_diasFalta; }     // missed days of every employee that passed the filters
    int diasVigentes() const { return m_diasVigentes; }
    double diasIncidencia() const { return m_diasIncidencia; }
    double horasIncidencia() const { return m_horasIncidencia; }

    // Days missed and the consecutive-run test of one employee (scan in date order).
    struct Escaneo {
        int faltas = 0;
        bool consecutivas = false;
        QStringList lineas; // the dates three to a line, each followed by ","
    };
    struct DiaEscaneo {
        QDate fecha;
        bool activo = true, falta = false, descanso = false;
    };
    static Escaneo escanea(const std::vector<DiaEscaneo>& dias, int k);

private:
    struct Corrida;
    bool detalleMovimientos(Opciones& o);

    int m_listados = 0, m_diasFalta = 0, m_diasVigentes = 0;
    double m_diasIncidencia = 0, m_horasIncidencia = 0;
};

} // namespace kv::reports
