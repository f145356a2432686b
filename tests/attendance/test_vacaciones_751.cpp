// The vacation ledger: bucket balances and the charge of a vacation with its carry into the later
// year, the dialog's whole-row write and its checks, the year opening, the workbook import of
// balances and the five-year days from the seniority base.
#include "HorasFixture.h"
#include "attendance/CapturaVacaciones.h"
#include "attendance/SaldosVacaciones.h"
#include "common/QtPrinters.h"
#include "common/LectoresExternos.h"
#include "attendance/SchemaAttendance.h"
#include "attendance/UT_ACTUALIZASALDOS.h"
#include "attendance/UT_VACGENCANCELA.h"
#include "attendance/PRO_CAPVACAZELTAMORA.h"
#include "common/Teclea.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/XlsxWriter.h"
#include "core/tCatClasesLaborales.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace SV = SaldosVacaciones;
using namespace kvtest;

// Pure rules: headers of the grid, line labels of the dialog, the dialog's rounding check.
TEST(SaldosVacacionesReglas, LabelsAndChecks)
{
    struct H { int k, tab; const char* want; };
    const H hs[] = {{0, 2, "Vac.1º 23"}, {2, 2, "Vac.1º 24"}, {3, 2, "Vac.2º 24"}, {5, 2, "Q.Vac.2º 23"},
                    {0, 1, "Vac.1º 22"}, {2, 1, "Vac.1º 23"}, {6, 1, "Q.Vac.1º 23"}, {8, 2, ""}};
    for (const H& h : hs) EXPECT_EQ(SV::encabezado(h.k, 2024, h.tab), QString::fromUtf8(h.want)) << h.want;
    const char* lineas[] = {"1º Per 23", "2º Per 23", "1º Per 24", "2º Per 24", "1º Per 23",
                            "2º Per 23", "1º Per 24", "2º Per 24", "Quin. normales", "Días. econom."};
    for (int k = 0; k < SV::kCubetas; ++k) EXPECT_EQ(SV::etiquetaLinea(k, 2024), QString::fromUtf8(lineas[k]));

    struct R { int k; SV::Cubeta c; bool ok; };
    const R rs[] = {
        {0, {10, 8, 2.4}, true},  // -0.4 rounds to 0
        {0, {10, 8, 2.6}, false}, // -0.6 rounds to -1
        {0, {10, 8, 2.5}, true},  // -0.5: halves go to the even 0
        {0, {10, 8, 3.5}, false}, // -1.5 goes to -2
        {2, {10, 8, 5}, true},    // cancelled days do not count in the year's periods
        {9, {3, 4, 0}, false},
    };
    for (const R& r : rs) EXPECT_EQ(SV::cubetaAceptable(r.k, r.c), r.ok) << r.k << " " << r.c.cancelado;
}

class SaldosVacacionesDb : public HorasTest {
protected:
    void registerSchema() override
    {
        HorasTest::registerSchema();
        kv::schema::registerAttendance(kv::schema::catalogue());
    }
    void SetUp() override
    {
        HorasTest::SetUp();
        if (IsSkipped()) return;
        usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    }
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        HorasTest::TearDown();
    }
    // A row with granted, taken, cancelled per bucket (stored balances as given).
    void fila(long emp, int anio, const std::array<SV::Cubeta, 10>& c)
    {
        QStringList cols{"ATRAB", "IPYEAR"}, vals{QString::number(emp), QString::number(anio)};
        for (int k = 0; k < SV::kCubetas; ++k) {
            const SV::Columnas& n = SV::columnas(k);
            cols << n.otorgado << n.disfrutado << n.saldo;
            vals << QString::number(c[k].otorgado) << QString::number(c[k].disfrutado) << QString::number(c[k].saldo);
            if (*n.cancelado) {
                cols << n.cancelado;
                vals << QString::number(c[k].cancelado);
            }
        }
        exec(QStringLiteral("INSERT INTO [VACACIONES CONTROL] (%1) VALUES (%2)").arg(cols.join(','), vals.join(',')));
    }
    double col(long emp, int anio, const char* c)
    {
        SV::Fila f;
        const QVariant v = cnn().scalar(QStringLiteral("SELECT %1 FROM [VACACIONES CONTROL] WHERE ATRAB = ? AND IPYEAR = ?").arg(QString::fromLatin1(c)),
                                        {qlonglong(emp), anio});
        return v.isNull() ? -999 : v.toDouble();
    }
    long filas(long emp) { return contar(QStringLiteral("SELECT COUNT(*) FROM [VACACIONES CONTROL] WHERE ATRAB = %1").arg(emp)); }
};

