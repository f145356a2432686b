/*
 * Prints a week of overtime as a grid, one line per employee with two cells per day and a total,
 * and can write the same lines to a workbook. SemanalExtras::imprimir checks the input, builds the
 * statement and hands its rows to a SemCorrida. That run gathers day rows in m_e until the
 * employee number changes, and only then decides whether the week is printed. Its calls have a
 * fixed order: abreLibro if a sheet is wanted, encabezados, recorre, termina, cierraPagina. The
 * row order of the statement is what keeps employees and departments together.
 */
#include "reports/hours/SemanalExtras.h"

#include "core/DataFolder.h"
#include "core/ExcelFunc.h"
#include "core/FiltroEmpleados.h"
#include "core/GlobalesArchivos.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCacheEstatus.h"
#include "core/tConfigEmpresa.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "reports/frame/CorteGrupos.h"
#include "reports/frame/RutinasHoras.h"
#include "reports/frame/SeleccionReporte.h"

#include <QCoreApplication>
#include <QDateTime>

#include <array>

namespace kv::reports {

namespace {

namespace RA = RutinasAsistencia;
const QString kSemModulo = QStringLiteral("REP_EXTRAS");
// 46 dashes, then a bar every twelve columns. The empty row, the headings and the employee's line
// share this 143-column layout, so a change of width has to be made in each of them.
const QString kSemRaya = QStringLiteral("----------------------------------------------+-----------+-----------+-----------+-----------+-----------+-----------+-----------+-----------¦");
const QString kSemColumnas = QStringLiteral("                                              ¦           ¦           ¦           ¦           ¦           ¦           ¦           ¦           ¦");

// One employee's week: per day the two cells' whole texts, and the sums.
struct SemEmpleado {
    // Negative while no employee is open; cierraEmpleado then has nothing to print.
    long ntrab = -1;
    QString nombre;
    int siguiente = 0; // next day index expected
    // Day index i uses cells 2i and 2i + 1: the third day of the week fills 4 and 5, and the
    // totals fill 14 and 15.
    std::array<QString, 16> celdas; // 7 days x (cell 1, cell 2), then the total block
    double mostradas = 0, autorizadas = 0, noAutorizadas = 0;
    bool califica = false;
};

// The week's header texts: the weekday and day-number lines, the sheet's weekday names, the title.
struct SemSemana {
    QString dias, numeros, titulo;
    QStringList abreviaturas;
};

SemSemana semSemana(const QDate& ini, const QDate& fin, const QString& titulo)
{
    const QString semanaDias[7] = {QStringLiteral("Lun"), QStringLiteral("Mar"), QStringLiteral("Mie"), QStringLiteral("Jue"),
                                   QStringLiteral("Vie"), QStringLiteral("Sab"), QStringLiteral("Dom")};
    SemSemana w;
    w.dias = QStringLiteral("Empleado N  o  m  b  r  e").leftJustified(49, QLatin1Char(' '));
    w.numeros = QString(41, QLatin1Char(' '));
    for (int i = 0; i < 7; ++i) {
        const QDate d = ini.addDays(i);
        // The name comes from the date and not from the position, so a week may start on any
        // weekday: one from a Thursday reads Jue, Vie, Sab and so on. Each day adds 1 + 3 + 8 = 12
        // characters, the width of a grid column with its bar.
        w.dias += QLatin1Char(' ') + semanaDias[RA::DiaSemana(d) - 1] + QString(8, QLatin1Char(' '));
        // Also twelve characters per day, 10 blanks and 2 for the number, to stay under the
        // weekday names.
        w.numeros += QString(10, QLatin1Char(' ')) + RA::PadR(d.day(), 2);
        w.abreviaturas << RA::dia2Str(RA::DiaSemana(d)).left(3);
    }
    w.dias += QStringLiteral(" Total");
    w.titulo = titulo.trimmed() + QStringLiteral(" del ") + RA::Date2Str(ini, 12) + QStringLiteral(" al ") + RA::Date2Str(fin, 12);
    return w;
}

// One run of the listing: the grid on the page, the sheet, the employee being built and, in the
// departmental order, the department groups (each on its own pages).
class SemCorrida {
public:
    SemCorrida(SemanalExtras::Opciones& o, sPrinter& p, const QDate& ini, double minimo);

