/*
 * Holds the built-in presets as one constant table and turns names back into positions. Each row
 * gives a name, a category name and nineteen numbers in the order of the header comment above the
 * rows, with two whole-number columns among the floats. factoryPresets wraps the rows in their
 * written order, and the plug-in takes its program count and program names straight from it, so a
 * row's position is its program index. findFactoryPreset and findFactoryCategory search by exact
 * name and return -1 when nothing matches.
 */
#include "FactoryPresets.h"

#include <cstring>
#include <iterator>

namespace
{
// clang-format off
const FactoryPreset rows[] {
    // name                category             sub   boost gain  speed pamt  pspd  pcurv stype attack decay sust  rel   fade  punch harm  dark  crush glide grit
    { "Brumora 808",       "Long Trap",         1.8f, 0.35f, 0.6f, 0.9f, 0.35f, 0.22f, 1, 0, 0.002f, 0.25f, 0.6f, 0.3f, 0.5f, 0.25f, 0.2f, 0.1f, 0.1f, 0.05f, 0.1f },
    { "Clean 808",         "Clean Sub",         1.2f, 0.2f, 0.4f, 0.85f, 0.25f, 0.15f, 0, 0, 0.01f, 0.3f, 0.9f, 0.3f, 0.6f, 0.2f, 0.05f, 0.0f, 0.0f, 0.02f, 0.0f },
    { "Hard 808",          "Short & Punchy",    1.4f, 1.0f, 0.8f, 0.7f, 0.6f, 0.25f, 1, 1, 0.004f, 0.15f, 0.3f, 0.15f, 0.4f, 0.8f, 0.2f, 0.3f, 0.1f, 0.1f, 0.0f },
    { "Dark 808",          "Dark & Cinematic",  1.2f, 0.25f, 0.4f, 1.0f, 0.4f, 0.1f, 0, 1, 0.006f, 0.12f, 0.25f, 0.1f, 0.5f, 0.9f, 0.15f, 0.1f, 0.1f, 0.02f, 0.0f },
    { "Trap 808",          "Long Trap",         1.6f, 0.4f, 0.5f, 1.2f, 0.35f, 0.25f, 1, 0, 0.004f, 0.25f, 0.7f, 0.25f, 0.45f, 0.6f, 0.2f, 0.15f, 0.1f, 0.1f, 0.0f },
    { "Powerful 808",      "Distorted",         2.0f, 0.6f, 0.7f, 1.3f, 0.4f, 0.18f, 1, 1, 0.005f, 0.2f, 0.7f, 0.3f, 0.4f, 0.7f, 0.6f, 0.3f, 0.2f, 0.1f, 0.0f },
    { "Deep 808",          "Clean Sub",         2.5f, 0.2f, 0.3f, 0.75f, 0.3f, 0.22f, 0, 0, 0.006f, 0.18f, 0.4f, 0.2f, 0.3f, 0.05f, 0.08f, 0.7f, 0.05f, 0.05f, 0.0f },
    { "Rap 808",           "Long Trap",         1.4f, 0.35f, 0.6f, 1.1f, 0.35f, 0.2f, 1, 2, 0.005f, 0.22f, 0.6f, 0.25f, 0.35f, 0.35f, 0.25f, 0.2f, 0.1f, 0.08f, 0.0f },
    { "Drill 808",         "Drill & Slide",     1.1f, 0.7f, 1.0f, 0.7f, 0.45f, 0.28f, 1, 2, 0.01f, 0.45f, 0.8f, 0.5f, 0.55f, 0.3f, 0.35f, 0.4f, 0.2f, 0.12f, 0.0f },
    { "BomBap 808",        "Boom-Bap & Vintage",1.2f, 1.0f, 1.1f, 1.2f, 0.55f, 0.2f, 1, 2, 0.004f, 0.15f, 0.7f, 0.25f, 0.4f, 0.3f, 0.55f, 0.1f, 0.1f, 0.02f, 0.0f },
    { "Horror 808",        "Dark & Cinematic",  1.0f, 0.3f, 0.4f, 0.8f, 0.35f, 0.2f, 1, 1, 0.01f, 0.28f, 0.8f, 0.35f, 0.6f, 0.15f, 0.1f, 0.8f, 0.1f, 0.05f, 0.0f },
    { "Bright 808",        "Short & Punchy",    1.1f, 0.6f, 0.3f, 1.5f, 0.45f, 0.15f, 0, 0, 0.004f, 0.18f, 0.6f, 0.2f, 0.35f, 0.15f, 0.7f, 0.0f, 0.0f, 0.02f, 0.0f },
    { "Kovex 808",         "Drill & Slide",     1.5f, 0.5f, 0.6f, 0.9f, 0.4f, 0.3f, 1, 1, 0.012f, 0.3f, 1.0f, 0.5f, 0.6f, 0.25f, 0.25f, 0.2f, 0.6f, 0.25f, 0.0f },
    { "Dirty 808",         "Distorted",         1.0f, 0.0f, 0.5f, 0.8f, 0.3f, 0.18f, 0, 2, 0.006f, 0.25f, 0.9f, 0.3f, 0.4f, 0.05f, 0.0f, 0.0f, 0.3f, 0.1f, 0.0f },
    { "Short 808",         "Short & Punchy",    1.1f, 1.0f, 1.3f, 1.2f, 0.4f, 0.22f, 0, 1, 0.006f, 0.15f, 0.4f, 0.15f, 0.45f, 0.4f, 0.6f, 0.4f, 0.25f, 0.08f, 0.0f },
    { "Old 808",           "Boom-Bap & Vintage",0.95f, 1.2f, 1.2f, 1.1f, 0.35f, 0.2f, 0, 0, 0.005f, 0.22f, 0.6f, 0.25f, 0.35f, 0.2f, 0.45f, 0.1f, 0.05f, 0.15f, 0.0f },
    { "Pop 808",           "Distorted",         0.8f, 1.9f, 1.4f, 1.4f, 0.4f, 0.2f, 1, 1, 0.004f, 0.2f, 0.6f, 0.22f, 0.35f, 0.6f, 0.55f, 0.35f, 0.15f, 0.05f, 0.0f },
    { "Lo-Fi 808",         "Lo-Fi & Crushed",   0.9f, 0.4f, 1.1f, 0.8f, 0.35f, 0.22f, 0, 0, 0.01f, 1.0f, 1.2f, 0.9f, 0.5f, 0.1f, 0.25f, 0.05f, 0.3f, 0.1f, 0.0f },
    { "Rage 808",          "Distorted",         1.3f, 0.6f, 1.3f, 1.3f, 0.45f, 0.1f, 0, 0, 0.002f, 0.07f, 0.1f, 0.05f, 0.3f, 0.25f, 0.35f, 0.1f, 0.1f, 0.0f, 0.0f },
    { "No mercy 808",      "Drill & Slide",     1.2f, 0.8f, 1.1f, 0.9f, 0.4f, 0.2f, 1, 0, 0.005f, 0.3f, 1.0f, 0.35f, 0.7f, 0.4f, 0.45f, 0.1f, 0.2f, 0.2f, 0.0f },
    { "Long Tail Trap",    "Long Trap",         1.6f, 0.4f, 0.3f, 1.0f, 0.35f, 0.22f, 1, 0, 0.01f, 0.4f, 0.9f, 3.0f, 0.1f, 0.3f, 0.2f, 0.1f, 0.0f, 0.05f, 0.0f },
    { "Slow Drop Trap",    "Long Trap",         1.4f, 0.5f, 0.3f, 1.0f, 0.6f, 0.6f, 0, 0, 0.01f, 0.5f, 0.8f, 2.5f, 0.15f, 0.2f, 0.15f, 0.05f, 0.0f, 0.05f, 0.0f },
    { "Endless Sustain",   "Long Trap",         1.2f, 0.3f, 0.32f, 1.0f, 0.25f, 0.15f, 1, 0, 0.01f, 0.3f, 1.0f, 5.0f, 0.0f, 0.3f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f },
    { "Heavy Long 808",    "Long Trap",         2.0f, 1.2f, 0.22f, 1.0f, 0.4f, 0.25f, 1, 1, 0.01f, 0.6f, 0.8f, 3.0f, 0.2f, 0.6f, 0.4f, 0.2f, 0.0f, 0.05f, 0.0f },
    { "Wide Pitch Dive",   "Long Trap",         1.5f, 0.4f, 0.31f, 1.0f, 1.0f, 0.35f, 1, 0, 0.01f, 0.4f, 0.9f, 2.5f, 0.2f, 0.3f, 0.2f, 0.1f, 0.0f, 0.05f, 0.0f },
    { "Long Punchy Trap",  "Long Trap",         1.4f, 0.6f, 0.44f, 1.0f, 0.5f, 0.1f, 1, 0, 0.02f, 0.5f, 1.0f, 3.5f, 0.1f, 0.9f, 0.2f, 0.0f, 0.0f, 0.05f, 0.0f },
    { "Sub Heavy Trap",    "Long Trap",         3.5f, 0.3f, 0.16f, 1.0f, 0.4f, 0.4f, 1, 2, 0.01f, 0.4f, 0.9f, 5.0f, 0.0f, 0.1f, 0.0f, 0.0f, 0.0f, 0.05f, 0.0f },
    { "Bright Long Trap",  "Long Trap",         1.0f, 0.3f, 0.62f, 1.0f, 0.4f, 0.2f, 1, 0, 0.01f, 0.3f, 0.8f, 2.5f, 0.15f, 0.5f, 1.0f, 0.0f, 0.0f, 0.05f, 0.5f },
    { "Swelling Trap",     "Long Trap",         1.5f, 0.4f, 0.14f, 1.0f, 0.2f, 0.3f, 1, 0, 0.01f, 1.2f, 2.5f, 1.5f, 0.0f, 0.0f, 0.2f, 0.1f, 0.0f, 0.05f, 0.0f },
    { "Trap Fade Away",    "Long Trap",         1.6f, 0.5f, 0.38f, 1.0f, 0.5f, 0.5f, 0, 0, 0.01f, 0.3f, 0.8f, 3.0f, 0.6f, 0.4f, 0.1f, 0.0f, 0.0f, 0.05f, 0.0f },
    { "Gliding Drill",     "Drill & Slide",     1.2f, 0.6f, 0.39f, 1.0f, 0.5f, 0.3f, 1, 2, 0.01f, 0.45f, 0.8f, 1.5f, 0.4f, 0.3f, 0.6f, 0.0f, 0.0f, 0.45f, 0.0f },
    { "Drill Pitch Dive",  "Drill & Slide",     1.1f, 0.7f, 0.37f, 1.0f, 0.9f, 0.5f, 0, 2, 0.01f, 0.5f, 0.8f, 1.5f, 0.35f, 0.3f, 0.35f, 0.4f, 0.1f, 0.1f, 0.0f },
    { "Rising Glide",      "Drill & Slide",     1.2f, 0.5f, 0.35f, 1.0f, 0.2f, 0.2f, 1, 2, 0.01f, 0.5f, 0.9f, 1.5f, 0.4f, 0.2f, 0.3f, 0.2f, 0.0f, 1.0f, 0.0f },
    { "Drill Slide Grit",  "Drill & Slide",     1.0f, 0.6f, 0.58f, 1.0f, 0.45f, 0.3f, 1, 1, 0.01f, 0.4f, 0.8f, 1.2f, 0.45f, 0.3f, 0.4f, 0.3f, 0.1f, 0.15f, 0.4f },
    { "Bouncy Drill",      "Drill & Slide",     1.2f, 0.4f, 0.56f, 1.0f, 0.7f, 0.12f, 1, 2, 0.01f, 0.3f, 0.8f, 1.2f, 0.45f, 0.6f, 0.5f, 0.5f, 0.1f, 0.2f, 0.0f },
    { "Dark Drill Slide",  "Drill & Slide",     1.3f, 0.5f, 0.43f, 1.0f, 0.45f, 0.35f, 1, 2, 0.01f, 0.5f, 0.8f, 1.5f, 0.45f, 0.2f, 0.3f, 1.0f, 0.2f, 0.2f, 0.0f },
    { "Hollow Drill",      "Drill & Slide",     0.3f, 0.4f, 0.71f, 1.0f, 0.5f, 0.3f, 1, 2, 0.01f, 0.45f, 0.8f, 1.5f, 0.4f, 0.0f, 1.0f, 0.0f, 0.1f, 0.12f, 0.0f },
    { "Drill Tail Slide",  "Drill & Slide",     1.4f, 0.4f, 0.3f, 1.0f, 0.6f, 1.2f, 0, 0, 0.01f, 0.5f, 0.9f, 2.0f, 0.3f, 0.1f, 0.4f, 0.3f, 0.0f, 0.1f, 0.0f },
    { "Gritty Drill Edge", "Drill & Slide",     1.0f, 0.7f, 0.52f, 1.0f, 0.4f, 0.3f, 1, 2, 0.01f, 0.4f, 0.8f, 1.5f, 0.4f, 0.4f, 0.6f, 0.5f, 0.3f, 0.1f, 0.2f },
    { "Snappy Drill",      "Drill & Slide",     1.1f, 0.8f, 1.01f, 1.0f, 0.6f, 0.15f, 1, 2, 0.01f, 0.15f, 0.4f, 0.4f, 0.65f, 0.7f, 0.4f, 0.4f, 0.15f, 0.15f, 0.3f },
    { "Tight Punch",       "Short & Punchy",    1.0f, 1.0f, 0.91f, 1.2f, 0.4f, 0.1f, 1, 1, 0.01f, 0.15f, 0.4f, 0.2f, 0.6f, 0.9f, 0.3f, 0.2f, 0.1f, 0.02f, 0.0f },
    { "Quick Knock",       "Short & Punchy",    1.2f, 0.8f, 0.84f, 1.2f, 0.5f, 0.04f, 0, 1, 0.01f, 0.1f, 0.5f, 0.25f, 0.55f, 1.0f, 0.2f, 0.1f, 0.1f, 0.0f, 0.0f },
    { "Staccato Thump",    "Short & Punchy",    1.5f, 0.8f, 0.89f, 1.2f, 0.5f, 0.05f, 1, 0, 0.01f, 0.2f, 0.3f, 0.15f, 0.6f, 0.9f, 0.5f, 0.1f, 0.0f, 0.02f, 0.0f },
    { "Kick Bass Hit",     "Short & Punchy",    1.2f, 1.4f, 0.74f, 1.2f, 1.0f, 0.06f, 1, 1, 0.01f, 0.12f, 0.5f, 0.3f, 0.6f, 1.0f, 0.3f, 0.2f, 0.1f, 0.0f, 0.0f },
    { "Short Click 808",   "Short & Punchy",    0.8f, 1.0f, 0.97f, 1.2f, 0.4f, 0.15f, 1, 1, 0.01f, 0.1f, 0.6f, 0.2f, 0.5f, 1.0f, 0.6f, 0.3f, 0.1f, 0.0f, 0.3f },
    { "Bass Blip",         "Short & Punchy",    0.8f, 0.6f, 1.6f, 1.2f, 0.2f, 0.05f, 0, 0, 0.01f, 0.25f, 0.2f, 0.1f, 0.7f, 0.3f, 0.7f, 0.0f, 0.0f, 0.0f, 0.0f },
    { "Punchy Pluck",      "Short & Punchy",    1.0f, 0.9f, 0.78f, 1.2f, 0.6f, 0.12f, 1, 1, 0.01f, 0.3f, 0.3f, 0.25f, 0.6f, 0.8f, 0.5f, 0.2f, 0.1f, 0.05f, 0.0f },
    { "Clipped Stab",      "Short & Punchy",    1.0f, 1.2f, 0.69f, 1.2f, 0.4f, 0.1f, 0, 1, 0.01f, 0.2f, 0.6f, 0.2f, 0.6f, 0.6f, 0.6f, 0.3f, 0.2f, 0.0f, 0.2f },
    { "Bouncy Knock",      "Short & Punchy",    1.4f, 1.0f, 0.53f, 1.2f, 0.8f, 0.35f, 0, 0, 0.01f, 0.25f, 0.5f, 0.3f, 0.55f, 0.6f, 0.3f, 0.1f, 0.0f, 0.05f, 0.0f },
    { "Sub Tap",           "Short & Punchy",    2.5f, 0.0f, 0.64f, 1.2f, 0.25f, 0.1f, 1, 0, 0.01f, 0.2f, 0.5f, 0.25f, 0.65f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
    { "Pure Sub Hold",     "Clean Sub",         1.0f, 0.2f, 0.33f, 1.0f, 0.1f, 0.1f, 0, 0, 0.01f, 0.3f, 1.0f, 4.0f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.02f, 0.0f },
    { "Clean Sub Drop",    "Clean Sub",         1.2f, 0.2f, 0.36f, 1.0f, 0.5f, 0.3f, 1, 0, 0.01f, 0.3f, 0.9f, 2.0f, 0.35f, 0.1f, 0.0f, 0.0f, 0.0f, 0.02f, 0.0f },
    { "Soft Round Sub",    "Clean Sub",         1.5f, 0.3f, 0.33f, 1.0f, 0.15f, 0.15f, 1, 0, 0.06f, 0.4f, 0.9f, 1.0f, 0.5f, 0.0f, 0.05f, 0.0f, 0.0f, 0.05f, 0.0f },
    { "Gentle Sub Swell",  "Clean Sub",         1.2f, 0.2f, 0.33f, 1.0f, 0.2f, 0.2f, 1, 0, 0.25f, 0.5f, 1.0f, 3.0f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.05f, 0.0f },
    { "Deep Clean Sub",    "Clean Sub",         2.5f, 0.8f, 0.13f, 1.0f, 0.2f, 0.2f, 0, 0, 0.01f, 0.4f, 0.9f, 3.0f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.02f, 0.0f },
    { "Subtle Drop Sub",   "Clean Sub",         1.3f, 0.2f, 0.43f, 1.0f, 0.45f, 0.15f, 1, 0, 0.01f, 0.25f, 0.7f, 1.5f, 0.35f, 0.1f, 0.05f, 0.0f, 0.0f, 0.02f, 0.0f },
    { "Warm Clean Sub",    "Clean Sub",         1.4f, 1.0f, 0.21f, 1.0f, 0.25f, 0.2f, 1, 0, 0.01f, 0.4f, 0.9f, 1.2f, 0.45f, 0.1f, 0.35f, 0.0f, 0.0f, 0.03f, 0.0f },
    { "Short Clean Sub",   "Clean Sub",         1.2f, 0.6f, 0.35f, 1.0f, 0.15f, 0.08f, 1, 0, 0.01f, 0.4f, 0.5f, 0.6f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.02f, 0.0f },
    { "Sine Glide Sub",    "Clean Sub",         1.2f, 0.2f, 0.46f, 1.0f, 0.0f, 0.2f, 1, 0, 0.01f, 0.3f, 0.7f, 1.0f, 0.45f, 0.0f, 0.0f, 0.0f, 0.0f, 0.35f, 0.0f },
    { "Studio Sub",        "Clean Sub",         1.0f, 0.3f, 0.51f, 1.0f, 0.3f, 0.2f, 1, 0, 0.01f, 0.4f, 0.9f, 0.5f, 0.6f, 0.3f, 0.25f, 0.0f, 0.0f, 0.02f, 0.0f },
    { "Grit Blown 808",    "Distorted",         1.2f, 0.6f, 0.74f, 1.0f, 0.4f, 0.2f, 1, 1, 0.01f, 0.3f, 0.8f, 1.0f, 0.4f, 0.5f, 0.4f, 0.1f, 0.1f, 0.05f, 0.8f },
    { "Clipped Rage",      "Distorted",         1.0f, 0.8f, 0.67f, 1.1f, 0.5f, 0.15f, 0, 1, 0.01f, 0.2f, 0.7f, 0.5f, 0.5f, 0.7f, 0.6f, 0.2f, 0.1f, 0.02f, 0.3f },
    { "Fuzz Bass",         "Distorted",         1.2f, 0.5f, 0.5f, 1.0f, 0.3f, 0.2f, 1, 2, 0.01f, 0.4f, 0.9f, 1.5f, 0.4f, 0.3f, 0.7f, 0.1f, 0.35f, 0.05f, 0.3f },
    { "Overdriven Boom",   "Distorted",         1.6f, 2.0f, 0.22f, 1.0f, 0.4f, 0.25f, 1, 1, 0.01f, 0.3f, 0.6f, 0.6f, 0.5f, 0.6f, 0.3f, 0.2f, 0.1f, 0.05f, 0.0f },
    { "Screaming 808",     "Distorted",         0.8f, 0.4f, 1.03f, 1.0f, 0.6f, 0.3f, 1, 1, 0.01f, 0.3f, 0.8f, 1.2f, 0.4f, 0.8f, 0.9f, 0.0f, 0.1f, 0.05f, 1.0f },
    { "Torn Speaker",      "Distorted",         1.0f, 1.8f, 0.3f, 1.0f, 0.4f, 0.2f, 0, 1, 0.01f, 0.3f, 0.8f, 1.0f, 0.45f, 0.4f, 0.5f, 0.9f, 0.15f, 0.05f, 0.4f },
    { "Buzzsaw 808",       "Distorted",         0.6f, 0.3f, 1.11f, 1.0f, 0.35f, 0.2f, 1, 2, 0.01f, 0.3f, 0.8f, 1.0f, 0.45f, 1.0f, 1.0f, 0.0f, 0.0f, 0.05f, 1.0f },
    { "Distorted Dive",    "Distorted",         1.0f, 0.6f, 0.58f, 1.0f, 0.9f, 0.5f, 1, 1, 0.01f, 0.4f, 0.8f, 1.2f, 0.4f, 0.6f, 0.5f, 0.2f, 0.1f, 0.05f, 0.5f },
    { "Hard Clip Wall",    "Distorted",         1.4f, 0.8f, 0.87f, 1.0f, 0.35f, 0.2f, 1, 1, 0.01f, 0.2f, 0.6f, 0.3f, 0.7f, 0.8f, 0.6f, 0.1f, 0.1f, 0.05f, 0.5f },
    { "Gritty Growl",      "Distorted",         1.2f, 0.6f, 0.72f, 1.0f, 0.3f, 0.25f, 0, 2, 0.01f, 0.4f, 0.8f, 1.5f, 0.35f, 0.3f, 0.7f, 0.4f, 0.2f, 0.1f, 0.7f },
    { "Dusty Boom",        "Boom-Bap & Vintage",1.0f, 1.2f, 0.4f, 1.0f, 0.3f, 0.2f, 0, 0, 0.01f, 0.25f, 0.6f, 0.4f, 0.5f, 0.3f, 0.5f, 0.2f, 0.15f, 0.05f, 0.0f },
    { "Vintage Knock",     "Boom-Bap & Vintage",0.9f, 1.6f, 0.42f, 1.1f, 0.4f, 0.15f, 0, 0, 0.01f, 0.2f, 0.5f, 0.3f, 0.55f, 0.4f, 0.6f, 0.1f, 0.05f, 0.02f, 0.0f },
    { "Tape Warm Boom",    "Boom-Bap & Vintage",1.2f, 1.6f, 0.2f, 1.0f, 0.3f, 0.25f, 0, 0, 0.02f, 0.3f, 0.7f, 0.6f, 0.45f, 0.2f, 0.5f, 0.3f, 0.25f, 0.05f, 0.0f },
    { "Analog Boom",       "Boom-Bap & Vintage",1.0f, 1.0f, 0.35f, 1.0f, 0.5f, 0.3f, 0, 0, 0.01f, 0.3f, 0.7f, 0.5f, 0.4f, 0.2f, 0.3f, 0.1f, 0.0f, 0.05f, 0.0f },
    { "Old School Thump",  "Boom-Bap & Vintage",2.0f, 2.2f, 0.1f, 1.0f, 0.25f, 0.12f, 0, 0, 0.01f, 0.25f, 0.5f, 0.8f, 0.4f, 0.2f, 0.0f, 0.0f, 0.05f, 0.02f, 0.0f },
    { "Round Boom-Bap",    "Boom-Bap & Vintage",1.1f, 1.3f, 0.31f, 1.0f, 0.35f, 0.2f, 1, 0, 0.01f, 0.3f, 0.6f, 0.5f, 0.45f, 0.3f, 0.6f, 0.1f, 0.05f, 0.05f, 0.0f },
    { "Soul Boom",         "Boom-Bap & Vintage",1.3f, 1.0f, 0.41f, 1.0f, 0.2f, 0.3f, 0, 0, 0.02f, 0.25f, 0.5f, 0.4f, 0.4f, 0.1f, 0.6f, 0.2f, 0.05f, 0.25f, 0.0f },
    { "Machine Tom 808",   "Boom-Bap & Vintage",0.8f, 0.8f, 0.61f, 1.0f, 0.8f, 0.25f, 0, 0, 0.01f, 0.25f, 0.6f, 0.4f, 0.5f, 0.4f, 0.7f, 0.1f, 0.05f, 0.02f, 0.0f },
    { "Classic Boom",      "Boom-Bap & Vintage",1.2f, 1.1f, 0.32f, 1.0f, 0.35f, 0.22f, 0, 0, 0.01f, 0.35f, 0.8f, 0.6f, 0.4f, 0.5f, 0.3f, 0.1f, 0.05f, 0.05f, 0.0f },
    { "Mellow Knock",      "Boom-Bap & Vintage",1.4f, 1.5f, 0.2f, 1.0f, 0.2f, 0.15f, 1, 0, 0.02f, 0.3f, 0.6f, 0.5f, 0.5f, 0.1f, 0.2f, 0.4f, 0.05f, 0.05f, 0.0f },
    { "Crushed Sub",       "Lo-Fi & Crushed",   1.2f, 0.5f, 0.37f, 1.0f, 0.3f, 0.2f, 0, 0, 0.01f, 0.4f, 0.9f, 2.5f, 0.2f, 0.1f, 0.1f, 0.1f, 0.6f, 0.05f, 0.0f },
    { "Bitcrush Boom",     "Lo-Fi & Crushed",   1.0f, 0.8f, 0.67f, 1.0f, 0.4f, 0.2f, 0, 1, 0.01f, 0.3f, 0.8f, 1.0f, 0.45f, 0.3f, 0.3f, 0.1f, 0.9f, 0.05f, 0.0f },
    { "Lo-Fi Wobble",      "Lo-Fi & Crushed",   1.0f, 0.4f, 0.49f, 1.0f, 0.3f, 0.25f, 0, 0, 0.01f, 0.6f, 1.0f, 1.5f, 0.35f, 0.1f, 0.2f, 0.1f, 0.75f, 0.1f, 0.0f },
    { "Tape Crunch",       "Lo-Fi & Crushed",   1.0f, 0.6f, 0.8f, 1.0f, 0.35f, 0.2f, 0, 0, 0.01f, 0.3f, 0.6f, 0.5f, 0.55f, 0.2f, 0.5f, 0.2f, 0.3f, 0.05f, 0.4f },
    { "Crushed Drop",      "Lo-Fi & Crushed",   1.0f, 0.5f, 0.5f, 1.0f, 0.8f, 0.4f, 1, 0, 0.01f, 0.4f, 0.9f, 1.2f, 0.4f, 0.2f, 0.2f, 0.1f, 0.7f, 0.05f, 0.0f },
    { "Dusty Crush",       "Lo-Fi & Crushed",   1.2f, 0.6f, 0.72f, 1.0f, 0.3f, 0.2f, 0, 0, 0.01f, 0.25f, 0.6f, 0.6f, 0.55f, 0.2f, 0.5f, 0.9f, 0.5f, 0.05f, 0.0f },
    { "Grainy Sub",        "Lo-Fi & Crushed",   2.0f, 0.4f, 0.25f, 1.0f, 0.25f, 0.2f, 0, 0, 0.01f, 0.4f, 0.9f, 2.0f, 0.3f, 0.0f, 0.1f, 0.2f, 0.35f, 0.05f, 0.0f },
    { "Broken Radio",      "Lo-Fi & Crushed",   0.6f, 0.2f, 1.0f, 1.0f, 0.4f, 0.2f, 0, 2, 0.01f, 0.3f, 0.8f, 1.0f, 0.45f, 0.3f, 0.8f, 0.6f, 0.8f, 0.05f, 0.4f },
    { "Max Crush Rumble",  "Lo-Fi & Crushed",   1.0f, 1.0f, 0.94f, 1.0f, 0.5f, 0.1f, 0, 1, 0.01f, 0.15f, 0.5f, 0.3f, 0.6f, 0.7f, 0.4f, 0.2f, 1.0f, 0.0f, 0.0f },
    { "Crunchy Bits",      "Lo-Fi & Crushed",   0.8f, 0.6f, 1.3f, 1.0f, 0.35f, 0.2f, 0, 2, 0.01f, 0.2f, 0.5f, 1.0f, 0.6f, 0.4f, 0.3f, 0.0f, 0.45f, 0.05f, 0.8f },
    { "Dark Rumble",       "Dark & Cinematic",  2.0f, 0.8f, 0.19f, 1.0f, 0.3f, 0.4f, 1, 0, 0.03f, 0.8f, 1.0f, 3.0f, 0.15f, 0.1f, 0.1f, 0.9f, 0.1f, 0.1f, 0.0f },
    { "Cinematic Boom",    "Dark & Cinematic",  1.6f, 1.2f, 0.35f, 1.0f, 0.8f, 0.6f, 1, 1, 0.01f, 0.6f, 0.9f, 3.0f, 0.1f, 0.8f, 0.3f, 0.6f, 0.1f, 0.05f, 0.0f },
    { "Trailer Drop",      "Dark & Cinematic",  1.4f, 1.0f, 0.33f, 1.0f, 1.0f, 1.2f, 0, 1, 0.01f, 0.8f, 0.9f, 3.0f, 0.1f, 0.6f, 0.4f, 0.5f, 0.1f, 0.05f, 0.2f },
    { "Deep Abyss",        "Dark & Cinematic",  3.0f, 0.6f, 0.15f, 1.0f, 0.3f, 0.5f, 1, 0, 0.05f, 1.0f, 1.0f, 4.0f, 0.05f, 0.0f, 0.0f, 1.0f, 0.0f, 0.2f, 0.0f },
    { "Thunder Swell",     "Dark & Cinematic",  1.8f, 0.8f, 0.25f, 1.0f, 0.4f, 0.8f, 1, 1, 0.3f, 1.0f, 1.2f, 3.0f, 0.1f, 0.2f, 0.3f, 0.7f, 0.2f, 0.1f, 0.1f },
    { "Doom Drone",        "Dark & Cinematic",  1.5f, 0.5f, 0.28f, 1.0f, 0.2f, 1.0f, 0, 2, 0.1f, 2.0f, 1.5f, 4.0f, 0.0f, 0.1f, 0.6f, 0.8f, 0.3f, 0.3f, 0.0f },
    { "Ominous Sub",       "Dark & Cinematic",  2.2f, 0.4f, 0.24f, 1.0f, 0.5f, 0.8f, 0, 0, 0.08f, 0.6f, 0.9f, 3.0f, 0.15f, 0.0f, 0.1f, 0.8f, 0.0f, 0.15f, 0.0f },
    { "Dark Ring Tail",    "Dark & Cinematic",  1.2f, 0.6f, 0.47f, 1.0f, 0.4f, 0.3f, 1, 1, 0.01f, 0.5f, 0.9f, 3.0f, 0.15f, 0.3f, 0.5f, 1.0f, 0.2f, 0.05f, 0.3f },
    { "Slow Dread Swell",  "Dark & Cinematic",  1.6f, 0.6f, 0.3f, 1.0f, 0.6f, 1.5f, 0, 0, 0.5f, 1.0f, 1.0f, 3.0f, 0.1f, 0.0f, 0.2f, 0.6f, 0.1f, 0.4f, 0.0f },
    { "Low Impact Hit",    "Dark & Cinematic",  1.8f, 1.5f, 0.56f, 1.0f, 1.0f, 0.3f, 1, 1, 0.01f, 0.4f, 0.7f, 2.0f, 0.25f, 1.0f, 0.2f, 0.7f, 0.1f, 0.0f, 0.0f },
};
// clang-format on
} // namespace

// std::size takes the row count from the array itself, so adding or removing a row needs no
// separate count kept in step. Rows keep their written order, and inserting one in the middle
// shifts the index of every later row, and with it the program number a host may have stored. Read
// against the header, the first row gives sub 1.8, boost 0.35, pcurv 1, stype 0 and attack 0.002.
// Rows are not sorted by category: the first rows already mix Long Trap, Clean Sub and Short &
// Punchy.
const FactoryPresetTable factoryPresets { rows, std::size (rows) };

// Compares name with each row's name using exact, case-sensitive strcmp and returns the index of
// the first row that matches. For example, "Clean 808" gives 1 because it is the second row, while
// "clean 808" or "Clean 808 " with a trailing space gives -1. The search stops at the first match,
// so a name written twice in the table would only ever find the earlier row. Each call costs one
// string comparison per row until a match.
int findFactoryPreset (const char* name)
{
    // The index is a size_t over the whole table and is cast to int only when returned.
    for (size_t i = 0; i < factoryPresets.size(); ++i)
        if (std::strcmp (factoryPresets[i].name, name) == 0)
            return static_cast<int> (i);

    // -1 is the not-found result; it can never be a real row index, because those start at 0.
    return -1;
}

// Runs the same exact, case-sensitive, first-match search as findFactoryPreset, but over
// factoryCategories instead of the preset rows. The result is a position in that category list,
// not a row of the preset table, and it says nothing about where that category's presets sit,
// since rows of one category are not a contiguous run. A category string must match byte for byte:
// "Long trap" would not find "Long Trap".
int findFactoryCategory (const char* name)
{
    for (size_t i = 0; i < factoryCategories.size(); ++i)
        if (std::strcmp (factoryCategories[i], name) == 0)
            return static_cast<int> (i);

    // An unknown or misspelled category gives -1, the same not-found value findFactoryPreset uses.
    return -1;
}
