/*
 * Maintains the concessionaire records through a navigation bar: the bar raises Leer, Alta and
 * Grabar, and the handlers here look after the user lists, the active mark and the dish box's
 * restriction. Users move between two grids, available on the left and assigned on the right, and
 * only the right one is saved, as a list in CON_Usuario. Moves between the grids and clicks on the
 * active mark report themselves to the bar with setModificado.
 */
#include "production/comedor/COM_Concesionarios.h"

#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/mEngine.h"
#include "core/tSqlMake.h"
#include "core/ui/Constructor.h"
#include "production/comedor/CatalogosComedor.h"
#include "production/comedor/Comedor.h"

#include <QCloseEvent>
#include <QPrinterInfo>

namespace kv::production {

using namespace comedor;

namespace {
const QString kConModulo = QStringLiteral("COM_Concesionarios");
}

COM_Concesionarios::COM_Concesionarios(QWidget* parent) : QWidget(parent)
{
    setObjectName(kConModulo);
    setWindowTitle(QStringLiteral("Catálogo de Concesionarios"));
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    nBarra1->move(ui::px(120), ui::px(6000));
    nText1 = b.texto(this, {"nText1", nText::GetId, "Clave", 1700, 120, 120, 2500, 3, "CON_Clave"});
    nText1->setCatalogo(QStringLiteral("Concesionarios"));
    nText1->setEditCatalogoNuevos(true);
    frLabel = b.marco(this, {"frLabel", "ALTA: Nuevo registro", 2900, 60, 3000, 360});
    frLabel->hide();
    nText2 = b.texto(this, {"nText2", nText::Alfabetico, "Nombre", 1700, 120, 520, 7000, 50, "CON_Nombre"});
    nText3 = b.texto(this, {"nText3", nText::ComboDropDown, "Impresora", 1700, 120, 900, 7000, 50, "CON_Impresora"});
    nText4 = b.texto(this, {"nText4", nText::Catalogos, "Comida del día", 1700, 120, 1280, 2500, 3, "CON_ComidaDia"});
    nText4->setCatalogo(QStringLiteral("Platillos"));
    lblComidaDia = b.etiqueta(this, {"lblComidaDia", "", 2750, 1300, 4400});
    nText5 = b.texto(this, {"nText5", nText::Catalogos, "Deducción Alimento", 1700, 120, 1660, 2500, 3, "CON_ConcComidaDia"});
    nText5->setCatalogo(QStringLiteral("CONCEPTOS"));
    lblDeduccionAlimento = b.etiqueta(this, {"lblDeduccionAlimento", "", 2750, 1680, 4400});
    nText6 = b.texto(this, {"nText6", nText::Catalogos, "Deducción General", 1700, 120, 2040, 2500, 3, "CON_ConcConsumoGeneral"});
    nText6->setCatalogo(QStringLiteral("CONCEPTOS"));
    lblDeduccionGeneral = b.etiqueta(this, {"lblDeduccionGeneral", "", 2750, 2060, 4400});
    nCheck1 = b.casilla(this, {"nCheck1", "Activo", 1820, 2420, 1500});
    b.etiqueta(this, {"nLabel3", "Usuario", 120, 2800, 1500});
    // The two lists share their headers: each says which users it holds.
    b.etiqueta(this, {"lblDisponibles", "Disponibles", 120, 3100, 3400});
    b.etiqueta(this, {"lblAsignados", "Asignados al concesionario", 4300, 3100, 3400});
    // Both grids have the same two columns, so Mueve can copy a row either way by column number, 1
    // for the key and 2 for the name.
    const QList<ui::Columna> cols = {{QStringLiteral("Clave"), 45, 1}, {QStringLiteral("Nombre"), 150}};
    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 3400, 3400, 2400, cols);
    nGrid2 = b.rejilla(this, QStringLiteral("nGrid2"), 4300, 3400, 3400, 2400, cols);
    const char* flechas[] = {">", ">>", "<", "<<"};
    for (int i = 0; i < 4; ++i)
        nButton1[i] = b.boton(this, {QStringLiteral("nButton%1").arg(i + 1), QString::fromLatin1(flechas[i]), 3620, 3550 + i * 500, 580});
    b.terminar();
    for (nGrid* g : {nGrid1, nGrid2}) {
        g->setAllowEdit(false);
        g->setAllowInsert(false);
        g->setRows(0);
    }
    connect(nText4, &nText::Descripcion, this, [this](QString& d) { lblComidaDia->setCaption(d); });
    connect(nText5, &nText::Descripcion, this, [this](QString& d) { lblDeduccionAlimento->setCaption(d); });
    connect(nText6, &nText::Descripcion, this, [this](QString& d) { lblDeduccionGeneral->setCaption(d); });
    connect(nButton1[0], &nButton::Click, this, [this] { Mueve(nGrid1, nGrid2, false); });
    connect(nButton1[1], &nButton::Click, this, [this] { Mueve(nGrid1, nGrid2, true); });
    connect(nButton1[2], &nButton::Click, this, [this] { Mueve(nGrid2, nGrid1, false); });
    connect(nButton1[3], &nButton::Click, this, [this] { Mueve(nGrid2, nGrid1, true); });
    connect(nGrid1, &nGrid::DblClick, this, [this](long&) { Mueve(nGrid1, nGrid2, false); });
    connect(nGrid2, &nGrid::DblClick, this, [this](long&) { Mueve(nGrid2, nGrid1, false); });
    // Enter on a user moves it as a double click does: the lists are worked by keys too
    connect(nGrid1, &nGrid::KeyPress, this, [this](int& tecla) {
        if (tecla == 13) Mueve(nGrid1, nGrid2, false);
    });
    connect(nGrid2, &nGrid::KeyPress, this, [this](int& tecla) {
        if (tecla == 13) Mueve(nGrid2, nGrid1, false);
    });
    connect(nCheck1, &nCheck::Click, this, [this] { nBarra1->setModificado(true); });
    connect(nBarra1, &nBarra::Leer, this, &COM_Concesionarios::nBarra1_Leer);
    connect(nBarra1, &nBarra::Grabar, this, &COM_Concesionarios::nBarra1_Grabar);
    connect(nBarra1, &nBarra::Alta, this, &COM_Concesionarios::nBarra1_Alta);
    connect(nBarra1, &nBarra::Imprimir, this, [] { ReporteConcesionarios(kv::cnn()); });
    // The printers are listed and the signals connected before InitData, so that a Leer raised by
    // it finds its handler and a filled list.
    LlenaListaImpresoras();
    nBarra1->setAdoTabla(QStringLiteral("Concesionarios"));
    nBarra1->InitData();
}