    void abreLibro(const QString& ruta, const SemSemana& w);
    void encabezados(const SemSemana& w);
    // The rows in their order; false when none was read.
    bool recorre(nRecordset& rs);
    // After the rows: the last employee and the last department's total.
    void termina();
    // The general total (not after a lone department that already said it) and the grid down
    // to the page's end.
    void cierraPagina();
    std::unique_ptr<ExcelFunc::Libro> libro;
    // Lines printed, not employees read; a week that does not qualify is left out.
    int empleados = 0;

private:
    void raya();
    void rellena();
    void lineaTotal(const QString& texto);
    QString textoDepto(long c, long d);
    void empleado(const nRecordset& rs, long ntrab);
    void dia(const nRecordset& rs);
    void cierraEmpleado();
    void escribeLibro();

    SemanalExtras::Opciones& m_o;
    sPrinter& m_p;
    const QDate m_ini;
    const double m_minimo;
    const bool m_departamental;
    cHorario m_horario;
    tCacheCCostos m_cctos;
    // The next free row of the sheet; the headings end at row 8.
    int m_filaLibro = 10;
    // True when the last grid line printed was a dash line, so rellena knows whether it still has
    // to draw one.
    bool m_trasRaya = false;
    int m_modoMensaje = 1;
    SemEmpleado m_e;
    CorteGrupos<int> m_corte; // employees printed in the open department
};

// The break callbacks capture this, so the object has to stay where it was built.
SemCorrida::SemCorrida(SemanalExtras::Opciones& o, sPrinter& p, const QDate& ini, double minimo)
    : m_o(o), m_p(p), m_ini(ini), m_minimo(minimo), m_departamental(o.orden == SemanalExtras::Departamental),
      m_corte(
          // Only the department closes its page; the outer levels close with it and say nothing.
          [this](NivelGrupo n, const LlaveGrupo&, const int& impresos) {
              // A department without printed lines closes silently: no total and no page change,
              // so it leaves no empty page behind.
              if (n != NivelGrupo::Departamento || impresos == 0) return;
              if (impresos >= 2) lineaTotal(QStringLiteral("Total de empleados ") + QString::number(impresos));
              if (m_p.RenglonActual() > 0) rellena(); // a page that just ended needs none
              m_p.NuevaPagina();
          },
          [this](NivelGrupo, const LlaveGrupo& k) {
              // The group's numbers and names take the place of the date range that encabezados
              // put in this heading line.
              m_p.FechaEncabezado(QString::number(k.nomina) + QLatin1Char(' ') + QString::number(k.cc) + QStringLiteral("  ")
                                  + QString::number(k.dep) + QStringLiteral("    ") + textoDepto(k.cc, k.dep));
          })
{
    m_horario.Leer();
    m_cctos.Leer();
}

// Lays out the sheet's headings: number in column 2, name in 3, the seven days in 5 to 11 and the
// total in 12. escribeLibro relies on these columns. The file is saved by SemanalExtras::imprimir,
// after the rows.
void SemCorrida::abreLibro(const QString& ruta, const SemSemana& w)
{
    libro = std::make_unique<ExcelFunc::Libro>(ruta);
    libro->setHoja(QStringLiteral("Reporte"));
    ExcelFunc::SetCell(*libro, 3, 5, w.titulo);
    ExcelFunc::SetCell(*libro, 5, 7, QStringLiteral("D Í A S   T R A B A J A D O S"));
    ExcelFunc::SetCell(*libro, 6, 2, QStringLiteral("Empleado"));
    ExcelFunc::SetCell(*libro, 6, 3, QStringLiteral("N o m b r e "));
    for (int i = 0; i < 7; ++i) {
        ExcelFunc::SetCell(*libro, 6, 5 + i, w.abreviaturas[i]);
        ExcelFunc::SetCell(*libro, 7, 5 + i, m_ini.addDays(i).day());
        ExcelFunc::SetCell(*libro, 8, 5 + i, QStringLiteral("H.A. Turno"));
    }
    ExcelFunc::SetCell(*libro, 6, 12, QStringLiteral("Total"));
    ExcelFunc::SetCell(*libro, 7, 12, QStringLiteral("H.A."));
    libro->setAncho(3, 30);
    libro->setAncho(4, 5);
    // The day headings: Arial 10, plain, black, no borders, centred, at the bottom, not wrapped.
    ExcelFunc::FormatRange(*libro, 6, 5, 8, 11, 10, false, false, 0, QStringLiteral("Arial"), 0, 1, 0, false);
}

void SemCorrida::encabezados(const SemSemana& w)
{
    // Clears a cancellation left by an earlier run; otherwise recorre would stop at its first
    // employee.
    m_p.setCancelado(false);
    m_p.IniciaReporte();
    m_p.Empresa(Insta::CIANOM);
    m_p.Titulo(w.titulo);
    m_p.FechaEncabezado(QStringLiteral("del ") + RA::Date2Str(m_ini, 12) + QStringLiteral(" al ") + RA::Date2Str(m_ini.addDays(6), 12));
    m_p.AgregaEncabezado(QStringLiteral("                                                                          D Í A S   T R A B A J A D O S          "));
    m_p.AgregaEncabezado(w.dias);
    m_p.AgregaEncabezado(w.numeros);
    // The cell bars stand on the grid's bars (column 47, every twelve columns, closed at the end).
    m_p.AgregaEncabezado(m_o.especial ? QStringLiteral("                                              ¦H.A Turno  ¦H.A Turno  ¦H.A Turno  ¦H.A Turno  ¦H.A Turno  ¦H.A Turno  ¦H.A Turno  ¦H.A        ¦")
                                      : QStringLiteral("                                              ¦H.E  H.NA  ¦H.E  H.NA  ¦H.E  H.NA  ¦H.E  H.NA  ¦H.E  H.NA  ¦H.E  H.NA  ¦H.E  H.NA  ¦H.E  H.NA  ¦"));
}

// The grid: each printed line is closed by a dash line, and the rest of a page is filled with
// empty rows down to its end, as on the printed form.
void SemCorrida::raya()
{
    m_p.ImprimeRenglon(kSemRaya);
    m_trasRaya = true;
}

void SemCorrida::rellena()
{
    // Alternates dash lines and empty rows, and leaves right after a dash line so that the grid is
    // closed. If each takes one line, 5 lines left after a dash line become row, dash, row, dash,
    // with 1 left; 4 left become row, dash, with 2 left, too few for another pair.
    while (m_p.LineasRestantes() > 1) {
        if (!m_trasRaya) raya();
        if (m_p.Cancelado() || m_p.LineasRestantes() < 3) break;
        m_p.ImprimeRenglon(kSemColumnas, 200);
        m_trasRaya = false;
    }
}

// A count line of the grid, its bars closing the row.
void SemCorrida::lineaTotal(const QString& texto)
{
    m_p.Estilo(11);
    m_p.Imprime(texto, 30, 10);
    m_p.Estilo(12);
    // Trimming drops the 46 leading blanks, so the text begins with the first bar and can be
    // placed at column 47 without covering the count.
    m_p.ImprimeRenglon(kSemColumnas.trimmed(), 105, 47);
    m_trasRaya = false;
}

QString SemCorrida::textoDepto(long c, long d)
{
    // The cost centre's own name is looked up under department 0. It is copied before the second
    // search, which puts the department's name in the same member. A search that fails just leaves
    // its part out.
    QString t = m_cctos.Buscar(c, 0) ? m_cctos.m_ICDNOM : QString();
    if (m_cctos.Buscar(c, d)) t += QStringLiteral("  -  ") + m_cctos.m_ICDNOM;
    return t;
}

bool SemCorrida::recorre(nRecordset& rs)
{
    bool hayRegistros = false;
    for (; !rs.eof(); rs.moveNext()) {
        // Set before the additional-data filter, so it tells whether the statement gave rows, not
        // whether one of them was kept.
        hayRegistros = true;
        if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), m_o.adicional1, m_o.adicional2)) continue;
        const long ntrab = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        // A new number means a new employee because each order of the statement keeps an
        // employee's rows together; scattered rows would give him several partial lines.
        if (ntrab != m_e.ntrab) {
            // Lets a pending cancel come through, once per employee. After the break, the employee
            // already gathered is still in m_e and termina closes him.
            QCoreApplication::processEvents();
            if (m_p.Cancelado()) break;
            empleado(rs, ntrab);
        }
        // A blank movement field is only reported; the day is still added to the week below.
        if (rs.text(QStringLiteral("MOVTOS")).trimmed().isEmpty())
            RA::SendErrMsg(QStringLiteral("El empleado ") + QString::number(ntrab)
                               + QStringLiteral(" No tiene movimiento de alta o reingreso, por favor verifique"),
                           m_modoMensaje);
        dia(rs);
    }
    return hayRegistros;
}

