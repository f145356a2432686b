/*
 * Maintains the dishes of one concessionaire, one record at a time, with the subsidies that apply
 * to each. The code box selects the record: LlenaCampos shows one that exists, LimpiarCampos
 * prepares the fields for a new one. Whether the "ALTA" label is showing is the state that Grabar
 * relies on to insert or update, so each path that changes the record must also show or hide it.
 * The subsidies are ticked in a grid and stored as a list of keys in a single field of the dish.
 */
#include "production/comedor/COM_Platillos.h"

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
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "production/comedor/CatalogosComedor.h"

#include <QCloseEvent>

namespace kv::production {

using namespace comedor;

namespace {
// Names the window in the concessionaire lookup, as the object name and as the origin given with
// each query.
const QString kPlaModulo = QStringLiteral("COM_Platillos");
enum PlaColumna { kPlaClave = 1, kPlaNombre = 2, kPlaAplica = 3 };
} // namespace

// Each query is limited to the user's concessionaire, so without one no window is built and the
// caller gets nullptr after the message.
QWidget* COM_Platillos::crear()
{
    const Concesionario con = ConcesionarioUsuarios(kv::cnn(), Usuario().USER_ID, kPlaModulo);
    if (!con.encontrado) {
        kv::MsgBox(kSinConcesionario, kv::vbCritical, QStringLiteral("Catálogo de Platillos"));
        return nullptr;
    }
    return new COM_Platillos(con);
}

COM_Platillos::COM_Platillos(const Concesionario& con, QWidget* parent) : QWidget(parent), m_con(con)
{
    setObjectName(kPlaModulo);
    setWindowTitle(QStringLiteral("Catálogo de Platillos"));
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->setManual(true);
    nBarra1->move(ui::px(120), ui::px(6000));
    nText1 = b.texto(this, {"nText1", nText::Catalogos, "Código", 1700, 120, 120, 2500, 3});
    nText1->setCatalogo(QStringLiteral("Platillos"));
    // Codes outside the catalogue are let through so that a new dish's code can be typed;
    // nText1_Validar then prepares the new record.
    nText1->setEditCatalogoNuevos(true);
    // The catalogue offers only this concessionaire's dishes, since the same code may belong to
    // another one too.
    nText1->setCatRestriccion(QStringLiteral("PLA_Concesionario = ") + QString::number(m_con.clave));
    frLabel = b.marco(this, {"frLabel", "ALTA: Nuevo registro", 2900, 60, 3000, 360});
    frLabel->hide();
    nText2 = b.texto(this, {"nText2", nText::Alfabetico, "Descripción", 1700, 120, 520, 7600, 70});
    nText3 = b.texto(this, {"nText3", nText::Alfabetico, "Clave", 1700, 120, 900, 3200, 10});
    nText4 = b.texto(this, {"nText4", nText::fecha, "Fecha Vig. desde", 1700, 120, 1280, 3200});
    nText5 = b.texto(this, {"nText5", nText::numeros, "Precio sin IVA", 1700, 120, 1660, 3200, 5.2});
    nText6 = b.texto(this, {"nText6", nText::numeros, "IVA", 1700, 120, 2040, 3200, 5.2});
    nText7 = b.texto(this, {"nText7", nText::numeros, "Precio", 1700, 120, 2420, 3200, 5.2});
    nCheck1 = b.casilla(this, {"nCheck1", "Activo", 1820, 2800, 1500});
    b.etiqueta(this, {"lblSubsidios", "Subsidios", 120, 3150, 2000});
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 3450, 7600, 2400,
                       {{QStringLiteral("Clave"), 45, 1}, {QStringLiteral("Nombre"), 150}, {QStringLiteral("Aplica"), 50}});
    b.terminar();
    nGrid1->setColEditType(kPlaAplica, ColCheckBox);
    // Ticks change only through nGrid1_DblClick, which also marks the record as modified.
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    nGrid1->setRows(0);
    connect(nText1, &nText::Validar, this, [this](QVariant&, bool&) { nText1_Validar(); });
    // Either part of the price refreshes the total. The total's own box is not connected, so a
    // figure typed there holds until one of the parts changes.
    connect(nText5, &nText::Modificado, this, &COM_Platillos::NetoDesdePrecio);
    connect(nText6, &nText::Modificado, this, &COM_Platillos::NetoDesdePrecio);
    connect(nCheck1, &nCheck::Click, this, [this] { nBarra1->setModificado(true); });
    connect(nGrid1, &nGrid::DblClick, this, [this](long& r) { nGrid1_DblClick(r); });
    // Enter on a row ticks or clears it as a double click does: the list is worked by keys too
    connect(nGrid1, &nGrid::KeyPress, this, [this](int& tecla) {
        if (tecla == 13) nGrid1_DblClick(nGrid1->Row());
    });
    connect(nBarra1, &nBarra::Primero, this, [this] { Navega(Primero); });
    connect(nBarra1, &nBarra::Ultimo, this, [this] { Navega(Ultimo); });
    connect(nBarra1, &nBarra::Siguiente, this, [this] { Navega(Siguiente); });
    connect(nBarra1, &nBarra::Anterior, this, [this] { Navega(Anterior); });
    connect(nBarra1, &nBarra::Alta, this, [this](qint32&) { Alta(); });
    connect(nBarra1, &nBarra::Baja, this, [this](bool&) { Baja(); });
    connect(nBarra1, &nBarra::Otro, this, [this] { nText1->setFocus(Qt::OtherFocusReason); });
    // The statement is emptied because Grabar writes the record itself; a refusal goes back to the
    // bar through cancel.
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& ssql, int&, bool& cancel) {
        ssql.clear();
        Grabar(cancel);
    });
    connect(nBarra1, &nBarra::Imprimir, this, [this] { ReportePlatillos(kv::cnn(), m_con.clave); });
    Navega(Primero);
}

