// Instruction-block sheets read over real workbooks: the codes, the values gathered per
// concept, what carries over between instruction rows, the row and gap limits, the INS marks
// written back into the workbook, and the messages that end a reading.
#include "test_captura_fixture.h"

#include "common/QtPrinters.h"
#include "common/EscritoresXls.h"
#include "common/LectoresExternos.h"
#include "common/LibreOffice.h"
#include "common/LibroXls.h"
#include "common/ZipParte.h"
#include "core/XlsxReader.h"
#include "payroll/capture/DocumentoPrenomina.h"
#include "payroll/capture/HojaInstrucciones.h"

#include <QFile>

using kv::payroll::ImportadorHoja;
using kv::payroll::LectorInstrucciones;
using kv::payroll::RenglonHoja;
using kv::payroll::ResultadoHoja;
using kvtest::CeldaPrueba;
using kvtest::HojaPrueba;

TEST(CapturaHoja, CodesNumbersAndDatesAsTheCellsReadThem)
{
    struct Codigo { const char* celda; const char* clave; double numero; bool u, v; };
    const Codigo codigos[] = {
        {"CON15U", "CON", 15, true, false},  {"con 15 cat 3", "CON", 15, false, false},
        {"CON15CAT3U", "CON", 15, true, false}, {"UCON15", "UCO", 15, false, false}, // no code at all
        {"CONU15", "CON", 15, false, false}, // the flag before the number is cut away
        {"CAT 7 UV", "CAT", 7, true, true},  {"CON5SANT", "CON", 5, false, false},
        {"EMPLEADO", "EMP", 0, false, false}, {"FEC", "FEC", 0, false, false}, {" c c ", "CC", 0, false, false},
        {"CCX", "CCX", 0, false, false},      {"dp", "DP", 0, false, false},
        {"INICIOINSTRUCCIONES", "INI", 0, false, false},
    };
    for (const Codigo& c : codigos) {
        const auto k = LectorInstrucciones::codigo(QString::fromUtf8(c.celda));
        EXPECT_EQ(k.clave, c.clave) << c.celda;
        EXPECT_EQ(k.numero, c.numero) << c.celda;
        EXPECT_EQ(k.u, c.u) << c.celda;
        EXPECT_EQ(k.v, c.v) << c.celda;
    }

    struct Numero { QVariant valor; double esperado; };
    const Numero numeros[] = {
        {QStringLiteral(" 1 2.5x"), 12.5}, {QStringLiteral("-3e2"), -300}, {QStringLiteral("+.5"), 0.5},
        {QStringLiteral("1.2.3"), 1.2},    {QStringLiteral("abc"), 0},     {QStringLiteral("12e"), 12},
        {QVariant(), 0},                   {7.25, 7.25},                   {QStringLiteral("- 4"), -4},
    };
    for (const Numero& n : numeros) EXPECT_EQ(LectorInstrucciones::numero(n.valor), n.esperado) << n.valor.toString().toStdString();

    // A date column's cells, as the sheet's rows read them (an empty one leaves the row's day 0).
    struct Fecha { QVariant valor; bool ok; QDate esperada; };
    const Fecha fechas[] = {
        {QVariant(), true, QDate()},
        {QDate(2026, 3, 2), true, QDate(2026, 3, 2)},
        {QDateTime(QDate(2026, 3, 2), QTime(8, 0)), true, QDate(2026, 3, 2)},
        {QStringLiteral("2/3/2026"), true, QDate(2026, 3, 2)},
        {QStringLiteral("2026-03-02"), true, QDate(2026, 3, 2)},
        {QStringLiteral("mañana"), false, QDate()},
        {45000.0, false, QDate()}, // a plain number is no date
        {QDate(1899, 12, 31), false, QDate()}, // a day before 1900 is none either
        {QStringLiteral("31/12/1899"), false, QDate()},
    };
    for (const Fecha& f : fechas) {
        const kv::CeldaImport c = kv::CeldaImport::leer(f.valor, kv::CeldaImport::EsperaDia, {});
        EXPECT_EQ(!c.rechazada(), f.ok) << f.valor.toString().toStdString();
        if (f.ok) {
            EXPECT_EQ(c.dia, f.esperada) << f.valor.toString().toStdString();
        }
    }
}

