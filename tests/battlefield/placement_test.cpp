// Grid cells: the placement rules over terrain and what already stands on a cell, the
// upgrades, the special actions, the shovel, and a placement end to end (paid, recharge
// restarted, selection cleared). Cells, cards and standing units are built in code in a
// headless world with a game manager and a battle UI manager. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "battlefield/grid.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "units/plants_close/blast_plants.h"
#include "units/plants_close/snake_grass.h"
#include "units/plants_ranged/lobbers.h"
#include "units/plants_ranged/pea_family.h"

namespace lb {
namespace {

// A unit template as a card holds it: tag, layer, body box over its ground point and a record.
Json 单位(const std::string& 标签, Json 记录 = Json::object(), Json 其他组件 = Json::object()) {
  // Completes the caller's record instead of replacing it. Label and cell occupation are forced,
  // while 100 HP and camp 1 are filled in only where absent, so Obj_豌豆 keeps its 300 HP and
  // Obj_墓碑植物 its camp 2.
  记录["标签"] = 标签;
  记录["判断_占据格子"] = true;
  // The limit decides for both values: a record that gave only 生命值_当前值 would have it overwritten
  // with 100.
  if (!记录.contains("生命值_上限值")) 记录["生命值_上限值"] = 记录["生命值_当前值"] = 100;
  if (!记录.contains("判断_阵营")) 记录["判断_阵营"] = 1;
  Json c = Json::object();
  c["Data_单位主属性"] = 记录;
  // The box is 1.4 high and raised by 0.7, so its lower edge lies at the object's own position.
  c["BoxCollider"] = Json::parse(R"({"size": [0.8, 1.4], "offset": [0, 0.7], "body": true})");
  // Runs last, so a caller could also replace the record or the box by passing the same component
  // name.
  for (auto& [k, v] : 其他组件.items()) c[k] = v;
  Json t = Json::object();
  t["tag"] = "单位";
  t["layer"] = "待注册单位";
  t["components"] = c;
  return t;
}

std::shared_ptr<Content> 内容() {
  // A function-local static: built on the first call and then shared by the worlds of all tests
  // here, so a test must not change it.
  static std::shared_ptr<Content> c = [] {
    auto c = Content::empty();
    c->add_layers_json("layers.json", Json::parse(R"({"layers": {"0": "Default", "5": "UI", "9": "格子",
        "11": "待注册单位", "12": "单位"}})"));
    c->add_sounds_json("sounds.json", Json::parse(R"({"音效_地面": {"length": 0.2}, "音效_水中": {"length": 0.2},
        "音效_铲": {"length": 0.2}, "音效_错": {"length": 0.2}})"));
    c->add_pictures_json("pictures.json", Json::parse(R"({"图_榴莲弹": {}, "图_西瓜弹": {}})"));
    // 头部 shows a picture from the start, while 头部1 and 头部11 begin at -1, which shows nothing. The
    // head test reads these indices to see the added heads.
    c->add_armature_json("snake.json", Json::parse(R"({"name": "骨骼_测试蛇草",
        "slots": [{"name": "头部", "displays": ["图_西瓜弹"]}, {"name": "头部1", "displays": ["图_西瓜弹"], "default": -1},
                  {"name": "头部11", "displays": ["图_西瓜弹"], "default": -1}],
        "clips": [{"name": "stand0", "duration": 1, "play_count": 0},
                  {"name": "attack0", "duration": 1, "play_count": 1,
                   "events": [{"name": "ATTACK", "time": 0.5}, {"name": "ATTACK_END", "time": 1}]},
                  {"name": "spell0", "duration": 1, "play_count": 1, "events": [{"name": "SPELL_END", "time": 1}]}]})"));
    Json t = Json::object();
    t["Obj_植物"] = 单位("测试植物", {{"种植判断_普通", true}});
    t["Obj_外壳"] = 单位("测试外壳", {{"种植判断_外壳", true}});
    t["Obj_荷叶"] = 单位("测试荷叶", {{"种植判断_底座", true}, {"底座_水承载", true}});
    t["Obj_咖啡豆"] = 单位("测试咖啡豆", {{"种植判断_咖啡豆", true}});
    t["Obj_宇宙豆"] = 单位("测试宇宙豆", {{"种植判断_宇宙豆", true}});
    t["Obj_怕水植物"] = 单位("怕水植物", {{"种植判断_普通", true}, {"种植判断_不能种植在水承载", true}});
    t["Obj_水生"] = 单位("水生植物", {{"种植判断_普通", true}});
    t["Obj_墓碑植物"] = 单位("墓碑植物", {{"种植判断_普通", true}, {"判断_阵营", 2}});
    t["Obj_行者"] = 单位("行者", {{"判断_移动型单位", true}, {"判断_阵营", 2}});
    t["Obj_豌豆"] = 单位("测试豌豆", {{"种族_豌豆", true}, {"种植判断_普通", true}, {"攻击_伤害值", 20},
                                      {"生命值_上限值", 300}, {"生命值_当前值", 300}, {"判断_身高", 1}});
    t["Obj_铁植物"] = 单位("铁植物", {{"种植判断_普通", true}, {"防具_上限值", 100}, {"防具_当前值", 100}});
    Json 蛇 = 单位("蛇草", {{"种植判断_普通", true}, {"Data_Arm", "Arm"}}, {{"AI_蛇草ai", {{"Data_主属性", ""}}}});
    // The child is called Arm because the record's Data_Arm points to that name; the head test
    // reaches the armature through the record.
    蛇["children"] = Json::parse(R"([{"name": "Arm", "components": {"Armature": {"armature": "骨骼_测试蛇草"}}}])");
    t["Obj_蛇草"] = 蛇;
    t["Obj_动物"] = 单位("测试动物", {{"种族_动物", true}, {"种植判断_普通", true}});
    t["Obj_急救萝卜"] = 单位("急救萝卜", {{"种植判断_普通", true}});
    t["Obj_燃爆"] = 单位("燃爆辣椒", {{"种族_燃爆", true}, {"种植判断_普通", true}});
    t["Obj_侍卫菇"] = 单位("侍卫菇", {{"种植判断_普通", true}});
    t["Obj_机枪豌豆"] = 单位("机枪豌豆", {{"种族_豌豆", true}, {"种植判断_普通", true}, {"绿卡", false}});
    t["Obj_忧郁菇"] = 单位("忧郁菇", {{"种植判断_普通", true}, {"绿卡", false}});
    t["Obj_狙击豌豆"] = 单位("狙击豌豆", {{"种植判断_普通", true}, {"绿卡", false}});
    t["Obj_双子向日葵"] = 单位("双子向日葵", {{"种植判断_普通", true}, {"绿卡", false}});
    t["Obj_荆棘钢地刺"] = 单位("荆棘钢地刺", {{"种植判断_普通", true}, {"绿卡", false}});
    t["Obj_荆棘魔地刺"] = 单位("荆棘魔地刺", {{"种植判断_普通", true}, {"绿卡", false}});
    t["Obj_魔法闪耀根"] = 单位("魔法闪耀根", {{"种植判断_普通", true}, {"种族_魔法", true}, {"绿卡", false}});
    // The mortar starts with 子弹名字 "西瓜投手" and damage 40, so the upgrade test can tell taken-over
    // values from its own.
    Json 炮 = 单位("西瓜迫击炮", {{"种植判断_普通", true}, {"攻击_伤害值", 40}, {"绿卡", false}},
                   {{"AI_西瓜迫击炮ai", {{"Data_主属性", ""}, {"图标", "图标"}, {"子弹名字", "西瓜投手"}}}});
    // The snake grass's armature carries the clips a lobber plays too.
    炮["children"] = Json::parse(R"([{"name": "图标", "components": {"SpriteRenderer": {"picture": "图_西瓜弹"}}},
        {"name": "Arm", "components": {"Armature": {"armature": "骨骼_测试蛇草"}}}])");
    t["Obj_西瓜迫击炮"] = 炮;
    // The name is "BT_子弹_" plus the label of the lobber 榴莲投手, under which the upgrade test expects
    // the mortar's new ammunition. Its 图标 gives the picture the mortar then shows.
    t["BT_子弹_榴莲投手"] = Json::parse(R"({"components": {"Data_子弹主属性": {"图标": "图_榴莲弹"}}})");
    // The visual lives 0.5 s, which is 30 frames; the shovel test runs 40 before it expects it
    // gone.
    t["Bt_铲子"] = Json::parse(R"({"components": {"BAI_铲子ai": {"持续时间": 0.5}}})");
    t["TX_教父BUFF"] = Json::parse(R"({"tag": "特效_教父"})");
    c->add_templates_json("units.json", t);
    c->finish();
    return c;
  }();
  return c;
}

