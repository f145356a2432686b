/*
 * Prints the incidences in a layout that adds to the day rows an employee's letters, pre-payroll
 * movements and rest-day changes. ReporteZeltamora::imprimir reads those three sets into lists
 * sorted by employee, then opens one statement that gives the selected employees with or without
 * days. zelCorrida walks it: it points the lists at the employee's rows with busca(), prints his
 * sections once and then his days. The lists must be loaded before the walk, and busca() must run
 * before secciones(), because its result stays in the lists. Lines of the day kinds are counted,
 * those of the sections are not.
 */
#include "reports/verification/ReporteIncidencias751.h"

#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "payroll/prenomina/DiasIncidenciaReporte.h"
#include "reports/frame/RutinasHoras.h"

namespace kv::reports {

namespace {
const QString kZelModulo = QStringLiteral("REP_AUSMOVTOS");
namespace RA = RutinasAsistencia;
using zelCuentas = std::array<int, 5>;

// Copies each row as a list of fields in the order of the SELECT, so secciones() reads them by
// position and busca() expects the employee in field 0. Rows are appended, so the caller clears
// the list first. A result without rows is still a success; false means that the read failed.
bool zelCarga(ReporteZeltamora::Lista& l, const QString& sql, const QVariantList& valores, const QString& rutina)
{
    nRecordset rs = kv::sql::abrir(sql, valores, {kZelModulo, rutina});
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList f;
        for (int i = 0; i < rs.fieldCount(); ++i) f << rs.value(i);
        l.filas.push_back(f);
    }
    return true;
}

QString zelIncapacidad(int tipo)
{
    static const char* const nombres[] = {"Incap. x maternidad", "Incap. x Riesgo de trab.", "Enf. no profesional",
                                          "Cert. médico de lactancia", "Prob. riesgo de trabajo", "Inc. x Enf. Profesional"};
    // Types start at 1 and the array at 0, so type 3 is nombres[2], "Enf. no profesional"; a type
    // outside 1 to 6 gives an empty text.
    return tipo >= 1 && tipo <= 6 ? QString::fromUtf8(nombres[tipo - 1]) : QString();
}
} // namespace

// The cursor has to go back along with the rows: busca() looks at the row before it, and an old
// cursor could lie beyond a shorter new list.
void ReporteZeltamora::Lista::limpia()
{
    filas.clear();
    cursor = 0;
    primero = -1;
    cuantos = 0;
}

// Finds the employee's block by moving the cursor forward, which needs rows in ascending employee
// order. With rows of employees 3, 5, 5 and 8, busca(5) leaves primero at 1, cuantos at 2 and the
// cursor at 3; busca(8) goes on from there and finds row 3. Had busca(6) come instead, it would
// have stopped at once with primero -1 and cuantos 0.
void ReporteZeltamora::Lista::busca(long empleado)
{
    primero = -1;
    cuantos = 0;
    const int n = int(filas.size());
    if (n == 0) return;
    const auto emp = [&](int i) { return long(filas[size_t(i)].value(0).toLongLong()); };
    // A lower employee than the rows already passed (alphabetical and departmental orders, or
    // a search after the list ended): start again from the top.
    if (cursor > 0 && emp(cursor - 1) >= empleado) cursor = 0;
    // The cursor ends just after the employee's last row. Searching for him again, as filas() does
    // for each of his days, finds his own row before the cursor and so starts from the top; this
    // is why the test above includes equality.
    for (; cursor < n; ++cursor) {
        const long e = emp(cursor);
        if (e > empleado) break;
        if (e == empleado) {
            if (primero < 0) primero = cursor;
            ++cuantos;
        }
    }
}

