/*
 * Supplies the pieces that the verification listings are built from: the lookup from column to
 * selection text, small printing helpers, group totals and the run over rows sorted by employee.
 * CorridaEmpleados drives a run through corre: the derived listing opens its document, filas walks
 * the recordset, and the listing closes with its summary. For each row that passes the selection,
 * filas settles the department header first, then the employee heading, then the line. Printing
 * helpers leave the current line open in places, which is why finLinea is called before a new
 * block starts.
 */
#include "reports/verification/VerifComun.h"

#include "controls/nConnection.h"
#include "core/sPrinter.h"

#include <QCoreApplication>
#include <QDate>

namespace kv::reports::verif {

QString* Seleccion::texto(const QString& columna)
{
    // The comparison ignores case, and INC_EMPCVE is a second column name for the same employee
    // box. The pointer returned aims into this object and lives no longer than it does.
    const QString c = columna.toUpper();
    if (c == QLatin1String("NTRAB") || c == QLatin1String("INC_EMPCVE")) return &empleado;
    if (c == QLatin1String("NTURNONOMI")) return &turno;
    if (c == QLatin1String("NCCTO")) return &ccto;
    if (c == QLatin1String("NDEP")) return &depto;
    if (c == QLatin1String("NCL")) return &clase;
    if (c == QLatin1String("NPUESTO")) return &puesto;
    if (c == QLatin1String("NNOMI")) return &nomina;
    return nullptr;
}

std::vector<IntervaloFiltro> Seleccion::intervalos(const QString& columnaEmpleado)
{
    // Each entry points at the member itself, so a text cleaned by the filter is changed here too.
    // The Seleccion must outlive the list.
    return {{QStringLiteral("NNOMI"), &nomina, QStringLiteral("Nómina")},
            {QStringLiteral("NCCTO"), &ccto, QStringLiteral("Centro de costo")},
            {QStringLiteral("NDEP"), &depto, QStringLiteral("Departamento")},
            {columnaEmpleado, &empleado, QStringLiteral("No. de empleado")},
            {QStringLiteral("NTURNONOMI"), &turno, QStringLiteral("Turno")},
            {QStringLiteral("NCL"), &clase, QStringLiteral("Clase laboral")},
            {QStringLiteral("NPUESTO"), &puesto, QStringLiteral("Puesto")}};
}

void iniciaDocumento(sPrinter& p, const Seleccion& o)
{
    p.IniciaReporte();
    p.FechaEncabezado(QStringLiteral("Del ") + o.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ")
                      + o.fin.toString(QStringLiteral("dd/MM/yyyy")));
    p.Titulo(o.titulo);
}

QString nombreEmpleado(const nRecordset& rs, const QString& columna)
{
    if (rs.isNull(columna)) return QStringLiteral("Empleado no encontrado");
    return rs.text(columna).replace(QLatin1Char('/'), QLatin1Char(' '));
}

void finLinea(sPrinter& p)
{
    if (p.LineaPendiente()) p.SaltoLinea();
}

bool cancelado(sPrinter& p)
{
    // Pending events go first, so that a press of "Cancelar" waiting in the queue is handled
    // before the flag is read.
    QCoreApplication::processEvents();
    return p.Cancelado();
}

} // namespace kv::reports::verif

#include "core/tCacheCCostos.h"

namespace kv::reports::verif {

QString NombreDepartamento::operator()(long cc, long dep)
{
    // Both lookups leave their name in the same cache field, so the centre's name is copied before
    // the department is sought. Department 0 stands for the centre alone and clears the second
    // part.
    if (m_cache.Buscar(cc, 0)) m_cc = m_cache.m_ICDNOM;
    if (dep == 0) m_dep.clear();
    else if (m_cache.Buscar(cc, dep)) m_dep = m_cache.m_ICDNOM;
    return m_dep.isEmpty() ? m_cc : m_cc + QStringLiteral(" - ") + m_dep;
}

} // namespace kv::reports::verif

