#pragma once
// The run's warning list: one printed line per warning ("number | name | text | date"), kept
// whatever the selection (the selection applies when the list is printed), and the check of a
// day that receives a second movement.
#include "payroll/prenomina/DiaPrenomina.h"

#include <QDate>
#include <QString>

#include <vector>

namespace kv::payroll {

inline constexpr int kAvisoPremioRechazado = 23; // not in the window's list

struct ErrorPrenomina {
    QString Texto;
    int Tipo = 0;
};

class AvisosPrenomina {
public:
    // Appends a warning; an invalid date (or the zero date) gives a line without a date.
    void agregaError(int tipo, long empleado, const QString& nombre, const QString& mensaje, const QDate& fecha);
    // A warning about the run's current employee.
    void agregaAviso(int tipo, const QString& mensaje, const QDate& fecha) { agregaError(tipo, m_empleado, m_nombre, mensaje, fecha); }
    // The run's current employee, to whom the day checks warn.
    void empleadoActual(long empleado, const QString& nombre)
    {
        m_empleado = empleado;
        m_nombre = nombre;
    }
    // Records a movement of a kind on the day of the date (days numbered from primerDia) and warns
    // when the day is already taken, too long or outside the employment. A date outside the days
    // is ignored.
    void AGREGAR_MOVTOS(std::vector<DiaPrenomina>& dias, const QDate& primerDia, int tipo, const QDate& fecha);

    const std::vector<ErrorPrenomina>& avisos() const { return m_avisos; }
    // Warnings of a kind, in the order they came.
    std::vector<ErrorPrenomina> deTipo(int tipo) const;
    void limpia() { m_avisos.clear(); }

private:
    std::vector<ErrorPrenomina> m_avisos;
    long m_empleado = 0;
    QString m_nombre;
};

} // namespace kv::payroll
