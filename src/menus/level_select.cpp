#include "menus/level_select.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "battlefield/level_data.h"
#include "platform/content.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Data_关卡列表)

void Data_关卡列表::reflect(TypeBuilder& b) {
  using L = Data_关卡列表;
  b.field("关卡前缀", &L::关卡前缀)
      .field("开始关卡", &L::开始关卡)
      .field("物体_按钮", &L::物体_按钮)
      .field("按钮图像", &L::按钮图像);
  反射分页<L>(b);
}

namespace {
// The level's number after the prefix: digits only, from 1, without a leading zero (so
// "后院01" is no second "后院1"); 0 when the id is not one of the prefix's levels.
long long 序号(const std::string& id, const std::string& 前缀) {
  if (id.size() <= 前缀.size() || id.compare(0, 前缀.size(), 前缀) != 0) return 0;
  const std::string n = id.substr(前缀.size());
  if (n.size() > 15 || n[0] == '0') return 0;
  for (unsigned char c : n)
    if (!std::isdigit(c)) return 0;
  return std::stoll(n);
}

// The press hands a level id over: only a level switcher takes one.
bool 开始关卡之法(const MethodBinding& m) {
  const Component* c = m.find_component();
  const MethodArg* a = c ? c->type().method_arg(m.method) : nullptr;
  return a && a->names == NameKind::level && a->prefix == 前缀_刷怪器;
}
}  // namespace

std::vector<std::string> Data_关卡列表::关卡(const Content& 内容, const std::string& 前缀) {
  std::vector<std::pair<long long, std::string>> found;
  for (const std::string& id : 关卡编号(内容))
    if (long long n = 序号(id, 前缀); n > 0) found.emplace_back(n, id);
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

void Data_关卡列表::on_wake() {
  World& w = world();
  int 个数 = 0;
  if (!开始关卡之法(开始关卡)) {
    std::fprintf(stderr, "lanebattle: %s: %s: 'Data_关卡列表.开始关卡': '%s' does not start a level\n",
                 w.scene_name().c_str(), object().name().c_str(), 开始关卡.method.c_str());
  } else if (w.has_content() && 物体_按钮) {
    for (const std::string& id : 关卡(w.content(), 关卡前缀)) {
      Object* o = w.instantiate(物体_按钮.get(), Vec3{}, &object());
      if (!o) continue;
      const std::string n = std::to_string(序号(id, 关卡前缀));
      o->set_name("第" + n + "关");
      o->transform().set_local_scale({1, 1, 1});
      加入(o);
      ++个数;
      if (Text* t = o->get_in_children<Text>()) t->text = "第 " + n + " 关";
      if (Image* i = o->get<Image>(); i && 按钮图像) i->picture = 按钮图像;
      if (Button* b = o->get<Button>()) {
        MethodBinding m = 开始关卡;
        m.arg = id;
        m.has_arg = true;
        b->on_click.push_back(m);
      }
    }
  }
  // A battlefield the content has no level for yet is left off the screen.
  if (个数 == 0) object().set_active(false);
  显示页();
}

}  // namespace lb
