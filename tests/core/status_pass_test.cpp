// The record's frame step: the status pass (statuses to modifiers, flags, tints and
// damage), the colour pass, knock-back, the pharaoh's hold and the collider height.
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include "platform/armature.h"
#include "unit_test_fixture.h"

namespace lb::test {

namespace {

// Reads a field through reflection, so the tables below can name it as text and hold flags and
// numbers alike as floats. An unknown name fails the test and yields NAN, which no later
// near-comparison accepts.
float 取(const Component& c, const std::string& field) {
  auto* f = c.type().field(field);
  EXPECT_TRUE(f) << field;
  return f ? value_as<float>(f->get(c)) : NAN;
}

// Every field the pass rebuilds, with its value when no status runs (base damage 10).
const std::map<std::string, float> k中性 = {
    {"攻击_伤害值", 10},         {"属性修正_全局速度", 1},   {"属性修正_移动速度", 1},
    {"属性修正_攻击速度", 1},    {"属性修正_伤害值", 1},     {"属性修正_受到伤害", 1},
    {"状态_伤害抗性", 1},        {"状态_爆炸抗性", 1},       {"状态_火焰抗性", 1},
    {"状态_物理抗性", 1},        {"状态_魔法抗性", 1},       {"状态_穿刺抗性", 1},
    {"状态_切割抗性", 1},        {"状态_钝击抗性", 1},       {"状态_毒液抗性", 1},
    {"状态_防具物理抗性", 1},    {"颜色_透明度", 1},         {"特征_无法移动", 0},
    {"特征_无法攻击", 0},        {"特性_无法被单位检测", 0}, {"特性_无法被子弹检测", 0},
    {"状态_免疫碾压秒杀", 0},
};

using 期望 = std::map<std::string, float>;

// Entries of b replace those of a with the same name. Since a is taken by value, a shared set such
// as 隐藏 can be extended for one row without changing it for the others.
期望 合(期望 a, const 期望& b) {
  for (auto& [k, v] : b) a[k] = v;
  return a;
}
const 期望 隐藏 = {{"特性_无法被单位检测", 1}, {"特性_无法被子弹检测", 1}};

// One row of the effect table: 设置 prepares the unit, then 字段 is given 值, then one frame is run.
// The order matters where 设置 starts a timer that the field depends on.
struct 状态用例 {
  const char* 字段;
  float 值;
  std::function<void(Data_单位主属性&)> 设置;
  // Holds only what differs from k中性; a field left out is still checked, against its neutral
  // value.
  期望 值表;
  std::optional<Color> 染色;  // the status's tint colour; none: the tint stays white
};

// The tint starts the frame white and a running status averages its colour into it, so one status
// lands halfway: (0.6, 0.6, 0) shows as (0.8, 0.8, 0.5). Alpha stays 1, as opacity is a separate
// field.
Color 半途(Color c) { return Color((1 + c.r) / 2, (1 + c.g) / 2, (1 + c.b) / 2, 1); }

}  // namespace

class 状态计算 : public 单位夹具 {
 protected:
  // A unit that has run its creation; base damage 10.
  Data_单位主属性* 新单位(const std::function<void(Data_单位主属性&)>& setup = {}) {
    // The damage must be there before the first step, because creation copies it into 攻击_初始伤害值,
    // the base from which the pass rebuilds 攻击_伤害值 each frame.
    auto* d = 单位({0, 0}, [](auto& r) { r.攻击_伤害值 = 10; });
    w->step();
    // Runs after the creation step, so the next step is the first to see these values and creation
    // cannot consume or overwrite them.
    if (setup) setup(*d);
    return d;
  }
};

TEST_F(状态计算, 每个状态的效果) {
  // At game speed 0 the timers hold, so every status acts in the same frame it is checked.
  gm->游戏属性_游戏速度 = 0;
  auto 男 = [](bool male) { return [male](auto& r) { r.判断_雄性 = male; }; };
  // One status to a row, so the expected values are that status's factors alone. Rows that repeat
  // a status cover its conditions, such as armour, sex, race or a level out of range.
  const 状态用例 cases[] = {
      {"状态_钢地刺BUFF", 1, [](auto& r) { r.属性修正_穿刺抗性 = 0.5f; }, {{"状态_穿刺抗性", 2}}, Color(0.6f, 0.6f, 0)},
      {"状态_钢地刺BUFF", 1,
       [](auto& r) {
         // The status inverts a pierce factor. The row above has 0.5 on the unit and expects 1 /
         // 0.5 = 2; here the armour still has 5 points and its factor 0.25 is used, giving 1 /
         // 0.25 = 4.
         r.防具_名称 = "铁桶";
         r.防具_当前值 = 5;
         r.防具_修正_穿刺抗性 = 0.25f;
       },
       {{"状态_穿刺抗性", 4}}, Color(0.6f, 0.6f, 0)},
      {"状态_钢地刺BUFF", 1,
       [](auto& r) {
         r.防具_当前值 = 5;
         r.防具_修正_穿刺抗性 = 0.25f;
         // With protection from the front only, the armour's 0.25 must not count: the pierce
         // factor stays 1 and only the tint shows that the status runs.
         r.防具_特性_仅前端保护 = true;
       },
       {}, Color(0.6f, 0.6f, 0)},
      {"状态_大蒜晕眩", 1, {}, {{"属性修正_全局速度", 0}}, {}},
      {"状态_幽灵辣椒攻击", 1, {}, {{"属性修正_全局速度", 0.8f}}, {}},
      {"状态_幽灵辣椒攻击", 1, [](auto& r) { r.判断_Boss = true; }, {}, {}},
      {"状态_电磁", 1, {}, {{"属性修正_全局速度", 0}}, {}},
      {"状态_小弟芽BUFF", 1, {}, {{"属性修正_全局速度", 1.25f}, {"属性修正_伤害值", 1.25f}}, {}},
      {"状态_法老王BUFF", 1, {}, {{"属性修正_全局速度", 1.5f}}, {}},
      {"状态_蝴蝶兰加速", 1, {}, {{"属性修正_全局速度", 1.4f}}, Color(2, 0.5f, 0.5f)},
      {"状态_豌豆田BUFF", 1, {}, {{"属性修正_攻击速度", 1.25f}}, {}},
      {"状态_荆棘魔地刺休眠", 1, {}, {}, Color(0.25f, 0.25f, 0.25f)},
      {"状态_野虎草BUFF", 1, {}, {{"属性修正_攻击速度", 1.5f}}, Color(2, 0.5f, 0.5f)},
      {"状态_美人樱BUFF", 1, 男(true), {{"状态_伤害抗性", 0.75f}}, {}},
      {"状态_美人樱BUFF", 1,
       [](auto& r) {
         // A record is male by default, so this has to be cleared for the other branch. A male
         // gets the resistance factor 0.75, while this female flower gets damage and speed at 1.25
         // and no resistance.
         r.判断_雄性 = false;
         r.判断_雌性 = true;
         r.种族_花朵 = true;
       },
       {{"属性修正_伤害值", 1.25f}, {"属性修正_全局速度", 1.25f}}, {}},
      {"状态_闹鬼幽灵", 1, {}, {{"属性修正_全局速度", 0.5f}}, {}},
      {"状态_双子向日葵BUFF", 1, {}, {{"属性修正_全局速度", 1.35f}}, Color(2, 1, 0.5f)},
      {"状态_橄榄球巨尸狂暴", 1, {}, {{"属性修正_移动速度", 4}, {"属性修正_攻击速度", 1.5f}}, Color(3, 0, 0)},
      {"状态_Z科技兴奋剂", 1, {}, {{"属性修正_全局速度", 1.5f}}, Color(3, 0, 0)},
      {"状态_史莱姆点燃", 1, {}, {}, Color(2, 0, 0)},
      {"状态_嘈杂石榴BUFF", 1, {},
       {{"属性修正_移动速度", 2.5f}, {"属性修正_攻击速度", 1.5f}, {"状态_伤害抗性", 1.25f}}, Color(2, 0, 0)},
      {"状态_恶魔坚果墙诅咒", 1, {}, {{"状态_物理抗性", 2}}, Color(0.5f, 0, 0)},
      {"状态_魔法柠檬BUFF", 1, {}, {{"状态_魔法抗性", 1.75f}}, Color(0.5f, 0.5f, 0)},
      {"状态_油糊地衣油糊", 1, {},
       {{"状态_爆炸抗性", 1.5f}, {"状态_火焰抗性", 1.5f}, {"属性修正_移动速度", 0.7f}}, Color(0.4f, 0.4f, 0)},
      {"状态_伤残", 1, {},
       {{"状态_穿刺抗性", 1.25f}, {"状态_切割抗性", 1.25f}, {"属性修正_移动速度", 0.75f}}, Color(0.4f, 0.4f, 0)},
      {"状态_荆棘剑龙BUFF", 1, {}, {{"状态_穿刺抗性", 1.5f}}, Color(0.4f, 0.4f, 0)},
      {"状态_美须藤守护", 1, {}, {{"状态_免疫碾压秒杀", 1}, {"状态_伤害抗性", 0.75f}}, {}},
      {"状态_黏糊", 1, {}, {{"属性修正_移动速度", 0.7f}}, Color(0.4f, 0.6f, 0)},
      {"状态_Z射线", 1, {},
       合(隐藏, {{"特征_无法移动", 1}, {"特征_无法攻击", 1}, {"颜色_透明度", 0.5f}}), {}},
      {"状态_沙子", 1, {}, {{"特征_无法攻击", 1}, {"属性修正_移动速度", 0.5f}}, Color(0.4f, 0.4f, 0)},
      {"状态_全息花圈", 1, {}, 合(隐藏, {{"颜色_透明度", 0.5f}}), {}},
      {"状态_鲜血花圈", 1, {}, {{"属性修正_全局速度", 4}}, Color(1, 0.5f, 0.5f)},
      {"状态_忍者隐身", 1, {}, 合(隐藏, {{"颜色_透明度", 0.5f}, {"属性修正_全局速度", 1.5f}}), {}},
      {"状态_蒲公英花粉", 1, {}, {{"属性修正_全局速度", 0}}, {}},
      {"状态_眩晕", 1, {}, {{"属性修正_全局速度", 0}}, {}},
      {"状态_超新星晕眩", 1, {}, {{"属性修正_全局速度", 0}}, Color(0.5f, 0.2f, 0.2f)},
      {"状态_潜行", 1, {}, 隐藏, {}},
      {"状态_贪食茄贡品", 1, {}, {}, Color(0.8f, 0.4f, 0.8f)},
      {"状态_狙击豌豆瞄准标志", 1, {}, {}, {}},
      {"状态_黑暗骑士守护", 1, {}, {{"状态_物理抗性", 0.5f}}, Color(0.75f, 0.75f, 0.75f)},
      {"状态_天使棉BUFF", 1, {}, {{"状态_物理抗性", 0.7f}}, Color(1.25f, 1.25f, 1.25f)},
      {"状态_豌豆教父BUFF", 1, {}, {}, Color(0.5f, 2, 0.5f)},
      {"状态_魅惑", 1, {}, {{"属性修正_移动速度", 0.75f}, {"属性修正_伤害值", 1.25f}}, Color(2, 0.5f, 2)},
      {"状态_胡萝卜角龙防御", 1, {}, {{"状态_伤害抗性", 0.75f}}, {}},
      {"状态_周刊僵尸狂暴", 1, {}, {{"状态_伤害抗性", 0}}, Color(2, 0, 0)},
      {"状态_Z护盾", 1, {}, {{"状态_伤害抗性", 0}}, {}},
      {"状态_骑士狂暴", 1, {}, {{"属性修正_全局速度", 3}}, Color(2, 0, 0)},
      {"状态_吃了宅宅萝卜", 1, {},
       {{"状态_伤害抗性", 0.5f}, {"属性修正_全局速度", 2}, {"属性修正_伤害值", 2}}, Color(2, 2, 0.5f)},
      {"状态_国王菇BUFF", 1, {}, {{"属性修正_伤害值", 1.3f}}, Color(2, 1, 0.5f)},
      {"状态_沉默苹果沉默", 1, {}, {{"特征_无法攻击", 1}}, Color(0.25f, 0.25f, 0.25f)},
      {"状态_宇宙坚果BUFF", 1, {}, {{"状态_伤害抗性", 0}}, {}},
      {"状态_毒蝎草毒素", 1, {}, {}, Color(0.5f, 1, 0.5f)},
      {"状态_榴莲毒素", 1, {}, {}, Color(0.5f, 2, 0.5f)},
      {"状态_毒樟木毒素", 1, {},
       {{"属性修正_移动速度", 0.75f}, {"属性修正_伤害值", 0.75f}, {"状态_毒液抗性", 1.25f}}, Color(0.5f, 2, 0.5f)},
      {"状态_毒爆菇BUFF", 1, {}, {{"属性修正_移动速度", 0.75f}, {"状态_毒液抗性", 2}}, Color(0.75f, 2, 0.75f)},
      {"状态_受伤", 1, {}, {}, Color(5, 5, 5)},
      {"状态_冰冻", 1, {}, {{"属性修正_全局速度", 0.5f}, {"状态_钝击抗性", 1.2f}}, Color(0, 0, 5)},
      {"状态_冻结", 1, {}, {{"属性修正_全局速度", 0}, {"状态_钝击抗性", 2}}, Color(0, 0, 5)},
      {"状态_公主向日葵状态", 5, [](auto& r) { r.状态_公主向日葵状态时间 = 1; }, {{"攻击_伤害值", 20.5f}}, {}},
      {"状态_公主向日葵状态", 0.2f, [](auto& r) { r.状态_公主向日葵状态时间 = 1; }, {{"攻击_伤害值", 13.5f}}, {}},
      {"状态_公主向日葵状态", 2,
       [](auto& r) {
         // The level acts only while this timer runs. Level 2 adds 3.5 per level to the base 10,
         // giving 17; the two rows above expect 5 to count as 3 (20.5) and 0.2 to count as 1
         // (13.5).
         r.状态_公主向日葵状态时间 = 1;
         // A knight also gets 0.75 per level on damage taken, so level 2 gives 0.75 × 0.75 =
         // 0.5625. The rows without this flag expect the resistance to stay 1.
         r.种族_骑士 = true;
       },
       {{"攻击_伤害值", 17}, {"状态_伤害抗性", 0.5625f}}, {}},
      {"状态_公主向日葵状态", 2, {}, {}, {}},  // its timer has run out: the level is cleared
      {"状态_魔法书叶状态", 2, [](auto& r) { r.状态_魔法书叶状态时间 = 1; }, {{"攻击_伤害值", 15}}, {}},
      {"状态_骑士向日葵BUFF", 2, {}, {{"攻击_伤害值", 15}, {"状态_伤害抗性", 0.64f}}, {}},
      {"状态_胡萝卜角龙BUFF", 2, {}, {{"状态_物理抗性", 0.64f}}, {}},
      {"状态_迅猛萝幼苗BUFF", 1.5f, {}, {{"攻击_伤害值", 15}}, {}},
      {"状态_迅猛萝猎手BUFF", 0.5f, {}, {{"攻击_伤害值", 12.5f}}, {}},
      // A value a template gives a derived field is overwritten on the first frame.
      {"属性修正_全局速度", 5, {}, {}, {}},
      {"状态_无法移动", 1, {}, {{"特征_无法移动", 1}}, {}},
      {"状态_无法攻击", 1, {}, {{"特征_无法攻击", 1}}, {}},
      {"状态_移动动画", 0.5f, [](auto& r) { r.状态_黏糊 = 1; }, {{"属性修正_移动速度", 0.35f}}, Color(0.4f, 0.6f, 0)},
      {"状态_攻击动画", 2, {}, {{"属性修正_攻击速度", 2}}, {}},
      {"状态_透明度", 0.8f, [](auto& r) { r.状态_潜行 = 1; r.状态_全息花圈 = 1; }, 合(隐藏, {{"颜色_透明度", 0.4f}}), {}},
  };
  // A new unit for each row keeps one status from leaking into the next row's expectations.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.字段) + " = " + std::to_string(c.值));
    auto* d = 新单位(c.设置);
    auto* f = d->type().field(c.字段);
    // Stops here on a misspelt field name, since the pointer is used on the next line.
    ASSERT_TRUE(f);
    // The table keeps values as floats, but reflection wants the field's own type: a flag is set
    // when the value is above 0, and an int field gets the value truncated.
    f->set(*d, f->type_name == std::string("bool") ? Value(c.值 > 0) : f->type_name == std::string("int") ? Value(int(c.值)) : Value(c.值));
    w->step();
    // Walks all of k中性 rather than the row's own entries, so a status that changes a field it
    // should leave alone fails too.
    for (auto& [name, neutral] : k中性) {
      auto it = c.值表.find(name);
      EXPECT_NEAR(取(*d, name), it == c.值表.end() ? neutral : it->second, 1e-5f) << name;
    }
    Color want = c.染色 ? 半途(*c.染色) : Color(1, 1, 1, 1);
    EXPECT_NEAR(d->颜色_当前颜色.r, want.r, 1e-5f);
    EXPECT_NEAR(d->颜色_当前颜色.g, want.g, 1e-5f);
    EXPECT_NEAR(d->颜色_当前颜色.b, want.b, 1e-5f);
    // Holds for the half-transparent rows as well: opacity is reported in 颜色_透明度 and does not
    // enter the target tint.
    EXPECT_FLOAT_EQ(d->颜色_当前颜色.a, 1);
  }
}

