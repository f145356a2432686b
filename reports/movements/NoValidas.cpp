/*
 * Lists the logged punches of a period per employee, with the days that have none filled in, as a
 * plain list, a list with hours worked per day, or a receipt page to sign. NoValidas::corre checks
 * the selection, builds the statement and hands an NvCorrida to recorreEmpleados together with the
 * method that takes a punch. For a new employee NvCorrida loads the movements, rest days and day
 * rows first, since the status, the error test and the receipt read them. Headings wait until
 * there is a punch to print, so employees and departments without one leave no trace. Rows must
 * come sorted by employee and time, because days are filled and hours added up as dates advance.
 */
#include "reports/movements/NoValidas.h"

#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "engine/CamposDia.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"
#include "reports/daily/ComunDiarios.h"
#include "reports/frame/CorteGrupos.h"
#include "reports/frame/RecorreEmpleados.h"
#include "reports/frame/RutinasHoras.h"

#include <QCoreApplication>

#include <vector>

namespace kv::reports {

namespace {

namespace RA = RutinasAsistencia;

constexpr int kNvMaxDias = 30; // last date = first date + 30 at most

// The punch log's fields read for every punch listed.
const nField kAudFecha("Aud_Fecha"), kAudEntSalida("Aud_EntSalida"), kAudFechaProc("Aud_FechaProc"), kAudValido("Aud_Valido");

// What the day row of one date says: the status, the punches for the error test and the slots.
struct NvDia {
    // False until leeDias finds a row for the date. diasSinFila then supplies the status, and
    // cuenta treats a punch on such a day as work.
    bool fila = false;
    QString estatus;
    // Worked out only when errors alone are listed; otherwise it stays false.
    bool error = false;
    ChecadasDia checadas;
};

// The groups closed before a row: each level's count of printed employees and the closed key.
struct NvCierre {
    // Indexed by int(NivelGrupo): totales reads 0 as department, 1 as cost centre and 2 as
    // payroll.
    int cuenta[3] {};
    LlaveGrupo llave;
    bool hay = false;
};

// Holds the run's caches and the state of the current employee, which empieza resets. m_impreso
// tells whether his heading is out, and m_pendiente whether his group's heading is still owed.
// Both are settled by the first punch that prints.
class NvCorrida {
public:
    NvCorrida(NoValidas::Opciones& o, sPrinter& p, const QDate& hasta, bool conTotales);

    // empleados counts employees with a printed line in runs without totals of hours; errores
    // counts listed punches, so an error day with four punches adds four.
    int empleados = 0, errores = 0;

    void inicia();
    long actual() const { return m_ntrab; }
    bool saltando() const { return m_saltar; }
    void empieza(const nRecordset& rs, int& modoMensaje);
    void checada(const nRecordset& rs);
    void termina(bool cancelado);
    void fin();

private:
    bool pasa(const nRecordset& rs);
    void leeDescansos(const nRecordset& rs);
    void leeDias();
    void diasSinFila();
    void descansoFlotante();
    bool esFinDeSemana(const QDate& d) const { return RA::DiaSemana(d) >= 6; }
    bool edicion20() const { return Insta::swEmpresa == Insta::kEdicion20; }
    void cuenta(int idx, bool conChecada);
    void llenaDias(int idxHasta);
    void cierraHoras();
    void encabezadoCliente();
    void encabezadoEmpleado();
    void imprime(const nRecordset& rs, const QDateTime& t);
    void celdasRecibo(const QDateTime& t, int idx);
    void encabezadoGrupo();
    void total(const char* texto, int cuenta);
    void cierra(NivelGrupo n, const LlaveGrupo& k, int cuenta);
    void abre(NivelGrupo n);
    void totales(NivelGrupo n);

    NoValidas::Opciones& m_o;
    sPrinter& m_p;
    QDate m_hasta, m_hoy;
    bool m_totales, m_recibo = false, m_grupos = false;
    // Days of the period with both ends included. It is the bound for every index counted from the
    // first date.
    int m_dias;
    QString m_periodo;
    tCacheCCostos m_cctos;
    tCacheEmpDescansos m_descansos;
    cHorario m_h;
    std::vector<bool> m_festivos;

    // The initial -1 means that no employee has been started, and termina then does nothing.
    long m_ntrab = -1, m_nomina = 0, m_cc = 0, m_dep = 0;
    QString m_nombre;
    bool m_saltar = false, m_impreso = false, m_algunoImpreso = false, m_noValidar = false, m_flotante = false;
    int m_porSemana = 0;
    // All three are indexed by days since the period's first date. m_contado is sized by
    // encabezadoEmpleado, so cuenta may run only after that heading.
    std::vector<bool> m_activos, m_dDescanso, m_contado;
    std::vector<NvDia> m_diasFila;
    // Index of the first day without a printed line; it moves forward only, so a day is not filled
    // twice.
    int m_siguiente = 0;
    int m_laborables = 0, m_faltas = 0;
    // Punches of the date in m_previo, gathered for the day's hours and emptied by cierraHoras
    // when the date changes.
    QList<NoValidas::Checada> m_lista;
    QDate m_previo;

