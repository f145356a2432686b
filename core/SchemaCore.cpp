// Tables of the shared services.
#include "core/Schema.h"

namespace kv::schema {

void registerCore(Catalogue& cat)
{
    using T = ColType;
    cat.add(Table(QStringLiteral("REGISTRO"))
                .col(QStringLiteral("USUARIO"), T::Long, 0, QStringLiteral("0"))
                .text(QStringLiteral("CLAVE"), 50)
                .text(QStringLiteral("VALOR"), 255)
                .key({QStringLiteral("USUARIO"), QStringLiteral("CLAVE")}));
    cat.add(Table(QStringLiteral("Configuracion de Empresa"))
                .text(QStringLiteral("ID"), 50)
                .text(QStringLiteral("VALOR"), 255)
                .key({QStringLiteral("ID")}));
    cat.add(Table(QStringLiteral("MOVIMIENTOS AUDITORIA"))
                .col(QStringLiteral("Aud_EmpCve"), T::Long)
                .col(QStringLiteral("Aud_Fecha"), T::DateTime)
                .col(QStringLiteral("Aud_TipoMov"), T::Integer)
                .col(QStringLiteral("Aud_Hora"), T::Long)
                .col(QStringLiteral("Aud_Importe"), T::Double)
                .col(QStringLiteral("Aud_Usuario"), T::Long)
                .col(QStringLiteral("Aud_Terminal"), T::Long)
                .col(QStringLiteral("Aud_Valido"), T::Bool)
                .col(QStringLiteral("Aud_FechaProc"), T::DateTime)
                .text(QStringLiteral("Aud_EntSalida"), 10)
                .text(QStringLiteral("Aud_Valor"), 255)
                .key({QStringLiteral("Aud_EmpCve"), QStringLiteral("Aud_Fecha"), QStringLiteral("Aud_TipoMov")})
                .index(QStringLiteral("FechaProc"), {QStringLiteral("Aud_EmpCve"), QStringLiteral("Aud_FechaProc")}));
}

} // namespace kv::schema
