// Settings rows, company settings with their change counter, and the audit writers.
#include "common/TestDb.h"

#include <QFile>
#include <functional>
#include "core/Db.h"
#include "core/Globales.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/cAuditoria.h"
#include "core/tAuditoria.h"
#include "core/tBitacora.h"
#include "core/tSqlMake.h"
#include "core/tCacheEstatus.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "core/tbEmpleados.h"
#include "core/tbEmpleadosAD.h"

using namespace kvtest;
namespace RA = RutinasAsistencia;

// Runs the settings store, the company settings, the audit table, the process log and the employee
// readers against a test database whose engine is the test parameter. Rows are written through the
// object under test or by plain SQL and then read back by the other route, so a value merely kept
// in memory does not pass for a stored one. Message boxes are replaced by boxes(): answers are
// queued before the call that may fail, and the prompts are read afterwards. Some tests also
// change global state, such as the batch flag or the retry pause.
class Settings : public DbTest {};

// A row is identified by user and key together, so user 0 and user 3 each keep their own CATEMP.
// Callers must tell two blanks apart: an absent row reads as one space, while a row whose value is
// NULL reads as an empty string. The MEMO pair takes no user and returns an empty string for an
// absent key.
TEST_P(Settings, RegisterRowsPerUserWithBlankForMissingAndCutAt250)
{
    EXPECT_EQ(RA::RegisterGet(QStringLiteral("CATEMP"), 0), QStringLiteral(" "));
    ASSERT_TRUE(RA::RegisterPut(QStringLiteral("CATEMP"), QStringLiteral("O'Brien"), 0));
    ASSERT_TRUE(RA::RegisterPut(QStringLiteral("CATEMP"), QStringLiteral("15"), 3));
    EXPECT_EQ(RA::RegisterGet(QStringLiteral("CATEMP"), 0), QStringLiteral("O'Brien"));
    EXPECT_EQ(RA::RegisterGet(QStringLiteral("CATEMP"), 3), QStringLiteral("15"));
    // Second write updates the row instead of adding one.
    ASSERT_TRUE(RA::RegisterPut(QStringLiteral("CATEMP"), QString(300, QLatin1Char('x')), 0));
    EXPECT_EQ(RA::RegisterGet(QStringLiteral("CATEMP"), 0).size(), 250);
    // Three writes leave two rows, one for user 0 and one for user 3, because the 300-character
    // write replaced O'Brien.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM REGISTRO")).toInt(), 2);
    cnn().execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE) VALUES (0, 'NULO')"));
    EXPECT_EQ(RA::RegisterGet(QStringLiteral("NULO"), 0), QString());

    EXPECT_EQ(RA::RegisterGetMEMO(QStringLiteral("NOTA")), QString());
    // More than 5000 characters with an apostrophe and an accented letter: the MEMO route must
    // neither cut at 250 nor alter the text. The short "uno" is stored first so that the long text
    // also goes through the update of an existing row.
    const QString largo = QStringLiteral("l'ínea ") + QString(5000, QLatin1Char('z'));
    ASSERT_TRUE(RA::RegisterPutMEMO(QStringLiteral("NOTA"), QStringLiteral("uno")));
    ASSERT_TRUE(RA::RegisterPutMEMO(QStringLiteral("NOTA"), largo));
    EXPECT_EQ(RA::RegisterGetMEMO(QStringLiteral("NOTA")), largo);
}

