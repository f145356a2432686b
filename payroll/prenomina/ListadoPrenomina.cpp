/*
 * Prints the pre-payroll run as a report, either one line per concept or one line of hours per
 * employee, and closes it with totals by concept. A run drives it in order: inicia sets title and
 * headings, empleado prints an employee and feeds the group counts, and fin prints the totals and
 * ends the report. Group totals come back through the TOTALES signal of ctlSeleccion, which calls
 * totalesGrupo. The last function chains several runs into one printer to produce a supervisor's
 * PDF.
 */
#include "payroll/prenomina/ListadoPrenomina.h"

#include "payroll/prenomina/AvisosPrenominaLista.h"

#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/cHorario.h"

#include <QSqlDatabase>

namespace kv::payroll {

namespace listadoprenomina {
const QString kModulo = QStringLiteral("REP_PRENOMINA");
constexpr int kEdicion120 = 120;
int entero(const char* id) { return int(RutinasAsistencia::dval(ConfigEmpresa().VALOR(QString::fromLatin1(id)))); }
// Invalid and zero dates print as blank instead of as a meaningless date.
QString fecha(const QDate& d) { return d.isValid() && !Sql::isZeroDate(d) ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
} // namespace listadoprenomina

// An inactive listing returns before reading the catalogues or connecting the totals. The methods
// that a run calls test m_activo first, so the run can call them without knowing whether anything
// is printed.
ListadoPrenomina::ListadoPrenomina(const OpcionesPrenomina& o, const QString& nombrePeriodo, sPrinter& impresora, ctlSeleccion* seleccion)
    : m_o(o), m_periodo(nombrePeriodo), m_p(impresora), m_sel(seleccion)
{
    m_activo = o.mandarImpresion && !o.imprimirTarjeta;
    if (!m_activo) return;
    m_edicion = Insta::swEmpresa;
    const QString fmto = ConfigEmpresa().CCDP_FMTO;
    // Widths of the cost centre and department come from the account format, with a minimum of 1
    // for a format that lacks the part.
    m_anchoCc = qMax(1, int(RutinasAsistencia::GetCuenta(fmto, 1).trimmed().size()));
    m_anchoDep = qMax(1, int(RutinasAsistencia::GetCuenta(fmto, 2).trimmed().size()));
    m_horas.horasExtras = ConfigEmpresa().ICHEXTRAS;
    m_horas.diasLaborados = listadoprenomina::entero("ICDIASLAB");
    m_horas.primaVacacional = ConfigEmpresa().CPRIMA_VAC;
    m_horas.vacaciones = ConfigEmpresa().CVACACION;
    m_conceptos.Leer();
    m_ccostos.Leer();
    m_puestos.Leer();
    // When the caller passes no selection the listing makes and owns one, because the group totals
    // need it in any case.
    if (!m_sel) {
        m_propia = std::make_unique<ctlSeleccion>();
        m_sel = m_propia.get();
        m_sel->setReporte_OrdenDepartamental(true);
        m_sel->BeginConfig();
        m_sel->EndConfig();
    }
    // The groups close on level changes in every order; the totals event prints them only in the
    // departmental one.
    m_sel->Totales_Incializa();
    m_sel->setReporte_OrdenDepartamental(true);
    // The first row of the matrix holds the accumulated 1.0 of each employee, so its entry for the
    // level is the number of employees in the group.
    m_conexion = QObject::connect(m_sel, &ctlSeleccion::TOTALES, [this](const QString&, int nivel, const ctlSeleccion::Matriz& m) {
        totalesGrupo(nivel, long(m[0][size_t(nivel)]));
    });
}

// The connected lambda captures this, and a selection passed by the caller can outlive the
// listing; without disconnecting, a later total would call into a destroyed object.
ListadoPrenomina::~ListadoPrenomina()
{
    QObject::disconnect(m_conexion);
}

bool ListadoPrenomina::cancelado()
{
    return m_activo && m_p.Cancelado();
}

// Works once: empleado and fin also call it, and a start made earlier by the caller wins. To
// continue a report already open in the printer, it has to be called with continuar before the
// first employee.
void ListadoPrenomina::inicia(bool continuar)
{
    if (!m_activo || m_iniciado) return;
    m_iniciado = true;
    if (continuar) {
        // A continued report keeps the printer's document: it goes on with a new page and drops
        // the headings of the previous listing before setting its own.
        m_p.NuevaPagina();
        m_p.LimpiaEncabezado();
    } else {
        m_p.IniciaReporte();
    }
    m_p.Titulo(QStringLiteral("Prenómina del período, ") + m_periodo);
    if (m_edicion == Insta::kEdicionZeltamora) {
        // Each heading over the column its lines write to: the place numbers under "Horario",
        // the day's punches under "Registros".
        m_p.AgregaEncabezadoEn(QStringLiteral("  Clave  | Cl |             Nombre                ||   Fecha   |  Descripción  | Retardo| CCto|Depto |Horario        |Registros      |Puesto                  "),
                               {2, 12, 16, 0, 51, 66, 80, 89, 96, 102, 122, 132});
        m_p.AnchosColumnas(QStringLiteral("10,6,38,2,15,27,10,10,10,15,15"));
        return;
    }
    if (m_o.imprimirListado) {
        m_p.AgregaEncabezadoEn(QStringLiteral("  Clave  |  Nombre                             | Cc  | Dp    |Turno    |Hrs Norm.    |Hrs. Extras  |Hrs. ExtDesc |Vacac.  |Prima vac."),
                               {1, 11, 49, 55, 65, 72, 85, 100, 114, 123});
    } else {
        if (m_o.orden == 2) m_p.AgregaEncabezado(QStringLiteral("  Nómina    CC  DP "));
        // The shift, comment and position the lines print get the headings of their own.
        m_p.AgregaEncabezadoEn(QStringLiteral("  Clave  |  Nombre     |               | Conc.  |Descripción      |     Uni.| UniSec| Importe    |  Fecha   |"
                                              "Turno|Comentario|Puesto| Nomi| Cc |Dp|Cat |S e r i e"),
                               {1, 11, 0, 42, 50, 69, 80, 89, 96, 110, 126, 141, 171, 176, 180, 182, 186});
    }
    m_p.AnchosColumnas(QStringLiteral("18,33,8,8,40,8,10,12,15,10,10,10,10,10"));
}

// Employees without concepts are neither printed nor counted. One whose concepts are all 0 is
// counted in the totals although the concept listing prints no line for it.
void ListadoPrenomina::empleado(const EmpleadoCorrida& e)
{
    if (!m_activo || !e.conceptos || e.conceptos->empty()) return;
    inicia();
    const bool e751 = m_edicion == Insta::kEdicionZeltamora;
    // The key goes from the general level to the particular one, payroll number, cost centre and
    // department, and the groups break on it. Edition 751 leaves the department out.
    QString clave = QString::number(e.nnomi) + QLatin1Char(' ') + RutinasAsistencia::PadCero(e.ccto, m_anchoCc);
    if (!e751) clave += QLatin1Char(' ') + RutinasAsistencia::PadCero(e.depto, m_anchoDep);
    // Comes before any printing of this employee, so that the totals of a group that closes appear
    // above the next department's heading.
    m_sel->Totales_Acumula(clave, {1.0});
    if (!e751 && m_o.orden == 2) encabezadoDepartamento(e);
    if (m_o.imprimirListado) {
        lineaHoras(e);
        return;
    }
    bool primera = true;
    for (const ConceptoPrenomina& c : *e.conceptos) {
        // Edition 751 also lists the comment rows that carry no concept.
        const bool soloComentario = e751 && c.Concepto <= 0 && !c.Comentario.trimmed().isEmpty();
        if (c.Concepto <= 0 && !soloComentario) continue;
        // The name is written without ending the line, and the concept goes on the same line.
        // Further concepts leave that space blank unless repetirNombre is set.
        if (primera || m_o.repetirNombre) lineaEmpleado(e);
        primera = false;
        if (soloComentario) {
            m_p.Imprime(listadoprenomina::fecha(c.Fecha), 12, 53);
            m_p.Imprime(c.Comentario.trimmed(), 60, 70);
            m_p.SaltoLinea();
        } else if (e751) {
            lineaConcepto751(e, c);
        } else {
            lineaConcepto(e, c);
        }
    }
}

// Prints the heading when payroll number, cost centre or department differs from the last one
// printed. m_hayDepto forces it for the first employee, whose numbers have nothing to be compared
// with.
void ListadoPrenomina::encabezadoDepartamento(const EmpleadoCorrida& e)
{
    if (m_hayDepto && e.nnomi == m_nomiAnt && e.ccto == m_ccAnt && e.depto == m_depAnt) return;
    m_hayDepto = true;
    m_nomiAnt = e.nnomi;
    m_ccAnt = e.ccto;
    m_depAnt = e.depto;
    m_p.Estilo(11);
    m_p.Imprime(QString::number(e.nnomi), 4, 3);
    m_p.Imprime(RutinasAsistencia::PadCero(e.ccto, m_anchoCc), 3, 12);
    m_p.Imprime(RutinasAsistencia::PadCero(e.depto, m_anchoDep), 3, 16);
    m_p.Imprime(m_ccostos.Buscar(e.ccto, e.depto) ? m_ccostos.m_ICDNOM.trimmed() : QString(), 50, 20);
    // Restores the style the employee lines use; totalesGrupo changes and restores it in the same
    // way.
    m_p.Estilo(12);
    m_p.SaltoLinea(2);
}

void ListadoPrenomina::lineaEmpleado(const EmpleadoCorrida& e)
{
    if (m_edicion == Insta::kEdicionZeltamora) {
        m_p.Imprime(QString::number(e.ntrab), 8, 1, 1);
        m_p.Imprime(e.disp1, 3, 13);
        m_p.Imprime(e.nombre, 35, 16);
        return;
    }
    m_p.Imprime(QString::number(e.ntrab), 7, 1, 1);
    m_p.Imprime(e.nombre, 28, 13);
}

void ListadoPrenomina::lineaConcepto(const EmpleadoCorrida& e, const ConceptoPrenomina& c)
{
    // Written at the same column and width as the employee's name in lineaEmpleado.
    if (c.FaltaPerAnt) m_p.Imprime(QStringLiteral("Faltas Per/Ant"), 28, 13);
    m_p.Imprime(QString::number(c.Concepto), 6, 42, 1);
    m_p.Imprime(m_conceptos.ICNOM(c.Concepto), 20, 50);
    // In edition 120 these four concepts show three decimals, so 1.125 units print in full rather
    // than rounded to two.
    const bool tresDecimales = m_edicion == listadoprenomina::kEdicion120 && (c.Concepto == 4 || c.Concepto == 5 || c.Concepto == 62 || c.Concepto == 63);
    m_p.ImprimeNumero(c.Unidades, 7, tresDecimales ? 3 : 2, false, false, 71);
    // The column is printed as 0 when hours worked aren't sent, which keeps the line's layout the
    // same.
    m_p.ImprimeNumero(m_o.enviarHorasTrabajadas ? c.UnidadesSec : 0.0, 8, 2, false, false, 79);
    m_p.ImprimeNumero(c.Importe, 9, 2, false, false, 88);
    m_p.Imprime(listadoprenomina::fecha(c.Fecha), 12, 98);
    if (c.Turno > 0) {
        // The shift catalogue is loaded on the first concept that has a shift and kept for the
        // rest of the listing.
        if (!m_horario) {
            m_horario = std::make_unique<cHorario>();
            m_horario->Inicializa();
        }
        m_p.Imprime(m_horario->turno(c.Turno).nombre.trimmed() + QLatin1Char('-') + QString::number(c.Turno), 16, 102);
    } else {
        m_p.Imprime(QString(), 16, 102); // the columns after it stay under their headings
    }
    m_p.Imprime(c.Comentario, 15, 119);
    // The position is printed for labour class 1; the concept's own position takes precedence over
    // the employee's.
    if (e.clase == 1 && m_puestos.Buscar(c.Puesto > 0 ? c.Puesto : e.puesto)) m_p.Imprime(m_puestos.m_ISHDESC.trimmed(), 30, 135);
    if (!c.Comentario2.isEmpty()) m_p.Imprime(c.Comentario2, 0, 0);
    m_p.SaltoLinea();
}

// Edition 751's own line: no number or amounts; the day, its place and, without a comment, the position
// and the day's punches, else the comment cut over several lines.
void ListadoPrenomina::lineaConcepto751(const EmpleadoCorrida& e, const ConceptoPrenomina& c)
{
    m_p.Imprime(listadoprenomina::fecha(c.Fecha), 12, 53);
    m_p.Imprime(c.Descripcion, 15, 70);
    m_p.Imprime(c.Comentario2, 5, 82);
    m_p.Imprime(QString::number(c.Ccto), 3, 90);
    m_p.Imprime(QString::number(c.Depto), 3, 96);
    if (c.Comentario.trimmed().isEmpty()) {
        // The position and place numbers, each right in four characters, read as one group.
        QString lugar;
        // Numbers longer than four characters are cut, so the group stays at 16 characters, the
        // width it is printed in. Position 12, cost centre 5 and department 30 give "  12   5  30
        // 12".
        for (int v : {c.Puesto, c.Ccto, c.Depto, c.Puesto}) lugar += QString::number(v).rightJustified(4, QLatin1Char(' '), true);
        m_p.Imprime(lugar, 16, 0);
        QString checadas;
        // The punches are those of the day row with the concept's date; undated concepts leave the
        // column blank.
        if (e.dias && c.Fecha.isValid())
            for (const DiaPrenomina& d : *e.dias)
                if (d.Fecha == c.Fecha) checadas = d.ChecadasTexto;
        m_p.Imprime(checadas, 12, 122);
    } else {
        ImprimeComentario(m_p, c.Comentario);
    }
    m_p.SaltoLinea();
}

// Adds an employee's concepts into the five hour columns, without printing. Concepts that match
// none of the configured numbers are ignored, and an employee without a concept list gives zeros.
HorasListado sumaHorasListado(const EmpleadoCorrida& e, const ConceptosHoras& k)
{
    HorasListado h;
    if (!e.conceptos) return h;
    // An unset concept is 0 and must not match anything. The tests below are chained, so if two
    // settings hold the same number the first one takes the units.
    const auto es = [](int concepto, int configurado) { return configurado > 0 && concepto == configurado; };
    for (const ConceptoPrenomina& c : *e.conceptos) {
        if (c.Concepto <= 0) continue;
        if (es(c.Concepto, k.horasExtras)) {
            // Overtime without a date counts as worked on a rest day, since there is no day to
            // look up, and so does Saturday for payroll shift 3. Otherwise the day rows decide: 3
            // units on a working day and 2 on a rest day go to separate columns.
            bool descanso = !c.Fecha.isValid() || Sql::isZeroDate(c.Fecha) || (e.turnoNomi == 3 && c.Fecha.dayOfWeek() == Qt::Saturday);
            if (!descanso && e.dias)
                for (const DiaPrenomina& d : *e.dias)
                    if (d.Fecha == c.Fecha && d.EsDescanso) descanso = true;
            (descanso ? h.extrasDescanso : h.extras) += c.Unidades;
        } else if (es(c.Concepto, k.diasLaborados)) {
            // The days-worked concept counts days; its hours are its secondary units.
            h.normales += c.UnidadesSec;
        } else if (es(c.Concepto, k.primaVacacional)) {
            h.prima += c.Unidades;
        } else if (es(c.Concepto, k.vacaciones)) {
            h.vacaciones += c.Unidades;
        }
    }
    return h;
}

void ListadoPrenomina::lineaHoras(const EmpleadoCorrida& e)
{
    const HorasListado h = sumaHorasListado(e, m_horas);
    lineaEmpleado(e);
    m_p.Imprime(QString::number(e.ccto), 5, 50);
    m_p.Imprime(QString::number(e.depto), 5, 56);
    m_p.Imprime(QString::number(e.turnoNomi), 1, 67);
    // The two arrays run in parallel: the value at one position prints in the column at the same
    // position, under the headings that inicia sets for this listing.
    const int columnas[] = {75, 90, 106, 114, 127};
    const double valores[] = {h.normales, h.extras, h.extrasDescanso, h.vacaciones, h.prima};
    for (int i = 0; i < 5; ++i) m_p.ImprimeNumero(valores[i], 6, 2, false, false, columnas[i]);
    m_p.SaltoLinea();
}

// Receives the groups that close. Groups of fewer than two employees print no total, since it
// would repeat the single line above it.
void ListadoPrenomina::totalesGrupo(int nivel, long empleados)
{
    if (!m_activo) return;
    const bool departamental = m_o.orden == 2;
    // Outside the departmental order, group breaks mean nothing to the reader, so they stay silent
    // until granTotal raises the flag; after that only level 0, the general total, gets through.
    if (!m_totalesFinales && !departamental) return;
    if (empleados < 2) return;
    if (!departamental && nivel != 0) return;
    m_p.Estilo(11);
    if (departamental) {
        // Indexed by level, from 0 for the general total to 3 for the department; a level outside
        // that range prints a blank label.
        static const char* const etiquetas[] = {"Total General,       No. Empleados : ", "Total Nómina,        No. Empleados : ",
                                                "Total Ctro de costo, No. Empleados : ", "Total Departemento,  No. Empleados : "};
        m_p.Imprime(nivel >= 0 && nivel <= 3 ? QString::fromUtf8(etiquetas[nivel]) : QString(), 37, 13);
        m_p.ImprimeNumero(double(empleados), 4, 0, true, false, 53);
        m_p.SaltoLinea(2);
    } else {
        m_p.Imprime(QStringLiteral("Total General,       No. Empleados : "), 37, 16);
        m_p.ImprimeNumero(double(empleados), 4, 0, true, false, 53);
    }
    m_p.Estilo(12);
}

void ListadoPrenomina::granTotal(const TotalesConcepto& totales)
{
    // Has to be set before the next call, which raises the totals signal that totalesGrupo filters
    // with this flag.
    m_totalesFinales = true;
    m_sel->Totales_ImprimeGranTotal();
    m_p.NuevaPagina();
    // The concept table has headings of its own; the employee lines' headings don't fit it.
    m_p.LimpiaEncabezado();
    m_p.SaltoLinea();
    m_p.Imprime(QStringLiteral("**  T o t a l  G e n e r a l  **"), 0, 40);
    m_p.SaltoLinea();
    m_p.NuevaSeccion();
    m_p.Imprime(QStringLiteral("No."), 0, 1);
    m_p.Imprime(QStringLiteral("   Descripción                "), 0, 5);
    m_p.Imprime(QStringLiteral("Unidades     "), 0, 34); // ending where the amounts under them end
    m_p.Imprime(QStringLiteral("Importe       "), 0, 48);
    m_p.Imprime(QStringLiteral("No. Emp"), 0, 61);
    m_p.SaltoLinea();
    for (const TotalConcepto& t : totales.filas()) {
        // Comment rows and others without a concept number have no place in the table.
        if (t.Concepto <= 0) continue;
        m_p.Imprime(QString::number(t.Concepto), 3, 1, 1);
        m_p.Imprime(m_conceptos.ICNOM(t.Concepto), 23, 7);
        m_p.ImprimeNumero(t.Unidades, 12, 2, false, false, 30);
        m_p.ImprimeNumero(t.Importe, 12, 2, false, false, 43);
        m_p.ImprimeNumero(double(t.Empleados), 12, 0, false, false, 56);
        m_p.SaltoLinea();
    }
    // The signature lines go in the page footer, with the names in the first line, a blank one,
    // and the rules in the third.
    if (m_o.agregarFirmas) {
        m_p.PiePagina(QStringLiteral("              Elaboró                                  Revisó                                Aprobó                         Autorizó"), 1);
        m_p.PiePagina(QStringLiteral(" "), 2);
        m_p.PiePagina(QStringLiteral("       ----------------------                   ----------------------                ----------------------           ---------------------"), 3);
    }
}

// Closes the listing once the run is over. A cancelled run gets a message instead of totals and
// error list, but the report is still ended below.
void ListadoPrenomina::fin(const AvisosPrenomina& avisos, const TotalesConcepto& totales, bool cancelado)
{
    if (!m_activo) return;
    // A run in which no employee printed anything has not started the report yet; this gives it a
    // title and headings before the totals.
    inicia();
    if (cancelado) {
        MsgBox(QStringLiteral("Generación cancelada."), vbExclamation);
    } else {
        granTotal(totales);
        if (listaErrores && !avisos.avisos().empty()) {
            listaErrores(m_p, avisos);
            // The list is printed after the last employee: the clerk is told where to look.
            MsgBox(QStringLiteral("Se detectaron errores. La lista se encuentra en la última hoja."), vbInformation);
        }
    }
    // False when another listing follows in the same printer, so the document stays open for it.
    if (terminar) {
        m_p.TerminaReporte();
        // The cancel mark belongs to the printer, not to this listing; left set, it would make
        // cancelado answer true for the next report on it.
        m_p.setCancelado(false);
    }
}

// Writes one PDF with the pre-payroll of a supervisor's employees, one listing per payroll type.
// Any failure fills error, when given, and returns before the file is saved.
bool listadoPrenominaSupervisorPdf(QSqlDatabase& db, int supervisor, QDate desde, QDate hasta, const QString& rutaPdf, QString* error)
{
    const auto falla = [&](const QString& t) {
        if (error) *error = t;
        return false;
    };
    // The queries below don't receive db: they run on the open company's connection. A different
    // connection is refused because its data would not be what gets printed.
    if (!kv::hasCompanyConnection() || db.connectionName() != kv::cnn().connectionName())
        return falla(QStringLiteral("La conexión indicada no es la de la empresa abierta."));
    if (supervisor <= 0) return falla(QStringLiteral("Supervisor no válido."));
    if (!desde.isValid() || !hasta.isValid() || desde > hasta) return falla(QStringLiteral("Rango de fechas no válido."));
    // The payroll types of the supervisor's employees, each run on its current period.
    std::vector<int> tipos;
    {
        kv::FiltroEmpleados filtro {QString(), kv::FiltroEmpleados::Derechos::consulta()};
        QString sel = QString::number(supervisor);
        filtro.seleccion(QStringLiteral("NSUP1"), sel);
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT DISTINCT NNOMI FROM [CATALOGO EMPLEADOS]") + filtro.where() + QStringLiteral(" ORDER BY NNOMI"),
                                       filtro.valores(), kv::sql::Donde(listadoprenomina::kModulo, QStringLiteral("listadoPrenominaSupervisorPdf")));
        if (!rs.ok()) return falla(QStringLiteral("No se pudieron leer los empleados del supervisor."));
        for (; !rs.eof(); rs.moveNext()) {
            // The thousands of the payroll number give its type: 2099 / 1000 is 2. Several numbers
            // share a type, so it is added once, and the query's order leaves the types ascending.
            const int t = int(rs.toLong(QStringLiteral("NNOMI")) / 1000);
            if (t >= 1 && t <= tUsuarios::kTiposNomina && std::find(tipos.begin(), tipos.end(), t) == tipos.end()) tipos.push_back(t);
        }
    }
    if (tipos.empty()) return falla(QStringLiteral("El supervisor no tiene empleados."));

