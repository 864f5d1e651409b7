// The driver's commands that act as a finger on the screen: touch and tap.
#pragma once

#include <functional>

namespace ws {

class Driver;
class Engine;

void addScreenCommands(Driver& driver, Engine& engine, const std::function<void()>& frame);

}  // namespace ws
