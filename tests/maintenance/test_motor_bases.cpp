// The maintenance engine: company databases made from the whole catalogue, copied between the
// engines and verified by counts and checksums.
#include "common/TestDb.h"
#include "CatalogoCompleto.h"
#include "maintenance/MotorBases.h"
#include "maintenance/Sobrantes.h"

#include <QDir>
#include <QFile>
#include <atomic>

namespace pruebas_motor_bases {
using namespace kv::maintenance;
using kvtest::Engine;

// The three table names are held without brackets, as the copy options and the results use them;
// SQL text has to bracket the two that contain a space.
const QString kAud = QStringLiteral("MOVIMIENTOS AUDITORIA");
const QString kMemo = QStringLiteral("Registros MEMO");
const QString kRegistro = QStringLiteral("REGISTRO");
// Holds apostrophes, accents and inverted punctuation, so a fault in quoting or in character
// encoding on either engine changes the text that is read back.
const QString kTexto = QStringLiteral("O'Brien y Peña: ¿añadió el índice? 'á'");
// The time has hours, minutes and seconds that are all non-zero, so a copy that drops the time, or
// only its seconds, gives a different value.
const QDateTime kDia(QDate(2024, 3, 5), QTime(14, 7, 9));
constexpr int kFilasAud = 450; // more than two batches

// Fixture run once per engine: cnn() is the source on the engine under test, and each test makes
// its own targets with baseNueva. The helpers agree on fixed row contents, so a test can name a
// row by Aud_EmpCve and know what it holds.
class MotorBasesTest : public kvtest::DbTest {
protected:
    // The whole catalogue is registered rather than a few tables, because the tests compare the
    // number of verified tables with the catalogue itself.
    void registerSchema() override { kvtest::registraCatalogoCompleto(); }

    // An empty company database on the given engine (SQLite when no server is at hand).
    std::unique_ptr<kvtest::TestDb> baseNueva(Engine e)
    {
        // Without a server the target falls back to SQLite, so the copy still runs, only between
        // two files of the same engine.
        if (e == Engine::Postgres && !kvtest::postgresAvailable()) e = Engine::Sqlite;
        auto db = std::make_unique<kvtest::TestDb>(e);
        // EXPECT is used here because this function returns a value, and GoogleTest's ASSERT
        // macros compile only in functions that return void.
        EXPECT_TRUE(db->ok());
        QString error;
        EXPECT_TRUE(CreaBdVacia(db->cnn(), error)) << error.toStdString();
        return db;
    }
    // The engine opposite to the one under test, so that a copy crosses engines; baseNueva may
    // still turn Postgres into SQLite.
    Engine otroMotor() const { return GetParam() == Engine::Sqlite ? Engine::Postgres : Engine::Sqlite; }

    // Rows of every kind of value: apostrophes and accents, dates, NULLs, booleans, reals.
    static void llena(nConnection& c)
    {
        // One transaction covers all the inserts. A failed ASSERT leaves only this function, not
        // the test that called it, and the commit at the end is then not reached.
        ASSERT_TRUE(c.beginTrans());
        for (int i = 1; i <= kFilasAud; ++i) {
            // The remainder by 3 picks the value: row 1 gets the text, row 2 an empty text, row 3
            // a NULL, row 4 the text again. Later tests rely on these rows by number.
            const QVariant valor = i % 3 == 0 ? QVariant() : i % 3 == 1 ? QVariant(kTexto) : QVariant(QStringLiteral(""));
            // Each column varies with its own divisor, so the NULLs fall in different rows. Row 1
            // holds 0.25, false, kDia plus one second and 'E'; row 2 holds 2.0, true and 'S'; row
            // 4 has no Aud_FechaProc and row 5 no Aud_Usuario. A negative result from execute
            // counts as a failure.
            ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Hora, "
                                               "Aud_Importe, Aud_Usuario, Aud_Valido, Aud_FechaProc, Aud_EntSalida, Aud_Valor) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {i, kDia.date().addDays(i), i % 7, 830 + i, i % 2 ? QVariant(i * 0.25) : QVariant(double(i)),
                                 i % 5 ? QVariant(i) : QVariant(), i % 2 == 0, i % 4 ? QVariant(kDia.addSecs(i)) : QVariant(),
                                 i % 2 ? QStringLiteral("E") : QStringLiteral("S"), valor}),
                      0)
                << c.lastError().description.toStdString();
        }
        // The memo rows cover a line break with quotes inside, an empty text and a single accented
        // letter.
        for (const auto& [clave, valor] : {std::pair{"a", "línea 1\nlínea 'dos'"}, std::pair{"b", ""}, std::pair{"c", "ñ"}})
            ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [Registros MEMO] (CLAVE, VALOR) VALUES (?, ?)"),
                                {QString::fromUtf8(clave), QString::fromUtf8(valor)}),
                      0);
        ASSERT_GE(c.execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'RSETUP0', ?)"), {kTexto}), 0);
        ASSERT_TRUE(c.commitTrans());
    }

    // Lists the tables of a database that a copy is expected to carry: those with "locks" in their
    // name, in upper or lower case, are left out, and the verification must give the same count.
    static QStringList tablasCopiables(nConnection& c)
    {
        QStringList out;
        for (const QString& t : tablasDe(c))
            if (!t.contains(QLatin1String("locks"), Qt::CaseInsensitive)) out << t;
        return out;
    }
};

