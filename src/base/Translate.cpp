/*
 * Routes every text through one installed translator pointer, or returns it as written, and fills
 * numbered placeholders.
 */
#include "base/Translate.h"

namespace {
TTranslator installed = nullptr;
}

void SetTranslator(TTranslator translator) {
    installed = translator;
}

std::string Translate(const char* context, const char* text) {
    return installed ? installed(context, text) : std::string(text);
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string filled;
    filled.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only %1 to %9 are filled; a % naming no value, such as %0 or %3 with two values, is
        // copied as written, and "%2 %1" with a, b gives "b a".
        const size_t number = i + 1 < text.size() ? size_t(text[i + 1] - '1') : values.size();
        if (text[i] == '%' && number < values.size()) {
            filled += values.begin()[number];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}