    // The department order's groups count their printed employees; the totals of the groups a
    // row closes print once the outermost closed level is known (NvCierre).
    CorteGrupos<int> m_cortes;
    NvCierre m_cierre;
    bool m_pendiente = false;
};

// hasta is the last date after the cut to the permitted length, which may be earlier than the one
// in the options, so the class works with m_hasta. From the 1st to the 31st, daysTo gives 30 and
// m_dias is 31.
NvCorrida::NvCorrida(NoValidas::Opciones& o, sPrinter& p, const QDate& hasta, bool conTotales)
    : m_o(o), m_p(p), m_hasta(hasta), m_totales(conTotales), m_dias(int(o.sel.desde.daysTo(hasta)) + 1),
      m_cortes([this](NivelGrupo n, const LlaveGrupo& k, const int& s) { cierra(n, k, s); },
               [this](NivelGrupo n, const LlaveGrupo&) { abre(n); })
{
    m_recibo = o.recibo;
    // A receipt has a page per employee, so the department groups are switched off for it even in
    // that order.
    m_grupos = o.sel.orden == NoValidas::Departamental && !m_recibo;
    m_hoy = QDate::currentDate();
    m_cctos.Leer();
    m_descansos.Leer(hasta, 0, true);
    int cuantos = 0;
    RA::LeerFestivos(m_festivos, o.sel.desde, hasta, cuantos);
    // Guarantees an entry for each day, since leeDias and diasSinFila index it without a test.
    m_festivos.resize(size_t(m_dias), false);
}

void NvCorrida::inicia()
{
    m_p.IniciaReporte();
    // The receipt leaves without a title or column headings: encabezadoCliente writes them again
    // at the top of each employee's sheet.
    if (m_recibo) {
        m_p.ModoPagina(3);
        m_p.OpcionesPagina(true, false);
        m_p.ConfiguraPagina(17, 6, 2, 0);
        m_periodo = periodoActual().nombre;
        return;
    }
    m_p.Titulo(m_o.sel.titulo);
    m_p.FechaEncabezado(QStringLiteral("del ") + RA::Date2Str(m_o.sel.desde, 12) + QStringLiteral(" al ") + RA::Date2Str(m_hasta, 12));
    m_p.AnchosColumnas(QStringLiteral("11,4,4,9,13,7,7,7,7,7,8,8,8,8,3,3,3,4,4,4,3"));
    // Each heading over the values the lines write at their columns (the day's hours end at 116).
    m_p.AgregaEncabezadoEn(QStringLiteral("NOMI|CC|Dp|Empleado|N o m b r e|Fecha|Hora|Válido") + (m_totales ? QStringLiteral("|H. Laboradas") : QString()),
                           edicion20() ? QList<int>{1, 6, 9, 12, 21, 58, 72, 93, 105} : QList<int>{1, 6, 9, 12, 21, 63, 77, 93, 105});
    m_p.AgregaEncabezado(QString());
}

// An employee who left before the period, or whose additional data do not match, is skipped.
bool NvCorrida::pasa(const nRecordset& rs)
{
    if (!rs.toBool(QStringLiteral("NVIGENTE"))) {
        const QDate baja = rs.toDate(QStringLiteral("NEMPFECB"));
        // A zero or invalid leaving date is not taken as having left, so such an employee goes on
        // to the comparison of additional data.
        if (baja.isValid() && !Sql::isZeroDate(baja) && baja < m_o.sel.desde) return false;
    }
    return m_o.sel.adicionalesCoinciden(rs.text(QStringLiteral("NDATOS_ADICIONALES")));
}

// A new employee; its day rows are read once for the receipt and the error test.
void NvCorrida::empieza(const nRecordset& rs, int& modoMensaje)
{
    m_ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    m_saltar = false;
    m_impreso = false;
    // The state is cleared before the selection test, so an employee who is skipped does not keep
    // the punches or the print flag of the one before him.
    m_lista.clear();
    m_previo = QDate();
    m_siguiente = 0;
    m_laborables = m_faltas = 0;
    if (!pasa(rs)) {
        m_saltar = true;
        return;
    }
    m_nomina = long(rs.toLong(QStringLiteral("NNOMI")));
    m_cc = long(rs.toLong(QStringLiteral("NCCTO")));
    m_dep = long(rs.toLong(QStringLiteral("NDEP")));
    m_nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
    m_activos.assign(size_t(m_dias + 1), false);
    QString movtos = rs.text(QStringLiteral("MOVTOS"));
    // Without movements all days stay inactive, and the days to fill print as Baja.
    if (movtos.trimmed().isEmpty())
        RA::SendErrMsg(QStringLiteral("El empleado ") + QString::number(m_ntrab)
                           + QStringLiteral(" No tiene movimiento de alta o reingreso, por favor verifique"),
                       modoMensaje);
    else RA::GetDiasMovimientos_IMSS(m_o.sel.desde, m_hasta, movtos, m_activos);
    // One entry more than the days of the period, whatever size the routine left.
    m_activos.resize(size_t(m_dias + 1), false);
    // The order is needed: the rest days use the cost centre and department read above, and
    // leeDias uses the rest days and m_noValidar for the statuses.
    leeDescansos(rs);
    m_noValidar = rs.toBool(QStringLiteral("NNOVALIDAR"));
    leeDias();
    // Comes last and is not reached by skipped employees, so they open no group. A change of key
    // calls cierra and abre, which print the previous groups' totals before anything of this
    // employee.
    if (m_grupos) m_cortes.fila({m_nomina, m_cc, m_dep});
}

void NvCorrida::leeDescansos(const nRecordset& rs)
{
    // The cache is handed the rest fields of this row before it is asked for the period. Buscar
    // fills m_dDescanso and returns m_porSemana and m_flotante, on which descansoFlotante depends.
    m_descansos.TomaEmpleado(m_ntrab, rs.toBool(QStringLiteral("NDESCVARIABLE")), rs.toBool(QStringLiteral("NDESCFLOTANTE")),
                             rs.text(QStringLiteral("NDIASDESC")), int(rs.toLong(QStringLiteral("NROLCVE"))));
    bool variable = false;
    int programado = 0;
    m_dDescanso.clear();
    m_descansos.Buscar(m_ntrab, m_o.sel.desde, m_hasta, rs.text(QStringLiteral("NDIASDESC")), int(m_cc), int(m_dep), m_dDescanso,
                       nullptr, m_porSemana, m_flotante, int(rs.toLong(QStringLiteral("NPUESTO_NO"))), variable,
                       programado);
    m_dDescanso.resize(size_t(m_dias + 1), false);
}

// One logged punch of the current employee.
void NvCorrida::checada(const nRecordset& rs)
{
    const QDateTime t = rs.toDateTime(kAudFecha);
    const int es = rs.text(kAudEntSalida).trimmed().toInt();
    if (m_totales) {
        // With totals imprime leaves the punch line open, so that the hours can go at the end of
        // the day's last one. A new date therefore closes it with the hours, and another punch of
        // the same date closes it with a plain line break.
        if (m_previo.isValid() && t.date() != m_previo) cierraHoras();
        else if (m_impreso) m_p.SaltoLinea();
        m_lista.append({t, es});
        m_previo = t.date();
    }
    // The day the engine placed the punch on carries its error test.
    QDate proc = rs.toDate(kAudFechaProc);
    // Without a processing date the punch is tested on its own calendar date.
    if (!proc.isValid() || Sql::isZeroDate(proc)) proc = t.date();
    const int idxProc = int(m_o.sel.desde.daysTo(proc));
    // The day may fall outside the period, for instance a punch of the first morning placed on the
    // day before; it then counts as having no error.
    const bool error = idxProc >= 0 && idxProc < m_dias && m_diasFila[size_t(idxProc)].error;
    if (m_pendiente) {
        // When errors alone are listed, the heading stays pending until a punch with an error
        // comes, so a department without any prints no heading.
        if (!m_o.soloErrores || error) encabezadoGrupo();
    }
    if (m_o.soloErrores) {
        if (!error) return;
        ++errores;
    }
    imprime(rs, t);
}

// The end of the current employee: its last day's hours, its remaining days, its footer.
void NvCorrida::termina(bool cancelado)
{
    // An employee whose heading was never printed needs no closing, and one already closed has
    // m_impreso false, so a repeated call does nothing.
    if (m_ntrab < 0 || m_saltar || !m_impreso) return;
    // The last printed line is still open at this point in a run with totals: cierraHoras writes
    // the last day's hours on it and ends it.
    if (m_totales && !m_lista.isEmpty()) cierraHoras();
    else m_p.SaltoLinea();
    // A cancelled run does not present the days not reached as days without punches.
    if (!cancelado) llenaDias(m_dias);
    if (m_recibo) {
        // The counters are complete only now, since llenaDias has just added the days after the
        // last punch.
        m_p.Imprime(QStringLiteral("Días lab. :") + QString::number(m_laborables), 0, 12);
        m_p.Imprime(QStringLiteral("Faltas(S) :") + QString::number(m_faltas), 0, 28);
        m_p.ImprimeRenglon(QStringLiteral("FIRMA DE CONFORMIDAD ") + QString(34, QLatin1Char('_')), 0, 78);
        m_p.SaltoLinea();
        m_p.SaltoLinea();
        m_p.NuevaPagina();
    }
    m_impreso = false;
}

void NvCorrida::fin()
{
    if (m_grupos) {
        // Closing every group stores the counts but opens no new one, so abre does not run and the
        // totals are printed here, taken as a payroll's end. Without any group there is nothing to
        // print.
        m_cortes.cierraTodo();
        if (m_cierre.hay) totales(NivelGrupo::Nomina);
    }
    if (m_o.soloErrores) imprimeTotalErrores(m_p, errores);
    // empleados is not counted in a run with totals, so its line is left out there.
    if (!m_totales) {
        m_p.SaltoLinea();
        m_p.ImprimeRenglon(QString());
        m_p.Imprime(QStringLiteral("Total de empleados: ") + QString::number(empleados), 0);
    }
}

void NvCorrida::leeDias()
{
    m_diasFila.assign(size_t(m_dias), NvDia());
    // The whole period is read in one query per employee, so the punches that follow find their
    // day by index, without a further read.
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH BETWEEN ? AND ? ORDER BY REG_FCH"),
        {qlonglong(m_ntrab), Sql::fechaParam(m_o.sel.desde), Sql::fechaParam(m_hasta)},
        {QStringLiteral("REP_NOVALIDAS"), QStringLiteral("Reporte")});
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        const QDate f = rs.toDate(campos::REG_FCH);
        const int idx = int(m_o.sel.desde.daysTo(f));
        // Keeps a date that falls outside the period from writing beyond the vector.
        if (idx < 0 || idx >= m_dias) continue;
        NvDia& d = m_diasFila[size_t(idx)];
        d.fila = true;
        d.checadas = ChecadasDia::desdeRegistro(int(rs.toLong(campos::REG_ENTRADA1)), int(rs.toLong(campos::REG_SALIDA1)),
                                                int(rs.toLong(campos::REG_ENTRADA2)), int(rs.toLong(campos::REG_SALIDA2)),
                                                int(rs.toLong(campos::Reg_IniPer)));
        int tipo = 0;
        // The rest day and holiday of the same index go in with the row, which is why leeDescansos
        // must have run before.
        d.estatus = RA::Estatus2(&rs, f, m_dDescanso[size_t(idx)], false, false, m_festivos[size_t(idx)], false, false, tipo,
                                 m_noValidar);
        if (m_o.soloErrores) {
            const int turno = int(rs.toLong(campos::REG_TURNO));
            const bool comedor = rs.toLong(campos::REG_COM1) + rs.toLong(campos::REG_COM2)
                                     + rs.toLong(campos::REG_COM3)
                                 > 0;
            if (turno > 0) m_h.Leer(turno);
            d.error = esError(m_h, turno, f, comedor, d.checadas);
        }
    }
    // Runs after the loop, when the fila marks are complete. The floating rest comes after it,
    // because absences without a row count against the weekly allowance too.
    diasSinFila();
    if (m_flotante) descansoFlotante();
}