TEST_P(MotorBasesTest, CopiaDeIdaYVueltaEntreMotoresVerificaIgual)
{
    // The version doubles as an engine test: 0 means SQLite, and a Postgres server must report 10
    // or later.
    EXPECT_EQ(sqlGetVersion(cnn()) == 0, GetParam() == Engine::Sqlite);
    EXPECT_GE(sqlGetVersion(cnn()), GetParam() == Engine::Sqlite ? 0 : 10);
    llena(cnn());
    QString error;
    // The source already has the catalogue's tables, so creation must refuse and name the table it
    // found, leaving the rows just written for the copies below.
    EXPECT_FALSE(CreaBdVacia(cnn(), error)) << "a company database is not made over another";
    EXPECT_TRUE(error.contains(QLatin1String("ya tiene la tabla")));

    // A copy onto its own database would empty what it reads.
    auto otraConexion = db().openAnother();
    ASSERT_TRUE(otraConexion);
    // The second connection is a different object on the same database, so the refusal cannot rest
    // on comparing connection objects alone.
    for (nConnection* mismo : {&cnn(), otraConexion.get()}) {
        const ResultadoCopia r = copiaTablas(cnn(), *mismo);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.mensaje.contains(QStringLiteral("la misma"))) << r.mensaje.toStdString();
    }
    // The extra connection is released before the real copies start, leaving the source with the
    // fixture's own connection.
    otraConexion.reset();

    auto ida = baseNueva(otroMotor());
    auto vuelta = baseNueva(GetParam());
    // A cancel flag that is supplied but stays false must not stop the copy.
    std::atomic<bool> nunca{false};
    OpcionesCopia o;
    o.cancelar = &nunca;
    qint64 avisadas = 0;
    // Progress arrives with the table, the rows done and the total. Keeping the latest count lets
    // the test check that the last report for the audit table reached 450, not just that some
    // report came.
    o.avance = [&](const QString& t, qint64 hechas, qint64 total) {
        if (t.compare(kAud, Qt::CaseInsensitive) == 0) {
            EXPECT_EQ(total, kFilasAud);
            avisadas = hechas;
        }
    };
    const ResultadoCopia r1 = copiaTablas(cnn(), ida->cnn(), o);
    ASSERT_TRUE(r1.ok) << r1.mensaje.toStdString();
    EXPECT_EQ(avisadas, kFilasAud);
    EXPECT_TRUE(r1.avisos.isEmpty()) << r1.avisos.join(QLatin1Char('\n')).toStdString();
    // The second copy reads from the first copy, not from the original, so a value damaged in
    // either direction shows when both are compared with the source.
    const ResultadoCopia r2 = copiaTablas(ida->cnn(), vuelta->cnn());
    ASSERT_TRUE(r2.ok) << r2.mensaje.toStdString();

    for (nConnection* copia : {&ida->cnn(), &vuelta->cnn()}) {
        // Both copies are checked against the original, which tells a loss on the way out from one
        // on the way back.
        const Verificacion v = verifica(cnn(), *copia);
        EXPECT_TRUE(v.ok()) << v.diferentes().join(QLatin1Char(',')).toStdString();
        // Every table of the catalogue was compared, the filled ones with their rows.
        EXPECT_EQ(v.tablas.size(), tablasCopiables(cnn()).size());
        // The expected count is taken from the catalogue as well as from the source database, so a
        // table absent from both the source and the verification would still be noticed.
        qsizetype delCatalogo = 0;
        for (const kv::schema::Table& t : kv::schema::catalogue().tables())
            delCatalogo += t.name.contains(QLatin1String("locks"), Qt::CaseInsensitive) ? 0 : 1;
        EXPECT_EQ(v.tablas.size(), delCatalogo);
        for (const TablaVerificada& t : v.tablas)
            if (t.tabla.compare(kAud, Qt::CaseInsensitive) == 0) { EXPECT_EQ(t.b.filas, kFilasAud); }
    }
    // Values as they were: NULL stays NULL, an empty text stays empty, the date keeps its time.
    nConnection& c = vuelta->cnn();
    // These four rows cover the cases set by llena, and the ORDER BY ties each moveNext to a known
    // row: 1 has text, 0.25 and a time, 2 an empty text and true, 3 a NULL text, 4 a NULL date.
    nRecordset rs = c.open(QStringLiteral("SELECT Aud_EmpCve, Aud_Valor, Aud_FechaProc, Aud_Valido, Aud_Importe FROM [MOVIMIENTOS "
                                          "AUDITORIA] WHERE Aud_EmpCve IN (1, 2, 3, 4) ORDER BY Aud_EmpCve"));
    ASSERT_TRUE(rs.ok());
    EXPECT_EQ(rs.text(QStringLiteral("Aud_Valor")), kTexto);
    EXPECT_EQ(rs.toDateTime(QStringLiteral("Aud_FechaProc")), kDia.addSecs(1));
    EXPECT_DOUBLE_EQ(rs.toDouble(QStringLiteral("Aud_Importe")), 0.25);
    rs.moveNext();
    // Checked apart from the emptiness below, since a NULL could also read as an empty text.
    EXPECT_FALSE(rs.isNull(QStringLiteral("Aud_Valor")));
    EXPECT_TRUE(rs.text(QStringLiteral("Aud_Valor")).isEmpty());
    EXPECT_TRUE(rs.toBool(QStringLiteral("Aud_Valido")));
    rs.moveNext();
    EXPECT_TRUE(rs.isNull(QStringLiteral("Aud_Valor")));
    rs.moveNext();
    EXPECT_TRUE(rs.isNull(QStringLiteral("Aud_FechaProc")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT VALOR FROM [Registros MEMO] WHERE CLAVE = 'a'")).toString(),
              QStringLiteral("línea 1\nlínea 'dos'"));
}

