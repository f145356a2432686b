// The week's movements grid on both engines, from day rows the tests write: the day cells with
// punches and status words, the gaps, the 30-day cut, the error listing, the receipt with its
// counts and the employee's own cost centre, inactive days, the departmental groups, edition
// 123's cells and totals, a restricted user, the stored options and the window.
#include "common/PdfText.h"
#include "test_horas_fixture.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/Registro.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "reports/RegistroReports.h"
#include "reports/movements/MovimientosGrid.h"
#include "reports/movements/REP_MOVIMIENTOS.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace movs_semanal_grid {

using kv::reports::MovimientosGrid;
namespace layoutM = kv::reports::layoutM;

TEST(MovSemGridRanuras, ElEstatusLlenaLasRanurasVacias)
{
    struct Caso {
        const char* nombre;
        std::array<const char*, 5> checadas;
        const char* estatus;
        std::array<const char*, 5> esperado;
    };
    const Caso casos[] = {
        {"falta sin checadas", {"", "", "", "", ""}, "Falta", {"Falta", "Falta", "Falta", "Falta", ""}},
        {"descanso sin checadas", {"", "", "", "", ""}, "Descanso", {"Desca", "nso", "Desca", "nso", ""}},
        {"solo la entrada", {"08:00", "", "", "", ""}, "Falta", {"08:00", "Falta", "Falta", "Falta", ""}},
        {"sin salida a comer", {"08:00", "", "14:00", "17:00", ""}, "Falta Parc", {"08:00", "Falta", "14:00", "17:00", ""}},
        {"dia trabajado", {"08:00", "", "", "17:00", ""}, "", {"08:00", "", "", "17:00", ""}},
        {"permiso por horas", {"08:00", "", "", "", "12:00"}, "Permiso", {"08:00", "Permi", "so", "Permi", "12:00"}},
        {"palabra larga", {"", "", "", "", ""}, "Vacaciones", {"Vacac", "iones", "Vacac", "iones", ""}},
    };
    for (const Caso& c : casos) {
        std::array<QString, 5> r;
        for (size_t i = 0; i < 5; ++i) r[i] = QString::fromLatin1(c.checadas[i]);
        MovimientosGrid::llenaRanuras(r, QString::fromUtf8(c.estatus));
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(r[i].size(), 5) << c.nombre << " slot " << i;
            EXPECT_EQ(r[i].trimmed(), QString::fromLatin1(c.esperado[i])) << c.nombre << " slot " << i;
        }
    }
}

TEST(MovSemGridOpciones, ClaveREP_MOVSEM)
{
    struct Caso {
        const char* valor;
        int orden;
        bool sinChecada, recibo;
    };
    const Caso casos[] = {
        {"", 2, false, true},        // nothing stored: the window's values stay
        {"3", 2, false, true},       // no "|": the same
        {"3|1", 3, true, true},      // no third part: the receipt stays
        {"2|0|1", 2, false, true},
        {"1|1|0", 1, true, false},
        {"0|0|1", 1, true, false},   // a zero order: the defaults
        {"9|0|1", 1, true, false},   // an order beyond the list: the same
    };
    for (const Caso& c : casos) {
        MovimientosGrid::Opciones o;
        o.sel.orden = 2;
        o.sinChecada = false;
        o.recibo = true;
        MovimientosGrid::leeOpciones(QString::fromLatin1(c.valor), o);
        EXPECT_EQ(o.sel.orden, c.orden) << c.valor;
        EXPECT_EQ(o.sinChecada, c.sinChecada) << c.valor;
        EXPECT_EQ(o.recibo, c.recibo) << c.valor;
    }
    MovimientosGrid::Opciones o;
    o.sel.orden = 3;
    o.sinChecada = false;
    o.recibo = true;
    EXPECT_EQ(MovimientosGrid::claveOpciones(o), QStringLiteral("3|0|1"));
}

TEST(MovSemGridOpciones, DiasDesdeElPrimero)
{
    EXPECT_EQ(MovimientosGrid::nombresDias(QDate(2026, 3, 4), 12).left(36), QStringLiteral("Miércoles   Jueves      Viernes     "));
    EXPECT_EQ(MovimientosGrid::nombresDias(QDate(2026, 3, 8), 25).size(), 175);
    EXPECT_TRUE(MovimientosGrid::nombresDias(QDate(2026, 3, 8), 25).startsWith(QStringLiteral("Domingo ")));
}

const QDate kMgLunes(2026, 3, 2);

// Employees 1 (cost centre 1, department 1), 2 (1, 2) and 4 (2, 1) from the fixture, resting on
// weekends; shift 1 from 08:00 to 17:00 without a meal.
class MovsSemanalGrid : public kvtest::HorasDbTest {
protected:
    QTemporaryDir m_dir;
    int m_empleados = 0, m_errores = 0;

