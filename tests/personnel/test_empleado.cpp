// The employee record as the employee windows read and save it, with no window, on both engines:
// what the read hands the window, the rest-day boxes by TURNO_POR, each saved column under its
// rule, the audit rows, the rotation, the photo and the checks that write nothing.
#include "common/TestDb.h"
#include "core/Db.h"
#include "core/Registro.h"
#include "core/RutinasAsistencia.h"
#include "core/Schema.h"
#include "core/Sql.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/SchemaEngine.h"
#include "engine/SchemaShifts.h"
#include "personnel/Empleado.h"
#include "personnel/SchemaPersonnel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace kv::personnel;
using namespace kvtest;

// Runs the employee record class Empleado against a real test database. SetUp seeds cost centres
// and positions and sets the process-wide user and company settings. The tests then follow one
// path: Leer fills an EmpleadoLeido, EmpleadoEdicion::desde turns it into an edition with nothing
// flagged as changed, a test alters and flags values, and Grabar writes them. The helpers col and
// auditoria read the tables back, and boxes() shows which messages were raised. Tests set ahora
// before they check a date or time, because Grabar stamps rows with it.
class EmpleadoDb : public DbTest {
protected:
    // The base tables are registered first, then shifts, engine and personnel. The inserts in
    // SetUp and in the tests need these tables, so a test that touches a new table needs its
    // register call here.
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::schema::registerShifts(kv::schema::catalogue());
        kv::schema::registerEngine(kv::schema::catalogue());
        kv::schema::registerPersonnel(kv::schema::catalogue());
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // the code below would go on to use a connection that may not exist.
        if (IsSkipped()) return;
        // Usuario() and ConfigEmpresa() are shared by the whole process, so the fields the tests
        // depend on are set here instead of being taken from whatever ran before.
        tUsuarios& u = Usuario();
        u.USER_ID = 1;
        u.TIPO = 0;
        u.PERMISOS.clear();
        u.swNominaFiltro = false;
        u.NOMINA_FILTRO.clear();
        ConfigEmpresa().TURNO_POR = QStringLiteral("C");
        ConfigEmpresa().FOTO_FMT = QStringLiteral("JPG");
        // Patterns hold seven letters from Monday to Sunday, S for a rest day. '01 01' has
        // variable days and rests Saturday and Sunday; '01 02' is fixed and rests Monday. Many
        // expected values below depend on this difference.
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM, ICDIADESC, CDESCVARIABLE) VALUES "
                                               "('01', 1, 'PLANTA', 'NNNNNNN', 0), ('01 01', 2, 'ARMADO', 'NNNNNSS', 1), "
                                               "('01 02', 2, 'EMPAQUE', 'SNNNNNN', 0)")),
                  0);
        // Position 4 is fixed and rests Sunday; position 5 is variable and rests Wednesday. They
        // play the same parts for shifts taken from the position as the two centres do for shifts
        // taken from the centre.
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, PDIADESC, PDESCVARIABLE) VALUES "
                                               "(4, 'OPERADOR', 'NNNNNNS', 0), (5, 'VIGILANTE', 'NNSNNNN', 1)")),
                  0);
        // The cache is filled after the inserts; loaded earlier it would lack these centres, and
        // the labels and rest-day patterns taken from it would not match.
        CacheCCostos().Leer();
    }
    // Puts the shared user and shift source back to neutral values, so a filter or a permission
    // string set in one test does not reach the next one.
    void TearDown() override
    {
        tUsuarios& u = Usuario();
        u.USER_ID = 0;
        u.PERMISOS.clear();
        u.swNominaFiltro = false;
        u.NOMINA_FILTRO.clear();
        ConfigEmpresa().TURNO_POR.clear();
        DbTest::TearDown();
    }

    // Employee 5 with every column the window shows.
    void empleado5()
    {
        // Several values are chosen for an edge: the name has stray spaces and lower case, 2
        // stands in columns read as flags, company 9 has no colour of its own, and one fingerprint
        // is blank. The four dates go in order to NFECANT (zero), NEMPFECA (2020), NFECA (2019)
        // and NEMPFECB (zero).
        ASSERT_EQ(cnn().execute(QStringLiteral(
                                    "INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NCCTO, NDEP, NVIGENTE, NEMPNOENVIAR, NHEXTRASCFG, NEMP, "
                                    "NDATOS_ADICIONALES, FIRD, FIRI, RET_BLOQUEO, RET_NUM, OPCDIAS, NFECANT, NEMPFECA, NFECA, NEMPFECB, "
                                    "NGRUPOS, NTURNOEMPLEADO, NDIASDESC, NNOMI, NRFC, NCURP, NCL, SaldoHoras, BorraHuellas, NNTAR_FOLIO, "
                                    "NHEXTRASTOPE, NROLCVE, Directivo, NDESCVARIABLE, NDESCFLOTANTE) VALUES (5, 'perez/ lopez /juan', 1, 2, "
                                    "0, 2, 2, 9, '00120000000300000000', 'PLANTILLA', '', 1, 3, 'E', ?, ?, ?, ?, 'SN', 1, 'NNNNNNS', 1001, "
                                    "'RFC1', 'CURP1', 2, 1.5, 0, 6, 30, 0, 1, 0, 1)"),
                                {Sql::fechaParam(Sql::zeroDate()), Sql::fechaParam(QDate(2020, 1, 10)), Sql::fechaParam(QDate(2019, 5, 1)),
                                 Sql::fechaParam(Sql::zeroDate())}),
                  1)
            << cnn().lastError().description.toStdString();
    }
    // The column name is pasted into the SQL because a name cannot be a bound parameter, so pass
    // literals here. The employee number is bound.
    QVariant col(long ntrab, const char* column)
    {
        return cnn().scalar(QStringLiteral("SELECT %1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?").arg(QString::fromLatin1(column)),
                            {qlonglong(ntrab)});
    }
    // Returns one text per audit row: type, amount, user, process date and value. Rows written by
    // one save can share the same time, so the type is the second sort key and keeps their order
    // stable.
    QStringList auditoria(long ntrab)
    {
        QStringList out;
        nRecordset rs = cnn().open(QStringLiteral("SELECT Aud_TipoMov, Aud_Importe, Aud_Usuario, Aud_FechaProc, Aud_Valor FROM "
                                                  "[MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = ? ORDER BY Aud_Fecha, Aud_TipoMov"),
                                   {qlonglong(ntrab)});
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 u%3 %4 %5")
                       .arg(rs.toLong(QStringLiteral("Aud_TipoMov")))
                       .arg(rs.toDouble(QStringLiteral("Aud_Importe")))
                       .arg(rs.toLong(QStringLiteral("Aud_Usuario")))
                       .arg(rs.toDate(QStringLiteral("Aud_FechaProc")).toString(Qt::ISODate), rs.text(QStringLiteral("Aud_Valor")));
        return out;
    }
    // A Monday. The rotation test counts its days from this date, and the audit texts repeat it.
    const QDateTime ahora{QDate(2024, 1, 1), QTime(10, 30, 0)};
};