bool ReporteZeltamora::CargarOficios(const QDate& del, const QDate& al, const QString& titulo)
{
    m_oficios.limpia();
    const auto per = getPeriodos(del, al, titulo);
    if (!per) return false;
    // The condition from getPeriodos() uses plain IP names, while this table's columns carry the
    // OFI_ prefix. The replacements run one after another, and no new name contains the text
    // searched for by a later one.
    QString c = per->condicion;
    c.replace(QStringLiteral("IPTIPO"), QStringLiteral("OFI_IPTIPO"))
        .replace(QStringLiteral("IPNO"), QStringLiteral("OFI_IPNO"))
        .replace(QStringLiteral("IPYEAR"), QStringLiteral("OFI_IPYEAR"));
    return zelCarga(m_oficios,
                    QStringLiteral("SELECT Ofi_EmpCve, Ofi_Fecha, Ofi_Cons, Ofi_Inicio, Ofi_Tipo, Ofi_Desc, Ofi_Comentario, Ofi_Oficio, "
                                   "Ofi_Modificado, Ofi_Usuario FROM [REGISTRO OFICIOS] WHERE ")
                        + c + QStringLiteral(" ORDER BY Ofi_EmpCve, Ofi_Fecha, Ofi_Cons"),
                    per->valores, QStringLiteral("CargarOficios"));
}

bool ReporteZeltamora::CargarPrenomina(const QDate& del, const QDate& al, const QString& titulo)
{
    m_prenomina.limpia();
    const auto per = getPeriodos(del, al, titulo);
    if (!per) return false;
    return zelCarga(m_prenomina,
                    QStringLiteral("SELECT ATRAB, ACONC, AIMPO, AUNSA, AINICIO, COMENTARIO, DOCTO, AMUSUARIO FROM [MOVIMIENTOS PRENOMINA] WHERE ")
                        + per->condicion + QStringLiteral(" ORDER BY ATRAB, AINICIO"),
                    per->valores, QStringLiteral("CargarPrenomina"));
}

// Chosen by MOV_FINI within the dates, without getPeriodos(). The employee must lead the order for
// busca() to work; within him the latest start is printed first.
bool ReporteZeltamora::CargarMovtos(const QDate& del, const QDate& al)
{
    m_movtos.limpia();
    return zelCarga(m_movtos,
                    QStringLiteral("SELECT MOV_EMPCVE, MOV_DIA, MOV_FECHA, MOV_FINI, MOV_USUARIO, MOV_TURNOS, MOV_DOCTO FROM [MOVIMIENTOS DESCANSOS] "
                                   "WHERE MOV_FINI BETWEEN ? AND ? ORDER BY MOV_EMPCVE, MOV_FINI DESC"),
                    {Sql::fechaParam(del), Sql::fechaParam(al)}, QStringLiteral("CargarMovtos"));
}

// Takes the first capture, by start date, whose range covers the day, with one query per call.
// When the read fails or finds nothing the default Vacacion is returned, and clases() still prints
// and counts the line.
ReporteZeltamora::Vacacion ReporteZeltamora::TextoVacacion(long empleado, const QDate& fecha)
{
    Vacacion v;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = ? AND VAC_FECHA <= ? AND VAC_FFIN >= ? "
                                                  "ORDER BY VAC_FECHA"),
                                   {qlonglong(empleado), Sql::fechaParam(fecha), Sql::fechaParam(fecha)}, {kZelModulo, QStringLiteral("TextoVacacion")});
    if (!rs.ok() || rs.eof()) return v;
    // The year less 2000: a day in 2024 gives y1 = 24 and y0 = 23. The labels follow Vac_Dias1 to
    // Vac_Dias10 and the first column above 0 wins, so with the first two at 0 and Vac_Dias3 at 4
    // the label is "Vac 1º 24".
    const QString y1 = QString::number(fecha.year() - 2000), y0 = QString::number(fecha.year() - 2001);
    const QString etiquetas[] = {QString::fromUtf8("Vac 1º ") + y0,   QString::fromUtf8("Vac 2º ") + y0,   QString::fromUtf8("Vac 1º ") + y1,
                                 QString::fromUtf8("Vac 2º ") + y1,   QString::fromUtf8("Q.Vac 1º ") + y0, QString::fromUtf8("Q.Vac 2º ") + y0,
                                 QString::fromUtf8("Q.Vac 1º ") + y1, QString::fromUtf8("Q.Vac 2º ") + y1, QStringLiteral("Q.Norm "),
                                 QStringLiteral("D.Eco ")};
    for (int i = 0; i < 10; ++i)
        if (rs.toDouble(QStringLiteral("Vac_Dias%1").arg(i + 1)) > 0) {
            v.etiqueta = etiquetas[i];
            break;
        }
    v.documento = rs.text(QStringLiteral("Vac_Docto"));
    v.usuario = int(rs.toLong(QStringLiteral("Vac_USUARIO")));
    v.comentario = rs.text(QStringLiteral("Vac_Comentario"));
    return v;
}

