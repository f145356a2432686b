// The collection run over simulated clocks of every family.
#include "DevicesFixture.h"
#include "core/Globales.h"
#include "core/Sql.h"
#include "devices/cConsolaRelojes.h"
#include "devices/HE_ImportaChecadas.h"
#include "devices/SimClock.h"
#include "engine/cParametrosMotor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QDir>
#include <QScopeGuard>
#include <sys/stat.h>

using namespace kvtest;
using namespace kv::devices;

namespace {

// Runs the console's collection against simulated clocks and checks what it leaves in the backup
// file, the log, the form's counters, the staging table and the day rows. The fixture supplies a
// shift and six employees, records the console's waits instead of sleeping, and attaches the form.
// A test registers its clocks and their rows and must call CargarRelojes before RecolectaChecadas.
// That call downloads and stages the punches, deletes a clock's log where that applies, and places
// the staged punches at the end.
const QDate dia(2024, 3, 5);
QDateTime momento(int h, int m) { return QDateTime(dia, QTime(h, m)); }

class Recoleccion : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before anything is written to the database.
        if (IsSkipped()) return;
        turno(1, QStringLiteral("800|1700|0|0"));
        for (long e = 101; e <= 106; ++e) empleado(e, 1);
        ajuste(QStringLiteral("FILE_OUT"), archivo(QStringLiteral("respaldo/checadas.txt")));
        // Keeping the seconds in a list makes the runs quick and lets a test check how many waits
        // there were.
        consola.esperar = [this](int s) { esperas << s; };
        // The console gets the address of the fixture's own form, so the counters it fills can be
        // read after the run.
        consola.m_Forma = &forma;
    }
    // Counts rows of the raw log, not placed punches: one that was refused a place is counted too,
    // with Aud_Valido = 0.
    long punchesOf(long emp) { return contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = %1").arg(emp)); }
    bool logHas(const QString& s) const { return logText().contains(s); }

    cConsolaRelojes consola;
    cFormaRecolecta forma;
    QList<int> esperas;
};

} // namespace

TEST_P(Recoleccion, NoBackupFileSettingRefusesBeforeAnyClock)
{
    auto zk = SimClockNet::add(QStringLiteral("10.1.0.1"));
    zk->addPunch(101, momento(8, 1));
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.1.0.1"), true));
    // Blanks and not an empty text: a setting made only of spaces must also count as having no
    // backup file.
    ajuste(QStringLiteral("FILE_OUT"), QStringLiteral("  "));
    consola.CargarRelojes();
    boxes().queue(kv::vbOK);
    EXPECT_FALSE(consola.RecolectaChecadas(true, 0, QDate()));
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().first().startsWith(QStringLiteral("No es posible recolectar los registros de los relojes")));
    // The refusal comes before any contact with the clock, which still holds its punch.
    EXPECT_EQ(zk->connects, 0);
    EXPECT_EQ(zk->log.size(), 1);
}

