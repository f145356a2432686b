// The pre-payroll period run on both engines: the employees of the payroll type with their day
// rows, their sorted concepts and warnings handed to a consumer, the period of zero days,
// cancelling, and the options written at the start and at the end.
#include "PrenominaFixture.h"
#include "controls/nConnection.h"
#include "attendance/SchemaAttendance.h"
#include "core/Insta.h"
#include "core/Registro.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/CorridaPrenomina.h"
#include "production/SchemaProduction.h"

#include <gtest/gtest.h>

namespace prenomina_corrida {

using namespace kv::payroll;

// Monday of the week the tests run on. Offsets 0 to 4 are the weekdays, 5 is Saturday and 6 is
// Sunday, 8 March.
const QDate kLunes(2026, 3, 2);

// Turns what the run hands over into plain strings and numbers keyed by employee. The rows and
// days arrive through pointers, so they are read inside the callback and nothing here refers to
// them later.
class Recolector : public ConsumidorPrenomina {
public:
    void empleado(const EmpleadoCorrida& e) override
    {
        QStringList l;
        // Four significant digits make the sevenths comparable as text: 5/6 prints as 0.8333 and
        // 1/6 as 0.1667.
        for (const auto& c : *e.conceptos) l << QStringLiteral("%1:%2").arg(c.Concepto).arg(c.Unidades, 0, 'g', 4);
        // Stored even when the employee has no concepts, so the keys of this map are the list of
        // employees handed over. The map of warnings gets a key only with the first warning.
        conceptos.insert(e.ntrab, l.join(QLatin1Char(' ')));
        for (const auto& a : e.avisos) avisos[e.ntrab] << a.Tipo;
        dias[e.ntrab] = int(e.dias->size());
        if (!e.dias->empty()) checadas[e.ntrab] = e.dias->front().ChecadasTexto;
    }
    // Called for a cancelled run too, with the flag set, but not for an empty period or a failed
    // start. That is how the tests tell those endings apart.
    void fin(const AvisosPrenomina&, const TotalesConcepto& t, bool c) override
    {
        terminada = true;
        cancelada = c;
        totales = int(t.filas().size());
    }
    bool cancelado() override { return cancelarYa; }

    QMap<long, QString> conceptos;
    QMap<long, QList<int>> avisos;
    QMap<long, int> dias;
    QMap<long, QString> checadas;
    bool terminada = false, cancelada = false, cancelarYa = false;
    int totales = 0;
};

class PrenominaCorrida : public kvtest::PrenominaDbTest {
protected:
    // The last column marks the rest days from Monday to Sunday: only Sunday is S here. The
    // payroll number is what places the employee in a payroll type, since no other column set here
    // does.
    void empleado(long ntrab, long nnomi, const QString& historia)
    {
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO, NVIGENTE, NIMSS_MOVTOS, NDIASDESC) "
                            "VALUES (?, ?, ?, 1, 1, 1, 1, ?, 'NNNNNNS')"),
             {qlonglong(ntrab), QStringLiteral("PEREZ/LOPEZ/EMPLEADO %1").arg(ntrab), qlonglong(nnomi), historia});
    }
    void dia(long ntrab, int i) { diaTrabajado(ntrab, kLunes.addDays(i)); }
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function. Without this
        // check the inserts below would run with no database ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // The four numbers are the concepts the tests expect: 1 for days worked, 2 for absences,
        // and 3 and 4 for the seventh day earned by each of them.
        semana10(kLunes, {"ICDIASLAB=1", "ICFALTAS=2", "DIAS_SEP=3", "FALTAS_SEP=4", "TURNO_POR=E"});
        const QString alta = altaEnero2020();
        empleado(11, 1001, alta);
        empleado(12, 1002, QString()); // no movement history
        empleado(21, 2001, alta);      // another payroll type
        // Monday to Friday get a row and Saturday does not, so Saturday becomes the one absence of
        // employee 11.
        for (int i = 0; i < 5; ++i) dia(11, i);
        dia(21, 0);
    }
    OpcionesPrenomina opciones()
    {
        OpcionesPrenomina o;
        o.tipoNomina = 1;
        return o;
    }
};

