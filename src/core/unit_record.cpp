#include "core/unit_record.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/battle_link.h"
#include "core/game_manager.h"
#include "core/sound_player.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace lb {

LB_REGISTER(Data_单位主属性)

const uint32_t Data_单位主属性::所在层 = 1u << 0 | 1u << 层_待注册单位 | 1u << 层_单位;

namespace {
// Messages reach components in order, so the record must come first: the behaviours that read
// HP after a hit rely on the record having taken it already.
void 记录在首(const Content& content, const Problems& problems) {
  const TypeInfo& record = Data_单位主属性::static_type();
  for (auto& name : content.template_names()) {
    const Template* t = content.find_template(name);
    std::vector<std::pair<const TemplateNode*, std::string>> stack{{&t->root, name}};
    while (!stack.empty()) {
      auto [n, path] = stack.back();
      stack.pop_back();
      for (size_t i = 1; i < n->components.size(); ++i)
        if (n->components[i].type == &record)
          problems.add(ContentError(t->file, path, record.name,
                                    "the unit record must be the object's first component (it is number " +
                                        std::to_string(i + 1) + ")"));
      for (auto& c : n->children) stack.push_back({&c, path + "/" + c.name});
    }
  }
}
const bool 已注册检查 [[maybe_unused]] = (Content::register_sceneless_check(记录在首), true);
}  // namespace

