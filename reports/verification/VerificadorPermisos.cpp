/*
 * Prints either the captured permits and sanctions or the partial absences. imprimir checks the
 * dates, turns the options into one statement and has perLeer load the rows that pass into a
 * vector; the printer is started once that read has succeeded. PerListado then walks the vector.
 * In department order it feeds the row keys to m_grupos, whose callbacks cierra and abre print
 * totals and ask for headings, while dia adds the counts to the open group. This works on
 * neighbouring rows, so the ORDER BY from perOrden has to agree with the grouping keys.
 */
#include "reports/verification/VerificadorPermisos.h"

#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "reports/frame/CorteGrupos.h"

#include <array>
#include <vector>

namespace kv::reports {

namespace {

const QString kPerModulo = QStringLiteral("REP_PERMISOS");
namespace RA = RutinasAsistencia;

// The counts of a group by kind: without pay, with pay, sanction.
struct perCuentas {
    std::array<long, 3> n {};
    long& operator[](int k) { return n[size_t(k)]; }
    long operator[](int k) const { return n[size_t(k)]; }
    long suma() const { return n[0] + n[1] + n[2]; }
    perCuentas& operator+=(const perCuentas& o)
    {
        for (int i = 0; i < 3; ++i) n[size_t(i)] += o.n[size_t(i)];
        return *this;
    }
};

// One captured row that passed the tests made while reading.
struct perFila {
    long empleado = 0, nomi = 0, cc = 0, dep = 0;
    QString nombre, puesto;
    QDate fecha;
    // 1 without pay, 2 with pay, 3 sanction, so the index into the counts is tipo - 1. Stays 0 for
    // partial absences.
    int tipo = 0;
    double dias = 0;
    QString departamento, tipoFalta; // partial absences
};

} // namespace

// Expects mostrar[n] to hold its new value already; this only brings the other members and the
// title into line. From {true, true, true, false}, checking member 3 leaves {false, false, false,
// true} and the title "Reporte de captura de Faltas parciales".
void VerificadorPermisos::marcaMostrar(Opciones& o, int n)
{
    if (n < 0 || n > 3) return;
    if (n == 3) {
        if (o.mostrar[3]) o.mostrar[0] = o.mostrar[1] = o.mostrar[2] = false;
    } else if (o.mostrar[n]) {
        o.mostrar[3] = false;
    }
    // Reached with nothing checked only when the click cleared the last member, so that same
    // member is set again.
    if (!o.mostrar[0] && !o.mostrar[1] && !o.mostrar[2] && !o.mostrar[3]) o.mostrar[n] = true;
    static const char* const nombres[] = {"Permisos SG", "Permisos CG", "Sanciones", "Faltas parciales"};
    QStringList partes;
    for (int i = 0; i < 4; ++i)
        if (o.mostrar[i]) partes << QString::fromLatin1(nombres[i]);
    o.titulo = QStringLiteral("Reporte de captura de ") + partes.join(QLatin1Char('/'));
}

namespace {

// Reads the rows and keeps those that pass additional data and status.
bool perLeer(const QString& sql, const QVariantList& valores, const QString& rutina, const VerificadorPermisos::Opciones& o,
             bool parciales, std::vector<perFila>& filas)
{
    nRecordset rs = kv::sql::abrir(sql, valores, {kPerModulo, rutina});
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        // The partial absences statement does not select NDATOS_ADICIONALES, so this test is
        // limited to permits.
        if (!parciales && !pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2))
            continue;
        if (!pasaEstatus(o.imprimir, rs.value(QStringLiteral("NVIGENTE")))) continue;
        perFila f;
        f.empleado = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        f.nomi = long(rs.toLong(QStringLiteral("NNOMI")));
        f.cc = long(rs.toLong(QStringLiteral("NCCTO")));
        f.dep = long(rs.toLong(QStringLiteral("NDEP")));
        f.nombre = verif::nombreEmpleado(rs);
        // The LEFT JOIN keeps rows without a catalogue entry, and a null NNOM is how they are
        // recognised here.
        f.puesto = rs.isNull(QStringLiteral("NNOM")) ? QStringLiteral("No existe empleado") : rs.text(QStringLiteral("NPUESTO_DESC"));
        f.fecha = rs.toDate(QStringLiteral("REG_FECHA"));
        f.dias = rs.toDouble(QStringLiteral("REG_DIAS"));
        if (parciales) {
            f.departamento = rs.text(QStringLiteral("REG_DEPARTAMENTO"));
            // Trimmed because parciales compares the code with exactly "J", and padding would make
            // it look like another type.
            f.tipoFalta = rs.text(QStringLiteral("REG_TIPO")).trimmed();
        } else {
            f.tipo = int(rs.toLong(QStringLiteral("REG_TIPOMOVTO")));
        }
        filas.push_back(std::move(f));
    }
    return true;
}

