// Telling a UTF-8 locale from its name.
#include "text/utf8_locale.h"

#include <cctype>
#include <cstdlib>
#include <string>

// Takes the first name that is set and searches a lower-cased copy without its hyphens, so
// en_US.UTF-8 and de_DE.utf8 both match.
bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* locale = "";
  for (const char* value : {lcAll, lcCtype, lang}) {
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  std::string lower;
  for (const char* p = locale; *p != '\0'; ++p) {
    // The cast to unsigned char keeps tolower defined for bytes above 127 where char is signed.
    if (*p != '-') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  }
  return lower.find("utf8") != std::string::npos;
}

bool EnvironmentLocaleIsUtf8() {
  return LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}
