// The production listing on both engines, from day rows and production captures the tests write
// (the captures through the capture's own record), read back from the PDFs: capture lines
// against attendance lines, captures on days without a day row, the group counts of the totals
// engine in each order, a restricted user, the window opened by the production capture with its
// day, and a close during a run.
#include "common/PdfText.h"
#include "test_horas_fixture.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "production/produccion/PRO_CAPPROD.h"
#include "production/produccion/Produccion.h"
#include "reports/hours/Produccion.h"
#include "reports/hours/ProduccionVentana.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace horas_produccion {

using kv::reports::Produccion;

const QDate kPrLunes(2026, 3, 2);

class ProduccionDb : public kvtest::HorasDbTest {
protected:
    QTemporaryDir m_dir;
    int m_renglones = 0, m_capturas = 0, m_empleados = 0;

    // A day row with its entry and last exit as HHMM (0: none) on shift 1.
    void fila(long n, int dia, int entrada, int salida, int cc = 1, int dep = 1)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_CCTO, REG_DEPTO, REG_ENTRADA1, "
                            "REG_SALIDA2) VALUES (?, ?, 1, ?, ?, ?, ?)"),
             {Sql::fechaParam(kPrLunes.addDays(dia)), qlonglong(n), cc, dep, entrada ? entrada * 10 + 1 : 0, salida ? salida * 10 + 1 : 0});
    }
    // A production capture written by the capture's own record; modificado marks it changed by hand.
    void captura(long n, int dia, double uni1, bool modificado, double uni2 = 0)
    {
        kv::production::TbProduccion p;
        p.limpiar();
        p.CP_CAT = 3;
        p.CP_EMPCVE = n;
        p.CP_FECHA = kPrLunes.addDays(dia);
        p.CP_UNI1 = uni1;
        p.CP_CCTO1 = 4;
        p.CP_DEPTO1 = 5;
        p.CP_TURNO = 2;
        p.CP_SUPERVISOR = qint16(Usuario().USER_ID); // a line the user did not change is written only when his own
        p.CP_CONSEC1 = n * 100 + dia;
        p.CP_UNI2 = uni2;
        p.CP_CCTO2 = uni2 > 0 ? 6 : 0;
        p.CP_DEPTO2 = uni2 > 0 ? 8 : 0;
        ASSERT_TRUE(p.Agregar(false, modificado));
        exec(QStringLiteral("UPDATE [CAPTURA DE PRODUCCION] SET CP_Usuario = 9 WHERE CP_EMPCVE = ?"), {qlonglong(n)});
    }
    Produccion::Opciones opciones(int dias = 6)
    {
        Produccion::Opciones o;
        o.sel.desde = kPrLunes;
        o.sel.hasta = kPrLunes.addDays(dias);
        return o;
    }
    QString correr(Produccion::Opciones& o)
    {
        Produccion r;
        EXPECT_TRUE(r.imprimir(o));
        m_renglones = r.renglones();
        m_capturas = r.capturas();
        m_empleados = r.empleados();
        return textoPdf(m_dir);
    }
    static QString dia(int d) { return RutinasAsistencia::Date2Str(kPrLunes.addDays(d), 14); }
};

TEST_P(ProduccionDb, CapturasContraAsistencia)
{
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NPUESTO_NO = 6 WHERE NTRAB = 1"));
    fila(1, 0, 800, 1700);             // attendance: 9 hours, no overtime
    fila(1, 1, 800, 1900);             // cut to the shift's 9 hours, 2 of overtime
    fila(1, 2, 800, 1700);
    captura(1, 2, 12.5, true, 3.25);   // changed by hand: the captured values
    fila(1, 3, 0, 0);
    captura(1, 3, 8, false);           // a day row without punches, listed for its capture
    fila(1, 4, 0, 0);                  // neither punches nor capture: not listed
    captura(2, 0, 7.5, false);         // no day row at all: the captured values, no "M"
    auto o = opciones();
    const QString t = correr(o);
    EXPECT_EQ(m_renglones, 5);
    EXPECT_EQ(m_capturas, 2);
    EXPECT_EQ(m_empleados, 2);
    EXPECT_EQ(lineas(t, dia(0)), QStringList({QStringLiteral("%1 6 1 9.00 01 01").arg(dia(0)), QStringLiteral("%1 3 2 7.50 04 05 9").arg(dia(0))}));
    EXPECT_EQ(lineas(t, dia(1)), QStringList{QStringLiteral("%1 6 1 9.00 01 01 2.00 6 1").arg(dia(1))});
    EXPECT_EQ(lineas(t, dia(2)), QStringList{QStringLiteral("%1 3 2 12.50 04 05 3.25 06 08 M 9").arg(dia(2))});
    EXPECT_EQ(lineas(t, dia(3)), QStringList{QStringLiteral("%1 6 1 0.00 01 01").arg(dia(3))});
    EXPECT_TRUE(lineas(t, dia(4)).isEmpty());
    // Each employee's header: payroll, cost centre, department, number and name.
    EXPECT_EQ(lineas(t, QStringLiteral("PEREZ LUIS")), QStringList{QStringLiteral("1 1 1 1 PEREZ LUIS")});
    EXPECT_EQ(lineas(t, QStringLiteral("GOMEZ ANA")), QStringList{QStringLiteral("1 1 2 2 GOMEZ ANA")});
    EXPECT_EQ(lineas(t, QStringLiteral("Total General")), QStringList{QStringLiteral("Total General, No. Empleados : 2")});
    EXPECT_TRUE(t.contains(QStringLiteral("Reporte de producción")));
    EXPECT_TRUE(t.contains(QStringLiteral("del 02-Mar-26 al 08-Mar-26")));

    // A first date after the last one lists nothing.
    auto r = opciones();
    r.sel.desde = kPrLunes.addDays(1);
    r.sel.hasta = kPrLunes;
    correr(r);
    EXPECT_EQ(m_renglones, 0);
}

