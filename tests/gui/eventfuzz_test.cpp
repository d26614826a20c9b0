// The event fuzzer: seeded random sequences of presses, moves, releases and double clicks on every
// view, keys, clicks on controls and dialog answers reach the five windows the way the window
// system delivers them, and after every event the editor's rules are checked (CheckRules).
//
// Mouse events are modelled on the window system: a press grabs the mouse, so moves go to the
// pressed view until the release; a modal dialog that comes up meanwhile takes the release (the
// user lets go over it), so the view never gets it. Controls other than shortcuts need a click,
// so they wait until no button is held.
//
// Runs:
//   EventFuzzTest.RandomSequences  seeds from VARNET_FUZZ_EVENTS_SEED (default 1)
//       upwards for VARNET_FUZZ_EVENTS_SECONDS (default 10) seconds; one report per broken rule
//   EventFuzzTest.ReplaySeed  the one seed VARNET_FUZZ_EVENTS_REPLAY; skipped without it
// A failing seed is shrunk to the shortest failing sequence found by dropping events, printed
// as C++ strings ready to be kept as a case (ExpectNoFault). A sequence runs from freshly made
// windows, so a seed gives the same events and the same outcome every time.
#include "app/imagefile.h"
#include "app/statusbar.h"
#include "base/Stream.h"
#include "docview_shown.h"
#include "editor/animation.h"
#include "editor/lupe.h"
#include "editor/tilepreview.h"
#include "editor/toolwindow.h"
#include "editor/updown.h"
#include "editor_fixture.h"
#include "formats/Gif.h"
#include "formats/ImageFormat.h"
#include "image/CellRender.h"
#include "image/DIB.h"
#include "image/LupeRender.h"
#include "image/PaletteEdit.h"
#include "image/SpriteSheet.h"
#include "palette/palettewindow.h"
#include "ui/dialogs.h"
#include "ui/errors.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>

namespace {

// ---- The events --------------------------------------------------------------------------------

enum class TAct : uint8_t { Press, Move, Release, Wheel, Command, DoubleClick };
enum class TView : uint8_t { Doc, Lupe, Swatches, RBar, GBar, BBar };
const char* const kViewNames[] = {"doc", "lupe", "swatches", "rbar", "gbar", "bbar"};
const char* const kButtonNames[] = {"left", "right", "middle"};
const Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
const char* const kPromptNames[] = {"yes", "no", "cancel"};
// The modifiers held through a press and its moves.
const char* const kModifierNames[] = {"", "shift", "ctrl", "alt", "ctrl+shift"};
const Qt::KeyboardModifiers kModifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                            Qt::AltModifier,
                                            Qt::ControlModifier | Qt::ShiftModifier};
// What the user picks in an open dialog; the files are made afresh for every sequence.
const char* const kOpenNames[] = {"cancel", "png",     "bmp",     "clear", "lossy",
                                  "gpl",    "missing", "corrupt", "anim"};
const char* const kOpenFiles[] = {"",          "pic.png",     "pic.bmp",     "clear.png",
                                  "lossy.png", "colours.gpl", "missing.png", "corrupt.png",
                                  "anim.gif"};
// What the user types in a save dialog; "bare" gets the extension of the chosen filter.
const char* const kSaveNames[] = {"cancel", "png", "bmp", "jpg", "bare", "gif"};
const char* const kSaveFiles[] = {"", "out.png", "out.bmp", "out.jpg", "out", "out.gif"};
// How a GIF of several frames opens, by the order of TFramesAnswer with Cancel first.
const char* const kFramesNames[] = {"cancel", "first", "sheet"};
const TFramesAnswer kFramesAnswers[] = {TFramesAnswer::Cancel, TFramesAnswer::First,
                                        TFramesAnswer::Sheet};
// What the user chooses in a colour dialog: Cancel, a colour off the bars' steps, or black, which
// a new document's entries already hold.
const char* const kColorNames[] = {"cancel", "exact", "black"};
const std::optional<TPaletteEntry> kColorAnswers[] = {std::nullopt, TPaletteEntry{77, 200, 13, 0},
                                                      TPaletteEntry{0, 0, 0, 0}};
// What the user chooses in the backdrop dialog.
const char* const kBackdropNames[] = {"cancel", "grey"};
const std::optional<uint32_t> kBackdropAnswers[] = {std::nullopt, 0x808080};

struct TFuzzEvent {
    TAct Act = TAct::Release;
    // The view of a press, move, wheel or double click; the index into kCommands of a command.
    uint8_t Target = 0;
    // A press's or double click's index into kButtons; a wheel's direction, 0 away from the
    // user, 1 towards.
    uint8_t Button = 0;
    // A press's index into kModifiers.
    uint8_t Modifier = 0;
    // Where, in thousandths of the view's extent; a move while a button is held may leave it.
    int16_t X = 0, Y = 0;
    // The answers to whatever dialogs the event brings up.
    TPromptAnswer Prompt = TPromptAnswer::Cancel;
    uint8_t Open = 0, Save = 0, Color = 0, Backdrop = 0;
    uint8_t NewWidth = 0, NewHeight = 0;   // 0: the new-image dialog is cancelled
    uint8_t TileWidth = 0, TileHeight = 0; // 0: the tile size dialog is cancelled
    // 0: the canvas dialog is cancelled; the anchor is 3 * Y + X.
    uint8_t CanvasWidth = 0, CanvasHeight = 0, CanvasAnchor = 0;
    uint8_t Frames = 0; // index into kFramesNames
    uint8_t Scale = 0;  // 0: the export scale dialog is cancelled
};

void SendKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(window, &press);
}

// The controls of a preview window, which the user reaches only while the window is shown.
void ClickShown(QAbstractButton* button) {
    if (button->window()->isVisible()) button->click();
}
void StepShown(QSpinBox* spin, int steps) {
    if (spin->window()->isVisible()) spin->stepBy(steps);
}

struct TCommand {
    const char* Name;
    // A shortcut, which works while a mouse button is held; the others need a click.
    bool Key;
    // After New, Open, Save and Save As a true Saved describes the document as it is now;
    // Undo and Redo leave Saved as it was, by the rule of the history.
    bool Rebases;
    // How often sequences pick it, against the others of its kind (shortcuts or clicks).
    int Weight;
    void (*Run)();
};

