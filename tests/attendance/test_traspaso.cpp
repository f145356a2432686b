// Transfer of movements between dates: move, copy and generate, the refusals, the list from a
// CSV file, and an employee whose source cannot be cleared keeping both days as they were.
#include "test_captura_masiva_fixture.h"

#include "attendance/PRO_TRAASISTENCIA.h"
#include "attendance/TraspasoMovimientos.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "common/Foto.h"
#include "common/Teclea.h"
#include "controls/nText.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTemporaryDir>

namespace trtest {

using CapturaMasiva::Empleado;
using kvtest::CmAud;
using TraspasoMovimientos::Opciones;
using TraspasoMovimientos::Proceso;
using TraspasoMovimientos::Resultado;
using TraspasoMovimientos::leerCsv;

const QDate trLunes(2024, 5, 20);
const QDate trMartes(2024, 5, 21);
const QDate trDomingo(2024, 5, 26);
const QString trPunches = QStringLiteral("REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2, REG_COM1, REG_COM2, REG_COM3");

class TraspasoTest : public kvtest::MovimientosTest {
protected:
    QList<Empleado> lista(std::initializer_list<long> emps)
    {
        QList<Empleado> out;
        for (long e : emps) out << Empleado{e, QStringLiteral("E"), 1, 2, 3, 0};
        return out;
    }
    Opciones op(bool reemplazar = false, bool conservar = false, bool generar = false)
    {
        Opciones o;
        o.origen = trLunes;
        o.destino = trMartes;
        o.reemplazar = reemplazar;
        o.conservar = conservar;
        o.generar = generar;
        return o;
    }
};

// Move and copy: the target gets the source's punches, canteen marks, shift and account with
// the target as its work date; a move clears the source with one audit row per cleared punch.
TEST_P(TraspasoTest, MoveAndCopy)
{
    for (long e : {1L, 2L}) {
        empleado(e, QStringLiteral("NTURNO=1"));
        dia(e, trLunes, QStringLiteral("REG_TURNO=4;REG_CCTO=5;REG_DEPTO=6;REG_ENTRADA1=8001;REG_SALIDA2=17012;REG_COM2=1;REG_USUARIO=3;"
                                       "REG_HEHORAS=2"));
    }
    Proceso p;
    Resultado r = p.ProcesarMovimientos(lista({1}), op());
    EXPECT_EQ(r.copiados, 1);
    EXPECT_EQ(fila(1, trMartes, trPunches), "8001 0 0 17012 0 1 0");
    EXPECT_EQ(fila(1, trMartes, QStringLiteral("REG_TURNO, REG_CCTO, REG_DEPTO, REG_USUARIO, REG_HEHORAS")), "4 5 6 3 0");
    nRecordset rs = cnn().open(QStringLiteral("SELECT REG_FECHAENT FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1 AND REG_FCH = ?"), {trMartes});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.toDate(QStringLiteral("REG_FECHAENT")), trMartes);
    rs = nRecordset(); // read: the next run writes on this connection
    EXPECT_EQ(fila(1, trLunes, trPunches), "0 0 0 0 0 0 0");
    EXPECT_EQ(fila(1, trLunes, QStringLiteral("REG_USUARIO, REG_HEHORAS")), "7 2") << "the source keeps its overtime";
    EXPECT_EQ(auditoria(1), (QList<CmAud>{{11, 0, 0}, {14, 0, 0}}));

