// JobEnd: how a command-line job ended, as its exit status and the one line that says why.
//
// A job refuses bad input (an unknown country, a setting too long, a missing data set) with
// status 2 before it creates or changes any file, and reports an I/O failure during its work
// with status 1, naming the file and the system's reason.
#ifndef ZEM56_CLI_JOB_END_H_
#define ZEM56_CLI_JOB_END_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "text/text_file.h"

constexpr int kJobDone = 0;
constexpr int kJobIoFailure = 1;
constexpr int kJobBadInput = 2;

struct JobEnd {
  int status = kJobDone;
  std::string message;  // empty when the job is done

  bool done() const { return status == kJobDone; }
};

inline JobEnd BadInput(std::string message) { return {kJobBadInput, std::move(message)}; }

// "file: the system's reason for systemError".
JobEnd IoFailure(std::string_view file, int systemError);

// The message as one line on a terminal: a line end, a tab or another control character in it
// (from an argument or a file name) is written as \n, \r, \t or \xHH.
std::string OneLine(std::string_view message);

// A file a job works on, under the name its messages use.
struct NamedFile {
  const TextFile& file;
  std::string_view name;
};

// The I/O failure of the first of files whose last operation failed, after a RunTimeError.
JobEnd IoFailureOf(std::initializer_list<NamedFile> files);

// The bad input of a line that input, read with whole lines required, refused
// (TextFile::RequireWholeLines): "in.asc line 3: lines end in LF alone; the data set's lines end
// in CR LF", or "in.asc ends in the middle of line 7; ...".
JobEnd BrokenLine(const TextFile& input);

#endif  // ZEM56_CLI_JOB_END_H_
