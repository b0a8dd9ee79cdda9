#include "app/desktop/renderer.h"

#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "app/desktop/gl_batch.h"
#include "app/desktop/raster_cache.h"
#include "app/desktop/soft_quads.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb::desktop {

namespace {

constexpr int kMaxTexturePx = 2048;
// The atlas: pages of this side, holding rasterised SVGs of at most kAtlasEntryPx a side
// (a body part, a shot, a card's picture), at most kAtlasPages of them (16 MB each).
constexpr int kAtlasPx = 2048, kAtlasEntryPx = 256, kAtlasPages = 3;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Rounded half away from zero as lround does: the float plus a half is exact in a double,
// and truncation is the floor of a positive value; without lround's call, four per copy.
Uint8 to_byte(float v) { return static_cast<Uint8>(static_cast<int>(double(clamp01(v) * 255.0f) + 0.5)); }

// Placeholder textures are made at the size they are drawn; sizes are rounded to
// steps of about 4% above 64 px so a sprite that scales up and down reuses a few.
int quantize_px(float px) {
  if (!(px > 0)) return 0;
  if (px <= 64) return std::max(1, static_cast<int>(std::lround(px)));
  const float step = std::log(1.04f);
  float q = std::exp(std::round(std::log(px) / step) * step);
  return std::min(kMaxTexturePx, static_cast<int>(std::lround(q)));
}

// SVG pictures are rasterised at the size they land, rounded up to steps of about 12%:
// a part that an animation scales by a few percent keeps one texture, drawn a little
// smaller, instead of a new rasterisation at each size it passes through.
int art_px(float px) {
  if (!(px > 0)) return 0;
  if (px <= 16) return std::max(1, static_cast<int>(std::ceil(px)));
  const float step = std::log(1.12f);
  float q = std::exp(std::ceil(std::log(px) / step - 1e-4f) * step);
  return std::min(kMaxTexturePx, static_cast<int>(std::ceil(q)));
}

// A size's rounded step, by table: quantize_px and art_px are step functions that rise with
// the size, so the largest size of each step is found once (by bisection over the floats'
// bit patterns, which order positive floats as their values) and a size's step is then a
// binary search, the same answer without a log and an exp per copy.
class SizeSteps {
 public:
  SizeSteps(int (*f)(float), float top) : f_(f) {
    float x = std::nextafter(0.0f, 1.0f);
    while (x < top) {
      const int v = f(x);
      // The largest float at or below `top` still giving v.
      uint32_t lo = bits(x), hi = bits(top);
      if (f(top) == v) lo = hi;
      while (lo < hi) {
        uint32_t mid = lo + (hi - lo + 1) / 2;
        if (f(value(mid)) == v) lo = mid;
        else hi = mid - 1;
      }
      last_.push_back(value(lo));
      step_.push_back(v);
      if (lo == bits(top)) break;
      x = value(lo + 1);
    }
    // Buckets of 1/128 of an octave (the float's top seven bits of mantissa), each holding the
    // step of its smallest size; no step is that narrow above kLow, so a bucket holds at
    // most one step's end.
    if (last_.empty() || last_.back() < kLow) return;
    const size_t n = ((bits(last_.back()) - bits(kLow)) >> kBucketShift) + 1;
    first_.resize(n);
    size_t i = 0;
    for (size_t b = 0; b < n; ++b) {
      const float low = value(bits(kLow) + uint32_t(b << kBucketShift));
      while (i + 1 < last_.size() && last_[i] < low) ++i;
      first_[b] = uint16_t(i);
    }
  }
  int operator()(float px) const {
    if (!(px >= kLow) || last_.empty() || px > last_.back()) return f_(px);
    // The bucket's first step, then at most one boundary inside the bucket.
    size_t i = first_[(bits(px) - bits(kLow)) >> kBucketShift];
    if (px > last_[i]) ++i;
    return step_[i];
  }

 private:
  static uint32_t bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  }
  static float value(uint32_t b) {
    float v;
    std::memcpy(&v, &b, sizeof v);
    return v;
  }
  static constexpr float kLow = 1.0f / 16;
  static constexpr int kBucketShift = 16;
  int (*f_)(float);
  std::vector<float> last_;
  std::vector<int> step_;
  std::vector<uint16_t> first_;  // per bucket, the index of the step holding its smallest size
};

// Past 4 * the largest texture every step is the largest texture.
int quantize_px_fast(float px) {
  static const SizeSteps steps(quantize_px, 4.0f * kMaxTexturePx);
  return steps(px);
}
int art_px_fast(float px) {
  static const SizeSteps steps(art_px, 4.0f * kMaxTexturePx);
  return steps(px);
}

// Shapes by number, for texture keys.
int shape_number(const std::string& shape) {
  if (shape == "ellipse") return 1;
  if (shape == "triangle") return 2;
  if (shape == "diamond") return 3;
  return 0;
}
const char* const kShapeKeys[4] = {"rect", "ellipse", "triangle", "diamond"};

float luminance(Color c) { return 0.299f * clamp01(c.r) + 0.587f * clamp01(c.g) + 0.114f * clamp01(c.b); }

// Dark text on light boxes and light text on dark ones.
Color text_on(Color background) {
  return luminance(background) > 0.55f ? Color{0.1f, 0.1f, 0.12f, 1} : Color{1, 1, 1, 1};
}

size_t count_characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Signed distance (pixels, negative inside) from a pixel centre to a shape filling a w x h box.
struct ShapeField {
  enum Kind { Rect, Ellipse, Poly } kind = Rect;
  float w, h, radius = 0;
  std::vector<Vec2> poly;

  ShapeField(const std::string& shape, float w_, float h_) : w(w_), h(h_) {
    if (shape == "ellipse") {
      kind = Ellipse;
    } else if (shape == "triangle") {
      kind = Poly;
      poly = {{w / 2, 0}, {w, h}, {0, h}};
    } else if (shape == "diamond") {
      kind = Poly;
      poly = {{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}};
    } else {
      radius = std::min(std::min(w, h) * 0.12f, 10.0f);
    }
  }

  float distance(float x, float y) const {
    float cx = w / 2, cy = h / 2;
    switch (kind) {
      case Rect: {
        float qx = std::fabs(x - cx) - (cx - radius), qy = std::fabs(y - cy) - (cy - radius);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
      }
      case Ellipse: {
        float k = std::hypot((x - cx) / cx, (y - cy) / cy);
        return (k - 1) * std::min(cx, cy);
      }
      case Poly: {
        // A convex polygon: the farthest edge line, measured away from the centre.
        float d = -1e9f;
        for (size_t i = 0; i < poly.size(); ++i) {
          Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
          Vec2 e = b - a;
          float len = e.length();
          if (len <= 0) continue;
          Vec2 n{e.y / len, -e.x / len};
          if (n.x * (cx - a.x) + n.y * (cy - a.y) > 0) n = n * -1.0f;
          d = std::max(d, n.x * (x - a.x) + n.y * (y - a.y));
        }
        return d;
      }
    }
    return 0;
  }
};

float canvas_ppu(const World& w, const Widget& widget) {
  if (const Canvas* c = widget.canvas()) return c->pixels_per_unit(w);
  return w.screen_height() / 720.0f;
}

ArtCounters g_art;

}  // namespace

ArtCounters art_counters() { return g_art; }

// Rasterises queued SVG sizes on a thread of its own, to pixels only: the textures are made
// on the drawing thread, which alone touches the SDL renderer. A size is taken once it is
// drawn in a second frame: one that a part only passes through (an effect growing, a ray
// stretching) is drawn from a kept size for its frame and never rasterised. Sizes asked
// ahead (an armature kind's displays not shown at its first sight) are taken from the next
// frame on, when no drawn size waits. The queues are short and keep their room, so queueing allocates nothing.
class Renderer::Rasteriser {
 public:
  struct Job {
    const PictureInfo* picture;
    std::string_view svg;  // the picture's file, kept by the renderer until this is gone
    int w, h;
    uint64_t first, wanted;  // the first and the last frame that drew this size
    bool ahead;              // asked before it was drawn: ready at once, kept when done
    bool unseen;             // its picture had no size kept: not drawn till made, so ready at once
    bool ready() const { return ahead || unseen || wanted > first; }
  };
  struct Done {
    const PictureInfo* picture;
    int w, h;
    SDL_Surface* pixels;  // null when the rasteriser failed
    bool ahead, unseen;
  };
  static constexpr size_t kMaxQueued = 64, kMaxAhead = 512;

