// Nothing half-written: every job, writing with -o and to standard output, once on the
// recording file system without faults to count its file operations, then once for every
// operation N with the N-th one failing (on top of a failure of its own for the runs that
// take the failure path).
//
// The promises that hold: a job that fails leaves FILE as it was, one to standard output
// whole lines only (an exact prefix where the system refuses the cut); a job that ends well
// writes the whole output, and only lookups may fail without being reported; no temporary
// file, descriptor or changed data set stays behind; an I/O failure is one line with the
// file's name and the system's reason, bad input is status 2 and comes from the look for an
// input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "files/recording_file_system.h"
#include "testing/current_folder.h"
#include "testing/file_bytes.h"
#include "testing/fixture_data_set.h"
#include "testing/job_threads.h"
#include "testing/open_descriptors.h"
#include "testing/run_in_process.h"
#include "text/text_file.h"

namespace {

namespace recording = file_system::recording;
using recording::Call;
using recording::Operation;

// About 160 KB: every file takes several buffer loads.
const FixtureDataSet kData{20, 30, 40, 1950};

const std::string kOldOutput = "an older file of that name\r\n";

// A standard stream (1 or 2) into a file for the life of the object.
class CaughtStream {
 public:
  CaughtStream(int fd, const char* file) : fd_(fd), saved_(dup(fd)) {
    std::fflush(nullptr);
    const int opened = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(opened, fd);
    close(opened);
  }
  ~CaughtStream() { Restore(); }
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(nullptr);
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
  }

 private:
  int fd_;
  int saved_;
};

std::set<std::string> FolderNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

bool IsTemporary(const std::string& path) { return path.find(".zem56-") != std::string::npos; }

// Whether the descriptor the call at index works on is one of a folder on the output's way,
// opened within the folder before it.
bool OpenedAt(const std::vector<Call>& record, std::size_t index) {
  for (std::size_t i = index; i-- > 0;) {
    if (record[i].fd != record[index].fd) continue;
    if (record[i].operation == Operation::kClose) return false;
    if (record[i].operation == Operation::kOpenAt) return true;
    if (record[i].operation == Operation::kOpen) return false;
  }
  return false;
}

// The calls whose failure a job must report: those that make, open, read, write, close (but
// a file only read, which loses nothing) or rename a file. Looks (stat, access, a link, the
// name limit, a listing) may fail quietly where the job can go on without their answer.
bool MustBeReported(const std::vector<Call>& record, std::size_t index) {
  if (record[index].operation == Operation::kClose) {
    for (std::size_t i = index; i-- > 0;) {
      const bool opened =
          record[i].operation == Operation::kOpen || record[i].operation == Operation::kOpenAt;
      if (record[i].fd == record[index].fd && opened) {
        return (record[i].flags & O_ACCMODE) != O_RDONLY;
      }
    }
  }
  switch (record[index].operation) {
    case Operation::kOpen:
    case Operation::kOpenAt:
    case Operation::kMakeTemporary:
    case Operation::kDuplicate:
    case Operation::kRead:
    case Operation::kWrite:
    case Operation::kClose:
    case Operation::kChangeMode:
    case Operation::kRename:
      return true;
    default:
      return false;
  }
}

struct JobCase {
  const char* what;
  std::vector<std::string> args;
  bool toStandardOutput;
  // Failures every run of the case has, for the failure paths.
  std::vector<std::pair<Operation, long>> alwaysFailing;
  // The files whose failed opening the job may pass over.
  std::set<std::string> harmless;
  // A data set in folder data/ under these names, instead of the current folder's.
  std::vector<std::string> dataSetNames;
  // -o names link.asc, a symbolic link to out.asc.
  bool throughLink = false;
  // -o names here/out.asc, here a symbolic link to the current folder.
  bool throughLinkedFolder = false;

  // The output as -o names it.
  std::string output() const {
    return throughLink ? "link.asc" : throughLinkedFolder ? "here/out.asc" : "out.asc";
  }
};

class HalfWrittenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    kData.Write();
    PutFile("in.asc", kData.Data());
  }

  // Runs the job with the failures armed; gives its status, and its first line on standard
  // error into message.
  int Run(const JobCase& job, std::string& message) {
    PutFile("out.asc", job.toStandardOutput ? "" : kOldOutput);
    int status = 0;
    {
      CaughtStream errors(2, "errors.txt");
      if (job.toStandardOutput) {
        CaughtStream output(1, "out.asc");
        status = RunInProcess(RunCommandLine, job.args);
      } else {
        status = RunInProcess(RunCommandLine, job.args);
      }
    }
    const std::string text = GetFile("errors.txt");
    std::remove("errors.txt");
    message = text.substr(0, text.find('\n'));
    return status;
  }

  void Arm(const JobCase& job) {
    recording::Reset();
    for (const auto& [kind, n] : job.alwaysFailing) recording::FailAt(kind, n);
  }

  void FailEveryCall(const JobCase& job) {
    SCOPED_TRACE(job.what);
    if (!job.dataSetNames.empty()) {
      std::filesystem::create_directory("data");
      PutFile("data/" + job.dataSetNames[0], kData.Data());
      PutFile("data/" + job.dataSetNames[1], kData.Index());
    }
    if (job.throughLink) {
      std::filesystem::remove("link.asc");
      std::filesystem::create_symlink("out.asc", "link.asc");
    }
    if (job.throughLinkedFolder) {
      std::filesystem::remove("here");
      std::filesystem::create_directory_symlink(".", "here");
    }
    std::string message;
    recording::Reset();
    ASSERT_EQ(0, Run(job, message)) << message;
    const std::string whole = GetFile("out.asc");
    ASSERT_NE(kOldOutput, whole);
    Arm(job);
    Run(job, message);
    const long calls = recording::Count();
    const std::set<std::string> names = FolderNames();
    const int descriptors = OpenDescriptors();

    for (long n = 1; n <= calls; ++n) {
      SCOPED_TRACE("failing call " + std::to_string(n) + " of " + std::to_string(calls));
      Arm(job);
      recording::FailAt(n);
      const int status = Run(job, message);
      const std::vector<Call>& record = recording::Record();
      const std::size_t failed = static_cast<std::size_t>(n - 1);
      if (record.size() <= failed && !job.alwaysFailing.empty()) {
        // After a failure that every run has, a reading on a thread of its own goes on for as
        // many reads as it makes before it hears of it: this run ended before call n. It ends
        // as every run with that failure does.
        EXPECT_EQ(1, status) << message;
        if (!job.toStandardOutput) {
          EXPECT_TRUE(kOldOutput == GetFile("out.asc"));
        }
        EXPECT_EQ(names, FolderNames()) << "no temporary file left";
        EXPECT_EQ(descriptors, OpenDescriptors());
        continue;
      }
      ASSERT_GT(record.size(), failed);
      ASSERT_TRUE(record[failed].failed);
      const Operation kind = record[failed].operation;
      const std::string path = recording::PathOf(record, failed);
      ++reached_[kind];
      SCOPED_TRACE(std::string(recording::NameOf(kind)) + " of \"" + path + "\"");

      const std::string output = GetFile("out.asc");
      if (status == 0) {
        EXPECT_TRUE(!MustBeReported(record, failed) || job.harmless.count(path) > 0)
            << "the failure went unnoticed";
        EXPECT_TRUE(whole == output) << output.size() << " of " << whole.size() << " bytes";
      } else if (!job.toStandardOutput) {
        EXPECT_TRUE(kOldOutput == output) << message;
      } else {
        // All of it, where only the last close failed.
        EXPECT_TRUE(whole.compare(0, output.size(), output) == 0) << "an exact prefix";
        if (!recording::AfterAFailedWrite(record, failed)) {
          EXPECT_TRUE(output.empty() || output.back() == '\n') << "whole lines";
        }
      }
      if (status == 1) ExpectReported(record, message, job.output());
      if (status == 2) {
        EXPECT_TRUE(kind == Operation::kOpen || kind == Operation::kStat ||
                    kind == Operation::kListFolder)
            << message;
      }
      EXPECT_TRUE(status == 0 || status == 1 || status == 2) << status;
      std::set<std::string> left = FolderNames();
      if (kind == Operation::kUnlink) {
        // The system refused to remove the temporary file: it is all that stays.
        EXPECT_TRUE(IsTemporary(path));
        std::remove(path.c_str());
        left = FolderNames();
      }
      EXPECT_EQ(names, left) << "no temporary file left";
      EXPECT_EQ(kData.Index(), GetFile("ZEM56.IDX"));
      EXPECT_EQ(kData.Data(), GetFile("zem56.asc"));
      EXPECT_EQ(descriptors, OpenDescriptors());
      if (HasFailure()) return;
    }
  }

  // One line naming the file of a failed call, with the system's reason for its failure.
  // output: the output as the job was told to name it.
  static void ExpectReported(const std::vector<Call>& record, const std::string& message,
                             const std::string& output) {
    std::vector<std::string> reports;
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (!record[i].failed) continue;
      const std::string path = recording::PathOf(record, i);
      // The output's folder, walked to and opened to make the temporary file in, is named as
      // the output, and so are the looks at the folders on the way.
      const Operation kind = record[i].operation;
      const bool outputsFolder = kind == Operation::kOpenAt || kind == Operation::kLinkStatAt ||
                                 kind == Operation::kReadLinkAt ||
                                 (kind == Operation::kFStat && OpenedAt(record, i));
      const std::string named = IsTemporary(path) || outputsFolder ? output
                                : path.empty()                     ? "standard output"
                                                                   : path;
      reports.push_back(": " + named + ": " +
                        std::strerror(recording::DefaultError(record[i].operation)));
    }
    bool found = false;
    for (const std::string& report : reports) {
      const std::size_t at = message.find(report);
      found = found || (at != std::string::npos && at + report.size() == message.size());
    }
    EXPECT_TRUE(found) << message;
  }

  CurrentScratchFolder scratch_;
  static std::map<Operation, long> reached_;
};

