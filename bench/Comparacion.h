#pragma once
// A benchmark's figure beside its baseline's from the same run: both, in seconds, and their ratio.
#include <benchmark/benchmark.h>
#include <string>

inline void anotaComparacion(benchmark::State& state, const std::string& producto, double segundos, const std::string& base,
                             double segundosBase, const std::string& razon)
{
    state.counters[producto] = segundos;
    state.counters[base] = segundosBase;
    state.counters[razon] = segundosBase > 0 ? segundos / segundosBase : 0;
}
