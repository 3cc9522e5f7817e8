// The jobs on several threads against their own loop: every job, format and setting, over
// inputs whose lines sit awkwardly for pieces (a Ctrl-Z mark, lines of 255 characters and
// longer than any piece, a last line without its line end, empty lines, CR without LF, LF
// alone, a bad line for a table), run as the built program to standard output and to -o.
// Cut into pieces of one byte and more, the output, the message and the status are byte for
// byte those of the job's own loop, which the other tests hold to the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "testing/fixture_data_set.h"
#include "testing/job_threads.h"
#include "testing/run_program.h"
#include "testing/scratch_folder.h"

namespace {

const FixtureDataSet kData{6, 9, 7, 1990};

std::string Lines(int from, int to, const char* end = "\r\n") {
  std::string lines;
  for (int k = from; k <= to; ++k)
    lines += kData.Line((k - 1) / kData.years + 1, (k - 1) % kData.years + 1) + end;
  return lines;
}

// Files in the data line layout, by name.
struct Input {
  const char* name;
  std::string text;
};

std::vector<Input> Inputs() {
  const std::string line = kData.Line(2, 3);
  const std::string header = "\"Line\"\t\"Country\"\t\"Year\"\t\"V01   \"\t\"V02   \"\r\n";
  return {
      {"plain.asc", kData.Data()},
      // Nothing after the mark is read.
      {"ctrlz.asc", Lines(1, 20) + line.substr(0, 17) + '\x1a' + line + "\r\n" + Lines(1, 9)},
      {"long.asc", Lines(1, 5) + line + std::string(255 - line.size(), '7') + "\r\n" + line +
                       std::string(256 - line.size(), ' ') + "9\r\n" + line +
                       std::string(70000, '5') + "\r\n" + Lines(6, 12) + line +
                       std::string(5000, ' ') + " 8\r\n" + Lines(13, 20)},
      // An LF far into a line longer than a piece: the line holds it all the same.
      {"long-lf.asc", Lines(1, 5) + line + std::string(300, ' ') + "\n" + std::string(70000, '5') +
                          "\r\n" + Lines(6, 12)},
      {"open-end.asc", Lines(1, 30) + line},
      {"empty-lines.asc", "\r\n\r\n" + Lines(1, 10) + "\r\n\r\n\r\n" + Lines(11, 20) + "\r\n"},
      // A CR alone ends a line, and the LF after a CR LF begins the next one.
      {"cr-alone.asc",
       Lines(1, 10, "\r") + Lines(11, 15) + "\n" + line + "\r\n\n\r" + Lines(16, 20) + "\r"},
      {"lf-alone.asc", Lines(1, 10, "\n") + "\r\n" + Lines(11, 20)},
      {"header.asc", header + Lines(1, 40)},
      // A table refuses line 23: its number is counted across the pieces.
      {"bad-line.asc", Lines(1, 22) + "  99  \"Country 9\"\r\n" + Lines(23, 40)},
      {"tab.asc", Lines(1, 33) + line + "\t1\r\n" + Lines(34, 40)},
  };
}

const std::vector<std::vector<std::string>> kConversions = {
    {"convert"},
    {"convert", "--separator", ",", "--missing", "NA", "--quotes", "none"},
    {"convert", "--separator", "spaces=7", "--missing", "missing", "--quotes", "<<"},
    {"convert", "--format", "csv"},
    {"convert", "--format", "tsv", "--crlf", "--missing", "NA"},
    {"convert", "--format", "csv", "--no-header"},
};

const std::vector<std::vector<std::string>> kSubsets = {
    {"subset", "-c", "all", "-y", "all", "-v", "all"},
    {"subset", "-c", "all", "-y", "1991-1993,1995", "-v", "V01,V03,V06,V08", "--header"},
    {"subset", "-c", "C02,C05", "-y", "all", "-v", "V09"},
    {"subset", "-c", "all", "-y", "all", "-v", "all", "--format", "csv"},
    {"subset", "-c", "all", "-y", "all", "-v", "V02,V04", "--format", "tsv", "--crlf", "--missing",
     "NA"},
};

class ThreadedJobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    for (const Input& input : Inputs()) dir_.Put(input.name, input.text);
  }

  // Runs the job each way and compares every run with the job's own loop; with output, to
  // -o FILE too.
  void ExpectEveryWayAlike(std::vector<std::string> args, const std::string& folder) {
    std::string command;
    for (const std::string& arg : args) command += arg + " ";
    SCOPED_TRACE(command);
    ProgramRun alone;
    std::string aloneFile;
    for (const JobThreads& way : kEveryWayOfCutting) {
      SCOPED_TRACE(way.name);
      const ScopedJobThreads threads(way);
      const ProgramRun run = RunProgram(args, folder);
      std::vector<std::string> toFile = args;
      toFile.insert(toFile.end(), {"-o", dir_.File("out.txt")});
      dir_.Put("out.txt", "as it was\r\n");
      const ProgramRun filed = RunProgram(toFile, folder);
      const std::string file = dir_.Get("out.txt");
      if (&way == &kEveryWayOfCutting[0]) {
        alone = run;
        aloneFile = file;
        continue;
      }
      EXPECT_EQ(alone.status, run.status);
      EXPECT_EQ(alone.err, run.err);
      EXPECT_TRUE(alone.out == run.out) << run.out.size() << " bytes, not " << alone.out.size();
      EXPECT_EQ(alone.status, filed.status);
      EXPECT_EQ(alone.err, filed.err);
      EXPECT_TRUE(aloneFile == file) << file.size() << " bytes, not " << aloneFile.size();
    }
  }

  ScratchFolder dir_;
};

