// The synchronisation window's database tab, wired to the database run.
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tUsuarios.h"
#include "payroll/sync/CorridaBase.h"
#include "payroll/sync/UT_IMPNOMI.h"

#include <QPointer>

namespace kv::payroll {

namespace corridaVentana {

// A company of type "A" shows its file path alone; the others read like "SERVIDOR:host:port BD:
// name", with the port present only when servidor carries one.
QString baseDeDatos(const EmpresaCorrida& e)
{
    if (e.tipoBd == QLatin1String("A")) return e.nomina;
    return QStringLiteral("SERVIDOR:") + e.servidor + QStringLiteral(" BD: ") + e.nomina;
}

// Grid rows count from 1 and the list from 0, so row 1 shows empresas[0]. It runs when the window
// loads and again after a run, when estatus holds each company's outcome.
void llenaEmpresas(UT_IMPNOMI& w, const QList<EmpresaCorrida>& empresas)
{
    w.nGrid3->setRows(long(empresas.size()));
    for (int i = 0; i < empresas.size(); ++i) {
        const long r = i + 1;
        w.nGrid3->setTextMatrix(r, 1, empresas[i].nombre);
        w.nGrid3->setTextMatrix(r, 2, baseDeDatos(empresas[i]));
        w.nGrid3->setTextMatrix(r, 3, empresas[i].estatus);
        w.nGrid3->setTextMatrix(r, 4, empresas[i].clave);
    }
}

OpcionesCorrida opcionesDe(UT_IMPNOMI& w)
{
    OpcionesCorrida o;
    o.soloEmpleados = w.nCheck1->Value();
    o.soloVigentes = w.nCheck2->Value();
    for (size_t i = 0; i < 6; ++i) o.filtros[i] = w.nText3[i]->Text().toString().trimmed();
    // List position 1, or no selection, gives 0 (all); position 2 gives 1 (weekly) and position 3
    // gives 2 (biweekly).
    o.periodo = qMax(0, w.nText3[6]->ListIndex() - 1);
    const QVariant baja = w.nText3[7]->Text();
    // A blank box leaves bajasDesde as a null date, so no termination date is set.
    if (baja.isValid() && !baja.toString().trimmed().isEmpty()) o.bajasDesde = nConnection::toDateTime(baja).date();
    o.adicionales = w.Text1->Text().toString().trimmed();
    nText* desf[] = {w.nText4, w.nText5, w.nText6};
    nText* dias[] = {w.nText17, w.nText18, w.nText19};
    nText* pref[] = {w.nText7, w.nText8, w.nText9};
    for (size_t i = 0; i < 3; ++i) {
        o.desfase[i] = desf[i]->Text().toString().trimmed().toDouble();
        o.dias[i] = int(RutinasAsistencia::lVal(dias[i]->Text().toString().trimmed()));
        o.prefijo[i] = pref[i]->Text().toString();
    }
    return o;
}

// Blocks until the run ends. The run object lives on this stack frame, which is why the callbacks
// may hold a reference to it but must not outlive this call.
void corre(UT_IMPNOMI& w)
{
    CorridaBase c;
    c.empresas = CorridaBase::cargarEmpresas();
    c.opciones = opcionesDe(w);
    c.escritor.campoTarjeta = qMax(0, w.nText2->ListIndex() - 1);
    c.escritor.reemplazarClaves = w.nCheck3->isVisibleTo(&w) && w.nCheck3->Value();
    // Pending events are handled during the run, so the window can be destroyed meanwhile. The
    // guarded pointer turns null then, whereas the plain reference w would dangle.
    const QPointer<UT_IMPNOMI> self(&w);
    w.nGrid2->setRows(0);
    c.agregaInfo = [self](const LineaResumen& l) {
        if (self) self->AgregaInfo(l.titulo, l.cuentas.leidos, l.cuentas.insertados);
    };
    c.actualizaInfo = [self, &c](const LineaResumen& l) {
        if (!self) {
            // With the window gone nobody can press cancel or see the result, so the run is asked
            // to stop.
            c.cancelar = true;
            return;
        }
        if (self->nGrid2->Row() >= 1) self->nGrid2->setTextMatrix(self->nGrid2->Row(), 1, l.titulo);
        self->ActualizaInfo(l.cuentas.leidos, l.cuentas.insertados, l.cuentas.actualizados, l.cuentas.errores);
        // The pointer is tested again because the repaint just above may let events run that close
        // the window.
        if (self && self->cancelar) c.cancelar = true;
    };
    c.ImportarBd();
    // Everything below uses w directly, so it may be reached only while the window still exists.
    if (!self) return;
    // The boxes show the selections as the run read them (the user's payroll filter stays shown).
    if (Usuario().NOMINA_FILTRO.trimmed().isEmpty()) w.nText3[0]->setText(c.opciones.filtros[0]);
    for (size_t i = 1; i < 6; ++i) w.nText3[i]->setText(c.opciones.filtros[i]);
    w.Text1->setText(c.opciones.adicionales);
    llenaEmpresas(w, c.empresas);
    for (const QString& e : c.errores) w.AgregarError(e);
    // The cancel request belongs to the run just ended; left set, it would cancel the next one at
    // its first count update.
    w.cancelar = false;
}

} // namespace corridaVentana

void instalaCorridaBase()
{
    UT_IMPNOMI::EnlaceBd e;
    e.cargar = [](UT_IMPNOMI& w) { corridaVentana::llenaEmpresas(w, CorridaBase::cargarEmpresas()); };
    e.correr = [](UT_IMPNOMI& w) { corridaVentana::corre(w); };
    UT_IMPNOMI::setEnlaceBd(e);
}

} // namespace kv::payroll
