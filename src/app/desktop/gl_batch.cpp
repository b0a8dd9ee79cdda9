/*
 * Draws queued textured quads with one GL program on the context of SDL's renderer. Creation
 * checks the renderer, the context and the GL functions first, then builds the program and a fixed
 * index list; a failure in any of these gives no batch at all. A texture is examined through SDL
 * once, and the answer is packed into its user data for the queueing code. A flush lets SDL draw
 * first, saves the GL state, joins neighbouring runs of quads into as few draws as the texture
 * units allow, then puts SDL's program, bindings, blend, viewport and scissor back and empties the
 * queue.
 */
#include "app/desktop/gl_batch.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace lb::desktop {

struct GlBatch::Gl {
  PFNGLCREATESHADERPROC CreateShader;
  PFNGLSHADERSOURCEPROC ShaderSource;
  PFNGLCOMPILESHADERPROC CompileShader;
  PFNGLGETSHADERIVPROC GetShaderiv;
  PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog;
  PFNGLDELETESHADERPROC DeleteShader;
  PFNGLCREATEPROGRAMPROC CreateProgram;
  PFNGLATTACHSHADERPROC AttachShader;
  PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
  PFNGLLINKPROGRAMPROC LinkProgram;
  PFNGLGETPROGRAMIVPROC GetProgramiv;
  PFNGLDELETEPROGRAMPROC DeleteProgram;
  PFNGLUSEPROGRAMPROC UseProgram;
  PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
  PFNGLUNIFORM1IPROC Uniform1i;
  PFNGLUNIFORM4FPROC Uniform4f;
  PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
  PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
  PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray;
  PFNGLGETVERTEXATTRIBIVPROC GetVertexAttribiv;
  PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate;
  PFNGLBLENDEQUATIONSEPARATEPROC BlendEquationSeparate;
  PFNGLACTIVETEXTUREPROC ActiveTexture;
  PFNGLBINDBUFFERPROC BindBuffer;
  void(APIENTRY* GetIntegerv)(GLenum, GLint*);
  GLboolean(APIENTRY* IsEnabled)(GLenum);
  void(APIENTRY* Enable)(GLenum);
  void(APIENTRY* Disable)(GLenum);
  void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei);
  void(APIENTRY* Scissor)(GLint, GLint, GLsizei, GLsizei);
  void(APIENTRY* BindTexture)(GLenum, GLuint);
  PFNGLDRAWRANGEELEMENTSPROC DrawRangeElements;
  const GLubyte*(APIENTRY* GetString)(GLenum);

  // Asks for every name even after one is missing, and returns false if any came back null, so a
  // table that loaded can be called without further checks. Needs a current GL context, since the
  // addresses may belong to it.
  bool load() {
    bool ok = true;
    // Takes the member by reference and casts to that member's own type, so the pointer types are
    // written once, in the struct.
    auto get = [&ok](auto& f, const char* name) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(SDL_GL_GetProcAddress(name));
      ok = ok && f != nullptr;
    };
    get(CreateShader, "glCreateShader");
    get(ShaderSource, "glShaderSource");
    get(CompileShader, "glCompileShader");
    get(GetShaderiv, "glGetShaderiv");
    get(GetShaderInfoLog, "glGetShaderInfoLog");
    get(DeleteShader, "glDeleteShader");
    get(CreateProgram, "glCreateProgram");
    get(AttachShader, "glAttachShader");
    get(BindAttribLocation, "glBindAttribLocation");
    get(LinkProgram, "glLinkProgram");
    get(GetProgramiv, "glGetProgramiv");
    get(DeleteProgram, "glDeleteProgram");
    get(UseProgram, "glUseProgram");
    get(GetUniformLocation, "glGetUniformLocation");
    get(Uniform1i, "glUniform1i");
    get(Uniform4f, "glUniform4f");
    get(VertexAttribPointer, "glVertexAttribPointer");
    get(EnableVertexAttribArray, "glEnableVertexAttribArray");
    get(DisableVertexAttribArray, "glDisableVertexAttribArray");
    get(GetVertexAttribiv, "glGetVertexAttribiv");
    get(BlendFuncSeparate, "glBlendFuncSeparate");
    get(BlendEquationSeparate, "glBlendEquationSeparate");
    get(ActiveTexture, "glActiveTexture");
    get(BindBuffer, "glBindBuffer");
    get(GetIntegerv, "glGetIntegerv");
    get(IsEnabled, "glIsEnabled");
    get(Enable, "glEnable");
    get(Disable, "glDisable");
    get(Viewport, "glViewport");
    get(Scissor, "glScissor");
    get(BindTexture, "glBindTexture");
    get(DrawRangeElements, "glDrawRangeElements");
    get(GetString, "glGetString");
    return ok;
  }
};

