#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "../support/TestWorld.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/SpriteLangeAdapter.h"
#include "game/localisation/TextLangeAdapter.h"
#include "game/localisation/UILangeAdapter.h"
#include "game/scenekit/SceneAssets.h"
#include "game/shell/App.h"

namespace gametest {
namespace {

using game::App;
using Languages = game::App::Languages;

// A case's name from a language code: letters and digits kept, every other character an
// underscore; the empty code is "Empty".
std::string CaseName(const std::string& code) {
  std::string name = code.empty() ? "Empty" : code;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  }
  return name;
}

struct CodeCase {
  const char* code;
  bool chinese;
};

class LanguageCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(LanguageCodes, ChineseInAnyScriptOrLocaleFormIsChineseAndAnythingElseIsNot) {
  EXPECT_EQ(App::IsChineseLanguageCode(GetParam().code), GetParam().chinese);
}

INSTANTIATE_TEST_SUITE_P(Table, LanguageCodes,
                         ::testing::Values(CodeCase{"zh", true}, CodeCase{"zh-Hans", true},
                                           CodeCase{"zh-Hant", true}, CodeCase{"zh_CN.UTF-8", true},
                                           CodeCase{"zh_TW", true}, CodeCase{"ZH-hans-CN", true},
                                           CodeCase{"zh.UTF-8", true}, CodeCase{"en", false},
                                           CodeCase{"en_US.UTF-8", false}, CodeCase{"ja", false},
                                           CodeCase{"ko-KR", false}, CodeCase{"", false},
                                           CodeCase{"C", false}, CodeCase{"zhx", false},
                                           CodeCase{"z", false}),
                         [](const auto& info) { return CaseName(info.param.code); });

// An App alone in a scene, the way the start-up scene makes it, on a device of a given language.
class Localisation : public ::testing::Test {
 protected:
  // The device language is set first because the App is created during the load that follows. The
  // returned reference belongs to the scene, so it lasts only as long as that scene does.
  App& StartApp(const std::string& deviceLanguage, Languages sceneValue = Languages::AUTO) {
    world.Engine().Find<engine::Device>()->SetLanguage(deviceLanguage);
    App* made = nullptr;
    world.LoadScene("AppOnly", [&](engine::Scene& scene) {
      made = &scene.CreateObject("App").AddComponent<App>();
      made->m_language = sceneValue;
      if (extra)
        extra(scene);
    });
    return *made;
  }

  TestWorld world;
  // Empty by default, in which case the scene holds the App alone. StartApp runs it before
  // returning, so captured locals of a test need to live only until then.
  std::function<void(engine::Scene&)> extra;
};

struct ChoiceCase {
  const char* device;
  Languages scene;
  Languages chosen;
};

class LanguageChoice : public Localisation, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LanguageChoice, DeviceLanguageDecidesOnlyWhenTheSceneSaysAuto) {
  App& app = StartApp(GetParam().device, GetParam().scene);
  EXPECT_EQ(app.Language(), GetParam().chosen);
  // GetStrWithLange is static and takes no App, so it is asked only after StartApp has made one.
  EXPECT_EQ(App::GetStrWithLange("中文", "English"),
            GetParam().chosen == Languages::CN ? "中文" : "English");
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageChoice,
                         ::testing::Values(ChoiceCase{"zh-Hant", Languages::AUTO, Languages::CN},
                                           ChoiceCase{"zh-Hans", Languages::AUTO, Languages::CN},
                                           ChoiceCase{"ja", Languages::AUTO, Languages::EN},
                                           ChoiceCase{"", Languages::AUTO, Languages::EN},
                                           ChoiceCase{"zh_CN.UTF-8", Languages::EN, Languages::EN},
                                           ChoiceCase{"en", Languages::CN, Languages::CN}),
                         [](const auto& info) {
                           const auto scene = info.param.scene;
                           return CaseName(info.param.device) + "Scene" +
                                  (scene == Languages::AUTO ? "Auto"
                                   : scene == Languages::CN ? "Cn"
                                                            : "En");
                         });

