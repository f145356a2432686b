// The PDF writer: each page goes to its file as soon as it is finished; a sound face is embedded,
// a damaged one (glyph offsets out of order or past its glyph table, metrics it doesn't hold) is
// refused as any face it cannot embed.
#include "core/EscritorPdf.h"

#include "common/LectoresExternos.h"
#include "common/PdfText.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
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
        QTemporaryDir dir;
        QFile out(dir.filePath(QStringLiteral("fuente.pdf")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        EscritorPdf pdf(&out, hoja, 300);
        EXPECT_EQ(pdf.fuente(font), c.embebe) << c.familia;
        if (!c.embebe) continue;
        // The sound face gives a document qpdf finds sound.
        ASSERT_TRUE(pdf.texto(QPointF(100, 200), QStringLiteral("Relación de incapacidades")));
        ASSERT_TRUE(pdf.termina());
        out.close();
        EXPECT_EQ(kvtest::qpdfRevisa(out.fileName()), QString());
        EXPECT_LT(out.size(), 200 * 1024); // a subset, not the face
    }
}

// The PDF writer hands each page to its file when the page is finished, and a picture the first
// time it is drawn (once however often it is drawn); the rest follows at the end.
TEST(EscritorPdf, WritesEachPageWhenItIsFinished)
{
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("paginas.pdf")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QPageLayout hoja(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    QImage foto(8, 8, QImage::Format_RGB32);
    foto.fill(Qt::darkGreen);
    const auto escrito = [&] {
        out.flush();
        QFile f(out.fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EscritorPdf pdf(&out, hoja, 1200);
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(200);
    ASSERT_TRUE(pdf.fuente(f));
    ASSERT_TRUE(pdf.texto(QPointF(100, 300), QStringLiteral("Primera hoja")));
    pdf.imagen(QRectF(100, 500, 400, 400), foto, QStringLiteral("foto.png"));
    EXPECT_EQ(escrito().count("/Subtype /Image"), 1); // the picture at once
    EXPECT_EQ(escrito().count("/Type /Page "), 0);    // the page still open
    pdf.nuevaPagina();
    EXPECT_EQ(escrito().count("/Type /Page "), 1);
    ASSERT_TRUE(pdf.texto(QPointF(100, 300), QStringLiteral("Segunda hoja")));
    pdf.imagen(QRectF(100, 500, 400, 400), foto, QStringLiteral("foto.png"));
    pdf.nuevaPagina();
    EXPECT_EQ(escrito().count("/Type /Page "), 2);
    EXPECT_EQ(escrito().count("/Subtype /Image"), 1);
    EXPECT_EQ(escrito().count("/FontFile2"), 0); // fonts and the page tree come at the end
    ASSERT_TRUE(pdf.texto(QPointF(100, 300), QStringLiteral("Tercera hoja")));
    ASSERT_TRUE(pdf.termina());
    out.close();
    EXPECT_EQ(kvtest::qpdfRevisa(out.fileName()), QString());
    const QStringList hojas = kvtest::pdfPages(out.fileName());
    ASSERT_EQ(hojas.size(), 3);
    EXPECT_TRUE(hojas[0].contains(QStringLiteral("Primera hoja")));
    EXPECT_TRUE(hojas[2].contains(QStringLiteral("Tercera hoja")));
    EXPECT_EQ(kvtest::pdfImageCount(out.fileName()), 2); // one picture, shown twice

    // A device that takes nothing: the document is reported as not written.
    QFile soloLectura(out.fileName());
    ASSERT_TRUE(soloLectura.open(QIODevice::ReadOnly));
    EscritorPdf fallido(&soloLectura, hoja, 1200);
    fallido.linea(QPointF(0, 0), QPointF(100, 100), 5);
    EXPECT_FALSE(fallido.termina());
}
