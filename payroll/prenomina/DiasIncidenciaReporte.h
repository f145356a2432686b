#pragma once
// The incapacity certificates and day permits a report shows beside the day rows marked with
// them: read once for a range, ordered by employee, found employee by employee with the
// pre-payroll's cursor, and asked day by day which certificate or permit covers the day.
#include "payroll/prenomina/LectorIncidencias.h"

#include <QDate>
#include <QString>

#include <vector>

namespace kv::payroll {

// The certificate of [REGISTRO VACACIONES] (movement 1) that covers a day.
struct IncapacidadDia {
    QString serie;
    bool recaida = false;
    int tipo = 0;    // REG_TIPOINC
    int usuario = 0; // REG_USUARIO
    QString docto;
    QDate inicio; // REG_FECHAAPLI
    int dias = 0; // REG_DIAS
};

// The permit of a day, as pay and listings read it: of an employee's permits without pay (1) or
// with pay (2) that cover f, the one that starts last (of two on one day, the later in the list);
// a sanction (3) is no permit. filas[0..n) are the employee's, each with inicio, dias and tipo.
template <class Fila>
const Fila* permisoDelDia(const Fila* filas, int n, const QDate& f)
{
    const Fila* mejor = nullptr;
    for (int i = 0; i < n; ++i) {
        const Fila& r = filas[i];
        if ((r.tipo != 1 && r.tipo != 2) || !(r.inicio <= f && f < r.inicio.addDays(r.dias))) continue;
        if (!mejor || r.inicio >= mejor->inicio) mejor = &r;
    }
    return mejor;
}

class DiasIncidenciaReporte {
public:
    enum Permiso { SinPermiso = 0, SinGoce = 1, ConGoce = 2 };

    // Certificates and permits that start on or before the range's last day. False when a read failed (reported).
    bool cargar(const QDate& hasta, const QString& ventana = QStringLiteral("Reportes"));
    // The certificate of employee e that covers day f (of several, the one captured last); false when none.
    bool LeerIncapacidades(long e, const QDate& f, IncapacidadDia& dia);
    // The permit of employee e that covers day f: a permit without pay (1) or with pay (2); a
    // sanction is no permit. Of several, the one that starts last. inicio and dias, when given,
    // receive its first day and length.
    Permiso LeerPermisos(long e, const QDate& f, QDate* inicio = nullptr, int* dias = nullptr);

private:
    struct Fila {
        long empleado = 0;
        QDate inicio, captura;
        int dias = 0;
        int tipo = 0;
        IncapacidadDia inc;
    };
    const Fila* cubre(std::vector<Fila>& l, CursorEmpleado& c, long e, const QDate& f);
    std::vector<Fila> m_inc, m_per;
    CursorEmpleado m_cInc, m_cPer;
};

} // namespace kv::payroll
