// The daily absences report and its edition-751 body: the missed-day scan (K, consecutive runs,
// date lines), the classification of the days, the listing thresholds and their totals, the
// departmental groups with page breaks, the incidence detail with the absenteeism, the
// horizontal layout, and a restricted user on both bodies.
#include "test_daily_fixture.h"

#include "reports/daily/FaltasDiarias.h"

#include <QRegularExpression>

using namespace kvtest;
using kv::reports::FaltasDiarias;
namespace cajaAusencias = kv::reports::cajaAusencias;

TEST(FaltasDiariasEscaneo, MissedDaysRunsAndDateLines)
{
    const QDate lunes(2026, 3, 2);
    // Letters per day from Monday: F missed, D rest-marked, T worked, B missed but not employed.
    struct Caso {
        const char* dias;
        int k;
        int faltas;
        bool consecutivas;
        int lineas;
    };
    const Caso casos[] = {
        {"FDFF", 3, 3, true, 1},    // Monday, rest on Tuesday, Wednesday, Thursday: a run of 3
        {"FTTF", 3, 2, false, 1},   // Monday and Thursday, worked between
        {"FTTFF", 2, 3, true, 1},   // the run restarts at Thursday
        {"DDDT", 3, 0, true, 0},    // three rest-marked days open the range
        {"FFFFFFF", 3, 7, true, 3}, // seven dates: three lines
        {"BBFT", 2, 1, false, 1},   // days out of employment do not count
        {"FDF", 1, 2, true, 1},     // a run of 1 is reached on the rest day
    };
    for (const Caso& c : casos) {
        std::vector<FaltasDiarias::DiaEscaneo> dias;
        const QString s = QString::fromLatin1(c.dias);
        for (int i = 0; i < s.size(); ++i) {
            FaltasDiarias::DiaEscaneo d;
            d.fecha = lunes.addDays(i);
            d.activo = s[i] != QLatin1Char('B');
            d.falta = s[i] == QLatin1Char('F') || s[i] == QLatin1Char('B');
            d.descanso = s[i] == QLatin1Char('D');
            dias.push_back(d);
        }
        const FaltasDiarias::Escaneo e = FaltasDiarias::escanea(dias, c.k);
        EXPECT_EQ(e.faltas, c.faltas) << c.dias;
        EXPECT_EQ(e.consecutivas, c.consecutivas) << c.dias;
        EXPECT_EQ(e.lineas.size(), c.lineas) << c.dias;
    }
    // The dates, three to a line, each followed by a comma.
    std::vector<FaltasDiarias::DiaEscaneo> cuatro;
    for (int i = 0; i < 4; ++i) cuatro.push_back({lunes.addDays(i), true, true, false});
    EXPECT_EQ(FaltasDiarias::escanea(cuatro, 0).lineas,
              (QStringList{QStringLiteral("Lu 02-Mar-26,Ma 03-Mar-26,Mi 04-Mar-26,"), QStringLiteral("Ju 05-Mar-26,")}));
}

namespace {
class FaltasDiariasTest : public AusenciasTest {
protected:
    // Monday 2 to Sunday 15 March 2026.
    const QDate S{2026, 3, 2}, E{2026, 3, 15};
    void SetUp() override
    {
        AusenciasTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        exec(QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion) VALUES (?, 'FESTIVO')"),
             {Sql::fechaParam(QDate(2026, 3, 12))});
    }
    // Days worked over the range but the given dates; todos: Saturdays and Sundays too.
    void trabaja(long n, const QList<QDate>& salvo, bool todos = false)
    {
        for (QDate d = S; d <= E; d = d.addDays(1))
            if ((todos || d.dayOfWeek() <= 5) && !salvo.contains(d)) dia(n, d, 800, 0, 0, 1700);
    }
    FaltasDiarias::Opciones opciones()
    {
        FaltasDiarias::Opciones o;
        o.sel.desde = S;
        o.sel.hasta = E;
        o.sel.estatus = kv::reports::SeleccionReporte::Todos;
        return o;
    }
    // The employee lines of the standard layout: "employee count first-dates".
    static QStringList filas()
    {
        static const QRegularExpression fila(QStringLiteral("^\\d+ \\d+ \\d+ (\\d+) EMPLEADO \\d+ X (\\d+) (.*)$"));
        QStringList r;
        for (const QString& l : lineas())
            if (const auto m = fila.match(l.simplified()); m.hasMatch()) r << m.captured(1) + QLatin1Char(' ') + m.captured(2) + QLatin1Char(' ') + m.captured(3);
        return r;
    }
};
} // namespace

