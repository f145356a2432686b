// The administrator's connection dialog: built by the window builder with its user and masked
// password, answered by tests through its answerer, and never shown where nobody can see it.
#include "common/Foto.h"
#include "controls/nText.h"
#include "core/UT_ADMINSERVIDOR.h"

#include <gtest/gtest.h>

TEST(AdministradorServidor, DialogoYRespuestas)
{
    UT_ADMINSERVIDOR dlg(QStringLiteral("La consola de SQL trabaja en el servidor PostgreSQL con un usuario propio, kvconsola_empresa, que "
                                        "el usuario de la empresa no puede crear ni cambiar. Escriba el usuario y la contraseña de un "
                                        "administrador del servidor que pueda crear usuarios (se usan esta vez y no se guardan)."));
    dlg.show();
    kvtest::foto(QStringLiteral("UT_ADMINSERVIDOR"), &dlg);
    dlg.hide();
    ASSERT_TRUE(dlg.usuario() && dlg.clave());
    EXPECT_EQ(dlg.clave()->PasswordChar(), QStringLiteral("*"));
    // The administrator connects to the server's maintenance database unless told another.
    ASSERT_TRUE(dlg.base());
    EXPECT_EQ(dlg.base()->Text().toString(), QStringLiteral("postgres"));
    EXPECT_TRUE(dlg.findChild<QWidget*>(QStringLiteral("cmdAceptar")));
    EXPECT_TRUE(dlg.findChild<QWidget*>(QStringLiteral("cmdCancelar")));

    kv::CuentaServidor cuenta{QStringLiteral("viejo"), QStringLiteral("x"), QStringLiteral("otra")};
    // Offscreen, with no answerer, nobody can type it: not given, and nothing left over.
    EXPECT_FALSE(kv::pideAdministradorServidor(QStringLiteral("motivo"), cuenta));
    EXPECT_TRUE(cuenta.usuario.isEmpty() && cuenta.clave.isEmpty() && cuenta.base.isEmpty());

    QString visto;
    kv::setAdministradorAnswerer([&](const QString& motivo, kv::CuentaServidor& c) {
        visto = motivo;
        c = {QStringLiteral("postgres"), QStringLiteral("secreta"), QString()};
        return true;
    });
    EXPECT_TRUE(kv::pideAdministradorServidor(QStringLiteral("motivo"), cuenta));
    EXPECT_EQ(visto, QStringLiteral("motivo"));
    EXPECT_EQ(cuenta.usuario, QStringLiteral("postgres"));
    EXPECT_EQ(cuenta.clave, QStringLiteral("secreta"));
    kv::setAdministradorAnswerer({});
}