// Charging a bucket: the displayed year's row only, carried into the later row for a period of
// the year before the vacation year; nothing without a row; negative days give them back.
TEST_P(SaldosVacacionesDb, ChargeAndCarry)
{
    std::array<SV::Cubeta, 10> c{};
    for (auto& b : c) b = {10, 1, 0, 9};
    c[0] = {10, 1, 2, 7};
    fila(10, 2023, c);
    fila(10, 2024, c);
    fila(20, 2023, c);

    bool existe = true;
    EXPECT_EQ(SV::cargarSaldos(30, 2024, &existe), (std::array<double, 10>{}));
    EXPECT_FALSE(existe);
    ASSERT_TRUE(SV::actualizaSaldos(30, 2024, 2024, 2, 3)); // no row: nothing written
    EXPECT_EQ(filas(30), 0);

    // Tab 2: the year's row only.
    ASSERT_TRUE(SV::actualizaSaldos(10, 2024, 2024, 2, 3));
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ACT_DIS"), 4);
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ACT_SALDO"), 6);
    EXPECT_DOUBLE_EQ(col(10, 2023, "VPER1_ACT_DIS"), 1);
    // Tab 1: the change reaches the later row's year-before columns, nothing else of it.
    ASSERT_TRUE(SV::actualizaSaldos(10, 2023, 2024, 2, 3));
    EXPECT_DOUBLE_EQ(col(10, 2023, "VPER1_ACT_DIS"), 4);
    EXPECT_DOUBLE_EQ(col(10, 2023, "VPER1_ACT_SALDO"), 6);
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ANT_DIS"), 4);
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ANT_SALDO"), 4); // its own 2 cancelled days still count
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ANT"), 10);
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ANT_CANC"), 2);
    // A five-year period carries too; a year-before bucket and the economic days do not.
    ASSERT_TRUE(SV::actualizaSaldos(10, 2023, 2024, 7, 2));
    EXPECT_DOUBLE_EQ(col(10, 2024, "QPER2_ANT_DIS"), 3);
    ASSERT_TRUE(SV::actualizaSaldos(10, 2023, 2024, 0, 2));
    EXPECT_DOUBLE_EQ(col(10, 2023, "VPER1_ANT_SALDO"), 5); // 10 - 3 - 2
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ANT_DIS"), 4);
    ASSERT_TRUE(SV::actualizaSaldos(10, 2023, 2024, 9, 1));
    EXPECT_DOUBLE_EQ(col(10, 2024, "DECO_DIS"), 1);
    // Tab 1 without a later row: the earlier row alone.
    ASSERT_TRUE(SV::actualizaSaldos(20, 2023, 2024, 3, 2));
    EXPECT_DOUBLE_EQ(col(20, 2023, "VPER2_ACT_SALDO"), 7);
    EXPECT_EQ(filas(20), 1);
    // A deletion gives the days back.
    ASSERT_TRUE(SV::actualizaSaldos(10, 2024, 2024, 2, -3));
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ACT_SALDO"), 9);

    // Shown balances are computed, whatever the stored balance says.
    exec(QStringLiteral("UPDATE [VACACIONES CONTROL] SET VPER2_ACT_SALDO = 99, DECO_SALDO = 50 WHERE ATRAB = 10 AND IPYEAR = 2024"));
    const auto s = SV::cargarSaldos(10, 2024, &existe);
    EXPECT_TRUE(existe);
    EXPECT_DOUBLE_EQ(s[0], 4); // 10 - 4 - 2
    EXPECT_DOUBLE_EQ(s[3], 9);
    SV::Fila f;
    ASSERT_TRUE(SV::leer(10, 2024, f));
    EXPECT_EQ(SV::saldosDiscordantes(f), (QStringList{"VPER2_ACT_SALDO", "DECO_SALDO"}));
}

