// Tests of the key decoder: terminal bytes in, keyboard codes out.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keys written as the console reads them: "c65" for a character code, "s72" for code 0 and a
// scan code, separated by blanks.
std::string Describe(const std::vector<KeyEvent>& keys) {
  std::string text;
  for (const KeyEvent& key : keys) {
    if (!text.empty()) text += ' ';
    // Code 0 is what marks a key without a character, so the scan code is looked at just in that
    // case.
    text += key.code == 0 ? "s" + std::to_string(key.scan) : "c" + std::to_string(key.code);
  }
  return text;
}

// Feeds all bytes at once, then lets the Esc time-out pass.
std::string Decode(const std::string& bytes, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  std::vector<KeyEvent> keys;
  for (char c : bytes) decoder.Add(static_cast<std::uint8_t>(c), keys);
  // Exactly the limit is enough, since the decoder ignores idle times below it. Without this call
  // a trailing Esc would never come out as a key.
  decoder.Timeout(KeyDecoder::kEscTimeoutMs, keys);
  EXPECT_FALSE(decoder.Pending()) << "after the time-out";
  return Describe(keys);
}

// The input is a std::string because one case holds a NUL byte, where a plain C string would end
// early.
struct Case {
  const char* name;
  std::string bytes;
  const char* keys;
};