// Menu items through trigger() and buttons through click(), which reach the handlers through
// the connections the windows made, as the user's shortcut or click does.
const TCommand kCommands[] = {
    {"ctrl+z", true, true, 4, [] { mainform->acUndo->trigger(); }},
    {"ctrl+y", true, true, 3, [] { mainform->acRedo->trigger(); }},
    {"ctrl+n", true, true, 2, [] { mainform->acNew->trigger(); }},
    {"ctrl+o", true, true, 2, [] { mainform->asOpen->trigger(); }},
    {"ctrl+s", true, true, 2, [] { mainform->acSave->trigger(); }},
    {"ctrl+shift+s", true, true, 1, [] { mainform->acSaveAs->trigger(); }},
    {"ctrl+w", true, false, 2, [] { mainform->acClose->trigger(); }},
    {"ctrl+c", true, false, 1, [] { mainform->acCopy->trigger(); }},
    {"ctrl+v", true, false, 2, [] { mainform->acPaste->trigger(); }},
    {"plus", true, false, 1, [] { SendKey(LupeForm, Qt::Key_Plus); }},
    {"minus", true, false, 1, [] { SendKey(LupeForm, Qt::Key_Minus); }},
    {"key-b", true, false, 1, [] { SendKey(mainform, Qt::Key_B); }},
    {"key-g", true, false, 1, [] { SendKey(LupeForm, Qt::Key_G); }},
    {"key-m", true, false, 1, [] { SendKey(toolform, Qt::Key_M); }},
    {"key-l", true, false, 1, [] { SendKey(palletform, Qt::Key_L); }},
    {"key-u", true, false, 1, [] { SendKey(LupeForm, Qt::Key_U); }},
    {"key-shift+u", true, false, 1, [] { SendKey(mainform, Qt::Key_U, Qt::ShiftModifier); }},
    {"key-o", true, false, 1, [] { SendKey(LupeForm, Qt::Key_O); }},
    {"key-shift+o", true, false, 1, [] { SendKey(LupeForm, Qt::Key_O, Qt::ShiftModifier); }},
    {"key-x", true, false, 2, [] { SendKey(mainform, Qt::Key_X); }},
    {"key-y", true, false, 2, [] { SendKey(LupeForm, Qt::Key_Y); }},
    {"key-r", true, false, 2, [] { SendKey(toolform, Qt::Key_R); }},
    {"key-shift+r", true, false, 2, [] { SendKey(palletform, Qt::Key_R, Qt::ShiftModifier); }},
    // Not a key, but as the keys it comes while a button is held: the animation's timer fires.
    {"timer-tick", true, false, 3,
     [] {
         if (AnimationForm->Timer->isActive()) AnimationForm->TimerTick();
     }},
    {"undo-button", false, true, 2, [] { LupeForm->btUndo->click(); }},
    {"redo-button", false, true, 2, [] { LupeForm->btRedo->click(); }},
    {"tool-pen", false, false, 3, [] { toolform->SpeedButton1->click(); }},
    {"tool-fill", false, false, 3, [] { toolform->SpeedButton2->click(); }},
    {"tool-region", false, false, 3, [] { toolform->SpeedButton3->click(); }},
    {"tool-line", false, false, 2, [] { toolform->btLine->click(); }},
    {"tool-rect", false, false, 1, [] { toolform->btRect->click(); }},
    {"tool-filled-rect", false, false, 1, [] { toolform->btFilledRect->click(); }},
    {"tool-ellipse", false, false, 1, [] { toolform->btEllipse->click(); }},
    {"tool-filled-ellipse", false, false, 1, [] { toolform->btFilledEllipse->click(); }},
    {"mirror-x", false, false, 1, [] { toolform->btMirrorX->click(); }},
    {"mirror-y", false, false, 1, [] { toolform->btMirrorY->click(); }},
    {"pixel-perfect", false, false, 1, [] { toolform->btPixelPerfect->click(); }},
    {"shift-up", false, false, 1, [] { toolform->SpeedButton4->click(); }},
    {"shift-right", false, false, 1, [] { toolform->SpeedButton6->click(); }},
    {"shift-down", false, false, 1, [] { toolform->SpeedButton5->click(); }},
    {"shift-left", false, false, 1, [] { toolform->SpeedButton7->click(); }},
    {"zoom-1", false, false, 1, [] { mainform->x1->trigger(); }},
    {"zoom-2", false, false, 1, [] { mainform->x2->trigger(); }},
    {"zoom-4", false, false, 1, [] { mainform->x4->trigger(); }},
    {"power-1", false, false, 1, [] { LupeForm->N1->trigger(); }},
    {"power-2", false, false, 1, [] { LupeForm->N2->trigger(); }},
    {"power-4", false, false, 1, [] { LupeForm->N4->trigger(); }},
    {"power-6", false, false, 1, [] { LupeForm->N6->trigger(); }},
    {"power-8", false, false, 1, [] { LupeForm->N8->trigger(); }},
    {"power-10", false, false, 1, [] { LupeForm->N3->trigger(); }},
    {"power-12", false, false, 1, [] { LupeForm->N5->trigger(); }},
    {"power-14", false, false, 1, [] { LupeForm->N7->trigger(); }},
    {"grid-none", false, false, 2, [] { LupeForm->N10->trigger(); }},
    {"grid-lines", false, false, 2, [] { LupeForm->N11->trigger(); }},
    {"grid-special", false, false, 2, [] { LupeForm->N12->trigger(); }},
    {"layer", false, false, 6, [] { mainform->btLayer->click(); }},
    {"layer-view", false, false, 3, [] { mainform->mnLayerView->trigger(); }},
    {"transparent", false, false, 2, [] { mainform->acTransparent->trigger(); }},
    {"snap-lupe", false, false, 2, [] { mainform->btLupeGrid->click(); }},
    {"snap-8", false, false, 2, [] { mainform->bt8Dot->click(); }},
    {"snap-1", false, false, 2, [] { mainform->bt1Dot->click(); }},
    {"lock", false, false, 2, [] { palletform->mnPalletChange->trigger(); }},
    {"cut15", false, false, 1, [] { palletform->mnCut15Bit->trigger(); }},
    {"swap", false, false, 2, [] { palletform->mnSwapIndices->trigger(); }},
    {"edit-color", false, false, 2, [] { palletform->mnEditColor->trigger(); }},
    {"load-palette", false, false, 2, [] { palletform->mnLoadPalette->trigger(); }},
    {"save-palette", false, false, 1, [] { palletform->mnSavePalette->trigger(); }},
    {"load-nearest", false, false, 1, [] { palletform->mnLoadNearest->trigger(); }},
    {"gradient", false, false, 1, [] { palletform->mnGradient->trigger(); }},
    {"sort-hue", false, false, 1, [] { palletform->mnSortHue->trigger(); }},
    {"sort-brightness", false, false, 1, [] { palletform->mnSortBrightness->trigger(); }},
    {"sort-usage", false, false, 1, [] { palletform->mnSortUsage->trigger(); }},
    {"keep-transparent", false, false, 1, [] { palletform->mnKeepTransparent->trigger(); }},
    {"select-unused", false, false, 1, [] { palletform->mnSelectUnused->trigger(); }},
    {"merge-duplicates", false, false, 1, [] { palletform->mnMergeDuplicates->trigger(); }},
    {"width+", false, false, 1, [] { LupeForm->xUpDown->Up->click(); }},
    {"width-", false, false, 1, [] { LupeForm->xUpDown->Down->click(); }},
    {"height+", false, false, 1, [] { LupeForm->yUpDown->Up->click(); }},
    {"height-", false, false, 1, [] { LupeForm->yUpDown->Down->click(); }},
    {"pixel-grid", false, false, 2, [] { mainform->acPixelGrid->trigger(); }},
    {"tile-grid", false, false, 2, [] { mainform->acTileGrid->trigger(); }},
    {"tile-size", false, false, 1, [] { mainform->acTileSize->trigger(); }},
    {"block-flip-x", false, false, 1, [] { mainform->acBlock[0]->trigger(); }},
    {"block-flip-y", false, false, 1, [] { mainform->acBlock[1]->trigger(); }},
    {"block-turn-right", false, false, 1, [] { mainform->acBlock[2]->trigger(); }},
    {"block-turn-left", false, false, 1, [] { mainform->acBlock[3]->trigger(); }},
    {"flip-x", false, false, 1, [] { mainform->acTransform[0]->trigger(); }},
    {"flip-y", false, false, 1, [] { mainform->acTransform[1]->trigger(); }},
    {"turn-right", false, false, 1, [] { mainform->acTransform[2]->trigger(); }},
    {"turn-left", false, false, 1, [] { mainform->acTransform[3]->trigger(); }},
    {"turn-half", false, false, 1, [] { mainform->acTransform[4]->trigger(); }},
    {"canvas-size", false, false, 2, [] { mainform->acCanvasSize->trigger(); }},
    {"crop", false, false, 2, [] { mainform->acCrop->trigger(); }},
    {"enlarge-2", false, false, 1, [] { mainform->acEnlarge[0]->trigger(); }},
    {"enlarge-8", false, false, 1, [] { mainform->acEnlarge[6]->trigger(); }},
    {"view-animation", false, false, 5, [] { mainform->acAnimation->trigger(); }},
    {"view-tiles", false, false, 4, [] { mainform->acTilePreview->trigger(); }},
    {"anim-play", false, false, 2, [] { ClickShown(AnimationForm->btPlay); }},
    {"anim-prev", false, false, 1, [] { ClickShown(AnimationForm->btPrev); }},
    {"anim-next", false, false, 1, [] { ClickShown(AnimationForm->btNext); }},
    {"anim-frames+", false, false, 1, [] { StepShown(AnimationForm->FramesEdit, 1); }},
    {"anim-frames-", false, false, 1, [] { StepShown(AnimationForm->FramesEdit, -1); }},
    {"anim-fps+", false, false, 1, [] { StepShown(AnimationForm->FpsEdit, 1); }},
    {"anim-scale+", false, false, 1, [] { StepShown(AnimationForm->ScaleEdit, 1); }},
    {"anim-scale-", false, false, 1, [] { StepShown(AnimationForm->ScaleEdit, -1); }},
    {"anim-checker", false, false, 1, [] { ClickShown(AnimationForm->cbChecker); }},
    {"anim-backdrop", false, false, 1, [] { ClickShown(AnimationForm->btBackdrop); }},
    {"export-gif", false, false, 1, [] { mainform->acExportGif->trigger(); }},
    {"export-enlarged", false, false, 1, [] { mainform->acExportEnlarged->trigger(); }},
    {"lang-en", false, false, 1, [] { mainform->acEnglish->trigger(); }},
    {"lang-ja", false, false, 1, [] { mainform->acJapanese->trigger(); }},
};
constexpr size_t kCommandCount = std::size(kCommands);
constexpr size_t kKeyCount = 24; // the shortcuts (and the timer) lead the table

uint8_t CommandNamed(const std::string& name) {
    for (size_t i = 0; i < kCommandCount; ++i)
        if (name == kCommands[i].Name) return uint8_t(i);
    throw std::invalid_argument("unknown event: " + name);
}

bool IsCommand(const TFuzzEvent& e, const char* name) {
    return e.Act == TAct::Command && std::strcmp(kCommands[e.Target].Name, name) == 0;
}

template <size_t N> uint8_t IndexIn(const char* const (&names)[N], const std::string& name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return uint8_t(i);
    throw std::invalid_argument("unknown name: " + name);
}

// Which dialogs an event brought up, so that its text names only the answers that were used.
struct TAnswersUsed {
    bool Prompt = false, Open = false, Save = false, New = false, Color = false, Tile = false,
         Canvas = false, Backdrop = false, Frames = false, Scale = false;
};

