// The monthly attendance premium on both engines: who may receive it, the days of the month
// that refuse it (with the audit trail's capture dates), the gathering run over a calendar month
// for one employee (which must leave settings and captured production alone), and the
// sanctions read from a payroll company's own database.
#include "common/BaseExterna.h"
#include "PrenominaFixture.h"
#include "attendance/SchemaAttendance.h"
#include "controls/nConnection.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "payroll/SchemaPayroll.h"
#include "personnel/SchemaPersonnel.h"
#include "payroll/prenomina/PremioMensual.h"
#include "production/SchemaProduction.h"

#include <QTemporaryDir>
#include <algorithm>

#include <gtest/gtest.h>

namespace premio_mensual {

using namespace kv::payroll;

// First day of the month most tests here work on. It is a Sunday, so the first working day is
// March 2.
const QDate kMarzo(2026, 3, 1);

TEST(PremioMensualMes, MesDelPremio)
{
    // Of these months only 12 goes back a year when asked for 2026. January stays in 2026, and
    // February ends on the 28th.
    const struct {
        int mes;
        QDate ini, fin;
    } casos[] = {{1, QDate(2026, 1, 1), QDate(2026, 1, 31)},
                 {2, QDate(2026, 2, 1), QDate(2026, 2, 28)},
                 {11, QDate(2026, 11, 1), QDate(2026, 11, 30)},
                 {12, QDate(2025, 12, 1), QDate(2025, 12, 31)}}; // December of the year before
    for (const auto& k : casos) {
        QDate i, f;
        PremioMensual::mesDelPremio(k.mes, 2026, i, f);
        EXPECT_EQ(i, k.ini) << k.mes;
        EXPECT_EQ(f, k.fin) << k.mes;
    }
}

// Prepares a week as the current period and two employees resting on Sundays, then checks the
// premium in two layers. ValidaPremio() judges the employee and revisaDias() judges days built by
// hand, while ObtenerPremioTorvex() and the full run gather those days from stored movements.
// Worked days come from mesTrabajado() and capture dates from captura(), both written for employee
// 11, so a test for another number has to add its own rows.
class PremioMensualTest : public kvtest::PrenominaDbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp() does not leave this function, so both are
        // asked for before anything is written.
        if (IsSkipped() || HasFatalFailure()) return;
        // The session's current period is a week; the premium month spans five of them.
        semana10(QDate(2026, 3, 2), {"ICDIASLAB=1", "ICFALTAS=2", "DIAS_SEP=3", "FALTAS_SEP=4", "IGEANO=2026", "TURNO_POR=E"});
        const QString alta = altaEnero2020();
        // Number 1101 falls within payroll type 1 and 2001 does not. Employee 21 therefore serves
        // as the one for whom no days are gathered.
        for (long n : {11L, 21L})
            exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO, NVIGENTE, NIMSS_MOVTOS, NDIASDESC) "
                                "VALUES (?, 'EMPLEADO', ?, 1, 1, 1, 1, ?, 'NNNNNNS')"),
                 {qlonglong(n), n == 11 ? 1101 : 2001, alta});
    }
    // Worked days of March (Monday to Saturday) for employee 11, but for the days left out.
    void mesTrabajado(const QList<int>& sinDia = {})
    {
        // March 2026 has five Sundays, so an empty list gives 26 rows, and leaving out the 17th
        // gives 25. A day left out has no row at all, which is how an absence looks in the
        // movements.
        for (QDate d = kMarzo; d.month() == 3; d = d.addDays(1))
            if (d.dayOfWeek() != Qt::Sunday && !sinDia.contains(d.day()))
                exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) "
                                    "VALUES (?, 11, 1, 8001, 17001)"),
                     {Sql::fechaParam(d)});
    }
    // Adds a valid audit row for employee 11. Mind the two dates: cuando, the moment of capture,
    // goes to Aud_Fecha, and dia, the day the movement is for, goes to Aud_FechaProc. The checks
    // compare one with the other, so swapping them turns a timely permit into a late one.
    void captura(const QDate& dia, const QDateTime& cuando, int tipoMov)
    {
        exec(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve,Aud_Fecha,Aud_TipoMov,Aud_Valido,Aud_FechaProc,Aud_Usuario) "
                            "VALUES (11,") +
             Sql::sqlDateTime(cuando) + QLatin1Char(',') + QString::number(tipoMov) + QLatin1Char(',') + Sql::SqlTrue(true) +
             QLatin1Char(',') + Sql::sqlDate(dia) + QStringLiteral(",0)"));
    }
};

