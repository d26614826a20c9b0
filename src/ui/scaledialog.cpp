// The scale dialog of the enlarged export: one number, the side of the square each pixel becomes.
#include "ui/centred.h"
#include "ui/dialogs.h"
#include "ui/sizedialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The spin box allows 1 to kMostExportScale. A current outside that range is clamped by QSpinBox
// when set, so 0 shows as 1.
class TScaleDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TScaleDialog)

public:
    explicit TScaleDialog(int32_t current) : QDialog(DialogOwner()) {
        setWindowTitle(tr("拡大して書き出す"));
        auto* column = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        column->addLayout(row);
        Scale = new QSpinBox(this);
        Scale->setRange(1, kMostExportScale);
        Scale->setValue(current);
        row->addWidget(new QLabel(tr("倍率"), this));
        row->addWidget(Scale);
        row->addWidget(new QLabel(tr("倍"), this));
        AddOkAndCancel(*this, *column);
    }

    QSpinBox* Scale;

protected:
    // Focus and selection are set only once shown, so the first key typed replaces the whole
    // number.
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        CentreOnScreen(*this);
        Scale->setFocus(Qt::OtherFocusReason);
        Scale->selectAll();
    }
};
} // namespace

// The value is read only after OK, and it always lies within the spin box's range.
std::optional<int32_t> TQtDialogs::AskExportScale(int32_t current) {
    TScaleDialog dialog(current);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Scale->value();
}