  // `argb`: the pixels handed over in ARGB8888 (the atlas pages' format), converted here
  // rather than on the drawing thread.
  Rasteriser(RasterCache* cache, bool argb) : cache_(cache), argb_(argb) {
    todo_.reserve(kMaxQueued);
    ahead_.reserve(kMaxAhead);
    held_.reserve(kMaxAhead);
    done_.reserve(kMaxQueued + kMaxAhead);
    taken_.reserve(kMaxQueued + kMaxAhead);
  }
  ~Rasteriser() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
      wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    for (const auto* v : {&done_, &taken_})
      for (const Done& d : *v)
        if (d.pixels) SDL_FreeSurface(d.pixels);
  }

  // Queues a size (once: asked again, it is only marked wanted in `frame`); false when the
  // queue is full, and the copy waits for a later frame to queue it. A size asked ahead is
  // taken out of that queue and waits no longer behind the others asked ahead. `unseen`: its
  // picture has no size kept (its copies wait for it), so it is taken before the others.
  bool want(const PictureInfo* p, std::string_view svg, int w, int h, uint64_t frame, bool unseen = false) {
    std::lock_guard<std::mutex> lock(m_);
    if (queued_elsewhere(p, w, h)) return true;
    for (Job& j : todo_)
      if (j.picture == p && j.w == w && j.h == h) {
        const bool was_ready = j.ready();
        j.wanted = frame;
        j.unseen = j.unseen || unseen;
        if (!was_ready && j.ready()) wake_.notify_one();
        return true;
      }
    for (auto it = ahead_.begin(); it != ahead_.end(); ++it)
      if (it->picture == p && it->w == w && it->h == h) {
        Job j = *it;
        j.unseen = unseen;
        ahead_.erase(it);
        todo_.push_back(j);
        if (unseen) wake_.notify_one();
        return true;
      }
    if (todo_.size() + drawn_done_ + 1 > kMaxQueued) return false;
    todo_.push_back({p, svg, w, h, frame, frame, false, unseen});
    start();
    if (unseen) wake_.notify_one();
    return true;
  }

  // Queues a size not drawn yet, to be ready when it is; false when that queue is full.
  bool want_ahead(const PictureInfo* p, std::string_view svg, int w, int h) {
    std::lock_guard<std::mutex> lock(m_);
    if (queued_elsewhere(p, w, h)) return true;
    for (const Job& j : todo_)
      if (j.picture == p && j.w == w && j.h == h) return true;
    for (const auto* v : {&ahead_, &held_})
      for (const Job& j : *v)
        if (j.picture == p && j.w == w && j.h == h) return true;
    if (ahead_.size() + held_.size() + 1 > kMaxAhead || done_.size() + 1 > kMaxQueued + kMaxAhead) return false;
    held_.push_back({p, svg, w, h, 0, 0, true, false});
    return true;
  }

  // The sizes asked ahead since the last call handed to the worker: held until the frame that
  // asked them is drawn, so the worker does not take the drawing thread's core from it then.
  void release_held() {
    std::lock_guard<std::mutex> lock(m_);
    if (held_.empty()) return;
    ahead_.insert(ahead_.end(), held_.begin(), held_.end());
    held_.clear();
    start();
    wake_.notify_one();
  }

  // Drops the sizes not yet started for which `keep` says no.
  template <class Keep>
  void prune(Keep keep) {
    std::lock_guard<std::mutex> lock(m_);
    todo_.erase(std::remove_if(todo_.begin(), todo_.end(), [&](const Job& j) { return !keep(j); }), todo_.end());
    for (auto* v : {&ahead_, &held_})
      v->erase(std::remove_if(v->begin(), v->end(), [&](const Job& j) { return !keep(j); }), v->end());
  }

  // What is finished, for the drawing thread alone until its next call.
  std::vector<Done>& take() {
    taken_.clear();
    std::lock_guard<std::mutex> lock(m_);
    std::swap(taken_, done_);
    drawn_done_ = 0;
    return taken_;
  }

  // Rasterises every queued size, ready or not, and waits for the last.
  void wait_idle() {
    release_held();
    std::unique_lock<std::mutex> lock(m_);
    all_ = true;
    wake_.notify_one();
    idle_.wait(lock, [&] { return todo_.empty() && ahead_.empty() && !busy_; });
    all_ = false;
  }

  size_t waiting() const {
    std::lock_guard<std::mutex> lock(m_);
    return todo_.size() + ahead_.size() + held_.size() + (busy_ ? 1 : 0) + done_.size();
  }

 private:
  // Being rasterised or finished (under the lock).
  bool queued_elsewhere(const PictureInfo* p, int w, int h) const {
    if (busy_ && busy_job_.picture == p && busy_job_.w == w && busy_job_.h == h) return true;
    for (const Done& d : done_)
      if (d.picture == p && d.w == w && d.h == h) return true;
    return false;
  }
  void start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }

  void run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      auto next = todo_.end();
      wake_.wait(lock, [&] {
        next = std::find_if(todo_.begin(), todo_.end(), [](const Job& j) { return j.unseen; });
        if (next == todo_.end())
          next = std::find_if(todo_.begin(), todo_.end(), [&](const Job& j) { return all_ || j.ready(); });
        return stop_ || next != todo_.end() || !ahead_.empty();
      });
      if (stop_) break;
      // The sizes of pictures not drawn yet first, then those drawn from stand-ins, then
      // those asked ahead in the order asked.
      if (next != todo_.end()) {
        busy_job_ = *next;
        todo_.erase(next);
      } else {
        busy_job_ = ahead_.front();
        ahead_.erase(ahead_.begin());
      }
      busy_ = true;
      lock.unlock();
      SDL_Surface* s = rasterise_svg(busy_job_.svg, busy_job_.w, busy_job_.h, cache_);
      if (s && argb_ && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (c) {
          SDL_FreeSurface(s);
          s = c;
        }
      }
      lock.lock();
      done_.push_back({busy_job_.picture, busy_job_.w, busy_job_.h, s, busy_job_.ahead, busy_job_.unseen});
      if (!busy_job_.ahead) ++drawn_done_;
      busy_ = false;
      if (todo_.empty() && ahead_.empty()) idle_.notify_all();
    }
    lock.unlock();
    SDL_TLSCleanup();  // SDL's per-thread state (its error text) would outlive a thread it did not start
  }

  RasterCache* cache_;
  const bool argb_;
  mutable std::mutex m_;
  std::condition_variable wake_, idle_;
  std::vector<Job> todo_, ahead_, held_;
  std::vector<Done> done_, taken_;
  size_t drawn_done_ = 0;  // the finished sizes in done_ that were drawn (not asked ahead)
  Job busy_job_{};
  bool busy_ = false, stop_ = false, all_ = false;
  std::thread thread_;
};

Renderer::Renderer(SDL_Renderer* sdl, std::string font_path) : sdl_(sdl), text_(sdl, std::move(font_path)) {
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  path_scratch_.reserve(256);
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && info.name && std::string(info.name) == "software";
  if (!software_) gl_ = GlBatch::make(sdl_);
  // Small rasterised SVGs share atlas pages, so the batch's runs are long (see place_in_atlas).
  atlas_ = gl_ && (info.max_texture_width == 0 || info.max_texture_width >= kAtlasPx) &&
           (info.max_texture_height == 0 || info.max_texture_height >= kAtlasPx);
  art_.pages = &pages_;
  art_.frame = shapes_.frame = &frame_;
  ready_.reserve(kReadyMax);
  // Buckets for every kind and picture a battle draws, so none is rehashed in one under way.
  armature_pictures_.reserve(512);
  picture_draws_.reserve(4096);
  shapes_.outlined = art_.outlined = software_;
}

void Renderer::set_gl_batch(bool on) {
  flush_batch();
  gl_on_ = on;
}

long Renderer::gl_quads() const { return gl_ ? gl_->stats().quads : 0; }
long Renderer::gl_draws() const { return gl_ ? gl_->stats().draws : 0; }

Renderer::~Renderer() {
  rasteriser_.reset();  // its thread reads the files' bytes
  for (Ready& r : ready_) SDL_FreeSurface(r.pixels);
  for (AtlasWaiting& m : atlas_waiting_) SDL_FreeSurface(m.pixels);
  for (AtlasPage& p : pages_) SDL_DestroyTexture(p.texture);
  art_.pages = nullptr;  // its entries in pages are not its own textures
  for (auto& [name, f] : files_)
    if (f.bitmap) SDL_DestroyTexture(f.bitmap);
}

// ---- textures ----

void Renderer::TextureCache::touch_first(Where it) {
  if (frame) {
    it->used = *frame;
    // Its page drawn from in this frame (an entry moves to a page only between frames).
    if (it->page >= 0 && pages) (*pages)[size_t(it->page)].used = *frame;
  }
  if (it != list.begin()) list.splice(list.begin(), list, it);
}

SDL_Texture* Renderer::TextureCache::find(const TexKey& key) {
  auto it = index.find(key);
  if (it == index.end()) return nullptr;
  touch(it->second);
  return it->second->texture;
}

void Renderer::TextureCache::make_room(size_t b) {
  while (!list.empty() && bytes + b > budget) drop(std::prev(list.end()));
}

void Renderer::TextureCache::drop(Where it) {
  if (it->page < 0) {
    SDL_DestroyTexture(it->texture);
  } else if (pages) {
    AtlasPage& p = (*pages)[size_t(it->page)];
    if (--p.live == 0) p.x = p.y = p.shelf_h = 0;  // an empty page is filled again from its top
  }
  ++evictions;
  if (it == last) last = list.end();
  bytes -= it->bytes;
  index.erase(it->key);
  auto kept = sizes.find(it->key.what);
  if (kept != sizes.end()) {
    auto& v = kept->second;
    v.erase(std::remove(v.begin(), v.end(), it), v.end());
    if (v.empty()) sizes.erase(kept);
  }
  list.erase(it);
}

void Renderer::TextureCache::evict_page(int page) {
  for (auto it = list.begin(); it != list.end();) {
    auto next = std::next(it);
    if (it->page == page) drop(it);
    it = next;
  }
  if (pages) {
    AtlasPage& p = (*pages)[size_t(page)];
    p.x = p.y = p.shelf_h = p.live = 0;
  }
}

void Renderer::TextureCache::put(const TexKey& key, SDL_Texture* t, int w, int h, SDL_Rect src, int page) {
  size_t b = size_t(w) * size_t(h) * 4;
  make_room(b);
  std::unique_ptr<TexelOutline> outline;
  Uint32 format = 0;
  int access = 0;
  void* px = nullptr;
  int pitch = 0;
  if (outlined && SDL_QueryTexture(t, &format, &access, nullptr, nullptr) == 0 && format == SDL_PIXELFORMAT_ARGB8888 &&
      access == SDL_TEXTUREACCESS_STREAMING && SDL_LockTexture(t, nullptr, &px, &pitch) == 0) {
    outline = std::make_unique<TexelOutline>(texel_outline({static_cast<Uint32*>(px), w, h, pitch / 4}));
    SDL_UnlockTexture(t);
  }
  // Only the software renderer's textures carry their outline; the GL batch keeps its own note there.
  if (outlined) SDL_SetTextureUserData(t, outline.get());
  list.push_front({key, t, b, src, page, std::move(outline), frame ? *frame : 0, {}});
  last = list.begin();
  if (page >= 0 && pages) ++(*pages)[size_t(page)].live;
  bytes += b;
  index[key] = list.begin();
  sizes[key.what].push_back(list.begin());
}

SDL_Texture* Renderer::TextureCache::nearest(const void* what, int w, int h) {
  auto kept = sizes.find(what);
  if (kept == sizes.end()) return nullptr;
  Where best{};
  bool found = false, best_covers = false;
  float best_score = 0;
  for (auto it : kept->second) {
    const TexKey& k = it->key;
    const bool covers = k.w >= w && k.h >= h;
    // Covering ones by their area, the others by how far each side is from its own.
    const float score = covers ? float(k.w) * float(k.h)
                               : std::fabs(std::log(float(k.w) / float(w))) + std::fabs(std::log(float(k.h) / float(h)));
    if (!found || (covers && !best_covers) || (covers == best_covers && score < best_score)) {
      best = it;
      best_score = score;
      best_covers = covers;
      found = true;
    }
  }
  if (!found) return nullptr;
  touch(best);
  return best->texture;
}

SDL_Texture* Renderer::TextureCache::recall_before(TextureMemo& m, int w, int h) {
  if (m.before_w != w || m.before_h != h || m.before_evictions != evictions || w <= 0) return nullptr;
  std::swap(m.w, m.before_w), std::swap(m.h, m.before_h);
  std::swap(m.evictions, m.before_evictions), std::swap(m.where, m.before_where);
  touch(m.where);
  return m.where->texture;
}

void Renderer::TextureCache::remember(TextureMemo& m, int w, int h, SDL_Texture* t) {
  if (!t || last == list.end() || last->texture != t) {
    m.w = -1;
    return;
  }
  if (m.w != w || m.h != h)
    m.before_w = m.w, m.before_h = m.h, m.before_evictions = m.evictions, m.before_where = m.where;
  m.w = w, m.h = h, m.evictions = evictions, m.where = last;
}

Renderer::TextureCache::~TextureCache() {
  for (auto& s : list)
    if (s.page < 0) SDL_DestroyTexture(s.texture);
}

const PictureInfo* Renderer::picture_of(const World& w, const PictureRef& ref) const {
  if (ref.info) return ref.info;
  if (ref.name.empty() || !w.has_content()) return nullptr;
  return w.content().find_picture(ref.name);
}

SDL_Texture* Renderer::shape_texture(const std::string& shape, int w, int h, bool rim) {
  if (w <= 0 || h <= 0) return nullptr;
  const int n = shape_number(shape);
  const TexKey key{kShapeKeys[n], w, h, rim ? 1 : 0};
  if (SDL_Texture* t = shapes_.find(key)) return t;
  flush_batch();  // making one may free a kept texture that is queued
  // White shapes with a grey rim, anti-aliased over one pixel: colour comes from
  // the texture's colour modulation, so one texture serves every picture of a shape.
  ShapeField field(kShapeKeys[n], float(w), float(h));
  float rim_px = rim && std::min(w, h) >= 8 ? std::clamp(std::round(std::min(w, h) * 0.06f), 1.0f, 4.0f) : 0.0f;
  const float rim_grey = 0.6f;
  std::vector<Uint32> px(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float d = field.distance(x + 0.5f, y + 0.5f);
      float a = clamp01(0.5f - d);
      float inner = rim_px > 0 ? clamp01(0.5f - (d + rim_px)) : 1.0f;
      Uint32 g = to_byte(rim_grey + (1 - rim_grey) * inner);
      px[size_t(y) * size_t(w) + size_t(x)] = (Uint32(to_byte(a)) << 24) | (g << 16) | (g << 8) | g;
    }
  SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888,
                                     software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  shapes_.put(key, t, w, h);
  return t;
}

