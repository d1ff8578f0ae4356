#pragma once
// Calls by name on scaled game time: the table of schedulable methods and the pending calls.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Clock;

// Methods are registered once, at start, under a name; calls are then scheduled by that
// name. Every time is read from the clock given at construction (its scaled game time; a
// call scheduled inside a fixed step counts from that step's time), so nothing becomes due
// while the time scale is 0.
//
// Scheduling a name that was never registered is a programmer error: it prints the name
// and aborts at the call that scheduled it, never later when the timer would have fired.
// Looking names up does not allocate; scheduling allocates only when more calls are
// pending than ever before.
class Scheduler {
 public:
  explicit Scheduler(const Clock& clock);
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Adds method to the table under name. A name registered twice, or an empty method, is a
  // programmer error (printed, then abort).
  void registerMethod(std::string name, std::function<void()> method);
  [[nodiscard]] bool hasMethod(std::string_view name) const;

  // Calls the method once, delay seconds of game time from now; it runs in the first
  // runDue() at or after that time. With a delay of 0 (or a negative or NaN delay) it runs
  // in the next runDue().
  void invoke(std::string_view name, float delay);
  // Calls the method delay seconds from now, then every rate seconds until cancelled. A
  // call runs at most once per runDue(): a rate shorter than a frame runs once per frame,
  // and missed beats after a slow frame are dropped rather than run to catch up. A rate
  // below kMinRepeatRate (or NaN) counts as kMinRepeatRate.
  void invokeRepeating(std::string_view name, float delay, float rate);
  // Drops every pending call of that name (nothing happens for unknown names).
  void cancelInvoke(std::string_view name);
  // Drops every pending call.
  void cancelInvoke();
  // Whether a call of that name is pending. Inside its own call, a one-shot call is no
  // longer pending; a repeating one is, until cancelled.
  [[nodiscard]] bool isInvoking(std::string_view name) const;
  [[nodiscard]] bool isInvoking() const { return !pending_.empty(); }

  // Runs the calls whose time has come, in due-time order and, for equal due times, in the
  // order they were scheduled. A running call may schedule and cancel calls, its own name
  // included; calls scheduled while runDue() runs wait for the next runDue() even when
  // already due. Does not allocate.
  void runDue();

  // Room for this many pending calls without allocating.
  void reserve(std::size_t pendingCalls) { pending_.reserve(pendingCalls); }

  static constexpr float kMinRepeatRate = 1e-4f;

 private:
  struct Method {
    std::string name;
    std::function<void()> call;
  };
  struct Pending {
    double due;
    // Increases with every scheduling; orders equal due times and tells runDue() which
    // calls were scheduled during its own pass.
    std::uint64_t order;
    std::uint32_t method;
    float rate;  // 0 for a one-shot call
  };

  // The index of a registered method, or a loud failure naming what was asked for.
  [[nodiscard]] std::uint32_t require(std::string_view name, const char* operation) const;
  [[nodiscard]] const std::uint32_t* find(std::string_view name) const;
  void schedule(std::uint32_t method, double due, float rate);

  const Clock& clock_;
  std::map<std::string, std::uint32_t, std::less<>> index_;
  // A deque, so a method that registers another while it runs is not moved under itself.
  std::deque<Method> methods_;
  // Sorted by (due, order).
  std::vector<Pending> pending_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
