// The sandbox panel of the battle UI manager: camp, direction, nine number fields and
// four switches for the next unit placed, the day toggle, pause and reset. Units are
// placed for free; a selected card shows its template's values in the fields.
#include <charconv>
#include <string>
#include <system_error>

#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {

namespace {

using M = Mannger_UI管理器;
using R = Data_单位主属性;

// One number field: the manager's value, the text's scale (percentages are ÷ 100), the
// record fields planting writes, and the template field a selected card shows (none for
// the two animation speeds, which a card leaves as they are).
struct 数值栏 {
  Ref<InputField> M::*栏;
  float M::*值;
  float 比例;
  float R::*写入;
  float R::*同写;  // also written (the current value beside the maximum), or null
  float R::*模板;  // shown on selection, or null
};

const 数值栏 数值栏表[] = {
    {&M::沙盒数据栏_生命值, &M::沙盒数据_生命值, 1, &R::生命值_上限值, &R::生命值_当前值, &R::生命值_上限值},
    {&M::沙盒数据栏_临界值, &M::沙盒数据_临界值, 1, &R::生命值_临界值, nullptr, &R::生命值_临界值},
    {&M::沙盒数据栏_防具值, &M::沙盒数据_防具值, 1, &R::防具_上限值, &R::防具_当前值, &R::防具_上限值},
    {&M::沙盒数据栏_攻击力, &M::沙盒数据_攻击力, 1, &R::攻击_伤害值, nullptr, &R::攻击_伤害值},
    {&M::沙盒数据栏_移动速度, &M::沙盒数据_移动速度, 1, &R::移动_移动速度, nullptr, &R::移动_移动速度},
    {&M::沙盒数据栏_移动动画, &M::沙盒数据_移动动画, 100, &R::状态_移动动画, nullptr, nullptr},
    {&M::沙盒数据栏_攻击动画, &M::沙盒数据_攻击动画, 100, &R::状态_攻击动画, nullptr, nullptr},
    {&M::沙盒数据栏_攻击范围, &M::沙盒数据_攻击范围, 1, &R::攻击_范围, nullptr, &R::攻击_范围},
    {&M::沙盒数据栏_尺寸, &M::沙盒数据_尺寸, 100, &R::属性修正_尺寸, nullptr, &R::属性修正_尺寸},
};

struct 开关栏 {
  Ref<Toggle> M::*栏;
  bool M::*值;
};

const 开关栏 开关栏表[] = {{&M::沙盒数据栏_无法移动, &M::沙盒数据_无法移动},
                           {&M::沙盒数据栏_无法攻击, &M::沙盒数据_无法攻击},
                           {&M::沙盒数据栏_植物叠加, &M::沙盒数据_植物叠加},
                           {&M::沙盒数据栏_无敌, &M::沙盒数据_无敌}};

// A decimal number with a point, whatever the locale ("1.5", "-3", " 150 "). Anything
// else, the empty text included, is no number.
bool 解析小数(const std::string& text, float& out) {
  size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return false;
  size_t b = text.find_last_not_of(" \t") + 1;
  const char* first = text.data() + a;
  if (*first == '+') ++first;
  const char* last = text.data() + b;
  if (first == last) return false;
  float v = 0;
  auto [end, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
  if (ec != std::errc() || end != last) return false;
  out = v;
  return true;
}

// The shortest decimal text that reads back as the value ("100", "1.5").
std::string 小数文字(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void 读取面板(M& m) {
  if (Dropdown* d = m.沙盒数据栏_阵营.get()) m.沙盒数据_阵营 = d->value == 0 ? 1 : 2;
  if (Dropdown* d = m.沙盒数据栏_方向.get()) m.沙盒数据_方向 = d->value == 0 ? 1.0f : -1.0f;
  for (const 数值栏& e : 数值栏表) {
    float v = 0;
    // An empty or unreadable field keeps the last number it gave.
    if (InputField* f = (m.*e.栏).get(); f && 解析小数(f->text, v)) m.*e.值 = v / e.比例;
  }
  for (const 开关栏& e : 开关栏表)
    if (Toggle* t = (m.*e.栏).get()) m.*e.值 = t->is_on;
}

}  // namespace

void Mannger_UI管理器::HUD_沙盒面板() {
  if (!沙盒模式) return;
  读取面板(*this);
  auto* gm = Mannger_游戏管理器::get();
  if (Toggle* t = 沙盒数据栏_白天.get())
    if (gm) gm->游戏属性_白天 = t->is_on;
  if (Image* img = 沙盒数据栏_暂停.get()) {
    const float speed = gm ? gm->游戏属性_游戏速度 : 0;
    img->color = speed > 0 ? Color(1, 1, 1, 1) : Color(0.75f, 0.75f, 0.75f, 1);
  }
}

void Mannger_UI管理器::沙盒_应用(Data_单位主属性& d) {
  读取面板(*this);
  d.设置阵营(沙盒数据_阵营);
  d.判断_前进方向 = 沙盒数据_方向;
  for (const 数值栏& e : 数值栏表) {
    InputField* f = (this->*e.栏).get();
    float v = 0;
    // Only a field that holds a number replaces the template's value.
    if (!f || !解析小数(f->text, v)) continue;
    d.*e.写入 = v / e.比例;
    if (e.同写) d.*e.同写 = v / e.比例;
  }
  d.状态_无法移动 = 沙盒数据_无法移动;
  d.状态_无法攻击 = 沙盒数据_无法攻击;
  d.特征_无敌 = 沙盒数据_无敌;
}

void Mannger_UI管理器::沙盒_填写面板(const Data_卡槽& 卡) {
  const Data_单位主属性* r = 卡.单位记录();
  if (!r) return;
  for (const 数值栏& e : 数值栏表)
    if (InputField* f = (this->*e.栏).get(); f && e.模板) f->text = 小数文字(r->*e.模板 * e.比例);
}

void Mannger_UI管理器::沙盒_清空面板() {
  for (const 数值栏& e : 数值栏表)
    if (InputField* f = (this->*e.栏).get(); f && e.模板) f->text.clear();
}

void Mannger_UI管理器::沙盒按钮_暂停() {
  auto* gm = Mannger_游戏管理器::get();
  if (!gm) return;
  gm->游戏属性_游戏速度 = gm->游戏属性_游戏速度 == 0 ? 1.0f : 0.0f;
}

void Mannger_UI管理器::沙盒按钮_初始化() { world().load_scene(world().scene_name()); }

}  // namespace lb
