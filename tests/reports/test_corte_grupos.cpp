// The departmental order's group breaks every report shares: which levels close at a row, in
// which order, with which totals, and what opens after them.
#include "reports/frame/CorteGrupos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corte_grupos {

using namespace kv::reports;

struct Fila {
    long nomina, cc, dep;
    int valor;
};

// Runs the rows through the breaks and writes each event as a short line:
// "D3=5" a department 3 closed with 5, "C2=9" a cost centre, "N1=9" a payroll, "+C" a cost centre opened.
std::vector<std::string> corre(const std::vector<Fila>& filas, int* general = nullptr)
{
    std::vector<std::string> ev;
    CorteGrupos<int> g(
        [&](NivelGrupo n, const LlaveGrupo& k, const int& s) {
            const char* letra = n == NivelGrupo::Departamento ? "D" : n == NivelGrupo::CentroCosto ? "C" : "N";
            const long num = n == NivelGrupo::Departamento ? k.dep : n == NivelGrupo::CentroCosto ? k.cc : k.nomina;
            ev.push_back(letra + std::to_string(num) + "=" + std::to_string(s));
        },
        [&](NivelGrupo n, const LlaveGrupo&) {
            ev.push_back(n == NivelGrupo::Departamento ? "+D" : n == NivelGrupo::CentroCosto ? "+C" : "+N");
        });
    for (const Fila& f : filas) {
        g.fila({f.nomina, f.cc, f.dep});
        g.suma() += f.valor;
    }
    g.cierraTodo();
    if (general) *general = g.general();
    return ev;
}

TEST(CorteGrupos, CierraDeDentroHaciaFueraYSumaHaciaArriba)
{
    struct Caso {
        const char* nombre;
        std::vector<Fila> filas;
        std::vector<std::string> eventos;
        int general;
    };
    const std::vector<Caso> casos = {
        {"sin filas", {}, {}, 0},
        {"un grupo", {{1, 2, 3, 4}, {1, 2, 3, 1}}, {"+N", "D3=5", "C2=5", "N1=5"}, 5},
        {"cambia el departamento",
         {{1, 2, 3, 4}, {1, 2, 5, 1}},
         {"+N", "D3=4", "+D", "D5=1", "C2=5", "N1=5"},
         5},
        {"cambia el centro con el mismo departamento",
         {{1, 2, 3, 4}, {1, 7, 3, 2}},
         {"+N", "D3=4", "C2=4", "+C", "D3=2", "C7=2", "N1=6"},
         6},
        {"cambia la nómina: se cierran los tres",
         {{1, 2, 3, 4}, {1, 2, 5, 1}, {2, 2, 5, 10}},
         {"+N", "D3=4", "+D", "D5=1", "C2=5", "N1=5", "+N", "D5=10", "C2=10", "N2=10"},
         15},
        {"un nivel sin corte va en 0", {{0, 0, 3, 1}, {0, 0, 3, 1}, {0, 0, 4, 2}}, {"+N", "D3=2", "+D", "D4=2", "C0=4", "N0=4"}, 4},
    };
    for (const Caso& c : casos) {
        int general = -1;
        EXPECT_EQ(corre(c.filas, &general), c.eventos) << c.nombre;
        EXPECT_EQ(general, c.general) << c.nombre;
    }
}

TEST(CorteGrupos, LosTotalesDeUnNivelGuardanLosCerradosDentro)
{
    struct Suma {
        long cuenta = 0;
        double horas = 0;
        Suma& operator+=(const Suma& o)
        {
            cuenta += o.cuenta;
            horas += o.horas;
            return *this;
        }
    };
    std::vector<std::pair<long, double>> centros;
    CorteGrupos<Suma> g([&](NivelGrupo n, const LlaveGrupo&, const Suma& s) {
        if (n == NivelGrupo::CentroCosto) centros.emplace_back(s.cuenta, s.horas);
    });
    EXPECT_EQ(g.fila({1, 1, 1}), NivelGrupo::Nomina);
    g.suma() += {1, 8.5};
    EXPECT_EQ(g.fila({1, 1, 1}), std::nullopt);
    g.suma() += {1, 1.5};
    EXPECT_EQ(g.fila({1, 1, 2}), NivelGrupo::Departamento);
    EXPECT_EQ(g.suma(NivelGrupo::CentroCosto).cuenta, 2);
    g.suma() += {1, 2};
    EXPECT_EQ(g.fila({1, 2, 2}), NivelGrupo::CentroCosto);
    g.cierraTodo();
    EXPECT_EQ(centros, (std::vector<std::pair<long, double>> {{3, 12.0}, {0, 0.0}}));
    EXPECT_EQ(g.general().cuenta, 3);
    EXPECT_FALSE(g.abierto());
}

// A report that prints a group's total only beside a sibling in its enclosing group tells the
// level a row's break reaches (its enclosing group goes on) from the levels closing inside it and
// from the end of the rows.
TEST(CorteGrupos, ElNivelQueReabreLaFila)
{
    struct Caso {
        const char* nombre;
        LlaveGrupo siguiente; // after a row of {1, 1, 1}; {0, 0, 0}: the end of the rows
        std::vector<std::string> cierres; // each closed level with the level reopened ("-" none)
    };
    const Caso casos[] = {
        {"otro departamento", {1, 1, 2}, {"D:D"}},
        {"otro centro", {1, 2, 1}, {"D:C", "C:C"}},
        {"otra nómina", {2, 1, 1}, {"D:N", "C:N", "N:N"}},
        {"fin", {0, 0, 0}, {"D:-", "C:-", "N:-"}},
    };
    const auto letra = [](NivelGrupo n) { return n == NivelGrupo::Departamento ? "D" : n == NivelGrupo::CentroCosto ? "C" : "N"; };
    for (const Caso& c : casos) {
        std::vector<std::string> cierres;
        CorteGrupos<int>* corte = nullptr;
        CorteGrupos<int> g([&](NivelGrupo n, const LlaveGrupo&, const int&) {
            const auto r = corte->reabre();
            cierres.push_back(std::string(letra(n)) + ":" + (r ? letra(*r) : "-"));
        });
        corte = &g;
        g.fila({1, 1, 1});
        EXPECT_EQ(g.reabre(), std::nullopt) << c.nombre;
        if (c.siguiente == LlaveGrupo {}) g.cierraTodo();
        else g.fila(c.siguiente);
        EXPECT_EQ(cierres, c.cierres) << c.nombre;
        EXPECT_EQ(g.reabre(), std::nullopt) << c.nombre;
    }
}

} // namespace corte_grupos
