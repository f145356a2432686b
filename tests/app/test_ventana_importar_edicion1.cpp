// The mail-request import window of edition 1 is not reached by the walk over the registered
// windows (the demo company is of another edition): the same check of whole controls, on every
// tab of that edition's window.
#include "attendance/RegistroAttendance.h"
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nTabStrip.h"
#include "core/Insta.h"
#include "core/RegistroCore.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"

#include <QWidget>
#include <memory>

namespace ventanas {
void revisaHijos(const QString& ventana, const QWidget* form, const QWidget* padre, QStringList& fallas);
}

namespace {

class VentanaImportarEdicionUno : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        kv::Registro r;
        kv::core::registrar(r);
        kv::engine::registrar(r);
        kv::personnel::registrar(r);
        kv::attendance::registrar(r);
    }
};

TEST_P(VentanaImportarEdicionUno, MuestraSusControlesCompletos)
{
    NewModule::shared().gCnn = &cnn();
    kvtest::usuariosConDerechos(cnn());
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), QStringLiteral("MAT,1,NNNNNSS|VESP,2"));
    RutinasAsistencia::RegisterPutMEMO(QStringLiteral("SUPLIST"), QStringLiteral("3,SUPER,super@empresa.mx"));
    const int edicion = Insta::swEmpresa;
    Insta::swEmpresa = Insta::kEdicionTorvex;
    const mEngine::Programa* p = mEngine::Buscar(QStringLiteral("UT_IMPORTARTURNOS"));
    ASSERT_NE(p, nullptr);
    std::unique_ptr<QWidget> w(p->crear());
    Insta::swEmpresa = edicion;
    ASSERT_EQ(QByteArray(w->metaObject()->className()), "UT_IMPORTARTURNOSTORVEX");
    w->show();
    EXPECT_GT(w->width(), 0);
    auto* tabs = w->findChild<nTabStrip*>();
    ASSERT_NE(tabs, nullptr);
    QStringList fallas;
    for (int tab = 1; tab <= 4; ++tab) {
        tabs->setTabSelected(tab);
        ventanas::revisaHijos(w->objectName(), w.get(), w.get(), fallas);
    }
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(QLatin1Char('\n')).toStdString();
    w.reset();
    Usuario().USUARIO_CLOSE();
    NewModule::shared().gCnn = nullptr;
}

KV_DB_TEST_SUITE(VentanaImportarEdicionUno);

} // namespace
