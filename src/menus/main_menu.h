#pragma once
// The menu scenes' small components: the main menu's buttons (scene switches, level
// starts, host-app pages), the level-id reset of menu scenes and a closable hint box.
#include <string>

#include "platform/object.h"

namespace lb {

class Button;
class Text;

// The battlefield scene a level id is played in, by its prefix (the level select's rows: "" + N
// the front yard by day, "黑夜" + N by night, ... "蘑菇派对" + N), N a whole number from 1; empty
// for an id that is none of them (the endless stages have their own scene).
std::string 关卡场景(const std::string& 关卡);

class Data_主界面UI : public Component {
  LB_COMPONENT(Data_主界面UI)
 public:
  // Each may be empty in a scene that lacks the widget.
  Ref<Text> 无尽最高波数;
  Ref<Button> 无尽_UI_继续游戏;
  Ref<Button> 无尽_UI_新游戏;
  static void reflect(TypeBuilder& b);

  void on_frame() override;

  // Button-bound. Only the generic switch shows an advertisement.
  void 切换场景(std::string 场景);
  void 切换关卡_前院白天(std::string 关卡);
  void 切换关卡_前院黑夜(std::string 关卡);
  void 切换关卡_后院白天(std::string 关卡);
  void 切换关卡_郊外白天(std::string 关卡);
  void 切换关卡_郊外黑夜(std::string 关卡);
  void 切换关卡_最终之战(std::string 关卡);
  void 切换关卡_郊外黑夜本末倒置(std::string 关卡);
  void 切换关卡_挑战_黄金时间(std::string 关卡);
  void 切换关卡_挑战_病毒性扩散(std::string 关卡);
  void 切换关卡_挑战_蘑菇派对(std::string 关卡);
  void yingsi();
  void gengduo();
  void 退出游戏();
  // The endless run from the menu: a new game, the saved one, the next wave, or a jump
  // to an earlier wave up to the best one reached.
  void 无尽新游戏();
  void 无尽继续游戏();
  void 无尽下一波();
  void 前进波数(int 波);

 private:
  // Stores the level id the battle scene reads at its start, then loads that scene.
  void 开始关卡(const std::string& 关卡, const char* 场景);
};

// A jump button of the endless menu: usable once the run has got past wave 1, for a
// wave above the current counter that the best run has reached. The scene starts it
// disabled; nothing disables it again.
class Data_前进波数限制 : public Component {
  LB_COMPONENT(Data_前进波数限制)
 public:
  int 波数 = 0;
  Ref<Button> 按钮;
  static void reflect(TypeBuilder& b);
  void on_frame() override;
};

// Menu scenes clear the level id, so a battle entered without a level button has none.
class Data_关卡界面初始化 : public Component {
  LB_COMPONENT(Data_关卡界面初始化)
 public:
  static void reflect(TypeBuilder& b);
  void on_start() override;
};

// A key that presses the button it sits on: Escape takes a screen back the way its
// back button does.
class Data_返回键 : public Component {
  LB_COMPONENT(Data_返回键)
 public:
  std::string 按键 = "Escape";
  static void reflect(TypeBuilder& b);
  void on_frame() override;
};

class Data_UI提示框 : public Component {
  LB_COMPONENT(Data_UI提示框)
 public:
  static void reflect(TypeBuilder& b);
  // Button-bound: closes the hint box for good.
  void 销毁();
};

}  // namespace lb
