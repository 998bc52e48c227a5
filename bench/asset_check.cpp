// Cost of the asset check every start makes: each file of the built asset root against its checksum
// in the asset list (bytes per second over the whole root), and the check of one file on its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "engine/asset_list.h"
#include "engine/asset_root.h"

namespace {

void BM_VerifyTheWholeAssetRoot(benchmark::State& state) {
    const std::filesystem::path root = engine::asset_root();
    const auto list = engine::read_asset_list(root);
    if (!list || !list->checksummed) {
        state.SkipWithError("no checksummed asset list in the built asset root");
        return;
    }
    std::uintmax_t bytes = 0;
    for (const auto& e : list->entries) bytes += std::filesystem::file_size(root / e.path);
    for (auto _ : state) {
        auto damage = engine::verify_assets(root, *engine::read_asset_list(root));
        benchmark::DoNotOptimize(damage);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["files"] = static_cast<double>(list->entries.size());
}
BENCHMARK(BM_VerifyTheWholeAssetRoot)->Unit(benchmark::kMillisecond);

void BM_ChecksumOfTheLargestAsset(benchmark::State& state) {
    const std::filesystem::path root = engine::asset_root();
    const auto list = engine::read_asset_list(root);
    if (!list || list->entries.empty()) {
        state.SkipWithError("no asset list in the built asset root");
        return;
    }
    const auto largest =
        std::max_element(list->entries.begin(), list->entries.end(), [&](const auto& a, const auto& b) {
            return std::filesystem::file_size(root / a.path) < std::filesystem::file_size(root / b.path);
        });
    const std::filesystem::path file = root / largest->path;
    for (auto _ : state) benchmark::DoNotOptimize(engine::file_checksum(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file)));
}
BENCHMARK(BM_ChecksumOfTheLargestAsset)->Unit(benchmark::kMicrosecond);

}  // namespace