// The dialog's write: the whole row, balances recomputed; inserted when missing.
TEST_P(SaldosVacacionesDb, DialogWritesTheWholeRow)
{
    SV::Fila f;
    EXPECT_FALSE(SV::leer(10, 2023, f));
    f.c[0] = {10, 3, 2, 0};
    f.c[2] = {10, 4, 0, 0};
    f.c[9] = {3, 1, 0, 0};
    ASSERT_TRUE(SV::grabarFila(f));
    EXPECT_DOUBLE_EQ(col(10, 2023, "VPER1_ANT_SALDO"), 5);
    EXPECT_DOUBLE_EQ(col(10, 2023, "VPER1_ACT_SALDO"), 6);
    EXPECT_DOUBLE_EQ(col(10, 2023, "DECO_SALDO"), 2);
    EXPECT_DOUBLE_EQ(col(10, 2023, "USUARIO"), 1);
    f.c[2].disfrutado = 10;
    ASSERT_TRUE(SV::grabarFila(f));
    EXPECT_EQ(filas(10), 1);
    EXPECT_DOUBLE_EQ(col(10, 2023, "VPER1_ACT_SALDO"), 0);
}

// Opening a year: carries, grants by class and seniority on 31 December, captured vacations of
// the year, and a second run that keeps the days taken and cancelled since the first.
TEST_P(SaldosVacacionesDb, YearOpening)
{
    const QString z = Sql::sqlDate(Sql::zeroDate());
    struct E { long n; int clase; QDate alta, antig; bool activo; double q, eco; };
    const E es[] = {
        {10, 2, QDate(2012, 6, 1), {}, true, 2, 3},              // 12 years
        {11, 4, QDate(2014, 12, 31), {}, true, 2, 3},            // exactly 10 years on 31 December
        {12, 4, QDate(2015, 1, 1), {}, true, 1, 3},              // 9 years and 364 days
        {13, 1, QDate(2000, 1, 1), {}, false, 0, 0},             // class 1, inactive: still opened
        {14, 2, QDate(2022, 1, 1), QDate(2009, 1, 1), true, 3, 3}, // earlier seniority date counts
        {15, 2, QDate(2009, 1, 1), QDate(2022, 1, 1), true, 3, 3}, // later one is ignored
    };
    for (const E& e : es)
        empleado(e.n, QStringLiteral("NCL=%1;NVIGENTE=%2;NEMPFECA=%3;NFECANT=%4")
                          .arg(e.clase)
                          .arg(e.activo ? 1 : 0)
                          .arg(Sql::sqlDate(e.alta), e.antig.isValid() ? Sql::sqlDate(e.antig) : z));
    std::array<SV::Cubeta, 10> prev{};
    prev[2] = {10, 4, 0, 6};
    prev[3] = {10, 0, 0, 10};
    prev[6] = {2, 1, 0, 1};
    prev[7] = {2, 0, 0, 2};
    fila(10, 2023, prev);
    fila(13, 2023, prev);
    // A vacation captured in the new year before the opening.
    exec(QStringLiteral("INSERT INTO [REGISTRO DE VACACIONES] (VAC_EMPCVE, VAC_FECHA, VAC_FFIN, VAC_DIAS, Vac_Dias3, Vac_Dias9) "
                        "VALUES (11, %1, %2, 0, 2, 1)")
             .arg(Sql::sqlDate(QDate(2024, 2, 5)), Sql::sqlDate(QDate(2024, 2, 7))));

    SV::Seleccion sel;
    SV::Apertura a = SV::abrirAnio(2024, sel);
    ASSERT_TRUE(a.error.isEmpty()) << a.error.toStdString();
    EXPECT_EQ(a.procesados, 6);
    for (const E& e : es) {
        SV::Fila f;
        ASSERT_TRUE(SV::leer(e.n, 2024, f)) << e.n;
        EXPECT_DOUBLE_EQ(f.c[2].otorgado, 10) << e.n;
        EXPECT_DOUBLE_EQ(f.c[3].saldo, 10) << e.n;
        for (int k : {6, 7, 8}) EXPECT_DOUBLE_EQ(f.c[k].otorgado, e.q) << e.n << " " << k;
        EXPECT_DOUBLE_EQ(f.c[9].otorgado, e.eco) << e.n;
        EXPECT_DOUBLE_EQ(f.c[9].saldo, e.eco) << e.n;
    }
    // The previous year's periods become the year-before columns; five-year ones only by class.
    SV::Fila f;
    ASSERT_TRUE(SV::leer(10, 2024, f));
    EXPECT_DOUBLE_EQ(f.c[0].otorgado, 10);
    EXPECT_DOUBLE_EQ(f.c[0].disfrutado, 4);
    EXPECT_DOUBLE_EQ(f.c[0].saldo, 6);
    EXPECT_DOUBLE_EQ(f.c[4].saldo, 1);
    EXPECT_DOUBLE_EQ(f.c[5].saldo, 2);
    ASSERT_TRUE(SV::leer(13, 2024, f));
    EXPECT_DOUBLE_EQ(f.c[0].saldo, 6);
    EXPECT_DOUBLE_EQ(f.c[4].otorgado, 0);
    ASSERT_TRUE(SV::leer(12, 2024, f));
    EXPECT_DOUBLE_EQ(f.c[0].otorgado, 0); // no previous row
    ASSERT_TRUE(SV::leer(11, 2024, f));
    EXPECT_DOUBLE_EQ(f.c[2].disfrutado, 2);
    EXPECT_DOUBLE_EQ(f.c[2].saldo, 8);
    EXPECT_DOUBLE_EQ(f.c[8].saldo, 1);

    // Days taken and cancelled since the first run survive a second one.
    ASSERT_TRUE(SV::actualizaSaldos(10, 2024, 2024, 3, 4));
    exec(QStringLiteral("UPDATE [VACACIONES CONTROL] SET VPER1_ANT_CANC = 3 WHERE ATRAB = 10 AND IPYEAR = 2024"));
    a = SV::abrirAnio(2024, sel);
    ASSERT_TRUE(a.error.isEmpty());
    ASSERT_TRUE(SV::leer(10, 2024, f));
    EXPECT_DOUBLE_EQ(f.c[3].disfrutado, 4);
    EXPECT_DOUBLE_EQ(f.c[3].saldo, 6);
    EXPECT_DOUBLE_EQ(f.c[0].cancelado, 3);
    EXPECT_DOUBLE_EQ(f.c[0].saldo, 3); // 10 - 4 - 3
    ASSERT_TRUE(SV::leer(11, 2024, f));
    EXPECT_DOUBLE_EQ(f.c[2].disfrutado, 2); // not counted twice
    EXPECT_EQ(filas(10), 2);

    // A selection narrows; a malformed one writes nothing.
    sel.clases = QStringLiteral("1");
    a = SV::abrirAnio(2025, sel);
    EXPECT_EQ(a.procesados, 1);
    EXPECT_EQ(filas(13), 3);
    EXPECT_EQ(filas(10), 2);
    sel.clases = QStringLiteral("1;2");
    a = SV::abrirAnio(2026, sel);
    EXPECT_FALSE(a.error.isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [VACACIONES CONTROL] WHERE IPYEAR = 2026")), 0);
}

// The balance workbook: one row per line under the line's own year; unknown employees reported
// and skipped; the sheet ends at the first empty employee number.
TEST_P(SaldosVacacionesDb, ImportBalances)
{
    empleado(10);
    empleado(20);
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2024));
    ConfigEmpresa().Leer(true);
    std::array<SV::Cubeta, 10> viejo{};
    viejo[2] = {7, 7, 0, 0};
    fila(20, 2024, viejo);
    QTemporaryDir dir;
    const QString libro = dir.filePath(QStringLiteral("saldos.xlsx"));
    {
        XlsxWriter w(libro);
        ASSERT_TRUE(w.addSheet());
        QVariantList l10{10, 2024, 10, 3, 2, 6, 0, 0, 10, 3, 2};
        while (l10.size() < 26) l10 << 0;
        l10 << 2 << 1 << 3 << 1; // normal five-year, economic days
        const QVariantList filas[] = {{QStringLiteral("Empleado"), QStringLiteral("Año")}, l10, {99, 2024, 5},
                                      {20, 2023, 4, 1}, {QString(), 2024, 9}, {10, 2024, 1}};
        int r = 1;
        for (const QVariantList& f : filas) {
            for (int c = 0; c < f.size(); ++c) ASSERT_TRUE(w.setCell(r, c + 1, f[c]));
            ++r;
        }
        ASSERT_TRUE(w.save());
    }
    for (int vez = 0; vez < 2; ++vez) {
        const SV::ImportacionSaldos imp = SV::importar(libro);
        EXPECT_TRUE(imp.error.isEmpty()) << imp.error.toStdString();
        EXPECT_EQ(imp.importados, 2);
        EXPECT_EQ(imp.avisos, QStringList{QStringLiteral("Empleado: 99 no se encontró.")});
    }
    EXPECT_EQ(filas(10), 1);
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ANT_SALDO"), 5);
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER2_ANT_SALDO"), 6);
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ACT"), 10);
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ACT_DIS"), 3);
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ACT_SALDO"), 5); // cancelled days only subtracted
    EXPECT_DOUBLE_EQ(col(10, 2024, "QNOR_SALDO"), 1);
    EXPECT_DOUBLE_EQ(col(10, 2024, "DECO_ACT"), 3);
    EXPECT_DOUBLE_EQ(col(10, 2024, "DECO_SALDO"), 2);
    // A line of another year replaces that year's row and leaves the processing year's row alone.
    EXPECT_DOUBLE_EQ(col(20, 2023, "VPER1_ANT_SALDO"), 3);
    EXPECT_DOUBLE_EQ(col(20, 2024, "VPER1_ACT"), 7);
    EXPECT_EQ(filas(20), 2);

    // An empty first data line imports nothing.
    const QString vacio = dir.filePath(QStringLiteral("vacio.xlsx"));
    {
        XlsxWriter w(vacio);
        ASSERT_TRUE(w.addSheet());
        ASSERT_TRUE(w.setCell(1, 1, QStringLiteral("Empleado")));
        ASSERT_TRUE(w.setCell(3, 1, 10));
        ASSERT_TRUE(w.save());
    }
    EXPECT_EQ(SV::importar(vacio).importados, 0);
    EXPECT_FALSE(SV::importar(dir.filePath(QStringLiteral("no.xlsx"))).error.isEmpty());
}

