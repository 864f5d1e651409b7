// The card screen: the three environment cards, of which the snow and desert cards open with
// forest progress.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace ws {

class ModeSelection_B : public Component {
  public:
    static void reflect(TypeBuilder<ModeSelection_B>& t);

    static Ref<ModeSelection_B> inst;

    // The cards, forest, snow, desert. Each has a Button; children 0 and 2 are the locked look.
    std::vector<Ref<SceneObject>> levelsContent;
    int32_t levelOpen = 0;                   // the saved "ModeOpen"; nothing uses it
    std::shared_ptr<AudioClip> buttonSound;  // reserved

    void onCreate() override;
    void onBegin() override;

  private:
    void openCard(size_t k);
};

}  // namespace ws