    void SetUp() override
    {
        kvtest::HorasDbTest::SetUp();
        if (IsSkipped()) return;
        exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM) VALUES ('01 01', 2, 'ENSAMBLE')"));
        exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM) VALUES ('02 01', 2, 'PINTURA')"));
    }
    void TearDown() override
    {
        Insta::swEmpresa = 0;
        kvtest::HorasDbTest::TearDown();
    }
    // A day row: day from kMgLunes, punches "hh:mm" ("" none): entry, meal exit, meal return, exit.
    void fila(long n, int dia, const char* e1, const char* s2, const char* s1 = "", const char* e2 = "")
    {
        const auto g = [](const char* t) {
            const QString s = QString::fromLatin1(t);
            return s.isEmpty() ? 0 : (s.left(2).toInt() * 100 + s.mid(3, 2).toInt()) * 10 + 1;
        };
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_CCTO, REG_DEPTO, REG_ENTRADA1, "
                            "REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2) VALUES (?, ?, 1, 1, 1, ?, ?, ?, ?)"),
             {Sql::fechaParam(kMgLunes.addDays(dia)), qlonglong(n), g(e1), g(s1), g(e2), g(s2)});
    }
    MovimientosGrid::Opciones opciones(const char* empleados = "1", int dias = 6)
    {
        MovimientosGrid::Opciones o;
        o.sel.desde = kMgLunes;
        o.sel.hasta = kMgLunes.addDays(dias);
        o.sel.estatus = kv::reports::SeleccionReporte::Todos;
        o.sel.texto(layoutM::Empleado) = QString::fromLatin1(empleados);
        return o;
    }
    QString correr(MovimientosGrid::Opciones& o, bool angosto = false, bool* ok = nullptr)
    {
        MovimientosGrid g;
        const bool r = angosto ? g.Reporte3Edicion123(o) : g.Reporte3(o);
        if (ok) *ok = r;
        m_empleados = g.empleados();
        m_errores = g.errores();
        if (!r) return QString();
        return textoPdf(m_dir);
    }
    // The printed lines of every page, as laid out.
    static QStringList lineas()
    {
        QStringList r;
        for (int i = 0; i < kv::printer().Paginas(); ++i) r << kv::printer().TextoPagina(i);
        return r;
    }
    // The seven day cells of the employee's row.
    static QStringList celdas(const QString& nombre, int ancho = 25)
    {
        for (const QString& l : lineas()) {
            if (!l.contains(nombre)) continue;
            QStringList c;
            for (int i = 0; i < 7; ++i) c << l.mid(39 + i * ancho, ancho).simplified();
            return c;
        }
        return {};
    }
    static QStringList lineasCon(const QString& texto, const QString& parte)
    {
        QStringList r;
        for (const QString& l : texto.split(QLatin1Char('\n')))
            if (l.simplified().contains(parte)) r << l.simplified();
        return r;
    }
};

TEST_P(MovsSemanalGrid, CeldasHuecosYRenglonesSinChecada)
{
    // Monday worked, Thursday without punches; nothing else. Employee 2 has no day row.
    fila(1, 0, "08:00", "17:00");
    fila(1, 3, "", "");
    auto o = opciones("1,2");
    QString t = correr(o);
    EXPECT_EQ(celdas(QStringLiteral("PEREZ LUIS")),
              (QStringList{QStringLiteral("08:00 17:00"), QString(), QString(), QStringLiteral("Falta Falta Falta Falta"), QString(),
                           QString(), QString()}));
    // Employee 2 stands with number and name only.
    EXPECT_TRUE(t.contains(QStringLiteral("GOMEZ ANA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total Empleados 2")));
    EXPECT_TRUE(t.contains(QStringLiteral("Lunes")));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_MOVSEM")), QStringLiteral("1|1|0"));

    o.sinChecada = false;
    t = correr(o);
    EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total Empleados 1")));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_MOVSEM")), QStringLiteral("1|0|0"));
}

TEST_P(MovsSemanalGrid, DescansoYUnaSemanaDesdeMiercoles)
{
    // From Wednesday: Saturday is a rest day without punches, Sunday a worked rest day.
    fila(1, 5, "", "");
    fila(1, 6, "09:00", "13:00");
    auto o = opciones("1");
    o.sel.desde = kMgLunes.addDays(2);
    o.sel.hasta = kMgLunes.addDays(8);
    correr(o);
    const QStringList c = celdas(QStringLiteral("PEREZ LUIS"));
    ASSERT_EQ(c.size(), 7);
    EXPECT_EQ(c[3], QStringLiteral("Desca nso Desca nso"));
    EXPECT_EQ(c[4], QStringLiteral("09:00 Desca nso 13:00"));
    EXPECT_TRUE(lineas().join(QLatin1Char('\n')).contains(QStringLiteral("Miércoles")));
}