TEST_P(PremioMensualTest, QuienPuedeRecibirlo)
{
    PremioMensual p(1);
    p.setConsultarSanciones(true);
    // The list is handed over directly, so this test needs no payroll company's database.
    p.setSanciones({77});
    // The values of an employee are number, position, payroll number and entry date. The date
    // counts only inside the premium month: for March, the 1st passes, Monday the 2nd and the 3rd
    // are refused with different reasons, and April 20 passes. December 9, 2025 is refused for
    // month 12 because that month is taken from the year before.
    const struct {
        EmpleadoPremio e;
        int mes;
        bool ok;
        const char* motivo;
    } casos[] = {
        {{11, 10, 1101, QDate(2020, 1, 1)}, 3, true, ""},
        {{77, 10, 1101, QDate(2020, 1, 1)}, 3, false, "Motivo: Tiene sanción capturada en Paylorn"},
        {{11, 46, 1101, QDate(2020, 1, 1)}, 3, false, "Motivo: Puesto 46"},
        {{11, 232, 2101, QDate(2020, 1, 1)}, 3, false, "Motivo: Puesto 232"},
        {{11, 10, 1102, QDate(2020, 1, 1)}, 3, false, "Motivo: No aplica en esta nómina: 1102"},
        {{11, 10, 5101, QDate(2020, 1, 1)}, 3, true, ""},
        {{11, 10, 1101, QDate(2026, 3, 3)}, 3, false, "Motivo: Ingreso después del día 2 del mes(03/03/2026)"},
        {{11, 10, 1101, QDate(2026, 3, 2)}, 3, false, "Motivo: Ingreso después del día 1 del mes (02/03/2026)"},
        {{11, 10, 1101, QDate(2026, 8, 2)}, 8, true, ""},    // the 2nd, a Sunday
        {{11, 10, 1101, QDate(2026, 3, 1)}, 3, true, ""},
        {{11, 10, 1101, QDate(2026, 4, 20)}, 3, true, ""},   // entry outside the month
        {{11, 10, 1101, QDate(2025, 12, 9)}, 12, false, "Motivo: Ingreso después del día 2 del mes(09/12/2025)"},
    };
    for (const auto& k : casos) {
        // Declared inside the loop, so an accepted case has to show an empty reason of its own and
        // cannot inherit one.
        QString motivo;
        EXPECT_EQ(p.ValidaPremio(k.e, k.mes, motivo), k.ok) << k.motivo;
        EXPECT_EQ(motivo, QString::fromUtf8(k.motivo));
    }
    // Sanctions count only when asked for.
    p.setConsultarSanciones(false);
    QString motivo;
    // The list still holds 77, so the flag alone turns the refusal into a yes.
    EXPECT_TRUE(p.ValidaPremio({77, 10, 1101, QDate(2020, 1, 1)}, 3, motivo));
}