void Data_单位主属性::reflect(TypeBuilder& b) {
  using R = Data_单位主属性;
  b
   .field("Data_Arm", &R::Data_Arm)
   .field("承载单位", &R::承载单位)
   .field("状态机_状态", &R::状态机_状态)
   .field("替受伤害", &R::替受伤害)
   .field("替受伤害_判定点", &R::替受伤害_判定点)
   .field("无尽创建", &R::无尽创建)
   .field("铲除", &R::铲除)
   .field("初始位置", &R::初始位置)
   .field("标签", &R::标签)
   .field("种族", &R::种族)
   .field("绿卡", &R::绿卡)
   .field("种族_火属性", &R::种族_火属性)
   .field("种族_豌豆", &R::种族_豌豆)
   .field("种族_向日葵", &R::种族_向日葵)
   .field("种族_荆棘", &R::种族_荆棘)
   .field("种族_蘑菇", &R::种族_蘑菇)
   .field("种族_迅猛萝", &R::种族_迅猛萝)
   .field("种族_种子", &R::种族_种子)
   .field("种族_骑士", &R::种族_骑士)
   .field("种族_花朵", &R::种族_花朵)
   .field("种族_动物", &R::种族_动物)
   .field("种族_魔法", &R::种族_魔法)
   .field("种族_燃爆", &R::种族_燃爆)
   .field("生命值_上限值", &R::生命值_上限值)
   .field("生命值_当前值", &R::生命值_当前值)
   .field("生命值_临界值", &R::生命值_临界值)
   .field("生命值_临界状态", &R::生命值_临界状态)
   .field("宇宙能量_上限值", &R::宇宙能量_上限值)
   .field("宇宙能量_当前值", &R::宇宙能量_当前值)
   .field("防具_名称", &R::防具_名称)
   .field("防具_上限值", &R::防具_上限值)
   .field("防具_当前值", &R::防具_当前值)
   .field("防具_临界状态", &R::防具_临界状态)
   .field("防具_修正_穿刺抗性", &R::防具_修正_穿刺抗性)
   .field("防具_修正_钝击抗性", &R::防具_修正_钝击抗性)
   .field("防具_修正_爆炸抗性", &R::防具_修正_爆炸抗性)
   .field("防具_修正_切割抗性", &R::防具_修正_切割抗性)
   .field("防具_修正_物理抗性", &R::防具_修正_物理抗性)
   .field("防具_修正_元素抗性", &R::防具_修正_元素抗性)
   .field("防具_修正_火焰抗性", &R::防具_修正_火焰抗性)
   .field("防具_特性_穿透抵挡", &R::防具_特性_穿透抵挡)
   .field("防具_特性_免疫冰冻", &R::防具_特性_免疫冰冻)
   .field("防具_特性_仅局部保护", &R::防具_特性_仅局部保护)
   .field("防具_特性_仅前端保护", &R::防具_特性_仅前端保护)
   .field("防具_特性_金属", &R::防具_特性_金属)
   .field("防具_特性_吸收多余伤害", &R::防具_特性_吸收多余伤害)
   .field("移动_移动速度", &R::移动_移动速度)
   .field("击退_击退方向", &R::击退_击退方向)
   .field("击退_击退距离", &R::击退_击退距离)
   .field("攻击_范围", &R::攻击_范围)
   .field("攻击_伤害值", &R::攻击_伤害值)
   .field("攻击_初始伤害值", &R::攻击_初始伤害值)
   .field("攻击_间隔", &R::攻击_间隔)
   .field("攻击_间隔上限", &R::攻击_间隔上限)
   .field("判断_当前目标", &R::判断_当前目标)
   .field("判断_前进方向", &R::判断_前进方向)
   .field("判断_当前方向", &R::判断_当前方向)
   .field("判断_阵营", &R::判断_阵营)
   .field("判断_行", &R::判断_行)
   .field("判断_体型", &R::判断_体型)
   .field("判断_已死亡", &R::判断_已死亡)
   .field("判断_高度", &R::判断_高度)
   .field("判断_身高", &R::判断_身高)
   .field("判断_厚度", &R::判断_厚度)
   .field("判断_障碍物", &R::判断_障碍物)
   .field("判断_占据格子", &R::判断_占据格子)
   .field("判断_外层植物", &R::判断_外层植物)
   .field("判断_移动型单位", &R::判断_移动型单位)
   .field("判断_在水中", &R::判断_在水中)
   .field("判断_轮胎", &R::判断_轮胎)
   .field("判断_履带", &R::判断_履带)
   .field("判断_Boss", &R::判断_Boss)
   .field("判断_雄性", &R::判断_雄性)
   .field("判断_雌性", &R::判断_雌性)
   .field("判断_生物", &R::判断_生物)
   .field("判断_机械", &R::判断_机械)
   .field("判断_近战", &R::判断_近战)
   .field("判断_碰撞类型", &R::判断_碰撞类型)
   .field("底座_水承载", &R::底座_水承载)
   .field("种植判断_普通", &R::种植判断_普通)
   .field("种植判断_外壳", &R::种植判断_外壳)
   .field("种植判断_底座", &R::种植判断_底座)
   .field("种植判断_咖啡豆", &R::种植判断_咖啡豆)
   .field("种植判断_宇宙豆", &R::种植判断_宇宙豆)
   .field("种植判断_不能种植在水承载", &R::种植判断_不能种植在水承载)
   .field("属性修正_移动速度", &R::属性修正_移动速度)
   .field("属性修正_攻击速度", &R::属性修正_攻击速度)
   .field("属性修正_全局速度", &R::属性修正_全局速度)
   .field("属性修正_伤害值", &R::属性修正_伤害值)
   .field("属性修正_尺寸", &R::属性修正_尺寸)
   .field("属性修正_Y碰撞体", &R::属性修正_Y碰撞体)
   .field("属性修正_受到伤害", &R::属性修正_受到伤害)
   .field("属性修正_穿刺抗性", &R::属性修正_穿刺抗性)
   .field("属性修正_钝击抗性", &R::属性修正_钝击抗性)
   .field("属性修正_爆炸抗性", &R::属性修正_爆炸抗性)
   .field("属性修正_切割抗性", &R::属性修正_切割抗性)
   .field("属性修正_物理抗性", &R::属性修正_物理抗性)
   .field("属性修正_近战抗性", &R::属性修正_近战抗性)
   .field("属性修正_毒液抗性", &R::属性修正_毒液抗性)
   .field("属性修正_火焰抗性", &R::属性修正_火焰抗性)
   .field("属性修正_元素抗性", &R::属性修正_元素抗性)
   .field("属性修正_正面物理抗性", &R::属性修正_正面物理抗性)
   .field("特征_无法移动", &R::特征_无法移动)
   .field("特征_无法攻击", &R::特征_无法攻击)
   .field("特征_无敌", &R::特征_无敌)
   .field("特性_天生可下水", &R::特性_天生可下水)
   .field("特性_可下水", &R::特性_可下水)
   .field("特性_非实体单位", &R::特性_非实体单位)
   .field("特性_可被大蒜换行", &R::特性_可被大蒜换行)
   .field("特性_使用咖啡豆", &R::特性_使用咖啡豆)
   .field("特性_穿透抵挡", &R::特性_穿透抵挡)
   .field("特性_跨越阻挡", &R::特性_跨越阻挡)
   .field("特性_无法被单位检测", &R::特性_无法被单位检测)
   .field("特性_无法被子弹检测", &R::特性_无法被子弹检测)
   .field("特性_子弹穿透", &R::特性_子弹穿透)
   .field("特性_免疫冰冻", &R::特性_免疫冰冻)
   .field("特性_免疫黏糊", &R::特性_免疫黏糊)
   .field("特性_免疫食物中毒", &R::特性_免疫食物中毒)
   .field("特性_免疫碾压秒杀", &R::特性_免疫碾压秒杀)
   .field("特性_免疫负面效果", &R::特性_免疫负面效果)
   .field("特性_投掷阻挡", &R::特性_投掷阻挡)
   .field("特性_扎破轮胎", &R::特性_扎破轮胎)
   .field("特性_金属", &R::特性_金属)
   .field("特性_金属绑定物", &R::特性_金属绑定物)
   .field("特性_点燃豌豆", &R::特性_点燃豌豆)
   .field("特性_不能被铲掉", &R::特性_不能被铲掉)
   .field("特性_不受友方伤害", &R::特性_不受友方伤害)
   .field("颜色_透明度", &R::颜色_透明度)
   .field("颜色_当前颜色", &R::颜色_当前颜色)
   .field("颜色_显示颜色", &R::颜色_显示颜色)
   .field("状态_伤害抗性", &R::状态_伤害抗性)
   .field("状态_爆炸抗性", &R::状态_爆炸抗性)
   .field("状态_火焰抗性", &R::状态_火焰抗性)
   .field("状态_物理抗性", &R::状态_物理抗性)
   .field("状态_魔法抗性", &R::状态_魔法抗性)
   .field("状态_穿刺抗性", &R::状态_穿刺抗性)
   .field("状态_切割抗性", &R::状态_切割抗性)
   .field("状态_钝击抗性", &R::状态_钝击抗性)
   .field("状态_毒液抗性", &R::状态_毒液抗性)
   .field("状态_防具物理抗性", &R::状态_防具物理抗性)
   .field("状态_移动动画", &R::状态_移动动画)
   .field("状态_攻击动画", &R::状态_攻击动画)
   .field("状态_免疫伤害", &R::状态_免疫伤害)
   .field("状态_无法移动", &R::状态_无法移动)
   .field("状态_无法攻击", &R::状态_无法攻击)
   .field("状态_受伤", &R::状态_受伤)
   .field("状态_蛇草头", &R::状态_蛇草头)
   .field("状态_免疫碾压秒杀", &R::状态_免疫碾压秒杀)
   .field("状态_透明度", &R::状态_透明度)
   .field("状态_中毒", &R::状态_中毒)
   .field("状态_冰冻", &R::状态_冰冻)
   .field("状态_冻结", &R::状态_冻结)
   .field("状态_史莱姆点燃", &R::状态_史莱姆点燃)
   .field("状态_小弟芽BUFF", &R::状态_小弟芽BUFF)
   .field("状态_忍者隐身", &R::状态_忍者隐身)
   .field("状态_蝴蝶兰加速", &R::状态_蝴蝶兰加速)
   .field("状态_Z科技兴奋剂", &R::状态_Z科技兴奋剂)
   .field("状态_恶魔坚果墙诅咒", &R::状态_恶魔坚果墙诅咒)
   .field("状态_狙击豌豆瞄准标志", &R::状态_狙击豌豆瞄准标志)
   .field("状态_黑暗骑士守护", &R::状态_黑暗骑士守护)
   .field("状态_Z射线", &R::状态_Z射线)
   .field("状态_闹鬼幽灵", &R::状态_闹鬼幽灵)
   .field("状态_全息花圈", &R::状态_全息花圈)
   .field("状态_鲜血花圈", &R::状态_鲜血花圈)
   .field("状态_魅惑", &R::状态_魅惑)
   .field("状态_幽灵辣椒攻击", &R::状态_幽灵辣椒攻击)
   .field("状态_毒蝎草毒素", &R::状态_毒蝎草毒素)
   .field("状态_榴莲毒素", &R::状态_榴莲毒素)
   .field("状态_毒樟木毒素", &R::状态_毒樟木毒素)
   .field("状态_电磁", &R::状态_电磁)
   .field("状态_伤残", &R::状态_伤残)
   .field("状态_Z护盾", &R::状态_Z护盾)
   .field("状态_美人樱BUFF", &R::状态_美人樱BUFF)
   .field("状态_豌豆教父BUFF", &R::状态_豌豆教父BUFF)
   .field("状态_天使棉BUFF", &R::状态_天使棉BUFF)
   .field("状态_豌豆田BUFF", &R::状态_豌豆田BUFF)
   .field("状态_荆棘魔地刺休眠", &R::状态_荆棘魔地刺休眠)
   .field("状态_骑士向日葵BUFF", &R::状态_骑士向日葵BUFF)
   .field("状态_迅猛萝幼苗BUFF", &R::状态_迅猛萝幼苗BUFF)
   .field("状态_迅猛萝猎手BUFF", &R::状态_迅猛萝猎手BUFF)
   .field("状态_荆棘剑龙BUFF", &R::状态_荆棘剑龙BUFF)
   .field("状态_大蒜", &R::状态_大蒜)
   .field("状态_贪食茄贡品", &R::状态_贪食茄贡品)
   .field("状态_超新星晕眩", &R::状态_超新星晕眩)
   .field("状态_周刊僵尸狂暴", &R::状态_周刊僵尸狂暴)
   .field("状态_橄榄球巨尸狂暴", &R::状态_橄榄球巨尸狂暴)
   .field("状态_大蒜晕眩", &R::状态_大蒜晕眩)
   .field("状态_油糊地衣油糊", &R::状态_油糊地衣油糊)
   .field("状态_黏糊", &R::状态_黏糊)
   .field("状态_被吞噬", &R::状态_被吞噬)
   .field("状态_潜行", &R::状态_潜行)
   .field("状态_美须藤守护", &R::状态_美须藤守护)
   .field("状态_法老王BUFF", &R::状态_法老王BUFF)
   .field("状态_宇宙坚果BUFF", &R::状态_宇宙坚果BUFF)
   .field("状态_国王菇BUFF", &R::状态_国王菇BUFF)
   .field("状态_毒爆菇BUFF", &R::状态_毒爆菇BUFF)
   .field("状态_魔法柠檬BUFF", &R::状态_魔法柠檬BUFF)
   .field("状态_胡萝卜角龙BUFF", &R::状态_胡萝卜角龙BUFF)
   .field("状态_胡萝卜角龙防御", &R::状态_胡萝卜角龙防御)
   .field("状态_双子向日葵BUFF", &R::状态_双子向日葵BUFF)
   .field("状态_嘈杂石榴BUFF", &R::状态_嘈杂石榴BUFF)
   .field("状态_野虎草BUFF", &R::状态_野虎草BUFF)
   .field("状态_钢地刺BUFF", &R::状态_钢地刺BUFF)
   .field("状态_吃了宅宅萝卜", &R::状态_吃了宅宅萝卜)
   .field("状态_沉默苹果沉默", &R::状态_沉默苹果沉默)
   .field("状态_蒲公英花粉", &R::状态_蒲公英花粉)
   .field("状态_眩晕", &R::状态_眩晕)
   .field("状态_沙子", &R::状态_沙子)
   .field("状态_公主向日葵状态", &R::状态_公主向日葵状态)
   .field("状态_公主向日葵状态时间", &R::状态_公主向日葵状态时间)
   .field("状态_魔法书叶状态", &R::状态_魔法书叶状态)
   .field("状态_魔法书叶状态时间", &R::状态_魔法书叶状态时间)
   .field("状态_骑士狂暴", &R::状态_骑士狂暴);
  b.receiver("事件响应_伤害", &R::事件响应_伤害)
   .receiver("事件响应_防具伤害", &R::事件响应_防具伤害)
   .receiver("事件响应_状态", &R::事件响应_状态)
   .method("定义_状态定义", &R::定义_状态定义)
   .method("定义_颜色定义", &R::定义_颜色定义);
}