const Renderer::ArtFile& Renderer::art_file(const World& w, const PictureInfo& p) {
  auto found = files_.find(std::string_view(p.name));
  const bool fresh = found == files_.end();
  auto it = fresh ? files_.try_emplace(PooledName(p.name)).first : found;
  ArtFile& f = it->second;
  if (!fresh) return f;
  // A picture first drawn in a running battle is read then: its path is put together in a
  // kept string, not a filesystem path made of parts, so reading it asks the heap for little
  // more than its entry and its bytes. A path from the root stands alone, as a filesystem path's would.
  std::string& path = path_scratch_;
  path.clear();
  const bool rooted = !p.file.empty() && p.file[0] == '/';
  if (w.has_content() && !rooted) {
    path = w.content().dir().native();
    if (!path.empty() && path.back() != '/') path += '/';
  }
  if (!rooted) path += "pictures/";
  path += p.file;
  struct stat st{};
  SDL_RWops* rw = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? SDL_RWFromFile(path.c_str(), "rb") : nullptr;
  if (!rw) {
    std::fprintf(stderr, "render: cannot read %s; drawing a placeholder\n", path.c_str());
    return f;
  }
  ++g_art.files_read;
  const size_t name_at = path.find_last_of('/') + 1;  // the file's own name, as its extension is read
  f.svg = path.size() > name_at + 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
  if (f.svg) {
    Sint64 n = SDL_RWsize(rw);
    char* to = n > 0 ? bytes_.take(size_t(n)) : nullptr;
    f.ok = n > 0 && SDL_RWread(rw, to, 1, size_t(n)) == size_t(n);
    if (f.ok) f.bytes = std::string_view(to, size_t(n));
    // Text that is no drawing at all never reaches the rasteriser.
    f.ok = f.ok && f.bytes.find("<svg") != std::string_view::npos;
    SDL_RWclose(rw);
  } else {
    f.bitmap = IMG_LoadTexture_RW(sdl_, rw, 1);
    f.ok = f.bitmap != nullptr;
    if (f.bitmap) {
      SDL_SetTextureBlendMode(f.bitmap, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(f.bitmap, SDL_ScaleModeLinear);
    }
  }
  if (!f.ok) std::fprintf(stderr, "render: cannot load %s (%s); drawing a placeholder\n", path.c_str(), IMG_GetError());
  return f;
}

char* Renderer::Chunks::take(size_t n) {
  if (chunks_.empty() || size_ - used_ < n) {
    size_ = std::max(kChunk, n);
    // Not cleared: the pages a chunk's files never reach stay out of memory.
    chunks_.push_back(std::unique_ptr<char[]>(new char[size_]));
    used_ = 0;
  }
  char* at = chunks_.back().get() + used_;
  used_ += n;
  return at;
}

SDL_Texture* Renderer::file_texture(const World& w, const PictureInfo& p, float w_px, float h_px) {
  if (p.file.empty()) return nullptr;
  const ArtFile& f = art_file(w, p);
  if (!f.ok) return nullptr;
  if (!f.svg) return f.bitmap;
  // Rasterised at the size it lands on screen, in the same steps as the placeholders.
  int qw = plain_ ? quantize_px(w_px) : art_px(w_px), qh = plain_ ? quantize_px(h_px) : art_px(h_px);
  if (qw <= 0 || qh <= 0) return nullptr;
  const TexKey key{&p, qw, qh, 0};
  if (SDL_Texture* t = art_.find(key)) return t;
  if (!ready_.empty())
    if (SDL_Surface* s = take_ready(key)) return keep_art(key, s);
  ++g_art.at_once;
  return keep_art(key, rasterise_svg(f.bytes, qw, qh, raster_cache_));
}

SDL_Texture* Renderer::keep_art(const TexKey& key, SDL_Surface* s) {
  if (!s) return nullptr;
  ++g_art.rasterised;
  // Making room may free a kept texture, or empty a page, that is queued; a page is written
  // only between frames. The queued quads keep waiting when nothing will be freed (a new
  // texture frees none).
  const size_t b = size_t(key.w) * size_t(key.h) * 4;
  if ((!software_ && !drawing_) || (!art_.list.empty() && art_.bytes + b > art_.budget)) flush_batch();
  // Room made first: an eviction may empty the page it is then put in.
  art_.make_room(b);
  SDL_Rect src{};
  int page = -1;
  if (!drawing_ && place_in_atlas(s, src, page)) {
    SDL_FreeSurface(s);
    art_.put(key, pages_[size_t(page)].texture, key.w, key.h, src, page);
    return pages_[size_t(page)].texture;
  }
  SDL_Texture* t = texture_from(s);
  if (t && drawing_ && fits_atlas(s)) atlas_waiting_.push_back({key, s});
  else SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  art_.put(key, t, key.w, key.h);
  return t;
}

SDL_Rect Renderer::art_src(SDL_Texture* t) {
  if (art_.list.empty()) return {0, 0, 0, 0};
  if (art_.last == art_.list.end()) return {0, 0, 0, 0};
  const Shape& e = *art_.last;
  if (e.texture != t || e.page < 0) return {0, 0, 0, 0};
  pages_[size_t(e.page)].used = frame_;
  return e.src;
}

bool Renderer::fits_atlas(const SDL_Surface* s) const {
  return atlas_ && !plain_ && s->w <= kAtlasEntryPx && s->h <= kAtlasEntryPx;
}

void Renderer::move_to_atlas() {
  if (atlas_waiting_.empty()) return;
  flush_batch();
  for (AtlasWaiting& m : atlas_waiting_) {
    auto it = art_.index.find(m.key);
    SDL_Rect src{};
    int page = -1;
    // Still kept with a texture of its own (the entry, and so every memo of it, stays put).
    if (it != art_.index.end() && it->second->page < 0 && place_in_atlas(m.pixels, src, page)) {
      Shape& e = *it->second;
      SDL_DestroyTexture(e.texture);
      e.texture = pages_[size_t(page)].texture;
      e.src = src;
      e.page = page;
      e.gl = {};
      ++pages_[size_t(page)].live;
    }
    SDL_FreeSurface(m.pixels);
  }
  atlas_waiting_.clear();
}

bool Renderer::place_in_atlas(SDL_Surface* s, SDL_Rect& src, int& page) {
  if (!fits_atlas(s)) return false;
  const int w = s->w + 2, h = s->h + 2;  // with its border
  // Where it fits: on a page's open shelf, below it, or on a page emptied or made for it;
  // with every page full, the one drawn from least recently is emptied.
  auto fit = [&](AtlasPage& p, int& x, int& y) {
    if (p.x + w <= kAtlasPx && p.y + std::max(p.shelf_h, h) <= kAtlasPx) {
      x = p.x, y = p.y;
      p.shelf_h = std::max(p.shelf_h, h);
    } else if (p.y + p.shelf_h + h <= kAtlasPx && w <= kAtlasPx) {
      p.y += p.shelf_h;
      x = 0, y = p.y;
      p.shelf_h = h;
    } else {
      return false;
    }
    p.x = x + w;
    return true;
  };
  int x = 0, y = 0;
  page = -1;
  for (size_t i = 0; i < pages_.size() && page < 0; ++i)
    if (fit(pages_[i], x, y)) page = int(i);
  if (page < 0 && int(pages_.size()) < kAtlasPages) {
    SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kAtlasPx, kAtlasPx);
    if (!t) {
      atlas_ = false;
      return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    pages_.push_back({t});
    if (fit(pages_.back(), x, y)) page = int(pages_.size()) - 1;
  }
  if (page < 0) {
    size_t oldest = 0;
    for (size_t i = 1; i < pages_.size(); ++i)
      if (pages_[i].used < pages_[oldest].used) oldest = i;
    art_.evict_page(int(oldest));
    if (!fit(pages_[oldest], x, y)) return false;
    page = int(oldest);
  }
  SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return false;
  // Grown only: a smaller entry after a larger one finds its room without clearing it.
  if (atlas_scratch_.size() < size_t(w) * size_t(h)) atlas_scratch_.resize(size_t(w) * size_t(h));
  for (int ty = 0; ty < h; ++ty) {
    const int sy = std::clamp(ty - 1, 0, s->h - 1);
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + size_t(sy) * size_t(argb->pitch));
    Uint32* out = &atlas_scratch_[size_t(ty) * size_t(w)];
    out[0] = row[0];
    std::memcpy(out + 1, row, size_t(s->w) * 4);
    out[w - 1] = row[s->w - 1];
  }
  if (argb != s) SDL_FreeSurface(argb);
  const SDL_Rect at{x, y, w, h};
  if (SDL_UpdateTexture(pages_[size_t(page)].texture, &at, atlas_scratch_.data(), w * 4) != 0) return false;
  pages_[size_t(page)].used = frame_;
  src = {x + 1, y + 1, s->w, s->h};
  return true;
}

Renderer::PictureTexture Renderer::picture_texture(const World& w, const PictureInfo& p, float w_px, float h_px,
                                                   bool rim) {
  flush_batch();  // rasterising may free a kept texture that is queued
  if (SDL_Texture* t = file_texture(w, p, w_px, h_px)) return {t, true};
  return {shape_texture(p.shape, quantize_px(w_px), quantize_px(h_px), rim), false};
}

// A picture's entry is filled when first drawn: the content's pictures do not change (an
// armature kind keeps its entries' addresses for good too), and a sprite asks every frame,
// mostly finding it in front of the map (its entries stay put).
inline Renderer::PictureDraw& Renderer::picture_draw(const PictureInfo& p) {
  auto& seen = draws_seen_.at(&p);
  if (seen.key == &p) return *seen.value;
  PictureDraw& d = picture_draw_in_map(p);
  seen = {&p, &d};
  return d;
}

Renderer::PictureDraw& Renderer::picture_draw_in_map(const PictureInfo& p) {
  auto [it, made] = picture_draws_.try_emplace(&p);
  PictureDraw& d = it->second;
  if (!made) return d;
  d.info = &p;
  d.file_only = !p.file.empty() && p.text.empty();
  for (int m = 0; m < 4; ++m) d.pivot_at[m] = {m & 1 ? 1 - p.pivot.x : p.pivot.x, m & 2 ? p.pivot.y : 1 - p.pivot.y};
  return d;
}

