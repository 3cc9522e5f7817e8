// File faults: a whole subsetting run and a whole conversion run on the recording file
// system, once without faults to count their file operations, then once for every operation
// N with the N-th one failing (on top of a failure of its own, for the failure paths).
//
// Each faulty run must either stop with the run-time error of the failed operation or, for
// the openings the program answers on its own screens, take that path and still end
// cleanly. Never a crash, no descriptor left open, the data set untouched, and the output
// file either as it was before the run or whole lines of the output of the clean run (an
// exact prefix, where the system refuses the cut).
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "app/main_menu.h"
#include "dataset/field_scanner.h"
#include "files/recording_file_system.h"
#include "testing/current_folder.h"
#include "testing/fixture_data_set.h"
#include "testing/open_descriptors.h"
#include "testing/robot_user.h"
#include "text/text_file.h"

namespace {

using file_system::recording::Call;
using file_system::recording::Operation;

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

// How the runs of a plan differ from a plain run.
struct Variant {
  // Failures every run has, for the failure paths (the cut after a failed write).
  std::vector<std::pair<Operation, long>> alwaysFailing;
  // The data set under names in other letter case, so that it is looked for in the folder.
  bool otherCase = false;
};

// The kinds of call whose failure the screens may pass over quietly, going on without the
// answer: whether two names are one file, whether a name is a folder, reads waiting again.
bool ALook(Operation kind) {
  return kind == Operation::kStat || kind == Operation::kFStat || kind == Operation::kSetBlocking;
}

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
  void Prepare(const std::string& outputName, const Variant& variant) const {
    if (variant.otherCase) {
      PutFile(kOtherData, data_);
      PutFile(kOtherIndex, index_);
    } else {
      PutDataSet(index_, data_);
    }
    PutFile(outputName, kOldOutput);
  }

  // The run-time error that the failure of call `failed` must give: the I/O result of its
  // errno, as a read or a write according to how its file was opened.
  static int ExpectedCode(const std::vector<Call>& record, std::size_t failed) {
    std::map<int, bool> writing;
    for (std::size_t i = 0; i < failed; ++i) {
      if (record[i].operation == Operation::kOpen && record[i].fd >= 0) {
        writing[record[i].fd] = (record[i].flags & O_ACCMODE) != O_RDONLY;
      }
    }
    const Call& call = record[failed];
    const bool forWriting =
        call.operation == Operation::kWrite ||
        (call.operation == Operation::kOpen && (call.flags & O_ACCMODE) != O_RDONLY) ||
        (call.operation == Operation::kClose && writing[call.fd]);
    return io::FromErrno(file_system::recording::DefaultError(call.operation), forWriting);
  }

  struct Tally {
    long injected = 0;
    long stopped = 0;  // ended with the run-time error of a failed call
    long handled = 0;  // answered on the screen, or passed over, and the run still ended cleanly
    std::map<Operation, long> byKind;
  };

  static void Arm(const Variant& variant) {
    file_system::recording::Reset();
    for (const auto& [kind, n] : variant.alwaysFailing) file_system::recording::FailAt(kind, n);
  }

