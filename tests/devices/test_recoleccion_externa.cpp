// The collection run through the outside transfer database: its checks before any clock, the
// export of the staged punches, the read-back that is placed, and the stored start.
// The outside database is an SQLite file (kind Access) on the SQLite run and a PostgreSQL
// database of its own (kind SQL Server) on the PostgreSQL run.
#include "common/BaseExterna.h"
#include "DevicesFixture.h"
#include "core/Globales.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "devices/Relojes.h"
#include "devices/cConsolaRelojes.h"

using namespace kvtest;
using namespace kv::devices;

namespace {

// Drives RecolectaChecadas against simulated clocks and a second database, then checks both
// databases, the message boxes, the log and the settings. The fixture stores two settings that
// steer a run: AS_CONTROL says how to reach the outside database, and XAVUFEC holds the start of
// the read-back. One test walks a table of starts and typed replies; the other follows punches
// from the clock to the outside table and back into the attendance rows, then runs again on the
// state the first run left.
const QDate diaExterna(2024, 3, 5);
QDateTime momentoDel(const QDate& d, int h, int m) { return QDateTime(d, QTime(h, m)); }

// The console keeps a pointer to forma and a lambda over this fixture, so a test steers it by
// changing respuesta and reads what it did from forma and preguntas.
class RecoleccionExterna : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // A skip raised in the base SetUp returns only from that function; without this check the
        // lines below would go on without a prepared database.
        if (IsSkipped()) return;
        turno(1, QStringLiteral("800|1700|0|0"));
        for (long e = 101; e <= 105; ++e) empleado(e, 1);
        ajuste(QStringLiteral("FILE_OUT"), archivo(QStringLiteral("checadas.txt")));
        consola.esperar = [](int) {};
        consola.m_Forma = &forma;
        consola.nCheck1 = true;
        // Stands in for the input box: it records the prompt and returns respuesta as it is at the
        // time of the call, so each case can set its own reply.
        consola.inputBox = [this](const QString& p) {
            preguntas << p;
            return respuesta;
        };
        // Kept last because a failed ASSERT in a helper leaves only the helper; nothing else in
        // SetUp then runs on a half-made database, and gtest skips the test body.
        abrirExterna();
    }
    void abrirExterna()
    {
        if (GetParam() == Engine::Sqlite) {
            ASSERT_TRUE(base.crearSqlite(archivo(QStringLiteral("xavu.db")))) << base.error().toStdString();
            m_asControl = QStringLiteral("S|A|") + base.archivo;
        } else {
            ASSERT_TRUE(base.crearPostgres()) << base.error().toStdString();
            // The server form has four fields after S|S|: server, database, user and password, the
            // last in the form guardarPassword gives it.
            m_asControl = QStringLiteral("S|S|") + base.servidor + QLatin1Char('|') + base.baseDatos + QLatin1Char('|') + base.usuario
                          + QLatin1Char('|') + Relojes::guardarPassword(base.password);
        }
        ajuste(QStringLiteral("AS_CONTROL"), m_asControl);
        ASSERT_GE(xavu.execute(QStringLiteral("CREATE TABLE EmpleadoIncidenciaTransaccion (Empleado INTEGER, FIncidencia TIMESTAMP, "
                                              "Transaccion INTEGER, FTransaccion TIMESTAMP, FAlta TIMESTAMP, FMovimiento TIMESTAMP, "
                                              "TipoMovimiento VARCHAR(1), Observaciones VARCHAR(100), Usuario VARCHAR(50))")),
                  0);
    }
    // Adds a row as another system would: FIncidencia holds the day at midnight, FMovimiento the
    // full time. FTransaccion, FAlta, Observaciones and Usuario stay null, so the read-back also
    // meets rows with those gaps.
    void externa(long emp, const QDateTime& t, int transaccion, const QString& tipo)
    {
        ASSERT_GE(xavu.execute(QStringLiteral("INSERT INTO [EmpleadoIncidenciaTransaccion] (Empleado,FIncidencia,Transaccion,"
                                              "FMovimiento,TipoMovimiento) VALUES (?,?,?,?,?)"),
                               {qlonglong(emp), t.date().startOfDay(), transaccion, t, tipo}),
                  0);
    }
    long punchesOf(long emp)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = %1").arg(emp));
    }
    // col goes into the SQL as a bare column name, so pass only literals. The date is appended
    // after the arg calls, which keeps its text out of the placeholder replacement.
    long slot(long emp, const QDate& d, const char* col)
    {
        return contar(QStringLiteral("SELECT %1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = %2 AND REG_FCH = ")
                          .arg(QLatin1String(col))
                          .arg(emp)
                      + Sql::sqlDate(d));
    }

    BaseExterna base;
    // Alias of the connection inside base, usable only once abrirExterna has created the database.
    nConnection& xavu = base.c;
    cConsolaRelojes consola;
    cFormaRecolecta forma;
    QString m_asControl, respuesta;
    QStringList preguntas;
};

} // namespace

