/*
 * Builds the shared size dialog and the OK and Cancel row that the size and scale dialogs end
 * with. TSizeDialog fills Column with a grid of width and height rows and then the buttons,
 * leaving index 1 for rows a dialog built on it adds. Size reads both spin boxes when the caller
 * asks.
 */
#include "ui/sizedialog.h"

#include "ui/centred.h"
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// OK is made the default button, so Enter in a spin box accepts. The button box is parented to
// dialog, which deletes it.
void AddOkAndCancel(QDialog& dialog, QBoxLayout& layout) {
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton("OK", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QCoreApplication::translate("SizeDialog", "キャンセル"),
                       QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addWidget(buttons);
}

TSizeDialog::TSizeDialog(const QString& caption, TPixelSize current, int32_t most)
    : QDialog(DialogOwner()) {
    setWindowTitle(caption);
    Column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    Column->addLayout(grid);
    // Both rows share the range 1 to most; a current side outside it is clamped when set, so a
    // width of 0 shows as 1.
    const auto addRow = [&](int row, const QString& name, int32_t value) {
        auto* box = new QSpinBox(this);
        box->setRange(1, most);
        box->setValue(value);
        grid->addWidget(new QLabel(name, this), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel("pixel", this), row, 2);
        return box;
    };
    Width = addRow(0, tr("幅"), current.Width);
    Height = addRow(1, tr("高さ"), current.Height);
    AddOkAndCancel(*this, *Column);
}

TPixelSize TSizeDialog::Size() const {
    return TPixelSize{Width->value(), Height->value()};
}

// Done after the base show, so the width is focused and selected, ready to be typed over.
void TSizeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(*this);
    Width->setFocus(Qt::OtherFocusReason);
    Width->selectAll();
}