namespace {

// Attribute slots, tied to the shader's names before linking. They run from 0 without gaps because
// flush loops up to kAttribs to save, enable and restore the arrays.
enum Attrib { kPos = 0, kUv = 1, kMul = 2, kAdd = 3, kAttribs = 4 };

// The added colour's alpha carries the quad's texture unit (see flush).
const char* kVertexShader = R"(#version 120
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_mul;
attribute vec4 a_add;
uniform vec4 u_map;  // viewport pixels to clip space: scale x, y, then offset x, y
varying vec2 v_uv;
varying vec4 v_mul;
varying vec4 v_add;
void main() {
  v_uv = a_uv;
  v_mul = a_mul;
  v_add = a_add;
  gl_Position = vec4(a_pos * u_map.xy + u_map.zw, 0.0, 1.0);
}
)";

// Premultiplied: SDL's normal pass (tint) and its additive pass (what is left over) in one,
// from the quad's own unit of `units` (one texture a quad: the branch is the same over it).
std::string fragment_shader(int units) {
  // The source depends on the unit count. For 2 units the body reads: if (unit < 0.5) sample
  // u_tex0, else sample u_tex1. An alpha byte of 1 arrives as 1/255 and is scaled back to about 1,
  // so thresholds halfway between whole numbers absorb the rounding.
  std::string s = "#version 120\nvarying vec2 v_uv;\nvarying vec4 v_mul;\nvarying vec4 v_add;\n";
  for (int u = 0; u < units; ++u) s += "uniform sampler2D u_tex" + std::to_string(u) + ";\n";
  s += "void main() {\n  float unit = v_add.a * 255.0;\n  vec4 t;\n";
  for (int u = 0; u < units; ++u) {
    s += u == 0 ? "  " : "  else ";
    // The last unit gets no condition, so t is set on every path; with a single unit there is no
    // branch at all.
    if (u + 1 < units) s += "if (unit < " + std::to_string(u) + ".5) ";
    s += "t = texture2D(u_tex" + std::to_string(u) + ", v_uv);\n";
  }
  // Texel alpha 0.5, white texel, tint 1 and added 0.5 give a = 0.5 and colour 1 * 1.5 * 0.5 =
  // 0.75, already multiplied by alpha as the blend in flush expects.
  s += "  float a = t.a * v_mul.a;\n  gl_FragColor = vec4(t.rgb * (v_mul.rgb + v_add.rgb) * a, a);\n}\n";
  return s;
}


}  // namespace

