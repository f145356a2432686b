// Partial absences by department: who may receive them, the department checks, the save and
// delete with their Reg_esPar marks, and the printed pay table within the user's scope.
#include "attendance/FaltasParciales.h"
#include "attendance/Permisos.h"
#include "attendance/SchemaAttendance.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/TestDb.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"

#include <QTemporaryDir>

using ParcialFila = FaltasParciales::Fila;

namespace {

const QDate kParcialDia(2024, 5, 6);

// Builds a row as if the user had just typed all of it, with every change flag set. Tests that
// alter a stored row set only the flags of the fields they touch.
ParcialFila parcialNueva(const QDate& f, int dias, const QString& depto, const QString& tipo = QStringLiteral("I"))
{
    ParcialFila r;
    r.fecha = f;
    r.dias = dias;
    r.depto = depto;
    r.tipo = tipo;
    r.cambiada = r.fechaCambiada = r.diasCambiados = r.deptoCambiado = r.tipoCambiado = true;
    return r;
}

} // namespace

// Rows are numbered from 1. Rows 1 and 2 share a date and department, row 3 has another department
// a day later, and row 4 is the blank one being filled. A text of spaces counts as empty. Typing
// 01 01 in row 4 meets two holders and gives the message twice; checking row 1 skips itself and
// meets only row 2. No database is needed, as the check works on the list alone.
TEST(ParcialesDepto, EmptyOrRepeatedDepartmentOnTheDateIsRefused)
{
    const QString falta = QStringLiteral("Debe indicar el departamento al que pertenece la falta parcial.");
    const QString otro = QStringLiteral("Debe indicar un departamento diferente.");
    const QDate d = kParcialDia;
    const QList<ParcialFila> filas{parcialNueva(d, 1, QStringLiteral("01 01")), parcialNueva(d, 2, QStringLiteral("01 01")),
                            parcialNueva(d.addDays(1), 1, QStringLiteral("01 02")), ParcialFila()};
    struct Caso {
        const char* nombre;
        int fila;
        QDate fecha;
        QString depto;
        QStringList mensajes;
    } casos[] = {
        {"empty", 4, d, QStringLiteral("  "), {falta}},
        {"another department that date", 4, d, QStringLiteral("01 02"), {}},
        {"same department another date", 4, d.addDays(2), QStringLiteral("01 01"), {}},
        {"once per row holding it", 4, d, QStringLiteral("01 01"), {otro, otro}},
        {"its own row does not count", 1, d, QStringLiteral("01 01"), {otro}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FaltasParciales::validarDepto(filas, c.fila, c.fecha, c.depto), c.mensajes) << c.nombre;
}

// Gives each test a database with the attendance tables, a signed-in user and printing without a
// preview. Employees and pay rows are not loaded here: each test inserts the ones it needs. The
// absences go in through FaltasParciales, and the helpers then read both tables directly, so that
// a save is judged by what was stored and not by what the list claims.
class ParcialesTest : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::Registro r;
        kv::engine::registrar(r);
        kv::schema::registerAttendance(r.tablas());
    }
    void SetUp() override
    {
        // Nothing below may run on a skipped test, as there may be no connection, and the skip
        // does not leave this function by itself.
        DbTest::SetUp();
        if (IsSkipped()) return;
        kvtest::usuariosConDerechos(cnn());
        Usuario().USER_ID = 1;
        // Both coverages are registered before any save or delete, since a date may lose its mark
        // only when no other absence covers it.
        Permisos::registraCoberturas();
        FaltasParciales::registraCobertura();
        // An empty handler takes the place of the preview, so a report does not wait for somebody
        // to close it.
        sPrinter::setPreviewHandler([](sPrinter&) {});
    }
    // The user number and the preview handler are not members of the fixture, so they are put back
    // here; otherwise the next suite in the same process would start with them.
    void TearDown() override
    {
        sPrinter::setPreviewHandler({});
        Usuario().USER_ID = 0;
        DbTest::TearDown();
    }
    // ASSERT only leaves this function. A failed statement marks the test as failed, but the test
    // goes on with its next line.
    void exec(const QString& sql) { ASSERT_GE(cnn().execute(sql), 0) << sql.toStdString() << cnn().lastError().description.toStdString(); }
    long contar(const QString& sql) { return long(cnn().scalar(sql).toLongLong()); }
    // The number appears twice in the statement, as key and at the end of the name, and one arg
    // call fills both places. The name is stored with slashes, PEREZ/LOPEZ/JUAN1, and the report
    // prints it with spaces.
    void empleado(long n, int dep, int nomina = 1)
    {
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NCCTO, NDEP, NVIGENTE, NNOMI) VALUES (%1, 'PEREZ/LOPEZ/JUAN%1', 1, "
                            "%2, 1, %3)")
                 .arg(n)
                 .arg(dep)
                 .arg(nomina));
    }
    // One row for an employee in a department. An employee may have several, and nothing here
    // requires it to exist in the employee catalogue, which the scope test relies on.
    void tabulador(long n, int depto, double sueldo, double dias = 6)
    {
        exec(QStringLiteral("INSERT INTO [Tabulador por Departamento] (NTRAB, DEPARTAMENTO, SUELDO, DIASLABORABLES, MUSUARIO) VALUES "
                            "(%1, %2, %3, %4, 0)")
                 .arg(n)
                 .arg(depto)
                 .arg(sueldo)
                 .arg(dias));
    }
    // Reads the mark of consecutive days, one entry each. It keeps two cases apart: -1 means the
    // date has no attendance row, 0 that it has one without the mark. A deleted absence leaves 0,
    // a date never covered stays -1.
    QList<int> marcas(long emp, const QDate& desde, int dias)
    {
        QList<int> out;
        for (int i = 0; i < dias; ++i) {
            const QVariant v = cnn().scalar(QStringLiteral("SELECT Reg_esPar FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH = ?"),
                                            {qlonglong(emp), Sql::fechaParam(desde.addDays(i))});
            out << (v.isValid() ? v.toInt() : -1);
        }
        return out;
    }
    // One text for each stored absence, sorted by date and department so that the order does not
    // depend on the engine. It ends in a bar and the comment, so 2024-05-06 01 01 2 I| is an
    // absence of two days without a comment.
    QStringList guardadas(long emp)
    {
        QStringList out;
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [REGISTRO FALTAS PARCIALES] WHERE REG_EMPCVE = ? ORDER BY REG_FECHA, "
                                                  "REG_Departamento"),
                                   {qlonglong(emp)});
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4|%5")
                       .arg(rs.toDate("REG_FECHA").toString(Qt::ISODate), rs.text("REG_Departamento"))
                       .arg(rs.toDouble("REG_Dias"))
                       .arg(rs.text("REG_Tipo"), rs.text("REG_Comentario"));
        return out;
    }
};