// One input at a time, so that the inputs run side by side.
class ThreadedJobsOnInputTest : public ThreadedJobsTest,
                                public ::testing::WithParamInterface<std::size_t> {
 protected:
  const Input& input() const { return inputs_[GetParam()]; }

 private:
  std::vector<Input> inputs_ = Inputs();
};

// Also as the data file of a data set, whose index then names the columns of a table that has
// no header line of its own, so that every line must hold a value for each variable.
TEST_P(ThreadedJobsOnInputTest, ConversionsWriteWhatTheirOwnLoopWrites) {
  const std::string indexed = dir_.File("indexed");
  std::filesystem::create_directory(indexed);
  PutDataSet(kData.Index(), input().text, indexed);
  for (const auto& [folder, name] : {std::pair{dir_.path(), std::string(input().name)},
                                     std::pair{indexed, std::string("zem56.asc")}}) {
    for (std::vector<std::string> args : kConversions) {
      args.push_back(name);
      ExpectEveryWayAlike(args, folder);
    }
  }
}

// The data file of the input's shape: the subset reads lines by their place in the file, and
// lines that are missing (after a Ctrl-Z, or at an early end) come out empty.
TEST_P(ThreadedJobsOnInputTest, SubsetsWriteWhatTheirOwnLoopWrites) {
  const std::string folder = dir_.File("data");
  std::filesystem::create_directory(folder);
  PutDataSet(kData.Index(), input().text, folder);
  for (const std::vector<std::string>& args : kSubsets) ExpectEveryWayAlike(args, folder);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ThreadedJobsOnInputTest,
                         ::testing::Range(std::size_t{0}, Inputs().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                           std::string name = Inputs()[param.param].name;
                           name = name.substr(0, name.find('.'));
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

// Standard input, which is no regular file, goes the same way.
TEST_F(ThreadedJobsTest, AConversionOfStandardInput) {
  const std::string input = dir_.File("long.asc");
  ProgramRun alone;
  for (const JobThreads& way : kEveryWayOfCutting) {
    SCOPED_TRACE(way.name);
    const ScopedJobThreads threads(way);
    const ProgramRun run = RunProgram({"convert", "--format", "csv", "-"}, dir_.path(), input);
    ASSERT_EQ(0, run.status) << run.err;
    if (&way == &kEveryWayOfCutting[0]) alone = run;
    EXPECT_TRUE(alone.out == run.out);
  }
}

}  // namespace
