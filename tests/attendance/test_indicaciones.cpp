// The user's current periods: the periods offered per payroll type, the number typed or picked,
// and what accepting stores and closes.
#include "attendance/IndicacionesPeriodo.h"
#include "attendance/PRO_INDICACIONES.h"
#include "common/TestDb.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "common/Foto.h"

#include <QPointer>
#include <QTest>

namespace ind = kv::attendance::indicaciones;

namespace indicacionesTest {

// Checks how a user's current payroll periods are read, shown, changed and stored, through the
// lookup functions of ind and through the PRO_INDICACIONES window. The fixture fills the period
// catalogue, one user row and the setting that says which types are in use, and a window built
// afterwards starts from those. A number changed in the window stays there until it is accepted;
// accepting hands it to the user object and the user's row, calls the menu hook and closes the
// open windows except the home page. These objects are shared, so TearDown resets engine, hook and
// user.
const QDate kHoy(2026, 3, 10);

// Base state for the tests: user 1 is open, types 1 and 2 are in use, and type 1 stands at period
// 3.
class Indicaciones : public kvtest::DbTest {
protected:
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Weekly: 26 periods of 7 days from 5 January, the 10th holding 10 March; half-monthly: 100.
        for (int n = 1; n <= 26; ++n) {
            // Period 10 starts 63 days after 5 January, on 9 March, and ends on the 15th. Each
            // fourth period carries "U" instead of the number of its month.
            const QDate i = QDate(2026, 1, 5).addDays(7 * (n - 1));
            periodo(1, n, i, i.addDays(6), n % 4 == 0 ? QStringLiteral("U") : QString::number(i.month()));
        }
        // All 100 share two days of 2020, so neither kHoy nor the machine's date falls in one, and
        // the count goes past the 98 a type offers.
        for (int n = 1; n <= 100; ++n) periodo(2, n, QDate(2020, 1, 1), QDate(2020, 1, 2), QStringLiteral("1"));
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA) "
                                               "VALUES (1, 'ADMIN', 0, '', '0203050000000020262026000000000000')")),
                  0);
        Usuario().ComputerName = QStringLiteral("EQUIPO-A");
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        usar(QStringLiteral("SSNNN"));
    }
    void TearDown() override
    {
        mEngine::Reiniciar();
        // Tests install hooks that capture a counter on their own stack; left in place, a later
        // call would write through a dead reference.
        tUsuarios::setModificaMenuHook(nullptr);
        Usuario().USUARIO_CLOSE();
        kvtest::DbTest::TearDown();
    }
    void periodo(int tipo, int n, const QDate& i, const QDate& f, const QString& mesp)
    {
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPMESP, IPFECI, IPFECF) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                {tipo, n, QStringLiteral("Periodo %1").arg(n), i.month(), mesp, i, f}),
                  1);
    }
    void usar(const QString& tipos)
    {
        // One letter per payroll type, in order, S for in use: SNNNN leaves only type 1. The
        // settings are read again so that they match what was just written.
        ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("ITPTIP"), tipos));
        ConfigEmpresa().Leer(true);
    }
};

