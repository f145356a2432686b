/*
 * Prints a grid with one block per employee, one column per day of the period and the movement
 * totals at the right. imprimir checks the period and hands the options to a MesCorrida, which
 * builds the statement, loads rest days, holidays and incidences, and walks the joined rows. Rows
 * collect in one MesBloque until the employee changes; then its days are resolved in ascending
 * order into text cells and marks, the marks become totals, and a block with marked days is
 * printed. Group sums and special-permit counts outlive the blocks, so one block must be finished
 * before the next is opened.
 */
#include "reports/movements/MesMovimientos.h"

#include "controls/nConnection.h"
#include "core/DiasSemana.h"
#include "core/FiltroEmpleados.h"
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
#include "payroll/prenomina/DiasIncidenciaReporte.h"
#include "reports/frame/CorteGrupos.h"
#include "reports/frame/RutinasHoras.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace kv::reports {

namespace {

const QString mesModulo = QStringLiteral("REP_MESMOVTOS");
const QString mesTitulo = QStringLiteral("Reporte general de movimientos.");
constexpr int mesCelda = 6;
// Must stay the sum of mesAnchosPrefijo, 5 + 4 + 4 + 11 + 31 + 16 = 71: the headers are placed by
// those widths, the block lines and count rows by this number.
constexpr int mesPrefijo = 71; // the employee's columns before the first day
// Widths of the employee's columns: payroll type, cost centre, department, number, name, position.
constexpr int mesAnchosPrefijo[] = {5, 4, 4, 11, 31, 16};
// Width of each total column: two digits after two blanks (AS, PCG, PSG, CHI, ESP) or one.
constexpr int mesAnchosTotales[MesMovimientos::kTotales] = {4, 3, 3, 3, 3, 3, 3, 4, 4, 3, 4, 4};
// Codes, widths and legend are read with the same index as a block's totales, so a change of order
// has to be made in the three tables and in the constants that index the totals.
const char* const mesCodigos[MesMovimientos::kTotales] = {"AS", "FA", "RE", "VA", "IE", "IM", "RT", "PCG", "PSG", "SA", "CHI", "ESP"};
const char* const mesLeyenda[MesMovimientos::kTotales] = {
    "Asistencias", "Faltas", "Retardos", "Vacaciones", "Incapacidades por enfermedad", "Incapacidades por maternidad",
    "Incapacidades por riesgo de trabajo", "Permisos con goce", "Permisos sin goce", "Sanciones", "Checadas incompletas",
    "Permisos especiales"};

// The eight marks of a day, in the order a marked day is classified.
enum MesMarca { mRetardo, mFalta, mIncapacidad, mPermiso, mSancion, mVacacion, mAsistencia, mEspecial, kMesMarcas };

// A code word written down the block: the cells of lines 1 to 4 (line 5 stays blank).
struct MesPalabra {
    // A cell has to be exactly mesCelda characters wide: the cells of a line are joined without
    // separators, and a shorter one would shift the days to its right.
    const char* l[4];
};
const MesPalabra mesDescanso{{" DES  ", " CAN  ", " SO   ", "      "}};
const MesPalabra mesFestivo{{" FES  ", " TI   ", " VO   ", "      "}};
const MesPalabra mesVacacion{{" VACA ", " CION ", "      ", "      "}};
const MesPalabra mesPermiso{{" PER  ", " MI   ", " SO   ", "      "}};
const MesPalabra mesIncapacidad{{" INCA ", " PACI ", " DAD  ", "      "}};
const MesPalabra mesSancion{{" SAN  ", " CION ", "      ", "      "}};
const MesPalabra mesParcial{{" FAL  ", " TA   ", " PAR  ", " CIAL "}};
const MesPalabra mesEspecialFiltro{{" PER  ", " ESP  ", "      ", "      "}};
const MesPalabra mesEspecial{{" PER  ", " ESP  ", " ESP  ", " ESP  "}};

// One day row of the employee.
struct MesFila {
    QDate fecha;
    // Punches are kept as the row stores them, with zero for none. e1 and s2 are the pair that
    // decides whether the day is incomplete; s1 and e2 are the middle ones, printed with
    // checadasComida.
    int e1 = 0, s1 = 0, e2 = 0, s2 = 0, iniPer = 0, turno = 0;
    bool vac = false, per = false, inc = false, san = false, par = false, pesp = false;
};

// The employee while his block is built.
struct MesBloque {
    long ntrab = 0, nom = 0, cc = 0, dep = 0;
    int percve = 0;
    QString nombre, puesto;
    std::vector<MesFila> filas;
    // One cell per day in each line: the four punches or a code word in the first four, the hours
    // worked in the fifth.
    std::array<std::vector<QString>, 5> lineas;
    // A day may carry several marks; cuentaMarcas picks the one that classifies it.
    std::vector<std::array<bool, kMesMarcas>> marcas;
    std::array<int, MesMovimientos::kTotales> totales{};
    int marcados = 0;
    int guardaPer = 0, guardaInc = 0; // day number of the last permit (incapacity) day counted
    std::vector<bool> activos, descansos;
    bool flotante = false;
    // Floating rest: days allowed per week, days already taken in the current week, and the week
    // last seen.
    int credito = 0, usado = 0, ultimaSemana = 0;
};

QString mesCeldaTiempo(int v)
{
    return RutinasAsistencia::IntTime2str(v).rightJustified(5) + QLatin1Char(' ');
}

// The first cell is null because its text depends on the run. falta passes celdaFalta for it;
// without that text the cell would be empty and the line six characters short.
const MesPalabra mesFalta{{nullptr, " L    ", " TA   ", "      "}};

// Overwrites the day's five cells, the hours included, so a day given two words shows the later
// one.
void mesPon(MesBloque& b, int i, const MesPalabra& w, const QString& primera = QString())
{
    b.lineas[0][size_t(i)] = primera.isEmpty() ? QString::fromLatin1(w.l[0]) : primera;
    for (int k = 1; k < 4; ++k) b.lineas[size_t(k)][size_t(i)] = QString::fromLatin1(w.l[k]);
    b.lineas[4][size_t(i)] = QString(mesCelda, QLatin1Char(' '));
}

// The floating rest: the week's credit of rest days, weeks counted from the period start.
bool mesDescansoFlotante(MesBloque& b, int i)
{
    // With a credit of 2 and absences on days 1, 3 and 5, the first two are taken as rest and day
    // 5 is refused; day 7 opens week 1 with the full credit. Days must be asked in ascending
    // order, because the week kept in the block only moves forward.
    const int semana = i / 7;
    if (semana > b.ultimaSemana) {
        b.ultimaSemana = semana;
        b.usado = 0;
    }
    if (b.usado < b.credito) {
        ++b.usado;
        return true;
    }
    return false;
}

// The period's checks: both dates, their order, at most 31 days (a longer one is cut).
bool mesPeriodo(SeleccionReporte& sel)
{
    if (!sel.desde.isValid() || !sel.hasta.isValid()) {
        kv::MsgBox(QStringLiteral("Indique las fechas del período."), kv::vbExclamation, mesTitulo);
        return false;
    }
    if (!sel.periodoCorrecto(mesTitulo)) return false;
    // Both ends count, hence the + 1: from the 1st to the 31st daysTo gives 30, which is 31 days
    // and passes.
    if (sel.desde.daysTo(sel.hasta) + 1 > MesMovimientos::kMaxDias) {
        kv::MsgBox(QStringLiteral("No se pueden mostrar más de 31 días en el reporte."), kv::vbInformation, mesTitulo);
        sel.hasta = sel.desde.addDays(MesMovimientos::kMaxDias - 1);
    }
    return true;
}

// One run of the report over a checked period: its statement, caches, the employee's block being
// built, and the group state of the departmental order.
class MesCorrida {
public:
    explicit MesCorrida(MesMovimientos::Opciones& o);
    bool corre();
    int impresos = 0;
    bool cancelado = false;

private:
    using M = MesMovimientos;
    bool selecciona();
    bool leeCatalogos();
    bool leeEspeciales();
    void encabezados();
    void recorre(nRecordset& rs);
    void abreBloque(nRecordset& rs, long ntrab);
    void agregaFila(nRecordset& rs);
    void terminaBloque();
    void diaConFila(int i, const MesFila& f);
    void marcaEventos(int i, const MesFila& f);
    void marcaEspecial(int i);
    void diaSinFila(int i, bool despuesDeUltima);
    void cuentaTramo(const QDate& inicio, int dias, int& guarda, int total, bool porDescanso);
    void falta(int i);
    void cuentaMarcas();
    void imprimeBloque();
    void abreGrupo(const LlaveGrupo& k);
    void encabezadoGrupo();
    void filaConteo();
    void termina();