    // "NO borrar movimiento de entrada": a copy, the source stays.
    r = p.ProcesarMovimientos(lista({2}), op(false, true));
    EXPECT_EQ(fila(2, trMartes, trPunches), "8001 0 0 17012 0 1 0");
    EXPECT_EQ(fila(2, trLunes, trPunches), "8001 0 0 17012 0 1 0");
    EXPECT_TRUE(auditoria(2).isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE TIPO = 10")), 2);
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

// A target with punches is refused without Replace (and written with it); a target row without
// punches is updated in place and keeps its marks; a source without punches does nothing; a
// move onto its own date keeps the punches.
TEST_P(TraspasoTest, TargetRules)
{
    for (long e : {1L, 2L, 3L, 4L}) empleado(e, QStringLiteral("NTURNO=1"));
    for (long e : {1L, 2L, 3L}) dia(e, trLunes, QStringLiteral("REG_ENTRADA1=8001"));
    dia(1, trMartes, QStringLiteral("REG_SALIDA2=16001"));
    dia(2, trMartes, QStringLiteral("Reg_esInc=1;Reg_MinPer=30"));
    dia(4, trMartes, QStringLiteral("REG_SALIDA2=16001"));
    Proceso p;
    const Resultado r = p.ProcesarMovimientos(lista({1, 2, 4}), op());
    EXPECT_EQ(r.rechazados, 1);
    EXPECT_EQ(r.copiados, 1);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No se puede traspasar el empleado 1 porque ya tiene movimientos el día 21/05/2024.")});
    EXPECT_EQ(fila(1, trLunes, trPunches), "8001 0 0 0 0 0 0");
    EXPECT_EQ(fila(1, trMartes, trPunches), "0 0 0 16001 0 0 0");
    EXPECT_EQ(fila(2, trMartes, QStringLiteral("REG_ENTRADA1, Reg_esInc, Reg_MinPer")), "8001 1 30");
    EXPECT_EQ(fila(4, trMartes, trPunches), "0 0 0 16001 0 0 0") << "no source punches, no generate: untouched";
    EXPECT_EQ(fila(4, trLunes, trPunches), "-");

    boxes().clear();
    p.ProcesarMovimientos(lista({1}), op(true));
    EXPECT_EQ(fila(1, trMartes, trPunches), "8001 0 0 0 0 0 0");
    EXPECT_TRUE(boxes().prompts().isEmpty());

    Opciones mismo = op();
    mismo.destino = trLunes;
    p.ProcesarMovimientos(lista({3}), mismo);
    EXPECT_EQ(fila(3, trLunes, trPunches), "8001 0 0 0 0 0 0") << "a move onto its own date loses nothing";
}

// Generating from the schedule: scheduled times with digit 1, no lunch on a straight day, the
// shift of the latest day row, nothing on a weekday the shift does not schedule, and an existing
// target only when the source is kept.
TEST_P(TraspasoTest, GenerateFromTheSchedule)
{
    turnoDias(3, {"700|1500|1200|1230", "700|1500|0|0", "700|1500|1200|1230", "700|1500|1200|1230", "700|1500|1200|1230",
                  "|||", "|||"});
    for (long e : {1L, 2L, 3L, 4L, 5L}) empleado(e, QStringLiteral("NTURNO=1"));
    dia(2, trLunes.addDays(-7), QStringLiteral("REG_TURNO=3")); // its latest shift
    dia(4, trMartes, QStringLiteral("Reg_esInc=1"));
    dia(5, trMartes, QStringLiteral("Reg_esInc=1"));
    Proceso p;
    Resultado r = p.ProcesarMovimientos(lista({1, 2, 4}), op(false, false, true));
    EXPECT_EQ(r.generados, 2);
    EXPECT_EQ(fila(1, trMartes, trPunches), "8001 13001 14001 17001 0 0 0");
    EXPECT_EQ(fila(1, trMartes, QStringLiteral("REG_TURNO, REG_CCTO, REG_DEPTO")), "1 2 3");
    EXPECT_EQ(fila(2, trMartes, trPunches), "7001 0 0 15001 0 0 0") << "shift 3 has no lunch on Tuesday";
    EXPECT_EQ(fila(2, trMartes, QStringLiteral("REG_TURNO")), "3");
    EXPECT_EQ(fila(4, trMartes, trPunches), "0 0 0 0 0 0 0") << "existing target, source not kept: skipped";
    EXPECT_TRUE(auditoria(1).isEmpty());

    // Kept source: the existing target is filled in place, its mark stays.
    p.ProcesarMovimientos(lista({5}), op(false, true, true));
    EXPECT_EQ(fila(5, trMartes, QStringLiteral("REG_ENTRADA1, REG_SALIDA2, Reg_esInc")), "8001 17001 1");

    // Sunday is not scheduled by shift 3: no invented 00:00 entry.
    Opciones domingo = op(false, false, true);
    domingo.destino = trDomingo;
    r = p.ProcesarMovimientos(lista({2}), domingo);
    EXPECT_EQ(r.generados, 0);
    EXPECT_EQ(fila(2, trDomingo, trPunches), "-");
}

// The target write and the source clearing stand or fall together.
TEST_P(TraspasoTest, TargetAndSourceAreOneTransaction)
{
    for (long e : {1L, 2L, 3L}) {
        empleado(e, QStringLiteral("NTURNO=1"));
        dia(e, trLunes, QStringLiteral("REG_ENTRADA1=8001"));
    }
    if (db().engine() == kvtest::Engine::Sqlite) {
        exec(QStringLiteral("CREATE TRIGGER trRechaza BEFORE UPDATE ON [REGISTRO MOVIMIENTOS] WHEN NEW.REG_EMPCVE = 2 "
                            "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    } else {
        exec(QStringLiteral("CREATE FUNCTION trrechaza() RETURNS trigger AS $$ BEGIN IF NEW.reg_empcve = 2 THEN RAISE EXCEPTION "
                            "'rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER trrechaza BEFORE UPDATE ON \"registro movimientos\" FOR EACH ROW EXECUTE FUNCTION trrechaza()"));
    }
    const Resultado r = Proceso().ProcesarMovimientos(lista({1, 2, 3}), op());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.copiados, 1);
    EXPECT_EQ(fila(2, trLunes, trPunches), "8001 0 0 0 0 0 0");
    EXPECT_EQ(fila(2, trMartes, trPunches), "-") << "no target without its source cleared";
    EXPECT_EQ(fila(3, trMartes, trPunches), "-");
}

// The list from a file: the leading number of each line, only employees the user may see; a
// name not ending in csv is refused. The window lists the file and runs it.
TEST_P(TraspasoTest, ListFromCsvFile)
{
    empleado(123, QStringLiteral("NTURNO=1"));
    empleado(124, QStringLiteral("NTURNO=1;NCCTO=2"));
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("lista.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("123,456\n124\n999\n");
    }
    QList<Empleado> l;
    QStringList rechazados;
    ASSERT_TRUE(leerCsv(csv, &l, &rechazados, kv::FiltroEmpleados::Derechos(QStringLiteral("NCCTO = 1"))));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].ntrab, 123);
    EXPECT_EQ(l[0].turno, 1);
    EXPECT_EQ(rechazados, (QStringList{QStringLiteral("124"), QStringLiteral("999")}));

    EXPECT_FALSE(leerCsv(dir.filePath(QStringLiteral("lista.txt")), &l, &rechazados));
    EXPECT_TRUE(l.isEmpty());
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("El archivo debe de ser un csv."));

