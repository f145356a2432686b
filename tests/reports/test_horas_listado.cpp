// The entries and exits report and the overtime hours report on both engines, from day rows the
// tests write, read back from their PDFs: statuses, punches, lateness, hours and overtime per day,
// employee totals, group totals, the error listing, the supervisor box, a restricted user, the
// period limit, the file run and the options the two windows share.
#include "common/PdfText.h"
#include "test_horas_fixture.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "attendance/correo/RespuestasCorreo.h"
#include "reports/RegistroReports.h"
#include "reports/hours/HorasAutorizadas.h"
#include "reports/hours/ListadoHoras.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace horas_listado {

using kv::reports::ListadoHoras;

const QDate kLunes(2026, 3, 2);

class HorasListado : public kvtest::HorasDbTest {
protected:
    void SetUp() override
    {
        kvtest::HorasDbTest::SetUp();
        if (IsSkipped()) return;
        // 6 left before the period.
        empleado(6, "RUIZ/JUAN", 1, 1, 9);
        exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0, NEMPFECB = ? WHERE NTRAB = 6"),
             {Sql::fechaParam(QDate(2026, 1, 15))});
    }
    // A day row: punches as "hh:mm" ("" none), authorised overtime, user who changed it.
    void fila(long n, int dia, const char* e1, const char* s1, const char* e2, const char* s2, double autorizadas = 0,
              int usuario = 0, int com2 = 0)
    {
        const auto g = [](const char* t) {
            const QString s = QString::fromLatin1(t);
            return s.isEmpty() ? 0 : (s.left(2).toInt() * 100 + s.mid(3, 2).toInt()) * 10 + 1;
        };
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_CCTO, REG_DEPTO, REG_ENTRADA1, "
                            "REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2, REG_HEHORAS, REG_USUARIO, REG_COM2) VALUES (?, ?, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?)"),
             {Sql::fechaParam(kLunes.addDays(dia)), qlonglong(n), g(e1), g(s1), g(e2), g(s2), autorizadas, usuario, com2});
    }
    // Employee 1's week: Monday whole, Tuesday two hours over (1.5 authorised) and changed by hand,
    // Wednesday an entry alone, Thursday nothing, Friday ten minutes late.
    void semanaEmpleado1()
    {
        fila(1, 0, "08:00", "", "", "17:00");
        fila(1, 1, "08:00", "", "", "19:00", 1.5, 1, 1);
        fila(1, 2, "08:00", "", "", "");
        fila(1, 4, "08:10", "", "", "17:00");
    }
    ListadoHoras::Opciones opciones(ListadoHoras::Variante v, const char* empleados = "1")
    {
        ListadoHoras::Opciones o = ListadoHoras::defaults(v);
        o.desde = kLunes;
        o.hasta = kLunes.addDays(6);
        o.empleado = QString::fromLatin1(empleados);
        return o;
    }
    QString correr(ListadoHoras::Variante v, ListadoHoras::Opciones& o, bool* ok = nullptr)
    {
        ListadoHoras l(v);
        const bool r = l.imprimir(o);
        if (ok) *ok = r;
        m_empleados = l.empleados();
        m_errores = l.errores();
        if (!r) return QString();
        return textoPdf(m_dir);
    }
    // The printed line of a date ("Ma 03-Mar-26"), blanks collapsed.
    static QString linea(const QString& texto, int dia)
    {
        const QString fecha = RutinasAsistencia::Date2Str(kLunes.addDays(dia), 14);
        for (const QString& l : texto.split(QLatin1Char('\n')))
            if (l.contains(fecha)) return l.simplified();
        return QString();
    }
    QTemporaryDir m_dir;
    int m_empleados = 0, m_errores = 0;
};

