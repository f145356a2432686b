// The camera window on generated frames.
#include "common/TestDb.h"
#include "personnel/FuenteCuadros.h"
#include "personnel/frmCamara.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>

using kv::personnel::FuenteCuadros;
using kv::personnel::frmCamara;

namespace {

// A camera that makes its frames: a colour per frame number over a gradient.
class CamaraGenerada : public FuenteCuadros {
public:
    // The fixture owns this state and the camera only refers to it, so a test can set what the
    // camera offers before opening the window and still read the outcome after the camera is
    // destroyed. viva is null whenever no camera is alive.
    struct Estado {
        bool hay = true;
        bool fuente = true, formato = true, display = true;
        QSize tamano{640, 480};
        int cuadros = 0;
        bool conectada = false;
        CamaraGenerada* viva = nullptr;
    };
    explicit CamaraGenerada(Estado& e) : m_e(e) { m_e.viva = this; }
    ~CamaraGenerada() override { m_e.viva = nullptr; }

    // The picture depends only on the number and the size, so a test can rebuild a frame it
    // expects and compare it pixel by pixel.
    static QImage generar(int n, QSize s)
    {
        QImage img(s, QImage::Format_RGB32);
        // The hue steps by 67 degrees per frame, so frame 1 has hue 67 and frame 2 has hue 134,
        // and neighbouring frames cannot be mistaken for each other.
        const QColor base = QColor::fromHsv((n * 67) % 360, 200, 220);
        // The darkening factor grows from 100 at the left edge to 159 at x = 639 of a 640 wide
        // frame, so a mirrored or shifted picture would not compare equal.
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                img.setPixel(x, y, base.darker(100 + (x * 60) / s.width()).rgb());
        return img;
    }
    // The camera sends its next frame.
    void emitir()
    {
        // The counter is raised first, so the first frame is number 1. The frame is stored before
        // the signal goes out, so a slot that asks for cuadroActual() gets the frame just
        // announced.
        m_ultimo = generar(++m_e.cuadros, m_e.tamano);
        emit cuadro(m_ultimo);
    }

    QString nombre() const override { return QStringLiteral("Cámara de prueba"); }
    // The result is also kept in the shared state: with hay false the connection fails and
    // conectada stays false.
    bool conectar() override { return m_e.conectada = m_e.hay; }
    void desconectar() override { m_e.conectada = false; }
    bool tieneFuente() const override { return m_e.fuente; }
    bool tieneFormato() const override { return m_e.formato; }
    bool tieneDisplay() const override { return m_e.display; }
    void dialogoFuente(QWidget*) override {}
    // Stands in for a user choosing a smaller format. The new size is stored before the signal, so
    // tamano() already agrees with it, and no frame is sent.
    void dialogoFormato(QWidget*) override
    {
        m_e.tamano = QSize(320, 240);
        emit tamanoCambiado(m_e.tamano);
    }
    void dialogoDisplay(QWidget*) override {}
    void setIntervalo(int ms) override { intervalo = ms; }
    QSize tamano() const override { return m_e.tamano; }
    // A null image until the first emitir(), even though the camera is connected.
    QImage cuadroActual() const override { return m_ultimo; }
    int intervalo = 0;

private:
    Estado& m_e;
    QImage m_ultimo;
};

class Camara : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory holds a pointer to this fixture, so it must not stay installed after the
        // test ends; TearDown replaces it with an empty one.
        FuenteCuadros::instalar([this] { return std::make_unique<CamaraGenerada>(camara); });
    }
    void TearDown() override
    {
        // The window goes first, while the state its camera refers to still exists. Deleting a
        // null pointer does nothing, so tests that already closed the window need no special case.
        delete frmCamara::actual();
        FuenteCuadros::instalar({});
    }
    frmCamara* abrir()
    {
        // Each photo overwrites foto and raises entregadas, so a test can tell a repeated delivery
        // from a single one.
        return frmCamara::Abrir(&empleado, [this](const QImage& img) {
            foto = img;
            ++entregadas;
        });
    }
    CamaraGenerada::Estado camara;
    QWidget empleado;
    QImage foto; // the last photo handed to the employee window
    int entregadas = 0;
    kvtest::MsgBoxRecorder boxes;
};

} // namespace

TEST_F(Camara, WithoutACameraTheWindowDoesNotAppear)
{
    camara.hay = false;
    EXPECT_EQ(abrir(), nullptr);
    EXPECT_EQ(frmCamara::actual(), nullptr);
    EXPECT_EQ(boxes.prompts(),
              QStringList{QStringLiteral("No se puede cargar la cámara. Por favor verifique que esté conectada a su equipo.")});
    EXPECT_EQ(camara.viva, nullptr) << "the source went with the window";
}

