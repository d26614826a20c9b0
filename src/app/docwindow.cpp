/*
 * Builds the main window and keeps it in step with the document. The constructor lays out a
 * toolbar row, then a scroll area whose host carries the document canvas under an overlay surface
 * that takes the mouse, then the status line and the menus, each item wired through ConnectGuarded
 * to a command. Once subscribed, the window gets every document change in Changed, which repaints
 * what changed and refreshes the items' checks and enabled states. Closing asks about unsaved
 * work, saves the settings and ends the event loop; dropping one image file opens it.
 */
#include "app/docwindow.h"

#include "app/clipboard.h"
#include "app/doccanvas.h"
#include "app/imagefile.h"
#include "app/settings.h"
#include "app/statusbar.h"
#include "editor/animation.h"
#include "editor/tilepreview.h"
#include "ui/dialogs.h"
#include "ui/errors.h"
#include "ui/session.h"
#include "ui/toolkeys.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

Tmainform* mainform = nullptr;

namespace {
// Makes a checkable tool button and adds it to the panel's layout; the panel must already have
// one, which CreateToolbar makes before the first call.
QToolButton* AddButton(QWidget* panel, const QString& caption) {
    auto* button = new QToolButton(panel);
    button->setText(caption);
    button->setCheckable(true);
    button->setMinimumHeight(29);
    panel->layout()->addWidget(button);
    return button;
}

QAction* AddItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    return action;
}
} // namespace

Tmainform::Tmainform(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(tr("Varnet計画"));
    // The title is set first, as SetApplicationTitle is handed the window's own title.
    SetApplicationTitle(windowTitle());
    resize(483, 429);
    setAcceptDrops(true);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = new QWidget(central);
    Panel1->setFixedHeight(37);
    layout->addWidget(Panel1);
    ScrollBox = new QScrollArea(central);
    layout->addWidget(ScrollBox);
    setCentralWidget(central);

    // PaintBox and PaintBox2 share one host so that they scroll together, the surface on top.
    auto* host = new QWidget;
    // A first size only; UpdateDocView later sizes the host, the canvas and the surface to the
    // document at the zoom.
    host->resize(105, 105);
    PaintBox =
        new TDocCanvas([] { return Doc().DocImage(); }, [this] { return ZoomPixels(); }, host);
    PaintBox->resize(host->size());
    auto* surface = new TPaintSurface(host);
    surface->resize(host->size());
    // The surface reports mouse positions in device pixels, which the handlers divide by
    // ZoomPixels to reach image pixels.
    surface->InDevicePixels = true;
    surface->OnPaint = [this](QPainter& canvas) { PaintBox2Paint(canvas); };
    surface->OnMouseDown = [this](TMouseButton button, TModifiers keys, int32_t x, int32_t y) {
        PaintBox2MouseDown(button, keys.Shift, x, y);
    };
    surface->OnMouseMove = [this](int32_t x, int32_t y, TModifiers) { PaintBox2MouseMove(x, y); };
    surface->OnMouseUp = [this] { PaintBox2MouseUp(); };
    surface->OnMouseLeave = [this] { PaintBox2MouseLeave(); };
    surface->OnCtrlWheel = [this](int32_t direction, int32_t x, int32_t y) {
        StepZoom(direction, QPoint(x, y));
    };
    // A change of display scale changes ZoomPixels, so the view is sized anew; with no document
    // there is nothing to size.
    surface->OnScaleChange = [this] {
        if (Doc().IsOpen()) UpdateDocView();
    };
    PaintBox2 = surface;
    ScrollBox->setWidget(host);
    StatusLine = new TStatusLine([this] { return ZoomFactor; }, statusBar());
    statusBar()->addWidget(StatusLine, 1);

    CreateToolbar();
    StartRecoveryTimer();
    CreateMenus();
    SetDialogOwner(this);
    // Subscribed after CreateMenus, since Changed sets the checks and enabled states of menu items
    // made there.
    Doc().Subscribe(this);
    // Another application took the pointer and the keyboard; the release will not come here.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) RunGuarded([] { Editor().EndPressInProgress(); });
    });
}

