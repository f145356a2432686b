/*
 * Lists the day rows that carry authorised overtime with an authoriser, setting the authorised
 * hours beside those the engine computes from the punches. imprimir() saves the options, checks
 * the period, builds the filters and the statement, and feeds each row that passes to an
 * aut_Corrida, which prints it and adds it to the running sums. In the departmental order the rows
 * also go through CorteGrupos, whose callbacks start pages and print group totals; the other
 * orders use the same sums as a single total. Headings must be printed before the first row, and
 * termina() closes the document after the last one.
 */
#include "reports/hours/HorasAutorizadas.h"

#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCacheUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "reports/frame/CorteGrupos.h"
#include "reports/frame/RutinasHoras.h"
#include "reports/frame/SeleccionReporte.h"
#include "reports/hours/SumaGrupo.h"

#include <QCoreApplication>
#include <QHash>

namespace kv::reports {

namespace {

namespace RA = RutinasAsistencia;
const QString kAutModulo = QStringLiteral("REP_HEXTAUT");

// One run of the listing: its caches, its group breaks (cost centre and department; the payroll
// is no level here) and the printing of each part. A group's totals: its day rows, the overtime
// computed (horas) and the authorised (otras).
class aut_Corrida {
public:
    aut_Corrida(const HorasAutorizadas::Opciones& o, sPrinter& p);
    void encabezados(const QString& titulo);
    void renglon(const nRecordset& rs);
    void termina();
    int renglones = 0;

private:
    void leeMotivos();
    void abre(NivelGrupo n);
    void cierra(NivelGrupo n, const LlaveGrupo& k, const SumaGrupo& s);
    void lineaTotal(const QString& texto, const SumaGrupo& s);
    double calculadas(const nRecordset& rs);

