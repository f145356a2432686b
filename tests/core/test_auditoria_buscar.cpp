// The audit-trail search by movement group: special permits (group 2) and vacations (group 3),
// one processing date or a range, newest capture first, on both engines.
#include "common/TestDb.h"
#include "core/Sql.h"
#include "core/cAuditoria.h"
#include "core/tUsuarios.h"

namespace auditoria_buscar {

class AuditoriaBuscar : public kvtest::DbTest {};

TEST_P(AuditoriaBuscar, GruposDePermisosYVacaciones)
{
    Usuario().USER_ID = 1;
    cAuditoria aud;
    const QDate dia(2026, 3, 2);
    const QDateTime t0(dia, QTime(8, 0, 0));
    // Every type around the two groups' edges, captured one minute apart, processed on dia.
    const int tipos[] = {2, 3, 4, 30, 31, 32, 33, 40, 41, 45, 49, 50, 90, 91, 92, 93};
    int i = 0;
    for (int tipo : tipos) ASSERT_TRUE(aud.Agregar(15, t0.addSecs(60 * i++), 800, tipo, 0, true, dia, QString(), QString::number(tipo)));
    // Other employee, other processing date: never found.
    ASSERT_TRUE(aud.Agregar(16, t0, 800, 31, 0, true, dia, QString(), QStringLiteral("otro")));
    ASSERT_TRUE(aud.Agregar(15, t0, 800, 41, 0, true, dia.addDays(1), QString(), QStringLiteral("manana")));

    const auto buscar = [&](int grupo, const QDate& fin) {
        QStringList v;
        nRecordset rs = aud.Buscar(15, dia, fin, grupo);
        for (; rs.ok() && !rs.eof(); rs.moveNext()) v << rs.text(QStringLiteral("Aud_Valor"));
        return v.join(QLatin1Char(' '));
    };
    const struct {
        int grupo;
        QDate fin;
        const char* valores; // newest capture first
    } casos[] = {
        {2, QDate(), "91 32 31 3"},
        {2, Sql::zeroDate(), "91 32 31 3"},
        {3, QDate(), "92 49 45 41"},
        {3, dia.addDays(1), "92 49 45 41 manana"},
    };
    for (const auto& c : casos) EXPECT_EQ(buscar(c.grupo, c.fin), QString::fromLatin1(c.valores)) << c.grupo;
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

KV_DB_TEST_SUITE(AuditoriaBuscar);

} // namespace auditoria_buscar