// ---- status receiver ----

namespace {

struct 状态名 {
  const char* 名称;
  float Data_单位主属性::*字段;
};

// The whole vocabulary of the status message; every other status field is written
// directly by the unit or effect that owns it.
const 状态名 k状态表[] = {
    {"受伤", &Data_单位主属性::状态_受伤},
    {"冰冻", &Data_单位主属性::状态_冰冻},
    {"冻结", &Data_单位主属性::状态_冻结},
    {"眩晕", &Data_单位主属性::状态_眩晕},
    {"魅惑", &Data_单位主属性::状态_魅惑},
    {"史莱姆点燃", &Data_单位主属性::状态_史莱姆点燃},
    {"小弟芽BUFF", &Data_单位主属性::状态_小弟芽BUFF},
    {"蝴蝶兰加速", &Data_单位主属性::状态_蝴蝶兰加速},
    {"Z科技兴奋剂", &Data_单位主属性::状态_Z科技兴奋剂},
    {"恶魔坚果墙诅咒", &Data_单位主属性::状态_恶魔坚果墙诅咒},
    {"狙击豌豆瞄准标志", &Data_单位主属性::状态_狙击豌豆瞄准标志},
    {"黑暗骑士守护", &Data_单位主属性::状态_黑暗骑士守护},
    {"Z射线", &Data_单位主属性::状态_Z射线},
    {"闹鬼幽灵", &Data_单位主属性::状态_闹鬼幽灵},
    {"全息花圈", &Data_单位主属性::状态_全息花圈},
    {"鲜血花圈", &Data_单位主属性::状态_鲜血花圈},
    {"幽灵辣椒攻击", &Data_单位主属性::状态_幽灵辣椒攻击},
    {"毒蝎草毒素", &Data_单位主属性::状态_毒蝎草毒素},
    {"榴莲毒素", &Data_单位主属性::状态_榴莲毒素},
    {"毒樟木毒素", &Data_单位主属性::状态_毒樟木毒素},
    {"电磁", &Data_单位主属性::状态_电磁},
    {"伤残", &Data_单位主属性::状态_伤残},
    {"Z护盾", &Data_单位主属性::状态_Z护盾},
    {"美人樱BUFF", &Data_单位主属性::状态_美人樱BUFF},
    {"豌豆教父BUFF", &Data_单位主属性::状态_豌豆教父BUFF},
    {"天使棉BUFF", &Data_单位主属性::状态_天使棉BUFF},
    {"豌豆田BUFF", &Data_单位主属性::状态_豌豆田BUFF},
    {"荆棘魔地刺休眠", &Data_单位主属性::状态_荆棘魔地刺休眠},
    {"荆棘剑龙BUFF", &Data_单位主属性::状态_荆棘剑龙BUFF},
    {"超新星晕眩", &Data_单位主属性::状态_超新星晕眩},
    {"油糊地衣油糊", &Data_单位主属性::状态_油糊地衣油糊},
    {"黏糊", &Data_单位主属性::状态_黏糊},
    {"法老王BUFF", &Data_单位主属性::状态_法老王BUFF},
    {"国王菇BUFF", &Data_单位主属性::状态_国王菇BUFF},
    {"毒爆菇BUFF", &Data_单位主属性::状态_毒爆菇BUFF},
    {"魔法柠檬BUFF", &Data_单位主属性::状态_魔法柠檬BUFF},
    {"双子向日葵BUFF", &Data_单位主属性::状态_双子向日葵BUFF},
    {"嘈杂石榴BUFF", &Data_单位主属性::状态_嘈杂石榴BUFF},
    {"钢地刺BUFF", &Data_单位主属性::状态_钢地刺BUFF},
    {"蒲公英花粉", &Data_单位主属性::状态_蒲公英花粉},
    {"沙子", &Data_单位主属性::状态_沙子},
    {"骑士狂暴", &Data_单位主属性::状态_骑士狂暴},
    // The level of these two is written by their sender; the message sets only the timer.
    {"公主向日葵状态", &Data_单位主属性::状态_公主向日葵状态时间},
    {"魔法书叶状态", &Data_单位主属性::状态_魔法书叶状态时间},
};
static_assert(sizeof(k状态表) / sizeof(k状态表[0]) == 44);

// Proxy chains are editor data and may loop; a pass along stops after this many hops.
constexpr int k最大转发次数 = 8;
int g状态转发深度 = 0;

// The vocabulary by name, built on first use (a sender's static 状态号 may be made before
// this file's statics are).
const NameMap<int>& 状态编号表() {
  static const NameMap<int> t = [] {
    NameMap<int> m;
    for (size_t i = 0; i < std::size(k状态表); ++i) m.emplace(k状态表[i].名称, static_cast<int>(i));
    return m;
  }();
  return t;
}

}  // namespace

