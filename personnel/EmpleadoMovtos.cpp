/*
 * Turns an employee's movement rows into the two fixed-width history texts and reads such texts
 * back. Both writers sort their own copy newest first and share one formatter, and both readers
 * share one parser, with the entry width of 7 or 24 characters telling the variants apart. The
 * rules depend on that order: vigenteEn stops at the first entry that decides, and validaOrden
 * takes the next index as the older movement. The two Genera functions chain the query and a
 * writer.
 */
#include "personnel/EmpleadoMovtos.h"

#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"

#include <algorithm>
#include <cmath>

namespace kv::personnel::Movtos {

namespace {
// An invalid date becomes six blanks, so the fields after it keep their columns.
QString movtosFecha(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QString(6, QLatin1Char(' '));
}

// Rounded to 2 decimals and written as the shortest decimal text, right-justified in width
// (a longer text keeps its rightmost characters).
QString movtosImporte(double v, int width)
{
    const double r = RutinasAsistencia::FNredo2(v);
    // The loop below stops once the point is gone, so 250.00 ends as "250" and not "25", while
    // 1234.50 becomes "1234.5".
    QString t = QString::number(r, 'f', 2);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t.size() >= width ? t.right(width) : t.rightJustified(width, QLatin1Char(' '));
}

QString movtosTexto(const QList<Movimiento>& movs, bool imss)
{
    const int ancho = imss ? kAnchoImss : kAnchoMovtos, largo = imss ? kLargoImss : kLargoMovtos;
    QString out;
    for (const Movimiento& m : movs) {
        if (!imss && m.tipo == QLatin1Char('M')) continue;
        // Only whole entries are written. The list arrives newest first, so the oldest movements
        // are the ones left out: after 20 entries of MOVTOS, 140 + 7 exceeds 140 and the loop
        // ends.
        if (out.size() + ancho > largo) break;
        out += m.tipo + movtosFecha(m.fecha);
        if (imss) out += movtosImporte(m.sueldo, 9) + movtosImporte(m.sdi, 8);
    }
    return out.leftJustified(largo, QLatin1Char(' '));
}

QList<Movimiento> movtosLee(const QString& texto, int ancho)
{
    QList<Movimiento> out;
    const QString t = texto.trimmed();
    // Entries as the readers count them: the trimmed length over the entry width, rounded.
    const int n = int(std::lround(double(t.size()) / ancho));
    for (int i = 0; i < n; ++i) {
        const QString e = texto.mid(i * ancho, ancho);
        Movimiento m;
        m.tipo = e.isEmpty() ? QLatin1Char(' ') : e.at(0);
        const QDate d = RutinasAsistencia::Str2Date6(e.mid(1, 6));
        // 30 December 1899 is the zero of OLE automation dates, so it counts as no date; the entry
        // itself is kept with its type.
        m.fecha = d.isValid() && d != QDate(1899, 12, 30) ? d : QDate();
        if (ancho == kAnchoImss) {
            m.sueldo = e.mid(7, 9).trimmed().toDouble();
            m.sdi = e.mid(16, 8).trimmed().toDouble();
        }
        out << m;
    }
    return out;
}
} // namespace

void ordena(QList<Movimiento>& movs)
{
    std::stable_sort(movs.begin(), movs.end(), [](const Movimiento& a, const Movimiento& b) {
        // An invalid QDate compares lower than a valid one, so undated movements go last.
        if (a.fecha != b.fecha) return a.fecha > b.fecha;
        return a.tipo < b.tipo;
    });
}

QString escribeMovtos(QList<Movimiento> movs)
{
    ordena(movs);
    return movtosTexto(movs, false);
}

QString escribeImss(QList<Movimiento> movs)
{
    ordena(movs);
    return movtosTexto(movs, true);
}

QList<Movimiento> leeMovtos(const QString& texto)
{
    return movtosLee(texto, kAnchoMovtos);
}

QList<Movimiento> leeImss(const QString& texto)
{
    return movtosLee(texto, kAnchoImss);
}

bool vigenteEn(const QString& texto, const QDate& d, bool imss)
{
    for (const Movimiento& m : movtosLee(texto, imss ? kAnchoImss : kAnchoMovtos)) {
        // Nothing is sorted here; the first entry to pass this test decides because the text is
        // stored newest first. With "B010324A150124", 10 February 2024 skips the later "B",
        // reaches the "A" and is active.
        if (m.tipo == QLatin1Char('M') || !m.fecha.isValid() || m.fecha > d) continue;
        if (m.tipo == QLatin1Char('A') || m.tipo == QLatin1Char('R')) return true;
        if (m.tipo == QLatin1Char('B')) return false;
    }
    return false;
}

QString validaOrden(const QList<Movimiento>& movs)
{
    auto msg = [](const Movimiento& m, const char* tail) {
        return QStringLiteral("Error en Movimientos Fecha ") + m.fecha.toString(QStringLiteral("dd/MM/yyyy")) + QString::fromUtf8(tail);
    };
    // From the second oldest to the newest; the oldest entry is not checked.
    for (int i = int(movs.size()) - 2; i >= 0; --i) {
        // Entry i + 1 is the older neighbour, so the caller must pass the list newest first. With
        // fewer than two movements the loop does not run and the result is empty.
        if (movs[i].tipo == QLatin1Char('A')) return msg(movs[i], " sólo puede existir una alta de empleado, verifique y corrija");
        if (movs[i].tipo == QLatin1Char('B') && movs[i + 1].tipo == QLatin1Char('B'))
            return msg(movs[i], " no se puede dar una baja sin un reingreso previo, verifique y corrija");
    }
    return QString();
}

QList<Movimiento> movimientosDe(long empleado, nConnection& c, bool* ok)
{
    QList<Movimiento> out;
    nRecordset rs = kv::sql::abrir(
        c, QStringLiteral("SELECT MFECHA, MTIPO, MSUELDO, MSDI FROM [CATALOGO EMPLEADOS MOVIMIENTOS] WHERE MTRAB = ?"),
        {qlonglong(empleado)}, {QStringLiteral("RutinasAsistencia"), QStringLiteral("GeneraMovtos")});
    // Lets the caller tell a failed read from an employee without movements.
    if (ok) *ok = rs.ok();
    for (; !rs.eof(); rs.moveNext()) {
        const QString tipo = rs.text(QStringLiteral("MTIPO")).trimmed().toUpper();
        out << Movimiento{tipo.isEmpty() ? QLatin1Char(' ') : tipo.at(0), rs.toDate(QStringLiteral("MFECHA")),
                          rs.toDouble(QStringLiteral("MSUELDO")), rs.toDouble(QStringLiteral("MSDI"))};
    }
    return out;
}

QString GeneraMovtos(long empleado, nConnection& c)
{
    return escribeImss(movimientosDe(empleado, c));
}

QString Genera_AsisEmpMovtos(long empleado, nConnection& c)
{
    return escribeMovtos(movimientosDe(empleado, c));
}

} // namespace kv::personnel::Movtos
