// The converter's --lang: Japanese messages as they always were, English ones around the readers'
// own texts, and a clear error where English cannot be had.
#include "ToolRun.h"
#include "helpers.h"

#include <filesystem>
#include <regex>

namespace {

// One such byte anywhere makes the text count as Japanese, so the English output must carry none,
// paths included.
bool HoldsJapanese(const std::string& text) {
    // Every kana and CJK ideograph is a three-byte UTF-8 sequence led by 0xE3 to 0xE9.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return uint8_t(c) >= 0xE3 && uint8_t(c) <= 0xE9; });
}

TEST(ConverterLanguageTest, MessagesAreEnglishAroundTheReadersOwnTexts) {
    const std::string dir = MakeTempDir();
    const std::string text = dir + "/notes.png", missing = dir + "/missing.png";
    WriteFileBytes(text, {'h', 'e', 'l', 'l', 'o'});
    struct TCase {
        std::vector<std::string> Args;
        std::string Japanese; // the message as it has always been
        // For the PNG case this is the reader's parenthesised text, which the Japanese message
        // wraps in full-width parentheses instead.
        std::string Kept;     // what the English message keeps as it is
    };
    const TCase cases[] = {
        {{"info", missing}, "varnet-img: ファイル " + missing + " がありません\n", missing},
        {{"info", text},
         "varnet-img: " + text +
             " は PNG ファイルではありません（PNG LoadStream: Not PNG Format）\n",
         "(PNG LoadStream: Not PNG Format)"},
        {{"convert", dir, dir + "/out.bmp"},
         "varnet-img: " + dir + " はフォルダなので開けません\n",
         dir},
    };
    for (const TCase& c : cases) {
        // Each case runs three ways: with no --lang, with "--lang ja" placed before the command,
        // and with "--lang=en" after it, covering both forms and both positions; the first two
        // must match the Japanese message byte for byte.
        std::vector<std::string> japanese = c.Args, english = c.Args, chosen = c.Args;
        japanese.insert(japanese.begin(), {"--lang", "ja"});
        english.push_back("--lang=en");
        EXPECT_EQ(Tool(c.Args).Output, c.Japanese);
        EXPECT_EQ(Tool(japanese).Output, c.Japanese);
        const TToolRun run = Tool(english);
        // Each case here is a file failure, which exits with status 1.
        EXPECT_EQ(run.Status, 1);
        EXPECT_FALSE(HoldsJapanese(run.Output)) << run.Output;
        EXPECT_NE(run.Output.find(c.Kept), std::string::npos) << run.Output;
        EXPECT_TRUE(run.Output.starts_with("varnet-img: ")) << run.Output;
    }
}

TEST(ConverterLanguageTest, AnUnknownLanguageIsACommandLineError) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--lang", "fr", "--help"},
                                                 {"--lang=", "--help"},
                                                 {"--help", "--lang"}}) {
        // Status 2 sets a command-line error apart from the status 1 of a failed file, and a bad
        // --lang is reported even though --help is also given; the message must point to --help.
        const TToolRun run = Tool(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_TRUE(run.Output.starts_with("varnet-img: ")) << run.Output;
        EXPECT_NE(run.Output.find("--help"), std::string::npos) << run.Output;
    }
}

TEST(ConverterLanguageTest, EnglishWithoutItsTranslatedSiblingFailsAndJapaneseStillWorks) {
    const std::string dir = MakeTempDir();
    const std::string alone = dir + "/varnet-img";
    // A copy in a fresh directory has no varnet-img-en beside it; owner_all gives the owner read,
    // write and execute so the copy can be run.
    std::filesystem::copy_file(VARNET_IMG, alone);
    std::filesystem::permissions(alone, std::filesystem::perms::owner_all);
    // 2>&1 folds the error stream into Output so the message can be searched, and the quotes keep
    // the path as one word.
    const TToolRun english = RunCommand("'" + alone + "' --lang en --version 2>&1");
    EXPECT_EQ(english.Status, 1);
    EXPECT_NE(english.Output.find("the English texts cannot be loaded: varnet-img-en is missing"),
              std::string::npos)
        << english.Output;
    // The same lone copy still exits 0 without --lang, so only English needs the sibling.
    const TToolRun japanese = RunCommand("'" + alone + "' --version 2>&1");
    EXPECT_EQ(japanese.Status, 0) << japanese.Output;
}

} // namespace
