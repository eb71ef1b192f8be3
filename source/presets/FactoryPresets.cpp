#include "FactoryPresets.h"

#include <cstring>
#include <iterator>

namespace
{
// clang-format off
const FactoryPreset rows[] {
    // name           category             sub   boost gain  speed pamt  pspd  pcurv stype attack decay sust  rel   fade  punch harm  dark  crush glide grit
    { "Brumora 808",  "Long Trap",          1.8f, 0.35f, 0.6f, 0.9f, 0.35f, 0.22f, 1, 0, 0.002f, 0.25f, 0.6f, 0.3f, 0.5f, 0.25f, 0.2f, 0.1f, 0.1f, 0.05f, 0.1f },
    { "Clean 808",    "Clean Sub",          1.2f, 0.2f, 0.4f, 0.85f, 0.25f, 0.15f, 0, 0, 0.01f, 0.3f, 0.9f, 0.3f, 0.6f, 0.2f, 0.05f, 0.0f, 0.0f, 0.02f, 0.0f },
    { "Hard 808",     "Short & Punchy",     1.4f, 1.0f, 0.8f, 0.7f, 0.6f, 0.25f, 1, 1, 0.004f, 0.15f, 0.3f, 0.15f, 0.4f, 0.8f, 0.2f, 0.3f, 0.1f, 0.1f, 0.0f },
    { "Dark 808",     "Dark & Cinematic",   1.2f, 0.25f, 0.4f, 1.0f, 0.4f, 0.1f, 0, 1, 0.006f, 0.12f, 0.25f, 0.1f, 0.5f, 0.9f, 0.15f, 0.1f, 0.1f, 0.02f, 0.0f },
    { "Trap 808",     "Long Trap",          1.6f, 0.4f, 0.5f, 1.2f, 0.35f, 0.25f, 1, 0, 0.004f, 0.25f, 0.7f, 0.25f, 0.45f, 0.6f, 0.2f, 0.15f, 0.1f, 0.1f, 0.0f },
    { "Powerful 808", "Distorted",          2.0f, 0.6f, 0.7f, 1.3f, 0.4f, 0.18f, 1, 1, 0.005f, 0.2f, 0.7f, 0.3f, 0.4f, 0.7f, 0.6f, 0.3f, 0.2f, 0.1f, 0.0f },
    { "Deep 808",     "Clean Sub",          2.5f, 0.2f, 0.3f, 0.75f, 0.3f, 0.22f, 0, 0, 0.006f, 0.18f, 0.4f, 0.2f, 0.3f, 0.05f, 0.08f, 0.7f, 0.05f, 0.05f, 0.0f },
    { "Rap 808",      "Long Trap",          1.4f, 0.35f, 0.6f, 1.1f, 0.35f, 0.2f, 1, 2, 0.005f, 0.22f, 0.6f, 0.25f, 0.35f, 0.35f, 0.25f, 0.2f, 0.1f, 0.08f, 0.0f },
    { "Drill 808",    "Drill & Slide",      1.1f, 0.7f, 1.0f, 0.7f, 0.45f, 0.28f, 1, 2, 0.01f, 0.45f, 0.8f, 0.5f, 0.55f, 0.3f, 0.35f, 0.4f, 0.2f, 0.12f, 0.0f },
    { "BomBap 808",   "Boom-Bap & Vintage", 1.2f, 1.0f, 1.1f, 1.2f, 0.55f, 0.2f, 1, 2, 0.004f, 0.15f, 0.7f, 0.25f, 0.4f, 0.3f, 0.55f, 0.1f, 0.1f, 0.02f, 0.0f },
    { "Horror 808",   "Dark & Cinematic",   1.0f, 0.3f, 0.4f, 0.8f, 0.35f, 0.2f, 1, 1, 0.01f, 0.28f, 0.8f, 0.35f, 0.6f, 0.15f, 0.1f, 0.8f, 0.1f, 0.05f, 0.0f },
    { "Bright 808",   "Short & Punchy",     1.1f, 0.6f, 0.3f, 1.5f, 0.45f, 0.15f, 0, 0, 0.004f, 0.18f, 0.6f, 0.2f, 0.35f, 0.15f, 0.7f, 0.0f, 0.0f, 0.02f, 0.0f },
    { "Kovex 808",    "Drill & Slide",      1.5f, 0.5f, 0.6f, 0.9f, 0.4f, 0.3f, 1, 1, 0.012f, 0.3f, 1.0f, 0.5f, 0.6f, 0.25f, 0.25f, 0.2f, 0.6f, 0.25f, 0.0f },
    { "Dirty 808",    "Distorted",          1.0f, 0.0f, 0.5f, 0.8f, 0.3f, 0.18f, 0, 2, 0.006f, 0.25f, 0.9f, 0.3f, 0.4f, 0.05f, 0.0f, 0.0f, 0.3f, 0.1f, 0.0f },
    { "Short 808",    "Short & Punchy",     1.1f, 1.0f, 1.3f, 1.2f, 0.4f, 0.22f, 0, 1, 0.006f, 0.15f, 0.4f, 0.15f, 0.45f, 0.4f, 0.6f, 0.4f, 0.25f, 0.08f, 0.0f },
    { "Old 808",      "Boom-Bap & Vintage", 0.95f, 1.2f, 1.2f, 1.1f, 0.35f, 0.2f, 0, 0, 0.005f, 0.22f, 0.6f, 0.25f, 0.35f, 0.2f, 0.45f, 0.1f, 0.05f, 0.15f, 0.0f },
    { "Pop 808",      "Distorted",          0.8f, 1.9f, 1.4f, 1.4f, 0.4f, 0.2f, 1, 1, 0.004f, 0.2f, 0.6f, 0.22f, 0.35f, 0.6f, 0.55f, 0.35f, 0.15f, 0.05f, 0.0f },
    { "Lo-Fi 808",    "Lo-Fi & Crushed",    0.9f, 0.4f, 1.1f, 0.8f, 0.35f, 0.22f, 0, 0, 0.01f, 1.0f, 1.2f, 0.9f, 0.5f, 0.1f, 0.25f, 0.05f, 0.3f, 0.1f, 0.0f },
    { "Rage 808",     "Distorted",          1.3f, 0.6f, 1.3f, 1.3f, 0.45f, 0.1f, 0, 0, 0.002f, 0.07f, 0.1f, 0.05f, 0.3f, 0.25f, 0.35f, 0.1f, 0.1f, 0.0f, 0.0f },
    { "No mercy 808", "Drill & Slide",      1.2f, 0.8f, 1.1f, 0.9f, 0.4f, 0.2f, 1, 0, 0.005f, 0.3f, 1.0f, 0.35f, 0.7f, 0.4f, 0.45f, 0.1f, 0.2f, 0.2f, 0.0f },
};
// clang-format on
} // namespace

const FactoryPresetTable factoryPresets { rows, std::size (rows) };

int findFactoryPreset (const char* name)
{
    for (size_t i = 0; i < factoryPresets.size(); ++i)
        if (std::strcmp (factoryPresets[i].name, name) == 0)
            return static_cast<int> (i);

    return -1;
}

int findFactoryCategory (const char* name)
{
    for (size_t i = 0; i < factoryCategories.size(); ++i)
        if (std::strcmp (factoryCategories[i], name) == 0)
            return static_cast<int> (i);

    return -1;
}
