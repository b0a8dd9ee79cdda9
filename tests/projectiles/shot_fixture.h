#pragma once
// A small battle for the shot families: a headless world with a game manager and a
// camera manager, units built in code with a recorder of every damage message, shot
// templates built in code over one test armature that has every clip a shot plays,
// and a launcher that fills the record the way a shooter does. Frames are 1/60 s,
// physics steps 0.02 s, seed 7.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/camera_manager.h"
#include "core/game_manager.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "projectiles/projectile_record.h"
#include "shipped_content.h"

namespace lb::test {

// Notes every damage, armour-damage and status message its unit receives, in order.
class 命中记录器 : public Component {
  LB_COMPONENT(命中记录器)
 public:
  struct 条目 {
    enum 种类 { 伤害, 防具, 状态消息 } 种;
    float 值;  // damage, or seconds of a status
    伤害_攻击类型 攻击类型{};
    伤害_属性类型 属性类型{};
    伤害_弹药类型 弹药类型{};
    bool 穿透 = false;
    std::string 状态;
  };
  std::vector<条目> 记录;
  static void reflect(TypeBuilder& b) {
    b.receiver("事件响应_伤害", &命中记录器::事件响应_伤害)
        .receiver("事件响应_防具伤害", &命中记录器::事件响应_防具伤害)
        .receiver("事件响应_状态", &命中记录器::事件响应_状态);
  }
  void 事件响应_伤害(float d, 伤害_攻击类型 a, 伤害_属性类型 p, 伤害_弹药类型 m, bool pierce, ObjectRef) {
    记录.push_back({条目::伤害, d, a, p, m, pierce, {}});
  }
  void 事件响应_防具伤害(float d, 伤害_攻击类型 a, 伤害_属性类型 p, 伤害_弹药类型 m, ObjectRef) {
    记录.push_back({条目::防具, d, a, p, m, false, {}});
  }
  void 事件响应_状态(std::string s, float t) { 记录.push_back({条目::状态消息, t, {}, {}, {}, false, s}); }

  std::vector<条目> 伤害() const { return 只(条目::伤害); }
  std::vector<条目> 防具() const { return 只(条目::防具); }
  int 状态次数(const std::string& s) const {
    int n = 0;
    for (auto& e : 记录) n += e.种 == 条目::状态消息 && e.状态 == s;
    return n;
  }
  void 清空() { 记录.clear(); }

 private:
  std::vector<条目> 只(条目::种类 k) const {
    std::vector<条目> out;
    for (auto& e : 记录)
      if (e.种 == k) out.push_back(e);
    return out;
  }
};

// A shot template over the test armature: record, box, behaviour (with extra fields).
inline Json 测试子弹模板(const std::string& behaviour, const Json& fields = Json::object(),
                        const std::string& armature = "骨骼_测试弹", Vec2 box = {0.3f, 0.6f}) {
  Json t = Json::parse(R"({"layer": "子弹", "components": {}, "children": [{"name": "Arm", "components": {
      "Armature": {}, "SortingGroup": {}}}]})");
  t["components"]["Data_子弹主属性"] = {{"Data_Arm", "Arm"}};
  t["components"]["BoxCollider"] = {{"size", {box.x, box.y}}, {"offset", {0, box.y / 2}}, {"body", true}};
  Json f = fields;
  f["Data_主属性"] = "";
  if (!f.contains("音效_攻击")) f["音效_攻击"] = Json::array({"音效_测试命中"});
  t["components"][behaviour] = f;
  t["children"][0]["components"]["Armature"]["armature"] = armature;
  return t;
}

