// The database run of the payroll synchronisation against real payroll databases (an SQLite file
// on the SQLite run, a PostgreSQL database on the PostgreSQL run): which employees come, which
// tables are kept, and how failures and the concept renumbering end the run.
#include "SyncBaseFixture.h"
#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/Schema.h"
#include "core/Secrets.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "payroll/sync/CorridaBase.h"

#include <QSet>

using namespace kvtest;
using kv::payroll::CorridaBase;

namespace syncBase {

// Fixture with two databases side by side: externa writes to the payroll database, empresa to the
// company's own, which the tests read back through cnn(). The rows put in on each side overlap on
// purpose, so a test can tell an updated row from an inserted one and from one the run left alone.
// Each test then fills c.empresas from the company catalogue and calls ImportarBd.
class CorridaTest : public SyncBaseTest {
protected:
    // The order matters: tabla has to create the payroll tables before rows go in, and the
    // catalogue row of company 1 is written last, pointing at the payroll database that base
    // describes.
    void SetUp() override
    {
        SyncBaseTest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves only that function. Without this
        // return the lines below would go on to use a payroll database that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        // Columns the employee import needs on the payroll side. Those the schema catalogue
        // already declares are skipped by tabla, and the others are added as VARCHAR(100).
        const QStringList empleados = {"NTRAB", "NNOM", "NCCTO", "NTURNO", "NPUESTO_DESC", "NAFIL", "NDEP", "NVIGENTE", "NRFC", "NFECA",
                                       "NCL", "NNOMI", "NPUESTO_NO", "NFNACIMIENTO", "NSDO", "NIMSS_MOVTOS", "NPROPS", "NUMF",
                                       "NCURP", "NSM", "NPUESTO_E", "NEMPFECA", "NEMPFECB", "NDISP1", "NDISP2", "NDISP3", "NDISP4",
                                       "NDISP5", "NFECANT", "NFECV", "NCONTRATISTA", "NAGRUPACION", "NSEXO", "NENTNAC",
                                       "NDATOS_ADICIONALES", "NDISP6", "NDISP7", "NDISP8", "NDISP9", "NDISP10", "NISPT"};
        tabla("CATALOGO EMPLEADOS", empleados);
        // An empty list means that the columns the catalogue declares are enough for this table.
        tabla("CATALOGO PERIODOS", {});
        tabla("CATALOGO PUESTOS", {"CVEID", "ISHDESC"});
        tabla("CATALOGO CENTROS DE COSTOS", {"CCTO_ID", "CUENTA1", "CUENTA2", "CUENTA3", "ICDCL", "ICDCONC", "ICDNOM", "ICDSM", "NIVEL"});
        tabla("CATALOGO NOMINAS", {});
        tabla("CATALOGO CONCEPTOS", {"IDCONC", "Adiciona7mo", "BASE", "DISPTC", "Filtro_Nomina", "ICAJUS", "ICCGON3", "ICCTAA",
                                     "ICCTAC", "ICCTAF", "ICCTAP", "ICDESFASE", "ICDIAS", "ICDTOPE", "ICFORO", "ICFORU", "ICIFCVE",
                                     "ICIFEXE", "ICIMCVE", "ICNOM", "ICPAGT", "ICPAGV", "ICPDIA", "ICPROV", "ICRUCVE", "ICTURNO",
                                     "ICVACA", "ImprimirEn", "ImpuestoSustitutivo", "PrevisionSocial"});
        tabla("CATALOGO CONTRATISTAS", {"CVE", "NOMBRE", "ACTIVO", "AGRUPACION"});
        tabla("INSTALACION DE BASES DE PAGO POR ANTIGUEDAD", {"CVEID", "Nombre", "Fechas", "Importe1", "Importe2"});
        tabla("INSTALACION DE CLASES LABORALES", {"IDCLASE", "ICLNOM", "IPEPVAC", "IPVDIAS1", "IPVDIAS2", "IPVDIAS3", "IGANUM",
                                                  "IGRDIAS1", "IGRDIAS2", "IGRDIAS3", "IDTIPO"});
        tabla("CATALOGO DATOS ADICIONALES", {"CVETIPO", "CVEID", "DESCRIPCION", "CODIF1", "CODIF2"});
        tabla("Configuracion de Empresa", {});
        tabla("CATALOGO EMPLEADOS DATOS ADICIONALES", {"ANTRAB"});
        tabla("INSTALACION DE EMPRESA", {"Modulos"});
        tabla("REGISTRO", {});
        // Written out by hand instead of through tabla, so its three columns are fixed here. No
        // row is put in it.
        externa(QStringLiteral("CREATE TABLE [Catalogo Empleados Movimientos] (MTRAB INTEGER, MTIPO VARCHAR(1), MFECHA TIMESTAMP)"));

        // Employees: 1 weekly, 2 biweekly (NISPT "T"), 3 terminated on 10 January 2020.
        empleadoNomina(1, 1001, 1, QStringLiteral("N"), QDate());
        // Payroll 2001 and NISPT "T" set this employee apart from the other two, and the filter
        // cases depend on both values.
        empleadoNomina(2, 2001, 1, QStringLiteral("T"), QDate());
        // The termination date is the boundary the bajasDesde cases test: 10 January must still
        // bring this employee, 11 January must not.
        empleadoNomina(3, 1002, 0, QStringLiteral("N"), QDate(2020, 1, 10));
        // Key (1, 1) also exists in the company under another name, while (1, 2) does not, so one
        // import shows both an update and an insert.
        externa(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF, IPMES, IPMESP) VALUES "
                               "(1, 1, 'Semana 1 nueva', '2024-01-01', '2024-01-07', 1, '1'), (1, 2, 'Semana 2', '2024-01-08', '2024-01-14', 1, '2')"));
        // The bar and the trailing blanks are deliberate: the company must end up with
        // "OperadorA", the bar dropped from the text.
        externa(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC) VALUES (1, 'Operador|A  ')"));
        externa(QStringLiteral("INSERT INTO [Instalacion de Bases de Pago por Antiguedad] (CVEID, Nombre, Fechas, Importe1, Importe2) "
                               "VALUES (1, 'Base uno', 'x', 10, 20)"));
        externa(QStringLiteral("INSERT INTO [CATALOGO NOMINAS] (CVENOM, INONOM) VALUES (1001, 'Semanal')"));
        externa(QStringLiteral("INSERT INTO [CATALOGO CONCEPTOS] (IDCONC, ICNOM) VALUES (1, 'Sueldo')"));

