// The punches of people outside the payroll on both engines, from punch-log rows the tests write
// and the placement writes, read back from the PDFs: a line per punch with the canteen marks and
// totals, the order by date across people, "Sólo errores" from each day's own punches, the 30-day
// cut, the stored order, a restricted user, and edition 31's attendance sheets with their hours,
// total, signature block and logo.
#include "common/PdfText.h"
#include "test_horas_fixture.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/mEngine.h"
#include "engine/clsChecadas.h"
#include "reports/hours/EmpAsistencia.h"
#include "reports/hours/EmpAsistenciaVentana.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace horas_empasist {

using kv::reports::EmpAsistencia;

const QDate kEaLunes(2026, 3, 2);

QDateTime eaT(int dia, const char* hora)
{
    return QDateTime(kEaLunes.addDays(dia), QTime::fromString(QString::fromLatin1(hora), QStringLiteral("HH:mm")));
}

class EmpAsistDb : public kvtest::HorasDbTest {
protected:
    QTemporaryDir m_dir;
    int m_renglones = 0, m_errores = 0, m_hojas = 0;

    void SetUp() override
    {
        kvtest::HorasDbTest::SetUp();
        if (IsSkipped()) return;
        Insta::swEmpresa = 0;
        persona(101, "LOPEZ/MARIA", "Recursos Humanos", "Enero a junio de 2026");
        persona(102, "SOSA/PEDRO", "Sistemas", "Marzo a agosto de 2026");
        persona(103, "VEGA/RAUL", "Jurídico", "Todo el año"); // never punches
    }
    void TearDown() override
    {
        Insta::swEmpresa = 0;
        QFile::remove(EmpAsistencia::archivoLogo());
        kvtest::HorasDbTest::TearDown();
    }
    void persona(long n, const char* nombre, const char* unidad, const char* periodo)
    {
        exec(QStringLiteral("INSERT INTO [Catalogo Empleados Asistencia] (EmpCve, EmpNombre, EmpActivo, FIRD, FIRI) VALUES (?, ?, 1, ?, ?)"),
             {qlonglong(n), QString::fromUtf8(nombre), QString::fromUtf8(unidad), QString::fromUtf8(periodo)});
    }
    // A logged punch as the placement writes it for these people: refused, on its own date.
    void checada(long n, int dia, const char* hora, int tipo = 1)
    {
        exec(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Valido, Aud_FechaProc, "
                            "Aud_EntSalida) VALUES (?, ?, ?, ?, ?, '0')"),
             {qlonglong(n), Sql::fechaParam(eaT(dia, hora)), tipo, false, Sql::fechaParam(kEaLunes.addDays(dia))});
    }
    EmpAsistencia::Opciones opciones(int dias = 6)
    {
        EmpAsistencia::Opciones o;
        o.sel.desde = kEaLunes;
        o.sel.hasta = kEaLunes.addDays(dias);
        return o;
    }
    QString correr(EmpAsistencia::Opciones& o, bool* ok = nullptr)
    {
        EmpAsistencia r;
        const bool b = r.imprimir(o);
        if (ok) *ok = b;
        m_renglones = r.renglones();
        m_errores = r.errores();
        m_hojas = r.hojas();
        return b ? textoPdf(m_dir) : QString();
    }
    static QStringList lineas(const QString& t, const QString& parte)
    {
        QStringList r;
        for (const QString& l : t.split(QLatin1Char('\n')))
            if (l.contains(parte)) r << QString(l).remove(QLatin1Char('_')).simplified(); // without the signature rules
        return r;
    }
    static QString dia(int d) { return RutinasAsistencia::Date2Str(kEaLunes.addDays(d), 14); }
};

