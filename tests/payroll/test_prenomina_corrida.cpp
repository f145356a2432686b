// The pre-payroll period run on both engines: the employees of the payroll type with their day
// rows, their sorted concepts and warnings handed to a consumer, the period of zero days,
// cancelling, and the options written at the start and at the end.
#include "common/TestDb.h"
#include "controls/nConnection.h"
#include "attendance/SchemaAttendance.h"
#include "core/Registro.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/CorridaPrenomina.h"
#include "production/SchemaProduction.h"

#include <gtest/gtest.h>

namespace prenomina_corrida {

using namespace kv::payroll;

const QDate kLunes(2026, 3, 2);

class Recolector : public ConsumidorPrenomina {
public:
    void empleado(const EmpleadoCorrida& e) override
    {
        QStringList l;
        for (const auto& c : *e.conceptos) l << QStringLiteral("%1:%2").arg(c.Concepto).arg(c.Unidades, 0, 'g', 4);
        conceptos.insert(e.ntrab, l.join(QLatin1Char(' ')));
        for (const auto& a : e.avisos) avisos[e.ntrab] << a.Tipo;
        dias[e.ntrab] = int(e.dias->size());
    }
    void fin(const AvisosPrenomina&, const TotalesConcepto& t, bool c) override
    {
        terminada = true;
        cancelada = c;
        totales = int(t.filas().size());
    }
    bool cancelado() override { return cancelarYa; }

    QMap<long, QString> conceptos;
    QMap<long, QList<int>> avisos;
    QMap<long, int> dias;
    bool terminada = false, cancelada = false, cancelarYa = false;
    int totales = 0;
};

class PrenominaCorrida : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::Registro r;
        kv::engine::registrar(r);
        kv::schema::registerAttendance(kv::schema::catalogue());
        kv::schema::registerPayroll(kv::schema::catalogue());
        // The run reads canteen consumptions and production records too.
        kv::schema::registerProduction(kv::schema::catalogue());
    }
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        cParametrosMotor::olvidar();
        DbTest::TearDown();
    }
    void exec(const QString& sql, const QVariantList& p = {})
    {
        ASSERT_GE(cnn().execute(sql, p), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
    }
    void empleado(long ntrab, long nnomi, const QString& historia)
    {
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO, NVIGENTE, NIMSS_MOVTOS, NDIASDESC) "
                            "VALUES (?, ?, ?, 1, 1, 1, 1, ?, 'NNNNNNS')"),
             {qlonglong(ntrab), QStringLiteral("PEREZ/LOPEZ/EMPLEADO %1").arg(ntrab), qlonglong(nnomi), historia});
    }
    void dia(long ntrab, int i)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) "
                            "VALUES (?, ?, 1, 8001, 17001)"),
             {Sql::fechaParam(kLunes.addDays(i)), qlonglong(ntrab)});
    }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QString horario;
        for (int i = 0; i < 7; ++i) horario += QStringLiteral(",'0800|1700||'");
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                            "VALUES (1,'T1',0") + horario + QLatin1Char(')'));
        exec(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF) VALUES (1, 10, 'SEMANA 10', ?, ?)"),
             {Sql::fechaParam(kLunes), Sql::fechaParam(kLunes.addDays(6))});
        for (const char* s : {"ICDIASLAB=1", "ICFALTAS=2", "DIAS_SEP=3", "FALTAS_SEP=4", "TURNO_POR=E"}) {
            const QStringList p = QString::fromLatin1(s).split(QLatin1Char('='));
            exec(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES (?, ?)"), {p[0], p[1]});
        }
        ConfigEmpresa().Leer(true);
        cParametrosMotor::olvidar();
        Usuario().SET_IPNO(1, 10);
        Usuario().SET_IPYEAR(1, 2026);
        const QString alta = QStringLiteral("A010120") + QString(17, QLatin1Char(' '));
        empleado(11, 1001, alta);
        empleado(12, 1002, QString()); // no movement history
        empleado(21, 2001, alta);      // another payroll type
        for (int i = 0; i < 5; ++i) dia(11, i);
        dia(21, 0);
    }
    OpcionesPrenomina opciones()
    {
        OpcionesPrenomina o;
        o.tipoNomina = 1;
        return o;
    }
};

TEST_P(PrenominaCorrida, EmpleadosDelTipoConSusConceptos)
{
    Recolector r;
    CorridaPrenomina c(opciones());
    ASSERT_EQ(c.Reporte(r), CorridaPrenomina::Terminada);
    EXPECT_TRUE(r.terminada && !r.cancelada);
    EXPECT_EQ(r.conceptos.keys(), (QList<long> {11, 12}));
    // Five days worked, Saturday an absence; sevenths of the worked days and of the absence.
    EXPECT_EQ(r.conceptos.value(11).toStdString(), "1:5 2:1 3:0.8333 4:0.1667");
    EXPECT_TRUE(r.conceptos.value(12).isEmpty());
    EXPECT_EQ(r.avisos.value(12), (QList<int> {1})) << "no movement history";
    EXPECT_EQ(r.dias.value(11), 7);
    EXPECT_EQ(r.totales, 4);
    // The options are written at the start and at the end.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("IGNORAFALTA")), QStringLiteral("0|6"));
    EXPECT_TRUE(RutinasAsistencia::RegisterGet(QStringLiteral("REP_PRENOM")).contains(QStringLiteral("|1|1|")));

    // A selection that leaves the first employee out.
    OpcionesPrenomina o = opciones();
    o.selEmpleado = QStringLiteral("12-20");
    Recolector s;
    CorridaPrenomina(o).Reporte(s);
    EXPECT_EQ(s.conceptos.keys(), (QList<long> {12}));
}

