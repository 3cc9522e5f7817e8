// Tests of telling a UTF-8 locale from the environment's names.
#include "text/utf8_locale.h"

#include <gtest/gtest.h>

namespace {

// The false cases with a UTF-8 LANG show that the search stops at the first name set and does not
// look further for a better one.
TEST(LocaleIsUtf8Test, FirstSetVariableDecides) {
  const struct {
    const char *lcAll, *lcCtype, *lang;
    bool utf8;
  } cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", true}, {"", "", "de_DE.utf8", true},
      {"C.UTF-8", nullptr, nullptr, true},     {nullptr, nullptr, nullptr, false},
      {"C", nullptr, "en_US.UTF-8", false},    {nullptr, "POSIX", "en_US.UTF-8", false},
      {nullptr, nullptr, "de_DE@euro", false}, {"", "fr_FR.ISO-8859-1", "C.UTF-8", false},
  };
  for (const auto& c : cases) {
    // Streaming a null char pointer is undefined, so an unset variable prints as a dash.
    EXPECT_EQ(c.utf8, LocaleIsUtf8(c.lcAll, c.lcCtype, c.lang))
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