TEST_P(EmpAsistDb, UnRenglonPorChecadaConConsumos)
{
    checada(101, 0, "08:00");
    checada(101, 0, "13:05", 2);
    checada(101, 1, "13:10", 2);
    checada(102, 0, "09:00");
    checada(102, 0, "14:00", 2);
    checada(102, 9, "09:00"); // outside the week
    auto o = opciones();
    const QString t = correr(o);
    EXPECT_EQ(m_renglones, 5);
    // The first line of a person carries the number and the name; the others only the punch.
    EXPECT_EQ(lineas(t, QStringLiteral("08:00:00")), QStringList{QStringLiteral("101 LOPEZ MARIA ") + dia(0) + QStringLiteral(" 08:00:00")});
    EXPECT_EQ(lineas(t, QStringLiteral("13:05:00")), QStringList{dia(0) + QStringLiteral(" 13:05:00 Comedor")});
    EXPECT_EQ(lineas(t, QStringLiteral("Total consumos")),
              QStringList({QStringLiteral("Total consumos: 2"), QStringLiteral("Total consumos: 1")}));
    EXPECT_EQ(lineas(t, QStringLiteral("Total general de consumos")), QStringList{QStringLiteral("Total general de consumos: 3")});
    // Every column has its heading (the listing check reads that each stands over its values).
    EXPECT_EQ(lineas(t, QStringLiteral("Empleado")), QStringList{QStringLiteral("Empleado Nombre Fecha Hora Tipo")});
    EXPECT_FALSE(t.contains(QStringLiteral("VEGA")));
    EXPECT_TRUE(lineas(t, dia(9)).isEmpty());
    // Edition 20 dates the punch in full and tells whether the engine accepted it (these people's
    // punches are logged as refused).
    Insta::swEmpresa = Insta::kEdicion20;
    auto e = opciones();
    const QString t20 = correr(e);
    EXPECT_EQ(lineas(t20, QStringLiteral("08:00:00")), QStringList{QStringLiteral("101 LOPEZ MARIA 2026/03/02 08:00:00 No")});
    EXPECT_EQ(lineas(t20, QStringLiteral("Empleado")), QStringList{QStringLiteral("Empleado Nombre Fecha Hora Válido Tipo")});
    Insta::swEmpresa = 0;
    // The listing's title and period head every page.
    EXPECT_TRUE(t.contains(QStringLiteral("Movimientos de empleados que no están en Paylorn")));
    EXPECT_TRUE(t.contains(QStringLiteral("del 02-Mar-26 al 08-Mar-26")));
}

// By date the people alternate: each change closes the previous one's canteen count and prints
// the next one's number again; the order is kept for the next opening.
TEST_P(EmpAsistDb, OrdenPorFechaYOrdenGuardado)
{
    checada(101, 0, "08:00", 2);
    checada(102, 0, "09:00");
    checada(101, 0, "10:00");
    auto o = opciones();
    o.sel.orden = EmpAsistencia::Fecha;
    const QString t = correr(o);
    EXPECT_EQ(lineas(t, QStringLiteral("LOPEZ MARIA")).size(), 2);
    EXPECT_EQ(lineas(t, QStringLiteral("SOSA PEDRO")).size(), 1);
    const QString s = t.simplified();
    const int total = int(s.indexOf(QStringLiteral("Total consumos: 1")));
    EXPECT_GT(total, s.indexOf(QStringLiteral("08:00:00")));
    EXPECT_LT(total, s.indexOf(QStringLiteral("09:00:00")));
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_EMPASIS")), QStringLiteral("3"));
    EXPECT_EQ(EmpAsistencia::ordenGuardado(), int(EmpAsistencia::Fecha));

    // The alphabetical order puts LOPEZ before SOSA whatever their numbers.
    exec(QStringLiteral("UPDATE [Catalogo Empleados Asistencia] SET EmpNombre = 'ZAPATA/MARIA' WHERE EmpCve = 101"));
    auto a = opciones();
    a.sel.orden = EmpAsistencia::Alfabetico;
    const QString ta = correr(a);
    EXPECT_LT(ta.indexOf(QStringLiteral("SOSA PEDRO")), ta.indexOf(QStringLiteral("ZAPATA MARIA")));
    EXPECT_EQ(EmpAsistencia::ordenGuardado(), int(EmpAsistencia::Alfabetico));
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_EMPASIS"), QStringLiteral("9"));
    EXPECT_EQ(EmpAsistencia::ordenGuardado(), int(EmpAsistencia::Numerico));
}

