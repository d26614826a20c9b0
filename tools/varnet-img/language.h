// The converter's language for one run: --lang ja (the default, the texts as written) or en.
#pragma once

#include <string>

// Installs the language named by code for every later message. Raises TUsageError for a code
// that names no language, and a runtime error when the English translation cannot be loaded.
void UseLanguage(const std::string& code);
