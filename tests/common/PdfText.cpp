/*
 * Reads PDFs back by running command-line tools (pdftotext, pdfimages, pdffonts, pdftoppm) and
 * parsing what they write. The functions share run, which starts a tool and reports through ok
 * whether it ended well; each caller turns a false ok into its own empty or -1 result. pdfText
 * also has the file checked by qpdf before extracting, and pdfPages gets that check by building on
 * it.
 */
#include "common/PdfText.h"

#include "common/LectoresExternos.h"

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>

namespace kvtest {

namespace {

// ok is true only when the tool ended by itself within 60 seconds with exit code 0. Whatever it
// printed is returned either way, so callers must look at ok before using it.
QByteArray run(const QString& program, const QStringList& args, bool* ok)
{
    QProcess p;
    p.start(program, args);
    *ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

// A PDF a test reads is also checked once by qpdf, so a report the product saved by itself
// (not through guardarReporte) is held to the same bar.
void revisaUnaVez(const QString& pdfFile)
{
    // Size and modification time are part of the key, so a file rewritten under the same path is
    // checked again, while repeated reads of an unchanged one cost no further qpdf run.
    static QSet<QString> vistos;
    const QFileInfo fi(pdfFile);
    if (!fi.exists()) return;
    const QString clave = fi.absoluteFilePath() + QLatin1Char('|') + QString::number(fi.size()) + QLatin1Char('|') +
                          QString::number(fi.lastModified().toMSecsSinceEpoch());
    if (vistos.contains(clave)) return;
    // Noted before the check, so a bad file fails the test once and not at every read.
    vistos.insert(clave);
    const QString revision = qpdfRevisa(pdfFile);
    EXPECT_TRUE(revision.isEmpty()) << pdfFile.toStdString() << ": " << revision.toStdString();
}

// pdftotext -bbox writes the words as XML text.
QString unescape(QString s)
{
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // The ampersand goes last: "&amp;lt;" must come out as the text "&lt;". Replaced first, it
    // would be turned into "<" by the later steps.
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}

} // namespace

QString pdfText(const QString& pdfFile, bool keepLayout)
{
    revisaUnaVez(pdfFile);
    QStringList args;
    args << (keepLayout ? QStringLiteral("-layout") : QStringLiteral("-raw"));
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdfFile << QStringLiteral("-");
    bool ok = false;
    const QByteArray out = run(QStringLiteral("pdftotext"), args, &ok);
    return ok ? QString::fromUtf8(out) : QString();
}

QStringList pdfPages(const QString& pdfFile, bool keepLayout)
{
    QStringList pages = pdfText(pdfFile, keepLayout).split(QLatin1Char('\f'));
    // Each page ends with '\f', so "A\fB\f" splits into "A", "B" and an empty piece, dropped here.
    // Only one piece goes, so a blank last page still counts. After a failed read the single empty
    // piece goes too, leaving no pages.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QList<PdfWord> pdfWords(const QString& pdfFile)
{
    bool ok = false;
    const QByteArray out = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfFile, QStringLiteral("-")}, &ok);
    if (!ok) return {};
    // One pattern matches both page tags and words, so a single pass in document order tells which
    // page each word is on. The counter starts at -1, so the first page tag makes it 0.
    static const QRegularExpression word(QStringLiteral("<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int page = -1;
    for (auto m = word.globalMatch(QString::fromUtf8(out)); m.hasNext();) {
        const auto w = m.next();
        if (w.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        // The values follow the order of PdfWord's fields, where the text comes before x2 and y2;
        // hence capture 5 ahead of 3 and 4.
        words.append({page, w.captured(1).toDouble(), w.captured(2).toDouble(), unescape(w.captured(5)), w.captured(3).toDouble(),
                      w.captured(4).toDouble()});
    }
    return words;
}

int pdfImageCount(const QString& pdfFile)
{
    bool ok = false;
    const QByteArray out = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfFile}, &ok);
    if (!ok) return -1;
    // Two heading lines, then one line per picture.
    return qMax(0, int(out.trimmed().split('\n').size()) - 2);
}

QStringList pdfFonts(const QString& pdfFile)
{
    bool ok = false;
    const QByteArray out = run(QStringLiteral("pdffonts"), {pdfFile}, &ok);
    // Two heading lines, then one line per font.
    return ok ? QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2) : QStringList();
}

QImage pdfPageImage(const QString& pdfFile, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("pagina"));
    bool ok = false;
    // With -singlefile pdftoppm draws one page and adds only ".png" to base, with no page number,
    // so the name read below is known beforehand.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdfFile, base}, &ok);
    // The image is loaded into memory before dir goes out of scope and deletes the file.
    return ok ? QImage(base + QStringLiteral(".png")) : QImage();
}

} // namespace kvtest