TEST_P(MovsSemanalGrid, CincoDiasCincoCeldas)
{
    for (int d = 0; d < 7; ++d) fila(1, d, "08:00", "17:00");
    auto o = opciones("1", 4);
    correr(o);
    const QStringList c = celdas(QStringLiteral("PEREZ LUIS"));
    ASSERT_EQ(c.size(), 7);
    for (int d = 0; d < 5; ++d) EXPECT_EQ(c[d], QStringLiteral("08:00 17:00")) << d;
    EXPECT_TRUE(c[5].isEmpty());
    EXPECT_TRUE(c[6].isEmpty());
}

TEST_P(MovsSemanalGrid, DescansoFlotanteConvierteLaPrimeraFalta)
{
    // One floating rest day a week: Monday's absence becomes the rest, Tuesday's stays.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDIASDESC = 'NNNNNNS', NDESCFLOTANTE = 1 WHERE NTRAB = 1"));
    fila(1, 0, "", "");
    fila(1, 1, "", "");
    fila(1, 2, "08:00", "17:00");
    auto o = opciones("1");
    correr(o);
    const QStringList c = celdas(QStringLiteral("PEREZ LUIS"));
    ASSERT_EQ(c.size(), 7);
    EXPECT_EQ(c[0], QStringLiteral("Desca nso Desca nso"));
    EXPECT_EQ(c[1], QStringLiteral("Falta Falta Falta Falta"));
    // The receipt counts the rest day as no absence.
    o.recibo = true;
    const QString t = correr(o);
    EXPECT_EQ(lineasCon(t, QStringLiteral("Faltas(S) : 1")).size(), 1) << t.toStdString();
}

TEST_P(MovsSemanalGrid, DescansoDeSuRolDeTurnos)
{
    // Employee 1 follows rotation 7, which rests on Tuesday: his Tuesday without punches is a
    // rest day, and Saturday, a rest day of his weekly mask, is an absence.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NROLCVE = 7 WHERE NTRAB = 1"));
    for (int d = 0; d < 7; ++d)
        exec(QStringLiteral("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve, Rol_Fecha, Rol_EmpCve, Rol_Desc) VALUES (7, ?, 0, ?)"),
             {Sql::fechaParam(kMgLunes.addDays(d)), d == 1 || d == 6});
    fila(1, 1, "", "");
    fila(1, 5, "", "");
    auto o = opciones("1");
    correr(o);
    const QStringList c = celdas(QStringLiteral("PEREZ LUIS"));
    ASSERT_EQ(c.size(), 7);
    EXPECT_EQ(c[1], QStringLiteral("Desca nso Desca nso"));
    EXPECT_EQ(c[5], QStringLiteral("Falta Falta Falta Falta"));
}

TEST_P(MovsSemanalGrid, CanceladoTerminaElDocumento)
{
    for (long n : {1L, 2L, 4L}) fila(n, 0, "08:00", "17:00");
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_MOVSEM"), QStringLiteral("3|0|1"));
    auto o = opciones("");
    QTimer::singleShot(0, [] { kv::printer().setCancelado(true); });
    MovimientosGrid g;
    EXPECT_TRUE(g.Reporte3(o));
    EXPECT_LT(g.empleados(), 3);
    EXPECT_TRUE(kv::printer().DocumentoTerminado());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_MOVSEM")), QStringLiteral("1|1|0"));
    kv::printer().setCancelado(false);
    // The next run starts clear.
    EXPECT_TRUE(g.Reporte3(o));
    EXPECT_EQ(g.empleados(), 3);
}

TEST_P(MovsSemanalGrid, TurnoDeRegistroYTurnoDeNomina)
{
    turno(2, QStringLiteral("1400|2200||"));
    fila(1, 0, "08:00", "17:00");
    fila(1, 1, "14:00", "22:00");
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_TURNO = 2 WHERE REG_EMPCVE = 1 AND REG_FCH = ?"),
         {Sql::fechaParam(kMgLunes.addDays(1))});
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTURNONOMI = 5 WHERE NTRAB = 2"));
    // The recorded shift narrows the day rows: Monday's row is left out, its cell blank.
    auto o = opciones("1");
    o.sel.texto(layoutM::TurnoRegistro) = QStringLiteral("2");
    correr(o);
    const QStringList c = celdas(QStringLiteral("PEREZ LUIS"));
    ASSERT_EQ(c.size(), 7);
    EXPECT_TRUE(c[0].isEmpty());
    EXPECT_EQ(c[1], QStringLiteral("14:00 22:00"));

    // The shift box reads the payroll shift when asked.
    o = opciones("");
    o.sel.texto(layoutM::Turno) = QStringLiteral("5");
    o.turnoNomina = true;
    QString t = correr(o);
    EXPECT_TRUE(t.contains(QStringLiteral("GOMEZ ANA")));
    EXPECT_FALSE(t.contains(QStringLiteral("PEREZ LUIS")));
    o.turnoNomina = false;
    EXPECT_EQ(correr(o).count(QStringLiteral("GOMEZ ANA")), 0);

    // A malformed recorded-shift text is refused before anything prints.
    boxes().clear();
    o = opciones("1");
    o.sel.texto(layoutM::TurnoRegistro) = QStringLiteral("2;x");
    bool ok = true;
    correr(o, false, &ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts()[0], kv::FiltroEmpleados::mensaje(QStringLiteral("Turno de registro")));
}

