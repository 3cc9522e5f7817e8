// Held writes, made on a file in order.
#include "text/held_output.h"

void HeldOutput::WriteTo(TextFile& file) const {
  const std::string_view text = text_;
  std::size_t from = 0;
  for (const LineEnd& end : lineEnds_) {
    file.Write(text.substr(from, end.at - from));
    if (end.crlf) {
      file.WriteLn();
    } else {
      file.WriteLf();
    }
    from = end.at;
  }
  file.Write(text.substr(from));
}
