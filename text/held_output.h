// HeldOutput: the writes a line rule makes for a piece of a job's input, held in memory until
// the piece's turn comes, and then made on the output file by the same calls, in the same order.
//
// A rule that runs on a thread of its own cannot write to the job's TextFile, which belongs to
// the thread that writes the pieces in order. It writes here instead, through the names a
// TextFile has (Write, WriteBlanks, WriteLn, WriteLf, WriteEndedLine); WriteTo then makes the
// same calls on the TextFile, the text between the line ends in one Write, so that the file
// takes the very bytes and notes the very line ends it would have been given line by line. The
// storage is kept between pieces: a buffer that is reused costs no fresh memory.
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
  void WriteLn() { lineEnds_.push_back({text_.size(), LineEnd::kCrLf}); }
  void WriteLf() { lineEnds_.push_back({text_.size(), LineEnd::kLf}); }
  void WriteEndedLine(std::string_view line) {
    Write(line);
    lineEnds_.push_back({text_.size(), LineEnd::kInLine});
  }

  // Forgets what was written, keeping the storage.
  void Clear() {
    text_.clear();
    lineEnds_.clear();
  }
  bool empty() const { return text_.empty() && lineEnds_.empty(); }
  // Makes room for text of `bytes` and `lines` line ends at once, rather than as it grows.
  void Reserve(std::size_t bytes, std::size_t lines) {
    text_.reserve(bytes);
    lineEnds_.reserve(lines);
  }

  // Makes the held writes on file, which throws as its writes do.
  void WriteTo(TextFile& file) const;

 private:
  struct LineEnd {
    enum Kind { kCrLf, kLf, kInLine };  // WriteLn, WriteLf, or the line's own (WriteEndedLine)
    std::size_t at;                     // where in text_ the line ends
    Kind kind;
  };
  std::string text_;  // everything written but the line ends of WriteLn and WriteLf
  std::vector<LineEnd> lineEnds_;
};

#endif  // ZEM56_TEXT_HELD_OUTPUT_H_
