/*
 * Prints the audit movements that locked or unlocked employees within a date range. reporte first
 * settles the range through completarFechas, then turns the selection texts into an employee
 * filter, and only when both are accepted does it query and print one line per movement. The
 * caller's Seleccion is changed on the way: the dates end up completed and in order. Nothing is
 * sent to the printer until the query has succeeded.
 */
#include "attendance/ReporteBloqueos.h"

#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/SqlEjecuta.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/tCacheUsuarios.h"

namespace ReporteBloqueos {

namespace {
const QString kModuloRepBloqueo = QStringLiteral("ESP_REPBLOQUEO");
} // namespace

QString etiquetaTipo(int tipo)
{
    switch (tipo) {
    case 61: return QStringLiteral("Bloqueo-Reloj");
    case 63: return QStringLiteral("Bloqueo-Usuario");
    case 64: return QStringLiteral("Desbloqueo-Usuario");
    default: return QString();
    }
}

bool completarFechas(Seleccion& s, const QDate& hoy)
{
    // An invalid date and the database's zero date both count as not given.
    const auto dada = [](const QDate& d) { return d.isValid() && !Sql::isZeroDate(d); };
    if (!dada(s.desde) && !dada(s.hasta)) {
        kv::MsgBox(QStringLiteral("Favor de indicar las fechas del periodo a revisar."), kv::vbExclamation);
        return false;
    }
    if (!dada(s.desde)) s.desde = s.hasta;
    else if (!dada(s.hasta)) s.hasta = hoy;
    // The swap comes after the filling because a lone start date in the future produces a reversed
    // range: from the 10th with today the 5th becomes the 5th to the 10th.
    if (s.desde > s.hasta) std::swap(s.desde, s.hasta);
    return true;
}

bool reporte(sPrinter& p, Seleccion& s, int* lineas)
{
    // Cleared before the first check, so a refused or failed report leaves 0 here.
    if (lineas) *lineas = 0;
    if (!completarFechas(s)) return false;
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (s.estatus == Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    else if (s.estatus == Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    // The pairs point into s, so a text that the filter tidies up reaches the caller's selection.
    const std::pair<QString*, const char*> cajas[] = {{&s.empleados, "NTRAB"}, {&s.turnos, "NTURNO"},
                                                      {&s.cctos, "NCCTO"},     {&s.deptos, "NDEP"},
                                                      {&s.clases, "NCL"},      {&s.puestos, "NPUESTO_NO"}};
    for (const auto& [texto, columna] : cajas) filtro.seleccion(QString::fromLatin1(columna), *texto);
    if (!filtro.valido()) {
        kv::MsgBox(filtro.error(), kv::vbExclamation);
        return false;
    }

    // The processing date may carry a time: the range runs to the start of the day after "al".
    QString cond = QStringLiteral("(RM.AUD_TIPOMOV = 61 OR RM.AUD_TIPOMOV = 63 OR RM.AUD_TIPOMOV = 64)"
                                  " AND RM.AUD_FECHAPROC >= ? AND RM.AUD_FECHAPROC < ?");
    QVariantList vals{Sql::fechaParam(s.desde), Sql::fechaParam(s.hasta.addDays(1))};
    // The placeholders are positional: the filter's condition follows the two dates in the text,
    // so its values must follow them in the list.
    if (const QString f = filtro.condicion(); !f.isEmpty()) {
        cond += QStringLiteral(" AND ") + f;
        vals += filtro.valores();
    }
    // The left join keeps a movement whose employee is not in the catalogue, unless the filter's
    // condition on EM drops it.
    const QString sql = QStringLiteral("SELECT EM.NTRAB, EM.NTURNO, EM.NNOM, RM.* FROM [MOVIMIENTOS AUDITORIA] AS RM "
                                       "LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON RM.AUD_EMPCVE = EM.NTRAB WHERE ")
                        + cond
                        + (s.orden == Alfabetico ? QStringLiteral(" ORDER BY EM.NNOM, RM.AUD_FECHA")
                                                 : QStringLiteral(" ORDER BY RM.AUD_EMPCVE, RM.AUD_FECHA"));
    nRecordset rs = kv::sql::abrir(sql, vals, {kModuloRepBloqueo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    const QString fecha = QStringLiteral("dd/MM/yyyy");
    p.Empresa(Insta::CIANOM);
    p.IniciaReporte();
    p.Titulo(s.titulo + QStringLiteral(" del día ") + s.desde.toString(fecha) + QStringLiteral(" al ") + s.hasta.toString(fecha));
    p.AgregaEncabezado(QStringLiteral("  Clave  Nombre                                   Fecha Bloqueo    Tipo bloqueo               "
                                      "Hora   U s u a r i o  "));
    p.AgregaEncabezado(QString());
    // The fields are filled in order from the list given to ImprimeFormato, so a change here needs
    // the same change there and in the headings.
    const QString plantilla = QStringLiteral("#######  \\                                     \\     \\        \\    "
                                             "\\                      \\   \\   \\  \\            \\ ");
    tCacheUsuarios usuarios;
    usuarios.Leer();
    int n = 0;
    // A cancelled print leaves the loop but still closes the report and returns true, with the
    // lines printed so far as the count.
    for (; !rs.eof() && !p.Cancelado(); rs.moveNext()) {
        const int tipo = int(rs.toLong(QStringLiteral("AUD_TIPOMOV")));
        const long usuario = long(rs.toLong(QStringLiteral("AUD_USUARIO")));
        // Only movements made by users show a name; a lock set at a clock (61) leaves the column
        // blank.
        const QString nombreUsuario = (tipo == 63 || tipo == 64) && usuarios.Buscar(usuario) ? usuarios.Nombre : QString();
        // The date shown is the processing date that the range filters on, while the time comes
        // from AUD_FECHA, the column used for sorting.
        p.ImprimeFormato(plantilla, QVariantList{qlonglong(rs.toLong(QStringLiteral("AUD_EMPCVE"))),
                                                 rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')),
                                                 rs.toDateTime(QStringLiteral("AUD_FECHAPROC")).date().toString(fecha),
                                                 etiquetaTipo(tipo),
                                                 rs.toDateTime(QStringLiteral("AUD_FECHA")).time().toString(QStringLiteral("hh:mm")),
                                                 nombreUsuario});
        ++n;
    }
    if (n > 0) {
        p.SaltoLinea(2);
        p.Imprime(QStringLiteral("Total registros : ") + QString::number(n), 25, 10);
    }
    p.TerminaReporte();
    if (lineas) *lineas = n;
    return true;
}

} // namespace ReporteBloqueos
