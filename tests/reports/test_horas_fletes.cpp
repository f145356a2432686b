// The transport listing on both engines, read back from its PDF: route and shift times per line,
// employees without a route or a shift left out, the groups of each "Totales por:" option with
// and without "Sólo totales", the hire range (NFECA while NEMPFECA is empty) and the attendance
// range, the stored ESP_FLETES digits, a restricted user, and the window: the stored digits at
// load, the totals choice fixing the order, a run from the panel.
#include "common/PdfText.h"
#include "test_horas_fixture.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "reports/hours/Fletes.h"
#include "reports/hours/FletesVentana.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace horas_fletes {

using kv::reports::Fletes;

const QDate kDia(2026, 3, 2);

class FletesDb : public kvtest::HorasDbTest {
protected:
    void SetUp() override
    {
        kvtest::HorasDbTest::SetUp();
        if (IsSkipped()) return;
        turno(2, QStringLiteral("0630|1500||"));
        // 1 and 4 ride route NORTE (1 typed in lower case), 2 rides SUR on shift 2; 5 has no
        // route, 6 a route but no shift.
        empleado(5, "RUIZ/JOSE", 1, 1, 9);
        empleado(6, "LARA/ROSA", 1, 1, 9);
        ruta(1, "norte", 1, QDate(2021, 5, 10));
        ruta(2, "SUR", 2, QDate(2023, 1, 16));
        ruta(4, "NORTE", 1, QDate());
        ruta(6, "SUR", 0, QDate(2021, 1, 1));
        // 4 has no hire date of his own: his first entry counts.
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NFECA = ? WHERE NTRAB = 4"), {Sql::fechaParam(QDate(2024, 6, 3))});
    }
    void ruta(long n, const char* flete, int turno, const QDate& alta)
    {
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDISP1 = ?, NTURNO = ?, NEMPFECA = ? WHERE NTRAB = ?"),
             {QString::fromLatin1(flete), turno, Sql::fechaParam(alta), qlonglong(n)});
    }
    void asistencia(long n, const QDate& dia)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1) VALUES (?, ?, 1, 8001)"),
             {Sql::fechaParam(dia), qlonglong(n)});
    }
    QString correr(Fletes::Opciones& o)
    {
        Fletes r;
        EXPECT_TRUE(r.imprimir(o));
        m_empleados = r.empleados();
        return textoPdf(m_dir);
    }
    QTemporaryDir m_dir;
    int m_empleados = 0;
};

TEST_P(FletesDb, RenglonesConRutaYHorario)
{
    Fletes::Opciones o;
    const QString t = correr(o);
    EXPECT_EQ(m_empleados, 3);
    EXPECT_EQ(lineas(t, QStringLiteral("PEREZ")), QStringList{QStringLiteral("1 1 1 1 PEREZ LUIS NORTE 08:00 17:00 1 10/05/2021")});
    EXPECT_EQ(lineas(t, QStringLiteral("GOMEZ")), QStringList{QStringLiteral("1 1 2 2 GOMEZ ANA SUR 06:30 15:00 2 16/01/2023")});
    EXPECT_FALSE(t.contains(QStringLiteral("RUIZ")));
    EXPECT_FALSE(t.contains(QStringLiteral("LARA")));
    EXPECT_EQ(lineas(t, QStringLiteral("Total")), QStringList({QStringLiteral("Total turno 1: 2"), QStringLiteral("Total turno 2: 1"),
                                                              QStringLiteral("Total empleados: 3")}))
        << t.toStdString();
}