namespace {
// The statement: every selected employee with his day rows of the chosen kinds in the period (a
// row without one when he has none), in the chosen order.
QString zelSentencia(const QStringList& marcas, const kv::FiltroEmpleados& filtro, int orden)
{
    // Kinds and period are filtered inside the subquery. In the outer WHERE they would reject the
    // NULL day fields of the LEFT JOIN and drop the employees without days, who may still have
    // sections to print. The two dates are therefore bound before the filter's values.
    return QStringLiteral("SELECT RM.REG_FCH, CE.NTRAB, CE.NNOM, CE.NNOMI, CE.NCCTO, CE.NDEP, RM.REG_ESVAC, RM.REG_ESPER, RM.REG_ESINC, RM.REG_ESPESP, "
                          "RM.REG_ESSAN, CE.NDATOS_ADICIONALES, RM.REG_EMPCVE, CE.NDISP1 FROM [CATALOGO EMPLEADOS] AS CE LEFT JOIN "
                          "(SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE (")
        + marcas.join(QStringLiteral(" OR ")) + QStringLiteral(") AND REG_FCH BETWEEN ? AND ?) AS RM ON CE.NTRAB = RM.REG_EMPCVE")
        + (filtro.condicion().isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro.condicion())
        + (orden == verif::Alfabetico      ? QStringLiteral(" ORDER BY CE.NNOM, CE.NTRAB, RM.REG_FCH")
           : orden == verif::Departamental ? QStringLiteral(" ORDER BY CE.NCCTO, CE.NDEP, CE.NNOMI, CE.NTRAB, RM.REG_FCH")
                                           : QStringLiteral(" ORDER BY CE.NTRAB, RM.REG_FCH"));
}

// Goes through text, so a number kept in a text field with blanks around it is read too: " 12 "
// gives 12, while an empty or non-numeric value gives 0.
int zelNumero(const QVariant& v)
{
    return int(v.toString().trimmed().toLongLong());
}

// One run of the listing: its caches, the employee's lists, the department breaks, the open
// employee and the counts.
struct zelCorrida {
    const ReporteZeltamora::Opciones& o;
    nRecordset& rs;
    kv::payroll::DiasIncidenciaReporte& dias;
    ReporteZeltamora::Lista &oficios, &prenomina, &movtos;
    int* cuentas; // the report's, by Clase
    sPrinter& p = kv::printer();
    tCacheCCostos cctos;
    verif::NombreDepartamento nombreDepto {cctos};
    cHorario horario;
    CortesIncidencias cortes {p, nombreDepto, {2, 23, 63, 63}};
    long cc = 0, dep = 0; // the row's groups, on every detail line
    // The last employee whose name and whose sections were printed. empleado() is called once per
    // day, and these two keep both from being repeated.
    long ultimo = -1, ultimoSecciones = -1;
    bool hayFila = false;