    // Held by reference: the options and the printer must outlive the run, as they do in
    // imprimir().
    const HorasAutorizadas::Opciones& m_o;
    sPrinter& m_p;
    const bool m_departamental, m_dif;
    cHorario m_horario;
    tCacheCCostos m_cctos;
    tCacheUsuarios m_usuarios;
    QHash<int, QString> m_motivos;
    // Its callbacks capture this, so a copy of the run would still call back into the object it
    // was copied from.
    CorteGrupos<SumaGrupo> m_corte;
    // Employee of the previous line; a row with the same number leaves the number and name blank.
    long m_ultimoEmp = 0;
    // m_pendiente asks for a group heading before the next row and starts true for the first
    // group; m_impreso tells that a row has already been printed.
    bool m_pendiente = true, m_impreso = false;
    QString m_nombreCC;
};

aut_Corrida::aut_Corrida(const HorasAutorizadas::Opciones& o, sPrinter& p)
    : m_o(o), m_p(p), m_departamental(o.orden == HorasAutorizadas::Departamental), m_dif(!o.sinDiferencia),
      m_corte([this](NivelGrupo n, const LlaveGrupo& k, const SumaGrupo& s) { cierra(n, k, s); },
              [this](NivelGrupo n, const LlaveGrupo&) { abre(n); })
{
    // The caches are filled once here, so that renglon() can look up names and compute hours
    // without a read per row.
    m_horario.Leer();
    m_cctos.Leer();
    m_usuarios.Leer();
    leeMotivos();
}

// The reasons, read once.
void aut_Corrida::leeMotivos()
{
    nRecordset m = kv::sql::abrir(QStringLiteral("SELECT HEClave, HEDescripcion FROM [Catalogo Motivos Horas Extras]"), {},
                                  {kAutModulo, QStringLiteral("Reporte")});
    // A failed read only leaves the map empty: the listing still runs, with blank reasons.
    for (; m.ok() && !m.eof(); m.moveNext())
        m_motivos.insert(int(m.toLong(QStringLiteral("HEClave"))), m.text(QStringLiteral("HEDescripcion")));
}

void aut_Corrida::encabezados(const QString& titulo)
{
    const QString lineaA = m_dif ? QStringLiteral("  Clave   Nombre                                 Fecha       Horas     Horas                                                 ")
                                 : QStringLiteral("  Clave   Nombre                                 Fecha       Horas     Horas                                           ");
    const QString lineaB = m_dif ? QStringLiteral("  Nomi Cc Dp        Centro de costo              Fecha       Extras    Autor.  Difer     Usuario        Fecha                     Motivo                                ")
                                 : QStringLiteral("  Nomi Cc Dp        Centro de costo              Fecha       Extras    Autor.            Usuario         Fecha                    Motivo                                        ");
    const QString lineaC = m_dif ? QStringLiteral("                                                             Extras    Autor.  Difer     Usuario        Fecha                     Motivo                                        ")
                                 : QStringLiteral("                                                             Extras    Autor.            Usuario         Fecha                    Motivo                              ");
    // Clears a cancellation left by an earlier run, which would otherwise end the loop in
    // imprimir() at its first row.
    m_p.setCancelado(false);
    m_p.IniciaReporte();
    m_p.Empresa(Insta::CIANOM);
    m_p.Titulo(titulo + QStringLiteral(" del ") + RA::Date2Str(m_o.desde, 12) + QStringLiteral(" al ") + RA::Date2Str(m_o.hasta, 12));
    // The departmental order prints a heading line per group above its rows, so the group's
    // captions (lineaB) stand over the employee's (lineaA). The other orders have no group line
    // and use lineaC as the second line of the employee's captions.
    if (m_departamental) {
        m_p.AgregaEncabezado(lineaB);
        m_p.AgregaEncabezado(lineaA);
    } else {
        m_p.AgregaEncabezado(lineaA);
        m_p.AgregaEncabezado(lineaC);
    }
    // Tested before the option: this client gets its own three-line footer even when pie is off,
    // and never both footers.
    if (HorasAutorizadas::esClienteFirmas()) {
        m_p.PiePagina(QStringLiteral("Nombres y Firmas:    _________________________________        _______________________________     "), 1);
        m_p.PiePagina(QStringLiteral("                              Revisado por                           Autorización Pago            "), 2);
        m_p.PiePagina(QStringLiteral("                    Jefe del Depto. de Recursos Humanos                    "), 3);
    } else if (m_o.pie) {
        m_p.PiePagina(QStringLiteral("                  _________________________________        _______________________________       "), 1);
        m_p.PiePagina(QStringLiteral("                              Elaboró                           Autorizó                      "), 2);
    }
}

// A new cost centre starts on a new page; every new group heads its first row.
void aut_Corrida::abre(NivelGrupo n)
{
    // Set for a department as well as a cost centre, so a new department gets its heading too, but
    // on the same page when the cost centre stays.
    m_pendiente = true;
    if (n == NivelGrupo::CentroCosto) m_p.NuevaPagina();
}

// A closed department or cost centre prints its labelled totals when it listed a row.
void aut_Corrida::cierra(NivelGrupo n, const LlaveGrupo& k, const SumaGrupo& s)
{
    // The payroll level has no totals of its own, as renglon() passes a constant 0 for it.
    if (n == NivelGrupo::Nomina || s.cuenta <= 0) return;
    if (n == NivelGrupo::Departamento) lineaTotal(QStringLiteral("Total Departamento     ") + QString::number(k.dep) + QLatin1Char(':'), s);
    else lineaTotal(QStringLiteral("Total Centro de costos ") + QString::number(k.cc) + QLatin1Char(':'), s);
    m_p.SaltoLinea(2);
}

// Prints a label with its row count, then the computed and the authorised hours. For department 12
// the label is exactly 26 characters; a count of 7 follows as four right-aligned characters, which
// fills the 30 of the text. A longer label is cut so that the count keeps its place.
void aut_Corrida::lineaTotal(const QString& texto, const SumaGrupo& s)
{
    m_p.SaltoLinea();
    // The row count closes the label (one text), as no column of the lines stands over it.
    m_p.Imprime(texto.leftJustified(26, QLatin1Char(' '), true) + QString::number(s.cuenta).rightJustified(4), 30, 10);
    m_p.ImprimeNumero(s.horas, 10, 2, false, false, 57);
    m_p.ImprimeNumero(s.otras, 10, 2, false, false, 67);
}

// The overtime the engine computes for the day row.
double aut_Corrida::calculadas(const nRecordset& rs)
{
    const QDate fecha = rs.toDate(QStringLiteral("REG_FCH"));
    const int turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
    // Without a shift nothing is computed: a row with 2 authorised hours then shows 0 computed and
    // a difference of -2.
    if (turno <= 0) return 0;
    const int e1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1"))), s1 = int(rs.toLong(QStringLiteral("REG_SALIDA1"))),
              e2 = int(rs.toLong(QStringLiteral("REG_ENTRADA2"))), s2 = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
    // Needed only as the target of the call's output argument; the listing does not use it.
    int antes = 0;
    return m_horario.CalculaHorasExtras(turno, RA::DiaSemana(fecha), e1, s1, e2, s2, true, fecha,
                                        int(rs.toLong(QStringLiteral("NHEXTRASCFG"))), int(rs.toLong(QStringLiteral("NHEXTRASTOPE"))),
                                        &antes, 0, false);
}

// Prints one day row. The group break comes first, because it may print the previous group's
// totals and change the page; only then are the heading, the sums and the line of this row due.
void aut_Corrida::renglon(const nRecordset& rs)
{
    const long nomina = long(rs.toLong(QStringLiteral("NNOMI"))), cc = long(rs.toLong(QStringLiteral("NCCTO"))),
               dep = long(rs.toLong(QStringLiteral("NDEP")));
    // Must run before suma() is touched, or this row would be added to the group that is about to
    // close. In the other orders it is never called, so one sum collects the whole run.
    if (m_departamental) m_corte.fila({0, cc, dep});
    const long emp = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
    const bool nuevo = emp != m_ultimoEmp;
    // A blank line separates two employees, except before the first row and while 78 or more lines
    // remain on the page.
    if (nuevo && m_impreso && m_p.LineasRestantes() < 78) m_p.SaltoLinea();
    m_ultimoEmp = emp;
    QString usuario;
    // A user missing from the cache leaves the name blank, and the row is still printed.
    if (m_usuarios.Buscar(long(rs.toLong(QStringLiteral("REG_USUARIO"))))) usuario = m_usuarios.Nombre;
    if (m_cctos.Buscar(cc, dep)) m_nombreCC = m_cctos.m_ICDNOM;
    // Printed once per group: abre() raises the flag and the group's first row clears it.
    if (m_departamental && m_pendiente) {
        m_p.ImprimeFormato(QStringLiteral(" #### ## ##        \\                                      \\                                        "),
                           {double(nomina), double(cc), double(dep), m_nombreCC});
        m_pendiente = false;
    }
    const QDate fecha = rs.toDate(QStringLiteral("REG_FCH"));
    const double calc = calculadas(rs);
    const double autorizadas = rs.toDouble(QStringLiteral("REG_HEHORAS"));
    SumaGrupo& s = m_corte.suma();
    s.cuenta += 1;
    s.horas += calc;
    // The unrounded values are added, so the totals do not gather the rounding of the printed
    // lines.
    s.otras += autorizadas;
    const QDateTime modificado = rs.toDateTime(QStringLiteral("REG_MODIFICADO"));
    // A zero date stands for "no date" and prints as blank, like an invalid one.
    const QString cuando = modificado.isValid() && !Sql::isZeroDate(modificado.date())
                               ? modificado.toString(QStringLiteral("dd/MM/yyyy hh:mm"))
                               : QString();
    // The values must follow the fields of formato in number and order: nine with the difference,
    // eight without it. The number and name are given only on an employee's first line in a row;
    // in the orders by date an employee can therefore be named again further down.
    QVariantList v = {nuevo ? QVariant(double(emp)) : QVariant(),
                      nuevo ? rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')) : QString(), RA::Date2Str(fecha, 14),
                      calc, autorizadas};
    // Computed minus authorised: 3.5 computed and 2 authorised give 1.5, and a negative figure
    // means more was authorised than computed.
    if (m_dif) v << RA::FNredo2(calc - autorizadas);
    v << usuario << cuando << m_motivos.value(int(rs.toLong(QStringLiteral("REG_HEMOTIVO"))));
    const QString formato = m_dif
        ? QStringLiteral("#######   \\                                 \\ \\          \\   ##.00    ###.00   ###.00    \\            \\ \\                       \\ \\             \\")
        : QStringLiteral("#######   \\                                 \\ \\          \\   ##.00    ###.00             \\            \\ \\                       \\ \\             \\");
    m_p.ImprimeFormato(formato, v); // a whole line
    m_impreso = true;
    ++renglones;
}

// The departmental order closes its last department and cost centre as at a change and prints
// the run's grand total; the other orders print the sums of every row.
void aut_Corrida::termina()
{
    if (m_departamental) {
        // The open groups must close before the grand total, so that their own totals are printed
        // above it.
        m_corte.cierraTodo();
        // Called directly and not through cierra(), so the grand total is printed without a test
        // of its row count.
        lineaTotal(QStringLiteral("Total general:"), m_corte.general());
        m_p.SaltoLinea();
    } else {
        m_p.SaltoLinea();
        // Same columns as in lineaTotal(), so the sums stand under the hours of the rows; no label
        // or count is printed here.
        m_p.ImprimeNumero(m_corte.suma().horas, 10, 2, false, false, 57);
        m_p.ImprimeNumero(m_corte.suma().otras, 10, 2, false, false, 67);
        m_p.SaltoLinea();
    }
    m_p.TerminaReporte();
}

} // namespace

HorasAutorizadas::HorasAutorizadas(sPrinter& impresora) : m_p(impresora) {}
HorasAutorizadas::HorasAutorizadas() : HorasAutorizadas(kv::printer()) {}

HorasAutorizadas::Opciones HorasAutorizadas::defaults()
{
    Opciones o;
    // The period starts as today alone; the two options come from the last run, as imprimir()
    // stores them.
    o.desde = o.hasta = QDate::currentDate();
    o.sinDiferencia = opcionGuardada(QStringLiteral("HEXTAUTNO"));
    o.pie = opcionGuardada(QStringLiteral("HEXTAPIE"));
    return o;
}

bool HorasAutorizadas::esClienteFirmas()
{
    const QString cliente = RA::EmpNombre2Str(RA::RegisterGet(QStringLiteral("HEXTAUT_CLIENTE")));
    // Both names go through the same conversion before they are compared. The empty test keeps an
    // unset client from matching a blank company name.
    return !cliente.isEmpty() && cliente == RA::EmpNombre2Str(Insta::CIANOM);
}

bool HorasAutorizadas::imprimir(Opciones& o)
{
    m_renglones = 0;
    // Stored before any check, so the two options are remembered even if the period or a selection
    // is then refused.
    guardarOpcion(QStringLiteral("HEXTAUTNO"), o.sinDiferencia);
    guardarOpcion(QStringLiteral("HEXTAPIE"), o.pie);
    const QString titulo = o.titulo.trimmed();
    if (!periodoCorrecto(o.desde, o.hasta, titulo)) return false;
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    // Any other value sets no status, and the filter keeps its own default.
    if (o.imprimir == Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    else if (o.imprimir == Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    filtro.setAgrupador(o.agrupador, kv::FiltroEmpleados::GrupoNoExcluido);
    // The company is a number in the options, so it needs a text for filtrar(); 0 or less becomes
    // an empty text, meaning no company was chosen.
    QString empresa = o.empresa > 0 ? QString::number(o.empresa) : QString();
    // The day row's own columns: employee, authoriser and reason.
    kv::FiltroEmpleados filtroDia{QStringLiteral("RM"), kv::FiltroEmpleados::Derechos()};
    // The day row's texts are checked first, and a refusal there skips the employee's, so the user
    // gets the message of one refusal at a time.
    if (!filtrar(filtroDia,
                 {{QStringLiteral("REG_HESUPCVE"), &o.supervisor, QStringLiteral("No. de supervisor")},
                  {QStringLiteral("REG_EMPCVE"), &o.empleado, QStringLiteral("No. de empleado")},
                  {QStringLiteral("REG_HEMOTIVO"), &o.motivo, QStringLiteral("Motivo")}},
                 titulo)
        || !filtrar(filtro,
                    {{QStringLiteral("NNOMI"), &o.nomina, QStringLiteral("Nómina")},
                     {QStringLiteral("NTURNONOMI"), &o.turno, QStringLiteral("Turno")},
                     {QStringLiteral("NDEP"), &o.departamento, QStringLiteral("Departamento")},
                     {QStringLiteral("NCCTO"), &o.ccto, QStringLiteral("Centro de costo")},
                     {QStringLiteral("NEMP"), &empresa, QStringLiteral("Empresa")}},
                    titulo))
        return false;
    // Only rows with both authorised hours and an authoriser are read. The left join keeps a day
    // row whose employee is not in the catalogue, unless a condition on EM drops it.
    QString sql = QStringLiteral(
        "SELECT RM.REG_EMPCVE, RM.REG_HEHORAS, RM.REG_HEMOTIVO, RM.REG_HESUPCVE, RM.REG_FCH, EM.NNOM, RM.REG_TURNO, EM.NNOMI, "
        "EM.NCCTO, EM.NDEP, EM.NDATOS_ADICIONALES, RM.REG_ENTRADA1, RM.REG_SALIDA1, RM.REG_ENTRADA2, RM.REG_SALIDA2, "
        "EM.NHEXTRASCFG, EM.NHEXTRASTOPE, RM.REG_MODIFICADO, RM.REG_USUARIO "
        "FROM [REGISTRO MOVIMIENTOS] AS RM LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON RM.REG_EMPCVE = EM.NTRAB "
        "WHERE (RM.REG_HEHORAS > 0 AND RM.REG_HESUPCVE > 0) AND RM.REG_FCH BETWEEN ? AND ?");
    // The values must stay in the order of the question marks: the two dates first, then those of
    // each filter as its condition is appended.
    QVariantList valores = {Sql::fechaParam(o.desde), Sql::fechaParam(o.hasta)};
    for (const kv::FiltroEmpleados* f : {&filtroDia, &filtro}) {
        // An empty condition would leave an AND with nothing after it.
        if (f->condicion().isEmpty()) continue;
        sql += QStringLiteral(" AND ") + f->condicion();
        valores += f->valores();
    }
    // The departmental order must sort by cost centre and then department, because breaks are
    // found by comparing neighbouring rows; otherwise one department would be split into several
    // groups. Within it, the employee comes before the date so that his days stay together.
    switch (o.orden) {
    case Alfabetico: sql += QStringLiteral(" ORDER BY RM.REG_FCH, RM.REG_EMPCVE"); break;
    case Departamental: sql += QStringLiteral(" ORDER BY EM.NCCTO, EM.NDEP, RM.REG_EMPCVE, RM.REG_FCH"); break;
    case Motivo: sql += QStringLiteral(" ORDER BY RM.REG_FCH, RM.REG_HEMOTIVO, RM.REG_EMPCVE"); break;
    default: sql += QStringLiteral(" ORDER BY RM.REG_EMPCVE, RM.REG_FCH"); break;
    }

    aut_Corrida corrida(o, m_p);
    nRecordset rs = kv::sql::abrir(sql, valores, {kAutModulo, QStringLiteral("Reporte")});
    // Tested before the headings, so a failed read starts no document.
    if (!rs.ok()) return false;
    corrida.encabezados(titulo);
    for (; !rs.eof(); rs.moveNext()) {
        // Lets a pending click on cancel be handled before the flag is tested.
        QCoreApplication::processEvents();
        if (m_p.Cancelado()) break;
        // Skipped before renglon(), so the row neither counts nor opens a group.
        if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2)) continue;
        corrida.renglon(rs);
    }
    // Also reached after a cancellation, so the document is closed and its totals cover the rows
    // listed until then.
    corrida.termina();
    m_renglones = corrida.renglones;
    return true;
}

} // namespace kv::reports