// Two objects stand for two workstations on one database. Grabar only stores the value; Modificado
// raises the shared counter, and Leer(false) compares that counter before it reloads. A caller
// that saves several settings therefore calls Modificado once, after the last of them.
TEST_P(Settings, CompanySettingsTypedWithDefaultsAndReloadOnCounter)
{
    tConfigEmpresa cfg;
    // Each value is text whatever its field's type, and some are awkward on purpose: "C " must
    // lose its trailing space, a lone space counts as not set, and "abc" in a numeric setting must
    // become 0 instead of failing the load.
    const char* rows[][2] = {{"PER_CHKBJ", "1"}, {"BATCH_CAM", "2"}, {"NDIGTAR", "6"}, {"TURNO_POR", "C "},
                             {"TURNOENDESC", "1"}, {"TNOENDCERO", "0"}, {"IGEANO", "2028"}, {"CCDP_FMTO", " "},
                             {"IR_FECINI", "46000"}, {"ITPTIP", "SNSNN"}, {"MINMIN", "30"}, {"ETANTICIP", "abc"}};
    for (const auto& r : rows)
        cnn().execute(QStringLiteral("INSERT INTO [Configuracion de Empresa] (ID, VALOR) VALUES (?, ?)"),
                      {QString::fromUtf8(r[0]), QString::fromUtf8(r[1])});
    // ERFOTOS is kept in the settings rows of user 0, not in the company table, yet Leer fills it
    // along with the rest.
    RA::RegisterPut(QStringLiteral("ERFOTOS"), QStringLiteral("/fotos"), 0);
    ASSERT_TRUE(cfg.Leer(true));
    EXPECT_EQ(cfg.PER_CHKBJ, QStringLiteral("1"));
    EXPECT_EQ(cfg.BATCH_CAM, 2);
    EXPECT_EQ(cfg.NDIGTAR, 6);
    EXPECT_EQ(cfg.TURNO_POR, QStringLiteral("C"));
    EXPECT_TRUE(cfg.TURNOENDESC);
    EXPECT_FALSE(cfg.TNOENDCERO);
    EXPECT_EQ(cfg.ETANTICIP, 0);
    EXPECT_EQ(cfg.MinMin, 30);
    // Dates are stored as day serials counted from 30 December 1899. Serial 45658 is 1 January
    // 2025, so 46000 is 342 days later, 9 December 2025.
    EXPECT_EQ(cfg.IR_FECHAINI, QDate(2025, 12, 9));
    // Missing or blank settings: documented defaults, else 0 / empty / off.
    EXPECT_EQ(cfg.CCDP_FMTO, QStringLiteral("99 99"));
    EXPECT_EQ(cfg.FOTO_FMT, QStringLiteral("JPG"));
    EXPECT_EQ(cfg.DIAS_CFG, QStringLiteral("0"));
    EXPECT_EQ(cfg.HEXT_CFG, QStringLiteral("0"));
    EXPECT_EQ(cfg.IPBASERET, 0);
    EXPECT_FALSE(cfg.RESTAMIN_COM);
    EXPECT_EQ(cfg.IR_NOVALIT, QString());
    // Both values are derived from IGEANO: 2028 is a leap year, hence the flag and 366 days.
    EXPECT_TRUE(cfg.YearBisiesto);
    EXPECT_EQ(cfg.IGEDIAS, 366);
    // The index is 1-based: in "SNSNN" position 3 is S and position 2 is N. Counting from 0 would
    // give N and S.
    EXPECT_EQ(cfg.ITPTIP(3), QStringLiteral("S"));
    EXPECT_EQ(cfg.ITPTIP(2), QStringLiteral("N"));
    EXPECT_EQ(cfg.ERFOTOS, QStringLiteral("/fotos"));

    // Another workstation writes a setting: nothing moves until its counter does.
    tConfigEmpresa other;
    // The key is trimmed and matched without regard to case, so " batch_cam " changes the existing
    // BATCH_CAM row, as the later reload to 3 shows.
    ASSERT_TRUE(other.Grabar(QStringLiteral(" batch_cam "), 3));
    ASSERT_TRUE(other.Grabar(QStringLiteral("UEXP_BAJA"), QDate(2026, 1, 2)));
    ASSERT_TRUE(other.Grabar(QStringLiteral("UEXP_AGR"), QString()));
    ASSERT_TRUE(other.Grabar(QStringLiteral("ERFOTOS"), QStringLiteral("/otra")));
    // Saving a date applies the same serial in reverse: 1 January 2026 is 46023, so the 2nd is
    // stored as the text 46024.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID='UEXP_BAJA'")).toString(),
              QStringLiteral("46024"));
    // An empty value is stored as one space, which the loader treats as blank.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID='UEXP_AGR'")).toString(),
              QStringLiteral(" "));
    // Saving ERFOTOS must not leave a copy in the company table, where it could disagree with the
    // settings row that is read.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Configuracion de Empresa] WHERE ID LIKE 'ERFOTOS%'")).toInt(), 0);
    // Leer succeeds here without reloading: the counter has not moved, so the old 2 stays although
    // the table already holds 3.
    ASSERT_TRUE(cfg.Leer(false));
    EXPECT_EQ(cfg.BATCH_CAM, 2);
    other.Modificado();
    // Modificado also refreshes the object it is called on; Grabar by itself is not relied on to
    // update the fields.
    EXPECT_EQ(other.BATCH_CAM, 3);
    ASSERT_TRUE(cfg.Leer(false));
    EXPECT_EQ(cfg.BATCH_CAM, 3);
    EXPECT_EQ(cfg.UEXP_BAJA, QDate(2026, 1, 2));
    EXPECT_EQ(cfg.ERFOTOS, QStringLiteral("/otra"));
    // Four saves and one Modificado leave the counter at 1, so it counts announcements and not
    // saved settings.
    EXPECT_EQ(CacheEstatus().valor(tCacheEstatus::ConfigEmpresa), 1);
    // A quote in a value is stored as written, never breaking the statement.
    ASSERT_TRUE(cfg.Grabar(QStringLiteral("IDCALLE"), QStringLiteral("Av. D'Arco 5")));
    cfg.Modificado();
    EXPECT_EQ(cfg.IDCALLE, QStringLiteral("Av. D'Arco 5"));
}