// Shared by the whole-input and the split-input test, so a new row is checked both ways. Ordinary
// characters around a sequence show that none of its bytes leak out as keys. The overlong case has
// 22 bytes after its Esc, more than the 16 the decoder stores, so it gives no key and just the x
// (120) remains. The Alt case is split into several literals because a hex escape would otherwise
// take the following digit as part of itself.
const Case kSequenceCases[] = {
    {"cursor keys CSI", "\x1b[A\x1b[B\x1b[D\x1b[C", "s72 s80 s75 s77"},
    {"cursor keys SS3", "\x1bOA\x1bOB\x1bOD\x1bOC", "s72 s80 s75 s77"},
    {"Home End letters", "\x1b[H\x1b[F\x1bOH\x1bOF", "s71 s79 s71 s79"},
    {"Home End numbered", "\x1b[1~\x1b[7~\x1b[4~\x1b[8~", "s71 s71 s79 s79"},
    {"Insert Delete", "\x1b[2~\x1b[3~", "s82 s83"},
    {"pages", "\x1b[5~\x1b[6~", "s73 s81"},
    {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", "s59 s60 s61 s62"},
    {"F1-F4 numbered", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", "s59 s60 s61 s62"},
    {"F1-F5 Linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", "s59 s60 s61 s62 s63"},
    {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", "s63 s64 s65 s66 s67 s68"},
    {"modifiers dropped", "\x1b[1;5A\x1b[5;5~\x1b[1;2H\x1b[3;3~\x1b[1;2P\x1bO5S",
     "s72 s73 s71 s83 s59 s62"},
    {"unknown CSI is a key without a scan code of its own", "a\x1b[200~c\x1b[?1;2cd\x1b[16~e",
     "c97 s255 c99 s255 c100 s255 c101"},
    {"unknown SS3", "a\x1bOMb\x1bOjc", "c97 s255 c98 s255 c99"},
    {"F11 F12 Shift-Tab keypad 5", "\x1b[23~\x1b[24~\x1b[Z\x1b[E\x1bOE\x1b[1;5G",
     "s133 s134 s15 s76 s76 s76"},
    {"F key numbers do not leak into letters", "\x1b[2A\x1b[3H", "s255 s255"},
    {"overlong sequence swallowed", "\x1b[1;2;3;4;5;6;7;8;9;10Ax", "c120"},
    {"plain bytes", "aZ 9~\r\n\t", "c97 c90 c32 c57 c126 c13 c10 c9"},
    {"Ctrl-C passes", "\x03", "c3"},
    {"Ctrl-Z and Ctrl-\\ are plain", "\x1a\x1c", "c26 c28"},
    {"DEL is Backspace", "\x7f\x08", "c8 c8"},
    {"NUL is Ctrl-@", std::string("a\0b", 3), "c97 s3 c98"},
    {"Alt+key has its PC scan code",
     "\x1bx\x1bQ\x1b"
     "1\x1b"
     "0\x1b=\x1b%z",
     "s45 s16 s120 s129 s131 s255 c122"},
    {"Alt+Backspace", "\x1b\x7fz", "s255 c122"},
    {"Alt+accented letter", "\x1b\xc3\xa9z", "s255 c122"},
    {"Esc Esc", "\x1b\x1b", "c27 c27"},
    {"Esc then a control byte", "\x1b\r", "c27 c13"},
    {"Esc cuts a sequence short", "\x1b[1\x1b[A", "s72"},
    {"control byte cuts a sequence short", "\x1b[1\r", "c13"},
    {"Alt+[ and Alt+O swallowed at the time-out", "\x1b[", ""},
};

TEST(KeyDecoderTest, Sequences) {
  for (const Case& c : kSequenceCases) EXPECT_EQ(c.keys, Decode(c.bytes)) << c.name;
}

// Terminal input can arrive in pieces, so the decoder has to keep its state between bytes.
// "ESC[A", for example, is cut after one byte and again after two, and both must still give s72.
TEST(KeyDecoderTest, SplitSequencesDecodeTheSame) {
  for (const Case& c : kSequenceCases) {
    // Starts at 1 so that both parts hold something; a one-byte case has no cut and passes through
    // here unchecked.
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      // Built anew for each cut, so a state left by one split cannot hide an error in the next.
      KeyDecoder decoder;
      std::vector<KeyEvent> keys;
      for (std::size_t i = 0; i < c.bytes.size(); ++i) {
        // Input idle just short of the time-out between the two parts.
        if (i == cut) decoder.Timeout(KeyDecoder::kEscTimeoutMs - 1, keys);
        decoder.Add(static_cast<std::uint8_t>(c.bytes[i]), keys);
      }
      // Needed for cases that end in the middle of something, such as the second Esc of "Esc Esc"
      // or a bare "ESC[", which gives no key at all.
      decoder.Timeout(KeyDecoder::kEscTimeoutMs, keys);
      EXPECT_EQ(c.keys, Describe(keys)) << c.name << ", cut after " << cut << " bytes";
    }
  }
}

TEST(KeyDecoderTest, LoneEscWaitsForTheTimeOut) {
  KeyDecoder decoder;
  std::vector<KeyEvent> keys;
  decoder.Add(0x1B, keys);
  EXPECT_TRUE(decoder.Pending());
  decoder.Timeout(0, keys);
  // Idle times do not add up: each call is compared with the limit by itself, so the caller must
  // pass the whole time since the last byte. 49 is the last value that keeps the Esc waiting.
  decoder.Timeout(49, keys);
  EXPECT_EQ("", Describe(keys));
  EXPECT_TRUE(decoder.Pending());
  decoder.Timeout(50, keys);
  EXPECT_EQ("c27", Describe(keys));
  EXPECT_FALSE(decoder.Pending());
  // The first time-out put the decoder back in its ground state, so a longer one finds nothing to
  // give out.
  decoder.Timeout(1000, keys);
  EXPECT_EQ("c27", Describe(keys)) << "only one Esc";

  // After the time-out the next bytes are keys of their own, not a sequence.
  decoder.Add('[', keys);
  // 91 and 65 are the plain codes of '[' and 'A'; had the Esc still been waiting, the two would
  // have become the Up key.
  decoder.Add('A', keys);
  EXPECT_EQ("c27 c91 c65", Describe(keys));
}

TEST(KeyDecoderTest, NothingPendingWithoutEsc) {
  KeyDecoder decoder;
  std::vector<KeyEvent> keys;
  decoder.Add('a', keys);
  EXPECT_FALSE(decoder.Pending());
  decoder.Add(0xC3, keys);  // half a character waits for its other half, not for a time-out
  EXPECT_FALSE(decoder.Pending());
  // A time-out leaves a half-read character alone, however long it is.
  decoder.Timeout(1000, keys);
  // Completes the character: 0xC3 gave the bits 3, and 3 * 64 + 0x29 = 0xE9, e acute, which is 130
  // in the code page.
  decoder.Add(0xA9, keys);
  EXPECT_EQ("c97 c130", Describe(keys));
}

TEST(KeyDecoderTest, Utf8ToCodePage437) {
  // A byte that does not fit is looked at again as the start of something new, which is why the z,
  // y or Esc after a broken character survives. In the overlong case 0xE0 needs a next byte of at
  // least 0xA0, so 0x80 breaks it off; 0x80 and 0xA9 cannot start a character either and vanish,
  // leaving z (122).
  const Case cases[] = {
      {"e acute", "\xc3\xa9", "c130"},
      {"accented letters", "\xc3\x87\xc3\xbc\xc3\xb1\xc3\x91\xc3\x9f", "c128 c129 c164 c165 c225"},
      {"three-byte glyphs", "\xe2\x82\xa7\xe2\x94\x80\xe2\x96\x88", "c158 c196 c219"},
      {"no-break space", "\xc2\xa0", "c255"},
      {"not in the code page", "w\xc3\xb8x\xe2\x82\xacy\xf0\x9f\x98\x80z", "c119 c120 c121 c122"},
      {"control glyphs are not typed", "\xe2\x98\xba\xe2\x8c\x82", ""},
      {"stray continuation", "\x80z\xbf", "c122"},
      {"invalid leads", "\xc0\xaf\xc1\xbf\xf5\x80\x80\x80\xffz", "c122"},
      {"overlong three bytes", "\xe0\x80\xa9z", "c122"},
      {"surrogate", "\xed\xa0\x80z", "c122"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80z", "c122"},
      {"truncated then ASCII", "\xc3y\xe2\x94z", "c121 c122"},
      {"truncated then Esc sequence", "\xc3\x1b[A", "s72"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.keys, Decode(c.bytes)) << c.name;
}

TEST(KeyDecoderTest, Latin1WithoutUtf8) {
  // Here each byte is its own code point, so 0xE9 gives 130 at once, where a UTF-8 decoder would
  // wait for two more bytes.
  EXPECT_EQ("c130 c164 c255", Decode("\xe9\xf1\xa0", false));
  EXPECT_EQ("c122", Decode("\x9b\xf8z", false)) << "C1 controls and bytes not in the code page";
}

}  // namespace
