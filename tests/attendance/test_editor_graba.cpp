// Editing and saving days in the punch editor: the field checks, the stored form of typed
// punches (status digit 2), one punch-log row per real change, a cleared day, and a day saved
// with its log rows as one transaction.
#include "EditorFixture.h"

#include "core/Insta.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

namespace kvtest {
namespace {

using E = EditorChecadas;

// Drives the editor as a user would: teclea commits typed values to the grid, GrabaChecada or
// borraDia writes them, and auditoria and valor read back what reached the tables.
class EditorGraba : public EditorTest {
protected:
    // Types the values into a row as the edit frame does and commits them.
    bool teclea(EditorChecadas& ed, int row, std::initializer_list<std::pair<int, QVariant>> cambios)
    {
        // Starts from what the row shows now, so fields the test does not name are committed
        // unchanged and only the listed ones count as edits.
        auto v = campos(ed.dia(row));
        // The array of fields begins at grid column 2, hence the shift. A column below 2 would
        // wrap to a huge index.
        for (const auto& [col, val] : cambios) v[size_t(col - 2)] = val;
        // True when the edit changed something; an empty list of changes gives false and leaves
        // the row unmarked.
        return ed.aplicaEdicion(row, v);
    }
    // Flattens the punch log into one string, type:hour:amount:day:user for each row, so a single
    // comparison also catches extra rows. It sorts by type, which gives a fixed order as long as
    // no type repeats.
    QString auditoria()
    {
        nRecordset rs = cnn().open(QStringLiteral("SELECT Aud_TipoMov, Aud_Hora, Aud_Importe, Aud_FechaProc, Aud_Usuario FROM "
                                                  "[MOVIMIENTOS AUDITORIA] ORDER BY Aud_TipoMov"));
        QStringList l;
        for (; !rs.eof(); rs.moveNext())
            l << QStringLiteral("%1:%2:%3:%4:%5")
                     .arg(rs.toLong(QStringLiteral("Aud_TipoMov")))
                     .arg(rs.toLong(QStringLiteral("Aud_Hora")))
                     .arg(rs.toDouble(QStringLiteral("Aud_Importe")))
                     .arg(rs.toDate(QStringLiteral("Aud_FechaProc")).toString(QStringLiteral("dd")))
                     .arg(rs.toLong(QStringLiteral("Aud_Usuario")));
        return l.join(QLatin1Char(' '));
    }
    // Makes the database refuse log rows of one type, so that a save fails halfway through. SQLite
    // takes the condition inside the trigger, whereas PostgreSQL needs a function first and a
    // trigger that calls it.
    void rechazaAuditoria(int tipo)
    {
        if (db().engine() == Engine::Sqlite) {
            exec(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON [MOVIMIENTOS AUDITORIA] WHEN NEW.Aud_TipoMov = %1 "
                                "BEGIN SELECT RAISE(ABORT, 'rechazado'); END").arg(tipo));
        } else {
            // RETURN NEW lets the other types through; a BEFORE trigger that returned null would
            // silently drop their rows.
            exec(QStringLiteral("CREATE FUNCTION rechaza() RETURNS trigger AS $$ BEGIN IF NEW.aud_tipomov = %1 THEN "
                                "RAISE EXCEPTION 'rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql").arg(tipo));
            exec(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON \"movimientos auditoria\" FOR EACH ROW EXECUTE FUNCTION rechaza()"));
        }
    }
};

