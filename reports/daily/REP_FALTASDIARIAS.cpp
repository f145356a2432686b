/*
 * Sets up the daily absences report, including a grid of concepts whose checked rows become a
 * comma-separated list in the Conceptos box. That box and the grid's button follow nCheck3, and
 * the page-break list follows the departmental order. The constructor creates the controls, calls
 * terminar(), loads the grid from the database and then sets the closed starting state. On
 * printing, imprimir() turns the controls into options, runs the body that fits the edition and
 * writes the selection back.
 */
#include "reports/daily/REP_FALTASDIARIAS.h"

#include "reports/daily/ComunDiarios.h"
#include "reports/daily/FaltasDiarias.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/ui/Constructor.h"

namespace kv::reports {

namespace {
VentanaReporte::Definicion dia_definicionFaltas()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_FALTASDIARIAS");
    d.nombre = QStringLiteral("Reporte de faltas diarias");
    d.cajas = FaltasDiarias::cajas();
    d.seleccionCaption = QStringLiteral("Selección :");
    return d;
}

// Adds the texts with n counting from 1 and then sets ListIndex to 1. The comma operator raises n
// before AddItem() reads it, so three texts get 1, 2 and 3.
void dia_llenaLista(nText* t, std::initializer_list<const char*> items)
{
    int n = 0;
    for (const char* i : items) ++n, t->AddItem(QString::fromUtf8(i), n, n);
    t->setListIndex(1);
}
} // namespace

REP_FALTASDIARIAS::REP_FALTASDIARIAS(QWidget* parent) : VentanaReporte(dia_definicionFaltas(), parent)
{
    ui::Constructor& b = constructor();
    Lugar l = lugarOpcion();
    txtDesglose = b.texto(nFrame5, {"txtDesglose", nText::ComboList, "Orden :", 1900, l.x, l.y, l.w});
    dia_llenaLista(txtDesglose, {"Numérico", "Alfabético", "Departamental"});
    // Either signal leads to the same handler, which only derives the state of nText1 from
    // ListIndex, so running it twice for one change does no harm.
    connect(txtDesglose, &nText::Click, this, [this] { txtDesglose_Click(); });
    connect(txtDesglose, &nText::Modificado, this, [this] { txtDesglose_Click(); });
    l = lugarOpcion();
    nText1 = b.texto(nFrame5, {"nText1", nText::ComboList, "Salto de hoja por :", 1900, l.x, l.y, l.w});
    dia_llenaLista(nText1, {"Nómina", "Centro de costo", "Departamento"});
    // The order list was filled before its signals were connected, so its first setListIndex()
    // cannot reach the handler; the starting state has to be set by hand.
    nText1->setEnabledProperty(false);
    nCheck2 = opcion(QStringLiteral("nCheck2"), QStringLiteral("Distribuir por nómina"));
    const char* const captions[] = {"Detalle:", "Totales:"};
    for (int i = 0; i < 2; ++i) {
        nChK2[i] = opcion(QStringLiteral("nChK2(%1)").arg(i), QString::fromUtf8(captions[i]));
        connect(nChK2[i], &nCheck::Click, this, [this, i] { nChK2_Click(i); });
    }
    nChK2[0]->setValue(true);
    l = lugarOpcion();
    nText2 = b.texto(nFrame5, {"nText2", nText::numeros, "#Faltas", 1900, l.x, l.y, 2700, 3});
    nCheck1 = opcion(QStringLiteral("nCheck1"), QStringLiteral("Consecutivas"));
    nCheck3 = opcion(QStringLiteral("nCheck3"), QStringLiteral("Incluir indicador de ausentismo por día"));
    connect(nCheck3, &nCheck::Click, this, [this] { nCheck3_Click(); });
    nCheck4 = opcion(QStringLiteral("nCheck4"), QStringLiteral("Alinear horizontal"));
    l = lugarOpcion();
    nButton1 = b.boton(nFrame5, {"nButton1", "Sel", l.x, l.y, 900});
    connect(nButton1, &nButton::Click, this, [this] { nGrid1->setVisible(!nGrid1->isVisible()); });
    l = lugarOpcion(2400);
    nGrid1 = b.rejilla(nFrame5, QStringLiteral("nGrid1"), l.x, l.y, l.w, 2300,
                       {{QStringLiteral("Sel"), 30}, {QStringLiteral("Clave"), 50, 1}, {QStringLiteral("Descripción"), 190}});
    // The user may work the check boxes, but the key and description are locked and rows cannot be
    // added or deleted. The keys that nGrid1_Click() collects are therefore those loaded from the
    // catalogue.
    nGrid1->setColEditType(1, ColCheckBox);
    nGrid1->setColEdit(2, false);
    nGrid1->setColEdit(3, false);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(false);
    // The grid passes the row and the key by reference; the handlers take copies and leave the
    // grid's own values as they are.
    connect(nGrid1, &nGrid::Click, this, [this](long& fila) { nGrid1_Click(fila); });
    connect(nGrid1, &nGrid::KeyDown, this, [this](int& tecla, int&) { nGrid1_KeyDown(tecla); });
    terminar();
    cargaPermisosEspeciales();
    nGrid1->hide();
    stxt(cajaAusencias::Conceptos)->setEnabledProperty(false);
    nButton1->setEnabled(false);
}