    zelCorrida(const ReporteZeltamora::Opciones& op, nRecordset& r, kv::payroll::DiasIncidenciaReporte& d, ReporteZeltamora::Lista& of,
               ReporteZeltamora::Lista& pre, ReporteZeltamora::Lista& mov, int* c)
        : o(op), rs(r), dias(d), oficios(of), prenomina(pre), movtos(mov), cuentas(c)
    {
        cctos.Leer();
        horario.Leer();
    }
    void siguiente();
    void cuenta(ReporteIncidencias::Clase c);
    void documento();
    // A detail line: date and description, then (unless corta) cost centre, department, folio
    // and user; the comment on a line of its own when it is not blank.
    void linea(const QVariant& fecha, const QString& descripcion, bool corta, const QString& folio = QString(), int anchoFolio = 20,
               int usuario = 0, const QString& comentario = QString(), int anchoComentario = 30)
    {
        p.Imprime(RA::Date2Str(fecha.toDate(), 14), 14, 50);
        p.Imprime(descripcion, 30, 64);
        if (!corta) {
            p.Imprime(RA::PadCero(qlonglong(cc), 3), 3, 95);
            p.Imprime(RA::PadCero(qlonglong(dep), 3), 3, 99);
            p.Imprime(folio, anchoFolio, 103);
            p.Imprime(Usuario().USER_NAME(usuario), 20, 124);
        }
        p.SaltoLinea();
        // The comment goes to column 103, below the folio and under the heading "Observ."; a
        // comment of blanks takes no line.
        if (!comentario.trimmed().isEmpty()) {
            p.Imprime(comentario, anchoComentario, 103);
            p.SaltoLinea();
        }
    }
    // The employee's letters, pre-payroll movements and rest-day changes.
    void secciones(bool conDias);
    // The kinds of one day row, each on its line, in their printing order.
    void clases(long e, const QVariant& fecha);
    // An employee's row: his sections, then (when the row has a day) the kinds of his days.
    void empleado(long e, bool conDia);
    void filas();
    // The department order's closing totals, or the listing's counts per kind.
    void totales();
};

void zelCorrida::siguiente()
{
    rs.moveNext();
    hayFila = !rs.eof();
}

// Keeps the group's and the run's counts in step. clases() calls it for each line it prints and
// secciones() doesn't, so a department with sections but no days has no total.
void zelCorrida::cuenta(ReporteIncidencias::Clase c)
{
    ++cortes.suma().c[size_t(c)];
    ++cuentas[c];
}

void zelCorrida::documento()
{
    p.IniciaReporte();
    p.Titulo(o.titulo);
    p.FechaEncabezado(QString());
    // Heading cells as wide as the body's columns, so each title sits over its column.
    p.AnchosColumnas(QStringLiteral("10,4,35,14,31,4,4,21,20"));
    // The first seven widths, 10 + 4 + 35 + 14 + 31 + 4 + 4, add up to 102, so the folio starts at
    // column 103 and, 21 further on, the user at 124, where linea() prints them. A width changed
    // here needs its column changed there.
    p.AgregaEncabezado(QString::fromUtf8("Empleado |CL |N o m b r e                       |F e c h a    |Descripción                   |Cc |Dp "
                                         "|Folio/Oficio        |Usuario            "));
    p.AgregaEncabezado(QStringLiteral("         |   |                                  |             |                              |   |   "
                                      "|Observ.             |                   "));
}

// Fields are read by their place in the SELECT of each Cargar method, so a column inserted there
// shifts the numbers used here. The lists must already stand at this employee, as filas() leaves
// them. conDias narrows the folio of the letters from 20 to 15.
void zelCorrida::secciones(bool conDias)
{
    for (int i = 0; i < oficios.cuantos; ++i) {
        const QVariantList& f = oficios.fila(i);
        linea(f[1], f[5].toString(), false, f[7].toString(), conDias ? 15 : 20, f[9].toInt(), f[6].toString());
    }
    for (int i = 0; i < prenomina.cuantos; ++i) {
        const QVariantList& f = prenomina.fila(i);
        long tipo = 0;
        linea(f[4], RA::PermisoNombreCorto(f[1].toLongLong(), tipo, true), false, f[6].toString(), 20, zelNumero(f[7]), f[5].toString());
    }
    for (int i = 0; i < movtos.cuantos; ++i) {
        const QVariantList& f = movtos.fila(i);
        const int s = zelNumero(f[5]);
        linea(f[3], RA::PadL(QString::number(s) + QStringLiteral(" - ") + horario.Nombre(s), 20) + QStringLiteral("  ") + f[1].toString(),
              false, f[6].toString(), 20, zelNumero(f[4]));
    }
}

void zelCorrida::clases(long e, const QVariant& fecha)
{
    const QDate dia = fecha.toDate();
    if (rs.toLong(QStringLiteral("REG_ESINC")) == 1) {
        kv::payroll::IncapacidadDia inc;
        dias.LeerIncapacidades(e, dia, inc);
        // The incapacity's serie goes out as the folio and its docto as the comment on the next
        // line.
        linea(fecha, zelIncapacidad(inc.tipo), false, inc.serie, 20, inc.usuario, inc.docto);
        cuenta(ReporteIncidencias::Incapacidades);
    }
    if (rs.toLong(QStringLiteral("REG_ESPER")) == 1) {
        linea(fecha,
              dias.LeerPermisos(e, dia) == kv::payroll::DiasIncidenciaReporte::ConGoce ? QStringLiteral("Permiso con goce")
                                                                                       : QStringLiteral("Permiso sin goce"),
              true);
        cuenta(ReporteIncidencias::Permisos);
    }
    if (rs.toLong(QStringLiteral("REG_ESSAN")) == 1) {
        linea(fecha, QString::fromUtf8("Sanción"), true);
        cuenta(ReporteIncidencias::Sanciones);
    }
    if (rs.toLong(QStringLiteral("REG_ESVAC")) > 0) {
        const ReporteZeltamora::Vacacion v = ReporteZeltamora::TextoVacacion(e, dia);
        linea(fecha, v.etiqueta, false, v.documento.trimmed() == QLatin1String("0") ? QString() : v.documento, 20, v.usuario, v.comentario,
              20);
        cuenta(ReporteIncidencias::Vacaciones);
    }
    if (rs.toLong(QStringLiteral("REG_ESPESP")) > 0) {
        QString comentario;
        long tipo = 0;
        const int clave = RA::ClaveIncapacidad(e, dia, comentario);
        linea(fecha, QStringLiteral("Per. Esp: ") + RA::PermisoNombreCorto(clave, tipo, true), false, QString(), 20, 0, comentario);
        cuenta(ReporteIncidencias::PermisosEspeciales);
    }
}

// Moves past the rows it prints, so filas() must not advance after calling it.
void zelCorrida::empleado(long e, bool conDia)
{
    if (e != ultimo) {
        verif::finLinea(p);
        p.ImprimeNumero(e, 8, 0, false, false, 1);
        p.Imprime(rs.text(QStringLiteral("NDISP1")), 3, 11);
        p.Imprime(verif::nombreEmpleado(rs), 35, 15);
        ultimo = e;
    }
    // An employee without days has a single row from the LEFT JOIN, so one move is enough to leave
    // him once his sections are printed.
    if (!conDia) {
        secciones(false);
        ultimoSecciones = e;
        if (oficios.cuantos + prenomina.cuantos > 0) p.SaltoLinea();
        siguiente();
        return;
    }
    if (e != ultimoSecciones) {
        secciones(true);
        ultimoSecciones = e;
    }
    const QVariant fecha = rs.value(QStringLiteral("REG_FCH"));
    const QDate dia = fecha.toDate();
    while (hayFila && long(rs.toLong(QStringLiteral("NTRAB"))) == e && rs.toDate(QStringLiteral("REG_FCH")) == dia) {
        clases(e, fecha);
        siguiente();
    }
}

void zelCorrida::filas()
{
    hayFila = !rs.eof();
    while (hayFila) {
        if (verif::cancelado(p)) break;
        if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2)) {
            siguiente();
            continue;
        }
        const long e = long(rs.toLong(QStringLiteral("NTRAB")));
        cc = long(rs.toLong(QStringLiteral("NCCTO")));
        dep = long(rs.toLong(QStringLiteral("NDEP")));
        // Searched on each pass, also for further days of the same employee, so that cuantos is
        // his in the test below and in secciones().
        oficios.busca(e);
        prenomina.busca(e);
        movtos.busca(e);
        // REG_EMPCVE comes from the joined side, so it is NULL without a day row and is read here
        // as 0. When the three lists have nothing for him either, the employee is skipped before
        // the breaks and opens no department heading.
        const bool conDia = rs.toLong(QStringLiteral("REG_EMPCVE")) != 0;
        if (!conDia && oficios.cuantos + prenomina.cuantos + movtos.cuantos == 0) {
            siguiente();
            continue;
        }
        if (o.orden == verif::Departamental) cortes.fila(long(rs.toLong(QStringLiteral("NNOMI"))), cc, dep);
        empleado(e, conDia);
    }
}

