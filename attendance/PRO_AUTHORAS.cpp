/*
 * Shows and saves the authorised overtime of one date, a row per employee, on top of the window it
 * derives from. refill loads a date and clears the modified marks; Grabar later collects the rows
 * marked since then and passes them to HorasExtrasFecha, which does the reading and writing.
 * validarFecha offers to save pending changes before it loads another date.
 */
#include "attendance/PRO_AUTHORAS.h"

#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

PRO_AUTHORAS::PRO_AUTHORAS(QWidget* parent) : PRO_HORASEXTRASAUT(Variante::Simple, parent)
{
    setObjectName(QStringLiteral("PRO_AUTHORAS"));
    setWindowTitle(QStringLiteral("Autorización de horas extras"));
    ntext1[1]->setFiltroUsuario(ConfigEmpresa().TIPOPERMISOS == 0 ? Usuario().PermisosSupevisores() : Usuario().PermisosSupevisoresEmpleados());
    mButton5->setVisible(Usuario().Permiso(7));
    // A virtual call in a constructor reaches this class's own refill; the base part is already
    // built, so the grid exists.
    refill(QDate::currentDate());
}

void PRO_AUTHORAS::refill(const QDate& fecha)
{
    bool ok = false;
    const QList<HorasExtrasFecha::FilaHE> filas = HorasExtrasFecha::refillSimple(fecha, &ok);
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    // One row more than the data: three employees give four rows, and an empty date gives a single
    // blank one.
    nGrid1->setRows(long(filas.size()) + 1);
    long r = 0;
    for (const HorasExtrasFecha::FilaHE& f : filas) {
        ++r;
        nGrid1->setTextMatrix(r, ColSEmpleado, qlonglong(f.empleado));
        nGrid1->setTextMatrix(r, ColSNombre, f.nombre);
        nGrid1->setTextMatrix(r, ColSHoras, f.horas);
        nGrid1->setTextMatrix(r, ColSUsuario, f.usuario);
        nGrid1->setTextMatrix(r, ColSMotivo, f.motivoTexto);
        // A motive of 0 is shown as blank, which toLongLong in Grabar turns back into 0.
        nGrid1->setTextMatrix(r, ColSMotivoClave, f.motivo > 0 ? QVariant(f.motivo) : QVariant(QString()));
    }
    nGrid1->setReDraw(true);
    ntxtFecha->setText(fecha);
    // Cleared after setText, so that the date put in by the program does not pass for one typed by
    // the user.
    ntxtFecha->setModificado(false);
    m_fecha = fecha;
    marcar(false);
    nBarra1->Refresh();
}

bool PRO_AUTHORAS::Grabar()
{
    ntxtFecha->setModificado(false);
    QList<HorasExtrasFecha::Cambio> cambios;
    QList<long> filas;
    // Without an employee in the first row the grid counts as empty and is not scanned.
    if (empleadoDe(1) > 0)
        for (long r = 1; r <= nGrid1->Rows(); ++r) {
            if (empleadoDe(r) <= 0) continue;
            if (!(nGrid1->CellModificado(r, ColSEmpleado) || nGrid1->CellModificado(r, ColSHoras) || nGrid1->CellModificado(r, ColSMotivo)))
                continue;
            cambios.append({empleadoDe(r), nGrid1->TextMatrix(r, ColSHoras).toDouble(), int(nGrid1->TextMatrix(r, ColSMotivoClave).toLongLong())});
            filas << r;
        }
    // Nothing to save counts as success.
    if (cambios.isEmpty()) return true;
    const bool ok = HorasExtrasFecha::grabarSimple(fechaCaja(), cambios, m_guardas);
    // When the date itself is refused, the return comes before the marks are cleared, so the same
    // rows are collected again at the next attempt.
    if (!ok && (m_guardas.pasadaAlGrabar(fechaCaja()) || m_guardas.fueraPeriodo(fechaCaja()))) return false;
    // The saved rows stay on screen with their marks cleared.
    for (long r : filas)
        for (int c : {ColSEmpleado, ColSNombre, ColSHoras, ColSMotivo}) nGrid1->setCellModificado(r, c, false);
    marcar(false);
    return ok;
}

void PRO_AUTHORAS::borrarRegistros(const QDate& fecha, long empleado)
{
    HorasExtrasFecha::borrarRegistros(fecha, empleado, m_guardas);
}

bool PRO_AUTHORAS::Reporte()
{
    return HorasExtrasFecha::ReporteSimple(fechaCaja());
}

void PRO_AUTHORAS::validarFecha(const QDate& fecha)
{
    // The default button is No. Answering No goes on to the new date, and the pending changes are
    // dropped.
    if (modificado()
        && kv::MsgBox(QStringLiteral("¿Desea actualizar registro?"), kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2) == kv::vbYes)
        Grabar();
    if (!HorasExtrasFecha::tieneAutorizadas(fecha)) {
        vaciar();
        return;
    }
    refill(fecha);
}