// Flags that 卡 copies onto a card. All are off except 绿卡, so a test turns on only what it is
// about; a card that should not be green has to clear that flag. 模板 has no default and must be set
// first.
struct 卡设置 {
  std::string 模板;
  bool 地面 = false, 水中 = false, 空中 = false, 所有 = false;
  bool 普通 = false, 外壳 = false, 底座 = false, 咖啡豆 = false, 宇宙豆 = false, 墓碑 = false;
  bool 紫卡 = false, 绿卡 = true;
  int 阵营 = 1;
  int 价格 = 50;
};

// Plain land of camp 1 by default. Tests name only what differs, as in {.阵营 = 2, .方向 = -1}; such
// designators have to follow the order in which the fields are declared.
struct 格子设置 {
  bool 地面 = true, 水中 = false, 空中 = false, 底线 = false;
  int 阵营 = 1;
  int 方向 = 1;
};

// Builds its world in code and offers helpers for cells, cards and standing units. The usual order
// is a cell, what stands on it, a card, 选 to select the card, then a tap on the cell.
class 格子夹具 : public ::testing::Test {
 public:
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;
  Mannger_UI管理器* ui = nullptr;
  Object* 卡牌框 = nullptr;
  Camera* cam = nullptr;

  void SetUp() override { 重建(); }

  // Kept apart from SetUp so that table tests can start each row in a new world. Cells, cards and
  // units made before the call are gone after it and have to be created again.
  void 重建() {
    // The old world goes first, so that its managers are not still there when the new ones are
    // created.
    w.reset();
    WorldOptions o;
    o.content = 内容();
    o.seed = 7;
    w = std::make_unique<World>(o);
    Object* c = w->create("Main Camera");
    c->transform().set_position({0, -0.5f, -10});
    cam = c->add_component<Camera>();
    cam->size = 7.5f;
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
    ui = w->create("UI管理器")->add_component<Mannger_UI管理器>();
    ui->阳光降落_冷却上限 = 0;  // no sky sun in these tests
    // Both camps start with 1000 and a card costs 50 unless a test says otherwise, so one paid
    // placement leaves 950.
    ui->资源_阳光 = ui->资源_阳光2 = 1000;
    // The four sounds have different names, so 播放 can tell land from water and planting from the
    // shovel.
    ui->音效_种植植物 = {音("音效_地面")};
    ui->音效_种植植物_水中 = {音("音效_水中")};
    ui->音效_铲子 = {音("音效_铲")};
    ui->音效_错误 = {音("音效_错")};
    卡牌框 = w->create("卡牌框");
    // 卡 creates its cards as children of this object, which makes them the cards of the bar the UI
    // manager knows.
    ui->UI_卡牌框 = 卡牌框->ref();
  }

  ClipRef 音(const std::string& n) const { return ClipRef{n, w->content().find_clip(n)}; }

  TemplateRef 模板(const std::string& n) const {
    TemplateRef r;
    r.name = n;
    r.tpl = w->content().find_template(n);
    // Reports a misspelt name here, since a card without a template would otherwise just look like
    // a refused placement.
    EXPECT_NE(r.tpl, nullptr) << n;
    return r;
  }

  // A cell of 2.1 by 2.5 centred on p. Its planting point lies 0.5 below the centre: the default
  // cell at y 2.0 plants at y 1.5.
  Data_地图格子* 格子(Vec2 p = {0, 2.0f}, 格子设置 s = {}) {
    Object* o = w->create("格子");
    o->set_tag("地图格子");
    o->set_layer(w->layer("格子"));
    o->transform().set_position(Vec3(p));
    o->add_component<BoxCollider>()->size = {2.1f, 2.5f};
    auto* g = o->add_component<Data_地图格子>();
    g->格子类型_地面可放置 = s.地面;
    g->格子类型_水中可放置 = s.水中;
    g->格子类型_空中可放置 = s.空中;
    g->底线格子 = s.底线;
    g->阵营 = s.阵营;
    g->方向 = s.方向;
    return g;
  }

  // A charged battle card in camp 1's bar.
  Data_卡槽* 卡(const 卡设置& s) {
    Object* o = w->create("卡_" + s.模板, 卡牌框);
    auto* k = o->add_component<Data_卡槽>();
    k->模式_战斗框 = true;
    k->资源_单位 = 模板(s.模板);
    // Both prices are set alike, so no change of price is under way when the card is used.
    k->资源_初始价格 = k->资源_价格 = s.价格;
    k->阵营 = s.阵营;
    k->种植_地面单位 = s.地面;
    k->种植_水中单位 = s.水中;
    k->种植_空中单位 = s.空中;
    k->种植_所有 = s.所有;
    k->种植_普通 = s.普通;
    k->种植_外壳 = s.外壳;
    k->种植_底座 = s.底座;
    k->种植_咖啡豆 = s.咖啡豆;
    k->种植_宇宙豆 = s.宇宙豆;
    k->种植_墓碑放置 = s.墓碑;
    k->紫卡 = s.紫卡;
    k->绿卡 = s.绿卡;
    return k;
  }

  void 选(Data_卡槽* k) {
    // Selection is kept in two places, the manager's slot for the card's camp and the card's own
    // flag. Both are set here, and the tests check that both are cleared.
    ui->当前选择卡槽(k->阵营) = Ref<Data_卡槽>(k);
    k->选中 = true;
  }

  // A unit standing on the cell's planting point (or elsewhere), occupying a cell.
  Data_单位主属性* 站(Vec2 p, const std::string& 标签, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Object* o = w->create(标签);
    o->set_tag("单位");
    // Standing units are put straight on the layer 单位, while units made from a template of this
    // file start on 待注册单位.
    o->set_layer(w->layer("单位"));
    o->transform().set_position(Vec3(p));
    auto* d = o->add_component<Data_单位主属性>();
    auto* b = o->add_component<BoxCollider>();
    b->size = {0.8f, 1.4f};
    b->offset = {0, 0.7f};
    b->body = true;
    d->标签 = 标签;
    d->判断_占据格子 = true;
    d->设置阵营(1);
    d->生命值_上限值 = d->生命值_当前值 = 100;
    // Runs last, so a test can overrule the defaults above, such as the camp, the occupied cell or
    // the 100 HP.
    if (setup) setup(*d);
    return d;
  }
  Data_单位主属性* 站(Data_地图格子* g, const std::string& 标签,
                      const std::function<void(Data_单位主属性&)>& setup = {}) {
    return 站(g->种植点(), 标签, setup);
  }
  // The same, listed in a row list (what "all units" searches read).
  Data_单位主属性* 登记(Vec2 p, const std::string& 标签, int 行 = 2,
                        const std::function<void(Data_单位主属性&)>& setup = {}) {
    Data_单位主属性* d = 站(p, 标签, setup);
    // Without this entry a unit is still found on the cell, but not by searches through the row
    // lists; the godfather test relies on that difference.
    gm->单位集_添加(行, d);
    return d;
  }

