#pragma once
// Two C++20 library pieces that not every standard library we build with has
// (the web build's libc++ lacks both): bit casts, and from_chars for float.
// Where the library has them these are the library's own.
#include <charconv>
#include <cstring>
#include <type_traits>

#if defined(_LIBCPP_VERSION)
#include <fast_float/fast_float.h>
#endif

namespace sniper {

// std::bit_cast: the same bits seen as another type of the same size.
template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}

// std::from_chars for float (general format): the value is set only on success.
inline std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
#if defined(_LIBCPP_VERSION)
  float parsed = 0.0f;
  const fast_float::from_chars_result r = fast_float::from_chars(first, last, parsed);
  if (r.ec == std::errc()) value = parsed;
  return {r.ptr, r.ec};
#else
  return std::from_chars(first, last, value);
#endif
}

}  // namespace sniper
