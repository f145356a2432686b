// "Borrar huellas" with "Borrar del reloj y de la base de datos": a template row goes only when
// the clock, listed again, no longer holds the user.
#include "DevicesFixture.h"
#include "core/MsgBox.h"
#include "devices/VA_ADMINHUELLAS.h"
#include "devices/cAdminHuellas.h"

#include <QTreeWidget>

using namespace kvtest;
using namespace kv::devices;

namespace {
class BorrarHuellas : public DevicesTest {
protected:
    // A template row is identified by employee, clock kind and clock key together; filas counts
    // with the same three values, so a result of 0 or 1 speaks of exactly this row.
    void plantilla(qint64 emp, int tipo, int reloj)
    {
        exec(QStringLiteral("INSERT INTO TEMPLET (TEM_CLAVE,TEM_TIPO,TEM_RELCVE,TEM_TEMHD1) VALUES (%1,%2,%3,'tpl')").arg(emp).arg(tipo).arg(reloj));
    }
    long filas(qint64 emp, int tipo, int reloj)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM TEMPLET WHERE TEM_CLAVE = %1 AND TEM_TIPO = %2 AND TEM_RELCVE = %3")
                          .arg(emp)
                          .arg(tipo)
                          .arg(reloj));
    }
    // The returned object is the one the simulated network serves, so a test can set failWrites
    // after this call and later read what the driver did to the users. Each user gets one template
    // in slot 1, for either kind of clock.
    std::shared_ptr<SimClock> clock(const QString& ip, QList<qint64> ids)
    {
        auto c = SimClockNet::add(ip);
        for (qint64 id : ids) {
            c->users[id].id = id;
            c->users[id].zk[1] = QStringLiteral("tpl");
        }
        return c;
    }
};
} // namespace

TEST_P(BorrarHuellas, RowsGoOnlyForUsersTheClockNoLongerHolds)
{
    struct Caso {
        const char* nombre;
        int tipo;
        bool rehusa;       // the clock refuses every write
        bool enElReloj;    // the user is on the clock before the delete
        bool filaBorrada;  // expected
        bool sinErrores;   // expected result of the run
    };
    // Two cases separate the result of the delete from the state of the clock. With the user
    // already gone, the row goes although the clock refuses writes. With the STA-2 refusal, the
    // delete reports success, yet the user is still listed and the row has to stay.
    const Caso casos[] = {
        {"ZK accepts", 5, false, true, true, true},
        {"ZK refuses", 5, true, true, false, false},
        {"ZK user already gone", 5, true, false, true, true},
        {"STA-2 accepts", 8, false, true, true, true},
        {"STA-2 refuses (its delete reports success)", 8, true, true, false, false},
    };
    int n = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The number serves as clock key and as last part of the address. Rows of earlier cases
        // are not removed, so a repeated key would mix them with this one.
        ++n;
        const QString ip = QStringLiteral("10.6.0.%1").arg(n);
        auto c = clock(ip, k.enElReloj ? QList<qint64>{7, 8} : QList<qint64>{8});
        c->failWrites = k.rehusa;
        const QString datos = datosRed(ip, false);
        reloj(n, k.tipo, QStringLiteral("R%1").arg(n), datos);
        plantilla(7, k.tipo, n);
        plantilla(8, k.tipo, n);

        cAdminHuellas admin;
        // The second field joins kind and key, "5-1" for the first case. Only employee 7 is
        // selected; employee 8 has the same rows and must come through untouched.
        const QList<cAdminHuellas::Fila> sel{{7, QStringLiteral("%1-%2").arg(k.tipo).arg(n), datos, QStringLiteral("R%1").arg(n)}};
        EXPECT_EQ(admin.BorrarHuellas(sel, cAdminHuellas::RelojYBase, false), k.sinErrores);
        EXPECT_EQ(filas(7, k.tipo, n), k.filaBorrada ? 0 : 1);
        EXPECT_EQ(c->users.contains(7), k.enElReloj && k.rehusa);
        EXPECT_EQ(filas(8, k.tipo, n), 1); // not selected
        EXPECT_TRUE(c->users.contains(8));
    }
}

TEST_P(BorrarHuellas, WindowReportsTheRefusalAndKeepsTheRow)
{
    auto a = clock(QStringLiteral("10.6.1.1"), {1, 2});
    auto b = clock(QStringLiteral("10.6.1.2"), {1});
    // Clock B refuses while A accepts, so one run has to delete the two rows of A, keep the row of
    // B and still report errors at the end.
    b->failWrites = true;
    reloj(1, 8, QStringLiteral("A"), datosRed(QStringLiteral("10.6.1.1"), false));
    reloj(2, 8, QStringLiteral("B"), datosRed(QStringLiteral("10.6.1.2"), false));
    plantilla(1, 8, 1);
    plantilla(2, 8, 1);
    plantilla(1, 8, 2);
    VA_ADMINHUELLAS w;
    w.setOpcion(cAdminHuellas::RelojYBase);
    w.Todos();
    // The answer has to be queued before the call, because BorrarHuellas asks for confirmation
    // while it runs.
    boxes().queue(kv::vbYes);
    w.BorrarHuellas();
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Proceso terminado con errores, favor de verificar."));
    EXPECT_TRUE(a->users.isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TEMPLET WHERE TEM_RELCVE = 1")), 0);
    EXPECT_TRUE(b->users.contains(1));
    EXPECT_EQ(filas(1, 8, 2), 1);
    ASSERT_EQ(w.fg->topLevelItemCount(), 1); // reloaded: only clock B still has rows
}

KV_DB_TEST_SUITE(BorrarHuellas);