TEST_P(MovsSemanalGrid, OrdenAlfabeticoNoMezclaHomonimos)
{
    // Two employees of one name, and one who sorts first.
    empleado(8, "PEREZ/LUIS", 1, 1, 9);
    empleado(9, "ALBA/ZOE", 1, 1, 9);
    for (long n : {1L, 8L, 9L}) {
        fila(n, 0, "08:00", "17:00");
        fila(n, 1, "08:00", "17:00");
    }
    auto o = opciones("1,8,9");
    o.sel.orden = MovimientosGrid::Alfabetico;
    correr(o);
    EXPECT_EQ(m_empleados, 3);
    QStringList filas;
    for (const QString& l : lineas())
        if (l.contains(QStringLiteral("PEREZ LUIS")) || l.contains(QStringLiteral("ALBA ZOE"))) filas << l.left(39).simplified();
    EXPECT_EQ(filas, (QStringList{QStringLiteral("9 ALBA ZOE"), QStringLiteral("1 PEREZ LUIS"), QStringLiteral("8 PEREZ LUIS")}));
}

TEST_P(MovsSemanalGrid, PeriodoCortadoATreintaDias)
{
    boxes().clear();
    fila(1, 0, "08:00", "17:00");
    auto o = opciones("1");
    o.sel.desde = QDate(2026, 3, 1);
    o.sel.hasta = QDate(2026, 4, 5);
    MovimientosGrid g;
    ASSERT_TRUE(g.Reporte3(o));
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts()[0], QStringLiteral("No se pueden mostrar más de 30 días en el reporte. Elija período."));
    EXPECT_EQ(g.hasta(), QDate(2026, 3, 31));
    const QString t = textoPdf(m_dir);
    EXPECT_TRUE(t.contains(QStringLiteral("al ") + RutinasAsistencia::Date2Str(QDate(2026, 3, 31), 12)));

    // A reversed period stops with its message.
    boxes().clear();
    o.sel.desde = QDate(2026, 3, 9);
    o.sel.hasta = QDate(2026, 3, 2);
    EXPECT_FALSE(g.Reporte3(o));
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts()[0], QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."));
}

TEST_P(MovsSemanalGrid, SoloErroresDejaCadaDiaEnSuColumna)
{
    // Monday lacks the exit, Tuesday is whole, Wednesday has the exit only: Tuesday stays blank
    // and Wednesday's error stands under Wednesday.
    fila(1, 0, "08:00", "");
    fila(1, 1, "08:00", "17:00");
    fila(1, 2, "", "17:00");
    // Employee 2's week is whole: he is not listed.
    fila(2, 0, "08:00", "17:00");
    auto o = opciones("1,2");
    o.soloErrores = true;
    const QString t = correr(o);
    EXPECT_EQ(m_errores, 2);
    const QStringList c = celdas(QStringLiteral("PEREZ LUIS"));
    ASSERT_EQ(c.size(), 7);
    EXPECT_TRUE(c[0].startsWith(QStringLiteral("08:00"))) << c[0].toStdString();
    EXPECT_TRUE(c[1].isEmpty()) << c[1].toStdString();
    EXPECT_TRUE(c[2].endsWith(QStringLiteral("17:00"))) << c[2].toStdString();
    EXPECT_TRUE(c[3].isEmpty());
    EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total de errores: 2")));
    // Each punch stands under the name of its slot: the lone exit under "Sal.", the entry under "Ent.".
    QString fila, ranuras;
    for (const QString& l : lineas()) {
        if (l.contains(QStringLiteral("PEREZ LUIS"))) fila = l;
        if (l.contains(QStringLiteral("Sal.C"))) ranuras = l;
    }
    ASSERT_FALSE(ranuras.isEmpty());
    EXPECT_EQ(ranuras.count(QStringLiteral("Ent.  Sal.C Ent.C Sal.")), 7); // one per day cell
    EXPECT_EQ(ranuras.mid(int(fila.indexOf(QStringLiteral("08:00"))), 5).trimmed(), QStringLiteral("Ent."));
    EXPECT_EQ(ranuras.mid(int(fila.indexOf(QStringLiteral("17:00"))), 5).trimmed(), QStringLiteral("Sal."));

    // No error day: no count line.
    o.sel.texto(layoutM::Empleado) = QStringLiteral("2");
    EXPECT_FALSE(correr(o).contains(QStringLiteral("Total de errores")));
    EXPECT_EQ(m_errores, 0);
}

