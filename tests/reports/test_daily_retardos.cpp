// The daily lateness report: the date boxes, who is listed (threshold strictly exceeded, the
// shift's tolerance, days without punches, status, missing employees), the continuation lines,
// the departmental groups and their counts, edition 751's body, repeated runs, cancel, and a
// restricted user on both bodies.
#include "test_daily_fixture.h"

#include "core/ui/ctlSeleccion.h"
#include "reports/daily/RetardosDiarios.h"

#include <QRegularExpression>
#include <QTimer>

using namespace kvtest;
using kv::reports::RetardosDiarios;

TEST(RetardosDiariosFechas, EmptyAndSwappedDates)
{
    const QDate hoy(2026, 3, 20), z;
    struct Caso {
        const char* nombre;
        QDate del, al;
        bool ok;
        QDate delFinal, alFinal;
    };
    const Caso casos[] = {
        {"both empty", z, z, false, z, z},
        {"first empty takes the last", z, QDate(2026, 3, 5), true, QDate(2026, 3, 5), QDate(2026, 3, 5)},
        {"last empty is today", QDate(2026, 3, 2), z, true, QDate(2026, 3, 2), hoy},
        {"the 10th and the 3rd are swapped", QDate(2026, 3, 10), QDate(2026, 3, 3), true, QDate(2026, 3, 3), QDate(2026, 3, 10)},
    };
    for (const Caso& c : casos) {
        MsgBoxRecorder boxes;
        QDate del = c.del, al = c.al;
        EXPECT_EQ(RetardosDiarios::ajustaFechas(del, al, hoy), c.ok) << c.nombre;
        EXPECT_EQ(del, c.delFinal) << c.nombre;
        EXPECT_EQ(al, c.alFinal) << c.nombre;
        EXPECT_EQ(boxes.prompts(), c.ok ? QStringList() : QStringList{QStringLiteral("Favor de indicar las fechas del periodo a revisar.")})
            << c.nombre;
    }
}

namespace {
class RetardosDiariosTest : public DiariosTest {
protected:
    const QDate lunes{2026, 3, 2};
    RetardosDiarios::Opciones opciones()
    {
        RetardosDiarios::Opciones o;
        o.sel.desde = lunes;
        o.sel.hasta = lunes.addDays(6);
        o.minutos = 10;
        return o;
    }
    // The employee numbers of the lines that open an employee, in printed order.
    static QList<long> empleados()
    {
        static const QRegularExpression fila(QStringLiteral("^.{14}\\s*(\\d+)\\s+[A-Z]"));
        QList<long> n;
        for (const QString& l : lineas())
            if (const auto m = fila.match(l); m.hasMatch() && l.size() > 60) n << m.captured(1).toLong();
        return n;
    }
};
} // namespace

