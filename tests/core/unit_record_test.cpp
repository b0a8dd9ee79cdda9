// The unit record: its reflected fields, the status receiver, and its creation,
// late and destroy steps, water areas and the one-shot acts of its frame step.
#include <cmath>
#include <set>

#include "unit_test_fixture.h"

namespace lb::test {

void 测试钩子::reflect(TypeBuilder& b) {
  b.receiver("事件响应_伤害", &测试钩子::事件响应_伤害).method("复仇菇攻击", &测试钩子::复仇菇攻击);
}
void 测试子弹记录::reflect(TypeBuilder& b) { b.field("特性_双倍抗性", &测试子弹记录::特性_双倍抗性); }
void 测试状态特效::reflect(TypeBuilder& b) {
  b.field("高度", &测试状态特效::高度).receiver("设置跟随", &测试状态特效::设置跟随);
}
LB_REGISTER(测试钩子)
LB_REGISTER(测试子弹记录)
LB_REGISTER(测试状态特效)
LB_REGISTER(测试所有者)

namespace {

float 取(const Component& c, const std::string& field) {
  auto* f = c.type().field(field);
  EXPECT_TRUE(f) << field;
  return f ? value_as<float>(f->get(c)) : NAN;
}

}  // namespace

// ---- the record's fields ----

TEST(单位记录字段, 全部字段可由模板设置且计入世界哈希) {
  const TypeInfo& t = Data_单位主属性::static_type();
  EXPECT_EQ(t.fields.size(), 213u);
  std::set<std::string> names;
  for (auto& f : t.fields) EXPECT_TRUE(names.insert(f.name).second) << "twice: " << f.name;
  // Declaration order is the editor's order: first, last and one from the middle.
  EXPECT_EQ(t.fields.front().name, "Data_Arm");
  EXPECT_EQ(t.fields.back().name, "状态_骑士狂暴");
  EXPECT_EQ(t.field("判断_碰撞类型")->type_name, "enum");

  auto c = Content::empty();
  c->add_templates_json("t.json", Json::parse(R"({"Obj_U": {"components": {"Data_单位主属性": {
      "标签": "普通僵尸", "判断_碰撞类型": 5, "颜色_当前颜色": [1, 0.5, 0.5, 1], "状态_蛇草头": 3,
      "初始位置": [2, 3], "防具_修正_穿刺抗性": 0.5, "状态_骑士狂暴": 2}}}})"));
  c->finish();
  const auto* p = c->find_template("Obj_U")->prototype<Data_单位主属性>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->判断_碰撞类型, 单位_碰撞类型::飞行);
  EXPECT_EQ(p->状态_蛇草头, 3);
  EXPECT_EQ(p->初始位置, Vec2(2, 3));
  EXPECT_FLOAT_EQ(p->防具_修正_穿刺抗性, 0.5f);
  EXPECT_FLOAT_EQ(p->状态_骑士狂暴, 2);
  // Defaults that are not zero.
  EXPECT_TRUE(p->绿卡);
  EXPECT_TRUE(p->判断_雄性);
  EXPECT_TRUE(p->判断_生物);
  EXPECT_EQ(p->判断_体型, 1);
  EXPECT_FLOAT_EQ(p->属性修正_尺寸, 1);
  EXPECT_FLOAT_EQ(p->状态_移动动画, 1);

  WorldOptions o;
  o.content = c;
  World w(o);
  auto* d = w.create("u")->add_component<Data_单位主属性>();
  uint64_t before = w.state_hash();
  d->状态_沙子 = 1;
  EXPECT_NE(w.state_hash(), before);
}

