/*
 * Prints the captured vacations of a period in one of two layouts chosen by the edition. The entry
 * method checks the dates, turns the selection into one SQL condition with its values, and passes
 * both to the layout's method. That method opens the recordset, builds a run object over it, and
 * calls the run's heading, row and closing steps in that order. Both runs read rows forward only
 * and treat neighbouring rows of one employee and start date as one entry, so they depend on the
 * ORDER BY chosen here. Counts and day sums reach the class through references held by the run.
 */
#include "reports/verification/VerificadorVacaciones.h"

#include "attendance/CapturaVacaciones.h"
#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCatClasesLaborales.h"
#include "core/tConfigEmpresa.h"

#include <QHash>

#include <array>

namespace kv::reports {

namespace {
const QString kVacModulo = QStringLiteral("REP_VACACIONES");
namespace RA = RutinasAsistencia;

using vacSaldos = std::array<double, 10>;

// The LEFT JOIN keeps vacations whose employee is no longer in the catalogue; their employee
// columns arrive null. `cond` must begin with its own WHERE, and `valores` must follow the order
// of its question marks.
nRecordset vacLeer(const QString& cond, const QVariantList& valores, const QString& rutina)
{
    return kv::sql::abrir(QStringLiteral(" SELECT MA.*, NNOM, NCCTO, NDEP, NNOMI, NCL, NEMPFECA, NEMPFECB, NFECANT, NVIGENTE, "
                                         "NDATOS_ADICIONALES FROM [REGISTRO DE VACACIONES] AS MA "
                                         "LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = MA.VAC_EMPCVE ")
                              + cond,
                          valores, {kVacModulo, rutina});
}

void vacVacias(sPrinter& p, int n)
{
    for (int i = 0; i < n; ++i) p.Imprime(QString());
}

// The group header of the department order: payroll, cost centre and department, the full name.
void vacEncabezado(sPrinter& p, verif::NombreDepartamento& nombre, long nomi, long cc, long dep)
{
    const QString completo = nombre(cc, dep);
    // Starts a new page when fewer than 6 lines remain, so the heading is not left at the foot of
    // a page without rows beneath it.
    if (p.LineasRestantes() < 6) p.NuevaPagina();
    p.SaltoLinea();
    // Style 11 covers the heading line only; style 12 is set again before the rows that follow.
    p.Estilo(11);
    p.ImprimeNumero(nomi, 4, 0, false, false, 0, 1);
    p.ImprimeNumero(cc, 2, 0, false, false, 0, 1);
    p.ImprimeNumero(dep, 2, 0, false, false, 0, 2);
    p.Imprime(completo, 37, 13);
    p.SaltoLinea();
    p.Estilo(12);
    p.SaltoLinea();
}

} // namespace

// The counts are cleared before any check, so a refused run leaves zeros rather than the figures
// of the previous one. The period is checked first, then the selection; either one ends the run
// before anything is read.
bool VerificadorVacaciones::imprimir(Opciones& o, int edicion)
{
    m_empleados = m_vacaciones = 0;
    m_dias = 0;
    if (!periodoCorrecto(o.inicio, o.fin, o.titulo)) return false;
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    if (!filtrar(filtro, o.intervalos(), o.titulo)) return false;
    const QVariant del = Sql::fechaParam(o.inicio), al = Sql::fechaParam(o.fin);
    QString cond;
    QVariantList valores;
    if (edicion == Insta::kEdicionZeltamora) {
        // Every vacation that overlaps the period.
        cond = QStringLiteral(" WHERE (VAC_FECHA <= ? AND (VAC_FFIN >= ? OR VAC_FECHA >= ?))");
        // The values follow the placeholders: end, start, start. For 1 to 31 March, a vacation
        // from 25 February to 3 March enters because it ends after the 1st. One starting on 10
        // March with no end date enters through the second half of the OR.
        valores << al << del << del;
    } else {
        cond = QStringLiteral(" WHERE VAC_FECHA BETWEEN ? AND ?");
        valores << del << al;
    }
    // The filter's values go after the dates because its condition is appended after theirs; the
    // two lists have to grow in the same order.
    if (!filtro.condicion().isEmpty()) {
        cond += QStringLiteral(" AND ") + filtro.condicion();
        valores += filtro.valores();
    }
    // Rows whose employee is gone sort as they print, with zeros and no name, on both engines.
    switch (o.orden) {
    // Each order includes both employee and start date, which puts rows of the same entry next to
    // each other. The runs merge only neighbouring rows, so dropping either key would split
    // entries.
    case verif::Alfabetico: cond += QStringLiteral(" ORDER BY COALESCE(NNOM, ''), MA.VAC_EMPCVE, VAC_FECHA ASC"); break;
    case verif::Departamental:
        // Payroll, cost centre and department lead the sort because the breaks are found by
        // passing rows in sequence; an unsorted group would get its header more than once.
        cond += QStringLiteral(" ORDER BY COALESCE(NNOMI, 0), COALESCE(NCCTO, 0), COALESCE(NDEP, 0), MA.VAC_EMPCVE, VAC_FECHA ASC");
        break;
    case FechaCaptura: cond += QStringLiteral(" ORDER BY VAC_FECHA, COALESCE(NNOM, ''), MA.VAC_EMPCVE ASC"); break;
    default: cond += QStringLiteral(" ORDER BY MA.VAC_EMPCVE, VAC_FECHA ASC"); break;
    }
    return edicion == Insta::kEdicionZeltamora ? edicion751(o, cond, valores) : estandar(o, edicion, cond, valores);
}

namespace {
// One run of the standard listing: its caches, the department breaks, the open employee with his
// day total, and the report's counts.
struct vacCorrida {
    const VerificadorVacaciones::Opciones& o;
    nRecordset& rs;
    bool extra; // seniority and entitlement: outside the standard edition
    int &empleados, &vacaciones;
    double& diasTotal;
    sPrinter& p = kv::printer();
    tCacheCCostos cctos;
    tCatClasesLaborales clases;
    // Members are initialised in declaration order, so `cctos` has to stay above this line, and
    // `p` and `final` above `corte`, whose initialiser uses them.
    verif::NombreDepartamento nombreDepto {cctos};
    bool departamental = o.orden == verif::Departamental;
    bool final = false; // the department order's closing totals
    verif::CorteCuentas corte {verif::imprimeTotales(p, final)};
    // Taken once, so every employee's seniority is measured to the same day even if printing runs
    // past midnight. It is today's date, not the end of the period.
    QDate hoy = QDate::currentDate();
    double contador = 0; // the open employee's days
    // -1 means that no employee has been opened yet; it keeps a day total from being printed
    // before the first one.
    long ultimo = -1;
    bool hayFila = false;

