// The weekly movements report: the day symbols, the cut-off day and its columns, overtime beyond
// what was authorised, remarks, orders and departmental pages, the account's department, the
// employees it leaves out, and its window.
#include "MarcoFixture.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/cParametrosMotor.h"
#include "reports/RegistroReports.h"
#include "reports/movements/MovimientosSemanales.h"
#include "reports/movements/REP_ESGRAFICO.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using namespace kvtest;
using kv::reports::MovimientosSemanales;
using MS = kv::reports::MovimientosSemanales;

namespace {

std::array<QString, MS::kSimbolos> semSimbolos(std::initializer_list<std::pair<int, const char*>> dados)
{
    std::array<QString, MS::kSimbolos> s{};
    for (const auto& d : dados) s[size_t(d.first)] = QString::fromUtf8(d.second);
    return s;
}

} // namespace

TEST(SemanalSimbolos, SymbolOfEachDayCode)
{
    const auto vacios = semSimbolos({});
    const auto todos = semSimbolos({{MS::Sancion, "s"}, {MS::Asistencia, "x"}, {MS::Vacacion, "v"}, {MS::Falta, "f"}, {MS::Permiso, "p"},
                                    {MS::Retardo, "r"}, {MS::Baja, "b"}, {MS::Incapacidad, "i"}, {MS::Descanso, "d"},
                                    {MS::PermisoEspecial, "e"}, {MS::DescansoLaborado, "l"}});
    const auto soloAsistencia = semSimbolos({{MS::Asistencia, "X"}});
    const auto enBlanco = semSimbolos({{MS::Falta, " "}});
    struct Caso {
        const char* codigo;
        bool trabajado, clave;
        const std::array<QString, MS::kSimbolos>* simbolos;
        const char* esperado;
    };
    const Caso casos[] = {
        // Blank boxes print the raw codes.
        {"*", false, false, &vacios, "*"}, {"F", false, false, &vacios, "F"}, {"D", false, false, &vacios, "D"},
        {"D", true, false, &vacios, "*"},   {"E", false, false, &vacios, "E"},
        {"*", false, false, &todos, "x"},  {"S", false, false, &todos, "s"}, {"V", false, false, &todos, "v"},
        {"F", false, false, &todos, "f"},  {"P", false, false, &todos, "p"}, {"R", true, false, &todos, "r"},
        {"B", false, false, &todos, "b"},  {"I", false, false, &todos, "i"}, {"E", false, false, &todos, "e"},
        {"D", false, false, &todos, "d"},  {"D", true, false, &todos, "l"},
        // A worked rest day without its own symbol takes the attendance one.
        {"D", true, false, &soloAsistencia, "X"},
        // With the permit's key the code stays.
        {"E", false, true, &todos, "E"},
        // Codes without a symbol, and a symbol blank after trimming, keep the code.
        {"N", false, false, &todos, "N"}, {"Fe", false, false, &todos, "Fe"}, {"F", false, false, &enBlanco, "F"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(MS::SeleccionaEstatus(QString::fromLatin1(c.codigo), c.trabajado, *c.simbolos, c.clave), QString::fromUtf8(c.esperado))
            << c.codigo << " worked " << c.trabajado;
}

TEST(SemanalSimbolos, WeekdayCaptionsFromTheFirstDay)
{
    EXPECT_EQ(MS::nombresDias(QDate(2026, 3, 2)), QStringLiteral(" Lun|Mar|Mie|Jue|Vie|Sab|Dom "));
    EXPECT_EQ(MS::nombresDias(QDate(2026, 3, 4)), QStringLiteral(" Mie|Jue|Vie|Sab|Dom|Lun|Mar "));
    EXPECT_EQ(MS::nombresDias(QDate(2026, 3, 8)), QStringLiteral(" Dom|Lun|Mar|Mie|Jue|Vie|Sab "));
}

namespace {

class SemanalTest : public ReporteDbTest {
protected:
    void SetUp() override
    {
        ReporteDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QString horario;
        for (int i = 0; i < 7; ++i) horario += QStringLiteral(",'0800|1700||'");
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                            "VALUES (1,'T1',0") + horario + QLatin1Char(')'));
        exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM) VALUES ('01 12', 2, 'ALMACEN')"));
        ConfigEmpresa().Leer(true);
        cParametrosMotor::olvidar();
    }
    void TearDown() override
    {
        Insta::swEmpresa = 0;
        cParametrosMotor::olvidar();
        ReporteDbTest::TearDown();
    }
    // An employee hired in 2020 with shift 1 and no rest days.
    void persona(long n, const QString& nombre, const QVariantMap& extra = {})
    {
        QVariantMap v{{QStringLiteral("MOVTOS"), QStringLiteral("A010120")}, {QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNN")}};
        for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
        empleado(n, nombre, v);
    }
    // A day row; punches as HHMM (0 none), stored with their status digit.
    void dia(long n, const QDate& d, int e1, int s2, const QVariantMap& extra = {})
    {
        QVariantMap v{{QStringLiteral("REG_FCH"), Sql::fechaParam(d)},
                      {QStringLiteral("REG_EMPCVE"), qlonglong(n)},
                      {QStringLiteral("REG_TURNO"), 1},
                      {QStringLiteral("REG_ENTRADA1"), e1 ? e1 * 10 + 1 : 0},
                      {QStringLiteral("REG_SALIDA2"), s2 ? s2 * 10 + 1 : 0}};
        for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
        QStringList cols, marks;
        QVariantList vals;
        for (auto it = v.begin(); it != v.end(); ++it) cols << it.key(), marks << QStringLiteral("?"), vals << it.value();
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             vals);
    }
    MS::Opciones opciones(const QDate& corte) const
    {
        MS::Opciones o;
        o.sel.desde = lunes;
        o.sel.hasta = lunes.addDays(6);
        o.sel.estatus = kv::reports::SeleccionReporte::Todos;
        o.corte = corte;
        return o;
    }
    // The printed lines of every page.
    QStringList lineas() const
    {
        QStringList l;
        for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
        return l;
    }
    // The employee line of n.
    QString linea(long n) const
    {
        const QRegularExpression re(QStringLiteral("^\\s*%1 \\S.*¦").arg(n));
        const QStringList l = lineas().filter(re);
        return l.size() == 1 ? l.front() : QString();
    }
    // The seven day cells of an employee's line, one character each (blank when empty).
    QString celdas(long n) const
    {
        const QString l = linea(n);
        QString s;
        for (int i = 0; i < 7; ++i) s += l.mid(50 + 4 * i, 1).leftJustified(1, QLatin1Char(' '));
        return s;
    }
    // The columns after the cells: shift, entry, minutes late, permit, AP, NA, remark.
    QStringList columnas(long n) const
    {
        QStringList c = linea(n).mid(78).split(QStringLiteral("¦"));
        for (QString& s : c) s = s.trimmed();
        if (!c.isEmpty()) c.removeFirst();
        return c;
    }
    QList<long> numeros() const
    {
        static const QRegularExpression re(QStringLiteral("^\\s*(\\d+) \\S.*¦"));
        QList<long> r;
        for (const QString& l : lineas()) {
            const auto m = re.match(l);
            if (m.hasMatch()) r << m.captured(1).toLong();
        }
        return r;
    }
    bool correr(MS::Opciones& o)
    {
        MS r;
        const bool ok = r.imprimir(o);
        m_impresos = r.impresos();
        return ok;
    }

    const QDate lunes{2026, 3, 2};
    QTemporaryDir m_dir;
    int m_impresos = 0;
};

} // namespace