TEST_P(Indicaciones, PeriodsOfferedPerType)
{
    std::array<ind::Tipo, ind::kTipos + 1> t;
    ASSERT_TRUE(ind::leer(t, kHoy));
    EXPECT_EQ(t[1].periodos.size(), 26);
    EXPECT_EQ(t[1].hoy, 10);
    EXPECT_EQ(t[2].cuenta, 100);
    EXPECT_EQ(t[2].periodos.size(), ind::kMaxPeriodos) << "a type offers its first 98 periods";
    EXPECT_EQ(t[2].tope(), 98);
    EXPECT_EQ(t[2].hoy, 0) << "no period holds today";
    EXPECT_EQ(t[3].tope(), 0);
    // Period 1 runs from 5 to 11 January; the 4th falls before it and gives 0.
    EXPECT_EQ(ind::BuscaPeriodoSegunFechaActual(1, QDate(2026, 1, 11)), 1) << "the last day of a period";
    EXPECT_EQ(ind::BuscaPeriodoSegunFechaActual(1, QDate(2026, 1, 4)), 0);
    struct Caso {
        int n;
        const char* codigo;
        const char* mostrado;
    };
    for (const Caso& c : {Caso{1, "01", "01"}, Caso{4, " U", "Último"}, Caso{10, "03", "03"}}) {
        const ind::Periodo* p = t[1].buscar(c.n);
        ASSERT_TRUE(p) << c.n;
        EXPECT_EQ(p->mesCodigo, QString::fromLatin1(c.codigo)) << c.n;
        // The accented capital takes two bytes in UTF-8, so the shown text cannot be read with
        // fromLatin1 like the code.
        EXPECT_EQ(p->mesCodigoMostrado(), QString::fromUtf8(c.mostrado)) << c.n;
    }
    // 45 is above the 26 periods and comes down to 26; 0 stays 0 because it means the type is not
    // processed this time.
    for (const auto& [typed, held] : {std::pair{45, 26}, std::pair{26, 26}, std::pair{0, 0}, std::pair{7, 7}})
        EXPECT_EQ(ind::ajustar(t[1], typed), held) << typed;
}

TEST_P(Indicaciones, RowsOfTheTypesInUseAndThePickedPeriod)
{
    usar(QStringLiteral("SNNNN"));
    // Period 10 holds the machine's today.
    const QDate hoy = QDate::currentDate();
    // The window takes no date and works from the machine's clock, so kHoy cannot be used; three
    // days on each side also keep the result if midnight passes during the test.
    ASSERT_EQ(cnn().execute(QStringLiteral("UPDATE [CATALOGO PERIODOS] SET IPFECI = ?, IPFECF = ? WHERE IPTIPO = 1 AND IPNO = 10"),
                            {hoy.addDays(-3), hoy.addDays(3)}),
              1);
    PRO_INDICACIONES w;
    EXPECT_TRUE(w.numero(1)->isEnabled());
    // The window has not been shown, so isVisible() would be false for its children; isVisibleTo()
    // tells what would appear with it.
    EXPECT_TRUE(w.numero(1)->isVisibleTo(&w));
    for (int t = 2; t <= ind::kTipos; ++t) {
        EXPECT_FALSE(w.numero(t)->isEnabled()) << t;
        EXPECT_FALSE(w.numero(t)->isVisibleTo(&w)) << t;
        EXPECT_FALSE(w.etiqueta(t, 0)->isVisibleTo(&w)) << t;
    }
    EXPECT_EQ(w.etiqueta(1, 0)->Caption(), QStringLiteral("Semana"));
    // The 3 comes from the user's stored data, not from the date: period 10 holds today and is
    // only marked in the grid.
    EXPECT_EQ(w.numero(1)->Text().toInt(), 3) << "the user's current period";
    EXPECT_EQ(w.etiqueta(1, 1)->Caption(), QStringLiteral("Periodo 3"));
    ASSERT_EQ(w.activo(), 1);
    nGrid* g = w.grid();
    // 26 periods and a first row for 00, so row r holds period r - 1: row 5 is period 4, row 8 is
    // 7 and row 11 is 10.
    EXPECT_EQ(g->Rows(), 27);
    EXPECT_EQ(g->TextMatrix(1, PRO_INDICACIONES::colNumero).toString(), QStringLiteral("00"));
    EXPECT_EQ(g->TextMatrix(1, PRO_INDICACIONES::colDescripcion).toString(), QStringLiteral("*** No se procesa esta vez ***"));
    EXPECT_EQ(g->TextMatrix(5, PRO_INDICACIONES::colNum).toString(), QStringLiteral("Último"));
    for (long r = 1; r <= g->Rows(); ++r) {
        const bool actual = r == 11;
        EXPECT_EQ(g->TextMatrix(r, PRO_INDICACIONES::colHistorico).toString() == QLatin1String("Actual"), actual) << r;
        EXPECT_EQ(g->CellModificado(r, PRO_INDICACIONES::colNumero), actual) << r;
    }

    QString ayuda;
    emit g->HelpText(ayuda); // what the grid writes to the help bar when it takes the focus
    EXPECT_EQ(ayuda, QStringLiteral("Seleccione el número de período a procesar"));

    // The test calls the handler itself after setText; the handler's index counts from 0, so 0 is
    // the box of type 1.
    w.numero(1)->setText(45);
    w.nText1_Modificado(0);
    EXPECT_EQ(w.numero(1)->Text().toInt(), 26) << "held to the last period";
    EXPECT_EQ(w.etiqueta(1, 1)->Caption(), QStringLiteral("Periodo 26"));
    g->setRow(1);
    w.nGrid1_Click();
    EXPECT_EQ(w.numero(1)->Text().toInt(), 0);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(w.etiqueta(1, k)->Caption().isEmpty()) << k;
    g->setRow(8);
    w.nGrid1_Click();
    EXPECT_EQ(w.numero(1)->Text().toInt(), 7);
    EXPECT_EQ(w.etiqueta(1, 1)->Caption(), QStringLiteral("Periodo 7"));
}