// Employee, time and movement type make up the key of an audit row. When it is taken, Agregar
// tries one second later and reports the time it really used through ultimaFecha, so a caller that
// needs to find the row again must read it from there.
TEST_P(Settings, AuditRowMovesOnASecondWhenTheKeyIsTaken)
{
    Usuario().USER_ID = 7;
    cAuditoria aud;
    const QDateTime t(QDate(2026, 3, 2), QTime(8, 0, 0));
    const QDate dia(2026, 3, 2);
    ASSERT_TRUE(aud.Agregar(15, t, 800, 1, 0, true, dia, QStringLiteral("E"), QStringLiteral("a")));
    // Same employee, time and movement as row "a", so it is written at 08:00:01. The validity flag
    // differs but does not take part in the key.
    ASSERT_TRUE(aud.Agregar(15, t, 800, 1, 0, false, dia, QStringLiteral("E"), QStringLiteral("b")));
    EXPECT_EQ(aud.ultimaFecha(), t.addSecs(1));
    // In batch mode the signed-in user is not always recorded: below, row "c" gets user 0 while
    // row "d" still gets 7. The flag is global, so it is put back before the remaining checks.
    Globales::gbProcesoBatch = true;
    ASSERT_TRUE(aud.Agregar(15, t, 800, 62, 0, true, dia, QString(), QStringLiteral("c")));
    ASSERT_TRUE(aud.Agregar(15, t, 800, 63, 4, true, dia, QString(), QStringLiteral("d")));
    Globales::gbProcesoBatch = false;
    // Moving on to a free second is silent; a box here would stop an unattended run.
    EXPECT_TRUE(boxes().prompts().isEmpty());

    nRecordset rs = cnn().open(QStringLiteral("SELECT Aud_Valor, Aud_Usuario, Aud_Terminal, Aud_Valido FROM [MOVIMIENTOS AUDITORIA] "
                                              "ORDER BY Aud_Valor"));
    struct Want { const char* valor; int usuario; bool valido; };
    for (const Want& w : {Want{"a", 7, true}, Want{"b", 7, false}, Want{"c", 0, true}, Want{"d", 7, true}}) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(QStringLiteral("Aud_Valor")), QString::fromUtf8(w.valor));
        EXPECT_EQ(rs.toLong(QStringLiteral("Aud_Usuario")), w.usuario) << w.valor;
        // A NULL would also read as 0 through toLong, so NULL is ruled out separately before the
        // number is compared.
        EXPECT_FALSE(rs.isNull(QStringLiteral("Aud_Terminal"))) << w.valor;
        EXPECT_EQ(rs.toLong(QStringLiteral("Aud_Terminal")), 0);
        EXPECT_EQ(rs.toBool(QStringLiteral("Aud_Valido")), w.valido);
        rs.moveNext();
    }

    // Update in place: no new row when none matches. The user goes back to 0 (unattended) and
    // the terminal is 0, whether the statement is built per row or is a bulk placement's fixed one.
    const auto usuarioYTerminal = [&] {
        // Packs both columns into one number: user 7 with terminal 0 gives 70, and only 0 in both
        // gives 0. A missing row or a NULL gives -1, so neither can be mistaken for a written
        // zero.
        nRecordset u = cnn().open(QStringLiteral("SELECT Aud_Usuario, Aud_Terminal FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_Valor = 'z'"));
        return u.eof() || u.isNull(QStringLiteral("Aud_Usuario")) || u.isNull(QStringLiteral("Aud_Terminal"))
                   ? -1
                   : u.toLong(QStringLiteral("Aud_Usuario")) * 10 + u.toLong(QStringLiteral("Aud_Terminal"));
    };
    for (bool fijo : {false, true}) {
        // Dirties row "a" before each pass, so the zeros checked below must come from this pass
        // and not from the one before. Time and movement pick out that row alone, since "b" sits
        // one second later.
        ASSERT_EQ(cnn().execute(QStringLiteral("UPDATE [MOVIMIENTOS AUDITORIA] SET Aud_Usuario = 7, Aud_Terminal = NULL WHERE Aud_Fecha = ? AND Aud_TipoMov = 1"),
                                {Sql::fechaParam(t)}),
                  1);
        aud.TextoFijo(fijo);
        // The result is the number of rows changed, so 0 for employee 99 further down means no
        // match, not an error.
        EXPECT_EQ(aud.Actualiza(15, t, 815, 1, 2.5, true, dia, QStringLiteral("S"), QStringLiteral("z")), 1);
        aud.TextoFijo(false);
        EXPECT_EQ(usuarioYTerminal(), 0) << fijo;
    }
    EXPECT_EQ(aud.Actualiza(99, t, 815, 1, 2.5, true, dia, QStringLiteral("S"), QStringLiteral("z")), 0);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")).toInt(), 4);

    cnn().execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE) VALUES (7, 'ANA')"));
    // A null end date is accepted. The first row is "b", which still carries user 7 because the
    // updates touched only "a"; that is why the name ANA can be looked up for it.
    nRecordset b = aud.Buscar(15, dia, QDate(), 1);
    ASSERT_FALSE(b.eof());
    EXPECT_EQ(b.toDateTime(QStringLiteral("Aud_Fecha")), t.addSecs(1)); // newest first
    EXPECT_EQ(b.text(QStringLiteral("NOMBRE")), QStringLiteral("ANA"));
    int n = 0;
    for (nRecordset r = aud.Buscar(15, dia.addDays(-1), dia, 5); !r.eof(); r.moveNext()) ++n;
    EXPECT_EQ(n, 2);
}

