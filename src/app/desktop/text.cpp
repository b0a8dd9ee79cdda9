/*
 * Turns strings into SDL textures and keeps recently used ones, so a text drawn every frame is
 * rendered once. A lookup builds a key from the text and its clamped look; on a miss the surface
 * comes from the batch made ahead or from render_lines, which splits the text through wrap_lines,
 * and the new texture evicts the least recently used. Fonts are kept by pixel size and shared by
 * rendering and measuring. A cache that is remembering notes its misses; those asks can be encoded
 * as bytes, decoded later and given to make_ahead, whose result take() hands to a cache.
 */
#include "app/desktop/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lb::desktop {

namespace {

// Sizes given to a font are clamped to this range, so a request for 2 px opens the same font as
// one for 4 px.
constexpr int kMinPx = 4, kMaxPx = 256;
constexpr size_t kMaxFonts = 24;

// Byte length of the first n code points of s.
size_t utf8_prefix_bytes(const std::string& s, size_t n) {
  size_t i = 0;
  while (i < s.size() && n > 0) {
    // The lead byte is stepped over first, then its continuation bytes (10xxxxxx), so the result
    // never falls inside a well-formed character: for "a你" and n = 2 it is 1 + 3 = 4.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --n;
  }
  return i;
}

// '.' and '%' count as word characters so that "3.5%" is not split. Bytes from 0x80 up are refused
// before isalnum's answer counts, which keeps CJK breakable between characters.
bool ascii_word_char(char c) {
  auto u = static_cast<unsigned char>(c);
  return u < 0x80 && (std::isalnum(u) || c == '_' || c == '.' || c == '%');
}

// The code point starting at byte i, and where the next one starts.
uint32_t decode(const std::string& s, size_t i, size_t* next) {
  // Reads past the end give 0, so a sequence cut short, or i at the end of the string, is decoded
  // without leaving the buffer.
  auto b = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  uint32_t c = b(i);
  size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
  // Each continuation byte adds six bits: E4 BD A0 starts as 4, becomes 0x13D, then 0x4F60 (你).
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (b(i + k) & 0x3F);
  if (next) *next = std::min(s.size(), i + n);
  return cp;
}

// Byte offset of the code point before byte i.
size_t prev_start(const std::string& s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

bool closing_punct(uint32_t c) {
  static const char32_t set[] = U"，。、；：！？）》」』】〉〕”’…—·～,.;:!?)]}%";
  // The array ends with the literal's terminating 0; the test on k skips it, so code point 0 never
  // counts as punctuation.
  for (char32_t k : set)
    if (k && c == uint32_t(k)) return true;
  return false;
}

bool opening_punct(uint32_t c) {
  static const char32_t set[] = U"（《「『【〈〔“‘([{";
  for (char32_t k : set)
    if (k && c == uint32_t(k)) return true;
  return false;
}

}  // namespace

std::vector<std::string> wrap_lines(const std::string& text, bool wrap,
                                    const std::function<size_t(const std::string&)>& fit) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The test is <= so that a text ending in a newline still gives its last, empty line: "a\n"
  // yields "a" and "". An empty text yields one empty line.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    while (wrap && !para.empty()) {
      // At least one code point is taken even when fit says 0, so each round shortens para and the
      // loop ends.
      size_t cut = utf8_prefix_bytes(para, std::max<size_t>(fit(para), 1));
      if (cut >= para.size()) break;
      // Keep a Latin word or number whole: break before it, unless it starts the line.
      if (ascii_word_char(para[cut]) && ascii_word_char(para[cut - 1])) {
        // Walks back to the start of the word that the cut fell in. "ab cdef" with five characters
        // fitting is cut at byte 5, inside "cdef"; the cut moves to 3, giving "ab" and "cdef". A
        // word filling the line from its start is cut where the width ran out.
        size_t start_of_word = cut;
        while (start_of_word > 0 && ascii_word_char(para[start_of_word - 1])) --start_of_word;
        if (start_of_word > 0) cut = start_of_word;
      }
      // Closing punctuation stays with the character before it, opening with the one
      // after; a run of punctuation that cannot be kept together breaks where it fell.
      size_t fell = cut;
      bool settled = false;
      // Each step moves the cut back one character until neither side breaks the rule. "你好！" with
      // two characters fitting is cut before ！, which may not start a line, so the cut moves from
      // byte 6 to 3 and the lines are "你" and "好！". The cut never reaches 0, as that would leave
      // an empty head and no progress.
      for (int guard = 0; guard < 4 && !settled; ++guard) {
        size_t before = prev_start(para, cut);
        settled = !closing_punct(decode(para, cut, nullptr)) && !opening_punct(decode(para, before, nullptr));
        if (!settled && before == 0) break;
        if (!settled) cut = before;
      }
      if (!settled) cut = fell;
      std::string head = para.substr(0, cut);
      while (!head.empty() && head.back() == ' ') head.pop_back();
      lines.push_back(head);
      para.erase(0, cut);
      // Spaces at the break are dropped on both sides, so a continued line does not start
      // indented.
      para.erase(0, para.find_first_not_of(' ') == std::string::npos ? para.size() : para.find_first_not_of(' '));
    }
    lines.push_back(para);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

