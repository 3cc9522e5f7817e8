// The tables the two jobs write: a subset of the data file as a table, and a file in the data
// line layout as a table, the header line a subset writes becoming its header row.
//
// Both hand each line to the one TableWriter, which takes it apart with the field scanner: a
// subset's rows are made from the data file's ticked lines with the ticked value columns, the
// rows a file in the line layout gives from each of its lines with all of its values, so a
// subset as a table is the table of the subset file.
#ifndef ZEM56_CLI_TABLE_OUTPUT_H_
#define ZEM56_CLI_TABLE_OUTPUT_H_

#include <optional>
#include <string_view>
#include <vector>

#include "cli/job_data_set.h"
#include "cli/job_end.h"
#include "cli/piece_pipeline.h"
#include "cli/table_writer.h"
#include "dataset/catalogue.h"
#include "text/text_file.h"

// The column names of the header line a subset writes (each name in double quotes, separated
// by tabs, the first "Line"), as views into line with their padding; false when line is not
// such a header line.
bool ReadSubsetHeaderLine(std::string_view line, std::vector<std::string_view>& names);

// A subset's lines on the pieces' threads: the data file, open at its start, read in blocks up
// to the last line the subset needs, and rule run on each ticked line the threads find in
// their pieces; the end of the first line it refused, or done. Nothing when the subset is not
// one for threads (pieces says one thread, or no line is to be read): the job's own walk of the
// data file takes the lines then.
std::optional<JobEnd> RunOnTickedLines(const PieceSettings& pieces, TextFile& dataFile,
                                       const Catalogue& catalogue, const PieceRule& rule,
                                       TextFile& output);

// Writes to output the table of the subset that the catalogue's ticks take from the data file,
// open at its start: the header row of "Line", "Country", "Year" and the ticked variables
// unless the writer leaves it out, then one row for each subset line. Bad input names the
// data file's line, or the index file for a variable's name; a failed read or write throws
// RunTimeError. The rows are made on the threads that pieces says (piece_pipeline.h).
JobEnd WriteSubsetTable(JobDataSet& dataSet, const TableWriter& writer, TextFile& output,
                        const PieceSettings& pieces);

// Writes to output the table of input, a file in the data line layout open at its start: a
// first line that is a subset's header line gives the header row, or else the index of
// columns, when there is one, gives "Line", "Country", "Year" and every variable (unless the
// writer leaves the header row out); every other line is a row. Bad input names the input's
// line, also one that does not hold a value for each variable of the header row from
// columns; a failed read or write throws RunTimeError. The rows are made on the threads that
// pieces says. lines counts the lines taken.
JobEnd WriteFileAsTable(TextFile& input, const TableWriter& writer, const JobDataSet* columns,
                        TextFile& output, const PieceSettings& pieces, long& lines);

#endif  // ZEM56_CLI_TABLE_OUTPUT_H_
