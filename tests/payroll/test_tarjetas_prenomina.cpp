// Time cards on both engines: a run printing them saved as PDF and read back as text (letterhead,
// employee block, schedule, summary, logo, page breaks between cards), and the day columns of
// each layout for the day patterns that change them.
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "PrenominaFixture.h"
#include "attendance/SchemaAttendance.h"
#include "controls/nConnection.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "payroll/SchemaPayroll.h"
#include "payroll/prenomina/TarjetasPrenomina.h"
#include "production/SchemaProduction.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarjetas_prenomina {

using namespace kv::payroll;

// A Monday; the tests reach the other days of the week by adding to it, so +4 is Friday and +5
// Saturday. Moving it to another weekday would break the Friday and rest-day cases.
const QDate kLunes(2026, 3, 2);

// Calls static functions only, so it is a plain TEST and needs no database or engine.
TEST(TarjetasPrenominaTurno, TurnoMasFrecuenteYLayout)
{
    const auto dias = [](std::initializer_list<int> turnos) {
        std::vector<DiaPrenomina> v;
        for (int t : turnos) {
            DiaPrenomina d;
            d.Turno = t;
            v.push_back(d);
        }
        return v;
    };
    // Shift 0 appears three times and shift 3 twice, so 3 wins only because zeros are left out of
    // the count.
    EXPECT_EQ(TarjetasPrenomina::turnoMasFrecuente(dias({0, 0, 0, 3, 3, 2})), 3) << "shift 0 is not counted";
    // Shifts 4 and 2 both appear twice; 4 comes first in the list, so this also shows that order
    // of appearance does not decide.
    EXPECT_EQ(TarjetasPrenomina::turnoMasFrecuente(dias({4, 4, 2, 2, 1})), 2) << "ties go to the lower shift";
    // With nothing but zeros there is no shift to count, and the answer falls back to 0.
    EXPECT_EQ(TarjetasPrenomina::turnoMasFrecuente(dias({0, 0})), 0);
    EXPECT_EQ(TarjetasPrenomina::turnoMasFrecuente(dias({250, 250, 1})), 250);
    // Indexed by card kind; entry 0 is filler because kinds start at 1. Kind 5 shares layout 3
    // with kind 3.
    const int layouts[] = {1, 1, 2, 3, 4, 3};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(TarjetasPrenomina::layout(k), layouts[k]) << k;
}

