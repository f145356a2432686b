// The PDF writer's fonts: a sound face is embedded, a damaged one (glyph offsets out of order or
// past its glyph table, metrics it doesn't hold) is refused as any face it cannot embed.
#include "core/EscritorPdf.h"

#include "common/LectoresExternos.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Where a table of the font lies: its offset in the file, 0 when it has none.
quint32 pdfTablaFuente(const QByteArray& f, const char* etiqueta)
{
    const int tablas = qFromBigEndian<quint16>(f.constData() + 4);
    for (int i = 0; i < tablas; ++i) {
        const char* registro = f.constData() + 12 + 16 * i;
        if (QByteArray(registro, 4) == etiqueta) return qFromBigEndian<quint32>(registro + 8);
    }
    return 0;
}

// The face registered under a family name of its own (same length as the original's, so the
// name table keeps its layout); the family Qt knows it by.
QString pdfRegistra(QByteArray fuente, const QByteArray& familia)
{
    const QByteArray original = "DejaVu Sans";
    fuente.replace(original, familia);
    QByteArray ancho, nuevo;
    for (char c : original) ancho.append('\0').append(c);
    for (char c : familia) nuevo.append('\0').append(c);
    fuente.replace(ancho, nuevo);
    const int id = QFontDatabase::addApplicationFontFromData(fuente);
    return id < 0 ? QString() : QFontDatabase::applicationFontFamilies(id).value(0);
}

} // namespace

TEST(EscritorPdf, ADamagedFontIsRefusedLikeOneThatCannotBeEmbedded)
{
    QFile archivo(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!archivo.open(QIODevice::ReadOnly)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const QByteArray sana = archivo.readAll();
    const quint32 loca = pdfTablaFuente(sana, "loca"), hhea = pdfTablaFuente(sana, "hhea"), head = pdfTablaFuente(sana, "head");
    ASSERT_TRUE(loca && hhea && head);
    ASSERT_EQ(qFromBigEndian<qint16>(sana.constData() + head + 50), 1); // long glyph offsets
    const auto pon32 = [](QByteArray& f, quint32 at, quint32 v) { qToBigEndian(v, f.data() + at); };
    const auto entrada = [&](int glifo) { return qFromBigEndian<quint32>(sana.constData() + loca + 4 * glifo); };

    const struct {
        const char* familia;
        bool embebe;
        std::function<void(QByteArray&)> dana;
    } casos[] = {
        {"KvFuenteSan", true, [](QByteArray&) {}},
        {"KvFueraGlyf", false, [&](QByteArray& f) { pon32(f, loca + 4 * 100, 0x7FFFFFF0u); }},
        {"KvDesorden1", false, [&](QByteArray& f) { pon32(f, loca + 4 * 100, entrada(99) - 4); }},
        {"KvGlifoCort", false, [&](QByteArray& f) { pon32(f, loca + 4 * 101, entrada(100) + 4); }},
        {"KvMetricas1", false, [&](QByteArray& f) { qToBigEndian<quint16>(0xFFFF, f.data() + hhea + 34); }},
    };
    QPageLayout hoja(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    for (const auto& c : casos) {
        QByteArray fuente = sana;
        c.dana(fuente);
        const QString familia = pdfRegistra(fuente, c.familia);
        ASSERT_FALSE(familia.isEmpty()) << c.familia;
        QFont font(familia);
        font.setPixelSize(40);
        EscritorPdf pdf(hoja, 300);
        EXPECT_EQ(pdf.fuente(font), c.embebe) << c.familia;
        if (!c.embebe) continue;
        // The sound face gives a document qpdf finds sound.
        ASSERT_TRUE(pdf.texto(QPointF(100, 200), QStringLiteral("Relación de incapacidades")));
        QTemporaryDir dir;
        QFile out(dir.filePath(QStringLiteral("fuente.pdf")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(pdf.escribe(&out));
        out.close();
        EXPECT_EQ(kvtest::qpdfRevisa(out.fileName()), QString());
        EXPECT_LT(out.size(), 200 * 1024); // a subset, not the face
    }
}
