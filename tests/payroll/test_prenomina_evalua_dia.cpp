// Evaluation of an employee's day rows for the pre-payroll through the engine's shift model:
// rest days and holidays, hours, incomplete punches, lateness, the shift-without-schedule and
// punches-without-shift warnings, canteen meals and overtime, on both engines.
#include "common/TestDb.h"
#include "controls/nConnection.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "engine/RegistroEngine.h"
#include "engine/cHorario.h"
#include "engine/cParametrosMotor.h"
#include "engine/tCacheEmpDescansos.h"
#include "payroll/prenomina/EvaluaDiaPrenomina.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace prenomina_evalua_dia {

using namespace kv::payroll;

// 2 March 2026 is a Monday, so an offset from it is also the position in the week: offset 2 is
// Wednesday 4 March, offset 6 is Sunday 8 March. The two-digit days in the expected warnings
// follow from the same sum.
const QDate kLunes(2026, 3, 2);

class PrenominaEvaluaDia : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::Registro r;
        kv::engine::registrar(r);
    }
    void TearDown() override
    {
        cParametrosMotor::olvidar();
        DbTest::TearDown();
    }
    // GoogleTest's ASSERT macros return only from the function they stand in, so a failed
    // statement ends this helper and marks the test failed, but the caller goes on to its next
    // line. The helper must return void for ASSERT_GE to compile.
    void exec(const QString& sql, const QVariantList& p = {})
    {
        ASSERT_GE(cnn().execute(sql, p), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
    }
    // Shift 1: 08:00 to 17:00 every day, no meal break, no tolerance; shift 2 has no schedule.
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function. Without
        // this check the inserts below would still run after it.
        if (IsSkipped() || HasFatalFailure()) return;
        QString dias;
        // Each pass adds one column value with its leading comma, continuing the list after the
        // tolerance 0. Seven passes match the seven columns from Lunes to Domingo, so the count
        // must stay equal to the column list.
        for (int i = 0; i < 7; ++i) dias += QStringLiteral(",'0800|1700||'");
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                            "VALUES (1,'T1',0") + dias + QLatin1Char(')'));
        // The bars stay although every field between them is empty. The row of Saturday 7 March
        // uses this shift and expects warning 16 for it.
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                            "VALUES (2,'T2',0,'|||','|||','|||','|||','|||','|||','|||')"));
        // Offset 2 is Wednesday 4 March. The test finds this row again as EsFestivo and, because
        // Opcion is 1, as FestivoOpcion1 on dias[2].
        exec(QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion, Opcion) VALUES (?, 'FERIADO', 1)"),
             {Sql::fechaParam(kLunes.addDays(2))});
        // Rest days by the employee's own week.
        exec(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES ('TURNO_POR', 'E')"));
        // The configuration is read again only after TURNO_POR has been inserted, and the engine
        // parameters are dropped after that. Moving either call above the insert would leave it
        // working without the new setting.
        ConfigEmpresa().Leer(true);
        cParametrosMotor::olvidar();
        // The seven letters run from Monday to Sunday, with S for a rest day: employee 15 rests on
        // Sunday and employee 16 has no rest day at all. The tests give the same strings in
        // EmpleadoDia, so both places have to change together.
        for (int n : {15, 16})
            exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NDIASDESC) VALUES (?, 'X', ?)"),
                 {n, n == 15 ? QStringLiteral("NNNNNNS") : QStringLiteral("NNNNNNN")});
    }
    // Builds a row from a day offset and punches written as HHMM integers, where 0 stands for no
    // punch. Write 800 and not 0800, which C++ would take as an octal literal. Every row carries
    // the same meals, 1 in com1 and 2 in com3, which the meal totals of the test depend on.
    static FilaDiaPrenomina fila(int dia, int turno, int e1, int s2, double heHoras = 0)
    {
        FilaDiaPrenomina f;
        f.fecha = kLunes.addDays(dia);
        f.turno = turno;
        // The stored form appends a digit 1, so 830 becomes 8301 and 1700 becomes 17001. Zero is
        // kept as 0, otherwise a missing punch would turn into the value 1.
        f.entrada1 = e1 ? e1 * 10 + 1 : 0; // stored form of HHMM
        f.salida2 = s2 ? s2 * 10 + 1 : 0;
        f.heHoras = heHoras;
        f.com1 = 1;
        f.com3 = 2;
        return f;
    }
};

