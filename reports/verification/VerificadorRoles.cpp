/*
 * Prints vacation roles in one of two forms chosen by formatoVacio in imprimir. reporte lists the
 * registered roles of the chosen years, one line per period, and asks RolFechas for the start and
 * end dates of a role. reporteVacio reads the employee catalogue instead and prints a form to fill
 * in by hand, with the next two periods suggested by periodosVacios. Both share rolInicio for the
 * titles and column widths and leave their number of entries in m_lineas.
 */
#include "reports/verification/VerificadorRoles.h"

#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"

namespace kv::reports {

namespace {
const QString kRolModulo = QStringLiteral("REP_ROLESVAC");
namespace RA = RutinasAsistencia;

// Any code other than 1 or 2 prints as N/I.
QString rolTipo(int t)
{
    return t == 1 ? QStringLiteral("D") : t == 2 ? QStringLiteral("P") : QStringLiteral("N/I");
}

QString rolSiNo(int v)
{
    return v == 1 ? QStringLiteral("Sí") : QStringLiteral("No");
}

// An invalid or zero date becomes an empty text, so the cell is still printed and the columns
// after it keep their place.
QString rolFecha(const QDate& d)
{
    return d.isValid() && !Sql::isZeroDate(d) ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString rolMes(const QDate& d)
{
    return RA::Date2Str(d, 3) + QLatin1Char('/') + QString::number(d.year());
}

// One cell per width, each with the same text; without a text it leaves the columns blank.
void rolCeldas(sPrinter& p, std::initializer_list<int> anchos, const QString& texto = QString())
{
    for (int w : anchos) p.Imprime(texto, w);
}

// Three blocks of five cells (period, D/P, role, S/20, COM) for the three periods of the form, and
// a last separator before the signature.
void rolManuscrito(sPrinter& p)
{
    rolCeldas(p, {8, 4, 4, 5, 5, 9, 4, 4, 5, 5, 9, 4, 4, 5, 5, 4}, QString::fromUtf8("¦"));
}

QString rolPar(const QString& texto)
{
    return RA::PadR(texto.trimmed(), 2);
}
} // namespace

// inicio and fin are left as the caller passed them when the role is not found or the read fails,
// so the caller has to start them empty. With clave at 0 or below, only inicio is filled.
void VerificadorRoles::RolFechas(int rol, int anio, int tipoNomina, int clase, QDate& inicio, QDate& fin, int clave, bool complemento)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [ROLES DE VACACIONES] WHERE RolYear = ? AND RolTipo = ? AND ROLNUMERO = ? "
                                                  "AND ROLCLASELABORAL = ?"),
                                   {anio, tipoNomina, rol, clase}, {kRolModulo, QStringLiteral("RolFechas")});
    if (!rs.ok() || rs.eof()) return;
    inicio = rs.toDate(QStringLiteral("ROLFECHAINICIO"));
    if (clave <= 0) return;
    // The end date sits in a column chosen by clave: 3 reads ROLFECHAFIN3, or ROLFECHAFIN3COM for
    // a complement. Anything above 11 uses the columns of 11.
    fin = rs.toDate(QStringLiteral("ROLFECHAFIN%1%2").arg(qMin(clave, 11)).arg(complemento ? QStringLiteral("COM") : QString()));
}

void VerificadorRoles::periodosVacios(const QDate& alta, int anioRoles, int p1, int clase, bool ajustar, QString& fecha1, int& p2,
                                      QString& fecha2)
{
    // First day of the hire month in the year of the roles; January when there is no hire date.
    const QDate primera(anioRoles, alta.isValid() ? alta.month() : 1, 1);
    // These classes get a single period, the hire month; p2 at 0 and an empty fecha2 mean there is
    // no second one.
    if (clase > 4) {
        fecha1 = rolMes(primera);
        p2 = 0;
        fecha2.clear();
        return;
    }
    QDate f1 = primera;
    // Decides whether the first period is the hire month or the one six months away. With ajustar,
    // the half that falls in January to June goes first: hired in October, fecha1 is April and
    // fecha2 October of the same year. Without it, parity decides: an even p1 keeps the hire
    // month, while hired in March with p1 = 7 gives September, then March of the next year.
    // Rebuilding the date with anioRoles keeps the first period within that year.
    if (!((primera.month() < 7 && ajustar) || (p1 % 2 == 0 && !ajustar))) f1 = QDate(anioRoles, primera.addMonths(6).month(), 1);
    fecha1 = rolMes(f1);
    fecha2 = rolMes(f1.addMonths(6));
    p2 = p1 + 1;
}