TEST_P(EmpleadoDb, ReadingGivesTheWindowWhatTheBoundControlsCannot)
{
    empleado5();
    Empleado emp;
    EmpleadoLeido v;
    ASSERT_TRUE(emp.Leer(5, v));
    EXPECT_TRUE(v.existe);
    EXPECT_EQ(v.turnoPor, QStringLiteral("C"));
    // The stored 'perez/ lopez /juan' is split at the slashes, and its parts are trimmed and put
    // in upper case.
    EXPECT_EQ(QStringList({v.paterno, v.materno, v.nombres}), QStringList({"PEREZ", "LOPEZ", "JUAN"}));
    // Built from NCCTO 1 and NDEP 2, two digits for each with a space between. The same text is
    // the key of the centre in the catalogue.
    EXPECT_EQ(v.cuenta, QStringLiteral("01 02"));
    EXPECT_EQ(v.etiquetaCcto, QStringLiteral("Ccto: PLANTA"));
    EXPECT_EQ(v.etiquetaDepto, QStringLiteral("Depto: EMPAQUE"));
    EXPECT_TRUE(v.baja);
    EXPECT_FALSE(v.noEnviar);   // NEMPNOENVIAR 2 is not 1
    EXPECT_TRUE(v.hextrasCfg);  // NHEXTRASCFG 2 is above 0
    EXPECT_EQ(v.hextrasTope, 30);
    EXPECT_EQ(v.colorEmpresa, QColor(247, 247, 239)); // NEMP 9: company 0's colour
    // The text holds five numbers of four digits: 0012, 0000, 0003, 0000, 0000.
    EXPECT_EQ(v.adicionales, (std::array<int, 5>{12, 0, 3, 0, 0}));
    // The two flags tell whether FIRD and FIRI hold a template. The row has 'PLANTILLA' in the
    // first and nothing in the second.
    EXPECT_TRUE(v.huellaDerecha);
    EXPECT_FALSE(v.huellaIzquierda);
    EXPECT_TRUE(v.retBloqueo);
    EXPECT_EQ(v.retNum, 3);
    EXPECT_EQ(v.opcDias, QStringLiteral("E"));
    EXPECT_EQ(v.ngrupos, QStringLiteral("SN"));
    EXPECT_TRUE(v.turnos23Habilitados); // the employee's own shift is taken
    // Between the two hire dates on the row, 2020-01-10 is later than 2019-05-01 and wins.
    EXPECT_EQ(v.inicioAntiguedad, QDate(2020, 1, 10)); // no seniority date: the latest hire
    EXPECT_FALSE(v.finAntiguedad.isValid());
    EXPECT_EQ(v.modificar, std::optional<bool>(true)); // right 2, no payroll filter
    // Columns without a field of their own in the result are reached by name through fila.
    EXPECT_EQ(v.fila.value(QStringLiteral("NRFC")).toString(), QStringLiteral("RFC1"));

    // Right 2 with a payroll filter that leaves the employee out: seen, not modified; without
    // right 2 the window's own setting stays.
    Usuario().swNominaFiltro = true;
    // The employee's payroll is 1001, outside 2000-2999. The next filter names 1001 itself and
    // gives the right back.
    Usuario().NOMINA_FILTRO = QStringLiteral("2000-2999");
    ASSERT_TRUE(emp.Leer(5, v));
    EXPECT_EQ(v.modificar, std::optional<bool>(false));
    Usuario().NOMINA_FILTRO = QStringLiteral("1001");
    ASSERT_TRUE(emp.Leer(5, v));
    EXPECT_EQ(v.modificar, std::optional<bool>(true));
    Usuario().PERMISOS = QStringLiteral("SN");
    ASSERT_TRUE(emp.Leer(5, v));
    // No value is a third answer, distinct from false: the reader leaves the decision to the
    // window.
    EXPECT_FALSE(v.modificar.has_value());

    // A number not in the file: the empty new record.
    EXPECT_FALSE(emp.Leer(99, v));
    // The same v still held employee 5, so these checks also prove that a failed read clears the
    // previous employee's values instead of leaving them for the new record.
    EXPECT_FALSE(v.existe);
    EXPECT_EQ(v.ntrab, 99);
    EXPECT_EQ(v.opcDias, QStringLiteral(" "));
    EXPECT_EQ(v.cuenta, QString());
    EXPECT_EQ(v.hextrasTope, 0);
    EXPECT_FALSE(v.retBloqueo);
    EXPECT_EQ(v.adicionales, (std::array<int, 5>{}));
    EXPECT_EQ(v.rutaFoto, QString());
    EXPECT_FALSE(v.inicioAntiguedad.isValid());

    // Companies 2 and 6 have their own colours. 7 and -1, just past the ends of the list, take
    // company 0's colour, as 9 did above.
    struct C { long nemp; QColor want; };
    for (const C& c : {C{0, QColor(247, 247, 239)}, C{2, QColor(255, 224, 192)}, C{6, QColor(255, 192, 128)}, C{7, QColor(247, 247, 239)},
                       C{-1, QColor(247, 247, 239)}})
        EXPECT_EQ(Empleado::colorEmpresa(c.nemp), c.want) << c.nemp;
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

// Calls the static descansos with plain values and the two catalogue caches, so no employee row is
// needed. The shift source letter picks the rule: C for the centre, P for the position, E for the
// employee.
TEST_P(EmpleadoDb, RestDayBoxesByWhereShiftsComeFrom)
{
    tCachePuestos puestos;
    puestos.Leer();
    // The fallback for a blank pattern. Monday alone is marked, so the row with "E" and an empty
    // pattern must give SNNNNNN.
    const std::array<bool, 7> columnas{true, false, false, false, false, false, false}; // Monday, as bound
    // The field variable is the employee's own flag and counts for source E; for C and P the flag
    // comes from the catalogue. In the results, ajustados says whether a rule applied, and estado,
    // dias and botones are the expected states of the controls.
    struct C { const char* por; const char* ndias; bool variable; long cc, dep, puesto; const char* want; bool ajustados, estado, dias, botones; };
    const C cases[] = {
        {"C", "NNNNNNN", false, 1, 1, 0, "NNNNNSS", true, true, false, true},   // variable centre, no "S": its pattern
        {"C", "NNNNNNS", false, 1, 1, 0, "NNNNNNS", true, true, false, true},   // variable centre keeps Sunday only
        {"c", "NNNNNNS", false, 1, 2, 0, "SNNNNNN", true, false, false, false}, // fixed centre: its pattern
        {"C", "NSNNNNN", false, 9, 9, 0, "NSNNNNN", false, false, false, false}, // centre not found: as read
        {"E", "NSNNNNN", true, 1, 1, 0, "NSNNNNN", true, true, true, true},
        {"E", "", false, 1, 1, 0, "SNNNNNN", true, false, true, false},       // no pattern: the bound columns
        {"P", "NNNNNNN", false, 0, 0, 4, "NNNNNNS", true, false, false, false},
        {"P", "SNNNNNN", false, 0, 0, 5, "SNNNNNN", true, true, false, true},   // variable position keeps its own
        {"P", "NNNNNNN", false, 0, 0, 8, "NNNNNNN", false, false, false, false},
        {"", "NNSNNNN", false, 1, 1, 4, "NNSNNNN", false, false, false, false}, // no source: nothing more
    };
    // Take the first row: centre 1/1 is variable but the employee's pattern has no S, so the
    // centre's NNNNNSS is shown. With NNNNNNS in the second row the employee's own day is kept.
    for (const C& c : cases) {
        const DescansosLeidos d = Empleado::descansos(QString::fromLatin1(c.por), QString::fromLatin1(c.ndias), columnas, c.variable,
                                                      c.cc, c.dep, c.puesto, CacheCCostos(), puestos);
        QString got;
        for (bool b : d.dias) got += b ? QLatin1Char('S') : QLatin1Char('N');
        const std::string tag = std::string(c.por) + "/" + c.ndias + "/" + std::to_string(c.cc) + "/" + std::to_string(c.puesto);
        EXPECT_EQ(got, QString::fromLatin1(c.want)) << tag;
        EXPECT_EQ(d.ajustados, c.ajustados) << tag;
        // When no rule applied, the other three results carry no meaning for the caller, so they
        // are not compared.
        if (!c.ajustados) continue;
        EXPECT_EQ(d.variable, c.estado) << tag;
        EXPECT_EQ(d.diasHabilitados, c.dias) << tag;
        EXPECT_EQ(d.botonesHabilitados, c.botones) << tag;
    }

    // The pattern other processes take: the catalogue's unless variable days are programmed here.
    struct R { const char* por; const char* ndias; long cc, dep, puesto; const char* want; };
    // Short or odd patterns are normalised: "xS" with an unknown centre becomes NSNNNNN, since x
    // is not S and the missing days count as N. With a blank source the answer is position 4's
    // pattern, not centre 1/2's, whereas descansos leaves the days as read in that case.
    for (const R& r : {R{"C", "NNNNNNN", 1, 1, 0, "NNNNNSS"}, R{"C", "NNNNNNS", 1, 1, 0, "NNNNNNS"}, R{"C", "NNNNNNS", 1, 2, 0, "SNNNNNN"},
                       R{"C", "xS", 9, 9, 0, "NSNNNNN"}, R{"E", "NNNNNNS", 1, 2, 4, "NNNNNNS"}, R{"P", "S", 0, 0, 4, "NNNNNNS"},
                       R{"P", "S", 0, 0, 5, "SNNNNNN"}, R{"", "S", 1, 2, 4, "NNNNNNS"}}) {
        // A modifiable copy is needed, because the function takes the pattern by reference and
        // changes it.
        QString ndias = QString::fromLatin1(r.ndias);
        EXPECT_EQ(RegresaDiaDesc(ndias, r.cc, r.dep, r.puesto, QString::fromLatin1(r.por), CacheCCostos(), puestos), QString::fromLatin1(r.want))
            << r.por << "/" << r.ndias;
        // The result comes back twice, as the return value and in the argument. A caller that
        // still needs the stored pattern has to keep its own copy.
        EXPECT_EQ(ndias, QString::fromLatin1(r.want));
    }
}

// A save with nothing touched writes only the "always" columns: the balance, lateness count and
// lock, fingerprints and deletion flag that other processes stored meanwhile stay.
TEST_P(EmpleadoDb, UntouchedSaveKeepsWhatOthersStoredMeanwhile)
{
    empleado5();
    Empleado emp;
    EmpleadoLeido v;
    ASSERT_TRUE(emp.Leer(5, v));
    EmpleadoEdicion e = EmpleadoEdicion::desde(v);

    // A second connection plays the other process. Its update has to fall between Leer and Grabar,
    // so that the edition holds old values while the table holds newer ones.
    auto otra = db().openAnother();
    // Nearly all these values must survive the save. NGRUPOS is the exception: the window's 'SN'
    // goes over 'NNS', because that column is written whether or not it was touched.
    ASSERT_EQ(otra->execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET SaldoHoras = 7.5, RET_NUM = 9, RET_BLOQUEO = 0, FIRD = 'NUEVA', "
                                           "FIRI = 'NUEVAI', BorraHuellas = 1, NRFC = 'RFC2', NGRUPOS = 'NNS', NNTAR_FOLIO = 4 WHERE NTRAB = 5")),
              1);
    emp.ahora = ahora;
    ASSERT_EQ(emp.Grabar(e), ResultadoGrabar::Grabado);
    EXPECT_DOUBLE_EQ(col(5, "SaldoHoras").toDouble(), 7.5);
    EXPECT_EQ(col(5, "RET_NUM").toInt(), 9);
    EXPECT_EQ(col(5, "RET_BLOQUEO").toInt(), 0);
    EXPECT_EQ(col(5, "FIRD").toString(), QStringLiteral("NUEVA"));
    EXPECT_EQ(col(5, "FIRI").toString(), QStringLiteral("NUEVAI"));
    EXPECT_EQ(col(5, "BorraHuellas").toInt(), 1);
    EXPECT_EQ(col(5, "NRFC").toString(), QStringLiteral("RFC2"));
    EXPECT_EQ(col(5, "NNTAR_FOLIO").toInt(), 4); // the ID-card run's counter
    // The "always" columns.
    EXPECT_EQ(col(5, "NGRUPOS").toString(), QStringLiteral("SN"));
    // The stamp is compared to the second here, while NMOD_FECHA below is compared by its date
    // alone.
    EXPECT_EQ(nConnection::toDateTime(col(5, "Actualizacion")), ahora);
    EXPECT_EQ(nConnection::toDateTime(col(5, "NMOD_FECHA")).date(), ahora.date());
    EXPECT_EQ(col(5, "Usuario").toInt(), 1);
    EXPECT_EQ(col(5, "NMOD_USUARIO").toInt(), 1);
    EXPECT_EQ(col(5, "Directivo").toInt(), 1);
    EXPECT_EQ(col(5, "NDESCFLOTANTE").toInt(), 1);
    // Nothing else moved.
    EXPECT_EQ(col(5, "NNOM").toString(), QStringLiteral("perez/ lopez /juan"));
    EXPECT_EQ(col(5, "NDIASDESC").toString(), QStringLiteral("NNNNNNS"));
    EXPECT_EQ(col(5, "NDATOS_ADICIONALES").toString(), QStringLiteral("00120000000300000000"));
    EXPECT_EQ(col(5, "NCL").toInt(), 2);
    // The stored lock and count differ from those in the edition, but neither was flagged as
    // changed, so no audit row is due.
    EXPECT_TRUE(auditoria(5).isEmpty());
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

