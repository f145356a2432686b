/*
 * Checks user sign-in and what hangs on it against a test database: rights, payroll periods and
 * filters, supervisor conditions, record locks and passwords. Each test starts from the same three
 * users and mostly works through the global Usuario(), which USUARIO_OPEN fills from [USUARIOS
 * DERECHOS] and which writes a session row into [USUARIOS LOCKS]. Sessions and record locks share
 * that table, told apart by whether LOCK is empty. Tests with two workstations switch the global
 * company connection before each call, and two of them use a write hook to slip another sign-in or
 * commit into the middle of one.
 */
#include "common/TestDb.h"
#include "controls/nConnectionWrites.h"
#include "core/Globales.h"
#include "core/Schema.h"
#include "core/SchemaFrame.h"
#include "core/tUsuarios.h"

namespace {
class UsuariosTest : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::schema::registerFrame(kv::schema::catalogue());
        // The parts of the cost-centre catalogue the supervisor rights read.
        using kv::schema::Table;
        using kv::schema::ColType;
        kv::schema::catalogue().add(Table(QStringLiteral("CATALOGO CENTROS DE COSTOS"))
                                        .text(QStringLiteral("CCTO_ID"), 20)
                                        .col(QStringLiteral("NIVEL"), ColType::Integer)
                                        .text(QStringLiteral("CSUPERVI"), 99));
    }
    // A skip raised in the base SetUp only leaves that function, so IsSkipped must be asked before
    // the connection is used. The users cover the cases: 1 has rights, period data and no filter
    // (its name carries a trailing blank), 3 is a supervisor with a padded one-type filter and
    // blocked employee 77, 9 has a filter of a list and a range.
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_GE(cnn().execute(QStringLiteral(
                      "INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, NOMINA_FILTRO, PERMISO_FILTRO, USUARIOBLOCK) "
                      "VALUES (1, 'ADMIN ', 0, 'SNSSN', '0205000300000020252025000000000000', '', '', 0), "
                      "(3, 'SUPER', 1, '', '', ' 1 ', '10-12', 77), "
                      "(9, 'NOVENO', 0, '', '', '2,4-5', '', 0)")),
                  0);
        // Set before any sign-in, as the session row and the lock holder's text carry this name.
        Usuario().ComputerName = QStringLiteral("EQUIPO-A");
    }
    // Usuario() outlives the test, so it is closed while the connection still exists. This also
    // runs after a skipped SetUp and after tests that closed the user themselves.
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        DbTest::TearDown();
    }
    // Counts the sessions of all users and workstations; a row with a text in LOCK is a record
    // lock and is left out.
    long sessions() { return cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [USUARIOS LOCKS] WHERE LOCK = ''")).toLongLong(); }
};
} // namespace

TEST_P(UsuariosTest, OpenLoadsUserAndSignsIn)
{
    EXPECT_FALSE(Usuario().USUARIO_OPEN(5)) << "no such user";
    EXPECT_EQ(sessions(), 0);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    tUsuarios& u = Usuario();
    EXPECT_EQ(u.USER_ID, 1);
    EXPECT_EQ(u.USER_NAME(-1), QStringLiteral("ADMIN"));
    EXPECT_EQ(u.USER_NAME(9), QStringLiteral("NOVENO"));
    EXPECT_EQ(u.USER_NAME(2), QString()) << "a number with no user";
    EXPECT_EQ(sessions(), 1);
    // Rights: only an "N" denies; positions past the text are granted.
    const struct { int n; bool ok; } rights[] = {{1, true}, {2, false}, {3, true}, {5, false}, {6, true}, {40, true}, {0, true}};
    for (const auto& r : rights) EXPECT_EQ(u.Permiso(r.n), r.ok) << r.n;
    // Period data: process type, periods of types 1..5, then years.
    EXPECT_EQ(u.NOMINA_PROCESO(), 2);
    // The stored text splits into 02 for the process, 05 00 03 00 00 for types 1 to 5, one more
    // pair 00, then the four-digit years 2025 2025 0000 0000 0000. Type 3 is therefore the fourth
    // pair, 03.
    EXPECT_EQ(u.NOMINA_IPNO(1), 5);
    EXPECT_EQ(u.NOMINA_IPNO(3), 3);
    EXPECT_EQ(u.NOMINA_IPNO(2), 0);
    EXPECT_EQ(u.NOMINA_IPYEAR(1), 2025);
    EXPECT_EQ(u.NOMINA_IPYEAR(2), 2025);
    EXPECT_FALSE(u.swNominaFiltro);
    EXPECT_TRUE(u.Acceso(4));
    EXPECT_TRUE(u.PermisosSupevisoresEmpleados().isEmpty());
    EXPECT_TRUE(u.PermisosSupevisores().isEmpty());
    // A payroll type outside 1..5 is reported and reads 0.
    EXPECT_EQ(u.NOMINA_IPNO(6), 0);

    u.SET_IPNO(2, 14);
    u.SET_IPYEAR(2, 2026);
    u.SET_PROCESO_CLAVE(3);
    u.Update();
    // Only the three fields set may differ in the stored text: the process 02 becomes 03, the pair
    // of type 2 goes from 00 to 14 and its year from 2025 to 2026. The other positions, zeros
    // included, keep their place.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT IPDATA FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 1")).toString(),
              QStringLiteral("0305140300000020252026000000000000"));
    u.USUARIO_CLOSE();
    EXPECT_EQ(sessions(), 0);
    EXPECT_EQ(u.USER_ID, 0);
}

