#pragma once
// What the tests of the troupe, the magician and the Z-tech machines share: a log of
// the damage and status messages a unit receives, grid cells and units placed on the
// field's own row lines, and the effects a frame made.
#include <string>
#include <vector>

#include "battlefield/grid.h"
#include "core/output.h"
#include "platform/physics.h"
#include "special_fixture.h"

namespace lb::test {

// Logs the damage, armour-damage and status messages its object receives, in order.
class 消息记录 : public Component {
  LB_COMPONENT(消息记录)
 public:
  struct 条 {
    std::string 类;  // "伤害", "防具伤害" or the status name
    float 值 = 0;
    伤害_攻击类型 攻击类型{};
    伤害_属性类型 属性类型{};
    伤害_弹药类型 弹药类型{};
    bool 穿透 = false;
  };
  std::vector<条> 记录;
  static void reflect(TypeBuilder& b) {
    b.receiver("事件响应_伤害", &消息记录::事件响应_伤害);
    b.receiver("事件响应_防具伤害", &消息记录::事件响应_防具伤害);
    b.receiver("事件响应_状态", &消息记录::事件响应_状态);
  }
  void 事件响应_伤害(float d, 伤害_攻击类型 at, 伤害_属性类型 pt, 伤害_弹药类型 am, bool p, ObjectRef) {
    记录.push_back({"伤害", d, at, pt, am, p});
  }
  void 事件响应_防具伤害(float d, 伤害_攻击类型 at, 伤害_属性类型 pt, 伤害_弹药类型 am, ObjectRef) {
    记录.push_back({"防具伤害", d, at, pt, am, false});
  }
  void 事件响应_状态(std::string s, float t) { 记录.push_back({s, t}); }
  std::vector<条> 种类(const std::string& 类) const {
    std::vector<条> out;
    for (const 条& e : 记录)
      if (e.类 == 类) out.push_back(e);
    return out;
  }
};

class 新僵尸夹具 : public 特殊僵尸夹具 {
 public:
  // The field's base line of row r (rows from the top), where its units stand.
  static float 行y(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }
  static float 列x(int c) { return -8.4f + 2.1f * static_cast<float>(c - 1); }

  // A unit at (x, y) put in row r's list directly.
  Data_单位主属性* 放于(const std::string& tpl, float x, float y, int row) {
    Object* o = w->instantiate(tpl, Vec3(x, y, 0));
    auto* d = o->get<Data_单位主属性>();
    d->判断_行 = row;
    if (row) gm->单位集_添加(row, d);
    return d;
  }
  // A plant of the fixture in row r with a message log, at x on the row's line.
  Data_单位主属性* 靶子(float x, int row, float y = 0, float 生命 = 1e6f) {
    Data_单位主属性* p = 植物(x, row);
    p->transform().set_position(Vec3(x, y, 0));
    p->生命值_上限值 = p->生命值_当前值 = 生命;
    p->object().add_component<消息记录>();
    return p;
  }
  消息记录* 记(Data_单位主属性* d) { return d->object().get<消息记录>(); }
  // A grid cell of column c and row r (water when asked), as the battle scenes place them.
  Object* 格子(int c, int r, bool 水 = false) {
    Object* o = w->create("格子");
    o->set_tag("地图格子");
    o->set_layer(w->layer("格子"));
    o->transform().set_position(Vec3(列x(c), 行y(r) + 0.5f, 0));
    auto* g = o->add_component<Data_地图格子>();
    g->格子类型_地面可放置 = !水;
    g->格子类型_水中可放置 = 水;
    o->add_component<BoxCollider>()->size = {2.1f, 2.5f};
    return o;
  }
  // Every live unit of the template.
  std::vector<Data_单位主属性*> 单位(const std::string& 标签) {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->标签 == 标签 && !d->object().destroy_pending()) out.push_back(d);
    return out;
  }
  // Live objects made from an effect template with this armature.
  size_t 特效数(const std::string& 骨骼) {
    size_t n = 0;
    for (auto* a : w->find_components<Armature>())
      if (a->armature.name == 骨骼 && !a->object().destroy_pending()) ++n;
    return n;
  }
  int 显示(Data_单位主属性* z, const char* 槽) { return z->object().get_in_children<Armature>()->display_index(槽); }
  void 事件(Data_单位主属性* z, const std::string& e) { 行为(z)->响应_事件响应_按名(e); }
};

}  // namespace lb::test