TEST_P(EditorGraba, TypedPunchesAreStoredByHandAndLoggedPerSlot)
{
    dia(10, kLunes, 7551, 0, 0, 17051, 1, "REG_COM2=1;REG_COM3=1");
    auto ed = editor();
    // One slot is changed and another emptied in the same edit, so the save has to log two slots.
    EXPECT_TRUE(teclea(*ed, 1, {{E::cEnt1, QStringLiteral("0815")}, {E::cSal2, QString()}}));
    // The mark 1 means that the row waits to be saved. It appears on the edit, together with the M
    // and the user's name, before anything is written.
    EXPECT_EQ(ed->dia(1).texto(E::cMarca), QStringLiteral("1"));
    EXPECT_EQ(ed->dia(1).texto(E::cM), QStringLiteral("M"));
    EXPECT_EQ(ed->dia(1).texto(E::cUsuario), QStringLiteral("ADMIN"));
    ASSERT_TRUE(ed->GrabaChecada());
    // 815 times ten plus 2 for typed by hand. The day had 7551 before, so both the time and the
    // digit have changed.
    EXPECT_EQ(valor(10, kLunes, "REG_ENTRADA1"), 8152);
    EXPECT_EQ(valor(10, kLunes, "REG_SALIDA2"), 0);
    EXPECT_EQ(valor(10, kLunes, "REG_USUARIO"), 1);
    EXPECT_EQ(valor(10, kLunes, "REG_COM2"), 1);
    // The log's final digit tells the slot, not the origin: the typed entry is 8152 in the day row
    // but 8151 here. The emptied exit is logged with hour 0, and the day is that of the punch, the
    // 4th.
    EXPECT_EQ(auditoria(), QStringLiteral("11:8151:0:04:1 14:0:0:04:1"));
    EXPECT_TRUE(ed->dia(1).texto(E::cMarca).isEmpty());

    // Saving again writes nothing.
    ASSERT_TRUE(ed->GrabaChecada());
    // Saving clears the mark, so the second save finds no pending row and the log stays at two.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]"), 2);

    // Only the lunch count: one type-22 row with the count, the punches untouched.
    exec("DELETE FROM [MOVIMIENTOS AUDITORIA]");
    EXPECT_TRUE(teclea(*ed, 1, {{E::cCom, 2}}));
    ASSERT_TRUE(ed->GrabaChecada(1));
    // The amount is the new count, 2, and not the difference from the former 1.
    EXPECT_EQ(auditoria(), QStringLiteral("22:0:2:04:1"));
    EXPECT_EQ(valor(10, kLunes, "REG_COM2"), 2);
    EXPECT_EQ(valor(10, kLunes, "REG_ENTRADA1"), 8152);

    // "0000" is a punch at midnight, not an empty slot.
    EXPECT_TRUE(teclea(*ed, 1, {{E::cSal2, QStringLiteral("0000")}}));
    ASSERT_TRUE(ed->GrabaChecada());
    // Midnight typed by hand is 0 times ten plus 2. The digit is what keeps it apart from an empty
    // slot, which is 0.
    EXPECT_EQ(valor(10, kLunes, "REG_SALIDA2"), 2);

    // An edit that changes nothing marks nothing.
    EXPECT_FALSE(teclea(*ed, 1, {}));
}

TEST_P(EditorGraba, ANewDayIsCreatedWithTheEmployeesData)
{
    auto ed = editor();
    // Tuesday has no day row, so the save must insert one instead of updating.
    EXPECT_TRUE(teclea(*ed, 2, {{E::cEnt1, QStringLiteral("0800")}, {E::cSal2, QStringLiteral("1700")}, {E::cCom, 1}}));
    ASSERT_TRUE(ed->GrabaChecada());
    const QDate mar = kLunes.addDays(1);
    EXPECT_EQ(valor(10, mar, "REG_ENTRADA1"), 8002);
    EXPECT_EQ(valor(10, mar, "REG_SALIDA2"), 17002);
    // Nobody typed the shift or the cost centre; the save fills them from the employee, or the new
    // row would belong to no account.
    EXPECT_EQ(valor(10, mar, "REG_TURNO"), 1);
    EXPECT_EQ(valor(10, mar, "REG_CCTO"), 1);
    EXPECT_EQ(valor(10, mar, "REG_CIMPORTE"), 1);
    // Three slots give three rows. The entry is logged with a final 1 and the exit with a final 4,
    // although the day row holds both with the 2 of a typed punch.
    EXPECT_EQ(auditoria(), QStringLiteral("11:8001:0:05:1 14:17004:0:05:1 22:0:1:05:1"));
}

