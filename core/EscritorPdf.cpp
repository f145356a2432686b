/*
 * Builds a PDF 1.4 file by hand: drawing calls add operators to a buffer in memory, and closing a
 * page compresses that buffer and sends it to the output device. The offset of each object is
 * noted as it goes out, so that the cross-reference table can close the file. Text is written as
 * glyph numbers of a font whose TrueType tables were read when it was chosen; the glyphs drawn are
 * marked in that font, and the marks decide at the end which outlines are embedded. A font must be
 * chosen before text is placed, and termina() comes last. The first write that fails silences the
 * later ones and makes termina() return false.
 */
#include "core/EscritorPdf.h"

#include <QDateTime>
#include <QIODevice>
#include <QImage>
#include <QRawFont>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <zlib.h>

namespace {

// ---- numbers and bytes -------------------------------------------------------------------------

// A number as PDF content writes it: at most three decimals, no exponent, no trailing zeros.
// Written at p, which has room for 32 characters; returns the end.
char* num(char* p, double v)
{
    // Rounding to whole thousandths first leaves only integer arithmetic below, and a tiny
    // negative such as -0.0004 comes out as "0", not "-0".
    long long m = std::llround(v * 1000.0);
    if (m < 0) {
        *p++ = '-';
        m = -m;
    }
    // For -12.5, m is 12500, whole is 12 and frac is 500; the trailing zeros go and the result is
    // "-12.5".
    long long whole = m / 1000;
    const int frac = int(m % 1000);
    char digits[24];
    int n = 0;
    // Digits come out lowest first, hence the backward copy after the loop. The test sits at the
    // end so that zero still writes one digit.
    do {
        digits[n++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole);
    while (n) *p++ = digits[--n];
    if (frac) {
        const char d[3] = {char('0' + frac / 100), char('0' + frac / 10 % 10), char('0' + frac % 10)};
        // Leading zeros stay and trailing ones go: 0.05 has frac 50, digits "050", written "05".
        // As frac is not zero, the loop meets a digit other than '0' before k runs out.
        int k = 3;
        while (d[k - 1] == '0') --k;
        *p++ = '.';
        for (int i = 0; i < k; ++i) *p++ = d[i];
    }
    return p;
}

void num(QByteArray& b, double v)
{
    char t[32];
    b.append(t, num(t, v) - t);
}

// Numbers each followed by a blank, operands before their operator; one append for all, as
// the page's content grows by a few bytes at a time.
void nums(QByteArray& b, std::initializer_list<double> values)
{
    // Eight slots of 33: the 32 characters num() may use and the blank after them.
    char t[33 * 8];
    char* p = t;
    for (double v : values) {
        // Tested before each number, so a full slot is free when num() writes; a list longer than
        // eight numbers simply takes more than one append.
        if (p - t > qsizetype(sizeof t) - 33) {
            b.append(t, p - t);
            p = t;
        }
        p = num(p, v);
        *p++ = ' ';
    }
    b.append(t, p - t);
}

// Writes the low 16 bits as four capital hex digits, without a terminator, and returns the end so
// that calls can be chained: 0x1A3 gives "01A3".
char* hex4(char* p, unsigned v)
{
    static const char h[] = "0123456789ABCDEF";
    p[0] = h[(v >> 12) & 15];
    p[1] = h[(v >> 8) & 15];
    p[2] = h[(v >> 4) & 15];
    p[3] = h[v & 15];
    return p + 4;
}

void hex4(QByteArray& b, unsigned v)
{
    char c[4];
    hex4(c, v);
    b.append(c, 4);
}

// Big-endian read, as font tables are stored. Past the end it gives 0, so a field of an absent
// table reads as zero; where zero would mislead, the caller checks the table's size first. The
// uchar casts keep bytes above 127 from being sign-extended.
quint16 u16(const QByteArray& t, qsizetype at)
{
    if (at < 0 || at + 2 > t.size()) return 0;
    return quint16((uchar(t[at]) << 8) | uchar(t[at + 1]));
}

// The same two bytes taken as two's complement: 0xFFF6 is -10.
qint16 s16(const QByteArray& t, qsizetype at) { return qint16(u16(t, at)); }

quint32 u32(const QByteArray& t, qsizetype at)
{
    return (quint32(u16(t, at)) << 16) | u16(t, at + 2);
}

void put16(QByteArray& b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
}

void put32(QByteArray& b, quint32 v)
{
    put16(b, quint16(v >> 16));
    put16(b, quint16(v & 0xFFFF));
}

// Adds zeros up to the next multiple of four: 5 bytes become 8, and 8 stay 8.
void pad4(QByteArray& b)
{
    while (b.size() % 4) b.append('\0');
}

// zlib stream, as FlateDecode reads it.
QByteArray comprime(const QByteArray& data)
{
    // The bound covers the worst case, data that does not shrink, so the buffer is large enough.
    // compress2 then replaces size with the length really used, to which the buffer is cut.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  uLong(data.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

// A PDF text string in UTF-16 with its byte order mark.
QByteArray textoPdf(const QString& s)
{
    // Written in hexadecimal, so parentheses and backslashes need no escaping. Each UTF-16 unit
    // gives four digits, surrogate pairs included: "Ab" becomes <FEFF00410062>.
    QByteArray b("<FEFF");
    for (QChar c : s) hex4(b, c.unicode());
    b.append('>');
    return b;
}

// A name usable after "/": letters, digits and hyphens of the text.
QByteArray nombrePdf(const QString& s)
{
    // A blank or a slash would end a PDF name, so such characters are dropped: "Arial Narrow"
    // gives "ArialNarrow". A text with nothing usable gets a fixed name, so the result is not
    // empty.
    QByteArray b;
    for (QChar c : s)
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
            b.append(char(c.unicode()));
    return b.isEmpty() ? QByteArray("Fuente") : b;
}

// The OpenType fields this writer reads, by table: byte offsets from the table's start.
namespace ot {
constexpr qsizetype kHeadChecksumAdjustment = 8; // uint32
constexpr qsizetype kHeadUnitsPerEm = 18;        // uint16
constexpr qsizetype kHeadXMin = 36, kHeadYMin = 38, kHeadXMax = 40, kHeadYMax = 42; // int16 each
constexpr qsizetype kHeadMacStyle = 44;          // uint16: bit 0 bold, bit 1 italic
constexpr qsizetype kHeadIndexToLocFormat = 50;  // int16: 0 short offsets, 1 long
constexpr qsizetype kHeadSize = 54;
constexpr qsizetype kHheaAscender = 4, kHheaDescender = 6; // int16
constexpr qsizetype kHheaNumberOfHMetrics = 34;            // uint16
constexpr qsizetype kHheaSize = 36;
constexpr qsizetype kMaxpNumGlyphs = 4; // uint16
constexpr qsizetype kMaxpMinSize = 6;
// The first numberOfHMetrics glyphs take four bytes each; the rest store only their side bearing,
// two bytes each, and share the last advance.
constexpr qsizetype kHmtxLongMetric = 4, kHmtxLeftSideBearing = 2; // advanceWidth + lsb; lsb alone
constexpr qsizetype kOs2UsWeightClass = 4, kOs2FsType = 8; // uint16
constexpr quint16 kFsTypeRestricted = 0x0002, kFsTypeUsageMask = 0x000F, kFsTypeBitmapOnly = 0x0200;
constexpr qsizetype kPostIsFixedPitch = 12; // uint32
constexpr qsizetype kPostMinSize = 16;
// A glyph's header: numberOfContours (int16, negative for a composite) and its box.
constexpr qsizetype kGlyfNumberOfContours = 0, kGlyfHeaderSize = 10;
// A component of a composite glyph: flags, glyphIndex, then its arguments and transform.
constexpr qsizetype kComponentFlags = 0, kComponentGlyphIndex = 2, kComponentHeaderSize = 4;
// The three transform flags tell how many 16-bit values follow the arguments: one, two or four,
// that is 2, 4 or 8 bytes.
constexpr quint16 kArg1And2AreWords = 0x0001, kWeHaveAScale = 0x0008, kMoreComponents = 0x0020,
                  kWeHaveAnXAndYScale = 0x0040, kWeHaveATwoByTwo = 0x0080;
} // namespace ot

} // namespace

// ---- fonts -------------------------------------------------------------------------------------

struct EscritorPdf::Fuente {
    // Kept after loading because glifo() still looks characters up in it.
    QRawFont raw;
    QByteArray nombre;
    // The tables as the face stores them. cvt, fpgm and prep may be empty; the others are checked
    // by carga().
    QByteArray head, hhea, hmtx, maxp, loca, glyf, cvt, fpgm, prep;
    // Font units per em, glyph count, and number of full entries in hmtx. carga() lets no face
    // through unless all three are positive and metricas is at most glifos.
    int upem = 1000, glifos = 0, metricas = 0;
    bool locaLarga = false, fija = false;
    std::vector<qint32> mapa;  // BMP character -> glyph; -1 not looked up yet, 0 none
    std::vector<char16_t> uso; // glyph -> first character drawn with it; 0 unused

    static std::unique_ptr<Fuente> carga(const QFont& font);

    // Asks the face about a character only once and caches the answer in mapa. A failed lookup or
    // an index beyond the glyph count becomes 0, which texto() takes as a missing glyph. mapa has
    // an entry for each 16-bit value, so the index needs no check.
    quint32 glifo(char16_t c)
    {
        qint32& g = mapa[c];
        if (g < 0) {
            const QChar ch(c);
            quint32 index = 0;
            int n = 1;
            if (!raw.glyphIndexesForChars(&ch, 1, &index, &n) || n != 1 || index >= quint32(glifos)) index = 0;
            g = qint32(index);
        }
        return quint32(g);
    }
    // Glyphs past the last full entry take its advance: with metricas 3, glyph 7 reads entry 2, at
    // byte 8. The subtraction needs metricas to be at least 1.
    int avance(quint32 g) const { return u16(hmtx, ot::kHmtxLongMetric * qsizetype(std::min<quint32>(g, quint32(metricas - 1)))); }
    // Where a glyph starts in glyf. Short offsets are stored halved, so 50 means byte 100. It is
    // also called with g equal to glifos, for the end of the last glyph, which is why loca must
    // hold one entry more than there are glyphs.
    quint32 inicio(quint32 g) const { return locaLarga ? u32(loca, 4 * qsizetype(g)) : 2u * u16(loca, 2 * qsizetype(g)); }
    bool glifosSanos() const;
    QByteArray programa() const;
};

// Returns null for a face that cannot be embedded. Sizes are tested before the fields they cover
// are used, and glifosSanos() runs only once the glyph count, the offset format and the length of
// loca are known to agree.
std::unique_ptr<EscritorPdf::Fuente> EscritorPdf::Fuente::carga(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return nullptr;
    auto f = std::make_unique<Fuente>();
    f->raw = raw;
    f->head = raw.fontTable("head");
    f->hhea = raw.fontTable("hhea");
    f->hmtx = raw.fontTable("hmtx");
    f->maxp = raw.fontTable("maxp");
    f->loca = raw.fontTable("loca");
    f->glyf = raw.fontTable("glyf");
    // Table tags are four bytes long, so the blank belongs to this one.
    f->cvt = raw.fontTable("cvt ");
    f->fpgm = raw.fontTable("fpgm");
    f->prep = raw.fontTable("prep");
    // A face with outlines of another kind than TrueType has no glyf table and stops here. cvt,
    // fpgm and prep are not required, since programa() leaves out empty tables.
    if (f->head.size() < ot::kHeadSize || f->hhea.size() < ot::kHheaSize || f->maxp.size() < ot::kMaxpMinSize || f->glyf.isEmpty())
        return nullptr;
    f->upem = u16(f->head, ot::kHeadUnitsPerEm);
    const qint16 formato = s16(f->head, ot::kHeadIndexToLocFormat);
    f->locaLarga = formato == 1;
    f->glifos = u16(f->maxp, ot::kMaxpNumGlyphs);
    f->metricas = u16(f->hhea, ot::kHheaNumberOfHMetrics);
    // With 100 glyphs and 80 metrics, hmtx needs 4 * 80 + 2 * 20 = 360 bytes, and loca needs 101
    // offsets: 202 bytes short or 404 long.
    if (f->upem <= 0 || f->glifos <= 0 || f->metricas <= 0 || f->metricas > f->glifos || (formato != 0 && formato != 1) ||
        f->hmtx.size() < ot::kHmtxLongMetric * qsizetype(f->metricas) + ot::kHmtxLeftSideBearing * qsizetype(f->glifos - f->metricas) ||
        f->loca.size() < (qsizetype(f->glifos) + 1) * (f->locaLarga ? 4 : 2))
        return nullptr;
    // A damaged face (glyph offsets out of order or past the glyph table) would give a subset
    // of garbage: it goes the way of any face this writer cannot embed.
    if (!f->glifosSanos()) return nullptr;

    // A face whose licence forbids embedding it, or allows only its bitmaps: not for this writer.
    const QByteArray os2 = raw.fontTable("OS/2");
    // Without an OS/2 table this reads 0, which neither test below refuses.
    const quint16 fsType = u16(os2, ot::kOs2FsType);
    if ((fsType & ot::kFsTypeUsageMask) == ot::kFsTypeRestricted || (fsType & ot::kFsTypeBitmapOnly)) return nullptr;
    // Neither is a style the face lacks, which the paint engine would imitate.
    const quint16 macStyle = u16(f->head, ot::kHeadMacStyle);
    // The weight decides, from 600 up; the bold bit of head is used only when OS/2 is too short to
    // hold a weight.
    const bool negrita = os2.size() >= ot::kOs2UsWeightClass + 2 ? u16(os2, ot::kOs2UsWeightClass) >= 600 : (macStyle & 1);
    // A mismatch is refused in both directions: a face of weight 700 is turned down when the font
    // asked for is not bold, just as a regular one is when it is.
    if (font.bold() != negrita || font.italic() != bool(macStyle & 2)) return nullptr;

    const QByteArray post = raw.fontTable("post");
    f->fija = post.size() >= ot::kPostMinSize && u32(post, ot::kPostIsFixedPitch) != 0;
    f->nombre = nombrePdf(raw.familyName()) + '-' + nombrePdf(raw.styleName());
    // One entry for each value a char16_t can hold.
    f->mapa.assign(0x10000, -1);
    f->uso.assign(size_t(f->glifos), 0);
    return f;
}

// Every glyph lies inside the glyph table, in order, and one that is not empty holds at least its
// header; a composite's components stay inside their glyph and name glyphs of the face.
bool EscritorPdf::Fuente::glifosSanos() const
{
    // Needs loca to hold glifos + 1 offsets, which carga() has checked. Once this passes,
    // programa() can follow offsets and components without leaving the tables.
    for (int g = 0; g < glifos; ++g) {
        const quint32 desde = inicio(quint32(g)), hasta = inicio(quint32(g) + 1);
        if (hasta < desde || hasta > quint32(glyf.size())) return false;
        // An empty outline is valid, as for a blank.
        if (hasta == desde) continue;
        if (hasta - desde < quint32(ot::kGlyfHeaderSize)) return false;
        // A simple glyph is not looked into further, since the subset copies its bytes as they
        // are.
        if (s16(glyf, desde + ot::kGlyfNumberOfContours) >= 0) continue;
        // Each turn moves p at least six bytes forward, so the walk ends even when the flags keep
        // announcing another component.
        for (qsizetype p = desde + ot::kGlyfHeaderSize;;) {
            if (p + ot::kComponentHeaderSize > qsizetype(hasta)) return false;
            const quint16 flags = u16(glyf, p + ot::kComponentFlags);
            if (u16(glyf, p + ot::kComponentGlyphIndex) >= glifos) return false;
            // The arguments are two words or two bytes. Flags 0x0029 mean words, one scale and
            // more to come: 4 + 4 + 2 = 10 bytes, then the next component.
            p += ot::kComponentHeaderSize + ((flags & ot::kArg1And2AreWords) ? 4 : 2);
            if (flags & ot::kWeHaveAScale) p += 2;
            else if (flags & ot::kWeHaveAnXAndYScale) p += 4;
            else if (flags & ot::kWeHaveATwoByTwo) p += 8;
            // Catches a component whose arguments or transform run past the end of its glyph.
            if (p > qsizetype(hasta)) return false;
            if (!(flags & ot::kMoreComponents)) break;
        }
    }
    return true;
}

// The font program with the glyphs drawn, the ones they are built of and .notdef; every other
// glyph is left empty, so glyph numbers and metrics stay those of the face.
QByteArray EscritorPdf::Fuente::programa() const
{
    // queda marks the glyphs to keep and pendientes lists those whose components are still to be
    // read. A glyph is marked when it is pushed, so it enters once, and composites that refer to
    // each other cannot loop forever.
    std::vector<bool> queda(size_t(glifos), false);
    std::vector<quint32> pendientes{0};
    queda[0] = true;
    for (int g = 1; g < glifos; ++g)
        if (uso[size_t(g)]) {
            queda[size_t(g)] = true;
            pendientes.push_back(quint32(g));
        }
    while (!pendientes.empty()) {
        const quint32 g = pendientes.back();
        pendientes.pop_back();
        const qsizetype fin = std::min<qsizetype>(inicio(g + 1), glyf.size());
        qsizetype p = inicio(g);
        // An empty or simple glyph brings in no others.
        if (fin - p < ot::kGlyfHeaderSize || s16(glyf, p + ot::kGlyfNumberOfContours) >= 0) continue;
        // A composite glyph: its components follow the header.
        for (p += ot::kGlyfHeaderSize; p + ot::kComponentHeaderSize <= fin;) {
            const quint16 flags = u16(glyf, p + ot::kComponentFlags);
            const quint16 parte = u16(glyf, p + ot::kComponentGlyphIndex);
            // A component may be composite too, so it joins the list instead of only being marked.
            if (parte < glifos && !queda[parte]) {
                queda[parte] = true;
                pendientes.push_back(parte);
            }
            p += ot::kComponentHeaderSize + ((flags & ot::kArg1And2AreWords) ? 4 : 2);
            if (flags & ot::kWeHaveAScale) p += 2;
            else if (flags & ot::kWeHaveAnXAndYScale) p += 4;
            else if (flags & ot::kWeHaveATwoByTwo) p += 8;
            if (!(flags & ot::kMoreComponents)) break;
        }
    }

    QByteArray nuevoGlyf, nuevaLoca;
    for (int g = 0; g < glifos; ++g) {
        // The offset is stored before the test, so a glyph left out gets the same start as the
        // next one, which means length zero. If glyph 0 takes 30 bytes padded to 32, glyph 1 is
        // dropped and glyph 2 is kept, the offsets are 0, 32, 32.
        put32(nuevaLoca, quint32(nuevoGlyf.size()));
        if (!queda[size_t(g)]) continue;
        const qsizetype desde = std::min<qsizetype>(inicio(quint32(g)), glyf.size());
        const qsizetype hasta = std::min<qsizetype>(inicio(quint32(g) + 1), glyf.size());
        if (hasta > desde) {
            nuevoGlyf.append(glyf.constData() + desde, hasta - desde);
            pad4(nuevoGlyf);
        }
    }
    // The extra offset that closes the last glyph.
    put32(nuevaLoca, quint32(nuevoGlyf.size()));
    // A copy, because head must now announce long offsets even if the face used short ones.
    QByteArray cabeza = head;
    for (qsizetype i = 0; i < 4; ++i) cabeza[ot::kHeadChecksumAdjustment + i] = '\0'; // not kept
    cabeza[ot::kHeadIndexToLocFormat] = '\0';
    cabeza[ot::kHeadIndexToLocFormat + 1] = '\1'; // long offsets in the new loca

    // The directory must list its tables in ascending order of tag, so the order here matters.
    // Empty optional tables are removed before they are counted.
    const QList<QPair<QByteArray, QByteArray>> tablas = [&] {
        QList<QPair<QByteArray, QByteArray>> t{{"cvt ", cvt},     {"fpgm", fpgm}, {"glyf", nuevoGlyf},
                                               {"head", cabeza},   {"hhea", hhea}, {"hmtx", hmtx},
                                               {"loca", nuevaLoca}, {"maxp", maxp}, {"prep", prep}};
        t.removeIf([](const auto& e) { return e.second.isEmpty(); });
        return t;
    }();
    const int n = int(tablas.size());
    // The directory's search fields come from the largest power of two not above n. Nine tables
    // give potencia 8 and exponente 3, so the fields are 128, 3 and 16.
    int potencia = 1, exponente = 0;
    while (potencia * 2 <= n) {
        potencia *= 2;
        ++exponente;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, quint16(n));
    put16(out, quint16(potencia * 16));
    put16(out, quint16(exponente));
    put16(out, quint16(n * 16 - potencia * 16));
    // The first table follows the 12-byte header and one 16-byte entry per table: byte 156 for
    // nine tables.
    quint32 desplazamiento = quint32(12 + 16 * n);
    for (const auto& [etiqueta, datos] : tablas) {
        QByteArray relleno = datos;
        pad4(relleno);
        // The checksum adds the table up as big-endian 32-bit words, zeros filling the last one;
        // the unsigned sum is meant to wrap.
        quint32 suma = 0;
        for (qsizetype i = 0; i < relleno.size(); i += 4) suma += u32(relleno, i);
        out.append(etiqueta);
        put32(out, suma);
        put32(out, desplazamiento);
        // The entry gives the real length, while the running offset advances by the padded one.
        put32(out, quint32(datos.size()));
        desplazamiento += quint32(relleno.size());
    }
    // Same order and same padding as in the directory, or the offsets above would point elsewhere.
    for (const auto& t : tablas) {
        out.append(t.second);
        pad4(out);
    }
    return out;
}

// ---- the document ------------------------------------------------------------------------------

EscritorPdf::EscritorPdf(QIODevice* out, const QPageLayout& layout, int resolution)
    : m_out(out), m_layout(layout), m_escala(72.0 / qMax(1, resolution)), m_posiciones(5, 0)
{
    // The bytes above 127 in the second line tell programs that move the file that it is binary.
    // m_posiciones starts with five slots: 0 for the table's free entry and 1 to 4 for the objects
    // written last.
    manda("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

// Defined here because destroying the fonts needs the complete Fuente, which the header only
// declares.
EscritorPdf::~EscritorPdf() = default;

// Reserves a number without writing anything, so one object can refer to another that comes later.
// objeto() or flujo() must fill in its position before termina() writes the table.
int EscritorPdf::nuevoObjeto()
{
    m_posiciones.push_back(0);
    return int(m_posiciones.size()) - 1;
}

// A short write clears m_ok for good. m_escrito counts from the first byte sent by this writer,
// and the file's offsets are taken from it, so out must be at its beginning when the writer is
// created.
void EscritorPdf::manda(const QByteArray& b)
{
    if (!m_ok) return;
    m_ok = m_out->write(b) == b.size();
    m_escrito += b.size();
}

// The position is noted before the write moves m_escrito on. n must be one of the four reserved
// numbers or come from nuevoObjeto().
void EscritorPdf::objeto(int n, const QByteArray& cuerpo)
{
    m_posiciones[size_t(n)] = m_escrito;
    manda(QByteArray::number(n) + " 0 obj\n" + cuerpo + "\nendobj\n");
}

// datos goes out as it is, so the caller compresses it and names the filter in dict. /Length
// counts only datos, not the line break before endstream.
void EscritorPdf::flujo(int n, const QByteArray& dict, const QByteArray& datos)
{
    m_posiciones[size_t(n)] = m_escrito;
    manda(QByteArray::number(n) + " 0 obj\n<< " + dict + " /Length " + QByteArray::number(datos.size()) + " >>\nstream\n");
    manda(datos);
    manda("\nendstream\nendobj\n");
}

void EscritorPdf::nuevaPagina()
{
    if (m_abierta) cierraPagina();
    m_abierta = true;
    m_buf.clear();
    m_buf.reserve(64 * 1024);
    // Device units to points, y downwards from the printable area's top-left corner.
    const QRectF pagina = m_layout.fullRectPoints();
    // Dividing 72 by the scale gives back the resolution the writer was created with.
    const QRect imprimible = m_layout.paintRectPixels(qRound(72.0 / m_escala));
    m_buf.append("q\n");
    // The negative scale turns y downwards. At 1200 dots per inch the scale is 0.06: on a page 842
    // points high whose printable area starts 100 units down, y = 0 lands at 836 points and y =
    // 200 at 824.
    nums(m_buf, {m_escala, 0, 0, -m_escala, imprimible.left() * m_escala, pagina.height() - imprimible.top() * m_escala});
    // Black for fill and stroke, square caps and bevel joins, which are also the defaults of a
    // QPen. The q opened above is closed by cierraPagina().
    m_buf.append("cm\n0 g 0 G 2 J 2 j\n");
}

void EscritorPdf::abre()
{
    if (!m_abierta) nuevaPagina();
}

// Paths and pictures may not stand between BT and ET, so each drawing method calls this first.
// Texts in a row share one text block.
void EscritorPdf::finTexto()
{
    if (!m_enTexto) return;
    m_buf.append("ET\n");
    m_enTexto = false;
}

void EscritorPdf::cierraPagina()
{
    // The text block must end before the Q that restores the graphics state.
    finTexto();
    m_buf.append("Q\n");
    m_abierta = false;
    const QRectF caja = m_layout.fullRectPoints();
    QByteArray mediaBox = "[0 0 ";
    num(mediaBox, caja.width());
    mediaBox += ' ';
    num(mediaBox, caja.height());
    mediaBox += ']';
    // Both numbers are taken first because the page names its content. It also points to objects 2
    // and 4, which termina() writes.
    const int pagina = nuevoObjeto(), contenido = nuevoObjeto();
    objeto(pagina, "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox + " /Resources 4 0 R /Contents " +
                       QByteArray::number(contenido) + " 0 R >>");
    flujo(contenido, "/Filter /FlateDecode", comprime(m_buf));
    m_paginas.append(pagina);
}

bool EscritorPdf::fuente(const QFont& font)
{
    // The size is not part of the key, so one embedded font serves a face at each size it is used
    // in.
    const QString clave = font.family() + QLatin1Char('|') + QString::number(int(font.weight())) + QLatin1Char('|') +
                          QString::number(int(font.italic()));
    auto it = m_indiceFuente.constFind(clave);
    if (it == m_indiceFuente.constEnd()) {
        std::unique_ptr<Fuente> f = Fuente::carga(font);
        // A refused face is remembered as -1 and is not loaded again when asked for later.
        int indice = -1;
        if (f) {
            indice = int(m_fuentes.size());
            m_fuentes.push_back(std::move(f));
        }
        it = m_indiceFuente.insert(clave, indice);
    }
    // After a refusal this is -1, and texto() draws nothing until a usable font is chosen.
    m_fuente = *it;
    // Whole pixels, as the paint engine sizes a font given in points.
    const double resolucion = 72.0 / m_escala;
    // A size in pixels is taken as it is. 10 points at 1200 dots per inch give floor(1200036 / 72)
    // = 16667, then 166.67, rounded to 167.
    m_tamano = font.pixelSize() > 0 ? font.pixelSize()
                                    : qRound(std::floor((font.pointSizeF() * resolucion * 100 + 36) / 72) / 100);
    return m_fuente >= 0;
}

bool EscritorPdf::texto(const QPointF& baseline, QStringView text, double hscale, double* width)
{
    if (m_fuente < 0) return false;
    Fuente& f = *m_fuentes[size_t(m_fuente)];
    // Every glyph first: nothing is drawn when one is missing.
    QVarLengthArray<quint32, 256> glifos(text.size());
    // Summed in font units as integers, so rounding does not build up along a line.
    qint64 avance = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint32 g = glifos[i] = f.glifo(text[i].unicode());
        if (!g) return false;
        avance += f.avance(g);
    }
    // 5000 units of a face with 1000 per em, at size 167 and hscale 0.5, make 417.5. It is set
    // before the test for empty text, which therefore reports 0 and opens no page; when a glyph is
    // missing it stays untouched.
    if (width) *width = double(avance) * m_tamano / f.upem * hscale;
    if (text.isEmpty()) return true;

    abre();
    if (!m_enTexto) {
        m_buf.append("BT\n");
        m_enTexto = true;
        // Forces the font to be named again in each text block, since a new page starts without
        // one.
        m_fuenteEnTexto = -1;
    }
    if (m_fuenteEnTexto != m_fuente || m_tamanoEnTexto != m_tamano) {
        m_buf.append("/F");
        // Gives "/F2 167 " for the third font at size 167. The same index names the font in the
        // resources that termina() writes.
        nums(m_buf, {double(m_fuente), m_tamano});
        m_buf.append("Tf\n");
        m_fuenteEnTexto = m_fuente;
        m_tamanoEnTexto = m_tamano;
    }
    // The -1 undoes the page's downward y, so that letters stand upright. The matrix is absolute,
    // so each text is placed independently of the one before.
    nums(m_buf, {hscale, 0, 0, -1, baseline.x(), baseline.y()});
    m_buf.append("Tm <");
    // The glyph numbers written in place: a line holds a hundred and more.
    const qsizetype at = m_buf.size();
    // Four hex digits per glyph, the two-byte codes that Identity-H expects: glyph 36 is "0024".
    m_buf.resize(at + 4 * text.size());
    char* p = m_buf.data() + at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint32 g = glifos[i];
        // Marks the glyph for the subset and gives the character that copying text from the PDF
        // returns. When two characters share a glyph, the first one drawn stays.
        if (!f.uso[g]) f.uso[g] = text[i].unicode();
        p = hex4(p, g);
    }
    m_buf.append("> Tj\n");
    return true;
}

void EscritorPdf::relleno(const QRectF& box)
{
    abre();
    finTexto();
    nums(m_buf, {box.x(), box.y(), box.width(), box.height()});
    m_buf.append("re f\n");
}

void EscritorPdf::linea(const QPointF& from, const QPointF& to, double penWidth)
{
    abre();
    finTexto();
    // The pen width is in device units too, as the page's matrix scales it with the coordinates.
    nums(m_buf, {penWidth});
    m_buf.append("w ");
    nums(m_buf, {from.x(), from.y()});
    m_buf.append("m ");
    nums(m_buf, {to.x(), to.y()});
    m_buf.append("l S\n");
}

void EscritorPdf::rectangulo(const QRectF& box, double penWidth)
{
    abre();
    finTexto();
    nums(m_buf, {penWidth});
    m_buf.append("w ");
    // The line is centred on the edge, so half of its width falls outside box.
    nums(m_buf, {box.x(), box.y(), box.width(), box.height()});
    m_buf.append("re S\n");
}

void EscritorPdf::imagen(const QRectF& target, const QImage& picture, const QString& key)
{
    if (picture.isNull()) return;
    // The size is part of the key, so one key with two sizes is stored twice. The pixels are not
    // compared: a changed picture of the same size needs a new key.
    const QString clave = key + QLatin1Char('|') + QString::number(picture.width()) + QLatin1Char('x') +
                          QString::number(picture.height());
    auto it = m_indiceImagen.constFind(clave);
    if (it == m_indiceImagen.constEnd()) {
        // Written at once: a document of many pictures (a photo per ID card) keeps none of them.
        const int ancho = picture.width(), alto = picture.height();
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        QByteArray muestras;
        muestras.reserve(qsizetype(ancho) * alto * 3);
        // Copied row by row because QImage pads its scan lines to four bytes: a row 5 pixels wide
        // uses 15 of its 16 bytes.
        for (int y = 0; y < alto; ++y) muestras.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(ancho) * 3);
        QByteArray alfaComprimida;
        if (picture.hasAlphaChannel()) {
            const QImage alfa = picture.convertToFormat(QImage::Format_Alpha8);
            QByteArray a;
            bool transparente = false;
            for (int y = 0; y < alto; ++y) {
                const char* fila = reinterpret_cast<const char*>(alfa.constScanLine(y));
                // The scan stops at the first pixel that is not opaque, but the rows are still
                // gathered, since a mask needs all of them. A fully opaque alpha channel gives no
                // mask.
                for (int x = 0; x < ancho && !transparente; ++x) transparente = uchar(fila[x]) != 255;
                a.append(fila, ancho);
            }
            if (transparente) alfaComprimida = comprime(a);
        }
        const QByteArray medidas = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(ancho) + " /Height " +
                                   QByteArray::number(alto) + " /BitsPerComponent 8 /Filter /FlateDecode";
        const int o = nuevoObjeto();
        // 0 can mean "no mask" because nuevoObjeto() starts at 5.
        const int mascara = alfaComprimida.isEmpty() ? 0 : nuevoObjeto();
        // This may happen in the middle of a page: the page's content is still in m_buf, so the
        // objects do not mix.
        flujo(o, medidas + " /ColorSpace /DeviceRGB" + (mascara ? " /SMask " + QByteArray::number(mascara) + " 0 R" : QByteArray()),
              comprime(muestras));
        if (mascara) flujo(mascara, medidas + " /ColorSpace /DeviceGray", alfaComprimida);
        it = m_indiceImagen.insert(clave, int(m_imagenes.size()));
        m_imagenes.append(o);
    }
    abre();
    finTexto();
    m_buf.append("q ");
    // A picture fills the unit square with its top at 1. For a target at (10, 20), 30 wide and 40
    // high, the matrix is 30 0 0 -40 10 60, which puts the top at y = 20 and the bottom at 60.
    nums(m_buf, {target.width(), 0, 0, -target.height(), target.x(), target.y() + target.height()});
    m_buf.append("cm /Im");
    num(m_buf, *it);
    m_buf.append(" Do Q\n");
}

bool EscritorPdf::termina()
{
    // The last page has to be written before the lists of pages and objects are used below.
    if (m_abierta) cierraPagina();
    // A document in which nothing was drawn gets one blank page.
    if (m_paginas.isEmpty()) {
        nuevaPagina();
        cierraPagina();
    }

    // The fonts, five objects each, cut to the glyphs the pages drew.
    int etiqueta = 0;
    QByteArray recursosFuentes;
    for (size_t i = 0; i < m_fuentes.size(); ++i) {
        const Fuente& f = *m_fuentes[i];
        // A font chosen but not drawn with is left out. The others keep their index in m_fuentes,
        // as the pages already name them by it.
        if (std::none_of(f.uso.begin(), f.uso.end(), [](char16_t u) { return u != 0; })) continue;
        // Five numbers in a row: o is the composite font, o + 1 its glyph font with the widths, o
        // + 2 the descriptor, o + 3 the font program and o + 4 the map back to characters.
        const int o = nuevoObjeto();
        for (int k = 1; k < 5; ++k) nuevoObjeto();
        recursosFuentes += "/F" + QByteArray::number(qulonglong(i)) + ' ' + QByteArray::number(o) + " 0 R ";
        // A subset's name starts with six capitals of its own.
        QByteArray tag(6, 'A');
        // The count in base 26, filled from the right: 0 is AAAAAA, 1 is AAAAAB and 27 is AAAABB.
        for (int k = 5, v = etiqueta++; k >= 0 && v; --k, v /= 26) tag[k] = char('A' + v % 26);
        const QByteArray nombre = tag + '+' + f.nombre;
        // Font units to thousandths of an em, the unit PDF measures fonts in: 1229 of 2048 gives
        // 600.
        auto mil = [&](int unidades) { return QByteArray::number(qRound(unidades * 1000.0 / f.upem)); };

        objeto(o, "<< /Type /Font /Subtype /Type0 /BaseFont /" + nombre + " /Encoding /Identity-H /DescendantFonts [" +
                      QByteArray::number(o + 1) + " 0 R] /ToUnicode " + QByteArray::number(o + 4) + " 0 R >>");
        QByteArray anchos, mapa;
        int entradas = 0;
        QByteArray bloque;
        for (int g = 0; g < f.glifos; ++g) {
            if (!f.uso[size_t(g)]) continue;
            anchos += QByteArray::number(g) + " [" + mil(f.avance(quint32(g))) + "] ";
            bloque += '<';
            hex4(bloque, unsigned(g));
            bloque += "> <";
            hex4(bloque, f.uso[size_t(g)]);
            bloque += ">\n";
            // A bfchar block may hold at most 100 entries and states its count first, so they are
            // gathered before the block is written: 250 glyphs make blocks of 100, 100 and 50.
            if (++entradas == 100) {
                mapa += "100 beginbfchar\n" + bloque + "endbfchar\n";
                bloque.clear();
                entradas = 0;
            }
        }
        if (entradas) mapa += QByteArray::number(entradas) + " beginbfchar\n" + bloque + "endbfchar\n";
        // The identity map holds because programa() keeps the face's glyph numbers. Glyphs not
        // listed in /W take the width of glyph 0.
        objeto(o + 1, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + nombre +
                          " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                          QByteArray::number(o + 2) + " 0 R /CIDToGIDMap /Identity /DW " + mil(f.avance(0)) + " /W [ " +
                          anchos + "] >>");
        // Flag 4 marks the font as symbolic, and 1 is added for a fixed pitch. CapHeight takes the
        // ascender's value.
        objeto(o + 2, "<< /Type /FontDescriptor /FontName /" + nombre + " /Flags " + QByteArray::number(f.fija ? 5 : 4) +
                          " /FontBBox [" + mil(s16(f.head, ot::kHeadXMin)) + ' ' + mil(s16(f.head, ot::kHeadYMin)) + ' ' +
                          mil(s16(f.head, ot::kHeadXMax)) + ' ' + mil(s16(f.head, ot::kHeadYMax)) + "] /ItalicAngle 0 /Ascent " +
                          mil(s16(f.hhea, ot::kHheaAscender)) + " /Descent " + mil(s16(f.hhea, ot::kHheaDescender)) +
                          " /CapHeight " + mil(s16(f.hhea, ot::kHheaAscender)) + " /StemV 80 /FontFile2 " +
                          QByteArray::number(o + 3) + " 0 R >>");
        const QByteArray programa = f.programa();
        // /Length1 is the size of the program before compression; flujo() adds the compressed one.
        flujo(o + 3, "/Length1 " + QByteArray::number(programa.size()) + " /Filter /FlateDecode", comprime(programa));
        flujo(o + 4, "",
              "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
              "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
              "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
              "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
                  mapa + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend");
    }

    // All pages share this one dictionary, so a picture stored once can be drawn on each of them.
    // The Im numbers are the indexes imagen() wrote.
    QByteArray recursos = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font << " + recursosFuentes + ">> /XObject << ";
    for (int i = 0; i < m_imagenes.size(); ++i) recursos += "/Im" + QByteArray::number(i) + ' ' + QByteArray::number(m_imagenes[i]) + " 0 R ";
    objeto(4, recursos + ">> >>");
    QByteArray info = "<< /Producer " + textoPdf(QStringLiteral("Kronvale"));
    if (!m_titulo.isEmpty()) info += " /Title " + textoPdf(m_titulo);
    if (!m_creador.isEmpty()) info += " /Creator " + textoPdf(m_creador);
    info += " /CreationDate (D:" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + ") >>";
    objeto(3, info);
    QByteArray kids;
    // In the order the pages were closed, which is the order they are read in.
    for (int pagina : m_paginas) kids += QByteArray::number(pagina) + " 0 R ";
    objeto(2, "<< /Type /Pages /Kids [ " + kids + "] /Count " + QByteArray::number(m_paginas.size()) + " >>");
    objeto(1, "<< /Type /Catalog /Pages 2 0 R >>");

    // Taken before the table is sent, as startxref must point to its first byte.
    const qint64 xref = m_escrito;
    const int total = int(m_posiciones.size());
    // Each entry must take exactly 20 bytes, hence the blank before the line break and the ten
    // digits of the offset. The total counts entry 0 as well.
    QByteArray tabla = "xref\n0 " + QByteArray::number(total) + "\n0000000000 65535 f \n";
    for (int n = 1; n < total; ++n) {
        tabla += QByteArray::number(m_posiciones[size_t(n)]).rightJustified(10, '0') + " 00000 n \n";
        // Sent in pieces of about 64 KB, so a long document does not hold its whole table in
        // memory.
        if (tabla.size() >= 64 * 1024) {
            manda(tabla);
            tabla.clear();
        }
    }
    manda(tabla + "trailer\n<< /Size " + QByteArray::number(total) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
          QByteArray::number(xref) + "\n%%EOF\n");
    return m_ok;
}
