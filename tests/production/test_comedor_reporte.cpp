// The consumption report and the kiosk export on both engines: orders, department pages,
// filters and totals as PDF text; the request body as sent to the loopback kiosk and each answer.
#include "common/MiniHttp.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/QtPrinters.h"
#include "core/JSON.h"
#include "core/RutinasAsistencia.h"
#include "core/TCacheNomina.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "production/comedor/ExportaConsumos.h"
#include "production/comedor/ReporteComedor.h"
#include "test_comedor.h"

#include <QTemporaryDir>

using namespace kv::production::comedor;

namespace {

const QDate kDiaRep(2026, 2, 9);

// Sets up five sales, four of them inside the range that seleccion gives. Those four add up to 50
// + 50 + 10 + 50 = 160: 100 for employee 1 in department 1 and 60 for employee 2 in department 2.
// The totals expected below rest on these figures, so a changed or added sale changes them as
// well.
class ReporteComedorTest : public kvtest::ComedorTest {
protected:
    void SetUp() override
    {
        ComedorTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        exec(QStringLiteral("INSERT INTO [CATALOGO NOMINAS] (CVENOM, INONOM) VALUES (1, 'SEMANAL')"));
        // By number ZAPATA comes before ALVAREZ, by name after, so the numeric and alphabetic
        // orders cannot be mistaken for each other.
        empleado(1, QStringLiteral("ZAPATA/RUIZ ANA"), {{QStringLiteral("NDEP"), 1}});
        empleado(2, QStringLiteral("ALVAREZ/PAZ LUIS"), {{QStringLiteral("NDEP"), 2}});
        // Has no sales, so the report can be checked for leaving out employees without
        // consumption.
        empleado(3, QStringLiteral("MORA SIN CONSUMO"), {{QStringLiteral("NDEP"), 2}});
        // The apostrophes here and in the dish name below have to come through the SQL, the report
        // and the exported JSON unchanged.
        concesionario(1, QStringLiteral("COCINA D'ANA"), QStringLiteral("1"));
        concesionario(2, QStringLiteral("CAFE"), QStringLiteral("5"));
        platillo(1, 1, QStringLiteral("COMIDA"), 50);
        platillo(2, 1, QStringLiteral("CAFE O'HIGGINS"), 10);
        consumo(1, 1, 1, 1, QTime(13, 0), 1, 50, 20);
        consumo(1, 1, 1, 2, QTime(13, 0), 1, 50, 0); // the same moment
        consumo(2, 1, 2, 1, QTime(9, 30), 1, 10, 0);
        consumo(1, 2, 2, 1, QTime(14, 15), 1, 50, 0, kDiaRep.addDays(1));
        consumo(1, 3, 1, 1, QTime(15, 0), 1, 50, 0, kDiaRep.addDays(9)); // outside the range
    }
    // Quantity is fixed at 1, so the same amount is bound as price and as total. COM_Hora takes
    // the full date and time, not the time alone, and the subsidy is stored beside the total
    // without being taken off it.
    void consumo(int con, long folio, long emp, long consec, const QTime& hora, long platillo, double total, double subsidio,
                 const QDate& dia = kDiaRep)
    {
        exec(QStringLiteral("INSERT INTO [Comedor Consumos] (COM_Concesionario, COM_Folio, COM_Fecha, COM_Hora, COM_Empleado, "
                            "COM_Consecutivo, COM_Platillo, COM_Cantidad, COM_Precio, COM_Total, COM_SubsidioAplicado) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
             {con, qlonglong(folio), dia, QDateTime(dia, hora), qlonglong(emp), qlonglong(consec), qlonglong(platillo), total, total, subsidio});
    }
    // Reads both caches, runs the report and returns the PDF's text page by page, so a test can
    // check what stands on which page. The checks are EXPECT because googletest's fatal assertions
    // cannot be used in a function that returns a value.
    QStringList paginas(SeleccionConsumos s)
    {
        tCacheCCostos cc;
        cc.Leer();
        TCacheNomina nom;
        nom.Leer();
        EXPECT_TRUE(ReporteConsumos(cnn(), s, cc, nom));
        const QString f = kvtest::guardarReporte(m_dir, QStringLiteral("comedor-consumos.pdf"));
        EXPECT_FALSE(f.isEmpty());
        return kvtest::pdfPages(f);
    }
    // Covers kDiaRep and the two days after it, which takes in the sale of the next day and leaves
    // out the one nine days on.
    SeleccionConsumos seleccion() const
    {
        SeleccionConsumos s;
        s.desde = kDiaRep;
        s.hasta = kDiaRep.addDays(2);
        return s;
    }
    // Hides the base fixture's m_dir: paginas writes to a folder that lasts for one test, while
    // dirTemporal still returns the base's path.
    QTemporaryDir m_dir;
};

TEST_P(ReporteComedorTest, OrdenNumericoConTotalesYMismoMomento)
{
    const QStringList p = paginas(seleccion());
    ASSERT_EQ(p.size(), 1);
    const QString t = p[0];
    EXPECT_TRUE(t.contains(QStringLiteral("Reporte de Consumos en Comedor del día 09-Feb-26 al día 11-Feb-26"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ZAPATA RUIZ ANA")));
    EXPECT_FALSE(t.contains(QStringLiteral("MORA SIN CONSUMO")));
    EXPECT_TRUE(t.contains(QStringLiteral("1 CAFE O'HIGGINS")));
    EXPECT_EQ(t.count(QStringLiteral("01:00:00 p. m.")), 1); // the second line of that moment shows only the dish
    // The sale at 15:00 lies outside the range; its hour would give it away if the date filter let
    // it in.
    EXPECT_FALSE(t.contains(QStringLiteral("03:00:00 p. m.")));
    // The sum of the four sales in range, subsidy not deducted: 50 + 50 + 10 + 50.
    EXPECT_TRUE(t.contains(QStringLiteral("160.00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total Subsidio")));
    EXPECT_LT(t.indexOf(QStringLiteral("ZAPATA")), t.indexOf(QStringLiteral("ALVAREZ")));

    SeleccionConsumos a = seleccion();
    a.orden = SeleccionConsumos::Alfabetico;
    // The pages are joined because the two positions can only be compared within one string.
    const QString ta = paginas(a).join(QString());
    EXPECT_LT(ta.indexOf(QStringLiteral("ALVAREZ")), ta.indexOf(QStringLiteral("ZAPATA")));
}

TEST_P(ReporteComedorTest, DepartamentalUnaPaginaPorDepartamentoConSuTotal)
{
    SeleccionConsumos s = seleccion();
    s.orden = SeleccionConsumos::Departamental;
    const QStringList p = paginas(s);
    // departments 1 and 2 on pages of their own, each with its total
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(p[0].contains(QStringLiteral("ZAPATA")));
    // Both sales of ZAPATA, 50 + 50, the only ones in department 1.
    EXPECT_TRUE(p[0].contains(QStringLiteral("100.00")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("ALVAREZ")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("ALVAREZ")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("NOM <TODAS>")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Centro de costo")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("60.00")));
    // Gives the check above its meaning: the text 160.00 also contains 60.00, so a grand total on
    // this page would satisfy that check without the department's own total of 10 + 50.
    EXPECT_FALSE(p[1].contains(QStringLiteral("160.00")));
}

TEST_P(ReporteComedorTest, FiltrosFechasInvertidasYSinFilas)
{
    SeleccionConsumos s = seleccion();
    // Only the 10.00 sale belongs to concessionaire 2. ALVAREZ stays because of it, although his
    // other sale, at concessionaire 1, drops out.
    s.concesionarios = QStringLiteral("2");
    const QString t = paginas(s).join(QString());
    EXPECT_TRUE(t.contains(QStringLiteral("CAFE O'HIGGINS")));
    EXPECT_TRUE(t.contains(QStringLiteral("ALVAREZ")));
    EXPECT_FALSE(t.contains(QStringLiteral("ZAPATA")));
    EXPECT_TRUE(t.contains(QStringLiteral("10.00")));

    SeleccionConsumos v = seleccion();
    // The employee filter is free text. Something other than a list of numbers has to end in one
    // message and no report.
    v.empleados = QStringLiteral("1; DROP");
    // These caches are left unread, as both calls that take them are expected to be refused.
    tCacheCCostos cc;
    TCacheNomina nom;
    boxes().clear();
    EXPECT_FALSE(ReporteConsumos(cnn(), v, cc, nom));
    EXPECT_EQ(boxes().prompts().size(), 1);

    SeleccionConsumos r = seleccion();
    // Five days on is later than hasta, which seleccion puts two days on, so the range is
    // reversed.
    r.desde = kDiaRep.addDays(5);
    boxes().clear();
    EXPECT_FALSE(ReporteConsumos(cnn(), r, cc, nom));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique.")});

    SeleccionConsumos n = seleccion();
    // No employee has this number. The report still succeeds, since paginas expects true, and
    // prints its headings without any total line.
    n.empleados = QStringLiteral("999");
    const QString vacio = paginas(n).join(QString());
    EXPECT_TRUE(vacio.contains(QStringLiteral("NOMI")));
    EXPECT_FALSE(vacio.contains(QStringLiteral("Total")));
}

TEST_P(ReporteComedorTest, ExportaElCuerpoEnOrdenYCadaRespuesta)
{
    kvtest::MiniHttp kiosko;
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("URL_KIOSKO"), kiosko.url()));
    // The spaces around the name must be gone from IdBD in the request, while the apostrophe
    // stays.
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("NOM_EMP"), QStringLiteral(" EMPRESA'1 ")));
    QStringList log;
    ExportaConsumos::setBitacora([&](const QString& l) { log << l; });
    const QByteArray ruta("/RerozuVozozo/ConsumosAdd");
    // The text of the answer decides the result: 3 is reported as new records, whereas the 0 and
    // the error texts further down give kSinRegistros.
    kiosko.responder(ruta, 200, "3");
    ExportaConsumos e(cnn(), true);
    EXPECT_EQ(e.Exporta(kDiaRep, kDiaRep), QStringLiteral("Registros nuevos:     3"));
    ASSERT_EQ(kiosko.peticiones().size(), 1);
    const auto& pet = kiosko.peticiones().first();
    EXPECT_EQ(pet.contentType, QByteArray("application/json; charset=utf-8"));
    const QVariant cuerpo = JSON::ParseJson(QString::fromUtf8(pet.cuerpo));
    ASSERT_TRUE(cuerpo.canConvert<JSON::Dict>()) << pet.cuerpo.toStdString();
    const JSON::Dict d = cuerpo.value<JSON::Dict>();
    // Comparing lists depends on order, so this pins the order of the fields in the body as well
    // as their names.
    EXPECT_EQ(d.keys(), (QStringList{"nombre", "IdBD", "FechaInicio", "FechaFin", "ListaConsumos"}));
    EXPECT_EQ(d.value(QStringLiteral("IdBD")).toString(), QStringLiteral("EMPRESA'1"));
    EXPECT_EQ(d.value(QStringLiteral("FechaInicio")).toString(), QStringLiteral("2026-02-09"));
    const QVariantList lista = d.value(QStringLiteral("ListaConsumos")).toList();
    // The two sales of employee 1 and the one of employee 2 on kDiaRep; those of later days stay
    // out.
    ASSERT_EQ(lista.size(), 3);
    const JSON::Dict e1 = lista[0].value<JSON::Dict>();
    EXPECT_EQ(e1.keys(), (QStringList{"Empleado", "Clave", "Nombre", "Fecha", "FechaCompleta", "Concesionario", "Consecutivo",
                                      "Cantidad", "Folio", "Platillo", "PlatilloNombre", "Precio", "Subsidio", "total"}));
    EXPECT_EQ(e1.value(QStringLiteral("Concesionario")).toString(), QStringLiteral("COCINA D'ANA"));
    EXPECT_EQ(e1.value(QStringLiteral("FechaCompleta")).toString(), QStringLiteral("2026-02-09T13:00:00"));
    EXPECT_EQ(e1.value(QStringLiteral("Nombre")).toString(), QStringLiteral("Consumo"));
    EXPECT_DOUBLE_EQ(e1.value(QStringLiteral("Subsidio")).toDouble(), 20);
    // The sale at 9:30 comes last although it is the earliest of the day, so the list does not run
    // by hour: the two 13:00 sales of employee 1 go first.
    EXPECT_EQ(lista[2].value<JSON::Dict>().value(QStringLiteral("PlatilloNombre")).toString(), QStringLiteral("CAFE O'HIGGINS"));
    // A successful export logs the closing line twice, while a range without sales, checked
    // further down, logs it once.
    EXPECT_EQ(log, (QStringList{"Iniciando exportación de consumos a Kiosko Web Paylorn", "Finalizado.", "Finalizado."}));

    // Three answers that all return kSinRegistros and differ only in the second log line: a zero
    // count, a text that is not a number under status 200, and an HTTP failure, whose body follows
    // "Error-".
    const struct {
        int status;
        const char* respuesta;
        const char* linea;
    } casos[] = {{200, "0", "Cero registros exportados."},
                 {200, "Error: no existe", "Error.\nError: no existe"},
                 {500, "caido", "Error-caido"}};
    for (const auto& c : casos) {
        log.clear();
        kiosko.responder(ruta, c.status, c.respuesta);
        EXPECT_EQ(e.Exporta(kDiaRep, kDiaRep), ExportaConsumos::kSinRegistros) << c.respuesta;
        // value(1) gives an empty string when there is no second line, so a short log fails the
        // comparison instead of stopping the run.
        EXPECT_EQ(log.value(1), QString::fromUtf8(c.linea)) << c.respuesta;
    }

    // nothing in the range or a reversed range: nothing sent
    const int antes = int(kiosko.peticiones().size());
    log.clear();
    // No sale falls on these days, so the export ends normally after its opening line; the
    // reversed range below logs the reason instead.
    EXPECT_EQ(e.Exporta(kDiaRep.addDays(20), kDiaRep.addDays(21)), ExportaConsumos::kSinRegistros);
    EXPECT_EQ(log, (QStringList{"Iniciando exportación de consumos a Kiosko Web Paylorn", "Finalizado."}));
    log.clear();
    EXPECT_EQ(e.Exporta(kDiaRep.addDays(1), kDiaRep), ExportaConsumos::kSinRegistros);
    EXPECT_EQ(log.value(1), QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."));
    EXPECT_EQ(kiosko.peticiones().size(), antes);

    // interactive: a kiosk nobody answers is shown, not swallowed
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("URL_KIOSKO"), QStringLiteral("http://127.0.0.1:1")));
    boxes().clear();
    // Nothing is expected to listen on that port, so the request itself fails, unlike the 500
    // case, where the kiosk did answer.
    ExportaConsumos(cnn(), false).Exporta(kDiaRep, kDiaRep);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().first().startsWith(QStringLiteral("Error-")));
    // The function set at the start holds log by reference and is kept by the class, not by e, so
    // it is taken out before log goes out of scope.
    ExportaConsumos::setBitacora({});
}

KV_DB_TEST_SUITE(ReporteComedorTest);

} // namespace