bool ensure_ttf() {
  // A function static runs this once, even with several threads calling, and keeps a failure as
  // well: later calls return false without trying or reporting again.
  static bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    std::fprintf(stderr, "text: SDL_ttf failed to start: %s\n", TTF_GetError());
    return false;
  }();
  return ok;
}

std::string TextCache::default_font_path() {
  if (const char* f = std::getenv("LB_FONT"); f && *f) return f;
  return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

TextCache::TextCache(SDL_Renderer* renderer, std::string font_path, size_t capacity)
    : renderer_(renderer), font_path_(std::move(font_path)), capacity_(std::max<size_t>(capacity, 1)) {
  // The capacity is at least 1 because get evicts until the size is below it; with 0 that loop
  // would go on to an empty list.
  index_.reserve(capacity_ + 1);  // no rehash while it fills
  if (!ensure_ttf()) return;
  // Probe once so a missing font is reported a single time, not per string.
  if (TTF_Font* f = TTF_OpenFont(font_path_.c_str(), 16)) {
    TTF_CloseFont(f);
    font_ok_ = true;
  } else {
    std::fprintf(stderr, "text: cannot open the font %s (%s); texts will not be drawn\n", font_path_.c_str(),
                 TTF_GetError());
  }
}

TextCache::~TextCache() {
  // The textures belong to the renderer, so the cache must be destroyed before it. What is left in
  // ahead_ is freed by its own destructor.
  for (auto& e : entries_)
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
  for (auto& [px, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextCache::open_font(const std::string& path, int px) {
  TTF_Font* f = TTF_OpenFont(path.c_str(), px);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  return f;
}

TTF_Font* TextCache::font(int px) {
  if (!font_ok_) return nullptr;
  px = std::clamp(px, kMinPx, kMaxPx);
  if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
  // Sizes come from layouts and zoom levels, so they are few; drop the largest first
  // if a resize sweep ever runs through many.
  if (fonts_.size() >= kMaxFonts) {
    // The map is ordered by size, so its last entry is the largest. Closing it means that a font
    // pointer from an earlier call must not be kept across this one.
    auto last = std::prev(fonts_.end());
    TTF_CloseFont(last->second);
    fonts_.erase(last);
  }
  TTF_Font* f = open_font(font_path_, px);
  // A failed open is not stored, so the next request for this size tries again.
  if (!f) return nullptr;
  fonts_[px] = f;
  return f;
}

bool TextCache::measure(const std::string& text, int px, int* w, int* h) {
  if (!font_ok_ || text.empty()) return false;
  // The hash picks one of the kMeasured slots; a different text landing there simply replaces it.
  // The full text and size are compared below, so a shared slot costs a new measurement, not a
  // wrong answer.
  const size_t at = (std::hash<std::string_view>{}(text) ^ size_t(px) * 0x9E3779B97F4A7C15u) % kMeasured;
  Measured& m = measured_[at];
  if (m.px != px || m.text != text) {
    // Sizes made ahead stay in their list after use, so they still answer once the slot has been
    // overwritten, until drop_ahead or another take.
    auto made = std::find_if(ahead_.sizes_.begin(), ahead_.sizes_.end(),
                             [&](const TextsAhead::Size& z) { return z.px == px && z.text == text; });
    if (made != ahead_.sizes_.end()) {
      m.ok = made->ok, m.w = made->w, m.h = made->h;
    } else {
      TTF_Font* f = font(px);
      if (!f) return false;
      m.ok = TTF_SizeUTF8(f, text.c_str(), &m.w, &m.h) == 0;
    }
    // Noted even when the answer was made ahead; otherwise a start served by such a batch would
    // remember nothing for the next one. The size goes in unclamped because the search above
    // compares it as asked.
    note(text, Asked{px, 0, 0, TextAlign::Left}, true);
    m.text.assign(text);
    m.px = px;
  }
  // As TTF_SizeUTF8 leaves them on failure, the sizes are given only on success.
  if (m.ok) *w = m.w, *h = m.h;
  return m.ok;
}

SDL_Surface* TextCache::render_lines(TTF_Font* f, const std::string& text, int wrap_px, TextAlign align,
                                     int outline_px) {
  if (wrap_px <= 0 && text.find('\n') == std::string::npos) {
    // One line (a world text): rendered as it stands, with no lines made.
    SDL_Surface* fill = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!fill) return nullptr;
    SDL_Surface* rim = nullptr;
    if (outline_px > 0) {
      // The outline is a setting of the shared font, so it goes back to 0 at once; otherwise later
      // measurements and fills would come out with it.
      TTF_SetFontOutline(f, outline_px);
      rim = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{0, 0, 0, 255});
      TTF_SetFontOutline(f, 0);
    }
    // The rim reaches outline_px beyond the glyphs on each side: a fill 40 wide with an outline of
    // 2 needs 44, and is placed at (2, 2) over the rim.
    const int width = fill->w + 2 * outline_px;
    SDL_Surface* out = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, TTF_FontLineSkip(f) + 2 * outline_px, 32,
                                                                  SDL_PIXELFORMAT_ARGB8888)
                                 : nullptr;
    if (out) {
      if (rim) {
        SDL_Rect r{0, 0, rim->w, rim->h};
        SDL_SetSurfaceBlendMode(rim, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(rim, nullptr, out, &r);
      }
      // Without a rim the pixels are copied, alpha included. Blending them onto the transparent
      // surface would darken the white of partly covered edge pixels.
      SDL_SetSurfaceBlendMode(fill, rim ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_Rect r{outline_px, outline_px, fill->w, fill->h};
      SDL_BlitSurface(fill, nullptr, out, &r);
    }
    SDL_FreeSurface(fill);
    if (rim) SDL_FreeSurface(rim);
    return out;
  }
  std::vector<std::string> lines = wrap_lines(text, wrap_px > 0, [&](const std::string& para) {
    int extent = 0, count = 0;
    // If measuring fails, one character a line still lets the wrapping finish.
    if (TTF_MeasureUTF8(f, para.c_str(), wrap_px, &extent, &count) != 0) return size_t(1);
    return static_cast<size_t>(std::max(count, 1));
  });

  const SDL_Color white{255, 255, 255, 255}, black{0, 0, 0, 255};
  int skip = TTF_FontLineSkip(f);
  struct Line {
    SDL_Surface* fill = nullptr;
    SDL_Surface* rim = nullptr;
  };
  std::vector<Line> rendered(lines.size());
  int width = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // An empty line has no surfaces but keeps its index, and so its height in the result.
    if (lines[i].empty()) continue;
    rendered[i].fill = TTF_RenderUTF8_Blended(f, lines[i].c_str(), white);
    if (outline_px > 0) {
      TTF_SetFontOutline(f, outline_px);
      rendered[i].rim = TTF_RenderUTF8_Blended(f, lines[i].c_str(), black);
      TTF_SetFontOutline(f, 0);
    }
    if (rendered[i].fill) width = std::max(width, rendered[i].fill->w + 2 * outline_px);
  }
  SDL_Surface* out = nullptr;
  if (width > 0) {
    // Three lines with a skip of 20 and an outline of 2 make 3 * 20 + 4 = 64 rows.
    int height = skip * static_cast<int>(lines.size()) + 2 * outline_px;
    out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  }
  // Runs even when no target surface was made, since the line surfaces are freed here.
  for (size_t i = 0; i < rendered.size(); ++i) {
    Line& l = rendered[i];
    if (out && l.fill) {
      int lw = l.fill->w + 2 * outline_px;
      // The rim's width counts in the alignment: centred in 100, a 40 wide fill with an outline of
      // 2 has lw 44, so its rim starts at 28 and the fill at 30.
      int x = align == TextAlign::Left ? 0 : align == TextAlign::Center ? (width - lw) / 2 : width - lw;
      int y = static_cast<int>(i) * skip;
      if (l.rim) {
        SDL_Rect r{x, y, l.rim->w, l.rim->h};
        SDL_SetSurfaceBlendMode(l.rim, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(l.rim, nullptr, out, &r);
        SDL_SetSurfaceBlendMode(l.fill, SDL_BLENDMODE_BLEND);
      } else {
        // Lines never overlap: copy the glyph coverage as it is.
        SDL_SetSurfaceBlendMode(l.fill, SDL_BLENDMODE_NONE);
      }
      SDL_Rect r{x + outline_px, y + outline_px, l.fill->w, l.fill->h};
      SDL_BlitSurface(l.fill, nullptr, out, &r);
    }
    if (l.fill) SDL_FreeSurface(l.fill);
    if (l.rim) SDL_FreeSurface(l.rim);
  }
  return out;
}

TextCache::Asked TextCache::asked(int px, int wrap_px, TextAlign align, int outline_px) {
  // Clamping comes before the key is built, so requests that would look the same share one entry,
  // such as wrap widths of -5 and 0.
  return {std::clamp(px, kMinPx, kMaxPx), std::max(wrap_px, 0), std::clamp(outline_px, 0, 8), align};
}

// The text, a 0 byte, then the four numbers' bytes: one key a string and its look.
void TextCache::build_key(std::string& key, const std::string& text, const Asked& a) {
  const int tail[4] = {a.px, a.wrap_px, int(a.align), a.outline_px};
  key.assign(text);
  key += '\0';
  key.append(reinterpret_cast<const char*>(tail), sizeof tail);
}

TextCache::Entries::iterator* TextCache::cached() {
  auto it = index_.find(std::string_view(key_));
  if (it == index_.end()) return nullptr;
  // splice relinks the node without moving it, so the iterator in index_ and the view of the
  // entry's key both stay valid.
  entries_.splice(entries_.begin(), entries_, it->second);
  return &it->second;
}

bool TextCache::find(const std::string& text, int px, int wrap_px, TextAlign align, int outline_px,
                     const TextTexture** out) {
  *out = nullptr;
  // True with a null result means there is nothing to render, so get returns at once.
  if (text.empty() || !font_ok_) return true;
  // The key is built in a kept buffer: a text drawn every frame makes no string.
  build_key(key_, text, asked(px, wrap_px, align, outline_px));
  Entries::iterator* e = cached();
  // key_ is left holding this text's key, which get relies on after a miss.
  if (!e) return false;
  *out = (*e)->tex.texture ? &(*e)->tex : nullptr;
  return true;
}

const TextTexture* TextCache::get(const std::string& text, int px, int wrap_px, TextAlign align, int outline_px) {
  const TextTexture* found = nullptr;
  if (find(text, px, wrap_px, align, outline_px, &found)) return found;
  // key_ is this text's now.
  const Asked a = asked(px, wrap_px, align, outline_px);
  TTF_Font* f = font(a.px);
  if (!f) return nullptr;
  TextTexture tex;
  SDL_Surface* s = nullptr;
  // Erasing the map's entry passes the surface to this function, which frees it below; left in the
  // map it would be freed twice.
  if (auto made = ahead_.surfaces_.find(key_); made != ahead_.surfaces_.end()) {
    s = made->second;
    ahead_.surfaces_.erase(made);
  } else {
    s = render_lines(f, text, a.wrap_px, a.align, a.outline_px);
  }
  note(text, a, false);
  if (s) {
    tex.texture = SDL_CreateTextureFromSurface(renderer_, s);
    tex.w = s->w;
    tex.h = s->h;
    SDL_FreeSurface(s);
    if (tex.texture) SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
  }
  // Room is made before the insertion, which is why a pointer from an earlier get may dangle
  // afterwards.
  while (entries_.size() >= capacity_) {
    Entry& old = entries_.back();
    if (old.tex.texture) SDL_DestroyTexture(old.tex.texture);
    // The index goes first, as its key is a view into the entry that pop_back destroys.
    index_.erase(std::string_view(old.key));
    entries_.pop_back();
  }
  // A string that renders to nothing (only spaces) is cached too, so it is not retried each frame.
  entries_.push_front({Key(key_.data(), key_.size()), tex});
  // The view must be of the key stored in the list node: key_ is overwritten by the next lookup.
  index_.emplace(std::string_view(entries_.front().key), entries_.begin());
  return tex.texture ? &entries_.front().tex : nullptr;
}

void TextCache::note(const std::string& text, const Asked& a, bool measure) {
  // The cap also bounds the linear search for duplicates below. A get and a measure of the same
  // text count as different asks.
  if (!remembering_ || remembered_.size() >= kRemembered) return;
  TextAsk ask{text, a.px, a.wrap_px, a.outline_px, a.align, measure};
  if (std::find(remembered_.begin(), remembered_.end(), ask) == remembered_.end()) remembered_.push_back(std::move(ask));
}

void TextCache::take(TextsAhead ahead) {
  for (auto& [px, f] : ahead.fonts_) {
    // A font moves over only if this cache works, has room and lacks that size; the others are
    // closed here.
    if (font_ok_ && fonts_.size() < kMaxFonts && fonts_.emplace(px, f).second) continue;
    TTF_CloseFont(f);
  }
  // Each font is now either owned by fonts_ or closed, so the map is emptied before the move;
  // otherwise clearing ahead_ later would close them again.
  ahead.fonts_.clear();
  ahead_ = std::move(ahead);
}

void TextCache::drop_ahead() { ahead_.clear(); }

TextsAhead TextCache::make_ahead(const std::string& font_path, std::vector<TextAsk> asks) {
  TextsAhead made;
  if (asks.size() > kRemembered) asks.resize(kRemembered);
  made.asks_ = std::move(asks);
  if (!ensure_ttf()) return made;
  std::string key;
  for (const TextAsk& ask : made.asks_) {
    if (ask.text.empty()) continue;
    const Asked a = asked(ask.px, ask.wrap_px, ask.align, ask.outline_px);
    // The null placeholder records that this size was tried, so a font that will not open is
    // attempted once, not for each ask.
    auto [at, fresh] = made.fonts_.emplace(a.px, nullptr);
    if (fresh) at->second = open_font(font_path, a.px);
    TTF_Font* f = at->second;
    if (!f) continue;
    if (ask.measure) {
      // Stored under the size as asked, not the clamped one, because measure looks it up that way.
      TextsAhead::Size z{ask.text, ask.px};
      z.ok = TTF_SizeUTF8(f, ask.text.c_str(), &z.w, &z.h) == 0;
      made.sizes_.push_back(std::move(z));
      continue;
    }
    build_key(key, ask.text, a);
    // A second surface for the same key would not enter the map and nothing would free it, so
    // repeats are skipped before rendering.
    if (made.surfaces_.count(key)) continue;
    if (SDL_Surface* s = render_lines(f, ask.text, a.wrap_px, a.align, a.outline_px)) made.surfaces_.emplace(key, s);
  }
  // Placeholders of sizes that failed to open are removed, so the fonts handed on are all real
  // ones.
  for (auto it = made.fonts_.begin(); it != made.fonts_.end();) it = it->second ? std::next(it) : made.fonts_.erase(it);
  return made;
}

TextsAhead& TextsAhead::operator=(TextsAhead&& o) noexcept {
  if (this == &o) return *this;
  // What this object owned is released before the new pointers replace it.
  clear();
  asks_ = std::move(o.asks_);
  fonts_ = std::move(o.fonts_);
  surfaces_ = std::move(o.surfaces_);
  sizes_ = std::move(o.sizes_);
  // The source must end up without these pointers, since its destructor closes and frees whatever
  // its maps still hold.
  o.fonts_.clear();
  o.surfaces_.clear();
  return *this;
}

// asks_ is left alone, so the list can still be read after the fonts and surfaces are gone.
void TextsAhead::clear() {
  for (auto& [key, s] : surfaces_) SDL_FreeSurface(s);
  for (auto& [px, f] : fonts_) TTF_CloseFont(f);
  surfaces_.clear();
  fonts_.clear();
  sizes_.clear();
}

namespace {
constexpr char kAsksMagic[8] = {'L', 'B', 'A', 'S', 'K', 'S', '0', '1'};
constexpr size_t kAskTextMax = 4096;

// Numbers are written as they lie in memory, so the bytes are meant to be read back on a machine
// with the same byte order.
template <class T>
void put(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
bool take_from(std::string_view& in, T* v) {
  if (in.size() < sizeof *v) return false;
  // Copied rather than read through a cast pointer, because the fields follow each other unpadded
  // and may be unaligned.
  std::memcpy(v, in.data(), sizeof *v);
  in.remove_prefix(sizeof *v);
  return true;
}
}  // namespace

std::string encode_text_asks(const std::vector<TextAsk>& asks) {
  // The magic and a 4-byte count come first, then for each ask 18 bytes of fields and its text:
  // one ask for "Ab" makes 8 + 4 + 18 + 2 = 32 bytes.
  std::string out(kAsksMagic, sizeof kAsksMagic);
  const size_t n = std::min(asks.size(), TextCache::kRemembered);
  put(out, uint32_t(n));
  for (size_t i = 0; i < n; ++i) {
    const TextAsk& a = asks[i];
    // Text is cut to the longest length decode_text_asks accepts; a longer one would make it
    // refuse the whole list.
    const std::string_view text = std::string_view(a.text).substr(0, kAskTextMax);
    put(out, uint8_t(a.measure));
    put(out, uint8_t(a.align));
    put(out, int32_t(a.px));
    put(out, int32_t(a.wrap_px));
    put(out, int32_t(a.outline_px));
    put(out, uint32_t(text.size()));
    out.append(text);
  }
  return out;
}

std::vector<TextAsk> decode_text_asks(std::string_view in) {
  std::vector<TextAsk> asks;
  uint32_t n = 0;
  if (in.substr(0, sizeof kAsksMagic) != std::string_view(kAsksMagic, sizeof kAsksMagic)) return {};
  in.remove_prefix(sizeof kAsksMagic);
  if (!take_from(in, &n) || n > TextCache::kRemembered) return {};
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t measure = 0, align = 0;
    int32_t px = 0, wrap = 0, outline = 0;
    uint32_t len = 0;
    // The fields are read in the order they were written. The alignment is checked before it is
    // cast to the enum, and the length against the bytes that remain, so substr below takes
    // exactly len bytes.
    if (!take_from(in, &measure) || !take_from(in, &align) || !take_from(in, &px) || !take_from(in, &wrap) ||
        !take_from(in, &outline) || !take_from(in, &len) || measure > 1 || align > uint8_t(TextAlign::Right) ||
        len > kAskTextMax || len > in.size())
      return {};
    asks.push_back({std::string(in.substr(0, len)), px, wrap, outline, TextAlign(align), measure == 1});
    in.remove_prefix(len);
  }
  // Bytes left over mean that the count and the contents disagree, so the whole list is refused.
  if (!in.empty()) return {};
  return asks;
}

}  // namespace lb::desktop