// Every station of the company appends to the punch copy: made in a folder shared with a group,
// the group may write it; one a user made shareable keeps its mode when another appends to it;
// elsewhere it is the user's alone, whatever the umask.
TEST_P(Recoleccion, ThePunchCopyIsSharedAsItsFolderIs)
{
    auto zk = SimClockNet::add(QStringLiteral("10.1.0.1"));
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.1.0.1"), true));
    consola.CargarRelojes();
    // The umask belongs to the whole process, so the guard restores it even when an ASSERT returns
    // early. With 022 a file created as 0660 would end up as 0640, so the 0660 expected below
    // cannot come from the creation mode alone.
    const mode_t mascara = ::umask(022);
    const auto vuelve = qScopeGuard([&] { ::umask(mascara); });
    const struct {
        const char* caso;
        mode_t carpeta;
        int existente; // 0: none
        int modo;
    } casos[] = {
        {"carpeta propia", 0755, 0, 0600},
        {"carpeta del grupo", 02770, 0, 0660},
        {"copia ya compartida", 02770, 0660, 0660},
    };
    int n = 0;
    for (const auto& c : casos) {
        const QString carpeta = archivo(QStringLiteral("copia%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        // The mode is set with chmod because the umask does not apply to it, while it does apply
        // to the folder as mkpath creates it.
        ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), c.carpeta), 0);
        const QString copia = carpeta + QStringLiteral("/checadas.txt");
        if (c.existente) {
            QFile f(copia);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(copia).constData(), c.existente), 0);
        }
        ajuste(QStringLiteral("FILE_OUT"), copia);
        // Each case needs a new punch so that there is something to append; n gives 08:01, 08:02
        // and 08:03.
        zk->addPunch(101, momento(8, n));
        EXPECT_TRUE(consola.RecolectaChecadas(true, 0, QDate())) << c.caso;
        // The prefix stops after the hour and the first digit of the minutes, so it fits all three
        // cases.
        EXPECT_TRUE(leerArchivo(copia).startsWith(QStringLiteral("00000101050324080"))) << c.caso;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(copia).constData(), &st), 0) << c.caso;
        // The mask 07777 keeps the permission and special bits and drops the file type, which
        // st_mode also holds.
        EXPECT_EQ(int(st.st_mode & 07777), c.modo) << c.caso;
    }
}

