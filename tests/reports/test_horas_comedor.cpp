// The canteen consumption listing on both engines, read back from its PDF: normal and additional
// meals by the shift of the employee's first day, the kind with three meals and its checks, employee
// totals from two meals, departmental totals closed at the end for both kinds, totals only, the
// period checks, a restricted user and a cancelled run.
#include "common/PdfText.h"
#include "test_horas_fixture.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "reports/hours/Comedor.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace horas_comedor {

using kv::reports::Comedor;

const QDate kLunes(2026, 3, 2);

class ComedorDb : public kvtest::HorasDbTest {
protected:
    void SetUp() override
    {
        kvtest::HorasDbTest::SetUp();
        if (IsSkipped()) return;
        // Shift 1 (08:00-17:00) falls on lunch; shift 2 (18:00-02:00) on dinner.
        turno(2, QStringLiteral("1800|0200||"));
        ajustes({"DES_INI=600", "DES_FIN=1000", "COM_INI=1200", "COM_FIN=1600", "CEN_INI=2200", "CEN_FIN=200"});
        // Employee 1: breakfast and lunch, then a dinner on a night shift, then nothing.
        dia(1, 0, 1, 1, 1, 0);
        dia(1, 1, 2, 0, 0, 1);
        dia(1, 2, 1, 0, 0, 0);
        // Employee 2: a lunch only, then a breakfast. Employee 4: one lunch, in another cost centre.
        dia(2, 0, 1, 0, 1, 0);
        dia(2, 3, 1, 1, 0, 0);
        dia(4, 1, 1, 0, 1, 0);
        dia(4, 9, 1, 0, 1, 0); // outside the week
    }
    void dia(long n, int d, int turno, int c1, int c2, int c3)
    {
        const int cc = n == 4 ? 2 : 1, dep = n == 2 ? 2 : 1;
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_CCTO, REG_DEPTO, REG_COM1, REG_COM2, "
                            "REG_COM3) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {Sql::fechaParam(kLunes.addDays(d)), qlonglong(n), turno, cc, dep, c1, c2, c3});
    }
    Comedor::Opciones opciones(int tipo = Comedor::Normales)
    {
        auto o = Comedor::defaults();
        o.tipo = tipo;
        o.desde = kLunes;
        o.hasta = kLunes.addDays(6);
        return o;
    }
    QString correr(Comedor::Opciones& o)
    {
        Comedor r;
        EXPECT_TRUE(r.imprimir(o));
        m_renglones = r.renglones();
        return textoPdf(m_dir);
    }
    static QStringList lineas(const QString& t, const QString& parte)
    {
        QStringList r;
        for (const QString& l : t.split(QLatin1Char('\n')))
            if (l.contains(parte) && (parte.startsWith(QStringLiteral("Reporte")) || !l.contains(QStringLiteral("Reporte de comedor"))))
                r << l.simplified();
        return r;
    }
    QTemporaryDir m_dir;
    int m_renglones = 0;
};

TEST_P(ComedorDb, NormalesYAdicionalesPorTurno)
{
    auto o = opciones();
    const QString t = correr(o);
    EXPECT_EQ(m_renglones, 5); // the day with no meal is never listed
    // Lunch is employee 1's normal meal from his first day, also on the night-shift day.
    EXPECT_EQ(lineas(t, QStringLiteral("02-Mar-26")),
              QStringList({QStringLiteral("1 PEREZ LUIS 1 Lu 02-Mar-26 1 1"), QStringLiteral("2 GOMEZ ANA 1 Lu 02-Mar-26 1 0")}));
    EXPECT_EQ(lineas(t, QStringLiteral("03-Mar-26")),
              QStringList({QStringLiteral("2 Ma 03-Mar-26 0 1"), QStringLiteral("4 DIAZ EVA 1 Ma 03-Mar-26 1 0")}));
    EXPECT_TRUE(lineas(t, QStringLiteral("04-Mar-26")).isEmpty());
    // Two meals or more give an employee total; one meal none.
    EXPECT_EQ(lineas(t, QStringLiteral("Total emp.")), QStringList({QStringLiteral("Total emp.1:* 1 2"), QStringLiteral("Total emp.2:* 1 1")}));
    EXPECT_EQ(lineas(t, QStringLiteral("Total General")), QStringList{QStringLiteral("Total General : 3 3")});
    EXPECT_EQ(lineas(t, QStringLiteral("Reporte de comedor")).size(), 1);
    EXPECT_TRUE(lineas(t, QStringLiteral("Reporte de comedor")).value(0).contains(QStringLiteral("Reporte de comedor del 02-Mar-26 al 08-Mar-26")));
}