TEST_P(HorasListado, EntradasYSalidasPorDia)
{
    semanaEmpleado1();
    auto o = opciones(ListadoHoras::EntradasSalidas);
    const QString t = correr(ListadoHoras::EntradasSalidas, o);
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS"))) << t.toStdString();
    EXPECT_EQ(linea(t, 0), QStringLiteral("Lu 02-Mar-26 08:00 17:00 0 0 9.00 0.00 0.00 0.00 0 0 0 0 1 1 1"));
    // Two hours over against 1.5 authorised: the difference is their distance; the row was changed.
    EXPECT_EQ(linea(t, 1), QStringLiteral("Ma 03-Mar-26 08:00 19:00 0 0 11.00 0.00 2.00 1.50 0.50 0 1 0 1 1 1 M"));
    EXPECT_TRUE(linea(t, 2).startsWith(QStringLiteral("Mi 04-Mar-26 08:00 0 0 0.00"))) << linea(t, 2).toStdString();
    EXPECT_EQ(linea(t, 3), QStringLiteral("Falta Ju 05-Mar-26"));
    EXPECT_TRUE(linea(t, 4).startsWith(QStringLiteral("Vi 06-Mar-26 08:10 17:00 10 1 8.83"))) << linea(t, 4).toStdString();
    EXPECT_EQ(linea(t, 5), QStringLiteral("Descanso Sá 07-Mar-26"));
    EXPECT_EQ(linea(t, 6), QStringLiteral("Descanso Do 08-Mar-26"));
    EXPECT_TRUE(t.contains(QStringLiteral("Total de empleados: 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("Modificado por usuario")));
    // The run stores the order and the rows-without-punches flag, and the number format.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_ENTSAL")), QStringLiteral("1|1"));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("FDECIMAL")), QStringLiteral("0"));
}

TEST_P(HorasListado, SoloErroresYRenglonesSinChecada)
{
    semanaEmpleado1();
    auto o = opciones(ListadoHoras::EntradasSalidas);
    o.soloErrores = true;
    const QString t = correr(ListadoHoras::EntradasSalidas, o);
    // Only Wednesday's entry without exit is an error.
    EXPECT_TRUE(linea(t, 0).isEmpty());
    EXPECT_FALSE(linea(t, 2).isEmpty());
    EXPECT_TRUE(linea(t, 3).isEmpty());
    EXPECT_EQ(m_errores, 1);
    EXPECT_TRUE(t.contains(QStringLiteral("Total de errores: 1")));

    // Without rows-without-punches an employee with no day rows is not listed at all.
    auto sin = opciones(ListadoHoras::EntradasSalidas, "1-2");
    sin.sinChecada = false;
    const QString t2 = correr(ListadoHoras::EntradasSalidas, sin);
    EXPECT_TRUE(t2.contains(QStringLiteral("PEREZ LUIS")));
    EXPECT_FALSE(t2.contains(QStringLiteral("GOMEZ ANA")));
    EXPECT_EQ(m_empleados, 1);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_ENTSAL")), QStringLiteral("1|0"));
    // With it, a line per day of the period.
    auto con = opciones(ListadoHoras::EntradasSalidas, "2");
    con.sinChecada = true;
    const QString t3 = correr(ListadoHoras::EntradasSalidas, con);
    EXPECT_EQ(linea(t3, 0), QStringLiteral("Falta Lu 02-Mar-26"));
    EXPECT_EQ(linea(t3, 6), QStringLiteral("Descanso Do 08-Mar-26"));
}

TEST_P(HorasListado, CajaSupervisorEsUnNumeroLigado)
{
    semanaEmpleado1();
    fila(2, 0, "08:00", "", "", "17:00");
    auto o = opciones(ListadoHoras::EntradasSalidas, "");
    o.supervisor = QStringLiteral(" 3 ");
    const QString t = correr(ListadoHoras::EntradasSalidas, o);
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS")));
    EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA")));
    EXPECT_EQ(o.supervisor, QStringLiteral("3"));

    for (const char* malo : {"3 OR 1=1", "3)", "-1", "tres"}) {
        boxes().clear();
        auto m = opciones(ListadoHoras::EntradasSalidas, "");
        m.supervisor = QString::fromLatin1(malo);
        bool ok = true;
        correr(ListadoHoras::EntradasSalidas, m, &ok);
        EXPECT_FALSE(ok) << malo;
        EXPECT_EQ(boxes().prompts().size(), 1) << malo;
    }
}

TEST_P(HorasListado, UsuarioRestringidoVeSoloSusEmpleados)
{
    kvtest::usuariosConDerechos(cnn());
    ajustes({"TIPOPERMISOS=1"});
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    fila(1, 0, "08:00", "", "", "17:00");
    fila(2, 0, "08:00", "", "", "17:00");
    fila(4, 0, "08:00", "", "", "17:00");
    for (auto v : {ListadoHoras::EntradasSalidas, ListadoHoras::HorasExtras}) {
        auto o = opciones(v, "");
        const QString t = correr(v, o);
        EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS"))) << v;
        EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA"))) << v;
        EXPECT_FALSE(t.contains(QStringLiteral("DIAZ EVA"))) << v;
        EXPECT_EQ(m_empleados, 1) << v;
    }
}

// The employee a user may not modify is one he may see: every listing lists him, totals included.
TEST_P(HorasListado, ElEmpleadoBloqueadoSeLista)
{
    kvtest::usuariosConDerechos(cnn());
    ASSERT_TRUE(Usuario().USUARIO_OPEN(5)); // may not modify employee 2
    for (long n : {1L, 2L, 4L}) fila(n, 0, "08:00", "", "", "19:00", 1.5, 1);
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_HESUPCVE = 1"));
    for (auto v : {ListadoHoras::EntradasSalidas, ListadoHoras::HorasExtras}) {
        auto o = opciones(v, "");
        const QString t = correr(v, o);
        EXPECT_TRUE(t.contains(QStringLiteral("GOMEZ ANA"))) << v;
        EXPECT_EQ(m_empleados, 3) << v;
    }
    kv::reports::HorasAutorizadas autorizadas;
    auto a = kv::reports::HorasAutorizadas::defaults();
    a.desde = kLunes;
    a.hasta = kLunes.addDays(6);
    ASSERT_TRUE(autorizadas.imprimir(a));
    EXPECT_EQ(autorizadas.renglones(), 3);
    EXPECT_TRUE(textoPdf(m_dir).contains(QStringLiteral("GOMEZ ANA")));
    Usuario().USUARIO_CLOSE();
}

TEST_P(HorasListado, TotalesDeGrupoSinPromedio)
{
    // Order 3: the department and cost-centre lines carry the hours whether or not the employee
    // averages are asked for.
    fila(1, 0, "08:00", "", "", "17:00");
    fila(2, 0, "08:00", "", "", "16:00");
    fila(4, 0, "08:00", "", "", "12:00");
    auto o = opciones(ListadoHoras::EntradasSalidas, "1,2,4");
    o.orden = ListadoHoras::Departamental;
    o.restarInvalidas = true;
    o.promedioHoras = false;
    o.sinChecada = false;
    ListadoHoras l(ListadoHoras::EntradasSalidas);
    ASSERT_TRUE(l.imprimir(o));
    const QString t = textoPdf(m_dir, false);
    QStringList totales;
    for (const QString& l : t.split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("Total "))) totales << l.simplified();
    EXPECT_EQ(totales, QStringList({QStringLiteral("Total Departamento, No. Empleados 1 Horas trabajadas 9.00 Horas turno 9.00"),
                                    QStringLiteral("Total Departamento, No. Empleados 1 Horas trabajadas 8.00 Horas turno 9.00"),
                                    QStringLiteral("Total Centro de costo, No. Empleados 2 Horas trabajadas 17.00 Horas turno 18.00"),
                                    QStringLiteral("Total Departamento, No. Empleados 1 Horas trabajadas 4.00 Horas turno 9.00"),
                                    QStringLiteral("Total Centro de costo, No. Empleados 1 Horas trabajadas 4.00 Horas turno 9.00"),
                                    QStringLiteral("Total Nómina, No. Empleados 3 Horas trabajadas 21.00 Horas turno 27.00"),
                                    QStringLiteral("Total de empleados: 3")}))
        << t.toStdString();
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_ENTSAL")), QStringLiteral("3|0"));
}

TEST_P(HorasListado, HorasExtrasTotalesYDiferencia)
{
    // Tuesday two hours over with 1.5 authorised; Wednesday none computed with one authorised.
    fila(1, 1, "08:00", "", "", "19:00", 1.5);
    fila(1, 2, "08:00", "", "", "17:00", 1);
    auto o = opciones(ListadoHoras::HorasExtras);
    const QString t = correr(ListadoHoras::HorasExtras, o);
    // The difference is authorised minus computed, signed on the day as in the total: the day's
    // -0.50 and the next day's 1.00 add up to the total's 0.50.
    EXPECT_TRUE(linea(t, 1).contains(QStringLiteral("11.00 0.00 2.00 1.50 -0.50 0 0 0 1 1 1"))) << linea(t, 1).toStdString();
    EXPECT_TRUE(linea(t, 2).contains(QStringLiteral("9.00 0.00 0.00 1.00 1.00"))) << linea(t, 2).toStdString();
    QString total;
    for (const QString& l : t.split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("Total de horas extras"))) total = l.simplified();
    EXPECT_EQ(total, QStringLiteral("Total de horas extras 2.00 2.50 0.50"));
    // Days without a row after today are left out without rows-without-punches; rest days too.
    EXPECT_EQ(linea(t, 3), QStringLiteral("Falta Ju 05-Mar-26"));
    EXPECT_EQ(linea(t, 5), QStringLiteral("Descanso Sá 07-Mar-26"));
    auto sin = opciones(ListadoHoras::HorasExtras);
    sin.sinChecada = false;
    const QString t2 = correr(ListadoHoras::HorasExtras, sin);
    EXPECT_EQ(linea(t2, 3), QStringLiteral("Falta Ju 05-Mar-26"));
    EXPECT_TRUE(linea(t2, 5).isEmpty());
}

// Zero hours in the two formats: the entries and exits report prints its hour cells as HorasF,
// blank for zero; the overtime report keeps a number for zero.
TEST_P(HorasListado, HorasEnCeroPorFormato)
{
    fila(1, 0, "08:00", "", "", "17:00");
    struct Caso {
        ListadoHoras::Variante v;
        bool formatoHoras;
        const char* lunes;
    };
    const Caso casos[] = {
        {ListadoHoras::EntradasSalidas, false, "Lu 02-Mar-26 08:00 17:00 0 0 9.00 0.00 0.00 0.00 0 0 0 0 1 1 1"},
        {ListadoHoras::EntradasSalidas, true, "Lu 02-Mar-26 08:00 17:00 0 0 09:00 0 0 0 1 1 1"},
        {ListadoHoras::HorasExtras, false, "Lu 02-Mar-26 08:00 17:00 0 0 9.00 0.00 0.00 0.00 0 0 0 0 1 1 1"},
        {ListadoHoras::HorasExtras, true, "Lu 02-Mar-26 08:00 17:00 0 0 09:00 0.00 0.00 0.00 0 0 0 0 1 1 1"},
    };
    for (const Caso& c : casos) {
        auto o = opciones(c.v);
        o.formatoHoras = c.formatoHoras;
        const QString t = correr(c.v, o);
        EXPECT_TRUE(linea(t, 0).endsWith(QString::fromLatin1(c.lunes))) << c.v << c.formatoHoras << " " << linea(t, 0).toStdString();
    }
}

TEST_P(HorasListado, SoloLosQueNoCumplenElTurno)
{
    fila(1, 0, "08:00", "", "", "17:00");
    fila(1, 1, "08:00", "", "", "16:59");
    fila(1, 2, "07:30", "", "", "16:30");
    for (auto v : {ListadoHoras::EntradasSalidas, ListadoHoras::HorasExtras}) {
        auto o = opciones(v, "1,2");
        o.noCumplen = true;
        const QString t = correr(v, o);
        EXPECT_TRUE(linea(t, 0).isEmpty()) << v;
        EXPECT_FALSE(linea(t, 1).isEmpty()) << v;
        EXPECT_TRUE(linea(t, 2).isEmpty()) << v;
        EXPECT_TRUE(linea(t, 3).isEmpty()) << v; // no day without a row
        EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA"))) << v;
        // Counting from the scheduled entry, the early day falls short.
        o.noEntradaAnticipada = true;
        const QString t2 = correr(v, o);
        EXPECT_FALSE(linea(t2, 2).isEmpty()) << v;
        EXPECT_TRUE(linea(t2, 2).contains(QStringLiteral("07:30"))) << v; // the printed punch stays
    }
}

TEST_P(HorasListado, LimiteDe191Dias)
{
    const struct {
        int dias;
        bool mensaje;
    } casos[] = {{191, false}, {192, true}};
    for (const auto& k : casos) {
        boxes().clear();
        auto o = opciones(ListadoHoras::HorasExtras);
        o.hasta = o.desde.addDays(k.dias);
        const QString t = correr(ListadoHoras::HorasExtras, o);
        EXPECT_EQ(boxes().prompts().size(), k.mensaje ? 1 : 0) << k.dias;
        const QDate ultimo = o.desde.addDays(k.mensaje ? 190 : 191);
        EXPECT_TRUE(t.contains(RutinasAsistencia::Date2Str(ultimo, 14))) << k.dias;
        EXPECT_FALSE(t.contains(RutinasAsistencia::Date2Str(ultimo.addDays(1), 14))) << k.dias;
        EXPECT_EQ(o.hasta, o.desde.addDays(k.dias)); // the box keeps what was typed
    }
    boxes().clear();
    auto mal = opciones(ListadoHoras::EntradasSalidas);
    mal.hasta = mal.desde.addDays(-1);
    bool ok = true;
    correr(ListadoHoras::EntradasSalidas, mal, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique.")});
}

TEST_P(HorasListado, SeleccionMalFormadaNoCorre)
{
    auto o = opciones(ListadoHoras::HorasExtras, "1;DROP");
    bool ok = true;
    correr(ListadoHoras::HorasExtras, o, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(boxes().prompts().size(), 1);
    auto n = opciones(ListadoHoras::HorasExtras, "4-1, 2");
    correr(ListadoHoras::HorasExtras, n, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(n.empleado, QStringLiteral("1-4,2"));
}

TEST_P(HorasListado, BajasAntesDelPeriodo)
{
    fila(6, 0, "08:00", "", "", "17:00");
    auto h = opciones(ListadoHoras::HorasExtras, "6");
    correr(ListadoHoras::HorasExtras, h);
    EXPECT_EQ(m_empleados, 0);
    // The entries and exits report keeps a discharged employee who still has day rows.
    auto e = opciones(ListadoHoras::EntradasSalidas, "6");
    e.imprimir = ListadoHoras::Todos;
    correr(ListadoHoras::EntradasSalidas, e);
    EXPECT_EQ(m_empleados, 1);
}

TEST_P(HorasListado, ReporteLeerDeUnSupervisor)
{
    semanaEmpleado1();
    // The e-mail answer reaches the listing through the reports' registration and writes it under
    // "HorariosCambios" of the data folder.
    kv::Registro r;
    kv::reports::registrar(r);
    QString pdf, error;
    ASSERT_TRUE(RespuestasCorreo::enviarAsistencia(3, kLunes, kLunes.addDays(6), pdf, error)) << error.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("/HorariosCambios/"))) << pdf.toStdString();
    const QString t = kvtest::pdfText(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS")));
    EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA")));
    // A supervisor without employees still gets the file, with the totals and the legend.
    const QString vacio = m_dir.filePath(QStringLiteral("vacio.pdf"));
    ASSERT_TRUE(kv::reports::Reporte_Leer(77, kLunes, kLunes.addDays(6), vacio, &error));
    const QString t2 = kvtest::pdfText(vacio);
    EXPECT_TRUE(t2.contains(QStringLiteral("Total de empleados: 0")));
    EXPECT_TRUE(t2.contains(QStringLiteral("Definición de últimas columnas del reporte")));
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

TEST_P(HorasListado, OpcionesGuardadas)
{
    const struct {
        const char* valor;
        int orden;
        bool sinChecada;
    } casos[] = {{nullptr, 1, true}, {"3|0", 3, false}, {"2|1", 2, true}, {"0|0", 1, true},
                 {"3|0|1", 1, true}, {"basura", 1, true}, {"9|0", 1, false}};
    for (const auto& k : casos) {
        exec(QStringLiteral("DELETE FROM REGISTRO"));
        if (k.valor) RutinasAsistencia::RegisterPut(QStringLiteral("REP_ENTSAL"), QString::fromLatin1(k.valor));
        for (auto v : {ListadoHoras::EntradasSalidas, ListadoHoras::HorasExtras}) {
            const auto o = ListadoHoras::defaults(v);
            EXPECT_EQ(o.orden, k.orden) << (k.valor ? k.valor : "(none)");
            EXPECT_EQ(o.sinChecada, k.sinChecada) << (k.valor ? k.valor : "(none)");
        }
    }
    // The per-check keys round trip through the window's close.
    auto o = ListadoHoras::defaults(ListadoHoras::EntradasSalidas);
    EXPECT_FALSE(o.promedioHoras);
    o.promedioHoras = o.firmas = o.turnoNomina = true;
    ListadoHoras::guardaOpciones(ListadoHoras::EntradasSalidas, o);
    const auto l = ListadoHoras::defaults(ListadoHoras::EntradasSalidas);
    EXPECT_TRUE(l.promedioHoras && l.firmas && l.turnoNomina);
    EXPECT_FALSE(l.totalHorasExtras);
    EXPECT_TRUE(ListadoHoras::defaults(ListadoHoras::HorasExtras).turnoNomina); // REP_MOVT is shared
}

TEST_P(HorasListado, AgrupadorYSaltoDeHoja)
{
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NGRUPOS = 'NS' WHERE NTRAB = 4"));
    fila(1, 0, "08:00", "", "", "17:00");
    fila(2, 0, "08:00", "", "", "17:00");
    fila(4, 0, "08:00", "", "", "17:00");
    const struct {
        int agrupador;
        int empleados;
    } casos[] = {{1, 2}, {2, 1}, {0, 3},
                 {3, 3}}; // a mask too short for the grouper excludes nobody: only an "N" there does
    for (const auto& k : casos) {
        auto o = opciones(ListadoHoras::HorasExtras, "");
        o.agrupador = k.agrupador;
        o.agrupadorNombre = QStringLiteral("GRUPO");
        const QString t = correr(ListadoHoras::HorasExtras, o);
        EXPECT_EQ(m_empleados, k.empleados) << k.agrupador;
        EXPECT_EQ(t.contains(QStringLiteral("Total del grupo: ") + QString::number(k.empleados)), k.empleados > 1 && k.agrupador > 0)
            << k.agrupador;
        // "Salto de hoja": one employee a page, each with the signature footer.
        EXPECT_EQ(kv::printer().Paginas(), std::max(1, k.empleados)) << k.agrupador;
        if (k.empleados > 0) {
            EXPECT_EQ(t.count(QStringLiteral("Trabajador conforme")), k.empleados) << k.agrupador;
        }
    }
    // Order 3 without page breaks: counts per department from two employees on.
    auto d = opciones(ListadoHoras::HorasExtras, "");
    d.orden = ListadoHoras::Departamental;
    d.saltoHoja = false;
    const QString t = correr(ListadoHoras::HorasExtras, d);
    EXPECT_FALSE(t.contains(QStringLiteral("Total Departamento")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total Centro de costo")));
    EXPECT_FALSE(t.contains(QStringLiteral("Trabajador conforme")));
}

TEST_P(HorasListado, RestarChecadasInvalidas)
{
    fila(1, 0, "08:00", "13:00", "14:00", "17:00");
    // Two refused punches between the entry and the meal exit, read once for the run.
    for (const QTime& h : {QTime(9, 0), QTime(9, 30)})
        exec(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_FechaProc, Aud_TipoMov, Aud_Valido) "
                            "VALUES (1, ?, ?, 1, 0)"),
             {Sql::fechaParam(QDateTime(kLunes, h)), Sql::fechaParam(kLunes)});
    for (bool restar : {false, true}) {
        auto o = opciones(ListadoHoras::EntradasSalidas);
        o.restarInvalidas = restar;
        const QString t = correr(ListadoHoras::EntradasSalidas, o);
        EXPECT_TRUE(linea(t, 0).contains(restar ? QStringLiteral(" 7.50 ") : QStringLiteral(" 8.00 "))) << linea(t, 0).toStdString();
    }
}

TEST_P(HorasListado, FormatoRecibo)
{
    semanaEmpleado1();
    auto o = opciones(ListadoHoras::EntradasSalidas, "1-2");
    o.recibo = true;
    o.orden = ListadoHoras::Departamental; // no group totals on receipts
    const QString t = correr(ListadoHoras::EntradasSalidas, o);
    EXPECT_EQ(t.count(QStringLiteral("FIRMA DE CONFORMIDAD")), 2);
    EXPECT_FALSE(t.contains(QStringLiteral("Total Departamento")));
    // Employee 1: Monday, Tuesday, Wednesday and Friday worked, Thursday absent.
    QStringList cuentas;
    for (const QString& l : t.split(QLatin1Char('\n')))
        if (l.contains(QStringLiteral("Días lab."))) cuentas << l.simplified();
    EXPECT_EQ(cuentas, QStringList({QStringLiteral("Días lab. :4 Faltas(S) :1"), QStringLiteral("Días lab. :0 Faltas(S) :5")}));
    EXPECT_TRUE(linea(t, 4).startsWith(QStringLiteral("Vi 06-Mar-26 08:10 17:00 10 8.83"))) << linea(t, 4).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS")));
}

TEST_P(HorasListado, CancelarDetieneLaCorrida)
{
    semanaEmpleado1();
    fila(2, 0, "08:00", "", "", "17:00");
    auto o = opciones(ListadoHoras::EntradasSalidas, "1-2");
    QTimer::singleShot(0, [] { kv::printer().setCancelado(true); });
    ListadoHoras l(ListadoHoras::EntradasSalidas);
    ASSERT_TRUE(l.imprimir(o));
    EXPECT_EQ(l.empleados(), 0);
    kv::printer().setCancelado(false);
    // The next run starts clear.
    ASSERT_TRUE(l.imprimir(o));
    EXPECT_EQ(l.empleados(), 2);
}

// The error listing heads each department before its first error day, in every order.
TEST_P(HorasListado, SoloErroresEncabezaCadaDepartamento)
{
    fila(1, 2, "08:00", "", "", ""); // department 1 1
    fila(2, 2, "08:00", "", "", ""); // department 1 2
    fila(4, 0, "08:00", "", "", "17:00"); // no error: no heading for 2 1
    for (int orden : {ListadoHoras::Numerico, ListadoHoras::Alfabetico, ListadoHoras::Departamental}) {
        auto o = opciones(ListadoHoras::EntradasSalidas, "1-4");
        o.soloErrores = true;
        o.orden = orden;
        const QString t = correr(ListadoHoras::EntradasSalidas, o);
        QStringList cabezas;
        for (const QString& l : t.split(QLatin1Char('\n')))
            if (QRegularExpression(QStringLiteral("^\\s*1\\s+1\\s+\\d\\s*")).match(l).hasMatch() && !l.contains(QStringLiteral("LUIS"))
                && !l.contains(QStringLiteral("ANA")))
                cabezas << l.simplified().left(5);
        cabezas.sort(); // alphabetical order lists GOMEZ (1 1 2) first
        EXPECT_EQ(cabezas, QStringList({QStringLiteral("1 1 1"), QStringLiteral("1 1 2")})) << orden << "\n" << t.toStdString();
    }
}

// The customer editions' branches of the entries and exits report.
TEST_P(HorasListado, RamasDeEdicion)
{
    struct Restaura {
        ~Restaura() { Insta::swEmpresa = 0; }
    } restaura;
    semanaEmpleado1();
    fila(1, 5, "08:20", "", "", "12:00"); // Saturday, late against the 08:00 shift

    // Edition 20: rest days blank, its own date form after the status, no weekend lateness,
    // working days Monday to Friday on the receipt.
    Insta::swEmpresa = 20;
    auto o = opciones(ListadoHoras::EntradasSalidas);
    QString t = correr(ListadoHoras::EntradasSalidas, o);
    QStringList l = t.split(QLatin1Char('\n'));
    const auto con = [&l](const char* texto) {
        for (const QString& x : l)
            if (x.contains(QString::fromLatin1(texto))) return x.simplified();
        return QString();
    };
    EXPECT_EQ(con("2026/03/08"), QStringLiteral("2026/03/08")) << t.toStdString();
    EXPECT_TRUE(con("2026/03/07").startsWith(QStringLiteral("2026/03/07 08:20 12:00 0 0"))) << con("2026/03/07").toStdString();
    EXPECT_TRUE(con("2026/03/06").startsWith(QStringLiteral("2026/03/06 08:10 17:00 10 1"))) << con("2026/03/06").toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Descanso")));
    o = opciones(ListadoHoras::EntradasSalidas);
    o.recibo = true;
    t = correr(ListadoHoras::EntradasSalidas, o);
    EXPECT_TRUE(t.contains(QStringLiteral("Días lab. :4"))) << t.toStdString(); // not Saturday nor Sunday

    // Edition 31: a day of 13 hours or more whose entry lies after its exit is an error too.
    Insta::swEmpresa = 31;
    fila(2, 0, "20:00", "", "", "09:30");
    o = opciones(ListadoHoras::EntradasSalidas, "2");
    o.soloErrores = true;
    t = correr(ListadoHoras::EntradasSalidas, o);
    EXPECT_EQ(m_errores, 1) << t.toStdString();
    Insta::swEmpresa = 0;
    t = correr(ListadoHoras::EntradasSalidas, o);
    EXPECT_EQ(m_errores, 0) << t.toStdString();

    // Edition 719: the discharged during the period are left out; "Disponible 2" selects and
    // orders; the error listing groups by it.
    Insta::swEmpresa = 719;
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDISP2 = 'SUP B' WHERE NTRAB = 1"));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDISP2 = 'SUP A' WHERE NTRAB = 2"));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = 0, NEMPFECB = ? WHERE NTRAB = 4"), {Sql::fechaParam(kLunes.addDays(3))});
    int orden = 0;
    bool sinChecada = false;
    ListadoHoras::leeOrden(QStringLiteral("4|1"), orden, sinChecada);
    EXPECT_EQ(orden, ListadoHoras::Disponible2);
    o = opciones(ListadoHoras::EntradasSalidas, "1-4");
    o.imprimir = ListadoHoras::Todos;
    o.orden = ListadoHoras::Disponible2;
    t = correr(ListadoHoras::EntradasSalidas, o);
    EXPECT_FALSE(t.contains(QStringLiteral("DIAZ EVA"))) << t.toStdString();
    EXPECT_LT(t.indexOf(QStringLiteral("GOMEZ ANA")), t.indexOf(QStringLiteral("PEREZ LUIS")));
    o.disponible2 = QStringLiteral(" 'SUP B' , SUP Z");
    t = correr(ListadoHoras::EntradasSalidas, o);
    EXPECT_EQ(m_empleados, 1);
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS")));
    EXPECT_EQ(o.disponible2, QStringLiteral("SUP B,SUP Z"));
    o.disponible2.clear();
    o.soloErrores = true;
    fila(2, 2, "08:00", "", "", "");
    t = correr(ListadoHoras::EntradasSalidas, o);
    EXPECT_TRUE(t.contains(QStringLiteral("Supervisor: SUP A")) && t.contains(QStringLiteral("Supervisor: SUP B"))) << t.toStdString();
    Insta::swEmpresa = 0;
    t = correr(ListadoHoras::EntradasSalidas, o);
    EXPECT_FALSE(t.contains(QStringLiteral("Supervisor:")));
    ListadoHoras::leeOrden(QStringLiteral("4|1"), orden, sinChecada);
    EXPECT_EQ(orden, ListadoHoras::Numerico);
}

// Edition 32 signs each department of cost centre 5 apart.
TEST_P(HorasListado, FirmasPorDepartamentoEnEdicion32)
{
    struct Restaura {
        ~Restaura() { Insta::swEmpresa = 0; }
    } restaura;
    empleado(7, "LUNA/IRMA", 5, 1, 9);
    empleado(8, "MORA/RAUL", 5, 2, 9);
    fila(7, 0, "08:00", "", "", "17:00");
    fila(8, 0, "08:00", "", "", "17:00");
    for (int edicion : {0, 32}) {
        Insta::swEmpresa = qint16(edicion);
        auto o = opciones(ListadoHoras::EntradasSalidas, "7-8");
        o.orden = ListadoHoras::Departamental;
        o.firmas = true;
        o.sinChecada = false;
        const QString t = correr(ListadoHoras::EntradasSalidas, o);
        EXPECT_EQ(t.count(QStringLiteral("Elaboró")), edicion == 32 ? 2 : 1) << edicion << t.toStdString();
    }
}

KV_DB_TEST_SUITE(HorasListado);

} // namespace horas_listado
