// Several workstations on one company: real processes of this test program, each with its own
// connection, import punch files and place punches at the same time, or are killed part-way.
// Every punch ends placed or refused exactly once, and the raw log agrees with the day rows.
#include "DevicesFixture.h"
#include "core/Sql.h"
#include "devices/HE_ImportaChecadas.h"
#include "devices/SchemaDevices.h"
#include "engine/SchemaEngine.h"
#include "engine/SchemaShifts.h"
#include "engine/cParametrosMotor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <memory>
#include <random>
#include <vector>

using namespace kvtest;

namespace {

const QDate kLunes(2024, 3, 4);

// Builds a 23-character punch: 8 digits of employee, 12 of date and time, 3 zeros. Employee 7 on 4
// March 2024 at 07:55 gives 00000007 040324075500 000, without the spaces. The child cuts the line
// at these same positions.
QString lineaEstacion(long emp, const QDateTime& t)
{
    return QString::number(emp).rightJustified(8, QLatin1Char('0')) + t.toString(QStringLiteral("ddMMyyHHmmss"))
           + QStringLiteral("000");
}

void parametros()
{
    cParametrosMotor p;
    p.ETANTICIP = 60;
    p.IC_TMINHRA = 10;
    // In a child this is the value lanza passed on. In the parent the variable is normally unset,
    // which reads as 0, so SetUp also undoes a wait changed by an earlier test.
    p.ETESPERA = qEnvironmentVariableIntValue("KV_HIJA_ESPERA");
    cParametrosMotor::fijar(p);
}

} // namespace

// The work of one workstation, run by a child process of the tests below (never on its own).
TEST(DISABLED_EstacionHija, Trabaja)
{
    // The destination is a database file for SQLite or a schema name for PostgreSQL; KV_HIJA_PG
    // tells which. Without it the child stops before opening anything.
    const QString destino = qEnvironmentVariable("KV_HIJA_DESTINO");
    ASSERT_FALSE(destino.isEmpty());
    nConnection c;
    if (qEnvironmentVariableIsEmpty("KV_HIJA_PG")) {
        ASSERT_TRUE(c.openSqlite(destino));
    } else {
        ASSERT_TRUE(c.openPostgres(qEnvironmentVariable("KRONVALE_TEST_PG")));
        // The connection string leads to the database; the search path then points this session at
        // the schema the parent test is using.
        ASSERT_GE(c.execute(QStringLiteral("SET search_path TO ") + destino), 0);
    }
    kv::setCompanyConnection(&c);
    MsgBoxRecorder boxes;
    boxes.queue(kv::vbYes); // the reprocessing question
    Globales::setRetryPause(1);
    parametros();
    Globales::gbProcesoBatch = true;
    const QString modo = qEnvironmentVariable("KV_HIJA_MODO");
    const QString archivo = qEnvironmentVariable("KV_HIJA_ARCHIVO");
    const QString inicio = qEnvironmentVariable("KV_HIJA_INICIO");
    // Handshake with arranca: the .lista file says this child is connected and set up, and the
    // loop below holds it until the parent creates the start file. Connection time therefore stays
    // out of the contention.
    QFile(inicio + QStringLiteral(".lista")).open(QIODevice::WriteOnly);
    while (!QFile::exists(inicio)) QThread::usleep(300);
    Globales::LogBox log;
    if (modo == QLatin1String("coloca")) {
        clsChecadas chk;
        chk.Inicializa(&log, 1);
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        for (const QByteArray& l : f.readAll().split('\n')) {
            const QString r = QString::fromLatin1(l).trimmed();
            // The file ends in a newline, so the split yields an empty last piece; this drops it
            // along with any line too short to cut.
            if (r.size() < 23) continue;
            // Qt reads a two-digit year as 19xx, so 24 becomes 1924 and the added century brings
            // it to 2024.
            const QDateTime t = QDateTime::fromString(r.mid(8, 12), QStringLiteral("ddMMyyHHmmss")).addYears(100);
            chk.Inserta_Checada(r.left(8).toLong(), t, false, 0, QString(), false, false, false, false, 0);
        }
    } else {
        HE_ImportaChecadas imp(&log);
        // When lanza was given no date the variable is unset and this is an invalid QDate.
        const QDate desde = QDate::fromString(qEnvironmentVariable("KV_HIJA_DESDE"), Qt::ISODate);
        EXPECT_TRUE(imp.importaTexto(archivo, modo == QLatin1String("reprocesa"), desde, false, false).ok);
    }
    // The shared connection points at the local c, so it is detached before c is destroyed at the
    // end of the test.
    cParametrosMotor::olvidar();
    kv::setCompanyConnection(nullptr);
}