// Rows whose employee is gone sort as they print, with zeros and no name, on both engines.
QString perOrden(int orden)
{
    if (orden == verif::Alfabetico) return QStringLiteral(" ORDER BY COALESCE(NNOM, ''), MA.REG_EMPCVE, REG_FECHA ASC");
    // Same sequence as the {nomi, cc, dep} key given to m_grupos. If the two differed, a
    // department would be closed and reopened halfway through its rows.
    if (orden == verif::Departamental)
        return QStringLiteral(" ORDER BY COALESCE(NNOMI, 0), COALESCE(NCCTO, 0), COALESCE(NDEP, 0), MA.REG_EMPCVE, REG_FECHA ASC");
    return QStringLiteral(" ORDER BY MA.REG_EMPCVE, REG_FECHA ASC");
}

// Labels of the three kinds: department and cost-centre totals, payroll totals, end totals.
const char* const kPerEtiquetas[3][3] = {
    {"Permisos sin goce   :", "Permisos con goce   :", "Sanción             :"},
    {"Permisos sin goce    :", "Permisos con goce   :", "Sanción              :"},
    {"Permisos sin goce  :", "Permisos con goce  :", "Sanción            :"},
};

// The printing of the captured rows: the department headings and totals, the employee and
// day lines.
class PerListado {
public:
    // The first callback handles closing a group and the second opening one. Both capture this, so
    // the object has to stay where it was built; copying or moving it would leave them pointing at
    // the old one.
    PerListado(sPrinter& p, bool departamental, verif::NombreDepartamento& nombre)
        : m_p(p), m_departamental(departamental), m_nombre(nombre),
          m_grupos([this](NivelGrupo n, const LlaveGrupo& k, const perCuentas& s) { cierra(n, k, s); },
                   [this](NivelGrupo n, const LlaveGrupo&) { abre(n); })
    {
    }

    // Permits and sanctions: one line per employee and day. Returns the employee lines.
    int permisos(const std::vector<perFila>& filas);
    // Partial absences: one line per row, a heading per department, no totals.
    int parciales(const std::vector<perFila>& filas);

private:
    void encabezado(const perFila& f);
    void empleado(const perFila& f);
    size_t dia(const std::vector<perFila>& filas, size_t i);
    void cierra(NivelGrupo n, const LlaveGrupo& k, const perCuentas& s);
    void abre(NivelGrupo n);
    void kinds(const perCuentas& c, int juego);
    void total(const QString& texto, long numero);
    void totalesFinales(int empleados);

    sPrinter& m_p;
    const bool m_departamental;
    verif::NombreDepartamento& m_nombre;
    CorteGrupos<perCuentas> m_grupos;
    // Starts true so that the first employee gets a heading. abre and cierra raise it, encabezado
    // lowers it, and permisos reads it before an employee line.
    bool m_encabezadoDebido = true;
    int m_encabezados = 0; // headings since the cost centre opened
};

void PerListado::encabezado(const perFila& f)
{
    const QString completo = m_nombre(f.cc, f.dep);
    // Starts a new page when fewer than six lines remain, so the heading is not left at the bottom
    // away from its employees.
    if (m_p.LineasRestantes() < 6) m_p.NuevaPagina();
    verif::finLinea(m_p);
    m_p.Estilo(11);
    m_p.ImprimeNumero(f.nomi, 4, 0, false, false, 0, 1);
    m_p.ImprimeNumero(f.cc, 3, 0, false, false, 0, 1);
    m_p.ImprimeNumero(f.dep, 3, 0, false, false, 0, 2);
    m_p.Imprime(completo, 70, 13);
    verif::finLinea(m_p);
    m_p.Estilo(12);
    m_p.SaltoLinea();
    m_encabezadoDebido = false;
    ++m_encabezados;
}