// The event as a line: "press lupe left 400 120", "move doc 1100 -30", "release",
// "wheel lupe away 500 500", "double swatches left 300 20", or a command's name, each followed by
// the answers used, such as "ctrl+w prompt=no", "ctrl+n new=17x9", "tile-size tile=5x3" or
// "canvas-size canvas=20x7@5".
std::string Format(const TFuzzEvent& e, const TAnswersUsed& used) {
    std::ostringstream out;
    switch (e.Act) {
    case TAct::Press:
        out << "press " << kViewNames[e.Target] << ' ' << kButtonNames[e.Button] << ' '
            << (e.Modifier ? std::string(kModifierNames[e.Modifier]) + ' ' : "") << e.X << ' '
            << e.Y;
        break;
    case TAct::Move:
        out << "move " << kViewNames[e.Target] << ' ' << e.X << ' ' << e.Y;
        break;
    case TAct::Release:
        out << "release";
        break;
    case TAct::Wheel:
        out << "wheel " << kViewNames[e.Target] << (e.Button == 0 ? " away " : " towards ") << e.X
            << ' ' << e.Y;
        break;
    case TAct::Command:
        out << kCommands[e.Target].Name;
        break;
    case TAct::DoubleClick:
        out << "double " << kViewNames[e.Target] << ' ' << kButtonNames[e.Button] << ' ' << e.X
            << ' ' << e.Y;
        break;
    }
    if (used.Prompt) out << " prompt=" << kPromptNames[int(e.Prompt)];
    if (used.Open) out << " open=" << kOpenNames[e.Open];
    if (used.Save) out << " save=" << kSaveNames[e.Save];
    if (used.Color) out << " color=" << kColorNames[e.Color];
    if (used.Backdrop) out << " backdrop=" << kBackdropNames[e.Backdrop];
    if (used.New) {
        if (e.NewWidth == 0)
            out << " new=cancel";
        else
            out << " new=" << int(e.NewWidth) << 'x' << int(e.NewHeight);
    }
    if (used.Tile) {
        if (e.TileWidth == 0)
            out << " tile=cancel";
        else
            out << " tile=" << int(e.TileWidth) << 'x' << int(e.TileHeight);
    }
    if (used.Canvas) {
        if (e.CanvasWidth == 0)
            out << " canvas=cancel";
        else
            out << " canvas=" << int(e.CanvasWidth) << 'x' << int(e.CanvasHeight) << '@'
                << int(e.CanvasAnchor);
    }
    if (used.Frames) out << " frames=" << kFramesNames[e.Frames];
    if (used.Scale) {
        if (e.Scale == 0)
            out << " scale=cancel";
        else
            out << " scale=" << int(e.Scale);
    }
    return out.str();
}

// The answers that are not Cancel, which a line may leave out.
TAnswersUsed AnswersGiven(const TFuzzEvent& e) {
    return TAnswersUsed{e.Prompt != TPromptAnswer::Cancel,
                        e.Open != 0,
                        e.Save != 0,
                        e.NewWidth != 0,
                        e.Color != 0,
                        e.TileWidth != 0,
                        e.CanvasWidth != 0,
                        e.Backdrop != 0,
                        e.Frames != 0,
                        e.Scale != 0};
}

// The line Format writes; answers left out are Cancel.
TFuzzEvent Parse(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    TFuzzEvent e;
    auto number = [&in] {
        int value = 0;
        if (!(in >> value)) throw std::invalid_argument("a number is missing");
        return int16_t(value);
    };
    if (word == "press" || word == "move" || word == "wheel" || word == "double") {
        e.Act = word == "press"   ? TAct::Press
                : word == "move"  ? TAct::Move
                : word == "wheel" ? TAct::Wheel
                                  : TAct::DoubleClick;
        in >> word;
        e.Target = IndexIn(kViewNames, word);
        if (e.Act == TAct::Press || e.Act == TAct::DoubleClick) {
            in >> word;
            e.Button = IndexIn(kButtonNames, word);
        }
        if (e.Act == TAct::Press) {
            const auto at = in.tellg();
            in >> word;
            const auto named =
                std::find(std::begin(kModifierNames) + 1, std::end(kModifierNames), word);
            e.Modifier = uint8_t(named == std::end(kModifierNames) ? 0 : named - kModifierNames);
            if (e.Modifier == 0) in.seekg(at);
        } else if (e.Act == TAct::Wheel) {
            in >> word;
            e.Button = word == "away" ? 0 : 1;
        }
        e.X = number();
        e.Y = number();
    } else if (word == "release") {
        e.Act = TAct::Release;
    } else {
        e.Act = TAct::Command;
        e.Target = CommandNamed(word);
    }
    while (in >> word) {
        const size_t eq = word.find('=');
        const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        if (key == "prompt") {
            e.Prompt = TPromptAnswer(IndexIn(kPromptNames, value));
        } else if (key == "open") {
            e.Open = IndexIn(kOpenNames, value);
        } else if (key == "save") {
            e.Save = IndexIn(kSaveNames, value);
        } else if (key == "color") {
            e.Color = IndexIn(kColorNames, value);
        } else if (key == "backdrop") {
            e.Backdrop = IndexIn(kBackdropNames, value);
        } else if (key == "new" && value != "cancel") {
            e.NewWidth = uint8_t(std::stoi(value));
            e.NewHeight = uint8_t(std::stoi(value.substr(value.find('x') + 1)));
        } else if (key == "tile" && value != "cancel") {
            e.TileWidth = uint8_t(std::stoi(value));
            e.TileHeight = uint8_t(std::stoi(value.substr(value.find('x') + 1)));
        } else if (key == "canvas" && value != "cancel") {
            e.CanvasWidth = uint8_t(std::stoi(value));
            e.CanvasHeight = uint8_t(std::stoi(value.substr(value.find('x') + 1)));
            e.CanvasAnchor = uint8_t(std::stoi(value.substr(value.find('@') + 1)));
        } else if (key == "frames") {
            e.Frames = IndexIn(kFramesNames, value);
        } else if (key == "scale" && value != "cancel") {
            e.Scale = uint8_t(std::stoi(value));
        } else if (key != "new" && key != "tile" && key != "canvas" && key != "scale") {
            throw std::invalid_argument("unknown answer: " + word);
        }
    }
    return e;
}

// ---- Making sequences --------------------------------------------------------------------------

constexpr size_t kEventsPerSequence = 60;

int Pick(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

TFuzzEvent RandomEvent(std::mt19937& random) {
    TFuzzEvent e;
    const int kind = Pick(random, 0, 99);
    const int view = Pick(random, 0, 99);
    // The magnifier and the document window take most presses; the bars share the rest.
    const TView pressed = view < 40   ? TView::Lupe
                          : view < 70 ? TView::Doc
                          : view < 85 ? TView::Swatches
                                      : TView(int(TView::RBar) + view % 3);
    e.X = int16_t(Pick(random, 0, 999));
    e.Y = int16_t(Pick(random, 0, 999));
    if (kind < 22) {
        e.Act = TAct::Press;
        e.Target = uint8_t(pressed);
        const int button = Pick(random, 0, 9);
        e.Button = button < 7 ? 0 : button < 9 ? 1 : 2;
        const int modifier = Pick(random, 0, 12);
        e.Modifier = uint8_t(modifier < 8 ? 0 : modifier - 8);
    } else if (kind < 50) {
        e.Act = TAct::Move;
        // Without a button only the views that follow the pointer hear a move.
        e.Target = uint8_t(pressed >= TView::RBar ? TView::Swatches : pressed);
        // Held moves may leave the view by a quarter on each side.
        e.X = int16_t(Pick(random, -250, 1249));
        e.Y = int16_t(Pick(random, -250, 1249));
    } else if (kind < 63) {
        e.Act = TAct::Release;
    } else if (kind < 66) {
        e.Act = TAct::Wheel;
        e.Target = uint8_t(view % 2 ? TView::Lupe : TView::Doc);
        e.Button = uint8_t(Pick(random, 0, 1));
    } else if (kind < 69) {
        // Half on the swatches, where a double click does more than two presses.
        e.Act = TAct::DoubleClick;
        e.Target = uint8_t(view % 2 ? TView::Swatches : pressed);
        e.Button = uint8_t(Pick(random, 0, 3) == 0 ? 1 : 0);
    } else {
        e.Act = TAct::Command;
        const size_t first = kind < 83 ? 0 : kKeyCount, end = kind < 83 ? kKeyCount : kCommandCount;
        std::vector<int> weights;
        for (size_t i = first; i < end; ++i)
            weights.push_back(kCommands[i].Weight);
        e.Target = uint8_t(
            first + std::discrete_distribution<size_t>(weights.begin(), weights.end())(random));
    }
    const int prompt = Pick(random, 0, 9);
    e.Prompt = prompt < 3   ? TPromptAnswer::Yes
               : prompt < 8 ? TPromptAnswer::No
                            : TPromptAnswer::Cancel;
    e.Open = uint8_t(Pick(random, 0, std::size(kOpenNames) - 1));
    e.Save = uint8_t(Pick(random, 0, std::size(kSaveNames) - 1));
    e.Color = uint8_t(Pick(random, 0, std::size(kColorNames) - 1));
    e.Backdrop = uint8_t(Pick(random, 0, std::size(kBackdropNames) - 1));
    if (Pick(random, 0, 9) > 0) {
        e.NewWidth = uint8_t(Pick(random, 8, 48));
        e.NewHeight = uint8_t(Pick(random, 8, 48));
    }
    if (Pick(random, 0, 4) > 0) {
        e.TileWidth = uint8_t(Pick(random, 1, 40));
        e.TileHeight = uint8_t(Pick(random, 1, 40));
    }
    if (Pick(random, 0, 4) > 0) {
        e.CanvasWidth = uint8_t(Pick(random, 1, 64));
        e.CanvasHeight = uint8_t(Pick(random, 1, 64));
        e.CanvasAnchor = uint8_t(Pick(random, 0, 8));
    }
    e.Frames = uint8_t(Pick(random, 0, std::size(kFramesNames) - 1));
    if (Pick(random, 0, 4) > 0) e.Scale = uint8_t(Pick(random, 1, kMostExportScale));
    return e;
}

// A sequence begins with a document, made new or opened from one of the pictures.
std::vector<TFuzzEvent> Sequence(uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<TFuzzEvent> events;
    TFuzzEvent first = RandomEvent(random);
    first.Act = TAct::Command;
    first.Target = CommandNamed(Pick(random, 0, 1) ? "ctrl+n" : "ctrl+o");
    first.NewWidth = uint8_t(Pick(random, 8, 48));
    first.NewHeight = uint8_t(Pick(random, 8, 48));
    first.Open = uint8_t(Pick(random, 1, 4)); // png, bmp, clear or lossy
    events.push_back(first);
    while (events.size() < kEventsPerSequence)
        events.push_back(RandomEvent(random));
    return events;
}

// ---- What the editor should show ---------------------------------------------------------------

// A press that a view follows until its release. Kept in one place, so that the editor's own
// notion of the press in progress can take over here.
bool AnyPressHeld() {
    return LupeForm->MouseHeld || mainform->ViewDragging || palletform->BarDragging ||
           palletform->SwatchDragging;
}

QRgb Shown(const TPaletteEntry& e) {
    return qRgb(e.Red, e.Green, e.Blue);
}

// Where shown first differs from expected, in words; empty when they agree. mayDiffer(shown,
// expected, x, y) accepts pixels that the editor's rules let differ from what a full render
// draws.
using TMayDiffer = std::function<bool(const QImage& shown, const QImage& expected, int x, int y)>;
std::string Difference(const QImage& shown, const QImage& expected,
                       const TMayDiffer& mayDiffer = nullptr) {
    auto size = [](const QImage& image) {
        return std::to_string(image.width()) + " x " + std::to_string(image.height());
    };
    if (shown.size() != expected.size())
        return "is " + size(shown) + " where a full render is " + size(expected);
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    if (a == expected) return {};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) ^ expected.pixel(x, y)) & 0xFFFFFF &&
                !(mayDiffer && mayDiffer(a, expected, x, y))) {
                char text[120];
                std::snprintf(text, sizeof text,
                              "pixel (%d, %d) is #%06X where a full render has #%06X", x, y,
                              a.pixel(x, y) & 0xFFFFFF, expected.pixel(x, y) & 0xFFFFFF);
                return text;
            }
    return {};
}

