/*
 * Runs a modal dialog that sets where and how large a picture is printed, keeping each measure
 * twice: as text in a box and as a whole number in the spin box beside it. Changes meet in
 * cambioArrow, which rewrites the boxes and converts between centimetres and percent with the
 * natural size LoadImagen takes from the picture. A picture must therefore be loaded before a
 * stored placement is read, since loading resets the size to 100 %. On accept, colocacion gathers
 * the values from the boxes, and only then is the caller's line written.
 */
#include "personnel/VAR_EDITOR_FOTOS.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

using kv::personnel::formato::Colocacion;
using kv::personnel::formato::Linea;

namespace {
// Preview limit in pixels: a larger picture is scaled down to fit, a smaller one keeps its own
// size.
constexpr int kFotosVistaAncho = 160, kFotosVistaAlto = 120;

// Pixels to centimetres by the picture's own density; a picture without one counts 96 per inch.
double fotosCentimetros(int pixeles, int puntosPorMetro)
{
    // At 11811 dots per metre there are 118.11 per centimetre, so 300 pixels give 2.54 cm; without
    // a density, 96 pixels give the same 2.54 cm.
    const double porCm = puntosPorMetro > 0 ? puntosPorMetro / 100.0 : 96 / 2.54;
    return pixeles / porCm;
}
} // namespace

VAR_EDITOR_FOTOS::VAR_EDITOR_FOTOS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VAR_EDITOR_FOTOS"));
    setWindowTitle(QStringLiteral("Selección fotografías"));
    setModal(true);
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"lblCaption", "Selección fotografías"});
    RtxtBox1[0] = b.texto(this, {"RtxtBox1(0)", nText::ArchivoLeer, "Archivo:", 0, 0, 0, 0, 0});
    RtxtBox1[0]->setMinimumWidth(380);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(kFotosVistaAncho, kFotosVistaAlto);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::Box);

    const char* captions[] = {"", "Arriba:", "Izquierda:", "Ancho:", "Alto:", "Ancho %:", "Alto %:"};
    Frame1[0] = b.marco(this, {"Frame1(0)", "Posición:", 0, 0, 0, 0, frCaptionLine});
    Frame1[1] = b.marco(this, {"Frame1(1)", "Tamaño:", 0, 0, 0, 0, frCaptionLine});
    // Index 0 is the file box, which has no arrows, so loops over UpDown1 must start at 1.
    UpDown1[0] = nullptr;
    for (int i = 1; i <= 6; ++i) {
        nFrame* f = Frame1[i <= 2 ? 0 : 1];
        RtxtBox1[i] = b.texto(f, {QStringLiteral("RtxtBox1(%1)").arg(i), nText::numeros, QString::fromUtf8(captions[i]), 0, 0, 0, 0,
                                  i <= 4 ? 2.2 : 3.0});
        RtxtBox1[i]->setMinimumWidth(150);
        UpDown1[i] = new QSpinBox(f);
        UpDown1[i]->setObjectName(QStringLiteral("UpDown1(%1)").arg(i));
        // The arrows hold hundredths of a centimetre up to 99.99 cm, or percent up to 999.
        // QSpinBox clamps to this range, so 150 typed as a width comes back as 99.99.
        UpDown1[i]->setRange(0, i <= 4 ? 9999 : 999);
        UpDown1[i]->setFixedWidth(18);
        UpDown1[i]->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        connect(UpDown1[i], &QSpinBox::valueChanged, this, [this, i] { cambioArrow(i); });
        connect(RtxtBox1[i], &nText::Validar, this, [this, i](QVariant& v, bool&) {
            // The value goes into the box first because salirCaja reads the box, not the argument.
            RtxtBox1[i]->setText(v);
            salirCaja(i);
        });
    }
    connect(RtxtBox1[0], &nText::Validar, this, [this](QVariant& v, bool&) {
        RtxtBox1[0]->setText(v);
        salirCaja(0);
    });
    // The tick is only stored with the placement; width and height change independently here
    // whether it is set or not.
    Check1 = b.casilla(Frame1[1], {"Check1", "Permitir distorsión"});
    cmdOk = b.boton(this, {"cmdOk"});
    cmdOk->setButtonStyle(OkButton);
    cmdCancel = b.boton(this, {"cmdCancel"});
    cmdCancel->setButtonStyle(CancelButton);
    connect(cmdOk, &nButton::Click, this, &VAR_EDITOR_FOTOS::cmdOk_Click);
    connect(cmdCancel, &nButton::Click, this, &VAR_EDITOR_FOTOS::cmdCancel_Click);

    for (int m = 0; m < 2; ++m) {
        auto* g = new QGridLayout(Frame1[m]);
        g->setContentsMargins(6, 24, 6, 6);
        const int desde = m == 0 ? 1 : 3, hasta = m == 0 ? 2 : 6;
        for (int i = desde; i <= hasta; ++i) {
            // In the size frame boxes 3 and 4 fall in rows 0 and 1 of column 0, and boxes 5 and 6
            // in the same rows of column 2; each arrow takes the column to the right.
            const int fila = m == 0 ? i - 1 : (i - 3) % 2, col = m == 0 ? 0 : (i - 3) / 2 * 2;
            g->addWidget(RtxtBox1[i], fila, col);
            g->addWidget(UpDown1[i], fila, col + 1);
        }
        if (m == 1) g->addWidget(Check1, 2, 0, 1, 4);
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblCaption);
    v->addWidget(RtxtBox1[0]);
    auto* medio = new QHBoxLayout;
    medio->addWidget(Image1);
    auto* marcos = new QVBoxLayout;
    marcos->addWidget(Frame1[0]);
    marcos->addWidget(Frame1[1]);
    medio->addLayout(marcos);
    v->addLayout(medio);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdOk);
    botones->addWidget(cmdCancel);
    v->addLayout(botones);
    b.terminar();
    // Stays disabled until LoadImagen succeeds, as there is no natural size to convert with before
    // that.
    Frame1[1]->setEnabled(false);
}

