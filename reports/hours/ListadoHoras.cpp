/*
 * Prints two employee listings from one ordered read of employees and their day rows: overtime,
 * and entries and exits, the latter also as receipts or as an error listing.
 * ListadoHoras::imprimir checks the period and selections, builds the query with its bound values,
 * prepares a HorCorrida and hands it to the recorreEmpleados walk. For an employee, HorCorrida
 * resets m_e, fills the gaps between day rows, prints the listed days and adds them up, then moves
 * the sums into the group totals. Rows must arrive together by employee and in date order, because
 * gaps, floating rests and group breaks are worked out from the previous row.
 */
#include "reports/hours/ListadoHoras.h"

#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/CamposDia.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"
#include "reports/frame/CorteGrupos.h"
#include "reports/frame/RecorreEmpleados.h"
#include "reports/frame/RutinasHoras.h"
#include "reports/frame/SeleccionReporte.h"
#include "reports/hours/SumaGrupo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kv::reports {

namespace {

namespace RA = RutinasAsistencia;

// The most days printed in one run, counting both ends; imprimir cuts a longer period down to it
// before any per-day vector is sized.
constexpr int kHorMaxDias = 191;
// The one customer edition with a branch in the entries and exits report that Insta does not name.
constexpr int kHorEd32 = 32;
// The column heads over the day line, each word from the column given; every value of a column
// stands under its head (a short right-aligned number under the head's last letter).
QString horCabeza(std::initializer_list<std::pair<int, const char*>> textos)
{
    // The words must come in ascending columns. Columns count from 1, so the line is padded to col
    // - 1 before a word: for 33 "Sal." and 41 "Ent." it grows to 32, takes the word up to 36, then
    // grows to 40. Where no padding is due and text is already there, one space keeps the words
    // apart.
    QString l;
    for (const auto& [col, t] : textos) {
        if (l.size() < col - 1) l = l.leftJustified(col - 1, QLatin1Char(' '));
        else if (!l.isEmpty()) l += QLatin1Char(' ');
        l += QString::fromUtf8(t);
    }
    return l;
}

// One employee's block: its keys, days and running sums.
struct HorEmpleado {
    // -1 means that no employee is open; termina returns at once on it and leaves this state
    // behind after closing a block.
    long ntrab = -1;
    long nomina = 0, cc = 0, dep = 0;
    QString nombre, puesto;
    int percve = 0, heCfg = 0, heTope = 0;
    bool noValidar = false;
    // saltar is set when empieza leaves the employee out. encabezado turns true when the heading
    // is printed, so it also tells whether the employee has been counted and has a block to total.
    bool saltar = false, encabezado = false;
    bool conActivos = false;
    // Both are indexed by days since the first day of the period, like HorDia::idx.
    std::vector<bool> activos, descansos;
    bool flotante = false;
    int descansosSemana = 0;
    // Weeks here are runs of seven days from the first day of the period, not calendar weeks: days
    // 0 to 6 share slot 0, days 7 to 13 slot 1.
    std::vector<int> volteadas; // absences turned into rest per week of the period
    // Starts at -1 so that the first gap begins at day 0.
    int ultimo = -1;            // last day index listed
    // sums
    double trabajadas = 0, turno = 0;
    int diasTrabajados = 0;
    // The worked and shift hours split by kind of schedule; a day without a shift goes to the
    // broken (quebrado) side.
    double trabQuebrado = 0, turnoQuebrado = 0, trabCorrido = 0, turnoCorrido = 0;
    int diasQuebrado = 0, diasCorrido = 0;
    double sumaEntrada = 0, sumaSalida = 0, sumaSalidaQ = 0, sumaSalidaC = 0;
    int cuentaEntrada = 0, cuentaSalida = 0, cuentaSalidaQ = 0, cuentaSalidaC = 0;
    int minutosTarde = 0;
    double calculadas = 0, autorizadas = 0, diferencia = 0;
    int laborables = 0, faltas = 0; // receipt counters
    QString disponible2;            // NDISP2 (edition 719's supervisor groups)
};

// One day row as the line prints it and the employee's sums add it up.
struct HorDia {
    QDate fecha;
    int idx = 0, turno = 0, dia = 0;
    int e1 = 0, s1 = 0, e2 = 0, s2 = 0;
    ChecadasDia c;
    HorasTrabajadas ht;
    QString estado;
    double horasTurno = 0, trabajadas = 0, permiso = 0, calculadas = 0, autorizadas = 0, diferencia = 0;
    int tarde = 0, porDia = 0;
};

// What the variant, the edition and the company's settings decide for the whole run.
struct HorReglas {
    bool es = false;         // the entries and exits report (else overtime)
    int ed = 0;              // the customer edition, for the entries and exits report
    bool comidaFija = false, baseRet2 = false, desLab = false, desCfgD = false, permiso4 = true;
    bool recibo = false, departamental = false;
};

// The run: options, caches, the employee being printed and the group breaks of the departmental
// order (a group's employees, worked hours and shift hours).
class HorCorrida {
public:
    HorCorrida(ListadoHoras::Variante v, ListadoHoras::Opciones& o, sPrinter& p, const QDate& hasta);
    tCacheEmpDescansos& descansos() { return m_descansos; }
    // Creates an empty list on first use, so it serves both to fill the lists before the walk and
    // to look one up for an employee without invalid punches.
    QList<QDateTime>& invalidas(long ntrab) { return m_invalidas[ntrab]; }
    bool hayInvalidas() const { return m_o.restarInvalidas && m_r.es; }
    // Employees whose heading was printed, and error days, not employees with errors. The caller
    // copies both after the walk.
    int empleados = 0, errores = 0;

    void inicia();
    // A new employee's row; saltando() when the employee is left out of the listing.
    void empieza(const nRecordset& rs, int& modoMensaje);
    bool saltando() const { return m_e.saltar; }
    long actual() const { return m_e.ntrab; }
    void diaConFila(const nRecordset& rs);
    // The employee's row without day rows: every day of the period.
    void sinFilas() { listaHueco(m_dias); }
    // A cancelled run still prints the totals of a block already begun but does not list the rest
    // of its days.
    void termina(bool cancelado);
    void fin();

private:
    bool quedaFuera(const nRecordset& rs, bool sinFila) const;
    void leeDias(const nRecordset& rs, int& modoMensaje);
    void cambiaGrupo(const HorEmpleado& e);
    bool evaluaDia(const nRecordset& rs, HorDia& d);
    void valoresDia(const nRecordset& rs, HorDia& d);
    void renglonRecibo(const nRecordset& rs, const HorDia& d);
    void renglonDia(const nRecordset& rs, const HorDia& d);
    void sumaDia(const HorDia& d);
    QString empresa() const;
    void cuenta(const QString& estado, const QDate& fecha);
    QString mostrado(const QString& estado) const;
    void fechaDia(const QDate& d);
    void horas(double valor, int ancho, int espacio);
    QString estadoDia(int idx, const nRecordset* rs, bool noValidar, bool conFila);
    void listaHueco(int hasta);
    void encabezado();
    void encabezadoRecibo();
    void totalesRecibo();
    void totalesHorasExtras();
    void totalesEntradasSalidas();
    void abreGrupo(NivelGrupo n);
    void cierraGrupo(NivelGrupo n, const LlaveGrupo& k, const SumaGrupo& s);
    void lineaGrupo(const QString& texto, const SumaGrupo& s);
    void firmas(bool siguen);
    void imprimeDepartamento();

