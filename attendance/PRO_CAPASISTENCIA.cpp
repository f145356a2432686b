/*
 * Builds the mass-capture dialog and drives its steps: read the selection into filters, list the
 * matching employees, then write movements for that list after a confirmation. A run works on
 * m_lista, so the run button opens after a listing and closes again when a selection box, a date,
 * the hour, the kind or the meal changes. CapturaMasiva and its Proceso do the filtering, counting
 * and writing, while this code gathers the options, asks the questions and shows progress. The
 * run's callback keeps events flowing, which is how a close request can reach reject() and stop
 * it.
 */
#include "attendance/PRO_CAPASISTENCIA.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/ui/Constructor.h"
#include "engine/VentanaMasiva.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// The order is that of stxt, and FillGrid maps the same seven positions to the filter fields, so
// moving a caption here means moving its field there.
const char* const kCapCajas[] = {"Nómina", "Centro de costo :", "Departamento :", "No de empleado :", "Clase laboral :", "Turno :",
                                 "Puesto :"};

// Numbers the items from 1 in the order given and selects index 1. The selected index is passed on
// as an option code, so reordering a list changes what a run does.
void capLlenar(nText* t, std::initializer_list<const char*> items)
{
    int n = 0;
    for (const char* s : items) t->AddItem(QString::fromUtf8(s), ++n);
    t->setListIndex(1);
}

} // namespace

PRO_CAPASISTENCIA::PRO_CAPASISTENCIA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PRO_CAPASISTENCIA"));
    setWindowTitle(QStringLiteral("Captura masiva de movimientos."));
    setModal(true);
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"lblCaption", "Captura masiva de movimientos."});

    auto* seleccion = kv::masiva::marcoColumna(b, this, QStringLiteral("Selección"));
    QStringList captions;
    for (const char* c : kCapCajas) captions << QString::fromUtf8(c);
    kv::masiva::cajasSeleccion(b, seleccion, captions, stxt, 100);
    for (int i = 0; i < 7; ++i) connect(stxt[i], &nText::Modificado, this, [this] { nButton1[1]->setEnabled(false); });

    auto* movs = b.marco(this, {"", "Movimientos a generar", 0, 0, 0, 0, frCaptionLine});
    nLabel1 = b.etiqueta(movs, {"", "Indicaciones"});
    nText2 = b.texto(movs, {"nText2", nText::ComboDropDown});
    // Slots 4 and 5 never get a control, and clearing the array first leaves them null instead of
    // indeterminate.
    for (nText*& t : nText1) t = nullptr;
    nText1[FechaIni] = b.texto(movs, {"nText1(0)", nText::fecha, "Fecha     del"});
    nText1[FechaFin] = b.texto(movs, {"nText1(1)", nText::fecha, "al"});
    nText1[Hora] = b.texto(movs, {"nText1(2)", nText::hora, "Hora:"});
    nText1[TipoMov] = b.texto(movs, {"nText1(3)", nText::ComboDropDown, "Tipo mov."});
    nText3 = b.texto(movs, {"nText3", nText::ComboDropDown, "Mov. existentes"});
    nCheck2 = b.casilla(movs, {"", "Reemplazar movtos."});
    nCheck1 = b.casilla(movs, {"", "Gen. comedor"});
    nText1[Comida] = b.texto(movs, {"nText1(6)", nText::ComboDropDown, "Tipo mov."});
    auto* ml = new QGridLayout(movs);
    ml->setContentsMargins(6, 24, 6, 6);
    ml->addWidget(nLabel1, 0, 0);
    ml->addWidget(nText2, 0, 1);
    ml->addWidget(nText1[FechaIni], 1, 0);
    ml->addWidget(nText1[FechaFin], 1, 1);
    ml->addWidget(nText1[Hora], 2, 0);
    ml->addWidget(nText1[TipoMov], 2, 1);
    ml->addWidget(nText3, 3, 0);
    ml->addWidget(nCheck2, 3, 1);
    ml->addWidget(nCheck1, 4, 0);
    ml->addWidget(nText1[Comida], 4, 1);

    capLlenar(nText2, {"Sólo empleados que checaron", "Sólo empleados que NO checaron", "TODOS "});
    capLlenar(nText1[Comida], {"Desayuno", "Comida", "Cena"});
    capLlenar(nText1[TipoMov], {"Entrada", "Salida", "Salida a comer", "Regreso de comer"});
    capLlenar(nText3, {"Hora", "Entrada", "Salida", "Salida a comer", "Regreso de comer"});
    nText1[FechaIni]->setText(QDate::currentDate());
    nText1[FechaFin]->setText(QDate::currentDate());
    // The handler uses nButton1[1], which is created further down, so the lists and dates are
    // filled before this connection is made.
    for (int i : {FechaIni, FechaFin, Hora, TipoMov, Comida})
        connect(nText1[i], &nText::Modificado, this, [this] { nButton1[1]->setEnabled(false); });
    nText1[Comida]->setEnabledProperty(false);
    connect(nCheck1, &nCheck::Click, this, [this] { nText1[Comida]->setEnabledProperty(nCheck1->Value()); });

    nGrid1 = kv::masiva::rejillaEmpleados(b, this,
                                          {{QStringLiteral("Clave"), 70}, {QStringLiteral("Nombre"), 210}, {QStringLiteral("Turno"), 50},
                                           {QStringLiteral("CCto"), 0}, {QStringLiteral("Dep"), 0}, {QStringLiteral("Corrido"), 0}, {QString(), 50}});
    auto* nLabel2 = b.etiqueta(this, {"", "Registros"});
    lblRegs = b.etiqueta(this, {"", "0"});
    pb1 = new QProgressBar(this);
    pb1->hide();

    nButton1[0] = b.boton(this, {});
    nButton1[0]->setButtonStyle(GenerateButton);
    nButton1[1] = b.boton(this, {});
    nButton1[1]->setButtonStyle(OkButton);
    nButton1[2] = b.boton(this, {});
    nButton1[2]->setButtonStyle(ExitButton);
    nButton1[1]->setEnabled(false);
    // FillGrid ends by disabling the run button, so habilitarAceptar has to come after it.
    connect(nButton1[0], &nButton::Click, this, [this] {
        FillGrid();
        habilitarAceptar();
    });
    connect(nButton1[1], &nButton::Click, this, [this] {
        Generar();
        habilitarAceptar();
    });
    connect(nButton1[2], &nButton::Click, this, &QDialog::reject);

    // The answer is true while m_modoAviso is still 1 after the message; once it changes, the
    // filling is told to stop reporting.
    avisoSinTurno = [this](long ntrab) {
        RutinasAsistencia::SendErrMsg(QStringLiteral("El empleado ") + QString::number(ntrab)
                                          + QStringLiteral(" no tiene turno asignado y será ignorado"),
                                      m_modoAviso);
        return m_modoAviso == 1;
    };

    kv::masiva::armar(this, {lblCaption, {seleccion, movs}, nGrid1, nullptr, nLabel2, lblRegs, pb1, {}, {nButton1[0], nButton1[1], nButton1[2]}});
    b.terminar();
    resize(820, 560);
}