// The employee is prepared first, which fills rest days, holidays and day counts in dias and
// estado, and then the rows are evaluated one by one against the same two objects. Wednesday, the
// holiday, gets no row.
TEST_P(PrenominaEvaluaDia, DiasDelEmpleado)
{
    std::vector<DiaPrenomina> dias(7);
    for (int i = 0; i < 7; ++i) {
        dias[size_t(i)].Fecha = kLunes.addDays(i);
        // Only Sunday has status B, so six of the seven days are active, which is the 6 expected
        // in diasActivos and diasPagar.
        dias[size_t(i)].Estatus = i < 6 ? QStringLiteral("A") : QStringLiteral("B");
    }
    EmpleadoDia e;
    e.ntrab = 15;
    e.nombre = QStringLiteral("PEREZ LOPEZ JUAN");
    e.nnomi = 1001;
    e.ccto = 7;
    e.depto = 8;
    e.diasDescanso = QStringLiteral("NNNNNNS");

    AvisosPrenomina avisos;
    cHorario h;
    AjustesDia aj;
    aj.comedor = true;
    EvaluaDiaPrenomina ev(h, aj, avisos);
    tCacheEmpDescansos descansos;
    EstadoEmpleadoDia estado;
    // The last argument is the one the other test passes as true to get 15 days to pay; with false
    // the days to pay here are the 6 active ones.
    ev.preparaEmpleado(descansos, FestivosPeriodo::leer(kLunes, kLunes.addDays(6)), e, dias, estado, false);
    EXPECT_TRUE(dias[6].EsDomingo);
    EXPECT_TRUE(dias[6].EsDescanso);
    EXPECT_FALSE(dias[5].EsDescanso);
    EXPECT_TRUE(dias[2].EsFestivo && dias[2].FestivoOpcion1);
    EXPECT_EQ(estado.diasActivos, 6);
    EXPECT_EQ(estado.diasPagar, 6);
    EXPECT_EQ(estado.diasLaborables, 6);
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // reached on an empty list.
    EXPECT_TRUE(avisos.avisos().empty()) << avisos.avisos().front().Texto.toStdString();

    avisos.empleadoActual(e.ntrab, e.nombre);
    LectoresDia lectores;
    // The rows reach their day by date, not by call order or index. Offset 9 is 11 March, past the
    // last element of dias, and has to be left out instead of being written.
    ev.evaluaFila(fila(0, 1, 800, 1700), e, dias, kLunes, estado, lectores);
    ev.evaluaFila(fila(1, 1, 830, 1700), e, dias, kLunes, estado, lectores);
    ev.evaluaFila(fila(3, 1, 800, 0), e, dias, kLunes, estado, lectores);
    ev.evaluaFila(fila(4, 1, 0, 1700), e, dias, kLunes, estado, lectores);
    ev.evaluaFila(fila(5, 2, 0, 0), e, dias, kLunes, estado, lectores);
    ev.evaluaFila(fila(6, 0, 800, 1700), e, dias, kLunes, estado, lectores); // punches without a shift
    ev.evaluaFila(fila(9, 1, 800, 1700), e, dias, kLunes, estado, lectores); // not a day of the period

    const DiaPrenomina& lunes = dias[0];
    // From 08:00 to 17:00 is 9 hours with nothing taken off, as the shift has no meal break.
    EXPECT_DOUBLE_EQ(lunes.HorasTrabajadas, 9);
    EXPECT_DOUBLE_EQ(lunes.HorasTurno, 9);
    EXPECT_EQ(lunes.TipoDia, kDiaAsistencia);
    EXPECT_FALSE(lunes.Retardo);
    EXPECT_EQ(lunes.Entrada1Texto, QStringLiteral("08:00"));
    EXPECT_EQ(lunes.CentroCosto, 7) << "the employee's own for a row without one";
    EXPECT_EQ(lunes.Consumos, 1) << "meals of the shift's kind";
    EXPECT_EQ(lunes.ConsumosAdicionales, 2);

    const DiaPrenomina& martes = dias[1];
    EXPECT_TRUE(martes.Retardo);
    EXPECT_EQ(martes.MinutosTarde, 30);
    // The units are the late time as a fraction of the working day: 30 minutes are 0.5 hours,
    // divided by HorasJornada. A day of 9 hours would give about 0.0556.
    EXPECT_NEAR(martes.UnidadesRetardo, 30.0 / 60.0 / martes.HorasJornada, 1e-9);

    EXPECT_TRUE(dias[3].Incompleto);
    EXPECT_TRUE(dias[4].Incompleto);
    // Six rows fall within the period, with 1 and 2 meals each, which gives 6 and 12. The row of
    // 11 March would make them 7 and 14 if it were counted.
    EXPECT_EQ(estado.comidas1, 6);
    EXPECT_EQ(estado.comidas3, 12);

    QStringList l;
    for (const auto& a : avisos.avisos()) {
        // A warning's text is split at its bars; field 2 holds the message and field 3 starts with
        // the day of the month. QStringList::value gives an empty string for a field that is not
        // there, so a short text shows up as a mismatch and not as an out-of-range access.
        const QStringList p = a.Texto.split(QLatin1Char('|'));
        l << QStringLiteral("%1:%2:%3").arg(a.Tipo).arg(p.value(2).trimmed(), p.value(3).left(2));
    }
    EXPECT_EQ(l.join(QStringLiteral(" | ")).toStdString(),
              "4:ENTRADA sin registro de SALIDA:05 | 4:SALIDA sin registro de ENTRADA:06 | 16:El turno 2 no tiene horario:07 | "
              "16::08 | 3::08");
}

