// The application scheme's handler on the UI thread: one request for each embedded page
// file, answered from the asset table (path resolution, Brotli decompression through the
// handler's own buffers, MIME choice, headers). Each benchmark also reports the file's plain
// and compressed size as counters, so the sizes come from the table the executable carries.

#include <benchmark/benchmark.h>

#include <string>

#include "assets/asset_handler.hpp"
#include "assets/asset_table.hpp"

namespace {

void handle_request(benchmark::State& state, const zirfo::assets::AssetEntry& entry) {
  const auto table = zirfo::assets::embedded_assets();
  const std::string url = std::string(zirfo::assets::kAppRootUrl) + std::string(entry.key);
  std::size_t plain_bytes = 0;
  for (auto _ : state) {
    zirfo::Response response = zirfo::assets::handle_request(table, url, zirfo::assets::kAppRootUrl);
    plain_bytes = response.body.size();
    benchmark::DoNotOptimize(response);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain_bytes));
  state.counters["plain_bytes"] = static_cast<double>(plain_bytes);
  state.counters["brotli_bytes"] = static_cast<double>(entry.compressed.size());
}

}  // namespace

int main(int argc, char** argv) {
  for (const auto& entry : zirfo::assets::embedded_assets()) {
    benchmark::RegisterBenchmark(("handle_request" + std::string(entry.key)).c_str(), handle_request, entry)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
