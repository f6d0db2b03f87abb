#pragma once
// A toolbar button of 80 by 50 pixels: a 32 by 32 image above two rows of caption text, drawn by the button itself
// so that both rows fit under the image.
#include <QPixmap>
#include <QString>
#include <QToolButton>

namespace edi::gui {

class ToolbarButton : public QToolButton {
  public:
    // Width and height of every toolbar button.
    static constexpr int kWidth = 80;
    static constexpr int kHeight = 50;

    // A button showing `image` over the caption rows `firstRow` and `secondRow`.
    ToolbarButton(const QPixmap& image, const QString& firstRow, const QString& secondRow, QWidget* parent = nullptr);

    // The two caption rows.
    QString firstRow() const { return first_; }
    QString secondRow() const { return second_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap image_;
    QString first_;
    QString second_;
};

}  // namespace edi::gui
