// The one employee filter: typed selections become bound values or are refused, and the user's
// rights always narrow the result; and the one statement runner under the error reporter.
#include "common/TestDb.h"
#include "core/FiltroEmpleados.h"
#include "core/Globales.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"

using namespace kvtest;
using kv::FiltroEmpleados;

namespace {
class FiltroEmpleadosDb : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped()) return;
        // Employees 1..12: cost centre 1 for 1-6, 2 for 7-12; payroll type 1 for odd, 2 for even;
        // 11 and 12 terminated; employee 5 supervised by user 9.
        for (int e = 1; e <= 12; ++e)
            ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NCCTO, NDEP, NNOMI, NSUP1) "
                                                   "VALUES (?, ?, ?, ?, 1, ?, ?)"),
                                    {e, QStringLiteral("E%1").arg(e), e <= 10 ? 1 : 0, e <= 6 ? 1 : 2, e % 2 ? 1 : 2, e == 5 ? 9 : 0}),
                      1)
                << cnn().lastError().description.toStdString();
    }
    QList<long> lista(const FiltroEmpleados& f)
    {
        nRecordset rs = cnn().open(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS]") + f.where() + QStringLiteral(" ORDER BY NTRAB"),
                                   f.valores());
        EXPECT_TRUE(rs.ok()) << cnn().lastError().description.toStdString();
        QList<long> out;
        for (; !rs.eof(); rs.moveNext()) out << long(rs.toLong(QStringLiteral("NTRAB")));
        return out;
    }
    int empleados() { return cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS]")).toInt(); }
};
} // namespace

