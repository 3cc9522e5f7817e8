// Held writes, made on a file in order.
#include "text/held_output.h"

void HeldOutput::WriteTo(TextFile& file) const {
  const std::string_view text = text_;
  std::size_t from = 0;
  for (const LineEnd& end : lineEnds_) {
    const std::string_view line = text.substr(from, end.at - from);
    switch (end.kind) {
      case LineEnd::kCrLf:
        file.Write(line);
        file.WriteLn();
        break;
      case LineEnd::kLf:
        file.Write(line);
        file.WriteLf();
        break;
      case LineEnd::kInLine:
        file.WriteEndedLine(line);
        break;
    }
    from = end.at;
  }
  file.Write(text.substr(from));
}