  // Leaves out units already marked for destruction. They stay in the world for the rest of the
  // frame, so a plant replaced by an upgrade would otherwise still be counted right after the tap.
  std::vector<Data_单位主属性*> 按标签(const std::string& 标签) const {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->标签 == 标签 && !d->object().destroy_pending()) out.push_back(d);
    return out;
  }

  // Counts the sources that are playing this clip at the moment. The test sounds last 0.2 s, or 12
  // frames, so the count has to be read soon after the tap.
  int 播放(const std::string& clip) const {
    int n = 0;
    for (Object* o : w->find_all_with_tag("音效"))
      if (auto* s = o ? o->get<AudioSource>() : nullptr; s && s->is_playing() && s->clip.name == clip) ++n;
    return n;
  }

  // A real tap at a world point: pressed this frame, released the next.
  void 点按(Vec2 p) {
    w->input().tap(cam->world_to_screen(p, w->screen_width(), w->screen_height()));
    w->step();
    w->step();
  }
};

// ---- the placement table ----

enum class 站立 { 无, 植物, 外壳, 荷叶, 飞行荷叶, 睡着的植物, 醒着的植物, 咖啡豆, 宇宙能量植物, 墓碑, 路过的僵尸 };

// One row of the table below: a card, a cell, what stands on it and the expected outcome. 声音 is
// null in refused rows, where the loop checks instead that neither planting sound plays.
struct 放置用例 {
  const char* 名称;
  卡设置 卡;
  格子设置 格;
  站立 已有;
  bool 放置;
  const char* 声音;  // the planting sound when placed
};

// The most common card, green and for normal plants on land. Tests take the copy it returns and
// change single flags.
卡设置 地面普通(const char* tpl = "Obj_植物") {
  卡设置 s;
  s.模板 = tpl;
  s.地面 = s.普通 = true;
  return s;
}

TEST_F(格子夹具, 放置规则表) {
  格子设置 陆地;
  格子设置 水面;
  // Water only: with the land flag off, a land card can get here only by way of a base such as the
  // lily pad.
  水面.地面 = false;
  水面.水中 = true;
  格子设置 底线 = 陆地;
  底线.底线 = true;
  // Still land, with the air flag added, so the air card's two rows differ in that flag alone.
  格子设置 空中格 = 陆地;
  空中格.空中 = true;

  卡设置 外壳卡;
  外壳卡.模板 = "Obj_外壳";
  外壳卡.地面 = 外壳卡.外壳 = true;
  卡设置 荷叶卡;
  荷叶卡.模板 = "Obj_荷叶";
  荷叶卡.水中 = 荷叶卡.底座 = true;
  卡设置 带底座地面卡 = 地面普通();
  带底座地面卡.底座 = true;
  卡设置 水生卡;
  水生卡.模板 = "Obj_水生";
  水生卡.水中 = 水生卡.普通 = true;
  卡设置 咖啡卡;
  咖啡卡.模板 = "Obj_咖啡豆";
  咖啡卡.咖啡豆 = true;
  卡设置 宇宙卡;
  宇宙卡.模板 = "Obj_宇宙豆";
  宇宙卡.宇宙豆 = true;
  卡设置 墓碑卡 = 地面普通("Obj_墓碑植物");
  墓碑卡.墓碑 = true;
  // 地面普通 has turned this flag on; cleared again, the grave flag alone decides where the card may
  // go.
  墓碑卡.普通 = false;
  卡设置 空中卡;
  空中卡.模板 = "Obj_植物";
  空中卡.空中 = true;
  卡设置 万能卡;
  万能卡.模板 = "Obj_植物";
  万能卡.所有 = true;
  卡设置 紫无绿;
  紫无绿.模板 = "Obj_植物";
  紫无绿.地面 = true;
  // 绿卡 is on by default, so it has to be cleared to get a card that is neither green nor purple.
  紫无绿.绿卡 = false;

  const 放置用例 用例[] = {
      {"地面卡放在空地", 地面普通(), 陆地, 站立::无, true, "音效_地面"},
      {"地面卡放在没有荷叶的水面", 地面普通(), 水面, 站立::无, false, nullptr},
      {"地面卡放在水面的荷叶上", 地面普通(), 水面, 站立::荷叶, true, "音效_水中"},
      {"飞着的底座托不住植物", 地面普通(), 水面, 站立::飞行荷叶, false, nullptr},
      {"不能上水承载的植物", 地面普通("Obj_怕水植物"), 水面, 站立::荷叶, false, nullptr},
      {"底座卡不能叠在底座上", 带底座地面卡, 水面, 站立::荷叶, false, nullptr},
      {"荷叶卡放在水面", 荷叶卡, 水面, 站立::无, true, "音效_水中"},
      {"水生卡放在陆地", 水生卡, 陆地, 站立::无, false, nullptr},
      {"普通植物不能叠普通植物", 地面普通(), 陆地, 站立::植物, false, nullptr},
      {"外壳套在普通植物上", 外壳卡, 陆地, 站立::植物, true, "音效_地面"},
      {"普通植物种进外壳里", 地面普通(), 陆地, 站立::外壳, true, "音效_地面"},
      {"外壳不能叠外壳", 外壳卡, 陆地, 站立::外壳, false, nullptr},
      {"路过的僵尸不占格子", 地面普通(), 陆地, 站立::路过的僵尸, true, "音效_地面"},
      {"咖啡豆要有睡着的植物", 咖啡卡, 陆地, 站立::无, false, nullptr},
      {"咖啡豆放在睡着的植物上", 咖啡卡, 陆地, 站立::睡着的植物, true, "音效_地面"},
      {"咖啡豆不给醒着的植物", 咖啡卡, 陆地, 站立::醒着的植物, false, nullptr},
      {"咖啡豆不能叠咖啡豆", 咖啡卡, 陆地, 站立::咖啡豆, false, nullptr},
      {"宇宙豆放在有宇宙能量的植物上", 宇宙卡, 陆地, 站立::宇宙能量植物, true, "音效_地面"},
      {"宇宙豆不给没有宇宙能量的植物", 宇宙卡, 陆地, 站立::醒着的植物, false, nullptr},
      {"墓碑卡放在普通格子", 墓碑卡, 陆地, 站立::无, false, nullptr},
      {"墓碑卡放在底线格子", 墓碑卡, 底线, 站立::无, true, "音效_地面"},
      {"墓碑卡放在墓碑上", 墓碑卡, 陆地, 站立::墓碑, true, "音效_地面"},
      {"空中卡不放在只有地面的格子", 空中卡, 陆地, 站立::无, false, nullptr},
      {"空中卡放在空中格子", 空中卡, 空中格, 站立::无, true, "音效_地面"},
      {"万能卡放在水面", 万能卡, 水面, 站立::无, true, "音效_地面"},
      {"既不绿也不紫的卡不放", 紫无绿, 陆地, 站立::无, false, nullptr},
  };

  for (const 放置用例& c : 用例) {
    SCOPED_TRACE(c.名称);
    重建();
    Data_地图格子* g = 格子({0, 2.0f}, c.格);
    // Gives the standing unit just the fields that its rows are about.
    switch (c.已有) {
      case 站立::无: break;
      case 站立::植物: 站(g, "旧植物", [](auto& d) { d.种植判断_普通 = true; }); break;
      case 站立::外壳: 站(g, "旧外壳", [](auto& d) { d.种植判断_外壳 = true; }); break;
      case 站立::荷叶:
        站(g, "荷叶", [](auto& d) { d.种植判断_底座 = d.底座_水承载 = true; });
        break;
      case 站立::飞行荷叶:
        站(g, "荷叶", [](auto& d) {
          d.种植判断_底座 = d.底座_水承载 = true;
          // The same base as in the case above except for this collision type, so flying alone
          // explains why the row is refused.
          d.判断_碰撞类型 = 单位_碰撞类型::飞行;
        });
        break;
      case 站立::睡着的植物:
        站(g, "蘑菇", [](auto& d) {
          d.种植判断_普通 = true;
          // The state "sj" is sleep to the coffee bean rule: the same mushroom in the state
          // "stand" is refused below.
          d.状态机_状态 = "sj";
        });
        break;
      case 站立::醒着的植物:
        站(g, "蘑菇", [](auto& d) {
          d.种植判断_普通 = true;
          d.状态机_状态 = "stand";
        });
        break;
      case 站立::咖啡豆:
        站(g, "咖啡豆", [](auto& d) {
          d.种植判断_咖啡豆 = true;
          // The standing bean is in "sj" as well, so being awake cannot be the reason why a second
          // bean is refused.
          d.状态机_状态 = "sj";
        });
        break;
      case 站立::宇宙能量植物:
        站(g, "宇宙植物", [](auto& d) {
          d.种植判断_普通 = true;
          // A limit above 0 marks a plant with cosmic energy. The waking mushroom leaves the field
          // alone, and the cosmic bean is refused there.
          d.宇宙能量_上限值 = 3;
        });
        break;
      case 站立::墓碑:
        站(g, "墓碑", [](auto& d) {
          d.种植判断_普通 = true;
          // A grave of the other camp on an inner cell: it lets the grave card in where the empty
          // inner cell does not.
          d.设置阵营(2);
        });
        break;
      case 站立::路过的僵尸:
        站(g, "僵尸", [](auto& d) {
          // 普通 stays on, so the zombie would block the card if occupation were not looked at.
          d.判断_占据格子 = false;
          d.种植判断_普通 = true;
          d.设置阵营(2);
        });
        break;
    }
    Data_卡槽* k = 卡(c.卡);
    const std::string 标签 = k->卡标签();
    // Only the growth counts, so a row stays right even if the standing unit shares the card's
    // label.
    const size_t 之前 = 按标签(标签).size();
    选(k);
    // Calls the cell directly, without pointer or frame, so the checks below see what the tap
    // itself did.
    g->点击();

    EXPECT_EQ(按标签(标签).size(), 之前 + (c.放置 ? 1 : 0));
    EXPECT_EQ(ui->资源_阳光, c.放置 ? 950 : 1000);
    // A refusal keeps the card selected in both places, so the player can try another cell; a
    // placement clears both.
    EXPECT_EQ(ui->全局_当前选择卡槽 == nullptr, c.放置);
    EXPECT_EQ(k->选中, !c.放置);
    if (c.放置) {
      EXPECT_EQ(播放(c.声音), 1);
    } else {
      EXPECT_EQ(播放("音效_地面") + 播放("音效_水中"), 0);
    }
  }
}

