// The database layer on both engines: dialect rewriting, literals, reads, transactions, the
// statement builder and the path of a failed statement to the error reporter.
#include "common/TestDb.h"
#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/Schema.h"
#include "core/Sql.h"
#include "core/cAuditoria.h"
#include "core/tSqlMake.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <thread>

using namespace kvtest;

TEST(Dialect, BracketsBecomeLowerCaseQuotedNamesOutsideLiterals)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"SELECT [NTRAB] FROM [CATALOGO EMPLEADOS]", "SELECT \"ntrab\" FROM \"catalogo empleados\""},
        {"SELECT '[no]' , [A]", "SELECT '[no]' , \"a\""},
        {"WHERE X = 'it''s [x]' AND [Y]=1", "WHERE X = 'it''s [x]' AND \"y\"=1"},
        {"SELECT [unclosed", "SELECT [unclosed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nConnection::translateFor(nProviderPostgres, QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
    EXPECT_EQ(nConnection::translateFor(nProviderSqlite, QStringLiteral("[A B]")), QStringLiteral("[A B]"));
}

TEST(Literals, DatesBooleansAndTextPerEngine)
{
    const QDate d(2026, 2, 5);
    EXPECT_EQ(Sql::sqlDateProveedor(d, nProviderSqlite), QStringLiteral("'2026-02-05 00:00:00'"));
    EXPECT_EQ(Sql::sqlDateProveedor(d, nProviderPostgres), QStringLiteral("TIMESTAMP '2026-02-05 00:00:00'"));
    EXPECT_EQ(Sql::sqlDateTimeProveedor(QDateTime(d, QTime(7, 5, 9)), nProviderSqlite), QStringLiteral("'2026-02-05 07:05:09'"));
    EXPECT_EQ(Sql::sqlDateProveedor(d, 7), QString());
    EXPECT_EQ(Sql::SqlTrue(true), QStringLiteral("1"));
    EXPECT_EQ(Sql::SqlTrue(false), QStringLiteral("0"));
    EXPECT_EQ(Sql::quote(QStringLiteral("O'Brien 100%")), QStringLiteral("'O''Brien 100%'"));
}

// A date is bound as its midnight in the stored form: four-digit year, an invalid date as the
// zero date.
TEST(Literals, DateParametersInTheStoredForm)
{
    const struct {
        QDate in;
        const char* out;
    } cases[] = {
        {QDate(2024, 2, 29), "2024-02-29 00:00:00"}, {QDate(1899, 12, 30), "1899-12-30 00:00:00"},
        {QDate(987, 6, 5), "0987-06-05 00:00:00"},   {QDate(9999, 12, 31), "9999-12-31 00:00:00"},
        {QDate(1, 1, 1), "0001-01-01 00:00:00"},     {QDate(), "1899-12-30 00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Sql::fechaParam(c.in).toStdString(), c.out) << c.out;
}

// A value is looked up in a selection text as the selection boxes read it.
TEST(Selection, ChecarSeleccionReadsAsTheBoxesDo)
{
    const struct {
        double valor;
        const char* seleccion;
        bool dentro;
    } casos[] = {
        {7, "1,3,5-12,14", true}, {13, "1,3,5-12,14", false}, {13, "", true}, {13, "  ", true},
        {12, "1 2", false},  // two numbers, not 12
        {-4, "3--4", false}, {0, "3--4", false}, {4, "4-", false}, // no selection holds nothing
        {4, "9 - 3", true}, {7.5, "5-12", false},
        // 0 is a number like any other: department and cost centre 0 exist
        {0, "0", true}, {0, "00", true}, {0, "0,5", true}, {5, "0,5", true}, {3, "0", false}, {0, "0-0", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Sql::ChecarSeleccion(c.valor, QString::fromLatin1(c.seleccion)), c.dentro) << c.valor << " in " << c.seleccion;
}

class DbLayer : public DbTest {};

TEST_P(DbLayer, StatementBuilderWritesAndReadsBackOnBothEngines)
{
    tSqlMake& m = SqlMake();
    m.Inicializa(QStringLiteral("MOVIMIENTOS AUDITORIA"), tSqlMake::Insert);
    m.AddKey(QStringLiteral("Aud_EmpCve"), 15);
    m.AddKey(QStringLiteral("Aud_Fecha"), QDateTime(QDate(2026, 3, 1), QTime(8, 1, 2)), true, tSqlMake::DateTime);
    m.AddKey(QStringLiteral("Aud_TipoMov"), 1);
    m.Add(QStringLiteral("Aud_Valor"), QStringLiteral("O'Brien 50% [x]"));
    m.Add(QStringLiteral("Aud_Valido"), true);
    m.Add(QStringLiteral("Aud_FechaProc"), QDate(2026, 3, 1), true, tSqlMake::Date);
    EXPECT_EQ(m.Execute(), 1);

    m.Inicializa(QStringLiteral("[MOVIMIENTOS AUDITORIA]"), tSqlMake::Update);
    m.AddKey(QStringLiteral("Aud_EmpCve"), 15);
    m.Add(QStringLiteral("Aud_Hora"), 8011, false);
    m.Add(QStringLiteral("Aud_Importe"), 2.5);
    EXPECT_EQ(m.sql(), QStringLiteral("UPDATE [MOVIMIENTOS AUDITORIA] SET [Aud_Importe]=2.5 where [Aud_EmpCve]=15"));
    EXPECT_EQ(m.Execute(), 1);

    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [MOVIMIENTOS AUDITORIA] WHERE aud_fechaproc = ")
                               + Sql::sqlDate(QDate(2026, 3, 1)));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(QStringLiteral("AUD_VALOR")), QStringLiteral("O'Brien 50% [x]"));
    EXPECT_TRUE(rs.toBool(QStringLiteral("aud_valido")));
    EXPECT_DOUBLE_EQ(rs.toDouble(QStringLiteral("Aud_Importe")), 2.5);
    EXPECT_EQ(rs.toDateTime(QStringLiteral("Aud_Fecha")), QDateTime(QDate(2026, 3, 1), QTime(8, 1, 2)));
    EXPECT_TRUE(rs.isNull(QStringLiteral("Aud_Hora")));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());

    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT YEAR(Aud_Fecha) * 100 + MONTH(Aud_Fecha) FROM [MOVIMIENTOS AUDITORIA]")).toInt(), 202603);
    EXPECT_EQ(Sql::SqlDelete(QStringLiteral("MOVIMIENTOS AUDITORIA"), QStringLiteral("Aud_EmpCve = 15")), 1);
}