TEST_P(EditorGraba, ACostCentreWithoutShiftStopsTheSave)
{
    cParametrosMotor p = base();
    p.TURNO_POR = QStringLiteral("C");
    ajustes(p);
    auto ed = editor();
    EXPECT_TRUE(teclea(*ed, 2, {{E::cEnt1, QStringLiteral("0800")}}));
    // A second pending row shows that the save stops at the first failure and does not go on to
    // the next day.
    EXPECT_TRUE(teclea(*ed, 3, {{E::cEnt1, QStringLiteral("0800")}}));
    EXPECT_FALSE(ed->GrabaChecada());
    EXPECT_TRUE(boxes().prompts().contains(
        QStringLiteral("El centro de costos del empleado no tiene turno asignado. Por favor verfifique menú Catálogos >> Catálogo de centros de costo departamento.")));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]"), 0);
    // The stopped row and the ones after it keep their marks.
    EXPECT_EQ(ed->dia(2).texto(E::cMarca), QStringLiteral("1"));
    EXPECT_EQ(ed->dia(3).texto(E::cMarca), QStringLiteral("1"));
}

TEST_P(EditorGraba, ADayAndItsLogRowsAreSavedTogether)
{
    dia(10, kLunes, 7551, 0, 0, 17051);
    // The edit below needs a type 11 row for the entry and a type 14 row for the exit. Refusing
    // only the second shows that work already accepted is undone.
    rechazaAuditoria(14);
    auto ed = editor();
    EXPECT_TRUE(teclea(*ed, 1, {{E::cEnt1, QStringLiteral("0815")}, {E::cSal2, QStringLiteral("1800")}}));
    EXPECT_FALSE(ed->GrabaChecada());
    // Neither the day row nor the entry's log row stayed.
    EXPECT_EQ(valor(10, kLunes, "REG_ENTRADA1"), 7551);
    EXPECT_EQ(valor(10, kLunes, "REG_SALIDA2"), 17051);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]"), 0);
    // The row keeps its pending mark after the failure, so the typed values can be saved again.
    EXPECT_EQ(ed->dia(1).texto(E::cMarca), QStringLiteral("1"));
}

TEST_P(EditorGraba, DeletingADayClearsItsPunchesAndLogsOnce)
{
    dia(10, kLunes, 7551, 12001, 13001, 17051, 1, "REG_COM1=1;REG_COM2=1;REG_COM3=1");
    auto ed = editor();
    // Without punches: refused without a question.
    EXPECT_FALSE(ed->borraDia(2));
    EXPECT_TRUE(boxes().prompts().isEmpty());
    // The question answered Cancel.
    boxes().queue(kv::vbCancel);
    EXPECT_FALSE(ed->borraDia(1));
    EXPECT_EQ(valor(10, kLunes, "REG_ENTRADA1"), 7551);

    boxes().queue(kv::vbOK);
    EXPECT_TRUE(ed->borraDia(1));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("¿Borrar Registro?"));
    // The day row itself stays; deleting sets its four punches and the first two meal counts to 0.
    for (const char* c : {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2", "REG_COM1", "REG_COM2"})
        EXPECT_EQ(valor(10, kLunes, c), 0) << c;
    EXPECT_EQ(valor(10, kLunes, "REG_COM3"), 1); // the dinner count stays
    // Four punches are cleared but a single type 9 row with hour 0 is logged, not one per slot.
    EXPECT_EQ(auditoria(), QStringLiteral("9:0:0:04:1"));
}

TEST_P(EditorGraba, DeletingADayNeedsTheRight)
{
    dia(10, kLunes, 7551, 0, 0, 17051);
    denegarDerecho3(5);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(5));
    // The editor fills from the current period of the signed-in user, so user 5 needs one for row
    // 1 to exist with its punches.
    Usuario().SET_IPNO(1, 10);
    auto ed = editor();
    EXPECT_FALSE(ed->borraDia(1));
    // No question was asked, so the refusal comes from the missing right and not from an answer.
    EXPECT_TRUE(boxes().prompts().isEmpty());
    EXPECT_EQ(valor(10, kLunes, "REG_ENTRADA1"), 7551);
}