// ---- one placement from end to end ----

TEST_F(格子夹具, 放置扣钱重新充能并清除选择) {
  Data_地图格子* g = 格子({2.1f, 2.0f}, {.方向 = -1});
  Data_卡槽* k = 卡(地面普通());
  // Fully charged at 5 of 5, so the drop to 0 further down shows that the recharge has started
  // again.
  k->冷却_上限值 = k->冷却_当前值 = 5;
  选(k);
  g->点击();

  auto 新 = 按标签("测试植物");
  ASSERT_EQ(新.size(), 1u);
  EXPECT_FLOAT_EQ(新[0]->transform().position().x, 2.1f);
  EXPECT_FLOAT_EQ(新[0]->transform().position().y, 1.5f);
  EXPECT_EQ(新[0]->判断_前进方向, -1);
  EXPECT_EQ(新[0]->判断_阵营, 1);
  EXPECT_EQ(ui->资源_阳光, 950);
  EXPECT_EQ(k->冷却_当前值, 0);
  EXPECT_FALSE(k->选中);
  EXPECT_EQ(ui->全局_当前选择卡槽, nullptr);

  // The same cell again: nothing selected now, so nothing happens.
  g->点击();
  EXPECT_EQ(按标签("测试植物").size(), 1u);
  EXPECT_EQ(ui->资源_阳光, 950);
}

TEST_F(格子夹具, 拒绝时什么都不变) {
  // 布置 spoils one condition just before the tap. It gets the cell and card pointers by reference,
  // so it may change or exchange them.
  struct 用例 {
    const char* 名称;
    std::function<void(格子夹具&, Data_地图格子*&, Data_卡槽*&)> 布置;
  };
  const 用例 表[] = {
      {"钱不够", [](格子夹具& f, Data_地图格子*&, Data_卡槽*&) { f.ui->资源_阳光 = 49; }},
      {"没有选卡", [](格子夹具& f, Data_地图格子*&, Data_卡槽*&) { f.ui->全局_当前选择卡槽 = nullptr; }},
      {"格子属于第三个阵营", [](格子夹具&, Data_地图格子*& g, Data_卡槽*&) { g->阵营 = 3; }},
      // An emptied frame left selected names no template: a tap places nothing and pays nothing.
      {"选中的卡没有单位模板", [](格子夹具&, Data_地图格子*&, Data_卡槽*& k) { k->资源_单位 = TemplateRef{}; }},
  };
  for (const 用例& c : 表) {
    SCOPED_TRACE(c.名称);
    重建();
    Data_地图格子* g = 格子();
    Data_卡槽* k = 卡(地面普通());
    选(k);
    int 钱 = 0;
    c.布置(*this, g, k);
    // Read after 布置, which may have changed the money itself: in the first row 49, one short of
    // the price, must still be 49 after the tap.
    钱 = ui->资源_阳光;
    const auto* 选择前 = ui->全局_当前选择卡槽.get();
    g->点击();
    EXPECT_TRUE(按标签("测试植物").empty());
    EXPECT_EQ(ui->资源_阳光, 钱);
    EXPECT_EQ(ui->全局_当前选择卡槽.get(), 选择前);
    EXPECT_EQ(播放("音效_地面"), 0);
    // One more frame, to catch a unit that would turn up only after the tap.
    w->step();
    EXPECT_TRUE(按标签("测试植物").empty());
  }
}

