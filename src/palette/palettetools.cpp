// The palette window's tools: dragging entries to swap or move them, the ramp's range, the sorts,
// the unused and duplicate entries, the pixel counts, and the marks they show on the swatches.
#include "document/PaletteTools.h"
#include "image/PaletteEdit.h"
#include "palette/palettewindow.h"
#include "ui/dialogs.h"
#include "ui/errors.h"
#include "ui/session.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <algorithm>

// The sort-keeping item takes its check mark from the editor's SortKeepsTransparent when the menu
// is built, so it matches the setting already in force.
void Tpalletform::CreateToolMenu(QMenu* edit) {
    edit->addSeparator();
    mnGradient = edit->addAction(tr("グラデーション"));
    ConnectGuarded(mnGradient, [this] { mnGradientClick(); });
    edit->addSeparator();
    mnSortHue = edit->addAction(tr("色相で並べ替え"));
    ConnectGuarded(mnSortHue, [this] { mnSortClick(TSortKey::Hue); });
    mnSortBrightness = edit->addAction(tr("明るさで並べ替え"));
    ConnectGuarded(mnSortBrightness, [this] { mnSortClick(TSortKey::Brightness); });
    mnSortUsage = edit->addAction(tr("使用回数で並べ替え"));
    ConnectGuarded(mnSortUsage, [this] { mnSortClick(TSortKey::Usage); });
    mnKeepTransparent = edit->addAction(tr("透明色を動かさない"));
    mnKeepTransparent->setCheckable(true);
    mnKeepTransparent->setChecked(Editor().SortKeepsTransparent);
    ConnectGuarded(mnKeepTransparent, [this] { mnKeepTransparentClick(); });
    edit->addSeparator();
    mnSelectUnused = edit->addAction(tr("未使用の色を選択"));
    ConnectGuarded(mnSelectUnused, [this] { mnSelectUnusedClick(); });
    mnMergeDuplicates = edit->addAction(tr("重複する色をまとめる"));
    ConnectGuarded(mnMergeDuplicates, [this] { mnMergeDuplicatesClick(); });
}

void Tpalletform::BeginEntryDrag(int32_t index, TEntryDrag mode) {
    if (!Doc().IsOpen() || RefusedByLock(mode == TEntryDrag::Swap ? tr("色を入れ替えられません")
                                                                  : tr("色を移動できません")))
        return;
    // DragSource and DragTarget both start at index, so a release without moving swaps or moves
    // the entry with itself. palletImageMouseUp, handed to PressBegan, is also what a real release
    // runs, and it finishes the drag.
    Editor().PressBegan([this] { palletImageMouseUp(); });
    SwatchDragging = true;
    EntryDrag = mode;
    DragSource = DragTarget = index;
    palletImage->update();
}

void Tpalletform::EndEntryDrag() {
    // EntryDrag is cleared before the edit, so PaintMarks stops drawing the target square. A
    // release after a plain index press, where EntryDrag was already None, does nothing here.
    const TEntryDrag mode = std::exchange(EntryDrag, TEntryDrag::None);
    if (mode == TEntryDrag::None) return;
    palletImage->update();
    const auto from = uint8_t(DragSource), to = uint8_t(DragTarget);
    if (mode == TEntryDrag::Swap)
        SwapEntries(Editor(), from, to);
    else
        MoveEntry(Editor(), from, to);
}

void Tpalletform::ChooseRangeEnd(int32_t index) {
    if (!Doc().IsOpen()) return;
    // A new range starts when none is begun or the last one is complete; otherwise index closes
    // the open range. Shift+clicks on 10, 20 and 30 give 10 alone, then 10 to 20, then 30 alone.
    // The two ends may come in either order.
    if (!RangeFirst || RangeLast) {
        RangeFirst = index;
        RangeLast.reset();
    } else {
        RangeLast = index;
    }
    palletImage->update();
}

void Tpalletform::mnGradientClick() {
    if (!Doc().IsOpen() || RefusedByLock(tr("グラデーションを作れません"))) return;
    // RangeLast is only set after RangeFirst, so both ends are present past this test. The range
    // stays in place after the ramp.
    if (!RangeLast) {
        Dialogs().Warning(tr("グラデーションの両端の色を Shift+クリックで選んでください"));
        return;
    }
    RampEntries(Doc(), uint8_t(*RangeFirst), uint8_t(*RangeLast));
}

