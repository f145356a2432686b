// Template backup, fingerprint administration, catalogue keys and stored secrets.
#include "DevicesFixture.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "devices/Relojes.h"
#include "devices/cAdminHuellas.h"
#include "devices/cConfigExportaChecadas.h"
#include "devices/cConsolaRelojes.h"

using namespace kvtest;
using namespace kv::devices;

namespace {
// Runs the fingerprint backup, synchronisation and removal against simulated clocks, then checks
// how clock keys are chosen and how passwords are stored. The clock tests share one path: users
// are put on a simulated clock, a catalogue row points to the same address, the console loads the
// clocks, and a backup fills TEMPLET before the administration step runs. Results are read from
// both sides, the users left on the clock and the rows left in the database. The remaining tests
// work on the database alone.
class Huellas : public DevicesTest {
protected:
    // The returned pointer is the live simulated clock, so a test can later look at its users or
    // make its writes fail. The address must match the one given to datosRed for the catalogue
    // row.
    std::shared_ptr<SimClock> zkConUsuarios(const QString& ip, QList<qint64> ids)
    {
        auto c = SimClockNet::add(ip);
        for (qint64 id : ids) {
            c->users[id].id = id;
            c->users[id].password = QStringLiteral("4321");
            c->users[id].zk[1] = QString(300, QLatin1Char('t'));
        }
        return c;
    }
    // Counts type 5 rows only, because a clock key is unique only together with its type.
    long filas(int clave) { return contar(QStringLiteral("SELECT COUNT(*) FROM TEMPLET WHERE TEM_TIPO = 5 AND TEM_RELCVE = %1").arg(clave)); }
};
} // namespace

TEST_P(Huellas, BackupStoresUsersOnceWithSealedPasswords)
{
    auto c = zkConUsuarios(QStringLiteral("10.4.0.1"), {1, 2});
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.4.0.1"), false));
    // Shares key 1 with the ZK clock but has type 3, so key and type must both be used to tell
    // them apart.
    reloj(1, 3, QStringLiteral("OA"), QStringLiteral("0|0|1"));
    cConsolaRelojes consola;
    consola.CargarRelojes();
    EXPECT_TRUE(consola.RespaldarHuellas(0, true));
    // The second backup must leave the row count at 2, not raise it to 4.
    EXPECT_TRUE(consola.RespaldarHuellas(0, true));
    EXPECT_EQ(filas(1), 2);
    const QString pw = cnn().scalar(QStringLiteral("SELECT Tem_Password FROM TEMPLET WHERE TEM_CLAVE = 1")).toString();
    EXPECT_TRUE(Secrets::isSealed(pw));
    EXPECT_EQ(Relojes::passwordPlantilla(pw, 5), QStringLiteral("4321"));
    // 300 is the length of the template placed in slot 1 of the simulated user.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT TEM_TEMHD1 FROM TEMPLET WHERE TEM_CLAVE = 2")).toString().size(), 300);
}

TEST_P(Huellas, SynchronisationSpreadsActiveEmployeesOnly)
{
    for (long e : {1, 2, 3, 4}) empleado(e, 1, e == 4 ? QStringLiteral("BorraHuellas=1") : QString());
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0 WHERE NTRAB = 3"));
    auto a = zkConUsuarios(QStringLiteral("10.4.1.1"), {1, 2});
    auto b = zkConUsuarios(QStringLiteral("10.4.1.2"), {2, 3, 4});
    reloj(1, 5, QStringLiteral("A"), datosRed(QStringLiteral("10.4.1.1"), false));
    reloj(2, 5, QStringLiteral("B"), datosRed(QStringLiteral("10.4.1.2"), false));
    cConsolaRelojes consola;
    consola.CargarRelojes();
    consola.RespaldarHuellas(0, true);
    cAdminHuellas admin;
    EXPECT_TRUE(admin.Sincronizar());
    EXPECT_TRUE(a->users.contains(2));
    EXPECT_FALSE(a->users.contains(3)); // terminated
    EXPECT_FALSE(a->users.contains(4)); // flagged for removal
    // Employee 1 starts only on clock A, so finding him on B shows that the users were spread.
    EXPECT_TRUE(b->users.contains(1));
    EXPECT_EQ(a->users[1].password, QStringLiteral("4321"));
    EXPECT_EQ(filas(1), 2);
    // B's backup held 2, 3 and 4, and the synchronisation adds 1. The rows of 3 and 4 stay stored
    // even though neither is sent to A.
    EXPECT_EQ(filas(2), 4);
}

