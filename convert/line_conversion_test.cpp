// The conversion of single lines and of whole files, without a console.
#include "convert/line_conversion.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dataset/field_scanner.h"
#include "testing/reference_lines.h"
#include "testing/scratch_folder.h"

namespace {

// Arguments run marker, quotes, separator, the order in which ConvertByTheRule hands the same
// three values to the model. Swapping two of them still compiles, as all three are plain strings.
ConversionOptions With(const char* marker, const char* quotes, const char* separator) {
  ConversionOptions options = DefaultConversionOptions();
  options.values[kMissingMarker] = marker;
  options.values[kNameQuotes] = quotes;
  options.values[kSeparator] = separator;
  return options;
}

// The view points into `out`, which is gone on return, so the text is copied into a string of its
// own.
std::string Convert(std::string_view line, const ConversionOptions& options) {
  ConvertedLine out;
  ConvertLine(line, options, out);
  return std::string(out.view());
}

// The line as the model of the rule converts it.
std::string ConvertByTheRule(std::string_view line, const ConversionOptions& options) {
  return ReferenceConvertedLine(
      line, {options.values[kMissingMarker].str(), options.values[kNameQuotes].str(),
             options.values[kSeparator].str()});
}

// The table's expected texts spell these defaults out: the marker is a full stop after three
// blanks inside double quotes, the quote symbol is a double quote, and the separator is two
// blanks.
const ConversionOptions kDefaults = DefaultConversionOptions();
// With a full stop as the marker, a replaced field looks just like an untouched one, so missing
// values seem to pass through.
const ConversionOptions kMarkerDot = With(".", "\"", "  ");
const ConversionOptions kNoQuotes = With("\"   .\"", "", "  ");
const ConversionOptions kTabs = With("NA", "\"", "\t");
const ConversionOptions kCommas = With("\"\"", "'", ",");
const ConversionOptions kThreeSpaces = With("\"   .\"", "\"", "   ");
// All three values fill the 7 characters a setting can hold, so the output grows as much as
// settings can make it.
const ConversionOptions kLongest = With("MISSING", "<<<>>>!", "|-----|");

struct LineCase {
  const char* what;
  std::string line;
  // Only a reference is kept, so the options must outlive the table; the namespace constants above
  // do.
  const ConversionOptions& options;
  std::string expected;
};

TEST(ConvertLineTest, Table) {
  // The number, both separators and both quote symbols are written even when nothing was found,
  // which is why an empty line gives two blanks, two quotes and two blanks. In the header line
  // case the first quote leaves the number empty, Line becomes the name, the tab is a value, and
  // the quote before Country makes the next field empty, which ends the line. Without a quoted
  // name the cursor stays put, so 1990 in "1 1990 2" is still taken as a value.
  const LineCase cases[] = {
      {"empty line", "", kDefaults, "  \"\"  "},
      {"number and name only", "12 \"Chad\"", kDefaults, "12  \"Chad\"  "},
      {"a full data line", "    7  \"New Zealand\"  1990    12.5     .", kDefaults,
       "7  \"New Zealand\"  1990  12.5  \"   .\""},
      {"number right before the name", "7\"Peru\" 1990 3", kDefaults, "7  \"Peru\"  1990  3"},
      {"a missing year", "3 \"Mali\" . 5", kDefaults, "3  \"Mali\"  \"   .\"  5"},
      {"a lone full stop as number or name stays", ". \".\" .", kDefaults, ".  \".\"  \"   .\""},
      {"only a lone full stop is missing", "3 \"Mali\" 1990 .5 .. 5. -.", kDefaults,
       "3  \"Mali\"  1990  .5  ..  5.  -."},
      {"marker chosen as a full stop", "3 \"Mali\" 1990 . 4 .", kMarkerDot,
       "3  \"Mali\"  1990  .  4  ."},
      {"more than 15 value fields", "1 \"Oman\" 1990 1 2 3 4 5 6 7 8 9 10 11 12 13 14 . 16 17 18",
       kDefaults,
       "1  \"Oman\"  1990  1  2  3  4  5  6  7  8  9  10  11  12  13  14  \"   .\"  16  17  18"},
      {"header line of a subset file", "\"Line\"\t\"Country\"\t\"Year\"\t\"POP   \"", kDefaults,
       "  \"Line\"  \t"},
      {"quotes Nothing", "1 \"Fiji\" 1990 .", kNoQuotes, "1  Fiji  1990  \"   .\""},
      {"separator Tabs", "1 \"Fiji\" 1990 2.5 .", kTabs, "1\t\"Fiji\"\t1990\t2.5\tNA"},
      {"separator comma", "1 \"Fiji\" 1990 2.5 .", kCommas, "1,'Fiji',1990,2.5,\"\""},
      {"separator Spaces 3", "1 \"Fiji\" 1990 .", kThreeSpaces, "1   \"Fiji\"   1990   \"   .\""},
      {"settings of 7 characters", "1 \"Fiji\" . 2", kLongest,
       "1|-----|<<<>>>!Fiji<<<>>>!|-----|MISSING|-----|2"},
      {"a tab is part of a field", "1 \"Fiji\" 1990\t2 3", kCommas, "1,'Fiji',1990\t2,3"},
      {"a quote ends the value fields", "1 \"Fiji\" 1990 2\"x\" 3", kDefaults,
       "1  \"Fiji\"  1990  2"},
      {"trailing blanks", "1 \"Fiji\" 1990 2   ", kDefaults, "1  \"Fiji\"  1990  2"},
      {"no name", "1 1990 2", kDefaults, "1  \"\"  1990  2"},
      {"name without its closing quote", "1 \"Fiji 1990", kDefaults, "1  \"Fiji 1990\"  "},
      {"fields of more than 30 characters are cut",
       "1 \"The Name Of This Country Is Too Long\" 1234567890123456789012345678901234 5", kDefaults,
       "1  \"The Name Of This Country Is To\"  123456789012345678901234567890  5"},
      {"a line number of more than 30 characters is cut",
       "123456789012345678901234567890123 \"A\" 1", kDefaults,
       "123456789012345678901234567890  \"A\"  1"},
      {"blanks only", "     ", kDefaults, "  \"\"  "},
      {"no line number before the name", "  \"Chad\" 1990 .", kDefaults,
       "  \"Chad\"  1990  \"   .\""},
      {"an empty name", "1 \"\" 1990", kDefaults, "1  \"\"  1990"},
      {"text right after the name is a value", "1 \"A\"x 2", kDefaults, "1  \"A\"  x  2"},
      {"a second quoted text ends the values", "1 \"A\" 2 \"B\" 3", kDefaults, "1  \"A\"  2"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(c.expected, Convert(c.line, c.options)) << c.what;
  }
}

// The start of the line takes 5 characters and each value 2, so 5 + 125 * 2 = 255 and the last 25
// values must leave no trace.
TEST(ConvertLineTest, OnlyTheFirst255CharactersCount) {
  std::string line = "1 \"A\"";
  for (int i = 0; i < 150; ++i) line += " 9";  // 305 characters; 255 end with the 125th value
  std::string expected = "1  \"A\"  9";
  for (int i = 1; i < 125; ++i) expected += "  9";
  EXPECT_EQ(expected, Convert(line, kDefaults));

  // A field that runs across the 255th character is cut there.
  const std::string cutField = std::string(250, ' ') + "12345678";
  // 250 blanks leave room for 5 digits. They are the first field and so the line number, followed
  // by an empty name and no values.
  EXPECT_EQ("12345  \"\"  ", Convert(cutField, kDefaults));
}

TEST(ConvertLineTest, TheLongestPossibleOutputIsNotCut) {
  // 128 lone full stops: the number, then 127 markers, all with 7-character settings.
  std::string line = ".";
  for (int i = 1; i < 128; ++i) line += " .";
  ASSERT_EQ(255u, line.size());
  // The first full stop is the line number and stays as it is; only value fields turn into the
  // marker. The whole text counts 1 + 4 * 7 + 127 * 7 + 126 * 7 = 1800 characters.
  std::string expected = ".|-----|<<<>>>!<<<>>>!|-----|MISSING";
  for (int i = 1; i < 127; ++i) expected += "|-----|MISSING";
  const std::string got = Convert(line, kLongest);
  EXPECT_EQ(expected, got);
  EXPECT_LE(got.size(), ConvertedLine::kCapacity);
}

// No line reaches the capacity, but an append checks it all the same: what would not fit is
// cut, and nothing is written past the end.
TEST(ConvertedLineTest, AnAppendBeyondTheCapacityIsCut) {
  ConvertedLine out;
  const std::string text(ConvertedLine::kCapacity - 3, 'x');
  out.Append(text);
  // Three places are left for seven characters, so Append can't copy the setting's whole storage
  // and takes the path that cuts, keeping "abc".
  out.Append(Setting("abcdefg"));
  EXPECT_EQ(text + "abc", out.view());
  out.Append(std::string_view("more"));
  LineCursor cursor("  12.5");
  // The line is full by now, so the field goes through NextField and the cutting Append: nothing
  // is added, yet the cursor moves past the field.
  out.AppendNextField(cursor);
  EXPECT_EQ(ConvertedLine::kCapacity, out.view().size());
  EXPECT_TRUE(cursor.empty()) << "the field was taken all the same";

  // The values go in only where all of them would fit, whatever they turn out to be.
  ConvertedLine nearlyFull;
  const std::string most(ConvertedLine::kCapacity - 20, 'x');
  nearlyFull.Append(most);
  LineCursor values(" 1 2");
  // The room asked for is 7 * (4 + 2) = 42 characters for a rest of 4, and only 20 are free.
  // Nothing is appended, although "1  2" itself would have fitted.
  nearlyFull.AppendValues(values, Setting("  "), Setting("."));
  EXPECT_EQ(most, nearlyFull.view());
}

// Random lines and settings: mostly lines in the data line layout with flaws here and there,
// some of any bytes at all; blanks, double quotes, full stops and tabs come often, fields of
// more than 30 characters and lines of more than 255 now and then.
class RandomLines {
 public:
  explicit RandomLines(unsigned seed) : random_(seed) {}

  // Both ends are included, so Pick(0, 9) == 0 holds once in ten draws on average.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Half of the draws are the four characters that steer the scanner or sit close to it: blank
  // twice as often as quote, full stop or tab. The other half can be any byte, the zero byte among
  // them.
  char Byte() {
    switch (Pick(0, 9)) {
      case 0:
      case 1:
        return ' ';
      case 2:
        return '"';
      case 3:
        return '.';
      case 4:
        return '\t';
      default:
        return static_cast<char>(Pick(0, 255));
    }
  }
  std::string Bytes(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += Byte();
    return text;
  }
  // One run in seven may reach 40 blanks; the others have two at most, and may be empty, so fields
  // can also touch.
  std::string Blanks() {
    return std::string(static_cast<std::size_t>(Pick(0, 6) == 0 ? Pick(0, 40) : Pick(0, 2)), ' ');
  }
  std::string Value() {
    switch (Pick(0, 9)) {
      case 0:
        return ".";
      case 1:
        // One character repeated 25 to 45 times, which falls on both sides of the 30-character cut
        // of a field. A run of full stops belongs here too, since only a lone one means missing.
        return std::string(static_cast<std::size_t>(Pick(25, 45)), "7.\t"[Pick(0, 2)]);
      case 2:
        return Bytes(Pick(1, 4));
      default:
        // The string has 12 characters, so index 11 is the minus sign and the closing zero is
        // never picked.
        return std::string(static_cast<std::size_t>(Pick(1, 8)), "0123456789.-"[Pick(0, 11)]);
    }
  }

  std::string Line() {
    // One line in eight ignores the layout altogether, and with up to 300 bytes some of these pass
    // the 255 characters that count.
    if (Pick(0, 7) == 0) return Bytes(Pick(0, 300));
    std::string line = Blanks() + (Pick(0, 9) == 0 ? "" : Value()) + Blanks();
    if (Pick(0, 9) != 0) {
      // A name made of random bytes may itself hold a double quote, which closes it early and
      // leaves the remainder to be read as values.
      const std::string name = Pick(0, 5) == 0 ? Bytes(Pick(0, 40)) : "Country " + Value();
      line += "\"" + name + (Pick(0, 9) != 0 ? "\"" : "");
    }
    const int values = Pick(0, 5) == 0 ? Pick(0, 130) : Pick(0, 50);
    // About one value in sixteen gets no blank of its own and, unless Blanks supplies one, runs
    // into the text before it.
    for (int v = 0; v < values; ++v) line += (Pick(0, 15) == 0 ? "" : " ") + Blanks() + Value();
    if (Pick(0, 5) == 0) line += Blanks();
    return line;
  }

  // The empty value and the full 7 characters are the two extremes for Put, which copies the full
  // width each time but moves on only by the setting's size.
  Setting SettingValue() {
    switch (Pick(0, 4)) {
      case 0:
        return Setting("");
      case 1:
        return Setting(".");
      case 2:
        return Setting(Bytes(7));
      default:
        return Setting(Bytes(Pick(1, 7)));
    }
  }
  // One time in five the defaults stay; otherwise every entry of `values` is drawn anew, so the
  // marker, quotes and separator vary independently.
  ConversionOptions Options() {
    ConversionOptions options = DefaultConversionOptions();
    if (Pick(0, 4) == 0) return options;
    for (Setting& value : options.values) value = SettingValue();
    return options;
  }

 private:
  // A fixed seed repeats the same lines from run to run. Another standard library may give other
  // lines, since the standard leaves the algorithm of uniform_int_distribution open.
  std::mt19937 random_;
};

// ASSERT stops at the first difference, and its message shows the line and the three settings,
// enough to turn the failure into a row of the table above.
TEST(ConvertLineTest, AgreesWithTheLiteralRuleOnRandomLines) {
  RandomLines random(32);
  for (int round = 0; round < 30000; ++round) {
    const std::string line = random.Line();
    const ConversionOptions options = random.Options();
    const std::string expected = ConvertByTheRule(line, options);
    ASSERT_EQ(expected, Convert(line, options))
        << "line [" << line << "] marker [" << options.values[kMissingMarker].view() << "] quotes ["
        << options.values[kNameQuotes].view() << "] separator ["
        << options.values[kSeparator].view() << "]";
    // Measured on the model's text, so the bound is tested against a length that the capacity had
    // no part in.
    ASSERT_LE(expected.size(), ConvertedLine::kCapacity);
  }
}

// Whole files: bytes in, bytes out.
class ConvertLinesTest : public ::testing::Test {
 protected:
  // Runs within one test share the folder and the two file names, so each result must be read
  // before the next run starts.
  std::string Run(const std::string& input, const ConversionOptions& options = kDefaults) {
    TextFile in, out;
    in.Assign(dir.Put("in.asc", input));
    in.OpenRead();
    out.Assign(dir.File("out.txt"));
    out.Create();
    ConvertLines(in, out, options);
    // Closing comes before dir.Get, so that the comparison sees the finished file.
    out.Close();
    in.Close();
    return dir.Get("out.txt");
  }

  ScratchFolder dir;
};

struct FileCase {
  const char* what;
  std::string input;
  std::string expected;
};

TEST_F(ConvertLinesTest, OneOutputLinePerInputLine) {
  const std::string longLine = "2 \"B\" " + std::string(300, '7');
  // The long line has 306 characters, and the 51 past the limit must be skipped, or they would
  // come out as a line of their own. In the Ctrl-Z case the literal is split because a hex escape
  // takes every hex digit that follows, so the 2 would otherwise become part of it.
  const FileCase cases[] = {
      {"empty file", "", ""},
      {"one line", "1 \"A\" 1990 .\r\n", "1  \"A\"  1990  \"   .\"\r\n"},
      {"last line without its line end", "1 \"A\" 5\r\n2 \"B\" 6",
       "1  \"A\"  5\r\n2  \"B\"  6\r\n"},
      {"empty lines", "\r\n\r\n", "  \"\"  \r\n  \"\"  \r\n"},
      {"a CR alone ends a line", "1 \"A\" 5\r2 \"B\" 6\r\n", "1  \"A\"  5\r\n2  \"B\"  6\r\n"},
      {"a lone LF is an ordinary character", "1 \"A\" 5\n6 \"B\" 7\r\n", "1  \"A\"  5\n6\r\n"},
      {"Ctrl-Z ends the file", "1 \"A\" 5\r\n2 \"B\" 6\x1a\r\n3 \"C\" 7\r\n",
       "1  \"A\"  5\r\n2  \"B\"  6\r\n"},
      {"Ctrl-Z at the start of a line",
       "1 \"A\" 5\r\n\x1a"
       "2 \"B\" 6\r\n",
       "1  \"A\"  5\r\n"},
      {"a long line is cut and the next one read whole", longLine + "\r\n3 \"C\" 8\r\n",
       "2  \"B\"  " + std::string(30, '7') + "\r\n3  \"C\"  8\r\n"},
  };
  for (const FileCase& c : cases) {
    EXPECT_EQ(c.expected, Run(c.input)) << c.what;
  }
}

TEST_F(ConvertLinesTest, EveryByteButTheLineAndFileEndsIsCopied) {
  // Names may hold any byte but the double quote; value fields neither blanks nor quotes.
  std::string nameBytes, valueBytes;
  for (int b = 0; b < 256; ++b) {
    if (b == '\r' || b == 26 || b == '"') continue;
    nameBytes += static_cast<char>(b);
    if (b != ' ') valueBytes += static_cast<char>(b);
  }
  std::string input, expected;
  // Steps of 30 match the longest field that is kept whole; a longer piece would be cut and the
  // comparison would fail.
  for (std::size_t i = 0; i < nameBytes.size(); i += 30) {
    const std::string name = nameBytes.substr(i, 30);
    input += "1 \"" + name + "\" 2\r\n";
    expected += "1,'" + name + "',2\r\n";
  }
  for (std::size_t i = 0; i < valueBytes.size(); i += 30) {
    const std::string value = valueBytes.substr(i, 30);
    if (value == ".") continue;
    // The same bytes stand once as the line number and once as a value, because the two are copied
    // by different calls.
    input += value + " \"N\" " + value + "\r\n";
    expected += value + ",'N'," + value + "\r\n";
  }
  EXPECT_EQ(expected, Run(input, kCommas));
}

// Lines of a file follow each other in one buffer, so a line must never see anything of the
// longer one before it.
TEST_F(ConvertLinesTest, AgreesWithTheLiteralRuleOnAFileOfRandomLines) {
  RandomLines random(33);
  for (int file = 0; file < 20; ++file) {
    // The options are drawn once per file, as ConvertLines takes one set for all its lines.
    const ConversionOptions options = random.Options();
    std::string input, expected;
    for (int i = 0; i < 300; ++i) {
      std::string line = random.Line();
      // CR and Ctrl-Z end a line and the file, and an LF right after a CR belongs to the end.
      for (char& c : line) {
        if (c == '\r' || c == 26) c = 'x';
      }
      if (!line.empty() && line[0] == '\n') line[0] = 'x';
      input += line + "\r\n";
      expected += ConvertByTheRule(line, options) + "\r\n";
    }
    // The whole file is compared at once, so a lost, doubled or extra line shows up as well as a
    // wrong one.
    ASSERT_EQ(expected, Run(input, options)) << "file " << file;
  }
}

}  // namespace