TEST_P(MotorBasesTest, UnValorCambiadoHaceFallarSuTabla)
{
    llena(cnn());
    auto copia = baseNueva(otroMotor());
    nConnection& c = copia->cnn();
    // One change made to the copy, and the single table the verification must then report.
    struct Caso {
        const char* nombre;
        QString tabla;
        QString sql;
        QVariantList params;
    };
    // Each change is the smallest of its kind against what llena wrote: row 3 goes from NULL to
    // empty, row 2 from empty to NULL, row 1 from 0.25 to 0.26, from one second past kDia to two,
    // and from false to true. The last two alter the number of rows instead of a value.
    const QList<Caso> casos = {
        {"texto", kAud, QStringLiteral("UPDATE [MOVIMIENTOS AUDITORIA] SET Aud_Valor = 'O''Brien' WHERE Aud_EmpCve = 1"), {}},
        {"nulo a vacío", kAud, QStringLiteral("UPDATE [MOVIMIENTOS AUDITORIA] SET Aud_Valor = '' WHERE Aud_EmpCve = 3"), {}},
        {"vacío a nulo", kAud, QStringLiteral("UPDATE [MOVIMIENTOS AUDITORIA] SET Aud_Valor = NULL WHERE Aud_EmpCve = 2"), {}},
        {"real", kAud, QStringLiteral("UPDATE [MOVIMIENTOS AUDITORIA] SET Aud_Importe = 0.26 WHERE Aud_EmpCve = 1"), {}},
        {"fecha un segundo", kAud, QStringLiteral("UPDATE [MOVIMIENTOS AUDITORIA] SET Aud_FechaProc = ? WHERE Aud_EmpCve = 1"),
         {kDia.addSecs(2)}},
        {"booleano", kAud, QStringLiteral("UPDATE [MOVIMIENTOS AUDITORIA] SET Aud_Valido = 1 WHERE Aud_EmpCve = 1"), {}},
        // The same values in other rows: a sum per column would not see it.
        {"valores cruzados", kAud,
         QStringLiteral("UPDATE [MOVIMIENTOS AUDITORIA] SET Aud_EntSalida = CASE WHEN Aud_EntSalida = 'E' THEN 'S' ELSE 'E' END "
                        "WHERE Aud_EmpCve IN (1, 2)"),
         {}},
        {"fila borrada", kMemo, QStringLiteral("DELETE FROM [Registros MEMO] WHERE CLAVE = 'b'"), {}},
        {"fila de más", kRegistro, QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (1, 'RSETUP0', NULL)"), {}},
    };
    OpcionesCopia o;
    // Only the three tables that the cases touch are copied and compared.
    o.tablas = {kAud, kMemo, kRegistro};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Copying again at the start of each case replaces the rows the previous case altered, so
        // the changes do not pile up.
        const ResultadoCopia r = copiaTablas(cnn(), c, o);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        // The copy must verify as equal before it is altered; otherwise the difference found below
        // could come from the copy and not from the change.
        ASSERT_TRUE(verifica(cnn(), c, o.tablas).ok());
        ASSERT_GE(c.execute(k.sql, k.params), 0) << c.lastError().description.toStdString();
        // The list must match exactly, so flagging one of the untouched tables fails the test as
        // much as missing the changed one.
        EXPECT_EQ(verifica(cnn(), c, o.tablas).diferentes(), QStringList{k.tabla});
    }
}