// Covers the rule for each kind of value: the flag decides whether it is written, and text, dates,
// centre, day boxes and additional data each have their own conversion.
TEST_P(EmpleadoDb, ChangedValuesAreWrittenUnderTheirRules)
{
    empleado5();
    // Sets up the labour class rule: the class is not flagged below, yet the save must turn the 0
    // into 1.
    ASSERT_EQ(cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCL = 0 WHERE NTRAB = 5")), 1);
    Empleado emp;
    emp.ahora = ahora;
    EmpleadoLeido v;
    ASSERT_TRUE(emp.Leer(5, v));
    EmpleadoEdicion e = EmpleadoEdicion::desde(v);
    // The text is 22 characters plus 60 X, 82 in all. The save cuts it to the 60 that NNOM holds,
    // which leaves 38 X.
    e.nombre = {QStringLiteral("GARCIA/RUIZ/ANA MARIA ") + QString(60, QLatin1Char('X')), true};
    e.entradas[QStringLiteral("NRFC")] = {QStringLiteral("RFC9"), true};
    // A new value with the flag off. It must not reach the table, so NCURP is expected to stay
    // CURP1.
    e.entradas[QStringLiteral("NCURP")] = {QStringLiteral("SIN MARCA"), false};
    // The key is in lower case on purpose: entries are matched to columns whatever their case.
    e.entradas[QStringLiteral("nfeca")] = {QDate(2021, 2, 3), true};
    // A date may also come as the text the user typed, day first; 28/02/2025 is stored as a date.
    e.entradas[QStringLiteral("NFECV")] = {QStringLiteral("28/02/2025"), true};
    // Split back into NCCTO 3 and NDEP 4. This centre is not in the catalogue, and the save
    // accepts it.
    e.cuenta = {QStringLiteral("03 04"), true};
    e.dias[6] = {true, true}; // unmarked and marked again: the same pattern is written
    e.hextrasCfg = {false, true};
    e.noEnviar = {true, true};
    e.hrasTurno = {true, true};
    // Replaces the third group of four digits, so 0003 becomes 0007. Index 4 gets a 9 without the
    // flag and with its box disabled, so its group stays 0000.
    e.adicionales[2] = {7, true};
    e.adicionales[4] = {9, false};
    e.adicionalHabilitado[4] = false;
    e.retBloqueo = {false, true}; // unlocked
    e.retNum = {QStringLiteral("5"), true};
    e.saldoHoras = {QStringLiteral("2.25"), true};
    e.firD = {QStringLiteral("ENROLADA"), true};
    // The policy is kept in the settings register under HRSPOLITICA, not in the employee's row.
    e.politica = {QStringLiteral("Política de horas"), true};
    e.entradas[QStringLiteral("BorraHuellas")] = {1, true}; // "Borrar huellas de relojes"
    auto otra = db().openAnother();
    // Another process marks all seven days meanwhile. The save builds the pattern from the boxes
    // in the window, so SSSSSSS must leave no trace once one box was touched.
    ASSERT_EQ(otra->execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDIASDESC = 'SSSSSSS' WHERE NTRAB = 5")), 1);

    ASSERT_EQ(emp.Grabar(e), ResultadoGrabar::Grabado);
    EXPECT_EQ(col(5, "NNOM").toString().size(), 60);
    EXPECT_TRUE(col(5, "NNOM").toString().startsWith(QStringLiteral("GARCIA/RUIZ/ANA MARIA X")));
    EXPECT_EQ(col(5, "NRFC").toString(), QStringLiteral("RFC9"));
    EXPECT_EQ(col(5, "NCURP").toString(), QStringLiteral("CURP1"));
    EXPECT_EQ(nConnection::toDateTime(col(5, "NFECA")).date(), QDate(2021, 2, 3));
    EXPECT_EQ(nConnection::toDateTime(col(5, "NFECV")).date(), QDate(2025, 2, 28));
    EXPECT_EQ(col(5, "NCCTO").toInt(), 3);
    EXPECT_EQ(col(5, "NDEP").toInt(), 4);
    EXPECT_EQ(col(5, "NCL").toInt(), 1); // a labour class 0 is saved as 1
    // Grabar also corrects the edition it was given, so a window that keeps it open shows the
    // class that was stored.
    EXPECT_EQ(e.entradas.value(QStringLiteral("NCL")).valor.toInt(), 1);
    // The boxes showed the fixed cost centre's Monday; Sunday was marked again.
    EXPECT_EQ(col(5, "NDIASDESC").toString(), QStringLiteral("SNNNNNS"));
    // Sunday also has its own column, kept in step with the seventh letter of the pattern.
    EXPECT_EQ(col(5, "DescansoDomingo").toInt(), 1);
    EXPECT_EQ(col(5, "NHEXTRASCFG").toInt(), 0);
    EXPECT_EQ(col(5, "NEMPNOENVIAR").toInt(), 1);
    EXPECT_EQ(col(5, "NHRASTURNO").toInt(), 1);
    EXPECT_EQ(col(5, "NDATOS_ADICIONALES").toString(), QStringLiteral("00120000000700000000"));
    EXPECT_EQ(col(5, "RET_BLOQUEO").toInt(), 0);
    EXPECT_EQ(col(5, "RET_NUM").toInt(), 5);
    EXPECT_DOUBLE_EQ(col(5, "SaldoHoras").toDouble(), 2.25);
    EXPECT_EQ(col(5, "FIRD").toString(), QStringLiteral("ENROLADA"));
    EXPECT_EQ(col(5, "FIRI").toString(), QString());
    EXPECT_EQ(col(5, "BorraHuellas").toInt(), 1);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("HRSPOLITICA")), QStringLiteral("Política de horas"));
    // Unlocked and a new lateness count: type 64, then 65 with the count.
    EXPECT_EQ(auditoria(5), QStringList({"64 0 u1 2024-01-01 0", "65 5 u1 2024-01-01 0"}));

    // Locking again audits 63 only.
    ASSERT_TRUE(emp.Leer(5, v));
    // The edition is rebuilt from a new read: the old one still has its flags set and would write
    // and audit the earlier changes again.
    e = EmpleadoEdicion::desde(v);
    e.retBloqueo = {true, true};
    // A minute later, so that the new row sorts last. With an equal time, type 63 would come
    // before 64 and 65, and last() would show the wrong row.
    emp.ahora = ahora.addSecs(60);
    ASSERT_EQ(emp.Grabar(e), ResultadoGrabar::Grabado);
    EXPECT_EQ(auditoria(5).size(), 3);
    EXPECT_EQ(auditoria(5).last(), QStringLiteral("63 0 u1 2024-01-01 0"));
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

// Two refusals are checked, adding an employee and saving without a cost centre. In both the whole
// save stops before the first write.
TEST_P(EmpleadoDb, ChecksThatWriteNothing)
{
    empleado5();
    Empleado emp;
    emp.ahora = ahora;
    EmpleadoLeido v;
    // The result is ignored because 42 does not exist; the call is made for the empty record it
    // leaves in v.
    emp.Leer(42, v);
    EmpleadoEdicion alta = EmpleadoEdicion::desde(v);
    // A valid centre is given so that the refusal can come from the workstation check and not from
    // the missing centre.
    alta.cuenta = {QStringLiteral("01 01"), true};
    alta.entradas[QStringLiteral("NRFC")] = {QStringLiteral("NUEVO"), true};

    // Off a maintenance workstation no employee is added.
    emp.esEquipoMantenimiento = [] { return false; };
    EXPECT_EQ(emp.Grabar(alta), ResultadoGrabar::AltaRechazada);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No se pueden dar de alta empleados en Kronvale."));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 42")).toInt(), 0);

    // Without a cost centre: the message titled with the window's caption, nothing written.
    ASSERT_TRUE(emp.Leer(5, v));
    EmpleadoEdicion e = EmpleadoEdicion::desde(v);
    e.titulo = QStringLiteral("Catálogo de empleados");
    e.entradas[QStringLiteral("NRFC")] = {QStringLiteral("NO"), true};
    // Three ways of having no centre: both numbers zero, an empty text and a lone zero.
    for (const char* cuenta : {"00 00", "", "0"}) {
        e.cuenta = {QString::fromLatin1(cuenta), true};
        EXPECT_EQ(emp.Grabar(e), ResultadoGrabar::SinCentroCostos) << cuenta;
        EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Favor de seleccionar un centro de costo."));
        EXPECT_EQ(boxes().titles().last(), QStringLiteral("Catálogo de empleados"));
    }
    EXPECT_EQ(col(5, "NRFC").toString(), QStringLiteral("RFC1"));
    // Even the stamp that a save writes regardless of changes is still null, so the check runs
    // before the update and not halfway through it.
    EXPECT_TRUE(col(5, "Actualizacion").isNull());
}

