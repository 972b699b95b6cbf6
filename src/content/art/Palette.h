// The game's shared colours: pictures, models and UI code pick from here so everything matches.
#pragma once

#include "platform/render/RenderTypes.h"

namespace sp::palette {

// Ground and terrain.
inline const glm::vec4 kSand = rgb(0xD9B77C);
inline const glm::vec4 kSandDark = rgb(0xA9885A);
inline const glm::vec4 kSandLight = rgb(0xEED7A6);
inline const glm::vec4 kOlive = rgb(0x66733A);
inline const glm::vec4 kOliveDark = rgb(0x434D25);
inline const glm::vec4 kOliveLight = rgb(0x8C9A55);
inline const glm::vec4 kLeaf = rgb(0x5F8A3A);
inline const glm::vec4 kWood = rgb(0x9A6B3C);
inline const glm::vec4 kWoodDark = rgb(0x6B4524);
inline const glm::vec4 kConcrete = rgb(0xB3ADA2);
inline const glm::vec4 kConcreteDark = rgb(0x7F7A72);
inline const glm::vec4 kRock = rgb(0x8E8171);

// Metal.
inline const glm::vec4 kGunmetal = rgb(0x3B4148);
inline const glm::vec4 kGunmetalDark = rgb(0x24282D);
inline const glm::vec4 kSteel = rgb(0x8A939B);
inline const glm::vec4 kSteelLight = rgb(0xC3CBD1);
inline const glm::vec4 kBrass = rgb(0xD6A640);
inline const glm::vec4 kCopper = rgb(0xC2703D);

// Accents.
inline const glm::vec4 kOrange = rgb(0xF47B20);  ///< safety orange
inline const glm::vec4 kRed = rgb(0xD7382D);
inline const glm::vec4 kRedDark = rgb(0x8E1F1A);
inline const glm::vec4 kGreen = rgb(0x4CB050);
inline const glm::vec4 kSky = rgb(0x4D86C6);

// UI.
inline const glm::vec4 kSlate = rgb(0x1D2530);
inline const glm::vec4 kSlateMid = rgb(0x2C3846);
inline const glm::vec4 kSlateLight = rgb(0x465568);
inline const glm::vec4 kAmber = rgb(0xF3B233);
inline const glm::vec4 kGold = rgb(0xF0C040);
inline const glm::vec4 kGoldDark = rgb(0xB07A18);
inline const glm::vec4 kGoldLight = rgb(0xFFE68A);
inline const glm::vec4 kInk = rgb(0x14181D);    ///< icon outlines and text shadows
inline const glm::vec4 kPaper = rgb(0xF5F2EA);  ///< off-white glyphs

// People.
inline const glm::vec4 kSkin = rgb(0xC68E65);
inline const glm::vec4 kSkinDark = rgb(0x8D5B3D);

/// c with its colour scaled by k (alpha kept); k < 1 darkens.
inline glm::vec4 shade(const glm::vec4& c, float k) { return {c.x * k, c.y * k, c.z * k, c.w}; }
/// c with a new alpha.
inline glm::vec4 alpha(const glm::vec4& c, float a) { return {c.x, c.y, c.z, a}; }

}  // namespace sp::palette