// A text element with an adapter, shown in a scene with the App.
class TextAdapter : public Localisation {
 protected:
  // Creates the Text before the adapter on the same object and lets fill set the adapter's strings
  // while the scene is still being built, so they are in place before the first text is checked.
  game::TextLangeAdapter& Make(const std::string& deviceLanguage,
                               std::function<void(game::TextLangeAdapter&)> fill) {
    // The lambda stays in extra after Make returns, so fill is captured by copy. The reference
    // capture covers just the fixture's own members, which outlive it.
    extra = [&, fill](engine::Scene& scene) {
      engine::SceneObject& object = scene.CreateObject("Label");
      object.AddComponent<engine::Text>("scene text");
      adapter = &object.AddComponent<game::TextLangeAdapter>();
      fill(*adapter);
    };
    StartApp(deviceLanguage);
    return *adapter;
  }
  // No frame runs between the two calls or afterwards, so the tests that use this expect the
  // adapter to write its text during the activation itself.
  void Reactivate() {
    adapter->Object().SetActive(false);
    adapter->Object().SetActive(true);
  }
  game::TextLangeAdapter* adapter = nullptr;
};

TEST_F(TextAdapter, SingleTextsFollowTheLanguage) {
  auto fill = [](game::TextLangeAdapter& a) {
    a.m_cnString = "音效";
    a.m_enString = "Sound";
  };
  EXPECT_EQ(Make("zh", fill).text(), "音效");
}

TEST_F(TextAdapter, SingleEnglishTextOnAnEnglishDevice) {
  auto fill = [](game::TextLangeAdapter& a) {
    a.m_cnString = "音效";
    a.m_enString = "Sound";
  };
  EXPECT_EQ(Make("en", fill).text(), "Sound");
}

TEST_F(TextAdapter, EmptyTextsUseTheListAtTheLastIndexAgainOnEveryActivation) {
  game::TextLangeAdapter& a = Make("zh-Hans", [](game::TextLangeAdapter& a) {
    a.m_cnStrings = {"一", "二", "三"};
    a.m_enStrings = {"one", "two", "three"};
  });
  EXPECT_EQ(a.text(), "一");
  EXPECT_EQ(a.index(), 0);
  a.GotoFrame(2);
  EXPECT_EQ(a.text(), "三");
  // Something else writes the text; the next activation puts the chosen text back.
  a.GetComponent<engine::Text>()->text = "other";
  Reactivate();
  // The index chosen by GotoFrame(2) survives the deactivation, so the third text returns rather
  // than the first.
  EXPECT_EQ(a.text(), "三");
  EXPECT_EQ(a.index(), 2);
}

TEST_F(TextAdapter, IndicesOutsideTheListOnlyRecordTheIndex) {
  game::TextLangeAdapter& a = Make("en", [](game::TextLangeAdapter& a) {
    a.m_cnStrings = {"一", "二", "三"};
    a.m_enStrings = {"one", "two", "three"};
  });
  a.GotoFrame(1);
  // With three texts, 3 is the first index past the end. The text stays at "two" from
  // GotoFrame(1), but index() reports the rejected value, so it can't be used to subscript a list
  // without a range check.
  for (int bad : {3, -1, 100}) {
    SCOPED_TRACE(bad);
    a.GotoFrame(bad);
    EXPECT_EQ(a.text(), "two");
    EXPECT_EQ(a.index(), bad);
  }
}

TEST_F(TextAdapter, TheListsOfEachLanguageAreTheirOwn) {
  // Only English texts: a Chinese device keeps the scene text rather than showing English.
  game::TextLangeAdapter& a = Make("zh", [](game::TextLangeAdapter& a) {
    a.m_enStrings = {"one", "two"};
  });
  EXPECT_EQ(a.text(), "scene text");
  // Index 1 is valid in the English list but lies outside the empty Chinese one, and the range is
  // judged by the list of the current language.
  a.GotoFrame(1);
  EXPECT_EQ(a.text(), "scene text");
}

TEST_F(TextAdapter, AnElementWithoutATextIsLeftAloneSafely) {
  // Make would add a Text, so this test fills extra itself. Without one, text() gives an empty
  // string while the index is still kept.
  extra = [&](engine::Scene& scene) {
    adapter = &scene.CreateObject("Bare").AddComponent<game::TextLangeAdapter>();
    adapter->m_enStrings = {"one"};
  };
  StartApp("en");
  adapter->GotoFrame(0);
  EXPECT_EQ(adapter->text(), "");
  EXPECT_EQ(adapter->index(), 0);
}

class PictureAdapters : public Localisation, public ::testing::WithParamInterface<const char*> {};