// The department order prints its totals as the groups close. The other orders print the run's
// counts through ReporteIncidencias::imprimeClases(), so both listings show the kinds in the same
// order.
void zelCorrida::totales()
{
    if (o.orden == verif::Departamental) {
        cortes.cierra();
        return;
    }
    verif::finLinea(p);
    zelCuentas todo {};
    for (int i = 0; i < 5; ++i) todo[size_t(i)] = cuentas[i];
    ReporteIncidencias::imprimeClases(p, todo, 63);
}
} // namespace

bool ReporteZeltamora::imprimir(Opciones& o)
{
    for (int& c : m_cuentas) c = 0;
    if (!periodoCorrecto(o.inicio, o.fin, o.titulo)) return false;
    QStringList k;
    // These conditions carry no RM prefix because they stand inside the subquery, which receives
    // that alias only outside its parentheses.
    if (o.mostrar[ReporteIncidencias::Vacaciones]) k << QStringLiteral("REG_ESVAC > 0");
    if (o.mostrar[ReporteIncidencias::Incapacidades]) k << QStringLiteral("REG_ESINC = 1");
    if (o.mostrar[ReporteIncidencias::Permisos]) k << QStringLiteral("REG_ESPER = 1");
    if (o.mostrar[ReporteIncidencias::Sanciones]) k << QStringLiteral("REG_ESSAN = 1");
    if (o.mostrar[ReporteIncidencias::PermisosEspeciales]) k << QStringLiteral("REG_ESPESP = 1");
    if (k.isEmpty()) {
        kv::MsgBox(QStringLiteral("Marque al menos un tipo de incidencia en \"Mostrar\"."), kv::vbExclamation, o.titulo);
        return false;
    }
    kv::FiltroEmpleados filtro(QStringLiteral("CE"), kv::FiltroEmpleados::Derechos::consulta());
    if (o.imprimir == verif::Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    if (o.imprimir == verif::Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    agregaDepartamento(o.depto, o.cuentaDepto);
    if (!filtrar(filtro, o.intervalos(), o.titulo)) return false;
    // The lists are read before the main statement and before documento(), so a failure in one of
    // them ends the run with no report begun.
    if (!CargarPrenomina(o.inicio, o.fin, o.titulo) || !CargarOficios(o.inicio, o.fin, o.titulo) || !CargarMovtos(o.inicio, o.fin))
        return false;
    QVariantList valores {Sql::fechaParam(o.inicio), Sql::fechaParam(o.fin)};
    valores += filtro.valores();
    nRecordset rs = kv::sql::abrir(zelSentencia(k, filtro, o.orden), valores, {kZelModulo, QStringLiteral("ReporteZeltamora")});
    if (!rs.ok()) return false;
    kv::payroll::DiasIncidenciaReporte dias;
    if (!dias.cargar(o.fin, kZelModulo)) return false;
    zelCorrida c(o, rs, dias, m_oficios, m_prenomina, m_movtos, m_cuentas);
    c.documento();
    c.filas();
    c.totales();
    c.p.TerminaReporte();
    return true;
}

} // namespace kv::reports
