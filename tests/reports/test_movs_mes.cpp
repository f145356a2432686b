// The monthly movements grid: the day cells and their code words, the totals per code with the
// permit and incapacity readers, the floating rest, the worked time with and without the meal,
// the printed lines, the groups of the departmental order with their per-day counts, the
// special-permit summary, the period limits, the selection and rights, and its window.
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
#include "reports/movements/MesMovimientos.h"
#include "reports/movements/REP_MESMOVTOS.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

using namespace kvtest;
using MM = kv::reports::MesMovimientos;

TEST(MesHoras, WorkedTimeOfADayWithAndWithoutTheMeal)
{
    struct Caso {
        int e1, s1, e2, s2, permiso;
        bool restar, fija;
        const char* celda;
    };
    const Caso casos[] = {
        {800, 1300, 1400, 1700, 0, false, false, "09:00 "}, // nothing taken off unless asked
        {800, 1300, 1400, 1700, 0, true, false, "08:00 "},  // the meal as punched
        {800, 1300, 1400, 1700, 0, true, true, "07:30 "},   // the company's fixed meal with meal punches
        {800, 0, 0, 1700, 0, true, true, "08:15 "},         // ... and without them
        {800, 1300, 0, 0, 0, true, true, "05:00 "},         // ending at the meal exit: no meal taken off
        {800, 0, 0, 0, 1500, true, true, "06:15 "},         // ending at a permit's start: the meal comes off
        {2200, 0, 0, 600, 0, false, false, "08:00 "},       // across midnight
        {800, 0, 0, 0, 0, true, false, "      "},           // no end
        {0, 0, 0, 1700, 0, true, false, "      "},          // no entry
    };
    const auto g = [](int hhmm) { return hhmm ? hhmm * 10 + 1 : 0; };
    for (const Caso& c : casos)
        EXPECT_EQ(MM::celdaHoras(g(c.e1), g(c.s1), g(c.e2), g(c.s2), g(c.permiso), c.restar, c.fija), QString::fromLatin1(c.celda))
            << c.e1 << "-" << c.s2 << " restar " << c.restar << " fija " << c.fija;
}

namespace {

class MesTest : public ReporteDbTest {
protected:
    void SetUp() override
    {
        ReporteDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QString horario;
        for (int i = 0; i < 7; ++i) horario += QStringLiteral(",'0800|1700||'");
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                            "VALUES (1,'T1',0") + horario + QLatin1Char(')'));
        // Position 2 rests on Sundays; position 3 has one floating rest day a week.
        exec(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, PDIADESC, PDESCVARIABLE, PDESCFLOTANTE) VALUES "
                            "(2, 'FIJO', 'NNNNNNS', 0, 0), (3, 'FLOTANTE', 'NNNNNNS', 0, 1)"));
        exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM) VALUES ('01 12', 2, 'ALMACEN')"));
        ConfigEmpresa().Leer(true);
        cParametrosMotor::olvidar();
    }
    void TearDown() override
    {
        Insta::swEmpresa = 0;
        cParametrosMotor::olvidar();
        ReporteDbTest::TearDown();
        ConfigEmpresa().PER_DESCAN.clear();
        ConfigEmpresa().RESTAMIN_COM = false;
    }

