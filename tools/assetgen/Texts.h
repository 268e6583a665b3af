#pragma once
// Texts: every word drawn into a picture, in English and Chinese, as the art direction gives them.
// Pictures with text come in pairs: English first (frame 0, "_en"), Chinese second ("_cn").

#include <array>
#include <string_view>

namespace assetgen {

enum class Lang { En, Cn };

// Both views point at string literals, which live as long as the program, so nothing is owned or
// freed. A view's size counts bytes, not Chinese characters.
struct Words {
  std::string_view en;
  std::string_view cn;
  std::string_view In(Lang lang) const { return lang == Lang::En ? en : cn; }
};

// The order matters: English comes first, matching frame 0 of a picture pair.
inline constexpr std::array<Lang, 2> LANGS = {Lang::En, Lang::Cn};
// The underscore is left to the caller, as in "tip0_" followed by "en".
inline constexpr std::string_view Suffix(Lang lang) {
  return lang == Lang::En ? "en" : "cn";
}

namespace texts {

inline constexpr Words GAME_NAME{"Boss Dash", "老板快跑"};
inline constexpr std::array<Words, 4> GAMES = {{{"Spy On", "跟踪老板"},
                                                {"Escape", "逃离老板"},
                                                {"Hit Basketball", "击打篮球"},
                                                {"Muscle Training", "肌肉训练"}}};
inline constexpr std::array<Words, 5> TIPS = {
    {{"Hide behind the green place before the boss looks back! The red one is a trap.",
      "老板回头前，躲到绿色藏身处！红色的是陷阱。"},
     {"Tap to jump. Swipe up or down to change lane.", "点击跳跃，上下滑动换道。"},
     {"Swipe left or right to hit the ball!", "左右滑动击球！"},
     {"Hold and move to swing your arm at the ball!", "按住并移动，挥臂击球！"},
     {"Tap to lift to the top. Then let the arms sink till the arrows turn up, and lift again!",
      "点击举到顶，再让手臂落下，等箭头转向朝上，再举起！"}}};
inline constexpr Words NEXT_ESCAPE{"Next: Escape", "下一个：逃离老板"};
inline constexpr Words NEXT_SPY_ON{"Next: Spy On", "下一个：跟踪老板"};
inline constexpr Words BACK_TO_MENU{"Back to menu", "返回菜单"};
inline constexpr Words BEST{"Best", "最高分"};
inline constexpr Words SCORE{"Score", "得分"};
inline constexpr Words NEW_BEST{"New best!", "新纪录！"};
inline constexpr Words REPLAY{"Replay", "再玩一次"};
inline constexpr Words LEADERBOARD{"Leaderboard", "排行榜"};
inline constexpr Words SETTINGS{"Settings", "设置"};
inline constexpr Words SOUND{"Sound", "音效"};
inline constexpr Words PRIVACY{"Privacy options", "隐私选项"};
inline constexpr Words CLOSE{"Close", "关闭"};
inline constexpr Words BACK_TO_TITLE{"Back to title", "返回主页"};
inline constexpr Words TAP_TO_START{"Tap to start", "点击开始"};
inline constexpr Words LOADING{"Loading...", "加载中…"};
inline constexpr Words MORE_GAMES{"More games", "更多游戏"};
inline constexpr Words COINS{"Coins", "金币"};
inline constexpr Words WATCH_AD{"Watch an ad for a reward", "观看广告领取奖励"};
inline constexpr Words NO_THANKS{"No thanks", "不用了"};
inline constexpr Words LEVEL_COMPLETE{"Level complete!", "过关！"};
inline constexpr Words LEVEL_FAILED{"Level failed", "失败了"};
inline constexpr Words MORE_TIME{"More time", "更多时间"};
inline constexpr Words EXTRAS{"Extras", "画廊"};
inline constexpr Words TOY_BOX{"Toy box", "玩具箱"};
// The gym background is painted without this word, so one background serves both languages.
inline constexpr Words GYM{"GYM", "健身房"};

}  // namespace texts
}  // namespace assetgen