TEST_P(UsuariosTest, PayrollFilterAndBlockedEmployee)
{
    ASSERT_TRUE(Usuario().USUARIO_OPEN(9));
    tUsuarios& u = Usuario();
    EXPECT_TRUE(u.swNominaFiltro);
    EXPECT_EQ(u.NOMINA_FILTRO, QStringLiteral("2,4-5"));
    // "2,4-5" admits 2 and both ends of the range 4 to 5, so 1 and the gap at 3 are refused.
    const struct { int n; bool ok; } cases[] = {{1, false}, {2, true}, {3, false}, {4, true}, {5, true}};
    for (const auto& c : cases) EXPECT_EQ(u.Acceso(c.n), c.ok) << c.n;
    // The argument goes in and out: 0 asks which employee is blocked. User 9 has 0 in
    // USUARIOBLOCK, so it comes back unchanged.
    qint32 emp = 0;
    EXPECT_FALSE(u.EmpleadoBloqueado(emp));
    EXPECT_EQ(emp, 0);

    // A one-type filter ("1") restricts too.
    ASSERT_TRUE(u.USUARIO_OPEN(3));
    EXPECT_TRUE(u.swNominaFiltro);
    EXPECT_TRUE(u.Acceso(1));
    EXPECT_FALSE(u.Acceso(2));
    EXPECT_EQ(u.PERMISOS_FILTRO, QStringLiteral("10-12"));
    // Asking with 0 returns false yet fills in 77; only passing 77 itself returns true, and a
    // neighbour such as 78 does not.
    emp = 0;
    EXPECT_FALSE(u.EmpleadoBloqueado(emp));
    EXPECT_EQ(emp, 77);
    emp = 77;
    EXPECT_TRUE(u.EmpleadoBloqueado(emp));
    emp = 78;
    EXPECT_FALSE(u.EmpleadoBloqueado(emp));
}

// The user's number is the position in CSUPERVI: for user 3 the third letter decides, so 'NNS'
// grants 01 02 and 'SSN' refuses 01 03. Row 01 has an S there too but is of level 1, so it adds no
// condition.
TEST_P(UsuariosTest, SupervisorConditions)
{
    // User 3 supervises departments 01 02 and 03 01; not 01 03; the cost centre row itself is no department.
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO CENTROS DE COSTOS] (CCTO_ID, NIVEL, CSUPERVI) VALUES "
                                           "('01', 1, 'SSS'), ('01 02', 2, 'NNS'), ('01 03', 2, 'SSN'), ('03 01', 2, 'NNSN')")),
              0);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    tUsuarios& u = Usuario();
    EXPECT_EQ(u.TIPO, 1);
    EXPECT_EQ(u.PermisosSupevisoresEmpleados(), QStringLiteral("(NSUP1 = 3 OR NSUP2 = 3 OR NSUP3 = 3)"));
    EXPECT_EQ(u.PermisosSupevisores(), QStringLiteral("((NCCTO = 1 AND NDEP = 2) OR (NCCTO = 3 AND NDEP = 1))"));
    EXPECT_TRUE(u.AplicaPermisosEnGeneral);
    // Without any department the supervisor sees nobody.
    cnn().execute(QStringLiteral("UPDATE [CATALOGO CENTROS DE COSTOS] SET CSUPERVI = ''"));
    ASSERT_TRUE(u.USUARIO_OPEN(3));
    // A condition no row meets, not an empty text: empty is what the unrestricted user 1 gets, and
    // would show everything.
    EXPECT_EQ(u.PermisosSupevisores(), QStringLiteral("(1 = 0)"));
}