    vacCorrida(const VerificadorVacaciones::Opciones& op, nRecordset& r, bool ex, int& emp, int& vac, double& d)
        : o(op), rs(r), extra(ex), empleados(emp), vacaciones(vac), diasTotal(d)
    {
        cctos.Leer();
        clases.Leer();
    }
    void siguiente();
    void documento();
    void totalDias();
    // The employee's part of his first line, under its department's header when one is due.
    void empleado(long e, long nomi, long cc, long dep, bool encabezado);
    // An entry: the rows of one employee and start date are one, the last row's values and
    // every row's days.
    void entrada(long e);
    void filas();
    // The last employee's day total and the closing totals, when something was counted.
    void cierre();
};

// Rows are advanced only through here, so `hayFila` stays in step with the recordset and the loops
// can test it instead of the cursor.
void vacCorrida::siguiente()
{
    rs.moveNext();
    hayFila = !rs.eof();
}

// Headings and positions pair up one by one, with 0 for the blank headings. In the second line
// "Años" is the eighth piece and takes 118, the column where `entrada` prints the years. Moving a
// value therefore means moving its position here.
void vacCorrida::documento()
{
    verif::iniciaDocumento(p, o);
    p.AnchosColumnas(QStringLiteral("7,7,7,10,40,12,9,12,10,10,10,10"));
    // Each heading over the values the lines write at their columns.
    p.AgregaEncabezadoEn(QStringLiteral("NOMI|CC|Dp|Empleado |N o m b r e                                   |          |    V  a  c  a  c  i  o  n  e  s| | |  |")
                             + (extra ? QStringLiteral("Antig.|  |Días") : QString()),
                         {1, 6, 9, 12, 22, 0, 68, 0, 0, 0, 118, 0, 129});
    p.AgregaEncabezadoEn(QStringLiteral("    |     |         |                  |           |                Fecha       Días    Regresa   Pagar en | ")
                             + (extra ? QStringLiteral("Aniv.  |Años|Días| Tocan") : QString()),
                         {0, 0, 0, 0, 0, 55, 108, 118, 123, 129});
}

// Prints `contador` without clearing it; the caller decides when a new sum begins.
void vacCorrida::totalDias()
{
    p.Imprime(QStringLiteral("Total días: "), 0, 67);
    p.ImprimeNumero(contador, 6);
    p.SaltoLinea();
    p.SaltoLinea();
}

// Prints without ending the line, because `entrada` completes it with the employee's first
// vacation. It reads the name from the current row, so it must run before `entrada` moves on.
void vacCorrida::empleado(long e, long nomi, long cc, long dep, bool encabezado)
{
    if (encabezado) vacEncabezado(p, nombreDepto, nomi, cc, dep);
    if (!departamental) {
        p.ImprimeNumero(nomi, 4, 0, false, false, 0, 1);
        p.ImprimeNumero(cc, 2, 0, false, false, 0, 1);
        p.ImprimeNumero(dep, 2, 0, false, false, 0, 2);
    }
    ++empleados;
    // Under "Empleado" in every order (the departmental one has no payroll, centre and department here).
    p.ImprimeNumero(e, 7, 0, false, false, departamental ? 13 : 0, 2);
    p.Imprime(verif::nombreEmpleado(rs), 44, 10);
    ultimo = e;
}

void vacCorrida::entrada(long e)
{
    // Whatever belongs to the employee is read before the loop, because afterwards the cursor is
    // already on the next entry or past the end.
    const bool huerfano = rs.isNull(QStringLiteral("NNOM"));
    const QDate fecha = rs.toDate(QStringLiteral("VAC_FECHA"));
    const CapturaVacaciones::Antiguedad antig = CapturaVacaciones::calculaAntiguedad(
        rs.toDate(QStringLiteral("NEMPFECA")), rs.toDate(QStringLiteral("NFECANT")), rs.toDate(QStringLiteral("NEMPFECB")), hoy);
    const int clase = int(rs.toLong(QStringLiteral("NCL")));
    double dias = 0;
    int septimos = 0;
    QDate pago;
    double aniv = 0;
    // The first pass always matches, since the employee and date come from the current row, so
    // each call consumes at least one row and `filas` cannot stall. With two rows of 3 and 2 days,
    // the line shows 2, the sums grow by 5 and one vacation is counted.
    while (hayFila && long(rs.toLong(QStringLiteral("VAC_EMPCVE"))) == e && rs.toDate(QStringLiteral("VAC_FECHA")) == fecha) {
        dias = rs.toDouble(QStringLiteral("VAC_DIAS"));
        septimos = int(rs.toLong(QStringLiteral("VAC_7MOS")));
        pago = rs.toDate(QStringLiteral("VAC_FPAG"));
        aniv = rs.toDouble(QStringLiteral("VAC_DIAS1"));
        contador += dias;
        diasTotal += dias;
        siguiente();
    }
    // A further entry of the employee starts at the entry's own columns, under its headings.
    p.Imprime(RA::Date2Str(fecha, 14), 12, 67);
    if (dias > 0) {
        // Whole days print without decimals and others with one: 6 as 6, 4.5 as 4.5.
        p.ImprimeNumero(dias, 4, dias == qint64(dias) ? 0 : 1, false, false, 81);
        // The start date counts as the first day off, so adding the days gives the day of return:
        // 4 March with 6 days and 1 in VAC_7MOS gives 11 March. A fraction of a day is cut off
        // before adding.
        p.Imprime(RA::Date2Str(fecha.addDays(qint64(dias) + septimos), 12), 10, 88);
        p.Imprime(RA::Date2Str(pago, 12), 10, 99);
        if (extra) {
            p.ImprimeNumero(aniv, 6, aniv == qint64(aniv) ? 0 : 1, false, false, 106);
            // Seniority and entitlement need the employee's dates and class.
            if (!huerfano) {
                int anios = antig.anios;
                p.ImprimeNumero(antig.anios, 4, 0, false, false, 118);
                p.ImprimeNumero(antig.dias, 4, 0, false, false, 123);
                p.ImprimeNumero(clases.IPVDIAS(clase, anios, 1).toDouble(), 4, 0, false, false, 130);
            }
        }
        // Only entries whose last row has days are counted. The same step feeds the department
        // counts in `corte` and the plain count, which `cierre` uses in the other orders.
        ++vacaciones;
        corte.suma() += 1;
    } else {
        p.Imprime(QString(), 16, 46);
    }
    p.SaltoLinea();
}

void vacCorrida::filas()
{
    hayFila = !rs.eof();
    while (hayFila) {
        // Cancelling only stops the reading: `cierre` still prints the totals reached so far and
        // the report is ended normally.
        if (verif::cancelado(p)) break;
        const long nomi = long(rs.toLong(QStringLiteral("NNOMI"))), cc = long(rs.toLong(QStringLiteral("NCCTO"))),
                   dep = long(rs.toLong(QStringLiteral("NDEP")));
        // These tests use the employee's data, which the rows of one entry share, so checking the
        // first row is enough and `entrada` does not repeat them.
        if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2)
            || !pasaEstatus(o.imprimir, rs.value(QStringLiteral("NVIGENTE")))) {
            siguiente();
            continue;
        }
        const long e = long(rs.toLong(QStringLiteral("VAC_EMPCVE")));
        // The previous employee's day total belongs to him: before the totals of the groups he closes.
        if (e != ultimo && !o.compacta && ultimo != -1) {
            totalDias();
            // In the compact form this reset is never reached, so the sum runs on to the end.
            // Employees with 6 and 10 days give a single closing total of 16 there, against 6 and
            // then 10 in the full form.
            contador = 0;
        }
        bool encabezado = false;
        if (departamental) {
            // The header question is put before `fila` takes in the new row, and the answer is
            // kept until the employee's line is printed.
            encabezado = verif::pideEncabezado(corte, {nomi, cc, dep});
            corte.fila({nomi, cc, dep});
        }
        if (e != ultimo) empleado(e, nomi, cc, dep, encabezado);
        entrada(e);
    }
}