TEST_P(FaltasDiariasTest, MissedDaysListedAndCounted)
{
    trabajador(1); // no day rows at all: every working day but the holiday
    trabajador(2); // a day row without punches but with a vacation flag
    trabaja(2, {QDate(2026, 3, 4)});
    dia(2, QDate(2026, 3, 4), 0, 0, 0, 0, {{QStringLiteral("Reg_esVac"), 1}});
    trabajador(3); // a day row without punches, the next one with a permit flag
    trabaja(3, {QDate(2026, 3, 3), QDate(2026, 3, 4)});
    dia(3, QDate(2026, 3, 3), 0);
    dia(3, QDate(2026, 3, 4), 0, 0, 0, 0, {{QStringLiteral("Reg_esPer"), 1}});
    // 4: floating rest; Monday covered by a full-day permit, Tuesday missed: with incidences in
    // the range no floating rest is taken for a day before a later row.
    const QVariantMap flotante{{QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNS")}, {QStringLiteral("NDESCFLOTANTE"), 1}};
    trabajador(4, flotante);
    trabaja(4, {S, S.addDays(1)}, true);
    incidencia(4, S, 1);
    // 5: floating rest without incidences: of Monday and Tuesday one is rest; the next Monday
    // opens a new block.
    trabajador(5, flotante);
    trabaja(5, {S, S.addDays(1), S.addDays(7)}, true);
    // 6: discharged on Friday 6 (and so in MOVTOS); 7 after him with a blank history.
    trabajador(6, {{QStringLiteral("NIMSS_MOVTOS"), QStringLiteral("B060326") + QString(17, QLatin1Char(' ')) + QStringLiteral("A010120")},
                   {QStringLiteral("MOVTOS"), QStringLiteral("B060326A010120")}, {QStringLiteral("NVIGENTE"), 0}});
    trabaja(6, {S.addDays(3)});
    trabajador(7, {{QStringLiteral("NIMSS_MOVTOS"), QString()}});
    trabaja(7, {QDate(2026, 3, 11)});

    FaltasDiarias::Opciones o = opciones();
    FaltasDiarias r;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("1 9 Lu 02-Mar-26,Ma 03-Mar-26,Mi 04-Mar-26"), QStringLiteral("4 1 Ma 03-Mar-26"),
                                    QStringLiteral("5 1 Ma 03-Mar-26"), QStringLiteral("6 1 Ju 05-Mar-26"),
                                    QStringLiteral("7 1 Mi 11-Mar-26")}));
    // Employee 1's further dates on two continuation lines with no numbers.
    const QStringList ls = lineas();
    const int i = int(ls.indexOf(QRegularExpression(QStringLiteral(".*EMPLEADO 1 X.*"))));
    ASSERT_GE(i, 0);
    EXPECT_EQ(ls[i + 1].simplified(), QStringLiteral("Ju 05-Mar-26,Vi 06-Mar-26,Lu 09-Mar-26"));
    EXPECT_EQ(ls[i + 2].simplified(), QStringLiteral("Ma 10-Mar-26,Mi 11-Mar-26,Vi 13-Mar-26"));
    EXPECT_EQ(con(QStringLiteral("Total faltas")), QStringList{QStringLiteral("Total faltas :13 Empleados :5")});
    EXPECT_EQ(r.diasFalta(), 13);
    EXPECT_EQ(r.diasVigentes(), 6 * 14 + 4);

    // K = 2: only employee 1; the others' days stay in the missed-days total, not in the count.
    o.faltas = 2;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(filas().size(), 1);
    EXPECT_EQ(r.diasFalta(), 13);
    EXPECT_EQ(con(QStringLiteral("Total faltas")), QStringList{QStringLiteral("Total faltas :9 Empleados :1")});
    // Consecutive: 1 has runs of 5 (with the weekend); K = 6 drops him.
    o.consecutivas = true;
    o.faltas = 5;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(filas().size(), 1);
    o.faltas = 10;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_TRUE(filas().isEmpty());
    // "Totales:" prints no employee line.
    o = opciones();
    o.detalle = false;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_TRUE(filas().isEmpty());
    EXPECT_EQ(con(QStringLiteral("Total faltas")), QStringList{QStringLiteral("Total faltas :13 Empleados :0")});
    // The horizontal layout: one cell per missed date.
    o = opciones();
    o.horizontal = true;
    o.sel.texto(cajaAusencias::Empleado) = QStringLiteral("5");
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(con(QStringLiteral("EMPLEADO 5 X")), QStringList{QStringLiteral("1 1 1 5 EMPLEADO 5 X 1 Ma 03-Mar-26")});
    EXPECT_TRUE(pdf(QStringLiteral("faltas-horizontal")).contains(QStringLiteral("Ma 03-Mar-26")));

    // The selections come back cleaned; the dates the other way round are refused.
    o = opciones();
    o.sel.texto(cajaAusencias::Empleado) = QStringLiteral(" 7-1");
    o.sel.texto(cajaAusencias::Disponible2) = QStringLiteral("x");
    EXPECT_FALSE(r.imprimir(o));
    EXPECT_TRUE(boxes().prompts().last().startsWith(QStringLiteral("La selección de \"Disponible 2\"")));
    o.sel.texto(cajaAusencias::Disponible2).clear();
    o.sel.desde = E;
    o.sel.hasta = S;
    EXPECT_FALSE(r.imprimir(o));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."));
}

