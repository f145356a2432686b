/*
 * Collects the options for reprocessing clock punches, and has two modes in one window. Opened
 * directly, the accept button checks the options and runs cReprocesaChecadas on the spot, with its
 * messages and progress shown below. Opened through Doit, it processes nothing: modoDialogo swaps
 * in the one-employee panel before exec, and leerDialogo copies the answers out after acceptance.
 * During a run m_ejecutando and m_detener are shared by the buttons, Escape and window closing, so
 * that each of these asks for a stop instead of shutting the window.
 */
#include "engine/PRO_REPROCESACHECADAS.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFileDialog.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "controls/ArchivoPrivado.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mFormas.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"
#include "engine/cReprocesaChecadas.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>

namespace {
using ui::px;
const QString kTituloVentana = QStringLiteral("Reproceso de checadas");

// Reads the box as a plain integer, so "1430" gives 1430. Empty or non-numeric text gives 0,
// because toInt returns 0 when it fails; nButton1_Click turns away an empty hour before a run with
// pauses gets here.
int hhmm(nText* t)
{
    return t->Text().toString().trimmed().toInt();
}
} // namespace

// Held in a replaceable function object, so the save dialog can be swapped for another way of
// choosing the path. An empty string means that nothing was chosen, and guardarLog relies on that.
std::function<QString(QWidget*)> PRO_REPROCESACHECADAS::elegirArchivoLog = [](QWidget* parent) {
    nFileDialog dlg(parent, QStringLiteral("Guardar archivo"), QString(), QStringLiteral("Archivo de texto (*.txt)"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    dlg.selectFile(QStringLiteral("Log de reproceso.txt"));
    dlg.setOption(QFileDialog::ReadOnly, false);
    return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first() : QString();
};

PRO_REPROCESACHECADAS::PRO_REPROCESACHECADAS(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PRO_REPROCESACHECADAS"));
    setWindowTitle(QStringLiteral("Reprocesar checadas"));
    setModal(true);
    resize(px(7800), px(8400));
    ui::Constructor b(this);

    m_caption = b.etiqueta(this, {"lblCaption", "Reprocesar checadas", 120, 420, 7500, 300});

    // Processing options.
    marcoProceso = b.marco(this, {"", "", 120, 780, 7560, 4500});
    nText1 = b.texto(marcoProceso, {"", nText::fecha, "Reprocesar a partir de:", 2000, 60, 60, 3500, 0, "", 300});
    const char* const filtros[] = {"Empleado", "Centro de C.", "Depto.", "Clase laboral", "Nómina.", "Puesto"};
    for (int i = 0; i < 6; ++i) {
        // Rows start at 460 and step by 340, which puts the sixth at 460 + 5 * 340 = 2160, above
        // the check box at 2560. The order of the labels matters: reprocesar reads these boxes by
        // index into named filter fields, so moving one here means changing it there too.
        nFiltro[size_t(i)] = b.texto(marcoProceso, {"", nText::Seleccion, filtros[i], 2000, 60, 460 + i * 340, 7400, 0, "", 300});
        nFiltro[size_t(i)]->setObjectName(QStringLiteral("nFiltro%1").arg(i));
    }
    nCheck2 = b.casilla(marcoProceso, {"", "Procesar checadas manuales (especial)", 60, 2560, 4500});
    nCheck1 = b.casilla(marcoProceso, {"", "Especial", 60, 2900, 1400});
    b.etiqueta(marcoProceso, {"", "Reprocesar checadas haciendo pausa a la misma hora cada dìa", 1500, 2900, 5900});
    nText4 = b.texto(marcoProceso, {"", nText::hora, "Hora", 600, 300, 3240, 1400, 0, "", 300});
    b.etiqueta(marcoProceso, {"", "formato de 24 Hrs", 1800, 3260, 2000});
    nText4->setEnabledProperty(false);
    nCheck5 = b.casilla(marcoProceso, {"", "Reprocesar comedor", 60, 3640, 3000});
    // The hour box starts disabled and follows this check box, since the hour is only used for a
    // run with pauses.
    connect(nCheck1, &nCheck::Click, this, [this] { nText4->setEnabledProperty(nCheck1->Value()); });

    // Dialog mode: one employee's values, over the processing options.
    marcoDialogo = b.marco(this, {"", "", 120, 780, 7560, 4500});
    // Shown for reference only: the box is disabled and leerDialogo does not read it back, so the
    // caller's employee number stays as it was passed.
    nText2 = b.texto(marcoDialogo, {"", nText::numeros, "Empleado", 1200, 60, 60, 3000, 0, "", 300});
    nText2->setEnabledProperty(false);
    // The library's date boxes: typed and left by Tab like every other date, and a date may be
    // emptied (the caller then takes the year's start or end).
    dtFecha[0] = b.texto(marcoDialogo, {"", nText::fecha, "Desde el", 1200, 60, 460, 2800, 0, "", 300});
    dtFecha[1] = b.texto(marcoDialogo, {"", nText::fecha, "al", 400, 2960, 460, 2000, 0, "", 300});
    for (nText* f : dtFecha) f->setEditPermiteCero(true);
    nText3 = b.texto(marcoDialogo, {"", nText::hora, "Hora", 1200, 60, 880, 2200, 0, "", 300});
    nText5 = b.texto(marcoDialogo, {"", nText::numeros, "Turno", 1200, 60, 1240, 2200, 0, "", 300});
    nText5->setMaxLength(3);
    nText5->setEditNumeroFixed(false);
    nCheck3 = b.casilla(marcoDialogo, {"", "Respetar correcciones manuales", 60, 1640, 4000});
    nCheck4 = b.casilla(marcoDialogo, {"", "Reprocesar comedor", 60, 1980, 4000});
    b.etiqueta(marcoDialogo, {"", "Nota:", 60, 2400, 1000});
    b.etiqueta(marcoDialogo, {"", "Si deja la fecha final vacía se reprocesa hasta el fin del año actual|"
                            "Si deja la fecha inicial vacía se reprocesa desde el inicio del año actual   |"
                            "Si deja el campo hora vacío el reproceso se hace desde las 00:00 horas del día", 60, 2700, 7400, 900});
    // Both panels occupy the same rectangle, so only one may be visible at a time; modoDialogo
    // switches them.
    marcoDialogo->hide();

    RichTextBox1 = new QPlainTextEdit(this);
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setPlaceholderText(QStringLiteral("Mensajes del reproceso"));
    RichTextBox1->setGeometry(px(120), px(5340), px(7560), px(1900));
    connect(&m_log, &Globales::LogBox::appended, RichTextBox1, [this](const QString& line, int) {
        // The cursor goes to the end first because the user may have clicked elsewhere in the
        // text, and insertPlainText writes at the cursor. No line break is added here, so the
        // breaks have to come with the logged text.
        RichTextBox1->moveCursor(QTextCursor::End);
        RichTextBox1->insertPlainText(QString(line).remove(QLatin1Char('\r')));
    });
    connect(&m_log, &Globales::LogBox::cleared, RichTextBox1, &QPlainTextEdit::clear);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(px(120), px(7380), px(4200), px(300));
    ProgressBar1->hide();

    nButton1[0] = b.boton(this, {"", "", 4500, 7800, 1500, 420});
    nButton1[0]->setButtonStyle(OkButton);
    nButton1[1] = b.boton(this, {"", "", 6120, 7800, 1500, 420});
    nButton1[1]->setButtonStyle(ExitButton);
    connect(nButton1[0], &nButton::Click, this, [this] { nButton1_Click(0); });
    connect(nButton1[1], &nButton::Click, this, [this] { nButton1_Click(1); });
    b.terminar();

    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, m_caption);
}

// Must run before the window is shown. It sets m_dialogo, which makes the accept button return
// values instead of starting a run, and resets the hour, shift and check boxes of this panel so
// that only the employee and the dates come from the caller.
void PRO_REPROCESACHECADAS::modoDialogo(const Valores& v)
{
    m_dialogo = true;
    marcoProceso->hide();
    marcoDialogo->show();
    RichTextBox1->hide();
    resize(width(), px(6000));
    // The window shrinks to 6000 units, so buttons left at 7800 would fall outside it; they move
    // up to 5400.
    nButton1[0]->move(nButton1[0]->x(), px(5400));
    nButton1[1]->move(nButton1[1]->x(), px(5400));
    nText2->setText(qlonglong(v.empleado));
    // An invalid date is passed as a null QVariant, so the box is left blank rather than given an
    // unusable date.
    dtFecha[0]->setText(v.desde.isValid() ? QVariant(v.desde) : QVariant());
    dtFecha[1]->setText(v.hasta.isValid() ? QVariant(v.hasta) : QVariant());
    nText3->setText(QString());
    nText5->setText(0);
    nCheck3->setValue(false);
    nCheck4->setValue(false);
}

// Writes into the caller's structure, so Doit calls it only after acceptance; on a cancel the
// values stay untouched. A date box without a usable date yields an invalid QDate, which the
// caller has to handle.
void PRO_REPROCESACHECADAS::leerDialogo(Valores& v) const
{
    v.desde = dtFecha[0]->Text().toDate();
    v.hasta = dtFecha[1]->Text().toDate();
    // Goes through double and drops any fraction; blank text becomes shift 0.
    v.turno = int(nText5->Text().toDouble());
    v.respetarAjustes = nCheck3->Value();
    v.comedor = nCheck4->Value() || nCheck5->Value();
    const QString hora = nText3->Text().toString().trimmed();
    // A blank hour means midnight, the start of the day, as the note in the panel tells the user.
    v.hora = hora.isEmpty() ? QTime(0, 0) : RutinasAsistencia::Int2Time(hora.toInt(), 0);
}

bool PRO_REPROCESACHECADAS::Doit(Valores& v, QWidget* parent)
{
    PRO_REPROCESACHECADAS w(parent);
    w.modoDialogo(v);
    w.exec();
    const bool ok = w.m_aceptado && !w.m_cancelado;
    if (ok) w.leerDialogo(v);
    w.m_cancelado = false;
    return ok;
}

// Index 1 is exit and index 0 is accept. Exit has to be handled first because it must keep working
// during a run, while accept is ignored until the run ends.
void PRO_REPROCESACHECADAS::nButton1_Click(int index)
{
    if (index == 1) {
        if (m_ejecutando) {
            m_detener = true; // the run stops before its next employee
            return;
        }
        m_cancelado = true;
        m_aceptado = false;
        done(QDialog::Rejected);
        return;
    }
    if (m_ejecutando) return;
    if (m_dialogo) {
        m_aceptado = true;
        done(QDialog::Accepted);
        return;
    }
    const QDate inicio = nText1->Text().toDate();
    if (!inicio.isValid()) {
        kv::MsgBox(QStringLiteral("Debe indicar la fecha de inicio."), kv::vbExclamation, kTituloVentana);
        return;
    }
    // The hour is required only when pauses are requested; otherwise reprocesar passes 0 for it.
    if (nCheck1->Value() && nText4->Text().toString().trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("Debe indicar la hora para realizar las pausas."), kv::vbExclamation, kTituloVentana);
        return;
    }
    reprocesar(inicio);
}