void vacCorrida::cierre()
{
    if (departamental ? verif::cuentaCentro(corte) <= 0 : vacaciones <= 0) return;
    p.SaltoLinea();
    totalDias();
    if (departamental) {
        // Set before `cierraTodo`, because the totals it triggers come from the printer that
        // `corte` was built with, which was given this flag.
        final = true;
        corte.cierraTodo();
    } else {
        p.Imprime(QStringLiteral("Total vacaciones :") + QString::number(vacaciones), 25, 30);
        p.Imprime(QStringLiteral("Empleados :") + QString::number(empleados), 15, 55);
        p.SaltoLinea();
    }
}
} // namespace

bool VerificadorVacaciones::estandar(Opciones& o, int edicion, const QString& cond, const QVariantList& valores)
{
    nRecordset rs = vacLeer(cond, valores, QStringLiteral("Reporte"));
    // A failed read leaves here before the run object exists, so no document has been started.
    if (!rs.ok()) return false;
    vacCorrida c(o, rs, edicion != 0, m_empleados, m_vacaciones, m_dias);
    c.documento();
    c.filas();
    c.cierre();
    c.p.TerminaReporte();
    return true;
}

namespace {
// The balances of the vacation year IP_ANIOVAC by employee, read in employee order.
QHash<long, vacSaldos> vacCargarSaldos()
{
    QHash<long, vacSaldos> saldos;
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT ATRAB, VPER1_ANT_SALDO, VPER2_ANT_SALDO, VPER1_ACT_SALDO, VPER2_ACT_SALDO, QPER1_ANT_SALDO, QPER2_ANT_SALDO, "
                       "QPER1_ACT_SALDO, QPER2_ACT_SALDO, QNOR_SALDO, DECO_SALDO FROM [Vacaciones Control] WHERE IPYEAR = ? ORDER BY ATRAB"),
        {ConfigEmpresa().IP_ANIOVAC}, {kVacModulo, QStringLiteral("CargarVacacionesControl")});
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        vacSaldos v {};
        // Columns are taken by position, skipping ATRAB at 0. The SELECT order thus fixes the
        // layout that `entrada` relies on: 0 to 3 for the "Vac" balances, 4 to 7 for "QVac", 8 for
        // "QNor" and 9 for "DEco".
        for (int i = 0; i < 10; ++i) v[size_t(i)] = rs.value(i + 1).toDouble();
        saldos.insert(long(rs.toLong(QStringLiteral("ATRAB"))), v);
    }
    return saldos;
}
} // namespace

