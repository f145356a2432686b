// Reprocessing import stopped part-way: the cleared punches come back, nothing half-placed.
#include "DevicesFixture.h"
#include "core/Sql.h"
#include "devices/HE_ImportaChecadas.h"
#include "engine/cParametrosMotor.h"

#include <QFile>
#include <vector>

using namespace kvtest;

// Runs a punch-file import in reprocessing mode against a test database and checks what stays in
// it when the run is stopped, repeated or watched from outside. A test writes a text file, builds
// HE_ImportaChecadas and calls importaTexto, then compares the day rows in REGISTRO MOVIMIENTOS
// and the raw log in MOVIMIENTOS AUDITORIA. The alAvanzar callback is the way in: its return value
// can stop the run, and its body can look at the database midway. Reprocessing asks a question, so
// the answer is queued before the call.
class ImportReproceso : public DevicesTest {};

TEST_P(ImportReproceso, AStoppedImportLeavesTheRowsAsTheyWere)
{
    const QDate d(2024, 3, 4);
    turno(1, QStringLiteral("800|1700|0|0"));
    empleado(1, 1);
    empleado(2, 1);
    Globales::LogBox log;
    {
        // This punch is the state that the stopped imports have to bring back: one day row and one
        // log row for 4 March.
        HE_ImportaChecadas pre(&log);
        pre.procesador().Inicializa(&log, 1);
        pre.procesador().Inserta_Checada(1, QDateTime(d, QTime(8, 0)), false, 0, QString(), false, false, false, false, 0);
    }
    // Fixed layout of 23 characters: eight for the number, twelve for the moment, three zeros.
    // Employee 1 on 6 March at 8:00 gives 00000001060324080000000.
    auto registro = [](long emp, const QDateTime& t) {
        return QString::number(emp).rightJustified(8, QLatin1Char('0')) + t.toString(QStringLiteral("ddMMyyHHmmss")) + QStringLiteral("000");
    };
    // Three punches, then blank lines up to line 500, where the reading asks whether to go on.
    const QString archivo = this->archivo(QStringLiteral("reproceso.txt"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((registro(1, QDateTime(d.addDays(2), QTime(8, 0))) + QStringLiteral("\n") + registro(1, QDateTime(d.addDays(2), QTime(17, 0)))
             + QStringLiteral("\n") + registro(2, QDateTime(d.addDays(2), QTime(8, 5))) + QStringLiteral("\n"))
                .toLatin1()
            + QByteArray(497, '\n'));
    f.close();

    // Call 1 is at line 500 of the reading; calls 2 to 4 come before each placed row.
    for (int alto : {1, 3}) {
        SCOPED_TRACE(alto);
        HE_ImportaChecadas imp(&log);
        int llamadas = 0;
        // With alto 1 the first call already answers false, during the reading. With alto 3 the
        // answers are true, true, false, so the stop comes when one row has been placed and must
        // be undone.
        imp.alAvanzar = [&] { return ++llamadas < alto; };
        boxes().queue(kv::vbYes);
        EXPECT_FALSE(imp.importaTexto(archivo, true, d, false, false).ok);
        EXPECT_EQ(llamadas, alto);
        // 8:00 is held as 8001 and, further down, 17:00 as 17001: the hour and minutes followed by
        // a 1.
        EXPECT_EQ(contar(QStringLiteral("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1 AND REG_FCH = ")
                         + Sql::sqlDate(d)),
                  8001);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH > ") + Sql::sqlDate(d)), 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")), 1);
        // A transaction left open would take in the work of the next pass.
        EXPECT_EQ(cnn().transactionDepth(), 0);
    }

    // Let through, the same import clears and places.
    HE_ImportaChecadas imp(&log);
    imp.alAvanzar = [] { return true; };
    boxes().queue(kv::vbYes);
    const HE_ImportaChecadas::Resultado r = imp.importaTexto(archivo, true, d, false, false);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.registros, 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1 AND REG_FCH = ") + Sql::sqlDate(d)),
              0);
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_SALIDA2 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1 AND REG_FCH = ")
                     + Sql::sqlDate(d.addDays(2))),
              17001);
    // The old punch plus the three of the file: clearing a day takes its hours out of the day row
    // and leaves the log alone.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")), 4);
}