// The document at the zoom, one square of device pixels for each image pixel.
QImage RenderedDocument() {
    const int32_t z = mainform->ZoomPixels();
    QImage out(Doc().DocWidth() * z, Doc().DocHeight() * z, QImage::Format_RGB32);
    for (int32_t y = 0; y < Doc().DocHeight(); ++y) {
        const uint8_t* row = Doc().DocImage()->RowForRead(y);
        for (int32_t x = 0; x < Doc().DocWidth(); ++x) {
            const QRgb colour = Shown(Doc().DocImage()->PaletteBlock[row[x]]);
            for (int32_t dy = 0; dy < z; ++dy)
                std::fill_n(reinterpret_cast<QRgb*>(out.scanLine(y * z + dy)) + x * z, z, colour);
        }
    }
    return out;
}

bool LayerShouldBeActive() {
    return mainform->btLayer->isChecked() &&
           (Editor().ViewLeft(kEditArea) != Editor().ViewLeft(kLayerArea) ||
            Editor().ViewTop(kEditArea) != Editor().ViewTop(kLayerArea));
}

TRect ViewRect(int i) {
    return TRect{Editor().ViewLeft(i), Editor().ViewTop(i),
                 Editor().ViewLeft(i) + Editor().ViewWidth(i),
                 Editor().ViewTop(i) + Editor().ViewHeight(i)};
}

// The magnifier's view of the editor state as it should be.
TLupeView ExpectedLupeView() {
    TLupeView view;
    view.Edit = ViewRect(kEditArea);
    view.Layer = ViewRect(kLayerArea);
    view.LayerActive = LayerShouldBeActive();
    view.LayerView = view.LayerActive && mainform->mnLayerView->isChecked();
    view.Transparent = uint8_t(Doc().TransparentIndex());
    view.Power = LupeForm->CellPixels();
    view.GridMode = LupeForm->Power() > 4 ? LupeForm->GridMode : TGridMode::None;
    view.GridColor = LupeForm->GridColor;
    return view;
}

// The edit area composed and drawn afresh from the document.
QImage RenderedMagnifier(const TLupeView& view) {
    TDIB lupe;
    ComposeLupe(lupe, *Doc().DocImage(), view);
    QImage out(view.Edit.Width() * view.Power, view.Edit.Height() * view.Power,
               QImage::Format_RGB32);
    TSurface surface{out.bits(), out.bytesPerLine(), out.width(), out.height(), 32};
    RenderLupeSurface(surface, lupe, *Doc().DocImage(), view);
    return out;
}

// Where the pen's cell redraw may leave the magnifier unlike a full render, as the editor's
// rules have it: the special grid decides the corners a changed cell shares with its neighbours
// by the diagonal through that cell, and with the layer view a solid pen colour beyond the
// layer's extent stays solid where a full render stripes it.
TMayDiffer PenRedrawMayDiffer(const TLupeView& view) {
    return [view](const QImage& shown, const QImage& expected, int x, int y) {
        const int32_t p = view.Power, cx = x / p, cy = y / p, row = y % p;
        if (view.GridMode == TGridMode::Special && x % p == 0 && row == 0) return true;
        const bool beyondLayer = cx >= view.Layer.Width() || cy >= view.Layer.Height();
        // An odd row that shows the colour of the cell's even rows (not the first, which may
        // be a grid line).
        const int32_t even = row == 1 && view.GridMode != TGridMode::None ? y + 1 : y - 1;
        return view.LayerView && beyondLayer && row % 2 == 1 &&
               shown.pixel(x, y) == expected.pixel(x, even);
    };
}

// A preview's copies of its cell drawn afresh from the document; null with no cell to show.
QImage RenderedPreview(const TCellPreview& preview) {
    const TRect cell = preview.ShownCell();
    if (!Doc().DocImage() || cell.Width() <= 0 || cell.Height() <= 0) return QImage();
    const TCellLook look = preview.CurrentLook();
    const int32_t w = cell.Width() * look.Scale, h = cell.Height() * look.Scale;
    QImage out(w * preview.Copies(), h * preview.Copies(), QImage::Format_RGB32);
    TSurface surface{out.bits(), out.bytesPerLine(), out.width(), out.height(), 32};
    for (int32_t row = 0; row < preview.Copies(); ++row)
        for (int32_t column = 0; column < preview.Copies(); ++column)
            RenderCell(surface, column * w, row * h, *Doc().DocImage(), cell,
                       SurfaceColorsOf(*Doc().DocImage()), look);
    return out;
}

void FrameCell(QImage& swatches, int32_t index, QRgb colour) {
    const int32_t x = index % 16 * kSwatchSide, y = index / 16 * kSwatchSide;
    const int32_t last = kSwatchSide - 1;
    for (int32_t k = 0; k < kSwatchSide; ++k) {
        swatches.setPixel(x + k, y, colour);
        swatches.setPixel(x + k, y + last, colour);
        swatches.setPixel(x, y + k, colour);
        swatches.setPixel(x + last, y + k, colour);
    }
}

// The 256 swatches in the document's colours (black without one) with white outlines, the
// transparent index outlined red and the drawing index blue.
QImage RenderedSwatches() {
    QImage out(kSwatchGridSide, kSwatchGridSide, QImage::Format_RGB32);
    for (int32_t i = 0; i < 256; ++i) {
        const QRgb colour =
            Doc().DocImage() ? Shown(Doc().DocImage()->PaletteBlock[i]) : qRgb(0, 0, 0);
        const int32_t x = i % 16 * kSwatchSide, y = i / 16 * kSwatchSide;
        for (int32_t row = y; row < y + kSwatchSide; ++row)
            std::fill_n(reinterpret_cast<QRgb*>(out.scanLine(row)) + x, kSwatchSide, colour);
        FrameCell(out, i, qRgb(255, 255, 255));
    }
    FrameCell(out, Doc().TransparentIndex(), qRgb(255, 0, 0));
    FrameCell(out, Editor().DrawIndex(), qRgb(0, 0, 255));
    return out;
}

bool OnOutlineOf(int32_t index, int x, int y) {
    const int32_t left = index % 16 * kSwatchSide, top = index / 16 * kSwatchSide;
    const int32_t last = kSwatchSide - 1;
    return x >= left && x <= left + last && y >= top && y <= top + last &&
           (x == left || x == left + last || y == top || y == top + last);
}

// Two ways the swatches may differ from a whole rebuild: the cell the bars edit shows its colour
// edge to edge until its outline is drawn again, and where both markers meet the one chosen last
// lies on top (a rebuild puts the drawing marker there).
bool SwatchesMayDiffer(const QImage& shown, const QImage& expected, int x, int y) {
    if (OnOutlineOf(Editor().DrawIndex(), x, y) &&
        shown.pixel(x, y) == expected.pixel(Editor().DrawIndex() % 16 * kSwatchSide + 1,
                                            Editor().DrawIndex() / 16 * kSwatchSide + 1))
        return true;
    return Editor().DrawIndex() == Doc().TransparentIndex() &&
           OnOutlineOf(Editor().DrawIndex(), x, y) && shown.pixel(x, y) == qRgb(255, 0, 0);
}

std::vector<uint8_t> PixelsOf(const TDIB& image) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < image.Height(); ++y)
        out.insert(out.end(), image.RowForRead(y), image.RowForRead(y) + image.Width());
    return out;
}