TEST_P(PrenominaCorrida, EmpleadosDelTipoConSusConceptos)
{
    Recolector r;
    CorridaPrenomina c(opciones());
    ASSERT_EQ(c.Reporte(r), CorridaPrenomina::Terminada);
    EXPECT_TRUE(r.terminada && !r.cancelada);
    // Employee 12 is handed over without concepts, while 21 is not handed over at all because of
    // his payroll type.
    EXPECT_EQ(r.conceptos.keys(), (QList<long> {11, 12}));
    // Five days worked, Saturday an absence; sevenths of the worked days and of the absence.
    EXPECT_EQ(r.conceptos.value(11).toStdString(), "1:5 2:1 3:0.8333 4:0.1667");
    EXPECT_TRUE(r.conceptos.value(12).isEmpty());
    EXPECT_EQ(r.avisos.value(12), (QList<int> {1})) << "no movement history";
    // The consumer gets all seven days of the week, although only five have a stored row.
    EXPECT_EQ(r.dias.value(11), 7);
    // One total for each of the four concepts; employee 12 adds none.
    EXPECT_EQ(r.totales, 4);
    // The options are written at the start and at the end.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("IGNORAFALTA")), QStringLiteral("0|6"));
    EXPECT_TRUE(RutinasAsistencia::RegisterGet(QStringLiteral("REP_PRENOM")).contains(QStringLiteral("|1|1|")));

    // A selection that leaves the first employee out.
    OpcionesPrenomina o = opciones();
    o.selEmpleado = QStringLiteral("12-20");
    Recolector s;
    CorridaPrenomina(o).Reporte(s);
    EXPECT_EQ(s.conceptos.keys(), (QList<long> {12}));
}

TEST_P(PrenominaCorrida, FaltasDeLaEmpresaDeNomina)
{
    // The payroll company in the selection brings its own absence concept for the seventh day.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NEMP = 7 WHERE NTRAB = 11"));
    // The key ends in the company number. Concept 41 must take the place of 4 for the seventh of
    // the absence, and the filter covers payroll number 1001.
    for (const char* r : {"EMPCONCF07=41", "EMPCONCF707=42", "EMPNOMIF07=1000-1999"}) {
        const QStringList p = QString::fromLatin1(r).split(QLatin1Char('='));
        RutinasAsistencia::RegisterPut(p[0], p[1]);
    }
    OpcionesPrenomina o = opciones();
    // The company's own concepts come in only when the selection names it, so setting the keys
    // alone would not be enough.
    o.selEmpresa = QStringLiteral("7");
    Recolector r;
    ASSERT_EQ(CorridaPrenomina(o).Reporte(r), CorridaPrenomina::Terminada);
    EXPECT_EQ(r.conceptos.value(11).toStdString(), "1:5 2:1 3:0.8333 41:0.1667");
    // Payrolls outside the company's filter keep the general concept.
    RutinasAsistencia::RegisterPut(QStringLiteral("EMPNOMIF07"), QStringLiteral("2000-2999"));
    Recolector s;
    CorridaPrenomina(o).Reporte(s);
    EXPECT_EQ(s.conceptos.value(11).toStdString(), "1:5 2:1 3:0.8333 4:0.1667");
}

