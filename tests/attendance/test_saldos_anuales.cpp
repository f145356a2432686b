// The economic-time settings and the annual balance window's work: the yearly opening with its
// list, a balance row edited, the incidences charged to a balance, the balance import file and
// the annual balance report.
#include "HorasFixture.h"

#include "attendance/ES_TORVEX_CONFIG.h"
#include "attendance/ES_TORVEX_SALDOS.h"
#include "attendance/SaldosAnuales.h"
#include "common/PdfText.h"
#include "common/Teclea.h"
#include "common/Reportes.h"
#include "controls/NewModule.h"
#include "controls/nGrid.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "engine/RutinasAsistenciaHoras.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

using namespace SaldosAnuales;
using Derechos = kv::FiltroEmpleados::Derechos;

namespace {

// Every test gets the database that HorasTest prepares. The two helpers here take the ends of the
// path: archivo() makes the text file an import reads and pdf() reads back what a report printed.
// Both number their files from m_n inside m_dir, so one test can make several files and none
// replaces another.
class SaldosAnualesTest : public kvtest::HorasTest {
protected:
    // The base goes first, since it prepares what the tests work on. The empty preview handler
    // then takes the place of the preview window, so a report that asks for one leaves the test
    // running unattended.
    void SetUp() override
    {
        kvtest::HorasTest::SetUp();
        sPrinter::setPreviewHandler([](sPrinter&) {});
    }
    // Saves the report as a PDF and returns the text read back from that file, so the tests
    // compare what a reader of the paper would see. The check on the path is an EXPECT: an empty
    // path marks the test failed but does not stop it.
    QString pdf(sPrinter& p)
    {
        const QString f = kvtest::guardarReporte(m_dir, QStringLiteral("saldos-anuales-%1.pdf").arg(++m_n), p);
        EXPECT_FALSE(f.isEmpty());
        return kvtest::pdfText(f);
    }
    // Writes the bytes exactly as given, because the file is not opened in text mode; the caller
    // supplies the title line and every line end. The file is closed when out goes out of scope,
    // so its contents are on disk before the caller opens the returned path.
    QString archivo(const QByteArray& texto)
    {
        const QString f = m_dir.filePath(QStringLiteral("saldos%1.csv").arg(++m_n));
        QFile out(f);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(texto);
        return f;
    }
    // Googletest builds a new fixture for each test, so the directory and the counter start afresh
    // and the files go when the test ends.
    QTemporaryDir m_dir;
    int m_n = 0;
};

} // namespace

TEST_P(SaldosAnualesTest, SettingsRoundTrip)
{
    Config c;
    c.usarTec = true;
    c.horas = QStringLiteral("40");
    c.antig = QStringLiteral("6");
    c.filtro = QStringLiteral("1,3");
    ASSERT_TRUE(Guardar(c));
    // The company settings are read again between saving and loading, so the comparison below is
    // with stored values and not with what the test still holds in c.
    ConfigEmpresa().Leer(true);
    const Config l = cargar();
    EXPECT_TRUE(l.usarTec);
    EXPECT_EQ(QStringList({l.horas, l.antig, l.filtro}), QStringList({"40", "6", "1,3"}));
    // Ties the hours field to its register key; the window test below reads the same key to see
    // what was saved.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("TECOHRAS")), QStringLiteral("40"));
    // Saving the opposite value shows that a stored true is overwritten by false, which writing
    // true once would not prove.
    c.usarTec = false;
    ASSERT_TRUE(Guardar(c));
    ConfigEmpresa().Leer(true);
    EXPECT_FALSE(cargar().usarTec);
}

