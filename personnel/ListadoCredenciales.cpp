/*
 * Prints the log of card prints with reprints in the left column and test prints in the right one.
 * imprimir turns the options into one parameterised statement, reads the log joined to the
 * employees, drops the rows the user may not see, lets acomoda place the rest on lines and sends
 * those to the printer. Rango is a separate step for the caller: imprimir takes dates and caption
 * from the options and does not work them out from the range entry.
 */
#include "personnel/ListadoCredenciales.h"

#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"

namespace kv::personnel {

namespace {
const QString kAuCredModulo = QStringLiteral("AU_IMPCRED");
const QString kAuCredTitulo = QStringLiteral("Auditoría de impresión de credenciales");

QString auCredFecha(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Goes to day 1 before moving by months, so a long month cannot be clipped against a shorter one:
// 31/03/2024 with 1 gives 01/02/2024. January with 1 gives December of the year before.
QDate auCredPrimero(const QDate& hoy, int mesesAtras)
{
    return QDate(hoy.year(), hoy.month(), 1).addMonths(-mesesAtras);
}
} // namespace

QStringList ListadoCredenciales::rangos()
{
    // The texts stand in the order of the Rango enum, which starts at 1, so list index 0 is entry
    // 1 (Todas). A new range has to go into both at the same place.
    return {QStringLiteral("Todas"),          QStringLiteral("Hoy"),
            QStringLiteral("Mes actual"),     QStringLiteral("Año actual"),
            QStringLiteral("Mes anterior"),   QStringLiteral("Año anterior"),
            QStringLiteral("Últimas 2 semanas"), QStringLiteral("Últimos 30 días"),
            QStringLiteral("Últimos 3 meses"), QStringLiteral("Últimos 6 meses"),
            QStringLiteral("Últimos 12 meses"), QStringLiteral("Personalizar")};
}

int ListadoCredenciales::DiasDelMes(int mes, bool bisiesto)
{
    switch (mes) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return bisiesto ? 29 : 28;
    default: return 31;
    }
}

void ListadoCredenciales::Rango(int entrada, const QDate& hoy, bool bisiesto, QDate& del, QDate& al, QString& caption)
{
    switch (entrada) {
    case Todas:
        // Null dates mean no limit; imprimir adds no date condition for Todas in any case.
        del = al = QDate();
        caption = QStringLiteral("Al día ") + auCredFecha(hoy);
        return;
    case Hoy:
        del = al = hoy;
        caption = QStringLiteral("Del día ") + auCredFecha(hoy);
        return;
    case MesActual: del = auCredPrimero(hoy, 0), al = hoy; break;
    case AnioActual: del = QDate(hoy.year(), 1, 1), al = hoy; break;
    case MesAnterior: {
        del = auCredPrimero(hoy, 1);
        // The length of February follows the caller's leap flag, not the year of del: with hoy
        // 10/03/2023 and the flag set, 29/02/2023 is tried first, is invalid, and the next line
        // settles on 28/02/2023.
        al = QDate(del.year(), del.month(), DiasDelMes(del.month(), bisiesto));
        if (!al.isValid()) al = QDate(del.year(), del.month(), del.daysInMonth()); // a 29 February the calendar lacks
        break;
    }
    case AnioAnterior: del = QDate(hoy.year() - 1, 1, 1), al = QDate(hoy.year() - 1, 12, 31); break;
    case DosSemanas: del = hoy.addDays(-14), al = hoy; break;
    // Today counts as one of the days, so 29 back plus today makes 30.
    case TreintaDias: del = hoy.addDays(-29), al = hoy; break;
    // The current month counts as one of the three: hoy 15/03/2024 gives 01/01/2024. The six and
    // twelve month ranges count the same way.
    case TresMeses: del = auCredPrimero(hoy, 2), al = hoy; break;
    case SeisMeses: del = auCredPrimero(hoy, 5), al = hoy; break;
    case DoceMeses: del = auCredPrimero(hoy, 11), al = hoy; break;
    default: caption.clear(); return; // Personalizar: the dates as typed
    }
    caption = QStringLiteral("Del ") + auCredFecha(del) + QStringLiteral(" al ") + auCredFecha(al);
}

QList<ListadoCredenciales::Renglon> ListadoCredenciales::acomoda(const QList<Fila>& filas)
{
    QList<Renglon> r;
    int lineaRepo = 0, lineaPrueba = 0;
    bool primero = true;
    long actual = 0;
    for (const Fila& f : filas) {
        // primero is needed because actual starts at 0, which would hide the break for a first row
        // with employee number 0.
        if (primero || f.empleado != actual) {
            const int base = std::max(lineaRepo, lineaPrueba);
            lineaRepo = lineaPrueba = base;
            while (r.size() <= base) r.append(Renglon{});
            r[base].inicio = true;
            r[base].empleado = f.empleado;
            r[base].nombre = f.nombre;
            actual = f.empleado;
            primero = false;
        }
        // Log reason 1 is a reprint; any other value goes to the test column.
        const bool repo = f.motivo == 1;
        // A reference, so that the increment below moves just the counter of the column being
        // filled.
        int& linea = repo ? lineaRepo : lineaPrueba;
        while (r.size() <= linea) r.append(Renglon{});
        Renglon& l = r[linea++];
        if (repo) l.conReposicion = true, l.reposicion = f.e;
        else l.conPrueba = true, l.prueba = f.e;
    }
    return r;
}

bool ListadoCredenciales::imprimir(Opciones& o, const QDate& hoy)
{
    m_renglones.clear();
    QString cond;
    QVariantList vals;
    // The parentheses keep an OR inside one condition from mixing with the ANDs between them. The
    // placeholders are positional, so each call must be followed by its values before the next
    // condition is added.
    const auto y = [&](const QString& c) { cond += (cond.isEmpty() ? QString() : QStringLiteral(" AND ")) + QLatin1Char('(') + c + QLatin1Char(')'); };
    if (o.rango != Todas) {
        // A print later on the last day still belongs to that day.
        if (o.del.isValid()) y(QStringLiteral("AU.IFECHA >= ?")), vals << o.del.startOfDay();
        if (o.al.isValid()) y(QStringLiteral("AU.IFECHA < ?")), vals << o.al.addDays(1).startOfDay();
    }
    // The employee number is selected on the log row, the other selections on the joined employee,
    // hence two filters with their own table alias. The user's consultation rights go with the
    // second.
    kv::FiltroEmpleados porEmpleado(QStringLiteral("AU"), kv::FiltroEmpleados::Derechos());
    kv::FiltroEmpleados filtro(QStringLiteral("CE"), kv::FiltroEmpleados::Derechos::consulta());
    if (o.vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    // The first refused selection stops the chain, so the ones after it are not looked at, and the
    // message is taken from the filter that turned invalid.
    const bool ok = porEmpleado.seleccion(QStringLiteral("ITRAB"), o.empleados, QStringLiteral("No. de empleado:")) &&
                    filtro.seleccion(QStringLiteral("NNOMI"), o.nominas, QStringLiteral("Nómina :")) &&
                    filtro.seleccion(QStringLiteral("NCCTO"), o.cctos, QStringLiteral("Centro de costo :")) &&
                    filtro.seleccion(QStringLiteral("NDEP"), o.deptos, QStringLiteral("Departamento :"));
    if (!ok) {
        kv::MsgBox(porEmpleado.valido() ? filtro.error() : porEmpleado.error(), kv::vbExclamation, kAuCredTitulo);
        return false;
    }
    for (const kv::FiltroEmpleados* f : {&porEmpleado, &filtro})
        if (!f->condicion().isEmpty()) y(f->condicion()), vals << f->valores();
    // The option counts from 1 with "all" first, while the log stores 1 and 2: entry 2
    // (Reposicion) looks for 1, entry 3 (Pruebas) for 2.
    if (o.motivo != TodosMotivos) y(QStringLiteral("AU.IMOTIVO = ?")), vals << (o.motivo - 1);
    // The left join keeps log rows whose employee is no longer in the catalogue, without a name. A
    // comparison on a CE column drops them again, as null does not match.
    QString sql = QStringLiteral("Select AU.*, CE.NTRAB, CE.NNOM from [Auditoria Impresion de Credenciales] AS AU LEFT JOIN "
                                 "[Catalogo Empleados] AS CE On CE.NTRAB=AU.ITRAB ");
    if (!cond.isEmpty()) sql += QStringLiteral("WHERE ") + cond;
    sql += o.alfabetico ? QStringLiteral(" Order by CE.NNOM, AU.ITRAB, AU.IFECHA desc") : QStringLiteral(" Order by AU.ITRAB, AU.IFECHA desc");
    nRecordset rs = kv::sql::abrir(sql, vals, {kAuCredModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    if (rs.eof()) {
        kv::MsgBox(QStringLiteral("No se encontró información a imprimir."), kv::vbOKOnly, kAuCredTitulo);
        return false;
    }
    QList<Fila> filas;
    for (; !rs.eof(); rs.moveNext()) {
        Fila f;
        f.empleado = long(rs.toLong(QStringLiteral("ITRAB")));
        // A second check by employee number, on top of the rights already in the statement.
        if (!RutinasAsistencia::ValidaEmpleadoPorUsuario(f.empleado)) continue;
        f.nombre = rs.text(QStringLiteral("NNOM"));
        f.motivo = int(rs.toLong(QStringLiteral("IMOTIVO")));
        f.e.fecha = rs.toDateTime(QStringLiteral("IFECHA"));
        f.e.credencial = long(rs.toLong(QStringLiteral("INCREDENCIAL")));
        f.e.usuario = int(quint8(rs.toLong(QStringLiteral("iUsuario")))); // kept as a byte
        filas << f;
    }
    m_renglones = acomoda(filas);

    // A fixed range prints the caption it was given. Personalizar has none, as Rango clears it, so
    // the heading is built from whichever dates are set, and from today when neither is.
    QString encabezado = o.caption;
    if (o.rango == Personalizar) {
        if (o.del.isValid() && o.al.isValid())
            encabezado = QStringLiteral("Del día ") + auCredFecha(o.del) + QStringLiteral(" al día ") + auCredFecha(o.al);
        else if (o.del.isValid()) encabezado = QStringLiteral("Del día ") + auCredFecha(o.del);
        else encabezado = QStringLiteral("Al día ") + auCredFecha(o.al.isValid() ? o.al : hoy);
    }
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(kAuCredTitulo.toUpper());
    p.FechaEncabezado(encabezado);
    p.AnchosColumnas(QStringLiteral("9,35,16,7,16,16,7,16"));
    // The lines write at fixed columns: each heading goes over its field, not where the widths put it.
    p.AgregaEncabezadoEn(QStringLiteral("                       |                 |           | REPOSICIONES          |        |      |      PRUEBAS"),
                         {0, 0, 0, 57, 0, 0, 93});
    p.AgregaEncabezadoEn(QStringLiteral("Empleado|Nombre                             |Fecha             |No.|Usuario            |Fecha             |No.|Usuario"),
                         {1, 10, 45, 61, 68, 84, 100, 107});
    const tUsuarios& u = Usuario();
    // Prints one entry relative to its column: date at col, card number at col + 16, user at col +
    // 23. For 45 that gives 61 and 68, for 84 it gives 100 and 107, the same positions as in the
    // heading above; move both together.
    const auto entrada = [&](const Entrada& e, int col, int anchoUsuario) {
        p.Imprime(e.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm")), 16, col);
        p.ImprimeNumero(e.credencial, 4, 0, false, false, col + 16);
        p.Imprime(u.USER_NAME(e.usuario), anchoUsuario, col + 23);
    };
    for (qsizetype i = 0; i < m_renglones.size() && !p.Cancelado(); ++i) {
        const Renglon& r = m_renglones.at(i);
        if (r.inicio && i > 0) p.SaltoLinea();
        if (r.inicio) {
            p.ImprimeNumero(r.empleado, 8, 0, false, false, 1);
            p.Imprime(QString(r.nombre).replace(QLatin1Char('/'), QLatin1Char(' ')), 35, 10);
        }
        if (r.conReposicion) entrada(r.reposicion, 45, 16);
        if (r.conPrueba) entrada(r.prueba, 84, 15);
        if (!r.inicio && !r.conReposicion && !r.conPrueba) p.Imprime(QString(), 0, 1);
        p.SaltoLinea();
    }
    p.TerminaReporte();
    return true;
}

} // namespace kv::personnel