TEST_P(PrenominaEvaluaDia, AvisosDeSemanaSinDescanso)
{
    std::vector<DiaPrenomina> dias(7);
    for (int i = 0; i < 7; ++i) {
        dias[size_t(i)].Fecha = kLunes.addDays(i);
        dias[size_t(i)].Estatus = QStringLiteral("A");
    }
    EmpleadoDia e;
    e.ntrab = 16;
    e.nnomi = 1001; // weekly payroll
    e.diasDescanso = QStringLiteral("NNNNNNN");
    AvisosPrenomina avisos;
    cHorario h;
    EvaluaDiaPrenomina ev(h, AjustesDia {}, avisos);
    tCacheEmpDescansos descansos;
    EstadoEmpleadoDia estado;
    ev.preparaEmpleado(descansos, FestivosPeriodo::leer(kLunes, kLunes.addDays(6)), e, dias, estado, true);
    // All seven days are active, yet 15 are paid, so this figure does not come from counting
    // statuses.
    EXPECT_EQ(estado.diasPagar, 15) << "a half-month payroll pays 15 days";
    // ASSERT and not EXPECT, because the next lines index element 0.
    ASSERT_EQ(avisos.avisos().size(), 1u);
    EXPECT_EQ(avisos.avisos()[0].Tipo, 17);
    EXPECT_TRUE(avisos.avisos()[0].Texto.contains(QStringLiteral("No tiene definido su día de descanso.")));
}

// GoogleTest runs TEST_P cases only once their suite is instantiated, which is done here. The TEST
// below works on objects in memory and needs no database.
KV_DB_TEST_SUITE(PrenominaEvaluaDia);