// The previous employee's line, the department break before the next one, his start.
void SemCorrida::empleado(const nRecordset& rs, long ntrab)
{
    // Has to come before the break: it adds the previous employee to the open department's count,
    // which m_corte.fila may close and print.
    cierraEmpleado();
    if (m_departamental)
        m_corte.fila({long(rs.toLong(QStringLiteral("NNOMI"))), long(rs.toLong(QStringLiteral("NCCTO"))), long(rs.toLong(QStringLiteral("NDEP")))});
    // An employee needs two lines, his own and the dash line under it, which should not be parted
    // by a page end.
    if (m_p.LineasRestantes() <= 2) m_p.NuevaPagina();
    m_e.ntrab = ntrab;
    m_e.nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
}

// A day row of the week into its two cells.
void SemCorrida::dia(const nRecordset& rs)
{
    const QDate fecha = rs.toDate(QStringLiteral("REG_FCH"));
    const int idx = int(m_ini.daysTo(fecha));
    // Also protects the cell index: an offset outside 0 to 6 has no place among the sixteen cells.
    if (idx < 0 || idx > 6) return;
    m_e.siguiente = idx + 1;
    const int turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
    int antes = 0;
    double calculadas =
        turno > 0 ? m_horario.CalculaHorasExtras(turno, RA::DiaSemana(fecha), int(rs.toLong(QStringLiteral("REG_ENTRADA1"))),
                                                 int(rs.toLong(QStringLiteral("REG_SALIDA1"))), int(rs.toLong(QStringLiteral("REG_ENTRADA2"))),
                                                 int(rs.toLong(QStringLiteral("REG_SALIDA2"))), true, fecha,
                                                 int(rs.toLong(QStringLiteral("NHEXTRASCFG"))), int(rs.toLong(QStringLiteral("NHEXTRASTOPE"))),
                                                 &antes, 0, false)
                  : 0;
    const double autorizadas = rs.toDouble(QStringLiteral("REG_HEHORAS"));
    m_e.autorizadas += autorizadas;
    // Calculated 3.5 and authorised 2 leave 1.5 unauthorised. When more was authorised than
    // calculated the difference is negative and becomes 0, so one day never reduces another's
    // excess.
    double noAut = calculadas - autorizadas;
    // Summed before the minimum is applied, so an excess too short for its cell still counts in
    // the week's total and in the decision to print the line.
    if (noAut > 0) m_e.noAutorizadas += noAut;
    else noAut = 0;
    // In this mode the cells show authorised hours and the shift type. Adding the authorised hours
    // to the unauthorised sum makes a week with only authorised overtime pass the test in
    // cierraEmpleado.
    if (m_o.especial) {
        noAut = calculadas = autorizadas;
        m_e.noAutorizadas += autorizadas;
    }
    if (noAut > 0) {
        // An excess equal to the minimum qualifies. With a minimum of 0.5 hours, 2.25 calculated
        // against 2 authorised gives 0.25: the second cell stays blank and the first falls back to
        // the 2 authorised hours.
        if (noAut >= m_minimo) {
            if (m_o.dia == SemanalExtras::NoAutorizadas) m_e.califica = true;
        } else {
            noAut = 0;
            calculadas = autorizadas;
        }
    }
    QString c2 = SemanalExtras::celda(noAut, m_o.formatoHoras);
    if (m_o.especial) {
        m_horario.Leer(turno);
        // The shift type is shown only beside authorised hours, so a day without them keeps both
        // cells blank.
        c2 = calculadas > 0 ? RA::tipoTurno2Str(m_horario.TipoTurno(turno)) : QString();
    }
    // Cells are replaced while the sums accumulate: a second row for the same date would show only
    // its own values but add to the totals.
    m_e.celdas[size_t(2 * idx)] = SemanalExtras::celda(calculadas, m_o.formatoHoras);
    m_e.celdas[size_t(2 * idx + 1)] = c2;
    // Adds the value as shown, after the minimum was applied, so the total agrees with the first
    // cells of the line.
    m_e.mostradas += calculadas;
}

