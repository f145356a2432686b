// Vacations on the day rows: the marker under both codings, the clearings, the deletion of a
// stored vacation, the employee re-marking and the roster-year list.
#include "EngineFixture.h"
#include "controls/nText.h"
#include "core/tConfigEmpresa.h"
#include "engine/RutinasAsistenciaVacaciones.h"

#include <QMap>
#include <QPair>

namespace RA = RutinasAsistencia;
using namespace kvtest;
using Regla = RA::ReglaMarcas;

namespace {

RA::VacacionDias vacacionDe(QDate ini, QDate fin, QDate pago, double dias, double septimos, std::array<double, 10> cat = {})
{
    RA::VacacionDias v;
    v.emp = 7;
    v.fecha = ini;
    v.ffin = fin;
    v.fpag = pago;
    v.dias = dias;
    v.septimos = septimos;
    v.cat = cat;
    return v;
}

// The codes of the span as one text: "1111112 2" style, one digit per day (10 as "A").
QString codigos(const RA::VacacionDias& v, Regla r)
{
    QString s;
    for (QDate d = v.fecha; d <= v.ffin; d = d.addDays(1)) {
        const int m = RA::marcaDia(v, d, r);
        s += m == 10 ? QLatin1Char('A') : QChar(QLatin1Char('0' + m));
    }
    return s;
}

} // namespace

// The coding of each day of a span: categories follow the days proper and the seventh days;
// buckets follow the seventh days, each bucket k >= 2 with its own code.
TEST(VacacionesMarcas, CodesOfTheSpan)
{
    const QDate d3(2024, 7, 3), d10(2024, 7, 10);
    struct C { const char* caso; RA::VacacionDias v; Regla regla; const char* want; };
    const C casos[] = {
        {"5 days, 1 seventh, 2 of category 1", vacacionDe(d3, d10, d3, 5, 1, {2}), Regla::Categorias, "11111122"},
        {"10 days, 2 sevenths, 3 of category 1", vacacionDe(QDate(2024, 7, 1), QDate(2024, 7, 15), QDate(2024, 6, 30), 10, 2, {3}),
         Regla::Categorias, "111111111111222"},
        {"all three categories", vacacionDe(d3, d10, d3, 2, 0, {2, 1, 3}), Regla::Categorias, "11223444"},
        {"category 2 only", vacacionDe(d3, d10, d3, 4, 0, {0, 4}), Regla::Categorias, "11113333"},
        {"fractional days proper", vacacionDe(d3, QDate(2024, 7, 5), d3, 1.5, 0, {1.5}), Regla::Categorias, "112"},
        {"categories 4 and up ignored", vacacionDe(d3, d10, d3, 8, 0, {0, 0, 0, 4, 4}), Regla::Categorias, "11111111"},
        {"imported: sevenths then category 1", vacacionDe(d3, QDate(2024, 7, 7), d3, 0, 1, {4}), Regla::Categorias, "12222"},
        {"buckets 1, 2 and 4", vacacionDe(QDate(2024, 7, 1), d10, QDate(2024, 7, 1), 0, 1, {3, 2, 0, 4}), Regla::Cubetas,
         "1111224444"},
        {"bucket 10", vacacionDe(d3, QDate(2024, 7, 5), d3, 0, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 2}), Regla::Cubetas, "1AA"},
        {"bucket 5 after sevenths", vacacionDe(d3, QDate(2024, 7, 6), d3, 0, 2, {0, 0, 0, 0, 2}), Regla::Cubetas, "1155"},
        {"days past the last bucket keep its code", vacacionDe(d3, QDate(2024, 7, 6), d3, 0, 0, {0, 2}), Regla::Cubetas, "2222"},
    };
    for (const C& c : casos) EXPECT_EQ(codigos(c.v, c.regla), QString::fromLatin1(c.want)) << c.caso;
}