TEST_P(RecoleccionExterna, ChecksBeforeAnyClockIsContacted)
{
    auto zk = SimClockNet::add(QStringLiteral("10.5.0.1"));
    zk->addPunch(101, momentoDel(diaExterna, 8, 0));
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.5.0.1"), false));
    consola.CargarRelojes();
    const QString pregunta = QStringLiteral("Indique la fecha inicial para importar checadas de la base de datos Temporal., "
                                            "formato DD/MM/AAAA ");
    const QString valida = QStringLiteral("Favor de indicar una fecha válida");
    const QString posterior = QStringLiteral("Favor de indicar una fecha posterior al 01/01/2014");
    struct Caso {
        QString asControl; // empty: the fixture's reachable database
        QString xavufec, respuesta;
        // pregunta tells whether the input box must appear; resultado is the expected return value
        // and also decides whether the clock is contacted.
        bool pregunta, resultado;
        QString mensaje; // the last message shown; empty = none
    };
    // The accepted case must stay last and alone: connects adds up over the loop, so it is 0 for
    // the five refusals and 1 at the end. A start of blanks counts as none and asks; a filled but
    // bad one is refused without asking. 31/12/2013 23:59:59 is one second short of the first
    // accepted day.
    const QList<Caso> casos{
        {QStringLiteral("S|A|") + archivo(QStringLiteral("no/existe.db")), QStringLiteral("05/03/2024"), QString(), false, false,
         QStringLiteral("No se pudo conectar a la base de datos Temporal, no se puede continuar")},
        {QString(), QString(), QString(), true, false, valida}, // the input box cancelled
        {QString(), QStringLiteral("  "), QStringLiteral("31/12/2013"), true, false, posterior},
        {QString(), QStringLiteral("2024-03-05 10:00:00"), QString(), false, false, valida},
        {QString(), QStringLiteral("31/12/2013 23:59:59"), QString(), false, false, posterior},
        {QString(), QString(), QStringLiteral("01/01/2014"), true, true, QString()}, // the first day accepted
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.xavufec + QLatin1Char('/') + c.respuesta).toStdString());
        // Written again on each pass, so the unreachable path of the first case does not carry
        // over.
        ajuste(QStringLiteral("AS_CONTROL"), c.asControl.isEmpty() ? m_asControl : c.asControl);
        ajuste(QStringLiteral("XAVUFEC"), c.xavufec);
        respuesta = c.respuesta;
        preguntas.clear();
        boxes().clear();
        EXPECT_EQ(consola.RecolectaChecadas(true, 0, QDate()), c.resultado);
        EXPECT_EQ(preguntas, c.pregunta ? QStringList{pregunta} : QStringList());
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('/')).toStdString();
        } else {
            // Stops here when no message came, since last() must not be called on an empty list.
            ASSERT_FALSE(boxes().prompts().isEmpty());
            EXPECT_EQ(boxes().prompts().last(), c.mensaje);
        }
        EXPECT_EQ(zk->connects, c.resultado ? 1 : 0);
    }
    // One row in all: the refused runs left nothing behind, and the accepted one placed the punch
    // once.
    EXPECT_EQ(punchesOf(101), 1);
}

