// The general movements report: the day codes and their priority, the compact and month layouts
// with their chunks, floating rest, group breaks and totals, the spreadsheet layout, the
// special-permit breakdown, who is printed, and edition 812's layout; printed and read back.
#include "common/PdfText.h"
#include "common/QtPrinters.h"
#include "common/Reportes.h"
#include "MarcoFixture.h"
#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/Registro.h"
#include "core/SchemaFrame.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "reports/grids/GraficoGeneral.h"
#include "reports/grids/REP_GRAFICOGRAL.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <optional>

namespace grids_general {

using kv::reports::GraficoGeneral;
using Opciones = GraficoGeneral::Opciones;

const QDate kLunes(2026, 3, 2); // Monday 2 March 2026

// A day row: punches as HHMM (0 none) and the incidence marks.
struct Dia {
    int e1 = 0, s1 = 0, e2 = 0, s2 = 0;
    int vac = 0, per = 0, inc = 0, san = 0, par = 0, pesp = 0;
};

class GraficoGeneralTest : public kvtest::ReporteDbTest {
protected:
    void SetUp() override
    {
        ReporteDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Shift 1: 08:00 to 17:00 every day, no tolerance. Rest days by the employee's own week.
        QString dias;
        for (int i = 0; i < 7; ++i) dias += QStringLiteral(",'0800|1700||'");
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                            "VALUES (1,'T1',0") + dias + QLatin1Char(')'));
        ajuste(QStringLiteral("TURNO_POR"), QStringLiteral("E"));
        ConfigEmpresa().Leer(true);
        cParametrosMotor::olvidar();
    }
    void TearDown() override
    {
        cParametrosMotor::olvidar();
        ReporteDbTest::TearDown();
    }
    // An active employee hired in 2020 (payroll 1, cost centre 1, department 1, shift 1) resting
    // on Sundays; extra columns override those.
    void empleado(long n, const QString& nombre, const QVariantMap& extra = {})
    {
        QVariantMap v{{QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNS")}, {QStringLiteral("MOVTOS"), QStringLiteral("A010120")},
                      {QStringLiteral("NNOVALIDAR"), 0}};
        for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
        ReporteDbTest::empleado(n, nombre, v);
    }
    void dia(long n, const QDate& d, const Dia& x)
    {
        const auto hhmm = [](int v) { return v ? v * 10 + 1 : 0; }; // the stored form of a punch
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_EMPCVE, REG_FCH, REG_TURNO, REG_ENTRADA1, REG_SALIDA1, "
                            "REG_ENTRADA2, REG_SALIDA2, Reg_esVac, Reg_esPer, Reg_esInc, Reg_esSan, Reg_esPar, Reg_esPEsp) "
                            "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {qlonglong(n), Sql::fechaParam(d), hhmm(x.e1), hhmm(x.s1), hhmm(x.e2), hhmm(x.s2), x.vac, x.per, x.inc, x.san, x.par,
              x.pesp});
    }
    void festivo(const QDate& d)
    {
        exec(QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion, Opcion) VALUES (?, 'FERIADO', 1)"),
             {Sql::fechaParam(d)});
    }
    static Opciones opciones(const QDate& del, const QDate& al)
    {
        Opciones o;
        o.sel.desde = del;
        o.sel.hasta = al;
        return o;
    }
    bool imprimir(Opciones& o, int edicion = 0)
    {
        GraficoGeneral g;
        const bool ok = g.imprimir(o, edicion);
        m_lineas = g.lineas();
        return ok;
    }
    // Every line of every page as the printer holds it.
    static QStringList lineas()
    {
        QStringList l;
        for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
        return l;
    }
    // The employee lines: those that start with the number right-aligned in 9.
    static QStringList lineasDe(long n)
    {
        QStringList r;
        for (const QString& l : lineas())
            if (l.startsWith(QString::number(n).rightJustified(9, QLatin1Char(' ')) + QLatin1Char(' '))) r << l;
        return r;
    }
    // The cells of a printed line from its first cell's column (1-based), trimmed; the count last.
    static QStringList celdas(const QString& linea, int primera, const QString& sep = QStringLiteral("¦"))
    {
        QStringList c = linea.mid(primera - 1).split(sep);
        if (!c.isEmpty()) c.removeFirst();
        if (!c.isEmpty() && c.last().trimmed().isEmpty()) c.removeLast();
        for (QString& x : c) x = x.trimmed();
        return c;
    }
    // The lines whose text holds "Total", simplified, in printed order.
    static QStringList totales()
    {
        QStringList t;
        for (const QString& l : lineas())
            if (l.contains(QStringLiteral("Total ")) && !l.contains(QStringLiteral("Empleado"))) t << l.simplified();
        return t;
    }
    QString pdf(const QString& nombre)
    {
        const QString file = kvtest::guardarReporte(m_dir, nombre);
        EXPECT_FALSE(file.isEmpty());
        return kvtest::pdfText(file);
    }
    QTemporaryDir m_dir;
    int m_lineas = 0;
};

