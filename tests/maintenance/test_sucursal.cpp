/*
 * Tests the transfer between a company database and a branch's own database, in both directions:
 * productivity is pulled from the branch, and a day's attendance is pushed to it. The fixture
 * builds both databases on the engine under test, and the cases seed one side, run a
 * TraspasoSucursal, and read the other side back as short strings. Message boxes steer the runs:
 * answers are queued beforehand and prompts are compared afterwards, so a case must queue its Yes
 * before the call that asks. User, year, home directory and key file are process-wide state, which
 * is set before a case and put back after it.
 */
#include "common/BaseExterna.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/cParametrosMotor.h"
#include "maintenance/TraspasoSucursal.h"
#include "maintenance/UT_TRASPASOMERQA.h"
#include "test_respaldo_esquema.h"
#include "tests/common/TestDb.h"

#include <QTemporaryDir>

using kv::maintenance::AjustesSucursal;
using kv::maintenance::PeriodoSucursal;
using kv::maintenance::TraspasoSucursal;
using kvtest::Engine;

namespace {

// Monday 7 to Sunday 13 December 2026, period 5 of the weekly payroll.
const QDate suc_lunes(2026, 12, 7);
const QDate suc_miercoles(2026, 12, 9);
const QDate suc_sabado(2026, 12, 12);

// The new code gives the first half of the text and the stored code the second. The first half is
// coarser: new codes 6, 7 and 9 read "incapacidad" and 4 and 5 read "permiso c/s goce", while the
// stored half tells them apart. The joining word becomes "e" before "incapacidad". A stored code
// without a text, such as 42, drops the second half together with its "y".
TEST(SucursalChoques, TextosPorClase)
{
    struct Caso {
        int nuevo, guardado;
        const char* texto;
    };
    const Caso casos[] = {
        {8, 3, "El empleado 4 tiene falta por sanción y vacación"},
        {3, 2, "El empleado 4 tiene vacación y permiso especial"},
        {4, 5, "El empleado 4 tiene permiso c/s goce y permiso s/goce"},
        {5, 4, "El empleado 4 tiene permiso c/s goce y permiso c/goce"},
        {9, 6, "El empleado 4 tiene incapacidad e incapacidad por maternidad"},
        {6, 7, "El empleado 4 tiene incapacidad e incapacidad x accidente"},
        {7, 9, "El empleado 4 tiene incapacidad e incapacidad x maternidad"},
        {2, 8, "El empleado 4 tiene permiso especial y falta por sanción"},
        {3, 1, "El empleado 4 tiene vacación y falta"},
        {3, 42, "El empleado 4 tiene vacación"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(kv::maintenance::TextoChoqueFalta(4, c.nuevo, c.guardado), QString::fromUtf8(c.texto)) << c.nuevo << "/" << c.guardado;
}

// Holds the company connection from DbTest and, in m_fuera, a second database that plays the
// branch. m_ajustes describes how to reach that second database, and cases pass it to the transfer
// or alter a copy of it.
class SucursalTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        // An ASSERT or a skip inside the base SetUp returns only from that function, so its
        // outcome has to be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_home.isValid());
        // The old value is kept so TearDown can put it back, since the environment is shared by
        // the whole test process.
        m_homeAnterior = qgetenv("KRONVALE_HOME");
        qputenv("KRONVALE_HOME", QFile::encodeName(m_home.path()));
        // Saving the settings seals the password, so the key file is placed in the temporary
        // directory and goes away with it.
        Secrets::setKeyFile(m_home.filePath(QStringLiteral("kronvale.key")));
        kvtest::usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        // Period 5 of type 1 runs from 7 to 13 December, because the end is the start plus six
        // days. PeriodoSucursal::actual() has to find this row, and the productivity dates are
        // limited to its range.
        exec(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (1, 5, 'Semana 5', 12, ?, ?)"),
             {suc_lunes, suc_lunes.addDays(6)});
        // The period numbers of types 1 to 5 are zeroed first, so that type 1 is the sole one
        // among them left with a period selected.
        for (int t = 1; t <= 5; ++t) Usuario().SET_IPNO(t, 0);
        Usuario().SET_IPNO(1, 5);
        m_anioAnterior = ConfigEmpresa().IP_ANIO;
        // The year ends up in the key of the productivity rows, as in "11/70/5/2026", so it is
        // fixed here instead of depending on the configuration or the clock.
        ConfigEmpresa().IP_ANIO = 2026;

        // The branch's database: a file next to an SQLite company, a server database next to a
        // PostgreSQL one.
        if (GetParam() == Engine::Sqlite) {
            ASSERT_TRUE(m_fuera.crearSqlite(m_home.filePath(QStringLiteral("sucursal.db")))) << m_fuera.error().toStdString();
            m_ajustes.base = m_fuera.archivo;
        } else {
            // Here the server, user and password are filled in too. On SQLite they stay empty, and
            // an empty server with a path in base is what leads the transfer to a file.
            ASSERT_TRUE(m_fuera.crearPostgres()) << m_fuera.error().toStdString();
            m_ajustes.servidor = m_fuera.servidor;
            m_ajustes.base = m_fuera.baseDatos;
            m_ajustes.usuario = m_fuera.usuario;
            m_ajustes.password = m_fuera.password;
        }
        m_ajustes.sucursal = QStringLiteral("3");
        // The primary key of FALTAS allows one code per branch, employee and date. A second reason
        // for the same day therefore meets the stored one, which is the clash the messages report,
        // and a repeated push has to remove its earlier rows first.
        for (const char* ddl :
             {"CREATE TABLE ASISTENCIAS (FECHA TIMESTAMP, EMPLEADO INTEGER, PRODUCTIVIDAD DOUBLE PRECISION, CASTIGO DOUBLE PRECISION, "
              "NUMNOMINA INTEGER)",
              "CREATE TABLE lector_asistencias (SUCURSAL INTEGER, EMPLEADO INTEGER, FECHA TIMESTAMP, HORA VARCHAR(5), ENTSAL VARCHAR(1))",
              "CREATE TABLE FALTAS (Sucursal INTEGER, Empleado INTEGER, NumNomina INTEGER, Registro INTEGER, Fecha TIMESTAMP, "
              "Tipo_Afiliacion INTEGER, Fecha_Limite TIMESTAMP, Folio VARCHAR(10), Tipo_Falta INTEGER, SwCastigada VARCHAR(1), "
              "PeriodoCastigo INTEGER, NumNominaCastigo INTEGER, SwFaltaDev VARCHAR(1), swInvalidaCast VARCHAR(1), "
              "PRIMARY KEY (Sucursal, Empleado, Fecha))"})
            ASSERT_GE(m_fuera.c.execute(QString::fromLatin1(ddl)), 0) << m_fuera.error().toStdString();
    }
    // GoogleTest runs TearDown even after a skip, when none of this state was set and there is
    // nothing to restore. The shared state is put back before the base class tears down the
    // connection.
    void TearDown() override
    {
        if (!IsSkipped()) {
            Usuario().USUARIO_CLOSE();
            ConfigEmpresa().IP_ANIO = m_anioAnterior;
            Secrets::setKeyFile(QString());
            qputenv("KRONVALE_HOME", m_homeAnterior);
        }
        kvtest::DbTest::TearDown();
    }
    // A negative result means failure, and zero is accepted because a statement may affect no
    // rows. The ASSERT needs a void function and returns only from this helper, so the case is
    // marked failed but carries on.
    void exec(const QString& sql, const QVariantList& params = {})
    {
        ASSERT_GE(cnn().execute(sql, params), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
    }
    void fuera(const QString& sql, const QVariantList& params)
    {
        ASSERT_GE(m_fuera.c.execute(sql, params), 0) << sql.toStdString() << " : " << m_fuera.error().toStdString();
    }
    // An employee of branch 3 hired in 2020 with Saturday and Sunday off.
    void empleado(long ntrab, const QVariantMap& extra = {})
    {
        // NDIASDESC has one letter per weekday starting on Monday, with S for a rest day:
        // "NNNNNSS" rests on Saturday and Sunday. MOVTOS is a letter followed by a date as ddmmyy,
        // so "A010120" is a hire on 1 January 2020.
        QVariantMap v{{QStringLiteral("NTRAB"), qlonglong(ntrab)}, {QStringLiteral("NNOM"), QStringLiteral("EMPLEADO %1").arg(ntrab)},
                      {QStringLiteral("NVIGENTE"), 1},             {QStringLiteral("NNOMI"), 1},
                      {QStringLiteral("NCCTO"), 2},                {QStringLiteral("NDEP"), 4},
                      {QStringLiteral("NTURNO"), 1},               {QStringLiteral("NEMP"), 3},
                      {QStringLiteral("MOVTOS"), QStringLiteral("A010120")},
                      {QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNSS")}};
        // Entries in extra replace a default with the same column name or add a new column, so a
        // case states only what differs.
        for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
        QStringList cols, marks;
        QVariantList vals;
        // Names, marks and values are filled in one pass over the map, which keeps the three lists
        // in the same order. The column names go into the statement as text while the values are
        // bound.
        for (auto it = v.begin(); it != v.end(); ++it) {
            cols << it.key();
            marks << QStringLiteral("?");
            vals << it.value();
        }
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             vals);
    }
    // A day row: the entry as HHMM (0 none) and the day's flags.
    void dia(long ntrab, const QDate& d, int entrada, int vac = 0, int inc = 0, int per = 0, int san = 0)
    {
        // An entry of 705 is stored as 7051, and the push is expected to turn that into "07:05".
        // Zero stays zero, so that "no entry" isn't turned into 1.
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2, REG_ESVAC, "
                            "REG_ESINC, REG_ESPER, REG_ESSAN) VALUES (?, ?, 1, ?, 0, ?, ?, ?, ?)"),
             {d, qlonglong(ntrab), entrada ? entrada * 10 + 1 : 0, vac, inc, per, san});
    }
    // FALTAS rows as "employee:code", and first entries as "employee hh:mm E", in key order.
    QStringList faltas(const QDate& d)
    {
        // Period and branch are checked on each row rather than returned, so rows a case seeds by
        // hand must also carry period 5 and branch 3. EXPECT is used because an ASSERT can't
        // return from a function that yields a value.
        QStringList out;
        nRecordset rs = m_fuera.c.open(QStringLiteral("SELECT Empleado, Tipo_Falta, NumNomina, Sucursal FROM FALTAS WHERE Fecha = ? "
                                                      "ORDER BY Empleado"),
                                       {d});
        for (; rs.ok() && !rs.eof(); rs.moveNext()) {
            EXPECT_EQ(rs.toLong(QStringLiteral("NumNomina")), 5);
            EXPECT_EQ(rs.toLong(QStringLiteral("Sucursal")), 3);
            out << QStringLiteral("%1:%2").arg(rs.toLong(QStringLiteral("Empleado"))).arg(rs.toLong(QStringLiteral("Tipo_Falta")));
        }
        return out;
    }
    QStringList entradas(const QDate& d)
    {
        QStringList out;
        nRecordset rs = m_fuera.c.open(QStringLiteral("SELECT EMPLEADO, HORA, ENTSAL FROM lector_asistencias WHERE FECHA = ? AND SUCURSAL = 3 "
                                                      "ORDER BY EMPLEADO"),
                                       {d});
        for (; rs.ok() && !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3").arg(rs.toLong(QStringLiteral("EMPLEADO"))).arg(rs.text(QStringLiteral("HORA")), rs.text(QStringLiteral("ENTSAL")));
        return out;
    }
    // Prod rows as "employee/concept/period: days amount cc dep".
    QStringList productividad()
    {
        QStringList out;
        // There is no filter, so stray rows of other periods or years would show up in the
        // comparison. Sorting by concept first puts the 70 rows ahead of the 139 rows.
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [PRODUCTIVIDAD] ORDER BY PROD_CONCEPTO, PROD_EMPCVE"));
        for (; rs.ok() && !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1/%2/%3/%4: %5 %6 %7 %8")
                       .arg(rs.toLong(QStringLiteral("PROD_EMPCVE")))
                       .arg(rs.toLong(QStringLiteral("PROD_CONCEPTO")))
                       .arg(rs.toLong(QStringLiteral("PROD_NUMNOMINA")))
                       .arg(rs.toLong(QStringLiteral("PROD_ANIO")))
                       .arg(rs.toDouble(QStringLiteral("PROD_DIAS")))
                       .arg(rs.toDouble(QStringLiteral("PROD_IMPO")))
                       .arg(rs.toLong(QStringLiteral("PROD_CCTO")))
                       .arg(rs.toLong(QStringLiteral("PROD_DEP")));
        return out;
    }

    // Declared before m_fuera and so destroyed after it, because on SQLite the branch's database
    // file lives in this directory.
    QTemporaryDir m_home;
    QByteArray m_homeAnterior;
    int m_anioAnterior = 0;
    kvtest::BaseExterna m_fuera;
    AjustesSucursal m_ajustes;
};

// Six days worked are credited as seven, while the amount stays the plain sum: employee 12 gets 7
// days but 6 x 10.25 = 61.5. Five days stay five and seven stay seven. Only employee 11 is in the
// catalogue, so the rows of 12 and 13 carry cost centre and department 0.
TEST_P(SucursalTest, ProductividadDelPeriodoSeisDiasPaganSiete)
{
    empleado(11);
    // Employee 11: 5 days, 12: 6 days, 13: 7 days; 12 also has two penalty days and a day of the
    // week before, which the period leaves out.
    const std::pair<long, int> dias[] = {{11, 5}, {12, 6}, {13, 7}};
    for (const auto& [e, n] : dias)
        for (int i = 0; i < n; ++i)
            fuera(QStringLiteral("INSERT INTO ASISTENCIAS (FECHA, EMPLEADO, PRODUCTIVIDAD, CASTIGO, NUMNOMINA) VALUES (?, ?, ?, ?, 5)"),
                  {suc_lunes.addDays(i), qlonglong(e), 10.25, (e == 12 && i < 2) ? 3.5 : 0.0});
    // This row carries period number 5 but is dated 6 December, so the number alone would let it
    // in and the date range must keep it out. Its 99s would be obvious in the totals.
    fuera(QStringLiteral("INSERT INTO ASISTENCIAS (FECHA, EMPLEADO, PRODUCTIVIDAD, CASTIGO, NUMNOMINA) VALUES (?, 12, 99, 99, 5)"),
          {suc_lunes.addDays(-1)});

    TraspasoSucursal t(PeriodoSucursal::actual());
    ASSERT_TRUE(t.periodo().hallado);
    // No to the question: nothing is written.
    TraspasoSucursal::ResultadoProd r = t.TraspasaProd(m_ajustes);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(productividad().isEmpty());

    // Concept 70 is productivity and 139 the penalty. The penalty row counts the days with a
    // penalty as they are, so employee 12 has 2 days and 2 x 3.5 = 7.
    const QStringList esperadas = {QStringLiteral("11/70/5/2026: 5 51.25 2 4"), QStringLiteral("12/70/5/2026: 7 61.5 0 0"),
                                   QStringLiteral("13/70/5/2026: 7 71.75 0 0"), QStringLiteral("12/139/5/2026: 2 7 0 0")};
    for (int vez = 0; vez < 2; ++vez) {
        boxes().clear();
        boxes().queue(kv::vbYes);
        r = t.TraspasaProd(m_ajustes);
        ASSERT_TRUE(r.ok) << vez;
        EXPECT_EQ(r.renglones, 4);
        // Pulled twice, one set of rows.
        EXPECT_EQ(productividad(), esperadas) << productividad().join(QLatin1Char('\n')).toStdString();
        // The total uses credited days, 5 + 7 + 7 = 19, and not the 18 worked. The amount is 51.25
        // + 61.5 + 71.75 = 184.5.
        EXPECT_EQ(r.resumen.diasProd, 19);
        EXPECT_DOUBLE_EQ(r.resumen.importeProd, 184.5);
        EXPECT_EQ(r.resumen.diasCastigo, 2);
        EXPECT_DOUBLE_EQ(r.resumen.importeCastigo, 7);
        EXPECT_EQ(boxes().prompts().last(), QStringLiteral("El traspaso de productividad finalizó correctamente."));
    }
    // The same totals are computed again from the stored rows, so the summary returned by the pull
    // and the one read later must agree.
    const kv::maintenance::ResumenProductividad g = kv::maintenance::ResumenProductividad::leer(t.periodo());
    EXPECT_EQ(g.diasProd, 19);
    EXPECT_DOUBLE_EQ(g.importeProd, 184.5);
    EXPECT_EQ(g.diasCastigo, 2);
}

// Each employee stands for one way of deciding the day's code, and the expected list holds one
// code per absent employee. Employee 2 has an entry and goes to lector_asistencias instead.
// Employees 20, 21 and 22 must leave no row at all.
TEST_P(SucursalTest, AsistenciaDelDiaEntradasFaltasYChoques)
{
    // The kind of movement decides, not its key: kind 4 makes employee 6 a special permit, code 2,
    // while kind 7 leaves employee 7 as a plain absence, code 1.
    exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (Clave, Nombre, TIPOMOV) VALUES (20, 'PERMISO ESPECIAL', 4)"));
    exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (Clave, Nombre, TIPOMOV) VALUES (21, 'OMISION', 7)"));
    for (long e = 1; e <= 10; ++e) empleado(e);
    empleado(20, {{QStringLiteral("NNOVALIDAR"), 1}});                       // exempt from punching
    empleado(21, {{QStringLiteral("NEMP"), 4}});                             // another branch
    empleado(22, {{QStringLiteral("MOVTOS"), QStringLiteral("B011126A010120")}}); // terminated in November
    // 1: no day row, absent. 2: in at 07:05. 3: vacation and sanction. 4: incapacity of type 1.
    // 5: permit with pay. 6: special permit by incidence, no day row. 7: an incidence of another
    // kind and no row. 8: day row without entry. 9 and 10: no day row.
    dia(2, suc_miercoles, 705);
    dia(3, suc_miercoles, 0, 1, 0, 0, 1);
    dia(4, suc_miercoles, 0, 0, 1);
    dia(5, suc_miercoles, 0, 0, 0, 1);
    dia(8, suc_miercoles, 0);
    // Employee 4 has two incapacity records, from 17 November with type 3 and from 7 December with
    // type 1. The later one has to win, which gives code 9.
    exec(QStringLiteral("INSERT INTO [REGISTRO VACACIONES] (REG_EMPCVE, REG_Fecha, REG_FechaApli, REG_TipoMovto, REG_TIPOINC) "
                        "VALUES (4, ?, ?, 1, 3)"),
         {suc_lunes.addDays(-20), suc_lunes.addDays(-20)});
    exec(QStringLiteral("INSERT INTO [REGISTRO VACACIONES] (REG_EMPCVE, REG_Fecha, REG_FechaApli, REG_TipoMovto, REG_TIPOINC) "
                        "VALUES (4, ?, ?, 1, 1)"),
         {suc_lunes, suc_lunes});
    // The day row only says there is a permit; this record gives its kind. Kind 2 becomes code 4,
    // the permit with pay.
    exec(QStringLiteral("INSERT INTO [REGISTRO PERMISOS] (REG_EMPCVE, REG_Fecha, REG_TipoMovto) VALUES (5, ?, 2)"), {suc_miercoles});
    exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_CONCVE, INC_REG) VALUES (6, ?, 20, 1)"), {suc_miercoles});
    exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_CONCVE, INC_REG) VALUES (7, ?, 21, 1)"), {suc_miercoles});
    // What an earlier push of the day left, and a row of another day that stays.
    fuera(QStringLiteral("INSERT INTO lector_asistencias (SUCURSAL, EMPLEADO, FECHA, HORA, ENTSAL) VALUES (3, 10, ?, '09:00', 'E')"),
          {suc_miercoles});
    // Dated Monday, it shows that the clean-up before a push is limited to the day being pushed.
    // The 09:00 entry above is on Wednesday and must go, although employee 10 has no new entry to
    // overwrite it.
    fuera(QStringLiteral("INSERT INTO FALTAS (Sucursal, Empleado, NumNomina, Registro, Fecha, Tipo_Falta) VALUES (3, 10, 5, 1, ?, 1)"),
          {suc_lunes});

    // Employee 3 keeps 3, the vacation stored first; the sanction that follows raises the message
    // and doesn't replace it.
    const QStringList esperadas = {QStringLiteral("1:1"), QStringLiteral("3:3"), QStringLiteral("4:9"), QStringLiteral("5:4"),
                                   QStringLiteral("6:2"), QStringLiteral("7:1"), QStringLiteral("8:1"), QStringLiteral("9:1"), QStringLiteral("10:1")};
    TraspasoSucursal t(PeriodoSucursal::actual());
    for (int vez = 0; vez < 2; ++vez) {
        boxes().clear();
        boxes().queue(kv::vbYes);
        QList<long> contados;
        // The callback fires once per employee read, whether or not a row results. The count is
        // 12: employees 1 to 10, the exempt 20 and the terminated 22, but not 21 of branch 4.
        const TraspasoSucursal::ResultadoAsistencia r =
            t.TraspasaAsistencia(m_ajustes, suc_miercoles, nullptr, [&](long n) { contados << n; });
        ASSERT_TRUE(r.ok) << vez;
        EXPECT_EQ(r.leidos, 12); // branch 3's employees, the terminated one included
        EXPECT_EQ(contados.size(), 12);
        // Pushed twice, one set of rows.
        EXPECT_EQ(faltas(suc_miercoles), esperadas) << faltas(suc_miercoles).join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(entradas(suc_miercoles), QStringList{QStringLiteral("2 07:05 E")});
        EXPECT_EQ(faltas(suc_lunes), QStringList{QStringLiteral("10:1")});
        // The sanction meets the vacation already stored.
        EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("El empleado 3 tiene falta por sanción y vacación")))
            << boxes().prompts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(boxes().prompts().last(), QStringLiteral("El proceso terminó exitosamente."));
    }
    // The settings went back, the password sealed.
    const QString guardada = RutinasAsistencia::RegisterGet(QStringLiteral("TRAS_PASS"), 0).trimmed();
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("TRAS_SUC"), 0).trimmed(), QStringLiteral("3"));
    // On SQLite the password is empty, so there is nothing to seal and this part applies to the
    // server engine.
    if (!m_ajustes.password.isEmpty()) {
        EXPECT_TRUE(Secrets::isSealed(guardada));
        EXPECT_FALSE(guardada.contains(m_ajustes.password));
    }
    // Reading the settings back must open the seal and return the same password that was handed to
    // the transfer.
    EXPECT_EQ(AjustesSucursal::leer().password, m_ajustes.password);
    EXPECT_EQ(AjustesSucursal::leer().base, m_ajustes.base);
}

