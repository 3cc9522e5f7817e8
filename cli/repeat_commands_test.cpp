// Repeat commands run as the user runs them: each line given to /bin/sh in the folder of the
// data set, with the built program as zem56, must write the file that the screens' core wrote
// for the same run, byte for byte.
#include "cli/repeat_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/job_data_set.h"
#include "cli/shell_words.h"
#include "convert/line_conversion.h"
#include "subset/extraction.h"
#include "subset/subset_line.h"
#include "testing/fixture_data_set.h"
#include "testing/scratch_folder.h"
#include "text/name_text.h"

namespace {

class RepeatCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    data_.countries = 12;
    data_.years = 6;
    data_.variables = 5;
    PutDataSet(data_.Index(), data_.Data(), folder_.path());
  }

  // Runs the line by /bin/sh in the folder; gives back the shell's status.
  int RunLine(const std::string& line) const {
    const std::string program = ZEM56_PROGRAM;
    const std::string bin = program.substr(0, program.rfind('/'));
    const std::string script = "cd " + *ShellWord(folder_.path()) + " && PATH=" + *ShellWord(bin) +
                               ":\"$PATH\" || exit 1\n" + line;
    return std::system(script.c_str());
  }

  // What the extraction run writes for the ticks of `catalogue`.
  std::string Extracted(const Catalogue& catalogue, bool header) const {
    JobDataSet dataSet;
    EXPECT_TRUE(OpenJobDataSet(folder_.path(), dataSet).done());
    TextFile output;
    output.AssignSystemPath(folder_.File("expected"));
    output.Create();
    if (header) WriteHeaderLine(catalogue, LastVariable(catalogue), output);
    CopySubset(dataSet.dataFile, catalogue, LastCountry(catalogue), LastVariable(catalogue), output,
               {});
    output.Close();
    return folder_.Get("expected");
  }

  FixtureDataSet data_;
  ScratchFolder folder_;
};

TEST_F(RepeatCommandsTest, ASubsetCommandWritesTheSubsetAgain) {
  const struct {
    std::vector<int> countries, years, variables;
    bool header;
    std::string output;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}, false, "all"},
      {{1, 3, 12}, {2, 3, 4, 6}, {2, 5}, true, "my subset.asc"},
      {{2}, {1}, {3}, false, "it's \"quoted\".txt"},
      {{5, 6}, {6}, {1, 4}, true, "-dash"},
      {{7}, {2, 3}, {2}, false, "-"},
      {{9}, {1, 2}, {5}, true, "d\xC3\xA9j\xC3\xA0 vu"},
  };
  for (const auto& c : cases) {
    JobDataSet dataSet;
    ASSERT_TRUE(OpenJobDataSet(folder_.path(), dataSet).done());
    Catalogue& catalogue = dataSet.catalogue;
    for (int k : c.countries) catalogue.countries[k].selected = true;
    for (int k : c.years) catalogue.yearSelected[k] = true;
    for (int k : c.variables) catalogue.variables[k].selected = true;
    const std::string line = SubsetCommand(catalogue, {c.output, c.header});
    ASSERT_EQ(0, RunLine(line)) << line;
    EXPECT_EQ(Extracted(catalogue, c.header), folder_.Get(c.output)) << line;
  }
}

// Names only a name can tick (their codes are blank), made to break a command line: a code
// page letter, a tab, line feeds, an escape sequence, a NUL, and text the shell would run;
// output names with a DEL, a line feed and a C1 control. Each command is one line that the
// shell runs alone to write the same subset, and runs nothing of the names.
TEST_F(RepeatCommandsTest, HostileNamesGiveOneLineThatWritesTheSubsetAgain) {
  const std::string kNames[] = {
      "C\x93te d'Ivoire",     "Tab\there",   "Line\nfeed\n",   "x\x1B[2Jy$(id)",
      std::string("N\0L", 3), "`touch ran`", "a'$(touch ran)",
  };
  const struct {
    std::vector<int> countries;
    std::string output;
  } cases[] = {
      {{1}, "out\x7F.asc"},
      {{2, 3}, "two\nlines.asc"},
      {{4},
       "csi\xC2\x9B"
       "2J.asc"},
      {{5}, "nul.asc"},
      {{6, 7}, "-ran.asc"},
  };
  for (const auto& c : cases) {
    JobDataSet dataSet;
    ASSERT_TRUE(OpenJobDataSet(folder_.path(), dataSet).done());
    Catalogue& catalogue = dataSet.catalogue;
    for (int k = 1; k <= 7; ++k) {
      catalogue.countries[k].code = "   ";
      catalogue.countries[k].name = kNames[k - 1];
    }
    for (int k : c.countries) catalogue.countries[k].selected = true;
    catalogue.yearSelected[2] = true;
    catalogue.variables[1].selected = true;
    // The job reads the names from the index file.
    std::string index = data_.Index();
    for (int k = 1; k <= 7; ++k) {
      const std::size_t at = index.find(data_.Code(k) + data_.Name(k));
      ASSERT_NE(std::string::npos, at);
      std::string record = "   " + kNames[k - 1];
      record.resize(3 + 14, ' ');
      index.replace(at, record.size(), record);
    }
    PutDataSet(index, data_.Data(), folder_.path());

    const std::string line = SubsetCommand(catalogue, {c.output, false});
    EXPECT_EQ(std::string::npos, line.find('\n')) << line;
    EXPECT_EQ(line, name_text::OneLine(line)) << "plain text";
    EXPECT_EQ("zem56 subset -c ", line.substr(0, 16));
    ASSERT_EQ(0, RunLine(line)) << line;
    EXPECT_EQ(Extracted(catalogue, false), folder_.Get(c.output)) << line;
    EXPECT_FALSE(std::filesystem::exists(folder_.File("ran"))) << line;
  }
}