Renderer::PictureTexture Renderer::picture_texture(const World& w, PictureDraw& d, float w_px, float h_px,
                                                   bool rim) {
  const PictureInfo& p = *d.info;
  if (plain_ || !rim) return picture_texture(w, p, w_px, h_px, rim);
  // A picture with a file is drawn from it at art_px steps; one without (or whose file
  // fails) as its shape at quantize_px steps. The memo holds the last of each.
  if (!p.file.empty()) {
    // A crowd draws a part at one size in every unit and frame: its step is found once for it.
    if (w_px != d.art_w_px || h_px != d.art_h_px) {
      d.art_w_px = w_px, d.art_h_px = h_px;
      d.art_qw = art_px_fast(w_px), d.art_qh = art_px_fast(h_px);
    }
    const int qw = d.art_qw, qh = d.art_qh;
    if (SDL_Texture* t = art_.recall(d.art, qw, qh)) return {t, true};
    // Looking sizes up frees nothing: the queued quads stay queued unless one is made (keep_art).
    if (!exact_) {
      const ArtFile& f = art_file(w, p);
      if (f.ok && f.svg && qw > 0 && qh > 0) {
        const TexKey key{&p, qw, qh, 0};
        if (SDL_Texture* t = art_.find(key)) {
          art_.remember(d.art, qw, qh, t);
          return {t, true};
        }
        // Its pixels made ahead: its own size drawn now, rather than another one.
        if (!ready_.empty())
          if (SDL_Surface* s = take_ready(key))
            if (SDL_Texture* t = keep_art(key, s)) {
              art_.remember(d.art, qw, qh, t);
              return {t, true};
            }
        if (SDL_Texture* t = stand_in(p, f, qw, qh)) return {t, true};
        // No size kept at all: past a scene's first frames its copies wait for the worker
        // (drawn from the next frame on, mostly) rather than the frame for the rasteriser.
        if (!opening()) {
          rasteriser().want(&p, f.bytes, qw, qh, frame_, true);
          ++g_art.waits;
          return {nullptr, true};
        }
      }
    }
    if (SDL_Texture* t = file_texture(w, p, w_px, h_px)) {
      // A bitmap is not one of the kept textures; it needs no memo.
      if (art_file(w, p).svg) art_.remember(d.art, qw, qh, t);
      return {t, true};
    }
  }
  const int qw = quantize_px_fast(w_px), qh = quantize_px_fast(h_px);
  if (SDL_Texture* t = shapes_.recall(d.shape, qw, qh)) return {t, false};
  SDL_Texture* t = shape_texture(p.shape, qw, qh, rim);
  shapes_.remember(d.shape, qw, qh, t);
  return {t, false};
}

SDL_Texture* Renderer::stand_in(const PictureInfo& p, const ArtFile& f, int qw, int qh) {
  SDL_Texture* t = art_.nearest(&p, qw, qh);
  if (!t) return nullptr;
  rasteriser().want(&p, f.bytes, qw, qh, frame_);
  ++g_art.stand_ins;
  // Not remembered: the memo would keep the stand-in after the picture's own size is made.
  return t;
}

Renderer::Rasteriser& Renderer::rasteriser() {
  if (!rasteriser_) rasteriser_ = std::make_unique<Rasteriser>(raster_cache_, atlas_);
  return *rasteriser_;
}

void Renderer::take_rasterised() {
  if (!rasteriser_) return;
  // A size not drawn in the last frame has passed (a part growing or shrinking through it),
  // and so has one drawn from a stand-in whose picture has no size kept any more (it is asked
  // again as a picture not drawn yet). A size asked ahead waits until it is made, unless it
  // was made meanwhile (drawn at once).
  rasteriser_->prune([&](const Rasteriser::Job& j) {
    if (j.ahead) return art_.index.count(TexKey{j.picture, j.w, j.h, 0}) == 0;
    return j.wanted >= frame_ && (j.unseen || art_.keeps(j.picture));
  });
  rasteriser_->release_held();
  std::vector<Rasteriser::Done>& finished = rasteriser_->take();
  if (finished.empty()) return;
  flush_batch();  // a texture put may free one that is queued
  for (const Rasteriser::Done& d : finished) {
    if (!d.pixels) continue;
    const TexKey key{d.picture, d.w, d.h, 0};
    if (d.ahead) keep_ready(key, d.pixels);
    else if ((d.unseen || art_.keeps(d.picture)) && !art_.find(key)) keep_art(key, d.pixels);
    else SDL_FreeSurface(d.pixels);
  }
  finished.clear();  // their pixels are freed
}

// A size asked ahead stays pixels until it is drawn: made a texture earlier, it would take
// room in the atlas pages from the sizes drawn, and their runs would break across more pages.
void Renderer::keep_ready(const TexKey& key, SDL_Surface* s) {
  const size_t b = size_t(s->w) * size_t(s->h) * 4;
  if (art_.index.count(key) || b > kReadyBytes || is_ready(key)) {
    SDL_FreeSurface(s);
    return;
  }
  // The oldest go first past the budget.
  size_t drop = 0;
  while (drop < ready_.size() && (ready_bytes_ + b > kReadyBytes || ready_.size() - drop + 1 > ready_.capacity())) {
    ready_bytes_ -= ready_[drop].bytes;
    SDL_FreeSurface(ready_[drop].pixels);
    ++drop;
  }
  ready_.erase(ready_.begin(), ready_.begin() + ptrdiff_t(drop));
  ready_.push_back({key, s, b});
  ready_bytes_ += b;
}

bool Renderer::is_ready(const TexKey& key) const {
  for (const Ready& r : ready_)
    if (r.key == key) return true;
  return false;
}

SDL_Surface* Renderer::take_ready(const TexKey& key) {
  for (size_t i = 0; i < ready_.size(); ++i)
    if (ready_[i].key == key) {
      ++g_art.made_ahead;
      SDL_Surface* s = ready_[i].pixels;
      ready_bytes_ -= ready_[i].bytes;
      ready_.erase(ready_.begin() + ptrdiff_t(i));
      return s;
    }
  return nullptr;
}

void Renderer::finish_pictures() {
  if (!rasteriser_) return;
  rasteriser_->wait_idle();
  take_rasterised();
}

size_t Renderer::pictures_waiting() const { return rasteriser_ ? rasteriser_->waiting() : 0; }

// ---- primitives ----

// The colour compared by its bits: a colour equal to the last in value but not in bits
// (a zero's sign) only finds the same bytes again.
[[gnu::always_inline]] inline Renderer::GlBytes Renderer::gl_colour(Color c) {
  static_assert(sizeof(Color) == 16, "a colour is four floats");
  uint64_t now[2], last[2];
  std::memcpy(now, &c, sizeof now);
  std::memcpy(last, &gl_color_, sizeof last);
  if (((now[0] ^ last[0]) | (now[1] ^ last[1])) != 0) gl_colour_new(c);
  GlBytes b;
  std::memcpy(&b.mul, &gl_mul_, sizeof b.mul);
  std::memcpy(&b.add, &gl_add_, sizeof b.add);
  return b;
}

void Renderer::gl_colour_new(Color c) {
  gl_color_ = c;
  gl_mul_ = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
  const bool flash = c.r > 1 || c.g > 1 || c.b > 1;
  gl_add_ = flash ? SDL_Color{to_byte(c.r - 1), to_byte(c.g - 1), to_byte(c.b - 1), 0} : SDL_Color{};
}

void Renderer::blit(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle, const SDL_FPoint* center,
                    SDL_RendererFlip flip, Color c) {
  if (!t || c.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
  // The software renderer makes a turned copy of the texture at every turned or mirrored
  // call: there such copies are queued as textured quads, one geometry call per run of one
  // texture in one blend mode. (SDL's GL renderer spends more on geometry than on its own
  // copies; there copies go to the GL batch, else they stay SDL's.) Plain copies of textures
  // it can read in place are queued too: draw_batch_in_place fills them faster than SDL's
  // scaled copy.
  const bool plain_copy = angle == 0 && flip == SDL_FLIP_NONE;
  const bool geometry = software_ && !plain_ && (!plain_copy || readable_in_place(t));
  const bool flash = c.r > 1 || c.g > 1 || c.b > 1;
  if (gl_batching()) {
    // One quad, its flash's additive part drawn with it (see gl_batch.h).
    gl_colour(c);
    if (gl_->add(t, src, dst, angle, center, flip, gl_mul_, gl_add_)) return;
  }
  auto copy = [&](Color k, SDL_BlendMode mode) {
    if (!geometry) {
      flush_batch();
      copy_now(t, src, dst, angle, center, flip, k, mode);
      return;
    }
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (src) {
      int tw = 0, th = 0;
      SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
      if (tw <= 0 || th <= 0) return;
      u0 = float(src->x) / float(tw), u1 = float(src->x + src->w) / float(tw);
      v0 = float(src->y) / float(th), v1 = float(src->y + src->h) / float(th);
    }
    if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
    if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
    SDL_Color col{to_byte(k.r), to_byte(k.g), to_byte(k.b), to_byte(k.a)};
    SDL_FPoint p[4] = {{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
    if (angle != 0) {
      SDL_FPoint pivot = center ? SDL_FPoint{dst.x + center->x, dst.y + center->y}
                                : SDL_FPoint{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f};
      float rad = float(angle * M_PI / 180.0), cs = std::cos(rad), sn = std::sin(rad);
      for (SDL_FPoint& q : p) {
        float dx = q.x - pivot.x, dy = q.y - pivot.y;
        q = {pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs};
      }
    }
    if (t != batch_texture_ || mode != batch_mode_) end_batch();
    batch_texture_ = t;
    batch_mode_ = mode;
    const int base = int(batch_vertices_.size());
    batch_vertices_.push_back({p[0], col, {u0, v0}});
    batch_vertices_.push_back({p[1], col, {u1, v0}});
    batch_vertices_.push_back({p[2], col, {u1, v1}});
    batch_vertices_.push_back({p[3], col, {u0, v1}});
    for (int i : {0, 1, 2, 0, 2, 3}) batch_indices_.push_back(base + i);
    // A flash's additive pass rides on its quad, drawn in the same pass over its pixels.
    const SDL_Color none{0, 0, 0, 0};
    batch_flashes_.push_back(flash ? SDL_Color{to_byte(c.r - 1), to_byte(c.g - 1), to_byte(c.b - 1), col.a} : none);
    batch_flashing_ = batch_flashing_ || flash;
  };
  copy(c, SDL_BLENDMODE_BLEND);
  if (flash && !geometry) copy(Color{c.r - 1, c.g - 1, c.b - 1, c.a}, SDL_BLENDMODE_ADD);
}

SDL_Texture* Renderer::texture_from(SDL_Surface* s) {
  if (!software_) return SDL_CreateTextureFromSurface(sdl_, s);
  SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
  void* px = nullptr;
  int pitch = 0;
  if (t && SDL_LockTexture(t, nullptr, &px, &pitch) == 0) {
    const bool ok = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888,
                                      px, pitch) == 0;
    SDL_UnlockTexture(t);
    if (ok) return t;
  }
  if (t) SDL_DestroyTexture(t);
  return SDL_CreateTextureFromSurface(sdl_, s);
}

bool Renderer::readable_in_place(SDL_Texture* t) const {
  if (!soft_target_ && !SDL_RenderGetWindow(sdl_)) return false;
  Uint32 format = 0;
  int access = 0;
  return SDL_QueryTexture(t, &format, &access, nullptr, nullptr) == 0 && format == SDL_PIXELFORMAT_ARGB8888 &&
         access == SDL_TEXTUREACCESS_STREAMING;
}

bool Renderer::draw_batch_in_place() {
  SDL_Surface* target = soft_target_;
  if (SDL_Window* win = SDL_RenderGetWindow(sdl_)) target = SDL_GetWindowSurface(win);
  if (!target || SDL_MUSTLOCK(target) || !target->pixels || target->format->BytesPerPixel != 4) return false;
  const Uint32 tf = target->format->format;
  if (tf != SDL_PIXELFORMAT_ARGB8888 && tf != SDL_PIXELFORMAT_RGB888) return false;
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(sdl_, &ow, &oh) != 0 || ow != target->w || oh != target->h) return false;
  Uint32 format = 0;
  if (SDL_QueryTexture(batch_texture_, &format, nullptr, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  void* tp = nullptr;
  int tpitch = 0, tw = 0, th = 0;
  SDL_QueryTexture(batch_texture_, nullptr, nullptr, &tw, &th);
  if (SDL_LockTexture(batch_texture_, nullptr, &tp, &tpitch) != 0) return false;
  // What SDL has queued lands first.
  SDL_RenderFlush(sdl_);
  SDL_Rect vp{}, clip{};
  SDL_RenderGetViewport(sdl_, &vp);
  if (SDL_RenderIsClipEnabled(sdl_)) {
    SDL_RenderGetClipRect(sdl_, &clip);
    clip.x += vp.x;
    clip.y += vp.y;
    SDL_IntersectRect(&clip, &vp, &clip);
  } else {
    clip = vp;
  }
  for (SDL_Vertex& v : batch_vertices_) {
    v.position.x += float(vp.x);
    v.position.y += float(vp.y);
  }
  const Pixels dst{static_cast<Uint32*>(target->pixels), target->w, target->h, target->pitch / 4};
  const Pixels tex{static_cast<Uint32*>(tp), tw, th, tpitch / 4};
  // A kept texture's outline (its cache entry's, freed with the texture); others are drawn whole.
  const SDL_Color* flashes = batch_flashing_ ? batch_flashes_.data() : nullptr;
  const int quads = int(batch_vertices_.size() / 4);
  // The software renderer's texture pixels stay where they are while it lives, unlocked or not.
  soft_queue_.add(dst, clip, tex, batch_vertices_.data(), quads, batch_mode_,
                  static_cast<const TexelOutline*>(SDL_GetTextureUserData(batch_texture_)), flashes);
  SDL_UnlockTexture(batch_texture_);
  return true;
}

void Renderer::copy_now(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                        const SDL_FPoint* center, SDL_RendererFlip flip, Color c, SDL_BlendMode mode) {
  SDL_SetTextureBlendMode(t, mode);
  SDL_SetTextureAlphaMod(t, to_byte(c.a));
  SDL_SetTextureColorMod(t, to_byte(c.r), to_byte(c.g), to_byte(c.b));
  // The software renderer rotates even at 0 degrees when asked to: keep plain copies plain.
  if (angle == 0 && flip == SDL_FLIP_NONE) SDL_RenderCopyF(sdl_, t, src, &dst);
  else SDL_RenderCopyExF(sdl_, t, src, &dst, angle, center, flip);
}

void Renderer::flush_batch() {
  end_batch();
  soft_queue_.draw();
}

void Renderer::end_batch() {
  if (gl_) gl_->flush();
  if (batch_texture_ && !batch_indices_.empty() && !draw_batch_in_place()) {
    soft_queue_.draw();  // the runs before land first
    SDL_SetTextureAlphaMod(batch_texture_, 255);
    SDL_SetTextureColorMod(batch_texture_, 255, 255, 255);
    const int quads = int(batch_vertices_.size() / 4);
    // Each flashing quad's additive pass follows its quad, before the quads after it.
    int from = 0;
    for (int q = 0; q < quads; ++q) {
      const SDL_Color f = batch_flashes_[size_t(q)];
      const bool last = q + 1 == quads;
      if (f.a == 0 && !last) continue;
      SDL_SetTextureBlendMode(batch_texture_, batch_mode_);
      SDL_RenderGeometry(sdl_, batch_texture_, batch_vertices_.data(), int(batch_vertices_.size()),
                         batch_indices_.data() + 6 * from, 6 * (q + 1 - from));
      from = q + 1;
      if (f.a == 0) continue;
      SDL_Vertex added[4];
      for (int i = 0; i < 4; ++i) {
        added[i] = batch_vertices_[size_t(4 * q + i)];
        added[i].color = f;
      }
      const int order[6] = {0, 1, 2, 0, 2, 3};
      SDL_SetTextureBlendMode(batch_texture_, SDL_BLENDMODE_ADD);
      SDL_RenderGeometry(sdl_, batch_texture_, added, 4, order, 6);
    }
  }
  batch_texture_ = nullptr;
  batch_vertices_.clear();
  batch_indices_.clear();
  batch_flashes_.clear();
  batch_flashing_ = false;
}

void Renderer::fill(const SDL_FRect& r, Color c) {
  if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
  flush_batch();
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl_, to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a));
  SDL_RenderFillRectF(sdl_, &r);
  if (c.r > 1 || c.g > 1 || c.b > 1) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_ADD);
    SDL_SetRenderDrawColor(sdl_, to_byte(c.r - 1), to_byte(c.g - 1), to_byte(c.b - 1), to_byte(c.a));
    SDL_RenderFillRectF(sdl_, &r);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  }
}