// The employee's line when his week has unauthorised hours (and, in that mode, a day over the
// minimum), with its dash line, and his row of the sheet.
void SemCorrida::cierraEmpleado()
{
    if (m_e.ntrab < 0) return;
    const bool imprime = m_e.noAutorizadas > 0 && (m_o.dia != SemanalExtras::NoAutorizadas || m_e.califica);
    if (imprime) {
        m_e.celdas[14] = SemanalExtras::celda(m_o.especial ? m_e.autorizadas : m_e.mostradas, m_o.formatoHoras);
        m_e.celdas[15] = m_o.especial ? QString() : SemanalExtras::celda(m_e.noAutorizadas, m_o.formatoHoras);
        // At the top of a page there is no dash line above the first employee yet.
        if (m_p.RenglonActual() == 0) raya();
        // 1 + 7 + 1 + 37 = 46 characters put the first bar on column 47. Each block below adds 5 +
        // 1 + 5 and its bar, the twelve columns of the grid.
        QString linea = QLatin1Char(' ') + RA::PadR(qlonglong(m_e.ntrab), 7) + QLatin1Char(' ') + RA::PadL(m_e.nombre, 37) + QStringLiteral("¦");
        for (int i = 0; i < 8; ++i)
            linea += SemanalExtras::ajusta(m_e.celdas[size_t(2 * i)]) + QLatin1Char(' ') + SemanalExtras::ajusta(m_e.celdas[size_t(2 * i + 1)])
                     + QStringLiteral("¦");
        m_p.ImprimeRenglon(linea);
        raya();
        if (libro) escribeLibro();
        // Counted while the department is still open; its closing callback, termina and
        // cierraPagina read this sum.
        ++m_corte.suma();
        ++empleados;
    }
    // Cleared whether or not the line was printed, so one employee's sums cannot pass to the next
    // and a repeated call does nothing.
    m_e = SemEmpleado();
}