int VAR_EDITOR_FOTOS::arrow(int i) const { return UpDown1[i]->value(); }

double VAR_EDITOR_FOTOS::valorCaja(int i) const { return RtxtBox1[i]->Text().toDouble(); }

void VAR_EDITOR_FOTOS::muestraCaja(int i, double v) { RtxtBox1[i]->setText(QVariant(v)); }

// The arrow's own reaction runs on every setting, even to the value it held: loading a second
// picture of another size must still refresh the centimetre sizes.
void VAR_EDITOR_FOTOS::setArrow(int i, int valor)
{
    {
        // Blocked because a changed value would otherwise run cambioArrow twice, once by signal
        // and once by the call below.
        const QSignalBlocker bloqueo(UpDown1[i]);
        UpDown1[i]->setValue(valor);
    }
    cambioArrow(i);
}

void VAR_EDITOR_FOTOS::cambioArrow(int i)
{
    // Raised while one half of a centimetre and percent pair writes the other, so the two
    // conversions cannot set each other off.
    if (m_eco) return;
    const int a = UpDown1[i]->value();
    if (i == 1 || i == 2) {
        muestraCaja(i, a / 100.0);
    } else if (i == 3 || i == 4) {
        const double natural = i == 3 ? m_anchoNatural : m_altoNatural;
        // Zero asks for the natural size once a picture is known: for a width of 10 cm the arrow
        // goes to 1000 and this method runs again through setArrow. Without a picture the zero
        // stays and cmdOk_Click refuses it.
        if (a == 0 && natural > 0) {
            setArrow(i, int(std::lround(natural * 100)));
            return;
        }
        const double cm = a / 100.0;
        muestraCaja(i, cm);
        m_eco = true;
        // With a natural width of 10 cm, an arrow at 250 shows 2.5 cm and 25 %. Without a natural
        // size the division is skipped and 100 % is shown.
        const double pct = natural > 0 ? cm * 100 / natural : 100;
        muestraCaja(i + 2, std::round(pct));
        {
            const QSignalBlocker bloqueo(UpDown1[i + 2]);
            UpDown1[i + 2]->setValue(int(std::lround(pct)));
        }
        m_eco = false;
    } else if (i == 5 || i == 6) {
        muestraCaja(i, a);
        const double natural = i == 5 ? m_anchoNatural : m_altoNatural;
        // The box gets the exact product and the arrow a rounded copy: 50 % of 3.333 cm shows
        // 1.6665 and puts 167 in the arrow. colocacion reads the box, so it works with the finer
        // value.
        const double cm = natural * a / 100;
        muestraCaja(i - 2, cm);
        m_eco = true;
        {
            const QSignalBlocker bloqueo(UpDown1[i - 2]);
            UpDown1[i - 2]->setValue(int(std::lround(cm * 100)));
        }
        m_eco = false;
    }
}

