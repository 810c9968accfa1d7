#pragma once
// The HUD's text sizes: a text left at the default size takes a size that fills its box's
// height (within bounds), so that labels authored against the 1920x1080 reference read
// clearly on a 1280x720 window and keep their proportion at other sizes.
namespace engine {
class Transform;
}

namespace content {

// Every text under `root`, shown or not, that still has the default size.
void SizeTextsToBoxes(engine::Transform& root);
// The same for every screen canvas there is now (a scene builder's last step).
void SizeScreenTexts();

}  // namespace content
