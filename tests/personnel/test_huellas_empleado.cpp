// Fingerprint enrolment of the employee windows with the simulated reader.
#include "common/TestDb.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "core/SimLectorHuellas.h"
#include "core/ui/Constructor.h"
#include "personnel/HuellaDigital.h"

#include <QLabel>
#include <stdexcept>

using kv::ILectorHuellas;
using kv::SimLectorHuellas;
using kv::personnel::HuellaDigital;
using kv::personnel::HuellasEmpleado;
using Imagen = HuellasEmpleado::Imagen;

namespace {
// These values also index the controls of HuellaDigital: 0 is the left hand and 1 the right.
constexpr int kIzq = HuellasEmpleado::ManoIzquierda;
constexpr int kDer = HuellasEmpleado::ManoDerecha;

// The simulator derives the template from the finger's name, so a test can work out the expected
// template of a finger it presents.
QString huellaDe(const char* dedo) { return SimLectorHuellas::plantillaDe(QString::fromUtf8(dedo)); }

class HuellasEmpleadoTest : public ::testing::Test {
protected:
    // The simulator keeps its state in static members, so it is reset before each test; otherwise
    // fingers or settings of an earlier one could leak in.
    void SetUp() override
    {
        SimLectorHuellas::reiniciar();
        SimLectorHuellas::conectar();
    }
    void TearDown() override
    {
        SimLectorHuellas::reiniciar();
        // Passing an empty factory removes the one a test installed, so the next test gets the
        // default reader again.
        kv::LectorHuellas::instalar({});
    }
    kvtest::MsgBoxRecorder boxes;
};
} // namespace

