// The cut-off periods of the lock by lateness: the stored text read and written back, the
// built-in list, the slot search and the exemption filters.
#include "common/TestDb.h"
#include "core/RutinasAsistencia.h"
#include "engine/PeriodosBloqueo.h"

using kv::PeriodosBloqueo;

TEST(PeriodosBloqueo, DefaultListIsTheYearsFourteenMonthsWithMaximum3)
{
    const PeriodosBloqueo d = PeriodosBloqueo::porDefecto(2012);
    const QStringList entradas = d.texto().split(QLatin1Char('|'));
    ASSERT_EQ(entradas.size(), 14);
    EXPECT_EQ(entradas.first(), QStringLiteral("0112113112110301"));
    EXPECT_EQ(entradas.at(2), QStringLiteral("0102122902120303")); // February of a leap year
    EXPECT_EQ(entradas.last(), QStringLiteral("0101133101130314"));
    for (const QString& e : entradas) EXPECT_EQ(e.size(), PeriodosBloqueo::kLargo);
    // A blank or missing setting reads as the same list.
    for (const QString& t : {QString(), QStringLiteral(" "), QStringLiteral("   \t ")})
        EXPECT_EQ(PeriodosBloqueo::desdeTexto(t, 2012).texto(), d.texto());
    // Another year: its own December before, February of a common year, January after.
    const QStringList otro = PeriodosBloqueo::porDefecto(2027).texto().split(QLatin1Char('|'));
    ASSERT_EQ(otro.size(), 14);
    EXPECT_EQ(otro.first(), QStringLiteral("0112263112260301"));
    EXPECT_EQ(otro.at(2), QStringLiteral("0102272802270303"));
    EXPECT_EQ(otro.at(12), QStringLiteral("0112273112270313"));
    EXPECT_EQ(otro.last(), QStringLiteral("0101283101280314"));

    const int meses[] = {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1};
    for (int k = 1; k <= 14; ++k) EXPECT_EQ(PeriodosBloqueo::mesDelRenglon(d.renglon(k).renglon), meses[k - 1]) << k;
    EXPECT_EQ(PeriodosBloqueo::mesDelRenglon(0), 0);
    EXPECT_EQ(PeriodosBloqueo::mesDelRenglon(15), 0);
}

TEST(PeriodosBloqueo, StoredTextReadsByPositionAndWritesFourteenEntries)
{
    struct Caso {
        const char* nombre;
        QString texto;
        int renglon;           // the row checked
        QDate inicio, fin;
        int maximo, numero;
    };
    const QString blanco(16, QLatin1Char(' '));
    const Caso casos[] = {
        {"row 2 only", blanco + QStringLiteral("|0101243101240502|") + blanco, 2, {2024, 1, 1}, {2024, 1, 31}, 5, 2},
        // characters after the 16th are ignored; the stored row number is kept as read
        {"trailing", QStringLiteral("|||0103301503300907xyz"), 4, {1930, 3, 1}, {1930, 3, 15}, 9, 7},
        {"two-digit year 29", QStringLiteral("0112292012290101"), 1, {2029, 12, 1}, {2029, 12, 20}, 1, 1},
    };
    for (const Caso& c : casos) {
        const PeriodosBloqueo p = PeriodosBloqueo::desdeTexto(c.texto, 2012);
        const PeriodosBloqueo::Periodo& r = p.renglon(c.renglon);
        EXPECT_EQ(r.inicio, c.inicio) << c.nombre;
        EXPECT_EQ(r.fin, c.fin) << c.nombre;
        EXPECT_EQ(r.maximo, c.maximo) << c.nombre;
        EXPECT_EQ(r.renglon, c.numero) << c.nombre;
        int llenos = 0;
        for (int k = 1; k <= 14; ++k) llenos += p.renglon(k).vacio() ? 0 : 1;
        EXPECT_EQ(llenos, 1) << c.nombre;
    }

    // Only rows 2 and 3 filled: 14 entries, blanks elsewhere, row numbers 02 and 03.
    PeriodosBloqueo p;
    p.renglon(2) = {QDate(2026, 1, 1), QDate(2026, 1, 31), 4, 0};
    p.renglon(3) = {QDate(2026, 2, 1), QDate(2026, 2, 28), 3, 0};
    const QStringList e = p.texto().split(QLatin1Char('|'));
    ASSERT_EQ(e.size(), 14);
    EXPECT_EQ(e.at(0), blanco);
    EXPECT_EQ(e.at(1), QStringLiteral("0101263101260402"));
    EXPECT_EQ(e.at(2), QStringLiteral("0102262802260303"));
    for (int k = 3; k < 14; ++k) EXPECT_EQ(e.at(k), blanco) << k;
    // and reads back the same
    EXPECT_EQ(PeriodosBloqueo::desdeTexto(p.texto(), 2012).texto(), p.texto());
    // A row without a last day keeps six blanks there.
    p.renglon(5) = {QDate(2026, 4, 1), QDate(), 2, 0};
    EXPECT_EQ(p.texto().split(QLatin1Char('|')).at(4), QStringLiteral("010426      0205"));
}

