// The days before the period that an earlier start date takes in: their absences, lateness,
// authorised worked rest days and overtime become concepts of the run, on both engines, in
// either order of the employees.
#include "PrenominaFixture.h"
#include "attendance/DescansosLaborados.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "payroll/prenomina/CorridaPrenomina.h"

#include <gtest/gtest.h>

namespace prenomina_anteriores {

using namespace kv::payroll;

const QDate kLunes(2026, 3, 2); // week 10; the days before: Mon 23 Feb .. Sun 1 Mar

// The concepts but the days paid (the period's own), "concept:units", "*" marking the
// previous-period absence; and the warning kinds.
class Anteriores : public ConsumidorPrenomina {
public:
    void empleado(const EmpleadoCorrida& e) override
    {
        QStringList l;
        for (const auto& c : *e.conceptos) {
            if (c.Concepto == 1) continue;
            l << QStringLiteral("%1:%2%3").arg(c.Concepto).arg(c.Unidades, 0, 'g', 3).arg(c.FaltaPerAnt ? QStringLiteral("*") : QString());
        }
        conceptos.insert(e.ntrab, l.join(QLatin1Char(' ')));
        for (const auto& a : e.avisos) avisos[e.ntrab] << a.Tipo;
    }
    QMap<long, QString> conceptos;
    QMap<long, QList<int>> avisos;
};

class PrenominaAnteriores : public kvtest::PrenominaDbTest {
protected:
    void empleado(long ntrab, const char* nombre)
    {
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO, NVIGENTE, NIMSS_MOVTOS, NDIASDESC, NEMP) "
                            "VALUES (?, ?, 1001, 1, 1, 1, 1, ?, 'NNNNNNS', 7)"),
             {qlonglong(ntrab), QString::fromLatin1(nombre), altaEnero2020()});
        for (int i = 0; i < 6; ++i) diaTrabajado(ntrab, kLunes.addDays(i));
    }
    // A day row before the period: punches as stored, authorised overtime, rest-day mark.
    void fila(long ntrab, int diasAntes, int entrada, int salida, double autorizadas = 0, int descanso = 0)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2, Reg_HEHoras, "
                            "REG_DESCANSO) VALUES (?, ?, 1, ?, ?, ?, ?)"),
             {Sql::fechaParam(kLunes.addDays(-diasAntes)), qlonglong(ntrab), entrada, salida, autorizadas, descanso});
    }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        semana10(kLunes, {"ICDIASLAB=1", "ICFALTAS=2", "FALTAS_SEP=4", "TURNO_POR=E", "ICRETARDOS=60", "ICRETARDOM=61",
                          "RET_SEP=62", "ICHEXTRAS=70", "ICDESLAB=80", "DES_AUTORIZA=1"});
        empleado(11, "PEREZ/LOPEZ/JUAN");
        empleado(13, "ALVAREZ/RUIZ/ANA");
        // Employee 11: Friday 27 absent, Saturday 28 half an hour late and two hours over (one
        // authorised), Sunday 1 an authorised rest day worked. Employee 13 only works Sunday.
        fila(11, 2, 8301, 19001, 1);
        fila(11, 1, 8001, 17001, 0, 1);
        fila(13, 1, 8001, 17001, 0, 1);
    }
    Anteriores corre(const QDate& inicio, int orden = 0, const QString& empresa = QString())
    {
        OpcionesPrenomina o;
        o.tipoNomina = 1;
        o.fechaInicial = inicio;
        o.orden = orden;
        o.selEmpresa = empresa;
        Anteriores r;
        EXPECT_EQ(CorridaPrenomina(o).Reporte(r), CorridaPrenomina::Terminada);
        return r;
    }
    void ajuste(const char* id, const char* valor)
    {
        exec(QStringLiteral("DELETE FROM [CONFIGURACION DE EMPRESA] WHERE ID = ?"), {QString::fromLatin1(id)});
        exec(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES (?, ?)"),
             {QString::fromLatin1(id), QString::fromLatin1(valor)});
        ConfigEmpresa().Leer(true);
    }
};

TEST_P(PrenominaAnteriores, ConceptosDeLosDiasAnteriores)
{
    // Lateness units: 30 minutes of a 9-hour day; its seventh share over 6 working days.
    const char* completo = "2:1* 4:0.167 60:0.0556 61:0.0556 62:0.00926 70:1 80:1";
    const struct {
        int diasAntes, orden;
        const char* e11;
        const char* e13;
    } casos[] = {
        {3, 0, completo, "2:2* 4:0.333 80:1"},
        {3, 1, completo, "2:2* 4:0.333 80:1"}, // by name: 13 comes first
        {1, 0, "80:1", "80:1"},                                      // a window of one day
        {0, 0, "", ""},                                                  // no earlier start
        {-2, 0, "", ""},                                                 // a later start
    };
    for (const auto& k : casos) {
        const Anteriores r = corre(kLunes.addDays(-k.diasAntes), k.orden);
        EXPECT_EQ(r.conceptos.value(11).toStdString(), k.e11) << k.diasAntes << " " << k.orden;
        EXPECT_EQ(r.conceptos.value(13).toStdString(), k.e13) << k.diasAntes << " " << k.orden;
    }
}

