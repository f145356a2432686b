/*
 * Builds one registered window under edition 1 on a fresh test database and gathers its layout
 * faults in fallas. SetUp shares the test's connection through NewModule and signs user 1 in; a
 * test then calls crea and, once that has returned a window, revisa, which uses ventana unchecked.
 */
#include "VentanaEdicionUno.h"

#include "controls/NewModule.h"
#include "core/Insta.h"
#include "core/RegistroCore.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"

namespace ventanas {

void VentanaEdicionUnoTest::registerSchema()
{
    kv::Registro r;
    kv::core::registrar(r);
    kv::engine::registrar(r);
    kv::personnel::registrar(r);
}

void VentanaEdicionUnoTest::SetUp()
{
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    NewModule::shared().gCnn = &cnn();
    kvtest::usuariosConDerechos(cnn());
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
}

void VentanaEdicionUnoTest::TearDown()
{
    if (!IsSkipped()) {
        ventana.reset();
        Usuario().USUARIO_CLOSE();
        NewModule::shared().gCnn = nullptr;
    }
    DbTest::TearDown();
}

QWidget* VentanaEdicionUnoTest::crea(const QString& programa)
{
    const mEngine::Programa* p = mEngine::Buscar(programa);
    if (!p) return nullptr;
    // The edition is global, so it is switched only while the window is being built.
    const int edicion = Insta::swEmpresa;
    Insta::swEmpresa = Insta::kEdicionTorvex;
    ventana.reset(p->crear());
    Insta::swEmpresa = edicion;
    return ventana.get();
}

void VentanaEdicionUnoTest::revisa()
{
    revisaHijos(ventana->objectName(), ventana.get(), ventana.get(), fallas);
}

} // namespace ventanas
