// The document window in an English run: its menus and buttons, the new-image dialog, the
// messages and questions of the file commands and the recovery, and the status line read in
// English, with no Japanese character left.
#include "app/recovery.h"
#include "app/settings.h"
#include "app/statusbar.h"
#include "base/Stream.h"
#include "editor_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <algorithm>
#include <tuple>

namespace {
// Hiragana, katakana, the CJK ideograph blocks and full-width forms; one such character anywhere
// makes the text count as Japanese.
bool HasJapanese(const QString& text) {
    static const QRegularExpression japanese(
        "[\\x{3040}-\\x{30ff}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]");
    return text.contains(japanese);
}

// The items of menu and of its submenus, separators left out.
void CollectItems(const QMenu* menu, std::vector<QAction*>& items) {
    // Each item that opens a submenu is added before recursing, so submenu titles are checked as
    // well as their items.
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) continue;
        items.push_back(item);
        if (item->menu()) CollectItems(item->menu(), items);
    }
}

// A 24-bit BMP of 32 x 16 pixels, each of its own colour: opening it reduces the colours.
void WriteManyColourBmp(const QString& path) {
    // Each pixel's low byte is 8x, its next byte 16y and its top byte 0x40, e.g. (1, 2) gives
    // 0x402008; all 512 pixels differ, more than the 256 colours a palette holds.
    TDIB rich;
    rich.Resize(32, 16, 24);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 32; ++x)
            rich.SetPixel(x, y, uint32_t(x * 8) | uint32_t(y * 16) << 8 | 0x400000);
    TFileStream stream(path.toStdString(), TFileStream::fmCreate);
    rich.SaveAsBmp(stream);
}
} // namespace

TEST_F(EnglishEditorTest, DocumentWindowMenusAndButtonsAreEnglish) {
    EXPECT_EQ(mainform->windowTitle(), "Varnet Project");
    QStringList titles;
    for (const QAction* menu : mainform->menuBar()->actions())
        titles << menu->text();
    // The language menu is titled in both languages so that anyone finds it.
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "Image", "View", "Layer", "言語 / Language"}));

    // The accelerators stay, on letters of the English words.
    const std::pair<const QAction*, QString> items[] = {
        {mainform->acNew, "&New"},
        {mainform->asOpen, "&Open"},
        {mainform->acSave, "&Save"},
        {mainform->acSaveAs, "Save &As"},
        {mainform->acTransparent, "Save &Transparent Color"},
        {mainform->acExportGif, "Export as GIF…"},
        {mainform->acExportEnlarged, "Export Enlarged…"},
        {mainform->acClose, "&Close"},
        {mainform->mnRecent->menuAction(), "Recent Files"},
        {mainform->acExit, "E&xit"},
        {mainform->acUndo, "&Undo"},
        {mainform->acRedo, "&Redo"},
        {mainform->acCopy, "&Copy"},
        {mainform->acPaste, "&Paste"},
        {mainform->acTransform[0], "Flip Horizontally"},
        {mainform->acTransform[3], "Rotate 90° Counterclockwise"},
        {mainform->acTransform[4], "Rotate 180°"},
        {mainform->acCanvasSize, "Canvas Size…"},
        {mainform->acCrop, "Crop to Selection"},
        {mainform->mnEnlarge->menuAction(), "Enlarge"},
        {mainform->acEnlarge[0], "2x"},
        {mainform->acEnlarge[6], "8x"},
        {mainform->x1, "1x"},
        {mainform->x4, "4x"},
        {mainform->acPixelGrid, "Pixel Grid"},
        {mainform->acTileSize, "Tile Size…"},
        {mainform->acTilePreview, "Tile Preview"},
        {mainform->mnLayerView, "Transparent View"},
    };
    // Only the listed items are checked for exact text; the loop below covers the rest for English
    // only.
    for (const auto& [item, text] : items)
        EXPECT_EQ(item->text(), text);
    const std::pair<const QToolButton*, QString> buttons[] = {
        {mainform->btLayer, "Use Layer"},
        {mainform->btLupeGrid, "Magnifier Grid"},
        {mainform->bt8Dot, "8 Pixels"},
        {mainform->bt1Dot, "1 Pixel"}};
    for (const auto& [button, text] : buttons)
        EXPECT_EQ(button->text(), text);

    // Every other item too, the floating block's from the tool keys' table (ui/toolkeys.h); only
    // the language menu names Japanese in Japanese.
    std::vector<QAction*> all;
    for (const QAction* menu : mainform->menuBar()->actions())
        CollectItems(menu->menu(), all);
    // A count above the table's shows that items beyond the listed ones were reached, so the loop
    // below cannot pass by finding nothing.
    EXPECT_GT(all.size(), std::size(items));
    for (const QAction* item : all) {
        if (item == mainform->acJapanese) continue;
        // An empty caption holds no Japanese, so each must also have text.
        EXPECT_FALSE(item->text().isEmpty());
        EXPECT_FALSE(HasJapanese(item->text())) << item->text().toStdString();
    }
}

