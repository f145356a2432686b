// The daily rehire and termination run against a real outside payroll database (an SQLite file,
// or a PostgreSQL database of its own on the PostgreSQL run): who is listed, what is written on
// both databases, the movement rules, and the refusals.
#include "SeleccionFixture.h"
#include "common/BaseExterna.h"
#include "common/TestDb.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "personnel/EmpleadoMovtos.h"
#include "personnel/Reingresos.h"

#include <QTemporaryDir>

using kv::personnel::Movimiento;
namespace R = kv::personnel::Reingresos;
namespace M = kv::personnel::Movtos;

namespace {

// The day every run is made for. It shows as "10" in the text of tipos and as "100326" in the
// stored histories.
const QDate kDia(2026, 3, 10);

// Works on two databases: the company one behind cnn(), with employees and punches, and the
// payroll one in nomina, with salaries and one row per movement. SetUp builds the payroll tables
// and registers that database in the company's CATALOGO EMPRESAS. Tests seed people with empleado
// and checada, then call Proceso::Reporte or the movement rule directly. Someone out who punched
// on kDia is a rehire, someone in who did not is a termination. Results are read back from both
// sides, with tipos for the payroll movements.
class Reingresos : public kvtest::PersonalTest {
protected:
    void SetUp() override
    {
        PersonalTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp only ends that function, so both are tested
        // before anything is built on it.
        if (IsSkipped() || HasFatalFailure()) return;
        // The payroll database uses the same engine as the company one, so each engine is covered
        // on both sides.
        const bool pg = GetParam() == kvtest::Engine::Postgres;
        ASSERT_TRUE(pg ? nomina.crearPostgres() : nomina.crearSqlite(dir.filePath(QStringLiteral("nomina.db")))) << nomina.error().toStdString();
        // The statements use bracketed names and one set of types, so each is translated for the
        // payroll provider first. The movements table has no key: a movement written twice would
        // be stored twice and show up in tipos.
        for (const char* ddl :
             {"CREATE TABLE [CATALOGO EMPLEADOS] (NTRAB INTEGER PRIMARY KEY, NNOMI INTEGER, NCCTO INTEGER, NDEP INTEGER, NNOM VARCHAR(60), "
              "NAFIL VARCHAR(11), NSDO DOUBLE PRECISION, NSALI DOUBLE PRECISION, NFECA TIMESTAMP, NEMPFECA TIMESTAMP, NEMPFECB TIMESTAMP, "
              "NFECS TIMESTAMP, NVIGENTE SMALLINT, NIMSS_MOVTOS VARCHAR(240))",
              "CREATE TABLE [CATALOGO NOMINAS] (CVENOM INTEGER PRIMARY KEY, INORP VARCHAR(20))",
              "CREATE TABLE [CATALOGO EMPLEADOS MOVIMIENTOS] (MTRAB INTEGER, MFECHA TIMESTAMP, MTIPO VARCHAR(1), MSUELDO DOUBLE PRECISION, "
              "MSDI DOUBLE PRECISION, MMOTIVO INTEGER, MNOMINA INTEGER)",
              "INSERT INTO [CATALOGO NOMINAS] (CVENOM, INORP) VALUES (1, 'Y1234567890')"})
            ASSERT_GE(nomina.c.execute(nConnection::translateFor(nomina.c.provider(), QString::fromLatin1(ddl))), 0)
                << nomina.error().toStdString();
        // The run finds the payroll database through this row: type 'S' with server, user and
        // sealed password, or type 'A' with just the file path.
        if (pg)
            exec(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre, TIPOBD, Nomina, BDSERVER, BDUSUARIO, BDPASS) VALUES "
                                "(1, 'NOMINA', 'S', ?, ?, ?, ?)"),
                 {nomina.baseDatos, nomina.servidor, nomina.usuario, Secrets::seal(nomina.password)});
        else
            exec(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre, TIPOBD, Nomina) VALUES (1, 'NOMINA', 'A', ?)"),
                 {nomina.archivo});
    }
    void TearDown() override
    {
        // A run stores the minimum wage under SALMIN, so it is emptied to keep one test's value
        // out of the next.
        RutinasAsistencia::RegisterPut(QStringLiteral("SALMIN"), QString());
        PersonalTest::TearDown();
    }

    // An employee in both databases with its movements (oldest first) in the payroll database.
    void empleado(long n, double sueldo, const QList<Movimiento>& movs, const QDate& alta = QDate(2020, 1, 6))
    {
        const QString imss = M::escribeImss(movs);
        // The status comes from the movements as of kDia, so the flag and the history agree in
        // both databases from the start.
        const bool vigente = M::vigenteEn(imss, kDia);
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NVIGENTE, NIMSS_MOVTOS, MOVTOS) "
                            "VALUES (?, ?, 1, 1, 1, ?, ?, ?)"),
             {qlonglong(n), QStringLiteral("EMPLEADO %1").arg(n), vigente, imss, M::escribeMovtos(movs)});
        // The salary in this row is independent of the ones inside the movements, which default to
        // 200 in mov. The integrated figure is 1.05 times the salary, so 80 gives 84. The hire
        // date also fills NEMPFECA and NFECS, while NEMPFECB starts as the zero date.
        ASSERT_EQ(nomina.c.execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOMI, NCCTO, NDEP, NNOM, NAFIL, NSDO, NSALI, NFECA, "
                                                  "NEMPFECA, NEMPFECB, NFECS, NVIGENTE, NIMSS_MOVTOS) VALUES (?, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                   {qlonglong(n), QStringLiteral("EMPLEADO %1").arg(n), QStringLiteral("1234567890%1").arg(n % 10), sueldo,
                                    sueldo * 1.05, alta, alta, Sql::zeroDate(), alta, vigente, imss}),
                  1)
            << nomina.error().toStdString();
        // Movement rows go to payroll only; the company side keeps its history as text in MOVTOS
        // and NIMSS_MOVTOS.
        for (const Movimiento& m : movs) movimiento(n, m);
    }
    void movimiento(long n, const Movimiento& m)
    {
        // Seeded movements carry motive 0, so a different motive found later was written by the
        // code under test.
        ASSERT_EQ(nomina.c.execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS MOVIMIENTOS] (MTRAB, MFECHA, MTIPO, MSUELDO, MSDI, MMOTIVO, "
                                                  "MNOMINA) VALUES (?, ?, ?, ?, ?, 0, 0)"),
                                   {qlonglong(n), m.fecha, QString(m.tipo), m.sueldo, m.sdi}),
                  1);
    }
    // Punches exist only in the company database; one row for the day is enough to count as having
    // come to work.
    void checada(long n, const QDate& d)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_EMPCVE, REG_FCH, REG_ENTRADA1) VALUES (?, ?, 800)"), {qlonglong(n), d});
    }
    // Gives each movement as its letter and day of the month, by date and then letter: a hire on 6
    // January 2020 and a termination on 1 May 2025 read "A06 B01". Month and year are dropped, so
    // seeded days should differ where a test has to tell them apart.
    QString tipos(long n)
    {
        QString s;
        nRecordset rs = nomina.c.open(QStringLiteral("SELECT MTIPO, MFECHA FROM [CATALOGO EMPLEADOS MOVIMIENTOS] WHERE MTRAB = ? ORDER BY MFECHA, MTIPO"),
                                      {qlonglong(n)});
        for (; !rs.eof(); rs.moveNext()) s += rs.text(QStringLiteral("MTIPO")) + rs.toDate(QStringLiteral("MFECHA")).toString(QStringLiteral("dd")) + QLatin1Char(' ');
        return s.trimmed();
    }
    static QList<long> numeros(const QList<R::Proceso::Renglon>& l)
    {
        QList<long> n;
        for (const auto& r : l) n << r.empleado;
        return n;
    }
    // The minimum wage travels as text, as typed. With actualizar false the run only lists; with
    // true it asks for confirmation and writes to both databases.
    R::Proceso::Opciones opciones(bool actualizar, const QString& minimo = QStringLiteral("100"))
    {
        R::Proceso::Opciones o;
        o.fecha = kDia;
        o.salarioMinimo = minimo;
        o.actualizar = actualizar;
        return o;
    }
    static Movimiento mov(char t, const QDate& d, double s = 200) { return Movimiento{QLatin1Char(t), d, s, s * 1.05}; }

    // Members are destroyed in reverse order, so nomina goes before the directory that holds its
    // SQLite file is removed.
    QTemporaryDir dir;
    kvtest::BaseExterna nomina;
};