// The balance lines end at a "Total" line under them, without error; a balance or an employee
// with digits parted by blanks stops the import naming its cell, never read as "23" or "1000".
TEST_P(SaldosVacacionesDb, ATotalLineEndsTheLinesAndBlanksInsideANumberAreRefused)
{
    empleado(10);
    empleado(20);
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2024));
    ConfigEmpresa().Leer(true);
    QTemporaryDir dir;
    const QString libro = dir.filePath(QStringLiteral("saldos.xlsx"));
    const auto escribe = [&](const QList<QVariantList>& filas) {
        XlsxWriter w(libro);
        ASSERT_TRUE(w.addSheet());
        ASSERT_TRUE(w.setCell(1, 1, QStringLiteral("Empleado")));
        for (int r = 0; r < filas.size(); ++r)
            for (int c = 0; c < filas[r].size(); ++c) ASSERT_TRUE(w.setCell(r + 2, c + 1, filas[r][c]));
        ASSERT_TRUE(w.save());
    };
    escribe({{10, 2024, 10, 3}, {20, 2024, 4, 1}, {QStringLiteral("Total"), QVariant(), 14, 4}});
    SV::ImportacionSaldos imp = SV::importar(libro);
    EXPECT_TRUE(imp.error.isEmpty()) << imp.error.toStdString();
    EXPECT_EQ(imp.importados, 2);

    struct Caso { QVariantList linea; const char* celda; };
    const Caso casos[] = {
        {{10, 2024, QStringLiteral("2 3"), 3}, "C4 de la hoja Hoja1 debe tener un número y tiene el texto \"2 3\""},
        {{QStringLiteral("2 0"), 2024, 10, 3}, "A4 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el texto \"2 0\""},
        // An employee with a fraction is neither 20 nor 21; a year is no day's serial.
        {{20.5, 2024, 10, 3}, "A4 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el número 20.5"},
        {{10, 46083, 10, 3}, "B4 de la hoja Hoja1 debe tener un año y tiene el número 46083"},
        {{10, 60, 10, 3}, "B4 de la hoja Hoja1 debe tener un año y tiene el número 60"},
        {{10, QDate(2026, 3, 2), 10, 3}, "B4 de la hoja Hoja1 debe tener un año y tiene la fecha 02/03/2026"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.celda);
        // Refused on its last line, the book leaves every balance as it was.
        escribe({{10, 2024, 1, 1}, {20, 2024, 1, 1}, c.linea});
        const QByteArray antes = db().estado();
        imp = SV::importar(libro);
        EXPECT_EQ(imp.error, QStringLiteral("La celda ") + QString::fromUtf8(c.celda) +
                                 QStringLiteral(": corríjala y vuelva a importar el libro."));
        EXPECT_EQ(imp.importados, 0);
        EXPECT_EQ(db().estado(), antes);
    }
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ANT"), 10); // the first book's balances stand
    EXPECT_DOUBLE_EQ(col(20, 2024, "VPER1_ANT"), 4);
}