// The kind's name is shared with the template, not copied: a copy that takes another (by hand
// or by field name) leaves the template and the other copies theirs, and it hashes, reads and
// writes as the same text a string field would.
TEST(单位记录字段, 标签改在副本上不动模板且同文本计入哈希) {
  auto c = Content::empty();
  c->add_templates_json("t.json", Json::parse(R"({"Obj_U": {"components": {"Data_单位主属性": {
      "标签": "救生圈塑料盆僵尸"}}}})"));
  c->finish();
  const auto* p = c->find_template("Obj_U")->prototype<Data_单位主属性>();
  WorldOptions o;
  o.content = c;
  World w(o);
  auto* a = w.instantiate("Obj_U", {})->get<Data_单位主属性>();
  auto* b = w.instantiate("Obj_U", {})->get<Data_单位主属性>();
  const FieldInfo* f = Data_单位主属性::static_type().field("标签");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->set(*a, Value(std::string("另一个名字很长的单位标签"))));
  b->标签 = "宅宅萝卜";
  EXPECT_EQ(a->标签, "另一个名字很长的单位标签");
  EXPECT_EQ(value_as<std::string>(f->get(*a)), "另一个名字很长的单位标签");
  EXPECT_EQ(b->标签, "宅宅萝卜");
  EXPECT_EQ(p->标签, "救生圈塑料盆僵尸");
  EXPECT_EQ(w.instantiate("Obj_U", {})->get<Data_单位主属性>()->标签, "救生圈塑料盆僵尸");
  EXPECT_EQ(f->write(*a), Json("另一个名字很长的单位标签"));
  Hasher as_field, as_text;
  f->hash(*a, as_field);
  FieldTraits<std::string>::hash("另一个名字很长的单位标签", as_text);
  EXPECT_EQ(as_field.value(), as_text.value());
}

// ---- status receiver ----

class 状态接收 : public 单位夹具 {};

TEST_F(状态接收, 每个消息名设置它的字段) {
  const char* names[] = {"受伤", "冰冻", "冻结", "眩晕", "魅惑", "史莱姆点燃", "小弟芽BUFF", "蝴蝶兰加速",
                         "Z科技兴奋剂", "恶魔坚果墙诅咒", "狙击豌豆瞄准标志", "黑暗骑士守护", "Z射线",
                         "闹鬼幽灵", "全息花圈", "鲜血花圈", "幽灵辣椒攻击", "毒蝎草毒素", "榴莲毒素",
                         "毒樟木毒素", "电磁", "伤残", "Z护盾", "美人樱BUFF", "豌豆教父BUFF", "天使棉BUFF",
                         "豌豆田BUFF", "荆棘魔地刺休眠", "荆棘剑龙BUFF", "超新星晕眩", "油糊地衣油糊", "黏糊",
                         "法老王BUFF", "国王菇BUFF", "毒爆菇BUFF", "魔法柠檬BUFF", "双子向日葵BUFF",
                         "嘈杂石榴BUFF", "钢地刺BUFF", "蒲公英花粉", "沙子", "骑士狂暴"};
  for (const char* n : names) {
    auto* d = 单位({0, 0});
    输出::输出_状态(&d->object(), n, 3);
    EXPECT_FLOAT_EQ(取(*d, std::string("状态_") + n), 3) << n;
  }
}

struct 状态用例 {
  const char* 名称;
  float 原值;
  float 秒数;
  const char* 字段;
  float 期望;
};

TEST_F(状态接收, 从不缩短也不累加) {
  const 状态用例 cases[] = {
      {"冰冻", 8, 5, "状态_冰冻", 8},
      {"冰冻", 5, 8, "状态_冰冻", 8},
      {"受伤", 0.1f, 0.1f, "状态_受伤", 0.1f},
      {"冻结", 0, -1, "状态_冻结", 0},
      // The level of these two belongs to the sender; the message sets the timer only.
      {"公主向日葵状态", 0, 10, "状态_公主向日葵状态时间", 10},
      {"魔法书叶状态", 1, 2, "状态_魔法书叶状态时间", 2},
  };
  for (const auto& c : cases) {
    auto* d = 单位({0, 0});
    d->状态_公主向日葵状态 = 2;
    d->状态_魔法书叶状态 = 4;
    auto* f = d->type().field(c.字段);
    f->set(*d, Value(c.原值));
    输出::输出_状态(&d->object(), c.名称, c.秒数);
    EXPECT_FLOAT_EQ(取(*d, c.字段), c.期望) << c.名称 << " " << c.原值 << " <- " << c.秒数;
    EXPECT_FLOAT_EQ(d->状态_公主向日葵状态, 2);
    EXPECT_FLOAT_EQ(d->状态_魔法书叶状态, 4);
  }
}

