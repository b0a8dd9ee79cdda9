#pragma once
// The level's wave spawner: start banners, the countdown to each wave, sending a wave's
// zombie-camp units from spawn points on a 0.2 s tick, the huge- and final-wave banners,
// the optional boss and victory. The waves themselves are level data ("刷怪器_" + id)
// copied into the scene's spawner when the battle UI manager sets the scene up.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class Image;
class World;
class Data_字幕;

// Lists of flags read from content as true/false (a std::vector<bool> element is no bool&).
template <>
struct FieldTraits<std::vector<bool>> {
  static const char* type_name() { return "list of bool"; }
  static void read(std::vector<bool>& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) content_fail(ctx, "expected a list");
    out.clear();
    for (auto& x : j) {
      if (!x.is_boolean()) content_fail(ctx, "expected true or false");
      out.push_back(x.get<bool>());
    }
  }
  static Json write(const std::vector<bool>& v) {
    Json a = Json::array();
    for (bool x : v) a.push_back(x);
    return a;
  }
  static void hash(const std::vector<bool>& v, Hasher& h) {
    h.pod(uint64_t(v.size()));
    for (bool x : v) h.pod(uint8_t(x));
  }
};

// A spawn point knows its row, so a level can send its waves down some rows only.
// Its local scale x is the facing it gives the units it sends (−1: walking left).
class Data_出怪点 : public Component {
  LB_COMPONENT(Data_出怪点)
 public:
  int 行 = 0;
  static void reflect(TypeBuilder& b);
};

// Roster numbering: 敌人1..18 (group 0), 二路敌人1..9 (group 1), 三路敌人1..9 (group 2).
#define LB_刷怪_一路(X) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18)
#define LB_刷怪_多路(X) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9)

class Data_刷怪器 : public Component {
  LB_COMPONENT(Data_刷怪器)
 public:
  static constexpr int 名单数 = 36;
  static constexpr float 出兵间隔 = 0.2f;
  // The most one roster sends in one wave once the endless counter has scaled it (a roster
  // of 3 reaches it at counter 657): a run continued from an absurd counter is still a
  // stage that ends, 200 units taking 40 s to send.
  static constexpr int 无尽数量上限 = 200;
  // The countdown after a wave whose level data gives no time of its own.
  static constexpr float 默认每波时间 = 40;

  // ---- scene ----
  TemplateRef 物体_旗帜;
  Ref<Image> 进度条_进度;
  Ref<Image> 进度条_僵尸头部;
  Ref<Object> UI_卡槽;
  Ref<Object> UI_进度条;
  Ref<Object> UI_进度条框;
  Ref<Object> UI_胜利面板, UI_胜利面板_无尽;
  PictureRef 图像_字幕_准备, 图像_字幕_安放, 图像_字幕_植物, 图像_字幕_一大波僵尸正在接近, 图像_字幕_最后一波;
  ClipList 音效_开始进攻, 音效_一大波, 音效_准备放置植物;
  float Boss倒计时 = 60;
  TemplateRef Boss;
  bool Boss出现 = false;
  Ref<Object> Boss位置;
  std::vector<Ref<Object>> 出怪点配置, 出怪点;
  std::vector<Ref<Object>> 二路出怪点配置, 二路出怪点;
  std::vector<Ref<Object>> 三路出怪点配置, 三路出怪点;

  // ---- level ----
#define LB_刷怪_声明(n) TemplateRef 敌人##n;
  LB_刷怪_一路(LB_刷怪_声明)
#undef LB_刷怪_声明
#define LB_刷怪_声明(n) TemplateRef 二路敌人##n;
  LB_刷怪_多路(LB_刷怪_声明)
#undef LB_刷怪_声明
#define LB_刷怪_声明(n) TemplateRef 三路敌人##n;
  LB_刷怪_多路(LB_刷怪_声明)
#undef LB_刷怪_声明
#define LB_刷怪_声明(n) std::vector<int> 数量##n;
  LB_刷怪_一路(LB_刷怪_声明)
#undef LB_刷怪_声明
#define LB_刷怪_声明(n) std::vector<int> 二路数量##n;
  LB_刷怪_多路(LB_刷怪_声明)
#undef LB_刷怪_声明
#define LB_刷怪_声明(n) std::vector<int> 三路数量##n;
  LB_刷怪_多路(LB_刷怪_声明)
#undef LB_刷怪_声明
  std::vector<float> 每波时间;
  std::vector<bool> 一大波攻势;
  std::vector<bool> 最后一波;
  bool Boss关 = false;
  int 最大波数 = 0;
  int 波数 = 0;
  float 时间 = 40;
  float 初始出兵时间 = 0;
  float 出兵时间 = 0;
  bool 出兵状态 = false;
  bool 提示状态 = false;
  // Level data may name the rows whose spawn points each group uses (empty: every point).
  std::vector<int> 出怪行, 二路出怪行, 三路出怪行;

  // The 36 rosters in sending order, as member pointers, so code walks them as a table.
  struct 名单 {
    const char* 敌人名;
    const char* 数量名;
    TemplateRef Data_刷怪器::*敌人;
    std::vector<int> Data_刷怪器::*数量;
    int 组;    // 0 出怪点, 1 二路出怪点, 2 三路出怪点
    int 序号;  // 0..35
  };
  static const std::vector<名单>& 名单表();

  static void reflect(TypeBuilder& b);

  // The start button (camp 1).
  void 开启刷怪器();
  // 1.75 s after the start: the battle runs.
  void 开始();
  void 字幕_准备();
  void 字幕_放置();
  void 字幕_植物();
  void 字幕_一大波僵尸();
  void 字幕_最后一波();

  void 出兵();
  bool 出兵状态判定() const;
  bool 敌人存活判定() const;
  bool 敌人存活判定_胜利() const;
  void 胜利();
  void 重置出怪点();
  void 卡槽存档(int a);
  void 释放Boss();

  // Whether the roster can send anything: it has a template and its group has spawn points.
  bool 可出兵(const 名单& r) const;
  // The count of roster r for wave w (1-based); 0 when the list is shorter.
  int 数量(const 名单& r, int w) const;
  // Whether the spawner declared victory in this scene.
  bool 已胜利() const { return 已胜利_; }

  std::vector<Ref<Object>>& 出怪点组(int g);
  std::vector<Ref<Object>>& 出怪点配置组(int g);
  const std::vector<Ref<Object>>& 出怪点配置组(int g) const;

  void on_start() override;
  void on_frame() override;

 private:
  Data_字幕* 创建字幕(const PictureRef& 图像, float 尺寸, float 生命周期);
  void 进度显示(float 实际帧时间);
  bool 已胜利_ = false;
  bool 已开启_ = false;
};

// Reads the level data "刷怪器_" + id and copies it into the scene's spawner as the battle's
// set-up does: the roster templates, each count list appended to the spawner's own, the wave
// count, the wave times and flags, the countdowns. Templates that do not exist are left out.
// False when there is no such level.
bool 载入关卡数据(World& w, const std::string& 关卡id, Data_刷怪器& 场景刷怪器);
// Copies the level values of one spawner (read from level data) into the scene's spawner.
void 复制关卡数据(Data_刷怪器& 场景, const Data_刷怪器& 关卡);
// Endless stages scale the counts of 数量1..数量18 by S, truncated, to at most
// Data_刷怪器::无尽数量上限; the 二路/三路 counts stay.
void 无尽关卡数量(float S, Data_刷怪器& D);

}  // namespace lb
