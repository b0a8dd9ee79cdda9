// The magician zombie: the hat that keeps its head (a magic hit of any size, or one
// hit of its maximum HP or more, knocks it off, even a hit its record ignores), the
// head and hat falling together, the headless magician that neither bleeds nor bites
// yet stays in its attack (a stall it keeps), its two falls, the trick that stuns its
// row on both sides (each unit once; bosses, machines and the immune spared) and
// conjures one unit of its list, none from an empty list, and the content check that
// refuses a conjure list naming a magician.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/content.h"
#include "troupe_machine_fixture.h"
#include "units/zombies_special/magician.h"

namespace lb::test {
namespace {

class 魔术师 : public 新僵尸夹具 {
 public:
  AI_魔术师僵尸ai* 行(Data_单位主属性* d) { return 行为<AI_魔术师僵尸ai>(d); }
  void 打(Data_单位主属性* z, float 伤害, 伤害_属性类型 属性 = 伤害_属性类型::物理) {
    输出::输出_伤害(nullptr, &z->object(), 伤害, 伤害_攻击类型::切割, 属性, 伤害_弹药类型::直线弹药, false);
  }
};

TEST_F(魔术师, TheHatFallsToMagicOrToOneHitOfItsWholeHealthOnly) {
  struct 例 {
    const char* 名;
    float 伤害;
    伤害_属性类型 属性;
    bool 无敌 = false;
    bool 掉帽;
  };
  using A = 伤害_属性类型;
  const 例 例表[] = {
      {"a small magic hit", 1, A::魔法, false, true},
      {"a magic hit the record ignores", 5, A::魔法, true, true},
      {"a hit of its maximum HP", 400, A::物理, false, true},
      {"a hit just short of it", 399, A::物理, false, false},
      {"fire", 300, A::火焰, false, false},
  };
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 放("Obj_魔术师僵尸", 3);
    w->step();
    ASSERT_FLOAT_EQ(z->生命值_上限值, 400);
    z->特征_无敌 = c.无敌;
    z->状态_免疫伤害 = c.无敌;
    忘记音效();
    打(z, c.伤害, c.属性);
    w->step();
    EXPECT_EQ(行(z)->失去帽子, c.掉帽);
    EXPECT_EQ(行(z)->帽子, !c.掉帽);
    EXPECT_EQ(显示(z, "帽子"), c.掉帽 ? -1 : 0);
    EXPECT_EQ(掉落物数("图_掉落物_魔术师帽子"), c.掉帽 ? 1u : 0u);
  }
}

// With its hat it keeps its head whatever its HP, and bites on at 1 HP; a magic hit
// then takes head and hat in one frame (two limb sounds), and it bites no more.
TEST_F(魔术师, WithItsHatOnItKeepsItsHeadAndBitesAtOneHP) {
  Data_单位主属性* p = 靶子(-0.5f, 1, 0, 1e6f);
  Data_单位主属性* z = 放("Obj_魔术师僵尸", 0);
  ASSERT_GE(等到(z, "attack", 60), 0);
  z->生命值_当前值 = 1;
  w->step();
  EXPECT_EQ(z->生命值_临界状态, 1);
  EXPECT_EQ(显示(z, "头部"), 0);
  const float hp = p->生命值_当前值;
  w->run_frames(30);
  EXPECT_LT(p->生命值_当前值, hp) << "it bites";
  EXPECT_FLOAT_EQ(z->生命值_当前值, 1) << "no bleeding";
  忘记音效();
  打(z, 0.5f, 伤害_属性类型::魔法);
  w->step();
  EXPECT_EQ(z->生命值_临界状态, 2);
  EXPECT_EQ(新音效("音效_僵尸断肢"), 2);
  for (const char* s : {"头部", "嘴", "胡子", "帽子"}) EXPECT_EQ(显示(z, s), -1) << s;
  EXPECT_EQ(掉落物数("图_掉落物_头"), 1u);
  EXPECT_FLOAT_EQ(z->防具_当前值, 0);
  // Headless it keeps its HP and its attack, biting nothing.
  const float hp2 = p->生命值_当前值, 自 = z->生命值_当前值;
  w->run_frames(120);
  EXPECT_EQ(z->状态机_状态, "attack");
  EXPECT_FLOAT_EQ(p->生命值_当前值, hp2);
  EXPECT_FLOAT_EQ(z->生命值_当前值, 自);
}

// Killed with its hat on, it falls in "death" and never loses its head; without it,
// in "deathD".
TEST_F(魔术师, ItFallsInItsOwnHatlessFallOnceTheHatIsOff) {
  for (bool 掉帽 : {false, true}) {
    SCOPED_TRACE(掉帽);
    SetUp();
    Data_单位主属性* z = 放("Obj_魔术师僵尸", 3);
    w->step();
    if (掉帽) 打(z, 1, 伤害_属性类型::魔法);
    w->step();
    z->生命值_当前值 = 0;
    w->step();
    EXPECT_EQ(z->状态机_状态, 掉帽 ? "deathD" : "death");
    EXPECT_EQ(z->生命值_临界状态, 3);
    EXPECT_EQ(掉落物数("图_掉落物_头"), 掉帽 ? 1u : 0u);
    ObjectRef self = z->object().ref();
    for (int i = 0; i < 200 && self; ++i) w->step();
    EXPECT_FALSE(self);
  }
}

// Within 3 × size on either side, its row only; a stale second entry is stunned once.
TEST_F(魔术师, TheTrickStunsItsRowOnBothSidesForTwoSeconds) {
  struct 例 {
    const char* 名;
    float x;
    int 行 = 1;
    bool 晕;
    std::function<void(Data_单位主属性&)> 设 = {};
  };
  const 例 例表[] = {
      {"ahead in reach", -3.2f, 1, true},
      {"behind in reach", 3.2f, 1, true},
      {"ahead beyond", -3.4f, 1, false},
      {"the next row", -1, 2, false},
      {"a boss", -1, 1, false, [](Data_单位主属性& d) { d.判断_Boss = true; }},
      {"a machine", -1, 1, false, [](Data_单位主属性& d) { d.判断_机械 = true; }},
      {"immune", -1, 1, false, [](Data_单位主属性& d) { d.特性_免疫负面效果 = true; }},
      {"flat on the ground", -1, 1, false, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::伏地; }},
  };
  Data_单位主属性* z = 放("Obj_魔术师僵尸", 0);
  z->状态_无法移动 = true;
  std::vector<Data_单位主属性*> ps;
  for (const 例& c : 例表) {
    ps.push_back(靶子(c.x, c.行));
    if (c.设) c.设(*ps.back());
  }
  gm->单位集_添加(1, ps[0]);
  w->step();
  忘记音效();
  事件(z, "SPELL");
  for (size_t i = 0; i < ps.size(); ++i) {
    SCOPED_TRACE(例表[i].名);
    auto 晕 = 记(ps[i])->种类("眩晕");
    ASSERT_EQ(晕.size(), 例表[i].晕 ? 1u : 0u);
    if (例表[i].晕) {
      EXPECT_FLOAT_EQ(晕[0].值, 2);
    }
    EXPECT_TRUE(记(ps[i])->种类("伤害").empty()) << "the trick does no damage";
  }
  EXPECT_EQ(新音效("音效_魔术师戏法"), 1);
}

