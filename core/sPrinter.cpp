#include "core/sPrinter.h"

#include "controls/ArchivoPrivado.h"
#include "controls/nFileDialog.h"
#include "core/DiasSemana.h"
#include "core/EscritorPdf.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/VentanaVistaPrevia.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

constexpr double kMarginMm = 10.0;
constexpr int kDefaultLpi = 6;
constexpr int kDefaultCpi = 10;

sPrinter::PreviewHandler g_preview;

const char* const kMonths[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                               "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
const char* const kMonthsShort[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

QString clean(QString s)
{
    // Most texts have no control character: they are kept shared, not copied.
    const auto control = [](QChar c) { return c.unicode() < 32; };
    if (std::none_of(s.cbegin(), s.cend(), control)) return s;
    for (QChar& c : s)
        if (control(c)) c = QLatin1Char(' ');
    return s;
}

// Whether the text shows anything: not empty once trimmed, without making the trimmed copy.
bool visible(const QString& s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return !c.isSpace(); });
}

// Whether the text shows anything once its control characters are blanked (see clean).
bool muestra(QStringView s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 32 && !c.isSpace(); });
}

QString fit(const QString& text, int width, int alignment)
{
    if (width <= 0) return text;
    const QString t = text.left(width);
    switch (alignment) {
    case 1: return t.rightJustified(width);
    case 2: {
        const int left = (width - int(t.size())) / 2;
        return (QString(left, QLatin1Char(' ')) + t).leftJustified(width);
    }
    default: return t.leftJustified(width);
    }
}

QString textOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy")) : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default: return v.toString();
    }
}

// How far (in columns) the last glyph of a merged run may stray from its column.
constexpr double kRunDrift = 0.004;

// Text whose every character has the monospaced font's one advance (no fallback fonts, no
// zero-width marks), so a run of it lands on its columns.
bool onColumns(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0x17F && u != 0xAD))) return false;
    }
    return true;
}

QString monoFamily()
{
    static const QString family = [] {
        for (const QString& f : {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")})
            if (QFontDatabase::hasFamily(f)) return f;
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    return family;
}

} // namespace

// ---- the spool of finished pages ------------------------------------------------------------

namespace {

// A page's bytes in the spool: counts in 7-bit groups, other numbers as they lie in memory,
// texts in UTF-16 after their length (an item's text in Latin-1, a byte a character, when all
// its characters allow it: most do, and the spool is half the size). Written at a cursor into
// room made for the whole page beforehand: a page has hundreds of items, each of a few numbers
// of a byte or two.
class Cabeza {
public:
    explicit Cabeza(char* p) : m_p(p) {}
    char* fin() const { return m_p; }
    void numero(quint32 v)
    {
        while (v >= 0x80) {
            *m_p++ = char(v | 0x80);
            v >>= 7;
        }
        *m_p++ = char(v);
    }
    template <typename T>
    void crudo(T v)
    {
        std::memcpy(m_p, &v, sizeof v);
        m_p += sizeof v;
    }
    // The text after its length.
    void texto(const QString& s)
    {
        numero(quint32(s.size()));
        const size_t bytes = size_t(s.size()) * sizeof(QChar);
        if (bytes) std::memcpy(m_p, s.constData(), bytes);
        m_p += bytes;
    }
    // The text after its length, a byte a character (each below 256, see latino).
    void textoLatino(const QString& s)
    {
        numero(quint32(s.size()));
        for (const QChar c : s) *m_p++ = char(c.unicode());
    }
    static bool latino(const QString& s)
    {
        return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 256; });
    }
    // The most bytes numero and texto take.
    static constexpr qsizetype kNumero = 5;
    static qsizetype largo(const QString& s) { return kNumero + s.size() * qsizetype(sizeof(QChar)); }

private:
    char* m_p;
};

// Reads back what Cabeza wrote; ok() turns false past the end.
class Lector {
public:
    explicit Lector(const QByteArray& b) : m_p(b.constData()), m_fin(b.constData() + b.size()) {}
    bool ok() const { return m_ok; }
    quint32 numero()
    {
        quint32 v = 0;
        for (int corrimiento = 0; corrimiento < 35; corrimiento += 7) {
            if (m_p >= m_fin) return falla();
            const uchar c = uchar(*m_p++);
            v |= quint32(c & 0x7F) << corrimiento;
            if (!(c & 0x80)) return v;
        }
        return falla();
    }
    template <typename T>
    T crudo()
    {
        T v{};
        if (m_fin - m_p < qsizetype(sizeof v)) {
            m_ok = false;
            return v;
        }
        std::memcpy(&v, m_p, sizeof v);
        m_p += sizeof v;
        return v;
    }
    QString texto()
    {
        const qsizetype n = numero(), bytes = n * qsizetype(sizeof(QChar));
        if (m_fin - m_p < bytes) {
            falla();
            return {};
        }
        QString s(n, Qt::Uninitialized);
        std::memcpy(s.data(), m_p, size_t(bytes));
        m_p += bytes;
        return s;
    }
    // What Cabeza::textoLatino wrote.
    QString textoLatino()
    {
        const qsizetype n = numero();
        if (m_fin - m_p < n) {
            falla();
            return {};
        }
        const QString s = QString::fromLatin1(m_p, n);
        m_p += n;
        return s;
    }
    // A text (latino: as textoLatino wrote it) copied into room and given as a view of it, with
    // no allocation of its own; the room must hold every text read so, and outlive them.
    QString vista(QChar*& room, bool latino)
    {
        const qsizetype n = numero(), bytes = latino ? n : n * qsizetype(sizeof(QChar));
        if (m_fin - m_p < bytes) {
            falla();
            return {};
        }
        if (latino) {
            for (qsizetype k = 0; k < n; ++k) room[k] = QChar(uchar(m_p[k]));
        } else {
            std::memcpy(room, m_p, size_t(bytes));
        }
        m_p += bytes;
        const QChar* s = room;
        room += n;
        return QString::fromRawData(s, n);
    }

private:
    quint32 falla()
    {
        m_ok = false;
        m_p = m_fin;
        return 0;
    }
    const char* m_p;
    const char* m_fin;
    bool m_ok = true;
};

// Pages up to this many bytes stay in memory; past it they go to the spool file.
constexpr qsizetype kColaEnMemoria = 1 << 20;

} // namespace

// The finished pages of the document, in order. The first ones stay in memory; once they pass
// kColaEnMemoria they are moved to a file in the temporary folder, and so is every later batch.
// Without a file (none could be made or written) they simply stay in memory.
class sPrinter::Hojas {
public:
    int cuenta() const { return int(m_inicios.size()); }

