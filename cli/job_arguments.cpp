// A job's option table: its getopt_long tables, its help lines, and the parse.
#include "cli/job_arguments.h"

#include <getopt.h>

#include <algorithm>

#include "cli/suggestions.h"

namespace {

constexpr int kOperand = 1;          // what getopt_long gives back for an operand, with '-' first
constexpr int kFirstLongOnly = 256;  // getopt_long's value of an option without a short name

bool IsLong(const std::string& given) { return given.compare(0, 2, "--") == 0; }

// The option getopt_long stopped at, as the user wrote it: a long option without its value,
// or the one letter of a group of short ones such as -zh (getopt_long names it in optopt).
std::string OptionName(const std::string& given) {
  if (IsLong(given)) return given.substr(0, given.find('='));
  if (optopt > 0 && optopt < 128) return std::string("-") + static_cast<char>(optopt);
  return given;
}

// "; did you mean ...?" with the long options close to the unknown one written, or nothing.
std::string UnknownLongOption(const std::string& written, const std::vector<option>& longOptions) {
  std::vector<std::string_view> names;
  for (const option& o : longOptions) {
    if (o.name != nullptr) names.emplace_back(o.name);
  }
  return CloseNames(std::string_view(written).substr(2), names, "--");
}

// What getopt_long stopped at in the argument given, when it gives back '?': a known long
// option given a value it does not take (getopt_long names it in optopt), a shortening that
// fits more than one long option, or an option that is not there.
JobEnd Refused(const std::string& given, const std::vector<option>& longOptions) {
  const std::string name = OptionName(given);
  if (IsLong(given) && name.size() > 2) {
    if (optopt != 0) return UsageError(name + " takes no value");
    std::string fits;
    for (const option& o : longOptions) {
      if (o.name != nullptr && std::string(o.name).compare(0, name.size() - 2, name, 2) == 0) {
        fits += (fits.empty() ? "--" : " or --") + std::string(o.name);
      }
    }
    if (fits.find(" or ") != std::string::npos) {
      return UsageError(name + " could be " + fits + "; write more of it");
    }
    return UsageError("unknown option " + name + UnknownLongOption(name, longOptions));
  }
  return UsageError("unknown option " + name);
}

// The names of an option as its help line starts: "  -c, --countries SEL".
std::string Names(const JobOption& o) {
  std::string names = o.letter != 0 ? std::string("  -") + o.letter + ", --" : "      --";
  names += o.name;
  if (o.value != OptionValue::kNone) names += " " + std::string(ValueWord(o.value));
  return names;
}

// The table's options and -h / --help, which every job has.
std::vector<JobOption> WithHelp(const std::vector<JobOption>& options) {
  std::vector<JobOption> all = options;
  all.push_back(kHelpOption);
  return all;
}

}  // namespace

std::string_view ValueWord(OptionValue value) {
  switch (value) {
    case OptionValue::kSelection:
      return "SEL";
    case OptionValue::kFolder:
      return "DIR";
    case OptionValue::kFile:
      return "FILE";
    case OptionValue::kText:
      return "TEXT";
    case OptionValue::kFormat:
      return "FORMAT";
    case OptionValue::kNone:
      break;
  }
  return "";
}

std::string OptionLines(const std::vector<JobOption>& options) {
  const std::vector<JobOption> all = WithHelp(options);
  std::size_t column = 0;
  for (const JobOption& o : all) column = std::max(column, Names(o).size() + 2);
  std::string lines;
  for (const JobOption& o : all) {
    const std::string names = Names(o);
    lines += names + std::string(column - names.size(), ' ');
    for (const char* c = o.help; *c != '\0'; ++c) {
      lines += *c;
      if (*c == '\n') lines += std::string(column, ' ');
    }
    lines += '\n';
  }
  return lines;
}

JobEnd ParseJobArguments(int argc, char** argv, const std::vector<JobOption>& options,
                         JobArguments& parsed) {
  const std::vector<JobOption> all = WithHelp(options);
  // getopt_long's value of each option: its short name where it has one, else a number of its
  // own past every character.
  const auto valueOf = [&](std::size_t k) {
    return all[k].letter != 0 ? static_cast<int>(all[k].letter)
                              : kFirstLongOnly + static_cast<int>(k);
  };
  // '-' first: operands come back one by one where they stand, so that options may follow
  // them also when POSIXLY_CORRECT would have getopt_long stop at the first one. ':' next: a
  // missing argument is told from an unknown option, and getopt_long itself prints nothing.
  std::string shortOptions = "-:";
  std::vector<option> longOptions;
  for (std::size_t k = 0; k < all.size(); ++k) {
    const bool takesValue = all[k].value != OptionValue::kNone;
    longOptions.push_back(
        {all[k].name, takesValue ? required_argument : no_argument, nullptr, valueOf(k)});
    if (all[k].letter != 0) {
      shortOptions += all[k].letter;
      if (takesValue) shortOptions += ':';
    }
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});

  optind = 0;  // starts afresh, also on a second job in the same process
  opterr = 0;
  for (;;) {
    // Operands are not moved, so the argument getopt_long works on is the one at optind, also
    // in the middle of a group of short options (optind is 0 only before the first call).
    const int at = optind == 0 ? 1 : optind;
    optopt = 0;
    const int value = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr);
    if (value == -1) break;
    if (value == kOperand) {
      parsed.operands.emplace_back(optarg);
      continue;
    }
    if (value == '?') return Refused(argv[at], longOptions);
    if (value == ':') return UsageError(OptionName(argv[at]) + " needs a value");
    for (std::size_t k = 0; k < all.size(); ++k) {
      if (valueOf(k) != value) continue;
      if (std::string_view(all[k].name) == kHelpOption.name) {
        parsed.help = true;
      } else {
        parsed.options.emplace_back(all[k].name, optarg != nullptr ? optarg : "");
      }
    }
  }
  // The operands after "--".
  for (int i = optind; i < argc; ++i) parsed.operands.emplace_back(argv[i]);
  return {};
}
