/*
 * Reads the day records between two dates, asks cHorario which are late and prints those beyond
 * the threshold. The run is driven by imprimir(): Corrida builds the query and prints the rows,
 * while the report object keeps the state shared with the totals event. Each late employee adds 1
 * to the selection control, whose TOTALES signal leads to totales(), which prints a closed group's
 * count and marks the next headings as due. Accumulating must therefore precede the headings, and
 * rows must arrive in the order that sql() gives.
 */
#include "reports/daily/RetardosDiarios.h"

#include "reports/daily/ComunDiarios.h"

#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/TCacheNomina.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCatClasesLaborales.h"
#include "core/ui/ctlSeleccion.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"

#include <QCoreApplication>
#include <cmath>

namespace kv::reports {

namespace {
const QString dia_kModuloRetardos = QStringLiteral("REP_RETARDOS");
namespace RA = RutinasAsistencia;

// A stored punch (HHMM * 10 + status) as HHMM.
int dia_hhmm(qint64 v) { return int(std::lround(double(v) / 10.0)); }
} // namespace

// After this m_sel is set in both cases, so the rest of the class uses it without a null test. A
// lent control stays the caller's and must outlive the report.
RetardosDiarios::RetardosDiarios(ctlSeleccion* seleccion) : m_sel(seleccion)
{
    if (!m_sel) {
        m_propia = std::make_unique<ctlSeleccion>();
        m_sel = m_propia.get();
    }
}

// Defined here because unique_ptr needs the complete ctlSeleccion to delete it, and the header
// only declares the name.
RetardosDiarios::~RetardosDiarios() = default;

CajasReporte RetardosDiarios::cajas()
{
    // The cost centre and department boxes filter on REG_CCTO and REG_DEPTO, whereas sorting and
    // headings use the employee's NCCTO and NDEP: a row is selected by one pair of columns and
    // grouped by another.
    return {{0, Rol::Reporte, "Reporte:"},
            {1, Rol::Titulo, ""},
            {Desde, Rol::Desde, "Fecha del:"},
            {Hasta, Rol::Hasta, "al:"},
            {Empleado, Rol::Intervalo, "No. de empleado :", "REG_EMPCVE"},
            {Turno, Rol::Intervalo, "Turno :", "REG_TURNO"},
            {CentroCosto, Rol::Intervalo, "Centro de costo :", "REG_CCTO"},
            {Departamento, Rol::Intervalo, "Departamento :", "REG_DEPTO"},
            {Clase, Rol::Intervalo, "Clase laboral :", "NCL"},
            {Puesto, Rol::Intervalo, "Puesto :", "NPUESTO_NO"},
            {Nomina, Rol::Intervalo, "Nómina:", "NNOMI"}};
}

RetardosDiarios::Opciones::Opciones() : sel(cajas())
{
    sel.titulo = QStringLiteral("Reporte de retardos diarios ");
    sel.estatus = SeleccionReporte::Todos;
}

RetardosDiarios::Cuerpo RetardosDiarios::cuerpo(int edicion)
{
    // Any other edition number gets the standard body.
    return edicion == Insta::kEdicionZeltamora ? Edicion751 : Estandar;
}

// Changes both dates in place, filling gaps before comparing. A first date of 5 May with no last
// date, run on 2 May, first becomes 5 to 2 May and is then swapped to 2 to 5 May.
bool RetardosDiarios::ajustaFechas(QDate& del, QDate& al, const QDate& hoy)
{
    if (!del.isValid()) {
        if (!al.isValid()) {
            kv::MsgBox(QStringLiteral("Favor de indicar las fechas del periodo a revisar."), kv::vbExclamation);
            return false;
        }
        del = al;
    }
    if (!al.isValid()) al = hoy;
    if (del > al) std::swap(del, al);
    return true;
}

// Handles one closed level: 0 is the whole report, 1 the payroll, 2 the cost centre and 3 the
// department. The heading flags are set before the count is looked at, since the next group needs
// its heading even when this one prints no total.
void RetardosDiarios::totales(int nivel, double cuenta)
{
    m_encabezadoGrupo = true;
    // A closed payroll opens the next one with its header, whatever its count.
    if (m_departamental && !m_edicion751 && nivel == 1) m_encabezadoNomina = true;
    // A group with a single late employee gets no total line.
    if (cuenta < 2) return;
    sPrinter& p = kv::printer();
    p.SaltoLinea();
    if (m_departamental) {
        static const char* const etiquetas[] = {"Total General :", "Total Nómina :", "Total Ccto :", "Total Depto :"};
        // Keeps the level inside the four labels.
        if (nivel < 0 || nivel > 3) return;
        p.Imprime(QString::fromUtf8(etiquetas[nivel]), 15, 26);
        p.ImprimeNumero(cuenta, 4, 0, true, false, 42);
        p.SaltoLinea();
    } else if (nivel == 0) {
        // Without departmental groups only the grand total is printed.
        p.Imprime(QStringLiteral("Total General : "), 37, 16);
        p.ImprimeNumero(cuenta, 4, 0, true, false, 53);
        p.SaltoLinea();
    }
}

// One run: the options, the caches and the employee whose lines are being printed.
struct RetardosDiarios::Corrida {
    // Holds references to the report and the options, so it must not outlive the imprimir() call
    // that makes it. As sel is o.sel itself, changes to it reach the caller.
    Corrida(RetardosDiarios& r, Opciones& o_, bool e751_) : rep(r), o(o_), sel(o_.sel), e751(e751_) {}
    bool condicion(QString& cond, QVariantList& valores);
    QString sql(const QString& cond) const;
    void encabezados();
    void fila(const nRecordset& rs);
    void encabezadoGrupos(long nomi, int cc, int dep, const QString& sCc, const QString& sDep);
    void empleado(const nRecordset& rs, long ntrab, long nomi, const QString& sCc, const QString& sDep);

