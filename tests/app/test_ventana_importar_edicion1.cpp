// The mail-request import window of edition 1: the check of whole controls, on every tab.
#include "VentanaEdicionUno.h"

#include "attendance/RegistroAttendance.h"
#include "controls/nTabStrip.h"
#include "core/Registro.h"
#include "core/RutinasAsistencia.h"

namespace {

class VentanaImportarEdicionUno : public ventanas::VentanaEdicionUnoTest {
protected:
    void registerSchema() override
    {
        // The base's registrations go in first and the attendance area's are added to them; the
        // Registro is local and is gone before the test body runs.
        VentanaEdicionUnoTest::registerSchema();
        kv::Registro r;
        kv::attendance::registrar(r);
    }
};

TEST_P(VentanaImportarEdicionUno, MuestraSusControlesCompletos)
{
    // Both lists are stored before the window is created, so they are already there for anything
    // it reads while being built.
    RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), QStringLiteral("MAT,1,NNNNNSS|VESP,2"));
    RutinasAsistencia::RegisterPutMEMO(QStringLiteral("SUPLIST"), QStringLiteral("3,SUPER,super@empresa.mx"));
    QWidget* w = crea(QStringLiteral("UT_IMPORTARTURNOS"));
    ASSERT_NE(w, nullptr);
    // The id asked for must give this edition's own class, or the checks below would pass on
    // another window. QByteArray makes the comparison one of text, not of pointers.
    ASSERT_EQ(QByteArray(w->metaObject()->className()), "UT_IMPORTARTURNOSTORVEX");
    w->show();
    EXPECT_GT(w->width(), 0);
    auto* tabs = w->findChild<nTabStrip*>();
    ASSERT_NE(tabs, nullptr);
    // Tabs count from 1. The failures are judged once after the loop, so one on tab 1 does not
    // keep tabs 2 to 4 from being checked.
    for (int tab = 1; tab <= 4; ++tab) {
        tabs->setTabSelected(tab);
        revisa();
    }
    EXPECT_TRUE(fallas.isEmpty()) << fallasTexto().toStdString();
}

KV_DB_TEST_SUITE(VentanaImportarEdicionUno);

} // namespace