// A status visual, an effect and the clips every shot plays, for templates built here.
inline std::shared_ptr<Content> 测试内容(const Json& templates) {
  auto c = Content::empty();
  c->add_layers_json("layers.json", 读内容("layers.json"));
  c->add_sounds_json("sounds.json", Json::parse(R"({"音效_测试命中": {"length": 5}, "音效_测试冰冻": {"length": 5},
      "音效_测试爆破": {"length": 5}})"));
  Json clips = Json::array();
  for (const char* n : {"zd_stand", "hzd_stand", "dzd_stand", "zd_spell_stand", "dd_stand"})
    clips.push_back({{"name", n}, {"duration", 0.5}, {"play_count", 0}});
  for (const char* n : {"zd_death", "hzd_death", "dzd_death", "zd_spell_death", "dd_death", "zd_tk"})
    clips.push_back({{"name", n}, {"duration", 0.3}, {"play_count", 1},
                     {"events", Json::array({{{"name", "DEATH"}, {"time", 0.3}}})}});
  c->add_armature_json("shot.json", Json{{"name", "骨骼_测试弹"}, {"clips", clips}});
  c->add_armature_json("blast.json", Json::parse(R"({"name": "骨骼_测试爆弹", "clips": [
      {"name": "zd_stand", "duration": 0.5, "play_count": 0},
      {"name": "zd_death", "duration": 0.6, "play_count": 1,
       "events": [{"name": "ATTACK", "time": 0.2}, {"name": "DEATH", "time": 0.6}]}]})"));
  c->add_armature_json("fx.json", Json::parse(R"({"name": "骨骼_测试特效", "clips": [
      {"name": "loop", "duration": 0.5, "play_count": 0},
      {"name": "once", "duration": 0.5, "play_count": 1, "events": [{"name": "DEATH", "time": 0.5}]}]})"));
  Json t = templates;
  t["TX_测试冻结"] = Json::parse(R"({"components": {"TX_冻结Buff": {"Data_Arm": "Arm", "动画": "loop", "高度": 0.7}},
      "children": [{"name": "Arm", "components": {"Armature": {"armature": "骨骼_测试特效"}, "SortingGroup": {}}}]})");
  for (const char* v : {"TX_魔法柠檬Buff", "TX_毒蝎草Buff", "TX_荆棘剑龙Buff", "TX_恶魔坚果墙诅咒Buff", "TX_小弟芽Buff"}) {
    Json fx = Json::parse(R"({"components": {}, "children": [{"name": "Arm", "components": {
        "Armature": {"armature": "骨骼_测试特效"}, "SortingGroup": {}}}]})");
    fx["components"][v] = {{"Data_Arm", "Arm"}, {"动画", "loop"}};
    t[std::string("测试_") + v] = fx;
  }
  t["TX_测试爆破"] = Json::parse(R"({"tag": "测试爆破", "components": {"TX_动画特效": {"Data_Arm": "Arm", "动画": "once"}},
      "children": [{"name": "Arm", "components": {"Armature": {"armature": "骨骼_测试特效"}, "SortingGroup": {}}}]})");
  c->add_templates_json("shots.json", t);
  c->finish();
  return c;
}

class 子弹战场 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;

  // The templates of the test; the fixture adds its status visuals and effects.
  virtual Json 模板() const = 0;

  void SetUp() override {
    static std::map<const std::type_info*, std::shared_ptr<Content>> cache;
    auto& c = cache[&typeid(*this)];
    if (!c) c = 测试内容(模板());
    WorldOptions o;
    o.content = c;
    o.seed = 7;
    w = std::make_unique<World>(o);
    Object* g = w->create("游戏管理器");
    gm = g->add_component<Mannger_游戏管理器>();
    Object* cam = w->create("Main Camera");
    cam->add_component<Mannger_镜头管理器>();
  }

  // A unit of 100 HP standing at (x, y) in a row list, with a body of the given width.
  Data_单位主属性* 单位(float x, int row = 1, int camp = 2, const std::function<void(Data_单位主属性&)>& setup = {},
                      float y = 0, float 宽 = 0.4f) {
    Object* o = w->create("单位");
    o->set_tag("单位");
    o->set_layer(w->layer("单位"));
    o->transform().set_position({x, y, 0});
    auto* d = o->add_component<Data_单位主属性>();
    o->add_component<命中记录器>();
    auto* c = o->add_component<BoxCollider>();
    c->size = {宽, 1};
    c->offset = {0, 0.5f};
    c->body = true;
    d->生命值_上限值 = d->生命值_当前值 = 100;
    d->设置阵营(camp);
    d->判断_前进方向 = d->判断_当前方向 = camp == 2 ? -1 : 1;
    d->判断_身高 = 1;
    if (setup) setup(*d);
    gm->单位集_添加(row, d);
    d->判断_行 = row;
    return d;
  }

  // Creates a shot and fills its record the way a straight shooter does.
  Data_子弹主属性* 发射(const std::string& tpl, float x, float dir = 1, float speed = 12, float hits = 1,
                      float damage = 20, int row = 1, float y = 0) {
    Object* o = w->instantiate(tpl, Vec3(x, y, 0));
    EXPECT_NE(o, nullptr) << tpl;
    auto* s = o->get<Data_子弹主属性>();
    s->攻击_伤害值 = damage;
    s->生命值_上限值 = s->生命值_当前值 = hits;
    s->判断_阵营 = 1;
    s->判断_行 = row;
    s->移动_方向 = {dir, 0};
    s->移动_移动速度 = speed;
    s->判断_高度 = 1.2f;
    s->碰撞_碰撞箱上位置 = x;
    o->transform().set_local_scale({dir, 1, 1});
    return s;
  }

  static 命中记录器& 记(Data_单位主属性* d) { return *d->object().get<命中记录器>(); }
  static std::vector<float> 伤害值(Data_单位主属性* d) {
    std::vector<float> out;
    for (auto& e : 记(d).伤害()) out.push_back(e.值);
    return out;
  }
  int 数标签(const std::string& tag) const {
    int n = 0;
    for (Object* o : w->find_all_with_tag(tag))
      if (o && !o->destroy_pending()) ++n;
    return n;
  }
  // Steps frames until the predicate holds (at most n); returns the frames taken.
  int 运行直到(const std::function<bool()>& done, int n = 600) {
    for (int i = 0; i < n; ++i) {
      if (done()) return i;
      w->step();
    }
    return n;
  }
};

}  // namespace lb::test
