// Every list a window offers opens on the entry its window is meant to show: each window is
// opened on the demo company as a clerk opens it (the registered ones through the navigation
// engine, the dialogs another window opens as that window opens them) and the text each list
// shows is held against a table of the entries the windows are meant to open on.
// KV_LISTAS_VOLCADO=1 prints every list of every window with what it shows, to look at them.
#include "app/Arranque.h"
#include "app/Capturas.h"
#include "DemoPrueba.h"
#include "app/MDIMain.h"
#include "attendance/PRO_CAPASISTENCIA.h"
#include "attendance/PRO_CAPAUSMASIVA.h"
#include "common/TestDb.h"
#include "controls/nText.h"
#include "core/Globales.h"
#include "core/ModoInicio.h"
#include "core/Registro.h"

#include <QApplication>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace listas {

bool esLista(const nText* t)
{
    return t->Edit() == nText::ComboList || t->Edit() == nText::ComboDropDown || t->Edit() == nText::ComboCatalogo;
}

// The box's path of names in the window; a box without a name goes by its caption.
QString ruta(const QWidget* w, const QWidget* ventana)
{
    QStringList partes;
    for (const QWidget* p = w; p && p != ventana; p = p->parentWidget())
        if (!p->objectName().isEmpty()) partes.prepend(p->objectName());
    if (w->objectName().isEmpty())
        if (const auto* t = qobject_cast<const nText*>(w)) partes << QLatin1Char('[') + t->Caption().trimmed() + QLatin1Char(']');
    return partes.join(QLatin1Char('/'));
}

// What each list of the window shows: its path in the window -> the text shown.
QMap<QString, QString> listasDe(QWidget* ventana)
{
    QMap<QString, QString> m;
    for (nText* t : ventana->findChildren<nText*>())
        if (esLista(t)) {
            m.insert(ruta(t, ventana), t->CurrentText());
            if (!qEnvironmentVariableIsEmpty("KV_LISTAS_VOLCADO")) {
                QStringList items;
                for (int i = 1; i <= t->ListCount() && i <= 6; ++i) items << t->List(i);
                std::cout << "  items " << ruta(t, ventana).toStdString() << ": " << items.join(QLatin1Char('|')).toStdString() << '\n';
            }
        }
    return m;
}