class Vacaciones : public EngineTest {
protected:
    void vacacion(long emp, QDate ini, QDate fin, QDate pago, double dias, int septimos, std::array<double, 10> cat = {})
    {
        QVariantList v{qlonglong(emp), Sql::fechaParam(ini), Sql::fechaParam(fin), Sql::fechaParam(pago), dias, septimos};
        for (double c : cat) v << c;
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [REGISTRO DE VACACIONES] (VAC_EMPCVE, VAC_FECHA, vac_ffin, VAC_FPAG, "
                                               "VAC_DIAS, Vac_7mos, Vac_Dias1, Vac_Dias2, Vac_Dias3, Vac_Dias4, Vac_Dias5, "
                                               "Vac_Dias6, Vac_Dias7, Vac_Dias8, Vac_Dias9, Vac_Dias10) VALUES "
                                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                v),
                  1);
    }
    // Day rows of the employee: date -> (Reg_esVac, Reg_PagVac).
    QMap<QDate, QPair<int, int>> marcas(long emp)
    {
        QMap<QDate, QPair<int, int>> m;
        nRecordset rs = cnn().open(QStringLiteral("SELECT REG_FCH, REG_ESVAC, REG_PAGVAC FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? "
                                                  "ORDER BY REG_FCH"),
                                   {qlonglong(emp)});
        for (; !rs.eof(); rs.moveNext())
            m.insert(rs.toDate(QStringLiteral("REG_FCH")),
                     {int(rs.toLong(QStringLiteral("REG_ESVAC"))), int(rs.toLong(QStringLiteral("REG_PAGVAC")))});
        return m;
    }
    void fila(long emp, QDate d, int entrada, int esVac = 0, int pagVac = 0)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, Reg_esVac, Reg_PagVac) "
                            "VALUES (%1, %2, 4, %3, %4, %5)")
                 .arg(Sql::sqlDate(d)).arg(emp).arg(entrada).arg(esVac).arg(pagVac));
    }
};

// Marking updates the two marks of existing day rows and inserts missing ones with zeros; the
// pay mark goes on its own day even outside the span; marking twice changes nothing more.
TEST_P(Vacaciones, MarkingUpdatesElseInsertsZeroRows)
{
    const QDate ini(2024, 7, 1), fin(2024, 7, 15), pago(2024, 6, 30);
    vacacion(7, ini, fin, pago, 10, 2, {3});
    fila(7, QDate(2024, 7, 2), 8001, 0, 1); // a stale pay mark inside the span is cleared
    ASSERT_TRUE(RA::MarcarVacaciones(7, ini));
    for (int pasada = 0; pasada < 2; ++pasada) {
        const auto m = marcas(7);
        ASSERT_EQ(m.size(), 16);
        EXPECT_EQ(m.value(pago), qMakePair(0, 1));
        for (QDate d = ini; d <= fin; d = d.addDays(1))
            EXPECT_EQ(m.value(d), qMakePair(d.day() <= 12 ? 1 : 2, 0)) << d.toString().toStdString();
        ASSERT_TRUE(RA::MarcarVacaciones(7, ini));
    }
    // The row that existed keeps its punches and shift; inserted rows carry zeros.
    EXPECT_EQ(contar(QStringLiteral("SELECT REG_ENTRADA1 + REG_TURNO FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = %1 AND REG_EMPCVE = 7")
                         .arg(Sql::sqlDate(QDate(2024, 7, 2)))),
              8005);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 7 AND REG_FCH <> %1 AND "
                                    "(REG_TURNO <> 0 OR REG_ENTRADA1 <> 0 OR REG_SALIDA2 <> 0 OR Reg_esInc <> 0 OR REG_HEHORAS <> 0 "
                                    "OR REG_CIMPORTE <> 0 OR Reg_EsFestivo <> 0)")
                         .arg(Sql::sqlDate(QDate(2024, 7, 2)))),
              0);
    // Another employee and another first day are not touched.
    EXPECT_TRUE(marcas(8).isEmpty());
    ASSERT_TRUE(RA::MarcarVacaciones(7, QDate(2024, 7, 2)));
    EXPECT_EQ(marcas(7).size(), 16);
}