// An insertion works differently from an update: the flags do not filter what is stored, and
// columns the window does not show get starting values.
TEST_P(EmpleadoDb, NewEmployeeOnAMaintenanceWorkstation)
{
    Empleado emp;
    emp.ahora = ahora;
    emp.esEquipoMantenimiento = [] { return true; };
    // 42 is saved as active and 43 as already dismissed, to cover both values of NVIGENTE.
    for (long n : {42L, 43L}) {
        EmpleadoLeido v;
        EXPECT_FALSE(emp.Leer(n, v));
        EmpleadoEdicion e = EmpleadoEdicion::desde(v);
        EXPECT_TRUE(e.esNuevo);
        e.nombre = {QStringLiteral("NUEVO/EMPLEADO/UNO"), true};
        e.cuenta = {QStringLiteral("01 02"), true};
        e.entradas[QStringLiteral("NRFC")] = {QStringLiteral("RFCN"), false}; // an insertion names every entry given
        // The lock is set without its flag and is still expected as 1 below, since there is no
        // stored value to preserve in a new row.
        e.retBloqueo = {true, false};
        e.baja = n == 43;
        ASSERT_EQ(emp.Grabar(e), ResultadoGrabar::Grabado) << n;
        EXPECT_EQ(col(n, "NRFC").toString(), QStringLiteral("RFCN"));
        EXPECT_EQ(col(n, "NCCTO").toInt(), 1);
        EXPECT_EQ(col(n, "NDEP").toInt(), 2);
        EXPECT_EQ(col(n, "NCL").toInt(), 1);
        EXPECT_EQ(col(n, "MOVTOS").toString(), QString());
        EXPECT_EQ(col(n, "NIMSS_MOVTOS").toString(), QString());
        EXPECT_DOUBLE_EQ(col(n, "NSDO").toDouble(), 0);
        EXPECT_EQ(col(n, "NDISP1").toString(), QStringLiteral("0"));
        EXPECT_EQ(col(n, "NDISP5").toString(), QStringLiteral("0"));
        EXPECT_EQ(col(n, "NPUESTO_E").toInt(), 0);
        EXPECT_EQ(col(n, "NAGRUPACION").toString(), QString());
        // A birth date that was not given is stored as the zero date, not as null.
        EXPECT_EQ(nConnection::toDateTime(col(n, "NFNACIMIENTO")).date(), Sql::zeroDate());
        EXPECT_EQ(col(n, "NVIGENTE").toInt(), n == 43 ? 0 : 1);
        EXPECT_EQ(col(n, "NDIASDESC").toString(), QStringLiteral("NNNNNNN"));
        EXPECT_EQ(col(n, "RET_BLOQUEO").toInt(), 1);
        // The lock was stored, but on a new employee it is a starting value and not a change, so
        // nothing is audited.
        EXPECT_TRUE(auditoria(n).isEmpty());
    }
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

// A changed rotation regenerates the programming from the save date; otherwise the window's
// programming grid is saved.
TEST_P(EmpleadoDb, RotationOrProgrammingGrid)
{
    empleado5();
    // Rotation 3 covers January 6 to 14 and rests on 6, 7, 13 and 14, the two weekends. There are
    // no days before the 6th, so the first movement cannot start on the save date, January 1.
    for (int d = 6; d <= 14; ++d)
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve, Rol_Fecha, Rol_EmpCve, Rol_Desc, Rol_Turno, "
                                               "Rol_Color) VALUES (3, ?, 0, ?, 1, 1)"),
                                {Sql::fechaParam(QDate(2024, 1, d)), d <= 7 || d >= 13}),
                  1);
    Empleado emp;
    emp.ahora = ahora;
    EmpleadoLeido v;
    ASSERT_TRUE(emp.Leer(5, v));
    EmpleadoEdicion e = EmpleadoEdicion::desde(v);
    int grid = 0;
    // Counts the calls, which shows which of the two ways the save took. Returning true reports
    // the grid as saved.
    e.grabaDiasDesc = [&grid] { ++grid; return true; };
    e.entradas[QStringLiteral("NROLCVE")] = {3, true};
    ASSERT_EQ(emp.Grabar(e), ResultadoGrabar::Grabado);
    EXPECT_EQ(grid, 0);
    EXPECT_EQ(col(5, "NROLCVE").toInt(), 3);
    nRecordset rs = cnn().open(QStringLiteral("SELECT Mov_FIni, Mov_Dia FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = 5 ORDER BY Mov_FIni"));
    // Read with value(0) below, which gives an empty text if no movement was created, so the test
    // fails on the comparison instead of on an index.
    QStringList movs;
    for (; !rs.eof(); rs.moveNext())
        movs << rs.toDate(QStringLiteral("Mov_FIni")).toString(Qt::ISODate) + QLatin1Char(' ') + rs.text(QStringLiteral("Mov_Dia"));
    // The period from Saturday 6 rests on that day and on Sunday 7, then works Monday to Friday.
    // The letters still run from Monday, so the two S stand at the end.
    EXPECT_EQ(movs.value(0), QStringLiteral("2024-01-06 NNNNNSS"));

    // The value 3 stays and just the flag is cleared: it is the change, not having a rotation,
    // that replaces the grid.
    e.entradas[QStringLiteral("NROLCVE")].cambiado = false;
    ASSERT_EQ(emp.Grabar(e), ResultadoGrabar::Grabado);
    EXPECT_EQ(grid, 1);
}