TEST_P(FletesDb, TotalesPorOpcion)
{
    struct Caso {
        int totales;
        bool solo;
        QStringList grupos; // group lines, then the closing per-shift and overall totals
        bool detalle;
    };
    const QStringList cierre = {QStringLiteral("Total turno 1: 2"), QStringLiteral("Total turno 2: 1"), QStringLiteral("Total empleados: 3")};
    const QList<Caso> casos = {
        {Fletes::PorFlete, false, {QStringLiteral("Total NORTE 2"), QStringLiteral("Total SUR 1")}, true},
        {Fletes::PorFlete, true, {QStringLiteral("Total NORTE 2"), QStringLiteral("Total SUR 1")}, false},
        {Fletes::FleteYTurno, false,
         {QStringLiteral("Total turno 1 2"), QStringLiteral("Total NORTE 2"), QStringLiteral("Total turno 2 1"), QStringLiteral("Total SUR 1")},
         true},
        {Fletes::PorTurno, false, {QStringLiteral("Total turno 1 2"), QStringLiteral("Total turno 2 1")}, true},
        // Only the closing totals.
        {Fletes::PorTurno, true, {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "totales " << c.totales << " solo " << c.solo);
        Fletes::Opciones o;
        o.totales = c.totales;
        o.orden = Fletes::Opciones::ordenDe(c.totales);
        o.soloTotales = c.solo;
        const QString t = correr(o);
        EXPECT_EQ(lineas(t, QStringLiteral("Total")), c.grupos + cierre) << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("PEREZ LUIS")), c.detalle);
    }
}

TEST_P(FletesDb, RangosDeAltaYAsistencia)
{
    // NEMPFECA, or NFECA while NEMPFECA is empty.
    struct Caso {
        QDate desde, hasta;
        QStringList nombres;
    };
    const QList<Caso> casos = {
        {QDate(2022, 1, 1), QDate(), {QStringLiteral("GOMEZ ANA"), QStringLiteral("DIAZ EVA")}},
        {QDate(), QDate(2023, 1, 16), {QStringLiteral("PEREZ LUIS"), QStringLiteral("GOMEZ ANA")}},
        {QDate(2023, 1, 17), QDate(2024, 6, 3), {QStringLiteral("DIAZ EVA")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde.toString(Qt::ISODate).toStdString());
        Fletes::Opciones o;
        o.altaDesde = c.desde;
        o.altaHasta = c.hasta;
        const QString t = correr(o);
        QStringList vistos;
        for (const char* n : {"PEREZ LUIS", "GOMEZ ANA", "DIAZ EVA"})
            if (t.contains(QLatin1String(n))) vistos << QLatin1String(n);
        EXPECT_EQ(vistos, c.nombres);
    }

    // Only a start for attendance: that one day, the end taking the same date.
    asistencia(1, kDia);
    asistencia(2, kDia.addDays(1));
    Fletes::Opciones a;
    a.asistenciaDesde = kDia;
    const QString t = correr(a);
    EXPECT_EQ(a.asistenciaHasta, kDia);
    EXPECT_EQ(m_empleados, 1);
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS")));
    EXPECT_TRUE(t.contains(QStringLiteral("Reporte de fletes del ")));
    EXPECT_FALSE(t.contains(QStringLiteral(" al ")));

    // A reversed hire range warns and prints nothing.
    Fletes::Opciones r;
    r.altaDesde = QDate(2024, 1, 2);
    r.altaHasta = QDate(2024, 1, 1);
    Fletes f;
    EXPECT_FALSE(f.imprimir(r));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La fecha debe ser menor a la fecha de inicio.")});
}

TEST_P(FletesDb, SeleccionesYDigitosGuardados)
{
    // Routes are names in any case; two whole numbers make a numeric range.
    ruta(4, "12", 1, QDate());
    Fletes::Opciones s;
    s.flete = QStringLiteral(" sur ,10-15");
    const QString ts = correr(s);
    EXPECT_EQ(s.flete, QStringLiteral("SUR,10-15"));
    EXPECT_TRUE(ts.contains(QStringLiteral("GOMEZ ANA")));
    EXPECT_TRUE(ts.contains(QStringLiteral("DIAZ EVA")));
    EXPECT_FALSE(ts.contains(QStringLiteral("PEREZ LUIS")));

    Fletes::Opciones o;
    o.flete = QStringLiteral("7,3");
    o.empleado = QStringLiteral("4-1");
    o.imprimir = Fletes::Todos;
    o.soloTotales = true;
    o.totales = Fletes::PorTurno;
    o.orden = Fletes::Turno;
    const QString t = correr(o);
    // Nobody rides routes 7 or 3: only the header.
    EXPECT_EQ(m_empleados, 0);
    EXPECT_EQ(o.flete, QStringLiteral("7,3"));
    EXPECT_EQ(o.empleado, QStringLiteral("1-4"));
    EXPECT_TRUE(t.contains(QStringLiteral("Fecha de")));
    EXPECT_FALSE(t.contains(QStringLiteral("Total")));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("ESP_FLETES")), QStringLiteral("0133"));
    const auto d = Fletes::defaults();
    EXPECT_EQ(d.imprimir, Fletes::Todos);
    EXPECT_TRUE(d.soloTotales);
    EXPECT_EQ(d.totales, Fletes::PorTurno);
    EXPECT_EQ(d.orden, Fletes::Turno);
    // The stored order wins over the one the totals option sets.
    Fletes::Opciones x;
    Fletes::aplicaDigitos(QStringLiteral("1041"), x);
    EXPECT_EQ(x.totales, Fletes::PorFlete);
    EXPECT_EQ(x.orden, Fletes::FechaAlta);

    Fletes::Opciones m;
    m.turno = QStringLiteral("1;2");
    Fletes f;
    EXPECT_FALSE(f.imprimir(m));
    EXPECT_EQ(boxes().prompts().size(), 1);
}

