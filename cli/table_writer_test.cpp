// The table writer: the rows csv and tsv readers expect, from lines in the data line layout,
// the header row from the names and from a subset's header line, and the lines refused.
#include "cli/table_writer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli/table_output.h"

namespace {

struct RowCase {
  const char* name;
  TableFormat format;
  const char* missing;
  std::string line;
  std::string row;  // empty: refused with `message`
  const char* message = "";
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

constexpr TableFormat kCsv = TableFormat::kCsv;
constexpr TableFormat kTsv = TableFormat::kTsv;
constexpr const char* kFewerFields =
    "in.asc line 4 has fewer than three fields; a table row needs a line number, a country name "
    "in double quotes and a year";

const RowCase kRowCases[] = {
    {"Plain", kCsv, "", "    7  \"New Zealand\"  1990    12.5     .", "7,New Zealand,1990,12.5,\n"},
    {"MissingText", kCsv, "NA", "7 \"Land\" 1990 . 3 .", "7,Land,1990,NA,3,NA\n"},
    // A lone "." after the name is missing, the year too; the line number stays; ".5" and
    // ".." are values.
    {"DotsAsTheConversionTakesThem", kCsv, "NA", ". \"Land\" . .5 ..", ".,Land,NA,.5,..\n"},
    {"NameTrimmedAndQuotedForAComma", kCsv, "", "3  \"  Korea, Rep.   \"  1990  1",
     "3,\"Korea, Rep.\",1990,1\n"},
    {"MissingTextWithACommaQuoted", kCsv, "N,A", "3 \"Land\" 1990 .", "3,Land,1990,\"N,A\"\n"},
    {"MissingTextWithQuotesDoubled", kCsv, "\"\"", "3 \"Land\" 1990 .",
     "3,Land,1990,\"\"\"\"\"\"\n"},
    // A line feed that is no line end is a character of the field.
    {"LineFeedInAFieldQuoted", kCsv, "", "3 \"Land\" 1990 1\n2", "3,Land,1990,\"1\n2\"\n"},
    {"TabInACsvFieldAsItIs", kCsv, "", "3 \"Land\" 1990 1\t2", "3,Land,1990,1\t2\n"},
    {"CodePageBytesInUtf8", kCsv, "", "3 \"C\x82te \x9A\xE1\" 1990 1",
     "3,C\xC3\xA9te \xC3\x9C\xC3\x9F,1990,1\n"},
    // The missing text comes from the command line in the user's encoding: not translated.
    {"MissingTextAsGiven", kCsv, "\xC3\xB1", "3 \"Land\" 1990 .", "3,Land,1990,\xC3\xB1\n"},
    {"TsvQuotesNothing", kTsv, "N,A", "3 \"Korea, Rep.\" 1990 .", "3\tKorea, Rep.\t1990\tN,A\n"},
    {"TsvCodePageBytes", kTsv, "", "3 \"\x8E\" 1990", "3\t\xC3\x84\t1990\n"},
    {"TsvRefusesATab", kTsv, "", "3 \"Land\" 1990 1\t2", "",
     "in.asc line 4: a field holds a tab, which tsv cannot hold; --format csv can"},
    {"TsvRefusesATabInTheName", kTsv, "", "3 \"La\tnd\" 1990", "",
     "in.asc line 4: a field holds a tab, which tsv cannot hold; --format csv can"},
    {"TsvRefusesALineFeed", kTsv, "", "3 \"Land\" 1990 1\n2", "",
     "in.asc line 4: a field holds a line end, which tsv cannot hold; --format csv can"},
    // A field ends at a double quote, so what follows one is dropped, as in the conversion.
    {"AfterAStrayQuoteNothing", kCsv, "", "3 \"Land\" 1990 1 \"x\" 2", "3,Land,1990,1\n"},
    {"EmptyLine", kCsv, "", "", "", kFewerFields},
    {"NoYear", kCsv, "", "3 \"Land\"  ", "", kFewerFields},
    {"NoName", kCsv, "", "3 Land 1990 1", "", kFewerFields},
    {"NoLineNumber", kCsv, "", "  \"Land\" 1990 1", "", kFewerFields},
    // An empty name between its double quotes is a name.
    {"EmptyName", kCsv, "", "3 \"\" 1990", "3,,1990\n"},
};

class TableRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(TableRowTest, RowOrRefusal) {
  const RowCase& c = GetParam();
  const TableWriter writer({c.format, true, false, c.missing});
  TableRow row;
  const JobEnd end = writer.Row(c.line, {"in.asc", 4}, {}, row);
  if (c.row.empty()) {
    EXPECT_EQ(kJobBadInput, end.status);
    EXPECT_EQ(c.message, end.message);
  } else {
    EXPECT_TRUE(end.done()) << end.message;
    EXPECT_EQ(c.row, row.view());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TableRowTest, ::testing::ValuesIn(kRowCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TableWriterTest, CrlfEndsEveryRow) {
  const TableWriter writer({kCsv, true, true, ""});
  TableRow row;
  ASSERT_TRUE(writer.Row("1 \"A\" 1990 2", {"in.asc", 1}, {}, row).done());
  EXPECT_EQ("1,A,1990,2\r\n", row.view());
  std::string header;
  ASSERT_TRUE(writer.HeaderRow({"Line", "POP   "}, {"in.asc", 1}, header).done());
  EXPECT_EQ("Line,POP\r\n", header);
}

// A subset's row: the values of the ticked variables by position, none after the last one.
TEST(TableWriterTest, TickedColumnsByPosition) {
  Catalogue catalogue;
  catalogue.variableCount = 4;
  catalogue.variables[2].selected = true;
  catalogue.variables[4].selected = true;
  const TableWriter writer({kCsv, true, false, ""});
  TableRow row;
  const std::string line = "7  \"Land\"  1990    12.5     3.25   100.0     .   99";
  ASSERT_TRUE(writer.Row(line, {"zem56.asc", 7}, ValueColumns::Ticked(catalogue, 4), row).done());
  EXPECT_EQ("7,Land,1990,3.25,\n", row.view());
  catalogue.variables[4].selected = false;
  ASSERT_TRUE(writer.Row(line, {"zem56.asc", 7}, ValueColumns::Ticked(catalogue, 2), row).done());
  EXPECT_EQ("7,Land,1990,3.25\n", row.view());
  // A line that ends before a ticked variable's value has no field for it.
  ASSERT_TRUE(
      writer.Row("7 \"Land\" 1990 12.5", {"zem56.asc", 7}, ValueColumns::Ticked(catalogue, 2), row)
          .done());
  EXPECT_EQ("7,Land,1990\n", row.view());
}

TEST(TableWriterTest, HeaderRowNamesWithoutPadding) {
  const std::vector<std::string_view> names = {"Line",   "Country", "Year",       "POP   ",
                                               "A,B   ", "A\"B   ", "\x82t\x82  "};
  std::string row;
  ASSERT_TRUE(TableWriter({kCsv, true, false, ""}).HeaderRow(names, {"ZEM56.IDX"}, row).done());
  EXPECT_EQ("Line,Country,Year,POP,\"A,B\",\"A\"\"B\",\xC3\xA9t\xC3\xA9\n", row);
  ASSERT_TRUE(TableWriter({kTsv, true, false, ""}).HeaderRow(names, {"ZEM56.IDX"}, row).done());
  EXPECT_EQ("Line\tCountry\tYear\tPOP\tA,B\tA\"B\t\xC3\xA9t\xC3\xA9\n", row);
  const JobEnd refused =
      TableWriter({kTsv, true, false, ""}).HeaderRow({"Line", "A\tB"}, {"ZEM56.IDX"}, row);
  EXPECT_EQ("ZEM56.IDX: a field holds a tab, which tsv cannot hold; --format csv can",
            refused.message);
}

// The longest row of a line of kLineWidth bytes fits the row: fields of one code page byte,
// each a double quote doubled by the missing text.
TEST(TableWriterTest, LongestRowsFit) {
  const TableWriter writer({kCsv, true, false, "\"\"\"\"\"\"\""});
  std::string line = "1 \"" + std::string(30, '\xDB') + "\" .";
  while (line.size() + 2 <= kLineWidth) line += " .";
  TableRow row;
  ASSERT_TRUE(writer.Row(line, {"in.asc", 1}, {}, row).done());
  const std::size_t values = (line.size() - 35) / 2 + 1;
  EXPECT_EQ(1 + 1 + 90 + values * 17 + 1, row.view().size());
}

struct HeaderLineCase {
  const char* line;
  std::vector<std::string_view> names;  // empty: no header line
};

TEST(SubsetHeaderLineTest, OnlyTheHeaderLineASubsetWrites) {
  const HeaderLineCase kCases[] = {
      {"\"Line\"\t\"Country\"\t\"Year\"\t\"POP   \"", {"Line", "Country", "Year", "POP   "}},
      {"\"Line\"\t\"Country\"\t\"Year\"", {"Line", "Country", "Year"}},
      // A variable's name may hold a double quote, or a comma.
      {"\"Line\"\t\"Country\"\t\"Year\"\t\"A\"B   \"\t\"A,B   \"",
       {"Line", "Country", "Year", "A\"B   ", "A,B   "}},
      {"\"Line\"", {"Line"}},
      {"", {}},
      {"\"Line", {}},
      {"\"Line\" \"Country\"", {}},
      {"\"Line\"\t\"Country", {}},
      {"\"Lines\"\t\"Country\"", {}},
      {"    1  \"Line\"  1990", {}},
  };
  for (const HeaderLineCase& c : kCases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string_view> names;
    EXPECT_EQ(!c.names.empty(), ReadSubsetHeaderLine(c.line, names));
    if (!c.names.empty()) {
      EXPECT_EQ(c.names, names);
    }
  }
}

}  // namespace
