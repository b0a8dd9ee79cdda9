/*
 * Matches one key against five known names, checks its JSON value in full and only then stores it
 * in the PictureInfo, so a throw leaves that field as it was.
 */
#include "platform/picture_look_content.h"

namespace lb {

bool read_picture_look_key(const std::string& file, PictureInfo& p, const std::string& key, const Json& v) {
  auto numbers = [&](size_t lo, size_t hi) {
    if (!v.is_array() || v.size() < lo || v.size() > hi) return false;
    // Scratch only: read_finite returns null on success, and the branches convert the elements
    // again once the whole list has passed.
    float f = 0;
    for (auto& x : v)
      if (read_finite(x, f)) return false;  // a number, and finite as a float
    return true;
  };
  if (key == "text") {
    if (!v.is_string()) throw ContentError(file, p.name, key, "expected a string");
    p.text = v.get<std::string>();
  } else if (key == "text_at") {
    // Only count and finiteness are checked, so [1.2, -0.1] is accepted.
    if (!numbers(2, 2)) throw ContentError(file, p.name, key, "expected [x, y] as fractions of the picture");
    p.text_at = {v[0].get<float>(), v[1].get<float>()};
  } else if (key == "text_size") {
    // is_number comes first, since get<float> on a string would throw the JSON library's own
    // error, without file or key.
    if (!v.is_number() || !(v.get<float>() > 0) || v.get<float>() > 1)
      throw ContentError(file, p.name, key, "expected a fraction of the picture's height (0 to 1)");
    p.text_size = v.get<float>();
  } else if (key == "text_color") {
    if (!numbers(3, 4)) throw ContentError(file, p.name, key, "expected [r, g, b(, a)]");
    // Three numbers give an opaque colour: [1, 0.5, 0] is stored with alpha 1.
    p.text_color = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
  } else if (key == "extend") {
    if (!numbers(4, 4)) throw ContentError(file, p.name, key, "expected [left, right, bottom, top] as fractions of the widget");
    for (auto& x : v)
      if (x.get<float>() < 0 || x.get<float>() > 1) throw ContentError(file, p.name, key, "expected fractions from 0 to 1");
    p.extend = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
  } else {
    // p is unchanged here.
    return false;
  }
  return true;
}

}  // namespace lb
