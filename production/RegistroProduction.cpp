/*
 * Hands the application's registry what the production area adds to it, in one call: the tables
 * first, then the look-ups that refer to canteen tables by name, then the windows. A window is
 * entered as a key, a lambda that builds it, a way of opening, a menu and a caption, and some add
 * a lambda that tells whether the edition in Insta::swEmpresa has it. The function itself builds
 * no window.
 */
#include "production/RegistroProduction.h"

#include "core/Insta.h"
#include "production/SchemaProduction.h"
#include "production/comedor/COM_Concesionarios.h"
#include "production/comedor/COM_Consumos.h"
#include "production/comedor/COM_DobleTurno.h"
#include "production/comedor/COM_Limites.h"
#include "production/comedor/COM_Platillos.h"
#include "production/comedor/COM_Reporte.h"
#include "production/comedor/COM_Subsidios.h"
#include "production/destajos/ESP_DESTAJOINDICACIONES.h"
#include "production/destajos/ESP_DESTAJOSCAPTURA.h"
#include "production/destajos/ESP_DESTAJOSCFG.h"
#include "production/produccion/PRO_CAPPROD.h"

namespace kv::production {

void registrar(kv::Registro& r)
{
    schema::registerProduction(r.tablas());
    // The first entry holds the look-up's name and its table, the next two a column with a number.
    // Table and column names must match registerProduction, and the last number equals that text
    // column's width there: 50 for CON_Nombre, 70 for PLA_Descripcion.
    for (const char* d : {"Concesionarios,Comedor Concesionarios|CON_Clave,2|CON_Nombre,50",
                          "Subsidios,Comedor Subsidios|SUB_Clave,2|SUB_Descripcion,50",
                          "Platillos,Comedor Platillos|PLA_Codigo,3|PLA_Descripcion,70"})
        r.catalogo(QString::fromUtf8(d));
    // Canteen: catalogues, point of sale, second-meal list, daily limits and consumption report.
    {
        r.programa(QStringLiteral("COM_Concesionarios"), [] { return new COM_Concesionarios; }, mEngine::Ventana, menu::Comedor,
                   QStringLiteral("Co&ncesionarios"));
        r.programa(QStringLiteral("COM_Platillos"), [] { return COM_Platillos::crear(); }, mEngine::Ventana, menu::Comedor,
                   QStringLiteral("&Platillos"));
        // Built by crear() and not with new, since it can answer null: a user without a
        // concessionaire gets a message and no window.
        r.programa(QStringLiteral("COM_Consumos"), [] { return COM_Consumos::crear(); }, mEngine::Ventana, menu::Comedor,
                   QStringLiteral("Consumos en Comedor"));
        r.programa(QStringLiteral("COM_DobleTurno"), [] { return COM_DobleTurno::crear(); }, mEngine::Ventana, menu::Comedor,
                   QStringLiteral("Segunda comida"));
        r.programa(QStringLiteral("COM_Limites"), [] { return new COM_Limites; }, mEngine::Ventana, menu::Comedor,
                   QStringLiteral("Limites diarios por nómina"));
        r.programa(QStringLiteral("COM_Reporte"), [] { return new COM_Reporte; }, mEngine::Ventana, menu::Comedor,
                   QStringLiteral("Reporte de Consumos Comedor"));
        r.programa(QStringLiteral("COM_Subsidios"), [] { return new COM_Subsidios; }, mEngine::Ventana, menu::Comedor,
                   QStringLiteral("&Subsidios"));
    }

    // Production records and piecework.
    r.programa(QStringLiteral("PRO_CAPPROD"), [] { return new PRO_CAPPROD; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Producción de horas extras"),
               [] { return Insta::swEmpresa == Insta::kEdicion15 || Insta::swEmpresa == Insta::kEdicion98; });
    // Piecework belongs to the edition whose pre-payroll pays it.
    const auto destajos = [] { return Insta::swEmpresa == Insta::kEdicion731; };
    // The three piecework windows share this one condition, so they appear or stay away together.
    // Passing the lambda and not its result leaves the reading of swEmpresa to whoever calls it.
    r.programa(QStringLiteral("ESP_DESTAJOSCFG"), [] { return new ESP_DESTAJOSCFG; }, mEngine::Ventana, kv::menu::Catalogos,
               QStringLiteral("Configuración de destajos"), destajos);
    r.programa(QStringLiteral("ESP_DESTAJOINDICACIONES"), [] { return new ESP_DESTAJOINDICACIONES; }, mEngine::Modal,
               kv::menu::Procesos, QStringLiteral("Indicaciones de destajos"), destajos);
    r.programa(QStringLiteral("ESP_DESTAJOSCAPTURA"), [] { return new ESP_DESTAJOSCAPTURA; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Captura de destajos"), destajos);
}

} // namespace kv::production