// The same size and indices.
bool SamePicture(const TDIB& a, const TDIB& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && PixelsOf(a) == PixelsOf(b);
}

// What a save would write of the document.
struct TDocState {
    std::vector<uint8_t> Pixels;
    int32_t Width = 0;
    TPalette Palette{};
    bool Transparent = false;
    int32_t TransparentIndex = -1; // written only while Transparent
    bool operator==(const TDocState&) const = default;
};

TDocState DocumentNow() {
    return TDocState{PixelsOf(*Doc().DocImage()), Doc().DocImage()->Width(),
                     Doc().DocImage()->PaletteBlock, Doc().DocTransparent(),
                     Doc().DocTransparent() ? Doc().TransparentIndex() : -1};
}

// A copy with storage of its own, so the history can be replayed on it.
TDIB PrivateCopy(const TDIB& image) {
    TDIB copy;
    copy.PaletteBlock = image.PaletteBlock;
    copy.Resize(image.Width(), image.Height(), 8);
    for (int32_t y = 0; y < image.Height(); ++y)
        std::memcpy(copy.RowForWrite(y), image.RowForRead(y), size_t(image.Width()));
    copy.ApplyPalette();
    return copy;
}

// A restored step changes the palette only when it is a palette step, as the editor shows it.
void TakeStepPalette(TDIB& doc, const TUndoSlot* step) {
    if (!step || !step->PaletteFlag) return;
    doc.PaletteBlock = step->Image.PaletteBlock;
    doc.ApplyPalette();
}

// ---- Running a sequence ------------------------------------------------------------------------

struct TFault {
    std::string Rule, Detail;
    size_t Event = 0; // the event after which the rule was found broken
};

// What is known of the history since the document was installed, for the replay checks.
struct THistoryNotes {
    // The pixels and palette as installed; undoing every step must give them back.
    TDIB Origin;
    // A step fell out of the full history, so undoing all no longer reaches the origin.
    bool Overflowed = false;
};

// For the crash message: a fault that no check stopped before it crashed the process, or the
// state check of RunGuarded, which aborts. The seed is -1 for a kept case.
int64_t gRunningSeed = -1;
std::string gRunningSequence;
size_t gRunningEvent = 0;

void OnCrash(int signal) {
    std::fprintf(stderr, "\nevent fuzz: signal %d at event %zu of this sequence (seed %lld):\n%s\n",
                 signal, gRunningEvent, static_cast<long long>(gRunningSeed),
                 gRunningSequence.c_str());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Reports a crash with the sequence that caused it while in scope.
class TCrashReport {
public:
    TCrashReport() {
        for (int s : kSignals)
            std::signal(s, OnCrash);
    }
    ~TCrashReport() {
        for (int s : kSignals)
            std::signal(s, SIG_DFL);
    }

private:
    static constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
};

// Showing the windows afresh for every sequence makes the offscreen platform say each time
// that it cannot raise a window or pass on size hints; those lines are dropped, others pass.
QtMessageHandler gPassOn = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.startsWith("This plugin does not support")) gPassOn(type, context, text);
}

std::string Listing(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "    \"" + line + "\",\n";
    return out;
}

class EventFuzzTest : public EditorTest {
protected:
    // The settings (recent files, the magnifier's magnification) live in the test's folder: the
    // windows start as on a first run, and opening and saving write nothing elsewhere.
    void SetUp() override {
        gPassOn = qInstallMessageHandler(QuietHandler);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, TempPath("settings"));
        EditorTest::SetUp();
        PrepareFiles();
    }
    void TearDown() override {
        EditorTest::TearDown();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        qInstallMessageHandler(gPassOn);
    }

    // Runs events from freshly made windows and checks the rules after each; the first broken
    // rule, or nothing. lines, when given, receives each event as text with the answers it used.
    std::optional<TFault> Run(const std::vector<TFuzzEvent>& events,
                              std::vector<std::string>* lines = nullptr) {
        Restart();
        gRunningSequence.clear();
        for (const TFuzzEvent& e : events)
            gRunningSequence += "    \"" + Format(e, AnswersGiven(e)) + "\",\n";
        for (size_t i = 0; i < events.size(); ++i) {
            gRunningEvent = i;
            const bool hadDocument = Doc().DocImage() != nullptr;
            const size_t dialogsBefore = DialogsShown();
            TFuzzEvent delivered = events[i];
            const TAnswersUsed used = Deliver(delivered);
            if (lines) lines->push_back(Format(delivered, used));
            const bool dialogShown = DialogsShown() != dialogsBefore;
            // The user let go of the button over the dialog, which took the release.
            if (dialogShown) held_.reset();
            if (std::optional<TFault> fault = CheckRules(events[i], dialogShown, hadDocument)) {
                fault->Event = i;
                return fault;
            }
        }
        return std::nullopt;
    }

    // Drops events while the same rule still breaks: halves, quarters, ... down to single
    // events, then single events again until none can go; at most budget runs.
    std::vector<TFuzzEvent> Shrink(std::vector<TFuzzEvent> events, const TFault& fault,
                                   int budget = 500) {
        events.resize(fault.Event + 1);
        size_t chunk = std::max<size_t>(events.size() / 2, 1);
        while (budget > 0) {
            bool dropped = false;
            for (size_t start = 0; start < events.size() && budget > 0; --budget) {
                std::vector<TFuzzEvent> fewer = events;
                fewer.erase(fewer.begin() + long(start),
                            fewer.begin() + long(std::min(start + chunk, fewer.size())));
                const std::optional<TFault> again = Run(fewer);
                if (again && again->Rule == fault.Rule) {
                    fewer.resize(again->Event + 1);
                    events = std::move(fewer);
                    dropped = true;
                } else {
                    start += chunk;
                }
            }
            if (chunk > 1)
                chunk /= 2;
            else if (!dropped)
                break;
        }
        return events;
    }

    // The seed's fault, shrunk and described, or nothing when it keeps every rule.
    std::optional<std::string> Investigate(uint32_t seed) {
        gRunningSeed = seed;
        const std::vector<TFuzzEvent> events = Sequence(seed);
        const std::optional<TFault> fault = Run(events);
        if (!fault) return std::nullopt;
        const std::vector<TFuzzEvent> shortest = Shrink(events, *fault);
        std::vector<std::string> lines;
        const std::optional<TFault> last = Run(shortest, &lines);
        const TFault& shown = last ? *last : *fault;
        std::ostringstream out;
        out << "seed " << seed << " breaks \"" << shown.Rule << "\" after event " << shown.Event
            << " of\n"
            << Listing(lines) << shown.Detail << "\n(" << fault->Event + 1
            << " events before shrinking; "
            << "replay with VARNET_FUZZ_EVENTS_REPLAY=" << seed << ")";
        return out.str();
    }

    // Runs lines as a kept case; a broken rule fails the test with its description.
    void ExpectNoFault(const std::vector<std::string>& lines) {
        TCrashReport crashes;
        gRunningSeed = -1;
        std::vector<TFuzzEvent> events;
        for (const std::string& line : lines)
            events.push_back(Parse(line));
        std::vector<std::string> used;
        const std::optional<TFault> fault = Run(events, &used);
        EXPECT_FALSE(fault) << "\"" << fault->Rule << "\" broken after event " << fault->Event
                            << " of\n"
                            << Listing(used) << fault->Detail;
    }