TEST_P(Reingresos, SoloListaSinEscribirEnNingunaBase)
{
    empleado(1, 80, {mov('A', QDate(2020, 1, 6)), mov('B', QDate(2025, 5, 1))}); // out, punched: rehire, raised to the minimum
    checada(1, kDia);
    empleado(2, 300, {mov('A', QDate(2020, 1, 6)), mov('M', QDate(2022, 1, 3))}); // in, no punch (a rest day too): termination
    empleado(3, 300, {mov('A', QDate(2020, 1, 6))}); // in and punched: nothing
    checada(3, kDia);
    empleado(4, 300, {mov('B', QDate(2025, 1, 1))}, QDate(2026, 4, 1)); // hired after the day: untouched
    checada(4, kDia);
    // Present in the company database but with no payroll row, so the punch alone must not make
    // this employee a rehire.
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP) VALUES (5, 'SIN NOMINA', 1, 1, 1)"));
    checada(5, kDia);

    R::Proceso p;
    R::Proceso::Opciones o = opciones(false);
    ASSERT_EQ(p.Reporte(o), R::Proceso::Terminado) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(numeros(p.reingresos), QList<long>{1});
    EXPECT_EQ(numeros(p.bajas), QList<long>{2});
    // The payroll salary of 80 is below the minimum, so the rehire is listed at 100.
    EXPECT_EQ(p.reingresos.first().sueldo, 100);
    EXPECT_EQ(tipos(1), QStringLiteral("A06 B01"));
    EXPECT_EQ(tipos(2), QStringLiteral("A06 M03"));
    // The minimum wage is remembered even by a run that only lists.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("SALMIN")), QStringLiteral("100"));

    const QStringList lineas = kv::printer().TextoPagina(0);
    const QString texto = lineas.join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("LISTADO DE MOVIMIENTOS DE REINGRESO O BAJA DEL DÍA 10-"))) << texto.toStdString();
    int r = -1, b = -1;
    for (int i = 0; i < lineas.size(); ++i) {
        // The blanks and the letter case keep the heading and the "Total de Reingresos" line from
        // matching, so only detail lines set the index.
        if (lineas[i].contains(QStringLiteral(" Reingreso "))) r = i;
        if (lineas[i].contains(QStringLiteral(" Baja "))) b = i;
    }
    ASSERT_GE(r, 0) << texto.toStdString();
    // Rehires are printed before terminations. Both checks are ASSERTs because r and b index the
    // list below, and -1 would be out of range.
    ASSERT_GT(b, r) << texto.toStdString();
    // The line opens with the INORP value of the employee's payroll type, which exists only in the
    // payroll database.
    EXPECT_EQ(lineas[r].indexOf(QStringLiteral("Y1234567890")), 0) << texto.toStdString();
    EXPECT_EQ(lineas[r].indexOf(QStringLiteral("EMPLEADO 1")), 45);
    // the employee number ends under "Clave" on both lists, clear of the name
    EXPECT_EQ(lineas[r].indexOf(QStringLiteral("1 EMPLEADO 1")), 43);
    EXPECT_EQ(lineas[b].indexOf(QStringLiteral("2 EMPLEADO 2")), 43);
    EXPECT_TRUE(lineas[r].contains(QStringLiteral("100.00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de Reingresos: 1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de Bajas: 1")));
}

