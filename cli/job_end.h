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
  bool usage = false;   // bad input about the command line, which the job's --help explains

  bool done() const { return status == kJobDone; }
};

inline JobEnd BadInput(std::string message) { return {kJobBadInput, std::move(message)}; }

// Bad input about the command line: its message is shown with the way to the job's --help.
inline JobEnd UsageError(std::string message) { return {kJobBadInput, std::move(message), true}; }

// The message of a usage error of command ("zem56", "zem56 subset") with its way out at the
// end: "... Try 'zem56 subset --help'.", after a full stop unless the message ends in a
// question.
std::string WithTryHelp(std::string_view message, std::string_view command);

// "file: the system's reason for systemError".
JobEnd IoFailure(std::string_view file, int systemError);

// A file a job reads that could not be opened: bad input, with message, when it is not there
// or may not be read (absent, a folder, no permission, a closed standard input); any other failure
// to open it (no descriptor left, a failing disk) is the failed read it is.
JobEnd OpeningFailure(const TextFile& file, std::string message);

// The message as one line on a terminal: a line end, a tab or another control character in it
// (from an argument or a file name) is written as \n, \r, \t or \xHH (name_text::OneLine).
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
