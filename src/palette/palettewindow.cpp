/*
 * Builds the palette tool window and keeps it in step with the document it observes. The 256
 * swatches are drawn into PalletBitmap by FillSwatch and FrameSwatch, then painted with the marks
 * from PaintMarks on top. MarkedDraw and MarkedTransparent record where the blue and red outlines
 * stand, so Changed can redraw the old cell when an index moves. Swatch presses choose the drawing
 * or transparent index, or start entry drags and range picks. Presses on the three colour bars
 * rewrite the drawing entry's colour through Doc().EditPalette. Each press is opened with
 * PressBegan and closed with PressEnded.
 */
#include "palette/palettewindow.h"
#include "ui/session.h"

#include "document/PaletteTools.h"
#include "image/DIB.h"
#include "image/DisplayColor.h"
#include "image/PaletteEdit.h"
#include "ui/dialogs.h"
#include "ui/errors.h"

#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

Tpalletform* palletform = nullptr;

TColorBar::TColorBar(QLabel* tag, QWidget* parent) : QProgressBar(parent), Tag(tag) {
    // The bar has 32 positions, 0 to 31. Tag is the value label that CreateBars passes in and that
    // ShowEntryOnBars and ApplyBar update.
    setRange(0, 31);
    setValue(0);
    setTextVisible(false);
}

void TColorBar::mousePressEvent(QMouseEvent* event) {
    // x is in the bar's own pixels, truncated to an integer, and the handler runs inside
    // RunGuarded.
    if (OnMouseDown) RunGuarded([&] { OnMouseDown(this, event->position().toPoint().x()); });
}

// Unless mouse tracking is turned on, which this class does not do, Qt delivers moves only while a
// button is held.
void TColorBar::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) RunGuarded([&] { OnMouseMove(this, event->position().toPoint().x()); });
}

void TColorBar::mouseReleaseEvent(QMouseEvent*) {
    if (OnMouseUp) RunGuarded(OnMouseUp);
}

namespace {
// Top of the swatch grid and of the three bar rows in the client area.
constexpr int kGridTop = 4;
// The rows are 20 pixels apart and 16 tall. The first row starts 4 pixels below the 256-pixel grid
// that begins at kGridTop.
constexpr int kBarTops[3] = {264, 284, 304};
// The line of the pixel count under the bars.
constexpr int kUsageTop = 324;

// Bold 16-pixel captions on the caption colour, as the row labels and the value labels share.
QLabel* AddCaption(QWidget* client, const QString& text, QRect place, Qt::Alignment align) {
    auto* label = new QLabel(text, client);
    label->setGeometry(place);
    label->setAlignment(align | Qt::AlignVCenter);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(16);
    label->setFont(font);
    QPalette colours = label->palette();
    // The highlight fill only shows because autofill is turned on below. The text takes the
    // palette's button colour.
    colours.setColor(QPalette::Window, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Button));
    label->setPalette(colours);
    label->setAutoFillBackground(true);
    return label;
}
} // namespace

