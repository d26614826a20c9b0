// varnet-img-en: the converter with Qt's translator over the compiled English built into it.
#include "../varnet-img/language.h"

#include "base/Translate.h"

#include <QTranslator>
#include <stdexcept>

namespace {
QTranslator translator;

std::string Translation(const char* context, const char* text) {
    const QString translation = translator.translate(context, text);
    return translation.isEmpty() ? std::string(text) : translation.toStdString();
}
} // namespace

void UseEnglish(char**) {
    if (!translator.load(":/i18n/varnet_en.qm"))
        throw std::runtime_error("the English texts cannot be loaded");
    SetTranslator(Translation);
}
