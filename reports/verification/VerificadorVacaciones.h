#pragma once
// The vacations verifier without its window (REP_VACACIONES): the captured vacations of a
// period, one line per employee and start date with days, return and pay dates (outside the
// standard edition also seniority and entitlement); in edition 751 every vacation overlapping the
// period split into its day buckets, each with the employee's balance of the vacation year.
#include "reports/verification/VerifComun.h"

#include <QDate>
#include <QString>

namespace kv::reports {

class VerificadorVacaciones {
public:
    enum { FechaCaptura = 4 }; // the fourth order: by start date
    struct Opciones : verif::Seleccion {
        Opciones() { titulo = QStringLiteral("Reporte de captura de Vacaciones"); }
        bool compacta = false; // "Impresión compacta": no day total per employee
    };

    // Prints the edition's body (edition 751 its own). False when nothing was printed (a refused
    // selection, the dates the wrong way round, a failed read).
    bool imprimir(Opciones& o, int edicion);
    int empleados() const { return m_empleados; }
    int vacaciones() const { return m_vacaciones; }
    double dias() const { return m_dias; }

private:
    bool estandar(Opciones& o, int edicion, const QString& cond, const QVariantList& valores);
    bool edicion751(Opciones& o, const QString& cond, const QVariantList& valores);
    int m_empleados = 0, m_vacaciones = 0;
    double m_dias = 0;
};

} // namespace kv::reports
