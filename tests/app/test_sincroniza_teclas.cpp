// "Sincronizar datos con nómina" on the demo company, reached from Utilerías and worked only by
// keys: what it opens on, the tabs changed by the arrow keys (the options tab holds both buttons
// back), the employee filters typed and the active-only box unticked by Space, the file run
// started and the window closed by their access keys; the filters and the tab are remembered,
// and the payroll file's new hires and termination are in the company. On SQLite and PostgreSQL.
#include "DemoEnMotor.h"
#include "common/Foto.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "payroll/sync/UT_IMPNOMI.h"

#include <QApplication>
#include <QTest>

namespace sincroniza_teclas {
using kvtest::asienta;
using kvtest::Engine;

class SincronizaTeclas : public kvtest::DemoEnMotor {
protected:
    SincronizaTeclas() : DemoEnMotor("syncteclas", Demo::Datos(6, 0), QSize(1366, 768 - 40 - 30)) {}

    // The arrow key pressed n times on the tab strip.
    static void flecha(UT_IMPNOMI* w, Qt::Key k, int n)
    {
        w->nTabStrip1->setFocus(Qt::TabFocusReason);
        asienta();
        for (int i = 0; i < n; ++i) {
            QTest::keyClick(kvtest::foco(), k);
            asienta();
        }
    }
};

TEST_P(SincronizaTeclas, FiltrosTecleadosCorridaYPestanaRecordada)
{
    const QDate bajas(QDate::currentDate().year(), 1, 2);
    const QString entrada = QStringLiteral("Sincronizar datos con nómina");
    abreModal<UT_IMPNOMI>(QStringLiteral("Utilerías"), entrada, [&](UT_IMPNOMI* w) {
        // At load: its caption, the file tab, the demo's payroll file named, no period tab in
        // this edition, the errors button hidden, only active employees.
        EXPECT_EQ(w->lblCaption->Caption(), QStringLiteral("Sincronizar datos con nómina."));
        EXPECT_EQ(w->nTabStrip1->TabSelected(), 1);
        EXPECT_EQ(w->nTabStrip1->Tabs(), 3);
        EXPECT_EQ(w->nText1[0]->Text().toString(), Demo::ArchivoNomina());
        EXPECT_TRUE(w->Errores->isHidden());
        EXPECT_TRUE(w->nCheck2->Value());
        EXPECT_FALSE(w->nText3[7]->isEnabled());

        // The options tab by the arrow keys: both buttons held back there.
        flecha(w, Qt::Key_Right, 2);
        EXPECT_EQ(w->nTabStrip1->TabSelected(), 3);
        EXPECT_FALSE(w->nButton1[0]->isEnabled());
        EXPECT_FALSE(w->nButton1[1]->isEnabled());
        const struct {
            int caja;
            const char* caption;
        } cajas[] = {{0, "Nómina."}, {1, "Centro de C."}, {2, "Depto."}, {3, "Clase laboral"}, {4, "Turno"}, {5, "Puesto"}};
        for (const auto& c : cajas) EXPECT_EQ(w->nText3[c.caja]->Caption(), QString::fromUtf8(c.caption)) << c.caja;
        EXPECT_TRUE(kvtest::teclea(w->nText3[1], QStringLiteral("1-5")));
        EXPECT_TRUE(kvtest::teclea(w->Text1, QStringLiteral("7")));
        w->nCheck2->setFocus(Qt::TabFocusReason);
        asienta();
        QTest::keyClick(kvtest::foco(), Qt::Key_Space);
        asienta();
        EXPECT_FALSE(w->nCheck2->Value());
        EXPECT_TRUE(w->nText3[7]->isEnabled()) << "unticked, the termination date is offered";
        EXPECT_TRUE(kvtest::teclea(w->nText3[7], bajas.toString(QStringLiteral("dd/MM/yyyy"))));
        kvtest::foto(QStringLiteral("sincronizar-opciones"), w);

        // Back on the file tab, the run by its access key.
        flecha(w, Qt::Key_Left, 2);
        EXPECT_EQ(w->nTabStrip1->TabSelected(), 1);
        EXPECT_TRUE(w->nButton1[0]->isEnabled());
        EXPECT_TRUE(w->nButton1[1]->isEnabled());
        QTest::keyClick(kvtest::foco(), Qt::Key_G, Qt::AltModifier);
        asienta();
        EXPECT_EQ(w->nGrid1->TextMatrix(1, 1).toString(), QStringLiteral("[CATALOGO EMPLEADOS]"));
        EXPECT_EQ(w->nGrid1->TextMatrix(1, 2).toString(), QStringLiteral("1"));
        EXPECT_EQ(w->nGrid1->TextMatrix(1, 3).toString(), QStringLiteral("2"));
        EXPECT_TRUE(w->Errores->isHidden()) << "a run without errors leaves the button hidden";
        EXPECT_TRUE(w->nButton1[0]->isEnabled()) << "idle again";
        kvtest::foto(QStringLiteral("sincronizar-corrida"), w);
        QTest::keyClick(kvtest::foco(), Qt::Key_S, Qt::AltModifier);
        asienta();
    });
    EXPECT_EQ(boxes->prompts(), QStringList{QStringLiteral("Importación finalizada.")});

    // What the run stored: the new hires and the termination; the filters as typed.
    for (const Demo::Alta& a : Demo::Altas(datos))
        EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {a.empleado}).toString(), a.nnom);
    EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT NVIGENTE FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {Demo::kEmpleadoBaja}).toInt(), 0);
    ConfigEmpresa().Leer();
    EXPECT_EQ(ConfigEmpresa().UEXP_CCTO, QStringLiteral("1-5"));
    EXPECT_EQ(ConfigEmpresa().UEXP_AGR, QStringLiteral("7"));
    EXPECT_EQ(nConnection::toDateTime(ConfigEmpresa().UEXP_BAJA).date(), bajas);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("TIPOIMP")), QStringLiteral("1"));

    // Opened again: the typed filters are back in their boxes.
    boxes->clear();
    abreModal<UT_IMPNOMI>(QStringLiteral("Utilerías"), entrada, [&](UT_IMPNOMI* w) {
        EXPECT_EQ(w->nText3[1]->Text().toString(), QStringLiteral("1-5"));
        EXPECT_EQ(w->Text1->Text().toString(), QStringLiteral("7"));
        EXPECT_EQ(w->nText3[7]->Text().toDate(), bajas);
        w->nButton1[1]->setFocus(Qt::TabFocusReason);
        asienta();
        QTest::keyClick(kvtest::foco(), Qt::Key_S, Qt::AltModifier);
        asienta();
    });
    EXPECT_EQ(boxes->prompts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Engines, SincronizaTeclas, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

} // namespace sincroniza_teclas
