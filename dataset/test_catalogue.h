// Test support: a catalogue made in memory, as loading an index file of these codes, names and
// years would leave it, with no tick set.
#ifndef ZEM56_DATASET_TEST_CATALOGUE_H_
#define ZEM56_DATASET_TEST_CATALOGUE_H_

#include <cstdint>
#include <utility>
#include <vector>

#include "dataset/catalogue.h"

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

#endif  // ZEM56_DATASET_TEST_CATALOGUE_H_