public:
    // An employee hired in 2020 with shift 1, resting on Sundays.
    void persona(long n, const QString& nombre, const QVariantMap& extra = {})
    {
        QVariantMap v{{QStringLiteral("MOVTOS"), QStringLiteral("A010120")}, {QStringLiteral("NPUESTO_NO"), 2},
                      {QStringLiteral("NPUESTO_DESC"), QStringLiteral("OPERADOR")}};
        for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
        empleado(n, nombre, v);
    }
    // A day row; punches as HHMM (0 none), stored with their status digit.
    void dia(long n, int i, int e1, int s2, const QVariantMap& extra = {})
    {
        QVariantMap v{{QStringLiteral("REG_FCH"), Sql::fechaParam(lunes.addDays(i))},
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
    void marca(long n, int i, const char* columna)
    {
        dia(n, i, 0, 0, {{QString::fromLatin1(columna), 1}});
    }
    void permiso(long n, int desde, int dias, int tipo)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO PERMISOS] (REG_EMPCVE, REG_FECHA, REG_TIPOMOVTO, REG_Dias) VALUES (?, ?, ?, ?)"),
             {qlonglong(n), Sql::fechaParam(lunes.addDays(desde)), tipo, dias});
    }
    void incapacidad(long n, int desde, int dias, int tipo)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO VACACIONES] (REG_EMPCVE, REG_FECHA, REG_FECHAAPLI, REG_TIPOMOVTO, REG_DIAS, REG_TIPOINC) "
                            "VALUES (?, ?, ?, 1, ?, ?)"),
             {qlonglong(n), Sql::fechaParam(lunes.addDays(desde)), Sql::fechaParam(lunes.addDays(desde)), dias, tipo});
    }
    MM::Opciones opciones(int dias = 14) const
    {
        MM::Opciones o;
        o.sel.desde = lunes;
        o.sel.hasta = lunes.addDays(dias - 1);
        o.sel.estatus = kv::reports::SeleccionReporte::Todos;
        o.sel.titulo = QStringLiteral("MES DE MOVIMIENTOS");
        return o;
    }
    bool correr(MM::Opciones& o)
    {
        MM r;
        const bool ok = r.imprimir(o);
        m_dias = int(o.sel.desde.daysTo(o.sel.hasta)) + 1;
        return ok;
    }
    QStringList lineas() const
    {
        QStringList l;
        for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
        return l;
    }
    // The block of employee n: line 1 and the lines below it up to the next blank line.
    QStringList bloque(long n) const
    {
        const QRegularExpression re(QStringLiteral("^\\s*\\d+ \\d{3} \\d{3}\\s+%1  \\S").arg(n));
        const QStringList l = lineas();
        for (qsizetype i = 0; i < l.size(); ++i) {
            if (!re.match(l[i]).hasMatch()) continue;
            QStringList b{l[i]};
            for (qsizetype k = i + 1; k < l.size() && k <= i + 4 && !l[k].trimmed().isEmpty() && !re.match(l[k]).hasMatch()
                                      && l[k].left(71).trimmed().isEmpty();
                 ++k)
                b << l[k];
            return b;
        }
        return {};
    }
    // The day cells of one line of a block (line 0 = line 1), trimmed, "." for a blank cell.
    QStringList celdas(long n, int linea = 0) const
    {
        const QString l = bloque(n).value(linea);
        QStringList c;
        for (int i = 0; i < m_dias; ++i) {
            const QString s = l.mid(71 + 6 * i, 6).trimmed();
            c << (s.isEmpty() ? QStringLiteral(".") : s);
        }
        return c;
    }
    // The twelve totals of employee n by code.
    QMap<QString, int> totales(long n) const
    {
        const QStringList v = bloque(n).value(0).mid(71 + 6 * m_dias).simplified().split(QLatin1Char(' '));
        static const char* const codigos[] = {"AS", "FA", "RE", "VA", "IE", "IM", "RT", "PCG", "PSG", "SA", "CHI", "ESP"};
        QMap<QString, int> t;
        for (int i = 0; i < 12; ++i) t[QString::fromLatin1(codigos[i])] = v.value(i, QStringLiteral("-1")).toInt();
        return t;
    }
    QList<long> numeros() const
    {
        static const QRegularExpression re(QStringLiteral("^\\s*\\d+ \\d{3} \\d{3}\\s+(\\d+)  \\S"));
        QList<long> r;
        for (const QString& l : lineas()) {
            const auto m = re.match(l);
            if (m.hasMatch()) r << m.captured(1).toLong();
        }
        return r;
    }
    // The per-day count rows: the counts of each and the sum.
    QStringList filasConteo() const
    {
        QStringList r;
        for (const QString& l : lineas())
            if (l.trimmed().startsWith(QLatin1String("Asistencias")) && !l.contains(QLatin1Char('='))) r << l.mid(71).simplified();
        return r;
    }

    const QDate lunes{2026, 3, 2};
    int m_dias = 14;
    QTemporaryDir m_dir;
};

} // namespace

