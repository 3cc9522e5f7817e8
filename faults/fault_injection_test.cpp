// File faults: a whole subsetting run and a whole conversion run, once without faults to
// count their file operations, then once for every operation N with the N-th one failing.
//
// Each faulty run must either stop with the run-time error of the failed operation or, for
// the openings the program answers on its own screens, take that path and still end
// cleanly. Never a crash, no descriptor left open, the data set untouched, and the output
// file either as it was before the run or an exact prefix of the output of the clean run.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "app/main_menu.h"
#include "console/sys_io.h"
#include "console/text_file.h"
#include "dataset/field_scanner.h"
#include "testing/current_folder.h"
#include "testing/fixture_data_set.h"
#include "testing/open_descriptors.h"
#include "testing/robot_user.h"

namespace {

using sys_io::fault::Call;
using sys_io::fault::Operation;

// A data set large enough that every file is read and written in several buffer loads: 20
// countries, 40 variables and 60 years, with data lines longer than the 255 characters a
// read keeps.
FixtureDataSet FaultDataSet() {
  FixtureDataSet data;
  data.countries = 20;
  data.variables = 40;
  data.years = 60;
  data.firstYear = 1950;
  return data;
}

const std::string kOldOutput = "an older file of that name\r\n";

class FaultInjectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    const FixtureDataSet data = FaultDataSet();
    ASSERT_GT(data.Line(1, 1).size(), kLineWidth);
    index_ = data.Index();
    data_ = data.Data();
  }

  // The data set and an older output file, as every run finds them.
  void Prepare(const std::string& outputName) const {
    PutDataSet(index_, data_);
    PutFile(outputName, kOldOutput);
  }

  // The run-time error that the failure of call `failed` must give: the I/O result of its
  // errno, as a read or a write according to how its file was opened.
  static int ExpectedCode(const std::vector<Call>& trace, std::size_t failed) {
    std::map<int, bool> writing;
    for (std::size_t i = 0; i < failed; ++i) {
      if (trace[i].operation == Operation::kOpen && trace[i].fd >= 0) {
        writing[trace[i].fd] = (trace[i].flags & O_ACCMODE) != O_RDONLY;
      }
    }
    const Call& call = trace[failed];
    const bool forWriting =
        call.operation == Operation::kWrite ||
        (call.operation == Operation::kOpen && (call.flags & O_ACCMODE) != O_RDONLY) ||
        (call.operation == Operation::kClose && writing[call.fd]);
    return io::FromErrno(sys_io::fault::DefaultError(call.operation), forWriting);
  }

  struct Tally {
    long injected = 0;
    long stopped = 0;  // ended with the run-time error of the failed call
    long handled = 0;  // answered on the screen, and the run still ended cleanly
    std::map<Operation, long> byKind;
  };

  // The clean run, then one run for every call of it with that call failing.
  void FailEveryCall(const RobotUser::Plan& plan, Tally& tally) {
    Prepare(plan.outputName);
    const int descriptors = OpenDescriptors();
    sys_io::fault::Reset();
    const RobotRun clean = RunWithRobot(plan, RunMainMenu);
    EXPECT_TRUE(clean.ended && clean.jobDone && !clean.lost) << clean.lostScreen;
    const long calls = sys_io::fault::Count();
    const std::string expected = GetFile(plan.outputName);
    const int cleanYesNo = clean.yesNoAnswers;
    expected_ = expected;
    EXPECT_EQ(descriptors, OpenDescriptors());

    for (long n = 1; n <= calls; ++n) {
      SCOPED_TRACE("failing call " + std::to_string(n) + " of " + std::to_string(calls));
      Prepare(plan.outputName);
      sys_io::fault::Reset();
      sys_io::fault::FailAt(n);
      const RobotRun run = RunWithRobot(plan, RunMainMenu);
      const std::vector<Call>& trace = sys_io::fault::Trace();
      ASSERT_GE(trace.size(), static_cast<std::size_t>(n));
      const std::size_t failed = static_cast<std::size_t>(n - 1);
      ASSERT_TRUE(trace[failed].failed);
      ++tally.injected;
      ++tally.byKind[trace[failed].operation];

      EXPECT_FALSE(run.lost) << run.lostScreen;
      const std::string output = GetFile(plan.outputName);
      if (run.errorCode != 0) {
        ++tally.stopped;
        EXPECT_EQ(ExpectedCode(trace, failed), run.errorCode);
        EXPECT_TRUE(output == kOldOutput || expected.compare(0, output.size(), output) == 0)
            << "the output is neither the old file nor a prefix: " << output.size() << " bytes";
      } else {
        ++tally.handled;
        const Call& call = trace[failed];
        ASSERT_EQ(Operation::kOpen, call.operation);
        EXPECT_TRUE(run.ended && run.jobDone);
        EXPECT_EQ(expected, output);
        // The data set's files are answered with a message, the prompted files with "Try
        // again? (y/n)"; only the look for an existing output file passes without a word.
        const bool creating = (call.flags & O_CREAT) != 0;
        if (call.path == "zem56.asc" && plan.job == RobotUser::Job::kSubset) {
          ASSERT_EQ(1u, run.messages.size());
          EXPECT_NE(std::string::npos, run.messages[0].find("ZEM56.ASC missing or unreadable."));
        } else if (call.path == "ZEM56.IDX") {
          ASSERT_EQ(1u, run.messages.size());
          EXPECT_NE(std::string::npos, run.messages[0].find("ZEM56.IDX missing or unreadable."));
        } else if (creating) {
          EXPECT_TRUE(run.messages.empty());
          EXPECT_EQ(cleanYesNo + 2, run.yesNoAnswers);  // "Try again?", "Overwrite it?" again
        } else if (call.path == plan.inputName) {
          EXPECT_TRUE(run.messages.empty());
          EXPECT_EQ(cleanYesNo + 1, run.yesNoAnswers);  // "Try again?"
        } else {
          // The look for an existing output file: the file is there all the same, so
          // "Overwrite it?" is still asked.
          EXPECT_EQ(plan.outputName, call.path);
          EXPECT_EQ(cleanYesNo, run.yesNoAnswers);
        }
      }
      EXPECT_EQ(index_, GetFile("ZEM56.IDX"));
      EXPECT_EQ(data_, GetFile("zem56.asc"));
      EXPECT_EQ(descriptors, OpenDescriptors());
      if (HasFailure()) return;
    }
    // The fixture is meant to exercise every kind of call, and several buffer loads.
    for (const Operation kind :
         {Operation::kOpen, Operation::kRead, Operation::kWrite, Operation::kClose}) {
      EXPECT_GT(tally.byKind[kind], 0);
    }
    EXPECT_GT(tally.byKind[Operation::kWrite], 1);
  }

  static void Report(const char* what, Tally& tally) {
    std::printf(
        "%s: %ld faults injected (open %ld, read %ld, write %ld, close %ld); "
        "%ld stopped with the operation's run-time error, %ld answered on the screen; "
        "%ld survived\n",
        what, tally.injected, tally.byKind[Operation::kOpen], tally.byKind[Operation::kRead],
        tally.byKind[Operation::kWrite], tally.byKind[Operation::kClose], tally.stopped,
        tally.handled, tally.stopped + tally.handled);
  }

  CurrentScratchFolder scratch_;
  std::string index_;
  std::string data_;
  std::string expected_;  // the clean run's output
};