void REP_FALTASDIARIAS::nChK2_Click(int indice)
{
    marcaExclusiva(nChK2, indice);
}

void REP_FALTASDIARIAS::txtDesglose_Click()
{
    nText1->setEnabledProperty(txtDesglose->ListIndex() == FaltasDiarias::Departamental);
}

void REP_FALTASDIARIAS::nCheck3_Click()
{
    stxt(cajaAusencias::Conceptos)->setEnabledProperty(nCheck3->Value());
    nButton1->setEnabled(nCheck3->Value());
}

// Adds one grid row per record, unchecked, after emptying the grid so that rows of an earlier load
// cannot remain. A failed query leaves the grid empty, because rs.ok() is tested before the first
// row is added.
void REP_FALTASDIARIAS::cargaPermisosEspeciales()
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT CLAVE, NOMBRE FROM [CATALOGO MOVIMIENTOS] ORDER BY CLAVE"), {},
                                   {QStringLiteral("REP_FALTASDIARIAS"), QStringLiteral("cargaPermisosEspeciales")});
    long fila = 0;
    nGrid1->setRows(0);
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        nGrid1->setRows(++fila);
        nGrid1->setTextMatrix(fila, 1, false);
        nGrid1->setTextMatrix(fila, 2, qlonglong(rs.toLong(QStringLiteral("CLAVE"))));
        nGrid1->setTextMatrix(fila, 3, rs.text(QStringLiteral("NOMBRE")));
    }
}

void REP_FALTASDIARIAS::nGrid1_Click(long fila)
{
    // A row outside 1 to Rows() toggles nothing, yet the list below is still rebuilt.
    if (!m_flecha && fila >= 1 && fila <= nGrid1->Rows()) nGrid1->setTextMatrix(fila, 1, !nGrid1->TextMatrix(fila, 1).toBool());
    // The flag covers a single call: once cleared, the next click toggles again.
    m_flecha = false;
    // Keys are gathered in grid order. With 3 and 12 checked the box gets "3,12"; with no row
    // checked it is emptied. The text is replaced whole, so anything typed there before is lost.
    QStringList claves;
    for (long r = 1; r <= nGrid1->Rows(); ++r)
        if (nGrid1->TextMatrix(r, 1).toBool()) claves << nGrid1->TextMatrix(r, 2).toString();
    stxt(cajaAusencias::Conceptos)->setText(claves.join(QLatin1Char(',')));
}

void REP_FALTASDIARIAS::nGrid1_KeyDown(int tecla)
{
    const long fila = nGrid1->Row();
    switch (tecla) {
    case 32:
    case 13: nGrid1_Click(fila); break;
    case 38:
    case 40: m_flecha = true; break;
    case 107:
        nGrid1->setTextMatrix(fila, 1, true);
        // At the last row the cell is still checked but the row stays put; the minus key does the
        // same at row 1.
        if (fila < nGrid1->Rows()) nGrid1->setRow(fila + 1);
        break;
    case 109:
        nGrid1->setTextMatrix(fila, 1, false);
        if (fila > 1) nGrid1->setRow(fila - 1);
        break;
    default: break;
    }
}

void REP_FALTASDIARIAS::imprimir()
{
    FaltasDiarias::Opciones o;
    o.sel = seleccion();
    const int d = txtDesglose->ListIndex();
    // An index outside the enum's range falls back to Numerico, so the run gets a defined order
    // whatever the list returns.
    o.desglose = d >= FaltasDiarias::Numerico && d <= FaltasDiarias::Departamental ? d : FaltasDiarias::Numerico;
    const int s = nText1->ListIndex();
    // This value is passed on in every order, even when txtDesglose_Click() has disabled the list.
    o.saltoPor = s >= FaltasDiarias::PorNomina && s <= FaltasDiarias::PorDepartamento ? s : FaltasDiarias::PorNomina;
    o.sinNomina = nCheck2->Value();
    // Only the first box is read: with the pair kept exclusive by nChK2_Click(), "Totales:"
    // arrives as detalle being false.
    o.detalle = nChK2[0]->Value();
    // The conversion to int drops any fraction rather than rounding it.
    o.faltas = int(RutinasAsistencia::dval(nText2->Text().toString()));
    o.consecutivas = nCheck1->Value();
    o.ausentismo = nCheck3->Value();
    o.horizontal = nCheck4->Value();
    FaltasDiarias r;
    r.imprimir(o, FaltasDiarias::cuerpo(Insta::swEmpresa));
    devolver(o.sel);
    // The box is set after the run and after devolver(), so the text held in o.sel has the last
    // word over what it shows.
    stxt(cajaAusencias::Conceptos)->setText(o.sel.texto(cajaAusencias::Conceptos));
}

} // namespace kv::reports