状态号::状态号(std::string_view 名称_) : 名称(名称_) {
  const auto& t = 状态编号表();
  auto it = t.find(名称_);
  编号 = it == t.end() ? -1 : it->second;
}

float* Data_单位主属性::状态字段(const 状态号& 状态) {
  return 状态.编号 < 0 ? nullptr : &(this->*k状态表[状态.编号].字段);
}

float* Data_单位主属性::状态字段(std::string_view 名称) { return 状态字段(状态号(名称)); }

void Data_单位主属性::事件响应_状态(std::string 状态, float 时间) { 状态_接收(状态号(状态), 时间); }

void Data_单位主属性::状态_接收(const 状态号& 状态, float 时间) {
  // A hit proxy passes every status on to its owner and keeps its own copy.
  if (auto* owner = 替受伤害_判定点.get()) {
    if (g状态转发深度 < k最大转发次数) {
      ++g状态转发深度;
      输出::输出_状态(&owner->object(), 状态, 时间);
      --g状态转发深度;
    }
  }
  static const 状态号 受伤("受伤");
  if (特性_非实体单位 && 状态.编号 != 受伤.编号) return;
  float* f = 状态字段(状态);
  if (!f) return;
  // Never shortened, never added up.
  if (时间 > *f) *f = 时间;
}

