/*
 * Renders the plug-in's drawing code into off-screen images and checks chosen pixels: the embedded
 * background's size, the look-and-feel's fonts, slider, combo box and menu items, the envelope
 * view's corners, the animated bar's sweep and the keyboard's corners. Most tests cover the scope.
 * Its level follows pushed samples and settles over time, and it reports whether another frame is
 * needed. Its own frame drawing is compared with the framework drawing the same WaveShape path
 * with shadows and a stroke. Partial repaints and the edges of the glow are also checked.
 */
#include "BinaryData.h"
#include "TestSupport.h"
#include "look/AnimatedBar.h"
#include "look/CustomLookAndFeel.h"
#include "look/EnvelopeVisualizerComponent.h"
#include "look/RoundedMidiKeyboardComponent.h"
#include "look/ScopeComponent.h"
#include "look/WaveLine.h"
#include "look/WaveShape.h"

#include <gtest/gtest.h>

namespace
{
// The last argument clears the image to transparent, so any alpha above 0 comes from drawing.
juce::Image blankImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

// True when red, green, blue and alpha each differ by at most tolerance levels out of 255.
bool isClose (juce::Colour actual, juce::Colour expected, int tolerance = 8)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
           && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance
           && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;
}

using TestSupport::savePicture;
} // namespace

TEST (Assets, BackgroundDecodesAtWindowSize)
{
    const auto background = juce::ImageFileFormat::loadFrom (BinaryData::brumora_background_png, BinaryData::brumora_background_pngSize);
    ASSERT_TRUE (background.isValid());
    EXPECT_EQ (background.getWidth(), 1200);
    EXPECT_EQ (background.getHeight(), 730);
}

