#include "gui/info_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/pictures.h"
#include "gui/screen_fonts.h"

namespace edi::gui {

QStringList productTitleWords() {
    return {QStringLiteral("Healthcare"), QStringLiteral("EDI"), QStringLiteral("Workbench")};
}

QString productTitle() {
    return productTitleWords().join(QLatin1Char(' '));
}

QStringList InfoDialog::infoLines(const QString& productCode, const QString& startFolder,
                                  const QString& dataDirectory) {
    return {
        QStringLiteral("     Model: ") + productCode,
        QStringLiteral("   Version:") + QStringLiteral(" 1.22C-01"),
        QStringLiteral("Subversion:") + QStringLiteral(" 1.23B-22"),
        QStringLiteral("Base Directory : ") + startFolder,
        QStringLiteral("Data Directory : ") + dataDirectory,
        QStringLiteral(" X12 Directory : ") + startFolder,
    };
}

InfoDialog::InfoDialog(const QString& productCode, const QString& startFolder, const QString& dataDirectory,
                       QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("informationDialog"));
    setWindowTitle(QStringLiteral("Information"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(baseToPixels(10));
    // Room around the texts: the folder paths are the longest lines and must not touch the edge.
    layout->setContentsMargins(baseToPixels(20), baseToPixels(16), baseToPixels(20), baseToPixels(12));
    auto* top = new QHBoxLayout;
    top->setSpacing(baseToPixels(16));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("informationPicture"));
    picture->setPixmap(productPicture(64));
    picture->setAlignment(Qt::AlignTop);
    top->addWidget(picture);
    // The product title's three words stand on three lines beside the picture.
    auto* title = new QLabel(productTitleWords().join(QLatin1Char('\n')), this);
    title->setObjectName(QStringLiteral("informationTitle"));
    title->setFont(screenFont(ScreenFont::BoldLarge));
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(title, 1);
    layout->addLayout(top);

    // The labels line up on their colons: the texts carry their own leading blanks, so they need a fixed pitch.
    QStringList lines = infoLines(productCode, startFolder, dataDirectory);
    for (int i = 0; i < lines.size(); ++i) {
        auto* label = new QLabel(lines[i], this);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QStringLiteral("informationLine%1").arg(i));
        label->setFont(screenFont(ScreenFont::NormalMedium));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
        // The program's identity and the folders in use are two groups.
        if (i == 2) layout->addSpacing(baseToPixels(8));
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* done = new QPushButton(QStringLiteral("Continue"), this);
    done->setObjectName(QStringLiteral("informationContinue"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(done);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace edi::gui