// The sheet gets each cell's whole text.
void SemCorrida::escribeLibro()
{
    ExcelFunc::SetCell(*libro, m_filaLibro, 2, qlonglong(m_e.ntrab));
    ExcelFunc::SetCell(*libro, m_filaLibro, 3, m_e.nombre);
    for (int i = 0; i < 8; ++i) {
        // Pads to five characters but does not cut, unlike ajusta. The eighth block, i = 7, lands
        // in column 12, the total.
        const QString t = (m_e.celdas[size_t(2 * i)].rightJustified(5) + QLatin1Char(' ') + m_e.celdas[size_t(2 * i + 1)].rightJustified(5));
        ExcelFunc::SetCell(*libro, m_filaLibro, 5 + i, t);
    }
    ++m_filaLibro;
}

// The last department is not closed through the breaks: its total stays on its page, which
// the general total and the grid's end share.
void SemCorrida::termina()
{
    cierraEmpleado();
    if (m_departamental && m_corte.suma() >= 2) lineaTotal(QStringLiteral("Total de empleados ") + QString::number(m_corte.suma()));
}

void SemCorrida::cierraPagina()
{
    // Needs the last department still open, as termina leaves it. With one department of 5 both
    // counts are 5 and the line is skipped; with departments of 3 and 5 the total is 8 against 5,
    // so it is printed.
    if (empleados > 0 && (!m_departamental || empleados != m_corte.suma()))
        lineaTotal(QStringLiteral("Total general de empleados ") + QString::number(empleados));
    // With no line printed the page is still the empty grid.
    if (m_p.RenglonActual() > 0 || empleados == 0) rellena();
}

} // namespace

SemanalExtras::SemanalExtras(sPrinter& impresora) : m_p(impresora) {}
SemanalExtras::SemanalExtras() : SemanalExtras(kv::printer()) {}

