// Every picture of the game, drawn in code: badges, HUD glyphs, UI skins, the scope overlay, the
// title artwork and weapon silhouettes. Each builder makes a fresh image; PictureBank caches them.
#pragma once

#include "content/art/PictureBank.h"
#include "platform/render/Image.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

using Picture = std::shared_ptr<const Image>;

/// HUD and menu glyphs, all 128 x 128: off-white with a dark outline (tints well) on transparent.
enum class Glyph { Pause, Fire, Aim, Reload, Grenade, Jump, Weapon, Back, Play, Shop, Rate, More, Quit, NoInternet };

/// Weapon side views for the arena pickers, 256 x 128, muzzle to the right.
enum class WeaponIcon { AssaultRifle, Sniper, Rocket };

/// Gold coin showing `value` (the per-kill reward), 128 x 128.
Picture coinPicture(int value);
/// Plain coin for prices and the coin counter, 64 x 64.
Picture coinIconPicture();
/// Skull-and-crosshair badge with the word HEADSHOT, 256 x 96.
Picture headshotPicture();
/// Padlock for locked levels and guns, 128 x 128.
Picture lockPicture();
/// White ring meant for a radial fill and a tint, 256 x 256.
Picture countdownRingPicture();
/// Four white strokes around a gap, dark outline, 64 x 64.
Picture crosshairPicture();
/// Full-screen scope: opaque black outside the lens, a fine reticle with mil dots, 1024 x 1024.
Picture sniperScopePicture();
/// Red arc with a chevron pointing up (towards the attacker once rotated), 256 x 256.
Picture damageMarkerPicture();
/// Splash artwork: the game's name over a desert sunset, 1280 x 720.
Picture titlePicture();

/// Button skin, 96 x 48 with 16 pixel corners for 9-slicing; near white so it takes a tint.
Picture buttonPicture(bool pressed);
/// Dark translucent panel, 64 x 64 with 16 pixel corners.
Picture panelPicture();
/// Trough and fill of the shop's weapon stat bars, 128 x 24 with 12 pixel ends.
Picture barBackPicture();
Picture barFillPicture();
/// Framed dialog background, 192 x 192 with 48 pixel corners.
Picture dialogPicture();
/// Placeholder full-screen advertisement with a close button top right, 1280 x 720.
Picture adCardPicture();

Picture glyphPicture(Glyph glyph);
/// Virtual stick: the ring (256 x 256) and the knob (128 x 128).
Picture stickBasePicture();
Picture buttonPlatePicture();
Picture stickKnobPicture();
/// Red medical cross, 128 x 128.
Picture healthCrossPicture();
/// Wide strip behind "WAVE n" announcements, 512 x 96, pointed ends.
Picture waveBannerPicture();
/// Gold star for level ratings, 128 x 128.
Picture starPicture();
/// The result dialog's ribbon, "MISSION COMPLETE" in gold or "MISSION FAILED" in red, 520 x 104.
Picture missionHeadlinePicture(bool won);

/// Side view of shop gun 0..3 (pistol, SMG, assault rifle, battle rifle), 256 x 128. Out of range
/// indices log a warning and give the nearest gun.
Picture gunIconPicture(int index);
Picture weaponIconPicture(WeaponIcon icon);

/// Builds the picture with this name (see pictureNames()); nullptr for an unknown name, without a log
/// line (PictureBank reports those).
Picture makePicture(std::string_view name);
/// Every name makePicture() and PictureBank know, in a stable order.
std::vector<std::string> pictureNames();
/// The corner size, in pixels, a 9-slice drawing of this picture should keep unscaled; 0 for
/// pictures that are not meant to be sliced.
int nineSliceBorder(std::string_view name);

}  // namespace sp