        // The company: a period with its pre-payroll dates, a special period and a seniority base.
        empresa(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF, IPMES, IPMESP, IPFECIPRE, IPFECFPRE) "
                               "VALUES (1, 1, 'Semana 1', ?, ?, 1, '1', ?, ?)"),
                {Sql::fechaParam(QDate(2024, 1, 1)), Sql::fechaParam(QDate(2024, 1, 7)), Sql::fechaParam(QDate(2023, 12, 29)),
                 Sql::fechaParam(QDate(2024, 1, 4))});
        // The payroll database has no period of type 5, so this row survives only if the import
        // merges by key instead of emptying the table first.
        empresa(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF, IPMES, IPMESP) VALUES (5, 1, 'Especial', ?, ?, 1, 'U')"),
                {Sql::fechaParam(QDate(2024, 1, 1)), Sql::fechaParam(QDate(2024, 1, 31))});
        // Key 9 is absent from the payroll database, which has only key 1. Both must be there
        // after a run, so the count goes from 1 to 2.
        empresa(QStringLiteral("INSERT INTO [Instalacion de Bases de Pago por Antiguedad] (CVEID, Nombre) VALUES (9, 'Propia')"));
        empresa(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (Modulos) VALUES ('NNNNNNNNNNNNNNNNNNNN')"));

        // Company 1 is described in the way its engine needs: type 'A' with the file path in
        // Nomina for SQLite, type 'S' with database name, server, user and sealed password for
        // PostgreSQL.
        if (GetParam() == Engine::Sqlite) {
            empresa(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre, TIPOBD, Nomina) VALUES (1, 'Uno', 'A', ?)"), {base.archivo});
        } else {
            empresa(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre, TIPOBD, Nomina, BDSERVER, BDUSUARIO, BDPASS) "
                                   "VALUES (1, 'Uno', 'S', ?, ?, ?, ?)"),
                    {base.baseDatos, base.servidor, base.usuario, Secrets::seal(base.password)});
        }
    }
    // The user object is reached through Usuario() and is not part of the fixture, so a filter or
    // a concept flag left in it would change the result of the next test.
    void TearDown() override
    {
        Usuario().CONCAUMENTA = false;
        Usuario().NOMINA_FILTRO.clear();
        SyncBaseTest::TearDown();
    }
    // A payroll table as the company declares it, with the columns the run reads added.
    void tabla(const char* nombre, const QStringList& columnas)
    {
        // The lookup goes through the company's own schema catalogue, so the payroll table gets
        // the same types and keys. The statements are then asked for in the dialect of the payroll
        // connection, which differs between the two runs.
        const kv::schema::Table* t = kv::schema::catalogue().find(QString::fromLatin1(nombre));
        ASSERT_TRUE(t) << nombre;
        for (const QString& s : kv::schema::catalogue().createStatements(*t, base.c.provider())) externa(s);
        // Names are compared in upper case because the lists mix styles, such as "Adiciona7mo"
        // beside "BASE". A column declared in another case must count as present, or ALTER TABLE
        // would add it twice and fail.
        QSet<QString> hay;
        for (const auto& c : t->columns) hay << c.name.toUpper();
        for (const QString& c : columnas)
            if (!hay.contains(c.toUpper())) externa(QStringLiteral("ALTER TABLE [%1] ADD COLUMN %2 VARCHAR(100)").arg(QString::fromLatin1(nombre), c));
    }
    // Adds one payroll employee. The name carries a bar, "Empleado|1" for number 1, and must reach
    // the company as "Empleado1". An invalid baja is stored as NULL, so an active employee has no
    // termination date.
    void empleadoNomina(long ntrab, int nomi, int vigente, const QString& ispt, const QDate& baja)
    {
        externa(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NVIGENTE, NISPT, NRFC, NEMPFECA, NEMPFECB, NCCTO, NDEP) "
                               "VALUES (?, ?, ?, ?, ?, 'RFC', ?, ?, 1, 1)"),
                {qlonglong(ntrab), QStringLiteral("Empleado|%1").arg(ntrab), nomi, vigente, ispt,
                 QDateTime(QDate(2019, 1, 1), QTime(0, 0)), baja.isValid() ? QVariant(QDateTime(baja, QTime(0, 0))) : QVariant()});
    }
    // The employees the company holds now, in ascending number, so that a comparison with a
    // literal list does not depend on the order in which rows were written.
    QList<long> empleados()
    {
        QList<long> r;
        nRecordset rs = cnn().open(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] ORDER BY NTRAB"));
        for (; !rs.eof(); rs.moveNext()) r << long(rs.toLong(QStringLiteral("NTRAB")));
        return r;
    }
};

