#pragma once
// Engine tests that place punches one by one: settings with early arrival 30 minutes and a new
// day after 10 hours, a log box, and readers of the day row and the raw punch log.
#include "EngineFixture.h"
#include "core/Globales.h"
#include "engine/clsChecadas.h"

namespace kvtest {

class ColocacionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        base.ETANTICIP = 30;
        base.IC_TMINHRA = 10;
        ajustes(base);
    }
    struct Fila {
        int e1 = -1, s1 = -1, e2 = -1, s2 = -1, turno = -1, ccto = -1, depto = -1;
    };
    Fila fila(long emp, const QDate& d)
    {
        Fila f;
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=%1 AND REG_FCH=%2")
                                       .arg(emp)
                                       .arg(Sql::sqlDate(d)));
        if (!rs.eof()) {
            f.e1 = int(rs.toLong("REG_ENTRADA1")), f.s1 = int(rs.toLong("REG_SALIDA1"));
            f.e2 = int(rs.toLong("REG_ENTRADA2")), f.s2 = int(rs.toLong("REG_SALIDA2"));
            f.turno = int(rs.toLong("REG_TURNO"));
            f.ccto = int(rs.toLong("REG_CCTO")), f.depto = int(rs.toLong("REG_DEPTO"));
        }
        return f;
    }
    long filas(long emp) { return contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=" + QString::number(emp)); }
    long auditoria(const QString& cond) { return contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE " + cond); }
    void coloca(clsChecadas& c, long emp, const QDateTime& t, const QString& cc = QString(), bool forzaEntrada = false,
                bool noAgregar = false)
    {
        c.Inserta_Checada(emp, t, forzaEntrada, 0, cc, false, noAgregar, false, false, 0);
    }
    cParametrosMotor base;
    Globales::LogBox log;
    const QDate lunes{2024, 3, 11};
};

} // namespace kvtest
