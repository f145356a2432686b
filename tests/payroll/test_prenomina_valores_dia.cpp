// Day values the run fills beside the evaluation: the real hours less the time spent outside
// (audit-log punches between the first entry and exit), and the captured justifications that
// one edition reads for incomplete days.
#include "PrenominaFixture.h"
#include "core/Insta.h"
#include "core/Sql.h"
#include "payroll/prenomina/CorridaPrenomina.h"
#include "payroll/prenomina/LectorMovimientosPrenomina.h"

#include <gtest/gtest.h>

namespace prenomina_valores_dia {

using namespace kv::payroll;

const QDate kLunes(2026, 3, 2);

class Dias : public ConsumidorPrenomina {
public:
    void empleado(const EmpleadoCorrida& e) override
    {
        if (e.ntrab == 11) dias = *e.dias;
    }
    std::vector<DiaPrenomina> dias;
};

class PrenominaValoresDia : public kvtest::PrenominaDbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        semana10(kLunes, {"TURNO_POR=E"});
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO, NVIGENTE, NIMSS_MOVTOS, NDIASDESC) "
                            "VALUES (11, 'A/B/C', 1001, 1, 1, 1, 1, ?, 'NNNNNNS')"),
             {altaEnero2020()});
    }
    void fila(int dia, int e1, int s1, int e2, int s2)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, "
                            "REG_SALIDA2) VALUES (?, 11, 1, ?, ?, ?, ?)"),
             {Sql::fechaParam(kLunes.addDays(dia)), e1, s1, e2, s2});
    }
    // An audit-log punch of employee 11 at hh:mm of the day, processed on `proceso` days later.
    void auditoria(int dia, int hh, int mm, int tipo = 1, int proceso = 0)
    {
        exec(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Hora, Aud_FechaProc) "
                            "VALUES (11, ?, ?, ?, ?)"),
             {Sql::fechaParam(QDateTime(kLunes.addDays(dia), QTime(hh, mm))), tipo, hh * 1000 + mm * 10 + 1,
              Sql::fechaParam(kLunes.addDays(dia + proceso))});
    }
    Dias corre(bool restarFuera)
    {
        OpcionesPrenomina o;
        o.tipoNomina = 1;
        o.restarTiempoFuera = restarFuera;
        Dias r;
        EXPECT_EQ(CorridaPrenomina(o).Reporte(r), CorridaPrenomina::Terminada);
        return r;
    }
};

TEST_P(PrenominaValoresDia, TiempoFueraEntrePrimeraEntradaYSalida)
{
    // Out 10:00-10:30 (30 min) and an unpaired 11:00; a 12:00-12:20 pair of a grouped kind, one
    // processed on another day, and 07:00-07:30 before the entry: none of them count.
    auditoria(0, 10, 0);
    auditoria(0, 10, 30);
    auditoria(0, 11, 0);
    auditoria(0, 12, 0, 12);
    auditoria(0, 12, 20, 12);
    auditoria(0, 12, 30, 1, 1);
    auditoria(0, 7, 0);
    auditoria(0, 7, 30);
    LectorTiempoFuera l;
    ASSERT_TRUE(l.cargar(kLunes, kLunes.addDays(6)));
    const struct {
        int entrada, salida, minutos;
    } casos[] = {
        {8 * 60, 13 * 60, 30},
        {8 * 60, 10 * 60 + 15, 0},   // only 10:00 inside: unpaired
        {10 * 60, 13 * 60, 30},      // 10:00 is the entry minute itself: 10:30 and 11:00 pair up
        {6 * 60, 13 * 60, 60},       // 07:00-07:30 and 10:00-10:30; 11:00 unpaired
        {13 * 60, 8 * 60, 0},        // exit before entry: nothing inside
    };
    for (const auto& k : casos) EXPECT_EQ(l.minutosFuera(11, kLunes, k.entrada, k.salida), k.minutos) << k.entrada << "-" << k.salida;
    EXPECT_EQ(l.minutosFuera(12, kLunes, 0, 1439), 0);

    // In the run: 08:00-13:00 and 14:00-18:00 are 9 real hours, 8.5 with the time outside taken off.
    fila(0, 8001, 13001, 14001, 18001);
    EXPECT_DOUBLE_EQ(corre(false).dias.at(0).HorasReales, 9.0);
    EXPECT_DOUBLE_EQ(corre(true).dias.at(0).HorasReales, 8.5);
}

TEST_P(PrenominaValoresDia, JustificacionesDeLaEdicion121)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, NOMINA, TIPOMOV) VALUES (9, 'JUSTIFICA', 0, 6)"));
    for (int d = 1; d <= 3; ++d) fila(d, 8001, 0, 0, 0); // entries without exit, Tuesday to Thursday
    const struct {
        int dia;
        double tiempo;
    } capturas[] = {{1, 4}, {3, 0}};
    for (const auto& c : capturas)
        exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_CONCVE, INC_TIEMPO, INC_REG) VALUES (11, ?, 9, ?, 1)"),
             {Sql::fechaParam(kLunes.addDays(c.dia)), c.tiempo});
    const qint16 antes = Insta::swEmpresa;
    const struct {
        int edicion, dia;
        bool incompleto;
        double horas;
        int tipo;
    } casos[] = {
        {121, 1, false, 4, kDiaAsistencia}, {121, 2, true, 0, kDiaFalta}, {121, 3, false, 8, kDiaAsistencia},
        {0, 1, true, 0, kDiaFalta},
    };
    for (const auto& k : casos) {
        Insta::swEmpresa = qint16(k.edicion);
        const Dias r = corre(false);
        ASSERT_EQ(r.dias.size(), 7u);
        const DiaPrenomina& d = r.dias[size_t(k.dia)];
        EXPECT_EQ(d.Incompleto, k.incompleto) << k.edicion << " " << k.dia;
        EXPECT_DOUBLE_EQ(d.HorasPermiso, k.horas) << k.edicion << " " << k.dia;
        EXPECT_EQ(d.TipoDia, k.tipo) << k.edicion << " " << k.dia;
    }
    Insta::swEmpresa = antes;
}

// Justified lateness, read once for the run: a justified late day is no lateness; a row that
// does not justify, or another employee's, leaves it late.
TEST_P(PrenominaValoresDia, RetardosJustificados)
{
    for (int d = 0; d < 4; ++d) fila(d, 8301, 0, 0, 17001); // 30 minutes late Monday to Thursday
    const struct {
        long empleado;
        int dia, justificado;
    } justificaciones[] = {{11, 0, 1}, {11, 1, 0}, {12, 2, 1}};
    for (const auto& j : justificaciones)
        exec(QStringLiteral("INSERT INTO [REGISTRO RETARDOS JUSTIFICADOS] (REG_EMPCVE, REG_FECHA, Reg_Justificado) VALUES (?, ?, ?)"),
             {qlonglong(j.empleado), Sql::fechaParam(kLunes.addDays(j.dia)), j.justificado});
    const Dias r = corre(false);
    ASSERT_EQ(r.dias.size(), 7u);
    const int minutos[] = {0, 30, 30, 30};
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(r.dias[size_t(d)].MinutosTarde, minutos[d]) << d;
        EXPECT_EQ(r.dias[size_t(d)].Retardo, minutos[d] > 0) << d;
    }
}

KV_DB_TEST_SUITE(PrenominaValoresDia);

} // namespace prenomina_valores_dia
