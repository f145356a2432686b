/*
 * Runs a modal window with two tabs: one imports a punch file through HE_ImportaChecadas, the
 * other merges a folder's .txt files into a .uni file that the first tab can then import. The
 * constructor builds and wires the controls, then loads the stored paths and options. The import
 * button validates the inputs, stores the paths, marks the window busy and runs the import
 * synchronously. Callbacks keep the interface alive and update the counts meanwhile, so handlers
 * can run in the middle of an import.
 */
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
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QFileInfo>

namespace kv::devices {

namespace {
const QString kTituloImportaTxt = QStringLiteral("Importación de checadas");
} // namespace

HE_IMPORTATXT::HE_IMPORTATXT(QWidget* parent) : QDialog(parent), m_importa(Relojes::Rich1())
{
    setObjectName(QStringLiteral("HE_IMPORTATXT"));
    setWindowTitle(QStringLiteral("Importación de checadas desde archivo"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(ui::px(8400), ui::px(6300));
    ui::Constructor b(this);

    auto* caption = b.etiqueta(this, {"", "Importar checadas en archivo de texto", 240, 360, 7800, 360});
    nTabStrip1 = b.pestanas(this, QString(), 120, 960, 8160, 4320, {QStringLiteral("Importar archivo"), QStringLiteral("Unir archivos")});

    // Tab "Importar archivo".
    QWidget* p = b.pagina(nTabStrip1, 1, QStringLiteral("Frame1(1)"));
    txtArchivo = b.texto(p, {"", nText::ArchivoLeer, "Seleccione archivo .txt, .uni o .csv", 2700, 120, 120, 7600, 0, {}, 315});
    txtArchivo->setDialogDefaultExt(QStringLiteral("txt"));
    const QList<nCheck*> par = b.casillas(p, {{"", "Checadas nuevas", 120, 600, 3600},
                                              {"", "Reprocesar checadas anteriores y nuevas", 120, 900, 3600}});
    // The index carries meaning: 0 is new punches only, 1 is reprocessing, and both click handlers
    // rely on that order.
    nCheck1[0] = par[0];
    nCheck1[1] = par[1];
    txtFecha = b.texto(p, {"", nText::fecha, "Reprocesar a partir de esta fecha", 2700, 120, 1260, 4200, 0, {}, 315});
    chkBiostar = b.casilla(p, {"", "Archivo Biostar", 120, 1740, 3600});
    chkExterno = b.casilla(p, {"", "Sólo para formato externo", 120, 2040, 3600});
    const QList<nLabel*> totales = b.etiquetas(p, {{"", "Total de registros importados", 120, 2520, 3000},
                                                   {"", "", 3240, 2520, 1500},
                                                   {"", "Total de empleados importados", 120, 2820, 3000},
                                                   {"", "", 3240, 2820, 1500}});
    // Items 1 and 3 are the blank labels beside the fixed texts, which are items 0 and 2.
    lblRegistros = totales[1];
    lblEmpleados = totales[3];
    // The index is captured by value because the loop variable is gone by the time a click
    // arrives.
    for (int i = 0; i < 2; ++i) connect(nCheck1[i], &nCheck::Click, this, [this, i] { nCheck1_Click(i); });
    // Stored at the click, so the choice persists even if the window closes without importing.
    connect(chkBiostar, &nCheck::Click, this, [this] {
        RutinasAsistencia::RegisterPut(QStringLiteral("REL_BIOSTAR"), chkBiostar->Value() ? QStringLiteral("1") : QStringLiteral("0"));
    });

    // Tab "Unir archivos".
    p = b.pagina(nTabStrip1, 2, QStringLiteral("Frame1(2)"));
    txtRuta = b.texto(p, {"", nText::Directorio, "Ruta del directorio", 1800, 120, 120, 7600, 0, {}, 315});
    nUnir = b.boton(p, {"", "Unir archivos", 120, 600, 1800, 375});
    b.etiqueta(p, {"",
                   "Nota: Todos los archivos .txt del directorio señalado, sin excepción, se insertarán en el nuevo archivo: "
                   "UnionTotalChecadas-ddmmaa.uni en el mismo directorio. Regrese a Importar archivo y seleccione el archivo .uni",
                   120, 1140, 7600, 900});
    connect(nUnir, &nButton::Click, this, &HE_IMPORTATXT::nUnir_Click);

    const char* botones[] = {"Importar", "Cerrar"};
    for (int i = 0; i < 2; ++i) {
        nButton1[i] = b.boton(this, {"", QString::fromUtf8(botones[i]), 5400 + i * 1440, 5520, 1215, 375});
        connect(nButton1[i], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    }
    connect(nTabStrip1, &nTabStrip::Click, this, &HE_IMPORTATXT::nTabStrip1_Click);
    b.terminar();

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
    // Only edition 12 offers the external format; elsewhere the box stays hidden and the import
    // ignores it.
    chkExterno->setVisible(Relojes::edicion() == 12);
    // The extension matters beyond this filter: importaTexto reads a .csv by columns and skips its
    // first line as a header.
    txtArchivo->setDialogFilter(QStringLiteral("Archivo de texto *.txt |*.txt|Archivos de texto unidos *.uni|*.uni|Archivo separado "
                                               "por comas *.csv|*.csv"));
    nTabStrip1->FormLoad();
    nTabStrip1->setTabSelected(1);
    // A missing or non-numeric setting converts to 0 and leaves the box clear.
    chkBiostar->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("REL_BIOSTAR")).trimmed().toInt() == 1);
    nCheck1[0]->setValue(true);
    nCheck1[1]->setValue(false);
    txtFecha->setEnabled(false);
}

HE_IMPORTATXT::~HE_IMPORTATXT()
{
    // nButton1_Click raises this flag and does not lower it, so it stays up until the window is
    // destroyed.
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
    // Both boxes are set explicitly, so clicking the one already on cannot leave the pair empty. 1
    // - index picks the partner: 0 gives 1, 1 gives 0.
    nCheck1[index]->setValue(true);
    nCheck1[1 - index]->setValue(false);
    txtFecha->setEnabled(nCheck1[1]->Value());
}

void HE_IMPORTATXT::nTabStrip1_Click()
{
    nButton1[0]->setEnabled(nTabStrip1->TabSelected() == 1);
}

// Calls must come in pairs, on then off, because Qt stacks override cursors and each one needs its
// own restore.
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
    // Events processed during an import can deliver another click, and a tab change can enable the
    // button again; this stops a second run from starting inside the first.
    if (m_importando) return;
    Globales::gbProcesoBatch = true;
    const bool reprocesar = nCheck1[1]->Value();
    // isHidden reflects the explicit hiding done by the constructor, whereas isVisible would also
    // be false when a parent is not showing.
    const bool externo = !chkExterno->isHidden() && chkExterno->Value();
    const QString archivo = txtArchivo->Text().toString().trimmed();
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile()) {
        kv::MsgBox(QStringLiteral("Ruta inválida. Favor de verificar la ruta del archivo."), kv::vbExclamation, kTituloImportaTxt);
        txtArchivo->setFocus();
        return;
    }
    if (externo && RutinasAsistencia::RegisterGet(QStringLiteral("FILEMORVANE")).trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("No se ha definido la ruta para el archivo externo. Verificar Parámetros del sistema."),
                   kv::vbExclamation, kTituloImportaTxt);
        chkExterno->setFocus();
        return;
    }
    const QDate desde = txtFecha->Text().toDate();
    // The external export places nothing and ignores reprocesar, so it needs no date.
    if (reprocesar && !externo && !desde.isValid()) {
        kv::MsgBox(QStringLiteral("Indique la fecha a partir de la cual se reprocesarán las checadas."), kv::vbExclamation, kTituloImportaTxt);
        txtFecha->setFocus();
        return;
    }
    if (archivo != m_archivo) RutinasAsistencia::RegisterPut(QStringLiteral("FILE_IMPORT"), archivo);
    RutinasAsistencia::RegisterPut(QStringLiteral("FILE_UNION"), txtRuta->Text().toString());

    ocupado(true);
    // Called before each punch is placed and, except for .csv files, after every 500th line read.
    // Returning false would stop the import.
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
    // registros counts every staged punch handled, including rejected ones: 8 placed and 2
    // rejected show 10. An external export places none, so its labels are left alone.
    if (r.ok && !externo) {
        lblRegistros->setCaption(QString::number(r.registros));
        lblEmpleados->setCaption(QString::number(r.empleados));
    }
    ocupado(false);
    // Invalid lines and rejected punches do not clear ok; the summary lists them. A declined
    // confirmation or a failed run ends without a summary.
    if (r.ok) kv::MsgBox(HE_ImportaChecadas::textoFinal(r), kv::vbInformation, kTituloImportaTxt);
}

void HE_IMPORTATXT::nUnir_Click()
{
    QString nombre;
    // unirArchivos reports its own failures and fills nombre with the dated name: day 5, month 3,
    // year 24 ends in 050324.uni. The .uni extension keeps an earlier result out of the next
    // merge.
    if (!HE_ImportaChecadas::unirArchivos(txtRuta->Text().toString().trimmed(), nombre)) return;
    kv::MsgBox(QStringLiteral("Proceso terminado. Se unieron todos los archivos en el nuevo archivo ") + nombre, kv::vbInformation);
}

} // namespace kv::devices
