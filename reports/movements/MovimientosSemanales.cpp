/*
 * Prints a seven-day table with one line per employee: a symbol for each day, figures of the
 * cut-off day and overtime of the week. MovimientosSemanales::imprimir checks the dates and runs a
 * SemCorrida, which builds the filter and the statement, loads holidays, rest days and
 * departments, and then walks the rows. The rows must come sorted so that an employee's days stand
 * together in date order, because a change of number closes the line held in e and opens another.
 * Days without a row are filled in between, following e.siguiente. In the departmental order
 * CorteGrupos keeps the counts and calls back for totals, page breaks and headings.
 */
#include "reports/movements/MovimientosSemanales.h"

#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"
#include "reports/frame/CorteGrupos.h"

#include <QCoreApplication>

#include <cmath>
#include <optional>
#include <vector>

namespace kv::reports {

namespace {

const QString semModulo = QStringLiteral("REP_ESGRAFICO");
// The plus signs and bars mirror the cells printed by abreLinea, rellenar, diaFila and
// cerrarLinea, four columns a day. A width changed there has to be changed here and in semBarras
// too, or the rules no longer meet the bars.
const QString semGuiones = QStringLiteral("------------------------------------------------+---+---+---+---+---+---+---¦  ¦---+-----+-----+-----+-----+-----¦ ----------------");
const QString semBarras = QStringLiteral("¦   ¦   ¦   ¦   ¦   ¦   ¦   ¦  ¦   ¦     ¦     ¦     ¦     ¦");
// Monday first, so that QDate::dayOfWeek() - 1 is the index of a date's name.
const char* const semDias[] = {"Lun", "Mar", "Mie", "Jue", "Vie", "Sab", "Dom"};
const QString semTitulo = QStringLiteral("Reporte semanal de movimientos");

// A punch of the day row as HHMM (the stored value carries a status digit).
int semHHMM(qint64 v)
{
    // The division drops the last digit by rounding: 8301 / 10 = 830.1 gives 830, that is 08:30. A
    // value of 0 stays 0, which the callers read as no punch.
    return int(std::lround(double(v) / 10.0));
}

// One employee's line while it is printed.
struct SemLinea {
    // abreLinea replaces the whole struct for a new employee, so these initial values are the
    // state in which a line starts. A field added here needs a default, or it would carry over
    // nothing useful from that reset.
    long ntrab = 0, dep = 0;
    int turnoEmpleado = 0;
    int percve = 0;
    bool noValidar = false;
    // Indexed by days since W, 0 to 6. abreLinea resizes both to seven entries, so the day loops
    // can index them without a further check.
    std::vector<bool> activos, descansos;
    bool flotante = false;
    // permitidos is how many F cells of the week may be blanked for an employee with floating
    // rest; blanqueados is how many have been blanked so far.
    int permitidos = 0, blanqueados = 0;
    // First date whose cell is not printed yet. It moves forward only: rows dated before it are
    // ignored, and a row dated after it makes rellenar print the days in between.
    QDate siguiente;
    int indice = 0;
    // The cut-off day's columns and the week's totals.
    int turnoCorte = 0, retardoCorte = 0;
    QString entradaCorte;
    // permisoMin is in minutes and is set anew by each day row used; the three overtime fields are
    // in hours and add up over the week.
    double permisoMin = 0, extras = 0, noAutorizadas = 0, autorizadas = 0;
    bool faltaChecada = false, errorPermiso = false;
    qint64 sumaIncidencias = 0;
};

// One run of the report over a checked week: its statement, caches, the employee's line being
// printed and the departments of the departmental order.
class SemCorrida {
public:
    SemCorrida(MovimientosSemanales::Opciones& o, const QDate& corte);
    bool corre();
    int impresos = 0;
    bool cancelado = false;

private:
    bool selecciona();
    void leeCatalogos();
    void encabezados();
    void recorre();
    void abreLinea(long ntrab, int turnoFila);
    void diaFila(int turnoFila);
    QString simboloFila(const QDate& d, int i, int turnoFila, int tarde);
    void datosCorte(int dia, int turnoFila, int tarde);
    void horasExtras(int dia, int turnoFila);
    QString simboloFlotante(const QString& s);
    void rellenar(const QDate& hasta);
    void cerrarLinea();
    void totalEmpleados(const QString& texto, int n, const QString& barra, int ancho);
    QString nombreDepto(long cc, long dep);
    void cierraGrupo(NivelGrupo n, const LlaveGrupo& k, int empleados);
    void abreGrupo(NivelGrupo n);
    void termina();

