/*
 * Builds the HTML answers and the attached files of the e-mail requests, and sends the messages.
 * The body builders only return text, enviarCorreo is the single place that hands a message to the
 * mail layer, and the listing functions write their files into a work folder of their own.
 * enviarListado and EnviarRespuesta go all the way to sending, whereas enviarAsistencia,
 * enviarPrenomina and enviarTiempoExtra send nothing: they give back the paths of the files for
 * the caller to attach. Functions that return a QString return the error text, empty on success,
 * except for the body builders and nuevaCarpetaTrabajo; those that return bool explain a failure
 * in `error`.
 */
#include "attendance/correo/RespuestasCorreo.h"

#include "attendance/AcumulaSaldos.h"
#include "attendance/correo/ListadosCorreo.h"
#include "attendance/correo/SolicitudCorreo.h"
#include "controls/ArchivoPrivado.h"
#include "core/Correo.h"
#include "core/DataFolder.h"
#include "core/ExcelFunc.h"
#include "core/Globales.h"
#include "core/SqlEjecuta.h"
#include "core/tCacheUsuarios.h"
#include "engine/cHorario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace RespuestasCorreo {

using namespace SolicitudCorreo;
using namespace ListadosCorreo;

namespace {

// Module name given with the error reports and with the SQL calls of this unit.
const QString kRespModulo = QStringLiteral("UT_IMPORTARTURNOS");
// What the .xlsx made from an .xls request keeps (XlsReader::saveAsXlsx), told with the answer.
const QString kRespAvisoXls = QStringLiteral(
    "NOTA: Su archivo .xls se devuelve como libro .xlsx del mismo nombre. Conserva el valor de cada celda, las f&oacute;rmulas "
    "con su resultado (una f&oacute;rmula que el sistema no sabe escribir queda como su resultado), las celdas combinadas, los "
    "formatos de n&uacute;mero, las fuentes, los rellenos (en color s&oacute;lido), los bordes (en negro), la "
    "alineaci&oacute;n, el ancho de las columnas y el alto de las filas; lo dem&aacute;s del libro (gr&aacute;ficos, "
    "im&aacute;genes, comentarios, validaciones, formatos condicionales, configuraci&oacute;n de impresi&oacute;n, macros) no "
    "se conserva.");

// Reports through the common reporter; the box only when someone watches the run.
void respReporta(const QString& rutina, const QString& texto, bool sinPantalla) {
    Globales::raiseErr(Globales::ErrClass::Other, 0, texto, rutina);
    Globales::ManejaError(kRespModulo, rutina, QString(), !sinPantalla);
}

QString respEscapa(const QString& s) { return s.toHtmlEscaped(); }

// The work folder's copy of the template workbook "Reporte.xlsx" of the data folder; no
// template means an empty workbook.
bool respCopiaPlantilla(const QString& destino, QString& error) {
    // Without a template nothing is created at `destino` and the result is still true, so success
    // does not mean that the file exists.
    const QString plantilla = kv::dataFile(QStringLiteral("Reporte.xlsx"));
    if (!QFileInfo::exists(plantilla))
        return true;
    if (!kv::copiaPrivada(plantilla, destino)) {
        error = QStringLiteral("No se pudo copiar la plantilla %1 a %2").arg(plantilla, destino);
        return false;
    }
    return true;
}

} // namespace

// `texto` goes in as markup, unescaped, so that callers can pass tags and entities. Text that
// comes from outside must go through respEscapa first. The blank after the closing tag counts:
// cuerpoRespuesta cuts it off.
QString parrafo(const QString& texto) {
    return QStringLiteral("<p><span style=\"font-family:Verdana,Geneva,sans-serif\"><span style=\"font-size:12pt\">") + texto +
           QStringLiteral("</span></span></p> ");
}