TEST(FormaNormal, ValoresIgualesDeAmbosMotoresLeenIgual)
{
    using kv::schema::ColType;
    // Builds a column with nothing but its type set, which is enough for formaNormal to choose how
    // to read the value in these cases.
    auto col = [](ColType t) {
        kv::schema::Column c;
        c.type = t;
        return c;
    };
    // The cases keep pointers to these columns, so they must be named variables that outlive the
    // list.
    const kv::schema::Column fecha = col(ColType::DateTime), real = col(ColType::Double), bol = col(ColType::Bool),
                             texto = col(ColType::Text), entero = col(ColType::Long);
    // Two values read through the same column, and whether their normal forms must match; a null
    // column stands for a value with no declared type.
    struct Caso {
        QVariant a, b;
        const kv::schema::Column* c;
        bool iguales;
    };
    // The pairs mirror how engines may return one value: a date as a date or as text, a boolean as
    // true, "true" or 1. In binary floating point 0.1 + 0.2 is not exactly 0.3, so reals must be
    // normalised past their last digits. NULL, an empty text, a space and "0" must stay apart, or
    // a checksum would hide a lost NULL.
    const QList<Caso> casos = {
        {5, 5.0, &real, true},
        {qlonglong(5), 5.0, nullptr, true},
        {5, 5.5, &real, false},
        {0.1 + 0.2, 0.3, &real, true},
        {QVariant(kDia), QStringLiteral("2024-03-05 14:07:09"), &fecha, true},
        {QVariant(kDia), QStringLiteral("2024-03-05 14:07:10"), &fecha, false},
        {QVariant(QDate(2024, 3, 5)), QStringLiteral("2024-03-05 00:00:00"), &fecha, true},
        {QVariant(kDia), QStringLiteral("2024-03-05 14:07:09"), nullptr, true},
        {true, 1, &bol, true},
        {QStringLiteral("true"), 1, &bol, true},
        {false, 0, &bol, true},
        {QVariant(), QStringLiteral(""), &texto, false},
        {QVariant(), QStringLiteral("0"), &entero, false},
        {QVariant(), QVariant(), &texto, true},
        {QStringLiteral(" "), QStringLiteral(""), &texto, false},
    };
    // Only equality of the two forms is tested, not their spelling, so the normal form may change
    // as long as it changes for both sides.
    for (const Caso& k : casos)
        EXPECT_EQ(formaNormal(k.a, k.c) == formaNormal(k.b, k.c), k.iguales) << k.a.toString().toStdString() << " / "
                                                                            << k.b.toString().toStdString();
}

