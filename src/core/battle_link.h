#pragma once
// The few things the unit core asks of the battle UI manager, which lives in a higher
// layer: the challenge tag, the ice-flower flag, money and the versus perks, and the
// card lists the eat counter of the locked tyrant-banana card is kept in. The battle
// UI manager implements this and registers itself when it wakes; with none registered
// the defaults answer "no manager", and the rules that need one are skipped.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

// One card slot as the record sees it while counting kills by eating. The pointers
// name the card's own fields; a null pointer is a field the card does not have.
struct 卡槽视图 {
  const Template* 资源_单位 = nullptr;
  bool* 无法使用 = nullptr;
  int* 资源_初始价格 = nullptr;
  PictureRef* 资源_图像 = nullptr;
  const PictureRef* 资源_图像2 = nullptr;
};

class 战斗接口 {
 public:
  virtual ~战斗接口() = default;

  // False only for the stand-in answering while no battle UI manager exists.
  virtual bool 存在() const { return true; }
  virtual std::string 挑战关卡标签() const { return {}; }
  // Chilled units take more damage while an ice flower is on the board.
  virtual bool 状态_冰花() const { return false; }
  // A card of the camp is selected (the pointer is about to plant, not to aim).
  virtual bool 已选卡槽(int 阵营) const { (void)阵营; return false; }
  // 资源_阳光 for camp 1, 资源_阳光2 for camp 2.
  virtual void 资源_增加(int 阵营, int 数量) { (void)阵营; (void)数量; }
  // Versus perks: 阵营1大锅 / 阵营2大锅, 阵营1Z科技保险公司 / 阵营2Z科技保险公司.
  virtual bool 大锅(int 阵营) const { (void)阵营; return false; }
  virtual bool Z科技保险公司(int 阵营) const { (void)阵营; return false; }
  // UI_卡牌框集 for camp 1, UI_卡牌框集2 for camp 2.
  virtual std::vector<卡槽视图> 卡牌框集(int 阵营) { (void)阵营; return {}; }

  // The end of a battle, for the failure line: the manager's 游戏结束 flag, the versus
  // flag, and the ways a zombie reaching the plants' end can end it.
  virtual bool 游戏结束() const { return false; }
  virtual void 设置游戏结束(bool v) { (void)v; }
  virtual bool 模式_PVP() const { return false; }
  virtual void 游戏失败() {}
  virtual void PVP僵尸胜利() {}
  // A zombie reached the plants' end: in versus the zombie camp wins; elsewhere the level
  // is lost, unless the player is the one sending the zombies.
  virtual void 僵尸到达底线() {
    if (模式_PVP()) PVP僵尸胜利();
    else 游戏失败();
  }
  // A versus flag of the camp fell: one more lost point, in 分数 for camp 1 and in
  // 阵营2分数 for the other camp.
  virtual void 分数_增加(int 阵营) { (void)阵营; }

  // The registered manager, or a stand-in whose 存在() is false. The registration is
  // a handle to the owning component, so a manager of an ended world reads as none.
  static 战斗接口& 当前();
  static void 注册(Component* 所有者, 战斗接口* 接口);
  static void 注销(Component* 所有者);

 private:
  static inline Ref<Component> owner_;
  static inline 战斗接口* link_ = nullptr;
};

}  // namespace lb