    void agrega(const Page& p)
    {
        m_inicios.append(m_enArchivo + m_cola.size());
        const Item vacio;
        // Room for the most the page can take, cut to what it took at the end.
        qsizetype cabe = 8 * Cabeza::kNumero;
        for (const Item& it : p.items)
            cabe += 2 * Cabeza::kNumero + 3 * qsizetype(sizeof(double)) + Cabeza::largo(it.text) + Cabeza::largo(it.family);
        for (const Graphic& g : p.graphics) cabe += Cabeza::kNumero + 5 * qsizetype(sizeof(double)) + Cabeza::largo(g.file);
        const qsizetype antes = m_cola.size();
        m_cola.resize(antes + cabe);
        Cabeza c(m_cola.data() + antes);
        for (int v : {p.number, p.totalLines, p.headTop, p.bodyTop, p.footTop + 1, p.bodyLines, int(p.items.size()), int(p.graphics.size())})
            c.numero(quint32(v));
        for (const Item& it : p.items) {
            // Most fields sit on whole columns in the base font at its width.
            const bool entera = it.col >= 0 && it.col < 65536 && it.col == std::floor(it.col);
            const bool escala = it.hscale != vacio.hscale, familia = !it.family.isEmpty() || it.pointSize != vacio.pointSize;
            const bool ancho = !Cabeza::latino(it.text); // in UTF-16
            c.numero(quint32(it.align) | (it.bold ? 4u : 0u) | (it.underline ? 8u : 0u) | (entera ? 16u : 0u) | (escala ? 32u : 0u) |
                     (familia ? 64u : 0u) | (ancho ? 128u : 0u));
            c.numero(quint32(it.line));
            if (entera) c.numero(quint32(it.col));
            else c.crudo(it.col);
            if (escala) c.crudo(it.hscale);
            if (familia) {
                c.texto(it.family);
                c.crudo(it.pointSize);
            }
            if (ancho) c.texto(it.text);
            else c.textoLatino(it.text);
        }
        for (const Graphic& g : p.graphics) {
            c.numero(quint32(g.kind) | (g.distort ? 4u : 0u));
            for (double v : {g.x, g.y, g.w, g.h, g.pen}) c.crudo(v);
            c.texto(g.file);
        }
        m_cola.resize(c.fin() - m_cola.constData());
        if (m_cola.size() >= kColaEnMemoria) vuelca();
    }

    // Page i as it was added; false when its bytes could not be read back. vistas: the items'
    // texts are views of the page's textos (see Page).
    bool lee(int i, Page& p, bool vistas)
    {
        const qint64 desde = m_inicios[i], hasta = i + 1 < m_inicios.size() ? m_inicios[i + 1] : m_enArchivo + m_cola.size();
        QByteArray b;
        if (desde >= m_enArchivo) {
            b = QByteArray::fromRawData(m_cola.constData() + (desde - m_enArchivo), qsizetype(hasta - desde));
        } else {
            if (!m_archivo->seek(desde)) return false;
            b = m_archivo->read(hasta - desde);
            if (b.size() != hasta - desde) return false;
        }
        Lector l(b);
        p = Page();
        p.number = int(l.numero());
        p.totalLines = int(l.numero());
        p.headTop = int(l.numero());
        p.bodyTop = int(l.numero());
        p.footTop = int(l.numero()) - 1;
        p.bodyLines = int(l.numero());
        const quint32 items = l.numero(), graficos = l.numero();
        p.items.reserve(qMin<qsizetype>(items, b.size() / 3)); // three bytes at least each
        // Every text character takes a byte of the page at least: as many characters hold them all.
        QChar* room = nullptr;
        if (vistas) {
            p.textos = QString(b.size(), Qt::Uninitialized);
            room = p.textos.data();
        }
        for (quint32 k = 0; k < items && l.ok(); ++k) {
            Item it;
            const quint32 marcas = l.numero();
            it.align = Align(marcas & 3);
            it.bold = marcas & 4;
            it.underline = marcas & 8;
            it.line = int(l.numero());
            it.col = (marcas & 16) ? double(l.numero()) : l.crudo<double>();
            if (marcas & 32) it.hscale = l.crudo<double>();
            if (marcas & 64) {
                it.family = l.texto();
                it.pointSize = l.crudo<double>();
            }
            const bool latino = !(marcas & 128);
            it.text = vistas ? l.vista(room, latino) : latino ? l.textoLatino() : l.texto();
            p.items.append(std::move(it));
        }
        for (quint32 k = 0; k < graficos && l.ok(); ++k) {
            Graphic g;
            const quint32 marcas = l.numero();
            g.kind = Graphic::Kind(marcas & 3);
            g.distort = marcas & 4;
            g.x = l.crudo<double>();
            g.y = l.crudo<double>();
            g.w = l.crudo<double>();
            g.h = l.crudo<double>();
            g.pen = l.crudo<double>();
            g.file = l.texto();
            p.graphics.append(std::move(g));
        }
        return l.ok();
    }

private:
    // The pages in memory to the end of the file; they stay in memory when that fails.
    void vuelca()
    {
        if (m_sinArchivo) return;
        if (!m_archivo) {
            m_archivo = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("kronvale-reporte-XXXXXX")));
            if (!m_archivo->open()) {
                m_archivo.reset();
                m_sinArchivo = true;
                return;
            }
        }
        if (!m_archivo->seek(m_enArchivo) || m_archivo->write(m_cola) != m_cola.size() || !m_archivo->flush()) {
            // A full disk: what went in is dropped, and the pages stay in memory from here on.
            m_archivo->resize(m_enArchivo);
            m_sinArchivo = true;
            return;
        }
        m_enArchivo += m_cola.size();
        m_cola.resize(0); // its room is kept for the next pages
    }

    QList<qint64> m_inicios; // where each page starts, counted over the file and then m_cola
    std::unique_ptr<QTemporaryFile> m_archivo;
    qint64 m_enArchivo = 0; // bytes in the file
    QByteArray m_cola;      // the pages after them
    bool m_sinArchivo = false;
};

sPrinter::sPrinter() : m_hojas(std::make_unique<Hojas>()) {}
sPrinter::~sPrinter() = default;

int sPrinter::Paginas() const
{
    return m_hojas->cuenta() + (m_pageOpen ? 1 : 0);
}

sPrinter::Page sPrinter::pagina(int index, bool vistas) const
{
    if (m_pageOpen && index == m_hojas->cuenta()) return m_page;
    Page p;
    if (index >= 0 && index < m_hojas->cuenta() && !m_hojas->lee(index, p, vistas)) {
        p = Page();
        m_errorLectura = true;
    }
    return p;
}

void sPrinter::setPreviewHandler(PreviewHandler handler)
{
    g_preview = std::move(handler);
}

// ---- document -------------------------------------------------------------------------------

