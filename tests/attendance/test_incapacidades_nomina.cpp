// Incapacities pushed to a payroll company's own database (a real outside database: an SQLite
// file on the SQLite run, a PostgreSQL database on the PostgreSQL run): what is written, when
// nothing is, and that a failed push never undoes the save in the company database.
#include "test_incapacidades_fixture.h"

#include "attendance/IncapacidadesNomina.h"
#include "common/BaseExterna.h"
#include "core/Secrets.h"
#include "core/Sql.h"

#include <QTemporaryDir>

namespace kvinc {

// Holds both sides of a push: the company database inherited from IncapacidadTest and the payroll
// one in ext, with push between them. A test loads push from the company catalogue, saves or
// deletes through the inherited helpers with conNomina(), then reads the payroll side back with
// enNomina(). The catalogue row must be written before push is loaded.
class IncapacidadNominaTest : public IncapacidadTest {
protected:
    void SetUp() override
    {
        IncapacidadTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it is asked for here;
        // otherwise the lines below would run without a prepared database.
        if (IsSkipped()) return;
        // Puts the employees under payroll company 1, the Clave that empresa() writes and the
        // empresaNomina that conNomina() passes.
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NEMP = 1"));
        ASSERT_TRUE(crearNomina(true));
    }
    // The payroll database with its four tables; the incapacity table with or without the
    // payroll product's sixteenth column. Payroll company 1 points at it.
    bool crearNomina(bool dieciseis)
    {
        const bool pg = db().engine() == Engine::Postgres;
        if (!(pg ? ext.crearPostgres() : ext.crearSqlite(dir.filePath(QStringLiteral("nomina.db"))))) return false;
        // Employee 7 has NVIGENTE 1, employee 8 has 0 and employee 9 has no row; the cases that
        // must push nothing rely on these three states. INC_CAPTURA starts at '1', so a push goes
        // through unless a test changes it.
        const QStringList ddl{
            QStringLiteral("CREATE TABLE [CATALOGO EMPLEADOS] (NTRAB INTEGER PRIMARY KEY, NVIGENTE SMALLINT)"),
            QStringLiteral("CREATE TABLE [CONFIGURACION DE EMPRESA] (ID VARCHAR(20) PRIMARY KEY, VALOR VARCHAR(50))"),
            QStringLiteral("CREATE TABLE [NOMINA INCAPACIDADES] (REG_EMPCVE INTEGER, Reg_fecha TIMESTAMP, Reg_Dias DOUBLE PRECISION, "
                           "REG_FECHAAPLI TIMESTAMP, REG_RECAIDA SMALLINT, REG_SERIE VARCHAR(20), REG_TIPOINC SMALLINT, "
                           "REG_MODIFICADO TIMESTAMP, REG_USUARIO SMALLINT, REG_FECHAFIN TIMESTAMP, REG_NOMI INTEGER, "
                           "REG_secuela SMALLINT, REG_control SMALLINT, Reg_FechaAplicacionIni TIMESTAMP, "
                           "Reg_FechaAplicacionFin TIMESTAMP%1)")
                .arg(dieciseis ? QStringLiteral(", Reg_IgnorarEnAjuste SMALLINT") : QString()),
            QStringLiteral("CREATE TABLE [Auditoria Procesos] (CONS INTEGER, Fecha TIMESTAMP, USUARIO_ID INTEGER, INFO1 INTEGER, "
                           "INFO2 INTEGER, INFO3 INTEGER, INFO4 INTEGER, INFO5 INTEGER, TIPO INTEGER, PRIMARY KEY (Fecha, CONS))"),
            QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NVIGENTE) VALUES (7, 1), (8, 0)"),
            QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES ('INC_CAPTURA', '1')")};
        // A negative result is a failed statement; stopping there makes the ASSERT_TRUE in SetUp
        // fail before a test runs on half a schema.
        for (const QString& s : ddl)
            if (ext.c.execute(s) < 0) return false;
        empresa(pg ? QStringLiteral("S") : QStringLiteral("A"));
        return true;
    }
    // Replaces the whole catalogue with one row, so a test can call it again to point company 1
    // elsewhere. Without nomina the row leads to ext: the database name for type S, the file path
    // for any other type. It returns void because ASSERT_GE needs that.
    void empresa(const QString& tipo, const QString& nomina = QString())
    {
        const bool server = tipo == QLatin1String("S");
        exec(QStringLiteral("DELETE FROM [CATALOGO EMPRESAS]"));
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre, Nomina, TIPOBD, BDSERVER, BDUSUARIO, BDPASS) "
                                               "VALUES (1, 'NOMINA UNO', ?, ?, ?, ?, ?)"),
                                {nomina.isEmpty() ? (server ? ext.baseDatos : ext.archivo) : nomina, tipo, ext.servidor, ext.usuario,
                                 Secrets::seal(ext.password)}),
                  0);
    }
    long enNomina(const QString& sql) { return long(ext.c.scalar(sql).toLongLong()); }
    // The options carry a pointer to push, not a copy, so what push loaded and remembers carries
    // over from one save to the next.
    Opciones conNomina()
    {
        Opciones o;
        o.nomina = &push;
        o.empresaNomina = 1;
        return o;
    }
    // Saves for employee 7 on the 20th at 9:minuto. The minute matters: the process log is keyed
    // by Fecha and CONS, so saves in different minutes do not compete for the same key.
    bool guarda(Fila& f, int minuto)
    {
        return grabar(7, f, QDateTime(d(20), QTime(9, minuto)), false, conNomina());
    }

    // Declared before ext and so destroyed after it: the folder outlives the object that works on
    // the database file inside it.
    QTemporaryDir dir;
    BaseExterna ext;
    IncapacidadesNomina push;
};

