// The screens' runs as command lines.
#include "cli/repeat_commands.h"

#include <optional>
#include <vector>

#include "cli/conversion_settings.h"
#include "cli/selection_text.h"
#include "cli/shell_words.h"
#include "text/name_text.h"

namespace {

// A file's name as a job's argument: one that begins with a dash would be read as an option
// (or, alone, as standard input or output), so it goes by ./ in front.
std::string FileArgument(const std::string& path) {
  return !path.empty() && path[0] == '-' ? "./" + path : path;
}

// The shell comment that stands in for a command: the file it is about, and why there is no
// command.
std::string Comment(const std::string& path, const std::string& why) {
  const std::optional<std::string> word = ShellWord(path);
  return "# " + (word ? *word : name_text::OneLine(path)) + ": " + why;
}

// The command of the words, or the comment that says that a shell cannot be given them.
std::string CommandOrComment(const std::vector<std::string>& words, const std::string& path) {
  if (const std::optional<std::string> line = ShellCommand(words)) return *line;
  return Comment(path,
                 "its name cannot be given to " + words[0] + " " + words[1] + " on a command line");
}

}  // namespace

std::string SubsetCommand(const Catalogue& catalogue, const ExtractionWritten& written,
                          const std::string& folder) {
  const std::optional<std::string> countries = CountriesText(catalogue);
  const std::optional<std::string> years = YearsText(catalogue);
  const std::optional<std::string> variables = VariablesText(catalogue);
  if (!countries || !years || !variables) {
    return Comment(written.outputPath, "its ticks cannot be given as zem56 subset -c, -y and -v");
  }
  std::vector<std::string> words = {"zem56", "subset", "-c", *countries,
                                    "-y",    *years,   "-v", *variables};
  if (written.header) words.emplace_back("--header");
  if (!folder.empty()) words.insert(words.end(), {"-d", folder});
  words.insert(words.end(), {"-o", FileArgument(written.outputPath)});
  return CommandOrComment(words, written.outputPath);
}

std::string ConvertCommand(const ConversionWritten& written) {
  std::vector<std::string> words = {"zem56", "convert"};
  for (const SettingIndex which : {kMissingMarker, kNameQuotes, kSeparator}) {
    if (const std::optional<std::string> text = SettingText(which, written.options)) {
      words.insert(words.end(), {SettingOption(which), *text});
    }
  }
  words.insert(words.end(),
               {FileArgument(written.inputPath), "-o", FileArgument(written.outputPath)});
  return CommandOrComment(words, written.outputPath);
}