TEST (LookAndFeel, FontsUseTheDisplayTypefaceAtFixedHeights)
{
    CustomLookAndFeel lf;
    juce::Label label ("caption", "Sub Level");
    label.setFont (juce::Font (10.0f));
    juce::TextButton button ("TEST 808");
    juce::ComboBox narrowBox, tallBox;
    narrowBox.setSize (100, 20);
    tallBox.setSize (100, 40);

    // The label asked for 10 pixels and gets 16, so the look-and-feel ignores the label's own font
    // height. Combo boxes get 12 at 20 pixels high and 16 at 40.
    EXPECT_FLOAT_EQ (lf.getLabelFont (label).getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (lf.getTextButtonFont (button, 80).getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (lf.getComboBoxFont (narrowBox).getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (lf.getComboBoxFont (tallBox).getHeight(), 16.0f);
    // Compares by pointer, so the label's font must use the very typeface object that
    // getTypefaceForFont hands out.
    EXPECT_EQ (lf.getLabelFont (label).getTypefacePtr(), lf.getTypefaceForFont (juce::Font()));
    EXPECT_TRUE (lf.getTypefaceForFont (juce::Font()).get()->getName().startsWith ("Orbitron"));
}

// Whatever the slider's style, a 10-pixel bar centred in its bounds with the
// thumb centred on the position.
TEST (LookAndFeel, SliderThumbIsCentredOnThePosition)
{
    CustomLookAndFeel lf;
    juce::Slider slider;

    for (const auto style : { juce::Slider::LinearVertical, juce::Slider::LinearHorizontal })
    {
        auto image = blankImage (60, 125);
        {
            juce::Graphics g (image);
            // The slider fills x 0, y 5, 60 x 100, with its position at 40. A 10-pixel bar centred
            // on x 30 spans 25 to 35, so x 22 stays transparent. Both styles are checked at the
            // same pixels, so the horizontal style is drawn upright as well.
            lf.drawLinearSlider (g, 0, 5, 60, 100, 40.0f, 0.0f, 0.0f, style, slider);
        }

        const juce::Colour thumb (0xffc8c8c8);
        EXPECT_TRUE (isClose (image.getPixelAt (30, 40), thumb));
        EXPECT_TRUE (isClose (image.getPixelAt (30, 35), thumb));
        EXPECT_FALSE (isClose (image.getPixelAt (30, 50), thumb)) << "below the thumb: the value fill";
        EXPECT_EQ (image.getPixelAt (22, 40).getAlpha(), 0) << "outside the 10-pixel bar";
        savePicture (image, style == juce::Slider::LinearVertical ? "slider-vertical" : "slider-horizontal");
    }
}

TEST (LookAndFeel, ComboBoxArrowSitsNearTheRightEdge)
{
    CustomLookAndFeel lf;
    juce::ComboBox box;
    auto image = blankImage (115, 20);
    {
        juce::Graphics g (image);
        lf.drawComboBox (g, 115, 20, false, 0, 0, 0, 0, box);
    }

    // The triangle spans x 99..107 at its top edge (y 7.5) and narrows to x 103.
    EXPECT_TRUE (isClose (image.getPixelAt (103, 9), juce::Colour (0xffcecece), 40));
    // At x 110, right of the arrow, and at x 50, mid-body, the box shows its 0xff404040 fill. The
    // arrow pixel above is checked with the wider tolerance of 40.
    EXPECT_TRUE (isClose (image.getPixelAt (110, 9), juce::Colour (0xff404040)));
    EXPECT_TRUE (isClose (image.getPixelAt (50, 10), juce::Colour (0xff404040)));
    savePicture (image, "combobox");
}

TEST (LookAndFeel, PopupItemHighlightOnlyWhenHighlighted)
{
    CustomLookAndFeel lf;

    for (const auto highlighted : { false, true })
    {
        auto image = blankImage (130, 24);
        {
            juce::Graphics g (image);
            lf.drawPopupMenuItem (g, { 0, 0, 130, 24 }, false, true, highlighted, false, false, "Deep Knock", {}, nullptr, nullptr);
        }

        const auto background = image.getPixelAt (120, 12);
        // At x 120 the item shows the 0xff0c0c0c fill only when highlighted; otherwise that pixel
        // is fully transparent.
        EXPECT_EQ (isClose (background, juce::Colour (0xff0c0c0c)), highlighted);
        EXPECT_EQ (background.getAlpha() == 0, ! highlighted);
        EXPECT_EQ (image.getPixelAt (2, 12).getAlpha(), 0) << "inset by 4 pixels";
    }
}

TEST (EnvelopeView, CornersFollowTheSettings)
{
    struct Case
    {
        // The four settings in setADSR's order, then the expected x of the attack, decay and
        // plateau corners and the y of the sustain line.
        float attack, decay, sustain, release;
        float attackX, decayX, plateauX, sustainY;
    };

    // A 270 x 160 view plots into 250 x 140 pixels from (10, 10).
    const Case cases[] = {
        { 0.01f, 0.2f, 0.7f, 0.3f, 10.0f + 250.0f * 0.01f / 1.01f, 10.0f + 250.0f * 0.21f / 1.01f, 10.0f + 250.0f * 0.71f / 1.01f, 52.0f },
        { 0.0f, 0.0f, 0.0f, 0.0f, 10.0f + 250.0f / 503.0f, 10.0f + 500.0f / 503.0f, 10.0f + 250.0f * 502.0f / 503.0f, 150.0f },
        { 0.5f, 4.0f, 4.0f, 5.0f, 10.0f + 250.0f * 0.5f / 10.0f, 10.0f + 250.0f * 4.5f / 10.0f, 10.0f + 250.0f * 5.0f / 10.0f, 10.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.attack) + " " + juce::String (c.decay) + " " + juce::String (c.sustain) + " " + juce::String (c.release));
        EnvelopeVisualizerComponent view;
        view.setSize (270, 160);
        view.setADSR (c.attack, c.decay, c.sustain, c.release);

        const auto corners = view.getCorners();
        EXPECT_NEAR (corners.attackX, c.attackX, 1.0e-3f);
        EXPECT_NEAR (corners.decayX, c.decayX, 1.0e-3f);
        EXPECT_NEAR (corners.plateauX, c.plateauX, 1.0e-3f);
        EXPECT_NEAR (corners.sustainY, c.sustainY, 1.0e-3f);

        // The line runs along the plateau at the sustain height.
        const auto picture = view.createComponentSnapshot (view.getLocalBounds());
        const auto midPlateau = juce::roundToInt ((corners.decayX + corners.plateauX) * 0.5f);
        // The pixel halfway along the plateau, at the sustain height, must be within 60 levels of
        // the line colour 0xffb2e5ff.
        EXPECT_TRUE (isClose (picture.getPixelAt (midPlateau, juce::roundToInt (corners.sustainY)), juce::Colour (0xffb2e5ff), 60));
        savePicture (picture, "envelope-" + juce::String (c.sustain));
    }

    // A width of 20 leaves no plotting width after the two 10-pixel margins, and every pixel of
    // the snapshot must then stay transparent.
    EnvelopeVisualizerComponent tiny;
    tiny.setSize (20, 60);
    const auto nothing = tiny.createComponentSnapshot (tiny.getLocalBounds());

    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ (nothing.getPixelAt (x, y).getAlpha(), 0);
}

// Over silence the display draws nothing once its flat line is on screen;
// the first loud block makes its frames draw again, and so does a level that
// is still falling.
TEST (Scope, FramesDrawOnlyWhileTheWaveMoves)
{
    ScopeComponent scope;
    scope.setSize (1160, 130);
    // paintOnce paints into this one RGB picture each time; only what isMoving reports is under
    // test.
    juce::Image picture (juce::Image::RGB, 1160, 130, false);
    const auto paintOnce = [&]
    {
        juce::Graphics g (picture);
        scope.paint (g);
    };

    EXPECT_TRUE (scope.isMoving()) << "the flat line is not drawn yet";
    paintOnce();
    EXPECT_FALSE (scope.isMoving()) << "silent, with its flat line drawn";

    const std::vector<float> loud (512, 0.8f);
    scope.pushSamples (loud.data(), 512);
    EXPECT_TRUE (scope.isMoving()) << "a new note wakes it in the same frame";
    paintOnce();

    // advanceFrame and settle take absolute times in seconds on the getMillisecondCounterHiRes
    // clock, so the steps are given as offsets from now.
    const auto now = juce::Time::getMillisecondCounterHiRes() * 0.001;
    scope.advanceFrame (now + 0.5);
    EXPECT_GT (scope.getLevel(), 0.0f);
    EXPECT_TRUE (scope.isMoving()) << "falling to rest";

    scope.advanceFrame (now + 10.0);
    EXPECT_EQ (scope.getLevel(), 0.0f);
    paintOnce();
    EXPECT_FALSE (scope.isMoving()) << "at rest again";
}

TEST (Scope, LevelFollowsTheBlocks)
{
    ScopeComponent scope;
    const std::vector<float> fullScale (512, 1.0f);
    const float silence[] = { 0.0f };

    scope.pushSamples (fullScale.data(), 512);
    EXPECT_EQ (scope.getLevel(), 0.0f) << "nothing before the first resize";

    scope.setSize (1160, 130);
    EXPECT_EQ (scope.getScopeSize(), 1160);
    scope.pushSamples (fullScale.data(), 512);
    EXPECT_GT (scope.getLevel(), 0.99f);

    const auto before = scope.getLevel();
    // 0.2 × 60 = 12, so release is 1 − e^(−1/12), about 0.080. One push of a single silent sample
    // takes the level to about 0.920 of its value.
    const auto release = 1.0f - std::exp (-1.0f / (0.2f * 60.0f + 0.000001f));
    scope.pushSamples (silence, 1);
    EXPECT_FLOAT_EQ (scope.getLevel(), (1.0f - release) * before);

    const float broken[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() };
    scope.pushSamples (broken, 2);
    EXPECT_FLOAT_EQ (scope.getLevel(), (1.0f - release) * before) << "samples that are not numbers are passed over";

    // With no samples coming, the level holds for a quarter second (longer
    // than the gap between a host's blocks) and then falls to rest.
    const auto now = juce::Time::getMillisecondCounterHiRes() * 0.001;
    const auto lastLevel = scope.getLevel();
    // The hold lasts 0.25: at +0.2 the level is unchanged. At +0.45, 0.2 past the hold, it has
    // fallen to 1/e of lastLevel, within 0.01. By +5 it is exactly 0.
    scope.settle (now + 0.2);
    EXPECT_FLOAT_EQ (scope.getLevel(), lastLevel);
    scope.settle (now + 0.45);
    EXPECT_NEAR (scope.getLevel(), lastLevel * std::exp (-1.0f), 0.01f);
    scope.settle (now + 5.0);
    EXPECT_EQ (scope.getLevel(), 0.0f);
    scope.pushSamples (fullScale.data(), 512);
    scope.settle (juce::Time::getMillisecondCounterHiRes() * 0.001 + 0.1);
    EXPECT_GT (scope.getLevel(), 0.99f) << "new samples start it again";
    scope.pushSamples (silence, 1);

    // The display draws the artwork behind it itself.
    juce::Image backdrop (juce::Image::RGB, 1160, 130, false);
    backdrop.clear (backdrop.getBounds(), juce::Colour (0xff101010));
    scope.setBackdrop (backdrop);

    auto picture = juce::Image (juce::Image::ARGB, 1160, 130, true);
    {
        juce::Graphics g (picture);
        scope.paintEntireComponent (g, true);
    }
    savePicture (picture, "scope");

    scope.setSize (2, 130);
    EXPECT_EQ (scope.getScopeSize(), 4) << "a narrow scope still draws four points";
}

TEST (AnimatedBar, SegmentSweepsTwoPixelsPerTickAndTurns)
{
    AnimatedBar bar;
    bar.setSize (30, 1);
    bar.startAnimation();
    ASSERT_TRUE (bar.isRunning());
    // The start position is the width minus 10.01, here 19.99.
    EXPECT_FLOAT_EQ (bar.getSegmentPosition(), 30.0f - 10.01f) << "starts at the right end";

    bar.startAnimation();
    EXPECT_FLOAT_EQ (bar.getSegmentPosition(), 30.0f - 10.01f) << "a second start changes nothing";

    std::vector<float> positions;

    // Each tick moves 2 pixels. From 19.99 the tenth tick would reach −0.01, and a minimum of
    // exactly 0 shows that the segment stops at the left end before turning. On the way back it
    // stops again at 19.99.
    for (int tick = 0; tick < 25; ++tick)
    {
        bar.timerCallback();
        positions.push_back (bar.getSegmentPosition());
    }

    EXPECT_FLOAT_EQ (positions[0], 30.0f - 10.01f - 2.0f);
    EXPECT_FLOAT_EQ (*std::min_element (positions.begin(), positions.end()), 0.0f);
    EXPECT_FLOAT_EQ (*std::max_element (positions.begin(), positions.end()), 30.0f - 10.01f);

    bar.stopAnimation();
    EXPECT_FALSE (bar.isRunning());
    const auto stoppedAt = bar.getSegmentPosition();
    // A tick after stopAnimation leaves the position unchanged.
    bar.timerCallback();
    EXPECT_EQ (bar.getSegmentPosition(), stoppedAt);

    // Narrower than the segment: it flips between the two ends on every tick.
    AnimatedBar narrow;
    // Here the right-end position is 6 − 10.01 = −4.01, below the left end at 0, so each tick
    // jumps to the other end.
    narrow.setSize (6, 1);
    narrow.startAnimation();
    narrow.timerCallback();
    EXPECT_FLOAT_EQ (narrow.getSegmentPosition(), 0.0f);
    narrow.timerCallback();
    EXPECT_FLOAT_EQ (narrow.getSegmentPosition(), 6.0f - 10.01f);
    narrow.timerCallback();
    EXPECT_FLOAT_EQ (narrow.getSegmentPosition(), 0.0f);
}

// Rounded black corners around the framework's keys.
TEST (Keyboard, CornersAreRoundedAndBlack)
{
    juce::MidiKeyboardState state;
    RoundedMidiKeyboardComponent keyboard (state, juce::MidiKeyboardComponent::horizontalKeyboard);
    keyboard.setSize (1160, 100);
    keyboard.setAvailableRange (36, 96);
    // MIDI notes 36 to 96 run from C to C over five octaves, which makes 36 white keys, so this
    // key width fills the 1160 pixels with white keys exactly.
    keyboard.setKeyWidth (1160.0f / 36.0f);

    const auto picture = keyboard.createComponentSnapshot (keyboard.getLocalBounds());
    savePicture (picture, "keyboard");

    // The top-left and bottom-right pixels must be exactly opaque black.
    EXPECT_EQ (picture.getPixelAt (0, 0), juce::Colour (0xff000000));
    EXPECT_EQ (picture.getPixelAt (1159, 99), juce::Colour (0xff000000));
    EXPECT_GT (picture.getPixelAt (10, 90).getBrightness(), 0.8f) << "a white key inside the rounding";
}

namespace
{
struct Difference
{
    // The largest single channel difference in levels of 255, and the mean over every compared
    // channel value.
    int largest = 0;
    double mean = 0.0;
};

// Colour differences between two pictures, in levels of 255, over the
// columns from `left` to `right`.
Difference compare (const juce::Image& a, const juce::Image& b, int left, int right)
{
    // Compares only red, green and blue, so alpha differences do not count. Columns run from left
    // up to but not including right, and b must be at least as large as a.
    Difference d;
    double sum = 0.0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = left; x < right; ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);

            for (const auto delta : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue() })
            {
                d.largest = std::max (d.largest, std::abs (delta));
                sum += std::abs (delta);
            }
        }
    }

    // The mean divides by three channels × columns × rows; 1160 columns of 130 rows give 452,400
    // values.
    d.mean = sum / (3.0 * (right - left) * a.getHeight());
    return d;
}

