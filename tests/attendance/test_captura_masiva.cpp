// Mass capture of movements: the three routines (replace, source of the hour, lunch-free days,
// canteen) as tables of cases, the shift a day row gets, the list, and an employee that fails
// half-way or a run cancelled between employees.
#include "test_captura_masiva_fixture.h"

#include "attendance/CapturaMasiva.h"
#include "attendance/PRO_CAPASISTENCIA.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nText.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/cParametrosMotor.h"
#include "common/Teclea.h"

#include <QApplication>
#include <QTest>

#include <QHash>

namespace cmtest {

using namespace CapturaMasiva;
using kvtest::CmAud;

const QDate cmLunes(2024, 5, 20);

class CapturaMasivaTest : public kvtest::MovimientosTest {
protected:
    QList<Empleado> uno(long emp, int turnoEmp = 1) { return {{emp, QStringLiteral("E"), turnoEmp, 1, 1, 0}}; }
};

// One day, one employee: the row before, the options, the row after and the audit rows.
struct CmCaso {
    const char* nombre;
    int modo;
    const char* antes; // "" no row
    int hora;          // -1 blank
    int tipo;
    int fuente;
    bool reemplazar;
    bool comedor;
    int comida;
    const char* despues; // REG_ENTRADA1 REG_SALIDA1 REG_ENTRADA2 REG_SALIDA2 REG_COM1 REG_COM2 REG_COM3
    QList<CmAud> aud;
    int turnoEmp = 1;
};

TEST_P(CapturaMasivaTest, RoutinesAsTableOfCases)
{
    const QString cols = QStringLiteral("REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2, REG_COM1, REG_COM2, REG_COM3");
    const CmCaso casos[] = {
        // Only employees who punched.
        {"checaron: no row", SoloChecaron, "", 1700, Salida, Hora, false, true, 1, "-", {}},
        {"checaron: row without punches", SoloChecaron, "REG_COM1=1", 1700, Salida, Hora, true, false, 1, "0 0 0 0 1 0 0", {}},
        {"checaron: empty slot written", SoloChecaron, "REG_ENTRADA1=8001", 1700, Salida, Hora, false, false, 1, "8001 0 0 17002 0 0 0",
         {{14, 17004, 0}}},
        {"checaron: punch kept without replace, canteen alone audited", SoloChecaron, "REG_ENTRADA1=8001;REG_SALIDA2=16001", 1700, Salida,
         Hora, false, true, 2, "8001 0 0 16001 0 1 0", {{22, 0, 1}}},
        {"checaron: replace overwrites", SoloChecaron, "REG_ENTRADA1=8001;REG_SALIDA2=16001", 1700, Salida, Hora, true, false, 1,
         "8001 0 0 17002 0 0 0", {{14, 17004, 0}}},
        {"checaron: source entry copied to exit with its digit", SoloChecaron, "REG_ENTRADA1=8001", -1, Salida, FEntrada, true, false, 1,
         "8001 0 0 8001 0 0 0", {{14, 8004, 0}}},
        {"checaron: blank hour with replace clears", SoloChecaron, "REG_ENTRADA1=8001;REG_SALIDA2=17001", -1, Entrada, Hora, true, false, 1,
         "0 0 0 17001 0 0 0", {{11, 0, 0}}},
        {"checaron: same value is no change", SoloChecaron, "REG_SALIDA2=17002", 1700, Salida, Hora, true, true, 3, "0 0 0 17002 0 0 1",
         {{23, 0, 1}}},
        {"checaron: lunch-free day keeps lunch slots", SoloChecaron, "REG_ENTRADA1=8001", 1300, SalidaComer, Hora, true, false, 1,
         "8001 0 0 0 0 0 0", {}, 2},
        {"checaron: lunch exit on a lunch day", SoloChecaron, "REG_ENTRADA1=8001", 1300, SalidaComer, Hora, true, false, 1,
         "8001 13002 0 0 0 0 0", {{12, 13002, 0}}},
        // Only employees who did not punch.
        {"no checaron: new row", SoloNoChecaron, "", 800, Entrada, Hora, false, true, 1, "8002 0 0 0 1 0 0", {{11, 8001, 0}, {21, 0, 1}}},
        {"no checaron: absence mark untouched", SoloNoChecaron, "Reg_esInc=1", 800, Entrada, Hora, true, false, 1, "0 0 0 0 0 0 0", {}},
        {"no checaron: punched day untouched", SoloNoChecaron, "REG_SALIDA2=17001", 800, Entrada, Hora, true, false, 1,
         "0 0 0 17001 0 0 0", {}},
        {"no checaron: canteen-only row keeps its counters", SoloNoChecaron, "REG_COM1=2;REG_COM3=1", 1800, Salida, Hora, false, false, 1,
         "0 0 0 18002 2 0 1", {{14, 18004, 0}}},
        {"no checaron: meal added to a kept counter", SoloNoChecaron, "REG_COM1=2", 1800, Salida, Hora, false, true, 2, "0 0 0 18002 2 1 0",
         {{14, 18004, 0}, {22, 0, 1}}},
        {"no checaron: lunch-free new row has no punch", SoloNoChecaron, "", 1300, SalidaComer, Hora, false, false, 1, "0 0 0 0 0 0 0", {},
         2},
        {"no checaron: blank hour audits nothing", SoloNoChecaron, "", -1, Entrada, Hora, false, false, 1, "0 0 0 0 0 0 0", {}},
        {"no checaron: midnight is a punch", SoloNoChecaron, "", 0, Entrada, Hora, false, false, 1, "2 0 0 0 0 0 0", {{11, 1, 0}}},
        // All employees.
        {"todos: new row", Todos, "", 1700, Salida, Hora, false, false, 1, "0 0 0 17002 0 0 0", {{14, 17004, 0}}},
        {"todos: marked day gets the meal only", Todos, "Reg_esVac=1", 1700, Salida, Hora, true, true, 1, "0 0 0 0 1 0 0", {{21, 0, 1}}},
        {"todos: missing source punch writes nothing", Todos, "REG_COM2=1", 1700, Salida, FEntrada, false, false, 1, "0 0 0 0 0 1 0", {}},
        {"todos: empty slot of a punched row", Todos, "REG_ENTRADA1=7551", 1700, Salida, Hora, false, false, 1, "7551 0 0 17002 0 0 0",
         {{14, 17004, 0}}},
    };
    long emp = 100;
    for (const CmCaso& c : casos) {
        ++emp;
        empleado(emp, QStringLiteral("NTURNO=%1").arg(c.turnoEmp));
        if (*c.antes) dia(emp, cmLunes, QString::fromLatin1(c.antes) + QStringLiteral(";REG_TURNO=%1").arg(c.turnoEmp));
        Opciones op;
        op.ini = op.fin = cmLunes;
        op.hora = c.hora;
        op.tipo = c.tipo;
        op.fuente = c.fuente;
        op.reemplazar = c.reemplazar;
        op.comedor = c.comedor;
        op.comida = c.comida;
        Proceso p;
        const Resultado r = p.procesar(c.modo, uno(emp, c.turnoEmp), op);
        EXPECT_TRUE(r.ok) << c.nombre;
        EXPECT_EQ(fila(emp, cmLunes, cols), c.despues) << c.nombre;
        EXPECT_EQ(auditoria(emp), c.aud) << c.nombre;
    }
    EXPECT_EQ(boxes().prompts(), QStringList());
}

// A new row written by the routines: its shift, work date, account, stamp and user; a row kept
// by "did not punch" keeps its amount, overtime and user.
TEST_P(CapturaMasivaTest, NewAndKeptColumns)
{
    empleado(1, QStringLiteral("NTURNO=1"));
    empleado(2, QStringLiteral("NTURNO=1"));
    dia(2, cmLunes, QStringLiteral("REG_CIMPORTE=35.5;REG_HEHORAS=2;REG_HESUPCVE=4;REG_USUARIO=9;REG_COM2=1"));
    Opciones op;
    op.ini = cmLunes;
    op.fin = cmLunes.addDays(1);
    op.hora = 800;
    QList<Empleado> lista{{1, QStringLiteral("A"), 1, 3, 4, 0}, {2, QStringLiteral("B"), 1, 3, 4, 0}};
    Proceso().procesar(SoloNoChecaron, lista, op);
    const QString c = QStringLiteral("REG_TURNO, REG_CCTO, REG_DEPTO, REG_ENTRADA1, REG_CIMPORTE, REG_HEHORAS, REG_HESUPCVE, REG_USUARIO, REG_COM2");
    EXPECT_EQ(fila(1, cmLunes, c), "1 3 4 8002 0 0 0 0 0");
    EXPECT_EQ(fila(1, cmLunes.addDays(1), c), "1 3 4 8002 0 0 0 0 0");
    EXPECT_EQ(fila(2, cmLunes, c), "1 3 4 8002 35.5 2 4 9 1");
    nRecordset rs = cnn().open(QStringLiteral("SELECT REG_FECHAENT FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1 AND REG_FCH = ?"), {cmLunes});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.toDate(QStringLiteral("REG_FECHAENT")), cmLunes);
    rs = nRecordset(); // read: the next run writes on this connection