class CapturaHojaTest : public kvtest::CapturaTest {
protected:
    QList<RenglonHoja> leidos;
    QStringList faltantes;
    ImportadorHoja importador(bool iniFin = false)
    {
        ImportadorHoja i;
        i.modulo = QStringLiteral("PRUEBA");
        i.iniFin = iniFin;
        i.escribir = [this](const RenglonHoja& r) {
            leidos << r;
            return true;
        };
        i.rfcFaltante = [this](const QString& rfc) { faltantes << QStringLiteral("RFC ") + rfc; };
        i.empleadoFaltante = [this](long e) { faltantes << QString::number(e); };
        return i;
    }
    QList<long> empleadosLeidos() const
    {
        QList<long> e;
        for (const RenglonHoja& r : leidos) e << r.empleado;
        return e;
    }
};

// The warning that category units are not evaluated comes from the first read of the book, before
// any row is written: a box never waits while the writing read holds the company.
TEST_P(CapturaHojaTest, TheCategoryWarningComesBeforeAnyRowIsWritten)
{
    for (long e : {1, 3}) empleado(e);
    const QString archivo = kvtest::libroPrueba(dir.filePath("categorias.xlsx"), {
        {"Captura", {
            {3, 1, "inicio instrucciones"}, {3, 2, "EMPLEADO"}, {3, 3, "CON 5 U"}, {3, 4, "CAT2UV"},
            {4, 2, 1}, {4, 3, 2},
            {5, 2, 3}, {5, 4, 3},
            {6, 1, "FIN INSTRUCCIONES"},
        }},
    });
    ImportadorHoja imp = importador();
    qsizetype cajasAlEscribir = -1;
    imp.escribir = [this, &cajasAlEscribir](const RenglonHoja& r) {
        if (cajasAlEscribir < 0) cajasAlEscribir = boxes().prompts().size();
        leidos << r;
        return true;
    };
    const ResultadoHoja r = LectorInstrucciones(imp).leer(archivo, "Captura");
    EXPECT_EQ(r.fin, ResultadoHoja::Terminada);
    EXPECT_EQ(cajasAlEscribir, 1);
    EXPECT_EQ(boxes().prompts(), QStringList{"No se están evaluando las unidades de categorías."});
}

// A sheet Gnumeric wrote takes its texts as Gnumeric writes and reads them, underscores as they
// are; what it cannot keep (a character XML forbids) is left out, and the source says so per cell
// after saving, for the reading to show.
TEST(CapturaHoja, AGnumericBookTakesItsTextsAsGnumericReadsThemAndTellsWhatItCannotKeep)
{
    if (!kvtest::hayGnumeric()) GTEST_SKIP() << "sin Gnumeric";
    QTemporaryDir dir;
    const QString propio = kvtest::libroPrueba(dir.filePath("propio.xlsx"), {{"Captura", {{1, 1, "EMPLEADO"}, {2, 1, 7}}}});
    const QString archivo = dir.filePath("gnumeric.xlsx");
    for (const QString& e : kvtest::correJuntos({kvtest::gnumeric(propio, archivo, QStringLiteral("xlsx2"))})) ASSERT_TRUE(e.isEmpty()) << e.toStdString();
    {
        kv::payroll::AperturaHoja a = kv::payroll::abrirFuenteHoja(archivo);
        ASSERT_TRUE(a.fuente) << a.error.toStdString();
        ASSERT_TRUE(a.fuente->escribir(1, 2, 2, QStringLiteral("N_x0041_")));
        ASSERT_TRUE(a.fuente->escribir(1, 3, 2, QStringLiteral("a") + QChar(0x01) + QStringLiteral("b")));
        QString error;
        ASSERT_TRUE(a.fuente->guardar(error)) << error.toStdString();
        EXPECT_EQ(a.fuente->avisos(), QStringList{"La celda B3 de la hoja 'Captura' llevaba caracteres que un libro de Gnumeric no puede "
                                                  "guardar; se dejaron fuera."});
    }
    XlsxReader x(archivo);
    ASSERT_TRUE(x.isOpen()) << x.error().toStdString();
    EXPECT_EQ(x.value(2, 2).toString(), "N_x0041_");
    EXPECT_EQ(x.value(3, 2).toString(), "ab");
}

