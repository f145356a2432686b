// What the fingerprint tab and the camera window hand the employee record's save, written on
// both engines: the templates enrolled, and the photo as a JPEG file read back with QImage.
#include "common/TestDb.h"
#include "core/RutinasAsistencia.h"
#include "core/SimLectorHuellas.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/SchemaEngine.h"
#include "engine/SchemaShifts.h"
#include "personnel/Empleado.h"
#include "personnel/FuenteCuadros.h"
#include "personnel/HuellasEmpleado.h"
#include "personnel/SchemaPersonnel.h"
#include "personnel/frmCamara.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

using kv::SimLectorHuellas;
using namespace kv::personnel;

namespace {

// A camera whose every frame is one colour over a gradient.
class CamaraDeColor : public FuenteCuadros {
public:
    explicit CamaraDeColor(QColor color) : m_color(color) {}
    QString nombre() const override { return QStringLiteral("Cámara"); }
    // The frame is drawn on connecting and no signal is needed, so a photo can be taken as soon as
    // the window is open.
    bool conectar() override
    {
        m_cuadro = QImage(320, 240, QImage::Format_RGB32);
        // The factor runs from 100 at the left to 139 at x = 319; the first eight columns keep the
        // exact colour, because x / 8 is 0 there.
        for (int x = 0; x < 320; ++x)
            for (int y = 0; y < 240; ++y) m_cuadro.setPixel(x, y, m_color.darker(100 + x / 8).rgb());
        return true;
    }
    void desconectar() override {}
    bool tieneFuente() const override { return false; }
    bool tieneFormato() const override { return false; }
    bool tieneDisplay() const override { return false; }
    void dialogoFuente(QWidget*) override {}
    void dialogoFormato(QWidget*) override {}
    void dialogoDisplay(QWidget*) override {}
    void setIntervalo(int) override {}
    QSize tamano() const override { return {320, 240}; }
    QImage cuadroActual() const override { return m_cuadro; }

private:
    QColor m_color;
    QImage m_cuadro;
};

class CapturaGrabar : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::schema::registerShifts(kv::schema::catalogue());
        kv::schema::registerEngine(kv::schema::catalogue());
        kv::schema::registerPersonnel(kv::schema::catalogue());
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it uses the connection.
        if (IsSkipped()) return;
        // The user, the company settings and the simulated reader are reached through global
        // access, so values set here outlive the test object; TearDown resets the user and the
        // reader.
        Usuario().USER_ID = 1;
        ConfigEmpresa().FOTO_FMT = QStringLiteral("JPG");
        SimLectorHuellas::reiniciar();
        SimLectorHuellas::conectar();
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM) VALUES "
                                               "('01', 1, 'PLANTA'), ('01 01', 2, 'ARMADO')")),
                  0);
        // The cache is read after the cost centres are inserted, otherwise it would not hold them.
        CacheCCostos().Leer();
        // Employee 15 starts with a right-hand template and an empty left one, so a test can tell
        // a newly enrolled hand from one that was already stored.
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NCCTO, NDEP, NVIGENTE, NTrabNOM, "
                                               "FIRD, FIRI) VALUES (15, 'PEREZ/LOPEZ/JUAN', 1, 1, 1, 15, 'DERECHA-GUARDADA', '')")),
                  1);
    }
    void TearDown() override
    {
        SimLectorHuellas::reiniciar();
        FuenteCuadros::instalar({});
        Usuario().USER_ID = 0;
        DbTest::TearDown();
    }
    // Reads the row straight from the database, not from an Empleado object. The column name goes
    // into the SQL text as it is, so pass only literal column names.
    QString col(const char* c)
    {
        return cnn().scalar(QStringLiteral("SELECT %1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 15").arg(QString::fromLatin1(c))).toString();
    }
};

} // namespace