// Group counts come from the totals engine: in the departmental order a group gets its count when
// it is not alone in its enclosing group and counts two or more; the other orders print only the
// general count, and a listing of one employee none.
TEST_P(ProduccionDb, ConteosPorGrupo)
{
    empleado(5, "ABAD/JOSE", 1, 1, 9);
    empleado(7, "BRAVO/LUZ", 2, 1, 9);
    for (long n : {1L, 2L, 4L, 5L, 7L}) fila(n, 0, 800, 1700);
    struct Caso {
        int orden;
        const char* empleados;
        QStringList totales;
    };
    const Caso casos[] = {
        // 1 and 5 share a department beside 2's in cost centre 1; 4 and 7 are cost centre 2's only
        // department, which therefore gets no line of its own.
        {Produccion::Departamental, "", {"Total Departemento, No. Empleados : 2", "Total Ctro de costo, No. Empleados : 3",
                                         "Total Ctro de costo, No. Empleados : 2", "Total General, No. Empleados : 5"}},
        {Produccion::Numerico, "", {"Total General, No. Empleados : 5"}},
        {Produccion::Alfabetico, "1,2", {"Total General, No. Empleados : 2"}},
        {Produccion::Departamental, "1,5", {"Total General, No. Empleados : 2"}},
        {Produccion::Numerico, "4", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.orden) + " " + c.empleados);
        auto o = opciones();
        o.sel.orden = c.orden;
        o.sel.texto(Produccion::Empleado) = QString::fromLatin1(c.empleados);
        const QString t = correr(o);
        EXPECT_EQ(lineas(t, QStringLiteral("No. Empleados")), c.totales) << t.toStdString();
    }
    // The departmental order sorts by payroll first: 7 on another payroll in 4's department comes
    // after all of payroll 1, which gets its count; payroll 2 of one employee gets none.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 2 WHERE NTRAB = 7"));
    auto p = opciones();
    p.sel.orden = Produccion::Departamental;
    EXPECT_EQ(lineas(correr(p), QStringLiteral("No. Empleados")),
              QStringList({QStringLiteral("Total Departemento, No. Empleados : 2"), QStringLiteral("Total Ctro de costo, No. Empleados : 3"),
                           QStringLiteral("Total Nómina, No. Empleados : 4"), QStringLiteral("Total General, No. Empleados : 5")}));
    // The departmental order heads each group with its cost centre's name.
    auto d = opciones();
    d.sel.orden = Produccion::Departamental;
    const QString t = correr(d);
    EXPECT_LT(t.indexOf(QStringLiteral("ABAD JOSE")), t.indexOf(QStringLiteral("GOMEZ ANA")));
    EXPECT_LT(t.indexOf(QStringLiteral("GOMEZ ANA")), t.indexOf(QStringLiteral("DIAZ EVA")));
}

TEST_P(ProduccionDb, SeleccionYUsuarioRestringido)
{
    for (long n : {1L, 2L, 4L}) fila(n, 0, 800, 1700);
    captura(2, 1, 5, true);   // another employee's capture without a day row
    captura(4, 1, 5, false);
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTURNONOMI = 3 WHERE NTRAB = 4"));
    auto o = opciones();
    o.sel.texto(Produccion::CentroCosto) = QStringLiteral("2");
    EXPECT_TRUE(lineas(correr(o), QStringLiteral("No. Empleados")).isEmpty());
    EXPECT_EQ(m_empleados, 1);
    // "Usar siempre el turno de nómina" filters the shift box on the payroll shift.
    auto n = opciones();
    n.sel.texto(Produccion::Turno) = QStringLiteral("3");
    n.turnoNomina = true;
    correr(n);
    EXPECT_EQ(m_empleados, 1);
    n.turnoNomina = false;
    correr(n);
    EXPECT_EQ(m_empleados, 0);
    auto m = opciones();
    m.sel.texto(Produccion::Puesto) = QStringLiteral("1;2");
    Produccion r;
    EXPECT_FALSE(r.imprimir(m));
    EXPECT_EQ(boxes().prompts().size(), 1);

    // The user's rights through the one filter: his employees only, in both halves.
    kvtest::usuariosConDerechos(cnn());
    ajustes({"TIPOPERMISOS=1"});
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    auto u = opciones();
    const QString t = correr(u);
    EXPECT_EQ(m_empleados, 1);
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS")));
    EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ")));
    EXPECT_FALSE(t.contains(QStringLiteral("DIAZ")));
    Usuario().USUARIO_CLOSE();
}