TEST_P(SucursalTest, DescansoYFestivoNoSonFaltas)
{
    // Rest days by the employee's own week.
    cParametrosMotor par = cParametrosMotor::actuales();
    // With "E" the rest days come from the employee's NDIASDESC. The parameters are set through a
    // static function, so the transfer picks them up without receiving them as an argument.
    par.TURNO_POR = QStringLiteral("E");
    cParametrosMotor::fijar(par);
    empleado(1);
    empleado(2, {{QStringLiteral("NDIASDESC"), QStringLiteral("NNSNNNN")}}); // rests on Wednesday
    exec(QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (FECHA, DESCRIPCION, Opcion) VALUES (?, 'FESTIVO', 0)"), {suc_lunes});
    struct Caso {
        QDate dia;
        QStringList faltas;
    };
    // On Wednesday employee 2 rests and only 1 is absent; on Saturday it is the other way round,
    // since "NNSNNNN" makes Saturday a working day. Tuesday is the control, when neither a holiday
    // nor a rest day applies and both are absent.
    const Caso casos[] = {
        {suc_lunes, {}},                                                  // holiday
        {suc_miercoles, {QStringLiteral("1:1")}},                         // employee 2's rest day
        {suc_sabado, {QStringLiteral("2:1")}},                            // employee 1's rest day
        {suc_lunes.addDays(1), {QStringLiteral("1:1"), QStringLiteral("2:1")}},
    };
    TraspasoSucursal t(PeriodoSucursal::actual());
    for (const Caso& c : casos) {
        boxes().queue(kv::vbYes);
        EXPECT_TRUE(t.TraspasaAsistencia(m_ajustes, c.dia).ok) << c.dia.toString().toStdString();
        EXPECT_EQ(faltas(c.dia), c.faltas) << c.dia.toString().toStdString();
    }
    cParametrosMotor::olvidar();
}

// A cancel request is noticed between employees and has to be confirmed. What was already pushed
// stays in the branch, and the settings are saved as after a full run.
TEST_P(SucursalTest, CancelarTerminaYGuardaLosAjustes)
{
    for (long e = 1; e <= 4; ++e) empleado(e);
    TraspasoSucursal t(PeriodoSucursal::actual());
    // If this stale request were honoured, it could use up the queued No too early, and the run
    // would stop before the second employee.
    std::atomic<bool> cancelar{true}; // a request from before the run is forgotten
    // Start; cancel after the first employee: No goes on, and after the second Yes stops.
    boxes().queue(kv::vbYes);
    boxes().queue(kv::vbNo);
    boxes().queue(kv::vbYes);
    // The callback raises the flag after employees 1 and 2. The first question takes the No and
    // the second the Yes, so two employees are read and 3 and 4 get no row.
    const TraspasoSucursal::ResultadoAsistencia r =
        t.TraspasaAsistencia(m_ajustes, suc_miercoles, &cancelar, [&](long n) { cancelar = n <= 2; });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.leidos, 2);
    EXPECT_EQ(faltas(suc_miercoles), (QStringList{QStringLiteral("1:1"), QStringLiteral("2:1")}));
    // The four prompts are the start question, two cancel questions and the closing message, which
    // is why index 1 is the first cancel question.
    ASSERT_GE(boxes().prompts().size(), 4);
    EXPECT_EQ(boxes().prompts()[1], QStringLiteral("¿Desea cancelar el proceso de pase de información?"));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso cancelado."));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("TRAS_BD"), 0).trimmed(), m_ajustes.base);

    // No to the start question: nothing runs and nothing is saved.
    exec(QStringLiteral("DELETE FROM REGISTRO"));
    boxes().clear();
    EXPECT_FALSE(t.TraspasaAsistencia(m_ajustes, suc_lunes.addDays(1)).ok);
    EXPECT_TRUE(faltas(suc_lunes.addDays(1)).isEmpty());
    EXPECT_TRUE(RutinasAsistencia::RegisterGet(QStringLiteral("TRAS_BD"), 0).trimmed().isEmpty());
}

