#pragma once
// Engine tests that replay punches: the raw punch log, day-row slots and one day-shift employee
// placed through the engine on Monday 4 March 2024.
#include "EngineFixture.h"
#include "engine/clsChecadas.h"

namespace kvtest {

class ReprocesoTest : public EngineTest {
protected:
    static inline const QDate kLunes{2024, 3, 4};

    void audit(long emp, const QDateTime& t, int tipo, const QDate& proc)
    {
        exec("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve,Aud_Fecha,Aud_TipoMov,Aud_Valido,Aud_FechaProc,Aud_Usuario) VALUES ("
             + QString::number(emp) + "," + Sql::sqlDateTime(t) + "," + QString::number(tipo) + "," + Sql::SqlTrue(true) + ","
             + Sql::sqlDate(proc) + ",0)");
    }
    long slot(long emp, const QDate& d, const char* col)
    {
        return contar(QStringLiteral("SELECT %1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE=%2 AND REG_FCH=%3")
                          .arg(QString::fromLatin1(col))
                          .arg(emp)
                          .arg(Sql::sqlDate(d)));
    }
    // A day-shift employee with an entry and an exit on Monday, placed through the engine.
    void jornada(long emp)
    {
        Globales::LogBox log;
        clsChecadas c;
        c.Inicializa(&log, 1);
        c.Inserta_Checada(emp, QDateTime(kLunes, QTime(7, 55)), false, 0, "", false, false, false, false, 0);
        c.Inserta_Checada(emp, QDateTime(kLunes, QTime(17, 5)), false, 0, "", false, false, false, false, 0);
    }
    void diurno()
    {
        turno(1, "800|1700|0|0");
        cParametrosMotor p;
        p.TURNO_POR = "E";
        p.ETANTICIP = 30;
        p.IC_TMINHRA = 10;
        ajustes(p);
    }
};

} // namespace kvtest