std::unique_ptr<GlBatch> GlBatch::make(SDL_Renderer* sdl) {
  SDL_RendererInfo info{};
  if (!sdl || SDL_GetRendererInfo(sdl, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0)
    return nullptr;
  // SDL's queued drawing runs before GL is used directly. The context current after this is the
  // one the functions are loaded for and the program is built in.
  SDL_RenderFlush(sdl);
  if (!SDL_GL_GetCurrentContext()) return nullptr;
  auto gl = std::make_unique<Gl>();
  if (!gl->load()) return nullptr;
  const GLubyte* glsl = gl->GetString(GL_SHADING_LANGUAGE_VERSION);
  if (!glsl || !*glsl) return nullptr;
  std::unique_ptr<GlBatch> b(new GlBatch(sdl, std::move(gl)));
  // The constructor reports a failed build only by leaving program_ at 0; the half-made batch is
  // dropped here and its destructor then has no program to delete.
  if (!b->program_) return nullptr;
  return b;
}

GlBatch::GlBatch(SDL_Renderer* sdl, std::unique_ptr<Gl> gl) : sdl_(sdl), gl_(std::move(gl)) {
  Gl& g = *gl_;
  // Returns 0 on failure, with the shader already deleted and the driver's log (cut to fit the
  // buffer) on stderr, so the caller has nothing to release.
  auto compile = [&g](GLenum kind, const char* text) -> GLuint {
    GLuint s = g.CreateShader(kind);
    if (!s) return 0;
    g.ShaderSource(s, 1, &text, nullptr);
    g.CompileShader(s);
    GLint ok = 0;
    g.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[512] = {};
      g.GetShaderInfoLog(s, sizeof log, nullptr, log);
      std::fprintf(stderr, "gl batch: shader not compiled (SDL's copies drawn instead): %s\n", log);
      g.DeleteShader(s);
      return 0;
    }
    return s;
  };
  GLint old_program = 0;
  g.GetIntegerv(GL_CURRENT_PROGRAM, &old_program);
  // Stays 1 if the query writes nothing. The clamp keeps units_ within 1..kMaxUnits, which sizes
  // the arrays in flush.
  GLint most_units = 1;
  g.GetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &most_units);
  units_ = std::clamp(int(most_units), 1, kMaxUnits);
  const std::string fragment = fragment_shader(units_);
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment.c_str()) : 0;
  if (vs && fs) {
    GLuint p = g.CreateProgram();
    g.AttachShader(p, vs);
    g.AttachShader(p, fs);
    // Locations take effect only at link time, so these calls must come before LinkProgram.
    g.BindAttribLocation(p, kPos, "a_pos");
    g.BindAttribLocation(p, kUv, "a_uv");
    g.BindAttribLocation(p, kMul, "a_mul");
    g.BindAttribLocation(p, kAdd, "a_add");
    g.LinkProgram(p);
    GLint ok = 0;
    g.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) {
      program_ = p;
      map_loc_ = g.GetUniformLocation(p, "u_map");
      // Uniform1i writes to the program in use, so ours is made current for a moment. Sampler u
      // reads unit u from then on; the program remembers this, and flush only has to bind
      // textures.
      g.UseProgram(p);
      for (int u = 0; u < units_; ++u) g.Uniform1i(g.GetUniformLocation(p, ("u_tex" + std::to_string(u)).c_str()), u);
      g.UseProgram(GLuint(old_program));
    } else {
      std::fprintf(stderr, "gl batch: program not linked (SDL's copies drawn instead)\n");
      g.DeleteProgram(p);
    }
  }
  if (vs) g.DeleteShader(vs);  // the program keeps them while it lives
  if (fs) g.DeleteShader(fs);
  // The pattern is the same for every flush, so it is built once: quad 1 gives 4, 5, 6, 4, 6, 7.
  // The last quad, 16383, ends at vertex 65535, the largest value a 16-bit index holds; raising
  // kMaxQuads would wrap the indices.
  indices_.reserve(size_t(kMaxQuads) * 6);
  for (int q = 0; q < kMaxQuads; ++q)
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(uint16_t(4 * q + i));
  // Plain new[] leaves the vertices unset, where make_unique would zero them all; only entries
  // below vertices_used_ hold meaningful values.
  vertices_.reset(new Vertex[size_t(kMaxQuads) * 4]);  // untouched pages cost no memory
  runs_.reserve(512);
}

// Needs the GL context still current, so the batch must go before the SDL renderer does. Quads
// still queued are dropped, not drawn.
GlBatch::~GlBatch() {
  if (program_) gl_->DeleteProgram(program_);
}

