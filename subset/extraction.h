// The extraction run: asks for the output file, rewinds the data file, and copies the ticked
// lines of the ticked countries, cut down to the ticked variables, into the output file.
//
// The data file is read front to back, only up to the end of the block of the last ticked
// country; lines that are not wanted are skipped without being scanned. What was written
// before a failed write stays in the output file, and the data file is never written to.
#ifndef ZEM56_SUBSET_EXTRACTION_H_
#define ZEM56_SUBSET_EXTRACTION_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "dataset/catalogue.h"
#include "text/text_file.h"

// The highest ticked country (variable) number, 0 when none holds a tick.
std::int16_t LastCountry(const Catalogue& catalogue);
std::int16_t LastVariable(const Catalogue& catalogue);

// The share of the countries done when country j is reached, as the progress display shows
// it: j * 100 / lastCountry rounded to a whole number (a half goes up), at least 2 wide.
std::string ProgressPercent(int j, int lastCountry);

// Writes the percentage for country j at column 19 of row 3, after "Subsetting data...", and
// shows it on the terminal at once.
void ShowProgress(Console& console, int j, int lastCountry);

// Told the number j of every 10th country before its lines are read.
using ExtractionProgress = std::function<void(int j)>;

// Told each ticked line of the data file in turn, as read (at most kLineWidth characters),
// with its number in the data file counted from 1; gives back false to stop the reading. The
// line's text holds only during the call.
using TickedLineVisitor = std::function<bool(std::string_view line, long lineNumber)>;

// Reads the data file from where it stands (its start) through the block of country
// lastCountry and tells visit the lines of the ticked countries and years, in the data file's
// order, telling progress (when set) as it goes. A data file that ends early gives empty
// lines. Gives back false when visit stopped the reading.
bool ForEachTickedLine(TextFile& dataFile, const Catalogue& catalogue, std::int16_t lastCountry,
                       const ExtractionProgress& progress, const TickedLineVisitor& visit);

// The same rule line by line: whether the line of that number in the data file (counted
// from 1) is one that ForEachTickedLine tells, a ticked year's line in a ticked country's
// block; and the number of the last line it reads, the end of country lastCountry's block.
bool IsTickedLine(const Catalogue& catalogue, long lineNumber);
long LastLineRead(const Catalogue& catalogue, std::int16_t lastCountry);

// Reads the data file from where it stands (its start) through the block of country
// lastCountry and writes the subset lines of the ticked countries and years to output,
// telling progress (when set) as it goes. A data file that ends early gives empty lines. A
// stop signal throws ProgramEnd at the next read (stop_signals.h), every line written whole.
void CopySubset(TextFile& dataFile, const Catalogue& catalogue, std::int16_t lastCountry,
                std::int16_t lastVariable, TextFile& output, const ExtractionProgress& progress);

// The same, showing the progress on the screen.
void CopySubset(Console& console, TextFile& dataFile, const Catalogue& catalogue,
                std::int16_t lastCountry, std::int16_t lastVariable, TextFile& output);

// What a run wrote: the output file, by the name the operating system knows it by, and the
// answer to the header question.
struct ExtractionWritten {
  std::string outputPath;
  bool header = false;
};

// The whole run from the output file prompt to the closing of the output file. The data file
// is rewound (reopened by its own path) whatever the prompt gave back, so it is open and at its
// start afterwards unless the run copied from it. A failed read or write stops the run with a
// RunTimeError. Gives back what it wrote once the output file is written whole and closed;
// nothing when the user gave up at the prompt.
std::optional<ExtractionWritten> RunExtraction(Console& console, TextFile& dataFile,
                                               const Catalogue& catalogue);

#endif  // ZEM56_SUBSET_EXTRACTION_H_