TEST_P(Recoleccion, EveryFamilyIsCollectedAndFailuresLoseNoPunch)
{
    auto zk = SimClockNet::add(QStringLiteral("10.1.0.1"));
    zk->addPunch(101, momento(8, 1), 0);
    zk->addPunch(101, momento(17, 2), 1);
    auto zkFalla = SimClockNet::add(QStringLiteral("10.1.0.2"));
    zkFalla->addPunch(102, momento(8, 3));
    zkFalla->failDownload = true;
    auto sup = SimClockNet::add(QStringLiteral("10.1.0.3"));
    sup->addPunch(103, momento(7, 58));
    auto sta = SimClockNet::add(QStringLiteral("10.1.0.4"));
    sta->addPunch(104, momento(8, 0));
    sta->addPunch(104, momento(17, 0));
    // The download breaks off after one punch: 08:00 arrives and is kept, and 17:00 stays behind
    // in the clock.
    sta->partialAfter = 1;
    auto hpLento = SimClockNet::add(QStringLiteral("10.1.0.5"));
    hpLento->addPunch(105, momento(8, 5));
    hpLento->refuseConnect = true;
    auto hp = SimClockNet::add(QStringLiteral("10.1.0.6"));
    hp->addPunch(106, momento(8, 10));
    // Although the code is 1 here, the record expected in the backup ends in 000, unlike the
    // second ZK punch, whose 1 gives 100.
    hp->log.last().code = 1;

    reloj(1, 5, QStringLiteral("ZK OK"), datosRed(QStringLiteral("10.1.0.1"), true));
    reloj(2, 5, QStringLiteral("ZK FALLA"), datosRed(QStringLiteral("10.1.0.2"), true));
    reloj(1, 7, QStringLiteral("Reloj de la entrada principal"), datosRed(QStringLiteral("10.1.0.3"), true));
    reloj(1, 8, QStringLiteral("STA"), datosRed(QStringLiteral("10.1.0.4"), true));
    reloj(1, 1, QStringLiteral("HP LENTO"), QStringLiteral("0|9600|10.1.0.5|"));
    reloj(2, 1, QStringLiteral("HP"), QStringLiteral("0|9600|10.1.0.6|"));
    // No simulated clock is registered at this address. The row is still there in the second run,
    // which ends with no errors, so it does not count as one.
    reloj(3, 6, QStringLiteral("HID"), datosRed(QStringLiteral("10.1.0.9"), true));
    consola.CargarRelojes();
    ASSERT_EQ(consola.Rows(), 7);

    EXPECT_TRUE(consola.RecolectaChecadas(true, 0, QDate()));

    // One backup line per download that gave punches, in grid order (kind, then key).
    const QStringList lines = leerArchivo(archivo(QStringLiteral("respaldo/checadas.txt"))).split(QStringLiteral("\r\n"));
    // Four downloads gave punches and each line ends in CR LF, so the split leaves a fifth, empty
    // piece. HP comes first because kind 1 sorts before kind 5, and the clocks that gave nothing
    // add no line.
    ASSERT_EQ(lines.size(), 5) << lines.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("00000106050324081000000"));
    EXPECT_EQ(lines[1], QStringLiteral("00000101050324080100000") + QStringLiteral("00000101050324170200100"));
    EXPECT_EQ(lines[2], QStringLiteral("00000103050324075800000"));
    EXPECT_EQ(lines[3], QStringLiteral("00000104050324080000000"));
    EXPECT_EQ(lines[4], QString());

    // Logs: read counts, the lost connection, the incomplete downloads.
    EXPECT_TRUE(logHas(QStringLiteral("   Registros leidos en el reloj 'ZK OK          ': 2")));
    // The count lines pad short names to a common width, while the failure lines below show the
    // bare name.
    EXPECT_TRUE(logHas(QStringLiteral("   Registros leidos en el reloj 'HP             ': 1")));
    // a name longer than the column is shown whole
    EXPECT_TRUE(logHas(QStringLiteral("   Registros leidos en el reloj 'Reloj de la entrada principal': 1")));
    EXPECT_TRUE(logHas(QStringLiteral("   Se perdió la conexión con el reloj 'HP LENTO'")));
    EXPECT_TRUE(logHas(QStringLiteral("No se pudieron leer todos los registros del reloj 'ZK FALLA'")));
    EXPECT_TRUE(logHas(QStringLiteral("No se pudieron leer todos los registros del reloj 'STA'")));
    EXPECT_TRUE(logHas(QStringLiteral("   Registros procesados  -> 5")));
    // Two incomplete downloads and one lost connection leave this count at 1, not 3.
    EXPECT_EQ(forma.m_lErrores, 1);
    // Five punches of four employees: two of 101 and one each of 103, 104 and 106.
    EXPECT_EQ(forma.lblRegistros, 5);
    EXPECT_EQ(forma.lblEmpleados, 4);

    // Logs are deleted only after a complete download was staged.
    EXPECT_EQ(zk->logClears, 1);
    EXPECT_EQ(sup->logClears, 1);
    EXPECT_EQ(zkFalla->logClears, 0);
    EXPECT_EQ(sta->logClears, 0);
    EXPECT_EQ(zkFalla->log.size(), 1);
    // The clock keeps both punches, including the 08:00 that was already collected, because an
    // incomplete download must not empty it.
    EXPECT_EQ(sta->log.size(), 2);

    // Placed on the day rows, logged, staging emptied.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales]")), 0);
    // The field holds the time as hhmm without a leading zero, followed by one more digit, so
    // 08:01 gives 801 and then 1: 8011.
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 101 AND REG_FCH = ")
                     + Sql::sqlDate(dia)),
              8011);
    EXPECT_EQ(punchesOf(101), 2);
    EXPECT_EQ(punchesOf(103), 1);
    EXPECT_EQ(punchesOf(104), 1);
    EXPECT_EQ(punchesOf(106), 1);
    // The flag is global, so it has to be down again once the run is over.
    EXPECT_FALSE(Globales::gbProcesoBatch);

    // The clocks recover: the next run brings what was left behind, and no punch is lost.
    zkFalla->failDownload = false;
    sta->partialAfter = -1;
    hpLento->refuseConnect = false;
    // The new value is assigned to the same object because the console holds a pointer to it; this
    // resets the counters for the second run.
    forma = cFormaRecolecta();
    EXPECT_TRUE(consola.RecolectaChecadas(true, 0, QDate()));
    EXPECT_EQ(forma.m_lErrores, 0);
    EXPECT_EQ(punchesOf(102), 1);
    EXPECT_EQ(punchesOf(105), 1);
    // This is the punch that was cut off in the first run, and it must now be there exactly once.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 104 AND Aud_Fecha = ")
                     + Sql::sqlDateTime(momento(17, 0))),
              1);
    EXPECT_EQ(zkFalla->logClears, 1);
    EXPECT_EQ(sta->logClears, 1);
    EXPECT_EQ(hpLento->logClears, 0); // HandPunch logs are never deleted
}

