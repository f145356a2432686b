#include "production/RegistroProduction.h"

#include "production/SchemaProduction.h"
// Production records and piecework.
#include "core/Insta.h"
#include "production/destajos/ESP_DESTAJOINDICACIONES.h"
#include "production/destajos/ESP_DESTAJOSCAPTURA.h"
#include "production/destajos/ESP_DESTAJOSCFG.h"
#include "production/produccion/PRO_CAPPROD.h"

namespace kv::production {

// Windows to come: PRO_CAPPROD (Procesos, "Producción de horas extras"); COM_LIMITES (Comedor,
// "Limites diarios por nómina"); COM_REPORTE (Comedor, "Reporte de Consumos Comedor").
void registrar(kv::Registro& r)
{
    schema::registerProduction(r.tablas());
    for (const char* d : {"Concesionarios,Comedor Concesionarios|CON_Clave,2|CON_Nombre,50",
                          "Subsidios,Comedor Subsidios|SUB_Clave,2|SUB_Descripcion,50",
                          "Platillos,Comedor Platillos|PLA_Codigo,3|PLA_Descripcion,70"})
        r.catalogo(QString::fromUtf8(d));

    // Production records and piecework.
    r.programa(QStringLiteral("PRO_CAPPROD"), [] { return new PRO_CAPPROD; }, mEngine::Ventana, kv::menu::Procesos,
               QStringLiteral("Producción de horas extras"),
               [] { return Insta::swEmpresa == Insta::kEdicion15 || Insta::swEmpresa == 98 /* edition 98 */; });
    r.programa(QStringLiteral("ESP_DESTAJOSCFG"), [] { return new ESP_DESTAJOSCFG; });
    r.programa(QStringLiteral("ESP_DESTAJOSCAPTURA"), [] { return new ESP_DESTAJOSCAPTURA; });
    r.programa(QStringLiteral("ESP_DESTAJOINDICACIONES"), [] { return new ESP_DESTAJOINDICACIONES; }, mEngine::Modal);
}

} // namespace kv::production
