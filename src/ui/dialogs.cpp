/*
 * Implements the Qt side of the dialogs interface and the process-wide state that dialogs share:
 * the application title, the owner window, the installed TDialogs and the last folder. Each of
 * these is a function-local static, created on first use. Dialogs() is the one route to the
 * installed set, and it ends the editor's press before handing the set out. Message boxes centre
 * themselves on screen once shown and belong to the owner window unless given another. The save
 * dialog keeps its default suffix in step with the chosen filter and stays open on a path whose
 * folder is missing.
 */
#include "ui/dialogs.h"

#include "ui/centred.h"
#include "ui/session.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Empty until SetApplicationTitle runs, so the error box has no caption before then.
QString& Title() {
    static QString title;
    return title;
}

// Starts as the Qt dialogs. SetDialogs replaces them and destroys the previous set at that moment,
// so a TDialogs& taken from Dialogs() must not be kept across that call.
std::unique_ptr<TDialogs>& Installed() {
    static std::unique_ptr<TDialogs> dialogs = std::make_unique<TQtDialogs>();
    return dialogs;
}

// Message boxes belong to the document window so that they stay above it.
QWidget*& Owner() {
    // Null until SetDialogOwner runs; until then boxes and file dialogs are created without a
    // parent.
    static QWidget* owner = nullptr;
    return owner;
}

class TScreenBox : public QMessageBox {
public:
    // The default argument reads Owner() at each construction, so a box built after SetDialogOwner
    // belongs to the new window.
    TScreenBox(Icon icon, const QString& caption, const QString& text, QWidget* owner = Owner())
        : QMessageBox(icon, caption, text, NoButton, owner) {}

protected:
    // Centred after the base class has shown the box, so it is placed at the size it is shown
    // with.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        CentreOnScreen(*this);
    }
};

// Takes its owner explicitly, so the save dialog can put the warning above itself rather than
// above the document window.
void ShowWarning(const QString& text, QWidget* owner) {
    TScreenBox box(QMessageBox::Warning, QCoreApplication::translate("Dialogs", "警告"), text,
                   owner);
    box.addButton("OK", QMessageBox::AcceptRole);
    box.exec();
}

// The save dialog: the chosen filter gives the extension, and a path whose folder is missing is
// refused here rather than failing once the dialog is gone.
class TSaveDialog : public QFileDialog {
public:
    // The suffix of the filter selected at construction is applied at once, and every filter the
    // user picks later replaces it. fallbackSuffix_ covers filters whose first pattern names no
    // extension.
    TSaveDialog(const QString& filter, const QString& defaultSuffix, const QString& start)
        : QFileDialog(Owner(), QString(), start, filter), fallbackSuffix_(defaultSuffix) {
        setAcceptMode(AcceptSave);
        setFileMode(AnyFile);
        UseFilter(selectedNameFilter());
        connect(this, &QFileDialog::filterSelected, this, &TSaveDialog::UseFilter);
    }

    // Returning before QFileDialog::accept keeps the dialog open after the warning. An empty
    // selection goes straight to the base accept.
    void accept() override {
        const QStringList files = selectedFiles();
        const QString warning = files.isEmpty() ? QString() : MissingFolderWarning(files.front());
        if (!warning.isEmpty()) {
            ShowWarning(warning, this);
            return;
        }
        QFileDialog::accept();
    }

private:
    // With "Images (*.png *.bmp)" chosen, a typed name gets "png". With "All (*)" chosen,
    // SuffixOfFilter gives empty and the fallback is used.
    void UseFilter(const QString& nameFilter) {
        const QString suffix = SuffixOfFilter(nameFilter);
        setDefaultSuffix(suffix.isEmpty() ? fallbackSuffix_ : suffix);
    }

    QString fallbackSuffix_;
};
} // namespace

// Takes the text after the last '(' up to the next ')', then its first space-separated pattern,
// which must be "*." followed by a suffix free of wildcards. "Images (*.png *.bmp)" gives "png";
// "All (*)" and "X (*.p?g)" give empty. Without any '(', the index is -1, so the whole filter is
// examined.
QString SuffixOfFilter(const QString& nameFilter) {
    const qsizetype open = nameFilter.lastIndexOf('(');
    const QString patterns = nameFilter.mid(open + 1).section(')', 0, 0);
    const QString first = patterns.section(' ', 0, 0, QString::SectionSkipEmpty);
    if (!first.startsWith("*.")) return {};
    const QString suffix = first.mid(2);
    return suffix.contains('*') || suffix.contains('?') ? QString() : suffix;
}

