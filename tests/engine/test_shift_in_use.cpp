// A shift is not deleted while anything still points at it: employees' three shifts, cost centres
// and positions (their shift or candidate mask), programmed weeks.
#include "test_shift_fixture.h"

#include "core/MsgBox.h"
#include "engine/Turnos.h"

// Its own namespace: the test program compiles its files in batches.
namespace prueba_turno_en_uso {

using namespace Turnos;

// Checks that a shift can't be deleted while another table refers to it, and that it can once the
// references are gone. The test saves shift 3 beside near-miss data, then walks a table of SQL
// pairs: the first statement plants one reference, borrar must refuse and say why, and the second
// removes it. The order matters, because a reference left behind would make the next case pass for
// the wrong reason.
class ShiftInUse : public ShiftsDbTest {};

TEST_P(ShiftInUse, EveryReferenceBlocksTheDeletion)
{
    Turno t;
    t.clave = 3;
    t.nombre = QStringLiteral("Mixto");
    ASSERT_TRUE(grabar(t, 1));
    addEmployee(1);
    addMov(1, QDate(2024, 1, 1), QStringLiteral("NNNNNSS"), QStringLiteral("13"));
    cnn().execute(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, ICDNOM, IDTURNO, CTURNOS, CTURNOS2) "
                                 "VALUES ('01 01', 'C', 0, 'SNNN', '')"));
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, IDTURNO, PTURNOS) VALUES (1, 'P', 0, 'NN')"));
    QString motivo;
    ASSERT_FALSE(enUso(3, &motivo)) << motivo.toStdString(); // "13" and masks without an "S" at 3 do not count

    struct Caso { const char* pon; const char* quita; const char* texto; };
    // In a mask the position is the shift, so 'NNS' refers to shift 3 while 'SNNN' and 'NN' do
    // not. In Mov_Turnos the number before the bar counts, with spaces ignored: ' 3|1' blocks the
    // deletion, '2|3' does not.
    const Caso casos[] = {
        {"UPDATE [CATALOGO EMPLEADOS] SET NTURNO2 = 3", "UPDATE [CATALOGO EMPLEADOS] SET NTURNO2 = 0", "empleado"},
        {"UPDATE [CATALOGO EMPLEADOS] SET NTURNO3 = 3", "UPDATE [CATALOGO EMPLEADOS] SET NTURNO3 = 0", "empleado"},
        {"UPDATE [Catalogo Centros de Costos] SET IDTURNO = 3", "UPDATE [Catalogo Centros de Costos] SET IDTURNO = 0",
         "centro(s) de costos"},
        {"UPDATE [Catalogo Centros de Costos] SET CTURNOS = 'NNS'", "UPDATE [Catalogo Centros de Costos] SET CTURNOS = 'N'",
         "centro(s) de costos"},
        {"UPDATE [Catalogo Centros de Costos] SET CTURNOS2 = 'NNSN'", "UPDATE [Catalogo Centros de Costos] SET CTURNOS2 = ''",
         "centro(s) de costos"},
        {"UPDATE [CATALOGO PUESTOS] SET IDTURNO = 3", "UPDATE [CATALOGO PUESTOS] SET IDTURNO = 0", "puesto(s)"},
        {"UPDATE [CATALOGO PUESTOS] SET PTURNOS = 'NNS'", "UPDATE [CATALOGO PUESTOS] SET PTURNOS = 'NN'", "puesto(s)"},
        {"UPDATE [MOVIMIENTOS DESCANSOS] SET Mov_Turnos = '3'", "UPDATE [MOVIMIENTOS DESCANSOS] SET Mov_Turnos = ''",
         "semana(s) de descanso"},
        {"UPDATE [MOVIMIENTOS DESCANSOS] SET Mov_Turnos = ' 3|1'", "UPDATE [MOVIMIENTOS DESCANSOS] SET Mov_Turnos = '2|3'",
         "semana(s) de descanso"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pon);
        // At least one row must change, or the case would test no reference.
        ASSERT_GE(cnn().execute(QString::fromUtf8(c.pon)), 1);
        EXPECT_FALSE(borrar(3));
        EXPECT_TRUE(boxes().prompts().last().startsWith(QStringLiteral("No se puede borrar el turno 3: ")));
        EXPECT_TRUE(boxes().prompts().last().contains(QString::fromUtf8(c.texto))) << shown();
        ASSERT_GE(cnn().execute(QString::fromUtf8(c.quita)), 1);
        // Confirms that the undo worked before the next case starts.
        EXPECT_FALSE(enUso(3));
    }
    // With the last reference undone the same call succeeds, and the table is empty because shift
    // 3 was its only row.
    EXPECT_TRUE(borrar(3));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO TURNOS]")), 0);
}

KV_DB_TEST_SUITE(ShiftInUse);

} // namespace prueba_turno_en_uso
