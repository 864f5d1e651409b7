// The menu scene's one controller: the main panel and the selection view, the exit and privacy
// dialogs, the store links, and loading the gameplay scene behind the loading bar or after a delay.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/ui/text.h"

namespace ws {

class LoadOperation;

class MainMenuScript_B : public Component {
  public:
    static void reflect(TypeBuilder<MainMenuScript_B>& t);

    static Ref<MainMenuScript_B> instance;
    static bool adsalternative;  // reserved
    static int32_t index;        // the player body written to "Selection"; nothing changes it

    Ref<Text> loadingText;        // the bar's percentage label
    bool yesLoadLevel = false;    // reserved
    Ref<SceneObject> loadingBar;  // its Image's fill amount is the bar
    Ref<SceneObject> loading;     // the loading panel; may be absent
    Ref<SceneObject> ExitPanel;
    Ref<SceneObject> MainMenuPanel;
    Ref<SceneObject> LevelSelection;  // cards, level lists and the rifle shop
    Ref<SceneObject> PrivacySubPanel;
    Ref<SceneObject> Playbtn, RateBtn, Morebtn, ExitBtn, PrivacyBtn;
    // Decorations: entry 2 belongs to the selection view, the others to the main view.
    std::vector<Ref<SceneObject>> live;
    std::string rateAddress;       // the game's page in the store
    std::string moreGamesAddress;  // the maker's page in the store

    void onCreate() override;

    void OnPlayButtonClicked();
    void OnBackToMain();
    void ChangePlayer();
    void SelectBtton();
    void Back();
    void OnOkay();
    void OnExit();
    void OnClickYes();
    void OnClickNo();
    void OnRateButtonClicked();
    void OnMoreButtonClicked();
    void OnClickPrivacy();
    void OnClickCross();
    void OnClickContinue();
    void OnClickNewGame();
    void OnClickRange();  // the practice range
    void OnReset();
    void LoadTheScene();
    void startScene();
    // Starts the level behind the loading bar; the level lists' Start_Game calls it.
    void OnOK();
    Sequence GamePlay_Scene();

  private:
    Sequence loadWithBar();
    void showLive(bool mainView);
    void setMainButtons(bool on);
    std::shared_ptr<LoadOperation> load_;
};

}  // namespace ws
