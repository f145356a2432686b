#pragma once
// The consumption ticket of a saved sale: 40-character lines, as one document of the printing
// component and as a raw job for the concessionaire's receipt printer, which opens the cash
// drawer with the pulse sent before the first line.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kv::production::comedor {

struct RenglonTicket {
    double cantidad = 0;
    QString descripcion;
    double total = 0;
};

struct DatosTicket {
    QString concesionario;
    QString impresora; // CUPS queue; "file:/path" writes the raw job into that file
    QDate fecha;
    QDateTime hora;
    long folio = 0;
    QString empleado; // as typed
    QString nombre;
    QString ccTexto, ccNombre, depNombre;
    QList<RenglonTicket> renglones;
    double total = 0;
    double subsidio = 0;
    QString usuario;
};

// ESC p 0 25 250: drawer pin 2, 50 ms on, 500 ms off.
QByteArray pulsoCajon();
// Blanks before a text centred in 40 columns: half the free room, halves to the even neighbour.
int blancosCentrado(int largo);
// The lines of the ticket after the drawer pulse, in order.
QStringList LineasTicket(const DatosTicket& d);
// What the receipt printer receives: the pulse, a blank line, then every line, each ended by a line feed.
QByteArray BytesTicket(const DatosTicket& d);
// Prints the ticket: the document, and the raw job to the concessionaire's queue (the document
// goes straight to the default printer when the concessionaire names none). False with the
// reason when either failed.
bool ImprimeTicket(const DatosTicket& d, QString* error = nullptr);
// A raw job to a CUPS queue, or into the file of a "file:" destination.
bool EnviaCrudo(const QString& destino, const QByteArray& datos, QString* error = nullptr);

} // namespace kv::production::comedor
