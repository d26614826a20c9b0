/*
 * Builds the animation preview on TCellPreview, adding rows of play, timing and look controls
 * above the preview the base class lays out. A user's edit flows through SettingsChange into the
 * editor state; a state change comes back through StateChanged, which clamps the frame and
 * refreshes the controls with their signals blocked, so the refresh does not write back. A precise
 * timer steps the frames through TimerTick, running only while Playing and while the window is
 * visible. The preview is redrawn only when the shown cell or the bitmap size changed.
 */
#include "editor/animation.h"

#include "ui/dialogs.h"
#include "ui/errors.h"
#include "ui/session.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TAnimationForm* AnimationForm = nullptr;

namespace {
QToolButton* AddButton(QBoxLayout* row, const QString& caption, std::function<void()> click) {
    auto* button = new QToolButton;
    button->setText(caption);
    button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(button);
    QObject::connect(button, &QToolButton::clicked, button, [click] { RunGuarded(click); });
    return button;
}

QSpinBox* AddSpin(QBoxLayout* row, const QString& caption, int least, int most,
                  const QString& suffix) {
    row->addWidget(new QLabel(caption));
    auto* spin = new QSpinBox;
    spin->setRange(least, most);
    spin->setSuffix(suffix);
    row->addWidget(spin);
    return spin;
}
} // namespace

TAnimationForm::TAnimationForm(QWidget* owner) : TCellPreview(owner, tr("アニメーション"), 1) {
    AnimationForm = this;
    resize(340, 400);
    auto* controls = new QWidget(this);
    auto* rows = new QVBoxLayout(controls);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(2);
    auto* play = new QHBoxLayout;
    btPrev = AddButton(play, "◀", [this] { btPrevClick(); });
    btPlay = AddButton(play, tr("再生"), [this] { btPlayClick(); });
    btNext = AddButton(play, "▶", [this] { btNextClick(); });
    btPrev->setToolTip(tr("前のフレーム"));
    btNext->setToolTip(tr("次のフレーム"));
    FrameLabel = new QLabel;
    play->addWidget(FrameLabel);
    play->addStretch();
    auto* timing = new QHBoxLayout;
    FramesEdit = AddSpin(timing, tr("フレーム数"), 1, kMostSheetCells, "");
    FpsEdit = AddSpin(timing, tr("速さ"), 1, kMostFps, " fps");
    timing->addStretch();
    auto* look = new QHBoxLayout;
    ScaleEdit = AddSpin(look, tr("倍率"), 1, 8, tr("倍"));
    cbChecker = new QCheckBox(tr("市松模様"));
    cbChecker->setToolTip(tr("透明色を市松模様で表示する (外すと背景色)"));
    look->addWidget(cbChecker);
    btBackdrop = AddButton(look, tr("背景色…"), [this] { btBackdropClick(); });
    look->addStretch();
    for (QHBoxLayout* row : {play, timing, look})
        rows->addLayout(row);
    // Index 0 puts the controls above whatever the base class placed in its layout.
    Layout->insertWidget(0, controls);
    for (QSpinBox* spin : {FramesEdit, FpsEdit, ScaleEdit})
        connect(spin, &QSpinBox::valueChanged, this,
                [this] { RunGuarded([this] { SettingsChange(); }); });
    // Unlike toggled, clicked is not sent by setChecked, so ShowSettings' refresh of the box does
    // not loop back here.
    connect(cbChecker, &QCheckBox::clicked, this,
            [this] { RunGuarded([this] { SettingsChange(); }); });

    Timer = new QTimer(this);
    Timer->setTimerType(Qt::PreciseTimer);
    connect(Timer, &QTimer::timeout, this, [this] { RunGuarded([this] { TimerTick(); }); });
    ShowSettings();
}

