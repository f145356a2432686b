// Employee renumbering: every employee-keyed table the database holds moves to the new number in
// one transaction, clashes with an existing number end the employee (or merge the same person),
// a refused row leaves both numbers as they were, and a transfer to another company's database
// deletes the old rows only once the target committed. The windows are driven by their buttons.
#include "common/QtPrinters.h"
#include "common/TestDb.h"
#include "CatalogoCompleto.h"
#include "MataEnPaso.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/Schema.h"
#include "core/clsIni.h"
#include "maintenance/MotorBases.h"
#include "maintenance/Renumera.h"
#include "maintenance/UT_REORGANIZAE.h"
#include "maintenance/UT_TRASPASAE.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

namespace pruebas_renumera {
using namespace kv::maintenance;
using kvtest::Engine;

// One row of an employee in a table: the key column holds the employee, the other key columns a
// value of the employee's own, the rest their defaults.
bool filaDe(nConnection& c, const QString& tabla, const QString& llave, qint64 ntrab, const QVariantMap& valores = {})
{
    // A table the catalogue does not describe gives false before any SQL runs, so callers can tell
    // a missing description from a row that went in.
    const kv::schema::Table* t = kv::schema::catalogue().find(tabla);
    if (!t) return false;
    QStringList cols, marcas;
    QVariantList p;
    for (const kv::schema::Column& col : t->columns) {
        QVariant v;
        // The order of the cases below matters: the employee column wins over valores, valores
        // over the made-up key values, and those over the defaults. valores is looked up by the
        // column name in capitals, so its keys must be written in capitals to be found. For
        // employee 120 the made-up keys are the text "k120", the date 2024-04-30 (1 January plus
        // 120 days) and the number 121 (120 % 200 + 1). Numbers 200 apart share the numeric key,
        // which matters in tables whose key leaves the employee out.
        bool enLlave = false;
        for (const QString& k : t->primaryKey) enLlave = enLlave || k.compare(col.name, Qt::CaseInsensitive) == 0;
        if (col.name.compare(llave, Qt::CaseInsensitive) == 0)
            v = ntrab;
        else if (valores.contains(col.name.toUpper()))
            v = valores.value(col.name.toUpper());
        else if (enLlave && col.type == kv::schema::ColType::Text)
            v = QStringLiteral("k%1").arg(ntrab);
        else if (enLlave && col.type == kv::schema::ColType::DateTime)
            v = QDateTime(QDate(2024, 1, 1).addDays(ntrab % 300), QTime(0, 0));
        else if (enLlave && col.type != kv::schema::ColType::Bool)
            v = ntrab % 200 + 1;
        else
            v = DefValue(col);
        // Names go in brackets because tables and columns may hold spaces; the values travel as
        // parameters, one mark for each column in the same order.
        cols << QLatin1Char('[') + col.name + QLatin1Char(']');
        marcas << QStringLiteral("?");
        p << v;
    }
    // execute answers a negative number when the statement fails, so zero or more counts as done.
    return c.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(tabla, cols.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))), p)
           >= 0;
}

qint64 filasDe(nConnection& c, const TablaDeEmpleado& t, qint64 ntrab)
{
    // Table and key names come from the list of employee tables and go into the text; only the
    // number is a parameter.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?").arg(t.tabla, t.llave), {ntrab}).toLongLong();
}

// Rows of each present table for the employee, "table=n" joined.
QString huella(nConnection& c, qint64 ntrab)
{
    // The text holds counts and no employee number, so two employees, or the same one in two
    // databases with the same tables, compare equal when they have as many rows in each table. It
    // says nothing of what the rows contain; tests that care about values read them apart. For a
    // number nobody has, such as -1, each count is 0, which serves as the picture of "gone".
    QStringList out;
    for (const TablaDeEmpleado& t : TablasDeEmpleado())
        if (kv::schema::catalogue().find(t.tabla) && kv::schema::catalogue().tableExists(c, t.tabla))
            out << QStringLiteral("%1=%2").arg(t.tabla).arg(filasDe(c, t, ntrab));
    return out.join(QLatin1Char(' '));
}

// An employee in every table the database has; the catalogue row with its name and active flag,
// and a hire in its movements.
void empleadoCompleto(nConnection& c, qint64 ntrab, const QString& nombre, bool vigente)
{
    for (const TablaDeEmpleado& t : TablasDeEmpleado()) {
        // Tables not described or not present are skipped by the same test huella uses, so a full
        // employee counts 1 in each table huella lists.
        if (!kv::schema::catalogue().find(t.tabla) || !kv::schema::catalogue().tableExists(c, t.tabla)) continue;
        QVariantMap v;
        // Name and active flag are what the clash check compares, so they are set here instead of
        // left to the column defaults.
        if (t.tabla == QLatin1String("CATALOGO EMPLEADOS")) v = {{QStringLiteral("NNOM"), nombre}, {QStringLiteral("NVIGENTE"), vigente ? 1 : 0}};
        // This movement is the source of the hire date that the rebuilt summary must show: type
        // "A", 1 March 2021.
        if (t.tabla == QLatin1String("Catalogo Empleados Movimientos"))
            v = {{QStringLiteral("MTIPO"), QStringLiteral("A")}, {QStringLiteral("MFECHA"), QDateTime(QDate(2021, 3, 1), QTime(0, 0))}};
        // A failed ASSERT leaves only this helper, not the test that called it; the table name and
        // the database's error go into the message because the loop covers many tables.
        ASSERT_TRUE(filaDe(c, t.tabla, t.llave, ntrab, v)) << t.tabla.toStdString() << " " << c.lastError().description.toStdString();
    }
}

void soloCatalogo(nConnection& c, qint64 ntrab, const QString& nombre, bool vigente)
{
    // Only the catalogue row is written, enough to make the number taken while every other table
    // stays empty for it. A merge or a refusal can then be told apart by the row counts.
    ASSERT_GE(c.execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE) VALUES (?, ?, ?)"), {ntrab, nombre, vigente ? 1 : 0}),
              0);
}