TEST_F(状态接收, 表外的名字什么也不改) {
  auto* d = 单位({0, 0});
  for (const char* n : {"大蒜晕眩", "潜行", "被吞噬", "不存在的状态", "", "状态_冰冻"}) {
    uint64_t before = w->state_hash();
    输出::输出_状态(&d->object(), n, 5);
    EXPECT_EQ(w->state_hash(), before) << n;
  }
}

TEST_F(状态接收, 非实体单位只接受受伤) {
  auto* d = 单位({0, 0}, [](auto& r) { r.特性_非实体单位 = true; });
  输出::输出_状态(&d->object(), "受伤", 0.1f);
  输出::输出_状态(&d->object(), "冰冻", 5);
  EXPECT_FLOAT_EQ(d->状态_受伤, 0.1f);
  EXPECT_FLOAT_EQ(d->状态_冰冻, 0);
}

TEST_F(状态接收, 判定点把状态转给主人并自留一份) {
  auto* owner = 单位({0, 0});
  auto* proxy = 单位({1, 0}, [&](auto& r) { r.替受伤害_判定点 = Ref<Data_单位主属性>(owner); });
  输出::输出_状态(&proxy->object(), "冰冻", 5);
  EXPECT_FLOAT_EQ(owner->状态_冰冻, 5);
  EXPECT_FLOAT_EQ(proxy->状态_冰冻, 5);

  // A non-entity proxy still passes statuses on that it does not take itself.
  proxy->特性_非实体单位 = true;
  输出::输出_状态(&proxy->object(), "眩晕", 2);
  EXPECT_FLOAT_EQ(owner->状态_眩晕, 2);
  EXPECT_FLOAT_EQ(proxy->状态_眩晕, 0);
}

TEST_F(状态接收, 判定点成环时停下) {
  auto* a = 单位({0, 0});
  auto* b = 单位({1, 0});
  a->替受伤害_判定点 = Ref<Data_单位主属性>(b);
  b->替受伤害_判定点 = Ref<Data_单位主属性>(a);
  输出::输出_状态(&a->object(), "冰冻", 5);
  EXPECT_FLOAT_EQ(a->状态_冰冻, 5);
  EXPECT_FLOAT_EQ(b->状态_冰冻, 5);
  auto* self = 单位({2, 0});
  self->替受伤害_判定点 = Ref<Data_单位主属性>(self);
  输出::输出_状态(&self->object(), "眩晕", 1);
  EXPECT_FLOAT_EQ(self->状态_眩晕, 1);
}

// ---- creation and late steps ----

class 单位生命周期 : public 单位夹具 {};

TEST_F(单位生命周期, 创建时记下位置加入总集并复制初始伤害) {
  auto* a = 单位({3, 2}, [](auto& r) { r.攻击_伤害值 = 20; });
  auto* b = 单位({5, 1}, [](auto& r) {
    r.无尽创建 = true;
    r.初始位置 = Vec2(7, 7);
  });
  w->step();
  EXPECT_EQ(a->初始位置, Vec2(3, 2));
  EXPECT_EQ(b->初始位置, Vec2(7, 7));
  EXPECT_FLOAT_EQ(a->攻击_初始伤害值, 20);
  EXPECT_FLOAT_EQ(a->攻击_伤害值, 20);
  ASSERT_EQ(gm->Obj总单位集.size(), 2u);
  EXPECT_TRUE(gm->Obj总单位集[0] == a);
  // The endless flag lives for the first frame only.
  EXPECT_FALSE(b->无尽创建);
}

