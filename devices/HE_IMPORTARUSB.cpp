/*
 * Lets the user import a punch file exported to USB, with an optional destination and start date.
 * Doit() runs the dialog modally, and nButton1_Click() checks the path, locks the buttons and
 * hands the work to m_importa. During the import two callbacks keep the window alive and the
 * totals moving; afterwards they are removed, the buttons released and the result shown. The last
 * path is kept in the register under FILE_IMPUSB.
 */
#include "devices/HE_IMPORTARUSB.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mFormas.h"
#include "devices/Relojes.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QFileInfo>

namespace kv::devices {

namespace {
const QString kTituloImportaUsb = QStringLiteral("Importación de checadas en USB");
} // namespace

HE_IMPORTARUSB::HE_IMPORTARUSB(QWidget* parent) : QDialog(parent), m_importa(Relojes::Rich1())
{
    setObjectName(QStringLiteral("HE_IMPORTARUSB"));
    setWindowTitle(QStringLiteral("Importación de checadas desde archivo generado en USB"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(ui::px(7800), ui::px(5400));
    // Edition 121 changes three things: the default extension, the extra csv filter and whether
    // the special format box is shown.
    const bool vorda = Relojes::edicion() == 121;
    ui::Constructor b(this);

    auto* caption = b.etiqueta(this, {"", "Importar archivo de checadas exportadas a USB", 240, 360, 7200, 360});
    b.etiqueta(this, {"", "Indique la ruta del archivo de texto.", 240, 960, 7200});
    txtArchivo = b.texto(this, {"", nText::ArchivoLeer, "Archivo ", 900, 240, 1260, 7200, 0, {}, 315});
    txtArchivo->setDialogDefaultExt(vorda ? QStringLiteral("csv") : QStringLiteral("dat"));
    txtArchivo->setDialogFilter(vorda ? QStringLiteral("Archivo separado por comas *.csv |*.csv|Archivo de USB *.dat |*.dat|")
                                      : QStringLiteral("Archivo de USB *.dat |*.dat|"));

    b.etiqueta(this, {"", "Enviar a este centro de costo y departamento", 240, 1800, 4800});
    // each box says which of the two it takes
    const QList<nText*> destino = b.textos(this, {{"", nText::Alfabetico, "Centro de costo", 1300, 240, 2100, 2500, 12, {}, 315},
                                                  {"", nText::Alfabetico, "Departamento", 1200, 2900, 2100, 2400, 12, {}, 315}});
    txtCcto = destino[0];
    txtDepto = destino[1];
    txtFecha = b.texto(this, {"", nText::fecha, "Procesar checadas desde el", 2400, 240, 2640, 4000, 0, {}, 315});

    chkComedor = b.casilla(this, {"", "Todas las checadas de este archivo son de comedor", 240, 3120, 5400});
    chkVorda = b.casilla(this, {"", "Formato especial VORDA", 240, 3420, 5400});
    chkVorda->setVisible(vorda);

    const QList<nLabel*> totales = b.etiquetas(this, {{"", "Total de registros importados:", 240, 3900, 3000},
                                                      {"", "", 3360, 3900, 1500},
                                                      {"", "Total de empleados importados:", 240, 4200, 3000},
                                                      {"", "", 3360, 4200, 1500}});
    // Entries 1 and 3 are the blank labels beside the two headings; they receive the totals.
    lblRegistros = totales[1];
    lblEmpleados = totales[3];

    const char* botones[] = {"Importar", "Cerrar"};
    for (int i = 0; i < 2; ++i) {
        nButton1[i] = b.boton(this, {"", QString::fromUtf8(botones[i]), 4800 + i * 1440, 4800, 1215, 375});
        // i is captured by value, since the loop variable is gone by the time a button is clicked.
        connect(nButton1[i], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    }
    b.terminar();

    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    // The window has no frame and therefore no title bar to move it by, so the caption label is
    // passed as the handle.
    ArrastraForma::instalar(this, caption);
    m_archivo = RutinasAsistencia::RegisterGet(QStringLiteral("FILE_IMPUSB"));
    txtArchivo->setText(m_archivo);
}

void HE_IMPORTARUSB::Doit(QWidget* parent)
{
    // The dialog lives on the stack; exec() blocks until it closes, so Doit() returns only after
    // that.
    HE_IMPORTARUSB w(parent);
    w.setWindowModality(Qt::ApplicationModal);
    w.exec();
}

void HE_IMPORTARUSB::nButton1_Click(int index)
{
    if (index == 1) {
        close();
        return;
    }
    // The import processes events while it runs, so a second click could arrive here before the
    // first has finished.
    if (m_importando) return;
    const QString archivo = txtArchivo->Text().toString().trimmed();
    const bool comedor = chkComedor->Value();
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile()) {
        kv::MsgBox(QStringLiteral("Ruta inválida. Favor de verificar la ruta del archivo."), kv::vbExclamation, kTituloImportaUsb);
        txtArchivo->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The register is written only when the path differs from the one loaded at opening.
    if (archivo != m_archivo) RutinasAsistencia::RegisterPut(QStringLiteral("FILE_IMPUSB"), archivo);
    // The two texts are joined with a space, cut to 25 characters and then trimmed, so "VENTAS"
    // with no department gives "VENTAS" and two blanks give an empty text.
    const QString cc = (txtCcto->Text().toString() + QLatin1Char(' ') + txtDepto->Text().toString()).left(25).trimmed();
    m_importando = true;
    nButton1[0]->setEnabled(false);
    nButton1[1]->setEnabled(false);
    // Pumping events lets the labels repaint and the window respond in the middle of the import.
    m_importa.alAvanzar = [] {
        QCoreApplication::processEvents();
        return true;
    };
    m_importa.alContar = [this](long registros, long empleados) {
        lblRegistros->setCaption(QString::number(registros));
        lblEmpleados->setCaption(QString::number(empleados));
    };
    // The special format needs the box to be both offered and ticked, so a hidden box cannot
    // switch it on.
    const HE_ImportaChecadas::Resultado r =
        m_importa.importaUSB(archivo, cc, txtFecha->Text().toDate(), comedor, !chkVorda->isHidden() && chkVorda->Value());
    // The callbacks are cleared because m_importa outlives this call and the second one refers to
    // the dialog's labels.
    m_importa.alAvanzar = nullptr;
    m_importa.alContar = nullptr;
    m_importa.procesador().m_bProcesando = false;
    // The labels take the final totals, whatever the last progress call showed. After a failed
    // import they keep the last progress values.
    if (r.ok) {
        lblRegistros->setCaption(QString::number(r.registros));
        lblEmpleados->setCaption(QString::number(r.empleados));
    }
    // The cursor and buttons are restored before the closing message, so the user does not meet it
    // with a wait cursor. A failed import shows no message from here.
    QApplication::restoreOverrideCursor();
    nButton1[0]->setEnabled(true);
    nButton1[1]->setEnabled(true);
    m_importando = false;
    if (r.ok) kv::MsgBox(HE_ImportaChecadas::textoFinal(r), kv::vbInformation, kTituloImportaUsb);
}

} // namespace kv::devices
