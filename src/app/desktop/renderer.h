#pragma once
// Draws a World with an SDL renderer: the main camera's view of sprites, armature
// slots and world texts in sorting order, then every canvas's widgets on top.
// Pictures are SVG files under content/pictures/, rasterised at the size they are
// drawn and kept per size; a picture without a file (or whose file fails) is drawn
// as its procedural placeholder (shape, colour, size, label).
//
// The game sees a fixed 16:9 view: in a window of another shape it is centred with
// bars on the sides that are left over (fit_view).
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/desktop/gl_batch.h"
#include "app/desktop/soft_quads.h"
#include "app/desktop/text.h"
#include "app/view.h"
#include "platform/armature_motion.h"
#include "platform/block_pool.h"
#include "platform/math.h"
#include "platform/render.h"

namespace lb {
class World;
class Widget;
class Dropdown;
class Text;
class Object;
class Armature;
class AnimPlayer;
class Camera;
class Component;
struct PictureInfo;
struct ArmatureDef;
struct PictureRef;
struct Rect;
}  // namespace lb

namespace lb::desktop {

class RasterCache;
class GlBatch;
using app::View;
using app::fit_view;

// How many times pictures were read and rasterised (all renderers), so tests can
// tell what a run drew from files.
struct ArtCounters {
  long files_read = 0;
  long rasterised = 0;  // counted when made a texture, wherever it was rasterised
  long stand_ins = 0;   // copies drawn from another size of their picture while theirs was made
  long made_ahead = 0;  // sizes drawn from pixels the worker made before they were first drawn
  long at_once = 0;     // sizes rasterised on the drawing thread, the frame waiting for them
  long waits = 0;       // copies not drawn while the worker made their picture's first size
};
ArtCounters art_counters();

// The smallest text drawn: 16 px in a view 720 pixels high, in proportion in others.
int min_text_px(const World& w);
// The pixel size a text widget is drawn at.
int text_px(const World& w, const Text& t);

class Renderer {
 public:
  // Draws with `sdl`, which it does not own; it must outlive this renderer.
  explicit Renderer(SDL_Renderer* sdl, std::string font_path = TextCache::default_font_path());
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to the main camera's background, draws the world, then the UI, at the
  // world's screen size. Does not present.
  void draw(World& w);
  // The same inside `view` of the whole target (sized as the world's screen), with
  // the rest of the target cleared to the bars' colour.
  void draw(World& w, const View& view);

  // Draws the plain way, for comparing looks: every SVG rasterised at the size it lands
  // (steps of 4%, nearest) and turned pictures copied by SDL itself, as the renderer did
  // before it kept one texture per step of 12% and drew turns as geometry.
  void set_plain_drawing(bool on) { plain_ = on; }

  // The surface a software `sdl` draws on (not owned; null: none), when it is not a window's:
  // turned and mirrored copies are then drawn straight into its pixels.
  void set_software_target(SDL_Surface* s) { soft_target_ = s; }
  // The threads the software renderer fills its quads on (see QuadQueue::set_threads).
  void set_software_threads(int n) { soft_queue_.set_threads(n); }

  // Rasterised SVGs are read from and written to `cache` (not owned; null: none).
  void set_raster_cache(RasterCache* cache) { raster_cache_ = cache; }

  // Exact drawing (the default, for screenshots and anything that reads the pixels back):
  // every copy is drawn from its picture rasterised at its own size step. Off (the game's
  // window): a copy at a size of an SVG not kept yet is drawn from the nearest kept size of
  // the same picture (the nearest larger, else the nearest smaller) while a worker thread
  // rasterises its own size, made a texture at the start of a later frame, so no frame waits
  // on the rasteriser. A picture with no kept size at all is rasterised at once in a scene's
  // first kOpeningFrames frames (the screen fills in whole); later (a shot first fired) its
  // copies are not drawn until the worker has made it, mostly by the next frame.
  void set_exact(bool on) { exact_ = on; }
  static constexpr uint64_t kOpeningFrames = 30;
  // Waits for every size queued so far and makes their textures: the next frame draws them
  // at their own sizes.
  void finish_pictures();
  // Sizes queued or being rasterised.
  size_t pictures_waiting() const;
  // The rasterised SVGs' textures are kept within this many bytes of pixels, the least
  // recently used going first.
  void set_art_budget(size_t bytes) { art_.budget = bytes; }