TEST_P(FaltasDiariasTest, DepartmentalGroupsAndPageBreaks)
{
    struct E_ {
        long n;
        int nomi, cc, dep;
    };
    for (const E_& e : {E_{1, 1, 1, 1}, E_{2, 1, 1, 1}, E_{3, 1, 1, 2}, E_{4, 1, 2, 1}, E_{5, 2, 1, 1}})
        trabajador(e.n, {{QStringLiteral("NNOMI"), e.nomi}, {QStringLiteral("NCCTO"), e.cc}, {QStringLiteral("NDEP"), e.dep}});
    FaltasDiarias::Opciones o = opciones();
    o.sel.hasta = S; // each misses Monday
    o.desglose = FaltasDiarias::Departamental;
    FaltasDiarias r;
    const auto grupos = [] {
        QStringList g;
        for (const QString& l : lineas()) {
            const QString s = l.simplified();
            if (s.startsWith(QStringLiteral("Total")) || s.contains(QStringLiteral(" - "))) g << s;
        }
        return g;
    };
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(grupos(), (QStringList{QStringLiteral("1 1 1 PLANTA - PRODUCCION"), QStringLiteral("Total Departamento 1: 2"),
                                     QStringLiteral("1 1 2 PLANTA - ALMACEN"), QStringLiteral("Total Departamento 2: 1"),
                                     QStringLiteral("Total Centro de costo 1: 3"), QStringLiteral("1 2 1 OFICINAS - VENTAS"),
                                     QStringLiteral("Total Departamento 1: 1"), QStringLiteral("Total Centro de costo 2: 1"),
                                     QStringLiteral("Total Nómina 1: 4"), QStringLiteral("2 1 1 PLANTA - PRODUCCION"),
                                     QStringLiteral("Total departamento 1: 1"), QStringLiteral("Total Centro de costo 1: 1"),
                                     QStringLiteral("Total Nómina 2: 1"), QStringLiteral("Total faltas :5 Empleados :5")}));
    EXPECT_EQ(kv::printer().Paginas(), 2); // the second payroll on a page of its own
    EXPECT_TRUE(pdf(QStringLiteral("faltas-departamental")).contains(QStringLiteral("OFICINAS - VENTAS")));

    // By department: no cost-centre totals between the groups.
    o.saltoPor = FaltasDiarias::PorDepartamento;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(con(QStringLiteral("Total Centro de costo")), QStringList{QStringLiteral("Total Centro de costo 1: 1")});
    // Without the payroll level: payroll 0 in the headers, no payroll totals.
    o.saltoPor = FaltasDiarias::PorNomina;
    o.sinNomina = true;
    ASSERT_TRUE(r.imprimir(o));
    const QStringList g = grupos();
    EXPECT_EQ(g.first(), QStringLiteral("0 1 1 PLANTA - PRODUCCION"));
    EXPECT_EQ(g.filter(QStringLiteral("PRODUCCION")).size(), 1);
    EXPECT_TRUE(g.filter(QStringLiteral("Nómina")).isEmpty());
    EXPECT_TRUE(g.contains(QStringLiteral("Total Departamento 1: 3"))) << g.join(QLatin1Char('|')).toStdString();
}