// In department order the payroll, cost centre and department are already in the heading, so the
// line begins with the employee number. In the other orders there is no heading and the three keys
// go on the line itself.
void PerListado::empleado(const perFila& f)
{
    verif::finLinea(m_p);
    if (m_departamental) {
        m_p.ImprimeNumero(f.empleado, 9, 0, false, false, 14, 2);
    } else {
        m_p.ImprimeNumero(f.nomi, 4, 0, false, false, 0, 1);
        m_p.ImprimeNumero(f.cc, 3, 0, false, false, 0, 1);
        m_p.ImprimeNumero(f.dep, 3, 0, false, false, 0, 1);
        m_p.ImprimeNumero(f.empleado, 9, 0, false, false, 13, 2);
    }
    m_p.Imprime(f.nombre, 50, 10);
    m_p.Espacios(11);
    m_p.Imprime(f.puesto, 30);
}

// juego picks the row of kPerEtiquetas: 0 for departments and cost centres, 1 for payrolls. Row 2
// is used by totalesFinales directly. Kinds without rows are left out.
void PerListado::kinds(const perCuentas& c, int juego)
{
    for (int i = 0; i < 3; ++i) {
        if (c[i] <= 0) continue;
        // The payroll labels are a character longer than their field: shown whole.
        const QString etiqueta = QString::fromUtf8(kPerEtiquetas[juego][i]);
        m_p.Imprime(etiqueta, qMax(21, int(etiqueta.size())), 30);
        m_p.ImprimeNumero(c[i], 4, 0, false, false, 51);
        m_p.SaltoLinea(1);
    }
    m_p.SaltoLinea(1);
}

// numero is the key of the closed group (department, cost centre or payroll number), not a count;
// the counts follow from kinds.
void PerListado::total(const QString& texto, long numero)
{
    m_p.Imprime(texto, 21, 30);
    m_p.ImprimeNumero(numero, 4, 0, false, false, 51);
}

// A closed group with rows prints its total; a cost centre only when it had two headings.
void PerListado::cierra(NivelGrupo n, const LlaveGrupo& k, const perCuentas& s)
{
    // Partial absences add no counts, so their groups end here and print no totals.
    if (s.suma() <= 0) return;
    m_encabezadoDebido = true;
    if (n == NivelGrupo::Departamento) {
        verif::finLinea(m_p);
        total(QStringLiteral("Total Departamento    "), k.dep);
        m_p.SaltoLinea();
        kinds(s, 0);
    } else if (n == NivelGrupo::CentroCosto) {
        // With a single heading the cost centre held one department, and its total would repeat
        // the one just printed.
        if (m_encabezados <= 1) return;
        total(QStringLiteral("Total Centro de costo "), k.cc);
        m_p.SaltoLinea(1);
        kinds(s, 0);
    } else {
        total(QStringLiteral("Total Nómina          "), k.nomina);
        m_p.SaltoLinea(1);
        kinds(s, 1);
    }
}

// A new department asks for its heading even after an empty one; a new cost centre counts its
// headings afresh.
void PerListado::abre(NivelGrupo n)
{
    if (n == NivelGrupo::Departamento) m_encabezadoDebido = true;
    else m_encabezados = 0;
}

