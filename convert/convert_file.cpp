// The conversion run: prompts, options, and the conversion itself.
#include "convert/convert_file.h"

#include "convert/conversion_menu.h"
#include "convert/conversion_options.h"
#include "convert/line_conversion.h"
#include "text/short_string.h"
#include "text/text_file.h"
#include "ui/file_prompts.h"

std::optional<ConversionWritten> ConvertFile(Console& console, MenuItems& sharedItems) {
  ConversionOptions options = DefaultConversionOptions();
  const PromptTitle title = "Change Format of ZEM5.6 ASCII File";

  // Declared input first, so that if a read or write throws, the output is released first.
  FileName inputName;
  TextFile input;
  AskInputFile(console, inputName, input, title);
  if (inputName.empty()) return std::nullopt;

  FileName outputName;
  TextFile output;
  std::optional<ConversionWritten> written;
  AskOutputFile(console, outputName, output, inputName, input, title);
  if (!outputName.empty()) {
    const bool convert = ConversionMenu(console, sharedItems, options);
    if (convert) {
      console.ClearScreen();
      console.GotoXY(1, 3);
      console.Write("Converting from ");
      console.Write(inputName);
      console.Write(" to ");
      console.Write(outputName);
      console.Write("...");
      console.Flush();  // the user sees the line while a large file is converted
      ConvertLines(input, output, options);
    }
    output.Close();
    if (convert) written = ConversionWritten{input.systemPath(), output.systemPath(), options};
  }
  // One way of giving up at the output prompt has already closed the input.
  if (input.IsOpen()) input.Close();
  return written;
}
