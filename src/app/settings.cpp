/*
 * Keeps the editor's settings in a QSettings store under the fixed organisation and application
 * names, each function opening its own store. SaveSettings writes the place of each window that
 * exists, then the magnifier, folder, palette, export, grid and animation values. RestoreSettings
 * reads them back in the same order, passing each value through a range check or a menu item's
 * handler, so a missing or out-of-range key leaves the start-up state. Restoring needs the windows
 * already made, since it reads their global pointers. The recent files and the language are read
 * and written on their own.
 */
#include "app/settings.h"

#include "app/docwindow.h"
#include "app/windowplace.h"
#include "editor/animation.h"
#include "editor/lupe.h"
#include "editor/tilepreview.h"
#include "editor/toolwindow.h"
#include "palette/palettewindow.h"
#include "ui/dialogs.h"
#include "ui/session.h"

#include <QAction>
#include <QFileInfo>
#include <QSettings>

namespace {
constexpr const char* kOrganization = "Varnet";
constexpr const char* kApplication = "Varnet";

// The windows with a remembered place, each under its own key.
std::pair<const char*, QWidget*> Windows(int i) {
    // Built anew on each call, so it reads the global window pointers as they are now; a window
    // not made yet is null, and both loops skip it.
    const std::pair<const char*, QWidget*> windows[] = {
        {"main", mainform}, {"tool", toolform},           {"palette", palletform},
        {"lupe", LupeForm}, {"animation", AnimationForm}, {"tiles", TileForm}};
    return windows[i];
}
// The number of entries in the table above; Windows is only called with indices below it.
constexpr int kWindowCount = 6;

// The radio item of the list whose value is value, or null.
QAction* ItemWithValue(std::initializer_list<QAction*> items, int value) {
    // Compares against the tag each radio item carries as data; the stored default -1, or any
    // value with no item, matches none, so the caller changes nothing.
    for (QAction* item : items)
        if (item->data().toInt() == value) return item;
    return nullptr;
}

// The document view's grids; a tile size is kept only once the user set one.
void SaveGrids(QSettings& store) {
    store.setValue("doc/pixelGrid", Editor().PixelGrid());
    store.setValue("doc/tileGrid", Editor().TileGrid());
    if (const std::optional<TPixelSize> tile = Editor().TileSizeSet()) {
        store.setValue("doc/tileWidth", tile->Width);
        store.setValue("doc/tileHeight", tile->Height);
    } else {
        // Removing the keys keeps a size saved on an earlier run from coming back once none is
        // set.
        store.remove("doc/tileWidth");
        store.remove("doc/tileHeight");
    }
}

void RestoreGrids(const QSettings& store) {
    Editor().SetGrids(store.value("doc/pixelGrid", false).toBool(),
                      store.value("doc/tileGrid", false).toBool());
    const int width = store.value("doc/tileWidth", 0).toInt(),
              height = store.value("doc/tileHeight", 0).toInt();
    // Missing keys read as 0 and fail this check, as does a stored 16 by 0, so the editor keeps
    // its own tile size.
    if (width >= 1 && width <= kMostTileSide && height >= 1 && height <= kMostTileSide)
        Editor().SetTileSize(TPixelSize{width, height});
}

// The animation's settings and whether the previews are shown.
void SaveAnimation(QSettings& store) {
    const TAnimation& animation = Editor().Animation();
    store.setValue("animation/frames", animation.Frames);
    store.setValue("animation/fps", animation.Fps);
    store.setValue("animation/scale", animation.Scale);
    store.setValue("animation/checker", animation.Checker);
    store.setValue("animation/backdrop", animation.Backdrop);
    store.setValue("animation/shown", AnimationForm->isVisible());
    store.setValue("tiles/shown", TileForm->isVisible());
}

// The values kept, brought into their ranges by the editor state; the windows are shown once the
// others are (CreateWindows).
void RestoreAnimation(const QSettings& store) {
    const TAnimation defaults;
    Editor().SetAnimation(TAnimation{
        store.value("animation/frames", defaults.Frames).toInt(),
        store.value("animation/fps", defaults.Fps).toInt(),
        store.value("animation/scale", defaults.Scale).toInt(),
        store.value("animation/checker", defaults.Checker).toBool(),
        store.value("animation/backdrop", defaults.Backdrop).toUInt() & 0xFFFFFF,
    });
    // Only the view menu's check marks are set here; nothing is shown yet.
    mainform->acAnimation->setChecked(store.value("animation/shown", false).toBool());
    mainform->acTilePreview->setChecked(store.value("tiles/shown", false).toBool());
}
} // namespace

