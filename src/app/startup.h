// Creating and destroying the editor's windows, in the order the editor depends on.
#pragma once

#include "app/language.h"

#include <QStringList>
#include <optional>

// The document window, tool window, palette window, new-image dialog, magnifier and the two
// previews, in this order; the document, tool and palette windows and the magnifier are shown,
// the previews as the settings say.
void CreateWindows();
// Destroys the windows and clears their global references.
void DestroyWindows();

// What the command line (program name first) asks of a run: the language, by --lang en|ja for
// this run only, else the menu's last choice, else Japanese; and a file to open. Nothing for a
// --lang that names no language.
struct TStartArguments {
    TLanguage Language;
    QString File;
};
std::optional<TStartArguments> ParseStartArguments(QStringList arguments);