void sPrinter::resetDocument()
{
    m_cpi = m_lpi = m_orientation = m_paper = m_pendingLpi = -1;
    m_modoPagina = m_ajuste = 0;
    m_opcionesPagina = m_opciones = {false, false};
    m_directa = m_modoArchivo = false;
    m_printerName.clear();
    m_archivoReporte.clear();
    m_titulo.clear();
    m_fecha.clear();
    m_encabezados.clear();
    for (QString& p : m_pies) p.clear();
    m_cells.clear();
    m_hojas = std::make_unique<Hojas>();
    m_page = Page();
    m_extension = 0;
    m_errorLectura = false;
    m_pageOpen = m_lineDirty = m_terminado = m_cancelado = false;
    m_line = 0;
    m_pos = 0;
    m_pageInSection = 0;
    m_newSection = false;
    m_bold = m_underline = false;
    m_hscale = 1.0;
    m_family.clear();
    m_pointSize = 0;
    m_error.clear();
}

void sPrinter::IniciaReporte(bool, bool, bool)
{
    resetDocument(); // the company name stays: callers may give it before starting
}

void sPrinter::TerminaReporte()
{
    if (m_pageOpen) closePage();
    if (m_hojas->cuenta() == 0) { // a report without rows still prints its header
        openPage();
        closePage();
    }
    m_terminado = true;
    if (m_cancelado || m_modoArchivo) return;
    if (m_directa) {
        Imprimir();
        return;
    }
    if (g_preview) {
        g_preview(*this);
        return;
    }
    const QString platform = QGuiApplication::platformName();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && platform != QLatin1String("offscreen") &&
        platform != QLatin1String("minimal"))
        VistaPrevia();
}

// ---- header, footer, set-up ------------------------------------------------------------------

void sPrinter::Empresa(const QString& company, const QString&) { m_empresa = clean(company).trimmed(); }
void sPrinter::Titulo(const QString& text) { m_titulo = clean(text); }
void sPrinter::FechaEncabezado(const QString& text) { m_fecha = clean(text); }
void sPrinter::AgregaEncabezado(const QString& text, int alignment) { m_encabezados.append({clean(text), alignment}); }
void sPrinter::LimpiaEncabezado() { m_encabezados.clear(); }

void sPrinter::AgregaEncabezadoEn(const QString& text, const QList<int>& columns)
{
    QString line;
    const QStringList parts = clean(text).split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size() && i < columns.size(); ++i) {
        if (parts[i].trimmed().isEmpty() || columns[i] < 1) continue;
        // A heading never runs into the one before it; the blanks after a heading give way.
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        line = line.leftJustified(qMax(int(line.size()) + (line.isEmpty() ? 0 : 1), columns[i] - 1)) + parts[i];
    }
    m_encabezados.append({line, 0});
}

void sPrinter::PiePagina(const QString& text, int line)
{
    if (line < 1 || line > 3) return;
    m_pies[line - 1] = clean(text).trimmed().isEmpty() ? QString() : clean(text);
}

void sPrinter::AnchosColumnas(const QString& widths)
{
    m_cells.clear();
    int start = 0;
    for (const QString& w : widths.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = w.trimmed().toInt(&ok);
        if (!ok || n < 0) continue;
        m_cells.append({start, n});
        start += n;
    }
}

void sPrinter::ConfiguraPagina(int charsPerInch, int linesPerInch, int orientation, int paper)
{
    m_cpi = charsPerInch > 0 ? charsPerInch : -1;
    if (linesPerInch > 0) m_lpi = linesPerInch;
    m_orientation = (orientation == 1 || orientation == 2) ? orientation : -1;
    m_paper = (paper == 1 || paper == 5 || paper == 9) ? paper : -1;
}

void sPrinter::NuevaSeccion()
{
    m_newSection = true;
}

void sPrinter::SeleccionaImpresora(bool flag, const QString& printerName, const QString&)
{
    if (flag) m_printerName = printerName.trimmed();
}

QPageSize sPrinter::pageSize() const
{
    switch (m_paper) {
    case 5: return QPageSize(QPageSize::Legal);
    case 9: return QPageSize(QPageSize::A4);
    default: return QPageSize(QPageSize::Letter);
    }
}

QSizeF sPrinter::printableCm() const
{
    QSizeF mm = pageSize().size(QPageSize::Millimeter);
    if (m_orientation == 2) mm.transpose();
    return QSizeF((mm.width() - 2 * kMarginMm) / 10.0, (mm.height() - 2 * kMarginMm) / 10.0);
}

int sPrinter::linesPerPage() const
{
    const int lpi = m_lpi > 0 ? m_lpi : kDefaultLpi;
    return qMax(1, int(std::floor(printableCm().height() / 2.54 * lpi + 1e-6)));
}

int sPrinter::headerLineCount() const
{
    const bool titleBlock = !m_empresa.isEmpty() || !m_titulo.isEmpty() || !m_fecha.isEmpty();
    return (titleBlock ? 4 : 0) + int(m_encabezados.size());
}

int sPrinter::footerLineCount() const
{
    for (int i = 2; i >= 0; --i)
        if (!m_pies[i].isEmpty()) return i + 2; // a blank line above the footers
    return 0;
}

double sPrinter::AnchoCaracterCm() const
{
    return 2.54 / (m_cpi > 0 ? m_cpi : kDefaultCpi);
}

// ---- pages ------------------------------------------------------------------------------------

void sPrinter::addHeaderLine(Page& page, int line, const QString& text, int alignment) const
{
    if (text.trimmed().isEmpty()) return;
    if (alignment == 1 || alignment == 2) {
        QString t = text;
        t.replace(QLatin1Char('|'), QLatin1Char(' '));
        page.items.append({line, 0, t, alignment == 1 ? RightEdge : Centred});
        return;
    }
    const QStringList parts = text.split(QLatin1Char('|'));
    int end = 0;
    for (int i = 0; i < parts.size(); ++i) {
        int at = end + (i > 0 ? 1 : 0); // past the width list headings stay one blank apart
        if (i < m_cells.size()) at = qMax(m_cells[i].start, end);
        if (!parts[i].trimmed().isEmpty()) page.items.append({line, double(at), parts[i]});
        end = at + int(parts[i].size());
    }
}

void sPrinter::openPage()
{
    if (m_pendingLpi > 0) {
        m_lpi = m_pendingLpi;
        m_pendingLpi = -1;
    }
    Page p;
    p.items = std::move(m_page.items);
    p.items.clear();
    if (m_newSection) {
        m_pageInSection = 0;
        m_newSection = false;
    }
    p.number = ++m_pageInSection;
    p.totalLines = linesPerPage();
    int line = 0;
    if (!m_empresa.isEmpty() || !m_titulo.isEmpty() || !m_fecha.isEmpty()) {
        if (!m_empresa.isEmpty()) p.items.append({0, 0, m_empresa, AtColumn, true});
        p.items.append({0, 0, QStringLiteral("Página %1").arg(p.number), RightEdge});
        if (!m_titulo.trimmed().isEmpty()) p.items.append({1, 0, m_titulo.trimmed(), Centred, true});
        if (!m_fecha.trimmed().isEmpty()) p.items.append({2, 0, m_fecha.trimmed(), Centred});
        line = 4;
    }
    p.headTop = line;
    for (const auto& h : m_encabezados) addHeaderLine(p, line++, h.first, h.second);
    p.bodyTop = line;
    p.bodyLines = qMax(1, p.totalLines - line - footerLineCount());
    m_page = std::move(p);
    m_pageOpen = true;
    m_line = 0;
    m_pos = 0;
    m_lineDirty = false;
}

