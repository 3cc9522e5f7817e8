// The conversion job's lines on the threads that PiecesFor chooses: ConvertLines, or the same
// conversion cut into pieces (piece_pipeline.h).
#ifndef ZEM56_CLI_CONVERSION_PIECES_H_
#define ZEM56_CLI_CONVERSION_PIECES_H_

#include "cli/piece_pipeline.h"
#include "convert/conversion_options.h"
#include "text/text_file.h"

// Converts input, open for reading, to output from the current position to the end of the
// file, as ConvertLines does, on the threads that pieces says.
void ConvertLines(TextFile& input, TextFile& output, const ConversionOptions& options,
                  const PieceSettings& pieces);

#endif  // ZEM56_CLI_CONVERSION_PIECES_H_