// Day patterns of the month, with the capture dates of the audit trail.
TEST_P(PremioMensualTest, DiasQueLoNiegan)
{
    // Four days, each with its own history in the audit trail. A permit must be captured before
    // its day: March 5 has one from the 4th and passes, while March 6 has its earliest on the 6th
    // itself and counts as late. Vacations follow the same comparison on March 9 and 10.
    const QDate d5(2026, 3, 5), d6(2026, 3, 6), d9(2026, 3, 9), d10(2026, 3, 10);
    captura(d5, QDateTime(QDate(2026, 3, 4), QTime(18, 0)), 31);  // permit the day before
    captura(d6, QDateTime(QDate(2026, 3, 6), QTime(9, 30)), 31);  // permit the same day
    captura(d6, QDateTime(QDate(2026, 3, 7), QTime(9, 30)), 3);   // and again later: the earliest counts
    captura(d9, QDateTime(QDate(2026, 3, 11), QTime(8, 0)), 41);  // vacation captured after it
    captura(d10, QDateTime(QDate(2026, 3, 1), QTime(8, 0)), 92);  // vacation captured ahead
    // Builds a day with default values and lets the case set its marks. The parameter is auto
    // because each lambda passed in has a type of its own.
    const auto dia = [](const QDate& f, auto marca) {
        DiaPrenomina d;
        d.Fecha = f;
        marca(d);
        return d;
    };
    // An entry text outweighs both an absence mark and a late permit, and one made of blanks
    // counts as no entry. It does not help a lateness: that needs a permit, and one captured late
    // refuses the day. On March 10 the trail holds a vacation row but no permit, so there is no
    // late date to hold against the permit.
    const struct {
        std::vector<DiaPrenomina> dias;
        bool ok;
        const char* motivo;
    } casos[] = {
        {{dia(d5, [](DiaPrenomina& d) { d.FaltaMarcada = true, d.Entrada1Texto = QStringLiteral("08:00"); })}, true, ""},
        {{dia(d5, [](DiaPrenomina& d) { d.FaltaMarcada = true, d.Entrada1Texto = QStringLiteral("  "); })}, false,
         "Fecha: 05/03/2026 Motivo: Falta"},
        {{dia(d5, [](DiaPrenomina& d) { d.Retardo = true, d.TipoMovIncidencia = 3; })}, true, ""},
        {{dia(d6, [](DiaPrenomina& d) { d.Retardo = true, d.TipoMovIncidencia = 3; })}, false,
         "Fecha: 06/03/2026 Motivo: Retardo con permiso especial a destiempo (06/03/2026)"},
        {{dia(d10, [](DiaPrenomina& d) { d.Retardo = true, d.TipoMovIncidencia = 3; })}, true, ""}, // no permit row
        {{dia(d10, [](DiaPrenomina& d) { d.Retardo = true; })}, false, "Fecha: 10/03/2026 Motivo: Retardo sin permiso especial"},
        {{dia(d9, [](DiaPrenomina& d) { d.EsVacacion = true; })}, false,
         "Fecha: 09/03/2026 Motivo: Vacaciones capturadas a destiempo (11/03/2026)"},
        {{dia(d10, [](DiaPrenomina& d) { d.EsVacacion = true; })}, true, ""},
        {{dia(d6, [](DiaPrenomina& d) { d.TipoMovIncidencia = 3, d.Entrada1Texto = QStringLiteral("08:00"); })}, true, ""},
        {{dia(d6, [](DiaPrenomina& d) { d.TipoMovIncidencia = 3; })}, false,
         "Fecha: 06/03/2026 Motivo: Permiso especial a destiempo (06/03/2026) sin Entrada"},
        // The reason names the last failing day.
        {{dia(d5, [](DiaPrenomina& d) { d.FaltaMarcada = true; }), dia(d10, [](DiaPrenomina& d) { d.Retardo = true; }),
          dia(QDate(2026, 3, 12), [](DiaPrenomina&) {})},
         false, "Fecha: 10/03/2026 Motivo: Retardo sin permiso especial"},
    };
    for (const auto& k : casos) {
        QString motivo;
        // The employee number is needed beside the days because the capture dates are not in them:
        // they are looked up in the audit trail for that employee.
        EXPECT_EQ(PremioMensual::revisaDias(k.dias, 11, motivo), k.ok) << k.motivo;
        EXPECT_EQ(motivo, QString::fromUtf8(k.motivo));
    }

    // Seven incapacity days are allowed; the eighth refuses.
    std::vector<DiaPrenomina> incap;
    for (int i = 0; i < 7; ++i) incap.push_back(dia(kMarzo.addDays(i), [](DiaPrenomina& d) { d.Incapacidad = true; }));
    QString motivo;
    EXPECT_TRUE(PremioMensual::revisaDias(incap, 11, motivo));
    // Seven days after March 1 is March 8, the eighth incapacity day, and that is the date the
    // reason must name.
    incap.push_back(dia(kMarzo.addDays(7), [](DiaPrenomina& d) { d.Incapacidad = true; }));
    EXPECT_FALSE(PremioMensual::revisaDias(incap, 11, motivo));
    EXPECT_EQ(motivo, QStringLiteral("Fecha: 08/03/2026 Motivo: Incapacidades 8 o más"));
}

