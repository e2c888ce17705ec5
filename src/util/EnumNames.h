#pragma once
// Name tables of enumerations, taken from the enumeration itself at compile time: the data
// readers accept a member by its name, and a new member is one edit (its declaration). The
// compiler spells out a template argument's enumerator in the function signature it reports;
// a value that is no member comes out as a cast ("(E)7"), which is where a table ends.
//
// Tables cover the members numbered 0, 1, 2, ... up to the first number that is no member (at
// most kMaxEnumScan); that is what the readers' positional lists and names need.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace util {

inline constexpr int kMaxEnumScan = 128;

namespace detail {

template <auto V>
constexpr std::string_view Signature() {
  return __PRETTY_FUNCTION__;
}

// "" for a value that is no member.
constexpr std::string_view MemberName(std::string_view signature) {
  // gcc: "... [with auto V = Ns::E::Member; ...]"; clang: "... [V = Ns::E::Member]".
  const size_t at = signature.find("V = ");
  if (at == std::string_view::npos) return {};
  std::string_view rest = signature.substr(at + 4);
  const size_t end = rest.find_first_of(";]");
  rest = rest.substr(0, end);
  if (rest.empty() || rest.front() == '(') return {};
  const size_t colon = rest.rfind("::");
  if (colon != std::string_view::npos) rest = rest.substr(colon + 2);
  // A number means the compiler printed the value, not a member.
  if (rest.empty() || (rest.front() >= '0' && rest.front() <= '9') || rest.front() == '-')
    return {};
  return rest;
}

template <typename E, int I>
constexpr std::string_view NameAt() {
  return MemberName(Signature<static_cast<E>(I)>());
}

template <typename E, int... I>
constexpr int CountMembers(std::integer_sequence<int, I...>) {
  int count = 0;
  bool open = true;
  ((open = open && !NameAt<E, I>().empty(), count += open ? 1 : 0), ...);
  return count;
}

template <typename E, int... I>
constexpr std::array<std::string_view, sizeof...(I)> Table(std::integer_sequence<int, I...>) {
  return {NameAt<E, I>()...};
}

}  // namespace detail

// How many members E has from 0 on without a gap.
template <typename E>
requires std::is_enum_v<E>
inline constexpr int kEnumCount =
    detail::CountMembers<E>(std::make_integer_sequence<int, kMaxEnumScan>{});

// The members' names, index = value.
template <typename E>
requires std::is_enum_v<E>
inline constexpr std::array<std::string_view, kEnumCount<E>> kEnumNames =
    detail::Table<E>(std::make_integer_sequence<int, kEnumCount<E>>{});

// The member's name, or its number for a value outside the table.
template <typename E>
requires std::is_enum_v<E> std::string EnumName(E value) {
  const auto i = static_cast<long long>(value);
  if (i >= 0 && i < kEnumCount<E>) return std::string(kEnumNames<E>[static_cast<size_t>(i)]);
  return std::to_string(i);
}

}  // namespace util
