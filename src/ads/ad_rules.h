// The game's rule for the advertising service: no full-screen advert while a hunt is running.
#pragma once

namespace ws {

class AdService;

void keepAdvertsOutOfHunts(AdService& service);

}  // namespace ws
