// The level controller: turns the chosen level index into the hunt. It writes the level's time
// limit into the clock, places the level's animals on free spawn points, puts the hunter on his
// start point and runs the timed infrared view of levels 13 and 14.
//
// Levels 0 to 14 are hunt levels placed here; 15 to 29 are missions, placed by the mission
// controller, for which this controller only sets the time limit.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/render/material.h"
#include "platform/scene/template.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace ws {

class LevelsContoller_B : public Component {
  public:
    static void reflect(TypeBuilder<LevelsContoller_B>& t);

    static Ref<LevelsContoller_B> instance;

    std::vector<int> TargetCount;   // animals of each hunt level, by level index
    std::vector<float> TimeCount;   // seconds of each level, by level index, missions included
    Ref<SceneObject> Targets_Root;  // its children are the animal spawn points
    Ref<SceneObject> Player_Root;   // its children are the hunter start points
    // The animal template of each hunt level: entry k for level k; levels 13 and 14 reuse 0 and 1.
    std::vector<std::shared_ptr<Template>> TargetsObject;
    int PlayerPosNo = 0;
    std::vector<std::shared_ptr<Material>> DummyMaterials;    // infrared look: [0] level 13, [1] level 14
    std::vector<std::shared_ptr<Material>> StandredMaterial;  // normal look, same indexing
    Ref<Image> infraimg;                                      // the infrared charge gauge

    int Total_TargetCount = 0;
    std::vector<Ref<SceneObject>> RandomPostions;
    std::vector<int> isallocated;  // per spawn point: 0 free, 1 taken
    std::vector<Ref<SceneObject>> PlayerPostions;
    std::vector<Ref<SceneObject>> Animals;  // in placing order; empty until placed
    std::vector<Ref<SceneObject>> AnimalBrain, AnimalHeart, AnimalLungs;
    Ref<SceneObject> MainPlayer;
    bool isInfrared = false;
    float infraTime = 15;  // seconds left in the current infrared period
    Ref<Button> infra_btn;

    void onCreate() override;
    void onBegin() override;
    void onFrame() override;

    void EnemyGenerator(int n);  // places animal n
    void ActiveMainPlayer(const Ref<SceneObject>& player);
    void Infra_Active(const Ref<Button>& button);
    void Infrared();  // the infrared look while isInfrared, else the normal one

  private:
    int drawSpawnPoint();
    void setLook(const std::vector<std::shared_ptr<Material>>& materials);
};

}  // namespace ws