TEST_P(SemanalTest, DaySymbolsCutOffAndItsColumns)
{
    persona(1, QStringLiteral("ALFA/A/A"));
    for (int i = 0; i < 4; ++i) dia(1, lunes.addDays(i), 800, 1700);
    // Late on Tuesday although on a permit; absent on Wednesday (no row); 5 minutes late on Thursday.
    persona(2, QStringLiteral("BETA/B/B"));
    dia(2, lunes, 800, 1700);
    dia(2, lunes.addDays(1), 820, 1700, {{QStringLiteral("Reg_esPer"), 1}});
    dia(2, lunes.addDays(3), 805, 1700);
    // Hired on Wednesday.
    persona(3, QStringLiteral("GAMA/G/G"), {{QStringLiteral("MOVTOS"), QStringLiteral("A040326")}});
    dia(3, lunes.addDays(2), 800, 1700);
    dia(3, lunes.addDays(3), 800, 1700);
    // No history: every day "B" and a notice.
    persona(4, QStringLiteral("DELTA/D/D"), {{QStringLiteral("MOVTOS"), QString()}});
    // Discharged before the week: left out.
    persona(5, QStringLiteral("EPSILON/E/E"), {{QStringLiteral("NVIGENTE"), 0}, {QStringLiteral("NEMPFECB"), Sql::fechaParam(QDate(2026, 2, 1))}});
    // Canteen without punches on Monday; a permit with an exit punch on Thursday.
    persona(6, QStringLiteral("ZETA/Z/Z"));
    dia(6, lunes, 0, 0, {{QStringLiteral("REG_COM1"), 2}});
    persona(7, QStringLiteral("ETA/H/H"));
    dia(7, lunes.addDays(3), 800, 1700, {{QStringLiteral("Reg_MinPer"), 90}});
    persona(8, QStringLiteral("TETA/T/T"));
    dia(8, lunes.addDays(3), 800, 1700, {{QStringLiteral("Reg_esPer"), 1}, {QStringLiteral("Reg_esVac"), 1}});

    MS::Opciones o = opciones(lunes.addDays(3)); // cut-off on Thursday
    ASSERT_TRUE(correr(o));
    const QString pdf = guardarReporte(m_dir, QStringLiteral("semanal-corte.pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(numeros(), (QList<long>{1, 2, 3, 4, 6, 7, 8}));
    // Days after the cut-off stay blank; raw codes with blank symbol boxes.
    EXPECT_EQ(celdas(1), QStringLiteral("****   ")) << linea(1).toStdString();
    EXPECT_EQ(celdas(2), QStringLiteral("*RFR   "));
    EXPECT_EQ(celdas(3), QStringLiteral("BB**   "));
    EXPECT_EQ(celdas(4), QStringLiteral("BBBB   "));
    EXPECT_EQ(boxes().prompts().filter(QStringLiteral("El empleado 4 No tiene movimiento de alta o reingreso")).size(), 1);
    // The cut-off day's shift, entry and minutes late.
    EXPECT_EQ(columnas(2).mid(0, 3), (QStringList{QStringLiteral("1"), QStringLiteral("08:05"), QStringLiteral("5")}));
    EXPECT_EQ(columnas(1).mid(0, 3), (QStringList{QStringLiteral("1"), QStringLiteral("08:00"), QStringLiteral("0")}));
    // Remarks.
    EXPECT_EQ(columnas(6).value(6), QStringLiteral("Faltó checada"));
    EXPECT_EQ(columnas(7).value(6), QStringLiteral("Error de permiso"));
    EXPECT_EQ(columnas(7).value(3), QStringLiteral("1.50"));
    EXPECT_EQ(columnas(8).value(6), QStringLiteral("Reportarse a R.H."));
    EXPECT_EQ(columnas(1).value(6), QString());
    // Header: the weekdays from Monday and the day numbers.
    const QString texto = pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Reporte de movimientos semanales del 02/03/2026 al 08/03/2026")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Observaciones")));
}

