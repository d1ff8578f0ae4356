#pragma once
// The look every screen shares: dark translucent slate panels with rounded corners, large
// buttons, one warm amber for the main action, white bold type. Sizes are canvas units at
// the 1280 x 720 reference, where one unit is one pixel; nothing is set smaller than
// kTextSmall.

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/ui_builders.h"

namespace engine {
struct Sprite;
}

namespace content::ui {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Anchors;

namespace palette {
inline constexpr Color slate{0.086f, 0.106f, 0.133f, 0.94f};
inline constexpr Color slateRaised{0.133f, 0.165f, 0.208f, 0.96f};
inline constexpr Color button{0.196f, 0.235f, 0.290f, 1.0f};
inline constexpr Color amber{0.878f, 0.541f, 0.071f, 1.0f};
inline constexpr Color amberSoft{0.878f, 0.541f, 0.071f, 0.30f};
inline constexpr Color text{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color muted{0.76f, 0.80f, 0.86f, 1.0f};
inline constexpr Color divider{1.0f, 1.0f, 1.0f, 0.14f};
inline constexpr Color field{0.035f, 0.047f, 0.063f, 0.92f};
inline constexpr Color backdrop{0.0f, 0.0f, 0.0f, 0.60f};
inline constexpr Color track{0.035f, 0.047f, 0.063f, 0.95f};
}  // namespace palette

inline constexpr float kTextTitle = 78.0f;
inline constexpr float kTextHeading = 34.0f;
// A panel's title: two lines of it fit the header.
inline constexpr float kTextFrameTitle = 28.0f;
inline constexpr float kTextButton = 24.0f;
inline constexpr float kTextBody = 20.0f;
inline constexpr float kTextSmall = 18.0f;

inline constexpr float kPanelRadius = 20.0f;
inline constexpr float kButtonRadius = 12.0f;
// The standard frame of a menu screen: it fits inside every screen from 4:3 to 20:9 with a
// margin (the canvas is 1108 x 831 at 4:3 and 1431 x 644 at 20:9).
inline constexpr Vector2 kFrameSize{1000.0f, 590.0f};
inline constexpr float kHeaderHeight = 76.0f;

enum class ButtonLook { Primary, Secondary, Quiet };

[[nodiscard]] Color buttonColour(ButtonLook look);

// A rounded slate rectangle.
engine::Image& makeSlate(GameObject& parent, std::string name, const Anchors& anchors,
                         Color colour = palette::slate, float radius = kPanelRadius);
// A text with the shared defaults: white, wrapped, centred.
engine::Text& makeLabel(GameObject& parent, std::string name, const Anchors& anchors,
                        std::string_view content, float size = kTextBody, bool bold = false,
                        Color colour = palette::text,
                        engine::TextAlign align = engine::TextAlign::Center);
// A rounded button with a bold centred "Label".
engine::Button& makeMenuButton(GameObject& parent, std::string name, const Anchors& anchors,
                               std::string_view label, ButtonLook look = ButtonLook::Secondary,
                               float textSize = kTextButton);
// A square button showing an icon (the child "Icon").
engine::Button& makeIconButton(GameObject& parent, std::string name, const Anchors& anchors,
                               const engine::Sprite* icon, ButtonLook look = ButtonLook::Quiet);
// A plain image showing a sprite, drawn at its own aspect ratio, ignoring the pointer.
engine::Image& makePicture(GameObject& parent, std::string name, const Anchors& anchors,
                           const engine::Sprite* sprite, Color tint = Color::white());
// A thin horizontal line across the parent at `fromTop` units below its top edge.
engine::Image& makeDivider(GameObject& parent, std::string name, float fromTop,
                           float inset = 28.0f);

// Anchors for a rect of `size` whose centre sits `offset` from the parent's centre.
[[nodiscard]] Anchors centred(Vector2 size, Vector2 offset = {0.0f, 0.0f});
// Anchors for a rect hanging from the parent's top edge: its top centre `fromTop` below
// the parent's top centre, moved `x` sideways.
[[nodiscard]] Anchors fromTop(Vector2 size, float fromTop, float x = 0.0f);

}  // namespace content::ui
