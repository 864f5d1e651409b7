#include "menus/Guns_Selection_GZ1.h"

#include "platform/core/registry.h"

namespace ws {

int32_t Guns_Selection_GZ1::g_no = 0;
bool Guns_Selection_GZ1::isnextClick = false;

namespace {
struct GunsSelectionFields {
    static void reflect(TypeBuilder<GunsSelectionFields>& t) {
        t.staticField("g_no", &Guns_Selection_GZ1::g_no)
            .staticField("isnextClick", &Guns_Selection_GZ1::isnextClick);
    }
};
}  // namespace

void Guns_Selection_GZ1::registerType(Registry& r) {
    r.add<GunsSelectionFields>("Guns_Selection_GZ1");
}

}  // namespace ws