// Runs synchronously on the interface thread. The window responds only when the progress callback
// pumps events, and that is also how a click on exit gets in to set m_detener.
bool PRO_REPROCESACHECADAS::reprocesar(const QDate& inicio)
{
    cReprocesaChecadas r(&m_log);
    cReprocesaChecadas::Filtros f;
    f.empleado = nFiltro[0]->Text().toString();
    f.ccto = nFiltro[1]->Text().toString();
    f.depto = nFiltro[2]->Text().toString();
    f.clase = nFiltro[3]->Text().toString();
    f.nomina = nFiltro[4]->Text().toString();
    f.puesto = nFiltro[5]->Text().toString();
    r.progreso = [this](int hechos, int total) {
        // The maximum is kept at 1 or more because a QProgressBar whose minimum and maximum are
        // both 0 shows a busy animation instead of progress.
        ProgressBar1->setMaximum(std::max(total, 1));
        ProgressBar1->setValue(hechos);
        ProgressBar1->show();
        QCoreApplication::processEvents();
    };
    r.cancelado = [this] { return m_detener; };
    // Both flags are set before the call since events can arrive during it: m_ejecutando turns
    // exit into a stop request, and clearing m_detener keeps an earlier request from ending this
    // run at once.
    m_ejecutando = true;
    m_detener = false;
    nButton1[0]->setEnabled(false);
    const bool pausa = nCheck1->Value();
    const bool ok = r.reprocesar(inicio, f, nCheck2->Value(), nCheck5->Value(), pausa, pausa ? hhmm(nText4) : 0);
    m_ejecutando = false;
    m_detener = false;
    nButton1[0]->setEnabled(true);
    ProgressBar1->hide();
    // The selection texts come back cleaned.
    nFiltro[0]->setText(f.empleado);
    nFiltro[1]->setText(f.ccto);
    nFiltro[2]->setText(f.depto);
    nFiltro[3]->setText(f.clase);
    nFiltro[4]->setText(f.nomina);
    nFiltro[5]->setText(f.puesto);
    // Saving is offered only after a successful run that logged something.
    if (ok && !m_log.text().isEmpty()
        && kv::MsgBox(QStringLiteral("Desea guardar el resultado de la recolección de información"), kv::vbYesNo | kv::vbQuestion,
                      kTituloVentana)
               == kv::vbYes)
        guardarLog();
    return ok;
}