TEST_P(CapturaHojaTest, ValuesGatherPerConceptAndMarksLandInTheWorkbook)
{
    for (long e : {1, 2, 3}) empleado(e);
    const QString archivo = kvtest::libroPrueba(dir.filePath("mov.xlsx"), {
        {"Notas", {{1, 1, "Sin instrucciones"}, {2, 2, 15}}},
        {"Captura", {
            {1, 1, "Movimientos de la semana"},
            {3, 1, "inicio instrucciones"}, {3, 2, "EMPLEADO"}, {3, 3, "CON 5 U"}, {3, 4, "con5"}, {3, 5, "CON5"},
            {3, 6, "FEC5"}, {3, 7, "COM5"}, {3, 8, "OFI5"}, {3, 9, "CON300"}, {3, 10, "FEC300"}, {3, 11, "CON0"},
            {3, 12, "CON301"}, {3, 13, "INS"}, {3, 14, "CAT2UV"}, {3, 15, "SER5"}, {3, 16, "INI5"},
            {4, 2, 1}, {4, 3, " 2 "}, {4, 4, 100}, {4, 5, 50.5}, {4, 6, QDate(2026, 3, 2)}, {4, 7, "bono"},
            {4, 8, "OF-1"}, {4, 9, 7}, {4, 10, QDate(2026, 3, 9)}, {4, 11, 9}, {4, 12, 9}, {4, 14, 3},
            {5, 2, 2}, {5, 4, 10}, {5, 13, " si"},     // the user's mark: not imported again
            {6, 2, 99}, {6, 4, 10},                    // no such employee: marked N
            {7, 2, 98}, {7, 4, 10}, {7, 13, "x"},      // no such employee, INS not empty: left alone
            {8, 2, 0}, {8, 4, 10},                     // no employee number: no data row
            {9, 2, "3"}, {9, 4, 0}, {9, 6, "no es fecha"}, {9, 13, "N"}, // a zero value reads no date
            {10, 1, "FIN INSTRUCCIONES"},
            {11, 2, 1}, {11, 4, 10},                   // after the end row: no data row
        }},
    });
    const ResultadoHoja r = LectorInstrucciones(importador()).leer(archivo, "Captura");
    EXPECT_EQ(r.fin, ResultadoHoja::Terminada);
    EXPECT_EQ(empleadosLeidos(), (QList<long>{1, 3}));
    EXPECT_EQ(faltantes, (QStringList{"99", "98"}));
    EXPECT_EQ(r.escritos, 2);
    EXPECT_EQ(r.marcas, 1);
    ASSERT_EQ(leidos.size(), 2);
    const auto& c5 = leidos[0].conceptos[5];
    EXPECT_EQ(c5.unidades, 2);
    EXPECT_EQ(c5.importe, 150.5); // both amount columns of concept 5
    EXPECT_EQ(c5.fecha, QDate(2026, 3, 2));
    EXPECT_EQ(c5.comentario, "bono");
    EXPECT_EQ(c5.documento, "OF-1");
    const auto& c300 = leidos[0].conceptos[300];
    EXPECT_EQ(c300.importe, 7);
    EXPECT_EQ(c300.fecha, QDate(1899, 12, 30)); // FEC300 is no code
    for (int n = 1; n <= 300; ++n)
        if (n != 5 && n != 300) {
            EXPECT_FALSE(leidos[0].conceptos[n].tieneValor()) << n;
        }
    EXPECT_FALSE(leidos[1].conceptos[5].tieneValor());
    EXPECT_EQ(boxes().prompts(), QStringList{"No se están evaluando las unidades de categorías."});

    XlsxReader x(archivo);
    ASSERT_TRUE(x.selectSheet("Captura"));
    EXPECT_EQ(x.value(6, 13).toString(), "N");
    EXPECT_EQ(x.value(7, 13).toString(), "x");
    EXPECT_FALSE(x.value(4, 13).isValid()); // stored rows get no mark
    EXPECT_EQ(x.value(5, 13).toString(), " si");
    EXPECT_EQ(x.value(4, 5).toDouble(), 50.5);
    // The marks the editor wrote are read by openpyxl too, in the sheet's namespace.
    const QJsonObject libro = kvtest::libroComoElPropio(archivo);
    EXPECT_EQ(kvtest::celdaExterna(libro, 1, "M6").value("v").toString(), "N");
}