// "Sólo errores" tests each day on its own punches in time order, without a shift: a day without
// its last exit, or with canteen punches only, is an error; all its punches are listed.
TEST_P(EmpAsistDb, SoloErroresDeLasChecadasDelDia)
{
    struct Caso {
        int dia;
        std::vector<std::pair<const char*, int>> checadas; // time, movement kind
        bool error;
    };
    const Caso casos[] = {
        {0, {{"08:00", 1}, {"17:00", 1}}, false},
        {1, {{"08:01", 1}}, true},                              // no exit
        {2, {{"13:02", 2}}, true},                              // a canteen punch alone
        {3, {{"08:03", 1}, {"13:03", 2}, {"17:03", 1}}, false}, // the canteen punch is no exit
        {4, {{"08:04", 1}, {"13:04", 1}, {"17:04", 1}}, false}, // entry, meal exit, last exit
    };
    int errores = 0;
    for (const Caso& c : casos)
        for (const auto& [hora, tipo] : c.checadas) {
            checada(101, c.dia, hora, tipo);
            if (c.error) ++errores;
        }
    auto o = opciones();
    o.soloErrores = true;
    const QString t = correr(o);
    for (const Caso& c : casos)
        for (const auto& [hora, tipo] : c.checadas)
            EXPECT_EQ(lineas(t, QString::fromLatin1(hora) + QStringLiteral(":00")).size(), c.error ? 1u : 0u) << c.dia << " " << hora;
    EXPECT_EQ(m_errores, errores);
    EXPECT_TRUE(t.contains(QStringLiteral("Total de errores: %1").arg(errores)));
    EXPECT_EQ(lineas(t, QStringLiteral("LOPEZ MARIA")).size(), 1);

    // A person whose days are all whole prints nothing in this mode.
    auto solo = opciones();
    solo.soloErrores = true;
    solo.sel.texto(kv::reports::layoutM::Empleado) = QStringLiteral("102");
    checada(102, 0, "08:00");
    checada(102, 0, "17:00");
    const QString t2 = correr(solo);
    EXPECT_EQ(m_errores, 0);
    EXPECT_FALSE(t2.contains(QStringLiteral("SOSA")));
    EXPECT_FALSE(t2.contains(QStringLiteral("Total de errores")));
}

