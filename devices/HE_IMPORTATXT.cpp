#include "devices/HE_IMPORTATXT.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Globales.h"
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
const QString kTitulo = QStringLiteral("Importación de checadas");
using CamposVentana::px;

nText* campo(QWidget* parent, int edit, const QString& caption, int captionWidth, const QRect& r)
{
    auto* t = new nText(parent);
    t->setEdit(edit);
    t->setCaption(caption);
    t->setCaptionWidth(captionWidth);
    t->setGeometry(r);
    return t;
}

nCheck* casilla(QWidget* parent, const QString& caption, const QRect& r)
{
    auto* c = new nCheck(parent);
    c->setCaption(caption);
    c->setGeometry(r);
    return c;
}
} // namespace

HE_IMPORTATXT::HE_IMPORTATXT(QWidget* parent) : QDialog(parent), m_importa(Relojes::Rich1())
{
    setObjectName(QStringLiteral("HE_IMPORTATXT"));
    setWindowTitle(QStringLiteral("Importación de checadas desde archivo"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(px(8400), px(6300));

    auto* caption = new nLabel(this);
    caption->setCaption(QStringLiteral("Importar checadas en archivo de texto"));
    caption->setGeometry(px(240), px(360), px(7800), px(360));

    nTabStrip1 = new nTabStrip(this);
    nTabStrip1->setGeometry(px(120), px(960), px(8160), px(4320));
    nTabStrip1->setTabs(2);
    nTabStrip1->setCaption(1, QStringLiteral("Importar archivo"));
    nTabStrip1->setCaption(2, QStringLiteral("Unir archivos"));
    nTabStrip1->setFrame(1, QStringLiteral("Frame1(1)"));
    nTabStrip1->setFrame(2, QStringLiteral("Frame1(2)"));
    nFrame* pag[2];
    for (int i = 0; i < 2; ++i) {
        pag[i] = new nFrame(this);
        pag[i]->setObjectName(QStringLiteral("Frame1"));
        pag[i]->setProperty("Index", i + 1);
    }

    // Tab "Importar archivo".
    QWidget* p = pag[0];
    txtArchivo = campo(p, nText::ArchivoLeer, QStringLiteral("Seleccione archivo .txt o .uni"), 2700, QRect(px(120), px(120), px(7600), px(315)));
    txtArchivo->setDialogDefaultExt(QStringLiteral("txt"));
    nCheck1[0] = casilla(p, QStringLiteral("Checadas nuevas"), QRect(px(120), px(600), px(3600), px(255)));
    nCheck1[1] = casilla(p, QStringLiteral("Reprocesar checadas anteriores y nuevas"), QRect(px(120), px(900), px(3600), px(255)));
    txtFecha = campo(p, nText::fecha, QStringLiteral("Reprocesar apartir de esta fecha"), 2700, QRect(px(120), px(1260), px(4200), px(315)));
    chkBiostar = casilla(p, QStringLiteral("Archivo Biostar"), QRect(px(120), px(1740), px(3600), px(255)));
    chkExterno = casilla(p, QStringLiteral("Sólo para formato externo"), QRect(px(120), px(2040), px(3600), px(255)));
    auto* l1 = new nLabel(p);
    l1->setCaption(QStringLiteral("Total de registros importados"));
    l1->setGeometry(px(120), px(2520), px(3000), px(255));
    lblRegistros = new nLabel(p);
    lblRegistros->setGeometry(px(3240), px(2520), px(1500), px(255));
    auto* l2 = new nLabel(p);
    l2->setCaption(QStringLiteral("Total de empleados importados"));
    l2->setGeometry(px(120), px(2820), px(3000), px(255));
    lblEmpleados = new nLabel(p);
    lblEmpleados->setGeometry(px(3240), px(2820), px(1500), px(255));
    for (int i = 0; i < 2; ++i) connect(nCheck1[i], &nCheck::Click, this, [this, i] { nCheck1_Click(i); });
    connect(chkBiostar, &nCheck::Click, this, [this] {
        RutinasAsistencia::RegisterPut(QStringLiteral("REL_BIOSTAR"), chkBiostar->Value() ? QStringLiteral("1") : QStringLiteral("0"));
    });

    // Tab "Unir archivos".
    p = pag[1];
    txtRuta = campo(p, nText::Directorio, QStringLiteral("Ruta del directorio"), 1800, QRect(px(120), px(120), px(7600), px(315)));
    nUnir = new nButton(p);
    nUnir->setCaption(QStringLiteral("Unir archivos"));
    nUnir->setGeometry(px(120), px(600), px(1800), px(375));
    auto* nota = new nLabel(p);
    nota->setWordWrap(true);
    nota->setCaption(QStringLiteral("Nota: Todos los archivos .txt del directorio señalado, sin excepción, se insertarán en el nuevo "
                                    "archivo: UnionTotalChecadas-ddmmaa.uni en el mismo directorio. Regrese a Importar archivo y "
                                    "seleccione el archivo .uni"));
    nota->setGeometry(px(120), px(1140), px(7600), px(900));
    connect(nUnir, &nButton::Click, this, &HE_IMPORTATXT::nUnir_Click);

    const char* botones[] = {"Importar", "Cerrar"};
    for (int i = 0; i < 2; ++i) {
        nButton1[i] = new nButton(this);
        nButton1[i]->setCaption(QString::fromUtf8(botones[i]));
        nButton1[i]->setGeometry(px(5400 + i * 1440), px(5520), px(1215), px(375));
        connect(nButton1[i], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    }
    connect(nTabStrip1, &nTabStrip::Click, this, &HE_IMPORTATXT::nTabStrip1_Click);

    // Opening.
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, caption);
    txtFecha->setText(QDate::currentDate());
    m_archivo = RutinasAsistencia::RegisterGet(QStringLiteral("FILE_IMPORT"));
    txtArchivo->setText(m_archivo);
    txtRuta->setText(RutinasAsistencia::RegisterGet(QStringLiteral("FILE_UNION")));
    lblRegistros->setCaption(QString());
    lblEmpleados->setCaption(QString());
    chkExterno->setVisible(Relojes::edicion() == 12);
    txtArchivo->setDialogFilter(QStringLiteral("Archivo de texto *.txt |*.txt|Archivos de texto unidos *.uni|*.uni|Archivo separado "
                                               "por comas *.csv|*.csv"));
    nTabStrip1->FormLoad();
    nTabStrip1->setTabSelected(1);
    chkBiostar->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("REL_BIOSTAR")).trimmed().toInt() == 1);
    nCheck1[0]->setValue(true);
    nCheck1[1]->setValue(false);
    txtFecha->setEnabled(false);
}

