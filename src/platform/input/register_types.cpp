#include "platform/input/register_types.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"

namespace ws {

// The input folder has no components: the on-screen controls are widgets and live in ui/.
void registerInputTypes(Registry& /*r*/) {}

void installInput(Engine& e) {
    auto in = std::make_shared<Input>();
    e.setService<Input>(in);
    e.addInputHook([in] { in->beginFrame(); });
}

}  // namespace ws