// The rows of one employee and day make one line. Returns the row after them.
size_t PerListado::dia(const std::vector<perFila>& filas, size_t i)
{
    const perFila& f = filas[i];
    bool hay[3] = {false, false, false};
    double dias[3] = {0, 0, 0};
    const QDate fecha = f.fecha;
    // Relies on the rows being sorted by employee and then date. Example: an employee's rows on 10
    // May with tipo 1 and 3 days, and tipo 3 and 1 day, give one line: 3 SG returning 13 May, an
    // empty CG part, and a sanction of 1 returning 11 May. The counts grow by {1, 0, 1}.
    for (; i < filas.size() && filas[i].empleado == f.empleado && filas[i].fecha == fecha; ++i) {
        const int k = filas[i].tipo - 1;
        // An unknown kind is not counted, but the row is still consumed, so the walk moves on and
        // the day keeps its line.
        if (k < 0 || k > 2) continue;
        hay[k] = true;
        // The counts are of rows, not of days: a three-day permit adds 1. If a kind repeats on the
        // same day, the line shows the days of the last row while every such row counts.
        dias[k] = filas[i].dias;
        ++m_grupos.suma()[k];
    }
    verif::finLinea(m_p);
    m_p.Imprime(RA::Date2Str(fecha, 14), 12, 25);
    // The return date is the start plus whole days; the fraction is dropped, so 2.5 days from the
    // 10th gives the 12th.
    const auto regresa = [&](int k) { return RA::Date2Str(fecha.addDays(qint64(dias[k])), 12); };
    if (hay[0]) {
        m_p.Imprime(QString::number(qint64(dias[0])), 2, 41);
        m_p.Imprime(QStringLiteral("SG"), 8, 46);
        m_p.Imprime(regresa(0), 14, 8);
    } else if (!hay[1]) {
        // Printed only when neither permit kind is present; with CG alone the line goes straight
        // on to the CG cells.
        m_p.Imprime(QString(), 7, 38);
    }
    if (hay[1]) {
        m_p.Imprime(QString::number(qint64(dias[1])), 2, 40);
        m_p.Imprime(QStringLiteral("CG"), 7, 45);
        m_p.Imprime(regresa(1), 14, 7);
    } else {
        m_p.Imprime(QString(), 7, 38);
    }
    if (hay[2]) {
        m_p.Imprime(QString::number(qint64(dias[2])), 2, 68);
        m_p.Imprime(regresa(2), 14, 75);
    } else {
        m_p.Imprime(QString(), 2, 69);
    }
    verif::finLinea(m_p);
    return i;
}

// At the end: the open groups' totals in the department order, else the counts by kind and of
// employees; nothing when the open cost centre has no row.
void PerListado::totalesFinales(int empleados)
{
    // The counts of the open department have not reached its cost centre yet, so both are added.
    // Outside department order m_grupos.fila is not called, no group closes, and the sum covers
    // the whole run.
    perCuentas abiertas = m_grupos.suma(NivelGrupo::CentroCosto);
    abiertas += m_grupos.suma();
    if (abiertas.suma() <= 0) return;
    verif::finLinea(m_p);
    if (m_departamental) {
        // Closing the groups calls cierra for them, and that prints their totals.
        m_grupos.cierraTodo();
        return;
    }
    m_p.SaltoLinea(1);
    for (int k = 0; k < 3; ++k) {
        if (abiertas[k] <= 0) continue;
        m_p.Imprime(QString::fromUtf8(kPerEtiquetas[2][k]), 20, 30);
        m_p.ImprimeNumero(abiertas[k], 4);
        m_p.SaltoLinea();
    }
    m_p.Imprime(QStringLiteral("Empleados          :"), 20, 30);
    m_p.ImprimeNumero(empleados, 4);
    m_p.SaltoLinea();
}

int PerListado::permisos(const std::vector<perFila>& filas)
{
    m_p.AgregaEncabezado(QStringLiteral("NOMI  CC  Dp  Empleado  N o m b r e   Per                         San                 "));
    m_p.AgregaEncabezado(QStringLiteral("                        Fecha         miso   Tipo    Regresa      ción    Regresa    Puesto  "));
    int empleados = 0;
    long ultimo = -1;
    for (size_t i = 0; i < filas.size();) {
        // Cancelling leaves the loop, but totalesFinales still runs over the lines already
        // printed.
        if (verif::cancelado(m_p)) break;
        const perFila& f = filas[i];
        // Must come before the employee test: a change of key prints the totals of the finished
        // group and raises m_encabezadoDebido, which the next lines read.
        if (m_departamental) m_grupos.fila({f.nomi, f.cc, f.dep});
        if (f.empleado != ultimo) {
            verif::finLinea(m_p);
            if (m_departamental && m_encabezadoDebido) encabezado(f);
            empleado(f);
            ultimo = f.empleado;
            ++empleados;
        }
        // dia consumes at least the row it is given, so the loop advances every time.
        i = dia(filas, i);
    }
    totalesFinales(empleados);
    return empleados;
}