    MesMovimientos::Opciones& o;
    SeleccionReporte& sel;
    // The day vectors are indexed by days since W and have N entries. Members initialise in
    // declaration order, so W and E must stay above N, and N above conteoDia.
    const QDate W, E;
    const int N;
    // A marcaFalta that is not blank replaces the FA text, makes absences count as AS and reduces
    // a block to its first line.
    const bool departamental, marcaPropia;
    const QString celdaFalta;
    QString sql;
    QVariantList valores;
    bool permisosEnDescanso = false, comidaFija = false;
    tCacheCCostos cctos;
    tCacheEmpDescansos descansos;
    std::vector<bool> festivos;
    kv::payroll::DiasIncidenciaReporte incidencias;
    std::optional<cHorario> horario; // made where the run reads it, after the incidences
    QString nombreGrupo;
    // The concepts of the period's incidences by employee and day, lowest key first: what a
    // special-permit day shows and counts.
    QHash<qint64, std::vector<int>> especiales;
    std::array<int, 12> col{}; // the day row's columns by position: a month has thousands of rows
    sPrinter& p;
    int colTotales = 0;
    QString guiones;

    MesBloque b;
    std::vector<int> conteoDia; // the group's absences per day (the whole report outside the departmental order)
    int diasEspeciales = 0;
    std::array<int, 100> desglose{};
    // The groups' marked days; the last group closed is what the next one's opening reads.
    CorteGrupos<int> grupos;
    struct {
        LlaveGrupo llave;
        int marcados = 0;
    } cerrado;
    // The heading is owed until a block with marked days reaches imprimeBloque, so a group without
    // such a block prints none.
    bool encabezadoPendiente = false;
    QString nombreDepto;
};

// The group callbacks capture this, so the object must stay where it was built. Closing a group
// just stores its key and sum in cerrado; printing waits for the next opening or for termina. A
// marcaFalta of X gives two blanks, X and three blanks: six characters, like the other cells.
MesCorrida::MesCorrida(MesMovimientos::Opciones& o_)
    : o(o_), sel(o_.sel), W(sel.desde), E(sel.hasta), N(int(W.daysTo(E)) + 1), departamental(sel.orden == MesMovimientos::Departamental),
      marcaPropia(!o.marcaFalta.trimmed().isEmpty()),
      celdaFalta(QLatin1Char(' ') + (marcaPropia ? o.marcaFalta.trimmed().left(2).rightJustified(2) : QStringLiteral("FA"))
                 + QStringLiteral("   ")),
      p(kv::printer()), conteoDia(size_t(N), 0),
      grupos([this](NivelGrupo, const LlaveGrupo& k, const int& marcados) { cerrado = {k, marcados}; },
             [this](NivelGrupo, const LlaveGrupo& k) { abreGrupo(k); })
{
}

// False means that the selection, a catalogue or a query failed, before the document was started.
// A cancelled run returns true with cancelado set: it skips the closing rows but still ends the
// document.
bool MesCorrida::corre()
{
    if (!selecciona() || !leeCatalogos()) return false;
    nRecordset rs = kv::sql::abrir(sql, valores, {mesModulo, QStringLiteral("Reporte")});
    if (!rs.ok() || !leeEspeciales()) return false;
    const char* const nombres[] = {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2", "Reg_IniPer", "REG_TURNO",
                                   "REG_ESVAC",    "REG_ESPER",   "REG_ESINC",    "REG_ESSAN",   "REG_ESPAR",  "Reg_esPEsp"};
    // The names stand in the order in which agregaFila reads them, v(0) to v(11); moving one
    // without the other would load a value into the wrong field.
    for (size_t i = 0; i < col.size(); ++i) col[i] = rs.fieldIndex(QString::fromLatin1(nombres[i]));
    encabezados();
    recorre(rs);
    if (!cancelado) termina();
    p.TerminaReporte();
    return true;
}

// The selection into the employee filter and the statement of employees with their day rows.
bool MesCorrida::selecciona()
{
    // Department and shift have to be in the selection before filtrar turns it into the condition.
    agregaDepartamento(sel.texto(MesMovimientos::Departamento), o.cuenta);
    sel.turnoDeNomina(MesMovimientos::Turno, o.turnoNomina);
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (!sel.filtrar(filtro, mesTitulo)) return false;
    const QString cond = filtro.condicion();
    // The dates are bound first because their placeholders stand in the joined subquery, ahead of
    // the WHERE condition. Keeping the range inside the subquery retains employees without
    // movements, with a null REG_FCH; in the WHERE it would drop them.
    valores = {Sql::fechaParam(W), Sql::fechaParam(E)};
    valores += filtro.valores();
    sql = QStringLiteral("SELECT EM.NTRAB, EM.NNOMI, EM.NNOM, EM.NCCTO, EM.NDEP, EM.MOVTOS, EM.NDIASDESC, EM.NPERCVE, EM.NPUESTO_NO, "
                         "EM.NPUESTO_DESC, EM.NDATOS_ADICIONALES, RM.REG_FCH, RM.REG_ENTRADA1, RM.REG_SALIDA1, "
                         "RM.REG_ENTRADA2, RM.REG_SALIDA2, RM.Reg_IniPer, RM.REG_TURNO, RM.REG_ESVAC, RM.REG_ESPER, RM.REG_ESINC, RM.REG_ESSAN, "
                         "RM.REG_ESPAR, RM.Reg_esPEsp FROM [CATALOGO EMPLEADOS] AS EM "
                         "LEFT JOIN (SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH BETWEEN ? AND ?) AS RM "
                         "ON RM.REG_EMPCVE = EM.NTRAB");
    if (!cond.isEmpty()) sql += QStringLiteral(" WHERE ") + cond;
    // Two employees of one name keep their days apart: the number before the date.
    sql += sel.orden == MesMovimientos::Alfabetico ? QStringLiteral(" ORDER BY EM.NNOM, EM.NTRAB, RM.REG_FCH")
           : departamental                         ? QStringLiteral(" ORDER BY EM.NNOMI, EM.NCCTO, EM.NDEP, EM.NTRAB, RM.REG_FCH")
                                                   : QStringLiteral(" ORDER BY EM.NTRAB, RM.REG_FCH");
    return true;
}

bool MesCorrida::leeCatalogos()
{
    auto& cfg = ConfigEmpresa();
    permisosEnDescanso = cfg.PER_DESCAN.trimmed().toUpper() == QLatin1String("1");
    comidaFija = cfg.RESTAMIN_COM;
    cctos.Leer();
    descansos.Leer(E, 0, true);
    int cuantosFestivos = 0;
    RutinasAsistencia::LeerFestivos(festivos, W, E, cuantosFestivos);
    // Ensures an entry for each day, so that indexing by day holds; days added here are not
    // holidays.
    festivos.resize(size_t(N), false);
    if (!incidencias.cargar(E, mesModulo)) return false;
    horario.emplace();
    if (sel.agrupador > 0)
        nombreGrupo = kv::sql::escalar(QStringLiteral("SELECT AGR_DESC FROM [CATALOGO AGRUPADORES] WHERE AGR_CVE = ?"), {sel.agrupador},
                                       {mesModulo, QStringLiteral("Reporte")})
                          .toString()
                          .trimmed();
    return true;
}

bool MesCorrida::leeEspeciales()
{
    nRecordset ri = kv::sql::abrir(QStringLiteral("SELECT INC_EMPCVE, INC_FECHA, INC_CONCVE FROM [REGISTRO INCIDENCIAS] "
                                                  "WHERE INC_FECHA BETWEEN ? AND ? ORDER BY INC_EMPCVE, INC_FECHA, INC_CONCVE"),
                                   {Sql::fechaParam(W), Sql::fechaParam(E)}, {mesModulo, QStringLiteral("Reporte")});
    if (!ri.ok()) return false;
    for (; !ri.eof(); ri.moveNext()) {
        const qint64 dia = W.daysTo(ri.toDate(QStringLiteral("INC_FECHA")));
        if (dia < 0 || dia >= N) continue;
        // Employee and day share one key: the day offset is at most 30, below 64, so employee 12
        // on day 5 gives 12 * 64 + 5 = 773 and two employees cannot collide. The query's order
        // puts the lowest concept at the front of the list, where marcaEspecial takes it.
        especiales[ri.toLong(QStringLiteral("INC_EMPCVE")) * 64 + dia].push_back(int(ri.toLong(QStringLiteral("INC_CONCVE"))));
    }
    return true;
}

// The document and its headers. Columns: the employee's, one per day, an empty one, the totals.
void MesCorrida::encabezados()
{
    // First column of the totals, counted from 1. With 30 days it is 71 + 180 + one blank + 1 =
    // 253.
    colTotales = mesPrefijo + N * mesCelda + 1 + 1;
    QStringList anchos, lineaA, lineaB;
    for (int w : mesAnchosPrefijo) anchos << QString::number(w);
    lineaA << QString() << QString() << QString() << QString() << QString() << QString();
    lineaB << QStringLiteral("Nomi") << QStringLiteral("Cc") << QStringLiteral("Dp") << QStringLiteral("Empleado")
           << QStringLiteral("N o m b r e") << QStringLiteral("Puesto");
    for (int i = 0; i < N; ++i) {
        const QDate d = W.addDays(i);
        anchos << QString::number(mesCelda);
        // Five characters in a column of six leave the last one blank, as in the cells of the
        // blocks.
        lineaA << kv::diaSemana(d.dayOfWeek()).left(3).rightJustified(5);
        lineaB << QString::number(d.day()).rightJustified(5);
    }
    anchos << QStringLiteral("1");
    lineaA << QString() << QStringLiteral("Total de movimientos");
    lineaB << QString();
    // Width of a full block line, used for the dashes of the group headings: with 30 days, 252
    // plus the 41 of the totals gives 293.
    int anchoLinea = colTotales - 1;
    for (int t = 0; t < MesMovimientos::kTotales; ++t) {
        anchos << QString::number(mesAnchosTotales[t]);
        lineaB << QString::fromLatin1(mesCodigos[t]).rightJustified(mesAnchosTotales[t]);
        anchoLinea += mesAnchosTotales[t];
    }
    const QString periodo = QStringLiteral("del ") + RutinasAsistencia::Date2Str(W, 17) + QStringLiteral(" al ")
                            + RutinasAsistencia::Date2Str(E, 17);
    p.IniciaReporte();
    p.ConfiguraPagina(-1, -1, 2);
    p.Titulo(sel.titulo);
    if (sel.agrupador > 0)
        p.AgregaEncabezado(QStringLiteral("Grupo: ") + QString::number(sel.agrupador) + QStringLiteral(" - ") + nombreGrupo
                               + QStringLiteral(", ") + periodo,
                           2);
    else
        p.FechaEncabezado(periodo);
    p.AnchosColumnas(anchos.join(QLatin1Char(',')));
    p.AgregaEncabezado(lineaA.join(QLatin1Char('|')));
    p.AgregaEncabezado(lineaB.join(QLatin1Char('|')));
    p.AgregaEncabezado(departamental ? QStringLiteral("|||Departamento") : QString());
    guiones = QString(anchoLinea, QLatin1Char('-'));
}

// The rows, employee by employee. The groups start as payroll, cost centre and department 0, so a
// first department 0 opens nothing; outside the departmental order they never change.
void MesCorrida::recorre(nRecordset& rs)
{
    grupos.fila({});
    bool hayBloque = false;
    // The statement's order keeps an employee's rows together, so a change of number means that
    // his block is complete.
    for (; !rs.eof(); rs.moveNext()) {
        const long ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
        if (!hayBloque || ntrab != b.ntrab) {
            if (hayBloque) {
                // Must come before abreBloque: this adds his marked days to the group still open,
                // whereas abreBloque overwrites b and may close that group.
                terminaBloque();
                hayBloque = false;
            }
            // Events are processed between employees so that a cancel request can be noticed; the
            // previous block has been finished by then.
            QCoreApplication::processEvents();
            if (p.Cancelado()) {
                cancelado = true;
                break;
            }
            // A refused employee leaves hayBloque false, so his remaining rows come back to this
            // test and are skipped one by one.
            if (!sel.adicionalesCoinciden(rs.text(QStringLiteral("NDATOS_ADICIONALES")))) continue;
            abreBloque(rs, ntrab);
            hayBloque = true;
        }
        agregaFila(rs);
    }
    if (hayBloque && !cancelado) terminaBloque();
}

void MesCorrida::abreBloque(nRecordset& rs, long ntrab)
{
    b = MesBloque{};
    b.ntrab = ntrab;
    b.nom = long(rs.toLong(QStringLiteral("NNOMI")));
    b.cc = long(rs.toLong(QStringLiteral("NCCTO")));
    b.dep = long(rs.toLong(QStringLiteral("NDEP")));
    // A changed key closes the previous groups and may print their count row, so this has to run
    // before anything of the new employee is added to the sums.
    if (departamental) grupos.fila({b.nom, b.cc, b.dep});
    b.percve = int(rs.toLong(QStringLiteral("NPERCVE")));
    b.nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
    b.puesto = rs.text(QStringLiteral("NPUESTO_DESC"));
    for (auto& l : b.lineas) l.assign(size_t(N), QString(mesCelda, QLatin1Char(' ')));
    b.marcas.assign(size_t(N), {});
    QString movtos = rs.text(QStringLiteral("MOVTOS"));
    RutinasAsistencia::GetDiasMovimientos_IMSSAN(W, E, movtos, b.activos);
    b.activos.resize(size_t(N), false);
    // The rest days the pre-payroll pays: programmed weeks and the employee's rotation included.
    int cuenta = 0, programado = 0;
    bool variable = false;
    b.flotante = false;
    descansos.Buscar(ntrab, W, E, rs.text(QStringLiteral("NDIASDESC")), int(b.cc), int(b.dep), b.descansos, nullptr, cuenta, b.flotante,
                     int(rs.toLong(QStringLiteral("NPUESTO_NO"))), variable, programado);
    b.descansos.resize(size_t(N), false);
    // With floating rest the cache counts the rest days of the week: the week's credit.
    b.credito = b.flotante ? cuenta : 0;
}

void MesCorrida::agregaFila(nRecordset& rs)
{
    // An employee without movements still arrives once through the left join. His block stays
    // without rows and diaSinFila resolves his days.
    if (rs.isNull(QStringLiteral("REG_FCH"))) return;
    MesFila f;
    f.fecha = rs.toDate(QStringLiteral("REG_FCH"));
    // The date becomes a vector index in terminaBloque, so one outside the period must not enter.
    if (f.fecha < W || f.fecha > E) return;
    const auto v = [&rs, this](int c) { return int(rs.value(col[size_t(c)]).toLongLong()); };
    f.e1 = v(0);
    f.s1 = v(1);
    f.e2 = v(2);
    f.s2 = v(3);
    f.iniPer = v(4);
    f.turno = v(5);
    f.vac = v(6) > 0;
    f.per = v(7) > 0;
    f.inc = v(8) > 0;
    f.san = v(9) > 0;
    f.par = v(10) > 0;
    f.pesp = v(11) > 0;
    b.filas.push_back(f);
}

// Days without a row: before a row's day, and after the last row up to the period end.
void MesCorrida::terminaBloque()
{
    // Stays -1 without rows; then no day counts as after the last one and BAJA is not shown.
    int ultima = -1;
    for (const MesFila& f : b.filas) ultima = std::max(ultima, int(W.daysTo(f.fecha)));
    std::vector<const MesFila*> porDia(size_t(N), nullptr);
    // If two rows share a date, the one read last is kept.
    for (const MesFila& f : b.filas) porDia[size_t(W.daysTo(f.fecha))] = &f;
    // Ascending order is required: the floating-rest credit and the permit and incapacity guards
    // depend on the days already passed.
    for (int i = 0; i < N; ++i) {
        if (porDia[size_t(i)]) diaConFila(i, *porDia[size_t(i)]);
        else diaSinFila(i, ultima >= 0 && i > ultima);
    }
    cuentaMarcas();
    // Added whether or not the block prints. Rest days, holidays and BAJA set no mark, so an
    // employee with nothing else is left out of the report.
    grupos.suma() += b.marcados;
    if (b.marcados > 0) imprimeBloque();
}

void MesCorrida::diaConFila(int i, const MesFila& f)
{
    const QString c[4] = {mesCeldaTiempo(f.e1), mesCeldaTiempo(f.s1), mesCeldaTiempo(f.e2), mesCeldaTiempo(f.s2)};
    for (int k = 0; k < 4; ++k) b.lineas[size_t(k)][size_t(i)] = c[k];
    const bool checadas = f.e1 + f.s1 + f.e2 + f.s2 > 0;
    // One end of the day is present without the other; the middle punches are not looked at. This
    // goes straight to the totals, so the same day can also count as attendance.
    if ((f.e1 > 0 && f.s2 == 0) || (f.e1 == 0 && f.s2 > 0)) ++b.totales[M::CHI];
    const bool evento = f.vac || f.per || f.inc || f.san || f.par || f.pesp;
    // A row without punches or flags is an absence if the day is active and neither rest nor
    // holiday. The floating credit is asked last because asking uses it up.
    if (!b.descansos[size_t(i)] && !festivos[size_t(i)] && !checadas && b.activos[size_t(i)] && !evento) {
        if (!b.flotante || !mesDescansoFlotante(b, i)) falta(i);
    }
    auto& m = b.marcas[size_t(i)];
    if (checadas) m[mAsistencia] = true;
    // These are passed to ValidaRetardo and not read afterwards; its return value alone decides
    // the mark.
    int base = 0, tarde = 0, porDia = 0, tol2 = 0, temprano = 0;
    bool doble = false;
    // A day without punches is no late day.
    if (checadas
        && horario->ValidaRetardo(RutinasAsistencia::IntBd2Int(f.e1), RutinasAsistencia::IntBd2Int(f.e2), RutinasAsistencia::DiaSemana(f.fecha),
                                  f.turno, base, 0, 0, false, tarde, b.percve, 0, QDate(), doble, porDia, nullptr, tol2, 0, temprano, false))
        m[mRetardo] = true;
    marcaEventos(i, f);
    // Has to follow falta and marcaEventos, whose words blank the fifth line; written earlier, the
    // hours of a flagged day with punches would be lost.
    b.lineas[4][size_t(i)] = MesMovimientos::celdaHoras(f.e1, f.s1, f.e2, f.s2, f.iniPer, o.restarComida, comidaFija);
}

// The code words of a day row's flags; permits and incapacities count their whole stretch once.
void MesCorrida::marcaEventos(int i, const MesFila& f)
{
    using kv::payroll::DiasIncidenciaReporte;
    auto& m = b.marcas[size_t(i)];
    const int n = i + 1;
    // Flags are applied in this order and a later word replaces an earlier one, while the marks
    // accumulate: a row with vacation and sanction shows SAN CION and keeps both marks.
    if (f.vac) {
        mesPon(b, i, mesVacacion);
        m[mVacacion] = true;
    }
    if (f.per) {
        mesPon(b, i, mesPermiso);
        m[mPermiso] = true;
        // Day numbers start at 1, so a guard of 0 means nothing counted yet. Counting a stretch
        // moves the guard to its last day within the period, and the flagged days up to there do
        // not add it again.
        if (n > b.guardaPer) {
            QDate inicio;
            int dias = 0;
            const auto tipo = incidencias.LeerPermisos(b.ntrab, f.fecha, &inicio, &dias);
            if (tipo != DiasIncidenciaReporte::SinPermiso)
                cuentaTramo(inicio, dias, b.guardaPer, tipo == DiasIncidenciaReporte::SinGoce ? M::PSG : M::PCG, true);
        }
    }
    if (f.inc) {
        mesPon(b, i, mesIncapacidad);
        m[mIncapacidad] = true;
        kv::payroll::IncapacidadDia inc;
        if (n > b.guardaInc && incidencias.LeerIncapacidades(b.ntrab, f.fecha, inc)) {
            // The incapacity type selects the total. With another type the day shows its word but
            // adds to no total, and the guard moves no further than this day.
            const int total = inc.tipo == 1 ? M::IM : inc.tipo == 2 ? M::RT : inc.tipo == 3 ? M::IE : -1;
            if (total >= 0) cuentaTramo(inc.inicio, inc.dias, b.guardaInc, total, false);
            else b.guardaInc = std::max(b.guardaInc, n);
        }
    }
    if (f.san) {
        mesPon(b, i, mesSancion);
        m[mSancion] = true;
    }
    if (f.par) {
        mesPon(b, i, mesParcial);
        // A partial absence has its own word but shares the sanction mark, so it is counted under
        // SA.
        m[mSancion] = true;
    }
    if (f.pesp) marcaEspecial(i);
}

void MesCorrida::marcaEspecial(int i)
{
    auto& m = b.marcas[size_t(i)];
    const auto it = especiales.constFind(qint64(b.ntrab) * 64 + i);
    const std::vector<int>* conceptos = it == especiales.constEnd() ? nullptr : &it.value();
    const bool hay = conceptos && (o.permisoEspecial <= 0
                                   || std::find(conceptos->begin(), conceptos->end(), o.permisoEspecial) != conceptos->end());
    // With a filter, a flagged day is marked if the wanted concept is among its incidences;
    // otherwise it gets neither word nor mark here. Without a filter the flagged day is marked
    // even if no incidence was found.
    if (o.permisoEspecial > 0) {
        if (hay) {
            mesPon(b, i, mesEspecialFiltro);
            m[mEspecial] = true;
        }
    } else {
        mesPon(b, i, mesEspecial);
        m[mEspecial] = true;
        // Concepts 12 and 40 on one day add one to desglose[12]. A day without incidences gives 0
        // and is left out, so the breakdown can add up to less than diasEspeciales.
        const long clave = hay ? conceptos->front() : 0;
        // Keys outside the catalogue's range have no line in the breakdown.
        if (clave >= 1 && clave <= 99) ++desglose[size_t(clave)];
    }
    // Counted over the whole run and regardless of how the day is classified later: with punches
    // it goes to AS or RE in the totals, yet it still counts here.
    if (m[mEspecial]) ++diasEspeciales;
}

void MesCorrida::diaSinFila(int i, bool despuesDeUltima)
{
    // The first case that fits wins: rest, holiday, inactive, absent.
    if (b.descansos[size_t(i)]) mesPon(b, i, mesDescanso);
    else if (festivos[size_t(i)]) mesPon(b, i, mesFestivo);
    else if (!b.activos[size_t(i)]) {
        // Inactive days before the last row, or of an employee without rows, stay blank.
        if (despuesDeUltima) b.lineas[0][size_t(i)] = QStringLiteral(" BAJA ");
    } else if (!b.flotante) {
        falta(i);
        ++conteoDia[size_t(i)];
    } else if (!mesDescansoFlotante(b, i)) {
        falta(i);
    }
}

// The days of a permit or incapacity inside the period, from the day number after the guard on.
void MesCorrida::cuentaTramo(const QDate& inicio, int dias, int& guarda, int total, bool porDescanso)
{
    // Example: a permit of 5 days starting two days before W. The first two are skipped, day
    // numbers 1 to 3 are counted and the guard becomes 3. If the guard was already 2, just day 3
    // is added. With dias at 0 the guard stays as it was.
    int ultimo = guarda;
    for (int k = 0; k < dias; ++k) {
        const QDate d = inicio.addDays(k);
        if (d < W) continue;
        if (d > E) break;
        const int n = int(W.daysTo(d)) + 1;
        if (n <= guarda) continue;
        ultimo = n;
        // Permits leave out rest days and holidays unless the company setting includes them;
        // incapacities count them. The guard has already moved past the day, so it is not
        // considered again.
        if (porDescanso && !permisosEnDescanso && (b.descansos[size_t(n - 1)] || festivos[size_t(n - 1)])) continue;
        ++b.totales[size_t(total)];
    }
    guarda = ultimo;
}

void MesCorrida::falta(int i)
{
    mesPon(b, i, mesFalta, celdaFalta);
    b.marcas[size_t(i)][mFalta] = true;
}

// Each marked day counts once, by its first mark in the classification order.
void MesCorrida::cuentaMarcas()
{
    for (int i = 0; i < N; ++i) {
        const auto& m = b.marcas[size_t(i)];
        int primera = -1;
        // Marks are tried in enum order, so punches on a vacation day count as VA and not as AS.
        for (int k = 0; k < kMesMarcas && primera < 0; ++k)
            if (m[size_t(k)]) primera = k;
        if (primera < 0) continue;
        ++b.marcados;
        switch (primera) {
        // A late day was also attended, so it adds to both totals.
        case mRetardo: ++b.totales[M::RE], ++b.totales[M::AS]; break;
        case mFalta: ++b.totales[marcaPropia ? M::AS : M::FA]; break;
        case mSancion: ++b.totales[M::SA]; break;
        case mVacacion: ++b.totales[M::VA]; break;
        case mAsistencia: ++b.totales[M::AS]; break;
        case mEspecial: ++b.totales[M::ESP]; break;
        default: break; // incapacities and permits count through their readers
        }
    }
}

void MesCorrida::imprimeBloque()
{
    // Placed ahead of the detail test, so a report without detail still shows the headings of
    // groups with marked employees.
    if (departamental && encabezadoPendiente) encabezadoGrupo();
    if (!o.detalle) return;
    if (p.LineasRestantes() < 5) p.NuevaPagina();
    // Each line goes out as one text in its character columns: a grid of a month has
    // tens of thousands of cells.
    QString l = QString::number(b.nom).rightJustified(4) + QLatin1Char(' ') + QString::number(b.cc).rightJustified(3, QLatin1Char('0'))
                + QLatin1Char(' ') + QString::number(b.dep).rightJustified(3, QLatin1Char('0')) + QLatin1Char(' ')
                + QString::number(b.ntrab).rightJustified(9) + QStringLiteral("  ") + b.nombre.left(30).leftJustified(30) + QLatin1Char(' ')
                + b.puesto.left(15).leftJustified(15) + QLatin1Char(' ');
    l.reserve(mesPrefijo + N * mesCelda + 1 + 42);
    for (int i = 0; i < N; ++i) l += b.lineas[0][size_t(i)];
    l += QLatin1Char(' ');
    for (int t = 0; t < MesMovimientos::kTotales; ++t)
        l += QString::number(b.totales[size_t(t)]).rightJustified(2, QLatin1Char('0')).rightJustified(mesAnchosTotales[t]);
    p.Imprime(l, 0, 1);
    p.SaltoLinea();
    ++impresos;
    if (o.soloPrimerRenglon) return;
    if (!marcaPropia) {
        // The first line is already out. Without checadasComida the two middle punches are left
        // out, along with the parts of a code word on those lines: a rest day then shows DES
        // alone.
        for (int k = o.checadasComida ? 1 : 3; k < 5; ++k) {
            QString c;
            c.reserve(N * mesCelda);
            for (int i = 0; i < N; ++i) c += b.lineas[size_t(k)][size_t(i)];
            while (c.endsWith(QLatin1Char(' '))) c.chop(1);
            // Cells start right after the prefix, at column 72. A blank line still advances below,
            // which keeps the blocks equally tall.
            if (!c.isEmpty()) p.Imprime(c, 0, mesPrefijo + 1);
            p.SaltoLinea();
        }
        p.SaltoLinea();
    }
    if (p.LineasRestantes() < 4) p.NuevaPagina();
}

// A new group after the ones just closed (innermost first, the last one the outermost): its count
// row when it had marked days. A heading falls due then, or when the department number changes;
// the name is looked up when the cost centre or department changes.
void MesCorrida::abreGrupo(const LlaveGrupo& k)
{
    // The count row must go out before conteoDia is cleared at the end, while it still holds the
    // closed group's figures.
    if (cerrado.marcados > 0) {
        filaConteo();
        encabezadoPendiente = true;
    }
    if (k.dep != cerrado.llave.dep) encabezadoPendiente = true;
    if (k.cc != cerrado.llave.cc || k.dep != cerrado.llave.dep)
        nombreDepto = cctos.Buscar(k.cc, k.dep) ? cctos.m_sNomCompleto : QString();
    std::fill(conteoDia.begin(), conteoDia.end(), 0);
}

// The heading of the group of the block about to print.
void MesCorrida::encabezadoGrupo()
{
    // The codes come from b, so this must run while the first block to print in the group is
    // current.
    if (p.LineasRestantes() < 6) p.NuevaPagina();
    p.SaltoLinea();
    p.ImprimeRenglon(guiones, 0);
    p.Estilo(11);
    p.ImprimeNumero(b.nom, 4, 0, false, false, 0, 1);
    p.ImprimeNumero(b.cc, 4, 0, false, false, 0, 1);
    p.ImprimeNumero(b.dep, 3, 0, false, false, 0, 1);
    p.Imprime(nombreDepto, 37, 15);
    p.SaltoLinea();
    p.Estilo(12);
    p.ImprimeRenglon(guiones, 0);
    encabezadoPendiente = false;
}

void MesCorrida::filaConteo()
{
    // The label fills columns 57 to 71, so the counts start at 72 and advance by six, under their
    // days: day index 1 is at 78.
    p.Imprime(QStringLiteral("Asistencias    "), 15, mesPrefijo - 15 + 1);
    int suma = 0;
    for (int i = 0; i < N; ++i) {
        p.ImprimeNumero(conteoDia[size_t(i)], 5, 0, false, false, mesPrefijo + 1 + i * mesCelda);
        suma += conteoDia[size_t(i)];
    }
    p.ImprimeNumero(suma, 5, 0, false, false, colTotales);
    p.SaltoLinea();
}

// The last count row, the special-permit summary when the last payroll group (the whole report
// outside the departmental order) had marked days, and the legend.
void MesCorrida::termina()
{
    // Closing stores the last group's sum in cerrado without clearing conteoDia, so its counts can
    // still be printed next.
    grupos.cierraTodo();
    filaConteo();
    if (cerrado.marcados > 0) {
        p.SaltoLinea();
        p.SaltoLinea(2);
        long tipo = 0;
        if (o.permisoEspecial > 0) {
            p.ImprimeRenglon(QStringLiteral("Filtrado por permiso especial: ") + RutinasAsistencia::PermisoNombreCorto(o.permisoEspecial, tipo, true),
                             0);
            p.ImprimeRenglon(QStringLiteral("Total permiso especial: ") + QString::number(diasEspeciales), 0);
        } else if (o.totalEspeciales) {
            p.ImprimeRenglon(QStringLiteral("Total permisos especiales: ") + QString::number(diasEspeciales), 0);
            p.ImprimeRenglon(QStringLiteral("Desglose:"), 0);
            for (int k = 1; k <= 99; ++k) {
                if (desglose[size_t(k)] < 1) continue;
                p.Imprime(RutinasAsistencia::PermisoNombreCorto(k, tipo, true), 45);
                p.ImprimeNumero(desglose[size_t(k)], 4, 0, false, false, 50);
                p.SaltoLinea();
            }
        }
    }
    if (p.LineaPendiente()) p.SaltoLinea();
    for (int t = 0; t < MesMovimientos::kTotales; ++t) {
        p.Imprime(QString::fromLatin1(mesCodigos[t]).leftJustified(4), 4);
        p.Imprime(QStringLiteral("=  "), 3);
        p.ImprimeRenglon(QString::fromUtf8(mesLeyenda[t]), 0);
    }
    // Saved when the order differs from the one read. A cancelled run does not get here and leaves
    // the stored order alone.
    if (o.ordenLeido != sel.orden) RutinasAsistencia::RegisterPut(QStringLiteral("REP_ESGRAF"), QString::number(sel.orden));
}

} // namespace