TEST_P(MesTest, DayCellsAndTotalsByCode)
{
    persona(1, QStringLiteral("ALFA/A/A"));
    dia(1, 0, 800, 1700, {{QStringLiteral("REG_SALIDA1"), 13001}, {QStringLiteral("REG_ENTRADA2"), 14001}});
    dia(1, 1, 820, 1700);              // late
    marca(1, 2, "Reg_esVac");          // vacation
    // day 3 without a row: absence
    dia(1, 4, 0, 0);                   // a row without punches: absence
    dia(1, 5, 800, 0);                 // incomplete
    // day 6 Sunday: rest
    exec(QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion) VALUES (") + Sql::sqlDate(lunes.addDays(7)) + ", 'FIESTA')");
    marca(1, 8, "Reg_esSan");
    marca(1, 9, "Reg_esPar");
    dia(1, 10, 820, 1700, {{QStringLiteral("Reg_esVac"), 1}}); // late on vacation: counts as late
    // Discharged on day 12, after the last row: " BAJA " from then on.
    persona(2, QStringLiteral("BETA/B/B"), {{QStringLiteral("MOVTOS"), QStringLiteral("B120326A010120")}});
    dia(2, 0, 800, 1700);
    // No row at all in the period, discharged midway: inactive days stay blank, never " BAJA ".
    persona(3, QStringLiteral("GAMA/G/G"), {{QStringLiteral("MOVTOS"), QStringLiteral("B050326A010120")}});
    // Nothing but rest days and inactive days: no marked day, no block.
    persona(4, QStringLiteral("DELTA/D/D"), {{QStringLiteral("MOVTOS"), QStringLiteral("A200326")}});

    MM::Opciones o = opciones();
    o.checadasComida = true;
    ASSERT_TRUE(correr(o));
    const QString pdf = guardarReporte(m_dir, QStringLiteral("mes-celdas.pdf"));
    EXPECT_EQ(numeros(), (QList<long>{1, 2, 3}));
    EXPECT_EQ(celdas(1), (QStringList{"08:00", "08:20", "VACA", "FA", "FA", "08:00", "DES", "FES", "SAN", "FAL", "VACA", "FA", "FA", "DES"}))
        << bloque(1).join(QLatin1Char('\n')).toStdString();
    // The words go down the block; line 5 holds the worked time.
    EXPECT_EQ(celdas(1, 1).mid(2, 8), (QStringList{"CION", "L", "L", ".", "CAN", "TI", "CION", "TA"}));
    EXPECT_EQ(celdas(1, 3).mid(0, 1), QStringList{"17:00"});
    EXPECT_EQ(celdas(1, 4).mid(0, 2), (QStringList{"09:00", "08:40"}));
    const QMap<QString, int> t = totales(1);
    EXPECT_EQ(t["AS"], 4);  // two late days, the full day and the incomplete one
    EXPECT_EQ(t["RE"], 2);
    EXPECT_EQ(t["FA"], 4);
    EXPECT_EQ(t["VA"], 1);
    EXPECT_EQ(t["SA"], 2);  // a sanction and a partial absence
    EXPECT_EQ(t["CHI"], 1);
    EXPECT_EQ(celdas(2).mid(0, 1), QStringList{"08:00"});
    // Absences after his only row while active, then " BAJA "; the rest day keeps its word.
    EXPECT_EQ(celdas(2).mid(5), (QStringList{"FA", "DES", "FES", "FA", "FA", "BAJA", "BAJA", "BAJA", "DES"}));
    EXPECT_EQ(celdas(3), (QStringList{"FA", "FA", "FA", ".", ".", ".", "DES", "FES", ".", ".", ".", ".", ".", "DES"}));
    // The per-day counts: absences on days without a row.
    ASSERT_EQ(filasConteo().size(), 1);
    EXPECT_EQ(filasConteo().front(), QStringLiteral("1 2 2 2 1 1 0 0 1 1 0 1 1 0 13")) << lineas().join(QLatin1Char('\n')).toStdString();

    const QString texto = pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("MES DE MOVIMIENTOS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("del 02/Marzo/2026 al 15/Marzo/2026"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Incapacidades por riesgo de trabajo")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de movimientos")));
}