// A day without a row has the engine's status of a day without punches.
void NvCorrida::diasSinFila()
{
    for (int i = 0; i < m_dias; ++i) {
        NvDia& d = m_diasFila[size_t(i)];
        if (d.fila) continue;
        int tipo = 0;
        d.estatus = RA::Estatus2(nullptr, m_o.sel.desde.addDays(i), m_dDescanso[size_t(i)], true, false, m_festivos[size_t(i)],
                                 false, false, tipo, m_noValidar);
    }
}

// Floating rest turns the week's first absences into rest, as many as the employee's rest days a
// week (the rest-day cache gives that count).
void NvCorrida::descansoFlotante()
{
    // Weeks are blocks of seven days from the first date, not calendar weeks. For 31 days there
    // are 31 / 7 + 1 = 5 counters, and the last day, index 30, uses number 4.
    std::vector<int> volteadas(size_t(m_dias / 7 + 1), 0);
    for (int i = 0; i < m_dias; ++i) {
        NvDia& d = m_diasFila[size_t(i)];
        if (d.estatus != QLatin1String("Falta")) continue;
        int& n = volteadas[size_t(i / 7)];
        // With one rest day a week and absences at days 1, 4 and 8, days 1 and 8 become rest and
        // day 4 stays an absence. The new status starts with D, so llenaDias prints no line for
        // it.
        if (n < m_porSemana) {
            ++n;
            d.estatus = QStringLiteral("Descanso");
        }
    }
}