TEST_F(HuellasEmpleadoTest, EnrolmentOutcomes)
{
    enum Caso { Enrolada, Cancelada, SinLector, SinBiblioteca };
    // Each case lists the messages it must show, in order; a successful enrolment shows none.
    const struct {
        const char* nombre;
        Caso caso;
        QStringList mensajes;
    } casos[] = {
        {"enrolada", Enrolada, {}},
        {"cancelada", Cancelada, {QStringLiteral("¿Está seguro que desea cancelar?")}},
        {"error del lector", SinLector,
         {QStringLiteral("No se puede abrir el dispositivo! - No se encontró el lector de huellas [1].")}},
        {"sin biblioteca", SinBiblioteca,
         {QStringLiteral("Requiere tener conectado un dispositivo especial de lector de huella por USB.")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The reset inside the loop drops what the previous case left, such as a finger that was
        // presented but never captured.
        SimLectorHuellas::reiniciar();
        SimLectorHuellas::conectar(c.caso != SinLector);
        SimLectorHuellas::presentarDedo(QStringLiteral("juan-pulgar-der"));
        if (c.caso == Cancelada) {
            // Cancelling at the reader is confirmed with a question, and the queued Yes answers
            // it.
            SimLectorHuellas::cancelarSiguiente();
            boxes.queue(kv::vbYes);
        }
        // A factory that returns a null reader stands for the missing library: EnrollHuellas must
        // show its message and return false without using the pointer.
        if (c.caso == SinBiblioteca) kv::LectorHuellas::instalar([] { return std::unique_ptr<ILectorHuellas>(); });
        boxes.clear();

        HuellasEmpleado h;
        // The right hand's template comes first and the left one's second. Starting with a stored
        // right template shows whether a failed capture leaves it alone.
        h.cargar(QStringLiteral("derecha-guardada"), QString());
        EXPECT_EQ(h.imagen(kDer), Imagen::Guardada);
        EXPECT_EQ(h.imagen(kIzq), Imagen::Vacia);
        const bool hecha = h.EnrollHuellas(kDer, 15);
        // The factory is removed straight after the capture so that it does not reach the next
        // case.
        kv::LectorHuellas::instalar({});
        EXPECT_EQ(hecha, c.caso == Enrolada);
        EXPECT_EQ(boxes.prompts(), c.mensajes);
        EXPECT_EQ(h.capturada(kDer), hecha);
        EXPECT_FALSE(h.capturada(kIzq));
        EXPECT_EQ(h.imagen(kDer), hecha ? Imagen::Capturada : Imagen::Guardada);
        // Only a finished enrolment replaces the template; after the three failures FIRD still
        // returns the stored text.
        EXPECT_EQ(h.FIRD(), hecha ? huellaDe("juan-pulgar-der") : QStringLiteral("derecha-guardada"));
        EXPECT_EQ(h.FIRI(), QString());
        // Without a reader object the simulator is never called, so it has no last enrolment to
        // check. With a disconnected reader it was still asked, and received the employee number
        // as text.
        if (c.caso != SinBiblioteca) {
            EXPECT_EQ(SimLectorHuellas::ultimoUsuario(), QStringLiteral("15"));
            EXPECT_EQ(SimLectorHuellas::ultimoEnrolamiento().dedo, ILectorHuellas::PulgarDerecho);
            EXPECT_EQ(SimLectorHuellas::ultimoEnrolamiento().titulo, QStringLiteral("Registro de huella digital"));
        }
    }
}

TEST_F(HuellasEmpleadoTest, CapturesStayWithTheEmployeeTheyWereTakenFor)
{
    HuellasEmpleado h;
    h.cargar(QString(), QStringLiteral("izquierda-15"));

    // A second capture of one hand replaces the first and leaves the other hand alone.
    SimLectorHuellas::presentarDedo(QStringLiteral("juan-pulgar-der"));
    // Presented fingers wait in a queue: the first capture takes the thumb and the second the
    // index finger, whose template must win.
    SimLectorHuellas::presentarDedo(QStringLiteral("juan-indice-der"));
    ASSERT_TRUE(h.EnrollHuellas(kDer, 15));
    ASSERT_TRUE(h.EnrollHuellas(kDer, 15));
    EXPECT_EQ(h.FIRD(), huellaDe("juan-indice-der"));
    EXPECT_EQ(h.FIRI(), QStringLiteral("izquierda-15"));
    EXPECT_FALSE(h.capturada(kIzq));

    // Moving to another employee drops what was captured for this one.
    h.cargar(QStringLiteral("derecha-16"), QStringLiteral("izquierda-16"));
    EXPECT_FALSE(h.capturada(kDer));
    EXPECT_EQ(h.FIRD(), QStringLiteral("derecha-16"));

    SimLectorHuellas::presentarDedo(QStringLiteral("ana-pulgar-izq"));
    ASSERT_TRUE(h.EnrollHuellas(kIzq, 16));
    EXPECT_EQ(SimLectorHuellas::ultimoEnrolamiento().dedo, ILectorHuellas::PulgarIzquierdo);
    EXPECT_EQ(SimLectorHuellas::ultimoUsuario(), QStringLiteral("16"));
    // After saving, the hand no longer counts as captured, but FIRI keeps returning the new
    // template, which is now the stored one.
    h.grabadas();
    EXPECT_FALSE(h.capturada(kIzq));
    EXPECT_EQ(h.FIRI(), huellaDe("ana-pulgar-izq"));
}

// A driver that throws is reported under the window's module; a retry runs the capture again.
TEST_F(HuellasEmpleadoTest, AThrowingDriverIsReportedAndRetried)
{
    // The count of failures is held by reference because the factory can build a new reader for
    // each attempt; a count inside the reader would start again each time.
    struct LectorQueFalla : SimLectorHuellas {
        explicit LectorQueFalla(int& fallas) : m_fallas(fallas) {}
        void enrolar(const QString& usuario, const Enrolamiento& e) override
        {
            // It throws before calling the base class, so the presented finger stays in the queue
            // for a later attempt.
            if (m_fallas-- > 0) throw std::runtime_error("el controlador dejó de responder");
            SimLectorHuellas::enrolar(usuario, e);
        }
        int& m_fallas;
    };
    // Two failures use up the first attempt and the retry, and then Cancel ends it. The factory
    // refers to this local variable, so it must not be called after the test body ends; TearDown
    // removes it.
    int fallas = 2;
    kv::LectorHuellas::instalar([&fallas] { return std::make_unique<LectorQueFalla>(fallas); });
    SimLectorHuellas::presentarDedo(QStringLiteral("juan-pulgar-der"));
    boxes.queue(kv::vbRetry);
    boxes.queue(kv::vbCancel);
    HuellasEmpleado h(QStringLiteral("VA_EMPLEADOS_CAMBIOHORARIO_TORVEX"));
    h.cargar(QString(), QString());
    EXPECT_FALSE(h.EnrollHuellas(kDer, 15)) << "retried once, then cancelled";
    ASSERT_EQ(boxes.prompts().size(), 2);
    EXPECT_TRUE(boxes.prompts().first().startsWith(
        QStringLiteral("Módulo: VA_EMPLEADOS_CAMBIOHORARIO_TORVEX\nRutina: EnrollHuellas")));
    EXPECT_TRUE(boxes.prompts().first().contains(QStringLiteral("el controlador dejó de responder")));
    EXPECT_FALSE(h.capturada(kDer));

    // Now one attempt throws and the retry succeeds, with the finger presented before the first
    // call, since neither failure consumed it.
    fallas = 1;
    boxes.queue(kv::vbRetry);
    EXPECT_TRUE(h.EnrollHuellas(kDer, 15));
    EXPECT_EQ(h.FIRD(), huellaDe("juan-pulgar-der"));
}

TEST(HuellaDigital, ButtonsEnrolTheirHandAndMarkTheBar)
{
    // This test has no fixture, so it resets and connects the simulator itself.
    SimLectorHuellas::reiniciar();
    SimLectorHuellas::conectar();
    kvtest::MsgBoxRecorder boxes;
    QWidget ventana;
    auto* barra = new nBarra(&ventana);
    ui::Constructor b(&ventana);
    // The lambda supplies the employee number when a capture needs it, so the controls do not hold
    // a copy that could go out of date.
    HuellaDigital t(b, &ventana, [] { return qint64(15); }, barra);
    b.terminar();
    EXPECT_EQ(t.Command1[0]->Caption(), QStringLiteral("Click para capturar"));

    t.cargar(QStringLiteral("derecha-guardada"), QString());
    // A hand without a template shows no picture, while one with a stored template shows the
    // stored picture.
    EXPECT_TRUE(t.FirImg[0]->pixmap().isNull());
    EXPECT_EQ(t.FirImg[1]->pixmap().toImage(), HuellaDigital::imagenGuardada().toImage());

    // A failed capture keeps the bar unchanged; on a hand with a stored template whose picture
    // was cleared it shows the red picture again.
    barra->setModificado(false);
    t.huellas().setImagen(kDer, Imagen::Vacia);
    // No finger has been presented yet, so this capture and the next one fail.
    t.Command1_Click(1);
    EXPECT_FALSE(barra->Modificado());
    EXPECT_EQ(t.FirImg[1]->pixmap().toImage(), HuellaDigital::imagenCapturada().toImage());
    t.Command1_Click(0);
    EXPECT_TRUE(t.FirImg[0]->pixmap().isNull()) << "no template and no capture";

    SimLectorHuellas::presentarDedo(QStringLiteral("juan-pulgar-izq"));
    t.Command1_Click(0);
    // Only a successful capture marks the bar as modified, which it was not after the two failed
    // clicks.
    EXPECT_TRUE(barra->Modificado());
    EXPECT_EQ(SimLectorHuellas::ultimoEnrolamiento().dedo, ILectorHuellas::PulgarIzquierdo);
    EXPECT_EQ(t.huellas().FIRI(), huellaDe("juan-pulgar-izq"));
    EXPECT_EQ(t.FirImg[0]->pixmap().toImage(), HuellaDigital::imagenCapturada().toImage());
    // Checking the sizes proves that both pictures really load: two missing ones would be equal to
    // each other, and the comparisons above would pass without showing anything.
    EXPECT_EQ(HuellaDigital::imagenGuardada().size(), QSize(83, 103));
    EXPECT_EQ(HuellaDigital::imagenCapturada().size(), QSize(83, 102));
    SimLectorHuellas::reiniciar();
}
