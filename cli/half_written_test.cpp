// Nothing half-written: a subset job and a conversion job, once without faults to count their
// file operations, then once for every operation N with the N-th one failing. A job that
// fails leaves its output file as it was, a job that ends well leaves it whole, and neither
// leaves a temporary file, a descriptor or a changed data set behind; an I/O failure is one
// line with the file's name and the system's reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/run_in_process.h"
#include "console/sys_io.h"
#include "testing/current_folder.h"
#include "testing/file_bytes.h"
#include "testing/fixture_data_set.h"
#include "testing/open_descriptors.h"

namespace {

using sys_io::fault::Call;
using sys_io::fault::Operation;

// About 160 KB: every file takes several buffer loads.
const FixtureDataSet kData{20, 30, 40, 1950};

const std::string kOldOutput = "an older file of that name\r\n";

// Standard error into a file for the life of the object.
class CaughtErrors {
 public:
  CaughtErrors() : saved_(dup(2)) {
    std::fflush(stderr);
    const int file = open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    close(file);
  }
  ~CaughtErrors() { Restore(); }
  // The first line written, the file removed.
  std::string FirstLine() {
    Restore();
    std::string text = GetFile("errors.txt");
    std::remove("errors.txt");
    return text.substr(0, text.find('\n'));
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
  }
  int saved_;
};

std::set<std::string> FolderNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The path of the file call works on: its own for an open, else its descriptor's last open.
std::string PathOf(const std::vector<Call>& trace, std::size_t call) {
  if (trace[call].operation == Operation::kOpen) return trace[call].path;
  for (std::size_t i = call; i-- > 0;) {
    if (trace[i].operation == Operation::kOpen && trace[i].fd == trace[call].fd)
      return trace[i].path;
  }
  return "";
}

class HalfWrittenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    kData.Write();
    PutFile("in.asc", kData.Data());
  }

  // The clean run, then one run for every call of it with that call failing. `harmless`
  // tells the calls whose failure the job may pass over (and still write its whole output).
  void FailEveryCall(const std::vector<std::string>& args,
                     const std::function<bool(const std::string& path)>& harmless) {
    PutFile("out.asc", kOldOutput);
    const std::set<std::string> names = FolderNames();
    sys_io::fault::Reset();
    ASSERT_EQ(0, RunInProcess(args));
    const long calls = sys_io::fault::Count();
    const std::string whole = GetFile("out.asc");
    ASSERT_NE(kOldOutput, whole);
    const int descriptors = OpenDescriptors();
    std::map<Operation, long> byKind;

    for (long n = 1; n <= calls; ++n) {
      SCOPED_TRACE("failing call " + std::to_string(n) + " of " + std::to_string(calls));
      PutFile("out.asc", kOldOutput);
      sys_io::fault::Reset();
      sys_io::fault::FailAt(n);
      CaughtErrors errors;
      const int status = RunInProcess(args);
      const std::string message = errors.FirstLine();
      const std::vector<Call>& trace = sys_io::fault::Trace();
      const std::size_t failed = static_cast<std::size_t>(n - 1);
      ASSERT_GT(trace.size(), failed);
      ASSERT_TRUE(trace[failed].failed);
      const Operation kind = trace[failed].operation;
      const std::string path = PathOf(trace, failed);
      ++byKind[kind];

      if (status == 0) {
        EXPECT_TRUE(harmless(path)) << "the failure on " << path << " went unnoticed";
        EXPECT_EQ(whole, GetFile("out.asc"));
      } else {
        EXPECT_EQ(kOldOutput, GetFile("out.asc")) << message;
      }
      if (status == 1) {
        const std::string reason = std::strerror(sys_io::fault::DefaultError(kind));
        EXPECT_EQ(reason, message.substr(message.size() - std::min(message.size(), reason.size())))
            << message;
        const std::string named = path.find("zem56-") != std::string::npos ? "out.asc" : path;
        EXPECT_NE(std::string::npos, message.find(named + ": ")) << message;
      }
      if (status == 2) {
        EXPECT_EQ(Operation::kOpen, kind) << message;
      }
      EXPECT_TRUE(status == 0 || status == 1 || status == 2) << status;
      EXPECT_EQ(names, FolderNames()) << "no temporary file left";
      EXPECT_EQ(kData.Index(), GetFile("ZEM56.IDX"));
      EXPECT_EQ(kData.Data(), GetFile("zem56.asc"));
      EXPECT_EQ(descriptors, OpenDescriptors());
      if (HasFailure()) return;
    }
    for (const Operation kind :
         {Operation::kOpen, Operation::kRead, Operation::kWrite, Operation::kClose}) {
      EXPECT_GT(byKind[kind], 0);
    }
    EXPECT_GT(byKind[Operation::kWrite], 1) << "the output takes several buffer loads";
  }

  CurrentScratchFolder scratch_;
};

// No failure a subset may pass over.
bool NoFailure(const std::string&) { return false; }

// The look for the data set's files, which a conversion's output must not replace, may fail:
// the output is none of them all the same.
bool TheLookForTheDataSet(const std::string& path) {
  return path == "zem56.asc" || path == "ZEM56.IDX";
}

TEST_F(HalfWrittenTest, Subset) {
  FailEveryCall(
      {"subset", "-c", "all", "-y", "1950-1980", "-v", "all", "--header", "-o", "out.asc"},
      NoFailure);
}

TEST_F(HalfWrittenTest, Conversion) {
  FailEveryCall({"convert", "--separator", ",", "--missing", "NA", "in.asc", "-o", "out.asc"},
                TheLookForTheDataSet);
}

// The tables go through the same output.
TEST_F(HalfWrittenTest, SubsetTable) {
  FailEveryCall({"subset", "-c", "all", "-y", "1950-1980", "-v", "all", "--format", "csv", "-o",
                 "out.asc"},
                NoFailure);
}

TEST_F(HalfWrittenTest, ConversionTable) {
  FailEveryCall({"convert", "--format", "tsv", "--missing", "NA", "in.asc", "-o", "out.asc"},
                TheLookForTheDataSet);
}

}  // namespace