// The search for a free second has a limit. With 08:00:00 to 08:01:39 all taken for employee 1 and
// movement 1, Agregar returns false, tells the user and leaves the table at 100 rows.
TEST_P(Settings, AuditGivesUpAfterAHundredTakenSeconds)
{
    const QDateTime t(QDate(2026, 3, 2), QTime(8, 0, 0));
    for (int i = 0; i < 100; ++i)
        cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov) VALUES (1, ")
                      + Sql::sqlDateTime(t.addSecs(i)) + QStringLiteral(", 1)"));
    // Answers are used in order: OK for the plain message, then Cancel in case a second box
    // follows it.
    boxes().queue(kv::vbOK);
    boxes().queue(kv::vbCancel);
    cAuditoria aud;
    EXPECT_FALSE(aud.Agregar(1, t, 0, 1, 0, true, t.date(), QString(), QString()));
    ASSERT_GE(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().first(), QStringLiteral("No se pudo insertar el registro de auditoría."));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")).toInt(), 100);
}

// The error box of the punch log and of the process log says why the row was not written: the
// database's own words when it refused, and when every number was taken, which seconds were full.
TEST_P(Settings, AuditAndProcessLogBoxesSayWhy)
{
    const QDateTime t(QDate(2026, 3, 2), QTime(8, 0, 0));
    // Every number of the process log taken from just before now to past the seconds it may move on.
    const auto llenaBitacora = [this] {
        const QDateTime ahora = QDateTime::currentDateTime();
        // Milliseconds are dropped because the log's rows are keyed on whole seconds.
        const QDateTime desde(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second()));
        // The log reads the clock itself, slightly later than this code. Covering from 2 seconds
        // before to 69 after keeps its whole 60-second window full even when the call starts
        // several seconds late.
        for (int s = -2; s < 70; ++s)
            ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [Auditoria Procesos] (Cons, Fecha, USUARIO_ID, Tipo) "
                                                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 255) "
                                                   "SELECT i, ")
                                    + Sql::sqlDateTime(desde.addSecs(s)) + QStringLiteral(", 0, 0 FROM n")),
                      256);
    };
    const struct {
        const char* caso;
        std::function<void()> prepara;
        std::function<bool()> graba;
        // Text that the box must contain, compared in lower case. When the database refuses, only
        // the table name is expected, because the rest of the wording depends on the engine.
        QString causa;
    } casos[] = {
        {"auditoría, cien segundos tomados",
         [this, t] {
             for (int i = 0; i < 100; ++i)
                 cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov) VALUES (1, ")
                               + Sql::sqlDateTime(t.addSecs(i)) + QStringLiteral(", 1)"));
         },
         [t] { return cAuditoria().Agregar(1, t, 0, 1, 0, true, t.date(), QString(), QString()); },
         QStringLiteral("0 Los 100 segundos desde el 02/03/2026 08:00:00 ya tienen un registro de auditoría del empleado 1 "
                        "con el movimiento 1.")},
        {"auditoría, tabla ausente", [this] { cnn().execute(QStringLiteral("DROP TABLE [MOVIMIENTOS AUDITORIA]")); },
         [t] { return cAuditoria().Agregar(1, t, 0, 1, 0, true, t.date(), QString(), QString()); },
         QStringLiteral("movimientos auditoria")},
        {"bitácora, minuto lleno", llenaBitacora, [] { return tBitacora().Grabar(3, 5, 12, 0, 0, 0, 0); },
         QStringLiteral("0 La bitácora de procesos no tiene un número libre: los 60 segundos desde el ")},
        {"bitácora, tabla ausente", [this] { cnn().execute(QStringLiteral("DROP TABLE [Auditoria Procesos]")); },
         [] { return tBitacora().Grabar(3, 5, 12, 0, 0, 0, 0); }, QStringLiteral("auditoria procesos")},
    };
    // The cases share one database and their order matters: each "full" case has to run before the
    // one that drops the same table.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.prepara();
        boxes().clear();
        // Two answers are queued because a failure may show a plain message before the detailed
        // box; the last box is the one examined.
        for (int i = 0; i < 2; ++i) boxes().queue(kv::vbCancel);
        EXPECT_FALSE(c.graba());
        ASSERT_FALSE(boxes().prompts().isEmpty());
        const QString caja = boxes().prompts().last();
        // The failed statement names the table as well. Without this cut, the missing-table cases
        // would pass even if the box gave no cause at all.
        const QString porQue = caja.section(QStringLiteral("\n\nSintaxis:"), 0, 0); // not the statement shown after it
        EXPECT_TRUE(caja.contains(QStringLiteral("Rutina: ")) && porQue.toLower().contains(c.causa.toLower()))
            << caja.toStdString();
    }
}