TEST_F(单位生命周期, 创建在水承载底座上的地面单位被承载) {
  auto* base = 单位({0, 0}, [](auto& r) {
    r.底座_水承载 = true;
    r.判断_身高 = 0.8f;
  });
  w->step();
  // The base's collider stands on its ground point: y 0 to 1.
  auto* plant = 单位({0, 0.2f});
  auto* flyer = 单位({0, 0.2f}, [](auto& r) { r.判断_碰撞类型 = 单位_碰撞类型::飞行; });
  auto* away = 单位({5, 0.2f});
  w->step();
  ASSERT_EQ(base->承载单位.size(), 1u);
  EXPECT_TRUE(base->承载单位[0] == plant);
  EXPECT_TRUE(plant->特性_可下水);
  EXPECT_FLOAT_EQ(plant->判断_高度, 0.8f);
  EXPECT_FALSE(flyer->特性_可下水);
  EXPECT_FALSE(away->特性_可下水);
  // The base does not carry itself.
  EXPECT_FALSE(base->特性_可下水);
}

// A new ground unit looks for its base only on the layers a unit can be on, bringing only
// their pending moves up to date: it finds what a search of every layer finds, a base
// moved this very frame included.
struct 底座例 {
  const char* 名;
  int 底座层;            // -1: no base
  bool 底座在水中 = false;
  bool 另有单位 = false;  // a unit that is no base standing on the spot too
  float 底座先在 = 0;    // where the base stood at the last pass, moved to 底座后在 just before
  float 底座后在 = 0;
  bool 承载 = true;
  enum 何时 { 前一帧, 同帧在前, 同帧在后 } 底座何时 = 前一帧;  // made before the plant's frame, or in it
  bool 失去标记 = false;  // the flag cleared after the base started
  bool 挂在父下 = false;  // the base hangs under a holder, which is what moves
};

TEST_F(单位生命周期, 地面单位只在单位的层上找底座且与全层搜索一致) {
  for (const 底座例& e : std::vector<底座例>{
           {"made on the default layer", 0},
           {"waiting for its row", 层_待注册单位},
           {"registered in its row", 层_单位},
           {"no base", -1, false, false, 0, 0, false},
           {"a unit on top of a plain unit", -1, false, true, 0, 0, false},
           {"a base beside a plain unit", 层_单位, false, true},
           {"a base in water", 层_单位, true},
           {"a base moved here this frame", 层_单位, false, false, 5, 0},
           {"a base moved away this frame", 层_单位, false, false, 0, 5, false},
           {"a base made in the plant's frame, before it", 层_单位, false, false, 0, 0, true, 底座例::同帧在前},
           {"a base made in the plant's frame, after it", 层_单位, false, false, 0, 0, true, 底座例::同帧在后},
           {"a base made after the plant on another spot", 层_单位, false, false, 5, 5, false, 底座例::同帧在后},
           {"a base that lost its flag", 层_单位, false, false, 0, 0, false, 底座例::前一帧, true},
           {"a base whose holder moved it here", 层_单位, false, false, 5, 0, true, 底座例::前一帧, false, true},
           {"a base whose holder moved it away", 层_单位, false, false, 0, 5, false, 底座例::前一帧, false, true},
           {"a base held beside a plain unit", 层_单位, false, true, 0, 0, true, 底座例::前一帧, false, true},
       }) {
    SCOPED_TRACE(e.名);
    建世界(1.0f / 60.0f);
    Data_单位主属性* base = nullptr;
    Object* holder = nullptr;
    auto 放底座 = [&] {
      if (e.底座层 < 0) return;
      const float x = e.底座何时 == 底座例::前一帧 ? e.底座先在 : e.底座后在;
      base = 单位({e.挂在父下 ? 0 : x, 0}, [](auto& r) {
        r.底座_水承载 = r.特性_可下水 = r.特性_天生可下水 = true;
        r.判断_身高 = 0.8f;
      });
      base->object().set_layer(e.底座层);
      if (e.挂在父下) {
        holder = w->create("托架");
        holder->transform().set_position(Vec3(x, 0, 0));
        base->object().set_parent(holder, false);
      }
      if (e.底座在水中) base->水域_进入();
    };
    if (e.底座何时 == 底座例::前一帧) 放底座();
    // A flyer, so it climbs onto no base itself.
    if (e.另有单位) 单位({0, 0}, [](auto& r) { r.判断_碰撞类型 = 单位_碰撞类型::飞行; })->object().set_layer(层_单位);
    w->step();
    if (base) {
      if (e.失去标记) base->底座_水承载 = false;
      (holder ? holder->transform() : base->transform()).set_position(Vec3(e.底座后在, 0, 0));
    }
    if (e.底座何时 == 底座例::同帧在前) 放底座();
    Data_单位主属性* plant = 单位({0, 0.2f});
    if (e.底座何时 == 底座例::同帧在后) 放底座();
    w->step();  // the plant starts before the pass has brought the base's move into the space
    // What a search of every layer finds at the spot.
    std::vector<Data_单位主属性*> everywhere;
    for (BoxCollider* c : w->physics().overlap_point({0, 0.2f}))
      if (auto* r = c->object().get<Data_单位主属性>(); r && r != plant && r->底座_水承载) everywhere.push_back(r);
    EXPECT_EQ(plant->特性_可下水, e.承载);
    EXPECT_EQ(everywhere.size(), e.承载 ? 1u : 0u);
    if (base) {
      EXPECT_EQ(base->承载单位.size(), e.承载 ? 1u : 0u);
      if (e.承载 && base->承载单位.size() == 1 && everywhere.size() == 1) {
        EXPECT_TRUE(base->承载单位[0] == plant);
        EXPECT_TRUE(everywhere[0] == base);
        EXPECT_FLOAT_EQ(plant->判断_高度, 0.8f);
      }
    }
  }
}

