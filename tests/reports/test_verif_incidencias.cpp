// The special permits verifier (REP_INCIDENCIAS): hours across midnight, the employee part printed
// once per employee, comments in pieces of 70, kinds missing from the catalogue, the one-day
// period, the grouper and additional data, rows whose employee is gone, the user's rights.
#include "test_verif_fixture.h"

#include "reports/verification/VerificadorPermisosEspeciales.h"

using kv::reports::VerificadorPermisosEspeciales;
namespace verif = kv::reports::verif;

// Checks the verifier's hour arithmetic without a database, then prints the report from inserted
// rows and reads the printed lines back. SetUp fills the catalogue and three employees, permiso()
// adds permit rows, and semana() gives options for one week that the tests adjust before calling
// imprimir(). What was printed comes back through lineas(), con() and total(), so rows and session
// must be in place before the print.
TEST(VerifIncidenciasHoras, AcrossMidnightAndMissingTimes)
{
    // Punch-time encoding: HHMM and a status digit.
    struct Caso {
        int inicio, fin;
        double horas;
    } casos[] = {
        {22001, 2001, 4.0}, {8001, 10301, 2.5}, {8001, 8201, 0.33}, {0, 10001, 0}, {8001, 0, 0}, {9001, 9001, 0},
    };
    // 22001 to 2001 is 22:00 to 02:00, which gives 4 hours and not minus 20. 08:00 to 08:20 is
    // 0.3333 hours, so 0.33 demands rounding to two decimals; EXPECT_DOUBLE_EQ tolerates just a
    // few units in the last place. A zero at either end gives 0 hours, and equal times give 0
    // rather than a full day.
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(VerificadorPermisosEspeciales::horas(c.inicio, c.fin), c.horas) << c.inicio << "-" << c.fin;
}

namespace {

const QDate kViLunes(2026, 3, 2);

class VerifIncidencias : public kvtest::VerifTest {
protected:
    void SetUp() override
    {
        VerifTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so
        // without this check the inserts below would still run.
        if (IsSkipped() || HasFatalFailure()) return;
        // Kinds 10 and 11 exist; 99 is left out so that a permit can point at a kind the catalogue
        // lacks.
        exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE) VALUES (10, 'PERMISO POR HORAS'), (11, 'COMISION')"));
        // Employees 1 and 3 carry opposite letters in the second place of NGRUPOS, which lets the
        // grouper 2 case tell them apart. Employee 3 is also the terminated one, through NVIGENTE
        // 0.
        empleado(1, QStringLiteral("ALBA/RUIZ/ANA"), {{QStringLiteral("NGRUPOS"), QStringLiteral("NS")}});
        empleado(2, QStringLiteral("BRAVO/SOTO/LUIS"), {{QStringLiteral("NDEP"), 2}, {QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("00000007")}});
        empleado(3, QStringLiteral("CRUZ/PAZ/EVA"), {{QStringLiteral("NVIGENTE"), 0}, {QStringLiteral("NGRUPOS"), QStringLiteral("SN")}});
    }
    // dia counts from the Monday, so 0 is 2 March and 1 is 3 March. ini and fin take the encoded
    // punch times, and reg tells apart several permits of one employee on the same day.
    void permiso(long e, int dia, int reg, int clave, int ini, int fin, double valor, const QString& comentario = QString())
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_REG, INC_CONCVE, INC_HINICIO, INC_HFIN, "
                            "INC_VALOR, INC_COMENTARIO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {qlonglong(e), Sql::fechaParam(kViLunes.addDays(dia)), reg, clave, ini, fin, valor, comentario});
    }
    VerificadorPermisosEspeciales::Opciones semana()
    {
        VerificadorPermisosEspeciales::Opciones o;
        o.inicio = kViLunes;
        o.fin = kViLunes.addDays(6);
        o.imprimir = verif::Todos;
        return o;
    }
    // Takes what follows the first ": " of the total line. When that line was not printed the
    // result is a null string, which differs from "0", so a missing total cannot pass for an empty
    // report.
    QString total()
    {
        const QStringList t = con(QStringLiteral("Total General : "));
        return t.isEmpty() ? QString() : t[0].mid(t[0].indexOf(QStringLiteral(": ")) + 2).trimmed();
    }
};

} // namespace