int PerListado::parciales(const std::vector<perFila>& filas)
{
    m_p.AgregaEncabezado(QStringLiteral("NOMI  CC  Dp  Empleado  N o m b r e").leftJustified(84, QLatin1Char(' ')));
    m_p.AgregaEncabezado(QStringLiteral("                        Fecha       Faltas   Departamento   Tipo           Regresa   Puesto    "));
    int empleados = 0;
    long ultimo = -1;
    for (const perFila& f : filas) {
        if (verif::cancelado(m_p)) break;
        // The rows add no counts here: the breaks only open the headings.
        const bool nuevoDepartamento = m_departamental && m_grupos.fila({f.nomi, f.cc, f.dep});
        // A new department repeats the employee line under its heading even if the number has not
        // changed, and that line is counted too.
        if (f.empleado != ultimo || nuevoDepartamento) {
            verif::finLinea(m_p);
            if (nuevoDepartamento) encabezado(f);
            empleado(f);
            ultimo = f.empleado;
            ++empleados;
        }
        verif::finLinea(m_p);
        m_p.Imprime(RA::Date2Str(f.fecha, 14), 12, 25);
        m_p.Imprime(QString::number(f.dias), 4, 42);
        m_p.Imprime(f.departamento, 15);
        // Any code other than "J", an empty one included, prints as Injustificada.
        m_p.Imprime(f.tipoFalta == QLatin1String("J") ? QStringLiteral("Justificada") : QStringLiteral("Injustificada"), 15);
        // The days column keeps its decimals but the return date uses whole days: 0.5 prints as
        // 0.5 and returns the same day, 1.5 returns the next.
        m_p.Imprime(RA::Date2Str(f.fecha.addDays(qint64(f.dias)), 12), 14, 7);
        verif::finLinea(m_p);
    }
    return empleados;
}

} // namespace

bool VerificadorPermisos::imprimir(Opciones& o)
{
    // Cleared before the checks so that a refused or failed run does not leave the count of the
    // previous one.
    m_empleados = 0;
    if (!periodoCorrecto(o.inicio, o.fin, o.titulo)) return false;
    QStringList tipos;
    // Position i of mostrar stands for REG_TipoMovto i + 1. With permits without pay and sanctions
    // checked, the condition becomes (REG_TipoMovto = 1 OR REG_TipoMovto = 3).
    if (!o.mostrar[3])
        for (int i = 0; i < 3; ++i)
            if (o.mostrar[i]) tipos << QStringLiteral("REG_TipoMovto = %1").arg(i + 1);
    if (!o.mostrar[3] && tipos.isEmpty()) return false;

    agregaDepartamento(o.depto, o.cuentaDepto);
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    if (!filtrar(filtro, o.intervalos(), o.titulo)) return false;
    QString cond = QStringLiteral(" WHERE ");
    // The parentheses keep the OR list together; without them the date and employee conditions
    // would bind to the last kind alone.
    if (!o.mostrar[3]) cond += QLatin1Char('(') + tipos.join(QStringLiteral(" OR ")) + QStringLiteral(") AND ");
    cond += QStringLiteral("REG_FECHA BETWEEN ? AND ?");
    // The values follow the order of the question marks: the two dates first, then those of the
    // filter.
    QVariantList valores {Sql::fechaParam(o.inicio), Sql::fechaParam(o.fin)};
    const QString empleados = filtro.condicion();
    if (!empleados.isEmpty()) {
        cond += QStringLiteral(" AND ") + empleados;
        valores += filtro.valores();
    }
    const bool parciales = o.mostrar[3];
    const QString sql = QStringLiteral(" SELECT MA.*, NNOM, NCCTO, NDEP, NNOMI, NVIGENTE, NPUESTO_DESC")
                        + (parciales ? QString() : QStringLiteral(", CE.NDATOS_ADICIONALES"))
                        + (parciales ? QStringLiteral(" FROM [REGISTRO FALTAS PARCIALES]") : QStringLiteral(" FROM [REGISTRO PERMISOS]"))
                        + QStringLiteral(" AS MA LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = MA.REG_EMPCVE ") + cond + perOrden(o.orden);
    // Everything is read before the printer starts, so a failed read returns false with no report
    // begun. An empty result still starts and ends a report and returns true.
    std::vector<perFila> filas;
    if (!perLeer(sql, valores, parciales ? QStringLiteral("ReporteParciales") : QStringLiteral("Reporte"), o, parciales, filas))
        return false;
    tCacheCCostos cache;
    cache.Leer();
    verif::NombreDepartamento nombre(cache);
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(o.titulo);
    const bool departamental = o.orden == verif::Departamental;
    PerListado listado(p, departamental, nombre);
    m_empleados = parciales ? listado.parciales(filas) : listado.permisos(filas);
    p.TerminaReporte();
    return true;
}

} // namespace kv::reports