    dia(123, trLunes, QStringLiteral("REG_ENTRADA1=8001"));
    PRO_TRAASISTENCIA w;
    w.nText1[0]->setText(trLunes);
    w.nText1[1]->setText(trMartes);
    w.leerCsv(csv);
    EXPECT_EQ(w.lista().size(), 2);
    boxes().clear();
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(w.Traspasar());
    // two listed, one with punches to carry: the question and the closing count him alone
    EXPECT_EQ(boxes().prompts(), (QStringList{QStringLiteral("¿Generar movimientos?\n\nSe aplicará a 1 empleado(s)."),
                                              QStringLiteral("Traspado terminado.\n\nSe aplicó a 1 empleado(s).")}));
    EXPECT_EQ(fila(123, trMartes, trPunches), "8001 0 0 0 0 0 0");
}

// A transfer that would change nobody says why, typed and run as a clerk runs it: the run's own
// notice for a destination day that already holds punches, or the source day without punches,
// or the destination's row that only a kept source lets the schedule fill.
TEST_P(TraspasoTest, WindowOverNobodyNamesTheCause)
{
    empleado(10, QStringLiteral("NTURNO=1"));
    const struct {
        const char* caso;
        const char* lunes;  // the source day's row, "" for none
        const char* martes; // the destination day's row
        bool generar;
        QString aviso;
    } casos[] = {
        {"destino con checadas", "REG_ENTRADA1=8001", "REG_SALIDA2=16001", false,
         QStringLiteral("No se puede traspasar el empleado 10 porque ya tiene movimientos el día 21/05/2024.")},
        {"origen sin checadas", "", "REG_SALIDA2=16001", false,
         QStringLiteral("Sin movimientos el día 20/05/2024 (Fecha entrada): 1 empleado(s).")},
        {"generar sobre un registro", "", "Reg_esInc=1", true,
         QStringLiteral("Ya tienen registro el día 21/05/2024 (Fecha de salida) y no se marcó \"NO borrar movimiento de entrada\": 1 "
                        "empleado(s).")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
        if (*c.lunes) dia(10, trLunes, QString::fromLatin1(c.lunes));
        dia(10, trMartes, QString::fromLatin1(c.martes));
        const QByteArray antes = db().estado();
        PRO_TRAASISTENCIA w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(kvtest::teclea(w.nText1[0], QStringLiteral("20052024")));
        ASSERT_TRUE(kvtest::teclea(w.nText1[1], QStringLiteral("21052024")));
        ASSERT_TRUE(kvtest::teclea(w.stxt[3], QStringLiteral("10")));
        if (c.generar) QTest::mouseClick(w.nCheck3, Qt::LeftButton);
        ASSERT_EQ(w.nCheck3->Value(), c.generar);
        QTest::mouseClick(w.nButton1[0], Qt::LeftButton);
        ASSERT_EQ(w.lista().size(), 1);
        boxes().clear();
        boxes().queue(kv::vbYes);
        QTest::mouseClick(w.nButton1[1], Qt::LeftButton);
        EXPECT_EQ(boxes().prompts(), QStringList{c.aviso + QStringLiteral("\n\nNo se hizo ningún cambio.")});
        EXPECT_EQ(db().estado(), antes);
        kvtest::fotoCaja(QStringLiteral("PRO_TRAASISTENCIA-%1").arg(QString::fromUtf8(c.caso)).replace(QLatin1Char(' '), QLatin1Char('-')),
                         boxes().prompts().value(0), kv::vbExclamation, QString());
    }
}

KV_DB_TEST_SUITE(TraspasoTest);

} // namespace trtest