// Rest days by employee: one rests on his rotation's Wednesday (his weekly text says Sunday, a
// working day of the rotation), one on the Tuesday of his programmed week. The week reads as the
// pre-payroll pays it: no absence on either rest day.
TEST_P(SemanalTest, RestDaysOfARotationAndOfProgrammedWeeks)
{
    ajuste(QStringLiteral("TURNO_POR"), QStringLiteral("E"));
    ConfigEmpresa().Leer(true);
    cParametrosMotor::olvidar();
    calendarioRol(cnn(), 7, lunes, lunes.addDays(6), [&](const QDate& d) { return d == lunes.addDays(2); });
    persona(1, QStringLiteral("ROL/R/R"), {{QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNS")}, {QStringLiteral("NROLCVE"), 7}});
    persona(2, QStringLiteral("SEMANAS/S/S"),
            {{QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNS")}, {QStringLiteral("NDESCVARIABLE"), 1}});
    exec(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Turnos) VALUES (2, ?, 'NSNNNNN', '')"),
         {Sql::fechaParam(lunes)});
    for (int i = 0; i < 7; ++i) {
        if (i != 2) dia(1, lunes.addDays(i), 800, 1700);
        if (i != 1) dia(2, lunes.addDays(i), 800, 1700);
    }
    MS::Opciones o = opciones(lunes.addDays(6));
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(celdas(1), QStringLiteral("**D****")) << linea(1).toStdString();
    EXPECT_EQ(celdas(2), QStringLiteral("*D*****")) << linea(2).toStdString();
}

TEST_P(SemanalTest, EditionFifteenSignsAndKeepsQuietOnMissingPunches)
{
    persona(6, QStringLiteral("ZETA/Z/Z"));
    dia(6, lunes, 0, 0, {{QStringLiteral("REG_COM1"), 2}});
    struct Caso {
        int edicion;
        const char* columna;
        const char* nota;
    };
    const Caso casos[] = {{0, "Observaciones", "Faltó checada"}, {Insta::kEdicion15, "Firma", ""}, {Insta::kEdicion5, "Observaciones", ""}};
    for (const Caso& c : casos) {
        Insta::swEmpresa = c.edicion;
        MS::Opciones o = opciones(lunes);
        ASSERT_TRUE(correr(o));
        EXPECT_FALSE(kv::printer().TextoPagina(0).filter(QString::fromLatin1(c.columna)).isEmpty()) << c.edicion;
        EXPECT_EQ(columnas(6).value(6), QString::fromUtf8(c.nota)) << c.edicion;
    }
}

TEST_P(SemanalTest, AWeekFromWednesdayAndACutOffLaterThanTheWeek)
{
    const QDate miercoles = lunes.addDays(2);
    persona(1, QStringLiteral("ALFA/A/A"));
    for (int i = 0; i < 7; ++i) dia(1, miercoles.addDays(i), 800, 1700);
    MS::Opciones o = opciones(miercoles.addDays(20));
    o.sel.desde = miercoles;
    o.sel.hasta = miercoles.addDays(6);
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(celdas(1), QStringLiteral("*******"));
    const QStringList cabeza = kv::printer().TextoPagina(0);
    const QString dias = cabeza.filter(QStringLiteral("Empleado")).value(0);
    EXPECT_LT(dias.indexOf(QStringLiteral("Mie")), dias.indexOf(QStringLiteral("Jue"))) << dias.toStdString();
    EXPECT_LT(dias.indexOf(QStringLiteral("Lun")), dias.indexOf(QStringLiteral("Mar"))) << dias.toStdString();
    EXPECT_GT(dias.indexOf(QStringLiteral("Lun")), dias.indexOf(QStringLiteral("Dom"))) << dias.toStdString();
    // The last day of the week is the cut-off.
    EXPECT_EQ(columnas(1).value(1), QStringLiteral("08:00"));

    // A first date after the cut-off: a warning, nothing printed.
    o.corte = miercoles.addDays(-1);
    boxes().clear();
    EXPECT_FALSE(correr(o));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La fecha inicial del período es mayor a la fecha de corte. Por verifique.")});
}

TEST_P(SemanalTest, ChosenSymbolsAndTheFloatingRest)
{
    // The position's floating rest day: six working days a week.
    exec(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, PDIADESC, PDESCVARIABLE, PDESCFLOTANTE) VALUES (3, 'FLOTANTE', 'NNNNNNS', 0, 1)"));
    persona(1, QStringLiteral("ALFA/A/A"), {{QStringLiteral("NPUESTO_NO"), 3}});
    dia(1, lunes, 800, 1700);
    dia(1, lunes.addDays(3), 800, 1700);
    struct Caso {
        const char* falta;
        const char* celdas;
    };
    // Absent on Tuesday and Wednesday: the first absence of the week is the floating rest day and
    // prints blank, the second prints the absence; an absence symbol of its own prints always.
    const Caso casos[] = {{"", "* F*   "}, {"X", "*XX*   "}};
    for (const Caso& c : casos) {
        MS::Opciones o = opciones(lunes.addDays(3));
        o.simbolos = semSimbolos({{MS::Falta, c.falta}});
        ASSERT_TRUE(correr(o));
        EXPECT_EQ(celdas(1), QString::fromLatin1(c.celdas)) << c.falta;
    }
    // Attendance by the shift's number; the attendance symbol otherwise.
    MS::Opciones o = opciones(lunes);
    o.asistenciaTurno = true;
    o.simbolos = semSimbolos({{MS::Asistencia, "A"}});
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(celdas(1).left(1), QStringLiteral("1"));
    o.asistenciaTurno = false;
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(celdas(1).left(1), QStringLiteral("A"));
}

TEST_P(SemanalTest, OvertimeBeyondTheAuthorisedAndTheMinimumInterval)
{
    persona(1, QStringLiteral("ALFA/A/A"));
    // 1.5 h after the shift's end, 1.0 h authorised.
    dia(1, lunes, 800, 1830, {{QStringLiteral("REG_HEHORAS"), 1.0}});
    struct Caso {
        int minimo;
        const char* ap;
        const char* na;
    };
    const Caso casos[] = {{45, "1.00", "0.00"}, {30, "1.50", "0.50"}, {0, "1.50", "0.50"}};
    for (const Caso& c : casos) {
        MS::Opciones o = opciones(lunes);
        o.minimoMinutos = c.minimo;
        ASSERT_TRUE(correr(o));
        EXPECT_EQ(columnas(1).value(4), QString::fromLatin1(c.ap)) << c.minimo;
        EXPECT_EQ(columnas(1).value(5), QString::fromLatin1(c.na)) << c.minimo;
    }
}

TEST_P(SemanalTest, OrdersDepartmentsAndCounts)
{
    // Two employees of one name keep their days together in the alphabetical order.
    persona(8, QStringLiteral("PEREZ/P/P"), {{QStringLiteral("NDEP"), 2}});
    persona(9, QStringLiteral("PEREZ/P/P"));
    persona(3, QStringLiteral("ALFA/A/A"));
    persona(4, QStringLiteral("OMEGA/O/O"), {{QStringLiteral("NDEP"), 2}});
    for (long n : {8L, 9L, 3L, 4L})
        for (int i = 0; i < 3; ++i) dia(n, lunes.addDays(i), 800, 1700);
    MS::Opciones o = opciones(lunes.addDays(2));
    o.sel.orden = MS::Alfabetico;
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(numeros(), (QList<long>{3, 4, 8, 9}));
    EXPECT_EQ(celdas(8), QStringLiteral("***    "));

    // Departmental: one department per page, its count, the general count.
    o.sel.orden = MS::Departamental;
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(numeros(), (QList<long>{3, 9, 4, 8}));
    EXPECT_GE(kv::printer().Paginas(), 2);
    const QStringList pagina1 = kv::printer().TextoPagina(0), pagina2 = kv::printer().TextoPagina(1);
    EXPECT_FALSE(pagina1.filter(QStringLiteral("Total de empleados 2")).isEmpty());
    EXPECT_TRUE(pagina1.filter(QStringLiteral(" 8 ")).filter(QStringLiteral("PEREZ")).isEmpty());
    EXPECT_FALSE(pagina2.filter(QStringLiteral("Total de empleados 2")).isEmpty());
    EXPECT_FALSE(lineas().filter(QStringLiteral("Total general de empleados 4")).isEmpty());
    EXPECT_FALSE(pagina1.filter(QStringLiteral("1 1 1")).isEmpty()) << pagina1.join(QLatin1Char('\n')).toStdString();
    guardarReporte(m_dir, QStringLiteral("semanal-departamental.pdf"));
}

// The department breaks of the departmental order: the employees of each page and the count
// lines. The first department is remembered as no department at all: the next employee breaks
// the page when his department number differs, or always when employees were chosen by number.
TEST_P(SemanalTest, DepartmentBreaksAndTheirCounts)
{
    struct Persona {
        long n, nom, cc, dep;
    };
    struct Caso {
        const char* nombre;
        const char* empleados; // the employee box
        std::vector<Persona> personas;
        QList<QList<long>> paginas;
        QStringList totales;
    };
    const Caso casos[] = {
        {"a new department", "", {{1, 1, 1, 1}, {2, 1, 1, 2}}, {{1}, {2}}, {"Total general de empleados 2"}},
        {"the first department's number in another cost centre",
         "",
         {{1, 1, 1, 5}, {2, 1, 2, 5}, {3, 1, 3, 5}},
         {{1, 2}, {3}},
         {"Total de empleados 2", "Total general de empleados 3"}},
        {"a payroll alone", "", {{1, 1, 1, 1}, {2, 2, 1, 1}}, {{1, 2}}, {"Total de empleados 2"}},
        {"employees chosen by number",
         "1-3",
         {{1, 1, 1, 1}, {2, 1, 1, 1}, {3, 1, 1, 1}},
         {{1}, {2, 3}},
         {"Total de empleados 2", "Total general de empleados 3"}},
    };
    static const QRegularExpression empleado(QStringLiteral("^\\s*(\\d+) \\S.*¦")), total(QStringLiteral("Total (general )?de empleados \\d+"));
    for (const Caso& c : casos) {
        exec(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
        for (const Persona& e : c.personas)
            persona(e.n, QStringLiteral("E/E/%1").arg(e.n),
                    {{QStringLiteral("NNOMI"), qlonglong(e.nom)},
                     {QStringLiteral("NCCTO"), qlonglong(e.cc)},
                     {QStringLiteral("NDEP"), qlonglong(e.dep)}});
        MS::Opciones o = opciones(lunes);
        o.sel.orden = MS::Departamental;
        o.sel.texto(MS::Empleado) = QString::fromLatin1(c.empleados);
        ASSERT_TRUE(correr(o)) << c.nombre;
        QList<QList<long>> paginas;
        QStringList totales;
        for (int p = 0; p < kv::printer().Paginas(); ++p) {
            QList<long> numeros;
            for (const QString& l : kv::printer().TextoPagina(p)) {
                const auto m = empleado.match(l);
                if (m.hasMatch()) numeros << m.captured(1).toLong();
                const auto t = total.match(l);
                if (t.hasMatch()) totales << t.captured(0);
            }
            paginas << numeros;
        }
        EXPECT_EQ(paginas, c.paginas) << c.nombre << "\n" << lineas().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(totales, c.totales) << c.nombre;
    }
}

TEST_P(SemanalTest, TheAccountsDepartmentJoinsTheSelection)
{
    ConfigEmpresa().CCDP_FMTO = QStringLiteral("99 99");
    persona(1, QStringLiteral("ALFA/A/A"), {{QStringLiteral("NDEP"), 5}});
    persona(2, QStringLiteral("BETA/B/B"), {{QStringLiteral("NDEP"), 12}});
    persona(3, QStringLiteral("GAMA/G/G"), {{QStringLiteral("NDEP"), 112}});
    struct Caso {
        const char* cuenta;
        const char* deptos;
        const char* escrito;
        QList<long> impresos;
    };
    const Caso casos[] = {
        {"01 12", "5", "5,12", {1, 2}},
        {"01 12", "12", "12", {2}},
        {"01 12", "112", "112,12", {2, 3}}, // 112 does not hold 12
        {"01 12", "10-15", "10-15", {2}},
        {"01 12", "", "12", {2}},
        {"", "5", "5", {1}},
    };
    for (const Caso& c : casos) {
        MS::Opciones o = opciones(lunes);
        o.cuenta = QString::fromLatin1(c.cuenta);
        o.sel.texto(MS::Departamento) = QString::fromLatin1(c.deptos);
        ASSERT_TRUE(correr(o)) << c.deptos;
        EXPECT_EQ(o.sel.texto(MS::Departamento), QString::fromLatin1(c.escrito)) << c.deptos;
        EXPECT_EQ(numeros(), c.impresos) << c.deptos;
    }
    ConfigEmpresa().CCDP_FMTO = QString();
}

TEST_P(SemanalTest, EmployeesLeftOutAndARestrictedUser)
{
    persona(1, QStringLiteral("ALFA/A/A"));
    persona(2, QStringLiteral("BETA/B/B"), {{QStringLiteral("NDEP"), 2}, {QStringLiteral("NSUP1"), 3}});
    persona(3, QStringLiteral("GAMA/G/G"));
    persona(4, QStringLiteral("DELTA/D/D"), {{QStringLiteral("NNOMI"), 2}});
    persona(5, QStringLiteral("EPSILON/E/E"), {{QStringLiteral("NNOVALIDAR"), true}});
    MS::Opciones o = opciones(lunes);
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(numeros(), (QList<long>{1, 2, 3, 4, 5}));
    // Employees who need not punch are left out.
    ajuste(QStringLiteral("ID_EMPNCHK"), QStringLiteral("N"));
    ConfigEmpresa().Leer(true);
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(numeros(), (QList<long>{1, 2, 3, 4}));
    ajuste(QStringLiteral("ID_EMPNCHK"), QStringLiteral(" "));
    ConfigEmpresa().Leer(true);
    // User 3: cost centre 01 01 and payroll type 1, employee 3 (whom he may not modify) included; by
    // supervisor, the one he supervises.
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(numeros(), (QList<long>{1, 3, 5}));
    ConfigEmpresa().TIPOPERMISOS = 1;
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(numeros(), QList<long>{2});
    // A malformed box: the filter's message, nothing printed.
    ConfigEmpresa().TIPOPERMISOS = 0;
    o.sel.texto(MS::Empleado) = QStringLiteral("1,x");
    EXPECT_FALSE(correr(o));
    EXPECT_EQ(boxes().prompts().last(), kv::FiltroEmpleados::mensaje(QStringLiteral("No. de empleado")));
}

TEST_P(SemanalTest, StoredOrderMinimumIntervalAndCancel)
{
    for (long n = 1; n <= 4; ++n) persona(n, QStringLiteral("E/E/%1").arg(n));
    MS::Opciones o = opciones(lunes);
    o.sel.orden = MS::Alfabetico;
    o.ordenLeido = 1;
    o.minminLeido = 0;
    o.minimoMinutos = 45;
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_ESGRAF")), QStringLiteral("2"));
    EXPECT_EQ(ConfigEmpresa().VALOR(QStringLiteral("MINMIN")).trimmed(), QStringLiteral("45"));

    // A cancelled run stores neither and stops at the next employee; the document is handed over.
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_ESGRAF"), QStringLiteral("1"));
    o.sel.orden = MS::Numerico;
    o.ordenLeido = 2;
    o.minminLeido = 45;
    o.minimoMinutos = 30;
    QTimer::singleShot(0, [] { kv::printer().setCancelado(true); });
    MS r;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_TRUE(r.cancelado());
    EXPECT_LT(r.impresos(), 4);
    EXPECT_TRUE(kv::printer().DocumentoTerminado());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_ESGRAF")), QStringLiteral("1"));
    EXPECT_EQ(ConfigEmpresa().VALOR(QStringLiteral("MINMIN")).trimmed(), QStringLiteral("45"));
    kv::printer().setCancelado(false);
}

TEST_P(SemanalTest, TheWindow)
{
    persona(1, QStringLiteral("ALFA/A/A"));
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_ESGRAF"), QStringLiteral("3"));
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_SIM"), QStringLiteral("s,x,v"));
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_ASEMTR"), QStringLiteral("1"));
    ajuste(QStringLiteral("MINMIN"), QStringLiteral("20"));
    ConfigEmpresa().Leer(true);

    kv::Registro reg;
    kv::reports::registrar(reg);
    const mEngine::Programa* prog = mEngine::Buscar(QStringLiteral("REP_ESGRAFICO"));
    ASSERT_NE(prog, nullptr);
    std::unique_ptr<QWidget> w0(prog->crear());
    auto* w = dynamic_cast<kv::reports::REP_ESGRAFICO*>(w0.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte semanal de movimientos"));
    EXPECT_EQ(w->stxt(MS::Titulo)->Text().toString(), QStringLiteral("Reporte semanal de movimientos"));
    EXPECT_EQ(w->txtOrden->ListIndex(), 3);
    EXPECT_EQ(w->nText1->Text().toInt(), 20);
    EXPECT_EQ(w->nText2[MS::Sancion]->Text().toString(), QStringLiteral("s"));
    EXPECT_EQ(w->nText2[MS::Vacacion]->Text().toString(), QStringLiteral("v"));
    EXPECT_EQ(w->nText2[MS::Falta]->Text().toString(), QString());
    EXPECT_TRUE(w->nCheck1->Value());
    EXPECT_FALSE(w->nText2[MS::Asistencia]->isEnabled());
    // Without a current period the dates and the cut-off are today; the additional boxes stay empty.
    EXPECT_EQ(kv::reports::VentanaReporte::fechaDe(w->txtDia), QDate::currentDate());
    EXPECT_EQ(w->stxt(kv::reports::kAdicional1)->ListCount(), 0);

    // The two permit options exclude each other; the first one re-enables "Asistencia".
    w->nCheck2->setValue(true);
    w->nCheck2_Click();
    w->nCheck4->setValue(true);
    w->nCheck4_Click();
    EXPECT_FALSE(w->nCheck2->Value());
    w->nCheck1->setValue(false);
    w->nCheck1_Click();
    EXPECT_TRUE(w->nText2[MS::Asistencia]->isEnabled());

    // Preset dates from another window; the run writes the cleaned boxes back.
    EXPECT_TRUE(mEngine::Preestablecer(w, {{QStringLiteral("stxt(6)"), lunes}, {QStringLiteral("stxt(7)"), lunes.addDays(6)},
                                           {QStringLiteral("txtDia"), lunes.addDays(1)}, {QStringLiteral("stxt(1)"), QStringLiteral("3-1")}}));
    w->Combo1->setListIndex(1);
    w->nNavigation1_Click(NavPrint);
    EXPECT_EQ(w->stxt(MS::Empleado)->Text().toString(), QStringLiteral("1-3"));
    EXPECT_FALSE(lineas().filter(QStringLiteral("ALFA")).isEmpty());

    // Closing stores the checks and the symbols (the trailing comma cut).
    w->show();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_SIM")), QStringLiteral("s,x,v,,,,,,,"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_ASEMTR")), QStringLiteral("0"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_PERDCO")), QStringLiteral("1"));
}

KV_DB_TEST_SUITE(SemanalTest);
