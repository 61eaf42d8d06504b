#pragma once
// What the ranch's screens hand to the lower layers of the game: the bag screen's side-view and
// talent-screen hooks. Start-up calls install(); reset() clears them (tests).
namespace RanchWiring {
void install();
void reset();
}  // namespace RanchWiring