// A simulated clock this data folder does not hold is named with the file it was looked for in
// and that file's folder (a station on a data folder of its own without the demo's clocks file),
// not as a lost connection.
TEST_P(Recoleccion, AClockNotFoundNamesTheFileAndFolderLookedIn)
{
    const QFileInfo guardado(SimClockNet::keptFile());
    const QString carpeta = QDir::toNativeSeparators(guardado.absolutePath());
    // No clock is registered in memory in this test, so with the file gone the lookup has nowhere
    // left to find one.
    QFile::remove(guardado.filePath());
    reloj(1, 7, QStringLiteral("Reloj de la entrada principal"), datosRed(QStringLiteral("10.1.0.3"), true));
    consola.CargarRelojes();
    consola.RecolectaChecadas(true, 0, QDate());
    EXPECT_TRUE(logHas(QStringLiteral("   No se pudo conectar con el reloj 'Reloj de la entrada principal': No se encontró el archivo de "
                                      "relojes simulados \"Relojes simulados.txt\" en la carpeta de datos ")
                       + carpeta + QStringLiteral(". Copie ahí ese archivo de la carpeta de datos de la demostración.")))
        << logText().toStdString();
    EXPECT_FALSE(logHas(QStringLiteral("Se perdió la conexión"))) << logText().toStdString();

    // The file is there, without this clock.
    SimClockNet::add(QStringLiteral("10.1.0.4"));
    ASSERT_TRUE(SimClockNet::keep());
    SimClockNet::clear();
    consola.RecolectaChecadas(true, 0, QDate());
    EXPECT_TRUE(logHas(QStringLiteral("   No se pudo conectar con el reloj 'Reloj de la entrada principal': El reloj simulado de la "
                                      "dirección 10.1.0.3 no está en el archivo \"Relojes simulados.txt\" de la carpeta de datos ")
                       + carpeta + QLatin1Char('.')))
        << logText().toStdString();
    // Removing the file keeps its clock from turning up in later tests.
    QFile::remove(guardado.filePath());
}

TEST_P(Recoleccion, OneRowOnlyAndSupremaWaits)
{
    auto a = SimClockNet::add(QStringLiteral("10.1.1.1"));
    a->addPunch(101, momento(8, 0));
    auto b = SimClockNet::add(QStringLiteral("10.1.1.2"));
    b->addPunch(102, momento(8, 0));
    reloj(1, 5, QStringLiteral("A"), datosRed(QStringLiteral("10.1.1.1"), false));
    reloj(1, 7, QStringLiteral("B"), datosRed(QStringLiteral("10.1.1.2"), true));
    consola.CargarRelojes();
    // The second argument picks one row of the grid, while the 0 of the other tests takes them
    // all. Rows are ordered by kind and key, so row 2 is B, of kind 7, and A must not be
    // contacted.
    EXPECT_TRUE(consola.RecolectaChecadas(true, 2, QDate()));
    EXPECT_EQ(a->connects, 0);
    EXPECT_EQ(b->logClears, 1);
    EXPECT_EQ(esperas, (QList<int>{1, 1, 1, 1})); // before, after connecting, after staging, after deleting
    EXPECT_EQ(punchesOf(102), 1);
    EXPECT_EQ(punchesOf(101), 0);
}