// A stored payroll-type selection the run cannot read stops it by name before any employee is
// gone through: read as holding no payroll it would drop the company's concepts without a word.
TEST_P(PrenominaCorrida, UnaSeleccionGuardadaQueNoSeLeeDetieneLaCorridaPorSuNombre)
{
    const QString cola = QStringLiteral(", que no es una selección válida: escriba números o rangos separados por comas (por ejemplo "
                                        "1,3,5-12). La prenómina no se generó.");
    struct Caso {
        const char* clave;
        const char* texto;
        QString nombre;
    };
    const Caso casos[] = {
        {"EMPNOMIF07", "1000-1999,", QStringLiteral("EMPNOMIF07 (nóminas a las que se aplican los conceptos de faltas de la empresa de nómina)")},
        {"EMPNOMIS07", "1000;1999", QStringLiteral("EMPNOMIS07 (nóminas a las que se aplican los conceptos de días laborados de la empresa de nómina)")},
        {"IEXT_DEP", "1 2", QStringLiteral("IEXT_DEP (departamentos cuyas horas extras no requieren autorización)")},
    };
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IEXT_FIL"), 1));
    for (const Caso& c : casos) {
        // The settings live in two places: keys starting with EMP go through the register
        // functions and the rest through the company configuration. Each case must be written
        // where the run reads it.
        const bool registro = QByteArray(c.clave).startsWith("EMP");
        if (registro) RutinasAsistencia::RegisterPut(QString::fromLatin1(c.clave), QString::fromLatin1(c.texto));
        else ASSERT_TRUE(ConfigEmpresa().Grabar(QString::fromLatin1(c.clave), QString::fromLatin1(c.texto)));
        // Forces a fresh read, so that the run sees the value just stored and not one read
        // earlier.
        ConfigEmpresa().Leer(true);
        OpcionesPrenomina o = opciones();
        o.selEmpresa = QStringLiteral("7");
        // Prompts accumulate, and the comparison below expects exactly one, so those of the
        // previous case have to go first.
        boxes().clear();
        Recolector r;
        EXPECT_EQ(CorridaPrenomina(o).Reporte(r), CorridaPrenomina::Fallo) << c.clave;
        // The run must stop before the consumer hears anything: no employee and no closing call
        // either.
        EXPECT_TRUE(r.conceptos.isEmpty() && !r.terminada) << c.clave;
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El ajuste ") + c.nombre + QStringLiteral(" guarda \"")
                                                 + QString::fromLatin1(c.texto) + QLatin1Char('"') + cola})
            << c.clave;
        // Put right, the run goes.
        if (registro) RutinasAsistencia::RegisterPut(QString::fromLatin1(c.clave), QStringLiteral("1000-1999"));
        else ASSERT_TRUE(ConfigEmpresa().Grabar(QString::fromLatin1(c.clave), QStringLiteral("1,2")));
    }
    // The last correction in the loop is not followed by a read, so it is done here before the
    // final run.
    ConfigEmpresa().Leer(true);
    OpcionesPrenomina o = opciones();
    o.selEmpresa = QStringLiteral("7");
    Recolector r;
    EXPECT_EQ(CorridaPrenomina(o).Reporte(r), CorridaPrenomina::Terminada);
}

TEST_P(PrenominaCorrida, PeriodoSinDiasYCancelacion)
{
    OpcionesPrenomina o = opciones();
    // The start is Saturday the 7th and the end Wednesday the 4th, so the modified period holds no
    // day once it is applied.
    o.fechaInicial = kLunes.addDays(5);
    o.fechaFinal = kLunes.addDays(2);
    o.aplicarPeriodoModificado = true;
    Recolector r;
    EXPECT_EQ(CorridaPrenomina(o).Reporte(r), CorridaPrenomina::PeriodoVacio);
    // The user gets a message and the consumer gets no closing call, unlike with a cancelled run.
    EXPECT_FALSE(r.terminada);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().front(), QStringLiteral("Error en fechas del periodo modificado. Favor de cambiar fechas al periodo normal."));

    Recolector c;
    // Answers yes from the first time the run asks, so no employee is handed over, yet the closing
    // call still arrives with the cancelled flag.
    c.cancelarYa = true;
    EXPECT_EQ(CorridaPrenomina(opciones()).Reporte(c), CorridaPrenomina::Cancelada);
    EXPECT_TRUE(c.conceptos.isEmpty());
    EXPECT_TRUE(c.cancelada);
}

// The user's scripts run per employee after the sort: the per-day script once a day with the
// day's values, the end script once with the last day's.
TEST_P(PrenominaCorrida, ScriptsPorDiaYAlFinal)
{
    OpcionesPrenomina o = opciones();
    // The second line adds one to the shift so that the rest day gives a visible row: the expected
    // 76:1 means the shift is 0 on that day.
    o.codigoPorDia = QStringLiteral("IF DIATRABAJADO = 1 THEN AGREGA(77, 1, 0)\r\nIF ESDESCANSO = 1 THEN AGREGA(76, TURNO + 1, 0)");
    // The last day of the week is Sunday, so the condition holds once and gives a single 78:2.
    o.codigoDespuesEmpleado = QStringLiteral("IF ESDOMINGO = 1 THEN AGREGA(78, 2, 0)");
    Recolector r;
    ASSERT_EQ(CorridaPrenomina(o).Reporte(r), CorridaPrenomina::Terminada);
    // Script rows come after the sorted ones and are neither sorted nor merged: five separate
    // 77:1, then 76 from Sunday, then 78.
    EXPECT_EQ(r.conceptos.value(11).toStdString(), "1:5 2:1 3:0.8333 4:0.1667 77:1 77:1 77:1 77:1 77:1 76:1 78:2");
    // An employee without a movement history has no day values the scripts could act on.
    EXPECT_EQ(r.conceptos.value(12).toStdString(), "");
}

