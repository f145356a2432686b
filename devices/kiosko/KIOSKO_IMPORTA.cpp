/*
 * Builds a window with an import tab and a settings tab. The import button passes the two date
 * boxes to m_importa, and the list it leaves in filas is the single source for both the grid and
 * the printed listing. The company and payroll type boxes narrow only the printout, not the import
 * or the grid. The settings are read from the registry entries when the window is built and
 * written back by the update button.
 */
#include "devices/kiosko/KIOSKO_IMPORTA.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tEthernet.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QCloseEvent>

namespace kv::devices {

namespace {
const QString kImpVModulo = QStringLiteral("KIOSKO_IMPORTA");
}

KIOSKO_IMPORTA::KIOSKO_IMPORTA(QWidget* parent) : QWidget(parent)
{
    setObjectName(kImpVModulo);
    setWindowTitle(QStringLiteral("Importar incidencias de Kiosko Web Paylorn"));
    ui::Constructor b(this);
    nTabStrip* tabs = b.pestanas(this, QStringLiteral("nTabStrip1"), 120, 120, 11400, 6900,
                                 {QStringLiteral("Importar"), QStringLiteral("Configuración")});
    QWidget* p = b.pagina(tabs, 1, QStringLiteral("Frame1(1)"));
    nText1 = b.texto(p, {"nText1", nText::ComboList, "Seleccione el Periodo", 2000, 120, 360, 6000});
    nText3 = b.texto(p, {"nText3", nText::fecha, "Fecha desde", 2000, 120, 720, 3600});
    nText4 = b.texto(p, {"nText4", nText::fecha, "hasta", 700, 3900, 720, 2200});
    // The array is used from index 1 to match the control names; slot 0 has no control behind it
    // and must not be dereferenced.
    stxt[0] = nullptr;
    stxt[1] = b.texto(p, {"stxt_1", nText::ComboList, "Tipo de nómina", 2000, 120, 1080, 4400});
    stxt[2] = b.texto(p, {"stxt_2", nText::Catalogos, "Empresa:", 2000, 120, 1440, 6000, 3});
    nText2 = b.texto(p, {"nText2", nText::Alfabetico, "Filtro de empleado:", 2000, 120, 1800, 6000, 100});
    b.etiqueta(p, {"", "Esta opción importa los permisos e incidencias autorizados en el sistema Kiosko Web Paylorn según el rango de "
                       "fechas indicado",
                   6300, 360, 4800, 900});
    nImportar = b.boton(p, {"nImportar", "Importar", 6300, 1440, 1500, 375});
    nImprimir = b.boton(p, {"nImprimir", "Imprimir", 8000, 1440, 1500, 375});
    // "Estatus" has width 0 and llenarGrid leaves it unfilled, but it still takes up column 5.
    // Removing it would shift "Empresa" and "Nómina" away from the columns 6 and 7 that llenarGrid
    // writes.
    nGrid1 = b.rejilla(p, QStringLiteral("nGrid1"), 120, 2280, 11100, 4100,
                       {{"Empleado", 230}, {"Tipo Incidencia", 200}, {"Fecha", 80}, {"Días/horas", 70}, {"Estatus", 0},
                        {"Empresa", 60}, {"Nómina", 60}});
    p = b.pagina(tabs, 2, QStringLiteral("Frame1(2)"));
    nURL = b.texto(p, {"nURL", nText::Alfabetico, "URL del Kiosko Web Paylorn ", 2600, 120, 360, 10000, 255});
    nEmpresa = b.texto(p, {"nEmpresa", nText::Alfabetico, "Nombre empresa", 2600, 120, 720, 6000, 50});
    const QList<nCheck*> cs = b.casillas(p, {{"", "Usar SSL", 120, 1080, 4000},
                                             {"", "Crear usuario y establecer la CURP como contraseña", 120, 1380, 6000},
                                             {"", "Exportar histórico de nóminas igual que histórico de periodos", 120, 1680, 7000}});
    // The boxes come back in the order they were listed above, and the code below relies on it: 0
    // is SSL and 1 is user creation.
    for (int i = 0; i < 3; ++i) nCheck1[i] = cs[i];
    nButton2 = b.boton(p, {"nButton2", "Actualizar", 120, 2040, 1500, 375});
    b.etiqueta(p, {"", "La url y nombre de empresa se configuran en Variables, Parámetros del sistema, Kiosko Web Paylorn", 120, 2520,
                   10000, 255});
    tabs->FormLoad();
    b.terminar();
    connect(tabs, &nTabStrip::ResizeEvent, tabs, &nTabStrip::Resize);
    stxt[2]->setCatalogo(QStringLiteral("EMPRESAS"));
    connect(nImportar, &nButton::Click, this, &KIOSKO_IMPORTA::nImportar_Click);
    connect(nImprimir, &nButton::Click, this, &KIOSKO_IMPORTA::ImprimirListado);
    connect(nButton2, &nButton::Click, this, &KIOSKO_IMPORTA::nButton2_Click);

    nURL->setText(RutinasAsistencia::RegisterGet(QStringLiteral("URL_KIOSKO")));
    nEmpresa->setText(RutinasAsistencia::RegisterGet(QStringLiteral("NOM_EMP")));
    nCheck1[0]->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("URL_KSSL")).trimmed() == QLatin1String("1"));
    nCheck1[1]->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("URL_CREAUSU")).trimmed() == QLatin1String("1"));
    // The address and company are edited on the maintenance workstation only.
    const bool mantenimiento = tEthernet::NoClave();
    nURL->setEnabled(mantenimiento);
    nEmpresa->setEnabled(mantenimiento);
    cargaPeriodos();
    // The payroll type is the entry's data: the listing filters by it.
    stxt[1]->AddItem(QStringLiteral("Todas"), 0, 0);
    const char* tipos[] = {"Semanal", "Quincenal", "Mensual", "Decenal", "Especial"};
    // Only the payroll types the company has switched on are offered. The item data is the type
    // number itself, so "Mensual" carries 3 even when it is the second entry, and ImprimirListado
    // must filter by that data and not by list position. "Todas" carries 0, which means no filter.
    for (int t = 1; t <= 5; ++t)
        if (ConfigEmpresa().ITPTIP(t) == QLatin1String("S")) stxt[1]->AddItem(QString::fromUtf8(tipos[t - 1]), t, t);
    // List positions start at 1, so this selects "Todas".
    stxt[1]->setListIndex(1);
}