    MovimientosSemanales::Opciones& o;
    SeleccionReporte& sel;
    // Declaration order matters here: finSemana is computed from W, and C from finSemana, so
    // moving one of them before its source would read an uninitialised date.
    const QDate W, finSemana, C;
    const double minimoHoras;
    const int edicion;
    const bool departamental;
    QString sql;
    QVariantList valores;
    std::vector<bool> festivos;
    tCacheEmpDescansos descansos;
    tCacheCCostos cctos;
    // Built by leeCatalogos once the selection has been accepted, so a refused run does not create
    // it. The day methods dereference it without a test and must run after that.
    std::optional<cHorario> horario;
    nRecordset* rs = nullptr; // the rows; a day without a row is read where they stand
    sPrinter& p;
    QString R; // "del ... al ..."
    SemLinea e;
    // hayLinea tells that e holds an employee whose line is open; without it the first row would
    // try to close a line that does not exist.
    bool hayLinea = false, algoImpreso = false;
    int modoMensaje = 1;
    // The employees of each department. The remembered department starts as all 0; nominaRecordada
    // is its payroll (printed, never broken on).
    CorteGrupos<int> grupos;
    struct {
        long nom = 0, cc = 0, dep = 0;
    } fila; // the key of the row opening the new line
    long nominaRecordada = 0;
    // Set by cierraGrupo and read by the abreGrupo that follows it: true when the closed
    // department got its count and the new one gets a heading, false when the count simply goes
    // on.
    bool salto = true;
    // Employees counted in a group that closed without a break; abreGrupo adds them to the group
    // that opens.
    int arrastre = 0;
};

// The week is seven days from W whatever the cut-off: a later cut-off is clipped to the last day,
// so with W on the 1st and a cut-off on the 10th, C is the 7th. The minimum interval becomes
// hours, 30 minutes being 0.5, to compare with the engine's overtime.
SemCorrida::SemCorrida(MovimientosSemanales::Opciones& o_, const QDate& corte)
    : o(o_), sel(o_.sel), W(sel.desde), finSemana(W.addDays(6)), C(std::min(corte, finSemana)), minimoHoras(o.minimoMinutos / 60.0),
      edicion(Insta::swEmpresa), departamental(sel.orden == MovimientosSemanales::Departamental), p(kv::printer()),
      grupos([this](NivelGrupo n, const LlaveGrupo& k, const int& empleados) { cierraGrupo(n, k, empleados); },
             [this](NivelGrupo n, const LlaveGrupo&) { abreGrupo(n); })
{
}

// False means that nothing was printed, because the selection was refused or the read failed; the
// printer is started only after both succeed. With no rows the report still gets its headings, and
// a cancelled run is still ended on the printer.
bool SemCorrida::corre()
{
    if (!selecciona()) return false;
    leeCatalogos();
    nRecordset filas = kv::sql::abrir(sql, valores, {semModulo, QStringLiteral("Reporte")});
    if (!filas.ok()) return false;
    // rs points at a local recordset, so the methods that use it are valid only while this method
    // runs.
    rs = &filas;
    encabezados();
    recorre();
    // A cancelled run skips the last line's closing, the totals and the writing of the settings.
    if (!cancelado) termina();
    p.TerminaReporte();
    return true;
}

// Builds the condition and its values side by side. It runs before anything is loaded or printed,
// so a refusal costs no more than the message.
bool SemCorrida::selecciona()
{
    agregaDepartamento(sel.texto(MovimientosSemanales::Departamento), o.cuenta);
    sel.turnoDeNomina(MovimientosSemanales::Turno, o.turnoNomina);
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (!sel.filtrar(filtro, semTitulo)) return false;
    QString cond = filtro.condicion();
    // The order must follow the question marks of sentencia: the two dates belong to the joined
    // subquery and come first, then the filter's values, then the mark added below. The range ends
    // at C, so no row after the cut-off day is read.
    valores = {Sql::fechaParam(W), Sql::fechaParam(C)};
    valores += filtro.valores();
    // Employees who need not punch are left out; one without the mark punches.
    if (ConfigEmpresa().VALOR(QStringLiteral("ID_EMPNCHK")).trimmed() == QLatin1String("N")) {
        // The AND is written only when the filter gave a condition; an empty one would otherwise
        // leave a WHERE that starts with AND. The NULL test is needed because a comparison with
        // NULL is not true in SQL.
        cond += (cond.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("(EM.NNOVALIDAR = ? OR EM.NNOVALIDAR IS NULL)");
        valores << false;
    }
    sql = MovimientosSemanales::sentencia(cond, sel.orden);
    return true;
}

void SemCorrida::leeCatalogos()
{
    int cuantosFestivos = 0;
    RutinasAsistencia::LeerFestivos(festivos, W, finSemana, cuantosFestivos);
    // simboloFila and rellenar index this by day 0 to 6, so it is brought to seven entries
    // whatever the reader returned.
    festivos.resize(7, false);
    descansos.Leer(finSemana, 0, true);
    cctos.Leer();
    horario.emplace();
}

// The title and the three header lines, drawn as they read with their bars where the lines' own
// bars are (days from column 49, one cell of four each, then shift, entry, lateness, permit and
// the two overtime cells).
void SemCorrida::encabezados()
{
    // The title ends at the date chosen by the user when there is one, otherwise at the week's
    // last day. That date changes the text alone; the columns and rows follow W and C.
    R = QStringLiteral("del ") + RutinasAsistencia::Date2Str(W, 9) + QStringLiteral(" al ")
        + RutinasAsistencia::Date2Str(sel.hasta.isValid() ? sel.hasta : finSemana, 9);
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Reporte de movimientos semanales ") + R);
    p.AnchosColumnas(QStringLiteral("9,38,4,4,4,4,4,4,5,3,4,3,6,8,8,8,21"));
    // The headings are written with a plain bar for legibility and turned into the bar that the
    // lines print, so both line up.
    const auto cabeza = [this](QString l) { p.AgregaEncabezado(l.replace(QLatin1Char('|'), QStringLiteral("¦"))); };
    cabeza(QStringLiteral("        |                                       |      DÍAS TRABAJADOS      |  |   |     |Min  | Per |HORAS EXTRAS"));
    // The text before the days is padded to 48 characters, which puts the next bar at column 49.
    // nombresDias returns a blank, 27 characters and a blank, and mid(1, 27) takes off the two
    // blanks.
    cabeza(QStringLiteral("Empleado|N  o  m  b  r  e").leftJustified(48) + QLatin1Char('|') + MovimientosSemanales::nombresDias(W).mid(1, 27)
           + QStringLiteral("|  | Tu| Ent | Ret | miso|  AP |  NA | ")
           + (edicion == Insta::kEdicion15 ? QStringLiteral("    Firma") : QStringLiteral("Observaciones")) + QStringLiteral("   "));
    QString tira;
    // Three digits' room and a bar make the four columns of a day cell: a week from the 30th of a
    // 30-day month starts with \" 30|  1|  2|\".
    for (int i = 0; i < 7; ++i) tira += QString::number(W.addDays(i).day()).rightJustified(3) + QLatin1Char('|');
    cabeza(QLatin1Char('|') + QString(47, QLatin1Char(' ')) + QLatin1Char('|') + tira);
    p.FechaEncabezado(R);
}

QString SemCorrida::nombreDepto(long cc, long dep)
{
    // m_ICDNOM is taken straight after each search, since it holds the name of the entry just
    // found. Department 0 is searched first because that entry carries the cost centre's own name.
    // An entry not found adds nothing.
    QString n;
    if (cctos.Buscar(cc, 0)) n = cctos.m_ICDNOM;
    if (cctos.Buscar(cc, dep)) n += QStringLiteral("  -  ") + cctos.m_ICDNOM;
    return n;
}

// The rows: a new employee closes the line printed and opens his; in the departmental order his
// department is tested first (the report's first employee against the all-0 remembered key).
void SemCorrida::recorre()
{
    for (; !rs->eof(); rs->moveNext()) {
        const long ntrab = long(rs->toLong(QStringLiteral("NTRAB")));
        const bool vigente = rs->toBool(QStringLiteral("NVIGENTE"));
        const QDate baja = rs->toDate(QStringLiteral("NEMPFECB"));
        // Someone who left before the week is skipped. A missing or zero leaving date does not
        // count as having left, so that employee stays in the report.
        if (!vigente && baja.isValid() && !Sql::isZeroDate(baja) && baja < W) continue;
        // The LEFT JOIN gives an employee without day rows one row with a null date. He still gets
        // a line, whose cells rellenar prints when the line closes.
        const bool conDia = !rs->isNull(QStringLiteral("REG_FCH"));
        // The day row's shift is used for an active employee; without a day row, or for one no
        // longer active, the shift comes from the employee catalogue.
        const int turnoFila = vigente && conDia ? int(rs->toLong(QStringLiteral("REG_TURNO"))) : int(rs->toLong(QStringLiteral("NTURNO")));
        if (!hayLinea || ntrab != e.ntrab) {
            // Lets pending window events run, so that a request to cancel can arrive. It is done
            // once per employee, not per row, and a cancelled run leaves the line as it stands.
            QCoreApplication::processEvents();
            if (p.Cancelado()) {
                cancelado = true;
                break;
            }
            // The key is read before the old line closes. During grupos.fila below, fila therefore
            // belongs to the new employee and e still to the previous one, and cierraGrupo
            // compares the two.
            fila.nom = long(rs->toLong(QStringLiteral("NNOMI")));
            fila.cc = long(rs->toLong(QStringLiteral("NCCTO")));
            fila.dep = long(rs->toLong(QStringLiteral("NDEP")));
            if (hayLinea) cerrarLinea();
            if (departamental) {
                // The finished employee is added before grupos.fila, which may close his group and
                // hand over its count; added afterwards he would be counted in the next
                // department. The payroll part of the key is left at 0 so that a change of payroll
                // alone causes no break.
                if (hayLinea) grupos.suma() += 1;
                grupos.fila(hayLinea ? LlaveGrupo{0, fila.cc, fila.dep} : LlaveGrupo{});
            }
            abreLinea(ntrab, turnoFila);
        }
        if (conDia) diaFila(turnoFila);
    }
}

// A department closes (the cost centre and payroll levels print nothing of their own): its count
// and a new page. The first department, still remembered as all 0, closes only when the next
// department number differs or employees were chosen by number; else its count goes on.
void SemCorrida::cierraGrupo(NivelGrupo n, const LlaveGrupo& k, int empleados)
{
    if (n != NivelGrupo::Departamento) return;
    // The first employee enters under key 0,0,0, so a second one from the same department looks
    // like a break. Say both are in cost centre 3, department 5: the group closes with 1 employee,
    // the department numbers agree, salto is false, and abreGrupo puts that 1 back so the count
    // goes on to 2.
    const bool inicial = k == LlaveGrupo{} && nominaRecordada == 0;
    salto = !inicial || e.dep != fila.dep || !sel.texto(MovimientosSemanales::Empleado).trimmed().isEmpty();
    if (!salto) {
        arrastre = empleados;
        return;
    }
    p.SaltoLinea();
    p.ImprimeRenglon(semGuiones);
    // A single employee gets the bars without a count; from two on the count is printed.
    if (empleados > 1) totalEmpleados(QStringLiteral("Total de empleados "), empleados, semBarras, 65);
    else p.ImprimeRenglon(semBarras, 65, 49);
    p.ImprimeRenglon(semGuiones);
    // A page without lines left is not asked to break again.
    if (p.LineasRestantes() > 0) p.NuevaPagina();
}

// The heading of the department that opens. The first one (before anything of its page is
// printed) leaves the remembered key at all 0.
void SemCorrida::abreGrupo(NivelGrupo n)
{
    // This level arrives for the report's first employee, since later keys keep payroll 0.
    // Returning here leaves nominaRecordada at its initial value, which is how cierraGrupo
    // recognises the first break.
    if (n == NivelGrupo::Nomina) {
        p.FechaEncabezado(QString::number(fila.nom) + QLatin1Char(' ') + QString::number(fila.cc) + QLatin1Char(' ') + QString::number(fila.dep)
                          + QLatin1Char(' ') + nombreDepto(fila.cc, fila.dep));
        return;
    }
    nominaRecordada = fila.nom;
    if (!salto) {
        // cierraGrupo set arrastre in this same break, so the employees of the group just closed
        // are added once.
        grupos.suma() += arrastre;
        return;
    }
    p.FechaEncabezado(QString::number(fila.nom) + QLatin1Char(' ') + QString::number(fila.cc) + QStringLiteral("  ") + QString::number(fila.dep)
                      + QString(4, QLatin1Char(' ')) + nombreDepto(fila.cc, fila.dep) + QString(20, QLatin1Char(' ')) + R);
}

void SemCorrida::abreLinea(long ntrab, int turnoFila)
{
    // Must come first: everything below fills the fresh struct, and fila has already been loaded
    // by recorre with the new employee's key.
    e = SemLinea{};
    e.ntrab = ntrab;
    e.dep = fila.dep;
    e.turnoEmpleado = turnoFila;
    e.percve = int(rs->toLong(QStringLiteral("NPERCVE")));
    e.noValidar = rs->toBool(QStringLiteral("NNOVALIDAR"));
    e.siguiente = W;
    QString movtos = rs->text(QStringLiteral("MOVTOS"));
    if (movtos.trimmed().isEmpty()) {
        RutinasAsistencia::SendErrMsg(QStringLiteral("El empleado %1 No tiene movimiento de alta o reingreso, por favor verifique").arg(ntrab),
                                      modoMensaje);
        // With no movements every day is inactive, so the cells up to the cut-off day show B and
        // the message tells the user why.
        e.activos.assign(7, false);
    } else {
        RutinasAsistencia::GetDiasMovimientos_IMSSAN(W, finSemana, movtos, e.activos);
        e.activos.resize(7, false);
    }
    // The rest days the pre-payroll pays: programmed weeks and the employee's rotation included.
    int cuenta = 0, programado = 0;
    bool variable = false;
    descansos.Buscar(ntrab, W, finSemana, rs->text(QStringLiteral("NDIASDESC")), int(fila.cc), int(fila.dep), e.descansos, nullptr, cuenta,
                     e.flotante, int(rs->toLong(QStringLiteral("NPUESTO_NO"))), variable,
                     programado);
    e.descansos.resize(7, false);
    // With floating rest the cache counts the rest days of the week: the week's allowance.
    e.permitidos = e.flotante ? cuenta : 0;
    // cerrarLinea leaves the line open, so the previous employee's line is finished here before
    // the rule is drawn.
    if (p.LineaPendiente()) p.SaltoLinea();
    p.ImprimeRenglon(semGuiones);
    // The rule and the employee's line need two lines. When they do not fit, the rule is repeated
    // on the new page so that the line there has its upper border.
    if (p.LineasRestantes() < 2) {
        p.NuevaPagina();
        p.ImprimeRenglon(semGuiones);
    }
    p.ImprimeNumero(ntrab, 8, 0, false, false, 0, 1);
    p.Imprime(RutinasAsistencia::NombreLegible(rs->text(QStringLiteral("NNOM"))), 39);
    p.Imprime(QStringLiteral("¦"), 2);
    hayLinea = algoImpreso = true;
}

// Called once per day cell, in date order, because each call may use up part of the allowance.
// With two days permitted and three F cells, the first two print blank and the third prints F.
QString SemCorrida::simboloFlotante(const QString& s)
{
    if (e.flotante && s == QLatin1String("F") && e.blanqueados < e.permitidos) {
        ++e.blanqueados;
        return QString();
    }
    return s;
}

// Days from the next one expected up to the day before hasta.
void SemCorrida::rellenar(const QDate& hasta)
{
    // The second test keeps an hasta beyond the week, as cerrarLinea passes, from indexing past
    // the seven days.
    for (QDate d = e.siguiente; d < hasta && d <= finSemana; d = d.addDays(1)) {
        // After the cut-off day no status is asked for: empty cells of the same width keep the
        // later columns in place, and the inner loop finishes the range.
        if (d > C) {
            for (QDate r = d; r < hasta && r <= finSemana; r = r.addDays(1)) p.Imprime(QStringLiteral("  ¦"), 4);
            break;
        }
        // The cut-off day is printed in another style; style 12 after the cell puts the normal one
        // back.
        if (d == C) p.Estilo(11);
        ++e.indice;
        const int i = int(W.daysTo(d));
        QString s;
        if (!e.activos[size_t(i)]) {
            s = QStringLiteral("B");
        } else {
            int tipo = 0;
            const QString codigo = RutinasAsistencia::Estatus2(rs, d, e.descansos[size_t(i)], true, true, festivos[size_t(i)], false, false,
                                                               tipo, e.noValidar)
                                       .left(1);
            s = codigo == QLatin1String("*") && o.asistenciaTurno
                    ? QString::number(e.turnoEmpleado).left(1)
                    : MovimientosSemanales::SeleccionaEstatus(codigo, false, o.simbolos, o.clavePermiso);
            // The allowance is applied after the symbol is chosen, here as in simboloFila, so that
            // days with and without a row draw on the same count.
            if (e.flotante) s = simboloFlotante(s);
        }
        p.Imprime(s, 1, 40);
        p.Estilo(12);
        p.Imprime(QStringLiteral(" ¦"), 3);
    }
    // Moved only forward, so a second call over days already printed prints nothing.
    if (hasta > e.siguiente) e.siguiente = hasta;
}

// A day row: its cell, the remarks it raises, the cut-off day's columns and the week's overtime.
void SemCorrida::diaFila(int turnoFila)
{
    const QDate D = rs->toDate(QStringLiteral("REG_FCH"));
    // A second row for the same date falls out here, because the first one moved e.siguiente to
    // the following day. Without this test the line would get an extra cell and shift the rest.
    if (D < e.siguiente || D > finSemana) return;
    // The days skipped by the rows are printed first; the cells are written from left to right and
    // cannot be added later.
    if (D > e.siguiente) rellenar(D);
    const auto v = [this](const char* c) { return rs->toLong(QString::fromLatin1(c)); };
    const int E1 = semHHMM(v("REG_ENTRADA1")), S1 = semHHMM(v("REG_SALIDA1")), E2 = semHHMM(v("REG_ENTRADA2")),
              S2 = semHHMM(v("REG_SALIDA2"));
    const qint64 comedor = v("REG_COM1") + v("REG_COM2") + v("REG_COM3");
    e.sumaIncidencias = v("REG_ESVAC") + v("REG_ESPER") + v("REG_ESINC") + v("REG_ESSAN");
    e.permisoMin = double(v("Reg_MinPer"));
    const int dia = RutinasAsistencia::DiaSemana(D);
    int base = 0, tarde = 0, porDia = 0, tol2 = 0, temprano = 0;
    bool doble = false;
    // tarde is the result used here: above 0 it makes the cell a late arrival and, on the cut-off
    // day, fills the lateness column.
    horario->ValidaRetardo(E1, E2, dia, turnoFila, base, 0, 0, false, tarde, e.percve, 0, QDate(), doble, porDia, nullptr, tol2, 0,
                           temprano, false);
    ++e.indice;
    e.siguiente = D.addDays(1);
    const bool esCorte = D == C;
    if (esCorte) p.Estilo(11);
    const QString s = simboloFila(D, int(W.daysTo(D)), turnoFila, tarde);
    // Padded or cut to two characters, then a bar in two more: the same four columns that rellenar
    // uses.
    p.Imprime(s.leftJustified(2, QLatin1Char(' '), true), 2, 40);
    p.Estilo(12);
    p.Imprime(QStringLiteral("¦"), 2);

    // Remarks.
    if (E1 + S1 + E2 + S2 == 0 && comedor > 0) e.faltaChecada = true;
    if (E1 == 0 && S1 + E2 + S2 > 0) e.faltaChecada = true;
    if (E1 > 0 && S1 + E2 + S2 == 0 && D != QDate::currentDate()) e.faltaChecada = true;
    // Permit minutes together with a final exit contradict each other for this report, which
    // expects a permit to end the day.
    if (S2 > 0 && v("Reg_MinPer") > 0) e.errorPermiso = true;
    // Runs after permisoMin was loaded from the row, because for a permit without an exit it
    // replaces that value.
    if (esCorte) datosCorte(dia, turnoFila, tarde);
    horasExtras(dia, turnoFila);
}

QString SemCorrida::simboloFila(const QDate& d, int i, int turnoFila, int tarde)
{
    // The order decides the symbol: an inactive day wins over everything, a late arrival over the
    // day's status.
    if (!e.activos[size_t(i)]) return QStringLiteral("B");
    if (tarde > 0) return MovimientosSemanales::SeleccionaEstatus(QStringLiteral("R"), true, o.simbolos, o.clavePermiso);
    int tipo = 0;
    const QString codigo = RutinasAsistencia::Estatus2(rs, d, e.descansos[size_t(i)], false, true, festivos[size_t(i)], o.clavePermiso,
                                                       o.descripcionCorta, tipo, e.noValidar)
                               .left(o.descripcionCorta ? 2 : 1);
    QString s;
    if (codigo == QLatin1String("*") && o.asistenciaTurno) {
        // With this option an attended day shows the first digit of the row's own shift, so shift
        // 12 prints 1.
        s = QString::number(turnoFila).left(1);
    } else {
        const auto v = [this](const char* c) { return int(rs->toLong(QString::fromLatin1(c))); };
        const bool trabajado =
            horario->getHorasXDia(turnoFila, RutinasAsistencia::DiaSemana(d), 1, v("REG_ENTRADA1"), v("REG_SALIDA1"), v("REG_ENTRADA2"),
                                  v("REG_SALIDA2"), e.percve)
            > 0;
        // trabajado matters for a rest day: hours above 0 turn the symbol for rest into the one
        // for a worked rest day.
        s = MovimientosSemanales::SeleccionaEstatus(codigo, trabajado, o.simbolos, o.clavePermiso);
    }
    if (e.flotante) s = simboloFlotante(s);
    return s;
}

// The cut-off day's shift, entry, minutes late and, for a permit without an exit, its minutes up
// to the shift's end.
void SemCorrida::datosCorte(int dia, int turnoFila, int tarde)
{
    e.retardoCorte = tarde;
    e.entradaCorte = RutinasAsistencia::IntTime2str(int(rs->toLong(QStringLiteral("REG_ENTRADA1"))));
    e.turnoCorte = int(rs->toLong(QStringLiteral("REG_TURNO")));
    const int S2 = semHHMM(rs->toLong(QStringLiteral("REG_SALIDA2"))), iniPermiso = semHHMM(rs->toLong(QStringLiteral("Reg_IniPer")));
    if (S2 == 0 && iniPermiso > 0) {
        bool hay = false;
        // The schedule's value divided by 60 is in minutes of the day, the unit into which the
        // permit's HHMM start is converted below.
        const int salida = horario->ObtenerHorario(dia, turnoFila, 2, hay) / 60;
        int minutos = salida - ((iniPermiso / 100) * 60 + iniPermiso % 100);
        // A shift that ends after midnight gives a negative difference. An end at 02:00 (120) and
        // a permit from 23:00 (1380) give -1260, and adding 1440 leaves 180 minutes. An end at
        // 17:00 with a permit from 15:30 gives 1020 - 930 = 90.
        if (minutos < 0) minutos += 1440;
        e.permisoMin = minutos;
    }
}

// Overtime beyond what was authorised; an excess under the minimum interval is dropped. The
// engine reads the stored punches for hours, HHMM for lateness.
void SemCorrida::horasExtras(int dia, int turnoFila)
{
    const auto v = [this](const char* c) { return int(rs->toLong(QString::fromLatin1(c))); };
    double horas = horario->CalculaHorasExtras(turnoFila, dia, v("REG_ENTRADA1"), v("REG_SALIDA1"), v("REG_ENTRADA2"), v("REG_SALIDA2"),
                                               false, QDate(), 0, 0, nullptr, 0, false);
    const double autorizadas = rs->toDouble(QStringLiteral("REG_HEHORAS"));
    double exceso = std::max(0.0, horas - autorizadas);
    // With a minimum of 0.5 and 2 authorised hours, 2.25 worked leaves an excess of 0.25, which is
    // dropped, and the day counts 2. With 3 worked the excess of 1 stays and the day counts 3. An
    // excess equal to the minimum is kept.
    if (exceso > 0 && exceso < minimoHoras) {
        exceso = 0;
        horas = autorizadas;
    }
    e.extras += horas;
    e.noAutorizadas += exceso;
    e.autorizadas += autorizadas;
}

void SemCorrida::cerrarLinea()
{
    // The day after the week as limit prints whatever cells are still due; when the last row was
    // the seventh day there are none.
    rellenar(finSemana.addDays(1));
    p.Imprime(QStringLiteral(" ¦"), 3);
    // The cut-off columns keep their defaults, 0 and an empty entry, when that day had no row.
    p.ImprimeNumero(e.turnoCorte, 2);
    p.Imprime(QStringLiteral("¦"), 1);
    p.Imprime(e.entradaCorte, 5);
    p.Imprime(QStringLiteral("¦"), 1);
    p.ImprimeNumero(e.retardoCorte, 4, 0, false, false, 0, 1);
    p.Imprime(QStringLiteral("¦"), 1);
    p.ImprimeNumero(e.permisoMin / 60.0, 5, 2);
    p.Imprime(QStringLiteral("¦"), 1);
    p.ImprimeNumero(e.extras, 5, 2);
    p.Imprime(QStringLiteral("¦"), 1);
    p.Estilo(11);
    p.ImprimeNumero(e.noAutorizadas, 5, 2);
    p.Estilo(12);
    p.Imprime(QStringLiteral("¦"), 2);
    QString nota;
    // One remark fits, and a missing punch takes precedence. In editions 5 and 15 that case prints
    // an empty remark and still keeps the other two from showing.
    if (e.faltaChecada) {
        if (edicion != Insta::kEdicion5 && edicion != Insta::kEdicion15) nota = QStringLiteral("Faltó checada");
    } else if (e.errorPermiso) {
        nota = QStringLiteral("Error de permiso");
    } else if (e.sumaIncidencias > 1) {
        nota = QStringLiteral("Reportarse a R.H.");
    }
    p.Imprime(nota, 17);
    ++impresos;
}

void SemCorrida::totalEmpleados(const QString& texto, int n, const QString& barra, int ancho)
{
    p.Estilo(11);
    p.Imprime(texto + QString::number(n), 30, 10);
    p.Estilo(12);
    p.ImprimeRenglon(barra, ancho, 49);
}

// The last line, the last department's count and the report's (every line printed), the closing
// rule, and the settings that changed.
void SemCorrida::termina()
{
    // recorre closes a line when the next employee appears, so the last one is closed and counted
    // here.
    if (hayLinea) {
        cerrarLinea();
        if (departamental) grupos.suma() += 1;
    }
    if (departamental && hayLinea) {
        const int enDepto = grupos.suma(), enReporte = impresos;
        if (enDepto > 1) {
            p.SaltoLinea();
            p.ImprimeRenglon(semGuiones);
            totalEmpleados(QStringLiteral("Total de empleados "), enDepto, semBarras.trimmed(), 90);
        } else if (enDepto == 1) {
            p.SaltoLinea();
        }
        // The general total is left out when it would say nothing new: fewer than two employees, a
        // single page, or the same number as the department total just printed.
        if (enReporte >= 2 && p.Paginas() >= 2 && enReporte != enDepto) {
            if (enDepto == 0) p.SaltoLinea();
            p.ImprimeRenglon(semGuiones);
            totalEmpleados(QStringLiteral("Total general de empleados "), enReporte, semBarras.trimmed(), 90);
        }
    }
    if (algoImpreso) {
        // In the departmental order the branches above have already ended the employee's line.
        if (!departamental) p.SaltoLinea();
        p.ImprimeRenglon(semGuiones);
    }
    if (o.ordenLeido != sel.orden) RutinasAsistencia::RegisterPut(QStringLiteral("REP_ESGRAF"), QString::number(sel.orden));
    // The value read is -1 when the setting was never read, and then it is not overwritten.
    if (o.minminLeido >= 0 && o.minminLeido != o.minimoMinutos) {
        ConfigEmpresa().Grabar(QStringLiteral("MINMIN"), QString::number(o.minimoMinutos));
        ConfigEmpresa().Modificado();
    }
}

} // namespace

CajasReporte MovimientosSemanales::cajas()
{
    // The last value of an interval box names the employee column it selects on; the two dates and
    // the title have none, as they do not narrow the employees.
    return {{Desde, Rol::Desde, "del"},
            {Hasta, Rol::Hasta, "al"},
            {Turno, Rol::Intervalo, "Turno:", "NTURNO"},
            {Empleado, Rol::Intervalo, "No. de empleado:", "NTRAB"},
            {Nomina, Rol::Intervalo, "Nómina", "NNOMI"},
            {CentroCosto, Rol::Intervalo, "Centro de costo:", "NCCTO"},
            {Departamento, Rol::Intervalo, "Departamento:", "NDEP"},
            {ClaseLaboral, Rol::Intervalo, "Clase lab:", "NCL"},
            {Titulo, Rol::Titulo, ""}};
}

QString MovimientosSemanales::SeleccionaEstatus(const QString& codigo, bool trabajado, const std::array<QString, kSimbolos>& s,
                                                bool clavePermiso)
{
    // A blank symbol falls back to the day code, so a day is not left without a mark just because
    // a box is empty.
    const auto simbolo = [&](int i) { return s[size_t(i)].trimmed().isEmpty() ? codigo : s[size_t(i)]; };
    QString r = codigo;
    // Whole codes are compared, each one character long. A two-character code, as descripcionCorta
    // asks for, matches none of them and is returned as it came.
    if (codigo == QLatin1String("*")) r = simbolo(Asistencia);
    else if (codigo == QLatin1String("E")) r = clavePermiso ? codigo.mid(2) : simbolo(PermisoEspecial);
    else if (codigo == QLatin1String("P")) r = simbolo(Permiso);
    else if (codigo == QLatin1String("S")) r = simbolo(Sancion);
    else if (codigo == QLatin1String("I")) r = simbolo(Incapacidad);
    else if (codigo == QLatin1String("F")) r = simbolo(Falta);
    else if (codigo == QLatin1String("B")) r = simbolo(Baja);
    else if (codigo == QLatin1String("V")) r = simbolo(Vacacion);
    else if (codigo == QLatin1String("R")) r = simbolo(Retardo);
    else if (codigo == QLatin1String("D")) {
        if (!trabajado) r = simbolo(Descanso);
        else if (!s[DescansoLaborado].trimmed().isEmpty()) r = s[DescansoLaborado];
        else if (!s[Asistencia].trimmed().isEmpty()) r = s[Asistencia];
        else r = QStringLiteral("*");
    }
    return r.trimmed().isEmpty() ? codigo : r;
}

QString MovimientosSemanales::sentencia(const QString& condicion, int orden)
{
    // The date range sits inside the joined subquery, not in the outer WHERE. There it would
    // discard the null rows of employees without punches, who must still get a line.
    QString sql = QStringLiteral("SELECT EM.NTRAB, EM.NNOMI, EM.NNOM, EM.NCCTO, EM.NDEP, EM.NTURNO, EM.MOVTOS, EM.NVIGENTE, EM.NEMPFECB, RM.*, "
                                 "EM.NDISP1, EM.NDIASDESC, EM.NPERCVE, EM.NPUESTO_NO, EM.NNOVALIDAR "
                                 "FROM [CATALOGO EMPLEADOS] AS EM "
                                 "LEFT JOIN (SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH BETWEEN ? AND ?) AS RM "
                                 "ON RM.REG_EMPCVE = EM.NTRAB");
    if (!condicion.isEmpty()) sql += QStringLiteral(" WHERE ") + condicion;
    // Two employees of one name keep their days apart: the number before the date.
    sql += orden == Alfabetico      ? QStringLiteral(" ORDER BY EM.NNOM, EM.NTRAB, RM.REG_FCH")
           : orden == Departamental ? QStringLiteral(" ORDER BY EM.NNOMI, EM.NCCTO, EM.NDEP, EM.NNOM, EM.NTRAB, RM.REG_FCH")
                                    : QStringLiteral(" ORDER BY EM.NTRAB, RM.REG_FCH");
    return sql;
}

QString MovimientosSemanales::nombresDias(const QDate& inicio)
{
    QStringList n;
    // dayOfWeek() is 1 for Monday. For a week from a Wednesday, (3 - 1 + 0) % 7 = 2 gives Mie, and
    // the sixth name, (2 + 5) % 7 = 0, is Lun.
    for (int i = 0; i < 7; ++i) n << QString::fromLatin1(semDias[(inicio.dayOfWeek() - 1 + i) % 7]);
    return QLatin1Char(' ') + n.join(QLatin1Char('|')) + QLatin1Char(' ');
}

bool MovimientosSemanales::imprimir(Opciones& o)
{
    // Cleared before the checks, so a refused run does not report the count of the previous one.
    m_impresos = 0;
    m_cancelado = false;
    const QDate W = o.sel.desde;
    if (!W.isValid()) {
        kv::MsgBox(QStringLiteral("Indique la fecha inicial del período."), kv::vbExclamation, semTitulo);
        return false;
    }
    // Without a cut-off date the whole week is covered. One later than the week is accepted here
    // and clipped by SemCorrida.
    const QDate corte = o.corte.isValid() ? o.corte : W.addDays(6);
    if (W > corte) {
        kv::MsgBox(QStringLiteral("La fecha inicial del período es mayor a la fecha de corte. Por verifique."), kv::vbExclamation, semTitulo);
        return false;
    }
    SemCorrida corrida(o, corte);
    const bool ok = corrida.corre();
    m_impresos = corrida.impresos;
    m_cancelado = corrida.cancelado;
    return ok;
}

} // namespace kv::reports