TEST_P(EditorGraba, DateFieldChecks)
{
    auto ed = editor();
    const QString fuera = QStringLiteral("No puede registrar movimientos que están fuera del período actual. Por favor verifique.");
    // An empty text means that the date is accepted. The days just before Monday and just after
    // Sunday are both refused, which fixes the limits as inclusive.
    EXPECT_EQ(ed->validaFecha(1, kLunes.addDays(-1)), fuera);
    EXPECT_EQ(ed->validaFecha(1, kDomingo.addDays(1)), fuera);
    EXPECT_TRUE(ed->validaFecha(1, kLunes).isEmpty());
    // Tuesday is inside the period, but row 1 is Monday's, so a date that belongs to another row
    // is refused too.
    EXPECT_FALSE(ed->validaFecha(1, kLunes.addDays(1)).isEmpty());
}

TEST_P(EditorGraba, TheAccountIsSplitByTheCompanyFormat)
{
    // Three-digit cost centres: "001 02" is cost centre 1, department 2.
    exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo) VALUES "
         "(5, 'T5', '700|1500|0|0', '700|1500|0|0', '700|1500|0|0', '700|1500|0|0', '700|1500|0|0', '700|1500|0|0', '700|1500|0|0')");
    exec("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM, IDTURNO) VALUES ('001 02', 2, 'EMPAQUE', 5)");
    cParametrosMotor p = base();
    p.TURNO_POR = QStringLiteral("C");
    p.CCDP_FMTO = QStringLiteral("999 99");
    ajustes(p);
    // The day is stored with shift 0, so its shift has to come from the account: cost centre 001
    // 02 carries shift 5.
    dia(10, kLunes, 7001, 0, 0, 0, 0, "REG_CCTO=1;REG_DEPTO=2");
    auto ed = editor();
    EXPECT_EQ(ed->dia(1).texto(E::cCuenta), QStringLiteral("001 02"));
    EXPECT_EQ(ed->turnoDeFila(1), 5);
    // The employee's own account differs from the one stored with the day, which shows that the
    // row uses the stored one.
    EXPECT_EQ(ed->cuentaEmpleado(), QStringLiteral("001 01"));

    // Saving a changed account stores both parts.
    auto v = campos(ed->dia(1));
    v[E::cCuenta - 2] = QStringLiteral("001 02");
    v[E::cEnt1 - 2] = QStringLiteral("0705");
    ASSERT_TRUE(ed->aplicaEdicion(1, v));
    // The typed account equals the one already shown, so the edit alone would not count it as
    // changed; the flag makes the save split and write it.
    ed->dia(1).mod[E::cCuenta] = true;
    ASSERT_TRUE(ed->GrabaChecada());
    EXPECT_EQ(valor(10, kLunes, "REG_CCTO"), 1);
    EXPECT_EQ(valor(10, kLunes, "REG_DEPTO"), 2);
}

TEST_P(EditorGraba, FirstEntrySuggestsTheShiftAndPreviewsLateness)
{
    exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo) VALUES "
         "(7, 'T7', '1400|2200|0|0', '1400|2200|0|0', '1400|2200|0|0', '1400|2200|0|0', '1400|2200|0|0', '1400|2200|0|0', "
         "'1400|2200|0|0')");
    // Gives the employee a second allowed shift, 14:00 to 22:00, beside shift 1, so there is a
    // choice to make.
    exec("UPDATE [CATALOGO EMPLEADOS] SET NTURNO2 = 7");
    {
        auto ed = editor();
        // F, ret and cta are passed in and changed by the call: the shift, the minutes late and
        // the account. The start value -1 cannot be mistaken for a result.
        int F = 0, ret = -1;
        QString cta;
        // The engine's nearest allowed shift: 14:10 is the afternoon shift, 10 minutes late.
        EXPECT_TRUE(ed->validaEntrada(1, kLunes, 1410, 0, 0, F, ret, cta));
        EXPECT_EQ(F, 7);
        EXPECT_EQ(ret, 10);
        EXPECT_EQ(cta, QStringLiteral("01 01"));
        // Starts from the wrong shift on purpose: 08:20 is nearest to 08:00, so shift 1 replaces
        // the 7 with 20 minutes late.
        F = 7;
        EXPECT_TRUE(ed->validaEntrada(1, kLunes, 820, 0, 0, F, ret, cta));
        EXPECT_EQ(F, 1);
        EXPECT_EQ(ret, 20);
    }
    {
        // A programmed shift of the rest-day rotation fills an empty shift field only.
        cParametrosMotor p = base();
        p.TURNOENDESC = true;
        ajustes(p);
        auto ed = editor();
        // The programmed shift is put straight into the row. It is taken while F is 0, whereas the
        // second call, with F already 1, keeps the shift it was given.
        ed->dia(1)[E::cTurnoP] = 7;
        int F = 0, ret = 0;
        QString cta = QStringLiteral("01 01");
        ed->validaEntrada(1, kLunes, 800, 0, 0, F, ret, cta);
        EXPECT_EQ(F, 7);
        F = 1;
        ed->validaEntrada(1, kLunes, 800, 0, 0, F, ret, cta);
        EXPECT_EQ(F, 1);
    }
    {
        // An own shift wins whatever the setting says.
        exec("UPDATE [CATALOGO EMPLEADOS] SET NTURNOEMPLEADO = 1");
        cParametrosMotor p = base();
        p.TURNO_POR = QStringLiteral("P");
        ajustes(p);
        auto ed = editor();
        // F starts at 7 and 14:10 would suit shift 7 best, so a result of 1 can only come from the
        // employee's own shift.
        int F = 7, ret = 0;
        QString cta = QStringLiteral("01 01");
        EXPECT_TRUE(ed->validaEntrada(1, kLunes, 1410, 0, 0, F, ret, cta));
        EXPECT_EQ(F, 1);
    }
}

