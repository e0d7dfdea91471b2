/*
 * Times the qrv containers on their own. The filling benches build a new container in each
 * iteration, so allocation and destruction count in the time, and they report elements per second.
 * The search benches fill one container before the timed loop and then time one lookup per
 * iteration. DoNotOptimize keeps the compiler from dropping work whose result is not read.
 */
#include "foundation/qrv_hash_map.h"
#include "foundation/qrv_map.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void BM_VectorPushBack(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    qrv::vector<uint32_t> v;
    // Nothing is reserved beforehand, so the cost of growing is part of the figure.
    for (uint32_t i = 0; i < n; ++i) v.push_back(i);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VectorPushBack)->Arg(1000)->Arg(100000);

void BM_VectorPushBackStrings(benchmark::State& state) {
  const qrv::string text("Data\\Logic\\Tournaments.scr");
  for (auto _ : state) {
    qrv::vector<qrv::string> v;
    for (int i = 0; i < 1000; ++i) v.push_back(text);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_VectorPushBackStrings);

// Spreads keys over the whole 32-bit range, as object ids and hashes do.
uint32_t QrvBenchKey(uint32_t i) { return i * 2654435761u; }

void BM_MapInsert(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    qrv::map<uint32_t, uint32_t> m;
    // The multiplier is odd, so different i give different keys even after 32-bit wrap-around, and
    // the map ends with n entries. Keys do not arrive sorted: 1 gives 2654435761, 2 gives
    // 1013904226.
    for (uint32_t i = 0; i < n; ++i) m[QrvBenchKey(i)] = i;
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MapInsert)->Arg(1000)->Arg(100000);

void BM_MapFind(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  qrv::map<uint32_t, uint32_t> m;
  for (uint32_t i = 0; i < n; ++i) m[QrvBenchKey(i)] = i;
  uint32_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.find(QrvBenchKey(i)));
    // Goes back to 0 after n - 1, so each lookup finds its key, and spares the timed loop a
    // division.
    i = i + 1 == n ? 0 : i + 1;
  }
}
BENCHMARK(BM_MapFind)->Arg(1000)->Arg(100000);

void BM_HashMapInsert(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    qrv::hash_map<uint32_t, uint32_t> m;
    for (uint32_t i = 0; i < n; ++i) m[QrvBenchKey(i)] = i;
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HashMapInsert)->Arg(1000)->Arg(10000);

void BM_HashMapFindString(benchmark::State& state) {
  const auto n = static_cast<uint32_t>(state.range(0));
  qrv::vector<qrv::string> keys;
  qrv::hash_map<qrv::string, uint32_t> m;
  for (uint32_t i = 0; i < n; ++i) {
    char text[40];
    std::snprintf(text, sizeof text, "Data\\Scripts\\object_%u.scr", i);
    keys.push_back(qrv::string(text));
    m[keys[i]] = i;
  }
  uint32_t i = 0;
  for (auto _ : state) {
    // The keys were formatted beforehand, so only the lookup itself is timed.
    benchmark::DoNotOptimize(m.find(keys[i]));
    i = i + 1 == n ? 0 : i + 1;
  }
}
BENCHMARK(BM_HashMapFindString)->Arg(256)->Arg(4096);

}  // namespace