    ListadoHoras::Opciones& m_o;
    sPrinter& m_p;
    QDate m_hasta, m_hoy;
    // Counts both ends: from the 1st to the 15th is 15 days, with indexes 0 to 14.
    int m_dias;
    HorReglas m_r;
    QString m_disponible2; // the NDISP2 group of the error listing (edition 719)
    // Needed because the first group may itself be blank and so equal the initial m_disponible2;
    // without the flag its heading would be missed.
    bool m_primerDisponible = true;
    QString m_periodo; // the current payroll period's name, on receipts
    // One flag per day from the start of the period. estadoDia checks the size before reading, so
    // a shorter vector means no holiday.
    std::vector<bool> m_festivos;
    cHorario m_h;
    tCacheCCostos m_cctos;
    tCacheEmpDescansos m_descansos;
    QHash<long, QList<QDateTime>> m_invalidas;
    HorEmpleado m_e;
    bool m_hayEncabezado = false;
    // The departmental order's totals; the error listing in another order only heads departments.
    CorteGrupos<SumaGrupo> m_corte, m_cabeceras;
    // m_pendienteDepto holds a department heading back until an employee of it is really printed.
    // m_alFinal tells cierraGrupo that no page follows. m_firmaDepto carries an owed signature
    // from a department's close to the next one's opening.
    bool m_pendienteDepto = false, m_alFinal = false, m_firmaDepto = false;
    QString m_nombreDepto;
};

// The end date comes apart from the options because imprimir may have shortened it; o.hasta still
// holds the date asked for, so use m_hasta here. The group callbacks capture this, so a copy of
// the object would call back into the original.
HorCorrida::HorCorrida(ListadoHoras::Variante v, ListadoHoras::Opciones& o, sPrinter& p, const QDate& hasta)
    : m_o(o), m_p(p), m_hasta(hasta), m_dias(int(o.desde.daysTo(hasta)) + 1),
      m_corte([this](NivelGrupo n, const LlaveGrupo& k, const SumaGrupo& s) { cierraGrupo(n, k, s); },
              [this](NivelGrupo n, const LlaveGrupo&) { abreGrupo(n); }),
      m_cabeceras({}, [this](NivelGrupo, const LlaveGrupo&) { m_pendienteDepto = true; })
{
    m_r.es = v == ListadoHoras::EntradasSalidas;
    // The overtime report gets 0 so that it stays out of the edition branches that test m_r.ed; an
    // edition rule meant for both reports has to read Insta::swEmpresa itself.
    m_r.ed = m_r.es ? int(Insta::swEmpresa) : 0;
    m_hoy = QDate::currentDate();
    const tConfigEmpresa& cfg = ConfigEmpresa();
    m_r.comidaFija = cfg.RESTAMIN_COM;
    m_r.baseRet2 = cfg.IPBASERET == 2;
    // Two equal settings are not enough: both at 0 leave the rule off, both at 1 turn it on.
    m_r.desLab = cfg.ICDESLAB >= 1 && cfg.ICDESLAB == cfg.ICHEXTRAS;
    m_r.desCfgD = cfg.DES_CFG.trimmed().toUpper() == QLatin1String("D");
    // The user's right is looked up for the entries and exits report; overtime is printed without
    // asking for it.
    m_r.permiso4 = !m_r.es || Usuario().Permiso(4);
    m_r.recibo = m_r.es && o.recibo;
    // Departmental order alone does not give group totals. Receipts, and overtime with a page per
    // employee, keep the sort order but print no group lines between the pages.
    m_r.departamental = o.orden == ListadoHoras::Departamental && !(m_r.es ? o.recibo : o.saltoHoja);
    int cuantos = 0;
    RA::LeerFestivos(m_festivos, o.desde, hasta, cuantos);
    m_cctos.Leer();
}

void HorCorrida::inicia()
{
    m_p.IniciaReporte();
    m_p.Empresa(empresa());
    // A receipt run sets up no column heads here, since encabezadoRecibo prints them inside each
    // receipt. The payroll period's name is read once for the whole run.
    if (m_r.recibo) {
        m_p.ModoPagina(3);
        m_p.ConfiguraPagina(17, 6, 2, 0);
        m_periodo = periodoActual().nombre;
        return;
    }
    m_p.Titulo(m_o.titulo.left(26));
    QString linea = m_o.titulo.mid(27) + QStringLiteral(" del ") + RA::Date2Str(m_o.desde, 12) + QStringLiteral(" al ")
                    + RA::Date2Str(m_hasta, 12);
    if (m_o.agrupador > 0)
        linea = QStringLiteral("Grupo: ") + QString::number(m_o.agrupador) + QStringLiteral(" - ") + m_o.agrupadorNombre
                + QStringLiteral(", ") + linea;
    // With a short title mid(27) is empty and the text starts with the blank of " del ", which the
    // trim removes.
    m_p.FechaEncabezado(linea.trimmed());
    // The first line carries the upper halves of two-line heads, so both lines must use the same
    // column: "Sal." and "com." start at 33, "Ent." and "com." at 41, "Min" and "Ret" at 61.
    // Moving a column means changing both lines and the widths in renglonDia.
    m_p.AgregaEncabezado(horCabeza({{33, "Sal."}, {41, "Ent."}, {61, "Min"}, {66, "No."}, {78, "H  O  R  A  S"}, {111, "COMIDAS"}}));
    m_p.AgregaEncabezado(horCabeza({{1, "Estatus"}, {12, "Fecha"}, {26, "Ent."}, {33, "com."}, {41, "com."}, {47, "Sal."},
                                    {53, "Pmso"}, {61, "Ret"}, {66, "Ret"}, {71, "Traba."}, {78, "Permso"}, {85, "Extras"},
                                    {92, "Autor."}, {99, "Difer."}, {111, "De"}, {114, "Co"}, {117, "Ce"}, {123, "Tu"},
                                    {126, "Cc"}, {129, "Dp"}, {132, "M"}}));
    if (m_r.es) m_p.AgregaEncabezado(horCabeza({{1, "NOMI"}, {6, "CC"}, {9, "Dp"}, {12, "Empleado"}, {21, "N o m b r e"}, {70, "Puesto"}}));
    else m_p.AgregaEncabezado(horCabeza({{1, "NOMI"}, {6, "CC"}, {9, "Dp"}, {12, "Empleado"}, {21, "N o m b r e"}}));
    // A page holds one employee in this mode, so the signature lines can be the footer of the
    // whole run.
    if (!m_r.es && m_o.saltoHoja) {
        m_p.PiePagina(QStringLiteral("Nombres y Firmas:    _______________________________        _______________________________        _______________________________"), 1);
        m_p.PiePagina(QStringLiteral("                      Revisado por Recursos Humanos               Trabajador conforme               Autoriza Pago Director de Area"), 2);
    }
}

// Whoever the listing leaves out by the additional data, a discharge or (overtime, not meeting
// the shift) a run without day rows.
bool HorCorrida::quedaFuera(const nRecordset& rs, bool sinFila) const
{
    // The additional data are tested on the row already read, not in the query.
    if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), m_o.adicional1, m_o.adicional2)) return true;
    if (!rs.toBool(QStringLiteral("NVIGENTE"))) {
        const QDate baja = rs.toDate(QStringLiteral("NEMPFECB"));
        // An invalid or zero discharge date does not count as before the period. For a period from
        // 1 March, a discharge on 28 February does and one on 1 March does not.
        const bool antes = baja.isValid() && !Sql::isZeroDate(baja) && baja < m_o.desde;
        // The overtime report leaves out whoever left before the period; the entries and
        // exits report keeps them only with day rows, unless discharged employees are asked.
        if (antes && (!m_r.es || (!m_o.mostrarBajas && sinFila))) return true;
        // Edition 719 leaves out whoever left during the period as well.
        if (m_r.ed == Insta::kEdicion719 && !antes && !m_o.mostrarBajas) return true;
    }
    return !m_r.es && m_o.noCumplen && sinFila;
}

// The employee's active days, rest days and floating rests over the period.
void HorCorrida::leeDias(const nRecordset& rs, int& modoMensaje)
{
    HorEmpleado& e = m_e;
    QString movtos = rs.text(QStringLiteral("MOVTOS"));
    // Starts with every day active, so an employee without movements gets the message and is still
    // listed as active throughout. One element more than the days of the period is kept.
    e.activos.assign(size_t(m_dias + 1), true);
    if (movtos.trimmed().isEmpty()) {
        RA::SendErrMsg(QStringLiteral("El empleado ") + QString::number(e.ntrab)
                           + QStringLiteral(" No tiene movimiento de alta o reingreso, por favor verifique"),
                       modoMensaje);
    } else {
        RA::GetDiasMovimientos_IMSS(m_o.desde, m_hasta, movtos, e.activos);
    }
    // The cache takes the rest settings from the employee's row first; Buscar then works out the
    // rest days for the same employee and period.
    m_descansos.TomaEmpleado(e.ntrab, rs.toBool(QStringLiteral("NDESCVARIABLE")), rs.toBool(QStringLiteral("NDESCFLOTANTE")),
                             rs.text(QStringLiteral("NDIASDESC")), int(rs.toLong(QStringLiteral("NROLCVE"))));
    bool variable = false;
    int turnoProgramado = 0;
    m_descansos.Buscar(e.ntrab, m_o.desde, m_hasta, rs.text(QStringLiteral("NDIASDESC")), int(e.cc), int(e.dep), e.descansos,
                       nullptr, e.descansosSemana, e.flotante, int(rs.toLong(QStringLiteral("NPUESTO_NO"))), variable,
                       turnoProgramado);
    // Guarantees that a day index can be read whatever length Buscar left; days it did not cover
    // are no rest days.
    e.descansos.resize(size_t(m_dias + 1), false);
    // The extra slot covers a last incomplete week: 15 days give 15 / 7 + 1 = 3 slots, and day 14
    // falls in slot 2.
    e.volteadas.assign(size_t(m_dias / 7 + 1), 0);
}

// The previous employee must have gone through termina first: this overwrites m_e, and the group
// break at the end closes totals that need that employee's hours. An employee left out returns
// before leeDias and cambiaGrupo, so it neither reads rest days nor opens a group.
void HorCorrida::empieza(const nRecordset& rs, int& modoMensaje)
{
    m_e = HorEmpleado();
    HorEmpleado& e = m_e;
    e.ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    e.nomina = long(rs.toLong(QStringLiteral("NNOMI")));
    e.cc = long(rs.toLong(QStringLiteral("NCCTO")));
    e.dep = long(rs.toLong(QStringLiteral("NDEP")));
    e.nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
    e.puesto = rs.text(QStringLiteral("NPUESTO_DESC"));
    e.percve = int(rs.toLong(QStringLiteral("NPERCVE")));
    e.heCfg = int(rs.toLong(QStringLiteral("NHEXTRASCFG")));
    e.heTope = int(rs.toLong(QStringLiteral("NHEXTRASTOPE")));
    e.noValidar = rs.toBool(QStringLiteral("NNOVALIDAR"));
    // The query is a left join, so a null day date in the employee's first row means there are no
    // day rows at all.
    if (quedaFuera(rs, rs.isNull(campos::REG_FCH))) {
        e.saltar = true;
        return;
    }
    leeDias(rs, modoMensaje);
    e.disponible2 = rs.text(QStringLiteral("NDISP2")).trimmed();
    cambiaGrupo(e);
}