// Edge cases of one vacation: a pay date inside the span carries both marks; a vacation
// without last day gives the pay mark only; the bucket coding writes codes up to 10.
TEST_P(Vacaciones, PayDateAndEmptyLastDayAndBuckets)
{
    vacacion(7, QDate(2024, 3, 4), QDate(2024, 3, 6), QDate(2024, 3, 5), 3, 0);
    vacacion(7, QDate(2024, 4, 1), Sql::zeroDate(), QDate(2024, 4, 1), 3, 0);
    vacacion(9, QDate(2024, 5, 1), QDate(2024, 5, 3), QDate(2024, 5, 1), 0, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 2});
    ASSERT_TRUE(RA::MarcarVacaciones(7, QDate(2024, 3, 4)));
    ASSERT_TRUE(RA::MarcarVacaciones(7, QDate(2024, 4, 1)));
    ASSERT_TRUE(RA::MarcarVacaciones(9, QDate(2024, 5, 1), Regla::Cubetas));
    const auto m = marcas(7);
    EXPECT_EQ(m.value(QDate(2024, 3, 4)), qMakePair(1, 0));
    EXPECT_EQ(m.value(QDate(2024, 3, 5)), qMakePair(1, 1));
    EXPECT_EQ(m.value(QDate(2024, 3, 6)), qMakePair(1, 0));
    EXPECT_EQ(m.value(QDate(2024, 4, 1)), qMakePair(0, 1));
    EXPECT_EQ(m.size(), 4);
    const auto b = marcas(9);
    EXPECT_EQ(b.value(QDate(2024, 5, 1)), qMakePair(1, 1));
    EXPECT_EQ(b.value(QDate(2024, 5, 2)), qMakePair(10, 0));
    EXPECT_EQ(b.value(QDate(2024, 5, 3)), qMakePair(10, 0));
}

// Each clearing touches its own mark and range only, whatever vacation set it; deleting a
// stored vacation leaves the day rows alone.
TEST_P(Vacaciones, ClearingsAndDeletion)
{
    for (int d = 1; d <= 5; ++d) fila(7, QDate(2024, 2, d), 0, 3, 1);
    fila(7, QDate(2023, 12, 31), 0, 1, 1);
    fila(7, QDate(2025, 2, 15), 0, 1, 1);
    fila(7, QDate(2025, 2, 16), 0, 1, 1);
    fila(8, QDate(2024, 2, 2), 0, 1, 1);
    ASSERT_TRUE(RA::BorrarVacaciones(7, QDate(2024, 2, 2), QDate(2024, 2, 3), 2));
    ASSERT_TRUE(RA::BorrarVacaciones(7, QDate(2024, 2, 3), QDate(2024, 2, 4), 1));
    auto m = marcas(7);
    struct E { int dia; int esVac, pagVac; };
    for (const E& e : {E{1, 3, 1}, E{2, 0, 1}, E{3, 0, 0}, E{4, 3, 0}, E{5, 3, 1}})
        EXPECT_EQ(m.value(QDate(2024, 2, e.dia)), qMakePair(e.esVac, e.pagVac)) << e.dia;
    EXPECT_EQ(marcas(8).value(QDate(2024, 2, 2)), qMakePair(1, 1));

    // The roster clearing: 1 January of the year to 15 February of the next, both inclusive.
    ASSERT_TRUE(RA::BorrarVacacionesRoles(7, 2024));
    m = marcas(7);
    EXPECT_EQ(m.value(QDate(2023, 12, 31)), qMakePair(1, 1));
    EXPECT_EQ(m.value(QDate(2024, 2, 5)), qMakePair(0, 0));
    EXPECT_EQ(m.value(QDate(2025, 2, 15)), qMakePair(0, 0));
    EXPECT_EQ(m.value(QDate(2025, 2, 16)), qMakePair(1, 1));
    EXPECT_EQ(m.size(), 8); // no day row deleted

    vacacion(7, QDate(2024, 6, 3), QDate(2024, 6, 4), QDate(2024, 6, 3), 2, 0);
    vacacion(7, QDate(2024, 6, 10), QDate(2024, 6, 11), QDate(2024, 6, 10), 2, 0);
    vacacion(8, QDate(2024, 6, 3), QDate(2024, 6, 4), QDate(2024, 6, 3), 2, 0);
    ASSERT_TRUE(RA::MarcarVacaciones(7, QDate(2024, 6, 3)));
    ASSERT_TRUE(RA::BorrarRegistrosVac(QDate(2024, 6, 3), 7));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO DE VACACIONES]")), 2);
    EXPECT_EQ(marcas(7).value(QDate(2024, 6, 4)), qMakePair(1, 0));
}