TEST_F(Camara, ToolsFollowTheDialogsTheCameraOffers)
{
    // The last case enables only the format dialog, which would expose tools wired to the wrong
    // capability.
    const struct { bool fuente, formato, display; } casos[] = {{true, true, true}, {false, false, false}, {false, true, false}};
    for (const auto& c : casos) {
        camara.fuente = c.fuente;
        camara.formato = c.formato;
        camara.display = c.display;
        // The window of the previous turn is still open here; opening again replaces it, and the
        // new camera reads the capabilities just set.
        frmCamara* w = abrir();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Cámara de prueba"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(w->herramienta(QStringLiteral("ID_Fuente"))->isEnabled(), c.fuente);
        EXPECT_EQ(w->herramienta(QStringLiteral("ID_Formato"))->isEnabled(), c.formato);
        EXPECT_EQ(w->herramienta(QStringLiteral("ID_Display"))->isEnabled(), c.display);
        EXPECT_TRUE(w->herramienta(QStringLiteral("ID_TomarFoto"))->isEnabled());
        EXPECT_TRUE(w->herramienta(QStringLiteral("ID_Salir"))->isEnabled());
        EXPECT_EQ(static_cast<CamaraGenerada*>(camara.viva)->intervalo, 66);
    }
    EXPECT_TRUE(boxes.prompts().isEmpty());
}

TEST_F(Camara, TheWindowFollowsTheFrameSize)
{
    frmCamara* w = abrir();
    ASSERT_NE(w, nullptr);
    // The picture sits directly under the toolbar, so the bar's height is the top of the picture
    // and is added to the expected window height.
    const int barra = w->SSActiveToolBars1->height();
    EXPECT_EQ(w->lwndC->geometry(), QRect(0, barra, 640, 480));
    EXPECT_EQ(w->size(), QSize(640, barra + 480));
    w->ToolClick(QStringLiteral("ID_Formato"));
    EXPECT_EQ(w->lwndC->geometry(), QRect(0, barra, 320, 240));
    EXPECT_EQ(w->height(), barra + 240);
    // The window may not become narrower than the toolbar needs, so the expected width is 320 or
    // the bar's size hint, whichever is larger, while the picture itself stays 320 wide.
    EXPECT_EQ(w->width(), qMax(320, w->SSActiveToolBars1->sizeHint().width()));
}

TEST_F(Camara, TheLastPhotoTakenCounts)
{
    frmCamara* w = abrir();
    ASSERT_NE(w, nullptr);
    auto* fuente = camara.viva;
    // Before any frame there is nothing to take.
    w->ToolClick(QStringLiteral("ID_TomarFoto"));
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("No se puede capturar la imagen.")});
    EXPECT_EQ(entregadas, 0);
    EXPECT_TRUE(foto.isNull());

    fuente->emitir();
    w->ToolClick(QStringLiteral("ID_TomarFoto"));
    fuente->emitir();
    // The window shows frame 2 before any second photo is taken. The pixmap may come back in
    // another pixel format, and QImage compares formats too, hence the conversion.
    EXPECT_EQ(w->lwndC->pixmap().toImage().convertToFormat(QImage::Format_RGB32), CamaraGenerada::generar(2, {640, 480}));
    w->ToolClick(QStringLiteral("ID_TomarFoto"));
    EXPECT_EQ(entregadas, 2);
    EXPECT_EQ(foto, CamaraGenerada::generar(2, {640, 480}));
    EXPECT_EQ(frmCamara::actual(), w) << "the window stays open for more photos";

    w->ToolClick(QStringLiteral("ID_Salir"));
    // Deferred deletions wait for an event loop, which this test never enters, so they are
    // delivered by hand before checking that window and camera are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmCamara::actual(), nullptr);
    EXPECT_EQ(camara.viva, nullptr);
}

TEST_F(Camara, ClosesWithTheEmployeeWindowAndOnlyOneIsOpen)
{
    // Created on the heap because the test destroys it midway, to see what happens to a window
    // opened for another parent.
    auto* otro = new QWidget;
    frmCamara* a = frmCamara::Abrir(otro, {});
    ASSERT_NE(a, nullptr);
    frmCamara* b = abrir();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(otro->findChild<frmCamara*>(), nullptr) << "a second opening replaces the first window";
    delete otro;
    // The first parent no longer has a camera window, so destroying it must leave the second
    // window open and its camera connected.
    EXPECT_EQ(frmCamara::actual(), b);
    EXPECT_TRUE(camara.conectada);
    auto* emp = new QWidget;
    // This opening replaces b in turn, so deleting emp has to take the current window with it and
    // disconnect the camera.
    frmCamara::Abrir(emp, {});
    delete emp;
    EXPECT_EQ(frmCamara::actual(), nullptr);
    EXPECT_FALSE(camara.conectada);
}

// The workstation's own camera source: on a machine without a camera the window says so.
TEST(CamaraQt, WithoutACameraTheWindowSaysSo)
{
    FuenteCuadros::instalar({});
    // The outcome depends on the hardware, so the test is skipped where a camera really connects.
    if (FuenteCuadros::crear()->conectar()) GTEST_SKIP() << "this machine has a camera";
    kvtest::MsgBoxRecorder boxes;
    QWidget empleado;
    EXPECT_EQ(frmCamara::Abrir(&empleado, {}), nullptr);
    EXPECT_EQ(boxes.prompts(),
              QStringList{QStringLiteral("No se puede cargar la cámara. Por favor verifique que esté conectada a su equipo.")});
}