std::map<Operation, long> HalfWrittenTest::reached_;

const std::vector<std::string> kSubset = {"subset",    "-c", "all", "-y",
                                          "1950-1980", "-v", "all", "--header"};
const std::vector<std::string> kConvert = {"convert",   "--separator", ",",
                                           "--missing", "NA",          "in.asc"};

std::vector<std::string> WithOutput(std::vector<std::string> args) {
  args.push_back("-o");
  args.push_back("out.asc");
  return args;
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The tables go through the same output.
const std::vector<std::string> kSubsetTable = {"subset", "-c",  "all",      "-y", "1950-1980",
                                               "-v",     "all", "--format", "csv"};
const std::vector<std::string> kConvertTable = {"convert",   "--format", "tsv",
                                                "--missing", "NA",       "in.asc"};

// The conversion's look for the data set's files, which the output must not replace, may fail:
// the output is none of them all the same.
const std::set<std::string> kDataSetLooks = {"zem56.asc", "ZEM56.IDX"};

// Running out of descriptors is no missing file: every job reports a failed read (status 1) of
// the input it could not open, not bad input.
TEST_F(HalfWrittenTest, AnInputThatCannotBeOpenedForWantOfDescriptorsIsAFailedRead) {
  const std::pair<JobCase, const char*> cases[] = {
      {{"subset -o", WithOutput(kSubset), false, {}, {}, {}}, "zem56.asc"},
      {{"list", {"list", "countries"}, true, {}, {}, {}}, "zem56.asc"},
      {{"convert -o", WithOutput(kConvert), false, {}, {}, {}}, "in.asc"},
      {{"convert as a table", kConvertTable, true, {}, {}, {}}, "in.asc"},
  };
  for (const auto& [job, file] : cases) {
    SCOPED_TRACE(job.what);
    recording::Reset();
    recording::FailAt(Operation::kOpen, 1, EMFILE);
    std::string message;
    EXPECT_EQ(1, Run(job, message)) << message;
    EXPECT_EQ(": " + std::string(file) + ": Too many open files", message.substr(message.find(':')))
        << message;
    if (!job.toStandardOutput) {
      EXPECT_EQ(kOldOutput, GetFile("out.asc"));
    }
  }
}

TEST_F(HalfWrittenTest, EveryFileOperationOfEveryJobFails) {
  const JobCase cases[] = {
      {"subset -o", WithOutput(kSubset), false, {}, {}, {}},
      {"convert -o", WithOutput(kConvert), false, {}, kDataSetLooks, {}},
      {"list", {"list", "countries"}, true, {}, {}, {}},
      {"subset as csv -o", WithOutput(kSubsetTable), false, {}, {}, {}},
      {"convert as tsv -o", WithOutput(kConvertTable), false, {}, kDataSetLooks, {}},
      {"subset to standard output", kSubset, true, {}, {}, {}},
      {"convert to standard output", kConvert, true, {}, kDataSetLooks, {}},
      {"subset -o after its second write failed",
       WithOutput(kSubset),
       false,
       {{Operation::kWrite, 2}},
       {},
       {}},
      {"convert to standard output after its second write failed",
       kConvert,
       true,
       {{Operation::kWrite, 2}},
       kDataSetLooks,
       {}},
      {"subset -o through a symbolic link",
       With(kSubset, {"-o", "link.asc"}),
       false,
       {},
       {},
       {},
       true},
      {"subset -o through a linked folder",
       With(kSubset, {"-o", "here/out.asc"}),
       false,
       {},
       {},
       {},
       false,
       true},
      {"subset -o from a data set in other letter case",
       With(WithOutput(kSubset), {"-d", "data"}),
       false,
       {},
       // The names as written, which are not there: their opening fails in any case.
       {"data/zem56.asc", "data/ZEM56.IDX"},
       {"ZEM56.ASC", "zem56.idx"}},
      // An output that grows large enough for its blocks to be taken ahead of the writes.
      {"convert -o of a long file",
       {"convert", "long.asc", "-o", "out.asc"},
       false,
       {},
       kDataSetLooks,
       {}},
  };
  std::string longFile;
  while (longFile.size() < TextFile::kReserveFrom + 2 * TextFile::kBufferSize) {
    longFile += kData.Data();
  }
  PutFile("long.asc", longFile);
  // On the job's own loop, and on threads with pieces of a few lines.
  for (const JobThreads& way : {kOneThread, kThreadsOnSmallPieces}) {
    SCOPED_TRACE(way.name);
    const ScopedJobThreads threads(way);
    for (const JobCase& job : cases) {
      FailEveryCall(job);
      if (HasFailure()) return;
    }
  }
  // Blocks are taken ahead only on a file system where that pays.
  bool reserves = false;
  {
    TextFile probe;
    probe.AdoptForWriting(open("probe.asc", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644),
                          "probe.asc");
    probe.ReserveAhead();
    reserves = probe.reservingAhead();
  }
  std::remove("probe.asc");
  for (const Operation kind : recording::kEveryOperation) {
    if (kind == Operation::kReserve && !reserves) continue;
    EXPECT_GT(reached_[kind], 0) << recording::NameOf(kind) << " never failed";
  }
  EXPECT_GT(reached_[Operation::kWrite], 4) << "the outputs take several buffer loads";
}

// The conversion's look for the data set's files goes through the file seam like every other
// file operation, so that the table above can fail it.
TEST_F(HalfWrittenTest, TheConversionLooksForTheDataSetThroughTheSeam) {
  const JobCase job{"convert -o", WithOutput(kConvert), false, {}, {}, {}};
  std::string message;
  recording::Reset();
  ASSERT_EQ(0, Run(job, message)) << message;
  std::set<Operation> looks;
  for (const Call& call : recording::Record()) {
    if (call.path == "zem56.asc") looks.insert(call.operation);
  }
  EXPECT_EQ(1u, looks.count(Operation::kStat));
  EXPECT_EQ(1u, looks.count(Operation::kAccess));
}

// A job to standard output whose write fails part-way leaves whole lines there, the rows of a
// table as the lines of the layout; with -o the file stays as it was.
TEST_F(HalfWrittenTest, AJobWhoseWriteFailsPartWayLeavesWholeLines) {
  const std::vector<std::string> kCrlf = {"--crlf"};
  const struct {
    JobCase job;
    const char* lineEnd;
  } cases[] = {
      {{"convert", kConvert, true, {{Operation::kWrite, 2}}, {}, {}}, "\r\n"},
      {{"convert as csv",
        With(kConvertTable, {"--format", "csv"}),
        true,
        {{Operation::kWrite, 2}},
        {},
        {}},
       "\n"},
      {{"convert as tsv", kConvertTable, true, {{Operation::kWrite, 2}}, {}, {}}, "\n"},
      {{"convert as tsv with CR LF",
        With(kConvertTable, kCrlf),
        true,
        {{Operation::kWrite, 2}},
        {},
        {}},
       "\r\n"},
      {{"subset as csv", kSubsetTable, true, {{Operation::kWrite, 2}}, {}, {}}, "\n"},
      {{"subset as tsv with CR LF",
        With(With(kSubsetTable, {"--format", "tsv"}), kCrlf),
        true,
        {{Operation::kWrite, 2}},
        {},
        {}},
       "\r\n"},
      {{"convert as csv -o",
        WithOutput(With(kConvertTable, {"--format", "csv"})),
        false,
        {{Operation::kWrite, 2}},
        {},
        {}},
       nullptr},
      {{"subset as csv -o", WithOutput(kSubsetTable), false, {{Operation::kWrite, 2}}, {}, {}},
       nullptr},
  };
  // On the job's own loop, and on threads with pieces of a few lines.
  for (const JobThreads& way : {kOneThread, kThreadsOnSmallPieces}) {
    SCOPED_TRACE(way.name);
    const ScopedJobThreads threads(way);
    for (const auto& [job, lineEnd] : cases) {
      SCOPED_TRACE(job.what);
      std::string message;
      recording::Reset();
      ASSERT_EQ(0, Run(job, message)) << message;
      const std::string whole = GetFile("out.asc");
      Arm(job);
      EXPECT_EQ(1, Run(job, message));
      const std::string output = GetFile("out.asc");
      if (lineEnd == nullptr) {
        EXPECT_EQ(kOldOutput, output);
        continue;
      }
      EXPECT_EQ("zem56 " + job.args[0] + ": standard output: " + std::strerror(ENOSPC), message);
      const std::string end = lineEnd;
      const std::size_t lastLine = whole.rfind(end, 64 * 1024 - end.size()) + end.size();
      EXPECT_EQ(lastLine, output.size()) << "the file ends after the last whole line";
      EXPECT_TRUE(whole.compare(0, output.size(), output) == 0);
    }
  }
}

}  // namespace
