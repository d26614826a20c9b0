/*
 * Maps --lang's code: en calls UseEnglish, ja changes nothing, and anything else raises.
 */
#include "language.h"

#include "formats.h"

void UseLanguage(const std::string& code, char** argv) {
    if (code == "en")
        UseEnglish(argv);
    else if (code != "ja")
        throw TUsageError("--lang takes en or ja, not '" + code + "'");
}
