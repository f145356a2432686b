// Mass rotation assignment: who is listed (filters, CSV, supervisor restriction) and how the
// rotation's calendar becomes each employee's rows from an effective date on.
#include "test_shift_fixture.h"

#include "core/MsgBox.h"
#include "engine/GeneraRoles.h"
#include "engine/RolMasiva.h"

#include <QFile>
#include <QTemporaryDir>

// Its own namespace: the test program compiles its files in batches.
namespace prueba_rol_masiva {

using namespace RolMasiva;
using Derechos = kv::FiltroEmpleados::Derechos;

namespace {
QList<long> claves(const QList<Empleado>& l)
{
    QList<long> out;
    for (const Empleado& e : l) out << e.ntrab;
    return out;
}
} // namespace

class RotMass : public ShiftsDbTest {
protected:
    GeneraRoles::Contexto ctx;
    // Rotation 3: rest on Saturday 6 and Sunday 7 January 2024, then work; rest again on the
    // last two days (Saturday 13, Sunday 14).
    void calendario()
    {
        for (int d = 6; d <= 14; ++d)
            ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve, Rol_Fecha, Rol_EmpCve, Rol_Desc, "
                                                   "Rol_Turno, Rol_Color) VALUES (3, ?, 0, ?, 1, 1)"),
                                    {D(2024, 1, d), d <= 7 || d >= 13}),
                      1);
    }
};

TEST_P(RotMass, RegenerationFromTheCalendarKeepsEverythingBeforTheDate)
{
    calendario();
    addEmployee(1, 3);
    addEmployee(2, 3);
    addMov(1, D(2023, 12, 1), QStringLiteral("SNNNNNN")); // older history stays
    addMov(1, D(2024, 1, 20), QStringLiteral("NNNNNNS")); // later rows from the date on are replaced
    ASSERT_TRUE(ReprocesarRoles2(3, {1, 2}, D(2024, 1, 1), ctx)) << shown();
    const QStringList esperado{"2024-01-06 NNNNNSS", "2024-01-08 NNNNNNN", "2024-01-13 NNNNNSS", "2024-01-15 NNNNNNN"};
    EXPECT_EQ(movs(1), QStringList{"2023-12-01 SNNNNNN"} + esperado);
    EXPECT_EQ(movs(2), esperado);

    // Edition 123 writes the block rows only.
    ctx.edicion = 123;
    ASSERT_TRUE(ReprocesarRoles2(3, {2}, D(2024, 1, 1), ctx));
    EXPECT_EQ(movs(2), (QStringList{"2024-01-06 NNNNNSS", "2024-01-13 NNNNNSS"}));

    // Without an effective date nothing is deleted.
    EXPECT_FALSE(regenerarEmpleado(3, 1, QDate(), ctx));
    EXPECT_EQ(movs(1).size(), 5);
    // Rotation 0 leaves employees with programming untouched.
    ASSERT_TRUE(regenerarEmpleado(0, 1, D(2024, 1, 1), ctx));
    EXPECT_EQ(movs(1).size(), 5);
}

TEST_P(RotMass, AssignmentStoresTheRotationAndAsksFirst)
{
    calendario();
    addEmployee(1, 0);
    addEmployee(2, 0);
    EXPECT_FALSE(generar(0, {1, 2}, D(2024, 1, 1), ctx));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No ha indicado rol de descansos que desea generar."));
    EXPECT_FALSE(generar(3, {1, 2}, D(2024, 1, 1), ctx)); // default answer No
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("¿Está seguro que desea generar la asignación de roles?\n\nSe aplicará a 2 empleado(s)."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NROLCVE = 3")), 0);
    boxes().queue(kv::vbYes);
    ASSERT_TRUE(generar(3, {1, 2}, D(2024, 1, 1), ctx)) << shown();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso terminado.\n\nSe aplicó a 2 empleado(s)."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NROLCVE = 3")), 2);
    EXPECT_EQ(movs(2).size(), 4);
}

TEST_P(RotMass, ListsFollowFiltersAndTheSupervisorRestriction)
{
    addEmployee(1, 0, true, 1, 1, QStringLiteral("NS"));
    addEmployee(2, 0, true, 2, 1, QStringLiteral("SN"));
    addEmployee(3, 0, false, 1, 1);
    addEmployee(4, 0, true, 5, 1, QStringLiteral("NS"));
    Filtros f;
    EXPECT_EQ(claves(FillGrid(f, {})), (QList<long>{1, 2, 4}));
    f.ccto = QStringLiteral("1-2");
    EXPECT_EQ(claves(FillGrid(f, {})), (QList<long>{1, 2}));
    f.agrupador = 2;
    EXPECT_EQ(claves(FillGrid(f, {})), (QList<long>{1}));
    Filtros todos;
    EXPECT_EQ(claves(FillGrid(todos, Derechos{QStringLiteral("NCCTO IN (5)")})), (QList<long>{4}));
    EXPECT_EQ(FillGrid(todos, {}).first().nombre, QStringLiteral("PEREZ LOPEZ JUAN 1"));

    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("lista.CSV"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("00001\n\n2,X\n4\n999\nabc\n");
    file.close();
    QList<Empleado> lista;
    QStringList rechazados;
    ASSERT_TRUE(leerCsv(csv, &lista, &rechazados, Derechos{QStringLiteral("NCCTO IN (1,2)")}));
    EXPECT_EQ(claves(lista), (QList<long>{1, 2}));
    EXPECT_EQ(rechazados, (QStringList{"4", "999", "abc"}));
    EXPECT_FALSE(leerCsv(dir.filePath(QStringLiteral("lista.txt")), &lista, &rechazados, {}));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("El archivo debe de ser un csv."));
    EXPECT_EQ(boxes().titles().last(), QStringLiteral("Kronvale"));
}

KV_DB_TEST_SUITE(RotMass);

} // namespace prueba_rol_masiva