// The entry a list is meant to open on: the window (its id, with "-<edition>" for an edition's
// own window, or the class of a dialog another window opens), the list's path and its text.
struct Inicial {
    const char* ventana;
    const char* lista;
    const char* texto;
};
const Inicial kIniciales[] = {
    // mass incidence capture; mass punch capture (its lists: their first items)
    {"PRO_CAPAUSMASIVA", "Frame1/nText3", "TODOS "},
    {"PRO_CAPASISTENCIA", "nText2", "Sólo empleados que checaron"},
    {"PRO_CAPASISTENCIA", "nText1(3)", "Entrada"},
    {"PRO_CAPASISTENCIA", "nText3", "Hora"},
    {"PRO_CAPASISTENCIA", "nText1(6)", "Desayuno"},
    // vacation year opening, lock report, annual balances, shift catalogue, programming
    {"UT_VACGENCANCELA", "cmbGenerar", "Apertura de nuevo año"},
    {"UT_VACGENCANCELA", "Frame2/cmbOrden", "Numérico"},
    {"ESP_REPBLOQUEO", "cmbReporte", "Reporte de bloqueos por retardo"},
    {"ESP_REPBLOQUEO", "Frame1/cmbEstatus", "Vigentes"},
    {"ES_TORVEX_SALDOS", "nTabStrip1/fraReporte/stxt_7", "Todos"},
    {"ES_TORVEX_SALDOS", "nTabStrip1/fraReporte/txtOrden", "Numérico"},
    {"VA_CATTUR", "nTipoTurno", "Matutino"},
    {"VA_CATTUR", "nTabStrip1/Frame3/nText1_28", "Respetar la configuración global ( menú Variables >> Parámetros del sistema, prenómina)    "},
    {"VAR_GENROLESEMP", "fraConfiguracion/[Día de inicio de semana]", "Lunes"},
    {"VAR_ROLESVAC", "nTabStrip1/fraCrear/nPeriodos", "Semanal"},
    {"VA_EMPLEADOS-1", "nTabStrip5/fraEmpleados/Frame7/nTabStrip4/fraSaldos/nFrame8/nText4", "Tiempo económico"},
    // an employee of the demo without a rule of his own: the first rule, whose code is empty
    {"VA_EMPLEADOS", "nTabStrip1/Frame2/nText1_28", "Respetar la configuración global ( menú Variables >> Parámetros del sistema, prenómina).   "},
    // rules catalogue: the first item of each list, the grouper option "Todos"
    {"PRO_CATREGLAS", "nTabStrip1/Frame1_1/nText1_10", "Importe"},
    {"PRO_CATREGLAS", "nTabStrip1/Frame1_4/nText1_11", "En cada período"},
    {"PRO_CATREGLAS", "nTabStrip1/Frame1_2/nText1_13", "Sin condicion"},
    {"PRO_CATREGLAS", "nTabStrip1/Frame1_2/nText1_20", "Todos"},
    {"PRO_CATREGLAS", "nTabStrip1/Frame1_3/nText2", "Todos"},
    // pre-payroll
    {"REP_PRENOMINA", "nTabStrip1/Frame1/nFrame5/Combo1", "Todos"},
    {"REP_PRENOMINA", "nTabStrip1/Frame1/nFrame5/nTorvex", "No agregar"},
    {"REP_PRENOMINA", "nTabStrip1/Frame1/nDias", "Sábado"},
    // maintenance
    {"UT_IMPORTAR", "nTabStrip1/nFrame1/cImport(1)", "Archivo delimitado por comas (*.csv)"},
    {"UT_IMPORTAR", "nTabStrip1/nFrame1/cImport(2)", "Borrar anterior"},
    {"UT_IMPORTAR", "nTabStrip1/nFrame1/Frame3/Combo4(0)", "Todos"},
    {"UT_IMPORTAR", "nTabStrip1/nFrame1/Frame3/Combo4(1)", "Todos"},
    {"UT_IMPORTAR", "nTabStrip1/nFrame1/Frame3/Combo4(2)", "Todos"},
    {"UT_REORGANIZAE", "nTabStrip1/Frame1/nText2", "Reorganizar empleados"},
    {"UT_REORGANIZAE", "nTabStrip1/Frame2/nText4", "Reorganizar empleados"},
    {"UT_TAREAS", "frTabs(10)/nText4(0)", "Total del concepto"},
    {"UT_TAREAS", "frTabs(10)/nText4(1)", "Total del concepto"},
    {"UT_TAREAS", "frTabs(10)/nText4(2)", "Total del concepto"},
    // employee file, ID cards, concepts, clocks, terminal designer
    {"UT_IMPCRED", "stxt(0)", "Reposición de tarjetas"},
    {"UT_IMPCRED", "stxt(1)", "Todos"},
    {"AU_IMPCRED", "nText3", "Últimos 30 días"},
    {"AU_IMPCRED", "stxt(0)", "Todos"},
    {"AU_IMPCRED", "stxt(1)", "Todos"},
    {"VA_CATCON", "Frame2/nText1_7", "No definido"},
    {"REP_EMPLEADOS", "Combo1", "Vigentes"},
    {"REP_EMPLEADOS", "fraOrden/txtOrden", "Numérico"},
    {"VAR_EXPORTACHECADAS", "[Tipo de base de datos]", "SQLite"},
    {"PRO_DISENADOR", "Frame2/txtPropiedad1", "Izquierda"},
    {"PRO_DISENADOR", "Frame2/txtPropiedad3", "Son borde"},
    {"PRO_DISENADOR", "Frame2/txtPropiedad5", "Arial"},
    // canteen report
    {"COM_Reporte", "Combo1", "Todos"},
    {"COM_Reporte", "nFrameOrden/stxt(10)", "Numérico"},
    // report windows: "Imprimir" on "Vigentes" unless their own says otherwise, the first order
    {"REP_DESGLOSEDEPTOS", "nFrame5/Combo1", "Todos"},
    {"REP_AUSMOVTOS", "nFrame5/Combo1", "Vigentes"},
    {"REP_CAPMOVTOS", "nFrame5/Combo1", "Vigentes"},
    {"REP_INCAPACIDADES", "nFrame5/Combo1", "Vigentes"},
    {"REP_INCAPACIDADES", "nFrame5/stxt(7)", "Fecha captura"},
    {"REP_PERMISOS", "nFrame5/Combo1", "Vigentes"},
    {"REP_INCIDENCIAS", "nFrame5/Combo1", "Vigentes"},
    {"REP_VACACIONES", "nFrame5/Combo1", "Vigentes"},
    {"REP_ROLESVAC", "nFrame5/Combo1", "Vigentes"},
    {"REP_MOVIMIENTOS", "nFrame5/Combo1", "Vigentes"},
    {"REP_MOVIMIENTOS", "nFrame5/txtOrden", "Numérico"},
    {"REP_MESMOVTOS", "nFrame5/Combo1", "Vigentes"},
    {"REP_EXTRAS", "nFrame5/Combo1", "Vigentes"},
    {"REP_EXTRAS", "nFrame5/txtDia", "Todos"},
    {"REP_HEXTAUT", "nFrame5/Combo1", "Vigentes"},
    {"REP_COMEDOR", "nFrame5/Combo1", "Vigentes"},
    {"REP_PRODUCCCION", "nFrame5/Combo1", "Vigentes"},
    {"REP_ASISTENCIA", "nFrame5/Combo1", "Vigentes"},
    {"ESP_FLETES", "nFrame5/Combo1", "Vigentes"},
    {"ESP_FLETES", "nFrame5/txtOrden", "Numérico"},
    {"REP_NOVALIDAS", "nFrame4/stxt(2)", "Reporte de movimientos y accesos"},
    {"REP_NOVALIDAS", "nFrame5/txtOrden", "Numérico"},
    {"REP_FALTASDIARIAS", "nFrame4/stxt(0)", "Reporte de faltas diarias"},
    {"REP_FALTASDIARIAS", "nFrame5/txtDesglose", "Numérico"},
    {"REP_FALTASDIARIAS", "nFrame5/nText1", "Nómina"},
    {"REP_EMPASISTENCIA", "nFrame5/txtOrden", "Numérico"},
};

} // namespace listas