// A file name no command line can give (a line feed at its end): the comment, which runs
// nothing.
TEST_F(RepeatCommandsTest, AFileNameNoCommandCanGiveIsAComment) {
  JobDataSet dataSet;
  ASSERT_TRUE(OpenJobDataSet(folder_.path(), dataSet).done());
  dataSet.catalogue.countries[1].selected = true;
  dataSet.catalogue.yearSelected[1] = true;
  dataSet.catalogue.variables[1].selected = true;
  const std::string line = SubsetCommand(dataSet.catalogue, {"end\n", false});
  EXPECT_EQ("# end\\n: its name cannot be given to zem56 subset on a command line", line);
  EXPECT_EQ(0, RunLine(line));
  EXPECT_EQ("# end\\n: its name cannot be given to zem56 convert on a command line",
            ConvertCommand({"in.asc", "end\n", DefaultConversionOptions()}));
}

TEST_F(RepeatCommandsTest, ASubsetThatNoTicksCanSayIsACommentThatWritesNothing) {
  JobDataSet dataSet;
  ASSERT_TRUE(OpenJobDataSet(folder_.path(), dataSet).done());
  Catalogue& catalogue = dataSet.catalogue;
  catalogue.countries[1].code = "ALL";
  catalogue.countries[1].name = "all";
  catalogue.countries[1].selected = true;
  catalogue.yearSelected[1] = true;
  catalogue.variables[1].selected = true;
  const std::string line = SubsetCommand(catalogue, {"no way.txt", false});
  EXPECT_EQ("# 'no way.txt': its ticks cannot be given as zem56 subset -c, -y and -v", line);
  EXPECT_EQ(0, RunLine(line));
}

TEST_F(RepeatCommandsTest, AConvertCommandWritesTheConversionAgain) {
  const std::string input = folder_.Put("in put.asc", data_.Data() + "\r\n    3  \"Land\"\r\n");
  const struct {
    const char* missing;
    const char* quotes;
    const char* separator;  // label and value as the dialogs leave them, "S3" for Spaces 3
  } cases[] = {
      {"\"   .\"", "\"", "S2"},  // the defaults
      {"NA", "Nothing", "Tabs"}, {"", "'", "S3"},    {"it's", "\"\"", "tab"},
      {".", "\xAE", "\\none"},   {"a b", "$x", ";"},
  };
  int n = 0;
  for (const auto& c : cases) {
    ConversionOptions options = DefaultConversionOptions();
    options.labels[kMissingMarker] = options.values[kMissingMarker] = c.missing;
    options.labels[kNameQuotes] = c.quotes;
    options.values[kNameQuotes] = std::string(c.quotes) == "Nothing" ? "" : c.quotes;
    const std::string separator = c.separator;
    options.labels[kSeparator] = separator[0] == 'S' ? "Spaces" : separator;
    options.values[kSeparator] = separator == "Tabs"   ? "\t"
                                 : separator[0] == 'S' ? std::string(separator[1] - '0', ' ')
                                                       : separator;
    const std::string output = "out " + std::to_string(++n) + ".txt";
    const std::string line = ConvertCommand({"in put.asc", output, options});

    TextFile in;
    in.AssignSystemPath(input);
    in.OpenRead();
    TextFile expected;
    expected.AssignSystemPath(folder_.File("expected"));
    expected.Create();
    ConvertLines(in, expected, options);
    expected.Close();
    ASSERT_EQ(0, RunLine(line)) << line;
    EXPECT_EQ(folder_.Get("expected"), folder_.Get(output)) << line;
  }
}

}  // namespace