// The group breaks before an employee: the departmental order's totals; the error listing heads
// each new department in any order, before its first error day.
void HorCorrida::cambiaGrupo(const HorEmpleado& e)
{
    // At most one of the two breaks is driven. m_corte prints totals when keys change, while
    // m_cabeceras has no closing callback and just asks for a new heading.
    if (m_r.departamental) m_corte.fila({e.nomina, e.cc, e.dep});
    else if (m_r.es && m_o.soloErrores) m_cabeceras.fila({e.nomina, e.cc, e.dep});
}

// A day row of the current employee.
void HorCorrida::diaConFila(const nRecordset& rs)
{
    HorDia d;
    d.fecha = rs.toDate(campos::REG_FCH);
    d.idx = int(m_o.desde.daysTo(d.fecha));
    // A date outside the period would index past the per-day vectors, so the row is dropped before
    // anything is read with it.
    if (d.idx < 0 || d.idx >= m_dias) return;
    // Missing days before this one go out first to keep the lines in date order.
    listaHueco(d.idx);
    // Set before the day is judged: a day that evaluaDia rejects has still been dealt with, and
    // listaHueco must not list it later as a day without a row.
    m_e.ultimo = d.idx;
    if (!evaluaDia(rs, d)) return;
    valoresDia(rs, d);
    // Comes after evaluaDia so that an employee whose days are all rejected is not headed here,
    // and before the first print so that the day stands under the heading.
    encabezado();
    d.estado = mostrado(d.estado);
    cuenta(d.estado, d.fecha);
    m_p.Imprime(d.estado, 11);
    if (m_r.recibo) renglonRecibo(rs, d);
    else renglonDia(rs, d);
    sumaDia(d);
}

// The day's punches, worked hours and status; false when the day is not listed (it meets the
// shift in "not meeting" runs, has no punch where empty days are left out, or is no error in
// the error listing).
bool HorCorrida::evaluaDia(const nRecordset& rs, HorDia& d)
{
    d.turno = int(rs.toLong(campos::REG_TURNO));
    d.dia = RA::DiaSemana(d.fecha);
    d.e1 = int(rs.toLong(campos::REG_ENTRADA1));
    d.s1 = int(rs.toLong(campos::REG_SALIDA1));
    d.e2 = int(rs.toLong(campos::REG_ENTRADA2));
    d.s2 = int(rs.toLong(campos::REG_SALIDA2));
    const ChecadasDia& c = d.c = ChecadasDia::desdeRegistro(d.e1, d.s1, d.e2, d.s2, int(rs.toLong(campos::Reg_IniPer)));
    // Without a shift the shift hours stay 0, so in a "not meeting" run any worked time from 0 up
    // meets them and the day is left out.
    if (d.turno > 0) {
        m_h.Leer(d.turno);
        d.horasTurno = m_h.getHorasXDia(d.turno, d.dia, 0, 0, 0, 0, 0, 0, false, false, m_h.ComidaMinutos(d.turno));
    }
    // The hours count from the scheduled entry when an earlier one is not to be counted.
    ChecadasDia paraHoras = c;
    // The scheduled entry is divided by 60 to compare it in minutes of the day. With an entry
    // scheduled at 08:00 (480) and a punch at 07:45 (465), the hours count from 480; the change is
    // made on the copy, so the line still prints 07:45.
    bool programado = false;
    if (m_o.noEntradaAnticipada && d.turno > 0 && c.hay(ChecadasDia::Entrada)) {
        const int entrada = m_h.ObtenerHorario(d.dia, d.turno, 1, programado) / 60;
        if (programado && c.minutos[ChecadasDia::Entrada] < entrada) paraHoras.ajustaMinutos(ChecadasDia::Entrada, entrada);
    }
    OpcionesHoras oh;
    oh.comida = m_r.es && m_r.comidaFija ? ComidaHoras::Fija : ComidaHoras::MedidaCruzaDia;
    // The list belongs to m_invalidas and is lent to printHoras for this one call; the date tells
    // which of the employee's punches concern the day.
    if (hayInvalidas()) {
        oh.invalidas = &m_invalidas[m_e.ntrab];
        oh.fecha = d.fecha;
    }
    d.ht = printHoras(paraHoras, oh);
    d.trabajadas = d.ht.decimal();
    // Tested before the status is asked for, because estadoDia may use up one of the week's
    // floating rests.
    if (m_o.noCumplen && d.trabajadas >= d.horasTurno) return false;

    d.estado = estadoDia(d.idx, &rs, m_e.noValidar, true);
    // The trailing X marks a day without punches. It is listed when empty days are wanted and the
    // run is not an error listing, and the mark is cut off before printing.
    if (d.estado.endsWith(QLatin1Char('X'))) {
        if (!m_o.sinChecada || m_o.soloErrores) return false;
        d.estado = d.estado.left(d.estado.indexOf(QLatin1Char('X')));
    }
    if (m_r.es && m_o.soloErrores) {
        const bool comedor = rs.toLong(campos::REG_COM1) + rs.toLong(campos::REG_COM2)
                                 + rs.toLong(campos::REG_COM3)
                             > 0;
        // Edition 31 also calls a day of 13 hours or more whose entry lies after its last exit an error.
        const bool largo = m_r.ed == Insta::kEdicion31 && d.trabajadas >= 13 && c.hay(ChecadasDia::Entrada)
                           && c.hay(ChecadasDia::Salida) && c.minutos[ChecadasDia::Entrada] > c.minutos[ChecadasDia::Salida];
        // A long day counts as an error whatever esError says. Example for edition 31: entry 20:00
        // (1200) and exit 10:00 (600) with 14 hours worked passes both the 13-hour test and the
        // order test.
        if (!largo && !esError(m_h, d.turno, d.fecha, comedor, c, !m_o.noComidaError)) return false;
        ++errores;
    }
    return true;
}

// Lateness, permit, computed and authorised overtime and their difference, as the variant and
// the user's rights show them.
void HorCorrida::valoresDia(const nRecordset& rs, HorDia& d)
{
    // Fills the figures in dependency order: lateness first, as it can cancel the overtime, then
    // permit, computed and authorised hours, then what rights and options hide, and the difference
    // last from what remains. sumaDia adds these same values, so a hidden figure is missing from
    // the totals too.
    const ChecadasDia& c = d.c;
    HorEmpleado& e = m_e;
    int base = 0, cont = 0, temprano = 0;
    bool doble = false, programado = false;
    QString tipos[2];
    // This call takes the punches divided by 10, while CalculaHorasExtras below takes them as
    // recorded; the two forms must not be swapped.
    m_h.ValidaRetardo(d.e1 / 10, d.e2 / 10, d.dia, d.turno, base, d.s1 / 10, d.s2 / 10, false, d.tarde, e.percve, e.ntrab, d.fecha,
                      doble, d.porDia, tipos, cont, 0, temprano, false);
    if (m_r.ed == Insta::kEdicion20 && d.fecha.dayOfWeek() >= 6) d.tarde = 0; // no lateness at weekends
    if (d.tarde <= 0) d.porDia = 0;
    d.permiso = rs.toDouble(campos::Reg_MinPer) / 60.0;
    // Someone who left on a permit and did not punch out is taken as absent until the scheduled
    // exit. Exit at 18:00 (1080) and start at 16:30 (990) give 90 minutes, 1.5 hours. On a night
    // shift, exit 06:00 (360) less start 23:00 (1380) is -1020, and adding 1440 gives 420 minutes,
    // 7 hours.
    if (!c.hay(ChecadasDia::Salida) && c.hay(ChecadasDia::InicioPermiso)) {
        int m = m_h.ObtenerHorario(d.dia, d.turno, 2, programado) / 60 - c.minutos[ChecadasDia::InicioPermiso];
        if (m < 0) m += 1440;
        d.permiso = m / 60.0;
    }
    int antes = 0;
    // Without a shift or an entry there is nothing to measure against and the computed overtime is
    // 0, though authorised hours recorded for the day still count.
    d.calculadas = d.turno > 0 && c.hay(ChecadasDia::Entrada)
                       ? m_h.CalculaHorasExtras(d.turno, d.dia, d.e1, d.s1, d.e2, d.s2, true, d.fecha, e.heCfg, e.heTope, &antes, 0, false)
                       : 0;
    d.autorizadas = rs.toDouble(campos::REG_HEHORAS);
    if (m_r.es) {
        // Without the right, lateness, worked hours and both overtime figures are blanked, which
        // also makes the difference 0; the permit stays visible.
        if (!m_r.permiso4) {
            d.tarde = d.porDia = 0;
            d.trabajadas = 0;
            d.calculadas = d.autorizadas = 0;
        }
        // With the computed hours at 0, the difference below becomes the authorised hours
        // themselves.
        if (m_o.soloAutorizadas) d.trabajadas = d.calculadas = 0;
        if (m_r.baseRet2 && d.tarde > 0) d.calculadas = 0;
    } else if (m_r.desLab && d.ht.horas > 0 && e.descansos[size_t(d.idx)]) {
        // A worked rest day is overtime as a whole.
        if (m_r.desCfgD) {
            // Here the worked time replaces the engine's figure, whereas the other branch adds to
            // it. With 8.5 hours worked and 2 computed, this gives 8.5 and the other 10.5. A rest
            // day whose shift has no hours keeps the engine's figure.
            if (d.horasTurno > 0) d.calculadas = std::max(0, d.ht.horas) + d.ht.minutos / 60.0;
        } else {
            d.calculadas += d.ht.decimal();
        }
    }
    // With 3 hours computed and 1 authorised, the entries and exits report shows 2 and overtime
    // shows -2. Since the totals add daily values, opposite days cancel out in overtime but pile
    // up in the other report.
    d.diferencia = m_r.es ? std::fabs(d.calculadas - d.autorizadas) : d.autorizadas - d.calculadas;
}

