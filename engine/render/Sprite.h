#pragma once

#include <string>

namespace Engine {

/// A rectangle of a picture in its pixels, origin at the top left corner (as the file stores rows).
struct PixelRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

/// A named part of a picture: one picture of an atlas, or a whole picture.
struct Sprite {
    std::string Name;
    /// The picture file (as an image's TexturePath: relative paths under the assets folder).
    std::string TexturePath;
    PixelRect Rect;
};

} // namespace Engine
