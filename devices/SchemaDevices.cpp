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
    // TEMPLET, the clocks' users and templates, is declared by core: the employee listing reads it too.
}

} // namespace kv::schema
