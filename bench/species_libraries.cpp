// Start-up cost of the three data libraries: indexing the packed archives (records are read later,
// one by one), and the cost of reading one species and one move on first use.
#include <benchmark/benchmark.h>

#include "library/CreatureLibrary.h"
#include "library/MovesAnimLibrary.h"
#include "library/MovesLibrary.h"

static void BM_LibrariesStartUp(benchmark::State& state) {
    for (auto _ : state) {
        CreatureLibrary species(false, true);
        MovesLibrary moves(false);
        MovesAnimLibrary anims;
        benchmark::DoNotOptimize(species.creatures().size() + moves.moves().size());
    }
}
BENCHMARK(BM_LibrariesStartUp)->Unit(benchmark::kMillisecond);

static void BM_FirstReadOfEverySpecies(benchmark::State& state) {
    for (auto _ : state) {
        CreatureLibrary species(false, true);
        for (int id = 1; id <= 178; ++id) benchmark::DoNotOptimize(species.getCreature(id).get());
    }
}
BENCHMARK(BM_FirstReadOfEverySpecies)->Unit(benchmark::kMillisecond);
