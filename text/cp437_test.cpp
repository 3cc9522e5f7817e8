// Tests of the code page 437 tables.
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks the code page lookups in both directions: chosen bytes against their known glyphs, then
// whole byte ranges against rules that must hold for each entry. A failing byte in the loops is
// named in the message.
TEST(Cp437Test, GlyphsAsUtf8) {
  const struct {
    int byte;
    const char* utf8;
  } cases[] = {
      {0, " "},        {1, "\u263a"},   {3, "\u2665"},   {7, "\u2022"},   {31, "\u25bc"},
      {'A', "A"},      {'~', "~"},      {127, "\u2302"}, {128, "\u00c7"}, {130, "\u00e9"},
      {158, "\u20a7"}, {179, "\u2502"}, {196, "\u2500"}, {201, "\u2554"}, {219, "\u2588"},
      {224, "\u03b1"}, {254, "\u25a0"}, {255, "\u00a0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.utf8, cp437::Utf8Glyph(static_cast<std::uint8_t>(c.byte))) << c.byte;
  }
}

TEST(Cp437Test, EveryUpperByteIsFoundFromItsGlyph) {
  std::set<char32_t> seen;
  // Byte 0 is left out because it shows as a blank, as the space does, and the set would take byte
  // 32 for a repeat.
  for (int b = 1; b < 256; ++b) {
    const char32_t cp = cp437::CodePoint(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " repeats a glyph";
    if (b >= 128) {
      EXPECT_EQ(b, cp437::FromCodePoint(cp)) << b;
    }
  }
  // 0 means not found, and ASCII gets it too, so a caller has to deal with bytes below 128 before
  // looking up.
  EXPECT_EQ(0, cp437::FromCodePoint(U'A'));
  EXPECT_EQ(0, cp437::FromCodePoint(0x263A)) << "control glyphs are not typed";
  EXPECT_EQ(0, cp437::FromCodePoint(0x20AC)) << "the euro sign is not in the code page";
}

TEST(Cp437Test, AsciiStandIns) {
  for (int b = 0; b < 256; ++b) {
    const char c = cp437::AsciiStandIn(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(c >= 32 && c < 127) << b;
    if (b >= 32 && b < 127) {
      EXPECT_EQ(b, c);
    }
  }
  // Byte 205, a double line, gives '=', and the full block 219 gives '#'.
  EXPECT_EQ("e-|+=#a ", std::string({cp437::AsciiStandIn(130), cp437::AsciiStandIn(196),
                                     cp437::AsciiStandIn(179), cp437::AsciiStandIn(218),
                                     cp437::AsciiStandIn(205), cp437::AsciiStandIn(219),
                                     cp437::AsciiStandIn(224), cp437::AsciiStandIn(0)}));
}

}  // namespace
