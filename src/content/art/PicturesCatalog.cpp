// The name table the bank and the UI use.
#include "content/art/Pictures.h"

#include <functional>

#include "content/art/Raster_internal.h"

namespace sp {

namespace {

// Maps picture names to the functions that draw them, along with the corner size for 9-slicing. A
// single table answers every query: makePicture() looks a name up and runs its function,
// nineSliceBorder() reads the border, and pictureNames() lists the table in order. An entry left
// without a border has 0. Drawing happens only when an entry's function is called, so listing
// names or asking for borders costs no painting.
struct Entry {
    const char* name;
    std::function<Picture()> make;
    int border = 0;
};

// Built on the first call and unchanged afterwards, so pointers into it stay valid for the rest of
// the run. To add a picture, add a row here. The bank also uses the name in the path and key of
// its stored file, so a renamed picture is not found under its old copy.
const std::vector<Entry>& catalog() {
    static const std::vector<Entry> entries = {
        {"coin3", [] { return coinPicture(3); }},
        {"coin6", [] { return coinPicture(6); }},
        {"coin9", [] { return coinPicture(9); }},
        {"coin", coinIconPicture},
        {"headshot", headshotPicture},
        {"lock", lockPicture},
        {"countdown_ring", countdownRingPicture},
        {"crosshair", crosshairPicture},
        {"sniper_scope", sniperScopePicture},
        {"damage_marker", damageMarkerPicture},
        {"title", titlePicture},
        {"button", [] { return buttonPicture(false); }, 16},
        {"button_pressed", [] { return buttonPicture(true); }, 16},
        {"panel", panelPicture, 16},
        {"bar_back", barBackPicture, 12},
        {"bar_fill", barFillPicture, 12},
        {"dialog", dialogPicture, 48},
        {"ad_card", adCardPicture},
        {"icon_pause", [] { return glyphPicture(Glyph::Pause); }},
        {"icon_fire", [] { return glyphPicture(Glyph::Fire); }},
        {"icon_aim", [] { return glyphPicture(Glyph::Aim); }},
        {"icon_reload", [] { return glyphPicture(Glyph::Reload); }},
        {"icon_grenade", [] { return glyphPicture(Glyph::Grenade); }},
        {"icon_jump", [] { return glyphPicture(Glyph::Jump); }},
        {"icon_weapon", [] { return glyphPicture(Glyph::Weapon); }},
        {"stick_base", stickBasePicture},
        {"button_plate", buttonPlatePicture},
        {"stick_knob", stickKnobPicture},
        {"health_cross", healthCrossPicture},
        {"wave_banner", waveBannerPicture},
        {"star", starPicture},
        {"mission_complete", [] { return missionHeadlinePicture(true); }},
        {"mission_failed", [] { return missionHeadlinePicture(false); }},
        {"icon_back", [] { return glyphPicture(Glyph::Back); }},
        {"icon_play", [] { return glyphPicture(Glyph::Play); }},
        {"icon_shop", [] { return glyphPicture(Glyph::Shop); }},
        {"icon_rate", [] { return glyphPicture(Glyph::Rate); }},
        {"icon_more", [] { return glyphPicture(Glyph::More); }},
        {"icon_quit", [] { return glyphPicture(Glyph::Quit); }},
        {"no_internet", [] { return glyphPicture(Glyph::NoInternet); }},
        {"gun_icon0", [] { return gunIconPicture(0); }},
        {"gun_icon1", [] { return gunIconPicture(1); }},
        {"gun_icon2", [] { return gunIconPicture(2); }},
        {"gun_icon3", [] { return gunIconPicture(3); }},
        {"rifle_icon", [] { return weaponIconPicture(WeaponIcon::AssaultRifle); }},
        {"sniper_icon", [] { return weaponIconPicture(WeaponIcon::Sniper); }},
        {"rocket_icon", [] { return weaponIconPicture(WeaponIcon::Rocket); }},
    };
    return entries;
}

// Compares the characters, case included, in a linear scan; if a name were listed twice, the first
// row would win.
const Entry* find(std::string_view name) {
    for (const Entry& e : catalog())
        if (name == e.name) return &e;
    return nullptr;
}

}  // namespace

Picture makePicture(std::string_view name) {
    // An unknown name leaves before anything is drawn, so there are no glyphs to release on that
    // path.
    const Entry* e = find(name);
    if (!e) return nullptr;
    // The picture has to be finished before the glyphs are released, since the builder draws its
    // text from them.
    Picture made = e->make();
    // Headline glyphs are baked big, a page per size, and the picture holds all it needs of them.
    art::releaseHeadlineGlyphs();
    return made;
}

std::vector<std::string> pictureNames() {
    std::vector<std::string> names;
    for (const Entry& e : catalog()) names.emplace_back(e.name);
    return names;
}

int nineSliceBorder(std::string_view name) {
    const Entry* e = find(name);
    // An unknown name gives the same 0 as a picture that is not sliced: "button" gives 16, "coin"
    // 0 and a misspelt name 0 as well.
    return e ? e->border : 0;
}

}  // namespace sp
