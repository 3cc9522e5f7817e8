// FieldMasks::PlainFieldsEnd against the field scanner: when it answers yes, taking the fields
// one by one gives exactly the stretch it measured; and it answers yes wherever the fields and
// blanks are short.
#include "subset/field_masks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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

TEST(FieldMasksTest, Cases) {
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
    const FieldMasks masks(c.line);
    std::size_t end = 0;
    EXPECT_EQ(c.plain, masks.PlainFieldsEnd(c.at, c.fields, end)) << c.what;
    if (c.plain) {
      EXPECT_EQ(c.end, end) << c.what;
    }
  }
}

TEST(FieldMasksTest, LastFieldCutAtTheLineLimitEndsThere) {
  const FieldMasks masks(Repeated(" 123", 75, "1990"));
  std::size_t end = 0;
  // 4 + 62 * 4 = 252: the 63rd value is cut to "12" at 255, which the scanner also sees.
  ASSERT_TRUE(masks.PlainFieldsEnd(4, 63, end));
  EXPECT_EQ(255u, end);
  EXPECT_FALSE(masks.PlainFieldsEnd(4, 64, end));
}

TEST(FieldMasksTest, AgreesWithTheScannerOnRandomLines) {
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
    const FieldMasks masks(line);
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