// QFileInfo resolves a relative path against the working folder. The warning names the folder with
// the platform's separators.
QString MissingFolderWarning(const QString& path) {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (folder.isDir()) return {};
    return QCoreApplication::translate("Dialogs", "フォルダがありません\n%1")
        .arg(QDir::toNativeSeparators(folder.filePath()));
}

const QString& ApplicationTitle() {
    return Title();
}

void SetApplicationTitle(const QString& title) {
    Title() = title;
}

// Ends the press on every call, even when a test has installed a scripted set that shows nothing.
TDialogs& Dialogs() {
    // Every modal box and dialog is reached through here. The button held down now will be
    // released over it, so the press ends here rather than never.
    Editor().EndPressInProgress();
    return *Installed();
}

void SetDialogOwner(QWidget* owner) {
    Owner() = owner;
}

QWidget* DialogOwner() {
    return Owner();
}

QString& LastFolder() {
    static QString folder;
    return folder;
}

// Keeps the folder, not the file: "/a/b/c.gpl" makes LastFolder "/a/b". It is called after a file
// dialog returns a path, whether or not the file is then read or written.
void RememberFolder(const QString& path) {
    LastFolder() = QFileInfo(path).absolutePath();
}

void SetDialogs(std::unique_ptr<TDialogs> dialogs) {
    Installed() = std::move(dialogs);
}

void TQtDialogs::Warning(const QString& text) {
    ShowWarning(text, Owner());
}

void TQtDialogs::Inform(const QString& text) {
    TScreenBox box(QMessageBox::Information, QCoreApplication::translate("Dialogs", "お知らせ"),
                   text);
    box.addButton("OK", QMessageBox::AcceptRole);
    box.exec();
}

// Captioned with the application title rather than a translated word, so it is blank until
// SetApplicationTitle.
void TQtDialogs::Error(const QString& text) {
    TScreenBox box(QMessageBox::Critical, ApplicationTitle(), text);
    box.addButton("OK", QMessageBox::AcceptRole);
    box.exec();
}

// Enter picks Yes. Escape or closing the box leaves the cancel button or nothing as clickedButton,
// and both fall through to Cancel.
TPromptAnswer TQtDialogs::Confirm(const QString& text) {
    TScreenBox box(QMessageBox::Question, QCoreApplication::translate("Dialogs", "確認"), text);
    QPushButton* yes =
        box.addButton(QCoreApplication::translate("Dialogs", "はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(QCoreApplication::translate("Dialogs", "いいえ(&N)"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("Dialogs", "キャンセル"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes) return TPromptAnswer::Yes;
    if (box.clickedButton() == no) return TPromptAnswer::No;
    return TPromptAnswer::Cancel;
}

// Both choices share AcceptRole, so they are told apart by the button clicked, not by exec's
// result.
TFramesAnswer TQtDialogs::AskFrames(int32_t frames) {
    TScreenBox box(QMessageBox::Question, QCoreApplication::translate("Dialogs", "確認"),
                   QCoreApplication::translate(
                       "Dialogs", "このファイルには %1 枚のフレームがあります。\n"
                                  "最初のフレームだけを開くか、すべてのフレームを横一列に並べた"
                                  "一枚の画像として開くかを選んでください。")
                       .arg(frames));
    QPushButton* first = box.addButton(QCoreApplication::translate("Dialogs", "最初のフレーム(&F)"),
                                       QMessageBox::AcceptRole);
    QPushButton* sheet = box.addButton(
        QCoreApplication::translate("Dialogs", "すべてのフレーム(&A)"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("Dialogs", "キャンセル"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(first);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == first) return TFramesAnswer::First;
    if (box.clickedButton() == sheet) return TFramesAnswer::Sheet;
    return TFramesAnswer::Cancel;
}

std::optional<QString> TQtDialogs::OpenFileName(const QString& filter, const QString& start) {
    QFileDialog dialog(Owner(), QString(), start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name that does not exist is accepted here and answered with the editor's own warning.
    dialog.setFileMode(QFileDialog::AnyFile);
    // An accepted dialog with an empty selection still counts as cancelled; otherwise the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> TQtDialogs::SaveFileName(const QString& filter, const QString& defaultSuffix,
                                                const QString& start) {
    TSaveDialog dialog(filter, defaultSuffix, start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

// QColorDialog gives an invalid colour on cancel. rgb() carries alpha in its top byte, which the
// mask drops: opaque red 0xFFFF0000 becomes 0xFF0000.
std::optional<uint32_t> TQtDialogs::AskBackdrop(uint32_t current) {
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(current), Owner(),
                                                 QCoreApplication::translate("Dialogs", "背景色"));
    if (!chosen.isValid()) return std::nullopt;
    return chosen.rgb() & 0xFFFFFF;
}
