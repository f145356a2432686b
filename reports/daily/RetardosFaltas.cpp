/*
 * Prints the absences and late arrivals of the selected employees over a date range and adds them
 * up by group. imprimir turns the selection into one ordered query and hands its rows to a
 * Corrida, which takes one employee at a time: the group break, the evaluation of his days, then
 * his lines. The evaluation consumes the employee's rows, so whatever is needed from the record is
 * read before it. The counts go into the selection control's totals engine, whose TOTALES signal
 * comes back to totales, where it is decided which total lines print.
 */
#include "reports/daily/RetardosFaltas.h"

#include "reports/daily/ComunDiarios.h"
#include "reports/daily/DiasEmpleado.h"

#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/ui/ctlSeleccion.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "reports/frame/CorteGrupos.h"

#include <QCoreApplication>

namespace kv::reports {

namespace {
const QString dia_kModuloRF = QStringLiteral("REP_RETARDOS_FALTAS");
namespace RA = RutinasAsistencia;
} // namespace

// What the run and its totals event share: the options, the caches, the day evaluation and
// the groups, whose change makes a heading due before the next printed line.
struct RetardosFaltas::Corrida {
    Corrida(RetardosFaltas& r, const Opciones& o_);
    QString sql(const QString& cond) const;
    void encabezados();
    void empleado(nRecordset& rs);
    void evaluaMinutos(nRecordset& rs);
    void lineas(long ntrab, long nomi, int cc, int dep, const QString& nombre, const QString& clave);