TEST_P(FaltasDiariasTest, IncidenceDetailAndAbsenteeism)
{
    trabajador(1);
    trabaja(1, {QDate(2026, 3, 3), QDate(2026, 3, 4)});
    incidencia(1, QDate(2026, 3, 4), 1);
    incidencia(1, QDate(2026, 3, 5), 2, 8001, 10301);
    FaltasDiarias::Opciones o = opciones();
    o.ausentismo = true;
    o.sel.texto(cajaAusencias::Conceptos) = QStringLiteral("2, 1");
    FaltasDiarias r;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(o.sel.texto(cajaAusencias::Conceptos), QStringLiteral("2,1"));
    EXPECT_EQ(r.diasIncidencia(), 1.0);
    EXPECT_DOUBLE_EQ(r.horasIncidencia(), 2.5);
    EXPECT_EQ(r.diasFalta(), 1);
    EXPECT_EQ(r.diasVigentes(), 14);
    QStringList resumen;
    for (const QString& l : lineas())
        if (l.contains(QStringLiteral(": ")) && l.at(0).isLetter()) resumen << l.simplified();
    EXPECT_EQ(resumen, (QStringList{QStringLiteral("Días incidencias: 1"), QStringLiteral("Horas incidencias: 2.50"),
                                    QStringLiteral("Días falta: 1"), QStringLiteral("Días falta + días incidencia: 2"),
                                    QStringLiteral("Días laborables: 14"), QStringLiteral("Ausentismo en días: 0.14286"),
                                    QStringLiteral("Horas de faltas + horas incidencias: 18.50"), QStringLiteral("Horas laborables : 112.00"),
                                    QStringLiteral("Ausentismo en horas: 0.16518")}));
    EXPECT_EQ(con(QStringLiteral("PERMISO")).size(), 2);
    EXPECT_TRUE(pdf(QStringLiteral("faltas-ausentismo")).contains(QStringLiteral("Ausentismo en horas")));
    // Nobody in force: both ratios 0.
    o.sel.texto(cajaAusencias::Empleado) = QStringLiteral("99");
    o.sel.texto(cajaAusencias::Conceptos).clear();
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(con(QStringLiteral("Ausentismo en")),
              (QStringList{QStringLiteral("Ausentismo en días: 0.00000"), QStringLiteral("Ausentismo en horas: 0.00000")}));
}