  // With SDL's "opengl" renderer, copies are drawn through a GL batch of our own (see
  // gl_batch.h) unless this is turned off (or plain drawing is on): then each is SDL's own copy.
  void set_gl_batch(bool on);
  // Whether copies go through the GL batch now.
  bool gl_batching() const { return gl_ && gl_on_ && !plain_; }
  // Copies the GL batch drew and the GL draw calls it made for them, since this renderer began.
  long gl_quads() const;
  long gl_draws() const;
  // Atlas pages made (0 for the software renderer), for tests.
  size_t atlas_pages() const { return pages_.size(); }

  TextCache& text() { return text_; }
  SDL_Renderer* sdl() const { return sdl_; }
  size_t shape_textures() const { return shapes_.size(); }
  size_t art_textures() const { return art_.size(); }

 private:
  // A texture's identity: what it shows (a picture, or a shape's number) and its size.
  struct TexKey {
    const void* what;
    int w, h, extra;
    bool operator==(const TexKey& o) const { return what == o.what && w == o.w && h == o.h && extra == o.extra; }
  };
  struct TexKeyHash {
    size_t operator()(const TexKey& k) const {
      size_t h = std::hash<const void*>{}(k.what);
      h ^= (size_t(uint32_t(k.w)) * 0x9E3779B1u) + (size_t(uint32_t(k.h)) << 20) + size_t(k.extra) + (h << 6) + (h >> 2);
      return h;
    }
  };
  struct Shape {
    TexKey key;
    SDL_Texture* texture;
    size_t bytes;
    SDL_Rect src{0, 0, 0, 0};  // its texels in an atlas page (w 0: the whole texture)
    int page = -1;             // the atlas page holding it, or -1: a texture of its own
    // The software renderer's: where the texture's texels are not clear, made from its pixels
    // when kept and freed with it (the texture's user data points here).
    std::unique_ptr<TexelOutline> outline;
    uint64_t used = 0;  // the last frame it was found in (its cache's `frame`)
    GlBatch::Texels gl;  // its texels as the GL batch draws them, once found (name 0: not yet)
  };
  // A texture that many small rasterised SVGs share, packed in shelves (rows of the height of
  // their tallest), so the copies of a crowd draw from a few textures: a run of them is one
  // draw of the GL batch. Each entry keeps a border of its own edge texels, so linear filtering at
  // its edges reads what it would read from a texture of its own (clamped to the edge).
  struct AtlasPage {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, shelf_h = 0;  // where the next entry goes
    int live = 0;                   // entries kept in it
    uint64_t used = 0;              // the last frame it was drawn from
  };
  struct TextureMemo;
  class Rasteriser;
  // Textures kept by key, the most recently used first, within `budget` bytes of pixels.
  struct TextureCache {
    explicit TextureCache(size_t budget_bytes) : budget(budget_bytes) {}
    TextureCache(const TextureCache&) = delete;
    size_t budget, bytes = 0;
    bool outlined = false;  // textures it keeps that the software renderer reads get their outline
    uint64_t evictions = 0;
    // Entries, index nodes and size lists from the block lists: a size made in a steady frame
    // takes the blocks an evicted or replaced one gave back.
    using ShapeList = std::list<Shape, PoolAllocator<Shape>>;
    using Where = ShapeList::iterator;
    ShapeList list;
    std::unordered_map<TexKey, Where, TexKeyHash, std::equal_to<TexKey>, PoolAllocator<std::pair<const TexKey, Where>>>
        index;
    // Each picture's (or shape's) kept sizes, for drawing from another size.
    using Sizes = std::vector<Where, PoolAllocator<Where>>;
    std::unordered_map<const void*, Sizes, std::hash<const void*>, std::equal_to<const void*>,
                       PoolAllocator<std::pair<const void* const, Sizes>>>
        sizes;
    std::vector<AtlasPage>* pages = nullptr;  // the atlas its entries with a page live in
    // The frame being drawn (null: none): an entry found is moved to the front once a frame,
    // so entries not drawn in a frame stay behind those drawn in it, the first to go.
    const uint64_t* frame = nullptr;
    // The entry found or put last (end: none, or it was freed).
    Where last = list.end();
    // `it` found: it is `last`, and at the front unless it was already found this frame.
    // Inline for an entry already found in this frame, the most of a crowd's copies.
    void touch(Where it) {
      last = it;
      if (frame && it->used == *frame) return;
      touch_first(it);
    }
    void touch_first(Where it);  // its first in this frame: moved to the front
    SDL_Texture* find(const TexKey& key);
    // The kept texture of `what` nearest w x h: the smallest that covers both sides, else the
    // closest in the ratio of its sides to them; null when none is kept.
    SDL_Texture* nearest(const void* what, int w, int h);
    bool keeps(const void* what) const { return sizes.count(what) != 0; }
    // The memo's texture when it is of size w x h and still kept (made the most recent), or the
    // size it held before (then the first again). Inline: every straight copy of a crowd's parts
    // asks it.
    inline SDL_Texture* recall(TextureMemo& m, int w, int h);
    SDL_Texture* recall_before(TextureMemo& m, int w, int h);
    // After a find or put of `t` (which leaves it `last`), the memo points at it.
    void remember(TextureMemo& m, int w, int h, SDL_Texture* t);
    // Entries evicted, the least recently used first, until `b` more bytes fit the budget.
    void make_room(size_t b);
    // One entry freed: its texture destroyed, or its place in its page given up.
    void drop(Where it);
    void put(const TexKey& key, SDL_Texture* t, int w, int h, SDL_Rect src = {0, 0, 0, 0}, int page = -1);
    // Every entry of an atlas page evicted, the page emptied.
    void evict_page(int page);
    size_t size() const { return list.size(); }
    ~TextureCache();
  };
  // The texture a picture was last drawn with, at its rounded size: the next copy at that
  // size takes it without building a key. `evictions` is its cache's count when it was
  // found; any eviction since may have freed it, so the memo is then found again.
  struct TextureMemo {
    int w = -1, h = -1;
    uint64_t evictions = 0;
    TextureCache::Where where;
    // The size held before the last (a part that units of one kind draw at two sizes in turn).
    int before_w = -1, before_h = -1;
    uint64_t before_evictions = 0;
    TextureCache::Where before_where;
  };
  // What drawing keeps of one picture of the content.
  struct PictureDraw {
    const PictureInfo* info = nullptr;
    bool file_only = false;  // drawn from its file alone (no words over it): it may take the straight way
    TextureMemo art, shape;
    float art_w_px = -1, art_h_px = -1;  // the last size its file was drawn at, and that size's steps
    int art_qw = 0, art_qh = 0;
    // The size before that and its steps (units of one kind drawn at two sizes in turn).
    float before_w_px = -1, before_h_px = -1;
    int before_qw = 0, before_qh = 0;
    // The picture's pivot as the copy's box takes it (see copy_at), from its left and top, by
    // the copy's mirrors (bit 0 left-right, bit 1 up-down).
    Vec2 pivot_at[4];
  };
  // An armature's slots in drawing order, and the picture of each display, found once.
  // A kind's lists, the picture entries and the files' entries come from the block lists, and
  // the files' bytes from kept chunks: a kind first seen in a battle under way (a shot first
  // fired) seldom meets the heap.
  template <class T>
  using Pooled = std::vector<T, PoolAllocator<T>>;
  // A slot in drawing order with the pictures of its displays (in `displays`' lists), packed
  // so the slot loop reads one entry a slot.
  struct OrderedSlot {
    int slot, count;
    PictureDraw* const* display;
  };
  struct ArmaturePictures {
    Pooled<OrderedSlot> order;
    Pooled<Pooled<PictureDraw*>> displays;
    bool asked_ahead = false;  // its displays not shown queued for the worker (ask_ahead)
  };
  // A picture's file as read once: SVG text to rasterise at each size, or a bitmap.
  struct ArtFile {
    bool ok = false;
    bool svg = false;
    std::string_view bytes;  // in bytes_ (an SVG's)
    SDL_Texture* bitmap = nullptr;
  };
  // Chunks that files' bytes are read into, kept for the renderer's life.
  class Chunks {
   public:
    Chunks() { chunks_.reserve(64); }
    char* take(size_t n);