// The builder's INSERT runs with its values bound on both engines (one prepared text per field
// list); a row stores what the written-in statement stores.
TEST_P(DbLayer, StatementBuilderStoresBoundValuesAsItsLiterals)
{
    const auto arma = [](tSqlMake& m, int empleado) {
        m.Inicializa(QStringLiteral("MOVIMIENTOS AUDITORIA"), tSqlMake::Insert);
        m.AddKey(QStringLiteral("Aud_EmpCve"), empleado);
        m.AddKey(QStringLiteral("Aud_Fecha"), QDateTime(QDate(2026, 3, 1), QTime(8, 1, 2)), true, tSqlMake::DateTime);
        m.AddKey(QStringLiteral("Aud_TipoMov"), 1);
        m.Add(QStringLiteral("Aud_Hora"), QStringLiteral("8011"));        // a number given as text
        m.Add(QStringLiteral("Aud_Importe"), 0.1 + 0.2);                   // written with 15 digits
        m.Add(QStringLiteral("Aud_Usuario"), qlonglong(2000000001));
        m.Add(QStringLiteral("Aud_Terminal"), 0);                          // a zero is written in
        m.Add(QStringLiteral("Aud_Valido"), true);
        m.Add(QStringLiteral("Aud_FechaProc"), QVariant(), true, tSqlMake::Date); // Null
        m.Add(QStringLiteral("Aud_EntSalida"), QString());
        m.Add(QStringLiteral("Aud_Valor"), QStringLiteral("¿O'Brien? [x] ?"));
    };
    tSqlMake m;
    arma(m, 1);
    ASSERT_EQ(m.Run(), 1) << cnn().lastError().description.toStdString();
    arma(m, 2);
    ASSERT_EQ(cnn().execute(m.sql()), 1);
    arma(m, 3);
    ASSERT_EQ(m.Execute(), 1);

    const QString cols =
        QStringLiteral("Aud_Fecha, Aud_Hora, Aud_Importe, Aud_Usuario, Aud_Terminal, Aud_Valido, Aud_FechaProc, Aud_EntSalida, Aud_Valor");
    const bool sqlite = GetParam() == Engine::Sqlite;
    const QString sql = QStringLiteral("SELECT ") + cols
                        + (sqlite ? QStringLiteral(", typeof(Aud_Hora) AS t1, typeof(Aud_Importe) AS t2, typeof(Aud_Valido) AS t3, "
                                                   "typeof(Aud_FechaProc) AS t4, typeof(Aud_Fecha) AS t5")
                                  : QString())
                        + QStringLiteral(" FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = ?");
    nRecordset literal = cnn().open(sql, {2});
    ASSERT_FALSE(literal.eof());
    for (int emp : {1, 3}) {
        nRecordset rs = cnn().open(sql, {emp});
        ASSERT_FALSE(rs.eof());
        for (int i = 0; i < rs.fieldCount(); ++i)
            EXPECT_EQ(rs.value(i), literal.value(i)) << emp << " " << rs.fieldName(i).toStdString();
    }
    EXPECT_EQ(literal.text(QStringLiteral("Aud_Valor")), QStringLiteral("¿O'Brien? [x] ?"));
    EXPECT_EQ(literal.toDouble(QStringLiteral("Aud_Importe")), 0.3);
    EXPECT_TRUE(literal.isNull(QStringLiteral("Aud_FechaProc")));
    EXPECT_FALSE(literal.isNull(QStringLiteral("Aud_Terminal"))); // the bare 0 is a value
    if (sqlite) {
        EXPECT_EQ(literal.text(QStringLiteral("t1")), QStringLiteral("integer"));
    }
}

// Bound controls as values: the field is the control's AdoCampo when none is given, the value its
// Text (check box: Value), and an UPDATE writes only what the user changed.
TEST_P(DbLayer, StatementBuilderTakesBoundTextAndCheckControls)
{
    nText valor;
    valor.setAdoCampo(QStringLiteral("Aud_Valor"));
    valor.setText(QStringLiteral("O'Hara"));
    nCheck valido;
    valido.setAdoCampo(QStringLiteral("Aud_Valido"));
    valido.setValue(true);
    ASSERT_FALSE(valor.isModificado());
    ASSERT_FALSE(valido.Modificado());

    tSqlMake& m = SqlMake();
    // An INSERT writes every control, modified or not.
    m.Inicializa(QStringLiteral("MOVIMIENTOS AUDITORIA"), tSqlMake::Insert);
    m.AddKey(QStringLiteral("Aud_EmpCve"), 7);
    m.AddKey(QStringLiteral("Aud_Fecha"), QDateTime(QDate(2026, 3, 2), QTime(7, 0)), true, tSqlMake::DateTime);
    m.AddKey(QStringLiteral("Aud_TipoMov"), 1);
    m.Add(&valor);
    m.Add(&valido);
    EXPECT_TRUE(m.sql().contains(QStringLiteral("[Aud_Valor],[Aud_Valido]) VALUES (")));
    EXPECT_TRUE(m.sql().endsWith(QStringLiteral(",'O''Hara',1)"))) << m.sql().toStdString();
    EXPECT_EQ(m.Execute(), 1);

    auto update = [&] {
        m.Inicializa(QStringLiteral("MOVIMIENTOS AUDITORIA"), tSqlMake::Update);
        m.AddKey(QStringLiteral("Aud_EmpCve"), 7);
        m.Add(&valor);
        m.Add(QStringLiteral("Aud_Valido"), &valido); // a given name wins over AdoCampo
        return m.sql();
    };
    // Nothing changed by the user: nothing to write.
    EXPECT_EQ(update(), QString());
    valido.setValue(false);
    valido.setModificado(true);
    EXPECT_EQ(update(), QStringLiteral("UPDATE [MOVIMIENTOS AUDITORIA] SET [Aud_Valido]=0 where [Aud_EmpCve]=7"));
    valor.setText(QStringLiteral("nuevo"));
    valor.setModificado(true);
    EXPECT_EQ(update(), QStringLiteral("UPDATE [MOVIMIENTOS AUDITORIA] SET [Aud_Valor]='nuevo',[Aud_Valido]=0 where [Aud_EmpCve]=7"));
    EXPECT_EQ(m.Execute(), 1);
    {
        nRecordset rs = cnn().open(QStringLiteral("SELECT Aud_Valor, Aud_Valido FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 7"));
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(QStringLiteral("Aud_Valor")), QStringLiteral("nuevo"));
        EXPECT_FALSE(rs.toBool(QStringLiteral("Aud_Valido")));
    }

    // A control with no field name at all is refused with the message, and adds nothing.
    nText suelto;
    suelto.setText(QStringLiteral("abc"));
    nCheck sinCampo;
    m.Inicializa(QStringLiteral("MOVIMIENTOS AUDITORIA"), tSqlMake::Insert);
    m.Add(&suelto);
    m.Add(&sinCampo);
    EXPECT_EQ(m.sql(), QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] () VALUES ()"));
    ASSERT_EQ(boxes().prompts().size(), 2);
    EXPECT_EQ(boxes().prompts().first(), QStringLiteral("No tiene nombre de campo en abc."));

    // A wallet deposit: the bound key box as key, the save moment as a date-time.
    nText ntrab;
    ntrab.setAdoCampo(QStringLiteral("NTRAB"));
    ntrab.setText(15);
    m.Inicializa(QStringLiteral("Monedero Abonos"), tSqlMake::Insert);
    m.AddKey(&ntrab);
    m.AddKey(QStringLiteral("Fecha"), QDate(2026, 3, 2), true, tSqlMake::Date);
    m.Add(QStringLiteral("Abono"), 150.5);
    m.Add(QStringLiteral("MUsuario"), 3);
    m.Add(QStringLiteral("MFecha"), QDateTime(QDate(2026, 3, 2), QTime(9, 30, 15)), true, tSqlMake::DateTime);
    ASSERT_EQ(m.Execute(), 1);
    nRecordset rs = cnn().open(QStringLiteral("SELECT Abono, MUsuario, MFecha FROM [Monedero Abonos] WHERE NTRAB = 15"));
    ASSERT_FALSE(rs.eof());
    EXPECT_DOUBLE_EQ(rs.toDouble(QStringLiteral("Abono")), 150.5);
    EXPECT_EQ(rs.toLong(QStringLiteral("MUsuario")), 3);
    EXPECT_EQ(rs.toDateTime(QStringLiteral("MFecha")), QDateTime(QDate(2026, 3, 2), QTime(9, 30, 15)));
}

