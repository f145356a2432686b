// The club access reader offscreen on both engines: an access is stored as a punch, the
// member's data and earlier accesses are shown, the wording is the club's, and the screen keeps
// the member's note where the time clock shows its observations.
#include "DevicesFixture.h"
#include "controls/nGrid.h"
#include "core/Ajustes.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "devices/terminales/PRO_LECTORCLUBES.h"
#include "devices/terminales/RelojTerminal.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using kv::devices::PRO_LECTORCLUBES;

namespace {

const QDate kClubLunes(2026, 3, 2);

class TerminalClubes : public kvtest::DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        kv::devices::terminal::fijarReloj([this] { return m_ahora; });
        kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0);
        for (const char* k : {"BATCH_CAM", "NDIGTAR", "ETESPERA", "PER_CHKBJ", "IR_NOVALIT", "TURNO_POR"})
            ConfigEmpresa().Grabar(QString::fromLatin1(k), QString());
        turno(2, QStringLiteral("800|1700|0|0"));
        empleado(120, 2, QStringLiteral("NDISP1='1234.5'"));
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDISP2 = 'PAGO/PENDIENTE' WHERE NTRAB = 120"));
    }
    void TearDown() override
    {
        kv::devices::terminal::fijarReloj({});
        RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), QString());
        DevicesTest::TearDown();
    }
    void acceso(PRO_LECTORCLUBES& w, const QString& entrada, const QDate& d, int hh, int mm)
    {
        m_ahora = QDateTime(d, QTime(hh, mm));
        w.stxtEmpleado->clear();
        QTest::keyClicks(w.stxtEmpleado, entrada);
        QTest::keyClick(w.stxtEmpleado, Qt::Key_Return);
    }
    QDateTime m_ahora = QDateTime(kClubLunes, QTime(7, 0));
};

// The member's data after the name; an access keeps the note in lblObs2 instead of the
// missing-punch notes; an empty expiry leaves the label as it was.
TEST_P(TerminalClubes, DatosDelSocioYAccesoGuardado)
{
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NFECV = ") + Sql::sqlDate(QDate(2026, 12, 31))
         + QStringLiteral(" WHERE NTRAB = 120"));
    PRO_LECTORCLUBES w;
    acceso(w, QStringLiteral("120"), kClubLunes, 7, 58);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA"));
    EXPECT_EQ(w.lblObs2->text(), QStringLiteral("PAGO PENDIENTE"));
    EXPECT_EQ(w.Label3->text(), QStringLiteral("31/12/2026"));
    EXPECT_EQ(w.Label4->text(), RutinasAsistencia::FMTNUM(1234.5, 2));
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 120")), 7581);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = 120")), 1);

    empleado(121, 2);
    w.Label3->setText(QStringLiteral("previo"));
    acceso(w, QStringLiteral("121"), kClubLunes, 7, 59);
    EXPECT_EQ(w.Label3->text(), QStringLiteral("previo")) << "no expiry: the label is not touched";
    EXPECT_EQ(w.lblObs2->text(), QString());
    w.tmr3sec_Timer();
    m_ahora = m_ahora.addSecs(3600);
    w.tmr3sec_Timer();
    EXPECT_EQ(w.Label3->text(), QString()) << "the reset clears the member's data";
    EXPECT_EQ(w.Label4->text(), QString());
    EXPECT_EQ(w.nGrid1->Rows(), 0);
}

// Each refusal in the club's words.
TEST_P(TerminalClubes, MensajesDelClub)
{
    empleado(300, 2);
    empleado(301, 0);
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = ") + Sql::SqlTrue(false) + QStringLiteral(" WHERE NTRAB = 300"));
    PRO_LECTORCLUBES w;
    struct Caso {
        const char *entrada, *mensaje, *obs;
    };
    const Caso casos[] = {
        {"777", "NO EXISTE EL NÚMERO DE SOCIO", ""},
        {"300", "Socio DADO DE BAJA", "Por favor pase a verificar"},
        {"301", "El SOCIO no tiene horario establecido. Por favor verifique con su supervisor.", ""},
    };
    int m = 0;
    for (const Caso& c : casos) {
        acceso(w, QString::fromLatin1(c.entrada), kClubLunes, 9, m++);
        EXPECT_EQ(w.slblMensaje->text(), QString::fromUtf8(c.mensaje)) << c.entrada;
        if (*c.obs) {
            EXPECT_EQ(w.lblObs->text(), QString::fromUtf8(c.obs)) << c.entrada;
        }
    }
    ConfigEmpresa().Grabar(QStringLiteral("PER_CHKBJ"), QStringLiteral("1"));
    acceso(w, QStringLiteral("300"), kClubLunes, 9, 30);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("SOCIO Dado de BAJA"));
    EXPECT_EQ(w.lblObs->text(), QStringLiteral("La entrada fue registrada, por favor pase a verificar"));
}

// No days: an empty grid. 25 days with an entry (and one without): the grid grows past its
// steps of ten and ends with 25 rows, the newest first, across a change of month.
TEST_P(TerminalClubes, UltimosAccesos)
{
    PRO_LECTORCLUBES w;
    w.CargarRetardos(120);
    EXPECT_EQ(w.nGrid1->Rows(), 0);
    const QDate desde(2026, 1, 20);
    for (int i = 0; i < 25; ++i)
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1) VALUES (")
             + Sql::sqlDate(desde.addDays(i)) + QStringLiteral(", 120, 8050)"));
    exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1) VALUES (")
         + Sql::sqlDate(QDate(2026, 2, 20)) + QStringLiteral(", 120, 0)"));
    w.CargarRetardos(120);
    ASSERT_EQ(w.nGrid1->Rows(), 25);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 3).toString(), QStringLiteral("2026/02/13 08:05"));
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 4).toString(), RutinasAsistencia::Mes2Str(2));
    EXPECT_EQ(w.nGrid1->TextMatrix(25, 3).toString(), QStringLiteral("2026/01/20 08:05"));
    EXPECT_EQ(w.nGrid1->TextMatrix(25, 1).toString(), QStringLiteral("120"));
    EXPECT_FALSE(w.nGrid1->TextMatrix(25, 2).toString().contains(QLatin1Char('/')));
}

// The second picture <number>ad.<ext> beside the main one; without it the second picture
// stays as it was; without the main photo it is cleared.
TEST_P(TerminalClubes, SegundaFoto)
{
    QTemporaryDir dir;
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), dir.path()));
    ConfigEmpresa().Grabar(QStringLiteral("FOTO_FMT"), QStringLiteral("JPG"));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("120.JPG")), "JPG"));
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("120ad.JPG")), "JPG"));
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("121.JPG")), "JPG"));
    empleado(121, 2);
    empleado(122, 2);
    PRO_LECTORCLUBES w;
    acceso(w, QStringLiteral("120"), kClubLunes, 7, 0);
    EXPECT_FALSE(w.sFoto->pixmap().isNull());
    EXPECT_FALSE(w.Image5->pixmap().isNull());
    acceso(w, QStringLiteral("121"), kClubLunes, 7, 1);
    EXPECT_FALSE(w.Image5->pixmap().isNull()) << "no second picture: the last one stays";
    acceso(w, QStringLiteral("122"), kClubLunes, 7, 2);
    EXPECT_TRUE(w.Image5->pixmap().isNull());
}

} // namespace

KV_DB_TEST_SUITE(TerminalClubes);