// A trigger that refuses every new row (or every delete, with alBorrar) of the table for that
// employee.
void rechazaEn(nConnection& c, const QString& tabla, const QString& llave, qint64 ntrab, bool alBorrar = false)
{
    // An insert trigger looks at the row coming in (NEW) and a delete trigger at the one going out
    // (OLD); both the condition and the event are built from this choice.
    const QString evento = alBorrar ? QStringLiteral("DELETE") : QStringLiteral("INSERT");
    const QString fila = alBorrar ? QStringLiteral("OLD") : QStringLiteral("NEW");
    // translate turns the bracketed name into the engine's own quoting. The statement is only a
    // carrier: "SELECT * FROM " is 14 characters and "SELECT " is 7, so cutting them off leaves
    // the quoted name alone. The trigger text needs it in that form because it is put together by
    // hand.
    const QString t = c.translate(QStringLiteral("SELECT * FROM [%1]").arg(tabla)).mid(14);
    const QString k = c.translate(QStringLiteral("SELECT [%1]").arg(llave)).mid(7);
    if (c.provider() == nProviderSqlite) {
        // Each arg call fills the lowest markers still left, so the chain has to keep this order:
        // table and key take %1 and %2, the number %3, event and row name %4 and %5. The trigger
        // has a fixed name, so a database can hold one of these at a time.
        ASSERT_GE(c.execute(QStringLiteral("CREATE TRIGGER kv_rechaza BEFORE %4 ON %1 WHEN %5.%2 = %3 BEGIN SELECT RAISE(ABORT, 'rechazado'); END")
                                .arg(t, k)
                                .arg(ntrab)
                                .arg(evento, fila)),
                  0);
    } else {
        // PostgreSQL needs a function behind the trigger. It returns the same row it tested, since
        // a BEFORE trigger that returns null skips the row silently: with RETURN NEW on a delete,
        // rows of other employees would stay without any error. The function is created without OR
        // REPLACE, so a second call in the same schema fails.
        ASSERT_GE(c.execute(QStringLiteral("CREATE FUNCTION kv_rechaza() RETURNS trigger AS $$ BEGIN IF %3.%1 = %2 THEN RAISE EXCEPTION "
                                           "'rechazado'; END IF; RETURN %3; END $$ LANGUAGE plpgsql")
                                .arg(k)
                                .arg(ntrab)
                                .arg(fila)),
                  0)
            << c.lastError().description.toStdString();
        ASSERT_GE(c.execute(QStringLiteral("CREATE TRIGGER kv_rechaza BEFORE %2 ON %1 FOR EACH ROW EXECUTE FUNCTION kv_rechaza()").arg(t, evento)), 0)
            << c.lastError().description.toStdString();
    }
}

// A list run (KV_HIJA_PARES "old:new,...") killed at the step KV_HIJA_PASO of the employee
// KV_HIJA_EMPLEADO, run by a child process of the test below (never on its own).
TEST(DISABLED_RenumeraHija, MuereEnUnPaso)
{
    // A plain TEST has no fixture to register the schema, so the child does it before opening the
    // database its parent filled.
    kvtest::registraCatalogoCompleto();
    nConnection c;
    // The helper's own ASSERTs would only leave the helper; this wrapper ends the test as well, so
    // no renumbering starts on a connection that did not open.
    ASSERT_NO_FATAL_FAILURE(kvtest::abreDestinoHija(c));
    kv::setCompanyConnection(&c);
    kvtest::MsgBoxRecorder boxes;
    const QString paso = qEnvironmentVariable("KV_HIJA_PASO");
    const qint64 muere = qEnvironmentVariable("KV_HIJA_EMPLEADO").toLongLong();
    for (const QString& par : qEnvironmentVariable("KV_HIJA_PARES").split(QLatin1Char(','))) {
        const qint64 viejo = par.section(QLatin1Char(':'), 0, 0).toLongLong();
        OpcionesRenumera o;
        o.eliminar = qEnvironmentVariable("KV_HIJA_ELIMINAR") == QLatin1String("1");
        // antesDe is called with the name of the step about to start, and answering true lets the
        // run go on. The kill needs both the step and the employee to match, so with employee 2
        // chosen the pair 1:101 completes first. SIGKILL cannot be caught: no destructor, rollback
        // or close runs in the process, and what is left is what the database itself recovers.
        o.antesDe = [&](const QString& s) {
            if (s == paso && viejo == muere) ::kill(::getpid(), SIGKILL);
            return true;
        };
        // Reached only by employees whose run was not killed; those must have ended well, or the
        // parent would be checking a different failure.
        EXPECT_TRUE(RenumeraEmpleado(c, viejo, par.section(QLatin1Char(':'), 1, 1).toLongLong(), o).ok);
    }
    // The connection is a local object, so the shared pointer to it is cleared before it is
    // destroyed.
    kv::setCompanyConnection(nullptr);
}

// Base of the database tests here. Registering the full catalogue instead of a small one is what
// gives the database the employee tables that empleadoCompleto fills and huella counts.
class RenumeraTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraCatalogoCompleto(); }
};