TEST_P(VerifIncidencias, LinesCommentsAndKinds)
{
    QString comentario;
    // i / 70 is 0 up to index 69, 1 up to 139 and 2 up to 149, which gives 70 a's, 70 b's and 10
    // c's. A cut in the wrong place would mix letters in one piece.
    for (int i = 0; i < 150; ++i) comentario += QChar(QLatin1Char('a' + i / 70));
    permiso(1, 0, 1, 10, 22001, 2001, 1, comentario);
    permiso(1, 0, 2, 99, 8001, 9001, 125.5); // kind missing from the catalogue
    permiso(77, 1, 1, 11, 0, 0, 2);          // employee gone
    VerificadorPermisosEspeciales v;
    VerificadorPermisosEspeciales::Opciones o = semana();
    ASSERT_TRUE(v.imprimir(o));
    const QStringList l = lineas();
    const QString todo = l.join(QLatin1Char('\n'));
    EXPECT_EQ(l.filter(QStringLiteral("Verificador de permisos especiales del 02-Mar-26 al 08-Mar-26")).size(), 1) << todo.toStdString();
    // Employee 1 has two permits, yet the name must appear once.
    EXPECT_EQ(l.filter(QStringLiteral("ALBA RUIZ ANA")).size(), 1);
    const QStringList lunes = l.filter(QStringLiteral("Lu 02-Mar-26"));
    ASSERT_EQ(lunes.size(), 2) << todo.toStdString();
    EXPECT_TRUE(lunes[0].contains(QStringLiteral("PERMISO POR HORAS")));
    // The literal includes the column gaps: decoded times, then 4.00 hours computed across
    // midnight, then the stored value 1 with two decimals.
    EXPECT_TRUE(lunes[0].contains(QStringLiteral("22:00  02:00   4.00          1.00"))) << lunes[0].toStdString();
    // The second line of the employee starts with blanks and has an empty kind.
    EXPECT_TRUE(lunes[1].left(56).trimmed().isEmpty()) << lunes[1].toStdString();
    EXPECT_TRUE(lunes[1].mid(70, 28).trimmed().isEmpty()) << lunes[1].toStdString();
    EXPECT_TRUE(lunes[1].contains(QStringLiteral("125.50")));
    // The comment in pieces of 70, 70 and 10, then a blank line.
    const int c0 = int(l.indexOf(lunes[0]));
    // QStringList::value() returns an empty string past the end, so a report that is too short
    // fails the comparison instead of stopping on a bad index.
    EXPECT_EQ(l.value(c0 + 1).trimmed(), QString(70, QLatin1Char('a')));
    EXPECT_EQ(l.value(c0 + 2).trimmed(), QString(70, QLatin1Char('b')));
    EXPECT_EQ(l.value(c0 + 3).trimmed(), QString(10, QLatin1Char('c')));
    EXPECT_TRUE(l.value(c0 + 4).trimmed().isEmpty());
    EXPECT_EQ(l.value(c0 + 5), lunes[1]);
    const QStringList huerfano = l.filter(QStringLiteral("Empleado no encontrado"));
    ASSERT_EQ(huerfano.size(), 1);
    EXPECT_TRUE(huerfano[0].contains(QStringLiteral("COMISION")));
    // Both times of this row are 0, so its hours print as 0.00; the stored value is 2 and cannot
    // account for this text.
    EXPECT_TRUE(huerfano[0].contains(QStringLiteral(" 0.00")));
    // The total counts permits, not employees: two of employee 1 and the one of the missing
    // employee 77.
    EXPECT_EQ(total(), QStringLiteral("3"));
    EXPECT_EQ(v.lineas(), 3);
    EXPECT_TRUE(pdf(QStringLiteral("incidencias")).contains(QStringLiteral("PERMISO POR HORAS")));
}