    // All employees: a new row carries the user who ran it.
    empleado(3, QStringLiteral("NTURNO=1"));
    Proceso().procesar(Todos, {{3, QStringLiteral("C"), 1, 1, 1, 0}}, op);
    EXPECT_EQ(fila(3, cmLunes, QStringLiteral("REG_USUARIO")), "7");
    // Two days of one kind: two audit rows, both kept under their key.
    EXPECT_EQ(auditoria(3).size(), 2);
}

// With shifts by cost centre the list keeps the employee's own shift, and the day row gets the
// cost centre's real shift: never the list's stand-in 1.
TEST_P(CapturaMasivaTest, ShiftByCostCentreIsTheRealOne)
{
    turno(5, "2200|600|0|0");
    exec(QStringLiteral("INSERT INTO [CATALOGO CENTROS DE COSTOS] (CCTO_ID, ICDNOM, IDTURNO) VALUES ('01 01', 'A', 5)"));
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("TURNO_POR"), QStringLiteral("C")));
    ConfigEmpresa().Leer(true);
    empleado(1, QStringLiteral("NTURNO=0"));
    empleado(2, QStringLiteral("NTURNO=0;NCCTO=9"));
    RolMasiva::Filtros f;
    QList<long> sinTurno;
    const QList<Empleado> lista = FillGrid(f, [&](long n) { sinTurno << n; return true; }, kv::FiltroEmpleados::Derechos());
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].ntrab, 1);
    EXPECT_EQ(lista[0].turno, 0);
    EXPECT_EQ(sinTurno, QList<long>{2});
    Opciones op;
    op.ini = op.fin = cmLunes;
    op.hora = 1700;
    op.tipo = Salida;
    Proceso().procesar(SoloNoChecaron, lista, op);
    EXPECT_EQ(fila(1, cmLunes, QStringLiteral("REG_TURNO, REG_SALIDA2")), "5 17002");
}

