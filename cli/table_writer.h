// TableWriter: the rows of a csv or tsv table, made from lines in the data line layout, for
// the analysis tools that read a table with a header row.
//
// A row holds the fields the field scanner takes off the line, by the conversion's rule: the
// line number, the country name (without the blanks at its ends), then the year and the
// value fields up to the first empty one, a lone "." among those written as the missing text.
// A subset's row keeps only the values of the ticked variables, taken by position as the
// subset takes them. A line without a line number, a name in double quotes or a year is no
// row.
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

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/job_end.h"
#include "dataset/catalogue.h"
#include "dataset/field_scanner.h"
#include "dataset/output_line.h"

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

// The value fields, after the year, that a row keeps.
struct ValueColumns {
  const Catalogue* ticks = nullptr;  // none: every one
  std::int16_t lastVariable = 0;     // with ticks: of variables 1 to lastVariable, the ticked

  static ValueColumns Ticked(const Catalogue& catalogue, std::int16_t lastVariable) {
    return {&catalogue, lastVariable};
  }
};

// The bytes of one data row, line end included, filled through the names std::string has so
// that a header row, a std::string, is filled by the same code. Its capacity holds the row of
// any line of kLineWidth bytes: each field and the separator after it come from at least one
// byte of the line (an empty name from its two double quotes) and take at most 19 bytes for
// each: n bytes in UTF-8 give at most 3n and the double quotes round them 2 more, and a lone
// "." the missing text, at most 7 bytes, quoted and its double quotes doubled, 16.
class TableRow : public OutputLine<19 * kLineWidth + 2, 0> {
 public:
  int values = 0;  // the value fields after the year that the line held, kept or not

  void clear() { Clear(); }
  void push_back(char c) { AppendChar(c); }
  void append(std::string_view text) { Append(text); }
  // Appends text when every character of it is one that `plain` passes, and gives back
  // whether it did; one pass, as nearly every field of a row is plain.
  template <typename Plain>
  bool AppendIfAll(std::string_view text, Plain plain) {
    if (text.size() > kCapacity - size_) text = text.substr(0, kCapacity - size_);
    std::size_t size = size_;
    for (const char c : text) {
      if (!plain(c)) return false;
      bytes_[size++] = c;
    }
    size_ = size;
    return true;
  }
};

class TableWriter {
 public:
  explicit TableWriter(TableOptions options) : options_(std::move(options)) {}

  const TableOptions& options() const { return options_; }

  // Sets row to the header row of names, each without the blanks at its ends. Bad input,
  // naming place, when a name cannot be a tsv field.
  JobEnd HeaderRow(const std::vector<std::string_view>& names, RowPlace place,
                   std::string& row) const;

  // Sets row to the row of line (only its first kLineWidth characters are looked at) with the
  // value fields of columns, and row.values to the count of value fields on the line. Bad input,
  // naming place, when line holds no line number, name or year, or a field that cannot be a tsv
  // field.
  JobEnd Row(std::string_view line, RowPlace place, ValueColumns columns, TableRow& row) const;

 private:
  // Appends one field, its bytes above 127 as UTF-8 when fromDataSet. Gives back 0, or the
  // character that keeps the field out of a tsv table.
  template <typename Out>
  char AppendField(std::string_view field, bool fromDataSet, Out& row) const;
  // A value field: the missing text for a lone ".".
  template <typename Out>
  char AppendValue(std::string_view field, Out& row) const {
    return field == "." ? AppendField(options_.missing, false, row) : AppendField(field, true, row);
  }
  template <typename Out>
  void EndRow(Out& row) const {
    if (options_.crlf) row.push_back('\r');
    row.push_back('\n');
  }
  char separator() const { return options_.format == TableFormat::kCsv ? ',' : '\t'; }

  TableOptions options_;
};

#endif  // ZEM56_CLI_TABLE_WRITER_H_
