/*
 * Runs the maintenance window of [CATALOGO TERMINALES], with the record bar in control and this
 * class answering its signals. A read decides whether the new-record label shows, a save is
 * checked and written through tSqlMake, and a print request goes to Reporte. Reporte is static and
 * uses only the shared connection and printer, so it needs no open window.
 */
#include "devices/terminales/VAR_TERMINALES.h"

#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>

namespace kv::devices {

namespace {
const QString kTerModulo = QStringLiteral("VAR_TERMINALES");
}

VAR_TERMINALES::VAR_TERMINALES(QWidget* parent) : QWidget(parent)
{
    setObjectName(kTerModulo);
    setWindowTitle(QStringLiteral("Catálogo de terminales"));
    resize(ui::px(6600), ui::px(2400));
    ui::Constructor b(this);

    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->move(ui::px(120), ui::px(1500));
    nGetId = b.texto(this, {"nGetId", nText::GetId, "Clave", 1300, 120, 120, 2000, 2, "Ter_Id"});
    nGetId->setCatalogo(QStringLiteral("TERMINALES"));
    frLabel = b.marco(this, {"frLabel", "ALTA: Nuevo registro", 2400, 60, 3000, 360});
    frLabel->hide();
    nText1_0 = b.texto(this, {"nText1_0", nText::Alfabetico, "Descripción", 1300, 120, 600, 6300, 50, "Ter_Nombre"});
    b.terminar();

    // Without right 1 the catalogue is browsed and printed only.
    const bool puede = Usuario().Permiso(1);
    nBarra1->EnableMODIFICAR(puede);
    nGetId->setEditCatalogoNuevos(puede);

    connect(nBarra1, &nBarra::Leer, this, &VAR_TERMINALES::nBarra1_Leer);
    connect(nBarra1, &nBarra::Grabar, this, &VAR_TERMINALES::nbarra1_Grabar);
    connect(nBarra1, &nBarra::Imprimir, this, &VAR_TERMINALES::nBarra1_Imprimir);
    // Set after the connections, so whatever the bar signals from here on reaches the handlers.
    nBarra1->setAdoTabla(QStringLiteral("TERMINALES"));
}

void VAR_TERMINALES::nBarra1_Leer(nRecordset&, int& esUpdate)
{
    frLabel->setVisible(esUpdate == sqlInsert);
}

void VAR_TERMINALES::nbarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    // The handler writes the row itself through tSqlMake and hands no statement back in ssql.
    ssql.clear();
    // The terminal number is stored in two digits; a pasted longer key is pulled back to 99.
    if (nGetId->Text().toLongLong() > 99) {
        // Returning before tSqlMake leaves the table untouched: a key of 100 becomes 99 on screen,
        // and a further save is needed to store it.
        cancel = true;
        nGetId->setText(99);
        return;
    }
    tSqlMake m;
    m.Inicializa(QStringLiteral("CATALOGO TERMINALES"), esUpdate);
    m.AddKey(nGetId);
    m.Add(nText1_0);
    // Only a negative result cancels the save; zero counts as done.
    if (m.Execute() < 0) cancel = true;
}

void VAR_TERMINALES::nBarra1_Imprimir()
{
    Reporte();
}

void VAR_TERMINALES::Reporte()
{
    const QString sql = QStringLiteral("SELECT * FROM [CATALOGO TERMINALES] ORDER BY Ter_Id");
    nRecordset rs;
    // A retry runs the same query again; any other answer leaves before IniciaReporte, so a failed
    // read starts no report.
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        if (ManejaError(kTerModulo, QStringLiteral("Reporte"), sql) != NewModule::vbRetry) return;
    }
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Catálogo de Terminales"));
    p.AgregaEncabezado(QStringLiteral("No.     Descripción                     "));
    p.AgregaEncabezado(QString());
    int cuantas = 0;
    for (; !rs.eof(); rs.moveNext()) {
        // Leaves the loop and not the method, so a cancelled report still reaches TerminaReporte,
        // and its total counts just the lines printed.
        if (p.Cancelado()) break;
        p.ImprimeFormato(QStringLiteral("###     \\                                \\  "), rs.toLong(QStringLiteral("Ter_Id")),
                         rs.text(QStringLiteral("Ter_Nombre")));
        ++cuantas;
    }
    // The total appears from two rows up. It is padded to two places, so 7 prints as " 7" and 12
    // as "12".
    if (cuantas > 1) {
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Total de terminales:") + QString::number(cuantas).rightJustified(2));
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

void VAR_TERMINALES::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::devices