// Employees 11 and 12 share a catalogue and one week. Tests either run the whole payroll over the
// database or use tarjeta() to print a single card from days built in memory with dia().
class TarjetasPrenominaTest : public kvtest::PrenominaDbTest {
protected:
    void TearDown() override
    {
        // The logo path comes from a static function, not from this fixture's temporary folder.
        // Removing the file here, even after a failed assertion, keeps it out of the cards of
        // later tests.
        QFile::remove(TarjetasPrenomina::archivoLogo());
        PrenominaDbTest::TearDown();
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // Returning from the base SetUp does not stop this one, so a skipped or failed base must
        // be tested for before any SQL is run.
        if (IsSkipped() || HasFatalFailure()) return;
        // An empty handler, so a preview requested while printing shows nothing during the tests.
        sPrinter::setPreviewHandler([](sPrinter&) {});
        exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM) VALUES ('01 01', 2, 'ALMACEN CENTRAL')"));
        semana10(kLunes, {"ICDIASLAB=1", "ICFALTAS=2", "DIAS_SEP=3", "FALTAS_SEP=4", "TURNO_POR=E"});
        exec(QStringLiteral("UPDATE [CATALOGO PERIODOS] SET IPMES = 3 WHERE IPTIPO = 1 AND IPNO = 10"));
        const QString alta = altaEnero2020();
        // The two employees differ where the tests need it: 11 has payroll number 1001 and no
        // grouper mark, 12 has 2001 and "S". The slashes in the name are printed as spaces, and
        // 'NNNNNSS' prints as Saturday and Sunday rest.
        for (long n : {11L, 12L})
            exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NCCTO, NDEP, NTURNO, NVIGENTE, NIMSS_MOVTOS, "
                                "NDIASDESC, NPUESTO_DESC, NGRUPOS) VALUES (?, ?, ?, 1, 1, 1, 1, ?, 'NNNNNSS', 'ALMACENISTA', ?)"),
                 {qlonglong(n), QStringLiteral("PEREZ/LOPEZ/ANA %1").arg(n), n == 11 ? 1001 : 2001, alta,
                  n == 12 ? QStringLiteral("S") : QStringLiteral("N")});
        // Punches for Monday to Friday, for employee 11 only. They are what gives the five worked
        // days and two rested days checked in the run test.
        for (int i = 0; i < 5; ++i)
            exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA2) "
                                "VALUES (?, 11, 1, 8001, 17001)"),
                 {Sql::fechaParam(kLunes.addDays(i))});
    }
    // The printer's document as PDF, kept in the reports folder when KRONVALE_REPORTES names one.
    QString pdf(sPrinter& p)
    {
        // A parameterised test's name ends in a slash and its parameter; only the part before the
        // slash is kept, since a slash cannot stand in a file name.
        const QString prueba = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        const QString motor = GetParam() == kvtest::Engine::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
        // The counter goes up on each call, so a test that prints several cards does not overwrite
        // its earlier files.
        const QString nombre = QStringLiteral("tarjetas-%1-%2-%3.pdf").arg(prueba.section(QLatin1Char('/'), 0, 0), motor).arg(++m_n);
        const QString f = kvtest::guardarReporte(m_dir, nombre, p);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_FALSE(f.isEmpty());
        return f;
    }
    // One card of the given kind for employee e over hand-made days; the page texts.
    QStringList tarjeta(int tipo, long e, const std::vector<DiaPrenomina>& dias, bool exentoFijo = false)
    {
        sPrinter p;
        OpcionesPrenomina o;
        o.tipoNomina = 1;
        o.tipoTarjeta = tipo;
        o.noValidarJornadaIncompleta = exentoFijo;
        // Drives the card printer directly, without CorridaPrenomina: one empleado() call for the
        // card, then fin() to close. The days therefore come from the caller and not from the
        // punches in the database.
        TarjetasPrenomina t(p, o);
        EmpleadoCorrida ec;
        ec.ntrab = e;
        // Only a pointer is stored, so the vector must outlive the empleado() call; a temporary
        // passed by the caller lives long enough.
        ec.dias = &dias;
        t.empleado(ec);
        t.fin({}, {}, false);
        // The returned path is not needed: the call saves the document and checks that it was
        // saved, while the text below is read from the printer itself.
        pdf(p);
        QStringList l;
        for (int i = 0; i < p.Paginas(); ++i) l << p.TextoPagina(i);
        return l;
    }
    // The card's line of the day (dd/MM/yyyy).
    static QString linea(const QStringList& l, const QDate& d)
    {
        for (const QString& s : l)
            if (s.contains(d.toString(QStringLiteral("dd/MM/yyyy")))) return s;
        // A day that was not printed gives an empty string, which makes the positive checks on it
        // fail.
        return QString();
    }
    // The hours are set from jornada and not worked out from the punch texts: worked and
    // calculated hours equal the scheduled ones, so a day is complete unless the test changes it.
    // Rest and vacation days pass 0.
    static DiaPrenomina dia(const QDate& f, const char* e1, const char* s2, double jornada = 8)
    {
        DiaPrenomina d;
        d.Fecha = f;
        d.Entrada1Texto = QString::fromLatin1(e1);
        d.Salida2Texto = QString::fromLatin1(s2);
        d.HorasJornada = jornada;
        d.HorasTrabajadas = d.HorasCalculadas = jornada;
        d.Turno = 1;
        return d;
    }

    QTemporaryDir m_dir;
    int m_n = 0;
};

