// The tool windows, the palette window and the dialogs in an English run: every caption, button,
// menu item and tool tip the user reads is English, and the texts the windows make as they work
// (frame counts, pixel counts, refusals) are English sentences with their values in place.
#include "editor/animation.h"
#include "editor/lupe.h"
#include "editor/tilepreview.h"
#include "editor/toolwindow.h"
#include "editor_fixture.h"
#include "palette/colordialog.h"
#include "palette/palettewindow.h"
#include "ui/toolkeys.h"
#include "window_system.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {
// Kana, kanji and full-width forms: what no English text holds.
bool HasJapanese(const QString& text) {
    static const QRegularExpression japanese(
        QString::fromUtf8("[\u3040-\u30ff\u3400-\u9fff\uff00-\uffef]"));
    return text.contains(japanese);
}

void AddMenuTexts(const QList<QAction*>& actions, QStringList& texts) {
    for (const QAction* action : actions) {
        texts << action->text() << action->toolTip();
        if (action->menu()) {
            texts << action->menu()->title();
            AddMenuTexts(action->menu()->actions(), texts);
        }
    }
}

// Every text the user reads in window: its caption, and of the widgets in it the captions,
// tool tips, place holders, spin box suffixes and menus.
QStringList UserTexts(const QWidget& window) {
    QStringList texts{window.windowTitle(), window.toolTip()};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        texts << widget->toolTip();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
        if (const auto* spin = qobject_cast<const QSpinBox*>(widget))
            texts << spin->prefix() << spin->suffix();
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            texts << edit->placeholderText();
        if (const auto* bar = qobject_cast<const QMenuBar*>(widget))
            AddMenuTexts(bar->actions(), texts);
    }
    texts.removeAll(QString());
    return texts;
}

// The texts of window that still hold Japanese, one a line; empty when none do.
std::string JapaneseLeft(const QWidget& window) {
    std::string left;
    for (const QString& text : UserTexts(window))
        if (HasJapanese(text)) left += text.toStdString() + "\n";
    return left;
}

// The captions of a menu bar's menus, and of the items of each menu, separators left out.
QStringList MenuTitles(const QMenuBar& bar) {
    QStringList titles;
    for (const QAction* action : bar.actions())
        titles << action->text();
    return titles;
}
QStringList ItemCaptions(const QMenuBar& bar, int menu) {
    QStringList captions;
    for (const QAction* action : bar.actions().at(menu)->menu()->actions())
        if (!action->isSeparator()) captions << action->text();
    return captions;
}

QStringList ButtonCaptions(const QWidget& window) {
    QStringList captions;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        captions << button->text();
    return captions;
}

QStringList LabelCaptions(const QWidget& window) {
    QStringList captions;
    for (const QLabel* label : window.findChildren<QLabel*>())
        captions << label->text();
    return captions;
}

// Closing the document window in an earlier test ends the application's loop, and once ended
// every modal loop returns at once; a whole run of the loop, ended again, lets them run.
void LetModalLoopsRun() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Every item of expected is among texts.
std::string Missing(const QStringList& texts, const QStringList& expected) {
    std::string missing;
    for (const QString& text : expected)
        if (!texts.contains(text)) missing += text.toStdString() + "\n";
    return missing;
}

} // namespace

TEST_F(EnglishEditorTest, TheToolWindowsButtonsAndTipsAreEnglish) {
    EXPECT_EQ(toolform->windowTitle(), QString("Tools"));
    const std::pair<TTool, const char*> tools[] = {
        {TTool::Pen, "Pen (B)"},          {TTool::Fill, "Fill (G)"},
        {TTool::Region, "Selection (M)"}, {TTool::Line, "Line (L)"},
        {TTool::Rect, "Rectangle (U)"},   {TTool::FilledRect, "Filled Rectangle (Shift+U)"},
        {TTool::Ellipse, "Ellipse (O)"},  {TTool::FilledEllipse, "Filled Ellipse (Shift+O)"},
    };
    for (const auto& [tool, tip] : tools) {
        EXPECT_EQ(ToolCaption(tool), QString(tip));
        EXPECT_EQ(toolform->ToolGroup->button(int(tool))->toolTip(), QString(tip));
    }
    const struct {
        QToolButton* button;
        const char *caption, *tip;
    } options[] = {
        {toolform->btMirrorX, "Mirror X", "Draw mirrored left to right (Ctrl+click sets the axis)"},
        {toolform->btMirrorY, "Mirror Y", "Draw mirrored top to bottom (Ctrl+click sets the axis)"},
        {toolform->btPixelPerfect, "1px Line",
         "Trim the corners of pen lines to keep them one pixel wide"},
    };
    for (const auto& o : options) {
        EXPECT_EQ(o.button->text(), QString(o.caption));
        EXPECT_EQ(o.button->toolTip(), QString(o.tip));
    }
    EXPECT_EQ(JapaneseLeft(*toolform), "");
}