// The settings window offers saving once something changed, stores it and goes back to its
// back button.
TEST_P(SaldosAnualesTest, SettingsWindowSavesAfterAChange)
{
    ES_TORVEX_CONFIG w;
    EXPECT_EQ(w.nNavigation1->Style(), Back_Only) << "nothing to save yet";
    w.ntext1[0]->setText(QStringLiteral("24"));
    // The signal is emitted by hand, in place of a user's typing, because it is what the window is
    // expected to answer by offering to save.
    emit w.ntext1[0]->Modificado();
    EXPECT_EQ(w.nNavigation1->Style(), Save_Cancel);
    int boton = NavSave;
    emit w.nNavigation1->Click(boton);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("TECOHRAS")), QStringLiteral("24"));
    EXPECT_EQ(w.nNavigation1->Style(), Back_Only);
    EXPECT_EQ(w.ntext1[0]->Text().toString(), QStringLiteral("24"));

    // The payroll filter typed and left with Tab is stored; one its box refused is not.
    w.show();
    // The typing below goes to QApplication::focusWidget(), which is null while no window of the
    // program is active. The test therefore stops here if the window does not become active.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Types into the filter box as a user would: enter by Tab, empty the box, type, leave by Tab.
    // The events are processed after each focus change so that the box has opened or closed its
    // editor before the next step. An ASSERT that fails in here returns from the lambda only, and
    // the test goes on.
    const auto teclear = [&](const QString& texto) {
        w.ntext1[2]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(w.ntext1[2]->isEditing());
        w.ntext1[2]->editBox()->clear();
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    // The two commas leave an empty item between 1 and 2, which is neither a number nor a range.
    teclear(QStringLiteral("1,,2"));
    // Focus goes to another box and the prompts gathered so far are dropped, so the list compared
    // below holds only what the save itself asked.
    w.ntext1[0]->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    boxes().clear();
    emit w.nNavigation1->Click(boton);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La selección de \"Filtro por nómina\" no es válida: escriba números o "
                                                            "rangos separados por comas (por ejemplo 1,3,5-12).")});
    // Trimmed, so that a key holding blanks counts as empty like one never written.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("TECOFILTRO")).trimmed(), QString());
    // A refused save leaves the buttons as they were, so the corrected filter can be saved with
    // the same click below.
    EXPECT_EQ(w.nNavigation1->Style(), Save_Cancel);
    teclear(QStringLiteral("1-3"));
    emit w.nNavigation1->Click(boton);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("TECOFILTRO")), QStringLiteral("1-3"));
}

// The opening grants every active employee with started seniority and lists each one; run twice
// it leaves one fresh row and one reset movement per employee.
TEST_P(SaldosAnualesTest, YearlyOpeningTwice)
{
    // No hours are passed, so the helper's default applies; it shows as the 40 granted in the rows
    // below.
    usarTec(true);
    empleado(1, "NEMPFECA='2020-03-01 00:00:00'");                           // years: available
    empleado(2, "NEMPFECA='2023-10-05 00:00:00'");                           // 4 months at the opening
    empleado(3, "NEMPFECA='2023-05-01 00:00:00'");                           // 8 months
    empleado(4, "NEMPFECA='2020-03-01 00:00:00';NVIGENTE=0");                // inactive
    empleado(5, "NEMPFECA='2024-03-01 00:00:00'");                           // starts later
    // A row already in the year, with 2 carried over, 18 granted, 4 taken and 1 cancelled. The
    // opening must replace it with 0, 40, 0, 0 and a balance of 40, so nothing of the old amounts
    // may remain.
    saldoAnual(1, 2024, 1, 2, 18, 4, 1);
    // The opening starts on 1 January but is run on 10 February. Employee 5, hired on 1 March, has
    // not started on either day.
    const QDate hoy(2024, 2, 10), desde(2024, 1, 1);
    QString texto;
    // The printer and the counts are made anew in each pass, so the figures checked belong to that
    // pass alone. Only texto outlives the loop, and it ends up holding the second report.
    for (int i = 0; i < 2; ++i) {
        sPrinter p;
        Apertura a;
        ASSERT_TRUE(GeneraSaldos(2024, desde, p, &a, hoy, Derechos()));
        // Of the five employees the inactive one is not listed, which leaves 4. Employee 5 is
        // listed but not granted, which leaves 3.
        EXPECT_EQ(a.listados, 4);
        EXPECT_EQ(a.concedidos, 3);
        texto = pdf(p);
    }
    for (long e : {1L, 2L, 3L}) EXPECT_EQ(fila(e, 2024, 1), (QList<double>{0, 40, 0, 0, 40})) << e;
    EXPECT_TRUE(fila(4, 2024, 1).isEmpty());
    EXPECT_TRUE(fila(5, 2024, 1).isEmpty());
    // Two passes over three employees would give 6 movements if the second pass added to the
    // first. The next count shows that the 3 left are all dated on the first day of the opening
    // and all of type 1.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Movimientos de Horas Consumidas]"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Movimientos de Horas Consumidas] WHERE FECHA = '2024-01-01 00:00:00' AND TipoMovimiento = 1"), 3);
    EXPECT_TRUE(texto.contains(QStringLiteral("GENERACIÓN DE SALDOS DE TIEMPO ECONOMICO")));
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    // Finds the first printed line with the name and reduces its gaps to single blanks, so the
    // comparison does not depend on column positions. It returns an empty string when the name was
    // not printed.
    const auto linea = [&](const QString& nombre) {
        for (const QString& l : lineas)
            if (l.contains(nombre)) return l.simplified();
        return QString();
    };
    EXPECT_EQ(linea("JUAN1"), QStringLiteral("1 PEREZ LOPEZ JUAN1 40.00 01/03/2020 DISPONIBLE"));
    // The printed date is the hiring date plus six months: 5 October 2023 becomes 5 April 2024,
    // later than the day of the run. Employee 3, hired on 1 May 2023, had passed six months long
    // before.
    EXPECT_EQ(linea("JUAN2"), QStringLiteral("2 PEREZ LOPEZ JUAN2 40.00 05/10/2023 NO DISPONIBLE DISPONIBLE HASTA EL 05/04/2024"));
    EXPECT_EQ(linea("JUAN3"), QStringLiteral("3 PEREZ LOPEZ JUAN3 40.00 01/05/2023 DISPONIBLE"));
    // An employee who has not started is printed with the hours but with no word on availability,
    // and the check above shows that no row was stored for them.
    EXPECT_EQ(linea("JUAN5"), QStringLiteral("5 PEREZ LOPEZ JUAN5 40.00 01/03/2024"));
    EXPECT_TRUE(linea("JUAN4").isEmpty());
}