TEST_P(DbLayer, NestedTransactionsKeepTheOuterWork)
{
    ASSERT_TRUE(cnn().beginTrans());
    EXPECT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'A', '1')")), 1);
    ASSERT_TRUE(cnn().beginTrans());
    EXPECT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'B', '1')")), 1);
    // A refused statement inside a transaction leaves the rest usable.
    EXPECT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'A', '2')")), -1);
    EXPECT_EQ(cnn().lastError().kind, nErrorKind::Constraint);
    ASSERT_TRUE(cnn().rollbackTrans());
    ASSERT_TRUE(cnn().commitTrans());
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO")).toInt(), 1);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT CLAVE FROM REGISTRO")).toString(), QStringLiteral("A"));
}

// Refused statements at every place inside nested transactions: each script runs in one
// transaction (W:k inserts key k, R reads, X is a refused insert, Q a refused read, B/C/K begin,
// commit and roll back a level) and what stands afterwards is exactly the work not undone.
TEST_P(DbLayer, RefusedStatementsKeepTheWorkBeforeThem)
{
    const struct {
        const char* script;
        const char* kept;
    } cases[] = {
        {"W:A X W:B", "A B"},
        {"R X W:A", "A"},
        {"Q W:A R Q W:B", "A B"},
        {"W:A R R X R W:B", "A B"},
        {"W:A R B X W:B C", "A B"},
        {"W:A R B W:B K R X W:C", "A C"},
        {"W:A B W:B C X W:C", "A B C"},
        {"B R X B W:A X C K W:B", "B"},
        {"B W:A B Q X K R X C W:B", "A B"},
        // L:k begins a level whose first statement writes k (refused for Z: nothing begun).
        {"L:A X W:B C", "A B"},
        {"W:A L:B X K W:C", "A C"},
        {"W:A L:Z W:B", "A B"},
        {"R L:Z X W:A", "A"},
        {"W:A B L:B Q W:C C X C", "A B C"},
    };
    const QString insert = QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, ?, '1')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_GE(cnn().execute(QStringLiteral("DELETE FROM REGISTRO")), 0);
        ASSERT_EQ(cnn().execute(insert, {QStringLiteral("Z")}), 1);
        ASSERT_TRUE(cnn().beginTrans());
        for (const QString& step : QString::fromLatin1(c.script).split(QLatin1Char(' '))) {
            const char op = step.at(0).toLatin1();
            if (op == 'W') {
                EXPECT_EQ(cnn().execute(insert, {step.mid(2)}), 1) << qPrintable(step);
            } else if (op == 'R') {
                EXPECT_GT(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO")).toInt(), 0);
            } else if (op == 'X') {
                EXPECT_EQ(cnn().execute(insert, {QStringLiteral("Z")}), -1);
            } else if (op == 'Q') {
                EXPECT_FALSE(cnn().open(QStringLiteral("SELECT X FROM NO_EXISTE")).ok());
            } else if (op == 'L') {
                const QString k = step.mid(2);
                ASSERT_EQ(cnn().beginTransWith(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, '%1', '1')").arg(k)),
                          k != QLatin1String("Z"));
            } else if (op == 'B') {
                ASSERT_TRUE(cnn().beginTrans());
            } else if (op == 'C') {
                ASSERT_TRUE(cnn().commitTrans());
            } else {
                ASSERT_TRUE(cnn().rollbackTrans());
            }
        }
        ASSERT_EQ(cnn().transactionDepth(), 1);
        ASSERT_TRUE(cnn().commitTrans());
        QStringList kept;
        for (nRecordset rs = cnn().open(QStringLiteral("SELECT CLAVE FROM REGISTRO WHERE CLAVE <> 'Z' ORDER BY CLAVE")); !rs.eof(); rs.moveNext())
            kept << rs.text(QStringLiteral("CLAVE"));
        EXPECT_EQ(kept.join(QLatin1Char(' ')), QString::fromLatin1(c.kept));
    }
}

// A lock taken by a read stays held when a later statement of the transaction is refused.
TEST_P(DbLayer, RefusedStatementKeepsALockTakenBeforeIt)
{
    if (cnn().provider() != nProviderPostgres) GTEST_SKIP() << "locks by statement on the server only";
    auto other = db().openAnother();
    ASSERT_TRUE(other && other->isOpen());
    ASSERT_TRUE(cnn().beginTrans());
    ASSERT_TRUE(cnn().open(QStringLiteral("SELECT pg_advisory_xact_lock(7301, 1)")).ok());
    EXPECT_FALSE(cnn().open(QStringLiteral("SELECT X FROM NO_EXISTE")).ok());
    EXPECT_FALSE(other->scalar(QStringLiteral("SELECT pg_try_advisory_lock(7301, 1)")).toBool());
    ASSERT_TRUE(cnn().commitTrans());
    EXPECT_TRUE(other->scalar(QStringLiteral("SELECT pg_try_advisory_lock(7301, 1)")).toBool());
}