TEST(PeriodosBloqueo, SearchTakesTheFirstRowThatContainsTheDate)
{
    PeriodosBloqueo p;
    p.renglon(3) = {QDate(2026, 3, 1), QDate(2026, 3, 31), 3, 3};
    p.renglon(5) = {QDate(2026, 3, 15), QDate(2026, 4, 15), 3, 5}; // overlaps row 3
    p.renglon(7) = {QDate(2026, 6, 30), QDate(2026, 6, 1), 3, 7};  // last day before the first
    const std::pair<QDate, int> casos[] = {
        {{2026, 3, 1}, 3}, {{2026, 3, 31}, 3}, {{2026, 3, 20}, 3}, {{2026, 4, 1}, 5},
        {{2026, 4, 16}, 0}, {{2026, 2, 28}, 0}, {{2026, 6, 15}, 0},
    };
    for (const auto& [fecha, renglon] : casos) EXPECT_EQ(p.buscar(fecha), renglon) << fecha.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(PeriodosBloqueo().buscar(QDate(2026, 3, 1)), 0);
}

TEST(PeriodosBloqueo, ExemptionFilters)
{
    PeriodosBloqueo p;
    EXPECT_FALSE(p.exento(7, 1, 1, 1, 1, 1)); // empty filters exempt nobody
    struct Caso {
        int filtro;
        const char* texto;
        bool exento;
    };
    const Caso casos[] = {
        {PeriodosBloqueo::Empleados, "5-12", true},   {PeriodosBloqueo::Empleados, "1,3,8-12", false},
        {PeriodosBloqueo::Empleados, "12-5", true},   {PeriodosBloqueo::Nominas, "2", true},
        {PeriodosBloqueo::CCostos, "4,9", false},     {PeriodosBloqueo::Deptos, "3", true},
        {PeriodosBloqueo::Clases, " ", false},        {PeriodosBloqueo::Turnos, "6", true},
    };
    for (const Caso& c : casos) {
        PeriodosBloqueo q;
        q.filtros[size_t(c.filtro)] = QString::fromUtf8(c.texto);
        // employee 7, payroll type 2, cost centre 5, department 3, labour class 1, shift 6
        EXPECT_EQ(q.exento(7, 2, 5, 3, 1, 6), c.exento) << c.filtro << " " << c.texto;
    }
    EXPECT_EQ(PeriodosBloqueo::claveFiltro(0), QStringLiteral("BLOQEMPLEA"));
    EXPECT_EQ(PeriodosBloqueo::claveFiltro(5), QStringLiteral("BLOQTURNOS"));
}

class PeriodosBloqueoDb : public kvtest::DbTest {};

TEST_P(PeriodosBloqueoDb, SavedSettingRoundTrips)
{
    // Never saved: the built-in list of the company's year.
    EXPECT_EQ(PeriodosBloqueo::leer().texto(), PeriodosBloqueo::porDefecto(PeriodosBloqueo::anioEmpresa()).texto());
    PeriodosBloqueo p;
    p.renglon(14) = {QDate(2027, 1, 1), QDate(2027, 1, 31), 9, 0};
    p.filtros = {QStringLiteral("1,3,5-12,14"), QStringLiteral("2"), QString(), QStringLiteral("4"), QString(),
                 QStringLiteral("O'Hara")};
    ASSERT_TRUE(PeriodosBloqueo::grabar(p));
    ASSERT_TRUE(p.grabarFiltros());
    const QString guardado = RutinasAsistencia::RegisterGet(QStringLiteral("BLOQUEOFEC"));
    EXPECT_EQ(guardado.size(), 14 * 16 + 13);
    PeriodosBloqueo q = PeriodosBloqueo::leer();
    q.leerFiltros();
    EXPECT_EQ(q.texto(), p.texto());
    EXPECT_EQ(q.renglon(14).renglon, 14);
    EXPECT_EQ(q.filtros, p.filtros);
}

KV_DB_TEST_SUITE(PeriodosBloqueoDb);
