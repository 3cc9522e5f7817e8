// The field scanner over a line cursor, and the in-place forms over it.
#include "dataset/field_scanner.h"

#include <cstring>

namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';

// A line holds at most kLineWidth characters, so every count fits.
std::int16_t CountOf(std::size_t n) { return static_cast<std::int16_t>(n); }

// Gives line the tail that cursor left, without letting the copy overlap its source.
void KeepRest(DataLine& line, const LineCursor& cursor) {
  const std::string_view rest = cursor.rest();
  if (rest.size() == line.size()) return;
  char tail[kLineWidth];
  std::memcpy(tail, rest.data(), rest.size());
  line.Assign(std::string_view(tail, rest.size()));
}

}  // namespace

std::string_view LineCursor::NextField(std::int16_t& count) {
  std::size_t start = 0;
  while (start < rest_.size() && rest_[start] == kBlank) ++start;
  count = CountOf(start);
  if (start == rest_.size()) return {};  // blanks only: they stay in the line

  std::size_t end = start;
  while (end < rest_.size() && rest_[end] != kBlank && rest_[end] != kQuote) ++end;
  const std::string_view field = rest_.substr(start, end - start);
  rest_.remove_prefix(end);
  return field.substr(0, kFieldWidth);
}

std::string_view LineCursor::NextQuotedField(std::int16_t& count) {
  count = 0;
  if (rest_.empty()) return {};
  const void* open = std::memchr(rest_.data(), kQuote, rest_.size());
  if (open == nullptr) {
    count = CountOf(rest_.size());
    return {};
  }
  const std::size_t start = static_cast<std::size_t>(static_cast<const char*>(open) - rest_.data());
  count = CountOf(start);

  const std::string_view after = rest_.substr(start + 1);
  const void* close = std::memchr(after.data(), kQuote, after.size());
  std::string_view field;
  if (close == nullptr) {
    field = after;
    rest_ = rest_.substr(rest_.size());
  } else {
    const std::size_t length =
        static_cast<std::size_t>(static_cast<const char*>(close) - after.data());
    field = after.substr(0, length);
    rest_ = after.substr(length + 1);
  }
  return field.substr(0, kFieldWidth);
}

Field NextField(DataLine& line, std::int16_t& count) {
  LineCursor cursor(line.view());
  const Field field(cursor.NextField(count));
  KeepRest(line, cursor);
  return field;
}

Field NextQuotedField(DataLine& line, std::int16_t& count) {
  LineCursor cursor(line.view());
  const Field field(cursor.NextQuotedField(count));
  KeepRest(line, cursor);
  return field;
}
