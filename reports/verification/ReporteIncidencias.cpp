#include "reports/verification/ReporteIncidencias.h"

#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "payroll/prenomina/DiasIncidenciaReporte.h"
#include "reports/verification/VerificadorPermisosEspeciales.h"

#include <array>

namespace kv::reports {

namespace {
const QString kAusModulo = QStringLiteral("REP_AUSMOVTOS");
namespace RA = RutinasAsistencia;
using ausCuentas = std::array<int, 5>; // by ReporteIncidencias::Clase

int ausSuma(const ausCuentas& c)
{
    return c[0] + c[1] + c[2] + c[3] + c[4];
}

// The kinds in the order of the totals, with their labels.
void ausClases(sPrinter& p, const ausCuentas& c, int columna)
{
    static const std::pair<int, const char*> orden[] = {{ReporteIncidencias::Permisos, "Permisos      :"},
                                                        {ReporteIncidencias::Vacaciones, "Vacaciones    :"},
                                                        {ReporteIncidencias::Sanciones, "Sanciones     :"},
                                                        {ReporteIncidencias::Incapacidades, "Incapacidades :"},
                                                        {ReporteIncidencias::PermisosEspeciales, "Perm. Especial:"}};
    for (const auto& k : orden) {
        if (c[size_t(k.first)] <= 0) continue;
        p.Imprime(QString::fromLatin1(k.second), 15, columna);
        p.ImprimeNumero(c[size_t(k.first)], 4, 0, false, false, 78);
        p.SaltoLinea();
    }
}

QString ausIncapacidad(int tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("Incap. x maternidad");
    case 2: return QStringLiteral("Incap. x Riesgo de trab.");
    case 3: return QStringLiteral("Incap. Enf. Gral");
    case 4: return QStringLiteral("Incap. Interna");
    default: return QString();
    }
}
} // namespace

void ReporteIncidencias::imprimeClases(sPrinter& p, const std::array<int, 5>& cuentas, int columna)
{
    ausClases(p, cuentas, columna);
}

