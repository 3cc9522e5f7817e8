// The bounded string.
#include "text/short_string.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortStringTest, EveryStoreAndJoinKeepsAtMostN) {
  ShortString<3> code = "ABCDEF";
  EXPECT_EQ("ABC", code);
  code = "X";
  // Only two places are free, so W is dropped.
  code += "YZW";
  EXPECT_EQ("XYZ", code);
  code += 'Q';
  EXPECT_EQ(3u, code.size());
  // Different capacities go through the converting constructor template, and Assign keeps five of
  // the ten characters.
  ShortString<5> wider = ShortString<10>("0123456789");
  EXPECT_EQ("01234", wider);
}

TEST(ShortStringTest, Pieces) {
  const ShortString<10> text = "abcdef";
  EXPECT_EQ("bcd", text.Piece(2, 3));
  EXPECT_EQ("ab", text.Piece(0, 2)) << "a position below 1 counts as 1";
  EXPECT_EQ("ab", text.Piece(-5, 2));
  EXPECT_EQ("", text.Piece(7, 1)) << "past the end";
  EXPECT_EQ("", text.Piece(2, -1));
  // substr clips the count to the 2 characters left from offset 4.
  EXPECT_EQ("ef", text.Piece(5, 100));
}

TEST(ShortStringTest, EqualityIsExact) {
  EXPECT_TRUE(ShortString<30>("zem56.asc") == "zem56.asc");
  EXPECT_FALSE(ShortString<30>("zem56.asc") == "ZEM56.ASC");
  EXPECT_FALSE(ShortString<30>("zem56.asc") == "zem56.asc ");
  // The explicit length keeps the zero byte; a plain literal would end before it, as "a".
  EXPECT_TRUE(ShortString<30>(std::string_view("a\0b", 3)) == std::string_view("a\0b", 3));
}

}  // namespace