void HorCorrida::renglonRecibo(const nRecordset& rs, const HorDia& d)
{
    m_p.Imprime(RA::Date2Str(d.fecha, 14), 16);
    // The widths of the five punch texts, in the order of ChecadasDia::texto; they have to agree
    // with the heads in encabezadoRecibo.
    const int anchos[5] = {10, 10, 12, 8, 6};
    for (int i = 0; i < 5; ++i) m_p.Imprime(d.c.texto[size_t(i)], anchos[i]);
    m_p.ImprimeNumero(d.tarde, 3, 0, false, false, 0, 2);
    horas(d.trabajadas, 6, 1);
    m_p.Imprime(QString(), 8);
    // The receipt prints the recorded permit minutes, not d.permiso, so a permit measured up to
    // the scheduled exit does not appear here.
    horas(rs.toDouble(campos::Reg_MinPer) / 60.0, 6, 1);
    m_p.SaltoLinea();
}

void HorCorrida::renglonDia(const nRecordset& rs, const HorDia& d)
{
    fechaDia(d.fecha);
    m_p.Imprime(d.c.texto[0], 7);
    m_p.Imprime(d.c.texto[1], 8);
    m_p.Imprime(d.c.texto[2], 6);
    m_p.Imprime(d.c.texto[3], 6);
    // The last exit and the lateness together take 13 columns in either format, 6 + 7 in hours
    // format and 8 + 3 + 2 otherwise, so what follows stays under its head. Change the widths as a
    // pair.
    m_p.Imprime(d.c.texto[4], m_o.formatoHoras ? 6 : 8);
    if (m_o.formatoHoras && d.tarde > 0) {
        m_p.Imprime(RA::HorasF(d.tarde / 60.0), 7);
    } else {
        m_p.ImprimeNumero(d.tarde, 3, 0, false, false, 0, m_o.formatoHoras ? 4 : 2);
    }
    m_p.ImprimeNumero(d.porDia, 3, 0, false, false, 0, 2);
    horas(d.trabajadas, 6, 1);
    horas(d.permiso, 6, 1);
    horas(d.calculadas, 6, 1);
    horas(d.autorizadas, 6, 1);
    // Signed, as the employee's total adds it up: hours not authorised show below 0.
    if (d.diferencia > 0 || std::round(d.diferencia * 100) < 0 || (m_r.es && m_o.formatoHoras)) {
        // A tiny negative such as -0.004 rounds to no hundredths and falls to the plain 0 below
        // instead of printing a signed zero. All three forms fill 12 columns.
        if (m_o.formatoHoras) m_p.Imprime(RA::HorasF(d.diferencia), 12);
        else m_p.ImprimeNumero(d.diferencia, 6, 2, false, false, 0, 6);
    } else {
        m_p.ImprimeNumero(0, 6, 0, false, false, 0, 6);
    }
    m_p.ImprimeNumero(double(rs.toLong(campos::REG_COM1)), 1, 0, false, false, 0, 2);
    m_p.ImprimeNumero(double(rs.toLong(campos::REG_COM2)), 1, 0, false, false, 0, 2);
    m_p.ImprimeNumero(double(rs.toLong(campos::REG_COM3)), 1, 0, false, false, 0, 4);
    m_p.ImprimeNumero(d.turno, 3, 0, false, false, 0, 1);
    // Entries and exits show the cost centre and department recorded on the day; overtime shows
    // those the employee has in the catalogue.
    m_p.ImprimeNumero(double(m_r.es ? rs.toLong(campos::REG_CCTO) : m_e.cc), 2, 0, false, false, 0, 1);
    m_p.ImprimeNumero(double(m_r.es ? rs.toLong(campos::REG_DEPTO) : m_e.dep), 2, 0, false, false, 0, 1);
    // A day row that carries a user number was changed by hand.
    m_p.Imprime(rs.toLong(campos::REG_USUARIO) != 0 ? QStringLiteral("M") : QString(), 1);
    m_p.SaltoLinea();
}

// Sums of the employee.
void HorCorrida::sumaDia(const HorDia& d)
{
    // Works on the values valoresDia left, after the user's rights and options were applied.
    HorEmpleado& e = m_e;
    const ChecadasDia& c = d.c;
    e.trabajadas += d.trabajadas;
    e.turno += d.horasTurno;
    // Days without worked hours stay out of the divisor, so 40 hours over 5 worked days average 8
    // however many absences lie between.
    if (d.trabajadas > 0) ++e.diasTrabajados;
    const bool corrido = d.turno > 0 && m_h.esHorarioCorrido(d.turno, d.dia);
    if (corrido) {
        e.trabCorrido += d.trabajadas;
        e.turnoCorrido += d.horasTurno;
        if (d.trabajadas > 0) ++e.diasCorrido;
    } else {
        e.trabQuebrado += d.trabajadas;
        e.turnoQuebrado += d.horasTurno;
        if (d.trabajadas > 0) ++e.diasQuebrado;
    }
    if (m_o.promedioEntradaSalida) {
        // Entry and exit have their own counters because a day may lack one of the two punches;
        // the sums are kept in hours, as NumerosAHoras takes them.
        if (c.hay(ChecadasDia::Entrada)) {
            e.sumaEntrada += c.minutos[ChecadasDia::Entrada] / 60.0;
            ++e.cuentaEntrada;
        }
        if (c.hay(ChecadasDia::Salida)) {
            const double s = c.minutos[ChecadasDia::Salida] / 60.0;
            e.sumaSalida += s;
            ++e.cuentaSalida;
            if (corrido) {
                e.sumaSalidaC += s;
                ++e.cuentaSalidaC;
            } else {
                e.sumaSalidaQ += s;
                ++e.cuentaSalidaQ;
            }
        }
    }
    e.minutosTarde += d.tarde;
    e.calculadas += d.calculadas;
    e.autorizadas += d.autorizadas;
    e.diferencia += d.diferencia;
}

// The company typed in the options wins; a blank one falls back to the installation's name.
QString HorCorrida::empresa() const { return m_o.empresaNombre.trimmed().isEmpty() ? Insta::CIANOM : m_o.empresaNombre; }

// A printed status counts toward the receipt's working days (edition 20: Monday to Friday) and absences.
void HorCorrida::cuenta(const QString& estado, const QDate& fecha)
{
    // A blank status is a working day and "Falta" an absence; others such as "Baja" count as
    // neither. The callers pass the text from mostrado, so in edition 20 a rest day from Monday to
    // Friday arrives blank and is counted here.
    if (estado.isEmpty()) {
        if (m_r.ed != Insta::kEdicion20 || fecha.dayOfWeek() <= 5) ++m_e.laborables;
    } else if (estado == QLatin1String("Falta")) {
        ++m_e.faltas;
    }
}

// The status as printed: edition 20 leaves rest days blank.
QString HorCorrida::mostrado(const QString& estado) const
{
    return m_r.ed == Insta::kEdicion20 && estado == QLatin1String("Descanso") ? QString() : estado;
}

// The day's date on its line: edition 20 in its own form, right after the status.
void HorCorrida::fechaDia(const QDate& d)
{
    if (m_r.ed == Insta::kEdicion20) m_p.Imprime(RA::Date2Str(d, 15), 14);
    else m_p.Imprime(RA::Date2Str(d, 14), 14, 12);
}

// In hours format the entries and exits report prints every hour cell as HorasF, blank for
// zero; the overtime report keeps a number for zero.
void HorCorrida::horas(double valor, int ancho, int espacio)
{
    // Both forms take ancho + espacio columns, 7 for the usual 6 and 1, so the format can change
    // from cell to cell without shifting the line.
    if (!m_o.formatoHoras || (valor == 0 && !m_r.es)) m_p.ImprimeNumero(valor, ancho, 2, false, false, 0, espacio);
    else m_p.Imprime(RA::HorasF(valor), ancho + espacio);
}