SemanalExtras::Opciones SemanalExtras::defaults()
{
    Opciones o;
    o.desde = o.hasta = QDate::currentDate();
    const QString guardado = RA::RegisterGet(QStringLiteral("REP_HEXTRAS"));
    // The saved text is order and mode joined by a bar, as guardaAjustes writes it. Without a bar
    // the defaults of Opciones stay; a number outside the known values falls back to the numeric
    // order or to all days.
    if (guardado.contains(QLatin1Char('|'))) {
        const int orden = int(RA::lVal(parteEmpaquetada(guardado, 0)));
        const int dia = int(RA::lVal(parteEmpaquetada(guardado, 1)));
        o.orden = orden >= Numerico && orden <= Departamental ? orden : Numerico;
        o.dia = dia == NoAutorizadas ? NoAutorizadas : Todos;
    }
    o.minutos = QString::number(ConfigEmpresa().MinMin);
    o.formatoHoras = RA::RegisterGet(QStringLiteral("FDECIMAL")).trimmed() == QLatin1String("1");
    return o;
}

// Gives a cell of five characters, so the bars stay in line: "12.50" fits, while "123.45" has six
// and shows as "#####" instead of a cut number that could be misread.
QString SemanalExtras::ajusta(const QString& texto)
{
    if (texto.size() > 5) return QStringLiteral("#####");
    return RA::PadR(texto, 5);
}

QString SemanalExtras::celda(double valor, bool formatoHoras)
{
    // Written as a negation so that a NaN is left blank too, along with zero and negative values.
    if (!(valor > 0)) return QString();
    return formatoHoras ? RA::HorasF(valor) : RA::FMTNUM(valor, 2, true, 0);
}