// Another connection holds the company (SQLite: a write transaction; the server: the table
// locked): each box names the busy database and the statement that failed, never an empty cause,
// and comes once the reporter's silent retries of a busy database are spent.
TEST_P(Settings, BoxesOfABusyCompanySayItIsBusy)
{
    kvtest::usuariosConDerechos(cnn());
    // The retries still happen, but without waiting between them.
    Globales::setRetryPause(0);
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    const bool sqlite = GetParam() == Engine::Sqlite;
    if (!sqlite) {
        // PostgreSQL waits for a lock without limit by default, so the timeout turns a blocked
        // write into an error that can be reported.
        ASSERT_GE(cnn().execute(QStringLiteral("SET lock_timeout = '50ms'")), 0);
    }
    const struct {
        const char* caso;
        const char* tabla; // what the server's other connection locks
        std::function<bool()> graba;
        QStringList rutinas; // one box each
    } casos[] = {
        {"ajuste", "registro", [] { return RA::RegisterPut(QStringLiteral("RSETUP0"), QStringLiteral("/respaldos/"), 0); },
         {QStringLiteral("RegisterPut")}},
        {"ajuste largo", "registros memo", [] { return RA::RegisterPutMEMO(QStringLiteral("NOTA"), QStringLiteral("texto")); },
         {QStringLiteral("RegisterPutMEMO")}},
        {"entrada", "usuarios locks", [] { return Usuario().USUARIO_OPEN(1); },
         {QStringLiteral("USUARIO_OPEN")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (sqlite) {
            // An exclusive transaction locks the whole SQLite file, so the table named in the case
            // matters only to the server. The short busy timeout makes each attempt fail after
            // about 20 ms.
            ASSERT_GE(otra->execute(QStringLiteral("BEGIN EXCLUSIVE")), 0);
            ASSERT_GE(cnn().execute(QStringLiteral("PRAGMA busy_timeout=20")), 0);
        } else {
            // LOCK TABLE needs an open transaction and lasts until it ends. EXCLUSIVE mode still
            // lets other connections do plain reads, so it is the write or the row lock that is
            // held up.
            ASSERT_TRUE(otra->beginTrans());
            ASSERT_GE(otra->execute(QStringLiteral("LOCK TABLE \"%1\" IN EXCLUSIVE MODE").arg(QString::fromLatin1(c.tabla))), 0);
        }
        boxes().clear();
        for (int i = 0; i < c.rutinas.size(); ++i) boxes().queue(kv::vbCancel);
        EXPECT_FALSE(c.graba());
        // The lock is released before the checks, because a failed ASSERT leaves the test at once.
        if (sqlite) otra->execute(QStringLiteral("ROLLBACK"));
        else otra->rollbackTrans();
        // The exact count also proves that the retries are silent: a box for each attempt would
        // give more prompts than routines.
        ASSERT_EQ(boxes().prompts().size(), c.rutinas.size()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < c.rutinas.size(); ++i) {
            const QString caja = boxes().prompts().at(i);
            // The blank line after the name makes the match exact; otherwise "RegisterPut" would
            // also be found in a box from RegisterPutMEMO.
            EXPECT_TRUE(caja.contains(QStringLiteral("Rutina: ") + c.rutinas.at(i) + QStringLiteral("\n\n")) && caja.contains(QStringLiteral("La base de datos está ocupada por otro usuario."))
                        && caja.contains(QStringLiteral("\n\nSintaxis: ")))
                << caja.toStdString();
        }
    }
    Usuario().USUARIO_CLOSE();
}

// Covers plain use of the process log, then the two employee readers, which share one contract:
// Buscar fills the fields from the row, and when there is none it returns false and empties them,
// so data of the previous employee never lingers.
TEST_P(Settings, ProcessLogAndEmployeeReader)
{
    tBitacora log;
    ASSERT_TRUE(log.Grabar(3, 5, 12, 0, 0, 0, 0));
    ASSERT_TRUE(log.Grabar(3, 5, 13, 0, 0, 0, 0, QDate(2026, 1, 1)));
    // The sum 12 + 13 = 25 shows that both rows were kept, though they were probably written
    // within the same second, and that the third argument lands in INFO1.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT SUM(INFO1) FROM [Auditoria Procesos] WHERE Tipo = 5 AND USUARIO_ID = 3")).toInt(), 25);

    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NDIASDESC, NCCTO, NDEP, NTURNO, NNOMI, NVIGENTE, "
                                 "NDESCVARIABLE) VALUES (10, 'PEREZ/LOPEZ/JUAN', 'NNNNNSS', 3, 2, 4, 2001, 1, 1)"));
    // Most columns are left out here; this row serves as the neighbour that the search from 10
    // must reach.
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM) VALUES (20, 'B')"));
    tbEmpleados e;
    ASSERT_TRUE(e.Buscar(10));
    EXPECT_EQ(e.nnom, QStringLiteral("PEREZ/LOPEZ/JUAN"));
    EXPECT_EQ(e.NDIASDESC, QStringLiteral("NNNNNSS"));
    EXPECT_EQ(e.NCCTO, 3);
    EXPECT_EQ(e.NDEP, 2);
    EXPECT_EQ(e.NTURNO, 4);
    EXPECT_EQ(e.TIPONOMI, 2);
    EXPECT_TRUE(e.NDESCVariable);
    EXPECT_FALSE(e.NDESCFlotante);
    // value() finds a column by name without regard to case: NVIGENTE is asked for in lower case.
    EXPECT_EQ(e.value(QStringLiteral("nvigente")).toInt(), 1);
    // With 1 as second argument the search goes to the next existing number after 10, which is 20,
    // not 11.
    ASSERT_TRUE(e.Buscar(10, 1));
    EXPECT_EQ(e.NTRAB, 20);
    EXPECT_FALSE(e.Buscar(11));
    EXPECT_EQ(e.NTRAB, 0);
    EXPECT_EQ(e.nnom, QString());

    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS DATOS ADICIONALES] (ANTRAB, ATALL1, EdoCivil, ABENN2, ABENP2, Via, "
                                 "ACALLE, Estado, TIPOVIVIENDA, DEPARTAMENTO) VALUES (10, 'M', 'CASADO', 'ROSA', 50, 2, 'REFORMA', 15, 1, '4B')"));
    tbEmpleadosAD ad;
    ASSERT_TRUE(ad.Buscar(10));
    EXPECT_EQ(ad.ATALL1, QStringLiteral("M"));
    EXPECT_EQ(ad.EdoCivil, QStringLiteral("CASADO"));
    EXPECT_EQ(ad.ABENN2, QStringLiteral("ROSA"));
    EXPECT_DOUBLE_EQ(ad.ABENP2, 50);
    EXPECT_EQ(ad.Via, 2);
    EXPECT_EQ(ad.Estado, 15);
    EXPECT_EQ(ad.DEPARTAMENTO, QStringLiteral("4B"));
    // Employee 20 exists in the main catalogue but has no additional data, which counts as not
    // found.
    EXPECT_FALSE(ad.Buscar(20));
    EXPECT_EQ(ad.ACALLE, QString());
    EXPECT_EQ(ad.Via, 0);
}

