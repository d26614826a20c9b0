/*
 * Builds the tool window's buttons at fixed positions and routes each click through RunGuarded
 * into the editor state or a document edit. The eight tool buttons share an exclusive QButtonGroup
 * whose ids are the TTool values, so Changed can find the button for the editor's current tool.
 * The option buttons toggle themselves first, and OptionClick then copies their states into the
 * editor. The arrow buttons shift the edit area as one recorded edit. The window stays subscribed
 * to the document for its lifetime, so a tool chosen elsewhere also moves the buttons.
 */
#include "editor/toolwindow.h"
#include "ui/session.h"

#include "editor/toolglyphs.h"
#include "image/Shift.h"
#include "ui/errors.h"
#include "ui/toolkeys.h"

#include <QButtonGroup>
#include <QFrame>
#include <QToolButton>

Ttoolform* toolform = nullptr;

namespace {
// A flat, square button of side pixels at (x, y) that never takes focus; its icon is drawn at the
// first size the glyph lists.
QToolButton* SpeedButton(QWidget* parent, int x, int y, int side, const QIcon& glyph) {
    auto* button = new QToolButton(parent);
    button->setGeometry(x, y, side, side);
    button->setIcon(glyph);
    button->setIconSize(glyph.availableSizes().value(0));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A check button with a caption for a drawing option.
QToolButton* OptionButton(QWidget* parent, int x, int y, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setGeometry(x, y, 62, 24);
    button->setText(caption);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

Ttoolform::Ttoolform(QWidget* owner) : TToolWindow(owner, tr("ツール")) {
    setFixedSize(223, 186);
    move(66, 584);

    SpeedButton1 = SpeedButton(this, 8, 8, 40, PencilGlyph());
    SpeedButton2 = SpeedButton(this, 56, 8, 40, PotGlyph());
    SpeedButton3 = SpeedButton(this, 8, 56, 40, RegionGlyph());
    btLine = SpeedButton(this, 56, 56, 40, ShapeGlyph(TShapeKind::Line));
    btRect = SpeedButton(this, 8, 104, 40, ShapeGlyph(TShapeKind::Rect));
    btFilledRect = SpeedButton(this, 56, 104, 40, ShapeGlyph(TShapeKind::FilledRect));
    btEllipse = SpeedButton(this, 104, 104, 40, ShapeGlyph(TShapeKind::Ellipse));
    btFilledEllipse = SpeedButton(this, 152, 104, 40, ShapeGlyph(TShapeKind::FilledEllipse));
    ToolGroup = new QButtonGroup(this);
    ToolGroup->setExclusive(true);
    // Each button is paired with its tool, and the tool's int value becomes the button's id in
    // ToolGroup, which Changed looks up.
    const std::pair<QToolButton*, TTool> tools[] = {
        {SpeedButton1, TTool::Pen},    {SpeedButton2, TTool::Fill},
        {SpeedButton3, TTool::Region}, {btLine, TTool::Line},
        {btRect, TTool::Rect},         {btFilledRect, TTool::FilledRect},
        {btEllipse, TTool::Ellipse},   {btFilledEllipse, TTool::FilledEllipse}};
    for (const auto& [button, tool] : tools) {
        button->setCheckable(true);
        button->setToolTip(ToolCaption(tool));
        ToolGroup->addButton(button, int(tool));
        connect(button, &QToolButton::clicked, this,
                [this, tool] { RunGuarded([this, tool] { SToolClick(tool); }); });
    }
    SpeedButton1->setChecked(true); // the tool starts as the pen

    btMirrorX = OptionButton(this, 8, 152, tr("左右対称"));
    btMirrorY = OptionButton(this, 74, 152, tr("上下対称"));
    btPixelPerfect = OptionButton(this, 140, 152, tr("1ドット線"));
    btMirrorX->setToolTip(tr("左右に鏡写しで描く (Ctrl+クリックで軸を決める)"));
    btMirrorY->setToolTip(tr("上下に鏡写しで描く (Ctrl+クリックで軸を決める)"));
    btPixelPerfect->setToolTip(tr("ペンの線の角を取り、1ドット幅に保つ"));
    // All three buttons share one handler, and it reads every option button, so a click on one
    // also passes on the states of the other two.
    for (QToolButton* button : {btMirrorX, btMirrorY, btPixelPerfect})
        connect(button, &QToolButton::clicked, this,
                [this] { RunGuarded([this] { OptionClick(); }); });

    Bevel1 = new QFrame(this);
    Bevel1->setGeometry(124, 8, 89, 89);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Lowered so that the sunken square lies beneath the four arrow buttons placed inside it.
    Bevel1->lower();
    SpeedButton4 = SpeedButton(this, 160, 16, 20, ArrowGlyph(TShiftDirection::Up));
    SpeedButton6 = SpeedButton(this, 184, 40, 20, ArrowGlyph(TShiftDirection::Right));
    SpeedButton5 = SpeedButton(this, 160, 64, 20, ArrowGlyph(TShiftDirection::Down));
    SpeedButton7 = SpeedButton(this, 136, 40, 20, ArrowGlyph(TShiftDirection::Left));
    // Each lambda captures tag by value, so each button keeps its own count: 0 for SpeedButton4,
    // then 1, 2 and 3 for SpeedButton6, SpeedButton5 and SpeedButton7, cast to TShiftDirection.
    int32_t tag = 0;
    for (QToolButton* button : {SpeedButton4, SpeedButton6, SpeedButton5, SpeedButton7}) {
        connect(button, &QToolButton::clicked, this, [this, tag] {
            RunGuarded([this, tag] { ShiftButtonClick(TShiftDirection(tag)); });
        });
        ++tag;
    }
    // Subscribes only after every button that Changed touches exists; the destructor unsubscribes.
    Doc().Subscribe(this);
}

Ttoolform::~Ttoolform() {
    Doc().Unsubscribe(this);
}

void Ttoolform::Changed(const TChange& change) {
    // Notices without the Tool part leave the buttons as they are.
    if (!change.Tool) return;
    // Checking a button in the exclusive group releases the one that was down.
    ToolGroup->button(int(Editor().CurrentTool()))->setChecked(true);
    btMirrorX->setChecked(Editor().MirrorX());
    btMirrorY->setChecked(Editor().MirrorY());
    btPixelPerfect->setChecked(Editor().PixelPerfect());
}

void Ttoolform::OptionClick() {
    // Read before either reaches the state: the first one's notice sets every button from it.
    const bool mirrorX = btMirrorX->isChecked(), mirrorY = btMirrorY->isChecked();
    const bool pixelPerfect = btPixelPerfect->isChecked();
    Editor().SetMirror(mirrorX, mirrorY);
    Editor().SetPixelPerfect(pixelPerfect);
}

void Ttoolform::SToolClick(TTool tool) {
    Editor().SetTool(tool);
}

void Ttoolform::ShiftButtonClick(TShiftDirection direction) {
    // Without an open document there is no edit area to shift.
    if (!Doc().IsOpen()) return;
    // The edit area in image pixels is both the region shifted and the rect that the change
    // reports.
    const TRect area = Editor().ViewRect(kEditArea);
    // In place with storage of its own: a block may float, still to be placed.
    Doc().Edit(TStep{area, false, TStepRun::Shift}, {.Pixels = true, .Rect = area},
               [&](TDIB& image) { ShiftArea(image, area, direction); });
}
