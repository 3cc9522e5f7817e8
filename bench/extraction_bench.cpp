// Extraction speed on the largest data set the catalogue's tables allow (250 countries, 100
// years, 50 variables, 6.4 MB): the whole run with everything ticked, with every other
// variable ticked (no two written columns side by side), and with only the first country
// ticked (which reads only that country's block), each beside a plain copy of the data file.
// Every case counts the data file's size as its bytes processed.
//
//   build/bench/extraction_bench        10 interleaved repetitions, then the summary
#include <cstdio>
#include <memory>
#include <string>

#include "bench/scratch_data.h"
#include "bench/side_by_side.h"
#include "console/scripted_backend.h"
#include "dataset/catalogue.h"
#include "dataset/test_catalogue.h"
#include "subset/extraction.h"
#include "text/text_file.h"
#include "tools/data_set_generator.h"

namespace {

constexpr const char* kDataFile = "zem56.asc";
constexpr const char* kOutputName = "subset.asc";
constexpr const char* kCopyCase = "Copy/LargestDataSet";

// The whole extraction run on its own console, the output prompt (a new file) and the header
// question (no) answered from a script.
class Extraction {
 public:
  Extraction(bool firstCountryOnly, bool everyOtherVariable) {
    catalogue_ = CatalogueIn(".");
    for (int k = 1; k <= catalogue_.countryCount; ++k) {
      catalogue_.countries[k].selected = !firstCountryOnly || k == 1;
    }
    for (int k = 1; k <= catalogue_.yearCount; ++k) catalogue_.yearSelected[k] = true;
    for (int k = 1; k <= catalogue_.variableCount; ++k) {
      catalogue_.variables[k].selected = !everyOtherVariable || k % 2 == 1;
    }
    dataFile_.Assign(kDataFile);
    dataFile_.OpenRead();
  }

  void Run(benchmark::State& state) {
    keys_.Type(kOutputName).Enter().Type("n");
    RunExtraction(console_, dataFile_, catalogue_);
    if (keys_.remaining() != 0) state.SkipWithError("the run did not ask what the script answers");
  }

 private:
  Catalogue catalogue_;
  ScriptedBackend keys_;
  Console console_{keys_};
  TextFile dataFile_;
};

void AddExtraction(const char* name, std::uint64_t bytes, bool firstCountryOnly,
                   bool everyOtherVariable) {
  AddCase(name, kCopyCase, kOutputName, bytes,
          [firstCountryOnly, everyOtherVariable]() -> CaseBody {
            const auto run = std::make_shared<Extraction>(firstCountryOnly, everyOtherVariable);
            return [run](benchmark::State& state) { run->Run(state); };
          });
}

}  // namespace

int main(int argc, char** argv) {
  ScratchData data;
  if (!data.ok()) {
    std::perror("extraction_bench: mkdtemp");
    return 1;
  }
  const std::string problem = data.MakeApart([] { return WriteDataSet(".", LargestShape()); });
  if (!problem.empty()) {
    std::fprintf(stderr, "extraction_bench: %s\n", problem.c_str());
    return 1;
  }
  const std::uint64_t bytes = SizeOf(kDataFile);
  AddExtraction("Extract/EverythingTicked", bytes, false, false);
  AddExtraction("Extract/EveryOtherVariable", bytes, false, true);
  AddExtraction("Extract/FirstCountryOnly", bytes, true, false);
  AddCopyCase(kCopyCase, kDataFile, kOutputName, bytes);
  return RunSideBySide(argc, argv);
}