TEST_F(EnglishEditorTest, NewImageDialogIsEnglish) {
    EXPECT_EQ(NewForm->windowTitle(), "New Image");
    QStringList labels;
    for (const QLabel* label : NewForm->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_EQ(labels, (QStringList{"Width", "pixel", "Height", "pixel"}));
    EXPECT_EQ(NewForm->Button1->text(), "Create");
    EXPECT_EQ(NewForm->Button2->text(), "Cancel");

    // A width of 0 is refused with a warning and leaves no document open, although the height of 5
    // alone would do.
    NewDocument("0", "5");
    EXPECT_EQ(dialogs->Warnings, std::vector<QString>{"An image cannot be made with a size of 0."});
    EXPECT_FALSE(Doc().IsOpen());
}

// Each refusal's warning, the file named where the message names one.
TEST_F(EnglishEditorTest, FileCommandWarningsAreEnglish) {
    // gone.png is never written, so opening it finds no file.
    const QString missing = TempPath("gone.png");
    const QString text = TempPath("notes.txt");
    // Creates notes.txt empty, so the file exists and only its extension is unknown.
    QFile(text).open(QIODevice::WriteOnly);
    struct TCase {
        const char* name;
        std::function<void()> act;
        QString warning;
    };
    const TCase cases[] = {
        {"open a missing file", [&] { mainform->OpenPath(missing); },
         "There is no such file (T.T)"},
        {"open an unknown extension", [&] { mainform->OpenPath(text); },
         "The file could not be read: its format is not supported,\n\for its extension does "
         "not match it."},
        {"open a recent file that is gone",
         [&] {
             AddRecentFile(missing);
             emit mainform->mnRecent->aboutToShow(); // as when the menu opens
             // Triggering the first entry opens the missing path added just before, which the
             // command reports and drops from the list.
             mainform->mnRecent->actions().front()->trigger();
         },
         missing + " was not found, so it was taken off the recent files."},
        {"save with an unknown extension",
         [&] {
             NewDocument("4", "4");
             // The scripted dialog appends nothing to a name that already has an extension, so the
             // .jpg name reaches the save itself, which refuses it.
             dialogs->SaveNames = {TempPath("picture.jpg")};
             mainform->acSaveAs->trigger();
         },
         "The file was not saved: its extension is not supported."},
        {"paste without a picture",
         [&] {
             NewDocument("4", "4");
             // An emptied clipboard leaves Paste with no image to find.
             QGuiApplication::clipboard()->clear();
             mainform->acPaste->trigger();
         },
         "There is no image on the clipboard."},
        {"a canvas too large",
         [&] {
             NewDocument("4", "4");
             // 60000 by 50000 is 3,000,000,000 pixels, which the command refuses with a warning.
             dialogs->CanvasChoices = {TCanvasChoice{{60000, 50000}, {}}};
             mainform->acCanvasSize->trigger();
         },
         "An image of 60000×50000 pixels is too large to make."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Warnings are cleared per case so each case is checked for exactly its own one warning.
        dialogs->Warnings.clear();
        c.act();
        EXPECT_EQ(dialogs->Warnings, std::vector<QString>{c.warning});
        EXPECT_TRUE(dialogs->Errors.empty());
        // Closes whatever document a case opened, so the next case starts with none open.
        if (Doc().IsOpen()) Doc().Close();
    }
}

// An export the writer refuses names the file around the writer's own text, both in the run's
// language; in Japanese the message keeps its old bytes.
TEST_F(EnglishEditorTest, ExportFailureNamesTheFileAroundTheWritersText) {
    // Enlarged 16 times, 4100 pixels are wider than a GIF can be.
    NewDocument("4100", "1");
    const QString path = TempPath("wide.gif");
    const std::tuple<TLanguage, QString, QString> cases[] = {
        {TLanguage::English, "Could not export " + path + " (%1).",
         "A GIF image can be at most 65535 pixels wide and high"},
        {TLanguage::Japanese, path + " に書き出せませんでした（%1）",
         "GIF に保存できる画像の幅と高さは 65535 ピクセルまでです"},
    };
    // Both languages run in one test; UseLanguage switches them mid-test, and the fixture's
    // TearDown sets Japanese back afterwards.
    for (const auto& [language, message, reason] : cases) {
        UseLanguage(language);
        dialogs->Errors.clear();
        // Scale 16 turns the 4100-pixel width into 65600, above the 65535 that GIF allows.
        dialogs->ExportScales = {16};
        dialogs->SaveNames = {path};
        mainform->acExportEnlarged->trigger();
        // The message's %1 is filled with the writer's reason, each in the same language.
        EXPECT_EQ(dialogs->Errors, std::vector<QString>{message.arg(reason)});
        // The refused export leaves no file behind, checked in each language since both cases
        // reuse the same path.
        EXPECT_FALSE(QFile::exists(path));
    }
}

// The open that reduced the colours says what was lost; saving over that file and closing
// unsaved changes ask in English.
TEST_F(EnglishEditorTest, LossWarningAndQuestionsAreEnglish) {
    const QString path = TempPath("many.bmp");
    WriteManyColourBmp(path);
    // Opening reduces the 512 colours, and that open gives exactly one warning listing what was
    // lost.
    mainform->OpenPath(path);
    ASSERT_TRUE(Doc().IsOpen());
    EXPECT_EQ(dialogs->Warnings,
              std::vector<QString>{"The following parts of this file could not be read.\n"
                                   "• More than 256 colors (reduced to 256 colors)\n"
                                   "Saving over the file will lose them from the original file "
                                   "too."});

    // Declining the overwrite question makes SaveDocument return false, leaving the file as it
    // was.
    dialogs->Answers = {TPromptAnswer::No};
    EXPECT_FALSE(mainform->SaveDocument());
    // A one-pixel edit leaves the document with unsaved changes, so closing asks about them; No
    // closes without saving and CloseDocument returns true.
    RecordedEdit(TRect{0, 0, 1, 1}, [](TDIB& image) { image.SetPixel(0, 0, 3); });
    dialogs->Answers = {TPromptAnswer::No};
    EXPECT_TRUE(mainform->CloseDocument());
    EXPECT_EQ(dialogs->Prompts,
              (std::vector<QString>{"What could not be read when the file was opened will be lost "
                                    "from the original file too if you save over it.\r\n"
                                    "Save over it?",
                                    "The changes have not been saved.\r\nSave them?"}));
}

// The offer after a crash names the work's file, or says it was a new picture; declining it asks
// before the copy goes.
TEST_F(EnglishEditorTest, RecoveryOfferIsEnglish) {
    const QString file = TempPath("sprite.png");
    struct TCase {
        QString fileName, shown;
    };
    // A document saved to a file shows its path with native separators; one never saved shows a
    // placeholder instead.
    const TCase cases[] = {{file, QDir::toNativeSeparators(file)},
                           {QString(), "(a new image without a name)"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // Removes any copy left by the previous case, so the offer below sees only this case's
        // copy.
        RemoveRecovery();
        NewDocument("3", "2");
        if (!c.fileName.isEmpty()) {
            dialogs->SaveNames = {c.fileName};
            ASSERT_TRUE(mainform->SaveDocument());
        }
        // The save cleared the unsaved mark; setting it again gives the recovery copy work that is
        // not yet saved.
        Doc().MarkUnsaved();
        mainform->WriteRecovery();
        ASSERT_TRUE(QFile::exists(RecoveryPath()));
        // The offer shows the copy's modification time to the minute, read here in the same format
        // right after writing.
        const QString written =
            QFileInfo(RecoveryPath()).lastModified().toString("yyyy-MM-dd HH:mm");
        // The editor ends without closing the document and starts again.
        DestroyWindows();
        Editor().Reset();
        CreateWindows();

        dialogs->Prompts.clear();
        // No declines the restore and Yes then agrees to delete the copy, which is why the copy is
        // gone and no document is open afterwards.
        dialogs->Answers = {TPromptAnswer::No, TPromptAnswer::Yes};
        mainform->OfferRecovery();
        EXPECT_EQ(dialogs->Prompts,
                  (std::vector<QString>{"There is work that was not saved last time.\r\n"
                                        "Restore it?\r\nFile: " +
                                            c.shown + "\r\nRecorded: " + written,
                                        "Delete the work that was not restored?"}));
        EXPECT_FALSE(QFile::exists(RecoveryPath()));
        EXPECT_FALSE(Doc().IsOpen());
    }
}

TEST_F(EnglishEditorTest, StatusLineIsEnglish) {
    NewDocument("20", "10");
    // Reads the status line afresh at each call, since each step below changes it.
    const auto status = [] { return mainform->StatusLine->Text(); };
    EXPECT_EQ(status(), "Draw 0  Transparent 0  View 1x  Magnifier 10x  Untitled");
    // The shape's values 5, 8, 2, 3 show as 4×6, that is 5−2+1 by 8−3+1 with both ends counted.
    Editor().SetShapeDrag(TShapeDrag{TShapeKind::Rect, 5, 8, 2, 3});
    EXPECT_EQ(status(), "Shape 4×6  Draw 0  Transparent 0  View 1x  Magnifier 10x  Untitled");
    Editor().SetShapeDrag(std::nullopt);
    // SelectBox(2, 1, 16, 8) drags from (2, 1) to (17, 8) with both corners included, so the
    // selection reads 16×8.
    SelectBox(2, 1, 16, 8);
    EXPECT_EQ(status(), "Selection 16×8  Draw 0  Transparent 0  View 1x  Magnifier 10x  Untitled");
    LiftSelection();
    // Lifting makes the block float, so the line says Moving; the 4x view chosen here stays for
    // the rest of the test.
    mainform->xClick(mainform->x4);
    EXPECT_EQ(status(), "Moving 16×8  Draw 0  Transparent 0  View 4x  Magnifier 10x  Untitled");
    PlaceFloat();

    const QString path = TempPath("sheet.png");
    dialogs->SaveNames = {path};
    ASSERT_TRUE(mainform->SaveDocument());
    // After the save the name Untitled gives way to the file's name, sheet.png.
    EXPECT_EQ(status(), "Draw 0  Transparent 0  View 4x  Magnifier 10x  sheet.png");
    // Checks the shown text as well as Text for Japanese.
    EXPECT_FALSE(HasJapanese(mainform->StatusLine->Shown()));
}