// A text kept is drawn with the queued quads; a new one may free a kept one that is queued,
// so they are drawn first.
const TextTexture* Renderer::text_texture(const std::string& s, int px, int wrap_px, TextAlign align, int outline_px) {
  const TextTexture* t = nullptr;
  if (text_.find(s, px, wrap_px, align, outline_px, &t)) return t;
  flush_batch();
  return text_.get(s, px, wrap_px, align, outline_px);
}

void Renderer::draw_label(const std::string& label, Vec2 center, float w, float h, float angle, Color fill_color) {
  if (label.empty()) return;
  float n = float(std::max<size_t>(count_characters(label), 1));
  int px = static_cast<int>(std::min({h * 0.3f, w * 0.85f / n, 22.0f}));
  if (px < 8) return;  // too small to read: leave the shape alone
  const TextTexture* t = text_texture(label, px, 0, TextAlign::Left, 0);
  if (!t) return;
  Color c = text_on(fill_color);
  c.a = clamp01(fill_color.a);
  SDL_FRect dst{center.x - t->w * 0.5f, center.y - t->h * 0.5f, float(t->w), float(t->h)};
  SDL_FPoint mid{t->w * 0.5f, t->h * 0.5f};
  blit(t->texture, nullptr, dst, angle, &mid, SDL_FLIP_NONE, c);
}

int min_text_px(const World& w) { return std::max(4, int(std::lround(16.0 * w.screen_height() / 720.0))); }

int text_px(const World& w, const Text& t) {
  float sy = std::fabs(t.transform().scale().y);
  int px = static_cast<int>(std::lround(t.font_size * canvas_ppu(w, t) * sy));
  // Texts at their full size never drop below the readable size; one being scaled away may.
  if (sy >= 0.5f && t.font_size > 0) px = std::max(px, min_text_px(w));
  return px;
}

int Renderer::min_text_px() const { return std::max(4, int(std::lround(16.0 * view_.h / 720.0))); }

void Renderer::draw_picture_text(const PictureInfo& p, Vec2 center, float w, float h, float angle, float alpha) {
  if (p.text.empty() || alpha <= 0) return;
  int lo = min_text_px();
  int px = std::max(lo, int(std::lround(p.text_size * h)));
  int tw = 0, th = 0;
  // Wide words shrink to fit the picture, down to the smallest readable size.
  if (text_.measure(p.text, px, &tw, &th) && tw > w * 0.92f && tw > 0)
    px = std::max(lo, int(px * (w * 0.92f) / float(tw)));
  const TextTexture* t = text_texture(p.text, px, 0, TextAlign::Center, std::max(1, px / 12));
  if (!t) return;
  SDL_FRect dst{std::round(center.x - t->w * 0.5f), std::round(center.y - t->h * 0.5f), float(t->w), float(t->h)};
  SDL_FPoint mid{t->w * 0.5f, t->h * 0.5f};
  Color c = p.text_color;
  c.a *= clamp01(alpha);
  blit(t->texture, nullptr, dst, angle, &mid, SDL_FLIP_NONE, c);
}

// Whether a copy at `at` in colour `c` shows in a screen sw x sh (its reach covers any rotation
// about any pivot).
inline Renderer::QuadAt Renderer::QuadAt::of(const Placement& at) {
  return {F4{at.pivot.x, at.pivot.y, 0, 0}, F4{at.w, at.h, 0, 0}, at.angle, int(at.mirror_x) | int(at.mirror_y) << 1};
}

inline Renderer::Placement Renderer::QuadAt::placement() const {
  Placement at;
  at.pivot = {pivot[0], pivot[1]};
  at.w = size[0], at.h = size[1];
  at.angle = angle;
  at.mirror_x = (mirror & 1) != 0, at.mirror_y = (mirror & 2) != 0;
  return at;
}

inline bool Renderer::shown(const Placement& at, Color c, int sw, int sh) {
  return !(c.a <= 0) && on_screen(QuadAt::of(at), F4{float(sw), float(sh), 0, 0});
}

// Hidden when smaller than half a pixel either way, or out of the screen by more than its
// width and height together in x or y. Every test taken at once: a crowd's copies are nearly
// all shown.
inline bool Renderer::on_screen(const QuadAt& at, F4 screen) {
  const float r = at.size[0] + at.size[1];
  const F4 reach{r, r, r, r}, half{0.5f, 0.5f, 0.5f, 0.5f}, zero{0, 0, 0, 0};
  return GlBatch::lanes_01((at.size < half) | (at.pivot + reach < zero) | (at.pivot - reach > screen)) == 0;
}

// The pivot is in picture units from the bottom-left; mirroring flips it with the picture.
inline Renderer::CopyAt Renderer::copy_at(const PictureDraw& d, const Placement& at) {
  const Vec2 pivot = d.pivot_at[int(at.mirror_x) | int(at.mirror_y) << 1];
  const float cx = pivot.x * at.w;
  const float cy = pivot.y * at.h;
  return {{at.pivot.x - cx, at.pivot.y - cy, at.w, at.h},
          {cx, cy},
          SDL_RendererFlip((at.mirror_x ? SDL_FLIP_HORIZONTAL : 0) | (at.mirror_y ? SDL_FLIP_VERTICAL : 0))};
}

// The steps of draw_picture, picture_texture, art_src and blit that such a copy takes, in their
// order and with their arithmetic, so its quad is the one they queue.
[[gnu::always_inline]] inline bool Renderer::draw_art_quad(int sw, int sh, PictureDraw& d, const Placement& at, Color c) {
  if (!d.file_only) return false;
  if (!shown(at, c, sw, sh)) return true;
  const GlBytes b = gl_colour(c);
  return kept_size_quad(d, QuadAt::of(at), GlBatch::turn(at.angle), c, b.mul, b.add);
}

// The rest of draw_art_quad, the copy shown, its turn and its colour's bytes found.
[[gnu::always_inline]] inline bool Renderer::kept_size_quad(PictureDraw& d, const QuadAt& at, const GlBatch::Turn& turn,
                                                            Color c, uint32_t mul, uint32_t add) {
  if (GlBatch::lanes_01(at.size == F4{d.art_w_px, d.art_h_px, 0, 0}) != 3) [[unlikely]] {
    const bool before = GlBatch::lanes_01(at.size == F4{d.before_w_px, d.before_h_px, 0, 0}) == 3;
    std::swap(d.art_w_px, d.before_w_px), std::swap(d.art_h_px, d.before_h_px);
    std::swap(d.art_qw, d.before_qw), std::swap(d.art_qh, d.before_qh);
    if (!before) {
      d.art_w_px = at.size[0], d.art_h_px = at.size[1];
      d.art_qw = art_px_fast(at.size[0]), d.art_qh = art_px_fast(at.size[1]);
    }
  }
  SDL_Texture* t = art_.recall(d.art, d.art_qw, d.art_qh);
  if (!t) return false;
  // art_src: the memo's entry is the cache's last now (its page stamped as drawn from).
  Shape& e = *d.art.where;
  if (!e.gl.name && !gl_->texels(t, e.page >= 0 ? &e.src : nullptr, e.gl)) [[unlikely]] {
    kept_size_blit(t, e, d, at.placement(), c);
    return true;
  }
  // copy_at's box and pivot.
  const F4 center = GlBatch::pair(&d.pivot_at[at.mirror]) * at.size;
  gl_->add_quad(e.gl, at.pivot - center, at.size, center, turn, SDL_RendererFlip(at.mirror), mul, add);
  return true;
}

