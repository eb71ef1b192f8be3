#include "ProcessorHarness.h"

#include <gtest/gtest.h>

// A new note fades the old one out over the retrigger length, leaves one
// silent sample and fades in; the length follows the sample rate.
TEST (Retrigger, FadeLengthFollowsSampleRateWithOneSilentSample)
{
    struct Case
    {
        double sampleRate;
        int length;
    };

    const Case cases[] = { { 16000.0, 16 }, { 22050.0, 17 }, { 44100.0, 33 }, { 48000.0, 36 }, { 88200.0, 66 }, { 96000.0, 72 }, { 176400.0, 128 }, { 192000.0, 128 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        ProcessorHarness harness (c.sampleRate, 512);
        ASSERT_EQ (harness.processor.getRetriggerLength(), c.length);

        const auto start = static_cast<int> (c.sampleRate * 0.1) + 3;
        const auto out = harness.render (start + 4 * c.length, { { 0, true, 36 }, { start, true, 43 } });
        const auto at = [&] (int offset)
        {
            return out[static_cast<size_t> (start + offset)];
        };

        EXPECT_EQ (at (c.length), 0.0f) << "the silent sample";
        EXPECT_NE (at (c.length - 1), 0.0f);
        EXPECT_NE (at (c.length + 1), 0.0f);

        // One step above silence at the end of the fade-out, full level at its start.
        EXPECT_LT (std::abs (at (c.length - 1)), std::abs (at (0)) / static_cast<float> (c.length) * 4.0f);
    }
}

// A note at the last sample of a block is that block's latest note: its
// number is the voice's once the block is done.
TEST (Retrigger, NoteAtLastSampleOfBlockTakesOverTheBlock)
{
    ProcessorHarness harness (48000.0, 512);
    harness.render (512, { { 0, true, 36 } });
    harness.render (512, { { 511, true, 48 } });
    EXPECT_EQ (harness.processor.lastNoteNumber, 72);
}
