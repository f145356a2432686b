// The canteen's cash desk window offscreen on both engines: badge digits, the employee boxes
// cleared at every verification, dishes, row deletion, midnight, and a sale whose ticket fails.
#include "common/QtPrinters.h"
#include "common/Teclea.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "controls/nFrame.h"
#include "production/comedor/COM_Consumos.h"
#include "production/comedor/COM_DobleTurno.h"
#include "production/comedor/COM_Platillos.h"
#include "production/comedor/CajaComedor.h"
#include "test_comedor.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace kv::production;
using namespace kv::production::comedor;

namespace {

const QDate kDiaCaja(2026, 7, 15);

class CajaComedorTest : public kvtest::ComedorTest {
protected:
    void SetUp() override
    {
        ComedorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        reloj(QDateTime(kDiaCaja, QTime(14, 0, 0)));
        empleado(20417, QStringLiteral("PEREZ/LOPEZ JUAN"), {{QStringLiteral("NNOMI"), 2}});
        empleado(30, QStringLiteral("SIN LIMITE"), {{QStringLiteral("NNOMI"), 3}});
        empleado(31, QStringLiteral("DADO DE BAJA"), {{QStringLiteral("NVIGENTE"), 0}});
        concesionario(1, QStringLiteral("COCINA"), QStringLiteral("1"), true,
                      QStringLiteral("file:") + m_dir.path() + QStringLiteral("/no/hay/ticket.bin"));
        platillo(1, 1, QStringLiteral("COMIDA"), 45.5);
        platillo(1, 2, QStringLiteral("POSTRE"), 12, QString(), false);
        limite(2, 500);
        exec(QStringLiteral("INSERT INTO [Comedor Consumos] (COM_Concesionario, COM_Folio, COM_Fecha, COM_Hora, COM_Empleado, "
                            "COM_Consecutivo, COM_Platillo, COM_Total) VALUES (9, 1, ?, ?, 20417, 1, 1, 120.50)"),
             {kDiaCaja, QDateTime(kDiaCaja, QTime(8, 0))});
        // photos: a real JPEG of employee 20417
        ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), m_dir.path()));
        QImage foto(40, 50, QImage::Format_RGB32);
        foto.fill(Qt::darkCyan);
        ASSERT_TRUE(foto.save(m_dir.filePath(QStringLiteral("20417.JPG")), "JPG"));
    }
    void TearDown() override
    {
        ConfigEmpresa().NDIGEMP = 0;
        ComedorTest::TearDown();
    }
    std::unique_ptr<COM_Consumos> abre()
    {
        std::unique_ptr<QWidget> w(COM_Consumos::crear());
        auto* c = qobject_cast<COM_Consumos*>(w.get());
        if (c) w.release();
        return std::unique_ptr<COM_Consumos>(c);
    }
    void teclea(COM_Consumos& w, long n)
    {
        w.nText1->setText(qlonglong(n));
        w.VerificaEmpleado();
    }
    QTemporaryDir m_dir{QStringLiteral("/tmp/kvc-XXXXXX")}; // short: the printer name holds 50 characters
};

TEST(CajaComedor, NumeroDelGafete)
{
    const struct {
        const char* texto;
        int digitos;
        long numero;
    } casos[] = {{"00020417", 5, 20417}, {"20417", 5, 20417}, {"417", 5, 417}, {"AB0123", 4, 123}, {"00020417", 0, 20417}};
    for (const auto& c : casos) EXPECT_EQ(NumeroGafete(QString::fromUtf8(c.texto), c.digitos), c.numero) << c.texto;
}

