// The mass hour-balance assignment: the list by filters and from a file, the checks of the run
// button, the three procedures, and an employee whose change fails while the others go on.
#include "HorasFixture.h"

#include "attendance/GeneraHoras.h"
#include "attendance/UT_GENERAHORAS.h"
#include "common/Teclea.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "engine/RutinasAsistenciaHoras.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

using namespace GeneraHoras;
using Derechos = kv::FiltroEmpleados::Derechos;

namespace {

class MasivaHorasTest : public kvtest::HorasTest {
protected:
    QList<long> claves(const QList<Empleado>& l)
    {
        QList<long> out;
        for (const Empleado& e : l) out << e.ntrab;
        return out;
    }
    // The employee's movements as (consecutive, movement kind, hours, balance kind), by date.
    QList<QList<double>> movs(long emp)
    {
        QList<QList<double>> out;
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [Movimientos de Horas Consumidas] WHERE EMPLEADO = ? ORDER BY FECHA, CONSECUTIVO"),
                                   {qlonglong(emp)});
        for (; !rs.eof(); rs.moveNext())
            out << QList<double>{double(rs.toLong(QStringLiteral("CONSECUTIVO"))), double(rs.toLong(QStringLiteral("TipoMovimiento"))),
                                 rs.toDouble(QStringLiteral("HorasAplicadas")), double(rs.toLong(QStringLiteral("TipoSaldo")))};
        return out;
    }
    double saldoHoras(long emp) { return RutinasAsistencia::ConsultaSaldoHoras(emp); }
};

const QDate hoyMasiva(2024, 5, 20);

} // namespace

TEST_P(MasivaHorasTest, ListByFiltersKeepsToRights)
{
    empleado(1, "NGRUPOS='NNSN'");
    empleado(2, "NGRUPOS='NNNN';NCCTO=2");
    empleado(3, "NGRUPOS='SSS';NVIGENTE=0");
    GeneraHoras::Filtros f;
    EXPECT_EQ(claves(FillGrid(f, Derechos())), (QList<long>{1, 2}));
    f.bajas = true;
    EXPECT_EQ(claves(FillGrid(f, Derechos())), (QList<long>{1, 2, 3}));
    f.agrupador = 3;
    EXPECT_EQ(claves(FillGrid(f, Derechos())), (QList<long>{1, 3}));
    f.agrupador = 0;
    EXPECT_EQ(claves(FillGrid(f, Derechos(QStringLiteral("NCCTO IN (2)")))), (QList<long>{2}));
    f.empleado = QStringLiteral("2-3");
    EXPECT_EQ(claves(FillGrid(f, Derechos())), (QList<long>{2, 3}));
    // A malformed selection lists nothing and says why.
    f.empleado = QStringLiteral("1;DROP");
    bool ok = true;
    EXPECT_TRUE(FillGrid(f, Derechos(), &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(boxes().prompts().size(), 1);
}

TEST_P(MasivaHorasTest, ListFromFile)
{
    empleado(15);
    empleado(27);
    empleado(30, "NCCTO=2");
    QTemporaryDir dir;
    const QString csv = dir.filePath("lista.CSV");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Clave\n15\n0\n27,ALGUIEN\n99\n30\n\n");
    }
    QList<Empleado> lista;
    QStringList rechazados;
    ASSERT_TRUE(LeerCsv(csv, &lista, &rechazados, Derechos(QStringLiteral("NCCTO IN (1)"))));
    EXPECT_EQ(claves(lista), (QList<long>{15, 27}));
    EXPECT_EQ(rechazados, (QStringList{"99", "30"})); // unknown, and outside the user's rights
    EXPECT_FALSE(LeerCsv(dir.filePath("lista.txt"), &lista, &rechazados));
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("El archivo debe de ser un csv."));
}