   private:
    static constexpr size_t kChunk = 1u << 20;
    std::vector<std::unique_ptr<char[]>> chunks_;
    size_t used_ = 0, size_ = 0;  // in the last chunk
  };
  using PooledName = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;
  struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a < b; }
  };
  struct PictureTexture {
    SDL_Texture* texture = nullptr;
    bool from_file = false;
  };
  // The entry the art cache found last (its `last`) when it holds `t` in an atlas page: its
  // texels there (the page marked drawn this frame); w 0 otherwise.
  SDL_Rect art_src(SDL_Texture* t);
  // `s`'s pixels put in an atlas page, room made if none has it; false when it is too large
  // for one (or the renderer keeps none), and it gets a texture of its own.
  bool place_in_atlas(SDL_Surface* s, SDL_Rect& src, int& page);
  bool fits_atlas(const SDL_Surface* s) const;
  // The sizes rasterised during the last frame moved into atlas pages, their own textures freed.
  void move_to_atlas();
  // Where and how a picture lands on screen.
  struct Placement {
    Vec2 pivot;         // screen pixels
    float w = 0, h = 0;  // pixels, unsigned
    float angle = 0;    // screen degrees, clockwise
    bool mirror_x = false, mirror_y = false;
  };

  const PictureInfo* picture_of(const World& w, const PictureRef& ref) const;
  SDL_Texture* shape_texture(const std::string& shape, int w, int h, bool rim);
  ArmaturePictures& armature_pictures(const World& w, const ArmatureDef& def);
  void ask_ahead(const World& w, ArmaturePictures& pics, const AnimPlayer& pl, Vec3 sc, float ppu);
  Rasteriser& rasteriser();  // started at the first size it is given
  const ArtFile& art_file(const World& w, const PictureInfo& p);
  SDL_Texture* file_texture(const World& w, const PictureInfo& p, float w_px, float h_px);
  // A rasterised SVG made a kept texture (the surface freed); null when `s` is.
  SDL_Texture* keep_art(const TexKey& key, SDL_Surface* s);
  PictureTexture picture_texture(const World& w, const PictureInfo& p, float w_px, float h_px, bool rim);
  // The same through the picture's memos: a copy at the size of the last one builds no key.
  PictureTexture picture_texture(const World& w, PictureDraw& d, float w_px, float h_px, bool rim);
  PictureDraw& picture_draw(const PictureInfo& p);
  [[gnu::noinline]] PictureDraw& picture_draw_in_map(const PictureInfo& p);
  // A size not kept of an SVG with other sizes kept: the nearest of those, its own size queued
  // for the worker. Null when the picture has no size kept (it is then rasterised at once).
  SDL_Texture* stand_in(const PictureInfo& p, const ArtFile& f, int qw, int qh);
  // Textures of the pictures the worker has finished, and the queue's sizes no longer wanted
  // (not drawn in the last frame, or their picture evicted) dropped.
  void take_rasterised();

  // Colour channels above 1 brighten: a normal pass with the colour clamped to 1,
  // then an additive pass with what is left over.
  void blit(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle, const SDL_FPoint* center,
            SDL_RendererFlip flip, Color c);
  // Hands the queued quads to SDL; before any other drawing call and any texture made or freed.
  void flush_batch();
  // Ends the run of quads of one texture: the software renderer's join soft_queue_, drawn
  // with the runs after them at the next flush_batch.
  void end_batch();
  // The software renderer's queued quads drawn into its target's pixels; false when the
  // target or the texture cannot be read in place (SDL then draws them).
  bool draw_batch_in_place();
  // Whether draw_batch_in_place can read `t` (and has a target to draw on).
  bool readable_in_place(SDL_Texture* t) const;
  // A texture of a surface's pixels; the software renderer's are streaming ARGB8888, so
  // draw_batch_in_place can read them.
  SDL_Texture* texture_from(SDL_Surface* s);
  void fill(const SDL_FRect& r, Color c);
  // A copy's box on screen, its pivot in the box and its flips.
  struct CopyAt {
    SDL_FRect dst;
    SDL_FPoint center;
    SDL_RendererFlip flip;
  };
  // A copy's Placement in vector registers (see GlBatch::F4), for the straight way: its pivot
  // on screen and its size in lanes 0 and 1, its mirrors in bits (0 left-right, 1 up-down).
  using F4 = GlBatch::F4;
  struct QuadAt {
    F4 pivot, size;
    float angle = 0;
    int mirror = 0;
    static QuadAt of(const Placement& at);
    Placement placement() const;
  };
  static bool shown(const Placement& at, Color c, int sw, int sh);
  // shown for a copy whose colour shows, the screen's sides in lanes 0 and 1.
  static bool on_screen(const QuadAt& at, F4 screen);
  static CopyAt copy_at(const PictureDraw& d, const Placement& at);
  // `c` tints the picture; a placeholder also takes the picture's own colour.
  void draw_picture(const World& w, PictureDraw& d, const Placement& at, Color c);
  // draw_picture's own way for the common copy, with the GL batch on: a picture without words
  // drawn from its file at the size its memo holds. False when that does not hold, and
  // draw_picture draws it.
  bool draw_art_quad(int sw, int sh, PictureDraw& d, const Placement& at, Color c);
  bool kept_size_quad(PictureDraw& d, const QuadAt& at, const GlBatch::Turn& turn, Color c, uint32_t mul, uint32_t add);
  // kept_size_quad's way for a texture the batch cannot draw (SDL draws it).
  void kept_size_blit(SDL_Texture* t, const Shape& e, const PictureDraw& d, const Placement& at, Color c);
  // The GL batch's colour bytes for `c`, as add_quad takes them (an armature's parts share
  // theirs: the last are kept in gl_mul_ and gl_add_).
  struct GlBytes {
    uint32_t mul = 0, add = 0;
  };
  GlBytes gl_colour(Color c);
  void gl_colour_new(Color c);  // gl_colour's bytes for a colour other than the last
  void draw_label(const std::string& label, Vec2 center, float w, float h, float angle, Color fill_color);
  // A picture's own words, centred on `center`, for a picture drawn w x h pixels.
  void draw_picture_text(const PictureInfo& p, Vec2 center, float w, float h, float angle, float alpha);
  // The smallest text drawn: 16 px in a view 720 pixels high, in proportion in others.
  int min_text_px() const;
  void draw_text(const std::string& s, int px, const Rect& r, TextAlign align, Color c, bool wrap = true);
  const TextTexture* text_texture(const std::string& s, int px, int wrap_px, TextAlign align, int outline_px);
  // A plain widget box: the rounded placeholder rectangle.
  void draw_box(const Rect& r, Color c);

  void draw_world(World& w);
  void draw_armature(World& w, const Armature& a, const Camera::ScreenMap& to_screen);
  void draw_ui(World& w);
  void clip_to_view();
  void draw_widget(World& w, Widget& widget);
  void draw_dropdown_list(World& w, const Dropdown& d);

  SDL_Renderer* sdl_;
  TextCache text_;
  TextureCache shapes_{16u << 20};
  std::vector<AtlasPage> pages_;          // the art cache's atlas (GL only)
  std::vector<Uint32> atlas_scratch_;     // an entry's texels with their border
  bool atlas_ = false;                    // small rasterised SVGs kept in atlas pages
  // Rasterised while a frame was being drawn: given a texture of their own, and moved into a
  // page at the start of the next frame, with their pixels kept till then. Writing a page a
  // frame is drawing from would make the driver finish the frame's queued drawing first.
  struct AtlasWaiting {
    TexKey key;
    SDL_Surface* pixels;
  };
  std::vector<AtlasWaiting> atlas_waiting_;
  // Sizes the worker made ahead (see ask_ahead), as pixels, the oldest first, until drawn.
  struct Ready {
    TexKey key;
    SDL_Surface* pixels;
    size_t bytes;
  };
  static constexpr size_t kReadyMax = 512, kReadyBytes = 16u << 20;
  std::vector<Ready> ready_;
  size_t ready_bytes_ = 0;
  void keep_ready(const TexKey& key, SDL_Surface* s);
  bool is_ready(const TexKey& key) const;
  // The pixels made ahead for `key`, handed over (null: none).
  SDL_Surface* take_ready(const TexKey& key);
  bool drawing_ = false;                  // inside draw(), past its start
  // The scene being drawn, and the frame it was first drawn in (see set_exact).
  const World* scene_world_ = nullptr;
  uint64_t scene_loads_ = 0, scene_from_ = 0;
  bool opening() const { return frame_ - scene_from_ < kOpeningFrames; }
  TextureCache art_{64u << 20};           // rasterised SVGs by picture and size
  RasterCache* raster_cache_ = nullptr;   // rasterised SVGs kept between runs
  std::unique_ptr<Rasteriser> rasteriser_;  // started with the first size it is given
  bool exact_ = true;
  uint64_t frame_ = 0;                    // frames drawn
  std::map<PooledName, ArtFile, NameLess, PoolAllocator<std::pair<const PooledName, ArtFile>>> files_;  // by picture name
  Chunks bytes_;
  std::string path_scratch_;              // art_file's
  std::unordered_map<const ArmatureDef*, ArmaturePictures, std::hash<const ArmatureDef*>, std::equal_to<const ArmatureDef*>,
                     PoolAllocator<std::pair<const ArmatureDef* const, ArmaturePictures>>>
      armature_pictures_;
  // Entries found lately, each in one of 2^Bits places picked by its key's address: a look-up
  // in the map behind spared for most (the maps' entries stay put).
  template <class Key, class Value, int Bits>
  struct SeenByAddress {
    struct Place {
      const Key* key = nullptr;
      Value* value = nullptr;
    };
    Place places[1 << Bits];
    Place& at(const Key* k) { return places[(uint64_t(reinterpret_cast<uintptr_t>(k)) * 0x9E3779B97F4A7C15u) >> (64 - Bits)]; }
  };
  SeenByAddress<ArmatureDef, ArmaturePictures, 6> kinds_seen_;  // by the kind's definition
  SeenByAddress<PictureInfo, PictureDraw, 8> draws_seen_;       // the pictures' draw entries
  std::unordered_map<const PictureInfo*, PictureDraw, std::hash<const PictureInfo*>, std::equal_to<const PictureInfo*>,
                     PoolAllocator<std::pair<const PictureInfo* const, PictureDraw>>>
      picture_draws_;  // nodes stay put
  PoseMemo posed_;                        // this frame's armature poses
  std::span<const SlotPose> poses_;       // the armature being drawn's, from `posed_`
  std::vector<Widget*> widgets_;          // draw_ui's scratch
  // Sorted by (order, inner order) packed in one word, then creation order and kind in another.
  struct SortItem {
    uint64_t orders, created;
    Component* c;
    int kind;  // 0 sprite, 1 world text, 2 armature
  };
  std::vector<SortItem> items_;           // draw_world's scratch
  // An item's place in items_ and its sorting key (the orders and creation packed in one word).
  struct SortKey {
    uint64_t key;
    uint32_t at;
    uint32_t slot;  // rank_orders' note: its orders' slot in the table
  };
  // draw_world's lists, used as room (their sizes only grow): the keys, the items and the
  // sort's scratch, as long as each other.
  std::vector<SortKey> sort_keys_;
  std::vector<SortKey> sort_scratch_;
  [[gnu::noinline]] uint32_t grow_sort_room();
  // The n keys sorted (`scratch` has room for n).
  static void sort_by_key(SortKey* keys, size_t n, SortKey* scratch, int from_byte = 0);
  // The same for keys that come in runs each rising in creation order (the gather's kinds),
  // written to `out` (room for them all): the runs merged by creation, then sorted by the orders
  // alone. `ends`: each run's end. The keys' `slot` is written.
  static constexpr int kMaxRuns = 3;
  static void sort_runs_by_key(SortKey* keys, SortKey* out, const size_t* ends, int runs);
  // Each of the keys' orders (their top 32 bits) ranked among the few values they take: a key's
  // `slot` names its value, `first[slot]` that value's first place among the keys sorted by
  // orders; false when they take more than kMaxOrders values.
  static constexpr int kOrderSlots = 256, kMaxOrders = 128;
  static bool rank_orders(SortKey* keys, size_t n, uint32_t* first);
  SDL_Texture* batch_texture_ = nullptr;  // the queued quads' texture and blend mode
  SDL_BlendMode batch_mode_ = SDL_BLENDMODE_BLEND;
  // One copy handed to SDL at once, its texture's modes set first.
  void copy_now(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle, const SDL_FPoint* center,
                SDL_RendererFlip flip, Color c, SDL_BlendMode mode);
  std::vector<SDL_Vertex> batch_vertices_;
  std::vector<int> batch_indices_;
  std::vector<SDL_Color> batch_flashes_;  // a queued quad's flash colour added over it (alpha 0: none)
  bool batch_flashing_ = false;           // whether any queued quad flashes
  bool software_ = false;                 // SDL's software renderer: rotations drawn as geometry
  bool plain_ = false;
  std::unique_ptr<GlBatch> gl_;           // null: not SDL's GL renderer, or no shaders there
  Color gl_color_{-1, -1, -1, -1};        // the last colour queued in the GL batch, as its bytes
  SDL_Color gl_mul_{}, gl_add_{};
  bool gl_on_ = true;
  SDL_Surface* soft_target_ = nullptr;    // set_software_target's
  QuadQueue soft_queue_;                  // the runs draw_batch_in_place took, not drawn yet
  View view_;                             // the view being drawn, in the target's pixels
};

inline SDL_Texture* Renderer::TextureCache::recall(TextureMemo& m, int w, int h) {
  if (m.w != w || m.h != h || m.evictions != evictions || w <= 0) [[unlikely]]
    return recall_before(m, w, h);
  touch(m.where);
  return m.where->texture;
}

// One frame of the world drawn offscreen with SDL's software renderer at the
// world's screen size, without any window. The caller frees the surface; null on failure.
SDL_Surface* render_offscreen(World& w);
// The same for a window of the given size: the world's screen becomes the fitted
// view and the surface is the whole window, bars included.
SDL_Surface* render_offscreen(World& w, int window_w, int window_h);
// render_offscreen written as a PNG; false (with a line on stderr) on failure. A window
// size of 0 takes the world's screen size.
bool save_screenshot(World& w, const std::string& file, int window_w = 0, int window_h = 0);
// Writes what `r` has drawn so far (before present) as a PNG.
bool save_renderer_png(SDL_Renderer* r, const std::string& file);

}  // namespace lb::desktop