// Status of a day of the current employee, with the floating-rest rule applied.
QString HorCorrida::estadoDia(int idx, const nRecordset* rs, bool noValidar, bool conFila)
{
    // Call it once per day and in date order: it uses up the week's floating rests as it goes, and
    // a second call for the same day could use another.
    HorEmpleado& e = m_e;
    if (!e.activos[size_t(idx)]) return QStringLiteral("Baja");
    int tipo = 0;
    const QDate fecha = m_o.desde.addDays(idx);
    // Reading past the holiday flags is avoided here, as LeerFestivos decides how long that vector
    // is.
    const bool festivo = size_t(idx) < m_festivos.size() && m_festivos[size_t(idx)];
    QString st = RA::Estatus2(conFila ? rs : nullptr, fecha, e.descansos[size_t(idx)], !conFila, false, festivo, false, false,
                              tipo, noValidar);
    // With one rest per week, the first absence in days 0 to 6 becomes "Descanso" and a second
    // stays "Falta"; day 7 starts with a fresh count. A status with the X mark is not equal to
    // "Falta" and is left alone.
    if (e.flotante && st == QLatin1String("Falta")) {
        int& n = e.volteadas[size_t(idx / 7)];
        if (n < e.descansosSemana) {
            ++n;
            st = QStringLiteral("Descanso");
        }
    }
    return st;
}

// Days without a day row from the one after the last listed up to the one before `hasta`.
void HorCorrida::listaHueco(int hasta)
{
    HorEmpleado& e = m_e;
    for (int idx = e.ultimo + 1; idx < hasta && idx < m_dias; ++idx) {
        // Moved on before any of the exits below, so a day skipped here is not taken up again by
        // the next call.
        e.ultimo = idx;
        const QDate d = m_o.desde.addDays(idx);
        // A day without a row is not listed as failing to meet the shift.
        if (m_o.noCumplen) return;
        // The days after a future one are future too, so the loop can stop here.
        if (d > m_hoy && !m_o.sinChecada) return;
        // An empty day is no error.
        if (m_o.soloErrores && m_r.es) continue;
        const QString st = estadoDia(idx, nullptr, e.noValidar, false);
        // Overtime without empty days still lists absences and discharged days and leaves out the
        // rest days.
        if (!m_r.es && st.startsWith(QLatin1Char('D')) && !m_o.sinChecada) continue;
        encabezado();
        const QString impreso = mostrado(st);
        cuenta(impreso, d);
        m_p.Imprime(impreso, 11);
        if (m_r.recibo) m_p.Imprime(RA::Date2Str(d, 14), 16);
        else if (m_r.es) fechaDia(d);
        else m_p.Imprime(RA::Date2Str(d, 14), 14, 10);
        m_p.SaltoLinea();
    }
}

void HorCorrida::encabezadoRecibo()
{
    // A receipt is complete in itself: company, title, date, cost centre, employee, period and
    // column heads are printed for every employee.
    const HorEmpleado& e = m_e;
    m_p.ImprimeRenglon(empresa(), 0, 45);
    m_p.Imprime(m_o.titulo.trimmed(), 0, 45);
    m_p.ImprimeRenglon(QStringLiteral("Fecha ") + m_hoy.toString(QStringLiteral("dd/MM/yyyy")), 0, 90);
    // An unknown cost centre leaves the name blank and keeps the two numbers.
    const QString cc = m_cctos.Buscar(e.cc, e.dep) ? m_cctos.m_sNomCompleto : QString();
    m_p.ImprimeRenglon(RA::PadCero(qlonglong(e.cc), 2) + QLatin1Char(' ') + RA::PadCero(qlonglong(e.dep), 2) + QStringLiteral("  ") + cc);
    // The receipt names whom it is for, to be signed by him.
    m_p.Estilo(11);
    m_p.ImprimeNumero(e.ntrab, 9, 0, false, false, 0, 1);
    m_p.ImprimeRenglon(e.nombre, 45);
    m_p.Estilo(12);
    if (!m_periodo.isEmpty()) m_p.ImprimeRenglon(m_periodo, 0, 50);
    // These heads are fixed text for the columns of renglonRecibo; a width changed there has to be
    // changed here.
    m_p.ImprimeRenglon(QStringLiteral("                                                                   SAL    Min    "));
    m_p.ImprimeRenglon(QStringLiteral("Estatus        FECHA      ENTRADA   SALIDA C. ENTRADA C.  SALIDA   PMSO   RET    "));
}

void HorCorrida::totalesRecibo()
{
    // Both figures were counted by cuenta while the lines were printed, so they agree with the
    // statuses on the receipt.
    m_p.Imprime(QStringLiteral("Días lab. :") + QString::number(m_e.laborables), 0, 12);
    m_p.Imprime(QStringLiteral("Faltas(S) :") + QString::number(m_e.faltas), 0, 28);
    m_p.SaltoLinea();
    m_p.ImprimeRenglon(QStringLiteral("FIRMA DE CONFORMIDAD ") + QString(35, QLatin1Char('_')), 0, 78);
    m_p.SaltoLinea(2);
}

void HorCorrida::totalesHorasExtras()
{
    HorEmpleado& e = m_e;
    // The line depends on computed overtime: an employee with authorised hours alone gets no total
    // here, though those hours are in the day lines.
    if (e.calculadas > 0) {
        m_p.SaltoLinea();
        m_p.Imprime(QStringLiteral("Total de horas extras"), 30, 56);
        if (m_o.formatoHoras) {
            m_p.Imprime(RA::HorasF(e.calculadas), 7);
            m_p.Imprime(RA::HorasF(e.autorizadas), 7);
            m_p.Imprime(RA::HorasF(e.diferencia), 8);
        } else {
            m_p.ImprimeNumero(e.calculadas, 5, 2, false, true, 0, 2);
            m_p.ImprimeNumero(e.autorizadas, 5, 2, false, true, 0, 2);
            m_p.ImprimeNumero(e.diferencia, 5, 2, false, true);
        }
    }
    m_p.SaltoLinea();
    // One kind of punch is enough to print the line; the average of the other kind is then 0,
    // which also avoids dividing by zero.
    if (m_o.promedioEntradaSalida && (e.cuentaEntrada > 0 || e.cuentaSalida > 0)) {
        m_p.SaltoLinea();
        m_p.Imprime(QStringLiteral("Promedio entrada:"), 25);
        m_p.Imprime(NumerosAHoras(e.cuentaEntrada ? e.sumaEntrada / e.cuentaEntrada : 0), 13);
        m_p.Imprime(QStringLiteral("Salida: "), 0);
        m_p.Imprime(NumerosAHoras(e.cuentaSalida ? e.sumaSalida / e.cuentaSalida : 0), 7);
        m_p.SaltoLinea();
    }
    if (m_o.promedioHoras && e.diasTrabajados > 0) {
        m_p.SaltoLinea();
        m_p.Imprime(QStringLiteral("Total de horas trabajadas del empleado:"), 40);
        m_p.ImprimeNumero(e.trabajadas, 7, 2, false, false, 0, 11);
        m_p.Imprime(QStringLiteral("Promedio: ") + RA::FMTNUM(e.trabajadas / e.diasTrabajados, 2, true, 0), 0);
        m_p.SaltoLinea();
    }
}

void HorCorrida::firmas(bool siguen)
{
    m_p.PiePagina(QStringLiteral("              Elaboró                                  Revisó                                Aprobó                         Autorizó"), 1);
    m_p.PiePagina(QString(), 2);
    m_p.PiePagina(QStringLiteral("       ----------------------                   ----------------------                ----------------------           ---------------------"), 3);
    if (!siguen) return;
    // The order matters: the footer is set, the page is closed with it, and then its three lines
    // are emptied so that the next pages carry no signatures. On the last group the footer is left
    // in place for the closing page.
    m_p.NuevaPagina();
    for (int i = 1; i <= 3; ++i) m_p.PiePagina(QString(), i);
}

void HorCorrida::imprimeDepartamento()
{
    // Cleared before the test below, so a run that prints no department headings does not come
    // back here for the same group.
    m_pendienteDepto = false;
    // The entries and exits report heads departments only in its error listing.
    if (m_r.es && !m_o.soloErrores) return;
    const HorEmpleado& e = m_e;
    if (m_p.RenglonActual() > 0) m_p.SaltoLinea();
    m_p.Estilo(11);
    m_p.ImprimeNumero(e.nomina, 4, 0, false, false, 0, 1);
    m_p.ImprimeNumero(e.cc, 2, 0, false, false, 0, 1);
    m_p.ImprimeNumero(e.dep, 2, 0, false, false, 0, 10);
    if (m_cctos.Buscar(e.cc, e.dep)) m_nombreDepto = m_cctos.m_ICDNOM;
    m_p.Imprime(m_nombreDepto, 30);
    m_p.Estilo(12);
    m_p.SaltoLinea();
}

// Closes the current employee: remaining days, totals and averages.
void HorCorrida::termina(bool cancelado)
{
    HorEmpleado& e = m_e;
    // Nothing is open, or the employee was left out; in both cases no totals are printed or passed
    // on.
    if (e.ntrab < 0 || e.saltar) return;
    if (!cancelado) listaHueco(m_dias);
    // An employee without a single listed day still gets a heading and totals in a full listing.
    // In error and "not meeting" runs such an employee does not appear.
    if (!e.encabezado && !m_o.soloErrores && !m_o.noCumplen) encabezado();
    if (e.encabezado) {
        if (m_r.recibo) totalesRecibo();
        else if (m_r.es) totalesEntradasSalidas();
        else totalesHorasExtras();
    }
    // The hours go to the group before m_e is reset and before the next employee can close that
    // group. The employee count was added in encabezado, so it covers headed employees.
    m_corte.suma().horas += e.trabajadas;
    m_corte.suma().otras += e.turno;
    // Leaves ntrab at -1, which makes a second call harmless.
    e = HorEmpleado();
}