TEST_P(CapturaHojaTest, InstructionRowsCarryOverAndEmployeesComeByRfc)
{
    empleado(7, "PELJ800101AB1");
    empleado(8, "O'BRIEN");
    const QString archivo = kvtest::libroPrueba(dir.filePath("rfc.xlsx"), {
        {"Uno", {
            {1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "RFC"}, {1, 3, "INS"}, {1, 4, "CON1"}, {1, 5, "FEC1"},
            {2, 2, " PELJ-800101 AB1"}, {2, 4, 5}, {2, 5, QDate(2026, 1, 5)},
            {3, 2, "O'BRIEN"}, {3, 4, 6},                         // a quote in the cell is only a value
            {4, 2, "XXXX000000"}, {4, 4, 1},                      // unknown RFC: marked
            // Second instruction row: neither EMP nor RFC named, the RFC column still applies,
            // the value and date columns are replaced.
            {6, 1, "INICIOINSTRUCCIONES"}, {6, 6, "CON2"},
            {7, 2, "PELJ800101AB1"}, {7, 4, 99}, {7, 5, QDate(2026, 1, 9)}, {7, 6, 4},
        }},
        {"Dos", {
            {1, 1, "INICIOINSTRUCCIONES"}, {1, 3, "CON3"},        // still the RFC column of sheet Uno
            {2, 2, "O'BRIEN"}, {2, 3, 8},
        }},
    });
    const ResultadoHoja r = LectorInstrucciones(importador()).leer(archivo);
    EXPECT_EQ(r.fin, ResultadoHoja::Terminada);
    EXPECT_EQ(empleadosLeidos(), (QList<long>{7, 8, 7, 8}));
    EXPECT_EQ(faltantes, QStringList{"RFC XXXX000000"});
    ASSERT_EQ(leidos.size(), 4);
    EXPECT_EQ(leidos[0].conceptos[1].importe, 5);
    EXPECT_EQ(leidos[0].conceptos[1].fecha, QDate(2026, 1, 5));
    EXPECT_FALSE(leidos[2].conceptos[1].tieneValor()); // replaced by the second instruction row
    EXPECT_EQ(leidos[2].conceptos[2].importe, 4);
    EXPECT_EQ(leidos[3].conceptos[3].importe, 8);
    EXPECT_EQ(XlsxReader(archivo).value(4, 3).toString(), "N"); // the INS column carried over too
    kvtest::libroComoElPropio(archivo);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join("|").toStdString();
}

TEST_P(CapturaHojaTest, TheEmployeeColumnIsAskedForWhenNoneIsKnown)
{
    empleado(1);
    const QString archivo = kvtest::libroPrueba(dir.filePath("sin.xlsx"), {
        {"H", {{1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "CON1"}, {2, 2, 1},
               {4, 1, "INICIOINSTRUCCIONES"}, {4, 2, "EMP"}, {4, 3, "CON1"}, {5, 2, 1}, {5, 3, 2}}},
    });
    LectorInstrucciones(importador()).leer(archivo);
    EXPECT_EQ(boxes().prompts(), QStringList{"Falta especificar el campo para identificar al empleado, use 'EMPLEADO' o 'RFC' "
                                             "para identificar al empleado. "});
    EXPECT_EQ(empleadosLeidos(), QList<long>{1});
}