// The gathering run evaluates the whole calendar month for the one employee.
TEST_P(PremioMensualTest, MesCompletoDeUnEmpleado)
{
    // March 17 is a Tuesday, a working day without a row, so it must come out as an absence.
    mesTrabajado({17});
    PremioMensual p(1);
    QString motivo;
    EXPECT_FALSE(p.ObtenerPremioTorvex(11, 3, motivo));
    EXPECT_EQ(motivo, QStringLiteral("Fecha: 17/03/2026 Motivo: Falta"));
    // Sundays and the absent day are in the range as well, so the count is that of the calendar
    // and not of the stored rows.
    ASSERT_EQ(p.dias().size(), 31u) << "a month over five pay periods is one range";
    EXPECT_EQ(p.dias().front().Fecha, kMarzo);
    EXPECT_EQ(p.dias().back().Fecha, QDate(2026, 3, 31));

    exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) "
                        "VALUES (?, 11, 1, 8001, 17001)"),
         {Sql::fechaParam(QDate(2026, 3, 17))});
    // The same object is asked again after the missing day is filled in. The reason is emptied
    // first so that what is read below belongs to this run.
    motivo.clear();
    EXPECT_TRUE(p.ObtenerPremioTorvex(11, 3, motivo)) << motivo.toStdString();
    EXPECT_TRUE(motivo.isEmpty());

    // Outside the payroll type's numbers: no days, nothing to refuse.
    EXPECT_TRUE(p.ObtenerPremioTorvex(21, 3, motivo));
    // The 31 days of the run before must be gone. True here means that nothing refused the
    // premium, not that a month was examined.
    EXPECT_TRUE(p.dias().empty());

    // An employee resting every weekday is pointed out at every premium check.
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NDIASDESC) VALUES (31, 'X', 3001, 'SSSSSSS')"));
    // Both runs are for employee 11, yet the warning is about 31: the look at rest days is not
    // limited to the employee asked for. Two runs give two prompts, so it is not remembered
    // between them, and the total of two shows that the earlier runs gave none.
    p.ObtenerPremioTorvex(11, 3, motivo);
    p.ObtenerPremioTorvex(11, 3, motivo);
    ASSERT_EQ(boxes().prompts().size(), 2);
    EXPECT_TRUE(boxes().prompts().back().endsWith(
        QStringLiteral("Favor de verificar porque podrá tener problemas el sistema al generar la prenómina.")))
        << boxes().prompts().back().toStdString();
}

// The premium's own evaluation takes the absences by lateness as a whole number, whatever
// fraction the pre-payroll keeps: half an absence converts no day, one and a half two.
TEST_P(PremioMensualTest, FaltasPorRetardoEnterasEnElPremio)
{
    // The three days are left out here because they are added below with a later entry. Otherwise
    // they would have two rows each.
    mesTrabajado({2, 3, 4});
    for (int d : {2, 3, 4}) // late on the first three days of March
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) "
                            "VALUES (?, 11, 1, 8301, 17001)"),
             {Sql::fechaParam(QDate(2026, 3, d))});
    // The conversion is switched on and three latenesses make one group. The three late days fill
    // it exactly once, so the days converted equal the absences set for a group.
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_RETFAL"), QStringLiteral("1"));
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_NUMRET"), QStringLiteral("3"));
    const struct {
        const char* valor;
        long convertidos;
    } casos[] = {{"0.5", 0}, {"1", 1}, {"1.5", 2}};
    // The halves tell the roundings apart: 0.5 gives 0 and 1.5 gives 2, which is rounding to the
    // even number. Cutting the fraction would give 0 and 1, and rounding halves up would give 1
    // and 2.
    for (const auto& c : casos) {
        RutinasAsistencia::RegisterPut(QStringLiteral("REP_NUMFAL"), QString::fromLatin1(c.valor));
        // Created anew after the setting is stored, so that it is prepared with the value of this
        // case.
        PremioMensual p(1);
        QString motivo;
        p.ObtenerPremioTorvex(11, 3, motivo);
        EXPECT_EQ(std::count_if(p.dias().begin(), p.dias().end(), [](const DiaPrenomina& d) { return d.MarcaFaltaRetardo; }), c.convertidos)
            << c.valor;
    }
}