// Re-marking clears every mark of the employee and marks all stored vacations, of any year, in
// one transaction: a write that fails leaves the marks as they were.
TEST_P(Vacaciones, RemarkingIsWholeOrNothing)
{
    vacacion(7, QDate(2022, 12, 30), QDate(2023, 1, 2), QDate(2022, 12, 30), 4, 0);
    vacacion(7, QDate(2024, 5, 6), QDate(2024, 5, 8), QDate(2024, 5, 6), 2, 0, {1});
    fila(7, QDate(2024, 1, 10), 0, 1, 1); // stray marks of no vacation
    ASSERT_TRUE(RA::RemarcarVacacionesEmpleado(7));
    auto m = marcas(7);
    EXPECT_EQ(m.value(QDate(2024, 1, 10)), qMakePair(0, 0));
    EXPECT_EQ(m.value(QDate(2022, 12, 30)), qMakePair(1, 1));
    EXPECT_EQ(m.value(QDate(2023, 1, 2)), qMakePair(1, 0));
    EXPECT_EQ(m.value(QDate(2024, 5, 8)), qMakePair(2, 0));

    if (GetParam() != Engine::Sqlite) return; // a trigger makes one day's insert fail
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ESVAC = 4 WHERE REG_FCH = %1").arg(Sql::sqlDate(QDate(2024, 1, 10))));
    vacacion(7, QDate(2024, 9, 2), QDate(2024, 9, 3), QDate(2024, 9, 2), 2, 0);
    exec(QStringLiteral("CREATE TRIGGER NO_SEPT BEFORE INSERT ON [REGISTRO MOVIMIENTOS] WHEN NEW.REG_FCH >= '2024-09-03' "
                        "BEGIN SELECT RAISE(FAIL, 'no'); END"));
    boxes().clear();
    EXPECT_FALSE(RA::RemarcarVacacionesEmpleado(7));
    EXPECT_EQ(boxes().prompts().value(0),
              QStringLiteral("Ocurrió un error al momento de grabar las vacaciones. Por favor vuelva a realizar el grabado."));
    m = marcas(7);
    EXPECT_EQ(m.value(QDate(2024, 1, 10)), qMakePair(4, 0));
    EXPECT_FALSE(m.contains(QDate(2024, 9, 2)));
}

// The roster-year list: next year first, then the stored years newest first (next year only
// once), or the current year when none is stored; the first entry selected.
TEST_P(Vacaciones, RosterYears)
{
    tConfigEmpresa& cfg = ConfigEmpresa();
    const int antes = cfg.IGEANO;
    cfg.IGEANO = 2024;
    nText combo;
    combo.setEdit(nText::ComboList);
    combo.AddItem(QStringLiteral("vieja"), 1, 1);
    RA::CargaAnosVacaciones(combo, true);
    ASSERT_EQ(combo.ListCount(), 2);
    EXPECT_EQ(combo.ItemData(1).toInt(), 2025);
    EXPECT_EQ(combo.ItemData(2).toInt(), 2024);
    EXPECT_EQ(combo.ListIndex(), 1);
    exec(QStringLiteral("INSERT INTO [ROLES DE VACACIONES] (ROLYEAR, ROLTIPO, ROLCLASELABORAL, ROLNUMERO) VALUES "
                        "(2023, 1, 1, 1), (2025, 1, 1, 1), (2025, 2, 1, 1), (2023, 1, 2, 1)"));
    RA::CargaAnosVacaciones(combo, true);
    ASSERT_EQ(combo.ListCount(), 2);
    EXPECT_EQ(combo.ItemData(1).toInt(), 2025);
    EXPECT_EQ(combo.ItemData(2).toInt(), 2023);
    RA::CargaAnosVacaciones(combo, false); // kept entries stay in front
    EXPECT_EQ(combo.ListCount(), 4);
    cfg.IGEANO = antes;
    EXPECT_TRUE(RA::ValidaAntiguedadVacacional(1, 2, 0, 0, 0));
}

KV_DB_TEST_SUITE(Vacaciones);
