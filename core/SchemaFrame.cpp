#include "core/SchemaFrame.h"

namespace kv::schema {

void registerFrame(Catalogue& cat)
{
    using T = ColType;
    cat.add(Table(QStringLiteral("INSTALACION DE EMPRESA"))
                .text(QStringLiteral("CIANOM"), 100, QStringLiteral("''"))
                .text(QStringLiteral("Modulos"), 50, QStringLiteral("''"))
                .col(QStringLiteral("VERSION"), T::Double, 0, QStringLiteral("0"))
                .col(QStringLiteral("vPrograma"), T::Double, 0, QStringLiteral("0"))
                .col(QStringLiteral("NominaIndustrial"), T::Bool, 0, QStringLiteral("0"))
                // The customer edition of a company whose name selects none (0: the standard product).
                .col(QStringLiteral("swEmpresa"), T::Integer, 0, QStringLiteral("0")));
    // pass holds a salted password hash, never a reversible text. MENUS lists the program ids
    // ("|" between them) the user may not open.
    // CPRODCAP and APLICAGENERAL are rights the production capture and the supervisors read.
    cat.add(Table(QStringLiteral("USUARIOS DERECHOS"))
                .col(QStringLiteral("USUARIO_ID"), T::Integer)
                .text(QStringLiteral("NOMBRE"), 60)
                .col(QStringLiteral("CPRODCAP"), T::Bool)
                .col(QStringLiteral("APLICAGENERAL"), T::Bool)
                .col(QStringLiteral("TIPO"), T::Byte, 0, QStringLiteral("0"))
                .text(QStringLiteral("PERMISOS"), 255, QStringLiteral("''"))
                .text(QStringLiteral("IPDATA"), 50, QStringLiteral("''"))
                .text(QStringLiteral("NOMINA_FILTRO"), 255, QStringLiteral("''"))
                .text(QStringLiteral("PERMISO_FILTRO"), 255, QStringLiteral("''"))
                .text(QStringLiteral("pass"), 255, QStringLiteral("''"))
                .col(QStringLiteral("USUARIOBLOCK"), T::Long, 0, QStringLiteral("0"))
                .col(QStringLiteral("MENUS"), T::Memo, 0, QStringLiteral("''"))
                .key({QStringLiteral("USUARIO_ID")}));
    // One sign-in row per user and workstation (LOCK empty) plus the record locks it holds.
    cat.add(Table(QStringLiteral("USUARIOS LOCKS"))
                .col(QStringLiteral("USUARIO_ID"), T::Long)
                .text(QStringLiteral("COMPUTER_ID"), 64)
                .col(QStringLiteral("Fecha"), T::DateTime)
                .text(QStringLiteral("LOCK"), 100, QStringLiteral("''"))
                .key({QStringLiteral("USUARIO_ID"), QStringLiteral("COMPUTER_ID"), QStringLiteral("LOCK")})
                .index(QStringLiteral("UL_LOCK"), {QStringLiteral("LOCK")}));
    // Failed sign-ins in a row per user and workstation, and when the last one was.
    cat.add(Table(QStringLiteral("USUARIOS INTENTOS"))
                .col(QStringLiteral("USUARIO_ID"), T::Long)
                .text(QStringLiteral("COMPUTER_ID"), 64)
                .col(QStringLiteral("INTENTOS"), T::Long, 0, QStringLiteral("0"))
                .col(QStringLiteral("ULTIMO"), T::DateTime)
                .key({QStringLiteral("USUARIO_ID"), QStringLiteral("COMPUTER_ID")}));
}

} // namespace kv::schema