// An existing file is replaced, because it is opened with Truncate. Failure to open and a negative
// result from write lead to the same message.
void PRO_REPROCESACHECADAS::guardarLog()
{
    const QString archivo = elegirArchivoLog ? elegirArchivoLog(this) : QString();
    if (archivo.isEmpty()) return; // the user cancelled the save dialog: nothing is written
    QFile f(archivo);
    if (!kv::abrePrivado(f, QIODevice::WriteOnly | QIODevice::Truncate) || f.write(m_log.text().toUtf8()) < 0) {
        kv::MsgBox(QStringLiteral("No se pudo guardar el archivo ") + archivo + QLatin1Char('.'), kv::vbExclamation, kTituloVentana);
        return;
    }
    f.close();
}

// Escape reaches QDialog through reject, so it is sent down the same path as the exit button. That
// path ends in done rather than reject, which would call back into this method endlessly.
void PRO_REPROCESACHECADAS::reject()
{
    nButton1_Click(1);
}

void PRO_REPROCESACHECADAS::closeEvent(QCloseEvent* e)
{
    // The close is refused during a run because reprocesar is still on the call stack and its
    // callbacks use this window. The user can close again once the run has stopped.
    if (m_ejecutando) {
        m_detener = true;
        e->ignore();
        return;
    }
    e->accept();
}
