#include "language.h"

#include "formats.h"

#include "base/Translate.h"

#include <dlfcn.h>

namespace {
using TLoad = bool (*)(const char* code);
using TLookUp = const char* (*)(const char* context, const char* text);
TLookUp lookUp = nullptr;

std::string Translation(const char* context, const char* text) {
    return lookUp(context, text);
}

// The library that holds the translation, beside the converter (its run path says where), loaded
// only for a run that asks for it.
void LoadEnglish() {
    void* library = ::dlopen("libvarnet-lang.so", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw std::runtime_error(std::string("the English texts cannot be loaded: ") + ::dlerror());
    const auto load = reinterpret_cast<TLoad>(::dlsym(library, "VarnetLangLoad"));
    lookUp = reinterpret_cast<TLookUp>(::dlsym(library, "VarnetLangTranslate"));
    if (!load || !lookUp || !load("en"))
        throw std::runtime_error(
            "the English texts cannot be loaded: libvarnet-lang.so holds none");
    SetTranslator(Translation);
}
} // namespace

void UseLanguage(const std::string& code) {
    if (code == "en")
        LoadEnglish();
    else if (code != "ja")
        throw TUsageError("--lang takes en or ja, not '" + code + "'");
}
