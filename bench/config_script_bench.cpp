// Parser throughput over a large generated script; the text is ASCII, so its
// characters are the bytes of the file on disk.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"

namespace {

std::wstring MakeLargeScript(int entries) {
  std::wstring text = L"// generated vehicle table\n!vehicle(s, i, f)\n!wheel(v3, v4)\n$mass(f, 350.25)\n";
  for (int i = 0; i < entries; ++i) {
    text += L"vehicle(\"quad_" + std::to_wstring(i) + L"\", " + std::to_wstring(i) + L", mass) {\n";
    text += L"  wheel([1.5, -0.25, " + std::to_wstring(i % 97) + L".125], [0, 0, 0, 1]) /* front */\n";
    text += L"  wheel([-1.5, -0.25, 2.0], [0, 0, 0, 1]) // rear\n}\n";
  }
  return text;
}

void BM_ConfigScriptParse(benchmark::State& state) {
  const std::wstring text = MakeLargeScript(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CWVPARSE_KEYWORD* tree = ParseScriptBuffer(text.data(), text.size(), "bench.scr");
    benchmark::DoNotOptimize(tree);
    delete tree;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConfigScriptParse)->Arg(20000);

}  // namespace