// Employee 1 exists but has no pay row and is refused; employee 2 differs only in having one. The
// last check takes the refused employee again without a date, and there the pay table no longer
// matters.
TEST_P(ParcialesTest, OnlyEmployeesOfThePayTableMayReceiveThem)
{
    empleado(1, 1);
    empleado(2, 1);
    tabulador(2, 1, 100);
    EXPECT_FALSE(FaltasParciales::validarFecha(1, kParcialDia));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Este empleado no aplica para faltas parciales.")});
    // Removes the expected message, so that the check at the end sees only what the later calls
    // raise.
    boxes().clear();
    EXPECT_TRUE(FaltasParciales::validarFecha(2, kParcialDia));
    // An empty date ends the capture: nothing to refuse.
    EXPECT_TRUE(FaltasParciales::validarFecha(1, QDate()));
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

TEST_P(ParcialesTest, WeeklyPayrollMakesEveryNewAbsenceJustified)
{
    struct Caso {
        const char* itptip;
        const char* tipo;
        bool cambiable;
    } casos[] = {{"SNNNN", "J", false}, {"NSNNN", "I", true}, {"", "I", true}};
    for (const Caso& c : casos) {
        ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("ITPTIP"), QString::fromLatin1(c.itptip)));
        // Forces a new read, so that the value just stored is the one tipoInicial sees and not one
        // kept from the previous case.
        ConfigEmpresa().Leer(true);
        // Starts as the opposite of what is expected, so a function that left it untouched would
        // fail the test.
        bool cambiable = !c.cambiable;
        EXPECT_EQ(FaltasParciales::tipoInicial(&cambiable), QString::fromLatin1(c.tipo)) << c.itptip;
        EXPECT_EQ(cambiable, c.cambiable) << c.itptip;
    }
}

