/*
 * Shows the selection window of the employee listing and starts the print. When the run command
 * arrives, opciones() gathers the boxes into one Opciones object, ListadoEmpleados prints from it,
 * and devolver writes the selections it then holds back into the boxes. The lists of the two
 * additional-data boxes come from company settings, which cargaAdicionales reads at the end of
 * construction. The interval boxes are matched by position in the constructor, opciones() and
 * devolver, so a change of order has to be made in all three and in the Intervalo enum.
 */
#include "personnel/REP_EMPLEADOS.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/SqlEjecuta.h"
#include "core/ui/BarraListado.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>

namespace kv::personnel {

namespace {
const QString kRepEmpleadosModulo = QStringLiteral("REP_EMPLEADOS");
constexpr int kRepAncho = 7800;
} // namespace

REP_EMPLEADOS::REP_EMPLEADOS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("REP_EMPLEADOS"));
    setWindowTitle(QStringLiteral("Listado del catálogo de empleados"));
    ui::Constructor b(this);
    // Positions are in design units. The width is 7800 - 480 = 7320, which leaves a margin of 240
    // on both sides; y moves down by paso for each row.
    constexpr int x = 240, w = kRepAncho - 480, cap = 2200, paso = 360;
    int y = 240;

    Combo1 = b.texto(this, {"Combo1", nText::ComboList, "Imprimir", cap, x, y, 4200});
    int n = 0;
    for (const char* t : {"Todos", "Vigentes", "Bajas"}) ++n, Combo1->AddItem(QString::fromUtf8(t), n, n);
    y += paso;
    m_stxt[Titulo] = b.texto(this, {"stxt(1)", nText::Alfabetico, "Título", cap, x, y, w, 80});
    y += paso;
    const char* intervalos[] = {"Nómina",       "Centro de costo",           "Departamento",  "No. Empleado",
                                "Clase laboral", "Puesto o categoría", "Fecha de alta o reingreso", "Fecha de baja"};
    // The loop also advances y. The first interval box is at 960, the eighth at 960 + 7 * 360 =
    // 3480, and y is left at 3840 for the company box.
    for (int i = 0; i < 8; ++i, y += paso)
        RtxtBox1[i] = b.texto(this, {QStringLiteral("RtxtBox1(%1)").arg(i), nText::Seleccion, QString::fromUtf8(intervalos[i]), cap, x, y, w});
    m_stxt[Empresa] = b.texto(this, {"stxt(0)", nText::Seleccion, "Empresa", cap, x, y, w});
    y += paso;
    m_stxt[Agrupador] = b.texto(this, {"stxt(13)", nText::Catalogos, "Agrupador", cap, x, y, 4200});
    m_stxt[Agrupador]->setCatalogo(QStringLiteral("AGRUPADORES"));
    m_stxt[Agrupador]->setEditPermiteCero(true);
    y += paso;
    m_stxt[Adicional1] = b.texto(this, {"stxt(14)", nText::ComboList, "Adicional 1", cap, x, y, w});
    y += paso;
    m_stxt[Adicional2] = b.texto(this, {"stxt(15)", nText::ComboList, "Adicional 2", cap, x, y, w});
    y += paso + 60;

    auto* orden = b.marco(this, {"fraOrden", "Orden :", x, y, 3900, 720, frCaptionOnly});
    txtOrden = b.texto(orden, {"txtOrden", nText::ComboList, "", 0, 120, 330, 3600});
    n = 0;
    for (const char* t : {"Numérico", "Alfabético", "Departamental"}) ++n, txtOrden->AddItem(QString::fromUtf8(t), n, n);
    nCheck3 = b.casilla(this, {"nCheck3", "Usar turno de nómina", 4320, y + 60, 3240});
    nCheck1 = b.casilla(this, {"nCheck1", "Empleados sin huella", 4320, y + 360, 3240});
    y += 780;
    nCheck2 = b.casilla(this, {"nCheck2", "Ignorar empleados que no validan checador", x, y, w});
    y += paso;
    Label4 = b.etiqueta(this, {"Label4", "Escriba los intervalos separados por comas. Ejemplo 1,3,5-12,14.", x, y, w});
    y += paso + 60;

    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setStyle(Print_Back);
    nNavigation1->setGeometry(0, ui::px(y), ui::px(kRepAncho), ui::px(720));
    connect(nNavigation1, &nNavigation::Click, this, [this](int& boton) { nNavigation1_Click(boton); });
    b.terminar();
    setMinimumSize(ui::px(5000), ui::px(6800));

    // Defaults come last because the lists must already have their items, and cargaAdicionales
    // needs its two boxes created.
    m_stxt[Titulo]->setText(QStringLiteral("Reporte de empleados"));
    Combo1->setListIndex(ListadoEmpleados::Vigentes);
    txtOrden->setListIndex(ListadoEmpleados::Numerico);
    cargaAdicionales();
}