TEST_P(RetardosDiariosTest, WhoIsListedAndTheLines)
{
    turno(2, QStringLiteral("0800|1700||"), 0);
    empleado(1, QStringLiteral("ALVAREZ/PAZ/ANA"));
    empleado(2, QStringLiteral("BRAVO/RUIZ/LUIS"), {{QStringLiteral("NVIGENTE"), 0}});
    empleado(3, QStringLiteral("CRUZ/DIAZ/EVA"));
    // 1: late on three days past the threshold; inside the tolerance, exactly the threshold on a
    // shift without tolerance, a day without punches and a day outside the range print nothing.
    dia(1, lunes, 845, 0, 0, 1700);
    dia(1, lunes.addDays(1), 810, 0, 0, 1700);                                  // inside the tolerance
    dia(1, lunes.addDays(2), 810, 0, 0, 1700, {{QStringLiteral("REG_TURNO"), 2}}); // 10 minutes: not more than 10
    dia(1, lunes.addDays(3), 811, 0, 0, 1700, {{QStringLiteral("REG_TURNO"), 2}}); // 11 minutes
    dia(1, lunes.addDays(4), 0);                                                // no punch at all
    dia(1, lunes.addDays(5), 930, 1300, 1400, 1700);
    dia(1, lunes.addDays(7), 930, 0, 0, 1700);
    dia(2, lunes, 900, 0, 0, 1700);
    dia(3, lunes, 800, 0, 0, 1700);
    dia(99, lunes, 900, 0, 0, 1700); // nobody in the file

    RetardosDiarios::Opciones o = opciones();
    RetardosDiarios r;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(empleados(), (QList<long>{1, 2}));
    EXPECT_EQ(r.lineas(), 4);
    // One line with number and name, continuation lines with the day's columns only.
    const QStringList ls = lineas();
    const int i = int(ls.indexOf(QRegularExpression(QStringLiteral(".*ALVAREZ PAZ ANA.*"))));
    ASSERT_GE(i, 0);
    QString esperada(110, QLatin1Char(' '));
    const QList<QPair<int, QString>> campos{{1, QStringLiteral("0001")},      {6, QStringLiteral("01")},
                                            {10, QStringLiteral("01")},       {15, QStringLiteral("        1")},
                                            {26, QStringLiteral("ALVAREZ PAZ ANA")}, {67, QStringLiteral("02/03/2026")},
                                            {79, QStringLiteral("08:45")},    {104, QStringLiteral("   45")}};
    for (const auto& [col, t] : campos) esperada.replace(col - 1, t.size(), t);
    EXPECT_EQ(ls[i].trimmed(), esperada.trimmed());
    EXPECT_EQ(ls[i + 1].simplified(), QStringLiteral("05/03/2026 08:11 11"));
    EXPECT_EQ(ls[i + 2].simplified(), QStringLiteral("07/03/2026 09:30 14:00 90"));
    EXPECT_EQ(con(QStringLiteral("Total General")), QStringList{QStringLiteral("Total General : 2")});

    // Status narrows the employees; a second run counts only its own.
    o.sel.estatus = kv::reports::SeleccionReporte::Vigentes;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(empleados(), QList<long>{1});
    EXPECT_TRUE(con(QStringLiteral("Total General")).isEmpty()); // one late employee: no total
    o.sel.estatus = kv::reports::SeleccionReporte::Bajas;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(empleados(), QList<long>{2});
    o.sel.estatus = kv::reports::SeleccionReporte::Todos;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(con(QStringLiteral("Total General")), QStringList{QStringLiteral("Total General : 2")});

    // The day row's columns select, and the texts come back cleaned.
    o.sel.texto(RetardosDiarios::Empleado) = QStringLiteral(" 3-1 ");
    o.sel.texto(RetardosDiarios::CentroCosto) = QStringLiteral("1");
    o.sel.texto(RetardosDiarios::Turno) = QStringLiteral("2");
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(o.sel.texto(RetardosDiarios::Empleado), QStringLiteral("1-3"));
    EXPECT_EQ(r.lineas(), 1); // the 11 minutes on shift 2
    o.sel.texto(RetardosDiarios::CentroCosto) = QStringLiteral("1' OR '1'='1");
    EXPECT_FALSE(r.imprimir(o));
    EXPECT_TRUE(boxes().prompts().last().startsWith(QStringLiteral("La selección de \"Centro de costo\"")));

    // The threshold and the dates: 0 lists every late day of the range; the swapped dates run.
    o = opciones();
    o.minutos = 0;
    o.sel.desde = lunes.addDays(7);
    o.sel.hasta = lunes;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(o.sel.desde, lunes);
    EXPECT_EQ(r.lineas(), 6); // the 10 minutes on shift 2 too
    const QString texto = pdf(QStringLiteral("retardos"));
    for (const char* t : {"del día 02/03/2026 al 09/03/2026", "Ent. comida", "ALVAREZ PAZ ANA", "09/03/2026"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

// Same-name employees stay apart in alphabetical order: each is counted once.
TEST_P(RetardosDiariosTest, AlphabeticalOrderKeepsNamesakesApart)
{
    empleado(4, QStringLiteral("LOPEZ/LOPEZ/JUAN"));
    empleado(2, QStringLiteral("LOPEZ/LOPEZ/JUAN"));
    empleado(3, QStringLiteral("ARIAS/SOL/MIA"));
    for (int d = 0; d < 3; ++d) {
        dia(4, lunes.addDays(d), 900, 0, 0, 1700);
        dia(2, lunes.addDays(d), 900, 0, 0, 1700);
    }
    dia(3, lunes.addDays(2), 900, 0, 0, 1700);
    RetardosDiarios::Opciones o = opciones();
    o.orden = RetardosDiarios::Alfabetico;
    RetardosDiarios r;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(empleados(), (QList<long>{3, 2, 4}));
    EXPECT_EQ(con(QStringLiteral("Total General")), QStringList{QStringLiteral("Total General : 3")});
}

TEST_P(RetardosDiariosTest, DepartmentalGroupsCountLateEmployees)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO NOMINAS] (CVENOM, INONOM) VALUES (1, 'SEMANAL'), (2, 'QUINCENAL')"));
    struct E {
        long n;
        int nomi, cc, dep, dias;
    };
    // Payroll 1: department 01 01 with two late employees (one late twice), 01 02 with one;
    // payroll 2: one group of two.
    for (const E& e : {E{1, 1, 1, 1, 2}, E{2, 1, 1, 1, 1}, E{3, 1, 1, 2, 1}, E{4, 2, 2, 1, 1}, E{5, 2, 2, 1, 1}}) {
        empleado(e.n, QStringLiteral("EMPLEADO/%1/X").arg(e.n),
                 {{QStringLiteral("NNOMI"), e.nomi}, {QStringLiteral("NCCTO"), e.cc}, {QStringLiteral("NDEP"), e.dep}});
        for (int d = 0; d < e.dias; ++d) dia(e.n, lunes.addDays(d), 900, 0, 0, 1700);
    }
    RetardosDiarios::Opciones o = opciones();
    o.orden = RetardosDiarios::Departamental;
    o.departamental = true;
    RetardosDiarios r;
    ASSERT_TRUE(r.imprimir(o));
    QStringList grupos;
    for (const QString& l : lineas()) {
        const QString s = l.simplified();
        if (s.startsWith(QStringLiteral("Total")) || s.startsWith(QStringLiteral("000")) || s.contains(QStringLiteral(" - ")))
            grupos << s;
    }
    EXPECT_EQ(grupos, (QStringList{QStringLiteral("0001 SEMANAL"), QStringLiteral("01 01 PLANTA - PRODUCCION"),
                                   QStringLiteral("Total Depto : 2"), QStringLiteral("01 02 PLANTA - ALMACEN"),
                                   QStringLiteral("Total Nómina : 3"),
                                   QStringLiteral("0002 QUINCENAL"), QStringLiteral("02 01 OFICINAS - VENTAS"),
                                   QStringLiteral("Total Nómina : 2"), QStringLiteral("Total General : 5")}));
    EXPECT_TRUE(pdf(QStringLiteral("retardos-departamental")).contains(QStringLiteral("PLANTA - PRODUCCION")));
    // Without the payroll level of the layout the lines carry the groups themselves.
    o.departamental = false;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(con(QStringLiteral("Total")), QStringList{QStringLiteral("Total General : 5")});
    EXPECT_EQ(con(QStringLiteral("EMPLEADO 4 X")).value(0).left(10), QStringLiteral("0002 02 01"));

    // Edition 751: the labour class, no payroll level.
    exec(QStringLiteral("INSERT INTO [INSTALACION DE CLASES LABORALES] (IDCLASE, ICLNOM) VALUES (1, 'OBRERO')"));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCL = 1"));
    o.departamental = true;
    ASSERT_TRUE(r.imprimir(o, RetardosDiarios::Edicion751));
    const QStringList ls = lineas();
    const QString fila = ls.filter(QStringLiteral("EMPLEADO 1 X")).value(0);
    EXPECT_EQ(fila.mid(63, 6).trimmed(), QStringLiteral("OBRERO"));
    EXPECT_EQ(fila.mid(71, 10), QStringLiteral("02/03/2026"));
    EXPECT_EQ(fila.mid(111, 5), QStringLiteral("   60"));
    EXPECT_TRUE(con(QStringLiteral("Nómina")).isEmpty());
    EXPECT_TRUE(con(QStringLiteral("SEMANAL")).isEmpty());
    EXPECT_EQ(con(QStringLiteral("Total General")), QStringList{QStringLiteral("Total General : 5")});
    EXPECT_EQ(RetardosDiarios::cuerpo(Insta::kEdicionZeltamora), RetardosDiarios::Edicion751);
    EXPECT_EQ(RetardosDiarios::cuerpo(4), RetardosDiarios::Estandar);
}

// A cancel stops at the next row; the document is still handed over and the next run starts clear.
TEST_P(RetardosDiariosTest, CancelStopsAtTheNextRow)
{
    for (long n = 1; n <= 3; ++n) {
        empleado(n, QStringLiteral("EMPLEADO/%1/X").arg(n));
        dia(n, lunes, 900, 0, 0, 1700);
    }
    ctlSeleccion sel;
    RetardosDiarios r(&sel);
    int vistos = 0;
    QObject::connect(&sel, &ctlSeleccion::TOTALES, [&](const QString&, int, const ctlSeleccion::Matriz&) { ++vistos; });
    // The first employee's line raises no event; cancel as soon as the body yields.
    QTimer::singleShot(0, [] { kv::printer().setCancelado(true); });
    RetardosDiarios::Opciones o = opciones();
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_LT(r.empleados(), 3);
    EXPECT_TRUE(kv::printer().DocumentoTerminado());
    EXPECT_GE(vistos, 1); // the grand total still closes
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(r.empleados(), 3);
}

// A restricted user gets, in both bodies, exactly the employees of the employee filter.
TEST_P(RetardosDiariosTest, ARestrictedUserSeesOnlyHisEmployees)
{
    exec(QStringLiteral("DELETE FROM [Catalogo Centros de Costos]"));
    usuariosConDerechos(cnn());
    empleado(1, QStringLiteral("A/A/A"));
    empleado(2, QStringLiteral("B/B/B"), {{QStringLiteral("NDEP"), 2}, {QStringLiteral("NSUP1"), 3}});
    empleado(3, QStringLiteral("C/C/C"));                         // one he may see, not modify
    empleado(4, QStringLiteral("D/D/D"), {{QStringLiteral("NNOMI"), 2}}); // outside his payroll type
    empleado(5, QStringLiteral("E/E/E"));
    for (long n = 1; n <= 5; ++n) dia(n, lunes, 900, 0, 0, 1700);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    for (RetardosDiarios::Cuerpo c : {RetardosDiarios::Estandar, RetardosDiarios::Edicion751}) {
        RetardosDiarios::Opciones o = opciones();
        RetardosDiarios r;
        ASSERT_TRUE(r.imprimir(o, c));
        EXPECT_EQ(empleados(), (QList<long>{1, 3, 5})) << c;
        ConfigEmpresa().TIPOPERMISOS = 1; // by supervisor: the employee he supervises
        ASSERT_TRUE(r.imprimir(o, c));
        EXPECT_EQ(empleados(), QList<long>{2}) << c;
        ConfigEmpresa().TIPOPERMISOS = 0;
    }
}

KV_DB_TEST_SUITE(RetardosDiariosTest);