TEST_P(Reingresos, EscribeEnAmbasBasesYUnaSegundaCorridaNoRepite)
{
    empleado(1, 80, {mov('A', QDate(2020, 1, 6)), mov('B', QDate(2025, 5, 1))});
    checada(1, kDia);
    // The salary change after the hire matters: with the hire as the last movement the termination
    // would not be written, as employee 4 shows in ReglasDelMovimiento.
    empleado(2, 300, {mov('A', QDate(2020, 1, 6)), mov('M', QDate(2022, 1, 3))});
    // Answers the confirmation that an updating run asks before it writes.
    boxes().queue(kv::vbYes);
    R::Proceso p;
    R::Proceso::Opciones o = opciones(true);
    ASSERT_EQ(p.Reporte(o), R::Proceso::Terminado) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(numeros(p.reingresos), QList<long>{1});
    EXPECT_EQ(numeros(p.bajas), QList<long>{2});
    EXPECT_EQ(tipos(1), QStringLiteral("A06 B01 R10"));
    EXPECT_EQ(tipos(2), QStringLiteral("A06 M03 B10"));
    // The movement carries the raised salary, not the 80 still seeded in the employee's row.
    EXPECT_EQ(nomina.c.scalar(QStringLiteral("SELECT MSUELDO FROM [CATALOGO EMPLEADOS MOVIMIENTOS] WHERE MTRAB = 1 AND MTIPO = 'R'")).toDouble(), 100);
    // Motive 2 is the one given to the run's terminations; the seeded rows have 0.
    EXPECT_EQ(nomina.c.scalar(QStringLiteral("SELECT MMOTIVO FROM [CATALOGO EMPLEADOS MOVIMIENTOS] WHERE MTRAB = 2 AND MTIPO = 'B'")).toInt(), 2);

    // payroll rows: status, dates and the rebuilt history
    nRecordset n1 = nomina.c.open(QStringLiteral("SELECT NVIGENTE, NEMPFECA, NFECS, NIMSS_MOVTOS FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 1"));
    ASSERT_FALSE(n1.eof());
    EXPECT_TRUE(n1.toBool(QStringLiteral("NVIGENTE")));
    EXPECT_EQ(n1.toDate(QStringLiteral("NEMPFECA")), kDia);
    EXPECT_EQ(n1.toDate(QStringLiteral("NFECS")), kDia);
    EXPECT_TRUE(M::vigenteEn(n1.text(QStringLiteral("NIMSS_MOVTOS")), kDia));
    EXPECT_FALSE(nomina.c.scalar(QStringLiteral("SELECT NVIGENTE FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 2")).toBool());

    // company rows: both histories and the status
    nRecordset e1 = cnn().open(QStringLiteral("SELECT NVIGENTE, NEMPFECA, MOVTOS, NIMSS_MOVTOS FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 1"));
    ASSERT_FALSE(e1.eof());
    EXPECT_TRUE(e1.toBool(QStringLiteral("NVIGENTE")));
    EXPECT_EQ(e1.toDate(QStringLiteral("NEMPFECA")), kDia);
    // Newest first, each entry a letter and ddmmyy: R100326 is the rehire of 10 March 2026,
    // followed by the termination and the hire.
    EXPECT_TRUE(e1.text(QStringLiteral("MOVTOS")).startsWith(QStringLiteral("R100326B010525A060120")));
    // The raise to 100 touches only the first figure; 84 is the seeded 80 × 1.05.
    EXPECT_EQ(e1.text(QStringLiteral("NIMSS_MOVTOS")).left(24), QStringLiteral("R100326      100      84"));
    nRecordset e2 = cnn().open(QStringLiteral("SELECT NVIGENTE, NEMPFECB, MOVTOS FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 2"));
    EXPECT_FALSE(e2.toBool(QStringLiteral("NVIGENTE")));
    EXPECT_EQ(e2.toDate(QStringLiteral("NEMPFECB")), kDia);
    // The salary change of 2022 is not part of MOVTOS, although payroll still lists it as M03.
    EXPECT_TRUE(e2.text(QStringLiteral("MOVTOS")).startsWith(QStringLiteral("B100326A060120"))) << e2.text(QStringLiteral("MOVTOS")).toStdString();
    e1 = e2 = nRecordset(); // read: the second run writes on this connection

    // the same day again: every movement of the day exists, nobody is listed or written twice
    boxes().queue(kv::vbYes);
    // Employee 1 is now in and has a punch, employee 2 is out and has none, so neither meets the
    // condition for a movement.
    R::Proceso p2;
    R::Proceso::Opciones o2 = opciones(true);
    ASSERT_EQ(p2.Reporte(o2), R::Proceso::Terminado);
    EXPECT_TRUE(p2.reingresos.isEmpty());
    EXPECT_TRUE(p2.bajas.isEmpty());
    EXPECT_EQ(tipos(1), QStringLiteral("A06 B01 R10"));
}