TEST_P(FiltroEmpleadosDb, SelectionTextsAreNumbersOrRefused)
{
    struct Caso {
        const char* texto;
        bool valido;
        QString limpio;
        QList<long> esperado;
    };
    const QList<long> todos{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Caso casos[] = {
        {"1,3,5-7", true, "1,3,5-7", {1, 3, 5, 6, 7}},
        {" 1 , 3\t", true, "1,3", {1, 3}},
        {"9-7", true, "7-9", {7, 8, 9}},    // a range written high-low
        {"", true, "", todos},               // nothing typed: no narrowing
        {"0", true, "0", {}},                // a lone 0 is employee 0, whom nobody is
        {"00", true, "0", {}},
        {"0,2", true, "0,2", {2}},           // 0 narrows like any number wherever it stands
        {"5-3, 7,0", true, "3-5,7,0", {3, 4, 5, 7}},
        {"00,0,4", true, "0,0,4", {4}},
        {"0-2", true, "0-2", {1, 2}},        // a range from 0 is a range
        {"0-0", true, "0-0", {}},            // and a range of 0 alone selects nobody
        {"00 - 0,3", true, "0-0,3", {3}},
        {"1)OR(1=1", false, "", {}},
        {"1) OR (1=1", false, "", {}},
        {"1;DELETE FROM [CATALOGO EMPLEADOS]", false, "", {}},
        {"1'--", false, "", {}},
        {"A", false, "", {}},
        {"1-2-3", false, "", {}},
        {"-5", false, "", {}},
        {"1--2", false, "", {}},
        {"4-", false, "", {}},               // an open range is no range
        {",,2,,", false, "", {}},            // nor is an empty item
        {"1,,2", false, "", {}},
        {"1 2", false, "", {}},              // two numbers with no comma are not 12
        {"99999999999", false, "", {}},      // past the 32-bit employee numbers
        {"\xef\xbc\x91", false, "", {}},     // a full-width digit
    };
    for (const Caso& c : casos) {
        const QString typed = QString::fromUtf8(c.texto);
        QString texto = typed;
        FiltroEmpleados f(QString(), {});
        EXPECT_EQ(f.seleccion(QStringLiteral("NTRAB"), texto, QStringLiteral("Empleado")), c.valido) << c.texto;
        EXPECT_EQ(FiltroEmpleados::textoValido(typed), c.valido) << c.texto;
        EXPECT_EQ(f.valido(), c.valido) << c.texto;
        if (!c.valido) {
            EXPECT_EQ(texto, typed) << c.texto; // left as typed for the user to mend
            EXPECT_EQ(f.error(), QStringLiteral("La selección de \"Empleado\" no es válida: escriba números o rangos separados por comas (por ejemplo 1,3,5-12)."));
            EXPECT_TRUE(f.condicion().isEmpty()) << c.texto;
            continue;
        }
        EXPECT_EQ(texto, c.limpio) << c.texto;
        EXPECT_FALSE(f.condicion().contains(QLatin1Char('\''))) << c.texto;
        EXPECT_EQ(lista(f), c.esperado) << c.texto;
        // The cleaned text the box shows selects the same employees when read again.
        QString otraVez = texto;
        FiltroEmpleados g(QString(), {});
        ASSERT_TRUE(g.seleccion(QStringLiteral("NTRAB"), otraVez)) << c.texto;
        EXPECT_EQ(otraVez, texto) << c.texto;
        EXPECT_EQ(lista(g), c.esperado) << c.texto;
    }
    EXPECT_EQ(empleados(), 12);
    // A 0 among other items reaches the statement as the number it is, bound like the others.
    QString conCero = QStringLiteral("5-3, 7,0");
    FiltroEmpleados f(QString(), {});
    ASSERT_TRUE(f.seleccion(QStringLiteral("NTRAB"), conCero));
    EXPECT_EQ(f.valores(), (QVariantList{qint64(3), qint64(5), qint64(7), qint64(0)}));
}

TEST_P(FiltroEmpleadosDb, RightsAlwaysNarrowTheSelection)
{
    struct Caso {
        const char* nombre;
        FiltroEmpleados::Derechos d;
        QList<long> esperado;
    };
    const Caso casos[] = {
        {"no rights", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"cost centre", {QStringLiteral("(NCCTO = 1 AND NDEP = 1)")}, {1, 2, 3, 4, 5, 6}},
        {"supervisor", {QStringLiteral("(NSUP1 = 9 OR NSUP2 = 9 OR NSUP3 = 9)")}, {5}},
        {"payroll", {QString(), QStringLiteral("2")}, {2, 4, 6, 8, 10}},
        {"unreadable payroll filter", {QString(), QStringLiteral("2;X")}, {}},
        {"blocked", {QString(), QString(), 3}, {1, 2, 4, 5, 6, 7, 8, 9, 10}},
        {"all three", {QStringLiteral("(NCCTO = 1 AND NDEP = 1)"), QStringLiteral("1"), 3}, {1, 5}},
    };
    for (const Caso& c : casos) {
        FiltroEmpleados f(QString(), c.d);
        f.setEstatus(FiltroEmpleados::Activos);
        EXPECT_EQ(lista(f), c.esperado) << c.nombre;
        EXPECT_EQ(c.d.restringe(), QString::fromLatin1(c.nombre) != QLatin1String("no rights")) << c.nombre;
        // Naming every employee in the selection does not widen the rights.
        FiltroEmpleados g(QString(), c.d);
        QString todos = QStringLiteral("1-12");
        ASSERT_TRUE(g.seleccion(QStringLiteral("NTRAB"), todos));
        g.setEstatus(FiltroEmpleados::Activos);
        EXPECT_EQ(lista(g), c.esperado) << c.nombre;
    }
    // Status and one employee.
    FiltroEmpleados bajas(QString(), {});
    bajas.setEstatus(FiltroEmpleados::Bajas);
    EXPECT_EQ(lista(bajas), (QList<long>{11, 12}));
    FiltroEmpleados uno(QString(), {QString(), QStringLiteral("1")});
    uno.setEmpleado(4);
    EXPECT_TRUE(lista(uno).isEmpty());
    uno.setEmpleado(3);
    EXPECT_EQ(lista(uno), QList<long>{3});
}

// The runner: a failed statement goes to the reporter; retry runs it again, anything else gives
// the documented default.
TEST_P(FiltroEmpleadosDb, RunnerRetriesOnFourAndGivesTheDefaultOtherwise)
{
    const kv::sql::Donde donde{QStringLiteral("MODULO"), QStringLiteral("Rutina")};
    const QString leer = QStringLiteral("SELECT COUNT(*) FROM [TABLA NUEVA]");
    // Gives up: the default of each form, and one box naming module and routine.
    boxes().queue(kv::vbCancel);
    EXPECT_FALSE(kv::sql::abrir(leer, {}, donde).ok());
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().first().startsWith(QStringLiteral("Módulo: MODULO\nRutina: Rutina\n\n")));
    EXPECT_TRUE(boxes().prompts().first().endsWith(leer));
    boxes().queue(kv::vbCancel);
    EXPECT_EQ(kv::sql::ejecutar(QStringLiteral("DELETE FROM [TABLA NUEVA]"), {}, donde), -1);
    boxes().queue(kv::vbCancel);
    EXPECT_EQ(kv::sql::escalar(leer, {}, donde, 77).toInt(), 77);
    // The text shown can be other than the statement.
    boxes().clear();
    boxes().queue(kv::vbCancel);
    EXPECT_FALSE(kv::sql::abrir(leer, {}, {QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("Turno:3")}).ok());
    EXPECT_TRUE(boxes().prompts().value(0).endsWith(QStringLiteral("Turno:3")));

    // Retry: the user mends the cause (here the table appears) and the statement runs again.
    int preguntas = 0;
    kv::setMsgBoxAnswerer([&](const QString&, int, const QString&) {
        if (++preguntas == 2) {
            EXPECT_GE(cnn().execute(QStringLiteral("CREATE TABLE [TABLA NUEVA] (X INTEGER)")), 0);
        }
        return kv::vbRetry;
    });
    EXPECT_EQ(kv::sql::escalar(leer, {}, donde, -1).toInt(), 0);
    EXPECT_EQ(preguntas, 2);
    preguntas = 10;
    EXPECT_EQ(kv::sql::ejecutar(QStringLiteral("INSERT INTO [TABLA NUEVA] (X) VALUES (?)"), {5}, donde), 1);
    EXPECT_EQ(kv::sql::escalar(QStringLiteral("SELECT X FROM [TABLA NUEVA] WHERE X = ?"), {5}, donde).toInt(), 5);
    EXPECT_EQ(preguntas, 10); // no failure, no question
    // No row and a Null value give the default without a question.
    EXPECT_EQ(kv::sql::escalar(QStringLiteral("SELECT X FROM [TABLA NUEVA] WHERE X = ?"), {6}, donde, 3).toInt(), 3);
    EXPECT_EQ(kv::sql::escalar(QStringLiteral("SELECT MAX(X) FROM [TABLA NUEVA] WHERE X > ?"), {6}, donde, 4).toInt(), 4);
    EXPECT_EQ(preguntas, 10);
    cnn().execute(QStringLiteral("DROP TABLE [TABLA NUEVA]"));
}

KV_DB_TEST_SUITE(FiltroEmpleadosDb);