TEST_P(SaldosAnualesTest, YearlyOpeningRefusesBadHoursAndKeepsToRights)
{
    empleado(1, "NEMPFECA='2020-03-01 00:00:00'");
    empleado(2, "NEMPFECA='2020-03-01 00:00:00';NCCTO=2");
    // Two employees exist who could be granted, so the count of 0 below comes from the hours being
    // refused, as a number followed by a word, and not from a lack of employees.
    usarTec(true, QStringLiteral("40 horas"));
    sPrinter p;
    EXPECT_FALSE(GeneraSaldos(2024, QDate(2024, 1, 1), p, nullptr, QDate(2024, 2, 1), Derechos()));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [SALDOS ANUALES]"), 0);
    EXPECT_FALSE(boxes().prompts().isEmpty());
    usarTec(true, QStringLiteral("24.5"));
    Apertura a;
    // The rights are an SQL condition on the employee, and Derechos() sets none. Only employee 2
    // has NCCTO 2, so one is listed and employee 1 gets no row. The hours also show that a decimal
    // part is kept.
    ASSERT_TRUE(GeneraSaldos(2024, QDate(2024, 1, 1), p, &a, QDate(2024, 2, 1), Derechos(QStringLiteral("NCCTO IN (2)"))));
    EXPECT_EQ(a.listados, 1);
    EXPECT_EQ(fila(2, 2024, 1), (QList<double>{0, 24.5, 0, 0, 24.5}));
    EXPECT_TRUE(fila(1, 2024, 1).isEmpty());
}

// A movement that cannot be written undoes the whole opening.
TEST_P(SaldosAnualesTest, YearlyOpeningIsAllOrNothing)
{
    usarTec(true);
    for (long e : {1L, 2L, 3L}) empleado(e, "NEMPFECA='2020-03-01 00:00:00'");
    // This row is what the undone opening has to give back: 2 + 18 - 4 - 1 = 15.
    saldoAnual(1, 2024, 1, 2, 18, 4, 1);
    rechazaMovimientos(2);
    sPrinter p;
    EXPECT_FALSE(GeneraSaldos(2024, QDate(2024, 1, 1), p, nullptr, QDate(2024, 2, 1), Derechos()));
    // The three checks cover what an opening touches: the old row has its old amounts, no row was
    // added for the other two employees, and no movement is left.
    EXPECT_EQ(fila(1, 2024, 1), (QList<double>{2, 18, 4, 1, 15}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [SALDOS ANUALES]"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Movimientos de Horas Consumidas]"), 0);
    EXPECT_FALSE(boxes().prompts().isEmpty());
}

