// The keyboard prompts.
#include "ui/prompts.h"

namespace {

// Prompts talk only to the Console they are given and keep nothing between calls. ReadInteger
// settles the syntax of a line, and ReadIntegerInRange loops over it to add the bounds. AskYesNo
// and WaitForKey take single key codes instead of lines, so a code one leaves unread goes to the
// next read.
constexpr char kBell = 7;

}  // namespace

void ReadInteger(Console& console, std::int16_t& value) {
  for (;;) {
    ShortString<10> line;
    console.ReadLine(line);
    while (line.empty()) {
      console.Write("?: ");
      console.ReadLine(line);
    }
    const bool negative = line[0] == '-';
    std::uint16_t number = 0;  // 16-bit two's complement: wraps, never overflows
    bool bad = false;
    // A lone "-" gives this loop nothing to check, so it is accepted as 0.
    for (std::size_t i = negative ? 1 : 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c < '0' || c > '9') {
        bad = true;
        break;
      }
      number = static_cast<std::uint16_t>(number * 10u + static_cast<unsigned>(c - '0'));
    }
    if (bad) {
      console.WriteChar(kBell);
      console.Write("Must be an integer, re-enter: ");
      continue;
    }
    if (negative) number = static_cast<std::uint16_t>(0u - number);
    value = static_cast<std::int16_t>(number);
    return;
  }
}

void ReadIntegerInRange(Console& console, std::int16_t& value, std::int16_t low,
                        std::int16_t high) {
  for (;;) {
    ReadInteger(console, value);
    // The test sees the wrapped value: 65537 arrives as 1 and passes for 1 to 7. Callers must keep
    // low <= high, or no value ends the loop.
    if (value > high || value < low) {
      console.WriteChar(kBell);
      console.Write("     Must be in the range ");
      console.WriteInt(low);
      console.Write("--");
      console.WriteInt(high);
      console.Write(".  Re-enter: ");
      continue;
    }
    console.WriteLn();
    return;
  }
}

bool AskYesNo(Console& console) {
  for (;;) {
    const std::uint8_t code = console.ReadKey();
    const bool yes = code == 'Y' || code == 'y';
    const bool no = code == 'N' || code == 'n';
    if (!yes && !no) {
      console.WriteChar(kBell);
      continue;
    }
    console.WriteChar(static_cast<char>(code));
    console.WriteLn();
    return yes;
  }
}

void WaitForKey(Console& console) {
  console.GotoXY(20, console.WhereY() + 1);
  console.Write("Press any key.");
  console.ReadKey();
  console.WriteLn();
}