TEST(Ventanas, CadaListaAbreEnSuEntradaInicial)
{
    using namespace listas;
    kv::Registro registro;
    ASSERT_NO_FATAL_FAILURE(kvtest::registraAreas(registro));
    kvtest::MsgBoxRecorder boxes;
    MDIMain main;
    ASSERT_NO_FATAL_FAILURE(kvtest::entraDemo(main));

    QMap<QString, QMap<QString, QString>> vistas; // window -> list -> text shown
    Capturas::Recorrer([&](const Capturas::Vista& vista, QWidget* w) {
        if (!vista.pestana.isEmpty()) return; // what it opens on, not a later tab page
        const QString id = vista.edicion ? QStringLiteral("%1-%2").arg(vista.id).arg(vista.edicion) : vista.id;
        vistas.insert(id, listasDe(w));
    });
    // The dialogs other windows open, made as their windows make them.
    const std::pair<const char*, std::function<QWidget*()>> dialogos[] = {
        {"PRO_CAPAUSMASIVA", [] { return new PRO_CAPAUSMASIVA; }},
        {"PRO_CAPASISTENCIA", [] { return new PRO_CAPASISTENCIA; }},
    };
    for (const auto& [nombre, crear] : dialogos) {
        QWidget* w = crear();
        w->show();
        QApplication::processEvents();
        vistas.insert(QString::fromLatin1(nombre), listasDe(w));
        delete w;
    }
    main.close();

    if (!qEnvironmentVariableIsEmpty("KV_LISTAS_VOLCADO"))
        for (auto v = vistas.cbegin(); v != vistas.cend(); ++v)
            for (auto l = v->cbegin(); l != v->cend(); ++l)
                std::cout << v.key().toStdString() << "\t" << l.key().toStdString() << "\t\"" << l.value().toStdString() << "\"\n";

    QStringList fallas;
    for (const Inicial& i : kIniciales) {
        const QString ventana = QString::fromLatin1(i.ventana), lista = QString::fromUtf8(i.lista);
        if (!vistas.contains(ventana)) {
            fallas << ventana + QStringLiteral(": no se abrió");
            continue;
        }
        if (!vistas[ventana].contains(lista)) {
            fallas << QStringLiteral("%1: no tiene la lista %2").arg(ventana, lista);
            continue;
        }
        const QString muestra = vistas[ventana][lista], esperado = QString::fromUtf8(i.texto);
        if (muestra != esperado) fallas << QStringLiteral("%1: %2 abre en \"%3\", no en \"%4\"").arg(ventana, lista, muestra, esperado);
    }
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(QLatin1Char('\n')).toStdString();
}
