// Wallet deposits and balance: stored rows, date changes, deletes and the window over them.
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nBarra.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "personnel/MonederoAbonos.h"
#include "core/RegistroCore.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"
#include "controls/NewModule.h"
#include "personnel/VAR_SALDO.h"

#include <QTest>
#include <memory>

using namespace kvtest;
namespace monedero = kv::personnel::monedero;

namespace {

// The three dates ascend, so a newest-first list shows kDia5, kDia2, kDia1.
const QDate kDia1(2026, 3, 1), kDia2(2026, 3, 2), kDia5(2026, 3, 5);

// Each test starts with employees 5 and 6 and an empty wallet, then adds rows with abono (through
// monedero::grabar) and consumo (plain SQL). The balance under test is the NDISP1 column, read
// back with ndisp1; deposits are read back with guardados. Window tests go through ventana, which
// selects the employee on the bar, and then act on its grid and bar. Answers to message boxes have
// to be queued before the action that asks.
class MonederoDb : public DbTest {
protected:
    void registerSchema() override
    {
        kv::Registro r;
        kv::core::registrar(r);
        kv::engine::registrar(r);
        kv::personnel::registrar(r);
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip inside the base SetUp only leaves that function, so it has to be tested again
        // here before the connection is used.
        if (IsSkipped()) return;
        // Calls such as monedero::leer(e) take no connection, so the shared one is pointed at the
        // test database before a test makes them.
        NewModule::shared().gCnn = &cnn();
        Usuario().USER_ID = 7;
        Usuario().TIPO = 0;
        Usuario().PERMISOS.clear();
        // A handler that does nothing takes the place of the preview; the report test reads the
        // pages from kv::printer() instead.
        sPrinter::setPreviewHandler([](sPrinter&) {});
        // Names are stored as surname/surname/given names, which is what the caption check relies
        // on.
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM) VALUES "
                                               "(5, 'PEREZ/LOPEZ/JUAN CARLOS'), (6, 'RUIZ/DIAZ/ANA')")),
                  2);
    }
    void TearDown() override
    {
        sPrinter::setPreviewHandler({});
        Usuario().USER_ID = 0;
        DbTest::TearDown();
    }
    // The empty old date marks a new deposit; a valid one would look for a stored row to change.
    // ASSERT leaves only this helper, so after a failure the calling test goes on.
    void abono(qint64 e, const QDate& d, double importe)
    {
        ASSERT_TRUE(monedero::grabar(e, QDate(), d, importe, 1));
    }
    // Written past the monedero functions, so NDISP1 does not follow until something recomputes
    // it.
    void consumo(qint64 e, double importe)
    {
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [Monedero Consumos] (NTRAB, NIMPORTE) VALUES (?, ?)"), {e, importe}), 1);
    }
    // Returned as text so that a test can compare the exact rounding, such as "119.9".
    QString ndisp1(qint64 e)
    {
        return cnn().scalar(QStringLiteral("SELECT NDISP1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = %1").arg(e)).toString();
    }
    // Keeps the order in which leer returns the rows, so each comparison also checks that the
    // latest date comes first.
    QList<QPair<QDate, double>> guardados(qint64 e)
    {
        QList<QPair<QDate, double>> l;
        for (const monedero::Abono& a : monedero::leer(e)) l.append({a.fecha, a.abono});
        return l;
    }
    std::unique_ptr<VAR_SALDO> ventana(qint64 e)
    {
        auto w = std::make_unique<VAR_SALDO>();
        // Choosing the record on the bar is what loads the employee's name and deposits into the
        // window.
        w->barra()->setRegistro(qint32(e));
        return w;
    }
};

} // namespace

TEST_P(MonederoDb, BalanceIsStoredDepositsLessSpending)
{
    abono(5, kDia1, 100);
    abono(5, kDia2, 50);
    consumo(5, 30.10);
    abono(6, kDia1, 999); // another employee's rows never count
    consumo(6, 1);
    ASSERT_TRUE(monedero::actualizaSaldo(5));
    // 100 + 50 - 30.10 = 119.9; the 999 and the 1 of employee 6 stay out.
    EXPECT_EQ(ndisp1(5), QStringLiteral("119.9"));
    // spending with no deposit leaves a negative balance; nothing at all gives 0
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM) VALUES (8, 'X'), (9, 'Y')")), 2);
    // Three decimals on purpose: 0 - 12.345 is expected as -12.35, two decimals with the half cent
    // rounded away from zero.
    consumo(8, 12.345);
    ASSERT_TRUE(monedero::actualizaSaldo(8));
    ASSERT_TRUE(monedero::actualizaSaldo(9));
    EXPECT_EQ(ndisp1(8), QStringLiteral("-12.35"));
    EXPECT_EQ(ndisp1(9), QStringLiteral("0"));
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(u'\n').toStdString();
}

