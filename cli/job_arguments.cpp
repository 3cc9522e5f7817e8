// A job's command line through getopt_long.
#include "cli/job_arguments.h"

namespace {

constexpr int kHelp = 'h';
constexpr int kOperand = 1;  // what getopt_long gives back for an operand, with '-' first

bool IsLong(const std::string& given) { return given.compare(0, 2, "--") == 0; }

// The option getopt_long stopped at, as the user wrote it: a long option without its value,
// or the one letter of a group of short ones such as -zh (getopt_long names it in optopt).
std::string OptionName(const std::string& given) {
  if (IsLong(given)) return given.substr(0, given.find('='));
  if (optopt > 0 && optopt < 128) return std::string("-") + static_cast<char>(optopt);
  return given;
}

// What getopt_long stopped at in the argument given, when it gives back '?': a known long
// option given a value it does not take (getopt_long names it in optopt), a shortening that
// fits more than one long option, or an option that is not there.
JobEnd Refused(const std::string& given, const std::vector<option>& longOptions,
               const std::string& tryHelp) {
  const std::string name = OptionName(given);
  if (IsLong(given) && name.size() > 2) {
    if (optopt != 0) return BadInput(name + " takes no value" + tryHelp);
    std::string fits;
    for (const option& o : longOptions) {
      if (o.name != nullptr && std::string(o.name).compare(0, name.size() - 2, name, 2) == 0) {
        fits += (fits.empty() ? "--" : " or --") + std::string(o.name);
      }
    }
    if (fits.find(" or ") != std::string::npos) {
      return BadInput(name + " could be " + fits + "; write more of it");
    }
  }
  return BadInput("unknown option " + name + tryHelp);
}

}  // namespace

std::string TryHelp(const std::string& job) { return ". Try 'zem56 " + job + " --help'."; }

JobEnd ParseJobArguments(int argc, char** argv, const std::vector<JobOption>& options,
                         JobArguments& parsed) {
  const std::string job = argv[0];
  // '-' first: operands come back one by one where they stand, so that options may follow
  // them also when POSIXLY_CORRECT would have getopt_long stop at the first one. ':' next: a
  // missing argument is told from an unknown option, and getopt_long itself prints nothing.
  std::string shortOptions = "-:h";
  std::vector<option> longOptions;
  for (const JobOption& o : options) {
    longOptions.push_back(
        {o.name, o.takesArgument ? required_argument : no_argument, nullptr, o.value});
    if (o.value < 128) {
      shortOptions += static_cast<char>(o.value);
      if (o.takesArgument) shortOptions += ':';
    }
  }
  longOptions.push_back({"help", no_argument, nullptr, kHelp});
  longOptions.push_back({nullptr, 0, nullptr, 0});

  const std::string tryHelp = TryHelp(job);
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
    } else if (value == '?') {
      return Refused(argv[at], longOptions, tryHelp);
    } else if (value == ':') {
      return BadInput(OptionName(argv[at]) + " needs a value" + tryHelp);
    } else if (value == kHelp) {
      parsed.help = true;
    } else {
      parsed.options.emplace_back(value, optarg != nullptr ? optarg : "");
    }
  }
  // The operands after "--".
  for (int i = optind; i < argc; ++i) parsed.operands.emplace_back(argv[i]);
  return {};
}