// Moves by comparing codes, not positions, so gaps do not matter. With codes 3, 7 and 9 and 7 in
// the box, next takes the lowest above 7, which is 9, and previous the highest below it, 3. Past
// either end no record comes back, the result is false and the screen stays unchanged.
bool COM_Platillos::Navega(Mueve m)
{
    QString sql = QStringLiteral("SELECT * FROM [Comedor Platillos] WHERE PLA_Concesionario = ?");
    QVariantList p{m_con.clave};
    if (m == Siguiente || m == Anterior) {
        sql += m == Siguiente ? QStringLiteral(" AND PLA_Codigo > ?") : QStringLiteral(" AND PLA_Codigo < ?");
        p << nText1->Text().toLongLong();
    }
    sql += (m == Primero || m == Siguiente) ? QStringLiteral(" ORDER BY PLA_Codigo LIMIT 1") : QStringLiteral(" ORDER BY PLA_Codigo DESC LIMIT 1");
    nRecordset rs = kv::sql::abrir(sql, p, kv::sql::Donde(kPlaModulo, QStringLiteral("nBarra1_Primero")));
    if (rs.eof()) return false;
    nText1->setText(rs.toLong(QStringLiteral("PLA_Codigo")));
    LlenaCampos(rs);
    // The record shown exists, so the next save has to be an update.
    frLabel->hide();
    return true;
}

// Rebuilds the list with every subsidy unticked, so no tick of the previous dish carries over to
// the next.
void COM_Platillos::LlenarGridSubsidios()
{
    nGrid1->setRows(0);
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [Comedor Subsidios] ORDER BY SUB_Clave"), {},
                                   kv::sql::Donde(kPlaModulo, QStringLiteral("LlenarGridSubsidios")));
    for (; !rs.eof(); rs.moveNext()) {
        const long r = nGrid1->AddRow();
        nGrid1->setTextMatrix(r, kPlaClave, rs.toLong(QStringLiteral("SUB_Clave")));
        nGrid1->setTextMatrix(r, kPlaNombre, rs.text(QStringLiteral("SUB_Descripcion")));
        nGrid1->setTextMatrix(r, kPlaAplica, 0);
    }
}

// The grid is refilled first because the ticks are set on its rows. The stored total is set after
// both parts, so it replaces any sum NetoDesdePrecio wrote on the way: parts of 50 and 8 with a
// stored total of 57 show 57. The modified flag is cleared last, so loading does not count as an
// edit.
void COM_Platillos::LlenaCampos(const nRecordset& rs)
{
    LlenarGridSubsidios();
    nText2->setText(rs.text(QStringLiteral("PLA_Descripcion")));
    nText3->setText(rs.text(QStringLiteral("PLA_Clave")));
    nText4->setText(rs.toDate(QStringLiteral("PLA_FechaVigencia")));
    nText5->setText(rs.toDouble(QStringLiteral("PLA_Precio")));
    nText6->setText(rs.toDouble(QStringLiteral("PLA_IVA")));
    nText7->setText(rs.toDouble(QStringLiteral("PLA_PrecioNeto")));
    // The keys are matched against the rows of the grid. A stored key whose subsidy is no longer
    // listed finds no row, and the next save, built from the ticks, leaves it out.
    const QList<qint64> subs = listaClaves(rs.text(QStringLiteral("PLA_Subsidios")));
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (subs.contains(nGrid1->TextMatrix(r, kPlaClave).toLongLong())) nGrid1->setTextMatrix(r, kPlaAplica, 1);
    nCheck1->setValue(rs.toLong(QStringLiteral("PLA_Activo")) != 0);
    nBarra1->setModificado(false);
}

// Sets the starting values of a new dish: valid from today, prices at zero, active. The code box
// is left alone, so the typed or proposed code survives; the callers show the label.
void COM_Platillos::LimpiarCampos()
{
    LlenarGridSubsidios();
    nText2->setText(QString());
    nText3->setText(QString());
    nText4->setText(QDate::currentDate());
    for (nText* t : {nText5, nText6, nText7}) t->setText(0);
    nCheck1->setValue(true);
}

