/*
 * Runs a SQL statement typed by the user through ConsultaSql and shows the resulting table as
 * text, optionally sending it to a report or Excel. The first showing creates the ConsultaSql
 * object and opens its connection from the event loop; later runs reuse that object. Opening and
 * running each raise their own busy flag and share m_cancelar as the stop request. The window can
 * be closed or destroyed during either, so a close is postponed with m_cerrar and members are used
 * afterwards only once the window is known to exist.
 */
#include "maintenance/UT_CONSQL.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/tEthernet.h"
#include "core/ui/Constructor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using kv::maintenance::ConsultaSql;

UT_CONSQL::UT_CONSQL(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UT_CONSQL"));
    setWindowTitle(ConsultaSql::titulo());
    ui::Constructor b(this);
    const QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const char* ayudas[] = {"Escriba la consulta en SQL", "Resultado de la consulta en SQL"};
    for (int i = 0; i < 2; ++i) {
        RichTextBox1[i] = new QPlainTextEdit(this);
        RichTextBox1[i]->setObjectName(QStringLiteral("RichTextBox1_%1").arg(i));
        RichTextBox1[i]->setFont(fija);
        RichTextBox1[i]->setToolTip(QString::fromUtf8(ayudas[i]));
    }
    RichTextBox1[1]->setReadOnly(true);
    // The result is a table lined up with spaces in a fixed-width font; wrapped lines would break
    // its columns.
    RichTextBox1[1]->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichTextBox1[0]->setMinimumHeight(90);

    Text1 = b.etiqueta(this, {QStringLiteral("Text1"), QString()});
    Text1->setToolTip(QStringLiteral("Número de registros encontrados"));
    // After an Excel output the line also says where the workbook is: two lines keep it whole.
    Text1->setWordWrap(true);
    fraExportar = b.marco(this, {QStringLiteral("fraExportar"), QStringLiteral("Exportar a")});
    auto* ol = new QHBoxLayout(fraExportar);
    ol->setContentsMargins(8, 18, 8, 4);
    const QStringList opciones = {QStringLiteral("Ninguno"), QStringLiteral("Reporte"), QStringLiteral("Excel")};
    for (int i = 0; i < 3; ++i) {
        optExportar[i] = new QRadioButton(opciones[i], fraExportar);
        optExportar[i]->setObjectName(QStringLiteral("optExportar_%1").arg(i));
        optExportar[i]->setToolTip(QStringLiteral("Exportar a ") + opciones[i] + QStringLiteral("."));
        ol->addWidget(optExportar[i]);
    }
    optExportar[0]->setChecked(true);
    nButton1 = b.boton(this, {QStringLiteral("nButton1"), QStringLiteral("Formato de fecha")});
    nButton1->setToolTip(QStringLiteral("Formato de fecha al filtrar en consultas SQL."));
    nButton1->setVisible(tEthernet::NoClave());
    connect(nButton1, &nButton::Click, this, [] { Sql::sqlDateShow(QDate::currentDate()); });

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Generate_Cancel);
    nNavigation1->setMinimumHeight(45);
    connect(nNavigation1, &nNavigation::Click, this, [this](int& boton) { pulsado(boton); });

    auto* estado = new QHBoxLayout;
    estado->addWidget(fraExportar);
    estado->addWidget(nButton1);
    estado->addStretch();
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(RichTextBox1[0]);
    lay->addWidget(Text1);
    lay->addWidget(RichTextBox1[1], 1);
    lay->addLayout(estado);
    lay->addWidget(nNavigation1);
    b.terminar();
    // Room for two text lines plus 4 pixels: a line spacing of 16 gives a minimum of 36.
    Text1->setMinimumHeight(2 * QFontMetrics(Text1->font()).lineSpacing() + 4);
}

// Each showing reloads the statement kept under LASTSQL, replacing what is in the box, except
// during a run, when the box is left alone. The console is created on the first showing only.
void UT_CONSQL::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_ejecutando) return;
    RichTextBox1[0]->setPlainText(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("LASTSQL")));
    RichTextBox1[0]->setFocus();
    if (!m_consulta) {
        m_consulta = std::make_unique<ConsultaSql>(kv::cnn());
        // Opened once the window is on screen, from its event loop: it answers meanwhile.
        QTimer::singleShot(0, this, [this] { abreConsola(); });
    }
}