// Employees without a shift are reported until the user asks to stop; the selection keeps to
// the user's rights and to the typed employee.
TEST_P(CapturaMasivaTest, ListReportsShiftlessEmployeesUntilSilenced)
{
    for (long e : {1L, 2L, 3L, 4L}) empleado(e, QStringLiteral("NTURNO=%1").arg(e == 1 ? 1 : 0));
    empleado(5, QStringLiteral("NTURNO=1;NCCTO=2"));
    RolMasiva::Filtros f;
    int avisos = 0;
    const QList<Empleado> lista = FillGrid(f, [&](long) { return ++avisos < 2; }, kv::FiltroEmpleados::Derechos(QStringLiteral("NCCTO = 1")));
    EXPECT_EQ(avisos, 2) << "the second answer silenced the rest";
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].ntrab, 1);
    f.empleado = QStringLiteral("5");
    EXPECT_EQ(FillGrid(f, {}, kv::FiltroEmpleados::Derechos()).size(), 1);
    EXPECT_TRUE(FillGrid(f, {}, kv::FiltroEmpleados::Derechos(QStringLiteral("NCCTO = 1"))).isEmpty());
}

// A failure on the third day of the second employee rolls that employee back whole and ends
// the run; a cancel stops between employees; an empty row ends the list.
TEST_P(CapturaMasivaTest, EachEmployeeIsOneTransaction)
{
    for (long e : {1L, 2L, 3L}) empleado(e, QStringLiteral("NTURNO=1"));
    if (db().engine() == kvtest::Engine::Sqlite) {
        exec(QStringLiteral("CREATE TRIGGER cmRechaza BEFORE INSERT ON [REGISTRO MOVIMIENTOS] WHEN NEW.REG_EMPCVE = 2 AND "
                            "NEW.REG_FCH LIKE '2024-05-22%' BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    } else {
        exec(QStringLiteral("CREATE FUNCTION cmrechaza() RETURNS trigger AS $$ BEGIN IF NEW.reg_empcve = 2 AND NEW.reg_fch = '2024-05-22' "
                            "THEN RAISE EXCEPTION 'rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER cmrechaza BEFORE INSERT ON \"registro movimientos\" FOR EACH ROW EXECUTE FUNCTION cmrechaza()"));
    }
    Opciones op;
    op.ini = cmLunes;
    op.fin = cmLunes.addDays(4);
    op.hora = 800;
    const QList<Empleado> lista{{1, "A", 1, 1, 1, 0}, {2, "B", 1, 1, 1, 0}, {3, "C", 1, 1, 1, 0}};
    Resultado r = Proceso().procesar(Todos, lista, op);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.empleados, 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1")), 5);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 2")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 2")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 3")), 0);

    // Cancelled before the third employee: the first two rows of a new range stand whole.
    exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
    op.ini = op.fin = cmLunes.addDays(10);
    r = Proceso().procesar(Todos, lista, op, [](int i, int) { return i < 3; });
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.empleados, 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")), 2);

    // A row without an employee number ends the run there.
    exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
    r = Proceso().procesar(Todos, {{1, "A", 1, 1, 1, 0}, {0, "", 0, 0, 0, 0}, {3, "C", 1, 1, 1, 0}}, op);
    EXPECT_EQ(r.empleados, 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 3")), 0);
}

