// "Parámetros del sistema" on the demo company, as a clerk reaches it and types into it: the
// collection that refuses to run without the punch backup file sends him to the menu entry and
// tab its message names; there a value of each kind of box is typed by keys and saved, and each
// is read back by the code that uses it: the collection writes its copy of the punches into the
// file typed, the pre-payroll's sevenths and the canteen their settings. What he did not touch
// stays as it was stored. On SQLite and PostgreSQL.
#include "DemoEnMotor.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/Db.h"
#include "core/tConfigEmpresa.h"
#include "devices/VAR_RECOLECTA.h"
#include "engine/cParametrosMotor.h"
#include "maintenance/ParametrosSistema.h"
#include "maintenance/VAR_PARAMETROS.h"
#include "payroll/prenomina/Septimos.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace parametros_sistema {
using kvtest::asienta;
using kvtest::Engine;
using kvtest::pulsa;
namespace par = kv::maintenance::parametros;

class ParametrosSistema : public kvtest::DemoEnMotor {
protected:
    ParametrosSistema() : DemoEnMotor("parametros", Demo::Datos(12, 0), QSize(1366, 768 - 40 - 30)) {}

    // A collection run, as far as it goes; its console closed afterwards.
    void recolectaYCierra()
    {
        recolecta([](kv::devices::VAR_RECOLECTA* r) {
            if (r) pulsa(r->nButton1);
        });
        main->findChild<QMdiArea*>()->activeSubWindow()->close();
        asienta();
    }
    // Variables → "Parámetros del sistema"; f works the window it opens.
    void parametros(std::function<void(VAR_PARAMETROS*)> f)
    {
        bool visto = false;
        kvtest::enModal([&](QWidget* v) {
            visto = true;
            auto* w = qobject_cast<VAR_PARAMETROS*>(v);
            ASSERT_TRUE(w);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            asienta();
            f(w);
        });
        menu(QStringLiteral("Variables"), QStringLiteral("Parámetros del sistema"));
        EXPECT_TRUE(visto);
    }
};

