#pragma once
// The "Information" dialog: the product title, its picture, model, version and subversion, and the folders in use.
#include <QDialog>
#include <QString>
#include <QStringList>

namespace edi::gui {

// The product title, one word per line of the Information dialog; joined with blanks it is the window title.
QStringList productTitleWords();
// The product title as one line.
QString productTitle();

class InfoDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog for the program started in `startFolder`, with `dataDirectory` as the current directory.
    InfoDialog(const QString& productCode, const QString& startFolder, const QString& dataDirectory,
               QWidget* parent = nullptr);

    // The text lines below the title, as shown.
    static QStringList infoLines(const QString& productCode, const QString& startFolder, const QString& dataDirectory);
};

}  // namespace edi::gui