void COM_Concesionarios::LlenaListaImpresoras()
{
    nText3->Clear();
    for (const QString& n : QPrinterInfo::availablePrinterNames()) nText3->AddItem(n);
}

// A null list asks for the available users, a list that isn't null for the users it names. An
// empty text that isn't null is therefore not the same as QString().
void COM_Concesionarios::ponUsuarios(nGrid* g, const QString& lista)
{
    g->setRows(0);
    // The comedor:: prefix is needed: inside the class the plain name finds the member
    // UsuariosDisponibles, which takes no arguments.
    const QList<UsuarioComedor> us = lista.isNull() ? comedor::UsuariosDisponibles(kv::cnn()) : UsuariosDe(kv::cnn(), lista);
    for (const UsuarioComedor& u : us) {
        const long r = g->AddRow();
        g->setTextMatrix(r, 1, u.id);
        g->setTextMatrix(r, 2, u.nombre);
    }
}

void COM_Concesionarios::UsuariosDisponibles()
{
    ponUsuarios(nGrid1, QString());
    nGrid2->setRows(0);
}

// Begins by refilling the left grid and emptying the right one, so the users of the record shown
// before can't remain when the new one has none or doesn't exist yet.
void COM_Concesionarios::nBarra1_Leer(nRecordset& rs, int& esUpdate)
{
    UsuariosDisponibles();
    frLabel->setVisible(esUpdate == sqlInsert);
    if (rs.eof()) {
        nCheck1->setValue(true);
        nCheck1->setModificado(false);
        return;
    }
    // Dish codes repeat between concessionaires, so the box is limited to the record's own: for
    // CON_Clave 3 the restriction reads PLA_Concesionario = 3. It must be set before the text is
    // put back, which looks the name up again.
    nText4->setCatRestriccion(QStringLiteral("PLA_Concesionario = ") + QString::number(rs.toLong(QStringLiteral("CON_Clave"))));
    // the dish was named when the box loaded, under the previous record's restriction: name it again
    nText4->setDescripcion(QString());
    nText4->setText(nText4->storedText());
    const QString lista = rs.text(QStringLiteral("CON_Usuario"));
    // Without this test a null text from CON_Usuario would reach ponUsuarios as a request for the
    // available users and show them as assigned.
    if (!listaClaves(lista).isEmpty()) ponUsuarios(nGrid2, lista);
    nCheck1->setValue(rs.toLong(QStringLiteral("CON_Activo")) != 0);
    nCheck1->setModificado(false);
}