// Like parrafo, takes markup and does not escape it; here no blank follows the closing tag.
QString nota(const QString& texto) {
    return QStringLiteral("<p><strong><span style=\"font-size:12px\"><span style=\"font-family:Verdana,Geneva,sans-serif\">") +
           texto + QStringLiteral("</span></span></strong></p>");
}

QString vacio() { return QStringLiteral("<p>&nbsp;</p>"); }

// The notice is one sentence split over two notes: the text in `n` ends in "trabajadores
// asignados" and the fixed note after it goes on with "incorrectamente favor de corregir".
// Changing either half means rereading both. `fin` starts with a blank because it is glued
// straight to the listing's name.
QString cuerpoListado(Listado tipo) {
    static const QString fin = QStringLiteral(" solo de los trabajadores de los cuales usted es supervisor, en caso de trabajadores asignados");
    QString n;
    switch (tipo) {
    case Listado::Empleados:
        n = QStringLiteral("NOTA: Se adjunta archivo con el listado de los trabajadores de los cuales usted es supervisor, en caso de trabajadores asignados");
        break;
    case Listado::Asistencia:
        n = QStringLiteral("NOTA: Se adjunta archivo con el listado de ASISTENCIA") + fin;
        break;
    case Listado::TiempoExtra:
        n = QStringLiteral("NOTA: Se adjunta archivo con el listado de TIEMPO EXTRA") + fin;
        break;
    case Listado::Prenomina:
        n = QStringLiteral("NOTA: Se adjunta archivo de PRENOMINA") + fin;
        break;
    }
    return parrafo(QStringLiteral("Esta es la respuesta del listado solicitado.")) + vacio() + vacio() + nota(n) +
           nota(QStringLiteral("incorrectamente favor de corregir utilizando el formato para asignación supervisores a los trabajadores.")) +
           vacio() + nota(QStringLiteral("Recuerde que los supervisores deben de enviar los cambios de horario de sus trabajadores."));
}

QString cuerpoRespuesta(int actualizados, int observaciones, bool desdeXls) {
    // Both counts are numbers, so the text put in for %1 cannot contain a marker that the second
    // arg() would replace. With 12 and 3 it reads "Actualizados: 12" and "Observaciones: 3".
    QString segundo = parrafo(QStringLiteral("resumen: <br/> Actualizados: %1 <br/> Observaciones: %2 ").arg(actualizados).arg(observaciones));
    // Relies on parrafo ending in exactly one blank; if that blank went away, this would cut the
    // ">" of the closing tag instead.
    segundo.chop(1); // this paragraph goes without the blank after it
    return parrafo(QStringLiteral("Esta es la respuesta para informar la aplicaci&oacute;n de los movimientos de cambios de horarios, "
                                  "d&iacute;as de descanso y asignaci&oacute;n de supervisores ")) +
           segundo + vacio() + vacio() +
           nota(QStringLiteral("NOTA: Se adjunta archivo con el detalle de las observaciones para ser revisadas y en caso de haber "
                               "errores que requieran ser corregidos")) +
           nota(QStringLiteral("deber&aacute;n de enviar de nuevo el archivo corregido a esta cuenta.")) +
           (desdeXls ? vacio() + nota(kRespAvisoXls) : QString());
}

// With no file name, the text "No se adjunto archivo" takes its place between the quotes.
QString cuerpoRechazo(const QString& direccion, const QString& copias, const QString& archivo) {
    // The address and the file name come from the message: escaped, never markup.
    return nota(QStringLiteral("El usuario ") + respEscapa(direccion) +
                QStringLiteral(" no esta dentro de la lista de supervisores para realizar cambios de horarios.")) +
           nota(QStringLiteral("Favor de notificar a RECURSOS HUMANOS a los correos ") + respEscapa(copias) +
                QStringLiteral(", no es necesario que envie nuevamente el archivo: '") +
                respEscapa(archivo.isEmpty() ? QStringLiteral("No se adjunto archivo") : archivo) + QStringLiteral("' "));
}