TEST_P(EmpAsistDb, PeriodoSeleccionYDerechos)
{
    checada(101, 10, "08:00");
    checada(101, 40, "08:00"); // after the cut
    checada(102, 10, "09:00");
    // A reversed period stops with its message and no document.
    auto r = opciones();
    r.sel.desde = kEaLunes.addDays(1);
    r.sel.hasta = kEaLunes;
    bool ok = true;
    correr(r, &ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts()[0].contains(QStringLiteral("La fecha inicial es mayor")));

    // 45 days: the warning, then 31 days listed and the shortened end in the page header.
    auto l = opciones(44);
    l.sel.texto(kv::reports::layoutM::Empleado) = QStringLiteral("102, 101");
    const QString t = correr(l);
    ASSERT_EQ(boxes().prompts().size(), 2);
    EXPECT_TRUE(boxes().prompts()[1].contains(QStringLiteral("No se pueden mostrar más de 30 días en el reporte. Elija.")));
    EXPECT_TRUE(t.contains(QStringLiteral("al ") + RutinasAsistencia::Date2Str(kEaLunes.addDays(30), 12)));
    EXPECT_EQ(m_renglones, 2);
    EXPECT_EQ(l.sel.texto(kv::reports::layoutM::Empleado), QStringLiteral("102,101"));

    auto m = opciones();
    m.sel.texto(kv::reports::layoutM::Empleado) = QStringLiteral("101;102");
    correr(m, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(boxes().prompts().size(), 3);

    // These people are on no payroll and under no supervisor: a restricted user sees none of them.
    kvtest::usuariosConDerechos(cnn());
    ajustes({"TIPOPERMISOS=1"});
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    auto u = opciones(20);
    correr(u);
    EXPECT_EQ(m_renglones, 0);
    Usuario().USUARIO_CLOSE();
}

// The placement logs the punches of a number missing from the employee file as refused; the
// listing shows them for the attendance-only person.
TEST_P(EmpAsistDb, ChecadasDeLaColocacion)
{
    Globales::LogBox log;
    clsChecadas c;
    c.Inicializa(&log, 0);
    c.Inserta_Checada(101, eaT(0, "07:58"), false, 1, QString(), false, false, false, false, 0);
    c.Inserta_Checada(101, eaT(0, "16:02"), false, 2, QString(), false, false, false, false, 0);
    EXPECT_TRUE(log.text().contains(QStringLiteral("No existe el empleado : 101.")));
    auto o = opciones();
    const QString t = correr(o);
    EXPECT_EQ(m_renglones, 2);
    EXPECT_EQ(lineas(t, QStringLiteral("07:58:00")).value(0), QStringLiteral("101 LOPEZ MARIA ") + dia(0) + QStringLiteral(" 07:58:00"));
    EXPECT_EQ(lineas(t, QStringLiteral("16:02:00")).size(), 1);
}

// Edition 31: a sheet per person with a line per day, its first and last punch and the hours
// between them, the total and the superior's signature block.
TEST_P(EmpAsistDb, HojaDeAsistencia)
{
    Insta::swEmpresa = Insta::kEdicion31;
    checada(101, 0, "08:02");
    checada(101, 0, "12:00");
    checada(101, 0, "15:31");
    checada(101, 1, "09:00"); // one punch: no exit, 0 hours
    checada(101, 2, "22:00"); // a night: two days of one punch each
    checada(101, 3, "06:00");
    checada(102, 0, "10:00"); // the last sheet, without hours
    auto o = opciones();
    const QString t = correr(o);
    EXPECT_EQ(m_hojas, 2);
    EXPECT_EQ(m_renglones, 5);
    const QStringList hojas = t.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(hojas.size(), 2);
    const QString& h = hojas[0];
    EXPECT_TRUE(h.contains(QStringLiteral("SUBDIRECCIÓN DE SERVICIOS Y HONORARIOS")));
    EXPECT_TRUE(h.contains(QStringLiteral("Prácticas Profesionales")));
    EXPECT_EQ(lineas(h, QStringLiteral("Nombre del Prestador")).value(0), QStringLiteral("Nombre del Prestador: LOPEZ MARIA"));
    EXPECT_EQ(lineas(h, QStringLiteral("Unidad Administrativa")).value(0), QStringLiteral("Unidad Administrativa: Recursos Humanos"));
    EXPECT_EQ(lineas(h, QStringLiteral("Período de realización")).value(0),
              QStringLiteral("Período de realización: Enero a junio de 2026"));
    EXPECT_EQ(lineas(h, QStringLiteral("Mes :")).value(0), QStringLiteral("Mes : Marzo"));
    EXPECT_EQ(lineas(h, QStringLiteral("02/03/2026")), QStringList{QStringLiteral("LUN 02/03/2026 ¦ 08:02 ¦ 15:31 ¦ 7.48 ¦")});
    EXPECT_EQ(lineas(h, QStringLiteral("03/03/2026")), QStringList{QStringLiteral("MAR 03/03/2026 ¦ 09:00 ¦ ¦ 0.00 ¦")});
    EXPECT_EQ(lineas(h, QStringLiteral("04/03/2026")), QStringList{QString::fromUtf8("MIÉ 04/03/2026 ¦ 22:00 ¦ ¦ 0.00 ¦")});
    EXPECT_EQ(lineas(h, QStringLiteral("05/03/2026")), QStringList{QStringLiteral("JUE 05/03/2026 ¦ 06:00 ¦ ¦ 0.00 ¦")});
    EXPECT_EQ(lineas(h, QStringLiteral("Total Horas")), QStringList{QStringLiteral("Total Horas: 7.48")});
    // Every sheet, the last one too, closes with the signature block.
    for (const QString& hoja : hojas) {
        EXPECT_TRUE(hoja.contains(QStringLiteral("Jefe inmediato")));
        for (const char* e : {"Nombre :", "Cargo :", "Firma :"}) {
            EXPECT_EQ(lineas(hoja, QString::fromUtf8(e)).size(), 1u) << e;
            EXPECT_TRUE(hoja.contains(QRegularExpression(QString::fromUtf8(e) + QStringLiteral("\\s*_{71}")))) << e;
        }
    }
    EXPECT_EQ(lineas(hojas[1], QStringLiteral("Total Horas")), QStringList{QStringLiteral("Total Horas: 0.00")});
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("REP_EMPASIS")), QStringLiteral("1"));
}

