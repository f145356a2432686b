#include "reports/hours/Produccion.h"

#include "core/FiltroEmpleados.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "engine/cHorario.h"
#include "reports/frame/CorteGrupos.h"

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

const QString kProTitulo = QStringLiteral("Reporte de producción");
// The count lines, the general one first, then a payroll's, a cost centre's and a department's
// (3 less a group's NivelGrupo).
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
    // By payroll first, as the groups nest: a department shared by two payrolls is two groups,
    // each counted once.
    case Departamental: sql += QStringLiteral(" ORDER BY NNOMI, NCCTO, NDEP, EMPLEADO, DIA"); break;
    default: sql += QStringLiteral(" ORDER BY EMPLEADO, DIA"); break;
    }
    return sql + QStringLiteral(", CP_Supervisor, CP_Consec1, CP_Consec2");
}

// A run: the caches it reads, the breaks of its employees' groups and the employee printed last.
// Everything the run reads lives as long as the run: a window closed meanwhile only cancels it.
struct Produccion::Corrida {
    Produccion& r;
    sPrinter& p;
    const bool departamental;
    tCacheCCostos cctos;
    cHorario horario;
    CorteGrupos<int> corte; // employees per group
    bool fin = false;       // the rows ended or the run was cancelled: the open groups close
    qint64 ultimo = 0;      // the employee printed last

    Corrida(Produccion& reporte, bool porDepartamento)
        : r(reporte), p(reporte.m_p), departamental(porDepartamento),
          corte([this](NivelGrupo n, const LlaveGrupo&, const int& cuenta) { cierra(n, cuenta); })
    {
        cctos.Leer();
        horario.Leer();
    }
    Corrida(const Corrida&) = delete;
    Corrida& operator=(const Corrida&) = delete;

    bool fila(const nRecordset& rs);
    void empleado(const nRecordset& rs, qint64 emp);
    void captura(const nRecordset& rs, bool modificada);
    void asistencia(const nRecordset& rs, bool captura);
    void cierra(NivelGrupo n, int cuenta);
    void total(int nivel, int cuenta);
    void termina();
};

