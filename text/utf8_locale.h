// Locale sniffing: whether the user's locale, as the environment names it, uses UTF-8.
#ifndef ZEM56_TEXT_UTF8_LOCALE_H_
#define ZEM56_TEXT_UTF8_LOCALE_H_

// True when the locale in force (the first of LC_ALL, LC_CTYPE, LANG that is set and not
// empty) uses UTF-8. Null stands for an unset variable.
bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// The same for the program's own environment.
bool EnvironmentLocaleIsUtf8();

#endif  // ZEM56_TEXT_UTF8_LOCALE_H_