// The receipt's counters of one active day, once per day: its status from its day row; a day
// with punches but no row yet counts as worked.
void NvCorrida::cuenta(int idx, bool conChecada)
{
    // m_recibo is tested first and the index before the vectors, so other runs and dates outside
    // the period touch neither of them. Several punches on one day count once.
    if (!m_recibo || idx < 0 || idx >= m_dias || !m_activos[size_t(idx)] || m_contado[size_t(idx)]) return;
    m_contado[size_t(idx)] = true;
    const QDate d = m_o.sel.desde.addDays(idx);
    const NvDia& dia = m_diasFila[size_t(idx)];
    const QString st = conChecada && !dia.fila ? QString() : dia.estatus;
    if (st == QLatin1String("Falta")) ++m_faltas;
    else if (!(edicion20() && esFinDeSemana(d)) && (conChecada || !st.startsWith(QLatin1Char('D')))) ++m_laborables;
}

// Days without punches from the next day to fill up to the one before idxHasta.
void NvCorrida::llenaDias(int idxHasta)
{
    for (int idx = m_siguiente; idx < idxHasta && idx < m_dias; ++idx) {
        const QDate d = m_o.sel.desde.addDays(idx);
        // Days still to come are not shown as absences unless sinChecada asks for them. The days
        // are in order, so the loop can stop at the first one.
        if (d > m_hoy && !m_o.sinChecada) break;
        const bool finSemana = edicion20() && esFinDeSemana(d);
        if (!m_activos[size_t(idx)]) {
            m_p.Imprime(finSemana && m_recibo ? QString() : QStringLiteral("Baja"), 11);
        } else {
            const QString st = m_diasFila[size_t(idx)].estatus;
            // Statuses that start with D, such as Descanso, get no line and are not counted.
            if (st.startsWith(QLatin1Char('D'))) continue;
            cuenta(idx, false);
            m_p.Imprime(finSemana ? QString() : st, 11);
        }
        for (int i = 0; i < 3; ++i) m_p.Imprime(QString());
        // The date's width and column differ in edition 20, where a weekend line stays empty of
        // status and date.
        if (edicion20()) m_p.ImprimeRenglon(esFinDeSemana(d) ? QString() : RA::Date2Str(d, 15), 20, 12);
        else m_p.ImprimeRenglon(RA::Date2Str(d, 14), 14, 10);
    }
    // Advances even when the loop stopped early or skipped days. With m_siguiente 2 and a punch on
    // day 5, days 2, 3 and 4 are handled and the next call starts from 5.
    m_siguiente = std::max(m_siguiente, idxHasta);
}