TEST_P(CajaComedorTest, VerificarLimpiaLoDelEmpleadoAnterior)
{
    subsidio(1, QStringLiteral("P"), 50, 1, QStringLiteral("2"));
    auto w = abre();
    ASSERT_TRUE(w);
    boxes().clear();
    // Leaving the empty employee box is no error: it stays empty, without a message.
    QVariant vacio = QString();
    bool cancelar = false;
    emit w->nText1->Validar(vacio, cancelar);
    QCoreApplication::processEvents();
    EXPECT_FALSE(cancelar);
    EXPECT_TRUE(vacio.toString().isEmpty());
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join('|').toStdString();
    // nor is the 0 a number box holds when empty, validated or verified
    QVariant cero = 0;
    emit w->nText1->Validar(cero, cancelar);
    QCoreApplication::processEvents();
    teclea(*w, 0);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join('|').toStdString();
    teclea(*w, 20417);
    EXPECT_EQ(w->lblLimite->Caption(), QStringLiteral("500.00"));
    EXPECT_EQ(w->lblSaldo->Caption(), QStringLiteral("379.50"));
    EXPECT_EQ(w->lblSubsidio->Caption(), QStringLiteral("50%"));
    EXPECT_EQ(w->nText2->Text().toInt(), 2);
    EXPECT_EQ(w->nText3->Text().toString(), QStringLiteral("01 01"));
    EXPECT_FALSE(w->sFoto->pixmap().isNull());
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join('|').toStdString();

    // a payroll without a limit row: no limit, nothing left from the previous employee
    teclea(*w, 30);
    EXPECT_EQ(w->lblLimite->Caption(), QString());
    EXPECT_EQ(w->lblSaldo->Caption(), QString());
    EXPECT_EQ(w->lblSubsidio->Caption(), QString());
    EXPECT_TRUE(w->sFoto->pixmap().isNull());

    teclea(*w, 99);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Empleado no existe.")});
    EXPECT_EQ(w->nText1->Text().toLongLong(), 0);
    boxes().clear();
    teclea(*w, 31);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Empleado dado de baja.")});
    EXPECT_EQ(w->nText2->Text().toLongLong(), 0);
}

TEST_P(CajaComedorTest, SinCarpetaDeFotosLoDiceEnElLugarDeLaFoto)
{
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), QString()));
    boxes().clear();
    auto w = abre();
    ASSERT_TRUE(w);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join('|').toStdString();
    const QString aviso = QStringLiteral("No se ha indicado el directorio de las fotografías del empleado. Por favor verifique. "
                                         "Menú Variables - Parámetros del sistema.");
    EXPECT_EQ(w->sFoto->text(), aviso);
    teclea(*w, 20417);
    EXPECT_TRUE(w->sFoto->pixmap().isNull());
    EXPECT_EQ(w->sFoto->text(), aviso);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join('|').toStdString();
}

TEST_P(CajaComedorTest, PlatillosRenglonesYMedianoche)
{
    auto w = abre();
    ASSERT_TRUE(w);
    teclea(*w, 20417);
    long r = w->nGrid1->AddRow();
    boxes().clear();
    EXPECT_FALSE(w->PonPlatillo(r, 2));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El platillo no está Activo, por favor verifique...")});
    ASSERT_TRUE(w->PonPlatillo(r, 1));
    EXPECT_EQ(w->nGrid1->TextMatrix(r, COM_Consumos::ColCantidad).toDouble(), 1.0);
    w->PonCantidad(r, 2);
    r = w->nGrid1->AddRow();
    ASSERT_TRUE(w->PonPlatillo(r, 1));
    EXPECT_EQ(w->lblTotal->Caption(), QStringLiteral("136.50"));
    boxes().clear();
    boxes().queue(kv::vbNo);
    EXPECT_FALSE(w->BorraRenglon(2));
    EXPECT_EQ(w->lblTotal->Caption(), QStringLiteral("136.50"));
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(w->BorraRenglon(2));
    EXPECT_EQ(w->lblTotal->Caption(), QStringLiteral("91.00"));
    EXPECT_EQ(boxes().prompts().first(), QStringLiteral("¿Seguro desea borrar el renglón?"));

    // the window stays open over midnight: the sale takes the new date
    reloj(QDateTime(kDiaCaja.addDays(1), QTime(0, 0, 1)));
    w->Reloj();
    EXPECT_EQ(w->fechaVenta(), kDiaCaja.addDays(1));
    EXPECT_EQ(w->slblHora->Caption(), QStringLiteral("12:00:01 a. m."));
}

