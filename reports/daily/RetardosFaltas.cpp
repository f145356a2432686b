#include "reports/daily/RetardosFaltas.h"

#include "reports/daily/ComunDiarios.h"
#include "reports/daily/DiasEmpleado.h"

#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/ui/ctlSeleccion.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"

#include <QCoreApplication>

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

RetardosFaltas::Opciones::Opciones() : sel(cajasAusencias())
{
    sel.titulo = QStringLiteral("Reporte de retardos diarios ");
    sel.estatus = SeleccionReporte::Todos;
}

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
    QString cond;
    QVariantList valores;
    if (!condicionAusencias(o.sel, cond, valores)) return false;
    const QDate S = o.sel.desde, E = o.sel.hasta;
    const int N = int(S.daysTo(E)) + 1;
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

    cHorario horario;
    DiasEmpleado evaluacion(S, E, dia_kModuloRF);
    std::vector<int> minutos(size_t(N), 0);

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
    p.Titulo(o.sel.titulo + QStringLiteral(" del día ") + RA::Date2Str(S, 12) + QStringLiteral(" al día ") + RA::Date2Str(E, 12));
    p.AgregaEncabezado(c.departamental
                           ? QStringLiteral(" Nomi Cc Dp        Centro de costo                                         Salida a  Regreso           Retardo                                                ")
                           : QStringLiteral("                                                                           Salida a  Regreso           Retardo                                                "));
    p.AgregaEncabezado(QStringLiteral(" Número.    Nombre                                  F e c h a     Entrada  Comida    Comida   Salida   Minutos   Falta  "));

    bool hayGrupo = false, encabezadoDebido = false;
    long nomiAnt = 0;
    int ccAnt = 0, depAnt = 0;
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

        const QString nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
        const int permiso = int(rs.toLong(QStringLiteral("NPERCVE")));
        // The minutes late of every day row, by the shift evaluation with the standing permit.
        std::fill(minutos.begin(), minutos.end(), 0);
        evaluacion.evalua(rs, [&](DiasEmpleado::Dia& d, const nRecordset& fila) {
            int base = 0, porDia = 0, contador = 0, temprano = 0;
            bool doble = false;
            QString tiposRetardo[2];
            horario.ValidaRetardo(RA::IntBd2Int(d.entrada1), RA::IntBd2Int(d.entrada2), RA::DiaSemana(d.fecha),
                                  int(fila.toLong(QStringLiteral("REG_TURNO"))), base, 0, 0, false, minutos[size_t(S.daysTo(d.fecha))],
                                  permiso, 0, QDate(), doble, porDia, tiposRetardo, contador, 0, temprano, false);
        });

        // The employee's lines.
        bool primera = true;
        for (const DiasEmpleado::Dia& d : evaluacion.dias()) {
            if (!d.activo) continue;
            const int tardanza = minutos[size_t(S.daysTo(d.fecha))];
            const bool falta = d.falta, tarde = !falta && tardanza >= 1;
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
                p.ImprimeNumero(double(tardanza), 3, 0, false, false, 105);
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
