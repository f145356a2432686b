#include "core/Windows1252.h"

namespace kv {

namespace {
// Windows-1252 at 0x80 to 0x9F; 0 where the code page leaves the byte undefined.
constexpr char16_t kCp1252Alto[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QByteArray aWindows1252(const QString& texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto.at(i).unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        // A character outside the basic plane is one "?", not one per half of its pair.
        if (QChar::isHighSurrogate(u) && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) ++i;
        char b = '?';
        for (int k = 0; k < 32; ++k)
            if (kCp1252Alto[k] == u) b = char(0x80 + k);
        out += b;
    }
    return out;
}

QString deWindows1252(const QByteArray& bytes)
{
    // One character per byte, written in place: whole files of a table go through here.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (const char c : bytes) {
        const uchar u = uchar(c);
        *d++ = u >= 0x80 && u <= 0x9F && kCp1252Alto[u - 0x80] ? QChar(kCp1252Alto[u - 0x80]) : QChar(u);
    }
    return out;
}

} // namespace kv