// One company that works and one that cannot be opened: the first must be imported in full, while
// the second is marked, reported in a prompt and skipped.
TEST_P(CorridaTest, TwoCompaniesTheSecondUnreachable)
{
    // No server is expected at port 1 of the local machine, so opening this database fails. The
    // password looks like a further connection entry, a distinctive text the loop over the prompts
    // can search for.
    empresa(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre, TIPOBD, Nomina, BDSERVER, BDUSUARIO, BDPASS) "
                           "VALUES (2, 'Dos', 'S', 'nadie', '127.0.0.1:1', 'u', ?)"),
            {Secrets::seal(QStringLiteral("x;host=otro"))});
    CorridaBase c;
        c.empresas = CorridaBase::cargarEmpresas();
    ASSERT_EQ(c.empresas.size(), GetParam() == Engine::Sqlite ? 2 : 2);
    // True means that the run took place, not that it went well: the outcome is in resultado,
    // which these tests expect to be 0 for success, 1 for a cancel and 2 for errors.
    EXPECT_TRUE(c.ImportarBd());
    // The options are left at their defaults, and with those the terminated employee 3 stays out.
    EXPECT_EQ(empleados(), (QList<long>{1, 2}));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 1")).toString().trimmed(), QStringLiteral("Empleado1"));
    // cargarEmpresas lists the companies by Clave, so index 1 is company 2, the one that cannot be
    // reached.
    EXPECT_EQ(c.empresas[1].estatus, QStringLiteral("Error"));
    EXPECT_NE(c.empresas[0].estatus, QStringLiteral("Error"));
    EXPECT_EQ(c.resultado, 2);
    EXPECT_TRUE(boxes().prompts().last().startsWith(QStringLiteral("La importación concluyó con errores.")));
    bool omitida = false;
    // The prompt about the skipped company may stand anywhere among the others, so all are
    // searched for its ending. The same pass checks that no prompt repeats the password.
    for (const QString& p : boxes().prompts()) {
        omitida = omitida || p.endsWith(QStringLiteral(".\nLa base de datos será omitida en la importación."));
        EXPECT_FALSE(p.contains(QStringLiteral("x;host=otro")));
    }
    EXPECT_TRUE(omitida);

    // Periods merged by key: the pre-payroll dates stay, other types are kept.
    nRecordset p = cnn().open(QStringLiteral("SELECT * FROM [CATALOGO PERIODOS] WHERE IPTIPO = 1 AND IPNO = 1"));
    ASSERT_FALSE(p.eof());
    // The payroll's name replaced 'Semana 1', which proves the row was updated. The payroll row
    // carries no pre-payroll dates, so the two dates checked next can only be the company's.
    EXPECT_EQ(p.text(QStringLiteral("IPNOM")).trimmed(), QStringLiteral("Semana 1 nueva"));
    EXPECT_EQ(p.toDate(QStringLiteral("IPFECIPRE")), QDate(2023, 12, 29));
    EXPECT_EQ(p.toDate(QStringLiteral("IPFECFPRE")), QDate(2024, 1, 4));
    // Three rows: (1, 1) merged, (1, 2) new from the payroll database and (5, 1) the company's
    // own.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PERIODOS]")), 3);
    // One letter per period type, by position: the company now has periods of types 1 and 5, so
    // the first and fifth letters are S and the three between them N.
    EXPECT_EQ(ConfigEmpresa().VALOR(QStringLiteral("ITPTIP")).trimmed(), QStringLiteral("SNNNS"));
    // Seniority bases written by key, the company's own kept.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Instalacion de Bases de Pago por Antiguedad]")), 2);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT ISHDESC FROM [CATALOGO PUESTOS] WHERE CVEID = 1")).toString().trimmed(), QStringLiteral("OperadorA"));
}