TEST_F(单位生命周期, 被吞噬的单位在帧后消失) {
  auto* d = 单位({0, 0});
  Ref<Data_单位主属性> r(d);
  w->step();
  d->状态_被吞噬 = 1;
  w->step();
  EXPECT_FALSE(r);
}

// ---- water areas and drowning ----

TEST_F(单位生命周期, 从一个水路区域走进相邻区域仍在水中) {
  auto* d = 单位({0, 0}, [](auto& r) { r.特性_可下水 = true; });
  w->step();
  d->水域_进入();  // row 3's water
  d->水域_进入();  // row 4's water, touched while crossing
  d->水域_离开();  // row 3 left behind
  EXPECT_TRUE(d->判断_在水中);
  d->水域_离开();
  EXPECT_FALSE(d->判断_在水中);
  // A stray exit never drives the count below dry land.
  d->水域_离开();
  d->水域_进入();
  EXPECT_TRUE(d->判断_在水中);
}

struct 溺水用例 {
  单位_碰撞类型 类型;
  bool 非实体;
  bool 可下水;
  bool 溺水;
};

TEST_F(单位生命周期, 溺水按体型类别且只溅一次水花) {
  gm->特效_水花 = TemplateRef{"TX_水花", content->find_template("TX_水花")};
  gm->音效_水花 = {ClipRef{"音效_水花", content->find_clip("音效_水花")}};
  const 溺水用例 cases[] = {
      {单位_碰撞类型::地面, false, false, true},  {单位_碰撞类型::低矮, false, false, true},
      {单位_碰撞类型::伏地, false, false, true},  {单位_碰撞类型::地底, false, false, true},
      {单位_碰撞类型::低空, false, false, false}, {单位_碰撞类型::飞行, false, false, false},
      {单位_碰撞类型::无, false, false, false},   {单位_碰撞类型::地面, true, false, false},
      {单位_碰撞类型::地面, false, true, false},
  };
  for (const auto& c : cases) {
    auto* d = 单位({0, 0}, [&](auto& r) {
      r.判断_碰撞类型 = c.类型;
      r.特性_非实体单位 = c.非实体;
      r.特性_可下水 = c.可下水;
      r.判断_体型 = 2;
    });
    // In water from its first frame, when its frame step runs twice (creation and frame).
    d->水域_进入();
    Ref<Data_单位主属性> r(d);
    int splashes = 数标签("特效_水花");
    size_t sounds = w->find_all_with_tag("音效").size();
    w->step();
    EXPECT_EQ(!r, c.溺水) << int(c.类型);
    EXPECT_EQ(数标签("特效_水花") - splashes, c.溺水 ? 1 : 0) << int(c.类型);
    EXPECT_EQ(w->find_all_with_tag("音效").size() - sounds, c.溺水 ? 1u : 0u) << int(c.类型);
  }
  for (Object* o : w->find_all_with_tag("特效_水花")) EXPECT_FLOAT_EQ(o->transform().local_scale().x, 0.9f);
}

