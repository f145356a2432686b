// Opening a program id with values for its selection boxes: the values win over the window's own
// defaults, reach a window that is already open and a modal one before it runs; an id without a
// window says so.
#include "common/TestDb.h"
#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/DataFolder.h"
#include "core/mEngine.h"

#include <QDialog>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A report window that sets its own defaults when it is built, as every report window does when it loads.
class VentanaReporte : public QWidget {
public:
    VentanaReporte()
    {
        setWindowTitle(QStringLiteral("Reporte"));
        for (int i = 0; i < 3; ++i) {
            stxt[i] = new nText(this);
            stxt[i]->setObjectName(QStringLiteral("stxt(%1)").arg(i));
        }
        stxt[1]->setEdit(nText::fecha);
        stxt[0]->setText(QStringLiteral("99"));
        stxt[1]->setText(QDate(2000, 1, 1));
        bajas = new nCheck(this);
        bajas->setObjectName(QStringLiteral("nCheckBajas"));
    }
    nText* stxt[3];
    nCheck* bajas;
};

// A modal one: what its boxes hold while it runs.
class DialogoReporte : public QDialog {
public:
    DialogoReporte()
    {
        empleado = new nText(this);
        empleado->setObjectName(QStringLiteral("stxt(2)"));
        QTimer::singleShot(0, this, [this] {
            *visto = empleado->Text().toString();
            accept();
        });
    }
    nText* empleado;
    QString* visto = nullptr;
};

class MotorValores : public ::testing::Test {
protected:
    void SetUp() override
    {
        mEngine::setInicio(&inicio);
        // No session in these tests: the test windows open as a station's own screens do.
        mEngine::PermitirSinSesion({QStringLiteral("PRUEBA_REPORTE"), QStringLiteral("PRUEBA_MODAL")});
    }
    void TearDown() override { mEngine::Reiniciar(); }
    QWidget inicio;
};

} // namespace

TEST_F(MotorValores, PresetValuesWinOverDefaultsAndReachAnOpenWindow)
{
    mEngine::Registrar(QStringLiteral("PRUEBA_REPORTE"), [] { return new VentanaReporte; });
    ASSERT_TRUE(mEngine::OpenProgram(QStringLiteral("PRUEBA_REPORTE"),
                                     {{QStringLiteral("stxt(0)"), QStringLiteral("15")},
                                      {QStringLiteral("stxt(1)"), QDate(2024, 3, 1)},
                                      {QStringLiteral("nCheckBajas"), true}},
                                     QStringLiteral("Verificador de permisos")));
    auto* w = dynamic_cast<VentanaReporte*>(mEngine::Actual());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->stxt[0]->Text().toString(), QStringLiteral("15"));
    EXPECT_EQ(w->stxt[1]->Text().toDate(), QDate(2024, 3, 1));
    EXPECT_TRUE(w->bajas->Value());
    EXPECT_TRUE(w->stxt[2]->Text().toString().isEmpty()) << "a box without a value keeps its own";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Verificador de permisos"));

    // Opened again from another capture: the same window, with the new values and title.
    ASSERT_TRUE(mEngine::OpenProgram(QStringLiteral("PRUEBA_REPORTE"), {{QStringLiteral("stxt(0)"), QStringLiteral("16")}},
                                     QStringLiteral("Otro título")));
    EXPECT_EQ(mEngine::Actual(), w);
    EXPECT_EQ(mEngine::Historial().size(), 2);
    EXPECT_EQ(w->stxt[0]->Text().toString(), QStringLiteral("16"));
    EXPECT_EQ(w->stxt[1]->Text().toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Otro título"));

    // The plain form opens with the window's own defaults and title.
    mEngine::InicializarFormas(true);
    ASSERT_TRUE(mEngine::OpenProgram(QStringLiteral("PRUEBA_REPORTE")));
    w = dynamic_cast<VentanaReporte*>(mEngine::Actual());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->stxt[0]->Text().toString(), QStringLiteral("99"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte"));

    // A name the window lacks is told, the others still go in.
    EXPECT_FALSE(mEngine::Preestablecer(w, {{QStringLiteral("stxt(9)"), 1}, {QStringLiteral("stxt(2)"), QStringLiteral("7")}}));
    EXPECT_EQ(w->stxt[2]->Text().toString(), QStringLiteral("7"));
    EXPECT_FALSE(mEngine::OpenProgram(QStringLiteral("NO_EXISTE"), {{QStringLiteral("stxt(0)"), 1}}));
}

TEST_F(MotorValores, AModalWindowHasItsValuesWhileItRuns)
{
    QString visto;
    mEngine::Registrar(QStringLiteral("PRUEBA_MODAL"),
                       [&visto] {
                           auto* d = new DialogoReporte;
                           d->visto = &visto;
                           return d;
                       },
                       mEngine::Modal);
    ASSERT_TRUE(mEngine::OpenProgram(QStringLiteral("PRUEBA_MODAL"), {{QStringLiteral("stxt(2)"), QStringLiteral("1-5")}}));
    EXPECT_EQ(visto, QStringLiteral("1-5"));
}

// A program id without a window (a report not built yet) never opens in silence: the user reads
// that it is not available, named by the caption it was asked with, and error.log keeps it.
TEST_F(MotorValores, AnIdWithoutAWindowTellsTheUserAndTheLog)
{
    const QString log = kv::dataFile(QStringLiteral("error.log"));
    QFile::remove(log);
    kvtest::MsgBoxRecorder boxes;
    mEngine::Registrar(QStringLiteral("REP_SINCREADOR"), nullptr);
    const struct {
        const char* id;
        const char* titulo;
        const char* texto;
    } casos[] = {
        {"REP_VACACIONES", "Verificador de vacaciones",
         "El programa \"Verificador de vacaciones\" (REP_VACACIONES) no está disponible."},
        {"REP_SINCREADOR", "", "El programa REP_SINCREADOR no está disponible."},
    };
    for (const auto& c : casos) {
        boxes.clear();
        EXPECT_FALSE(mEngine::OpenProgram(QString::fromLatin1(c.id), mEngine::Valores{}, QString::fromUtf8(c.titulo)));
        EXPECT_EQ(boxes.prompts(), QStringList{QString::fromUtf8(c.texto)});
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString escrito = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(escrito.contains(QStringLiteral("Módulo:mEngine  ->Rutina:OpenProgram")));
        EXPECT_TRUE(escrito.contains(QString::fromUtf8(c.texto))) << escrito.toStdString();
    }
    EXPECT_TRUE(mEngine::Historial().size() <= 1) << "nothing entered the history";
}
