/*
 * Prints the incapacity certificates of [REGISTRO VACACIONES] for a period, as a plain listing or
 * as edition 751's, which can also fill a Word document. Both runs check the selection, build one
 * statement with incSentencia and walk its rows with an incCorrida, which relies on an employee's
 * rows standing together. The run counts through references straight into the verifier's counters.
 * In the department order a row goes through grupo() before its employee is printed. cierre() ends
 * the printed report, and the Word document is completed after it.
 */
#include "reports/verification/VerificadorIncapacidades.h"

#include "controls/ArchivoPrivado.h"
#include "controls/nConnection.h"
#include "core/DataFolder.h"
#include "core/DocxEditor.h"
#include "core/FiltroEmpleados.h"
#include "core/GlobalesArchivos.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tUsuarios.h"
#include "core/uFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace kv::reports {

namespace {
const QString kIncModulo = QStringLiteral("REP_INCAPACIDADES");
namespace RA = RutinasAsistencia;

// Looks the code up in the pairs from first to last; the texts are UTF-8 literals.
QString incTexto(int codigo, std::initializer_list<std::pair<int, const char*>> textos)
{
    for (const auto& t : textos)
        if (t.first == codigo) return QString::fromUtf8(t.second);
    // A code without a text prints as an empty cell, so an unknown value in a row does not stop
    // the listing.
    return QString();
}

// The statement of both layouts: incapacities of the period by capture or start date, the
// filter's selection, in the chosen order.
QString incSentencia(const VerificadorIncapacidades::Opciones& o, const kv::FiltroEmpleados& filtro, const QString& columnas,
                     QVariantList& valores)
{
    // The left join keeps certificates whose employee is not in the catalogue; their CE columns
    // come back null. The columns the caller passes are those that only its own layout prints or
    // tests.
    QString sql = QStringLiteral(" SELECT MA.*, NNOM, NCCTO, NDEP, NNOMI, NVIGENTE, ") + columnas
                  + QStringLiteral(" FROM [REGISTRO VACACIONES] AS MA LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = MA.REG_EMPCVE "
                                   " WHERE (MA.REG_TIPOMOVTO = 1) AND ")
                  + (o.filtroFecha == VerificadorIncapacidades::FechaInicio ? QStringLiteral("REG_FECHAAPLI") : QStringLiteral("REG_FECHA"))
                  + QStringLiteral(" BETWEEN ? AND ?");
    // The values must follow the order of the question marks: the two dates first, then the
    // filter's. BETWEEN takes in both end dates.
    valores = {Sql::fechaParam(o.inicio), Sql::fechaParam(o.fin)};
    if (!filtro.condicion().isEmpty()) {
        sql += QStringLiteral(" AND ") + filtro.condicion();
        valores += filtro.valores();
    }
    // Rows whose employee is gone sort as they print, with zeros and no name, on both engines.
    sql += o.orden == verif::Alfabetico ? QStringLiteral(" ORDER BY COALESCE(NNOM, ''), MA.REG_EMPCVE, REG_FECHA ASC")
           : o.orden == verif::Departamental
               ? QStringLiteral(" ORDER BY COALESCE(NNOMI, 0), COALESCE(NCCTO, 0), COALESCE(NDEP, 0), MA.REG_EMPCVE, REG_FECHA ASC")
               : QStringLiteral(" ORDER BY MA.REG_EMPCVE, REG_FECHA ASC");
    // Each order has REG_EMPCVE before the date, so an employee's rows are adjacent and namesakes
    // stay apart in the alphabetical one. Without it the loops would print an employee again each
    // time his number came back.
    return sql;
}

// The department order's group header: payroll, cost centre, department and the department's
// full name, on a new page when fewer than six lines are left. Edition 751 prints cost centre and
// department two wide and the name two columns further left.
void incEncabezadoDepto(sPrinter& p, long nomi, long cc, long dep, const QString& nombre, bool ed751)
{
    // The same widths are used for cost centre and department; payroll stays four wide in both
    // editions.
    const int ancho = ed751 ? 2 : 3;
    if (p.LineasRestantes() < 6) p.NuevaPagina();
    verif::finLinea(p);
    p.Estilo(11);
    p.ImprimeNumero(nomi, 4, 0, false, false, 0, 1);
    p.ImprimeNumero(cc, ancho, 0, false, false, 0, 1);
    p.ImprimeNumero(dep, ancho, 0, false, false, 0, ed751 ? 2 : 1);
    p.Imprime(nombre, 37, ed751 ? 13 : 15);
    verif::finLinea(p);
    p.Estilo(12);
}

// What both layouts share in a run: the department breaks with their counts, the open employee
// and the report's counts.
struct incCorrida {
    // The members are built in the order declared here: nombreDepto needs cctos, and corte needs p
    // and final. Keep those three above the members that use them.
    bool departamental;
    // References to the verifier's own counters, so its incapacidades() and empleados() need no
    // copying after the run.
    int &incapacidades, &empleados;
    sPrinter& p = kv::printer();
    tCacheCCostos cctos;
    verif::NombreDepartamento nombreDepto {cctos};
    bool final = false; // the department order's closing totals
    verif::CorteCuentas corte {verif::imprimeTotales(p, final)};
    // The last employee printed; -1 stands for none yet, so the first row opens its employee.
    long ultimo = -1;