void Renderer::kept_size_blit(SDL_Texture* t, const Shape& e, const PictureDraw& d, const Placement& at, Color c) {
  const CopyAt to = copy_at(d, at);
  blit(t, e.page >= 0 ? &e.src : nullptr, to.dst, at.angle, &to.center, to.flip, c);
}

void Renderer::draw_picture(const World& w, PictureDraw& d, const Placement& at, Color c) {
  const PictureInfo& p = *d.info;
  if (!shown(at, c, w.screen_width(), w.screen_height())) return;
  const CopyAt to = copy_at(d, at);
  const float cx = to.center.x, cy = to.center.y;
  PictureTexture tex = picture_texture(w, d, at.w, at.h, true);
  if (!tex.from_file) c = c * p.color;
  const SDL_Rect src = tex.from_file ? art_src(tex.texture) : SDL_Rect{0, 0, 0, 0};
  blit(tex.texture, src.w > 0 ? &src : nullptr, to.dst, at.angle, &to.center, to.flip, c);
  if (!p.label.empty() && !tex.from_file) {
    // The label sits on the picture's middle, turned with it but never mirrored.
    float rad = at.angle * float(M_PI) / 180.0f;
    float ox = at.w * 0.5f - cx, oy = at.h * 0.5f - cy;
    Vec2 mid{at.pivot.x + ox * std::cos(rad) - oy * std::sin(rad), at.pivot.y + ox * std::sin(rad) + oy * std::cos(rad)};
    draw_label(p.label, mid, at.w, at.h, at.angle, c);
  }
  if (!p.text.empty()) {
    // The text's point on the picture, turned with it; the words themselves read the right way round.
    float rad = at.angle * float(M_PI) / 180.0f;
    float fx = at.mirror_x ? 1 - p.text_at.x : p.text_at.x;
    float fy = at.mirror_y ? p.text_at.y : 1 - p.text_at.y;
    float ox = fx * at.w - cx, oy = fy * at.h - cy;
    Vec2 mid{at.pivot.x + ox * std::cos(rad) - oy * std::sin(rad), at.pivot.y + ox * std::sin(rad) + oy * std::cos(rad)};
    draw_picture_text(p, mid, at.w, at.h, at.angle, c.a);
  }
}

void Renderer::draw_text(const std::string& s, int px, const Rect& r, TextAlign align, Color c, bool wrap) {
  if (s.empty() || px < 4 || c.a <= 0) return;
  int wrap_px = wrap && r.w >= px ? static_cast<int>(r.w) : 0;
  const TextTexture* t = text_texture(s, px, wrap_px, align, 0);
  if (!t) return;
  float x = align == TextAlign::Left ? r.x : align == TextAlign::Center ? r.x + (r.w - t->w) * 0.5f : r.x + r.w - t->w;
  SDL_FRect dst{std::round(x), std::round(r.y + (r.h - t->h) * 0.5f), float(t->w), float(t->h)};
  blit(t->texture, nullptr, dst, 0, nullptr, SDL_FLIP_NONE, c);
}

void Renderer::draw_box(const Rect& r, Color c) {
  SDL_FRect dst{r.x, r.y, r.w, r.h};
  blit(shape_texture("rect", quantize_px(r.w), quantize_px(r.h), true), nullptr, dst, 0, nullptr, SDL_FLIP_NONE, c);
}

// ---- the world ----

void Renderer::draw(World& w) { draw(w, View{0, 0, w.screen_width(), w.screen_height()}); }

void Renderer::draw(World& w, const View& view) {
  drawing_ = false;
  take_rasterised();
  move_to_atlas();
  drawing_ = true;
  ++frame_;
  if (&w != scene_world_ || w.scenes_loaded() != scene_loads_) {
    scene_world_ = &w;
    scene_loads_ = w.scenes_loaded();
    scene_from_ = frame_;
  }
  const Camera* cam = Camera::main_camera(w);
  Color bg = cam ? cam->background : Color{0, 0, 0, 1};
  int tw = 0, th = 0;
  SDL_GetRendererOutputSize(sdl_, &tw, &th);
  bool bars = view.x > 0 || view.y > 0 || view.w < tw || view.h < th;
  SDL_RenderSetViewport(sdl_, nullptr);
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  if (bars) {
    SDL_SetRenderDrawColor(sdl_, 0x14, 0x10, 0x0C, 255);  // the bars: near-black ink
    SDL_RenderClear(sdl_);
  }
  view_ = view;
  SDL_Rect vr{view.x, view.y, view.w, view.h};
  SDL_RenderSetViewport(sdl_, &vr);
  clip_to_view();
  SDL_SetRenderDrawColor(sdl_, to_byte(bg.r), to_byte(bg.g), to_byte(bg.b), 255);
  if (bars) {
    SDL_Rect all{0, 0, view.w, view.h};
    SDL_RenderFillRect(sdl_, &all);
  } else {
    SDL_RenderClear(sdl_);
  }
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  if (cam) draw_world(w);
  draw_ui(w);
  flush_batch();
  SDL_RenderSetClipRect(sdl_, nullptr);
  SDL_RenderSetViewport(sdl_, nullptr);
  drawing_ = false;
}

// Nothing the game draws reaches the bars. The clip rectangle is in the view's pixels.
void Renderer::clip_to_view() {
  flush_batch();
  SDL_Rect clip{0, 0, view_.w, view_.h};
  SDL_RenderSetClipRect(sdl_, &clip);
}