void KIOSKO_IMPORTA::cargaPeriodos()
{
    // Fills the period list type by type and preselects the user's current period. When the user
    // has a current period in several types, the lowest type wins: with periods in types 2 and 4,
    // tipoActual becomes 2.
    int actual = 0, tipoActual = 0;
    for (int t = 1; t <= 5 && tipoActual == 0; ++t)
        if (Usuario().NOMINA_IPNO(t) > 0) tipoActual = t;
    for (int t = 1; t <= 5; ++t) {
        nRecordset rs = kv::sql::abrir(QStringLiteral("select * from [CATALOGO PERIODOS] where IPTIPO = ? ORDER BY IPNO"), {t},
                                       kv::sql::Donde(kImpVModulo, QStringLiteral("cargaPeriodos")));
        // A failed read ends the whole load: the types already read stay in the list, but nothing
        // is selected here and the date boxes are not filled.
        if (!rs.ok()) return;
        for (; !rs.eof(); rs.moveNext()) {
            // Each period its own value (type and number): the list shows the one chosen.
            nText1->AddItem(rs.text(QStringLiteral("IPNOM")), qlonglong(rs.toLong(QStringLiteral("IPNO"))),
                            QStringLiteral("%1|%2").arg(t).arg(rs.toLong(QStringLiteral("IPNO"))));
            // ListCount just after AddItem is the 1-based position of the entry just added. Both
            // type and number are compared, because period numbers can repeat between types. 0
            // means the current period was not found.
            if (t == tipoActual && rs.toLong(QStringLiteral("IPNO")) == Usuario().NOMINA_IPNO(t)) actual = nText1->ListCount();
        }
    }
    // Falls back to the first entry when the user's period is not in the list; an empty list is
    // left without a selection.
    if (nText1->ListCount() > 0) nText1->setListIndex(actual > 0 ? actual : 1);
    tCatPeriodos periodos;
    // The dates come from the user's current period, not from the entry selected as a fallback.
    // Without such a period, or without a valid start date, the boxes keep their contents.
    if (tipoActual > 0 && periodos.Buscar(tipoActual, Usuario().NOMINA_IPNO(tipoActual)) && periodos.IPFECI().isValid()) {
        nText3->setText(periodos.IPFECI());
        nText4->setText(periodos.IPFECF());
    }
}

