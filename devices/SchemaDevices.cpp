#include "devices/SchemaDevices.h"

#include "core/Schema.h"

namespace kv::schema {

void registerDevices(Catalogue& cat)
{
    using T = ColType;
    // Clock catalogue: a clock is identified by key and kind together.
    cat.add(Table(QStringLiteral("RELOJES"))
                .col(QStringLiteral("Rel_Cve"), T::Byte)
                .col(QStringLiteral("Rel_Tipo"), T::Byte)
                .text(QStringLiteral("Rel_Desc"), 50)
                .text(QStringLiteral("Rel_Datos"), 255)
                .col(QStringLiteral("Rel_SQLData"), T::Text, 255, QStringLiteral("''"))
                .key({QStringLiteral("Rel_Cve"), QStringLiteral("Rel_Tipo")}));
    // Kiosk companies: where each payroll company's kiosk database is (password sealed).
    cat.add(Table(QStringLiteral("CATALOGO EMPRESAS KIOSKO"))
                .col(QStringLiteral("Clave"), T::Long)
                .text(QStringLiteral("Nombre"), 70)
                .text(QStringLiteral("Nomina"), 255)
                .col(QStringLiteral("ACTUALIZACION"), T::DateTime)
                .col(QStringLiteral("Usuario"), T::Long)
                .text(QStringLiteral("TIPOBD"), 1)
                .text(QStringLiteral("BDSERVER"), 50)
                .text(QStringLiteral("BDUSUARIO"), 50)
                .text(QStringLiteral("BDPASS"), 255)
                .key({QStringLiteral("Clave")}));
    // TEMPLET, the clocks' users and templates, is declared by core: the employee listing reads it too.
}

} // namespace kv::schema