TEST_P(MonederoDb, ChangedDateUpdatesTheRowStoredUnderTheOldDate)
{
    abono(5, kDia2, 100);
    // Same date as the row about to change, so an update that filtered by date alone would also
    // hit employee 6.
    abono(6, kDia2, 40);
    ASSERT_TRUE(monedero::grabar(5, kDia2, kDia5, 120, 7));
    EXPECT_EQ(guardados(5), (QList<QPair<QDate, double>>{{kDia5, 120}}));
    EXPECT_EQ(guardados(6), (QList<QPair<QDate, double>>{{kDia2, 40}}));
    EXPECT_EQ(monedero::leer(5).first().usuario, 7);
    EXPECT_TRUE(boxes().prompts().isEmpty());

    // the old row is gone (another workstation deleted it): reported, nothing written
    EXPECT_FALSE(monedero::grabar(5, kDia1, kDia1, 80, 7));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No se grabó el abono del 01/03/2026: ya no existe en el monedero.")});
    EXPECT_EQ(guardados(5), (QList<QPair<QDate, double>>{{kDia5, 120}}));
}

TEST_P(MonederoDb, WindowLoadsSavesAndKeepsTheBalanceOfStoredRows)
{
    abono(5, kDia1, 50);
    abono(5, kDia2, 100);
    consumo(5, 30);
    auto w = ventana(5);
    nGrid* g = w->grid();
    EXPECT_EQ(w->nombre()->Caption(), QStringLiteral("JUAN CARLOS PEREZ LOPEZ"));
    // More rows than deposits: the blank ones below are where new deposits are typed, as row 3 is
    // further on.
    EXPECT_EQ(g->Rows(), 20);
    EXPECT_EQ(g->TextMatrix(1, VAR_SALDO::colFecha).toDate(), kDia2); // latest first
    EXPECT_EQ(g->TextMatrix(2, VAR_SALDO::colFecha).toDate(), kDia1);
    EXPECT_DOUBLE_EQ(g->TextMatrix(2, VAR_SALDO::colAbono).toDouble(), 50);

    // the date of the first row changes, a third deposit is typed
    g->setTextMatrix(1, VAR_SALDO::colFecha, kDia5);
    // The test sets values from code, so it also marks the cell, and later the bar, as modified,
    // the state an edit by hand would leave.
    g->setCellModificado(1, VAR_SALDO::colFecha, true);
    g->setTextMatrix(3, VAR_SALDO::colFecha, QDate(2026, 2, 20));
    g->setTextMatrix(3, VAR_SALDO::colAbono, 25);
    g->setCellModificado(3, VAR_SALDO::colAbono, true);
    w->barra()->setModificado(true);
    ASSERT_TRUE(w->barra()->doSave());
    EXPECT_EQ(guardados(5), (QList<QPair<QDate, double>>{{kDia5, 100}, {kDia1, 50}, {QDate(2026, 2, 20), 25}}));
    // 100 + 50 + 25 - 30 = 145.
    EXPECT_EQ(ndisp1(5), QStringLiteral("145"));

    // a second save of the new row updates it (it is stored now), never inserts it again
    g->setTextMatrix(3, VAR_SALDO::colAbono, 35);
    g->setCellModificado(3, VAR_SALDO::colAbono, true);
    w->barra()->setModificado(true);
    ASSERT_TRUE(w->barra()->doSave());
    // 100 + 50 + 35 - 30 = 155; a second insert would have kept the 25 as well and given 180.
    EXPECT_EQ(ndisp1(5), QStringLiteral("155"));

    // a row deleted meanwhile elsewhere: the save reports it and the balance stays that of the
    // stored rows, not of the grid
    ASSERT_EQ(cnn().execute(QStringLiteral("DELETE FROM [Monedero Abonos] WHERE NTRAB = 5 AND Abono = 50")), 1);
    g->setTextMatrix(2, VAR_SALDO::colAbono, 70);
    g->setCellModificado(2, VAR_SALDO::colAbono, true);
    w->barra()->setModificado(true);
    boxes().clear();
    EXPECT_FALSE(w->barra()->doSave());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No se grabó el abono del 01/03/2026: ya no existe en el monedero.")});
    // 100 + 35 - 30 = 105 from the stored rows; the grid, with its 70 in row 2, would give 175.
    EXPECT_EQ(ndisp1(5), QStringLiteral("105"));
    // A failed save leaves the bar modified, so the pending edit is not taken for saved.
    EXPECT_TRUE(w->barra()->Modificado());
}

// A deposit typed as a clerk types it: the empty row opened by Enter, the date and the amount
// typed, the amount with its cents still being typed when "Grabar" is clicked.
TEST_P(MonederoDb, ADepositTypedByKeysIsStoredAsTypedWithTheRowStillOpen)
{
    abono(5, kDia1, 50);
    kvtest::CierraModales modales;
    auto w = ventana(5);
    w->show();
    nGrid* g = w->grid();
    // Row 1 holds the one stored deposit, so row 2 is the first empty one.
    ASSERT_TRUE(kvtest::abreRenglon(g, 2));
    EXPECT_EQ(kvtest::columnaEditada(g), VAR_SALDO::colFecha);
    // Eight digits, day, month and year without separators: 20022026 is stored as 20 February
    // 2026.
    kvtest::tecleaAqui(QStringLiteral("20022026"));
    EXPECT_EQ(kvtest::columnaEditada(g), VAR_SALDO::colAbono);
    // Selects whatever the amount cell already shows, so the typed figure replaces it instead of
    // being added to it.
    QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(kvtest::foco(), QStringLiteral("150.50"));
    // No Enter or Tab follows the amount, so the save has to take the text still in the open
    // editor.
    QTest::mouseClick(w->barra(), Qt::LeftButton, {}, w->barra()->buttonRect(10).center());
    EXPECT_EQ(guardados(5), (QList<QPair<QDate, double>>{{kDia1, 50}, {QDate(2026, 2, 20), 150.5}}))
        << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ndisp1(5).toDouble(), 200.5);
    // the largest amount the column takes is shown whole
    EXPECT_LE(g->surface()->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999.99")) + 4, g->ColWidth(VAR_SALDO::colAbono));
}