// Rest days by employee: the rotation's (Wednesdays; his weekly text's Sundays are working days
// of the rotation) and the programmed weeks' (Tuesday, then Friday) read as the pre-payroll pays
// them, never as absences.
TEST_P(MesTest, RestDaysOfARotationAndOfProgrammedWeeks)
{
    ajuste(QStringLiteral("TURNO_POR"), QStringLiteral("E"));
    ConfigEmpresa().Leer(true);
    cParametrosMotor::olvidar();
    calendarioRol(cnn(), 7, lunes, lunes.addDays(13), [](const QDate& d) { return d.dayOfWeek() == 3; });
    persona(1, QStringLiteral("ROL/R/R"), {{QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNS")}, {QStringLiteral("NROLCVE"), 7}});
    persona(2, QStringLiteral("SEMANAS/S/S"),
            {{QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNNS")}, {QStringLiteral("NDESCVARIABLE"), 1}});
    exec(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Turnos) VALUES (2, ?, 'NSNNNNN', ''), "
                        "(2, ?, 'NNNNSNN', '')"),
         {Sql::fechaParam(lunes), Sql::fechaParam(lunes.addDays(7))});
    for (int i = 0; i < 14; ++i) {
        if (i % 7 != 2) dia(1, i, 800, 1700);
        if (i != 1 && i != 11) dia(2, i, 800, 1700);
    }
    MM::Opciones o = opciones();
    ASSERT_TRUE(correr(o));
    QStringList rol(14, QStringLiteral("08:00")), semanas = rol;
    rol[2] = rol[9] = semanas[1] = semanas[11] = QStringLiteral("DES");
    EXPECT_EQ(celdas(1), rol) << bloque(1).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(celdas(2), semanas) << bloque(2).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(totales(1)["FA"], 0);
    EXPECT_EQ(totales(2)["FA"], 0);
}

TEST_P(MesTest, PermitsAndIncapacitiesCountByTheOneThatCoversTheDay)
{
    struct Caso {
        const char* nombre;
        const char* perDescan;
        std::function<void(MesTest&)> datos;
        std::map<std::string, int> esperado;
    };
    const Caso casos[] = {
        // Ten days from three days before the period: its seven days inside count once,
        // however many of them are flagged; the Sunday only with PER_DESCAN.
        {"with pay", "1",
         [](MesTest& t) {
             t.permiso(1, -3, 10, 2);
             for (int i = 0; i < 7; ++i) t.marca(1, i, "Reg_esPer");
         },
         {{"PCG", 7}, {"PSG", 0}}},
        // Without PER_DESCAN its rest days do not count, whichever flagged day reads it.
        {"with pay, rest days apart", "0",
         [](MesTest& t) {
             t.permiso(1, -3, 10, 2);
             t.marca(1, 6, "Reg_esPer"); // read on the Sunday
         },
         {{"PCG", 6}}},
        // The permit that covers the day, not the latest one starting before it; a sanction is no permit.
        {"covering, not latest", "1",
         [](MesTest& t) {
             t.permiso(1, -10, 20, 1);
             t.permiso(1, 0, 1, 2);
             t.permiso(1, 2, 1, 3);
             t.marca(1, 2, "Reg_esPer");
         },
         {{"PCG", 0}, {"PSG", 10}}},
        // A later, separate permit of the block counts too.
        {"two permits", "1",
         [](MesTest& t) {
             t.permiso(1, 1, 2, 2);
             t.permiso(1, 8, 3, 1);
             t.marca(1, 1, "Reg_esPer");
             t.marca(1, 9, "Reg_esPer");
         },
         {{"PCG", 2}, {"PSG", 3}}},
        {"incapacities", "1",
         [](MesTest& t) {
             t.incapacidad(1, 0, 2, 3);
             t.incapacidad(1, 3, 2, 1);
             t.incapacidad(1, 7, 30, 2);
             t.incapacidad(1, 11, 1, 4); // internal: no total
             for (int i : {0, 1, 3, 7, 8, 9, 11}) t.marca(1, i, "Reg_esInc");
         },
         {{"IE", 2}, {"IM", 2}, {"RT", 7}}},
    };
    for (const Caso& c : casos) {
        exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
        exec(QStringLiteral("DELETE FROM [REGISTRO PERMISOS]"));
        exec(QStringLiteral("DELETE FROM [REGISTRO VACACIONES]"));
        exec(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
        persona(1, QStringLiteral("ALFA/A/A"));
        c.datos(*this);
        ConfigEmpresa().PER_DESCAN = QString::fromLatin1(c.perDescan);
        MM::Opciones o = opciones();
        o.checadasComida = true;
        ASSERT_TRUE(correr(o)) << c.nombre;
        const QMap<QString, int> t = totales(1);
        for (const auto& [codigo, n] : c.esperado) EXPECT_EQ(t[QString::fromStdString(codigo)], n) << c.nombre << " " << codigo;
        // Permit and incapacity days never count through the day classification.
        EXPECT_EQ(t["AS"], 0) << c.nombre;
        EXPECT_EQ(t["SA"], 0) << c.nombre;
    }
    EXPECT_EQ(celdas(1).mid(0, 2), (QStringList{"INCA", "INCA"}));
    EXPECT_EQ(celdas(1, 2).mid(0, 1), QStringList{"DAD"});
}

TEST_P(MesTest, FloatingRestAndTheCustomAbsenceMark)
{
    // One floating rest day a week, counted from the period's first day: the first day without
    // punches of each seven is a rest day, the next ones are absences.
    persona(1, QStringLiteral("ALFA/A/A"), {{QStringLiteral("NPUESTO_NO"), 3}});
    dia(1, 0, 800, 1700);
    dia(1, 9, 800, 1700);
    MM::Opciones o = opciones();
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(celdas(1), (QStringList{"08:00", ".", "FA", "FA", "FA", "FA", "FA", ".", "FA", "08:00", "FA", "FA", "FA", "FA"}));
    EXPECT_EQ(totales(1)["FA"], 10);
    EXPECT_EQ(totales(1)["AS"], 2);
    // Floating-rest absences are not in the per-day counts.
    EXPECT_EQ(filasConteo().value(0).split(QLatin1Char(' ')).last(), QStringLiteral("0"));

    // A mark of its own (edition 34's "1"): absences print it and count as attendance; only line 1.
    o = opciones();
    o.marcaFalta = QStringLiteral("1");
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(celdas(1).mid(1, 3), (QStringList{".", "1", "1"}));
    EXPECT_EQ(totales(1)["FA"], 0);
    EXPECT_EQ(totales(1)["AS"], 12);
    EXPECT_EQ(bloque(1).size(), 1);
}

TEST_P(MesTest, PrintedLinesAndTheMeal)
{
    persona(1, QStringLiteral("ALFA/A/A"));
    dia(1, 0, 800, 1700, {{QStringLiteral("REG_SALIDA1"), 13001}, {QStringLiteral("REG_ENTRADA2"), 14001}});
    struct Caso {
        bool comida, restar, fija, primero;
        QStringList lineas; // first cell of each printed line
    };
    const Caso casos[] = {
        {false, false, false, false, {"08:00", "17:00", "09:00"}},
        {true, false, false, false, {"08:00", "13:00", "14:00", "17:00", "09:00"}},
        {true, true, false, false, {"08:00", "13:00", "14:00", "17:00", "08:00"}},
        {false, true, true, false, {"08:00", "17:00", "07:30"}},
        {true, true, true, true, {"08:00"}},
    };
    for (const Caso& c : casos) {
        ConfigEmpresa().RESTAMIN_COM = c.fija;
        MM::Opciones o = opciones();
        o.checadasComida = c.comida;
        o.restarComida = c.restar;
        o.soloPrimerRenglon = c.primero;
        ASSERT_TRUE(correr(o));
        QStringList primeras;
        for (int k = 0; k < bloque(1).size(); ++k) primeras << celdas(1, k).value(0);
        EXPECT_EQ(primeras, c.lineas) << c.comida << c.restar << c.fija << c.primero;
        EXPECT_EQ(kv::reports::opcionGuardada(QStringLiteral("MESMOVTO")), c.primero);
    }
    // "Totales": no employee blocks.
    MM::Opciones o = opciones();
    o.detalle = false;
    ASSERT_TRUE(correr(o));
    EXPECT_TRUE(numeros().isEmpty());
    EXPECT_EQ(filasConteo().size(), 1);
}

TEST_P(MesTest, DepartmentalGroupsAndTheirCounts)
{
    persona(1, QStringLiteral("ALFA/A/A"), {{QStringLiteral("NDEP"), 12}});
    persona(2, QStringLiteral("BETA/B/B"), {{QStringLiteral("NDEP"), 12}});
    persona(3, QStringLiteral("GAMA/G/G"), {{QStringLiteral("NDEP"), 1}});
    persona(4, QStringLiteral("DELTA/D/D"), {{QStringLiteral("NNOMI"), 2}, {QStringLiteral("NDEP"), 12}});
    for (long n : {1L, 2L, 3L, 4L})
        for (int i = 0; i < 7; ++i)
            if (!(n == 1 && i == 2) && !(n == 2 && i < 2)) dia(n, i, 800, 1700);
    MM::Opciones o = opciones(7);
    o.sel.orden = MM::Departamental;
    o.ordenLeido = 1;
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(numeros(), (QList<long>{3, 1, 2, 4}));
    // One count row per group that had marked days, and the last one.
    EXPECT_EQ(filasConteo(), (QStringList{"0 0 0 0 0 0 0 0", "1 1 1 0 0 0 0 3", "0 0 0 0 0 0 0 0"}))
        << lineas().join(QLatin1Char('\n')).toStdString();
    const QStringList l = lineas();
    EXPECT_FALSE(l.filter(QRegularExpression(QStringLiteral("^\\s*1\\s+1\\s+12\\s+PLANTA.*ALMACEN"))).isEmpty())
        << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^-{50,}$"))).size(), 6); // three headers, two rules each
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_ESGRAF")), QStringLiteral("3"));
    guardarReporte(m_dir, QStringLiteral("mes-departamental.pdf"));
}

// The group changes of the departmental order: which headings print, how many count rows, and
// whether the special-permit summary follows (marked days in the last payroll group).
TEST_P(MesTest, DepartmentalBreaksHeadingsAndCountRows)
{
    struct Persona {
        long n, nom, cc, dep;
        bool marcado; // worked every day; else hired after the period (no marked day, no block)
    };
    struct Caso {
        const char* nombre;
        std::vector<Persona> personas;
        QStringList encabezados;
        int conteos;
        bool resumen;
    };
    const Caso casos[] = {
        {"a department in two cost centres", {{1, 1, 1, 12, true}, {2, 1, 2, 12, true}}, {"1 1 12", "1 2 12"}, 2, true},
        {"a payroll with the same cost centre and department", {{1, 1, 1, 12, true}, {2, 2, 1, 12, true}}, {"1 1 12", "2 1 12"}, 2, true},
        // The closed payroll had no marked days: no count row for it, the heading still due.
        {"a payroll without marked days in between",
         {{1, 1, 1, 12, true}, {2, 2, 1, 12, false}, {3, 3, 1, 12, true}},
         {"1 1 12", "3 1 12"},
         2,
         true},
        // A cost centre without marked days keeps the department number: the heading due from
        // the start still prints over the next block.
        {"an empty cost centre first", {{1, 1, 1, 12, false}, {2, 1, 2, 12, true}}, {"1 2 12"}, 1, true},
        // The groups start as payroll, cost centre and department 0: department 0 opens nothing.
        {"department 0 first", {{1, 1, 1, 0, true}, {2, 1, 1, 5, true}}, {"1 1 5"}, 2, true},
        {"the last payroll without marked days", {{1, 1, 1, 12, true}, {2, 2, 1, 12, false}}, {"1 1 12"}, 2, false},
    };
    for (const Caso& c : casos) {
        exec(QStringLiteral("DELETE FROM [REGISTRO MOVIMIENTOS]"));
        exec(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]"));
        for (const Persona& e : c.personas) {
            persona(e.n, QStringLiteral("E/E/%1").arg(e.n),
                    {{QStringLiteral("NNOMI"), qlonglong(e.nom)},
                     {QStringLiteral("NCCTO"), qlonglong(e.cc)},
                     {QStringLiteral("NDEP"), qlonglong(e.dep)},
                     {QStringLiteral("MOVTOS"), e.marcado ? QStringLiteral("A010120") : QStringLiteral("A010426")}});
            if (e.marcado)
                for (int i = 0; i < 7; ++i) dia(e.n, i, 800, 1700);
        }
        MM::Opciones o = opciones(7);
        o.sel.orden = MM::Departamental;
        o.totalEspeciales = true;
        ASSERT_TRUE(correr(o)) << c.nombre;
        const QStringList l = lineas();
        static const QRegularExpression regla(QStringLiteral("^-{50,}$"));
        QStringList encabezados;
        for (qsizetype i = 0; i + 2 < l.size(); ++i)
            if (regla.match(l[i]).hasMatch() && regla.match(l[i + 2]).hasMatch())
                encabezados << l[i + 1].simplified().section(QLatin1Char(' '), 0, 2);
        EXPECT_EQ(encabezados, c.encabezados) << c.nombre << "\n" << l.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(filasConteo().size(), c.conteos) << c.nombre;
        EXPECT_EQ(!l.filter(QStringLiteral("Total permisos especiales: 0")).isEmpty(), c.resumen) << c.nombre;
    }
}

TEST_P(MesTest, SpecialPermitsSummary)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV) VALUES (7, 'CURSO', 5), (8, 'COMISION', 5)"));
    persona(1, QStringLiteral("ALFA/A/A"));
    for (int i : {0, 1, 2}) marca(1, i, "Reg_esPEsp");
    const auto incidencia = [this](int i, int clave) {
        exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_REG, INC_CONCVE) VALUES (1, ?, 1, ?)"),
             {Sql::fechaParam(lunes.addDays(i)), clave});
    };
    incidencia(0, 7);
    incidencia(1, 8);
    incidencia(2, 7);
    MM::Opciones o = opciones(7);
    o.checadasComida = true;
    o.totalEspeciales = true;
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(celdas(1).mid(0, 3), (QStringList{"PER", "PER", "PER"}));
    EXPECT_EQ(celdas(1, 3).mid(0, 1), QStringList{"ESP"});
    EXPECT_EQ(totales(1)["ESP"], 3);
    const QStringList l = lineas();
    EXPECT_FALSE(l.filter(QStringLiteral("Total permisos especiales: 3")).isEmpty());
    EXPECT_FALSE(l.filter(QRegularExpression(QStringLiteral("^CURSO\\s+2$"))).isEmpty()) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(l.filter(QRegularExpression(QStringLiteral("^COMISION\\s+1$"))).isEmpty());

    // One concept chosen: only its days carry the word.
    o.permisoEspecial = 8;
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(celdas(1).mid(0, 3), (QStringList{".", "PER", "."}));
    EXPECT_EQ(celdas(1, 2).mid(0, 2), (QStringList{".", "."}));
    EXPECT_EQ(totales(1)["ESP"], 1);
    EXPECT_FALSE(lineas().filter(QStringLiteral("Filtrado por permiso especial: COMISION")).isEmpty());
    EXPECT_FALSE(lineas().filter(QStringLiteral("Total permiso especial: 1")).isEmpty());
}

TEST_P(MesTest, PeriodLimits)
{
    persona(1, QStringLiteral("ALFA/A/A"));
    dia(1, 0, 800, 1700);
    // Twenty days: twenty columns, the totals right after them.
    MM::Opciones o = opciones(20);
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(celdas(1).size(), 20);
    EXPECT_EQ(totales(1)["AS"], 1);
    EXPECT_EQ(totales(1)["FA"], 17);
    // Forty days: a notice, cut to 31.
    boxes().clear();
    o = opciones(40);
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No se pueden mostrar más de 31 días en el reporte.")});
    EXPECT_EQ(o.sel.hasta, lunes.addDays(30));
    guardarReporte(m_dir, QStringLiteral("mes-31-dias.pdf"));
    EXPECT_EQ(totales(1)["FA"], 26);
    // A first date after the last: a warning, no document.
    boxes().clear();
    o = opciones();
    o.sel.hasta = lunes.addDays(-1);
    EXPECT_FALSE(correr(o));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique.")});
}

TEST_P(MesTest, SelectionAccountAndRights)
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
        {"01 12", "112", "112,12", {2, 3}}, // 112 does not hold 12
        {"01 12", "10-15", "10-15", {2}},
        {"", "5", "5", {1}},
    };
    for (const Caso& c : casos) {
        MM::Opciones o = opciones(7);
        o.cuenta = QString::fromLatin1(c.cuenta);
        o.sel.texto(MM::Departamento) = QString::fromLatin1(c.deptos);
        ASSERT_TRUE(correr(o)) << c.deptos;
        EXPECT_EQ(o.sel.texto(MM::Departamento), QString::fromLatin1(c.escrito)) << c.deptos;
        EXPECT_EQ(numeros(), c.impresos) << c.deptos;
    }
    ConfigEmpresa().CCDP_FMTO = QString();

    // Additional data: characters 1-4 hold the kind-1 code.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDATOS_ADICIONALES = '   7   2' WHERE NTRAB = 2"));
    MM::Opciones o = opciones(7);
    o.sel.adicional1 = 7;
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(numeros(), QList<long>{2});

    // A grouper: its members only, its name in the heading.
    exec(QStringLiteral("INSERT INTO [CATALOGO AGRUPADORES] (AGR_CVE, AGR_DESC) VALUES (4, 'TURNO FIJO')"));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NGRUPOS = 'NNNSN' WHERE NTRAB = 3"));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NGRUPOS = 'SSSNS' WHERE NTRAB = 1"));
    o = opciones(7);
    o.sel.agrupador = 4;
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(numeros(), QList<long>{3});
    EXPECT_FALSE(lineas().filter(QStringLiteral("Grupo: 4 - TURNO FIJO, del 02/Marzo/2026 al 08/Marzo/2026")).isEmpty());

    // User 3: cost centre 01 01 and payroll type 1, employee 3 (whom he may not modify) included; by
    // supervisor, the one he supervises.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDEP = 1 WHERE NTRAB IN (1, 3)"));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NSUP1 = 3 WHERE NTRAB = 2"));
    persona(4, QStringLiteral("DELTA/D/D"), {{QStringLiteral("NNOMI"), 2}});
    o = opciones(7);
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(numeros(), (QList<long>{1, 2, 3, 4}));
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(numeros(), (QList<long>{1, 3}));
    ConfigEmpresa().TIPOPERMISOS = 1;
    ASSERT_TRUE(correr(o));
    EXPECT_EQ(numeros(), QList<long>{2});
    ConfigEmpresa().TIPOPERMISOS = 0;
    // A malformed box: the filter's message, nothing printed.
    o.sel.texto(MM::Empleado) = QStringLiteral("1,x");
    EXPECT_FALSE(correr(o));
    EXPECT_EQ(boxes().prompts().last(), kv::FiltroEmpleados::mensaje(QStringLiteral("No. de empleado")));
}