// Runs the same three employees through different options and compares who arrives. A value of 0,
// an empty text or an invalid date in a case leaves that filter off.
TEST_P(CorridaTest, EmployeeFiltersAndTheUsersPayrollFilter)
{
    // With vigentes false, employee 2 drops out because of NISPT "T", and employee 3 depends on
    // bajasDesde, whose own day is included. In "adicionales" period type 1 excludes payroll 2001,
    // yet the listed number 3 comes although terminated. In the last case the user's filter, 2001,
    // leaves only employee 2.
    const struct {
        const char* caso;
        bool vigentes;
        int periodo;
        QDate bajas;
        const char* adicionales;
        const char* filtroUsuario;
        QList<long> esperados;
    } casos[] = {
        {"activos", true, 0, {}, "", "", {1, 2}},
        {"quincenal", true, 2, {}, "", "", {2}},
        {"todos sin ISPT T", false, 0, {}, "", "", {1, 3}},
        {"bajas desde el día siguiente", false, 0, QDate(2020, 1, 11), "", "", {1}},
        {"bajas desde el mismo día", false, 0, QDate(2020, 1, 10), "", "", {1, 3}},
        {"adicionales", true, 1, {}, "3", "", {1, 3}},
        {"filtro del usuario", true, 0, {}, "", "2001", {2}},
    };
    for (const auto& k : casos) {
        // Emptied before each case, so that employees from the case before cannot pass for
        // imported ones.
        empresa(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
        // Assigned in every round, also when empty, so a filter set by one case does not reach the
        // next.
        Usuario().NOMINA_FILTRO = QString::fromLatin1(k.filtroUsuario);
        CorridaBase c;
        c.empresas = CorridaBase::cargarEmpresas();
        c.opciones.soloEmpleados = true;
        c.opciones.soloVigentes = k.vigentes;
        c.opciones.periodo = k.periodo;
        c.opciones.bajasDesde = k.bajas;
        c.opciones.adicionales = QString::fromLatin1(k.adicionales);
        EXPECT_TRUE(c.ImportarBd()) << k.caso;
        EXPECT_EQ(empleados(), k.esperados) << k.caso;
        EXPECT_EQ(c.resultado, 0) << k.caso;
    }
    // With employees only, periods already there are not imported again.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PERIODOS]")), 2);
}

// A payroll table that cannot be read costs only that table: the run goes on with the others,
// marks the company and ends with resultado 2.
TEST_P(CorridaTest, FailedTableIsCountedAndTheRunEndsWithErrors)
{
    externa(QStringLiteral("DROP TABLE [CATALOGO NOMINAS]"));
    CorridaBase c;
        c.empresas = CorridaBase::cargarEmpresas();
    EXPECT_TRUE(c.ImportarBd());
    EXPECT_EQ(c.resultado, 2);
    EXPECT_EQ(c.empresas[0].estatus, QStringLiteral("Error"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PUESTOS]")), 1); // the other tables went on
    // The failure must also show in the summary, as a line whose title names the table.
    bool linea = false;
    for (const auto& l : c.resumen) linea = linea || l.titulo == QStringLiteral("ERROR EN [CATALOGO NOMINAS]");
    EXPECT_TRUE(linea);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La importación concluyó con errores. Por favor verifique la información de las empresas."
                                                       "\n\nSe aplicó a 2 empleado(s)."));
}

