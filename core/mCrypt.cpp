#include "core/mCrypt.h"

namespace mCrypt {
namespace {
constexpr int kFirst = 32;  // blank
constexpr int kSpan = 95;   // blank .. "~"

// Each position shifts by the key character there plus the position, so that repeated
// characters do not give repeated output.
QString run(const QString& text, const QString& key, int direction)
{
    const QString k = key.isEmpty() ? QStringLiteral("K") : key;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const int u = c.unicode();
        if (u < kFirst || u >= kFirst + kSpan) {
            out += c;
            continue;
        }
        const int shift = (k.at(i % k.size()).unicode() + i * 7) % kSpan;
        int v = (u - kFirst + direction * shift) % kSpan;
        if (v < 0) v += kSpan;
        out += QChar(kFirst + v);
    }
    return out;
}
} // namespace

QString Crypt(const QString& text, const QString& key)
{
    return run(text, key, 1);
}

QString DeCrypt(const QString& scrambled, const QString& key)
{
    return run(scrambled, key, -1);
}

} // namespace mCrypt