// The clean-up before a push must follow the user's rights, not just branch and date. Employee 1's
// code 8 is replaced by 1, while employee 2, in department 2, is out of this user's reach and
// keeps 8.
TEST_P(SucursalTest, UnUsuarioRestringidoSoloRehaceASusEmpleados)
{
    empleado(1, {{QStringLiteral("NCCTO"), 1}, {QStringLiteral("NDEP"), 1}});
    empleado(2, {{QStringLiteral("NCCTO"), 1}, {QStringLiteral("NDEP"), 2}});
    // An earlier push of the whole branch.
    for (int e : {1, 2})
        fuera(QStringLiteral("INSERT INTO FALTAS (Sucursal, Empleado, NumNomina, Registro, Fecha, Tipo_Falta) VALUES (3, ?, 5, 1, ?, 8)"),
              {e, suc_miercoles});
    // The supervisor of cost centre 01 01 handles employee 1 only; employee 2's row stays.
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    // The period is selected again after the change of user, before PeriodoSucursal::actual()
    // reads it.
    Usuario().SET_IPNO(1, 5);
    TraspasoSucursal t(PeriodoSucursal::actual());
    boxes().queue(kv::vbYes);
    const TraspasoSucursal::ResultadoAsistencia r = t.TraspasaAsistencia(m_ajustes, suc_miercoles);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.leidos, 1);
    EXPECT_EQ(faltas(suc_miercoles), (QStringList{QStringLiteral("1:1"), QStringLiteral("2:8")}));
}