// A list run killed (a real process, SIGKILL) at each step of its second employee: the company
// opens with every employee whole under one number, and the next run of the same list completes,
// telling the employee already moved as moved, never as a clash.
TEST_P(RenumeraTest, UnaListaMuertaSeCompletaAlRepetirla)
{
    const bool pg = GetParam() == Engine::Postgres;
    // The child has to open this very database: on PostgreSQL it is found by the schema the test
    // works in, on SQLite by the database name of the open connection.
    const QString destino = pg ? cnn().scalar(QStringLiteral("SELECT current_schema()")).toString() : cnn().databaseName();
    const QList<QPair<qint64, qint64>> pares = {{1, 101}, {2, 102}, {3, 103}};
    const QString nombres[] = {QStringLiteral("Ana Ruiz"), QStringLiteral("Luis Paz"), QStringLiteral("Eva Sol")};
    // Empties each employee table whole, so rows left under the new numbers go too, and then
    // creates the three employees again. Each round therefore starts from the same state, whatever
    // the round before left behind.
    const auto llena = [&] {
        for (const TablaDeEmpleado& t : TablasDeEmpleado())
            if (kv::schema::catalogue().find(t.tabla) && kv::schema::catalogue().tableExists(cnn(), t.tabla)) {
                ASSERT_GE(cnn().execute(QStringLiteral("DELETE FROM [%1]").arg(t.tabla)), 0);
            }
        // The second employee, the one the child dies on, is the inactive one; the other two are
        // active.
        for (int i = 0; i < 3; ++i) empleadoCompleto(cnn(), pares[i].first, nombres[i], i != 1);
    };
    // Taken from a number no employee has: each table with a count of 0.
    const QString nada = huella(cnn(), 999);
    llena();
    // What a copy that keeps the old rows leaves under the new number: the tables whose rows
    // cannot be under both numbers stay with the old one.
    const auto copiada = [&](qint64 ntrab) {
        QStringList out;
        for (const TablaDeEmpleado& t : TablasDeEmpleado())
            if (kv::schema::catalogue().find(t.tabla) && kv::schema::catalogue().tableExists(cnn(), t.tabla))
                out << QStringLiteral("%1=%2").arg(t.tabla).arg(SeMueveEnSuLugar(t) ? 0 : filasDe(cnn(), t, ntrab));
        return out.join(QLatin1Char(' '));
    };
    // Both expectations are taken before the first run and used in all rounds. huellas is what a
    // number holds when everything moved to it; copias is the same with 0 for the tables that move
    // in place.
    QStringList huellas, copias;
    for (const auto& p : pares) {
        huellas << huella(cnn(), p.first);
        copias << copiada(p.first);
    }
    for (const bool eliminar : {true, false}) {
        for (const char* paso : {"copia", "borrado", "resumen", "confirmacion"}) {
            // A run that keeps the old rows has none to delete, so this step is left out. A child
            // that did not come to its step would end normally and fail the CrashExit check below.
            // That leaves four steps with the delete and three without.
            if (!eliminar && QLatin1String(paso) == QLatin1String("borrado")) continue;
            SCOPED_TRACE(std::string(paso) + (eliminar ? " eliminando" : " sin eliminar"));
            QProcess hija;
            // The child starts from the parent's environment, so settings given to the test run
            // reach it too, and the KV_HIJA_ values are added on top.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("KV_HIJA_DESTINO"), destino);
            if (pg) env.insert(QStringLiteral("KV_HIJA_PG"), QStringLiteral("1"));
            env.insert(QStringLiteral("KV_HIJA_PARES"), QStringLiteral("1:101,2:102,3:103"));
            env.insert(QStringLiteral("KV_HIJA_PASO"), QString::fromLatin1(paso));
            env.insert(QStringLiteral("KV_HIJA_EMPLEADO"), QStringLiteral("2"));
            env.insert(QStringLiteral("KV_HIJA_ELIMINAR"), eliminar ? QStringLiteral("1") : QStringLiteral("0"));
            hija.setProcessEnvironment(env);
            // Error output is merged into the normal one so that the single readAll below shows
            // both if the child did not die as expected.
            hija.setProcessChannelMode(QProcess::MergedChannels);
            // The child is this same test program, limited by the filter to the one disabled test;
            // without the second flag gtest would skip it and the child would end without touching
            // the database.
            hija.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=DISABLED_RenumeraHija.MuereEnUnPaso"), QStringLiteral("--gtest_also_run_disabled_tests")});
            ASSERT_TRUE(hija.waitForFinished(180000));
            // Death by signal is reported as CrashExit, while a child whose checks failed ends
            // normally with an error code. This tells "killed at the step" from "failed before
            // reaching it".
            ASSERT_EQ(hija.exitStatus(), QProcess::CrashExit) << hija.readAll().toStdString();

            // The first employee moved whole, the second and third as they were.
            EXPECT_EQ(huella(cnn(), 101), eliminar ? huellas[0] : copias[0]);
            EXPECT_EQ(huella(cnn(), 1), eliminar ? nada : huellas[0]);
            // Employee 2 was inside its transaction, even at "confirmacion", so nothing of it may
            // show under either number; employee 3 was never started.
            for (int i = 1; i < 3; ++i) {
                EXPECT_EQ(huella(cnn(), pares[i].first), huellas[i]);
                EXPECT_EQ(huella(cnn(), pares[i].second), nada);
            }

            // The same list again: all done, the first told as moved.
            OpcionesRenumera o;
            o.eliminar = eliminar;
            for (int i = 0; i < 3; ++i) {
                const ResultadoRenumera r = RenumeraEmpleado(cnn(), pares[i].first, pares[i].second, o);
                EXPECT_TRUE(r.ok) << i << " " << r.mensaje.toStdString();
                EXPECT_EQ(r.choque, SinChoque) << i;
                // Only pair 1:101 was committed before the kill, so only it may be told as already
                // moved. Pairs 2 and 3 must do the real work in this run.
                EXPECT_EQ(r.yaEstaba, i == 0) << i;
                if (i == 0) {
                    EXPECT_EQ(r.mensaje, QStringLiteral("El empleado 1 ya se había traspasado al número 101."));
                }
            }
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(huella(cnn(), pares[i].second), eliminar ? huellas[i] : copias[i]) << i;
                EXPECT_EQ(huella(cnn(), pares[i].first), eliminar ? nada : huellas[i]) << i;
            }
            // After the first run 1 and 101 are both in the catalogue when the old rows are kept,
            // which could look like a clash of two people; no such question may have been shown.
            EXPECT_TRUE(boxes().prompts().filter(QStringLiteral("NO tienen el mismo nombre")).isEmpty());
            llena();
        }
    }
    // Copied by a run that kept the old rows, then asked again with the delete: only the old
    // rows go.
    ASSERT_TRUE(RenumeraEmpleado(cnn(), 1, 101, {}).ok);
    OpcionesRenumera o;
    o.eliminar = true;
    const ResultadoRenumera r = RenumeraEmpleado(cnn(), 1, 101, o);
    EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_TRUE(r.yaEstaba);
    EXPECT_EQ(huella(cnn(), 1), nada);
    // The full picture is expected, not the reduced one in copias: rows that move in place stayed
    // with 1 in the first run, and the second one, asked to delete, has to bring them to 101.
    EXPECT_EQ(huella(cnn(), 101), huellas[0]);
}