TEST_P(Recoleccion, StartDateSkipsEarlierPunches)
{
    auto a = SimClockNet::add(QStringLiteral("10.1.2.1"));
    // The two punches are one minute apart around midnight: 23:59 of the day before is skipped and
    // 00:00 of the start date is kept, so the limit includes its own day.
    a->addPunch(101, QDateTime(dia.addDays(-1), QTime(23, 59)));
    a->addPunch(102, QDateTime(dia, QTime(0, 0)));
    reloj(1, 8, QStringLiteral("A"), datosRed(QStringLiteral("10.1.2.1"), false));
    consola.CargarRelojes();
    EXPECT_TRUE(consola.RecolectaChecadas(true, 0, dia));
    EXPECT_EQ(punchesOf(101), 0);
    EXPECT_EQ(punchesOf(102), 1);
    EXPECT_TRUE(logHas(QStringLiteral("   Registros procesados  -> 1")));
}

TEST_P(Recoleccion, DatabaseTimeOutDuringPlacementFailsTheRunAndKeepsTheStagedPunches)
{
    auto sup = SimClockNet::add(QStringLiteral("10.1.3.1"));
    sup->addPunch(101, momento(8, 0));
    sup->addPunch(102, momento(8, 5));
    reloj(1, 7, QStringLiteral("SUPREMA"), datosRed(QStringLiteral("10.1.3.1"), true));
    consola.CargarRelojes();

    // A second workstation locks the day rows once the punches are staged and the clock's log
    // deleted (the last wait); statements here give up quickly instead of waiting. On SQLite it
    // holds the write lock, so the placement's first transaction cannot start and is reported busy.
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    const bool sqlite = GetParam() == Engine::Sqlite;
    exec(sqlite ? QStringLiteral("PRAGMA busy_timeout=50") : QStringLiteral("SET lock_timeout = '50ms'"));
    consola.esperar = [&](int) {
        // Three waits already recorded mean that this is the fourth, after the clock's log was
        // deleted. Locking any earlier could disturb the staging, and the test would no longer
        // show a failure in placement alone.
        if (esperas.size() == 3) {
            if (sqlite) {
                // BEGIN IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would take none
                // until the first write and so would block nothing.
                ASSERT_GE(otra->execute(QStringLiteral("BEGIN IMMEDIATE")), 0);
            } else {
                ASSERT_TRUE(otra->beginTrans());
                // In PostgreSQL this mode conflicts with every other table lock, so even a plain
                // read of these two tables has to wait.
                ASSERT_GE(otra->execute(QStringLiteral("LOCK TABLE [REGISTRO MOVIMIENTOS], [MOVIMIENTOS AUDITORIA] IN ACCESS "
                                                       "EXCLUSIVE MODE")),
                          0);
            }
        }
        esperas << 1;
    };

    EXPECT_FALSE(consola.RecolectaChecadas(true, 0, QDate()));
    // The other connection has to let go before the second run, which needs to write to the locked
    // tables.
    if (sqlite)
        otra->execute(QStringLiteral("ROLLBACK"));
    else
        otra->rollbackTrans();

    EXPECT_EQ(esperas.size(), 4);
    EXPECT_EQ(sup->logClears, 1); // deleted once staged, before placement
    EXPECT_TRUE(logHas(QStringLiteral("Se agotó el tiempo de espera de la base de datos")));
    EXPECT_FALSE(logHas(QStringLiteral("Registros procesados")));
    EXPECT_EQ(forma.m_lErrores, 1);
    ASSERT_FALSE(boxes().prompts().isEmpty());
    EXPECT_TRUE(boxes().prompts().last().startsWith(QStringLiteral("Se agotó el tiempo de espera de la base de datos")));
    // The clock's log is already deleted, so these staged rows are what the next run has to work
    // from; a failed placement must not remove them.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales]")), 2);

    // The next run places what was left staged.
    sup->log.clear();
    // Zero means no limit for PostgreSQL's lock_timeout, but for SQLite's busy_timeout it would
    // mean not waiting at all, hence the ten seconds there.
    exec(sqlite ? QStringLiteral("PRAGMA busy_timeout=10000") : QStringLiteral("SET lock_timeout = 0"));
    consola.esperar = [](int) {};
    EXPECT_TRUE(consola.RecolectaChecadas(true, 0, QDate()));
    EXPECT_EQ(punchesOf(101), 1);
    EXPECT_EQ(punchesOf(102), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales]")), 0);
}

