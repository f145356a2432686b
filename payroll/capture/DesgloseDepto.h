#pragma once
// Departmental breakdown documents: an employee's worked and overtime hours of one day shared
// between cost centres and departments, one document per capturing user and period. Overtime
// given here is authorised on the employee's day row as the sum of the day's shares.
#include "payroll/capture/DocumentoPrenomina.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace kv::payroll {

struct HorasDia {
    bool hayDia = false; // the employee has a day row on that date
    double trabajadas = 0;
    double extras = 0;
    QString ncl;
    // "8.00 - 1.50"
    QString texto() const;
};

struct RenglonDesglose {
    long empleado = 0;
    double horas = 0;
    double extras = 0;
    int cc = 0;
    int dp = 0;
    QString comentario;
    int usuario = 0;
    QDateTime modificado;
    long consecutivo = 0; // stored identity; 0 for a row not stored yet
    long empleadoGuardado = 0;
    // The period the row is stored under (a day typed outside the window's period keeps its
    // row there); anio 0 for a row not stored yet, saved under the document's period.
    ClaveDocumento guardadoEn;
    QString nombre;
    HorasDia dia;
};

class DesgloseDepto {
public:
    static constexpr const char* kModulo = "PRO_DESGLOSEDEPTO";
    static constexpr const char* kTabla = "MOVIMIENTOS DESGLOSE DEPARTAMENTO";
    explicit DesgloseDepto(const ClaveDocumento& clave) : m_clave(clave), m_documento(clave, QLatin1String(kTabla), QLatin1String(kModulo)) {}

    // Worked hours and overtime of the employee's day from its shift and punches; overtime not
    // above the IPSUMARHE minutes counts as none.
    static HorasDia horasDia(long empleado, const QDate& dia);
    // The document's rows of one day, whatever period each was saved under (employees without a
    // day row on it are left out).
    QList<RenglonDesglose> leer(const QDate& dia) const;
    // Saves a row of the day; refused with the message when the day has no worked hours. The
    // day row's authorised overtime becomes the sum of the day's shares.
    bool guardar(RenglonDesglose& r, const QDate& dia, int usuario) const;
    // Deletes one row of this document, in the period it is stored under; the day's
    // authorisation follows what remains.
    bool borrar(const RenglonDesglose& r, const QDate& dia, int usuario) const;
    long borrarDocumento(int usuario) const;
    bool reordenar() const;
    // One row of a gathered sheet; the rows of one import go through one object, which keeps
    // the document's numbering between them (DocumentoPrenomina::importar).
    bool importar(const RenglonHoja& r, int usuario) const;
    // Sets the authorised overtime of the employee's day row to the sum of his shares that day;
    // with none left the authorisation is withdrawn (the day row is created only for overtime).
    static bool autorizarExtras(long empleado, const QDate& dia, int cc, int dp, int usuario);

private:
    // The period and document a row is kept under: its own once stored, else the document's.
    ClaveDocumento claveDe(const RenglonDesglose& r) const { return r.guardadoEn.anio > 0 ? r.guardadoEn : m_clave; }
    ClaveDocumento m_clave;
    DocumentoPrenomina m_documento; // the same rows in the breakdown's table
};

} // namespace kv::payroll