TEST_P(CapturaHojaTest, RowGapAndUnrecognisedCellLimits)
{
    for (long e = 1; e <= 6; ++e) empleado(e);
    QList<CeldaPrueba> gap{{1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "EMP"}, {1, 3, "CON1"},
                           {2, 2, 1}, {2, 3, 1},
                           {201, 2, 2}, {201, 3, 1},  // 198 rows without employee before it: read
                           {401, 2, 3}, {401, 3, 1}}; // 199 rows without employee: the sheet ended
    QList<CeldaPrueba> late{{200, 1, "INICIOINSTRUCCIONES"}, {200, 2, "EMP"}, {200, 3, "CON1"}, {201, 2, 4}, {201, 3, 1}};
    QList<CeldaPrueba> tooLate{{201, 1, "INICIOINSTRUCCIONES"}, {201, 2, "EMP"}, {201, 3, "CON1"}, {202, 2, 5}, {202, 3, 1}};
    // 99 unrecognised cells after EMP, then CON1; 100 after CON1, then CON2, lost. FEC cells
    // neither count nor reset the count.
    QList<CeldaPrueba> wide{{1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "EMP"}, {1, 50, "FEC1"}, {1, 103, "CON1"}, {1, 204, "CON2"},
                            {2, 2, 6}, {2, 103, 3}, {2, 204, 4}};
    const QString archivo = kvtest::libroPrueba(dir.filePath("gap.xlsx"), {{"Gap", gap}, {"Late", late}, {"TooLate", tooLate}, {"Wide", wide}});
    LectorInstrucciones(importador()).leer(archivo);
    EXPECT_EQ(empleadosLeidos(), (QList<long>{1, 2, 4, 6}));
    ASSERT_EQ(leidos.size(), 4);
    EXPECT_EQ(leidos[3].conceptos[1].importe, 3);
    EXPECT_FALSE(leidos[3].conceptos[2].tieneValor()); // beyond the hundredth unrecognised cell
}

TEST_P(CapturaHojaTest, MissingFilesPasswordsAndBadCellsEndTheReading)
{
    empleado(1);
    struct Caso { QString archivo; ResultadoHoja::Fin fin; QString mensaje; };
    QFile cifrado(dir.filePath("cifrado.xlsx"));
    ASSERT_TRUE(cifrado.open(QIODevice::WriteOnly));
    cifrado.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0') +
                  QByteArray("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28));
    cifrado.close();
    const QString malaFecha = kvtest::libroPrueba(dir.filePath("fecha.xlsx"), {
        {"H", {{1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "EMP"}, {1, 3, "CON1"}, {1, 4, "FEC1"}, {1, 5, "INS"},
               {2, 2, 99}, {3, 2, 1}, {3, 3, 5}, {3, 4, "el lunes"}}},
    });
    const QString enorme = kvtest::libroPrueba(dir.filePath("enorme.xlsx"), {
        {"H", {{1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "EMP"}, {1, 3, "CON1"}, {2, 2, 3e10}}},
    });
    const Caso casos[] = {
        {dir.filePath("no.xlsx"), ResultadoHoja::ArchivoFaltante,
         "No se encontró archivo de Excel " + dir.filePath("no.xlsx") + ". Corrija antes de continuar."},
        {"  ", ResultadoHoja::ArchivoFaltante, "No se encontró archivo de Excel   . Corrija antes de continuar."},
        {cifrado.fileName(), ResultadoHoja::Contrasena,
         "La contraseña es incorrecta. Compruebe que la tecla BLOQ MAYÚS está desactivada y que escribió correctamente las "
         "mayúsculas y minúsculas del texto."},
        {malaFecha, ResultadoHoja::Error, QString()},
        {enorme, ResultadoHoja::Error, QString()},
    };
    for (const Caso& c : casos) {
        boxes().clear();
        leidos.clear();
        const ResultadoHoja r = LectorInstrucciones(importador()).leer(c.archivo);
        EXPECT_EQ(r.fin, c.fin) << c.archivo.toStdString();
        EXPECT_TRUE(leidos.isEmpty());
        ASSERT_FALSE(boxes().prompts().isEmpty()) << c.archivo.toStdString();
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(boxes().prompts().first(), c.mensaje);
        }
    }
    // The reading stopped before the end: the mark of row 2 was never saved.
    EXPECT_FALSE(XlsxReader(malaFecha).value(2, 5).isValid());
}