void VAR_EDITOR_FOTOS::salirCaja(int i)
{
    if (i == 0) {
        const QString t = RtxtBox1[0]->Text().toString().trimmed();
        // An unchanged path, ignoring case, is not loaded again, because LoadImagen would put the
        // chosen size back to 100 %.
        if (t.compare(m_archivo, Qt::CaseInsensitive) != 0) {
            m_archivo = t;
            m_cargada = LoadImagen(t);
        }
        return;
    }
    const double v = valorCaja(i);
    const int a = i <= 4 ? int(std::lround(v * 100)) : int(std::lround(v));
    // Compared in arrow units so that leaving an untouched box does not rewrite it: 1.6665 cm
    // rounds to 167, matches the arrow and keeps its decimals.
    if (a != arrow(i)) setArrow(i, a);
}

bool VAR_EDITOR_FOTOS::LoadImagen(const QString& ruta)
{
    const QString r = ruta.trimmed();
    QImage img;
    if (!r.isEmpty() && QFileInfo::exists(r)) {
        QImageReader lector(r);
        img = lector.read();
    }
    if (img.isNull()) {
        // Cleared before the arrows go to zero; with an old natural size still in place,
        // cambioArrow would turn the zero back into that size.
        m_anchoNatural = m_altoNatural = 0;
        setArrow(3, 0);
        setArrow(4, 0);
        Image1->setPixmap(QPixmap());
        Frame1[1]->setEnabled(false);
        return false;
    }
    m_anchoNatural = fotosCentimetros(img.width(), img.dotsPerMeterX());
    m_altoNatural = fotosCentimetros(img.height(), img.dotsPerMeterY());
    // Setting 100 % fills the centimetre boxes with the natural size, so both natural measures
    // must be known by now.
    setArrow(5, 100);
    setArrow(6, 100);
    QPixmap p = QPixmap::fromImage(img);
    if (p.width() > kFotosVistaAncho || p.height() > kFotosVistaAlto)
        p = p.scaled(kFotosVistaAncho, kFotosVistaAlto, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(p);
    Frame1[1]->setEnabled(true);
    return true;
}

void VAR_EDITOR_FOTOS::leeColocacion(const QString& mascarilla)
{
    // Percentages are not taken from the placement: setting width and height works them out
    // against the picture now loaded. A stored width or height of 0 becomes the natural one if
    // there is a picture.
    const Colocacion c = Colocacion::lee(mascarilla);
    Check1->setValue(c.distorsion);
    setArrow(1, int(std::lround(c.arriba * 100)));
    setArrow(2, int(std::lround(c.izquierda * 100)));
    setArrow(3, int(std::lround(c.ancho * 100)));
    setArrow(4, int(std::lround(c.alto * 100)));
}

QString VAR_EDITOR_FOTOS::colocacion() const
{
    Colocacion c;
    c.arriba = valorCaja(1);
    c.izquierda = valorCaja(2);
    c.ancho = valorCaja(3);
    c.alto = valorCaja(4);
    c.distorsion = Check1->Value();
    return c.texto();
}

bool VAR_EDITOR_FOTOS::muestra()
{
    // Reset for each showing, as the flag and not the result of exec tells whether the user
    // accepted.
    m_cancelado = false;
    exec();
    return !m_cancelado;
}

bool VAR_EDITOR_FOTOS::Empleados(Linea& l, const QString& carpetaFotos)
{
    m_requerida = false;
    setWindowTitle(QStringLiteral("Fotografía empleado"));
    lblCaption->setCaption(windowTitle());
    RtxtBox1[0]->setCaption(QStringLiteral("Directorio:"));
    RtxtBox1[0]->setEdit(nText::Alfabetico);
    RtxtBox1[0]->setText(carpetaFotos);
    // A disabled box is skipped by cmdOk_Click, which would otherwise hand the folder to
    // LoadImagen as if it were a file.
    RtxtBox1[0]->setEnabled(false);
    // The first photo of the folder gives the natural size the percentages refer to.
    const QStringList jpg = QDir(carpetaFotos).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Must run before leeColocacion, whose sizes replace the 100 % set here. A folder without
    // photos passes an empty path, which clears the natural size and the preview.
    m_cargada = LoadImagen(jpg.isEmpty() ? QString() : QDir(carpetaFotos).filePath(jpg.first()));
    if (!l.mascarilla.isEmpty()) {
        leeColocacion(l.mascarilla);
    } else {
        Check1->setValue(false);
        setArrow(1, 0);
        setArrow(2, 0);
    }
    // The line is written only after this test, so a cancel leaves it as it was.
    if (!muestra()) return false;
    l.mascarilla = colocacion();
    return true;
}

bool VAR_EDITOR_FOTOS::Imagenes(Linea& l, const QString& carpetaPrograma)
{
    m_requerida = true;
    QString anterior;
    if (!l.mascarilla.isEmpty()) {
        // The text from index 101 on is taken as the picture's file name; a shorter text gives an
        // empty name.
        anterior = l.mascarilla.mid(101);
        QString ruta = anterior;
        if (!ruta.contains(QLatin1Char('/')) && !ruta.contains(QLatin1Char('\\')) && !ruta.trimmed().isEmpty())
            ruta = QDir(carpetaPrograma).filePath(ruta);
        RtxtBox1[0]->setText(ruta);
        // Remembered as the current file, so that accepting without a change does not load it
        // again and lose the stored size.
        m_archivo = ruta.trimmed();
        m_cargada = LoadImagen(ruta);
        leeColocacion(l.mascarilla);
    } else {
        m_cargada = LoadImagen(QString());
        setArrow(1, 0);
        setArrow(2, 0);
    }
    setWindowTitle(QStringLiteral("Imagen prediseñada"));
    lblCaption->setCaption(windowTitle());
    if (!muestra()) return false;
    l.mascarilla = colocacion() + anterior;
    l.identificacion = QStringLiteral("Imagen: ") + RtxtBox1[0]->Text().toString();
    return true;
}

void VAR_EDITOR_FOTOS::cmdOk_Click()
{
    // A box still being typed in counts as left.
    for (int i = 0; i <= 6; ++i)
        if (RtxtBox1[i]->isEnabled()) salirCaja(i);
    // Only Imagenes insists on a picture. An employee line can be accepted without a sample photo,
    // as long as its stored placement gives a width and a height.
    if (m_requerida && !m_cargada) {
        kv::MsgBox(QStringLiteral("Favor de seleccionar una imagen."), kv::vbExclamation);
        RtxtBox1[0]->setFocus();
    } else if (valorCaja(3) == 0) {
        kv::MsgBox(QStringLiteral("Favor de indicar el ancho de la imagen."), kv::vbExclamation);
        RtxtBox1[3]->setFocus();
    } else if (valorCaja(4) == 0) {
        kv::MsgBox(QStringLiteral("Favor de indicar el alto de la imagen."), kv::vbExclamation);
        RtxtBox1[4]->setFocus();
    } else {
        hide();
        done(QDialog::Accepted);
    }
}

void VAR_EDITOR_FOTOS::cmdCancel_Click()
{
    // muestra reads this flag once exec returns, so every way of cancelling has to come through
    // here.
    m_cancelado = true;
    hide();
    done(QDialog::Rejected);
}

void VAR_EDITOR_FOTOS::closeEvent(QCloseEvent* e)
{
    // Closing by the window control is a cancel; the dialog is only hidden.
    e->ignore();
    cmdCancel_Click();
}

void VAR_EDITOR_FOTOS::keyPressEvent(QKeyEvent* e)
{
    // QDialog's own handling of Escape rejects without setting m_cancelado, and muestra would then
    // report an acceptance.
    if (e->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
