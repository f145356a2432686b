// What a cell of a book holds for an import, decided in one place: cells of every kind a reader
// gives against each kind a column expects.
#include "common/QtPrinters.h"
#include "core/CeldaImport.h"

#include <gtest/gtest.h>
#include <limits>

using kv::CeldaImport;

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
        {QString(" 1 234.5 "), CeldaImport::EsperaNumero, CeldaImport::Numero, 1234.5},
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
        // Texts take any cell as it shows.
        {12.0, CeldaImport::EsperaTexto, CeldaImport::Texto, "12"},
        {QVariant(dia), CeldaImport::EsperaTexto, CeldaImport::Texto, "16/03/2026"},
        {QString("OF-9"), CeldaImport::EsperaTexto, CeldaImport::Texto, "OF-9"},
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