TEST_P(MotorBasesTest, ColumnaQueFaltaEnElOrigenTomaSuValorPorDefecto)
{
    // An older source: the audit table without most of its columns, one column the program no
    // longer has, a table of its own the target also has and one it lacks.
    nConnection& o = cnn();
    // The full table made from the catalogue has to go first, so that the shorter one can be
    // created under the same name.
    ASSERT_GE(o.execute(QStringLiteral("DROP TABLE [MOVIMIENTOS AUDITORIA]")), 0);
    using T = kv::schema::ColType;
    // Five columns are shared with the target, Aud_Extra exists only here, and columns such as
    // Aud_Importe and Aud_Hora are missing and must be filled in by the copy.
    const kv::schema::Table vieja = kv::schema::Table(kAud)
                                        .col(QStringLiteral("Aud_EmpCve"), T::Long)
                                        .col(QStringLiteral("Aud_Fecha"), T::DateTime)
                                        .col(QStringLiteral("Aud_TipoMov"), T::Integer)
                                        .col(QStringLiteral("Aud_Valido"), T::Integer)
                                        .text(QStringLiteral("Aud_Valor"), 255)
                                        .text(QStringLiteral("Aud_Extra"), 10);
    // This table is made on both sides though the catalogue does not know it; the next one is made
    // only in the source, so the copy has nowhere to put it.
    const kv::schema::Table propia = kv::schema::Table(QStringLiteral("TABLA PROPIA")).col(QStringLiteral("ID"), T::Long).text(QStringLiteral("NOTA"), 20);
    const kv::schema::Table sobra = kv::schema::Table(QStringLiteral("TABLA SOBRANTE")).col(QStringLiteral("ID"), T::Long);
    // The statements are generated for each connection's own provider, so one definition serves
    // both engines.
    auto crea = [](nConnection& c, const kv::schema::Table& t) {
        for (const QString& s : kv::schema::catalogue().createStatements(t, c.provider()))
            ASSERT_GE(c.execute(s), 0) << c.lastError().description.toStdString();
    };
    crea(o, vieja);
    crea(o, propia);
    crea(o, sobra);
    // The single row leaves Aud_Valido and Aud_Valor as NULL to set a column with a declared
    // default against one without.
    ASSERT_GE(o.execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Valido, Aud_Valor, "
                                       "Aud_Extra) VALUES (7, ?, 1, NULL, NULL, 'x')"),
                        {kDia}),
              0);
    ASSERT_GE(o.execute(QStringLiteral("INSERT INTO [TABLA PROPIA] (ID, NOTA) VALUES (1, 'á'), (2, NULL)")), 0);

    auto destino = baseNueva(otroMotor());
    nConnection& d = destino->cnn();
    crea(d, propia);
    OpcionesCopia op;
    op.tablas = {kAud, QStringLiteral("TABLA PROPIA"), QStringLiteral("TABLA SOBRANTE")};
    // Both turns write to the same target. The second must replace the row of the first, which the
    // end-of-rows check below confirms.
    for (const bool nulosPorDefecto : {false, true}) {
        SCOPED_TRACE(nulosPorDefecto);
        op.nulosPorDefecto = nulosPorDefecto;
        const ResultadoCopia r = copiaTablas(o, d, op);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        // Exactly two warnings are due, for the extra column and the table with no target. The
        // columns the source lacks are filled without a warning.
        EXPECT_EQ(r.avisos.size(), 2) << r.avisos.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(r.avisos.join(QLatin1Char('\n')).contains(QLatin1String("Aud_Extra"), Qt::CaseInsensitive));
        EXPECT_TRUE(r.avisos.join(QLatin1Char('\n')).contains(QLatin1String("TABLA SOBRANTE"), Qt::CaseInsensitive));
        nRecordset rs = d.open(QStringLiteral("SELECT * FROM [MOVIMIENTOS AUDITORIA]"));
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.toLong(QStringLiteral("Aud_EmpCve")), 7);
        EXPECT_EQ(rs.toDateTime(QStringLiteral("Aud_Fecha")), kDia);
        // A column missing from the source must not end up NULL: numbers become 0, the
        // one-character text a space, and the date 30 December 1899 at midnight.
        EXPECT_FALSE(rs.isNull(QStringLiteral("Aud_Importe")));
        EXPECT_EQ(rs.toDouble(QStringLiteral("Aud_Importe")), 0.0);
        EXPECT_EQ(rs.toLong(QStringLiteral("Aud_Hora")), 0);
        EXPECT_EQ(rs.value(QStringLiteral("Aud_EntSalida")).toString(), QStringLiteral(" "));
        EXPECT_EQ(rs.toDateTime(QStringLiteral("Aud_FechaProc")), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        // NULL in a column with a declared default takes it; elsewhere only when asked.
        EXPECT_FALSE(rs.isNull(QStringLiteral("Aud_Valido")));
        EXPECT_FALSE(rs.toBool(QStringLiteral("Aud_Valido")));
        // Aud_Valor came as NULL from the source and has no declared default, so it stays NULL in
        // the first turn and becomes a space in the second.
        EXPECT_EQ(rs.isNull(QStringLiteral("Aud_Valor")), !nulosPorDefecto);
        if (nulosPorDefecto) { EXPECT_EQ(rs.text(QStringLiteral("Aud_Valor")), QStringLiteral(" ")); }
        rs.moveNext();
        EXPECT_TRUE(rs.eof());
        // The table the catalogue lacks is carried as it stands.
        EXPECT_TRUE(verifica(o, d, {QStringLiteral("TABLA PROPIA")}).ok());
    }
}

