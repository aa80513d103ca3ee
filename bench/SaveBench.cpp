#include "core/save/NrbfReader.hpp"
#include "core/save/NrbfWriter.hpp"
#include "core/save/SaveError.hpp"
#include "core/save/SaveFile.hpp"

#include <filesystem>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

// A game with a few items taken and a few spots solved, as the platform's timing program uses.
core::SaveData typical_record() {
    core::SaveData data;
    data.inv_arr = {0, 0, 0, 0, 3, 7};
    data.obj_arr[3] = data.obj_arr[7] = true;
    data.obj_eff_arr1[3] = true;
    data.seen_arr[1] = data.seen_arr[12] = true;
    data.code_arr[2] = true;
    data.door_arr[4] = true;
    data.resume = true;
    return data;
}

void BM_SaveSerialize(benchmark::State& state) {
    const core::SaveData data = typical_record();
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::NrbfWriter::write(data));
    }
}
BENCHMARK(BM_SaveSerialize);

void BM_SaveParse(benchmark::State& state) {
    const std::vector<std::uint8_t> stream = core::NrbfWriter::write(typical_record());
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::NrbfReader::read(stream));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_SaveParse);

// A save whose inventory list is longer than a game can make, as a damaged or forged file may
// hold: reading it must cost time in proportion to its length before it is refused.
void BM_SaveRefuseHugeList(benchmark::State& state) {
    core::SaveData data = typical_record();
    data.inv_arr.assign(static_cast<std::size_t>(state.range(0)), 5);
    const std::vector<std::uint8_t> stream = core::NrbfWriter::write(data);
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(core::NrbfReader::read(stream));
            state.SkipWithError("the list was not refused");
        } catch (const core::SaveError&) {
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveRefuseHugeList)->RangeMultiplier(4)->Range(1024, 65000)->Complexity();

// The general reader alone, which every layout other than the game's own goes through.
void BM_SaveParseAnyLayout(benchmark::State& state) {
    const std::vector<std::uint8_t> stream = core::NrbfWriter::write(typical_record());
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::NrbfReader::read_any_layout(stream));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_SaveParseAnyLayout);

// A save file in a folder of its own below the working folder (a real disk, unlike a tmpfs
// temporary folder), removed afterwards.
class BenchSave {
  public:
    BenchSave()
        : folder_(std::filesystem::current_path() / ("save-bench-" + std::to_string(::getpid()))),
          file_((std::filesystem::create_directories(folder_), folder_ / "game.txt")) {}
    ~BenchSave() { std::filesystem::remove_all(folder_); }
    BenchSave(const BenchSave&) = delete;
    BenchSave& operator=(const BenchSave&) = delete;

    [[nodiscard]] const core::SaveFile& file() const { return file_; }

  private:
    std::filesystem::path folder_;
    core::SaveFile file_;
};

// The whole save as the game does it: serialise, write a temporary file, flush it to the disk,
// rename it over the old save.
void BM_SaveFileWrite(benchmark::State& state) {
    const core::SaveData data = typical_record();
    const BenchSave save;
    for (auto _ : state) {
        save.file().write(data);
    }
}
BENCHMARK(BM_SaveFileWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveFileRead(benchmark::State& state) {
    const BenchSave save;
    save.file().write(typical_record());
    for (auto _ : state) {
        benchmark::DoNotOptimize(save.file().read());
    }
}
BENCHMARK(BM_SaveFileRead)->Unit(benchmark::kMicrosecond);

} // namespace