// Expects the day's last punch line to be open, and ends it with the hours followed by a blank
// line. The list is emptied so that the next date starts from its own first punch.
void NvCorrida::cierraHoras()
{
    const double horas = NoValidas::CalculaTiempoTrabajado(m_lista);
    m_lista.clear();
    m_p.ImprimeNumero(horas, 16, 2);
    m_p.SaltoLinea();
    m_p.Imprime(QString());
    m_p.SaltoLinea();
}

void NvCorrida::encabezadoCliente()
{
    m_p.ImprimeRenglon(Insta::CIANOM, 0, 45);
    m_p.ImprimeRenglon(QStringLiteral("Fecha ") + RA::Date2Str(m_hoy, 9), 0, 90);
    // When the department is not in the cache the text is left out and the sheet goes on. The
    // numbers are padded to two digits, so 3 and 5 print as 03 05.
    if (m_cctos.Buscar(m_cc, m_dep))
        m_p.Imprime(RA::PadCero(qlonglong(m_cc), 2) + QLatin1Char(' ') + RA::PadCero(qlonglong(m_dep), 2) + QStringLiteral("  ")
                    + m_cctos.m_ICDNOM, 0);
    m_p.ImprimeRenglon(m_periodo, 0, 50);
    m_p.ImprimeRenglon(QStringLiteral("                                                                   SAL    Min    "));
    m_p.ImprimeRenglon(QStringLiteral("Estatus        FECHA      ENTRADA   SALIDA C. ENTRADA C.  SALIDA   PMSO   RET    "));
    m_p.ImprimeRenglon(QStringLiteral("NOMI CC Dp Empleado Nombre"));
}

// The employee's line before his first printed punch; counted in his groups.
void NvCorrida::encabezadoEmpleado()
{
    if (m_grupos) ++m_cortes.suma();
    if (m_algunoImpreso) {
        // Keeps an employee together on a page: 15 days need 19 free lines, the 4 extra leaving
        // room for more than the day lines. An error list can be much shorter, so two free lines
        // are enough for it.
        if (m_o.soloErrores ? m_p.LineasRestantes() <= 1 : m_p.LineasRestantes() < m_dias + 4) m_p.NuevaPagina();
    }
    if (m_p.RenglonActual() > 1) m_p.SaltoLinea();
    if (m_recibo) encabezadoCliente();
    // With department groups the payroll, cost centre and department stand in the group's heading,
    // so the line passes 0 for them.
    m_p.ImprimeNumero(m_grupos ? 0 : m_nomina, 4);
    m_p.ImprimeNumero(m_grupos ? 0 : m_cc, 3);
    m_p.ImprimeNumero(m_grupos ? 0 : m_dep, 3);
    m_p.ImprimeNumero(m_ntrab, 9, 0, false, false, 0, 1);
    m_p.Imprime(m_nombre, 40);
    m_p.Estilo(12);
    m_p.SaltoLinea();
    m_impreso = m_algunoImpreso = true;
    // Reset here and not in empieza, because cuenta is not called for an employee until his
    // heading is printed.
    m_contado.assign(size_t(m_dias), false);
    m_siguiente = 0;
    if (!m_totales) ++empleados;
}