TEST_P(ComedorDb, TodosLosConsumosSoloDesayuno)
{
    auto o = opciones(Comedor::Consumos);
    o.comida = o.cena = false;
    const QString t = correr(o);
    EXPECT_EQ(m_renglones, 2);
    // Employee 2's lunch-only day prints nothing; his number and name go on the breakfast day.
    EXPECT_TRUE(lineas(t, QStringLiteral("02-Mar-26")).contains(QStringLiteral("1 PEREZ LUIS 1 Lu 02-Mar-26 1 0 0")));
    EXPECT_EQ(lineas(t, QStringLiteral("GOMEZ")), QStringList{QStringLiteral("2 GOMEZ ANA 1 Ju 05-Mar-26 1 0 0")});
    EXPECT_TRUE(lineas(t, QStringLiteral("DIAZ")).isEmpty());
    EXPECT_TRUE(lineas(t, QStringLiteral("Total emp.")).isEmpty());
    EXPECT_EQ(lineas(t, QStringLiteral("Total General")), QStringList{QStringLiteral("Total General : 2 0 0")});

    // The kind and the checks are kept for the next opening.
    Comedor::guardar(o);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_COMD1")), QStringLiteral("100"));
    const auto d = Comedor::defaults();
    EXPECT_EQ(d.tipo, Comedor::Consumos);
    EXPECT_TRUE(d.desayuno);
    EXPECT_FALSE(d.comida || d.cena);
}

// Both kinds close the departmental order with department, cost-centre, payroll and general
// totals; with "Totales :" only the group lines remain.
TEST_P(ComedorDb, DepartamentalCierraTodosLosNiveles)
{
    struct Caso {
        int tipo;
        bool detalle;
        QStringList totales;
    };
    const Caso casos[] = {
        {Comedor::Normales, true,
         {"Total Departamento 1: 1 2", "Total Departamento 2: 1 1", "Total Centro de costo 1: 2 3", "Total Departamento 1: 1 0",
          "Total Centro de costo 2: 1 0", "Total Nómina 1: 3 3", "Total General : 3 3"}},
        {Comedor::Consumos, true,
         {"Total Departamento 1: 1 1 1", "Total Departamento 2: 1 1 0", "Total Centro de costo 1: 2 2 1", "Total Departamento 1: 0 1 0",
          "Total Centro de costo 2: 0 1 0", "Total Nómina 1: 2 3 1", "Total General : 2 3 1"}},
        {Comedor::Consumos, false,
         {"Total Departamento 1: 1 1 1", "Total Departamento 2: 1 1 0", "Total Centro de costo 1: 2 2 1", "Total Departamento 1: 0 1 0",
          "Total Centro de costo 2: 0 1 0", "Total Nómina 1: 2 3 1", "Total General : 2 3 1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo * 10 + c.detalle);
        auto o = opciones(c.tipo);
        o.orden = Comedor::Departamental;
        o.detalle = c.detalle;
        const QString t = correr(o);
        QStringList totales = lineas(t, QStringLiteral("Total "));
        totales.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("Total emp.")); });
        EXPECT_EQ(totales, c.totales) << t.toStdString();
        EXPECT_EQ(m_renglones, c.detalle ? 5 : 0);
        EXPECT_EQ(lineas(t, QStringLiteral("Total emp.")).size(), c.detalle ? 2 : 0);
        EXPECT_EQ(lineas(t, QStringLiteral("03-Mar-26")).size(), c.detalle ? 2 : 0);
    }
}

TEST_P(ComedorDb, PeriodoYSelecciones)
{
    auto o = opciones();
    o.desde = kLunes.addDays(1);
    o.hasta = kLunes;
    Comedor r;
    EXPECT_FALSE(r.imprimir(o));
    ASSERT_EQ(boxes().prompts().size(), 1);

    // One day; the cost-centre box selects on the day row's own cost centre.
    auto u = opciones();
    u.hasta = u.desde;
    EXPECT_TRUE(lineas(correr(u), QStringLiteral("Total General")).contains(QStringLiteral("Total General : 2 1")));
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_CCTO = 2 WHERE REG_EMPCVE = 2"));
    auto s = opciones();
    s.ccto = QStringLiteral("2");
    s.empleado = QStringLiteral("4-1");
    const QString t = correr(s);
    EXPECT_EQ(s.empleado, QStringLiteral("1-4"));
    EXPECT_FALSE(t.contains(QStringLiteral("PEREZ")));
    EXPECT_TRUE(t.contains(QStringLiteral("GOMEZ ANA")));
    EXPECT_TRUE(t.contains(QStringLiteral("DIAZ EVA")));

    auto m = opciones();
    m.puesto = QStringLiteral("1;2");
    EXPECT_FALSE(r.imprimir(m));
    EXPECT_EQ(boxes().prompts().size(), 2);
}

TEST_P(ComedorDb, UsuarioRestringidoYCancelar)
{
    kvtest::usuariosConDerechos(cnn());
    ajustes({"TIPOPERMISOS=1"});
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    auto o = opciones();
    const QString t = correr(o);
    EXPECT_EQ(m_renglones, 2);
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS")));
    EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ")));
    EXPECT_FALSE(t.contains(QStringLiteral("DIAZ")));
    EXPECT_EQ(lineas(t, QStringLiteral("Total General")), QStringList{QStringLiteral("Total General : 1 2")});
    Usuario().USUARIO_CLOSE();

    // A cancelled run still hands over the closing of what it read (here nothing).
    auto c = opciones();
    QTimer::singleShot(0, [] { kv::printer().setCancelado(true); });
    Comedor r;
    ASSERT_TRUE(r.imprimir(c));
    EXPECT_EQ(r.renglones(), 0);
    kv::printer().setCancelado(false);
}

KV_DB_TEST_SUITE(ComedorDb);

} // namespace horas_comedor