// One unit of its list per trick, on its spot, in its camp and facing, with no enemy
// near; an empty list conjures nothing.
TEST_F(魔术师, EachTrickConjuresOneUnitOfItsListOnItsSpot) {
  for (bool 魅惑 : {false, true}) {
    SCOPED_TRACE(魅惑);
    SetUp();
    Data_单位主属性* z = 放("Obj_魔术师僵尸", 3);
    z->状态_无法移动 = true;
    if (魅惑) {
      z->设置阵营(1);
      z->判断_前进方向 = 1;
    }
    w->step();
    const size_t 之前 = w->find_components<Data_单位主属性>().size();
    事件(z, "SPELL");
    auto all = w->find_components<Data_单位主属性>();
    ASSERT_EQ(all.size(), 之前 + 1);
    Data_单位主属性* u = all.back();
    EXPECT_TRUE(u->标签 == "普通小鬼" || u->标签 == "潜行小鬼") << u->标签;
    EXPECT_FLOAT_EQ(u->transform().position().x, 3);
    EXPECT_EQ(u->判断_阵营, z->判断_阵营);
    EXPECT_FLOAT_EQ(u->判断_前进方向, z->判断_前进方向);
    EXPECT_FLOAT_EQ(u->判断_当前方向, z->判断_当前方向);
  }
  SetUp();
  Data_单位主属性* z = 放("Obj_魔术师僵尸", 3);
  w->step();
  行(z)->物体_召唤.clear();
  const size_t n = w->find_components<Data_单位主属性>().size();
  忘记音效();
  事件(z, "SPELL");
  EXPECT_EQ(w->find_components<Data_单位主属性>().size(), n);
  EXPECT_EQ(新音效("音效_魔术师戏法"), 1) << "the trick still plays";
}

// The faults the whole content check finds in the shipped content with the troupe's
// templates changed as given.
std::vector<std::string> 改后错误(const Json& 模板) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("lb_magician_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(fs::path(LB_TEST_DIR) / ".." / "content", dir, fs::copy_options::recursive);
  std::ofstream(dir / "templates" / "special_zombies_troupe.json") << 模板.dump();
  std::vector<std::string> errors;
  Content::load_collecting(dir, errors);
  fs::remove_all(dir);
  return errors;
}

// A list that conjures a magician, itself or another, could conjure conjurers without
// end: the check names the file, the template and the field.
TEST(魔术师内容, TheContentCheckRefusesAConjureListThatNamesAMagician) {
  struct 例 {
    const char* 名;
    std::vector<std::string> 列表;
    bool 拒绝;
  };
  const 例 例表[] = {{"itself", {"Obj_普通小鬼", "Obj_魔术师僵尸"}, true},
                     {"another magician", {"Obj_徒弟"}, true},
                     {"no magician", {"Obj_普通小鬼", "Obj_迪斯科僵尸"}, false}};
  for (const 例& c : 例表) {
    SCOPED_TRACE(c.名);
    Json t = 读内容("templates/special_zombies_troupe.json");
    t["Obj_徒弟"] = t["Obj_魔术师僵尸"];
    t["Obj_徒弟"]["components"]["AI_魔术师僵尸ai"]["物体_召唤"] = Json::array({"Obj_普通小鬼"});
    t["Obj_魔术师僵尸"]["components"]["AI_魔术师僵尸ai"]["物体_召唤"] = c.列表;
    auto errors = 改后错误(t);
    ASSERT_EQ(errors.size(), c.拒绝 ? 1u : 0u);
    if (!c.拒绝) continue;
    EXPECT_NE(errors[0].find("special_zombies_troupe.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Obj_魔术师僵尸"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("物体_召唤"), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace lb::test
