#pragma once
// The program's pictures, drawn at start-up: the five toolbar images (32 by 32, white as the transparent colour)
// and the product picture of the window icon and the Information dialog.
#include <QIcon>
#include <QPixmap>

namespace edi::gui {

// The toolbar images, in toolbar order.
enum class ToolbarImage { ViewX12, ViewHl7, Documentation, Information, Exit };

// Side of a toolbar image in pixels.
inline constexpr int kToolbarImageSize = 32;

// A toolbar image, 32 by 32, transparent where it is white.
QPixmap toolbarImage(ToolbarImage which);
// The product picture at `size` by `size` pixels, transparent where it is white.
QPixmap productPicture(int size);
// The window icon (the product picture at the usual icon sizes).
QIcon productIcon();

}  // namespace edi::gui
