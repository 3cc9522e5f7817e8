// AtomicOutput: the output file of a job, there whole or not at all.
//
// A job writes into a new temporary file beside the file it is to write, through the
// descriptor that made it (never opening it again by name), and only when every line is
// written and the file closed is the temporary renamed over it. The temporary's name is the
// file's own with a suffix, the name cut short where the whole would be too long. On a
// failure, and on every stop signal (stop_signals.h), the temporary is removed and the file
// stays as it was.
// The temporary file is made, renamed and removed through a descriptor of the folder it is
// in, so it goes where the folder goes should the folder be moved meanwhile. A stop signal
// that comes before the rename leaves the file as it was.
// Standard output ("-"), and an existing file that is not a regular one (a device such as
// /dev/null, a named pipe), are written straight, since renaming over them would replace
// them; such a file is opened once, and must be the very file looked at. A descriptor of the
// job's own named as a file (/dev/stdout, /dev/fd/N) is written on as it is open. An existing file
// keeps its permission bits (not set-user-ID, set-group-ID and sticky), and one the user may
// not write is not replaced; a new one gets those the umask leaves of read and write for
// everyone, as a file the screens create. Through a symbolic link the file the link names is
// written, also a new one, and the link stays; but not through a link that another user
// planted in a folder that everyone may write to (such as /tmp), which the kernel would not
// follow either, also as a folder on the way, nor into another user's named pipe or device
// there. The folders on the way are opened one at a time, each within the one before and
// looked at as it is opened, so that a folder swapped for a link meanwhile is looked at too.
#ifndef ZEM56_CLI_ATOMIC_OUTPUT_H_
#define ZEM56_CLI_ATOMIC_OUTPUT_H_

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "cli/job_end.h"
#include "text/text_file.h"

// The folder that holds the file path names: "." for a bare name, "/" for one in the root.
std::string FolderOf(const std::string& path);

// A file a job reads: its path ("-" for standard input) and what messages call it.
struct JobInput {
  std::string path;
  std::string what;  // "the input", "the data set's data file"
};

// Bad input unless target ("-": standard output) can be written: an empty name or a folder
// cannot, nor the same file (device and inode) as one of inputs, also when standard output
// is sent there.
JobEnd CheckOutputTarget(const std::string& target, const std::vector<JobInput>& inputs);

class AtomicOutput {
 public:
  AtomicOutput() = default;
  ~AtomicOutput();  // removes the temporary file unless it was committed
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  // Prepares the writing to target and opens file() for it. A RunTimeError may follow from
  // the opening; the temporary is removed all the same.
  JobEnd Open(const std::string& target);
  TextFile& file() { return file_; }
  // The output as the user named it, for messages.
  const std::string& name() const { return name_; }
  // Closes the file (a failure throws RunTimeError) and renames the temporary over the target;
  // a stop request pending by then throws ProgramEnd instead, the target as it was.
  JobEnd Commit();

 private:
  void RemoveTemporary();
  // Opens target_, an existing file that is not a regular one, checked as existing, to be
  // written straight.
  JobEnd OpenStraight(const struct stat& checked);

  std::string name_;
  std::string target_;      // the file the temporary replaces, symbolic links followed
  int folder_ = -1;         // the folder that holds target_, open while the temporary is made
  std::string targetName_;  // target_'s name in folder_
  std::string temporary_;   // the temporary's name in folder_; empty when written straight
  TextFile file_;
};

// What a job says of a line that input's reading refused (TextFile::RequireWholeLines).
using BrokenLineEnd = std::function<JobEnd(const TextFile& input)>;

// A job's whole writing: opens target, lets write fill it from input, closes input and
// commits. A failed read or write is the I/O failure of the file it failed on, and a line
// of input that its reading refused the bad input that broken says; either leaves the target
// as it was. Throws ProgramEnd once a stop signal came, the target as it was, and standard
// output holding every line taken whole.
JobEnd WriteOutput(const std::string& target, TextFile& input,
                   const std::function<void(TextFile& output)>& write,
                   const BrokenLineEnd& broken = BrokenLine);

// The same for a writing that can find its input bad on the way: an end that write gives back
// and that is not done ends the job, with the target as it was (on standard output, what was
// written before stays).
JobEnd WriteCheckedOutput(const std::string& target, TextFile& input,
                          const std::function<JobEnd(TextFile& output)>& write,
                          const BrokenLineEnd& broken = BrokenLine);

#endif  // ZEM56_CLI_ATOMIC_OUTPUT_H_
