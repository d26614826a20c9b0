// The language menu of the document window. Its title is written in both languages and each item
// in its own, so a user who reads only one of them finds it.
#include "app/docwindow.h"
#include "app/settings.h"
#include "ui/dialogs.h"
#include "ui/errors.h"

#include <QActionGroup>
#include <QMenuBar>

void Tmainform::CreateLanguageMenu() {
    QMenu* menu = menuBar()->addMenu(tr("言語 / Language"));
    auto* group = new QActionGroup(this);
    acJapanese = menu->addAction(tr("日本語"));
    acEnglish = menu->addAction("English");
    for (auto [item, language] :
         {std::pair{acJapanese, TLanguage::Japanese}, std::pair{acEnglish, TLanguage::English}}) {
        item->setCheckable(true);
        item->setChecked(language == CurrentLanguage());
        group->addAction(item);
        ConnectGuarded(item, [this, language] { LanguageItemClick(language); });
    }
}

// The windows are made in the run's language, so a new choice is kept for the next start, which
// the notice says in the language chosen.
void Tmainform::LanguageItemClick(TLanguage language) {
    StoreLanguage(language);
    if (language != CurrentLanguage())
        Dialogs().Inform(TranslatedInto(
            language, "Tmainform",
            QT_TRANSLATE_NOOP("Tmainform", "言語は次に起動したときから切り替わります。")));
}
