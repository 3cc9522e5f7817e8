// The in-place forms of the field scanner, over a line cursor.
#include "dataset/field_scanner.h"

#include <cstring>

namespace {

// Gives line the tail that cursor left, without letting the copy overlap its source.
void KeepRest(DataLine& line, const LineCursor& cursor) {
  const std::string_view rest = cursor.rest();
  if (rest.size() == line.size()) return;
  char tail[kLineWidth];
  std::memcpy(tail, rest.data(), rest.size());
  line.Assign(std::string_view(tail, rest.size()));
}

}  // namespace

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