// A row edited is stored under the company's current year with its balance computed.
TEST_P(SaldosAnualesTest, EditedRowUnderCurrentYear)
{
    empleado(15);
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IGEANO"), 2025));
    ConfigEmpresa().Leer(true);
    Saldo s;
    s.tipo = 1;
    s.anterior = 2;
    s.actual = 18;
    s.disfrutada = 5;
    s.cancelada = 1;
    s.anio = 2023; // the year the list showed
    ASSERT_TRUE(GrabarSaldo(15, s));
    // The balance is not set in s; it is worked out on saving as 2 + 18 - 5 - 1 = 14. The row
    // stands under 2025, the company's year, and not under the 2023 given in s.
    EXPECT_EQ(fila(15, 2025, 1), (QList<double>{2, 18, 5, 1, 14}));
    s.cancelada = 3;
    // The same employee, year and kind again: the row is updated to 2 + 18 - 5 - 3 = 12 and, as
    // the count shows, no second one is added.
    ASSERT_TRUE(GrabarSaldo(15, s));
    EXPECT_EQ(fila(15, 2025, 1), (QList<double>{2, 18, 5, 3, 12}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [SALDOS ANUALES]"), 1);
    const QList<Saldo> l = fillSaldos(15, 2025);
    ASSERT_EQ(l.size(), 1);
    EXPECT_DOUBLE_EQ(l[0].saldo, 12);
    // The years come from the rows stored, so 2023 would show here if the year in s had been used.
    EXPECT_EQ(Anios(), (QList<int>{2025}));
    // Only an employee the user may handle is shown.
    empleado(16, "NCCTO=2");
    EXPECT_TRUE(empleadoVisible(15, Derechos()));
    EXPECT_FALSE(empleadoVisible(15, Derechos(QStringLiteral("NCCTO IN (2)"))));
    EXPECT_TRUE(empleadoVisible(16, Derechos(QStringLiteral("NCCTO IN (2)"))));
    // Employee 99 does not exist, so rights without a condition do not make it visible.
    EXPECT_FALSE(empleadoVisible(99, Derechos()));
}

TEST_P(SaldosAnualesTest, ChargedIncidenceHours)
{
    struct Caso { int ini, fin; double horas; };
    // With the last digit left off, the first pair reads 22:00 to 02:00, which is 4 hours across
    // midnight, and the second 08:00 to 09:30, which is 1.5. A zero at either end gives 0, and so
    // do equal ends, which do not count as a full day.
    const Caso casos[] = {{22001, 2001, 4}, {8001, 9301, 1.5}, {0, 9301, 0}, {8001, 0, 0}, {8001, 8001, 0}};
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(horasIncidencia(c.ini, c.fin), c.horas) << c.ini << "-" << c.fin;
    exec("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE) VALUES (7, 'PERMISO CON GOCE')");
    exec("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_REG, INC_CONCVE, INC_HINICIO, INC_HFIN, INC_TIPO) VALUES "
         "(15, '2023-12-30 00:00:00', 1, 7, 22001, 2001, 1), (15, '2024-03-01 00:00:00', 1, 7, 9001, 0, 1), "
         "(15, '2024-03-02 00:00:00', 1, 7, 9001, 10001, 2), (16, '2024-03-01 00:00:00', 1, 7, 9001, 10001, 1)");
    // Of the four rows only the first two belong to employee 15 with type 1; the third has type 2
    // and the fourth is another employee's. The dates lie in two different years, so the list is
    // not limited to one.
    const QList<Incidencia> l = fillDetalle(15, 1);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].nombre, QStringLiteral("PERMISO CON GOCE"));
    EXPECT_EQ(l[0].fecha, QDate(2023, 12, 30));
    EXPECT_DOUBLE_EQ(l[0].horas, 4);
    // An incidence without an end time stays in the list and counts 0 hours.
    EXPECT_DOUBLE_EQ(l[1].horas, 0);
}

