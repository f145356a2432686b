/*
 * Prints the absences listing of a date range: a query returns one run of rows per employee, the
 * day evaluation turns each run into classified days, and a scan counts the missed ones and looks
 * for a consecutive run. imprimir checks the selection, builds a Corrida, opens the report, loops
 * over the employees and ends with the totals and, when asked, the absenteeism page. The grouping
 * object calls back into the Corrida to print group totals and to mark a heading or page break as
 * due, which the next listed employee then prints. Counters on FaltasDiarias gather the figures
 * the absenteeism page divides.
 */
#include "reports/daily/FaltasDiarias.h"

#include "reports/daily/ComunDiarios.h"
#include "reports/daily/DiasEmpleado.h"

#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "personnel/ListadoEmpleados.h"
#include "reports/frame/CorteGrupos.h"

#include <QCoreApplication>
#include <cmath>

namespace kv::reports {

namespace {
// Passed as this report's name to the day evaluation and to both queries.
const QString dia_kModuloFaltas = QStringLiteral("REP_FALTASDIARIAS");
namespace RA = RutinasAsistencia;

} // namespace

// Adds three boxes to those the absence reports share; imprimir and detalleMovimientos later read
// the two text ones back by the same cajaAusencias identifiers, so the identifiers here and there
// must agree.
CajasReporte FaltasDiarias::cajas()
{
    CajasReporte c = cajasAusencias();
    c.push_back({cajaAusencias::Disponible2, Rol::Texto, "Disponible 2:"});
    c.push_back({cajaAusencias::Agrupador, Rol::Agrupador, "Agrupador"});
    c.push_back({cajaAusencias::Conceptos, Rol::Texto, "Incluir conceptos"});
    return c;
}

FaltasDiarias::Opciones::Opciones() : sel(cajas())
{
    sel.titulo = QStringLiteral("Reporte de faltas diarias");
}

FaltasDiarias::Cuerpo FaltasDiarias::cuerpo(int edicion)
{
    return edicion == Insta::kEdicionZeltamora ? Edicion751 : Estandar;
}

// Walks the days in date order with r as the length of the current run and q as the date that
// would continue it. A missed day in force continues the run only when its date is q; a rest day
// lengthens it without counting as missed. Missed Friday, rest Saturday and Sunday, missed Monday:
// r goes 1, 2, 3, 4 while faltas ends at 2, so K = 4 sets consecutivas. A worked day leaves q
// behind, so the next missed day starts again at 1.
FaltasDiarias::Escaneo FaltasDiarias::escanea(const std::vector<DiaEscaneo>& dias, int k)
{
    Escaneo e;
    int r = 0;
    QDate q;                     // the date a run expects next; null: none
    const QDate nadie(1899, 12, 31); // after a rest day from none: matches no real date
    QString linea;
    int enLinea = 0;
    for (const DiaEscaneo& d : dias) {
        if (d.falta && d.activo) {
            r = q.isNull() || q != d.fecha ? 1 : r + 1;
            // A run of K is reached also by its first day when K is 1.
            if (r == k) e.consecutivas = true;
            ++e.faltas;
            linea += RA::Date2Str(d.fecha, 14) + QLatin1Char(',');
            // Seven missed days give lines of 3, 3 and 1 dates; the last, incomplete one is added
            // after the loop.
            if (++enLinea == 3) {
                e.lineas << linea;
                linea.clear();
                enLinea = 0;
            }
            q = d.fecha.addDays(1);
        } else if (!d.falta && d.descanso) {
            // Equality is enough because r grows by one at a time and cannot jump over K. With K =
            // 0 it never matches, since r is at least 1 at both tests.
            if (++r == k) e.consecutivas = true;
            q = q.isNull() ? nadie : q.addDays(1);
        }
    }
    if (!linea.isEmpty()) e.lineas << linea;
    return e;
}

// One run of the absences report: its selection, caches, the departmental groups' missed days
// and the state of the page (a group heading due, a page break due).
struct FaltasDiarias::Corrida {
    Corrida(FaltasDiarias& r, Opciones& o_, Cuerpo c);
    QString sql(const QString& cond) const;
    void encabezados();
    void celdas(int n);
    void cierra(NivelGrupo n, const LlaveGrupo& k, int faltas);
    void cierraFinal(NivelGrupo n, const LlaveGrupo& k, int faltas);
    void abre(const LlaveGrupo& k);
    void encabezado(long nom, int cc, int dep);
    void empleado(nRecordset& rs);
    void linea751(long nom, int cc, int dep, long ntrab, const QString& nombre, const QString& datos, const Escaneo& e);
    void lineaEstandar(long nom, int cc, int dep, long ntrab, const QString& nombre, const Escaneo& e);
    void totalesFinales();
    bool ausentismo();