Tpalletform::Tpalletform(QWidget* owner) : TToolWindow(owner, tr("パレット")) {
    move(734, 111);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PalletMenu = new QMenuBar(this);
    layout->setMenuBar(PalletMenu);
    auto* client = new QWidget(this);
    client->setFixedSize(256, kUsageTop + 18);
    layout->addWidget(client);

    // FillSwatch writes QRgb values straight into scan lines, which relies on this 32-bit format.
    PalletBitmap = QImage(kSwatchGridSide, kSwatchGridSide, QImage::Format_RGB32);
    palletImage = new TPaintSurface(client);
    palletImage->setGeometry(0, kGridTop, kSwatchGridSide, kSwatchGridSide);
    palletImage->OnPaint = [this](QPainter& canvas) {
        canvas.drawImage(0, 0, PalletBitmap);
        PaintMarks(canvas);
    };
    // The surface reports the keys before the position. palletImageMouseDown takes them last,
    // where they default to none.
    palletImage->OnMouseDown = [this](TMouseButton button, TModifiers keys, int32_t x, int32_t y) {
        palletImageMouseDown(button, x, y, keys);
    };
    palletImage->OnMouseMove = [this](int32_t x, int32_t y, TModifiers) {
        palletImageMouseMove(x, y);
    };
    palletImage->OnMouseUp = [this] { palletImageMouseUp(); };
    palletImage->OnMouseLeave = [this] { palletImageMouseLeave(); };
    palletImage->OnDoubleClick = [this](TMouseButton button, int32_t x, int32_t y) {
        palletImageDblClick(button, x, y);
    };
    // The bars and the usage label are created before RebuildPaletteImage, whose ShowEntryOnBars
    // writes to the bars. Subscribing comes last, so no change arrives before the window is built.
    CreateBars(client);
    UsageLab = new QLabel(client);
    UsageLab->setGeometry(4, kUsageTop, 252, 16);
    CreateMenus();

    RebuildPaletteImage();
    Doc().Subscribe(this);
}

Tpalletform::~Tpalletform() {
    Doc().Unsubscribe(this);
}

void Tpalletform::Changed(const TChange& change) {
    // A new document drops the ramp's range. A new document or changed pixels also drop the usage
    // cache, while a palette-only change keeps it.
    if (change.Document) RangeFirst = RangeLast = std::nullopt;
    if (change.Document || change.Pixels) Usage.reset();
    if (change.Document || change.Pixels || change.Palette) {
        // The unused marks are painted over the bitmap, not into it, so clearing them needs an
        // explicit repaint; it is skipped when no mark was shown.
        if (UnusedMarks.any()) palletImage->update();
        UnusedMarks.reset();
        // The pointer rests on a swatch whose count may have changed (an undo by key, a drag).
        if (HoverIndex)
            ShowUsage(*HoverIndex);
        else
            UsageLab->clear();
    }
    // A rebuild redraws every swatch, both markers and the bars, so the index handling below is
    // not needed after it.
    if (change.Document || change.Palette) return RebuildPaletteImage();
    if (!change.Indices) return;
    // The marker moved last shows where the two meet.
    if (Editor().DrawIndex() != MarkedDraw) {
        // The old drawing cell turns red, not white, when the transparent marker also stands
        // there. Example: both indices are on 5, which shows blue, and the drawing index moves to
        // 9; cell 5 turns red and cell 9 blue.
        FrameSwatch(MarkedDraw,
                    MarkedDraw == MarkedTransparent ? DisplayColor::Red : DisplayColor::White);
        MarkedDraw = Editor().DrawIndex();
        FrameSwatch(MarkedDraw, DisplayColor::Blue);
        ShowEntryOnBars(MarkedDraw);
    }
    if (Doc().TransparentIndex() != MarkedTransparent) {
        // MarkedDraw already holds the new drawing index here. So a transparent marker leaving the
        // cell the drawing marker has just reached leaves that cell blue.
        FrameSwatch(MarkedTransparent,
                    MarkedTransparent == MarkedDraw ? DisplayColor::Blue : DisplayColor::White);
        MarkedTransparent = Doc().TransparentIndex();
        FrameSwatch(MarkedTransparent, DisplayColor::Red);
    }
}

void Tpalletform::CreateBars(QWidget* client) {
    const char* captions[3] = {"R", "G", "B"};
    QLabel** values[3] = {&RLab, &GLab, &BLab};
    TColorBar** bars[3] = {&RBar, &GBar, &BBar};
    for (int i = 0; i < 3; ++i) {
        AddCaption(client, captions[i], QRect(0, kBarTops[i], 16, 16), Qt::AlignHCenter);
        *values[i] = AddCaption(client, "0", QRect(208, kBarTops[i], 48, 16), Qt::AlignRight);
        auto* bar = new TColorBar(*values[i], client);
        bar->setGeometry(20, kBarTops[i], kBarWidth, 16);
        // All three bars share the same handlers, which tell the bars apart by the pointer passed
        // in.
        bar->OnMouseDown = [this](TColorBar* b, int32_t x) { RBarMouseDown(b, x); };
        bar->OnMouseMove = [this](TColorBar* b, int32_t x) { RBarMouseMove(b, x); };
        bar->OnMouseUp = [this] { RBarMouseUp(); };
        *bars[i] = bar;
    }
}