nText* REP_EMPLEADOS::stxt(int n) const
{
    // Only the five numbers of the Caja enum have a box. Other numbers give null whether they fall
    // inside the array or not, so callers must check the result.
    return n >= 0 && n < 16 ? m_stxt[n] : nullptr;
}

// The setting CATADICk decides each box: no row leaves it as built, a blank value disables it, and
// any other value becomes its caption. For k = 2, CATADIC2 governs Adicional2 and its items are
// the catalogue rows with CVETIPO 2.
void REP_EMPLEADOS::cargaAdicionales()
{
    for (int k = 1; k <= 2; ++k) {
        nText* caja = m_stxt[k == 1 ? Adicional1 : Adicional2];
        nRecordset rs = kv::sql::abrir(QStringLiteral("Select Valor from [Configuracion de Empresa] where ID=?"),
                                       {QStringLiteral("CATADIC%1").arg(k)}, {kRepEmpleadosModulo, QStringLiteral("cargaAdicionales")});
        if (rs.eof()) continue; // no setting: the box stays as designed
        const QString valor = rs.text(QStringLiteral("Valor")).trimmed();
        if (valor.isEmpty()) {
            // A disabled box makes opciones() answer code 0 for it.
            caja->setEnabled(false);
            continue;
        }
        // Emptied first so that a repeated call does not list the items twice.
        caja->Clear();
        caja->setCaption(valor);
        // Carries code 0, which gives the user a way back to no selection.
        caja->AddItem(QStringLiteral("No definido"), QVariant(), 0);
        nRecordset it = kv::sql::abrir(
            QStringLiteral("SELECT CVEID, DESCRIPCION FROM [CATALOGO DATOS ADICIONALES] WHERE CVETIPO=? ORDER BY CVEID"), {k},
            {kRepEmpleadosModulo, QStringLiteral("cargaAdicionales")});
        for (; !it.eof(); it.moveNext())
            caja->AddItem(it.text(QStringLiteral("DESCRIPCION")), QVariant(), it.toLong(QStringLiteral("CVEID")));
    }
}

ListadoEmpleados::Opciones REP_EMPLEADOS::opciones() const
{
    ListadoEmpleados::Opciones o;
    o.imprimir = Combo1->ListIndex();
    o.orden = txtOrden->ListIndex();
    o.titulo = m_stxt[Titulo]->Text().toString();
    // Pointers in the order of RtxtBox1, so one loop fills the eight fields: position 6, for
    // instance, goes to fechaAlta.
    QString* textos[] = {&o.nomina, &o.ccto, &o.depto, &o.empleado, &o.clase, &o.puesto, &o.fechaAlta, &o.fechaBaja};
    for (int i = 0; i < 8; ++i) *textos[i] = RtxtBox1[i]->Text().toString();
    o.empresa = m_stxt[Empresa]->Text().toString();
    o.agrupador = int(m_stxt[Agrupador]->Text().toLongLong());
    // The code is 0 in three cases: the box is disabled, no item is chosen, or the chosen item
    // itself carries 0.
    const auto codigo = [](nText* caja) {
        const int i = caja->ListIndex();
        return caja->isEnabled() && i >= 1 ? int(caja->ItemData(i).toLongLong()) : 0;
    };
    o.adicional1 = codigo(m_stxt[Adicional1]);
    o.adicional2 = codigo(m_stxt[Adicional2]);
    o.turnoNomina = nCheck3->Value();
    o.ignorarNoValidan = nCheck2->Value();
    return o;
}

void REP_EMPLEADOS::devolver(const ListadoEmpleados::Opciones& o)
{
    // Same order as the list in opciones(). Only the eight intervals and the company are written
    // back; the title, the lists and the check boxes stay as the user left them.
    const QString textos[] = {o.nomina, o.ccto, o.depto, o.empleado, o.clase, o.puesto, o.fechaAlta, o.fechaBaja};
    for (int i = 0; i < 8; ++i) RtxtBox1[i]->setText(textos[i]);
    m_stxt[Empresa]->setText(o.empresa);
}

void REP_EMPLEADOS::nNavigation1_Click(int button)
{
    ui::botonListado(this, nNavigation1, button, [this] {
        ListadoEmpleados::Opciones o = opciones();
        ListadoEmpleados listado;
        // nCheck1 is not part of Opciones, because it chooses which body is printed and not which
        // employees are selected.
        listado.imprimir(o, ListadoEmpleados::cuerpo(Insta::swEmpresa, nCheck1->Value()));
        devolver(o);
    });
}

void REP_EMPLEADOS::closeEvent(QCloseEvent* e)
{
    ui::cierraListado(this, nNavigation1, e);
}

} // namespace kv::personnel