TEST_F(格子夹具, 行者放低一点而对战模式给阵营) {
  Data_地图格子* g = 格子({0, 2.0f}, {.阵营 = 2, .方向 = -1});
  卡设置 s = 地面普通("Obj_行者");
  s.阵营 = 2;
  Data_卡槽* k = 卡(s);
  选(k);
  g->点击();
  auto 新 = 按标签("行者");
  ASSERT_EQ(新.size(), 1u);
  // The planting point at 1.5 less 0.3 for a walker gives 1.2.
  EXPECT_NEAR(新[0]->transform().position().y, 1.2f, 1e-5);
  // The price comes out of the money of the card's camp, here camp 2, and camp 1 keeps its 1000.
  EXPECT_EQ(ui->资源_阳光2, 950);
  EXPECT_EQ(ui->资源_阳光, 1000);

  // In versus mode the cell's camp becomes the unit's camp.
  重建();
  ui->模式_PVP = true;
  g = 格子({0, 2.0f}, {.阵营 = 1});
  Data_卡槽* k1 = 卡(地面普通("Obj_墓碑植物"));  // a camp-2 record placed by camp 1
  选(k1);
  g->点击();
  auto 墓 = 按标签("墓碑植物");
  ASSERT_EQ(墓.size(), 1u);
  // The template says camp 2; the cell's camp 1 must win in this mode.
  EXPECT_EQ(墓[0]->判断_阵营, 1);
}

TEST_F(格子夹具, 对战模式拒绝对方阵营的卡) {
  ui->模式_PVP = true;
  Data_地图格子* g = 格子({0, 2.0f}, {.阵营 = 1});
  卡设置 s = 地面普通();
  s.阵营 = 2;
  Data_卡槽* k = 卡(s);
  // Camp 1's cell reads camp 1's selection: hand it the camp-2 card.
  ui->全局_当前选择卡槽 = Ref<Data_卡槽>(k);
  k->选中 = true;
  g->点击();
  EXPECT_TRUE(按标签("测试植物").empty());
  // Neither camp pays: not the owner of the card, and not the owner of the cell.
  EXPECT_EQ(ui->资源_阳光, 1000);
  EXPECT_EQ(ui->资源_阳光2, 1000);
}

TEST_F(格子夹具, 底线格子的准备充分加防具) {
  struct 用例 {
    bool 底线, 准备充分;
    float 防具;
  };
  // The armour rises from 100 to 125 only when base line and perk come together; the other two
  // rows take one of them away.
  for (const 用例& c : {用例{true, true, 125}, 用例{false, true, 100}, 用例{true, false, 100}}) {
    SCOPED_TRACE(std::string(c.底线 ? "base line" : "inner cell") + (c.准备充分 ? " with the perk" : ""));
    重建();
    ui->阵营1准备充分 = c.准备充分;
    Data_地图格子* g = 格子({-8.4f, 2.0f}, {.底线 = c.底线});
    Data_卡槽* k = 卡(地面普通("Obj_铁植物"));
    选(k);
    g->点击();
    auto 新 = 按标签("铁植物");
    ASSERT_EQ(新.size(), 1u);
    EXPECT_FLOAT_EQ(新[0]->防具_上限值, c.防具);
    EXPECT_FLOAT_EQ(新[0]->防具_当前值, c.防具);
  }
}

TEST_F(格子夹具, 真实点按落在格子上才放置) {
  Data_地图格子* g = 格子({0, 2.0f});
  Data_卡槽* k = 卡(地面普通());
  选(k);
  点按({5, 2.0f});  // another cell's place
  EXPECT_TRUE(按标签("测试植物").empty());

  // Pressed on the cell, released elsewhere: a drag, not a tap.
  auto 屏幕 = [&](Vec2 p) { return cam->world_to_screen(p, w->screen_width(), w->screen_height()); };
  w->input().push_pointer_move(屏幕({0.3f, 2.4f}));
  w->input().push_pointer_button(true);
  // Pressing and releasing fall into different frames, so the release is judged against a press
  // that began on the cell.
  w->step();
  w->input().push_pointer_move(屏幕({5, 2.4f}));
  w->input().push_pointer_button(false);
  w->step();
  EXPECT_TRUE(按标签("测试植物").empty());

  // A widget over the cell takes the tap.
  Object* cv = w->create("Canvas");
  cv->add_component<Canvas>();
  Object* 按钮 = w->create("按钮", cv);
  auto* img = 按钮->add_component<Image>();
  img->size = {2000, 2000};
  点按({0.3f, 2.4f});
  EXPECT_TRUE(按标签("测试植物").empty());

  w->destroy(cv);
  // The canvas has to be gone before the same tap is repeated; then the widget is the only
  // difference between the refused tap and the accepted one.
  w->step();
  点按({0.3f, 2.4f});
  auto 新 = 按标签("测试植物");
  ASSERT_EQ(新.size(), 1u);
  // The tap was at (0.3, 2.4), but the plant stands on the planting point and not under the
  // pointer.
  EXPECT_EQ(新[0]->transform().position().xy(), g->种植点());
  EXPECT_EQ(ui->资源_阳光, 950);
}

// ---- upgrades ----

TEST_F(格子夹具, 紫卡升级表) {
  struct 用例 {
    const char* 卡模板;
    const char* 底下标签;
    // Sets up the plant below. A null 底下标签 means an empty cell, and this function is then not
    // called.
    std::function<void(Data_单位主属性&)> 底下设置;
    bool 放置;
  };
  auto 普通 = [](Data_单位主属性& d) { d.种植判断_普通 = true; };
  // An upgrade needs the right plant below. 机枪豌豆 takes 双重豌豆 but not 豌豆射手. 狙击豌豆 goes by kind
  // instead: it takes a normal pea, but refuses one whose 绿卡 is off and a shell that is a pea.
  // 荆棘魔地刺 takes 荆棘地刺 but not the already upgraded 荆棘钢地刺.
  const 用例 表[] = {
      {"Obj_机枪豌豆", "双重豌豆", 普通, true},
      {"Obj_机枪豌豆", "豌豆射手", 普通, false},
      {"Obj_双子向日葵", "向日葵", 普通, true},
      {"Obj_狙击豌豆", "豌豆射手", [](Data_单位主属性& d) { d.种植判断_普通 = d.种族_豌豆 = true; }, true},
      {"Obj_狙击豌豆", "机枪豌豆",
       [](Data_单位主属性& d) {
         d.种植判断_普通 = d.种族_豌豆 = true;
         d.绿卡 = false;
       },
       false},
      {"Obj_狙击豌豆", "坚果", [](Data_单位主属性& d) { d.种植判断_外壳 = d.种族_豌豆 = true; }, false},
      {"Obj_双子向日葵", nullptr, nullptr, false},
      {"Obj_荆棘钢地刺", "荆棘地刺", 普通, true},
      {"Obj_荆棘魔地刺", "荆棘地刺", 普通, true},
      {"Obj_荆棘魔地刺", "荆棘钢地刺", 普通, false},
      {"Obj_荆棘钢地刺", nullptr, nullptr, false},
  };
  for (const 用例& c : 表) {
    SCOPED_TRACE(std::string(c.卡模板) + " over " + (c.底下标签 ? c.底下标签 : "nothing"));
    重建();
    Data_地图格子* g = 格子();
    Data_单位主属性* 底 = c.底下标签 ? 站(g, c.底下标签, c.底下设置) : nullptr;
    卡设置 s = 地面普通(c.卡模板);
    s.紫卡 = true;
    // Purple only, so the card cannot fall back on an ordinary green placement when the upgrade
    // does not fit.
    s.绿卡 = false;
    Data_卡槽* k = 卡(s);
    const std::string 标签 = k->卡标签();
    选(k);
    g->点击();
    EXPECT_EQ(按标签(标签).size(), c.放置 ? 1u : 0u);
    EXPECT_EQ(ui->资源_阳光, c.放置 ? 950 : 1000);
    if (底) {
      // The old plant goes exactly when the upgrade is placed. The pointer can still be read
      // because no frame has run since the tap.
      EXPECT_EQ(底->object().destroy_pending(), c.放置);
    }
  }
}