TEST_P(MesTest, CancelStopsAtTheNextEmployee)
{
    for (long n = 1; n <= 4; ++n) persona(n, QStringLiteral("E/E/%1").arg(n));
    MM::Opciones o = opciones(7);
    o.sel.orden = MM::Alfabetico;
    o.ordenLeido = 1;
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_ESGRAF"), QStringLiteral("1"));
    QTimer::singleShot(0, [] { kv::printer().setCancelado(true); });
    MM r;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_TRUE(r.cancelado());
    EXPECT_LT(r.impresos(), 4);
    EXPECT_TRUE(kv::printer().DocumentoTerminado());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_ESGRAF")), QStringLiteral("1"));
    kv::printer().setCancelado(false);
}

TEST_P(MesTest, TheWindow)
{
    persona(1, QStringLiteral("ALFA/A/A"));
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_ESGRAF"), QStringLiteral("2"));
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_COMIDA"), QStringLiteral("1"));
    RutinasAsistencia::RegisterPut(QStringLiteral("MESMOVTO"), QStringLiteral("1"));
    Insta::swEmpresa = Insta::kEdicion34;

    kv::Registro reg;
    kv::reports::registrar(reg);
    const mEngine::Programa* prog = mEngine::Buscar(QStringLiteral("REP_MESMOVTOS"));
    ASSERT_NE(prog, nullptr);
    std::unique_ptr<QWidget> w0(prog->crear());
    auto* w = dynamic_cast<kv::reports::REP_MESMOVTOS*>(w0.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte general de movimientos."));
    EXPECT_EQ(w->stxt(MM::Titulo)->Text().toString(), QStringLiteral("MES DE MOVIMIENTOS"));
    EXPECT_EQ(w->txtOrden->ListIndex(), 2);
    EXPECT_EQ(w->Combo1->ListIndex(), 2);
    EXPECT_EQ(w->nCaracter->Text().toString(), QStringLiteral("1"));
    EXPECT_TRUE(w->nCheck1->Value());
    EXPECT_TRUE(w->nCheck7->Value());
    EXPECT_FALSE(w->nCheck6->Value());
    EXPECT_TRUE(w->nCheck2[0]->Value());
    w->nCheck2[1]->setValue(true);
    w->nCheck2_Click(1);
    EXPECT_FALSE(w->nCheck2[0]->Value());
    w->nCheck2_Click(0);

    // Preset dates; a period too long is cut and shown; the run stores MESMOVTO.
    EXPECT_TRUE(mEngine::Preestablecer(w, {{QStringLiteral("stxt(6)"), lunes}, {QStringLiteral("stxt(7)"), lunes.addDays(40)},
                                           {QStringLiteral("stxt(1)"), QStringLiteral("3-1")}}));
    w->nCheck7->setValue(false);
    w->nCheck6->setValue(true);
    w->nNavigation1_Click(NavPrint);
    EXPECT_EQ(w->stxt(MM::Empleado)->Text().toString(), QStringLiteral("1-3"));
    EXPECT_EQ(kv::reports::VentanaReporte::fechaDe(w->stxt(MM::Hasta)), lunes.addDays(30));
    EXPECT_FALSE(lineas().filter(QStringLiteral("ALFA")).isEmpty());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("MESMOVTO")), QStringLiteral("0"));

    w->show();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_RESTAR")), QStringLiteral("1"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_COMIDA")), QStringLiteral("1"));
}

KV_DB_TEST_SUITE(MesTest);