void Tpalletform::CreateMenus() {
    QMenu* files = PalletMenu->addMenu(tr("パレットファイル"));
    mnLoadPalette = files->addAction(tr("パレット読み込み"));
    ConnectGuarded(mnLoadPalette, [this] { mnLoadPaletteClick(); });
    mnLoadNearest = files->addAction(tr("パレット読み込み (近い色に置き換え)…"));
    ConnectGuarded(mnLoadNearest, [this] { mnLoadNearestClick(); });
    mnSavePalette = files->addAction(tr("パレット保存"));
    ConnectGuarded(mnSavePalette, [this] { mnSavePaletteClick(); });
    QMenu* edit = PalletMenu->addMenu(tr("パレット編集"));
    mnPalletChange = edit->addAction(tr("パレットを変更しない"));
    mnPalletChange->setCheckable(true);
    ConnectGuarded(mnPalletChange, [this] { mnPalletChangeClick(); });
    edit->addSeparator();
    mnEditColor = edit->addAction(tr("色の編集…"));
    ConnectGuarded(mnEditColor, [this] { mnEditColorClick(); });
    mnCut15Bit = edit->addAction(tr("精度を15Bitに切り捨てる"));
    ConnectGuarded(mnCut15Bit, [this] { mnCut15BitClick(); });
    mnSwapIndices = edit->addAction(tr("選択色と透明色を入れ替える"));
    ConnectGuarded(mnSwapIndices, [this] { mnSwapIndicesClick(); });
    CreateToolMenu(edit);
}

void Tpalletform::RebuildPaletteImage() {
    for (int32_t i = 0; i < 256; ++i) {
        uint32_t colour = SurfaceValueOfDisplayColor(DisplayColor::Black);
        if (Doc().IsOpen()) colour = SurfaceValueOf(Doc().DocImage()->PaletteBlock[i]);
        FillSwatch(i, colour);
        FrameSwatch(i, DisplayColor::White);
    }
    MarkedTransparent = Doc().TransparentIndex();
    MarkedDraw = Editor().DrawIndex();
    // Every cell was framed white first, so the red and then the blue marker draw over it; blue
    // wins when both indices are the same.
    FrameSwatch(MarkedTransparent, DisplayColor::Red);
    FrameSwatch(MarkedDraw, DisplayColor::Blue);
    ShowEntryOnBars(MarkedDraw);
}

void Tpalletform::FrameSwatch(int32_t index, uint32_t colour) {
    const int32_t x = index % 16 * kSwatchSide, y = index / 16 * kSwatchSide;
    // last is the far edge of the cell, so the four edges of the square meet at its corners.
    const int32_t last = kSwatchSide - 1;
    // colour is a DisplayColor value and is turned into a surface value here. FillSwatch, by
    // contrast, takes a surface value as it is.
    const QRgb rgb = SurfaceValueOfDisplayColor(colour);
    for (int32_t k = 0; k < kSwatchSide; ++k) {
        PalletBitmap.setPixel(x + k, y, rgb);
        PalletBitmap.setPixel(x + k, y + last, rgb);
        PalletBitmap.setPixel(x, y + k, rgb);
        PalletBitmap.setPixel(x + last, y + k, rgb);
    }
    palletImage->update(x, y, kSwatchSide, kSwatchSide);
}

