/*
 * Prints the hours that employees' work was charged to cost centres and departments over a period,
 * and closes with the hours per charged account. imprimir checks the dates, builds the statement
 * and opens it, then hands the recordset to desCorrida, whose base class runs the rows and calls
 * back for headings and lines. Two sets of accounts are in play: the employee's own centre and
 * department, which drive headers and order, and the charged ones on each breakdown row, which
 * drive the summary. Totals gather in memory while the lines print, so the summary covers just the
 * rows that were listed.
 */
#include "reports/verification/VerificadorDesglose.h"

#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/cHorario.h"
#include "reports/frame/CorteGrupos.h"

#include <QList>

namespace kv::reports {

namespace {
const QString kDesModulo = QStringLiteral("REP_DESGLOSEDEPTOS");
namespace RA = RutinasAsistencia;

// Hours gathered for one charged centre and department; the pair is the key, since a department
// number alone doesn't tell its centre.
struct desTotal {
    long cc = 0, dep = 0;
    double horas = 0, extras = 0;
};

// The statement: the breakdown rows of the period with their employee and day row, the
// employee filter and the breakdown's own selection, in the chosen order. False when a selection
// box was refused.
bool desSentencia(VerificadorDesglose::Opciones& o, QString& sql, QVariantList& valores)
{
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    // Filtering comes before any printing, so a refused box ends the run with no document started.
    if (!filtrar(filtro, o.intervalos(), o.titulo)) return false;
    // The breakdown's own columns; the user's rights come with the employee filter.
    kv::FiltroEmpleados desglose(QStringLiteral("MD"), kv::FiltroEmpleados::Derechos());
    if (!filtrar(desglose,
                 {{QStringLiteral("DOCUMENTO"), &o.documento, QStringLiteral("Docto")},
                  {QStringLiteral("ACONC"), &o.concepto, QStringLiteral("Concepto")}},
                 o.titulo))
        return false;
    QString cond;
    // Values are bound by position. The dates stand first in the condition, so they must also be
    // first in valores.
    if (o.inicio == o.fin) {
        cond = QStringLiteral(" (MD.AINICIO = ?) ");
        valores << Sql::fechaParam(o.inicio);
    } else {
        cond = QStringLiteral(" (MD.AINICIO BETWEEN ? AND ?)");
        valores << Sql::fechaParam(o.inicio) << Sql::fechaParam(o.fin);
    }
    for (const kv::FiltroEmpleados* f : {&filtro, &desglose})
        if (!f->condicion().isEmpty()) {
            // Each filter's condition and values are added in the same step, employee filter
            // before breakdown filter, which keeps every marker beside its value.
            cond += QStringLiteral(" AND ") + f->condicion();
            valores += f->valores();
        }
    // Rows whose employee is gone sort as they print, with zeros and no name, on both engines.
    const QString orden = o.orden == verif::Alfabetico      ? QStringLiteral(" ORDER BY COALESCE(EM.NNOM, ''), MD.ATRAB, MD.AINICIO")
                          : o.orden == verif::Departamental ? QStringLiteral(" ORDER BY COALESCE(EM.NCCTO, 0), COALESCE(EM.NDEP, 0), MD.ATRAB, MD.AINICIO")
                                                            : QStringLiteral(" ORDER BY MD.ATRAB, MD.AINICIO");
    // The left joins keep a breakdown row whose employee or day record is missing. MD.* supplies
    // the columns that the run reads by name, such as ATRAB, HORAS and COMENTARIO.
    sql = QStringLiteral("SELECT EM.NTRAB, EM.NNOM, MD.*, EM.NCCTO, EM.NDEP, EM.NNOMI, EM.NVIGENTE, EM.NDATOS_ADICIONALES, EM.NCL, RM.REG_TURNO, "
                         "RM.REG_ENTRADA1, RM.REG_ENTRADA2, RM.REG_SALIDA1, RM.REG_SALIDA2 FROM ([MOVIMIENTOS DESGLOSE DEPARTAMENTO] AS MD "
                         "LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON MD.ATRAB = EM.NTRAB) LEFT JOIN [REGISTRO MOVIMIENTOS] AS RM "
                         "ON RM.REG_EMPCVE = MD.ATRAB AND RM.REG_FCH = MD.AINICIO WHERE ")
          + cond + orden;
    return true;
}

// One run of the listing: the shift cache and the hours per charged cost centre and department
// in the order met.
struct desCorrida : verif::CorridaEmpleados {
    // The same object as the base's sel, held under its full type.
    const VerificadorDesglose::Opciones& o;
    cHorario horario;
    QList<desTotal> totales;
    int lineas = 0;