TEST_P(MovsSemanalGrid, ReciboConSuCentroDeCostoYSusCuentas)
{
    // Ten days: Monday to Friday worked, the weekend without rows, Monday and Tuesday worked,
    // Wednesday without punches.
    for (long n : {1L, 4L})
        for (int d : {0, 1, 2, 3, 4, 7, 8}) fila(n, d, "08:00", "17:00");
    fila(1, 9, "", "");
    fila(4, 9, "", "");
    auto o = opciones("1,4", 9);
    o.recibo = true;
    const QString t = correr(o);
    EXPECT_EQ(m_empleados, 2);
    EXPECT_EQ(kv::printer().Paginas(), 2);
    // Each receipt names its employee's own cost centre and department.
    const QStringList uno = kv::printer().TextoPagina(0), dos = kv::printer().TextoPagina(1);
    EXPECT_FALSE(uno.filter(QStringLiteral("0001 0001 ENSAMBLE")).isEmpty()) << uno.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(dos.filter(QStringLiteral("0002 0001 PINTURA")).isEmpty()) << dos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dos.filter(QStringLiteral("ENSAMBLE")).isEmpty());
    // All ten days count; only seven cells print.
    EXPECT_EQ(lineasCon(t, QStringLiteral("Días lab.")).size(), 2);
    for (const QString& l : lineasCon(t, QStringLiteral("Días lab."))) {
        EXPECT_TRUE(l.contains(QStringLiteral("Días lab. : 7"))) << l.toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("Faltas(S) : 1"))) << l.toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("FIRMA DE CONFORMIDAD")));
    }
    EXPECT_FALSE(t.contains(QStringLiteral("Falta Falta")));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_MOVSEM")), QStringLiteral("1|1|1"));
}

TEST_P(MovsSemanalGrid, DiasSinAltaDicenBaja)
{
    // Hired on Wednesday; Monday and Tuesday have day rows all the same, Monday after an absence
    // of employee 1 printed just before.
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NCCTO, NDEP, NNOMI, NTURNO, NDIASDESC, MOVTOS, "
                        "NSUP1, NNOVALIDAR, NGRUPOS) VALUES (5, 'LARA/SOL', 1, 1, 1, 1, 1, 'NNNNNSS', ?, 9, 0, 'SN')"),
         {QStringLiteral("A040326") + QString(17, QLatin1Char(' '))});
    fila(1, 4, "", "");
    fila(5, 0, "", "");
    fila(5, 1, "08:00", "17:00");
    fila(5, 2, "08:00", "17:00");
    auto o = opciones("1,5");
    correr(o);
    const QStringList c = celdas(QStringLiteral("LARA SOL"));
    ASSERT_EQ(c.size(), 7);
    EXPECT_EQ(c[0], QStringLiteral("Baja Baja Baja Baja"));
    EXPECT_EQ(c[1], QStringLiteral("08:00 Baja Baja 17:00"));
    EXPECT_EQ(c[2], QStringLiteral("08:00 17:00"));
}

TEST_P(MovsSemanalGrid, Edicion20ReciboUnRenglonPorDia)
{
    Insta::swEmpresa = Insta::kEdicion20;
    // Employee 5 is hired on Wednesday; employee 1, without rest days, works Monday and Saturday
    // and misses Tuesday.
    exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NCCTO, NDEP, NNOMI, NTURNO, NDIASDESC, MOVTOS, "
                        "NSUP1, NNOVALIDAR, NGRUPOS) VALUES (5, 'LARA/SOL', 1, 1, 1, 1, 1, 'NNNNNSS', ?, 9, 0, 'SN')"),
         {QStringLiteral("A040326") + QString(17, QLatin1Char(' '))});
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDIASDESC = 'NNNNNNN' WHERE NTRAB = 1"));
    fila(1, 0, "08:00", "17:00");
    fila(1, 1, "", "");
    fila(1, 5, "09:00", "13:00");
    fila(5, 0, "", "");
    auto o = opciones("1,5");
    o.recibo = true;
    const QString t = correr(o);
    const auto fecha = [](int d) { return RutinasAsistencia::Date2Str(kMgLunes.addDays(d), 15); };
    const QStringList uno = kv::printer().TextoPagina(0), cinco = kv::printer().TextoPagina(1);
    ASSERT_EQ(uno.filter(fecha(0)).size(), 1);
    EXPECT_EQ(uno.filter(fecha(0))[0].simplified(), fecha(0) + QStringLiteral(" 08:00 17:00"));
    EXPECT_EQ(uno.filter(fecha(1)).size(), 1);
    EXPECT_TRUE(uno.filter(fecha(5)).isEmpty()); // the weekend gets no line
    EXPECT_EQ(cinco.filter(fecha(0)).value(0).simplified(), QStringLiteral("Baja ") + fecha(0));
    // Saturday is not counted as a day worked.
    EXPECT_EQ(lineasCon(t, QStringLiteral("Días lab. : 1")).size(), 1) << t.toStdString();
    EXPECT_EQ(lineasCon(t, QStringLiteral("Faltas(S) : 1")).size(), 1) << t.toStdString();
}

