#pragma once
// The pixel size of a picture file from its header, without decoding the picture: JPEG through
// libjpeg's header reader, bitmap, GIF and PNG from their fixed header fields. A page that only
// names a picture with its size needs no more.
#include <string>

#include "platform/whole_file.h"

namespace tav {

// A picture file read whole (to copy it, to embed it in an export, or for Qt to decode): far
// more than any photograph of a recipe holds.
inline constexpr ReadLimit kLargestPictureFile = MegaBytes(256);

// False (sizes untouched) when the file cannot be read or is no picture of a known kind, or
// when its header gives no size.
bool ReadPictureSize(const std::string& path, int& width, int& height);

}  // namespace tav