    desCorrida(const VerificadorDesglose::Opciones& op, nRecordset& r) : CorridaEmpleados(op, r), o(op)
    {
        // Shifts are read once, before the rows, because linea asks for worked hours on each row
        // with a shift.
        horario.Leer();
    }
    // Joins the padded numbers: with two digits each, centre 3 and department 12 give "03 12".
    QString cuenta(long c, long d) const { return RA::PadCero(qlonglong(c), digCC) + QLatin1Char(' ') + RA::PadCero(qlonglong(d), digDep); }
    void documento() override;
    void empleado(long e) override;
    void suma(long accto, long adep, double horas, double extras);
    // A breakdown line: the day, its shift and time worked, the hours charged and where.
    void linea() override;
    // The count and the hours per charged cost centre and department.
    void resumen() override;
};

void desCorrida::documento()
{
    p.IniciaReporte();
    // The period is part of the title here, so iniciaDocumento with its separate date heading
    // isn't used.
    p.Titulo(o.titulo + QStringLiteral(" del ") + RA::Date2Str(o.inicio, 12) + QStringLiteral(" al ") + RA::Date2Str(o.fin, 12));
    p.AgregaEncabezado(QString::fromUtf8("    |    |    |   |          |Fecha      |Turno|Horas Trab.|   Horas|Horas. ext.|   CC  DP |Comentario                              "));
    p.AgregaEncabezado(QString::fromUtf8("Nomi| Cc.| Dp.| CL|Empleado  |N o m b r e                       |Con|Descripción         |   |   |                                  |Usuario             "));
    p.AnchosColumnas(QStringLiteral("8,8,8,12,10,38,38,18,7,7,8,11"));
}

void desCorrida::empleado(long e)
{
    p.SaltoLinea(2);
    // In department order the header printed by filas already shows the groups; in the other
    // orders each employee carries them.
    if (o.orden != verif::Departamental) grupos();
    p.Imprime(QString::number(rs.toLong(QStringLiteral("NCL"))), 2, 17);
    // The number comes from the breakdown row, so it prints even when the employee record is gone
    // and the name reads "Empleado no encontrado".
    p.ImprimeNumero(e, 8, 0, false, false, 20);
    p.Imprime(verif::nombreEmpleado(rs), 34, 31);
    // filas compares the next row with this to decide whether a new heading is due.
    ultimo = e;
}

void desCorrida::suma(long accto, long adep, double horas, double extras)
{
    // A linear search that keeps accounts in the order they were first met. Rows of 4 hours on
    // 3/1, 2 on 3/2 and 4 on 3/1 leave two entries: 3/1 with 8 and 3/2 with 2.
    for (desTotal& t : totales)
        if (t.cc == accto && t.dep == adep) {
            t.horas += horas;
            t.extras += extras;
            return;
        }
    totales.append({accto, adep, horas, extras});
}

void desCorrida::linea()
{
    // Ends the employee heading or the previous line, which were left open. This line stays open
    // in turn until the next row or the summary ends it.
    verif::finLinea(p);
    const QDate fecha = rs.toDate(QStringLiteral("AINICIO"));
    const int turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
    // Worked hours are computed from the day's shift and clock times; without a shift they are 0.
    // The arguments run entry, exit, entry, exit, not in the column order of the SELECT.
    const double trabajadas = turno > 0
        ? horario.getHorasXDia(turno, RA::DiaSemana(fecha), 1, int(rs.toLong(QStringLiteral("REG_ENTRADA1"))),
                               int(rs.toLong(QStringLiteral("REG_SALIDA1"))), int(rs.toLong(QStringLiteral("REG_ENTRADA2"))),
                               int(rs.toLong(QStringLiteral("REG_SALIDA2"))))
        : 0;
    const double horas = rs.toDouble(QStringLiteral("HORAS")), extras = rs.toDouble(QStringLiteral("HORASEXTRAS"));
    // The charged account, kept apart from the inherited cc and dep, which hold the employee's own
    // groups.
    const long accto = long(rs.toLong(QStringLiteral("ACCTO"))), adep = long(rs.toLong(QStringLiteral("ADEP")));
    p.Imprime(RA::Date2Str(fecha, 12), 10, 31);
    p.ImprimeNumero(turno, 5, 0, false, true, 43);
    p.ImprimeNumero(trabajadas, 11, 2, false, false, 49);
    p.ImprimeNumero(horas, 8, 2, false, false, 61);
    p.ImprimeNumero(extras, 11, 2, false, false, 70);
    p.Imprime(cuenta(accto, adep), 8, 86);
    p.Imprime(rs.text(QStringLiteral("COMENTARIO")), 40, 93);
    p.Imprime(Usuario().USER_NAME(int(rs.toLong(QStringLiteral("AMUSUARIO")))), 20, 134);
    // Counted only once the row has passed the selection and printed, so totals and lines agree.
    suma(accto, adep, horas, extras);
    ++lineas;
}

void desCorrida::resumen()
{
    // The last row's line is still open here. With no lines printed, neither the count nor the
    // account table follows.
    verif::finLinea(p);
    if (lineas <= 0) return;
    p.SaltoLinea(2);
    p.Imprime(QStringLiteral("Total General : ") + QString::number(lineas), 30, 31);
    p.SaltoLinea(2);
    p.Imprime(QStringLiteral("R E S U M E N:                                                                  Hras       Extras "), 100, 31);
    p.SaltoLinea(1);
    for (const desTotal& t : totales) {
        p.Imprime(cuenta(t.cc, t.dep), 8, 31);
        p.Imprime(nombreDepto(t.cc, t.dep), 60, 43);
        p.ImprimeNumero(t.horas, 12, 2, false, true, 103);
        p.ImprimeNumero(t.extras, 12, 2, false, true, 116);
        p.SaltoLinea();
    }
}

} // namespace

bool VerificadorDesglose::imprimir(Opciones& o)
{
    // Reset first, so a run that stops at the dates, a box or the read doesn't keep the count of
    // an earlier one.
    m_lineas = 0;
    if (!periodoCorrecto(o.inicio, o.fin, o.titulo)) return false;
    QString sql;
    QVariantList valores;
    if (!desSentencia(o, sql, valores)) return false;
    nRecordset rs = kv::sql::abrir(sql, valores, {kDesModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    desCorrida c(o, rs);
    c.corre();
    // The count is taken after the run. True only means that a document was produced: with no
    // matching rows, or after an early cancel, the count can still be 0.
    m_lineas = c.lineas;
    return true;
}

} // namespace kv::reports