// Returns an empty string once the mail layer accepts the message, otherwise the error text, which
// has already been reported here; callers need not report it again.
QString enviarCorreo(const QString& destinatario, const QString& cuerpo, const QString& adjunto1, const QString& adjunto2,
                     bool sinPantalla) {
    ConfCorreo conf;
    DesglosaConfCorreo(conf);
    QString lista = destinatario.trimmed();
    // In test mode the real recipient is replaced, not added to. The configured copies are
    // appended after this, in either mode.
    if (conf.modoPruebas == 1)
        lista = kv::correo::instalacion().destinatarioPruebas.trimmed();
    if (!conf.copias.trimmed().isEmpty())
        lista += QStringLiteral(",") + conf.copias.trimmed();

    // Empty and blank entries are dropped, so stray commas do no harm: "ana, ,luis," gives two
    // recipients, and an empty recipient followed by the copies gives just the copies.
    kv::correo::Envio e;
    for (const QString& a : lista.split(',', Qt::SkipEmptyParts))
        if (!a.trimmed().isEmpty())
            e.para << a.trimmed();
    e.remitente = conf.usuario.trimmed();
    e.nombreRemitente = kNombreRemitente;
    e.asunto = kAsunto;
    e.html = cuerpo;
    // Either attachment may be blank, which means there is none; both paths are trimmed.
    for (const QString& a : {adjunto1, adjunto2})
        if (!a.trimmed().isEmpty())
            e.adjuntos << a.trimmed();
    // Checked before the mail layer is called: one missing attachment stops the whole message, so
    // nobody gets an answer that announces a file it lacks.
    for (const QString& a : e.adjuntos)
        if (!QFileInfo::exists(a)) {
            const QString err = QStringLiteral("No se encontró el archivo adjunto %1").arg(a);
            respReporta(QStringLiteral("enviarCorreo"), err, sinPantalla);
            return err;
        }

    // The text settings are trimmed, but the password goes as stored, since blanks may be part of
    // it.
    const kv::correo::Cuenta cuenta{conf.servidor.trimmed(), conf.puerto, conf.usaSsl == 1, conf.usuario.trimmed(), conf.contrasena};
    const QString err = kv::correo::enviar(cuenta, e);
    if (!err.isEmpty())
        respReporta(QStringLiteral("enviarCorreo"), QStringLiteral("No se envió el correo a %1: %2").arg(lista, err), sinPantalla);
    return err;
}

QString EnviarRespuesta(const QString& libro, const QString& destinatario, const QStringList&, int actualizados,
                        int observaciones, bool sinPantalla, bool desdeXls) {
    return enviarCorreo(destinatario, cuerpoRespuesta(actualizados, observaciones, desdeXls), libro, QString(), sinPantalla);
}

// Each call makes another folder with a random name, so runs do not overwrite each other's files
// though the file names are fixed. Files that belong together must share one call. The path ends
// in "/", so callers append the file name directly.
QString nuevaCarpetaTrabajo() {
    const QString carpeta = kv::dataFile(QStringLiteral("HorariosCambios")) + QLatin1Char('/') +
                            QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('/');
    QDir().mkpath(carpeta);
    return carpeta;
}