void sPrinter::closePage()
{
    if (!m_pageOpen) return;
    Page& p = m_page;
    const int reserved = footerLineCount();
    if (reserved > 0) p.footTop = p.totalLines - reserved + 1;
    for (int i = 0; i < 3; ++i)
        if (!m_pies[i].isEmpty()) p.items.append({p.totalLines - reserved + 1 + i, 0, m_pies[i]});
    // The page leaves memory; only the widest line is kept, for the grid of a fitted document.
    m_extension = qMax(m_extension, extension(p));
    m_hojas->agrega(p);
    // The next page's items go in the room of these.
    QList<Item> items = std::move(p.items);
    items.clear();
    m_page = Page();
    m_page.items = std::move(items);
    m_pageOpen = false;
    m_line = 0;
    m_pos = 0;
    m_lineDirty = false;
}

void sPrinter::ensurePage()
{
    if (!m_pageOpen) openPage();
}

void sPrinter::NuevaPagina()
{
    // A break on a page with nothing written yet would only leave a blank page.
    if (m_pageOpen && (m_line > 0 || m_lineDirty)) closePage();
}

void sPrinter::SaltoLinea(int n)
{
    ensurePage();
    for (int i = 0; i < qMax(1, n); ++i) {
        ++m_line;
        m_pos = 0;
        m_lineDirty = false;
        if (m_line >= m_page.bodyLines) { // feeds past the page end are not carried over
            closePage();
            break;
        }
    }
}

int sPrinter::LineasRestantes() const
{
    if (m_pageOpen) return m_page.bodyLines - m_line;
    return qMax(1, linesPerPage() - headerLineCount() - footerLineCount());
}

int sPrinter::RenglonActual() const
{
    return m_pageOpen ? m_line : 0;
}

// ---- writing ----------------------------------------------------------------------------------

void sPrinter::put(const QString& text, double at)
{
    ensurePage();
    const QString t = clean(text);
    if (visible(t)) {
        Item it(m_page.bodyTop + m_line, at, t, AtColumn, m_bold);
        it.underline = m_underline;
        it.hscale = m_hscale;
        it.family = m_family;
        it.pointSize = m_pointSize;
        m_page.items.append(std::move(it));
    }
    m_pos = at + t.size() * m_hscale;
    m_lineDirty = true;
}

int sPrinter::startColumn(int column) const
{
    const int cur = int(std::ceil(m_pos - 1e-9));
    return column >= 1 ? qMax(column - 1, cur) : cur;
}

void sPrinter::placeField(QString text, int width, int column, int alignment)
{
    int at = startColumn(column);
    if (width < 0) {
        width = 0;
        if (column <= 0) {
            for (const Cell& c : m_cells)
                if (c.start >= at) {
                    at = c.start;
                    width = c.width;
                    break;
                }
        }
    }
    // A blank field only moves the position: a listing has many (empty punches, spacers).
    if (width > 0 && !muestra(QStringView(text).left(width))) {
        ensurePage();
        m_pos = at + width * m_hscale;
        m_lineDirty = true;
        return;
    }
    put(fit(text, width, alignment), at);
}

void sPrinter::Imprime(const QString& text, int width, int column, int alignment)
{
    placeField(text, width, column, alignment);
}

void sPrinter::ImprimeCelda(const QString& text, int width, int column)
{
    placeField(text.trimmed(), width, column, 0);
}

void sPrinter::ImprimeRenglon(const QString& text, int width, int column)
{
    placeField(text, width < 0 ? 0 : width, column, 0);
    SaltoLinea();
}

void sPrinter::Espacios(int n)
{
    ensurePage();
    m_pos = std::ceil(m_pos - 1e-9) + qMax(0, n);
    m_lineDirty = true;
}

void sPrinter::Columna(int column)
{
    ensurePage();
    if (column >= 1) m_pos = column - 1;
}

namespace {

// formatNumber's text right-justified to `width` with blanks (never cut), written in one piece:
// a listing prints several numbers on every line.
QString numeroAncho(double value, int decimals, bool thousands, int width)
{
    // The powers of ten as pow gives them (exact), without its cost on every number printed.
    static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    decimals = qBound(0, decimals, 10);
    const double scale = kScale[decimals];
    // Halves round away from zero, as people expect on printed amounts.
    const double k = std::round(value * scale + (value >= 0 ? 1e-7 : -1e-7));
    double r = k / scale;
    if (r == 0) r = 0; // no "-0"
    if (std::fabs(k) < 4e15) {
        // The rounded units written out with the point put in: below 2^52 they are exactly the
        // digits the double r prints with these decimals. Built from the right.
        char16_t t[64];
        char16_t* p = t + 64;
        int n = 0, enteros = 0;
        for (qint64 u = qint64(std::fabs(k)); u > 0 || n <= decimals; u /= 10) {
            if (n == decimals && decimals > 0) *--p = u'.';
            if (n >= decimals) {
                if (thousands && enteros > 0 && enteros % 3 == 0) *--p = u',';
                ++enteros;
            }
            *--p = char16_t(u'0' + u % 10);
            ++n;
        }
        if (r < 0) *--p = u'-';
        const qsizetype largo = t + 64 - p;
        if (width <= largo) return QString(reinterpret_cast<const QChar*>(p), largo);
        QString s(width, QLatin1Char(' '));
        std::copy(p, t + 64, reinterpret_cast<char16_t*>(s.data()) + (width - largo));
        return s;
    }
    QString s = QString::number(std::fabs(r), 'f', decimals);
    if (thousands) {
        int point = s.indexOf(QLatin1Char('.'));
        if (point < 0) point = int(s.size());
        for (int i = point - 3; i > 0; i -= 3) s.insert(i, QLatin1Char(','));
    }
    if (r < 0) s.prepend(QLatin1Char('-'));
    return width > int(s.size()) ? s.rightJustified(width) : s;
}

} // namespace

QString sPrinter::formatNumber(double value, int decimals, bool thousands)
{
    return numeroAncho(value, decimals, thousands, 0);
}

void sPrinter::ImprimeNumero(double value, int width, int decimals, bool thousands, bool blankZero, int column, int gap)
{
    const QString s = blankZero && formatNumber(value, decimals, false).toDouble() == 0
                          ? (width > 0 ? QString(width, QLatin1Char(' ')) : QString())
                          : numeroAncho(value, decimals, thousands, width);
    const int at = startColumn(column);
    put(s, at);
    if (gap > 0) m_pos += gap;
}