// Sorted by their keys, ties in the order they came in (which is the order of `at`): a
// stable radix sort of the key's bytes, skipping the bytes every key shares. A crowd's keys
// differ in a few bytes only (the orders of a few rows, the creation numbers' low bytes).
void Renderer::sort_by_key(SortKey* keys, size_t n, SortKey* scratch, int from_byte) {
  if (n < 2) return;
  // The bytes in which some keys differ: only those are counted and passed over.
  uint64_t any = 0, all = ~uint64_t(0);
  for (size_t i = 0; i < n; ++i) any |= keys[i].key, all &= keys[i].key;
  // The bytes below `from_byte` are in order already (or need none).
  const uint64_t differ = (any ^ all) & (~uint64_t(0) << (8 * from_byte));
  uint32_t count[8][256];
  for (int d = 0; d < 8; ++d) {
    if (((differ >> (8 * d)) & 0xFF) == 0) continue;
    std::memset(count[d], 0, sizeof count[d]);
    for (size_t i = 0; i < n; ++i) ++count[d][(keys[i].key >> (8 * d)) & 0xFF];
  }
  SortKey* from = keys;
  SortKey* to = scratch;
  for (int d = 0; d < 8; ++d) {
    if (((differ >> (8 * d)) & 0xFF) == 0) continue;  // every key has this byte
    uint32_t* c = count[d];
    uint32_t sum = 0;
    for (int b = 0; b < 256; ++b) {
      const uint32_t here = c[b];
      c[b] = sum;
      sum += here;
    }
    for (size_t i = 0; i < n; ++i) to[c[(from[i].key >> (8 * d)) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
  if (from != keys) std::copy(from, from + n, keys);
}

void Renderer::sort_runs_by_key(SortKey* keys, SortKey* out, const size_t* ends, int runs) {
  runs = std::min(runs, kMaxRuns);
  const size_t n = runs > 0 ? ends[runs - 1] : 0;
  // Each order's first place by its rank among the few values the keys take: the keys are
  // then counted out by rank straight from the runs' merge, creation order holding within
  // each order.
  uint32_t place[kOrderSlots];
  const bool ranked = rank_orders(keys, n, place);
  // The runs' heads, merged by creation; ties (one object's renderers of one kind) lie within
  // a run.
  const SortKey* at[kMaxRuns];
  const SortKey* end[kMaxRuns];
  int live = 0;
  for (int r = 0; r < runs; ++r) {
    const size_t from = r > 0 ? ends[r - 1] : 0;
    if (ends[r] == from) continue;
    at[live] = keys + from, end[live] = keys + ends[r];
    ++live;
  }
  auto created = [](const SortKey* k) { return uint32_t(k->key); };
  auto merge = [&](auto put) {
    while (live > 2) {
      int m = 0;
      for (int r = 1; r < live; ++r)
        if (created(at[r]) < created(at[m])) m = r;
      put(*at[m]++);
      if (at[m] == end[m]) {
        for (int r = m; r + 1 < live; ++r) at[r] = at[r + 1], end[r] = end[r + 1];
        --live;
      }
    }
    // Two runs (the world texts' is short and mostly spent first), then one.
    if (live == 2) {
      const SortKey *a = at[0], *b = at[1];
      while (a != end[0] && b != end[1]) put(created(b) < created(a) ? *b++ : *a++);
      at[0] = a != end[0] ? a : b, end[0] = a != end[0] ? end[0] : end[1];
      live = 1;
    }
    if (live == 1)
      for (const SortKey* k = at[0]; k != end[0]; ++k) put(*k);
  };
  if (ranked) {
    merge([&](const SortKey& k) { out[place[k.slot]++] = k; });
    return;
  }
  // More than kMaxOrders values: merged in creation order, then sorted by the orders' bytes.
  SortKey* next = out;
  merge([&](const SortKey& k) { *next++ = k; });
  sort_by_key(out, n, keys, 4);
}

// The gather's lists doubled (the sort's scratch with them); their new room.
uint32_t Renderer::grow_sort_room() {
  const size_t more = std::max<size_t>(256, 2 * std::min(sort_keys_.size(), items_.size()));
  sort_keys_.resize(more);
  items_.resize(more);
  sort_scratch_.resize(more);
  return uint32_t(more);
}

bool Renderer::rank_orders(SortKey* keys, size_t n, uint32_t* first) {
  struct Slot {
    uint32_t orders, count;
    bool used;
  };
  Slot slots[kOrderSlots];
  for (Slot& s : slots) s.used = false;
  int distinct = 0;
  for (size_t i = 0; i < n; ++i) {
    SortKey& k = keys[i];
    const uint32_t orders = uint32_t(k.key >> 32);
    uint32_t h = (orders * 0x9E3779B1u) >> 24;  // kOrderSlots = 2^8
    while (slots[h].used && slots[h].orders != orders) h = (h + 1) & (kOrderSlots - 1);
    Slot& s = slots[h];
    if (!s.used) {
      if (++distinct > kMaxOrders) return false;
      s = {orders, 0, true};
    }
    ++s.count;
    k.slot = h;
  }
  // The values in their order, each one's first place after the counts of those below it.
  uint16_t order[kMaxOrders];
  int m = 0;
  for (int i = 0; i < kOrderSlots; ++i)
    if (slots[i].used) order[m++] = uint16_t(i);
  std::sort(order, order + m, [&](uint16_t a, uint16_t b) { return slots[a].orders < slots[b].orders; });
  uint32_t start = 0;
  for (int i = 0; i < m; ++i) {
    first[order[i]] = start;
    start += slots[order[i]].count;
  }
  return true;
}

void Renderer::draw_world(World& w) {
  const Camera* cam = Camera::main_camera(w);
  int sw = w.screen_width(), sh = w.screen_height();
  const Camera::ScreenMap to_screen = cam->screen_map(sw, sh);
  const float ppu = to_screen.ppu;

  // Sorting order first (a group's order for everything under it, then each one's own
  // order inside the group), ties in creation order: the world keeps each kind of renderer
  // in that order, so nothing here walks every component of the world.
  // Signed orders flipped at their top bit compare as unsigned words in the same order.
  auto orders = [](int order, int inner) {
    return uint64_t(uint32_t(order) ^ 0x80000000u) << 32 | uint64_t(uint32_t(inner) ^ 0x80000000u);
  };
  // With every order and inner order within 16 bits and every creation key within 32 (any
  // battle's are), the three are packed in one word, so the sort compares one word.
  // The keys are sorted with each item's place in the gather, which breaks the ties of one
  // object's renderers of one kind in the world's order, the same in every frame.
  // Written straight into the lists' room (kept from frame to frame), grown when it runs out.
  SortKey* keys = sort_keys_.data();
  SortItem* items = items_.data();
  uint32_t count = 0, room = uint32_t(std::min(sort_keys_.size(), items_.size()));
  bool packed = true, rising = true;
  uint64_t last_created = 0;  // in the run being gathered
  // Inline in each kind's loop: a call a renderer cost about as much as its work.
  auto add = [&](Object& o, SortingGroup* g, int own_order, bool own_inner, Component* c, int kind)
                 __attribute__((always_inline)) {
    const int order = g ? g->sorting_order : own_order, inner = g && own_inner ? own_order : 0;
    const uint64_t created = o.serial() * 4 + uint64_t(kind);
    // Within 16 bits once offset by 2^15 (the unsigned sum wraps past 16 bits for any other).
    const uint32_t order16 = uint32_t(order) + 0x8000u, inner16 = uint32_t(inner) + 0x8000u;
    packed &= (order16 | inner16) <= 0xFFFFu && (created >> 32) == 0;
    rising &= created >= last_created;
    last_created = created;
    if (count == room) [[unlikely]] {
      room = grow_sort_room();
      keys = sort_keys_.data(), items = items_.data();
    }
    keys[count] = {uint64_t(order16 & 0xFFFFu) << 48 | uint64_t(inner16 & 0xFFFFu) << 32 | uint32_t(created), count, 0};
    items[count] = {orders(order, inner), created, c, kind};
    ++count;
  };
  for (SpriteRenderer* s : w.components_of<SpriteRenderer>()) {
    Object& o = s->object();
    if (s->enabled && o.active()) add(o, s->sorting_group.find(o), s->sorting_order, true, s, 0);
  }
  // Each kind's list is in creation order: the keys come in three rising runs.
  size_t ends[kMaxRuns];
  ends[0] = count;
  last_created = 0;
  for (TextRenderer* t : w.components_of<TextRenderer>()) {
    Object& o = t->object();
    if (t->enabled && o.active()) add(o, t->sorting_group.find(o), t->sorting_order, true, t, 1);
  }
  ends[1] = count;
  last_created = 0;
  for (Armature* a : w.components_of<Armature>()) {
    Object& o = a->object();
    if (a->enabled && o.active()) add(o, a->sorting_group.find(o), 0, false, a, 2);
  }
  ends[2] = count;
  const SortKey* sorted = keys;
  if (packed && rising) {
    sort_runs_by_key(keys, sort_scratch_.data(), ends, kMaxRuns);
    sorted = sort_scratch_.data();
  } else if (packed) {
    sort_by_key(keys, count, sort_scratch_.data());
  } else {
    std::sort(keys, keys + count, [items](const SortKey& ka, const SortKey& kb) {
      const SortItem &a = items[ka.at], &b = items[kb.at];
      if (a.orders != b.orders) return a.orders < b.orders;
      return a.created != b.created ? a.created < b.created : ka.at < kb.at;
    });
  }

  auto place = [&](const Transform& tr, Vec3 pos, Vec2 size, float sx, float sy, bool flip_x) {
    Placement at;
    at.pivot = to_screen(pos.xy());
    at.w = size.x * std::fabs(sx) * ppu;
    at.h = size.y * std::fabs(sy) * ppu;
    at.angle = -tr.rotation();
    at.mirror_x = (sx < 0) != flip_x;
    at.mirror_y = sy < 0;
    return at;
  };

  const bool quick = gl_batching();
  for (const SortKey* k = sorted; k != sorted + count; ++k) {
    const SortItem& it = items[k->at];
    Transform& tr = it.c->transform();
    if (it.kind == 0) {
      auto* s = static_cast<SpriteRenderer*>(it.c);
      const PictureInfo* p = picture_of(w, s->picture);
      if (!p) continue;
      Vec3 sc = tr.scale();
      PictureDraw& pd = picture_draw(*p);
      const Placement at = place(tr, tr.position(), p->size, sc.x, sc.y, s->flip_x);
      if (quick && draw_art_quad(sw, sh, pd, at, s->color * s->tint)) continue;
      draw_picture(w, pd, at, s->color * s->tint);
    } else if (it.kind == 1) {
      auto* t = static_cast<TextRenderer*>(it.c);
      Vec3 sc = tr.scale();
      int px = static_cast<int>(std::lround(t->size * std::fabs(sc.y) * ppu));
      if (t->text.empty() || px < 4) continue;
      // World texts float over a busy field: a thin dark rim keeps them readable.
      const TextTexture* tex = text_texture(t->text, px, 0, TextAlign::Center, std::max(1, px / 14));
      if (!tex) continue;
      Vec2 at = to_screen(tr.position().xy());
      SDL_FRect dst{std::round(at.x - tex->w * 0.5f), std::round(at.y - tex->h * 0.5f), float(tex->w), float(tex->h)};
      blit(tex->texture, nullptr, dst, 0, nullptr, SDL_FLIP_NONE, t->color);
    } else {
      draw_armature(w, *static_cast<Armature*>(it.c), to_screen);
    }
  }
}

Renderer::ArmaturePictures& Renderer::armature_pictures(const World& w, const ArmatureDef& def) {
  auto& seen = kinds_seen_.at(&def);
  if (seen.key == &def) return *seen.value;
  auto [it, fresh] = armature_pictures_.try_emplace(&def);
  ArmaturePictures& a = it->second;
  seen = {&def, &a};
  if (!fresh) return a;
  a.displays.reserve(def.slots.size());
  for (const SlotDef& s : def.slots) {
    a.displays.emplace_back();
    a.displays.back().reserve(s.displays.size());
    for (const std::string& name : s.displays) {
      const PictureInfo* p = w.content().find_picture(name);
      a.displays.back().push_back(p ? &picture_draw(*p) : nullptr);
      // Every display's file is read at the kind's first sight, not when a unit first swaps to
      // it (a damaged part, a firing head): a battle under way then meets no new file.
      if (p && !p->file.empty()) art_file(w, *p);
    }
  }
  // By their order, ties in slot order (an insertion sort: a kind has tens of slots, and it
  // needs no buffer from the heap as a stable sort's merge does).
  a.order.reserve(def.slots.size());
  for (int i = 0; i < int(def.slots.size()); ++i) {
    const auto& shows = a.displays[size_t(i)];
    a.order.push_back({i, int(shows.size()), shows.data()});
    for (size_t k = a.order.size() - 1;
         k > 0 && def.slots[size_t(a.order[k - 1].slot)].order > def.slots[size_t(i)].order; --k)
      std::swap(a.order[k - 1], a.order[k]);
  }
  return a;
}

// At a kind's first sight, the displays its slots do not show are queued for the worker at
// the sizes they would be drawn at now (the slots' poses), so a unit swapping to a damaged
// part or a firing head later finds that size made, not rasterised on the drawing thread.
void Renderer::ask_ahead(const World& w, ArmaturePictures& pics, const AnimPlayer& pl, Vec3 sc, float ppu) {
  pics.asked_ahead = true;
  const size_t slots = std::min({pics.displays.size(), poses_.size(), size_t(std::max(0, pl.slot_count()))});
  for (size_t i = 0; i < slots; ++i) {
    const SlotPose& pose = poses_[i];
    const int shown = pl.display_index(int(i));
    const auto& displays = pics.displays[i];
    for (size_t d = 0; d < displays.size(); ++d) {
      if (int(d) == shown || !displays[d]) continue;
      const PictureInfo& p = *displays[d]->info;
      if (p.file.empty()) continue;
      const ArtFile& f = art_file(w, p);
      if (!f.ok || !f.svg) continue;
      // As draw_armature and picture_texture size it.
      const int qw = art_px_fast(p.size.x * std::fabs(sc.x * pose.sx) * ppu);
      const int qh = art_px_fast(p.size.y * std::fabs(sc.y * pose.sy) * ppu);
      const TexKey key{&p, qw, qh, 0};
      if (qw <= 0 || qh <= 0 || art_.index.count(key) || is_ready(key)) continue;
      if (!rasteriser().want_ahead(&p, f.bytes, qw, qh)) return;
    }
  }
}

// Slots posed by the playing clip's tracks: the only place tracks are evaluated.
void Renderer::draw_armature(World& w, const Armature& a, const Camera::ScreenMap& to_screen) {
  const float ppu = to_screen.ppu;
  const AnimPlayer* pl = a.player();
  const ArmatureDef* def = a.armature.def;
  if (!pl || !def || !w.has_content()) return;
  const float sw = float(w.screen_width()), sh = float(w.screen_height());
  ArmaturePictures& pics = armature_pictures(w, *def);
  poses_ = posed_.pose(*def, *pl, frame_);
  // The armature's space to screen pixels is affine (its transforms' chain, then the camera):
  // its origin and its two axes found once, a slot's point is then two products and sums.
  Vec2 axes[3] = {{0, 0}, {a.draw_mirrored ? -1.0f : 1.0f, 0}, {0, 1}};
  const Transform::Chain chain = a.transform().walk_chain(axes);
  Vec3 sc = chain.scale;
  if (a.draw_mirrored) sc.x = -sc.x;
  // A mirrored armature turns its slots the other way round.
  const float sense = (sc.x < 0) != (sc.y < 0) ? -1.0f : 1.0f;
  if (!pics.asked_ahead && !exact_ && !plain_) ask_ahead(w, pics, *pl, sc, ppu);
  // A colour that does not show hides every copy (the cull's own test, taken once here).
  const Color color = a.color;
  if (color.a <= 0) return;
  const float rotation = chain.rotation;
  const Vec2 origin = to_screen(axes[0]);
  const Vec2 axis_x = to_screen(axes[1]) - origin;
  const Vec2 axis_y = to_screen(axes[2]) - origin;
  const bool quick = gl_batching();
  // Every slot takes the armature's colour: its bytes found once.
  const GlBytes bytes = quick ? gl_colour(color) : GlBytes{};
  const SlotPose* poses = poses_.data();
  // A slot's place in vector registers: the pivot is origin + axis_x * x + axis_y * y, the size
  // the picture's by the slot's scale, unsigned, in pixels.
  const F4 o{origin.x, origin.y, 0, 0}, ax{axis_x.x, axis_x.y, 0, 0}, ay{axis_y.x, axis_y.y, 0, 0};
  const F4 scale{sc.x, sc.y, 0, 0}, screen{sw, sh, 0, 0}, zero{0, 0, 0, 0};
  const GlBatch::I4 unsigned_bits{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
  const int slot_count = pl->slot_count();
  for (const OrderedSlot& s : pics.order) {
    if (s.slot >= slot_count) continue;  // (an armature's slots are its kind's: never)
    const int d = pl->display_of_valid(s.slot);
    if (d < 0 || d >= s.count) continue;
    PictureDraw* pd = s.display[d];
    if (!pd) continue;
    const SlotPose& pose = poses[s.slot];
    const float angle = -(rotation + sense * pose.rotation);
    // The turn first, while little else is held across the call to the sine.
    const bool straight = quick && pd->file_only;
    const GlBatch::Turn turn = straight ? GlBatch::turn(angle) : GlBatch::Turn{};
    static_assert(offsetof(SlotPose, sy) == offsetof(SlotPose, sx) + sizeof(float), "a pose's scale is read as a pair");
    const F4 signed_scale = scale * GlBatch::pair(reinterpret_cast<const char*>(&pose) + offsetof(SlotPose, sx));
    QuadAt at;
    at.pivot = o + ax * pose.x + ay * pose.y;
    at.size = GlBatch::pair(&pd->info->size) * F4(GlBatch::I4(signed_scale) & unsigned_bits) * ppu;
    at.angle = angle;
    at.mirror = GlBatch::lanes_01(signed_scale < zero);
    if (straight) {
      if (!on_screen(at, screen)) continue;
      if (kept_size_quad(*pd, at, turn, color, bytes.mul, bytes.add)) continue;
    }
    draw_picture(w, *pd, at.placement(), color);
  }
}

// ---- the UI ----

namespace {

// How a selectable's own graphic shows its state: pressed darker, hovered a touch
// lighter, switched off greyed.
Color state_tint(World& w, const Object& o) {
  Selectable* s = o.get<Selectable>();
  if (!s) return {1, 1, 1, 1};
  if (!s->interactable) return {0.6f, 0.6f, 0.6f, 1};
  Ui& ui = w.ui();
  if (ui.pressed() == s) return {0.78f, 0.78f, 0.78f, 1};
  if (Widget* h = ui.hovered())
    for (Object* p = &h->object(); p; p = p->parent())
      if (p == &o) return {1.08f, 1.08f, 1.08f, 1};
  return {1, 1, 1, 1};
}

Color clamp_rgb(Color c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b), c.a}; }

}  // namespace

void Renderer::draw_ui(World& w) {
  w.ui().draw_order(w, widgets_);
  for (Widget* widget : widgets_) draw_widget(w, *widget);
  // An open list covers everything else.
  if (Dropdown* d = w.ui().expanded_dropdown()) draw_dropdown_list(w, *d);
}

void Renderer::draw_widget(World& w, Widget& widget) {
  Rect r = widget.rect_screen(w);
  if (r.w <= 0 || r.h <= 0) return;
  Object& o = widget.object();
  Color tint = state_tint(w, o);
  Image* own_image = o.get<Image>();
  // The colour a selectable's text sits on: its image's, else its own box's.
  auto background = [&](Color own) {
    if (own_image) {
      const PictureInfo* p = picture_of(w, own_image->picture);
      bool placeholder = p && (p->file.empty() || !art_file(w, *p).ok);
      return clamp_rgb(own_image->color * (placeholder ? p->color : Color{1, 1, 1, 1}) * tint);
    }
    return clamp_rgb(own * tint);
  };

  if (auto* img = dynamic_cast<Image*>(&widget)) {
    float amount = clamp01(img->fill_amount);
    if (amount <= 0) return;
    if (const PictureInfo* p = picture_of(w, img->picture)) {
      const auto& e = p->extend;
      r = {r.x - e[0] * r.w, r.y - e[3] * r.h, r.w * (1 + e[0] + e[1]), r.h * (1 + e[2] + e[3])};
    }
    // Horizontal fills grow from the left, vertical ones from the bottom.
    SDL_FRect dst{r.x, r.y, r.w, r.h};
    if (img->fill_horizontal) dst.w = r.w * amount;
    else dst = {r.x, r.y + r.h * (1 - amount), r.w, r.h * amount};
    Color c = img->color * tint;
    const PictureInfo* p = picture_of(w, img->picture);
    if (!p) {
      fill(dst, c);
      return;
    }
    PictureTexture tex = picture_texture(w, picture_draw(*p), r.w, r.h, true);
    if (!tex.from_file) c = c * p->color;
    SDL_Texture* t = tex.texture;
    int tw = 0, th = 0;
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0) return;
    // The picture's own texels: all of its texture, or its place in an atlas page.
    const SDL_Rect own = tex.from_file ? art_src(t) : SDL_Rect{0, 0, 0, 0};
    SDL_Rect src = own.w > 0 ? own : SDL_Rect{0, 0, tw, th};
    tw = src.w, th = src.h;
    if (img->fill_horizontal) src.w = std::max(1, int(std::lround(tw * amount)));
    else {
      src.h = std::max(1, int(std::lround(th * amount)));
      src.y += th - src.h;
    }
    blit(t, &src, dst, 0, nullptr, SDL_FLIP_NONE, c);
    if (amount >= 1 && !tex.from_file) draw_label(p->label, r.center(), r.w, r.h, 0, c);
    if (amount >= 1) draw_picture_text(*p, {r.x + p->text_at.x * r.w, r.y + (1 - p->text_at.y) * r.h}, r.w, r.h, 0, c.a);
  } else if (auto* t = dynamic_cast<Text*>(&widget)) {
    int px = text_px(w, *t);
    TextAlign align = t->alignment == "left" ? TextAlign::Left : t->alignment == "right" ? TextAlign::Right : TextAlign::Center;
    draw_text(t->text, px, r, align, t->color);
  } else if (auto* b = dynamic_cast<Button*>(&widget)) {
    if (!own_image) draw_box(r, b->color * tint);
  } else if (auto* tg = dynamic_cast<Toggle*>(&widget)) {
    float s = std::min(r.w, r.h) * 0.8f;
    Rect box{r.x + (r.h - s) * 0.5f, r.y + (r.h - s) * 0.5f, s, s};
    draw_box(box, tg->color * tint);
    if (tg->is_on) {
      float m = s * 0.22f;
      draw_box({box.x + m, box.y + m, s - 2 * m, s - 2 * m}, Color{0.2f, 0.62f, 0.28f, tg->color.a} * tint);
    }
  } else if (auto* sl = dynamic_cast<Slider*>(&widget)) {
    float n = sl->normalized();
    float th = std::max(2.0f, r.h * 0.3f);
    Rect track{r.x, r.y + (r.h - th) * 0.5f, r.w, th};
    draw_box(track, Color{0.22f, 0.22f, 0.24f, 0.9f * sl->color.a});
    if (n > 0) draw_box({track.x, track.y, std::max(track.w * n, th), th}, sl->color * tint);
    float d = std::min(r.h, std::max(r.w * 0.25f, 4.0f));
    SDL_FRect knob{r.x + r.w * n - d * 0.5f, r.y + (r.h - d) * 0.5f, d, d};
    blit(shape_texture("ellipse", quantize_px(d), quantize_px(d), true), nullptr, knob, 0, nullptr, SDL_FLIP_NONE,
         Color{0.96f, 0.96f, 0.96f, sl->color.a} * tint);
  } else if (auto* dd = dynamic_cast<Dropdown*>(&widget)) {
    if (!own_image) draw_box(r, dd->color * tint);
    Color tc = text_on(background(dd->color));
    float pad = r.h * 0.3f, arrow = r.h * 0.32f;
    if (dd->value >= 0 && dd->value < int(dd->options.size()))
      draw_text(dd->options[size_t(dd->value)], int(r.h * 0.5f), {r.x + pad, r.y, r.w - 2 * pad - arrow, r.h},
                TextAlign::Left, tc, false);
    // A small arrow at the right: the shape's triangle turned upside down.
    SDL_FRect a{r.x + r.w - pad - arrow, r.y + (r.h - arrow * 0.7f) * 0.5f, arrow, arrow * 0.7f};
    blit(shape_texture("triangle", quantize_px(a.w), quantize_px(a.h), false), nullptr, a, 0, nullptr,
         dd->expanded() ? SDL_FLIP_NONE : SDL_FLIP_VERTICAL, tc);
  } else if (auto* f = dynamic_cast<InputField*>(&widget)) {
    if (!own_image) draw_box(r, f->color * tint);
    Color tc = text_on(background(f->color));
    int px = static_cast<int>(r.h * 0.5f);
    float pad = r.h * 0.25f;
    Rect inner{r.x + pad, r.y, r.w - 2 * pad, r.h};
    // Long text keeps its end (and the caret) in view.
    int tw = 0, thh = 0;
    if (!f->text.empty()) text_.measure(f->text, px, &tw, &thh);
    float shift = std::max(0.0f, tw - inner.w + 2);
    SDL_Rect clip{int(r.x), int(r.y), int(std::ceil(r.w)), int(std::ceil(r.h))};
    flush_batch();
    SDL_RenderSetClipRect(sdl_, &clip);
    draw_text(f->text, px, {inner.x - shift, inner.y, inner.w + shift, inner.h}, TextAlign::Left, tc, false);
    if (f->focused() && std::fmod(w.time(), 1.0) < 0.6) {
      float h = px * 1.15f;
      fill({inner.x - shift + tw + 1, r.y + (r.h - h) * 0.5f, std::max(1.0f, px / 12.0f), h}, tc);
    }
    clip_to_view();
  }
}

void Renderer::draw_dropdown_list(World& w, const Dropdown& d) {
  Vec2 pointer = w.input().pointer_screen();
  for (int i = 0; i < int(d.options.size()); ++i) {
    Rect r = d.option_rect_screen(w, i);
    Color bg = i == d.value ? Color{0.82f, 0.89f, 1.0f, 1} : Color{0.97f, 0.97f, 0.96f, 1};
    if (r.contains(pointer)) bg = {0.7f, 0.82f, 1.0f, 1};
    fill({r.x, r.y, r.w, r.h}, bg);
    fill({r.x, r.y + r.h - 1, r.w, 1}, {0.75f, 0.75f, 0.75f, 1});
    float pad = r.h * 0.3f;
    draw_text(d.options[size_t(i)], int(r.h * 0.5f), {r.x + pad, r.y, r.w - 2 * pad, r.h}, TextAlign::Left,
              {0.1f, 0.1f, 0.12f, 1}, false);
  }
}

// ---- offscreen ----

namespace {
SDL_Surface* render_offscreen_in(World& w, int sw, int sh, const View& view) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  {
    Renderer renderer(r);
    renderer.set_software_target(s);
    renderer.draw(w, view);
    SDL_RenderPresent(r);
  }
  SDL_DestroyRenderer(r);
  return s;
}
}  // namespace

