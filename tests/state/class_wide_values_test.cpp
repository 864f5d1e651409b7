/*
 * Guards the reset that tests rely on to start from the same class-wide state. It takes a snapshot
 * through the registry's static fields after a reset, changes a few values directly, resets again
 * and compares the two snapshots.
 */
#include <gtest/gtest.h>

#include "animals/DamageManager.h"
#include "level/Game_Controller_GZ1.h"
#include "menus/Guns_Selection_GZ1.h"
#include "platform/core/json.h"
#include "state/GlobalScripts.h"
#include "state/game_test.h"
#include "weapon/follow.h"

namespace ws {
namespace {

// Every class-wide value of every registered type, as its field reads back.
std::map<std::string, Json> classWideValues() {
    std::map<std::string, Json> out;
    for (const TypeInfo* t : Registry::global().types())
        for (const FieldInfo& f : t->staticFields) f.write(nullptr, out[t->name + "." + f.name]);
    return out;
}

TEST(ClassWideValues, OneResetRestoresEveryValueToItsStart) {
    test::registerAllTypes();
    // Another test in the same process may already have changed these values.
    Registry::global().resetClassWideValues();
    const auto start = classWideValues();
    ASSERT_GT(start.size(), 20u);

    GlobalScripts::CurrLevelIndex = 27;
    GlobalScripts::GameStarted = !GlobalScripts::GameStarted;
    Game_Controller_GZ1::Snow = !Game_Controller_GZ1::Snow;
    DamageManager::KilledAnimal = 4;
    Guns_Selection_GZ1::g_no = 7;
    follow::followChk = !follow::followChk;
    // Shows that the snapshot notices the changes; otherwise the last comparison could pass
    // without any reset.
    ASSERT_NE(classWideValues(), start);

    Registry::global().resetClassWideValues();
    EXPECT_EQ(classWideValues(), start);
}

}  // namespace
}  // namespace ws
