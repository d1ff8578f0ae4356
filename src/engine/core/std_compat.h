#pragma once
// The few C++20 library pieces the web toolchain's standard library (libc++ 13) lacks,
// in one place so that no other file needs a conditional for them:
// - the coroutine types, which it keeps under std::experimental;
// - from_chars and to_chars for float;
// and the launch policy for work done beside the caller, as a build without threads
// aborts on std::launch::async.
// With a complete library and threads every name here is the standard one.

#include <charconv>
#include <future>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define CARROM_LIBCXX_WITHOUT_FLOAT_CHARCONV 1
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#else
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#endif

namespace engine {

// Work handed to std::async with this policy runs on its own thread where there are
// threads, and on the caller's thread when its result is first asked for where there
// are none.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr std::launch kAsideLaunch = std::launch::deferred;
#else
inline constexpr std::launch kAsideLaunch = std::launch::async;
#endif

// std::from_chars(first, last, value, std::chars_format::general) for a float: the longest
// prefix of decimal notation ([-]digits[.digits][e[+-]digits], at least one digit before
// the exponent), rounded to nearest. Out of range: errc::result_out_of_range with value
// untouched; no number at first: errc::invalid_argument.
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);

// std::to_chars(first, last, value): the shortest text that reads back as the same float.
std::to_chars_result floatToChars(char* first, char* last, float value);

// The portable versions the two above fall back on; exposed so that they are tested
// against the standard ones wherever those exist.
std::from_chars_result decimalFromChars(const char* first, const char* last, float& value);
std::to_chars_result shortestToChars(char* first, char* last, float value);

}  // namespace engine