TEST_F(状态计算, 钢地刺对零防具系数不产生无穷) {
  gm->游戏属性_游戏速度 = 0;
  auto* d = 新单位([](auto& r) {
    r.防具_名称 = "铁桶";
    r.防具_当前值 = 5;
    // Both the armour's factor and the unit's own are 0, so whichever the status picks, inverting
    // it would divide by zero.
    r.防具_修正_穿刺抗性 = 0;
    r.属性修正_穿刺抗性 = 0;
    r.状态_钢地刺BUFF = 1;
  });
  w->step();
  EXPECT_TRUE(std::isfinite(d->状态_穿刺抗性));
  // A finite value is not enough: a zero factor must leave the resistance at its neutral 1.
  EXPECT_FLOAT_EQ(d->状态_穿刺抗性, 1);
}

// Averaging depends on order. The flash comes first, (1 + 5) / 2 = 3, then the chill, so red is (3
// + 0) / 2 = 1.5 and blue (3 + 5) / 2 = 4. Reversed, red would be 2.75 while blue would still be
// 4, so red and green are what prove the order.
TEST_F(状态计算, 染色按表序两两平均) {
  gm->游戏属性_游戏速度 = 0;
  auto* d = 新单位([](auto& r) {
    r.状态_受伤 = 1;
    r.状态_冰冻 = 1;
  });
  w->step();
  EXPECT_FLOAT_EQ(d->颜色_当前颜色.r, 1.5f);
  EXPECT_FLOAT_EQ(d->颜色_当前颜色.g, 1.5f);
  EXPECT_FLOAT_EQ(d->颜色_当前颜色.b, 4);
}

