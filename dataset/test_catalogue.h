// Test support: catalogues for tests, made in memory as loading an index file of these codes,
// names and years would leave them, or loaded from a data set's folder as the program loads
// them; no tick set.
#ifndef ZEM56_DATASET_TEST_CATALOGUE_H_
#define ZEM56_DATASET_TEST_CATALOGUE_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dataset/catalogue.h"
#include "text/text_file.h"

// countries: each country's code and name, padded as the index file holds them.
inline Catalogue CatalogueOf(const std::vector<std::pair<const char*, const char*>>& countries,
                             const std::vector<const char*>& variables, int firstYear, int years) {
  Catalogue catalogue;
  for (const auto& [code, name] : countries) {
    CountryEntry& entry = catalogue.countries[++catalogue.countryCount];
    entry.code = code;
    entry.name = name;
  }
  for (const char* name : variables) catalogue.variables[++catalogue.variableCount].name = name;
  catalogue.firstYear = static_cast<std::int16_t>(firstYear);
  catalogue.yearCount = static_cast<std::int16_t>(years);
  return catalogue;
}

// The catalogue of the data set in dir, loaded from dir/ZEM56.IDX as the program loads it.
inline Catalogue CatalogueIn(const std::string& dir) {
  TextFile index;
  index.Assign(dir + "/ZEM56.IDX");
  index.OpenRead();
  Catalogue catalogue;
  LoadCatalogue(index, catalogue);
  return catalogue;
}

#endif  // ZEM56_DATASET_TEST_CATALOGUE_H_