// A lock taken by a statement with parameters is a write each time the text runs (the second
// time the connection already knows the text): a refused read after it keeps the lock.
TEST_P(DbLayer, RefusedStatementKeepsALockTakenWithParametersEachTime)
{
    if (cnn().provider() != nProviderPostgres) GTEST_SKIP() << "locks by statement on the server only";
    auto other = db().openAnother();
    ASSERT_TRUE(other && other->isOpen());
    for (int vez = 1; vez <= 2; ++vez) {
        ASSERT_TRUE(cnn().beginTrans());
        ASSERT_TRUE(cnn().open(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), {7301, 3}).ok()) << vez;
        EXPECT_FALSE(cnn().open(QStringLiteral("SELECT X FROM NO_EXISTE WHERE Y = ?"), {vez}).ok());
        EXPECT_FALSE(other->scalar(QStringLiteral("SELECT pg_try_advisory_lock(7301, 3)")).toBool()) << vez;
        ASSERT_TRUE(cnn().commitTrans());
        EXPECT_TRUE(other->scalar(QStringLiteral("SELECT pg_try_advisory_lock(7301, 3)")).toBool()) << vez;
        ASSERT_TRUE(other->scalar(QStringLiteral("SELECT pg_advisory_unlock(7301, 3)")).toBool());
    }
}

// A transaction begun together with a lock holds it to its end, past a refused read; a first
// statement refused begins nothing and leaves the connection as it was.
TEST_P(DbLayer, TransactionBegunWithItsFirstStatement)
{
    const QString insert = QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, '%1', '1')");
    auto other = db().openAnother();
    ASSERT_TRUE(other && other->isOpen());
    ASSERT_EQ(cnn().execute(insert.arg(QStringLiteral("A"))), 1);
    EXPECT_FALSE(cnn().beginTransWith(insert.arg(QStringLiteral("A"))));
    EXPECT_EQ(cnn().lastError().kind, nErrorKind::Constraint);
    EXPECT_EQ(cnn().transactionDepth(), 0);
    ASSERT_EQ(cnn().execute(insert.arg(QStringLiteral("B"))), 1); // outside any transaction: seen at once
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO")).toInt(), 2);

    ASSERT_TRUE(cnn().beginTransWith(insert.arg(QStringLiteral("C"))));
    EXPECT_EQ(cnn().transactionDepth(), 1);
    EXPECT_FALSE(cnn().open(QStringLiteral("SELECT X FROM NO_EXISTE")).ok());
    EXPECT_EQ(cnn().execute(insert.arg(QStringLiteral("D"))), 1);
    ASSERT_TRUE(cnn().rollbackTrans());
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO")).toInt(), 2);

    if (cnn().provider() != nProviderPostgres) return;
    ASSERT_TRUE(cnn().beginTransWith(QStringLiteral("SELECT pg_advisory_xact_lock(7301, 2)")));
    EXPECT_FALSE(cnn().open(QStringLiteral("SELECT X FROM NO_EXISTE")).ok());
    EXPECT_FALSE(other->scalar(QStringLiteral("SELECT pg_try_advisory_lock(7301, 2)")).toBool());
    EXPECT_EQ(cnn().execute(insert.arg(QStringLiteral("E"))), 1);
    ASSERT_TRUE(cnn().commitTrans());
    EXPECT_TRUE(other->scalar(QStringLiteral("SELECT pg_try_advisory_lock(7301, 2)")).toBool());
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO")).toInt(), 3);
}

namespace {
// The keys of the settings table, in order, as one text.
QString clavesDeRegistro(nConnection& c)
{
    QStringList out;
    for (nRecordset rs = c.open(QStringLiteral("SELECT CLAVE FROM REGISTRO ORDER BY CLAVE")); !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("CLAVE"));
    return out.join(QLatin1Char(' '));
}
} // namespace

// A whole unit keeps all its writes or, rolled back on a refusal, none; it ends with its
// transaction, so the next one keeps its work before a refused statement again.
TEST_P(DbLayer, WholeUnitIsAllOrNothingAndEndsWithItsTransaction)
{
    const QString insert = QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, ?, '1')");
    ASSERT_TRUE(cnn().beginTrans());
    cnn().setWholeUnit(true);
    EXPECT_EQ(cnn().execute(insert, {QStringLiteral("A")}), 1);
    EXPECT_EQ(cnn().execute(insert, {QStringLiteral("B")}), 1);
    ASSERT_TRUE(cnn().commitTrans());
    EXPECT_EQ(clavesDeRegistro(cnn()), QStringLiteral("A B"));

    ASSERT_TRUE(cnn().beginTrans());
    cnn().setWholeUnit(true);
    EXPECT_EQ(cnn().execute(insert, {QStringLiteral("C")}), 1);
    EXPECT_EQ(cnn().execute(insert, {QStringLiteral("A")}), -1);
    cnn().rollbackTrans();
    EXPECT_EQ(clavesDeRegistro(cnn()), QStringLiteral("A B"));

    ASSERT_TRUE(cnn().beginTrans());
    EXPECT_EQ(cnn().execute(insert, {QStringLiteral("D")}), 1);
    EXPECT_EQ(cnn().execute(insert, {QStringLiteral("A")}), -1);
    EXPECT_EQ(cnn().execute(insert, {QStringLiteral("E")}), 1);
    ASSERT_TRUE(cnn().commitTrans());
    EXPECT_EQ(clavesDeRegistro(cnn()), QStringLiteral("A B D E"));
}

// A transaction begun with its first statement and a read: the read's rows come back; a refused
// read or first statement begins nothing and leaves no lock behind. A "?" inside quotes is text.
TEST_P(DbLayer, TransactionBegunWithItsFirstStatementAndARead)
{
    const bool pg = GetParam() == Engine::Postgres;
    const QString lock = pg ? QStringLiteral("SELECT pg_advisory_xact_lock(7301, 4)") : QStringLiteral("SELECT 1");
    auto other = db().openAnother();
    ASSERT_TRUE(other && other->isOpen());
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'A', 'x?')")), 1);
    const QString read = QStringLiteral("SELECT VALOR, '?' AS Q, ? AS P FROM REGISTRO WHERE CLAVE = ?");
    for (int vez = 1; vez <= 2; ++vez) { // the second time the text is known
        nRecordset rs = cnn().beginTransWith(lock, read, {QStringLiteral("it's"), QStringLiteral("A")});
        ASSERT_TRUE(rs.ok()) << cnn().lastError().description.toStdString();
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(QStringLiteral("VALOR")), QStringLiteral("x?"));
        EXPECT_EQ(rs.text(QStringLiteral("Q")), QStringLiteral("?"));
        EXPECT_EQ(rs.text(QStringLiteral("P")), QStringLiteral("it's"));
        rs.moveNext();
        EXPECT_TRUE(rs.eof()); // read to its end before the commit
        EXPECT_EQ(cnn().transactionDepth(), 1);
        if (pg) {
            EXPECT_FALSE(other->scalar(QStringLiteral("SELECT pg_try_advisory_lock(7301, 4)")).toBool());
        }
        ASSERT_TRUE(cnn().commitTrans());
    }
    struct Caso {
        QString first, read;
    };
    for (const Caso& c : {Caso{lock, QStringLiteral("SELECT X FROM NO_EXISTE WHERE Y = ?")},
                          Caso{QStringLiteral("SELECT X FROM NO_EXISTE"), read}}) {
        EXPECT_FALSE(cnn().beginTransWith(c.first, c.read, {1, QStringLiteral("A")}).ok());
        EXPECT_TRUE(cnn().lastError().isError());
        EXPECT_EQ(cnn().transactionDepth(), 0);
        if (pg) {
            EXPECT_TRUE(other->scalar(QStringLiteral("SELECT pg_try_advisory_lock(7301, 4)")).toBool());
            ASSERT_TRUE(other->scalar(QStringLiteral("SELECT pg_advisory_unlock(7301, 4)")).toBool());
        }
    }
    EXPECT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'B', '1')")), 1);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO")).toInt(), 2); // no transaction left open
}

