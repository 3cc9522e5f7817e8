// zem56 list: the catalogue of a data set on standard output.
#include <string>
#include <string_view>

#include "cli/job_arguments.h"
#include "cli/job_data_set.h"
#include "cli/jobs.h"
#include "dataset/padding.h"
#include "stop/run_time_error.h"
#include "text/name_text.h"

namespace {

constexpr const char* kHelp =
    "Usage: zem56 list countries|years|variables [-d DIR]\n"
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
    "  -d, --dir DIR   the folder that holds zem56.asc and ZEM56.IDX (their names\n"
    "                  in any letter case)\n"
    "  -h, --help      this text\n";

// Entry k of the list `which` as its line shows it (without the line end): a country as its
// code, a tab and its name, a year as a number, a variable as its name; codes and names
// without their padding, as the jobs show a name (name_text.h).
std::string ShownEntry(const Catalogue& catalogue, const std::string& which, int k) {
  if (which == "countries") {
    return name_text::Shown(TrimBlanks(catalogue.countries[k].code)) + "\t" +
           name_text::Shown(TrimBlanks(catalogue.countries[k].name));
  }
  if (which == "years") return std::to_string(catalogue.YearOf(k));
  return name_text::Shown(TrimBlanks(catalogue.variables[k].name));
}

JobEnd ListJob(int argc, char** argv, bool& help) {
  JobArguments parsed;
  if (JobEnd end = ParseJobArguments(argc, argv, {{"dir", 'd', true}}, parsed); !end.done()) {
    return end;
  }
  help = parsed.help;
  if (help) return {};
  std::string directory;
  for (const auto& [option, value] : parsed.options) {
    if (JobEnd end = TakeDirectory(value, directory); !end.done()) return end;
  }
  const std::string kWhich = "name countries, years or variables";
  if (parsed.operands.size() != 1) {
    return BadInput(parsed.operands.empty() ? "which list? " + kWhich
                                            : "one list at a time; " + kWhich);
  }
  const std::string& which = parsed.operands[0];
  if (which != "countries" && which != "years" && which != "variables") {
    return BadInput("\"" + which + "\" is not a list; " + kWhich + ". Try 'zem56 list --help'.");
  }

  JobDataSet dataSet;
  if (JobEnd end = OpenJobDataSet(directory, dataSet); !end.done()) return end;
  if (JobEnd end = CheckOutputTarget("-", DataSetFiles(dataSet)); !end.done()) return end;
  const Catalogue& catalogue = dataSet.catalogue;
  TextFile out;
  if (out.TryOpenStandard(TextFile::Mode::kWriting) != io::kOk) {
    return IoFailure(out.path(), out.systemError());
  }
  try {
    const int count = which == "countries" ? catalogue.countryCount
                      : which == "years"   ? catalogue.yearCount
                                           : catalogue.variableCount;
    for (int k = 1; k <= count; ++k) {
      out.Write(ShownEntry(catalogue, which, k));
      out.WriteLf();
    }
    out.Close();
  } catch (const RunTimeError&) {
    return IoFailure(out.path(), out.systemError());
  }
  return {};
}

}  // namespace

const Job kListJob = {"list", kHelp, ListJob};