// A capture sheet whose amounts, dates and even an employee number are formulas: as LibreOffice
// saves it in .xls (results stored beside the formulas), and as openpyxl writes it in .xlsx and
// xlwt in .xls (no results at all).
TEST_P(CapturaHojaTest, AFormulaCellGivesItsValueOrStopsTheReadingNamingItsCell)
{
    for (long e : {1, 2}) empleado(e);
    using C = kvtest::CeldaFods;
    QString error;
    const QString xls = kvtest::hechoPorLibreOffice("formulas", {{"Captura", {
        {C{"INICIO INSTRUCCIONES"}, C{"EMP"}, C{"CON5"}, C{"FEC5"}},
        {C{}, C{"1"}, C{"=617.25*2", "moneda"}, C{"=DATE(2026;3;2)", "fecha"}},
        {C{}, C{"=[.B2]+1"}, C{"=[.C2]/2", "moneda"}, C{"=[.D2]+1", "fecha"}},
        {C{"FIN INSTRUCCIONES"}},
    }}}, "xls", &error);
    ASSERT_FALSE(xls.isEmpty()) << error.toStdString();
    const QString xlsx = dir.filePath("openpyxl.xlsx"), rota = dir.filePath("rota.xlsx");
    const QList<kvtest::CeldaOpenpyxl> celdas{
        {"A1", "INICIO INSTRUCCIONES", {}}, {"B1", "EMP", {}}, {"C1", "CON5", {}}, {"D1", "FEC5", {}},
        {"B2", 1, {}}, {"C2", "=617.25*2", "#,##0.00"}, {"D2", "=DATE(2026,3,2)", "dd/mm/yyyy"},
        {"B3", "=B2+1", {}}, {"C3", "=C2/2", "#,##0.00"}, {"D3", "=D2+1", "dd/mm/yyyy"},
        {"A4", "FIN INSTRUCCIONES", {}}};
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(xlsx, {{"Captura", celdas}}, &error)) << error.toStdString();
    QList<kvtest::CeldaOpenpyxl> otra = celdas;
    otra[8].valor = "=LOOKUP(B2,B2:C2)";
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(rota, {{"Captura", otra}}, &error)) << error.toStdString();
    // The same cells as xlwt writes them in .xls: each formula with an empty text for a result.
    const QString xlwt = dir.filePath("xlwt.xls"), rotaXls = dir.filePath("rota.xls");
    ASSERT_TRUE(kvtest::escribeConXlwt(xlwt, {{"Captura", celdas}}, &error)) << error.toStdString();
    ASSERT_TRUE(kvtest::escribeConXlwt(rotaXls, {{"Captura", otra}}, &error)) << error.toStdString();

    for (const QString& archivo : {xls, xlsx, xlwt}) {
        leidos.clear();
        const ResultadoHoja r = LectorInstrucciones(importador()).leer(archivo, "Captura");
        EXPECT_EQ(r.fin, ResultadoHoja::Terminada) << archivo.toStdString() << r.error.toStdString();
        ASSERT_EQ(empleadosLeidos(), (QList<long>{1, 2})) << archivo.toStdString();
        EXPECT_EQ(leidos[0].conceptos[5].importe, 1234.5) << archivo.toStdString();
        EXPECT_EQ(leidos[0].conceptos[5].fecha, QDate(2026, 3, 2)) << archivo.toStdString();
        EXPECT_EQ(leidos[1].conceptos[5].importe, 617.25) << archivo.toStdString();
        EXPECT_EQ(leidos[1].conceptos[5].fecha, QDate(2026, 3, 3)) << archivo.toStdString();
    }
    // A formula without a result that is no simple arithmetic stops the reading at its row: its
    // amount is not read as 0 and left out. (A book is read through once first: from one that
    // stops, nothing is written.)
    for (const QString& archivo : {rota, rotaXls}) {
        leidos.clear();
        boxes().clear();
        const ResultadoHoja r = LectorInstrucciones(importador()).leer(archivo, "Captura");
        EXPECT_EQ(r.fin, ResultadoHoja::Error) << archivo.toStdString();
        EXPECT_EQ(r.error, "La celda C3 de la hoja Captura tiene una fórmula sin resultado guardado, porque el programa que hizo el libro"
                           " no calcula sus fórmulas: abra el libro en una hoja de cálculo y guárdelo desde ahí, que así guarda sus resultados.");
        EXPECT_EQ(empleadosLeidos(), QList<long>{}) << archivo.toStdString();
    }
}