    incCorrida(bool dep, int& inc, int& emp) : departamental(dep), incapacidades(inc), empleados(emp) { cctos.Leer(); }
    // The breaks before a row of the department order; whether its department's header is due.
    bool grupo(long nomi, long cc, long dep);
    // An incapacity printed: counted in the listing and its department.
    void cuenta();
    // The end of both layouts: the department order's closing totals, or the counts of the listing.
    void cierre();
};

bool incCorrida::grupo(long nomi, long cc, long dep)
{
    // Outside the department order the breaks are never fed, and no header is asked for.
    if (!departamental) return false;
    // The header is asked about before fila() takes the row's keys, while the break still stands
    // at the previous row.
    const bool encabezado = verif::pideEncabezado(corte, {nomi, cc, dep});
    corte.fila({nomi, cc, dep});
    return encabezado;
}

void incCorrida::cuenta()
{
    ++incapacidades;
    // The department's sum goes up with the report's count, so both hold the same certificates. In
    // the other orders cierre() prints the plain counter and not this sum.
    corte.suma() += 1;
}

void incCorrida::cierre()
{
    // With nothing counted the totals are left out, but the report is still ended below. The
    // department order asks the break for its count, the others the report's counter.
    if (departamental ? verif::cuentaCentro(corte) > 0 : incapacidades > 0) {
        verif::finLinea(p);
        if (departamental) {
            // Set before the breaks are closed, because the totals printed by cierraTodo() depend
            // on it.
            final = true;
            corte.cierraTodo();
        } else {
            p.Imprime(QStringLiteral("Total incapacidades :") + QString::number(incapacidades), 25, 30);
            p.Imprime(QStringLiteral("Empleados :") + QString::number(empleados), 15, 55);
            p.SaltoLinea();
        }
    }
    p.TerminaReporte();
}

// The period the right way round and "Incapacidades" marked: only incapacities are listed, so
// "Vacaciones" alone chooses no rows.
bool incSeleccionValida(const VerificadorIncapacidades::Opciones& o)
{
    // The period is checked first, so a run with both mistakes shows the message about the dates
    // and stops there.
    if (!periodoCorrecto(o.inicio, o.fin, o.titulo)) return false;
    if (!o.incapacidades) {
        kv::MsgBox(QStringLiteral("Marque \"Incapacidades\" en \"Mostrar\": el verificador lista las incapacidades capturadas."),
                   kv::vbExclamation, o.titulo);
        return false;
    }
    return true;
}

} // namespace