// Balances that are formulas without results (openpyxl): the simple ones are worked out, another
// refuses the book naming its cell; no balance is read as 0, and none stored before it.
TEST_P(SaldosVacacionesDb, ABalanceFormulaWithoutAResultIsWorkedOutOrNamed)
{
    empleado(10);
    empleado(20);
    QTemporaryDir dir;
    const QString libro = dir.filePath(QStringLiteral("saldos.xlsx"));
    QString error;
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(libro, {{"Saldos", {
        {"A1", "Empleado", {}}, {"A2", 10, {}}, {"B2", 2024, {}}, {"C2", "=SUM(4,6)", {}}, {"D2", "=C2-7", {}},
        {"A3", 20, {}}, {"B3", 2024, {}}, {"C3", "=Otra!A1", {}},
    }}}, &error)) << error.toStdString();
    SV::ImportacionSaldos imp = SV::importar(libro);
    EXPECT_EQ(imp.error, "La celda C3 de la hoja Saldos tiene una fórmula sin resultado guardado, porque el programa que hizo el libro no calcula sus fórmulas: abra el libro en una hoja de cálculo y guárdelo desde ahí, que así guarda sus resultados.");
    EXPECT_EQ(imp.importados, 0);
    EXPECT_EQ(filas(10), 0);
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(libro, {{"Saldos", {
        {"A1", "Empleado", {}}, {"A2", 10, {}}, {"B2", 2024, {}}, {"C2", "=SUM(4,6)", {}}, {"D2", "=C2-7", {}},
    }}}, &error)) << error.toStdString();
    imp = SV::importar(libro);
    EXPECT_EQ(imp.importados, 1);
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ANT"), 10);
    EXPECT_DOUBLE_EQ(col(10, 2024, "VPER1_ANT_DIS"), 3);
    EXPECT_EQ(filas(20), 0);
}

