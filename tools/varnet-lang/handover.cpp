// The converter is linked statically, so that each run starts at once, and a static program cannot
// load Qt. A run in English is handed over to varnet-img-en, the same converter with Qt's
// translator, found beside this one or where it is installed.
#include "../varnet-img/language.h"

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

void UseEnglish(char** argv) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        for (const char* place : {"varnet-img-en", "../libexec/varnet/varnet-img-en"})
            ::execv((self.parent_path() / place).c_str(), argv);
    throw std::runtime_error("the English texts cannot be loaded: varnet-img-en is missing");
}
