// Matches against the computer played to the end, headless, at each strength: the bot
// plays player 1 through touches, the computer player 2. Reports, per strength, the
// computer's pocketed coins per shot, the share of its aimed pots that drop, its win rate
// against the bot, the length of a match in shots and in game time, the wall time per
// game second, and how many matches got stuck (any is a fault).
//
// The number of matches per strength is the benchmark's argument (200 by default); one
// iteration plays them all. `--benchmark_filter=/1$` picks strength 1, and so on.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "support/self_play.h"

namespace {

void BM_SelfPlay(benchmark::State& state) {
  const int strength = int(state.range(0));
  const int matches = int(state.range(1));
  for (auto _ : state) {
    auto play = std::make_unique<testing_support::SelfPlay>(strength,
                                                            0x5E1F'0000u + std::uint64_t(strength));
    long shots = 0;
    long computerShots = 0;
    long computerCoins = 0;
    long aimed = 0;
    long aimedDropped = 0;
    int computerWins = 0;
    int stuck = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    for (int i = 0; i < matches; ++i) {
      const testing_support::SelfPlayMatch m = play->playMatch();
      if (!m.stuck.empty()) {
        ++stuck;
        std::fprintf(stderr, "strength %d, match %d stuck: %s\n", strength, i, m.stuck.c_str());
        // A fresh game, so one stuck match does not spoil the rest.
        play.reset();
        play = std::make_unique<testing_support::SelfPlay>(strength,
                                                           0x5E1F'1000u + std::uint64_t(i));
        continue;
      }
      shots += m.shots;
      computerShots += m.computerShots;
      computerCoins += m.computerCoins;
      aimed += m.aimedPots;
      aimedDropped += m.aimedPotsDropped;
      computerWins += m.winner == 1 ? 1 : 0;
      gameSeconds += double(m.gameSeconds);
      wallSeconds += m.wallSeconds;
    }
    const double played = double(matches - stuck);
    state.counters["matches"] = played;
    state.counters["stuck"] = stuck;
    state.counters["coins_per_computer_shot"] =
        computerShots > 0 ? double(computerCoins) / double(computerShots) : 0.0;
    state.counters["aimed_pot_drop_share"] = aimed > 0 ? double(aimedDropped) / double(aimed) : 0.0;
    state.counters["computer_win_rate"] = played > 0 ? double(computerWins) / played : 0.0;
    state.counters["shots_per_match"] = played > 0 ? double(shots) / played : 0.0;
    state.counters["game_s_per_match"] = played > 0 ? gameSeconds / played : 0.0;
    state.counters["wall_per_game_s"] = gameSeconds > 0.0 ? wallSeconds / gameSeconds : 0.0;
  }
}
BENCHMARK(BM_SelfPlay)
    ->ArgsProduct({{0, 1, 2}, {200}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