// A punch's time as "HH:mm:ss" (nothing for none), written digit by digit: one on every line.
QString horaChecada(const QTime& t)
{
    if (!t.isValid()) return {};
    // Exactly eight characters are written below, two digits three times and two colons, so none
    // of the uninitialised ones is left. QChar is 16 bits wide, which allows the buffer to be
    // written as char16_t.
    QString s(8, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(s.data());
    // Two digits with a leading zero: 7 gives 0 and 7. It is meant for values from 0 to 99, which
    // hours, minutes and seconds keep.
    const auto dos = [&p](int v) {
        *p++ = char16_t(u'0' + v / 10);
        *p++ = char16_t(u'0' + v % 10);
    };
    dos(t.hour());
    *p++ = u':';
    dos(t.minute());
    *p++ = u':';
    dos(t.second());
    return s;
}

void NvCorrida::imprime(const nRecordset& rs, const QDateTime& t)
{
    const int idx = int(m_o.sel.desde.daysTo(t.date()));
    // The heading comes first because it sizes m_contado and resets m_siguiente, which the next
    // three calls use. The days before the punch follow, and then its own line, so the dates read
    // in order.
    if (!m_impreso) encabezadoEmpleado();
    llenaDias(idx);
    // A second punch on the same day finds m_siguiente already past it, so nothing is filled in
    // between.
    m_siguiente = std::max(m_siguiente, idx + 1);
    cuenta(idx, true);
    const bool valido = rs.toBool(kAudValido);
    const QString validez = valido ? QStringLiteral("Sí") : QStringLiteral("No");
    for (int i = 0; i < 3; ++i) m_p.Imprime(QString());
    const QString hora = horaChecada(t.time());
    if (m_recibo) {
        celdasRecibo(t, idx);
    } else {
        if (edicion20()) {
            m_p.Imprime(RA::Date2Str(t.date(), 15), 14, 58);
            m_p.Imprime(hora, 14, 60);
        } else {
            m_p.Imprime(RA::Date2Str(t.date(), 14), 14, 63);
            m_p.Imprime(hora, 12);
        }
        m_p.Imprime(validez);
    }
    // With totals the line stays open; checada or termina ends it, with the hours if it was the
    // day's last.
    if (!m_totales) m_p.SaltoLinea();
}

// The receipt's punch line: the date and the day row's slots.
void NvCorrida::celdasRecibo(const QDateTime& t, int idx)
{
    // One branch is a temporary, so the expression gives a temporary copy, and binding it to the
    // const reference keeps it alive until the method ends. A date outside the period shows empty
    // slots.
    const ChecadasDia& c = idx >= 0 && idx < m_dias ? m_diasFila[size_t(idx)].checadas : ChecadasDia();
    if (edicion20() && esFinDeSemana(t.date())) {
        m_p.Estilo(15);
        m_p.Imprime(RA::Date2Str(t.date(), 14), 16);
        for (int w : {14, 10, 10, 12, 8, 6}) m_p.Imprime(QString(), w);
    } else {
        m_p.Estilo(edicion20() ? 15 : 14);
        m_p.Imprime(RA::Date2Str(t.date(), 14), 16);
        const int anchos[5] = {10, 10, 12, 8, 6};
        // The cells come from the day row and not from this punch, so several punches on one date
        // print the same slots.
        for (int i = 0; i < 5; ++i) m_p.Imprime(c.texto[size_t(i)], anchos[i]);
    }
    m_p.Estilo(12);
}

void NvCorrida::encabezadoGrupo()
{
    // Cleared at once, so the heading is printed a single time for the group that asked for it.
    m_pendiente = false;
    const bool hay = m_cctos.Buscar(m_cc, m_dep);
    if (m_p.RenglonActual() > 0) {
        m_p.Imprime(QString());
        m_p.SaltoLinea();
    }
    m_p.Estilo(11);
    m_p.ImprimeNumero(m_nomina, 4, 0, false, false, 0, 1);
    m_p.ImprimeNumero(m_cc, 2, 0, false, false, 0, 1);
    m_p.ImprimeNumero(m_dep, 2, 0, false, false, 0, 10);
    m_p.Imprime(hay ? m_cctos.m_ICDNOM : QString(), 30);
    m_p.Estilo(12);
    m_p.Imprime(QString());
    m_p.SaltoLinea();
}

void NvCorrida::total(const char* texto, int cuenta)
{
    for (int i = 0; i < 3; ++i) m_p.Imprime(QString());
    m_p.Imprime(QString::fromUtf8(texto), 39, 21);
    for (int i = 0; i < 3; ++i) m_p.Imprime(QString());
    m_p.ImprimeNumero(cuenta, 7);
    m_p.SaltoLinea();
}

// Prints nothing yet: it keeps the count in its level's place until abre or fin knows how far out
// the break goes.
void NvCorrida::cierra(NivelGrupo n, const LlaveGrupo& k, int cuenta)
{
    m_cierre.cuenta[int(n)] = cuenta;
    m_cierre.llave = k;
    m_cierre.hay = true;
}

// A new group (the first one too) asks for its heading, after the totals of the ones it closed.
void NvCorrida::abre(NivelGrupo n)
{
    // n tells which totals are due. The stored counts are cleared afterwards, so that the next
    // break does not print them again.
    if (m_cierre.hay) totales(n);
    m_cierre = NvCierre {};
    m_pendiente = true;
}

// The totals of the groups a row closed, by the outermost level closed, each from two employees
// on. A new cost centre or department prints nothing for a closed one numbered 0; a department
// alone is set apart by a blank line, a cost centre without its total by one after it.
void NvCorrida::totales(NivelGrupo n)
{
    const int* c = m_cierre.cuenta;
    const char* const departamento = "Total Departamento,     No. Empleados ";
    const char* const centro = "Total Centro de costo,  No. Empleados ";
    // With 1 employee in the department, 5 in the cost centre and 12 in the payroll, the
    // department line is left out and the other two are printed, from the inner group outwards.
    if (n == NivelGrupo::Nomina) {
        if (c[0] >= 2) total(departamento, c[0]);
        if (c[1] >= 2) total(centro, c[1]);
        if (c[2] >= 2) total("Total Nómina,           No. Empleados ", c[2]);
    } else if (n == NivelGrupo::CentroCosto) {
        if (m_cierre.llave.cc < 1) return;
        if (c[0] >= 2) total(departamento, c[0]);
        if (c[1] >= 2) total(centro, c[1]);
        else m_p.SaltoLinea();
    } else {
        if (m_cierre.llave.dep <= 0) return;
        m_p.SaltoLinea();
        if (c[0] >= 2) total(departamento, c[0]);
    }
}

// Seconds are dropped, so the hours worked are differences of whole minutes.
int nvMinutosDelDia(const QDateTime& t) { return t.time().hour() * 60 + t.time().minute(); }

} // namespace

CajasReporte NoValidas::cajas()
{
    // Boxes with a column name narrow the employees by it. The two plain text boxes carry none,
    // and nvSeleccion deals with them one by one.
    return {{layoutM::Reporte, Rol::Reporte, "Reporte:"},
            {layoutM::Titulo, Rol::Titulo, ""},
            {layoutM::Turno, Rol::Intervalo, "Turno:", "NTURNO"},
            {layoutM::Empleado, Rol::Intervalo, "No. de empleado:", "NTRAB"},
            {layoutM::Departamento, Rol::Intervalo, "Departamento:", "NDEP"},
            {layoutM::CentroCosto, Rol::Intervalo, "Centro de costo:", "NCCTO"},
            {layoutM::Desde, Rol::Desde, "del"},
            {layoutM::Hasta, Rol::Hasta, "al"},
            {layoutM::Nomina, Rol::Intervalo, "Nómina", "NNOMI"},
            {layoutM::ClaseLaboral, Rol::Intervalo, "Clase lab.", "NCL"},
            {layoutM::TurnoRegistro, Rol::Texto, "Turno de registro:"},
            {Disponible2, Rol::Texto, "Disponible 2"}};
}