// Five-year days from base 1: the first limit above the time served picks the amount.
TEST_P(SaldosVacacionesDb, FiveYearDaysFromTheBase)
{
    SV::Bases vacias = SV::cargarBasesAntig();
    EXPECT_DOUBLE_EQ(SV::buscarBaseAntig(vacias, QDate(2000, 1, 1), QDate(2024, 1, 1)), 0);
    exec(QStringLiteral("INSERT INTO [Instalacion de Bases de Pago por Antiguedad] (CVEID, Nombre, FECHAS, IMPORTE1, IMPORTE2) "
                        "VALUES (1, 'Q', '050000100000000000150000', '         1         2         3         4', NULL)"));
    const SV::Bases b = SV::cargarBasesAntig();
    struct C { QDate s, r; double want; };
    const C cs[] = {
        {QDate(2019, 2, 10), QDate(2024, 1, 10), 1}, // 4 years 11 months
        {QDate(2019, 1, 10), QDate(2024, 1, 10), 2}, // exactly 5 years
        {QDate(2019, 1, 11), QDate(2024, 1, 10), 1}, // one day short
        {QDate(2012, 1, 10), QDate(2024, 1, 10), 3}, // past the last limit: the all-zero one stops
        {QDate(2024, 3, 1), QDate(2024, 1, 10), 1},  // not started yet
    };
    for (const C& c : cs) EXPECT_DOUBLE_EQ(SV::buscarBaseAntig(b, c.s, c.r), c.want) << c.s.toString().toStdString();

    exec(QStringLiteral("INSERT INTO [INSTALACION DE CLASES LABORALES] (IDCLASE, ICLNOM, IPVDIAS1) VALUES "
                        "(2, 'Planta', '6,25      8,25      10,25     12,25'), (3, 'Eventual', '6,25')"));
    tCatClasesLaborales clases;
    ASSERT_TRUE(clases.Leer());
    const QDate z = Sql::zeroDate();
    SV::Lineas l = SV::lineasAntiguedad(QDate(2020, 1, 10), z, z, 2, clases, b, QDate(2024, 1, 10));
    EXPECT_EQ(l.antiguedad, QStringLiteral("Antigüedad 4 años 1 día"));
    EXPECT_EQ(l.vacaciones, QStringLiteral("Le corresponden 12 días de vacaciones."));
    EXPECT_EQ(l.quinquenios, QStringLiteral("Le corresponden 1 quinquenios vacacionales."));
    // The seniority date and the termination date count as in the standard capture.
    l = SV::lineasAntiguedad(QDate(2020, 1, 10), QDate(2014, 1, 10), QDate(2024, 1, 10), 2, clases, b, QDate(2026, 1, 1));
    EXPECT_EQ(l.quinquenios, QStringLiteral("Le corresponden 3 quinquenios vacacionales."));
    l = SV::lineasAntiguedad(QDate(2010, 1, 10), z, z, 3, clases, b, QDate(2024, 1, 10));
    EXPECT_TRUE(l.quinquenios.isEmpty());
    EXPECT_EQ(SV::lineasAntiguedad(QDate(2024, 1, 10), z, z, 2, clases, b, QDate(2024, 1, 10)).antiguedad,
              QStringLiteral("Antigüedad 1 día"));
}

