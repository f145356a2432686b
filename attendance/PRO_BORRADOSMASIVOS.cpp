/*
 * Deletes in bulk the movements of the ticked kinds for a date range and a selection of employees,
 * with a preview required first. Vista counts what the selection reaches and enables the delete
 * button when there is something to delete; a change in the dates, boxes or texts goes through
 * cambio, which disables it again. Borrar counts once more, asks for confirmation with the number
 * of employees and then runs the deletion. Both steps take their input from seleccion, so they
 * read the controls in the same way.
 */
#include "attendance/PRO_BORRADOSMASIVOS.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/ui/Constructor.h"
#include "core/ui/TamanoFijo.h"
#include "engine/VentanaMasiva.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// The position of a caption is the index of its box in stxt and in Seleccion::stxt, so reordering
// the captions alone would label the wrong filter.
const char* const kBmCajas[] = {"Nómina", "Centro de costo :", "Departamento :", "No de empleado :", "Clase laboral :", "Turno del mov.",
                                "Puesto :"};
// The position is also the index in Seleccion::tipos; a label moved here would have the user tick
// one kind and delete another.
const char* const kBmTipos[] = {"Reloj checador", "Incidencias", "Comedor", "Horas extras"};
} // namespace

PRO_BORRADOSMASIVOS::PRO_BORRADOSMASIVOS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PRO_BORRADOSMASIVOS"));
    setWindowTitle(QStringLiteral("Borrado masivos de movimientos."));
    setModal(true);
    ui::Constructor b(this);
    lblCaption = b.etiqueta(this, {"lblCaption", "Borrado masivos de movimientos."});

    auto* rango = b.marco(this, {"", "Rango de fechas", 0, 0, 0, 0, frCaptionLine});
    // Slot 0 has no box, so the array must be indexed with FechaIni and FechaFin and not looped
    // from 0.
    nText1[0] = nullptr;
    nText1[FechaIni] = b.texto(rango, {"", nText::fecha, "Fecha     del"});
    nText1[FechaFin] = b.texto(rango, {"", nText::fecha, "al"});
    auto* tiposLbl = b.etiqueta(rango, {"", "Tipos de movimientos"});
    auto* rl = new QGridLayout(rango);
    rl->setContentsMargins(6, 34, 6, 6);
    rl->addWidget(nText1[FechaIni], 0, 0);
    rl->addWidget(nText1[FechaFin], 0, 1);
    rl->addWidget(tiposLbl, 1, 0, 1, 2);
    for (int i = 0; i < 4; ++i) {
        nCheck1[i] = b.casilla(rango, {"", QString::fromUtf8(kBmTipos[i])});
        nCheck1[i]->setObjectName(QStringLiteral("nCheck1_%1").arg(i));
        // Two boxes per row below the dates and the label: box 3 goes to row 2 + 3 / 2 = 3, column
        // 3 % 2 = 1.
        rl->addWidget(nCheck1[i], 2 + i / 2, i % 2);
        connect(nCheck1[i], &nCheck::Click, this, [this] {
            // The preview button starts disabled and needs a first click on a kind. That click
            // also withdraws the permission to delete given by an earlier preview.
            nButton1[0]->setEnabled(true);
            cambio();
        });
    }
    for (int i : {FechaIni, FechaFin}) {
        // Set before the signal is connected: cambio uses nButton1[1], which is only created
        // further down.
        nText1[i]->setText(QDate::currentDate());
        // Deleting another range than the one previewed is what a preview exists to prevent.
        connect(nText1[i], &nText::Modificado, this, [this] { cambio(); });
    }

    auto* sel = b.marco(this, {"", "Selección", 0, 0, 0, 0, frCaptionLine});
    auto* sl = new QVBoxLayout(sel);
    sl->setContentsMargins(6, 34, 6, 6);
    for (int i = 0; i < 7; ++i) {
        stxt[i] = b.texto(sel, {"", nText::Seleccion, QString::fromUtf8(kBmCajas[i]), 0, 0, 0, 0, 20});
        stxt[i]->setObjectName(QStringLiteral("stxt%1").arg(i));
        sl->addWidget(stxt[i]);
        connect(stxt[i], &nText::Modificado, this, [this] { cambio(); });
    }

    // The last three columns have width 0, and Vista fills just the first two.
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 0, 0, 0, 0,
                       {{QStringLiteral("Tipo de Movimiento"), 230}, {QStringLiteral("Núm. movs."), 70}, {QStringLiteral("Turno"), 0},
                        {QStringLiteral("ccto"), 0}, {QStringLiteral("dep"), 0}});
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    nGrid1->setAllowSort(false);
    nGrid1->setRows(0);

    nButton1[0] = b.boton(this, {});
    nButton1[0]->setButtonStyle(GenerateButton);
    nButton1[1] = b.boton(this, {});
    nButton1[1]->setButtonStyle(OkButton);
    nButton1[2] = b.boton(this, {});
    nButton1[2]->setButtonStyle(ExitButton);
    nButton1[0]->setEnabled(false);
    nButton1[1]->setEnabled(false);
    connect(nButton1[0], &nButton::Click, this, &PRO_BORRADOSMASIVOS::Vista);
    connect(nButton1[1], &nButton::Click, this, &PRO_BORRADOSMASIVOS::Borrar);
    connect(nButton1[2], &nButton::Click, this, &QDialog::reject);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(rango);
    izquierda->addWidget(sel);
    izquierda->addStretch();
    auto* centro = new QHBoxLayout;
    centro->addLayout(izquierda, 1);
    centro->addWidget(nGrid1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (nButton* boton : nButton1) botones->addWidget(boton);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblCaption);
    lay->addLayout(centro, 1);
    lay->addLayout(botones);
    // the list gets the room the window is meant to give it, and the window keeps the size it
    // opens at (its content does not follow a larger frame)
    nGrid1->setMinimumSize(320, 340);
    b.terminar();
    ui::tamanoFijo(this);
}

