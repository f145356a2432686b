/*
 * Answers, for an employee and a day, which incapacity certificate or permit covers it. cargar
 * must run first: it reads both tables into memory, ordered by employee, and the two readers then
 * search those lists without touching the database. Each list has its own cursor, which narrows it
 * to the rows of the employee asked for, so certificate and permit questions can be mixed freely.
 */
#include "payroll/prenomina/DiasIncidenciaReporte.h"

#include "controls/nConnection.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"

namespace kv::payroll {

// A failed certificate read leaves both lists empty; a failed permit read leaves the certificates
// loaded but still returns false.
bool DiasIncidenciaReporte::cargar(const QDate& hasta, const QString& ventana)
{
    m_inc.clear();
    m_per.clear();
    // The cursors hold positions in the old lists, so they are reset together with them.
    m_cInc = m_cPer = CursorEmpleado {};
    const QVariantList v {Sql::fechaParam(hasta)};
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT REG_EMPCVE, REG_FECHA, REG_FECHAAPLI, REG_DIAS, REG_TIPOINC, REG_SERIE, REG_RECAIDA, "
                                                  "REG_USUARIO, REG_DOCTO FROM [REGISTRO VACACIONES] WHERE REG_FECHAAPLI <= ? AND "
                                                  "REG_TIPOMOVTO = 1 ORDER BY REG_EMPCVE, REG_FECHAAPLI"),
                                   v, kv::sql::Donde(ventana, QStringLiteral("LeerIncapacidades")));
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        Fila f;
        f.empleado = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        f.inicio = rs.toDate(QStringLiteral("REG_FECHAAPLI"));
        f.captura = rs.toDate(QStringLiteral("REG_FECHA"));
        // The conversion to int cuts a fraction: 2.5 days cover 2.
        f.dias = int(rs.toDouble(QStringLiteral("REG_DIAS")));
        f.inc.tipo = int(rs.toLong(QStringLiteral("REG_TIPOINC")));
        f.inc.serie = rs.text(QStringLiteral("REG_SERIE"));
        f.inc.recaida = rs.toBool(QStringLiteral("REG_RECAIDA"));
        f.inc.usuario = int(rs.toLong(QStringLiteral("REG_USUARIO")));
        f.inc.docto = rs.text(QStringLiteral("REG_DOCTO"));
        f.inc.inicio = f.inicio;
        f.inc.dias = f.dias;
        m_inc.push_back(std::move(f));
    }
    rs = kv::sql::abrir(QStringLiteral("SELECT REG_EMPCVE, REG_FECHA, REG_DIAS, REG_TIPOMOVTO FROM [REGISTRO PERMISOS] "
                                       "WHERE REG_FECHA <= ? AND REG_TIPOMOVTO IN (1, 2) ORDER BY REG_EMPCVE, REG_FECHA"),
                        v, kv::sql::Donde(ventana, QStringLiteral("LeerPermisos")));
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        Fila f;
        f.empleado = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        f.inicio = f.captura = rs.toDate(QStringLiteral("REG_FECHA"));
        f.dias = int(rs.toLong(QStringLiteral("REG_DIAS")));
        f.tipo = int(rs.toLong(QStringLiteral("REG_TIPOMOVTO")));
        m_per.push_back(std::move(f));
    }
    return true;
}

// Of the certificates of employee e that cover day f, the one captured last.
const DiasIncidenciaReporte::Fila* DiasIncidenciaReporte::cubre(std::vector<Fila>& l, CursorEmpleado& c, long e, const QDate& f)
{
    // Leaves in the cursor the first row and the row count of employee e, whose rows are
    // contiguous thanks to the ORDER BY.
    INCIDENCIAS_FIND_EMPLEADO(c, int(l.size()), [&l](int r) { return l[size_t(r)].empleado; }, e);
    const Fila* mejor = nullptr;
    for (int i = 0; i < c.Cuenta; ++i) {
        const Fila& r = l[size_t(c.Primero + i)];
        // The end is exclusive: 3 days from the 10th cover the 10th, 11th and 12th. A row of 0
        // days covers nothing.
        if (!(r.inicio <= f && f < r.inicio.addDays(r.dias))) continue;
        // On equal capture dates the later row wins, which by the query's order is the one
        // starting last.
        if (!mejor || r.captura >= mejor->captura) mejor = &r;
    }
    return mejor;
}

// dia is written only when a certificate is found.
bool DiasIncidenciaReporte::LeerIncapacidades(long e, const QDate& f, IncapacidadDia& dia)
{
    const Fila* r = cubre(m_inc, m_cInc, e, f);
    if (!r) return false;
    dia = r->inc;
    return true;
}

DiasIncidenciaReporte::Permiso DiasIncidenciaReporte::LeerPermisos(long e, const QDate& f, QDate* inicio, int* dias)
{
    INCIDENCIAS_FIND_EMPLEADO(m_cPer, int(m_per.size()), [this](int r) { return m_per[size_t(r)].empleado; }, e);
    const Fila* r = m_cPer.Cuenta > 0 ? permisoDelDia(m_per.data() + m_cPer.Primero, m_cPer.Cuenta, f) : nullptr;
    if (!r) return SinPermiso;
    if (inicio) *inicio = r->inicio;
    if (dias) *dias = r->dias;
    // Only kinds 1 and 2 get this far, so anything but 2 is without pay.
    return r->tipo == 2 ? ConGoce : SinGoce;
}

} // namespace kv::payroll