TEST_P(ParametrosSistema, LoQueSeTecleaLoLeeQuienLoUsa)
{
    // A company whose backup file was never given; and a setting stored in a form of its own.
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("FILE_OUT"), QString()));
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("FALTAS_SEP"), QStringLiteral(" 02")));
    ConfigEmpresa().Modificado();

    // Without the backup file the collection does not run, and says where to give it.
    recolectaYCierra();
    EXPECT_EQ(boxes->prompts(), QStringList{QStringLiteral("No es posible recolectar los registros de los relojes porque no ha "
                                                           "especificado el archivo .txt de respaldo de checadas. Por favor entrar a "
                                                           "Menú Variables >> Parámetros del sistema, Respaldos.")});
    boxes->clear();

    const QString respaldo = dir.filePath(QStringLiteral("Checadas tecleadas.txt"));
    const auto pestana = [](VAR_PARAMETROS* w, const QString& caption) {
        const int i = int(par::Pestanas().indexOf(caption)) + 1;
        ASSERT_GT(i, 0);
        QTest::mouseClick(w->nTabStrip1, Qt::LeftButton, {}, w->nTabStrip1->tabRect(i).center());
        asienta();
        ASSERT_EQ(w->nTabStrip1->TabSelected(), i);
    };
    const auto caja = [](VAR_PARAMETROS* w, const char* id) { return qobject_cast<nText*>(w->Control(QString::fromLatin1(id))); };
    parametros([&](VAR_PARAMETROS* w) {
        // The settings as stored: the demo's concept of sanctions, and the sevenths' absences in
        // the form they were stored in.
        EXPECT_EQ(caja(w, "CSANCION")->Text().toInt(), int(Demo::kSancion));
        EXPECT_EQ(caja(w, "FALTAS_SEP")->Text().toInt(), 2);
        EXPECT_EQ(caja(w, "FILE_OUT")->Text().toString(), QString());

        pestana(w, par::kRespaldos);
        EXPECT_TRUE(kvtest::teclea(caja(w, "FILE_OUT"), respaldo));
        pestana(w, par::kConceptos);
        EXPECT_TRUE(kvtest::teclea(caja(w, "DIAS_SEP"), QString::number(Demo::kDiasTrabajados)));
        EXPECT_TRUE(kvtest::teclea(caja(w, "HEFILTROT1"), QStringLiteral("1,3-4")));
        pestana(w, par::kPrenomina);
        EXPECT_TRUE(kvtest::teclea(caja(w, "DIAS_CFG"), QStringLiteral("Pagar el día completo")));
        EXPECT_TRUE(kvtest::teclea(caja(w, "DIAS_INCOM"), QStringLiteral("No pagar el día y enviar una falta")));
        EXPECT_TRUE(kvtest::teclea(caja(w, "ICCOSTOCOM"), QStringLiteral("12.5")));
        pestana(w, par::kRelojChecador);
        EXPECT_TRUE(kvtest::teclea(caja(w, "DES_INI"), QStringLiteral("0730")));
        EXPECT_TRUE(kvtest::teclea(caja(w, "ETANTICIP"), QStringLiteral("20")));
        // "Número tarjeta" is found in both first items: the second is reached by the arrow.
        caja(w, "BATCH_CAM")->setFocus(Qt::TabFocusReason);
        asienta();
        kvtest::tecleaAqui(QStringLiteral("Número tarjeta"), Qt::Key_Down);
        QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        asienta();
        // The demo's canteen serves who has not punched in; the clerk takes that off.
        auto* comedor = qobject_cast<nCheck*>(w->Control(QStringLiteral("PER_COMSE")));
        ASSERT_TRUE(comedor);
        EXPECT_TRUE(comedor->Value());
        comedor->setFocus(Qt::TabFocusReason);
        QTest::keyClick(comedor, Qt::Key_Space);
        EXPECT_FALSE(comedor->Value());
        pulsa(w->cmdAceptar);
    });
    EXPECT_EQ(boxes->prompts(), QStringList());
    EXPECT_FALSE(QApplication::activeModalWidget());

    // Each read where it is used.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("FILE_OUT")), respaldo);
    const kv::payroll::AjustesSeptimos septimos = kv::payroll::AjustesSeptimos::leer();
    EXPECT_EQ(septimos.diasSep, int(Demo::kDiasTrabajados));
    EXPECT_EQ(septimos.faltasSep, 2);
    EXPECT_EQ(ConfigEmpresa().VALOR(QStringLiteral("FALTAS_SEP")), QStringLiteral(" 02")) << "untouched, not rewritten";
    EXPECT_EQ(ConfigEmpresa().VALOR(QStringLiteral("HEFILTROT1")), QStringLiteral("1,3-4"));
    EXPECT_EQ(ConfigEmpresa().DIAS_INCOM, QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(RutinasAsistencia::dval(ConfigEmpresa().VALOR(QStringLiteral("ICCOSTOCOM"))), 12.5);
    EXPECT_EQ(ConfigEmpresa().DES_INI, 730);
    EXPECT_EQ(ConfigEmpresa().ETANTICIP, 20);
    EXPECT_EQ(ConfigEmpresa().PER_COMSE, QStringLiteral("N"));
    // The engine places punches by card number and counts partly worked days whole.
    EXPECT_EQ(cParametrosMotor::actuales().BATCH_CAM, 1);
    EXPECT_EQ(cParametrosMotor::actuales().DIAS_CFG, QStringLiteral("C"));

    // The collection now runs and keeps its copy of the punches in the file typed.
    recolectaYCierra();
    EXPECT_EQ(boxes->prompts(), QStringList{QStringLiteral("El proceso finalizó satisfactoriamente.")});
    QFile copia(respaldo);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly)) << respaldo.toStdString();
    EXPECT_FALSE(copia.readAll().trimmed().isEmpty());

    // Opened again, it shows what was saved.
    parametros([&](VAR_PARAMETROS* w) {
        EXPECT_EQ(caja(w, "FILE_OUT")->Text().toString(), respaldo);
        EXPECT_EQ(caja(w, "DIAS_SEP")->Text().toInt(), int(Demo::kDiasTrabajados));
        EXPECT_EQ(caja(w, "DIAS_INCOM")->Text().toString(), QStringLiteral("N"));
        EXPECT_EQ(caja(w, "DES_INI")->Text().toString(), QStringLiteral("0730"));
        EXPECT_EQ(caja(w, "BATCH_CAM")->Text().toString(), QStringLiteral("1"));
        EXPECT_FALSE(qobject_cast<nCheck*>(w->Control(QStringLiteral("PER_COMSE")))->Value());
        pulsa(w->cmdCancelar);
    });
}

