// The gameplay HUD: one per gameplay scene, on the object tagged "GameController", reached by the
// rest of the game through `instance`.
//
// [SECTION] start: the chosen rifle's models, the objective panel, the kill counter
// [SECTION] results: completion check, success banner, completion, failure, result buttons
// [SECTION] shot score: zone label and score text, hidden 2.5 s of game time later
// [SECTION] pause and resume; closing the scope after a kill
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace ws {

class GamePlay_UI_Handler_B : public Component {
  public:
    static void reflect(TypeBuilder<GamePlay_UI_Handler_B>& t);

    static Ref<GamePlay_UI_Handler_B> instance;

    // [SECTION] result panels
    Ref<SceneObject> successPanel;  // Next, Restart, Home
    Ref<SceneObject> failedPanel;
    Ref<SceneObject> pausedPanel;   // Resume, Restart, Home
    Ref<SceneObject> loadingPanel;  // holds the restart loading bar
    Ref<Image> loadingimage;        // the restart loading bar, fill 0..1
    bool loading = false;           // the restart bar is filling
    Ref<Text> GoodJobText;          // the success banner's text
    Ref<SceneObject> GoodJobPanel;
    std::string story;  // typed into the banner on success
    int i = 0;          // banner characters typed so far; never reset while the scene lives
    // Kills needed by level index, an entry for every index up to 29: the kill counter and the
    // completion check both read it there, missions included.
    std::vector<int> kills;
    int index = 0;  // the level index minus 15 on mission levels: their position for the zone rules

    // [SECTION] shot score
    Ref<SceneObject>
        hitText;  // zone label area; five zone labels as children (body, head, brain, heart, lungs)
    Ref<SceneObject> ScoreText;  // "$100" and so on

    // [SECTION] gameplay screen
    Ref<SceneObject> UICanvas;
    Ref<SceneObject> ObjectivePanel;          // holds the objective typewriter
    std::vector<Ref<SceneObject>> GunsModel;  // one rifle model per rifle index
    std::vector<Ref<SceneObject>> GunsBolt;   // the bolt of each, same indexing
    std::vector<Ref<SceneObject>> DummyGuns;  // a second model of each, same indexing
    Ref<Text> HuntedAnimal;                   // the kill counter, "1/3"
    Ref<SceneObject> BloodImage;              // overlay of a predator's attack

    void onCreate() override;
    void onBegin() override;
    void onFrame() override;

    // [SECTION] results
    // Called after every animal death, once KilledAnimal has grown: is the level won?
    void Complete_level();
    void Level_Completed();  // progress and the success event
    void Level_Failed();     // failure panel and the failure event; no guard, repeats on every call
    // The campaign's tracker finished a level's last objective: a win as for a hunt, and the next
    // campaign level saved for Continue under "CurrentMission".
    void Campaign_Completed();
    void Lev_Fail_Text();  // hides the scope's crosshairs before a zone failure
    void Lev_Com_Wait();   // delayed-call targets
    void Lev_Fail_Wait();
    Sequence success_delay();
    void OnTapNext();
    void OnTapRestart_Success();
    void OnTapHome();
    void OnTapRestart();  // restart behind the loading bar
    Sequence Loading_off();

    // [SECTION] shot score
    // What the bullet's strike handler shows for a scored zone: label child `labelChild` of
    // hitText (0 body, 1 head, 2 brain, 3 heart, 4 lungs) and `score` ("$150") in ScoreText, both
    // hidden 2.5 s of game time later. Coins are the caller's business.
    void ShowShotScore(int labelChild, const std::string& score);
    void hitText_Off();
    void text_off();
    void HeadShotScore();
    void BodyShotScore();
    void BrainShotScore();
    void HeartShotScore();
    void LungsShotScore();

    // [SECTION] pause and play
    void OnObjectiveOk();
    void OnTapPause();
    void OnTapResume();
    // Closes the scope 3 s of real time after a kill.
    Sequence SliderOff();

  private:
    int levelIndex() const;
    void win();  // banner (hunt levels), then progress and the success event
    void showZoneText(const std::string& label, const std::string& score);
    void reloadActiveScene();
};

}  // namespace ws