TEST_P(PrenominaCorrida, FaltasDeLaEmpresaDeNomina)
{
    // The payroll company in the selection brings its own absence concept for the seventh day.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NEMP = 7 WHERE NTRAB = 11"));
    for (const char* r : {"EMPCONCF07=41", "EMPCONCF707=42", "EMPNOMIF07=1000-1999"}) {
        const QStringList p = QString::fromLatin1(r).split(QLatin1Char('='));
        RutinasAsistencia::RegisterPut(p[0], p[1]);
    }
    OpcionesPrenomina o = opciones();
    o.selEmpresa = QStringLiteral("7");
    Recolector r;
    ASSERT_EQ(CorridaPrenomina(o).Reporte(r), CorridaPrenomina::Terminada);
    EXPECT_EQ(r.conceptos.value(11).toStdString(), "1:5 2:1 3:0.8333 41:0.1667");
    // Payrolls outside the company's filter keep the general concept.
    RutinasAsistencia::RegisterPut(QStringLiteral("EMPNOMIF07"), QStringLiteral("2000-2999"));
    Recolector s;
    CorridaPrenomina(o).Reporte(s);
    EXPECT_EQ(s.conceptos.value(11).toStdString(), "1:5 2:1 3:0.8333 4:0.1667");
}

TEST_P(PrenominaCorrida, PeriodoSinDiasYCancelacion)
{
    OpcionesPrenomina o = opciones();
    o.fechaInicial = kLunes.addDays(5);
    o.fechaFinal = kLunes.addDays(2);
    o.aplicarPeriodoModificado = true;
    Recolector r;
    EXPECT_EQ(CorridaPrenomina(o).Reporte(r), CorridaPrenomina::PeriodoVacio);
    EXPECT_FALSE(r.terminada);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().front(), QStringLiteral("Error en fechas del periodo modificado. Favor de cambiar fechas al periodo normal."));

    Recolector c;
    c.cancelarYa = true;
    EXPECT_EQ(CorridaPrenomina(opciones()).Reporte(c), CorridaPrenomina::Cancelada);
    EXPECT_TRUE(c.conceptos.isEmpty());
    EXPECT_TRUE(c.cancelada);
}

// Rest days by employee: an employee resting every weekday is pointed out, and the run goes on.
TEST_P(PrenominaCorrida, EmpleadoSinDiasLaborables)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NDIASDESC) VALUES (31, 'X', 3001, 'SSSSSSS')"));
    Recolector r;
    EXPECT_EQ(CorridaPrenomina(opciones()).Reporte(r), CorridaPrenomina::Terminada);
    ASSERT_EQ(boxes().prompts().size(), 1) << boxes().prompts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes().prompts().front().startsWith(
        QStringLiteral("Se ha detectado al empleado número 31 con todos los días de la semana como descansos.\r\n")));
    EXPECT_EQ(r.conceptos.keys(), (QList<long> {11, 12}));
}

TEST(PrenominaCorridaFechas, FechasDeLaCorrida)
{
    const QDate ini(2026, 3, 1), fin(2026, 3, 15);
    const struct {
        QDate usuarioIni, usuarioFin;
        bool aplicar;
        QDate esperadoIni, esperadoFin, modificado;
    } casos[] = {
        {QDate(), QDate(), false, ini, fin, QDate()},
        {QDate(2026, 2, 25), fin, false, ini, fin, QDate()},                     // earlier start: the catalogue's
        {ini, QDate(2026, 3, 10), false, ini, fin, QDate(2026, 3, 10)},          // shorter, not applied
        {ini, QDate(2026, 3, 10), true, ini, QDate(2026, 3, 10), QDate(2026, 3, 10)},
        {QDate(2026, 3, 3), QDate(2026, 3, 18), false, QDate(2026, 3, 3), QDate(2026, 3, 18), QDate()}, // later end extends
    };
    for (const auto& k : casos) {
        OpcionesPrenomina o;
        o.fechaInicial = k.usuarioIni;
        o.fechaFinal = k.usuarioFin;
        o.aplicarPeriodoModificado = k.aplicar;
        QDate i, f, m;
        CorridaPrenomina(o).fechasCorrida(ini, fin, i, f, m);
        EXPECT_EQ(i, k.esperadoIni) << k.usuarioIni.toString().toStdString();
        EXPECT_EQ(f, k.esperadoFin) << k.usuarioFin.toString().toStdString();
        EXPECT_EQ(m, k.modificado) << k.usuarioFin.toString().toStdString();
    }
}

KV_DB_TEST_SUITE(PrenominaCorrida);

} // namespace prenomina_corrida