// A deferred write in a whole unit lands with the next statement or the commit, or not at all:
// refused, it fails the statement it went with, under its own text; rolled back, it is never sent.
// Outside a whole unit it runs at once.
TEST_P(DbLayer, DeferredWriteGoesWithTheNextStatement)
{
    const QString insert = QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, ?, '1')");
    const auto unidad = [&] {
        if (!cnn().beginTrans()) return false;
        cnn().setWholeUnit(true);
        return true;
    };
    ASSERT_TRUE(unidad());
    EXPECT_TRUE(cnn().defer(insert, {QStringLiteral("A")}));
    EXPECT_EQ(cnn().execute(insert, {QStringLiteral("B")}), 1);
    EXPECT_TRUE(cnn().defer(QStringLiteral("UPDATE REGISTRO SET VALOR = '2' WHERE CLAVE = 'A'")));
    ASSERT_TRUE(cnn().commitTrans()); // the last one goes with the commit
    EXPECT_EQ(clavesDeRegistro(cnn()), QStringLiteral("A B"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT VALOR FROM REGISTRO WHERE CLAVE = 'A'")).toString(), QStringLiteral("2"));

    ASSERT_TRUE(unidad());
    const bool pg = GetParam() == Engine::Postgres; // SQLite has no round trip to save: at once
    EXPECT_EQ(cnn().defer(insert, {QStringLiteral("A")}), pg); // taken key
    if (pg) {
        EXPECT_EQ(cnn().execute(insert, {QStringLiteral("C")}), -1);
    }
    EXPECT_EQ(cnn().lastError().kind, nErrorKind::Constraint);
    EXPECT_EQ(cnn().lastError().sql, insert);
    cnn().rollbackTrans();
    EXPECT_EQ(clavesDeRegistro(cnn()), QStringLiteral("A B"));

    ASSERT_TRUE(unidad());
    EXPECT_TRUE(cnn().defer(insert, {QStringLiteral("D")}));
    cnn().rollbackTrans();
    EXPECT_EQ(clavesDeRegistro(cnn()), QStringLiteral("A B"));

    EXPECT_FALSE(cnn().defer(insert, {QStringLiteral("A")})); // no unit: refused at once
    EXPECT_TRUE(cnn().defer(insert, {QStringLiteral("E")}));
    auto other = db().openAnother();
    ASSERT_TRUE(other && other->isOpen());
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO")).toInt(), 3);
}

TEST_P(DbLayer, FailedStatementReachesTheReporterAndTheLog)
{
    QFile::remove(kv::dataFile(QStringLiteral("error.log")));
    boxes().queue(kv::vbCancel);
    tSqlMake m;
    m.Inicializa(QStringLiteral("NO EXISTE"), tSqlMake::Insert);
    m.Add(QStringLiteral("X"), 1);
    EXPECT_EQ(m.Execute(), -1);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().first().contains(QStringLiteral("Rutina: Execute")));
    QFile log(kv::dataFile(QStringLiteral("error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Generado en: Módulo:tSqlMake  ->Rutina:Execute")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sintaxis   : INSERT INTO [NO EXISTE] ([X]) VALUES (1)")));
}

// A table stored by its key is WITHOUT ROWID on SQLite only, keeps that when another area adds
// columns to it, and needs a key to be stored by; a key column without a value is refused on
// both engines alike.
TEST_P(DbLayer, TablesStoredByKey)
{
    using kv::schema::ColType;
    using kv::schema::Table;
    kv::schema::Catalogue cat;
    cat.add(Table(QStringLiteral("POR CLAVE")).col(QStringLiteral("A"), ColType::Long).col(QStringLiteral("B"), ColType::Long)
                .key({QStringLiteral("A")}).storedByKey());
    cat.add(Table(QStringLiteral("POR CLAVE")).col(QStringLiteral("C"), ColType::Long));
    cat.add(Table(QStringLiteral("SIN CLAVE")).col(QStringLiteral("A"), ColType::Long).storedByKey());
    const Table& t = *cat.find(QStringLiteral("POR CLAVE"));
    EXPECT_TRUE(cat.createStatements(t, nProviderSqlite).first().endsWith(QStringLiteral(") WITHOUT ROWID")));
    EXPECT_FALSE(cat.createStatements(t, nProviderPostgres).first().contains(QStringLiteral("ROWID")));
    EXPECT_FALSE(cat.createStatements(*cat.find(QStringLiteral("SIN CLAVE")), nProviderSqlite).first().contains(QStringLiteral("ROWID")));
    ASSERT_TRUE(cat.createAll(cnn()));
    EXPECT_EQ(cnn().execute(QStringLiteral("INSERT INTO [POR CLAVE] (A, B, C) VALUES (1, 2, 3)")), 1);
    EXPECT_EQ(cnn().execute(QStringLiteral("INSERT INTO [POR CLAVE] (A, B) VALUES (NULL, 2)")), -1);
    boxes().clear();
}

// Date selections written DDMMYY select the rows of those days and ranges on both engines; a
// bad date selects nothing and stays as typed.
TEST_P(DbLayer, DateSelectionsAsDdmmyy)
{
    for (int d = 1; d <= 5; ++d)
        cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_FechaProc) VALUES (1, ?, 1, ?)"),
                      {Sql::fechaParam(QDate(2024, 1, d)), Sql::fechaParam(QDate(2024, 1, d))});
    struct Case { const char* cond; const char* sel; const char* wantSel; int rows; };
    for (const Case& c : {Case{"", "010124,030124-040124", "010124,030124-040124", 3}, Case{"", " 050124 - 020124", "020124-050124", 4},
                          Case{"Aud_EmpCve = 1", "050124", "050124", 1}, Case{"", "", "", 5}, Case{"", "310224", "310224", 0},
                          Case{"", "010124,0101'24", "010124,010124", 1}, Case{"", "01012", "01012", 0}}) {
        QString cond = QString::fromUtf8(c.cond);
        EXPECT_EQ(Sql::Dt_ParseSql(cond, QStringLiteral("Aud_FechaProc"), QString::fromUtf8(c.sel)), QString::fromUtf8(c.wantSel)) << c.sel;
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]") + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond);
        EXPECT_EQ(cnn().scalar(sql).toInt(), c.rows) << c.sel << " " << cond.toStdString();
    }
}

