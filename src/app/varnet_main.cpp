// The editor: start-up, an optional file to open, the event loop until the document window
// closes.
//   varnet [--lang en|ja] [FILE]
#include "app/docwindow.h"
#include "app/startup.h"
#include "base/Stream.h"
#include "ui/dialogs.h"
#include "ui/errors.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Ctrl+C in the terminal during a save must not leave the temporary file beside the target.
    RemoveTemporaryFileOnSignals();
    SetApplicationTitle("Varnet");
    // The installed desktop entry and icon (data/) name the program to the desktop.
    QGuiApplication::setDesktopFileName("varnet");
    QApplication::setWindowIcon(QIcon::fromTheme("varnet"));
    const std::optional<TStartArguments> start = ParseStartArguments(QApplication::arguments());
    if (!start) {
        std::fputs("usage: varnet [--lang en|ja] [FILE]\n", stderr);
        return 2;
    }
    UseLanguage(start->Language);
    CreateWindows();
    RunGuarded([] { mainform->OfferRecovery(); });
    // A file named on the command line opens as if chosen in the open dialog.
    if (!start->File.isEmpty()) RunGuarded([&] { mainform->OpenPath(start->File); });
    const int result = QApplication::exec();
    DestroyWindows();
    return result;
}