void HorCorrida::fin()
{
    if (m_r.departamental) {
        // The last cost centre's signatures close the run without a new page.
        m_alFinal = true;
        m_corte.cierraTodo();
        m_pendienteDepto = false;
    }
    // Ends the page of the last receipts, so the summary below starts on its own page.
    if (m_r.recibo && empleados > 0) m_p.NuevaPagina();
    // A group of one gets no total line.
    if (m_o.agrupador > 0 && empleados > 1) {
        m_p.SaltoLinea();
        m_p.ImprimeRenglon(QString());
        m_p.Estilo(11);
        m_p.Imprime(QStringLiteral("Total del grupo: ") + QString::number(empleados), 0);
        m_p.Estilo(12);
        m_p.SaltoLinea();
    }
    if (!m_r.es) return;
    if (m_o.soloErrores && errores > 0) {
        m_p.SaltoLinea();
        m_p.ImprimeRenglon(QStringLiteral("Total de errores: ") + QString::number(errores));
    }
    m_p.SaltoLinea();
    m_p.ImprimeRenglon(QStringLiteral("Total de empleados: ") + QString::number(empleados));
    m_p.SaltoLinea(2);
    for (const char* l : {"Definición de últimas columnas del reporte", "COMIDAS", "De = Desayuno", "Co = Comida", "Ce = Cena", "",
                          "Tu = Turno registrado", "Cc = Centro de costo", "Dp = Departamento", "M  = Modificado por usuario"})
        m_p.ImprimeRenglon(QString::fromUtf8(l));
}

// Called ahead of every line that may be an employee's first; the flag makes the later calls do
// nothing. Counting happens here, so employees with nothing printed are in neither the run's nor
// the group's count.
void HorCorrida::encabezado()
{
    HorEmpleado& e = m_e;
    if (e.encabezado) return;
    e.encabezado = true;
    ++empleados;
    m_corte.suma().cuenta += 1;
    // Printed by the first employee of the group who has something to show, so a department
    // without listed employees gets no heading.
    if (m_pendienteDepto) imprimeDepartamento();
    // The heading follows changes of the text from one headed employee to the next, so it appears
    // once per supervisor when the listing is sorted by that field.
    if (m_r.ed == Insta::kEdicion719 && m_o.soloErrores && (m_primerDisponible || e.disponible2 != m_disponible2)) {
        m_primerDisponible = false;
        m_disponible2 = e.disponible2;
        if (m_p.RenglonActual() > 0) m_p.SaltoLinea();
        m_p.Estilo(11);
        m_p.ImprimeRenglon(QStringLiteral("Supervisor: ")
                           + (e.disponible2.isEmpty() ? QStringLiteral("Vacío-Disponible 2 Sin captura") : e.disponible2));
        m_p.Estilo(12);
        m_p.SaltoLinea();
    }
    // The test on the current row avoids an empty page before the first employee.
    if (!m_r.es && m_o.saltoHoja) {
        if (m_p.RenglonActual() > 0) m_p.NuevaPagina();
    } else if (m_hayEncabezado && m_p.LineasRestantes() < m_dias + 4) {
        m_p.NuevaPagina();
    }
    m_hayEncabezado = true;
    if (m_r.recibo) {
        encabezadoRecibo();
        return;
    }
    if (m_p.RenglonActual() >= 1) m_p.SaltoLinea();
    m_p.Estilo(11);
    // Departmental overtime already shows these three keys in the department's heading, so they
    // are passed as 0 here.
    const bool ceros = !m_r.es && m_r.departamental;
    m_p.ImprimeNumero(ceros ? 0 : e.nomina, 4);
    m_p.ImprimeNumero(ceros ? 0 : e.cc, 3);
    m_p.ImprimeNumero(ceros ? 0 : e.dep, 3);
    m_p.ImprimeNumero(e.ntrab, 9, 0, false, false, 0, 1);
    if (m_r.es) {
        m_p.Imprime(e.nombre, 45);
        // The name starts in column 21 and takes 45, so 20 + 45 + 4 = 69 puts the post in column
        // 70, under its head.
        m_p.Espacios(4);
        m_p.ImprimeRenglon(e.puesto, 45);
    } else {
        m_p.ImprimeRenglon(e.nombre, 45);
    }
    m_p.Estilo(12);
}

void HorCorrida::totalesEntradasSalidas()
{
    HorEmpleado& e = m_e;
    // The block is skipped when the four sums are 0. Computed and authorised hours can be equal
    // and still bring it up, since any one sum is enough.
    if (m_o.totalHorasExtras && (e.minutosTarde != 0 || e.calculadas != 0 || e.autorizadas != 0 || e.diferencia != 0)) {
        const int col = m_o.formatoHoras ? 85 : 86;
        m_p.Imprime(QStringLiteral("_____"), 5, 59);
        m_p.Imprime(QStringLiteral("_____  _____  _____"), 19, col);
        m_p.SaltoLinea();
        m_p.ImprimeNumero(e.minutosTarde, 3, 0, false, false, 61);
        if (m_o.formatoHoras) {
            m_p.Imprime(RA::HorasF(e.calculadas), 7, col);
            m_p.Imprime(RA::HorasF(e.autorizadas), 7);
            m_p.Imprime(RA::HorasF(e.diferencia), 7);
        } else {
            m_p.ImprimeNumero(e.calculadas, 5, 2, false, false, col, 2);
            m_p.ImprimeNumero(e.autorizadas, 5, 2, false, false, 0, 2);
            m_p.ImprimeNumero(e.diferencia, 5, 2);
        }
        m_p.SaltoLinea();
    }
    // Without days or punches the average is 0 instead of a division by zero.
    const auto promedio = [](double s, int n) { return n > 0 ? s / n : 0.0; };
    if (m_o.promedioEntradaSalida) {
        m_p.Imprime(QStringLiteral("Promedio entrada:"), 25);
        m_p.ImprimeRenglon(NumerosAHoras(promedio(e.sumaEntrada, e.cuentaEntrada)), 13);
        m_p.Imprime(QStringLiteral("Promedio salida horario quebrado: "), 46);
        m_p.ImprimeRenglon(NumerosAHoras(promedio(e.sumaSalidaQ, e.cuentaSalidaQ)), 13);
        m_p.Imprime(QStringLiteral("Promedio salida horario corrido: "), 46);
        m_p.ImprimeRenglon(NumerosAHoras(promedio(e.sumaSalidaC, e.cuentaSalidaC)), 13);
    }
    if (m_o.promedioHoras) {
        // A line joins two figures that do not belong together: a total of the employee on the
        // left and the average of one kind of schedule on the right.
        const auto total = [this](const QString& texto, double valor, double prom, const QString& cola) {
            m_p.Imprime(texto, 40);
            if (m_o.formatoHoras) {
                m_p.Espacios(6);
                m_p.Imprime(RA::HorasF(valor), 0);
                m_p.Espacios(17);
            } else {
                m_p.ImprimeNumero(valor, 11, 2, false, false, 0, 20);
            }
            m_p.Imprime(QStringLiteral("Promedio: ") + RA::PadR(RA::FMTNUM(prom, 2, false, 1), 5), 0);
            m_p.Espacios(2);
            m_p.ImprimeRenglon(cola, 50);
        };
        // The average divides hours by days of the same kind: 27 hours over 3 days of broken
        // schedule give 9, whatever the total beside it says.
        total(QStringLiteral("Total de horas trabajadas del empleado:"), e.trabajadas, promedio(e.trabQuebrado, e.diasQuebrado),
              QStringLiteral("Promedio de horas trabajadas en horario quebrado"));
        total(QStringLiteral("Total de horas según turnos empleado:"), e.turno, promedio(e.trabCorrido, e.diasCorrido),
              QStringLiteral("Promedio de horas trabajadas en horario corrido"));
    }
}

// A new group of the departmental order heads its first employee. Edition 32 signs each
// department of cost centre 5 apart: after a department that closes alone.
void HorCorrida::abreGrupo(NivelGrupo n)
{
    // The previous department's total line is already printed, so the signatures close that page
    // before the new heading goes out.
    if (n == NivelGrupo::Departamento && m_firmaDepto) firmas(true);
    // Just a mark; the heading waits for encabezado, which knows whether an employee of the group
    // is printed.
    m_pendienteDepto = true;
}

// A closed group's line with its employees (and, subtracting invalid punches, its hours); the
// entries and exits report signs each cost centre.
void HorCorrida::cierraGrupo(NivelGrupo n, const LlaveGrupo& k, const SumaGrupo& s)
{
    switch (n) {
    case NivelGrupo::Departamento:
        lineaGrupo(QStringLiteral("Total Departamento,     No. Empleados "), s);
        // Worked out afresh at each department's close, so a signature owed by one department does
        // not carry over past the next.
        m_firmaDepto = m_r.ed == kHorEd32 && k.cc == 5 && m_o.firmas && s.cuenta > 0;
        break;
    case NivelGrupo::CentroCosto:
        lineaGrupo(QStringLiteral("Total Centro de costo,  No. Empleados "), s);
        // A cost centre without listed employees is not signed. At the end of the run the
        // signatures are set without opening a page.
        if (m_r.es && m_o.firmas && s.cuenta > 0) firmas(!m_alFinal);
        break;
    case NivelGrupo::Nomina: lineaGrupo(QStringLiteral("Total Nómina,           No. Empleados "), s); break;
    }
}

