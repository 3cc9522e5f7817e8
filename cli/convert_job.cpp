// zem56 convert: a file in the data line layout with other separators, name quotes and
// missing-value marker, as "Convert the File" writes it.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/atomic_output.h"
#include "cli/conversion_pieces.h"
#include "cli/conversion_settings.h"
#include "cli/job_arguments.h"
#include "cli/job_data_set.h"
#include "cli/jobs.h"
#include "cli/piece_pipeline.h"
#include "cli/table_options.h"
#include "cli/table_output.h"
#include "convert/line_conversion.h"
#include "dataset/data_files.h"

namespace {

constexpr const char* kHelp =
    "Usage: zem56 convert [--missing TEXT] [--quotes TEXT] [--separator TEXT]\n"
    "                     INPUT [-o FILE]\n"
    "       zem56 convert --format csv|tsv [--no-header] [--crlf] [--missing TEXT]\n"
    "                     INPUT [-o FILE]\n"
    "\n"
    "Writes INPUT, a file in the data file's line layout (the data file itself or\n"
    "a subset), with the settings the conversion screen offers: one output line\n"
    "for every input line, the fields joined by the separator, the country name\n"
    "between the quote symbols, and every missing value (a lone .) written as the\n"
    "marker. INPUT - reads standard input.\n"
    "\n"
    "      --missing TEXT    the missing-value marker (default \"   .\", the quotes\n"
    "                        included)\n"
    "      --quotes TEXT     the symbols round the country name (default \"), or\n"
    "                        none\n"
    "      --separator TEXT  the column separator (default two blanks): tab,\n"
    "                        spaces (two blanks), spaces=N (N blanks, 1 to 7), or\n"
    "                        a text such as ,\n"
    "      --format FORMAT   a table instead, csv or tsv, in UTF-8; --missing TEXT\n"
    "                        is then what it holds for a missing value (default:\n"
    "                        nothing)\n"
    "      --no-header       a table without the header row\n"
    "      --crlf            a table with CR LF line ends (default: LF)\n"
    "  -o, --output FILE     the file to write (default, or -: standard output)\n"
    "  -h, --help            this text\n"
    "\n"
    "Any other TEXT of at most 7 characters is taken as typed, as the screens'\n"
    "\"Other\" takes it: --missing '' writes nothing for a missing value, --missing\n"
    "NA writes NA. A name with a backslash in front is that name as text:\n"
    "--separator '\\tab' writes the letters tab.\n"
    "\n"
    "A table (--format) has a row for each line of INPUT: the line number, the\n"
    "country name, the year and the values. When the first line is the header line\n"
    "of a subset (zem56 subset --header), the column names it holds make the header\n"
    "row; otherwise there is none. A line without a line number, a name in double\n"
    "quotes and a year is refused. csv quotes a field that holds a comma, a double\n"
    "quote or a line end (RFC 4180); tsv quotes nothing and refuses a field that\n"
    "holds a tab or a line end.\n"
    "\n"
    "FILE is written to a temporary file beside it and takes its place only when\n"
    "every line is written; after a failure or an interruption FILE is as it was.\n"
    "FILE cannot be INPUT or one of the data set's files in the current folder, nor\n"
    "their names there in any letter case.\n"
    "\n"
    "A line of INPUT ending in LF alone, or a last line cut short, is refused: the\n"
    "data set's lines end in CR LF.\n";

enum : int { kMissingOption = 256, kQuotesOption, kSeparatorOption };

// Bad input when target may not be written: it is the input, or one of the data set's files
// in the current folder as the screens would find them, or a name there that the look-up would
// take for one of them while either is there.
JobEnd CheckConvertOutput(const std::string& target, const std::string& inputName) {
  std::vector<JobInput> files = {{inputName, "the input"}};
  const std::string data = FindIgnoringCase(kDataFileName);
  const std::string index = FindIgnoringCase(kIndexFileName);
  for (JobInput& file : DataSetFiles(data, index)) files.push_back(std::move(file));
  if (JobEnd end = CheckOutputTarget(target, files); !end.done()) return end;
  if (data.empty() && index.empty()) return {};
  return CheckNotDataSetName(target, "");
}

JobEnd ConvertJob(int argc, char** argv, bool& help) {
  JobArguments parsed;
  std::vector<JobOption> jobOptions = {{"missing", kMissingOption, true},
                                       {"quotes", kQuotesOption, true},
                                       {"separator", kSeparatorOption, true},
                                       {"output", 'o', true}};
  AddTableOptions(jobOptions, false);
  JobEnd end = ParseJobArguments(argc, argv, jobOptions, parsed);
  help = end.done() && parsed.help;
  if (!end.done() || help) return end;
  ConversionOptions options = DefaultConversionOptions();
  std::string target = "-";
  TableChoice tableChoice;
  std::string layoutOption;  // --quotes or --separator, which a table has no use for
  for (const auto& [option, value] : parsed.options) {
    if (option == 'o') {
      target = value;
      continue;
    }
    if (TakeTableOption(option, value, tableChoice)) continue;
    if (option == kMissingOption) tableChoice.TakeMissing(value);
    if (option == kQuotesOption) layoutOption = "--quotes";
    if (option == kSeparatorOption) layoutOption = "--separator";
    const SettingIndex which = option == kMissingOption  ? kMissingMarker
                               : option == kQuotesOption ? kNameQuotes
                                                         : kSeparator;
    if (end = ApplySetting(which, value, options); !end.done()) return end;
  }
  TableOptions table;
  if (end = ChooseTable(tableChoice, "convert", false, layoutOption, table); !end.done())
    return end;
  if (parsed.operands.size() != 1) {
    return BadInput(parsed.operands.empty()
                        ? "which file? name the file to convert, or - for standard input"
                        : "one input file at a time; more than one was named");
  }
  const std::string& inputName = parsed.operands[0];
  if (inputName.empty()) {
    return BadInput("INPUT is empty; name a file in the data line layout, or - for standard input");
  }

  TextFile input;
  const int opened = inputName == "-" ? input.TryOpenStandard(TextFile::Mode::kReading)
                                      : (input.AssignSystemPath(inputName), input.TryOpenRead());
  if (opened != io::kOk) {
    return BadInput(input.path() + " cannot be read (" + std::strerror(input.systemError()) +
                    "); name a file in the data line layout, or - for standard input");
  }
  if (end = CheckConvertOutput(target, inputName); !end.done()) return end;
  // INPUT may be any file in the data line layout, the data file or a subset: whatever it is,
  // a line that a checkout or an editor left ending in LF alone, or that the file's end cuts
  // short, would be converted into a wrong line.
  input.RequireWholeLines();

  const PieceSettings pieces = PiecesFor(inputName);
  if (tableChoice.formatGiven) {
    const TableWriter writer(table);
    return WriteCheckedOutput(target, input, [&](TextFile& output) {
      return WriteFileAsTable(input, writer, output, pieces);
    });
  }
  return WriteOutput(target, input,
                     [&](TextFile& output) { ConvertLines(input, output, options, pieces); });
}

}  // namespace

const Job kConvertJob = {"convert", kHelp, ConvertJob};