private:
    // The start-up state for every sequence: fresh windows, an empty clipboard, the files the
    // dialogs name made anew and the answers of the last sequence forgotten.
    void Restart() {
        DestroyWindows();
        Editor().Reset();
        CreateWindows();
        QGuiApplication::clipboard()->clear();
        MakeFiles();
        LastFolder() = TempPath("");
        *dialogs = TScriptedDialogs();
        newForms_ = 0;
        held_.reset();
        saved_.reset();
        history_ = THistoryNotes{};
    }

    static TDIB Picture(int32_t width, int32_t height, int32_t seed) {
        TDIB image;
        for (int i = 0; i < 256; ++i)
            image.PaletteBlock[size_t(i)] =
                TPaletteEntry{uint8_t(i * 5), uint8_t(255 - i), uint8_t(i * 3 + seed), 0};
        image.Resize(width, height, 8);
        // Few colours in patches, so that fills spread and the special grid has edges to draw.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                image.RowForWrite(y)[x] = uint8_t((x / 3 + y / 2 + seed) % 5);
        return image;
    }

    // The bytes of each file an open dialog can name (none for the missing one), made once:
    // the editor's own writer syncs every file it writes, which would cost more than the
    // sequence.
    void PrepareFiles() {
        const TImageFormat& png = *FormatNamed("png");
        const std::string scratch = TempPath("scratch").toStdString();
        auto written = [&](const TImageFormat& format, const TDIB& image,
                           const TTransparency& transparency) {
            WriteDocumentImage(scratch, format, image, transparency);
            return ReadFileBytes(scratch);
        };
        const std::string gpl = "GIMP Palette\n255 0 0\n0 255 0\n0 0 255\n";
        files_ = {
            {},
            written(png, Picture(45, 37, 0), {}),
            written(*FormatNamed("bmp"), Picture(33, 9, 1), {}),
            // Entry 4 fully clear: the document keeps a transparent index.
            written(png, Picture(12, 17, 2), TTransparency{{255, 255, 255, 255, 0}, -1}),
            // A half-clear entry the document cannot keep: a warning, and a question before
            // saving over the file.
            written(png, Picture(10, 10, 3), TTransparency{{255, 128}, -1}),
            {gpl.begin(), gpl.end()},
            {},
            {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 1, 2, 3},
            AnimatedGif(),
        };
    }

    // Three 8 x 8 frames, entry 4 transparent: a question how it opens, then a warning.
    static std::vector<uint8_t> AnimatedGif() {
        const TDIB sheet = Picture(24, 8, 4);
        TMemoryStream stream;
        SaveGifAnimation(sheet, {{255, 255, 255, 255, 0}, -1},
                         SheetCells(24, 8, {0, 0, 8, 8}, kMostSheetCells), 8, stream);
        return stream.Bytes();
    }

    // The files as prepared, whatever the last sequence saved over them, and no saved files.
    void MakeFiles() {
        for (size_t choice = 1; choice < std::size(kOpenFiles); ++choice) {
            const std::string path = TempPath(kOpenFiles[choice]).toStdString();
            if (files_[choice].empty())
                std::remove(path.c_str());
            else
                WriteFileBytes(path, files_[choice]);
        }
        for (const char* name : {"out.png", "out.bmp", "out.jpg", "out.gpl", "out.gif"})
            std::remove(TempPath(name).toStdString().c_str());
    }

    size_t DialogsShown() const {
        return dialogs->Warnings.size() + dialogs->Errors.size() + dialogs->Prompts.size() +
               dialogs->OpenFilters.size() + dialogs->SaveFilters.size() +
               dialogs->ColorDialogs.size() + dialogs->TileSizeStarts.size() +
               dialogs->CanvasStarts.size() + dialogs->BackdropStarts.size() +
               dialogs->FramesAsked.size() + dialogs->ExportScaleStarts.size() + newForms_;
    }

    QWidget* Widget(TView view) const {
        switch (view) {
        case TView::Doc:
            return mainform->PaintBox2;
        case TView::Lupe:
            return LupeForm->LupeBox2;
        case TView::Swatches:
            return palletform->palletImage;
        case TView::RBar:
            return palletform->RBar;
        case TView::GBar:
            return palletform->GBar;
        case TView::BBar:
            return palletform->BBar;
        }
        return nullptr;
    }

    // The view's widget, or null while it has no extent to point at.
    QWidget* Reachable(TView view) const {
        QWidget* widget = Widget(view);
        return widget->width() > 0 && widget->height() > 0 ? widget : nullptr;
    }

    // The point of a widget at thousandths of its extent; inside it unless outside is allowed.
    static QPoint Spot(const QWidget* widget, int16_t x, int16_t y, bool outside) {
        QPoint at(x * widget->width() / 1000, y * widget->height() / 1000);
        if (!outside)
            at = QPoint(std::clamp(at.x(), 0, widget->width() - 1),
                        std::clamp(at.y(), 0, widget->height() - 1));
        return at;
    }

    static void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button,
                          Qt::MouseButtons held, QPoint at,
                          Qt::KeyboardModifiers modifier = Qt::NoModifier) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, modifier);
        QApplication::sendEvent(widget, &event);
    }

    // Hands the event to the window system's model; returns which dialogs answered it. A move
    // becomes what the windows saw: the held view's, or one inside the view.
    TAnswersUsed Deliver(TFuzzEvent& e) {
        dialogs->Answers.assign(3, e.Prompt);
        dialogs->OpenNames.assign(1, e.Open ? TempPath(kOpenFiles[e.Open]) : QString());
        dialogs->SaveNames.assign(1, e.Save ? TempPath(kSaveFiles[e.Save]) : QString());
        dialogs->ColorAnswers.assign(1, kColorAnswers[e.Color]);
        dialogs->Backdrops.assign(1, kBackdropAnswers[e.Backdrop]);
        dialogs->TileSizes.assign(
            1, e.TileWidth ? std::optional(TPixelSize{e.TileWidth, e.TileHeight}) : std::nullopt);
        dialogs->CanvasChoices.assign(
            1, e.CanvasWidth
                   ? std::optional(TCanvasChoice{{e.CanvasWidth, e.CanvasHeight},
                                                 {e.CanvasAnchor % 3, e.CanvasAnchor / 3}})
                   : std::nullopt);
        dialogs->FramesAnswers.assign(1, kFramesAnswers[e.Frames]);
        dialogs->ExportScales.assign(1, e.Scale ? std::optional<int32_t>(e.Scale) : std::nullopt);
        bool newShown = false;
        dialogs->OnNewForm = [&] {
            newShown = true;
            ++newForms_;
            if (e.NewWidth == 0) return;
            NewForm->XEdit->setText(QString::number(e.NewWidth));
            NewForm->YEdit->setText(QString::number(e.NewHeight));
            NewForm->setResult(QDialog::Rejected);
            RunGuarded([] { NewForm->Button1Click(); });
            installed_ = NewForm->result() == QDialog::Accepted;
        };
        const size_t opensBefore = dialogs->OpenFilters.size();
        installed_ = false;
        DeliverToWindows(e);
        if (IsCommand(e, "ctrl+o") && dialogs->OpenFilters.size() != opensBefore &&
            dialogs->OpenNames.empty())
            installed_ = true;
        installed_ = installed_ && Doc().DocImage() != nullptr;
        const TAnswersUsed used{dialogs->Answers.size() < 3,    dialogs->OpenNames.empty(),
                                dialogs->SaveNames.empty(),     newShown,
                                dialogs->ColorAnswers.empty(),  dialogs->TileSizes.empty(),
                                dialogs->CanvasChoices.empty(), dialogs->Backdrops.empty(),
                                dialogs->FramesAnswers.empty(), dialogs->ExportScales.empty()};
        dialogs->Answers.clear();
        dialogs->OpenNames.clear();
        dialogs->SaveNames.clear();
        dialogs->ColorAnswers.clear();
        dialogs->TileSizes.clear();
        dialogs->CanvasChoices.clear();
        dialogs->Backdrops.clear();
        dialogs->FramesAnswers.clear();
        dialogs->ExportScales.clear();
        dialogs->OnNewForm = nullptr;
        return used;
    }

    void DeliverToWindows(TFuzzEvent& e) {
        switch (e.Act) {
        case TAct::Press: {
            QWidget* widget = Reachable(TView(e.Target));
            if (held_ || !widget) return; // one button at a time
            const Qt::MouseButton button = kButtons[e.Button];
            held_ = TView(e.Target);
            heldButton_ = button;
            heldModifier_ = kModifiers[e.Modifier];
            SendMouse(widget, QEvent::MouseButtonPress, button, button,
                      Spot(widget, e.X, e.Y, false), heldModifier_);
            return;
        }
        case TAct::Move: {
            // Held, the pressed view has the mouse wherever the pointer goes.
            if (held_) {
                e.Target = uint8_t(*held_);
                QWidget* widget = Widget(*held_);
                return SendMouse(widget, QEvent::MouseMove, Qt::NoButton, heldButton_,
                                 Spot(widget, e.X, e.Y, true), heldModifier_);
            }
            // The bars do not follow the pointer without a button.
            QWidget* widget = Reachable(TView(e.Target));
            if (TView(e.Target) >= TView::RBar || !widget) return;
            e.X = std::clamp<int16_t>(e.X, 0, 999);
            e.Y = std::clamp<int16_t>(e.Y, 0, 999);
            return SendMouse(widget, QEvent::MouseMove, Qt::NoButton, Qt::NoButton,
                             Spot(widget, e.X, e.Y, false));
        }
        case TAct::Release:
            if (!held_) return;
            SendMouse(Widget(*held_), QEvent::MouseButtonRelease, heldButton_, Qt::NoButton,
                      QPoint());
            held_.reset();
            return;
        case TAct::Wheel: {
            // The pointer is over the held view, so the wheel turns there or not at all.
            QWidget* widget = Reachable(TView(e.Target));
            if ((held_ && *held_ != TView(e.Target)) || !widget) return;
            const QPoint at = Spot(widget, e.X, e.Y, false);
            QWheelEvent wheel(
                at, widget->mapToGlobal(at), QPoint(), QPoint(0, e.Button == 0 ? 120 : -120),
                held_ ? heldButton_ : Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &wheel);
            return;
        }
        case TAct::Command:
            if (held_ && !kCommands[e.Target].Key) return;
            kCommands[e.Target].Run();
            return;
        case TAct::DoubleClick: {
            QWidget* widget = Reachable(TView(e.Target));
            if (held_ || !widget) return; // one button at a time
            const Qt::MouseButton button = kButtons[e.Button];
            const QPoint at = Spot(widget, e.X, e.Y, false);
            const size_t dialogsBefore = DialogsShown();
            SendMouse(widget, QEvent::MouseButtonPress, button, button, at);
            SendMouse(widget, QEvent::MouseButtonRelease, button, Qt::NoButton, at);
            SendMouse(widget, QEvent::MouseButtonDblClick, button, button, at);
            // A dialog that came up takes the last release.
            if (DialogsShown() == dialogsBefore)
                SendMouse(widget, QEvent::MouseButtonRelease, button, Qt::NoButton, at);
            return;
        }
        }
    }

    // The rules, in the order they are reported; the first broken one, or nothing.
    std::optional<TFault> CheckRules(const TFuzzEvent& e, bool dialogShown, bool hadDocument) {
        if (const std::string violation = Editor().Violation(); !violation.empty())
            return TFault{"state rule", violation};
        if (dialogShown && AnyPressHeld())
            return TFault{"press outlives a dialog",
                          "a dialog took the release, yet a view still follows the press"};
        if (hadDocument && !Doc().DocImage() && AnyPressHeld())
            return TFault{"press outlives Close", "the document is closed, yet a view still "
                                                  "follows the press"};
        if (std::optional<TFault> fault = CheckViews()) return fault;
        if (std::optional<TFault> fault = CheckControls()) return fault;
        if (std::optional<TFault> fault = CheckPreviews()) return fault;
        NoteHistory();
        if (std::optional<TFault> fault = CheckHistory()) return fault;
        return CheckSaved(e);
    }

    std::optional<TFault> CheckViews() {
        if (std::string d =
                Difference(palletform->PalletBitmap, RenderedSwatches(), SwatchesMayDiffer);
            !d.empty())
            return TFault{"palette window", "the swatch picture " + d};
        if (std::optional<TFault> fault = CheckPaletteTools()) return fault;
        if (std::string d = StaleDocumentView(); !d.empty())
            return TFault{"document view", "the document view " + d};
        if (!Doc().DocImage()) {
            if (!PaintsNothing())
                return TFault{"document view", "no document is open, yet the view shows a picture"};
            if (!LupeForm->LupeBitmap.isNull())
                return TFault{"magnifier",
                              "no document is open, yet the magnifier shows a picture"};
            return std::nullopt;
        }
        for (int i = 0; i < kViewCount; ++i)
            if (Editor().ViewWidth(i) !=
                    std::min(Doc().DocWidth() - Editor().ViewLeft(i), Editor().LupeCellsX()) ||
                Editor().ViewHeight(i) !=
                    std::min(Doc().DocHeight() - Editor().ViewTop(i), Editor().LupeCellsY()))
                return TFault{"view rectangles", "view " + std::to_string(i) + " is " +
                                                     std::to_string(Editor().ViewWidth(i)) + " x " +
                                                     std::to_string(Editor().ViewHeight(i)) +
                                                     ", not the view size cut at the edges"};
        if (Editor().LayerActive() != LayerShouldBeActive())
            return TFault{"view rectangles",
                          "LayerActive is not: the layer button down and the origins apart"};
        if (std::string d = Difference(PaintedDocument(), RenderedDocument()); !d.empty())
            return TFault{"document view", "the document view " + d};
        const TLupeView view = ExpectedLupeView();
        if (std::string d =
                Difference(LupeForm->LupeBitmap, RenderedMagnifier(view), PenRedrawMayDiffer(view));
            !d.empty())
            return TFault{"magnifier", "the magnifier " + d};
        const TPaletteEntry& entry = Doc().DocImage()->PaletteBlock[Editor().DrawIndex()];
        const uint8_t channels[3] = {entry.Red, entry.Green, entry.Blue};
        const TColorBar* bars[3] = {palletform->RBar, palletform->GBar, palletform->BBar};
        for (int i = 0; i < 3; ++i)
            if (bars[i]->value() != BarPosition(channels[i]) ||
                bars[i]->Tag->text() != QString::number(bars[i]->value()))
                return TFault{"colour bars", std::string("bar ") + "RGB"[i] + " shows " +
                                                 std::to_string(bars[i]->value()) + " (label " +
                                                 bars[i]->Tag->text().toStdString() +
                                                 ") for entry " +
                                                 std::to_string(Editor().DrawIndex())};
        return std::nullopt;
    }

    // The unused marks stand on entries no pixel uses, and a count shown for the entry under the
    // pointer is the picture's as it is now.
    std::optional<TFault> CheckPaletteTools() {
        const TUsage usage = Doc().DocImage() ? CountUsage(*Doc().DocImage()) : TUsage{};
        for (size_t i = 0; i < 256; ++i)
            if (palletform->UnusedMarks[i] && (!Doc().DocImage() || usage[i]))
                return TFault{"unused marks", "entry " + std::to_string(i) +
                                                  " is marked unused, yet " +
                                                  std::to_string(usage[i]) + " pixels use it"};
        const std::string label = palletform->UsageLab->text().toStdString();
        int index = 0;
        unsigned long long count = 0;
        if (std::sscanf(label.c_str(), "#%d: %llu", &index, &count) == 2 &&
            (!Doc().DocImage() || index < 0 || index > 255 || usage[size_t(index)] != count))
            return TFault{"pixel count",
                          "the label shows \"" + label + "\", not the picture's count"};
        return std::nullopt;
    }

    // Controls that report state: the undo buttons and items, the tool buttons, the
    // transparency item, the status line and the grid items.
    std::optional<TFault> CheckControls() {
        const QString undo =
            "Undo " + QString::number(Doc().History.UndoCount() - Doc().History.RedoCount());
        const QString redo = "Redo " + QString::number(Doc().History.RedoCount());
        if (mainform->acUndo->isEnabled() != Editor().CanUndo() ||
            mainform->acRedo->isEnabled() != Editor().CanRedo() ||
            LupeForm->btUndo->isEnabled() != Editor().CanUndo() ||
            LupeForm->btRedo->isEnabled() != Editor().CanRedo() ||
            LupeForm->btUndo->text() != undo || LupeForm->btRedo->text() != redo)
            return TFault{"undo controls", "the buttons show " +
                                               LupeForm->btUndo->text().toStdString() + " / " +
                                               LupeForm->btRedo->text().toStdString() +
                                               " where the history has " + undo.toStdString() +
                                               " / " + redo.toStdString() + " (or on/off differs)"};
        if (toolform->ToolGroup->checkedId() != int(Editor().CurrentTool()))
            return TFault{"tool buttons", "button " +
                                              std::to_string(toolform->ToolGroup->checkedId()) +
                                              " is down, the tool is " +
                                              std::to_string(int(Editor().CurrentTool()))};
        if (mainform->acTransparent->isChecked() != Doc().DocTransparent())
            return TFault{"transparency item", "the check mark differs from DocTransparent"};
        if (const QString status = StatusText(Editor(), mainform->ZoomFactor);
            mainform->StatusLine->Text() != status)
            return TFault{"status line",
                          "the status line shows \"" + mainform->StatusLine->Text().toStdString() +
                              "\" where the state gives \"" + status.toStdString() + "\""};
        if (mainform->acPixelGrid->isChecked() != Editor().PixelGrid() ||
            mainform->acTileGrid->isChecked() != Editor().TileGrid())
            return TFault{"grid items", "a grid item's check mark differs from the editor state"};
        return std::nullopt;
    }

    // The previews are shown as their items are checked; a hidden one runs no timer; a shown one
    // plays while playing, shows a frame among the cells and the settings in its controls, and
    // holds what a full redraw gives.
    std::optional<TFault> CheckPreviews() {
        if (mainform->acAnimation->isChecked() != AnimationForm->isVisible() ||
            mainform->acTilePreview->isChecked() != TileForm->isVisible())
            return TFault{"preview items", "a preview item's check mark differs from whether "
                                           "its window is shown"};
        TAnimationForm& animation = *AnimationForm;
        if (animation.Timer->isActive() != (animation.isVisible() && animation.Playing))
            return TFault{"animation timer", animation.Timer->isActive()
                                                 ? "the timer runs while hidden or paused"
                                                 : "the timer stands while playing"};
        if (!animation.isVisible()) return CheckShownPreview(*TileForm, "tiled preview");
        const TAnimation& settings = Editor().Animation();
        const int32_t count = int32_t(Editor().AnimationCells().size());
        if (animation.Frame < 0 || animation.Frame >= std::max(count, 1))
            return TFault{"animation frame", "frame " + std::to_string(animation.Frame) + " of " +
                                                 std::to_string(count) + " cells"};
        const QString label =
            QString("フレーム %1 / %2").arg(count ? animation.Frame + 1 : 0).arg(count);
        if (animation.FrameLabel->text() != label ||
            animation.FramesEdit->value() != settings.Frames ||
            animation.FpsEdit->value() != settings.Fps ||
            animation.ScaleEdit->value() != settings.Scale ||
            animation.cbChecker->isChecked() != settings.Checker ||
            animation.Timer->interval() != (1000 + settings.Fps / 2) / settings.Fps)
            return TFault{"animation controls", "the controls or the label (\"" +
                                                    animation.FrameLabel->text().toStdString() +
                                                    "\") differ from the settings"};
        if (std::optional<TFault> fault = CheckShownPreview(animation, "animation preview"))
            return fault;
        return CheckShownPreview(*TileForm, "tiled preview");
    }

    static std::optional<TFault> CheckShownPreview(const TCellPreview& preview, const char* rule) {
        if (!preview.isVisible()) return std::nullopt;
        if (std::string d = Difference(preview.Bitmap, RenderedPreview(preview)); !d.empty())
            return TFault{rule, std::string("the picture ") + d};
        return std::nullopt;
    }

    void NoteHistory() {
        if (!Doc().DocImage()) return;
        if (installed_) {
            history_ = THistoryNotes{PrivateCopy(*Doc().DocImage())};
            return;
        }
        if (Doc().History.UndoCount() + 1 >= Doc().History.UndoCapacity())
            history_.Overflowed = true;
    }

    // The history against the document: while Redo is possible, nothing changed where the last
    // Undo or Redo wrote (a change drops the redo steps); and on copies of the document and the
    // slots, undoing every step gives back the document as installed, and redoing them gives
    // back the document as it is.
    std::optional<TFault> CheckHistory() {
        if (!Doc().DocImage()) return std::nullopt;
        if (Doc().History.RedoCount() > 0) {
            const TUndoSlot& last = Doc().History.Slots()[Doc().History.RedoCount()];
            if (last.WholeFlag && !SamePicture(last.Image, *Doc().DocImage()))
                return TFault{"change keeps redo", "the picture that the last Undo or Redo "
                                                   "restored changed, yet Redo is possible"};
            for (int32_t y = 0; y < last.Rect.Height(); ++y)
                if (std::memcmp(Doc().DocImage()->RowForRead(last.Rect.Top + y) + last.Rect.Left,
                                last.Image.RowForRead(y), size_t(last.Rect.Width())) != 0)
                    return TFault{"change keeps redo", "the pixels that the last Undo or Redo "
                                                       "restored changed, yet Redo is possible"};
            if (last.PaletteFlag && last.Image.PaletteBlock != Doc().DocImage()->PaletteBlock)
                return TFault{"change keeps redo", "the palette that the last Undo or Redo "
                                                   "restored changed, yet Redo is possible"};
        }
        TUndoSlots steps = Doc().History.Slots();
        uint32_t redoCount = Doc().History.RedoCount();
        TDIB doc = PrivateCopy(*Doc().DocImage());
        for (uint32_t i = Doc().History.RedoCount(); i < Doc().History.UndoCount(); ++i)
            TakeStepPalette(doc, UndoStep(steps, Doc().History.UndoCount(), redoCount, doc));
        if (!history_.Overflowed && !history_.Origin.IsEmpty()) {
            if (!SamePicture(doc, history_.Origin))
                return TFault{"undo to the start", "undoing every step does not give back the "
                                                   "pixels the document was opened with"};
            if (doc.PaletteBlock != history_.Origin.PaletteBlock)
                return TFault{"undo to the start", "undoing every step does not give back the "
                                                   "palette the document was opened with"};
        }
        while (redoCount > Doc().History.RedoCount())
            TakeStepPalette(doc, RedoStep(steps, Doc().History.UndoCount(), redoCount, doc));
        if (!SamePicture(doc, *Doc().DocImage()) ||
            doc.PaletteBlock != Doc().DocImage()->PaletteBlock)
            return TFault{"undo and redo", "undoing and redoing every step does not give back "
                                           "the document"};
        return std::nullopt;
    }

    // Saved is false whenever the document differs from what New, Open or the last save
    // left.
    std::optional<TFault> CheckSaved(const TFuzzEvent& e) {
        if (!Doc().DocImage()) {
            saved_.reset();
            return std::nullopt;
        }
        const TDocState now = DocumentNow();
        const bool rebases = e.Act == TAct::Command && kCommands[e.Target].Rebases;
        if (installed_ || !saved_ || (rebases && Doc().Saved())) {
            saved_ = now;
            return std::nullopt;
        }
        if (Doc().Saved() && now != *saved_)
            return TFault{"Saved", "the document changed since it was opened or saved, yet "
                                   "Saved is still true"};
        return std::nullopt;
    }

    std::vector<std::vector<uint8_t>> files_;
    size_t newForms_ = 0;
    // The view holding the mouse between a press and its release, and with which button.
    std::optional<TView> held_;
    Qt::MouseButton heldButton_ = Qt::NoButton;
    Qt::KeyboardModifiers heldModifier_ = Qt::NoModifier;
    // The event installed a document, by New or Open.
    bool installed_ = false;
    // What New, Open or the last save left, while a document is open.
    std::optional<TDocState> saved_;
    THistoryNotes history_;
};

