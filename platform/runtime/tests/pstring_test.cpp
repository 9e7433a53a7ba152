/*
 * Checks that the length-prefixed strings cut text at their capacity, index from 1 and can be
 * assigned from their own characters, and that a character set holds codes up to 255.
 */
#include "platform/runtime/pstring.h"

#include <gtest/gtest.h>

#include "platform/runtime/charset.h"

using platform::runtime::CharSet;
using platform::runtime::PString;
using platform::runtime::VarString;

TEST(PString, AssignmentAndConcatenationCutAtTheCapacity) {
  PString<5> s = "abcdefg";
  EXPECT_EQ(s.view(), "abcde");
  s = "ab";
  s += "cdefg";
  EXPECT_EQ(s.view(), "abcde");
  PString<3> t = s;  // assignment between capacities cuts too
  EXPECT_EQ(t.view(), "abc");
}

TEST(PString, VarStringCarriesTheDeclaredCapacity) {
  PString<8> s = "A";
  VarString v = s;
  EXPECT_EQ(v.capacity(), 8u);
  // `v` refers to the characters and length byte of `s` itself; with one of 8 places used, 7
  // digits fit.
  v.Append("123456789");
  EXPECT_EQ(s.view(), "A1234567");
  v[1] = 'Z';  // 1-based, as Pascal indexes
  EXPECT_EQ(s[1], 'Z');
}

TEST(PString, SelfAssignmentThroughAViewKeepsTheText) {
  PString<10> s = "hello";
  // The view points into `s`, which the assignment overwrites.
  s = s.view().substr(1);
  EXPECT_EQ(s.view(), "ello");
}

TEST(CharSet, HoldsEveryCode) {
  CharSet set{13, 27};
  set.AddRange('0', '9').Add(255);
  EXPECT_TRUE(set.Contains(13));
  EXPECT_TRUE(set.Contains('5'));
  EXPECT_TRUE(set.Contains(255));
  EXPECT_FALSE(set.Contains(0));
  EXPECT_FALSE(set.Contains('A'));
}