TEST_P(Reingresos, ReglasDelMovimiento)
{
    // Applies the rule straight to the payroll connection, without the listing. The two results
    // differ: ok says the database work succeeded, while the return value is false when the rule
    // decides that no movement is to be made. EXPECT is used because ASSERT cannot stand in a
    // lambda that returns a value.
    auto mueve = [&](long n, const char* tipo) {
        bool ok = false;
        const bool queda = R::ActualizaEmpleadoMovtos(n, kDia, QString::fromLatin1(tipo), 150, 160, tipo[0] == 'R' ? 0 : 2, nomina.c, &ok);
        EXPECT_TRUE(ok);
        return queda;
    };
    // a rehire after a hire: nothing inserted, and the day's salary change and termination stay
    empleado(1, 100, {mov('A', QDate(2020, 1, 6)), mov('M', kDia), mov('B', kDia)});
    EXPECT_FALSE(mueve(1, "R"));
    // Both rows fall on the 10th, so tipos orders them by letter, B before M.
    EXPECT_EQ(tipos(1), QStringLiteral("A06 B10 M10"));
    // a rehire after the same day's termination: the termination gives way to it
    empleado(2, 100, {mov('A', QDate(2020, 1, 6)), mov('M', QDate(2025, 1, 1)), mov('B', kDia)});
    // The seed differs from employee 1 only in the date of the salary change: here it is older
    // than the day, and the rehire is accepted.
    EXPECT_TRUE(mueve(2, "R"));
    EXPECT_EQ(tipos(2), QStringLiteral("A06 M01 R10"));
    // a later rehire moves back to the day instead of a second one
    empleado(3, 100, {mov('A', QDate(2020, 1, 6)), mov('B', QDate(2025, 1, 1)), mov('R', QDate(2026, 3, 20))});
    EXPECT_TRUE(mueve(3, "R"));
    // The rehire of 20 March now reads as the 10th, and there is still just one R.
    EXPECT_EQ(tipos(3), QStringLiteral("A06 B01 R10"));
    // a termination right after a hire: nothing written; after a rehire: inserted
    empleado(4, 100, {mov('A', QDate(2020, 1, 6))});
    EXPECT_FALSE(mueve(4, "B"));
    EXPECT_EQ(tipos(4), QStringLiteral("A06"));
    empleado(5, 100, {mov('A', QDate(2020, 1, 6)), mov('B', QDate(2024, 1, 1)), mov('R', QDate(2025, 1, 1))});
    EXPECT_TRUE(mueve(5, "B"));
    EXPECT_EQ(tipos(5), QStringLiteral("A06 B01 R01 B10"));
    EXPECT_EQ(R::ExisteMovto(5, kDia, QStringLiteral("B"), nomina.c), 1);
    // True for employee 5, whose termination has just been stored on the day; false for employee
    // 4, who has only the hire.
    EXPECT_TRUE(R::EspecialAltayBaja(5, kDia, nomina.c));
    EXPECT_FALSE(R::EspecialAltayBaja(4, kDia, nomina.c));
}

