// The employee file in the 2003 payroll layout, and the "Importación/Exportación" window driven
// through its lists and buttons.
#include "common/TestDb.h"
#include "CatalogoCompleto.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Windows1252.h"
#include "maintenance/Empleados2003.h"
#include "maintenance/UT_IMPORTAR.h"

#include <QFile>
#include <functional>
#include <QTemporaryDir>

namespace pruebas_importa_empleados {
using namespace kv::maintenance;

// Checks the 87-column employee export and the window that runs exports and imports, against a
// test database holding the full catalogue schema. The export tests insert rows with the fixture's
// helpers, then write the file, read it back and split it, so expectations are stated by column
// position. The window tests set a list's index and emit its Click themselves, then emit the
// button's Click. Answers to message boxes are queued before the button that raises them, and
// files go to the fixture's temporary folder.
QDateTime dia(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// A line split at the commas outside double quotes, the quotes kept off.
QStringList campos2003(const QString& linea)
{
    // Starting with one empty field keeps out.last() valid from the first character, and makes an
    // empty line one field rather than none.
    QStringList out{QString()};
    bool dentro = false;
    for (const QChar ch : linea) {
        // A doubled quote flips the state twice and leaves no character behind, so expected values
        // must not contain a quote.
        if (ch == QLatin1Char('"')) dentro = !dentro;
        else if (ch == QLatin1Char(',') && !dentro) out << QString();
        else out.last() += ch;
    }
    // A trailing comma leaves an empty last field, so 86 separating commas give 87 fields even
    // when the last columns are blank.
    return out;
}

class Empleados2003Test : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraCatalogoCompleto(); }