// A run printing cards: one per employee, page breaks between them only, the logo when its file
// is there.
TEST_P(TarjetasPrenominaTest, CorridaConTarjetas)
{
    {
        QImage logo(40, 40, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        // Must be saved before the run prints. ASSERT, because without the file the image count
        // below would say nothing about the cards.
        ASSERT_TRUE(logo.save(TarjetasPrenomina::archivoLogo(), "JPG"));
    }
    // Moves employee 12 from 2001 to 1002 so that the run for payroll type 1 takes in both
    // employees; hence the two cards expected.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 1002 WHERE NTRAB = 12"));
    sPrinter p;
    OpcionesPrenomina o;
    o.tipoNomina = 1;
    o.tipoTarjeta = 1;
    TarjetasPrenomina t(p, o);
    ASSERT_EQ(CorridaPrenomina(o).Reporte(t), CorridaPrenomina::Terminada);
    EXPECT_EQ(t.tarjetas(), 2);
    const QString f = pdf(p);
    EXPECT_EQ(kvtest::pdfImageCount(f), 2) << "one logo per card";
    const QStringList paginas = kvtest::pdfPages(f, false);
    const QString todo = paginas.join(QLatin1Char('\n'));
    for (const char* s : {"TARJETA DE TIEMPO BASE", "GERENCIA DE ADMINISTRACIÓN DE PERSONAL", "EMPLEADO:", "PEREZ LOPEZ ANA 11",
                          "NÚMERO DE NÓMINA:", "0000011", "MES:", "AÑO:", "2026", "ÁREA DE ADSCRIPCIÓN:", "ALMACEN CENTRAL",
                          "PERÍODO:", "SEMANA 10", "PUESTO:", "ALMACENISTA", "TIPO DE NÓMINA:", "Semanal",
                          "DÍAS DE DESCANSO:", "SABADO Y DOMINGO", "HORARIO: DE 08:00 A 17:00", "JORNADAS A CUBRIR:",
                          "HAGO CONSTAR QUE LA PRESENTE TARJETA", "JUSTIFICACIÓN", "RESÚMEN DE ASISTENCIAS",
                          "DÍAS TRABAJADOS:", "VoBo. DIRECTOR DE ÁREA"})
        EXPECT_TRUE(todo.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(todo.count(QStringLiteral("TARJETA DE TIEMPO BASE")), 2);
    // Five worked days; the weekend days rested.
    EXPECT_TRUE(todo.contains(QRegularExpression(QStringLiteral("DÍAS TRABAJADOS: +5\\.00")))) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QRegularExpression(QStringLiteral("DÍAS DESCANSADOS: +2\\.00"))));
    // Every card begins a page; the last one ends the document without an empty page.
    for (int i = 1; i < paginas.size(); ++i) {
        if (paginas[i].contains(QStringLiteral("TARJETA DE TIEMPO BASE"))) {
            EXPECT_TRUE(paginas[i - 1].contains(QStringLiteral("NOMBRE Y FIRMA DEL EMPLEADO"))) << i;
        }
    }
    ASSERT_FALSE(paginas.isEmpty());
    EXPECT_TRUE(paginas.back().contains(QStringLiteral("NOMBRE Y FIRMA DEL EMPLEADO")));

    // Without the logo file the cards print without it.
    QFile::remove(TarjetasPrenomina::archivoLogo());
    // A fresh printer, so the pages already printed with the logo are not counted again.
    sPrinter q;
    TarjetasPrenomina sinLogo(q, o);
    CorridaPrenomina(o).Reporte(sinLogo);
    EXPECT_EQ(kvtest::pdfImageCount(pdf(q)), 0);
}