// Reached from known only while the texture's user data is still 0. Stores a result either way, so
// a refused texture is not examined again, and a blend mode changed later goes unnoticed.
GlBatch::Known GlBatch::look_up(SDL_Texture* t) {
  // SDL hands out no texture's name but binds it: read the binding, then put back what was bound
  // (SDL re-binds whatever it believes is not bound).
  Gl& g = *gl_;
  GLint unit = 0, bound = 0;
  g.GetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  g.ActiveTexture(GL_TEXTURE0);
  g.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  const GLboolean enabled = g.IsEnabled(GL_TEXTURE_2D);
  // These stay 0 when the bind fails, which makes the texture fail the test for covering its whole
  // GL texture.
  float tw = 0, th = 0;
  GLint name = 0;
  if (SDL_GL_BindTexture(t, &tw, &th) == 0) {
    g.GetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    SDL_GL_UnbindTexture(t);
  }
  // Unit 0 is selected again so the old binding returns to the unit it was read from, whichever
  // one SDL's calls left active.
  g.ActiveTexture(GL_TEXTURE0);
  g.BindTexture(GL_TEXTURE_2D, GLuint(bound));
  if (enabled) g.Enable(GL_TEXTURE_2D);
  else g.Disable(GL_TEXTURE_2D);
  g.ActiveTexture(GLenum(unit));
  // A texture padded to a power of two or of another target (rectangle, planes) stays SDL's,
  // and so does one blended otherwise than the batch blends.
  const bool whole = std::fabs(tw - 1.0f) < 1e-6f && std::fabs(th - 1.0f) < 1e-6f;
  Uint32 format = 0;
  int w = 0, h = 0;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  const bool sized = SDL_QueryTexture(t, &format, nullptr, &w, &h) == 0 && w > 0 && h > 0 &&
                     uint64_t(w) <= kMaxSide && uint64_t(h) <= kMaxSide;
  const bool blended = SDL_GetTextureBlendMode(t, &mode) == 0 && mode == SDL_BLENDMODE_BLEND;
  const bool planar = format == SDL_PIXELFORMAT_YV12 || format == SDL_PIXELFORMAT_IYUV ||
                      format == SDL_PIXELFORMAT_NV12 || format == SDL_PIXELFORMAT_NV21;
  const bool ok = name > 0 && uint64_t(name) <= kMaxName && whole && sized && blended && !planar;
  // Name 5 at 256 by 128 packs to 0x0080010000000016: height, width, then 5 << 2 | 2. The limits
  // tested above keep each field from spilling into the next.
  const uint64_t k = ok ? kKnown | uint64_t(name) << 2 | uint64_t(w) << 32 | uint64_t(h) << 48 : kNotHere;
  SDL_SetTextureUserData(t, reinterpret_cast<void*>(uintptr_t(k)));
  if (!ok) return {0, 0, 0};
  // What the driver may build a program variant for: the pixel format, the filter, and whether each
  // side is a power of two. A draw binds textures of one kind only (see flush).
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  SDL_GetTextureScaleMode(t, &scale);
  // 256 & 255 is 0, while 96 & 95 is 64. Zero would pass too, but sizes of 0 were refused above.
  auto pot = [](int v) { return (v & (v - 1)) == 0; };
  // Indexed directly by GL name, with gaps left at 0. When GL reuses a name for a new texture,
  // that texture has no user data yet, so it comes through here and overwrites the old kind.
  if (size_t(name) >= kinds_.size()) kinds_.resize(size_t(name) + 1);
  kinds_[size_t(name)] = uint64_t(format) << 8 | uint64_t(scale) << 2 | uint64_t(pot(w)) << 1 | uint64_t(pot(h));
  return {unsigned(name), w, h};
}

