// TableWriter: the rows of a csv or tsv table, made from lines in the data line layout, for
// the analysis tools that read a table with a header row.
//
// A row holds the fields the field scanner takes off the line, by the conversion's rule: the
// line number, the country name (without the blanks at its ends), then the year and every
// further field up to the first empty one, a lone "." among those written as the missing
// text. A line without a line number, a name in double quotes or a year is no row.
//
// csv follows RFC 4180: fields separated by commas, a field that holds a comma, a double
// quote, CR or LF enclosed in double quotes with each double quote inside doubled, every
// other field as it is. tsv is the text/tab-separated-values convention: fields separated by
// tabs, nothing quoted, so a field that would hold a tab or a line end cannot be written.
//
// The text is UTF-8: the fields of the data set's files are in the PC character set, and each
// byte above 127 is written as the UTF-8 of its code page 437 character. The missing text comes
// from the command line, in the user's own encoding already, and is written as given.
#ifndef ZEM56_CLI_TABLE_WRITER_H_
#define ZEM56_CLI_TABLE_WRITER_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/job_end.h"

enum class TableFormat { kCsv, kTsv };

struct TableOptions {
  TableFormat format = TableFormat::kCsv;
  bool headerRow = true;  // a first row of column names, where the names are known
  bool crlf = false;      // rows end with CR LF instead of LF
  std::string missing;    // written for a lone "."
};

// Where a row comes from, for the message that refuses it: a file, and its line (0: the file
// as a whole).
struct RowPlace {
  std::string_view file;
  long line = 0;
};

class TableWriter {
 public:
  explicit TableWriter(TableOptions options) : options_(std::move(options)) {}

  const TableOptions& options() const { return options_; }

  // Sets row to the header row of names, each without the blanks at its ends, line end
  // included. Bad input, naming place, when a name cannot be a tsv field.
  JobEnd HeaderRow(const std::vector<std::string_view>& names, RowPlace place,
                   std::string& row) const;

  // Sets row to the row of line (only its first kLineWidth characters are looked at), line
  // end included. Bad input, naming place, when line holds no line number, name or year, or
  // a field that cannot be a tsv field.
  JobEnd Row(std::string_view line, RowPlace place, std::string& row) const;

 private:
  // Appends one field, its bytes above 127 as UTF-8 when fromDataSet. Gives back 0, or the
  // character that keeps the field out of the table (nothing appended then).
  char AppendField(std::string_view field, bool fromDataSet, std::string& row) const;
  void EndRow(std::string& row) const;

  TableOptions options_;
};

#endif  // ZEM56_CLI_TABLE_WRITER_H_
