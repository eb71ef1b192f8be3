#include "ProcessorHarness.h"

#include <gtest/gtest.h>

// Every note acts at its own sample, so the host's buffer size never changes
// the sound: the same events render the same samples in blocks of any size.
namespace
{
std::vector<float> renderInBlocks (int blockSize, int numSamples, const std::vector<NoteEvent>& events)
{
    ProcessorHarness harness (48000.0, blockSize);
    harness.processor.seedRandomGenerators (42);

    // Every noisy and stateful stage on.
    harness.set ("sub", 1.5f);
    harness.set ("dark", 0.6f);
    harness.set ("crush", 0.4f);
    harness.set ("grit", 0.5f);
    harness.set ("punch", 0.7f);
    harness.set ("harm", 0.5f);

    return harness.render (numSamples, events);
}
} // namespace

TEST (NoteTiming, SameEventsGiveTheSameOutputAtEveryBlockSize)
{
    struct Case
    {
        const char* name;
        std::vector<NoteEvent> events;
    };

    // At 48 kHz a fade lasts 2 × 36 samples.
    const Case cases[] = {
        { "first note mid-block", { { 447, true, 45 } } },
        { "retrigger mid-block", { { 0, true, 36 }, { 3000, true, 43 } } },
        { "retrigger during a fade", { { 100, true, 36 }, { 2000, true, 40 }, { 2030, true, 47 } } },
        { "two note-ons in one block", { { 600, true, 36 }, { 700, true, 38 }, { 700, true, 31 } } },
        { "notes at a block's last sample", { { 0, true, 36 }, { 1023, true, 48 }, { 4095, true, 41 } } },
        { "notes one sample apart", { { 300, true, 36 }, { 301, true, 38 }, { 302, true, 40 } } },
    };

    constexpr int numSamples = 9000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto oneBlock = renderInBlocks (numSamples, numSamples, c.events);
        ASSERT_TRUE (std::any_of (oneBlock.begin(), oneBlock.end(), [] (float s)
                                  {
                                      return s != 0.0f;
                                  }));

        for (const auto blockSize : { 1, 37, 64, 512, 1024, 4096 })
        {
            SCOPED_TRACE (blockSize);
            const auto blocks = renderInBlocks (blockSize, numSamples, c.events);
            ASSERT_EQ (blocks.size(), oneBlock.size());
            const auto firstDifference = std::mismatch (blocks.begin(), blocks.end(), oneBlock.begin()).first - blocks.begin();
            EXPECT_EQ (firstDifference, numSamples) << "first differing sample";
        }
    }
}

// Nothing sounds before the first note's sample, and a later note leaves the
// sounding note alone until its own sample.
TEST (NoteTiming, NotesChangeNothingBeforeTheirSample)
{
    const auto withFirstNote = renderInBlocks (1024, 4096, { { 447, true, 45 } });

    for (int i = 0; i < 447; ++i)
        ASSERT_EQ (withFirstNote[static_cast<size_t> (i)], 0.0f) << "sample " << i;

    EXPECT_GT (std::abs (*std::max_element (withFirstNote.begin() + 447, withFirstNote.begin() + 960, [] (float a, float b)
                                            {
                                                return std::abs (a) < std::abs (b);
                                            })),
               0.01f);

    const auto alone = renderInBlocks (1024, 4096, { { 0, true, 36 } });
    const auto followed = renderInBlocks (1024, 4096, { { 0, true, 36 }, { 1800, true, 48 } });
    const auto firstDifference = std::mismatch (alone.begin(), alone.end(), followed.begin()).first - alone.begin();

    // The note's own sample still plays the phase reached before it; its pitch
    // moves the phase from there on.
    EXPECT_EQ (firstDifference, 1801);
}