// Process log rows are numbered 0 to 255 within a second. Grabar takes the lowest free number and
// goes on to the next second when all 256 are used.
TEST_P(Settings, ProcessLogRowOfAFullSecondGoesToTheNextFreeOne)
{
    // The next ten seconds hold their 256 rows each: the rows are written after them, not lost.
    const QDateTime ahora = QDateTime::currentDateTime();
    const QDateTime t(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second()));
    // One transaction for the 2560 inserts avoids a commit per row. Returning false on a failed
    // insert makes the helper report failure and stops the test here.
    ASSERT_TRUE(kv::inTransaction(cnn(), [&] {
        for (int s = 0; s < 10; ++s)
            for (int c = 0; c <= 255; ++c)
                if (cnn().execute(QStringLiteral("INSERT INTO [Auditoria Procesos] (Cons, Fecha, USUARIO_ID, Tipo) VALUES (?, ")
                                  + Sql::sqlDateTime(t.addSecs(s)) + QStringLiteral(", 1, 1)"), {c}) < 0)
                    return false;
        return true;
    }));
    // The eleventh second holds 0, 1 and 3: the gap is taken first, then the number after 3.
    for (int c : {0, 1, 3})
        cnn().execute(QStringLiteral("INSERT INTO [Auditoria Procesos] (Cons, Fecha, USUARIO_ID, Tipo) VALUES (?, ")
                      + Sql::sqlDateTime(t.addSecs(10)) + QStringLiteral(", 1, 1)"), {c});
    tBitacora log;
    // The sixth argument is stored in INFO4 and labels the rows. At the eleventh second 55 takes
    // number 2, the gap; 56 takes 4, as 3 is used; 57 takes 5. This relies on the writes starting
    // before that second has passed.
    for (int i : {55, 56, 57}) ASSERT_TRUE(log.Grabar(3, 12, 0, 0, 0, i, 0)) << i;
    EXPECT_EQ(log.ultimaFecha(), t.addSecs(10));
    QStringList escritos;
    for (nRecordset rs = cnn().open(QStringLiteral("SELECT Cons, INFO4 FROM [Auditoria Procesos] WHERE Tipo = 12 ORDER BY INFO4"));
         !rs.eof(); rs.moveNext())
        escritos << rs.text(QStringLiteral("INFO4")) + QLatin1Char('=') + rs.text(QStringLiteral("Cons"));
    EXPECT_EQ(escritos, QStringList({QStringLiteral("55=2"), QStringLiteral("56=4"), QStringLiteral("57=5")}));
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

