#pragma once
// The printing component: every report, ticket and ID card writes through one instance of it
// (the main window's printer object, kv::printer()).
//
// A report opens a document, gives its title, header lines and column widths, writes its lines
// field by field in character columns and hands the finished document over; the component pages
// it, repeats the headers on every page, and previews, prints or saves it as PDF.
//
// Each finished page goes at once into a spool file in the temporary folder (the first ones stay
// in memory), from which the PDF, the printer and the preview take the pages one at a time: a
// listing of the whole company needs no more memory than one of a few employees.
//
// Layout: lines are a grid of character columns (1-based in the calls) and lines per page. The
// grid is fixed when the page set-up gives a character pitch; otherwise the font shrinks so the
// widest line of the document fits the page width. Pictures, lines and boxes are placed in
// centimetres from the top-left corner of the printable area of the current page.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QImage;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;

class sPrinter {
public:
    sPrinter();
    ~sPrinter();
    sPrinter(const sPrinter&) = delete;
    sPrinter& operator=(const sPrinter&) = delete;

    // ---- document ------------------------------------------------------------------------
    // Starts a new, empty document and clears Cancelado. The three switches are accepted for
    // the callers that pass them; they change nothing.
    void IniciaReporte(bool = false, bool = false, bool = false);
    // Ends the document. A screen run opens the preview (print and "save as PDF" from there);
    // a file run (ModoArchivo) or a cancelled one shows nothing; a direct run
    // (ImpresionDirecta) goes to the printer without preview. The pages stay available for
    // GuardarPDF / RutaSalida until the next IniciaReporte.
    void TerminaReporte();
    bool Cancelado() const { return m_cancelado; }
    void setCancelado(bool value) { m_cancelado = value; }

    // ---- page header and footer -----------------------------------------------------------
    void Empresa(const QString& company, const QString& = QString());
    void Titulo(const QString& text);
    // Second heading line; a new call changes it for the pages that follow.
    void FechaEncabezado(const QString& text);
    // A column-header line repeated at the top of every page (an empty text adds a blank one).
    // "|" separates headings: each goes to the start of its column of AnchosColumnas.
    // alignment: 0 left, 1 right, 2 centred on the page.
    void AgregaEncabezado(const QString& text, int alignment = 0);
    // The same line with each "|"-parted heading at its column of columns (1-based; 0 leaves the
    // heading out), over the values a listing writes at fixed columns rather than by the widths.
    void AgregaEncabezadoEn(const QString& text, const QList<int>& columns);
    void LimpiaEncabezado();
    // Footer line 1 to 3; a blank text clears it.
    void PiePagina(const QString& text, int line = 1);
    // Column widths in characters, "10,6,38"; Imprime without a width fills the next column.
    void AnchosColumnas(const QString& widths);

    // ---- page set-up (before the first line; -1 keeps the default) ----------------------------
    // characters per inch, lines per inch, orientation (1 portrait, 2 landscape),
    // paper (1 letter, 5 legal, 9 A4).
    void ConfiguraPagina(int charsPerInch, int linesPerInch, int orientation, int paper = -1);
    void ModoPagina(int mode) { m_modoPagina = mode; }
    void OpcionesPagina(bool a, bool b) { m_opcionesPagina = {a, b}; }
    void Opciones(bool a, bool b) { m_opciones = {a, b}; }
    void AjusteDocumento(int value) { m_ajuste = value; }
    void NuevaSeccion(); // page numbers start again at 1 on the next page
    void PreparaImpresora() {}
    void ImpresionDirecta(bool direct) { m_directa = direct; }
    // Chooses an installed printer by name for this document (when flag is true).
    void SeleccionaImpresora(bool flag, const QString& printerName, const QString& = QString());
    // The run ends in a file (RutaSalida), not in a preview.
    void ModoArchivo() { m_modoArchivo = true; }
    // The document's file name: its base name titles the PDF and the save dialog.
    void ArchivoReporte(const QString& fileName) { m_archivoReporte = fileName; }
    // After TerminaReporte: saves the document as PDF at path.
    bool RutaSalida(const QString& path) { return GuardarPDF(path); }

