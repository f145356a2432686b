// The clock console's prints: the clock catalogue and the users of a clock.
#include "DevicesFixture.h"
#include "common/Teclea.h"
#include "controls/nButton.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "core/Insta.h"
#include "controls/nText.h"
#include "core/sPrinter.h"
#include "devices/Relojes.h"
#include "devices/UT_PONERHORA.h"
#include "devices/VAR_RELOJES.h"

#include <QApplication>
#include <QSpinBox>
#include <QTest>
#include "devices/cConsolaRelojes.h"

using namespace kvtest;
using namespace kv::devices;

namespace {

// Tests the clock console through its output and through the window and dialog that drive it. Rows
// go into the clock table first, with simulated clocks registered under the same addresses where a
// connection is needed, and the console or window then loads them. Reports are drawn on a printer,
// saved as PDF and read back as text lines, so the checks see what reaches the page. The set-time
// dialog is tested alone, by direct calls and by keys.
class Consola : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        sPrinter::setPreviewHandler([](sPrinter&) {});
    }
    void TearDown() override
    {
        // The handler is set on the class, not on one printer, so it would outlive this test if it
        // were not cleared.
        sPrinter::setPreviewHandler({});
        DevicesTest::TearDown();
    }
    // The printed text, one entry per line, blanks at both ends removed.
    QStringList impreso(sPrinter& p)
    {
        const QString file = guardarReporte(m_dir, QStringLiteral("consola-relojes.pdf"), p);
        // This has to be EXPECT: an ASSERT returns without a value, which does not compile in a
        // function that returns a list.
        EXPECT_FALSE(file.isEmpty());
        QStringList lines;
        // simplified() also shrinks inner runs of blanks to one space, so column padding
        // disappears from the expected rows. Empty lines stay as empty entries, and the catalogue
        // test relies on that.
        for (const QString& l : pdfText(file).split(QLatin1Char('\n'))) lines << l.simplified();
        return lines;
    }
    // Built with the fixture, before SetUp runs, so tests call CargarRelojes once their rows are
    // in.
    cConsolaRelojes consola;
};

} // namespace

TEST_P(Consola, CatalogueListsEveryClockByKindWithItsTotal)
{
    // Inserted out of order on purpose: the report must sort by kind and then by key. Key 1
    // appears under both kinds 5 and 8, so a key alone does not identify a clock.
    reloj(2, 5, QStringLiteral("COMEDOR"), datosRed(QStringLiteral("10.4.0.2"), true));
    reloj(1, 5, QStringLiteral("ENTRADA"), datosRed(QStringLiteral("10.4.0.1"), false));
    reloj(1, 8, QStringLiteral("PLANTA"), datosRed(QStringLiteral("10.4.0.3"), true));
    consola.CargarRelojes();
    sPrinter p;
    consola.Reporte(p);
    const QStringList t = impreso(p);
    const QString all = t.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Catálogo de relojes checadores")));
    EXPECT_TRUE(all.contains(QStringLiteral("Usar para Borrar registros")));
    EXPECT_TRUE(all.contains(QStringLiteral("Tipo Clave Descripción Conexión Ip Multimedia comedor después de leer")));
    // The last column follows the flag given to datosRed: false for ENTRADA prints "No", true for
    // COMEDOR prints "Sí". Kind 8 prints "-" in the two columns before it.
    const int entrada = int(t.indexOf(QStringLiteral("Bionet 1 ENTRADA ETHERNET 10.4.0.1 No No No")));
    const int comedor = int(t.indexOf(QStringLiteral("Bionet 2 COMEDOR ETHERNET 10.4.0.2 No No Sí")));
    const int planta = int(t.indexOf(QStringLiteral("STA-2 1 PLANTA ETHERNET 10.4.0.3 - - Sí")));
    ASSERT_GE(entrada, 0) << all.toStdString();
    EXPECT_EQ(comedor, entrada + 1);
    // Also guards the at() below: a row found past comedor + 1 proves that index exists.
    ASSERT_GT(planta, comedor + 1); // an empty line before a new kind
    EXPECT_TRUE(t.at(comedor + 1).isEmpty());
    EXPECT_TRUE(t.contains(QStringLiteral("Total: 3 relojes.")));
}

