/*
 * Shows a mock-up of the terminal screen and lets the user pick the picture and the notice text
 * for it. Form_Resize fills the boxes and the preview from two stored settings, the Validar signal
 * of a box loads its file into the preview, and nButton1_Click writes both paths back. nButton1
 * ties these steps together: it starts disabled, a file that passes validation enables it, and
 * saving disables it again.
 */
#include "devices/terminales/PRO_DISENO.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/ui/Constructor.h"
#include "devices/terminales/CaraDisenada.h"
#include "devices/terminales/PantallaTerminal.h"
#include "devices/terminales/RelojTerminal.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QResizeEvent>
#include <QTextEdit>

namespace kv::devices {

namespace {
// A blank path counts as missing. The check is made on the trimmed path, so callers must trim it
// too before they open the file.
bool disenoExiste(const QString& ruta)
{
    return !ruta.trimmed().isEmpty() && QFileInfo::exists(ruta.trimmed());
}
} // namespace

PRO_DISENO::PRO_DISENO(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PRO_DISENO"));
    setWindowTitle(QStringLiteral("Diseño de la pantalla del reloj"));
    // Named with its class because the dialog's own resize(int, int) is empty and hides this one.
    QDialog::resize(ui::px(11400), ui::px(8400));
    ui::Constructor b(this);
    // The mock-up of the designed screen around the notice area.
    // the band, date and clock as this workstation's screen shows them
    auto* banner = b.etiqueta(this, {"imgSup", QStringLiteral("  ") + tituloTerminal(), 0, 0, 11400, 600});
    banner->setAutoFillBackground(true);
    {
        QPalette p = banner->palette();
        p.setColor(QPalette::Window, QColor(31, 64, 128));
        banner->setPalette(p);
    }
    banner->setBackColor(QColor(31, 64, 128));
    banner->setForeColor(Qt::white);
    const QLocale mx(QLocale::Spanish, QLocale::Mexico);
    // The clock is a fixed sample of 12:00, while the date is today's.
    b.etiquetas(this, {{"lblFecha", terminal::fechaLarga(QDate::currentDate()), 240, 720, 5400},
                       {"slblHora", mx.toString(QTime(12, 0), QStringLiteral("hh:mm:ss ap")), 8400, 720, 2700},
                       {"lblCumple", "Cumpleaños:", 240, 1200, 3000},
                       {"lblLista", "Personas con retardo", 7200, 1200, 3900},
                       {"lblAvisos", "Avisos:", 240, 4320, 3000}});
    b.rejilla(this, QStringLiteral("nGrid1"), 7200, 1500, 3960, 2400, {{QStringLiteral("Nombre"), 180}, {QStringLiteral("Min."), 60}});
    nFrame* avisos = b.marco(this, {"nFrame2", "", 240, 4620, 6720, 2400});
    RichTextBox1 = new QTextEdit(avisos);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setGeometry(ui::px(120), ui::px(240), ui::px(3900), ui::px(2040));
    Image1 = new QLabel(avisos);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setGeometry(ui::px(4140), ui::px(240), ui::px(2460), ui::px(2040));
    nText1 = b.texto(this, {"nText1", nText::ArchivoLeer, "Imagen", 1500, 7200, 4620, 3960, 0, {}, 315});
    nText1->setDialogFilter(QStringLiteral("Imagen JPG *.jpg|*.jpg|Imagen BMP *.bmp|*.bmp"));
    nText2 = b.texto(this, {"nText2", nText::ArchivoLeer, "Archivo RTF", 1500, 7200, 5100, 3960, 0, {}, 315});
    nText2->setDialogFilter(QStringLiteral("Texto enriquecido *.RTF|*.RTF"));
    nButton1 = b.boton(this, {"nButton1", "Guardar cambios", 7200, 5700, 1920});
    nButton2 = b.boton(this, {"nButton2", "Salir", 9240, 5700, 1920});
    FrameAbajo = b.etiqueta(this, {"FrameAbajo", "Deslice su tarjeta por el lector", 0, 7440, 11400, 480});
    nButton1->setEnabled(false);
    connect(nText1, &nText::Validar, this, [this](QVariant&, bool&) { nText1_Validar(); });
    connect(nText2, &nText::Validar, this, [this](QVariant&, bool&) { nText2_Validar(); });
    connect(nButton1, &nButton::Click, this, &PRO_DISENO::nButton1_Click);
    connect(nButton2, &nButton::Click, this, &QDialog::close);
    b.redimensionable(); // Form_Resize lays the window out again
    b.terminar();
    // Run once here so that the boxes, the preview and FrameAbajo are ready when the constructor
    // ends, without waiting for a first resize event.
    Form_Resize();
}

void PRO_DISENO::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}

void PRO_DISENO::Form_Resize()
{
    // Keeps the strip on the lower edge and as wide as the window; its own height does not change.
    FrameAbajo->setGeometry(0, height() - FrameAbajo->height(), width(), FrameAbajo->height());
    const QString pic = RutinasAsistencia::RegisterGet(QStringLiteral("DCH_PIC"));
    nText1->setText(pic.trimmed());
    // With no file at the stored path, Image1 keeps what it shows.
    if (disenoExiste(pic)) Image1->setPixmap(QPixmap(pic.trimmed()));
    const QString txt = RutinasAsistencia::RegisterGet(QStringLiteral("DCH_TEXT"));
    nText2->setText(txt.trimmed());
    if (disenoExiste(txt)) {
        QFile f(txt.trimmed());
        // The result of textoRtf is set as plain text, so QTextEdit interprets no markup in it. A
        // file that cannot be opened leaves the box as it was.
        if (f.open(QIODevice::ReadOnly)) RichTextBox1->setPlainText(CaraDisenada::textoRtf(f.readAll()));
    }
}

void PRO_DISENO::nText1_Validar()
{
    const QString ruta = nText1->Text().toString();
    // A missing file leaves the preview and the state of nButton1 as they were.
    if (!disenoExiste(ruta)) return;
    Image1->setPixmap(QPixmap(ruta.trimmed()));
    nButton1->setEnabled(true);
}

void PRO_DISENO::nText2_Validar()
{
    const QString ruta = nText2->Text().toString();
    if (!disenoExiste(ruta)) return;
    QFile f(ruta.trimmed());
    // For the text, existing is not enough: the file must also open before saving is enabled.
    if (!f.open(QIODevice::ReadOnly)) return;
    RichTextBox1->setPlainText(CaraDisenada::textoRtf(f.readAll()));
    nButton1->setEnabled(true);
}

void PRO_DISENO::nButton1_Click()
{
    // Both paths are written, whichever box enabled the button, and just as the boxes hold them;
    // Form_Resize trims them when it reads them back.
    RutinasAsistencia::RegisterPut(QStringLiteral("DCH_PIC"), nText1->Text().toString());
    RutinasAsistencia::RegisterPut(QStringLiteral("DCH_TEXT"), nText2->Text().toString());
    nButton1->setEnabled(false);
}

} // namespace kv::devices