// The balance dialog: the year before from tab 1, a message per disagreeing stored balance, typed
// values checked with their rounding, the whole row saved on Yes, nothing on No.
TEST_P(SaldosVacacionesDb, BalanceDialog)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIOVAC"), 2024));
    ConfigEmpresa().Leer(true);
    std::array<SV::Cubeta, 10> c{};
    c[0] = {10, 3, 2, 9}; // stored balance disagrees
    c[2] = {10, 4, 0, 6};
    c[8] = {2, 0, 0, 1};  // disagrees
    fila(10, 2023, c);
    UT_ACTUALIZASALDOS d;
    d.cargar(10, false, false);
    EXPECT_EQ(d.anio(), 2023);
    EXPECT_EQ(boxes().prompts(), (QStringList{"VPER1_ANT_SALDO", "QNOR_SALDO"}));
    EXPECT_EQ(d.lineas[0].etiqueta->Caption(), QStringLiteral("1º Per 22"));
    EXPECT_EQ(d.lineas[2].etiqueta->Caption(), QStringLiteral("1º Per 23"));
    EXPECT_DOUBLE_EQ(d.lineas[0].saldo->Text().toDouble(), 5);
    EXPECT_TRUE(d.fraQuinquenios->isHidden());

    struct V { nText* caja; double valor; bool rechazo; double saldo; };
    const V vs[] = {
        {d.lineas[0].disfrutado, 8.4, false, -0.4},
        {d.lineas[0].disfrutado, 8.6, true, -0.6},
        {d.lineas[2].disfrutado, 11, true, -1},
        {d.lineas[2].disfrutado, 7, false, 3},
    };
    for (const V& v : vs) {
        QVariant valor = v.valor;
        bool cancel = false;
        emit v.caja->Validar(valor, cancel);
        EXPECT_EQ(cancel, v.rechazo) << v.valor;
        EXPECT_DOUBLE_EQ(d.lineas[v.caja == d.lineas[0].disfrutado ? 0 : 2].saldo->Text().toDouble(), v.saldo) << v.valor;
        if (!cancel) v.caja->setText(v.valor);
    }
    boxes().queue(kv::vbNo);
    EXPECT_FALSE(d.aceptar());
    EXPECT_DOUBLE_EQ(col(10, 2023, "VPER1_ACT_DIS"), 4);
    boxes().clear();
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(d.aceptar());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("¿Desea actualizar los saldos del empleado?")});
    EXPECT_DOUBLE_EQ(col(10, 2023, "VPER1_ACT_SALDO"), 3);
    EXPECT_DOUBLE_EQ(col(10, 2023, "VPER1_ANT_SALDO"), -0.4);
    EXPECT_DOUBLE_EQ(col(10, 2023, "QNOR_SALDO"), 2); // the hidden section is saved as loaded, recomputed

    // No row for the year: empty boxes, and saving inserts the row.
    UT_ACTUALIZASALDOS n;
    n.cargar(20, true, true);
    EXPECT_FALSE(n.fraQuinquenios->isHidden());
    n.lineas[9].otorgado->setText(3);
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(n.aceptar());
    EXPECT_DOUBLE_EQ(col(20, 2024, "DECO_SALDO"), 3);
}