// The first absence covers 6 and 7 May, the second only the 6th. They share that date, which is
// allowed because their departments differ.
TEST_P(ParcialesTest, TwoDepartmentsOnOneDateAndTheirMarks)
{
    QList<ParcialFila> filas{parcialNueva(kParcialDia, 2, QStringLiteral("01 01")), parcialNueva(kParcialDia, 1, QStringLiteral("01 02"), "J")};
    ASSERT_TRUE(FaltasParciales::grabar(1, filas));
    EXPECT_EQ(guardadas(1), (QStringList{QStringLiteral("2024-05-06 01 01 2 I|"), QStringLiteral("2024-05-06 01 02 1 J|")}));
    // Read from 5 May on. The days before and after have no attendance row, and the two covered
    // ones received one from the save.
    EXPECT_EQ(marcas(1, kParcialDia.addDays(-1), 4), (QList<int>{-1, 1, 1, -1}));
    EXPECT_FALSE(filas[0].cambiada);

    // Deleting one keeps the date marked while the other covers it; the last one clears it.
    filas = FaltasParciales::leer(1);
    ASSERT_EQ(filas.size(), 2);
    // Rows are numbered from 1, so this deletes the one-day absence of 01 02. The 6th stays marked
    // because 01 01 still covers it.
    ASSERT_TRUE(FaltasParciales::borrar(1, filas, 2));
    EXPECT_EQ(marcas(1, kParcialDia, 2), (QList<int>{1, 1}));
    ASSERT_TRUE(FaltasParciales::borrar(1, filas, 1));
    // The attendance rows stay and only their mark goes to 0; deleting them could lose other data
    // of the day.
    EXPECT_EQ(marcas(1, kParcialDia, 2), (QList<int>{0, 0}));
    EXPECT_TRUE(guardadas(1).isEmpty());
}

// One stored absence is changed twice. The second save uses the list as the first one left it,
// without reading it again, so grabar has to leave its rows in step with the table.
TEST_P(ParcialesTest, ChangingAStoredAbsenceMovesItsRowAndMarks)
{
    QList<ParcialFila> filas{parcialNueva(kParcialDia, 3, QStringLiteral("01 01"))};
    ASSERT_TRUE(FaltasParciales::grabar(1, filas));
    filas = FaltasParciales::leer(1);
    ASSERT_EQ(filas.size(), 1);

    // Shortened: the dropped days are released.
    filas[0].dias = 1;
    filas[0].cambiada = filas[0].diasCambiados = true;
    ASSERT_TRUE(FaltasParciales::grabar(1, filas));
    // From three days to one: the 6th keeps its mark, the 7th and 8th lose theirs. Writing only
    // the new days would have left {1, 1, 1}.
    EXPECT_EQ(marcas(1, kParcialDia, 3), (QList<int>{1, 0, 0}));
    EXPECT_EQ(guardadas(1), QStringList{QStringLiteral("2024-05-06 01 01 1 I|")});

    // Moved to another department: one row, not a second one beside the old.
    filas[0].depto = QStringLiteral("01 02");
    filas[0].tipo = QStringLiteral("J");
    // The department is part of what tells absences of one date apart, so the save must find the
    // row by its old department before it writes the new one.
    filas[0].cambiada = filas[0].deptoCambiado = filas[0].tipoCambiado = true;
    ASSERT_TRUE(FaltasParciales::grabar(1, filas));
    EXPECT_EQ(guardadas(1), QStringList{QStringLiteral("2024-05-06 01 02 1 J|")});
    EXPECT_EQ(marcas(1, kParcialDia, 1), (QList<int>{1}));
}