TEST_P(EmpAsistDb, HojaConLogoYPorFecha)
{
    Insta::swEmpresa = Insta::kEdicion31;
    checada(101, 0, "08:00");
    checada(102, 0, "09:00");
    checada(101, 0, "17:00");
    // Without the logo file the sheet has no picture.
    auto o = opciones();
    o.sel.orden = EmpAsistencia::Fecha;
    correr(o);
    const QString sinLogo = kvtest::guardarReporte(m_dir, QStringLiteral("empasist-sin-logo.pdf"));
    EXPECT_EQ(kvtest::pdfImageCount(sinLogo), 0);
    // By date the people alternate: each change closes the sheet and starts a new one.
    EXPECT_EQ(m_hojas, 3);

    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(EmpAsistencia::archivoLogo(), "JPG"));
    auto c = opciones();
    correr(c);
    const QString conLogo = kvtest::guardarReporte(m_dir, QStringLiteral("empasist-logo.pdf"));
    EXPECT_EQ(kvtest::pdfImageCount(conLogo), 2) << "one logo per sheet";
    EXPECT_EQ(m_hojas, 2);
}

TEST_P(EmpAsistDb, CancelarEntregaLoLeido)
{
    checada(101, 0, "08:00");
    checada(102, 0, "09:00");
    QTimer::singleShot(0, [] { kv::printer().setCancelado(true); });
    auto o = opciones();
    EmpAsistencia r;
    ASSERT_TRUE(r.imprimir(o));
    EXPECT_EQ(r.renglones(), 0);
    EXPECT_TRUE(kv::printer().DocumentoTerminado());
    kv::printer().setCancelado(false);
}

// The window: its boxes under their names, the order of the last run, the "Detalle" / "Sólo
// errores" pair, and a run from the panel with the cleaned selection shown again; edition 31
// prints the sheets from the same panel.
TEST_P(EmpAsistDb, Ventana)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("REP_EMPASIS"), QStringLiteral("2"));
    checada(101, 0, "08:00");
    checada(102, 0, "09:00");
    kv::reports::REP_EMPASISTENCIA w;
    for (int n : {1, 3, 6, 7}) EXPECT_NE(w.findChild<nText*>(QStringLiteral("stxt(%1)").arg(n)), nullptr) << n;
    EXPECT_EQ(w.stxt(kv::reports::layoutM::Titulo)->Text().toString(), QStringLiteral("Movimientos de empleados que no están en Paylorn"));
    EXPECT_EQ(w.txtOrden->ListCount(), 3);
    EXPECT_EQ(w.txtOrden->ListIndex(), 2);
    EXPECT_TRUE(w.nChK1[0]->Value());
    emit w.nChK1[1]->Click();
    EXPECT_FALSE(w.nChK1[0]->Value());
    EXPECT_TRUE(w.opciones().soloErrores);
    emit w.nChK1[0]->Click();
    EXPECT_FALSE(w.opciones().soloErrores);
    ASSERT_TRUE(mEngine::Preestablecer(&w, {{QStringLiteral("stxt(6)"), kEaLunes}, {QStringLiteral("stxt(7)"), kEaLunes.addDays(6)}}));
    w.stxt(kv::reports::layoutM::Empleado)->setText(QStringLiteral("102-101"));
    w.nNavigation1_Click(NavPrint);
    const QString t = textoPdf(m_dir);
    EXPECT_TRUE(t.contains(QStringLiteral("LOPEZ MARIA")));
    EXPECT_TRUE(t.contains(QStringLiteral("SOSA PEDRO")));
    EXPECT_EQ(w.stxt(kv::reports::layoutM::Empleado)->Text().toString(), QStringLiteral("101-102"));
    Insta::swEmpresa = Insta::kEdicion31;
    w.nNavigation1_Click(NavPrint);
    EXPECT_TRUE(textoPdf(m_dir).contains(QStringLiteral("Nombre del Prestador")));
}

KV_DB_TEST_SUITE(EmpAsistDb);

} // namespace horas_empasist