// The overtime report prints a level's line from two employees on; the entries and exits report
// from one.
void HorCorrida::lineaGrupo(const QString& texto, const SumaGrupo& s)
{
    // In overtime a group of one gets a blank line instead of a total that would repeat its only
    // employee; a group with nobody printed leaves no trace.
    if (s.cuenta < (m_r.es ? 1 : 2)) {
        if (s.cuenta > 0) m_p.SaltoLinea();
        return;
    }
    m_p.SaltoLinea();
    m_p.Estilo(11);
    m_p.Imprime(texto, 39, 21);
    m_p.ImprimeNumero(double(s.cuenta), 7, 0, false, false, 0, 6);
    if (m_r.es && m_o.restarInvalidas) {
        m_p.Imprime(QStringLiteral("Horas trabajadas "), 18);
        m_p.ImprimeNumero(s.horas, 9, 2, true, true, 0, 6);
        m_p.Imprime(QStringLiteral("Horas turno "), 13);
        m_p.ImprimeNumero(s.otras, 9, 2, true, true);
    }
    m_p.Estilo(12);
    m_p.SaltoLinea();
}

QString horModulo(ListadoHoras::Variante v)
{
    return v == ListadoHoras::EntradasSalidas ? QStringLiteral("REP_ENTSALIDAS") : QStringLiteral("REP_HEXTRAS");
}

// The employees' and the day rows' selections into their filters; false (with its message) when
// a text is refused.
bool horSeleccion(ListadoHoras::Opciones& o, bool es, const QString& titulo, kv::FiltroEmpleados& filtro,
                  kv::FiltroEmpleados& filtroDia)
{
    // Overtime sets no status here and leaves discharged employees to quedaFuera, which judges
    // them by date.
    if (es && o.imprimir == ListadoHoras::Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    else if (es && o.imprimir == ListadoHoras::Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    filtro.setAgrupador(o.agrupador, kv::FiltroEmpleados::GrupoNoExcluido);
    // An empty text means no condition. The variable stays local because the company is a number
    // in the options, yet filtrar takes every selection as a pointer to text.
    QString empresa = o.empresa > 0 ? QString::number(o.empresa) : QString();
    if (!filtrar(filtro,
                 {{QStringLiteral("NTRAB"), &o.empleado, QStringLiteral("No. de empleado")},
                  {QStringLiteral("NNOMI"), &o.nomina, QStringLiteral("Nómina")},
                  {QStringLiteral("NCCTO"), &o.ccto, QStringLiteral("Centro de costo")},
                  {QStringLiteral("NDEP"), &o.departamento, QStringLiteral("Departamento")},
                  {o.turnoNomina ? QStringLiteral("NTURNONOMI") : QStringLiteral("NTURNO"), &o.turno, QStringLiteral("Turno")},
                  {QStringLiteral("NCL"), &o.clase, QStringLiteral("Clase laboral")},
                  {QStringLiteral("NEMP"), &empresa, QStringLiteral("Empresa")}},
                 titulo))
        return false;
    // The recorded shift narrows the day rows, not the employees.
    return filtrar(filtroDia, {{QStringLiteral("REG_TURNO"), &o.turnoRegistro, QStringLiteral("Turno de registro")}}, titulo);
}

// "Disponible 2": the texts as values, each one bound; quotes typed around them are not part of
// them. The box is written back in normal form.
void horDisponible2(ListadoHoras::Opciones& o, QStringList& cond, QVariantList& valores)
{
    // Typing 'A', B, 'A' gives the values A and B, the condition IN (?,?) and the box "A,B". A
    // lone quote is kept as text, since both ends must be quoted for them to be dropped.
    QStringList textos;
    for (QString t : o.disponible2.split(QLatin1Char(','))) {
        t = t.trimmed();
        if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))) t = t.mid(1, t.size() - 2);
        if (!t.isEmpty() && !textos.contains(t)) textos << t;
    }
    // Written back before the empty test, so a box with nothing but commas comes out empty and
    // adds no condition.
    o.disponible2 = textos.join(QLatin1Char(','));
    if (textos.isEmpty()) return;
    cond << QStringLiteral("EM.NDISP2 IN (%1)").arg(QStringList(textos.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    for (const QString& t : textos) valores << t;
}

// The one ordered read of the employees and their day rows of the period.
QString horConsulta(ListadoHoras::Opciones& o, bool es, const QDate& hasta, long supervisor, const kv::FiltroEmpleados& filtro,
                    const kv::FiltroEmpleados& filtroDia, QVariantList& valores)
{
    // The values must be appended in the order of the question marks: the two dates, the day
    // filter inside the join, then the employee filter, Disponible 2 and the supervisor. A
    // condition added in another place needs its values moved with it.
    valores = {Sql::fechaParam(o.desde), Sql::fechaParam(hasta)};
    QString sql = QStringLiteral(
        "SELECT EM.NTRAB, EM.NNOMI, EM.NNOM, EM.NCCTO, EM.NDEP, EM.NGRUPOS, EM.NTURNO, EM.MOVTOS, EM.NVIGENTE, EM.NEMPFECB, "
        "EM.NDIASDESC, EM.NDESCVARIABLE, EM.NDESCFLOTANTE, EM.NPERCVE, EM.NPUESTO_NO, EM.NHEXTRASCFG, EM.NHEXTRASTOPE, "
        "EM.NNOVALIDAR, EM.NDISP2, EM.NPUESTO_DESC, EM.NDATOS_ADICIONALES, EM.NROLCVE, RM.* "
        "FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN (SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH BETWEEN ? AND ?");
    // The day filter belongs inside the joined select: in the outer WHERE it would drop employees
    // without matching days, whom the listing may have to show.
    if (!filtroDia.condicion().isEmpty()) {
        sql += QStringLiteral(" AND ") + filtroDia.condicion();
        valores += filtroDia.valores();
    }
    sql += QStringLiteral(") AS RM ON RM.REG_EMPCVE = EM.NTRAB");
    QStringList cond;
    if (!filtro.condicion().isEmpty()) {
        cond << filtro.condicion();
        valores += filtro.valores();
    }
    if (es && !o.disponible2.trimmed().isEmpty()) horDisponible2(o, cond, valores);
    if (supervisor > 0) {
        // The supervisor may stand in any of three fields, hence the same number bound three
        // times.
        cond << QStringLiteral("(EM.NSUP1 = ? OR EM.NSUP2 = ? OR EM.NSUP3 = ?)");
        valores << qlonglong(supervisor) << qlonglong(supervisor) << qlonglong(supervisor);
    }
    // A null flag counts as an employee who is validated.
    if (es && o.omitirNoValidan) cond << QStringLiteral("COALESCE(EM.NNOVALIDAR, 0) = 0");
    // Asking for a day date drops the employees whom the left join brought without rows. Edition
    // 15 is read from Insta because this rule holds for its overtime too.
    if ((es || Insta::swEmpresa == Insta::kEdicion15) && !o.sinChecada) cond << QStringLiteral("RM.REG_FCH IS NOT NULL");
    if (!cond.isEmpty()) sql += QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND "));
    // The number after the name keeps two employees of the same name from mixing their rows. The
    // date stands last in the orders below as well, as the gap filling needs ascending days.
    if (o.orden == ListadoHoras::Alfabetico) sql += QStringLiteral(" ORDER BY EM.NNOM, EM.NTRAB, RM.REG_FCH");
    // Both listings by payroll first, as their groups nest: a department shared by two payrolls
    // is two groups, and each payroll's total is printed once.
    else if (o.orden == ListadoHoras::Departamental) sql += QStringLiteral(" ORDER BY EM.NNOMI, EM.NCCTO, EM.NDEP, EM.NTRAB, RM.REG_FCH");
    else if (o.orden == ListadoHoras::Disponible2 && es && Insta::swEmpresa == Insta::kEdicion719)
        sql += QStringLiteral(" ORDER BY EM.NDISP2, EM.NTRAB, RM.REG_FCH");
    else sql += QStringLiteral(" ORDER BY EM.NTRAB, RM.REG_FCH");
    return sql;
}

// Invalid punches of the period, read once.
void horLeeInvalidas(HorCorrida& corrida, const QDate& desde, const QDate& hasta, const QString& modulo)
{
    // The audit types from 11 to 14 are left out. If the read fails the loop does not start and
    // the listing goes on with nothing to subtract.
    nRecordset inv = kv::sql::abrir(
        QStringLiteral("SELECT Aud_EmpCve, Aud_Fecha FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_FechaProc BETWEEN ? AND ? "
                       "AND (Aud_TipoMov < 11 OR Aud_TipoMov > 14) ORDER BY Aud_EmpCve, Aud_Fecha"),
        {Sql::fechaParam(desde), Sql::fechaParam(hasta)}, {modulo, QStringLiteral("Reporte")});
    for (; inv.ok() && !inv.eof(); inv.moveNext())
        corrida.invalidas(long(inv.toLong(QStringLiteral("Aud_EmpCve")))) << inv.toDateTime(QStringLiteral("Aud_Fecha"));
}

// The rows of the read, employee by employee, until the end or a cancel.
void horRecorre(HorCorrida& corrida, nRecordset& rs, sPrinter& p)
{
    // The walk decides when an employee begins and ends; this callback just tells a real day row
    // from the single null row the left join gives an employee without days.
    recorreEmpleados(corrida, rs, p, [&corrida](nRecordset& fila) {
        if (fila.isNull(campos::REG_FCH)) corrida.sinFilas();
        else corrida.diaConFila(fila);
    });
}

} // namespace