namespace {
// Why the selection reaches no movement: none of the ticked kinds within the dates.
QString sinMovimientos(const BorradoMasivo::Seleccion& s)
{
    return QStringLiteral("No hay movimientos de los tipos marcados del %1 al %2 para la selección.")
        .arg(s.ini.toString(QStringLiteral("dd/MM/yyyy")), s.fin.toString(QStringLiteral("dd/MM/yyyy")));
}
} // namespace

void PRO_BORRADOSMASIVOS::cambio()
{
    // Only the button changes. The counts of the last preview stay in the grid until Vista runs
    // again.
    nButton1[1]->setEnabled(false);
}

BorradoMasivo::Seleccion PRO_BORRADOSMASIVOS::seleccion() const
{
    BorradoMasivo::Seleccion s;
    s.ini = nText1[FechaIni]->Text().toDate();
    s.fin = nText1[FechaFin]->Text().toDate();
    for (int i = 0; i < 4; ++i) s.tipos[i] = nCheck1[i]->Value();
    for (int i = 0; i < 7; ++i) s.stxt[i] = stxt[i]->Text().toString();
    return s;
}

void PRO_BORRADOSMASIVOS::Vista()
{
    // A local copy that is not const, because BorradoMasivo::Vista normalises its texts in place
    // and they are written back to the boxes below.
    BorradoMasivo::Seleccion s = seleccion();
    bool ok = false;
    const QList<BorradoMasivo::Conteo> conteos = BorradoMasivo::Vista(s, kv::FiltroEmpleados::Derechos::sesion(), &ok);
    nGrid1->setReDraw(false);
    nGrid1->setRows(long(conteos.size()));
    long r = 0;
    bool algo = false;
    for (const BorradoMasivo::Conteo& c : conteos) {
        ++r;
        nGrid1->setTextMatrix(r, 1, c.etiqueta);
        nGrid1->setTextMatrix(r, 2, qlonglong(c.cuenta));
        // Kinds with a count of 0 are still listed, but at least one count above 0 is needed to
        // allow the deletion.
        algo = algo || c.cuenta > 0;
    }
    nGrid1->setReDraw(true);
    // This must come before the button is enabled: a Modificado signal raised by setText runs
    // cambio, which would disable it again. After a failed read the boxes keep what the user
    // typed.
    if (ok)
        for (int i = 0; i < 7; ++i) stxt[i]->setText(s.stxt[i]);
    // The normalised texts written back are no change of selection.
    nButton1[1]->setEnabled(ok && algo);
    // A selection that reaches no movement is said, not left to a disabled button.
    if (ok && !conteos.isEmpty() && !algo) kv::masiva::sinEmpleados(0, {sinMovimientos(s)}, QStringLiteral("Kronvale"));
}

// Returns true only when the whole deletion succeeded, and then the dialog closes as accepted. A
// refusal, a No or a failure returns false and leaves it open.
bool PRO_BORRADOSMASIVOS::Borrar()
{
    // Keeps the rule of a preview first also for a direct call, which does not go through the
    // button.
    if (!nButton1[1]->isEnabled()) return false;
    BorradoMasivo::Seleccion s = seleccion();
    bool ok = false;
    long empleados = 0;
    // Counted again because the data may have changed since the preview. The counts per kind are
    // ignored here; the call serves for ok, the number of employees in the question, and the texts
    // of s, which the deletion then uses.
    BorradoMasivo::Vista(s, kv::FiltroEmpleados::Derechos::sesion(), &ok, &empleados);
    // ok is tested first, so a failed count is not reported as a selection without movements.
    if (!ok || kv::masiva::sinEmpleados(empleados, {sinMovimientos(s)}, QStringLiteral("Kronvale"))) return false;
    // No is the default button, so pressing Enter out of habit deletes nothing.
    if (kv::MsgBox(kv::masiva::preguntaEmpleados(QStringLiteral("¿Está seguro que desea borrar los movimientos?"), empleados),
                   kv::vbQuestion | kv::vbYesNo | kv::vbDefaultButton2)
        != kv::vbYes)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BorradoMasivo::Resultado r = BorradoMasivo::Borrar(s);
    // Restored before cierre, so that the closing message does not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    // The failure was told by the reporter as it happened; the closing says how far the run got.
    kv::masiva::cierre(r.empleados, r.ok, false, QStringLiteral("Kronvale"));
    if (!r.ok) {
        // After a failure part of the movements may already be gone, so the old preview no longer
        // holds and a new one is required before another attempt.
        cambio();
        return false;
    }
    accept();
    return true;
}
