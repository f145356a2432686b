// The valid and invalid punches listing on both engines, from punch-log and day rows the tests
// write, read back from its PDFs: refused only or both, the hours per calendar date, the receipt
// counts, the error listing from the day rows, the period cut, the rights of a restricted user
// and the stored options.
#include "common/PdfText.h"
#include "test_horas_fixture.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "reports/movements/NoValidas.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace movs_novalidas {

using kv::reports::NoValidas;
using C = NoValidas::Checada;

QDateTime nvT(int dia, const char* hora)
{
    return QDateTime(QDate(2026, 3, 2).addDays(dia), QTime::fromString(QString::fromLatin1(hora), QStringLiteral("HH:mm")));
}

TEST(NoValidasHoras, CalculaTiempoTrabajadoPorDia)
{
    struct Caso {
        const char* nombre;
        QList<C> lista;
        double horas;
    };
    const Caso casos[] = {
        {"con comida", {{nvT(0, "08:00"), 1}, {nvT(0, "13:00"), 2}, {nvT(0, "14:00"), 1}, {nvT(0, "18:00"), 2}}, 9.0},
        {"corrido", {{nvT(0, "08:00"), 1}, {nvT(0, "17:00"), 2}}, 9.0},
        {"media hora", {{nvT(0, "08:00"), 1}, {nvT(0, "16:30"), 2}}, 8.5},
        {"solo entrada", {{nvT(0, "08:00"), 1}}, 0.0},
        {"solo salida", {{nvT(0, "06:00"), 2}}, 0.0},
        {"vacia", {}, 0.0},
    };
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(NoValidas::CalculaTiempoTrabajado(c.lista), c.horas) << c.nombre;
}

TEST(NoValidasOpciones, ClaveGuardada)
{
    struct Caso {
        const char* valor;
        int orden;
        bool validas, totales;
    };
    const Caso casos[] = {
        {"", 2, false, false},      // nothing stored: the defaults stay
        {"3|1", 3, true, false},
        {"2|0|1", 2, false, true},
        {"0|0", 1, true, false},    // a zero order
        {"1|1|1|1", 1, true, false}, // too many parts
    };
    for (const Caso& c : casos) {
        NoValidas::Opciones o;
        o.sel.orden = 2;
        NoValidas::leeOpciones(QString::fromLatin1(c.valor), o);
        EXPECT_EQ(o.sel.orden, c.orden) << c.valor;
        EXPECT_EQ(o.incluirValidas, c.validas) << c.valor;
        EXPECT_EQ(o.totales, c.totales) << c.valor;
    }
}

const QDate kNvLunes(2026, 3, 2);

class MovsNoValidas : public kvtest::HorasDbTest {
protected:
    QTemporaryDir m_dir;
    int m_empleados = 0, m_errores = 0;

    void SetUp() override
    {
        kvtest::HorasDbTest::SetUp();
        if (IsSkipped()) return;
        // 6 left before the period.
        empleado(6, "RUIZ/JUAN", 1, 1, 9);
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0, NEMPFECB = ? WHERE NTRAB = 6"),
             {Sql::fechaParam(QDate(2026, 1, 15))});
    }
    // A logged punch: day of the week from kNvLunes, "hh:mm", entry (1) or exit (2), accepted.
    void checada(long n, int dia, const char* hora, int es, bool valido, int diaProc = -1, int tipo = 1)
    {
        exec(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Valido, Aud_FechaProc, "
                            "Aud_EntSalida) VALUES (?, ?, ?, ?, ?, ?)"),
             {qlonglong(n), Sql::fechaParam(nvT(dia, hora)), tipo, valido, Sql::fechaParam(kNvLunes.addDays(diaProc < 0 ? dia : diaProc)),
              QString::number(es)});
    }
    // A day row with its entry and last exit ("" none).
    void fila(long n, int dia, const char* e1, const char* s2)
    {
        const auto g = [](const char* t) {
            const QString s = QString::fromLatin1(t);
            return s.isEmpty() ? 0 : (s.left(2).toInt() * 100 + s.mid(3, 2).toInt()) * 10 + 1;
        };
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_CCTO, REG_DEPTO, REG_ENTRADA1, "
                            "REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2) VALUES (?, ?, 1, 1, 1, ?, 0, 0, ?)"),
             {Sql::fechaParam(kNvLunes.addDays(dia)), qlonglong(n), g(e1), g(s2)});
    }
    NoValidas::Opciones opciones(const char* empleados = "1", int dias = 4)
    {
        NoValidas::Opciones o;
        o.sel.desde = kNvLunes;
        o.sel.hasta = kNvLunes.addDays(dias);
        o.sel.texto(kv::reports::layoutM::Empleado) = QString::fromLatin1(empleados);
        return o;
    }
    QString correr(NoValidas::Opciones& o, bool* ok = nullptr)
    {
        NoValidas l;
        const bool r = l.imprimir(o);
        if (ok) *ok = r;
        m_empleados = l.empleados();
        m_errores = l.errores();
        if (!r) return QString();
        return textoPdf(m_dir);
    }
    static QStringList lineasCon(const QString& texto, const QString& parte)
    {
        QStringList r;
        for (const QString& l : texto.split(QLatin1Char('\n')))
            if (l.contains(parte)) r << l.simplified();
        return r;
    }
    static QString fecha(int dia) { return RutinasAsistencia::Date2Str(kNvLunes.addDays(dia), 14); }
};