    // When given, extra must hold exactly three values in the order NFECA, NSDO, NEMPFECA. A
    // failed ASSERT returns from this helper only: the test is marked as failed but carries on.
    void empleado(int ntrab, const QString& nombre, const QVariantList& extra = {})
    {
        QVariantList p{ntrab, nombre};
        // Streaming one QVariantList into another appends its elements, so p ends up with five
        // values, one for each placeholder.
        p << (extra.isEmpty() ? QVariantList{QVariant(), 0.0, QVariant()} : extra);
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NFECA, NSDO, NEMPFECA, NVIGENTE, NPUESTO_NO) "
                                               "VALUES (?, ?, ?, ?, ?, 1, 4)"),
                                p),
                  1)
            << cnn().lastError().description.toStdString();
    }
    // The tests give motivo to "B" rows and sueldo and sdi to "M" rows; the defaults store 0 for
    // the rest.
    void movimiento(int ntrab, const QDateTime& fecha, const char* tipo, int motivo = 0, double sueldo = 0, double sdi = 0)
    {
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS MOVIMIENTOS] (MTRAB, MFECHA, MTIPO, MMOTIVO, MSUELDO, MSDI) "
                                               "VALUES (?, ?, ?, ?, ?, ?)"),
                                {ntrab, fecha, QString::fromLatin1(tipo), motivo, sueldo, sdi}),
                  1);
    }
    // The file's lines split into fields, by employee number; the header under 0.
    QMap<int, QStringList> exporta()
    {
        // The name is the same on every call, so a test that exports twice relies on the second
        // export replacing the first file.
        const QString archivo = m_dir.filePath(QStringLiteral("empleados.csv"));
        // EXPECT and not ASSERT, because googletest's ASSERT macros return void and this function
        // returns a map.
        EXPECT_TRUE(Exp_Empleados2003(cnn(), archivo).ok);
        QFile f(archivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QMap<int, QStringList> out;
        // The closing CR LF would otherwise yield an empty last line, which would fail the count
        // of 87 and be stored under 0, over the header.
        const QStringList lineas = kv::deWindows1252(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (int i = 0; i < lineas.size(); ++i) {
            const QStringList c = campos2003(lineas.at(i));
            EXPECT_EQ(c.size(), 87) << lineas.at(i).toStdString();
            // Employee numbers in tests must be above 0, the header's key. Two lines with one
            // number would collapse into one entry.
            out.insert(i == 0 ? 0 : c.value(0).toInt(), c);
        }
        return out;
    }
    // Each test has its own fixture object, hence its own folder, deleted with its files when the
    // fixture is destroyed.
    QTemporaryDir m_dir;
};

// Columns from the employee's own row, by position, and the layout's fixed values.
TEST_P(Empleados2003Test, ColumnsByPositionFromTheEmployee)
{
    empleado(1, QStringLiteral("PEREZ, JUAN"), {dia(2020, 1, 15), 250.5, dia(2019, 3, 2)});
    const QMap<int, QStringList> f = exporta();
    // Stops here if the file had no header, since at() on an empty list below would be out of
    // range.
    ASSERT_TRUE(f.contains(0));
    QStringList esperado;
    for (const QString& n : columnas2003()) esperado << n;
    EXPECT_EQ(f[0], esperado);
    // The expected header comes from columnas2003() itself, so these two literal names pin
    // positions that a shift in that list would otherwise hide.
    EXPECT_EQ(f[0].at(14), QStringLiteral("NFECS"));
    EXPECT_EQ(f[0].at(86), QStringLiteral("IMSS_PENSIONADO"));
    // f is const, so operator[] returns a copy, which this reference keeps alive. A missing number
    // would give an empty list.
    const QStringList& e = f[1];
    struct Caso {
        int columna;
        const char* valor;
    };
    // The inserted 250.5, 15/01/2020 and 02/03/2019 come out in columns 15, 44 and 46. A column
    // with nothing to show is empty in some positions (1, 18, 47) and "0" in others (31, 66, 76).
    const Caso casos[] = {{0, "1"},           {1, ""},   {2, "PEREZ, JUAN"}, {15, "250.5"},        {18, ""},  {22, "4"},
                          {31, "0"},          {44, "15/01/2020"},             {46, "02/03/2019"},   {47, ""},  {66, "0"},
                          {71, "Verdadero"},  {74, ""},  {76, "0"},           {77, "0"},            {82, "0"}, {84, ""}};
    for (const Caso& c : casos) EXPECT_EQ(e.at(c.columna), QString::fromUtf8(c.valor)) << "column " << c.columna;
}

// Hire and termination dates newest first; the reason is that of the last termination kept (the
// eighth newest); an employee without movements after him starts from nothing.
TEST_P(Empleados2003Test, TenTerminationsThenAnEmployeeWithoutMovements)
{
    empleado(2, QStringLiteral("DIEZ BAJAS"));
    empleado(3, QStringLiteral("SIN MOVIMIENTOS"));
    // The reason equals the month, so the exported reason tells which termination it came from.
    // Rows go in oldest first, so insertion order cannot pass for the newest-first order.
    for (int i = 1; i <= 10; ++i) movimiento(2, dia(2010, i, 1), "B", i);
    for (int i = 1; i <= 3; ++i) movimiento(2, dia(2009, i, 5), "A");
    // An "R" row must count as neither a hire nor a termination: its 01/06/2009 is later than the
    // three hires and yet is expected in none of the columns checked.
    movimiento(2, dia(2009, 6, 1), "R");
    movimiento(2, dia(2011, 1, 1), "M", 0, 300, 310);
    const QMap<int, QStringList> f = exporta();
    const QStringList& d = f[2];
    EXPECT_EQ(d.at(45), QStringLiteral("01/10/2010")) << "NFECB, the newest";
    // k = 1 expects 01/09/2010 and k = 7 expects 01/03/2010. With October in column 45 that makes
    // eight dates; February and January are dropped.
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(d.at(55 + k), QStringLiteral("01/%1/2010").arg(10 - k, 2, 10, QLatin1Char('0'))) << "NFECB" << k;
    EXPECT_EQ(d.at(63), QString()) << "NFECB8";
    // Reason 3 belongs to March, the oldest of the eight kept, not to October, the newest.
    EXPECT_EQ(d.at(28), QStringLiteral("3")) << "NIEST";
    EXPECT_EQ((QStringList{d.at(48), d.at(49), d.at(50), d.at(51)}), (QStringList{"05/03/2009", "05/02/2009", "05/01/2009", ""}));
    // A single salary change is the current salary: there is no previous one.
    EXPECT_EQ((QStringList{d.at(23), d.at(24), d.at(25)}), (QStringList{"", "0", "0"}));

    const QStringList& s = f[3];
    for (int k : {23, 45, 48, 56, 62}) EXPECT_EQ(s.at(k), QString()) << "column " << k;
    for (int k : {24, 25, 28}) EXPECT_EQ(s.at(k), QStringLiteral("0")) << "column " << k;
}

// Each employee gets his own movements only: rows of a number missing from the employee file,
// before, between and after the employees, go to nobody.
TEST_P(Empleados2003Test, MovementsStayWithTheirEmployee)
{
    empleado(5, QStringLiteral("CINCO"));
    empleado(8, QStringLiteral("OCHO"));
    empleado(9, QStringLiteral("NUEVE"));
    // 3 sorts before the first employee, 6 between 5 and 8, and 12 after the last.
    for (int n : {3, 6, 12}) movimiento(n, dia(2015, 1, n), "B", n);
    movimiento(5, dia(2012, 5, 5), "A");
    movimiento(8, dia(2013, 8, 8), "B", 4);
    movimiento(8, dia(2012, 8, 1), "A");
    const QMap<int, QStringList> f = exporta();
    // The header plus three employees: movements without an employee add no line.
    ASSERT_EQ(f.size(), 4);
    struct Caso {
        int ntrab;
        const char* alta;  // NFECA1
        const char* baja;  // NFECB
        const char* motivo; // NIEST
    };
    // If the rows of 12 went to the last employee read, 9 would show 12/01/2015 and reason 12
    // instead of blanks.
    const Caso casos[] = {{5, "05/05/2012", "", "0"}, {8, "01/08/2012", "08/08/2013", "4"}, {9, "", "", "0"}};
    for (const Caso& c : casos) {
        const QStringList& e = f[c.ntrab];
        EXPECT_EQ(e.at(48), QString::fromLatin1(c.alta)) << c.ntrab;
        EXPECT_EQ(e.at(45), QString::fromLatin1(c.baja)) << c.ntrab;
        EXPECT_EQ(e.at(28), QString::fromLatin1(c.motivo)) << c.ntrab;
    }
}

// The previous salary: the newest salary change before the current salary's date (NFECS, or,
// where the employee file has no such column, the newest change's date).
TEST_P(Empleados2003Test, PreviousSalaryIsTheNewestChangeBeforeTheCurrentOne)
{
    // The order matters: the second pass adds the NFECS column and nothing removes it, so the pass
    // without it has to run first.
    for (bool conFecs : {false, true}) {
        SCOPED_TRACE(conFecs ? "NFECS" : "newest change");
        // Employee 4 is inserted again in each pass, so both tables are emptied. On the first pass
        // there is nothing to delete, hence at least 0 rows.
        ASSERT_GE(cnn().execute(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS MOVIMIENTOS]")), 0);
        ASSERT_GE(cnn().execute(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]")), 0);
        if (conFecs) {
            ASSERT_GE(cnn().execute(QStringLiteral("ALTER TABLE [CATALOGO EMPLEADOS] ADD COLUMN NFECS TIMESTAMP")), 0);
        }
        empleado(4, QStringLiteral("SUELDOS"));
        if (conFecs) {
            ASSERT_GE(cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NFECS = ?"), {dia(2023, 6, 1)}), 1);
            movimiento(4, dia(2023, 9, 1), "M", 0, 400, 410); // after the current salary's date
        }
        // Both passes end with the same limit, 1 June 2023: from NFECS in one, from this row as
        // the newest change in the other. The comparison is strict, so the 2022 row is the
        // previous salary.
        movimiento(4, dia(2023, 6, 1), "M", 0, 300, 310); // on it
        movimiento(4, dia(2022, 6, 1), "M", 0, 250, 261.5);
        movimiento(4, dia(2021, 6, 1), "M", 0, 200, 210);
        // Taken by value, because the map returned by exporta() is gone at the end of this
        // statement.
        const QStringList e = exporta()[4];
        EXPECT_EQ(e.at(14), conFecs ? QStringLiteral("01/06/2023") : QString());
        EXPECT_EQ((QStringList{e.at(23), e.at(24), e.at(25)}), (QStringList{"01/06/2022", "250", "261.5"}));
    }
}

// Unlike ExportaTabla, which leaves a zero-byte file for an empty table, this export must create
// no file, though it still ends with "TERMINÓ."
TEST_P(Empleados2003Test, NobodyToExport)
{
    const QString archivo = m_dir.filePath(QStringLiteral("vacio.csv"));
    EXPECT_FALSE(Exp_Empleados2003(cnn(), archivo).ok);
    EXPECT_EQ(boxes().prompts(), (QStringList{QStringLiteral("Sin registros a exportar."), QStringLiteral("TERMINÓ.")}));
    EXPECT_FALSE(QFile::exists(archivo));
}

// The window: lists filled from the database, the option's caption by the action, export and
// import through their buttons, "Salir" closes.
TEST_P(Empleados2003Test, WindowExportsAndImportsThroughItsButtons)
{
    for (int cve : {1, 2})
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC) VALUES (?, ?)"),
                                {cve, QStringLiteral("Puesto %1").arg(cve)}),
                  1);
    UT_IMPORTAR w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Importación/Exportación"));
    // These lists count from 1, so n is both the number of entries and the index of the last one.
    const int n = w.cExport0->ListCount();
    ASSERT_GT(n, 10);
    EXPECT_EQ(w.cExport0->List(n), UT_IMPORTAR::itemEmpleados2003());
    // The 2003 item carries "E" where ordinary entries carry their table's name.
    EXPECT_EQ(w.cExport0->ItemData(n).toString(), QStringLiteral("E"));
    EXPECT_EQ(w.cImport[0]->ListCount(), n - 1);
    EXPECT_EQ(w.cImport[2]->ListCount(), 3);
    EXPECT_EQ(w.Check1->Caption(), QStringLiteral("Ignorar duplicados"));
    // The check box has two meanings: for the third action it adds rows whose key is not in the
    // table, for the first it passes over duplicates.
    w.cImport[2]->setListIndex(3);
    emit w.cImport[2]->Click();
    EXPECT_EQ(w.Check1->Caption(), QStringLiteral("Agregar registros nuevos"));
    // The first action stays chosen for the import further down.
    w.cImport[2]->setListIndex(1);
    emit w.cImport[2]->Click();
    EXPECT_EQ(w.Check1->Caption(), QStringLiteral("Ignorar duplicados"));

    // Finds an entry by the table name in its item data, ignoring case, and chooses it as a click
    // would. Returns false, with the list untouched, when there is none.
    auto elige = [](nText* lista, const QString& tabla) {
        for (int i = 1; i <= lista->ListCount(); ++i)
            if (lista->ItemData(i).toString().compare(tabla, Qt::CaseInsensitive) == 0) {
                lista->setListIndex(i);
                emit lista->Click();
                return true;
            }
        return false;
    };
    ASSERT_TRUE(elige(w.cExport0, QStringLiteral("CATALOGO PUESTOS")));
    EXPECT_TRUE(w.tExport->Text().toString().endsWith(QStringLiteral("/catalogo puestos.csv"))) << w.tExport->Text().toString().toStdString();
    EXPECT_EQ(w.Label1[3]->Caption(), QStringLiteral("Registros: 2"));
    EXPECT_TRUE(w.Frame3->isHidden());
    const QString archivo = m_dir.filePath(QStringLiteral("puestos.csv"));
    // Set after the choice, because choosing a table writes a suggested path into this box.
    w.tExport->setText(archivo);
    emit w.Command3[1]->Click();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La exportación de datos terminó exitosamente."));
    EXPECT_EQ(w.Label1[2]->Caption(), QStringLiteral("Exportados: 2"));

    // Both rows are altered so that the final check on "Puesto 2" can pass only if the import
    // really rewrote them.
    ASSERT_GE(cnn().execute(QStringLiteral("UPDATE [CATALOGO PUESTOS] SET ISHDESC = 'Cambiado'")), 2);
    ASSERT_TRUE(elige(w.cImport[0], QStringLiteral("CATALOGO PUESTOS")));
    EXPECT_TRUE(w.tImport->Text().toString().endsWith(QStringLiteral("/catalogo puestos.csv")));
    EXPECT_TRUE(w.Frame1->isHidden());
    w.tImport->setText(archivo);
    boxes().clear();
    // The confirmation is asked while Click is being handled, so its answer has to be waiting
    // beforehand.
    boxes().queue(kv::vbOK);
    emit w.Command3[0]->Click();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La importación finalizó exitosamente."));
    EXPECT_EQ(w.Label1[4]->Caption(), QStringLiteral("Importados: 2"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT ISHDESC FROM [CATALOGO PUESTOS] WHERE CVEID = 2")).toString(), QStringLiteral("Puesto 2"));

    // The last export item writes the 2003 layout.
    empleado(9, QStringLiteral("UNO"));
    w.cExport0->setListIndex(n);
    emit w.cExport0->Click();
    // The employee was added after the window was built, so the 1 shows that the count is taken
    // when the item is chosen.
    EXPECT_EQ(w.Label1[3]->Caption(), QStringLiteral("Registros: 1"));
    const QString archivo2003 = m_dir.filePath(QStringLiteral("2003.csv"));
    w.tExport->setText(archivo2003);
    boxes().clear();
    emit w.Command3[1]->Click();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("TERMINÓ.")});
    QFile f(archivo2003);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Checked on the raw line, since campos2003 drops the quotes and the other tests could not
    // notice them missing.
    EXPECT_TRUE(f.readLine().startsWith("\"NTRAB\",\"NDIG\",\"NNOM\""));

    emit w.Salir[0]->Click();
    EXPECT_FALSE(w.isVisible());
}

// "Prenómina industrial" shows only for a table of that name, and its option recomputes the
// days of what the button imports.
TEST_P(Empleados2003Test, IndustrialPayrollFrameShowsOnlyForItsTable)
{
    // Visits every import entry and calls mira after each Click, when the window has reacted. It
    // leaves the last entry chosen.
    auto eligeCada = [](UT_IMPORTAR& w, const std::function<void(const QString&)>& mira) {
        for (int i = 1; i <= w.cImport[0]->ListCount(); ++i) {
            w.cImport[0]->setListIndex(i);
            emit w.cImport[0]->Click();
            mira(w.cImport[0]->ItemData(i).toString());
        }
    };
    {
        // First without the table: the frame must stay hidden for every entry the list offers.
        UT_IMPORTAR w;
        w.show();
        eligeCada(w, [&](const QString& tabla) { EXPECT_TRUE(w.Frame1->isHidden()) << tabla.toStdString(); });
    }

    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [PRENOMINA INDUSTRIAL] (CONSE1 INTEGER, CONSE2 INTEGER, IMP DOUBLE PRECISION, "
                                           "CAT INTEGER, TURNO INTEGER, DT DOUBLE PRECISION, UNI DOUBLE PRECISION)")),
              0);
    // Category 3 has a daily wage of 250 and a factor of 2 for shift 1, the figures behind the
    // results expected at the end.
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, ISHSDO, ISHFAC1, ISHFAC2, ISHFAC3) "
                                           "VALUES (3, 'Hilador', 250, 2, 1, 1)")),
              1);
    const QString archivo = m_dir.filePath(QStringLiteral("industrial.csv"));
    {
        // The inner block destroys f, which closes it and flushes the text to disk before the
        // window reads the file.
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("IMP,CAT,TURNO,DT,UNI\r\n1000,3,1,0,0\r\n");
    }
    UT_IMPORTAR w;
    w.show();
    // 0 means not found, as list positions start at 1.
    int propia = 0;
    eligeCada(w, [&](const QString& tabla) {
        const bool es = tabla.compare(QLatin1String("PRENOMINA INDUSTRIAL"), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(!w.Frame1->isHidden(), es) << tabla.toStdString();
        if (es) propia = w.cImport[0]->ListIndex();
    });
    ASSERT_GT(propia, 0);
    // The walk ended on the last entry, so the table is chosen again before its path and option
    // are set.
    w.cImport[0]->setListIndex(propia);
    emit w.cImport[0]->Click();
    w.tImport->setText(archivo);
    w.nCheck1->setValue(true);
    boxes().clear();
    boxes().queue(kv::vbOK);
    emit w.Command3[0]->Click();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La importación finalizó exitosamente."));
    // 1000 / 250 = 4 days, and 4 / 2 = 2 units; the file itself carries 0 for both.
    EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT DT FROM [PRENOMINA INDUSTRIAL]")).toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT UNI FROM [PRENOMINA INDUSTRIAL]")).toDouble(), 2.0);
}

// Parameterised tests run only for a suite that is instantiated; without this line no TEST_P above
// would run.
KV_DB_TEST_SUITE(Empleados2003Test);

} // namespace pruebas_importa_empleados
