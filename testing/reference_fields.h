// The field rule of a data line, as a model for the tests and harnesses to hold the program's
// scanner against: written character by character on a plain string, sharing nothing with
// the program's scanner.
//
// Only the blank and the double quote mean anything; a field keeps its first 30 characters,
// the rest of it being consumed all the same; a data line is looked at up to its 255th
// character.
#ifndef ZEM56_TESTING_REFERENCE_FIELDS_H_
#define ZEM56_TESTING_REFERENCE_FIELDS_H_

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t kReferenceLineWidth = 255;
constexpr std::size_t kReferenceFieldWidth = 30;

// What is left of one data line, taken apart from the front one field at a time.
class ReferenceLine {
 public:
  explicit ReferenceLine(std::string_view text) : rest_(text.substr(0, kReferenceLineWidth)) {}

  // The next field not in quotes; count is the number of blanks before it. A line of blanks
  // only keeps its blanks. Otherwise the line goes on at the blank or double quote that ended
  // the field.
  std::string NextField(int& count) {
    count = 0;
    std::size_t at = 0;
    while (at < rest_.size() && rest_[at] == ' ') {
      ++count;
      ++at;
    }
    if (at == rest_.size()) return "";
    std::string field;
    while (at < rest_.size() && rest_[at] != ' ' && rest_[at] != '"') {
      field += rest_[at];
      ++at;
    }
    rest_.erase(0, at);
    return Cut(field);
  }

  // The text between the next two double quotes; count is the number of characters of any
  // kind before the opening one. A line without a double quote stays as it was. Otherwise
  // the line goes on after the closing double quote, and is empty when there is none.
  std::string NextQuotedField(int& count) {
    count = 0;
    std::size_t at = 0;
    while (at < rest_.size() && rest_[at] != '"') {
      ++count;
      ++at;
    }
    if (at == rest_.size()) return "";
    ++at;  // the opening double quote
    std::string field;
    while (at < rest_.size() && rest_[at] != '"') {
      field += rest_[at];
      ++at;
    }
    if (at < rest_.size()) ++at;  // the closing double quote goes with the field
    rest_.erase(0, at);
    return Cut(field);
  }

  const std::string& rest() const { return rest_; }

 private:
  static std::string Cut(const std::string& field) {
    return field.size() > kReferenceFieldWidth ? field.substr(0, kReferenceFieldWidth) : field;
  }

  std::string rest_;
};

#endif  // ZEM56_TESTING_REFERENCE_FIELDS_H_