// Writes one row per current employee and mails the workbook. With `completo` the supervisor
// filter is left out and `supervisor` has no effect.
QString enviarListado(long supervisor, const QString& destinatario, bool completo, bool sinPantalla) {
    const QString rutina = QStringLiteral("enviarListado");
    cHorario horarios;
    horarios.Leer();
    const QList<HorarioCorreo> lista = cargarHorarios();
    tCacheUsuarios usuarios;
    usuarios.Leer();
    // Buscar places the cache on the user and Nombre is read from there, so the search must come
    // first. An id of 0 or an unknown one gives an empty cell.
    auto nombreUsuario = [&usuarios](long id) { return id > 0 && usuarios.Buscar(id) ? usuarios.Nombre : QString(); };

    const QString archivo = nuevaCarpetaTrabajo() + QStringLiteral("listado.xlsx");
    QString error;
    if (!respCopiaPlantilla(archivo, error)) {
        respReporta(rutina, error, sinPantalla);
        return error;
    }
    ExcelFunc::Libro x(archivo);
    // The order fixes the columns: the rows below write by number, 1 for EMPLEADO to 8 for
    // SUPERVISOR 3. Moving a title means changing those numbers too.
    const QStringList titulos{"EMPLEADO", "NOMBRE", "HORARIO", "DESCANSO", "A PARTIR DE", "SUPERVISOR 1", "SUPERVISOR 2", "SUPERVISOR 3"};
    for (int c = 0; c < titulos.size(); ++c) {
        ExcelFunc::SetCell(x, 1, c + 1, titulos[c]);
        ExcelFunc::SetFill(x, 1, c + 1, 1, c + 1, -1, QColor(255, 255, 0));
        ExcelFunc::SetBorders(x, 1, c + 1, 1, c + 1, 11, 2);
    }

    QString sql = QStringLiteral("SELECT NTRAB, NNOM, NSUP1, NSUP2, NSUP3, NTURNOEMPLEADO, NDESCVARIABLE, NTURNO, NDIASDESC "
                                 "FROM [CATALOGO EMPLEADOS] WHERE NVIGENTE <> 0");
    QVariantList vals;
    if (!completo) {
        // One supervisor may be in any of the three places, so the same id is bound three times,
        // once per marker.
        sql += QStringLiteral(" AND (NSUP1 = ? OR NSUP2 = ? OR NSUP3 = ?)");
        vals = {qlonglong(supervisor), qlonglong(supervisor), qlonglong(supervisor)};
    }
    nRecordset rs = kv::sql::abrir(sql, vals, kv::sql::Donde(kRespModulo, rutina, QString(), !sinPantalla));
    if (!rs.ok())
        return QStringLiteral("No se pudo leer el catálogo de empleados");
    const QDate hoy = QDate::currentDate();
    int fila = 2;
    for (; !rs.eof(); rs.moveNext(), ++fila) {
        const long emp = long(rs.toLong(QStringLiteral("NTRAB")));
        // Shift and rest-day mask start from the catalogue; a movement may replace them below for
        // employees with variable rest days.
        long turno = long(rs.toLong(QStringLiteral("NTURNO")));
        QString mascara = rs.value(QStringLiteral("NDIASDESC")).toString();
        ExcelFunc::SetCell(x, fila, 1, qlonglong(emp));
        ExcelFunc::SetCell(x, fila, 2, rs.value(QStringLiteral("NNOM")).toString());
        ExcelFunc::SetCell(x, fila, 6, nombreUsuario(long(rs.toLong(QStringLiteral("NSUP1")))));
        ExcelFunc::SetCell(x, fila, 7, nombreUsuario(long(rs.toLong(QStringLiteral("NSUP2")))));
        ExcelFunc::SetCell(x, fila, 8, nombreUsuario(long(rs.toLong(QStringLiteral("NSUP3")))));
        if (rs.toBool(QStringLiteral("NDESCVARIABLE"))) {
            nRecordset mv = kv::sql::abrir(QStringLiteral("SELECT Mov_Fecha, Mov_Dia, MOV_TURNOS FROM [MOVIMIENTOS DESCANSOS] "
                                                          "WHERE Mov_EmpCve = ? ORDER BY Mov_Fecha DESC"),
                                           {qlonglong(emp)}, kv::sql::Donde(kRespModulo, rutina, QString(), !sinPantalla));
            // Newest first, so the first valid date not after today is the movement in force, and
            // the loop stops there. If today is the 10th and the movements are of the 15th, the
            // 3rd and the 1st, the 15th is skipped and the 3rd is used. With no such movement,
            // column 5 stays unwritten and the catalogue values hold.
            for (; !mv.eof(); mv.moveNext()) {
                const QDate f = mv.toDate(QStringLiteral("Mov_Fecha"));
                if (!f.isValid() || f > hoy)
                    continue;
                ExcelFunc::SetCell(x, fila, 5, f.toString(QStringLiteral("dd/MM/yyyy")));
                // The shift is read as text; empty or non-numeric text converts to 0. Then the
                // catalogue's shift and mask are both kept, and only the date comes from the
                // movement. Shift and mask change together, never one alone.
                const long t = mv.value(QStringLiteral("MOV_TURNOS")).toString().trimmed().toLong();
                if (t > 0) {
                    turno = t;
                    mascara = mv.value(QStringLiteral("Mov_Dia")).toString();
                }
                break;
            }
        }
        // Written after the movement search because `turno` and `mascara` are final only now.
        ExcelFunc::SetCell(x, fila, 3, buscarCodigoHorario(lista, turno) + QStringLiteral(" - ") + horarios.Nombre(int(turno)));
        ExcelFunc::SetCell(x, fila, 4, nombresDiasDescanso(mascara));
    }
    x.ajustarColumnas();
    x.selecciona(1, 1);
    // The workbook must be on disk before sending, since enviarCorreo attaches it by path and
    // refuses a missing file.
    if (!x.save()) {
        respReporta(rutina, x.error(), sinPantalla);
        return x.error();
    }
    return enviarCorreo(destinatario, cuerpoListado(Listado::Empleados), archivo, QString(), sinPantalla);
}