Tmainform::~Tmainform() {
    // Unsubscribes first, so the document no longer calls Changed on a window being destroyed.
    Doc().Unsubscribe(this);
    SetDialogOwner(nullptr);
}

QString Tmainform::FileName() const {
    return QString::fromStdString(Doc().FileName);
}

void Tmainform::Changed(const TChange& change) {
    // The branches go from widest to narrowest: a new or resized document resizes the view, a
    // palette change repaints the whole canvas, and changed pixels repaint only change.Rect.
    if (change.Document || change.Resized) {
        UpdateDocView();
    } else if (change.Palette) {
        RenderDocBitmap();
    } else if (change.Pixels) {
        ShowDocRect(change.Rect);
    }
    // The floating block on the overlay shows the palette's colours and lets the transparent
    // index through.
    const bool blockLooks = Doc().Floating() && (change.Palette || change.Indices);
    // The overlay draws the frames, grids, selection and floating block, so it repaints apart from
    // the canvas whenever any of these may look different.
    if (change.Document || change.Resized || change.Areas || change.Selection || change.Grids ||
        blockLooks)
        PaintBox2->update();
    // The checks and enabled states are set again on every change, whatever it touched.
    acPixelGrid->setChecked(Editor().PixelGrid());
    acTileGrid->setChecked(Editor().TileGrid());
    acTransparent->setChecked(Doc().DocTransparent());
    ShowExportItems();
    acUndo->setEnabled(Editor().CanUndo());
    acRedo->setEnabled(Editor().CanRedo());
    ShowTransformItems();
}

void Tmainform::CreateToolbar() {
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(4, 4, 4, 4);
    btLayer = AddButton(Panel1, tr("レイヤ使用"));
    btLupeGrid = AddButton(Panel1, tr("ルーペグリッド"));
    bt8Dot = AddButton(Panel1, tr("8ドット"));
    bt1Dot = AddButton(Panel1, tr("1ドット"));
    row->addStretch();
    // One snap step starts checked; the exclusive group then keeps exactly one of the three
    // checked, while btLayer stays outside it and toggles alone.
    btLupeGrid->setChecked(true);
    auto* snap = new QButtonGroup(Panel1);
    snap->setExclusive(true);
    for (QToolButton* button : {btLupeGrid, bt8Dot, bt1Dot}) {
        snap->addButton(button);
        // clicked comes after the button has toggled, so SnapButtonClick reads the new choice.
        connect(button, &QToolButton::clicked, this,
                [this] { RunGuarded([this] { SnapButtonClick(); }); });
    }
    connect(btLayer, &QToolButton::clicked, this,
            [this] { RunGuarded([this] { btLayerClick(); }); });
}

void Tmainform::ShowExportItems() {
    acExportGif->setEnabled(Doc().IsOpen());
    acExportEnlarged->setEnabled(Doc().IsOpen());
}