TEST_F(格子夹具, 忧郁菇带走咖啡豆) {
  Data_地图格子* g = 格子();
  站(g, "大喷菇", [](auto& d) {
    d.种植判断_普通 = true;
    // The flag sits on the plant that is about to be replaced, and the upgrade has to take it over
    // before that plant is gone.
    d.特性_使用咖啡豆 = true;
  });
  卡设置 s = 地面普通("Obj_忧郁菇");
  s.紫卡 = true;
  Data_卡槽* k = 卡(s);
  选(k);
  g->点击();
  auto 新 = 按标签("忧郁菇");
  ASSERT_EQ(新.size(), 1u);
  EXPECT_TRUE(新[0]->特性_使用咖啡豆);

  // A plain placement carries nothing over.
  Data_地图格子* g2 = 格子({2.1f, 2.0f});
  Data_卡槽* k2 = 卡(地面普通());
  选(k2);
  g2->点击();
  EXPECT_FALSE(按标签("测试植物").at(0)->特性_使用咖啡豆);
}

TEST_F(格子夹具, 迫击炮装上被替换投手的弹药和伤害) {
  Data_地图格子* g = 格子();
  站(g, "榴莲投手", [](auto& d) {
    d.种植判断_普通 = true;
    // 75 differs from the mortar's own 40, so the damage checked below can only come from the
    // replaced lobber.
    d.攻击_伤害值 = 75;
  });
  卡设置 s = 地面普通("Obj_西瓜迫击炮");
  s.紫卡 = true;
  Data_卡槽* k = 卡(s);
  选(k);
  g->点击();
  auto 新 = 按标签("西瓜迫击炮");
  ASSERT_EQ(新.size(), 1u);
  auto* 炮 = 新[0]->object().get<AI_西瓜迫击炮ai>();
  ASSERT_NE(炮, nullptr);
  EXPECT_EQ(炮->子弹名字, "榴莲投手");
  EXPECT_EQ(炮->物体_子弹.name, "BT_子弹_榴莲投手");
  // The name alone is not enough: the reference must also lead to the template found under it.
  EXPECT_EQ(炮->物体_子弹.get(), w->content().find_template("BT_子弹_榴莲投手"));
  ASSERT_NE(炮->图标.get(), nullptr);
  EXPECT_EQ(炮->图标->picture.name, "图_榴莲弹");
  EXPECT_EQ(新[0]->攻击_伤害值, 75);
  // The cell must hold no label after the placement, so the next one does not start from this
  // lobber.
  EXPECT_TRUE(g->标签.empty());
}

TEST_F(格子夹具, 魔法闪耀根要五个魔法单位) {
  // Four is one unit short, five is just enough.
  for (int 魔法数 : {4, 5}) {
    SCOPED_TRACE(魔法数);
    重建();
    Data_地图格子* g = 格子({0, 2.0f});
    // Magic units around the cell, all within 4 in x and y; one more far away never counts.
    for (int i = 0; i < 魔法数; ++i)
      登记({-2.1f + 2.1f * (i % 3), 1.5f - 2.5f * (i / 3)}, "魔法植物", 2, [](auto& d) {
        d.种族_魔法 = true;
        // With i = 1 the unit stands at (0, 1.5), exactly on the planting point. It must not count
        // as the cell's occupant, or the row would test that rule instead.
        d.判断_占据格子 = false;
      });
    // At x 8.4 it is more than 4 away. With four units near the cell it would make the fifth, and
    // the card is still refused.
    登记({8.4f, 1.5f}, "魔法植物", 2, [](auto& d) { d.种族_魔法 = true; });
    卡设置 s = 地面普通("Obj_魔法闪耀根");
    s.紫卡 = true;
    Data_卡槽* k = 卡(s);
    选(k);
    g->点击();
    EXPECT_EQ(按标签("魔法闪耀根").size(), 魔法数 >= 5 ? 1u : 0u);
  }
}

// ---- special actions ----

TEST_F(格子夹具, 蛇草卡加头到三个为止) {
  Data_地图格子* g = 格子();
  Object* 蛇 = w->instantiate("Obj_蛇草", Vec3(g->种植点()));
  auto* d = 蛇->get<Data_单位主属性>();
  Armature* a = d->Data_Arm.get();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->display_index("头部11"), -1);
  // Only the number is raised to 2; the armature still shows a single head. The tap therefore has
  // to bring all three slots up to date, not just the newest one.
  d->状态_蛇草头 = 2;

  卡设置 s = 地面普通("Obj_蛇草");
  Data_卡槽* k = 卡(s);
  选(k);
  g->点击();
  EXPECT_EQ(d->状态_蛇草头, 3);
  EXPECT_EQ(按标签("蛇草").size(), 1u);  // a head, not a plant
  EXPECT_EQ(ui->资源_阳光, 950);
  EXPECT_EQ(播放("音效_地面"), 1);
  for (const char* slot : {"头部", "头部1", "头部11"}) EXPECT_EQ(a->display_index(slot), 0) << slot;

  // With three heads the ordinary rules apply: a normal plant on a normal plant.
  k->冷却_当前值 = k->冷却_上限值;
  // Charged, selected and with 950 left, so the three heads are the only thing that can stop this
  // tap.
  选(k);
  g->点击();
  EXPECT_EQ(d->状态_蛇草头, 3);
  EXPECT_EQ(ui->资源_阳光, 950);
  EXPECT_TRUE(k->选中);
}

TEST_F(格子夹具, 动物替换贡品并加生命) {
  Data_地图格子* g = 格子();
  Data_单位主属性* 贡品 = 站(g, "贪食茄贡品", [](auto& d) { d.种植判断_普通 = true; });
  Data_卡槽* k = 卡(地面普通("Obj_动物"));
  选(k);
  g->点击();
  EXPECT_TRUE(贡品->object().destroy_pending());
  auto 新 = 按标签("测试动物");
  ASSERT_EQ(新.size(), 1u);
  EXPECT_EQ(新[0]->状态_贪食茄贡品, 1);
  // The template gives 100 HP. Limit and current value both rise to 600, so the animal starts at
  // full health.
  EXPECT_EQ(新[0]->生命值_上限值, 600);
  EXPECT_EQ(新[0]->生命值_当前值, 600);
  EXPECT_EQ(ui->资源_阳光, 950);

  // Not an animal: the tribute is an ordinary plant in the way.
  重建();
  // The old cell went with the old world, so g and later k are assigned anew.
  g = 格子();
  站(g, "贪食茄贡品", [](auto& d) { d.种植判断_普通 = true; });
  k = 卡(地面普通());
  选(k);
  g->点击();
  EXPECT_TRUE(按标签("测试植物").empty());
  EXPECT_EQ(按标签("贪食茄贡品").size(), 1u);
}