// Interval boxes carry a column name; dates and title carry none, because the report applies the
// period in its own statement and prints the title itself.
CajasReporte MesMovimientos::cajas()
{
    // In the order the boxes are checked: a refused text names the first one at fault.
    return {{Desde, Rol::Desde, "del"},
            {Hasta, Rol::Hasta, "al"},
            {Empleado, Rol::Intervalo, "No. de empleado:", "NTRAB"},
            {Nomina, Rol::Intervalo, "Nómina:", "NNOMI"},
            {CentroCosto, Rol::Intervalo, "Centro de costo:", "NCCTO"},
            {Departamento, Rol::Intervalo, "Departamento:", "NDEP"},
            {Turno, Rol::Intervalo, "Turno:", "NTURNO"},
            {ClaseLaboral, Rol::Intervalo, "Clase laboral:", "NCL"},
            {Titulo, Rol::Titulo, ""}};
}

QString MesMovimientos::celdaHoras(int entrada1, int salida1, int entrada2, int salida2, int inicioPermiso, bool restar, bool fija)
{
    OpcionesHoras oh;
    // restar decides first: without it no meal is deducted, whatever fija says.
    oh.comida = !restar ? ComidaHoras::Ninguna : fija ? ComidaHoras::Fija : ComidaHoras::MedidaCruzaDia;
    oh.comidaEnSalidaComida = false;
    const HorasTrabajadas h = printHoras(ChecadasDia::desdeRegistro(entrada1, salida1, entrada2, salida2, inicioPermiso), oh);
    // Zero time gives six blanks instead of 00:00; 8 hours and 5 minutes give 08:05 and a blank,
    // also six characters.
    if (h.horas == 0 && h.minutos == 0) return QString(mesCelda, QLatin1Char(' '));
    return QString::number(h.horas).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
           + QString::number(h.minutos).rightJustified(2, QLatin1Char('0')) + QLatin1Char(' ');
}

bool MesMovimientos::imprimir(Opciones& o)
{
    // Cleared first, so a refused period does not leave the figures of an earlier run.
    m_impresos = 0;
    m_cancelado = false;
    // Stored before the period check, so the choice is kept even if the dates are refused.
    guardarOpcion(QStringLiteral("MESMOVTO"), o.soloPrimerRenglon);
    // May shorten o.sel.hasta, so it has to come before the MesCorrida is built, which copies the
    // dates and sizes its vectors from them.
    if (!mesPeriodo(o.sel)) return false;
    MesCorrida corrida(o);
    const bool ok = corrida.corre();
    // Copied even on failure. As a cancelled run also returns true, m_cancelado is what tells it
    // from a complete one.
    m_impresos = corrida.impresos;
    m_cancelado = corrida.cancelado;
    return ok;
}

} // namespace kv::reports