// ---- water-row areas ----

void Data_单位主属性::水域_进入() {
  ++水域数_;
  判断_在水中 = 水域数_ > 0;
}

void Data_单位主属性::水域_离开() {
  if (水域数_ > 0) --水域数_;
  判断_在水中 = 水域数_ > 0;
}

void Data_单位主属性::设置阵营(int 阵营) {
  const int 旧 = 判断_阵营;
  if (旧 == 阵营) return;
  判断_阵营.set(阵营);
  if (行登记数 > 0)
    if (auto* gm = Mannger_游戏管理器::get()) gm->单位集_换阵营(this, 旧, 阵营);
}

// ---- life cycle ----

float Data_单位主属性::游戏帧时间() const {
  return world().dt() * Mannger_游戏管理器::当前游戏速度();
}

namespace {

// What a new ground unit's base search looks at, per world: the units that carried the
// base flag when they woke or started, and the units not started yet (a unit made in
// code gets its flag after waking). Bases are few, so the search brings only their
// moves up to date instead of every unit's.
struct 底座候选 {
  std::vector<Data_单位主属性*> 底座, 未开始;
};

std::unordered_map<const World*, 底座候选>& 底座候选表() {
  // Never destroyed: a world that outlives the other statics still takes its units out.
  static auto* 表 = new std::unordered_map<const World*, 底座候选>;
  return *表;
}

void 去掉(std::vector<Data_单位主属性*>& v, Data_单位主属性* d) {
  // Units start in the order they woke, so the one looked for is mostly the first.
  if (auto it = std::find(v.begin(), v.end(), d); it != v.end()) v.erase(it);
}

}  // namespace