void KIOSKO_IMPORTA::nButton2_Click()
{
    // A disabled box still holds the text the constructor loaded, so saving where the address
    // cannot be edited writes that text back. The check boxes are stored as "1" or "0" because the
    // constructor takes only "1" as checked.
    RutinasAsistencia::RegisterPut(QStringLiteral("URL_KIOSKO"), nURL->Text().toString());
    RutinasAsistencia::RegisterPut(QStringLiteral("NOM_EMP"), nEmpresa->Text().toString());
    RutinasAsistencia::RegisterPut(QStringLiteral("URL_KSSL"), nCheck1[0]->Value() ? QStringLiteral("1") : QStringLiteral("0"));
    RutinasAsistencia::RegisterPut(QStringLiteral("URL_CREAUSU"), nCheck1[1]->Value() ? QStringLiteral("1") : QStringLiteral("0"));
}

void KIOSKO_IMPORTA::nImportar_Click()
{
    const QVariant a = nText3->Text(), z = nText4->Text();
    // The result can be ignored: importar shows its own messages and empties filas before checking
    // the dates, so after a refused run the grid is cleared instead of showing the previous
    // import. An empty date box becomes an invalid QDate, which importar rejects.
    m_importa.importar(a.toDate(), z.toDate());
    llenarGrid();
}

void KIOSKO_IMPORTA::llenarGrid()
{
    const auto& filas = m_importa.filas;
    // Row 0 is the heading, so item i goes to row i + 1 and an empty list leaves the heading
    // alone.
    nGrid1->setRows(long(filas.size()) + 1);
    for (int i = 0; i < filas.size(); ++i) {
        const auto& f = filas[i];
        const long r = i + 1;
        nGrid1->setTextMatrix(r, 1, QString::number(f.empleado) + QStringLiteral("-") + RutinasAsistencia::EmpleadoNombre(f.empleado));
        nGrid1->setTextMatrix(r, 2, f.tipo);
        nGrid1->setTextMatrix(r, 3, f.fecha.toString(QStringLiteral("dd/MM/yyyy")));
        nGrid1->setTextMatrix(r, 4, f.unidades);
        nGrid1->setTextMatrix(r, 6, qlonglong(f.nemp));
        nGrid1->setTextMatrix(r, 7, qlonglong(f.nnomi));
    }
}

void KIOSKO_IMPORTA::ImprimirListado()
{
    // A company value of 0, as from an empty box, means every company.
    const long empresa = RutinasAsistencia::lVal(stxt[2]->Text().toString());
    const long tipo = stxt[1]->ListIndex() > 0 ? stxt[1]->ItemData(stxt[1]->ListIndex()).toLongLong() : 0;
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Listado incidencias importadas desde Kiosko Web Paylorn"));
    p.AgregaEncabezado(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    p.AgregaEncabezado(QStringLiteral("Empleado                                Tipo de incidencia                  Fecha        Días/horas   "
                                      "Empresa    Nómina"));
    int n = 0;
    for (const auto& f : m_importa.filas) {
        if (empresa > 0 && f.nemp != empresa) continue;
        // The payroll type is the first digit of the payroll number: 203 gives 2, "Quincenal".
        // With a type chosen, rows without a payroll number are left out, since they have no digit
        // to compare.
        if (tipo > 0 && (f.nnomi <= 0 || QString::number(f.nnomi).left(1).toLong() != tipo)) continue;
        // Each text is cut to the width it is printed with, so a long name cannot run into the
        // next column. The start positions must follow the heading line above.
        p.Imprime((QString::number(f.empleado) + QStringLiteral("-") + RutinasAsistencia::EmpleadoNombre(f.empleado)).left(40), 40);
        p.Imprime(f.tipo.left(35), 35, 41);
        p.Imprime(f.fecha.toString(QStringLiteral("dd/MM/yyyy")), 15, 77);
        p.ImprimeNumero(f.unidades, 9, 2, false, false, 92);
        p.ImprimeNumero(double(f.nemp), 10, 0, false, false, 102);
        p.ImprimeNumero(double(f.nnomi), 7, 0, false, false, 113);
        p.SaltoLinea();
        ++n;
    }
    // n counts the rows that passed both filters, so it can be lower than the number of rows in
    // the grid. The total is omitted when nothing was printed.
    if (n > 0) {
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Total de registros: ") + QString::number(n));
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

void KIOSKO_IMPORTA::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::devices