uint32_t EnvNumber(const char* name, uint32_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? uint32_t(std::strtoul(text, nullptr, 10)) : fallback;
}

} // namespace

// The timed run: one report per broken rule, for the first seed that breaks it.
TEST_F(EventFuzzTest, RandomSequences) {
    TCrashReport crashes;
    const uint32_t seconds = EnvNumber("VARNET_FUZZ_EVENTS_SECONDS", 10);
    const uint32_t first = EnvNumber("VARNET_FUZZ_EVENTS_SEED", 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::map<std::string, std::string> reports;
    uint32_t seed = first, failing = 0;
    for (; std::chrono::steady_clock::now() < end; ++seed) {
        gRunningSeed = seed;
        const std::optional<TFault> fault = Run(Sequence(seed));
        if (!fault) continue;
        ++failing;
        if (!reports.count(fault->Rule)) reports[fault->Rule] = *Investigate(seed);
    }
    std::printf("event fuzz: seeds %u to %u, %u failing\n", first, seed - 1, failing);
    for (const auto& [rule, report] : reports)
        ADD_FAILURE() << report;
}

TEST_F(EventFuzzTest, ReplaySeed) {
    const char* seed = std::getenv("VARNET_FUZZ_EVENTS_REPLAY");
    if (!seed) GTEST_SKIP() << "set VARNET_FUZZ_EVENTS_REPLAY to a seed to replay it";
    TCrashReport crashes;
    const std::optional<std::string> report =
        Investigate(EnvNumber("VARNET_FUZZ_EVENTS_REPLAY", 0));
    EXPECT_FALSE(report) << *report;
}

// Kept cases: the shortest sequences of seeds that failed, each on the code it was found on.

// The pen is held while Close asks about saving; the prompt takes the release,
// so the magnifier goes on following a press that no longer exists and later moves draw into
// whatever document is open (seed 66).
TEST_F(EventFuzzTest, PenHeldThroughClosePrompt) {
    ExpectNoFault({"ctrl+n new=46x30", "press lupe left 63 125", "ctrl+w prompt=no"});
}

// A colour pick held while an unchanged document closes without a prompt; the
// next move would read the closed document (seed 94).
TEST_F(EventFuzzTest, ColourPickHeldThroughClose) {
    ExpectNoFault({"ctrl+n new=23x12", "press lupe right 637 863", "ctrl+w"});
}

// Undo in the middle of a pen stroke; the rest of the stroke belongs to no step
// and Redo would overwrite it (seed 22).
TEST_F(EventFuzzTest, UndoInTheMiddleOfAPenStroke) {
    ExpectNoFault({"ctrl+o open=png", "press lupe left 471 298", "ctrl+z", "move lupe -242 424"});
}

// Undo in the middle of a bar drag; the colours the drag goes on setting belong
// to no step (seed 56).
TEST_F(EventFuzzTest, UndoInTheMiddleOfABarDrag) {
    ExpectNoFault({"ctrl+o open=png", "press gbar left 786 542", "ctrl+z", "move gbar 849 195"});
}

// After Close the palette window still shows the closed document's colours
// (seed 13).
TEST_F(EventFuzzTest, PaletteWindowAfterClose) {
    ExpectNoFault({"ctrl+n new=32x39", "ctrl+w"});
}

// The layer frame dragged onto the edit area turns the layer off, but the
// magnifier keeps showing the layer's pixels (seed 2302).
TEST_F(EventFuzzTest, LayerFrameDraggedOntoTheEditArea) {
    ExpectNoFault({"ctrl+o open=png", "layer", "press doc right 301 952", "move doc -171 -209"});
}

// Ctrl+S in the middle of a pen stroke; the rest of the stroke changes the
// saved document while Saved stays true, so Close would not ask (seed 553).
TEST_F(EventFuzzTest, PenStrokeGoesOnAfterSave) {
    ExpectNoFault({"ctrl+o open=png", "press lupe left 388 886", "ctrl+s", "move lupe 697 103"});
}

// With the layer under an edit area that overlaps it, the pen writes a pixel
// that a transparent edit cell shows as layer; that cell keeps the old colour (seed 5401).
TEST_F(EventFuzzTest, PenUnderTheOverlappingLayer) {
    ExpectNoFault({"ctrl+o open=png", "snap-8", "layer", "height-", "press doc left 386 416",
                   "release", "press lupe left 118 503"});
}

// A run of shifts merges into one step even when the edit area moved between
// them, so Undo takes back only the first area's shift and the second stays for good (found
// with an earlier weighting of the generator).
TEST_F(EventFuzzTest, ShiftRunAcrossAMovedEditArea) {
    ExpectNoFault({"ctrl+o open=bmp", "shift-left", "press doc left 854 294", "move doc 991 524",
                   "release", "shift-down"});
}

// With the layer under the edit area and the special grid, a pen pixel above a transparent edit
// pixel erased the line they shared in the transparent entry's colour, not the layer's that the
// cell below shows (seed 37898).
TEST_F(EventFuzzTest, PenAboveATransparentCellOverTheLayer) {
    ExpectNoFault({"ctrl+o open=png", "press doc left 738 21", "ctrl+shift+s save=bare",
                   "grid-special", "layer", "press lupe left 652 760"});
}

// A pasted block floats over the document view; a new transparent index changes what of it lets
// the picture through, yet the view's overlay kept showing the old (seed 60802).
TEST_F(EventFuzzTest, TransparentIndexChangedUnderAFloatingBlock) {
    ExpectNoFault({"ctrl+o open=clear", "ctrl+c", "snap-1", "press doc left shift 41 429", "ctrl+v",
                   "release", "press swatches middle 151 909"});
}

// The text form round-trips, so that a printed sequence replays as it ran.
TEST(EventFuzzText, LinesReadBackAsTheyWereWritten) {
    const TAnswersUsed all{true, true, true, true, true, true, true};
    for (uint32_t seed = 1; seed <= 20; ++seed)
        for (const TFuzzEvent& e : Sequence(seed)) {
            const std::string line = Format(e, all);
            EXPECT_EQ(Format(Parse(line), all), line);
        }
}