NoValidas::Opciones::Opciones() : sel(cajas())
{
    sel.titulo = QStringLiteral("Verificador de movimientos y accesos");
    // The selection is not narrowed by status here; pasa later drops those who left before the
    // period.
    sel.estatus = SeleccionReporte::Todos;
}

double NoValidas::CalculaTiempoTrabajado(const QList<Checada>& lista)
{
    // c is the punch that opens the day, a the latest one taken as an exit, b an exit still
    // waiting for a return, and d that return. s adds up the minutes spent away.
    QDateTime c, a, b, d;
    int s = 0;
    for (int i = 0; i < lista.size(); ++i) {
        const QDateTime& t = lista[i].first;
        const int es = lista[i].second;
        if (i == 0) {
            // A first punch coded 2 does not open the day. c then stays invalid and the result is
            // 0.
            if (es != 2) c = t;
        } else if (es != 1 && c.isValid() && !b.isValid()) {
            a = b = t;
        } else if (es != 2) {
            d = t;
        }
        // Trace of 08:00 (1), 13:00 (2), 14:00 (1), 18:00 (2): c is 08:00, a and b 13:00, the
        // return at 14:00 makes s = 60 and clears b, and 18:00 becomes the new a. The span is 1080
        // - 480 = 600, less 60 leaves 540 minutes, or 9 hours.
        if (b.isValid() && d.isValid()) {
            s += nvMinutosDelDia(d) - nvMinutosDelDia(b);
            b = d = QDateTime();
        }
    }
    int span = 0;
    if (s > 0 && c.isValid() && a.isValid()) {
        span = nvMinutosDelDia(a) - nvMinutosDelDia(c);
    } else if (s == 0 && c.isValid() && !lista.isEmpty() && lista.last().second != 1) {
        span = nvMinutosDelDia(lista.last().first) - nvMinutosDelDia(c);
    } else {
        return 0;
    }
    // A span that passes midnight is negative: 22:00 to 06:00 gives 360 - 1320 = -960, and with
    // 1440 added 480 minutes.
    if (span < 0) span += 1440;
    const int neto = span - s;
    if (span <= 0 || neto <= 0) return 0;
    // Whole hours plus the rest as a fraction: 450 minutes give 7 + 30 / 60.0 = 7.5.
    return neto / 60 + (neto % 60) / 60.0;
}

void NoValidas::leeOpciones(const QString& valor, Opciones& o)
{
    // The setting reads order, valid punches and, optionally, totals, as corre writes it:
    // \"3|0|1\" is order 3, without valid punches, with totals. A text without a bar leaves the
    // options as they came.
    const QStringList p = valor.split(QLatin1Char('|'));
    const int barras = int(p.size()) - 1;
    if (barras <= 0) return;
    // More parts than expected, or an order outside 1 to 3, fall back to the numeric order with
    // valid punches included.
    if (barras >= 3) {
        o.sel.orden = Numerico;
        o.incluirValidas = true;
        return;
    }
    const int orden = p[0].trimmed().toInt();
    if (orden < 1 || orden > 3) {
        o.sel.orden = Numerico;
        o.incluirValidas = true;
        return;
    }
    o.sel.orden = orden;
    o.incluirValidas = p[1].trimmed() == QLatin1String("1");
    // With two parts the totals option is not touched.
    if (barras == 2) o.totales = p[2].trimmed() == QLatin1String("1");
}

NoValidas::Opciones NoValidas::defaults()
{
    Opciones o;
    // Today serves as both ends of the period when no current period is found.
    o.sel.desde = o.sel.hasta = QDate::currentDate();
    const PeriodoActual pa = periodoActual();
    if (pa.encontrado) {
        o.sel.desde = pa.inicio;
        o.sel.hasta = pa.fin;
    }
    leeOpciones(RA::RegisterGet(QStringLiteral("REP_NOVALI")), o);
    return o;
}

NoValidas::NoValidas() : m_p(kv::printer()) {}
NoValidas::NoValidas(sPrinter& impresora) : m_p(impresora) {}

bool NoValidas::imprimir(Opciones& o) { return o.totales ? ReporteConTotales(o) : Reporte(o); }
bool NoValidas::Reporte(Opciones& o) { return corre(o, false); }
bool NoValidas::ReporteConTotales(Opciones& o) { return corre(o, true); }