TEST_P(MonederoDb, DeleteAsksAndTouchesOnlyThatEmployee)
{
    abono(5, kDia2, 100);
    abono(5, kDia1, 50);
    abono(6, kDia2, 40);
    auto w = ventana(5);
    // The refusal runs first because it must leave both rows in place for the accepted delete.
    const struct {
        const char* nombre;
        int respuesta;
        bool borrado;
    } casos[] = {{"no", kv::vbNo, false}, {"sí", kv::vbYes, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        boxes().clear();
        boxes().queue(c.respuesta);
        long fila = 1;
        bool cancel = false;
        w->nGrid3_Delete(fila, cancel);
        // cancel comes back true when the user says no, which tells the caller to keep the row.
        EXPECT_EQ(cancel, !c.borrado);
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("¿Está seguro que desea borrar este registro?")});
        EXPECT_EQ(guardados(5).size(), c.borrado ? 1 : 2);
    }
    EXPECT_EQ(guardados(6), (QList<QPair<QDate, double>>{{kDia2, 40}}));
    // Row 1 was the latest deposit, the 100, so 50 remains. The balance is already right without a
    // save.
    EXPECT_EQ(ndisp1(5), QStringLiteral("50"));

    // an empty row goes without a question
    boxes().clear();
    long fila = 5;
    bool cancel = false;
    w->nGrid3_Delete(fila, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

TEST_P(MonederoDb, SameDateTwiceIsWarned)
{
    abono(5, kDia2, 100);
    abono(5, kDia1, 50);
    auto w = ventana(5);
    // Row 1 holds kDia2 and row 2 kDia1. A date clashes only with another row, so row 1 may keep
    // its own, while the blank row 3 is refused kDia1 and accepts kDia5.
    const struct {
        long fila;
        QDate fecha;
        bool aviso;
    } casos[] = {{2, kDia2, true}, {1, kDia2, false}, {3, kDia1, true}, {3, kDia5, false}};
    for (const auto& c : casos) {
        boxes().clear();
        QVariant v = c.fecha;
        long fila = c.fila, col = VAR_SALDO::colFecha;
        bool cancel = false;
        w->nGrid3_CellValidate(v, fila, col, cancel);
        EXPECT_EQ(cancel, c.aviso) << c.fila;
        EXPECT_EQ(boxes().prompts(), c.aviso ? QStringList{QStringLiteral("Esta fecha ya existe.")} : QStringList()) << c.fila;
    }
}

TEST_P(MonederoDb, ReportListsDepositsAndTotal)
{
    abono(5, kDia2, 1500);
    abono(5, kDia1, 50);
    auto w = ventana(5);
    w->ReporteAbonos();
    QString texto = kv::printer().TextoPagina(0).join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Listado de abonos al monedero de JUAN CARLOS PEREZ LOPEZ"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("02/03/2026"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1,500.00"))) << texto.toStdString();
    // The total is expected without a thousands separator, unlike the 1,500.00 of the deposit
    // line.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de abonos: 1550.00"))) << texto.toStdString();

    // An employee with no deposits still gets a page, with a zero total.
    auto vacio = ventana(6);
    vacio->ReporteAbonos();
    texto = kv::printer().TextoPagina(0).join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de abonos: 0.00"))) << texto.toStdString();
}

// Without slashes the first two words are taken as surnames. With them each part stays whole, so
// "DE LA O" is one surname; an apostrophe becomes a blank and a hyphen stays. No database is
// needed, hence a plain TEST.
TEST(Monedero, NameShownAsGivenNamesThenSurnames)
{
    const struct {
        const char* guardado;
        const char* mostrado;
    } casos[] = {
        {"Perez/Lopez/Juan Carlos", "JUAN CARLOS PEREZ LOPEZ"},
        {"perez lopez juan carlos", "JUAN CARLOS PEREZ LOPEZ"},
        {"  NUÑEZ/O'BRIEN/ANA  ", "ANA NUÑEZ O BRIEN"},
        {"MARTÍNEZ-SOTO/DE LA O/LUIS", "LUIS MARTÍNEZ-SOTO DE LA O"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(monedero::nombreMostrado(QString::fromUtf8(c.guardado)), QString::fromUtf8(c.mostrado)) << c.guardado;
}

KV_DB_TEST_SUITE(MonederoDb);