TEST_P(Indicaciones, AcceptStoresThePeriodsAndClosesTheOtherWindows)
{
    int menus = 0;
    tUsuarios::setModificaMenuHook([&] { ++menus; });
    QWidget inicio;
    mEngine::setInicio(&inicio);
    for (const char* n : {"UNA", "OTRA"}) {
        auto* otra = new QWidget;
        otra->setAttribute(Qt::WA_DeleteOnClose);
        mEngine::show(otra, QString::fromLatin1(n), QString::fromLatin1(n));
    }
    auto* w = new PRO_INDICACIONES;
    w->setAttribute(Qt::WA_DeleteOnClose);
    mEngine::show(w, QStringLiteral("Indicaciones"), QStringLiteral("PRO_INDICACIONES"));
    ASSERT_EQ(mEngine::Historial().size(), 4);
    w->numero(1)->setText(12);
    w->numero(2)->setText(0);
    // The answer must wait in the queue before the click, since accepting asks within the same
    // call.
    boxes().queue(kv::vbYes); // the windows may close
    w->nButton1_Click(0);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().first().contains(QStringLiteral("- UNA\n- OTRA\n"))) << boxes().prompts().first().toStdString();
    // w deletes itself on closing, so from here on the result is read only from the engine, the
    // user and the table.
    EXPECT_EQ(menus, 1) << "the process menu follows the new periods";
    EXPECT_EQ(mEngine::Historial().size(), 1) << "only the home page stays";
    EXPECT_EQ(Usuario().NOMINA_IPNO(1), 12);
    EXPECT_EQ(Usuario().NOMINA_IPNO(2), 0) << "not processed this time";
    EXPECT_EQ(Usuario().NOMINA_PROCESO(), 1);
    const QString guardado = cnn().scalar(QStringLiteral("SELECT IPDATA FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 1")).toString();
    EXPECT_EQ(guardado, Usuario().IPDATA());
    // Opening the user again replaces the values in memory, so the 12 must come from the table.
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    EXPECT_EQ(Usuario().NOMINA_IPNO(1), 12) << "kept for the next session";
}

TEST_P(Indicaciones, ExitStoresNothing)
{
    auto* w = new PRO_INDICACIONES;
    w->setAttribute(Qt::WA_DeleteOnClose);
    // 20 is one of the 26 periods, so only the choice of button keeps it from being stored.
    w->numero(1)->setText(20);
    w->nButton1_Click(1);
    EXPECT_EQ(Usuario().NOMINA_IPNO(1), 3);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT IPDATA FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 1")).toString(),
              QStringLiteral("0203050000000020262026000000000000"));
}