// A backdrop with some texture, so that blending mistakes show.
juce::Image stripedBackdrop (int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    juce::Graphics g (image);
    // A gradient from corner to corner, then translucent white vertical lines every 40 columns.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0a0f1a), 0.0f, 0.0f, juce::Colour (0xff302030), static_cast<float> (width), static_cast<float> (height), false));
    g.fillAll();
    g.setColour (juce::Colour (0x40ffffff));

    for (int x = 0; x < width; x += 40)
        g.drawVerticalLine (x, 0.0f, static_cast<float> (height));

    return image;
}
} // namespace

// The display draws its frame with its own pixel code; it must look like the
// framework's drawing of the same curve: drop shadows of radius 50 and 20 and
// a 1.5-pixel stroke over the artwork, at every window size.
TEST (Scope, FrameLooksLikeTheFrameworksDrawing)
{
    struct Case
    {
        float level, phase, pixelScale;
    };

    for (const auto c : { Case { 0.0f, 0.0f, 1.0f }, Case { 0.3f, 1.3f, 1.0f }, Case { 0.7f, 4.0f, 1.0f }, Case { 1.0f, 2.5f, 1.0f },
                          Case { 0.7f, 4.0f, 1.5f }, Case { 1.0f, 0.4f, 0.75f }, Case { 0.6f, 5.0f, 1.25f }, Case { 0.5f, 3.0f, 2.0f } })
    {
        SCOPED_TRACE (juce::String (c.level) + " " + juce::String (c.phase) + " " + juce::String (c.pixelScale));
        constexpr int width = 1160, height = 130;
        // The backdrop is twice the display size, so both pictures must scale it down, which tests
        // resampling as well as blending.
        const auto backdrop = stripedBackdrop (width * 2, height * 2);

        ScopeComponent scope;
        scope.setSize (width, height);
        scope.setBackdrop (backdrop);

        // Whole pixels only: a pixel the display's edge cuts is the window's
        // clip's business.
        const auto frameWidth = static_cast<int> (width * c.pixelScale), frameHeight = static_cast<int> (height * c.pixelScale);
        // Both images start transparent at the scaled size, truncated: at scale 0.75, 1160 × 130
        // becomes 870 × 97.
        juce::Image drawn (juce::Image::ARGB, frameWidth, frameHeight, true), expected (juce::Image::ARGB, frameWidth, frameHeight, true);
        {
            juce::Graphics g (drawn);
            g.addTransform (juce::AffineTransform::scale (c.pixelScale));
            scope.drawFrame (g, c.level, c.phase);
        }
        {
            // The reference picture: the backdrop drawn to fill the scaled frame at high
            // resampling quality, then, under the same scale, the WaveShape path with both drop
            // shadows and a rounded-cap 1.5-pixel stroke.
            juce::Graphics g (expected);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImage (backdrop, juce::Rectangle<float> (width * c.pixelScale, height * c.pixelScale));
            g.addTransform (juce::AffineTransform::scale (c.pixelScale));

            WaveShape shape;
            shape.set (width, static_cast<float> (width), static_cast<float> (height), c.level, c.phase);
            const auto path = shape.toPath (0.25f);
            juce::DropShadow (juce::Colour (0x1afe0036), 50, {}).drawForPath (g, path);
            juce::DropShadow (juce::Colour (0x3300a8ff), 20, {}).drawForPath (g, path);
            g.setColour (juce::Colour (0xffb2e5ff));
            g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
        }

        // Along the curve the pictures differ by a few levels in the glow;
        // the line's square ends differ from round ones in a few pixels.
        const auto ends = juce::roundToInt (12.0f * c.pixelScale);
        // At scale 1.5, ends is 18, so inside leaves out 18 columns at each side while whole keeps
        // every column.
        const auto inside = compare (drawn, expected, ends, frameWidth - ends);
        const auto whole = compare (drawn, expected, 0, frameWidth);
        EXPECT_LE (inside.largest, 12);
        EXPECT_LE (whole.largest, 64);
        EXPECT_LT (whole.mean, 0.5);
    }

    ScopeComponent scope;
    scope.setSize (1160, 130);
    auto picture = blankImage (1160, 130);
    {
        juce::Graphics g (picture);
        scope.drawFrame (g, 0.8f, 1.0f);
    }
    savePicture (picture, "scope-loud");
}