// When the payroll database says its concept numbers were increased, the company's concepts are
// replaced instead of merged, the setting that holds a concept number is moved, and the user is
// told to restart.
TEST_P(CorridaTest, IncreasedConceptNumbersReplaceTheConceptsOnce)
{
    // The flag is raised in the payroll's REGISTRO before the run. Afterwards the company's own
    // register must hold it too, which the test reads with RegisterGet.
    externa(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, 'CONCAUMENTA', '1')"));
    ajuste(QStringLiteral("C_VAC_APLI"), QStringLiteral("150"));
    // Concept 7 exists only in the company. A merge by key would keep it, so its absence
    // afterwards shows that the table was replaced.
    empresa(QStringLiteral("INSERT INTO [CATALOGO CONCEPTOS] (IDCONC, ICNOM) VALUES (7, 'Propio')"));
    CorridaBase c;
        c.empresas = CorridaBase::cargarEmpresas();
    EXPECT_TRUE(c.ImportarBd());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO CONCEPTOS] WHERE IDCONC = 7")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO CONCEPTOS] WHERE IDCONC = 1")), 1);
    // The stored number moves up by 300: 150 becomes 450.
    EXPECT_EQ(ConfigEmpresa().VALOR(QStringLiteral("C_VAC_APLI")).trimmed(), QStringLiteral("450"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("CONCAUMENTA")).trimmed(), QStringLiteral("1"));
    // The request to leave the system has to be the last prompt the user sees.
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Es necesario salir y volver a entrar al sistema por el incremento de conceptos."));
    // A second run in the session does not move the setting again.
    CorridaBase d;
        d.empresas = CorridaBase::cargarEmpresas();
    EXPECT_TRUE(d.ImportarBd());
    // The flag is still set in the payroll database, so a second move by another 300 would give
    // 750 here.
    EXPECT_EQ(ConfigEmpresa().VALOR(QStringLiteral("C_VAC_APLI")).trimmed(), QStringLiteral("450"));
}

// With no company to run, ImportarBd returns false, unlike after a failed or cancelled run, and
// the only prompt says why.
TEST_P(CorridaTest, EmptyCompanyCatalogueImportsNothing)
{
    empresa(QStringLiteral("DELETE FROM [CATALOGO EMPRESAS]"));
    CorridaBase c;
        c.empresas = CorridaBase::cargarEmpresas();
    EXPECT_FALSE(c.ImportarBd());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No existen registros en el catálogo de empresas. No hay nada que importar.")});
    EXPECT_TRUE(empleados().isEmpty());
}