// The checks of the run button in order; each refusal names its message and focus.
TEST_P(MasivaHorasTest, RunChecks)
{
    struct Caso {
        Datos d;
        int empleados;
        QList<int> respuestas;
        bool corre;
        Foco foco;
        QString primerMensaje;
    };
    const QDate i(2024, 1, 1), f(2024, 12, 31);
    const Caso casos[] = {
        {{Reiniciar, 8, i, f}, 0, {}, false, FocoFiltros, "No hay ningún empleado en la lista para aplicar el procedimiento."},
        {{Cero, 0, {}, {}}, 3, {kv::vbYes}, true, FocoNinguno, "¿Está seguro de generar este procedimiento de saldos?"},
        {{Ajustar, 0, {}, {}}, 3, {}, false, FocoSaldo, "No ha indicado el valor del nuevo saldo."},
        {{Ajustar, 0.25, {}, {}}, 3, {kv::vbYes}, true, FocoNinguno, "¿Está seguro de generar este procedimiento de saldos?"},
        {{Reiniciar, 0.25, i, f}, 3, {}, false, FocoSaldo, "El saldo inicial no debe ser menor a 0.50 horas."},
        {{Reiniciar, 8, {}, f}, 3, {kv::vbNo}, false, FocoInicio, "¿Desea dejar sin fecha de inicio"},
        {{Reiniciar, 8, {}, {}}, 3, {kv::vbYes, kv::vbYes}, true, FocoNinguno, "¿Desea dejar sin fecha de inicio"},
        {{Reiniciar, 8, i, {}}, 3, {kv::vbNo}, false, FocoFin, "¿Desea dejar sin fecha de vencimiento"},
        {{Reiniciar, 8, f, i}, 3, {}, false, FocoFin, "La fecha fin no puede ser mayor a la fecha de inicio. "},
        {{Reiniciar, 8, i, f}, 3, {kv::vbNo}, false, FocoNinguno, "¿Está seguro de generar este procedimiento de saldos?"},
        // the confirmation defaults to "no"
        {{Reiniciar, 8, i, f}, 3, {}, false, FocoNinguno, "¿Está seguro de generar este procedimiento de saldos?"},
    };
    for (const Caso& c : casos) {
        boxes().clear();
        for (int r : c.respuestas) boxes().queue(r);
        Foco foco = FocoNinguno;
        EXPECT_EQ(Validar(c.d, c.empleados, &foco), c.corre) << c.primerMensaje.toStdString();
        EXPECT_EQ(foco, c.foco) << c.primerMensaje.toStdString();
        ASSERT_FALSE(boxes().prompts().isEmpty());
        EXPECT_TRUE(boxes().prompts().first().startsWith(c.primerMensaje)) << boxes().prompts().first().toStdString();
    }
    // The confirmation names what the procedure does.
    boxes().clear();
    boxes().queue(kv::vbYes);
    Validar({Cero, 0, {}, {}}, 1);
    EXPECT_TRUE(boxes().prompts().first().endsWith(
        QStringLiteral("Se van a borrar los movimientos del historial a los empleados de la lista y va a quedar el saldo en cero.")));
}

