/*
 * Runs a modal dialog that edits one palette entry's colour and returns the result only when it is
 * accepted. Three 0–255 spin boxes and a hex text field hold the same colour. A spin box change
 * repaints the new-colour swatch and rewrites the text. Valid text sets the spin boxes while
 * followingHex_ is raised, so they do not write back into it. Invalid text turns red and disables
 * OK, so OK can only accept spin boxes that match valid text.
 */
#include "palette/colordialog.h"

#include "base/ScopedValue.h"
#include "image/HexColor.h"
#include "palette/palettewindow.h"
#include "ui/dialogs.h"
#include "ui/errors.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The dialog lives on the stack and blocks in exec. Cancel, Escape or closing the window give
// std::nullopt. Accepting gives the spin boxes' colour with a reserved byte of 0, which
// EditEntryColor replaces with the entry's own.
std::optional<TPaletteEntry> TQtDialogs::EditColor(int32_t index, const TPaletteEntry& initial) {
    // Owned by the palette window, so that it comes up over the swatches it edits.
    TColorDialog dialog(index, initial, palletform);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Color();
}

namespace {
// Sets the Window role, which the swatch's autofill background paints, so the frame shows the
// entry's red, green and blue.
void Paint(QWidget* swatch, const TPaletteEntry& colour) {
    QPalette colours = swatch->palette();
    colours.setColor(QPalette::Window, QColor(colour.Red, colour.Green, colour.Blue));
    swatch->setPalette(colours);
}

QWidget* AddSwatch(QWidget* dialog, QGridLayout* grid, int column, const QString& caption,
                   const TPaletteEntry& colour) {
    auto* swatch = new QFrame(dialog);
    swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch->setFixedSize(64, 40);
    swatch->setAutoFillBackground(true);
    Paint(swatch, colour);
    grid->addWidget(swatch, 0, column, Qt::AlignHCenter);
    grid->addWidget(new QLabel(caption, dialog), 1, column, Qt::AlignHCenter);
    return swatch;
}

QSpinBox* AddChannel(QWidget* dialog, QFormLayout* form, const QString& caption, uint8_t value) {
    auto* edit = new QSpinBox(dialog);
    // The 0–255 range matches a uint8_t channel, so the casts in Color() cannot wrap.
    edit->setRange(0, 255);
    edit->setValue(value);
    form->addRow(caption, edit);
    return edit;
}
} // namespace

TColorDialog::TColorDialog(int32_t index, const TPaletteEntry& initial, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("色の編集"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("パレット番号 %1").arg(index), this));

    auto* swatches = new QGridLayout;
    layout->addLayout(swatches);
    OldSwatch = AddSwatch(this, swatches, 0, tr("元の色"), initial);
    NewSwatch = AddSwatch(this, swatches, 1, tr("新しい色"), initial);

    auto* channels = new QFormLayout;
    layout->addLayout(channels);
    RedEdit = AddChannel(this, channels, "R", initial.Red);
    GreenEdit = AddChannel(this, channels, "G", initial.Green);
    BlueEdit = AddChannel(this, channels, "B", initial.Blue);
    HexEdit = new QLineEdit(QString::fromStdString(HexColorText(initial)), this);
    HexEdit->setPlaceholderText("#RRGGBB");
    channels->addRow(tr("16進"), HexEdit);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OkButton = new QPushButton("OK", this);
    CancelButton = new QPushButton(tr("キャンセル"), this);
    OkButton->setDefault(true);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The signals are connected only after every field holds initial, so the setValue and hex text
    // calls above trigger nothing during construction.
    for (QSpinBox* edit : {RedEdit, GreenEdit, BlueEdit})
        connect(edit, &QSpinBox::valueChanged, this,
                [this] { RunGuarded([this] { ChannelsChanged(); }); });
    connect(HexEdit, &QLineEdit::textChanged, this,
            [this] { RunGuarded([this] { HexChanged(); }); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TPaletteEntry TColorDialog::Color() const {
    // The brace order follows the entry's fields: blue, green, red, then reserved, as
    // EditEntryColor's rebuild also shows.
    return TPaletteEntry{uint8_t(BlueEdit->value()), uint8_t(GreenEdit->value()),
                         uint8_t(RedEdit->value()), 0};
}

void TColorDialog::ChannelsChanged() {
    Paint(NewSwatch, Color());
    // Writing the text raises textChanged, so HexChanged parses it again and re-runs ShowHexValid;
    // the spin boxes already hold those values.
    if (!followingHex_) HexEdit->setText(QString::fromStdString(HexColorText(Color())));
}

void TColorDialog::HexChanged() {
    const std::optional<TPaletteEntry> colour = ParseHexColor(HexEdit->text().toStdString());
    ShowHexValid(colour.has_value());
    if (!colour) return;
    // Each setValue below fires ChannelsChanged with one channel new and the others old. The flag,
    // restored when this scope ends, keeps those partial colours out of the text being typed.
    // Example: typing #FF8000 over black sets red to 255 while green is still 0; without the flag,
    // the text for 255, 0, 0 would overwrite it.
    const TScopedValue following(followingHex_, true);
    RedEdit->setValue(colour->Red);
    GreenEdit->setValue(colour->Green);
    BlueEdit->setValue(colour->Blue);
}

void TColorDialog::ShowHexValid(bool valid) {
    // Starting from the dialog's own palette means that valid text goes back to the normal text
    // colour instead of staying red.
    QPalette colours = palette();
    if (!valid) colours.setColor(QPalette::Text, Qt::red);
    HexEdit->setPalette(colours);
    HexEdit->setToolTip(valid ? QString() : tr("#RRGGBB の形で入力してください"));
    OkButton->setEnabled(valid);
}
