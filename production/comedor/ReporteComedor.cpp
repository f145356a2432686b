/*
 * Prints the canteen consumptions of a date range, by employee number, by name or by department.
 * The selection texts become two parameterised filters, one for the employee columns and one for
 * the consumption columns, which are added to a single query. One pass over the sorted rows then
 * drops the employees that are not wanted, detects changes of group and employee by comparing with
 * the previous row, and keeps running sums. Since changes are found only between neighbouring
 * rows, the grouping depends on the ORDER BY chosen for the query.
 */
#include "production/comedor/ReporteComedor.h"

#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/TCacheNomina.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"

#include <QLocale>

namespace kv::production::comedor {

namespace reporte {

// Running amounts of a group or of the whole report. The line count tells a group without
// consumptions from one whose amounts add up to 0, and decides whether a total is printed.
struct Sumas {
    double total = 0, subsidio = 0;
    long lineas = 0;
    void suma(const Sumas& o)
    {
        total += o.total;
        subsidio += o.subsidio;
        lineas += o.lineas;
    }
};

// Prints the amount and subsidy totals; a departmental total gets wider spacing before it and an
// extra line after it.
void bloqueTotal(sPrinter& p, const Sumas& s, bool departamento)
{
    p.SaltoLinea(departamento ? 2 : 1);
    p.Imprime(QString());
    p.SaltoLinea();
    p.Imprime(QStringLiteral("Total                :"), 22, 10);
    p.ImprimeNumero(s.total, 10, 2, true, false, 32);
    p.SaltoLinea();
    p.Imprime(QStringLiteral("Total Subsidio       :"), 22, 10);
    p.ImprimeNumero(s.subsidio, 10, 2, true, false, 32);
    if (departamento) p.SaltoLinea(1);
}

} // namespace reporte

bool ReporteConsumos(nConnection& c, SeleccionConsumos& s, tCacheCCostos& cctos, TCacheNomina& nominas, const QString& titulo)
{
    using reporte::Sumas;
    if (s.desde > s.hasta) {
        kv::MsgBox(QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."), kv::vbExclamation, titulo);
        return false;
    }
    const bool agrupa = s.agrupador > 0;
    // The employee file's columns go through the employee filter with the session user's rights.
    kv::FiltroEmpleados emp(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    const struct {
        const char* columna;
        QString* texto;
        const char* caja;
    } cajas[] = {{"NEMP", &s.empresas, "Empresa"},          {"NNOMI", &s.nominas, "Nómina"},   {"NCCTO", &s.cctos, "Centro de costo"},
                 {"NDEP", &s.deptos, "Departamento"},       {"NTRAB", &s.empleados, "No de empleado"},
                 {"NCL", &s.clases, "Clase laboral"},       {"NPUESTO_NO", &s.puestos, "Puesto"}};
    // The box names hold accented letters and need the UTF-8 conversion; the column names are
    // plain ASCII.
    for (const auto& k : cajas) emp.seleccion(QString::fromLatin1(k.columna), *k.texto, QString::fromUtf8(k.caja));
    // The consumption's own columns: no rights apply to them.
    kv::FiltroEmpleados com(QStringLiteral("COM"), kv::FiltroEmpleados::Derechos());
    com.seleccion(QStringLiteral("COM_Concesionario"), s.concesionarios, QStringLiteral("Concesionario"));
    com.seleccion(QStringLiteral("COM_Platillo"), s.platillos, QStringLiteral("Platillo"));
    // Both filters have to be valid before their conditions are put into the query, and the first
    // invalid one stops the report.
    for (const kv::FiltroEmpleados* f : {&emp, &com})
        if (!f->valido()) {
            kv::MsgBox(f->error(), kv::vbExclamation, titulo);
            return false;
        }
    const bool todasNominas = s.nominas.trimmed().isEmpty();
    const bool departamental = s.orden == SeleccionConsumos::Departamental;

    // The date range sits inside the joined subquery. In the outer WHERE it would discard the
    // employees without consumptions, whose consumption columns are null after the left join.
    QString sql = QStringLiteral(
        "SELECT EM.NTRAB, EM.NNOM, EM.NEMP, EM.NCCTO, EM.NDEP, EM.NCL, EM.NPUESTO_NO, EM.NNOMI, EM.NGRUPOS, EM.NVIGENTE,"
        " COM.COM_Concesionario, COM.COM_Fecha, COM.COM_Hora, COM.COM_Platillo, COM.PLA_Descripcion, COM.COM_Total, COM.COM_SubsidioAplicado"
        " FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN (SELECT * FROM [Comedor Consumos] INNER JOIN [Comedor Platillos]"
        " ON COM_Concesionario = PLA_Concesionario AND COM_Platillo = PLA_Codigo WHERE (COM_Fecha BETWEEN ? AND ?)) AS COM"
        " ON COM.COM_Empleado = EM.NTRAB");
    // Values are bound by position, so the two dates of the subquery come first and each filter's
    // values follow in the order its condition is appended.
    QVariantList valores{s.desde, s.hasta};
    QStringList condiciones;
    for (const kv::FiltroEmpleados* f : {&emp, &com})
        if (!f->condicion().isEmpty()) {
            // The parentheses keep an OR inside one filter from mixing with the AND that joins the
            // two.
            condiciones << QLatin1Char('(') + f->condicion() + QLatin1Char(')');
            valores += f->valores();
        }
    if (!condiciones.isEmpty()) sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    switch (s.orden) {
    case SeleccionConsumos::Alfabetico: sql += QStringLiteral(" ORDER BY EM.NNOM, EM.NTRAB, COM.COM_Fecha, COM.COM_Hora ASC"); break;
    case SeleccionConsumos::Departamental:
        // The three group keys lead the order so that each group's rows are adjacent. The employee
        // number after the name keeps two people with the same name apart.
        sql += QStringLiteral(" ORDER BY EM.NNOMI, EM.NCCTO, EM.NDEP, EM.NNOM, EM.NTRAB, COM.COM_Fecha, COM.COM_Hora ASC");
        break;
    default: sql += QStringLiteral(" ORDER BY EM.NTRAB, COM.COM_Fecha, COM.COM_Hora ASC"); break;
    }
    // Used only for the heading, as the filter has already taken the selection. A list such as
    // "1,2" is not a number, so it gives 0 and reads as all classes.
    const long clase = s.clases.trimmed().toLong();
    const QString parteClase = clase == 1 ? QStringLiteral("<SINDICALIZADO> ") : clase > 0 ? QStringLiteral("<CONFIANZA> ") : QStringLiteral("CL <TODOS>");

    nRecordset rs = kv::sql::abrir(c, sql, valores, kv::sql::Donde(QStringLiteral("COM_Reporte"), QStringLiteral("Reporte")));
    // A failed query leaves before the report is started, so there is no open report to close.
    if (!rs.ok()) return false;
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(s.titulo + QStringLiteral(" del día ") + RutinasAsistencia::Date2Str(s.desde, 12) + QStringLiteral(" al día ")
             + RutinasAsistencia::Date2Str(s.hasta, 12));
    if (departamental) p.AgregaEncabezado(QStringLiteral("Nomi|  Cc|   Dp           |Centro de costo").leftJustified(116));
    // Each heading over the values its column writes: the date with its time under "Fecha", the
    // dish under "Platillo", the amounts under theirs.
    p.AgregaEncabezadoEn(QStringLiteral("NOMI|CCTO|DEPTO|Empleado|Nombre|Fecha|Platillo|Importe|Subsidio"), {1, 6, 11, 17, 26, 56, 81, 111, 121});
    p.AgregaEncabezado(QString());

    // Builds the payroll part of a page heading. Buscar has to run before INONOM is read, because
    // the name comes from the cache entry it finds. When no payroll was selected the first page
    // leaves this part blank and later pages say that all are included.
    auto parteNomina = [&](long nomi, bool primeraPagina) {
        if (todasNominas) return primeraPagina ? QString() : QStringLiteral("NOM <TODAS>");
        nominas.Buscar(nomi);
        return QString::number(nomi) + (primeraPagina ? QStringLiteral("  ") : QStringLiteral(" ")) + nominas.INONOM;
    };
    QString grupo;
    // The first page needs its heading before any line is printed. The recordset is not advanced
    // here, so the loop below starts with this same row.
    if (!rs.eof()) {
        const long cc = long(rs.toLong(QStringLiteral("NCCTO"))), dp = long(rs.toLong(QStringLiteral("NDEP")));
        if (departamental && cctos.Buscar(cc, dp))
            grupo = QString::number(cc) + QStringLiteral("  ") + QString::number(dp) + QLatin1Char(' ') + cctos.m_sNomCompleto;
        p.FechaEncabezado(parteNomina(long(rs.toLong(QStringLiteral("NNOMI"))), true) + QLatin1Char(' ') + parteClase
                          + QStringLiteral("   ") + grupo);
    }

    Sumas dep, total;
    long nomiAnt = 0, ccAnt = 0, depAnt = 0;
    bool abierto = false; // a group of the departmental order is open
    // No employee yet, so that the first row kept prints its employee columns.
    qint64 empAnt = -1;
    QDateTime horaAnt;
    bool nuevaPagina = false;
    for (; !rs.eof(); rs.moveNext()) {
        if (p.Cancelado()) break;
        const long nomi = long(rs.toLong(QStringLiteral("NNOMI")));
        const long ccto = long(rs.toLong(QStringLiteral("NCCTO")));
        const long depto = long(rs.toLong(QStringLiteral("NDEP")));
        const QString grupos = rs.text(QStringLiteral("NGRUPOS"));
        // The grouping number is a position in NGRUPOS counted from 1. With "SNS", group 2 reads
        // "N" and the employee is dropped, while group 3 reads "S" and stays. A position past the
        // end reads as empty text, which is not "N", so that employee stays as long as the text
        // holds some "S".
        if (agrupa && (!grupos.contains(QLatin1Char('S')) || grupos.mid(s.agrupador - 1, 1) == QLatin1String("N"))) continue;
        // Rows are dropped here and below before the group test, so a department whose rows are
        // all dropped never opens a page.
        if (!RutinasAsistencia::ValidaCCTOPorUsuario(ccto, depto, false)) continue;
        const bool vigente = rs.toBool(QStringLiteral("NVIGENTE"));
        if ((s.imprimir == SeleccionConsumos::Vigentes && !vigente) || (s.imprimir == SeleccionConsumos::Bajas && vigente)) continue;

        if (departamental && (!abierto || nomi != nomiAnt || ccto != ccAnt || depto != depAnt)) {
            if (cctos.Buscar(ccto, depto))
                grupo = QString::number(ccto) + QLatin1Char(' ') + QString::number(depto) + QLatin1Char(' ') + cctos.m_sNomCompleto;
            // The previous group's total must be printed before its sums are reset below, and
            // while its page is still the current one.
            if (dep.lineas > 0) reporte::bloqueTotal(p, dep, true);
            // Every group opens its page under its own heading, also after a payroll or a cost centre
            // that had nothing to total; only a first group of department 0 stays on the first page.
            nuevaPagina = abierto || depto != 0;
            abierto = true;
            nomiAnt = nomi;
            ccAnt = ccto;
            depAnt = depto;
            dep = Sumas();
        }
        const qint64 ntrab = rs.toLong(QStringLiteral("NTRAB"));
        const bool conConsumo = !rs.isNull(QStringLiteral("COM_Fecha"));
        const QDateTime hora = conConsumo ? rs.toDateTime(QStringLiteral("COM_Hora")) : QDateTime();
        // The kind of line decides how much is repeated: 0 prints employee, date and dish, 1
        // leaves out the employee, and 2 prints only the dish and its amounts. An employee with
        // two dishes at 13:05:10 and one at 14:00:00 gives 0, 2, 1.
        const int tipo = ntrab != empAnt ? 0 : (hora == horaAnt ? 2 : 1);
        empAnt = ntrab;
        horaAnt = hora;
        const long platillo = long(rs.toLong(QStringLiteral("COM_Platillo")));
        // An employee without consumptions comes as one row of nulls from the left join and must
        // not count as a line.
        if (conConsumo && platillo > 0) {
            Sumas l{rs.toDouble(QStringLiteral("COM_Total")), rs.toDouble(QStringLiteral("COM_SubsidioAplicado")), 1};
            dep.suma(l);
            total.suma(l);
        }
        // The page break waits until here so that the closing total stays on the old page. It
        // comes before the skip below, so a group in which nobody consumed anything still gets its
        // page.
        if (nuevaPagina) {
            p.NuevaPagina();
            p.FechaEncabezado(parteNomina(nomi, false) + QStringLiteral("  ") + parteClase + QStringLiteral("   ") + grupo);
            nuevaPagina = false;
        }
        if (!conConsumo) continue;
        p.SaltoLinea();
        if (tipo == 0) {
            // A blank after the payroll and the centre keeps each key under its heading.
            p.ImprimeNumero(double(nomi), 4, 0, false, false, 0, 1);
            p.ImprimeNumero(double(ccto), 3, 0, false, false, 0, 1);
            p.ImprimeNumero(double(depto), 3, 0, false, false, 0);
            p.ImprimeNumero(double(ntrab), 9, 0, false, false, 13);
            p.Imprime(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')), 30, 24);
        }
        if (tipo <= 1) {
            // The date and its time as one field: the time stands under the date's heading.
            const QString fecha = RutinasAsistencia::Date2Str(rs.toDate(QStringLiteral("COM_Fecha")), 12);
            p.Imprime(fecha.leftJustified(10) + RutinasAsistencia::Hora2Str(hora.time()), 24, 56);
        }
        p.Imprime(QString::number(platillo) + QLatin1Char(' ') + rs.text(QStringLiteral("PLA_Descripcion")), 30, 81);
        p.ImprimeNumero(rs.toDouble(QStringLiteral("COM_Total")), 6, 2, false, false, 112);
        p.ImprimeNumero(rs.toDouble(QStringLiteral("COM_SubsidioAplicado")), 6, 2, false, false, 122);
    }
    // A cancelled report is still closed, but without totals, which would cover only part of the
    // rows. It returns true: false is kept for a refused selection or a failed query.
    if (p.Cancelado()) {
        p.TerminaReporte();
        return true;
    }
    if (total.lineas > 0) {
        if (departamental) {
            // The last group has no following change of group to trigger its total, so it is
            // printed after the loop. The other orders have no groups and print the overall sums
            // instead.
            if (dep.lineas > 0) reporte::bloqueTotal(p, dep, true);
        } else {
            reporte::bloqueTotal(p, total, false);
        }
    }
    p.TerminaReporte();
    return true;
}

} // namespace kv::production::comedor