// Dishes are entered in the frame over the edited row: a refused dish keeps the boxes, the
// stop after them writes the row and opens the next, an empty code ends the entry and the bar
// saves the sale.
TEST_P(CajaComedorTest, PlatillosSeCapturanEnElMarcoDeLaRejilla)
{
    auto w = abre();
    ASSERT_TRUE(w);
    w->show();
    teclea(*w, 20417);
    nGrid* g = w->nGrid1;
    g->StartEdit();
    ASSERT_TRUE(g->isRowEdit());
    EXPECT_TRUE(w->nFrame1->isVisible());
    boxes().clear();
    EXPECT_FALSE(w->platilloEnMarco(2));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El platillo no está Activo, por favor verifique...")});
    ASSERT_TRUE(w->platilloEnMarco(1));
    EXPECT_EQ(w->nEdit[COM_Consumos::ColCantidad]->Text().toDouble(), 1.0);
    w->nEdit[COM_Consumos::ColCantidad]->setText(0);
    EXPECT_FALSE(w->terminarRenglon()); // no quantity: the row stays open
    EXPECT_TRUE(g->isRowEdit());
    w->nEdit[COM_Consumos::ColCantidad]->setText(1.18); // two decimals kept
    EXPECT_DOUBLE_EQ(w->nEdit[COM_Consumos::ColCantidad]->Text().toDouble(), 1.18);
    w->nEdit[COM_Consumos::ColCantidad]->setText(2);
    ASSERT_TRUE(w->terminarRenglon());
    EXPECT_EQ(g->TextMatrix(1, COM_Consumos::ColCodigo).toInt(), 1);
    EXPECT_EQ(g->TextMatrix(1, COM_Consumos::ColTotal).toString(), QStringLiteral("91.00"));
    EXPECT_EQ(w->lblTotal->Caption(), QStringLiteral("91.00"));
    ASSERT_TRUE(g->isRowEdit()); // the next, new row
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_FALSE(w->platilloEnMarco(0));
    EXPECT_FALSE(g->isRowEdit());
    EXPECT_EQ(g->Rows(), 1);

    boxes().clear();
    boxes().queue(kv::vbNo); // the ticket is not offered again
    int boton = NavSave;
    emit w->nNavigation1->Click(boton);
    EXPECT_EQ(escalar(QStringLiteral("SELECT SUM(COM_Total) FROM [Comedor Consumos] WHERE COM_Concesionario = 1")).toDouble(), 91.0);
    EXPECT_EQ(g->Rows(), 0);
}

// Quantities read as prices and totals do, with two decimals, in the row's box and in the grid,
// and the sale keeps the quantity shown.
TEST_P(CajaComedorTest, CantidadesConDosDecimalesComoPrecioYTotal)
{
    auto w = abre();
    ASSERT_TRUE(w);
    w->show();
    teclea(*w, 20417);
    nGrid* g = w->nGrid1;
    const struct {
        double cantidad;
        const char* mostrada;
        const char* total;
    } casos[] = {{1, "1.00", "45.50"}, {1.5, "1.50", "68.25"}, {2, "2.00", "91.00"}, {0.25, "0.25", "11.38"}};
    nText* cantidad = w->nEdit[COM_Consumos::ColCantidad];
    g->StartEdit();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mostrada);
        ASSERT_TRUE(g->isRowEdit());
        ASSERT_TRUE(w->platilloEnMarco(1));
        cantidad->setText(c.cantidad);
        EXPECT_EQ(cantidad->FormatText(), QString::fromLatin1(c.mostrada));
        ASSERT_TRUE(w->terminarRenglon());
        const long r = g->Rows() - 1;
        EXPECT_EQ(g->TextMatrix(r, COM_Consumos::ColCantidad).toString(), QString::fromLatin1(c.mostrada));
        EXPECT_EQ(g->TextMatrix(r, COM_Consumos::ColPrecio).toString(), QStringLiteral("45.50"));
        EXPECT_EQ(g->TextMatrix(r, COM_Consumos::ColTotal).toString(), QString::fromLatin1(c.total));
    }
    EXPECT_FALSE(w->platilloEnMarco(0));
    w->PonCantidad(1, 1.004); // a quantity given by the program is shown and charged as cents
    EXPECT_EQ(g->TextMatrix(1, COM_Consumos::ColCantidad).toString(), QStringLiteral("1.00"));
    EXPECT_EQ(g->TextMatrix(1, COM_Consumos::ColTotal).toString(), QStringLiteral("45.50"));
    boxes().clear();
    boxes().queue(kv::vbNo);
    int boton = NavSave;
    emit w->nNavigation1->Click(boton);
    QStringList guardadas;
    nRecordset rs = cnn().open(QStringLiteral("SELECT COM_Cantidad FROM [Comedor Consumos] WHERE COM_Concesionario = 1 ORDER BY COM_Consecutivo"));
    for (; !rs.eof(); rs.moveNext()) guardadas << importe(rs.toDouble(QStringLiteral("COM_Cantidad")));
    EXPECT_EQ(guardadas, (QStringList{QStringLiteral("1.00"), QStringLiteral("1.50"), QStringLiteral("2.00"), QStringLiteral("0.25")}));
}