// A refused concepts text stops the run at the absenteeism page with the box's message; the
// absences already printed are still handed over and the text stays as typed.
TEST_P(FaltasDiariasTest, RefusedConceptsTextStopsTheAbsenteeismPage)
{
    trabajador(1);
    trabaja(1, {QDate(2026, 3, 3)});
    FaltasDiarias::Opciones o = opciones();
    o.ausentismo = true;
    o.sel.texto(cajaAusencias::Conceptos) = QStringLiteral("2;x");
    FaltasDiarias r;
    EXPECT_FALSE(r.imprimir(o));
    EXPECT_TRUE(boxes().prompts().last().startsWith(QStringLiteral("La selección de \"Incluir conceptos\"")))
        << boxes().prompts().last().toStdString();
    EXPECT_EQ(o.sel.texto(cajaAusencias::Conceptos), QStringLiteral("2;x"));
    EXPECT_TRUE(kv::printer().DocumentoTerminado());
    EXPECT_EQ(r.diasFalta(), 1);
    EXPECT_TRUE(con(QStringLiteral("Ausentismo en")).isEmpty());
}

TEST_P(FaltasDiariasTest, Edition751OneLinePerDate)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO DATOS ADICIONALES] (CVETIPO, CVEID, DESCRIPCION) VALUES (1, 3, 'RELOJ')"));
    trabajador(1, {{QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("00030000")}});
    trabaja(1, {QDate(2026, 3, 3), QDate(2026, 3, 4), QDate(2026, 3, 5), QDate(2026, 3, 6)});
    FaltasDiarias::Opciones o = opciones();
    o.sel.agrupador = 4;   // no grouper in this body
    o.horizontal = true; // nor horizontal layout
    FaltasDiarias r;
    ASSERT_TRUE(r.imprimir(o, FaltasDiarias::Edicion751));
    const QStringList ls = con(QStringLiteral("EMPLEADO 1 X"));
    ASSERT_EQ(ls.size(), 4);
    EXPECT_EQ(ls[0], QStringLiteral("1 1 1 1 EMPLEADO 1 X 4 Ma 03-Mar-26 RELOJ Sin Selección"));
    EXPECT_EQ(ls[3], QStringLiteral("1 EMPLEADO 1 X Vi 06-Mar-26 RELOJ Sin Selección"));
    EXPECT_EQ(con(QStringLiteral("Total faltas")), QStringList{QStringLiteral("Total faltas :4 Empleados :1")});
    EXPECT_EQ(FaltasDiarias::cuerpo(Insta::kEdicionZeltamora), FaltasDiarias::Edicion751);
}

// A restricted user gets exactly the employees of the employee filter on both bodies.
TEST_P(FaltasDiariasTest, ARestrictedUserSeesOnlyHisEmployees)
{
    exec(QStringLiteral("DELETE FROM [Catalogo Centros de Costos]"));
    usuariosConDerechos(cnn());
    trabajador(1);
    trabajador(2, {{QStringLiteral("NDEP"), 2}, {QStringLiteral("NSUP1"), 3}});
    trabajador(3);
    trabajador(4, {{QStringLiteral("NNOMI"), 2}});
    trabajador(5);
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    FaltasDiarias::Opciones o = opciones();
    o.sel.hasta = S;
    FaltasDiarias r;
    for (FaltasDiarias::Cuerpo c : {FaltasDiarias::Estandar, FaltasDiarias::Edicion751}) {
        ConfigEmpresa().TIPOPERMISOS = 0;
        ASSERT_TRUE(r.imprimir(o, c));
        // Employee 3, whom user 3 may not modify, is still his to see: the listing lists him.
        EXPECT_EQ(r.listados(), 3) << c;
        EXPECT_EQ(con(QStringLiteral("EMPLEADO 3 X")).size(), 1) << c;
        EXPECT_EQ(con(QStringLiteral("EMPLEADO 2 X")).size(), 0) << c;
        ConfigEmpresa().TIPOPERMISOS = 1;
        ASSERT_TRUE(r.imprimir(o, c));
        EXPECT_EQ(r.listados(), 1) << c;
        EXPECT_EQ(con(QStringLiteral("EMPLEADO 2 X")).size(), 1) << c;
    }
}

KV_DB_TEST_SUITE(FaltasDiariasTest);