TEST_F(状态计算, 冰花让冰冻的单位多受伤害) {
  开启战斗();
  // Set before the step, as the pass reads it when it works out the chilled unit's resistance.
  // Without it a chill leaves 状态_伤害抗性 at 1, as the effect table expects.
  ui.冰花 = true;
  gm->游戏属性_游戏速度 = 0;
  auto* d = 新单位([](auto& r) { r.状态_冰冻 = 1; });
  w->step();
  EXPECT_FLOAT_EQ(d->状态_伤害抗性, 1.5f);
  打(d, 10, 伤害_攻击类型::切割);
  // A cut takes just the general factor: 10 × 1.5 = 15 off 100.
  EXPECT_FLOAT_EQ(d->生命值_当前值, 85);
  打(d, 10, 伤害_攻击类型::钝伤);  // the chill also softens blunt blows
  // Both factors multiply for a blunt blow: 10 × 1.5 × 1.2 = 18.
  EXPECT_FLOAT_EQ(d->生命值_当前值, 85 - 18);
}

// Timer tests run on a clock of 1/16 s, so 4 frames are exactly 0.25 s and a timer set to a
// multiple of the frame reaches exactly 0, without a rounding remainder that would run one frame
// more.
class 计时 : public 单位夹具 {
 protected:
  void SetUp() override { 建世界(1.0f / 16); }  // an exact binary frame time
  // Unlike the helper of 状态计算 this sets no base damage; a test that looks at 攻击_伤害值 sets 攻击_初始伤害值
  // itself.
  Data_单位主属性* 新单位(const std::function<void(Data_单位主属性&)>& setup = {}) {
    auto* d = 单位({0, 0});
    w->step();
    if (setup) setup(*d);
    return d;
  }
};