// Box 3 is the employee number. exec() blocks until the window closes, and the result is true
// however it was closed, so it does not tell the caller whether movements were written.
bool PRO_CAPASISTENCIA::Doit(int, long empleado)
{
    stxt[3]->setText(QString::number(empleado));
    exec();
    return true;
}

// campos points at the filter fields in the order of stxt, so one loop reads the boxes and another
// writes the resulting texts back. A listing that fails returns before the boxes, m_lista or the
// grid are touched.
void PRO_CAPASISTENCIA::FillGrid()
{
    RolMasiva::Filtros f;
    QString* campos[] = {&f.nomina, &f.ccto, &f.depto, &f.empleado, &f.clase, &f.turno, &f.puesto};
    for (int i = 0; i < 7; ++i) *campos[i] = stxt[i]->Text().toString();
    bool ok = false;
    m_modoAviso = 1; // each filling reports again until the user silences it
    const QList<CapturaMasiva::Empleado> lista = CapturaMasiva::FillGrid(f, avisoSinTurno, kv::FiltroEmpleados::Derechos::sesion(), &ok);
    if (!ok) return;
    for (int i = 0; i < 7; ++i) stxt[i]->setText(*campos[i]);
    m_lista = lista;
    nGrid1->setReDraw(false);
    nGrid1->setRows(long(m_lista.size()));
    long r = 0;
    for (const CapturaMasiva::Empleado& e : m_lista) {
        ++r;
        nGrid1->setTextMatrix(r, 1, qlonglong(e.ntrab));
        nGrid1->setTextMatrix(r, 2, e.nombre);
        nGrid1->setTextMatrix(r, 3, e.turno);
        nGrid1->setTextMatrix(r, 4, e.ccto);
        nGrid1->setTextMatrix(r, 5, e.dep);
        nGrid1->setTextMatrix(r, 7, e.puesto);
    }
    if (r > 0) nGrid1->setRow(1);
    nGrid1->setReDraw(true);
    // The Mexican locale groups the digits, so 12345 shows as 12,345; an empty listing leaves the
    // caption blank.
    lblRegs->setCaption(r > 0 ? QLocale(QLocale::Spanish, QLocale::Mexico).toString(qlonglong(r)) : QString());
    // The fill set the boxes' texts: the run stays enabled only through habilitarAceptar.
    nButton1[1]->setEnabled(false);
}

