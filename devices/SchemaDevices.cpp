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

    // Users and templates read from the clocks, one row per employee, clock kind and clock.
    Table t(QStringLiteral("TEMPLET"));
    t.col(QStringLiteral("TEM_CLAVE"), T::Long)
        .col(QStringLiteral("TEM_TIPO"), T::Long)
        .col(QStringLiteral("TEM_RELCVE"), T::Byte)
        .col(QStringLiteral("TEM_TEMHP"), T::Memo);
    for (int i = 1; i <= 10; ++i) t.col(QStringLiteral("TEM_TEMHD%1").arg(i), T::Memo);
    t.text(QStringLiteral("TEM_IP"), 50)
        .text(QStringLiteral("Tem_Serie"), 50)
        .text(QStringLiteral("Tem_Nivel"), 20)
        .text(QStringLiteral("Tem_Password"), 255)
        .col(QStringLiteral("Tem_LimiteRechazo"), T::Integer, 0, QStringLiteral("0"))
        .key({QStringLiteral("TEM_CLAVE"), QStringLiteral("TEM_TIPO"), QStringLiteral("TEM_RELCVE")});
    cat.add(t);
}

} // namespace kv::schema