// The magnifier's menus are English, and each item still sets what it names.
TEST_F(EnglishEditorTest, TheMagnifiersMenusAreEnglishAndKeepTheirValues) {
    EXPECT_EQ(LupeForm->windowTitle(), QString("Magnifier"));
    const QMenuBar& bar = *LupeForm->LupeMenu;
    EXPECT_EQ(MenuTitles(bar), (QStringList{"View", "Grid"}));
    const QStringList powers{"1×", "2×", "4×", "6×", "8×", "10×", "12×", "14×"};
    EXPECT_EQ(ItemCaptions(bar, 0), powers);
    EXPECT_EQ(ItemCaptions(bar, 1), (QStringList{"No Grid", "Pixel Grid", "Outline Grid"}));
    for (QAction* item : bar.actions().at(0)->menu()->actions()) {
        item->trigger();
        EXPECT_EQ(QString::number(LupeForm->Power()) + "×", item->text());
    }
    EXPECT_EQ(JapaneseLeft(*LupeForm), "");
}

TEST_F(EnglishEditorTest, ThePaletteWindowsMenusAreEnglish) {
    EXPECT_EQ(palletform->windowTitle(), QString("Palette"));
    const QMenuBar& bar = *palletform->PalletMenu;
    EXPECT_EQ(MenuTitles(bar), (QStringList{"File", "Edit"}));
    EXPECT_EQ(
        ItemCaptions(bar, 0),
        (QStringList{"Load Palette", "Load Palette (Remap to Nearest Colors)…", "Save Palette"}));
    EXPECT_EQ(ItemCaptions(bar, 1),
              (QStringList{"Lock Palette", "Edit Color…", "Reduce to 15-Bit Color",
                           "Swap Selected and Transparent Colors", "Gradient", "Sort by Hue",
                           "Sort by Brightness", "Sort by Usage", "Keep Transparent Color in Place",
                           "Select Unused Colors", "Merge Duplicate Colors"}));
    EXPECT_EQ(JapaneseLeft(*palletform), "");
}

// What the palette window says as it works: counts with their numbers, the lock's refusals as
// one sentence naming what was refused, and the file dialogs' filters, whose patterns still
// give the extension.
TEST_F(EnglishEditorTest, ThePaletteWindowsMessagesAreEnglishSentences) {
    NewDocument("16", "16");
    palletform->mnSelectUnused->trigger();
    EXPECT_EQ(palletform->UsageLab->text(), QString("Unused colors: 255"));
    palletform->ShowUsage(0);
    EXPECT_EQ(palletform->UsageLab->text(), QString("#0: 256 pixels"));
    palletform->mnGradient->trigger();
    palletform->mnPalletChange->trigger();
    palletform->mnSortHue->trigger();
    palletform->mnCut15Bit->trigger();
    palletform->mnLoadPalette->trigger();
    palletform->mnPalletChange->trigger();
    EXPECT_EQ(dialogs->Warnings,
              (std::vector<QString>{
                  "Shift+click the colors at both ends of the gradient first.",
                  "Cannot sort the palette while “Lock Palette” is checked.",
                  "Cannot reduce the color depth while “Lock Palette” is checked.",
                  "Cannot load a palette while “Lock Palette” is checked.",
              }));

    dialogs->Warnings.clear();
    dialogs->OpenNames.push_back(QString());
    palletform->mnLoadPalette->trigger();
    dialogs->SaveNames.push_back(TempPath("colors.txt"));
    palletform->mnSavePalette->trigger();
    ASSERT_EQ(dialogs->OpenFilters.size(), 1u);
    EXPECT_TRUE(dialogs->OpenFilters[0].startsWith("Palette Files (*.gpl *.pal *.act *.png *.bmp)"))
        << dialogs->OpenFilters[0].toStdString();
    ASSERT_EQ(dialogs->SaveFilters.size(), 1u);
    const QStringList saveFilters = dialogs->SaveFilters[0].split(";;");
    EXPECT_EQ(saveFilters, (QStringList{"GIMP Palette (*.gpl)", "JASC-PAL Palette (*.pal)",
                                        "Adobe Color Table (*.act)"}));
    EXPECT_EQ(SuffixOfFilter(saveFilters[2]), QString("act"));
    EXPECT_EQ(
        dialogs->Warnings,
        std::vector<QString>{"The palette was not saved: its extension is not a supported one."});
    EXPECT_FALSE(HasJapanese(dialogs->OpenFilters[0])) << dialogs->OpenFilters[0].toStdString();
}