// The day columns of each layout.
TEST_P(TarjetasPrenominaTest, ColumnasDelDia)
{
    const QDate lun = kLunes, mar = kLunes.addDays(1), mie = kLunes.addDays(2), vie = kLunes.addDays(4), sab = kLunes.addDays(5);
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NTURNOEMPLEADO = 1 WHERE NTRAB = 11"));
    // Lateness, layout 3: under 31 minutes "RL", from 31 "RG", and nothing beside an incomplete day.
    {
        DiaPrenomina a = dia(lun, "08:20", "17:00"), b = dia(mar, "08:31", "17:00"), c = dia(mie, "08:31", "17:00");
        // Both values matter: 20 and 31 minutes stay below a major lateness of 60, while the third
        // day's 31 passes its limit of 30 and loses the lateness mark.
        a.MinutosTarde = 20, a.RetardoMayor = 60;
        b.MinutosTarde = 31, b.RetardoMayor = 60;
        c.MinutosTarde = 31, c.RetardoMayor = 30; // at the major lateness: incomplete day
        const QStringList l = tarjeta(3, 11, {a, b, c});
        EXPECT_TRUE(linea(l, lun).contains(QStringLiteral("20 min. RL"))) << linea(l, lun).toStdString();
        EXPECT_FALSE(linea(l, lun).contains(QLatin1Char('*')));
        EXPECT_TRUE(linea(l, mar).contains(QStringLiteral("31 min. RG"))) << linea(l, mar).toStdString();
        EXPECT_FALSE(linea(l, mie).contains(QStringLiteral("min. R"))) << linea(l, mie).toStdString();
        EXPECT_TRUE(linea(l, mie).contains(QStringLiteral("* JORNADA INCOMPLETA")));
        // The fixed-shift exemption leaves the test out.
        EXPECT_FALSE(linea(tarjeta(3, 11, {c}, true), mie).contains(QStringLiteral("JORNADA")));
    }
    // Layout 4: ten hours a day, seven and a half on Fridays, none on rest days.
    {
        DiaPrenomina s = dia(sab, "", "", 0);
        s.EsDescanso = true;
        // Both worked days carry the default 8 hours from dia(), so the 10.00 and 7.50 expected
        // below cannot be a copy of those fields.
        const QStringList l = tarjeta(4, 11, {dia(lun, "08:00", "18:00"), dia(vie, "08:00", "15:30"), s});
        EXPECT_TRUE(linea(l, lun).contains(QStringLiteral("10.00"))) << linea(l, lun).toStdString();
        EXPECT_TRUE(linea(l, vie).contains(QStringLiteral("7.50"))) << linea(l, vie).toStdString();
        // The date is written with slashes, so a point on this line could only come from an hours
        // figure.
        EXPECT_FALSE(linea(l, sab).contains(QLatin1Char('.'))) << linea(l, sab).toStdString();
        EXPECT_TRUE(linea(l, sab).contains(QStringLiteral("DESCANSO")));
        EXPECT_TRUE(l.join(QLatin1Char('\n')).contains(QStringLiteral("CONTROL DE VACACIONES DISFRUTADAS")));
    }
    // A grouper employee ("S") is scheduled an hour less, but on Fridays.
    {
        // Employee 12 carries the "S" from SetUp. Both days have 8 hours: Monday prints 8 - 1 =
        // 7.0 and Friday keeps 8.0. Its payroll number is still 2001 here, which prints as
        // Quincenal.
        const QStringList l = tarjeta(2, 12, {dia(lun, "08:00", "17:00"), dia(vie, "08:00", "17:00")});
        EXPECT_TRUE(linea(l, lun).contains(QStringLiteral(" 7.0"))) << linea(l, lun).toStdString();
        EXPECT_TRUE(linea(l, vie).contains(QStringLiteral(" 8.0"))) << linea(l, vie).toStdString();
        EXPECT_TRUE(l.join(QLatin1Char('\n')).contains(QStringLiteral("TIPO DE NÓMINA: Quincenal")));
    }
    // Missing punches, incidences and overtime rounding in layout 1.
    {
        DiaPrenomina sinSalida = dia(lun, "08:00", ""), sinEntrada = dia(mar, "", "17:00"), extra = dia(mie, "08:00", "18:20");
        sinSalida.Incompleto = sinEntrada.Incompleto = true;
        // 1.3 hours are 78 minutes and are expected as 1:30; the 0.8 hours of Friday are 48
        // minutes and are expected to print nothing.
        extra.HorasExtrasCalculadas = 1.3;
        DiaPrenomina poco = dia(vie, "08:00", "17:48");
        poco.HorasExtrasCalculadas = 0.8;
        DiaPrenomina vac = dia(sab, "", "", 0);
        vac.TipoDia = kDiaVacacion;
        const QStringList l = tarjeta(1, 11, {sinSalida, sinEntrada, extra, poco, vac});
        EXPECT_TRUE(linea(l, lun).contains(QStringLiteral("FALTA"))) << linea(l, lun).toStdString();
        EXPECT_TRUE(linea(l, lun).contains(QStringLiteral("* OMISION SALIDA")));
        EXPECT_TRUE(linea(l, mar).contains(QStringLiteral("* OMISION ENTRADA")));
        EXPECT_TRUE(linea(l, mie).contains(QStringLiteral(" 1:30"))) << linea(l, mie).toStdString();
        // The two punches, 08:00 and 17:48, account for both colons; printed overtime would add a
        // third.
        EXPECT_EQ(linea(l, vie).count(QLatin1Char(':')), 2) << "48 minutes round to none: " << linea(l, vie).toStdString();
        EXPECT_TRUE(linea(l, sab).contains(QStringLiteral("VACACION")));
        const QString todo = l.join(QLatin1Char('\n'));
        // Monday's missing exit and Tuesday's missing entry add up to 2.00.
        EXPECT_TRUE(todo.contains(QRegularExpression(QStringLiteral("OMISIONES ACUMULADAS: *2\\.00")))) << todo.toStdString();
        EXPECT_TRUE(todo.contains(QRegularExpression(QStringLiteral("VACACIONES: *1\\.00"))));
        // The total equals Wednesday's rounded 1:30 alone. Adding the raw 1.3 and 0.8 would give
        // 2.1 hours, so Friday's 48 minutes are left out here as well.
        EXPECT_TRUE(todo.contains(QRegularExpression(QStringLiteral("HORAS EXTRAS DOBLES: +1:30"))));
        EXPECT_TRUE(todo.contains(QStringLiteral("DÍA OFICIAL NO TRABAJADO:")));
    }
}

// Supplies the engine parameter to the TEST_P cases above, the same one pdf() reads for the file
// name.
KV_DB_TEST_SUITE(TarjetasPrenominaTest);

} // namespace tarjetas_prenomina
