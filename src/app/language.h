// The language of the editor's texts: Japanese as the sources write them, or English from the
// translation compiled into the program. The choice is made once, before the windows are created;
// a choice from the menu is kept in the settings for the next start.
#pragma once

#include <QString>
#include <optional>

enum class TLanguage { Japanese, English };

// "ja" or "en", as the command line and the settings name them; nothing for any other word.
std::optional<TLanguage> LanguageNamed(const QString& code);
QString LanguageCode(TLanguage language);

// Installs the language's translations: the editor's, the core's messages and Qt's own dialogs.
void UseLanguage(TLanguage language);
TLanguage CurrentLanguage();

// text of context as language shows it, whatever language the run uses.
QString TranslatedInto(TLanguage language, const char* context, const char* text);
