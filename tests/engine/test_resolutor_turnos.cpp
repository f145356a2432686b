// The shift and rest-day resolver: the source TURNO_POR chooses, and each date answered as the
// punch placement reads it.
#include "EngineFixture.h"
#include "engine/ResolutorTurnos.h"
#include "engine/tCacheEmpDescansos.h"
#include "engine/tbCCtos.h"
#include "engine/tbPuestos.h"

using namespace kvtest;
using kv::engine::OrigenTurno;

TEST(ResolutorTurnos, SourceOfShiftsAndOfRestDays)
{
    const struct {
        const char* turnoPor;
        OrigenTurno turno, descansos;
    } casos[] = {
        {"C", OrigenTurno::CentroCostos, OrigenTurno::CentroCostos},
        {" c ", OrigenTurno::CentroCostos, OrigenTurno::CentroCostos},
        {"e", OrigenTurno::Empleado, OrigenTurno::Empleado},
        {"P", OrigenTurno::Puesto, OrigenTurno::Puesto},
        // Shifts come from nowhere, rest days from the position.
        {"", OrigenTurno::Ninguno, OrigenTurno::Puesto},
        {"X", OrigenTurno::Ninguno, OrigenTurno::Puesto},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(kv::engine::origenTurno(QString::fromLatin1(c.turnoPor)), c.turno) << c.turnoPor;
        EXPECT_EQ(kv::engine::origenDescansos(QString::fromLatin1(c.turnoPor)), c.descansos) << c.turnoPor;
    }
}

class Resolutor : public EngineTest {
protected:
    const QDate lunes{2024, 3, 4};
    // "D" for a rest day, "." for a work day.
    static QString texto(const std::vector<bool>& v)
    {
        QString s;
        for (bool b : v) s += b ? QLatin1Char('D') : QLatin1Char('.');
        return s;
    }
    // Day by day as the punch placement asks: the programming loaded up to the punch date, one
    // date at a time, no rotation key.
    QString colocacion(long emp, const QDate& ini, const QDate& fin, const QString& diasDesc)
    {
        std::vector<bool> out;
        for (QDate d = ini; d <= fin; d = d.addDays(1)) {
            tCacheEmpDescansos c;
            c.Leer(d, emp, true);
            std::vector<bool> rest;
            std::vector<int> turnos;
            int cuenta = 0, programado = 0;
            bool flotante = false, variable = false;
            c.Buscar(emp, d, d, diasDesc, 1, 1, rest, &turnos, cuenta, flotante, 1, variable, programado,
                     tCacheEmpDescansos::Rotacion::Ignorada);
            out.push_back(!rest.empty() && rest[0]);
        }
        return texto(out);
    }
    QString resolutor(long emp, const QDate& ini, const QDate& fin)
    {
        std::vector<bool> out(size_t(ini.daysTo(fin) + 1), false);
        kv::engine::ResolutorTurnos::Empleado e;
        if (!kv::engine::ResolutorTurnos::leerEmpleado(emp, e)) return texto(out);
        kv::engine::ResolutorTurnos r(fin, emp);
        const auto dias = r.dias(e, ini, fin);
        for (size_t k = 0; k < out.size() && k < dias.size(); ++k) out[k] = dias[k].descanso;
        return texto(out);
    }
};

