// The attendance export to the web kiosk on both engines: the records of each employee and day,
// the fill of days without a day row, floating rest, the 191-day rule, rights, and the post.
#include "DevicesFixture.h"
#include "common/MiniHttp.h"
#include "controls/nLabel.h"
#include "core/Insta.h"
#include "core/JSON.h"
#include "core/RutinasAsistencia.h"
#include "core/Schema.h"
#include "core/SchemaFrame.h"
#include "core/Sql.h"
#include "controls/nText.h"
#include "core/tUsuarios.h"
#include "engine/cParametrosMotor.h"
#include "devices/Relojes.h"
#include "devices/kiosko/ExportaChecadasKiosko.h"
#include "devices/kiosko/UT_EXPORTACHECADASKIOSKO.h"

using namespace kvtest;

namespace {

class KioskoExporta : public DevicesTest {
protected:
    void registerSchema() override
    {
        DevicesTest::registerSchema();
        kv::schema::registerFrame(kv::schema::catalogue());
    }
    void SetUp() override
    {
        DevicesTest::SetUp();
        if (IsSkipped()) return;
        turno(1, QStringLiteral("800|1700|0|0"));
        // Rest days from the employee's own mask.
        cParametrosMotor p = cParametrosMotor::actuales();
        p.TURNO_POR = QStringLiteral("E");
        cParametrosMotor::fijar(p);
        ajuste(QStringLiteral("URL_KIOSKO"), http.url());
        ajuste(QStringLiteral("NOM_EMP"), QStringLiteral("EMP 1"));
        exporta.hoy = QDate(2024, 3, 20);
    }
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        Insta::swEmpresa = 0;
        DevicesTest::TearDown();
    }
    // A day row with the entry and exit as HHMM (0 for none).
    void dia(long emp, const QDate& d, int ent = 0, int sal = 0, const QString& extra = QString())
    {
        const auto cod = [](int hhmm) { return hhmm == 0 ? 0 : hhmm * 10 + 1; };
        QString cols = QStringLiteral("REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA1");
        QString vals = Sql::sqlDate(d) + QStringLiteral(", %1, 1, %2, %3").arg(emp).arg(cod(ent)).arg(cod(sal));
        for (const QString& kv : extra.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            cols += QLatin1Char(',') + kv.section(QLatin1Char('='), 0, 0);
            vals += QLatin1Char(',') + kv.section(QLatin1Char('='), 1);
        }
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (") + cols + QStringLiteral(") VALUES (") + vals + QLatin1Char(')'));
    }
    // "date status punch1 lateness" of each record.
    QStringList registros(long emp, const QDate& ini, QDate fin, int* empleados = nullptr)
    {
        JSON::Dict cuerpo;
        const int n = exporta.armaJsonChecadasKronvale(emp, ini, fin, cuerpo);
        if (empleados) *empleados = n;
        QStringList out;
        for (const QVariant& v : cuerpo.value(QStringLiteral("ListaChecadasKronvale")).toList()) {
            const JSON::Dict r = v.value<JSON::Dict>();
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.value(QStringLiteral("Empleado")).toString(), r.value(QStringLiteral("Fecha")).toString().mid(8),
                            r.value(QStringLiteral("Estatus")).toString(), r.value(QStringLiteral("Checada1")).toString(),
                            r.value(QStringLiteral("RetardoMinutos")).toString());
        }
        return out;
    }
    MiniHttp http;
    kv::kiosko::ExportaChecadas exporta;
};

const QString kExpMovtos = QStringLiteral("MOVTOS='A010120'");

} // namespace

