#pragma once
// A benchmark's figure beside its baseline's from the same run: both, in seconds, and their ratio.
#include <QtGlobal>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>

// A run's repetitions: KV_BENCH_REPETICIONES when it is a positive count, else `porOmision`.
inline int repeticiones(int porOmision)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KV_BENCH_REPETICIONES", &ok);
    return ok && n > 0 ? n : porOmision;
}

// The median of a run's repetitions (0 for none).
template <typename Lista> double mediana(Lista v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline void anotaComparacion(benchmark::State& state, const std::string& producto, double segundos, const std::string& base,
                             double segundosBase, const std::string& razon)
{
    state.counters[producto] = segundos;
    state.counters[base] = segundosBase;
    state.counters[razon] = segundosBase > 0 ? segundos / segundosBase : 0;
}