TEST_P(RenumeraTest, EveryEmployeeTableMovesToTheNewNumberAndTheSummaryIsRebuilt)
{
    empleadoCompleto(cnn(), 120, QStringLiteral("Ana Ruiz"), true);
    empleadoCompleto(cnn(), 121, QStringLiteral("Otro"), true);
    const QString antes = huella(cnn(), 120);
    QStringList estados;
    OpcionesRenumera o;
    // The status texts are collected in order, so the test can look for one table's message and
    // check that the closing one comes last.
    o.estado = [&](const QString& s) { estados << s; };

    // Without the delete box the employee exists under both numbers, but for the tables whose
    // rows are told apart without the employee (staged punches, production capture): those
    // stay with the old number, and the run says so.
    ResultadoRenumera r = RenumeraEmpleado(cnn(), 120, 450, o);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(huella(cnn(), 120), antes);
    EXPECT_TRUE(SeMueveEnSuLugar({QStringLiteral("Checadas Temporales"), QStringLiteral("EmpCve")}));
    EXPECT_FALSE(SeMueveEnSuLugar({QStringLiteral("Registro Permisos"), QStringLiteral("Reg_EmpCve")}));
    int movidas = 0;
    for (const TablaDeEmpleado& t : TablasDeEmpleado()) {
        // Tables the database lacks are passed over and said.
        const bool falta = !kv::schema::catalogue().find(t.tabla) || !kv::schema::catalogue().tableExists(cnn(), t.tabla);
        // Holds in both directions: a missing table must be in omitidas, and a table that is
        // present must not be.
        EXPECT_EQ(r.omitidas.contains(t.tabla), falta) << t.tabla.toStdString();
        if (falta) continue;
        const bool enSuLugar = SeMueveEnSuLugar(t);
        // Adds 1 for each table that moves in place, to be compared with the number of warnings
        // after the loop.
        movidas += enSuLugar;
        EXPECT_EQ(filasDe(cnn(), t, 450), enSuLugar ? 0 : 1) << t.tabla.toStdString();
    }
    // One warning for each missing table and one for each table whose rows stayed with the old
    // number, and no others.
    EXPECT_EQ(r.avisos.size(), r.omitidas.size() + movidas) << r.avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(estados.contains(QStringLiteral("Traspasando: Registro Permisos")));
    EXPECT_EQ(estados.last(), QStringLiteral("Traspaso TERMINADO"));

    // With it, no row keeps the old number; the summary of the new one comes from its movements.
    o.eliminar = true;
    r = RenumeraEmpleado(cnn(), 121, 451, o);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    for (const TablaDeEmpleado& t : TablasDeEmpleado()) {
        if (r.omitidas.contains(t.tabla)) continue;
        EXPECT_EQ(filasDe(cnn(), t, 121), 0) << t.tabla.toStdString();
        // With the delete, tables that move in place are no exception: their single row must now
        // be under 451 too.
        EXPECT_EQ(filasDe(cnn(), t, 451), 1) << t.tabla.toStdString();
    }
    nRecordset rs = cnn().open(QStringLiteral("SELECT NNOM, NEMPFECA, NVIGENTE FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 451"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(QStringLiteral("NNOM")), QStringLiteral("Otro"));
    // empleadoCompleto gives the catalogue row no hire date of its own; 1 March 2021 is the date
    // of the "A" movement, so finding it here shows the summary was rebuilt from the movements now
    // under 451.
    EXPECT_EQ(rs.toDate(QStringLiteral("NEMPFECA")), QDate(2021, 3, 1));
    EXPECT_TRUE(rs.toBool(QStringLiteral("NVIGENTE")));
}

TEST_P(RenumeraTest, ClashCodesEndTheEmployeeOrMergeTheSamePerson)
{
    // One clash to set up: active flags and names of the old and the new number, the code
    // expected, and the two wordings of the message, alone and for a list, where %1 is the
    // employee left out.
    struct Caso {
        bool viejoVigente, nuevoVigente;
        const char* viejo;
        const char* nuevo; // null: the new number is free
        int codigo;
        const char* texto;
        const char* deLista;
    };
    // The active flags are looked at before the names: two active or two inactive employees clash
    // even when both are called "Ana". Names decide only when one is active and the other is not,
    // and then capitals and outer spaces do not count, so "Ana López" and "  ANA lópez " are the
    // same person.
    const Caso casos[] = {
        {true, true, "Ana", nullptr, SinChoque, "", ""},
        {true, true, "Ana", "Ana", AmbosVigentes, "Los dos trabajadores se encuentran vigentes. Favor de revisar la información.",
         "Los dos trabajadores se encuentran vigentes. Favor de revisar la información. El trabajador %1 no será traspasado."},
        {false, false, "Ana", "Ana", AmbosDeBaja, "Los dos trabajadores se encuentran dados de baja. Favor de revisar la información.",
         "Los dos trabajadores se encuentran dados de baja. Favor de revisar la información. El trabajador %1 no será traspasado."},
        {true, false, "Ana López", "  ANA lópez ", MismoNombre, "", ""},
        {false, true, "Ana", "Beto", OtroNombre, "Los trabajadores NO tienen el mismo nombre. Favor de revisar la información.",
         "Los trabajadores NO tienen el mismo nombre. Favor de revisar la información. El trabajador %1 no será traspasado"},
    };
    qint64 n = 10;
    for (const Caso& c : casos) {
        // n moves on twice for each case, giving 10 and 511, then 12 and 513, and so on. No case
        // finds rows of an earlier one, and the numeric keys filaDe makes from the old numbers
        // differ as well.
        const qint64 viejo = n++, nuevo = 500 + n++;
        SCOPED_TRACE(c.codigo);
        empleadoCompleto(cnn(), viejo, QString::fromUtf8(c.viejo), c.viejoVigente);
        if (c.nuevo) soloCatalogo(cnn(), nuevo, QString::fromUtf8(c.nuevo), c.nuevoVigente);
        // Asked directly first, and again through the run's result below, so the check and the
        // renumbering must agree on the code.
        EXPECT_EQ(ExisteTrabajador(cnn(), nuevo, nombreDesc(cnn(), viejo)), c.codigo);
        EXPECT_EQ(TextoChoque(c.codigo), QString::fromUtf8(c.texto));
        // An empty list text means the code has no message; the plain empty string is then
        // expected, without putting a number into it.
        EXPECT_EQ(TextoChoque(c.codigo, viejo), *c.deLista ? QString::fromUtf8(c.deLista).arg(viejo) : QString());
        const QString antesViejo = huella(cnn(), viejo), antesNuevo = huella(cnn(), nuevo);
        OpcionesRenumera o;
        o.eliminar = true;
        const ResultadoRenumera r = RenumeraEmpleado(cnn(), viejo, nuevo, o);
        EXPECT_EQ(r.choque, c.codigo);
        // Just two codes let the run go on: a free number, and the same person under both, which
        // is merged.
        const bool sigue = c.codigo == SinChoque || c.codigo == MismoNombre;
        EXPECT_EQ(r.ok, sigue) << r.mensaje.toStdString();
        if (!sigue) {
            EXPECT_EQ(r.mensaje, QString::fromUtf8(c.texto));
            EXPECT_EQ(huella(cnn(), viejo), antesViejo) << "nothing changes";
            EXPECT_EQ(huella(cnn(), nuevo), antesNuevo);
        } else {
            // -1 belongs to nobody, so this asks for zero rows in each table without listing the
            // tables.
            EXPECT_EQ(huella(cnn(), viejo), huella(cnn(), -1)) << "the old number is gone";
        }
        if (c.codigo == MismoNombre) {
            EXPECT_EQ(nombreDesc(cnn(), nuevo).nombre, QStringLiteral("  ANA lópez ")) << "the merge keeps the target's catalogue row";
        }
    }
}

TEST_P(RenumeraTest, AMergeKeepsTheTargetsRowsAndAddsTheOthers)
{
    // One active and one inactive with the same name but for capitals: the combination that gives
    // MismoNombre and so a merge.
    soloCatalogo(cnn(), 120, QStringLiteral("Luz Mar"), true);
    soloCatalogo(cnn(), 450, QStringLiteral("luz mar"), false);
    // Rest days: 450 already has the 1 March row; 120 has 1 March (another value) and 2 March.
    const QString ins = QStringLiteral("INSERT INTO [Movimientos Descansos] (Mov_EmpCve, Mov_FIni, Mov_Dia) VALUES (?, ?, ?)");
    const QDateTime d1(QDate(2024, 3, 1), QTime(0, 0)), d2(QDate(2024, 3, 2), QTime(0, 0));
    // 450 and 120 get different values for the same 1 March, so the row that survives tells which
    // side won.
    ASSERT_GE(cnn().execute(ins, {450, d1, QStringLiteral("SSNNNNN")}), 0) << cnn().lastError().description.toStdString();
    ASSERT_GE(cnn().execute(ins, {120, d1, QStringLiteral("NNNNNNS")}), 0);
    ASSERT_GE(cnn().execute(ins, {120, d2, QStringLiteral("NNNNNSS")}), 0);
    OpcionesRenumera o;
    o.eliminar = true;
    const ResultadoRenumera r = RenumeraEmpleado(cnn(), 120, 450, o);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(r.choque, MismoNombre);
    nRecordset rs = cnn().open(QStringLiteral("SELECT Mov_FIni, Mov_Dia FROM [Movimientos Descansos] WHERE Mov_EmpCve = 450 ORDER BY Mov_FIni"));
    QStringList filas;
    for (; !rs.eof(); rs.moveNext()) filas << rs.toDate(QStringLiteral("Mov_FIni")).toString(Qt::ISODate) + QLatin1Char('=') + rs.text(QStringLiteral("Mov_Dia"));
    // 1 March keeps SSNNNNN, the value 450 already had, and the NNNNNNS of 120 is dropped; 2
    // March, which 450 lacked, comes over as NNNNNSS.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("2024-03-01=SSNNNNN"), QStringLiteral("2024-03-02=NNNNNSS")}));
    EXPECT_EQ(nombreDesc(cnn(), 450).nombre, QStringLiteral("luz mar"));
    EXPECT_FALSE(nombreDesc(cnn(), 120).existe);
}

TEST_P(RenumeraTest, ARefusedRowLeavesBothNumbersAsTheyWere)
{
    empleadoCompleto(cnn(), 120, QStringLiteral("Ana"), true);
    // Set after employee 120 was filled and tied to 450, so it stops only the copy to the new
    // number, once the run reaches this table.
    rechazaEn(cnn(), QStringLiteral("Registro Permisos"), QStringLiteral("Reg_EmpCve"), 450);
    const QString antes = huella(cnn(), 120), vacio = huella(cnn(), 450);
    OpcionesRenumera o;
    o.eliminar = true;
    const ResultadoRenumera r = RenumeraEmpleado(cnn(), 120, 450, o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensaje.contains(QStringLiteral("El empleado 120"))) << r.mensaje.toStdString();
    EXPECT_TRUE(r.mensaje.contains(QStringLiteral("Registro Permisos"))) << r.mensaje.toStdString();
    EXPECT_EQ(huella(cnn(), 120), antes);
    EXPECT_EQ(huella(cnn(), 450), vacio);
    // A failed run must also close its transaction; left open, whatever came next on this
    // connection would be part of it.
    EXPECT_EQ(cnn().transactionDepth(), 0);
}

TEST_P(RenumeraTest, InPlaceRenumberingRefusesANumberInUse)
{
    empleadoCompleto(cnn(), 120, QStringLiteral("Ana"), true);
    soloCatalogo(cnn(), 300, QStringLiteral("Beto"), true);
    UT_TRASPASAE w;
    w.show();
    w.ntext1[0]->setText(120);
    w.ntext1[1]->setText(300);
    // The signal is emitted directly, so the button's handler has finished by the time the next
    // line reads the recorded prompts.
    emit w.nButton1[0]->Click();
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("El empleado al que quiere traspasar ya existe."));
    EXPECT_EQ(nombreDesc(cnn(), 120).nombre, QStringLiteral("Ana"));

    // The checks read prompts by position, so earlier ones are cleared before each new run.
    boxes().clear();
    const QString antes = huella(cnn(), 120);
    w.ntext1[1]->setText(450);
    emit w.nButton1[0]->Click();
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("El proceso terminó exitosamente."));
    EXPECT_TRUE(w.nButton1[0]->isEnabled());
    // Its own tables moved; the others keep the old number.
    for (const TablaDeEmpleado& t : TablasDeEmpleado()) {
        if (!kv::schema::catalogue().find(t.tabla) || !kv::schema::catalogue().tableExists(cnn(), t.tabla)) continue;
        bool suya = false;
        // TablasTraspasaE is this window's own, shorter list. Names are compared without regard to
        // capitals, as the two lists may spell a table differently.
        for (const TablaDeEmpleado& s : TablasTraspasaE()) suya = suya || s.tabla.compare(t.tabla, Qt::CaseInsensitive) == 0;
        EXPECT_EQ(filasDe(cnn(), t, 450), suya ? 1 : 0) << t.tabla.toStdString();
        EXPECT_EQ(filasDe(cnn(), t, 120), suya ? 0 : 1) << t.tabla.toStdString();
    }
}