// Days without a row are filled in date order up to the end, but never past today.
TEST_P(KioskoExporta, DiasSinFilaHastaHoy)
{
    empleado(101, 1, kExpMovtos + QStringLiteral(";NDIASDESC='NNNNNSS'"));
    dia(101, QDate(2024, 3, 4), 800, 1700);
    dia(101, QDate(2024, 3, 7), 815, 1700);
    const struct {
        QDate hoy, ini, fin;
        QStringList esperados;
    } casos[] = {
        {QDate(2024, 3, 20), QDate(2024, 3, 4), QDate(2024, 3, 8),
         {"101 04  08:00 0", "101 05 Falta  0", "101 06 Falta  0", "101 07  08:15 15", "101 08 Falta  0"}},
        // The 7th has a row and goes; the 8th has none and lies after today.
        {QDate(2024, 3, 6), QDate(2024, 3, 4), QDate(2024, 3, 8),
         {"101 04  08:00 0", "101 05 Falta  0", "101 06 Falta  0", "101 07  08:15 15"}},
        {QDate(2024, 3, 20), QDate(2024, 3, 4), QDate(2024, 3, 4), {"101 04  08:00 0"}},
        {QDate(2024, 3, 20), QDate(2024, 3, 5), QDate(2024, 3, 5), {"101 05 Falta  0"}},
        {QDate(2024, 3, 4), QDate(2024, 3, 5), QDate(2024, 3, 5), {}},
        // Rest days by the mask; a row on a rest day without punches is cut at the "X".
        {QDate(2024, 3, 20), QDate(2024, 3, 9), QDate(2024, 3, 10), {"101 09 Descanso  0", "101 10 Descanso  0"}},
    };
    for (const auto& c : casos) {
        exporta.hoy = c.hoy;
        EXPECT_EQ(registros(101, c.ini, c.fin), c.esperados) << c.hoy.toString(Qt::ISODate).toStdString();
    }
    dia(101, QDate(2024, 3, 9));
    EXPECT_EQ(registros(0, QDate(2024, 3, 9), QDate(2024, 3, 9)), QStringList{"101 09 Descanso  0"});
}

// "Baja" before the hire date of MOVTOS, also on days with a row; a blank MOVTOS is inactive.
TEST_P(KioskoExporta, BajaPorMovimientos)
{
    empleado(102, 1, QStringLiteral("MOVTOS='A060324'"));
    dia(102, QDate(2024, 3, 4), 800, 1700);
    EXPECT_EQ(registros(102, QDate(2024, 3, 4), QDate(2024, 3, 6)),
              (QStringList{"102 04 Baja 08:00 0", "102 05 Baja  0", "102 06 Falta  0"}));
    empleado(103, 1, QStringLiteral("MOVTOS=''"));
    dia(103, QDate(2024, 3, 4), 800, 1700);
    EXPECT_EQ(registros(103, QDate(2024, 3, 4), QDate(2024, 3, 5)), (QStringList{"103 04 Baja 08:00 0", "103 05 Baja  0"}));
    // No row at all and no hire movement: said once in the log, every day "Baja".
    empleado(104, 1, QStringLiteral("MOVTOS=''"));
    QStringList log;
    exporta.log = [&](const QString& l) { log << l; };
    EXPECT_EQ(registros(104, QDate(2024, 3, 4), QDate(2024, 3, 5)), (QStringList{"104 04 Baja  0", "104 05 Baja  0"}));
    EXPECT_EQ(log, QStringList{"El empleado 104 No tiene movimiento de alta o reingreso. Por favor verifique"});
}

// Floating rest, one day a week: on days without a row the first absence of each seven-day block
// (counted from the start date) becomes a rest day; on days with a row up to six do.
TEST_P(KioskoExporta, DescansoFlotante)
{
    empleado(105, 1, kExpMovtos + QStringLiteral(";NDIASDESC='NNNNNNS';NDESCFLOTANTE=1"));
    QStringList sinFila = registros(105, QDate(2024, 3, 4), QDate(2024, 3, 17));
    EXPECT_EQ(sinFila.filter(QStringLiteral("Descanso")), (QStringList{"105 04 Descanso  0", "105 11 Descanso  0"}));
    EXPECT_EQ(sinFila.filter(QStringLiteral("Falta")).size(), 12);
    for (int d = 4; d <= 10; ++d) dia(105, QDate(2024, 3, d));
    const QStringList conFila = registros(105, QDate(2024, 3, 4), QDate(2024, 3, 10));
    EXPECT_EQ(conFila.filter(QStringLiteral("Descanso")).size(), 6);
    EXPECT_EQ(conFila.last(), QStringLiteral("105 10 Falta  0"));
}