TEST_P(Huellas, TerminatedFingerprintsCountAsRemovedOnlyWhenTheClockConfirms)
{
    empleado(7, 1, QStringLiteral("BorraHuellas=1"));
    auto a = zkConUsuarios(QStringLiteral("10.4.2.1"), {7, 8});
    auto b = zkConUsuarios(QStringLiteral("10.4.2.2"), {7});
    reloj(1, 5, QStringLiteral("A"), datosRed(QStringLiteral("10.4.2.1"), false));
    reloj(2, 5, QStringLiteral("B"), datosRed(QStringLiteral("10.4.2.2"), false));
    cConsolaRelojes consola;
    consola.CargarRelojes();
    consola.RespaldarHuellas(0, true);
    b->failWrites = true; // clock B refuses the delete

    cAdminHuellas admin;
    admin.BorraHuellasdeRelojes();
    EXPECT_FALSE(a->users.contains(7));
    EXPECT_TRUE(b->users.contains(7));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TEMPLET WHERE TEM_CLAVE = 7 AND TEM_RELCVE = 1")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TEMPLET WHERE TEM_CLAVE = 7 AND TEM_RELCVE = 2")), 1);
    // The flag stays set while one clock still holds the user, which lets the next run try B
    // again.
    EXPECT_EQ(contar(QStringLiteral("SELECT BorraHuellas FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 7")), 1);

    b->failWrites = false;
    admin.BorraHuellasdeRelojes();
    EXPECT_FALSE(b->users.contains(7));
    EXPECT_EQ(contar(QStringLiteral("SELECT BorraHuellas FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 7")), 0);
    // Employee 8 was never flagged, so he must survive both runs.
    EXPECT_TRUE(a->users.contains(8));
}

TEST_P(Huellas, NewClockKeys)
{
    auto clave = [](long max = 0) { return Relojes::ClaveNuevaRelojes(QStringLiteral("rel_cve"), QStringLiteral("Relojes"), 5, max); };
    EXPECT_EQ(clave().toInt(), 1);
    for (int k : {1, 2, 5}) reloj(k, 5, QStringLiteral("R"), QString());
    reloj(3, 1, QStringLiteral("HP"), QString());
    // Highest type 5 key plus one: 5 + 1 = 6. Key 3 of type 1 does not count.
    EXPECT_EQ(clave().toInt(), 6);
    // With a maximum of 5, key 6 is out of range; 1 and 2 are taken, so 3 is returned.
    EXPECT_EQ(clave(5).toInt(), 3); // at the maximum the first gap is taken
    EXPECT_TRUE(Relojes::AgregarReloj(3, 5, QStringLiteral("NUEVO"), QStringLiteral("a|b"), true, QString()));
    // The fifth argument is true to add and false to change. The change must touch only the type 5
    // row, as type 1 also has a key 3.
    EXPECT_TRUE(Relojes::AgregarReloj(3, 5, QStringLiteral("CAMBIADO"), QStringLiteral("a|b"), false, QString()));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Rel_Desc FROM RELOJES WHERE Rel_Cve = 3 AND Rel_Tipo = 5")).toString(), QStringLiteral("CAMBIADO"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Rel_Desc FROM RELOJES WHERE Rel_Cve = 3 AND Rel_Tipo = 1")).toString(), QStringLiteral("HP"));
}

TEST_P(Huellas, OutsideDatabasePasswordsAreStoredSealed)
{
    cConfigExportaChecadas x;
    EXPECT_FALSE(x.SaveData());
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Indique el número de empresa."));
    x.activa = true;
    x.sqlServer = true;
    x.servidor = QStringLiteral("srv");
    x.baseDatos = QStringLiteral("xavu");
    x.usuario = QStringLiteral("u");
    // The quote in the password checks that it survives being saved and loaded.
    x.password = QStringLiteral("s3cr'eto");
    x.empresa = 4;
    x.dias = 30;
    ASSERT_TRUE(x.SaveData());
    const QString stored = RutinasAsistencia::RegisterGet(QStringLiteral("AS_CONTROL"));
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cr'eto")));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("S|S|srv|xavu|u|kvs1:")));
    // A fresh object proves that the password is recovered from the stored text and not from
    // memory.
    cConfigExportaChecadas y;
    y.LoadData();
    EXPECT_EQ(y.password, QStringLiteral("s3cr'eto"));
    EXPECT_EQ(y.dias, 30);

    cConfigPostgres p;
    p.servidor = QStringLiteral("pg");
    p.password = QStringLiteral("clave");
    p.activa = true;
    p.SaveData();
    EXPECT_FALSE(RutinasAsistencia::RegisterGet(QStringLiteral("SQLPOSTGRES")).contains(QStringLiteral("clave")));
    cConfigPostgres q;
    q.LoadData();
    EXPECT_EQ(q.password, QStringLiteral("clave"));
    EXPECT_TRUE(q.activa);
}

KV_DB_TEST_SUITE(Huellas);
