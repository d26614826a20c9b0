// The converter's language for one run: --lang ja (the default, the texts as written) or en.
#pragma once

#include <string>

// Installs the language named by code for every later message; argv is the run's command line.
// Raises TUsageError for a code that names no language, and a runtime error when English cannot
// be had.
void UseLanguage(const std::string& code, char** argv);

// English for every later message (tools/varnet-lang: the converter without Qt hands the run over
// to its sibling with Qt's translator, which installs it).
void UseEnglish(char** argv);