TEST_F(计时, 冻结期间冰冻不走也不起作用) {
  auto* d = 新单位([](auto& r) {
    r.状态_冰冻 = 3;
    r.状态_冻结 = 2;
  });
  // 32 frames of 1/16 s use up the 2 s freeze exactly, while the chill keeps its full 3 s.
  w->run_frames(32);
  EXPECT_FLOAT_EQ(d->状态_冻结, 0);
  EXPECT_FLOAT_EQ(d->状态_冰冻, 3);
  // The freeze has reached 0 but still acted in this frame: a timer that was above 0 when the
  // frame began takes effect once more as it runs out.
  EXPECT_FLOAT_EQ(d->属性修正_全局速度, 0);
  // 2 and not 2 × 1.2 = 2.4: the chill's factor is held back together with its timer.
  EXPECT_FLOAT_EQ(d->状态_钝击抗性, 2);
  // First frame without the freeze: the chill starts both to act and to count down.
  w->step();
  EXPECT_FLOAT_EQ(d->状态_冰冻, 3 - 1.0f / 16);
  EXPECT_FLOAT_EQ(d->属性修正_全局速度, 0.5f);
  EXPECT_FLOAT_EQ(d->状态_钝击抗性, 1.2f);
}

TEST_F(计时, 计时按游戏速度倒数而标记不倒数) {
  for (float speed : {1.0f, 2.0f}) {
    gm->游戏属性_游戏速度 = speed;
    auto* d = 新单位([](auto& r) {
      r.状态_眩晕 = 1;
      r.状态_魅惑 = 1;
      r.状态_忍者隐身 = 1;
      r.属性修正_全局速度 = 3;  // a unit's own speed never speeds its timers
    });
    w->run_frames(4);
    // Four frames are 0.25 s of real time, so the timer falls to 0.75 at speed 1 and to 0.5 at
    // speed 2.
    EXPECT_FLOAT_EQ(d->状态_眩晕, 1 - 4 * speed / 16) << speed;
    EXPECT_FLOAT_EQ(d->状态_魅惑, 1);
    EXPECT_FLOAT_EQ(d->状态_忍者隐身, 1);
  }
}