// A column's coverages add up to the line's height in that column, whatever
// its slope, and no pixel gets more than all of its area.
TEST (Scope, CurveCoversExactlyTheLinesArea)
{
    struct Case
    {
        float y0, y1, width;
    };

    for (const auto c : { Case { 10.5f, 10.5f, 1.5f }, Case { 10.0f, 10.0f, 1.5f }, Case { 10.2f, 11.1f, 1.5f }, Case { 10.0f, 17.3f, 1.5f },
                          Case { 30.0f, 2.5f, 3.0f }, Case { 5.0f, 5.4f, 0.75f } })
    {
        SCOPED_TRACE (juce::String (c.y0) + " " + juce::String (c.y1) + " " + juce::String (c.width));
        const auto m = c.y1 - c.y0;
        // h is half the line's height in one column: half its width times √(1 + m²), for a slope
        // of m rows per column. A level line of width 1.5 gives h = 0.75, and its columns must
        // total 1.5. The slope from 10 to 17.3 gives h ≈ 0.75 × √54.29 ≈ 5.53.
        const auto h = 0.5f * c.width * std::sqrt (1.0f + m * m);
        auto total = 0.0f;

        // Rows −100 to 99 enclose every case. The steepest, 30 to 2.5 at width 3, has h ≈ 41.3 and
        // so reaches from about −38.8 to 71.3.
        for (int row = -100; row < 100; ++row)
        {
            const auto covered = WaveLine::coverage (c.y0, c.y1, h, row);
            EXPECT_GE (covered, 0.0f);
            EXPECT_LE (covered, 1.0f + 1.0e-5f);
            total += covered;
        }

        EXPECT_NEAR (total, 2.0f * h, 1.0e-4f);
    }

    // A level line at 10.5 with h 0.75 spans 9.75 to 11.25 and covers all of row 10 (10 to 11). At
    // 10.0 it spans 9.25 to 10.75, which is 0.75 of the row.
    EXPECT_NEAR (WaveLine::coverage (10.5f, 10.5f, 0.75f, 10), 1.0f, 1.0e-6f) << "a level line through a row's middle fills it";
    EXPECT_NEAR (WaveLine::coverage (10.0f, 10.0f, 0.75f, 10), 0.75f, 1.0e-6f) << "one on its top edge fills three quarters";
}
// A frame's repaint covers only the band of rows the wave reaches: those rows
// come out as in a whole frame, and the rows outside keep the last picture.
TEST (Scope, PartFrameMatchesTheWholeFrame)
{
    for (const auto pixelScale : { 1.0f, 1.25f, 1.5f })
    {
        SCOPED_TRACE (pixelScale);
        constexpr int width = 1160, height = 130;
        const juce::Rectangle<int> band { 0, 40, width, 50 };
        // Rounds up here, so a partly covered pixel at the scaled edge is part of the image.
        const auto frameWidth = static_cast<int> (std::ceil (width * pixelScale)), frameHeight = static_cast<int> (std::ceil (height * pixelScale));

        ScopeComponent scope;
        scope.setSize (width, height);
        scope.setBackdrop (stripedBackdrop (width * 2, height * 2));

        const auto draw = [&] (juce::Image& image, float level, juce::Rectangle<int> clip)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (pixelScale));
            g.reduceClipRegion (clip);
            scope.drawFrame (g, level, 2.0f);
        };

        auto part = blankImage (frameWidth, frameHeight), whole = blankImage (frameWidth, frameHeight), before = blankImage (frameWidth, frameHeight);
        // before is a full frame at level 1. part starts as that same frame and is then redrawn at
        // level 0.4 only inside band. whole is a full frame at level 0.4.
        draw (before, 1.0f, scope.getLocalBounds());
        draw (part, 1.0f, scope.getLocalBounds());
        draw (part, 0.4f, band);
        draw (whole, 0.4f, scope.getLocalBounds());

        // At scale 1.25, rows 40 to 90 become 50 to 112.5, so first is 50 and last is 112. Rows 50
        // to 111 must match whole, rows 49 and 112 are skipped, and every other row must match
        // before.
        const auto first = static_cast<int> (std::ceil (band.getY() * pixelScale)), last = static_cast<int> (std::floor (band.getBottom() * pixelScale));

        for (int y = 0; y < frameHeight; ++y)
        {
            const auto& expected = y >= first && y < last ? whole : before;

            if (y == first - 1 || y == last)
                continue; // shared by the clip's edge

            for (int x = 0; x < frameWidth; ++x)
                ASSERT_EQ (part.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;
        }
    }
}