namespace {
QString lineaReproceso(long emp, const QDateTime& t)
{
    return QString::number(emp).rightJustified(8, QLatin1Char('0')) + t.toString(QStringLiteral("ddMMyyHHmmss")) + QStringLiteral("000");
}

// Day rows and the raw log, without the moment of the change.
QStringList estado(nConnection& c)
{
    QStringList out;
    nRecordset d = c.open(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS]"));
    for (; !d.eof(); d.moveNext())
        out << QStringLiteral("D %1 %2 %3 %4 %5 %6")
                   .arg(d.toLong("REG_EMPCVE"))
                   .arg(d.toDate("REG_FCH").toString(Qt::ISODate))
                   .arg(d.toLong("REG_ENTRADA1"))
                   .arg(d.toLong("REG_SALIDA1"))
                   .arg(d.toLong("REG_ENTRADA2"))
                   .arg(d.toLong("REG_SALIDA2"));
    nRecordset a = c.open(QStringLiteral("SELECT * FROM [MOVIMIENTOS AUDITORIA]"));
    for (; !a.eof(); a.moveNext())
        out << QStringLiteral("A %1 %2 %3 %4 %5")
                   .arg(a.toLong("AUD_EMPCVE"))
                   .arg(a.toDateTime("AUD_FECHA").toString(Qt::ISODate))
                   .arg(a.toLong("AUD_HORA"))
                   .arg(a.toLong("AUD_VALIDO"))
                   .arg(a.toDate("AUD_FECHAPROC").toString(Qt::ISODate));
    // The queries have no ORDER BY, so the lines are sorted to make two snapshots comparable
    // whatever order the rows come in.
    out.sort();
    return out;
}
} // namespace

TEST_P(ImportReproceso, RerunningAReprocessKeepsTheLogAndLogsNoRefusal)
{
    // With a waiting time, so that the repeat test reads the log.
    cParametrosMotor p = cParametrosMotor::actuales();
    p.ETESPERA = 2;
    cParametrosMotor::fijar(p);
    const QDate d(2024, 3, 4);
    turno(1, QStringLiteral("800|1700|0|0"));
    empleado(1, 1);
    QString texto;
    // Two punches on each of four days, 4 to 7 March, make the eight log rows expected below.
    for (int i = 0; i < 4; ++i)
        for (QTime h : {QTime(8, 0), QTime(17, 0)}) texto += lineaReproceso(1, QDateTime(d.addDays(i), h)) + QStringLiteral("\n");
    const QString archivo = this->archivo(QStringLiteral("mismo.txt"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toLatin1());
    f.close();
    Globales::LogBox log;
    {
        HE_ImportaChecadas imp(&log);
        ASSERT_TRUE(imp.importaTexto(archivo, false, QDate(), false, false).ok);
    }
    const QStringList limpio = estado(cnn());
    // The snapshot serves as a yardstick because all eight punches of the first load were
    // accepted.
    ASSERT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_VALIDO = 1")), 8);
    // Twice over the same file, from the third day: the punches of the first two days are
    // repeats and keep their log rows; the later ones are placed again over their own rows.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        log.clear();
        HE_ImportaChecadas imp(&log);
        boxes().queue(kv::vbYes);
        ASSERT_TRUE(imp.importaTexto(archivo, true, d.addDays(2), false, false).ok);
        // Both passes are held against the first load, so a small drift that adds up would show in
        // the second.
        EXPECT_EQ(estado(cnn()), limpio);
        EXPECT_FALSE(log.text().contains(QStringLiteral("dos veces"))) << log.text().toStdString();
    }
}

TEST_P(ImportReproceso, EachEmployeeIsCommittedBeforeTheNextOneStarts)
{
    const QDate d(2024, 3, 4);
    turno(1, QStringLiteral("800|1700|0|0"));
    empleado(1, 1);
    empleado(2, 1);
    const QString archivo = this->archivo(QStringLiteral("dos.txt"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((lineaReproceso(1, QDateTime(d, QTime(8, 0))) + QStringLiteral("\n") + lineaReproceso(1, QDateTime(d, QTime(17, 0)))
             + QStringLiteral("\n") + lineaReproceso(2, QDateTime(d, QTime(8, 5))) + QStringLiteral("\n"))
                .toLatin1());
    f.close();
    // The importer's own connection would also see its uncommitted rows; a second one shows what
    // has been committed.
    auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    Globales::LogBox log;
    HE_ImportaChecadas imp(&log);
    std::vector<long> vistoPorOtra;
    imp.alAvanzar = [&] {
        vistoPorOtra.push_back(otra->scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_EMPCVE = 1"))
                                   .toLongLong());
        return true;
    };
    boxes().queue(kv::vbYes);
    ASSERT_TRUE(imp.importaTexto(archivo, true, d, false, false).ok);
    // Before each row: employee 1's two punches are seen by another workstation once his
    // block is over, that is, before employee 2's row.
    ASSERT_EQ(vistoPorOtra.size(), 3u);
    // At the second call employee 1's first punch is placed yet still unseen; both appear together
    // at the third.
    EXPECT_EQ(vistoPorOtra[0], 0);
    EXPECT_EQ(vistoPorOtra[1], 0);
    EXPECT_EQ(vistoPorOtra[2], 2);
}

KV_DB_TEST_SUITE(ImportReproceso);