// Saving writes the absence and then needs a new attendance row for each day. The trigger rejects
// that insert, so the absence must be undone with it; otherwise it would exist without marks.
TEST_P(ParcialesTest, AFailedMarkLeavesNoAbsenceBehind)
{
    if (db().engine() == kvtest::Engine::Sqlite) {
        exec(QStringLiteral("CREATE TRIGGER parciales_rechaza BEFORE INSERT ON [REGISTRO MOVIMIENTOS] "
                            "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    } else {
        // PostgreSQL keeps the trigger's code in a function, which must exist before the trigger
        // names it. SQLite takes the code in the trigger itself.
        exec(QStringLiteral("CREATE FUNCTION parciales_rechaza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'rechazado'; END $$ "
                            "LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER parciales_rechaza BEFORE INSERT ON \"registro movimientos\" FOR EACH ROW "
                            "EXECUTE FUNCTION parciales_rechaza()"));
    }
    QList<ParcialFila> filas{parcialNueva(kParcialDia, 2, QStringLiteral("01 01"))};
    EXPECT_FALSE(FaltasParciales::grabar(1, filas));
    EXPECT_TRUE(guardadas(1).isEmpty());
    // The row still counts as changed, so another save would try it again. After a successful save
    // the flag is false.
    EXPECT_TRUE(filas[0].cambiada);
}

// Employee 99 has a pay row but no entry in the employee catalogue. Without limits it is listed;
// with any of the three limits it drops out, even when only employee 1 is blocked, because no
// employee record is there to meet the condition.
TEST_P(ParcialesTest, PayTableKeepsToTheUsersEmployees)
{
    empleado(1, 1);
    empleado(2, 2, 2);
    tabulador(1, 1, 100);
    tabulador(2, 2, 200);
    tabulador(99, 1, 50); // not in the employee file
    using D = kv::FiltroEmpleados::Derechos;
    struct Caso {
        const char* nombre;
        D derechos;
        QList<long> empleados;
    } casos[] = {
        {"unrestricted", D(), {1, 2, 99}},
        {"supervisor of department 2", D(QStringLiteral("NDEP = 2")), {2}},
        {"payroll filter", D(QString(), QStringLiteral("1")), {1}},
        {"blocked employee", D(QString(), QString(), 1), {2}},
    };
    for (const Caso& c : casos) {
        QList<long> vistos;
        for (const FaltasParciales::Renglon& r : FaltasParciales::tabulador(c.derechos)) vistos << r.ntrab;
        EXPECT_EQ(vistos, c.empleados) << c.nombre;
    }
}

// Employee 1 has two pay rows and employee 2 one, which covers a line without a sum, a last line
// with the sum of several and a line that is first and last at once.
TEST_P(ParcialesTest, PayListingSumsEachEmployeeOnItsLastLine)
{
    empleado(1, 1);
    empleado(2, 1);
    tabulador(1, 1, 200.5);
    tabulador(1, 2, 1500, 5);
    tabulador(2, 7, 300);
    const QList<FaltasParciales::Renglon> renglones = FaltasParciales::tabulador(kv::FiltroEmpleados::Derechos());
    ASSERT_EQ(renglones.size(), 3);
    // Department 7 has no description to show, so its row stays in the list with this text instead
    // of being dropped.
    EXPECT_EQ(renglones[2].descripcion, QStringLiteral("No encontrado"));
    sPrinter p;
    int lineas = 0;
    ASSERT_TRUE(FaltasParciales::Reporte(p, renglones, QStringLiteral("PERMISOS SIN GOCE"), &lineas));
    EXPECT_EQ(lineas, 3);
    QTemporaryDir dir;
    const QString pdf = kvtest::guardarReporte(dir, QStringLiteral("permisos-sin-goce.pdf"), p);
    ASSERT_FALSE(pdf.isEmpty());
    const QString texto = kvtest::pdfText(pdf);
    // Returns the first line holding the text, with runs of spaces reduced to one, so that the
    // comparison does not depend on column positions. It gives an empty text when nothing matches,
    // so the text searched must not occur on an earlier line.
    const auto linea = [&texto](const QString& con) {
        for (const QString& l : texto.split(QLatin1Char('\n')))
            if (l.contains(con)) return l.simplified();
        return QString();
    };
    EXPECT_TRUE(texto.contains(QStringLiteral("PERMISOS SIN GOCE")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Descripción")));
    // The first line of employee 1 has no sum; its last carries the sum of both.
    EXPECT_EQ(linea(QStringLiteral("200.50")), QStringLiteral("1 PEREZ LOPEZ JUAN1 1 A 6 200.50"));
    // 200.50 + 1,500.00 = 1,700.50. The sum starts again for employee 2, whose only line repeats
    // its 300.00.
    EXPECT_EQ(linea(QStringLiteral("1,500.00")), QStringLiteral("1 PEREZ LOPEZ JUAN1 2 B 5 1,500.00 1,700.50"));
    // A single row is its employee's last.
    EXPECT_EQ(linea(QStringLiteral("No encontrado")), QStringLiteral("2 PEREZ LOPEZ JUAN2 7 No encontrado 6 300.00 300.00"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total registros: 3")));

    // Nothing to list prints nothing.
    sPrinter vacio;
    // The false result tells the caller that there is no report to show. The line counter is
    // optional and is left out here.
    EXPECT_FALSE(FaltasParciales::Reporte(vacio, {}, QStringLiteral("PERMISOS SIN GOCE")));
}

// The tests of this fixture run for the parameters given by this instantiation. The department
// check at the top is a plain TEST and does not depend on it.
KV_DB_TEST_SUITE(ParcialesTest);