// Edition 20 leaves rest days and weekend absences without a row blank.
TEST_P(KioskoExporta, Edicion20)
{
    empleado(101, 1, kExpMovtos + QStringLiteral(";NDIASDESC='NNNNNNS'"));
    const QStringList normal{"101 08 Falta  0", "101 09 Falta  0", "101 10 Descanso  0"};
    EXPECT_EQ(registros(101, QDate(2024, 3, 8), QDate(2024, 3, 10)), normal);
    Insta::swEmpresa = 20;
    EXPECT_EQ(registros(101, QDate(2024, 3, 8), QDate(2024, 3, 10)),
              (QStringList{"101 08 Falta  0", "101 09   0", "101 10   0"}));
}

// 192 days are allowed; more are cut to the start + 190 with the message.
TEST_P(KioskoExporta, ReglaDe191Dias)
{
    empleado(101, 1, kExpMovtos);
    exporta.hoy = QDate(2030, 1, 1);
    const QDate ini(2024, 1, 1);
    EXPECT_EQ(registros(101, ini, ini.addDays(191)).size(), 192);
    EXPECT_TRUE(boxes().prompts().isEmpty());
    const QStringList r = registros(101, ini, ini.addDays(199));
    EXPECT_EQ(r.size(), 191);
    EXPECT_EQ(boxes().prompts(), QStringList{"No se pueden generar más de 191 días en el reporte."});
    // Reversed dates: the message and nothing built.
    boxes().clear();
    int empleados = -1;
    EXPECT_TRUE(registros(101, ini, ini.addDays(-1), &empleados).isEmpty());
    EXPECT_EQ(empleados, 0);
    EXPECT_EQ(boxes().prompts(), QStringList{"La fecha inicial es mayor a la fecha final. Por favor verifique."});
}

// Lateness and overtime need right 4; lateness cancels overtime under IPBASERET 2.
TEST_P(KioskoExporta, RetardoYHorasExtras)
{
    empleado(101, 1, kExpMovtos);
    dia(101, QDate(2024, 3, 4), 815, 0, QStringLiteral("REG_SALIDA2=19001"));
    const auto uno = [&] {
        JSON::Dict cuerpo;
        QDate fin(2024, 3, 4);
        exporta.armaJsonChecadasKronvale(101, fin, fin, cuerpo);
        const JSON::Dict r = cuerpo.value(QStringLiteral("ListaChecadasKronvale")).toList().value(0).value<JSON::Dict>();
        return QStringLiteral("%1|%2").arg(r.value(QStringLiteral("RetardoMinutos")).toInt()).arg(r.value(QStringLiteral("HorasExtras")).toDouble());
    };
    const QString ambos = uno();
    EXPECT_TRUE(ambos.startsWith(QStringLiteral("15|"))) << ambos.toStdString();
    EXPECT_NE(ambos, QStringLiteral("15|0")) << "two hours after the exit";
    ajuste(QStringLiteral("IPBASERET"), QStringLiteral("2"));
    EXPECT_EQ(uno(), QStringLiteral("15|0"));
    tUsuarios& u = Usuario();
    const QString antes = u.PERMISOS;
    u.PERMISOS = QStringLiteral("SSSN");
    EXPECT_EQ(uno(), QStringLiteral("0|0"));
    u.PERMISOS = antes;
}