TEST_F(格子夹具, 急救萝卜完成原植物卡的充能) {
  Data_地图格子* g = 格子();
  Data_单位主属性* 旧 = 站(g, "测试植物", [](auto& d) { d.种植判断_普通 = true; });
  Data_卡槽* 植物卡 = 卡(地面普通());
  植物卡->冷却_上限值 = 30;
  植物卡->冷却_当前值 = 3;
  Data_卡槽* 其他 = 卡(地面普通("Obj_外壳"));
  其他->冷却_上限值 = 30;
  其他->冷却_当前值 = 3;
  Data_卡槽* k = 卡(地面普通("Obj_急救萝卜"));
  选(k);
  g->点击();
  EXPECT_TRUE(旧->object().destroy_pending());
  EXPECT_EQ(按标签("急救萝卜").size(), 1u);
  // This card's template carries the label of the removed plant, so its charge jumps from 3 to the
  // limit of 30. The shell card, set up with the same numbers, stays at 3.
  EXPECT_EQ(植物卡->冷却_当前值, 30);
  EXPECT_EQ(其他->冷却_当前值, 3);
  EXPECT_EQ(ui->资源_阳光, 950);
}

TEST_F(格子夹具, 椰子爆炸对重复登记的单位只炸一次) {
  Data_单位主属性* 树 = 登记({0, 1.5f}, "燃爆椰子树", 2, [](auto& d) {
    d.判断_行 = 2;
    d.攻击_伤害值 = 100;
  });
  auto* ai = 树->object().add_component<AI_燃爆椰子树ai>();
  // The component is added in code, where no template fills in this reference, so it has to be set
  // by hand before the blast uses it.
  ai->Data_主属性 = Ref<Data_单位主属性>(树);
  ai->椰子 = 1;
  Data_单位主属性* 敌 = 登记({2.1f, 1.5f}, "僵尸", 2, [](auto& d) {
    d.设置阵营(2);
    d.判断_行 = 2;
    d.生命值_当前值 = 1000;
  });
  // Twice in its own row and once in the row above: hit once, at its own row's share.
  gm->单位集_添加(2, 敌);
  gm->单位集_添加(1, 敌);
  ai->椰子爆炸();
  // The blast of 100 takes half from a unit in the tree's own row, 1000 to 950. A second hit for
  // the double entry would leave 900.
  EXPECT_FLOAT_EQ(敌->生命值_当前值, 950);
}

TEST_F(格子夹具, 燃爆卡给椰子树装椰子) {
  Data_地图格子* g = 格子({0, 2.0f});
  Data_单位主属性* 树 = 登记(g->种植点(), "燃爆椰子树", 2, [](auto& d) {
    d.种植判断_普通 = true;
    d.判断_行 = 2;
    d.攻击_伤害值 = 100;
  });
  auto* ai = 树->object().add_component<AI_燃爆椰子树ai>();
  ai->Data_主属性 = Ref<Data_单位主属性>(树);
  Data_单位主属性* 敌同行 = 登记({2.1f, 1.5f}, "僵尸", 2, [](auto& d) {
    d.设置阵营(2);
    d.判断_占据格子 = false;
    d.判断_行 = 2;
  });
  Data_单位主属性* 敌上行 = 登记({2.1f, 4.0f}, "僵尸", 1, [](auto& d) {
    d.设置阵营(2);
    d.判断_占据格子 = false;
    d.判断_行 = 1;
  });
  // A coconut spares no camp: the plant beside it is hurt too.
  Data_单位主属性* 友 = 登记({2.1f, 4.0f}, "植物", 1, [](auto& d) { d.判断_行 = 1; });

  // 之前 is the number of coconuts before the tap and 之后 the number after it, when the new one has
  // been loaded.
  struct 步 {
    int 之前, 之后;
    bool 爆炸;
  };
  // 0 → 1 (no blast); 1 → 0 → 1 and 3 → 2 → 3 (a blast, then a new coconut).
  for (const 步& s : {步{0, 1, false}, 步{1, 1, true}, 步{3, 3, true}}) {
    SCOPED_TRACE(s.之前);
    ai->椰子 = s.之前;
    // All steps share one world, so the health is put back before each of them, and the damage
    // below is that of a single blast.
    敌同行->生命值_当前值 = 敌上行->生命值_当前值 = 友->生命值_当前值 = 1000;
    // A new card each time, since the card of the step before has been used and is recharging.
    Data_卡槽* k = 卡(地面普通("Obj_燃爆"));
    // Read anew in each step, because the money keeps falling: 1000, 950, 900.
    const int 钱 = ui->资源_阳光;
    选(k);
    g->点击();
    EXPECT_EQ(ai->椰子, s.之后);
    EXPECT_TRUE(按标签("燃爆辣椒").empty());  // loaded, not planted
    EXPECT_EQ(ui->资源_阳光, 钱 - 50);
    // Of the tree's 100 damage its own row takes 50 and the row above 25, so 1000 becomes 950 or
    // 975.
    EXPECT_FLOAT_EQ(敌同行->生命值_当前值, s.爆炸 ? 950 : 1000);
    EXPECT_FLOAT_EQ(敌上行->生命值_当前值, s.爆炸 ? 975 : 1000);
    EXPECT_FLOAT_EQ(友->生命值_当前值, s.爆炸 ? 975 : 1000);
  }

  // A purple-only blast card is no load: the ordinary rules refuse it on the tree.
  卡设置 紫 = 地面普通("Obj_燃爆");
  紫.绿卡 = false;
  紫.紫卡 = true;
  Data_卡槽* k = 卡(紫);
  ai->椰子 = 1;
  选(k);
  g->点击();
  EXPECT_EQ(ai->椰子, 1);
}

TEST_F(格子夹具, 侍卫菇要靠近国王菇) {
  struct 用例 {
    float 距离;
    bool 放置;
  };
  // The reach ends somewhere between 3.0 and 3.5.
  for (const 用例& c : {用例{3.0f, true}, 用例{3.5f, false}}) {
    SCOPED_TRACE(c.距离);
    重建();
    Data_地图格子* g = 格子({0, 2.0f});
    // Entered in a row list so that a search over all units can find it, and without occupying a
    // cell, so only the distance matters.
    登记({c.距离, 2.0f}, "国王菇", 2, [](auto& d) { d.判断_占据格子 = false; });
    Data_卡槽* k = 卡(地面普通("Obj_侍卫菇"));
    选(k);
    g->点击();
    EXPECT_EQ(按标签("侍卫菇").size(), c.放置 ? 1u : 0u);
  }
}