namespace {

// Runs an installed generator into a new work folder. `pdf` is emptied first and set only at the
// end, so after a failure it never holds an old path.
bool respRenderiza(const RenderizaListado& r, const QString& nombre, long supervisor,
                   const QDate& desde, const QDate& hasta, QString& pdf, QString& error) {
    pdf.clear();
    if (!r) {
        error = QStringLiteral("No hay un generador instalado para el listado %1").arg(nombre);
        return false;
    }
    const QString ruta = nuevaCarpetaTrabajo() + nombre;
    // Success needs both a true result and the file on disk. The generator's own error text is
    // kept; the general one is used only when it left none.
    if (!r(supervisor, desde, hasta, ruta, error) || !QFileInfo::exists(ruta)) {
        if (error.isEmpty())
            error = QStringLiteral("No se generó %1").arg(nombre);
        return false;
    }
    pdf = ruta;
    return true;
}

} // namespace

bool enviarAsistencia(long supervisor, const QDate& desde, const QDate& hasta, QString& pdf, QString& error) {
    return respRenderiza(listadoAsistencia(), QStringLiteral("ReporteAsistencia.pdf"),
                         supervisor, desde, hasta, pdf, error);
}

bool enviarPrenomina(long supervisor, const QDate& desde, const QDate& hasta, QString& pdf, QString& error) {
    return respRenderiza(listadoPrenomina(), QStringLiteral("ReportePrenomina.pdf"),
                         supervisor, desde, hasta, pdf, error);
}

// Makes two files in one folder, a PDF and a workbook. `pdf` and `excel` are assigned only on
// success; on failure they keep what the caller had in them.
bool enviarTiempoExtra(long supervisor, const QDate& desde, const QDate& hasta, QString& pdf, QString& excel,
                       QString& error) {
    const QString carpeta = nuevaCarpetaTrabajo();
    const QString p = carpeta + QStringLiteral("ReporteTiempoExtra.pdf");
    const QString x = carpeta + QStringLiteral("ListadotTE.xlsx");
    // Must come before Reporte_Leer, which receives this same path: copying the template
    // afterwards would put it over the finished listing.
    if (!respCopiaPlantilla(x, error))
        return false;
    AcumulaSaldos::Reporte_Leer(supervisor, desde, hasta, p, x);
    if (!QFileInfo::exists(p) || !QFileInfo::exists(x)) {
        error = QStringLiteral("No se generó el listado de tiempo extra");
        return false;
    }
    pdf = p;
    excel = x;
    return true;
}

} // namespace RespuestasCorreo
