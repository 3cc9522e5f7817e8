// The table options of the jobs.
#include "cli/table_options.h"

#include "cli/conversion_settings.h"
#include "dataset/letter_case.h"

namespace {

// Gathers the table options into a TableChoice and then turns that into TableOptions, or a usage
// error. TakeTableOption only records, since options may come in any order; ChooseTable judges the
// combination once all are in.
const std::string kNeedsFormat = " needs --format csv or --format tsv";

}  // namespace

bool TakeTableOption(std::string_view option, const std::string& value, TableChoice& choice) {
  if (option == "format") {
    choice.formatGiven = true;
    // Kept as typed, so that an error can quote it; a repeated --format replaces the earlier one.
    choice.format = value;
  } else if (option == "no-header") {
    choice.noHeader = true;
  } else if (option == "crlf") {
    choice.crlf = true;
  } else {
    return false;
  }
  return true;
}

JobEnd ChooseTable(const TableChoice& choice, bool missingNeedsFormat,
                   const std::string& layoutOption, TableOptions& table) {
  if (!choice.formatGiven) {
    if (choice.noHeader) return UsageError("--no-header" + kNeedsFormat);
    if (choice.crlf) return UsageError("--crlf" + kNeedsFormat);
    if (choice.missingGiven && missingNeedsFormat) {
      return UsageError("--missing" + kNeedsFormat +
                        "; a subset in the data line layout keeps its lone . for a missing value");
    }
    // No table was asked for: table stays untouched, and the caller goes by formatGiven.
    return {};
  }
  if (EqualIgnoringCase(choice.format, "csv")) {
    // Set before the checks below, so after a later refusal table is only partly filled.
    table.format = TableFormat::kCsv;
  } else if (EqualIgnoringCase(choice.format, "tsv")) {
    table.format = TableFormat::kTsv;
  } else {
    return UsageError("--format \"" + choice.format + "\" is not a table format; give csv or tsv");
  }
  if (!layoutOption.empty()) {
    return UsageError(layoutOption + " is for the data line layout; --format " + choice.format +
                      " has a layout of its own");
  }
  if (choice.missingGiven) {
    // The same rule as the conversion's marker: at most 7 characters, none of them a control.
    ConversionOptions scratch = DefaultConversionOptions();
    // Run only for its refusal: the setting lands in scratch, which is then dropped, and the text
    // itself is copied below.
    if (JobEnd end = ApplySetting(kMissingMarker, choice.missing, scratch); !end.done()) {
      return end;
    }
  }
  table.headerRow = !choice.noHeader;
  table.crlf = choice.crlf;
  table.missing = choice.missing;
  return {};
}
