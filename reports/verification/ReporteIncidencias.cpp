/*
 * Prints the incidences of a period, one line for each kind found on an employee's day, and counts
 * the lines by kind. ReporteIncidencias::imprimir checks the options, builds the employee filter
 * and the statement, loads the day details and hands the recordset to ausCorrida, which walks it
 * forward once. A printed kind is tallied twice, in the open group of CortesIncidencias and in the
 * report's own counts; the department order prints the first, the other orders the second.
 * CortesIncidencias turns the opening and closing of groups into headings and totals, and relies
 * on rows sorted by cost centre and department.
 */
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

// The kinds in the order of the totals, with their labels.
void ausClases(sPrinter& p, const ausCuentas& c, int columna)
{
    // Clase indexes the counts, while this table sets the order of the lines: counts {2, 0, 1, 0,
    // 0} print Permisos 1 and then Vacaciones 2, and the kinds at 0 leave no line.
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
// The statement: the day rows marked with a chosen kind and the captured special permits of the
// period, the employee filter's selection, in the chosen order.
QString ausSentencia(const QStringList& marcas, const kv::FiltroEmpleados& filtro, int orden)
{
    const QString f = filtro.condicion().isEmpty() ? QString() : QStringLiteral(" AND ") + filtro.condicion();
    // The marks are joined with OR inside parentheses so that the period and the filter apply to
    // each of them. The second SELECT puts 0 in the day marks and brings the hours, which is how
    // permisoEspecial() knows a captured permit. ORDER BY comes after a UNION, so it sorts by
    // output names without the CE alias; ending in NTRAB, FECHA keeps an employee's rows of one
    // day together, even when two employees share a name.
    return QStringLiteral("SELECT RM.REG_FCH AS FECHA, CE.NTRAB, CE.NNOM, CE.NNOMI, CE.NCCTO, CE.NDEP, RM.REG_ESVAC, RM.REG_ESPER, RM.REG_ESINC, "
                          "RM.REG_ESPESP, RM.REG_ESSAN, CE.NDATOS_ADICIONALES, 0 AS HINICIO, 0 AS HFIN "
                          "FROM [CATALOGO EMPLEADOS] AS CE INNER JOIN [REGISTRO MOVIMIENTOS] AS RM ON CE.NTRAB = RM.REG_EMPCVE WHERE (")
        + marcas.join(QStringLiteral(" OR ")) + QStringLiteral(") AND RM.REG_FCH BETWEEN ? AND ?") + f
        + QStringLiteral(" UNION ALL SELECT RI.INC_FECHA AS FECHA, CE.NTRAB, CE.NNOM, CE.NNOMI, CE.NCCTO, CE.NDEP, 0, 0, 0, 0, 0, "
                         "CE.NDATOS_ADICIONALES, RI.INC_HINICIO AS HINICIO, RI.INC_HFIN AS HFIN "
                         "FROM [CATALOGO EMPLEADOS] AS CE INNER JOIN [REGISTRO INCIDENCIAS] AS RI ON CE.NTRAB = RI.INC_EMPCVE "
                         "WHERE RI.INC_FECHA BETWEEN ? AND ?")
        + f
        + (orden == verif::Alfabetico      ? QStringLiteral(" ORDER BY NNOM, NTRAB, FECHA")
           : orden == verif::Departamental ? QStringLiteral(" ORDER BY NCCTO, NDEP, NNOMI, NTRAB, FECHA")
                                           : QStringLiteral(" ORDER BY NTRAB, FECHA"));
}

// One run of the listing: its caches, the department breaks, the open employee and the counts.
struct ausCorrida {
    const ReporteIncidencias::Opciones& o;
    nRecordset& rs;
    kv::payroll::DiasIncidenciaReporte& dias;
    int* cuentas; // the report's, by Clase
    sPrinter& p = kv::printer();
    // The order of these three matters: nombreDepto is built on cctos and cortes on nombreDepto,
    // and members are initialised in the order they are declared.
    tCacheCCostos cctos;
    verif::NombreDepartamento nombreDepto {cctos};
    CortesIncidencias cortes {p, nombreDepto, {3, 25, 65, 64}};
    int digCC = 0, digDep = 0;
    long ultimo = -1;
    bool hayFila = false;

    ausCorrida(const ReporteIncidencias::Opciones& op, nRecordset& r, kv::payroll::DiasIncidenciaReporte& d, int* c)
        : o(op), rs(r), dias(d), cuentas(c)
    {
        cctos.Leer();
        // Cost centre and department are zero-filled to the lengths of parts 1 and 2 of the
        // company's format.
        const QString fmto = ConfigEmpresa().CCDP_FMTO;
        digCC = int(RA::GetCuenta(fmto, 1).size());
        digDep = int(RA::GetCuenta(fmto, 2).size());
    }
    void siguiente();
    void cuenta(ReporteIncidencias::Clase c);
    void documento();
    // The employee's part of his first line.
    void empleado(long e, long nomi, long cc, long dep);
    // A kind's line of the day: its date and description.
    void linea(const QDate& fecha, const QString& texto);
    void permisoEspecial(long e, const QDate& fecha);
    // The kinds of one row, each on its line, in their printing order.
    void clases(long e, const QDate& fecha);
    void filas();
    // The department order's closing totals, or the listing's counts per kind.
    void totales();
};

void ausCorrida::siguiente()
{
    rs.moveNext();
    hayFila = !rs.eof();
}

// Adds the line to the open group and to the run's counts. The department order prints the group's
// sum; totales() uses the run's counts in the other orders, and cuenta() of the report gives them
// after a run.
void ausCorrida::cuenta(ReporteIncidencias::Clase c)
{
    ++cortes.suma().c[size_t(c)];
    ++cuentas[c];
}

void ausCorrida::documento()
{
    p.IniciaReporte();
    p.Titulo(o.titulo);
    p.FechaEncabezado(QStringLiteral("Reporte de vacaciones incapacidades del ") + o.inicio.toString(QStringLiteral("dd/MM/yyyy"))
                      + QStringLiteral("  ") + o.fin.toString(QStringLiteral("dd/MM/yyyy")));
    p.AnchosColumnas(QStringLiteral("8,4,4,9,44,12,12,3,9"));
    // Each heading over the values the lines write at their columns.
    p.AgregaEncabezadoEn(QString::fromUtf8(
                             "NOMI|CC  |Dp  |Empleado |N o m b r e                          |F e c h a    |Descripción                           |Desde |Hasta |Horas"),
                         {1, 6, 11, 17, 26, 64, 78, 117, 124, 131});
}

// Leaves the line open after the name, so the date of the employee's first kind, at column 64,
// lands beside it. His later lines start at 64.
void ausCorrida::empleado(long e, long nomi, long cc, long dep)
{
    verif::finLinea(p);
    p.ImprimeNumero(nomi, 4, 0, false, false, 1);
    p.Imprime(RA::PadCero(qlonglong(cc), digCC), 4, 6);
    p.Imprime(RA::PadCero(qlonglong(dep), digDep), 4, 11);
    p.ImprimeNumero(e, 9, 0, false, false, 16);
    p.Imprime(verif::nombreEmpleado(rs), 36, 26);
    ultimo = e;
}

void ausCorrida::linea(const QDate& fecha, const QString& texto)
{
    p.Imprime(RA::Date2Str(fecha, 14), 12, 64);
    p.Imprime(texto, 35, 78);
}

void ausCorrida::permisoEspecial(long e, const QDate& fecha)
{
    const int hIni = int(rs.toLong(QStringLiteral("HINICIO"))), hFin = int(rs.toLong(QStringLiteral("HFIN")));
    // Rows of the day table carry hours of 0 and get through by their REG_ESPESP mark; captured
    // permits carry a mark of 0 and get through by their hours. The bitwise OR is 0 when both
    // hours are 0, while 540 | 0 is 540 and passes.
    if (rs.toLong(QStringLiteral("REG_ESPESP")) <= 0 && (hIni | hFin) <= 0) return;
    QString comentario;
    long tipo = 0;
    const int clave = RA::ClaveIncapacidad(e, fecha, comentario);
    linea(fecha, QStringLiteral("Per.Esp: ") + RA::PermisoNombreCorto(clave, tipo, true));
    if (hIni > 0 && hFin > 0) {
        p.Imprime(RA::IntTime2str(hIni), 5, 117);
        p.Imprime(RA::IntTime2str(hFin), 5, 124);
        p.ImprimeNumero(VerificadorPermisosEspeciales::horas(hIni, hFin), 5, 2, false, false, 131);
    }
    p.SaltoLinea();
    cuenta(ReporteIncidencias::PermisosEspeciales);
}

// A row can carry several marks, and each is printed and counted by itself: a day with REG_ESPER
// and REG_ESVAC both at 1 gives two lines and adds 1 to each kind. A captured permit has 0 in the
// four marks tested here and goes straight on to permisoEspecial().
void ausCorrida::clases(long e, const QDate& fecha)
{
    if (rs.toLong(QStringLiteral("REG_ESINC")) == 1) {
        kv::payroll::IncapacidadDia inc;
        dias.LeerIncapacidades(e, fecha, inc);
        linea(fecha, ausIncapacidad(inc.tipo));
        p.SaltoLinea();
        cuenta(ReporteIncidencias::Incapacidades);
    }
    if (rs.toLong(QStringLiteral("REG_ESPER")) == 1) {
        linea(fecha, dias.LeerPermisos(e, fecha) == kv::payroll::DiasIncidenciaReporte::ConGoce ? QStringLiteral("Permiso con goce")
                                                                                              : QStringLiteral("Permiso sin goce"));
        p.SaltoLinea();
        cuenta(ReporteIncidencias::Permisos);
    }
    if (rs.toLong(QStringLiteral("REG_ESSAN")) == 1) {
        linea(fecha, QStringLiteral("Sanción"));
        p.SaltoLinea();
        cuenta(ReporteIncidencias::Sanciones);
    }
    if (rs.toLong(QStringLiteral("REG_ESVAC")) > 0) {
        linea(fecha, QStringLiteral("Vacación"));
        p.SaltoLinea();
        cuenta(ReporteIncidencias::Vacaciones);
    }
    permisoEspecial(e, fecha);
}

void ausCorrida::filas()
{
    const bool departamental = o.orden == verif::Departamental;
    hayFila = !rs.eof();
    while (hayFila) {
        if (verif::cancelado(p)) break;
        const long nomi = long(rs.toLong(QStringLiteral("NNOMI"))), cc = long(rs.toLong(QStringLiteral("NCCTO"))),
                   dep = long(rs.toLong(QStringLiteral("NDEP")));
        // Tested before the breaks, so an employee left out opens no department heading.
        if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2)) {
            siguiente();
            continue;
        }
        // The breaks go before the employee's line: the old group's totals and the new heading
        // must stand above it, and cuenta() must already be adding to the new group.
        if (departamental) cortes.fila(nomi, cc, dep);
        const long e = long(rs.toLong(QStringLiteral("NTRAB")));
        if (e != ultimo) empleado(e, nomi, cc, dep);
        // The rows of one employee and day: several kinds may mark it.
        const QDate fecha = rs.toDate(QStringLiteral("FECHA"));
        // The current row meets the condition, so each outer pass consumes at least one. hayFila
        // is tested first, so no field is read after the last row.
        while (hayFila && long(rs.toLong(QStringLiteral("NTRAB"))) == e && rs.toDate(QStringLiteral("FECHA")) == fecha) {
            clases(e, fecha);
            siguiente();
        }
    }
}