TEST_P(MasivaHorasTest, Procedures)
{
    for (long e : {15L, 16L}) {
        empleado(e);
        mov(e, QDate(2024, 1, 2), 0, 0, RutinasAsistencia::MovReinicio, 8);
        mov(e, QDate(2024, 2, 2), 1, 1, RutinasAsistencia::MovPermiso, 0.5);
        mov(e, QDate(2024, 3, 2), 1, 2, RutinasAsistencia::MovTiempoXTiempo, 6); // time for time
        mov(e, hoyMasiva, 1, 1, RutinasAsistencia::MovAjuste, 0);                // an adjustment today, number 1
    }
    // Procedure 1: 7.5 hours now, 10 wanted: adjustment of 2.5 with the next free number.
    Resultado r = Aplicar({Ajustar, 10, {}, {}}, {15}, hoyMasiva);
    EXPECT_EQ(r.aplicados, 1);
    EXPECT_EQ(movs(15).last(), (QList<double>{2, 99, 2.5, 0}));
    EXPECT_DOUBLE_EQ(RutinasAsistencia::MovimientosySaldoHoras(1, 15), 10);
    EXPECT_DOUBLE_EQ(saldoHoras(15), 10);
    // Going down gives a negative adjustment.
    Aplicar({Ajustar, 4, {}, {}}, {15}, hoyMasiva);
    EXPECT_EQ(movs(15).last(), (QList<double>{3, 99, -6, 0}));

    // Procedure 0: every movement of every balance kind goes; one reset of the new balance.
    r = Aplicar({Reiniciar, 12, QDate(2024, 1, 1), QDate(2024, 12, 31)}, {15, 0, 16}, hoyMasiva);
    EXPECT_EQ(r.aplicados, 2);
    EXPECT_TRUE(r.fallidos.isEmpty());
    for (long e : {15L, 16L}) {
        EXPECT_EQ(movs(e), (QList<QList<double>>{{0, 1, 12, 0}})) << e;
        EXPECT_DOUBLE_EQ(saldoHoras(e), 12);
        QDate a, b;
        EXPECT_DOUBLE_EQ(RutinasAsistencia::MovimientosySaldoHoras(1, e, nullptr, a, b), 12);
        EXPECT_EQ(b, QDate(2024, 12, 31));
    }
    // Procedure 2: nothing left, balance 0.
    r = Aplicar({Cero, 0, {}, {}}, {16}, hoyMasiva);
    EXPECT_EQ(r.aplicados, 1);
    EXPECT_TRUE(movs(16).isEmpty());
    EXPECT_DOUBLE_EQ(saldoHoras(16), 0);
    EXPECT_EQ(mensajeFinal(r), QStringLiteral("Proceso terminado."));
}

// An employee whose new movement cannot be written keeps his history and balance; the others
// are changed and the closing message names him.
TEST_P(MasivaHorasTest, FailedEmployeeIsRolledBackAndNamed)
{
    for (long e : {15L, 16L, 17L}) {
        empleado(e, QStringLiteral("SaldoHoras=3"));
        mov(e, QDate(2024, 1, 2), 1, 1, RutinasAsistencia::MovReinicio, 3);
    }
    rechazaMovimientos(16);
    const Resultado r = Aplicar({Reiniciar, 9, {}, {}}, {15, 16, 17}, hoyMasiva);
    EXPECT_EQ(r.aplicados, 2);
    EXPECT_EQ(r.fallidos, (QList<long>{16}));
    EXPECT_EQ(movs(16), (QList<QList<double>>{{1, 1, 3, 1}}));
    EXPECT_DOUBLE_EQ(saldoHoras(16), 3);
    for (long e : {15L, 17L}) EXPECT_DOUBLE_EQ(saldoHoras(e), 9);
    EXPECT_EQ(mensajeFinal(r), QStringLiteral("Proceso terminado con errores. No se pudo aplicar el procedimiento a 1 empleado(s): 16."));
}

// The employee window's way in: closed without running, nothing is applied.
TEST_P(MasivaHorasTest, DoitClosedWithoutRunning)
{
    empleado(15);
    UT_GENERAHORAS w;
    QTimer::singleShot(0, &w, [&] { emit w.nButton1[2]->Click(); });
    bool cancelado = false;
    double saldo = -1;
    EXPECT_FALSE(w.Doit(15, cancelado, saldo));
    EXPECT_TRUE(cancelado);
    EXPECT_DOUBLE_EQ(saldo, -1);
    EXPECT_EQ(w.nGrid1->Rows(), 1);
    EXPECT_EQ(w.procedimiento(), Reiniciar);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Movimientos de Horas Consumidas]")), 0);
}

// Running from the window: the procedure is applied and the balance handed back.
TEST_P(MasivaHorasTest, DoitRunsProcedure)
{
    empleado(15);
    UT_GENERAHORAS w;
    QTimer::singleShot(0, &w, [&] {
        w.seleccionar(Ajustar);
        w.nSaldo->setText(6.5);
        boxes().queue(kv::vbYes);
        w.AsignarSaldos();
        emit w.nButton1[2]->Click();
    });
    bool cancelado = true;
    double saldo = 0;
    w.Doit(15, cancelado, saldo);
    EXPECT_FALSE(cancelado);
    EXPECT_DOUBLE_EQ(saldo, 6.5);
    EXPECT_DOUBLE_EQ(RutinasAsistencia::ConsultaSaldoHoras(15), 6.5);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso terminado."));
}

