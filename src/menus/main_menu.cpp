/*
 * Turns presses in the menu scenes into scene loads, host pages and steps of the endless run. A
 * level press stores its id under the settings key "关卡" and then loads the battlefield's scene, so
 * the settings carry the id across the load; the reset component deletes that key when its scene
 * starts. Button states and the best-wave label are refreshed from the same settings each frame.
 * The table behind 关卡场景 repeats the scene names of the level switchers, so a change to one must be
 * made in the other.
 */
#include "menus/main_menu.h"

#include "battlefield/endless.h"
#include "battlefield/level_data.h"
#include "platform/host_bridge.h"
#include "platform/input.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {

void Data_主界面UI::reflect(TypeBuilder& b) {
  using D = Data_主界面UI;
  // The level list accepts as its 开始关卡 only a method whose argument is declared a level id with
  // 前缀_刷怪器. For any other it makes no buttons and hides itself, so a new switcher needs
  // names_level here.
  b.field("无尽最高波数", &D::无尽最高波数)
      .field("无尽_UI_继续游戏", &D::无尽_UI_继续游戏)
      .field("无尽_UI_新游戏", &D::无尽_UI_新游戏)
      .method("切换场景", &D::切换场景, names_scene())
      .method("切换关卡_前院白天", &D::切换关卡_前院白天, names_level(前缀_刷怪器))
      .method("切换关卡_前院黑夜", &D::切换关卡_前院黑夜, names_level(前缀_刷怪器))
      .method("切换关卡_后院白天", &D::切换关卡_后院白天, names_level(前缀_刷怪器))
      .method("切换关卡_郊外白天", &D::切换关卡_郊外白天, names_level(前缀_刷怪器))
      .method("切换关卡_郊外黑夜", &D::切换关卡_郊外黑夜, names_level(前缀_刷怪器))
      .method("切换关卡_最终之战", &D::切换关卡_最终之战, names_level(前缀_刷怪器))
      .method("切换关卡_郊外黑夜本末倒置", &D::切换关卡_郊外黑夜本末倒置, names_level(前缀_刷怪器))
      .method("切换关卡_挑战_黄金时间", &D::切换关卡_挑战_黄金时间, names_level(前缀_刷怪器))
      .method("切换关卡_挑战_病毒性扩散", &D::切换关卡_挑战_病毒性扩散, names_level(前缀_刷怪器))
      .method("切换关卡_挑战_蘑菇派对", &D::切换关卡_挑战_蘑菇派对, names_level(前缀_刷怪器))
      .method("yingsi", &D::yingsi)
      .method("gengduo", &D::gengduo)
      .method("退出游戏", &D::退出游戏)
      .method("无尽新游戏", &D::无尽新游戏)
      .method("无尽继续游戏", &D::无尽继续游戏)
      .method("无尽下一波", &D::无尽下一波)
      .method("前进波数", &D::前进波数);
}

void Data_前进波数限制::reflect(TypeBuilder& b) {
  b.field("波数", &Data_前进波数限制::波数).field("按钮", &Data_前进波数限制::按钮);
}

void Data_关卡界面初始化::reflect(TypeBuilder&) {}

void Data_UI提示框::reflect(TypeBuilder& b) { b.method("销毁", &Data_UI提示框::销毁); }

LB_REGISTER(Data_主界面UI)
LB_REGISTER(Data_前进波数限制)
LB_REGISTER(Data_关卡界面初始化)
LB_REGISTER(Data_UI提示框)
LB_REGISTER(Data_返回键)

void Data_返回键::reflect(TypeBuilder& b) { b.field("按键", &Data_返回键::按键); }

void Data_返回键::on_frame() {
  if (!world().input().key_down(按键)) return;
  Button* b = object().get<Button>();
  // The key runs the same bindings as a press, and a greyed button blocks its key too.
  if (b && b->interactable) invoke_all(world(), b->on_click);
}

void Data_主界面UI::on_frame() {
  Settings& s = world().settings();
  if (Text* t = 无尽最高波数.get())
    t->text = "历史最高： " + std::to_string(s.get_int(无尽键::最大波数, 0)) + " 波";
  // Only ever greyed here: the scene shows the button usable by default.
  if (Button* b = 无尽_UI_继续游戏.get())
    if (s.get_int(无尽键::存档, 0) == 0) b->interactable = false;
}

void Data_主界面UI::切换场景(std::string 场景) {
  world().host().show_interstitial();
  world().load_scene(场景);
}

void Data_主界面UI::开始关卡(const std::string& 关卡, const char* 场景) {
  world().settings().set_string("关卡", 关卡);
  world().load_scene(std::string(场景));
}