QString VerificadorIncapacidades::tipo(int codigo)
{
    // The codes have gaps: 8, 9 and 10 give an empty text. Edition 751 names some codes
    // differently, see tipo751.
    return incTexto(codigo, {{1, "Inc. x Maternidad"},
                             {2, "Inc. x Riesgo de Trab."},
                             {3, "Inc. x Enf. Gral."},
                             {4, "Inc. Interna"},
                             {5, "Inc. de Trayecto"},
                             {6, "Inc. x Enf. Profesional"},
                             {7, "Inc. x Enf. Gral. > 4 días"},
                             {11, "Inc. x Licencia 140 Bis"}});
}

QString VerificadorIncapacidades::secuela(int codigo)
{
    // Code 0 has a text of its own here, so a certificate without a sequel prints "Ninguna" and
    // not a blank.
    return incTexto(codigo, {{0, "Ninguna"},
                             {1, "Incapacidad temporal"},
                             {2, "Valuación inicial provisional"},
                             {3, "Valuación inicial definitiva"},
                             {4, "Defunción"},
                             {5, "Recaída"},
                             {6, "Valuación post. a la fecha de alta"},
                             {7, "Revaluación provisional"},
                             {8, "Recaida sin alta médica"},
                             {9, "Revaluación definitiva"}});
}

QString VerificadorIncapacidades::control(int codigo)
{
    // Shared by both listings, unlike the kind codes, which have one table per edition.
    return incTexto(codigo, {{0, "Ninguna"},
                             {1, "Única"},
                             {2, "Inicial"},
                             {3, "Subsecuente"},
                             {4, "Alta médica o ST-2"},
                             {5, "Valuación o ST-3"},
                             {6, "Defunción o ST-3"},
                             {7, "Prenatal"},
                             {8, "Enlace"},
                             {9, "Postnatal"}});
}

void VerificadorIncapacidades::marcaMostrar(Opciones& o, int n)
{
    // The options already carry the click when this runs. If it cleared the last box, the same box
    // is marked again: with only "Vacaciones" marked, a click on it (n = 0) leaves it marked.
    if (!o.vacaciones && !o.incapacidades) (n == 0 ? o.vacaciones : o.incapacidades) = true;
    QString t = (o.vacaciones ? QStringLiteral("Vacaciones") : QString()) + (o.incapacidades ? QStringLiteral("/Incapacidades") : QString());
    // The slash belongs to the second word, so "Incapacidades" alone arrives as "/Incapacidades"
    // and loses it; with both marked the text is "Vacaciones/Incapacidades".
    if (t.startsWith(QLatin1Char('/'))) t.remove(0, 1);
    o.titulo = QStringLiteral("Reporte de captura de ") + t;
}

void VerificadorIncapacidades::leeOpciones(Opciones& o)
{
    const int usuario = Usuario().USER_ID;
    const QString valor = RA::RegisterGet(QStringLiteral("REP_INCFG") + QString::number(usuario));
    // Only a blank value counts as nothing saved. A user who cleared "Usuarios" has "1|" stored,
    // which is not blank, so the 20-24 default does not come back for him.
    if (valor.trimmed().isEmpty()) {
        o.filtroFecha = FechaCaptura;
        o.usuarios = usuario >= 20 && usuario <= 24 ? QStringLiteral("20-24") : QString();
        return;
    }
    // The stored form is the filter's number, a bar and the users: "2|20-24" gives the start date
    // and users 20-24. A missing part reads as an empty text.
    const QStringList partes = valor.split(QLatin1Char('|'));
    const int filtro = int(RA::dval(partes.value(0)));
    // A number other than 2 falls back to the capture date, so a damaged value cannot select an
    // unknown filter.
    o.filtroFecha = filtro == FechaInicio ? FechaInicio : FechaCaptura;
    o.usuarios = partes.value(1);
}

bool VerificadorIncapacidades::guardaOpciones(const Opciones& o)
{
    // The parts are written in the order leeOpciones splits them; changing one means changing the
    // other.
    return RA::RegisterPut(QStringLiteral("REP_INCFG") + QString::number(Usuario().USER_ID),
                           QString::number(o.filtroFecha) + QLatin1Char('|') + o.usuarios);
}