// The window as the menu opens it, worked by keys: procedure 0 chosen with its help, the history
// deletion ticked and both dates open; procedure 1 chosen by Space closes the dates and keeps the
// history; a balance under half an hour is refused where procedure 0 asks it and taken by
// procedure 1; an employee typed, the list filled and the run started by Space store his
// adjustment.
TEST_P(MasivaHorasTest, WorkedByKeysFromTheWindowAsItOpens)
{
    empleado(15);
    empleado(16);
    UT_GENERAHORAS w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    struct Estado { bool p0, p1, p2, borrar, saldo, fechas; const char* ayuda; };
    auto revisa = [&](const Estado& e, const char* cuando) {
        SCOPED_TRACE(cuando);
        EXPECT_EQ(w.nCheck1[0]->Value(), e.p0);
        EXPECT_EQ(w.nCheck1[1]->Value(), e.p1);
        EXPECT_EQ(w.nCheck1[2]->Value(), e.p2);
        EXPECT_EQ(w.nCheckBorrar->Value(), e.borrar);
        EXPECT_FALSE(w.nCheckBorrar->isEnabled());
        EXPECT_EQ(w.nSaldo->isEnabled(), e.saldo);
        EXPECT_EQ(w.ntext1->isEnabled(), e.fechas);
        EXPECT_EQ(w.nText2->isEnabled(), e.fechas);
        EXPECT_EQ(w.nAyuda->Caption(), QString::fromUtf8(e.ayuda));
    };
    const char* ayuda0 = "Este procedimiento borra todo el historial de movimientos que afectan el saldo de horas y agrega un nuevo "
                         "movimiento con el nuevo saldo.";
    revisa({true, false, false, true, true, true, ayuda0}, "al abrir");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Asignación masiva del saldo en horas"));

    auto espacio = [](QWidget* x) {
        x->setFocus(Qt::TabFocusReason);
        QTest::keyClick(kvtest::foco(), Qt::Key_Space);
        QApplication::processEvents();
    };
    espacio(w.nCheck1[2]);
    revisa({false, false, true, true, false, false, "Este borra todo el historial de movimientos para dejar el saldo en cero."}, "cero");
    espacio(w.nCheck1[0]);
    revisa({true, false, false, true, true, true, ayuda0}, "reiniciar");
    boxes().clear();
    kvtest::teclea(w.nSaldo, QStringLiteral("0.25"));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El saldo inicial no debe ser menor a 0.50 horas.")});
    EXPECT_TRUE(kvtest::enFoco(w.nSaldo)) << "the value is refused where it was typed";

    espacio(w.nCheck1[1]);
    revisa({false, true, false, false, true, false,
            "Este procedimiento no borra el historial de movimientos. Sólo agrega un nuevo movimiento con el ajuste para el nuevo saldo."},
           "ajustar");
    boxes().clear();
    ASSERT_TRUE(kvtest::teclea(w.nSaldo, QStringLiteral("0.25")));
    EXPECT_TRUE(boxes().prompts().isEmpty());
    ASSERT_TRUE(kvtest::teclea(w.stxt[3], QStringLiteral("15")));
    espacio(w.nButton1[0]);
    ASSERT_EQ(w.nGrid1->Rows(), 1);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 1).toString(), "15");
    EXPECT_EQ(w.lblRegs->Caption(), "1");
    boxes().queue(kv::vbYes);
    espacio(w.nButton1[1]);
    EXPECT_EQ(boxes().prompts().value(boxes().prompts().size() - 1), QStringLiteral("Proceso terminado."));
    EXPECT_EQ(movs(15), (QList<QList<double>>{{1, 99, 0.25, 0}}));
    EXPECT_TRUE(movs(16).isEmpty());
    EXPECT_DOUBLE_EQ(saldoHoras(15), 0.25);
}

KV_DB_TEST_SUITE(MasivaHorasTest);
