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

#include <QList>

namespace kv::reports {

namespace {
const QString kDesModulo = QStringLiteral("REP_DESGLOSEDEPTOS");
namespace RA = RutinasAsistencia;

struct desTotal {
    long cc = 0, dep = 0;
    double horas = 0, extras = 0;
};
} // namespace

bool VerificadorDesglose::imprimir(Opciones& o)
{
    m_lineas = 0;
    const QString fmto = ConfigEmpresa().CCDP_FMTO;
    const int digCC = int(RA::GetCuenta(fmto, 1).size()), digDep = int(RA::GetCuenta(fmto, 2).size());
    const auto cuenta = [&](long cc, long dep) { return RA::PadCero(qlonglong(cc), digCC) + QLatin1Char(' ') + RA::PadCero(qlonglong(dep), digDep); };
    if (!periodoCorrecto(o.inicio, o.fin, o.titulo)) return false;
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (!filtrar(filtro, o.intervalos(), o.titulo)) return false;
    // The breakdown's own columns; the user's rights come with the employee filter.
    kv::FiltroEmpleados desglose(QStringLiteral("MD"), kv::FiltroEmpleados::Derechos());
    if (!filtrar(desglose,
                 {{QStringLiteral("DOCUMENTO"), &o.documento, QStringLiteral("Docto")},
                  {QStringLiteral("ACONC"), &o.concepto, QStringLiteral("Concepto")}},
                 o.titulo))
        return false;
    QString cond;
    QVariantList valores;
    if (o.inicio == o.fin) {
        cond = QStringLiteral(" (MD.AINICIO = ?) ");
        valores << Sql::fechaParam(o.inicio);
    } else {
        cond = QStringLiteral(" (MD.AINICIO BETWEEN ? AND ?)");
        valores << Sql::fechaParam(o.inicio) << Sql::fechaParam(o.fin);
    }
    for (const kv::FiltroEmpleados* f : {&filtro, &desglose})
        if (!f->condicion().isEmpty()) {
            cond += QStringLiteral(" AND ") + f->condicion();
            valores += f->valores();
        }
    const bool departamental = o.orden == verif::Departamental;
    // Rows whose employee is gone sort as they print, with zeros and no name, on both engines.
    const QString orden = o.orden == verif::Alfabetico ? QStringLiteral(" ORDER BY COALESCE(EM.NNOM, ''), MD.ATRAB, MD.AINICIO")
                          : departamental ? QStringLiteral(" ORDER BY COALESCE(EM.NCCTO, 0), COALESCE(EM.NDEP, 0), MD.ATRAB, MD.AINICIO")
                                          : QStringLiteral(" ORDER BY MD.ATRAB, MD.AINICIO");
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT EM.NTRAB, EM.NNOM, MD.*, EM.NCCTO, EM.NDEP, EM.NNOMI, EM.NVIGENTE, EM.NDATOS_ADICIONALES, EM.NCL, RM.REG_TURNO, "
                       "RM.REG_ENTRADA1, RM.REG_ENTRADA2, RM.REG_SALIDA1, RM.REG_SALIDA2 FROM ([MOVIMIENTOS DESGLOSE DEPARTAMENTO] AS MD "
                       "LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON MD.ATRAB = EM.NTRAB) LEFT JOIN [REGISTRO MOVIMIENTOS] AS RM "
                       "ON RM.REG_EMPCVE = MD.ATRAB AND RM.REG_FCH = MD.AINICIO WHERE ")
            + cond + orden,
        valores, {kDesModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    tCacheCCostos cctos;
    cctos.Leer();
    verif::NombreDepartamento nombreDepto(cctos);
    cHorario horario;
    horario.Leer();
    QList<desTotal> totales;

    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(o.titulo + QStringLiteral(" del ") + RA::Date2Str(o.inicio, 12) + QStringLiteral(" al ") + RA::Date2Str(o.fin, 12));
    p.AgregaEncabezado(QString::fromUtf8("    |    |    |   |          |Fecha      |Turno|Horas Trab.|   Horas|Horas. ext.|   CC  DP |Comentario                              "));
    p.AgregaEncabezado(QString::fromUtf8("Nomi| Cc.| Dp.| CL|Empleado  |N o m b r e                       |Con|Descripción         |   |   |                                  |Usuario             "));
    p.AnchosColumnas(QStringLiteral("8,8,8,12,10,38,38,18,7,7,8,11"));
    long ultimo = -1;
    bool primerGrupo = true;
    long depGrupo = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (verif::cancelado(p)) break;
        const long nomi = long(rs.toLong(QStringLiteral("NNOMI"))), cc = long(rs.toLong(QStringLiteral("NCCTO"))),
                   dep = long(rs.toLong(QStringLiteral("NDEP")));
        if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2)) continue;
        if (!pasaEstatus(o.imprimir, rs.value(QStringLiteral("NVIGENTE")))) continue;
        if (departamental && (primerGrupo || dep != depGrupo)) {
            const QString nombre = nombreDepto(cc, dep);
            verif::finLinea(p);
            p.Estilo(11);
            p.Imprime(QString::number(nomi), 4, 1);
            p.Imprime(RA::PadCero(qlonglong(cc), digCC), 3, 6);
            p.Imprime(RA::PadCero(qlonglong(dep), digDep), 3, 12);
            p.Imprime(nombre, 60, 20);
            p.Estilo(12);
            verif::finLinea(p);
            depGrupo = dep;
            primerGrupo = false;
        }
        const long empleado = long(rs.toLong(QStringLiteral("ATRAB")));
        if (empleado != ultimo) {
            p.SaltoLinea(2);
            if (!departamental) {
                p.Imprime(QString::number(nomi), 4, 1);
                p.Imprime(RA::PadCero(qlonglong(cc), digCC), 3, 6);
                p.Imprime(RA::PadCero(qlonglong(dep), digDep), 3, 12);
            }
            p.Imprime(QString::number(rs.toLong(QStringLiteral("NCL"))), 2, 17);
            p.ImprimeNumero(empleado, 8, 0, false, false, 20);
            p.Imprime(verif::nombreEmpleado(rs), 34, 31);
            ultimo = empleado;
        }
        verif::finLinea(p);
        const QDate fecha = rs.toDate(QStringLiteral("AINICIO"));
        const int turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
        const double trabajadas = turno > 0
            ? horario.getHorasXDia(turno, RA::DiaSemana(fecha), 1, int(rs.toLong(QStringLiteral("REG_ENTRADA1"))),
                                   int(rs.toLong(QStringLiteral("REG_SALIDA1"))), int(rs.toLong(QStringLiteral("REG_ENTRADA2"))),
                                   int(rs.toLong(QStringLiteral("REG_SALIDA2"))))
            : 0;
        const double horas = rs.toDouble(QStringLiteral("HORAS")), extras = rs.toDouble(QStringLiteral("HORASEXTRAS"));
        const long accto = long(rs.toLong(QStringLiteral("ACCTO"))), adep = long(rs.toLong(QStringLiteral("ADEP")));
        p.Imprime(RA::Date2Str(fecha, 12), 10, 31);
        p.ImprimeNumero(turno, 5, 0, false, true, 43);
        p.ImprimeNumero(trabajadas, 11, 2, false, false, 49);
        p.ImprimeNumero(horas, 8, 2, false, false, 61);
        p.ImprimeNumero(extras, 11, 2, false, false, 70);
        p.Imprime(cuenta(accto, adep), 8, 86);
        p.Imprime(rs.text(QStringLiteral("COMENTARIO")), 40, 93);
        p.Imprime(Usuario().USER_NAME(int(rs.toLong(QStringLiteral("AMUSUARIO")))), 20, 134);
        bool hallado = false;
        for (desTotal& t : totales)
            if (t.cc == accto && t.dep == adep) {
                t.horas += horas;
                t.extras += extras;
                hallado = true;
                break;
            }
        if (!hallado) totales.append({accto, adep, horas, extras});
        ++m_lineas;
    }
    verif::finLinea(p);
    if (m_lineas > 0) {
        p.SaltoLinea(2);
        p.Imprime(QStringLiteral("Total General : ") + QString::number(m_lineas), 30, 31);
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
    p.TerminaReporte();
    return true;
}

} // namespace kv::reports
