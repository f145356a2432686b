// Days with colliding incidences: the collision texts in their order for the three entries.
#include "HorasFixture.h"
#include "attendance/PRO_ERRORES.h"
#include "controls/nGrid.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "engine/DiasConflicto.h"

using namespace kvtest;
using DiasConflicto::Fila;

namespace {
// The six pairs of the four marks, declared in the order in which a day with all four has to list
// them: the vacation pairs, then the other incapacity pairs, then sanction with permit. The tests
// compare whole texts, so a change of wording or accent must be made here as well.
const QString kVacInc = QStringLiteral("Vacación e incapacidad capturadas el mismo día");
const QString kVacPer = QStringLiteral("Vacación y permiso capturadas el mismo día");
const QString kVacSan = QStringLiteral("Vacación y sanción capturadas el mismo día");
const QString kIncPer = QStringLiteral("Incapacidad y permiso capturadas el mismo día");
const QString kIncSan = QStringLiteral("Incapacidad y sanción capturadas el mismo día");
const QString kSanPer = QStringLiteral("Sanción y permiso capturadas el mismo día");
} // namespace

class Conflictos : public HorasTest {
protected:
    // Day 0 of each test; rows and expected results are both written as offsets from it, so they
    // move together.
    const QDate d0{2024, 5, 6};
    // Marks "vac,inc,per,san" on day d0 + n of employee 1.
    void dia(int n, int vac, int inc, int per, int san, long emp = 1)
    {
        // Only the key and the four marks are written; shift and punches are left to the table.
        // The date arrives as the literal that Sql::sqlDate builds, which is why %1 stands without
        // quotes.
        exec(QString("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH,REG_EMPCVE,Reg_esVac,Reg_esInc,Reg_esPer,Reg_esSan) VALUES (%1,%2,%3,%4,%5,%6)")
                 .arg(Sql::sqlDate(d0.addDays(n)))
                 .arg(emp)
                 .arg(vac)
                 .arg(inc)
                 .arg(per)
                 .arg(san));
    }
    void TearDown() override
    {
        // The presenter is set on DiasConflicto itself, not on the fixture, so it outlives the
        // test that sets it. Without this reset a later test would call it and raise a question
        // nobody answers.
        DiasConflicto::setPresentador({});
        HorasTest::TearDown();
    }
};

TEST_P(Conflictos, EveryPairAndTheOrderOfTheTexts)
{
    struct Caso {
        int vac, inc, per, san;
        QStringList todas; // one-row-per-collision entry, in order; the standard one shows the last
    } casos[] = {
        {1, 1, 0, 0, {kVacInc}},
        {3, 0, 1, 0, {kVacPer}},
        {4, 0, 0, 1, {kVacSan}},
        {0, 1, 1, 0, {kIncPer}},
        {0, 1, 0, 1, {kIncSan}},
        {0, 0, 1, 1, {kSanPer}},
        {1, 0, 1, 1, {kVacPer, kVacSan, kSanPer}},
        {1, 1, 1, 1, {kVacInc, kVacPer, kVacSan, kIncPer, kIncSan, kSanPer}},
        {2, 0, 0, 0, {}},  // a lone vacation of value 2 is read but collides with nothing
        {0, 2, 0, 0, {}},  // marks other than 1 do not count for incapacity, permit and sanction
        {1, 0, 0, 0, {}},
    };
    int n = 0;
    // Each case gets its own day, so the case index is also the day offset: the first is 6 May and
    // the eleventh 16 May.
    for (const Caso& c : casos) dia(n++, c.vac, c.inc, c.per, c.san);
    dia(0, 1, 1, 1, 1, 2); // another employee's day never shows

    QList<Fila> uno, todas;
    n = 0;
    for (const Caso& c : casos) {
        // The expected lists are built in day order. For {1,0,1,1} on 12 May, uno gets one row
        // with kSanPer, the last text, while todas gets three rows. The counter also advances for
        // cases without texts, or the later dates would slip.
        if (!c.todas.isEmpty()) uno.append({d0.addDays(n), c.todas.last()});
        for (const QString& t : c.todas) todas.append({d0.addDays(n), t});
        ++n;
    }
    EXPECT_EQ(DiasConflicto::Doit(1), uno);
    // The date range does not restrict the days; no pre-payroll movement adds nothing.
    EXPECT_EQ(DiasConflicto::DoitZeltamora(1, d0, d0, 3), todas);
}