// A logical value, an error or a word in an amount column, or in a date column anything that is
// no day, stops the reading naming the cell and what it holds: never an amount of 0 and a row
// silently left out, nor a day zero. Nothing of the book reaches the document.
TEST_P(CapturaHojaTest, ACellOfTheWrongKindStopsTheReadingNamingIt)
{
    empleado(1);
    struct Caso { int columna; QVariant valor; QString celda; };
    const Caso casos[] = {
        {3, true, "C2 de la hoja Captura debe tener un número y tiene el valor lógico VERDADERO"},
        {3, false, "C2 de la hoja Captura debe tener un número y tiene el valor lógico FALSO"},
        {3, "#N/A", "C2 de la hoja Captura debe tener un número y tiene el error #N/A"},
        {3, "2 horas", "C2 de la hoja Captura debe tener un número y tiene el texto \"2 horas\""},
        {3, QDate(2026, 3, 2), "C2 de la hoja Captura debe tener un número y tiene la fecha 02/03/2026"},
        {5, true, "E2 de la hoja Captura debe tener una fecha y tiene el valor lógico VERDADERO"},
        {5, QDate(1899, 12, 31), "E2 de la hoja Captura debe tener una fecha y tiene el número 0"}, // a 0 in a date cell
        {5, "el lunes", "E2 de la hoja Captura debe tener una fecha y tiene el texto \"el lunes\""},
        {2, "#REF!", "B2 de la hoja Captura debe tener un número de empleado (entero, mayor que 0) y tiene el error #REF!"},
        // An employee number with a fraction is no employee: neither 12 nor 13.
        {2, 12.7, "B2 de la hoja Captura debe tener un número de empleado (entero, mayor que 0) y tiene el número 12.7"},
        // An error value in a comment is refused as in an amount, never stored as its text.
        {6, "#N/A", "F2 de la hoja Captura debe tener un texto y tiene el error #N/A"},
        // Digits parted by blanks are no number: no 23 units, no employee 10.
        {3, "2 3", "C2 de la hoja Captura debe tener un número y tiene el texto \"2 3\""},
        {2, "1 0", "B2 de la hoja Captura debe tener un número de empleado (entero, mayor que 0) y tiene el texto \"1 0\""},
    };
    const kv::payroll::DocumentoPrenomina doc({2026, 1, 10, 7});
    for (const Caso& c : casos) {
        QList<CeldaPrueba> celdas{{1, 1, "INICIOINSTRUCCIONES"}, {1, 2, "EMP"}, {1, 3, "CON5U"}, {1, 4, "CON6"}, {1, 5, "FEC5"},
                                  {1, 6, "COM5"}, {2, 2, 1}, {2, 3, 8}, {2, 4, 100}};
        celdas << CeldaPrueba{2, c.columna, c.valor};
        const QString archivo = kvtest::libroPrueba(dir.filePath("mal.xlsx"), {{"Captura", celdas}});
        ImportadorHoja imp = importador();
        imp.escribir = [&doc](const RenglonHoja& r) { return doc.importar(r, 4); };
        boxes().clear();
        const ResultadoHoja r = LectorInstrucciones(imp).leer(archivo, "Captura");
        EXPECT_EQ(r.fin, ResultadoHoja::Error) << c.celda.toStdString();
        EXPECT_EQ(r.error, "La celda " + c.celda + ": corríjala y vuelva a importar el libro.");
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS PRENOMINA]"), 0) << c.celda.toStdString();
    }

    // The same from formulas whose results LibreOffice saved in an .xls: TRUE() and NA() in the
    // units column were read as 0 and the row dropped.
    using C = kvtest::CeldaFods;
    for (const QString& formula : {QStringLiteral("=TRUE()"), QStringLiteral("=NA()")}) {
        QString error;
        const QString xls = kvtest::hechoPorLibreOffice("logico", {{"Captura", {
            {C{"INICIO INSTRUCCIONES"}, C{"EMP"}, C{"CON5U"}, C{"CON6"}},
            {C{}, C{"1"}, C{formula}, C{"100"}},
        }}}, "xls", &error);
        ASSERT_FALSE(xls.isEmpty()) << error.toStdString();
        boxes().clear();
        const ResultadoHoja r = LectorInstrucciones(importador()).leer(xls, "Captura");
        EXPECT_EQ(r.fin, ResultadoHoja::Error) << formula.toStdString();
        EXPECT_TRUE(r.error.startsWith("La celda C2 de la hoja Captura debe tener un número y tiene ")) << r.error.toStdString();
        EXPECT_TRUE(leidos.isEmpty());
    }
}

