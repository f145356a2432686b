/*
 * Lists employees by seven filters or from a CSV file and moves their movements from one date to
 * another. FillGrid and leerCsv both hand their result to mostrar, which replaces m_lista and the
 * grid together; Traspasar then works on m_lista, not on the grid cells. The options are read from
 * the boxes by opciones() when the employees are counted and again when the run starts. While a
 * run is on, m_corriendo and m_cancelar connect reject() with the progress callback, so closing
 * becomes a request to stop.
 */
#include "attendance/PRO_TRAASISTENCIA.h"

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
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
// The order is a contract: these captions label stxt[0] to stxt[6], FillGrid pairs the same
// indexes with the filter fields, and Doit writes the employee into stxt[3].
const char* const kTraCajas[] = {"Nómina", "Centro de costo :", "Departamento :", "No de empleado :", "Clase laboral :", "Turno :",
                                 "Puesto :"};
}

PRO_TRAASISTENCIA::PRO_TRAASISTENCIA(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PRO_TRAASISTENCIA"));
    setWindowTitle(QStringLiteral("Traspasar movimientos"));
    setModal(true);
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"lblCaption", "Traspasar movimientos"});

    auto* seleccion = kv::masiva::marcoColumna(b, this, QStringLiteral("Selección"));
    QStringList captions;
    for (const char* c : kTraCajas) captions << QString::fromUtf8(c);
    kv::masiva::cajasSeleccion(b, seleccion, captions, stxt, 100);

    auto* movs = kv::masiva::marcoColumna(b, this, QStringLiteral("Movimientos a traspasar"));
    nText1[0] = b.texto(movs, {"", nText::fecha, "Fecha entrada"});
    nText1[1] = b.texto(movs, {"", nText::fecha, "Fecha de salida"});
    nLabel1 = b.etiqueta(movs, {"", "Opciones adicionales"});
    nCheck2 = b.casilla(movs, {"", "Reemplazar movtos."});
    nCheck1 = b.casilla(movs, {"", "NO borrar movimiento de entrada"});
    nCheck3 = b.casilla(movs, {"", "Si el movimiento de entrada no existe generar un movimiento aleatorio para la salida"});
    for (QWidget* w : std::initializer_list<QWidget*>{nText1[0], nText1[1], nLabel1, nCheck2, nCheck1, nCheck3}) movs->layout()->addWidget(w);
    // Source and target both start as today, so the user has to change at least one of them to
    // name two different dates.
    nText1[0]->setText(QDate::currentDate());
    nText1[1]->setText(QDate::currentDate());

    nButton2 = b.boton(this, {"", "Cargar listado"});
    nButton2->setMinimumSize(130, 25);
    // Grid columns count from 1 in mostrar, so the untitled seventh column is the one that
    // receives puesto. Columns 4 to 6 have width 0.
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
    connect(nButton1[0], &nButton::Click, this, &PRO_TRAASISTENCIA::FillGrid);
    connect(nButton1[1], &nButton::Click, this, &PRO_TRAASISTENCIA::Traspasar);
    // reject is virtual, so this connection reaches the override below and respects a run in
    // progress.
    connect(nButton1[2], &nButton::Click, this, &QDialog::reject);
    connect(nButton2, &nButton::Click, this, [this] {
        if (const QString f = kv::masiva::pideCsv(this); !f.isEmpty()) leerCsv(f);
    });
    kv::masiva::armar(this, {lblCaption, {seleccion, movs}, nGrid1, nButton2, nLabel2, lblRegs, pb1, {}, {nButton1[0], nButton1[1], nButton1[2]}});
    b.terminar();
    resize(900, 580);
}

// The first argument has no effect. The employee is only put in its filter box; the list stays as
// it was until the user presses the list button. exec() blocks until the dialog closes.
bool PRO_TRAASISTENCIA::Doit(int, long empleado)
{
    stxt[3]->setText(QString::number(empleado));
    exec();
    return true;
}

// Keeps m_lista and the rows in step: row r shows m_lista[r - 1]. Redrawing is off while the cells
// are filled, so a long list is not painted cell by cell.
void PRO_TRAASISTENCIA::mostrar(const QList<CapturaMasiva::Empleado>& lista)
{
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
    // An empty list leaves the count blank instead of 0; 12345 rows read as "12,345".
    lblRegs->setCaption(r > 0 ? QLocale(QLocale::Spanish, QLocale::Mexico).toString(qlonglong(r)) : QString());
}

