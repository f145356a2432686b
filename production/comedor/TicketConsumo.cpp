/*
 * Lays out a sale as 40-column text and sends it to paper by one of two routes. LineasTicket is
 * the single source of the layout: ImprimeTicket feeds its lines to the sPrinter document, and
 * BytesTicket joins the same lines behind the drawer pulse for EnviaCrudo. The printer name in the
 * data picks the route. With none, the document itself goes to the default printer; otherwise the
 * document is kept in file mode and the raw job decides the result.
 */
#include "production/comedor/TicketConsumo.h"

#include "controls/ArchivoPrivado.h"
#include "core/Globales.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"

#include <QFile>
#include <QLocale>
#include <cmath>
#include <cups/cups.h>

namespace kv::production::comedor {

namespace ticket {

constexpr int kAncho = 40;

// A "#,##0.00"-style number of the ticket's pictures.
QString numero(double v, int decimales, bool miles)
{
    // The locale is fixed so that the decimal point and the thousands comma don't follow the
    // desk's settings: 1234.5 with two decimals gives 1,234.50, or 1234.50 without grouping.
    QLocale en(QLocale::English);
    if (!miles) en.setNumberOptions(QLocale::OmitGroupSeparator);
    return en.toString(v, 'f', decimales);
}

// Cuts or pads on the right to exactly largo characters, so the columns after it stay in place.
QString campo(const QString& t, int largo)
{
    return t.left(largo).leftJustified(largo);
}

// Pads on the left but never cuts, because a shortened amount would read as another amount.
// 12,345.67 in a field of 8 keeps its 9 characters and makes the line one longer.
QString derecha(const QString& t, int largo)
{
    return t.size() >= largo ? t : t.rightJustified(largo);
}

} // namespace ticket

QByteArray pulsoCajon()
{
    // The length is given because the third byte is zero; without it the array would end after two
    // bytes.
    return QByteArray("\x1b\x70\x00\x19\xfa", 5);
}

int blancosCentrado(int largo)
{
    const double mitad = (ticket::kAncho - largo) / 2.0;
    if (mitad <= 0) return 0; // a name of 40 characters or more starts at the edge
    return int(std::nearbyint(mitad)); // the default rounding mode sends halves to even
}

// Fixed widths add up to the 40 columns: a dish row is 3 + 1 + 27 + 1 + 8 and a total row 6 + 20 +
// 4 + 10. A change to one field must be balanced in another, and in the headings, or the amounts
// no longer line up.
QStringList LineasTicket(const DatosTicket& d)
{
    using namespace ticket;
    QStringList l;
    const QString nombreCon = d.concesionario.trimmed().left(kAncho);
    l << QString(blancosCentrado(int(nombreCon.size())), QLatin1Char(' ')) + nombreCon;
    const QString titulo = QStringLiteral("Ticket de Consumo");
    l << QString(blancosCentrado(int(titulo.size())), QLatin1Char(' ')) + titulo;
    l << QStringLiteral(" ");
    const QString hora = RutinasAsistencia::Hora2Str(d.hora.time());
    // The filler shrinks as the hour text grows, so the hour ends at column 38 (1 + 10 + 27). At
    // least one blank always parts it from the date.
    l << QStringLiteral(" ") + d.fecha.toString(QStringLiteral("dd/MM/yyyy")) + QString(qMax(1, 27 - int(hora.size())), QLatin1Char(' '))
             + hora;
    l << QStringLiteral(" ");
    l << QStringLiteral(" Folio: ") + QStringLiteral("%1").arg(d.folio, 8, 10, QLatin1Char('0'));
    l << QStringLiteral(" No.Emp:") + d.empleado;
    // The label takes 8 columns, which leaves 32 for the name; the cost centre line below is cut
    // the same way after its three texts are joined.
    l << QStringLiteral(" Nombre:") + d.nombre.left(32);
    l << QStringLiteral(" Dep CC:") + (d.ccTexto + QLatin1Char(' ') + d.ccNombre + QLatin1Char(' ') + d.depNombre).left(32);
    l << QStringLiteral(" ---------------------------------------");
    l << QStringLiteral(" Cant. Producto                  Importe");
    l << QStringLiteral(" ---------------------------------------");
    // "### \<27>\ #,##0.00"
    for (const RenglonTicket& r : d.renglones)
        l << derecha(numero(r.cantidad, 0, false), 3) + QLatin1Char(' ') + campo(r.descripcion.left(35), 27) + QLatin1Char(' ')
                 + derecha(numero(r.total, 2, true), 8);
    l << QString(30, QLatin1Char(' ')) + QString(10, QLatin1Char('-'));
    // "      \<20>\    ###,###.00"
    auto total = [&](const QString& etiqueta, double v) {
        l << QString(6, QLatin1Char(' ')) + campo(etiqueta, 20) + QString(4, QLatin1Char(' ')) + derecha(numero(v, 2, true), 10);
    };
    // The three-line form appears only when something was subsidised: a total of 100 with a
    // subsidy of 30 prints 100.00, 30.00 and 70.00. Otherwise the total stands alone.
    if (d.subsidio > 0) {
        total(QStringLiteral("SUBTOTAL"), d.total);
        total(QStringLiteral("SUBSIDIO"), d.subsidio);
        total(QStringLiteral("TOTAL"), d.total - d.subsidio);
    } else {
        total(QStringLiteral("TOTAL"), d.total);
    }
    l << QStringLiteral(" ") << QStringLiteral(" Usuario: ") + d.usuario;
    for (int i = 0; i < 4; ++i) l << QStringLiteral(" ");
    return l;
}

QByteArray BytesTicket(const DatosTicket& d)
{
    QByteArray b = pulsoCajon();
    b += " \n"; // the blank line the document starts with
    for (const QString& linea : LineasTicket(d)) {
        // Receipt printers take one byte per character; what Latin-1 lacks prints as "?".
        b += linea.toLatin1();
        b += '\n';
    }
    return b;
}

// Returns false with the reason in error, when the caller gave one. The CUPS calls must keep their
// order: create the job, start its document, write the data, finish the document.
bool EnviaCrudo(const QString& destino, const QByteArray& datos, QString* error)
{
    auto falla = [&](const QString& e) {
        if (error) *error = e;
        return false;
    };
    if (destino.startsWith(QLatin1String("file:"))) {
        // The path is what follows the five characters of the prefix. An existing file is emptied
        // first, and a short write counts as a failure.
        QFile f(destino.mid(5));
        if (!kv::abrePrivado(f, QIODevice::WriteOnly | QIODevice::Truncate) || f.write(datos) != datos.size())
            return falla(QStringLiteral("No se pudo escribir el ticket en ") + f.fileName());
        return true;
    }
    const QByteArray cola = destino.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, cola.constData(), "Ticket de Consumo", 0, nullptr);
    // CUPS job numbers start above zero, so zero means that no job was created and there is
    // nothing to cancel.
    if (job == 0) return falla(QString::fromUtf8(cupsLastErrorString()));
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, cola.constData(), job, "ticket", CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE
        || cupsWriteRequestData(CUPS_HTTP_DEFAULT, datos.constData(), size_t(datos.size())) != HTTP_STATUS_CONTINUE
        || cupsFinishDocument(CUPS_HTTP_DEFAULT, cola.constData()) != IPP_STATUS_OK) {
        // The reason is copied before the cancel, which is a CUPS request of its own and can
        // replace the last error. The cancel keeps a half-sent job from staying in the queue.
        const QString e = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob(cola.constData(), job);
        return falla(e);
    }
    return true;
}

bool ImprimeTicket(const DatosTicket& d, QString* error)
{
    sPrinter& p = kv::printer();
    p.IniciaReporte(false, false, false);
    p.PreparaImpresora();
    const QString cola = d.impresora.trimmed();
    // The receipt printer takes the raw job; the document stays for a look or a PDF. Without a
    // queue of its own the document is the ticket, on the default printer.
    if (cola.isEmpty())
        p.ImpresionDirecta(true);
    else
        p.ModoArchivo();
    // Matches the blank line that BytesTicket puts before the first line.
    p.ImprimeRenglon(QStringLiteral(" "));
    p.Estilo(1);
    p.Estilo(4);
    for (const QString& linea : LineasTicket(d)) p.ImprimeRenglon(linea);
    p.TerminaReporte();
    if (cola.isEmpty()) {
        if (!p.UltimoError().isEmpty()) {
            if (error) *error = p.UltimoError();
            return false;
        }
        return true;
    }
    return EnviaCrudo(cola, BytesTicket(d), error);
}

} // namespace kv::production::comedor