TEST_P(PrenominaAnteriores, ConceptosDeFaltasDeLaEmpresaYConteo)
{
    for (const char* r : {"EMPCONCF07=41", "EMPCONCF707=42", "EMPNOMIF07=1000-1999"}) {
        const QStringList p = QString::fromLatin1(r).split(QLatin1Char('='));
        RutinasAsistencia::RegisterPut(p[0], p[1]);
    }
    // A whole week before: six absences of the company's concept count towards warning 21.
    Anteriores r = corre(kLunes.addDays(-7), 0, QStringLiteral("7"));
    EXPECT_EQ(r.conceptos.value(13).toStdString(), "41:6* 42:1 80:1");
    EXPECT_TRUE(r.avisos.value(13).contains(21));
    // Outside the company's payrolls the general concepts stand.
    RutinasAsistencia::RegisterPut(QStringLiteral("EMPNOMIF07"), QStringLiteral("2000-2999"));
    r = corre(kLunes.addDays(-3), 0, QStringLiteral("7"));
    EXPECT_EQ(r.conceptos.value(13).toStdString(), "2:2* 4:0.333 80:1");
    // An employee not validated has no absences; a rest day worked without authorisation pays
    // nothing when authorisation is asked for.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOVALIDAR = 1 WHERE NTRAB = 13"));
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_DESCANSO = 0 WHERE REG_EMPCVE = 13"));
    r = corre(kLunes.addDays(-3));
    EXPECT_EQ(r.conceptos.value(13).toStdString(), "");
}

TEST_P(PrenominaAnteriores, HorasExtrasRedondeadasYPorTurno)
{
    // Without authorisation the two hours over go unpaid; rounded up to the hour from 30 minutes,
    // 2 h 40 min beyond the shift pay 3 on the shift's own concept.
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_HEHoras = 0 WHERE REG_EMPCVE = 11 AND REG_FCH < ?"),
         {Sql::fechaParam(kLunes)});
    Anteriores r = corre(kLunes.addDays(-2));
    EXPECT_EQ(r.conceptos.value(11).toStdString(), "60:0.0556 61:0.0556 62:0.00926 80:1");
    EXPECT_TRUE(r.avisos.value(11).contains(14));
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_HEHoras = 5, REG_ENTRADA1 = 8001, REG_SALIDA2 = 19401 "
                        "WHERE REG_EMPCVE = 11 AND REG_FCH = ?"),
         {Sql::fechaParam(kLunes.addDays(-2))});
    for (const char* s : {"HEXTRASPT1=71", "HEFILTROT1=1"}) {
        const QStringList p = QString::fromLatin1(s).split(QLatin1Char('='));
        ajuste(p[0].toLatin1().constData(), p[1].toLatin1().constData());
    }
    RutinasAsistencia::RegisterPut(QStringLiteral("HEPRE_REDO"), QStringLiteral("1"));
    RutinasAsistencia::RegisterPut(QStringLiteral("HEPRE_REDOA"), QStringLiteral("30|10"));
    r = corre(kLunes.addDays(-2));
    EXPECT_EQ(r.conceptos.value(11).toStdString(), "71:3 80:1");
}

// A rotating employee's rest days are his rotation's, in the worked rest-day window, in the days
// before the period and in the period: the window lists the rotation's rest days he worked (not
// the Sundays of his weekly text, which the rotation makes working days), and the days it
// authorises are paid.
TEST_P(PrenominaAnteriores, DescansosLaboradosDeUnRol)
{
    const QDate viernes = kLunes.addDays(-3), miercoles = kLunes.addDays(2);
    kvtest::calendarioRol(cnn(), 7, viernes, kLunes.addDays(6), [&](const QDate& d) { return d == viernes || d == miercoles; });
    empleado(15, "SOTO/VEGA/LUIS");
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NROLCVE = 7, MOVTOS = 'A010120' WHERE NTRAB = 15"));
    // Every day worked, from Friday before the period to its Sunday.
    for (int d = 1; d <= 3; ++d) fila(15, d, 8001, 17001);
    diaTrabajado(15, kLunes.addDays(6));

    QList<QDate> listados;
    for (QDate d = viernes; d <= kLunes.addDays(6); d = d.addDays(1)) {
        QString cc, dep;
        bool ok = false;
        for (const auto& f : DescansosLaborados::RefillDescansos(1, d, cc, dep, QString(), &ok)) {
            if (f.empleado != 15) continue;
            listados << d;
            EXPECT_TRUE(DescansosLaborados::grabar(1, d, {{15L, true}}));
        }
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(listados, (QList<QDate>{viernes, miercoles}));
    EXPECT_EQ(corre(viernes).conceptos.value(15).toStdString(), "80:2");
}

KV_DB_TEST_SUITE(PrenominaAnteriores);

} // namespace prenomina_anteriores