void sPrinter::ImprimeImporte(double value, int width, int option, bool currency, int column)
{
    const int decimals = option >= 0 && option <= 4 ? option : 2;
    QString s = formatNumber(std::fabs(value), decimals, true);
    if (currency) s.prepend(QLatin1Char('$'));
    if (formatNumber(value, decimals, false).startsWith(QLatin1Char('-'))) s.prepend(QLatin1Char('-'));
    const int at = startColumn(column);
    put(width > int(s.size()) ? s.rightJustified(width) : s, at);
}

void sPrinter::ImprimeFecha(int format, const QDateTime& when)
{
    if (!when.isValid()) {
        put(QString(), startColumn(0));
        return;
    }
    const QDate d = when.date();
    QString s;
    switch (format) {
    case 1: s = d.toString(QStringLiteral("dd/MM/yy")); break;
    case 2: s = QStringLiteral("%1 de %2 de %3").arg(d.day()).arg(QLatin1String(kMonths[d.month() - 1])).arg(d.year()); break;
    case 3: s = QStringLiteral("%1-%2-%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(QLatin1String(kMonthsShort[d.month() - 1])).arg(d.year()); break;
    case 4: s = d.toString(QStringLiteral("yyyy-MM-dd")); break;
    case 5: s = when.toString(QStringLiteral("dd/MM/yyyy HH:mm")); break;
    case 6:
        s = QStringLiteral("%1 %2 de %3 de %4").arg(kv::diaSemana(d.dayOfWeek())).arg(d.day())
                .arg(QLatin1String(kMonths[d.month() - 1])).arg(d.year());
        break;
    default: s = d.toString(QStringLiteral("dd/MM/yyyy")); break;
    }
    put(s, startColumn(0));
}

void sPrinter::ImprimeFormato(const QString& picture, const QVariantList& values)
{
    // Each value is a field of its own on the line (and the literal text between values another),
    // as if written one by one.
    QList<QPair<qsizetype, bool>> starts; // where each segment starts in the line; true: a value
    QString line;
    const auto segment = [&](bool value) {
        if (value || starts.isEmpty() || starts.last().second) starts.append({line.size(), value});
    };
    int next = 0;
    auto isDigitMark = [&](int i) { return i < picture.size() && (picture[i] == QLatin1Char('#') || picture[i] == QLatin1Char('0')); };
    for (int i = 0; i < picture.size();) {
        const QChar c = picture[i];
        if (c == QLatin1Char('\\')) {
            const int close = int(picture.indexOf(QLatin1Char('\\'), i + 1));
            if (close > i) {
                const int len = close - i + 1;
                const QString v = next < values.size() ? textOf(values[next]) : QString();
                ++next;
                segment(true);
                line += fit(clean(v), len, 0);
                i = close + 1;
                continue;
            }
        } else if (c == QLatin1Char('#')) {
            int j = i;
            int decimals = -1;
            bool thousands = false;
            while (j < picture.size()) {
                const QChar d = picture[j];
                if (d == QLatin1Char('#') || d == QLatin1Char('0')) {
                    if (decimals >= 0) ++decimals;
                } else if (d == QLatin1Char(',') && decimals < 0 && isDigitMark(j + 1)) {
                    thousands = true;
                } else if (d == QLatin1Char('.') && decimals < 0 && isDigitMark(j + 1)) {
                    decimals = 0;
                } else {
                    break;
                }
                ++j;
            }
            const int len = j - i;
            QString s;
            if (next < values.size() && values[next].isValid() && !values[next].isNull()) {
                bool ok = false;
                const double v = values[next].toDouble(&ok);
                s = ok ? formatNumber(v, qMax(0, decimals), thousands) : QString();
            }
            ++next;
            segment(true);
            line += s.size() >= len ? s : s.rightJustified(len);
            i = j;
            continue;
        }
        segment(false);
        line += c;
        ++i;
    }
    const int at = startColumn(0);
    for (qsizetype k = 0; k < starts.size(); ++k) {
        const qsizetype from = starts[k].first, to = k + 1 < starts.size() ? starts[k + 1].first : line.size();
        put(line.mid(from, to - from), at + double(from));
    }
    if (starts.isEmpty()) put(QString(), at);
    SaltoLinea();
}

void sPrinter::Estilo(int style)
{
    switch (style) {
    case 0: m_hscale = 1.0; break;
    case 1: m_hscale = 10.0 / 12.0; break;
    case 2: m_hscale = 10.0 / 17.0; break;
    case 6: m_hscale = 2.0; break;
    case 11: m_bold = true; break;
    case 12: m_bold = false; break;
    case 8: m_underline = true; break;
    case 9: m_underline = false; break;
    case 3: m_pendingLpi = 6; break;
    case 4: m_pendingLpi = 8; break;
    case 10: NuevaPagina(); break;
    default: break;
    }
    if ((style == 3 || style == 4) && !m_pageOpen) {
        m_lpi = m_pendingLpi;
        m_pendingLpi = -1;
    }
}

void sPrinter::Fuente(const QString& family, double pointSize)
{
    m_family = family.trimmed();
    m_pointSize = pointSize > 0 ? pointSize : 0;
}

void sPrinter::ReiniciaFuente()
{
    m_family.clear();
    m_pointSize = 0;
}

void sPrinter::ImprimeImagen(const QString& file, double left, double top, double width, double height, bool distort)
{
    ensurePage();
    Graphic g;
    g.kind = Graphic::Picture;
    g.file = file;
    g.x = left;
    g.y = top;
    g.w = width;
    g.h = height;
    g.distort = distort;
    m_page.graphics.append(g);
}

void sPrinter::Linea(double x1, double y1, double x2, double y2, double penWidthMm)
{
    ensurePage();
    Graphic g;
    g.kind = Graphic::Line;
    g.x = x1;
    g.y = y1;
    g.w = x2 - x1;
    g.h = y2 - y1;
    g.pen = penWidthMm;
    m_page.graphics.append(g);
}

void sPrinter::Rectangulo(double left, double top, double width, double height, double penWidthMm)
{
    ensurePage();
    Graphic g;
    g.kind = Graphic::Box;
    g.x = left;
    g.y = top;
    g.w = width;
    g.h = height;
    g.pen = penWidthMm;
    m_page.graphics.append(g);
}

// ---- output -----------------------------------------------------------------------------------

double sPrinter::extension(const Page& p)
{
    if (p.items.isEmpty()) return 0;
    // Per line, from the first one with an item: where its fields end and how long its
    // right-aligned or centred texts are; -1 where it has none.
    int primera = p.items.first().line, ultima = primera;
    for (const Item& it : p.items) {
        primera = qMin(primera, it.line);
        ultima = qMax(ultima, it.line);
    }
    QVarLengthArray<double, 128> lineEnd(ultima - primera + 1), edge(ultima - primera + 1);
    std::fill(lineEnd.begin(), lineEnd.end(), -1.0);
    std::fill(edge.begin(), edge.end(), -1.0);
    for (const Item& it : p.items) {
        const double len = it.text.size() * it.hscale;
        double& v = it.align == AtColumn ? lineEnd[it.line - primera] : edge[it.line - primera];
        v = qMax(qMax(v, 0.0), it.align == AtColumn ? it.col + len : len);
    }
    double widest = 0;
    for (qsizetype i = 0; i < lineEnd.size(); ++i) {
        if (lineEnd[i] >= 0) widest = qMax(widest, lineEnd[i] + (edge[i] >= 0 ? edge[i] + 2 : 0));
        widest = qMax(widest, edge[i]);
    }
    return widest;
}

double sPrinter::maxExtent() const
{
    return m_pageOpen ? qMax(m_extension, extension(m_page)) : m_extension;
}

QStringList sPrinter::TextoPagina(int page) const
{
    if (page < 0 || page >= Paginas()) return {};
    const Page p = pagina(page);
    const double widthIn = printableCm().width() / 2.54;
    const int cols = m_cpi > 0 ? int(widthIn * m_cpi) : qMax(int(widthIn * kDefaultCpi), int(std::ceil(maxExtent())));
    QStringList lines(p.totalLines);
    for (const Item& it : p.items) {
        if (it.line < 0 || it.line >= p.totalLines) continue;
        QString& l = lines[it.line];
        int at = int(std::lround(it.col));
        if (it.align == RightEdge) at = qMax(0, cols - int(it.text.size()));
        if (it.align == Centred) at = qMax(0, (cols - int(it.text.size())) / 2);
        if (l.size() < at + it.text.size()) l = l.leftJustified(at + int(it.text.size()));
        l.replace(at, it.text.size(), it.text);
    }
    for (QString& l : lines) {
        while (l.endsWith(QLatin1Char(' '))) l.chop(1);
    }
    return lines;
}

QList<sPrinter::Campo> sPrinter::CamposPagina(int page) const
{
    if (page < 0 || page >= Paginas()) return {};
    const Page p = pagina(page);
    QSizeF pt = pageSize().size(QPageSize::Point);
    if (m_orientation == 2) pt.transpose();
    const double margin = kMarginMm / 25.4 * 72.0;
    const double areaW = pt.width() - 2 * margin, areaH = pt.height() - 2 * margin;
    // The same grid Traza draws on.
    const double widthIn = printableCm().width() / 2.54;
    const double cols = m_cpi > 0 ? widthIn * m_cpi : qMax(widthIn * kDefaultCpi, maxExtent());
    const double charW = areaW / qMax(1.0, cols);
    const double lineH = areaH / qMax(1, p.totalLines);
    QList<Campo> campos;
    for (const Item& it : p.items) {
        const QString t = it.text.trimmed();
        if (t.isEmpty()) continue;
        Campo c;
        c.linea = it.line;
        c.texto = t;
        c.anchoColumna = charW;
        c.resaltado = it.bold;
        c.papel = it.line < p.headTop ? Papel::Titulo
                  : it.line < p.bodyTop ? Papel::Encabezado
                  : (p.footTop >= 0 && it.line >= p.footTop) ? Papel::Pie
                                                             : Papel::Cuerpo;
        const double lead = double(it.text.indexOf(t.at(0)));
        const double w = t.size() * it.hscale * charW;
        double x = margin + (it.col + lead * it.hscale) * charW;
        if (it.align == RightEdge) x = margin + areaW - w;
        if (it.align == Centred) x = margin + (areaW - w) / 2;
        c.caja = QRectF(x, margin + it.line * lineH, w, lineH);
        campos.append(c);
    }
    return campos;
}

void sPrinter::PreparaDispositivo(QPagedPaintDevice* device) const
{
    device->setPageLayout(QPageLayout(pageSize(), m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
}

// The drawing surface of Traza: positions in the device's units, y downwards from the printable
// area's top-left corner.
class sPrinter::Lienzo {
public:
    virtual ~Lienzo() = default;
    // A page starts; primera: the first one drawn.
    virtual void pagina(bool primera) = 0;
    // False once the surface cannot take more: the drawing stops there.
    virtual bool sigue() const { return true; }
    // The font of the texts that follow and its metrics on the device.
    virtual void fuente(const QFont& font, const QFontMetricsF& metrics) = 0;
    virtual void texto(const QPointF& baseline, QStringView text, double hscale) = 0;
    virtual void imagen(const QRectF& target, const QImage& picture, const QString& file) = 0;
    virtual void linea(const QPointF& from, const QPointF& to, double penWidth) = 0;
    virtual void rectangulo(const QRectF& box, double penWidth) = 0;
};

namespace {

// Draws with a painter: the preview, the printer, and the PDF when the writer cannot.
class LienzoPintor final : public sPrinter::Lienzo {
public:
    // device: where a page after the first is started; none for a single picture.
    LienzoPintor(QPagedPaintDevice* device, QPainter& painter) : m_device(device), m_painter(painter) {}
    void pagina(bool primera) override
    {
        if (!primera && m_device) m_device->newPage();
    }
    void fuente(const QFont& font, const QFontMetricsF&) override { m_painter.setFont(font); }
    void texto(const QPointF& baseline, QStringView text, double hscale) override
    {
        if (hscale == 1.0) {
            m_painter.drawText(baseline, text.toString());
            return;
        }
        m_painter.save();
        m_painter.translate(baseline);
        m_painter.scale(hscale, 1.0);
        m_painter.drawText(QPointF(0, 0), text.toString());
        m_painter.restore();
    }
    void imagen(const QRectF& target, const QImage& picture, const QString&) override { m_painter.drawImage(target, picture); }
    void linea(const QPointF& from, const QPointF& to, double penWidth) override
    {
        pluma(penWidth);
        m_painter.drawLine(from, to);
    }
    void rectangulo(const QRectF& box, double penWidth) override
    {
        pluma(penWidth);
        m_painter.drawRect(box);
    }

private:
    void pluma(double width)
    {
        m_painter.setPen(QPen(Qt::black, width));
        m_painter.setBrush(Qt::NoBrush);
    }
    QPagedPaintDevice* m_device;
    QPainter& m_painter;
};

// Writes the PDF directly. ok() turns false when a font or a character cannot be written so; the
// document is then drawn with a painter instead.
class LienzoPdf final : public sPrinter::Lienzo {
public:
    explicit LienzoPdf(EscritorPdf& pdf) : m_pdf(pdf) {}
    bool ok() const { return m_ok; }
    bool sigue() const override { return m_ok; }
    void pagina(bool) override { m_pdf.nuevaPagina(); }
    void fuente(const QFont& font, const QFontMetricsF& metrics) override
    {
        m_ok = m_ok && m_pdf.fuente(font);
        m_subraya = font.underline();
        m_bajo = metrics.underlinePos();
        m_grueso = metrics.lineWidth();
    }
    void texto(const QPointF& baseline, QStringView text, double hscale) override
    {
        double ancho = 0;
        m_ok = m_ok && m_pdf.texto(baseline, text, hscale, &ancho);
        if (m_ok && m_subraya && ancho > 0) m_pdf.relleno(QRectF(baseline.x(), baseline.y() + m_bajo, ancho, m_grueso));
    }
    void imagen(const QRectF& target, const QImage& picture, const QString& file) override { m_pdf.imagen(target, picture, file); }
    void linea(const QPointF& from, const QPointF& to, double penWidth) override { m_pdf.linea(from, to, penWidth); }
    void rectangulo(const QRectF& box, double penWidth) override { m_pdf.rectangulo(box, penWidth); }

private:
    EscritorPdf& m_pdf;
    bool m_ok = true;
    bool m_subraya = false;
    double m_bajo = 0, m_grueso = 0;
};

} // namespace

void sPrinter::Dibuja(QPagedPaintDevice* device, QPainter& painter) const
{
    LienzoPintor lienzo(device, painter);
    Traza(device, QSizeF(device->width(), device->height()), lienzo);
}

QImage sPrinter::ImagenPagina(int page, double dpi) const
{
    if (page < 0 || page >= Paginas() || dpi <= 0) return {};
    QSizeF mm = pageSize().size(QPageSize::Millimeter);
    if (m_orientation == 2) mm.transpose();
    const double porMm = dpi / 25.4;
    QImage img(qMax(1, qRound(mm.width() * porMm)), qMax(1, qRound(mm.height() * porMm)), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(kMarginMm * porMm, kMarginMm * porMm);
    LienzoPintor lienzo(nullptr, painter);
    Traza(&img, QSizeF((mm.width() - 2 * kMarginMm) * porMm, (mm.height() - 2 * kMarginMm) * porMm), lienzo, page, page + 1);
    return img;
}

void sPrinter::Traza(QPaintDevice* device, const QSizeF& tamano, Lienzo& lienzo, int desde, int hasta) const
{
    const QRectF area(QPointF(0, 0), tamano);
    const double dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    const double widthIn = printableCm().width() / 2.54;
    const double cols = m_cpi > 0 ? widthIn * m_cpi : qMax(widthIn * kDefaultCpi, maxExtent());
    const double charW = area.width() / qMax(1.0, cols);
    auto cm = [&](double v, double dpi) { return v / 2.54 * dpi; };

    // The base font depends only on the page's line count, usually the same on every page.
    QFont base;
    int baseLines = -1;
    const QFontMetricsF base100 = [&] {
        QFont f(monoFamily());
        f.setStyleHint(QFont::Monospace);
        f.setPointSizeF(100);
        return QFontMetricsF(f, device);
    }();
    const double adv100 = base100.horizontalAdvance(QLatin1Char('M'));
    const double h100 = base100.height();

    // Fields joined into one text, in room kept from run to run.
    QVarLengthArray<char16_t, 256> run;
    // Widths of the right-aligned and centred texts by style and text, for the base font of the
    // moment: the title and the date lines come again on every page, and measuring lays them out.
    QHash<QString, double> anchos;

    if (hasta < 0 || hasta > Paginas()) hasta = Paginas();
    for (int pi = qMax(0, desde); pi < hasta && lienzo.sigue(); ++pi) {
        // One page in memory at a time, read back from the spool; its texts stay inside it.
        const Page p = pagina(pi, true);
        lienzo.pagina(pi == qMax(0, desde));
        const double lineH = area.height() / qMax(1, p.totalLines);
        if (p.totalLines != baseLines) {
            // A monospaced font whose advance is one column, no taller than a line allows.
            baseLines = p.totalLines;
            anchos.clear();
            base = QFont(monoFamily());
            base.setStyleHint(QFont::Monospace);
            base.setPointSizeF(qMax(1.0, qMin(100.0 * charW / adv100, 100.0 * lineH * 0.95 / h100)));
        }

        // Items of one font follow each other: the font and its metrics are set up when the style
        // changes. The base font's glyphs are stretched across to the column width: a font held
        // down by the line height is narrower than a column, and a long text (a header line) would
        // otherwise drift off the columns its headings name. Fields that follow each other on a
        // line are then drawn as one text.
        std::optional<QFontMetricsF> fm;
        const Item* style = nullptr;
        qsizetype runMax = 0; // longest run, in characters, that stays on its columns
        double stretch = 1;   // of the current font's glyphs
        const QList<Item>& items = p.items;
        for (qsizetype i = 0; i < items.size();) {
            const Item& it = items[i];
            if (!style || it.bold != style->bold || it.underline != style->underline || it.family != style->family ||
                (!it.family.isEmpty() && it.pointSize != style->pointSize)) {
                QFont f = base;
                if (!it.family.isEmpty()) {
                    f = QFont(it.family);
                    f.setPointSizeF(it.pointSize > 0 ? it.pointSize : base.pointSizeF());
                }
                f.setBold(it.bold);
                f.setUnderline(it.underline);
                fm.emplace(f, device);
                lienzo.fuente(f, *fm);
                runMax = 0;
                stretch = 1;
                if (it.family.isEmpty()) {
                    const double advance = fm->horizontalAdvance(QLatin1Char('M'));
                    if (advance > 0) stretch = charW / advance;
                    const double drift = std::abs(advance * stretch - charW);
                    runMax = drift <= 0 ? std::numeric_limits<qsizetype>::max() : qsizetype(kRunDrift * charW / drift);
                }
            }
            style = &it;

            bool junto = false; // fields joined in run
            qsizetype next = i + 1;
            if (runMax > 0 && it.align == AtColumn && onColumns(it.text)) {
                double end = it.col + it.text.size() * it.hscale;
                qsizetype length = it.text.size();
                for (; next < items.size(); ++next) {
                    const Item& nx = items[next];
                    if (nx.line != it.line || nx.align != AtColumn || nx.hscale != it.hscale || nx.bold != it.bold ||
                        nx.underline != it.underline || !nx.family.isEmpty() || !onColumns(nx.text))
                        break;
                    // Blanks fill a gap of whole columns; an underline would run under them.
                    const double gap = (nx.col - end) / it.hscale;
                    const qsizetype blanks = qsizetype(std::lround(gap));
                    if (blanks < 0 || std::abs(gap - blanks) > 1e-6 || (blanks > 0 && it.underline)) break;
                    if (length + blanks + nx.text.size() > runMax) break;
                    if (!junto) {
                        run.clear();
                        run.append(reinterpret_cast<const char16_t*>(it.text.constData()), it.text.size());
                        junto = true;
                    }
                    run.insert(run.end(), blanks, u' ');
                    run.append(reinterpret_cast<const char16_t*>(nx.text.constData()), nx.text.size());
                    length = run.size();
                    end = nx.col + nx.text.size() * it.hscale;
                }
            }
            const QStringView text = junto ? QStringView(run.constData(), run.size()) : QStringView(it.text);
            i = next;

            double textW = 0;
            if (it.align != AtColumn) {
                QString clave = QString::number(int(it.bold) | int(it.underline) << 1) + QLatin1Char('|') + it.family +
                                QLatin1Char('|') + QString::number(it.pointSize) + QLatin1Char('|');
                clave.append(text);
                auto ancho = anchos.constFind(clave);
                if (ancho == anchos.constEnd()) ancho = anchos.insert(clave, fm->horizontalAdvance(text.toString()));
                textW = *ancho * it.hscale * stretch;
            }
            double x = area.left() + it.col * charW;
            if (it.align == RightEdge) x = area.right() - textW;
            if (it.align == Centred) x = area.left() + (area.width() - textW) / 2;
            const double baseline = area.top() + it.line * lineH + (lineH + fm->ascent() - fm->descent()) / 2;
            lienzo.texto(QPointF(x, baseline), text, it.hscale * stretch);
        }
        for (const Graphic& g : p.graphics) {
            const QRectF box(area.left() + cm(g.x, dpiX), area.top() + cm(g.y, dpiY), cm(g.w, dpiX), cm(g.h, dpiY));
            if (g.kind == Graphic::Picture) {
                const QImage img(g.file);
                if (img.isNull() || box.width() <= 0 || box.height() <= 0) continue;
                QRectF target = box;
                if (!g.distort) {
                    const QSizeF s = QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio);
                    target = QRectF(box.topLeft(), s);
                }
                lienzo.imagen(target, img, g.file);
            } else {
                const double pen = qMax(1.0, g.pen / 25.4 * dpiX);
                if (g.kind == Graphic::Line) lienzo.linea(box.topLeft(), box.bottomRight(), pen);
                else lienzo.rectangulo(box, pen);
            }
        }
    }
}

void sPrinter::setError(const QString& text)
{
    m_error = text;
    Globales::raiseErr(Globales::ErrClass::File, 75, text, QStringLiteral("sPrinter"));
}

bool sPrinter::GuardarPDF(const QString& path)
{
    if (m_pageOpen) closePage();
    if (m_hojas->cuenta() == 0) {
        openPage();
        closePage();
    }
    m_error.clear();
    m_errorLectura = false;
    if (path.trimmed().isEmpty()) {
        setError(QStringLiteral("No se indicó el archivo de salida."));
        return false;
    }
    const QString noSeEscribio = QStringLiteral("No se pudo escribir el archivo '%1'.").arg(path);
    const QString titulo = !m_titulo.trimmed().isEmpty() ? m_titulo.trimmed() : QFileInfo(m_archivoReporte).completeBaseName();
    // Written directly, page by page as the spool gives them back; with a painter when a font or
    // a character can't be written so (the file is then started again).
    bool directo = false;
    {
        QSaveFile file(path);
        if (!kv::abrePrivado(file)) {
            setError(noSeEscribio);
            return false;
        }
        QBuffer nada; // the writer only gives the page's measures here; nothing is painted on it
        QPdfWriter medidas(&nada);
        PreparaDispositivo(&medidas);
        EscritorPdf pdf(&file, medidas.pageLayout(), medidas.resolution());
        pdf.setTitulo(titulo);
        pdf.setCreador(QStringLiteral("Kronvale"));
        LienzoPdf lienzo(pdf);
        Traza(&medidas, QSizeF(medidas.width(), medidas.height()), lienzo);
        if (lienzo.ok()) {
            if (!pdf.termina() || m_errorLectura || !file.commit()) {
                setError(noSeEscribio);
                return false;
            }
            directo = true;
        }
    }
    if (!directo) {
        QSaveFile file(path);
        if (!kv::abrePrivado(file)) {
            setError(noSeEscribio);
            return false;
        }
        {
            QPdfWriter writer(&file);
            writer.setCreator(QStringLiteral("Kronvale"));
            writer.setTitle(titulo);
            PreparaDispositivo(&writer);
            QPainter painter(&writer);
            Dibuja(&writer, painter);
        }
        if (m_errorLectura || !file.commit()) {
            setError(noSeEscribio);
            return false;
        }
    }
    return true;
}

bool sPrinter::Imprimir(QPrinter* printer)
{
    if (m_pageOpen) closePage();
    m_error.clear();
    QPrinter own(QPrinter::HighResolution);
    QPrinter* prn = printer ? printer : &own;
    if (!printer && !m_printerName.isEmpty()) {
        if (QPrinterInfo::printerInfo(m_printerName).isNull()) {
            setError(QStringLiteral("La impresora '%1' no está instalada.").arg(m_printerName));
            return false;
        }
        prn->setPrinterName(m_printerName);
    }
    if (!prn->isValid()) {
        setError(QStringLiteral("No hay una impresora disponible."));
        return false;
    }
    prn->setDocName(m_titulo.trimmed());
    PreparaDispositivo(prn);
    QPainter painter;
    if (!painter.begin(prn)) {
        setError(QStringLiteral("No se pudo iniciar la impresión."));
        return false;
    }
    m_errorLectura = false;
    Dibuja(prn, painter);
    painter.end();
    if (m_errorLectura) {
        setError(QStringLiteral("No se pudo leer el documento para imprimirlo."));
        return false;
    }
    return true;
}

void sPrinter::VistaPrevia()
{
    if (m_pageOpen) closePage();
    VentanaVistaPrevia::Documento doc;
    doc.titulo = m_titulo.trimmed().isEmpty() ? QStringLiteral("Vista preliminar") : m_titulo.trimmed();
    doc.paginas = Paginas();
    doc.tamanoMm = pageSize().size(QPageSize::Millimeter);
    if (m_orientation == 2) doc.tamanoMm.transpose();
    doc.imagen = [this](int page, double dpi) { return ImagenPagina(page, dpi); };
    doc.imprimir = [this](QWidget* padre) {
        QPrinter printer(QPrinter::HighResolution);
        if (!m_printerName.isEmpty()) printer.setPrinterName(m_printerName);
        PreparaDispositivo(&printer);
        QPrintDialog dialogo(&printer, padre);
        if (dialogo.exec() != QDialog::Accepted) return;
        if (!Imprimir(&printer)) kv::MsgBox(m_error, kv::vbExclamation, QStringLiteral("Imprimir"));
    };
    doc.guardar = [this](QWidget* padre) {
        QString base = m_archivoReporte.isEmpty() ? m_titulo.trimmed() : QFileInfo(m_archivoReporte).completeBaseName();
        // A title's dates ("02/03/2026") would name folders: the name keeps them with dashes.
        base.replace(QLatin1Char('/'), QLatin1Char('-'));
        const QString path = nFileDialog::getSaveFileName(padre, QStringLiteral("Guardar como PDF"), QDir::home().filePath(base + QStringLiteral(".pdf")),
                                                          QStringLiteral("Documento PDF (*.pdf)"));
        if (path.isEmpty()) return;
        if (!GuardarPDF(path)) kv::MsgBox(m_error, kv::vbExclamation, QStringLiteral("Guardar como PDF"));
    };
    VentanaVistaPrevia ventana(std::move(doc));
    ventana.exec();
}

namespace kv {

sPrinter& printer()
{
    static sPrinter instance;
    return instance;
}

} // namespace kv