bool CountryWanted(std::string_view label) {
  for (const char* code : {"C02", "C05", "C07", "C10", "C11", "C13", "C16", "C19"}) {
    if (label.substr(0, 3) == code) return true;
  }
  return false;
}
bool YearWanted(std::string_view label) {
  return label != "1951" && label != "1970" && label != "2009";
}
bool VariableWanted(std::string_view label) {
  return label != "V02" && label != "V17" && label != "V40";
}

TEST_F(FaultInjectionTest, EveryFileOperationOfASubsettingRunFails) {
  RobotUser::Plan plan;
  plan.job = RobotUser::Job::kSubset;
  plan.wantCountry = CountryWanted;
  plan.wantYear = YearWanted;
  plan.wantVariable = VariableWanted;
  plan.outputName = "subset.txt";
  Tally tally;
  FailEveryCall(plan, tally);
  // The header and 8 countries times 57 years, larger than one write buffer.
  EXPECT_EQ(1 + 8 * 57, std::count(expected_.begin(), expected_.end(), '\n'));
  EXPECT_GT(expected_.size(), TextFile::kBufferSize);
  Report("subsetting run", tally);
}

TEST_F(FaultInjectionTest, EveryFileOperationOfAConversionRunFails) {
  RobotUser::Plan plan;
  plan.job = RobotUser::Job::kConvert;
  plan.inputName = "zem56.asc";
  plan.outputName = "converted.txt";
  Tally tally;
  FailEveryCall(plan, tally);
  EXPECT_EQ(FaultDataSet().countries * FaultDataSet().years, std::count(expected_.begin(), expected_.end(), '\n'));
  EXPECT_GT(expected_.size(), 3 * TextFile::kBufferSize);
  Report("conversion run", tally);
}

}  // namespace