// A copy without duplicates compares whole rows with the values it writes: a NULL against the
// column's default is one row; a row that differs in any other column is kept even when it shares
// the table's key (a log whose key is numbered as its rows are written tells them apart), and the
// check of the copy reads the source as the copy wrote it.
TEST_P(MotorBasesTest, SinDuplicadosComparaFilasEnterasConSusValoresPorDefecto)
{
    const QString tabla = QStringLiteral("Auditoria Procesos");
    using T = kv::schema::ColType;
    // Declared with no key, unlike the catalogue's table, so that both source and target can hold
    // repeated rows; any row that disappears was dropped by the copy and not refused by the table.
    const kv::schema::Table sinLlave = kv::schema::Table(tabla)
                                           .col(QStringLiteral("Cons"), T::Integer)
                                           .col(QStringLiteral("Fecha"), T::DateTime)
                                           .col(QStringLiteral("Tipo"), T::Integer)
                                           .col(QStringLiteral("INFO1"), T::Long);
    auto destino = baseNueva(otroMotor());
    nConnection& d = destino->cnn();
    // The table is replaced on both sides, since each was created with the catalogue's definition.
    for (nConnection* c : {&cnn(), &d}) {
        ASSERT_GE(c->execute(QStringLiteral("DROP TABLE [Auditoria Procesos]")), 0) << c->lastError().description.toStdString();
        for (const QString& s : kv::schema::catalogue().createStatements(sinLlave, c->provider()))
            ASSERT_GE(c->execute(s), 0) << c->lastError().description.toStdString();
    }
    struct Fila {
        int cons;
        QVariant info1;
    };
    // The catalogue's key is date and number; INFO1 defaults to 0.
    for (const Fila& f : {Fila{1, QVariant()}, Fila{1, 0}, Fila{2, 7}, Fila{2, 8}, Fila{2, 8}})
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [Auditoria Procesos] (Cons, Fecha, Tipo, INFO1) VALUES (?, ?, 3, ?)"),
                                {f.cons, kDia, f.info1}),
                  0);

    OpcionesCopia op;
    op.tablas = {tabla};
    op.nulosPorDefecto = true;
    // Duplicates are removed only for the tables named here; the other options apply to the copy
    // as a whole.
    op.sinDuplicados = {tabla};
    const ResultadoCopia r = copiaTablas(cnn(), d, op);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    QStringList quedan;
    // Each surviving row becomes a text such as "2 7", and ordering by both columns makes the list
    // comparable whatever order the rows were written in.
    for (nRecordset rs = d.open(QStringLiteral("SELECT Cons, INFO1 FROM [Auditoria Procesos] ORDER BY Cons, INFO1")); rs.ok() && !rs.eof();
         rs.moveNext())
        quedan << QStringLiteral("%1 %2").arg(rs.toLong(QStringLiteral("Cons"))).arg(rs.value(QStringLiteral("INFO1")).toString());
    EXPECT_EQ(quedan, (QStringList{QStringLiteral("1 0"), QStringLiteral("2 7"), QStringLiteral("2 8")}));
    // The check takes the same options as the copy, because a plain count would set five source
    // rows against three in the target.
    EXPECT_TRUE(verificaCopia(cnn(), d, op).ok()) << verificaCopia(cnn(), d, op).diferentes().join(QLatin1Char(',')).toStdString();
}