TRect TAnimationForm::ShownCell() const {
    const std::vector<TRect> cells = Editor().AnimationCells();
    // The frame is clamped to the last cell if the cells became fewer: Frame 5 with three cells
    // shows cell 2, and with no cells the rectangle is empty.
    return cells.empty() ? TRect{}
                         : cells[size_t(std::min<size_t>(size_t(Frame), cells.size() - 1))];
}

void TAnimationForm::StateChanged(const TChange&) {
    ShowFrame(Frame);
    ShowSettings();
}

void TAnimationForm::hideEvent(QHideEvent* event) {
    // Playing is left set; only ShowSettings starts the timer again.
    Timer->stop();
    TCellPreview::hideEvent(event);
}

void TAnimationForm::ShowFrame(int32_t frame) {
    const int32_t count = int32_t(Editor().AnimationCells().size());
    Frame = count == 0 ? 0 : std::clamp(frame, 0, count - 1);
    FrameLabel->setText(
        tr("フレーム %1 / %2")
            .arg(QString::number(count == 0 ? 0 : Frame + 1), QString::number(count)));
}

void TAnimationForm::ShowSettings() {
    const TAnimation& animation = Editor().Animation();
    for (const auto& [spin, value] :
         {std::pair{FramesEdit, animation.Frames}, std::pair{FpsEdit, animation.Fps},
          std::pair{ScaleEdit, animation.Scale}}) {
        const QSignalBlocker quiet(spin);
        spin->setValue(value);
    }
    cbChecker->setChecked(animation.Checker);
    btPlay->setText(Playing ? tr("停止") : tr("再生"));
    // The interval in milliseconds, rounded to the nearest: 12 fps gives 1006 / 12 = 83, and 7 fps
    // gives 1003 / 7 = 143.
    const int interval = (1000 + animation.Fps / 2) / animation.Fps;
    // Changed only when different, since setInterval restarts a running timer and would put off
    // its next tick; start() below is guarded for the same reason.
    if (Timer->interval() != interval) Timer->setInterval(interval);
    const bool run = Playing && isVisible();
    if (run && !Timer->isActive()) Timer->start();
    if (!run) Timer->stop();
}

void TAnimationForm::SettingsChange() {
    // Begins from the current settings, so the backdrop, which has no control here, is kept.
    TAnimation animation = Editor().Animation();
    animation.Frames = FramesEdit->value();
    animation.Fps = FpsEdit->value();
    animation.Scale = ScaleEdit->value();
    animation.Checker = cbChecker->isChecked();
    Editor().SetAnimation(animation);
}

void TAnimationForm::btBackdropClick() {
    TAnimation animation = Editor().Animation();
    const std::optional<uint32_t> colour = Dialogs().AskBackdrop(animation.Backdrop);
    if (!colour) return;
    animation.Backdrop = *colour;
    // Picking a backdrop turns the checkerboard off so that the colour is what shows.
    animation.Checker = false;
    Editor().SetAnimation(animation);
}

void TAnimationForm::btPlayClick() {
    Playing = !Playing;
    ShowSettings();
}

void TAnimationForm::btPrevClick() {
    const int32_t count = int32_t(Editor().AnimationCells().size());
    Playing = false;
    ShowSettings();
    // Adding count before the modulo keeps the result non-negative: frame 0 of 5 goes to 4.
    if (count > 0) ShowFrame((Frame + count - 1) % count);
    RenderPreview();
}

void TAnimationForm::btNextClick() {
    Playing = false;
    ShowSettings();
    // Stepping on reuses TimerTick, which redraws only when needed, whereas stepping back always
    // redraws.
    TimerTick();
}

void TAnimationForm::TimerTick() {
    const int32_t count = int32_t(Editor().AnimationCells().size());
    if (count > 0) ShowFrame((Frame + 1) % count);
    // With a single cell, stepping keeps the same cell, so nothing is redrawn unless the bitmap
    // size changed.
    if (ShownCell() != ShownRect || Bitmap.size() != PreviewPixels()) RenderPreview();
}
