/*
 * Shows the worked rest days or holidays of one date and saves which of them are authorised. Date
 * moves end in refill(), which puts the date in the box; RefillDescansos() then reads it back from
 * there, queries DescansosLaborados with m_modo and rebuilds the grid. m_fecha holds the date of
 * the last load that succeeded, and Grabar() saves under it rather than under the date in the box.
 * The mode has to be set before a load, since the queries and the save all take it.
 */
#include "attendance/PRO_DESAUTORIZA.h"

#include "attendance/DescansosLaborados.h"
#include "controls/nBarra.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/MsgBox.h"

PRO_DESAUTORIZA::PRO_DESAUTORIZA(QWidget* parent) : PRO_HORASEXTRASAUT(Variante::Descansos, parent)
{
    setObjectName(QStringLiteral("PRO_DESAUTORIZA"));
    setWindowTitle(QStringLiteral("Autorización de descansos laborados"));
    nFrame2->setCaption(QStringLiteral("Descansos laborados autorizados"));
}

// The mode is stored before refill(), because the load for today's date already queries with it.
void PRO_DESAUTORIZA::setVupsi(int modo)
{
    m_modo = modo;
    nFrame2->setCaption(modo == 1 ? QStringLiteral("Descansos laborados autorizados") : QStringLiteral("Festivos laborados autorizados"));
    if (modo != 1) setWindowTitle(QStringLiteral("Autorización de festivos laborados"));
    refill(QDate::currentDate());
}

void PRO_DESAUTORIZA::refill(const QDate& fecha)
{
    ntxtFecha->setText(fecha);
    RefillDescansos();
}

void PRO_DESAUTORIZA::RefillDescansos()
{
    const QDate d = fechaCaja();
    if (!d.isValid()) return;
    QString cc = nText2->Text().toString(), dep = nText3->Text().toString();
    bool ok = false;
    const QList<DescansosLaborados::FilaDL> filas = DescansosLaborados::RefillDescansos(m_modo, d, cc, dep, m_grupos, &ok);
    // The query takes cc and dep as variables, and their values go back to the boxes even when it
    // fails. A failed load stops after that, so the old rows and m_fecha still belong together.
    nText2->setText(cc);
    nText3->setText(dep);
    if (!ok) return;
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    nGrid1->setRows(long(filas.size()));
    long r = 0;
    for (const DescansosLaborados::FilaDL& f : filas) {
        ++r;
        nGrid1->setTextMatrix(r, ColEmpleado, qlonglong(f.empleado));
        nGrid1->setTextMatrix(r, ColNombre, f.nombre);
        nGrid1->setTextMatrix(r, ColTurno, f.turno);
        // The overtime columns of the base window are reused: ColHExtras carries the incidence and
        // ColMotivo the time of the last change, blank when there is none.
        nGrid1->setTextMatrix(r, ColHExtras, f.incidencia);
        nGrid1->setTextMatrix(r, ColAut, f.autorizado);
        nGrid1->setTextMatrix(r, ColUsuario, f.usuario);
        nGrid1->setTextMatrix(r, ColMotivo, f.modificado.isValid() ? f.modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString());
    }
    nGrid1->setReDraw(true);
    ntxtFecha->setModificado(false);
    m_fecha = d; // the modified mark stays as it was
    nBarra1->Refresh();
}

bool PRO_DESAUTORIZA::Grabar()
{
    ntxtFecha->setModificado(false);
    QList<QPair<long, bool>> marcas;
    // Only rows whose authorisation cell was changed are collected, and this must happen before
    // RefillDescansos() clears the grid.
    if (empleadoDe(1) > 0)
        for (long r = 1; r <= nGrid1->Rows(); ++r)
            if (empleadoDe(r) > 0 && nGrid1->CellModificado(r, ColAut)) marcas.append({empleadoDe(r), nGrid1->TextMatrix(r, ColAut).toBool()});
    const bool ok = DescansosLaborados::grabar(m_modo, m_fecha, marcas);
    RefillDescansos();
    marcar(false);
    return ok;
}

// Deletes without reloading the grid; borrarRegistros() is the same deletion followed by a reload.
void PRO_DESAUTORIZA::retirar(const QDate& fecha, long empleado)
{
    DescansosLaborados::borrarRegistros(m_modo, fecha, empleado);
}

void PRO_DESAUTORIZA::borrarRegistros(const QDate& fecha, long empleado)
{
    retirar(fecha, empleado);
    RefillDescansos();
}

bool PRO_DESAUTORIZA::Reporte()
{
    return DescansosLaborados::Reporte(m_modo, fechaCaja());
}

void PRO_DESAUTORIZA::siguiente()
{
    const QDate d = DescansosLaborados::siguiente(fechaCaja());
    // With no later date the move falls back to ultimo(), which loads nothing if that date is
    // already in the box.
    if (!d.isValid()) {
        ultimo();
        return;
    }
    refill(d);
}

void PRO_DESAUTORIZA::anterior()
{
    const QDate d = DescansosLaborados::anterior(fechaCaja());
    if (!d.isValid()) {
        primero();
        return;
    }
    refill(d);
}

void PRO_DESAUTORIZA::primero()
{
    const QDate d = DescansosLaborados::primero();
    if (!d.isValid()) {
        ntxtFecha->setText(QDate::currentDate());
        return;
    }
    if (d != fechaCaja()) refill(d);
}

void PRO_DESAUTORIZA::ultimo()
{
    const QDate d = DescansosLaborados::ultimo();
    if (d.isValid() && d != fechaCaja()) refill(d);
}

void PRO_DESAUTORIZA::validarFecha(const QDate& fecha)
{
    if (modificado()
        && kv::MsgBox(QStringLiteral("¿Desea actualizar registro?"), kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2) == kv::vbYes)
        Grabar();
    // Grabar() may have reloaded the grid and moved m_fecha, so the comparison comes after the
    // question.
    if (fecha == m_fecha) return;
    if (!DescansosLaborados::hayDias(fecha)) {
        vaciar();
        nGrid1->setRow(1);
        m_fecha = fecha;
    }
    refill(fecha);
}