// The parent side: it writes punch files, launches children on its own database, releases them
// together and then checks the tables. The usual order is lanza once per station, arranca,
// esperaTodas, revisa.
class VariasEstaciones : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        if (IsSkipped()) return;
        // The fields are entry, final exit, meal exit and meal return: 08:00 to 17:00 with the
        // meal from 13:00 to 14:00.
        turno(1, QStringLiteral("800|1700|1300|1400"));
        for (long e = 1; e <= kEmpleados; ++e) empleado(e, 1);
        parametros();
    }

    // With 8 days this makes 80 punches for each time in a file, so a file of four times holds
    // 320.
    static constexpr long kEmpleados = 10;
    static constexpr int kDias = 8;

    // The punches of every employee and day at the given times, in a file.
    QString archivoDe(const QString& nombre, const QList<QTime>& horas, QSet<QString>* punches = nullptr)
    {
        QString texto;
        for (long e = 1; e <= kEmpleados; ++e)
            for (int d = 0; d < kDias; ++d)
                for (const QTime& h : horas) {
                    const QDateTime t(kLunes.addDays(d), h);
                    texto += lineaEstacion(e, t) + QLatin1Char('\n');
                    // The key is employee|date-time and must be built exactly as in revisa, which
                    // looks log rows up by it. Calls sharing one set add to it, so it can describe
                    // several files together.
                    if (punches) punches->insert(QString::number(e) + QLatin1Char('|') + Sql::sqlDateTime(t));
                }
        const QString ruta = archivo(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toLatin1());
        return ruta;
    }

    QString destino()
    {
        if (GetParam() == Engine::Sqlite) return cnn().databaseName();
        return cnn().scalar(QStringLiteral("SELECT current_schema()")).toString();
    }

    struct Hija {
        std::unique_ptr<QProcess> p;
        // Path of the start file; the ready marker is the same path with .lista added.
        QString inicio;
    };
    std::vector<Hija> m_hijas;
    // Keeps counting through the whole test, so each child gets a fresh start path. A reused one
    // would already exist and let the child run before arranca.
    int m_serie = 0;

    void lanza(const QString& modo, const QString& archivo, const QDate& desde = QDate())
    {
        Hija h;
        // The parameter archivo hides the fixture's method of that name, hence the this->.
        h.inicio = this->archivo(QStringLiteral("inicio%1").arg(++m_serie));
        h.p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KV_HIJA_DESTINO"), destino());
        if (GetParam() == Engine::Postgres) env.insert(QStringLiteral("KV_HIJA_PG"), QStringLiteral("1"));
        env.insert(QStringLiteral("KV_HIJA_MODO"), modo);
        env.insert(QStringLiteral("KV_HIJA_ARCHIVO"), archivo);
        env.insert(QStringLiteral("KV_HIJA_INICIO"), h.inicio);
        // Taken from the parent's current parameters, so a test that changes ETESPERA has to call
        // fijar before lanza.
        env.insert(QStringLiteral("KV_HIJA_ESPERA"), QString::number(cParametrosMotor::actuales().ETESPERA));
        if (desde.isValid()) env.insert(QStringLiteral("KV_HIJA_DESDE"), desde.toString(Qt::ISODate));
        h.p->setProcessEnvironment(env);
        h.p->setProcessChannelMode(QProcess::MergedChannels);
        // The child is this same executable, filtered to the one worker test; being DISABLED_, it
        // runs just when the second flag is given.
        h.p->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=DISABLED_EstacionHija.Trabaja"), QStringLiteral("--gtest_also_run_disabled_tests")});
        m_hijas.push_back(std::move(h));
    }

    // Every child connected and waiting: all start at the same moment.
    void arranca()
    {
        // Waits for all the ready markers before any start file is created. A child that has
        // already ended also stops the wait, so a failed start shows up in esperaTodas instead of
        // hanging here.
        for (Hija& h : m_hijas)
            while (!QFile::exists(h.inicio + QStringLiteral(".lista")) && h.p->state() != QProcess::NotRunning) QThread::msleep(2);
        for (Hija& h : m_hijas) QFile(h.inicio).open(QIODevice::WriteOnly);
    }

    void esperaTodas()
    {
        for (Hija& h : m_hijas) {
            // An ASSERT returns from this helper alone: the caller goes on, and m_hijas keeps its
            // processes.
            ASSERT_TRUE(h.p->waitForFinished(180000));
            const QByteArray salida = h.p->readAll();
            // The exit status catches a crash and the exit code a failed assertion inside the
            // child, whose output is then shown.
            EXPECT_EQ(h.p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(h.p->exitCode(), 0) << salida.toStdString();
        }
        // Emptied so that the next round neither waits for nor releases children of this one.
        m_hijas.clear();
    }

    // Each punch of the set is in the raw log exactly once (a repeat adds no row), nothing else
    // is, and every valid log row is in its slot of its day row, which holds nothing else.
    void revisa(const QSet<QString>& punches)
    {
        QSet<QString> vistos;
        long validos = 0, filasLog = 0;
        nRecordset rs = cnn().open(QStringLiteral("SELECT AUD_EMPCVE, AUD_FECHA, AUD_HORA, AUD_VALIDO, AUD_FECHAPROC FROM "
                                                  "[MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV = 1"));
        struct Valida {
            long emp;
            QDate proc;
            int slot, codigo;
        };
        std::vector<Valida> lista;
        for (; !rs.eof(); rs.moveNext()) {
            ++filasLog;
            const QDateTime t = rs.toDateTime(QStringLiteral("AUD_FECHA"));
            const QString k = QString::number(rs.toLong(QStringLiteral("AUD_EMPCVE"))) + QLatin1Char('|') + Sql::sqlDateTime(t);
            EXPECT_TRUE(punches.contains(k)) << "en el registro sin ser del archivo: " << k.toStdString();
            EXPECT_FALSE(vistos.contains(k)) << "dos veces en el registro: " << k.toStdString();
            vistos.insert(k);
            if (rs.toBool(QStringLiteral("AUD_VALIDO"))) {
                ++validos;
                // The last digit of AUD_HORA is the slot, while the day row stores the same time
                // ending in 1. A punch at 13:30 placed as meal return is 13303 in the log and must
                // be 13301 in REG_ENTRADA2.
                lista.push_back({long(rs.toLong(QStringLiteral("AUD_EMPCVE"))), rs.toDate(QStringLiteral("AUD_FECHAPROC")),
                                 int(rs.toLong(QStringLiteral("AUD_HORA")) % 10), t.time().hour() * 1000 + t.time().minute() * 10 + 1});
            }
        }
        // Each row was found in the set and none twice, so equal sizes prove that no punch is
        // absent from the log.
        EXPECT_EQ(filasLog, punches.size());
        const char* cols[] = {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2"};
        for (const Valida& v : lista) {
            // Guards the index into cols below; a slot digit outside 1 to 4 would read beyond the
            // array.
            ASSERT_TRUE(v.slot >= 1 && v.slot <= 4);
            EXPECT_EQ(contar(QStringLiteral("SELECT ") + QString::fromLatin1(cols[v.slot - 1])
                             + QStringLiteral(" FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = %1 AND REG_FCH = %2")
                                   .arg(v.emp)
                                   .arg(Sql::sqlDate(v.proc))),
                      v.codigo)
                << v.emp << " " << v.proc.toString(Qt::ISODate).toStdString() << " slot " << v.slot;
        }
        // The loop proved that each valid punch is in its slot; equal totals prove that no slot is
        // filled without a valid log row.
        EXPECT_EQ(contar(QStringLiteral("SELECT SUM((CASE WHEN REG_ENTRADA1 <> 0 THEN 1 ELSE 0 END) + (CASE WHEN REG_SALIDA1 <> 0 "
                                        "THEN 1 ELSE 0 END) + (CASE WHEN REG_ENTRADA2 <> 0 THEN 1 ELSE 0 END) + (CASE WHEN "
                                        "REG_SALIDA2 <> 0 THEN 1 ELSE 0 END)) FROM [REGISTRO MOVIMIENTOS]")),
                  validos);
    }

    // Day rows and raw log as text, without the moment of the change.
    QStringList foto(long emp = 0)
    {
        // Takes a snapshot to compare states; employee 0 means all of them. The D and A prefixes
        // keep day rows and log rows apart.
        QStringList out;
        const QString filtroDia = emp ? QStringLiteral(" WHERE REG_EMPCVE = %1").arg(emp) : QString();
        nRecordset d = cnn().open(QStringLiteral("SELECT REG_EMPCVE, REG_FCH, REG_TURNO, REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, "
                                                 "REG_SALIDA2 FROM [REGISTRO MOVIMIENTOS]")
                                  + filtroDia);
        for (; !d.eof(); d.moveNext())
            out << QStringLiteral("D %1 %2 %3 %4 %5 %6 %7")
                       .arg(d.toLong("REG_EMPCVE"))
                       .arg(d.toDate("REG_FCH").toString(Qt::ISODate))
                       .arg(d.toLong("REG_TURNO"))
                       .arg(d.toLong("REG_ENTRADA1"))
                       .arg(d.toLong("REG_SALIDA1"))
                       .arg(d.toLong("REG_ENTRADA2"))
                       .arg(d.toLong("REG_SALIDA2"));
        const QString filtroLog = emp ? QStringLiteral(" WHERE AUD_EMPCVE = %1").arg(emp) : QString();
        nRecordset a = cnn().open(QStringLiteral("SELECT AUD_EMPCVE, AUD_FECHA, AUD_TIPOMOV, AUD_HORA, AUD_VALIDO, AUD_FECHAPROC FROM "
                                                 "[MOVIMIENTOS AUDITORIA]")
                                  + filtroLog);
        for (; !a.eof(); a.moveNext())
            out << QStringLiteral("A %1 %2 %3 %4 %5 %6")
                       .arg(a.toLong("AUD_EMPCVE"))
                       .arg(a.toDateTime("AUD_FECHA").toString(Qt::ISODate))
                       .arg(a.toLong("AUD_TIPOMOV"))
                       .arg(a.toLong("AUD_HORA"))
                       .arg(a.toLong("AUD_VALIDO"))
                       .arg(a.toDate("AUD_FECHAPROC").toString(Qt::ISODate));
        // The queries ask for no order, so sorting makes two snapshots equal whenever their rows
        // are, whatever order they were written in.
        out.sort();
        return out;
    }

    void vacia()
    {
        exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
        exec(QStringLiteral("DELETE FROM [MOVIMIENTOS AUDITORIA]"));
        exec(QStringLiteral("DELETE FROM [Checadas Temporales]"));
    }

    // Runs an import in this process on the fixture's own connection, for preparing a state or
    // finishing a killed import. The queued Yes answers the reprocessing question.
    void importaAqui(const QString& archivo, bool reprocesar, const QDate& desde)
    {
        Globales::LogBox log;
        HE_ImportaChecadas imp(&log);
        if (reprocesar) boxes().queue(kv::vbYes);
        ASSERT_TRUE(imp.importaTexto(archivo, reprocesar, desde, false, false).ok);
    }
};

TEST_P(VariasEstaciones, TwoImportsOfDifferentFilesAtOncePlaceEveryPunchOnce)
{
    // The two files share every employee and day: the stations contend for every day row.
    QSet<QString> punches;
    const QString a = archivoDe(QStringLiteral("a.txt"), {QTime(7, 55), QTime(13, 30)}, &punches);
    const QString b = archivoDe(QStringLiteral("b.txt"), {QTime(12, 30), QTime(16, 30)}, &punches);
    lanza(QStringLiteral("importa"), a);
    lanza(QStringLiteral("importa"), b);
    arranca();
    esperaTodas();
    // Which punches are refused depends on the order they meet in (a later punch placed first
    // takes the day differently), as with two imports one after the other; none is lost.
    revisa(punches);
    // Each import took only its own staged rows away.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Checadas Temporales]")), 0);
}

TEST_P(VariasEstaciones, TwoStationsPlacingTheSamePunchesPlaceEachOnce)
{
    // The same race with no wait and with a wait of 2. Each pass empties the tables, or the second
    // would find its punches already placed.
    for (int espera : {0, 2}) {
        SCOPED_TRACE(espera);
        cParametrosMotor p = cParametrosMotor::actuales();
        p.ETESPERA = espera;
        cParametrosMotor::fijar(p);
        vacia();
        QSet<QString> punches;
        const QString a = archivoDe(QStringLiteral("mismas.txt"), {QTime(7, 55), QTime(12, 30), QTime(13, 30), QTime(16, 30)}, &punches);
        // Three stations offer the same 320 punches, 960 attempts in all, yet the log must end
        // with 320 rows.
        for (int i = 0; i < 3; ++i) lanza(QStringLiteral("coloca"), a);
        arranca();
        esperaTodas();
        revisa(punches);
        // Stricter than revisa, which accepts refused punches: here each of the 320 must be logged
        // as valid.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_VALIDO = 1")), punches.size());
    }
}

TEST_P(VariasEstaciones, AnImportKilledAtAnyMomentAndRunAgainEqualsOneCleanImport)
{
    // Half of the punches of todas.txt; they are the starting state of the reprocessing case.
    const QString primeras = archivoDe(QStringLiteral("primeras.txt"), {QTime(7, 55), QTime(13, 30)});
    QSet<QString> punches;
    const QString todas = archivoDe(QStringLiteral("todas.txt"), {QTime(7, 55), QTime(12, 30), QTime(13, 30), QTime(16, 30)}, &punches);
    // The fourth of the eight days, so the reprocess starts in the middle of the data, with
    // earlier days before its date.
    const QDate desde = kLunes.addDays(3);
    std::mt19937 azar(std::random_device{}());
    // The generator is seeded again with a number that the trace prints on failure, so the same
    // delays can be drawn again. Where a kill lands in the work still depends on timing.
    const unsigned semilla = azar();
    SCOPED_TRACE(semilla);
    azar.seed(semilla);

    struct Caso {
        bool reprocesar;
    };
    for (const Caso caso : {Caso{false}, Caso{true}}) {
        SCOPED_TRACE(caso.reprocesar ? "reproceso" : "nuevas");
        // Before: for the reprocess, half of each day already placed.
        const auto antes = [&] {
            vacia();
            if (caso.reprocesar) importaAqui(primeras, false, QDate());
        };
        antes();
        const QStringList inicial = foto();
        std::vector<QStringList> inicialPorEmpleado;
        // Kept per employee, at index e - 1, because a killed reprocess may leave some employees
        // done and others untouched.
        for (long e = 1; e <= kEmpleados; ++e) inicialPorEmpleado.push_back(foto(e));
        QElapsedTimer t;
        lanza(caso.reprocesar ? QStringLiteral("reprocesa") : QStringLiteral("importa"), todas, desde);
        arranca();
        // Started after the release, so launching and connecting are not counted, though the
        // child's exit is. The floor of 20 ms below keeps a range of delays even when the import
        // is very quick.
        t.start();
        esperaTodas();
        const qint64 duracion = qMax<qint64>(t.elapsed(), 20);
        const QStringList limpia = foto();
        revisa(punches);
        // If the clean import changed nothing, the comparisons after each kill would pass without
        // proving anything.
        ASSERT_NE(limpia, inicial);
        std::vector<QStringList> limpiaPorEmpleado;
        for (long e = 1; e <= kEmpleados; ++e) limpiaPorEmpleado.push_back(foto(e));

        for (int vez = 0; vez < 4; ++vez) {
            antes();
            // Any delay from 0 to the length of the clean run: if that took 900 ms, the kill comes
            // between 0 and 900 ms after the release. Near the top the child may already have
            // finished, which is also a valid case.
            const int espera = std::uniform_int_distribution<int>(0, int(duracion))(azar);
            SCOPED_TRACE(espera);
            lanza(caso.reprocesar ? QStringLiteral("reprocesa") : QStringLiteral("importa"), todas, desde);
            arranca();
            QThread::msleep(ulong(espera));
            m_hijas.front().p->kill();
            m_hijas.front().p->waitForFinished(30000);
            // Dropped without esperaTodas, because a killed child would fail its checks on exit
            // status and code.
            m_hijas.clear();
            if (caso.reprocesar) {
                // Killed: each employee is as he was or fully done, never half.
                for (long e = 1; e <= kEmpleados; ++e) {
                    const QStringList f = foto(e);
                    // Comparing whole snapshots would not do, since the kill can fall between two
                    // employees. Each one must match his own state before or after, which shows
                    // that his rows change together.
                    EXPECT_TRUE(f == inicialPorEmpleado[size_t(e - 1)] || f == limpiaPorEmpleado[size_t(e - 1)]) << "empleado " << e;
                }
            }
            // Run over whatever the kill left behind, with the same file and date; the result must
            // match the uninterrupted import row for row, log included.
            importaAqui(todas, caso.reprocesar, desde);
            EXPECT_EQ(foto(), limpia);
        }
    }
}

KV_DB_TEST_SUITE(VariasEstaciones);
