// make_dataset: writes a synthetic data set (zem56.asc, ZEM56.IDX) into a folder.
//
//   make_dataset DIR                      the bundled sample's size
//   make_dataset DIR largest              the largest the program holds
//   make_dataset DIR COUNTRIES YEARS VARIABLES FIRST_YEAR [SEED]
//   make_dataset --help
//
// Bad arguments end with status 2 and one line on standard error, a failure to make the folder
// or write a file with status 1.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/data_set_generator.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kFailed = 1;

std::string Describe(const DataSetShape& shape) {
  return std::to_string(shape.countries) + " countries, " + std::to_string(shape.years) +
         " years from " + std::to_string(shape.firstYear) + ", " + std::to_string(shape.variables) +
         " variables";
}

std::string UsageText() {
  const DataSetShape sample = SampleShape();
  const DataSetShape largest = LargestShape();
  return "Usage: make_dataset DIR [largest | COUNTRIES YEARS VARIABLES FIRST_YEAR [SEED]]\n"
         "\n"
         "Writes a data set of made-up values, zem56.asc and ZEM56.IDX, into the folder\n"
         "DIR, which is made when it is not there; files of those names in it are\n"
         "replaced. The same arguments always write the same bytes.\n"
         "\n"
         "Sizes:\n"
         "  make_dataset DIR           the bundled sample's size:\n"
         "                             " +
         Describe(sample) +
         "\n"
         "  make_dataset DIR largest   the largest data set the program holds:\n"
         "                             " +
         Describe(largest) +
         "\n"
         "  make_dataset DIR COUNTRIES YEARS VARIABLES FIRST_YEAR [SEED]\n"
         "                             any size from 1 to 250 countries, 1 to 100\n"
         "                             years and 1 to 50 variables, every year of four\n"
         "                             digits; SEED (default " +
         std::to_string(sample.seed) +
         ") makes other values\n"
         "\n"
         "  -h, --help                 this text\n";
}

int Refuse(const std::string& what) {
  std::fprintf(stderr, "make_dataset: %s. Try 'make_dataset --help'.\n", what.c_str());
  return kBadArguments;
}

// A whole decimal number from first to last, nothing else; one beyond what a long long holds
// is taken as the nearest it does.
bool ParseNumber(const std::string& text, long long& value) {
  if (text.empty() || text[0] == '+' || text[0] == ' ') return false;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return end != text.c_str() && *end == '\0';
}

// Whether arg is a negative number, which is an operand and not an option.
bool IsNegativeNumber(const std::string& arg) {
  return arg.size() >= 2 && arg[0] == '-' &&
         arg.find_first_not_of("0123456789", 1) == std::string::npos;
}

// The shape the arguments after DIR name, or a message saying what is wrong with them.
std::string ReadShape(const std::vector<std::string>& size, DataSetShape& shape) {
  shape = SampleShape();
  if (size.empty()) return "";
  if (size.size() == 1) {
    if (size[0] == "largest") {
      shape = LargestShape();
      return "";
    }
    return "\"" + size[0] + "\" is no size; give largest, or COUNTRIES YEARS VARIABLES FIRST_YEAR";
  }
  if (size.size() < 4 || size.size() > 5) {
    return "a size of your own is four numbers, COUNTRIES YEARS VARIABLES FIRST_YEAR, and a SEED "
           "if you like; " +
           std::to_string(size.size()) + " given";
  }
  const char* const kNames[] = {"COUNTRIES", "YEARS", "VARIABLES", "FIRST_YEAR", "SEED"};
  long long numbers[5] = {0, 0, 0, 0, static_cast<long long>(shape.seed)};
  for (std::size_t i = 0; i < size.size(); ++i) {
    if (!ParseNumber(size[i], numbers[i])) {
      return std::string(kNames[i]) + " \"" + size[i] + "\" is not a whole number";
    }
  }
  if (numbers[4] < 0) return "SEED \"" + size[4] + "\" is below 0";
  // A count beyond an int is out of range all the same, as the nearest int says.
  const auto clamped = [](long long n) {
    return static_cast<int>(n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : n);
  };
  shape = DataSetShape{clamped(numbers[0]), clamped(numbers[1]), clamped(numbers[2]),
                       clamped(numbers[3]), static_cast<std::uint64_t>(numbers[4])};
  const std::string problem = CheckShape(shape);
  return problem.empty() ? "" : "that size cannot be made: " + problem;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-' || IsNegativeNumber(arg)) {
      operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      const std::string usage = UsageText();
      if (std::fputs(usage.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "make_dataset: standard output: %s\n", std::strerror(errno));
        return kFailed;
      }
      return 0;
    } else {
      return Refuse("unknown option " + arg);
    }
  }
  if (operands.empty()) return Refuse("name the folder to write the data set into");
  const std::string dir = operands[0];
  if (dir.empty()) return Refuse("the folder's name is empty");
  DataSetShape shape;
  const std::string problem =
      ReadShape(std::vector<std::string>(operands.begin() + 1, operands.end()), shape);
  if (!problem.empty()) return Refuse(problem);

  struct stat info {};
  if (stat(dir.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) return Refuse("\"" + dir + "\" is not a folder");
  } else if (mkdir(dir.c_str(), 0777) != 0) {
    std::fprintf(stderr, "make_dataset: cannot make the folder %s: %s\n", dir.c_str(),
                 std::strerror(errno));
    return kFailed;
  }
  const std::string failure = WriteDataSet(dir, shape);
  if (!failure.empty()) {
    std::fprintf(stderr, "make_dataset: %s\n", failure.c_str());
    return kFailed;
  }
  return 0;
}