// The window: the run button is enabled by a filling and disabled by a changed option; the
// checks before a run and its process-log row.
TEST_P(CapturaMasivaTest, WindowChecksBeforeRunning)
{
    empleado(123, QStringLiteral("NTURNO=1"));
    empleado(124, QStringLiteral("NTURNO=1"));
    PRO_CAPASISTENCIA w;
    w.stxt[3]->setText(QStringLiteral("123"));
    EXPECT_FALSE(w.nButton1[1]->isEnabled());
    w.nButton1[0]->Click();
    ASSERT_EQ(w.lista().size(), 1);
    EXPECT_EQ(w.lista()[0].ntrab, 123);
    EXPECT_TRUE(w.nButton1[1]->isEnabled());
    w.nText1[PRO_CAPASISTENCIA::Hora]->setText(QStringLiteral("0815"));
    w.nText1[PRO_CAPASISTENCIA::Hora]->Modificado();
    EXPECT_FALSE(w.nButton1[1]->isEnabled()) << "a changed option needs a new list";

    w.nText1[PRO_CAPASISTENCIA::FechaIni]->setText(cmLunes.addDays(1));
    w.nText1[PRO_CAPASISTENCIA::FechaFin]->setText(cmLunes);
    EXPECT_FALSE(w.Generar());
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La fecha inicial del periodo no puede ser mayor a la final. Favor de corregir."));

    // Blank hour in "did not punch": the question first; No stops.
    w.nText1[PRO_CAPASISTENCIA::FechaIni]->setText(cmLunes);
    w.nText1[PRO_CAPASISTENCIA::Hora]->setText(QString());
    w.nText2->setListIndex(SoloNoChecaron);
    boxes().clear();
    EXPECT_FALSE(w.Generar());
    EXPECT_EQ(boxes().prompts(),
              QStringList{QStringLiteral("No ha indicado la hora que desea generar. ¿Está seguro que desea reemplazar las horas por valores vacíos?")});

    // Mode 1 at 08:15: runs and logs the process.
    w.nText2->setListIndex(SoloChecaron);
    w.nText1[PRO_CAPASISTENCIA::Hora]->setText(QStringLiteral("0815"));
    dia(123, cmLunes, QStringLiteral("REG_SALIDA2=17001"));
    boxes().clear();
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(w.Generar());
    EXPECT_EQ(boxes().prompts(), (QStringList{QStringLiteral("¿Generar movimientos?\n\nSe aplicará a 1 empleado(s)."),
                                              QStringLiteral("Proceso terminado.\n\nSe aplicó a 1 empleado(s).")}));
    EXPECT_EQ(fila(123, cmLunes, QStringLiteral("REG_ENTRADA1")), "8152");
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE TIPO = 9")), 1);
}

// The window's notice of an employee without a shift: ticking "No volver a mostrar este
// mensaje" silences the rest of that filling only.
TEST_P(CapturaMasivaTest, WindowNoticeSilencedForOneFilling)
{
    for (long e : {1L, 2L, 3L}) empleado(e, QStringLiteral("NTURNO=0"));
    PRO_CAPASISTENCIA w;
    boxes().queue(kv::vbNoMostrar);
    w.nButton1[0]->Click();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El empleado 1 no tiene turno asignado y será ignorado")});
    EXPECT_TRUE(w.lista().isEmpty());
    EXPECT_FALSE(w.nButton1[1]->isEnabled());
    boxes().clear();
    w.nButton1[0]->Click();
    EXPECT_EQ(boxes().prompts().size(), 3) << "a new filling reports again";
}

