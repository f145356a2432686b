#pragma once
// The two movement histories of the employee file, MOVTOS and NIMSS_MOVTOS: written in full
// from a list of movements, read back, and the active-at-a-date rule. Every builder and reader
// of the texts goes through here.
//
//   MOVTOS        7 characters per movement, newest first: type ("A" hire, "R" rehire,
//                 "B" termination) and date "DDMMYY"; no "M"; 20 movements, 140 characters.
//   NIMSS_MOVTOS  24 characters per movement, "M" (salary change) included: type, "DDMMYY",
//                 salary right-justified in 9, integrated salary right-justified in 8;
//                 10 movements, 240 characters.
#include <QChar>
#include <QDate>
#include <QList>
#include <QString>

class nConnection;

namespace kv::personnel {

struct Movimiento {
    QChar tipo;          // 'A', 'R', 'B' or 'M'
    QDate fecha;
    double sueldo = 0;   // MSUELDO
    double sdi = 0;      // MSDI
    bool operator==(const Movimiento&) const = default;
};

namespace Movtos {

constexpr int kLargoMovtos = 140, kAnchoMovtos = 7;
constexpr int kLargoImss = 240, kAnchoImss = 24;

// Newest first; on one date by type letter ascending ("A", "B", "M", "R").
void ordena(QList<Movimiento>& movs);
// The texts, written in full from the movements in any order.
QString escribeMovtos(QList<Movimiento> movs);
QString escribeImss(QList<Movimiento> movs);
// The movements a text holds, as stored (newest first). Two-digit years: 00-29 are 2000s,
// 30-99 1900s. An entry whose date does not read is returned with an invalid date.
QList<Movimiento> leeMovtos(const QString& texto);
QList<Movimiento> leeImss(const QString& texto);
// Active at d: the newest "A", "R" or "B" entry on or before d decides ("B" inactive); none
// (or a blank text) is inactive; "M" entries are passed over. imss: the text is NIMSS_MOVTOS,
// else MOVTOS.
bool vigenteEn(const QString& texto, const QDate& d, bool imss = true);
// The order rules of MOVTOS: an "A" only as the oldest entry, no "B" right after a "B". The
// first violation as the movement tab reports it (title "Movimientos IMSS"); "" when sound.
QString validaOrden(const QList<Movimiento>& movs);

// An employee's rows of [CATALOGO EMPLEADOS MOVIMIENTOS] on a connection (any order); ok false
// after a reported failure.
QList<Movimiento> movimientosDe(long empleado, nConnection& c, bool* ok = nullptr);
// NIMSS_MOVTOS and MOVTOS built from that connection's movement rows of the employee.
QString GeneraMovtos(long empleado, nConnection& c);
QString Genera_AsisEmpMovtos(long empleado, nConnection& c);

} // namespace Movtos
} // namespace kv::personnel