// Every entry of the status pass, in pass order: timers count down in game time; marks,
// flags and levels keep what their owner wrote.
TEST_F(计时, 每个状态是否倒数) {
  struct 项 {
    const char* 字段;
    // True if the pass subtracts game time from the field, false if the field stays as written
    // until something else changes it.
    bool 倒数;
  };
  const 项 表[] = {
      {"状态_钢地刺BUFF", true},       {"状态_大蒜晕眩", false},       {"状态_幽灵辣椒攻击", true},
      {"状态_电磁", true},             {"状态_小弟芽BUFF", true},      {"状态_法老王BUFF", true},
      {"状态_蝴蝶兰加速", true},       {"状态_豌豆田BUFF", true},      {"状态_荆棘魔地刺休眠", true},
      {"状态_野虎草BUFF", false},      {"状态_美人樱BUFF", true},      {"状态_闹鬼幽灵", true},
      {"状态_双子向日葵BUFF", true},   {"状态_橄榄球巨尸狂暴", true},  {"状态_Z科技兴奋剂", true},
      {"状态_史莱姆点燃", true},       {"状态_嘈杂石榴BUFF", true},    {"状态_恶魔坚果墙诅咒", true},
      {"状态_魔法柠檬BUFF", true},     {"状态_油糊地衣油糊", true},    {"状态_伤残", true},
      {"状态_荆棘剑龙BUFF", true},     {"状态_美须藤守护", false},     {"状态_黏糊", true},
      {"状态_Z射线", true},            {"状态_沙子", true},            {"状态_全息花圈", true},
      {"状态_鲜血花圈", true},         {"状态_忍者隐身", false},       {"状态_蒲公英花粉", true},
      {"状态_眩晕", true},             {"状态_超新星晕眩", true},      {"状态_潜行", false},
      {"状态_贪食茄贡品", false},      {"状态_狙击豌豆瞄准标志", true}, {"状态_黑暗骑士守护", true},
      {"状态_天使棉BUFF", true},       {"状态_豌豆教父BUFF", false},   {"状态_魅惑", false},
      {"状态_胡萝卜角龙防御", false},  {"状态_周刊僵尸狂暴", true},    {"状态_Z护盾", true},
      {"状态_骑士狂暴", true},         {"状态_吃了宅宅萝卜", false},   {"状态_国王菇BUFF", true},
      {"状态_沉默苹果沉默", false},    {"状态_宇宙坚果BUFF", true},    {"状态_毒蝎草毒素", true},
      {"状态_榴莲毒素", true},         {"状态_毒樟木毒素", true},      {"状态_毒爆菇BUFF", true},
      {"状态_受伤", true},             {"状态_冰冻", true},            {"状态_冻结", true},
      {"状态_公主向日葵状态时间", true}, {"状态_魔法书叶状态时间", true}, {"状态_公主向日葵状态", false},
      {"状态_魔法书叶状态", false},    {"状态_骑士向日葵BUFF", false}, {"状态_胡萝卜角龙BUFF", false},
      {"状态_迅猛萝幼苗BUFF", false},  {"状态_迅猛萝猎手BUFF", false},
  };
  // Guards against a row lost while editing. It counts this table and not the pass, so a status
  // added to the pass needs a row here and a new number.
  ASSERT_EQ(std::size(表), 62u);
  for (const 项& e : 表) {
    SCOPED_TRACE(e.字段);
    // A fresh unit for each field, because statuses affect one another: a running freeze, for one,
    // would stop the chill's timer.
    auto* d = 新单位([](auto& r) {
      // The two levels are cleared when their own timers run out: keep those running.
      r.状态_公主向日葵状态时间 = r.状态_魔法书叶状态时间 = 10;
    });
    auto* f = d->type().field(e.字段);
    ASSERT_TRUE(f);
    // Written after the setup, so the rows for the two level timers replace the 10 with 1 and end
    // at 0.75 like the other timers.
    f->set(*d, Value(1.0f));
    w->run_frames(4);
    EXPECT_FLOAT_EQ(value_as<float>(f->get(*d)), e.倒数 ? 1 - 4.0f / 16 : 1);
  }
}

TEST_F(计时, 毒素与花圈按时间扣血) {
  struct 用例 {
    const char* 名称;
    std::function<void(Data_单位主属性&)> 设置;
    // Health after 16 frames, exactly one second, starting from 100.
    float 一秒后;
  };
  const 用例 cases[] = {
      {"榴莲毒素", [](auto& r) { r.状态_榴莲毒素 = 1; }, 100 - 35},
      {"榴莲毒素减半", [](auto& r) {
         r.状态_榴莲毒素 = 1;
         // The poison resistance scales the loss: 35 a second × 0.5 = 17.5.
         r.属性修正_毒液抗性 = 0.5f;
       }, 100 - 17.5f},
      {"毒樟木毒素", [](auto& r) { r.状态_毒樟木毒素 = 1; }, 100 - 10},
      {"鲜血花圈", [](auto& r) {
         r.状态_鲜血花圈 = 1;
         // Raises the limit only; current health is still 100, so the row expects 85.
         r.生命值_上限值 = 200;
       }, 100 - 15},
      {"毒爆菇不扣血", [](auto& r) { r.状态_毒爆菇BUFF = 1; }, 100},
  };
  for (const auto& c : cases) {
    auto* d = 新单位(c.设置);
    // The one-second timers end with this last frame, which still takes its share of the damage.
    w->run_frames(16);
    EXPECT_NEAR(d->生命值_当前值, c.一秒后, 1e-3f) << c.名称;
    w->run_frames(4);  // the timer has run out
    EXPECT_NEAR(d->生命值_当前值, c.一秒后, 1e-3f) << c.名称;
  }
}

TEST_F(计时, 中毒标记随毒素计时) {
  for (const char* f : {"状态_榴莲毒素", "状态_毒樟木毒素", "状态_毒爆菇BUFF", "状态_毒蝎草毒素"}) {
    auto* d = 新单位();
    EXPECT_FALSE(d->状态_中毒);
    // 0.125 s is two frames, so the mark must be up after the first; the three frames that follow
    // use up the rest and leave time for it to drop.
    d->type().field(f)->set(*d, Value(0.125f));
    w->step();
    EXPECT_TRUE(d->状态_中毒) << f;
    w->run_frames(3);
    EXPECT_FALSE(d->状态_中毒) << f;
  }
}