// The badge typed by keys names the employee beside the box, and the ticket prints that name.
TEST_P(CajaComedorTest, ElGafeteTecleadoDaElNombreAlLadoYEnElTicket)
{
    const QString ticket = m_dir.path() + QStringLiteral("/ticket.bin");
    exec(QStringLiteral("UPDATE [Comedor Concesionarios] SET CON_Impresora = ? WHERE CON_Clave = 1"), {QStringLiteral("file:") + ticket});
    auto w = abre();
    ASSERT_TRUE(w);
    w->show();
    const struct {
        const char* teclas;
        const char* nombre;
    } casos[] = {{"20417", "PEREZ LOPEZ JUAN"}, {"30", "SIN LIMITE"}};
    for (const auto& c : casos) {
        ASSERT_TRUE(kvtest::teclea(w->nText1, QString::fromLatin1(c.teclas), Qt::Key_Tab)) << c.teclas;
        QCoreApplication::processEvents();
        EXPECT_EQ(w->nLabel1->Caption().simplified().replace(QLatin1Char('/'), QLatin1Char(' ')), QString::fromLatin1(c.nombre))
            << c.teclas;
    }
    ASSERT_TRUE(kvtest::teclea(w->nText1, QStringLiteral("20417"), Qt::Key_Tab));
    QCoreApplication::processEvents();
    const long r = w->nGrid1->AddRow();
    ASSERT_TRUE(w->PonPlatillo(r, 1));
    boxes().clear();
    EXPECT_EQ(w->Grabar().estado, VentaComedor::Grabada);
    QFile f(ticket);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << boxes().prompts().join('|').toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains(" Nombre:PEREZ"))
        << bytes.toStdString();
}

TEST_P(CajaComedorTest, VentaConTicketFallidoQuedaGuardadaYSeOfreceReimprimir)
{
    auto w = abre();
    ASSERT_TRUE(w);
    teclea(*w, 20417);
    const long r = w->nGrid1->AddRow();
    ASSERT_TRUE(w->PonPlatillo(r, 1));
    boxes().clear();
    boxes().queue(kv::vbNo);
    const auto res = w->Grabar();
    EXPECT_EQ(res.estado, VentaComedor::Grabada);
    EXPECT_FALSE(res.ticket);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().first().contains(QStringLiteral("¿Desea reimprimirlo?")));
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [Comedor Consumos] WHERE COM_Concesionario = 1")), QStringLiteral("1"));
    EXPECT_EQ(w->nGrid1->Rows(), 0);
    EXPECT_EQ(w->nText1->Text().toLongLong(), 0);

    // a sale above the balance is refused and stays on screen
    teclea(*w, 20417);
    const long r2 = w->nGrid1->AddRow();
    ASSERT_TRUE(w->PonPlatillo(r2, 1));
    w->PonCantidad(r2, 8);
    reloj(QDateTime(kDiaCaja, QTime(14, 0, 1)));
    boxes().clear();
    EXPECT_EQ(w->Grabar().estado, VentaComedor::ExcedeSaldo);
    EXPECT_EQ(w->nGrid1->Rows(), 1);
}

