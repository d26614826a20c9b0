// The core's messages in an English run: a file that cannot be read is named in an English
// sentence, with the reader's own text kept as it is inside the parentheses.
#include "app/imagefile.h"
#include "app/language.h"
#include "base/Exceptions.h"
#include "formats/PaletteRead.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

class EnglishMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { UseLanguage(TLanguage::English); }
    void TearDown() override { UseLanguage(TLanguage::Japanese); }

    std::string FileWith(const std::string& name, const std::string& bytes) {
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    QTemporaryDir folder;
};

template <typename Read> std::string FailureOf(Read&& read) {
    try {
        read();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(read)";
}

// %1 in expected stands for the path.
std::string Named(std::string expected, const std::string& path) {
    return expected.replace(expected.find("%1"), 2, path);
}

TEST_F(EnglishMessagesTest, UnreadableImagesAreNamedAroundTheReadersText) {
    // A PNG signature and a header chunk cut after two of its 13 bytes.
    const std::string cutPng =
        "\x89PNG\r\n\x1a\n" + std::string(3, '\0') + '\x0d' + "IHDR" + std::string(2, '\0');
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty.png", "", "%1 holds no image (画像データがありません)."},
        {"notes.png", "plain text", "%1 is not a PNG file (PNG LoadStream: Not PNG Format)."},
        {"cut.png", cutPng,
         "%1 is cut short inside its PNG header (Read Header(PNG): Header truncated)."},
        {"bad.bmp", "BM\x01\x02", "%1 is not a valid BMP file (不正な DIB です)."},
        {"cut.gif", "GIF89a\x10", "%1 is cut short (the GIF data is cut short)."},
        {"notes.xyz", "plain text", "The file %1 is not in a supported format."},
    };
    for (const auto& c : cases) {
        const std::string path = FileWith(c.name, c.bytes);
        EXPECT_EQ(FailureOf([&] { ReadDocumentImage(path); }), Named(c.message, path)) << c.name;
    }
}

// A file the system refuses is named once, by the system's reason.
TEST_F(EnglishMessagesTest, FileErrorsAreNotNamedTwice) {
    const std::string missing = folder.filePath("missing.png").toStdString();
    EXPECT_EQ(FailureOf([&] { ReadDocumentImage(missing); }),
              Named("The file %1 does not exist.", missing));
    EXPECT_EQ(FailureOf([&] { ReadDocumentImage(folder.path().toStdString()); }),
              Named("%1 is a folder, so it cannot be opened.", folder.path().toStdString()));
}

TEST_F(EnglishMessagesTest, PaletteRefusalsNameTheFileAndTheLine) {
    const struct {
        const char* name;
        const char* bytes;
        const char* message;
    } cases[] = {
        {"bad.gpl", "GIMP Palette\n300 0 0\n",
         "The palette file %1 on line 2: the value 300 is not between 0 and 255."},
        {"short.pal", "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n",
         "The palette file %1 on line 5: only 1 colors for a count of 3."},
        {"empty.gpl", "", "The palette file %1 is empty."},
    };
    for (const auto& c : cases) {
        const std::string path = FileWith(c.name, c.bytes);
        EXPECT_EQ(FailureOf([&] { ReadPaletteFile(path); }), Named(c.message, path)) << c.name;
    }
}

} // namespace
