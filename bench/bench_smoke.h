#pragma once
// The smoke run of the test command (TAVOLIN_BENCH_SMOKE set, see bench/smoke.cmake): one
// iteration of each benchmark and the smallest world that still holds what is measured.
#include <cstdlib>

namespace tav::bench {

inline bool SmokeRun() {
  const char* smoke = std::getenv("TAVOLIN_BENCH_SMOKE");
  return smoke && *smoke && *smoke != '0';
}

// `n` iterations, one in the smoke run.
inline int Iterations(int n) {
  return SmokeRun() ? 1 : n;
}

// `full` items of a generated world, `smoke` in the smoke run.
inline int WorldSize(int full, int smoke) {
  return SmokeRun() ? smoke : full;
}

}  // namespace tav::bench