TEST_P(CapturaGrabar, EnrolledTemplatesAreSavedAndOthersStoredMeanwhileKept)
{
    Empleado emp;
    EmpleadoLeido v;
    ASSERT_TRUE(emp.Leer(15, v));
    HuellasEmpleado huellas;
    huellas.cargar(v);
    EXPECT_EQ(huellas.imagen(HuellasEmpleado::ManoDerecha), HuellasEmpleado::Imagen::Guardada);
    // The finger has to be presented before enrolling, since the simulated reader takes its
    // template from it; plantillaDe() later gives the same template for comparison.
    SimLectorHuellas::presentarDedo(QStringLiteral("juan-pulgar-izq"));
    ASSERT_TRUE(huellas.EnrollHuellas(HuellasEmpleado::ManoIzquierda, v.ntrab));

    // Another workstation enrols the right hand meanwhile: this save leaves it.
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET FIRD = 'DERECHA-OTRA' WHERE NTRAB = 15"));
    // v was read before the other workstation's update and still holds DERECHA-GUARDADA. A save
    // that wrote both hands would put that old value back, and the check on FIRD would fail.
    EmpleadoEdicion e = EmpleadoEdicion::desde(v);
    huellas.aEdicion(e);
    ASSERT_EQ(emp.Grabar(e), ResultadoGrabar::Grabado) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(col("FIRI"), SimLectorHuellas::plantillaDe(QStringLiteral("juan-pulgar-izq")));
    EXPECT_EQ(col("FIRD"), QStringLiteral("DERECHA-OTRA"));

    // Read again, the window shows both as stored; a save with no capture writes neither.
    ASSERT_TRUE(emp.Leer(15, v));
    // Loading again turns the captured left hand into a stored one, so the next aEdicion() has
    // nothing to hand over for it.
    huellas.cargar(v);
    EXPECT_EQ(huellas.imagen(HuellasEmpleado::ManoIzquierda), HuellasEmpleado::Imagen::Guardada);
    // The stored value now differs from the one in v, which makes an unwanted write of the left
    // hand visible.
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET FIRI = 'IZQUIERDA-OTRA' WHERE NTRAB = 15"));
    e = EmpleadoEdicion::desde(v);
    huellas.aEdicion(e);
    ASSERT_EQ(emp.Grabar(e), ResultadoGrabar::Grabado);
    EXPECT_EQ(col("FIRI"), QStringLiteral("IZQUIERDA-OTRA"));
}

TEST_P(CapturaGrabar, ThePhotoTakenIsSavedAsAJpegOfQuality90)
{
    QTemporaryDir fotos;
    // Photos are directed to a temporary folder, so the directory listings below see only what
    // this test writes.
    RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), fotos.path(), 0);
    Empleado emp;
    EmpleadoLeido v;
    ASSERT_TRUE(emp.Leer(15, v));
    EmpleadoEdicion e = EmpleadoEdicion::desde(v);

    // The camera hands each photo to the employee window; the last one counts.
    QWidget ventana;
    // Counts the cameras created: the first is red and the second green. This relies on each
    // opening creating exactly one camera.
    int color = 0;
    FuenteCuadros::instalar([&color] {
        return std::make_unique<CamaraDeColor>(color++ == 0 ? QColor(200, 40, 40) : QColor(40, 160, 60));
    });
    for (int i = 0; i < 2; ++i) {
        // The callback writes into e by reference. e is declared before ventana, so it outlives
        // the parent window and the camera window opened for it.
        frmCamara* w = frmCamara::Abrir(&ventana, [&e](const QImage& foto) {
            e.foto = foto;
            e.fotoNueva = true;
        });
        ASSERT_NE(w, nullptr);
        w->ToolClick(QStringLiteral("ID_TomarFoto"));
    }
    // Kept aside before the save, because Grabar receives e itself and changes it.
    const QImage tomada = e.foto;
    EXPECT_TRUE(QDir(fotos.path()).entryList(QDir::Files).isEmpty()) << "nothing is written before the save";

    ASSERT_EQ(emp.Grabar(e), ResultadoGrabar::Grabado);
    EXPECT_FALSE(e.fotoNueva);
    const QString ruta = RutinasAsistencia::RutaFoto(15);
    EXPECT_EQ(QDir(fotos.path()).entryList(QDir::Files), QStringList{QFileInfo(ruta).fileName()});
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The expected bytes come from encoding the same image in memory with the same encoder and
    // quality, so equality proves both the format and the quality of the file.
    QByteArray esperado;
    QBuffer buf(&esperado);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(tomada.save(&buf, "JPG", 90));
    EXPECT_EQ(f.readAll(), esperado) << "the photo as a JPEG of quality 90";
    const QImage leida(ruta);
    ASSERT_EQ(leida.size(), QSize(320, 240));
    // At x = 4 the darkening factor is still 100, so the pixel should be close to the pure green
    // (40, 160, 60). The margin of 12 allows for JPEG loss, while the red photo, with 200 red and
    // 40 green, falls far outside it.
    const QColor p = leida.pixelColor(4, 120);
    EXPECT_NEAR(p.green(), 160, 12) << "the second photo, the green one";
    EXPECT_NEAR(p.red(), 40, 12);
}

KV_DB_TEST_SUITE(CapturaGrabar);