void Data_单位主属性::on_wake() {
  底座候选& 候选 = 底座候选表()[&world()];
  候选.未开始.push_back(this);
  if (底座_水承载) 候选.底座.push_back(this);
}

Data_单位主属性* Data_单位主属性::找底座() {
  Physics& physics = world().physics();
  // Later passes then see the registry the full search would have left.
  physics.register_new();
  auto it = 底座候选表().find(&world());
  if (it == 底座候选表().end()) return nullptr;
  const Vec2 pos = transform().position().xy();
  // What a search of a unit's layers at the spot would find first (lowest id) among the
  // bases' colliders; the others' cannot pass the test below.
  Data_单位主属性* found = nullptr;
  ColliderId first = 0;
  for (auto* list : {&it->second.底座, &it->second.未开始})
    for (Data_单位主属性* d : *list) {
      if (d == this || !d->底座_水承载) continue;
      Object& o = d->object();
      physics.bring_up_to_date(&o);
      if (o.tag() != "单位") continue;
      auto* base = o.get<Data_单位主属性>();
      if (!base || base == this || !base->底座_水承载) continue;
      for (BoxCollider* c : Physics::colliders_of(o))
        if ((!first || c->id() < first) && physics.at_point(*c, pos, 所在层)) {
          first = c->id();
          found = base;
        }
    }
  return found;
}

void Data_单位主属性::on_start() {
  Vec3 pos = transform().position();
  if (!无尽创建) 初始位置 = pos.xy();
  if (auto* gm = Mannger_游戏管理器::get()) gm->Obj总单位集.push_back(Ref<Data_单位主属性>(this));
  攻击_初始伤害值 = 攻击_伤害值;
  {
    底座候选& 候选 = 底座候选表()[&world()];
    去掉(候选.未开始, this);
    if (底座_水承载 && std::find(候选.底座.begin(), 候选.底座.end(), this) == 候选.底座.end())
      候选.底座.push_back(this);
  }

  // Climb onto a water-carrying base standing here.
  if (判断_碰撞类型 == 单位_碰撞类型::地面 || 判断_碰撞类型 == 单位_碰撞类型::低矮 ||
      判断_碰撞类型 == 单位_碰撞类型::伏地)
    if (Data_单位主属性* base = 找底座()) {
      base->承载单位.push_back(Ref<Data_单位主属性>(this));
      特性_可下水 = true;
      判断_高度 = base->判断_身高;
    }

  // So the first frame's modifiers exist before anything reads them.
  帧步骤();
}

