// Consent gathering and the start of the advertising SDK, against the fake consent and
// advertising SDKs: the four consent flows, the partners' values, the start made at most once,
// and the privacy button that follows the privacy-options requirement.

#include <gtest/gtest.h>

#include <string>

#include "AdsTestFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/ui/Button.h"

namespace gametest {
namespace {

using engine::FakeAnswer;
using engine::PrivacyOptionsRequirement;

// Each test sets the answers of the fake SDKs first, then calls Init on a service and lets frames
// pass so that delayed answers arrive, and last reads the fakes' call logs, the captured log or
// the button. Order matters: an answer set after the call it is meant for may come too late. The
// logs keep growing through a test, so the loops that build a fresh service compare with counts
// taken before Init, or clear the log.
class AdsConsentTest : public AdsTestFixture {
 protected:
  // Counts the requests to start, whether or not the SDK then reports a status, so a failed start
  // counts too.
  std::size_t Starts() const { return ads.Calls().Count("ads", "Initialize"); }
  std::size_t Forms() const {
    return consent.Calls().Count("consent", "LoadAndShowConsentFormIfRequired");
  }
};

TEST_F(AdsConsentTest, ReturningUserStartsTheSdkBeforeTheUpdateAnswersAndOnlyOnce) {
  consent.canRequestAds = true;
  consent.updateAnswer = FakeAnswer::Ok(3);
  manager.Init(true);
  EXPECT_EQ(Starts(), 1u) << "started from Init, before the update";
  // Three states: false while a start is under way, true once it is answered, and no value after a
  // start that gave no status.
  EXPECT_EQ(manager.isInitialized(), std::optional<bool>(false));
  Frames(6);
  EXPECT_EQ(Starts(), 1u) << "the update's answer finds the start already made";
  EXPECT_EQ(Forms(), 0u);
  EXPECT_EQ(manager.isInitialized(), std::optional<bool>(true));
}

TEST_F(AdsConsentTest, RegionNeedingConsentShowsTheFormAndStartsWhateverTheUserChose) {
  for (bool agreed : {true, false}) {
    SCOPED_TRACE(agreed ? "agreed" : "refused");
    // A new service for each pass, because one that has started the SDK would not start it again.
    // The fakes are shared, so the second pass begins with one start already counted.
    game::AdsManager fresh(world.Engine());
    consent.canRequestAds = false;
    consent.canRequestAdsAfterUpdate = false;
    consent.privacyOptionsAfterUpdate = PrivacyOptionsRequirement::Required;
    consent.canRequestAdsAfterForm = agreed;
    consent.formAnswer = FakeAnswer::Ok(2);
    const std::size_t startsBefore = Starts();
    const std::size_t formsBefore = Forms();
    fresh.Init(true);
    // One frame brings the update's answer and opens the form, whose own answer is still due. The
    // later three frames deliver it: starts go 0, 0, 1 in the first pass and 1, 1, 2 in the
    // second.
    Frames(1);
    EXPECT_EQ(Forms(), formsBefore + 1);
    EXPECT_EQ(Starts(), startsBefore) << "no start while the form is open";
    Frames(3);
    EXPECT_EQ(Starts(), startsBefore + 1);
  }
}

TEST_F(AdsConsentTest, ConsentErrorsAreLoggedAndTheSdkStartsAnyway) {
  struct Case {
    const char* name;
    FakeAnswer update;
    FakeAnswer form;
    const char* logged;
    // Forms expected on top of the count before Init: 0 when the update fails, since the form is
    // then not reached, and 1 when the form itself fails.
    std::size_t forms;
  };
  const Case cases[] = {
      {"update fails", FakeAnswer::Fail("no network"), FakeAnswer::Ok(),
       "consent update error: no network", 0},
      {"form fails", FakeAnswer::Ok(), FakeAnswer::Fail("form broke"),
       "consent form error: form broke", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    game::AdsManager fresh(world.Engine());
    consent.canRequestAds = false;
    consent.updateAnswer = c.update;
    consent.formAnswer = c.form;
    const std::size_t startsBefore = Starts();
    const std::size_t formsBefore = Forms();
    fresh.Init(false);
    Frames(3);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_EQ(Forms(), formsBefore + c.forms);
    EXPECT_EQ(Starts(), startsBefore + 1);
  }
}

TEST_F(AdsConsentTest, UpdateRequestCarriesTheTestDevicesAndNoDebugGeography) {
  manager.Init(true);
  // Must stop the test here, as the next line dereferences the optional; the size check below
  // guards the indexing in the same way.
  ASSERT_TRUE(consent.LastParameters().has_value());
  const engine::ConsentRequestParameters& p = *consent.LastParameters();
  EXPECT_FALSE(p.tagForUnderAgeOfConsent);
  EXPECT_EQ(p.debugSettings.debugGeography, engine::DebugGeography::Disabled);
  ASSERT_EQ(p.debugSettings.testDeviceHashedIds.size(), 2u);
  EXPECT_EQ(p.debugSettings.testDeviceHashedIds[0], "SIMULATOR");
  // The second id is checked for its shape, not its value: 15 characters, all decimal digits.
  const std::string device = p.debugSettings.testDeviceHashedIds[1];
  EXPECT_EQ(device.size(), 15u);
  EXPECT_EQ(device.find_first_not_of("0123456789"), std::string::npos);
}

TEST_F(AdsConsentTest, PartnersHearTheAuthorisationBeforeTheSdkStarts) {
  struct Case {
    bool auth;
    const char* consentValue;
    const char* available;
    const char* gdpr;
  };
  for (const Case& c : {Case{true, "true", "true", "1"}, Case{false, "false", "false", "0"}}) {
    SCOPED_TRACE(c.auth ? "Init(true)" : "Init(false)");
    game::AdsManager fresh(world.Engine());
    // The checks below use absolute counts. Without the clearing, the second pass would find two
    // starts instead of one.
    ads.Calls().Clear();
    consent.canRequestAds = true;
    // With ads already allowed, the start happens inside Init, so the values can be read without
    // running a frame.
    fresh.Init(c.auth);
    // Some values follow the argument of Init and come from the case; the literal ones, such as
    // the do-not-sell flags and both of D's, are the same in both passes.
    const auto& v = ads.Recorded();
    EXPECT_EQ(v.Value("A.hasUserConsent"), c.consentValue);
    EXPECT_EQ(v.Value("A.doNotSell"), "true");
    EXPECT_EQ(v.Value("B.consent"), c.consentValue);
    EXPECT_EQ(v.Value("B.metaData.do_not_sell"), "true");
    EXPECT_EQ(v.Value("C.metaData.gdpr.consent"), c.consentValue);
    EXPECT_EQ(v.Value("C.metaData.privacy.consent"), c.consentValue);
    EXPECT_EQ(v.Value("D.dataUse.GDPR"), "nonBehavioral");
    EXPECT_EQ(v.Value("D.dataUse.CCPA"), "optInSale");
    EXPECT_EQ(v.Value("E.gdprStatus"), c.consentValue);
    EXPECT_EQ(v.Value("E.gdprVersion"), "v1.0.0");
    EXPECT_EQ(v.Value("E.ccpaStatus"), "true");
    EXPECT_EQ(v.Value("F.gdpr_consent_available"), c.available);
    EXPECT_EQ(v.Value("F.gdpr"), c.gdpr);
    // All eleven calls come before the start.
    const auto& calls = ads.Calls().Calls();
    ASSERT_FALSE(calls.empty());
    std::size_t partnerCalls = 0;
    for (const auto& call : calls) {
      if (call.name.rfind("Partner", 0) == 0)
        ++partnerCalls;
      // Stopping at the start leaves any later partner call uncounted, so one made too late brings
      // the total below 11.
      if (call.name == "Initialize")
        break;
    }
    EXPECT_EQ(partnerCalls, 11u);
    EXPECT_EQ(ads.Calls().Count("ads", "Initialize"), 1u);
  }
}

TEST_F(AdsConsentTest, TheSdkStartsAtMostOnceUnlessAStartGaveNoStatus) {
  consent.canRequestAds = true;
  ads.initAnswer = FakeAnswer::Fail();
  manager.Init(true);
  Frames(3);
  EXPECT_FALSE(manager.isInitialized().has_value());
  // A start without a status may be made again, by the next Init.
  ads.initAnswer = FakeAnswer::Ok();
  manager.Init(true);
  Frames(3);
  EXPECT_EQ(manager.isInitialized(), std::optional<bool>(true));
  // The baseline for the third Init. It holds at least the start without a status and its repeat.
  const std::size_t starts = Starts();
  EXPECT_GE(starts, 2u);
  manager.Init(true);
  Frames(3);
  EXPECT_EQ(Starts(), starts) << "a started SDK is never started again";
}

TEST_F(AdsConsentTest, StartLogsEveryAdapterAndRequestsTheFirstAppOpenAd) {
  engine::LogCapture log;
  // Set before StartAds, since the states are logged when the start is answered. One adapter of
  // each state covers both wordings.
  ads.adapters = {{"partner.A", engine::AdapterState::Ready},
                  {"partner.B", engine::AdapterState::NotReady}};
  StartAds();
  EXPECT_TRUE(log.Contains("Adapter: partner.A is initialized."));
  EXPECT_TRUE(log.Contains("Adapter: partner.B not ready."));
  EXPECT_EQ(ads.LoadCount(engine::AdFormat::AppOpen), 1);
  EXPECT_EQ(manager.sad()->PlacementId(), game::AdsManager::sadPlacementId);
}

TEST_F(AdsConsentTest, PrivacyButtonIsEnabledOnlyWhilePrivacyOptionsAreRequired) {
  engine::Button* button = nullptr;
  world.LoadScene("Settings", [&button](engine::Scene& scene) {
    button = &scene.CreateObject("ButtonPrivacy").AddComponent<engine::Button>();
  });
  ASSERT_NE(button, nullptr);

  consent.privacyOptions = PrivacyOptionsRequirement::Required;
  button->interactable = true;
  manager.SetPrivacyButton(button);
  EXPECT_TRUE(button->interactable) << "registration refreshes it at once";

  struct Case {
    PrivacyOptionsRequirement afterUpdate;
    bool enabled;
  };
  // The button enters enabled, so the first case must switch it off, the second must leave it off
  // and the third must switch it on again.
  for (const Case& c : {Case{PrivacyOptionsRequirement::NotRequired, false},
                        Case{PrivacyOptionsRequirement::Unknown, false},
                        Case{PrivacyOptionsRequirement::Required, true}}) {
    consent.privacyOptionsAfterUpdate = c.afterUpdate;
    consent.canRequestAds = false;
    // The same service is initialised again in each pass: even with the SDK started, Init requests
    // a consent update, and its answer refreshes the button.
    manager.Init(true);
    Frames(3);
    EXPECT_EQ(button->interactable, c.enabled);
  }

  // The privacy form and a reset refresh it too.
  consent.privacyOptions = PrivacyOptionsRequirement::NotRequired;
  // The fake's requirement has already changed, but the button keeps its old state until the
  // form's answer arrives a frame later.
  manager.ShowPrivacyOptionsForm();
  EXPECT_TRUE(button->interactable);
  Frames(1);
  EXPECT_FALSE(button->interactable);
  consent.privacyOptions = PrivacyOptionsRequirement::Required;
  // Unlike the form, a reset refreshes the button within the call. The requirement was set to
  // Required just before, so a disabled button shows that the reset cleared it.
  manager.ResetConsentInformation();
  EXPECT_FALSE(button->interactable) << "a reset forgets the requirement";
  EXPECT_EQ(consent.Calls().Count("consent", "Reset"), 1u);
}

TEST_F(AdsConsentTest, PrivacyButtonStartsDisabledAndAGoneButtonIsSkipped) {
  engine::SceneObject* object = nullptr;
  world.LoadScene("Settings", [&object](engine::Scene& scene) {
    object = &scene.CreateObject("ButtonPrivacy");
    object->AddComponent<engine::Button>();
  });
  auto* button = object->GetComponent<engine::Button>();
  manager.SetPrivacyButton(button);
  EXPECT_FALSE(button->interactable) << "unknown requirement: disabled";

  // After the next frame the local button pointer dangles and must not be used; the service has to
  // notice by itself that the button is gone and return null.
  object->Destroy();
  Frames(1);
  EXPECT_EQ(manager.privacyButton(), nullptr);
  // Required is the answer that would enable a live button, so this takes the path that would
  // write to it.
  consent.privacyOptionsAfterUpdate = PrivacyOptionsRequirement::Required;
  manager.Init(true);
  Frames(3);  // The update answer refreshes a button that is gone: nothing happens.
  manager.ShowPrivacyOptionsForm();
  Frames(1);
}

TEST_F(AdsConsentTest, PrivacyFormErrorIsLoggedAndOnlyRefreshesTheButton) {
  engine::LogCapture log;
  consent.privacyFormAnswer = FakeAnswer::Fail("dismissed badly");
  manager.ShowPrivacyOptionsForm();
  Frames(1);
  EXPECT_TRUE(log.Contains("privacy options form error: dismissed badly"));
  // Unlike an error of the consent form during Init, an error here does not lead to a start.
  EXPECT_EQ(Starts(), 0u);
}

}  // namespace
}  // namespace gametest
