// The default conversion settings.
#include "convert/conversion_options.h"

// Fills labels and values in pairs; they differ for the separator alone, shown as a word but
// written as two blanks.
ConversionOptions DefaultConversionOptions() {
  ConversionOptions options;
  options.labels[kMissingMarker] = "\"   .\"";
  options.values[kMissingMarker] = "\"   .\"";
  options.labels[kNameQuotes] = "\"";
  options.values[kNameQuotes] = "\"";
  options.labels[kSeparator] = "Spaces";
  options.values[kSeparator] = "  ";
  options.stillDefault = true;
  return options;
}