TEST_P(SaldosAnualesTest, BalanceImport)
{
    empleado(15);
    empleado(16);
    // The balance stored before the import is 12; the adjustment checked further down is measured
    // against it.
    saldoAnual(15, 2024, 1, 0, 12, 0, 0);
    const QDate hoy(2024, 6, 3);
    // A title line and three records. Each record's last figure agrees with its amounts, as in 2 +
    // 18 - 3 - 0 = 17. Employee 99 does not exist, and employee 16 has no row yet.
    const QString f = archivo("IPYEAR,ATRAB,TIPO,X,ANT,ACT,DIS,CAN,SAL\n2024,15,1,0,2,18,3,0,17\n2024,99,1,0,1,1,0,0,2\n2024,16,2,0,0,5,1,0,4\n");
    EXPECT_EQ(contarRegistros(f), 3);
    Importacion r;
    QStringList progreso;
    ASSERT_TRUE(importarArchivo(f, &r, [&](const QString& t) { progreso << t; }, hoy, Derechos()));
    // An unknown employee costs only its own record and leaves a notice; the records before and
    // after it are imported.
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(r.avisos, QStringList{QStringLiteral("Empleado: 99 no encontrado, por favor verifique")});
    EXPECT_EQ(progreso.value(0), QStringLiteral("Importando PEREZ LOPEZ JUAN15"));
    EXPECT_EQ(fila(15, 2024, 1), (QList<double>{2, 18, 3, 0, 17}));
    EXPECT_EQ(fila(16, 2024, 2), (QList<double>{0, 5, 1, 0, 4}));
    // The adjustment: the file's current hours less the balance stored before.
    const QList<RutinasAsistencia::MovimientoHoras> m = RutinasAsistencia::MovimientosHoras(1, 15);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].tipoMovimiento, RutinasAsistencia::MovAjuste);
    // The file's 18 less the 12 stored before gives 6. Employee 16 had nothing stored, so its
    // movement is the whole 5.
    EXPECT_DOUBLE_EQ(m[0].horas, 6);
    EXPECT_EQ(m[0].fecha, hoy);
    EXPECT_DOUBLE_EQ(RutinasAsistencia::MovimientosHoras(2, 16).value(0).horas, 5);

    // Only the title line: nothing to import.
    const QString vacio = archivo("IPYEAR,ATRAB\n");
    EXPECT_EQ(contarRegistros(vacio), 0);
    // r still holds the 2 of the import above, so the 0 shows that the result is set anew. The
    // progress callback may be left empty.
    ASSERT_TRUE(importarArchivo(vacio, &r, {}, hoy, Derechos()));
    EXPECT_EQ(r.importados, 0);
    // A file that cannot be opened gives -1, which keeps it apart from a file with no records,
    // which gives 0.
    EXPECT_EQ(contarRegistros(m_dir.filePath("no-existe.csv")), -1);
}

// A malformed line stops the import before anything is written.
TEST_P(SaldosAnualesTest, MalformedImportLineWritesNothing)
{
    empleado(15);
    // One fault in each line: seven fields instead of nine, a word where a number goes, a kind
    // that does not exist, and a year of 0.
    for (const QByteArray& malo : {QByteArray("2024,15,1,0,2,18,3\n"), QByteArray("2024,15,1,0,2,dieciocho,3,0,17\n"),
                                   QByteArray("2024,15,7,0,2,18,3,0,17\n"), QByteArray("0,15,1,0,2,18,3,0,17\n")}) {
        boxes().clear();
        // A good record stands before each bad one. Were records written as they are read, it
        // would be found in the table by the counts below.
        const QString f = archivo("TITULO\n2024,15,2,0,1,1,0,0,2\n" + malo);
        Importacion r;
        EXPECT_FALSE(importarArchivo(f, &r, {}, QDate(2024, 6, 3), Derechos())) << malo.constData();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [SALDOS ANUALES]"), 0) << malo.constData();
        EXPECT_EQ(contar("SELECT COUNT(*) FROM [Movimientos de Horas Consumidas]"), 0) << malo.constData();
        EXPECT_FALSE(boxes().prompts().isEmpty()) << malo.constData();
    }
}

