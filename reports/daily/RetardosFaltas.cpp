#include "reports/daily/RetardosFaltas.h"

#include "reports/daily/ComunDiarios.h"

#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCacheIncidencias.h"
#include "core/ui/ctlSeleccion.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"
#include "payroll/prenomina/LectorIncidencias.h"
#include "payroll/prenomina/MovimientosPrenomina.h"

#include <QCoreApplication>
#include <QSet>

namespace kv::reports {

namespace {
const QString dia_kModuloRF = QStringLiteral("REP_RETARDOS_FALTAS");
namespace RA = RutinasAsistencia;
} // namespace

// What the run and its totals event share.
struct RetardosFaltas::Corrida {
    Opciones o;
    bool departamental = false, nivelNomina = true, soloCC = false;
    bool finales = false;
    tCacheCCostos cctos;
};

RetardosFaltas::RetardosFaltas(ctlSeleccion* seleccion) : m_sel(seleccion)
{
    if (!m_sel) {
        m_propia = std::make_unique<ctlSeleccion>();
        m_sel = m_propia.get();
    }
}

RetardosFaltas::~RetardosFaltas() = default;

void RetardosFaltas::totales(Corrida& c, int nivel, double empleados, double faltas, double retardos)
{
    if (!c.finales && (!c.departamental || (c.soloCC && nivel == 3))) return;
    if (empleados < 2) return;
    sPrinter& p = kv::printer();
    const auto linea = [&p](const QString& etiqueta, double valor) {
        p.Imprime(etiqueta, 37, 16);
        p.ImprimeNumero(valor, 4, 0, true, false, 53);
    };
    const auto detalle = [&] {
        if (faltas > 0) {
            p.SaltoLinea();
            linea(QStringLiteral("                     Faltas : "), faltas);
        }
        if (retardos > 0) {
            p.SaltoLinea();
            linea(QStringLiteral("                     Retardos : "), retardos);
        }
    };
    if (c.departamental) {
        static const char* const etiquetas[] = {"Total General,       No. Empleados : ", "Total Nómina,        No. Empleados : ",
                                                "Total Ctro de costo, No. Empleados : ", "Total Departemento,  No. Empleados : "};
        if (nivel < 0 || nivel > 3) return;
        if (c.o.detalleYTotales) {
            // Groups closing together each start their own line.
            if (p.LineaPendiente()) p.SaltoLinea();
            linea(QString::fromUtf8(etiquetas[nivel]), empleados);
            detalle();
        }
        if (c.finales) p.SaltoLinea();
        return;
    }
    if (nivel == 0) {
        linea(QStringLiteral("Total General,       No. Empleados : "), empleados);
        if (c.o.detalleYTotales) detalle();
        p.SaltoLinea(2);
    } else {
        p.SaltoLinea();
    }
}

void RetardosFaltas::encabezado(Corrida& c, long nomi, int cc, int dep, const QString& nombre)
{
    sPrinter& p = kv::printer();
    if (p.LineasRestantes() < 6) p.NuevaPagina();
    p.SaltoLinea();
    p.Estilo(11);
    p.ImprimeNumero(c.nivelNomina ? double(nomi) : 0.0, 4, 0, false, false, 2);
    p.ImprimeNumero(double(cc), 2, 0, false, false, 7);
    p.ImprimeNumero(double(dep), 2, 0, false, false, 10);
    p.Imprime(nombre, 37, 13);
    p.SaltoLinea();
    p.Estilo(12);
}

bool RetardosFaltas::imprimir(Opciones& o)
{
    m_empleados = m_faltas = m_retardos = 0;
    if (!o.del.isValid() || !o.al.isValid() || o.del > o.al) {
        kv::MsgBox(QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."), kv::vbExclamation, o.titulo);
        return false;
    }
    const QDate S = o.del, E = o.al;
    const int N = int(S.daysTo(E)) + 1;

    kv::FiltroEmpleados filtro;
    if (o.imprimir == Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    else if (o.imprimir == Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    if (!filtro.selecciones({{&o.empleado, "NTRAB", "No. de empleado"},
                             {&o.ccto, "NCCTO", "Centro de costo"},
                             {&o.depto, "NDEP", "Departamento"},
                             {&o.nomina, "NNOMI", "Nómina"},
                             {&o.puesto, "NPUESTO_NO", "Puesto"},
                             {&o.turno, "NTURNONOMI", "Turno"},
                             {&o.clase, "NCL", "Clase lab"}})) {
        kv::MsgBox(filtro.error(), kv::vbExclamation, o.titulo);
        return false;
    }
    // Employees who do not validate the clock are never listed.
    QString cond = QStringLiteral("(EM.NNOVALIDAR = ?)");
    QVariantList valores{0};
    if (const QString f = filtro.condicion(); !f.isEmpty()) {
        cond += QStringLiteral(" AND ") + f;
        valores << filtro.valores();
    }
    // Employees of one name stay apart: the number comes before the date.
    const QString orden = o.desglose == Alfabetico ? QStringLiteral(" ORDER BY NNOM, NTRAB, REG_FCH")
                          : o.desglose == Departamental && o.sinNomina
                              ? QStringLiteral(" ORDER BY NCCTO, NDEP, NNOM, NTRAB, REG_FCH")
                          : o.desglose == Departamental || o.desglose == DepartamentalCC
                              ? QStringLiteral(" ORDER BY NNOMI, NCCTO, NDEP, NNOM, NTRAB, REG_FCH")
                              : QStringLiteral(" ORDER BY NTRAB, REG_FCH");
    const QString sql =
        QStringLiteral("SELECT EM.NTRAB, EM.NNOM, RM.REG_FCH, EM.NIMSS_MOVTOS, EM.MOVTOS, EM.NCCTO, EM.NDEP, EM.NNOMI, EM.NPUESTO_NO, "
                       "RM.REG_ESPER, RM.REG_ESVAC, RM.REG_ESSAN, RM.REG_ESINC, RM.REG_ENTRADA1, RM.REG_SALIDA1, RM.REG_ENTRADA2, "
                       "RM.REG_SALIDA2, RM.REG_TURNO, EM.NDIASDESC, EM.NPERCVE "
                       "FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN (SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH BETWEEN ? AND ?) AS RM "
                       "ON RM.REG_EMPCVE = EM.NTRAB WHERE ")
        + cond + orden;
    valores.prepend(Sql::fechaParam(E));
    valores.prepend(Sql::fechaParam(S));

    tCacheEmpDescansos descansos;
    descansos.Leer(E, 0, true);
    std::vector<bool> festivos;
    int nFestivos = 0;
    RA::LeerFestivos(festivos, S, E, nFestivos);
    festivos.resize(size_t(N), false);
    cHorario horario;
    payroll::LectorIncidencias lector;
    tCacheIncidencias tipos;

    nRecordset rs = kv::sql::abrir(sql, valores, {dia_kModuloRF, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    Corrida c;
    c.o = o;
    c.departamental = o.desglose == Departamental || o.desglose == DepartamentalCC;
    c.nivelNomina = !(o.desglose == Departamental && o.sinNomina);
    c.soloCC = o.desglose == DepartamentalCC;
    c.cctos.Leer();
    preparaTotales(*m_sel, true);
    const QMetaObject::Connection conexion =
        QObject::connect(m_sel, &ctlSeleccion::TOTALES, [this, &c](const QString&, int nivel, const ctlSeleccion::Matriz& m) {
            if (nivel < 0 || nivel >= ctlSeleccion::kNiveles) return;
            const size_t n = size_t(nivel);
            totales(c, nivel, m[0][n], m[1][n], m[2][n]);
        });

    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(o.titulo + QStringLiteral(" del día ") + RA::Date2Str(S, 12) + QStringLiteral(" al día ") + RA::Date2Str(E, 12));
    p.AgregaEncabezado(c.departamental
                           ? QStringLiteral(" Nomi Cc Dp        Centro de costo                                         Salida a  Regreso           Retardo                                                ")
                           : QStringLiteral("                                                                           Salida a  Regreso           Retardo                                                "));
    p.AgregaEncabezado(QStringLiteral(" Número.    Nombre                                  F e c h a     Entrada  Comida    Comida   Salida   Minutos   Falta  "));
    lector.CargarIncidencias(S, E);

    bool hayGrupo = false, encabezadoDebido = false;
    long nomiAnt = 0;
    int ccAnt = 0, depAnt = 0;
    std::vector<Dia> dias;
    std::vector<bool> rest;
    while (!rs.eof()) {
        QCoreApplication::processEvents();
        if (p.Cancelado()) break;
        const long ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
        const long nomi = long(rs.toLong(QStringLiteral("NNOMI")));
        const int cc = int(rs.toLong(QStringLiteral("NCCTO"))), dep = int(rs.toLong(QStringLiteral("NDEP")));
        // Without the payroll level the groups are cost centre and department alone.
        const QString clave = QString::number(c.nivelNomina ? nomi : 0) + QLatin1Char(' ') + RA::PadCero(cc, 2) + QLatin1Char(' ')
                              + RA::PadCero(dep, 2);
        if (c.departamental) {
            if (!hayGrupo || (c.nivelNomina && nomi != nomiAnt)) {
                encabezadoDebido = true;
                nomiAnt = nomi;
                ccAnt = cc;
            }
            if (!hayGrupo || cc != ccAnt) {
                encabezadoDebido = true;
                ccAnt = cc;
            }
            if (!hayGrupo || dep != depAnt) {
                if (!c.soloCC) encabezadoDebido = true;
                depAnt = dep;
            }
            hayGrupo = true;
        }

        // The day list, made afresh for every employee: the history's statuses, or with a
        // blank NIMSS_MOVTOS the employee's MOVTOS.
        dias.assign(size_t(N), Dia{});
        for (int k = 0; k < N; ++k) dias[size_t(k)].fecha = S.addDays(k);
        const QString historia = rs.text(QStringLiteral("NIMSS_MOVTOS"));
        if (!historia.trimmed().isEmpty()) {
            std::vector<payroll::MovimientoIMSS> movtos;
            int cuantos = 0, enPeriodo = 0;
            payroll::GET_MOVTOS(historia, S, E, movtos, cuantos, enPeriodo);
            std::vector<payroll::DiaPrenomina> generados(static_cast<size_t>(N));
            payroll::GeneraDias(generados, S, movtos, cuantos);
            for (int k = 0; k < N; ++k) dias[size_t(k)].activo = generados[size_t(k)].Estatus == QLatin1String("A");
        } else {
            QString movs = rs.text(QStringLiteral("MOVTOS"));
            std::vector<bool> activos;
            RA::GetDiasMovimientos_IMSSAN(S, E, movs, activos);
            for (int k = 0; k < N; ++k) dias[size_t(k)].activo = size_t(k) < activos.size() && activos[size_t(k)];
        }

        const QString nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
        const int permiso = int(rs.toLong(QStringLiteral("NPERCVE")));
        int cuentaDescansos = 0, turnoProgramado = 0;
        bool flotante = false, variable = false;
        descansos.Buscar(ntrab, S, E, rs.text(QStringLiteral("NDIASDESC")), cc, dep, rest, nullptr, cuentaDescansos, flotante,
                         int(rs.toLong(QStringLiteral("NPUESTO_NO"))), 0, variable, turnoProgramado);
        rest.resize(size_t(N), false);
        // With floating rest the week's rest days are taken where the employee did not come.
        const int permitidos = flotante ? cuentaDescansos : 0;
        int usados = 0, semana = 0;
        const auto flotanteRegla = [&](int k) {
            Dia& d = dias[size_t(k - 1)];
            const int s = (k - 1) / 7;
            if (s > semana) {
                semana = s;
                usados = 0;
            }
            if (usados < permitidos) {
                ++usados;
                d.falta = false;
                d.descanso = true;
            } else {
                d.falta = true;
            }
        };
        // The full-day permits (kinds 4 and 5) of the employee in the range.
        const std::vector<payroll::IncidenciaPeriodo> incidencias = lector.justificaciones(ntrab);
        QSet<QDate> justificados;
        for (const payroll::IncidenciaPeriodo& i : incidencias)
            if (tipos.Buscar(i.clave) && (tipos.TIPOMOV == 4 || tipos.TIPOMOV == 5)) justificados.insert(i.fecha);
        const auto descansa = [&](int k) { return rest[size_t(k - 1)] || festivos[size_t(k - 1)]; };
        const auto sinRegistro = [&](int k) {
            Dia& d = dias[size_t(k - 1)];
            if (!incidencias.empty()) {
                if (justificados.contains(d.fecha)) d.falta = false;
                if (descansa(k) || !d.activo) {
                    d.falta = false;
                    d.descanso = true;
                }
            } else if (d.activo && !descansa(k)) {
                if (flotante) flotanteRegla(k);
                else d.falta = true;
            } else {
                d.falta = false;
                d.descanso = true;
            }
        };

        QDate actual = S;
        while (!rs.eof() && long(rs.toLong(QStringLiteral("NTRAB"))) == ntrab) {
            if (rs.isNull(QStringLiteral("REG_FCH"))) {
                rs.moveNext();
                break;
            }
            const QDate fch = rs.toDate(QStringLiteral("REG_FCH"));
            for (; actual < fch; actual = actual.addDays(1)) sinRegistro(int(S.daysTo(actual)) + 1);
            const int i = int(S.daysTo(fch)) + 1;
            Dia& d = dias[size_t(i - 1)];
            d.entrada1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1")));
            d.entrada2 = int(rs.toLong(QStringLiteral("REG_ENTRADA2")));
            d.salida1 = int(rs.toLong(QStringLiteral("REG_SALIDA1")));
            d.salida2 = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
            int base = 0, porDia = 0, contador = 0, temprano = 0;
            bool doble = false;
            QString tiposRetardo[2];
            horario.ValidaRetardo(RA::IntBd2Int(d.entrada1), RA::IntBd2Int(d.entrada2), RA::DiaSemana(fch),
                                  int(rs.toLong(QStringLiteral("REG_TURNO"))), base, 0, 0, false, d.minutos, permiso, 0, QDate(), doble,
                                  porDia, tiposRetardo, contador, 0, temprano, false);
            const auto marcas = [&rs] {
                return rs.toLong(QStringLiteral("REG_ESINC")) + rs.toLong(QStringLiteral("REG_ESSAN")) + rs.toLong(QStringLiteral("REG_ESPER"))
                       + rs.toLong(QStringLiteral("REG_ESVAC"));
            };
            if (d.entrada1 + d.salida1 + d.entrada2 + d.salida2 > 0) {
                d.falta = false;
            } else {
                if (marcas() == 0) {
                    if (descansa(i)) {
                        d.falta = false;
                        d.descanso = true;
                    } else if (flotante) {
                        flotanteRegla(i);
                    } else {
                        d.falta = true;
                    }
                } else {
                    d.falta = false;
                }
                if (justificados.contains(fch)) d.falta = false;
            }
            rs.moveNext();
            actual = fch.addDays(1);
            if (!rs.eof() && long(rs.toLong(QStringLiteral("NTRAB"))) == ntrab && !rs.isNull(QStringLiteral("REG_FCH")) && marcas() != 0)
                d.falta = false;
        }

        // Days after the last day row.
        const int pos = int(S.daysTo(actual)) + 1;
        if (pos < N) {
            for (int k = pos; k <= N; ++k) {
                Dia& d = dias[size_t(k - 1)];
                if (d.activo && !descansa(k)) {
                    if (flotante) flotanteRegla(k);
                    else d.falta = true;
                } else {
                    d.falta = false;
                    d.descanso = true;
                }
                if (justificados.contains(d.fecha)) d.falta = false;
            }
        } else if (pos == N) {
            Dia& d = dias[size_t(N - 1)];
            if (justificados.contains(d.fecha)) d.falta = false;
            if (descansa(N) || !d.activo) {
                d.falta = false;
                d.descanso = true;
            }
            if (flotante) flotanteRegla(N);
        }

        // The employee's lines.
        bool primera = true;
        for (const Dia& d : dias) {
            if (!d.activo) continue;
            const bool falta = d.falta, tarde = !falta && d.minutos >= 1;
            if (!falta && !tarde) continue;
            m_sel->Totales_Acumula(clave, falta ? QList<double>{0, 1} : QList<double>{0, 0, 1});
            if (c.departamental && encabezadoDebido) {
                const bool hay = c.cctos.Buscar(cc, c.soloCC ? 0 : dep);
                encabezado(c, nomi, cc, dep, !hay ? QString() : c.soloCC ? c.cctos.m_ICDNOM : c.cctos.m_sNomCompleto);
                encabezadoDebido = false;
            }
            if (primera) {
                m_sel->Totales_Acumula(clave, {1});
                p.ImprimeNumero(double(ntrab), 8, 0, false, false, 0);
                p.Imprime(nombre, 30, 13);
                primera = false;
                ++m_empleados;
            }
            p.Imprime(RA::Date2Str(d.fecha, 14), 15, 52);
            if (falta) {
                p.Imprime(QStringLiteral("X"), 2, 116);
                ++m_faltas;
            } else {
                p.Imprime(RA::IntTime2str(d.entrada1), 6, 68);
                p.Imprime(RA::IntTime2str(d.salida1), 6, 77);
                p.Imprime(RA::IntTime2str(d.entrada2), 6, 86);
                p.Imprime(RA::IntTime2str(d.salida2), 6, 95);
                p.ImprimeNumero(double(d.minutos), 3, 0, false, false, 105);
                ++m_retardos;
            }
            p.SaltoLinea();
        }
        if (!primera) p.SaltoLinea();
    }
    c.finales = true;
    m_sel->Totales_ImprimeGranTotal();
    QObject::disconnect(conexion);
    p.TerminaReporte();
    return true;
}

} // namespace kv::reports