TEST_F(EnglishEditorTest, TheAnimationPreviewIsEnglishPlayingOrNot) {
    NewDocument("16", "16");
    TAnimationForm& form = *AnimationForm;
    EXPECT_EQ(form.windowTitle(), QString("Animation"));
    EXPECT_EQ(form.btPrev->toolTip(), QString("Previous Frame"));
    EXPECT_EQ(form.btNext->toolTip(), QString("Next Frame"));
    EXPECT_EQ(form.cbChecker->text(), QString("Checkerboard"));
    EXPECT_EQ(form.cbChecker->toolTip(),
              QString("Show the transparent color as a checkerboard (unchecked: the background "
                      "color)"));
    EXPECT_EQ(form.btBackdrop->text(), QString("Background Color…"));
    EXPECT_EQ(form.ScaleEdit->suffix(), QString("×"));
    EXPECT_EQ(Missing(LabelCaptions(form), {"Frames", "Speed", "Scale"}), "");
    form.btNext->click();
    EXPECT_EQ(form.FrameLabel->text(), QString("Frame 1 / 1"));
    EXPECT_EQ(form.btPlay->text(), QString("Play"));
    form.btPlay->click();
    EXPECT_EQ(form.btPlay->text(), QString("Stop"));
    EXPECT_EQ(JapaneseLeft(form), "");
    form.btPlay->click();
    EXPECT_EQ(form.btPlay->text(), QString("Play"));

    EXPECT_EQ(TileForm->windowTitle(), QString("Tile Preview"));
    EXPECT_EQ(JapaneseLeft(*TileForm), "");
}

TEST_F(EnglishEditorTest, TheColourDialogIsEnglish) {
    TColorDialog dialog(37, TPaletteEntry{77, 200, 13, 0}, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QString("Edit Color"));
    EXPECT_EQ(Missing(LabelCaptions(dialog), {"Palette entry 37", "Old Color", "New Color", "Hex"}),
              "");
    EXPECT_EQ(dialog.OkButton->text(), QString("OK"));
    EXPECT_EQ(dialog.CancelButton->text(), QString("Cancel"));
    dialog.HexEdit->setText("#12345");
    EXPECT_EQ(dialog.HexEdit->toolTip(), QString("Enter the color as #RRGGBB."));
    EXPECT_EQ(JapaneseLeft(dialog), "");
}

