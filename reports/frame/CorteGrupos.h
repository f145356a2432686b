#pragma once
// The group breaks of the departmental order, payroll -> cost centre -> department, for every
// report that prints a total line per group. The report keeps its own totals type (a count, a
// struct of sums) and passes in how a group's total line and a new group's heading print; the
// breaks themselves (which levels close, innermost first, and how their totals roll outwards)
// are decided here once.
//
// A level the report does not break on is given as 0 on every row (it never changes). A closed
// level's totals are added into the next level out and cleared; a report whose totals do not
// roll up that way reads only the levels it needs inside its own `cierra`.
#include <functional>
#include <optional>

namespace kv::reports {

enum class NivelGrupo { Departamento = 0, CentroCosto = 1, Nomina = 2 };

struct LlaveGrupo {
    long nomina = 0, cc = 0, dep = 0;
    bool operator==(const LlaveGrupo&) const = default;
};

template <class Suma>
class CorteGrupos {
public:
    // A closed group's total: its level, its key and its totals (already holding the inner levels
    // closed before it). Called innermost first.
    using Cierra = std::function<void(NivelGrupo, const LlaveGrupo&, const Suma&)>;
    // After the breaks of a row, the outermost level that opened with it and the new key; also for
    // the first row (with Nomina).
    using Abre = std::function<void(NivelGrupo, const LlaveGrupo&)>;

    explicit CorteGrupos(Cierra cierra, Abre abre = {}) : m_cierra(std::move(cierra)), m_abre(std::move(abre)) {}

    // The breaks before a row of group `k`: closes what changed and opens the new groups. Returns
    // the outermost level opened, or nothing when the row stays in the open department.
    std::optional<NivelGrupo> fila(const LlaveGrupo& k)
    {
        std::optional<NivelGrupo> abre;
        if (!m_abierto) abre = NivelGrupo::Nomina;
        else if (k.nomina != m_llave.nomina) abre = NivelGrupo::Nomina;
        else if (k.cc != m_llave.cc) abre = NivelGrupo::CentroCosto;
        else if (k.dep != m_llave.dep) abre = NivelGrupo::Departamento;
        if (!abre) return abre;
        m_reabre = abre;
        if (m_abierto) cierraHasta(*abre);
        m_reabre.reset();
        m_llave = k;
        m_abierto = true;
        if (m_abre) m_abre(*abre, m_llave);
        return abre;
    }

    // The open department's totals: the report adds each row's values here.
    Suma& suma() { return m_suma[0]; }
    // A level's running totals (the groups closed inside it so far).
    const Suma& suma(NivelGrupo n) const { return m_suma[int(n)]; }
    // Everything closed so far, payrolls included.
    const Suma& general() const { return m_suma[3]; }
    const LlaveGrupo& llave() const { return m_llave; }
    // While Cierra runs for a row's breaks: the outermost level closing, which that row opens
    // again (so the group closing at it leaves a sibling in its enclosing group, while the ones
    // inside it close with theirs); nothing while cierraTodo closes everything.
    std::optional<NivelGrupo> reabre() const { return m_reabre; }
    bool abierto() const { return m_abierto; }

    // At the end of the rows: closes the open department, cost centre and payroll.
    void cierraTodo()
    {
        if (!m_abierto) return;
        cierraHasta(NivelGrupo::Nomina);
        m_abierto = false;
    }

private:
    // Closes the levels from the department out to `hasta`, each one's totals into the next.
    void cierraHasta(NivelGrupo hasta)
    {
        for (int n = 0; n <= int(hasta); ++n) {
            if (m_cierra) m_cierra(NivelGrupo(n), m_llave, m_suma[n]);
            m_suma[n + 1] += m_suma[n];
            m_suma[n] = Suma {};
        }
    }

    Cierra m_cierra;
    Abre m_abre;
    LlaveGrupo m_llave;
    bool m_abierto = false;
    std::optional<NivelGrupo> m_reabre;
    Suma m_suma[4] {}; // department, cost centre, payroll, everything
};

} // namespace kv::reports