  // The clean run, then one run for every call of the variant's run with that call failing.
  void FailEveryCall(const RobotUser::Plan& plan, Tally& tally, const Variant& variant = {}) {
    Prepare(plan.outputName, variant);
    const int descriptors = OpenDescriptors();
    file_system::recording::Reset();
    const RobotRun clean = RunWithRobot(plan, RunMainMenu);
    EXPECT_TRUE(clean.ended && clean.jobDone && !clean.lost) << clean.lostScreen;
    const std::string expected = GetFile(plan.outputName);
    const int cleanYesNo = clean.yesNoAnswers;
    expected_ = expected;
    Prepare(plan.outputName, variant);
    Arm(variant);
    RunWithRobot(plan, RunMainMenu);
    const long calls = file_system::recording::Count();
    EXPECT_EQ(descriptors, OpenDescriptors());

    for (long n = 1; n <= calls; ++n) {
      SCOPED_TRACE("failing call " + std::to_string(n) + " of " + std::to_string(calls));
      Prepare(plan.outputName, variant);
      Arm(variant);
      file_system::recording::FailAt(n);
      const RobotRun run = RunWithRobot(plan, RunMainMenu);
      const std::vector<Call>& record = file_system::recording::Record();
      ASSERT_GE(record.size(), static_cast<std::size_t>(n));
      const std::size_t failed = static_cast<std::size_t>(n - 1);
      if (!record[failed].failed) continue;  // one of the variant's own failures
      const Call& call = record[failed];
      SCOPED_TRACE(std::string(file_system::recording::NameOf(call.operation)) + " of \"" +
                   file_system::recording::PathOf(record, failed) + "\"");
      ++tally.injected;
      ++tally.byKind[call.operation];

      EXPECT_FALSE(run.lost) << run.lostScreen;
      const std::string output = GetFile(plan.outputName);
      if (run.errorCode != 0) {
        ++tally.stopped;
        std::set<int> codes;
        for (std::size_t i = 0; i < record.size(); ++i) {
          if (record[i].failed) codes.insert(ExpectedCode(record, i));
        }
        EXPECT_EQ(1u, codes.count(run.errorCode)) << run.errorCode;
        EXPECT_TRUE(output == kOldOutput || expected.compare(0, output.size(), output) == 0)
            << "the output is neither the old file nor a prefix: " << output.size() << " bytes";
        if (!file_system::recording::AfterAFailedWrite(record, failed)) {
          EXPECT_TRUE(output.empty() || output.size() < 2 ||
                      output.compare(output.size() - 2, 2, "\r\n") == 0)
              << "whole lines: " << output.size() << " bytes";
        }
      } else if (ALook(call.operation)) {
        ++tally.handled;
        EXPECT_TRUE(run.ended && run.jobDone);
        EXPECT_TRUE(expected == output);
        EXPECT_EQ(cleanYesNo, run.yesNoAnswers);
      } else if (call.operation == Operation::kListFolder) {
        // The data set's files are not found under their names in any letter case, until
        // the next look finds them.
        ++tally.handled;
        EXPECT_TRUE(run.ended && run.jobDone);
        ASSERT_EQ(1u, run.messages.size());
        EXPECT_NE(std::string::npos, run.messages[0].find("missing or unreadable."));
        EXPECT_TRUE(expected == output);
      } else {
        ++tally.handled;
        ASSERT_EQ(Operation::kOpen, call.operation);
        EXPECT_TRUE(run.ended && run.jobDone);
        EXPECT_TRUE(expected == output);
        // The data set's files are answered with a message, the prompted files with "Try
        // again? (y/n)"; only the look for an existing output file passes without a word, and
        // the opening of a data set's file under the name as written, which is not there.
        const bool creating = (call.flags & O_CREAT) != 0;
        // Under other names the data set's files are answered as under their own.
        std::string path = call.path;
        if (variant.otherCase && path == kOtherData) path = "zem56.asc";
        if (variant.otherCase && path == kOtherIndex) path = "ZEM56.IDX";
        if (variant.otherCase && path == call.path &&
            (path == "zem56.asc" || path == "ZEM56.IDX")) {
          EXPECT_TRUE(run.messages.empty());
        } else if (path == "zem56.asc" && plan.job == RobotUser::Job::kSubset) {
          ASSERT_EQ(1u, run.messages.size());
          EXPECT_NE(std::string::npos, run.messages[0].find("ZEM56.ASC missing or unreadable."));
        } else if (path == "ZEM56.IDX") {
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
      EXPECT_EQ(index_, GetFile(variant.otherCase ? kOtherIndex : "ZEM56.IDX"));
      EXPECT_EQ(data_, GetFile(variant.otherCase ? kOtherData : "zem56.asc"));
      EXPECT_EQ(descriptors, OpenDescriptors());
      if (HasFailure()) return;
    }
  }

  // Every kind of call in kinds was made to fail at least once.
  static void ExpectReached(const Tally& tally, std::initializer_list<Operation> kinds) {
    for (const Operation kind : kinds) {
      EXPECT_GT(tally.byKind.count(kind), 0u) << file_system::recording::NameOf(kind);
    }
  }

  static void Report(const char* what, const Tally& tally) {
    std::string kinds;
    for (const auto& [kind, count] : tally.byKind) {
      kinds += std::string(kinds.empty() ? "" : ", ") + file_system::recording::NameOf(kind) + " " +
               std::to_string(count);
    }
    std::printf(
        "%s: %ld faults injected (%s); %ld stopped with a failed operation's run-time error, "
        "%ld answered on the screen or passed over; %ld survived\n",
        what, tally.injected, kinds.c_str(), tally.stopped, tally.handled,
        tally.stopped + tally.handled);
  }

  static constexpr const char* kOtherData = "ZEM56.ASC";
  static constexpr const char* kOtherIndex = "zem56.idx";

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

RobotUser::Plan SubsettingPlan() {
  RobotUser::Plan plan;
  plan.job = RobotUser::Job::kSubset;
  plan.wantCountry = CountryWanted;
  plan.wantYear = YearWanted;
  plan.wantVariable = VariableWanted;
  plan.outputName = "subset.txt";
  return plan;
}

RobotUser::Plan ConversionPlan() {
  RobotUser::Plan plan;
  plan.job = RobotUser::Job::kConvert;
  plan.inputName = "zem56.asc";
  plan.outputName = "converted.txt";
  return plan;
}

TEST_F(FaultInjectionTest, EveryFileOperationOfASubsettingRunFails) {
  Tally tally;
  FailEveryCall(SubsettingPlan(), tally);
  // The header and 8 countries times 57 years, larger than one write buffer.
  EXPECT_EQ(1 + 8 * 57, std::count(expected_.begin(), expected_.end(), '\n'));
  EXPECT_GT(expected_.size(), TextFile::kBufferSize);
  ExpectReached(tally, {Operation::kOpen, Operation::kRead, Operation::kWrite, Operation::kClose,
                        Operation::kStat, Operation::kFStat, Operation::kSetBlocking});
  EXPECT_GT(tally.byKind[Operation::kWrite], 1);
  Report("subsetting run", tally);
}

TEST_F(FaultInjectionTest, EveryFileOperationOfAConversionRunFails) {
  Tally tally;
  FailEveryCall(ConversionPlan(), tally);
  EXPECT_EQ(FaultDataSet().countries * FaultDataSet().years,
            std::count(expected_.begin(), expected_.end(), '\n'));
  EXPECT_GT(expected_.size(), 3 * TextFile::kBufferSize);
  ExpectReached(tally, {Operation::kOpen, Operation::kRead, Operation::kWrite, Operation::kClose,
                        Operation::kStat, Operation::kFStat, Operation::kSetBlocking});
  EXPECT_GT(tally.byKind[Operation::kWrite], 1);
  Report("conversion run", tally);
}

// After a write that failed part-way, the cut back to whole lines fails in its turn: the
// run-time error of the write still stops the program.
TEST_F(FaultInjectionTest, EveryFileOperationAfterAFailedWriteFails) {
  Tally tally;
  FailEveryCall(ConversionPlan(), tally, Variant{{{Operation::kWrite, 2}}, false});
  ExpectReached(tally,
                {Operation::kFStat, Operation::kSeek, Operation::kTruncate, Operation::kClose});
  Report("conversion run after a failed write", tally);
}

// The data set under names in other letter case, found through the folder's listing.
TEST_F(FaultInjectionTest, EveryFileOperationOfARunOnADataSetInOtherLetterCaseFails) {
  Tally tally;
  FailEveryCall(SubsettingPlan(), tally, Variant{{}, true});
  ExpectReached(tally, {Operation::kListFolder});
  Report("subsetting run on a data set in other letter case", tally);
}

}  // namespace