void SaveSettings() {
    QSettings store(kOrganization, kApplication);
    for (int i = 0; i < kWindowCount; ++i) {
        const auto [key, window] = Windows(i);
        if (window) SavePlace(store, key, *window);
    }
    store.setValue("lupe/power", Editor().LupePower());
    store.setValue("lupe/grid", int(LupeForm->GridMode));
    store.setValue("lastFolder", LastFolder());
    store.setValue("palette/sortKeepsTransparent", Editor().SortKeepsTransparent);
    store.setValue("export/scale", mainform->ExportScale);
    SaveGrids(store);
    SaveAnimation(store);
}

void RestoreSettings() {
    QSettings store(kOrganization, kApplication);
    for (int i = 0; i < kWindowCount; ++i) {
        const auto [key, window] = Windows(i);
        if (window) RestorePlace(store, key, *window);
    }
    TLupeForm* lupe = LupeForm;
    // The power menu's items, in the order ShowPower walks them; a match goes through PowerChange
    // as a menu choice would.
    if (QAction* item = ItemWithValue(
            {lupe->N1, lupe->N2, lupe->N4, lupe->N6, lupe->N8, lupe->N3, lupe->N5, lupe->N7},
            store.value("lupe/power", -1).toInt()))
        lupe->PowerChange(item);
    if (QAction* item =
            ItemWithValue({lupe->N10, lupe->N11, lupe->N12}, store.value("lupe/grid", -1).toInt()))
        lupe->GridChange(item);
    LastFolder() = store.value("lastFolder").toString();
    Editor().SortKeepsTransparent = store.value("palette/sortKeepsTransparent", false).toBool();
    palletform->mnKeepTransparent->setChecked(Editor().SortKeepsTransparent);
    const int scale = store.value("export/scale", 0).toInt();
    // The default 0 lies outside the range, leaving the export scale as it is.
    if (scale >= 1 && scale <= kMostExportScale) mainform->ExportScale = scale;
    RestoreGrids(store);
    RestoreAnimation(store);
}

QStringList RecentFiles() {
    const QSettings store(kOrganization, kApplication);
    // A missing key gives an empty list; a longer stored list is cut to the first kRecentCount
    // entries.
    return store.value("recentFiles").toStringList().mid(0, kRecentCount);
}

void AddRecentFile(const QString& path) {
    // Made absolute so that a file named relatively and absolutely is one entry: with a, b, c
    // stored, adding b gives b, a, c.
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentFiles();
    files.removeAll(full);
    files.prepend(full);
    QSettings(kOrganization, kApplication).setValue("recentFiles", files.mid(0, kRecentCount));
}

void RemoveRecentFile(const QString& path) {
    QStringList files = RecentFiles();
    // Drops entries equal to path as given; no cut to kRecentCount is needed, since removal only
    // shortens the list.
    files.removeAll(path);
    QSettings(kOrganization, kApplication).setValue("recentFiles", files);
}

std::optional<TLanguage> StoredLanguage() {
    return LanguageNamed(QSettings(kOrganization, kApplication).value("language").toString());
}

void StoreLanguage(TLanguage language) {
    QSettings(kOrganization, kApplication).setValue("language", LanguageCode(language));
}