TEST_P(VerifIncidencias, WhoIsListed)
{
    // Five permits on purpose: employee 1 has two, on Monday and Tuesday and of different kinds,
    // while 2, 3 and 77 have one each on Monday. The totals below can be worked out from these.
    permiso(1, 0, 1, 10, 8001, 9001, 1);
    permiso(1, 1, 1, 11, 8001, 9001, 1);
    permiso(2, 0, 1, 10, 8001, 9001, 1);
    permiso(3, 0, 1, 10, 8001, 9001, 1);
    permiso(77, 0, 1, 10, 8001, 9001, 1);
    struct Caso {
        const char* nombre;
        int usuario;
        int imprimir;
        bool unDia;
        int agrupador, adicional2;
        const char* permiso;
        const char* total;
    };
    // One day drops the Tuesday row, 5 - 1 = 4. Active drops employee 3, also 4. Terminated keeps
    // employee 3 and the row of 77, so 2. The restricted user sees both rows of employee 1 and the
    // one of employee 3, so 3; employee 2 is in department 2 and 77 is not listed for him.
    const Caso casos[] = {
        {"all", 1, verif::Todos, false, 0, 0, "", "5"},
        {"one day: the equality form", 1, verif::Todos, true, 0, 0, "", "4"},
        {"active, with the row whose employee is gone", 1, verif::Vigentes, false, 0, 0, "", "4"},
        {"terminated", 1, verif::Bajas, false, 0, 0, "", "2"},
        {"grouper 2: members not excluded", 1, verif::Todos, false, 2, 0, "", "2"},
        {"additional data 2 = 7", 1, verif::Todos, false, 0, 7, "", "1"},
        {"permit kind 11", 1, verif::Todos, false, 0, 0, "11", "1"},
        {"restricted user: cost centre 1 dep. 1, employee 3 (he may not modify him) listed", 3, verif::Todos, false, 0, 0, "", "3"},
    };
    for (const Caso& c : casos) {
        sesion(c.usuario);
        VerificadorPermisosEspeciales v;
        VerificadorPermisosEspeciales::Opciones o = semana();
        if (c.unDia) o.fin = o.inicio;
        o.imprimir = c.imprimir;
        o.agrupador = c.agrupador;
        o.adicional2 = c.adicional2;
        o.permiso = QString::fromLatin1(c.permiso);
        ASSERT_TRUE(v.imprimir(o)) << c.nombre;
        EXPECT_EQ(total(), QString::fromLatin1(c.total)) << c.nombre << "\n" << lineas().join(QLatin1Char('\n')).toStdString();
    }
}

// Employees 1 and 2 are in different departments, so departmental order must give a heading for
// both. The second print covers a single day without permits: it still succeeds, with total 0 and
// the column heading in place.
TEST_P(VerifIncidencias, DepartmentHeadersAndNoRows)
{
    permiso(1, 0, 1, 10, 8001, 9001, 1);
    permiso(2, 0, 1, 10, 8001, 9001, 1);
    VerificadorPermisosEspeciales v;
    VerificadorPermisosEspeciales::Opciones o = semana();
    o.orden = verif::Departamental;
    ASSERT_TRUE(v.imprimir(o));
    EXPECT_EQ(con(QStringLiteral("PLANTA - A")).size(), 1) << lineas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(con(QStringLiteral("PLANTA - B")).size(), 1);
    // Starting again from semana() also drops the departmental order set for the first print.
    o = semana();
    o.inicio = o.fin = kViLunes.addDays(20);
    ASSERT_TRUE(v.imprimir(o));
    EXPECT_EQ(total(), QStringLiteral("0"));
    EXPECT_EQ(con(QStringLiteral("Uni/Imp")).size(), 1);
}

// A heading that changed on the department number alone would miss the step from one cost centre
// to the next, since both employees are in department 1.
TEST_P(VerifIncidencias, DepartmentHeadersFollowTheCostCentre)
{
    // Department 1 of cost centre 1, then department 1 of cost centre 2: two headings.
    exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM) VALUES ('02', 1, 'OFICINAS'), "
                        "('02 01', 2, 'VENTAS')"));
    empleado(4, QStringLiteral("DIAZ/MORA/IVAN"), {{QStringLiteral("NCCTO"), 2}});
    permiso(1, 0, 1, 10, 8001, 9001, 1);
    permiso(4, 0, 1, 10, 8001, 9001, 1);
    VerificadorPermisosEspeciales v;
    VerificadorPermisosEspeciales::Opciones o = semana();
    o.orden = verif::Departamental;
    ASSERT_TRUE(v.imprimir(o));
    const QString todo = lineas().join(QLatin1Char('\n'));
    EXPECT_EQ(con(QStringLiteral("PLANTA - A")).size(), 1) << todo.toStdString();
    const QStringList ventas = con(QStringLiteral("OFICINAS - VENTAS"));
    ASSERT_EQ(ventas.size(), 1) << todo.toStdString();
    // Checks the numbers ahead of the names: the 2 is the cost centre and the last 1 the
    // department.
    EXPECT_TRUE(ventas[0].trimmed().startsWith(QStringLiteral("1   2   1"))) << ventas[0].toStdString();
}

KV_DB_TEST_SUITE(VerifIncidencias);
