// The header line and the subset line, as pure functions of a line and the ticks.
#include "subset/subset_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>

#include "testing/reference_lines.h"

namespace {

// Checks WriteSubsetLine and WriteHeaderLine without opening a file: a catalogue is built in
// memory, the line goes into a StringSink and the collected text is compared whole. Hand-worked
// tables pin single rules first, then random lines are compared with ReferenceSubsetLine, a second
// statement of the same rule. Ticks sit in the catalogue while lastVariable is passed on its own,
// so a test can tick variables beyond it. Variables count from 1.
Catalogue WithVariables(int count, std::initializer_list<int> ticked) {
  Catalogue catalogue;
  catalogue.variableCount = static_cast<std::int16_t>(count);
  for (int k = 1; k <= count; ++k) {
    catalogue.variables[k].name = "V" + std::to_string(k);
  }
  for (int k : ticked) catalogue.variables[k].selected = true;
  return catalogue;
}

// The text returned still has the CR LF that ends the written line, so expected texts must hold it
// too.
std::string SubsetLine(const std::string& line, const Catalogue& catalogue, int lastVariable) {
  StringSink sink;
  WriteSubsetLine(line, catalogue, static_cast<std::int16_t>(lastVariable), sink);
  return sink.text;
}

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The gaps before the four values are 4, 5, 3 and 5 blanks; neighbouring gaps differ, so taking
// the blanks of the column next door changes the result.
const std::string kNewZealand = "    7  \"New Zealand\"  1990    12.5     3.25   100.0     .";
const std::string kNewZealandStart = "7  \"New Zealand\"  1990";

TEST(SubsetLineTest, KeepsTheBlanksOfTheFirstDroppedColumn) {
  // With 1 and 3 ticked, 100.0 follows the 5 blanks of dropped variable 2, not its own 3. With 2
  // and 4 ticked, 3.25 takes the 4 blanks of variable 1 and the missing value the 3 blanks of
  // variable 3.
  const struct {
    std::initializer_list<int> ticked;
    int lastVariable;
    std::string afterYear;
  } kCases[] = {
      {{1, 2, 3, 4}, 4, "    12.5     3.25   100.0     ."},
      {{1, 3}, 3, "    12.5     100.0"},
      {{3}, 3, "    100.0"},
      {{2, 4}, 4, "    3.25   ."},
      {{1, 4}, 4, "    12.5     ."},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(kNewZealandStart + c.afterYear + "\r\n",
              SubsetLine(kNewZealand, WithVariables(4, c.ticked), c.lastVariable))
        << c.afterYear;
  }
}

TEST(SubsetLineTest, OddLines) {
  const std::string longValue(35, 'x');
  // Blanks only: 3 blanks stand before the empty quotes, and the year and both ticked variables
  // add 3 each, which makes the 9. In the x case the 3 characters between number and quote turn
  // into 3 blanks. The trailing blanks of a short line count as the gap of dropped variable 2, so
  // they are written before the empty variable 3.
  const struct {
    const char* what;
    std::string line;
    std::initializer_list<int> ticked;
    int lastVariable;
    std::string expected;
  } kCases[] = {
      {"a missing line", "", {1}, 1, "\"\""},
      {"blanks only", "   ", {1, 2}, 2, Blanks(3) + "\"\"" + Blanks(9)},
      {"no closing quote", "1 \"Abc", {1}, 1, "1 \"Abc\""},
      {"line number against the quote", "12\"A\" 1990 3", {1}, 1, "12\"A\" 1990 3"},
      {"other characters before the quote", "7 x \"A\" 1990 1", {1}, 1, "7   \"A\" 1990 1"},
      {"fewer values than lastVariable, trailing blanks",
       "1 \"A\" 1990 5   ",
       {1, 3},
       3,
       "1 \"A\" 1990 5   "},
      {"a written missing value after a written one",
       "1 \"A\" 1990 5",
       {1, 2},
       2,
       "1 \"A\" 1990 5"},
      {"more than 80 blanks",
       "1 \"A\" 1990" + Blanks(90) + "5",
       {1},
       1,
       "1 \"A\" 1990" + Blanks(80) + "5"},
      {"more than 80 blanks before a dropped column",
       "1 \"A\" 1990" + Blanks(85) + "9 5",
       {2},
       2,
       "1 \"A\" 1990" + Blanks(80) + "5"},
      {"more than 80 blanks before the name",
       "1" + Blanks(84) + "\"A\" 1990 5",
       {1},
       1,
       "1" + Blanks(80) + "\"A\" 1990 5"},
      {"fields of more than 30",
       longValue + " \"" + longValue + "\" " + longValue + " " + longValue + " 2",
       {1, 2},
       2,
       longValue.substr(0, 30) + " \"" + longValue.substr(0, 30) + "\" " + longValue.substr(0, 30) +
           " " + longValue.substr(0, 30) + " 2"},
      {"a tab inside a value", "1 \"A\" 1990 4\t5 6", {1, 2}, 2, "1 \"A\" 1990 4\t5 6"},
      {"values after lastVariable", "1 \"A\" 1990 4 5 6", {1}, 1, "1 \"A\" 1990 4"},
      {"no value columns", "1 \"A\" 1990 4 5 6", {}, 0, "1 \"A\" 1990"},
  };
  for (const auto& c : kCases) {
    // The line end is added here for the whole table: even a missing line is written with its CR
    // LF.
    EXPECT_EQ(c.expected + "\r\n", SubsetLine(c.line, WithVariables(3, c.ticked), c.lastVariable))
        << c.what;
  }
}

TEST(SubsetLineTest, LooksAtTheFirst255CharactersOnly) {
  // The start takes 10 characters and each value 5, so 50 values make 260. The first 255 end
  // exactly after value 49, and ticked variable 50 adds nothing.
  std::string line = "1 \"A\" 1990";
  for (int v = 1; v <= 50; ++v) line += " 1234";
  ASSERT_GT(line.size(), 255u);
  Catalogue catalogue = WithVariables(50, {});
  for (int k = 1; k <= 50; ++k) catalogue.variables[k].selected = true;
  EXPECT_EQ(line.substr(0, 255) + "\r\n", SubsetLine(line, catalogue, 50));
}

TEST(SubsetLineTest, AgreesWithTheLiteralRuleOnRandomLines) {
  // The seed is fixed, so a failing round comes up again when the same build is run again.
  std::mt19937 random(56);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  // One run in five may reach 100 blanks, past the limit of 80; the others stay at 0 to 3, and 0
  // lets neighbouring parts touch.
  const auto blanks = [&] { return Blanks(pick(0, 4) == 0 ? pick(0, 100) : pick(0, 3)); };
  const auto field = [&] {
    // One field in ten is 14 to 40 characters long, which falls on both sides of the limit of 30.
    std::string f(static_cast<std::size_t>(pick(0, 9) == 0 ? pick(14, 40) : pick(1, 6)), '1');
    for (char& c : f) c = pick(0, 30) == 0 ? "\t\"x"[pick(0, 2)] : "0123456789.-"[pick(0, 11)];
    return f;
  };
  for (int round = 0; round < 5000; ++round) {
    const int variables = pick(1, 50);
    Catalogue catalogue = WithVariables(variables, {});
    const int tickedInTen = pick(0, 10);  // from none to all
    for (int k = 1; k <= variables; ++k) {
      catalogue.variables[k].selected = pick(1, 10) <= tickedInTen;
    }
    std::string line = blanks() + field() + blanks();
    // One line in ten has no quoted name, and one in ten of the others lacks the closing quote.
    if (pick(0, 9) != 0) line += "\"" + field() + (pick(0, 9) != 0 ? "\"" : "");
    line += blanks() + field();
    // A line may hold fewer values than the catalogue has variables, or up to two more.
    const int values = pick(0, variables + 2);
    for (int v = 0; v < values; ++v) line += (pick(0, 9) == 0 ? "" : " ") + blanks() + field();
    line += pick(0, 5) == 0 ? blanks() : "";
    // Drawn apart from the ticks, so ticked variables may lie beyond it; 0 asks for no value
    // columns.
    const auto lastVariable = static_cast<std::int16_t>(pick(0, variables));
    const auto ticked = [&catalogue](int k) { return catalogue.variables[k].selected; };
    ASSERT_EQ(ReferenceSubsetLine(line, ticked, lastVariable),
              SubsetLine(line, catalogue, lastVariable))
        << "line [" << line << "] lastVariable " << lastVariable;
  }
}

TEST(HeaderLineTest, QuotedNamesOfTheTickedVariablesSeparatedByTabs) {
  Catalogue catalogue = WithVariables(5, {2, 4});
  // The padding blanks belong to the name and stay inside the quotes.
  catalogue.variables[2].name = "GDP   ";
  catalogue.variables[4].name = "POP   ";
  catalogue.variables[5].selected = true;  // beyond lastVariable
  StringSink sink;
  WriteHeaderLine(catalogue, 4, sink);
  EXPECT_EQ("\"Line\"\t\"Country\"\t\"Year\"\t\"GDP   \"\t\"POP   \"\r\n", sink.text);
}

}  // namespace