// Gives the fixture the engines that GetParam returns. GoogleTest applies them to every TEST_P of
// CorridaTest, including those written further down.
KV_DB_TEST_SUITE(CorridaTest);

} // namespace syncBase

namespace syncBase {

// iniciarCorridaBase takes the options, runs and stores them, and leerOpciones must give back the
// same values. The companies are not loaded by the test here, unlike in the others.
TEST_P(CorridaTest, OptionsStoredByTheRunAreReadBack)
{
    kv::payroll::OpcionesCorrida o;
    o.soloEmpleados = true;
    o.soloVigentes = false;
    // Six entries, the first two a payroll range and a cost centre. The empty ones must come back
    // in their places, since the whole list is compared.
    o.filtros = {QStringLiteral("1001-1999"), QStringLiteral("1"), QString(), QString(), QString(), QString()};
    o.periodo = 1;
    o.bajasDesde = QDate(2020, 1, 1);
    o.adicionales = QStringLiteral("3");
    // The entries within desfase, dias and prefijo are not all alike, so values stored under the
    // wrong period type would show when read back.
    o.desfase = {3, 0, 1};
    o.dias = {7, 15, 14};
    o.prefijo = {QString(), QString(), QStringLiteral("Catorcena")};
    CorridaBase c;
    EXPECT_TRUE(kv::payroll::iniciarCorridaBase(c, o));
    // Range 1001-1999 keeps payrolls 1001 and 1002 and drops 2001. Employee 3 qualifies because
    // the termination on 10 January 2020 is later than bajasDesde.
    EXPECT_EQ(empleados(), (QList<long>{1, 3}));
    RutinasAsistencia::RegisterPut(QStringLiteral("IMP_CEMP"), QStringLiteral("1"));
    const kv::payroll::OpcionesCorrida l = CorridaBase::leerOpciones();
    EXPECT_EQ(l.soloVigentes, false);
    EXPECT_EQ(l.filtros, o.filtros);
    EXPECT_EQ(l.periodo, 1);
    EXPECT_EQ(l.bajasDesde, QDate(2020, 1, 1));
    EXPECT_EQ(l.adicionales, QStringLiteral("3"));
    EXPECT_EQ(l.desfase, o.desfase);
    EXPECT_EQ(l.dias, o.dias);
    EXPECT_EQ(l.prefijo, o.prefijo);
}

} // namespace syncBase

namespace syncBase {

// A cancel in the middle of a table must leave that table as it was before the run, and the tables
// after it must not be started.
TEST_P(CorridaTest, CancelRollsBackTheTableBeingWritten)
{
    // The payroll database also has employee 1, under another name. Finding 'Antes' at the end
    // proves that the write was undone, not merely stopped.
    empresa(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE) VALUES (1, 'Antes', 1)"));
    CorridaBase c;
    c.empresas = CorridaBase::cargarEmpresas();
    // The cancel button is pressed while the first employee row is shown.
    c.actualizaInfo = [&c](const kv::payroll::LineaResumen& l) {
        // Reports with a count of 0 let the run go on, so the cancel falls after the first
        // employee was read and the table is already in progress.
        if (l.cuentas.leidos >= 1) c.cancelar = true;
    };
    EXPECT_TRUE(c.ImportarBd());
    EXPECT_EQ(c.resultado, 1);
    EXPECT_EQ(empleados(), QList<long>{1});
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 1")).toString().trimmed(), QStringLiteral("Antes"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PUESTOS]")), 0); // nothing after the cancel
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Importación cancelada.\n\nSe aplicó a 0 empleado(s)."));
    // No transaction may stay open on the company connection, or later writes would end up inside
    // it.
    EXPECT_EQ(cnn().transactionDepth(), 0);
}