// Each case is one employee's Monday (or the day named), with every kind ticked.
TEST_P(GraficoGeneralTest, DayCodesAndTheirPriority)
{
    festivo(kLunes.addDays(2)); // Wednesday
    struct Caso {
        const char* nombre;
        int dia;                 // offset from Monday
        std::optional<Dia> fila; // the day row, none for no row
        const char* codigo;      // with the options as they come
        const char* otro;        // with "R" for lateness and "#" for incomplete punches
        const char* movtos = "A010120";
    };
    const Caso casos[] = {
        {"attended", 0, Dia{800, 0, 0, 1700}, "A", "A"},
        {"late minutes", 0, Dia{815, 0, 0, 1700}, "15", "R"},
        {"late comes before vacation", 0, Dia{815, 0, 0, 1700, 1}, "15", "R"},
        {"vacation before special permit", 0, Dia{0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "V", "V"},
        {"special permit alone", 0, Dia{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "P*", "P*"},
        {"incapacity before permit", 0, Dia{0, 0, 0, 0, 0, 1, 1}, "I", "I"},
        {"permit before sanction", 0, Dia{0, 0, 0, 0, 0, 1, 0, 1}, "P", "P"},
        {"sanction", 0, Dia{0, 0, 0, 0, 0, 0, 0, 1}, "S", "S"},
        {"partial absence", 0, Dia{800, 0, 0, 1700, 0, 0, 0, 0, 1}, "F", "F"},
        {"entry punch only", 0, Dia{800}, "A", "#"},
        {"exit punch only", 0, Dia{0, 0, 0, 1700}, "A", "#"},
        {"attended holiday", 2, Dia{800, 0, 0, 1700}, "L", "L"},
        {"unmarked holiday", 2, std::nullopt, "FES", "FES"},
        {"unmarked rest day", 6, std::nullopt, "D", "D"},
        {"working day without a row", 0, std::nullopt, "F", "F"},
        {"working day with an empty row", 0, Dia{}, "F", "F"},
        {"before the hire date", 0, std::nullopt, "", "", "A030326"},
        {"after the termination", 1, std::nullopt, "", "", "B030326A010120"},
    };
    long n = 0;
    for (const Caso& c : casos) {
        ++n;
        empleado(n, QStringLiteral("EMPLEADO/%1/X").arg(n), {{QStringLiteral("MOVTOS"), QString::fromLatin1(c.movtos)}});
        if (c.fila) dia(n, kLunes.addDays(c.dia), *c.fila);
    }
    for (bool otro : {false, true}) {
        Opciones o = opciones(kLunes, kLunes.addDays(6));
        o.desglose.fill(true);
        o.retardoConR = otro;
        o.marcaIncompleta = otro;
        o.caracter = QStringLiteral("#");
        ASSERT_TRUE(imprimir(o));
        n = 0;
        for (const Caso& c : casos) {
            const QStringList l = lineasDe(++n);
            ASSERT_EQ(l.size(), 1) << c.nombre;
            const QStringList x = celdas(l[0], 53);
            ASSERT_EQ(x.size(), 19) << c.nombre << " " << l[0].toStdString(); // 18 cells and the count
            EXPECT_EQ(x[c.dia], QString::fromLatin1(otro ? c.otro : c.codigo)) << c.nombre;
        }
    }
    // The count is the line's marked cells: Monday to Saturday absent, Sunday rest.
    const QStringList x = celdas(lineasDe(15)[0], 53);
    EXPECT_EQ(x.mid(0, 7), (QStringList{"F", "F", "FES", "F", "F", "F", "D"}));
    EXPECT_EQ(x.last(), QStringLiteral("5"));
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

// A rotating employee rests on his rotation's Wednesday and works its Sunday (his weekly text's
// rest day): the grid marks the rotation's rest day and no absence.
TEST_P(GraficoGeneralTest, RestDayOfARotation)
{
    kvtest::calendarioRol(cnn(), 7, kLunes, kLunes.addDays(6), [](const QDate& d) { return d == kLunes.addDays(2); });
    empleado(1, QStringLiteral("ROL/R/R"), {{QStringLiteral("NROLCVE"), 7}});
    for (int i = 0; i < 7; ++i)
        if (i != 2) dia(1, kLunes.addDays(i), Dia{800, 0, 0, 1700});
    Opciones o = opciones(kLunes, kLunes.addDays(6));
    o.desglose.fill(true);
    ASSERT_TRUE(imprimir(o));
    const QStringList l = lineasDe(1);
    ASSERT_EQ(l.size(), 1) << lineas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(celdas(l[0], 53).mid(0, 7), (QStringList{"A", "A", "D", "A", "A", "A", "A"})) << l[0].toStdString();
}

// A line is printed only with a marked cell; without "Faltas" an employee without rows is not.
TEST_P(GraficoGeneralTest, OnlyLinesWithMarksPrint)
{
    empleado(1, QStringLiteral("SIN/FILAS/UNO"));
    empleado(2, QStringLiteral("EXENTO/DE/CHECAR"), {{QStringLiteral("NNOVALIDAR"), 1}});
    dia(2, kLunes, Dia{0, 0, 0, 0, 1});
    Opciones o = opciones(kLunes, kLunes.addDays(6));
    ASSERT_TRUE(imprimir(o)); // "Asistencia" alone
    EXPECT_EQ(m_lineas, 0);
    EXPECT_TRUE(totales().isEmpty());
    o.desglose[GraficoGeneral::Vacaciones] = true;
    ASSERT_TRUE(imprimir(o));
    EXPECT_EQ(lineasDe(2).size(), 1);
    EXPECT_TRUE(lineasDe(1).isEmpty());
    // With "Faltas" the exempt employee is left out, whatever else he has.
    o.desglose[GraficoGeneral::Faltas] = true;
    ASSERT_TRUE(imprimir(o));
    EXPECT_EQ(lineasDe(1).size(), 1);
    EXPECT_TRUE(lineasDe(2).isEmpty());
}

// The layout by the period: compact within 19 days of one month, else a line per month.
TEST_P(GraficoGeneralTest, CompactAndMonthLayouts)
{
    // No rest days: every working day without a row is an absence.
    empleado(1, QStringLiteral("PEREZ/LOPEZ/ANA"), {{QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNN")}});
    // Attended on the first day only: the later months come from the absence check alone.
    empleado(2, QStringLiteral("RUIZ/SOTO/LUIS"), {{QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNN")}});
    dia(2, QDate(2026, 2, 25), Dia{800, 0, 0, 1700});
    struct Caso {
        const char* nombre;
        QDate del, al;
        QStringList meses;             // "" for the compact layout
        QList<QStringList> esperadas;  // employee 2's marked cells of each line, by day column
        QList<int> primeros;           // the first day column with a cell of each line
    };
    const QStringList f5{"F", "F", "F", "F", "F"};
    const Caso casos[] = {
        {"one day", QDate(2026, 3, 10), QDate(2026, 3, 10), {""}, {{"F"}}, {1}},
        {"19 days of a month", QDate(2026, 3, 1), QDate(2026, 3, 19), {""}, {QStringList(19, "F")}, {1}},
        {"20 days of a month", QDate(2026, 3, 1), QDate(2026, 3, 20), {"MAR"}, {QStringList(20, "F")}, {1}},
        {"two days across a month end", QDate(2026, 3, 31), QDate(2026, 4, 1), {"MAR", "ABR"}, {{"F"}, {"F"}}, {31, 1}},
        {"25th to the 5th", QDate(2026, 2, 25), QDate(2026, 3, 5), {"FEB", "MAR"}, {{"A", "F", "F", "F"}, f5}, {25, 1}},
    };
    for (const Caso& c : casos) {
        Opciones o = opciones(c.del, c.al);
        o.desglose[GraficoGeneral::Faltas] = true;
        ASSERT_TRUE(imprimir(o)) << c.nombre;
        const bool mes = !c.meses[0].isEmpty();
        const int primera = mes ? 47 : 53;
        const QStringList tienen = lineas().filter(QRegularExpression(mes ? QStringLiteral("^.{42}¦[A-Z]{3}¦") : QStringLiteral("^ +\\d+ ")));
        ASSERT_EQ(tienen.size(), 2 * c.meses.size()) << c.nombre; // both employees, a line per month each
        QStringList de2 = lineas().filter(QRegularExpression(QStringLiteral("RUIZ SOTO LUIS|^.{42}¦[A-Z]{3}¦")));
        // Employee 2's lines follow his first, which alone carries number and name.
        int i = 0;
        while (i < de2.size() && !de2[i].contains(QStringLiteral("RUIZ SOTO LUIS"))) ++i;
        ASSERT_LT(i, de2.size()) << c.nombre;
        de2 = de2.mid(i, c.meses.size());
        if (c.meses.size() == 2 && c.primeros[0] > 1) {
            EXPECT_FALSE(kvtest::guardarReporte(m_dir, QStringLiteral("general-meses.pdf")).isEmpty());
        }
        for (int k = 0; k < c.meses.size(); ++k) {
            const QString& l = de2[k];
            if (k > 0) {
                EXPECT_TRUE(l.left(42).trimmed().isEmpty()) << c.nombre << ": " << l.toStdString();
            }
            if (mes) {
                EXPECT_EQ(l.mid(43, 3), c.meses[k]) << c.nombre;
            }
            const QStringList x = celdas(l, primera);
            // The compact line holds at least 18 cells, the month line 31.
            ASSERT_EQ(x.size(), (mes ? 31 : std::max<qint64>(18, c.del.daysTo(c.al) + 1)) + 1) << c.nombre << ": " << l.toStdString();
            const int desde = c.primeros[k] - 1;
            for (int j = 0; j < desde; ++j) EXPECT_EQ(x[j], QString()) << c.nombre << " day " << j + 1;
            EXPECT_EQ(x.mid(desde, c.esperadas[k].size()), c.esperadas[k]) << c.nombre << " line " << k;
        }
    }
    // The compact header numbers the period's days and the month header every day of a month.
    Opciones o = opciones(QDate(2026, 3, 10), QDate(2026, 3, 12));
    o.desglose[GraficoGeneral::Faltas] = true;
    ASSERT_TRUE(imprimir(o));
    const QStringList cab = lineas().filter(QStringLiteral("Empleado"));
    ASSERT_FALSE(cab.isEmpty());
    EXPECT_EQ(cab[0].mid(52, 16), QStringLiteral("¦ 10¦ 11¦ 12¦   "));
    EXPECT_TRUE(cab[0].endsWith(QStringLiteral("Total")));
    const QString texto = pdf(QStringLiteral("general-compacto.pdf"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Reporte general de movimientos")));
    EXPECT_TRUE(texto.contains(QStringLiteral("del 10/03/2026 al 12/03/2026")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total General : 6")));
}

// Floating rest: each 7-day block from the period's first day absorbs the week's allowance.
TEST_P(GraficoGeneralTest, FloatingRestAbsorbsTheFirstAbsenceOfEachWeek)
{
    empleado(1, QStringLiteral("FLOTANTE/UNO/X"), {{QStringLiteral("NDESCFLOTANTE"), 1}, {QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNS")}});
    empleado(2, QStringLiteral("FLOTANTE/DOS/X"), {{QStringLiteral("NDESCFLOTANTE"), 1}, {QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNSS")}});
    dia(1, kLunes.addDays(9), Dia{800, 0, 0, 1700});
    Opciones o = opciones(kLunes.addDays(2), kLunes.addDays(15)); // Wednesday to the second Tuesday after
    o.desglose[GraficoGeneral::Faltas] = true;
    ASSERT_TRUE(imprimir(o));
    const QStringList a = celdas(lineasDe(1).value(0), 53), b = celdas(lineasDe(2).value(0), 53);
    ASSERT_EQ(a.size(), 19);
    ASSERT_EQ(b.size(), 19);
    // One a week: the block's first absence is taken; an attended day is no candidate.
    EXPECT_EQ(a.mid(0, 14), (QStringList{"", "F", "F", "F", "F", "F", "F", "A", "", "F", "F", "F", "F", "F"}));
    EXPECT_EQ(a.last(), QStringLiteral("12"));
    // Two a week.
    EXPECT_EQ(b.mid(0, 14), (QStringList{"", "", "F", "F", "F", "F", "F", "", "", "F", "F", "F", "F", "F"}));
}

// The departmental order's breaks and totals; edition 4 keeps the headers only.
TEST_P(GraficoGeneralTest, GroupBreaksAndTotals)
{
    festivo(QDate(2030, 1, 1)); // outside the period
    struct E {
        long n;
        int nom, cc, dep;
        int faltas; // absent days of the three, from Monday
    };
    const E emps[] = {{1, 1, 1, 1, 3}, {2, 1, 1, 1, 1}, {3, 1, 1, 2, 2}, {4, 1, 2, 1, 1}, {5, 2, 3, 1, 0}};
    for (const E& e : emps) {
        empleado(e.n, QStringLiteral("EMPLEADO/%1/X").arg(e.n),
                 {{QStringLiteral("NNOMI"), e.nom}, {QStringLiteral("NCCTO"), e.cc}, {QStringLiteral("NDEP"), e.dep}});
        for (int d = e.faltas; d < 3; ++d) dia(e.n, kLunes.addDays(d), Dia{800, 0, 0, 1700});
    }
    exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM) VALUES ('02', 1, 'OFICINAS'), "
                        "('02 01', 2, 'VENTAS'), ('03', 1, 'NORTE'), ('03 01', 2, 'RUTA')"));
    struct Caso {
        const char* nombre;
        int edicion;
        bool totales;
        QStringList esperados;
        int encabezados;
    };
    const QStringList todos{
        "Total Departamento 1: 4 ¦ 2 ¦ 1 ¦ 1 ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ 4¦",
        "Total Departamento 2: 2 ¦ 1 ¦ 1 ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ 2¦",
        "Total Centro de costo 1: 6 ¦ 3 ¦ 2 ¦ 1 ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ 6¦",
        "Total Departamento 1: 1 ¦ 1 ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ 1¦",
        "Total Centro de costo 2: 1 ¦ 1 ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ 1¦",
        "Total Nómina 1: 7 ¦ 4 ¦ 2 ¦ 1 ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ 7¦",
        // The last payroll group has no mark: no subtotal of it, the grand total still.
        "Total General : 7 ¦ 4 ¦ 2 ¦ 1 ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ 7¦"};
    // A group's header comes before its first printed line: the last group has none.
    const Caso casos[] = {
        {"detail", 0, false, todos, 3},
        {"totals only", 0, true, todos, 3},
        {"edition 4", GraficoGeneral::kEdicionSinSubtotales, false, {todos.last()}, 3},
    };
    for (const Caso& c : casos) {
        Opciones o = opciones(kLunes, kLunes.addDays(2));
        o.desglose[GraficoGeneral::Faltas] = true;
        o.desglose[GraficoGeneral::Asistencia] = false;
        o.sel.orden = GraficoGeneral::Departamental;
        o.totales = c.totales;
        ASSERT_TRUE(imprimir(o, c.edicion)) << c.nombre;
        EXPECT_EQ(totales(), c.esperados) << c.nombre;
        EXPECT_EQ(lineas().filter(QRegularExpression(QStringLiteral("^   \\d  \\d  \\d  \\S"))).size(), c.encabezados) << c.nombre;
        EXPECT_EQ(lineasDe(1).size(), c.totales ? 0 : 1) << c.nombre;
        EXPECT_EQ(m_lineas, 4) << c.nombre;
    }
    const QString texto = pdf(QStringLiteral("general-departamental.pdf"));
    EXPECT_TRUE(texto.contains(QStringLiteral("OFICINAS - VENTAS")));

    // A single department: the grand total alone.
    Opciones o = opciones(kLunes, kLunes.addDays(2));
    o.desglose[GraficoGeneral::Faltas] = true;
    o.desglose[GraficoGeneral::Asistencia] = false;
    o.sel.orden = GraficoGeneral::Departamental;
    o.sel.texto(GraficoGeneral::Empleado) = QStringLiteral("1-2");
    ASSERT_TRUE(imprimir(o));
    EXPECT_EQ(totales(), QStringList{"Total General : 4 ¦ 2 ¦ 1 ¦ 1 ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ ¦ 4¦"});
    // Nothing marked: no total row at all.
    o.sel.texto(GraficoGeneral::Empleado) = QStringLiteral("5");
    ASSERT_TRUE(imprimir(o));
    EXPECT_TRUE(totales().isEmpty());
    EXPECT_EQ(kv::printer().Paginas(), 1);
}

// The spreadsheet layout: no rulings, the period header after two tabs, one text per cell.
TEST_P(GraficoGeneralTest, SpreadsheetLayout)
{
    empleado(1, QStringLiteral("PEREZ/LOPEZ/ANA"));
    dia(1, kLunes.addDays(1), Dia{810, 0, 0, 1700});
    for (const bool mes : {false, true}) {
        Opciones o = opciones(kLunes, mes ? kLunes.addDays(30) : kLunes.addDays(6));
        o.desglose[GraficoGeneral::Faltas] = true;
        o.desglose[GraficoGeneral::Retardos] = true;
        o.excel = true;
        ASSERT_TRUE(imprimir(o));
        const QStringList l = lineas();
        EXPECT_TRUE(l.filter(QStringLiteral("---")).isEmpty()) << mes;
        // Two tabs before the period, which the page shows as blanks.
        EXPECT_FALSE(l.filter(QRegularExpression(QStringLiteral("^ {56}del 02/03/2026"))).isEmpty()) << mes;
        const QStringList e = lineasDe(1);
        ASSERT_EQ(e.size(), 1);
        // The later month's line carries its month only.
        EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^ {42}ABR +F "))).size(), mes ? 1 : 0) << mes;
        // Monday's absence and Tuesday's lateness, each trimmed at its cell's column.
        const int primera = (mes ? 47 : 53) - 1 + (mes ? 4 * (kLunes.day() - 1) : 0);
        EXPECT_EQ(e[0].mid(primera, 8), QStringLiteral("F   10  ")) << mes << " " << e[0].toStdString();
        EXPECT_FALSE(e[0].contains(QStringLiteral("¦")));
        EXPECT_FALSE(e[0].contains(QStringLiteral("|")));
        if (mes) {
            EXPECT_FALSE(kvtest::guardarReporte(m_dir, QStringLiteral("general-excel.pdf")).isEmpty());
        }
    }
}

// The special permits: the breakdown by concept, or the days of one concept.
TEST_P(GraficoGeneralTest, SpecialPermits)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (Clave, Nombre, TIPOMOV) VALUES (3, 'CURSO', 4), (7, 'COMISION', 4)"));
    empleado(1, QStringLiteral("PEREZ/LOPEZ/ANA"));
    const struct {
        int dia, concepto;
    } permisos[] = {{0, 3}, {1, 7}, {2, 3}, {3, 0}};
    for (const auto& x : permisos) {
        dia(1, kLunes.addDays(x.dia), Dia{0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
        if (x.concepto > 0)
            exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_CONCVE, INC_REG) VALUES (1, ?, ?, 1)"),
                 {Sql::fechaParam(kLunes.addDays(x.dia)), x.concepto});
    }
    Opciones o = opciones(kLunes, kLunes.addDays(6));
    o.desglose[GraficoGeneral::PermisosEspeciales] = true;
    o.totalPermisosEspeciales = true;
    ASSERT_TRUE(imprimir(o));
    EXPECT_EQ(celdas(lineasDe(1).value(0), 53).mid(0, 4), (QStringList{"P*", "P*", "P*", "P*"}));
    QStringList fin;
    for (const QString& l : lineas()) {
        const QString s = l.simplified();
        if (s.startsWith(QStringLiteral("Total perm")) || s.startsWith(QStringLiteral("Desglose")) || s.startsWith(QStringLiteral("CURSO"))
            || s.startsWith(QStringLiteral("COMISION")) || s.startsWith(QStringLiteral("Filtrado")))
            fin << s;
    }
    EXPECT_EQ(fin, (QStringList{"Total permisos especiales: 4", "Desglose:", "CURSO 2", "COMISION 1"}));

    o.permisoEspecial = 3;
    ASSERT_TRUE(imprimir(o));
    EXPECT_EQ(celdas(lineasDe(1).value(0), 53).mid(0, 4), (QStringList{"P*", "", "P*", ""}));
    EXPECT_EQ(lineas().filter(QStringLiteral("Filtrado por permiso especial: CURSO")).size(), 1);
    EXPECT_EQ(lineas().filter(QStringLiteral("Total permiso especial: 2")).size(), 1);
}

// Who is printed and in which order; refused input prints nothing; a cancel stops the run.
TEST_P(GraficoGeneralTest, SelectionOrderAndCancel)
{
    // Two employees of one name: their days stay on their own lines.
    empleado(1, QStringLiteral("GARCIA/LOPEZ/JUAN"), {{QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("00070012")}});
    empleado(2, QStringLiteral("GARCIA/LOPEZ/JUAN"), {{QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("0007")}});
    empleado(3, QStringLiteral("ALVAREZ/PAZ/EVA"), {{QStringLiteral("NVIGENTE"), 0}, {QStringLiteral("NGRUPOS"), QStringLiteral("NS")}});
    for (int d = 0; d < 3; ++d) {
        dia(1, kLunes.addDays(d), Dia{800, 0, 0, 1700});
        dia(2, kLunes.addDays(d), Dia{815, 0, 0, 1700});
        dia(3, kLunes.addDays(d), Dia{800, 0, 0, 1700});
    }
    const auto numeros = [] {
        QList<long> n;
        for (const QString& l : lineas()) {
            static const QRegularExpression re(QStringLiteral("^ {0,8}(\\d+) "));
            const auto m = re.match(l);
            if (m.hasMatch() && l.contains(QLatin1Char(' ') + QStringLiteral("¦"))) n << m.captured(1).toLong();
        }
        return n;
    };
    struct Caso {
        const char* nombre;
        std::function<void(Opciones&)> cambio;
        QList<long> esperado;
    };
    const Caso casos[] = {
        {"numeric, current", [](Opciones&) {}, {1, 2}},
        {"all", [](Opciones& o) { o.sel.estatus = kv::reports::SeleccionReporte::Todos; }, {1, 2, 3}},
        {"terminated", [](Opciones& o) { o.sel.estatus = kv::reports::SeleccionReporte::Bajas; }, {3}},
        {"alphabetic", [](Opciones& o) { o.sel.estatus = kv::reports::SeleccionReporte::Todos; o.sel.orden = GraficoGeneral::Alfabetico; }, {3, 1, 2}},
        {"grouper 2", [](Opciones& o) { o.sel.estatus = kv::reports::SeleccionReporte::Todos; o.sel.agrupador = 2; }, {3}},
        {"additional 1", [](Opciones& o) { o.sel.adicional1 = 7; }, {1, 2}},
        {"additional 2", [](Opciones& o) { o.sel.adicional2 = 12; }, {1}},
        {"employees", [](Opciones& o) { o.sel.texto(GraficoGeneral::Empleado) = QStringLiteral("2-9"); }, {2}},
    };
    for (const Caso& c : casos) {
        Opciones o = opciones(kLunes, kLunes.addDays(2));
        o.desglose[GraficoGeneral::Retardos] = true;
        c.cambio(o);
        ASSERT_TRUE(imprimir(o)) << c.nombre;
        EXPECT_EQ(numeros(), c.esperado) << c.nombre;
    }
    // The grouper's page header names it.
    exec(QStringLiteral("INSERT INTO [CATALOGO AGRUPADORES] (AGR_CVE, AGR_DESC) VALUES (2, 'NOCTURNOS')"));
    Opciones o = opciones(kLunes, kLunes.addDays(2));
    o.sel.estatus = kv::reports::SeleccionReporte::Todos;
    o.sel.agrupador = 2;
    ASSERT_TRUE(imprimir(o));
    EXPECT_EQ(lineas().filter(QStringLiteral("Grupo: 2 - NOCTURNOS, del 02/03/2026 al 04/03/2026")).size(), 1);

    o = opciones(kLunes, kLunes.addDays(2));
    o.desglose[GraficoGeneral::Retardos] = true;
    o.sel.orden = GraficoGeneral::Alfabetico;
    ASSERT_TRUE(imprimir(o));
    EXPECT_EQ(celdas(lineasDe(1).value(0), 53).mid(0, 3), (QStringList{"A", "A", "A"}));
    EXPECT_EQ(celdas(lineasDe(2).value(0), 53).mid(0, 3), (QStringList{"15", "15", "15"}));

    // The selection comes back cleaned; a refused one or reversed dates print nothing.
    o.sel.texto(GraficoGeneral::Empleado) = QStringLiteral("5-3, 7");
    ASSERT_TRUE(imprimir(o));
    EXPECT_EQ(o.sel.texto(GraficoGeneral::Empleado), QStringLiteral("3-5,7"));
    EXPECT_TRUE(boxes().prompts().isEmpty());
    kv::printer().IniciaReporte();
    o.sel.texto(GraficoGeneral::Empleado) = QStringLiteral("5-3, 7,x");
    EXPECT_FALSE(imprimir(o));
    EXPECT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(kv::printer().Paginas(), 0);
    o.sel.texto(GraficoGeneral::Empleado).clear();
    o.sel.desde = o.sel.hasta.addDays(1);
    EXPECT_FALSE(imprimir(o));
    EXPECT_EQ(boxes().prompts().value(1), QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."));
    EXPECT_EQ(kv::printer().Paginas(), 0);

    // A cancel seen at the first employee: the document is handed over without lines or totals,
    // and the next run starts clear.
    o = opciones(kLunes, kLunes.addDays(2));
    QTimer::singleShot(0, [] { kv::printer().setCancelado(true); });
    ASSERT_TRUE(imprimir(o));
    EXPECT_TRUE(kv::printer().DocumentoTerminado());
    EXPECT_EQ(m_lineas, 0);
    EXPECT_TRUE(totales().isEmpty());
    ASSERT_TRUE(imprimir(o));
    EXPECT_EQ(m_lineas, 2);
}

// A restricted user gets exactly the employees of the shared filter, in both layouts.
TEST_P(GraficoGeneralTest, RestrictedUserGetsTheFilterEmployees)
{
    empleado(1, QStringLiteral("A/A/A"));
    empleado(2, QStringLiteral("B/B/B"), {{QStringLiteral("NDEP"), 2}, {QStringLiteral("NSUP1"), 3}});
    empleado(3, QStringLiteral("C/C/C"));
    empleado(4, QStringLiteral("D/D/D"), {{QStringLiteral("NNOMI"), 2}});
    empleado(5, QStringLiteral("E/E/E"));
    for (long n = 1; n <= 5; ++n) dia(n, kLunes, Dia{800, 0, 0, 1700});
    const auto filtrados = [] {
        kv::FiltroEmpleados f(QString(), kv::FiltroEmpleados::Derechos::consulta());
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS]") + f.where() + QStringLiteral(" ORDER BY NTRAB"),
                                       f.valores(), {QStringLiteral("prueba"), QStringLiteral("prueba")});
        QList<long> n;
        for (; !rs.eof(); rs.moveNext()) n << long(rs.toLong(QStringLiteral("NTRAB")));
        return n;
    };
    const auto impresos = [this](int edicion) {
        Opciones o = opciones(kLunes, kLunes);
        EXPECT_TRUE(imprimir(o, edicion));
        QList<long> n;
        for (long k = 1; k <= 5; ++k)
            if (!lineasDe(k).isEmpty()) n << k;
        return n;
    };
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    // By cost centre: his department and payroll type, the employee he may not modify included.
    EXPECT_EQ(filtrados(), (QList<long>{1, 3, 5}));
    EXPECT_EQ(impresos(0), filtrados());
    EXPECT_EQ(impresos(GraficoGeneral::kEdicion812), filtrados());
    // By supervisor: the employee he supervises; edition 812 keeps to cost centres.
    ConfigEmpresa().TIPOPERMISOS = 1;
    EXPECT_EQ(filtrados(), QList<long>{2});
    EXPECT_EQ(impresos(0), filtrados());
    EXPECT_EQ(impresos(GraficoGeneral::kEdicion812), (QList<long>{1, 3, 5}));
    ConfigEmpresa().TIPOPERMISOS = 0;
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    EXPECT_EQ(impresos(0), (QList<long>{1, 2, 3, 4, 5}));
}

// Edition 812: its own compact layout with a column per date, its month layout only on paper,
// and the additional-data filter on the fetched codes.
TEST_P(GraficoGeneralTest, Edition812)
{
    empleado(1, QStringLiteral("PEREZ/LOPEZ/ANA"), {{QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNN")},
                                                       {QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("00040009")}});
    empleado(2, QStringLiteral("RUIZ/SOTO/LUIS"), {{QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNN")}});
    struct Caso {
        const char* nombre;
        QDate del, al;
        bool excel;
        int lineasPorEmpleado;
        int celdas;     // day cells of a line
        int primera;    // column of the first cell
    };
    const Caso casos[] = {
        {"25 days of a month", QDate(2026, 3, 1), QDate(2026, 3, 25), false, 1, 25, 53},
        {"two months on paper", QDate(2026, 3, 25), QDate(2026, 4, 5), false, 2, 31, 47},
        {"two months for a spreadsheet", QDate(2026, 3, 25), QDate(2026, 4, 5), true, 1, 12, 53},
    };
    for (const Caso& c : casos) {
        Opciones o = opciones(c.del, c.al);
        o.desglose[GraficoGeneral::Faltas] = true;
        o.excel = c.excel;
        ASSERT_TRUE(imprimir(o, GraficoGeneral::kEdicion812)) << c.nombre;
        const QStringList l = lineasDe(1);
        ASSERT_EQ(l.size(), 1) << c.nombre; // the number on the first line only
        const QString sep = c.excel ? QStringLiteral(" ") : QStringLiteral("¦");
        if (!c.excel) {
            const QStringList x = celdas(l[0], c.primera, sep);
            EXPECT_EQ(x.size(), c.celdas + 1) << c.nombre << ": " << l[0].toStdString();
            EXPECT_EQ(x.last(), QString::number(c.lineasPorEmpleado == 1 ? c.celdas : 7)) << c.nombre;
        } else {
            EXPECT_EQ(l[0].mid(c.primera - 1, 4 * c.celdas).simplified(), QStringList(12, QStringLiteral("F")).join(QLatin1Char(' ')))
                << l[0].toStdString();
        }
        if (c.lineasPorEmpleado == 2) {
            EXPECT_FALSE(kvtest::guardarReporte(m_dir, QStringLiteral("general-812-meses.pdf")).isEmpty());
        }
        // Every line is ruled, also for a spreadsheet.
        EXPECT_FALSE(lineas().filter(QRegularExpression(QStringLiteral("^-{42}"))).isEmpty()) << c.nombre;
        // The grand total shows the first 18 day columns in the compact layout.
        const QStringList t = totales();
        ASSERT_EQ(t.size(), 1) << c.nombre;
        if (c.lineasPorEmpleado == 1) {
            EXPECT_EQ(t[0].count(QStringLiteral("¦")), 18 + 2) << t[0].toStdString();
        }
    }
    Opciones o = opciones(QDate(2026, 3, 1), QDate(2026, 3, 25));
    o.sel.adicional1 = 4;
    o.sel.adicional2 = 9;
    o.desglose[GraficoGeneral::Faltas] = true;
    ASSERT_TRUE(imprimir(o, GraficoGeneral::kEdicion812));
    EXPECT_EQ(lineasDe(1).size(), 1);
    EXPECT_TRUE(lineasDe(2).isEmpty());
    // A column per date holds at most 31 days.
    o = opciones(QDate(2026, 3, 1), QDate(2026, 4, 5));
    o.excel = true;
    EXPECT_FALSE(imprimir(o, GraficoGeneral::kEdicion812));
    EXPECT_EQ(boxes().prompts().size(), 1);
}

// The window: its own defaults, the stored marks, the exclusive pairs, and a print that hands
// the panel to the report and shows the cleaned selection again.
TEST_P(GraficoGeneralTest, Window)
{
    using kv::reports::REP_GRAFICOGRAL;
    namespace RA = RutinasAsistencia;
    RA::RegisterPut(QStringLiteral("REP_GRAFT"), QStringLiteral("1"));
    RA::RegisterPut(QStringLiteral("REP_CARACT"), QStringLiteral("1"));
    RA::RegisterPut(QStringLiteral("REP_INCOMP"), QStringLiteral("#"));
    RA::RegisterPut(QStringLiteral("REP_ESGRAF"), QStringLiteral("3"));
    empleado(4, QStringLiteral("PEREZ/LOPEZ/ANA"));
    dia(4, kLunes, Dia{800, 0, 0, 1700});
    {
        REP_GRAFICOGRAL w;
        EXPECT_EQ(w.objectName(), QStringLiteral("REP_GRAFICOGRAL"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Reporte general de movimientos"));
        for (const char* n : {"stxt(0)", "stxt(1)", "stxt(2)", "stxt(3)", "stxt(4)", "stxt(5)", "stxt(6)", "stxt(7)", "stxt(8)",
                              "nAgrupador", "nText2", "nCaracter"})
            EXPECT_NE(w.findChild<nText*>(QString::fromLatin1(n)), nullptr) << n;
        EXPECT_EQ(w.stxt(GraficoGeneral::Titulo)->Text().toString(), QStringLiteral("Reporte general de movimientos"));
        EXPECT_EQ(w.txtOrden->ListIndex(), 3);
        EXPECT_FALSE(w.nText1->isEnabled());
        GraficoGeneral::Opciones o = w.opciones();
        EXPECT_TRUE(o.turnoNomina);
        EXPECT_TRUE(o.marcaIncompleta);
        EXPECT_EQ(o.caracter, QStringLiteral("#"));
        EXPECT_FALSE(o.totales);
        EXPECT_FALSE(o.excel);
        EXPECT_EQ(o.desglose, (GraficoGeneral::Opciones{}.desglose)); // "Asistencia" alone
        EXPECT_EQ(o.sel.orden, int(GraficoGeneral::Departamental));

        w.nCheck2_Click(1);
        w.nCheck7_Click(1);
        EXPECT_FALSE(w.nCheck2[0]->Value());
        EXPECT_FALSE(w.nCheck7[0]->Value());
        o = w.opciones();
        EXPECT_TRUE(o.totales && o.excel);
        w.nCheck2_Click(0);
        w.nCheck7_Click(0);
        EXPECT_FALSE(w.nCheck2[1]->Value() || w.nCheck7[1]->Value());

        w.stxt(GraficoGeneral::Del)->setText(kLunes);
        w.stxt(GraficoGeneral::Al)->setText(kLunes.addDays(6));
        w.stxt(GraficoGeneral::Empleado)->setText(QStringLiteral("5-3, 7"));
        w.nCheck3->setValue(false);
        w.nCheck6->setValue(false);
        w.nCaracter->setText(QStringLiteral("*"));
        w.nNavigation1_Click(NavPrint);
        EXPECT_EQ(w.stxt(GraficoGeneral::Empleado)->Text().toString(), QStringLiteral("3-5,7"));
        EXPECT_EQ(lineasDe(4).size(), 1);
        EXPECT_TRUE(kv::printer().DocumentoTerminado());
        w.close();
    }
    // The marks' options are kept at closing; the order is not this window's to keep.
    EXPECT_EQ(RA::RegisterGet(QStringLiteral("REP_GRAFT")), QStringLiteral("0"));
    EXPECT_EQ(RA::RegisterGet(QStringLiteral("REP_CARACT")), QStringLiteral("0"));
    EXPECT_EQ(RA::RegisterGet(QStringLiteral("REP_INCOMP")), QStringLiteral("*"));
    EXPECT_EQ(RA::RegisterGet(QStringLiteral("REP_ESGRAF")), QStringLiteral("3"));
    REP_GRAFICOGRAL w;
    EXPECT_FALSE(w.nCheck3->Value());
    EXPECT_EQ(w.nCaracter->Text().toString(), QStringLiteral("*"));
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

// The clerk types one employee in the selection box and leaves it with Tab: the report lists him
// alone.
TEST_P(GraficoGeneralTest, WindowListsTheTypedEmployeeOnly)
{
    using kv::reports::REP_GRAFICOGRAL;
    for (long n : {3L, 4L, 5L}) {
        empleado(n, QStringLiteral("EMPLEADO/%1/X").arg(n));
        dia(n, kLunes, Dia{800, 0, 0, 1700});
    }
    REP_GRAFICOGRAL w;
    w.stxt(GraficoGeneral::Del)->setText(kLunes);
    w.stxt(GraficoGeneral::Al)->setText(kLunes.addDays(6));
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    nText* caja = w.stxt(GraficoGeneral::Empleado);
    caja->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(caja->isEditing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    w.nNavigation1_Click(NavPrint);
    EXPECT_EQ(caja->Text().toString(), QStringLiteral("4"));
    EXPECT_EQ(lineasDe(4).size(), 1);
    EXPECT_TRUE(lineasDe(3).isEmpty());
    EXPECT_TRUE(lineasDe(5).isEmpty());
    w.close();
}

KV_DB_TEST_SUITE(GraficoGeneralTest);

} // namespace grids_general
