// The picture menu of the document window: flips, turns, the canvas size, the crop to the
// selection and the enlargements, each one undo step of the whole picture (document/
// PictureCommands.h).
#include "app/docwindow.h"
#include "ui/dialogs.h"
#include "ui/errors.h"
#include "ui/session.h"

#include <QMenuBar>

namespace {
// The transforms' captions, by TTransform.
const char* const kTransformCaptions[] = {
    QT_TRANSLATE_NOOP("Tmainform", "左右反転"), QT_TRANSLATE_NOOP("Tmainform", "上下反転"),
    QT_TRANSLATE_NOOP("Tmainform", "右に90度回転"), QT_TRANSLATE_NOOP("Tmainform", "左に90度回転"),
    QT_TRANSLATE_NOOP("Tmainform", "180度回転")};
} // namespace

void Tmainform::CreatePictureMenu() {
    QMenu* picture = menuBar()->addMenu(tr("画像"));
    for (size_t i = 0; i < acTransform.size(); ++i) {
        // Item i stands for TTransform(i), so kTransformCaptions must list its captions in the
        // enum's order and be at least as long as acTransform.
        const auto transform = TTransform(i);
        acTransform[i] = picture->addAction(tr(kTransformCaptions[i]));
        ConnectGuarded(acTransform[i], [this, transform] {
            ChangePictureCommand(TransformChange(Doc(), transform));
        });
    }
    picture->addSeparator();
    acCanvasSize = picture->addAction(tr("キャンバスサイズ…"));
    ConnectGuarded(acCanvasSize, [this] { acCanvasSizeExecute(); });
    acCrop = picture->addAction(tr("選択範囲で切り抜き"));
    ConnectGuarded(acCrop, [this] {
        // Checked again when triggered, so a crop without a selection does nothing.
        if (Doc().Selecting()) ChangePictureCommand(CropChange(Doc()));
    });
    mnEnlarge = picture->addMenu(tr("拡大"));
    for (size_t i = 0; i < acEnlarge.size(); ++i) {
        // Factors begin at 2: item 0 doubles the picture, item 1 makes it three times as large,
        // and so on.
        const auto factor = int32_t(i + 2);
        acEnlarge[i] = mnEnlarge->addAction(tr("%1倍").arg(factor));
        ConnectGuarded(acEnlarge[i],
                       [this, factor] { ChangePictureCommand(EnlargeChange(Doc(), factor)); });
    }
    ShowTransformItems();
}

void Tmainform::ShowTransformItems() {
    // The block items follow only whether a block is floating, not whether the picture may change.
    for (QAction* item : acBlock)
        item->setEnabled(Doc().Floating());
    const bool changes = CanChangePicture(Editor());
    for (QAction* item : acTransform)
        item->setEnabled(changes);
    for (QAction* item : acEnlarge)
        item->setEnabled(changes);
    mnEnlarge->setEnabled(changes);
    acCanvasSize->setEnabled(changes);
    // Crop needs a selection as well as permission to change the picture.
    acCrop->setEnabled(changes && Doc().Selecting());
}

void Tmainform::ChangePictureCommand(const TPictureChange& change) {
    // Checked again when run, so a command that arrives while changes are barred does nothing.
    if (!CanChangePicture(Editor())) return;
    // Sizes that ChangeFits rejects get a warning naming them, such as "40000×40000", and the
    // picture is left unchanged.
    if (!ChangeFits(change)) {
        Dialogs().Warning(tr("%1×%2 ピクセルの画像は大きすぎて作れません")
                              .arg(QString::number(change.Width), QString::number(change.Height)));
        return;
    }
    // As for a new picture: one too large for any display bitmap is refused before it replaces
    // anything.
    ScreenExtent(int32_t(change.Width));
    ScreenExtent(int32_t(change.Height));
    // Only reached once both the size check and the display-extent checks have passed.
    ChangePicture(Editor(), change);
}

void Tmainform::acCanvasSizeExecute() {
    if (!CanChangePicture(Editor())) return;
    // The dialog starts from the current document size; cancelling returns nothing and changes
    // nothing.
    const std::optional<TCanvasChoice> choice =
        Dialogs().AskCanvasSize(TPixelSize{Doc().DocWidth(), Doc().DocHeight()});
    if (choice)
        ChangePictureCommand(
            CanvasChange(Doc(), choice->Size.Width, choice->Size.Height, choice->Anchor));
}
