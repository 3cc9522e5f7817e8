// zem56 list: the catalogue of a data set on standard output, or the part of it that a
// selection of the subset job ticks.
#include <string>
#include <string_view>
#include <vector>

#include "cli/job_arguments.h"
#include "cli/job_data_set.h"
#include "cli/jobs.h"
#include "cli/selection.h"
#include "cli/suggestions.h"
#include "dataset/padding.h"
#include "stop/run_time_error.h"
#include "text/name_text.h"

namespace {

// Lists or counts the entries of one kind in a data set's catalogue. The options are gathered and
// the one operand settles the kind before the data set is opened, so a wrong list name is refused
// without reading a file. The selections then set ticks in the loaded catalogue itself, and the
// final walk reads them back through the same kind and position, so the ticking has to come before
// the walk. Each step that fails ends the job with its own JobEnd.
constexpr const char* kUsage =
    "Usage: zem56 list countries|years|variables [-c SEL] [-y SEL] [-v SEL]\n"
    "                  [--count] [-d DIR]\n"
    "\n"
    "Writes the catalogue of the data set in DIR (default: the current folder) on\n"
    "standard output, one entry a line, in the order of the index file: a country\n"
    "as its code, a tab and its name; a year; a variable's name. The blanks that\n"
    "pad the index file's fields are left out. These are the codes, names and\n"
    "years that zem56 subset -c, -y and -v take, written as they are to be typed:\n"
    "in a UTF-8 locale the PC character set's letters in UTF-8, and a control\n"
    "character always as \\t, \\n, \\r or \\xHH (a backslash before one of\n"
    "these as \\\\).\n"
    "\n"
    "With a selection of its own kind the list holds only the entries it ticks, as\n"
    "zem56 subset ticks them, so that a pattern or a range can be tried before the\n"
    "subset is made: zem56 list countries -c 'S*'. A selection of another kind is\n"
    "checked as zem56 subset checks it, and the list holds all of its entries.\n";

constexpr const char* kNotes =
    "SEL is all, or a comma-separated list of codes, names, patterns, years and\n"
    "ranges of years, as zem56 subset --help tells.\n";

// The values index the array selected in ListJob: kYears is 1 and finds the flag for years there.
// A kind added or moved has to be changed in both places.
enum class Kind { kCountries, kYears, kVariables };

// The entry k of the list kind, one line, in the form it has with a selection or without: a
// country as its code, a tab and its name, a year as a number, a variable as its name; codes
// and names without their padding, as the jobs show a name (name_text.h).
void WriteEntry(TextFile& out, const Catalogue& catalogue, Kind kind, int k) {
  switch (kind) {
    case Kind::kCountries:
      out.Write(name_text::Shown(TrimBlanks(catalogue.countries[k].code)));
      out.Write("\t");
      out.Write(name_text::Shown(TrimBlanks(catalogue.countries[k].name)));
      break;
    case Kind::kYears:
      out.Write(std::to_string(catalogue.YearOf(k)));
      break;
    case Kind::kVariables:
      out.Write(name_text::Shown(TrimBlanks(catalogue.variables[k].name)));
      break;
  }
  out.WriteLf();
}

// The last kind leaves the switch for the return below, so that each path returns a value; with no
// default, a compiler can still warn of a kind left out.
int EntryCount(const Catalogue& catalogue, Kind kind) {
  switch (kind) {
    case Kind::kCountries:
      return catalogue.countryCount;
    case Kind::kYears:
      return catalogue.yearCount;
    case Kind::kVariables:
      break;
  }
  return catalogue.variableCount;
}

// Reads the mark for entry k: countries and variables carry it in the entry, years in an array
// beside them. ListJob asks only when a selection of this kind was given.
bool Ticked(const Catalogue& catalogue, Kind kind, int k) {
  switch (kind) {
    case Kind::kCountries:
      return catalogue.countries[k].selected;
    case Kind::kYears:
      return catalogue.yearSelected[k];
    case Kind::kVariables:
      break;
  }
  return catalogue.variables[k].selected;
}

JobEnd ListJob(const JobArguments& parsed) {
  std::string directory;
  // A repeated -c, -y or -v adds to its list, as for the subset.
  std::vector<std::string> countries, years, variables;
  bool count = false;
  for (const auto& [option, value] : parsed.options) {
    if (option == "dir") {
      // Each -d is checked as it comes and the last one stands: -d a -d b reads b, while an empty
      // value ends the job even if another follows.
      if (JobEnd end = TakeDirectory(value, directory); !end.done()) return end;
    }
    if (option == "countries") countries.push_back(value);
    if (option == "years") years.push_back(value);
    if (option == "variables") variables.push_back(value);
    if (option == "count") count = true;
  }
  const std::string kWhich = "name countries, years or variables";
  if (parsed.operands.size() != 1) {
    return UsageError(parsed.operands.empty() ? "which list? " + kWhich
                                              : "one list at a time; " + kWhich);
  }
  const std::string& which = parsed.operands[0];
  const std::vector<std::string_view> kinds = {"countries", "years", "variables"};
  // Starting from countries, the chain below only has to refuse a name that is not kinds[0]. Names
  // are compared exactly, so "Years" is refused.
  Kind kind = Kind::kCountries;
  if (which == kinds[1]) {
    kind = Kind::kYears;
  } else if (which == kinds[2]) {
    kind = Kind::kVariables;
  } else if (which != kinds[0]) {
    return UsageError("\"" + which + "\" is not a list; " + kWhich + CloseNames(which, kinds, ""));
  }

  JobDataSet dataSet;
  if (JobEnd end = OpenJobDataSet(directory, dataSet); !end.done()) return end;
  // A reference, so that the ticks land in the catalogue that the walk reads.
  Catalogue& catalogue = dataSet.catalogue;
  // Every selection given is checked, in the subset's order; the list's own decides.
  const bool selected[] = {!countries.empty(), !years.empty(), !variables.empty()};
  if (!countries.empty()) {
    if (JobEnd end = TickCountries(countries, catalogue); !end.done()) return end;
  }
  if (!years.empty()) {
    if (JobEnd end = TickYears(years, catalogue); !end.done()) return end;
  }
  if (!variables.empty()) {
    if (JobEnd end = TickVariables(variables, catalogue); !end.done()) return end;
  }
  // For "list years -c SEL" selected is {true, false, false} and kind is 1, so this is false and
  // all years are listed, although a bad SEL has already ended the job.
  const bool onlyTicked = selected[static_cast<int>(kind)];
  // Comes after the data set is opened, which fills in the paths compared, and before the first
  // write, so that a refusal leaves no partial list behind.
  if (JobEnd end = CheckOutputTarget("-", DataSetFiles(dataSet)); !end.done()) return end;
  TextFile out;
  if (out.TryOpenStandard(TextFile::Mode::kWriting) != io::kOk) {
    return IoFailure(out.path(), out.systemError());
  }
  try {
    int listed = 0;
    // Entries are numbered from 1 and the count is itself a valid position: 45 years run from 1 to
    // 45.
    for (int k = 1; k <= EntryCount(catalogue, kind); ++k) {
      if (onlyTicked && !Ticked(catalogue, kind, k)) continue;
      ++listed;
      // With --count the walk is the same but only its total is written, so 3 ticked countries of
      // 150 give the one line "3".
      if (!count) WriteEntry(out, catalogue, kind, k);
    }
    if (count) {
      out.Write(std::to_string(listed));
      out.WriteLf();
    }
    // Closing stays inside the try, so that a RunTimeError from it is reported like one from a
    // write.
    out.Close();
  } catch (const RunTimeError&) {
    return IoFailure(out.path(), out.systemError());
  }
  return {};
}

}  // namespace

// The long names are the strings ListJob compares with; one renamed here alone would be accepted
// and then have no effect. A letter of 0 means there is no short form.
const Job kListJob = {
    "list",
    kUsage,
    {{"countries", 'c', OptionValue::kSelection, "only the countries that SEL ticks"},
     {"years", 'y', OptionValue::kSelection, "only the years that SEL ticks"},
     {"variables", 'v', OptionValue::kSelection, "only the variables that SEL ticks"},
     {"count", 0, OptionValue::kNone, "only how many entries the list holds"},
     kDataSetFolderOption},
    kNotes,
    ListJob};
