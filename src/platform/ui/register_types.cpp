/*
 * Plugs the widgets into the engine. registerUiTypes ties component names to classes; installUi
 * adds the scene systems, the pointer route and the sprite loader. Input must already be a service
 * of the engine, and that is checked before anything is installed.
 */
#include "platform/ui/register_types.h"

#include <memory>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/ui/active_switch.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shrink_to_fit.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/stay_clear.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace ws {

void registerUiTypes(Registry& r) {
    // The names are spelled out, so renaming a class does not change them.
    r.add<ActiveSwitch>("ActiveSwitch");
    r.add<CoveringPanel>("CoveringPanel");
    r.add<Canvas>("Canvas");
    r.add<LayoutWidth>("LayoutWidth");
    r.add<ShrinkToFit>("ShrinkToFit");
    r.add<StayClear>("StayClear");
    r.add<RectTransform>("RectTransform");
    r.add<Graphic>("Graphic");
    r.add<Text>("Text");
    r.add<Image>("Image");
    r.add<Selectable>("Selectable");
    r.add<Button>("Button");
    r.add<Slider>("Slider");
    r.add<HoldButton>("HoldButton");
    r.add<Joystick>("Joystick");
}

void installUi(Engine& e) {
    Input* in = e.service<Input>();
    if (!in) throw std::logic_error("installUi needs the Input service: run installInput first");
    e.addSystemFactory([](Scene& s) {
        s.addSystem(typeid(UiSystem), std::make_unique<UiSystem>(s));
        s.addSystem(typeid(EventSystem), std::make_unique<EventSystem>(s));
    });
    // The event system is looked up for each event, so the route follows a change of scene; with
    // no scene it returns false. The engine is captured by reference and must outlive the router.
    in->setPointerRouter([&e](const PointerEvent& ev) {
        EventSystem* es = e.hasScene() ? e.scene().system<EventSystem>() : nullptr;
        return es && es->route(ev);
    });
    AssetLibrary::global().addLoader(Sprite::assetKind, [](const Json& spec, ReadContext& ctx) {
        // The cast hides the type but shares ownership, so the sprite is still destroyed
        // correctly.
        return std::static_pointer_cast<void>(makeSprite(spec, ctx));
    });
}

}  // namespace ws