// Two sales worked by keys as the cashier does: the badge typed and left by Tab, each dish row
// opened by Enter, the code and the quantity typed in the row's boxes, an inactive dish refused
// on its code; the first sale ended by Enter on an empty code (the bar's "&Grabar" then takes
// Enter), the second saved by a click on "&Grabar" with its last row still open.
TEST_P(CajaComedorTest, VentaPorTeclasDelGafeteAlTicket)
{
    ConfigEmpresa().NDIGEMP = 5;
    auto w = abre();
    ASSERT_TRUE(w);
    w->show();
    w->activateWindow();
    QCoreApplication::processEvents();
    nGrid* g = w->nGrid1;
    nText* const* caja = w->nEdit;
    // at load: the window's caption, its grid's columns, only "&Regresar", the employee box first
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Consumos en Comedor"));
    const struct {
        const char* titulo;
        long ancho;
    } columnas[] = {{"Código", 45}, {"Descripción", 300}, {"Cantidad", 100}, {"Precio", 100}, {"Total", 100}};
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(g->ColHeader(c), QString::fromUtf8(columnas[c - 1].titulo)) << c;
        EXPECT_EQ(g->ColWidth(c), columnas[c - 1].ancho) << c;
    }
    EXPECT_EQ(g->Rows(), 0);
    EXPECT_EQ(w->nNavigation1->Style(), Back_Only);
    EXPECT_TRUE(kvtest::enFoco(w->nText1));

    const struct {
        const char* gafete;
        QList<QPair<const char*, const char*>> renglones; // code, quantity; the last one left open
        bool abierto;
    } ventas[] = {{"00020417", {{"1", "2"}, {"1", "0.5"}}, false}, {"20417", {{"1", "1.25"}}, true}};
    int segundo = 0;
    for (const auto& v : ventas) {
        SCOPED_TRACE(v.gafete);
        reloj(QDateTime(kDiaCaja, QTime(14, 0, segundo++))); // a sale in the second of the last one is not saved again
        ASSERT_TRUE(kvtest::teclea(w->nText1, QString::fromLatin1(v.gafete), Qt::Key_Tab));
        QCoreApplication::processEvents();
        EXPECT_EQ(w->nText1->Text().toLongLong(), 20417);
        EXPECT_EQ(w->lblLimite->Caption(), QStringLiteral("500.00"));
        ASSERT_TRUE(kvtest::enFoco(g));
        QTest::keyClick(kvtest::foco(), Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_TRUE(g->isRowEdit());
        ASSERT_TRUE(kvtest::enFoco(caja[COM_Consumos::ColCodigo]));
        // an inactive dish is refused on its code, which keeps the focus
        boxes().clear();
        EXPECT_EQ(caja[COM_Consumos::ColCodigo]->Text().toLongLong(), 0) << "a new sale's row starts without a dish";
        kvtest::tecleaAqui(QStringLiteral("2"), Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El platillo no está Activo, por favor verifique...")});
        EXPECT_TRUE(kvtest::enFoco(caja[COM_Consumos::ColCodigo]));
        for (qsizetype i = 0; i < v.renglones.size(); ++i) {
            const bool ultimo = i == v.renglones.size() - 1;
            kvtest::tecleaAqui(QString::fromLatin1(v.renglones[i].first), Qt::Key_Tab);
            QCoreApplication::processEvents();
            EXPECT_EQ(caja[COM_Consumos::ColDescripcion]->Text().toString(), QStringLiteral("COMIDA"));
            EXPECT_EQ(caja[COM_Consumos::ColPrecio]->FormatText(), QStringLiteral("45.50"));
            EXPECT_EQ(w->nNavigation1->Style(), Save_Cancel);
            ASSERT_TRUE(kvtest::enFoco(caja[COM_Consumos::ColCantidad]));
            if (ultimo && v.abierto) {
                QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(kvtest::foco(), QString::fromLatin1(v.renglones[i].second));
                break;
            }
            kvtest::tecleaAqui(QString::fromLatin1(v.renglones[i].second), Qt::Key_Tab);
            QCoreApplication::processEvents();
            EXPECT_EQ(g->TextMatrix(i + 1, COM_Consumos::ColTotal).toString(),
                      importe(centavos(45.5 * QString::fromLatin1(v.renglones[i].second).toDouble())));
            ASSERT_TRUE(g->isRowEdit()); // the next row is open on its code
            ASSERT_TRUE(kvtest::enFoco(caja[COM_Consumos::ColCodigo]));
        }
        boxes().clear();
        boxes().queue(kv::vbNo); // the ticket's printer fails: no reprint
        if (v.abierto) {
            nNavigation* bar = w->nNavigation1;
            int grabar = 0;
            for (int p = 1; p <= bar->buttonCount(); ++p)
                if (bar->buttonCode(p) == NavSave) grabar = p;
            ASSERT_GT(grabar, 0);
            EXPECT_EQ(bar->buttonCaption(grabar), QStringLiteral("&Grabar"));
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(grabar).center());
        } else {
            // Enter on the empty code ends the entry: "&Grabar" is selected and takes the next Enter
            QTest::keyClick(kvtest::foco(), Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_FALSE(g->isRowEdit());
            EXPECT_EQ(w->lblTotal->Caption(), QStringLiteral("113.75"));
            ASSERT_TRUE(kvtest::enFoco(w->nNavigation1));
            EXPECT_EQ(w->nNavigation1->Selected(), int(NavSave));
            QTest::keyClick(kvtest::foco(), Qt::Key_Return);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(g->Rows(), 0) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w->nNavigation1->Style(), Back_Only);
    }
    QStringList guardadas;
    nRecordset rs = cnn().open(QStringLiteral("SELECT COM_Folio, COM_Consecutivo, COM_Empleado, COM_Platillo, COM_Cantidad, COM_Precio, "
                                              "COM_Total FROM [Comedor Consumos] WHERE COM_Concesionario = 1 "
                                              "ORDER BY COM_Folio, COM_Consecutivo"));
    for (; !rs.eof(); rs.moveNext())
        guardadas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                         .arg(rs.toLong(QStringLiteral("COM_Folio"))).arg(rs.toLong(QStringLiteral("COM_Consecutivo")))
                         .arg(rs.toLong(QStringLiteral("COM_Empleado"))).arg(rs.toLong(QStringLiteral("COM_Platillo")))
                         .arg(importe(rs.toDouble(QStringLiteral("COM_Cantidad"))), importe(rs.toDouble(QStringLiteral("COM_Precio"))),
                              importe(rs.toDouble(QStringLiteral("COM_Total"))));
    EXPECT_EQ(guardadas, (QStringList{QStringLiteral("1|1|20417|1|2.00|45.50|91.00"), QStringLiteral("1|2|20417|1|0.50|45.50|22.75"),
                                      QStringLiteral("2|1|20417|1|1.25|45.50|56.88")}));
}

} // namespace