bool SemanalExtras::imprimir(Opciones& o)
{
    m_empleados = 0;
    m_libro.clear();
    const QString caption = QStringLiteral("Reporte semanal de horas extras");
    if (!periodoCorrecto(o.desde, o.hasta, caption)) return false;
    bool okMin = false;
    const int minutos = o.minutos.trimmed().isEmpty() ? 0 : o.minutos.trimmed().toInt(&okMin);
    // toInt leaves okMin false for an empty box as well, so emptiness is tested again: blank means
    // 0 minutes, while text that is no number is refused.
    if ((!okMin && !o.minutos.trimmed().isEmpty()) || minutos < 0 || minutos > 9999) {
        kv::MsgBox(QStringLiteral("El intervalo mínimo de horas extras debe ser un número de minutos de 0 a 9999."), kv::vbExclamation, caption);
        return false;
    }
    // The week is the seven days from the first date; the last date is not used for the range,
    // here or in consulta.
    const QDate ini = o.desde, fin = o.desde.addDays(6);
    QString sql;
    QVariantList valores;
    if (!consulta(o, sql, valores, caption)) return false;
    // The minimum is compared with hours, so 30 minutes become 0.5.
    SemCorrida corrida(o, m_p, ini, minutos / 60.0);
    nRecordset rs = kv::sql::abrir(sql, valores, {kSemModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    const SemSemana semana = semSemana(ini, fin, o.titulo);
    if (o.excel) {
        // The time in the name, down to the second, keeps a later run from writing over an earlier
        // sheet.
        m_libro = kv::dataFile(QStringLiteral("Reporte semanal de horas extras %1.xlsx").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
        corrida.abreLibro(m_libro, semana);
    }
    corrida.encabezados(semana);
    const bool hayRegistros = corrida.recorre(rs);
    corrida.termina();
    m_empleados = corrida.empleados;
    // Saved even if nothing is found below, but not when the input was refused or the read failed.
    guardaAjustes(o, minutos);
    // In the departmental order a run without printed lines counts as nothing found. In the other
    // orders, rows that print no line still give a page with the empty grid.
    if (!hayRegistros || (o.orden == Departamental && m_empleados == 0)) {
        m_p.TerminaReporte();
        kv::MsgBox(QStringLiteral("No se encontró información a imprimir."), kv::vbInformation, caption);
        // The workbook was never saved on this path, so its name must not remain as if there were
        // a file.
        m_libro.clear();
        return false;
    }
    corrida.cierraPagina();
    RA::RegisterPut(QStringLiteral("FDECIMAL"), o.formatoHoras ? QStringLiteral("1") : QStringLiteral("0"));
    m_p.TerminaReporte();
    if (corrida.libro) {
        if (!corrida.libro->save()) {
            kv::MsgBox(QStringLiteral("No se pudo escribir la hoja ") + m_libro + QStringLiteral(": ") + corrida.libro->error(), kv::vbExclamation, caption);
            // A failed save only clears the name; the listing itself was printed, so the run still
            // returns true.
            m_libro.clear();
        } else {
            Globales::AbreConSistema(m_libro);
        }
    }
    return true;
}

// The statement: the week's day rows with their employees, the selections (the employee file's
// with the user's rights, the day rows' own without) and the order.
bool SemanalExtras::consulta(Opciones& o, QString& sql, QVariantList& valores, const QString& caption)
{
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (o.imprimir == Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    else if (o.imprimir == Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    kv::FiltroEmpleados filtroDia{QStringLiteral("RM"), kv::FiltroEmpleados::Derechos()};
    if (!filtrar(filtro, {{QStringLiteral("NNOMI"), &o.nomina, QStringLiteral("Nómina")}, {QStringLiteral("NCCTO"), &o.ccto, QStringLiteral("Centro de costo")},
                          {QStringLiteral("NDEP"), &o.departamento, QStringLiteral("Departamento")}},
                 caption)
        || !filtrar(filtroDia, {{QStringLiteral("REG_TURNO"), &o.turno, QStringLiteral("Turno")}, {QStringLiteral("REG_EMPCVE"), &o.empleado, QStringLiteral("No. de empleado")}},
                    caption))
        return false;
    sql = QStringLiteral(
        "SELECT RM.*, EM.NNOMI, EM.NNOM, EM.NCCTO, EM.NDEP, EM.NTURNO, EM.MOVTOS, EM.NHEXTRASCFG, EM.NHEXTRASTOPE, EM.NDATOS_ADICIONALES "
        "FROM [REGISTRO MOVIMIENTOS] AS RM LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON RM.REG_EMPCVE = EM.NTRAB WHERE RM.REG_FCH BETWEEN ? AND ?");
    valores = {Sql::fechaParam(o.desde), Sql::fechaParam(o.desde.addDays(6))};
    // Text and values are appended together because the placeholders are positional: the two dates
    // first, then the day rows' values, then the employee file's. Changing one order without the
    // other would bind values to the wrong conditions.
    for (const kv::FiltroEmpleados* f : {&filtroDia, &filtro}) {
        if (f->condicion().isEmpty()) continue;
        sql += QStringLiteral(" AND ") + f->condicion();
        valores += f->valores();
    }
    // Each order ends in employee and date, which recorre needs to close an employee once. The
    // departmental one sorts by the same three keys, in the same order, that m_corte breaks on.
    sql += o.orden == Alfabetico      ? QStringLiteral(" ORDER BY EM.NNOM, RM.REG_EMPCVE, RM.REG_FCH")
           : o.orden == Departamental ? QStringLiteral(" ORDER BY EM.NNOMI, EM.NCCTO, EM.NDEP, RM.REG_EMPCVE, RM.REG_FCH")
                                      : QStringLiteral(" ORDER BY RM.REG_EMPCVE, RM.REG_FCH");
    return true;
}

// The settings of the window: order and mode, the minimum interval (every workstation reloads it).
void SemanalExtras::guardaAjustes(Opciones& o, int minutos)
{
    const QString paquete = QString::number(o.orden) + QLatin1Char('|') + QString::number(o.dia);
    if (RA::RegisterGet(QStringLiteral("REP_HEXTRAS")) != paquete) RA::RegisterPut(QStringLiteral("REP_HEXTRAS"), paquete);
    // Only a changed minimum is stored and announced; the reload comes last so that this process
    // also works with the new value.
    if (ConfigEmpresa().MinMin != minutos) {
        ConfigEmpresa().Grabar(QStringLiteral("MINMIN"), QString::number(minutos));
        CacheEstatus().Modificar(1);
        ConfigEmpresa().Leer(false);
    }
    // Puts the number as it was read back in the box: blank becomes "0" and " 030" becomes "30".
    o.minutos = QString::number(minutos);
}

} // namespace kv::reports