TEST_F(计时, 层数在计时结束时清零) {
  auto* d = 新单位([](auto& r) {
    // The pass rebuilds the damage from this base, so it is set here rather than in 攻击_伤害值, which
    // would be overwritten.
    r.攻击_初始伤害值 = 10;
    r.状态_公主向日葵状态 = 2;
    r.状态_公主向日葵状态时间 = 0.125f;
    r.状态_魔法书叶状态 = 1;
    r.状态_魔法书叶状态时间 = 0.25f;
  });
  w->step();
  // Two levels at 3.5 and one at 2.5 add up on the base: 19.5.
  EXPECT_FLOAT_EQ(d->攻击_伤害值, 10 + 7 + 2.5f);
  w->step();
  EXPECT_FLOAT_EQ(d->状态_公主向日葵状态, 0);
  // The first timer reaches 0 in this second frame, and its level is cleared before the damage is
  // worked out, so the bonus is already gone. A plain timed status would still act in its last
  // frame.
  EXPECT_FLOAT_EQ(d->攻击_伤害值, 12.5f);
  // Frames three and four bring the 0.25 s timer to 0, which removes the second level as well.
  w->run_frames(2);
  EXPECT_FLOAT_EQ(d->状态_魔法书叶状态, 0);
  EXPECT_FLOAT_EQ(d->攻击_伤害值, 10);
}

TEST_F(计时, 游戏速度为零时什么也不走但颜色照样过渡) {
  auto* d = 单位({0, 0});
  Object* arm_obj = w->create("Arm", &d->object());
  // The colour pass writes the shown tint to this armature, so one has to be attached to see the
  // tint arrive there.
  d->Data_Arm = Ref<Armature>(arm_obj->add_component<Armature>());
  w->step();
  gm->游戏属性_游戏速度 = 0;
  d->状态_受伤 = 0.1f;
  d->状态_榴莲毒素 = 1;
  d->状态_全息花圈 = 1;
  d->击退_击退方向 = 1;
  d->击退_击退距离 = 4;
  w->step();
  EXPECT_FLOAT_EQ(d->状态_受伤, 0.1f);
  EXPECT_FLOAT_EQ(d->状态_榴莲毒素, 1);
  // With time running, the poison would already have taken 35 / 16, about 2.2 health, in this
  // frame.
  EXPECT_FLOAT_EQ(d->生命值_当前值, 100);
  EXPECT_FLOAT_EQ(d->击退_击退距离, 4);
  EXPECT_FLOAT_EQ(d->transform().position().x, 0);
  // From white toward the flash of (3, 3, 3)·(0.5, 2, 0.5) blends by 10 × frame time.
  Color target = d->颜色_当前颜色;
  // The share of the gap covered in one frame: 0.625. It uses the real frame time, so a game speed
  // of 0 does not stop the fade.
  const float k = 10.0f / 16;
  EXPECT_FLOAT_EQ(d->颜色_显示颜色.r, 1 + (target.r - 1) * k);
  EXPECT_FLOAT_EQ(d->颜色_显示颜色.g, 1 + (target.g - 1) * k);
  // Opacity is not eased: it takes the status's 0.5 at once, where a blend from 1 would show
  // 0.6875.
  EXPECT_FLOAT_EQ(d->颜色_显示颜色.a, 0.5f);
  EXPECT_EQ(d->Data_Arm->color, d->颜色_显示颜色);
  Color first = d->颜色_显示颜色;
  w->step();
  // The second frame covers 0.625 of what is left, not of the whole way, so the tint nears the
  // target without overshooting.
  EXPECT_FLOAT_EQ(d->颜色_显示颜色.r, first.r + (target.r - first.r) * k);
}

// The share is 10 × frame time, which at 1/3 s would be 3.33 and throw the shown tint far past the
// target; it has to be capped at 1.
TEST_F(计时, 颜色过渡系数不超过一) {
  auto* d = 单位({0, 0});
  d->Data_Arm = Ref<Armature>(w->create("Arm", &d->object())->add_component<Armature>());
  d->状态_受伤 = 1;
  w->step(1.0f / 3);  // 10 × dt > 1: the shown tint lands on the target
  EXPECT_EQ(d->颜色_显示颜色, d->颜色_当前颜色);
}

TEST_F(计时, 法老王把濒死的单位拉回站立) {
  auto* d = 新单位([](auto& r) {
    // Below the critical value of 1 and already in the death state. The status must mend both in
    // one frame: health goes up to exactly the critical value, not to full, and the state goes
    // back to standing.
    r.生命值_当前值 = 0.5f;
    r.生命值_临界值 = 1;
    r.状态_法老王BUFF = 1;
    r.状态机_状态 = "death";
  });
  w->step();
  EXPECT_FLOAT_EQ(d->生命值_当前值, 1);
  EXPECT_EQ(d->状态机_状态, "stand");
}

TEST_F(计时, 宇宙能量不超过上限且倒下时大蒜晕眩解除) {
  auto* d = 新单位([](auto& r) {
    r.宇宙能量_上限值 = 2;
    r.宇宙能量_当前值 = 5;
    r.状态_大蒜晕眩 = 1;
  });
  w->step();
  EXPECT_EQ(d->宇宙能量_当前值, 2);
  // The garlic stun has no countdown, so it is still whole after a frame; what ends it is health
  // reaching 0.
  EXPECT_FLOAT_EQ(d->状态_大蒜晕眩, 1);
  d->生命值_当前值 = 0;
  w->step();
  EXPECT_FLOAT_EQ(d->状态_大蒜晕眩, 0);
  // The stun is cleared before the modifiers are rebuilt, so the speed is back to 1 in the same
  // frame and not one later.
  EXPECT_FLOAT_EQ(d->属性修正_全局速度, 1);
}

TEST_F(计时, 碰撞体高度不随尺寸变且尺寸非正时不坏) {
  struct 用例 {
    float 尺寸;
    float 高;
    // The wanted height divided by the unit's scale, so the height in the world stays put: 3 / 2 =
    // 1.5 and 1 / 0.5 = 2. A scale of 0 or below leaves the collider untouched.
    float 期望高;
    // Half the collider's height, which keeps its lower edge on the unit's ground point.
    float 期望偏移;
  };
  for (auto c : {用例{2, 3, 1.5f, 0.75f}, 用例{0.5f, 1, 2, 1}, 用例{0, 3, 1, 0}, 用例{-1, 3, 1, 0}}) {
    auto* d = 新单位([&](auto& r) {
      r.属性修正_尺寸 = c.尺寸;
      r.属性修正_Y碰撞体 = c.高;
    });
    auto* bc = d->object().get<BoxCollider>();
    // Known values to start from: the rows with a scale of 0 or -1 expect to read exactly these
    // back.
    bc->size = Vec2(1, 1);
    bc->offset = Vec2(0, 0);
    w->step();
    EXPECT_TRUE(std::isfinite(bc->size.y) && std::isfinite(bc->offset.y)) << c.尺寸;
    EXPECT_FLOAT_EQ(bc->size.y, c.期望高) << c.尺寸;
    EXPECT_FLOAT_EQ(bc->offset.y, c.期望偏移) << c.尺寸;
    // The pass sets the height only; the width is never corrected for scale.
    EXPECT_FLOAT_EQ(bc->size.x, 1);
  }
}