void Tpalletform::FillSwatch(int32_t index, uint32_t colour) {
    const int32_t x = index % 16 * kSwatchSide, y = index / 16 * kSwatchSide;
    for (int32_t row = y; row < y + kSwatchSide; ++row) {
        auto* line = reinterpret_cast<QRgb*>(PalletBitmap.scanLine(row));
        // The fill covers the outline too, so the cell has no frame until FrameSwatch draws one
        // again.
        std::fill(line + x, line + x + kSwatchSide, colour);
    }
    palletImage->update(x, y, kSwatchSide, kSwatchSide);
}

void Tpalletform::SelectSwatch(int32_t index, bool left) {
    if (left)
        Editor().SetDrawIndex(index);
    else
        Doc().SetTransparentIndex(index);
}

void Tpalletform::ShowEntryOnBars(int32_t index) {
    if (!Doc().IsOpen()) return;
    const TPaletteEntry& e = Doc().DocImage()->PaletteBlock[index];
    const uint8_t channels[3] = {e.Red, e.Green, e.Blue};
    TColorBar* bars[3] = {RBar, GBar, BBar};
    for (int i = 0; i < 3; ++i) {
        // The label shows the bar's 0–31 position, not the 0–255 channel.
        bars[i]->setValue(BarPosition(channels[i]));
        bars[i]->Tag->setText(QString::number(bars[i]->value()));
    }
}

void Tpalletform::palletImageMouseDown(TMouseButton button, int32_t x, int32_t y, TModifiers keys) {
    const int32_t index = SwatchIndexAt(x, y);
    // Ctrl with the left button comes before Shift, so Ctrl+Shift moves an entry and only Shift
    // alone picks a range end. A right press with any keys falls through to choosing the
    // transparent index.
    if (button == TMouseButton::Left && keys.Ctrl)
        return BeginEntryDrag(index, keys.Shift ? TEntryDrag::Move : TEntryDrag::Swap);
    if (button == TMouseButton::Left && keys.Shift) return ChooseRangeEnd(index);
    Editor().PressBegan([this] { palletImageMouseUp(); });
    SwatchDragging = true;
    SwatchLeftButton = button == TMouseButton::Left;
    // The move call applies the choice at the pressed cell at once and shows that cell's pixel
    // count.
    palletImageMouseMove(x, y);
}

void Tpalletform::palletImageMouseMove(int32_t x, int32_t y) {
    const int32_t index = SwatchIndexAt(x, y);
    // The hover index and the count follow the pointer only inside the grid. A press being
    // followed still chooses from SwatchIndexAt's answer outside it.
    if (x >= 0 && y >= 0 && x < kSwatchGridSide && y < kSwatchGridSide) {
        HoverIndex = index;
        ShowUsage(index);
    }
    if (!SwatchDragging) return;
    if (EntryDrag == TEntryDrag::None) return SelectSwatch(index, SwatchLeftButton);
    // The target changes, and the surface repaints, only when the pointer reaches another cell.
    if (index == DragTarget) return;
    DragTarget = index;
    palletImage->update();
}

void Tpalletform::palletImageMouseUp() {
    // Both a real release and the callback handed to PressBegan run this. The flag makes the
    // second call do nothing.
    if (!SwatchDragging) return;
    SwatchDragging = false;
    SwatchLeftButton = false;
    EndEntryDrag();
    Editor().PressEnded();
}

void Tpalletform::palletImageMouseLeave() {
    // With no hover index, Changed clears the label instead of showing an outdated count.
    HoverIndex.reset();
    UsageLab->clear();
}

void Tpalletform::palletImageDblClick(TMouseButton button, int32_t x, int32_t y) {
    if (button == TMouseButton::Left) EditEntryColor(SwatchIndexAt(x, y));
}