TEST_P(Indicaciones, AcceptWithNoTypeInUseStoresNothingAndSaysWhy)
{
    // Set before the window is built, with periods still in the catalogue: it is the setting, not
    // an empty list, that stops the accept.
    usar(QStringLiteral("NNNNN"));
    int menus = 0;
    tUsuarios::setModificaMenuHook([&] { ++menus; });
    QWidget inicio;
    mEngine::setInicio(&inicio);
    auto* otra = new QWidget;
    otra->setAttribute(Qt::WA_DeleteOnClose);
    mEngine::show(otra, QStringLiteral("OTRA"), QStringLiteral("OTRA"));
    auto* w = new PRO_INDICACIONES;
    w->setAttribute(Qt::WA_DeleteOnClose);
    mEngine::show(w, QStringLiteral("Indicaciones"), QStringLiteral("PRO_INDICACIONES"));
    w->nButton1_Click(0);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().first().contains(QStringLiteral("No hay ningún tipo de nómina en uso"))) << boxes().prompts().first().toStdString();
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(mEngine::Historial().size(), 3) << "no window closed, this one included";
    EXPECT_EQ(Usuario().IPDATA(), QStringLiteral("0203050000000020262026000000000000"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT IPDATA FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 1")).toString(),
              QStringLiteral("0203050000000020262026000000000000"));
}

// "Aceptar" clicked with other windows open asks first, naming them: No stores nothing and closes
// nothing; with no other window open nothing is asked.
TEST_P(Indicaciones, AcceptAsksBeforeClosingTheOtherWindows)
{
    int menus = 0;
    tUsuarios::setModificaMenuHook([&] { ++menus; });
    QWidget inicio;
    mEngine::setInicio(&inicio);
    // QPointer turns null when the widget is destroyed, so the check after the No can tell whether
    // the window survived.
    QPointer<QWidget> otra = new QWidget;
    otra->setAttribute(Qt::WA_DeleteOnClose);
    mEngine::show(otra, QStringLiteral("Verificador de movimientos"), QStringLiteral("PRO_CHKMANUAL"));
    auto* w = new PRO_INDICACIONES;
    w->setAttribute(Qt::WA_DeleteOnClose);
    mEngine::show(w, QString(), QStringLiteral("PRO_INDICACIONES"));
    w->resize(900, 500);
    // Shown at a real size because aceptar sends a mouse click to the centre of the button instead
    // of calling its handler.
    w->show();
    kvtest::foto(QStringLiteral("PRO_INDICACIONES"), w);
    w->numero(1)->setText(12);
    const auto aceptar = [&] { QTest::mouseClick(w->boton(0), Qt::LeftButton, {}, w->boton(0)->rect().center()); };

    boxes().queue(kv::vbNo);
    aceptar();
    ASSERT_EQ(boxes().prompts().size(), 1);
    const QString pregunta = boxes().prompts().first();
    EXPECT_TRUE(pregunta.startsWith(QStringLiteral("Para trabajar con los nuevos períodos se cerrarán las ventanas abiertas:"))) << pregunta.toStdString();
    EXPECT_TRUE(pregunta.contains(QStringLiteral("- Verificador de movimientos\n"))) << pregunta.toStdString();
    EXPECT_FALSE(pregunta.contains(QStringLiteral("Indicaciones del período actual"))) << "this window is not one of those that close";
    EXPECT_TRUE(pregunta.contains(QStringLiteral("¿Desea continuar?")));
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(Usuario().NOMINA_IPNO(1), 3) << "nothing stored";
    EXPECT_EQ(mEngine::Historial(), (QStringList{QStringLiteral("INICIO"), QStringLiteral("PRO_CHKMANUAL"), QStringLiteral("PRO_INDICACIONES")}));
    EXPECT_TRUE(otra);

    // The other window closed by its user: nothing to ask, the periods are stored at once.
    boxes().clear();
    // Deleting takes effect at once, where closing with WA_DeleteOnClose would wait for the event
    // loop; the history has to follow the destruction by itself.
    delete otra.data();
    ASSERT_EQ(mEngine::Historial().size(), 2);
    aceptar();
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(Usuario().NOMINA_IPNO(1), 12);
}

KV_DB_TEST_SUITE(Indicaciones);

} // namespace indicacionesTest