// A book whose formulas without results would visit more cells than the readers allow (on its
// second sheet, after a sheet that reads) stops the reading naming the book, .xls or .xlsx: that
// sheet is never passed over as an empty one.
TEST_P(CapturaHojaTest, ABookRefusedForWhatItsFormulasCostStopsTheReading)
{
    empleado(1);
    QList<kvtest::CeldaXls> primera{{1, 1, "INICIOINSTRUCCIONES", {}}, {1, 2, "EMP", {}}, {1, 3, "CON1", {}}, {2, 2, 1.0, {}}, {2, 3, 5.0, {}}};
    const QString xls = dir.filePath("pesada.xls");
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each sheet holds its ranges' far corner: a range is worked out over the cells its sheet holds.
    f.write(kvtest::libroXls({{"Captura", primera},
                              {"Pesada", {{1, 20, {}, kvtest::sumaXls(QList<kvtest::RangoXls>(20, {1, 1, 62500, 16}))}, {62500, 16, 1.0, {}}}}}));
    f.close();
    QStringList rangos;
    for (int k = 0; k < 20; ++k) rangos << "A2:J100001";
    const QString xlsx = dir.filePath("pesada.xlsx");
    const QByteArray ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    const QByteArray tipo = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
    ASSERT_TRUE(kvtest::escribeZip(xlsx, {
        {"xl/workbook.xml", "<workbook " + ns + R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Captura" sheetId="1" r:id="rId1"/><sheet name="Pesada" sheetId="2" r:id="rId2"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" + tipo + R"(" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type=")" + tipo + R"(" Target="worksheets/sheet2.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", "<worksheet " + ns + R"(><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>INICIOINSTRUCCIONES</t></is></c><c r="B1" t="inlineStr"><is><t>EMP</t></is></c><c r="C1" t="inlineStr"><is><t>CON1</t></is></c></row><row r="2"><c r="B2"><v>1</v></c><c r="C2"><v>5</v></c></row></sheetData></worksheet>)"},
        {"xl/worksheets/sheet2.xml", "<worksheet " + ns + R"(><sheetData><row r="1"><c r="A1"><f>SUM()" + rangos.join(',').toUtf8() + ")</f></c></row><row r=\"100001\"><c r=\"J100001\"><v>1</v></c></row></sheetData></worksheet>"},
    }));
    for (const QString& archivo : {xls, xlsx}) {
        leidos.clear();
        boxes().clear();
        const ResultadoHoja r = LectorInstrucciones(importador()).leer(archivo, "Captura");
        EXPECT_EQ(r.fin, ResultadoHoja::Error) << archivo.toStdString();
        EXPECT_EQ(r.error, "El libro '" + archivo + "' tiene fórmulas sin resultado guardado que recorren demasiadas celdas para "
                                                    "calcularlas: ábralo y guárdelo en su hoja de cálculo.");
        // The .xls is tried whole before anything is taken from it.
        if (archivo == xls) {
            EXPECT_TRUE(leidos.isEmpty());
        }
    }
}

KV_DB_TEST_SUITE(CapturaHojaTest);
