// Salaries by department for partial absences, read once for the run, on both engines.
#include "attendance/SchemaAttendance.h"
#include "common/TestDb.h"
#include "controls/nConnection.h"
#include "core/Registro.h"
#include "engine/RegistroEngine.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/TabuladorDepartamento.h"

#include <gtest/gtest.h>

namespace prenomina_lect_tab {

using namespace kv::payroll;

class PrenominaTabulador : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::Registro r;
        kv::engine::registrar(r);
        kv::schema::registerAttendance(kv::schema::catalogue());
        kv::schema::registerPayroll(kv::schema::catalogue());
    }
};

TEST_P(PrenominaTabulador, SueldoPorDepartamento)
{
    for (const auto& f : {std::tuple {11, 3, 300.0, 5}, std::tuple {11, 5, 500.0, 6}, std::tuple {12, 5, 90.0, 4}})
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [Tabulador por Departamento] (NTRAB, DEPARTAMENTO, SUELDO, DIASLABORABLES) "
                                               "VALUES (?, ?, ?, ?)"),
                                {std::get<0>(f), std::get<1>(f), std::get<2>(f), std::get<3>(f)}),
                  0);
    TabuladorDepartamento t;
    ASSERT_TRUE(t.cargar());
    // Asked out of employee order too: the cursor searches again from the top.
    const struct {
        long emp;
        int depto;
        double sueldo;
        int dias, filas;
    } casos[] = {
        {11, 5, 500, 6, 2}, {11, 0, 800, -1, 2}, {11, 9, 0, -1, 2}, {12, 5, 90, 4, 1}, {11, 3, 300, 5, 2}, {13, 5, 0, -1, 0},
    };
    for (const auto& k : casos) {
        int dias = -1, filas = -1;
        EXPECT_DOUBLE_EQ(t.SueldoTabuladorPorDepto(k.emp, k.depto, dias, filas), k.sueldo) << k.emp << "/" << k.depto;
        EXPECT_EQ(dias, k.dias) << k.emp << "/" << k.depto;
        EXPECT_EQ(filas, k.filas) << k.emp << "/" << k.depto;
    }
}

KV_DB_TEST_SUITE(PrenominaTabulador);

} // namespace prenomina_lect_tab
