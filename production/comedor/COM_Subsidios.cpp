/*
 * Edits one canteen subsidy at a time, driven by the signals of nBarra1. On Leer the window fills
 * what needs more than a plain field: the payroll list, the pair of kind boxes and the active
 * mark. On Grabar it goes the other way, checking the value, gathering the ticked payrolls and
 * writing the record. The payrolls are ticks in the grid on screen but a single list of keys in
 * SUB_AplicaNomina, so reading and saving must convert in step.
 */
#include "production/comedor/COM_Subsidios.h"

#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/tSqlMake.h"
#include "core/ui/Constructor.h"
#include "production/comedor/CatalogosComedor.h"
#include "production/comedor/Comedor.h"

#include <QCloseEvent>

namespace kv::production {

using namespace comedor;

namespace {
// Serves both as the window's object name and as the module given to kv::sql::Donde for its query.
const QString kSubModulo = QStringLiteral("COM_Subsidios");
// Grid columns count from 1 and must follow the order in which the constructor passes them to
// rejilla.
enum SubColumna { kSubSi = 1, kSubClave = 2, kSubNombre = 3 };
} // namespace

COM_Subsidios::COM_Subsidios(QWidget* parent) : QWidget(parent)
{
    setObjectName(kSubModulo);
    setWindowTitle(QStringLiteral("Catálogo de Subsidios"));
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->move(ui::px(120), ui::px(5600));
    nText1 = b.texto(this, {"nText1", nText::GetId, "Clave", 1600, 120, 120, 2400, 2, "SUB_Clave"});
    nText1->setCatalogo(QStringLiteral("Subsidios"));
    nText1->setEditCatalogoNuevos(true);
    frLabel = b.marco(this, {"frLabel", "ALTA: Nuevo registro", 2800, 60, 3000, 360});
    frLabel->hide();
    nText2 = b.texto(this, {"nText2", nText::Alfabetico, "Descripción", 1600, 120, 520, 6600, 50, "SUB_Descripcion"});
    nText3 = b.texto(this, {"nText3", nText::numeros, "Veces máximo", 1600, 120, 900, 2400, 2, "SUB_MaximoVeces"});
    nText4 = b.texto(this, {"nText4", nText::fecha, "Fecha vig. desde", 1600, 120, 1280, 3000, 0, "SUB_FechaVigencia"});
    nCheck2 = b.casilla(this, {"nCheck2", "Valor", 1720, 1680, 1300});
    nCheck3 = b.casilla(this, {"nCheck3", "Porcentaje", 3100, 1680, 1700});
    nText5 = b.texto(this, {"nText5", nText::numeros, "Valor", 1600, 120, 2040, 3000, 5.2, "SUB_Valor"});
    nCheck1 = b.casilla(this, {"nCheck1", "Activo", 1720, 2420, 1500});
    b.etiqueta(this, {"lblAplica", "Aplica a ", 120, 2800, 3000}); // the payroll list's title
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 3100, 6600, 2300,
                       {{QStringLiteral("Si"), 45}, {QStringLiteral("Clave"), 80, 1}, {QStringLiteral("Nombre"), 200}});
    b.terminar();
    nGrid1->setColEditType(kSubSi, ColCheckBox);
    // Cells can't be edited directly, so a tick changes through nGrid1_DblClick, which also marks
    // the record as modified.
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setRows(0);
    // Each box passes on what its new state means for "Valor": ticking nCheck2 or clearing nCheck3
    // both give Tipo(true). Clearing one box therefore ticks the other.
    connect(nCheck2, &nCheck::Click, this, [this] { Tipo(nCheck2->Value()); nBarra1->setModificado(true); });
    connect(nCheck3, &nCheck::Click, this, [this] { Tipo(!nCheck3->Value()); nBarra1->setModificado(true); });
    connect(nCheck1, &nCheck::Click, this, [this] { nBarra1->setModificado(true); });
    connect(nGrid1, &nGrid::DblClick, this, [this](long& r) { nGrid1_DblClick(r); });
    // Enter on a row ticks or clears it as a double click does: the list is worked by keys too
    connect(nGrid1, &nGrid::KeyPress, this, [this](int& tecla) {
        if (tecla == 13) nGrid1_DblClick(nGrid1->Row());
    });
    connect(nBarra1, &nBarra::Leer, this, &COM_Subsidios::nBarra1_Leer);
    connect(nBarra1, &nBarra::Grabar, this, &COM_Subsidios::nBarra1_Grabar);
    // A new record starts with a freshly read payroll list, so no ticks carry over from the record
    // shown before.
    connect(nBarra1, &nBarra::Alta, this, [this](qint32&) {
        LlenarGridNominas();
        nCheck1->setValue(true);
    });
    // Prints the whole table of subsidies, not just the record on screen.
    connect(nBarra1, &nBarra::Imprimir, this, [] { ReporteSubsidios(kv::cnn()); });
    // The handlers are connected before the bar gets its table and InitData runs, so a signal
    // raised during that start finds them in place.
    nBarra1->setAdoTabla(QStringLiteral("Subsidios"));
    nBarra1->InitData();
}