// A day whose entry and last exit came from a punch file, then the clock brings more punches of
// that day: each one that is not placed says so in the collection's log, and is in the raw log
// marked not valid.
TEST_P(Recoleccion, ClockPunchesOfADayAFileAlreadyClosedAreNamedInTheLog)
{
    const QDate lunes(2026, 12, 14);
    cParametrosMotor p;
    p.ETANTICIP = 30;
    p.IC_TMINHRA = 12;
    p.ETESPERA = 5;
    p.TURNO_POR = QStringLiteral("E");
    cParametrosMotor::fijar(p);
    turno(2, QStringLiteral("800|1700|1400|1500"));
    empleado(30, 2, QStringLiteral("NDIASDESC='NNNNNSS'"));
    const QString archivoChecadas = archivo(QStringLiteral("checadas.txt"));
    {
        // The inner block closes the file, and so flushes it, before the import opens it.
        QFile f(archivoChecadas);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write("time=\"2026-12-14 08:00:00\" id=\"30\"\n"
                "time=\"2026-12-14 17:00:00\" id=\"30\"\n");
    }
    {
        Globales::LogBox logArchivo;
        HE_ImportaChecadas imp(&logArchivo);
        const auto r = imp.importaTexto(archivoChecadas, false, QDate(), false, false);
        ASSERT_TRUE(r.ok);
        // Both punches found a place, so the day already has its entry at 08:00 and its last exit
        // at 17:00 when the clock is read.
        ASSERT_EQ(r.colocadas, 2);
    }

    auto zk = SimClockNet::add(QStringLiteral("10.1.4.1"));
    // The times fall before, between and after the two from the file and repeat neither of them,
    // so none can be dropped as a duplicate.
    const QTime horas[] = {QTime(7, 40), QTime(14, 5), QTime(15, 5), QTime(17, 33)};
    for (const QTime& h : horas) zk->addPunch(30, QDateTime(lunes, h));
    reloj(1, 5, QStringLiteral("Entrada"), datosRed(QStringLiteral("10.1.4.1"), true));
    consola.CargarRelojes();
    EXPECT_TRUE(consola.RecolectaChecadas(true, 0, QDate()));

    // Two punches from the file and four from the clock: those refused a place are recorded as
    // well.
    EXPECT_EQ(punchesOf(30), 6);
    const QString log = logText();
    for (const QTime& h : horas) {
        SCOPED_TRACE(h.toString().toStdString());
        // The query matches the exact time, so a count of 1 shows that this punch was kept, marked
        // not valid and stored only once.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = 30 AND Aud_Valido = 0 AND "
                                        "Aud_Fecha = ")
                         + Sql::sqlDateTime(QDateTime(lunes, h))),
                  1);
        EXPECT_TRUE(log.contains(QStringLiteral("Empleado(30) - No se permiten más registros en este turno: 2. Fecha: 14/12/2026")))
            << log.toStdString();
    }
    // The day keeps the times from the file, 8001 for 08:00 and 17001 for 17:00; had the clock's
    // 07:40 or 17:33 replaced them, the values would begin with 740 or 1733.
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 30 AND REG_FCH = ")
                     + Sql::sqlDate(lunes)),
              8001);
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_SALIDA2 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 30 AND REG_FCH = ")
                     + Sql::sqlDate(lunes)),
              17001);
}

KV_DB_TEST_SUITE(Recoleccion);