TEST_P(SaldosAnualesTest, AnnualBalanceReport)
{
    empleado(1);
    empleado(2, "NCCTO=2");
    empleado(3, "NVIGENTE=0");
    saldoAnual(1, 2024, 1, 2, 18, 4, 1);  // 15
    saldoAnual(1, 2024, 2, 0, 6, 1, 0);   // 5
    saldoAnual(2, 2024, 1, 0, 40, 0, 0);  // 40
    saldoAnual(3, 2024, 1, 0, 10, 0, 0);  // 10
    // If the year were ignored, this 99 would raise the first total from 70 to 169.
    saldoAnual(1, 2023, 1, 0, 99, 0, 0);  // another year
    struct Caso {
        int tipo, estatus;
        QString derechos;
        QStringList nombres;
        QString total;
    };
    // The totals follow from the balances above: 15 + 5 + 40 + 10 = 70 for everything, 5 for kind
    // 2 alone, 15 + 5 + 40 = 60 for the active, 10 for the inactive, and 40 for the only employee
    // with NCCTO 2.
    const Caso casos[] = {
        {0, 1, "", {"JUAN1", "JUAN2", "JUAN3"}, "70.00"},
        {2, 1, "", {"JUAN1"}, "5.00"},
        {0, 2, "", {"JUAN1", "JUAN2"}, "60.00"},
        {0, 3, "", {"JUAN3"}, "10.00"},
        {0, 1, "NCCTO IN (2)", {"JUAN2"}, "40.00"},
    };
    for (const Caso& c : casos) {
        SaldosAnuales::Filtros f;
        f.tipo = c.tipo;
        f.estatus = c.estatus;
        sPrinter p;
        ASSERT_TRUE(Reporte(f, 2024, p, Derechos(c.derechos)));
        const QString t = pdf(p);
        EXPECT_TRUE(t.contains(QStringLiteral("Reportes de saldos anuales por trabajador")));
        // Each name is checked both ways, so an employee printed who should not be fails the case
        // just as a missing one does.
        for (const char* n : {"JUAN1", "JUAN2", "JUAN3"})
            EXPECT_EQ(t.contains(QString::fromLatin1(n)), c.nombres.contains(QString::fromLatin1(n))) << n << " " << c.tipo << c.estatus;
        const QString total = t.mid(t.indexOf(QStringLiteral("Total Gral.:"))).simplified();
        EXPECT_TRUE(total.startsWith(QStringLiteral("Total Gral.: ") + c.total)) << total.toStdString();
    }
    SaldosAnuales::Filtros f;
    sPrinter p;
    ASSERT_TRUE(Reporte(f, 2024, p, Derechos()));
    const QString t = pdf(p);
    EXPECT_TRUE(t.contains(QStringLiteral("Tiempo x tiempo")));
    EXPECT_NE(t.simplified().indexOf(QStringLiteral("1 PEREZ LOPEZ JUAN1 2024 2.00 18.00 4.00 1.00 15.00 Tiempo económico")), -1) << t.toStdString();
    // A semicolon does not separate employees in this filter; the report is refused and not
    // printed for a part of them.
    f.empleado = QStringLiteral("1;2");
    EXPECT_FALSE(Reporte(f, 2024, p, Derechos()));
}

TEST_P(SaldosAnualesTest, GenerationYearSetsRange)
{
    // a company without its current year proposes today's, not 0
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IGEANO"), 0));
    ConfigEmpresa().Leer(true);
    {
        ES_TORVEX_SALDOS w;
        EXPECT_EQ(w.nText3->Text().toInt(), QDate::currentDate().year());
    }
    ES_TORVEX_SALDOS w;
    w.nText5->setText(QDate(2024, 1, 1));
    w.nText6->setText(QDate(2024, 12, 31));
    // 1999 is not taken as a year to generate and leaves the range alone, while 2025 moves both
    // ends to that year's first and last day.
    w.anioGeneracion(1999);
    EXPECT_EQ(w.nText5->Text().toDate(), QDate(2024, 1, 1));
    w.anioGeneracion(2025);
    EXPECT_EQ(w.nText5->Text().toDate(), QDate(2025, 1, 1));
    EXPECT_EQ(w.nText6->Text().toDate(), QDate(2025, 12, 31));
    // No opening for a year that is not one.
    w.nText3->setText(0);
    EXPECT_FALSE(w.GenerarSaldos());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [SALDOS ANUALES]"), 0);
}