ListadoHoras::ListadoHoras(Variante v) : ListadoHoras(v, kv::printer()) {}
// The printer is held by reference and must outlive the listing.
ListadoHoras::ListadoHoras(Variante v, sPrinter& impresora) : m_variante(v), m_p(impresora) {}

void ListadoHoras::leeOrden(const QString& valor, int& orden, bool& sinChecada)
{
    // The stored form is "order|0 or 1": "2|1" means order 2 with empty days listed. An order of 0
    // means numeric with empty days whatever follows the bar, and an order out of range falls back
    // to numeric. Text without a bar leaves both arguments untouched; more than one bar resets
    // them.
    const QStringList partes = valor.split(QLatin1Char('|'));
    if (partes.size() == 2) {
        const int o = int(RA::lVal(partes[0]));
        if (o == 0) {
            orden = Numerico;
            sinChecada = true;
        } else {
            // Edition 719 has one order more than the others, so a stored value valid there may be
            // refused elsewhere.
            const int ultimo = Insta::swEmpresa == Insta::kEdicion719 ? Disponible2 : Departamental;
            orden = o >= Numerico && o <= ultimo ? o : Numerico;
            sinChecada = int(RA::lVal(partes[1])) == 1;
        }
    } else if (partes.size() > 2) {
        orden = Numerico;
        sinChecada = true;
    }
}

ListadoHoras::Opciones ListadoHoras::defaults(Variante v)
{
    Opciones o;
    const bool es = v == EntradasSalidas;
    o.titulo = es ? QStringLiteral("Verificador de movimientos") : QStringLiteral("Reporte de horas extras");
    o.imprimir = es ? Vigentes : Todos;
    o.desde = o.hasta = QDate::currentDate();
    // The order and the empty-day choice share one stored value for both variants, so the last run
    // of either sets them.
    leeOrden(RA::RegisterGet(QStringLiteral("REP_ENTSAL")), o.orden, o.sinChecada);
    o.formatoHoras = RA::RegisterGet(QStringLiteral("FDECIMAL")).trimmed() == QLatin1String("1");
    const auto marcado = [](const char* clave) { return opcionGuardada(QString::fromLatin1(clave)); };
    o.turnoNomina = marcado("REP_MOVT");
    // These options are read for the entries and exits report; overtime keeps the initial values
    // of Opciones.
    if (es) {
        o.promedioHoras = marcado("REP_PROM");
        o.promedioEntradaSalida = marcado("REP_PROMH");
        o.restarInvalidas = marcado("REP_RESTA");
        o.firmas = marcado("REP_FIRMAS");
        o.totalHorasExtras = marcado("REP_TOTALHE");
        o.soloAutorizadas = marcado("REP_SOLOAUT");
        o.noComidaError = marcado("REP_NOCHEKC");
        o.omitirNoValidan = Insta::swEmpresa != Insta::kEdicion34;
    }
    return o;
}

void ListadoHoras::guardaOpciones(Variante v, const Opciones& o)
{
    // Stores the checks alone; the order, the empty days and the hour format are stored by
    // imprimir after a run.
    const auto pon = [](const char* clave, bool valor) { guardarOpcion(QString::fromLatin1(clave), valor); };
    pon("REP_MOVT", o.turnoNomina);
    pon("REP_PROM", o.promedioHoras);
    pon("REP_PROMH", o.promedioEntradaSalida);
    if (v != EntradasSalidas) return;
    pon("REP_RESTA", o.restarInvalidas);
    pon("REP_FIRMAS", o.firmas);
    pon("REP_TOTALHE", o.totalHorasExtras);
    pon("REP_SOLOAUT", o.soloAutorizadas);
    pon("REP_NOCHEKC", o.noComidaError);
}

bool ListadoHoras::imprimirArchivo(Opciones& o, const QString& pdf)
{
    // File mode has to be on before printing starts. A refused or failed run returns without
    // writing the PDF.
    m_p.ModoArchivo();
    if (!imprimir(o)) return false;
    return m_p.GuardarPDF(pdf);
}
bool ListadoHoras::imprimir(Opciones& o)
{
    m_empleados = m_errores = 0;
    const bool es = m_variante == EntradasSalidas;
    const QString titulo = o.titulo.left(26).trimmed();
    const QString modulo = horModulo(m_variante);
    if (!periodoCorrecto(o.desde, o.hasta, titulo)) return false;
    QDate hasta = o.hasta;
    if (o.desde.daysTo(hasta) > kHorMaxDias) {
        kv::MsgBox(QStringLiteral("No se pueden mostrar más de 191 días en el reporte."), kv::vbInformation, titulo);
        // The limit counts both ends, hence the - 1: from 1 January of a common year, 190 days on
        // is 10 July, the 191st day. The options keep the date the user asked for.
        hasta = o.desde.addDays(kHorMaxDias - 1);
    }
    // The supervisor box holds one number, bound as a value.
    long supervisor = 0;
    // Blank means no supervisor condition, and so does 0, since horConsulta adds it from 1 on.
    if (es && !o.supervisor.trimmed().isEmpty()) {
        bool ok = false;
        supervisor = o.supervisor.trimmed().toLong(&ok);
        if (!ok || supervisor < 0) {
            kv::MsgBox(QStringLiteral("El supervisor debe ser un número de usuario."), kv::vbExclamation, titulo);
            return false;
        }
        o.supervisor = QString::number(supervisor);
    }
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    // No table alias, because this condition goes into the inner select, where the table has none.
    kv::FiltroEmpleados filtroDia{QString(), kv::FiltroEmpleados::Derechos()};
    if (!horSeleccion(o, es, titulo, filtro, filtroDia)) return false;
    QVariantList valores;
    const QString sql = horConsulta(o, es, hasta, supervisor, filtro, filtroDia, valores);

    HorCorrida corrida(m_variante, o, m_p, hasta);
    // The rest-day cache and the invalid punches are loaded before the walk, which looks them up
    // for each employee.
    corrida.descansos().Leer(hasta, 0, true);
    if (corrida.hayInvalidas()) horLeeInvalidas(corrida, o.desde, hasta, modulo);
    nRecordset rs = kv::sql::abrir(sql, valores, {modulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    // Clears a cancel left over from an earlier run, which would otherwise stop this one.
    m_p.setCancelado(false);
    corrida.inicia();
    horRecorre(corrida, rs, m_p);
    rs = nRecordset(); // a cancelled walk stops mid-read: its statement ends before the options are saved
    // Reached after a completed or cancelled walk, so a refused selection or a failed read leaves
    // the stored choices as they were. The text is the one leeOrden takes apart.
    RA::RegisterPut(QStringLiteral("REP_ENTSAL"), QString::number(o.orden) + QLatin1Char('|') + (o.sinChecada ? QLatin1Char('1') : QLatin1Char('0')));
    RA::RegisterPut(QStringLiteral("FDECIMAL"), o.formatoHoras ? QStringLiteral("1") : QStringLiteral("0"));
    m_empleados = corrida.empleados;
    m_errores = corrida.errores;
    m_p.TerminaReporte();
    return true;
}

bool Reporte_Leer(long supervisor, const QDate& desde, const QDate& hasta, const QString& pdf, QString* error)
{
    // The error text is optional: a null pointer is accepted and the result is still false.
    const auto falla = [&](const QString& t) {
        if (error) *error = t;
        return false;
    };
    if (supervisor <= 0) return falla(QStringLiteral("Supervisor no válido."));
    // Starts from the stored options and then fixes those that decide who and what is listed.
    // Averages, signatures, hour format and the like still follow the stored checks.
    ListadoHoras::Opciones o = ListadoHoras::defaults(ListadoHoras::EntradasSalidas);
    o.desde = desde;
    o.hasta = hasta;
    o.supervisor = QString::number(supervisor);
    o.orden = ListadoHoras::Alfabetico;
    o.turnoNomina = o.recibo = o.noCumplen = o.mostrarBajas = o.noComidaError = false;
    // Days without punches and employees not validated are handled by fixed choices, so two calls
    // with different stored settings select the same rows.
    o.sinChecada = o.omitirNoValidan = true;
    o.soloErrores = false;
    // Its own printer, so that file mode does not touch the shared one behind kv::printer().
    sPrinter impresora;
    ListadoHoras listado(ListadoHoras::EntradasSalidas, impresora);
    // The result of the save is not taken alone: the file must also exist on disk. A refused
    // period ends in this same message.
    if (!listado.imprimirArchivo(o, pdf) || !QFileInfo::exists(pdf))
        return falla(QStringLiteral("No se pudo escribir el reporte de asistencia."));
    return true;
}

} // namespace kv::reports
