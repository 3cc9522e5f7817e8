// The in-place forms of the field scanner, over a line cursor.
#include "dataset/field_scanner.h"

namespace {

// Gives line the tail that cursor left; the cursor's copy is apart from the line.
void KeepRest(DataLine& line, const LineCursor& cursor) {
  const std::string_view rest = cursor.rest();
  if (rest.size() != line.size()) line.Assign(rest);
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
