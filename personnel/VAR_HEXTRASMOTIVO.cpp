/*
 * Maintains the catalogue of reasons for overtime, each with a key, a description and an active
 * flag, and prints it. The bar raises the events: nBarra1_Leer sets the flag and the new-record
 * label for the record shown, and nBarra1_Grabar checks the description and runs the save itself.
 * Reporte reads the table afresh, so it lists what is stored and not what is being typed.
 */
#include "personnel/VAR_HEXTRASMOTIVO.h"

#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>

namespace kv::personnel {

namespace {
const QString kHexModulo = QStringLiteral("VAR_HEXTRASMOTIVO");
}

VAR_HEXTRASMOTIVO::VAR_HEXTRASMOTIVO(QWidget* parent) : QWidget(parent)
{
    setObjectName(kHexModulo);
    setWindowTitle(QStringLiteral("Catálogo de motivos de horas extras"));
    resize(ui::px(6600), ui::px(2700));
    ui::Constructor b(this);

    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->move(ui::px(120), ui::px(1800));
    nGetId = b.texto(this, {"nGetId", nText::GetId, "Clave", 1300, 120, 120, 2100, 3, "HEClave"});
    nGetId->setCatalogo(QStringLiteral("MOTIVOHEXTRA"));
    frLabel = b.marco(this, {"frLabel", "ALTA: Nuevo registro", 2400, 60, 3000, 360});
    frLabel->hide();
    nText1_0 = b.texto(this, {"nText1_0", nText::Alfabetico, "Descripción", 1300, 120, 600, 6300, 50, "HEDescripcion"});
    nCheck1 = b.casilla(this, {"nCheck1", "Activo", 1420, 1000, 1500});
    b.terminar();

    const bool puede = Usuario().Permiso(1);
    nBarra1->EnableMODIFICAR(puede);
    nGetId->setEditCatalogoNuevos(puede);

    connect(nBarra1, &nBarra::Leer, this, &VAR_HEXTRASMOTIVO::nBarra1_Leer);
    connect(nBarra1, &nBarra::Grabar, this, &VAR_HEXTRASMOTIVO::nBarra1_Grabar);
    connect(nBarra1, &nBarra::Imprimir, this, &VAR_HEXTRASMOTIVO::nBarra1_Imprimir);
    connect(nCheck1, &nCheck::Click, this, [this] { nBarra1->setModificado(true); });
    nBarra1->setAdoTabla(QStringLiteral("MOTIVOHEXTRA"));
}

void VAR_HEXTRASMOTIVO::nBarra1_Leer(nRecordset& rs, int& esUpdate)
{
    frLabel->setVisible(esUpdate == sqlInsert);
    // A new reason starts active.
    nCheck1->setValue(esUpdate == sqlInsert || rs.toLong(QStringLiteral("HEActivo")) == 1);
    nCheck1->setModificado(false);
}

void VAR_HEXTRASMOTIVO::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    ssql.clear();
    // Trimmed first, so a description of blanks alone is refused too; cancel tells the bar that
    // nothing was saved.
    if (nText1_0->Text().toString().trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("Falta indicar la descripción del motivo."), kv::vbExclamation);
        nText1_0->setFocus(Qt::OtherFocusReason);
        cancel = true;
        return;
    }
    tSqlMake m;
    m.Inicializa(QStringLiteral("Catalogo Motivos Horas Extras"), esUpdate);
    m.AddKey(nGetId);
    m.Add(nText1_0);
    // Stored as 1 or 2; reading treats anything but 1 as inactive.
    m.Add(QStringLiteral("HEActivo"), nCheck1->Value() ? 1 : 2);
    // A negative result is a failed save, passed on to the bar through cancel.
    if (m.Execute() < 0) cancel = true;
}

void VAR_HEXTRASMOTIVO::nBarra1_Imprimir()
{
    Reporte();
}

void VAR_HEXTRASMOTIVO::Reporte()
{
    const QString sql = QStringLiteral("SELECT * FROM [Catalogo Motivos Horas Extras] ORDER BY HEClave");
    nRecordset rs;
    // Repeats the query for as long as the user answers an error with retry. Any other answer
    // leaves before IniciaReporte, so no report is begun.
    for (;;) {
        rs = kv::cnn().open(sql);
        if (rs.ok()) break;
        if (ManejaError(kHexModulo, QStringLiteral("Reporte"), sql) != kv::vbRetry) return;
    }
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Catálogo de motivos de horas extras"));
    // The heading is padded to 61 characters to match the rows: 3 for the key plus 58 for the
    // description, which includes its two leading blanks.
    p.AgregaEncabezado(QStringLiteral("No.  Descripción").leftJustified(61) + QStringLiteral("Activo ").leftJustified(7));
    p.AgregaEncabezado(QString());
    int total = 0;
    for (; !rs.eof(); rs.moveNext()) {
        // A cancel only ends the loop, so TerminaReporte still closes the report that was begun.
        if (p.Cancelado()) break;
        p.ImprimeNumero(double(rs.toLong(QStringLiteral("HEClave"))), 3);
        p.Imprime(QStringLiteral("  ") + rs.text(QStringLiteral("HEDescripcion")), 58);
        p.ImprimeRenglon(rs.toLong(QStringLiteral("HEActivo")) == 1 ? QStringLiteral("Si") : QStringLiteral("No"), 3);
        ++total;
    }
    // A total is printed only from two rows up. It counts the rows printed, so after a cancel it
    // can be lower than the number in the table.
    if (total > 1) {
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Total de motivos: "));
        p.ImprimeNumero(double(total), 3);
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

void VAR_HEXTRASMOTIVO::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::personnel