void COM_Concesionarios::nBarra1_Alta(qint32&)
{
    UsuariosDisponibles();
    nCheck1->setValue(true);
}

// Appends to the target and removes from the source, then marks the record as modified. New rows
// go to the end: with users 4 and 9 assigned, moving 7 gives 4, 9, 7, and nBarra1_Grabar reads
// them in that order.
void COM_Concesionarios::Mueve(nGrid* de, nGrid* a, bool todos)
{
    auto pasa = [&](long r) {
        const qint64 clave = de->TextMatrix(r, 1).toLongLong();
        if (clave <= 0) return false;
        const long n = a->AddRow();
        a->setTextMatrix(n, 1, clave);
        a->setTextMatrix(n, 2, de->TextMatrix(r, 2));
        return true;
    };
    // The source is emptied once after the loop; removing rows inside it would shift the rest and
    // make r skip some.
    if (todos) {
        for (long r = 1; r <= de->Rows(); ++r) pasa(r);
        de->setRows(0);
    } else {
        const long r = de->Row();
        // A single move ends here without marking the record when no row is selected or the row
        // has no key.
        if (r < 1 || r > de->Rows() || !pasa(r)) return;
        de->RemoveRow(r);
    }
    nBarra1->setModificado(true);
}

// Writes the record itself through tSqlMake and returns ssql empty. cancel becomes true when the
// key is refused or Execute answers below 0.
void COM_Concesionarios::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    ssql.clear();
    const qint64 clave = nText1->Text().toLongLong();
    const QString error = ValidaConcesionario(clave);
    if (!error.isEmpty()) {
        kv::MsgBox(error, kv::vbInformation, windowTitle());
        nText1->setFocus(Qt::OtherFocusReason);
        cancel = true;
        return;
    }
    // Only the right grid is read: a user left out of it loses the assignment with this save, as
    // CON_Usuario is rewritten whole.
    QList<qint64> usuarios;
    for (long r = 1; r <= nGrid2->Rows(); ++r) usuarios << nGrid2->TextMatrix(r, 1).toLongLong();
    tSqlMake m;
    m.Inicializa(QStringLiteral("Comedor Concesionarios"), esUpdate);
    m.AddKey(QStringLiteral("CON_Clave"), clave);
    m.Add(QStringLiteral("CON_Nombre"), nText2->Text().toString());
    m.Add(QStringLiteral("CON_Usuario"), uneClaves(usuarios));
    m.Add(QStringLiteral("CON_Impresora"), nText3->Text().toString());
    m.Add(QStringLiteral("CON_ComidaDia"), nText4->Text().toLongLong());
    m.Add(QStringLiteral("CON_ConcComidaDia"), nText5->Text().toLongLong());
    m.Add(QStringLiteral("CON_ConcConsumoGeneral"), nText6->Text().toLongLong());
    m.Add(QStringLiteral("CON_Activo"), nCheck1->Value() ? 1 : 0);
    if (m.Execute() < 0) cancel = true;
}

void COM_Concesionarios::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::production