void GlBatch::flush() {
  if (vertices_used_ == 0) return;
  // What SDL has queued lands first; its viewport and clip are those of the queued quads.
  SDL_RenderFlush(sdl_);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(sdl_, &ow, &oh);
  SDL_Rect vp{};
  SDL_RenderGetViewport(sdl_, &vp);
  const bool clip_on = SDL_RenderIsClipEnabled(sdl_);
  SDL_Rect clip{};
  if (clip_on) SDL_RenderGetClipRect(sdl_, &clip);

  Gl& g = *gl_;
  // The state changed below, as it was.
  GLint program = 0, unit = 0, array_buffer = 0, element_buffer = 0;
  GLint texture[kMaxUnits] = {};
  GLint viewport[4] = {}, scissor[4] = {};
  GLint src_rgb = 0, dst_rgb = 0, src_a = 0, dst_a = 0, eq_rgb = 0, eq_a = 0;
  GLint attrib_on[kAttribs] = {};
  g.GetIntegerv(GL_CURRENT_PROGRAM, &program);
  // Must be read before the loop below, which changes the active unit.
  g.GetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  for (int u = units_ - 1; u >= 0; --u) {
    g.ActiveTexture(GLenum(GL_TEXTURE0 + u));
    g.GetIntegerv(GL_TEXTURE_BINDING_2D, &texture[u]);
  }
  g.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer);
  g.GetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &element_buffer);
  g.GetIntegerv(GL_VIEWPORT, viewport);
  g.GetIntegerv(GL_SCISSOR_BOX, scissor);
  const GLboolean scissor_on = g.IsEnabled(GL_SCISSOR_TEST), blend_on = g.IsEnabled(GL_BLEND);
  g.GetIntegerv(GL_BLEND_SRC_RGB, &src_rgb);
  g.GetIntegerv(GL_BLEND_DST_RGB, &dst_rgb);
  g.GetIntegerv(GL_BLEND_SRC_ALPHA, &src_a);
  g.GetIntegerv(GL_BLEND_DST_ALPHA, &dst_a);
  g.GetIntegerv(GL_BLEND_EQUATION_RGB, &eq_rgb);
  g.GetIntegerv(GL_BLEND_EQUATION_ALPHA, &eq_a);
  for (int a = 0; a < kAttribs; ++a) g.GetVertexAttribiv(GLuint(a), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &attrib_on[a]);

  // In SDL's output pixels (its scale applied); the window's rows count from the bottom, a
  // target texture's from the top, as SDL lays them.
  float sx = 1, sy = 1;
  SDL_RenderGetScale(sdl_, &sx, &sy);
  const bool to_texture = SDL_GetRenderTarget(sdl_) != nullptr;
  // Offsets are cut down and sizes rounded up: at scale 1.5, x 3 and width 5 become 4 and 8.
  const int vx = int(float(vp.x) * sx), vy = int(float(vp.y) * sy), vw = int(std::ceil(float(vp.w) * sx)),
            vh = int(std::ceil(float(vp.h) * sy));
  // GL wants the lower edge: in a window 720 high, a viewport at 100 with height 200 starts at 720
  // - 100 - 200 = 420.
  g.Viewport(vx, to_texture ? vy : oh - vy - vh, vw, vh);
  if (clip_on) {
    // SDL's clip is relative to its viewport, while the GL scissor is relative to the whole
    // output, hence the added vx and vy.
    const int cx = vx + int(float(clip.x) * sx), cy = vy + int(float(clip.y) * sy),
              cw = int(std::ceil(float(clip.w) * sx)), ch = int(std::ceil(float(clip.h) * sy));
    g.Enable(GL_SCISSOR_TEST);
    g.Scissor(cx, to_texture ? cy : oh - cy - ch, cw, ch);
  } else {
    g.Disable(GL_SCISSOR_TEST);
  }
  g.Enable(GL_BLEND);
  g.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
  g.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  g.UseProgram(program_);
  // Vertices are in SDL's units before scaling, so the map uses vp.w and vp.h, not vw and vh. In
  // the window, y 0 maps to +1 (top) and vp.h to -1; for a target texture the sign is turned
  // round.
  if (to_texture) g.Uniform4f(map_loc_, 2.0f / float(vp.w), 2.0f / float(vp.h), -1.0f, -1.0f);
  else g.Uniform4f(map_loc_, 2.0f / float(vp.w), -2.0f / float(vp.h), -1.0f, 1.0f);
  // With no buffer bound, GL takes the pointers below and the indices of the draw as addresses in
  // our own memory. Both must be unbound before they are passed.
  if (array_buffer) g.BindBuffer(GL_ARRAY_BUFFER, 0);
  if (element_buffer) g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  const Vertex* v = vertices_.get();
  const GLsizei stride = sizeof(Vertex);
  g.VertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, stride, &v->x);
  g.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, &v->u);
  // Normalised: bytes 0..255 reach the shader as 0..1, which is why it multiplies the unit by 255.
  g.VertexAttribPointer(kMul, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &v->mul);
  g.VertexAttribPointer(kAdd, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &v->add);
  for (int a = 0; a < kAttribs; ++a) g.EnableVertexAttribArray(GLuint(a));
  // Runs in groups: up to units_ textures of one kind bound at once, each quad naming its unit in
  // its added colour's alpha byte (no colour reads it), one draw a group. A driver spends more on a
  // draw with new textures than on its quads, and a first frame's pictures have a texture each.
  // The units a group leaves free keep its first texture, so every draw of a kind looks alike.
  GLuint on_unit[kMaxUnits] = {};
  // Runs i to j - 1 form one draw. With four units and textures A B A C D E of one kind, the first
  // draw takes A B A C D on units 0 1 0 2 3, and E starts a second.
  for (size_t i = 0; i < runs_.size();) {
    const uint64_t kind = kind_of(runs_[i].texture);
    GLuint group[kMaxUnits];
    int n = 0;
    size_t j = i;
    for (; j < runs_.size(); ++j) {
      const Run& r = runs_[j];
      int u = 0;
      while (u < n && group[u] != r.texture) ++u;
      if (u == n) {
        // The first run of a group can't stop here (n is 0 and the kind is its own), so each pass
        // takes at least one run and the loop ends.
        if (n == units_ || kind_of(r.texture) != kind) break;
        group[n++] = r.texture;
      }
      // Queued with 0 there, unit 0 needs no write; others a quad's four bytes at once.
      if (u == 0) continue;
      constexpr size_t kStride = sizeof(Vertex);
      // Points at the alpha byte of the run's first vertex, 23 bytes into its 24; the quad's other
      // three are at 47, 71 and 95.
      unsigned char* b = reinterpret_cast<unsigned char*>(vertices_.get() + 4 * r.first) + offsetof(Vertex, add) + 3;
      const auto unit = static_cast<unsigned char>(u);
      for (int q = 0; q < r.quads; ++q, b += 4 * kStride) b[0] = b[kStride] = b[2 * kStride] = b[3 * kStride] = unit;
    }
    for (int u = units_ - 1; u >= 0; --u) {
      const GLuint want = group[u < n ? u : 0];
      // on_unit starts at 0, which no queued texture has as its name, so the first group binds
      // every unit; later groups rebind only what differs.
      if (on_unit[u] == want) continue;
      g.ActiveTexture(GLenum(GL_TEXTURE0 + u));
      g.BindTexture(GL_TEXTURE_2D, want);
      on_unit[u] = want;
    }
    // Runs are queued back to back, so a group is one unbroken stretch of quads. Quads 10 to 12
    // (first 10, end 13) use vertices 40 to 51 and 18 indices starting at index 60.
    const int first = runs_[i].first, end = runs_[j - 1].first + runs_[j - 1].quads;
    g.DrawRangeElements(GL_TRIANGLES, GLuint(4 * first), GLuint(4 * end - 1), 6 * (end - first), GL_UNSIGNED_SHORT,
                        indices_.data() + 6 * first);
    ++stats_.draws;
    i = j;
  }
  stats_.quads += long(vertices_used_ / 4);
  ++stats_.flushes;

  for (int a = 0; a < kAttribs; ++a)
    if (!attrib_on[a]) g.DisableVertexAttribArray(GLuint(a));
  if (array_buffer) g.BindBuffer(GL_ARRAY_BUFFER, GLuint(array_buffer));
  if (element_buffer) g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(element_buffer));
  g.UseProgram(GLuint(program));
  g.BlendFuncSeparate(GLenum(src_rgb), GLenum(dst_rgb), GLenum(src_a), GLenum(dst_a));
  g.BlendEquationSeparate(GLenum(eq_rgb), GLenum(eq_a));
  if (!blend_on) g.Disable(GL_BLEND);
  if (scissor_on) g.Enable(GL_SCISSOR_TEST);
  else g.Disable(GL_SCISSOR_TEST);
  g.Scissor(scissor[0], scissor[1], scissor[2], scissor[3]);
  g.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  for (int u = units_ - 1; u >= 0; --u) {
    g.ActiveTexture(GLenum(GL_TEXTURE0 + u));
    g.BindTexture(GL_TEXTURE_2D, GLuint(texture[u]));
  }
  // Last of the GL calls, because restoring the bindings moved the active unit.
  g.ActiveTexture(GLenum(unit));
  // The storage is kept for the next quads. last_ must be forgotten: after a flush a texture may
  // be freed and another made at its address, which would then be given the old name and size.
  vertices_used_ = 0;
  runs_.clear();
  last_ = nullptr;
}

}  // namespace lb::desktop
