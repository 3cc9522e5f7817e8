// HeldOutput: the writes a line rule makes for a piece of a job's input, held in memory until
// the piece's turn comes, and then made on the output file at once.
//
// A rule that runs on a thread of its own cannot write to the job's TextFile, which belongs to
// the thread that writes the pieces in order. It writes here instead, through the names a
// TextFile has (Write, WriteBlanks, WriteLn, WriteLf, WriteEndedLine), which keep the very
// bytes the file would have been given, line ends and all, and where each line ends; WriteTo
// hands both to the file's WriteLines, so that the file takes those bytes and notes those line
// ends as it would have line by line. The storage is kept between pieces: a buffer that is
// reused costs no fresh memory.
#ifndef ZEM56_TEXT_HELD_OUTPUT_H_
#define ZEM56_TEXT_HELD_OUTPUT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_file.h"

class HeldOutput {
 public:
  void Write(std::string_view text) { text_.append(text); }
  void WriteBlanks(long count) {
    if (count > 0) text_.append(static_cast<std::size_t>(count), ' ');
  }
  void WriteLn() { WriteEndedLine("\r\n"); }
  void WriteLf() { WriteEndedLine("\n"); }
  void WriteEndedLine(std::string_view line) {
    Write(line);
    lineEnds_.push_back(text_.size());
  }

  // Forgets what was written, keeping the storage.
  void Clear() {
    text_.clear();
    lineEnds_.clear();
  }
  bool empty() const { return text_.empty(); }
  // Makes room for text of `bytes` and `lines` line ends at once, rather than as it grows.
  void Reserve(std::size_t bytes, std::size_t lines) {
    text_.reserve(bytes);
    lineEnds_.reserve(lines);
  }

  // Makes the held writes on file, which throws as its writes do.
  void WriteTo(TextFile& file) const { file.WriteLines(text_, lineEnds_); }

 private:
  std::string text_;                   // everything written, line ends and all
  std::vector<std::size_t> lineEnds_;  // where in text_ each line ends, in order
};

#endif  // ZEM56_TEXT_HELD_OUTPUT_H_