// ---- one-shot acts of the frame step ----

TEST_F(单位生命周期, 蘑菇派对中倒下的普通植物换成一株小喷菇) {
  开启战斗();
  ui.标签 = "蘑菇派对";
  auto plant = [](auto& r) {
    r.设置阵营(1);
    r.判断_前进方向 = 1;
    r.判断_占据格子 = true;
    r.种植判断_普通 = true;
    r.生命值_当前值 = 0;
  };
  auto* d = 单位({2, 1}, plant);
  auto* walker = 单位({3, 1}, [&](auto& r) {
    plant(r);
    r.移动_移动速度 = 1;
  });
  auto* puff = 单位({4, 1}, [&](auto& r) {
    plant(r);
    r.标签 = "小喷菇";
  });
  Ref<Data_单位主属性> rd(d), rw(walker), rp(puff);
  w->step();  // creation and first frame both run the frame step
  EXPECT_FALSE(rd);
  EXPECT_TRUE(rw);
  EXPECT_TRUE(rp);
  std::vector<Data_单位主属性*> made;
  for (auto* m : 按标签("小喷菇"))
    if (m != puff) made.push_back(m);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->判断_阵营, 1);
  EXPECT_FLOAT_EQ(made[0]->判断_前进方向, 1);
  EXPECT_EQ(made[0]->transform().position(), Vec3(2, 1, 0));
}

TEST_F(单位生命周期, 毒素爆发一次毒倒同阵营邻行的生物) {
  auto* a = 单位({0, 3}, [](auto& r) {
    r.判断_行 = 3;
    r.生命值_当前值 = 0;
    r.状态_毒蝎草毒素 = 5;
  });
  Ref<Data_单位主属性> ra(a);
  auto 放 = [&](int row, float x, const std::function<void(Data_单位主属性&)>& more = {}) {
    auto* d = 单位({x, float(row)}, [&](auto& r) {
      r.判断_行 = row;
      r.判断_身高 = 2;
      r.属性修正_尺寸 = 1.5f;
      if (more) more(r);
    });
    gm->单位集_添加(row, d);
    return d;
  };
  gm->单位集_添加(3, a);
  auto* same = 放(3, 1);
  auto* above = 放(2, -2);
  auto* below = 放(4, 4.5f, [](auto& r) { r.判断_厚度 = 0.5f; });  // 4.5 − 0.5 ≤ 5
  auto* far = 放(3, 6);
  auto* plant = 放(3, 1, [](auto& r) { r.设置阵营(1); });
  auto* robot = 放(3, 1, [](auto& r) { r.判断_生物 = false; });
  auto* flyer = 放(4, 1, [](auto& r) { r.判断_碰撞类型 = 单位_碰撞类型::飞行; });
  auto* poisoned = 放(2, 1, [](auto& r) { r.状态_毒蝎草毒素 = 1; });
  auto* two_rows = 放(5, 1);
  // Row 5 is two rows away, but a row-3 entry with a row-5 record is still too far.
  gm->单位集_添加(3, two_rows);

  w->step();
  EXPECT_FALSE(ra);
  EXPECT_EQ(数标签("特效_毒素爆炸"), 1);
  EXPECT_EQ(w->find_all_with_tag("音效").size(), 1u);

  for (auto* d : {same, above, below, poisoned}) {
    EXPECT_FLOAT_EQ(d->生命值_当前值, 50) << d->transform().position().x;
    EXPECT_GT(d->状态_毒蝎草毒素, 4.9f);
  }
  for (auto* d : {far, plant, robot, flyer, two_rows}) EXPECT_FLOAT_EQ(d->生命值_当前值, 100);

  // One visual for each newly poisoned unit, following it at its scaled height.
  auto visuals = w->find_components<测试状态特效>();
  ASSERT_EQ(visuals.size(), 3u);
  std::set<Data_单位主属性*> followed;
  for (auto* v : visuals) {
    followed.insert(v->跟随.get());
    EXPECT_FLOAT_EQ(v->高度, 3);
  }
  EXPECT_EQ(followed, (std::set<Data_单位主属性*>{same, above, below}));
}