TEST_P(DbLayer, MissingColumnsAreAdded)
{
    kv::schema::Catalogue cat;
    cat.add(kv::schema::Table(QStringLiteral("REGISTRO")).col(QStringLiteral("EXTRA"), kv::schema::ColType::Long, 0, QStringLiteral("0")));
    EXPECT_EQ(cat.addMissingColumns(cnn()), 1);
    EXPECT_EQ(cat.addMissingColumns(cnn()), 0);
    EXPECT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'Z', 'v')")), 1);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT EXTRA FROM REGISTRO")).toInt(), 0);
}

// Audit logs written before the numbered key (a key of employee, date-time and type; a unique
// index over the whole row; no key at all) are rebuilt at login: rows equal in every column
// become one, rows sharing employee, date-time and type are all kept and numbered, the indexes
// stand again and the writer moves a taken key on a second. A log the key cannot take stays as it was.
TEST_P(DbLayer, AnOlderAuditLogIsRebuiltUnderItsNumberedKey)
{
    const bool pg = cnn().provider() == nProviderPostgres;
    const QString columnas = QStringLiteral("Aud_EmpCve INTEGER, Aud_Fecha TIMESTAMP, Aud_TipoMov INTEGER, Aud_Hora INTEGER, "
                                            "Aud_Importe DOUBLE PRECISION, Aud_Usuario INTEGER, Aud_Terminal INTEGER, Aud_Valido INTEGER, "
                                            "Aud_FechaProc TIMESTAMP, Aud_EntSalida VARCHAR(10), Aud_Valor VARCHAR(255)");
    struct Caso {
        const char* nombre;
        const char* clave; // how the older table is keyed
        QList<int> horas;  // one row each (Aud_Hora), all on employee 9, 08:00:00, type 1
        QStringList quedan; // "hour number" of the rows after the rebuild, empty when it must fail
    };
    const Caso casos[] = {
        {"key of employee, date-time and type", ", PRIMARY KEY (Aud_EmpCve, Aud_Fecha, Aud_TipoMov)", {800}, {QStringLiteral("800 0")}},
        {"unique index over the whole row", "", {800, 801, 802}, {QStringLiteral("800 0"), QStringLiteral("801 1"), QStringLiteral("802 2")}},
        {"no key, a row twice", "", {801, 800, 801}, {QStringLiteral("800 0"), QStringLiteral("801 1")}},
        {"a row without its date-time", "", {800, -1}, {}},
    };
    const QDateTime t(QDate(2024, 3, 5), QTime(8, 0));
    const QString indices = pg ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND tablename = 'movimientos auditoria'")
                               : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'MOVIMIENTOS AUDITORIA'");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [MOVIMIENTOS AUDITORIA]")), 0);
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [MOVIMIENTOS AUDITORIA] (") + columnas + QString::fromLatin1(c.clave) + QLatin1Char(')')), 0);
        if (QByteArray(c.nombre).startsWith("unique")) {
            ASSERT_GE(cnn().execute(QStringLiteral("CREATE UNIQUE INDEX [MOVIMIENTOS AUDITORIA_Llave] ON [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, "
                                                   "Aud_Fecha, Aud_FechaProc, Aud_TipoMov, Aud_Hora, Aud_Usuario, Aud_Importe, Aud_Terminal, "
                                                   "Aud_Valido, Aud_EntSalida, Aud_Valor)")),
                      0);
        }
        for (int h : c.horas)
            ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] VALUES (9, ?, 1, ?, 0, 0, 0, 1, ?, '0', 'x')"),
                                    {h < 0 ? QVariant() : Sql::fechaParam(t), qAbs(h), Sql::fechaParam(t.date())}),
                      1);
        const int filas = cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")).toInt();
        boxes().clear();

        const int agregadas = kv::schema::catalogue().addMissingColumns(cnn(), QStringLiteral("MOVIMIENTOS AUDITORIA"));
        if (c.quedan.isEmpty()) {
            EXPECT_EQ(agregadas, -1);
            EXPECT_FALSE(boxes().prompts().isEmpty());
            EXPECT_EQ(kv::schema::catalogue().existingColumns(cnn(), QStringLiteral("MOVIMIENTOS AUDITORIA")).size(), 11);
            EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")).toInt(), filas);
            EXPECT_FALSE(kv::schema::catalogue().tableExists(cnn(), QStringLiteral("MOVIMIENTOS AUDITORIA NUEVA")));
            continue;
        }
        EXPECT_EQ(agregadas, 1);
        EXPECT_EQ(kv::schema::catalogue().addMissingColumns(cnn(), QStringLiteral("MOVIMIENTOS AUDITORIA")), 0);
        QStringList quedan;
        for (nRecordset rs = cnn().open(QStringLiteral("SELECT Aud_Hora, Aud_Cons FROM [MOVIMIENTOS AUDITORIA] ORDER BY Aud_Cons")); !rs.eof(); rs.moveNext())
            quedan << QStringLiteral("%1 %2").arg(rs.toLong(QStringLiteral("Aud_Hora"))).arg(rs.toLong(QStringLiteral("Aud_Cons")));
        EXPECT_EQ(quedan, c.quedan);
        EXPECT_EQ(cnn().scalar(indices).toInt(), pg ? 2 : 1); // the date index; PostgreSQL counts the key's own too
        cAuditoria aud;
        ASSERT_TRUE(aud.Agregar(9, t, 900, 1, 0, true, t.date(), QStringLiteral("0"), QStringLiteral("y")));
        EXPECT_EQ(aud.ultimaFecha(), t.addSecs(1));
        EXPECT_TRUE(boxes().prompts().isEmpty());
    }
}