bool VerificadorIncapacidades::imprimir(Opciones& o)
{
    // Cleared before the checks, so a refused run does not leave the counts of the one before.
    m_incapacidades = m_empleados = 0;
    if (!incSeleccionValida(o)) return false;
    agregaDepartamento(o.depto, o.cuentaDepto);
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    if (!filtrar(filtro, o.intervalos(), o.titulo)) return false;
    QVariantList valores;
    const QString sql = incSentencia(o, filtro, QStringLiteral("NPUESTO_DESC"), valores);
    const bool departamental = o.orden == verif::Departamental;
    // The module and routine names only label the query; they do not change its rows.
    nRecordset rs = kv::sql::abrir(sql, valores, {kIncModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    incCorrida c(departamental, m_incapacidades, m_empleados);
    sPrinter& p = c.p;
    verif::iniciaDocumento(p, o);
    p.AgregaEncabezado(QStringLiteral("NOMI  CC  Dp  Empleado N o m b r e                                    Puesto                                                               "));
    p.AgregaEncabezado(QStringLiteral("                       Fecha        Días  R a m o     -     T i p o   S e c u e l a  C o n t r o l  Fec. inicio - Fec. fin    S e r i e    "));
    for (; !rs.eof(); rs.moveNext()) {
        // A cancelled run leaves the loop but still goes through cierre(), so the report is ended
        // with the counts reached so far, and the method returns true.
        if (verif::cancelado(p)) break;
        const long nomi = long(rs.toLong(QStringLiteral("NNOMI")));
        const long cc = long(rs.toLong(QStringLiteral("NCCTO")));
        const long dep = long(rs.toLong(QStringLiteral("NDEP")));
        // Rows of the wrong status are skipped before grupo(), so they neither open a department
        // nor count in its totals.
        if (!pasaEstatus(o.imprimir, rs.value(QStringLiteral("NVIGENTE")))) continue;
        const bool encabezado = c.grupo(nomi, cc, dep);
        const long empleado = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        // The employee's heading is printed once, at his first row. A department header can only
        // be due together with it, since the department comes from the employee's own record.
        if (empleado != c.ultimo) {
            verif::finLinea(p);
            if (encabezado) incEncabezadoDepto(p, nomi, cc, dep, c.nombreDepto(cc, dep), false);
            if (departamental) {
                // The group header already shows payroll, cost centre and department. The 13
                // blanks take their place (4 + 1, 3 + 1 and 3 + 1), so the employee number keeps
                // its column.
                p.Espacios(13);
            } else {
                p.ImprimeNumero(nomi, 4, 0, false, false, 0, 1);
                p.ImprimeNumero(cc, 3, 0, false, false, 0, 1);
                p.ImprimeNumero(dep, 3, 0, false, false, 0, 1);
            }
            p.ImprimeNumero(empleado, 9, 0, false, false, 0, 1);
            p.Imprime(verif::nombreEmpleado(rs), 43);
            p.Espacios(4);
            // A null name means the join found no employee; the job column then says so in place
            // of a description.
            p.Imprime(rs.isNull(QStringLiteral("NNOM")) ? QStringLiteral("No existe empleado") : rs.text(QStringLiteral("NPUESTO_DESC")), 30);
            p.SaltoLinea();
            c.ultimo = empleado;
            ++m_empleados;
        }
        p.Imprime(RA::Date2Str(rs.toDate(QStringLiteral("REG_FECHA")), 12), 9, 24);
        // The fraction is cut off: 2.5 days print as 2, and 0.5 becomes 0 and is treated as no
        // days.
        const long dias = long(rs.toDouble(QStringLiteral("REG_DIAS")));
        // Without days there is no end date to work out: the line shows its capture date alone and
        // the certificate is not counted, though its employee is.
        if (dias > 0) {
            const QDate aplica = rs.toDate(QStringLiteral("REG_FECHAAPLI"));
            p.ImprimeNumero(dias, 4, 0, false, false, 37);
            p.Imprime(tipo(int(rs.toLong(QStringLiteral("REG_TIPOINC")))), 25, 43);
            p.Imprime(secuela(int(rs.toLong(QStringLiteral("REG_SECUELA")))), 13, 71);
            p.Imprime(control(int(rs.toLong(QStringLiteral("REG_CONTROL")))), 13, 86);
            p.Imprime(RA::Date2Str(aplica, 12), 11, 101);
            // The first day counts as a day of leave, hence the minus one: 3 days from 10 March
            // end on 12 March.
            p.Imprime(RA::Date2Str(aplica.addDays(dias - 1), 12), 11, 115);
            p.Imprime(rs.text(QStringLiteral("REG_SERIE")), 11, 127);
            c.cuenta();
        }
        p.SaltoLinea();
    }
    c.cierre();
    return true;
}

QString VerificadorIncapacidades::tipo751(int codigo)
{
    // Edition 751's own table: 3, 4 and 5 read differently from tipo(), 10 has a text and 11 has
    // none.
    return incTexto(codigo, {{1, "Inc. x Maternidad"},
                             {2, "Inc. x Riesgo de Trab."},
                             {3, "Enf. no profesional"},
                             {4, "Cert. médico de lactancia"},
                             {5, "Prob. riesgo de trabajo"},
                             {6, "Inc. x Enf. Profesional"},
                             {7, "Inc. x Enf. Gral. > 4 días"},
                             {10, "Sin clasificar"}});
}

QString VerificadorIncapacidades::plantilla(Word w)
{
    // Anything but Relacion gives the letter's template, SinWord included, so rule that out first,
    // as incAbreWord does.
    return kv::dataFile(w == Relacion ? QStringLiteral("FTORELINC2018.docx") : QStringLiteral("FTOOFICIOINC2018.docx"));
}

QString VerificadorIncapacidades::nombreDocx(const QString& archivo)
{
    // "LISTA.DOCX" comes back unchanged because the comparison ignores case; another extension, or
    // none, is replaced by .docx.
    if (uFiles::GetExtension(archivo).compare(QLatin1String("docx"), Qt::CaseInsensitive) == 0) return archivo;
    return uFiles::GetFileNom(archivo) + QStringLiteral(".docx");
}

namespace {
// The Word document of edition 751: the template copied onto the chosen file and opened. False
// (after a message, or with no name given) when the run must not go on.
bool incAbreWord(VerificadorIncapacidades::Opciones751& o, std::optional<DocxEditor>& doc)
{
    // No document is wanted: the run goes on with doc empty, which imprime751 later reads as no
    // Word work.
    if (o.word == VerificadorIncapacidades::SinWord) return true;
    if (o.documento.trimmed().isEmpty()) return false;
    // The completed name is written back to the options, since cierraWord opens the document by it
    // at the end.
    o.documento = VerificadorIncapacidades::nombreDocx(o.documento.trimmed());
    const QString fuente = VerificadorIncapacidades::plantilla(o.word);
    // The template is looked for before the old document is removed, so a missing template does
    // not cost the user his existing file.
    if (!QFileInfo::exists(fuente)) {
        kv::MsgBox(QStringLiteral("No se encontró la plantilla de Word '%1'.").arg(QDir::toNativeSeparators(fuente)), kv::vbExclamation, o.titulo);
        return false;
    }
    // The document gets the employees' incapacities: for the user alone, whatever the template's mode.
    QFile::remove(o.documento);
    if (!kv::copiaPrivada(fuente, o.documento)) {
        kv::MsgBox(QStringLiteral("No se pudo escribir el archivo '%1'.").arg(QDir::toNativeSeparators(o.documento)), kv::vbExclamation, o.titulo);
        return false;
    }
    doc.emplace();
    if (!doc->open(o.documento)) {
        kv::MsgBox(doc->error(), kv::vbExclamation, o.titulo);
        return false;
    }
    return true;
}

// One run of edition 751's listing and its Word relation: the employee's part (once above his
// incapacities, or on each line when horizontal) and the table row he owns.
struct incCorrida751 : incCorrida {
    const VerificadorIncapacidades::Opciones751& o;
    nRecordset& rs;
    DocxEditor* doc; // the relation or letter, or none
    bool horizontal;
    int ancho, desplaza; // the name's width; the incapacity's columns after the repeated employee
    // Row 1 is the table's heading. The first employee moves this to 2, and fila - 1 is then his
    // running number.
    int fila = 1;        // the Word table row the current employee owns
    // Once a Word step fails, the later ones are skipped while the printed listing goes on;
    // cierraWord tells the user at the end.
    bool wordOk = true;
    long nomi = 0, cc = 0, dep = 0;
    QString nombre, clase;

    // When horizontal, the name takes 34 columns from 26 to 59, and the shift of 34 puts the
    // capture date at 60. Otherwise the name stands on its own line and the date starts at 26.
    incCorrida751(const VerificadorIncapacidades::Opciones751& op, nRecordset& r, DocxEditor* d, bool h, int& inc, int& emp)
        : incCorrida(op.orden == verif::Departamental, inc, emp), o(op), rs(r), doc(d), horizontal(h), ancho(h ? 34 : 50), desplaza(h ? 34 : 0)
    {
    }
    // The letter also has an open document but no table to fill, so having doc is not enough.
    bool relacion() const { return doc && o.word == VerificadorIncapacidades::Relacion; }
    void documento();
    void parteEmpleado(long e);
    void celda(int columna, const QString& texto);
    // A new employee: his department's header when due, his relation row, his part above his lines.
    void empleado(long e, bool encabezado);
    // An incapacity's line and its relation cells.
    void linea();
    void filas();
    // The document last: the spare row of the relation goes, the letter's fields (in its text and
    // its page headers and footers alike) get their values.
    void cierraWord();
};

void incCorrida751::documento()
{
    verif::iniciaDocumento(p, o);
    if (horizontal) p.ConfiguraPagina(-1, -1, 1, 1);
    // Each heading over its column of the lines below (the widths "8,8,8,8,6,27,7,19,9,9,16,10" put
    // them well left of the printed fields).
    p.AnchosColumnas(horizontal ? QStringLiteral("5,4,4,3,9,34,11,6,26,15,11,10,18,20")
                                : QStringLiteral("5,4,4,3,9,11,6,26,15,11,10,18,20"));
    p.AgregaEncabezado(QStringLiteral("NOMI| CC| Dp|Cl|Empleado|N o m b r e").leftJustified(142));
    // The horizontal heading has the name's 34 columns before "Fecha Cap", the same shift as
    // desplaza. A column moved in linea() must be moved in both texts.
    p.AgregaEncabezado(horizontal ? QStringLiteral("    |   |   |  |        |                                 |Fecha Cap |Días |Tipo de incapacidad      "
                                                   "|C o n t r o l |Fec.ini.|- Fec. fin |S e r i e        |Oficio              ")
                                  : QStringLiteral("    |   |   |  |        |Fecha Cap |Días |Tipo de incapacidad      |C o n t r o l |Fec.ini."
                                                   "|- Fec. fin |S e r i e        |Oficio              "));
}

void incCorrida751::parteEmpleado(long e)
{
    // The department order shows these three in the group header. The fields below have fixed
    // columns, so they stay in place when these are left out.
    if (!departamental) {
        p.ImprimeNumero(nomi, 4, 0, false, false, 1);
        p.ImprimeNumero(cc, 3, 0, false, false, 6);
        p.ImprimeNumero(dep, 3, 0, false, false, 10);
    }
    // clase and nombre are those empleado() read at the employee's first row, so it must have run
    // before this.
    p.Imprime(clase, 2, 14);
    p.ImprimeNumero(e, 8, 0, false, false, 17);
    p.Imprime(nombre, ancho, 26);
}

void incCorrida751::celda(int columna, const QString& texto)
{
    // Writes to the current employee's row of the document's first table. doc is used unchecked,
    // so calls must stay behind relacion().
    if (wordOk && !doc->setCellText(1, fila, columna, texto)) wordOk = false;
}

void incCorrida751::empleado(long e, bool encabezado)
{
    verif::finLinea(p);
    if (encabezado) incEncabezadoDepto(p, nomi, cc, dep, nombreDepto(cc, dep), true);
    nombre = verif::nombreEmpleado(rs);
    clase = rs.text(QStringLiteral("NDISP1"));
    // Moves on without a Word document too.
    ++fila;
    ++empleados;
    if (relacion()) {
        // The first employee takes the template's row 2. From the second on, a new row goes in
        // before the one after the last filled: for fila = 3 the old row 3 moves down to 4.
        if (fila > 2 && wordOk && !doc->insertRowBefore(1, fila)) wordOk = false;
        celda(1, QString::number(fila - 1));
        celda(2, QString::number(e));
        celda(3, nombre);
    }
    // The horizontal layout prints this part from filas(), in front of each incapacity, and not
    // here.
    if (!horizontal) {
        parteEmpleado(e);
        p.SaltoLinea();
    }
    ultimo = e;
}

void incCorrida751::linea()
{
    const QDate captura = rs.toDate(QStringLiteral("REG_FECHA"));
    p.Imprime(RA::Date2Str(captura, 12), 9, 26 + desplaza);
    const long dias = long(rs.toDouble(QStringLiteral("REG_DIAS")));
    if (relacion()) celda(6, RA::Date2Str(captura, 12));
    // As in the plain listing, no days means a line with the capture date alone, left out of the
    // counts.
    if (dias > 0) {
        const QDate aplica = rs.toDate(QStringLiteral("REG_FECHAAPLI"));
        const QString clave = VerificadorIncapacidades::tipo751(int(rs.toLong(QStringLiteral("REG_TIPOINC"))));
        const QString fin = RA::Date2Str(aplica.addDays(dias - 1), 12);
        p.ImprimeNumero(dias, 3, 0, false, false, 37 + desplaza);
        p.Imprime(clave, 25, 43 + desplaza);
        p.Imprime(VerificadorIncapacidades::control(int(rs.toLong(QStringLiteral("REG_CONTROL")))), 13, 69 + desplaza);
        p.Imprime(RA::Date2Str(aplica, 12), 9, 84 + desplaza);
        p.Imprime(fin, 9, 95 + desplaza);
        p.Imprime(rs.text(QStringLiteral("REG_SERIE")), 17, 105 + desplaza);
        p.Imprime(rs.text(QStringLiteral("REG_DOCTO")), 20, 123 + desplaza);
        cuenta();
        if (relacion()) {
            celda(9, clave);
            celda(7, fin);
            celda(8, QString::number(dias));
            celda(4, rs.text(QStringLiteral("REG_SERIE")));
            const QString comentario = rs.text(QStringLiteral("REG_COMENTARIO"));
            // A blank comment is not written, so the cell keeps what it held.
            if (!comentario.trimmed().isEmpty()) celda(5, comentario);
        }
    }
    p.SaltoLinea();
}

void incCorrida751::filas()
{
    for (; !rs.eof(); rs.moveNext()) {
        if (verif::cancelado(p)) break;
        // Certificates of no employee, or of one without payroll, are left out.
        if (rs.isNull(QStringLiteral("NNOMI")) || rs.toLong(QStringLiteral("NNOMI")) == 0) continue;
        // These tests come before grupo() as well, so a rejected row leaves the breaks and the
        // employee's table row untouched.
        if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2)) continue;
        if (!pasaEstatus(o.imprimir, rs.value(QStringLiteral("NVIGENTE")))) continue;
        nomi = long(rs.toLong(QStringLiteral("NNOMI")));
        cc = long(rs.toLong(QStringLiteral("NCCTO")));
        dep = long(rs.toLong(QStringLiteral("NDEP")));
        // Needs nomi, cc and dep of the present row, which empleado() and parteEmpleado() also
        // read from the members.
        const bool encabezado = grupo(nomi, cc, dep);
        const long e = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        if (e != ultimo) empleado(e, encabezado);
        // Comes after empleado(), which sets the name and class repeated here.
        if (horizontal) parteEmpleado(e);
        linea();
    }
}

void incCorrida751::cierraWord()
{
    // Merge fields the run gives no value, wherever they stand, named to the user: left as they
    // are, they would still show the template's text.
    QStringList sinValor;
    if (o.word == VerificadorIncapacidades::Relacion) {
        // Each insertion pushed the template's spare row down, so it now follows the last
        // employee: with two employees fila is 3 and row 4 goes.
        if (wordOk && !doc->deleteRow(1, fila + 1)) wordOk = false;
    }
    // After an earlier failure there are no fields to visit, and control falls to the message
    // below.
    const int campos = wordOk ? doc->fieldCount() : 0;
    for (int k = 1; k <= campos && wordOk; ++k) {
        const QString nombreCampo = doc->mergeFieldName(k);
        if (nombreCampo.isEmpty()) continue;
        // Only the letter has values for its fields; a named field found in the relation goes to
        // the list for the user.
        const bool carta = o.word != VerificadorIncapacidades::Relacion;
        // "No" receives the number of employees listed: after three of them fila is 4 and the
        // field shows 3. A failed write ends the loop through wordOk.
        if (carta && nombreCampo == QLatin1String("Fecha")) wordOk = doc->setFieldResult(k, o.fechaOficio.toString(QStringLiteral("dd/MM/yyyy")));
        else if (carta && nombreCampo == QLatin1String("No")) wordOk = doc->setFieldResult(k, QString::number(fila - 1));
        else if (carta && nombreCampo == QLatin1String("Oficio")) wordOk = doc->setFieldResult(k, o.textoOficio);
        else if (!sinValor.contains(nombreCampo)) sinValor << nombreCampo;
    }
    // A document that could not be filled or saved is reported and not opened.
    if (!wordOk || !doc->save()) {
        kv::MsgBox(QStringLiteral("No se pudo llenar el documento de Word: ") + doc->error(), kv::vbExclamation, o.titulo);
        return;
    }
    // Fields without a value are a warning, not a failure: the document is already saved and is
    // opened all the same.
    if (!sinValor.isEmpty())
        kv::MsgBox(QStringLiteral("Los siguientes campos de la plantilla no reciben valor y quedaron sin llenar en el documento de Word: «%1».")
                       .arg(sinValor.join(QStringLiteral("», «"))),
                   kv::vbExclamation, o.titulo);
    Globales::AbreConSistema(o.documento);
}
} // namespace

