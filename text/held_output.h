// HeldOutput: the writes a line rule makes for a piece of a job's input, held in memory until
// the piece's turn comes, and then made on the output file at once.
//
// A rule that runs on a thread of its own cannot write to the job's TextFile, which belongs to
// the thread that writes the pieces in order. It writes here instead, through the names a
// TextFile has (Write, WriteBlanks, WriteLn, WriteLf, WriteEndedLine), which keep the very
// bytes the file would have been given, line ends and all, and where each line ends; WriteTo
// hands both to the file's WriteLines, so that the file takes those bytes and notes those line
// ends as it would have line by line.
//
// The text goes into storage its owner lends (Lend) and keeps between pieces, as long as it
// fits: memory that is reused costs no page faults, and the owner may take it where they cost
// least. What goes past it grows in memory of the held output's own.
#ifndef ZEM56_TEXT_HELD_OUTPUT_H_
#define ZEM56_TEXT_HELD_OUTPUT_H_

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "text/text_file.h"

class HeldOutput {
 public:
  HeldOutput() = default;
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;

  void Write(std::string_view text) {
    if (text.size() > capacity_ - size_) Grow(text.size());
    // An empty text may have no storage at all, which memcpy must not be given.
    if (!text.empty()) std::memcpy(text_ + size_, text.data(), text.size());
    size_ += text.size();
  }
  void WriteBlanks(long count) {
    if (count <= 0) return;
    const auto blanks = static_cast<std::size_t>(count);
    if (blanks > capacity_ - size_) Grow(blanks);
    std::memset(text_ + size_, ' ', blanks);
    size_ += blanks;
  }
  void WriteLn() { WriteEndedLine("\r\n"); }
  void WriteLf() { WriteEndedLine("\n"); }
  void WriteEndedLine(std::string_view line) {
    Write(line);
    lineEnds_.push_back(size_);
  }

  // Forgets what was written, keeping the storage.
  void Clear() {
    size_ = 0;
    lineEnds_.clear();
  }
  bool empty() const { return size_ == 0; }
  std::string_view text() const { return {text_, size_}; }
  // Writes into storage of capacity bytes from now on, which the caller keeps while it is
  // used; room is made for `lines` line ends at once, rather than as they come. Forgets what
  // was written.
  void Lend(char* storage, std::size_t capacity, std::size_t lines) {
    text_ = storage;
    capacity_ = capacity;
    own_.reset();
    lineEnds_.reserve(lines);
    Clear();
  }

  // Makes the held writes on file, which throws as its writes do.
  void WriteTo(TextFile& file) const { file.WriteLines(text(), lineEnds_); }

 private:
  // Makes room for more bytes past what is written: twice as much as before, at least.
  void Grow(std::size_t more);

  char* text_ = nullptr;  // everything written, line ends and all
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::unique_ptr<char[]> own_;        // the storage grown past what was lent, if any
  std::vector<std::size_t> lineEnds_;  // where in the text each line ends, in order
};

#endif  // ZEM56_TEXT_HELD_OUTPUT_H_
