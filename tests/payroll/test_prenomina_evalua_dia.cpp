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

namespace prenomina_evalua_dia {

using namespace kv::payroll;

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
    void exec(const QString& sql, const QVariantList& p = {})
    {
        ASSERT_GE(cnn().execute(sql, p), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
    }
    // Shift 1: 08:00 to 17:00 every day, no meal break, no tolerance; shift 2 has no schedule.
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QString dias;
        for (int i = 0; i < 7; ++i) dias += QStringLiteral(",'0800|1700||'");
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                            "VALUES (1,'T1',0") + dias + QLatin1Char(')'));
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                            "VALUES (2,'T2',0,'|||','|||','|||','|||','|||','|||','|||')"));
        exec(QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion, Opcion) VALUES (?, 'FERIADO', 1)"),
             {Sql::fechaParam(kLunes.addDays(2))});
        // Rest days by the employee's own week.
        exec(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES ('TURNO_POR', 'E')"));
        ConfigEmpresa().Leer(true);
        cParametrosMotor::olvidar();
        for (int n : {15, 16})
            exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NDIASDESC) VALUES (?, 'X', ?)"),
                 {n, n == 15 ? QStringLiteral("NNNNNNS") : QStringLiteral("NNNNNNN")});
    }
    static FilaDiaPrenomina fila(int dia, int turno, int e1, int s2, double heHoras = 0)
    {
        FilaDiaPrenomina f;
        f.fecha = kLunes.addDays(dia);
        f.turno = turno;
        f.entrada1 = e1 ? e1 * 10 + 1 : 0; // stored form of HHMM
        f.salida2 = s2 ? s2 * 10 + 1 : 0;
        f.heHoras = heHoras;
        f.com1 = 1;
        f.com3 = 2;
        return f;
    }
};

TEST_P(PrenominaEvaluaDia, DiasDelEmpleado)
{
    std::vector<DiaPrenomina> dias(7);
    for (int i = 0; i < 7; ++i) {
        dias[size_t(i)].Fecha = kLunes.addDays(i);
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
    ev.preparaEmpleado(descansos, FestivosPeriodo::leer(kLunes, kLunes.addDays(6)), e, dias, estado, false);
    EXPECT_TRUE(dias[6].EsDomingo);
    EXPECT_TRUE(dias[6].EsDescanso);
    EXPECT_FALSE(dias[5].EsDescanso);
    EXPECT_TRUE(dias[2].EsFestivo && dias[2].FestivoOpcion1);
    EXPECT_EQ(estado.diasActivos, 6);
    EXPECT_EQ(estado.diasPagar, 6);
    EXPECT_EQ(estado.diasLaborables, 6);
    EXPECT_TRUE(avisos.avisos().empty()) << avisos.avisos().front().Texto.toStdString();

    avisos.empleadoActual(e.ntrab, e.nombre);
    LectoresDia lectores;
    ev.evaluaFila(fila(0, 1, 800, 1700), e, dias, kLunes, estado, lectores);
    ev.evaluaFila(fila(1, 1, 830, 1700), e, dias, kLunes, estado, lectores);
    ev.evaluaFila(fila(3, 1, 800, 0), e, dias, kLunes, estado, lectores);
    ev.evaluaFila(fila(4, 1, 0, 1700), e, dias, kLunes, estado, lectores);
    ev.evaluaFila(fila(5, 2, 0, 0), e, dias, kLunes, estado, lectores);
    ev.evaluaFila(fila(6, 0, 800, 1700), e, dias, kLunes, estado, lectores); // punches without a shift
    ev.evaluaFila(fila(9, 1, 800, 1700), e, dias, kLunes, estado, lectores); // not a day of the period

    const DiaPrenomina& lunes = dias[0];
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
    EXPECT_NEAR(martes.UnidadesRetardo, 30.0 / 60.0 / martes.HorasJornada, 1e-9);

    EXPECT_TRUE(dias[3].Incompleto);
    EXPECT_TRUE(dias[4].Incompleto);
    EXPECT_EQ(estado.comidas1, 6);
    EXPECT_EQ(estado.comidas3, 12);

    QStringList l;
    for (const auto& a : avisos.avisos()) {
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
    EXPECT_EQ(estado.diasPagar, 15) << "a half-month payroll pays 15 days";
    ASSERT_EQ(avisos.avisos().size(), 1u);
    EXPECT_EQ(avisos.avisos()[0].Tipo, 17);
    EXPECT_TRUE(avisos.avisos()[0].Texto.contains(QStringLiteral("No tiene definido su día de descanso.")));
}

KV_DB_TEST_SUITE(PrenominaEvaluaDia);

} // namespace prenomina_evalua_dia
