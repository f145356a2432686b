// The employee window of edition 1 is not reached by the walk over the registered windows (the
// demo company is of another edition): the same check of whole controls, on that edition.
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nTabStrip.h"
#include "core/Insta.h"
#include "core/RegistroCore.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"

#include <QWidget>
#include <memory>

namespace ventanas {
void revisaHijos(const QString& ventana, const QWidget* form, const QWidget* padre, QStringList& fallas);
}

namespace {

class VentanaEdicionUno : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        kv::Registro r;
        kv::core::registrar(r);
        kv::engine::registrar(r);
        kv::personnel::registrar(r);
    }
};

TEST_P(VentanaEdicionUno, MuestraSusControlesCompletos)
{
    NewModule::shared().gCnn = &cnn();
    kvtest::usuariosConDerechos(cnn());
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NCCTO, NDEP, NNOMI) VALUES "
                                 "(1, 'PEREZ/LOPEZ/JUAN', 1, 1, 1, 1)"));
    RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), QStringLiteral("M1,1|N2,2,NNNNNSS"));
    // with the hour-balance frame shown
    ConfigEmpresa().HORASPERMISO = 1;
    const int edicion = Insta::swEmpresa;
    Insta::swEmpresa = Insta::kEdicionTorvex;
    const mEngine::Programa* p = mEngine::Buscar(QStringLiteral("VA_EMPLEADOS"));
    ASSERT_NE(p, nullptr);
    std::unique_ptr<QWidget> w(p->crear());
    Insta::swEmpresa = edicion;
    ConfigEmpresa().HORASPERMISO = 0;
    // the offscreen screen is narrower than the window: give it the room the main window's area does
    const QRect contenido = w->childrenRect();
    w->resize(contenido.right() + 1 + contenido.left(), contenido.bottom() + 1 + contenido.top());
    w->show();
    QStringList fallas;
    EXPECT_GT(w->width(), 0);
    ventanas::revisaHijos(w->objectName(), w.get(), w.get(), fallas);
    // and the import tab
    auto* tabs = w->findChild<nTabStrip*>(QStringLiteral("nTabStrip5"));
    ASSERT_NE(tabs, nullptr);
    tabs->setTabSelected(2);
    ASSERT_TRUE(w->findChild<QWidget*>(QStringLiteral("Frame9"))->isVisibleTo(w.get()));
    ventanas::revisaHijos(w->objectName(), w.get(), w.get(), fallas);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(QLatin1Char('\n')).toStdString();
    w.reset();
    Usuario().USUARIO_CLOSE();
    NewModule::shared().gCnn = nullptr;
}

KV_DB_TEST_SUITE(VentanaEdicionUno);

} // namespace
