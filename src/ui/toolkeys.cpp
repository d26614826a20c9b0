/*
 * Maps key presses without Ctrl, Alt or Meta to drawing tools and to transforms of the floating
 * block, and gives the translated captions for tool tips and the edit menu. EditorKeyEvent tries
 * the tool keys first and the block keys only after them, both inside RunGuarded. A tool key
 * pressed while a press is in progress still counts as taken but leaves the tool unchanged.
 */
#include "ui/toolkeys.h"

#include "document/PictureCommands.h"
#include "ui/errors.h"
#include "ui/session.h"

#include <QCoreApplication>

std::optional<TTool> ToolOfKey(int key, Qt::KeyboardModifiers modifiers) {
    // Ctrl, Alt or Meta make any key no tool key, so combinations such as Ctrl+B reach the menus;
    // Shift alone is allowed because it picks the filled shapes.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_B:
        return TTool::Pen;
    case Qt::Key_G:
        return TTool::Fill;
    case Qt::Key_M:
        return TTool::Region;
    case Qt::Key_L:
        return TTool::Line;
    case Qt::Key_U:
        return shift ? TTool::FilledRect : TTool::Rect;
    case Qt::Key_O:
        return shift ? TTool::FilledEllipse : TTool::Ellipse;
    default:
        return {};
    }
}

bool ToolKey(int key, Qt::KeyboardModifiers modifiers) {
    const std::optional<TTool> tool = ToolOfKey(key, modifiers);
    if (!tool) return false;
    // The key still returns true when the tool is left as it is, so the caller treats it as
    // handled either way.
    if (!Editor().PressInProgress()) Editor().SetTool(*tool);
    return true;
}

std::optional<TTransform> BlockTransformOfKey(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    switch (key) {
    case Qt::Key_X:
        return TTransform::FlipLeftRight;
    case Qt::Key_Y:
        return TTransform::FlipTopBottom;
    case Qt::Key_R:
        // Shift+R turns left (counter-clockwise), plain R turns right.
        return modifiers & Qt::ShiftModifier ? TTransform::TurnLeft : TTransform::TurnRight;
    default:
        return {};
    }
}

bool EditorKeyEvent(const QKeyEvent& event) {
    bool taken = false;
    RunGuarded([&] {
        taken = ToolKey(event.key(), event.modifiers());
        if (taken) return;
        const std::optional<TTransform> transform =
            BlockTransformOfKey(event.key(), event.modifiers());
        if (transform) TransformBlock(Editor(), *transform);
        // taken comes from the key alone, not from anything TransformBlock did.
        taken = transform.has_value();
    });
    return taken;
}

QString ToolCaption(TTool tool) {
    switch (tool) {
    case TTool::Pen:
        return QCoreApplication::translate("ToolKeys", "ペン (B)");
    case TTool::Fill:
        return QCoreApplication::translate("ToolKeys", "塗りつぶし (G)");
    case TTool::Region:
        return QCoreApplication::translate("ToolKeys", "範囲 (M)");
    case TTool::Line:
        return QCoreApplication::translate("ToolKeys", "直線 (L)");
    case TTool::Rect:
        return QCoreApplication::translate("ToolKeys", "四角形 (U)");
    case TTool::FilledRect:
        return QCoreApplication::translate("ToolKeys", "塗りつぶし四角形 (Shift+U)");
    case TTool::Ellipse:
        return QCoreApplication::translate("ToolKeys", "楕円 (O)");
    case TTool::FilledEllipse:
        return QCoreApplication::translate("ToolKeys", "塗りつぶし楕円 (Shift+O)");
    }
    // Reached only for a value that is none of the named tools; it gives an empty string.
    return {};
}

QString BlockItemCaption(const TBlockItem& item) {
    // Caption was marked with QT_TRANSLATE_NOOP in the same "ToolKeys" context, so this lookup
    // finds its translation; with none loaded the table's own text comes back.
    return QCoreApplication::translate("ToolKeys", item.Caption);
}
