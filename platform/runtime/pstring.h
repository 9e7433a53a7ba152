// Length-prefixed strings as the Pascal run time keeps them: a length byte and a declared capacity.
// Assignment and concatenation cut the text at the capacity instead of failing.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform::runtime {

// A string passed by reference: its characters together with the capacity its declaration gave.
class VarString {
 public:
  VarString(Byte& length, char* chars, std::size_t capacity)
      : length_(length), chars_(chars), capacity_(capacity) {}

  std::size_t size() const { return length_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return length_ == 0; }
  std::string_view view() const { return {chars_, length_}; }
  operator std::string_view() const { return view(); }

  // 1-based, as Pascal indexes strings.
  char& operator[](std::size_t position) { return chars_[position - 1]; }
  char operator[](std::size_t position) const { return chars_[position - 1]; }

  void Assign(std::string_view text) {
    std::size_t n = std::min(text.size(), capacity_);
    std::copy_n(text.data(), n, chars_);
    length_ = static_cast<Byte>(n);
  }
  void Append(std::string_view text) {
    std::size_t n = std::min(text.size(), capacity_ - length_);
    std::copy_n(text.data(), n, chars_ + length_);
    length_ = static_cast<Byte>(length_ + n);
  }
  // Sets the length byte directly, as code that writes s[0] does; cut at the capacity.
  void SetLength(std::size_t n) { length_ = static_cast<Byte>(std::min(n, capacity_)); }
  char* data() { return chars_; }

 private:
  Byte& length_;
  char* chars_;
  std::size_t capacity_;
};

template <std::size_t Capacity = 255>
class PString {
  static_assert(Capacity >= 1 && Capacity <= 255, "a length byte holds at most 255");

 public:
  PString() = default;
  PString(std::string_view text) { Var().Assign(text); }
  PString(const char* text) : PString(std::string_view(text)) {}
  template <std::size_t Other>
  PString(const PString<Other>& other) : PString(other.view()) {}

  PString& operator=(std::string_view text) {
    Var().Assign(std::string(text));  // copy first: text may be our own characters
    return *this;
  }
  PString& operator=(const char* text) { return *this = std::string_view(text); }
  PString& operator+=(std::string_view text) {
    Var().Append(std::string(text));
    return *this;
  }

  std::size_t size() const { return length_; }
  static constexpr std::size_t capacity() { return Capacity; }
  bool empty() const { return length_ == 0; }
  std::string_view view() const { return {chars_, length_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }

  char& operator[](std::size_t position) { return chars_[position - 1]; }
  char operator[](std::size_t position) const { return chars_[position - 1]; }
  void SetLength(std::size_t n) { Var().SetLength(n); }
  char* data() { return chars_; }
  const char* data() const { return chars_; }

  VarString Var() { return VarString(length_, chars_, Capacity); }
  operator VarString() { return Var(); }

 private:
  Byte length_ = 0;
  char chars_[Capacity] = {};
};

template <std::size_t A, std::size_t B>
bool operator==(const PString<A>& a, const PString<B>& b) {
  return a.view() == b.view();
}
template <std::size_t A>
bool operator==(const PString<A>& a, std::string_view b) {
  return a.view() == b;
}

}  // namespace platform::runtime
