// The table options of the jobs.
#include "cli/table_options.h"

#include "cli/conversion_settings.h"
#include "dataset/letter_case.h"

namespace {

const std::string kNeedsFormat = " needs --format csv or --format tsv";

}  // namespace

void AddTableOptions(std::vector<JobOption>& options, bool withMissing) {
  options.push_back({"format", kFormatOption, true});
  options.push_back({"no-header", kNoHeaderOption, false});
  options.push_back({"crlf", kCrlfOption, false});
  if (withMissing) options.push_back({"missing", kTableMissingOption, true});
}

bool TakeTableOption(int option, const std::string& value, TableChoice& choice) {
  switch (option) {
    case kFormatOption:
      choice.formatGiven = true;
      choice.format = value;
      return true;
    case kNoHeaderOption:
      choice.noHeader = true;
      return true;
    case kCrlfOption:
      choice.crlf = true;
      return true;
    case kTableMissingOption:
      choice.TakeMissing(value);
      return true;
    default:
      return false;
  }
}

JobEnd ChooseTable(const TableChoice& choice, const std::string& job, bool missingNeedsFormat,
                   const std::string& layoutOption, TableOptions& table) {
  const std::string tryHelp = TryHelp(job);
  if (!choice.formatGiven) {
    if (choice.noHeader) return BadInput("--no-header" + kNeedsFormat + tryHelp);
    if (choice.crlf) return BadInput("--crlf" + kNeedsFormat + tryHelp);
    if (choice.missingGiven && missingNeedsFormat) {
      return BadInput("--missing" + kNeedsFormat +
                      "; a subset in the data line layout keeps its lone . for a missing value" +
                      tryHelp);
    }
    return {};
  }
  if (EqualIgnoringCase(choice.format, "csv")) {
    table.format = TableFormat::kCsv;
  } else if (EqualIgnoringCase(choice.format, "tsv")) {
    table.format = TableFormat::kTsv;
  } else {
    return BadInput("--format \"" + choice.format + "\" is not a table format; give csv or tsv" +
                    tryHelp);
  }
  if (!layoutOption.empty()) {
    return BadInput(layoutOption + " is for the data line layout; --format " + choice.format +
                    " has a layout of its own" + tryHelp);
  }
  if (choice.missingGiven) {
    // The same rule as the conversion's marker: at most 7 characters, none of them a control.
    ConversionOptions scratch = DefaultConversionOptions();
    if (JobEnd end = ApplySetting(kMissingMarker, choice.missing, scratch); !end.done()) {
      return end;
    }
  }
  table.headerRow = !choice.noHeader;
  table.crlf = choice.crlf;
  table.missing = choice.missing;
  return {};
}