    // Shared by all the listings of the loop, which is what puts them in a single document.
    sPrinter impresora;
    impresora.ModoArchivo();
    bool abierto = false;
    for (size_t i = 0; i < tipos.size(); ++i) {
        OpcionesPrenomina o;
        o.tipoNomina = tipos[i];
        // The requested dates replace those of the type's current period, whose name is still used
        // in the title.
        o.fechaInicial = desde;
        o.fechaFinal = hasta;
        o.aplicarPeriodoModificado = true;
        o.selSupervisor = QString::number(supervisor);
        // Departmental order, which brings the department headings and the totals of each group.
        o.orden = 2;
        tCatPeriodos periodos;
        const QString nombre = periodos.Buscar(o.tipoNomina, Usuario().NOMINA_IPNO(o.tipoNomina)) ? periodos.IPNOM().trimmed() : QString();
        ListadoPrenomina listado(o, nombre, impresora);
        // Only the last type ends the report; with a single type the same listing starts and ends
        // it.
        listado.terminar = i + 1 == tipos.size();
        // Called here and not left to the first employee, because only this call says whether the
        // document is already open.
        listado.inicia(abierto);
        abierto = true;
        // Printing only: the options stay as the pre-payroll window stored them.
        CorridaPrenomina corrida(o);
        corrida.setGuardarOpciones(false);
        const CorridaPrenomina::Resultado r = corrida.Reporte(listado);
        // A cancelled run counts as a failure too: a PDF with some types missing is not saved.
        if (r != CorridaPrenomina::Terminada) return falla(QStringLiteral("No se pudo generar la prenómina del tipo de nómina ") + QString::number(o.tipoNomina) + QLatin1Char('.'));
    }
    if (!impresora.GuardarPDF(rutaPdf)) return falla(QStringLiteral("No se pudo guardar el archivo ") + rutaPdf + QStringLiteral(": ") + impresora.UltimoError());
    return true;
}

} // namespace kv::payroll