void Data_单位主属性::on_frame() { 帧步骤(); }

void Data_单位主属性::on_late() {
  无尽创建 = false;
  if (状态_被吞噬 > 0) world().destroy(&object());
}

namespace {

bool 是地面类(单位_碰撞类型 t) {
  return t == 单位_碰撞类型::地面 || t == 单位_碰撞类型::低矮 || t == 单位_碰撞类型::伏地;
}

Object* 按名创建(World& w, const std::string& name, Vec3 pos) {
  if (!w.has_content()) return nullptr;
  return w.instantiate(name, pos);
}

}  // namespace

void Data_单位主属性::帧步骤() {
  World& w = world();
  const float g = 游戏帧时间();

  状态_中毒 = 状态_榴莲毒素 > 0 || 状态_毒樟木毒素 > 0 || 状态_毒爆菇BUFF > 0 || 状态_毒蝎草毒素 > 0;

  // The pharaoh holds its allies at 1 HP and pulls them back from dying.
  if (生命值_当前值 < 1 && 生命值_临界值 >= 1 && 状态_法老王BUFF > 0) {
    生命值_当前值 = 1;
    if (状态机_状态 == "death") 状态机_状态 = "stand";
  }

  // The distance acts as a speed that decays by 8 per second.
  if (击退_击退距离 > 0) {
    transform().translate(Vec3(击退_击退方向 * 击退_击退距离 * g, 0, 0));
    击退_击退距离 = std::max(0.0f, 击退_击退距离 - 8 * g);
  }

  宇宙能量_当前值 = std::min(宇宙能量_当前值, 宇宙能量_上限值);

  if (生命值_当前值 <= 0) {
    状态_大蒜晕眩 = 0;
    战斗接口& ui = 战斗接口::当前();
    if (!已替换_ && ui.存在() && ui.挑战关卡标签() == "蘑菇派对" && 判断_占据格子 && 种植判断_普通 &&
        标签 != "小喷菇" && 移动_移动速度 <= 0) {
      已替换_ = true;
      Vec3 p = transform().position();
      if (Object* o = 按名创建(w, "Obj_小喷菇", Vec3(p.x, p.y, 0))) {
        if (auto* d = o->get<Data_单位主属性>()) {
          d->设置阵营(判断_阵营);
          d->判断_前进方向 = 判断_前进方向;
        }
      }
      w.destroy(&object());
    }
  }

  if (!已毒素爆炸_ && 生命值_当前值 <= 生命值_临界值 && 状态_毒蝎草毒素 > 0) {
    已毒素爆炸_ = true;
    Vec3 p = transform().position();
    if (w.has_content()) {
      const std::string clip = "音效_忍者僵尸烟雾弹";
      输出::输出_音效(ClipRef{clip, w.content().find_clip(clip)});
    }
    按名创建(w, "TX_特效_毒蝎草毒素爆炸", Vec3(p.x, p.y, 0));
    // The gather's buffer is kept: a burst in a crowd takes hundreds of units. A burst
    // starts only from a unit's own frame step, never from inside another's, but the
    // effects made below may in turn gather, so each depth has its buffer.
    static std::vector<std::vector<Data_单位主属性*>> 缓冲;
    static size_t 深度 = 0;
    if (缓冲.size() <= 深度) 缓冲.resize(深度 + 1);
    std::vector<Data_单位主属性*> 目标集;
    目标集.swap(缓冲[深度]);
    ++深度;
    if (auto* gm = Mannger_游戏管理器::get())
      gm->单位集_收集到({判断_行, 判断_行 + 1, 判断_行 - 1},
                        [&, sx = p.x](Data_单位主属性* d) { return 毒素爆炸目标(d, sx); }, 目标集);
    else
      目标集.clear();
    for (Data_单位主属性* d : 目标集) {
      if (d->状态_毒蝎草毒素 <= 0)
        if (Object* fx = 按名创建(w, "Tx_特效_毒蝎草Buff", d->transform().position()))
          状态特效_设置跟随(fx, *d, d->判断_身高 * d->属性修正_尺寸);
      static const 状态号 毒蝎草毒素("毒蝎草毒素");
      输出::输出_状态(&d->object(), 毒蝎草毒素, 5);
      d->生命值_当前值 -= 50 * d->状态_毒液抗性 * d->属性修正_毒液抗性;
    }
    --深度;
    目标集.clear();
    目标集.swap(缓冲[深度]);
    w.destroy(&object());
  }

  定义_状态定义于(g);
  定义_颜色定义();

  if (!已溺水_ && 判断_在水中 && !特性_非实体单位 && !特性_可下水 &&
      (是地面类(判断_碰撞类型) || 判断_碰撞类型 == 单位_碰撞类型::地底)) {
    已溺水_ = true;
    if (auto* gm = Mannger_游戏管理器::get()) {
      输出_随机音效(w, gm->音效_水花);
      if (gm->特效_水花) {
        if (Object* fx = w.instantiate(gm->特效_水花.get(), transform().position())) {
          float s = 判断_体型 * 0.2f + 0.5f;
          fx->transform().set_local_scale(Vec3(s, s, 0));
        }
      }
    }
    w.destroy(&object());
  }
}