void PRO_TRAASISTENCIA::FillGrid()
{
    RolMasiva::Filtros f;
    // Pointers into f in the order of stxt, so that one loop reads the boxes and another writes
    // them back.
    QString* campos[] = {&f.nomina, &f.ccto, &f.depto, &f.empleado, &f.clase, &f.turno, &f.puesto};
    for (int i = 0; i < 7; ++i) *campos[i] = stxt[i]->Text().toString();
    bool ok = false;
    // Lives outside the lambda so that its value carries over from one warning to the next; the
    // callback answers true while it is still 1 after the message.
    int modo = 1;
    const auto aviso = [&modo](long ntrab) {
        RutinasAsistencia::SendErrMsg(QStringLiteral("El empleado ") + QString::number(ntrab)
                                          + QStringLiteral(" no tiene turno asignado y será ignorado"),
                                      modo);
        return modo == 1;
    };
    const QList<CapturaMasiva::Empleado> lista = CapturaMasiva::FillGrid(f, aviso, kv::FiltroEmpleados::Derechos::sesion(), &ok);
    // On failure the previous list, its rows and the boxes stay untouched.
    if (!ok) return;
    for (int i = 0; i < 7; ++i) stxt[i]->setText(*campos[i]);
    mostrar(lista);
}

// The list is replaced even when the reading fails, by whatever was read until then. The rejected
// rows are told only after a successful reading.
void PRO_TRAASISTENCIA::leerCsv(const QString& archivo)
{
    QList<CapturaMasiva::Empleado> lista;
    QStringList rechazados;
    const bool ok = TraspasoMovimientos::leerCsv(archivo, &lista, &rechazados);
    mostrar(lista);
    if (ok && !rechazados.isEmpty())
        kv::MsgBox(QStringLiteral("Los siguientes renglones del archivo no son empleados que pueda traspasar y no se listaron:\n")
                       + rechazados.join(QStringLiteral(", ")),
                   kv::vbExclamation);
}

TraspasoMovimientos::Opciones PRO_TRAASISTENCIA::opciones() const
{
    TraspasoMovimientos::Opciones op;
    op.origen = nText1[0]->Text().toDate();
    op.destino = nText1[1]->Text().toDate();
    op.reemplazar = nCheck2->Value();
    op.conservar = nCheck1->Value();
    op.generar = nCheck3->Value();
    return op;
}

bool PRO_TRAASISTENCIA::Traspasar()
{
    if (m_lista.isEmpty()) {
        kv::MsgBox(QStringLiteral("No han cargado los empleados a los que les desea generar movimientos. Por favor presione el botón generar."),
                   kv::vbExclamation);
        return false;
    }
    // The question names the employees the transfer changes, not the rows of the list.
    QStringList causas;
    // A negative count ends here without a question; causas is handed to sinEmpleados along with
    // the count.
    const long empleados = m_proceso.contar(m_lista, opciones(), &causas);
    if (empleados < 0 || kv::masiva::sinEmpleados(empleados, causas)) return false;
    // The second button, No, is the default, so a stray Enter does not start the transfer.
    if (kv::MsgBox(kv::masiva::preguntaEmpleados(QStringLiteral("¿Generar movimientos?"), empleados),
                   kv::vbQuestion | kv::vbYesNo | kv::vbDefaultButton2)
        != kv::vbYes)
        return false;
    m_corriendo = true;
    // Cleared before the run: a value left by an earlier cancelled run would stop this one at its
    // first callback.
    m_cancelar = false;
    pb1->setMaximum(int(m_lista.size()));
    pb1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TraspasoMovimientos::Resultado r = m_proceso.ProcesarMovimientos(m_lista, opciones(), [this](int i, int) {
        pb1->setValue(i);
        // Lets the click on the exit button or the Esc key arrive during the loop; without it
        // reject() could not set m_cancelar before the run ended.
        QCoreApplication::processEvents();
        return !m_cancelar;
    });
    QApplication::restoreOverrideCursor();
    pb1->hide();
    m_corriendo = false;
    // A failure was told by the reporter as it happened; the closing says how far the run got.
    const QString cierre = r.cancelado ? QStringLiteral("Traspaso cancelado.")
                           : !r.ok     ? QStringLiteral("El traspaso se detuvo por un error.")
                                       : QStringLiteral("Traspado terminado.");
    kv::MsgBox(kv::masiva::cierreEmpleados(cierre, r.copiados + r.generados), r.ok ? kv::vbInformation : kv::vbExclamation);
    return true;
}

// Esc, the exit button and the window's close box end up here. During a run the dialog stays open
// and only m_cancelar is raised; once the run has finished, closing works as usual.
void PRO_TRAASISTENCIA::reject()
{
    // Closing during a run stops it after the employee in hand.
    if (m_corriendo) {
        m_cancelar = true;
        return;
    }
    QDialog::reject();
}
