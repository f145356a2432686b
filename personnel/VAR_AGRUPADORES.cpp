/*
 * Edits the catalogue of groupers one record at a time and prints its listing. The constructor
 * places the key and description boxes with a record bar and connects the bar's signals; from then
 * on the bar drives the work, with a read ending in nBarra1_Leer, a save in nBarra1_Grabar and a
 * print in Reporte. The save takes its values from the boxes through tSqlMake. Reporte uses no
 * window state, so it can run without an open window.
 */
#include "personnel/VAR_AGRUPADORES.h"

#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tCacheEstatus.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>

namespace kv::personnel {

namespace {
const QString kAgrModulo = QStringLiteral("VAR_AGRUPADORES");
}

VAR_AGRUPADORES::VAR_AGRUPADORES(QWidget* parent) : QWidget(parent)
{
    setObjectName(kAgrModulo);
    setWindowTitle(QStringLiteral("Catálogo de agrupadores"));
    resize(ui::px(6600), ui::px(2400));
    ui::Constructor b(this);

    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->move(ui::px(120), ui::px(1500));
    nGetId = b.texto(this, {"nGetId", nText::GetId, "Clave", 1300, 120, 120, 2000, 2, "AGR_CVE"});
    nGetId->setCatalogo(QStringLiteral("AGRUPADORES"));
    frLabel = b.marco(this, {"frLabel", "ALTA: Nuevo registro", 2400, 60, 3000, 360});
    frLabel->hide();
    nText1_0 = b.texto(this, {"nText1_0", nText::Alfabetico, "Descripción", 1300, 120, 600, 6300, 50, "Agr_Desc"});
    b.terminar();

    // Without right 1 the catalogue is read only.
    const bool puede = Usuario().Permiso(1);
    nBarra1->EnableMODIFICAR(puede);
    nGetId->setEditCatalogoNuevos(puede);

    connect(nBarra1, &nBarra::Leer, this, &VAR_AGRUPADORES::nBarra1_Leer);
    connect(nBarra1, &nBarra::Grabar, this, &VAR_AGRUPADORES::nBarra1_Grabar);
    connect(nBarra1, &nBarra::Imprimir, this, &VAR_AGRUPADORES::nBarra1_Imprimir);
    nBarra1->setAdoTabla(QStringLiteral("AGRUPADORES"));
}

// A key with no row yet arrives as sqlInsert, so the ALTA label shows for it and is hidden again
// by the next stored record.
void VAR_AGRUPADORES::nBarra1_Leer(nRecordset&, int& esUpdate)
{
    frLabel->setVisible(esUpdate == sqlInsert);
}

void VAR_AGRUPADORES::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    // The write is done below through tSqlMake, so the statement goes back empty; cancel is what
    // reports that nothing was saved.
    ssql.clear();
    // The new-record key can run past the last one the table holds; refusing it outright keeps
    // grouper 99 from being overwritten by a second save.
    if (nGetId->Text().toLongLong() > 99) {
        kv::MsgBox(QStringLiteral("La clave del agrupador debe estar entre 1 y 99."), kv::vbExclamation);
        cancel = true;
        return;
    }
    tSqlMake m;
    m.Inicializa(QStringLiteral("CATALOGO AGRUPADORES"), esUpdate);
    m.AddKey(nGetId);
    m.Add(nText1_0);
    CacheEstatus().Modificar(tCacheEstatus::Agrupadores);
    // A negative result is a failed write and is passed on as cancel.
    if (m.Execute() < 0) cancel = true;
}

void VAR_AGRUPADORES::nBarra1_Imprimir()
{
    Reporte();
}

void VAR_AGRUPADORES::Reporte()
{
    const QString sql = QStringLiteral("SELECT * FROM [CATALOGO AGRUPADORES] ORDER BY AGR_CVE ASC");
    nRecordset rs;
    // A failed open is put to ManejaError: Retry runs the query again, and another answer leaves
    // before the printer is touched, so no report is left half started.
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        if (ManejaError(kAgrModulo, QStringLiteral("Reporte"), sql) != kv::vbRetry) return;
    }
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Reporte de agrupadores"));
    p.AgregaEncabezado(QStringLiteral("No.     Descripción").leftJustified(40));
    for (; !rs.eof(); rs.moveNext()) {
        // Cancelling only ends the row loop; TerminaReporte still runs to close what IniciaReporte
        // began.
        if (p.Cancelado()) break;
        p.ImprimeFormato(QStringLiteral("###     \\                            \\"), rs.toLong(QStringLiteral("Agr_Cve")),
                         rs.text(QStringLiteral("Agr_Desc")));
    }
    p.TerminaReporte();
}

void VAR_AGRUPADORES::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::personnel