// The photo just taken is the file every reader shows, whatever the case of its extension.
TEST_P(EmpleadoDb, NewPhotoReplacesTheOneReadersShow)
{
    empleado5();
    QTemporaryDir fotos;
    RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), fotos.path(), 0);
    // With this mask a plain new file would get 0644. The modes expected below, 0600 and 0660,
    // therefore have to be set by the save itself.
    const mode_t mascara = ::umask(022);
    // A failed ASSERT returns from the test at once, so the mask is restored by a guard and not by
    // a last line that might be skipped.
    const auto vuelve = qScopeGuard([&] { ::umask(mascara); });
    ASSERT_EQ(::chmod(QFile::encodeName(fotos.path()).constData(), 0755), 0);
    // Keeps the permission bits and drops the file type. A missing file gives -1, which cannot
    // match an expected mode.
    const auto modo = [](const QString& archivo) {
        struct stat st {};
        return ::stat(QFile::encodeName(archivo).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // The old photo is small, red and named with a lower-case extension, while FOTO_FMT is JPG.
    // Writing 5.JPG would leave two files for the same employee.
    QImage vieja(10, 10, QImage::Format_RGB32);
    vieja.fill(Qt::red);
    ASSERT_TRUE(vieja.save(fotos.path() + QStringLiteral("/5.jpg"), "JPG"));

    Empleado emp;
    EmpleadoLeido v;
    ASSERT_TRUE(emp.Leer(5, v));
    EXPECT_EQ(v.rutaFoto, fotos.path() + QStringLiteral("/5.jpg"));
    EmpleadoEdicion e = EmpleadoEdicion::desde(v);
    e.foto = QImage(32, 24, QImage::Format_RGB32);
    e.foto.fill(Qt::green);
    e.fotoNueva = true;
    ASSERT_EQ(emp.Grabar(e), ResultadoGrabar::Grabado);
    EXPECT_FALSE(e.fotoNueva);
    // One file under the old name proves that the photo was replaced in place.
    EXPECT_EQ(QDir(fotos.path()).entryList(QDir::Files), QStringList{QStringLiteral("5.jpg")});
    // The employee's face: shared as its folder is (here with nobody), whatever the old file's mode.
    EXPECT_EQ(modo(fotos.path() + QStringLiteral("/5.jpg")), 0600);
    ASSERT_TRUE(emp.Leer(5, v));
    const QImage leida(v.rutaFoto);
    EXPECT_EQ(leida.size(), QSize(32, 24));
    // JPEG loses some precision, so the green is checked against a threshold and not against
    // exactly 255.
    EXPECT_GT(qGreen(leida.pixel(5, 5)), 200);

    // A new employee number gets FOTO_FMT's extension.
    ASSERT_EQ(cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTRAB = 6 WHERE NTRAB = 5")), 1);
    ASSERT_TRUE(emp.Leer(6, v));
    e = EmpleadoEdicion::desde(v);
    e.foto = leida;
    e.fotoNueva = true;
    // A folder shared with a group on purpose: the group's stations show it too.
    ASSERT_EQ(::chmod(QFile::encodeName(fotos.path()).constData(), 02770), 0);
    ASSERT_EQ(emp.Grabar(e), ResultadoGrabar::Grabado);
    EXPECT_FALSE(QImage(fotos.path() + QStringLiteral("/6.JPG")).isNull());
    // The folder mode 02770 lets the group write, so the photo gets read and write for owner and
    // group in spite of the 022 mask. Others still get nothing.
    EXPECT_EQ(modo(fotos.path() + QStringLiteral("/6.JPG")), 0660);
    EXPECT_TRUE(boxes().prompts().isEmpty());

    // No folder: the message, and the flag is cleared.
    RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), QString(), 0);
    e.fotoNueva = true;
    // A photo that cannot be stored does not undo the save: the record counts as saved and the
    // user gets a message.
    ASSERT_EQ(emp.Grabar(e), ResultadoGrabar::Grabado);
    EXPECT_FALSE(e.fotoNueva);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Error al guardar la fotografía. No existe el directorio de fotografías "
                                                      "menú Variables >> Parámetros del sistema, Reloj checador."));
}