// The maintenance tab: an employee's rows shown, one edited through the row editor and stored
// under the current year, a kind already shown refused.
TEST_P(SaldosAnualesTest, MaintenanceRowEdit)
{
    empleado(15);
    // The company's year is the year of the row below, so the edit updates that row instead of
    // adding one under another year.
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IGEANO"), 2024));
    ConfigEmpresa().Leer(true);
    saldoAnual(15, 2024, 1, 2, 18, 4, 1);
    ES_TORVEX_SALDOS w;
    // Emitting Validar stands for leaving the employee box. The handler answers through cancel:
    // false means that the employee was accepted and the rows were loaded.
    QVariant v(15);
    bool cancel = false;
    emit w.nText2->Validar(v, cancel);
    EXPECT_FALSE(cancel);
    ASSERT_EQ(w.nGrid1->Rows(), 1);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 1).toString(), QStringLiteral("Tiempo económico"));
    EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(1, 6).toDouble(), 15);
    // The arguments are a kind and the row being edited. Kind 1 in row 2 clashes with row 1, kind
    // 1 in row 1 is that row itself, and kind 2 is shown nowhere.
    EXPECT_TRUE(w.tipoRepetido(1, 2));
    EXPECT_FALSE(w.tipoRepetido(1, 1));
    EXPECT_FALSE(w.tipoRepetido(2, 2));
    long renglon = 1, col = 2;
    emit w.nGrid1->RowRequestEdit(renglon, col, cancel);
    EXPECT_DOUBLE_EQ(w.nEdit[3]->Text().toDouble(), 18);
    // Hours keep their two decimals.
    w.nEdit[4]->setText(5.25);
    EXPECT_DOUBLE_EQ(w.nEdit[4]->Text().toDouble(), 5.25);
    EXPECT_TRUE(w.terminarRenglon());
    // 2 + 18 - 5.25 - 1 = 13.75, stored in the table and shown in the grid without loading the
    // employee again.
    EXPECT_EQ(fila(15, 2024, 1), (QList<double>{2, 18, 5.25, 1, 13.75}));
    EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(1, 6).toDouble(), 13.75);
    // An employee the user may not see is refused.
    QVariant nadie(99);
    emit w.nText2->Validar(nadie, cancel);
    EXPECT_TRUE(cancel);
}

// The maintenance tab worked by keys: an employee without balances typed and left by Tab gets
// two empty rows; the first, opened by Enter, keeps the preselected "Tiempo económico" and takes
// its amounts box by box, its balance worked out and stored as it is left. The second row opened
// on the same kind is refused by name and never stored over the first.
TEST_P(SaldosAnualesTest, MaintenanceWorkedByKeys)
{
    empleado(15);
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IGEANO"), 2024));
    ConfigEmpresa().Leer(true);
    NewModule::shared().gCnn = &cnn(); // the employee box looks its key up through it
    // The pointer is shared by the whole program and must not outlive this test's connection. The
    // guard clears it on every way out, a failed ASSERT included. It is declared before the
    // window, so the window is destroyed first, while the pointer is still set.
    const auto suelta = qScopeGuard([] { NewModule::shared().gCnn = nullptr; });
    ES_TORVEX_SALDOS w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // A box on a page that is not showing cannot take the focus, so the tab is turned before
    // anything is typed.
    w.nTabStrip1->setTabSelected(2);
    QApplication::processEvents();
    ASSERT_TRUE(kvtest::teclea(w.nText2, QStringLiteral("15")));
    ASSERT_EQ(w.nGrid1->Rows(), 2);

    ASSERT_TRUE(kvtest::abreRenglon(w.nGrid1, 1));
    ASSERT_TRUE(kvtest::enFoco(w.nEdit[1])) << "a new row starts at its kind";
    EXPECT_EQ(w.nEdit[1]->Text().toInt(), 1);
    QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
    // The amounts go in the order of the boxes: carried over, granted and taken. The cancelled
    // hours are typed apart, as leaving that last box is what closes and stores the row.
    for (const char* v : {"2", "18", "5"}) {
        kvtest::tecleaAqui(QString::fromLatin1(v));
    }
    ASSERT_TRUE(kvtest::enFoco(w.nEdit[5]));
    kvtest::tecleaAqui(QStringLiteral("1"));
    QApplication::processEvents();
    EXPECT_FALSE(w.nGrid1->isRowEdit());
    EXPECT_EQ(fila(15, 2024, 1), (QList<double>{2, 18, 5, 1, 14}));
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 1).toString(), QStringLiteral("Tiempo económico"));
    EXPECT_DOUBLE_EQ(w.nGrid1->TextMatrix(1, 6).toDouble(), 14);

    boxes().clear();
    ASSERT_TRUE(kvtest::abreRenglon(w.nGrid1, 2));
    ASSERT_TRUE(kvtest::enFoco(w.nEdit[1]));
    QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
    // Stops as soon as the editor closes, since a further amount would be typed outside the row.
    for (int i = 0; i < 4 && w.nGrid1->isRowEdit(); ++i) kvtest::tecleaAqui(QStringLiteral("3"));
    QApplication::processEvents();
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("Ese tipo de saldo ya está capturado para el empleado."));
    EXPECT_EQ(fila(15, 2024, 1), (QList<double>{2, 18, 5, 1, 14})) << "the first row stays as stored";
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [SALDOS ANUALES]"), 1);
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters, as
// is done here.
KV_DB_TEST_SUITE(SaldosAnualesTest);
