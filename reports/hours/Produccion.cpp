#include "reports/hours/Produccion.h"

#include "core/FiltroEmpleados.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/ui/ctlSeleccion.h"
#include "engine/cHorario.h"
#include "reports/daily/ComunDiarios.h"

#include <QCoreApplication>

namespace kv::reports {

namespace {

namespace RA = RutinasAsistencia;
const QString kProModulo = QStringLiteral("REP_PRODUCCCION");

// The columns both halves of the statement give, in the same order. EMPLEADO and DIA are the day
// row's employee and date, else the capture's.
const QString kProColumnas = QStringLiteral(
    "SELECT CP.CP_Supervisor, CP.CP_Consec1, CP.CP_Consec2, CP.CP_Fecha, CP.CP_EMPCVE, CP.CP_Uni1, CP.CP_Cc1, CP.CP_Dp1, "
    "CP.CP_Uni2, CP.CP_Cc2, CP.CP_Dp2, CP.CP_Cat, CP.CP_Turno, CP.CP_Usuario, CP.CP_Modificado, RM.REG_ENTRADA1, "
    "RM.REG_ENTRADA2, RM.REG_SALIDA1, RM.REG_SALIDA2, RM.REG_TURNO, RM.REG_CCTO, RM.REG_DEPTO, RM.REG_FCH, CE.NPUESTO_NO, "
    "CE.NNOM, CE.NCCTO, CE.NDEP, CE.NNOMI, COALESCE(RM.REG_EMPCVE, CP.CP_EMPCVE) AS EMPLEADO, "
    "COALESCE(RM.REG_FCH, CP.CP_Fecha) AS DIA ");

const char* const kProTotales[] = {"Total General,       No. Empleados : ", "Total Nómina,        No. Empleados : ",
                                   "Total Ctro de costo, No. Empleados : ", "Total Departemento,  No. Empleados : "};

} // namespace

CajasReporte Produccion::cajas()
{
    return {{Reporte, Rol::Reporte, "Reporte:"},
            {Titulo, Rol::Titulo, ""},
            {Nomina, Rol::Intervalo, "Nómina", "NNOMI"},
            {CentroCosto, Rol::Intervalo, "Centro de costo :", "NCCTO"},
            {Departamento, Rol::Intervalo, "Departamento :", "NDEP"},
            {Empleado, Rol::Intervalo, "No. de empleado :", "NTRAB"},
            {ClaseLaboral, Rol::Intervalo, "Clase laboral :", "NCL"},
            {Turno, Rol::Intervalo, "Turno :", "NTURNO"},
            {Puesto, Rol::Intervalo, "Puesto :", "NPUESTO_NO"},
            {Desde, Rol::Desde, "Del"},
            {Hasta, Rol::Hasta, "al "}};
}

Produccion::Opciones::Opciones() : sel(cajas())
{
    sel.titulo = QStringLiteral("Reporte de producción");
}

Produccion::Produccion() : m_p(kv::printer()) {}
Produccion::Produccion(sPrinter& impresora) : m_p(impresora) {}

QString Produccion::sentencia(const QString& cond, int orden)
{
    // The day rows with a punch and their captures, then the period's captures with their day row
    // if any; the second half finds its employee through the capture.
    const QString y = cond.isEmpty() ? QString() : QStringLiteral(" AND ") + cond;
    QString sql = kProColumnas
                  + QStringLiteral("FROM [REGISTRO MOVIMIENTOS] AS RM LEFT JOIN [CAPTURA DE PRODUCCION] AS CP ON CP.CP_EMPCVE = RM.REG_EMPCVE "
                                   "AND CP.CP_Fecha = RM.REG_FCH LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = RM.REG_EMPCVE "
                                   "WHERE RM.REG_FCH BETWEEN ? AND ? AND (RM.REG_ENTRADA1 > 0 OR RM.REG_ENTRADA2 > 0 OR "
                                   "RM.REG_SALIDA1 > 0 OR RM.REG_SALIDA2 > 0)")
                  + y + QStringLiteral(" UNION ") + kProColumnas
                  + QStringLiteral("FROM [CAPTURA DE PRODUCCION] AS CP LEFT JOIN [REGISTRO MOVIMIENTOS] AS RM ON CP.CP_EMPCVE = RM.REG_EMPCVE "
                                   "AND CP.CP_Fecha = RM.REG_FCH LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = CP.CP_EMPCVE "
                                   "WHERE CP.CP_Fecha BETWEEN ? AND ?")
                  + y;
    switch (orden) {
    case Alfabetico: sql += QStringLiteral(" ORDER BY NNOM, EMPLEADO, DIA"); break;
    case Departamental: sql += QStringLiteral(" ORDER BY NCCTO, NDEP, EMPLEADO, DIA"); break;
    default: sql += QStringLiteral(" ORDER BY EMPLEADO, DIA"); break;
    }
    return sql + QStringLiteral(", CP_Supervisor, CP_Consec1, CP_Consec2");
}

bool Produccion::imprimir(Opciones& o)
{
    m_empleados = m_renglones = m_capturas = 0;
    SeleccionReporte& s = o.sel;
    const QString titulo = QStringLiteral("Reporte de producción");
    s.turnoDeNomina(Turno, o.turnoNomina);
    // The boxes, the status and the user's rights, all on the employee file.
    kv::FiltroEmpleados filtro(QStringLiteral("CE"), kv::FiltroEmpleados::Derechos::consulta());
    if (!s.filtrar(filtro, titulo)) return false;
    const QString cond = filtro.condicion();
    const QVariantList valoresCond = filtro.valores();
    const bool departamental = s.orden == Departamental;

    const QString sql = sentencia(cond, s.orden);
    QVariantList valores;
    for (int mitad = 0; mitad < 2; ++mitad) valores << Sql::fechaParam(s.desde) << Sql::fechaParam(s.hasta) << valoresCond;

    // Everything the run reads lives as long as the run: a window closed meanwhile only cancels it.
    tCacheCCostos cctos;
    cctos.Leer();
    cHorario horario;
    horario.Leer();
    ctlSeleccion totales;
    nRecordset rs = kv::sql::abrir(sql, valores, {kProModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    m_p.setCancelado(false);
    m_p.IniciaReporte();
    m_p.AgregaEncabezado(QStringLiteral("               Fecha        Cat. Turno    Unid.  Cc.Dp.  H.Extra Cc.Dp.  M  Superv."));
    m_p.AgregaEncabezado(QStringLiteral("NOMI CC Dp     Empleado   N o m b r e"));
    m_p.Titulo(titulo);
    m_p.FechaEncabezado(QStringLiteral(" del ") + RA::Date2Str(s.desde, 12) + QStringLiteral(" al ") + RA::Date2Str(s.hasta, 12));

    bool fin = false;             // the data ended or the run was cancelled: the grand total is due
    bool encabezadoGrupo = true;  // a group closed: the next employee header names its group
    // The engine closes groups on key changes in every order; only the departmental order prints
    // their totals, the others the general one.
    preparaTotales(totales, true);
    QObject::connect(&totales, &ctlSeleccion::TOTALES, [&](const QString&, int nivel, const ctlSeleccion::Matriz& m) {
        encabezadoGrupo = true;
        if (!fin && !departamental) return;
        if (nivel < 0 || nivel > 3) return;
        const int cuenta = int(m[0][size_t(nivel)]);
        if (cuenta < 2) return;
        m_p.SaltoLinea();
        if (!departamental && nivel != 0) return;
        m_p.Imprime(QString::fromUtf8(kProTotales[nivel]), 37, 16);
        m_p.ImprimeNumero(cuenta, 4, 0, true, false, 53);
    });

    qint64 ultimo = 0;
    for (; !rs.eof(); rs.moveNext()) {
        // A number missing from the employee file has no group or name to show.
        if (!rs.isNull(QStringLiteral("NCCTO"))) {
            QCoreApplication::processEvents();
            if (m_p.Cancelado()) break;
            const qint64 emp = rs.toLong(QStringLiteral("EMPLEADO"));
            const long nomina = long(rs.toLong(QStringLiteral("NNOMI"))), cc = long(rs.toLong(QStringLiteral("NCCTO"))),
                       dep = long(rs.toLong(QStringLiteral("NDEP")));
            if (emp != ultimo) {
                totales.Totales_Acumula(QString::number(nomina) + QLatin1Char(' ') + RA::PadCero(qlonglong(cc), 2) + QLatin1Char(' ')
                                            + RA::PadCero(qlonglong(dep), 2),
                                        {1.0});
                if (ultimo != 0) m_p.SaltoLinea();
                ultimo = emp;
                ++m_empleados;
                m_p.Estilo(11);
                if (departamental) m_p.SaltoLinea();
                if (encabezadoGrupo || !departamental) {
                    m_p.ImprimeNumero(nomina, 4, 0, false, false, 0, 1);
                    m_p.ImprimeNumero(cc, 2, 0, false, false, 5, 1);
                    m_p.ImprimeNumero(dep, 2, 0, false, false, 8, 3);
                    if (departamental) {
                        if (cctos.Buscar(cc, dep)) m_p.Imprime(cctos.m_ICDNOM, 50, 16);
                        m_p.SaltoLinea(2);
                    }
                    encabezadoGrupo = false;
                }
                m_p.Imprime(RA::PadL(emp, 8), 10, 16);
                m_p.Imprime(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')), 45, 20);
                m_p.Estilo(12);
                m_p.SaltoLinea();
            }
            const bool captura = rs.toLong(QStringLiteral("CP_EMPCVE")) > 0;
            const bool modificada = captura && rs.toBool(QStringLiteral("CP_Modificado"));
            const bool sinDia = rs.isNull(QStringLiteral("REG_FCH"));
            if (modificada || (captura && sinDia)) {
                // The captured values; a capture without a day row has nothing else to show.
                m_p.Imprime(RA::Date2Str(rs.toDate(QStringLiteral("CP_Fecha")), 14), 12, 16);
                m_p.ImprimeNumero(rs.toDouble(QStringLiteral("CP_Cat")), 2, 0, false, false, 30);
                m_p.ImprimeNumero(rs.toDouble(QStringLiteral("CP_Turno")), 2, 0, false, false, 37);
                m_p.ImprimeNumero(rs.toDouble(QStringLiteral("CP_Uni1")), 6, 2, false, false, 42);
                m_p.Imprime(RA::PadCero(rs.value(QStringLiteral("CP_Cc1")), 2), 2, 50);
                m_p.Imprime(RA::PadCero(rs.value(QStringLiteral("CP_Dp1")), 2), 2, 53);
                if (rs.toDouble(QStringLiteral("CP_Uni2")) > 0) {
                    m_p.ImprimeNumero(rs.toDouble(QStringLiteral("CP_Uni2")), 6, 2, false, false, 59);
                    m_p.Imprime(RA::PadCero(rs.value(QStringLiteral("CP_Cc2")), 2), 2, 66);
                    m_p.Imprime(RA::PadCero(rs.value(QStringLiteral("CP_Dp2")), 2), 2, 69);
                }
                if (modificada) m_p.Imprime(QStringLiteral("M"), 1, 74);
                m_p.ImprimeNumero(rs.toDouble(QStringLiteral("CP_Usuario")), 2, 0, false, false, 80);
                ++m_capturas;
            } else {
                const QDate fecha = rs.toDate(captura ? QStringLiteral("CP_Fecha") : QStringLiteral("REG_FCH"));
                const int turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
                const int dia = RA::DiaSemana(rs.toDate(QStringLiteral("REG_FCH")));
                const int e1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1"))), s1 = int(rs.toLong(QStringLiteral("REG_SALIDA1"))),
                          e2 = int(rs.toLong(QStringLiteral("REG_ENTRADA2"))), s2 = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
                const double puesto = rs.toDouble(QStringLiteral("NPUESTO_NO"));
                m_p.Imprime(RA::Date2Str(fecha, 14), 12, 16);
                m_p.ImprimeNumero(puesto, 2, 0, false, false, 30);
                m_p.ImprimeNumero(turno, 2, 0, false, false, 37);
                m_p.ImprimeNumero(horario.getHorasXDia(turno, dia, 1, e1, s1, e2, s2), 6, 2, false, false, 42);
                m_p.Imprime(RA::PadCero(rs.value(QStringLiteral("REG_CCTO")), 2), 2, 50);
                m_p.Imprime(RA::PadCero(rs.value(QStringLiteral("REG_DEPTO")), 2), 2, 53);
                int antes = 0;
                const double extras = turno > 0 ? horario.CalculaHorasExtras(turno, dia, e1, s1, e2, s2, true, QDate(), 0, 0, &antes, 0, false) : 0;
                if (extras > 0) {
                    m_p.ImprimeNumero(extras, 6, 2, false, false, 59);
                    m_p.ImprimeNumero(puesto, 2, 0, false, false, 66);
                    m_p.ImprimeNumero(turno, 2, 0, false, false, 69);
                }
            }
            m_p.SaltoLinea();
            ++m_renglones;
        }
        if (m_p.LineasRestantes() < 4) m_p.NuevaPagina();
    }
    fin = true;
    totales.Totales_ImprimeGranTotal();
    m_p.TerminaReporte();
    return true;
}

} // namespace kv::reports