TEST_P(Reingresos, UnSueldoQueNoCabeSeReportaYNadaSeEscribe)
{
    // Only the payroll row has the oversized salary. The seeded movements keep the default of 200,
    // so set-up can write the histories and the refusal comes from the run itself.
    empleado(1, 3456789.125, {mov('A', QDate(2020, 1, 6)), mov('B', QDate(2025, 5, 1))});
    checada(1, kDia);
    boxes().queue(kv::vbYes);
    R::Proceso p;
    R::Proceso::Opciones o = opciones(true);
    // One employee's refused salary does not fail the run; it still ends as finished.
    ASSERT_EQ(p.Reporte(o), R::Proceso::Terminado);
    // The first prompt is the confirmation and the second the refusal; ASSERT protects the at(1)
    // that follows.
    ASSERT_EQ(boxes().prompts().size(), 2);
    EXPECT_TRUE(boxes().prompts().at(1).startsWith(QStringLiteral("El sueldo del empleado 1 no cabe"))) << boxes().prompts().at(1).toStdString();
    EXPECT_TRUE(p.reingresos.isEmpty());
    EXPECT_EQ(tipos(1), QStringLiteral("A06 B01"));
}

TEST_P(Reingresos, RechazosQueNoEscribenNada)
{
    // One employee who qualifies for a rehire serves all the blocks, so the check at the end would
    // show a movement written by any of them.
    empleado(1, 80, {mov('A', QDate(2020, 1, 6)), mov('B', QDate(2025, 5, 1))});
    checada(1, kDia);
    {
        R::Proceso p;
        R::Proceso::Opciones o = opciones(true, QStringLiteral("0"));
        EXPECT_EQ(p.Reporte(o), R::Proceso::FaltaSalario);
        // The missing wage is noticed before the confirmation: no answer is queued and this is the
        // only prompt.
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Favor de capturar el salario mínimo.")});
    }
    {
        boxes().clear();
        boxes().queue(kv::vbNo);
        R::Proceso p;
        R::Proceso::Opciones o = opciones(true);
        EXPECT_EQ(p.Reporte(o), R::Proceso::Rechazado);
    }
    {
        // a selection text that is no selection is refused, not passed to the SQL
        boxes().clear();
        R::Proceso p;
        R::Proceso::Opciones o = opciones(false);
        o.seleccion[3] = QStringLiteral("1; DROP TABLE X");
        EXPECT_EQ(p.Reporte(o), R::Proceso::SeleccionInvalida);
        // The refusal also comes before any confirmation, so there is one message and no answer to
        // queue.
        EXPECT_EQ(boxes().prompts().size(), 1);
    }
    {
        // a payroll database that does not open ends the run with the message
        boxes().clear();
        // The folder "no" does not exist, so SQLite cannot create the file either. The type
        // becomes 'A' on the PostgreSQL run too.
        exec(QStringLiteral("UPDATE [CATALOGO EMPRESAS] SET TIPOBD = 'A', Nomina = ?"), {dir.filePath(QStringLiteral("no/existe.db"))});
        boxes().queue(kv::vbYes);
        R::Proceso p;
        R::Proceso::Opciones o = opciones(true);
        EXPECT_EQ(p.Reporte(o), R::Proceso::SinConexion);
        EXPECT_TRUE(boxes().prompts().last().startsWith(QStringLiteral("No fue posible actualizar los movimientos en Paylorn.")));
    }
    {
        // a cancel confirmed between employees stops the run before it writes
        exec(QStringLiteral("UPDATE [CATALOGO EMPRESAS] SET TIPOBD = ?"), {GetParam() == kvtest::Engine::Postgres ? "S" : "A"});
        exec(QStringLiteral("UPDATE [CATALOGO EMPRESAS] SET Nomina = ?"),
             {GetParam() == kvtest::Engine::Postgres ? nomina.baseDatos : nomina.archivo});
        boxes().clear();
        // The first yes confirms the run, the second answers the question about cancelling.
        boxes().queue(kv::vbYes);
        boxes().queue(kv::vbYes);
        R::Proceso p;
        // Reports a cancel request whenever it is asked, so the run stops at its first check.
        p.cancelacionPedida = [] { return true; };
        R::Proceso::Opciones o = opciones(true);
        EXPECT_EQ(p.Reporte(o), R::Proceso::Cancelado);
        EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Desea cancelar el proceso?"));
    }
    EXPECT_EQ(tipos(1), QStringLiteral("A06 B01"));
}