TEST_F(单位生命周期, 毒素爆发对重复登记的单位只作用一次) {
  auto* a = 单位({0, 3}, [](auto& r) {
    r.判断_行 = 3;
    r.生命值_当前值 = 0;
    r.状态_毒蝎草毒素 = 5;
  });
  auto* b = 单位({1, 3}, [](auto& r) { r.判断_行 = 3; });
  // Listed twice in its row and once more in the row below, as a stale registration leaves it.
  gm->单位集_添加(3, a);
  gm->单位集_添加(3, b);
  gm->单位集_添加(3, b);
  gm->单位集_添加(4, b);
  w->step();
  EXPECT_FLOAT_EQ(b->生命值_当前值, 50);
  EXPECT_EQ(w->find_components<测试状态特效>().size(), 1u);
}

TEST_F(单位生命周期, 毒液抗性减轻毒素爆发) {
  auto* a = 单位({0, 1}, [](auto& r) {
    r.判断_行 = 1;
    r.生命值_临界值 = 20;
    r.生命值_当前值 = 10;
    r.状态_毒蝎草毒素 = 1;
  });
  auto* b = 单位({1, 1}, [](auto& r) {
    r.判断_行 = 1;
    r.属性修正_毒液抗性 = 0.5f;
  });
  gm->单位集_添加(1, b);
  Ref<Data_单位主属性> ra(a);
  w->step();
  EXPECT_FALSE(ra);
  // One burst although the bursting unit's frame step ran twice before it went.
  EXPECT_FLOAT_EQ(b->生命值_当前值, 100 - 50 * 0.5f);
}

// ---- destroy hook ----

TEST_F(单位生命周期, 销毁时支付对战福利) {
  开启战斗();
  ui.大锅_[1] = ui.大锅_[2] = true;
  ui.保险_[1] = ui.保险_[2] = true;
  auto* zombie = 单位({0, 0}, [](auto& r) { r.判断_占据格子 = true; });
  auto* plant = 单位({1, 0}, [](auto& r) {
    r.设置阵营(1);
    r.判断_占据格子 = true;
  });
  auto* walker = 单位({2, 0});  // occupies no cell: no perk
  auto* flag1 = 单位({3, 0}, [](auto& r) {
    r.标签 = "Z科技旗帜";
    r.设置阵营(1);
  });
  auto* flag2 = 单位({4, 0}, [](auto& r) { r.标签 = "Z科技旗帜"; });
  w->step();
  for (auto* d : {zombie, plant, walker, flag1, flag2}) w->destroy(&d->object());
  w->step();
  EXPECT_EQ(ui.阳光[1], 20 + 300);
  EXPECT_EQ(ui.阳光[2], 20 + 300);
}

