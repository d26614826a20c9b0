// The run's language: chosen on the command line for one run, or in the menu for the next start.
#include "app/settings.h"
#include "editor_fixture.h"

#include <QMenuBar>
#include <QSettings>

namespace {

// The settings as a user who never chose a language has them, put back after the test.
class LanguageSettings {
public:
    // Removing the "language" key both on construction and on destruction means each test starts
    // as if no language was ever chosen, and leaves nothing behind for the next test, whatever it
    // stored.
    LanguageSettings() { QSettings("Varnet", "Varnet").remove("language"); }
    ~LanguageSettings() { QSettings("Varnet", "Varnet").remove("language"); }
};

// Returns nullopt when ParseStartArguments rejects the arguments, otherwise the language and file
// together, so one EXPECT_EQ checks both.
std::optional<std::pair<TLanguage, QString>> Parsed(const QStringList& arguments) {
    const std::optional<TStartArguments> start = ParseStartArguments(arguments);
    if (!start) return std::nullopt;
    return std::pair{start->Language, start->File};
}

TEST(StartArgumentsTest, LangChoosesTheRunsLanguageAndAnyOtherWordIsTheFile) {
    const LanguageSettings clean;
    using TExpected = std::optional<std::pair<TLanguage, QString>>;
    // With nothing stored, no --lang gives Japanese; --lang works before or after the file, as
    // "--lang en" or "--lang=en"; an unknown code, an empty value or a trailing --lang with no
    // value fails the whole parse.
    const std::pair<QStringList, TExpected> cases[] = {
        {{"varnet"}, std::pair{TLanguage::Japanese, QString()}},
        {{"varnet", "a.png"}, std::pair{TLanguage::Japanese, QString("a.png")}},
        {{"varnet", "--lang", "en", "a.png"}, std::pair{TLanguage::English, QString("a.png")}},
        {{"varnet", "a.png", "--lang=en"}, std::pair{TLanguage::English, QString("a.png")}},
        {{"varnet", "--lang=ja"}, std::pair{TLanguage::Japanese, QString()}},
        {{"varnet", "--lang", "fr", "a.png"}, std::nullopt},
        {{"varnet", "--lang=", "a.png"}, std::nullopt},
        {{"varnet", "a.png", "--lang"}, std::nullopt},
    };
    // The joined arguments streamed after the check name the failing case in the test output.
    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ(Parsed(arguments), expected) << arguments.join(' ').toStdString();
}

TEST(StartArgumentsTest, TheMenusChoiceHoldsUnlessLangOverridesIt) {
    const LanguageSettings clean;
    StoreLanguage(TLanguage::English);
    // With English stored and no --lang, the stored choice is the default that the command line
    // can replace.
    EXPECT_EQ(Parsed({"varnet"}), (std::pair{TLanguage::English, QString()}));
    EXPECT_EQ(Parsed({"varnet", "--lang", "ja"}), (std::pair{TLanguage::Japanese, QString()}));
    EXPECT_EQ(StoredLanguage(), TLanguage::English); // --lang is for one run only
}

// Looks the menu up by its two-language title, which stays the same whatever language the run
// uses, so both editor fixtures find it; nullptr when no top-level action has that text.
QMenu* LanguageMenu() {
    for (QAction* item : mainform->menuBar()->actions())
        if (item->text() == "言語 / Language") return item->menu();
    return nullptr;
}

TEST_F(EditorTest, TheLanguageMenuIsFoundInJapaneseAndAChoiceWaitsForTheNextStart) {
    const LanguageSettings clean;
    ASSERT_NE(LanguageMenu(), nullptr);
    // The items come in a fixed order, Japanese then English, each labelled in its own language.
    EXPECT_EQ(LanguageMenu()->actions(),
              (QList<QAction*>{mainform->acJapanese, mainform->acEnglish}));
    EXPECT_EQ(mainform->acJapanese->text(), "日本語");
    EXPECT_EQ(mainform->acEnglish->text(), "English");
    EXPECT_TRUE(mainform->acJapanese->isChecked());

    // The checkmark follows the stored choice rather than the running language, which
    // CurrentLanguage shows is still Japanese.
    mainform->acEnglish->trigger();
    EXPECT_EQ(StoredLanguage(), TLanguage::English);
    EXPECT_TRUE(mainform->acEnglish->isChecked());
    // Said in the language chosen, while this run stays Japanese.
    EXPECT_EQ(dialogs->Notices,
              std::vector<QString>{"The language changes the next time Varnet starts."});
    EXPECT_EQ(CurrentLanguage(), TLanguage::Japanese);
    EXPECT_EQ(mainform->acJapanese->text(), "日本語");

    mainform->acJapanese->trigger(); // back to the run's own language: nothing to wait for
    EXPECT_EQ(StoredLanguage(), TLanguage::Japanese);
    // Notices still holds one entry, so returning to the running language shows no second notice.
    EXPECT_EQ(dialogs->Notices.size(), 1u);
}

TEST_F(EnglishEditorTest, TheLanguageMenuIsFoundInEnglishWithEachItemInItsOwnLanguage) {
    const LanguageSettings clean;
    ASSERT_NE(LanguageMenu(), nullptr);
    EXPECT_EQ(mainform->acJapanese->text(), "日本語");
    EXPECT_TRUE(mainform->acEnglish->isChecked());
    mainform->acJapanese->trigger();
    // Mirrors the Japanese fixture: the notice comes in the newly chosen Japanese.
    EXPECT_EQ(dialogs->Notices, std::vector<QString>{"言語は次に起動したときから切り替わります。"});
    EXPECT_EQ(StoredLanguage(), TLanguage::Japanese);
}

} // namespace
