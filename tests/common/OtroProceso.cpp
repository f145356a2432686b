/*
 * Runs a small Python script in a separate process and returns what it prints as one string. Each
 * public question passes a mode word, and lee also its SQL, to corre, which starts the interpreter
 * on the company file, waits for it and turns a failure into text beginning "ERROR: ". A separate
 * process is needed because F_GETLK does not report locks held by the process that asks.
 */
#include "common/OtroProceso.h"

#include "common/LectoresExternos.h"

#include <QProcess>
#include <utility>

namespace kvtest {

namespace {

// SQLite's lock bytes: the shared range of the database file (after the pending and reserved
// bytes at 1 GiB) and, in the -shm, the byte every connection holds a read lock on while open.
const char* const kGuion = R"(
import fcntl, os, sqlite3, struct, sys

def cerrojo(ruta, inicio, largo):
    try:
        fd = os.open(ruta, os.O_RDONLY)
    except OSError:
        return "sin-archivo"
    try:
        pedido = struct.pack("hhqqi4x", fcntl.F_WRLCK, os.SEEK_SET, inicio, largo, 0)
        tipo = struct.unpack("hhqqi4x", fcntl.fcntl(fd, fcntl.F_GETLK, pedido))[0]
    finally:
        os.close(fd)
    return {fcntl.F_RDLCK: "lectura", fcntl.F_WRLCK: "escritura"}.get(tipo, "ninguno")

db, que = sys.argv[1], sys.argv[2]
if que == "cerrojos":
    print("base=" + cerrojo(db, 0x40000000 + 2, 510) + " memoria=" + cerrojo(db + "-shm", 120 + 8, 1))
elif que == "abre":
    c = sqlite3.connect(db, timeout=10)
    c.execute("SELECT COUNT(*) FROM sqlite_master").fetchone()
    c.close()
    print("wal" if os.path.exists(db + "-wal") else "sin-wal")
else:
    c = sqlite3.connect(db, timeout=10)
    try:
        print(c.execute(sys.argv[3]).fetchone()[0])
    except Exception as e:
        print("ERROR: " + str(e))
    c.close()
)";

} // namespace

OtroProceso::OtroProceso(QString empresa, std::function<void()> enLaHija) : m_empresa(std::move(empresa)), m_enLaHija(std::move(enLaHija)) {}

QString OtroProceso::corre(const QStringList& argumentos)
{
    QProcess p;
    if (m_enLaHija) p.setChildProcessModifier(m_enLaHija);
    // With -c, Python puts "-c" itself in argv[0], so the script finds the file in argv[1], the
    // mode in argv[2] and the SQL in argv[3].
    p.start(pythonDistribucion(), QStringList{QStringLiteral("-c"), QString::fromUtf8(kGuion), m_empresa} + argumentos);
    // An interpreter that cannot be started also ends here, not only one that takes over 60
    // seconds. The second wait lets the killed process finish before p is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("ERROR: sin respuesta");
    }
    // The exit code means nothing after a crash, so the exit status is tested first. A failed SQL
    // statement does not come this way: the script prints its own "ERROR: " line and exits with 0.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("ERROR: ") + QString::fromUtf8(p.readAllStandardError()).trimmed();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString OtroProceso::cerrojos()
{
    return corre({QStringLiteral("cerrojos")});
}

bool OtroProceso::abreYCierraDejandoElWal()
{
    // Both "sin-wal" and an "ERROR: ..." answer give false.
    return corre({QStringLiteral("abre")}) == QLatin1String("wal");
}

QString OtroProceso::lee(const QString& sql)
{
    return corre({QStringLiteral("lee"), sql});
}

} // namespace kvtest
