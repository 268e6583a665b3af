#pragma once
// AssetNames: the path of every generated picture, sheet and sound the scenes and screens are
// built from, named once so that a renamed file is one edit here and a test (SceneLoadTest) finds
// any name the assets folder lacks. Paths are relative to the assets folder, as the generator
// writes them.

namespace game::asset {

// Interface pictures (ui/). A name ending in _PAIR is the stem of an English and a Chinese
// picture (stem + "_en.png", stem + "_cn.png"), chosen by the language; a _PREFIX, completed
// with a number, gives such a stem.
inline constexpr char UI_AD_LOADING[] = "ui/ad_loading.png";
inline constexpr char UI_ARROW_LEFT[] = "ui/arrow_left.png";
inline constexpr char UI_ARROW_RIGHT[] = "ui/arrow_right.png";
inline constexpr char UI_BUTTON_BACK[] = "ui/button_back.png";
inline constexpr char UI_BUTTON_CLOSE[] = "ui/button_close.png";
inline constexpr char UI_BUTTON_LEADERBOARD[] = "ui/button_leaderboard.png";
inline constexpr char UI_BUTTON_MUSIC_OFF[] = "ui/button_music_off.png";
inline constexpr char UI_BUTTON_MUSIC_ON[] = "ui/button_music_on.png";
inline constexpr char UI_BUTTON_NEXT[] = "ui/button_next.png";
inline constexpr char UI_BUTTON_NO_THANKS_CN[] = "ui/button_no_thanks_cn.png";
inline constexpr char UI_BUTTON_NO_THANKS_EN[] = "ui/button_no_thanks_en.png";
inline constexpr char UI_BUTTON_PRIMARY[] = "ui/button_primary.png";
inline constexpr char UI_BUTTON_PRIVACY_PAIR[] = "ui/button_privacy";
inline constexpr char UI_BUTTON_REPLAY[] = "ui/button_replay.png";
inline constexpr char UI_BUTTON_REWARD_PAIR[] = "ui/button_reward";
inline constexpr char UI_BUTTON_SECONDARY[] = "ui/button_secondary.png";
inline constexpr char UI_BUTTON_SETTINGS[] = "ui/button_settings.png";
inline constexpr char UI_BUTTON_SOUND_OFF[] = "ui/button_sound_off.png";
inline constexpr char UI_BUTTON_SOUND_ON[] = "ui/button_sound_on.png";
inline constexpr char UI_CARD_GAME_PREFIX[] = "ui/card_game";
inline constexpr char UI_COIN[] = "ui/coin.png";
inline constexpr char UI_COIN_LARGE[] = "ui/coin_large.png";
inline constexpr char UI_COIN_CHEST[] = "ui/coin_chest.png";
inline constexpr char UI_COIN_CHEST_ADD[] = "ui/coin_chest_add.png";
inline constexpr char UI_COIN_CHEST_LARGE[] = "ui/coin_chest_large.png";
inline constexpr char UI_END_LOSE[] = "ui/end_lose.png";
inline constexpr char UI_END_WIN[] = "ui/end_win.png";
inline constexpr char UI_LABEL_BACK_MENU_PAIR[] = "ui/label_back_menu";
inline constexpr char UI_LABEL_LOADING_CN[] = "ui/label_loading_cn.png";
inline constexpr char UI_LABEL_LOADING_EN[] = "ui/label_loading_en.png";
inline constexpr char UI_LABEL_MORE_GAMES_PAIR[] = "ui/label_more_games";
inline constexpr char UI_LABEL_NEXT_ESCAPE_PAIR[] = "ui/label_next_escape";
inline constexpr char UI_LABEL_NEXT_SPYON_PAIR[] = "ui/label_next_spyon";
inline constexpr char UI_LABEL_TAP_TO_START_PAIR[] = "ui/label_tap_to_start";
inline constexpr char UI_LOADING_FILL[] = "ui/loading_fill.png";
inline constexpr char UI_LOADING_FRAME[] = "ui/loading_frame.png";
inline constexpr char UI_MARK_NEW_BEST_PAIR[] = "ui/mark_new_best";
inline constexpr char UI_MULTIPLIER_ARROW[] = "ui/multiplier_arrow.png";
inline constexpr char UI_MULTIPLIER_BAR[] = "ui/multiplier_bar.png";
inline constexpr char UI_PANEL_BOARD[] = "ui/panel_board.png";
inline constexpr char UI_PANEL_CARD[] = "ui/panel_card.png";
inline constexpr char UI_PANEL_COINS_PAIR[] = "ui/panel_coins";
inline constexpr char UI_PANEL_FAILED_PAIR[] = "ui/panel_failed";
inline constexpr char UI_PANEL_MORE_GAMES_PAIR[] = "ui/panel_more_games";
inline constexpr char UI_PANEL_SETTINGS_PAIR[] = "ui/panel_settings";
inline constexpr char UI_PANEL_TIME_PAIR[] = "ui/panel_time";
inline constexpr char UI_PLATE_BEST_PAIR[] = "ui/plate_best";
inline constexpr char UI_PLATE_SCORE_PAIR[] = "ui/plate_score";
inline constexpr char UI_SCORE_PLATE[] = "ui/score_plate.png";
// The pictures lie in a folder of their own below ui/, and the number follows "tip" directly: tip
// 3 in Chinese is "ui/tips/tip3_cn.png".
inline constexpr char UI_TIP_PREFIX[] = "ui/tips/tip";
inline constexpr char UI_TITLE_BG[] = "ui/title_bg.png";
inline constexpr char UI_TITLE_LEVEL_COMPLETE_PAIR[] = "ui/title_level_complete";
inline constexpr char UI_TITLE_LEVEL_FAILED_PAIR[] = "ui/title_level_failed";
inline constexpr char UI_TITLE_LOGO_PAIR[] = "ui/title_logo";

// Sprite sheets (sprites/): a _SHEET is the stem that the picture and its atlas
// description (_ATLAS) share; the others are single pictures.
inline constexpr char SPRITE_BASKETBALL_ARM_SHEET[] = "sprites/basketball_arm";
// SceneAssets::Sheet adds both endings itself: from this stem it reads
// "sprites/basketball_palm.png" and "sprites/basketball_palm.json". The two files must therefore
// keep the same name and folder, and a stem must not carry an extension.
inline constexpr char SPRITE_BASKETBALL_PALM_SHEET[] = "sprites/basketball_palm";
inline constexpr char SPRITE_BASKETBALL_PLAYER_SHEET[] = "sprites/basketball_player";
// The same path that Sheet builds from SPRITE_BOSS_SHEET by adding ".json". If the sheet is
// renamed, both constants have to change together, or the two would point at different
// descriptions.
inline constexpr char SPRITE_BOSS_ATLAS[] = "sprites/boss.json";
inline constexpr char SPRITE_BOSS_SHEET[] = "sprites/boss";
inline constexpr char SPRITE_DUMBBELL_BAR[] = "sprites/dumbbell_bar.png";
inline constexpr char SPRITE_DUMBBELL_BAR_FALLEN[] = "sprites/dumbbell_bar_fallen.png";
inline constexpr char SPRITE_DUMBBELL_DISC[] = "sprites/dumbbell_disc.png";
inline constexpr char SPRITE_MUSCLE_ARM_SHEET[] = "sprites/muscle_arm";
// A whole picture path although it has an atlas, so it is not a stem for SceneAssets::Sheet, which
// would look for "sprites/lang/gym_sign.png.png". The description is named separately in the next
// constant.
inline constexpr char SPRITE_GYM_SIGN[] = "sprites/lang/gym_sign.png";
inline constexpr char SPRITE_GYM_SIGN_ATLAS[] = "sprites/lang/gym_sign.json";
inline constexpr char SPRITE_MUSCLE_ARROW_SHEET[] = "sprites/muscle_arrow";
inline constexpr char SPRITE_MUSCLE_BULGE[] = "sprites/muscle_bulge.png";
inline constexpr char SPRITE_MUSCLE_FACE_SHEET[] = "sprites/muscle_face";
inline constexpr char SPRITE_MUSCLE_PLAYER_SHEET[] = "sprites/muscle_player";
inline constexpr char SPRITE_RUNNER_ATLAS[] = "sprites/runner.json";
// The flying frames are a sheet of their own with their own description, not part of
// "sprites/runner". The two stems differ only in the ending "_fly", so each atlas must be paired
// with the matching sheet.
inline constexpr char SPRITE_RUNNER_FLY_ATLAS[] = "sprites/runner_fly.json";
inline constexpr char SPRITE_RUNNER_FLY_SHEET[] = "sprites/runner_fly";
inline constexpr char SPRITE_RUNNER_SHEET[] = "sprites/runner";
// Follows the same pattern as the gym sign: a whole picture path, with its atlas named apart.
inline constexpr char SPRITE_TOY_BOX_SIGN[] = "sprites/lang/toy_box_sign.png";
inline constexpr char SPRITE_TOY_BOX_SIGN_ATLAS[] = "sprites/lang/toy_box_sign.json";

// Props and backgrounds (props/). A _PREFIX is completed with a number and the rest of the file
// name (".png", or "_good_init.png" and its siblings for the spy-on looks).
inline constexpr char PROP_BASKETBALL[] = "props/basketball.png";
inline constexpr char PROP_BG_COURT[] = "props/bg_court.png";
inline constexpr char PROP_BG_GYM[] = "props/bg_gym.png";
inline constexpr char PROP_ESCAPE_CENTER_0[] = "props/escape_center_0.png";
inline constexpr char PROP_ESCAPE_CENTER_PREFIX[] = "props/escape_center_";
inline constexpr char PROP_ESCAPE_LOWER_0[] = "props/escape_lower_0.png";
inline constexpr char PROP_ESCAPE_LOWER_1[] = "props/escape_lower_1.png";
inline constexpr char PROP_ESCAPE_LOWER_2[] = "props/escape_lower_2.png";
inline constexpr char PROP_ESCAPE_PREFIX[] = "props/escape_";
inline constexpr char PROP_ESCAPE_UPPER_0[] = "props/escape_upper_0.png";
inline constexpr char PROP_ESCAPE_UPPER_1[] = "props/escape_upper_1.png";
inline constexpr char PROP_ESCAPE_UPPER_2[] = "props/escape_upper_2.png";
inline constexpr char PROP_HAND_POINTER[] = "props/hand_pointer.png";
inline constexpr char PROP_HOUSE_PREFIX[] = "props/house_";
inline constexpr char PROP_SPYON_PREFIX[] = "props/spyon_";
inline constexpr char PROP_STREET[] = "props/street.png";
inline constexpr char PROP_TOY_ROOM[] = "props/toy_room.png";
inline constexpr char PROP_TOY_TRUCK[] = "props/toy_truck.png";
inline constexpr char PROP_TOY_CRATE[] = "props/toy_crate.png";
inline constexpr char PROP_TOY_CRATE_SHADOW[] = "props/toy_crate_shadow.png";
inline constexpr char PROP_TOY_SPARKLE[] = "props/toy_sparkle.png";
// The toy box's chime when the truck is full (not one of the game's named sounds).
inline constexpr char SOUND_TOY_BOX_LOADED[] = "sounds/toy_box_loaded.wav";
inline constexpr char PROP_WARNING_SIGN[] = "props/warning_sign.png";

// Sounds (sounds/).
inline constexpr char SOUND_ATTACK[] = "sounds/attack.wav";
inline constexpr char SOUND_BUTTON_PRESS[] = "sounds/button_press.wav";
inline constexpr char SOUND_CAT[] = "sounds/cat.wav";
inline constexpr char SOUND_DOG[] = "sounds/dog.wav";
inline constexpr char SOUND_DOG_HURT[] = "sounds/dog_hurt.wav";
inline constexpr char SOUND_FAIL[] = "sounds/fail.wav";
inline constexpr char SOUND_FLY[] = "sounds/fly.wav";
inline constexpr char SOUND_JUMP[] = "sounds/jump.wav";
inline constexpr char SOUND_LAUGH[] = "sounds/laugh.wav";
inline constexpr char SOUND_MAN_ANGER[] = "sounds/man_anger.wav";
inline constexpr char SOUND_MAN_HURT[] = "sounds/man_hurt.wav";
inline constexpr char SOUND_MOUSE_DOWN[] = "sounds/mouse_down.wav";
inline constexpr char SOUND_MOUSE_UP[] = "sounds/mouse_up.wav";
inline constexpr char SOUND_MUSIC_LEVEL[] = "sounds/music_level.wav";
inline constexpr char SOUND_MUSIC_TITLE[] = "sounds/music_title.wav";
inline constexpr char SOUND_NEW_BEST[] = "sounds/new_best.wav";
inline constexpr char SOUND_RING[] = "sounds/ring.wav";
inline constexpr char SOUND_WARN[] = "sounds/warn.wav";
inline constexpr char SOUND_WIN[] = "sounds/win.wav";

}  // namespace game::asset