// Settings must reach the company under their own ID, whatever order their rows have in the
// payroll table.
TEST_P(CorridaTest, SettingsRowInTheWritersOrder)
{
    // The order is deliberately irregular: DISP9 and DISP10 come before DISP1, and CATADIC runs
    // from 5 down to 1. Each value is "v_" plus its ID, so a value filed under a neighbour's ID is
    // noticed.
    const char* ids[] = {"IGEDIAS", "IGEANO", "DISP9", "DISP10", "DISP1", "DISP2", "DISP3", "DISP4", "DISP5",
                         "DISP6",   "DISP7",  "DISP8", "CCDP_FMTO", "CATADIC5", "CATADIC4", "CATADIC3", "CATADIC2", "CATADIC1"};
    for (const char* id : ids)
        externa(QStringLiteral("INSERT INTO [Configuracion de Empresa] (ID, VALOR) VALUES (?, ?)"),
                {QString::fromLatin1(id), QStringLiteral("v_") + QString::fromLatin1(id)});
    ajuste(QStringLiteral("ITPTIP"), QStringLiteral("SNNNN")); // a company with settings of its own
    CorridaBase c;
    c.empresas = CorridaBase::cargarEmpresas();
    EXPECT_TRUE(c.ImportarBd());
    for (const char* id : {"CATADIC1", "CCDP_FMTO", "DISP10", "DISP2", "IGEDIAS"})
        EXPECT_EQ(ConfigEmpresa().VALOR(QString::fromLatin1(id)).trimmed(), QStringLiteral("v_") + QString::fromLatin1(id)) << id;
}

} // namespace syncBase

namespace syncBase {

// A server company with an empty Nomina has nothing to open: it gets its own error text, and the
// run carries on with the next company.
TEST_P(CorridaTest, ServerCompanyWithoutDatabaseNameIsReportedAndTheOthersRun)
{
    // Clave 0 puts this company ahead of company 1, so the failure comes first and the later
    // import of employees 1 and 2 shows that the run went on.
    empresa(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre, TIPOBD, Nomina) VALUES (0, 'Cero', 'S', '')"));
    CorridaBase c;
    c.empresas = CorridaBase::cargarEmpresas();
    ASSERT_EQ(c.empresas.size(), 2);
    EXPECT_TRUE(c.ImportarBd());
    EXPECT_EQ(empleados(), (QList<long>{1, 2}));
    EXPECT_EQ(c.empresas[0].estatus, QStringLiteral("Error"));
    EXPECT_EQ(c.errores, QStringList{QStringLiteral("La empresa Cero no tiene base de datos de nómina.")});
    EXPECT_EQ(c.resultado, 2);
}

} // namespace syncBase

#include "common/Teclea.h"
#include "controls/nGrid.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "payroll/sync/UT_IMPNOMI.h"

#include <QApplication>