void Tpalletform::RBarMouseDown(TColorBar* bar, int32_t x) {
    // Under the lock the press is ignored without a warning, unlike the menu commands.
    if (!Doc().IsOpen() || Editor().PaletteLocked) return;
    Editor().PressBegan([this] { RBarMouseUp(); });
    BarDragging = true;
    // One undo step for a whole run of bar presses.
    const TStep step{TRect{0, 0, 1, 1}, true, TStepRun::PaletteBar};
    ApplyBar(bar, x, &step);
}

void Tpalletform::RBarMouseMove(TColorBar* bar, int32_t x) {
    // Moves pass no step, while the press passed the run's step.
    if (BarDragging && Doc().IsOpen()) ApplyBar(bar, x, nullptr);
}

void Tpalletform::ApplyBar(TColorBar* bar, int32_t x, const TStep* step) {
    // The pressed bar moves first, and then all three positions build the entry. The other two
    // channels therefore come from their bars as they stand.
    bar->setValue(BarPositionAt(x));
    const int32_t index = Editor().DrawIndex();
    // The palette is copied, one entry is changed, and the whole copy goes to EditPalette.
    TPalette palette = Doc().DocImage()->PaletteBlock;
    palette[index] = EntryFromBars(palette[index], RBar->value(), GBar->value(), BBar->value());
    Doc().EditPalette(step, palette);
    // The edited cell shows its colour edge to edge until its outline is drawn again.
    FillSwatch(index, SurfaceValueOf(palette[index]));
    bar->Tag->setText(QString::number(bar->value()));
}

// Every release over a bar marks the document, also that of a press the lock refused.
void Tpalletform::RBarMouseUp() {
    if (BarDragging) Editor().PressEnded();
    BarDragging = false;
    Doc().MarkUnsaved();
}

bool Tpalletform::RefusedByLock(const QString& refusal) {
    if (!Editor().PaletteLocked) return false;
    Dialogs().Warning(tr("「パレットを変更しない」が選ばれているので、%1").arg(refusal));
    return true;
}

void Tpalletform::mnPalletChangeClick() {
    Editor().PaletteLocked = mnPalletChange->isChecked();
}

void Tpalletform::EditEntryColor(int32_t index) {
    if (!Doc().IsOpen() || RefusedByLock(tr("色を変更できません"))) return;
    const TPaletteEntry old = Doc().DocImage()->PaletteBlock[index];
    const std::optional<TPaletteEntry> chosen = Dialogs().EditColor(index, old);
    if (!chosen) return;
    // The dialog chooses a colour; the entry's reserved byte stays.
    const TPaletteEntry entry{chosen->Blue, chosen->Green, chosen->Red, old.Reserved};
    // A colour the dialog did not change records no undo step. Example: an old entry of 10, 20, 30
    // with reserved 5, and a dialog result of 10, 20, 30 with 0, are equal once the reserved byte
    // is copied.
    if (entry == old) return;
    TPalette palette = Doc().DocImage()->PaletteBlock;
    palette[index] = entry;
    // A step of its own, not merged into a run of bar presses.
    const TStep step{TRect{0, 0, 1, 1}, true};
    Doc().EditPalette(&step, palette);
}

void Tpalletform::mnEditColorClick() {
    EditEntryColor(Editor().DrawIndex());
}

// The low bits it drops are gone for good, so the cut is a step of its own that undo gives back.
void Tpalletform::mnCut15BitClick() {
    if (!Doc().IsOpen() || RefusedByLock(tr("精度を切り捨てられません"))) return;
    // The step is built as in EditEntryColor, with no bar run given.
    const TStep step{TRect{0, 0, 1, 1}, true};
    Doc().EditPalette(&step, Cut15Bit(Doc().DocImage()->PaletteBlock));
}

void Tpalletform::mnSwapIndicesClick() {
    if (!Doc().IsOpen() || RefusedByLock(tr("色を入れ替えられません"))) return;
    // The indices stay: the transparent index now holds the drawing colour, and its pixels.
    SwapEntries(Editor(), uint8_t(Editor().DrawIndex()), uint8_t(Doc().TransparentIndex()), false);
}