// The labour class the scripts see is the employee's own, not that of the row the run reads
// after his days (the next employee's, or none after the last one).
TEST_P(PrenominaCorrida, ClaseLaboralDelEmpleadoEnLosScripts)
{
    // Employee 13 is the last of the run, which covers the case with no next row; 11 covers the
    // case where another employee follows.
    empleado(13, 1003, altaEnero2020());
    for (int i = 0; i < 2; ++i) dia(13, i);
    // Each employee gets a different class, so a value taken from the wrong row is visible: 11
    // would show the 5 of employee 12 instead of his own 3.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCL = CASE NTRAB WHEN 11 THEN 3 WHEN 12 THEN 5 WHEN 13 THEN 4 ELSE 0 END"));
    OpcionesPrenomina o = opciones();
    o.codigoPorDia = QStringLiteral("IF DIATRABAJADO = 1 THEN AGREGA(79, NCL, 0)");
    Recolector r;
    ASSERT_EQ(CorridaPrenomina(o).Reporte(r), CorridaPrenomina::Terminada);
    EXPECT_EQ(r.conceptos.value(11).toStdString(), "1:5 2:1 3:0.8333 4:0.1667 79:3 79:3 79:3 79:3 79:3");
    // Only the script's rows matter here, one for each of his two days worked, and they stand at
    // the end because scripts run after the sort.
    EXPECT_TRUE(r.conceptos.value(13).endsWith(QStringLiteral("79:4 79:4"))) << r.conceptos.value(13).toStdString();
}

// Weeks run on the user's dates instead of the catalogue's at some installations.
TEST_P(PrenominaCorrida, FechasDelUsuarioPorEdicion)
{
    // Both values are global to the program, so they are put back at the end. The loop uses checks
    // that do not return on failure, which keeps the restoring lines reachable.
    const qint16 antes = Insta::swEmpresa;
    const QString nombre = Insta::CIANOM;
    const struct {
        int edicion;
        const char* empresa;
        int dias;
    } casos[] = {{0, "", 6}, {31, "", 3}, {0, "TRAVEN SA", 3}, {0, "OTRA SA", 6}};
    for (const auto& k : casos) {
        Insta::swEmpresa = qint16(k.edicion);
        Insta::CIANOM = QString::fromLatin1(k.empresa);
        OpcionesPrenomina o = opciones();
        o.fechaInicial = kLunes.addDays(1);
        o.fechaFinal = kLunes.addDays(3);
        Recolector r;
        CorridaPrenomina c(o);
        EXPECT_EQ(c.Reporte(r), CorridaPrenomina::Terminada) << k.edicion << k.empresa;
        EXPECT_EQ(r.dias.value(11), k.dias) << k.edicion << k.empresa;
        EXPECT_EQ(c.inicio(), kLunes.addDays(1)) << k.edicion << k.empresa;
    }
    Insta::swEmpresa = antes;
    Insta::CIANOM = nombre;
}

// A day row's own concepts reach the employee: lateness minutes of a late entry, a sanction day.
TEST_P(PrenominaCorrida, ConceptosDeLasFilas)
{
    for (const char* s : {"ICRETARDOM=61", "CSANCION=50"}) {
        const QStringList p = QString::fromLatin1(s).split(QLatin1Char('='));
        exec(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES (?, ?)"), {p[0], p[1]});
    }
    // The settings were inserted directly into the table, so the configuration has to be read
    // again before the run.
    ConfigEmpresa().Leer(true);
    // The punch is the time followed by one more digit, so 8301 is 08:30. The expected 30 minutes
    // are counted from 08:00.
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ENTRADA1 = 8301 WHERE REG_EMPCVE = 11 AND REG_FCH = ?"),
         {Sql::fechaParam(kLunes.addDays(1))});
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_esSan = 1 WHERE REG_EMPCVE = 11 AND REG_FCH = ?"),
         {Sql::fechaParam(kLunes.addDays(2))});
    Recolector r;
    ASSERT_EQ(CorridaPrenomina(opciones()).Reporte(r), CorridaPrenomina::Terminada);
    // Split into whole entries so that the search for 61:30 cannot be satisfied by a longer number
    // such as 61:300.
    const QStringList c = r.conceptos.value(11).split(QLatin1Char(' '));
    EXPECT_TRUE(c.contains(QStringLiteral("61:30"))) << r.conceptos.value(11).toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("50:1"))) << r.conceptos.value(11).toStdString();
}