TEST_P(Reingresos, UnaFallaAMitadNoDejaMovimientoSinSuEmpleado)
{
    empleado(1, 80, {mov('A', QDate(2020, 1, 6)), mov('B', QDate(2025, 5, 1))});
    checada(1, kDia);
    // Kept before the run so that the company history can be compared exactly afterwards.
    const QString movtos = cnn().scalar(QStringLiteral("SELECT MOVTOS FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 1")).toString();
    // The payroll row cannot take the new status: the movement written before it goes back too.
    ASSERT_GE(nomina.c.execute(QStringLiteral("ALTER TABLE [CATALOGO EMPLEADOS] DROP COLUMN NFECS")), 0) << nomina.error().toStdString();
    boxes().queue(kv::vbYes);
    R::Proceso p;
    R::Proceso::Opciones o = opciones(true);
    // The failure is reported as Error rather than Terminado, and the two checks below cover one
    // database each: no R10 left in payroll and the company text unchanged.
    EXPECT_EQ(p.Reporte(o), R::Proceso::Error);
    EXPECT_EQ(tipos(1), QStringLiteral("A06 B01"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT MOVTOS FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 1")).toString(), movtos);
}

} // namespace

// googletest runs TEST_P bodies only for an instantiated suite, so without this line none of the
// tests above would run.
KV_DB_TEST_SUITE(Reingresos);