// The question and the closing name the employees the run changes: of two typed employees only
// the one who punched on the day gets the hour in "only those who punched"; with nobody to
// change nothing is asked and the run says so.
TEST_P(CapturaMasivaTest, WindowCountsTheEmployeesItChanges)
{
    empleado(123, QStringLiteral("NTURNO=1"));
    empleado(124, QStringLiteral("NTURNO=1"));
    dia(123, cmLunes, QStringLiteral("REG_SALIDA2=17001"));
    PRO_CAPASISTENCIA w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.nText1[PRO_CAPASISTENCIA::FechaIni]->setText(cmLunes);
    w.nText1[PRO_CAPASISTENCIA::FechaFin]->setText(cmLunes);
    w.nText2->setListIndex(SoloChecaron);
    w.nText1[PRO_CAPASISTENCIA::Hora]->setText(QStringLiteral("0815"));
    const struct {
        const char* empleados;
        qsizetype listados;
        QStringList avisos;
    } casos[] = {
        {"124", 1, {QStringLiteral("No checaron ningún día del 20/05/2024 al 20/05/2024: 1 empleado(s).\n\nNo se hizo ningún cambio.")}},
        {"123-124", 2, {QStringLiteral("¿Generar movimientos?\n\nSe aplicará a 1 empleado(s)."),
                     QStringLiteral("Proceso terminado.\n\nSe aplicó a 1 empleado(s).")}},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(kvtest::teclea(w.stxt[3], QString::fromLatin1(c.empleados))) << c.empleados;
        w.nButton1[0]->Click();
        ASSERT_EQ(w.lista().size(), c.listados) << c.empleados;
        boxes().clear();
        boxes().queue(kv::vbYes);
        w.Generar();
        EXPECT_EQ(boxes().prompts(), c.avisos) << c.empleados;
    }
    EXPECT_EQ(fila(123, cmLunes, QStringLiteral("REG_ENTRADA1")), "8152");
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 124")), 0);
}

// A capture that would change nobody names what keeps each employee as he is, typed and run as
// a clerk runs it: nobody punched for "Sólo empleados que checaron", everybody punched for "Sólo
// empleados que NO checaron", or the kind's punch already there without "Reemplazar movtos.".
TEST_P(CapturaMasivaTest, WindowOverNobodyNamesTheCause)
{
    for (long e : {123L, 124L}) empleado(e, QStringLiteral("NTURNO=1"));
    const struct {
        const char* caso;
        int modo;
        const char* hora;
        bool checaron; // both have an entry at 08:00 on the day
        QString aviso;
    } casos[] = {
        {"nadie checó", SoloChecaron, "0815", false, QStringLiteral("No checaron ningún día del 20/05/2024 al 20/05/2024: 2 empleado(s).")},
        {"todos checaron", SoloNoChecaron, "0815", true,
         QStringLiteral("Checaron o tienen una ausencia capturada cada día del 20/05/2024 al 20/05/2024: 2 empleado(s).")},
        {"entrada ya puesta", SoloChecaron, "0815", true,
         QStringLiteral("Ya tienen \"Entrada\" esos días y no se marcó \"Reemplazar movtos.\": 2 empleado(s).")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
        if (c.checaron)
            for (long e : {123L, 124L}) dia(e, cmLunes, QStringLiteral("REG_ENTRADA1=8001"));
        const QByteArray antes = db().estado();
        PRO_CAPASISTENCIA w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(kvtest::teclea(w.nText1[PRO_CAPASISTENCIA::FechaIni], QStringLiteral("20052024")));
        ASSERT_TRUE(kvtest::teclea(w.nText1[PRO_CAPASISTENCIA::FechaFin], QStringLiteral("20052024")));
        ASSERT_TRUE(kvtest::teclea(w.nText1[PRO_CAPASISTENCIA::Hora], QString::fromLatin1(c.hora)));
        ASSERT_TRUE(kvtest::teclea(w.nText2, w.nText2->List(c.modo)));
        ASSERT_EQ(w.nText2->ListIndex(), c.modo);
        ASSERT_TRUE(kvtest::teclea(w.stxt[3], QStringLiteral("123-124")));
        QTest::mouseClick(w.nButton1[0], Qt::LeftButton);
        ASSERT_EQ(w.lista().size(), 2);
        boxes().clear();
        boxes().queue(kv::vbYes);
        QTest::mouseClick(w.nButton1[1], Qt::LeftButton);
        EXPECT_EQ(boxes().prompts(), QStringList{c.aviso + QStringLiteral("\n\nNo se hizo ningún cambio.")});
        EXPECT_EQ(db().estado(), antes);
    }
}

KV_DB_TEST_SUITE(CapturaMasivaTest);

} // namespace cmtest