TEST_F(单位生命周期, 场景卸载时的销毁什么也不做) {
  开启战斗();
  gm->object().set_persistent(true);  // so the row lists outlive the unload
  ui.大锅_[1] = true;
  ui.标签 = "蘑菇派对";
  单位({0, 1}, [](auto& r) {
    r.判断_占据格子 = true;
    r.种族_蘑菇 = true;
    r.判断_行 = 1;
  });
  auto* revenge = 单位({1, 1}, [](auto& r) {
    r.标签 = "复仇菇";
    r.状态机_状态 = "stand";
  });
  int fired = 0;
  revenge->object().add_component<测试钩子>()->复仇回调 = [&] { ++fired; };
  gm->单位集_添加(1, revenge);
  w->step();
  w->load_scene_now("空");
  EXPECT_EQ(ui.阳光[1], 0);
  EXPECT_EQ(fired, 0);
  int left = 0;
  for (Object* o : w->objects())
    if (o) ++left;
  EXPECT_EQ(left, 2);  // the persistent managers only: nothing was created
}

TEST_F(单位生命周期, 蘑菇倒下唤起本行站立或攻击的复仇菇) {
  struct 用例 {
    const char* 状态;
    int 行;
    bool 开火;
  };
  const 用例 cases[] = {{"stand", 2, true}, {"attack", 2, true}, {"sleep", 2, false},
                        {"xl", 2, false},   {"stand", 3, false}};
  auto* mush = 单位({0, 2}, [](auto& r) {
    r.种族_蘑菇 = true;
    r.判断_行 = 2;
  });
  std::vector<测试钩子*> hooks;
  for (const auto& c : cases) {
    auto* m = 单位({1, 2}, [&](auto& r) {
      r.标签 = "复仇菇";
      r.设置阵营(1);
      r.判断_行 = c.行;
    });
    hooks.push_back(m->object().add_component<测试钩子>());
    gm->单位集_添加(c.行, m);
  }
  w->step();
  for (size_t i = 0; i < std::size(cases); ++i)
    hooks[i]->object().get<Data_单位主属性>()->状态机_状态 = cases[i].状态;
  // A plain unit of the row and a non-mushroom record are not revenge mushrooms.
  auto* other = 单位({2, 2}, [](auto& r) { r.状态机_状态 = "stand"; });
  auto* other_hook = other->object().add_component<测试钩子>();
  gm->单位集_添加(2, other);
  w->destroy(&mush->object());
  w->step();
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(hooks[i]->复仇次数, cases[i].开火 ? 1 : 0) << cases[i].状态 << " row " << cases[i].行;
  EXPECT_EQ(other_hook->复仇次数, 0);
}

TEST_F(单位生命周期, 行号为零的蘑菇不唤起任何复仇菇) {
  auto* mush = 单位({0, 0}, [](auto& r) { r.种族_蘑菇 = true; });
  auto* m = 单位({1, 0}, [](auto& r) { r.标签 = "复仇菇"; });
  auto* hook = m->object().add_component<测试钩子>();
  for (int row = 1; row <= 6; ++row) gm->单位集_添加(row, m);
  w->step();
  m->状态机_状态 = "stand";
  w->destroy(&mush->object());
  w->step();
  EXPECT_EQ(hook->复仇次数, 0);
}

TEST_F(单位生命周期, 复仇菇开火时往行里添加单位也安全) {
  auto* mush = 单位({0, 1}, [](auto& r) {
    r.种族_蘑菇 = true;
    r.判断_行 = 1;
  });
  auto* m = 单位({1, 1}, [](auto& r) {
    r.标签 = "复仇菇";
    r.状态机_状态 = "stand";
  });
  auto* hook = m->object().add_component<测试钩子>();
  // Each shot registers more units in the same row, moving the list's storage.
  hook->复仇回调 = [&] {
    for (int i = 0; i < 64; ++i) gm->单位集_添加(1, m);
  };
  gm->单位集_添加(1, m);
  w->step();
  m->状态机_状态 = "stand";
  w->destroy(&mush->object());
  w->step();
  // Units registered during the walk are not part of it.
  EXPECT_EQ(hook->复仇次数, 1);
  EXPECT_EQ(gm->单位集_获取(1)->size(), 65u);
}

}  // namespace lb::test