// Rebuilds the list from the payroll catalogue with no row ticked. Emptying it first keeps
// repeated calls from doubling the rows. Ticks already made are lost, so callers set them
// afterwards.
void COM_Subsidios::LlenarGridNominas()
{
    nGrid1->setRows(0);
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT CVENOM, INONOM FROM [Catalogo Nominas] ORDER BY CVENOM"), {},
                                   kv::sql::Donde(kSubModulo, QStringLiteral("LlenarGridNominas")));
    for (; !rs.eof(); rs.moveNext()) {
        const long r = nGrid1->AddRow();
        nGrid1->setTextMatrix(r, kSubSi, 0);
        nGrid1->setTextMatrix(r, kSubClave, rs.toLong(QStringLiteral("CVENOM")));
        nGrid1->setTextMatrix(r, kSubNombre, rs.text(QStringLiteral("INONOM")));
    }
}

// Sets both boxes and the caption of nText5 together. It doesn't mark the record as modified
// itself; the click handlers do that, which lets nBarra1_Leer use it while loading.
void COM_Subsidios::Tipo(bool valor)
{
    nCheck2->setValue(valor);
    nCheck3->setValue(!valor);
    nText5->setCaption(valor ? QStringLiteral("Valor") : QStringLiteral("Porcentaje"));
}

void COM_Subsidios::nGrid1_DblClick(long row)
{
    // Rows count from 1. The range test also covers Enter pressed on an empty list, and a row
    // without a positive key can't be ticked.
    if (row < 1 || row > nGrid1->Rows() || nGrid1->TextMatrix(row, kSubClave).toLongLong() <= 0) return;
    nGrid1->setTextMatrix(row, kSubSi, nGrid1->TextMatrix(row, kSubSi).toLongLong() != 0 ? 0 : 1);
    nBarra1->setModificado(true);
}

// Shows the record the bar has just read. The payroll list comes first because the ticks below are
// set on its rows, and the previous record's ticks must be gone by then.
void COM_Subsidios::nBarra1_Leer(nRecordset& rs, int& esUpdate)
{
    LlenarGridNominas();
    frLabel->setVisible(esUpdate == sqlInsert);
    // Without a record there are no fields to read, so the function must leave before the lines
    // below.
    if (rs.eof()) {
        nCheck1->setValue(true);
        nCheck2->setValue(false);
        nCheck3->setValue(false);
        nText5->setCaption(QStringLiteral("Valor"));
        return;
    }
    // Just "V" means an amount; another stored text is shown as a percentage.
    Tipo(rs.text(QStringLiteral("SUB_ValorPorcentaje")) == QLatin1String("V"));
    // Ticks the rows whose key is in the stored list. A stored key with no row in the catalogue
    // gets no tick, and since saving gathers keys from the rows, it drops out at the next save.
    const QList<qint64> nominas = listaClaves(rs.text(QStringLiteral("SUB_AplicaNomina")));
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (nominas.contains(nGrid1->TextMatrix(r, kSubClave).toLongLong())) nGrid1->setTextMatrix(r, kSubSi, 1);
    nCheck1->setValue(rs.toLong(QStringLiteral("SUB_Activo")) != 0);
}

// Leaves ssql empty and writes the record itself through tSqlMake. Setting cancel tells the bar
// that the save did not go through, either because the value was refused or because the write
// failed.
void COM_Subsidios::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    ssql.clear();
    const QString tipo = nCheck2->Value() ? QStringLiteral("V") : QStringLiteral("P");
    const double valor = nText5->Text().toDouble();
    // Checked before anything is written. A percentage of 120 is refused and the focus returns to
    // nText5, while an amount of 120 passes.
    const QString error = ValidaSubsidio(tipo, valor);
    if (!error.isEmpty()) {
        kv::MsgBox(error, kv::vbInformation, windowTitle());
        nText5->setFocus(Qt::OtherFocusReason);
        cancel = true;
        return;
    }
    // Keys are gathered in row order, that is by CVENOM, and joined into one text for
    // SUB_AplicaNomina.
    QList<qint64> nominas;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (nGrid1->TextMatrix(r, kSubSi).toLongLong() != 0) nominas << nGrid1->TextMatrix(r, kSubClave).toLongLong();
    tSqlMake m;
    m.Inicializa(QStringLiteral("Comedor Subsidios"), esUpdate);
    m.AddKey(QStringLiteral("SUB_Clave"), nText1->Text().toLongLong());
    m.Add(QStringLiteral("SUB_Descripcion"), nText2->Text().toString());
    m.Add(QStringLiteral("SUB_MaximoVeces"), nText3->Text().toLongLong());
    m.Add(QStringLiteral("SUB_FechaVigencia"), nText4->Text(), true, tSqlMake::Date);
    m.Add(QStringLiteral("SUB_ValorPorcentaje"), tipo);
    m.Add(QStringLiteral("SUB_Valor"), valor);
    m.Add(QStringLiteral("SUB_AplicaNomina"), uneClaves(nominas));
    m.Add(QStringLiteral("SUB_Activo"), nCheck1->Value() ? 1 : 0);
    // Only a negative result counts as failure; zero does not cancel the save.
    if (m.Execute() < 0) cancel = true;
}

void COM_Subsidios::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::production
