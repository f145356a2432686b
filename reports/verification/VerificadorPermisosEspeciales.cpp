#include "reports/verification/VerificadorPermisosEspeciales.h"

#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCacheIncidencias.h"
#include "engine/RutinasAsistenciaMotor.h"

namespace kv::reports {

namespace {
const QString kEspModulo = QStringLiteral("REP_INCIDENCIAS");
namespace RA = RutinasAsistencia;

void espVacias(sPrinter& p, int n)
{
    for (int i = 0; i < n; ++i) p.Imprime(QString());
}
} // namespace

double VerificadorPermisosEspeciales::horas(int inicio, int fin)
{
    const QTime a = RA::Int2Time(inicio, 1), b = RA::Int2Time(fin, 1);
    if (inicio <= 0 || fin <= 0 || a == QTime(0, 0) || b == QTime(0, 0)) return 0;
    int minutos = a.secsTo(b) / 60;
    if (minutos < 0) minutos += 1440;
    return RA::FNredo2(minutos / 60.0);
}

bool VerificadorPermisosEspeciales::imprimir(Opciones& o)
{
    m_lineas = 0;
    if (!periodoCorrecto(o.inicio, o.fin, o.titulo)) return false;
    agregaDepartamento(o.depto, o.cuentaDepto);
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    filtro.setAgrupador(o.agrupador, kv::FiltroEmpleados::GrupoNoExcluido);
    if (!filtrar(filtro, o.intervalos(QStringLiteral("INC_EMPCVE")), o.titulo)) return false;
    if (!filtrar(filtro, {{QStringLiteral("INC_CONCVE"), &o.permiso, QStringLiteral("Permiso especial")}}, o.titulo)) return false;
    QString cond;
    QVariantList valores;
    if (o.inicio == o.fin) {
        cond = QStringLiteral(" (INC_FECHA = ?) ");
        valores << Sql::fechaParam(o.inicio);
    } else {
        cond = QStringLiteral(" (INC_FECHA BETWEEN ? AND ?)");
        valores << Sql::fechaParam(o.inicio) << Sql::fechaParam(o.fin);
    }
    if (!filtro.condicion().isEmpty()) {
        cond += QStringLiteral(" AND ") + filtro.condicion();
        valores += filtro.valores();
    }
    const bool departamental = o.orden == verif::Departamental;
    const QString orden = o.orden == verif::Alfabetico ? QStringLiteral(" ORDER BY NNOM, NTRAB, INC_FECHA, Inc_Reg ASC")
                          : departamental             ? QStringLiteral(" ORDER BY NCCTO, NDEP, NTRAB, INC_FECHA, Inc_Reg ASC")
                                                      : QStringLiteral(" ORDER BY NTRAB, INC_FECHA, Inc_Reg ASC");
    const QString sql = QStringLiteral("SELECT EM.NTRAB, EM.NNOM, RI.*, EM.NCCTO, EM.NDEP, EM.NNOMI, EM.NVIGENTE, EM.NDATOS_ADICIONALES "
                                       "FROM [REGISTRO INCIDENCIAS] AS RI LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON RI.INC_EMPCVE = EM.NTRAB WHERE ")
                        + cond + orden;
    nRecordset rs = kv::sql::abrir(sql, valores, {kEspModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    tCacheCCostos cctos;
    cctos.Leer();
    tCacheIncidencias tipos;
    tipos.Leer();
    verif::NombreDepartamento nombreDepto(cctos);

    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(o.titulo + QStringLiteral(" del ") + RA::Date2Str(o.inicio, 12) + QStringLiteral(" al ") + RA::Date2Str(o.fin, 12));
    // Each heading over the values the lines write at their columns (the widths serve no cell here).
    p.AgregaEncabezadoEn(QStringLiteral("Nomi |CC| DP |Empleado |Nombre                         |F e c h a    |Tipo per.                  |Desde |Hasta |Horas| Uni/Imp"),
                         {1, 7, 10, 15, 25, 57, 71, 99, 106, 113, 123});
    p.AgregaEncabezadoEn(QStringLiteral("     |  |    |         |                               |Comentarios"), {0, 0, 0, 0, 0, 57});
    p.AnchosColumnas(QStringLiteral("8,8,8,12,10,38,38,18,7,7,8,11"));

    long ultimo = -1;
    bool primerGrupo = true;
    long ccGrupo = 0, depGrupo = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (verif::cancelado(p)) break;
        const long nomi = long(rs.toLong(QStringLiteral("NNOMI")));
        const long cc = long(rs.toLong(QStringLiteral("NCCTO")));
        const long dep = long(rs.toLong(QStringLiteral("NDEP")));
        if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2)) continue;
        if (!pasaEstatus(o.imprimir, rs.value(QStringLiteral("NVIGENTE")))) continue;
        if (departamental) {
            if (primerGrupo || cc != ccGrupo) ccGrupo = cc;
            if (primerGrupo || dep != depGrupo) {
                const QString nombre = nombreDepto(cc, dep);
                p.Estilo(11);
                verif::finLinea(p);
                p.ImprimeNumero(nomi, 4, 0, false, false, 0, 1);
                p.ImprimeNumero(cc, 3, 0, false, false, 0, 1);
                p.ImprimeNumero(dep, 3, 0, false, false, 0, 1);
                p.Imprime(nombre, 60, 25);
                verif::finLinea(p);
                p.Estilo(12);
                depGrupo = dep;
            }
            primerGrupo = false;
        }
        const int clave = int(rs.toLong(QStringLiteral("INC_CONCVE")));
        const QString tipo = tipos.Buscar(clave) ? tipos.Nombre : QString();
        const long empleado = long(rs.toLong(QStringLiteral("INC_EMPCVE")));
        if (empleado != ultimo) {
            verif::finLinea(p);
            if (!departamental) {
                p.ImprimeNumero(nomi, 4, 0, false, false, 0, 1);
                p.ImprimeNumero(cc, 3, 0, false, false, 0, 1);
                p.ImprimeNumero(dep, 3, 0, false, false, 0, 1);
            }
            p.ImprimeNumero(empleado, 9, 0, false, false, 14, 2);
            p.Imprime(verif::nombreEmpleado(rs), 30, 20);
            ultimo = empleado;
        } else {
            // A further permit of the employee starts at the date's column (empty cells here took
            // the columns after the name's and pushed the line to the right edge).
            p.Imprime(QString(), 38, 19);
        }
        const int hIni = int(rs.toLong(QStringLiteral("INC_HINICIO"))), hFin = int(rs.toLong(QStringLiteral("INC_HFIN")));
        p.Imprime(RA::Date2Str(rs.toDate(QStringLiteral("INC_FECHA")), 14), 14, 57);
        p.Imprime(tipo, 25, 71);
        p.Imprime(RA::IntTime2str(hIni), 5, 99);
        p.Imprime(RA::IntTime2str(hFin), 5, 106);
        p.ImprimeNumero(horas(hIni, hFin), 5, 2, false, false, 113);
        p.ImprimeNumero(rs.toDouble(QStringLiteral("INC_VALOR")), 12, 2, false, false, 120);
        p.SaltoLinea();
        ++m_lineas;
        const QString comentario = rs.text(QStringLiteral("INC_COMENTARIO"));
        if (!comentario.trimmed().isEmpty()) {
            for (int i = 0; i < comentario.size(); i += 70) {
                espVacias(p, 5);
                p.Imprime(comentario.mid(i, 70), 70, 57);
                p.SaltoLinea();
            }
            p.Imprime(QString());
            p.SaltoLinea();
        }
    }
    verif::finLinea(p);
    espVacias(p, 5);
    p.Imprime(QStringLiteral("Total General : ") + QString::number(m_lineas), 30, 30);
    p.SaltoLinea(1);
    p.TerminaReporte();
    return true;
}

} // namespace kv::reports