namespace {
// An entry of edition 751: the start date's rows, each split into its day buckets.
struct vacEntrada751 {
    QDate fecha, ffin;
    int septimos = 0;
    QString docto;
    bool primera = true; // the first bucket printed carries the dates
};

// One run of edition 751: its balances, caches, the open employee and his balance.
struct vacCorrida751 {
    const VerificadorVacaciones::Opciones& o;
    nRecordset& rs;
    int& empleados;
    double& diasTotal;
    // Held by reference, so the map must outlive the run; `edicion751` declares it before the run
    // object.
    const QHash<long, vacSaldos>& saldos;
    int anchoCC = 0, anchoDep = 0;
    sPrinter& p = kv::printer();
    tCacheCCostos cctos;
    verif::NombreDepartamento nombreDepto {cctos};
    bool departamental = o.orden == verif::Departamental;
    // Its lines are never counted: only the headers of the department order show.
    verif::CorteCuentas corte {{}};
    long ultimo = -1;
    vacSaldos saldo {};
    bool hayFila = false;

    vacCorrida751(const VerificadorVacaciones::Opciones& op, nRecordset& r, const QHash<long, vacSaldos>& s, int& emp, double& d)
        : o(op), rs(r), empleados(emp), diasTotal(d), saldos(s)
    {
        const QString fmto = ConfigEmpresa().CCDP_FMTO;
        // The lengths of parts 1 and 2 of the configured format set the widths to which centre and
        // department numbers are padded.
        anchoCC = int(RA::GetCuenta(fmto, 1).size());
        anchoDep = int(RA::GetCuenta(fmto, 2).size());
        cctos.Leer();
    }
    void siguiente();
    void documento();
    void empleado(long e, long nomi, long cc, long dep, bool encabezado);
    // A bucket with days: its line (the dates on the entry's first, the four periods' days when
    // it has them) and its balance line.
    void cubeta(vacEntrada751& en, const char* etiqueta, double dias, const double* cuatro, const double* saldos4, double saldoUno);
    // The rows of one employee and start date. A further entry of the employee starts at the
    // entry's own columns, under its headings.
    void entrada(long e);
    void filas();
    void total();
};

void vacCorrida751::siguiente()
{
    rs.moveNext();
    hayFila = !rs.eof();
}

void vacCorrida751::documento()
{
    verif::iniciaDocumento(p, o);
    // one width per heading, each starting at the column its field prints in
    p.AnchosColumnas(QStringLiteral("5,4,4,3,10,36,6,9,9,5,5,6,6,6,6,20"));
    // The widths add up to the print columns: the first six make 62, so "Tipo" starts at 63, where
    // `cubeta` prints its label. Changing one width shifts every heading to its right.
    p.AgregaEncabezado(QString::fromUtf8("NOMI| Cc| Dp|Cl| Empleado|N o m b r e                        |Tipo |F.Inicio|F. F i n|Días|7Mo.|1ºAnt|2ºAnt|1ºAct|2ºAct|Oficio                "));
}

void vacCorrida751::empleado(long e, long nomi, long cc, long dep, bool encabezado)
{
    if (encabezado) vacEncabezado(p, nombreDepto, nomi, cc, dep);
    if (!departamental) {
        p.ImprimeNumero(nomi, 4, 0, false, false, 0, 1);
        p.Imprime(RA::PadCero(qlonglong(cc), anchoCC), 3, 6);
        p.Imprime(RA::PadCero(qlonglong(dep), anchoDep), 3, 10);
        p.Imprime(QString::number(rs.toLong(QStringLiteral("NCL"))), 2, 14);
    }
    ++empleados;
    // Loaded once per employee, with zeros for one who has no control row. The balance is printed
    // as stored and is not reduced by the vacations listed.
    saldo = saldos.value(e, vacSaldos {});
    p.ImprimeNumero(e, 9, 0, false, false, 17);
    p.Imprime(verif::nombreEmpleado(rs), 35, 27);
    ultimo = e;
}

// A bucket without days returns before touching `primera`, so the dates pass to the first bucket
// that does print. `cuatro` and `saldos4` are given together for the four-period buckets; the
// single ones pass null for both and use `saldoUno`.
void vacCorrida751::cubeta(vacEntrada751& en, const char* etiqueta, double dias, const double* cuatro, const double* saldos4, double saldoUno)
{
    if (dias <= 0) return;
    p.Imprime(QString::fromLatin1(etiqueta), 5, 63);
    if (en.primera) {
        p.Imprime(en.fecha.toString(QStringLiteral("dd/MM/yy")), 8, 69);
        p.Imprime(Sql::isZeroDate(en.ffin) ? QString() : en.ffin.toString(QStringLiteral("dd/MM/yy")), 8, 78);
    }
    p.ImprimeNumero(dias, 4, 0, false, false, 87);
    if (cuatro) {
        if (en.primera) p.ImprimeNumero(en.septimos, 4, 0, false, false, 92);
        // The four periods land at columns 97, 103, 109 and 115, and the balance line below uses
        // the same ones, so each balance stands under its days.
        for (int i = 0; i < 4; ++i) p.ImprimeNumero(cuatro[i], 5, 0, false, false, 97 + 6 * i);
    }
    p.Imprime(en.docto, 20, 121);
    p.SaltoLinea();
    p.Imprime(QStringLiteral("Sdo: "), 5, 63);
    if (saldos4)
        for (int i = 0; i < 4; ++i) p.ImprimeNumero(saldos4[i], 5, 0, false, false, 97 + 6 * i);
    else
        p.ImprimeNumero(saldoUno, 4, 0, false, false, 87);
    p.SaltoLinea();
    diasTotal += dias;
    en.primera = false;
}

// Unlike the standard listing, each row is printed on its own and shows its own dates. A row with
// 3 and 2 in the first two fields and 1 in the ninth prints "Vac" with 5 days and the dates, then
// "QNor" with 1 day and no dates, and adds 6 to the total.
void vacCorrida751::entrada(long e)
{
    const QDate fecha = rs.toDate(QStringLiteral("VAC_FECHA"));
    while (hayFila && long(rs.toLong(QStringLiteral("VAC_EMPCVE"))) == e && rs.toDate(QStringLiteral("VAC_FECHA")) == fecha) {
        double d[10];
        for (int i = 0; i < 10; ++i) d[i] = rs.toDouble(QStringLiteral("VAC_DIAS%1").arg(i + 1));
        vacEntrada751 en {fecha, rs.toDate(QStringLiteral("VAC_FFIN")), int(rs.toLong(QStringLiteral("VAC_7MOS"))),
                          rs.text(QStringLiteral("VAC_DOCTO"))};
        cubeta(en, "Vac: ", d[0] + d[1] + d[2] + d[3], d, saldo.data(), 0);
        cubeta(en, "QVac:", d[4] + d[5] + d[6] + d[7], d + 4, saldo.data() + 4, 0);
        cubeta(en, "QNor:", d[8], nullptr, nullptr, saldo[8]);
        cubeta(en, "DEco:", d[9], nullptr, nullptr, saldo[9]);
        siguiente();
    }
    // One line break closes the whole entry. It also ends the employee's line when none of his
    // buckets had days.
    p.SaltoLinea();
}

void vacCorrida751::filas()
{
    hayFila = !rs.eof();
    while (hayFila) {
        if (verif::cancelado(p)) break;
        const long nomi = long(rs.toLong(QStringLiteral("NNOMI"))), cc = long(rs.toLong(QStringLiteral("NCCTO"))),
                   dep = long(rs.toLong(QStringLiteral("NDEP")));
        // Rows with payroll 0 are left out, and with them the vacations whose employee is gone,
        // since their null payroll reads as 0.
        if (nomi == 0 || !pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2)
            || !pasaEstatus(o.imprimir, rs.value(QStringLiteral("NVIGENTE")))) {
            siguiente();
            continue;
        }
        bool encabezado = false;
        if (departamental) {
            encabezado = verif::pideEncabezado(corte, {nomi, cc, dep});
            corte.fila({nomi, cc, dep});
        }
        const long e = long(rs.toLong(QStringLiteral("VAC_EMPCVE")));
        if (e != ultimo) empleado(e, nomi, cc, dep, encabezado);
        entrada(e);
    }
}

// Printed even when no row qualified, in which case both figures are zero.
void vacCorrida751::total()
{
    vacVacias(p, 5);
    p.Imprime(QStringLiteral("Total General : "), 20, 27);
    p.Imprime(QString::number(empleados), 6, 63);
    p.ImprimeNumero(diasTotal, 4, 0, false, false, 87);
    p.SaltoLinea(1);
}
} // namespace

// Only the employee and day counts are handed to the run, so the count of vacations stays at the 0
// set by `imprimir`.
bool VerificadorVacaciones::edicion751(Opciones& o, const QString& cond, const QVariantList& valores)
{
    const QHash<long, vacSaldos> saldos = vacCargarSaldos();
    nRecordset rs = vacLeer(cond, valores, QStringLiteral("ReporteZeltamora"));
    if (!rs.ok()) return false;
    vacCorrida751 c(o, rs, saldos, m_empleados, m_dias);
    c.documento();
    c.filas();
    c.total();
    c.p.TerminaReporte();
    return true;
}

} // namespace kv::reports