// The opening window offers the processing year and the next, and writes back cleaned selections.
TEST_P(SaldosVacacionesDb, OpeningWindow)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2024));
    ConfigEmpresa().Leer(true);
    empleado(10, QStringLiteral("NCL=2;NEMPFECA=") + Sql::sqlDate(QDate(2010, 1, 1)));
    empleado(20, QStringLiteral("NCL=1;NEMPFECA=") + Sql::sqlDate(QDate(2010, 1, 1)));
    UT_VACGENCANCELA w;
    ASSERT_EQ(w.cmbAnio->ListCount(), 2);
    EXPECT_EQ(w.anio(), 2024);
    w.cmbAnio->setListIndex(2);
    // The clerk types the employee in "No. de empleado :" and leaves the box with Tab.
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.stxt[3]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(w.stxt[3]->isEditing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(w.stxt[3]->Text().toString(), QStringLiteral("10"));
    // No, the default answer, opens nothing.
    EXPECT_FALSE(w.Reporte());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("¿Desea abrir el año 2025 de vacaciones?\n\nSe aplicará a 1 empleado(s).")});
    EXPECT_EQ(filas(10), 0);
    boxes().clear();
    boxes().queue(kv::vbYes);
    EXPECT_TRUE(w.Reporte());
    EXPECT_EQ(boxes().prompts().value(1), QStringLiteral("Proceso finalizado.\n\nSe aplicó a 1 empleado(s)."));
    EXPECT_DOUBLE_EQ(col(10, 2025, "DECO_ACT"), 3);
    EXPECT_EQ(filas(20), 0);

    // The next question starts its progress from nothing, not from the last run's count.
    long avance = -1;
    kv::setMsgBoxAnswerer([&](const QString&, int, const QString&) {
        avance = w.nNavigation1->FillValue();
        return kv::vbNo;
    });
    EXPECT_FALSE(w.Reporte());
    EXPECT_EQ(avance, 0);
}

// The vacation year of the ledger's windows is the last year opened: the opening window, worked
// by keys, makes a later year the vacation year (a new company's unset one too), and reopening an
// earlier year leaves it; the edition-751 capture then shows that year as its current one.
TEST_P(SaldosVacacionesDb, OpeningALaterYearMakesItTheVacationYear)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2024));
    empleado(10, QStringLiteral("NCL=2;NEMPFECA=") + Sql::sqlDate(QDate(2010, 1, 1)));
    const struct {
        const char* antes; // IP_ANIOVAC stored before ("" none)
        const char* anio;  // the year typed in "Año:"
        int despues;
    } casos[] = {
        {"", "2024", 2024},
        {"2024", "2025", 2025},
        {"2025", "2024", 2025},
    };
    for (const auto& c : casos) {
        exec(QStringLiteral("DELETE FROM [Configuracion de Empresa] WHERE ID = 'IP_ANIOVAC'"));
        if (*c.antes) {
            ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIOVAC"), QString::fromLatin1(c.antes)));
        }
        ConfigEmpresa().Leer(true);
        UT_VACGENCANCELA w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(teclea(w.cmbAnio, QString::fromLatin1(c.anio)));
        ASSERT_EQ(w.anio(), QString::fromLatin1(c.anio).toInt()) << c.anio;
        ASSERT_TRUE(teclea(w.stxt[3], QStringLiteral("10")));
        boxes().clear();
        boxes().queue(kv::vbYes);
        int boton = 2;
        emit w.nNavigation1->Click(boton);
        EXPECT_EQ(boxes().prompts().value(1), QStringLiteral("Proceso finalizado.\n\nSe aplicó a 1 empleado(s).")) << c.anio;
        EXPECT_EQ(ConfigEmpresa().IP_ANIOVAC, c.despues) << c.antes << " " << c.anio;
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID = 'IP_ANIOVAC'")).toString().trimmed(),
                  QString::number(c.despues))
            << c.antes << " " << c.anio;
    }
    PRO_CAPVACAZELTAMORA z;
    EXPECT_EQ(z.nTabStrip1->Caption(2), QStringLiteral("Año actual (2025)"));
    EXPECT_EQ(z.nTabStrip1->Caption(1), QStringLiteral("Año anterior (2024)"));
}

KV_DB_TEST_SUITE(SaldosVacacionesDb);