namespace {
struct 战场 {
  const char* 前缀;
  const char* 场景;
};
// The order of the rows does not matter. Some prefixes begin others, but no prefix ends in a digit
// and the rest of the id must be a number, so at most one row fits.
constexpr 战场 战场表[] = {
    {"", "场景_关卡_前院白天"},           {"黑夜", "场景_关卡_前院黑夜"},
    {"后院", "场景_关卡_后院白天"},       {"郊外", "场景_关卡_郊外白天"},
    {"郊外黑夜", "场景_关卡_郊外黑夜"},   {"最终之战", "场景_关卡_最终之战"},
    {"本末倒置", "场景_关卡_郊外黑夜本末倒置"}, {"黄金时间", "场景_挑战_黄金时间"},
    {"病毒性扩散", "场景_挑战_病毒性扩散"}, {"蘑菇派对", "场景_挑战_蘑菇派对"},
};
}  // namespace

std::string 关卡场景(const std::string& 关卡) {
  for (const 战场& b : 战场表) {
    const std::string p = b.前缀;
    // An id equal to the prefix is skipped as well, so n below has at least one character and n[0]
    // is a real digit or letter.
    if (关卡.size() <= p.size() || 关卡.compare(0, p.size(), p) != 0) continue;
    const std::string n = 关卡.substr(p.size());
    // "郊外黑夜3" fails at "郊外", which leaves "黑夜3", and matches at "郊外黑夜", which leaves "3". "后院01"
    // matches no row because of its leading zero.
    if (n[0] != '0' && n.find_first_not_of("0123456789") == std::string::npos) return b.场景;
  }
  return "";
}

void Data_主界面UI::切换关卡_前院白天(std::string 关卡) { 开始关卡(关卡, "场景_关卡_前院白天"); }
void Data_主界面UI::切换关卡_前院黑夜(std::string 关卡) { 开始关卡(关卡, "场景_关卡_前院黑夜"); }
void Data_主界面UI::切换关卡_后院白天(std::string 关卡) { 开始关卡(关卡, "场景_关卡_后院白天"); }
void Data_主界面UI::切换关卡_郊外白天(std::string 关卡) { 开始关卡(关卡, "场景_关卡_郊外白天"); }
void Data_主界面UI::切换关卡_郊外黑夜(std::string 关卡) { 开始关卡(关卡, "场景_关卡_郊外黑夜"); }
void Data_主界面UI::切换关卡_最终之战(std::string 关卡) { 开始关卡(关卡, "场景_关卡_最终之战"); }
void Data_主界面UI::切换关卡_郊外黑夜本末倒置(std::string 关卡) { 开始关卡(关卡, "场景_关卡_郊外黑夜本末倒置"); }
void Data_主界面UI::切换关卡_挑战_黄金时间(std::string 关卡) { 开始关卡(关卡, "场景_挑战_黄金时间"); }
void Data_主界面UI::切换关卡_挑战_病毒性扩散(std::string 关卡) { 开始关卡(关卡, "场景_挑战_病毒性扩散"); }
void Data_主界面UI::切换关卡_挑战_蘑菇派对(std::string 关卡) { 开始关卡(关卡, "场景_挑战_蘑菇派对"); }

void Data_主界面UI::yingsi() { world().host().open_privacy_page(); }
void Data_主界面UI::gengduo() { world().host().open_more_games(); }
void Data_主界面UI::退出游戏() { world().host().quit(); }

// Inside the class the bare name would find this member, which takes no argument; lb:: reaches the
// free function.
void Data_主界面UI::无尽新游戏() { lb::无尽新游戏(world()); }
void Data_主界面UI::无尽继续游戏() { lb::无尽继续游戏(world()); }
void Data_主界面UI::无尽下一波() { lb::无尽下一波(world()); }
void Data_主界面UI::前进波数(int 波) { lb::无尽前进波数(world(), 波); }

void Data_前进波数限制::on_frame() {
  Settings& s = world().settings();
  // With the counter at 5 and a best of 20, the button for wave 10 opens, while those for 5 and 25
  // are left as they are. Without a stored counter the default of 1 opens none.
  const int 当前 = s.get_int(无尽键::当前波数, 1);
  if (Button* b = 按钮.get())
    if (2 <= 当前 && 当前 < 波数 && 波数 <= s.get_int(无尽键::最大波数, 0)) b->interactable = true;
}

// Runs once at the start, so an id stored by a later press in this scene is still there for the
// battle.
void Data_关卡界面初始化::on_start() { world().settings().delete_key("关卡"); }

void Data_UI提示框::销毁() { world().destroy(&object()); }

}  // namespace lb