// The pass finds the collider once and keeps it: one added after passes that met none
// still gets the unit's height, and so does a second collider's owner, never the first.
TEST_F(计时, 碰撞体后加时仍保持高度) {
  // Built by hand because the fixture's units come with a collider, and this test needs passes
  // that find none.
  Object* o = w->create("单位");
  auto* d = o->add_component<Data_单位主属性>();
  d->生命值_上限值 = d->生命值_当前值 = 100;
  d->属性修正_尺寸 = 2;
  d->属性修正_Y碰撞体 = 3;
  w->step();
  w->step();
  auto* bc = o->add_component<BoxCollider>();
  bc->size = Vec2(1, 1);
  w->step();
  EXPECT_FLOAT_EQ(bc->size.y, 1.5f);
  EXPECT_FLOAT_EQ(bc->offset.y, 0.75f);
  auto* 第二 = o->add_component<BoxCollider>();
  第二->size = Vec2(1, 1);
  d->属性修正_Y碰撞体 = 4;
  w->step();
  // The new height, 4 / 2 = 2, goes to the collider found first; the later one keeps the size it
  // was given.
  EXPECT_FLOAT_EQ(bc->size.y, 2);
  EXPECT_FLOAT_EQ(第二->size.y, 1);
}

// Statuses received by message at given frames (a longer time replaces a shorter one,
// a shorter one is ignored), running together and out, with the unit's status fields
// written field by field through reflection into a fresh unit mid-way, as a stored unit
// read back is: every frame, both show the product of the running statuses' factors and
// their tints mixed in the pass's order, and the neutral values once all have ended.
TEST_F(计时, 状态开始叠加结束与存取逐帧一致) {
  // A message delivered just before the step of frame 帧, so it already acts in that frame.
  struct 收到 {
    int 帧;
    const char* 名称;
    float 时间;
  };
  // The test's own model of a status, written out here so that the expected values do not come
  // from the pass being checked.
  struct 效果 {
    const char* 名称;
    期望 因子;  // fields multiplied while the status runs
    std::optional<Color> 染色;
  };
  struct 用例 {
    const char* 名;
    std::vector<收到> 收;
    // The order matters for the tints, since averaging the same colours in another order gives
    // another result; the factors are products and would not care.
    std::vector<效果> 效;  // in the pass's order
    // Just before the step of this frame the fields are copied, while statuses are part-way
    // through or, in the last case, already over.
    int 存取帧;
  };
  const 效果 眩晕{"眩晕", {{"属性修正_全局速度", 0}}, {}};
  const 效果 受伤{"受伤", {}, Color(5, 5, 5)};
  const 效果 冰冻{"冰冻", {{"属性修正_全局速度", 0.5f}, {"状态_钝击抗性", 1.2f}}, Color(0, 0, 5)};
  const 效果 伤残{"伤残", {{"状态_穿刺抗性", 1.25f}, {"状态_切割抗性", 1.25f}, {"属性修正_移动速度", 0.75f}},
                   Color(0.4f, 0.4f, 0)};
  // No factors: it inverts the unit's pierce factor, which is 1 here, so only its tint shows.
  const 效果 钢地刺{"钢地刺BUFF", {}, Color(0.6f, 0.6f, 0)};
  const 效果 骑士狂暴{"骑士狂暴", {{"属性修正_全局速度", 3}}, Color(2, 0, 0)};
  const 效果 油糊{"油糊地衣油糊", {{"状态_爆炸抗性", 1.5f}, {"状态_火焰抗性", 1.5f}, {"属性修正_移动速度", 0.7f}},
                 Color(0.4f, 0.4f, 0)};
  const 用例 cases[] = {
      {"延长而不缩短", {{0, "眩晕", 0.5f}, {3, "眩晕", 0.25f}, {6, "眩晕", 1}}, {眩晕}, 10},
      {"闪白与冰冻交叠", {{0, "冰冻", 0.5f}, {2, "受伤", 0.25f}, {5, "受伤", 0.5f}}, {受伤, 冰冻}, 4},
      {"块首尾与中间同时",
       {{0, "钢地刺BUFF", 0.75f}, {1, "骑士狂暴", 0.25f}, {1, "伤残", 1}, {3, "冰冻", 0.5f}, {8, "骑士狂暴", 0.5f}},
       {钢地刺, 伤残, 骑士狂暴, 冰冻},
       9},
      {"结束后再开始", {{0, "油糊地衣油糊", 0.25f}, {8, "油糊地衣油糊", 0.25f}, {9, "伤残", 0.125f}}, {油糊, 伤残}, 7},
  };
  // Two seconds. The longest case, a one-second stun received at frame 6, ends with frame 21, so
  // ten neutral frames are checked after it.
  constexpr int 帧数 = 32;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.名);
    auto* d = 新单位();
    // Made before the loop so that its creation step is long past at the copy, which comes at
    // frame 4 at the earliest.
    auto* 后来 = 单位({1, 0});  // takes the unit's statuses at the frame of the copy
    Data_单位主属性* 副本 = nullptr;
    std::map<std::string, float> 剩余;  // each status's time left before the frame
    for (int f = 0; f < 帧数; ++f) {
      if (f == c.存取帧) {
        副本 = 后来;
        // The prefix picks the status fields alone. Speed, damage and tint are not copied, so the
        // pass must rebuild them in the copy within the same frame.
        for (const FieldInfo& fi : d->type().fields)
          if (fi.name.rfind("状态_", 0) == 0) ASSERT_TRUE(fi.set(*副本, fi.get(*d))) << fi.name;
      }
      for (const 收到& r : c.收) {
        if (r.帧 != f) continue;
        for (auto* u : {d, 副本})
          if (u) u->事件响应_状态(r.名称, r.时间);
        // The same rule as the receiver's. In the first case 0.3125 s of the stun are left at
        // frame 3, so the 0.25 is ignored; at frame 6 only 0.125 is left and the new 1 replaces
        // it.
        剩余[r.名称] = std::max(剩余[r.名称], r.时间);
      }
      w->step();
      SCOPED_TRACE("frame " + std::to_string(f));
      期望 want = k中性;
      Color tint(1, 1, 1, 1);
      for (const 效果& e : c.效) {
        float& left = 剩余[e.名称];
        // Tested before the subtraction: a status acts in the frame that uses up its last bit of
        // time, and not in the next.
        if (left <= 0) continue;
        left -= 1.0f / 16;
        // Running statuses multiply: while the knight's frenzy and the chill overlap, the speed is
        // 3 × 0.5 = 1.5.
        for (auto& [k, v] : e.因子) want[k] *= v;
        if (e.染色) tint = Color((tint.r + e.染色->r) / 2, (tint.g + e.染色->g) / 2, (tint.b + e.染色->b) / 2, 1);
      }
      // The 10 in k中性 belongs to the other fixture; here the unit's own base is the neutral
      // damage.
      want["攻击_伤害值"] = d->攻击_初始伤害值;
      for (auto* u : {d, 副本}) {
        if (!u) continue;
        for (auto& [name, v] : want) EXPECT_NEAR(取(*u, name), v, 1e-5f) << name << (u == d ? "" : " (copy)");
        EXPECT_NEAR(u->颜色_当前颜色.r, tint.r, 1e-5f);
        EXPECT_NEAR(u->颜色_当前颜色.g, tint.g, 1e-5f);
        EXPECT_NEAR(u->颜色_当前颜色.b, tint.b, 1e-5f);
        for (const 效果& e : c.效)
          EXPECT_FLOAT_EQ(*u->状态字段(e.名称), std::max(剩余[e.名称], 0.0f)) << e.名称;
      }
    }
  }
}