TEST_P(UsuariosTest, RecordLocksBetweenWorkstations)
{
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    auto other = db().openAnother();
    ASSERT_TRUE(other);
    tUsuarios second;
    second.ComputerName = QStringLiteral("EQUIPO-B");
    // Each call works on whichever connection is current, so it is switched before every use of
    // second and switched back before Usuario() is used again.
    kv::setCompanyConnection(other.get());
    ASSERT_TRUE(second.USUARIO_OPEN(9));
    kv::setCompanyConnection(&cnn());
    EXPECT_EQ(sessions(), 2);

    EXPECT_TRUE(Usuario().BloqueaRegistro(QStringLiteral("EMPLEADO 5")));
    EXPECT_TRUE(Usuario().BloqueaRegistro(QStringLiteral("EMPLEADO 5"))) << "own lock again";
    kv::setCompanyConnection(other.get());
    QString holder;
    EXPECT_FALSE(second.BloqueaRegistro(QStringLiteral("EMPLEADO 5"), &holder));
    EXPECT_EQ(holder, QStringLiteral("ADMIN (EQUIPO-A)"));
    kv::setCompanyConnection(&cnn());
    Usuario().USUARIO_CLOSE(); // drops the session and its locks
    kv::setCompanyConnection(other.get());
    EXPECT_TRUE(second.BloqueaRegistro(QStringLiteral("EMPLEADO 5")));
    second.USUARIO_CLOSE();
    kv::setCompanyConnection(&cnn());
    // Counts every row, not just sessions, so a record lock left behind by either user would show
    // here.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [USUARIOS LOCKS]")).toLongLong(), 0);
}

// Another workstation signs in between this sign-in's reads and its first write: the sign-in
// still writes its session (on SQLite a read left open would pin its snapshot, and both writes
// would be refused as busy on every try).
TEST_P(UsuariosTest, SignInWritesItsSessionWhenAnotherWorkstationCommitsMeanwhile)
{
    auto other = db().openAnother();
    ASSERT_TRUE(other);
    int commits = 0;
    // nSetWriteHook returns the hook it replaces, and the destructor puts that one back even when
    // an ASSERT leaves early. The lambda holds references to locals declared before repone, so it
    // is removed before they die and before TearDown writes again.
    struct Repone {
        nWriteHook antes;
        ~Repone() { nSetWriteHook(std::move(antes)); }
    } repone{nSetWriteHook([&](nConnection& c, const QString& sql) {
        // Acts once, on the first statement of the tested connection that names the locks table;
        // the other workstation's insert then commits before that statement runs.
        if (&c != &cnn() || commits > 0 || !sql.contains(QStringLiteral("[USUARIOS LOCKS]"))) return;
        ++commits;
        EXPECT_EQ(other->execute(QStringLiteral("INSERT INTO [USUARIOS LOCKS] (USUARIO_ID, COMPUTER_ID, Fecha, LOCK) "
                                                "VALUES (9, 'EQUIPO-B', ?, '')"),
                                 {QDateTime::currentDateTime()}),
                  1);
    })};
    EXPECT_TRUE(Usuario().USUARIO_OPEN(1));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(sessions(), 2);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [USUARIOS LOCKS] WHERE USUARIO_ID = 1 AND COMPUTER_ID = 'EQUIPO-A'"))
                  .toLongLong(),
              1);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
}