TEST_P(SucursalTest, SinConexionNoSeHaceNada)
{
    empleado(1);
    AjustesSucursal a = m_ajustes;
    a.servidor.clear();
    // The directory "no" doesn't exist, so SQLite can't create the file and opening fails. With
    // the server cleared, the same path is tried whichever engine the case runs on.
    a.base = m_home.filePath(QStringLiteral("no/existe.db"));
    TraspasoSucursal t(PeriodoSucursal::actual());
    EXPECT_FALSE(t.TraspasaProd(a).ok);
    // The pull connects before it asks for confirmation, so the error is the single box shown.
    EXPECT_EQ(boxes().titles(), QStringList{QStringLiteral("Error de conexión")}); // asked nothing
    boxes().clear();
    // The attendance push has its own start question, and the Yes lets it go on as far as the
    // connection.
    boxes().queue(kv::vbYes);
    EXPECT_FALSE(t.TraspasaAsistencia(a, suc_miercoles).ok);
    EXPECT_EQ(boxes().titles().last(), QStringLiteral("Error de conexión"));
    EXPECT_TRUE(productividad().isEmpty());
}

TEST_P(SucursalTest, SucursalQueNoEsUnNumeroNoLlegaALaSentencia)
{
    empleado(1);
    TraspasoSucursal t(PeriodoSucursal::actual());
    // Besides plain text, the list has values that would still be valid inside an SQL condition:
    // "3 OR 1=1" would match any branch and "1-9" would be worked out as -8.
    for (const char* s : {"", "3 OR 1=1", "1-9", "x"}) {
        AjustesSucursal a = m_ajustes;
        a.sucursal = QString::fromLatin1(s);
        boxes().clear();
        // With a Yes waiting, the run can't end merely because the start question was refused; the
        // expected prompt shows that the branch value stopped it.
        boxes().queue(kv::vbYes);
        EXPECT_FALSE(t.TraspasaAsistencia(a, suc_miercoles).ok) << s;
        EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Indique el número de la sucursal.")) << s;
    }
    EXPECT_TRUE(faltas(suc_miercoles).isEmpty());
}