    RetardosFaltas& rep;
    Opciones o;
    // Declared ahead of evaluacion and minutos: members are initialised in declaration order, and
    // both are built from these dates.
    const QDate S, E;
    bool departamental = false, nivelNomina = true, soloCC = false;
    bool finales = false;
    tCacheCCostos cctos;
    cHorario horario;
    DiasEmpleado evaluacion;
    std::vector<int> minutos; // minutes late by day of the range
    CorteGrupos<int> grupos;
    // Raised by a group change and lowered when the heading prints, so a group where nobody has a
    // line gets no heading.
    bool encabezadoDebido = false;
    sPrinter& p = kv::printer();
};

// The range counts both ends: from the 1st to the 7th daysTo gives 6, and minutos gets 7 slots.
// The group breaker has no closing callback, since the totals come from the selection control. Its
// opening callback holds this object's address, so a Corrida must stay where it was built.
RetardosFaltas::Corrida::Corrida(RetardosFaltas& r, const Opciones& o_)
    : rep(r), o(o_), S(o_.sel.desde), E(o_.sel.hasta), evaluacion(S, E, dia_kModuloRF), minutos(size_t(S.daysTo(E) + 1), 0),
      grupos({}, [this](NivelGrupo n, const LlaveGrupo&) {
          // By cost centre alone a new department under the same centre gets no heading.
          if (n != NivelGrupo::Departamento || !soloCC) encabezadoDebido = true;
      })
{
    departamental = o.desglose == Departamental || o.desglose == DepartamentalCC;
    // The payroll level goes away only in the plain departmental order; sinNomina changes nothing
    // in the cost centre one.
    nivelNomina = !(o.desglose == Departamental && o.sinNomina);
    soloCC = o.desglose == DepartamentalCC;
}

RetardosFaltas::Opciones::Opciones() : sel(cajasAusencias())
{
    sel.titulo = QStringLiteral("Reporte de retardos diarios ");
    sel.estatus = SeleccionReporte::Todos;
}

// A control passed in stays the caller's and must outlive the report; without one the report
// builds and owns its own.
RetardosFaltas::RetardosFaltas(ctlSeleccion* seleccion) : m_sel(seleccion)
{
    if (!m_sel) {
        m_propia = std::make_unique<ctlSeleccion>();
        m_sel = m_propia.get();
    }
}

// Defined here because the unique_ptr needs the complete ctlSeleccion to delete it, and the header
// only forward-declares the class.
RetardosFaltas::~RetardosFaltas() = default;

// Called back by the totals engine, with nivel going from 0 for the grand total to 3 for the
// department.
void RetardosFaltas::totales(Corrida& c, int nivel, double empleados, double faltas, double retardos)
{
    // While rows are still being read, the orders without groups print no totals and the cost
    // centre order skips the department level.
    if (!c.finales && (!c.departamental || (c.soloCC && nivel == 3))) return;
    // A group of one employee gets no total, and neither does a whole report of one.
    if (empleados < 2) return;
    sPrinter& p = kv::printer();
    const auto linea = [&p](const QString& etiqueta, double valor) {
        p.Imprime(etiqueta, 37, 16);
        p.ImprimeNumero(valor, 4, 0, true, false, 53);
    };
    // Each line feed comes before its count, so the last line stays open for whatever prints next.
    // A count of zero gives no line.
    const auto detalle = [&] {
        if (faltas > 0) {
            p.SaltoLinea();
            linea(QStringLiteral("                     Faltas : "), faltas);
        }
        if (retardos > 0) {
            p.SaltoLinea();
            linea(QStringLiteral("                     Retardos : "), retardos);
        }
    };
    if (c.departamental) {
        static const char* const etiquetas[] = {"Total General,       No. Empleados : ", "Total Nómina,        No. Empleados : ",
                                                "Total Ctro de costo, No. Empleados : ", "Total Departemento,  No. Empleados : "};
        if (nivel < 0 || nivel > 3) return;
        if (c.o.detalleYTotales) {
            // Groups closing together each start their own line.
            if (p.LineaPendiente()) p.SaltoLinea();
            linea(QString::fromUtf8(etiquetas[nivel]), empleados);
            detalle();
        }
        // During the run the next heading's first line feed closes the open line; after the last
        // row no heading follows, so it is closed here.
        if (c.finales) p.SaltoLinea();
        return;
    }
    if (nivel == 0) {
        linea(QStringLiteral("Total General,       No. Empleados : "), empleados);
        if (c.o.detalleYTotales) detalle();
        p.SaltoLinea(2);
    } else {
        p.SaltoLinea();
    }
}

void RetardosFaltas::encabezado(Corrida& c, long nomi, int cc, int dep, const QString& nombre)
{
    sPrinter& p = kv::printer();
    // Keeps a heading from standing at the foot of a page without its employees.
    if (p.LineasRestantes() < 6) p.NuevaPagina();
    p.SaltoLinea();
    p.Estilo(11);
    p.ImprimeNumero(c.nivelNomina ? double(nomi) : 0.0, 4, 0, false, false, 2);
    p.ImprimeNumero(double(cc), 2, 0, false, false, 7);
    p.ImprimeNumero(double(dep), 2, 0, false, false, 10);
    p.Imprime(nombre, 37, 13);
    p.SaltoLinea();
    p.Estilo(12);
}

// The dates are tested inside the joined subquery, so an employee without day rows still comes
// out, with empty day columns. Every order ends in number and date, which keeps an employee's rows
// together for the evaluation. Without the payroll level NNOMI leaves the order too, so centre 5
// of payrolls 1 and 2 comes out as one group. The condition follows WHERE directly and must not be
// empty.
QString RetardosFaltas::Corrida::sql(const QString& cond) const
{
    // Employees of one name stay apart: the number comes before the date.
    const QString orden = o.desglose == Alfabetico ? QStringLiteral(" ORDER BY NNOM, NTRAB, REG_FCH")
                          : o.desglose == Departamental && o.sinNomina
                              ? QStringLiteral(" ORDER BY NCCTO, NDEP, NNOM, NTRAB, REG_FCH")
                          : o.desglose == Departamental || o.desglose == DepartamentalCC
                              ? QStringLiteral(" ORDER BY NNOMI, NCCTO, NDEP, NNOM, NTRAB, REG_FCH")
                              : QStringLiteral(" ORDER BY NTRAB, REG_FCH");
    return QStringLiteral("SELECT EM.NTRAB, EM.NNOM, RM.REG_FCH, EM.NIMSS_MOVTOS, EM.MOVTOS, EM.NCCTO, EM.NDEP, EM.NNOMI, EM.NPUESTO_NO, "
                          "RM.REG_ESPER, RM.REG_ESVAC, RM.REG_ESSAN, RM.REG_ESINC, RM.REG_ENTRADA1, RM.REG_SALIDA1, RM.REG_ENTRADA2, "
                          "RM.REG_SALIDA2, RM.REG_TURNO, EM.NDIASDESC, EM.NPERCVE, EM.NROLCVE "
                          "FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN (SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH BETWEEN ? AND ?) AS RM "
                          "ON RM.REG_EMPCVE = EM.NTRAB WHERE ")
           + cond + orden;
}

void RetardosFaltas::Corrida::encabezados()
{
    p.IniciaReporte();
    p.Titulo(o.sel.titulo + QStringLiteral(" del día ") + RA::Date2Str(S, 12) + QStringLiteral(" al día ") + RA::Date2Str(E, 12));
    p.AgregaEncabezado(departamental
                           ? QStringLiteral(" Nomi Cc Dp        Centro de costo                                         Salida a  Regreso           Retardo                                                ")
                           : QStringLiteral("                                                                           Salida a  Regreso           Retardo                                                "));
    p.AgregaEncabezado(QStringLiteral(" Número.    Nombre                                  F e c h a     Entrada  Comida    Comida   Salida   Minutos   Falta  "));
}

// The minutes late of every day row, by the shift evaluation with the standing permit; the
// employee's rows are read and rs left on the next one.
void RetardosFaltas::Corrida::evaluaMinutos(nRecordset& rs)
{
    // Read before the evaluation, which moves rs past this employee.
    const int permiso = int(rs.toLong(QStringLiteral("NPERCVE")));
    // The slots are reused for every employee; a day the evaluation does not visit must not keep
    // the previous one's minutes.
    std::fill(minutos.begin(), minutos.end(), 0);
    evaluacion.evalua(rs, [&](DiasEmpleado::Dia& d, const nRecordset& fila) {
        int base = 0, porDia = 0, contador = 0, temprano = 0;
        bool doble = false;
        QString tiposRetardo[2];
        // The minutes land in the day's own slot, counted from the first date: in a range starting
        // on the 1st, the 4th goes to slot 3. The locals above only serve as arguments and are not
        // read afterwards.
        horario.ValidaRetardo(RA::IntBd2Int(d.entrada1), RA::IntBd2Int(d.entrada2), RA::DiaSemana(d.fecha),
                              int(fila.toLong(QStringLiteral("REG_TURNO"))), base, 0, 0, false, minutos[size_t(S.daysTo(d.fecha))], permiso,
                              0, QDate(), doble, porDia, tiposRetardo, contador, 0, temprano, false);
    });
}

void RetardosFaltas::Corrida::empleado(nRecordset& rs)
{
    const long ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    const long nomi = long(rs.toLong(QStringLiteral("NNOMI")));
    const int cc = int(rs.toLong(QStringLiteral("NCCTO"))), dep = int(rs.toLong(QStringLiteral("NDEP")));
    // Without the payroll level the groups are cost centre and department alone.
    const QString clave = QString::number(nivelNomina ? nomi : 0) + QLatin1Char(' ') + RA::PadCero(cc, 2) + QLatin1Char(' ')
                          + RA::PadCero(dep, 2);
    // Runs for employees without lines too, so a heading can fall due several employees before it
    // prints; it then names the group of the first one with a line.
    if (departamental) grupos.fila({nivelNomina ? nomi : 0, cc, dep});
    const QString nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
    evaluaMinutos(rs);
    lineas(ntrab, nomi, cc, dep, nombre, clave);
}

// The employee's lines: an absence or a late arrival per day, the group heading before the first.
void RetardosFaltas::Corrida::lineas(long ntrab, long nomi, int cc, int dep, const QString& nombre, const QString& clave)
{
    ctlSeleccion& sel = *rep.m_sel;
    bool primera = true;
    for (const DiasEmpleado::Dia& d : evaluacion.dias()) {
        // Days outside the employment neither print nor count, which matters because the default
        // selection takes in every status.
        if (!d.activo) continue;
        const int tardanza = minutos[size_t(S.daysTo(d.fecha))];
        // An absence rules out lateness, so a day gives at most one line; a single minute is
        // enough to be late.
        const bool falta = d.falta, tarde = !falta && tardanza >= 1;
        if (!falta && !tarde) continue;
        // The positions in the list are the totals' columns: employees, absences, late days.
        // Counting before the heading lets a total emitted on the change of key print above the
        // new group's heading.
        sel.Totales_Acumula(clave, falta ? QList<double>{0, 1} : QList<double>{0, 0, 1});
        if (departamental && encabezadoDebido) {
            // By cost centre alone the lookup uses department 0. A group that is not found still
            // gets its heading, with a blank name.
            const bool hay = cctos.Buscar(cc, soloCC ? 0 : dep);
            rep.encabezado(*this, nomi, cc, dep, !hay ? QString() : soloCC ? cctos.m_ICDNOM : cctos.m_sNomCompleto);
            encabezadoDebido = false;
        }
        if (primera) {
            // Counted with the first line, so the totals hold the employees printed and not all
            // those read.
            sel.Totales_Acumula(clave, {1});
            p.ImprimeNumero(double(ntrab), 8, 0, false, false, 0);
            p.Imprime(nombre, 30, 13);
            primera = false;
            ++rep.m_empleados;
        }
        p.Imprime(RA::Date2Str(d.fecha, 14), 15, 52);
        if (falta) {
            p.Imprime(QStringLiteral("X"), 2, 116);
            ++rep.m_faltas;
        } else {
            p.Imprime(RA::IntTime2str(d.entrada1), 6, 68);
            p.Imprime(RA::IntTime2str(d.salida1), 6, 77);
            p.Imprime(RA::IntTime2str(d.entrada2), 6, 86);
            p.Imprime(RA::IntTime2str(d.salida2), 6, 95);
            p.ImprimeNumero(double(tardanza), 3, 0, false, false, 105);
            ++rep.m_retardos;
        }
        p.SaltoLinea();
    }
    if (!primera) p.SaltoLinea();
}

bool RetardosFaltas::imprimir(Opciones& o)
{
    m_empleados = m_faltas = m_retardos = 0;
    QString cond;
    QVariantList valores;
    if (!condicionAusencias(o.sel, cond, valores)) return false;
    // Built only once the selection was accepted: a range running backwards would give minutos a
    // negative length, which turns into a huge size_t.
    Corrida c(*this, o);
    // Prepended last date first, so the list reads first date, last date, then the condition's
    // values, as the question marks stand in the query.
    valores.prepend(Sql::fechaParam(c.E));
    valores.prepend(Sql::fechaParam(c.S));
    nRecordset rs = kv::sql::abrir(c.sql(cond), valores, {dia_kModuloRF, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    c.cctos.Leer();
    preparaTotales(*m_sel, true);
    // The lambda refers to the local c, so the connection must be cut before c goes out of scope;
    // on a control that lives on, it would also fire in the next run. No return may come between
    // the two.
    const QMetaObject::Connection conexion =
        QObject::connect(m_sel, &ctlSeleccion::TOTALES, [this, &c](const QString&, int nivel, const ctlSeleccion::Matriz& m) {
            if (nivel < 0 || nivel >= ctlSeleccion::kNiveles) return;
            const size_t n = size_t(nivel);
            totales(c, nivel, m[0][n], m[1][n], m[2][n]);
        });
    c.encabezados();
    // There is no moveNext here: empleado itself leaves rs on the next employee.
    while (!rs.eof()) {
        QCoreApplication::processEvents();
        // A cancelled run still prints the totals reached and returns true.
        if (c.p.Cancelado()) break;
        c.empleado(rs);
    }
    // Must come before the grand total, whose signals arrive during that call; in the orders
    // without groups totales would otherwise drop them.
    c.finales = true;
    m_sel->Totales_ImprimeGranTotal();
    QObject::disconnect(conexion);
    c.p.TerminaReporte();
    return true;
}

} // namespace kv::reports