// The same user signs in on the same workstation twice at once (a second program started there,
// on its own connection, writes its session between this sign-in's start and its session row):
// both sign-ins succeed and leave one session row; the record locks an earlier session left
// behind are still cleared.
TEST_P(UsuariosTest, TwoSignInsOfOneUserOnOneWorkstationAtOnce)
{
    // Earlier than any row the sign-ins write, so a later Fecha marks a row as new.
    const QDateTime antes(QDate(2026, 1, 5), QTime(9, 0));
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [USUARIOS LOCKS] (USUARIO_ID, COMPUTER_ID, Fecha, LOCK) VALUES "
                                           "(1, 'EQUIPO-A', ?, ''), (1, 'EQUIPO-A', ?, 'EMPLEADO 4'), (1, 'EQUIPO-B', ?, 'EMPLEADO 6')"),
                            {antes, antes, antes}),
              3);
    auto other = db().openAnother();
    ASSERT_TRUE(other);
    tUsuarios segundo;
    segundo.ComputerName = QStringLiteral("EQUIPO-A");
    bool segundoAbrio = false;
    int carreras = 0;
    struct Repone {
        nWriteHook antes;
        ~Repone() { nSetWriteHook(std::move(antes)); }
    } repone{nSetWriteHook([&](nConnection& c, const QString& sql) {
        // Waits for the insert of the session row itself, the narrowest point: the second sign-in
        // runs whole inside the hook, on its own connection, which the first condition keeps from
        // triggering it again.
        if (&c != &cnn() || carreras > 0 || !sql.startsWith(QStringLiteral("INSERT INTO [USUARIOS LOCKS]"))) return;
        ++carreras;
        kv::setCompanyConnection(other.get());
        segundoAbrio = segundo.USUARIO_OPEN(1);
        kv::setCompanyConnection(&cnn());
    })};
    EXPECT_TRUE(Usuario().USUARIO_OPEN(1));
    EXPECT_EQ(carreras, 1);
    EXPECT_TRUE(segundoAbrio);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
    nRecordset rs = cnn().open(QStringLiteral("SELECT COMPUTER_ID, LOCK, Fecha FROM [USUARIOS LOCKS] WHERE USUARIO_ID = 1 "
                                              "ORDER BY COMPUTER_ID, LOCK"));
    QStringList filas;
    for (; !rs.eof(); rs.moveNext())
        filas << rs.text(QStringLiteral("COMPUTER_ID")) + QLatin1Char('|') + rs.text(QStringLiteral("LOCK"))
                     + (rs.toDateTime(QStringLiteral("Fecha")) > antes ? QStringLiteral("|nueva") : QString());
    // One new session row remains for EQUIPO-A, and its old lock on EMPLEADO 4 is gone. The lock
    // of the same user on EQUIPO-B stays with its old date, since a sign-in clears only its own
    // workstation.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("EQUIPO-A||nueva"), QStringLiteral("EQUIPO-B|EMPLEADO 6")}));
}

TEST_P(UsuariosTest, PasswordsAreHashedAndVerified)
{
    EXPECT_FALSE(tUsuarios::TieneClave(1));
    EXPECT_FALSE(tUsuarios::VerificaClave(1, QString())) << "no password set: nothing verifies";
    ASSERT_TRUE(tUsuarios::GuardaClave(1, QStringLiteral("Señal-2026")));
    const QString stored = cnn().scalar(QStringLiteral("SELECT pass FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 1")).toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Señal"))) << "never the password itself";
    EXPECT_TRUE(tUsuarios::TieneClave(1));
    EXPECT_TRUE(tUsuarios::VerificaClave(1, QStringLiteral("Señal-2026")));
    // Differs only in the case of the first letter.
    EXPECT_FALSE(tUsuarios::VerificaClave(1, QStringLiteral("señal-2026")));
    EXPECT_FALSE(tUsuarios::VerificaClave(9, QStringLiteral("Señal-2026"))) << "another user";
    // A value that is not a hash (a scrambled text of an old row) is never accepted.
    cnn().execute(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET pass = 'abc' WHERE USUARIO_ID = 9"));
    EXPECT_FALSE(tUsuarios::VerificaClave(9, QStringLiteral("abc")));
}

KV_DB_TEST_SUITE(UsuariosTest);
