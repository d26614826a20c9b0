/*
 * Keeps the run's language and swaps the translators that Qt consults. UseLanguage records the
 * choice, then fills two translator slots: the program's own texts get the compiled English file
 * or nothing, and Qt's dialogs get Qt's Japanese file or nothing. The core's messages get a
 * translate callback only for English. Replace takes an old translator out of Qt before it is
 * dropped, so each slot has at most one installed translator. TranslatedInto loads a fresh English
 * translator on each call and leaves the installed ones alone.
 */
#include "app/language.h"

#include "base/Translate.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {
TLanguage current = TLanguage::Japanese;
// The translators installed for the current language, removed when another is chosen.
std::unique_ptr<QTranslator> ownTexts, qtTexts;

// The compiled English translation is built into the program as a resource.
const QString kEnglishFile = QStringLiteral(":/i18n/varnet_en.qm");

std::string CoreTranslation(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

std::unique_ptr<QTranslator> Loaded(const QString& file, const QString& folder = {}) {
    auto translator = std::make_unique<QTranslator>();
    // A file that fails to load gives nullptr, so Replace leaves the slot empty and the Japanese
    // source texts show.
    if (!translator->load(file, folder)) return nullptr;
    return translator;
}

void Replace(std::unique_ptr<QTranslator>& slot, std::unique_ptr<QTranslator> translator) {
    if (slot) QCoreApplication::removeTranslator(slot.get());
    slot = std::move(translator);
    if (slot) QCoreApplication::installTranslator(slot.get());
}
} // namespace

std::optional<TLanguage> LanguageNamed(const QString& code) {
    if (code == "ja") return TLanguage::Japanese;
    if (code == "en") return TLanguage::English;
    return std::nullopt;
}

QString LanguageCode(TLanguage language) {
    // Any language other than English is written as "ja".
    return language == TLanguage::English ? "en" : "ja";
}

void UseLanguage(TLanguage language) {
    current = language;
    const bool english = language == TLanguage::English;
    Replace(ownTexts, english ? Loaded(kEnglishFile) : nullptr);
    // Qt's file dialogs and standard buttons speak English unless given their Japanese texts.
    Replace(qtTexts, english
                         ? nullptr
                         : Loaded("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    // Japanese passes nullptr instead of the callback, since the Japanese texts are the sources
    // themselves.
    SetTranslator(english ? CoreTranslation : nullptr);
}

TLanguage CurrentLanguage() {
    return current;
}

QString TranslatedInto(TLanguage language, const char* context, const char* text) {
    if (language == TLanguage::English)
        if (const auto translator = Loaded(kEnglishFile)) {
            const QString translation = translator->translate(context, text);
            // An empty result means the file has no entry for this text, so the Japanese source is
            // returned instead.
            if (!translation.isEmpty()) return translation;
        }
    return QString::fromUtf8(text);
}