// What some customer editions add to the run: piecework, captured movement documents and
// audit-log punches, vacation rosters, partial absences priced by department.
TEST_P(PrenominaCorrida, LecturasPorEdicion)
{
    // All the data for every edition is stored once, before the loop. What differs between the
    // runs is the edition number, so any difference in the result comes from it.
    for (const char* s : {"IP_ANIO=2026", "IGEANO=2026", "VACROLES=1", "RVAC_DISF=61", "CSANCION=5", "IC_FALTAP=150"}) {
        const QStringList p = QString::fromLatin1(s).split(QLatin1Char('='));
        exec(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES (?, ?)"), {p[0], p[1]});
    }
    ConfigEmpresa().Leer(true);
    RutinasAsistencia::RegisterPut(QStringLiteral("CONDESTAJO"), QStringLiteral("33"));
    // Piecework brings an amount and no units, which is why it is expected as 33:0; the amount is
    // what keeps such a row through the final sort.
    exec(QStringLiteral("INSERT INTO [HISTORICO DE DESTAJOS] (IPYEAR, IPTIPO, IPNO, ATRAB, GRUPO, LUNES_IMPO) VALUES (2026, 1, 10, 11, 1, 100)"));
    exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, NOMINA, TIPOMOV) VALUES (5, 'DOC', 40, 6)"));
    // The document points to movement 5, whose payroll concept is 40, and carries 2 units, hence
    // 40:2.
    exec(QStringLiteral("INSERT INTO [MOVIMIENTOS PRENOMINA] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, AUNSA, AINICIO) "
                        "VALUES (2026, 1, 10, 11, 5, 1, 2, ?)"),
         {Sql::fechaParam(kLunes)});
    // 8011 is 08:01 plus the extra digit; the edition that reads these punches must show 08:01 as
    // the text of the first day.
    exec(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Hora, Aud_FechaProc) "
                        "VALUES (11, ?, 1, 8011, ?)"),
         {Sql::fechaParam(QDateTime(kLunes, QTime(8, 1))), Sql::fechaParam(kLunes)});
    exec(QStringLiteral("INSERT INTO [ROLES DE VACACIONES] (ROLYEAR, ROLTIPO, ROLCLASELABORAL, ROLNUMERO, ROLPERIODOPAGO) "
                        "VALUES (2026, 1, 0, 3, 4)"));
    exec(QStringLiteral("INSERT INTO [REGISTRO DE ROLES VACACIONALES2] (RolEmpCve, RolYear, RolPeriodos, PeriodoClave, PeriodoRol, "
                        "PeriodoTipo, PeriodoComplemento, RolTipoNomina) VALUES (11, 2026, 1, 1, 3, 1, 2, 1)"));
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_esPar = 1 WHERE REG_EMPCVE = 11 AND REG_FCH = ?"),
         {Sql::fechaParam(kLunes.addDays(1))});
    // The 2 days stored here are the units expected under concept 150 for the edition that prices
    // partial absences.
    exec(QStringLiteral("INSERT INTO [REGISTRO FALTAS PARCIALES] (REG_EMPCVE, REG_FECHA, REG_Departamento, REG_Dias, REG_Tipo) "
                        "VALUES (11, ?, '01 02', 2, 'J')"),
         {Sql::fechaParam(kLunes.addDays(1))});
    exec(QStringLiteral("INSERT INTO [Tabulador por Departamento] (NTRAB, DEPARTAMENTO, SUELDO, DIASLABORABLES) VALUES (11, 2, 300, 6)"));
    // One edition reads its periods from the history of periods.
    exec(QStringLiteral("INSERT INTO [HISTORICO DE PERIODOS] (IPYEAR, IPMES, IPTIPO, IPNO, IPNOM, IPFECI, IPFECF) "
                        "VALUES (2026, 3, 1, 10, 'SEMANA 10', ?, ?)"),
         {Sql::fechaParam(kLunes), Sql::fechaParam(kLunes.addDays(6))});

    const qint16 antes = Insta::swEmpresa;
    const struct {
        // Edition 0 expects nothing extra although all the rows are there, which shows that the
        // readings depend on the edition and not on the data.
        int edicion;
        const char* agrega;  // concept:units the edition adds
        const char* checada; // the first day's punch text
    } casos[] = {
        {0, "", ""},
        {731, "33:0", ""},
        {751, "40:2", "08:01"},
        {121, "61:12 210:12", ""},
        {34, "150:2", ""},
    };
    for (const auto& k : casos) {
        Insta::swEmpresa = qint16(k.edicion);
        OpcionesPrenomina o = opciones();
        // Matches the payment period stored with the vacation roster above; the roster row is
        // found through it.
        o.periodoRolVacaciones = 4;
        Recolector r;
        EXPECT_EQ(CorridaPrenomina(o).Reporte(r), CorridaPrenomina::Terminada) << k.edicion;
        const QStringList conceptos = r.conceptos.value(11).split(QLatin1Char(' '));
        // Every possible addition is looked up for every edition, so one that leaks into an
        // edition it does not belong to fails as surely as a missing one.
        for (const char* c : {"33:0", "40:2", "61:12", "210:12", "150:2"}) {
            const bool esperado = QString::fromLatin1(k.agrega).split(QLatin1Char(' ')).contains(QString::fromLatin1(c));
            EXPECT_EQ(conceptos.contains(QString::fromLatin1(c)), esperado) << k.edicion << " " << c << " in "
                                                                             << r.conceptos.value(11).toStdString();
        }
        EXPECT_EQ(r.checadas.value(11), QString::fromLatin1(k.checada)) << k.edicion;
    }
    Insta::swEmpresa = antes;
}