// Every box of every tab entered and left by Tab, as a clerk who reads the settings through, and
// the window accepted: what is stored stays as it was, also the lists whose setting was never
// stored or holds a value none of their items gives.
TEST_P(ParametrosSistema, RecorridoPorTabYAceptadoNoCambiaNada)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("HEXT_CFG"), QStringLiteral("0")));
    // Stored forms a box cannot show as they are: an older code, an hour past the day, more
    // decimals than the box keeps, a number where a whole one goes, a key the catalogue lacks.
    const struct {
        const char* id;
        const char* guardado;
    } raros[] = {
        {"DES_INI", "2500"},   {"COM_INI", "0730"},  {"ICCOSTOCOM", "12.555"}, {"IPSUMARHE", "1.5"},
        {"ICDIASLAB", "9999"}, {"CIPREDET", "9999"}, {"PER_COMSE", "x"},       {"URL_KSSL", "S"},
        {"NOM_EMP", "Comercializadora de Herramientas del Bajío Norte, SA CV"}, // longer than its box
        {"HEFILTROT1", "1,2,"}, // a list its reader takes, though no box would take it typed
    };
    for (const auto& r : raros) {
        const par::Parametro* p = par::Buscar(QString::fromLatin1(r.id));
        ASSERT_TRUE(p) << r.id;
        const QString v = QString::fromUtf8(r.guardado);
        ASSERT_TRUE(p->tabla == par::Tabla::Registro ? RutinasAsistencia::RegisterPut(p->id, v) : ConfigEmpresa().Grabar(p->id, v)) << r.id;
    }
    ConfigEmpresa().Modificado();
    const auto guardado = [] {
        QStringList l;
        for (nRecordset rs = kv::cnn().open(QStringLiteral("SELECT ID, VALOR FROM [Configuracion de Empresa] ORDER BY ID")); !rs.eof();
             rs.moveNext())
            l << rs.text(QStringLiteral("ID")) + QLatin1Char('=') + rs.text(QStringLiteral("VALOR"));
        for (nRecordset rs = kv::cnn().open(QStringLiteral("SELECT CLAVE, VALOR FROM REGISTRO WHERE USUARIO = 0 ORDER BY CLAVE")); !rs.eof();
             rs.moveNext())
            l << rs.text(QStringLiteral("CLAVE")) + QLatin1Char('=') + rs.text(QStringLiteral("VALOR"));
        return l;
    };
    const QStringList antes = guardado();
    ASSERT_FALSE(antes.filter(QStringLiteral("DIAS_CFG=")).size()) << "the demo never stores it";
    parametros([&](VAR_PARAMETROS* w) {
        for (int i = 1; i <= int(par::Pestanas().size()); ++i) {
            QTest::mouseClick(w->nTabStrip1, Qt::LeftButton, {}, w->nTabStrip1->tabRect(i).center());
            asienta();
            for (const par::Parametro& p : par::Todos()) {
                auto* t = qobject_cast<nText*>(w->Control(p.id));
                if (!t || !t->isVisible()) continue;
                t->setFocus(Qt::TabFocusReason);
                asienta();
                QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
                asienta();
            }
        }
        EXPECT_EQ(boxes->prompts(), QStringList());
        pulsa(w->cmdAceptar);
    });
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(guardado(), antes);
}

INSTANTIATE_TEST_SUITE_P(Engines, ParametrosSistema, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

} // namespace parametros_sistema