void Tpalletform::mnSortClick(TSortKey key) {
    if (!Doc().IsOpen() || RefusedByLock(tr("並べ替えられません"))) return;
    SortEntries(Editor(), key, Editor().SortKeepsTransparent);
}

void Tpalletform::mnKeepTransparentClick() {
    // The action is checkable and has already toggled when it fires, so isChecked is the new
    // state.
    Editor().SortKeepsTransparent = mnKeepTransparent->isChecked();
}

void Tpalletform::mnSelectUnusedClick() {
    if (!Doc().IsOpen()) return;
    // No lock check is needed here, because only the window's marks change, not the document.
    const TUsage& usage = UsageNow();
    for (size_t i = 0; i < 256; ++i)
        UnusedMarks[i] = usage[i] == 0;
    palletImage->update();
    UsageLab->setText(tr("未使用の色: %1").arg(UnusedMarks.count()));
}

void Tpalletform::mnMergeDuplicatesClick() {
    if (!Doc().IsOpen() || RefusedByLock(tr("重複する色をまとめられません"))) return;
    const int32_t merged = MergeDuplicates(Editor());
    UsageLab->setText(tr("まとめた色: %1").arg(merged));
}

const TUsage& Tpalletform::UsageNow() {
    // The count is kept until Changed drops it for a new document or for changed pixels. A
    // palette-only change keeps it, since the counts are per index.
    if (!Usage) Usage = CountUsage(*Doc().DocImage());
    return *Usage;
}

void Tpalletform::ShowUsage(int32_t index) {
    if (!Doc().IsOpen()) return UsageLab->clear();
    UsageLab->setText(
        tr("#%1: %2 ピクセル")
            .arg(QString::number(index), QString::number(qulonglong(UsageNow()[size_t(index)]))));
}

namespace {
// A line colour that shows on entry's colour: black on light colours, white on dark.
QColor ContrastTo(const TPaletteEntry& entry) {
    // The weights sum to 1000, so the test asks for a weighted average of at least 128. Grey 128,
    // 128, 128 gives 128000 and black lines; grey 127 gives 127000 and white lines.
    return 299 * entry.Red + 587 * entry.Green + 114 * entry.Blue >= 128000 ? Qt::black : Qt::white;
}
} // namespace

// The range's cells get an inner frame, the unused ones a cross, the drag's target a square in
// the middle; each in the colour that shows on its swatch.
void Tpalletform::PaintMarks(QPainter& canvas) const {
    if (!Doc().IsOpen()) return;
    const TPalette& palette = Doc().DocImage()->PaletteBlock;
    // As a side effect, cell sets the pen and clears the brush before it returns the cell's
    // top-left corner. Cells run 16 to a row, so index 37 is column 5, row 2.
    const auto cell = [&](int32_t index) {
        canvas.setPen(ContrastTo(palette[size_t(index)]));
        canvas.setBrush(Qt::NoBrush);
        return QPoint(index % 16 * kSwatchSide, index / 16 * kSwatchSide);
    };
    if (RangeFirst) {
        // With only one end chosen, the range is just that cell. min and max let the ends arrive
        // in either order.
        const int32_t last = RangeLast.value_or(*RangeFirst);
        for (int32_t i = std::min(*RangeFirst, last); i <= std::max(*RangeFirst, last); ++i)
            canvas.drawRect(QRect(cell(i) + QPoint(2, 2), QSize(kSwatchSide - 5, kSwatchSide - 5)));
    }
    for (int32_t i = 0; i < 256; ++i) {
        if (!UnusedMarks[size_t(i)]) continue;
        const QPoint at = cell(i);
        canvas.drawLine(at + QPoint(4, 4), at + QPoint(kSwatchSide - 5, kSwatchSide - 5));
        canvas.drawLine(at + QPoint(kSwatchSide - 5, 4), at + QPoint(4, kSwatchSide - 5));
    }
    if (EntryDrag != TEntryDrag::None) {
        const QPoint at = cell(DragTarget);
        // The fill uses the pen colour that cell(DragTarget) has just set, so the square stands
        // out on the target swatch.
        canvas.fillRect(QRect(at + QPoint(5, 5), QSize(kSwatchSide - 10, kSwatchSide - 10)),
                        canvas.pen().color());
    }
}
