#pragma once
// The "X12 File Information" window: a non-modal window of the main window over the core model of the file
// information (tools/fileinfo): the tree of the file, the labelled counts and totals, the control-character report,
// "Select a File" and "Exit". Choosing a tree node beeps and shows its text in the main window's title bar.
#include <QWidget>

#include "base/platform.h"
#include "tools/fileinfo/file_info.h"

class QLabel;
class QListView;
class QTreeWidget;

namespace edi::gui {

class FileInfoWindow : public QWidget {
    Q_OBJECT
  public:
    // The window of `mainWindow` (whose title shows a chosen node); its file dialog starts in `startFolder`.
    FileInfoWindow(Platform& port, const std::string& startFolder, QWidget* mainWindow);

    // The core model.
    tools::FileInfoWindow& model() { return model_; }
    // "Select a File".
    void selectFile();
    // Shows the result of the pass over `file`, as "Select a File" does once a file is chosen.
    void showFile(const std::string& file);
    // The tree.
    QTreeWidget* tree() const { return tree_; }

  private:
    void showResult();

    Platform& port_;
    tools::FileInfoWindow model_;
    QWidget* mainWindow_;
    QTreeWidget* tree_ = nullptr;
    std::vector<QLabel*> values_;
    QListView* report_ = nullptr;
    class ReportModel* reportModel_ = nullptr;
};

}  // namespace edi::gui