namespace {

// The windows that need the user's concessionaire are not opened by the every-window check of
// the program (its demo user has none): the same rules here.
void comedorRevisa(const QWidget* form, const QWidget* padre, QStringList& fallas)
{
    QList<const QWidget*> hijos;
    for (QObject* o : padre->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow() && c->isVisibleTo(form)) hijos << c;
    for (const QWidget* c : hijos) {
        const QRect g = c->geometry();
        if (g.width() <= 0 || g.height() <= 0 || !padre->rect().contains(g)) fallas << c->objectName() + QStringLiteral(" fuera o sin tamaño");
        if (qobject_cast<const nFrame*>(c)) comedorRevisa(form, c, fallas);
    }
    for (int i = 0; i < hijos.size(); ++i)
        for (int j = i + 1; j < hijos.size(); ++j)
            if (hijos[i]->geometry().intersects(hijos[j]->geometry()))
                fallas << hijos[i]->objectName() + QStringLiteral(" encima de ") + hijos[j]->objectName();
}

TEST_P(CajaComedorTest, VentanasDelConcesionarioSinControlesEncimados)
{
    for (auto crear : {&COM_Consumos::crear, &COM_Platillos::crear, &COM_DobleTurno::crear}) {
        std::unique_ptr<QWidget> w(crear());
        ASSERT_TRUE(w);
        w->show();
        QStringList fallas;
        comedorRevisa(w.get(), w.get(), fallas);
        EXPECT_TRUE(fallas.isEmpty()) << w->objectName().toStdString() << ": " << fallas.join(QStringLiteral("; ")).toStdString();
    }
}

} // namespace

KV_DB_TEST_SUITE(CajaComedorTest);