TEST_P(Conflictos, PrePayrollMovementTextsByKindAndOnlyTheFirst)
{
    exec("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE,NOMBRE,TIPOMOV) VALUES (7,'BONO',6),(8,'AYUDA',6)");
    // Writes one movement of a concept on day d0 + n. The employee defaults to 1, so only the row
    // meant for somebody else names one.
    const auto mov = [&](int conc, int n, long emp = 1) {
        exec(QString("INSERT INTO [MOVIMIENTOS PRENOMINA] (IPYEAR,IPTIPO,IPNO,ATRAB,ACONC,ACONS,AINICIO) VALUES (2024,1,1,%1,%2,%3,%4)")
                 .arg(emp)
                 .arg(conc)
                 .arg(n)
                 .arg(Sql::sqlDate(d0.addDays(n))));
    };
    mov(7, 2);
    // Also inside the range, but a day later than BONO, so AYUDA must not appear in any result.
    mov(8, 3);
    mov(7, 1, 2);  // another employee
    mov(7, 10);    // outside the range
    // The range is 7 to 11 May, which takes in the movements on offsets 2 and 3 and leaves out
    // offset 10.
    const QDate ini = d0.addDays(1), fin = d0.addDays(5);
    struct Caso {
        int tipo;
        QString texto;
    } casos[] = {
        {1, "Captura del concepto BONO e incapacidad el mismo día."},
        {2, "Captura del concepto BONO y vacación el mismo día."},
        {3, "Captura del concepto BONO y permiso especial el mismo día."},
        {0, "Captura del concepto BONO y permiso especial el mismo día."},
    };
    // No day rows exist yet, so the movement on 8 May is the whole list. The kind changes only the
    // wording; 0 reads the same as 3.
    for (const Caso& c : casos) EXPECT_EQ(DiasConflicto::DoitZeltamora(1, ini, fin, c.tipo), (QList<Fila>{{d0.addDays(2), c.texto}}));
    // Day collisions come first.
    dia(0, 0, 0, 1, 1);
    // The collision on d0 lies before the range and is still listed; the range limits the
    // movements only.
    EXPECT_EQ(DiasConflicto::DoitZeltamora(1, ini, fin, 1),
              (QList<Fila>{{d0, kSanPer}, {d0.addDays(2), "Captura del concepto BONO e incapacidad el mismo día."}}));
    // Offsets 4 and 5 hold no movement, so the one row left is the collision on d0.
    EXPECT_TRUE(DiasConflicto::DoitZeltamora(1, d0.addDays(4), d0.addDays(5), 1).size() == 1);
}

TEST_P(Conflictos, PrePayrollDayLastTextInOrder)
{
    // The texts are tried as incapacity, permit, sanction, vacation, and a later one replaces an
    // earlier one: {0,1,1,0} ends with the permit text and {1,1,1,1} with the vacation text. One
    // mark is enough here, and a vacation value of 2 counts.
    struct Caso {
        int vac, inc, per, san;
        QString texto; // empty: nothing listed
    } casos[] = {
        {0, 1, 0, 0, "Incidencia en prenómina e incapacidad capturada el mismo día."},
        {0, 0, 1, 0, "Incidencia en prenómina y permiso capturado el mismo día."},
        {0, 0, 0, 1, "Incidencia en prenómina y sanción capturada el mismo día"},
        {2, 0, 0, 0, "Incidencia en prenómina y vacación capturada el mismo día"},
        {0, 1, 1, 0, "Incidencia en prenómina y permiso capturado el mismo día."},
        {1, 1, 1, 1, "Incidencia en prenómina y vacación capturada el mismo día"},
        {0, 0, 0, 0, ""},
    };
    int n = 0;
    for (const Caso& c : casos) dia(n++, c.vac, c.inc, c.per, c.san);
    n = 0;
    for (const Caso& c : casos) {
        const QList<Fila> f = DiasConflicto::DoitPrenomina(1, d0.addDays(n));
        if (c.texto.isEmpty())
            EXPECT_TRUE(f.isEmpty()) << n;
        else
            EXPECT_EQ(f, (QList<Fila>{{d0.addDays(n), c.texto}})) << n;
        ++n;
    }
    // A day without day row lists nothing.
    EXPECT_TRUE(DiasConflicto::DoitPrenomina(1, d0.addDays(30)).isEmpty());
}

TEST_P(Conflictos, TheQuestionComesOnlyForANonEmptyList)
{
    // Connects the real question to the search; the other tests run without a presenter and see
    // only the returned list.
    DiasConflicto::setPresentador(&PRO_ERRORES::presentar);
    dia(0, 2, 0, 0, 0);
    DiasConflicto::Doit(1);
    EXPECT_TRUE(boxes().prompts().isEmpty());
    dia(1, 0, 0, 1, 1);
    // The answer is queued first because the question is asked inside Doit. Answering No does not
    // empty the returned list.
    boxes().queue(kv::vbNo);
    EXPECT_EQ(DiasConflicto::Doit(1).size(), 1);
    EXPECT_EQ(boxes().prompts(), QStringList{"Existen días duplicados. ¿Desea verlos?"});
}

TEST(ConflictosVentana, ListsTheRows)
{
    // The window is loaded by hand with one row, so this test needs no database parameter. The
    // grid counts rows from 1 and holds the text in column 2.
    PRO_ERRORES w;
    w.cargar({{QDate(2024, 5, 6), QStringLiteral("Sanción y permiso capturadas el mismo día")}});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reparar base de datos"));
    EXPECT_EQ(w.nGrid1->Rows(), 1);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 2).toString(), QStringLiteral("Sanción y permiso capturadas el mismo día"));
}

KV_DB_TEST_SUITE(Conflictos);
