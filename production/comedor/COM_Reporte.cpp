/*
 * Builds the window that asks for a date range, filters, order and group, and turns them into a
 * consumption report or an export. Reporte copies the boxes into a SeleccionConsumos, passes it to
 * ReporteConsumos with the cost centre and payroll caches, and writes the filter texts back to
 * their boxes. The boxes live in the stxt array indexed by Caja, and several loops depend on the
 * order of that enum. The export button uses nothing but the two dates.
 */
#include "production/comedor/COM_Reporte.h"

#include "controls/nButton.h"
#include "controls/nFrame.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/TCacheNomina.h"
#include "core/mEngine.h"
#include "core/tCacheCCostos.h"
#include "core/ui/Constructor.h"
#include "production/comedor/ReporteComedor.h"
#include "production/comedor/UT_EXPORTACONSUMOS.h"

#include <QCloseEvent>
#include <algorithm>

namespace kv::production {

using namespace comedor;

COM_Reporte::COM_Reporte(QWidget* parent)
    : QWidget(parent), m_cctos(std::make_unique<tCacheCCostos>()), m_nominas(std::make_unique<TCacheNomina>())
{
    setObjectName(QStringLiteral("COM_Reporte"));
    setWindowTitle(QStringLiteral("Reporte de Consumos Comedor"));
    ui::Constructor b(this);
    nFrame* f1 = b.marco(this, {"nFrame1", "Reporte de Consumos en Comedor", 120, 120, 8400, 1250});
    stxt[Titulo] = b.texto(f1, {"stxt(0)", nText::Alfabetico, "", 0, 120, 300, 8100, 60});
    stxt[Desde] = b.texto(f1, {"stxt(1)", nText::fecha, "del", 500, 120, 760, 2600});
    stxt[Hasta] = b.texto(f1, {"stxt(2)", nText::fecha, "al", 400, 2900, 760, 2500});
    nFrame* f4 = b.marco(this, {"nFrame4", "Selección :", 120, 1500, 8400, 4600});
    // Ties each box index to its caption and height in the frame. The index also makes the object
    // name, so Empresa becomes "stxt(3)", while Concesionario and Platillo take 11 and 12 because
    // 10 is the order list.
    const struct {
        int caja;
        const char* caption;
        int y;
    } filas[] = {{Empresa, "Empresa:", 300},        {Nomina, "Nómina:", 680},          {Ccto, "Centro de costo :", 1060},
                 {Depto, "Departamento :", 1440},   {Empleado, "No de empleado :", 1820}, {Clase, "Clase laboral :", 2200},
                 {Puesto, "Puesto :", 2580},        {Concesionario, "Concesionario :", 2960}, {Platillo, "Platillo :", 3340}};
    for (const auto& f : filas)
        stxt[f.caja] = b.texto(f4, {QStringLiteral("stxt(%1)").arg(f.caja), nText::Alfabetico, QString::fromUtf8(f.caption), 1900, 120, f.y, 5200, 100});
    stxt[Empresa]->setCatalogo(QStringLiteral("EMPRESAS"));
    b.etiqueta(f4, {"lblIntervalos", "Escriba los intervalos separados por comas. Ejemplo 1,3,5-12,14", 120, 3760, 8100});
    nAgrupador = b.texto(f4, {"nAgrupador", nText::Catalogos, "Agrupador", 1900, 120, 4120, 3000, 2});
    nAgrupador->setCatalogo(QStringLiteral("AGRUPADORES"));
    nFrame* f5 = b.marco(this, {"nFrameOrden", "Orden :", 120, 6200, 4100, 800});
    stxt[Orden] = b.texto(f5, {"stxt(10)", nText::ComboList, "", 0, 120, 320, 3800});
    Combo1 = b.texto(this, {"Combo1", nText::ComboList, "Imprimir", 1000, 4400, 6450, 3300});
    nNavigation1 = new nNavigation(this);
    nNavigation1->setObjectName(QStringLiteral("nNavigation1"));
    nNavigation1->setGeometry(ui::px(120), ui::px(7150), ui::px(8400), ui::px(700));
    // Inside the strip, at its left, level with its buttons.
    btnReprocesa = b.boton(nNavigation1, {"btnReprocesa", "Exportar a Kiosko Web", 120, 120, 3400, 450});
    b.terminar();
    stxt[Titulo]->setText(QStringLiteral("Reporte de Consumos en Comedor"));
    stxt[Desde]->setText(QDate::currentDate());
    stxt[Hasta]->setText(QDate::currentDate());
    // Each item carries its position as its value: a list shows the item chosen by its value.
    int n = 0;
    // The comma operator raises n before AddItem reads it, so the items are numbered from 1:
    // Numérico 1, Alfabetico 2, Departamental 3.
    for (const char* o : {"Numérico", "Alfabetico", "Departamental"}) ++n, stxt[Orden]->AddItem(QString::fromUtf8(o), n, n);
    stxt[Orden]->setListIndex(1);
    n = 0;
    for (const char* o : {"Todos", "Vigentes", "Bajas"}) ++n, Combo1->AddItem(QString::fromLatin1(o), n, n);
    Combo1->setListIndex(1);
    // Both caches are filled before a report can be asked for; Reporte hands them on without
    // reading them again.
    m_cctos->Leer();
    m_nominas->Leer();
    connect(nNavigation1, &nNavigation::Click, this, [this](int& boton) {
        if (boton == NavPrint) Reporte();
        else if (boton == navback) {
            // In an MDI area the enclosing subwindow is closed so that its frame goes too. It
            // closes this widget in turn, so closeEvent runs on either path.
            if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow")) sub->close();
            else close();
        }
    });
    connect(btnReprocesa, &nButton::Click, this, &COM_Reporte::btnReprocesa_Click);
}

// Defined here because the header only forward-declares the two cache classes, and unique_ptr
// needs their full types to delete them.
COM_Reporte::~COM_Reporte() = default;

bool COM_Reporte::Reporte()
{
    SeleccionConsumos s;
    s.titulo = stxt[Titulo]->Text().toString();
    s.desde = stxt[Desde]->property("Text").toDate();
    s.hasta = stxt[Hasta]->property("Text").toDate();
    // The pointers must stay in the order of Caja from Empresa to Puesto: box 5 (Ccto) lands in
    // textos[2], which is s.cctos. Concesionario and Platillo lie outside that run and are copied
    // separately.
    QString* textos[] = {&s.empresas, &s.nominas, &s.cctos, &s.deptos, &s.empleados, &s.clases, &s.puestos};
    for (int k = Empresa; k <= Puesto; ++k) *textos[k - Empresa] = stxt[k]->Text().toString();
    s.concesionarios = stxt[Concesionario]->Text().toString();
    s.platillos = stxt[Platillo]->Text().toString();
    // The list counts from 1 and the selection from 0, so Departamental, item 3, goes as 2. With
    // nothing chosen the result is held at 0, Numérico.
    s.orden = qMax(0, stxt[Orden]->ListIndex() - 1);
    s.imprimir = std::max(Combo1->ListIndex(), 1);
    s.agrupador = int(nAgrupador->Text().toLongLong());
    const bool ok = ReporteConsumos(kv::cnn(), s, *m_cctos, *m_nominas, windowTitle());
    // The boxes take whatever the selection holds after the call, whether or not the report
    // succeeded. The same pointer array serves in both directions.
    for (int k = Empresa; k <= Puesto; ++k) stxt[k]->setText(*textos[k - Empresa]);
    stxt[Concesionario]->setText(s.concesionarios);
    stxt[Platillo]->setText(s.platillos);
    return ok;
}

void COM_Reporte::btnReprocesa_Click()
{
    // The employee number goes as 0 and the filters typed for the report play no part in the
    // export.
    long empleado = 0;
    QDate desde = stxt[Desde]->property("Text").toDate(), hasta = stxt[Hasta]->property("Text").toDate();
    bool automatico = false;
    UT_EXPORTACONSUMOS::Doit(empleado, desde, hasta, automatico);
}

void COM_Reporte::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::production