// Each size dialog as the user meets it: its title, its rows and its buttons English, and its
// Cancel button still cancels.
TEST_F(EnglishEditorTest, TheSizeDialogsAreEnglish) {
    LetModalLoopsRun();
    const struct {
        const char* title;
        QStringList labels;
        std::function<bool()> open; // true when the dialog answered as cancelled
    } cases[] = {
        {"Tile Size",
         {"Width", "Height", "pixel"},
         [] {
             return !TQtDialogs().AskTileSize(TPixelSize{16, 16});
         }},
        {"Canvas Size",
         {"Width", "Height", "pixel", "Anchor"},
         [] {
             return !TQtDialogs().AskCanvasSize(TPixelSize{16, 16});
         }},
        {"Export Enlarged", {"Scale", "×"}, [] { return !TQtDialogs().AskExportScale(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QString title;
        QStringList labels, buttons;
        std::string japanese;
        TModalScript script;
        script.On<QDialog>([&](QDialog& dialog) {
            title = dialog.windowTitle();
            labels = LabelCaptions(dialog);
            buttons = ButtonCaptions(dialog);
            japanese = JapaneseLeft(dialog);
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text() == "Cancel") button->click();
        });
        bool cancelled = false;
        script.Play([&] { cancelled = c.open(); });
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(title, QString(c.title));
        EXPECT_EQ(Missing(labels, c.labels), "");
        EXPECT_EQ(Missing(buttons, {"OK", "Cancel"}), "");
        EXPECT_EQ(japanese, "");
    }
}

// The message boxes: their titles, their buttons with their accelerators, the question's text
// with its count, and the backdrop's colour dialog title.
TEST_F(EnglishEditorTest, TheMessageBoxesAreEnglish) {
    LetModalLoopsRun();
    const struct {
        const char *title, *text;
        QStringList buttons;
        std::function<void()> open;
    } cases[] = {
        {"Warning", "w", {"OK"}, [] { TQtDialogs().Warning("w"); }},
        {"Confirm", "c", {"&Yes", "&No", "Cancel"}, [] { TQtDialogs().Confirm("c"); }},
        {"Confirm",
         "This file holds 12 frames.\n",
         {"&First Frame", "&All Frames", "Cancel"},
         [] { TQtDialogs().AskFrames(12); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QString title, text;
        QStringList buttons;
        TModalScript script;
        script.On<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            for (const QAbstractButton* button : box.buttons())
                buttons << button->text();
            // Cancel where there is one, so that nothing is answered.
            QAbstractButton* leave = box.buttons().back();
            for (QAbstractButton* button : box.buttons())
                if (button->text() == "Cancel") leave = button;
            leave->click();
        });
        script.Play(c.open);
        EXPECT_EQ(title, QString(c.title));
        EXPECT_EQ(Missing(buttons, c.buttons), "");
        EXPECT_TRUE(text.startsWith(c.text)) << text.toStdString();
        EXPECT_FALSE(HasJapanese(text)) << text.toStdString();
    }

    QString backdrop;
    TModalScript colour;
    colour.On<QDialog>([&](QDialog& dialog) {
        backdrop = dialog.windowTitle();
        dialog.reject();
    });
    colour.Play([] { TQtDialogs().AskBackdrop(0x808080); });
    EXPECT_EQ(backdrop, QString("Background Color"));

    const QString missing = QFileInfo(TempPath("x")).absolutePath() + "/missing/picture.png";
    EXPECT_EQ(MissingFolderWarning(missing),
              "The folder does not exist.\n" + QFileInfo(missing).absolutePath());
}

// The block transforms' captions, which the document window's edit menu shows: English, the
// block key after the tab as the Japanese caption has it.
TEST_F(EnglishEditorTest, TheBlockCaptionsAreEnglishWithTheirKeys) {
    const char* const english[] = {"Flip Block Horizontally", "Flip Block Vertically",
                                   "Rotate Block 90° Clockwise",
                                   "Rotate Block 90° Counterclockwise"};
    for (size_t i = 0; i < std::size(kBlockItems); ++i) {
        const QString caption = BlockItemCaption(kBlockItems[i]);
        EXPECT_EQ(caption.section('\t', 0, 0), QString(english[i]));
        EXPECT_EQ(caption.section('\t', 1),
                  QString::fromUtf8(kBlockItems[i].Caption).section('\t', 1));
    }
}

// In a Japanese run the captions are the table's own, byte for byte.
TEST_F(EditorTest, BlockCaptionsInJapaneseAreTheTablesOwn) {
    for (const TBlockItem& item : kBlockItems)
        EXPECT_EQ(BlockItemCaption(item), QString::fromUtf8(item.Caption));
}
