// zem56 list: the catalogue of a data set on standard output.
#include <string>
#include <string_view>

#include "cli/job_arguments.h"
#include "cli/job_data_set.h"
#include "cli/jobs.h"
#include "dataset/padding.h"
#include "stop/run_time_error.h"

namespace {

constexpr const char* kUsage =
    "Usage: zem56 list countries|years|variables [-d DIR]\n"
    "\n"
    "Writes the catalogue of the data set in DIR (default: the current folder) on\n"
    "standard output, one entry a line, in the order of the index file: a country\n"
    "as its code, a tab and its name; a year; a variable's name. The blanks that\n"
    "pad the index file's fields are left out. These are the codes, names and\n"
    "years that zem56 subset -c, -y and -v take.\n";

JobEnd ListJob(const JobArguments& parsed) {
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
    return UsageError("\"" + which + "\" is not a list; " + kWhich);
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
    if (which == "countries") {
      for (int k = 1; k <= catalogue.countryCount; ++k) {
        out.Write(TrimBlanks(catalogue.countries[k].code));
        out.Write("\t");
        out.Write(TrimBlanks(catalogue.countries[k].name));
        out.WriteLf();
      }
    } else if (which == "years") {
      for (int k = 1; k <= catalogue.yearCount; ++k) {
        out.Write(std::to_string(catalogue.YearOf(k)));
        out.WriteLf();
      }
    } else {
      for (int k = 1; k <= catalogue.variableCount; ++k) {
        out.Write(TrimBlanks(catalogue.variables[k].name));
        out.WriteLf();
      }
    }
    out.Close();
  } catch (const RunTimeError&) {
    return IoFailure(out.path(), out.systemError());
  }
  return {};
}

}  // namespace

const Job kListJob = {"list",
                      kUsage,
                      {{"dir", 'd', OptionValue::kFolder,
                        "the folder that holds zem56.asc and ZEM56.IDX (their names\n"
                        "in any letter case)"}},
                      "",
                      18,
                      ListJob};