// A user limited to a cost centre exports only its employees, and their records whole.
TEST_P(KioskoExporta, DerechosPorCentroDeCostos)
{
    usuariosConDerechos(cnn());
    empleado(1, 1, kExpMovtos);
    empleado(2, 1, kExpMovtos);
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDEP = 2 WHERE NTRAB = 2"));
    dia(1, QDate(2024, 3, 4), 800, 1700);
    dia(2, QDate(2024, 3, 4), 800, 1700);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    int empleados = 0;
    EXPECT_EQ(registros(0, QDate(2024, 3, 4), QDate(2024, 3, 5), &empleados), (QStringList{"1 04  08:00 0", "1 05 Falta  0"}));
    EXPECT_EQ(empleados, 1);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    EXPECT_EQ(registros(0, QDate(2024, 3, 4), QDate(2024, 3, 5), &empleados).size(), 4);
    EXPECT_EQ(empleados, 2);
}

// The body posted, and the result line of each answer; unattended, all goes to the collection log.
TEST_P(KioskoExporta, EnvioYLineaDeResultado)
{
    empleado(101, 1, kExpMovtos);
    dia(101, QDate(2024, 3, 4), 800, 1700);
    const QDate d(2024, 3, 4);
    const struct {
        QByteArray respuesta;
        QString linea;
    } casos[] = {
        {"12,3", QStringLiteral("Registros actualizados:    12     |Registros nuevos:     3")},
        {"0,0", QStringLiteral("No se actualizó ningún registro.|Revise si existe el empleado en el Kiosko")},
    };
    for (const auto& c : casos) {
        http.responder("/RerozuVozozo/ChecadasKronvaleAdd", 200, c.respuesta);
        EXPECT_EQ(exporta.ExportaChecadasAKiosko(101, d, d), c.linea);
    }
    EXPECT_EQ(http.peticiones().last().cuerpo,
              QByteArray(R"({"nombre":"Prueba","IdBD":"EMP 1","ListaChecadasKronvale":[{"Empleado":101,"Fecha":"2024-03-04",)"
                         R"("Estatus":"","Checada1":"08:00","Checada2":"17:00","Checada3":"","Checada4":"","RetardoMinutos":0,)"
                         R"("HorasExtras":0,"Turno":1}]})"));
    // Unattended through the window: never shown, lines in the log.
    Relojes::Rich1()->clear();
    boxes().clear();
    long e = 101;
    QDate a = d, b = d;
    EXPECT_TRUE(kv::devices::UT_EXPORTACHECADASKIOSKO::Doit(e, a, b, true));
    const QString log = Relojes::Rich1()->text();
    EXPECT_TRUE(log.contains(QStringLiteral("Iniciando exportación de checadas a Kiosko Web Paylorn"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Finalizado"))) << log.toStdString();
    EXPECT_TRUE(boxes().prompts().isEmpty());
    // Nothing to list: nothing posted.
    const int antes = int(http.peticiones().size());
    EXPECT_EQ(exporta.ExportaChecadasAKiosko(101, d, d.addDays(-1)),
              QStringLiteral("No se actualizó ningún registro.|Revise si existe el empleado en el Kiosko"));
    EXPECT_EQ(http.peticiones().size(), antes);
}

// The export button keeps the dates for the caller and saves the address and company typed.
TEST_P(KioskoExporta, VentanaGuardaAjustesYFechas)
{
    empleado(101, 1, kExpMovtos);
    http.responder("/RerozuVozozo/ChecadasKronvaleAdd", 200, "1,0");
    kv::devices::UT_EXPORTACHECADASKIOSKO w;
    w.preparar(101, QDate(2024, 3, 4), QDate(2024, 3, 5), false);
    w.exporta.hoy = QDate(2024, 3, 20);
    w.nEmpresa->setText(QStringLiteral("OTRA'S"));
    w.nButton1_Click(0);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("NOM_EMP")), QStringLiteral("OTRA'S"));
    EXPECT_EQ(w.resultado(), QStringLiteral("Registros actualizados:     1     \nRegistros nuevos:     0"));
    EXPECT_TRUE(http.peticiones().last().cuerpo.contains("\"IdBD\":\"OTRA'S\""));
}

KV_DB_TEST_SUITE(KioskoExporta);
