#include "gui/file_info_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/screen_fonts.h"
#include "gui/tabs.h"
#include "gui/text_codec.h"

namespace edi::gui {

namespace {

void addChildren(QTreeWidgetItem* into, const TreeNode& node, const QIcon& icon) {
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(node.children.size()));
    for (const TreeNode& child : node.children) {
        auto* item = new QTreeWidgetItem(QStringList(fromCp1252(child.text)));
        item->setIcon(0, icon);
        addChildren(item, child, icon);
        items.push_back(item);
    }
    into->addChildren(items);
}

}  // namespace

FileInfoWindow::FileInfoWindow(Platform& port, const std::string& startFolder, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), port_(port), model_(startFolder), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("fileInfoWindow"));
    setWindowTitle(QString::fromLatin1(tools::FileInfoWindow::kTitle));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    QLabel* prompt = widgets::label(QString::fromLatin1(tools::FileInfoWindow::kPrompt), "fileInfoPrompt", this);
    prompt->setFont(screenFont(ScreenFont::BoldMedium));
    layout->addWidget(prompt);

    auto* middle = new QHBoxLayout;
    tree_ = widgets::tree("fileInfoTree", this);
    middle->addWidget(tree_, 3);
    auto* values = new QVBoxLayout;
    for (const std::string& text : tools::fileInfoLabels({})) {
        QLabel* value = widgets::label(fromCp1252(text), "fileInfoValue", this);
        value->setFont(screenFont(ScreenFont::NormalMedium));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values->addWidget(value);
        values_.push_back(value);
    }
    values->addStretch();
    middle->addLayout(values, 2);
    layout->addLayout(middle, 3);

    report_ = new QPlainTextEdit(this);
    report_->setObjectName(QStringLiteral("fileInfoReport"));
    report_->setReadOnly(true);
    report_->setFont(screenFont(ScreenFont::NormalMedium));
    report_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(report_, 2);

    auto* buttons = new QHBoxLayout;
    QPushButton* select = widgets::button(QStringLiteral("&Select a File"), "fileInfoSelectButton", this);
    QPushButton* exit = widgets::button(QStringLiteral("E&xit"), "fileInfoExitButton", this);
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(exit);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(select, &QPushButton::clicked, this, &FileInfoWindow::selectFile);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        if (!item) return;
        QApplication::beep();
        if (mainWindow_) mainWindow_->setWindowTitle(item->text(0));
    });
    resize(baseToPixels(640, 480));
}

void FileInfoWindow::selectFile() {
    tree_->clear();
    model_.selectFile(port_);
    showResult();
}

void FileInfoWindow::showFile(const std::string& file) {
    model_.show(port_, file);
    showResult();
}

void FileInfoWindow::showResult() {
    tree_->clear();
    const tools::FileInformation& info = model_.info();
    if (!model_.file().empty()) {
        const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
        auto* root = new QTreeWidgetItem(tree_, QStringList(fromPath(info.tree.text)));
        root->setIcon(0, folder);
        addChildren(root, info.tree, folder);
        tree_->expandToDepth(1);
    }
    const std::vector<std::string> labels = tools::fileInfoLabels(info.totals);
    for (std::size_t i = 0; i < labels.size() && i < values_.size(); ++i) values_[i]->setText(fromCp1252(labels[i]));
    report_->setPlainText(fromCp1252(info.report));
}

}  // namespace edi::gui