    // ---- writing --------------------------------------------------------------------------
    // Text in a field of width characters from column (1-based). width 0: the text as it is;
    // width -1 (omitted): the next column of AnchosColumnas. column 0 or a column already
    // passed: the current position. alignment 0 left, 1 right, 2 centre.
    void Imprime(const QString& text, int width = -1, int column = 0, int alignment = 0);
    // One cell of a layout meant for a spreadsheet ("|"-separated lines): the text trimmed, left
    // in its field of width from column, as Imprime places it.
    void ImprimeCelda(const QString& text, int width, int column);
    // A number right-aligned in its field; thousands: "," separators; blankZero: zero prints
    // blank; gap: blanks after the field. A number wider than its field prints whole.
    void ImprimeNumero(double value, int width = 0, int decimals = 0, bool thousands = false, bool blankZero = false,
                       int column = 0, int gap = 0);
    // An amount: option = decimals (0-4, else 2), with thousands separators; currency adds "$".
    void ImprimeImporte(double value, int width, int option = 2, bool currency = false, int column = 0);
    // A date at the current position. Formats: 0 dd/MM/yyyy, 1 dd/MM/yy, 2 "5 de enero de 2024",
    // 3 dd-Mmm-yyyy, 4 yyyy-MM-dd, 5 dd/MM/yyyy HH:mm, 6 "Lunes 5 de enero de 2024"; other: 0.
    void ImprimeFecha(int format, const QDateTime& when);
    void ImprimeFecha(int format, const QDate& day) { ImprimeFecha(format, day.startOfDay()); }
    // One line through a picture: runs of "#" ("###,##0.00") take the next value as a number,
    // a field between two "\" (both counted) the next value as text cut or padded to its length.
    void ImprimeFormato(const QString& picture, const QVariantList& values);
    template <typename... V>
    void ImprimeFormato(const QString& picture, const V&... values) { ImprimeFormato(picture, QVariantList{toVariant(values)...}); }
    // Text, then the end of the line.
    void ImprimeRenglon(const QString& text, int width = -1, int column = 0);
    void Espacios(int n);
    void Columna(int column);
    // Ends the current line; with n, n line feeds (an empty line feeds a blank line).
    void SaltoLinea(int n = 1);
    void NuevaPagina();
    void AntesDeSalto() {}
    // 0 normal, 1 semi-compact, 2 compact, 6 double width, 11/12 emphasis on/off (group headers),
    // 8/9 underline on/off, 3/4 six/eight lines per inch (from the next page), 10 page break.
    void Estilo(int style);
    void Fuente(const QString& family, double pointSize);
    void ReiniciaFuente();
    // A picture in a box (cm); without distortion it keeps its proportions inside the box.
    void ImprimeImagen(const QString& file, double left, double top, double width, double height, bool distort = false);
    void Linea(double x1, double y1, double x2, double y2, double penWidthMm = 0.25);
    void Rectangulo(double left, double top, double width, double height, double penWidthMm = 0.25);

    // ---- queries ----------------------------------------------------------------------------
    int LineasRestantes() const;       // free body lines left on the page
    int RenglonActual() const;         // lines written on the page, 0 right after a break
    bool LineaPendiente() const { return m_pageOpen && m_lineDirty; } // current line unfinished
    int PosicionActual() const { return int(m_pos) + 1; }             // 1-based column
    double AnchoCaracterCm() const;    // width of one column at the set pitch (10 cpi default)
    int Paginas() const;
    bool DocumentoTerminado() const { return m_terminado; }
    QString UltimoError() const { return m_error; }
    // Plain text of a page (header, body and footer lines), for checks and logs.
    QStringList TextoPagina(int page) const;
    // One text as it was placed on a page, for layout checks: a field of a body line, one
    // heading of a column-header line, a title or a footer. caja: where its text without the
    // blanks around it lies, in points from the page's top-left corner (a centred or
    // right-aligned text of the title block is measured as if monospaced).
    enum class Papel { Titulo, Encabezado, Cuerpo, Pie };
    struct Campo {
        Papel papel = Papel::Cuerpo;
        int linea = 0;    // line of the page, from 0
        QString texto;    // trimmed
        QRectF caja;
        double anchoColumna = 0; // points per character column of the page
        bool resaltado = false;  // emphasis (group headers)
    };
    QList<Campo> CamposPagina(int page) const;

    // ---- output -----------------------------------------------------------------------------
    // The PDF is written directly (EscritorPdf); a document with a font or a character that
    // cannot be written so is drawn through Qt's PDF writer instead.
    bool GuardarPDF(const QString& path);
    bool Imprimir(QPrinter* printer = nullptr);
    void VistaPrevia();
    // Draws every page on a paged device whose page layout was set by PreparaDispositivo.
    void Dibuja(QPagedPaintDevice* device, QPainter& painter) const;
    void PreparaDispositivo(QPagedPaintDevice* device) const;
    // One page whole, margins included, as a picture of dpi dots per inch (the preview's page).
    QImage ImagenPagina(int page, double dpi) const;
    // Where the laid-out pages are drawn: a painter, or the PDF writer of GuardarPDF.
    class Lienzo;

