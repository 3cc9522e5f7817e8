// The line masks against the field scanner: the fields they find are those the scanner takes
// one by one, on lines of any bytes; and when PlainFieldsEnd answers yes, taking the fields one
// by one gives exactly the stretch it measured, and it answers yes wherever the fields and
// blanks are short.
#include "dataset/line_masks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dataset/field_scanner.h"

namespace {

// What the scanner makes of `fields` fields after offset at: whether the stretch is plain
// (short runs, whole fields, no double quote), and where it ends.
struct Scanned {
  bool plain = true;
  bool shortOnly = true;  // every field under 16 characters, every blank run under 32
  std::size_t end = 0;
};

Scanned Scan(std::string_view line, std::size_t at, int fields) {
  const std::string_view kept = line.substr(0, 255);
  Scanned scanned;
  LineCursor cursor(kept.substr(at));
  for (int i = 0; i < fields; ++i) {
    std::int16_t count = 0;
    const std::size_t before = static_cast<std::size_t>(cursor.rest().data() - kept.data());
    const std::string_view field = cursor.NextField(count);
    const std::size_t after = static_cast<std::size_t>(cursor.rest().data() - kept.data());
    const bool whole =
        !field.empty() && after == before + static_cast<std::size_t>(count) + field.size();
    if (!whole || count > 80) scanned.plain = false;
    if (field.size() >= 16 || count >= 32) scanned.shortOnly = false;
  }
  if (kept.find('"', at) != std::string_view::npos) scanned.plain = false;
  scanned.end = static_cast<std::size_t>(cursor.rest().data() - kept.data());
  return scanned;
}

std::string Repeated(const std::string& piece, int times, std::string text) {
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// A field as the scanner gives it: where it begins, its length after the cut to 30, and
// whether it is a lone full stop.
struct Span {
  std::size_t begin;
  std::size_t length;
  bool missing;
  bool operator==(const Span& other) const {
    return begin == other.begin && length == other.length && missing == other.missing;
  }
};

std::ostream& operator<<(std::ostream& out, const Span& span) {
  return out << "{" << span.begin << ", " << span.length << (span.missing ? ", missing}" : "}");
}

// The fields the scanner takes from offset `from` until it gives back the empty one.
std::vector<Span> ScannedFields(std::string_view line, std::size_t from) {
  const std::string_view kept = line.substr(0, 255);
  LineCursor cursor(kept.substr(from));
  std::vector<Span> spans;
  for (;;) {
    std::int16_t count = 0;
    const std::string_view field = cursor.NextField(count);
    if (field.empty()) return spans;
    spans.push_back(
        {static_cast<std::size_t>(field.data() - kept.data()), field.size(), field == "."});
  }
}

std::vector<Span> MaskedFields(const LineMasks& masks, std::size_t from, std::size_t to) {
  LineMasks::Bits begins;
  masks.FieldBegins(from, to, begins);
  std::vector<Span> found;
  for (std::size_t at = 0; at < LineMasks::kBits; ++at) {
    if ((begins[at / 64] >> (at % 64) & 1) != 0) {
      found.push_back({at, masks.FieldLength(at), masks.IsMissingValue(at) != 0});
    }
  }
  return found;
}

TEST(LineMasksTest, FieldsOfAStretch) {
  const std::string line = "  12 \"New Zealand\" 1990  .5\t3 .\"x";
  const LineMasks masks(line);
  EXPECT_EQ(2u, masks.NextNonBlank(0));
  EXPECT_EQ(4u, masks.NextDelimiter(2));
  EXPECT_EQ(5u, masks.NextQuote(0));
  EXPECT_EQ(17u, masks.NextQuote(6));
  EXPECT_EQ(line.size(), masks.NextQuote(32));
  EXPECT_EQ(line.size(), masks.NextDelimiter(32));
  EXPECT_EQ(line.size(), masks.NextNonBlank(line.size()));

  const struct {
    const char* what;
    std::size_t from, to;
    std::vector<Span> expected;
  } kCases[] = {
      {"after the name, up to the next double quote",
       18,
       31,
       {{19, 4, false}, {25, 4, false}, {30, 1, true}}},
      {"the name's blanks separate it too", 6, 17, {{6, 3, false}, {10, 7, false}}},
      {"a field begins where the stretch does", 20, 27, {{20, 3, false}, {25, 4, false}}},
      {"the whole line",
       0,
       line.size(),
       {{2, 2, false},
        {6, 3, false},
        {10, 7, false},
        {19, 4, false},
        {25, 4, false},
        {30, 1, true},
        {32, 1, false}}},
      {"an empty stretch", 9, 9, {}},
      {"only blanks", 23, 25, {}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, MaskedFields(masks, c.from, c.to)) << c.what;
  }
}

TEST(LineMasksTest, FieldsAtTheEdges) {
  // The most fields a line holds, the last one cut off by the limit of 255 characters.
  std::string line;
  for (int i = 0; i < 128; ++i) line += i % 2 == 0 ? ". " : "x ";
  const LineMasks masks(line);
  std::vector<Span> fields = MaskedFields(masks, 0, masks.size());
  ASSERT_EQ(128u, fields.size());
  EXPECT_EQ((Span{254, 1, false}), fields.back());
  EXPECT_EQ(ScannedFields(line, 0), fields);

  // A field of 31 characters and more is cut to 30, a lone full stop at the line's end counts.
  line = std::string(70, '7') + " " + std::string(31, '8') + " " + std::string(29, '9') + " .";
  fields = MaskedFields(LineMasks(line), 0, line.size());
  EXPECT_EQ((std::vector<Span>{{0, 30, false}, {71, 30, false}, {103, 29, false}, {133, 1, true}}),
            fields);
  EXPECT_EQ(ScannedFields(line, 0), fields);
}

// Random lines of any bytes, with many blanks, double quotes, full stops and tabs, some longer
// than a line may be; the masks from a copy and in place, with junk behind the line, must both
// find what the scanner finds from every offset.
TEST(LineMasksTest, FindsWhatTheScannerFindsOnLinesOfAnyBytes) {
  std::mt19937 random(56);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const auto byte = [&]() -> char {
    switch (pick(0, 9)) {
      case 0:
      case 1:
      case 2:
        return ' ';
      case 3:
        return '"';
      case 4:
        return '.';
      case 5:
        return '\t';
      default:
        return static_cast<char>(pick(0, 255));
    }
  };
  for (int round = 0; round < 3000; ++round) {
    std::string line;
    const int length = pick(0, 5) == 0 ? pick(240, 300) : pick(0, 120);
    while (static_cast<int>(line.size()) < length) {
      // Runs of one byte make long fields and long runs of blanks.
      line.append(static_cast<std::size_t>(pick(0, 3) == 0 ? pick(1, 40) : 1), byte());
    }
    const std::string_view kept = std::string_view(line).substr(0, 255);
    char padded[LineMasks::kBits];
    std::memset(padded, pick(0, 1) == 0 ? '"' : 'x', sizeof padded);
    if (!kept.empty()) std::memcpy(padded, kept.data(), kept.size());
    const LineMasks copied(line);
    const LineMasks inPlace(padded, kept.size());
    ASSERT_EQ(kept.size(), copied.size());
    ASSERT_EQ(kept.size(), inPlace.size());

    for (std::size_t from = 0; from <= kept.size(); ++from) {
      const auto firstOf = [&](auto wanted) {
        std::size_t at = from;
        while (at < kept.size() && !wanted(kept[at])) ++at;
        return at;
      };
      const std::size_t nonBlank = firstOf([](char c) { return c != ' '; });
      const std::size_t delimiter = firstOf([](char c) { return c == ' ' || c == '"'; });
      const std::size_t quote = firstOf([](char c) { return c == '"'; });
      const std::vector<Span> scanned = ScannedFields(line, from);
      for (const LineMasks* masks : {&copied, &inPlace}) {
        ASSERT_EQ(nonBlank, masks->NextNonBlank(from)) << "[" << line << "] " << from;
        ASSERT_EQ(delimiter, masks->NextDelimiter(from)) << "[" << line << "] " << from;
        ASSERT_EQ(quote, masks->NextQuote(from)) << "[" << line << "] " << from;
        ASSERT_EQ(scanned, MaskedFields(*masks, from, quote)) << "[" << line << "] " << from;
      }
      for (int fields = 1; fields <= 3; ++fields) {
        std::size_t copiedEnd = 0;
        std::size_t inPlaceEnd = 0;
        ASSERT_EQ(copied.PlainFieldsEnd(from, fields, copiedEnd),
                  inPlace.PlainFieldsEnd(from, fields, inPlaceEnd))
            << "[" << line << "] " << from;
        ASSERT_EQ(copiedEnd, inPlaceEnd) << "[" << line << "] " << from;
      }
    }
  }
}

TEST(LineMasksTest, PlainStretches) {
  const std::string blanks81(81, ' ');
  const std::string field31(31, '7');
  const struct {
    const char* what;
    std::string line;
    std::size_t at;
    int fields;
    bool plain;
    std::size_t end;
  } kCases[] = {
      {"three values", "1990  1.5 22  .  4", 4, 3, true, 15},
      {"all four", "1990  1.5 22  .  4", 4, 4, true, 18},
      {"fewer values than asked", "1990  1.5 22", 4, 3, false, 0},
      {"at the end of the line", "1990", 4, 1, false, 0},
      {"only blanks after", "1990   ", 4, 1, false, 0},
      {"a double quote later on", "1990 1 2 \"x\"", 4, 1, false, 0},
      {"a field of 31", "1990 " + field31 + " 5", 4, 2, false, 0},
      {"81 blanks", "1990" + blanks81 + "5", 4, 1, false, 0},
      {"across the words of the masks", Repeated(" 12", 30, "1990"), 4, 25, true, 79},
  };
  for (const auto& c : kCases) {
    const LineMasks masks(c.line);
    std::size_t end = 0;
    EXPECT_EQ(c.plain, masks.PlainFieldsEnd(c.at, c.fields, end)) << c.what;
    if (c.plain) {
      EXPECT_EQ(c.end, end) << c.what;
    }
  }
}

TEST(LineMasksTest, PlainStretchCutAtTheLineLimitEndsThere) {
  const LineMasks masks(Repeated(" 123", 75, "1990"));
  std::size_t end = 0;
  // 4 + 62 * 4 = 252: the 63rd value is cut to "12" at 255, which the scanner also sees.
  ASSERT_TRUE(masks.PlainFieldsEnd(4, 63, end));
  EXPECT_EQ(255u, end);
  EXPECT_FALSE(masks.PlainFieldsEnd(4, 64, end));
}

TEST(LineMasksTest, PlainFieldsEndAgreesWithTheScannerOnRandomLines) {
  std::mt19937 random(5);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const int kEdges[] = {1, 2, 15, 16, 17, 29, 30, 31, 32, 33, 62, 63, 64, 79, 80, 81, 82};
  const auto length = [&](int usual) {
    return pick(0, 5) == 0 ? kEdges[pick(0, 16)] : pick(1, usual);
  };
  int plainSeen = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string line = "1990";
    while (static_cast<int>(line.size()) < pick(10, 300)) {
      line.append(static_cast<std::size_t>(length(3)), ' ');
      std::string field(static_cast<std::size_t>(length(5)), '5');
      if (pick(0, 50) == 0) field[0] = '"';
      if (pick(0, 20) == 0) field[0] = '\t';
      line += field;
    }
    if (pick(0, 3) == 0) line.append(static_cast<std::size_t>(pick(1, 40)), ' ');
    const int fields = pick(1, 60);
    const Scanned scanned = Scan(line, 4, fields);
    const LineMasks masks(line);
    std::size_t end = 0;
    const bool plain = masks.PlainFieldsEnd(4, fields, end);
    if (plain) {
      ++plainSeen;
      ASSERT_TRUE(scanned.plain) << "[" << line << "] " << fields;
      ASSERT_EQ(scanned.end, end) << "[" << line << "] " << fields;
    } else {
      ASSERT_FALSE(scanned.plain && scanned.shortOnly) << "[" << line << "] " << fields;
    }
  }
  EXPECT_GT(plainSeen, 1000);
}

}  // namespace