void Tmainform::CreateMenus() {
    QMenu* file = menuBar()->addMenu(tr("ファイル"));
    acNew = AddItem(file, tr("新規作成(&N)"), QKeySequence::New);
    file->addSeparator();
    asOpen = AddItem(file, tr("開く(&O)"), QKeySequence::Open);
    file->addSeparator();
    acSave = AddItem(file, tr("保存(&S)"), QKeySequence::Save);
    acSaveAs =
        AddItem(file, tr("名前を付けて保存(&A)"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    acTransparent = file->addAction(tr("透明色を保存する(&T)"));
    acTransparent->setCheckable(true);
    file->addSeparator();
    acExportGif = file->addAction(tr("GIF で書き出す…"));
    acExportEnlarged = file->addAction(tr("拡大して書き出す…"));
    file->addSeparator();
    acClose = AddItem(file, tr("閉じる(&C)"), QKeySequence(Qt::CTRL | Qt::Key_W));
    file->addSeparator();
    mnRecent = file->addMenu(tr("最近使ったファイル"));
    connect(mnRecent, &QMenu::aboutToShow, this,
            [this] { RunGuarded([this] { FillRecentMenu(); }); });
    file->addSeparator();
    acExit = AddItem(file, tr("終了(&X)"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    ConnectGuarded(acNew, [this] { acNewExecute(); });
    ConnectGuarded(asOpen, [this] { asOpenExecute(); });
    ConnectGuarded(acSave, [this] { SaveDocument(); });
    ConnectGuarded(acSaveAs, [this] { SaveDocumentAs(); });
    ConnectGuarded(acTransparent, [this] { acTransparentExecute(); });
    ConnectGuarded(acExportGif, [this] { acExportGifExecute(); });
    ConnectGuarded(acExportEnlarged, [this] { acExportEnlargedExecute(); });
    // Called once the export items exist, to give them their first enabled state; Changed calls it
    // again on each change.
    ShowExportItems();
    ConnectGuarded(acClose, [this] { CloseDocument(); });
    ConnectGuarded(acExit, [this] { close(); });

    CreateEditMenu();
    CreatePictureMenu();

    QMenu* view = menuBar()->addMenu(tr("表示"));
    auto* zoom = new QActionGroup(this);
    // Each zoom item's field, its caption marked for translation in the context Tmainform, and its
    // factor. tr translates the caption when the item is made, and the factor goes into the
    // action's data, which xClick reads as the new ZoomFactor.
    const std::pair<QAction**, std::pair<const char*, int>> items[] = {
        {&x1, {QT_TRANSLATE_NOOP("Tmainform", "等倍"), 1}},
        {&x2, {QT_TRANSLATE_NOOP("Tmainform", "２倍"), 2}},
        {&x4, {QT_TRANSLATE_NOOP("Tmainform", "４倍"), 4}}};
    for (const auto& [item, captionAndTag] : items) {
        QAction* action = view->addAction(tr(captionAndTag.first));
        action->setCheckable(true);
        action->setData(captionAndTag.second);
        // A QActionGroup is exclusive by default, so one zoom item is checked at a time.
        zoom->addAction(action);
        ConnectGuarded(action, [this, action] { xClick(action); });
        *item = action;
    }
    // Matches the starting ZoomFactor of 1.
    x1->setChecked(true);
    CreateGridItems(view);
    CreatePreviewItems(view);

    QMenu* layer = menuBar()->addMenu(tr("レイヤ"));
    mnLayerView = layer->addAction(tr("透過表示"));
    mnLayerView->setCheckable(true);
    ConnectGuarded(mnLayerView, [this] { mnLayerViewClick(); });
    CreateLanguageMenu();
}

void Tmainform::CreateGridItems(QMenu* view) {
    view->addSeparator();
    acPixelGrid = view->addAction(tr("ピクセルグリッド"));
    acTileGrid = view->addAction(tr("タイルグリッド"));
    for (QAction* item : {acPixelGrid, acTileGrid}) {
        item->setCheckable(true);
        // Both items call GridItemClick, which sends both choices, so a click on one never changes
        // the other.
        ConnectGuarded(item, [this] { GridItemClick(); });
    }
    acTileSize = view->addAction(tr("タイルの大きさ…"));
    ConnectGuarded(acTileSize, [this] { acTileSizeExecute(); });
}

void Tmainform::CreatePreviewItems(QMenu* view) {
    view->addSeparator();
    acAnimation = view->addAction(tr("アニメーション"));
    acTilePreview = view->addAction(tr("タイル表示"));
    for (QAction* item : {acAnimation, acTilePreview}) {
        item->setCheckable(true);
        ConnectGuarded(item, [this] { PreviewItemClick(); });
    }
}

void Tmainform::PreviewItemClick() {
    // Each window follows its own item's check, and both are set on every click of either.
    AnimationForm->setVisible(acAnimation->isChecked());
    TileForm->setVisible(acTilePreview->isChecked());
}

// Undo and redo answer their keys in every editor window, not only in this one.
void Tmainform::CreateEditMenu() {
    QMenu* edit = menuBar()->addMenu(tr("編集"));
    acUndo = AddItem(edit, tr("元に戻す(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    acRedo = edit->addAction(tr("やり直し(&R)"));
    acRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* action : {acUndo, acRedo})
        action->setShortcutContext(Qt::ApplicationShortcut);
    edit->addSeparator();
    acCopy = AddItem(edit, tr("コピー(&C)"), QKeySequence::Copy);
    acPaste = AddItem(edit, tr("貼り付け(&P)"), QKeySequence::Paste);
    ConnectGuarded(acUndo, [] { Editor().Undo(); });
    ConnectGuarded(acRedo, [] { Editor().Redo(); });
    ConnectGuarded(acCopy, [] { CopyToClipboard(); });
    ConnectGuarded(acPaste, [] { PasteFromClipboard(); });
    // Off until Changed finds something to undo or redo.
    acUndo->setEnabled(false);
    acRedo->setEnabled(false);
    // The keys after the tab are the block keys every window answers (ui/toolkeys.h), not
    // shortcuts of their own.
    edit->addSeparator();
    for (size_t i = 0; i < acBlock.size(); ++i) {
        // The transform is copied into the lambda, so each item keeps its own rather than the
        // loop's last.
        const TTransform transform = kBlockItems[i].Transform;
        // The table's texts are marked in the tool keys' context (ui/toolkeys.h).
        acBlock[i] = edit->addAction(BlockItemCaption(kBlockItems[i]));
        // Off until a block floats; ShowTransformItems turns them on.
        acBlock[i]->setEnabled(false);
        ConnectGuarded(acBlock[i], [transform] { TransformBlock(Editor(), transform); });
    }
}

void Tmainform::FillRecentMenu() {
    // The menu is rebuilt each time it is about to open, so files added or removed since the last
    // opening show; each path is copied into its item's lambda.
    mnRecent->clear();
    for (const QString& path : RecentFiles()) {
        QAction* item = mnRecent->addAction(path);
        ConnectGuarded(item, [this, path] { OpenRecent(path); });
    }
    mnRecent->setEnabled(!mnRecent->isEmpty());
}

void Tmainform::OpenRecent(const QString& path) {
    // A file gone since it was listed is dropped from the list and reported rather than opened.
    if (!QFileInfo::exists(path)) {
        RemoveRecentFile(path);
        Dialogs().Warning(
            tr("ファイルが見つからないので、最近使ったファイルから外しました: %1").arg(path));
        return;
    }
    OpenPath(path);
}

bool Tmainform::CloseQuery() {
    // With no document there is nothing to lose, so the window may close.
    return !Doc().IsOpen() || CloseDocument();
}

void Tmainform::keyPressEvent(QKeyEvent* event) {
    // Keys the editor does not use go on to QMainWindow's handling.
    if (!EditorKeyEvent(*event)) QMainWindow::keyPressEvent(event);
}

void Tmainform::closeEvent(QCloseEvent* event) {
    // Starts false, so the window stays open unless CloseQuery ran and allowed it.
    bool mayClose = false;
    RunGuarded([&] { mayClose = CloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    // Settings are saved only once the close is accepted, before the event loop ends.
    SaveSettings();
    // The tool windows stay open to the last, so the loop is ended here rather than by Qt's
    // last-window rule.
    QCoreApplication::exit(0);
}

namespace {
// The one local .png or .bmp file among the dropped URLs, if there is exactly one.
QString DroppedImagePath(const QMimeData* data) {
    // No URLs, or more than one, give an empty path, which both drag handlers take as no file.
    if (!data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    // A path whose format FormatOfPath does not know gives an empty path too.
    return FormatOfPath(path.toStdString()) == nullptr ? QString() : path;
}
} // namespace

void Tmainform::dragEnterEvent(QDragEnterEvent* event) {
    // Only a usable drop is accepted, so the pointer shows a refusal over the window for anything
    // else.
    if (!DroppedImagePath(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Tmainform::dropEvent(QDropEvent* event) {
    const QString path = DroppedImagePath(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    RunGuarded([&] { OpenPath(path); });
}