bool VerificadorRoles::imprimir(Opciones& o)
{
    m_lineas = 0;
    if (!periodoCorrecto(o.inicio, o.fin, o.titulo)) return false;
    agregaDepartamento(o.depto, o.cuentaDepto);
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    if (!filtrar(filtro, o.intervalos(), o.titulo)) return false;
    // The blank form takes its status test into the statement through the filter, whereas reporte
    // tests each row with pasaEstatus. It leaves before the role and pay period selections, whose
    // columns are not in the catalogue it reads.
    if (o.formatoVacio) {
        if (o.imprimir == verif::Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
        if (o.imprimir == verif::Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
        return reporteVacio(o, filtro.condicion(), filtro.valores());
    }
    if (!filtrar(filtro,
                 {{QStringLiteral("PeriodoRol"), &o.rol, QStringLiteral("Número rol")},
                  {QStringLiteral("RolPeriodoPago"), &o.periodoPago, QStringLiteral("Periodo pago")}},
                 o.titulo))
        return false;
    // Only the years of the dates count: 15/03/2024 to 10/02/2025 takes the roles of 2024 and 2025
    // in full.
    QString cond = QStringLiteral(" WHERE ROLYEAR BETWEEN ? AND ?");
    QVariantList valores {o.inicio.year(), o.fin.year()};
    // Status 3 is the one reporte marks as "Excluido".
    if (o.ignorarExcluidos) cond += QStringLiteral(" AND RolEstatus <> 3");
    if (!filtro.condicion().isEmpty()) {
        cond += QStringLiteral(" AND ") + filtro.condicion();
        valores += filtro.valores();
    }
    return reporte(o, cond, valores);
}

namespace {
void rolInicio(sPrinter& p, const VerificadorRoles::Opciones& o)
{
    p.FechaEncabezado(QStringLiteral("Calendario vacacional del ") + o.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ")
                      + o.fin.toString(QStringLiteral("dd/MM/yyyy")));
    p.Titulo(o.titulo);
    p.AnchosColumnas(QStringLiteral("7,7,7,10,40,12,9,12,10,10,10,10"));
}
} // namespace

bool VerificadorRoles::reporte(Opciones& o, const QString& cond, const QVariantList& valores)
{
    // Rows whose employee is gone sort as they print, with no name, on both engines.
    const QString orden = o.orden == verif::Alfabetico    ? QStringLiteral(" ORDER BY COALESCE(NNOM, ''), MA.ROLEMPCVE, PeriodoRol")
                          : o.orden == verif::Departamental ? QStringLiteral(" ORDER BY COALESCE(NNOMI, 0), COALESCE(NCCTO, 0), "
                                                                             "COALESCE(NDEP, 0), MA.ROLEMPCVE, PeriodoRol")
                          : o.orden == OrdenRol ? QStringLiteral(" ORDER BY PeriodoRol, MA.ROLEMPCVE, MA.ROLYEAR")
                                                : QStringLiteral(" ORDER BY MA.ROLEMPCVE ASC, MA.ROLYEAR, PeriodoRol");
    nRecordset rs = kv::sql::abrir(QStringLiteral(" SELECT MA.*, NNOM, NCCTO, NDEP, NNOMI, NCL, NVIGENTE, NPUESTO_DESC, NDISP3, NDISP4, NDISP5 "
                                                  " FROM [REGISTRO DE ROLES VACACIONALES2] AS MA LEFT JOIN [CATALOGO EMPLEADOS] AS CE "
                                                  "ON CE.NTRAB = MA.ROLEMPCVE ")
                                       + cond + orden,
                                   valores, {kRolModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    rolInicio(p, o);
    p.AgregaEncabezado(QString::fromUtf8("    |   |   |         |                                        |Antigüedad|     |Quincena                Fecha       Fecha"));
    p.AgregaEncabezado(QString::fromUtf8(" Empleado|N o m b r e                             |AA QQ DD  |  UP |Pago    | Periodo|D/P|Rol|S/20|COM   Inicio      Fin"));
    long ultimo = -1;
    for (; !rs.eof(); rs.moveNext()) {
        if (verif::cancelado(p)) break;
        // Skipped before ultimo is touched, so a filtered employee leaves no blank line behind.
        if (!pasaEstatus(o.imprimir, rs.value(QStringLiteral("NVIGENTE")))) continue;
        const long empleado = long(rs.toLong(QStringLiteral("ROLEMPCVE")));
        // The employee cells print when the number changes from the previous line. In role order
        // the rows are not grouped by employee, so the same one can appear in full several times.
        if (empleado != ultimo) {
            if (ultimo != -1) p.SaltoLinea(); // a blank line between employees
            p.ImprimeNumero(empleado, 9, 0, false, false, 0, 1);
            p.Imprime(verif::nombreEmpleado(rs), 40, 10);
            p.Espacios(1);
            p.Imprime(rs.text(QStringLiteral("NDISP3")).trimmed(), 3);
            p.Imprime(rolPar(rs.text(QStringLiteral("NDISP4"))), 3);
            p.Imprime(rolPar(rs.text(QStringLiteral("NDISP5"))), 3);
            p.ImprimeNumero(double(rs.toLong(QStringLiteral("ROLPERIODOANTERIOR"))), 6);
            ultimo = empleado;
        } else {
            // Blank cells in place of the employee data, so that the period columns line up under
            // the first line.
            rolCeldas(p, {9, 40, 3, 3, 3, 8});
        }
        p.ImprimeNumero(double(rs.toLong(QStringLiteral("ROLPERIODOPAGO"))), 6, 0, false, false, 0, 8);
        const int clave = int(rs.toLong(QStringLiteral("PERIODOCLAVE"))), tipo = int(rs.toLong(QStringLiteral("PERIODOTIPO")));
        const int rol = int(rs.toLong(QStringLiteral("PERIODOROL"))), complemento = int(rs.toLong(QStringLiteral("PERIODOCOMPLEMENTO")));
        p.ImprimeNumero(clave, 5, 0, false, false, 0, 2);
        p.Imprime(rolTipo(tipo), 2);
        p.ImprimeNumero(rol, 4, 0, false, false, 0, 2);
        p.Imprime(rolSiNo(int(rs.toLong(QStringLiteral("PERIODOS20")))), 5);
        p.Imprime(rolSiNo(complemento), 4);
        // Declared inside the loop so that a row without a lookup prints empty dates and not those
        // of the row before.
        QDate inicio, fin;
        // Dates are looked up only for periods of type D whose role is not 90. Each such row runs
        // a query of its own.
        if (tipo == 1 && rol != 90)
            RolFechas(rol, int(rs.toLong(QStringLiteral("ROLYEAR"))), int(rs.toLong(QStringLiteral("ROLTIPONOMINA"))),
                      int(rs.toLong(QStringLiteral("NCL"))), inicio, fin, clave, complemento == 1);
        p.Imprime(rolFecha(inicio), 11);
        p.Imprime(rolFecha(fin), 11);
        // Can appear only when ignorarExcluidos is off, since the condition otherwise removes
        // these rows.
        if (rs.toLong(QStringLiteral("ROLESTATUS")) == 3) p.Imprime(QStringLiteral("Excluido"), 15);
        p.SaltoLinea();
        ++m_lineas;
    }
    p.TerminaReporte();
    return true;
}

bool VerificadorRoles::reporteVacio(Opciones& o, const QString& cond, const QVariantList& valores)
{
    const QString orden = o.orden == verif::Alfabetico      ? QStringLiteral(" ORDER BY NNOM, NTRAB")
                          : o.orden == verif::Departamental ? QStringLiteral(" ORDER BY NNOMI, NCCTO, NDEP, NTRAB")
                                                            : QStringLiteral(" ORDER BY NTRAB ASC");
    nRecordset rs = kv::sql::abrir(QStringLiteral(" SELECT NNOM, NCCTO, NDEP, NNOMI, NCL, NVIGENTE, NPUESTO_DESC, NTRAB, NDISP1, NDISP2, NDISP3, "
                                                  "NDISP4, NDISP5, NFECA FROM [CATALOGO EMPLEADOS] ")
                                       + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond) + orden,
                                   valores, {kRolModulo, QStringLiteral("ReporteVacio")});
    if (!rs.ok()) return false;
    // The year of the suggested periods comes from the company configuration; the dates in the
    // options are used only in the page heading here.
    const int anioRoles = ConfigEmpresa().VACROLYEAR;
    const bool departamental = o.orden == verif::Departamental;
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.ConfiguraPagina(-1, -1, 4, 1);
    rolInicio(p, o);
    p.AgregaEncabezado(QString::fromUtf8("    |   |   |         |                                       |Antigüedad|   |                                      "));
    p.AgregaEncabezado(QString::fromUtf8("NOMI| CC| Dp| Empleado|N o m b r e                            |AA QQ DD  |UPO|P1|Fecha1   |P2|Fecha2    | Periodo1|D/P|Rol|S/20|COM |Periodo2|D/P|Rol|S/20|COM |Periodo3|D/P|Rol|S/20|COM |   F I R M A   "));
    p.AgregaEncabezado(QString());
    for (; !rs.eof(); rs.moveNext()) {
        if (verif::cancelado(p)) break;
        const int anios = int(RA::dval(rs.text(QStringLiteral("NDISP3"))));
        const long ultimoPeriodo = long(RA::dval(rs.text(QStringLiteral("NDISP1"))));
        // The first suggested period follows the last one recorded in NDISP1: 6 there gives 7 here
        // and 8 for the second, unless the class has a single period.
        const int p1 = int(ultimoPeriodo) + 1;
        long extra = long(RA::dval(rs.text(QStringLiteral("NDISP2"))));
        const int clase = int(rs.toLong(QStringLiteral("NCL")));
        const QDate alta = rs.toDate(QStringLiteral("NFECA"));
        if (!departamental) {
            p.ImprimeNumero(double(rs.toLong(QStringLiteral("NNOMI"))), 4, 0, false, false, 0, 1);
            p.ImprimeNumero(double(rs.toLong(QStringLiteral("NCCTO"))), 3, 0, false, false, 0, 1);
            p.ImprimeNumero(double(rs.toLong(QStringLiteral("NDEP"))), 3, 0, false, false, 0, 1);
        }
        p.ImprimeNumero(double(rs.toLong(QStringLiteral("NTRAB"))), 9, 0, false, false, 0, 1);
        p.Imprime(verif::nombreEmpleado(rs), 39, 10);
        // In department order the position is printed after the name, and the payroll, cost centre
        // and department cells are omitted.
        if (departamental) p.Imprime(rs.text(QStringLiteral("NPUESTO_DESC")), 30);
        p.Espacios(1);
        for (const char* c : {"NDISP3", "NDISP4", "NDISP5"}) p.Imprime(rolPar(rs.text(QString::fromLatin1(c))), 3);
        p.ImprimeNumero(ultimoPeriodo, 5, 0, false, false, 0, 1);
        p.ImprimeNumero(p1, 2, 0, false, false, 0, 1);
        QString fecha1, fecha2;
        int p2 = 0;
        periodosVacios(alta, anioRoles, p1, clase, o.ajustar, fecha1, p2, fecha2);
        p.Imprime(fecha1, 10);
        p.ImprimeNumero(p2, 2, 0, false, false, 0, 1);
        p.Imprime(fecha2, 12);
        rolManuscrito(p);
        p.Imprime(QString(20, QLatin1Char('_')), 20);
        p.SaltoLinea();
        // Adds a second line for extra periods, from NDISP2 or from seniority above 18 years.
        // Class 5 does not get one.
        const bool segunda = clase != 5 && (extra > 0 || anios > 18);
        if (segunda) {
            // Without a recorded extra period it is derived from seniority: 22 years give 3,
            // printed below as 222 and 223. With exactly 19 years it stays 0 and the line shows 0
            // and 220.
            if (anios > 19 && extra == 0) extra = anios - 19;
            rolCeldas(p, {4, 3, 3, 9, 45, 8});
            if (extra > 0)
                p.ImprimeNumero(double(extra > 200 ? extra : extra + 219), 5);
            else
                p.ImprimeNumero(double(extra), 6);
            p.ImprimeNumero(double(extra > 200 ? extra : extra + 220), 6);
            // The extra periods go under the hire month; 0 is passed when there is no hire date.
            p.Imprime(RA::Mes2Str(alta.isValid() ? alta.month() : 0, 0), 10);
            p.Imprime(QString(), 11);
            rolManuscrito(p);
            p.SaltoLinea();
        } else {
            p.Imprime(QString());
        }
        p.SaltoLinea();
        // Counts employees: the second line of extra periods does not add to it.
        ++m_lineas;
    }
    p.TerminaReporte();
    return true;
}

} // namespace kv::reports