    // Counters that outlive the run are kept on rep; everything else here belongs to a single call
    // of imprimir.
    FaltasDiarias& rep;
    Opciones& o;
    SeleccionReporte& sel;
    const bool e751;
    const bool departamental, nivelNomina;
    // First and last date of the range, both included. S, E and N must stay declared above
    // evaluacion and escaneo, whose initializers use them: members are initialized in declaration
    // order.
    const QDate S, E;
    const int N;
    sPrinter& p = kv::printer();
    // Descriptions of the additional data keyed by slot and code; filled for edition 751 alone,
    // before the first employee is read.
    QHash<QPair<int, int>, QString> adicionales;
    DiasEmpleado evaluacion;
    tCacheCCostos cctos;
    // The days of the current employee, N entries overwritten for each one. The horizontal line
    // reads them again after the scan, so they must not be touched between the two.
    std::vector<DiaEscaneo> escaneo;
    CorteGrupos<int> grupos; // missed days
    // The last closed group, at first all zeros: the first employee opens only the levels that
    // differ from it, as every later one does from the group before him.
    LlaveGrupo cerrado;
    // The first two are set when a group opens and stay set until a heading is really printed, so
    // groups without a listed employee leave no heading and no blank page. final switches the
    // closing callback to the layout of the last totals.
    bool encabezadoDebido = false, salto = false, final = false;
};

// N counts both ends: from the 1st to the 7th daysTo gives 6 and N is 7. The two callbacks keep
// this object's address, so a Corrida must stay where it was built and not be copied or moved.
FaltasDiarias::Corrida::Corrida(FaltasDiarias& r, Opciones& o_, Cuerpo c)
    : rep(r), o(o_), sel(o_.sel), e751(c == Edicion751), departamental(o_.desglose == Departamental), nivelNomina(!o_.sinNomina),
      S(o_.sel.desde), E(o_.sel.hasta), N(int(S.daysTo(E)) + 1), evaluacion(S, E, dia_kModuloFaltas), escaneo(size_t(N)),
      grupos([this](NivelGrupo n, const LlaveGrupo& k, const int& faltas) { final ? cierraFinal(n, k, faltas) : cierra(n, k, faltas); },
             [this](NivelGrupo, const LlaveGrupo& k) { abre(k); })
{
}

// The date range sits inside the joined subquery, not in the WHERE, so an employee without day
// rows still comes back once with REG_FCH null. Each order keeps an employee's rows together and
// by date, which the evaluation needs to find where he ends. In departmental order the leading
// columns follow the group key; without the payroll level NNOMI is left out, otherwise a cost
// centre would be split among payrolls.
QString FaltasDiarias::Corrida::sql(const QString& cond) const
{
    // Employees of one name stay apart: the number comes before the date.
    const QString orden = o.desglose == Alfabetico         ? QStringLiteral(" ORDER BY NNOM, NTRAB, REG_FCH")
                          : departamental && o.sinNomina ? QStringLiteral(" ORDER BY NCCTO, NDEP, NNOM, NTRAB, REG_FCH")
                          : departamental                ? QStringLiteral(" ORDER BY NNOMI, NCCTO, NDEP, NNOM, NTRAB, REG_FCH")
                                                         : QStringLiteral(" ORDER BY NTRAB, REG_FCH");
    return QStringLiteral("SELECT EM.NTRAB, EM.NNOM, RM.REG_FCH, EM.NIMSS_MOVTOS, EM.MOVTOS, EM.NCCTO, EM.NDEP, EM.NNOMI, EM.NPUESTO_NO, "
                          "RM.REG_ESPER, RM.REG_ESVAC, RM.REG_ESSAN, RM.REG_ESINC, RM.REG_ENTRADA1, RM.REG_SALIDA1, RM.REG_ENTRADA2, "
                          "RM.REG_SALIDA2, EM.NDIASDESC, EM.NROLCVE, EM.NDATOS_ADICIONALES "
                          "FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN (SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH BETWEEN ? AND ?) AS RM "
                          "ON RM.REG_EMPCVE = EM.NTRAB WHERE ")
           + cond + orden;
}

void FaltasDiarias::Corrida::encabezados()
{
    p.IniciaReporte();
    p.Titulo(sel.titulo + QStringLiteral(" del día ") + RA::Date2Str(S, 12) + QStringLiteral(" al día ") + RA::Date2Str(E, 12));
    if (e751) {
        // This extra heading describes the group line written by encabezado, which is printed in
        // departmental order only.
        if (departamental)
            p.AgregaEncabezado(QStringLiteral(" Nomi Cc Dp        Centro de costo                                                                              Registro        Tipo      "));
        p.AgregaEncabezado(QStringLiteral("NOMI CCTO DEPTO Número.    Nombre                         Faltas     Días que faltó                          Registra        Tipo Asistencia         "));
        return;
    }
    if (o.horizontal) p.ConfiguraPagina(-1, -1, 2);
    p.AnchosColumnas(QStringLiteral("9,9,9,12,42,9,13,13,13,13,13,13,13,13,13,13,13,13,13,13,13,13,13"));
    // Each heading over the values the lines write (the widths only serve the empty cells).
    p.AgregaEncabezadoEn(QStringLiteral("NOMI|CCTO|DEPTO| Empleado|Nombre                               |Faltas  |Días que faltó                  "),
                         o.horizontal ? QList<int>{1, 5, 9, 13, 23, 61, 68} : QList<int>{1, 6, 11, 16, 28, 59, 70});
}

// Prints n empty cells, to move past the leading columns of the standard body before a total.
void FaltasDiarias::Corrida::celdas(int n)
{
    for (int i = 0; i < n; ++i) p.Imprime(QString());
}

// A group that closes with missed days prints its total; a cost centre only when the pages
// break by payroll or by cost centre.
void FaltasDiarias::Corrida::cierra(NivelGrupo n, const LlaveGrupo& k, int faltas)
{
    // Recorded even when the department had no missed days, and so before the early return: abre
    // compares the next key with this one to decide on the heading and the page break.
    if (n == NivelGrupo::Departamento) cerrado = k;
    if (faltas <= 0) return;
    if (n == NivelGrupo::Departamento) {
        p.SaltoLinea();
        const QString t = QStringLiteral("Total Departamento ") + QString::number(k.dep) + QStringLiteral(": ");
        if (e751) {
            p.Imprime(t + QString::number(faltas), 30, 30);
        } else {
            celdas(1);
            p.SaltoLinea();
            celdas(4);
            p.Imprime(t, 30);
            p.ImprimeNumero(faltas, 4);
        }
    } else if (n == NivelGrupo::CentroCosto) {
        if (o.saltoPor != PorNomina && o.saltoPor != PorCentroCosto) return;
        const QString t = QStringLiteral("Total Centro de costo ") + QString::number(k.cc) + QStringLiteral(": ");
        if (e751) {
            p.Imprime(t + QString::number(faltas), 30, 30);
        } else {
            celdas(4);
            p.Imprime(t, 30);
            p.ImprimeNumero(faltas, 4);
        }
    } else {
        // Without the payroll level the key's payroll is 0 for every employee, so no change of
        // payroll closes this level during the listing; at the end cierraFinal leaves it out.
        if (!e751) celdas(4);
        p.Imprime(QStringLiteral("Total Nómina ") + QString::number(k.nomina) + QStringLiteral(": ") + QString::number(faltas), 30, e751 ? 30 : 26);
    }
    p.SaltoLinea();
}

// The last groups' totals, in their own layout: each of the three levels (the payroll's only with
// the payroll level) that had missed days, also when the last cost centre had none.
void FaltasDiarias::Corrida::cierraFinal(NivelGrupo n, const LlaveGrupo& k, int faltas)
{
    const int col = e751 ? 30 : 22;
    // The separating line is due when the last department or the rest of its cost centre had
    // missed days. With 5 days in earlier departments and 0 in the last, 5 + 0 > 0 gives the line,
    // the department's total is skipped and the cost centre's still prints below it.
    if (n == NivelGrupo::Departamento && grupos.suma(NivelGrupo::CentroCosto) + faltas > 0) p.SaltoLinea();
    if (faltas <= 0) return;
    if (n == NivelGrupo::Departamento) {
        if (!e751) celdas(4);
        p.Imprime(QStringLiteral("Total departamento ") + QString::number(k.dep) + QLatin1Char(':'), 25, col);
        p.ImprimeNumero(faltas, 4);
        p.SaltoLinea();
    } else if (n == NivelGrupo::CentroCosto) {
        if (!e751) celdas(4);
        p.Imprime(QStringLiteral("Total Centro de costo ") + QString::number(k.cc) + QLatin1Char(':'), 25, col);
        p.ImprimeNumero(faltas, 4);
        p.SaltoLinea();
    } else if (nivelNomina) {
        if (!e751) celdas(4);
        p.Imprime(QStringLiteral("Total Nómina ") + QString::number(k.nomina) + QLatin1Char(':'), 25, col);
        p.Imprime(QString::number(faltas), 4);
        p.SaltoLinea();
    }
}

// A changed group always gets its heading before its first listed employee. The page breaks
// where the chosen level changes; by cost centre only when the payroll stays.
void FaltasDiarias::Corrida::abre(const LlaveGrupo& k)
{
    // A key equal to the last closed one needs no new heading; this also covers a first employee
    // whose payroll, cost centre and department are all 0.
    if (k == cerrado) return;
    encabezadoDebido = true;
    const bool otraNomina = k.nomina != cerrado.nomina;
    // With the payroll level off both keys carry payroll 0, so this choice never breaks the page,
    // while a break by cost centre is then free to act on each change of centre.
    if (o.saltoPor == PorNomina && otraNomina) salto = true;
    if (o.saltoPor == PorCentroCosto && !otraNomina && k.cc != cerrado.cc) salto = true;
    if (o.saltoPor == PorDepartamento && k.dep != cerrado.dep) salto = true;
}

// Prints the heading of the group the current employee belongs to, on a new page when a break is
// pending. It clears both pending flags, so it runs once per opened group, at that group's first
// listed employee.
void FaltasDiarias::Corrida::encabezado(long nom, int cc, int dep)
{
    if (salto) {
        p.NuevaPagina();
        salto = false;
    } else {
        p.SaltoLinea();
    }
    // Keeps the heading from being left alone at the foot of a page, apart from its employees.
    if (p.LineasRestantes() < 7) p.NuevaPagina();
    p.Estilo(11);
    if (p.LineasRestantes() < 6) p.NuevaPagina();
    p.SaltoLinea();
    p.Estilo(11);
    const int ancho = e751 ? 2 : 4;
    p.ImprimeNumero(nivelNomina ? double(nom) : 0.0, 4);
    if (e751) p.Espacios(1);
    p.ImprimeNumero(cc, ancho);
    if (e751) p.Espacios(1);
    p.ImprimeNumero(dep, ancho);
    // The name one column right of the three numbers, so they never touch.
    p.Imprime(cctos.Buscar(cc, dep) ? cctos.m_sNomCompleto : QString(), 37, 14);
    p.SaltoLinea();
    p.Estilo(12);
    p.SaltoLinea();
    p.Estilo(12);
    encabezadoDebido = false;
}

// One employee: his rows are read (rs left on the next one's first row), his missed days counted
// and, when they reach what was asked, his line printed.
void FaltasDiarias::Corrida::empleado(nRecordset& rs)
{
    // The fields needed later are copied now because evalua moves rs on to the next employee; read
    // after that call, they would belong to someone else.
    const long ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    const QString datos = rs.text(QStringLiteral("NDATOS_ADICIONALES"));
    // Skipping still has to consume the employee's rows: the loop in imprimir does not advance rs
    // itself and would otherwise meet the same employee forever.
    if (!sel.adicionalesCoinciden(datos)) {
        while (!rs.eof() && long(rs.toLong(QStringLiteral("NTRAB"))) == ntrab) rs.moveNext();
        return;
    }
    const long nom = long(rs.toLong(QStringLiteral("NNOMI")));
    const int cc = int(rs.toLong(QStringLiteral("NCCTO"))), dep = int(rs.toLong(QStringLiteral("NDEP")));
    const QString nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
    // Without the payroll level the groups are cost centre and department alone.
    if (departamental) grupos.fila({nivelNomina ? nom : 0, cc, dep});
    // Only the standard body can print the absenteeism page, so edition 751 leaves m_diasVigentes
    // at 0. The days are added before the tests on K: they are the base of the ratio for every
    // employee who passed the filters, listed or not.
    if (!e751) {
        // Calendar days in force, from MOVTOS.
        QString movtos = rs.text(QStringLiteral("MOVTOS"));
        std::vector<bool> vigentes(size_t(N) + 1, false);
        RA::GetDiasMovimientos_IMSS(S, E, movtos, vigentes, true);
        for (int k = 0; k < N; ++k) rep.m_diasVigentes += vigentes[size_t(k)] ? 1 : 0;
    }
    evaluacion.evalua(rs);
    // evaluacion was built on the same S and E, so its list holds the same N days that escaneo is
    // sized for.
    for (int k = 0; k < N; ++k) {
        const DiasEmpleado::Dia& d = evaluacion.dias()[size_t(k)];
        escaneo[size_t(k)] = {d.fecha, d.activo, d.falta, d.descanso};
    }
    const Escaneo e = escanea(escaneo, o.faltas);
    // The group counts the missed days of whoever lacks only the consecutive run.
    grupos.suma() += e.faltas;
    // Never taken back, unlike the group's sum. With K = 3 and no consecutive run asked, an
    // employee with 2 missed days adds 2 to the group and loses them again below, yet his 2 stay
    // here for the absenteeism.
    rep.m_diasFalta += e.faltas;
    // With the consecutive option both tests apply: the run is checked first, and the count of
    // missed days, which leaves out rest days, must still reach K.
    if (o.consecutivas && !e.consecutivas) return;
    if (e.faltas == 0) return;
    if (e.faltas < o.faltas) {
        grupos.suma() -= e.faltas;
        return;
    }
    // The heading comes before the detail test, so a listing of totals alone still shows which
    // group each total belongs to.
    if (departamental && encabezadoDebido) encabezado(nom, cc, dep);
    if (!o.detalle) return;
    if (e751) linea751(nom, cc, dep, ntrab, nombre, datos, e);
    else lineaEstandar(nom, cc, dep, ntrab, nombre, e);
    ++rep.m_listados;
}

// Edition 751: a line per missed date with the employee's two additional data.
void FaltasDiarias::Corrida::linea751(long nom, int cc, int dep, long ntrab, const QString& nombre, const QString& datos, const Escaneo& e)
{
    // Each additional datum is a code held in four characters of the text: slot 1 reads positions
    // 0 to 3 and slot 2 positions 4 to 7. Padding to 20 makes a short text read as blanks. A code
    // of 0 or less gives the default wording; a positive code without a description gives an empty
    // text.
    const auto descripcion = [&](int slot, const QString& sin) {
        const int id = int(std::lround(RA::dval(datos.leftJustified(20, QLatin1Char(' ')).mid((slot - 1) * 4, 4))));
        return id > 0 ? adicionales.value({slot, id}) : sin;
    };
    const QString registra = descripcion(1, QStringLiteral("Sin selección")), tipo = descripcion(2, QStringLiteral("Sin Selección"));
    QStringList fechas;
    // At most ten lines of three dates are taken, 30 dates in all, while the printed count remains
    // the full one.
    for (int l = 0; l < e.lineas.size() && l < 10; ++l) {
        if (l > 0 && e.faltas < o.faltas) break;
        for (const QString& f : e.lineas[l].split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!f.trimmed().isEmpty()) fechas << f;
    }
    p.SaltoLinea();
    p.Imprime(QString::number(nom), 4, 1);
    p.Imprime(QString::number(cc), 3, 6);
    p.Imprime(QString::number(dep), 3, 11);
    p.ImprimeNumero(double(ntrab), 9, 0, false, false, 17);
    p.Imprime(nombre, 30, 28);
    p.ImprimeNumero(e.faltas, 3, 0, false, false, 59);
    for (int i = 0; i < fechas.size(); ++i) {
        // The first date shares the line already begun with the employee's number and name; later
        // dates start lines of their own and repeat both.
        if (i > 0) {
            p.ImprimeNumero(double(ntrab), 9, 0, false, false, 17);
            p.Imprime(nombre, 30, 28);
        }
        p.Imprime(fechas[i], 30, 70);
        p.Imprime(registra, 15, 110);
        p.Imprime(tipo, 25, 126);
        p.SaltoLinea();
    }
}

// The employee's line with the dates three to a line, or one column per date.
void FaltasDiarias::Corrida::lineaEstandar(long nom, int cc, int dep, long ntrab, const QString& nombre, const Escaneo& e)
{
    p.SaltoLinea();
    if (o.horizontal) {
        p.ImprimeNumero(nom, 4);
        p.ImprimeNumero(cc, 4);
        p.ImprimeNumero(dep, 4);
        p.ImprimeNumero(double(ntrab), 9, 0, false, false, 0, 1);
        p.Imprime(nombre, 40);
        p.Espacios(1);
        p.ImprimeNumero(e.faltas, 3, 0, false, false, 0, 1);
        // Missed dates are packed to the left, not placed under their calendar day, and empty
        // cells then fill the row up to N. With N = 7 and 2 missed days, 2 dates and 5 blanks are
        // printed.
        int celda = 0;
        for (const DiaEscaneo& d : escaneo)
            if (d.falta && d.activo) {
                p.Imprime(RA::Date2Str(d.fecha, 14), 14);
                ++celda;
            }
        for (; celda < N; ++celda) p.Imprime(QString(), 14);
        p.SaltoLinea();
        return;
    }
    static const QString plantilla =
        QStringLiteral("####  ###  #### ######     \\                            \\     ##     \\                                      \\ ");
    // The scan leaves a comma after each date; the one ending a line is dropped for printing. With
    // five lines at most, 17 missed days show the count 17 and the first 15 dates.
    const auto sinComa = [](QString s) { return s.endsWith(QLatin1Char(',')) ? s.chopped(1) : s; };
    p.ImprimeFormato(plantilla, {qlonglong(nom), cc, dep, qlonglong(ntrab), nombre, e.faltas, sinComa(e.lineas.value(0))});
    // Up to four more lines of dates, the numbers left blank.
    for (int l = 1; l < e.lineas.size() && l < 5; ++l)
        p.ImprimeFormato(plantilla, {QVariant(), QVariant(), QVariant(), QVariant(), QString(), QVariant(), sinComa(e.lineas[l])});
}

void FaltasDiarias::Corrida::totalesFinales()
{
    // The departmental order closes its last groups, then adds up the whole listing as the others do.
    if (departamental) {
        // Must be set before cierraTodo, because the closing callback reads it to choose
        // cierraFinal.
        final = true;
        grupos.cierraTodo();
    }
    // Outside departmental order no group is ever opened, so the running sum already covers the
    // whole listing. It lacks the days taken back from employees under K and can therefore be
    // lower than m_diasFalta.
    const int total = departamental ? grupos.general() : grupos.suma();
    if (total <= 0) return;
    p.SaltoLinea();
    if (o.horizontal && !e751) {
        celdas(1);
        p.SaltoLinea();
    }
    p.Imprime(QStringLiteral("Total faltas :") + QString::number(total), 25, e751 ? 30 : 22);
    p.Imprime(QStringLiteral("Empleados :") + QString::number(rep.m_listados), 15, 55);
    p.SaltoLinea();
}

// The page of the incidence detail of the chosen concepts and the absenteeism in days and hours.
bool FaltasDiarias::Corrida::ausentismo()
{
    p.NuevaPagina();
    // The detail of movements carries a heading line of its own; the absences' headings don't fit it.
    p.LimpiaEncabezado();
    // Runs before the figures below because the detail is what fills the incidence days and hours;
    // with no concepts chosen both stay 0 and the indicator rests on missed days alone.
    if (!sel.texto(cajaAusencias::Conceptos).trimmed().isEmpty()) {
        p.SaltoLinea(2);
        if (!rep.detalleMovimientos(o)) return false;
    }
    p.SaltoLinea(3);
    // A is the days lost, L the days in force and B the hours lost, counting 8 hours per day. With
    // 3 missed days, 2 incidence days, 4.5 incidence hours and L = 100: A = 5, B = 44.5, and the
    // ratios are 5 / 100 = 0.05 and 44.5 / 800 = 0.055625. When L is 0 both ratios print as 0
    // instead of dividing by zero.
    const double A = rep.m_diasIncidencia + rep.m_diasFalta, L = rep.m_diasVigentes;
    const double B = 8.0 * A + rep.m_horasIncidencia;
    const auto linea = [this](const QString& etiqueta, int ancho, double valor, int anchoNum, int decimales, int col, bool resalta = false) {
        p.Imprime(etiqueta, ancho, 1);
        if (resalta) p.Estilo(11);
        p.ImprimeNumero(valor, anchoNum, decimales, false, false, col);
        if (resalta) p.Estilo(12);
        p.SaltoLinea();
    };
    linea(QStringLiteral("Días incidencias:"), 17, rep.m_diasIncidencia, 5, 0, 31);
    linea(QStringLiteral("Horas incidencias:"), 18, rep.m_horasIncidencia, 5, 2, 31);
    linea(QStringLiteral("Días falta:"), 11, rep.m_diasFalta, 5, 0, 31);
    linea(QStringLiteral("Días falta + días incidencia:"), 30, A, 5, 0, 31);
    linea(QStringLiteral("Días laborables:"), 18, L, 5, 0, 31);
    linea(QStringLiteral("Ausentismo en días:"), 20, L > 0 ? A / L : 0.0, 8, 5, 31, true);
    linea(QStringLiteral("Horas de faltas + horas incidencias:"), 40, B, 10, 2, 41);
    linea(QStringLiteral("Horas laborables :"), 40, 8.0 * L, 10, 2, 41);
    linea(QStringLiteral("Ausentismo en horas:"), 20, L > 0 ? B / (8.0 * L) : 0.0, 8, 5, 31, true);
    return true;
}

bool FaltasDiarias::imprimir(Opciones& o, Cuerpo cuerpoRep)
{
    // The counters describe the last run only, so a reused object must start from zero.
    m_listados = m_diasFalta = m_diasVigentes = 0;
    m_diasIncidencia = m_horasIncidencia = 0;
    const bool e751 = cuerpoRep == Edicion751;
    // No grouper in edition 751's body.
    SeleccionReporte& sel = o.sel;
    // The caller's grouper is set aside only while the condition is built and is put back before
    // the result is tested, so a refused selection leaves the options as they were.
    const int agrupador = sel.agrupador;
    if (e751) sel.agrupador = 0;
    QString cond;
    // The two dates go first because their placeholders, in the joined subquery, come before those
    // of the condition in the statement; later values are appended in the order of their
    // conditions.
    QVariantList valores{Sql::fechaParam(sel.desde), Sql::fechaParam(sel.hasta)};
    const bool ok = condicionAusencias(sel, cond, valores);
    sel.agrupador = agrupador;
    if (!ok) return false;
    if (!seleccionTexto(QStringLiteral("EM.NDISP2"), sel.texto(cajaAusencias::Disponible2), QStringLiteral("Disponible 2"), sel.titulo,
                        cond, valores))
        return false;

    // Built only after the selections are accepted, since the constructor sizes its lists from the
    // dates.
    Corrida c(*this, o, cuerpoRep);
    if (e751) c.adicionales = kv::personnel::ListadoEmpleados::CargarDadosAdic();
    c.cctos.Leer();
    nRecordset rs = kv::sql::abrir(c.sql(cond), valores, {dia_kModuloFaltas, e751 ? QStringLiteral("ReporteZeltamora") : QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    c.encabezados();
    // empleado leaves rs on the next employee, so there is no moveNext here. Events are processed
    // between employees so that a cancellation can be noticed; a cancelled run still prints the
    // totals reached, skips the absenteeism page and returns true.
    while (!rs.eof()) {
        QCoreApplication::processEvents();
        if (c.p.Cancelado()) break;
        c.empleado(rs);
    }
    c.totalesFinales();
    // From encabezados on the report is open, so the failure path must end it too; the earlier
    // returns happen before it is started.
    if (!e751 && o.ausentismo && !c.p.Cancelado() && !c.ausentismo()) {
        c.p.TerminaReporte();
        return false;
    }
    c.p.TerminaReporte();
    return true;
}

// Lists the incidences of the chosen concepts and adds their days and hours to the counters
// ausentismo uses. It returns false only when the filter is refused or the read fails; no
// concepts, an empty condition or no rows count as success with nothing printed.
bool FaltasDiarias::detalleMovimientos(Opciones& o)
{
    // The chosen concepts of the user's employees.
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    // A reference into the options: filtrar receives its address, and the emptiness test below
    // looks at the text as that call left it.
    QString& conceptos = o.sel.texto(cajaAusencias::Conceptos);
    if (!filtrar(filtro, {{QStringLiteral("RI.INC_CONCVE"), &conceptos, QStringLiteral("Incluir conceptos")}}, o.sel.titulo)) return false;
    const QString cond = filtro.condicion();
    if (conceptos.isEmpty() || cond.isEmpty()) return true;
    QVariantList valores = filtro.valores();
    // The upper bound is the day after the range and is compared with "<", so an incidence
    // carrying a time of day on the last date is still included.
    valores << Sql::fechaParam(o.sel.desde) << Sql::fechaParam(o.sel.hasta.addDays(1));
    const QString sql =
        QStringLiteral("SELECT CE.NTRAB, CE.NNOM, RI.INC_FECHA, MOV.CLAVE, MOV.NOMBRE, RI.INC_HINICIO, RI.INC_HFIN, MOV.TIPOMOV "
                       "FROM ([REGISTRO INCIDENCIAS] AS RI INNER JOIN [CATALOGO MOVIMIENTOS] AS MOV ON RI.INC_CONCVE = MOV.CLAVE) "
                       "INNER JOIN [CATALOGO EMPLEADOS] AS CE ON RI.INC_EMPCVE = CE.NTRAB WHERE ")
        + cond + QStringLiteral(" AND RI.INC_FECHA >= ? AND RI.INC_FECHA < ? AND RI.INC_CONCVE > 0 ORDER BY RI.INC_EMPCVE, RI.INC_FECHA, RI.INC_REG");
    nRecordset rs = kv::sql::abrir(sql, valores, {dia_kModuloFaltas, QStringLiteral("printDetalleMovimientos")});
    if (!rs.ok()) return false;
    if (rs.eof()) return true;
    sPrinter& p = kv::printer();
    p.Imprime(QStringLiteral("NO       NOMBRE                           CONC DESCRIPCION                    FECHA       HINICIO   HFIN      HORAS     DIAS  "),
              130, 1);
    p.SaltoLinea();
    for (; !rs.eof(); rs.moveNext()) {
        p.ImprimeNumero(double(rs.toLong(QStringLiteral("NTRAB"))), 8, 0, false, false, 1);
        p.Imprime(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')), 30, 10); // read with blanks
        p.ImprimeNumero(double(rs.toLong(QStringLiteral("CLAVE"))), 5, 0, false, false, 42);
        p.Imprime(rs.text(QStringLiteral("NOMBRE")), 30, 48);
        p.Imprime(fechaCaja(rs.toDate(QStringLiteral("INC_FECHA"))), 10, 79);
        const int tipo = int(rs.toLong(QStringLiteral("TIPOMOV")));
        // Types 1 and 2 are measured in hours, types 4 and 5 count as one whole day per row; other
        // types are listed without adding to either counter.
        if (tipo == 1 || tipo == 2) {
            const int ini = int(rs.toLong(QStringLiteral("INC_HINICIO"))), fin = int(rs.toLong(QStringLiteral("INC_HFIN")));
            p.Imprime(RA::IntTime2str(ini), 6, 91);
            // Without an end time only the start is shown and no hours are added.
            if (fin > 0) {
                p.Imprime(RA::IntTime2str(fin), 6, 101);
                // The difference in seconds becomes hours with two decimals: from 08:00 to 10:20
                // is 8400 seconds, 2.333 hours, kept as 2.33. The rounded value is the one
                // accumulated, so the total agrees with the sum of the printed lines.
                const double horas = std::round((RA::Int2Seg(fin, 1) - RA::Int2Seg(ini, 1)) / 60.0 / 60.0 * 100.0) / 100.0;
                p.ImprimeNumero(horas, 6, 2, false, false, 111);
                m_horasIncidencia += horas;
            }
        } else if (tipo == 4 || tipo == 5) {
            p.ImprimeNumero(1, 5, 2, false, false, 120);
            m_diasIncidencia += 1;
        }
        p.SaltoLinea();
    }
    return true;
}

} // namespace kv::reports