bool VerificadorIncapacidades::imprime751(Opciones751& o, bool horizontal)
{
    m_incapacidades = m_empleados = 0;
    if (!incSeleccionValida(o)) return false;
    // The Word document first: the template copied onto the chosen file. No name, no run.
    std::optional<DocxEditor> doc;
    // A missing name, a missing template or a file that cannot be written ends the run here,
    // before the query and before anything is printed.
    if (!incAbreWord(o, doc)) return false;
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    if (!filtrar(filtro, o.intervalos(), o.titulo)) return false;
    // Adds the capturing users to the same filter, so their condition and values reach the
    // statement with the employees' own.
    if (!filtrar(filtro, {{QStringLiteral("REG_USUARIO"), &o.usuarios, QStringLiteral("Usuarios")}}, o.titulo)) return false;
    QVariantList valores;
    const QString sql = incSentencia(o, filtro, QStringLiteral("NDATOS_ADICIONALES, NDISP1"), valores);
    const QString rutina = horizontal ? QStringLiteral("ReporteZeltamoraHorizontal") : QStringLiteral("ReporteZeltamora");
    nRecordset rs = kv::sql::abrir(sql, valores, {kIncModulo, rutina});
    if (!rs.ok()) return false;
    // The run keeps a pointer to the editor inside doc and references to rs and o, so all three
    // must outlive it.
    incCorrida751 c(o, rs, doc ? &*doc : nullptr, horizontal, m_incapacidades, m_empleados);
    c.documento();
    c.filas();
    c.cierre();
    // The listing is complete by now, so a Word failure shows its message but the method still
    // returns true.
    if (doc) c.cierraWord();
    return true;
}

} // namespace kv::reports
