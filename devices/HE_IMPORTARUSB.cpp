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
#include "core/ui/CamposVentana.h"

#include <QApplication>
#include <QFileInfo>

namespace kv::devices {

namespace {
const QString kTitulo = QStringLiteral("Importación de checadas en USB");
using CamposVentana::px;

nLabel* etiqueta(QWidget* parent, const QString& caption, const QRect& r)
{
    auto* l = new nLabel(parent);
    l->setCaption(caption);
    l->setGeometry(r);
    return l;
}
} // namespace

HE_IMPORTARUSB::HE_IMPORTARUSB(QWidget* parent) : QDialog(parent), m_importa(Relojes::Rich1())
{
    setObjectName(QStringLiteral("HE_IMPORTARUSB"));
    setWindowTitle(QStringLiteral("Importación de checadas desde archivo generado en USB"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(px(7800), px(5400));
    const bool vorda = Relojes::edicion() == 121;

    auto* caption = etiqueta(this, QStringLiteral("Importar archivo de checadas exportadas a USB"), QRect(px(240), px(360), px(7200), px(360)));
    etiqueta(this, QStringLiteral("Indique la ruta del archivo de texto."), QRect(px(240), px(960), px(7200), px(255)));
    txtArchivo = new nText(this);
    txtArchivo->setEdit(nText::ArchivoLeer);
    txtArchivo->setCaption(QStringLiteral("Archivo "));
    txtArchivo->setCaptionWidth(900);
    txtArchivo->setGeometry(px(240), px(1260), px(7200), px(315));
    txtArchivo->setDialogDefaultExt(vorda ? QStringLiteral("csv") : QStringLiteral("dat"));
    txtArchivo->setDialogFilter(vorda ? QStringLiteral("Archivo separado por comas *.csv |*.csv|Archivo de USB *.dat |*.dat|")
                                      : QStringLiteral("Archivo de USB *.dat |*.dat|"));

    etiqueta(this, QStringLiteral("Enviar a este centro de costo y departamento"), QRect(px(240), px(1800), px(4800), px(255)));
    txtCcto = new nText(this);
    txtCcto->setGeometry(px(240), px(2100), px(1200), px(315));
    txtDepto = new nText(this);
    txtDepto->setGeometry(px(1560), px(2100), px(1200), px(315));
    for (nText* t : {txtCcto, txtDepto}) t->setMaxLength(12);

    txtFecha = new nText(this);
    txtFecha->setEdit(nText::fecha);
    txtFecha->setCaption(QStringLiteral("Procesar checadas desde el"));
    txtFecha->setCaptionWidth(2400);
    txtFecha->setGeometry(px(240), px(2640), px(4000), px(315));

    chkComedor = new nCheck(this);
    chkComedor->setCaption(QStringLiteral("Todas las checadas de este archivo son de comedor"));
    chkComedor->setGeometry(px(240), px(3120), px(5400), px(255));
    chkVorda = new nCheck(this);
    chkVorda->setCaption(QStringLiteral("Formato especial VORDA"));
    chkVorda->setGeometry(px(240), px(3420), px(5400), px(255));
    chkVorda->setVisible(vorda);

    etiqueta(this, QStringLiteral("Total de registros importados:"), QRect(px(240), px(3900), px(3000), px(255)));
    lblRegistros = etiqueta(this, QString(), QRect(px(3360), px(3900), px(1500), px(255)));
    etiqueta(this, QStringLiteral("Total de empleados importados:"), QRect(px(240), px(4200), px(3000), px(255)));
    lblEmpleados = etiqueta(this, QString(), QRect(px(3360), px(4200), px(1500), px(255)));

    const char* botones[] = {"Importar", "Cerrar"};
    for (int i = 0; i < 2; ++i) {
        nButton1[i] = new nButton(this);
        nButton1[i]->setCaption(QString::fromUtf8(botones[i]));
        nButton1[i]->setGeometry(px(4800 + i * 1440), px(4800), px(1215), px(375));
        connect(nButton1[i], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    }

    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, caption);
    m_archivo = RutinasAsistencia::RegisterGet(QStringLiteral("FILE_IMPUSB"));
    txtArchivo->setText(m_archivo);
}

void HE_IMPORTARUSB::Doit(QWidget* parent)
{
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
    if (m_importando) return;
    const QString archivo = txtArchivo->Text().toString().trimmed();
    const bool comedor = chkComedor->Value();
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile()) {
        kv::MsgBox(QStringLiteral("Ruta inválida. Favor de verificar la ruta del archivo."), kv::vbExclamation, kTitulo);
        txtArchivo->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (archivo != m_archivo) RutinasAsistencia::RegisterPut(QStringLiteral("FILE_IMPUSB"), archivo);
    const QString cc = (txtCcto->Text().toString() + QLatin1Char(' ') + txtDepto->Text().toString()).left(25).trimmed();
    m_importando = true;
    nButton1[0]->setEnabled(false);
    nButton1[1]->setEnabled(false);
    m_importa.alAvanzar = [] {
        QCoreApplication::processEvents();
        return true;
    };
    m_importa.alContar = [this](long registros, long empleados) {
        lblRegistros->setCaption(QString::number(registros));
        lblEmpleados->setCaption(QString::number(empleados));
    };
    const HE_ImportaChecadas::Resultado r =
        m_importa.importaUSB(archivo, cc, txtFecha->Text().toDate(), comedor, !chkVorda->isHidden() && chkVorda->Value());
    m_importa.alAvanzar = nullptr;
    m_importa.alContar = nullptr;
    m_importa.procesador().m_bProcesando = false;
    if (r.ok) {
        lblRegistros->setCaption(QString::number(r.registros));
        lblEmpleados->setCaption(QString::number(r.empleados));
    }
    QApplication::restoreOverrideCursor();
    nButton1[0]->setEnabled(true);
    nButton1[1]->setEnabled(true);
    m_importando = false;
    if (r.ok) kv::MsgBox(HE_ImportaChecadas::textoFinal(r), kv::vbInformation, kTitulo);
}

} // namespace kv::devices
