#pragma once
// Assets: the generators, one per family of files. Each writes its files through the Output and
// depends on nothing another one makes, so they run side by side on worker threads.

#include "tools/assetgen/Output.h"

namespace assetgen {

// Characters (sprites/): the runner, its leap into hiding and the boss.
void GenerateRunner(Output& output);
void GenerateRunnerFly(Output& output);
void GenerateBoss(Output& output);
// The two players (sprites/): basketball and muscle training, with their separate parts.
void GenerateBasketballPlayer(Output& output);
void GenerateMusclePlayer(Output& output);
// World pictures with text, English frame 0 and Chinese frame 1 (sprites/lang/).
void GenerateLanguageSprites(Output& output);
// Street, houses, backgrounds, hiding places, escape obstacles, signs and the ball (props/).
void GenerateStreet(Output& output);
void GenerateBackgrounds(Output& output);
void GenerateSpyOnObstacles(Output& output);
void GenerateEscapeObstacles(Output& output);
void GenerateSmallProps(Output& output);
// Interface pictures (ui/).
void GenerateTitleScreen(Output& output);
void GenerateButtons(Output& output);
void GeneratePanels(Output& output);
void GenerateTips(Output& output);
void GenerateRewardPieces(Output& output);
void GenerateToyBox(Output& output);
// The fifteen game sounds (sounds/).
void GenerateSounds(Output& output);
// The music: the title's track and the levels' (sounds/music_*.wav), seamless loops, each with
// its OGG Vorbis copy (sounds/music_*.ogg) for the page.
void GenerateMusic(Output& output);
// The demo cross-promotion catalogue (catalogue/app/): icons, catalogue files, videos.
void GenerateCatalogueIcons(Output& output);
// The application icon in the icon theme's sizes (icons/SIZE.png), installed as the desktop
// entry's icon.
void GenerateAppIcons(Output& output);
void GenerateCatalogueVideo(Output& output, int game);
void GenerateCatalogueJson(Output& output);
inline constexpr int CATALOGUE_VIDEO_COUNT = 3;
// The review picture of every generated image, made after all others (contact-sheet.png).
void GenerateContactSheet(Output& output);

}  // namespace assetgen