// The production capture's print opens the listing on its own day; the order, status and filters
// keep their defaults, and the payroll-shift option is the one the attendance analysis shares.
TEST_P(ProduccionDb, VentanaAbiertaPorLaCaptura)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_ASIST"), QStringLiteral("1"));
    exec(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF) VALUES (1, 10, 'SEMANA 10', ?, ?)"),
         {Sql::fechaParam(kPrLunes), Sql::fechaParam(kPrLunes.addDays(6))});
    Usuario().SET_IPNO(1, 10);
    Usuario().SET_IPYEAR(1, 2026);
    kv::reports::REP_PRODUCCCION* abierta = nullptr;
    mEngine::Registrar(QStringLiteral("REP_PRODUCCCION"), [&abierta]() -> QWidget* { return abierta = new kv::reports::REP_PRODUCCCION; });
    mEngine::PermitirSinSesion({QStringLiteral("REP_PRODUCCCION")}); // nobody signs in here
    {
        PRO_CAPPROD c;
        c.fecha()->setText(kPrLunes.addDays(2));
        c.nBarra1_Imprimir();
    }
    mEngine::Registrar(QStringLiteral("REP_PRODUCCCION"), nullptr);
    mEngine::PermitirSinSesion({});
    ASSERT_NE(abierta, nullptr);
    for (int i = 0; i <= 10; ++i) EXPECT_NE(abierta->stxt(i), nullptr) << i;
    const kv::reports::SeleccionReporte s = abierta->seleccion();
    EXPECT_EQ(s.desde, kPrLunes.addDays(2));
    EXPECT_EQ(s.hasta, kPrLunes.addDays(2));
    EXPECT_EQ(s.orden, int(Produccion::Numerico));
    EXPECT_EQ(s.estatus, int(kv::reports::SeleccionReporte::Vigentes));
    EXPECT_EQ(abierta->stxt(Produccion::Reporte)->ListCount(), 1);
    EXPECT_EQ(abierta->stxt(Produccion::Reporte)->ListIndex(), 1);
    EXPECT_EQ(abierta->stxt(Produccion::Titulo)->Text().toString(), QStringLiteral("Reporte de producción"));
    EXPECT_TRUE(abierta->nCheck3->Value());
    // The label names the current payroll period; the dates stay on the capture's day.
    EXPECT_EQ(abierta->nlblSemana->Caption(), QStringLiteral("SEMANA 10"));
    // A run from the panel lists the day and shows the cleaned selection again.
    fila(1, 2, 800, 1700);
    fila(2, 3, 800, 1700);
    abierta->stxt(Produccion::Empleado)->setText(QStringLiteral("2-1"));
    abierta->nNavigation1_Click(NavPrint);
    const QString t = textoPdf(m_dir);
    EXPECT_TRUE(t.contains(QStringLiteral("PEREZ LUIS")));
    EXPECT_FALSE(t.contains(QStringLiteral("GOMEZ ANA")));
    EXPECT_EQ(abierta->stxt(Produccion::Empleado)->Text().toString(), QStringLiteral("1-2"));
    abierta->nCheck3->setValue(false);
    abierta->close();
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_ASIST")), QStringLiteral("0"));
    delete abierta;
}

// Closing the window during a run cancels it at the next row; the document of what was read is
// still handed over and the window closes once the run stopped.
TEST_P(ProduccionDb, CerrarDuranteLaCorrida)
{
    for (long n = 10; n < 40; ++n) {
        empleado(n, "OTRO/EMPLEADO", 1, 1, 9);
        fila(n, 0, 800, 1700);
    }
    auto* w = new kv::reports::REP_PRODUCCCION;
    w->show();
    w->stxt(Produccion::Desde)->setText(kPrLunes);
    w->stxt(Produccion::Hasta)->setText(kPrLunes);
    QTimer::singleShot(0, w, [w] { w->close(); });
    w->nNavigation1_Click(NavPrint);
    EXPECT_TRUE(kv::printer().Cancelado());
    EXPECT_TRUE(kv::printer().DocumentoTerminado());
    EXPECT_FALSE(w->isVisible());
    ASSERT_GT(kv::printer().Paginas(), 0);
    EXPECT_LT(kv::printer().TextoPagina(0).join(QLatin1Char('\n')).count(QStringLiteral("OTRO EMPLEADO")), 30);
    kv::printer().setCancelado(false);
    delete w;
}

KV_DB_TEST_SUITE(ProduccionDb);

} // namespace horas_produccion