TEST_P(PictureAdapters, ShowTheLanguageFrame) {
  const bool chinese = App::IsChineseLanguageCode(GetParam());
  game::UILangeAdapter* picture = nullptr;
  game::SpriteLangeAdapter* sprite = nullptr;
  extra = [&](engine::Scene& scene) {
    game::SceneAssets& assets = game::SceneAssets::Of(scene.GetEngine());
    engine::SceneObject& ui = scene.CreateObject("Picture");
    ui.AddComponent<engine::Image>();
    picture = &ui.AddComponent<game::UILangeAdapter>();
    // The order matters: frame 0 is English and frame 1 Chinese, which is what the expected frame
    // numbers below rely on.
    picture->m_sprites = {assets.Sprite("ui/plate_best_en.png"),
                          assets.Sprite("ui/plate_best_cn.png")};
    // This local name hides the fixture's world inside the lambda.
    engine::SceneObject& world = scene.CreateObject("Sprite");
    sprite = &world.AddComponent<game::SpriteLangeAdapter>();
    sprite->m_textureAtlas = assets.Texture("sprites/lang/tip0.png");
    sprite->m_atlasJsonPath = "sprites/lang/tip0.json";
  };
  StartApp(GetParam());
  world.Frames(3);
  ASSERT_EQ(picture->TotalFrames(), 2);
  EXPECT_EQ(picture->CurFrame(), chinese ? 1 : 0);
  EXPECT_EQ(picture->GetComponent<engine::Image>()->sprite, picture->m_sprites[chinese ? 1 : 0]);
  ASSERT_EQ(sprite->totalFrame(), 2);
  EXPECT_EQ(sprite->curFrame(), chinese ? 1 : 0);
  EXPECT_FALSE(sprite->isLoop);
  world.Frames(30);
  EXPECT_EQ(sprite->curFrame(), chinese ? 1 : 0) << "a still frame, not an animation";
}

TEST_P(PictureAdapters, AStemDecodesTheLanguageShownOnlyAndOnlyOnceShown) {
  const bool chinese = App::IsChineseLanguageCode(GetParam());
  game::UILangeAdapter* shown = nullptr;
  game::UILangeAdapter* hidden = nullptr;
  extra = [&](engine::Scene& scene) {
    // The loop walks the addresses of the two local pointers, so comparing with &shown tells which
    // adapter is being built and the assignment fills the matching local.
    for (auto* adapter : {&shown, &hidden}) {
      engine::SceneObject& ui = scene.CreateObject(adapter == &shown ? "Shown" : "Hidden");
      ui.AddComponent<engine::Image>();
      *adapter = &ui.AddComponent<game::UILangeAdapter>();
      (*adapter)->m_pictureStem = adapter == &shown ? "ui/plate_best" : "ui/panel_failed";
      // The second object is switched off before the builder returns, so its picture must not
      // appear in the decodes checked below.
      ui.SetActive(adapter == &shown);
    }
  };
  game::SceneAssets& assets = game::SceneAssets::Of(world.Engine());
  App& app = StartApp(GetParam());
  world.Frames(1);
  const std::string picture = chinese ? "ui/plate_best_cn.png" : "ui/plate_best_en.png";
  EXPECT_EQ(game::UILangeAdapter::PictureFor("ui/plate_best"), picture);
  EXPECT_EQ(assets.TakeFrameLoopDecodes(), std::vector<std::string>{picture})
      << "neither the other language nor the hidden picture";
  const auto* image = shown->GetComponent<engine::Image>();
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->sprite->GetTexture()->name, picture);
  EXPECT_EQ(shown->CurFrame(), chinese ? 1 : 0);

  // The language changes: the next activation takes the other picture.
  app.SetLanguage(chinese ? Languages::EN : Languages::CN);
  // The activation is what applies the new language here; no frame is run before the picture is
  // read again.
  shown->Object().SetActive(false);
  shown->Object().SetActive(true);
  EXPECT_EQ(image->sprite->GetTexture()->name,
            chinese ? "ui/plate_best_en.png" : "ui/plate_best_cn.png");
  // The hidden picture gets its sprite on its first activation, again without a frame in between.
  hidden->Object().SetActive(true);
  ASSERT_NE(hidden->GetComponent<engine::Image>()->sprite, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, PictureAdapters, ::testing::Values("en", "zh-Hans", "ja"),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "zh-Hans" becomes "zhHans".
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace gametest