HE_IMPORTATXT::~HE_IMPORTATXT()
{
    Globales::gbProcesoBatch = false;
}

void HE_IMPORTATXT::Doit(QWidget* parent)
{
    HE_IMPORTATXT w(parent);
    w.setWindowModality(Qt::ApplicationModal);
    w.exec();
}

void HE_IMPORTATXT::nCheck1_Click(int index)
{
    nCheck1[index]->setValue(true);
    nCheck1[1 - index]->setValue(false);
    txtFecha->setEnabled(nCheck1[1]->Value());
}

void HE_IMPORTATXT::nTabStrip1_Click()
{
    nButton1[0]->setEnabled(nTabStrip1->TabSelected() == 1);
}

void HE_IMPORTATXT::ocupado(bool on)
{
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
    m_importa.procesador().m_bProcesando = on;
    nButton1[0]->setEnabled(!on);
    nButton1[1]->setEnabled(!on);
    m_importando = on;
}

void HE_IMPORTATXT::nButton1_Click(int index)
{
    if (index == 1) {
        close();
        return;
    }
    if (m_importando) return;
    Globales::gbProcesoBatch = true;
    const bool reprocesar = nCheck1[1]->Value();
    const bool externo = !chkExterno->isHidden() && chkExterno->Value();
    const QString archivo = txtArchivo->Text().toString().trimmed();
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile()) {
        kv::MsgBox(QStringLiteral("Ruta inválida. Favor de verificar la ruta del archivo."), kv::vbExclamation, kTitulo);
        txtArchivo->setFocus();
        return;
    }
    if (externo && RutinasAsistencia::RegisterGet(QStringLiteral("FILEMORVANE")).trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("No se ha definido la ruta para el archivo externo. Verificar Parámetros del sistema."),
                   kv::vbExclamation, kTitulo);
        chkExterno->setFocus();
        return;
    }
    const QDate desde = txtFecha->Text().toDate();
    if (reprocesar && !externo && !desde.isValid()) {
        kv::MsgBox(QStringLiteral("Indique la fecha a partir de la cual se reprocesarán las checadas."), kv::vbExclamation, kTitulo);
        txtFecha->setFocus();
        return;
    }
    if (archivo != m_archivo) RutinasAsistencia::RegisterPut(QStringLiteral("FILE_IMPORT"), archivo);
    RutinasAsistencia::RegisterPut(QStringLiteral("FILE_UNION"), txtRuta->Text().toString());

    ocupado(true);
    m_importa.alAvanzar = [] {
        QCoreApplication::processEvents();
        return true;
    };
    m_importa.alContar = [this](long registros, long empleados) {
        lblRegistros->setCaption(QString::number(registros));
        lblEmpleados->setCaption(QString::number(empleados));
    };
    const HE_ImportaChecadas::Resultado r = m_importa.importaTexto(archivo, reprocesar, desde, chkBiostar->Value(), externo);
    m_importa.alAvanzar = nullptr;
    m_importa.alContar = nullptr;
    if (r.ok && !externo) {
        lblRegistros->setCaption(QString::number(r.registros));
        lblEmpleados->setCaption(QString::number(r.empleados));
    }
    ocupado(false);
    if (r.ok) kv::MsgBox(HE_ImportaChecadas::textoFinal(r), kv::vbInformation, kTitulo);
}

void HE_IMPORTATXT::nUnir_Click()
{
    QString nombre;
    if (!HE_ImportaChecadas::unirArchivos(txtRuta->Text().toString().trimmed(), nombre)) return;
    kv::MsgBox(QStringLiteral("Proceso terminado. Se unieron todos los archivos en el nuevo archivo ") + nombre, kv::vbInformation);
}

} // namespace kv::devices
