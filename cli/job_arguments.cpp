// A job's command line through getopt_long.
#include "cli/job_arguments.h"

namespace {

constexpr int kHelp = 'h';

// How the user wrote the unknown option getopt_long stopped at: a letter of a group such as
// -cx, or the whole argument.
std::string Spelling(char** argv) {
  if (optopt > 0 && optopt < 128) return std::string("-") + static_cast<char>(optopt);
  return argv[optind - 1];
}

// What getopt_long stopped at, when it gives back '?': a known long option given a value it
// does not take (getopt_long names it in optopt), a shortening that fits more than one long
// option, or an option that is not there.
JobEnd Refused(char** argv, const std::vector<option>& longOptions, const std::string& seeHelp) {
  const std::string given = argv[optind - 1];
  const std::string name = given.substr(0, given.find('='));
  if (name.size() > 2 && name.compare(0, 2, "--") == 0) {
    if (optopt != 0) return BadInput(name + " takes no value" + seeHelp);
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
  return BadInput("unknown option " + Spelling(argv) + seeHelp);
}

}  // namespace

JobEnd ParseJobArguments(int argc, char** argv, const std::vector<JobOption>& options,
                         JobArguments& parsed) {
  const std::string job = argv[0];
  // ':' first: a missing argument is told from an unknown option, and getopt_long itself
  // prints nothing.
  std::string shortOptions = ":h";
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

  const std::string seeHelp = "; zem56 " + job + " --help lists the options";
  optind = 0;  // starts afresh, also on a second job in the same process
  opterr = 0;
  for (;;) {
    optopt = 0;
    const int value = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr);
    if (value == -1) break;
    if (value == '?') return Refused(argv, longOptions, seeHelp);
    if (value == ':') return BadInput(std::string(argv[optind - 1]) + " needs a value" + seeHelp);
    if (value == kHelp) {
      parsed.help = true;
    } else {
      parsed.options.emplace_back(value, optarg != nullptr ? optarg : "");
    }
  }
  for (int i = optind; i < argc; ++i) parsed.operands.emplace_back(argv[i]);
  return {};
}