TEST_P(Consola, UserListOfAZkClockCountsThePasswords)
{
    empleado(5, 1);
    auto c = SimClockNet::add(QStringLiteral("10.4.1.1"));
    struct U {
        qint64 id;
        int priv;
        const char* pw;
    };
    // Covers three privileges: 0 is shown as "Usuario", 2 as "Administrador" and 210, which has no
    // name, as "Desconocido". User 7 has an empty password, so the password total is 2 of 3.
    for (const U& u : {U{5, 0, "123"}, U{7, 210, ""}, U{9, 2, "9"}}) {
        c->users[u.id].id = u.id;
        c->users[u.id].privilege = u.priv;
        c->users[u.id].password = QString::fromLatin1(u.pw);
    }
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.4.1.1"), false));
    consola.CargarRelojes();
    Insta::CIANOM = QStringLiteral("EMPRESA DE PRUEBA");
    ASSERT_TRUE(consola.conectarComando(1));
    sPrinter p;
    consola.GetEmpleados_Lista(p);
    consola.desconectarComando();

    ASSERT_EQ(consola.nGrid2.size(), 3);
    // nGrid2 counts rows from 0, and mid(1) drops the first cell. The name comes from the employee
    // record, since the simulated user was given none.
    EXPECT_EQ(consola.nGrid2[0].mid(1), (QStringList{QStringLiteral("5"), QStringLiteral("PEREZ LOPEZ JUAN"), QStringLiteral("Usuario"),
                                                      QStringLiteral("Sí")}));
    EXPECT_EQ(consola.nGrid2[1].value(3), QStringLiteral("Desconocido"));
    EXPECT_EQ(consola.nGrid2[2].value(3), QStringLiteral("Administrador"));
    EXPECT_TRUE(logText().contains(QStringLiteral("  Proceso terminado.")));

    const QStringList t = impreso(p);
    const QString all = t.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("EMPRESA DE PRUEBA")));
    EXPECT_TRUE(all.contains(QStringLiteral("No.Emp. N o m b r e Nivel Password")));
    EXPECT_TRUE(t.contains(QStringLiteral("5 PEREZ LOPEZ JUAN Usuario Sí"))) << all.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Total 3 empleados.")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total de empleados que usan contraseña: 2")));
}


TEST_P(Consola, WindowSetsTheClockTimeWithTheOffsetAndPrintsItsLists)
{
    auto c = SimClockNet::add(QStringLiteral("10.4.2.1"));
    c->users[3].id = 3;
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.4.2.1"), false));
    // Created after the clock row, because the window fills its list and selects a row while it is
    // being built.
    VAR_RELOJES w;
    ASSERT_EQ(w.filaActual(), 1);
    double respuesta = 0;
    bool aceptar = false;
    // Stands in for the dialog: it writes the hours and returns whether they were accepted.
    // Capturing by reference lets the test change the answer between clicks.
    w.pedirDesfase = [&](double& h) {
        h = respuesta;
        return aceptar;
    };
    respuesta = 5; // cancelled: the clock keeps its time
    w.nComando_Click(1);
    EXPECT_EQ(c->clockOffset, 0);
    respuesta = -1;
    aceptar = true;
    w.nComando_Click(1);
    // One hour back is -1 * 3600 = -3600 seconds; the margin of 5 absorbs the time that passes
    // while the command runs.
    EXPECT_NEAR(double(c->clockOffset), -3600.0, 5.0);
    EXPECT_TRUE(logText().contains(QStringLiteral("Se actualizó la fecha y hora del lector 'ZK' a -> ")));
    EXPECT_FALSE(c->connected);

    w.nComando_Click(3);
    EXPECT_TRUE(kv::printer().TextoPagina(0).join(QLatin1Char('\n')).contains(QStringLiteral("Total 1 empleados.")));
    w.nNavigation1_Click(2);
    EXPECT_TRUE(kv::printer().TextoPagina(0).join(QLatin1Char('\n')).contains(QStringLiteral("Total: 1 relojes.")));
}

TEST(PonerHora, AcceptGivesTheOffsetAndCancelGivesNothing)
{
    UT_PONERHORA a;
    a.UpDown1->setValue(2);
    EXPECT_EQ(a.nText2->Text().toInt(), 2);
    a.nButton1_Click(0);
    EXPECT_FALSE(a.cancelado());
    EXPECT_EQ(a.horas(), 2.0);
    UT_PONERHORA b;
    b.UpDown1->setValue(-3);
    b.nButton1_Click(1);
    EXPECT_TRUE(b.cancelado());
}

// The set-time dialog by keys: the current time shown and not editable, the offset typed (one
// hour behind the workstation) and the dialog accepted from the keyboard.
TEST(PonerHora, AnOffsetTypedAndAcceptedByKeys)
{
    UT_PONERHORA w;
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 1000));
    EXPECT_EQ(w.nText1->Caption(), QStringLiteral("Hora actual:"));
    EXPECT_FALSE(w.nText1->isEnabled());
    EXPECT_EQ(w.nText2->Caption(), QStringLiteral("Desfase de horas"));
    ASSERT_TRUE(kvtest::teclea(w.nText2, QStringLiteral("-1")));
    EXPECT_EQ(w.nText2->Text().toInt(), -1);
    // At most four Tabs, stopping early if focus is lost, so a broken tab order fails the next
    // assertion instead of looping.
    for (int i = 0; i < 4 && kvtest::foco() && !kvtest::enFoco(w.nButton1[0]); ++i) QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
    ASSERT_TRUE(kvtest::enFoco(w.nButton1[0]));
    QTest::keyClick(kvtest::foco(), Qt::Key_Space);
    EXPECT_FALSE(w.cancelado());
    EXPECT_EQ(w.horas(), -1.0);
}

KV_DB_TEST_SUITE(Consola);