// Whoever held rights on the old audit log holds them on the rebuilt one, whatever its role's
// name: a name with brackets, quotes or a question mark is neither cut nor read as SQL.
TEST_P(DbLayer, TheRebuiltAuditLogKeepsItsGrants)
{
    if (cnn().provider() != nProviderPostgres) GTEST_SKIP() << "SQLite has no rights on tables";
    if (!adminAvailable()) GTEST_SKIP() << "KRONVALE_TEST_PG_ADMIN no está definido";
    auto admin = openAdmin();
    ASSERT_TRUE(admin);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString nombre = QStringLiteral("kvt[a]b?'c\"d\\_") + pid;
    // Written in escapes, as the statements' own translation would read a bracket.
    const QString rol = QStringLiteral("U&\"kvt\\005Ba\\005Db\\003F\\0027c\"\"d\\005C_") + pid + QLatin1Char('"');
    const auto limpia = qScopeGuard([&] {
        cnn().execute(QStringLiteral("REVOKE ALL ON [MOVIMIENTOS AUDITORIA] FROM ") + rol);
        admin->execute(QStringLiteral("DROP ROLE IF EXISTS ") + rol);
    });
    ASSERT_GE(admin->execute(QStringLiteral("CREATE ROLE ") + rol + QStringLiteral(" NOLOGIN")), 0) << admin->lastError().description.toStdString();
    ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [MOVIMIENTOS AUDITORIA]")), 0);
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [MOVIMIENTOS AUDITORIA] (Aud_EmpCve INTEGER, Aud_Fecha TIMESTAMP, "
                                           "Aud_TipoMov INTEGER, Aud_Hora INTEGER, Aud_Importe DOUBLE PRECISION, Aud_Usuario INTEGER, "
                                           "Aud_Terminal INTEGER, Aud_Valido INTEGER, Aud_FechaProc TIMESTAMP, "
                                           "Aud_EntSalida VARCHAR(10), Aud_Valor VARCHAR(255))")),
              0);
    ASSERT_GE(cnn().execute(QStringLiteral("GRANT SELECT, INSERT ON [MOVIMIENTOS AUDITORIA] TO ") + rol), 0)
        << cnn().lastError().description.toStdString();
    const QString derechos = QStringLiteral("SELECT pg_catalog.string_agg(a.privilege_type, ',' ORDER BY a.privilege_type) "
                                            "FROM pg_catalog.pg_class k CROSS JOIN LATERAL pg_catalog.aclexplode(k.relacl) a "
                                            "JOIN pg_catalog.pg_roles r ON r.oid = a.grantee "
                                            "WHERE k.oid = pg_catalog.to_regclass(?) AND r.rolname = ?");
    const QVariantList donde = {cnn().translate(QStringLiteral("[MOVIMIENTOS AUDITORIA]")), nombre};
    ASSERT_EQ(cnn().scalar(derechos, donde).toString(), QStringLiteral("INSERT,SELECT"));

    EXPECT_EQ(kv::schema::catalogue().addMissingColumns(cnn(), QStringLiteral("MOVIMIENTOS AUDITORIA")), 1);
    EXPECT_EQ(cnn().scalar(derechos, donde).toString(), QStringLiteral("INSERT,SELECT"));
}

// The log rebuilt while another station holds the table: the busy database is waited for and
// tried again, and then the clerk is told it is busy, in the engine's own words.
TEST_P(DbLayer, ARebuildThatFindsTheTableBusySaysSo)
{
    const bool pg = cnn().provider() == nProviderPostgres;
    const QString tabla = QStringLiteral("MOVIMIENTOS AUDITORIA");
    ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [MOVIMIENTOS AUDITORIA]")), 0);
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [MOVIMIENTOS AUDITORIA] (Aud_EmpCve INTEGER, Aud_Fecha TIMESTAMP, Aud_TipoMov INTEGER, "
                                           "Aud_Hora INTEGER, Aud_Importe DOUBLE PRECISION, Aud_Usuario INTEGER, Aud_Terminal INTEGER, "
                                           "Aud_Valido INTEGER, Aud_FechaProc TIMESTAMP, Aud_EntSalida VARCHAR(10), Aud_Valor VARCHAR(255))")),
              0);
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    // The other station reads the table (PostgreSQL) or writes to the file (SQLite) in a transaction left open.
    ASSERT_TRUE(pg ? otra->beginTrans() && otra->open(QStringLiteral("SELECT * FROM [MOVIMIENTOS AUDITORIA]")).ok()
                   : otra->execute(QStringLiteral("BEGIN IMMEDIATE")) >= 0);
    const QString espera = pg ? QStringLiteral("SET lock_timeout = 100") : QStringLiteral("PRAGMA busy_timeout = 100");
    ASSERT_GE(cnn().execute(espera), 0);
    const auto vuelve = qScopeGuard([&] {
        cnn().execute(pg ? QStringLiteral("RESET lock_timeout") : QStringLiteral("PRAGMA busy_timeout = 10000"));
    });
    boxes().clear();
    EXPECT_EQ(kv::schema::catalogue().addMissingColumns(cnn(), tabla), -1);
    ASSERT_EQ(boxes().prompts().size(), 1) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes().prompts().first().contains(QStringLiteral("La base de datos está ocupada por otro usuario.")))
        << boxes().prompts().first().toStdString();
    EXPECT_FALSE(kv::schema::catalogue().existingColumns(cnn(), tabla).contains(QStringLiteral("Aud_Cons"), Qt::CaseInsensitive));
    // Let go, the next sign-in rebuilds it.
    ASSERT_TRUE(pg ? otra->commitTrans() : otra->execute(QStringLiteral("COMMIT")) >= 0);
    boxes().clear();
    EXPECT_EQ(kv::schema::catalogue().addMissingColumns(cnn(), tabla), 1);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

// A right given by hand on the server while the rebuild runs changes the table's catalogue row
// under it: the server refuses the rebuild's drop once ("tuple concurrently updated"), and the
// rebuild runs again on what the grant left, the new right included, with no box.
TEST_P(DbLayer, ARebuildRunsAgainOverARightGivenMeanwhile)
{
    if (cnn().provider() != nProviderPostgres) GTEST_SKIP() << "SQLite has no rights on tables";
    const QString tabla = QStringLiteral("MOVIMIENTOS AUDITORIA");
    ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [MOVIMIENTOS AUDITORIA]")), 0);
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [MOVIMIENTOS AUDITORIA] (Aud_EmpCve INTEGER, Aud_Fecha TIMESTAMP, Aud_TipoMov INTEGER, "
                                           "Aud_Hora INTEGER, Aud_Importe DOUBLE PRECISION, Aud_Usuario INTEGER, Aud_Terminal INTEGER, "
                                           "Aud_Valido INTEGER, Aud_FechaProc TIMESTAMP, Aud_EntSalida VARCHAR(10), Aud_Valor VARCHAR(255))")),
              0);
    const QString publico = QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_class k CROSS JOIN LATERAL pg_catalog.aclexplode(k.relacl) a "
                                           "WHERE k.oid = pg_catalog.to_regclass(?) AND a.grantee = 0 AND a.privilege_type = 'SELECT'");
    const QVariantList donde = {cnn().translate(QStringLiteral("[MOVIMIENTOS AUDITORIA]"))};
    ASSERT_EQ(cnn().scalar(publico, donde).toInt(), 0);
    const int pid = cnn().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    std::atomic<int> listo{0};
    std::atomic<bool> vioEspera{false};
    std::thread otra([&] {
        std::unique_ptr<nConnection> o = db().openAnother();
        const bool ok = o && o->beginTrans() && o->execute(QStringLiteral("GRANT SELECT ON [MOVIMIENTOS AUDITORIA] TO PUBLIC")) >= 0;
        listo = ok ? 1 : -1;
        if (!ok) return;
        // Until the rebuild waits for this transaction.
        for (int i = 0; i < 2000 && !vioEspera; ++i) {
            vioEspera = o->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"), {pid}).toInt() > 0;
            if (!vioEspera) QThread::msleep(5);
        }
        o->commitTrans();
    });
    while (listo == 0) QThread::msleep(2);
    boxes().clear();
    const int agregadas = listo == 1 ? kv::schema::catalogue().addMissingColumns(cnn(), tabla) : -2;
    otra.join();
    ASSERT_EQ(listo, 1);
    EXPECT_TRUE(vioEspera.load()) << "the rebuild never waited for the grant";
    EXPECT_EQ(agregadas, 1);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(kv::schema::catalogue().existingColumns(cnn(), tabla).contains(QStringLiteral("Aud_Cons"), Qt::CaseInsensitive));
    EXPECT_EQ(cnn().scalar(publico, donde).toInt(), 1);
}