TEST_P(MotorBasesTest, CancelarOFallarDejaElDestinoComoEstaba)
{
    llena(cnn());
    // The source's REGISTRO without its key, holding a row twice: the target refuses it.
    nConnection& o = cnn();
    ASSERT_GE(o.execute(QStringLiteral("DROP TABLE REGISTRO")), 0);
    ASSERT_GE(o.execute(QStringLiteral("CREATE TABLE REGISTRO (USUARIO integer, CLAVE varchar(50), VALOR varchar(255))")), 0);
    // Both rows have user 0 and key 'A', which the target's REGISTRO does not accept twice.
    ASSERT_GE(o.execute(QStringLiteral("INSERT INTO REGISTRO VALUES (0, 'A', '1'), (0, 'A', '2')")), 0);

    auto destino = baseNueva(otroMotor());
    nConnection& d = destino->cnn();
    // The target starts with rows the source does not have, so a copy that emptied or overwrote a
    // table without undoing it would change the sums.
    ASSERT_GE(d.execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Valor) "
                                       "VALUES (99, ?, 1, 'antes')"),
                        {kDia}),
              0);
    ASSERT_GE(d.execute(QStringLiteral("INSERT INTO [Registros MEMO] (CLAVE, VALOR) VALUES ('z', 'antes')")), 0);
    const QStringList tablas = {kMemo, kAud, kRegistro};
    // Reduces each table to its row count and checksum in one text. The columns are read from the
    // target itself, so the readings before and after cover the same ones.
    auto sumas = [&] {
        QStringList out;
        for (const QString& t : tablas) {
            const QStringList cols = kv::schema::catalogue().existingColumns(d, t);
            const Suma s = sumaTabla(d, t, cols);
            out << t + QLatin1Char('=') + QString::number(s.filas) + QLatin1Char('/') + s.suma;
        }
        return out;
    };
    // Taken once for both cases: the first must leave the target unchanged, or the second would
    // fail as well.
    const QStringList antes = sumas();

    struct Caso {
        const char* nombre;
        bool cancela;
    };
    for (const Caso& k : {Caso{"cancelada a media tabla", true}, Caso{"tabla rechazada", false}}) {
        SCOPED_TRACE(k.nombre);
        std::atomic<bool> cancelar{false};
        OpcionesCopia op;
        op.tablas = tablas;
        // With 50 rows to a batch the 450 audit rows take nine batches, which leaves room to
        // cancel in the middle of the table.
        op.filasPorLote = 50;
        op.cancelar = &cancelar;
        qint64 visto = 0;
        // The flag is raised from inside the progress call when 100 rows are done, that is, after
        // the second batch.
        op.avance = [&](const QString& t, qint64 hechas, qint64) {
            if (t == kAud) visto = hechas;
            if (k.cancela && t == kAud && hechas >= 100) cancelar = true;
        };
        // Empties the recorded boxes so that the count checked below belongs to this case alone.
        boxes().clear();
        const ResultadoCopia r = copiaTablas(o, d, op);
        EXPECT_FALSE(r.ok);
        // A cancelled copy and a failed one both return ok as false; this field is what tells them
        // apart.
        EXPECT_EQ(r.cancelado, k.cancela);
        EXPECT_TRUE(r.mensaje.contains(QStringLiteral("quedó como estaba"))) << r.mensaje.toStdString();
        if (k.cancela) {
            // Had a third batch been written after the flag was raised, its report would have
            // moved this to 150.
            EXPECT_EQ(visto, 100) << "stopped at the batch it was cancelled on";
        } else {
            // The audit table was written in full before REGISTRO was refused, so the undo must
            // also cover tables already finished.
            EXPECT_EQ(visto, kFilasAud);
            EXPECT_TRUE(r.mensaje.contains(kRegistro)) << r.mensaje.toStdString();
            EXPECT_EQ(boxes().prompts().size(), 1) << "the failure went to the error reporter";
        }
        // No transaction may stay open on the target, or later work on that connection would run
        // inside it.
        EXPECT_EQ(d.transactionDepth(), 0);
        EXPECT_EQ(sumas(), antes);
    }
}

// Gives the TEST_P tests above their engines; GoogleTest does not run a parameterised test that is
// never instantiated. FormaNormal is a plain TEST and does not depend on it.
KV_DB_TEST_SUITE(MotorBasesTest);

} // namespace pruebas_motor_bases