TEST_P(IncapacidadNominaTest, WritesRowsAndOneProcessLogRowOfItsOwn)
{
    ASSERT_TRUE(push.CargarEmpresaNomina());
    // A log row of another process for the same employee and date number must survive.
    ASSERT_GE(ext.c.execute(QStringLiteral("INSERT INTO [Auditoria Procesos] (CONS, Fecha, USUARIO_ID, INFO1, INFO2, INFO3, INFO4, INFO5, "
                                           "TIPO) VALUES (0, ?, 3, 2, 0, 90324, 0, 7, 5)"),
                            {QDateTime(d(1), QTime(8, 0))}),
              0);
    // Three days from the 10th, the first day counted, end on the 12th, which is the REG_FECHAFIN
    // expected below.
    Fila a = nueva(d(9), d(10), 3, 2);
    a.secuela = 4;
    a.control = 6;
    ASSERT_TRUE(guarda(a, 0));
    nRecordset rs = ext.c.open(QStringLiteral("SELECT * FROM [NOMINA INCAPACIDADES]"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_TIPOINC")), 4);
    EXPECT_EQ(rs.toDate(QStringLiteral("REG_FECHAFIN")), d(12));
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_NOMI")), 1001);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_secuela")), 4);
    EXPECT_EQ(rs.toLong(QStringLiteral("REG_control")), 6);
    EXPECT_EQ(rs.toDateTime(QStringLiteral("REG_MODIFICADO")), QDateTime(d(20), QTime(9, 0)));
    EXPECT_EQ(rs.text(QStringLiteral("REG_SERIE")), QStringLiteral("AB123"));
    // Checks only that the sixteenth column is filled, not with which value.
    EXPECT_FALSE(rs.isNull(QStringLiteral("Reg_IgnorarEnAjuste")));
    rs = ext.c.open(QStringLiteral("SELECT * FROM [Auditoria Procesos] WHERE TIPO = 12"));
    ASSERT_FALSE(rs.eof());
    // CONS is 0 here although the seeded row also has 0: the key is Fecha with CONS, and the
    // seeded row is dated the 1st.
    EXPECT_EQ(rs.toLong(QStringLiteral("CONS")), 0);
    EXPECT_EQ(rs.toLong(QStringLiteral("USUARIO_ID")), -9);
    EXPECT_EQ(rs.toLong(QStringLiteral("INFO1")), 6);
    EXPECT_EQ(rs.toLong(QStringLiteral("INFO3")), 90324);
    EXPECT_EQ(rs.toLong(QStringLiteral("INFO5")), 7);
    rs = nRecordset(); // an open read would keep this connection on its snapshot

    // Saved again: the same payroll row, no second log row. A second certificate of the same
    // capture date is a row of its own.
    a.dias = 4;
    a.cDias = a.marcaM = true;
    // 9:01 is a free log key, so the single log row counted below means the existing one was
    // recognised, not that a second insert was refused by the key.
    ASSERT_TRUE(guarda(a, 1));
    Fila b = nueva(d(9), d(20), 2);
    ASSERT_TRUE(guarda(b, 2));
    EXPECT_EQ(enNomina(QStringLiteral("SELECT COUNT(*) FROM [NOMINA INCAPACIDADES]")), 2);
    // Two payroll rows exist by now, so the filter picks the first certificate; 4 days there shows
    // its row was updated in place.
    EXPECT_EQ(enNomina(QStringLiteral("SELECT Reg_Dias FROM [NOMINA INCAPACIDADES] WHERE REG_TIPOINC = 4")), 4);
    EXPECT_EQ(enNomina(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE TIPO = 12")), 1);

    // Deleting one removes only its payroll row; the log row goes with the last one, the other
    // process's row stays.
    ASSERT_TRUE(borrar(7, d(9), d(10), 4, conNomina()));
    EXPECT_EQ(enNomina(QStringLiteral("SELECT COUNT(*) FROM [NOMINA INCAPACIDADES]")), 1);
    EXPECT_EQ(enNomina(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE TIPO = 12")), 1);
    ASSERT_TRUE(borrar(7, d(9), d(20), 2, conNomina()));
    EXPECT_EQ(enNomina(QStringLiteral("SELECT COUNT(*) FROM [NOMINA INCAPACIDADES]")), 0);
    // Counted without a TIPO filter, so the next read can only meet the seeded row, whose TIPO is
    // 5.
    EXPECT_EQ(enNomina(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos]")), 1);
    EXPECT_EQ(enNomina(QStringLiteral("SELECT TIPO FROM [Auditoria Procesos]")), 5);
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

// Each case breaks one condition and leaves the others good. The company save must still succeed,
// with nothing written to payroll and no message shown.
TEST_P(IncapacidadNominaTest, NothingIsPushedWhenThePayrollCompanyDoesNotTakePart)
{
    enum Caso { SinBase, SinAjuste, AjusteCero, Inactivo, Desconocido };
    for (Caso caso : {SinBase, SinAjuste, AjusteCero, Inactivo, Desconocido}) {
        SCOPED_TRACE(int(caso));
        // The cases share one company database; rows left from the previous turn would break the
        // count of 2 and overlap the new ones for employee 7.
        exec(QStringLiteral("DELETE FROM [REGISTRO VACACIONES]"));
        ext.c.execute(QStringLiteral("DELETE FROM [CONFIGURACION DE EMPRESA]"));
        if (caso != SinAjuste)
            ext.c.execute(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES ('INC_CAPTURA', ?)"),
                          {caso == AjusteCero ? QStringLiteral("0") : QStringLiteral("1")});
        // SinBase blanks the type, not the database name: the row is neither S nor A, and on the
        // SQLite run it still holds the path of the real file.
        empresa(caso == SinBase ? QStringLiteral(" ") : (db().engine() == Engine::Postgres ? QStringLiteral("S") : QStringLiteral("A")));
        // A new object for each case, since it remembers the setting it has read; a shared one
        // would carry the previous case's value and read count.
        IncapacidadesNomina p;
        ASSERT_TRUE(p.CargarEmpresaNomina());
        Opciones o = conNomina();
        o.nomina = &p;
        const long emp = caso == Inactivo ? 8 : caso == Desconocido ? 9 : 7;
        // Employee 9 is added to the company only, so the save works while payroll does not know
        // the number.
        if (caso == Desconocido) empleado(9);
        Fila f = nueva(d(9), d(10), 3);
        ASSERT_TRUE(grabar(emp, f, QDateTime(d(20), QTime(9, 0)), false, o));
        // The second save shows the setting being remembered: two saves, yet one read for
        // SinAjuste and AjusteCero. The other three cases expect 0 reads, as they are ruled out
        // before the setting is needed.
        Fila g = nueva(d(15), d(15), 1);
        ASSERT_TRUE(grabar(emp, g, QDateTime(d(20), QTime(9, 1)), false, o));
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 2);
        EXPECT_EQ(enNomina(QStringLiteral("SELECT COUNT(*) FROM [NOMINA INCAPACIDADES]")), 0);
        EXPECT_EQ(enNomina(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos]")), 0);
        // The setting is read once per payroll company while the window lives.
        EXPECT_EQ(p.lecturasCaptura(), caso == SinAjuste || caso == AjusteCero ? 1 : 0);
    }
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

// Covers two points of failure: a database that cannot be opened, then one that opens but lacks
// the table to write.
TEST_P(IncapacidadNominaTest, AFailedPushKeepsTheSave)
{
    // The folder "no" does not exist, so the file cannot be opened. Type A is used on both
    // engines, so the PostgreSQL run also meets a missing file.
    empresa(QStringLiteral("A"), dir.filePath(QStringLiteral("no/existe.db")));
    // Loading succeeds even with an unusable path; the failure appears only when a save tries to
    // push.
    ASSERT_TRUE(push.CargarEmpresaNomina());
    Fila f = nueva(d(9), d(10), 3);
    ASSERT_TRUE(guarda(f, 0));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 1);
    // The three day rows, 10th to 12th, keep their marks as well as the certificate.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE Reg_esInc = 1"), 3);
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("No fue posible actualizar las incapacidades en Paylorn. Por favor verifique los "
                                                          "datos de conexión. Menu Catálogos >> Catálogo de empresas.")))
        << boxes().prompts().join(QLatin1Char('|')).toStdString();
    // A push that fails inside the payroll database (its table is gone) also keeps the save.
    empresa(db().engine() == Engine::Postgres ? QStringLiteral("S") : QStringLiteral("A"));
    // Loaded again because the catalogue row was rewritten after the first load.
    ASSERT_TRUE(push.CargarEmpresaNomina());
    ASSERT_GE(ext.c.execute(QStringLiteral("DROP TABLE [NOMINA INCAPACIDADES]")), 0);
    Fila g = nueva(d(15), d(15), 1);
    ASSERT_TRUE(guarda(g, 1));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO VACACIONES]"), 2);
}

// The seeded row holds CONS 0 at 9:00 on the 20th, exactly the moment guarda(f, 0) uses, so the
// primary key refuses another 0 and the push must take 1. Its TIPO 99 keeps it out of the check
// for TIPO 12.
TEST_P(IncapacidadNominaTest, TakenLogKeyMovesToTheNextConsecutive)
{
    ASSERT_GE(ext.c.execute(QStringLiteral("INSERT INTO [Auditoria Procesos] (CONS, Fecha, USUARIO_ID, INFO1, INFO2, INFO3, INFO4, INFO5, "
                                           "TIPO) VALUES (0, ?, 1, 0, 0, 0, 0, 0, 99)"),
                            {QDateTime(d(20), QTime(9, 0))}),
              0);
    ASSERT_TRUE(push.CargarEmpresaNomina());
    Fila f = nueva(d(9), d(10), 3);
    ASSERT_TRUE(guarda(f, 0));
    EXPECT_EQ(enNomina(QStringLiteral("SELECT CONS FROM [Auditoria Procesos] WHERE TIPO = 12")), 1);
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

KV_DB_TEST_SUITE(IncapacidadNominaTest);

// A payroll table of fifteen columns gets no Reg_IgnorarEnAjuste.
class IncapacidadNomina15Test : public IncapacidadNominaTest {
protected:
    // Calls the SetUp of IncapacidadTest, skipping the parent's, which would already have built
    // the payroll database with sixteen columns.
    void SetUp() override
    {
        IncapacidadTest::SetUp();
        if (IsSkipped()) return;
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NEMP = 1"));
        ASSERT_TRUE(crearNomina(false));
    }
};

// An insert naming Reg_IgnorarEnAjuste would fail on this table, so a stored row and no message
// show that the push fits the columns it finds.
TEST_P(IncapacidadNomina15Test, FifteenColumnTable)
{
    ASSERT_TRUE(push.CargarEmpresaNomina());
    Fila f = nueva(d(9), d(10), 3);
    ASSERT_TRUE(guarda(f, 0));
    EXPECT_EQ(enNomina(QStringLiteral("SELECT REG_TIPOINC FROM [NOMINA INCAPACIDADES]")), 1);
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

// Parameterised tests are instantiated by fixture name, so the derived fixture needs its own line;
// the parent's tests are not repeated on the fifteen-column table.
KV_DB_TEST_SUITE(IncapacidadNomina15Test);

} // namespace kvinc