// The premium check changes nothing: the options stored after it was prepared stay, and the
// production captured for the month is not regenerated from the breakdowns.
TEST_P(PremioMensualTest, NoEscribeAjustesNiRegeneraProduccion)
{
    mesTrabajado();
    // Created before the options change, so it was prepared with the old ones. If a check wrote
    // its own options back, the new values below would be lost.
    PremioMensual p(1);
    OpcionesPrenomina cambiadas = leerOpciones();
    // Flipped rather than set to a fixed value, so they differ from what was stored whatever that
    // was.
    cambiadas.aplicarPeriodoModificado = !cambiadas.aplicarPeriodoModificado;
    cambiadas.agregarFirmas = !cambiadas.agregarFirmas;
    cambiadas.ignorarFaltaEnDia = true;
    cambiadas.diaIgnorarFalta = 3;
    guardarOpcionesInicio(cambiadas);
    guardarOpcionesFin(cambiadas);
    const QStringList claves {QStringLiteral("PERMODIF"), QStringLiteral("PREFIRMAS"), QStringLiteral("IGNORAFALTA"),
                              QStringLiteral("HEXTRABAJA"), QStringLiteral("REP_PRENOM")};
    QStringList antes;
    for (const QString& k : claves) antes << RutinasAsistencia::RegisterGet(k);

    // A breakdown on March 3 and production on March 4, with different amounts. Production
    // regenerated from the breakdown would change the date or the units, or add a second row, and
    // the reading at the end looks for all three.
    exec(QStringLiteral("INSERT INTO [MOVIMIENTOS DESGLOSE DEPARTAMENTO] (IPYEAR, IPTIPO, IPNO, ATRAB, AINICIO, ACONS, HORAS, HorasExtras, ACCTO, ADEP) "
                        "VALUES (2026, 1, 10, 11, ?, 1, 8, 0, 1, 1)"),
         {Sql::fechaParam(QDate(2026, 3, 3))});
    exec(QStringLiteral("INSERT INTO [CAPTURA DE PRODUCCION] (CP_Supervisor, CP_Consec1, CP_Consec2, CP_Fecha, CP_EMPCVE, CP_Uni1, "
                        "CP_Cc1, CP_Dp1, CP_Uni2, CP_Cc2, CP_Dp2, CP_Cat, CP_Turno, CP_Usuario) VALUES (0, 1, 1, ?, 11, 3, 1, 1, 0, 0, 0, 0, 0, 0)"),
         {Sql::fechaParam(QDate(2026, 3, 4))});

    QString motivo;
    p.ObtenerPremioTorvex(11, 3, motivo);
    // The second run shows that repeating the check leaves no mark either.
    p.ObtenerPremioTorvex(11, 3, motivo);
    QStringList despues;
    for (const QString& k : claves) despues << RutinasAsistencia::RegisterGet(k);
    EXPECT_EQ(despues, antes);
    nRecordset rs = cnn().open(QStringLiteral("SELECT CP_Fecha, CP_Uni1 FROM [CAPTURA DE PRODUCCION]"));
    ASSERT_TRUE(rs.ok() && !rs.eof());
    EXPECT_EQ(rs.toDate(QStringLiteral("CP_Fecha")), QDate(2026, 3, 4));
    EXPECT_DOUBLE_EQ(rs.toDouble(QStringLiteral("CP_Uni1")), 3);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

// The run with a premium month asks both questions per employee: granted, its concepts;
// refused by the month's days, a warning with the reason; not allowed at all, nothing.
TEST_P(PremioMensualTest, CorridaConPremioDelMes)
{
    mesTrabajado();
    const QString alta = altaEnero2020();
    // Employee 14 has the same absence as 13 but no warning, because the position already rules
    // the premium out. Employee 15 has a full month and is left out by the payroll number.
    const struct {
        long ntrab, nnomi, puesto;
        bool faltaEl17;
        const char* conceptos;
        const char* aviso;
    } casos[] = {
        {11, 1101, 10, false, "17:3 53:3", ""},
        {13, 1101, 10, true, "", "Fecha: 17/03/2026 Motivo: Falta"},
        {14, 1101, 46, true, "", ""},                 // position left out: silently
        {15, 1102, 10, false, "", ""},                // payroll left out
    };
    for (const auto& k : casos) {
        // Employee 11 already exists from SetUp(), with the month stored above. The others copy
        // their days from it, so it must come first in the data.
        if (k.ntrab == 11) continue;
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO, NVIGENTE, NIMSS_MOVTOS, NDIASDESC, "
                            "NPUESTO_NO) VALUES (?, 'OTRO', ?, 1, 1, 1, 1, ?, 'NNNNNNS', ?)"),
             {qlonglong(k.ntrab), qlonglong(k.nnomi), alta, qlonglong(k.puesto)});
        // The copy leaves out one date. For an employee without an absence that date is in 2000,
        // which matches no row, so the whole month is copied.
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) "
                            "SELECT REG_FCH, ?, 1, 8001, 17001 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 11 AND REG_FCH <> ?"),
             {qlonglong(k.ntrab), Sql::fechaParam(k.faltaEl17 ? QDate(2026, 3, 17) : QDate(2000, 1, 1))});
    }
    // Keeps what the run hands over for each employee: concepts 17, 18 and 53 as number and units,
    // and the notices of a refused premium. Concept 18 is watched although no case expects it, so
    // that its presence would spoil the match with "17:3 53:3".
    struct Recolector : ConsumidorPrenomina {
        void empleado(const EmpleadoCorrida& e) override
        {
            QStringList l;
            for (const auto& c : *e.conceptos)
                if (c.Concepto == 17 || c.Concepto == 18 || c.Concepto == 53)
                    l << QStringLiteral("%1:%2").arg(c.Concepto).arg(c.Unidades, 0, 'g', 4);
            conceptos[e.ntrab] = l.join(QLatin1Char(' '));
            for (const auto& a : e.avisos)
                if (a.Tipo == kAvisoPremioRechazado) avisos[e.ntrab] << a.Texto.simplified();
        }
        QMap<long, QString> conceptos;
        QMap<long, QStringList> avisos;
    };
    // The edition is a global value. It is put back right after the run and before the fatal
    // check, which could otherwise leave the test with the changed edition still in force.
    const qint16 edicion = Insta::swEmpresa;
    OpcionesPrenomina o;
    o.tipoNomina = 1;
    o.premioEspecialMes = 3;
    Recolector sinEdicion;
    CorridaPrenomina(o).Reporte(sinEdicion);
    EXPECT_TRUE(sinEdicion.conceptos.value(11).isEmpty()) << "only its edition grants the premium";

    Insta::swEmpresa = Insta::kEdicionTorvex;
    Recolector r;
    const auto resultado = CorridaPrenomina(o).Reporte(r);
    Insta::swEmpresa = edicion;
    ASSERT_EQ(resultado, CorridaPrenomina::Terminada);
    for (const auto& k : casos) {
        EXPECT_EQ(r.conceptos.value(k.ntrab), QString::fromLatin1(k.conceptos)) << k.ntrab;
        const QStringList a = r.avisos.value(k.ntrab);
        if (*k.aviso) {
            ASSERT_EQ(a.size(), 1) << k.ntrab;
            // Only the end is compared, since the notice may carry other text before the reason.
            EXPECT_TRUE(a.front().endsWith(QString::fromUtf8(k.aviso))) << a.front().toStdString();
        } else {
            EXPECT_TRUE(a.isEmpty()) << k.ntrab << " " << a.join(QLatin1Char('/')).toStdString();
        }
    }
}