// Decides between the two states by looking the code up: found means edit, not found means a new
// dish under that code.
void COM_Platillos::nText1_Validar()
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [Comedor Platillos] WHERE PLA_Concesionario = ? AND PLA_Codigo = ?"),
                                   {m_con.clave, nText1->Text().toLongLong()}, kv::sql::Donde(kPlaModulo, QStringLiteral("nText1_Validar")));
    if (!rs.eof()) {
        LlenaCampos(rs);
        frLabel->hide();
    } else {
        LimpiarCampos();
        frLabel->show();
    }
}

// Proposes the highest code of this concessionaire plus one: 13 after 12, or 1 when it has no
// dishes and MAX gives null. Nothing is written until the save, and the focus stays on the code so
// it can be changed.
void COM_Platillos::Alta()
{
    const QVariant sig = kv::sql::escalar(QStringLiteral("SELECT MAX(PLA_Codigo) AS Sig FROM [Comedor Platillos] WHERE PLA_Concesionario = ?"),
                                          {m_con.clave}, kv::sql::Donde(kPlaModulo, QStringLiteral("nBarra1_Alta")));
    nText1->setText(sig.isNull() || !sig.isValid() ? 1 : sig.toLongLong() + 1);
    LimpiarCampos();
    frLabel->show();
    nText1->setFocus(Qt::OtherFocusReason);
}

void COM_Platillos::NetoDesdePrecio()
{
    nText7->setText(nText5->Text().toDouble() + nText6->Text().toDouble());
}

void COM_Platillos::nGrid1_DblClick(long row)
{
    // Enter passes the grid's current row, which need not be a subsidy; rows out of range or
    // without a key are ignored.
    if (row < 1 || row > nGrid1->Rows() || nGrid1->TextMatrix(row, kPlaClave).toLongLong() <= 0) return;
    nGrid1->setTextMatrix(row, kPlaAplica, nGrid1->TextMatrix(row, kPlaAplica).toLongLong() != 0 ? 0 : 1);
    nBarra1->setModificado(true);
}

// Sets cancel when the code is not positive or the statement fails, and leaves it untouched
// otherwise.
void COM_Platillos::Grabar(bool& cancel)
{
    const qint64 codigo = nText1->Text().toLongLong();
    if (codigo <= 0) {
        cancel = true;
        return;
    }
    // Only ticked rows contribute their keys, so unticking a subsidy removes it from the stored
    // list.
    QList<qint64> subs;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (nGrid1->TextMatrix(r, kPlaAplica).toLongLong() != 0) subs << nGrid1->TextMatrix(r, kPlaClave).toLongLong();
    tSqlMake m;
    // isVisibleTo asks whether the label itself was hidden, so the answer holds even while the
    // window is not on screen, when isVisible would say false.
    m.Inicializa(QStringLiteral("Comedor Platillos"), frLabel->isVisibleTo(this) ? tSqlMake::Insert : tSqlMake::Update);
    // Concessionaire and code together identify the dish; the code alone is not enough.
    m.AddKey(QStringLiteral("PLA_Concesionario"), m_con.clave);
    m.AddKey(QStringLiteral("PLA_Codigo"), codigo);
    m.Add(QStringLiteral("PLA_Descripcion"), nText2->Text().toString());
    m.Add(QStringLiteral("PLA_Clave"), nText3->Text().toString());
    m.Add(QStringLiteral("PLA_FechaVigencia"), nText4->Text(), true, tSqlMake::Date);
    m.Add(QStringLiteral("PLA_Precio"), nText5->Text().toDouble());
    m.Add(QStringLiteral("PLA_IVA"), nText6->Text().toDouble());
    m.Add(QStringLiteral("PLA_PrecioNeto"), nText7->Text().toDouble());
    m.Add(QStringLiteral("PLA_Subsidios"), uneClaves(subs));
    m.Add(QStringLiteral("PLA_Activo"), nCheck1->Value() ? 1 : 0);
    if (m.Execute() < 0) {
        cancel = true;
        return;
    }
    // The record now exists: with the label hidden, saving again updates it instead of inserting
    // it twice.
    frLabel->hide();
    nText1->setFocus(Qt::OtherFocusReason);
}

// The question defaults to No. After the deletion the last of the remaining dishes is shown.
void COM_Platillos::Baja()
{
    if (kv::MsgBox(QStringLiteral("¿Está seguro que desea eliminar el Platillos?"), kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2,
                   windowTitle()) != kv::vbYes)
        return;
    kv::sql::ejecutar(QStringLiteral("DELETE FROM [Comedor Platillos] WHERE PLA_Concesionario = ? AND PLA_Codigo = ?"),
                      {m_con.clave, nText1->Text().toLongLong()}, kv::sql::Donde(kPlaModulo, QStringLiteral("nBarra1_Baja")));
    Navega(Ultimo);
}

void COM_Platillos::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::production
