// The employee window of edition 1: the check of whole controls, on its first and import tabs.
#include "VentanaEdicionUno.h"

#include "controls/nTabStrip.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"

namespace {

class VentanaEdicionUno : public ventanas::VentanaEdicionUnoTest {};

TEST_P(VentanaEdicionUno, MuestraSusControlesCompletos)
{
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NCCTO, NDEP, NNOMI) VALUES "
                                 "(1, 'PEREZ/LOPEZ/JUAN', 1, 1, 1, 1)"));
    RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), QStringLiteral("M1,1|N2,2,NNNNNSS"));
    // with the hour-balance frame shown
    ConfigEmpresa().HORASPERMISO = 1;
    QWidget* w = crea(QStringLiteral("VA_EMPLEADOS"));
    ConfigEmpresa().HORASPERMISO = 0;
    ASSERT_NE(w, nullptr);
    // the offscreen screen is narrower than the window: give it the room the main window's area does
    const QRect contenido = w->childrenRect();
    w->resize(contenido.right() + 1 + contenido.left(), contenido.bottom() + 1 + contenido.top());
    w->show();
    EXPECT_GT(w->width(), 0);
    revisa();
    // and the import tab
    auto* tabs = w->findChild<nTabStrip*>(QStringLiteral("nTabStrip5"));
    ASSERT_NE(tabs, nullptr);
    tabs->setTabSelected(2);
    ASSERT_TRUE(w->findChild<QWidget*>(QStringLiteral("Frame9"))->isVisibleTo(w));
    revisa();
    EXPECT_TRUE(fallas.isEmpty()) << fallasTexto().toStdString();
}

KV_DB_TEST_SUITE(VentanaEdicionUno);

} // namespace