// Sanctions of the premium month from the payroll company's monthly history.
TEST_P(PremioMensualTest, SancionesDelHistorico)
{
    QTemporaryDir dir;
    // Declared after the directory and so destroyed before it: the outside database is let go
    // before its folder is removed.
    kvtest::BaseExterna ext;
    const bool pg = db().engine() == kvtest::Engine::Postgres;
    ASSERT_TRUE(pg ? ext.crearPostgres() : ext.crearSqlite(dir.filePath(QStringLiteral("nomina.db")))) << ext.error().toStdString();
    ASSERT_GE(ext.c.execute(QStringLiteral("CREATE TABLE [historico de nominas acumulados mensuales] (ATRAB INTEGER, IPYEAR INTEGER, "
                                           "ACONC INTEGER, AUNSA03 DOUBLE PRECISION, AUNSA11 DOUBLE PRECISION, AUNSA12 DOUBLE PRECISION)")),
              0);
    // For March 2026, 11 and 12 have units under concepts 43 and 23. The others fall out one by
    // one: 13 has concept 44, 14 has zero units, and 15 and 16 belong to 2025. For December the
    // year read is 2025, where only 16 has units in that month's column.
    ASSERT_GE(ext.c.execute(QStringLiteral("INSERT INTO [historico de nominas acumulados mensuales] VALUES "
                                           "(11, 2026, 43, 1, 0, 0), (12, 2026, 23, 2, 0, 0), (13, 2026, 44, 1, 0, 0), "
                                           "(14, 2026, 43, 0, 0, 0), (15, 2025, 43, 1, 0, 0), (16, 2025, 23, 0, 0, 1)")),
              0);
    const bool server = pg;
    // Emptied first, so that the row with key 1 is the only company there is.
    exec(QStringLiteral("DELETE FROM [CATALOGO EMPRESAS]"));
    // The kind of database decides what Nomina holds: a database name with S, a file path with A.
    // The password is stored sealed, not as plain text.
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre, Nomina, TIPOBD, BDSERVER, BDUSUARIO, BDPASS) VALUES (1, 'UNO', ?, ?, ?, ?, ?)"),
         {server ? ext.baseDatos : ext.archivo, server ? QStringLiteral("S") : QStringLiteral("A"), ext.servidor, ext.usuario,
          Secrets::seal(ext.password)});

    PremioMensual p(1);
    ASSERT_TRUE(p.ObtenerHistoricoNomina(3, 1));
    EXPECT_EQ(p.sanciones(), (QSet<long> {11, 12}));
    // December reads the year before; a month without sanctions keeps the list.
    ASSERT_TRUE(p.ObtenerHistoricoNomina(12, 1));
    // The list is replaced and not added to: 11 and 12 from the March reading are gone.
    EXPECT_EQ(p.sanciones(), (QSet<long> {16}));
    ASSERT_TRUE(p.ObtenerHistoricoNomina(11, 1));
    EXPECT_EQ(p.sanciones(), (QSet<long> {16}));
    // A month without sanctions is no failure and must not raise a message.
    EXPECT_TRUE(boxes().prompts().isEmpty());

    // An unreachable database is said, and the list stays.
    exec(QStringLiteral("UPDATE [CATALOGO EMPRESAS] SET TIPOBD = 'A', Nomina = ?"), {dir.filePath(QStringLiteral("no/existe.db"))});
    // SQLite can create a missing file but not a missing folder, so this path cannot be opened.
    // The update also sets the kind to A, which makes the failure the same on both engines.
    EXPECT_FALSE(p.ObtenerHistoricoNomina(3, 1));
    ASSERT_FALSE(boxes().prompts().isEmpty());
    EXPECT_EQ(boxes().prompts().back(), QStringLiteral("No fue posible conectarse a Paylorn. No se considerarán las amonestaciones."));
    EXPECT_EQ(p.sanciones(), (QSet<long> {16}));
}

// The parameterised tests above run only through an instantiation, which this line gives them.
KV_DB_TEST_SUITE(PremioMensualTest);

} // namespace premio_mensual