// What a day row pays by itself: vacation days and their one-by-one payment, sanction, incapacity
// and lateness, with the seventh-day share of a week of six working days.
TEST(PrenominaConceptosDia, ConceptosDeLaFila)
{
    // Each concept has its own number, so a row in the result shows which setting produced it.
    // Vacation kind 3 is expected to use index 1 of both arrays, giving 33 and 44 where kind 1
    // gives 31 and 40.
    AjustesConceptosDia aj;
    aj.cIncapacidad = 30;
    aj.cVacAplica = 31;
    aj.cVacAplicaOtras[1] = 33;
    aj.cVacacion = 40;
    aj.cPrima = 41;
    aj.cSeptimo = 42;
    aj.cVacOtras[1] = 44;
    aj.pagarPrima = true;
    aj.cSancion = 50;
    aj.cRetardos = 60;
    aj.cRetardoMinutos = 61;
    aj.cRetardoMayor = 62;
    aj.cRetardoMenor = 63;
    aj.cRetardoSeptimo = 64;
    const auto dia = [](bool descanso, bool festivo) {
        DiaPrenomina d;
        d.Fecha = kLunes;
        d.Estatus = QStringLiteral("A");
        d.EsDescanso = descanso;
        d.EsFestivo = festivo;
        d.CentroCosto = 2;
        d.Departamento = 3;
        d.Turno = 1;
        return d;
    };
    // "concept:units" of every row, and the day's movement kind.
    const auto corre = [&](const std::function<void(ConceptosDia&, std::vector<DiaPrenomina>&)>& f, AjustesConceptosDia a,
                           bool noValidado = false) {
        ConceptosPrenomina c;
        AvisosPrenomina avisos;
        ConceptosDia cd(a, c, avisos);
        EmpleadoConceptosDia e;
        e.ntrab = 7;
        e.nnomi = 1007;
        e.puesto = 9;
        e.noValidado = noValidado;
        // The divisor of the seventh-day share: one vacation day gives 1/6, printed as 0.1667 with
        // four significant digits, and 0.25 units of lateness give 0.04167.
        e.diasLaborables = 6;
        cd.empleado(e);
        std::vector<DiaPrenomina> dias {dia(false, false)};
        f(cd, dias);
        QStringList l;
        for (const auto& r : c.filas()) l << QStringLiteral("%1:%2").arg(r.Concepto).arg(r.Unidades, 0, 'g', 4);
        return (l.join(QLatin1Char(' ')) + QStringLiteral(" /%1").arg(dias[0].TipoDia)).toStdString();
    };
    const auto vac = [](int esVac, bool porDia, bool medio = false) {
        return [=](ConceptosDia& cd, std::vector<DiaPrenomina>& dias) {
            cd.vacacion(dias, kLunes, dias[0], esVac, 1, porDia, [=](const QDate&, long) { return medio; });
        };
    };
    EXPECT_EQ(corre(vac(1, true), aj), "31:1 40:1 41:1 42:0.1667 /3");
    EXPECT_EQ(corre(vac(1, false), aj), "31:1 /3") << "the payment day pays the vacations";
    EXPECT_EQ(corre(vac(3, true), aj), "33:1 44:1 /3");
    AjustesConceptosDia medio = aj;
    medio.medioDia = true;
    // Half a day halves concepts 31 and 40, while the bonus 41 and the seventh-day share 42 keep
    // their full-day values.
    EXPECT_EQ(corre(vac(1, true, true), medio), "31:0.5 40:0.5 41:1 42:0.1667 /3");
    EXPECT_EQ(corre(vac(1, true, true), aj), "31:1 40:1 41:1 42:0.1667 /3") << "half days only where they are looked up";
    AjustesConceptosDia sinPrima = aj;
    // The filter takes away only row 41; the other rows match the unfiltered case.
    sinPrima.filtroPrima = QStringLiteral("1-5|||||");
    EXPECT_EQ(corre(vac(1, true), sinPrima), "31:1 40:1 42:0.1667 /3");
    EXPECT_EQ(corre([](ConceptosDia& cd, std::vector<DiaPrenomina>& d) { cd.sancion(d[0], 1); }, aj), "50:1 /0");
    EXPECT_EQ(corre([](ConceptosDia& cd, std::vector<DiaPrenomina>& d) { cd.incapacidad(d[0], 1); }, aj), "30:1 /0");

    // Lateness: on working days only unless asked; the major one not for employees without
    // validation; the seventh-day share of the units.
    const struct {
        bool descanso, festivo, enDescanso, mayor, noValidado;
        const char* esperado;
    } retardos[] = {
        {false, false, false, false, false, "60:0.25 61:30 63:1 64:0.04167 /0"},
        {false, false, false, true, false, "60:0.25 61:30 62:1 64:0.04167 /0"},
        {false, false, false, true, true, "60:0.25 61:30 64:0.04167 /0"},
        {true, false, false, false, false, " /0"},
        {false, true, false, false, false, " /0"},
        {true, false, true, false, false, "60:0.25 61:30 63:1 64:0.04167 /0"},
    };
    for (const auto& k : retardos) {
        AjustesConceptosDia a = aj;
        a.retardoEnDescanso = k.enDescanso;
        const auto f = [&](ConceptosDia& cd, std::vector<DiaPrenomina>& dias) {
            DiaPrenomina& d = dias[0];
            d.EsDescanso = k.descanso;
            d.EsFestivo = k.festivo;
            d.Retardo = true;
            d.UnidadesRetardo = 0.25;
            d.MinutosTarde = 30;
            d.RetardoMayorDia = k.mayor;
            // Exactly one of the two flags is set. For an employee without validation a major
            // lateness therefore yields neither 62 nor 63, while 60, 61 and 64 remain.
            d.RetardoMenorDia = !k.mayor;
            cd.retardos(d);
        };
        EXPECT_EQ(corre(f, a, k.noValidado), k.esperado) << k.descanso << k.festivo << k.enDescanso << k.mayor << k.noValidado;
    }
}

} // namespace prenomina_evalua_dia
