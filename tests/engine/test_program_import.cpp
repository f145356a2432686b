// Shift programming import from Excel: the schedule list, the weekday and date columns, and a
// workbook that is imported whole or not at all.
#include "test_shift_fixture.h"
#include "common/LectoresExternos.h"

#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/XlsxWriter.h"
#include "engine/ImportarTurnos.h"

#include <QTemporaryDir>

// Its own namespace: the test program compiles its files in batches.
namespace prueba_importar {

using namespace ImportarTurnos;
using ImportarTurnos::Horario; // over the schedule tests' fixture of the same name

// A mask has seven letters, Monday first, with "S" on the rest days, so "sab,dom" marks the last
// two and gives "NNNNNSS". An empty mask means the text was refused as a whole: one unknown or
// empty name is enough, so "sab," gives nothing rather than Saturday alone. This test is a plain
// TEST because it calls the parsing functions without a database.
TEST(ProgramImport, WeekdayNamesAccentsAndBlanks)
{
    struct Caso {
        const char* texto;
        const char* mascara;
    };
    // These pairs fix what the parser tolerates: either case, accents present or absent, spaces
    // around a name, and days in any order. "dom,lun" gives "SNNNNNS", since the mask follows the
    // week and not the order typed.
    const Caso casos[] = {
        {"sab,dom", "NNNNNSS"},    {"Miercoles", "NNSNNNN"}, {"Miércoles", "NNSNNNN"}, {"Sábado", "NNNNNSN"},
        {"sab, dom", "NNNNNSS"},   {" LUNES ", "SNNNNNN"},   {"dom,lun", "SNNNNNS"},   {"xyz", ""},
        {"sab,", ""},              {"", ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(mascaraDias(QString::fromUtf8(c.texto)), QString::fromUtf8(c.mascara)) << c.texto;
    // Text dates are read day first, so this is 4 March and not 3 April. The refusals that follow
    // cover another layout and a day that the month does not have.
    EXPECT_EQ(fechaTexto(QStringLiteral("04/03/2024")), QDate(2024, 3, 4));
    EXPECT_FALSE(fechaTexto(QStringLiteral("2024-03-04")).isValid());
    EXPECT_FALSE(fechaTexto(QStringLiteral("31/02/2024")).isValid());
    EXPECT_FALSE(fechaTexto(QStringLiteral("31/12/1899")).isValid()); // a day before 1900 is no date

    // Entries are separated by "|", and within an entry the name and its shift number by ",".
    const QList<Horario> l = parseLista(QStringLiteral("A,1|B,2"));
    ASSERT_EQ(l.size(), 2);
    // The lookup ignores case and answers with the shift number, or 0 when the name is not in the
    // list. A listed schedule whose number is 0 therefore looks the same as a missing one.
    EXPECT_EQ(buscarHorario(l, QStringLiteral("b")), 2);
    EXPECT_EQ(buscarHorario(l, QStringLiteral("C")), 0);
    // The copy is needed because l is const. A blank entry is written as a lone comma and must
    // come back as an entry, so the list still has three after the round trip.
    EXPECT_EQ(textoLista(QList<Horario>(l) << Horario{}), QStringLiteral("A,1|B,2|,"));
    EXPECT_EQ(parseLista(QStringLiteral("A,1|B,2|,")).size(), 3);
}

// Gives the import tests a temporary folder, a list of schedules and a builder of small workbooks,
// on top of the shift database fixture. Tests that need other cell types or formulas write their
// own file in the same folder.
class ProgramImportDb : public ShiftsDbTest {
protected:
    QTemporaryDir dir;
    // "Cero" is in the list on purpose with number 0, the value that the lookup also returns for
    // an unknown name. The import has to refuse it as not registered.
    QList<Horario> lista{{QStringLiteral("Matutino"), 3}, {QStringLiteral("Nocturno"), 5}, {QStringLiteral("Cero"), 0}};

    // A workbook with a notes sheet and schedule sheets of rows {A, C, D, E}.
    QString libro(const QList<QStringList>& hoja1, const QList<QStringList>& hoja2 = {}, bool encabezadoE = true)
    {
        // The name is the same on every call, so a second call within a test replaces the workbook
        // that an earlier returned path points to. Import a workbook before building the next one.
        const QString file = dir.filePath(QStringLiteral("turnos.xlsx"));
        QFile::remove(file);
        XlsxWriter w(file);
        // This sheet has none of the schedule headings. The import must pass over it, neither
        // refusing the workbook because of it nor counting its row in the progress.
        w.addSheet(QStringLiteral("Notas"));
        w.setCell(1, 1, QStringLiteral("Instrucciones"));
        int n = 0;
        for (const QList<QStringList>& hoja : {hoja1, hoja2}) {
            // The first schedule sheet is written even without rows, the second only when it has
            // some. The counter also numbers the sheet names that the refusal messages quote.
            if (++n == 2 && hoja.isEmpty()) break;
            w.addSheet(QStringLiteral("Horarios %1").arg(n));
            w.setCell(1, 1, QStringLiteral("Empleado"));
            w.setCell(1, 3, QStringLiteral("Fecha"));
            w.setCell(1, 4, QStringLiteral("Descanso"));
            // Only the heading can be left out. The rows below still get their schedule in column
            // E, so a refusal can come from the empty heading alone.
            if (encabezadoE) w.setCell(1, 5, QStringLiteral("Horario"));
            int r = 2;
            for (const QStringList& f : hoja) {
                // value() gives an empty string past the end of the list, so a row may be shorter
                // than four texts. Column B is left unwritten.
                w.setCell(r, 1, f.value(0));
                // The marker asks for a real date cell, 11 March 2024, where the other rows hold
                // the date as text. It lets one workbook cover both forms.
                if (f.value(1) == QStringLiteral("FECHA-CELDA")) w.setCell(r, 3, QDate(2024, 3, 11));
                else w.setCell(r, 3, f.value(1));
                w.setCell(r, 4, f.value(2));
                w.setCell(r, 5, f.value(3));
                ++r;
            }
        }
        // A fatal ASSERT cannot be used here, because it returns without a value and this method
        // returns a QString.
        EXPECT_TRUE(w.save()) << w.error().toStdString();
        return file;
    }
};

// The rows mix what a valid workbook may hold: names in other case, an empty row between data
// rows, text and cell dates, and a second sheet. For 106 on 4 March, Wednesday is replaced by the
// later Saturday row, so "NNNNNSN 5" is the one row kept for that date.
TEST_P(ProgramImportDb, ValidWorkbookIsImportedWhole)
{
    addEmployee(105);
    addEmployee(106);
    const QString f = libro({{"105", "04/03/2024", "sab,dom", "MATUTINO"},
                             {"106", "04/03/2024", "Miércoles", "nocturno"},
                             {"106", "04/03/2024", "Sábado", "Nocturno"}, // same employee and date: overwrites
                             {"", "", "", ""},
                             {"106", "FECHA-CELDA", "sab, dom", "Matutino"}},
                            {{"105", "01/04/2024", "dom", "Matutino"}});
    // The 7 is the user number, which the last check finds in Mov_Usuario of the written rows.
    ASSERT_TRUE(Importar(f, lista, 7)) << shown();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Importación finalizada"));
    EXPECT_EQ(movs(105, true), (QStringList{"2024-03-04 NNNNNSS 3", "2024-04-01 NNNNNNS 3"}));
    EXPECT_EQ(movs(106, true), (QStringList{"2024-03-04 NNNNNSN 5", "2024-03-11 NNNNNSS 3"}));
    // The import also changes the employee record, setting both flags to 1 for the two employees
    // in the workbook.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NTURNOEMPLEADO = 1 AND NDESCVARIABLE = 1")), 2);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Mov_Usuario FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 105 LIMIT 1")).toInt(), 7);
}

// Of the seven rows only the first is valid, and it must not be written either. The other six each
// fail for one reason: employee, schedule, date layout, rest day, schedule number 0, and a date
// before 1900.
TEST_P(ProgramImportDb, EveryRefusalIsToldAndNothingIsWritten)
{
    addEmployee(105);
    const QString f = libro({{"105", "04/03/2024", "sab,dom", "Matutino"},
                             {"999", "04/03/2024", "dom", "Matutino"},
                             {"105", "05/03/2024", "dom", "Vespertino"},
                             {"105", "2024-03-06", "dom", "Matutino"},
                             {"105", "07/03/2024", "feriado", "Matutino"},
                             {"105", "08/03/2024", "dom", "Cero"},
                             {"105", "30/12/1899", "dom", "Matutino"}});
    EXPECT_FALSE(Importar(f, lista, 1));
    // One box gathers the refusals; a box for each bad row would fail here.
    ASSERT_EQ(boxes().prompts().size(), 1);
    const QString m = boxes().prompts().first();
    // The number after "celda:" is the sheet row. Employee 999 is the second data row and the
    // heading takes row 1, so it is 3.
    EXPECT_TRUE(m.contains(QStringLiteral("el empleado 999 no existe, favor de verificar.\nHoja Horarios 1, celda: 3"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("el horario Vespertino no está registrado"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("la fecha 2024-03-06 no es válida"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("el día de descanso feriado no es válido"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("el horario Cero no está registrado"))) << m.toStdString();
    // Told once: the first five refusals and how many more.
    EXPECT_FALSE(m.contains(QStringLiteral("la fecha 30/12/1899 no es válida"))) << m.toStdString();
    // Six refusals less the five shown leave 1.
    EXPECT_TRUE(m.endsWith(QStringLiteral("\n\n... y 1 más."))) << m.toStdString();
    EXPECT_TRUE(movs(105).isEmpty());

    boxes().clear();
    EXPECT_FALSE(Importar(libro({{"105", "04/03/2024", "dom", "Matutino"}}, {}, false), lista, 1));
    EXPECT_TRUE(boxes().prompts().first().contains(QStringLiteral("columna E del primer renglón está vacía")));
    boxes().clear();
    EXPECT_FALSE(Importar(QString(), lista, 1));
    EXPECT_EQ(boxes().prompts().first(), QStringLiteral("No ha seleccionado el archivo a importar"));
    EXPECT_TRUE(movs(105).isEmpty());
}

// A word in the employee column under the rows (a "Total" line, a signature), with only words
// and empty rows below it, ends the sheet's data; above the rows, among them, or with an employee
// below it past fewer than five empty rows, it is refused by name and nothing is written.
TEST_P(ProgramImportDb, AWordUnderTheRowsEndsThemAndOneAmongThemIsRefused)
{
    addEmployee(105);
    addEmployee(106);
    const QStringList r105{"105", "04/03/2024", "dom", "Matutino"}, r106{"106", "11/03/2024", "sab", "Nocturno"}, vacio{"", "", "", ""};
    const auto palabra = [](const char* p) { return QStringList{QString::fromUtf8(p), "", "", ""}; };
    // Row 1 holds the headings, so the first entry of filas is sheet row 2. In the second case
    // "Total" is on row 4, rows 5 to 9 are empty and 999 is on row 10. That employee does not
    // exist, so reading that far would turn the import into a refusal. In the last case only two
    // empty rows separate "Total" from 106, so the word counts as being among the data.
    const struct {
        QList<QStringList> filas;
        const char* refusal; // empty: imported
    } casos[] = {
        {{r105, r106, palabra("Total"), vacio, palabra("Elaboró: Juan")}, ""},
        {{r105, r106, palabra("Total"), vacio, vacio, vacio, vacio, vacio, QStringList{"999", "", "", ""}}, ""}, // past five empty rows: not read
        {{palabra("Total"), r105, r106}, "el empleado Total no existe, favor de verificar.\nHoja Horarios 1, celda: 2"},
        {{r105, palabra("Juan"), r106}, "el empleado Juan no existe, favor de verificar.\nHoja Horarios 1, celda: 3"},
        {{r105, palabra("Total"), vacio, vacio, r106}, "el empleado Total no existe, favor de verificar.\nHoja Horarios 1, celda: 3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.refusal);
        // The cases share one database, so rows imported by an earlier case would spoil the checks
        // of a later one.
        cnn().execute(QStringLiteral("DELETE FROM [MOVIMIENTOS DESCANSOS]"));
        boxes().clear();
        const bool importado = Importar(libro(c.filas), lista, 1);
        // An empty refusal text marks the cases that must be imported.
        if (*c.refusal == 0) {
            EXPECT_TRUE(importado) << shown();
            EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Importación finalizada")});
            EXPECT_EQ(movs(105, true), QStringList{"2024-03-04 NNNNNNS 3"});
            EXPECT_EQ(movs(106, true), QStringList{"2024-03-11 NNNNNSN 5"});
        } else {
            EXPECT_FALSE(importado);
            ASSERT_EQ(boxes().prompts().size(), 1);
            EXPECT_TRUE(boxes().prompts().first().contains(QString::fromUtf8(c.refusal))) << shown();
            EXPECT_TRUE(movs(105).isEmpty());
        }
    }
}

// A logical value, an error, or a number that is no day in the employee or the date column, or
// an employee that is no whole number, is told naming the cell, with the other refusals; nothing
// is written.
TEST_P(ProgramImportDb, ACellOfTheWrongKindIsToldNamingIt)
{
    addEmployee(105);
    const QString file = dir.filePath(QStringLiteral("tipos.xlsx"));
    {
        XlsxWriter w(file);
        w.addSheet(QStringLiteral("Horarios"));
        const QVariantList titulos{QStringLiteral("Empleado"), QString(), QStringLiteral("Fecha"), QStringLiteral("Descanso"), QStringLiteral("Horario")};
        // The first list is the heading row, and each row after it has one wrong cell, in column C
        // for the first three and in column A for the rest. Employee 105 exists and the other
        // values are valid, so each message can only come from that cell.
        const QList<QVariantList> filas{titulos,
                                        {105, QString(), true, QStringLiteral("dom"), QStringLiteral("Matutino")},
                                        {105, QString(), QStringLiteral("#N/A"), QStringLiteral("dom"), QStringLiteral("Matutino")},
                                        {105, QString(), 45355.0, QStringLiteral("dom"), QStringLiteral("Matutino")},
                                        {false, QString(), QDate(2024, 3, 4), QStringLiteral("dom"), QStringLiteral("Matutino")},
                                        {QStringLiteral("10 5"), QString(), QDate(2024, 3, 4), QStringLiteral("dom"), QStringLiteral("Matutino")},
                                        {105.4, QString(), QDate(2024, 3, 4), QStringLiteral("dom"), QStringLiteral("Matutino")}};
        // The lists count from 0 and the sheet from 1, so filas[1][2] lands in C2, the first cell
        // named in the messages below.
        for (int r = 0; r < filas.size(); ++r)
            for (int c = 0; c < filas[r].size(); ++c) w.setCell(r + 1, c + 1, filas[r][c]);
        ASSERT_TRUE(w.save()) << w.error().toStdString();
    }
    EXPECT_FALSE(Importar(file, lista, 1));
    ASSERT_EQ(boxes().prompts().size(), 1);
    const QString m = boxes().prompts().first();
    for (const char* linea : {"La celda C2 de la hoja Horarios debe tener una fecha y tiene el valor lógico VERDADERO",
                              "La celda C3 de la hoja Horarios debe tener una fecha y tiene el error #N/A",
                              "La celda C4 de la hoja Horarios debe tener una fecha y tiene el número 45355",
                              "La celda A5 de la hoja Horarios debe tener un número de empleado (entero, mayor que 0) y tiene el valor lógico FALSO",
                              "La celda A6 de la hoja Horarios debe tener un número de empleado (entero, mayor que 0) y tiene el texto \"10 5\""})
        EXPECT_TRUE(m.contains(QString::fromUtf8(linea))) << linea << "\n" << m.toStdString();
    // Past the five the box shows: an employee with a fraction is no employee, never 105.
    QList<ImportarTurnos::Fila> leidas;
    QStringList errores;
    // Validar hands back the complete list of refusals, while the box stops at five. The sixth, at
    // index 5, can only be checked this way. Were 105.4 cut or rounded to 105, it would match an
    // existing employee and be accepted without a word.
    EXPECT_FALSE(Validar(file, lista, &leidas, &errores));
    // value() returns an empty string when the list is shorter, so a missing refusal fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(errores.value(5), "La importación no puede continuar: La celda A7 de la hoja Horarios debe tener un número de empleado (entero, "
                                "mayor que 0) y tiene el número 105.4: corríjala y vuelva a importar el libro.");
    EXPECT_TRUE(movs(105).isEmpty());
}

// Cells that are formulas without results (as openpyxl writes them): simple ones are worked out;
// another is told with the other refusals, and nothing is written.
TEST_P(ProgramImportDb, FormulasWithoutResultsAreWorkedOutOrTold)
{
    addEmployee(105);
    const QString f = dir.filePath(QStringLiteral("formulas.xlsx"));
    QString error;
    // The employee comes from a sum, 100+5, and the date from DATE with a day format on the cell.
    // Both must be worked out by the import, as the file holds only the formulas.
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(f, {{"Horarios", {
        {"A1", "Empleado", {}}, {"C1", "Fecha", {}}, {"D1", "Descanso", {}}, {"E1", "Horario", {}},
        {"A2", "=100+5", {}}, {"C2", "=DATE(2024,3,4)", "dd/mm/yyyy"}, {"D2", "dom", {}}, {"E2", "Matutino", {}},
    }}}, &error)) << error.toStdString();
    ASSERT_TRUE(Importar(f, lista, 1)) << shown();
    EXPECT_EQ(movs(105, true), QStringList{"2024-03-04 NNNNNNS 3"});

    const QString g = dir.filePath(QStringLiteral("sin.xlsx"));
    // Row 2 is valid and row 3 has a formula that the import does not work out. The refusal of row
    // 3 must hold back row 2 as well.
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(g, {{"Horarios", {
        {"A1", "Empleado", {}}, {"C1", "Fecha", {}}, {"D1", "Descanso", {}}, {"E1", "Horario", {}},
        {"A2", 105, {}}, {"C2", "11/03/2024", {}}, {"D2", "dom", {}}, {"E2", "Matutino", {}},
        {"A3", "=LOOKUP(1,A1:A2)", {}}, {"C3", "18/03/2024", {}}, {"D3", "dom", {}}, {"E3", "Matutino", {}},
    }}}, &error)) << error.toStdString();
    boxes().clear();
    EXPECT_FALSE(Importar(g, lista, 1));
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().first().contains("La celda A3 de la hoja Horarios tiene una fórmula sin resultado guardado, porque el programa que hizo el libro no calcula sus fórmulas: abra el libro en una hoja de cálculo y guárdelo desde ahí, que así guarda sus resultados.")) << shown();
    // The one row is that of 4 March from the first workbook; 11 March was not added.
    EXPECT_EQ(movs(105).size(), 1);
}

TEST_P(ProgramImportDb, ProgressAdvancesPerRowWhileCheckingAndWhileWriting)
{
    addEmployee(105);
    addEmployee(106);
    // Sheet 1: header and 3 rows; sheet 2: header, 2 rows; the notes sheet is not counted.
    const QString f = libro({{"105", "04/03/2024", "dom", "Matutino"},
                             {"106", "04/03/2024", "sab", "Nocturno"},
                             {"106", "11/03/2024", "sab", "Nocturno"}},
                            {{"105", "01/04/2024", "dom", "Matutino"}, {"105", "08/04/2024", "lun", "Matutino"}});
    QList<long> maximos, pasos;
    Avance avance;
    // The start callback runs once for each phase with its total. The -1 cannot be mistaken for a
    // step and shows in one list where each phase begins.
    avance.inicio = [&](long m) {
        maximos << m;
        pasos << -1; // phase boundary
    };
    avance.paso = [&](long v) { pasos << v; };
    ASSERT_TRUE(Importar(f, lista, 1, avance)) << shown();
    // Checking counts sheet rows with their headings, (1 + 3) + (1 + 2) = 7. Writing counts only
    // the data rows, 3 + 2 = 5.
    EXPECT_EQ(maximos, (QList<long>{7, 5}));
    // While checking, the count runs on from one sheet to the next, and 4 and 7, the totals at the
    // end of each sheet, are reported twice. Writing starts again from 1.
    EXPECT_EQ(pasos, (QList<long>{-1, 1, 2, 3, 4, 4, 5, 6, 7, 7, -1, 1, 2, 3, 4, 5}));
    EXPECT_EQ(movs(105).size(), 3);

    // A refused workbook is only checked: no writing phase, nothing written.
    maximos.clear();
    pasos.clear();
    // Heading plus one row make the total of 2. The checking phase still runs to its end although
    // the schedule is unknown.
    EXPECT_FALSE(Importar(libro({{"105", "04/03/2024", "dom", "Vespertino"}}), lista, 1, avance));
    EXPECT_EQ(maximos, QList<long>{2});
    EXPECT_EQ(pasos.last(), 2);
    EXPECT_EQ(movs(105).size(), 3);
}

TEST_P(ProgramImportDb, ScheduleListIsKeptInItsSetting)
{
    // The blank entry has to survive being stored: it appears as the final "|," in the setting and
    // as the fourth entry when loaded. "Cero" keeps its written 0.
    ASSERT_TRUE(guardarHorarios(QList<Horario>(lista) << Horario{}));
    EXPECT_EQ(RutinasAsistencia::RegisterGetMEMO(QStringLiteral("IMPTLIST")), QStringLiteral("Matutino,3|Nocturno,5|Cero,0|,"));
    EXPECT_EQ(cargarHorarios().size(), 4);
    EXPECT_EQ(buscarHorario(cargarHorarios(), QStringLiteral("NOCTURNO")), 5);
}

// TEST_P cases run only once their suite is instantiated. This stays inside the namespace because
// it names the fixture without qualifying it.
KV_DB_TEST_SUITE(ProgramImportDb);

} // namespace prueba_importar
