#pragma once
// Text for the desktop front end: SDL2_ttf with a CJK font (every string of the game
// is Chinese) and a bounded cache of rendered textures.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <list>
#include <map>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/block_pool.h"

namespace lb::desktop {

enum class TextAlign { Left, Center, Right };

// Splits text into lines: at its hard breaks, then wherever a line would pass the
// width. `fit(s)` says how many code points of s fit the width (at least one is
// taken). A Latin word or number stays whole when its line has a space to break at;
// a line never starts with closing punctuation (，。！？、）… and the like) nor ends
// with opening punctuation (（“《…): the character before goes down with it instead.
std::vector<std::string> wrap_lines(const std::string& text, bool wrap, const std::function<size_t(const std::string&)>& fit);

// A rendered string. Glyphs are white on transparent (with an optional black outline),
// so one texture serves every colour and fade through SDL_SetTextureColorMod/AlphaMod.
struct TextTexture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
};

// A text a cache was asked for that it did not hold: to render (get) or only to size
// (measure). A start remembers its first frame's, so the next one can make them early.
struct TextAsk {
  std::string text;
  int px = 0, wrap_px = 0, outline_px = 0;
  TextAlign align = TextAlign::Left;
  bool measure = false;
  bool operator==(const TextAsk&) const = default;
};
// A list of asks as bytes, and back: bytes that are short, damaged or of another version
// read as no list at all.
std::string encode_text_asks(const std::vector<TextAsk>& asks);
std::vector<TextAsk> decode_text_asks(std::string_view bytes);

// Texts made ahead of the cache that will draw them, on a thread of its own: the fonts
// opened for them, the surfaces rendered and the sizes measured, all as the cache would
// make them. FreeType's library is one for all fonts, so no font may open or close on any
// other thread while they are made: the maker is waited for before any cache is built.
class TextsAhead {
 public:
  TextsAhead() = default;
  TextsAhead(TextsAhead&& o) noexcept { *this = std::move(o); }
  TextsAhead& operator=(TextsAhead&& o) noexcept;
  ~TextsAhead() { clear(); }
  const std::vector<TextAsk>& asks() const { return asks_; }  // what they were made from
  size_t surfaces() const { return surfaces_.size(); }

 private:
  friend class TextCache;
  void clear();
  std::vector<TextAsk> asks_;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, SDL_Surface*> surfaces_;  // by the cache's key
  struct Size {
    std::string text;
    int px = 0, w = 0, h = 0;
    bool ok = false;
  };
  std::vector<Size> sizes_;
};

class TextCache {
 public:
  // The asks made (each once, in the order given, at most kRemembered), with fonts of
  // their own at `font_path`. Safe on any thread while no other font opens or closes.
  static TextsAhead make_ahead(const std::string& font_path, std::vector<TextAsk> asks);
  static constexpr size_t kRemembered = 128;

  // $LB_FONT when set, else Debian's WenQuanYi Micro Hei.
  static std::string default_font_path();

  explicit TextCache(SDL_Renderer* renderer, std::string font_path = default_font_path(), size_t capacity = 256);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False when the font file could not be opened (text is then skipped).
  bool ok() const { return font_ok_; }

  // The string at a pixel size. With wrap_px > 0, lines longer than that break between
  // characters (CJK has no spaces to break at); '\n' always breaks, lines aligned by
  // `align`. `outline_px` adds a black rim (world texts over a busy field).
  // Null for empty text or a missing font. The pointer stays valid until the next get.
  const TextTexture* get(const std::string& text, int px, int wrap_px = 0, TextAlign align = TextAlign::Left,
                         int outline_px = 0);
  // What get would return when that needs no new texture (`*out`, null as get's), so no kept
  // texture is freed: false when get would render the text.
  bool find(const std::string& text, int px, int wrap_px, TextAlign align, int outline_px, const TextTexture** out);

  // Size the text would take, without rendering it. The last few strings' sizes are kept:
  // a picture's words are measured in every frame it is drawn.
  bool measure(const std::string& text, int px, int* w, int* h);

  size_t size() const { return entries_.size(); }
  size_t capacity() const { return capacity_; }

  // Takes what was made ahead (its fonts join this cache's; a get or measure finds its
  // surface or size there before making one), and lets go of what is left of it.
  void take(TextsAhead ahead);
  void drop_ahead();
  size_t ahead_surfaces() const { return ahead_.surfaces(); }  // made ahead and not yet taken
  // While on, every get and measure this cache cannot answer from what it holds is kept
  // (each once, up to kRemembered): what a start's first frame asked for.
  void remember(bool on) { remembering_ = on; }
  const std::vector<TextAsk>& remembered() const { return remembered_; }

 private:
  // Entries, their keys and index nodes come from the block lists: a text first seen in a
  // battle under way (a floating word) takes the blocks an evicted one gave back.
  using Key = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;
  struct Entry {
    Key key;
    TextTexture tex;
  };
  using Entries = std::list<Entry, PoolAllocator<Entry>>;
  TTF_Font* font(int px);
  // get's arguments as they are cached (clamped), and the key built from them in key_.
  struct Asked {
    int px, wrap_px, outline_px;
    TextAlign align;
  };
  static Asked asked(int px, int wrap_px, TextAlign align, int outline_px);
  static void build_key(std::string& key, const std::string& text, const Asked& a);
  static TTF_Font* open_font(const std::string& path, int px);
  void note(const std::string& text, const Asked& a, bool measure);
  // The cached entry for key_ moved to the front, or null.
  Entries::iterator* cached();
  static SDL_Surface* render_lines(TTF_Font* f, const std::string& text, int wrap_px, TextAlign align,
                                   int outline_px);

  SDL_Renderer* renderer_;
  std::string font_path_;
  bool font_ok_ = false;
  size_t capacity_;
  Entries entries_;  // most recently used first
  // By the entry's own key (list nodes stay put).
  std::unordered_map<std::string_view, Entries::iterator, std::hash<std::string_view>, std::equal_to<std::string_view>,
                     PoolAllocator<std::pair<const std::string_view, Entries::iterator>>>
      index_;
  std::map<int, TTF_Font*> fonts_;
  std::string key_;  // get's key, built in place
  struct Measured {
    std::string text;
    int px = -1, w = 0, h = 0;
    bool ok = false;
  };
  static constexpr size_t kMeasured = 16;  // by the text's hash and size
  Measured measured_[kMeasured];
  TextsAhead ahead_;
  bool remembering_ = false;
  std::vector<TextAsk> remembered_;
};

// Initialises SDL_ttf once per process (TTF_Init is reference counted; we keep one).
bool ensure_ttf();

}  // namespace lb::desktop