TEST(RenumeraLista, AListFileGivesItsPairsAndAHeaderReadsAsZeros)
{
    QTemporaryDir dir;
    auto escribe = [&](const QString& nombre, const QByteArray& texto) {
        // The file object is closed when the lambda returns, so the text is on disk before leerCsv
        // opens it.
        QFile f(dir.filePath(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        return f.fileName();
    };
    ListaEmpleados l = leerCsv(escribe(QStringLiteral("lista.CSV"), "Entrada,Salida\r\n120,450\r\n 7 , 8,x\r\nsin coma\r\n3,\r\n"));
    ASSERT_TRUE(l.ok);
    QStringList pares;
    for (const ParEmpleados& p : l.pares) pares << QStringLiteral("%1-%2").arg(p.entrada).arg(p.salida);
    EXPECT_EQ(pares, (QStringList{QStringLiteral("0-0"), QStringLiteral("120-450"), QStringLiteral("7-8"), QStringLiteral("3-0")}));
    EXPECT_EQ(l.errores, QStringList{QStringLiteral("La línea 4 del archivo no tiene dos columnas separadas por coma.")});

    // The content would be a valid pair; the extension alone makes it refused.
    l = leerCsv(escribe(QStringLiteral("lista.txt"), "1,2\r\n"));
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.mensaje, QStringLiteral("El archivo debe de ser un csv."));
    EXPECT_FALSE(leerCsv(QString()).ok);
}

// The window, with a company menu that names a second company on an SQLite file.
class RenumeraVentanaTest : public RenumeraTest {
protected:
    void SetUp() override
    {
        // The base goes first: it prepares the company database, and the second company is added
        // beside it.
        RenumeraTest::SetUp();
        m_menu = m_dir.filePath(QStringLiteral("Kronvale.MNU"));
        m_otra = m_dir.filePath(QStringLiteral("Otra.db"));
        QString error;
        ASSERT_TRUE(CreateAccess(m_otra, error)) << error.toStdString();
        clsIni menu;
        // The menu file does not exist yet in the new temporary directory. ReadFile still comes
        // first, as it is the one call here that hands the path over: SaveFile below takes none.
        menu.ReadFile(m_menu);
        ASSERT_GT(menu.Add(QStringLiteral("Otra"), QStringLiteral("G"), nProviderSqlite, m_dir.path(), m_otra, QString(), QString()), 0);
        ASSERT_TRUE(menu.SaveFile());
    }
    // Each test gets its own fixture object and so its own directory, removed with everything in
    // it at the end; the second company starts empty each time.
    QTemporaryDir m_dir;
    QString m_menu, m_otra;
};

TEST_P(RenumeraVentanaTest, OneEmployeeByTheRunButton)
{
    empleadoCompleto(cnn(), 120, QStringLiteral("Ana"), true);
    UT_REORGANIZAE w;
    w.setMenu(m_menu);
    w.show();
    w.ntext1[0]->setText(120);
    // Emitted by hand, as an edit by the user would, since it is this signal that makes the window
    // copy the old number into the new one.
    emit w.ntext1[0]->Modificado();
    EXPECT_EQ(w.ntext1[1]->Text().toLongLong(), 120) << "the new number starts as a copy of the old";
    // The copy itself is the employee: the numbers must differ.
    emit w.nButton1[0]->Click();
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("El número de trabajador de entrada y salida deben ser diferentes"));
    EXPECT_EQ(boxes().titles().value(0), QStringLiteral("Mensaje del sistema"));

    boxes().clear();
    w.ntext1[1]->setText(450);
    w.Check1[0]->setValue(true);
    // Answers are queued before the click because the box asks for one while the handler is still
    // running.
    boxes().queue(kv::vbCancel);
    emit w.nButton1[0]->Click();
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("Se traspasará empleado 120 como número 450"));
    EXPECT_TRUE(nombreDesc(cnn(), 120).existe) << "Cancel changes nothing";

    boxes().clear();
    boxes().queue(kv::vbOK);
    emit w.nButton1[0]->Click();
    // Position 0 is the confirmation again, so the closing message is at 1.
    EXPECT_EQ(boxes().prompts().value(1), QStringLiteral("Traspaso TERMINADO."));
    EXPECT_FALSE(nombreDesc(cnn(), 120).existe);
    EXPECT_EQ(nombreDesc(cnn(), 450).nombre, QStringLiteral("Ana"));
    EXPECT_TRUE(w.nButton1[0]->isEnabled());
    // The tables the database lacks are in the run's log.
    QStringList log;
    // Only the texts of the log lines are kept; the search below looks for the whole sentence of
    // each missing table.
    for (const auto& f : w.bitacora().renglones()) log << f.texto;
    int faltan = 0;
    for (const TablaDeEmpleado& t : TablasDeEmpleado()) {
        if (kv::schema::catalogue().find(t.tabla) && kv::schema::catalogue().tableExists(cnn(), t.tabla)) continue;
        ++faltan;
        EXPECT_TRUE(log.contains(QStringLiteral("La tabla %1 no existe en la base de datos; no se traspasó.").arg(t.tabla))) << t.tabla.toStdString();
    }
    EXPECT_GT(faltan, 0) << "the full catalogue still lacks some of the listed tables";
}