bool ReporteIncidencias::imprimir(Opciones& o)
{
    for (int& c : m_cuentas) c = 0;
    if (!periodoCorrecto(o.inicio, o.fin, o.titulo)) return false;
    // The day rows' kinds; the captured special permits are listed whatever is ticked.
    QStringList k;
    if (o.mostrar[Vacaciones]) k << QStringLiteral("RM.REG_ESVAC > 0");
    if (o.mostrar[Incapacidades]) k << QStringLiteral("RM.REG_ESINC = 1");
    if (o.mostrar[Permisos]) k << QStringLiteral("RM.REG_ESPER = 1");
    if (o.mostrar[Sanciones]) k << QStringLiteral("RM.REG_ESSAN = 1");
    if (o.mostrar[PermisosEspeciales]) k << QStringLiteral("RM.REG_ESPESP = 1 OR RM.REG_MINPER > 0");
    if (k.isEmpty()) {
        kv::MsgBox(QStringLiteral("Marque al menos un tipo de incidencia en \"Mostrar\"."), kv::vbExclamation, o.titulo);
        return false;
    }
    agregaDepartamento(o.depto, o.cuentaDepto);
    kv::FiltroEmpleados filtro(QStringLiteral("CE"), kv::FiltroEmpleados::Derechos::consulta());
    if (o.imprimir == verif::Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    if (o.imprimir == verif::Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    if (!filtrar(filtro, o.intervalos(), o.titulo)) return false;
    const QString f = filtro.condicion().isEmpty() ? QString() : QStringLiteral(" AND ") + filtro.condicion();
    const QVariant del = Sql::fechaParam(o.inicio), al = Sql::fechaParam(o.fin);
    QVariantList valores {del, al};
    valores += filtro.valores();
    valores << del << al;
    valores += filtro.valores();
    const bool departamental = o.orden == verif::Departamental;
    const QString sql =
        QStringLiteral("SELECT RM.REG_FCH AS FECHA, CE.NTRAB, CE.NNOM, CE.NNOMI, CE.NCCTO, CE.NDEP, RM.REG_ESVAC, RM.REG_ESPER, RM.REG_ESINC, "
                       "RM.REG_ESPESP, RM.REG_ESSAN, CE.NDATOS_ADICIONALES, 0 AS HINICIO, 0 AS HFIN "
                       "FROM [CATALOGO EMPLEADOS] AS CE INNER JOIN [REGISTRO MOVIMIENTOS] AS RM ON CE.NTRAB = RM.REG_EMPCVE WHERE (")
        + k.join(QStringLiteral(" OR ")) + QStringLiteral(") AND RM.REG_FCH BETWEEN ? AND ?") + f
        + QStringLiteral(" UNION ALL SELECT RI.INC_FECHA AS FECHA, CE.NTRAB, CE.NNOM, CE.NNOMI, CE.NCCTO, CE.NDEP, 0, 0, 0, 0, 0, "
                         "CE.NDATOS_ADICIONALES, RI.INC_HINICIO AS HINICIO, RI.INC_HFIN AS HFIN "
                         "FROM [CATALOGO EMPLEADOS] AS CE INNER JOIN [REGISTRO INCIDENCIAS] AS RI ON CE.NTRAB = RI.INC_EMPCVE "
                         "WHERE RI.INC_FECHA BETWEEN ? AND ?")
        + f
        + (o.orden == verif::Alfabetico ? QStringLiteral(" ORDER BY NNOM, NTRAB, FECHA")
           : departamental              ? QStringLiteral(" ORDER BY NCCTO, NDEP, NTRAB, FECHA")
                                        : QStringLiteral(" ORDER BY NTRAB, FECHA"));
    nRecordset rs = kv::sql::abrir(sql, valores, {kAusModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    kv::payroll::DiasIncidenciaReporte dias;
    if (!dias.cargar(o.fin, kAusModulo)) return false;
    tCacheCCostos cctos;
    cctos.Leer();
    verif::NombreDepartamento nombreDepto(cctos);
    const QString fmto = ConfigEmpresa().CCDP_FMTO;
    const int digCC = int(RA::GetCuenta(fmto, 1).size()), digDep = int(RA::GetCuenta(fmto, 2).size());

    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(o.titulo);
    p.FechaEncabezado(QStringLiteral("Reporte de vacaciones incapacidades del ") + o.inicio.toString(QStringLiteral("dd/MM/yyyy"))
                      + QStringLiteral("  ") + o.fin.toString(QStringLiteral("dd/MM/yyyy")));
    p.AnchosColumnas(QStringLiteral("8,4,4,9,44,12,12,3,9"));
    // Each heading over the values the lines write at their columns.
    p.AgregaEncabezadoEn(QString::fromUtf8(
                             "NOMI|CC  |Dp  |Empleado |N o m b r e                          |F e c h a    |Descripción                           |Desde |Hasta |Horas"),
                         {1, 6, 11, 17, 26, 64, 78, 117, 124, 131});

    ausCuentas cDep {}, cCC {};
    long nomiG = 0, ccG = 0, depG = 0;
    int encabezados = 0;
    const auto encabezado = [&](long nomi, long cc, long dep) {
        const QString nombre = nombreDepto(cc, dep);
        if (p.LineasRestantes() < 7) p.NuevaPagina();
        verif::finLinea(p);
        p.Estilo(11);
        p.ImprimeNumero(nomi, 4, 0, false, false, 0, 1);
        p.ImprimeNumero(cc, 3, 0, false, false, 0, 1);
        p.ImprimeNumero(dep, 3, 0, false, false, 0, 2);
        p.Imprime(nombre, 60, 25);
        verif::finLinea(p);
        p.Estilo(12);
        nomiG = nomi;
        ccG = cc;
        depG = dep;
    };
    const auto totalDep = [&] {
        verif::finLinea(p);
        p.Imprime(QStringLiteral("Total Departamento ") + QString::number(depG) + QLatin1Char(':'), 22, 30);
        p.SaltoLinea();
        ausClases(p, cDep, 65);
    };
    const auto totalCC = [&] {
        verif::finLinea(p);
        p.Imprime(QStringLiteral("Total Centro de Costo ") + QString::number(ccG) + QLatin1Char(':'), 25, 30);
        p.SaltoLinea();
        ausClases(p, cCC, 64);
    };
    const auto linea = [&](const QDate& fecha, const QString& texto) {
        p.Imprime(RA::Date2Str(fecha, 14), 12, 64);
        p.Imprime(texto, 35, 78);
    };

    bool primero = true;
    long ultimo = -1;
    bool hayFila = !rs.eof();
    while (hayFila) {
        if (verif::cancelado(p)) break;
        const long nomi = long(rs.toLong(QStringLiteral("NNOMI"))), cc = long(rs.toLong(QStringLiteral("NCCTO"))),
                   dep = long(rs.toLong(QStringLiteral("NDEP")));
        if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2)) {
            rs.moveNext();
            hayFila = !rs.eof();
            continue;
        }
        if (departamental) {
            if (primero) {
                encabezado(nomi, cc, dep);
            } else if (cc != ccG) {
                for (int i = 0; i < 5; ++i) cCC[size_t(i)] += cDep[size_t(i)];
                if (ausSuma(cCC) > 0) {
                    if (encabezados >= 2) totalDep();
                    totalCC();
                }
                encabezado(nomi, cc, dep);
                cCC = cDep = ausCuentas {};
                encabezados = 0;
            } else if (dep != depG) {
                if (ausSuma(cDep) > 0) totalDep();
                for (int i = 0; i < 5; ++i) cCC[size_t(i)] += cDep[size_t(i)];
                cDep = ausCuentas {};
                encabezado(nomi, cc, dep);
                ++encabezados;
            }
        }
        primero = false;
        const long empleado = long(rs.toLong(QStringLiteral("NTRAB")));
        if (empleado != ultimo) {
            verif::finLinea(p);
            p.ImprimeNumero(nomi, 4, 0, false, false, 1);
            p.Imprime(RA::PadCero(qlonglong(cc), digCC), 4, 6);
            p.Imprime(RA::PadCero(qlonglong(dep), digDep), 4, 11);
            p.ImprimeNumero(empleado, 9, 0, false, false, 16);
            p.Imprime(verif::nombreEmpleado(rs), 36, 26);
            ultimo = empleado;
        }
        const QDate fecha = rs.toDate(QStringLiteral("FECHA"));
        while (hayFila && long(rs.toLong(QStringLiteral("NTRAB"))) == empleado && rs.toDate(QStringLiteral("FECHA")) == fecha) {
            if (rs.toLong(QStringLiteral("REG_ESINC")) == 1) {
                kv::payroll::IncapacidadDia inc;
                dias.LeerIncapacidades(empleado, fecha, inc);
                linea(fecha, ausIncapacidad(inc.tipo));
                p.SaltoLinea();
                ++cDep[Incapacidades];
                ++m_cuentas[Incapacidades];
            }
            if (rs.toLong(QStringLiteral("REG_ESPER")) == 1) {
                linea(fecha, dias.LeerPermisos(empleado, fecha) == kv::payroll::DiasIncidenciaReporte::ConGoce
                                 ? QStringLiteral("Permiso con goce")
                                 : QStringLiteral("Permiso sin goce"));
                p.SaltoLinea();
                ++cDep[Permisos];
                ++m_cuentas[Permisos];
            }
            if (rs.toLong(QStringLiteral("REG_ESSAN")) == 1) {
                linea(fecha, QStringLiteral("Sanción"));
                p.SaltoLinea();
                ++cDep[Sanciones];
                ++m_cuentas[Sanciones];
            }
            if (rs.toLong(QStringLiteral("REG_ESVAC")) > 0) {
                linea(fecha, QStringLiteral("Vacación"));
                p.SaltoLinea();
                ++cDep[Vacaciones];
                ++m_cuentas[Vacaciones];
            }
            const int hIni = int(rs.toLong(QStringLiteral("HINICIO"))), hFin = int(rs.toLong(QStringLiteral("HFIN")));
            if (rs.toLong(QStringLiteral("REG_ESPESP")) > 0 || (hIni | hFin) > 0) {
                QString comentario;
                long tipo = 0;
                const int clave = RA::ClaveIncapacidad(empleado, fecha, comentario);
                linea(fecha, QStringLiteral("Per.Esp: ") + RA::PermisoNombreCorto(clave, tipo, true));
                if (hIni > 0 && hFin > 0) {
                    p.Imprime(RA::IntTime2str(hIni), 5, 117);
                    p.Imprime(RA::IntTime2str(hFin), 5, 124);
                    p.ImprimeNumero(VerificadorPermisosEspeciales::horas(hIni, hFin), 5, 2, false, false, 131);
                }
                p.SaltoLinea();
                ++cDep[PermisosEspeciales];
                ++m_cuentas[PermisosEspeciales];
            }
            rs.moveNext();
            hayFila = !rs.eof();
        }
    }
    if (departamental) {
        for (int i = 0; i < 5; ++i) cCC[size_t(i)] += cDep[size_t(i)];
        if (ausSuma(cCC) > 0) {
            if (encabezados >= 2) totalDep();
            totalCC();
        }
    } else {
        verif::finLinea(p);
        ausCuentas todo {};
        for (int i = 0; i < 5; ++i) todo[size_t(i)] = m_cuentas[i];
        ausClases(p, todo, 64);
    }
    p.TerminaReporte();
    return true;
}

} // namespace kv::reports
