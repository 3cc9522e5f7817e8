// zem56 subset: a subset of the data file, as "Perform Subsetting" writes it.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/atomic_output.h"
#include "cli/job_arguments.h"
#include "cli/job_data_set.h"
#include "cli/jobs.h"
#include "cli/piece_pipeline.h"
#include "cli/selection.h"
#include "cli/table_options.h"
#include "cli/table_output.h"
#include "subset/extraction.h"
#include "subset/subset_line.h"

namespace {

// Carries out the subset job: the parsed command line becomes ticks on a data set's catalogue, and
// the ticked lines are written as data lines or as a table. SubsetJob gathers the options, settles
// the table choice, opens the data set, ticks countries, years and variables, checks the target
// and only then writes. Both ways of writing read the ticks from the catalogue, so ticking must
// come first. Up to the writing, a step that fails returns its JobEnd at once and the later ones
// do not run.
constexpr const char* kUsage =
    "Usage: zem56 subset -c SEL -y SEL -v SEL [--header] [-d DIR] [-o FILE]\n"
    "       zem56 subset -c SEL -y SEL -v SEL --format csv|tsv [--no-header]\n"
    "                    [--crlf] [--missing TEXT] [-d DIR] [-o FILE]\n"
    "\n"
    "Writes the subset of the data file that the subsetting screen writes with\n"
    "these ticks: the lines of the chosen countries and years, cut down to the\n"
    "chosen variables, in the data file's order and layout, with CR LF line ends.\n";

// The limit of 7 characters for TEXT is enforced in ChooseTable through the conversion's marker
// setting; this text has to change along with it.
constexpr const char* kNotes =
    "SEL is all, or a comma-separated list. Codes and names are compared without\n"
    "regard to letter case or to the blanks that pad them in the index file: -c 2\n"
    "finds the code \"  2\", -v pop the name \"POP   \". Every year named must be in\n"
    "the data set. A code or name is written as zem56 list shows it.\n"
    "\n"
    "An entry of -c or -v holding *, ? or [ is a pattern, as in the shell, and\n"
    "ticks every entry it matches, in any letter case: -c 'S*' the countries whose\n"
    "code or name begins with S. A comma ends a pattern; ? matches the comma of a\n"
    "name. To name an entry whose name holds *, ? or [, put that character in\n"
    "brackets or after a backslash: -v 'GDP[*]' or -v 'GDP\\*' is the name \"GDP*\".\n"
    "\n"
    "Years are those that zem56 list years prints, negative ones too (-y -5--1);\n"
    "a range runs in that order, also on from 32767 to -32768.\n"
    "\n"
    "A table (--format) holds the same lines, one row each: the line number, the\n"
    "country name, the year and the chosen variables' values as the data file has\n"
    "them. csv quotes a field that holds a comma, a double quote or a line end (RFC\n"
    "4180); tsv quotes nothing and refuses a field that holds a tab or a line end.\n"
    "TEXT has at most 7 characters, such as NA.\n"
    "\n"
    "FILE is written to a temporary file beside it and takes its place only when\n"
    "the whole subset is written; after a failure or an interruption FILE is as it\n"
    "was. FILE cannot be one of the data set's files, nor their names in any letter\n"
    "case.\n"
    "\n"
    "Only regular files are read as the data set. A data file that ends before a\n"
    "line the subset needs, or holds a line ending in LF alone, is refused.\n";

JobEnd SubsetJob(const JobArguments& parsed) {
  JobEnd end;
  // A repeated -c, -y or -v adds to its list; each value is a list of its own.
  std::vector<std::string> countries, years, variables;
  std::string directory, target = "-";
  bool header = false;
  TableChoice tableChoice;
  for (const auto& [option, value] : parsed.options) {
    // --missing is not among the options taken here, so it falls through to the comparisons below,
    // which hand it to TakeMissing.
    if (TakeTableOption(option, value, tableChoice)) continue;
    if (option == "countries") countries.push_back(value);
    if (option == "years") years.push_back(value);
    if (option == "variables") variables.push_back(value);
    if (option == "header") header = true;
    if (option == "missing") tableChoice.TakeMissing(value);
    if (option == "dir" && !(end = TakeDirectory(value, directory)).done()) return end;
    if (option == "output") target = value;
  }
  if (!parsed.operands.empty()) {
    return UsageError("\"" + parsed.operands[0] + "\" is not an option; the subset takes its " +
                      "choices from -c, -y and -v");
  }
  // Refused here with a message of its own, so ChooseTable below gets an empty layoutOption.
  if (header && tableChoice.formatGiven) {
    return UsageError(
        "--header is for the data line layout; a table (--format) has its header "
        "row without it, and --no-header leaves that out");
  }
  TableOptions table;
  // With true, --missing without --format is a usage error: the data line layout has no use for
  // the text.
  if (end = ChooseTable(tableChoice, true, "", table); !end.done()) return end;
  // The lists are filled only by their options, so an empty one means that the option was not
  // given.
  if (countries.empty())
    return UsageError("which countries? give -c with codes or names, or -c all");
  if (years.empty()) return UsageError("which years? give -y with years or ranges, or -y all");
  if (variables.empty()) return UsageError("which variables? give -v with names, or -v all");

  // The checks on missing or clashing options stand above this, so such a usage error is reported
  // without opening the data set.
  JobDataSet dataSet;
  if (end = OpenJobDataSet(directory, dataSet); !end.done()) return end;
  Catalogue& catalogue = dataSet.catalogue;
  // The ticks go into the catalogue inside dataSet; LastVariable and the writers below work from
  // them, so all three calls must succeed first.
  if (end = TickCountries(countries, catalogue); !end.done()) return end;
  if (end = TickYears(years, catalogue); !end.done()) return end;
  if (end = TickVariables(variables, catalogue); !end.done()) return end;
  // This needs the opened data set for its list of files. Both target checks come before either
  // write call, so a refused target never gets that far.
  if (end = CheckOutputTarget(target, DataSetFiles(dataSet)); !end.done()) return end;
  if (end = CheckNotDataSetName(target, directory); !end.done()) return end;

  const PieceSettings pieces = PiecesFor(dataSet.dataFile.systemPath());
  // Both ways of writing share this. It holds dataSet by reference, which is sound because dataSet
  // outlives the write calls, and it ignores the file it is handed.
  const auto broken = [&dataSet](const TextFile&) { return BrokenDataLine(dataSet); };
  // A table row can be refused, so the function passed here gives back a JobEnd; the one for the
  // data line layout below gives back nothing.
  if (tableChoice.formatGiven) {
    const TableWriter writer(table);
    return WriteCheckedOutput(
        target, dataSet.dataFile,
        [&](TextFile& output) { return WriteSubsetTable(dataSet, writer, output, pieces); },
        broken);
  }
  return WriteOutput(
      target, dataSet.dataFile,
      [&](TextFile& output) {
        // Taken once, after ticking, so that the header line and the data lines are cut to the
        // same last variable.
        const std::int16_t lastVariable = LastVariable(catalogue);
        // Written straight to output before any piece runs, which keeps it the first line.
        if (header) WriteHeaderLine(catalogue, lastVariable, output);
        // Gives back no value, having written nothing, when the settings do not split the work or
        // no line is needed; otherwise the ticked lines have gone through the pieces to output.
        const auto onThreads = RunOnTickedLines(
            pieces, dataSet.dataFile, catalogue,
            [&](std::string_view line, long, HeldOutput& out) {
              WriteSubsetLine(line, catalogue, lastVariable, out);
              return JobEnd{};
            },
            output);
        // Tests whether the pieces ran at all, not how they ended. Copying after they ran would
        // write the lines a second time.
        if (!onThreads) {
          CopySubset(dataSet.dataFile, catalogue, LastCountry(catalogue), lastVariable, output, {});
        }
      },
      broken);
}

}  // namespace

// The long names here are the strings SubsetJob and TakeTableOption compare with. A name changed
// in one place only would match no comparison, and its option would be dropped without a message.
const Job kSubsetJob = {
    "subset",
    kUsage,
    {{"countries", 'c', OptionValue::kSelection,
      "countries by code or name      (zem56 list countries)"},
     {"years", 'y', OptionValue::kSelection,
      "years, and ranges like 1960-1990   (zem56 list years)"},
     {"variables", 'v', OptionValue::kSelection,
      "variables by name              (zem56 list variables)"},
     {"header", 0, OptionValue::kNone, "a first line of the column names, quoted, tab-separated"},
     {"format", 0, OptionValue::kFormat,
      "a table instead, csv or tsv, in UTF-8, with a header row\n"
      "of the column names: Line (the data file's line number),\n"
      "Country, Year and the chosen variables"},
     {"no-header", 0, OptionValue::kNone, "a table without its header row"},
     kCrlfOption,
     {"missing", 0, OptionValue::kText,
      "what a table holds for a missing value (default: nothing)"},
     kDataSetFolderOption,
     kOutputOption},
    kNotes,
    SubsetJob};