// Values at the edges of "running": a timer that is not a number runs (and never ends), one
// at or below 0 neither acts nor moves, and a level whose timer has run out is cleared
// whatever its sign.
TEST_F(计时, 状态值的边界) {
  struct 用例 {
    const char* 名;
    std::function<void(Data_单位主属性&)> 设置;
    std::function<void(const Data_单位主属性&)> 检查;
  };
  const 用例 cases[] = {
      {"非数计时一直起作用", [](auto& r) { r.状态_眩晕 = NAN; },
       [](const auto& r) {
         // Still not a number after three frames: subtracting time from NAN gives NAN, so the
         // timer never reaches an end. The mark in the next row, given the same value, must not
         // act at all.
         EXPECT_TRUE(std::isnan(r.状态_眩晕));
         EXPECT_FLOAT_EQ(r.属性修正_全局速度, 0);
       }},
      {"非数标记不起作用", [](auto& r) { r.状态_魅惑 = NAN; },
       [](const auto& r) { EXPECT_FLOAT_EQ(r.属性修正_移动速度, 1); }},
      {"负计时不动也不起作用", [](auto& r) { r.状态_冻结 = -0.5f; r.状态_受伤 = -0.0f; },
       [](const auto& r) {
         // Neither counted further down nor pulled up to 0.
         EXPECT_FLOAT_EQ(r.状态_冻结, -0.5f);
         EXPECT_FLOAT_EQ(r.属性修正_全局速度, 1);
         EXPECT_FLOAT_EQ(r.颜色_当前颜色.r, 1);
       }},
      {"负层数在计时用完时清零", [](auto& r) { r.状态_公主向日葵状态 = -2; r.状态_魔法书叶状态 = -1; },
       [](const auto& r) {
         // The levels' timers were never started, so they count as run out, and a negative level
         // is reset just like a positive one.
         EXPECT_FLOAT_EQ(r.状态_公主向日葵状态, 0);
         EXPECT_FLOAT_EQ(r.状态_魔法书叶状态, 0);
       }},
      {"块尾的层数", [](auto& r) { r.攻击_初始伤害值 = 10; r.状态_迅猛萝猎手BUFF = 2; r.状态_迅猛萝幼苗BUFF = 1; },
       [](const auto& r) { EXPECT_FLOAT_EQ(r.攻击_伤害值, 17.5f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.名);
    auto* d = 新单位(c.设置);
    w->run_frames(3);
    c.检查(*d);
  }
}

class 击退 : public 单位夹具 {
 protected:
  // A frame short enough for the sum of many small moves to come close to the exact distance
  // checked below.
  void SetUp() override { 建世界(1.0f / 240); }
};

// The distance field serves as a speed: 4 falling by 8 a second lasts 4 / 8 = 0.5 s and covers 4 ×
// 0.5 / 2 = 1 unit, to the left since the direction is -1.
TEST_F(击退, 距离作为速度按每秒8衰减) {
  auto* d = 单位({0, 0});
  w->step();
  d->击退_击退方向 = -1;
  d->击退_击退距离 = 4;
  w->run_frames(120);  // 0.5 s
  EXPECT_NEAR(d->击退_击退距离, 0, 1e-4f);
  // The tolerance allows for moving in steps, which at 240 frames a second is off by about 4 / 240
  // / 2 = 0.008.
  EXPECT_NEAR(d->transform().position().x, -1, 0.01f);  // 4² / 16
  // Two spare frames take up what rounding may have left after 120 subtractions; from then on the
  // value must be exactly 0.
  w->run_frames(2);
  EXPECT_FLOAT_EQ(d->击退_击退距离, 0);
  // Taken once the push is spent, so any later drift, however small, shows up.
  float x = d->transform().position().x;
  w->run_frames(10);
  EXPECT_FLOAT_EQ(d->transform().position().x, x);
}

}  // namespace lb::test