KV_DB_TEST_SUITE(DbLayer);

// Another station writes audit rows while the first sign-in after an update rebuilds the log:
// a row it committed while the rebuild waited is in the rebuilt log, and a log that station
// rebuilt first is left as it is (its rows equal but for the number stay two). The station holds
// its transaction open until the rebuild is seen waiting for it.
TEST_P(DbLayer, AuditRowsAnotherStationCommitsDuringTheRebuildStay)
{
    const bool pg = cnn().provider() == nProviderPostgres;
    const QString tabla = QStringLiteral("MOVIMIENTOS AUDITORIA");
    const QDateTime t(QDate(2024, 3, 5), QTime(8, 0));
    const QString fila = QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Hora, Aud_Importe, "
                                        "Aud_Usuario, Aud_Terminal, Aud_Valido, Aud_FechaProc, Aud_EntSalida, Aud_Valor) "
                                        "VALUES (9, ?, 1, ?, 0, 0, 0, 1, ?, '0', 'x')");
    const int pid = pg ? cnn().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt() : 0;
    struct Caso {
        const char* nombre;
        bool reconstruye; // the other station rebuilds the log in its transaction, then writes
        int agregadas;
        int filas;
    };
    for (const Caso& c : {Caso{"a row committed while the rebuild waits", false, 1, 4}, Caso{"rebuilt by the other station first", true, 0, 5}}) {
        SCOPED_TRACE(c.nombre);
        ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [MOVIMIENTOS AUDITORIA]")), 0);
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [MOVIMIENTOS AUDITORIA] (Aud_EmpCve INTEGER, Aud_Fecha TIMESTAMP, Aud_TipoMov INTEGER, "
                                               "Aud_Hora INTEGER, Aud_Importe DOUBLE PRECISION, Aud_Usuario INTEGER, Aud_Terminal INTEGER, "
                                               "Aud_Valido INTEGER, Aud_FechaProc TIMESTAMP, Aud_EntSalida VARCHAR(10), Aud_Valor VARCHAR(255))")),
                  0);
        for (int h : {800, 801, 802}) ASSERT_EQ(cnn().execute(fila, {Sql::fechaParam(t), h, Sql::fechaParam(t.date())}), 1);
        boxes().clear();
        std::atomic<int> listo{0};
        std::thread otra([&] {
            std::unique_ptr<nConnection> o = db().openAnother();
            bool ok = o && o->beginTrans();
            if (ok && c.reconstruye) {
                ok = kv::schema::catalogue().addMissingColumns(*o, tabla) == 1;
                // Two rows equal but for their number, as the writer makes them after the rebuild.
                for (int n : {5, 6})
                    ok = ok && o->execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Hora, Aud_Cons) "
                                                         "VALUES (9, ?, 1, 900, ?)"),
                                          {Sql::fechaParam(t), n})
                                   == 1;
            } else if (ok) {
                ok = o->execute(fila, {Sql::fechaParam(t), 803, Sql::fechaParam(t.date())}) == 1;
            }
            listo = ok ? 1 : -1;
            if (!ok) return;
            // Until the rebuild waits for this transaction (SQLite shows no waiter: a pause).
            if (pg) {
                for (int i = 0; i < 2000 && o->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"), {pid}).toInt() == 0; ++i)
                    QThread::msleep(5);
            } else {
                QThread::msleep(400);
            }
            o->commitTrans();
        });
        while (listo == 0) QThread::msleep(2);
        const int agregadas = listo == 1 ? kv::schema::catalogue().addMissingColumns(cnn(), tabla) : -2;
        otra.join();
        ASSERT_EQ(listo, 1);
        EXPECT_EQ(agregadas, c.agregadas);
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")).toInt(), c.filas);
        EXPECT_TRUE(kv::schema::catalogue().existingColumns(cnn(), tabla).contains(QStringLiteral("Aud_Cons"), Qt::CaseInsensitive));
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    }
}


TEST_P(DbLayer, WritesWhileWalkingAReadOnTheSameConnection)
{
    const EscrituraSinRevisar adrede; // the very case: the layer must cope with it
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, ?, 'x')"),
                                {QStringLiteral("K%1").arg(i)}),
                  1);
    int seen = 0;
    for (nRecordset rs = cnn().open(QStringLiteral("SELECT CLAVE FROM REGISTRO ORDER BY CLAVE")); !rs.eof(); rs.moveNext()) {
        ++seen;
        EXPECT_EQ(cnn().execute(QStringLiteral("UPDATE REGISTRO SET VALOR = 'y' WHERE CLAVE = ?"), {rs.text(QStringLiteral("CLAVE"))}), 1);
    }
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE VALOR = 'y'")).toInt(), 3);
}

// A second workstation holding the write lock past the busy time-out: the transaction that
// cannot start is reported (so callers stop instead of skipping their writes) and the
// connection is usable again once the lock is gone.
TEST(SqliteLock, TransactionThatCannotStartIsReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bloqueo.db"));
    nConnection a, b;
    ASSERT_TRUE(a.openSqlite(file));
    ASSERT_TRUE(b.openSqlite(file));
    ASSERT_GE(a.execute(QStringLiteral("CREATE TABLE T (N integer)")), 0);
    ASSERT_GE(a.execute(QStringLiteral("PRAGMA busy_timeout=50")), 0);

    ASSERT_TRUE(b.beginTrans());
    ASSERT_EQ(b.execute(QStringLiteral("INSERT INTO T (N) VALUES (1)")), 1);
    bool ran = false;
    EXPECT_FALSE(kv::inTransaction(a, [&] {
        ran = true;
        return true;
    }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(a.lastError().kind, nErrorKind::Transient);
    EXPECT_EQ(Globales::Err().dbKind, nErrorKind::Transient);
    EXPECT_FALSE(a.commitTrans()); // nothing was left open
    ASSERT_TRUE(b.commitTrans());

    ASSERT_TRUE(kv::inTransaction(a, [&] { return a.execute(QStringLiteral("INSERT INTO T (N) VALUES (2)")) == 1; }));
    EXPECT_EQ(b.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
}