TEST_F(格子夹具, 豌豆教父只强化附近的第一只新豌豆) {
  // Makes a godfather ready to act. 登记行 decides whether it gets into a row list or merely stands
  // in the world.
  auto 教父 = [&](Vec2 p, int 行, bool 登记行) {
    Data_单位主属性* d = 登记行 ? 登记(p, "豌豆教父", 行) : 站(p, "豌豆教父");
    auto* ai = d->object().add_component<AI_豌豆教父ai>();
    ai->Data_主属性 = Ref<Data_单位主属性>(d);
    ai->物体_BUFF = 模板("TX_教父BUFF");
    // Given a value so that the check below can see it cleared for the godfather that casts.
    ai->状态机_当前动画 = "stand0";
    return ai;
  };
  AI_豌豆教父ai* 未登记 = 教父({0.5f, 1.5f}, 2, false);  // in no row list: never found
  AI_豌豆教父ai* 远 = 教父({6.3f, 1.5f}, 2, true);       // 6.3 away
  AI_豌豆教父ai* 近1 = 教父({-2.1f, 4.0f}, 1, true);
  AI_豌豆教父ai* 近2 = 教父({2.1f, 1.5f}, 2, true);

  Data_地图格子* g = 格子({0, 2.0f});
  Data_卡槽* k = 卡(地面普通("Obj_豌豆"));
  选(k);
  g->点击();
  auto 新 = 按标签("测试豌豆");
  ASSERT_EQ(新.size(), 1u);
  Data_单位主属性* d = 新[0];
  // Damage 20 to 40 and health 300 to 600: doubled once. Had both godfathers in reach acted, the
  // damage would be 80.
  EXPECT_FLOAT_EQ(d->攻击_伤害值, 40);
  EXPECT_FLOAT_EQ(d->生命值_上限值, 600);
  EXPECT_FLOAT_EQ(d->生命值_当前值, 600);
  EXPECT_FLOAT_EQ(d->属性修正_尺寸, 1.15f);
  EXPECT_GT(d->状态_豌豆教父BUFF, 0);
  // Row 1 is searched before row 2, so the godfather above does it.
  EXPECT_EQ(近1->Data_主属性->状态机_状态, "spell");
  EXPECT_TRUE(近1->状态机_当前动画.empty());
  // This one is nearer to the new pea, 2.1 against about 3.3, and still does nothing: the first
  // one found acts, not the nearest.
  EXPECT_NE(近2->Data_主属性->状态机_状态, "spell");
  EXPECT_NE(远->Data_主属性->状态机_状态, "spell");
  EXPECT_NE(未登记->Data_主属性->状态机_状态, "spell");
  auto 特效 = w->find_all_with_tag("特效_教父");
  ASSERT_EQ(特效.size(), 1u);
  // The effect hangs above the pea by 1.25 for its 判断_身高 of 1, at 2.75 in all.
  EXPECT_FLOAT_EQ(特效[0]->transform().position().y, 1.5f + 1 * 1 * 1.25f);

  // The buff becomes the pea's base damage once it starts.
  w->run_frames(3);
  EXPECT_FLOAT_EQ(d->攻击_伤害值, 40);
}

// ---- the shovel ----

class 铲子夹具 : public 格子夹具 {
 protected:
  // The shovel travels as a card too. It costs nothing and has no placement flag set; only its
  // template Bt_铲子 sets it apart.
  Data_卡槽* 铲 = nullptr;
  Data_地图格子* g = nullptr;
  // Also called by the table test for each row, so it renews the cell and the shovel card along
  // with the world.
  void SetUp() override {
    格子夹具::SetUp();
    g = 格子({0, 2.0f});
    卡设置 s;
    s.模板 = "Bt_铲子";
    s.价格 = 0;
    铲 = 卡(s);
  }
  // Selects the shovel and taps the cell in its upper or lower half.
  void 铲一下(bool 上半) {
    选(铲);
    // The cell reaches from 0.75 to 3.25 with its centre at 2.0, so 2.6 lies in the upper half and
    // 1.0 in the lower.
    点按({0.2f, 上半 ? 2.6f : 1.0f});
  }
};

TEST_F(铲子夹具, 上下半格决定先铲哪一个) {
  struct 用例 {
    const char* 名称;
    bool 有外壳;
    bool 上半;
    const char* 先铲;
  };
  const 用例 表[] = {
      {"上半先铲植物", true, true, "植物"},
      {"下半先铲外壳", true, false, "外壳"},
      {"没有外壳下半铲植物", false, false, "植物"},
  };
  for (const 用例& c : 表) {
    SCOPED_TRACE(c.名称);
    // Not 重建 here, because g and 铲 have to belong to the new world as well.
    SetUp();
    Data_单位主属性* 底 = 站(g, "底座", [](auto& d) { d.种植判断_底座 = true; });
    Data_单位主属性* 植 = 站(g, "植物", [](auto& d) { d.种植判断_普通 = true; });
    Data_单位主属性* 壳 = c.有外壳 ? 站(g, "外壳", [](auto& d) { d.种植判断_外壳 = true; }) : nullptr;
    铲一下(c.上半);
    // One unit goes per tap, and the base stays in all three rows while something else stands on
    // it.
    for (Data_单位主属性* d : {底, 植, 壳}) {
      if (!d) continue;
      const bool 应铲 = d->标签 == c.先铲;
      EXPECT_EQ(d->铲除, 应铲) << d->标签;
      // Shovelling shows as the flag together with 0 HP; the unit that was not chosen keeps its
      // 100.
      EXPECT_EQ(d->生命值_当前值 == 0, 应铲) << d->标签;
    }
    EXPECT_EQ(ui->资源_阳光, 1000);
    EXPECT_FALSE(铲->选中);
    EXPECT_EQ(ui->全局_当前选择卡槽, nullptr);
  }
}

TEST_F(铲子夹具, 植物没了再铲底座) {
  Data_单位主属性* 底 = 站(g, "底座", [](auto& d) { d.种植判断_底座 = true; });
  Data_单位主属性* 植 = 站(g, "植物", [](auto& d) { d.种植判断_普通 = true; });
  铲一下(false);
  EXPECT_TRUE(植->铲除);
  EXPECT_FALSE(底->铲除);
  w->destroy(&植->object());  // its own HP check would end it
  w->step();
  // 铲一下 selects the shovel again, which is needed because the first use has cleared the selection.
  铲一下(false);
  EXPECT_TRUE(底->铲除);
}

TEST_F(铲子夹具, 铲不动的和不占格子的留下) {
  Data_单位主属性* 硬 = 站(g, "硬植物", [](auto& d) {
    d.种植判断_普通 = true;
    // This plant is kept by its own flag, the zombie below by not occupying a cell: two separate
    // reasons in one tap.
    d.特性_不能被铲掉 = true;
  });
  Data_单位主属性* 僵尸 = 站(g, "僵尸", [](auto& d) {
    d.种植判断_普通 = true;
    d.判断_占据格子 = false;
  });
  铲一下(true);
  EXPECT_FALSE(硬->铲除);
  EXPECT_FALSE(僵尸->铲除);
  // Sound and visual come even when nothing is shovelled; the shovel is never paid.
  EXPECT_EQ(播放("音效_铲"), 1);
  auto 铲们 = w->find_components<BAI_铲子ai>();
  ASSERT_EQ(铲们.size(), 1u);
  // The visual appears beside the cell at (0, 2.0), 1 to the left and 0.25 up.
  EXPECT_FLOAT_EQ(铲们[0]->transform().position().x, -1);
  EXPECT_FLOAT_EQ(铲们[0]->transform().position().y, 2.25f);
  EXPECT_EQ(ui->资源_阳光, 1000);
  // The visual goes by itself.
  w->run_frames(40);
  // 40 frames are about 0.67 s, past the 0.5 s the visual lasts.
  EXPECT_TRUE(w->find_components<BAI_铲子ai>().empty());
}

TEST_F(铲子夹具, 对战模式只铲自己阵营) {
  ui->模式_PVP = true;
  Data_单位主属性* 敌 = 站(g, "敌植物", [](auto& d) {
    d.种植判断_普通 = true;
    d.设置阵营(2);
  });
  Data_单位主属性* 己 = 站(g, "己底座", [](auto& d) { d.种植判断_底座 = true; });
  // The upper half would pick the plant first, but that belongs to camp 2, so the shovel goes on
  // to the base of its own camp.
  铲一下(true);
  EXPECT_FALSE(敌->铲除);
  EXPECT_TRUE(己->铲除);
}

TEST_F(铲子夹具, 沙盒里铲子保持选中) {
  ui->沙盒模式 = true;
  站(g, "植物", [](auto& d) { d.种植判断_普通 = true; });
  铲一下(true);
  // Outside the sandbox one use clears both the flag and the manager's slot, as the table of cell
  // halves checks; here both must survive it.
  EXPECT_TRUE(铲->选中);
  EXPECT_EQ(ui->全局_当前选择卡槽.get(), 铲);
}

}  // namespace
}  // namespace lb
