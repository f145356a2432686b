/*
 * Lays a fixed 1024 by 720 face over a terminal screen and fills it with birthdays and notices.
 * The birthday cards and the result panel share one area, so just one of them should show:
 * muestraPanel covers the cards and reinicia brings them back. Opening loads the cards and marks
 * them as loaded, which is what lets recargaCumpleanos load them again later. Notice text passes
 * through textoRtf, a small reader that reduces rich text to plain text.
 */
#include "devices/terminales/CaraDisenada.h"

#include "controls/nGrid.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "devices/terminales/FechaFoto.h"
#include "devices/terminales/PantallaTerminal.h"
#include "devices/terminales/RelojTerminal.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTextEdit>

#include <algorithm>

namespace kv::devices {

namespace {
void caraFondo(QWidget* w, const QColor& c)
{
    // A plain widget does not paint its palette background by itself; without this the colour set
    // below would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}
// A byte of the Windows code page the rich-text files are written in.
QChar caraWindows1252(int v)
{
    // Outside 0x80 to 0x9F the code page agrees with Latin-1, so the byte is the character itself:
    // 0xF3 is ó. Inside that range only the listed signs are translated and the rest become "?".
    if (v < 0x80 || v >= 0xA0) return QChar(v);
    switch (v) {
    case 0x80: return QChar(0x20AC);
    case 0x85: return QChar(0x2026);
    case 0x91: return QChar(0x2018);
    case 0x92: return QChar(0x2019);
    case 0x93: return QChar(0x201C);
    case 0x94: return QChar(0x201D);
    case 0x96: return QChar(0x2013);
    case 0x97: return QChar(0x2014);
    default: return QLatin1Char('?');
    }
}
} // namespace

CaraDisenada::CaraDisenada(PantallaTerminal* w, const QString& tituloLista) : m_w(w)
{
    w->setMinimumSize(1024, 720);
    // Names QDialog's resize explicitly, so a resize declared by the screen class is not the one
    // called.
    w->QDialog::resize(1024, 720);
    imgSup = etiquetaTerminal(w, "imgSup", {0, 0, 1024, 40}, 16, QStringLiteral("  ") + w->windowTitle());
    caraFondo(imgSup, QColor(31, 64, 128));
    {
        // The palette is read again after caraFondo, so the white text is added to the blue
        // background instead of replacing it.
        QPalette p = imgSup->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        imgSup->setPalette(p);
    }
    w->lblFecha->setGeometry(20, 48, 460, 28);
    w->lblFechaS->setGeometry(20, 80, 460, 28);
    w->slblHora->setGeometry(724, 48, 280, 40);
    w->slblHora2->setGeometry(724, 92, 280, 28);
    // A screen that already has this label keeps it and only has it moved; one is created only
    // where it is missing, which avoids two on top of each other.
    if (auto* clave = w->findChild<QLabel*>(QStringLiteral("lblClave"))) clave->setGeometry(20, 112, 300, 20);
    else etiquetaTerminal(w, "lblClave", {20, 112, 300, 20}, 10, QStringLiteral("Clave"));
    w->stxtEmpleado->setGeometry(20, 134, 300, 40);

    lblCumple = etiquetaTerminal(w, "lblCumple", {20, 184, 300, 22}, 12, QStringLiteral("Cumpleaños:"));
    FechaFoto1 = new FechaFoto(w);
    FechaFoto1->setGeometry(20, 208, 660, 452);

    Ventana = new QFrame(w);
    Ventana->setObjectName(QStringLiteral("Ventana"));
    Ventana->setFrameShape(QFrame::Box);
    // Exactly the area of the birthday label and cards together: both start at 184 and end at 660.
    // A change to one needs the same change to the other.
    Ventana->setGeometry(20, 184, 660, 476);
    caraFondo(Ventana, QColor(245, 247, 250));
    // A child of the panel: its position counts from the panel's corner, and it hides and shows
    // with it.
    nText1 = new QLineEdit(Ventana);
    nText1->setObjectName(QStringLiteral("nText1"));
    nText1->setReadOnly(true);
    nText1->setGeometry(10, 10, 300, 40);
    Label5 = etiquetaTerminal(Ventana, "Label5", {320, 10, 120, 40}, 12);
    Ventana->hide();

    lblLista = etiquetaTerminal(w, "lblLista", {700, 130, 304, 22}, 12, tituloLista);
    nGrid1 = new nGrid(w);
    nGrid1->setObjectName(QStringLiteral("nGrid1"));
    nGrid1->setGeometry(700, 154, 304, 226);
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setScrollBars(OnlyVerticalScroll); // its columns are sized to fit it
    lblAvisos = etiquetaTerminal(w, "lblAvisos", {700, 388, 304, 22}, 12, QStringLiteral("Avisos:"));
    nFrame2 = new QFrame(w);
    nFrame2->setObjectName(QStringLiteral("nFrame2"));
    nFrame2->setFrameShape(QFrame::Box);
    nFrame2->setGeometry(700, 412, 304, 248);
    RichTextBox1 = new QTextEdit(nFrame2);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setGeometry(4, 4, 296, 120);
    Image1 = etiquetaTerminal(nFrame2, "Image1", {4, 128, 296, 116}, 10);
    Image1->setScaledContents(true);
    FrameAbajo = etiquetaTerminal(w, "FrameAbajo", {0, 676, 1024, 40}, 14, QStringLiteral("  Coloque la huella en el lector"));
    caraFondo(FrameAbajo, QColor(220, 226, 236));
}

void CaraDisenada::abrir()
{
    CargaCumpleanos();
    // Set only after the first load. Until then recargaCumpleanos just clears, so a change of day
    // before opening does not load cards early.
    m_cumpleanos = true;
    cargaAvisos();
}

void CaraDisenada::cargaAvisos()
{
    const QString pic = RutinasAsistencia::RegisterGet(QStringLiteral("DCH_PIC")).trimmed();
    // An empty setting or a missing file leaves the label as it is, and the same goes for the text
    // below.
    if (!pic.isEmpty() && QFileInfo::exists(pic)) {
        QPixmap p;
        if (p.load(pic)) Image1->setPixmap(p); // a picture that cannot be read is skipped
    }
    const QString txt = RutinasAsistencia::RegisterGet(QStringLiteral("DCH_TEXT")).trimmed();
    if (!txt.isEmpty() && QFileInfo::exists(txt)) {
        QFile f(txt);
        if (f.open(QIODevice::ReadOnly)) RichTextBox1->setPlainText(textoRtf(f.readAll()));
    }
    // without a picture the notice text takes the whole notice frame
    const bool imagen = !Image1->pixmap().isNull();
    // Decided by what the label holds now, not by whether this call loaded something, so a picture
    // from an earlier call stays visible.
    Image1->setVisible(imagen);
    // With the frame at 304 by 248, the text is 296 wide and 120 high above a picture, or 240 high
    // without one.
    RichTextBox1->setGeometry(4, 4, nFrame2->width() - 8, imagen ? 120 : nFrame2->height() - 8);
}

void CaraDisenada::recargaCumpleanos()
{
    // Clearing is needed because CargaCumpleanos only adds cards to those present.
    FechaFoto1->Clear();
    if (m_cumpleanos) CargaCumpleanos();
}

void CaraDisenada::CargaCumpleanos()
{
    const QDate hoy = terminal::ahora().date();
    struct Cumple {
        int dia;
        long emp;
        QString nombre, puesto;
    };
    std::vector<Cumple> lista;
    // The month is compared here, not in SQL, so one statement serves every engine.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT EM.NTRAB, EM.NNOM, EM.NFNACIMIENTO, EM.NPUESTO_DESC, PUE.ISHDESC "
                                                  "FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN [CATALOGO PUESTOS] AS PUE "
                                                  "ON PUE.CVEID = EM.NPUESTO_NO WHERE EM.NVIGENTE = ")
                                       + Sql::SqlTrue() + QStringLiteral(" AND EM.NFNACIMIENTO IS NOT NULL ORDER BY EM.NTRAB"),
                                   {}, {QStringLiteral("PRO_LECTRJ_DISE"), QStringLiteral("CargaCumpleanos")});
    // A failed query yields an empty list, so no card is added and no error stops the screen.
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        const QDate n = rs.toDate(QStringLiteral("NFNACIMIENTO"));
        // Only the month is compared; the year of birth plays no part.
        if (!n.isValid() || n.month() != hoy.month()) continue;
        QString puesto = rs.isNull(QStringLiteral("ISHDESC")) ? QStringLiteral("No tiene puesto asignado")
                                                              : rs.text(QStringLiteral("ISHDESC"));
        const QString propio = rs.text(QStringLiteral("NPUESTO_DESC")).trimmed();
        // The employee's own job text wins over the catalogue's, which wins over the fixed text
        // for no job. It is tested trimmed, so one made of spaces does not count.
        if (!propio.isEmpty()) puesto = rs.text(QStringLiteral("NPUESTO_DESC"));
        // The slashes that separate the parts of a stored name become spaces: "A/B/C" is shown as
        // "A B C".
        lista.push_back({n.day(), long(rs.toLong(QStringLiteral("NTRAB"))),
                         rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')), puesto});
    }
    // A stable sort keeps employees with the same day in the key order the query gave them.
    std::stable_sort(lista.begin(), lista.end(), [](const Cumple& a, const Cumple& b) { return a.dia < b.dia; });
    int n = 0;
    for (const Cumple& c : lista) {
        if (c.dia > hoy.day()) continue; // later birthdays of the month are not shown yet
        // On the 15th, with birthdays on the 3rd, 15th and 20th, two cards are added and the last
        // argument is true only for the second. Adding stops at ten cards, counted from the lowest
        // day.
        FechaFoto1->Add(c.emp, c.nombre, c.puesto,
                        QString::number(c.dia) + QStringLiteral(" de ") + RutinasAsistencia::Mes2Str(hoy.month(), 0),
                        m_w->DirectorioFotografias(c.emp), c.dia == hoy.day());
        if (++n == 10) break;
    }
    FechaFoto1->setIniciaBlink(true);
    const bool hay = FechaFoto1->rows() > 0;
    // A reload can happen while a result is on display, so the cards appear only if the panel is
    // hidden. isHidden looks at the panel's own state and therefore also works before the screen
    // itself is shown.
    FechaFoto1->setVisible(hay && Ventana->isHidden());
    lblCumple->setVisible(hay && Ventana->isHidden());
}

void CaraDisenada::reinicia()
{
    Ventana->hide();
    // With no card, the label and the empty card area are not brought back.
    if (FechaFoto1->rows() >= 1) {
        FechaFoto1->show();
        lblCumple->show();
    }
}

void CaraDisenada::muestraPanel(const QString& numero, const QString& tarjeta)
{
    nText1->setText(numero);
    Label5->setText(tarjeta);
    Ventana->show();
    // Puts the panel above the other widgets of the screen where they overlap.
    Ventana->raise();
    FechaFoto1->hide();
    lblCumple->hide();
}

// Keeps the text of the document group: control words go, \par and \line become line ends,
// \'hh is a Windows-1252 byte, \uN a UTF-16 unit (its fallback character skipped), and the
// groups of fonts, colours, styles and "\*" destinations are left out.
QString CaraDisenada::textoRtf(const QByteArray& rtf)
{
    // Anything without the rich-text opening is read as UTF-8 plain text.
    if (!rtf.startsWith("{\\rtf")) return QString::fromUtf8(rtf);
    QString out;
    // One entry per open group, true where its text is left out. The first entry stands for the
    // level outside all groups.
    std::vector<bool> omitir{false};
    int saltar = 0;
    const int n = int(rtf.size());
    for (int i = 0; i < n; ++i) {
        const char ch = rtf[i];
        if (ch == '{') {
            // An inner group starts with the state of the one around it, so everything nested in a
            // font table is left out too.
            omitir.push_back(omitir.back());
            continue;
        }
        if (ch == '}') {
            // The first entry is never removed, so an extra closing brace cannot empty the list
            // that back() reads.
            if (omitir.size() > 1) omitir.pop_back();
            continue;
        }
        // Line ends in the file only wrap the source; real ones come from control words.
        if (ch == '\r' || ch == '\n') continue;
        if (ch != '\\') {
            if (saltar > 0) --saltar;
            else if (!omitir.back()) out += QChar::fromLatin1(ch);
            continue;
        }
        if (i + 1 >= n) break;
        const char s = rtf[i + 1];
        if (s == '\\' || s == '{' || s == '}') {
            if (!omitir.back()) out += QLatin1Char(s);
            ++i;
            continue;
        }
        if (s == '*') {
            // Marks just the current group; its closing brace drops the entry and the outer state
            // applies again.
            omitir.back() = true;
            ++i;
            continue;
        }
        if (s == '\'') {
            bool ok = false;
            // For \'f3 the two digits give 243, written as ó. An unreadable pair writes nothing
            // but is stepped over all the same.
            const int v = rtf.mid(i + 2, 2).toInt(&ok, 16);
            if (ok && !omitir.back()) {
                if (saltar > 0) --saltar;
                else out += caraWindows1252(v);
            }
            // Three here and one from the loop pass the four characters of the sequence.
            i += 3;
            continue;
        }
        // A control word is a run of letters, then an optional signed number. The cast is needed
        // because isalpha is undefined for negative char values, which accented bytes can be.
        int j = i + 1;
        while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
        const QByteArray palabra = rtf.mid(i + 1, j - i - 1);
        int k = j;
        if (k < n && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) ++k;
        while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
        // Without digits the text is empty and the parameter becomes 0.
        const int param = rtf.mid(j, k - j).toInt();
        // One space after the word belongs to it and is dropped; a second one is text. In "\b
        // Aviso" the output is "Aviso" with no space before it.
        if (k < n && rtf[k] == ' ') ++k;
        // Steps back one because the loop adds one, so reading resumes right after the word.
        i = k - 1;
        if (palabra.isEmpty()) continue;
        // Tested before the skip below, so the group is marked from this word on. Words matching
        // none of the cases, such as \b, simply vanish.
        if (palabra == "fonttbl" || palabra == "colortbl" || palabra == "stylesheet" || palabra == "info"
            || palabra == "pict")
            omitir.back() = true;
        else if (omitir.back())
            continue;
        else if (palabra == "par" || palabra == "line")
            out += QLatin1Char('\n');
        else if (palabra == "tab")
            out += QLatin1Char('\t');
        else if (palabra == "u") {
            // The format writes units above 32767 as negative numbers: -4051 becomes 61485.
            out += QChar(ushort(param < 0 ? param + 65536 : param));
            saltar = 1;
        }
    }
    // Also removes the line end that a closing \par leaves after the last paragraph.
    return out.trimmed();
}

} // namespace kv::devices