bool Data_单位主属性::判断_目标判断_毒蝎草毒素爆炸(const Data_单位主属性* d) const {
  return d && 毒素爆炸目标(d, transform().position().x);
}

// The test with this unit's x read once for the whole gather.
bool Data_单位主属性::毒素爆炸目标(const Data_单位主属性* d, float sx) const {
  if (d->生命值_当前值 <= 0 || d->判断_阵营 != 判断_阵营 || !d->判断_生物 || d->特性_无法被单位检测) return false;
  auto t = d->判断_碰撞类型;
  if (t != 单位_碰撞类型::地面 && t != 单位_碰撞类型::低矮 && t != 单位_碰撞类型::低空) return false;
  float dx = d->transform().position().x;
  if (std::fabs(sx - dx) - d->判断_厚度 > 5) return false;
  return std::abs(d->判断_行 - 判断_行) < 2;
}

void 状态特效_设置跟随(Object* 特效, Data_单位主属性& 单位, float 高度) {
  if (特效) 单位.world().send(特效, 消息_设置跟随, 单位.object().ref(), 高度);
}

void Data_单位主属性::on_destroy() {
  if (auto it = 底座候选表().find(&world()); it != 底座候选表().end()) {
    去掉(it->second.底座, this);
    去掉(it->second.未开始, this);
    // Dropped with its world only: a battle that empties the lists keeps their buffers.
    if (world().unloading() && it->second.底座.empty() && it->second.未开始.empty()) 底座候选表().erase(it);
  }
  // A scene being unloaded takes every unit with it: nothing is paid and nothing fires.
  if (world().unloading()) return;

  战斗接口& ui = 战斗接口::当前();
  if (ui.存在()) {
    if (判断_占据格子) {
      if (ui.大锅(1) && 判断_阵营 == 2) ui.资源_增加(1, 20);
      if (ui.大锅(2) && 判断_阵营 == 1) ui.资源_增加(2, 20);
    }
    if (标签 == "Z科技旗帜") {
      if (ui.Z科技保险公司(1) && 判断_阵营 == 1) ui.资源_增加(1, 300);
      if (ui.Z科技保险公司(2) && 判断_阵营 == 2) ui.资源_增加(2, 300);
    }
  }

  // A fallen mushroom wakes the revenge mushrooms of its row (not sleeping ones).
  if (种族_蘑菇) {
    auto* gm = Mannger_游戏管理器::get();
    const 单位集* list = gm ? gm->单位集_获取(判断_行) : nullptr;
    if (list) {
      // By index over the units listed when the walk began: a shot may register new
      // units in this row and move the list's storage.
      const size_t n = list->size();
      for (size_t i = 0; i < n && i < list->size(); ++i) {
        Data_单位主属性* d = (*list)[i].get();
        if (!d || d->标签 != "复仇菇") continue;
        if (d->状态机_状态 != "stand" && d->状态机_状态 != "attack") continue;
        Object& o = d->object();
        // By method name, so the core needs no header of the mushroom's behaviour.
        for (size_t k = 0; k < o.components().size(); ++k) world().call(o.components()[k].get(), "复仇菇攻击");
      }
    }
  }
}

}  // namespace lb
