// Matches of each rule set against the computer played to the end, headless, the bot
// playing player 1 through touches. Reports per rule set how many matches got stuck or
// ended with books that do not balance (any is a fault), the boards per match, the shots
// per match and the winner's average points.
//
// The number of matches per rule set is the benchmark's argument (100 by default); one
// iteration plays them all. `--benchmark_filter=/2/` picks freestyle, and so on.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "support/self_play.h"

namespace {

void BM_RuleSetMatches(benchmark::State& state) {
  const int ruleSet = int(state.range(0));
  const int matches = int(state.range(1));
  for (auto _ : state) {
    auto play = std::make_unique<testing_support::SelfPlay>(1, 0x7A1E'0000u + std::uint64_t(ruleSet));
    int stuck = 0;
    long boards = 0;
    long shots = 0;
    long winnerPoints = 0;
    int computerWins = 0;
    double gameSeconds = 0.0;
    for (int i = 0; i < matches; ++i) {
      const testing_support::SelfPlayMatch m = play->playMatch(ruleSet);
      if (!m.stuck.empty()) {
        ++stuck;
        std::fprintf(stderr, "rule set %d, match %d: %s\n", ruleSet, i, m.stuck.c_str());
        play.reset();
        play = std::make_unique<testing_support::SelfPlay>(1, 0x7A1E'1000u + std::uint64_t(i));
        continue;
      }
      boards += m.boards;
      shots += m.shots;
      winnerPoints += m.points[std::size_t(m.winner)];
      computerWins += m.winner == 1 ? 1 : 0;
      gameSeconds += double(m.gameSeconds);
    }
    const double played = double(matches - stuck);
    state.counters["matches"] = played;
    state.counters["stuck_or_unbalanced"] = stuck;
    state.counters["boards_per_match"] = played > 0 ? double(boards) / played : 0.0;
    state.counters["shots_per_match"] = played > 0 ? double(shots) / played : 0.0;
    state.counters["winner_points"] = played > 0 ? double(winnerPoints) / played : 0.0;
    state.counters["computer_win_rate"] = played > 0 ? double(computerWins) / played : 0.0;
    state.counters["game_s_per_match"] = played > 0 ? gameSeconds / played : 0.0;
  }
}
BENCHMARK(BM_RuleSetMatches)
    ->ArgsProduct({{0, 1, 2, 3}, {100}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
