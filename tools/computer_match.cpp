// Computer against computer, headless and seeded: player 2 is the game's computer at the
// strength asked for, player 1 the passive player (breaks, then passes), the touch bot or
// the EXPERT search. Prints, per side, wins, coins per shot, striker fouls per shot, shots
// to clear its coins and clearances in a single turn, each with its 95 % interval.
//
//   computer_match --strength 3 --first passive --matches 1000 --seed 1 --rules freestyle
//
// Under every rule set "coins" are the side's own colour; freestyle and the official
// series also print each side's match points.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/self_play.h"

namespace {

using testing_support::FirstPlayer;
using testing_support::SelfPlayMatch;

struct Interval {
  double value = 0.0;
  double low = 0.0;
  double high = 0.0;
};

constexpr double kZ = 1.959964;

// A share of n trials, with Wilson's interval.
Interval share(long hits, long n) {
  if (n <= 0) return {};
  const double p = double(hits) / double(n);
  const double z2 = kZ * kZ;
  const double centre = (p + z2 / (2.0 * double(n))) / (1.0 + z2 / double(n));
  const double half =
      kZ * std::sqrt(p * (1.0 - p) / double(n) + z2 / (4.0 * double(n) * double(n))) /
      (1.0 + z2 / double(n));
  return {p, centre - half, centre + half};
}

// Sum(top) / Sum(bottom) over matches, with the interval of a ratio estimate (matches are
// the independent units, the shots within one are not).
Interval ratio(const std::vector<double>& top, const std::vector<double>& bottom) {
  const std::size_t n = top.size();
  double t = 0.0;
  double b = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    t += top[i];
    b += bottom[i];
  }
  if (n < 2 || b <= 0.0) return {b > 0.0 ? t / b : 0.0, 0.0, 0.0};
  const double r = t / b;
  const double meanBottom = b / double(n);
  double s = 0.0;
  for (std::size_t i = 0; i < n; ++i) s += (top[i] - r * bottom[i]) * (top[i] - r * bottom[i]);
  const double se = std::sqrt(s / double(n - 1) / double(n)) / meanBottom;
  // Counts are never negative, and neither is the interval.
  return {r, std::max(0.0, r - kZ * se), r + kZ * se};
}

Interval mean(const std::vector<double>& v) {
  const std::size_t n = v.size();
  if (n == 0) return {};
  double m = 0.0;
  for (const double x : v) m += x;
  m /= double(n);
  if (n < 2) return {m, m, m};
  double s = 0.0;
  for (const double x : v) s += (x - m) * (x - m);
  const double se = std::sqrt(s / double(n - 1) / double(n));
  return {m, m - kZ * se, m + kZ * se};
}

void print(const char* name, const Interval& i, int decimals, double scale = 1.0) {
  std::printf("  %-30s %.*f  [%.*f, %.*f]\n", name, decimals, i.value * scale, decimals,
              i.low * scale, decimals, i.high * scale);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Computer against computer, headless and seeded"};
  int strength = 3;
  std::string first = "passive";
  int matches = 100;
  std::uint64_t seed = 1;
  std::string rules = "classic";
  app.add_option("--strength", strength, "player 2: 0 EASY, 1 MEDIUM, 2 HARD, 3 EXPERT")
      ->check(CLI::Range(0, 3));
  app.add_option("--first", first, "player 1: passive, bot or expert")
      ->check(CLI::IsMember({"passive", "bot", "expert"}));
  app.add_option("--matches", matches, "matches to play")->check(CLI::Range(1, 1000000));
  app.add_option("--seed", seed, "seed of the run (the matches follow each other in one game)");
  const std::map<std::string, int> ruleSets{{"classic", game::mainScript::CLASSIC_RULES},
                                            {"official", game::mainScript::OFFICIAL_RULES},
                                            {"freestyle", game::mainScript::FREESTYLE_RULES},
                                            {"noqueen", game::mainScript::NO_QUEEN_RULES}};
  app.add_option("--rules", rules, "rule set: classic, official, freestyle or noqueen")
      ->check(CLI::IsMember({"classic", "official", "freestyle", "noqueen"}));
  CLI11_PARSE(app, argc, argv);

  const std::map<std::string, FirstPlayer> kinds{
      {"passive", FirstPlayer::Passive}, {"bot", FirstPlayer::Bot}, {"expert", FirstPlayer::Expert}};
  const FirstPlayer kind = kinds.at(first);

  const int ruleSet = ruleSets.at(rules);
  const bool points = ruleSet == game::mainScript::OFFICIAL_RULES ||
                      ruleSet == game::mainScript::FREESTYLE_RULES;

  std::array<std::vector<double>, 2> coins, shots, fouls, clearShots, matchPoints;
  std::array<long, 2> wins{}, singleTurns{};
  long played = 0;
  long stuck = 0;
  auto play = std::make_unique<testing_support::SelfPlay>(strength, seed, kind);
  for (int i = 0; i < matches; ++i) {
    const SelfPlayMatch m = play->playMatch(ruleSet);
    if (!m.stuck.empty()) {
      ++stuck;
      std::fprintf(stderr, "match %d stuck: %s\n", i, m.stuck.c_str());
      // The game is one per process: the old one goes before the next is built.
      play.reset();
      play = std::make_unique<testing_support::SelfPlay>(strength, seed + 100000u + std::uint64_t(i),
                                                         kind);
      continue;
    }
    ++played;
    for (int s = 0; s < 2; ++s) {
      const testing_support::SideRecord& r = m.side[std::size_t(s)];
      coins[std::size_t(s)].push_back(r.coins);
      shots[std::size_t(s)].push_back(r.shots);
      fouls[std::size_t(s)].push_back(r.fouls);
      matchPoints[std::size_t(s)].push_back(m.points[std::size_t(s)]);
      if (r.clearedAtShot > 0) clearShots[std::size_t(s)].push_back(r.clearedAtShot);
      singleTurns[std::size_t(s)] += r.singleTurn ? 1 : 0;
    }
    if (m.winner >= 0 && m.winner < 2) ++wins[std::size_t(m.winner)];
    if ((i + 1) % 50 == 0) std::fprintf(stderr, "%d matches\n", i + 1);
  }

  const char* names[] = {"EASY", "MEDIUM", "HARD", "EXPERT"};
  std::printf("rules %s, %ld matches played, %ld stuck, seed %llu\n", rules.c_str(), played, stuck,
              static_cast<unsigned long long>(seed));
  for (int s = 1; s >= 0; --s) {
    const std::string who = s == 1 ? std::string("player 2: ") + names[strength]
                                   : std::string("player 1: ") + first;
    std::printf("%s\n", who.c_str());
    print("wins (share of matches)", share(wins[std::size_t(s)], played), 3);
    if (points) print("match points", mean(matchPoints[std::size_t(s)]), 1);
    print("coins per shot", ratio(coins[std::size_t(s)], shots[std::size_t(s)]), 3);
    print("striker fouls per shot (%)", ratio(fouls[std::size_t(s)], shots[std::size_t(s)]), 2, 100.0);
    print("shots to clear its coins", mean(clearShots[std::size_t(s)]), 1);
    std::printf("  %-30s %zu of %ld matches\n", "  (matches it cleared)",
                clearShots[std::size_t(s)].size(), played);
    print("single-turn clearances (share)", share(singleTurns[std::size_t(s)], played), 3);
  }
  return stuck == 0 ? 0 : 1;
}