    RetardosDiarios& rep;
    Opciones& o;
    SeleccionReporte& sel;
    const bool e751;
    Cuentas cuentas;
    tCacheCCostos cctos;
    TCacheNomina nominas;
    tCatClasesLaborales clases;
    cHorario horario;
    sPrinter& p = kv::printer();
    long ultimo = 0; // the employee of the last line
    // Separates "no employee yet" from the starting 0 in ultimo, so an employee numbered 0 would
    // still count as new.
    bool hayUltimo = false;
};

// The user's rights on every body, the payroll filter included; days with at least one punch.
bool RetardosDiarios::Corrida::condicion(QString& cond, QVariantList& valores)
{
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    if (!sel.filtrar(filtro, sel.titulo)) return false;
    cond = QStringLiteral("(REG_ENTRADA1 <> 0 OR REG_SALIDA1 <> 0 OR REG_ENTRADA2 <> 0 OR REG_SALIDA2 <> 0)");
    if (const QString f = filtro.condicion(); !f.isEmpty()) {
        cond += QStringLiteral(" AND ") + f;
        // This assignment replaces the whole list, so the dates can only be appended afterwards.
        // That also matches the order of the ? marks in cond.
        valores = filtro.valores();
    }
    cond += QStringLiteral(" AND (REG_FCH BETWEEN ? AND ?)");
    valores << Sql::fechaParam(sel.desde) << Sql::fechaParam(sel.hasta);
    return true;
}

QString RetardosDiarios::Corrida::sql(const QString& cond) const
{
    // Employees of one name stay apart: the number comes before the date. Edition 751 groups
    // without the payroll: its departments are sorted across payrolls, each group read once.
    const QString orden = o.orden == Alfabetico              ? QStringLiteral(" ORDER BY NNOM, NTRAB, REG_FCH")
                          : o.orden == Departamental && e751 ? QStringLiteral(" ORDER BY NCCTO, NDEP, NTRAB, REG_FCH")
                          : o.orden == Departamental         ? QStringLiteral(" ORDER BY NNOMI, NCCTO, NDEP, NTRAB, REG_FCH")
                                                             : QStringLiteral(" ORDER BY NTRAB, REG_FCH");
    // The LEFT JOIN can return day rows without a matching employee; imprimir() skips them by
    // their null NTRAB.
    return QStringLiteral("SELECT EM.NTRAB, EM.NNOM, REG_ENTRADA1, REG_ENTRADA2, REG_TURNO, REG_SALIDA1, REG_SALIDA2, "
                          "REG_FCH, EM.NCCTO, EM.NDEP, EM.NDATOS_ADICIONALES, EM.NNOMI, EM.NCL "
                          "FROM [REGISTRO MOVIMIENTOS] AS RM LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON RM.REG_EMPCVE = EM.NTRAB "
                          "WHERE ")
           + cond + orden;
}

void RetardosDiarios::Corrida::encabezados()
{
    p.IniciaReporte();
    p.Titulo(sel.titulo + QStringLiteral(" del día ") + fechaCaja(sel.desde) + QStringLiteral(" al ") + fechaCaja(sel.hasta));
    if (e751) {
        p.AgregaEncabezado(QStringLiteral("                                                                       E  N  T  R  A  D  A                      Retardo"));
        p.AgregaEncabezado(QStringLiteral("NOMI CC  DP   C l a v e  Nombre                                Clase    F e c h a  Entrada   Ent. comida        Minutos"));
    } else {
        p.AgregaEncabezado(QStringLiteral("                                                           E  N  T  R  A  D  A          Retardo"));
        p.AgregaEncabezado(QStringLiteral("NOMI CC  DP   C l a v e  Nombre                                   F e c h a  Entrada   Ent. comida        Minutos"));
    }
}

// A day row: late beyond the minutes asked, it prints its line (and the headings and the
// employee's columns it needs).
void RetardosDiarios::Corrida::fila(const nRecordset& rs)
{
    const long ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    const long nomi = long(rs.toLong(QStringLiteral("NNOMI")));
    const int cc = int(rs.toLong(QStringLiteral("NCCTO"))), dep = int(rs.toLong(QStringLiteral("NDEP")));
    const QString sCc = RA::PadCero(cc, cuentas.cc), sDep = RA::PadCero(dep, cuentas.dep);
    // The key tells the totals control which group the row belongs to. Edition 751 puts a constant
    // in the payroll's place, so a change of payroll alone does not start a new group.
    const QString clave = (e751 ? QStringLiteral("0000") : QString::number(nomi)) + QLatin1Char(' ') + sCc + QLatin1Char(' ') + sDep;

    const QDate fecha = rs.toDate(QStringLiteral("REG_FCH"));
    // The schedule check works on HHMM without the status digit: a stored 8302 becomes 830, that
    // is 8:30. The printed line below uses the stored values instead.
    const int e1 = dia_hhmm(rs.toLong(QStringLiteral("REG_ENTRADA1"))), e2 = dia_hhmm(rs.toLong(QStringLiteral("REG_ENTRADA2")));
    const int s1 = dia_hhmm(rs.toLong(QStringLiteral("REG_SALIDA1"))), s2 = dia_hhmm(rs.toLong(QStringLiteral("REG_SALIDA2")));
    // Of these variables only minutos is read after the call, along with the result.
    int base = 0, minutos = 0, porDia = 0, contador = 0, temprano = 0;
    bool doble = false;
    QString tipos[2];
    const bool tarde = horario.ValidaRetardo(e1, e2, RA::DiaSemana(fecha), int(rs.toLong(QStringLiteral("REG_TURNO"))), base, s1, s2, false,
                                             minutos, 0, 0, QDate(), doble, porDia, tipos, contador, 0, temprano, false);
    // The comparison is strict: with a threshold of 10, a delay of 10 minutes is left out and one
    // of 11 is printed. Leaving here also keeps employees without a printed line out of the
    // counts.
    if (!tarde || minutos <= o.minutos) return;

    const bool nuevo = !hayUltimo || ntrab != ultimo;
    // Accumulating comes first because a new key can close groups, and the event then prints their
    // counts and sets the flags that encabezadoGrupos() reads. It is done once per employee: late
    // days on 3 and 9 May add 1, not 2.
    if (nuevo) rep.m_sel->Totales_Acumula(clave, {1.0});
    encabezadoGrupos(nomi, cc, dep, sCc, sDep);
    // This follows the headings because it sets hayUltimo, which encabezadoGrupos() needs in its
    // earlier state to know whether something was already printed.
    if (nuevo) empleado(rs, ntrab, nomi, sCc, sDep);
    // Edition 751 moves the day's columns right of the labour class.
    const int cFecha = e751 ? 72 : 67, cEnt = e751 ? 84 : 79, cComida = e751 ? 94 : 89, cMin = e751 ? 112 : 104;
    p.Imprime(fechaCaja(fecha), 10, cFecha);
    p.Imprime(RA::IntTime2str(int(rs.toLong(QStringLiteral("REG_ENTRADA1")))), 6, cEnt);
    p.Imprime(RA::IntTime2str(int(rs.toLong(QStringLiteral("REG_ENTRADA2")))), 6, cComida);
    p.ImprimeNumero(double(minutos), 5, 0, false, false, cMin);
    p.SaltoLinea();
    ++rep.m_lineas;
}

// The payroll's and the group's headings the totals event made due.
void RetardosDiarios::Corrida::encabezadoGrupos(long nomi, int cc, int dep, const QString& sCc, const QString& sDep)
{
    // Whenever this flag is set the group flag is set too, so the code after the early return
    // below goes on to set style 12 again after the payroll heading.
    if (rep.m_departamental && rep.m_encabezadoNomina) {
        p.Estilo(11);
        p.Imprime(RA::PadCero(qlonglong(nomi), 4), 4, 1);
        // A payroll missing from the cache still prints its number, with an empty name.
        p.Imprime(nominas.Buscar(nomi) ? nominas.INONOM : QString(), 30, 16);
        p.SaltoLinea();
        rep.m_encabezadoNomina = false;
    }
    if (!rep.m_encabezadoGrupo) return;
    if (rep.m_departamental) {
        // A blank line parts the groups, but none is wanted before the first.
        if (e751 && hayUltimo) p.SaltoLinea();
        p.Estilo(11);
        p.Imprime(sCc, cuentas.cc, 6);
        p.Imprime(sDep, cuentas.dep, 10);
        if (cctos.Buscar(cc, dep)) p.Imprime(cctos.m_sNomCompleto, 70, 16);
        p.SaltoLinea(2);
        rep.m_encabezadoGrupo = false;
    }
    // Outside departmental mode the group flag is never cleared, so this runs for every printed
    // line.
    p.Estilo(12);
}

// The columns of a new employee's first line.
void RetardosDiarios::Corrida::empleado(const nRecordset& rs, long ntrab, long nomi, const QString& sCc, const QString& sDep)
{
    if (hayUltimo) p.SaltoLinea();
    // Departmental mode shows these values in its headings, so they are not repeated beside the
    // employee.
    if (!rep.m_departamental && !e751) {
        p.Imprime(RA::PadCero(qlonglong(nomi), 4), 4, 1);
        p.Imprime(sCc, cuentas.cc, 6);
        p.Imprime(sDep, cuentas.dep, 10);
    }
    p.ImprimeNumero(double(ntrab), 9, 0, false, false, 15);
    // Slashes in the stored name print as spaces: "A/B/C" becomes "A B C".
    p.Imprime(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')), 38, 26);
    if (e751) p.Imprime(clases.nombre(int(rs.toLong(QStringLiteral("NCL")))), 6, 64);
    ultimo = ntrab;
    hayUltimo = true;
    ++rep.m_empleados;
}

bool RetardosDiarios::imprimir(Opciones& o, Cuerpo c)
{
    m_lineas = m_empleados = 0;
    SeleccionReporte& sel = o.sel;
    // The adjusted dates stay in o.sel, where the query, the title and the caller all read them.
    if (!ajustaFechas(sel.desde, sel.hasta)) return false;
    Corrida r(*this, o, c == Edicion751);
    QString cond;
    QVariantList valores;
    if (!r.condicion(cond, valores)) return false;
    if (r.e751) r.clases.Leer();
    nRecordset rs = kv::sql::abrir(r.sql(cond), valores, {dia_kModuloRetardos, r.e751 ? QStringLiteral("ReporteZeltamora") : QStringLiteral("Reporte")});
    // Nothing has gone to the printer yet, so a failed read leaves no report begun.
    if (!rs.ok()) return false;
    r.cuentas = Cuentas::empresa();
    r.cctos.Leer();
    if (!r.e751) r.nominas.Leer();
    r.encabezados();

    m_departamental = o.departamental;
    m_edicion751 = r.e751;
    // No event comes before the first headings, so their flags are set by hand.
    m_encabezadoGrupo = true;
    m_encabezadoNomina = o.orden == Departamental && !r.e751;
    preparaTotales(*m_sel, m_departamental);
    // The connection has no receiver object to end it, and its lambda captures this. A lent
    // control may outlive the report, so the connection must be cut before returning; the loop
    // below leaves by break for that reason too.
    const QMetaObject::Connection conexion =
        QObject::connect(m_sel, &ctlSeleccion::TOTALES, [this](const QString&, int nivel, const ctlSeleccion::Matriz& m) {
            if (nivel >= 0 && nivel < ctlSeleccion::kNiveles) totales(nivel, m[0][size_t(nivel)]);
        });
    for (; !rs.eof(); rs.moveNext()) {
        // Lets pending clicks be handled during the loop, so that a cancel can be noticed. A
        // cancelled run still prints its totals, closes the report and returns true.
        QCoreApplication::processEvents();
        if (r.p.Cancelado()) break;
        if (!sel.adicionalesCoinciden(rs.text(QStringLiteral("NDATOS_ADICIONALES")))) continue;
        // A day row whose employee is missing from the file.
        if (rs.isNull(QStringLiteral("NTRAB"))) continue;
        r.fila(rs);
    }
    // This has to run while the signal is still connected, since totales() prints the closing
    // counts.
    m_sel->Totales_ImprimeGranTotal();
    QObject::disconnect(conexion);
    r.p.TerminaReporte();
    return true;
}

} // namespace kv::reports