// A company file made before these columns existed gets them and reads and saves as usual.
TEST_P(EmpleadoDb, OlderCompanyFileGetsTheNewColumns)
{
    // Takes the tables back to an old layout. One is recreated below with six columns, and the
    // other is left out so that the catalogue has to create it.
    ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [CATALOGO EMPLEADOS]")), 0);
    ASSERT_GE(cnn().execute(QStringLiteral("DROP TABLE [CATALOGO DATOS ADICIONALES]")), 0);
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [CATALOGO EMPLEADOS] (NTRAB INTEGER PRIMARY KEY, NNOM VARCHAR(60), "
                                           "NVIGENTE SMALLINT, NCCTO SMALLINT, NDEP SMALLINT, NDIASDESC VARCHAR(7))")),
              0);
    // The row goes in before the upgrade, so it has to live through the added columns and be read
    // without values of its own in them.
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NCCTO, NDEP, NDIASDESC) "
                                           "VALUES (8, 'A/B/C', 1, 1, 1, 'NNNNNSS')")),
              1);
    kv::schema::Catalogue& cat = kv::schema::catalogue();
    // The order matters: createAll adds the tables that do not exist, and addMissingColumns then
    // completes the employee table, which already does.
    ASSERT_TRUE(cat.createAll(cnn()));
    EXPECT_GT(cat.addMissingColumns(cnn()), 20);
    const QStringList cols = cat.existingColumns(cnn(), QStringLiteral("CATALOGO EMPLEADOS"));
    for (const char* c : {"SALDOHORAS", "RET_BLOQUEO", "NDATOS_ADICIONALES", "NMOD_FECHA", "FIRD", "NNTAR_FOLIO", "OPCDIAS"})
        EXPECT_TRUE(cols.contains(QString::fromLatin1(c), Qt::CaseInsensitive)) << c;
    EXPECT_TRUE(cat.tableExists(cnn(), QStringLiteral("CATALOGO DATOS ADICIONALES")));

    Empleado emp;
    emp.ahora = ahora;
    EmpleadoLeido v;
    ASSERT_TRUE(emp.Leer(8, v));
    // The added columns hold nothing for this employee, and the reader turns that into zeros
    // instead of failing.
    EXPECT_EQ(v.retNum, 0);
    EXPECT_EQ(v.adicionales, (std::array<int, 5>{}));
    EmpleadoEdicion e = EmpleadoEdicion::desde(v);
    e.retNum = {QStringLiteral("2"), true};
    ASSERT_EQ(emp.Grabar(e), ResultadoGrabar::Grabado);
    EXPECT_EQ(col(8, "RET_NUM").toInt(), 2);
    EXPECT_DOUBLE_EQ(col(8, "SaldoHoras").toDouble(), 0);
}

// The tests above are parameterised, so they run once the suite is instantiated for this fixture.
// Tests added to the file under the same fixture are picked up by this line.
KV_DB_TEST_SUITE(EmpleadoDb);