TEST_P(MovsSemanalGrid, SinHistoriaTodosLosDiasSonBaja)
{
    // Without a hire movement every day is inactive; ticking "No volver a mostrar este mensaje"
    // silences the rest of the run.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET MOVTOS = '' WHERE NTRAB IN (1, 2, 4)"));
    for (long n : {1L, 2L, 4L}) fila(n, 0, "", "");
    boxes().clear();
    boxes().queue(kv::vbNoMostrar);
    auto o = opciones("");
    correr(o);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts()[0], QStringLiteral("El empleado 1 No tiene movimiento de alta o reingreso, por favor verifique"));
    for (const char* nombre : {"PEREZ LUIS", "GOMEZ ANA", "DIAZ EVA"})
        EXPECT_EQ(celdas(QString::fromLatin1(nombre)).value(0), QStringLiteral("Baja Baja Baja Baja")) << nombre;
    EXPECT_EQ(m_empleados, 3);
}

TEST_P(MovsSemanalGrid, GruposDepartamentalesYSusTotales)
{
    // Employee 3 joins employee 1 in department 1 of cost centre 1.
    empleado(3, "ROJO/PIA", 1, 1, 9);
    for (long n : {1L, 2L, 3L, 4L}) fila(n, 0, "08:00", "17:00");
    auto o = opciones("");
    o.sel.orden = MovimientosGrid::Departamental;
    const QString t = correr(o);
    const QStringList l = lineas();
    EXPECT_EQ(l.filter(QStringLiteral("0001 0001 0001  ENSAMBLE")).size(), 1);
    EXPECT_EQ(l.filter(QStringLiteral("0001 0001 0002")).size(), 1);
    EXPECT_EQ(l.filter(QStringLiteral("0001 0002 0001  PINTURA")).size(), 1);
    // Department 1 has two employees, department 2 one: one department total only.
    const QStringList depto = lineasCon(t, QStringLiteral("Total Departamento"));
    ASSERT_EQ(depto.size(), 1);
    EXPECT_TRUE(depto[0].endsWith(QStringLiteral(" 2")));
    const QStringList cc = lineasCon(t, QStringLiteral("Total Centro de costo"));
    ASSERT_EQ(cc.size(), 1); // cost centre 2 has one employee
    EXPECT_TRUE(cc[0].endsWith(QStringLiteral(" 3")));
    const QStringList nomina = lineasCon(t, QStringLiteral("Total Nómina"));
    ASSERT_EQ(nomina.size(), 1);
    EXPECT_TRUE(nomina[0].endsWith(QStringLiteral(" 4")));
    EXPECT_FALSE(t.contains(QStringLiteral("Total Empleados")));
    // The group header stands before its first employee.
    const int ensamble = int(l.indexOf(l.filter(QStringLiteral("ENSAMBLE")).value(0)));
    const int perez = int(l.indexOf(l.filter(QStringLiteral("PEREZ LUIS")).value(0)));
    EXPECT_LT(ensamble, perez);

    // The error listing opens only the groups of its error days.
    fila(1, 1, "08:00", "");
    o.soloErrores = true;
    correr(o);
    EXPECT_EQ(m_errores, 1);
    EXPECT_EQ(lineas().filter(QStringLiteral("0001 0001 0001  ENSAMBLE")).size(), 1);
    EXPECT_TRUE(lineas().filter(QStringLiteral("0001 0001 0002")).isEmpty());
    EXPECT_TRUE(lineas().filter(QStringLiteral("PINTURA")).isEmpty());
}

