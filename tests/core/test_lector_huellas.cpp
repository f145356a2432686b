// The fingerprint reader interface served by the simulated reader.
#include "common/TestDb.h"
#include "core/SimLectorHuellas.h"

using kv::ILectorHuellas;
using kv::SimLectorHuellas;

namespace {
// The simulated reader is driven through static calls, so what one test sets outlives its reader
// objects. Resetting both before and after keeps a connected reader or a waiting finger from
// reaching another test.
class LectorHuellas : public ::testing::Test {
protected:
    void SetUp() override { SimLectorHuellas::reiniciar(); }
    void TearDown() override
    {
        SimLectorHuellas::reiniciar();
        // An empty creator brings the simulated reader back. Without this, the creator that a test
        // installed would still serve the tests after it.
        kv::LectorHuellas::instalar({});
    }
    static ILectorHuellas::Enrolamiento pulgar()
    {
        return {QStringLiteral("Registro de huella digital"), QStringLiteral("¿Está seguro que desea cancelar?"),
                ILectorHuellas::PulgarIzquierdo};
    }
};
} // namespace

TEST_F(LectorHuellas, EnrolmentOutcomes)
{
    enum Prep { Nada, Dedo, SinDedo, Falla, CancelaSi, CancelaNo };
    // abrir is the code expected from opening and codigo the one left after enrolling. Device 7
    // with a reader connected gives ErrSinDispositivo on opening, and the enrolment then ends in
    // ErrNoAbierto. Both 255 and 0 find the connected reader.
    const struct {
        const char* caso;
        bool conectado;
        int dispositivo;
        Prep prep;
        int abrir, codigo;
    } casos[] = {
        {"sin lector", false, 255, Dedo, ILectorHuellas::ErrSinDispositivo, ILectorHuellas::ErrNoAbierto},
        {"id desconocido", true, 7, Dedo, ILectorHuellas::ErrSinDispositivo, ILectorHuellas::ErrNoAbierto},
        {"automatico 255", true, 255, Dedo, 0, 0},
        {"automatico 0", true, 0, Dedo, 0, 0},
        {"sin dedo", true, 255, SinDedo, 0, ILectorHuellas::ErrTiempo},
        {"lectura fallida", true, 255, Falla, 0, ILectorHuellas::ErrLectura},
        {"cancelado", true, 255, CancelaSi, 0, ILectorHuellas::ErrCancelado},
        {"cancelar rechazado", true, 255, CancelaNo, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // SetUp runs once for the whole table, so each row needs its own reset.
        SimLectorHuellas::reiniciar();
        kvtest::MsgBoxRecorder boxes;
        SimLectorHuellas::conectar(c.conectado);
        // The row that refuses to cancel needs a finger too: once the question is answered no, the
        // enrolment goes on and must read it to end in 0.
        if (c.prep != SinDedo) SimLectorHuellas::presentarDedo(QStringLiteral("ana-pulgar-izq"));
        if (c.prep == Falla) SimLectorHuellas::fallarLectura();
        if (c.prep == CancelaSi || c.prep == CancelaNo) {
            SimLectorHuellas::cancelarSiguiente();
            // Queued before enrolar, which asks the question while it runs.
            boxes.queue(c.prep == CancelaSi ? kv::vbYes : kv::vbNo);
        }
        auto lector = kv::LectorHuellas::crear();
        ASSERT_TRUE(lector);
        EXPECT_EQ(lector->abrir(c.dispositivo), c.abrir);
        EXPECT_EQ(lector->errorDispositivo(), c.abrir);
        EXPECT_EQ(lector->descripcionError().isEmpty(), c.abrir == 0);
        // An open reader reports its real id, even when 255 or 0 was asked for; 0 means none is
        // open.
        EXPECT_EQ(lector->dispositivoAbierto(), c.abrir == 0 ? SimLectorHuellas::IdLector : 0);
        lector->enrolar(QStringLiteral("15"), pulgar());
        EXPECT_EQ(lector->codigoError(), c.codigo);
        EXPECT_EQ(lector->textoError().isEmpty(), c.codigo == 0);
        // A failed enrolment must leave no template behind.
        EXPECT_EQ(lector->plantilla(),
                  c.codigo == 0 ? SimLectorHuellas::plantillaDe(QStringLiteral("ana-pulgar-izq")) : QString());
        if (c.prep == CancelaSi || c.prep == CancelaNo) {
            ASSERT_EQ(boxes.prompts().size(), 1);
            EXPECT_EQ(boxes.prompts().first(), pulgar().preguntaCancelar);
            EXPECT_EQ(boxes.titles().first(), pulgar().titulo);
        } else {
            EXPECT_TRUE(boxes.prompts().isEmpty());
        }
        // Checked in the failing rows too: the user and the finger asked for are recorded even
        // when no reader was open.
        EXPECT_EQ(SimLectorHuellas::ultimoUsuario(), QStringLiteral("15"));
        EXPECT_EQ(SimLectorHuellas::ultimoEnrolamiento().dedo, ILectorHuellas::PulgarIzquierdo);
        // Rows that failed to open pass 0 here, and closing must leave the reader closed all the
        // same.
        lector->cerrar(lector->dispositivoAbierto());
        EXPECT_EQ(lector->dispositivoAbierto(), 0);
    }
}

TEST_F(LectorHuellas, CapturesVerifyOnlyTheSameFinger)
{
    SimLectorHuellas::conectar();
    auto lector = kv::LectorHuellas::crear();
    EXPECT_FALSE(lector->dedoPresente()) << "closed";
    ASSERT_EQ(lector->abrir(ILectorHuellas::DispositivoAuto), 0);
    EXPECT_FALSE(lector->dedoPresente());
    // Fingers wait in line and each capture takes the oldest: luis is read first, ana second.
    SimLectorHuellas::presentarDedo(QStringLiteral("luis-indice-der"));
    SimLectorHuellas::presentarDedo(QStringLiteral("ana-pulgar-izq"));
    EXPECT_TRUE(lector->dedoPresente());

    const QString luis = SimLectorHuellas::plantillaDe(QStringLiteral("luis-indice-der"));
    const QString ana = SimLectorHuellas::plantillaDe(QStringLiteral("ana-pulgar-izq"));
    EXPECT_NE(luis, ana);
    lector->capturar(ILectorHuellas::CapturaVerificar);
    ASSERT_EQ(lector->codigoError(), 0);
    // Kept apart because the next capture puts another template in the reader.
    const QString captura = lector->plantilla();
    EXPECT_TRUE(lector->verificar(captura, luis));
    EXPECT_TRUE(lector->verificar(captura, luis + QStringLiteral("  "))) << "stored texts may carry blanks";
    EXPECT_FALSE(lector->verificar(captura, ana));
    EXPECT_FALSE(lector->verificar(QString(), QString())) << "two empty texts are no finger";
    EXPECT_FALSE(lector->verificar(QStringLiteral("x"), QStringLiteral("x"))) << "not a template of this reader";

    lector->capturar(ILectorHuellas::CapturaVerificar);
    EXPECT_TRUE(lector->verificar(lector->plantilla(), ana));
    EXPECT_FALSE(lector->dedoPresente()) << "both fingers were read";
    // With no finger left the capture times out, and ana's template must be gone, not offered
    // again.
    lector->capturar(ILectorHuellas::CapturaVerificar);
    EXPECT_EQ(lector->codigoError(), ILectorHuellas::ErrTiempo);
    EXPECT_TRUE(lector->plantilla().isEmpty());
}

TEST_F(LectorHuellas, InstalledCreatorReplacesTheSimulatedReader)
{
    // A creator may return null; crear hands that on and does not fall back to the simulated
    // reader.
    kv::LectorHuellas::instalar([] { return std::unique_ptr<ILectorHuellas>(); });
    EXPECT_FALSE(kv::LectorHuellas::crear()) << "no reader library on this workstation";
    kv::LectorHuellas::instalar({});
    // The temporary reader lives until the end of the full expression, so the raw pointer is still
    // valid for the cast.
    EXPECT_TRUE(dynamic_cast<SimLectorHuellas*>(kv::LectorHuellas::crear().get()));
}
