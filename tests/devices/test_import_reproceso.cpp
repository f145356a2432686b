// Reprocessing import stopped part-way: the cleared punches come back, nothing half-placed.
#include "DevicesFixture.h"
#include "core/Sql.h"
#include "devices/HE_ImportaChecadas.h"

#include <QFile>

using namespace kvtest;

class ImportReproceso : public DevicesTest {};

TEST_P(ImportReproceso, AStoppedImportLeavesTheRowsAsTheyWere)
{
    const QDate d(2024, 3, 4);
    turno(1, QStringLiteral("800|1700|0|0"));
    empleado(1, 1);
    empleado(2, 1);
    Globales::LogBox log;
    {
        HE_ImportaChecadas pre(&log);
        pre.procesador().Inicializa(&log, 1);
        pre.procesador().Inserta_Checada(1, QDateTime(d, QTime(8, 0)), false, 0, QString(), false, false, false, false, 0);
    }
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
        imp.alAvanzar = [&] { return ++llamadas < alto; };
        boxes().queue(kv::vbYes);
        EXPECT_FALSE(imp.importaTexto(archivo, true, d, false, false).ok);
        EXPECT_EQ(llamadas, alto);
        EXPECT_EQ(contar(QStringLiteral("SELECT REG_ENTRADA1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 1 AND REG_FCH = ")
                         + Sql::sqlDate(d)),
                  8001);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH > ") + Sql::sqlDate(d)), 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")), 1);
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
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")), 4);
}

KV_DB_TEST_SUITE(ImportReproceso);
