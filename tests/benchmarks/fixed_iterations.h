#pragma once

// Under callgrind (tests/benchmarks/instructions.py) a benchmark given ->Apply(FixedWhenCounting)
// runs the number of iterations that TARNWHISTLE_BENCHMARK_ITERATIONS gives: two such counts of
// instructions give one iteration's, whatever its set-up costs.

#include <benchmark/benchmark.h>

#include <cstdlib>

inline void FixedWhenCounting(benchmark::internal::Benchmark* benchmark) {
    if (const char* iterations = std::getenv("TARNWHISTLE_BENCHMARK_ITERATIONS")) {
        benchmark->Iterations(std::atoll(iterations));
    }
}
