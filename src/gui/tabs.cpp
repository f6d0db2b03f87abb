#include "gui/tabs.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/screen_model.h"
#include "gui/lines_model.h"
#include "gui/screen_fonts.h"
#include "gui/text_codec.h"

namespace edi::gui {

namespace widgets {

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* label(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QTreeWidget* tree(const char* name, QWidget* parent) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHeaderHidden(true);
    t->setFont(screenFont(ScreenFont::NormalMedium));
    t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->header()->setStretchLastSection(false);
    return t;
}

void fill(QTreeWidget* tree, const TreeNode& node) {
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList(fromPath(node.text)));
    for (const TreeNode& child : node.children) new QTreeWidgetItem(root, QStringList(fromPath(child.text)));
    tree->expandAll();
}

void sayLater(QObject* control, QWidget* from, const char* feature) {
    auto say = [from, feature] {
        if (auto* window = qobject_cast<QMainWindow*>(from->window()))
            window->statusBar()->showMessage(QString::fromStdString(laterVersion(feature)), 6000);
    };
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QObject::connect(button, &QAbstractButton::clicked, from, say);
    if (auto* action = qobject_cast<QAction*>(control)) QObject::connect(action, &QAction::triggered, from, say);
}

}  // namespace widgets

TablesTab::TablesTab(shell::MainWindowModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("tablesTab"));
    auto* layout = new QGridLayout(this);
    QLabel* title = widgets::label(QStringLiteral("Scanned X12 Files"), "tablesTitle", this);
    title->setFont(screenFont(ScreenFont::BoldLarge));
    layout->addWidget(title, 0, 0, 1, 2);

    layout->addWidget(widgets::label(QStringLiteral("Sort by:"), "tablesSortCaption", this), 1, 0);
    auto* sortBy = new QListWidget(this);
    sortBy->setObjectName(QStringLiteral("tablesSortBy"));
    sortBy->setFont(screenFont(ScreenFont::NormalMedium));
    layout->addWidget(sortBy, 2, 0);
    layout->addWidget(widgets::label(QStringLiteral("Item:"), "tablesItemCaption", this), 3, 0);
    auto* items = new QListView(this);
    items->setObjectName(QStringLiteral("tablesItems"));
    items->setFont(screenFont(ScreenFont::NormalMedium));
    items->setUniformItemSizes(true);
    items->setModel(new LinesModel({}, {}, items));
    layout->addWidget(items, 4, 0);

    auto* data = new QTreeView(this);
    data->setObjectName(QStringLiteral("tablesData"));
    data->setFont(screenFont(ScreenFont::NormalMedium));
    data->setRootIsDecorated(false);
    data->setUniformRowHeights(true);
    data->setModel(new LinesModel({}, QStringLiteral("Data"), data));
    layout->addWidget(data, 1, 1, 4, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 3);
    layout->setRowStretch(2, 1);
    layout->setRowStretch(4, 2);

    auto* buttons = new QHBoxLayout;
    for (auto [caption, name] :
         {std::pair{"837", "tables837Button"}, std::pair{"835", "tables835Button"},
          std::pair{"Load File", "tablesLoadButton"}, std::pair{"Purge Tables", "tablesPurgeButton"}}) {
        QPushButton* b = widgets::button(QString::fromLatin1(caption), name, this);
        widgets::sayLater(b, this, "The claims database");
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons, 5, 0, 1, 2);
}

FoldersTab::FoldersTab(shell::MainWindowModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("foldersTab"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QPushButton* set = widgets::button(QStringLiteral("Set Folder"), "setFolderButton", this);
    top->addWidget(set);
    QLabel* caption = widgets::label(QStringLiteral("Current Data Folder :"), "dataFolderCaption", this);
    caption->setFont(screenFont(ScreenFont::BoldMedium));
    top->addWidget(caption);
    dataFolderLabel_ = widgets::label({}, "dataFolderLabel", this);
    dataFolderLabel_->setFont(screenFont(ScreenFont::NormalMedium));
    dataFolderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(dataFolderLabel_, 1);
    layout->addLayout(top);

    folderTree_ = widgets::tree("folderTree", this);
    layout->addWidget(folderTree_, 1);

    auto* bottom = new QHBoxLayout;
    QPushButton* scan = widgets::button(QStringLiteral("Scan Folder"), "scanFolderButton", this);
    widgets::sayLater(scan, this, "Scanning a folder into the claims database");
    bottom->addWidget(scan);
    QLabel* result = widgets::label({}, "scanResult", this);
    result->setFont(screenFont(ScreenFont::NormalMedium));
    bottom->addWidget(result, 1);
    layout->addLayout(bottom);

    connect(set, &QPushButton::clicked, this, [this] {
        model_.setFolderFromDialog();
        refresh();
    });
    // The tree is rebuilt after each choice, so the choice runs after the click has been delivered.
    connect(folderTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        std::string folder = toPath(item->text(0));
        QTimer::singleShot(0, this, [this, folder] {
            model_.chooseDataFolder(folder, 1);
            refresh();
        });
    });
    refresh();
}

void FoldersTab::refresh() {
    dataFolderLabel_->setText(fromPath(model_.dataFolder()));
    widgets::fill(folderTree_, model_.folderTree());
}

ToolsTab::ToolsTab(shell::MainWindowModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("toolsTab"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* mapRow = new QHBoxLayout;
    QPushButton* createMap = widgets::button(QStringLiteral("Create Map"), "createMapButton", this);
    connect(createMap, &QPushButton::clicked, this, [this] {
        model_.createMap();
        refresh();
    });
    mapRow->addWidget(createMap);
    mapRow->addStretch();
    left->addLayout(mapRow);
    mapTree_ = widgets::tree("mapTree", this);
    left->addWidget(mapTree_, 1);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    QPushButton* formSettings = widgets::button(QStringLiteral("Form Settings"), "formSettingsButton", this);
    widgets::sayLater(formSettings, this, "Claim form settings");
    QPushButton* deidentify = widgets::button(QStringLiteral("De-Identify X12 File"), "deidentifyButton", this);
    QPushButton* information = widgets::button(QStringLiteral("X12 File Information"), "fileInformationButton", this);
    QPushButton* csv = widgets::button(QStringLiteral("CSV Viewer"), "csvViewerButton", this);
    for (QPushButton* b : {formSettings, deidentify, information, csv}) right->addWidget(b);
    connect(deidentify, &QPushButton::clicked, this, [this] { model_.deidentify(); });
    connect(information, &QPushButton::clicked, this, &ToolsTab::fileInformationRequested);
    connect(csv, &QPushButton::clicked, this, [this] { model_.viewCsv(); });
    right->addStretch();
    layout->addLayout(right);

    connect(mapTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // The root names the list, not a file: only a file node offers to open it.
        std::string file = item->parent() ? toPath(item->text(0)) : std::string();
        QTimer::singleShot(0, this, [this, file] {
            model_.mapChosen(file);
            refresh();
        });
    });
    refresh();
}

void ToolsTab::refresh() {
    widgets::fill(mapTree_, model_.mapTree());
}

}  // namespace edi::gui
