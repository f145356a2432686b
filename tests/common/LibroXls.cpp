/*
 * Builds a BIFF8 workbook and the compound file around it in memory, byte by byte. Small helpers
 * append little-endian values to a QByteArray, record() frames them, and libroXls() strings the
 * records into one stream before wrapping it in a header, an allocation table and a directory of
 * 512 bytes each. sumaXls() is called beforehand: its tokens go into a cell's formula, which
 * libroXls() copies as they are. Nothing is kept between calls.
 */
#include "LibroXls.h"

#include <QtEndian>
#include <cstring>

namespace kvtest {

namespace {

void u8(QByteArray& b, int v) { b.append(char(v & 0xFF)); }
void u16(QByteArray& b, int v)
{
    u8(b, v);
    u8(b, v >> 8);
}
// Low half first: 0x00010002 is appended as 02 00 01 00.
void u32(QByteArray& b, quint32 v)
{
    u16(b, int(v & 0xFFFF));
    u16(b, int(v >> 16));
}
void f64(QByteArray& b, double d)
{
    quint64 v = 0;
    std::memcpy(&v, &d, sizeof v);
    u32(b, quint32(v));
    u32(b, quint32(v >> 32));
}
// The length has 16 bits and counts the data alone, not the four bytes of type and length before
// it.
void record(QByteArray& b, int type, const QByteArray& data)
{
    u16(b, type);
    u16(b, int(data.size()));
    b.append(data);
}
QByteArray bof(int kind)
{
    QByteArray d;
    u16(d, 0x0600); // BIFF8
    u16(d, kind);   // 5 workbook globals, 0x10 worksheet
    u16(d, 0x0DBB);
    u16(d, 0x07CC);
    u32(d, 0);
    u32(d, 6);
    return d;
}
// Characters as 16-bit units (the option byte before them says so).
void utf16(QByteArray& b, const QString& s)
{
    for (QChar c : s) u16(b, c.unicode());
}

constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;

// The name's size is in bytes and includes its closing null: "Workbook" gives (8 + 1) * 2 = 18.
// The links to left and right siblings stay kFree, so an entry is reached only as another's
// `hijo`.
QByteArray entrada(const QString& nombre, int tipo, quint32 hijo, quint32 inicio, quint32 tam)
{
    QByteArray e(128, '\0');
    for (int i = 0; i < nombre.size(); ++i) qToLittleEndian<quint16>(nombre[i].unicode(), e.data() + 2 * i);
    qToLittleEndian<quint16>(quint16(nombre.isEmpty() ? 0 : (nombre.size() + 1) * 2), e.data() + 64);
    e[66] = char(tipo);
    e[67] = char(1);
    qToLittleEndian<quint32>(kFree, e.data() + 68);
    qToLittleEndian<quint32>(kFree, e.data() + 72);
    qToLittleEndian<quint32>(hijo, e.data() + 76);
    qToLittleEndian<quint32>(inicio, e.data() + 116);
    qToLittleEndian<quint32>(tam, e.data() + 120);
    return e;
}

} // namespace

// Tokens are in postfix order, so the ranges come before the function that takes them. Rows and
// columns are stored from 0: rows 1 to 3 of columns 1 to 2 become 0, 2, 0, 1.
QByteArray sumaXls(const QList<RangoXls>& rangos)
{
    QByteArray t;
    for (const RangoXls& r : rangos) {
        u8(t, 0x25); // ptgArea, absolute references
        u16(t, r.fila1 - 1);
        u16(t, r.fila2 - 1);
        u16(t, r.columna1 - 1);
        u16(t, r.columna2 - 1);
    }
    u8(t, 0x22); // ptgFuncVar: SUM of that many arguments
    u8(t, int(rangos.size()));
    u16(t, 4);
    return t;
}

QByteArray libroXls(const QList<HojaXls>& hojas)
{
    // The workbook stream: globals (each sheet's offset filled in once known), then each sheet.
    QByteArray globales;
    record(globales, 0x0809, bof(0x0005));
    QList<qsizetype> posiciones;
    for (const HojaXls& h : hojas) {
        QByteArray d;
        // Holds the place of the sheet's offset, which is unknown until the sheets before it are
        // written.
        u32(d, 0);
        u8(d, 0);
        u8(d, 0);
        u8(d, int(h.nombre.size()));
        u8(d, 1);
        utf16(d, h.nombre);
        // The 4 skips the record's type and length, to land on the offset. It must be taken before
        // the record is appended.
        posiciones << globales.size() + 4;
        record(globales, 0x0085, d);
    }
    record(globales, 0x000A, {});
    QByteArray flujo = globales;
    for (qsizetype i = 0; i < hojas.size(); ++i) {
        // Patched before the sheet's first record is appended, while the stream's size is still
        // where that sheet begins. Positions taken in `globales` hold here because the stream
        // starts as its copy.
        qToLittleEndian<quint32>(quint32(flujo.size()), flujo.data() + posiciones[i]);
        record(flujo, 0x0809, bof(0x0010));
        for (const CeldaXls& c : hojas[i].celdas) {
            QByteArray d;
            u16(d, c.fila - 1);
            u16(d, c.columna - 1);
            u16(d, 0);
            if (!c.formula.isEmpty()) {
                // An empty text as the result, flagged to be calculated: no result at all.
                d.append(QByteArray::fromHex("0300000000000000").replace(6, 2, QByteArray::fromHex("ffff")));
                u16(d, 0x0002);
                u32(d, 0);
                u16(d, int(c.formula.size()));
                d.append(c.formula);
                record(flujo, 0x0006, d);
            } else if (c.valor.metaType().id() == QMetaType::QString) {
                u16(d, int(c.valor.toString().size()));
                u8(d, 1);
                utf16(d, c.valor.toString());
                record(flujo, 0x0204, d);
            } else {
                f64(d, c.valor.toDouble());
                record(flujo, 0x0203, d);
            }
        }
        record(flujo, 0x000A, {});
    }
    // A stream this small would live in the mini stream: padded to the size of a regular one.
    if (flujo.size() < 4096) flujo.append(QByteArray(4096 - flujo.size(), '\0'));
    // Rounded up: 4096 bytes take 8 sectors, 4097 take 9.
    const quint32 sectores = quint32((flujo.size() + 511) / 512);
    // A sector holds 128 entries of four bytes; the table itself and the directory use two, which
    // leaves 126.
    Q_ASSERT(sectores <= 126); // one allocation sector

    // The compound file: header, allocation table (sector 0), directory (1), the stream (2...).
    QByteArray cab(512, '\0');
    cab.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    qToLittleEndian<quint16>(0x003E, cab.data() + 24);
    qToLittleEndian<quint16>(0x0003, cab.data() + 26);
    qToLittleEndian<quint16>(0xFFFE, cab.data() + 28);
    // Sector sizes are powers of two: 2^9 = 512 bytes, and 2^6 = 64 for the mini stream.
    qToLittleEndian<quint16>(9, cab.data() + 30);
    qToLittleEndian<quint16>(6, cab.data() + 32);
    qToLittleEndian<quint32>(1, cab.data() + 44);
    qToLittleEndian<quint32>(1, cab.data() + 48);
    qToLittleEndian<quint32>(4096, cab.data() + 56);
    qToLittleEndian<quint32>(kEnd, cab.data() + 60);
    qToLittleEndian<quint32>(kEnd, cab.data() + 68);
    qToLittleEndian<quint32>(0, cab.data() + 76);
    for (int i = 1; i < 109; ++i) qToLittleEndian<quint32>(kFree, cab.data() + 76 + 4 * i);
    QByteArray fat;
    u32(fat, kFatSector);
    u32(fat, kEnd);
    // Part s of the stream lies in sector s + 2, so its entry names s + 3 as the next. With 8
    // parts, entries 2 to 8 point to 3 to 9 and entry 9 ends the chain.
    for (quint32 s = 0; s < sectores; ++s) u32(fat, s + 1 < sectores ? s + 3 : kEnd);
    while (fat.size() < 512) u32(fat, kFree);
    // Four entries of 128 bytes fill the sector. The root's child is entry 1, the stream, which
    // starts at sector 2.
    QByteArray dir = entrada(QStringLiteral("Root Entry"), 5, 1, kEnd, 0) +
                     entrada(QStringLiteral("Workbook"), 2, kFree, 2, quint32(flujo.size())) + entrada({}, 0, kFree, 0, 0) +
                     entrada({}, 0, kFree, 0, 0);
    // Done after the directory has taken the stream's size, so this filling is not counted in it.
    flujo.append(QByteArray(qsizetype(sectores) * 512 - flujo.size(), '\0'));
    return cab + fat + dir + flujo;
}

} // namespace kvtest
