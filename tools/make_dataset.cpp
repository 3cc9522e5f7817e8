// make_dataset: writes a synthetic data set (zem56.asc, ZEM56.IDX) into a directory.
//
//   make_dataset DIR                      the bundled sample's shape
//   make_dataset DIR largest              250 countries x 100 years x 50 variables
//   make_dataset DIR COUNTRIES YEARS VARIABLES FIRST_YEAR [SEED]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/data_set_generator.h"

namespace {

int Usage() {
  std::fputs("usage: make_dataset DIR [largest | COUNTRIES YEARS VARIABLES FIRST_YEAR [SEED]]\n",
             stderr);
  return 2;
}

bool ParseInt(const char* text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  DataSetShape shape = SampleShape();
  if (argc == 3 && std::string(argv[2]) == "largest") {
    shape = LargestShape();
  } else if (argc == 6 || argc == 7) {
    long long numbers[5] = {0, 0, 0, 0, static_cast<long long>(shape.seed)};
    for (int i = 2; i < argc; ++i) {
      if (!ParseInt(argv[i], numbers[i - 2])) return Usage();
    }
    shape = DataSetShape{static_cast<int>(numbers[0]), static_cast<int>(numbers[1]),
                         static_cast<int>(numbers[2]), static_cast<int>(numbers[3]),
                         static_cast<std::uint64_t>(numbers[4])};
  } else if (argc != 2) {
    return Usage();
  }
  const std::string problem = WriteDataSet(argv[1], shape);
  if (!problem.empty()) {
    std::fprintf(stderr, "make_dataset: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}
