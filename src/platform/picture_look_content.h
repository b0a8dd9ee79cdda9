#pragma once
// A picture's look beyond its shape and file: its text keys ("text", "text_at",
// "text_size", "text_color") and "extend", read apart from the rest of the picture reader.
#include <string>

#include "platform/content.h"

namespace lb {

// False when `key` is none of them; a wrong value is a ContentError naming the key.
bool read_picture_look_key(const std::string& file, PictureInfo& p, const std::string& key, const Json& v);

}  // namespace lb