// This method can open the run button but not close it; closing is left to FillGrid and the change
// handlers. A first entry numbered 0 counts as nothing listed.
void PRO_CAPASISTENCIA::habilitarAceptar()
{
    if (!m_lista.isEmpty() && m_lista.first().ntrab > 0) nButton1[1]->setEnabled(true);
}

CapturaMasiva::Opciones PRO_CAPASISTENCIA::opciones() const
{
    CapturaMasiva::Opciones op;
    op.ini = nText1[FechaIni]->Text().toDate();
    op.fin = nText1[FechaFin]->Text().toDate();
    const QString hora = nText1[Hora]->Text().toString().trimmed();
    // An empty hour becomes -1 to keep it apart from a typed 0; Generar tests for the negative
    // value.
    op.hora = hora.isEmpty() ? -1 : hora.toInt();
    op.tipo = nText1[TipoMov]->ListIndex();
    op.fuente = nText3->ListIndex();
    op.reemplazar = nCheck2->Value();
    op.comedor = nCheck1->Value();
    op.comida = nText1[Comida]->ListIndex();
    return op;
}

// The checks go from the period to the blank hour, the list, the count and the final question, and
// a refusal at one of them returns false before anything is written. Once procesar has run the
// result is true, even if the run was cancelled or failed.
bool PRO_CAPASISTENCIA::Generar()
{
    const CapturaMasiva::Opciones op = opciones();
    const int modo = nText2->ListIndex();
    if (op.ini > op.fin) {
        kv::MsgBox(QStringLiteral("La fecha inicial del periodo no puede ser mayor a la final. Favor de corregir."), kv::vbExclamation);
        nText1[FechaIni]->setFocus();
        return false;
    }
    // With no hour, mode 1 without replacement goes on unasked; mode 2 or 3, or a checked
    // replacement, brings the question, with No as the default button.
    if (op.hora < 0 && (modo > 1 || op.reemplazar)
        && kv::MsgBox(QStringLiteral("No ha indicado la hora que desea generar. ¿Está seguro que desea reemplazar las horas por valores vacíos?"),
                      kv::vbQuestion | kv::vbYesNo | kv::vbDefaultButton2)
               != kv::vbYes)
        return false;
    if (m_lista.isEmpty()) {
        kv::MsgBox(QStringLiteral("No ha cargado los empleados a los que les desea generar movimientos. Por favor presione el botón generar."),
                   kv::vbExclamation);
        return false;
    }
    // The question names the employees the run changes, not the rows of the list.
    QStringList causas;
    const long empleados = m_proceso.contar(modo, m_lista, op, &causas);
    if (empleados < 0 || kv::masiva::sinEmpleados(empleados, causas)) return false;
    if (kv::MsgBox(kv::masiva::preguntaEmpleados(QStringLiteral("¿Generar movimientos?"), empleados),
                   kv::vbQuestion | kv::vbYesNo | kv::vbDefaultButton2)
        != kv::vbYes)
        return false;
    // reject() reads m_corriendo while the callback pumps events, so it is raised before the run
    // starts. Clearing m_cancelar keeps an earlier cancellation from stopping this run.
    m_corriendo = true;
    m_cancelar = false;
    pb1->setMaximum(int(m_lista.size()));
    pb1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // processEvents repaints the bar and lets a close click be handled in the middle of the run;
    // the returned false then tells procesar to stop.
    const CapturaMasiva::Resultado r = m_proceso.procesar(modo, m_lista, op, [this](int i, int) {
        pb1->setValue(i);
        QCoreApplication::processEvents();
        return !m_cancelar;
    });
    QApplication::restoreOverrideCursor();
    pb1->hide();
    m_corriendo = false;
    // A failure was told by the reporter as it happened; the closing says how far the run got.
    kv::masiva::cierre(r.empleados, r.ok, r.cancelado);
    return true;
}

// The exit button, Escape and the window's close box all arrive here. During a run the dialog has
// to stay open, because the callback still uses its progress bar and flags, so the request is just
// recorded.
void PRO_CAPASISTENCIA::reject()
{
    // Closing during a run stops it after the employee in hand.
    if (m_corriendo) {
        m_cancelar = true;
        return;
    }
    QDialog::reject();
}