TEST_P(Settings, AuditedStatementsGoToTheUsersFileUntilClosed)
{
    // Opened once just to learn the file name, then opened again after the removal, so that lines
    // from an earlier run cannot upset the count of one below.
    ASSERT_TRUE(tAuditoria::AuditoriaOpen(9));
    const QString file = tAuditoria::archivo();
    QFile::remove(file);
    ASSERT_TRUE(tAuditoria::AuditoriaOpen(9));
    tSqlMake m;
    m.Inicializa(QStringLiteral("REGISTRO"), tSqlMake::Insert);
    m.Add(QStringLiteral("USUARIO"), 9);
    m.Add(QStringLiteral("CLAVE"), QStringLiteral("X"));
    // The second argument decides whether the statement goes to the file: true for this insert,
    // false for the update that follows. Both still run and return one affected row.
    EXPECT_EQ(m.Execute(true, true), 1);
    m.Inicializa(QStringLiteral("REGISTRO"), tSqlMake::Update);
    m.AddKey(QStringLiteral("CLAVE"), QStringLiteral("X"));
    m.Add(QStringLiteral("VALOR"), QStringLiteral("v"));
    EXPECT_EQ(m.Execute(true, false), 1);
    tAuditoria::AuditoriaClose();
    EXPECT_FALSE(tAuditoria::abierta());
    // Writing after the close is allowed and does nothing, so callers need not check abierta()
    // first.
    tAuditoria::Auditoria(QStringLiteral("[REGISTRO]"), 1, QStringLiteral("ignored"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line is enough to prove both exclusions: neither the unaudited update nor the call made
    // after closing left a trace.
    ASSERT_EQ(lines.size(), 1);
    // Only the end of the line is compared, from the user number on. The statement is logged with
    // its values written in, the number bare and the text in quotes, not with placeholders.
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("|9|[REGISTRO]|0|INSERT INTO [REGISTRO] ([USUARIO],[CLAVE]) VALUES (9,'X')")))
        << lines.first().toStdString();
}

// TEST_P only defines the test bodies; they run once the suite is instantiated with parameter
// values, which the tests read through GetParam.
KV_DB_TEST_SUITE(Settings);