SDL_Surface* render_offscreen(World& w) {
  int sw = std::max(1, w.screen_width()), sh = std::max(1, w.screen_height());
  return render_offscreen_in(w, sw, sh, View{0, 0, sw, sh});
}

SDL_Surface* render_offscreen(World& w, int window_w, int window_h) {
  View v = fit_view(std::max(1, window_w), std::max(1, window_h));
  w.set_screen_size(v.w, v.h);
  return render_offscreen_in(w, std::max(1, window_w), std::max(1, window_h), v);
}

bool save_screenshot(World& w, const std::string& file, int window_w, int window_h) {
  SDL_Surface* s = window_w > 0 && window_h > 0 ? render_offscreen(w, window_w, window_h) : render_offscreen(w);
  if (!s) {
    std::fprintf(stderr, "screenshot: cannot render offscreen: %s\n", SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(s, file.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "screenshot: cannot write %s: %s\n", file.c_str(), IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

bool save_renderer_png(SDL_Renderer* r, const std::string& file) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  if (ok) {
    // The window's pixels carry no meaningful alpha.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    auto* p = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p[y * (s->pitch / 4) + x] |= 0xFF000000u;
    ok = IMG_SavePNG(s, file.c_str()) == 0;
  }
  if (!ok) std::fprintf(stderr, "screenshot: cannot write %s: %s\n", file.c_str(), SDL_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace lb::desktop