// The display repaints only the rows its glows reach; where they are cut off
// they have faded to nothing, so no edge shows.
TEST (Scope, GlowsFadeOutWithinTheirReach)
{
    for (const auto level : { 0.3f, 0.7f, 1.0f })
    {
        SCOPED_TRACE (level);
        constexpr int width = 1160, height = 200;
        // A flat backdrop, so any glow shows as a departure from 0xff303030.
        const auto background = juce::Colour (0xff303030);

        ScopeComponent scope;
        scope.setSize (width, height);
        juce::Image backdrop (juce::Image::RGB, width, height, false);
        backdrop.clear (backdrop.getBounds(), background);
        scope.setBackdrop (backdrop);

        auto drawn = blankImage (width, height);
        {
            juce::Graphics g (drawn);
            scope.drawFrame (g, level, 1.0f);
        }

        WaveShape shape;
        shape.set (width, static_cast<float> (width), static_cast<float> (height), level, 1.0f);
        // The smallest and largest y the curve reaches, sampled every quarter pixel; a smaller y
        // is higher on screen.
        auto highest = shape.centre(), lowest = shape.centre();

        for (auto x = shape.start(); x < shape.end(); x += 0.25f)
        {
            highest = std::min (highest, shape.heightAt (x));
            lowest = std::max (lowest, shape.heightAt (x));
        }

        // Rows reach − 2 beyond each extreme must be within one level of the background in every
        // channel across the full width.
        for (const auto y : { static_cast<int> (std::floor (highest)) - WaveGlow::reach() + 2, static_cast<int> (std::ceil (lowest)) + WaveGlow::reach() - 2 })
            for (int x = 0; x < width; ++x)
                ASSERT_TRUE (isClose (drawn.getPixelAt (x, y), background, 1)) << x << ", " << y;
    }
}
