// What the capture windows share: the employee photo (never on a maintenance workstation) and
// the period buttons (kept within the year, or rolled over the payroll year in edition 751).
#include "attendance/FotoEmpleado.h"
#include "attendance/PeriodoSesion.h"
#include "common/TestDb.h"
#include "core/Ajustes.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "core/tEthernet.h"
#include "core/tUsuarios.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

namespace fotoPeriodoTest {

// A maintenance workstation for as long as the object lives: this machine's first adapter
// address goes on the list. False when the machine has no adapter address to put there.
class Mantenimiento {
public:
    explicit Mantenimiento(bool activo)
    {
        const QStringList d = tEthernet::Direcciones();
        m_hay = !d.isEmpty();
        if (activo && m_hay) kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("EquiposMantenimiento"), d.first());
    }
    ~Mantenimiento() { kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("EquiposMantenimiento"), QString()); }
    bool posible() const { return m_hay; }

private:
    bool m_hay = false;
};

class FotoEmpleado : public kvtest::DbTest {};

TEST_P(FotoEmpleado, ShownFromTheEmployeeFileButNeverOnAMaintenanceWorkstation)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("7.JPG")), "JPG"));
    const QString carpeta = dir.path() + QLatin1Char('/');
    QPixmap antes(4, 4);
    antes.fill(Qt::blue);
    struct Caso {
        const char* nombre;
        bool mantenimiento;
        bool conCarpeta;
        long empleado;
        bool habiaFoto;
        bool conFoto;
    };
    const Caso casos[] = {
        {"the employee's file is shown", false, true, 7, false, true},
        {"no file: the last photo goes", false, true, 8, true, false},
        {"no folder: the last photo goes", false, false, 7, true, false},
        {"employee 0 shows none", false, true, 0, true, false},
        {"maintenance: no photo", true, true, 7, false, false},
        {"maintenance: the box is left alone", true, true, 8, true, true},
    };
    for (const Caso& c : casos) {
        Mantenimiento m(c.mantenimiento);
        if (c.mantenimiento && !m.posible()) continue; // no adapter address on this machine
        QLabel foto;
        if (c.habiaFoto) foto.setPixmap(antes);
        kv::attendance::presentaFoto(&foto, c.empleado, c.conCarpeta ? carpeta : QString());
        EXPECT_EQ(!foto.pixmap().isNull(), c.conFoto) << c.nombre;
        // a box emptied says so
        if (!c.mantenimiento) {
            EXPECT_EQ(foto.text(), c.conFoto ? QString() : QStringLiteral("Sin foto")) << c.nombre;
        }
    }
}

KV_DB_TEST_SUITE(FotoEmpleado);

// Weekly periods: 1 to 3 in the current catalogue of 2026; 52 of 2025 and 3 of 2026 in the history.
class PeriodoSesion : public kvtest::DbTest {
protected:
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_edicion = Insta::swEmpresa;
        for (int n = 1; n <= 3; ++n) periodo(QStringLiteral("CATALOGO PERIODOS"), 2026, n);
        for (int n = 1; n <= 52; ++n) periodo(QStringLiteral("HISTORICO DE PERIODOS"), 2025, n);
        for (int n = 1; n <= 3; ++n) periodo(QStringLiteral("HISTORICO DE PERIODOS"), 2026, n);
        ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2026));
        ConfigEmpresa().Leer(true);
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA) "
                                               "VALUES (1, 'ADMIN', 0, '', '0100000000000020262026000000000000')")),
                  0);
        Usuario().ComputerName = QStringLiteral("EQUIPO-A");
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    }
    void TearDown() override
    {
        Insta::swEmpresa = m_edicion;
        Usuario().USUARIO_CLOSE();
        ConfigEmpresa().Leer(true);
        kvtest::DbTest::TearDown();
    }
    void periodo(const QString& tabla, int anio, int n)
    {
        const QDate i = QDate(anio, 1, 1).addDays(7 * (n - 1));
        const bool historico = tabla.startsWith(QLatin1String("HISTORICO"));
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [%1] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF%2) VALUES (1, ?, ?, 1, ?, ?%3)")
                                    .arg(tabla, historico ? QStringLiteral(", IPYEAR") : QString(),
                                         historico ? QStringLiteral(", ") + QString::number(anio) : QString()),
                                {n, QStringLiteral("Semana %1").arg(n), i, i.addDays(6)}),
                  1);
    }
    qint16 m_edicion = 0;
};

TEST_P(PeriodoSesion, ButtonsStayWithinTheYearOrRollOverTheYearInEdition751)
{
    struct Caso {
        int edicion, desde, sentido;
        int periodo, anio; // the session's period and year of the type afterwards
    };
    const Caso casos[] = {
        {0, 1, -1, 1, 2026},   // the first period stays
        {0, 3, 1, 3, 2026},    // the session's last period stays
        {0, 2, 1, 3, 2026},
        {751, 2, -1, 1, 2026},
        {751, 1, -1, 52, 2025}, // back into the last period of the year before
        {751, 3, 1, 1, 2027},   // past the year's last period: period 1 of the next year
    };
    for (const Caso& c : casos) {
        ConfigEmpresa().Leer(true);
        Usuario().SET_IPYEAR(1, 2026);
        Usuario().SET_IPNO(1, c.desde);
        Insta::swEmpresa = qint16(c.edicion);
        const QString caso = QStringLiteral("edition %1 from %2 by %3").arg(c.edicion).arg(c.desde).arg(c.sentido);
        EXPECT_EQ(kv::attendance::muevePeriodo(1, c.sentido), c.periodo) << caso.toStdString();
        EXPECT_EQ(Usuario().NOMINA_IPNO(1), c.periodo) << caso.toStdString();
        EXPECT_EQ(Usuario().NOMINA_IPYEAR(1), c.anio) << caso.toStdString();
        EXPECT_EQ(ConfigEmpresa().IP_ANIO, c.anio) << caso.toStdString();
        // The year is held in memory only: the stored setting stays.
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID = 'IP_ANIO'")).toString().trimmed(),
                  QStringLiteral("2026"))
            << caso.toStdString();
    }
}

KV_DB_TEST_SUITE(PeriodoSesion);

} // namespace fotoPeriodoTest