TEST_P(RenumeraVentanaTest, AListRunAsksOnceAndGoesOnPastARefusedRow)
{
    empleadoCompleto(cnn(), 120, QStringLiteral("Ana"), true);
    empleadoCompleto(cnn(), 130, QStringLiteral("Beto"), true);
    soloCatalogo(cnn(), 300, QStringLiteral("Carla"), true);
    QFile f(m_dir.filePath(QStringLiteral("lista.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One line for each way a pair can go: the header, a pair with equal numbers, one whose target
    // 300 is another active employee, and a good one. The good one is last, so it moves only if
    // the run goes on past the refusals.
    f.write("Entrada,Salida\r\n120,120\r\n130,300\r\n120,450\r\n");
    f.close();
    UT_REORGANIZAE w;
    w.setMenu(m_menu);
    w.show();
    nTabStrip* tabs = w.nTabStrip1;
    tabs->setTabSelected(2);
    // The list is still empty, so the click must end in the notice and not in a confirmation.
    emit w.nButton1[0]->Click();
    EXPECT_TRUE(boxes().prompts().value(0).startsWith(QStringLiteral("No ha capturado empleados en la lista.")));

    boxes().clear();
    w.leerCsv(f.fileName());
    ASSERT_EQ(w.nGridPares->Rows(), 4);
    // The list tab has a delete box of its own; it is what makes 120 disappear at the end.
    w.Check1[2]->setValue(true);
    boxes().queue(kv::vbOK); // the refused pair's warning
    boxes().queue(kv::vbOK); // the confirmation
    emit w.nButton1[0]->Click();
    // The equal pair is refused before the list is confirmed; the confirmation comes once.
    const QStringList esperados = {
        QStringLiteral("El número de trabajador de entrada y salida deben ser diferentes. El trabajador 120 no será traspasado."),
        QStringLiteral("Se traspasarán los empleados indicados en la columna No. Entrada a su nuevo número indicado en la columna No. Salida"),
        QStringLiteral("Los dos trabajadores se encuentran vigentes. Favor de revisar la información. El trabajador 130 no será traspasado."),
        QStringLiteral("Traspaso TERMINADO."),
    };
    // Joining the prompts compares their texts, their order and their number at once, so a second
    // confirmation would fail here.
    EXPECT_EQ(boxes().prompts().join(QLatin1Char('|')).toStdString(), esperados.join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(nombreDesc(cnn(), 450).nombre, QStringLiteral("Ana"));
    EXPECT_FALSE(nombreDesc(cnn(), 120).existe);
    EXPECT_EQ(nombreDesc(cnn(), 130).nombre, QStringLiteral("Beto"));
}

TEST_P(RenumeraVentanaTest, ToAnotherCompanyTheOldRowsGoOnlyAfterTheCopyCommitted)
{
    empleadoCompleto(cnn(), 120, QStringLiteral("Ana"), true);
    empleadoCompleto(cnn(), 121, QStringLiteral("Beto"), true);
    const QString antes = huella(cnn(), 120);
    {
        // A separate block, so this connection is closed before the window works with the same
        // file. The trigger stays in the file and refuses only employee 121.
        nConnection otra;
        ASSERT_TRUE(otra.openSqlite(m_otra, false, true));
        rechazaEn(otra, QStringLiteral("Registro Permisos"), QStringLiteral("Reg_EmpCve"), 121);
    }
    UT_REORGANIZAE w;
    w.setMenu(m_menu);
    w.show();
    // This choice sends employees to another company: the field for the new number gives way to
    // the list of companies, as the two visibility checks show.
    w.nText2->setListIndex(2);
    emit w.nText2->Modificado();
    EXPECT_FALSE(w.ntext1[1]->isVisible());
    EXPECT_TRUE(w.ntext1[2]->isVisible());
    w.Check1[0]->setValue(true);
    const QString antesBeto = huella(cnn(), 121);

    // "Local" keeps the open database, with the new-number field still holding the old number:
    // the clash check finds the employee himself and nothing happens.
    w.ntext1[2]->setListIndex(1);
    w.ntext1[0]->setText(121);
    // This copies 121 into the new-number field, which is hidden in this mode but still read when
    // the target is the open database.
    emit w.ntext1[0]->Modificado();
    boxes().queue(kv::vbOK);
    emit w.nButton1[0]->Click();
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("Se traspasará empleado 121 como número 121"));
    // Old and new number are the same catalogue row, active on both sides, so the check answers
    // with the two-active clash.
    EXPECT_EQ(boxes().prompts().value(1), QStringLiteral("Los dos trabajadores se encuentran vigentes. Favor de revisar la información."));
    EXPECT_EQ(boxes().titles().value(1), QStringLiteral("Traspaso cancelado"));
    EXPECT_EQ(huella(cnn(), 121), antesBeto);
    boxes().clear();
    w.ntext1[2]->setListIndex(2); // "Otra"

    // Refused by the target: nothing there, everything here.
    w.ntext1[0]->setText(121);
    emit w.ntext1[0]->Modificado();
    boxes().queue(kv::vbOK);
    emit w.nButton1[0]->Click();
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("Se traspasará empleado 121 a ") + m_otra);
    // The refusal is read as the last prompt, whatever was shown between it and the confirmation.
    const QString aviso = boxes().prompts().last();
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("El empleado 121 no se traspasó")) && aviso.contains(QStringLiteral("Registro Permisos")))
        << aviso.toStdString();
    EXPECT_EQ(huella(cnn(), 121), antesBeto);

    boxes().clear();
    // The trigger is still in the target but is tied to 121, so 120 goes through with the same
    // settings.
    w.ntext1[0]->setText(120);
    emit w.ntext1[0]->Modificado();
    boxes().queue(kv::vbOK);
    emit w.nButton1[0]->Click();
    EXPECT_EQ(boxes().prompts().value(1), QStringLiteral("Traspaso TERMINADO.")) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(huella(cnn(), 120), huella(cnn(), -1));
    nConnection otra;
    ASSERT_TRUE(otra.openSqlite(m_otra, false, true));
    // The target was made from the same registered schema, so the two texts can be compared across
    // databases.
    EXPECT_EQ(huella(otra, 120), antes);
    EXPECT_EQ(huella(otra, 121), huella(otra, -1));
    EXPECT_EQ(nombreDesc(otra, 120).nombre, QStringLiteral("Ana"));
}