// The console's connection, opened as the window first shows: the bar offers only "Cancelar"
// meanwhile. When it cannot open the user is told now, and again at each run.
void UT_CONSQL::abreConsola()
{
    // The call arrives from the event loop, so the state may have changed since it was queued: a
    // run may have started, or the console may be gone or already open.
    if (m_ejecutando || m_abriendo || !m_consulta || m_consulta->abierta()) return;
    m_abriendo = true;
    m_cancelar = false;
    nNavigation1->setStyle(Cancel_Only);
    Text1->setCaption(QStringLiteral("Abriendo la consola en el servidor..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window may be destroyed while abre() works. The guarded pointer turns null then, and no
    // member may be touched after that.
    const QPointer<UT_CONSQL> self(this);
    const bool abierta = m_consulta->abre(&m_cancelar);
    QApplication::restoreOverrideCursor();
    if (!self) return;
    m_abriendo = false;
    // Taken before m_cancelar is reset. A cancel that came too late, with the connection already
    // open, does not count as a cancelled opening.
    const bool cancelada = !abierta && m_cancelar;
    m_cancelar = false;
    nNavigation1->setStyle(Generate_Cancel);
    Text1->setCaption(cancelada ? QStringLiteral("Apertura cancelada") : QString());
    // A close requested during the opening was refused by closeEvent; with m_abriendo now false it
    // goes through, and no message is shown.
    if (m_cerrar) {
        close();
        return;
    }
    if (cancelada) kv::MsgBox(ConsultaSql::aperturaCancelada(), kv::vbInformation, ConsultaSql::titulo());
}

// "Cancelar" depends on the state: during an opening or a run it just raises m_cancelar, which
// ConsultaSql was given by address, and the window stays; when idle it closes the window.
void UT_CONSQL::pulsado(int boton)
{
    if (boton == NavGenerate) {
        if (m_ejecutando || m_abriendo) return;
        m_cancelar = false;
        nNavigation1->setStyle(Cancel_Only);
        Generar();
        nNavigation1->setStyle(Generate_Cancel);
    } else if (boton == navcancel) {
        m_cancelar = true;
        if (m_abriendo) {
            Text1->setCaption(QStringLiteral("Cancelando la apertura..."));
        } else if (m_ejecutando) {
            Text1->setCaption(QString());
        } else {
            close();
        }
    }
}

ConsultaSql::Resultado UT_CONSQL::Generar()
{
    m_ejecutando = true;
    Text1->setCaption(QString());
    RichTextBox1[1]->clear();
    const ConsultaSql::Salida salida = optExportar[1]->isChecked()   ? ConsultaSql::Reporte
                                       : optExportar[2]->isChecked() ? ConsultaSql::Excel
                                                                     : ConsultaSql::Ninguno;
    // The bar's own progress strip follows the rows.
    const QPointer<UT_CONSQL> self(this);
    // The callbacks hold the guarded pointer instead of this, so a progress step that arrives
    // after the window is destroyed does nothing.
    kv::maintenance::AvanceConsulta avance;
    avance.inicio = [self](long total) {
        if (!self) return;
        self->nNavigation1->setFillValue(0);
        self->nNavigation1->setFillMax(total);
        self->nNavigation1->FillShow();
    };
    avance.paso = [self] {
        if (self) self->nNavigation1->FillAdd();
    };
    avance.fin = [self] {
        if (self) self->nNavigation1->FillHide();
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Generar is public and may be called before the window has ever been shown, when showEvent
    // has not yet created the console.
    if (!m_consulta) m_consulta = std::make_unique<ConsultaSql>(kv::cnn());
    const ConsultaSql::Resultado r = m_consulta->Generar(RichTextBox1[0]->toPlainText(), salida, &m_cancelar, avance);
    QApplication::restoreOverrideCursor();
    if (!self) return r;
    m_ejecutando = false;
    m_cancelar = false;
    // The busy flag is already down, so closeEvent accepts this time. The table is not put in the
    // box, but the caller still receives it.
    if (m_cerrar) {
        close();
        return r;
    }
    RichTextBox1[1]->setPlainText(r.tabla);
    Text1->setCaption(r.texto);
    return r;
}

// While busy, the close becomes a stop request: the event is ignored, m_cancelar asks the work to
// end, and m_cerrar makes abreConsola or Generar close the window when it returns. When idle, the
// console is released and the result file deleted before the form is ended.
void UT_CONSQL::closeEvent(QCloseEvent* e)
{
    if (m_ejecutando || m_abriendo) {
        m_cancelar = true;
        m_cerrar = true;
        e->ignore();
        return;
    }
    e->accept();
    m_consulta.reset();
    QFile::remove(ConsultaSql::archivoResultado());
    mEngine::Terminar(this);
}