TEST_P(SucursalTest, VentanaMuestraElPeriodoYLosAjustes)
{
    m_ajustes.password = QStringLiteral("s3creta");
    ASSERT_TRUE(m_ajustes.grabar());
    // A password stored in clear before sealing still reads.
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("TRAS_USU"), QStringLiteral("lector"), 0));
    // The period 4 row must stay out of the grid, or the days would read 16 instead of 7. The
    // amount 100.005 is there to show the rounding: half a cent goes up, to 100.01.
    exec(QStringLiteral("INSERT INTO [PRODUCTIVIDAD] (PROD_NUMNOMINA, PROD_ANIO, PROD_EMPCVE, PROD_CONCEPTO, PROD_DIAS, PROD_IMPO) "
                        "VALUES (5, 2026, 1, 70, 7, 100.005), (5, 2026, 1, 139, 1, 2.5), (4, 2026, 1, 70, 9, 9)"));
    // The window is built after the settings and rows are stored, since the checks that follow
    // expect its fields and grid to be filled from the start.
    UT_TRASPASOMERQA w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Respaldo de información"));
    EXPECT_EQ(w.lblCaption->Caption(), QStringLiteral("Leer productividad"));
    EXPECT_EQ(w.lblSemana->Caption(), QStringLiteral("Semana 5"));
    EXPECT_EQ(w.nText2[UT_TRASPASOMERQA::TxtPeriodo]->Text().toString(), QStringLiteral("Semana 5"));
    nText* fecha = w.nText2[UT_TRASPASOMERQA::TxtFecha];
    // One date per day of the period, counted from 1: index 1 is Monday the 7th and index 7 is
    // Sunday the 13th.
    ASSERT_EQ(fecha->ListCount(), 7);
    EXPECT_EQ(fecha->ListIndex(), 1);
    EXPECT_EQ(fecha->ItemData(7).toDate(), suc_lunes.addDays(6));
    EXPECT_EQ(w.ntext1[UT_TRASPASOMERQA::TxtPass]->Text().toString(), QStringLiteral("s3creta"));
    EXPECT_EQ(w.ntext1[UT_TRASPASOMERQA::TxtUsuario]->Text().toString(), QStringLiteral("lector"));
    EXPECT_EQ(w.nText2[UT_TRASPASOMERQA::TxtSucursal]->Text().toString(), QStringLiteral("3"));
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 1).toString(), QStringLiteral("Productividad"));
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 2).toString(), QStringLiteral("7"));
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 3).toString(), QStringLiteral("100.01"));
    EXPECT_EQ(w.nGrid1->TextMatrix(2, 1).toString(), QStringLiteral("Castigo de productividad"));
    EXPECT_EQ(w.nGrid1->TextMatrix(2, 3).toString(), QStringLiteral("2.50"));

    // The push from the second tab, with the window's fields; the button is a cancel meanwhile.
    empleado(1);
    // User and password were overwritten with sample values above, so the branch's real ones go
    // back in before connecting. The remaining settings are those the window loaded.
    w.ntext1[UT_TRASPASOMERQA::TxtUsuario]->setText(m_fuera.usuario);
    w.ntext1[UT_TRASPASOMERQA::TxtPass]->setText(m_fuera.password);
    // Index 3 is Wednesday the 9th, the date looked up in FALTAS afterwards.
    fecha->setListIndex(3);
    // The same button serves both tabs, so the selected tab decides that the click pushes
    // attendance instead of pulling productivity.
    w.nTabStrip1->setTabSelected(UT_TRASPASOMERQA::TabAsistencia);
    boxes().queue(kv::vbYes);
    // The call returns when the push is over, so the rows can be checked right away and the window
    // must be idle again with its close button enabled.
    w.Command1_Click(UT_TRASPASOMERQA::CmdGenerar);
    EXPECT_EQ(faltas(suc_miercoles), QStringList{QStringLiteral("1:1")}) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.nLabel4->Caption(), QStringLiteral("1"));
    EXPECT_FALSE(w.ejecutando());
    EXPECT_TRUE(w.Command1[UT_TRASPASOMERQA::CmdCerrar]->isEnabled());
}

// The TEST_P cases need this instantiation to run; it supplies the engine that SetUp reads through
// GetParam(). The plain TEST on the clash texts uses no database and doesn't depend on it.
KV_DB_TEST_SUITE(SucursalTest);

} // namespace