namespace kv::reports::verif {

bool pideEncabezado(CorteCuentas& g, const LlaveGrupo& k)
{
    // Before the first row every level stands at 0: rows of no employee come first, under no header.
    return !(k == (g.abierto() ? g.llave() : LlaveGrupo {}));
}

long cuentaCentro(CorteCuentas& g)
{
    return g.suma() + g.suma(NivelGrupo::CentroCosto);
}

void imprimeTotal(sPrinter& p, NivelGrupo n, const LlaveGrupo& k, long cuenta)
{
    if (cuenta <= 0) return;
    // Indexed by the level's value, so the texts must stay in the order of NivelGrupo.
    static const char* const nombres[] = {"Total Departamento ", "Total Centro de costo ", "Total Nómina "};
    const long numero = n == NivelGrupo::Departamento ? k.dep : n == NivelGrupo::CentroCosto ? k.cc : k.nomina;
    if (n == NivelGrupo::Departamento) finLinea(p);
    p.Imprime(QString::fromUtf8(nombres[int(n)]) + QString::number(numero) + QStringLiteral(": ") + QString::number(cuenta), 30, 30);
    p.SaltoLinea(1);
}

void imprimeFinal(sPrinter& p, NivelGrupo n, const LlaveGrupo& k, long cuenta)
{
    switch (n) {
    case NivelGrupo::Departamento:
        // Only the department is left out at zero; the cost centre and payroll totals print
        // whatever their count. The return also skips the line break below.
        if (cuenta <= 0) return;
        p.Imprime(QStringLiteral("Total departamento ") + QString::number(k.dep) + QLatin1Char(':'), 25, 30);
        p.ImprimeNumero(cuenta, 4);
        break;
    case NivelGrupo::CentroCosto:
        p.Imprime(QStringLiteral("Total Centro de costo ") + QString::number(k.cc) + QLatin1Char(':'), 25, 30);
        p.ImprimeNumero(cuenta, 4);
        break;
    case NivelGrupo::Nomina:
        p.Imprime(QStringLiteral("Total Nómina ") + QString::number(k.nomina) + QLatin1Char(':'), 25, 30);
        p.Imprime(QString::number(cuenta), 4);
        break;
    }
    p.SaltoLinea();
}

CorteCuentas::Cierra imprimeTotales(sPrinter& p, const bool& final)
{
    // final is held by reference and read at each closing, so a caller can build this once and set
    // the flag after the last row. The flag and the printer must both outlive the returned
    // function.
    return [&p, &final](NivelGrupo n, const LlaveGrupo& k, const long& cuenta) {
        if (final) imprimeFinal(p, n, k, cuenta);
        else imprimeTotal(p, n, k, cuenta);
    };
}

} // namespace kv::reports::verif

#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"

namespace kv::reports::verif {

CorridaEmpleados::CorridaEmpleados(const Seleccion& o, nRecordset& r) : sel(o), rs(r), p(kv::printer())
{
    const QString fmto = ConfigEmpresa().CCDP_FMTO;
    // The widths for padded numbers come from the first and second parts of the company's account
    // format.
    digCC = int(RutinasAsistencia::GetCuenta(fmto, 1).size());
    digDep = int(RutinasAsistencia::GetCuenta(fmto, 2).size());
    cctos.Leer();
}

void CorridaEmpleados::corre()
{
    documento();
    filas();
    // A cancelled run only leaves the row loop, so the summary still prints and the document is
    // still ended.
    resumen();
    p.TerminaReporte();
}

void CorridaEmpleados::grupos()
{
    p.Imprime(QString::number(nomi), 4, 1);
    p.Imprime(RutinasAsistencia::PadCero(qlonglong(cc), digCC), 3, 6);
    p.Imprime(RutinasAsistencia::PadCero(qlonglong(dep), digDep), 3, 12);
}

void CorridaEmpleados::encabezado()
{
    const QString nombre = nombreDepto(cc, dep);
    // Ends the previous row's open line before the style changes, so the header starts on its own
    // line.
    finLinea(p);
    p.Estilo(11);
    grupos();
    p.Imprime(nombre, 60, 20);
    p.Estilo(12);
    finLinea(p);
}

void CorridaEmpleados::filas()
{
    for (; !rs.eof(); rs.moveNext()) {
        if (cancelado(p)) break;
        nomi = long(rs.toLong(QStringLiteral("NNOMI")));
        cc = long(rs.toLong(QStringLiteral("NCCTO")));
        dep = long(rs.toLong(QStringLiteral("NDEP")));
        // Both selections are tested before any printing, so a rejected row opens neither a
        // department header nor an employee heading.
        if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), sel.adicional1, sel.adicional2)) continue;
        if (!pasaEstatus(sel.imprimir, rs.value(QStringLiteral("NVIGENTE")))) continue;
        // Payroll is passed as 0: going from payroll 1 to payroll 2 within centre 3, department 2
        // keeps the same header.
        if (sel.orden == Departamental) corte.fila({0, cc, dep});
        const long e = long(rs.toLong(QStringLiteral("ATRAB")));
        // empleado has to store e in ultimo, or the heading would repeat on every row. An
        // employee's rows must also arrive together, so the statement's order has to keep them
        // adjacent.
        if (e != ultimo) empleado(e);
        linea();
    }
}

} // namespace kv::reports::verif
