/*
 * Registers itself as TileForm and hands TCellPreview the edit area, or nothing without a
 * document, to repeat.
 */
#include "editor/tilepreview.h"

#include "ui/session.h"

TTileForm* TileForm = nullptr;

TTileForm::TTileForm(QWidget* owner) : TCellPreview(owner, tr("タイル表示"), 3) {
    TileForm = this;
    resize(420, 420);
}

TRect TTileForm::ShownCell() const {
    return Doc().IsOpen() ? Editor().ViewRect(kEditArea) : TRect{};
}