TEST_P(EditorGraba, MealBreakAndExitRules)
{
    exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo, MinComida, TurnoCambia) "
         "VALUES (3, 'T3', '800|1800|1300|1400', '800|1800|1300|1400', '800|1800|1300|1400', '800|1800|1300|1400', "
         "'800|1800|1300|1400', '800|1800|1300|1400', '800|1800|1300|1400', 60, 12), "
         "(5, 'T5', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', 0, 0)");
    auto ed = editor();
    const struct {
        int turno, sal1, ent2;
        bool cambia;
        // Shift 3 allows 60 minutes and names shift 12 as its replacement. 13:00 to 14:15 is 75
        // minutes and switches; exactly 60 does not. Shift 5 has no limit set, so even 120 minutes
        // leave it alone.
        int queda;
    } comidas[] = {{3, 1300, 1415, true, 12}, {3, 1300, 1400, false, 3}, {5, 1300, 1500, false, 5}};
    for (const auto& c : comidas) {
        int F = c.turno;
        EXPECT_EQ(ed->validaRegresoComida(c.sal1, c.ent2, F), c.cambia) << c.turno << " " << c.ent2;
        EXPECT_EQ(F, c.queda);
    }
    // A continuous shift closes the meal fields; a split one opens them.
    EXPECT_TRUE(ed->horarioCorrido(1));
    // The answer follows the shift now in the row, so changing the cell is enough and no new fill
    // is needed.
    ed->dia(1)[E::cTurno] = 3;
    EXPECT_FALSE(ed->horarioCorrido(1));

    // The night rule of edition 31.
    const struct {
        int edicion, ent1, sal2, queda;
    } noches[] = {{Insta::kEdicion31, 800, 2345, 32}, {Insta::kEdicion31, 2200, 600, 32}, {0, 800, 2345, 5}, {0, 2200, 600, 5}};
    for (const auto& n : noches) {
        cParametrosMotor p = base();
        p.swEmpresa = n.edicion;
        ajustes(p);
        auto e = editor();
        int F = 5;
        e->validaSalida(1, kLunes, n.ent1, 0, 0, n.sal2, F);
        EXPECT_EQ(F, n.queda) << n.edicion << " " << n.sal2;
    }

    // The overtime preview of a typed day.
    cParametrosMotor p = base();
    ajustes(p);
    auto e = editor();
    int F = 5;
    // Shift 5 ends at 17:00 and the typed exit is 18:30, so the preview is 90 minutes, returned in
    // hours.
    EXPECT_DOUBLE_EQ(e->validaSalida(1, kLunes, 800, 0, 0, 1830, F), 1.5);
}

KV_DB_TEST_SUITE(EditorGraba);

} // namespace
} // namespace kvtest
