// Saving a canteen sale without its window, on both engines: the subsidy rule, folios, the
// balance read again inside the save, the same-second guard, a failure part-way and the ticket.
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/QtPrinters.h"
#include "core/sPrinter.h"
#include "production/comedor/Comedor.h"
#include "production/comedor/VentaComedor.h"
#include "test_comedor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kv::production::comedor;

namespace {

// The clock, the sale's date and the second-meal row are all built from this day, so stored dates
// and hours can be compared exactly.
const QDate kHoy(2026, 3, 10);

// Gives each test a fixed clock, one employee and two concessions. A test builds a sale with
// venta() and renglon(), passes it to Grabar and then reads the tables back. The clock does not
// advance by itself, so a test that saves twice must call otroSegundo in between or the second
// save returns Repetida.
class VentaComedorTest : public kvtest::ComedorTest {
protected:
    // The base sets up the database first. A skip or fatal failure in there returns only from the
    // base method, so the flags are tested before anything is inserted.
    void SetUp() override
    {
        ComedorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        reloj(QDateTime(kHoy, QTime(13, 5, 9)));
        empleado(20417, QStringLiteral("PEREZ/LOPEZ JUAN"));
        // The printer is a "file:" path in the temporary folder, so a saved sale writes its ticket
        // to disk and needs no device.
        concesionario(1, QStringLiteral("COCINA ECONOMICA"), QStringLiteral("1"), true, archivoTicket());
        concesionario(2, QStringLiteral("CAFETERIA"), QStringLiteral("5"));
    }
    QString archivoTicket() const { return QStringLiteral("file:") + dirTemporal() + QStringLiteral("/ticket.bin"); }
    // Builds a sale for employee 20417 on kHoy. Any concession other than 1 takes the CAFETERIA
    // name, and the ticket goes to the same file for both. The concession and payroll can be
    // varied by argument; other fields are changed on the returned copy.
    Venta venta(const QList<RenglonVenta>& renglones, int con = 1, long nomina = 1) const
    {
        Venta v;
        v.concesionario = con;
        v.concesionarioNombre = con == 1 ? QStringLiteral("COCINA ECONOMICA") : QStringLiteral("CAFETERIA");
        v.impresora = archivoTicket();
        v.fecha = kHoy;
        v.empleado = 20417;
        v.empleadoTexto = QStringLiteral("20417");
        v.nomina = nomina;
        v.nombre = QStringLiteral("PEREZ LOPEZ JUAN");
        v.usuario = QStringLiteral("ADMIN");
        v.renglones = renglones;
        return v;
    }
    // Works out the total from price and quantity, rounded by centavos(): renglon(1, 10, 3) totals
    // 30. Tests that need a price of their own fill RenglonVenta directly.
    static RenglonVenta renglon(long platillo, double precio, double cantidad = 1)
    {
        return RenglonVenta{platillo, QStringLiteral("PLATILLO %1").arg(platillo), cantidad, precio, centavos(precio * cantidad)};
    }
    // Counts the rows of all concessions, including those a test inserted by hand, so expected
    // numbers must allow for them.
    int filas() { return escalar(QStringLiteral("SELECT COUNT(*) FROM [Comedor Consumos]")).toInt(); }
    // Filters by concession alone, so it relies on a test keeping at most one second-meal row per
    // concession.
    QString aplicado(int con = 1) { return escalar(QStringLiteral("SELECT DTU_Aplicado FROM [Comedor DobleTurno] WHERE DTU_Concesionario = ?"), {con}); }
    // The offset runs from 13:05:09, not from the current clock. Successive calls therefore need
    // growing values (1, 2, 3); repeating one puts the clock back on a second already used.
    void otroSegundo(int s) { reloj(QDateTime(kHoy, QTime(13, 5, 9).addSecs(s))); }
};

TEST_P(VentaComedorTest, SubsidioDeCadaRenglon)
{
    // One row of the table below: the settings of subsidy 1, the dish's list of subsidies, the
    // state of the second meal, the lines sold and what each should earn.
    struct Caso {
        const char* nombre;
        // "V" takes valor as an amount and "P" as a percentage. Both are granted once per line: 50
        // percent on two dishes at 30 gives 15, half of one price, not 30.
        const char* tipo;
        double valor;
        // How many subsidies a day are granted before the second meal is needed. With 0 the second
        // meal is the sole way to get one.
        int maximo;
        // A comma-separated list compared by whole entries: payroll 1 does not match "10,12"
        // although both begin with a 1.
        const char* nominas;
        const char* subsidiosPlatillo;
        int dobleTurno; // -1 none, else DTU_Aplicado
        QList<RenglonVenta> renglones;
        // One amount per line in the order sold. Their sum must also equal what the rows store.
        QList<double> esperados;
        const char* aplicadoDespues; // "" when no entry
    };
    // With a maximum of 2 and four equal lines, the first two use the day's allowance, the third
    // spends the second meal and turns DTU_Aplicado from 0 to 1, and the fourth gets 0. A fixed
    // amount of 40 on a line of 30 is cut to 30. A subsidy that does not apply must leave
    // DTU_Aplicado at 0.
    const Caso casos[] = {
        {"valor", "V", 10, 5, "1", "1", -1, {renglon(1, 30)}, {10}, ""},
        {"porcentaje una vez por renglon", "P", 50, 5, "1", "1", -1, {renglon(1, 30, 2)}, {15}, ""},
        {"valor tope al total del renglon", "V", 40, 5, "1", "1", -1, {renglon(1, 30)}, {30}, ""},
        {"nomina 1 contra lista 10,12", "V", 10, 5, "10,12", "1", -1, {renglon(1, 30)}, {0}, ""},
        {"platillo sin subsidios no mira la segunda comida", "V", 10, 5, "1", "", 0, {renglon(1, 30)}, {0}, "0"},
        {"maximo 0 paga por la segunda comida", "V", 10, 0, "1", "1", 0, {renglon(1, 30)}, {10}, "1"},
        {"maximo 0 sin segunda comida", "V", 10, 0, "1", "1", -1, {renglon(1, 30)}, {0}, ""},
        {"subsidio que no aplica no gasta la segunda comida", "V", 10, 5, "7", "1", 0, {renglon(1, 30)}, {0}, "0"},
        {"segunda comida ya usada", "V", 10, 0, "1", "1", 1, {renglon(1, 30)}, {0}, "1"},
        {"maximo 2: el tercero por segunda comida, el cuarto nada", "V", 10, 2, "1", "1", 0,
         {renglon(1, 30), renglon(1, 30), renglon(1, 30), renglon(1, 30)}, {10, 10, 10, 0}, "1"},
        {"primer subsidio de la lista que aplica", "P", 100, 5, "3", "9,1", -1, {renglon(1, 30)}, {30}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database, employee and day. Rows left from the case before would
        // count towards the daily maximum and spoil the sum checked below.
        for (const char* t : {"Comedor Consumos", "Comedor Platillos", "Comedor Subsidios", "Comedor DobleTurno"})
            exec(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
        subsidio(1, QString::fromUtf8(c.tipo), c.valor, c.maximo, QString::fromUtf8(c.nominas));
        // Present in each case but reached by the last one alone, whose dish lists "9,1". In the
        // others it shows that a subsidy the dish does not list is ignored.
        subsidio(9, QStringLiteral("P"), 100, 5, QStringLiteral("3"));
        platillo(1, 1, QStringLiteral("COMIDA"), 30, QString::fromUtf8(c.subsidiosPlatillo));
        // With -1 there is no row at all, which differs from a row with 0: that one is a second
        // meal still to be used.
        if (c.dobleTurno >= 0) dobleTurno(1, kHoy, 20417, c.dobleTurno);
        VentaComedor g(cnn());
        // the last case's payroll is 3, which subsidy 9 lists
        const long nomina = QByteArray(c.nombre).startsWith("primer") ? 3 : 1;
        const auto r = g.Grabar(venta(c.renglones, 1, nomina));
        ASSERT_EQ(r.estado, VentaComedor::Grabada);
        // Guards the indexing in the next loop, since a shorter list would be read past its end.
        ASSERT_EQ(r.subsidios.size(), c.esperados.size());
        for (int i = 0; i < c.esperados.size(); ++i) EXPECT_DOUBLE_EQ(r.subsidios[i], c.esperados[i]) << "renglon " << i + 1;
        EXPECT_EQ(aplicado(), QString::fromUtf8(c.aplicadoDespues));
        double suma = 0;
        for (double s : c.esperados) suma += s;
        // Compares the stored rows with the expected amounts, so a save that returns the right
        // list but writes other figures fails here.
        EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT SUM(COM_SubsidioAplicado) FROM [Comedor Consumos]")).toDouble(), suma);
        // The index plus one gives each following case a second of its own: the first case saves
        // at offset 0, the next at 1, and so on.
        otroSegundo(1 + int(&c - casos));
    }
}

// With a maximum of 1, a subsidised meal at concession 2 uses up the day, so the same employee
// gets 0 at concession 1. The dish number is 4 in both concessions, each with its own catalogue
// row and subsidy list.
TEST_P(VentaComedorTest, ElMaximoDiarioCuentaLoComidoEnCualquierConcesionario)
{
    subsidio(1, QStringLiteral("V"), 10, 1, QStringLiteral("1"));
    platillo(1, 4, QStringLiteral("COMIDA"), 30, QStringLiteral("1"));
    platillo(2, 4, QStringLiteral("OTRA COMIDA"), 30, QStringLiteral("1"));
    VentaComedor g(cnn());
    EXPECT_EQ(g.Grabar(venta({renglon(4, 30)}, 2)).subsidios, QList<double>{10});
    otroSegundo(1);
    EXPECT_EQ(g.Grabar(venta({renglon(4, 30)}, 1)).subsidios, QList<double>{0});
    // another day starts again
    Venta manana = venta({renglon(4, 30)}, 1);
    // The sale's date moves while the clock stays on kHoy, which shows that the daily count
    // follows Venta::fecha and not the time of saving.
    manana.fecha = kHoy.addDays(1);
    otroSegundo(2);
    EXPECT_EQ(g.Grabar(manana).subsidios, QList<double>{10});
}

// Each concession numbers its own sales, and the rows of one sale share folio and hour and are
// told apart by COM_Consecutivo.
TEST_P(VentaComedorTest, FoliosPorConcesionarioUnaHoraYConsecutivos)
{
    platillo(1, 1, QStringLiteral("A"), 10);
    platillo(1, 2, QStringLiteral("B"), 20);
    platillo(2, 1, QStringLiteral("C"), 5);
    VentaComedor g(cnn());
    // Dish 1 appears twice on purpose: the two lines must stay separate rows and not be merged or
    // collide.
    auto r = g.Grabar(venta({renglon(1, 10), renglon(2, 20), renglon(1, 10, 3)}));
    ASSERT_EQ(r.estado, VentaComedor::Grabada);
    EXPECT_EQ(r.folio, 1);
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [Comedor Consumos] ORDER BY COM_Consecutivo"));
    QList<qint64> consecutivos;
    for (; !rs.eof(); rs.moveNext()) {
        consecutivos << rs.toLong(QStringLiteral("COM_Consecutivo"));
        EXPECT_EQ(rs.toLong(QStringLiteral("COM_Folio")), 1);
        EXPECT_EQ(rs.toDateTime(QStringLiteral("COM_Hora")), QDateTime(kHoy, QTime(13, 5, 9)));
        EXPECT_EQ(rs.toDate(QStringLiteral("COM_Fecha")), kHoy);
    }
    EXPECT_EQ(consecutivos, (QList<qint64>{1, 2, 3}));
    // The third line is 3 at 10, so its stored total is 30 and not the unit price.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COM_Total FROM [Comedor Consumos] WHERE COM_Consecutivo = 3")).toDouble(), 30.0);

    otroSegundo(1);
    // Concession 1 already has folio 1, yet concession 2 begins at 1 as well.
    EXPECT_EQ(g.Grabar(venta({renglon(1, 5)}, 2)).folio, 1);
    otroSegundo(2);
    EXPECT_EQ(g.Grabar(venta({renglon(1, 10)})).folio, 2);
    // Leaves a gap from 3 to 5 in concession 1. The next folio is then 7, the highest plus one,
    // and neither the gap nor the number of sales decides it.
    exec(QStringLiteral("INSERT INTO [Comedor Consumos] (COM_Concesionario, COM_Folio, COM_Fecha, COM_Hora, COM_Empleado, "
                        "COM_Consecutivo, COM_Platillo, COM_Total) VALUES (1, 6, ?, ?, 1, 1, 1, 0)"),
         {kHoy, QDateTime(kHoy, QTime(8, 0))});
    otroSegundo(3);
    EXPECT_EQ(g.Grabar(venta({renglon(1, 10)})).folio, 7);
}

// The limit is 100 and 39.50 is already spent, which leaves 60.50. A sale of 60.51 is refused and
// one of exactly 60.50 passes.
TEST_P(VentaComedorTest, SaldoIgualPasaUnCentavoMasSeRechazaYSinLimiteNoHayTope)
{
    platillo(1, 1, QStringLiteral("A"), 20.25);
    limite(1, 100);
    // The earlier meal belongs to concession 2 while the sales tried are at concession 1, so the
    // balance has to add up both.
    exec(QStringLiteral("INSERT INTO [Comedor Consumos] (COM_Concesionario, COM_Folio, COM_Fecha, COM_Hora, COM_Empleado, "
                        "COM_Consecutivo, COM_Platillo, COM_Total) VALUES (2, 1, ?, ?, 20417, 1, 1, 39.50)"),
         {kHoy, QDateTime(kHoy, QTime(8, 0))});
    VentaComedor g(cnn());
    boxes().clear();
    // Filled by hand because the amount must miss the balance by one cent. The dish's catalogue
    // price of 20.25 plays no part in the check.
    auto r = g.Grabar(venta({RenglonVenta{1, QStringLiteral("A"), 1, 60.51, 60.51}}));
    EXPECT_EQ(r.estado, VentaComedor::ExcedeSaldo);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No puede exceder el saldo disponible.")});
    // The one row is the meal inserted above; the refused sale wrote nothing.
    EXPECT_EQ(filas(), 1);
    // The clock has not moved since the refusal. A rejected sale must not set off the same-second
    // guard, or the cashier could not correct it at once.
    r = g.Grabar(venta({RenglonVenta{1, QStringLiteral("A"), 1, 60.50, 60.50}}));
    EXPECT_EQ(r.estado, VentaComedor::Grabada);

    // another desk's sale since the window showed the balance is counted
    exec(QStringLiteral("DELETE FROM [Comedor Consumos]"));
    // A second connection plays the other desk. It adds 90 after g was created and has already
    // saved, so a balance kept in g would be stale: 90 plus 20.25 is 110.25, over the limit of
    // 100.
    auto otra = db().openAnother();
    ASSERT_TRUE(otra && otra->isOpen());
    ASSERT_GE(otra->execute(QStringLiteral("INSERT INTO [Comedor Consumos] (COM_Concesionario, COM_Folio, COM_Fecha, COM_Hora, "
                                           "COM_Empleado, COM_Consecutivo, COM_Platillo, COM_Total) VALUES (2, 1, ?, ?, 20417, 1, 1, 90)"),
                            {kHoy, QDateTime(kHoy, QTime(9, 0))}),
              0);
    otroSegundo(1);
    EXPECT_EQ(g.Grabar(venta({renglon(1, 20.25)})).estado, VentaComedor::ExcedeSaldo);

    // a payroll without a limit row has no daily limit
    otroSegundo(2);
    // The limit was set for payroll 1 and this sale is for payroll 2, so 100 dishes at 20.25, 2025
    // in all, go through.
    EXPECT_EQ(g.Grabar(venta({RenglonVenta{1, QStringLiteral("A"), 100, 20.25, 2025}}, 1, 2)).estado, VentaComedor::Grabada);
}

// Covers the two refusals that come without a database error: nothing to sell, and the same sale
// saved twice without the clock moving.
TEST_P(VentaComedorTest, VentaVaciaYDosPulsacionesEnElMismoSegundo)
{
    platillo(1, 1, QStringLiteral("A"), 10);
    VentaComedor g(cnn());
    boxes().clear();
    EXPECT_EQ(g.Grabar(venta({})).estado, VentaComedor::SinPlatillos);
    // A line with quantity 0 counts as no dish, so the sale is treated like one without lines.
    EXPECT_EQ(g.Grabar(venta({RenglonVenta{1, QStringLiteral("A"), 0, 10, 0}})).estado, VentaComedor::SinPlatillos);
    // Two copies of the text: each refusal shows its box once.
    EXPECT_EQ(boxes().prompts(), QStringList(2, QStringLiteral("Debe indicar mínimo un platillo.")));
    EXPECT_EQ(filas(), 0);

    EXPECT_EQ(g.Grabar(venta({renglon(1, 10)})).estado, VentaComedor::Grabada);
    // Same employee, same lines and same second as the sale just saved, as when the button is
    // pressed twice.
    EXPECT_EQ(g.Grabar(venta({renglon(1, 10)})).estado, VentaComedor::Repetida);
    EXPECT_EQ(filas(), 1);
    otroSegundo(1);
    // The repeated attempt used up no folio, so the next sale takes 2 and not 3.
    EXPECT_EQ(g.Grabar(venta({renglon(1, 10)})).folio, 2);
}

// The save must be all or nothing: the first line goes in, the second collides, and both the row
// and the used second meal have to be undone.
TEST_P(VentaComedorTest, UnaFallaAMitadNoDejaNadaNiGastaLaSegundaComida)
{
    // With a maximum of 0 the subsidy can come from the second meal alone, so the save has to mark
    // it as used before it fails.
    subsidio(1, QStringLiteral("V"), 10, 0, QStringLiteral("1"));
    platillo(1, 1, QStringLiteral("A"), 30, QStringLiteral("1"));
    dobleTurno(1, kHoy, 20417);
    VentaComedor g(cnn());
    // something takes the second row's key inside the save each time: every attempt fails
    g.trasFolio = [&](long folio) {
        // The hook receives the folio chosen for the attempt. It writes through the same
        // connection as the save, so its own row is undone too, which is why no rows remain at the
        // end.
        cnn().execute(QStringLiteral("INSERT INTO [Comedor Consumos] (COM_Concesionario, COM_Folio, COM_Fecha, COM_Hora, "
                                     "COM_Empleado, COM_Consecutivo, COM_Platillo, COM_Total) VALUES (1, ?, ?, ?, 1, 2, 1, 0)"),
                      {qlonglong(folio), kHoy, QDateTime(kHoy, QTime(8, 0))});
    };
    boxes().clear();
    // Two lines are needed: with one there would be no second key to collide with and the save
    // would succeed.
    const auto r = g.Grabar(venta({renglon(1, 30), renglon(1, 30)}));
    EXPECT_EQ(r.estado, VentaComedor::Fallo);
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(aplicado(), QStringLiteral("0"));
    EXPECT_FALSE(boxes().prompts().isEmpty()); // the error reporter was told
    EXPECT_FALSE(QFile::exists(dirTemporal() + QStringLiteral("/ticket.bin")) && r.ticket);
}

// Another desk stores a sale under the folio this save has just chosen. The key collision must
// lead to a new attempt with the next folio instead of an error.
TEST_P(VentaComedorTest, DosCajasConElMismoFolioLaSegundaTomaElSiguiente)
{
    if (GetParam() == kvtest::Engine::Sqlite)
        GTEST_SKIP() << "SQLite takes the write lock when the save begins: the second desk waits";
    platillo(1, 1, QStringLiteral("A"), 10);
    auto otra = db().openAnother();
    ASSERT_TRUE(otra && otra->isOpen());
    VentaComedor g(cnn());
    int llamadas = 0;
    g.trasFolio = [&](long folio) {
        // Interferes with the first attempt alone. The retry calls the hook again and must find
        // its folio free.
        if (llamadas++ > 0) return;
        // A failed ASSERT leaves the lambda, not the test: the failure is recorded and Grabar
        // carries on.
        ASSERT_GE(otra->execute(QStringLiteral("INSERT INTO [Comedor Consumos] (COM_Concesionario, COM_Folio, COM_Fecha, COM_Hora, "
                                               "COM_Empleado, COM_Consecutivo, COM_Platillo, COM_Total) VALUES (1, ?, ?, ?, 5, 1, 1, 10)"),
                                {qlonglong(folio), kHoy, QDateTime(kHoy, QTime(8, 0))}),
                  0);
    };
    const auto r = g.Grabar(venta({renglon(1, 10)}));
    EXPECT_EQ(r.estado, VentaComedor::Grabada);
    EXPECT_EQ(r.folio, 2);
    // Folio 1 belongs to the other desk's employee 5. Checking who owns folio 2 proves that this
    // sale was stored there and did not overwrite the other.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COM_Empleado FROM [Comedor Consumos] WHERE COM_Folio = 2")), QStringLiteral("20417"));
}

// Printing comes after the sale is stored, so a printer error must neither undo the sale nor make
// the cashier enter it again.
TEST_P(VentaComedorTest, TicketFallidoDejaLaVentaGuardadaUnaVezYSeReimprime)
{
    platillo(1, 1, QStringLiteral("A"), 10);
    VentaComedor g(cnn());
    Venta v = venta({renglon(1, 10)});
    QTemporaryDir dir;
    // The folders do not exist, so the ticket file cannot be opened.
    v.impresora = QStringLiteral("file:") + dir.path() + QStringLiteral("/no/existe/ticket.bin");
    const auto r = g.Grabar(v);
    EXPECT_EQ(r.estado, VentaComedor::Grabada);
    EXPECT_FALSE(r.ticket);
    EXPECT_FALSE(r.errorTicket.isEmpty());
    EXPECT_EQ(filas(), 1);
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/no/existe")));
    // No sale is passed: g still holds the ticket of its last save, printer path included, and
    // succeeds now that the folders exist.
    EXPECT_TRUE(g.Reimprimir());
    // Reprinting sends the ticket again without storing a second sale.
    EXPECT_EQ(filas(), 1);
    QFile f(dir.path() + QStringLiteral("/no/existe/ticket.bin"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(" Folio: 00000001\n"));
}

// Runs the TEST_P cases above with the database engines. The ticket tests that follow use plain
// TEST and need no database.
KV_DB_TEST_SUITE(VentaComedorTest);

// ---- the ticket's lines ------------------------------------------------------------------

DatosTicket datosEjemplo()
{
    // The sample reaches the edges of the layout: blanks around a name, a name too long for its
    // line, an amount with a thousands separator and a subsidy that is not zero.
    DatosTicket d;
    // The blanks must be trimmed before centring: the 15 letters left get 12 blanks in front.
    d.concesionario = QStringLiteral("  COMEDOR CENTRAL  ");
    d.fecha = QDate(2026, 3, 10);
    d.hora = QDateTime(d.fecha, QTime(13, 5, 9));
    d.folio = 7;
    d.empleado = QStringLiteral("20417");
    // These 40 letters follow the 8 characters of " Nombre:", so the printed line is cut after 32
    // of them to stay within 40 columns.
    d.nombre = QStringLiteral("HERNANDEZ GUTIERREZ MARIA DE LOS ANGELES");
    d.ccTexto = QStringLiteral("01 02");
    d.ccNombre = QStringLiteral("PRODUCCION");
    d.depNombre = QStringLiteral("ENSAMBLE FINAL");
    d.renglones = {{1, QStringLiteral("COMIDA CORRIDA"), 45}, {2, QStringLiteral("AGUA"), 1205.5}};
    // The sum of the lines, 45 plus 1205.50, before the subsidy. The ticket prints 1,250.50 as
    // SUBTOTAL and takes off 15 to reach the TOTAL of 1,235.50.
    d.total = 1250.5;
    d.subsidio = 15;
    d.usuario = QStringLiteral("CAJERA");
    return d;
}

// The margin is half of what is left of 40 columns, with halves rounded to the even number: 15
// letters leave 12.5 and give 12, while 13 leave 13.5 and give 14. Text of 40 or more gets no
// margin.
TEST(TicketConsumo, CentradoConMitadesAlPar)
{
    const struct {
        int largo, blancos;
    } casos[] = {{16, 12}, {15, 12}, {13, 14}, {17, 12}, {40, 0}, {41, 0}, {0, 20}};
    for (const auto& c : casos) EXPECT_EQ(blancosCentrado(c.largo), c.blancos) << c.largo;
}

TEST(TicketConsumo, LineasExactas)
{
    DatosTicket d = datosEjemplo();
    const QStringList l = LineasTicket(d);
    // Empty lines hold one blank, and the hour is printed on a 12-hour clock, so 13:05:09 becomes
    // 01:05:09 p. m.
    const QStringList esperadas = {
        QStringLiteral("            COMEDOR CENTRAL"),
        QStringLiteral("            Ticket de Consumo"),
        QStringLiteral(" "),
        QStringLiteral(" 10/03/2026             01:05:09 p. m."),
        QStringLiteral(" "),
        QStringLiteral(" Folio: 00000007"),
        QStringLiteral(" No.Emp:20417"),
        QStringLiteral(" Nombre:HERNANDEZ GUTIERREZ MARIA DE LOS"),
        QStringLiteral(" Dep CC:01 02 PRODUCCION ENSAMBLE FINAL"),
        QStringLiteral(" ---------------------------------------"),
        QStringLiteral(" Cant. Producto                  Importe"),
        QStringLiteral(" ---------------------------------------"),
        QStringLiteral("  1 COMIDA CORRIDA                 45.00"),
        QStringLiteral("  2 AGUA                        1,205.50"),
        QStringLiteral("                              ----------"),
        QStringLiteral("      SUBTOTAL                  1,250.50"),
        QStringLiteral("      SUBSIDIO                     15.00"),
        QStringLiteral("      TOTAL                     1,235.50"),
        QStringLiteral(" "),
        QStringLiteral(" Usuario: CAJERA"),
        QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
    };
    EXPECT_EQ(l, esperadas);
    for (int i = 9; i <= 17; ++i) EXPECT_EQ(l[i].size(), 40) << i;

    d.subsidio = 0;
    const QStringList sin = LineasTicket(d);
    // Without a subsidy both SUBTOTAL and SUBSIDIO disappear, and the filter catches the two by
    // their common beginning. TOTAL then shows the whole sum.
    EXPECT_EQ(sin.filter(QStringLiteral("SUB")), QStringList());
    EXPECT_TRUE(sin.contains(QStringLiteral("      TOTAL                     1,250.50")));

    const QByteArray b = BytesTicket(datosEjemplo());
    // The length is given because the literal contains a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(b.left(7), QByteArray("\x1b\x70\x00\x19\xfa \n", 7));
    // Lines end in a bare line feed, and the four blank lines at the end must reach the printer
    // too.
    EXPECT_EQ(b.right(25), QByteArray(" Usuario: CAJERA\n \n \n \n \n"));
}

TEST(TicketConsumo, DocumentoYTrabajoCrudo)
{
    QTemporaryDir dir;
    DatosTicket d = datosEjemplo();
    d.impresora = QStringLiteral("file:") + dir.filePath(QStringLiteral("cajon.bin"));
    QString error;
    ASSERT_TRUE(ImprimeTicket(d, &error)) << error.toStdString();
    QFile f(dir.filePath(QStringLiteral("cajon.bin")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), BytesTicket(d));
    // The mask covers the read, write and execute bits of group and others; the owner's bits lie
    // outside it.
    EXPECT_EQ(int(f.permissions() & 0x0077), 0) << "the ticket names the employee: for the user alone";
    // A printer's port written as a file keeps its own mode.
    const QFileDevice::Permissions puerto = QFile::permissions(QStringLiteral("/dev/null"));
    d.impresora = QStringLiteral("file:/dev/null");
    EXPECT_TRUE(ImprimeTicket(d, &error)) << error.toStdString();
    // Compared with the mode read beforehand, so the test does not depend on how this machine sets
    // up the device.
    EXPECT_EQ(QFile::permissions(QStringLiteral("/dev/null")), puerto);
    const QString pdf = kvtest::guardarReporte(dir, QStringLiteral("comedor-ticket.pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    // The printed document must carry the same folio and amounts as the raw bytes. Only fragments
    // are compared because extracted text need not keep the column spacing.
    const QString texto = kvtest::pdfText(pdf);
    for (const char* t : {"COMEDOR CENTRAL", "Ticket de Consumo", "Folio: 00000007", "SUBTOTAL", "1,250.50", "SUBSIDIO", "1,235.50",
                          "Usuario: CAJERA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}

} // namespace
