#pragma once
// The lobbers on the straight-shooter pattern: they throw their shot in an arc at the
// nearest enemy ahead, over whatever stands between, and take an obstacle only when no
// other enemy is in range. The melon-pult is the pattern as it stands (the ice and
// devil melon-pults are its templates with their own shots); the durian-pult is the
// same; the cosmic melon reloads after every throw, one cosmic energy a reload; the
// melon mortar throws three shells at spots around its target in its row and the rows
// beside it, with the ammunition of the lobber it was placed over.
#include <string>
#include <vector>

#include "units/plants_ranged/straight_shooter.h"

namespace lb {

class SpriteRenderer;

// What a lobber's throw departs from the melon-pult's in.
struct 投手设置 {
  float 高度系数 = 2.2f;  // the throw's starting height, × size
  bool 追踪 = true;       // the shot is given the target to follow

  static const 投手设置& 西瓜投手();
};

// The melon-pult's table: the nearest enemy ahead in reach (fliers too) that is no
// obstacle; an obstacle only while it holds none or an obstacle. Lobbers that take other
// body classes, only units above their critical HP, or the rows beside theirs say so.
植物设置 投手设置表(uint32_t 碰撞类型 = 常规可攻击碰撞类型 | 碰撞类型位(单位_碰撞类型::飞行), bool 临界值以上 = false,
                    int 行差 = 0, int 每次发射 = 1);

class AI_投手 : public AI_直线射手 {
 public:
  static void reflect(TypeBuilder& b);
  virtual const 投手设置& 投手() const { return 投手设置::西瓜投手(); }
  const 植物设置& 植物参数() const override;

  // A target held is dropped only when it fails both tests.
  bool 判断_自有目标(Data_单位主属性* data) override;
  const 目标判定* 目标表() const override { return nullptr; }
  // An enemy in range ahead that is no obstacle, nearer than the target it holds.
  bool 判断_目标判断_主(Data_单位主属性* data);
  // An obstacle in range ahead, nearer than the target it holds.
  bool 判断_目标判断_障碍物(Data_单位主属性* data);
  // Walks its rows whole: the nearest enemy wins, an obstacle only while none is held.
  void 行动_目标集判断() override;
  // The lob: rate, height, rise, the target to follow and the ground speed to the aim.
  void 子弹填充(Data_子弹主属性& 子弹, const 子弹设置& s) override;
};

class AI_西瓜投手ai : public AI_投手 {
  LB_COMPONENT(AI_西瓜投手ai)
 public:
  static void reflect(TypeBuilder& b) { AI_投手::reflect(b); }
};

class AI_榴莲投手ai : public AI_投手 {
  LB_COMPONENT(AI_榴莲投手ai)
 public:
  static void reflect(TypeBuilder& b) { AI_投手::reflect(b); }
};

class AI_宇宙西瓜ai : public AI_投手 {
  LB_COMPONENT(AI_宇宙西瓜ai)
 public:
  bool 填装状态 = true;  // loaded; set again as each reload ends

  static void reflect(TypeBuilder& b);
  const 投手设置& 投手() const override;
  // Its energy shows on its three lights.
  const 植物设置& 植物参数() const override;

  void 状态改变_攻击() override;
  // Waiting to reload, it pays one energy to start the reload.
  void 行动_状态机附加() override;
  void 响应_事件响应(const AnimEvent& e) override;
};

class AI_西瓜迫击炮ai : public AI_投手 {
  LB_COMPONENT(AI_西瓜迫击炮ai)
 public:
  Ref<SpriteRenderer> 图标;  // shows the loaded ammunition
  std::string 子弹名字;      // the tag of the lobber whose ammunition is loaded

  static void reflect(TypeBuilder& b);
  // Loads the ammunition of the lobber tagged 名: its shot template "BT_子弹_" + 名 and
  // that shot's icon. The grid cell sends it as the mortar replaces a lobber, and the
  // endless restore as it brings a mortar back.
  void 装填(std::string 名);
  const 投手设置& 投手() const override;
  const 植物设置& 植物参数() const override;
  void 行动_层更新() override;
  // A shell: sent to a random row of the three around its base unit (the target, or
  // the mortar), landing within 3 of it in x.
  void 子弹填充(Data_子弹主属性& 子弹, const 子弹设置& s) override;
};

}  // namespace lb
