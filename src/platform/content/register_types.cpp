#include "platform/content/register_types.h"

#include "platform/content/content_library.h"
#include "platform/content/content_templates.h"
#include "platform/content/showroom.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace ws {

void registerContentTypes(Registry& r) {
    r.add<Turntable>("Turntable");
    r.add<FollowCamera>("FollowCamera");
    r.add<ScreenLabel>("ScreenLabel");
}

void installContent(Engine& /*e*/) {
    // The renderer and the audio own the "mesh", "texture" and "audioclip" loaders; the content
    // generators join their generator tables, and the template generators the scene's.
    registerContentGenerators();
    registerContentTemplates();
}

}  // namespace ws