TEST_P(RecoleccionExterna, StagedPunchesAreExportedAndWhatTheDatabaseHoldsIsPlaced)
{
    const QDate sig = diaExterna.addDays(1);
    auto zk = SimClockNet::add(QStringLiteral("10.5.0.2"));
    zk->addPunch(101, momentoDel(diaExterna, 8, 0), 0);
    zk->addPunch(101, momentoDel(diaExterna, 17, 0), 1);
    zk->addPunch(102, momentoDel(sig, 8, 5), 0);
    reloj(1, 5, QStringLiteral("ZK"), datosRed(QStringLiteral("10.5.0.2"), true));
    consola.CargarRelojes();
    // Already in the outside table: an old row, and a punch another system wrote after the start.
    externa(104, momentoDel(diaExterna.addDays(-1), 8, 0), 7, QStringLiteral("E"));
    // Number 6 is below the old row's 7 although it is added later, so the export must take the
    // highest number, not that of the newest row.
    externa(103, momentoDel(sig, 12, 0), 6, QStringLiteral("E"));
    // The stored start is the next day: the earlier staged punch moves the read back to 07:59:59.
    ajuste(QStringLiteral("XAVUFEC"), QStringLiteral("06/03/2024 09:30:00"));

    // The second of slack lets an FTransaccion stored without its milliseconds still pass the
    // comparison below.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(consola.RecolectaChecadas(true, 0, QDate()));
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('/')).toStdString();

    // Exported in employee and time order, numbered after the table's highest transaction.
    nRecordset rs = xavu.open(QStringLiteral("SELECT * FROM [EmpleadoIncidenciaTransaccion] WHERE Transaccion > 7 ORDER BY Transaccion"));
    struct Esperado {
        long emp;
        QDateTime t;
        QString tipo;
    };
    // The clock's punch kinds 0 and 1 come out as E and S.
    const QList<Esperado> esperados{{101, momentoDel(diaExterna, 8, 0), QStringLiteral("E")},
                                    {101, momentoDel(diaExterna, 17, 0), QStringLiteral("S")},
                                    {102, momentoDel(sig, 8, 5), QStringLiteral("E")}};
    int transaccion = 8;
    for (const Esperado& e : esperados) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.toLong(QStringLiteral("Transaccion")), transaccion++);
        EXPECT_EQ(rs.toLong(QStringLiteral("Empleado")), e.emp);
        EXPECT_EQ(rs.toDateTime(QStringLiteral("FIncidencia")), e.t.date().startOfDay());
        EXPECT_EQ(rs.toDateTime(QStringLiteral("FMovimiento")), e.t);
        EXPECT_EQ(rs.text(QStringLiteral("TipoMovimiento")), e.tipo);
        EXPECT_GE(rs.toDateTime(QStringLiteral("FTransaccion")), antes);
        EXPECT_EQ(rs.toDateTime(QStringLiteral("FAlta")), rs.toDateTime(QStringLiteral("FTransaccion")));
        EXPECT_FALSE(rs.isNull(QStringLiteral("Observaciones")));
        EXPECT_EQ(rs.text(QStringLiteral("Observaciones")), QString());
        EXPECT_EQ(rs.text(QStringLiteral("Usuario")), QString());
        rs.moveNext();
    }
    // No fourth row: the other system's punches are read back but not exported again.
    EXPECT_TRUE(rs.eof());
    // Lets go of the recordset before the second run works on the same table.
    rs = nRecordset();

    // The read-back is what is placed: the staged punches and the other system's one, not the old row.
    EXPECT_EQ(slot(101, diaExterna, "REG_ENTRADA1"), 8001);
    EXPECT_EQ(slot(101, diaExterna, "REG_SALIDA2"), 17001);
    // A slot holds the time as HHMM times ten plus 1 here: 08:05 gives 805, then 8051.
    EXPECT_EQ(slot(102, sig, "REG_ENTRADA1"), 8051);
    // Employee 103 has no punch on the clock, so this row can only have come through the outside
    // table.
    EXPECT_EQ(punchesOf(103), 1);
    // 08:00 on 4 March lies before the read start of 07:59:59 on the 5th.
    EXPECT_EQ(punchesOf(104), 0);
    EXPECT_TRUE(logText().contains(QStringLiteral("   Registros procesados  -> 4")));
    // Three staged punches plus the one of employee 103; the label below counts employees 101, 102
    // and 103.
    EXPECT_EQ(forma.lblRegistros, 4);
    EXPECT_EQ(forma.lblEmpleados, 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales]")), 0);
    EXPECT_FALSE(Globales::gbProcesoBatch);
    EXPECT_EQ(zk->logClears, 1);
    // The next run starts from the latest punch read back.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("XAVUFEC")), QStringLiteral("06/03/2024 12:00:00"));

    // A punch dated in the future does not become the start: now minus one day does.
    zk->addPunch(105, QDateTime::currentDateTime().addDays(2), 0);
    ASSERT_TRUE(consola.RecolectaChecadas(true, 0, QDate()));
    // The first run used 8 to 10, so 11 means that just the new punch was exported; sending an old
    // one again would push the number higher.
    EXPECT_EQ(xavu.scalar(QStringLiteral("SELECT MAX(Transaccion) FROM EmpleadoIncidenciaTransaccion")).toLongLong(), 11);
    const QString fec = RutinasAsistencia::RegisterGet(QStringLiteral("XAVUFEC"));
    // Only the date is compared, because the time of day depends on when the run took place.
    EXPECT_EQ(fec.left(10), QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))) << fec.toStdString();
}

KV_DB_TEST_SUITE(RecoleccionExterna);