TEST_P(Resolutor, EachDateAsThePlacementReadsIt)
{
    exec("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID,ICDNOM,ICDIADESC,CDESCVARIABLE,CDESCFLOTANTE) VALUES ('01 01','A','NNNNNNS',1,0)");
    exec("INSERT INTO [CATALOGO PUESTOS] (CVEID,ISHDESC,PDIADESC,PDESCVARIABLE,PDESCFLOTANTE) VALUES (1,'P','NNNNNSS',0,0)");
    // Every employee has the same programming: Monday from this week, Wednesday from the next.
    const struct {
        const char* turnoPor;
        const char* empleado; // the employee's own rest settings
        const char* esperado; // the week before, this week, the next
    } casos[] = {
        // Own rest days, not variable: his fixed mask; the programming is not applied.
        {"E", "NDIASDESC='NNNNNSS';NDESCVARIABLE=0", ".....DD.....DD.....DD"},
        // Own variable rest days: his mask before the first programmed week, then the weeks.
        {"E", "NDIASDESC='NNNNNSS';NDESCVARIABLE=1", ".....DDD........D...."},
        // Floating rest days: a number per week, no date is a rest day.
        {"E", "NDIASDESC='NNNNNSS';NDESCVARIABLE=1;NDESCFLOTANTE=1", "....................."},
        // The cost centre's variable rest days.
        {"C", "NDIASDESC='NNNNNSS'", "......DD........D...."},
        // The position's fixed ones.
        {"P", "NDIASDESC='SNNNNNN'", ".....DD.....DD.....DD"},
    };
    long emp = 0;
    for (const auto& c : casos) {
        ++emp;
        cParametrosMotor p;
        p.TURNO_POR = QString::fromLatin1(c.turnoPor);
        ajustes(p);
        empleado(emp, 1, QString::fromLatin1(c.empleado) + QStringLiteral(";NPUESTO_NO=1"));
        exec("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve,Mov_FIni,Mov_Dia,Mov_Turnos) VALUES (" + QString::number(emp) + ","
             + Sql::sqlDate(lunes) + ",'SNNNNNN','')");
        exec("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve,Mov_FIni,Mov_Dia,Mov_Turnos) VALUES (" + QString::number(emp) + ","
             + Sql::sqlDate(lunes.addDays(7)) + ",'NNSNNNN','')");
        const QDate ini = lunes.addDays(-7), fin = lunes.addDays(13);
        const QString diasDesc = QString::fromLatin1(c.empleado).section(QLatin1Char('\''), 1, 1);
        EXPECT_EQ(colocacion(emp, ini, fin, diasDesc), QString::fromLatin1(c.esperado)) << c.turnoPor << " " << c.empleado;
        EXPECT_EQ(resolutor(emp, ini, fin), QString::fromLatin1(c.esperado)) << c.turnoPor << " " << c.empleado;
    }
    // An employee who is not in the file has no rest days.
    EXPECT_EQ(resolutor(99, lunes, lunes.addDays(6)), QStringLiteral("......."));
}

TEST_P(Resolutor, ShiftOfTheCostCentreOrPosition)
{
    exec("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID,ICDNOM,IDTURNO) VALUES ('01 01','A',4)");
    exec("INSERT INTO [CATALOGO PUESTOS] (CVEID,ISHDESC,IDTURNO) VALUES (2,'P',6)");
    tbCCtos cctos;
    tbPuestos puestos;
    int turno = 0;
    EXPECT_TRUE(kv::engine::turnoDelOrigen(OrigenTurno::CentroCostos, cctos, puestos, 1, 1, 2, QDateTime(), turno));
    EXPECT_EQ(turno, 4);
    EXPECT_TRUE(kv::engine::turnoDelOrigen(OrigenTurno::Puesto, cctos, puestos, 1, 1, 2, QDateTime(), turno));
    EXPECT_EQ(turno, 6);
    turno = 9;
    EXPECT_FALSE(kv::engine::turnoDelOrigen(OrigenTurno::Puesto, cctos, puestos, 1, 1, 3, QDateTime(), turno));
    EXPECT_FALSE(kv::engine::turnoDelOrigen(OrigenTurno::CentroCostos, cctos, puestos, 2, 1, 2, QDateTime(), turno));
    EXPECT_FALSE(kv::engine::turnoDelOrigen(OrigenTurno::Empleado, cctos, puestos, 1, 1, 2, QDateTime(), turno));
    EXPECT_FALSE(kv::engine::turnoDelOrigen(OrigenTurno::Ninguno, cctos, puestos, 1, 1, 2, QDateTime(), turno));
    EXPECT_EQ(turno, 9); // untouched when no source gives one
}

KV_DB_TEST_SUITE(Resolutor);