// Closing the groups prints their pending totals through cerrado(); that order has no grand total.
// This also runs when filas() stops early, with the counts reached so far.
void ausCorrida::totales()
{
    if (o.orden == verif::Departamental) {
        cortes.cierra();
        return;
    }
    verif::finLinea(p);
    ausCuentas todo {};
    for (int i = 0; i < 5; ++i) todo[size_t(i)] = cuentas[i];
    ausClases(p, todo, 64);
}
} // namespace

void ReporteIncidencias::imprimeClases(sPrinter& p, const std::array<int, 5>& cuentas, int columna)
{
    ausClases(p, cuentas, columna);
}

bool ReporteIncidencias::imprimir(Opciones& o)
{
    // Reset before the first return, so that cuenta() gives 0 after a refused run and not the
    // previous run's figures.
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
    const QVariant del = Sql::fechaParam(o.inicio), al = Sql::fechaParam(o.fin);
    // The values follow the question marks: dates and filter of the first SELECT, then the same
    // again for the second, which repeats the condition.
    QVariantList valores {del, al};
    valores += filtro.valores();
    valores << del << al;
    valores += filtro.valores();
    nRecordset rs = kv::sql::abrir(ausSentencia(k, filtro, o.orden), valores, {kAusModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    kv::payroll::DiasIncidenciaReporte dias;
    // The last point that can return false. documento() comes after it, so a failed read leaves no
    // report begun.
    if (!dias.cargar(o.fin, kAusModulo)) return false;
    ausCorrida c(o, rs, dias, m_cuentas);
    c.documento();
    c.filas();
    c.totales();
    c.p.TerminaReporte();
    return true;
}

CuentasIncidencias& CuentasIncidencias::operator+=(const CuentasIncidencias& o)
{
    for (size_t i = 0; i < c.size(); ++i) c[i] += o.c[i];
    return *this;
}

// The callbacks hold this, so the object has to stay where it was built: in a copy they would
// still call the first one.
CortesIncidencias::CortesIncidencias(sPrinter& p, verif::NombreDepartamento& nombre, const Formato& f)
    : m_p(p), m_nombre(nombre), m_f(f),
      m_corte([this](NivelGrupo n, const LlaveGrupo& k, const CuentasIncidencias& s) { cerrado(n, k, s); },
              [this](NivelGrupo n, const LlaveGrupo& k) { abierto(n, k); })
{
}

void CortesIncidencias::fila(long nomi, long cc, long dep)
{
    // Worked out before m_nomi is overwritten and before a first group opens, when there is no
    // earlier payroll to differ from. m_nomi is then set ahead of m_corte.fila(), because a break
    // calls encabezado(), which prints it.
    const bool otraNomina = m_corte.abierto() && nomi != m_nomi;
    m_nomi = nomi;
    // The payroll doesn't break the department, but the heading names it: the next payroll's
    // employees of the open department go under a heading of their own.
    if (!m_corte.fila({0, cc, dep}) && otraNomina) encabezado(m_corte.llave());
}

void CortesIncidencias::totalDepartamento()
{
    verif::finLinea(m_p);
    m_p.Imprime(QStringLiteral("Total Departamento ") + QString::number(m_depCerrado) + QLatin1Char(':'), 22, 30);
    m_p.SaltoLinea();
    ausClases(m_p, m_cuentasDep.c, m_f.columnaDep);
}

// A closing department is saved here and printed later: by abierto() when another department
// follows in the centre, or below when the centre closes. With departments of 2 and 3 lines,
// opening the second prints the 2 and raises m_cambios to 1; the centre's close prints the 3 and
// then its own 5. A sole department leaves m_cambios at 0, so the centre's total goes out alone.
void CortesIncidencias::cerrado(NivelGrupo n, const LlaveGrupo& k, const CuentasIncidencias& s)
{
    if (n == NivelGrupo::Departamento) {
        m_depCerrado = k.dep;
        m_cuentasDep = s;
        return;
    }
    if (n != NivelGrupo::CentroCosto) return;
    if (s.total() > 0) {
        // The last department's counts, unless it is the centre's only one (the centre's repeat them).
        if (m_cambios >= 1 && m_cuentasDep.total() > 0) totalDepartamento();
        verif::finLinea(m_p);
        m_p.Imprime(QStringLiteral("Total Centro de Costo ") + QString::number(k.cc) + QLatin1Char(':'), 25, 30);
        m_p.SaltoLinea();
        ausClases(m_p, s.c, m_f.columnaCC);
    }
    m_cambios = 0;
}

void CortesIncidencias::abierto(NivelGrupo n, const LlaveGrupo& k)
{
    if (n == NivelGrupo::Departamento) {
        // m_cuentasDep still holds the department that closed before this one, and its total must
        // stand above the new heading. A department without counted lines gets no total.
        if (m_cuentasDep.total() > 0) totalDepartamento();
        ++m_cambios;
    }
    encabezado(k);
}

void CortesIncidencias::encabezado(const LlaveGrupo& k)
{
    const QString nombre = m_nombre(k.cc, k.dep);
    // With fewer than 7 lines left the heading moves to a new page, so that it doesn't end up at
    // the foot without its employees.
    if (m_p.LineasRestantes() < 7) m_p.NuevaPagina();
    verif::finLinea(m_p);
    m_p.Estilo(11);
    // The payroll comes from m_nomi because fila() puts 0 in its place in the key, which is what
    // keeps it from breaking the groups.
    m_p.ImprimeNumero(m_nomi, 4, 0, false, false, 0, 1);
    m_p.ImprimeNumero(k.cc, m_f.anchoGrupo, 0, false, false, 0, 1);
    m_p.ImprimeNumero(k.dep, m_f.anchoGrupo, 0, false, false, 0, 2);
    m_p.Imprime(nombre, 60, m_f.columnaNombre);
    verif::finLinea(m_p);
    m_p.Estilo(12);
}

} // namespace kv::reports
