// The conversion on threads.
#include "cli/conversion_pieces.h"

#include "convert/line_conversion.h"

void ConvertLines(TextFile& input, TextFile& output, const ConversionOptions& options,
                  const PieceSettings& pieces) {
  // Three arguments pick the overload without pieces, so this call does not recurse.
  if (!pieces.split()) return ConvertLines(input, output, options);
  // The pieces share options by reference, so the callback must only read it.
  RunOnPieces(
      pieces, input, {kLineWidth},
      [&options](std::string_view line, long, HeldOutput& out) {
        WriteConvertedLine(line, options, out);
        return JobEnd{};
      },
      output);
}