// A level whose own number stays while an outer one changes (the same department number in a new
// cost centre, the same cost centre in a new payroll) prints its total from two employees on, but
// its lone employee gets no line end of its own: only the level whose number changed gives one.
TEST_P(MovsSemanalGrid, GruposQueConservanSuNumero)
{
    const struct {
        const char* nombre;
        const char* empleados;
        const char* ultimo; // the first group's last employee
        long nomina4, cc4; // employee 4's payroll and cost centre (department 1)
        const char* siguiente; // the group heading after the first group
        int blancos;           // empty lines from the first group's last row to that heading
        qsizetype totalesDepto, totalesCc, totalesNomina;
    } casos[] = {
        {"otro centro, mismo departamento", "1,4", "PEREZ LUIS", 1, 2, "0001 0002 0001", 2, 0, 0, 1},
        {"otra nómina, mismo centro y departamento", "1,4", "PEREZ LUIS", 2, 1, "0002 0001 0001", 1, 0, 0, 0},
        {"dos en el departamento", "1,3,4", "ROJO PIA", 1, 2, "0001 0002 0001", 3, 1, 1, 1},
        {"dos en el departamento, otra nómina", "1,3,4", "ROJO PIA", 2, 1, "0002 0001 0001", 4, 1, 1, 1},
    };
    empleado(3, "ROJO/PIA", 1, 1, 9);
    for (long n : {1L, 3L, 4L}) fila(n, 0, "08:00", "17:00");
    for (const auto& c : casos) {
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = ?, NCCTO = ? WHERE NTRAB = 4"), {qlonglong(c.nomina4), qlonglong(c.cc4)});
        auto o = opciones(c.empleados);
        o.sel.orden = MovimientosGrid::Departamental;
        const QString t = correr(o);
        const QStringList l = lineas();
        const int ultimo = int(l.indexOf(l.filter(QString::fromLatin1(c.ultimo)).value(0)));
        const int siguiente = int(l.indexOf(l.filter(QString::fromUtf8(c.siguiente)).value(0)));
        ASSERT_GT(ultimo, 0) << c.nombre;
        ASSERT_GT(siguiente, ultimo) << c.nombre;
        int blancos = 0;
        for (int i = ultimo + 1; i < siguiente; ++i) blancos += l[i].trimmed().isEmpty() ? 1 : 0;
        EXPECT_EQ(blancos, c.blancos) << c.nombre;
        EXPECT_EQ(lineasCon(t, QStringLiteral("Total Departamento")).size(), c.totalesDepto) << c.nombre;
        EXPECT_EQ(lineasCon(t, QStringLiteral("Total Centro de costo")).size(), c.totalesCc) << c.nombre;
        EXPECT_EQ(lineasCon(t, QStringLiteral("Total Nómina")).size(), c.totalesNomina) << c.nombre;
    }
}

TEST_P(MovsSemanalGrid, Edicion123CeldasYTotales)
{
    Insta::swEmpresa = Insta::kEdicion123;
    fila(1, 0, "08:00", "17:00");
    fila(1, 1, "08:30", "17:00"); // late
    fila(1, 2, "08:00", "");      // entry only
    fila(1, 3, "", "");           // absence
    fila(1, 4, "08:00", "19:00"); // two hours beyond the shift
    fila(1, 5, "", "");           // Saturday: rest day row without punches
    auto o = opciones("1");
    const QString t = correr(o, true);
    EXPECT_TRUE(t.contains(QStringLiteral("T.N.")));
    const QStringList c = celdas(QStringLiteral("PEREZ LUIS"), 12);
    ASSERT_EQ(c.size(), 7);
    EXPECT_EQ(c[0], QStringLiteral("08:00 17:00"));
    EXPECT_EQ(c[3], QStringLiteral("Falta Falta"));
    EXPECT_EQ(c[5], QStringLiteral("Desca nso"));
    EXPECT_EQ(c[6], QStringLiteral("Desc Desc")); // Sunday: rest day without a row
    QString renglon;
    for (const QString& l : lineas())
        if (l.contains(QStringLiteral("PEREZ LUIS"))) renglon = l;
    // After the cells: T.N. (9 + 8.5 + 11 hours), R, F and CI one each, T.E. two hours.
    EXPECT_EQ(renglon.mid(123).simplified(), QStringLiteral("28.50 1 1 1 2.00")) << renglon.toStdString();
    // The narrow cell's two slots are named under each day.
    EXPECT_EQ(lineas().join(QLatin1Char('\n')).count(QStringLiteral("Ent.  Sal.")), 7);
}

TEST_P(MovsSemanalGrid, UsuarioRestringidoVeSoloSusEmpleados)
{
    exec(QStringLiteral("DELETE FROM [Catalogo Centros de Costos]"));
    kvtest::usuariosConDerechos(cnn());
    ajustes({"TIPOPERMISOS=1"});
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    for (long n : {1L, 2L, 4L}) fila(n, 0, "08:00", "17:00");
    for (bool angosto : {false, true}) {
        auto o = opciones("");
        const QString t = correr(o, angosto);
        EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS")));
        EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA")));
        EXPECT_FALSE(t.contains(QStringLiteral("DIAZ EVA")));
        EXPECT_EQ(m_empleados, 1);
    }
}