// Rest days by employee: an employee resting every weekday is pointed out, and the run goes on.
TEST_P(PrenominaCorrida, EmpleadoSinDiasLaborables)
{
    // His payroll number belongs to another type, yet the message still names him: the check on
    // rest days covers more employees than the run hands over.
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NDIASDESC) VALUES (31, 'X', 3001, 'SSSSSSS')"));
    Recolector r;
    EXPECT_EQ(CorridaPrenomina(opciones()).Reporte(r), CorridaPrenomina::Terminada);
    ASSERT_EQ(boxes().prompts().size(), 1) << boxes().prompts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes().prompts().front().startsWith(
        QStringLiteral("Se ha detectado al empleado número 31 con todos los días de la semana como descansos.\r\n")));
    EXPECT_EQ(r.conceptos.keys(), (QList<long> {11, 12}));
}

// Needs no database: the dates of the catalogue's period and the user's go in, and the start, the
// end and the modified end come out.
TEST(PrenominaCorridaFechas, FechasDeLaCorrida)
{
    const QDate ini(2026, 3, 1), fin(2026, 3, 15);
    const struct {
        QDate usuarioIni, usuarioFin;
        bool aplicar;
        // The modified end is filled in whenever the user's end is earlier, even if it is not
        // applied: with the 10th against the 15th the run still ends on the 15th but reports the
        // 10th.
        QDate esperadoIni, esperadoFin, modificado;
    } casos[] = {
        {QDate(), QDate(), false, ini, fin, QDate()},
        {QDate(2026, 2, 25), fin, false, ini, fin, QDate()},                     // earlier start: the catalogue's
        {ini, QDate(2026, 3, 10), false, ini, fin, QDate(2026, 3, 10)},          // shorter, not applied
        {ini, QDate(2026, 3, 10), true, ini, QDate(2026, 3, 10), QDate(2026, 3, 10)},
        {QDate(2026, 3, 3), QDate(2026, 3, 18), false, QDate(2026, 3, 3), QDate(2026, 3, 18), QDate()}, // later end extends
    };
    for (const auto& k : casos) {
        OpcionesPrenomina o;
        o.fechaInicial = k.usuarioIni;
        o.fechaFinal = k.usuarioFin;
        o.aplicarPeriodoModificado = k.aplicar;
        // Left invalid on purpose, since a null modified date is the expected answer when the user
        // has not shortened the period.
        QDate i, f, m;
        CorridaPrenomina(o).fechasCorrida(ini, fin, i, f, m);
        EXPECT_EQ(i, k.esperadoIni) << k.usuarioIni.toString().toStdString();
        EXPECT_EQ(f, k.esperadoFin) << k.usuarioFin.toString().toStdString();
        EXPECT_EQ(m, k.modificado) << k.usuarioFin.toString().toStdString();
    }
}

// The parameterised tests above run only through this instantiation; the plain date test does not
// depend on it.
KV_DB_TEST_SUITE(PrenominaCorrida);

} // namespace prenomina_corrida