    // What TerminaReporte does in a screen run; tests and unattended runs replace it.
    using PreviewHandler = std::function<void(sPrinter&)>;
    static void setPreviewHandler(PreviewHandler handler);

private:
    // Picture values as the callers pass them; C strings become text, not pointers.
    template <typename T>
    static QVariant toVariant(const T& v) { return QVariant::fromValue(v); }
    static QVariant toVariant(const char* v) { return QString::fromUtf8(v); }
    template <std::size_t N>
    static QVariant toVariant(const char (&v)[N]) { return QString::fromUtf8(v); }

    enum Align { AtColumn = 0, RightEdge = 1, Centred = 2 };
    struct Item {
        Item() = default;
        Item(int l, double c, QString t, Align a = AtColumn, bool b = false)
            : line(l), col(c), text(std::move(t)), align(a), bold(b) {}
        int line = 0;
        double col = 0;
        QString text;
        Align align = AtColumn;
        bool bold = false;
        bool underline = false;
        double hscale = 1.0;
        QString family;
        double pointSize = 0;
    };
    struct Graphic {
        enum Kind { Picture, Line, Box } kind = Picture;
        QString file;
        double x = 0, y = 0, w = 0, h = 0; // cm; for a line: x,y to x+w,y+h
        bool distort = false;
        double pen = 0.25;                 // mm
    };
    struct Page {
        int number = 1;
        int totalLines = 0;
        int headTop = 0;  // first column-header line
        int bodyTop = 0;
        int footTop = -1; // first footer line, -1 without footers
        int bodyLines = 0;
        QList<Item> items;
        QList<Graphic> graphics;
        // A page read back for drawing holds its items' texts here, the texts being views of it
        // (QString::fromRawData): no text may be kept past the page.
        QString textos;
    };
    struct Cell {
        int start = 0;
        int width = 0;
    };

    class Hojas;

    // Draws pages [desde, hasta) (hasta -1: to the end) on a surface of area device units, the
    // printable area, whose fonts are measured on the device metrics.
    void Traza(QPaintDevice* metrics, const QSizeF& area, Lienzo& lienzo, int desde = 0, int hasta = -1) const;
    // A page: the one being written or one read back from the spool (vistas: see Page::textos).
    Page pagina(int index, bool vistas = false) const;
    static double extension(const Page& page); // widest line, in columns

    void resetDocument();
    void ensurePage();
    void openPage();
    void closePage();
    int headerLineCount() const;
    int footerLineCount() const;
    int linesPerPage() const;
    void put(const QString& text, double at);
    void placeField(QString text, int width, int column, int alignment);
    int startColumn(int column) const;
    void addHeaderLine(Page& page, int line, const QString& text, int alignment) const;
    double maxExtent() const;
    QSizeF printableCm() const;
    QPageSize pageSize() const;
    static QString formatNumber(double value, int decimals, bool thousands);
    void setError(const QString& text);

    // document set-up
    int m_cpi = -1, m_lpi = -1, m_orientation = -1, m_paper = -1;
    int m_pendingLpi = -1;
    int m_modoPagina = 0, m_ajuste = 0;
    QPair<bool, bool> m_opcionesPagina{false, false}, m_opciones{false, false};
    bool m_directa = false, m_modoArchivo = false;
    QString m_printerName, m_archivoReporte;
    // header and footer state
    QString m_empresa, m_titulo, m_fecha;
    QList<QPair<QString, int>> m_encabezados;
    QString m_pies[3];
    QList<Cell> m_cells;
    // pages and the writing position
    std::unique_ptr<Hojas> m_hojas; // the finished pages
    Page m_page;                    // the page being written, while m_pageOpen
    double m_extension = 0;         // widest line of the finished pages
    bool m_pageOpen = false;
    bool m_lineDirty = false;
    bool m_terminado = false;
    bool m_cancelado = false;
    int m_line = 0;   // body line on the current page
    double m_pos = 0; // 0-based character position on the line
    int m_pageInSection = 0;
    bool m_newSection = false;
    // style
    bool m_bold = false, m_underline = false;
    double m_hscale = 1.0;
    QString m_family;
    double m_pointSize = 0;
    QString m_error;
    mutable bool m_errorLectura = false; // a page could not be read back from the spool
};

namespace kv {
// The one printer object of the program.
sPrinter& printer();
} // namespace kv