bool Produccion::imprimir(Opciones& o)
{
    m_empleados = m_renglones = m_capturas = 0;
    SeleccionReporte& s = o.sel;
    s.turnoDeNomina(Turno, o.turnoNomina);
    // The boxes, the status and the user's rights, all on the employee file.
    kv::FiltroEmpleados filtro(QStringLiteral("CE"), kv::FiltroEmpleados::Derechos::consulta());
    if (!s.filtrar(filtro, kProTitulo)) return false;
    QVariantList valores;
    for (int mitad = 0; mitad < 2; ++mitad) valores << Sql::fechaParam(s.desde) << Sql::fechaParam(s.hasta) << filtro.valores();

    Corrida c(*this, s.orden == Departamental);
    nRecordset rs = kv::sql::abrir(sentencia(filtro.condicion(), s.orden), valores, {kProModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    m_p.setCancelado(false);
    m_p.IniciaReporte();
    m_p.AgregaEncabezado(QStringLiteral("               Fecha        Cat. Turno    Unid.  Cc.Dp.  H.Extra Cc.Dp.  M  Superv."));
    m_p.AgregaEncabezado(QStringLiteral("NOMI CC Dp     Empleado   N o m b r e"));
    m_p.Titulo(kProTitulo);
    m_p.FechaEncabezado(QStringLiteral(" del ") + RA::Date2Str(s.desde, 12) + QStringLiteral(" al ") + RA::Date2Str(s.hasta, 12));
    for (; !rs.eof(); rs.moveNext())
        if (!c.fila(rs)) break;
    c.termina();
    m_p.TerminaReporte();
    return true;
}

// One row of the statement: a day line of its employee, under his header when he starts. False
// when the run was cancelled.
bool Produccion::Corrida::fila(const nRecordset& rs)
{
    // A number missing from the employee file has no group or name to show.
    if (!rs.isNull(QStringLiteral("NCCTO"))) {
        QCoreApplication::processEvents();
        if (p.Cancelado()) return false;
        const qint64 emp = rs.toLong(QStringLiteral("EMPLEADO"));
        if (emp != ultimo) empleado(rs, emp);
        const bool conCaptura = rs.toLong(QStringLiteral("CP_EMPCVE")) > 0;
        const bool modificada = conCaptura && rs.toBool(QStringLiteral("CP_Modificado"));
        // The captured values; a capture without a day row has nothing else to show.
        if (modificada || (conCaptura && rs.isNull(QStringLiteral("REG_FCH")))) captura(rs, modificada);
        else asistencia(rs, conCaptura);
        p.SaltoLinea();
        ++r.m_renglones;
    }
    if (p.LineasRestantes() < 4) p.NuevaPagina();
    return true;
}

// An employee's header: his group's numbers (in the departmental order only where a group opens,
// with the cost centre's name), his number and name.
void Produccion::Corrida::empleado(const nRecordset& rs, qint64 emp)
{
    const long nomina = long(rs.toLong(QStringLiteral("NNOMI"))), cc = long(rs.toLong(QStringLiteral("NCCTO"))),
               dep = long(rs.toLong(QStringLiteral("NDEP")));
    const bool abreGrupo = corte.fila({nomina, cc, dep}).has_value();
    corte.suma() += 1;
    if (ultimo != 0) p.SaltoLinea();
    ultimo = emp;
    ++r.m_empleados;
    p.Estilo(11);
    if (departamental) p.SaltoLinea();
    if (abreGrupo || !departamental) {
        p.ImprimeNumero(nomina, 4, 0, false, false, 0, 1);
        p.ImprimeNumero(cc, 2, 0, false, false, 5, 1);
        p.ImprimeNumero(dep, 2, 0, false, false, 8, 3);
        if (departamental) {
            if (cctos.Buscar(cc, dep)) p.Imprime(cctos.m_ICDNOM, 50, 16);
            p.SaltoLinea(2);
        }
    }
    p.Imprime(RA::PadL(emp, 8), 10, 16);
    p.Imprime(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')), 45, 20);
    p.Estilo(12);
    p.SaltoLinea();
}

// A capture's line: category, shift, units with their account, second units with theirs, "M"
// when changed by hand and the capturing user.
void Produccion::Corrida::captura(const nRecordset& rs, bool modificada)
{
    p.Imprime(RA::Date2Str(rs.toDate(QStringLiteral("CP_Fecha")), 14), 12, 16);
    p.ImprimeNumero(rs.toDouble(QStringLiteral("CP_Cat")), 2, 0, false, false, 30);
    p.ImprimeNumero(rs.toDouble(QStringLiteral("CP_Turno")), 2, 0, false, false, 37);
    p.ImprimeNumero(rs.toDouble(QStringLiteral("CP_Uni1")), 6, 2, false, false, 42);
    p.Imprime(RA::PadCero(rs.value(QStringLiteral("CP_Cc1")), 2), 2, 50);
    p.Imprime(RA::PadCero(rs.value(QStringLiteral("CP_Dp1")), 2), 2, 53);
    if (rs.toDouble(QStringLiteral("CP_Uni2")) > 0) {
        p.ImprimeNumero(rs.toDouble(QStringLiteral("CP_Uni2")), 6, 2, false, false, 59);
        p.Imprime(RA::PadCero(rs.value(QStringLiteral("CP_Cc2")), 2), 2, 66);
        p.Imprime(RA::PadCero(rs.value(QStringLiteral("CP_Dp2")), 2), 2, 69);
    }
    if (modificada) p.Imprime(QStringLiteral("M"), 1, 74);
    p.ImprimeNumero(rs.toDouble(QStringLiteral("CP_Usuario")), 2, 0, false, false, 80);
    ++r.m_capturas;
}

// What the attendance record gives for the day: job, the day's shift, hours worked and overtime
// by the shift evaluation, the day's account.
void Produccion::Corrida::asistencia(const nRecordset& rs, bool conCaptura)
{
    const QDate fecha = rs.toDate(conCaptura ? QStringLiteral("CP_Fecha") : QStringLiteral("REG_FCH"));
    const int turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
    const int dia = RA::DiaSemana(rs.toDate(QStringLiteral("REG_FCH")));
    const int e1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1"))), s1 = int(rs.toLong(QStringLiteral("REG_SALIDA1"))),
              e2 = int(rs.toLong(QStringLiteral("REG_ENTRADA2"))), s2 = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
    const double puesto = rs.toDouble(QStringLiteral("NPUESTO_NO"));
    p.Imprime(RA::Date2Str(fecha, 14), 12, 16);
    p.ImprimeNumero(puesto, 2, 0, false, false, 30);
    p.ImprimeNumero(turno, 2, 0, false, false, 37);
    p.ImprimeNumero(horario.getHorasXDia(turno, dia, 1, e1, s1, e2, s2), 6, 2, false, false, 42);
    p.Imprime(RA::PadCero(rs.value(QStringLiteral("REG_CCTO")), 2), 2, 50);
    p.Imprime(RA::PadCero(rs.value(QStringLiteral("REG_DEPTO")), 2), 2, 53);
    int antes = 0;
    const double extras = turno > 0 ? horario.CalculaHorasExtras(turno, dia, e1, s1, e2, s2, true, QDate(), 0, 0, &antes, 0, false) : 0;
    if (extras > 0) {
        p.ImprimeNumero(extras, 6, 2, false, false, 59);
        p.ImprimeNumero(puesto, 2, 0, false, false, 66);
        p.ImprimeNumero(turno, 2, 0, false, false, 69);
    }
}

// A closed group's count. Groups close on key changes in every order, but only the departmental
// order prints their counts; the others leave a blank line in the place of each at the end. A
// group counts only beside a sibling in its enclosing group (one closed before it there, or the
// enclosing group going on after it) and from two employees on.
void Produccion::Corrida::cierra(NivelGrupo n, int cuenta)
{
    if (!departamental && !fin) return;
    const int hermanos = n == NivelGrupo::Nomina ? corte.general() : corte.suma(NivelGrupo(int(n) + 1));
    if (hermanos == 0 && corte.reabre() != n) return;
    if (cuenta < 2) return;
    p.SaltoLinea();
    if (departamental) total(3 - int(n), cuenta);
}

// A count line of kProTotales.
void Produccion::Corrida::total(int nivel, int cuenta)
{
    p.Imprime(QString::fromUtf8(kProTotales[nivel]), 37, 16);
    p.ImprimeNumero(cuenta, 4, 0, true, false, 53);
}

// The open groups close, then the general count (from two employees on).
void Produccion::Corrida::termina()
{
    fin = true;
    corte.cierraTodo();
    if (corte.general() < 2) return;
    p.SaltoLinea();
    total(0, corte.general());
}

} // namespace kv::reports
