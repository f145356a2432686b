// What a cell of a book holds for an import, decided in one place: cells of every kind a reader
// gives against each kind a column expects.
#include "common/QtPrinters.h"
#include "core/CeldaImport.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using kv::CeldaImport;

// A number written as text is read one way by every import: blanks only around it. Digits
// parted by blanks ("2 3" in a days column, "1 0" in an employee column) are no 23 and no 10.
TEST(CeldaImport, ANumberWrittenAsTextHasBlanksOnlyAroundIt)
{
    const struct { const char* texto; bool numero; double valor; } casos[] = {
        {" 2 ", true, 2},       {"\t7\u00a0", true, 7}, {"+.5", true, 0.5},   {"-2e3", true, -2000}, {"5.", true, 5},
        {"0017", true, 17},     {"1E+2", true, 100},
        {"2 3", false, 0},      {"1 0", false, 0},      {"1 000", false, 0},  {"1\u00a0000", false, 0}, {"- 4", false, 0},
        {"1,5", false, 0},      {"1.2.3", false, 0},    {"12e", false, 0},    {"12 horas", false, 0},  {"", false, 0},
        {".", false, 0},        {"e5", false, 0},       {"0x1A", false, 0},   {"inf", false, 0},       {"1e999", false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        double v = -1;
        EXPECT_EQ(CeldaImport::numeroDeTexto(QString::fromUtf8(c.texto), v), c.numero);
        EXPECT_EQ(v, c.numero ? c.valor : -1.0) << "a text that is no number leaves the value alone";
        // The cell reading is the same: a number, or a refusal that names the cell and the text.
        const CeldaImport celda = CeldaImport::leer(QString::fromUtf8(c.texto), CeldaImport::EsperaNumero, {"H", 3, 6});
        if (QString::fromUtf8(c.texto).trimmed().isEmpty()) continue;
        EXPECT_EQ(celda.rechazada(), !c.numero) << celda.rechazo.toStdString();
        if (!c.numero) {
            EXPECT_TRUE(celda.rechazo.startsWith("La celda F3 de la hoja H debe tener un número y tiene el texto")) << celda.rechazo.toStdString();
        }
    }
}

// A word in an employee column is a row of another kind; a text that begins as a number is none.
TEST(CeldaImport, AWordIsATextThatDoesNotBeginAsANumber)
{
    const struct { QVariant valor; bool palabra; } casos[] = {
        {QString("Total"), true},  {QString(" Empleado "), true}, {QString("Total 2024"), true}, {QString("-"), true},
        {QString("N/A"), true},    {QString("2 3"), false},       {QString("12 horas"), false},  {QString("-4"), false},
        {QString(".5"), false},    {QString("   "), false},        {QString("#N/A"), false},      {12.0, false},
        {true, false},             {QVariant(), false},
    };
    for (const auto& c : casos) EXPECT_EQ(CeldaImport::esPalabra(c.valor), c.palabra) << c.valor.toString().toStdString();
}

// Where a word in the employee column ends a sheet's data: under the rows read, with nothing but
// words down to the first empty row; above every employee, or with employees below, it is refused.
TEST(CeldaImport, AWordUnderTheDataEndsIt)
{
    const struct {
        std::vector<QVariant> columna; // from row 2
        int fila;                       // the word's row
        bool conDatos;
        bool fin;
    } casos[] = {
        {{101, 102, QString("Total"), QVariant(), 103}, 4, true, true},
        {{101, QString("Total"), QString("Firma")}, 3, true, true},
        {{101, QString("Juan"), 102}, 3, true, false},
        {{101, QString("Total"), QString("Firma"), QString("2 3")}, 3, true, false},
        {{QString("Juan"), QString("Ana"), QString("Luis")}, 2, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        int leidas = 0;
        kv::FinDeDatos fin([&](int f) {
            ++leidas;
            return f - 2 < int(c.columna.size()) ? c.columna[size_t(f - 2)] : QVariant();
        }, 100000);
        EXPECT_EQ(fin.palabraFinal(c.fila, c.conDatos), c.fin);
        EXPECT_LE(leidas, int(c.columna.size()) + 1) << "looks no further than the first empty row";
    }
    // Where the data ends only at several empty rows in a row, an employee past fewer is still data.
    const std::vector<QVariant> hueco{101, QString("Total"), QVariant(), QVariant(), 102, QString("Total"), QVariant(), QString("Firma"),
                                      QVariant(), QVariant(), QVariant(), 103};
    const auto celda = [&](int f) { return f - 2 < int(hueco.size()) ? hueco[size_t(f - 2)] : QVariant(); };
    EXPECT_FALSE(kv::FinDeDatos(celda, 100, 3).palabraFinal(3, true));
    EXPECT_TRUE(kv::FinDeDatos(celda, 100, 3).palabraFinal(7, true));
    EXPECT_TRUE(kv::FinDeDatos(celda, 100).palabraFinal(3, true));
    // Words one after another under the data: each row below is looked at once.
    std::vector<QVariant> columna{7};
    for (int i = 0; i < 2000; ++i) columna.push_back(QString("nota"));
    columna.push_back(8);
    int leidas = 0;
    kv::FinDeDatos fin([&](int f) {
        ++leidas;
        return f - 2 < int(columna.size()) ? columna[size_t(f - 2)] : QVariant();
    }, 100000);
    for (int f = 3; f < 2003; ++f) EXPECT_FALSE(fin.palabraFinal(f, true)) << f;
    EXPECT_EQ(leidas, 2000);
}

// What a sheet did not import is told once: the first lines and how many more.
TEST(CeldaImport, TheRowsNotImportedAreToldOnce)
{
    EXPECT_EQ(CeldaImport::resumen({}), QString());
    EXPECT_EQ(CeldaImport::resumen({"La celda A2"}), "No se importó 1 renglón:\nLa celda A2");
    QStringList l;
    for (int f = 2; f <= 9; ++f) l << QString("La celda A%1").arg(f);
    EXPECT_EQ(CeldaImport::resumen(l), "No se importaron 8 renglones:\nLa celda A2\nLa celda A3\nLa celda A4\nLa celda A5\n"
                                       "La celda A6\n... y 3 más.");
    // A book refused whole tells its refusals the same way, without the count of rows left out.
    EXPECT_EQ(CeldaImport::primeras(l.mid(0, 2), 5, "\n\n"), "La celda A2\n\nLa celda A3");
    EXPECT_EQ(CeldaImport::primeras(l, 2, "\n\n"), "La celda A2\n\nLa celda A3\n\n... y 6 más.");
    // The rows an import stored, named whole and short.
    const struct { QList<int> filas; const char* texto; } renglones[] = {
        {{}, ""}, {{2}, "2"}, {{2, 3}, "2 y 3"}, {{2, 3, 4}, "2 a 4"}, {{2, 5}, "2 y 5"}, {{2, 3, 4, 6, 9, 10}, "2 a 4, 6, 9 y 10"},
    };
    for (const auto& c : renglones) EXPECT_EQ(CeldaImport::renglones(c.filas), c.texto);
}

TEST(CeldaImport, EachCellAgainstWhatItsColumnExpects)
{
    struct Caso {
        QVariant valor;
        CeldaImport::Espera espera;
        CeldaImport::Clase clase;
        QVariant leido;  // the number, day, time or text read; for a refusal, the words found in its line
    };
    const QDate dia(2026, 3, 16);
    const Caso casos[] = {
        {QVariant(), CeldaImport::EsperaNumero, CeldaImport::Vacia, QVariant()},
        {QString("   "), CeldaImport::EsperaDia, CeldaImport::Vacia, QVariant()},
        {617.25, CeldaImport::EsperaNumero, CeldaImport::Numero, 617.25},
        {QString(" 1234.5 "), CeldaImport::EsperaNumero, CeldaImport::Numero, 1234.5},
        {QString("1 234.5"), CeldaImport::EsperaNumero, CeldaImport::Rechazada, "el texto \"1 234.5\""},
        {QString("-2e3"), CeldaImport::EsperaNumero, CeldaImport::Numero, -2000.0},
        // What the sender never meant as a number is refused, never read as 0 or as a part of it.
        {true, CeldaImport::EsperaNumero, CeldaImport::Rechazada, "el valor lógico VERDADERO"},
        {false, CeldaImport::EsperaNumero, CeldaImport::Rechazada, "el valor lógico FALSO"},
        {QString("#N/A"), CeldaImport::EsperaNumero, CeldaImport::Rechazada, "el error #N/A"},
        {QString("#div/0!"), CeldaImport::EsperaNumero, CeldaImport::Rechazada, "el error #DIV/0!"},
        {QString("12 horas"), CeldaImport::EsperaNumero, CeldaImport::Rechazada, "el texto \"12 horas\""},
        {QString("abc"), CeldaImport::EsperaNumero, CeldaImport::Rechazada, "el texto \"abc\""},
        {QVariant(dia), CeldaImport::EsperaNumero, CeldaImport::Rechazada, "la fecha 16/03/2026"},
        {QTime(8, 30), CeldaImport::EsperaNumero, CeldaImport::Rechazada, "la hora 08:30:00"},
        {std::numeric_limits<double>::infinity(), CeldaImport::EsperaNumero, CeldaImport::Rechazada, "un número fuera de rango"},
        // Days.
        {QVariant(dia), CeldaImport::EsperaDia, CeldaImport::Dia, dia},
        {QDateTime(dia, QTime(7, 0)), CeldaImport::EsperaDia, CeldaImport::Dia, dia},
        {QString("16/3/2026"), CeldaImport::EsperaDia, CeldaImport::Dia, dia},
        {QString("2026-03-16"), CeldaImport::EsperaDia, CeldaImport::Dia, dia},
        {QString("16/03/26"), CeldaImport::EsperaDia, CeldaImport::Dia, dia},
        {QVariant(QDate(1900, 1, 1)), CeldaImport::EsperaDia, CeldaImport::Dia, QDate(1900, 1, 1)},
        {QVariant(QDate(1899, 12, 31)), CeldaImport::EsperaDia, CeldaImport::Rechazada, "la fecha 31/12/1899, anterior a 1900"},
        {QString("30/12/1899"), CeldaImport::EsperaDia, CeldaImport::Rechazada, "anterior a 1900"},
        {QString("31/02/2026"), CeldaImport::EsperaDia, CeldaImport::Rechazada, "el texto \"31/02/2026\""},
        {true, CeldaImport::EsperaDia, CeldaImport::Rechazada, "el valor lógico VERDADERO"},
        {QString("#VALUE!"), CeldaImport::EsperaDia, CeldaImport::Rechazada, "el error #VALUE!"},
        {0.0, CeldaImport::EsperaDia, CeldaImport::Rechazada, "el número 0"}, // a 0 in a date cell reads as its number
        {46097.0, CeldaImport::EsperaDia, CeldaImport::Rechazada, "el número 46097"},
        // A plain number taken as the spreadsheet's serial where the column allows it.
        {46097.0, CeldaImport::EsperaDiaOSerie, CeldaImport::Dia, dia},
        {59.0, CeldaImport::EsperaDiaOSerie, CeldaImport::Dia, QDate(1900, 2, 28)},
        {61.0, CeldaImport::EsperaDiaOSerie, CeldaImport::Dia, QDate(1900, 3, 1)},
        {60.0, CeldaImport::EsperaDiaOSerie, CeldaImport::Rechazada, "el 29/02/1900, un día que no existe"},
        {0.0, CeldaImport::EsperaDiaOSerie, CeldaImport::Rechazada, "el número 0, que no es ningún día"},
        {-3.0, CeldaImport::EsperaDiaOSerie, CeldaImport::Rechazada, "que no es ningún día"},
        // Times.
        {QTime(23, 59, 59), CeldaImport::EsperaHora, CeldaImport::Hora, QTime(23, 59, 59)},
        {QString("7:05"), CeldaImport::EsperaHora, CeldaImport::Hora, QTime(7, 5)},
        {QString("#N/A"), CeldaImport::EsperaHora, CeldaImport::Rechazada, "el error #N/A"},
        {QString("tarde"), CeldaImport::EsperaHora, CeldaImport::Rechazada, "el texto \"tarde\""},
        {true, CeldaImport::EsperaHora, CeldaImport::Rechazada, "el valor lógico VERDADERO"},
        // Texts take any cell as it shows, but an error value, which the sender never typed.
        {12.0, CeldaImport::EsperaTexto, CeldaImport::Texto, "12"},
        {QVariant(dia), CeldaImport::EsperaTexto, CeldaImport::Texto, "16/03/2026"},
        {QString("OF-9"), CeldaImport::EsperaTexto, CeldaImport::Texto, "OF-9"},
        {QString("#N/A"), CeldaImport::EsperaTexto, CeldaImport::Rechazada, "debe tener un texto y tiene el error #N/A"},
        // An employee number is whole, written as a number or as text: 12.7 is neither 12 nor 13.
        {12.0, CeldaImport::EsperaEmpleado, CeldaImport::Numero, 12.0},
        {QString(" 12 "), CeldaImport::EsperaEmpleado, CeldaImport::Numero, 12.0},
        {0.0, CeldaImport::EsperaEmpleado, CeldaImport::Numero, 0.0},
        {2147483647.0, CeldaImport::EsperaEmpleado, CeldaImport::Numero, 2147483647.0},
        {12.7, CeldaImport::EsperaEmpleado, CeldaImport::Rechazada, "un número de empleado (entero, mayor que 0) y tiene el número 12.7"},
        {QString("12.7"), CeldaImport::EsperaEmpleado, CeldaImport::Rechazada, "el texto \"12.7\""},
        {-3.0, CeldaImport::EsperaEmpleado, CeldaImport::Rechazada, "el número -3"},
        {3e10, CeldaImport::EsperaEmpleado, CeldaImport::Rechazada, "el número 30000000000"},
        {QString("Juan5"), CeldaImport::EsperaEmpleado, CeldaImport::Rechazada, "el texto \"Juan5\""},
        {true, CeldaImport::EsperaEmpleado, CeldaImport::Rechazada, "el valor lógico VERDADERO"},
        // A year is a year, never a day's serial.
        {2026.0, CeldaImport::EsperaAnio, CeldaImport::Numero, 2026.0},
        {QString("2026"), CeldaImport::EsperaAnio, CeldaImport::Numero, 2026.0},
        {46083.0, CeldaImport::EsperaAnio, CeldaImport::Rechazada, "debe tener un año y tiene el número 46083"},
        {60.0, CeldaImport::EsperaAnio, CeldaImport::Rechazada, "el número 60"},
        {2026.5, CeldaImport::EsperaAnio, CeldaImport::Rechazada, "el número 2026.5"},
        {QVariant(dia), CeldaImport::EsperaAnio, CeldaImport::Rechazada, "la fecha 16/03/2026"},
    };
    const CeldaImport::Lugar lugar{"Semana 1", 5, 3};
    for (const Caso& k : casos) {
        const CeldaImport c = CeldaImport::leer(k.valor, k.espera, lugar);
        SCOPED_TRACE(k.valor.toString().toStdString() + " / " + std::to_string(k.espera));
        ASSERT_EQ(c.clase, k.clase);
        switch (c.clase) {
        case CeldaImport::Numero: EXPECT_EQ(c.numero, k.leido.toDouble()); break;
        case CeldaImport::Dia: EXPECT_EQ(c.dia, k.leido.toDate()); break;
        case CeldaImport::Hora: EXPECT_EQ(c.hora, k.leido.toTime()); break;
        case CeldaImport::Texto: EXPECT_EQ(c.texto, k.leido.toString()); break;
        case CeldaImport::Rechazada:
            EXPECT_TRUE(c.rechazo.startsWith("La celda C5 de la hoja Semana 1 debe tener ")) << c.rechazo.toStdString();
            EXPECT_TRUE(c.rechazo.contains(k.leido.toString())) << c.rechazo.toStdString();
            break;
        case CeldaImport::Vacia: break;
        }
    }
}

// A plain number taken as a day is the serial of the book's own date system: the same number
// names a day four years and a day later in a book that counts from 1904, where 60 is a day too.
TEST(CeldaImport, ASerialIsADayOfTheBooksDateSystem)
{
    const struct {
        double serie;
        bool de1904;
        QDate dia; // invalid: refused
    } casos[] = {
        {46097.0, false, QDate(2026, 3, 16)}, {44635.0, true, QDate(2026, 3, 16)}, {60.0, true, QDate(1904, 3, 1)},
        {60.0, false, QDate()},                {0.0, true, QDate()},                {-1.0, true, QDate()},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::to_string(k.serie) + (k.de1904 ? " 1904" : " 1900"));
        const CeldaImport c = CeldaImport::leer(k.serie, CeldaImport::EsperaDiaOSerie, {"H", 2, 5, k.de1904});
        EXPECT_EQ(c.rechazada(), !k.dia.isValid()) << c.rechazo.toStdString();
        EXPECT_EQ(c.dia, k.dia);
    }
}

TEST(CeldaImport, AFormulaWithoutAKnownValueIsRefusedWithTheReadersLine)
{
    const CeldaImport c = CeldaImport::leer(QVariant(), CeldaImport::EsperaTexto, {"H", 2, 1}, "La celda A2 de la hoja H tiene una fórmula");
    EXPECT_TRUE(c.rechazada());
    EXPECT_EQ(c.rechazo, "La celda A2 de la hoja H tiene una fórmula");
    // A book of one sheet names the cell alone.
    EXPECT_TRUE(CeldaImport::leer(true, CeldaImport::EsperaNumero, {QString(), 2, 28}).rechazo.startsWith("La celda AB2 debe tener un número"));
}

TEST(CeldaImport, ADayOfABookIsNoEarlierThan1900)
{
    EXPECT_FALSE(CeldaImport::esDiaDeLibro(QDate(1899, 12, 31)));
    EXPECT_FALSE(CeldaImport::esDiaDeLibro(QDate()));
    EXPECT_TRUE(CeldaImport::esDiaDeLibro(QDate(1900, 1, 1)));
}

// The error values the readers give, however the sender typed them, are errors and no text;
// the error list is the readers' own (a formula over such a cell is an error too).
TEST(CeldaImport, ErrorValuesAreNoTextOfTheSender)
{
    const struct { QVariant valor; bool error; bool texto; } casos[] = {
        {QString("#N/A"), true, false},        {QString(" #n/a "), true, false}, {QString("#GETTING_DATA"), true, false},
        {QString("#DIV/0!"), true, false},     {QString("#nada"), false, true},  {QString("N/A"), false, true},
        {QString("abc"), false, true},         {12.0, false, false},            {true, false, false},
        {QVariant(QDate(2026, 3, 16)), false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        EXPECT_EQ(CeldaImport::esError(c.valor.toString()), c.error);
        EXPECT_EQ(CeldaImport::esTexto(c.valor), c.texto);
    }
}