TEST_P(MovsNoValidas, RechazadasSoloOAmbas)
{
    checada(1, 0, "08:00", 1, true);
    checada(1, 0, "08:05", 1, false);
    checada(1, 0, "17:00", 2, true);
    checada(6, 0, "08:00", 1, false); // left before the period
    checada(1, 0, "12:00", 1, true, -1, 11); // a manual change of a slot is no punch
    auto o = opciones("1,2,6");
    QString t = correr(o);
    // Refused only: one row; employee 2 has no logged row and does not appear at all.
    EXPECT_EQ(lineasCon(t, QStringLiteral("08:05:00")).size(), 1);
    EXPECT_TRUE(lineasCon(t, QStringLiteral("08:05:00")).value(0).endsWith(QStringLiteral("No")));
    EXPECT_TRUE(lineasCon(t, QStringLiteral("17:00:00")).isEmpty());
    EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA")));
    EXPECT_FALSE(t.contains(QStringLiteral("RUIZ JUAN")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total de empleados: 1")));

    o.incluirValidas = true;
    t = correr(o);
    EXPECT_TRUE(lineasCon(t, QStringLiteral("08:00:00")).value(0).endsWith(QStringLiteral("Sí")));
    EXPECT_TRUE(lineasCon(t, QStringLiteral("17:00:00")).value(0).endsWith(QStringLiteral("Sí")));
    EXPECT_TRUE(lineasCon(t, QStringLiteral("12:00:00")).isEmpty());
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_NOVALI")), QStringLiteral("1|1"));
}

TEST_P(MovsNoValidas, HorasPorFechaCalendario)
{
    checada(1, 0, "08:00", 1, true);
    checada(1, 0, "13:00", 2, true);
    checada(1, 0, "14:00", 1, true);
    checada(1, 0, "18:00", 2, true);
    // A night shift: entry on Tuesday, exit on Wednesday.
    checada(1, 1, "22:00", 1, true);
    checada(1, 2, "06:00", 2, true, 1);
    checada(2, 0, "08:00", 1, true);
    checada(2, 0, "17:00", 2, true);
    auto o = opciones("1,2");
    o.totales = true;
    const QString t = correr(o);
    EXPECT_TRUE(t.contains(QStringLiteral("H. Laboradas")));
    EXPECT_TRUE(lineasCon(t, QStringLiteral("18:00:00")).value(0).endsWith(QStringLiteral("9.00")));
    EXPECT_TRUE(lineasCon(t, QStringLiteral("22:00:00")).value(0).endsWith(QStringLiteral("0.00")));
    EXPECT_TRUE(lineasCon(t, QStringLiteral("06:00:00")).value(0).endsWith(QStringLiteral("0.00")));
    // Employee 2's day closes on its own; the hours stand on its last punch only.
    const QStringList dos = lineasCon(t, QStringLiteral("17:00:00"));
    ASSERT_EQ(dos.size(), 1);
    EXPECT_TRUE(dos[0].endsWith(QStringLiteral("9.00")));
    EXPECT_EQ(t.count(QStringLiteral("9.00")), 2);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_NOVALI")), QStringLiteral("1|0|1"));
}

TEST_P(MovsNoValidas, PeriodoCortadoATreintaDias)
{
    boxes().clear();
    checada(1, 10, "08:00", 1, false);
    checada(1, 40, "08:00", 1, false); // after the cut
    auto o = opciones("1", 44);
    const QString t = correr(o);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts()[0].contains(QStringLiteral("30 días")));
    EXPECT_TRUE(t.contains(QStringLiteral("al ") + RutinasAsistencia::Date2Str(kNvLunes.addDays(30), 12)));
    EXPECT_EQ(lineasCon(t, QStringLiteral("08:00:00")).size(), 1);
}

TEST_P(MovsNoValidas, ReciboCuentaDiasYFaltasDeLaFilaDelDia)
{
    // Monday worked with two punches, Tuesday an absence on its day row.
    checada(1, 0, "08:00", 1, true);
    checada(1, 0, "17:00", 2, true);
    fila(1, 0, "08:00", "17:00");
    fila(1, 1, "", "");
    auto o = opciones("1", 1);
    o.recibo = true;
    o.incluirValidas = true;
    const QString t = correr(o);
    EXPECT_TRUE(t.contains(QStringLiteral("Días lab. :1"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Faltas(S) :1"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("FIRMA DE CONFORMIDAD")));
    EXPECT_EQ(lineasCon(t, fecha(1)).size(), 1);
    EXPECT_TRUE(lineasCon(t, fecha(1)).value(0).startsWith(QStringLiteral("Falta")));
}

// Two rest days a week, floating: of three absences in a week two become rest, one stays.
TEST_P(MovsNoValidas, DescansoFlotanteVuelveTantasFaltasComoDescansos)
{
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDESCFLOTANTE = 1, NDIASDESC = 'NNNNNSS' WHERE NTRAB = 1"));
    for (int d = 0; d < 3; ++d) fila(1, d, "", "");
    for (int d = 3; d < 5; ++d) {
        checada(1, d, "08:00", 1, true);
        checada(1, d, "17:00", 2, true);
        fila(1, d, "08:00", "17:00");
    }
    auto o = opciones("1", 4);
    o.recibo = true;
    o.incluirValidas = true;
    const QString t = correr(o);
    EXPECT_TRUE(t.contains(QStringLiteral("Faltas(S) :1"))) << t.toStdString();
}

TEST_P(MovsNoValidas, SoloErroresDesdeLaFilaDelDia)
{
    // Monday's day row lacks the exit; Tuesday's is whole. Tuesday's refused punch belongs to Monday.
    fila(1, 0, "08:00", "");
    fila(1, 1, "08:00", "17:00");
    checada(1, 0, "08:00", 1, true);
    checada(1, 1, "08:00", 1, true);
    checada(1, 1, "17:00", 2, true);
    checada(1, 1, "00:30", 2, false, 0);
    auto o = opciones("1", 1);
    o.soloErrores = true;
    o.incluirValidas = true;
    const QString t = correr(o);
    EXPECT_EQ(m_errores, 2);
    EXPECT_EQ(lineasCon(t, QStringLiteral("08:00:00")).size(), 1);
    EXPECT_EQ(lineasCon(t, QStringLiteral("00:30:00")).size(), 1);
    EXPECT_TRUE(lineasCon(t, QStringLiteral("17:00:00")).isEmpty());
    EXPECT_TRUE(t.contains(QStringLiteral("Total de errores: 2")));
}

TEST_P(MovsNoValidas, UsuarioRestringidoVeSoloSusEmpleados)
{
    kvtest::usuariosConDerechos(cnn());
    ajustes({"TIPOPERMISOS=1"});
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    for (long n : {1L, 2L, 4L}) checada(n, 0, "08:00", 1, false);
    auto o = opciones("");
    const QString t = correr(o);
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS")));
    EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA")));
    EXPECT_FALSE(t.contains(QStringLiteral("DIAZ EVA")));
    EXPECT_EQ(m_empleados, 1);
}

TEST_P(MovsNoValidas, DepartamentalTotalesPorGrupo)
{
    // Employees 1 (dep 1) and 2 (dep 2) in cost centre 1; 4 alone in cost centre 2.
    for (long n : {1L, 2L, 4L}) checada(n, 0, "08:00", 1, false);
    auto o = opciones("1,2,4");
    o.sel.orden = NoValidas::Departamental;
    const QString t = correr(o);
    EXPECT_FALSE(t.contains(QStringLiteral("Total Departamento")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total Centro de costo")));
    EXPECT_EQ(lineasCon(t, QStringLiteral("Total Centro de costo")).size(), 1);
    EXPECT_TRUE(lineasCon(t, QStringLiteral("Total Nómina")).value(0).endsWith(QStringLiteral("3")));
}

TEST_P(MovsNoValidas, DepartamentalLaNominaCeroCierraSusGrupos)
{
    // Employees 7 and 8 without payroll (0) share cost centre 1 and department 1 with employee 1
    // of payroll 1: the payroll-0 group closes with its own totals before payroll 1 opens.
    empleado(7, "LOPEZ/MARIA", 1, 1, 9);
    empleado(8, "SOTO/RAUL", 1, 1, 9);
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 0 WHERE NTRAB IN (7, 8)"));
    for (long n : {1L, 2L, 4L, 7L, 8L}) checada(n, 0, "08:00", 1, false);
    auto o = opciones("1,2,4,7,8");
    o.sel.orden = NoValidas::Departamental;
    const QString t = correr(o);
    const auto cuentas = [&](const char* total) {
        QList<int> r;
        for (const QString& l : lineasCon(t, QString::fromUtf8(total))) r << l.section(QLatin1Char(' '), -1).toInt();
        return r;
    };
    EXPECT_EQ(cuentas("Total Nómina"), (QList<int> {2, 3})) << t.toStdString();
    EXPECT_EQ(cuentas("Total Centro de costo"), (QList<int> {2, 2}));
    EXPECT_EQ(cuentas("Total Departamento"), (QList<int> {2}));
    EXPECT_EQ(m_empleados, 5);
}

KV_DB_TEST_SUITE(MovsNoValidas);

} // namespace movs_novalidas