TEST_P(RenumeraTest, ToAnotherDatabaseTheCopyIsVerifiedAndAMergeKeepsTheTargetsRows)
{
    // The other company on the other engine: a new PostgreSQL database for an SQLite company (a
    // second SQLite file without a server), a new SQLite file for a PostgreSQL one.
    QTemporaryDir dir;
    QString error;
    nConnection otra;
    // Drops the temporary PostgreSQL database when the test ends, also when an ASSERT leaves it
    // early. base stays empty until the database was really created, so on the SQLite path the
    // destructor does nothing.
    struct Servidor {
        nConnection c;
        QString base;
        ~Servidor()
        {
            if (!base.isEmpty()) c.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identificadorPg(base));
        }
    } servidor;
    if (GetParam() == Engine::Sqlite && kvtest::postgresAvailable()) {
        ASSERT_TRUE(servidor.c.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG")));
        // The process id keeps test programs running at the same time apart: process 4321 uses
        // kvren_4321.
        const QString base = QStringLiteral("kvren_%1").arg(QCoreApplication::applicationPid());
        ASSERT_TRUE(CreateSQL(servidor.c, base, error)) << error.toStdString();
        servidor.base = base;
        ASSERT_TRUE(OpenSQL(servidor.c, base, otra));
    } else {
        const QString archivo = dir.filePath(QStringLiteral("Destino.db"));
        ASSERT_TRUE(CreateAccess(archivo, error)) << error.toStdString();
        ASSERT_TRUE(otra.openSqlite(archivo, false, true));
    }
    empleadoCompleto(cnn(), 120, QStringLiteral("Ana"), true);
    empleadoCompleto(cnn(), 130, QStringLiteral("Eva"), true);
    // Inactive there and active here, with the same name but for capitals and spaces, so 130 will
    // be a merge and not a refusal.
    soloCatalogo(otra, 130, QStringLiteral(" eva "), false);
    // ana serves for 130, 140 and 150 as well: each is created with one row in each table, and the
    // text holds no employee number.
    const QString ana = huella(cnn(), 120), vacio = huella(otra, 120);

    // A staged punch of another employee there with the same counter: the copy would pass the
    // row over, so the check refuses the employee and nothing changes on either side.
    const TablaDeEmpleado temporales{QStringLiteral("Checadas Temporales"), QStringLiteral("EmpCve")};
    // 121 is the counter filaDe gives employee 120 (120 % 200 + 1), so both rows want the same key
    // in the target although they belong to different employees.
    ASSERT_TRUE(filaDe(otra, temporales.tabla, temporales.llave, 999, {{QStringLiteral("CONTADOR"), 121}}));
    OpcionesRenumera borra;
    borra.eliminar = true;
    ResultadoRenumera r = TraspasaABase(cnn(), otra, 120, borra);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensaje.contains(temporales.tabla)) << r.mensaje.toStdString();
    EXPECT_EQ(huella(otra, 120), vacio);
    EXPECT_EQ(huella(cnn(), 120), ana);
    // Takes the blocking row away, so the next run of 120 meets a free target.
    ASSERT_GE(otra.execute(QStringLiteral("DELETE FROM [Checadas Temporales]")), 0);

    r = TraspasaABase(cnn(), otra, 120);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    // Unlike a copy within one database, this includes the tables that move in place: the old row
    // is in another database, so both can exist.
    EXPECT_EQ(huella(otra, 120), ana);
    EXPECT_EQ(huella(cnn(), 120), ana) << "without the delete box the old rows stay";

    OpcionesRenumera o;
    o.eliminar = true;
    r = TraspasaABase(cnn(), otra, 130, o);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(r.choque, MismoNombre);
    EXPECT_EQ(nombreDesc(otra, 130).nombre, QStringLiteral(" eva "));
    EXPECT_EQ(huella(cnn(), 130), huella(cnn(), -1));
    EXPECT_EQ(huella(otra, 130), ana) << "one row per table, the target's catalogue row among them";

    // The old rows go after the target committed: when they cannot, the employee is in both
    // databases, and the run says so.
    empleadoCompleto(cnn(), 140, QStringLiteral("Iris"), true);
    // Set once 140 is complete, and on the delete only: the copy to the target can commit, and
    // just the removal of the old rows fails.
    rechazaEn(cnn(), QStringLiteral("Registro Permisos"), QStringLiteral("Reg_EmpCve"), 140, true);
    r = TraspasaABase(cnn(), otra, 140, o);
    // The run still counts as ok because the employee did arrive in the target; the message is
    // what tells the user about the old rows.
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.mensaje.contains(QStringLiteral("quedó en las dos"))) << r.mensaje.toStdString();
    EXPECT_EQ(huella(otra, 140), ana);
    // Rows deleted from other tables before the refusal must be back, so the source shows the full
    // employee and not part of one.
    EXPECT_EQ(huella(cnn(), 140), ana) << "the delete is one transaction";

    // A run stopped once the target committed, before the delete (as a killed one): the next
    // run tells the employee as moved, not as a clash, and only deletes the old rows.
    empleadoCompleto(cnn(), 150, QStringLiteral("Olga"), true);
    OpcionesRenumera parada = o;
    // Answering false stops the run at that step. "borrado" comes after the target's commit here,
    // so the state left is a full employee in both databases.
    parada.antesDe = [](const QString& p) { return p != QLatin1String("borrado"); };
    r = TraspasaABase(cnn(), otra, 150, parada);
    EXPECT_TRUE(r.mensaje.contains(QStringLiteral("quedó en las dos"))) << r.mensaje.toStdString();
    ASSERT_EQ(huella(cnn(), 150), ana);
    // The first round finds the old rows and deletes them. The second finds nothing left in the
    // source and must still give the same answer, so the run can be repeated any number of times.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        r = TraspasaABase(cnn(), otra, 150, o);
        EXPECT_TRUE(r.ok) << vuelta;
        EXPECT_TRUE(r.yaEstaba) << vuelta;
        EXPECT_EQ(r.choque, SinChoque) << vuelta;
        EXPECT_EQ(r.mensaje, QStringLiteral("El empleado 150 ya se había traspasado a la otra base de datos.")) << vuelta;
        EXPECT_EQ(huella(cnn(), 150), huella(cnn(), -1)) << vuelta;
        EXPECT_EQ(huella(otra, 150), ana) << vuelta;
    }
    // Closed by hand because servidor, declared after otra, is destroyed first, and PostgreSQL
    // does not drop a database while a session is connected to it.
    otra.close();
}

// gtest runs TEST_P cases only for a fixture that is instantiated, and a derived fixture does not
// take this from its base, so each of the two has its own line.
KV_DB_TEST_SUITE(RenumeraTest);
KV_DB_TEST_SUITE(RenumeraVentanaTest);

} // namespace pruebas_renumera