TEST_P(FletesDb, UsuarioRestringido)
{
    kvtest::usuariosConDerechos(cnn());
    ajustes({"TIPOPERMISOS=1"});
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    Fletes::Opciones o;
    const QString t = correr(o);
    Usuario().USUARIO_CLOSE();
    EXPECT_EQ(m_empleados, 1);
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS")));
    EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA")));
    EXPECT_FALSE(t.contains(QStringLiteral("DIAZ EVA")));
}

TEST_P(FletesDb, Ventana)
{
    namespace cf = kv::reports::cajasFletes;
    {
        kv::reports::ESP_FLETES w;
        EXPECT_EQ(w.stxt(cf::Titulo)->Text().toString(), QStringLiteral("Reporte de fletes"));
        EXPECT_EQ(w.txtOrden->ListIndex(), Fletes::Numerico);
        EXPECT_EQ(w.Combo1->ListIndex(), Fletes::Vigentes);
        EXPECT_TRUE(w.nCheck1[0]->Value());
        EXPECT_TRUE(kv::reports::VentanaReporte::fechaDe(w.stxt(cf::AltaDesde)).isNull());
        EXPECT_TRUE(kv::reports::VentanaReporte::fechaDe(w.stxt(cf::AsistenciaHasta)).isNull());
        // "Flete y turno" orders by route and locks the order box; "General" frees it.
        w.nCheck1_Click(Fletes::FleteYTurno);
        EXPECT_FALSE(w.nCheck1[0]->Value());
        EXPECT_TRUE(w.nCheck1[2]->Value());
        EXPECT_EQ(w.txtOrden->ListIndex(), Fletes::Flete);
        EXPECT_FALSE(w.txtOrden->isEnabled());
        w.nCheck1_Click(Fletes::PorTurno);
        EXPECT_EQ(w.txtOrden->ListIndex(), Fletes::Turno);
        w.nCheck1_Click(Fletes::General);
        EXPECT_TRUE(w.txtOrden->isEnabled());

        asistencia(2, kDia);
        w.nCheck1_Click(Fletes::PorFlete);
        w.stxt(cf::Empleado)->setText(QStringLiteral("4-1"));
        w.stxt(cf::AsistenciaHasta)->setText(kDia);
        w.nNavigation1_Click(NavPrint);
        const QString t = textoPdf(m_dir);
        EXPECT_TRUE(t.contains(QStringLiteral("GOMEZ ANA"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("PEREZ LUIS")));
        EXPECT_EQ(lineas(t, QStringLiteral("Total SUR")), QStringList{QStringLiteral("Total SUR 1")});
        EXPECT_EQ(w.stxt(cf::Empleado)->Text().toString(), QStringLiteral("1-4"));
        EXPECT_EQ(kv::reports::VentanaReporte::fechaDe(w.stxt(cf::AsistenciaDesde)), kDia);
    }
    // The next window starts from the digits of the last run.
    kv::reports::ESP_FLETES w;
    EXPECT_TRUE(w.nCheck1[1]->Value());
    EXPECT_EQ(w.txtOrden->ListIndex(), Fletes::Flete);
    EXPECT_FALSE(w.txtOrden->isEnabled());
}

KV_DB_TEST_SUITE(FletesDb);

} // namespace horas_fletes