namespace pruebas_motor_bases {
// Two SQLite files told apart by one row; the swap puts "nueva" in the place of "vieja".
class CambioArchivoTest : public ::testing::Test {
protected:
    void SetUp() override { prepara(); }
    // Kept apart from SetUp so that a test can return to the two starting files between cases.
    void prepara()
    {
        // Clears every file in the folder, including a backup left by the previous case. The
        // listing gives bare names, so each one is joined to the folder's path.
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(dir.filePath(f));
        actual = dir.filePath(QStringLiteral("empresa.db"));
        nuevo = dir.filePath(QStringLiteral("empresa.nueva"));
        for (const auto& [archivo, marca] : {std::pair{actual, "vieja"}, std::pair{nuevo, "nueva"}}) {
            // The connection lives for one turn of the loop, so neither file is still held by it
            // when the test begins.
            nConnection c;
            ASSERT_TRUE(c.openSqlite(archivo));
            ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE MARCA (M TEXT)")), 0);
            ASSERT_GE(c.execute(QStringLiteral("INSERT INTO MARCA VALUES (?)"), {QString::fromLatin1(marca)}), 0);
        }
    }
    // Reads which database is behind a file name. If the file cannot be opened the result is an
    // empty text, which matches neither mark and so fails the comparison.
    static QString marca(const QString& archivo)
    {
        nConnection c;
        if (!c.openSqlite(archivo, false, true)) return QString();
        return c.scalar(QStringLiteral("SELECT M FROM MARCA")).toString();
    }
    QStringList archivos() const
    {
        QStringList out = QDir(dir.path()).entryList(QDir::Files);
        // Sorted so that the list can be compared directly with the expected names.
        out.sort();
        return out;
    }
    // QTemporaryDir deletes the folder and its contents when the fixture is destroyed, so each
    // test starts in a folder of its own.
    QTemporaryDir dir;
    QString actual, nuevo;
};

TEST_F(CambioArchivoTest, LaAnteriorSeBorraAlFinalYUnFalloLaDejaEnSuLugar)
{
    // The step to make fail, by name, with the expected result; an empty name lets every step go
    // through.
    struct Caso {
        const char* fallaEn;
        bool ok;
        const char* queda;       // the mark read under the company's name
        QStringList archivos;
    };
    const QStringList ambos = {QStringLiteral("empresa.db"), QStringLiteral("empresa.nueva")};
    // A failure in the first two steps leaves the old database in its place and the new one
    // untouched. A failure to delete the old one comes after the swap, so the change still counts
    // as done and the old file stays under ".Respaldo".
    const QList<Caso> casos = {
        {"aparte", false, "vieja", ambos},
        {"cambio", false, "vieja", ambos},
        {"borrado", true, "nueva", {QStringLiteral("empresa.db"), QStringLiteral("empresa.db.Respaldo")}},
        {"", true, "nueva", {QStringLiteral("empresa.db")}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.fallaEn);
        prepara();
        QStringList pasos;
        QString error;
        // The callback is told the name of each step, and returning false makes that step count as
        // failed, which avoids having to provoke real disk errors.
        const bool ok = CambiaArchivoSqlite(actual, nuevo, error, [&](const QString& p) {
            pasos << p;
            return p != QLatin1String(k.fallaEn);
        });
        EXPECT_EQ(ok, k.ok) << error.toStdString();
        // The error text is empty only when no step failed: the "borrado" case returns true and
        // still has to say that something was left over.
        EXPECT_EQ(error.isEmpty(), *k.fallaEn == 0) << error.toStdString();
        EXPECT_EQ(marca(actual), QLatin1String(k.queda));
        EXPECT_EQ(archivos(), k.archivos) << "no -wal or -shm left behind";
        // After a refusal the new file must still be readable under its own name, so that the
        // change can be tried again.
        if (!k.ok) { EXPECT_EQ(marca(nuevo), QStringLiteral("nueva")); }
    }
}

TEST_F(CambioArchivoTest, SeRehusaConLaBaseAbiertaOUnRespaldoAnterior)
{
    QString error;
    {
        // This connection stays open on the company's file while the change is attempted, and the
        // inner block closes it before the marks are read.
        nConnection abierta;
        ASSERT_TRUE(abierta.openSqlite(actual));
        ASSERT_GE(abierta.execute(QStringLiteral("INSERT INTO MARCA VALUES ('otra')")), 0);
        EXPECT_FALSE(CambiaArchivoSqlite(actual, nuevo, error));
        EXPECT_TRUE(error.contains(QLatin1String("en uso"))) << error.toStdString();
    }
    // Read after the block, to show that the refusal moved neither file.
    EXPECT_EQ(marca(actual), QStringLiteral("vieja"));
    EXPECT_EQ(marca(nuevo), QStringLiteral("nueva"));
}

// A ".Respaldo" left by an earlier change that was killed is settled, never a refusal: beside a
// whole company file it is removed (said in a box) and the change goes on; with the company's
// file missing it is put back under its name.
TEST_F(CambioArchivoTest, UnRespaldoDeUnCambioAnteriorSeResuelveSinRehusar)
{
    {
        nConnection c;
        ASSERT_TRUE(c.openSqlite(actual));
        ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE [INSTALACION DE EMPRESA] (CIANOM TEXT)")), 0);
    }
    // The leftover is an empty file, not a database, so nothing in it could be used to restore the
    // company.
    QFile f(actual + QStringLiteral(".Respaldo"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // This fixture does not derive from DbTest, so the test needs its own recorder to catch the
    // box.
    kvtest::MsgBoxRecorder cajas;
    QString error;
    EXPECT_TRUE(CambiaArchivoSqlite(actual, nuevo, error)) << error.toStdString();
    EXPECT_EQ(marca(actual), QStringLiteral("nueva"));
    ASSERT_EQ(cajas.prompts().size(), 1);
    EXPECT_TRUE(cajas.prompts().at(0).startsWith(QStringLiteral("Se encontró el archivo ") + QFileInfo(actual).fileName() + QStringLiteral(".Respaldo,"))) << cajas.prompts().at(0).toStdString();
    // One file must remain: the new database has taken the company's name, and neither its old
    // name nor the backup is left.
    EXPECT_EQ(archivos(), QStringList{QStringLiteral("empresa.db")});

    // The company's name missing, its old file aside: put back.
    ASSERT_TRUE(QFile::rename(actual, actual + QStringLiteral(".Respaldo")));
    const QStringList avisos = AsientaArchivoSqlite(actual, false);
    ASSERT_EQ(avisos.size(), 1);
    // The mark is "nueva" because the file set aside here is the one the first half of the test
    // had already swapped in.
    EXPECT_EQ(marca(actual), QStringLiteral("nueva"));
    EXPECT_EQ(archivos(), QStringList{QStringLiteral("empresa.db")});
}
} // namespace pruebas_motor_bases