namespace {

// The checks and the employee condition of a run: the period (cut to 30 days), the boxes, the
// second available field and the recorded-shift box (checked and cleaned; no read narrows by it).
bool nvSeleccion(NoValidas::Opciones& o, QDate& hasta, QString& cond, QVariantList& valores)
{
    SeleccionReporte& s = o.sel;
    const QString titulo = s.titulo;
    // The period is checked before the length is measured, as daysTo needs two proper dates.
    if (!s.periodoCorrecto(titulo)) return false;
    hasta = s.hasta;
    if (s.desde.daysTo(hasta) > kNvMaxDias) {
        kv::MsgBox(QStringLiteral("No se pueden mostrar más de 30 días en el reporte. Elija."), kv::vbExclamation, titulo);
        // The run goes on with a shorter period instead of being refused. The cut goes to hasta
        // alone, and the user's own date in the options is left as it was.
        hasta = s.desde.addDays(kNvMaxDias);
    }
    s.turnoDeNomina(layoutM::Turno, o.turnoNomina);
    s.estatus = SeleccionReporte::Todos;
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (!s.filtrar(filtro, titulo)) return false;
    cond = filtro.condicion();
    valores << filtro.valores();
    // Adds to the condition and to the values together; the two must grow in the same order, since
    // the marks are matched by position.
    if (!seleccionTexto(QStringLiteral("EM.NDISP2"), s.texto(NoValidas::Disponible2), QStringLiteral("Disponible 2"), titulo, cond,
                        valores))
        return false;
    kv::FiltroEmpleados filtroRegistro {QString(), kv::FiltroEmpleados::Derechos()};
    return filtrar(filtroRegistro, {{QStringLiteral("REG_TURNO"), &s.texto(layoutM::TurnoRegistro), QStringLiteral("Turno de registro:")}},
                   titulo);
}

// The logged punches of the period with their employees, in the report's order; todos gets the
// statement's values.
QString nvConsulta(const NoValidas::Opciones& o, bool conTotales, const QDate& hasta, const QString& cond, const QVariantList& valores,
                   QVariantList& todos)
{
    const SeleccionReporte& s = o.sel;
    // Hours worked need every punch of the day, so a run with totals takes the valid ones whatever
    // the option says.
    const bool validas = conTotales || o.incluirValidas;
    // The log stores date and time, so the range runs to the last second of the closing day;
    // ending at its midnight would lose that day's punches.
    todos = {Sql::fechaParam(QDateTime(s.desde, QTime(0, 0, 0))), Sql::fechaParam(QDateTime(hasta, QTime(23, 59, 59)))};
    QString sql = QStringLiteral(
        "SELECT EM.NTRAB, EM.NNOMI, EM.NNOM, EM.NCCTO, EM.NDEP, EM.NTURNO, EM.MOVTOS, EM.NVIGENTE, EM.NEMPFECB, EM.NDIASDESC, "
        "EM.NDESCVARIABLE, EM.NDESCFLOTANTE, EM.NPERCVE, EM.NPUESTO_NO, EM.NROLCVE, EM.NNOVALIDAR, EM.NDATOS_ADICIONALES, "
        "RM.Aud_Fecha, RM.Aud_Valido, RM.Aud_EntSalida, RM.Aud_FechaProc, RM.Aud_TipoMov "
        "FROM [CATALOGO EMPLEADOS] AS EM INNER JOIN (SELECT * FROM [MOVIMIENTOS AUDITORIA] WHERE ");
    if (!validas) {
        sql += QStringLiteral("Aud_Valido = ? AND ");
        // This mark stands before the two dates in the text, so its value goes in front of theirs.
        todos.prepend(false);
    }
    // The inner join leaves out employees without a logged punch in the period, so the fill lines
    // for empty days appear only for those who have one.
    sql += QStringLiteral("Aud_Fecha BETWEEN ? AND ?) AS RM ON RM.Aud_EmpCve = EM.NTRAB WHERE RM.Aud_TipoMov < ")
           + QString::number(conTotales ? 12 : 11);
    if (!cond.isEmpty()) sql += QStringLiteral(" AND ") + cond;
    todos << valores;
    // All three orders end in employee number and time. cierraHoras and llenaDias rely on it, and
    // the departmental one puts payroll, cost centre and department first to suit the group
    // breaks.
    if (s.orden == NoValidas::Alfabetico) sql += QStringLiteral(" ORDER BY EM.NNOM, EM.NTRAB, RM.Aud_Fecha");
    else if (s.orden == NoValidas::Departamental) sql += QStringLiteral(" ORDER BY EM.NNOMI, EM.NCCTO, EM.NDEP, EM.NTRAB, RM.Aud_Fecha");
    else sql += QStringLiteral(" ORDER BY EM.NTRAB, RM.Aud_Fecha");
    return sql;
}

} // namespace

bool NoValidas::corre(Opciones& o, bool conTotales)
{
    m_empleados = m_errores = 0;
    QDate hasta;
    QString cond;
    QVariantList valores, todos;
    if (!nvSeleccion(o, hasta, cond, valores)) return false;
    const QString sql = nvConsulta(o, conTotales, hasta, cond, valores, todos);
    nRecordset rs = kv::sql::abrir(sql, todos, {QStringLiteral("REP_NOVALIDAS"), QStringLiteral("Reporte")});
    // The printer is started below, after the read has succeeded, so a failure here leaves no
    // empty report.
    if (!rs.ok()) return false;

    NvCorrida corrida(o, m_p, hasta, conTotales);
    corrida.inicia();
    recorreEmpleados(corrida, rs, m_p, [&corrida](nRecordset& fila) { corrida.checada(fila); });
    // The text has the form that leeOpciones takes apart: \"1|0\" for a numeric list without valid
    // punches, \"1|0|1\" for the same with totals.
    QString clave = QString::number(o.sel.orden) + QLatin1Char('|') + (o.incluirValidas ? QLatin1Char('1') : QLatin1Char('0'));
    if (conTotales) clave += QStringLiteral("|1");
    RA::RegisterPut(QStringLiteral("REP_NOVALI"), clave);
    m_empleados = corrida.empleados;
    m_errores = corrida.errores;
    m_p.TerminaReporte();
    return true;
}

} // namespace kv::reports
