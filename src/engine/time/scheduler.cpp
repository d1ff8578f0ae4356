/*
 * Calls registered methods by name once their game time has come. Registering gives a name an
 * index; invoke and invokeRepeating turn a name and a delay into a pending entry with that index,
 * an absolute due time and a repeat rate. Entries stay sorted by due time, so runDue searches from
 * the front and removes each one before its method runs. Scheduling an unknown name aborts the
 * program, while cancelling it does nothing.
 */
#include "engine/time/scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/time/clock.h"

namespace engine {

namespace {

[[noreturn]] void failLoudly(const char* operation, const char* problem, std::string_view name) {
  // A string_view need not end in a NUL, so the precision bounds what is printed.
  std::fprintf(stderr, "Scheduler::%s: %s \"%.*s\"\n", operation, problem,
               static_cast<int>(name.size()), name.data());
  std::fflush(stderr);
  std::abort();
}

// NaN fails the comparison too, so it becomes 0 like a negative delay.
double validDelay(float delay) { return delay > 0.0f ? static_cast<double>(delay) : 0.0; }

}  // namespace

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {
  // Enough for a controller's usual handful of timers, so a match never allocates here.
  pending_.reserve(32);
}

void Scheduler::registerMethod(std::string name, std::function<void()> method) {
  if (!method) failLoudly("registerMethod", "an empty method for the name", name);
  if (find(name) != nullptr) {
    failLoudly("registerMethod", "a method is already registered under the name", name);
  }
  const auto index = static_cast<std::uint32_t>(methods_.size());
  methods_.push_back({name, std::move(method)});
  index_.emplace(std::move(name), index);
}

bool Scheduler::hasMethod(std::string_view name) const { return find(name) != nullptr; }

const std::uint32_t* Scheduler::find(std::string_view name) const {
  const auto it = index_.find(name);
  return it == index_.end() ? nullptr : &it->second;
}

std::uint32_t Scheduler::require(std::string_view name, const char* operation) const {
  const std::uint32_t* index = find(name);
  if (index == nullptr) failLoudly(operation, "no method is registered under the name", name);
  return *index;
}

void Scheduler::invoke(std::string_view name, float delay) {
  const std::uint32_t method = require(name, "invoke");
  // Rate 0 marks a single call: runDue puts back only entries with a positive rate.
  schedule(method, clock_.timePrecise() + validDelay(delay), 0.0f);
}

void Scheduler::invokeRepeating(std::string_view name, float delay, float rate) {
  const std::uint32_t method = require(name, "invokeRepeating");
  // The negated test also sends NaN to the minimum.
  const float validRate = !(rate >= kMinRepeatRate) ? kMinRepeatRate : rate;
  schedule(method, clock_.timePrecise() + validDelay(delay), validRate);
}

void Scheduler::schedule(std::uint32_t method, double due, float rate) {
  const Pending call{due, nextOrder_++, method, rate};
  const auto at =
      std::upper_bound(pending_.begin(), pending_.end(), call,
                       [](const Pending& a, const Pending& b) { return a.due < b.due; });
  // Orders are increasing, so inserting after every equal due time keeps ties in
  // scheduling order.
  pending_.insert(at, call);
}

void Scheduler::cancelInvoke(std::string_view name) {
  const std::uint32_t* method = find(name);
  if (method == nullptr) return;
  std::erase_if(pending_, [&](const Pending& p) { return p.method == *method; });
}

void Scheduler::cancelInvoke() { pending_.clear(); }

bool Scheduler::isInvoking(std::string_view name) const {
  const std::uint32_t* method = find(name);
  if (method == nullptr) return false;
  return std::any_of(pending_.begin(), pending_.end(),
                     [&](const Pending& p) { return p.method == *method; });
}

void Scheduler::runDue() {
  const double now = clock_.timePrecise();
  // Entries added from here on have an order of at least passStart and wait for a later pass;
  // otherwise a method that invokes itself with delay 0 would keep this loop going forever.
  const std::uint64_t passStart = nextOrder_;
  for (;;) {
    // Calls may have added or removed entries, so look again from the front each time.
    auto next = pending_.end();
    for (auto it = pending_.begin(); it != pending_.end() && it->due <= now; ++it) {
      if (it->order < passStart) {
        next = it;
        break;
      }
    }
    if (next == pending_.end()) return;

    // Copied because the erase and the insertion in schedule invalidate the iterator.
    const Pending call = *next;
    pending_.erase(next);
    if (call.rate > 0.0f) {
      // Rescheduled before the call, so the call can cancel itself like any other.
      double due = call.due + call.rate;
      // With due 1.0 and rate 0.5, a pass at 1.2 sets 1.5 and keeps the rhythm; a pass at 1.7
      // finds 1.5 already past and sets 2.2, so missed repeats are dropped.
      if (due <= now) due = now + call.rate;
      schedule(call.method, due, call.rate);
    }
    methods_[call.method].call();
  }
}

}  // namespace engine