namespace syncBase {

// The same run started from the window: the company list, the selection box, the button and the
// summary grid are checked against the result.
TEST_P(CorridaTest, WindowDatabaseTabRunsTheCompanies)
{
    UT_IMPNOMI w;
    // Fatal, because the next lines read row 1 of this grid.
    ASSERT_EQ(w.nGrid3->Rows(), 1);
    EXPECT_EQ(w.nGrid3->TextMatrix(1, 1).toString(), QStringLiteral("Uno"));
    EXPECT_EQ(w.nGrid3->TextMatrix(1, 4).toLongLong(), 1);
    w.nTabStrip1->setTabSelected(2);
    // Every payroll employee was added with cost centre 1, so the selection lets both active
    // employees through.
    w.nText3[1]->setText(QStringLiteral("1, 3"));
    boxes().clear();
    // The handler is called directly and returns after the run is over, so the grids and prompts
    // can be read at once.
    w.nButton1_Click(0);
    EXPECT_EQ(empleados(), (QList<long>{1, 2}));
    EXPECT_EQ(w.nText3[1]->Text().toString(), QStringLiteral("1,3")); // the selection as the run read it
    EXPECT_GE(w.nGrid2->Rows(), 10);
    EXPECT_EQ(w.nGrid2->TextMatrix(1, 1).toString(), QStringLiteral("[CATALOGO EMPLEADOS]"));
    EXPECT_EQ(w.nGrid2->TextMatrix(1, 2).toLongLong(), 2);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La importación concluyó satisfactoriamente.\n\nSe aplicó a 2 empleado(s)."));
}

// The run reads the employee boxes as the boxes read them: a text a box refused, typed or kept
// from an earlier version of the settings, stops the run before anything is imported, and a text
// it kept selects what it says.
TEST_P(CorridaTest, WindowRunReadsTheEmployeeBoxesAsTheBoxesDo)
{
    // Every employee has cost centre 1. So "1,3-5" brings 1 and 2, while "3-5" is valid but brings
    // nobody. Additional employees "1,3-5" add the terminated number 3 to the two active ones.
    // Refused texts import nobody and stay in the box unchanged.
    const struct {
        const char* caja; // the caption, as the refusal names it
        int indice;       // nText3(indice), or -1 for "Empleados adicionales"
        const char* texto;
        bool tecleado;    // typed by keys, else found stored in the company's settings
        bool rechazada;
        QList<long> esperados;
        const char* leido; // what the box shows after the run
    } casos[] = {
        {"Centro de C.", 1, "1 2", false, true, {}, "1 2"}, // not 12
        {"Centro de C.", 1, "3--4", true, true, {}, "3--4"}, // not -4 to 3
        {"Empleados adicionales", -1, "4-", true, true, {}, "4-"},
        {"Empleados adicionales", -1, "4-", false, true, {}, "4-"},
        {"Centro de C.", 1, "1,3-5", true, false, {1, 2}, "1,3-5"},
        {"Centro de C.", 1, "3-5", true, false, {}, "3-5"},
        {"Empleados adicionales", -1, " 1 , 3-5", false, false, {1, 2, 3}, "1,3-5"},
    };
    for (const auto& k : casos) {
        empresa(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
        const QString texto = QString::fromLatin1(k.texto);
        // The stored text must be in the settings before the window is built, because that is when
        // the boxes take it. The setting a case does not use is written empty, which also clears
        // the round before.
        ConfigEmpresa().Grabar(QStringLiteral("UEXP_CCTO"), !k.tecleado && k.indice == 1 ? texto : QString());
        ConfigEmpresa().Grabar(QStringLiteral("UEXP_AGR"), !k.tecleado && k.indice < 0 ? texto : QString());
        ConfigEmpresa().Leer(true);
        UT_IMPNOMI w;
        // Keys go to the box with the focus, so the window is shown and activated, and the pending
        // events are processed, before any typing.
        w.show();
        QApplication::setActiveWindow(&w);
        w.nTabStrip1->setTabSelected(2);
        w.nCheck1->setValue(true); // employees only
        QApplication::processEvents();
        nText* caja = k.indice < 0 ? w.Text1 : w.nText3[k.indice];
        boxes().clear();
        const QString rechazo = QStringLiteral("La selección de \"") + QString::fromUtf8(k.caja)
                                + QStringLiteral("\" no es válida: escriba números o rangos separados por comas (por ejemplo 1,3,5-12).");
        if (k.tecleado) {
            ASSERT_TRUE(teclea(caja, texto)) << k.texto;
            // A typed text is judged as soon as it is entered: a bad one already gives the refusal
            // here, before the button is pressed.
            EXPECT_EQ(boxes().prompts(), k.rechazada ? QStringList{rechazo} : QStringList{}) << k.texto;
        }
        // Cleared again so that the checks below see only what the button causes. A refused text
        // must be refused a second time by the run.
        boxes().clear();
        w.nButton1_Click(0);
        EXPECT_EQ(empleados(), k.esperados) << k.texto;
        EXPECT_EQ(caja->Text().toString(), QString::fromLatin1(k.leido)) << k.texto;
        if (k.rechazada) {
            EXPECT_EQ(boxes().prompts(), QStringList{rechazo}) << k.texto; // refused, nothing run
        } else {
            // Read with value() instead of last(): on an empty prompt list it yields an empty text
            // and the check fails, where last() would be invalid. For "3-5" the expected count is
            // 0.
            EXPECT_EQ(boxes().prompts().value(boxes().prompts().size() - 1),
                      QStringLiteral("La importación concluyó satisfactoriamente.\n\nSe aplicó a %1 empleado(s).").arg(k.esperados.size()))
                << k.texto;
        }
    }
}

} // namespace syncBase
