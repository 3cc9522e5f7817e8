// OutputLine: the text of one output line as it is made, field by field, before it goes to
// its file in one piece.
//
// Its capacity is the longest line its maker can make; every append checks its room all the
// same and cuts what would not fit, so that no write goes past the end of the storage. The
// storage has some slack beyond the capacity for makers that copy more than the line keeps
// (a whole field before it is cut, a setting or a run of blanks of a fixed length).
#ifndef ZEM56_DATASET_OUTPUT_LINE_H_
#define ZEM56_DATASET_OUTPUT_LINE_H_

#include <cstddef>
#include <string_view>

template <std::size_t Capacity, std::size_t Slack>
class OutputLine {
 public:
  static constexpr std::size_t kCapacity = Capacity;

  std::string_view view() const { return std::string_view(bytes_, size_); }
  void Clear() { size_ = 0; }
  // Appends text whole, or what fits of it.
  void Append(std::string_view text) {
    const std::size_t room = kCapacity - size_;
    const std::size_t take = text.size() < room ? text.size() : room;
    char* const to = bytes_ + size_;
    for (std::size_t i = 0; i < take; ++i) to[i] = text[i];
    size_ += take;
  }
  // Appends c, when it fits.
  void AppendChar(char c) {
    if (size_ < kCapacity) bytes_[size_++] = c;
  }

 protected:
  static constexpr std::size_t kSlack = Slack;

  char bytes_[Capacity + Slack];
  std::size_t size_ = 0;
};

#endif  // ZEM56_DATASET_OUTPUT_LINE_H_
