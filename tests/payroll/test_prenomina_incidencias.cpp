// Absences made of accumulated lateness, and the automatic-overtime filter.
#include "payroll/prenomina/IncidenciasPrenomina.h"

#include <gtest/gtest.h>

namespace prenomina_incidencias {

using namespace kv::payroll;

// 14 attended days; the late ones given by index, day 6 a rest day.
std::vector<DiaPrenomina> quincena(std::initializer_list<int> tarde)
{
    std::vector<DiaPrenomina> dias(14);
    for (size_t i = 0; i < dias.size(); ++i) {
        dias[i].TipoDia = kDiaAsistencia;
        dias[i].HorasTrabajadas = 8;
        dias[i].EsDescanso = i == 6;
    }
    // The indexes count from 0, so 9 is the tenth day, and each must be below 14 because
    // operator[] does not check it.
    for (int i : tarde) dias[size_t(i)].Retardo = true;
    return dias;
}

// "F" for an absence from lateness, "." for anything else.
QString marcas(const std::vector<DiaPrenomina>& dias)
{
    QString s;
    // Both the mark and the day kind are required, so a day flagged without becoming an absence,
    // or an absence of another origin, shows as a dot.
    for (const auto& d : dias) s += d.MarcaFaltaRetardo && d.TipoDia == kDiaFalta ? QLatin1Char('F') : QLatin1Char('.');
    return s;
}

TEST(PrenominaIncidencias, FaltasPorRetardo)
{
    const struct {
        const char* caso;
        std::initializer_list<int> tarde;
        int porFalta;
        // Days of absence for each group of porFalta late days. A value of 2 marks the day of the
        // third lateness and the next one, passing over the rest day at index 6 and going on from
        // index 0 after the last day. A value of 0.3 still marks one whole day but adds only 0.3
        // to the total.
        double valor;
        double total;
        const char* marcas;
    } casos[] = {
        {"tercer retardo el dia 10", {0, 1, 9}, 3, 0.5, 0.5, ".........F...."},
        {"dos faltas", {0, 1, 9}, 3, 2, 2, ".........FF..."},
        {"en el ultimo dia vuelve al primero", {0, 1, 13}, 3, 2, 2, "F............F"},
        {"seis retardos, dos veces", {0, 1, 2, 3, 4, 5}, 3, 1, 2, "..F..F........"},
        {"sin cuantos retardos: nada", {0, 1, 9}, 0, 1, 0, ".............."},
        {"valor que no es medio: se agota", {0, 1, 9}, 3, 0.3, 0.3, ".........F...."},
        {"el descanso no se convierte", {0, 1, 5}, 3, 2, 2, ".....F.F......"},
    };
    for (const auto& k : casos) {
        // Built anew for each case, because FaltasPorRetardo changes the days it is given.
        auto dias = quincena(k.tarde);
        EXPECT_DOUBLE_EQ(FaltasPorRetardo(dias, k.porFalta, k.valor, false), k.total) << k.caso;
        EXPECT_EQ(marcas(dias), QString::fromLatin1(k.marcas)) << k.caso;
    }

    // A major lateness counts only when major ones are not ignored; a double one counts twice.
    auto dias = quincena({0, 1, 2});
    // Being 30 minutes late against a limit of 20 makes this lateness major. Ignoring it leaves
    // two, short of the three needed; counting day 1 twice then brings the total back to three.
    dias[2].RetardoMayor = 20;
    dias[2].MinutosTarde = 30;
    EXPECT_EQ(FaltasPorRetardo(dias, 3, 1, true), 0);
    dias[1].DobleRetardo = true;
    dias[1].RetardosDia = 2;
    EXPECT_EQ(FaltasPorRetardo(dias, 3, 1, true), 1);
}

TEST(PrenominaIncidencias, SinAutorizacion)
{
    FiltroSinAutorizacion f;
    EXPECT_TRUE(f.NoValidarAutorizacion(1001, 1, 2, 3, 4, 5)) << "empty selections admit everybody";
    f.cctos = QStringLiteral("1-3");
    f.turnos = QStringLiteral("5");
    EXPECT_TRUE(f.NoValidarAutorizacion(1001, 2, 2, 3, 4, 5));
    // Every selection that is filled in must admit its value: here 4 lies outside 1-3, and in the
    // next check shift 6 is not 5.
    EXPECT_FALSE(f.NoValidarAutorizacion(1001, 4, 2, 3, 4, 5));
    EXPECT_FALSE(f.NoValidarAutorizacion(1001, 2, 2, 3, 4, 6));
}

} // namespace prenomina_incidencias
