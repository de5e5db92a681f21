// The tool bar's pictures: 23 images of 16 x 15 pixels side by side.
#pragma once
#include <QIcon>
#include <QImage>

namespace klr {

inline constexpr int kToolBarImageCount = 23;
inline constexpr int kToolBarImageWidth = 16;
inline constexpr int kToolBarImageHeight = 15;

// The whole strip (23 x 16 by 15 pixels).
const QImage& ToolBarBitmap();
// Image index of the strip; an empty icon outside 0..22.
QIcon ToolBarImage(int index);

} // namespace klr