TEST_P(MovsSemanalGrid, EstatusVigentesYBajasEnElPeriodo)
{
    // 2 left within the period, 4 before it.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0, NEMPFECB = ? WHERE NTRAB = 2"), {Sql::fechaParam(kMgLunes.addDays(2))});
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0, NEMPFECB = ? WHERE NTRAB = 4"), {Sql::fechaParam(QDate(2026, 1, 15))});
    struct Caso {
        int estatus;
        bool uno, dos, cuatro;
    };
    const Caso casos[] = {{1, true, true, true}, {2, true, false, false}, {3, false, true, true}, {4, true, true, false}};
    for (const Caso& c : casos) {
        auto o = opciones("");
        o.sel.estatus = c.estatus;
        const QString t = correr(o);
        EXPECT_EQ(t.contains(QStringLiteral("PEREZ LUIS")), c.uno) << c.estatus;
        EXPECT_EQ(t.contains(QStringLiteral("GOMEZ ANA")), c.dos) << c.estatus;
        EXPECT_EQ(t.contains(QStringLiteral("DIAZ EVA")), c.cuatro) << c.estatus;
    }
}

TEST_P(MovsSemanalGrid, LaVentana)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_MOVSEM"), QStringLiteral("2|0|1"));
    fila(1, 0, "08:00", "17:00");
    kv::Registro reg;
    kv::reports::registrar(reg);
    const mEngine::Programa* prog = mEngine::Buscar(QStringLiteral("REP_MOVIMIENTOS"));
    ASSERT_NE(prog, nullptr);
    std::unique_ptr<QWidget> w0(prog->crear());
    auto* w = dynamic_cast<kv::reports::REP_MOVIMIENTOS*>(w0.get());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->stxt(layoutM::Reporte)->ListCount(), 1);
    EXPECT_EQ(w->stxt(layoutM::Reporte)->List(1), QStringLiteral("Reporte de movimientos"));
    EXPECT_EQ(w->stxt(layoutM::Titulo)->Text().toString(), QStringLiteral("Semana de movimientos"));
    EXPECT_EQ(w->txtOrden->ListIndex(), 2);
    EXPECT_FALSE(w->SinCheck->Value());
    EXPECT_TRUE(w->nCheck1->Value());
    EXPECT_TRUE(w->detalle->Value());
    ASSERT_EQ(w->Combo1->ListCount(), 4);
    EXPECT_EQ(w->Combo1->ListIndex(), 2);
    EXPECT_FALSE(w->stxt(layoutM::Hasta)->isEnabled());

    // The error option retitles the report.
    w->soloErrores->setValue(true);
    emit w->soloErrores->Click();
    EXPECT_FALSE(w->detalle->Value());
    EXPECT_EQ(w->stxt(layoutM::Titulo)->Text().toString(), QStringLiteral("Verificador de movimientos (Sólo errores)"));
    w->detalle->setValue(true);
    emit w->detalle->Click();
    EXPECT_EQ(w->stxt(layoutM::Titulo)->Text().toString(), QStringLiteral("Verificador de movimientos"));

    // A preset week of ten days stays as given until a box is left; then it is one week.
    EXPECT_TRUE(mEngine::Preestablecer(w, {{QStringLiteral("stxt(6)"), kMgLunes}, {QStringLiteral("stxt(7)"), kMgLunes.addDays(9)},
                                           {QStringLiteral("stxt(1)"), QStringLiteral("3-1")}}));
    EXPECT_EQ(kv::reports::VentanaReporte::fechaDe(w->stxt(layoutM::Hasta)), kMgLunes.addDays(9));
    w->ajustaSemana();
    EXPECT_EQ(kv::reports::VentanaReporte::fechaDe(w->stxt(layoutM::Hasta)), kMgLunes.addDays(6));

    w->nCheck1->setValue(false);
    w->Combo1->setListIndex(4);
    EXPECT_EQ(w->opciones().sel.estatus, MovimientosGrid::VigentesYBajasPeriodo);
    w->nNavigation1_Click(NavPrint);
    EXPECT_EQ(w->stxt(layoutM::Empleado)->Text().toString(), QStringLiteral("1-3"));
    EXPECT_FALSE(lineas().filter(QStringLiteral("PEREZ LUIS")).isEmpty());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_MOVSEM")), QStringLiteral("2|0|0"));
    EXPECT_TRUE(lineas().filter(QStringLiteral("T.N.")).isEmpty());

    // Edition 123 prints its narrow variant from the same button.
    Insta::swEmpresa = Insta::kEdicion123;
    w->nNavigation1_Click(NavPrint);
    EXPECT_FALSE(lineas().filter(QStringLiteral("T.N.")).isEmpty());
    EXPECT_FALSE(lineas().filter(QStringLiteral("PEREZ LUIS")).isEmpty());
}

KV_DB_TEST_SUITE(MovsSemanalGrid);

} // namespace movs_semanal_grid
