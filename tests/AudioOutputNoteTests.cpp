/*
 * Tests how AudioOutputNote picks its text from whether blocks arrive and from the output state,
 * how its timing follows a processor's block count, and how StandaloneOutput reads a device
 * manager's output and reopens it. The first test is a table over noteFor. The second feeds
 * update() with times in milliseconds and renders blocks to move the count. The last two run a
 * real AudioDeviceManager over FakeType, whose devices all share one FakeServer, so stopping the
 * server closes them together.
 */
#include "ProcessorHarness.h"
#include "editor/AudioOutputNote.h"
#include "platform/StandaloneOutput.h"

#include <gtest/gtest.h>

// The Standalone window's note about its audio output, and the program's
// watch that opens a stopped output again: driven through a real device
// manager over a driver that can stop as a JACK server does.
namespace
{
// A driver with one output, "system", listed and openable only while its
// server runs; stopping the server closes every open device under the
// program, as a JACK server's shutdown does.
struct FakeServer
{
    bool running = true;
    // Each FakeDevice adds itself on construction and removes itself on destruction, so stop()
    // only reaches devices that still exist.
    std::vector<struct FakeDevice*> devices;

    void stop();
};

struct FakeDevice : juce::AudioIODevice
{
    explicit FakeDevice (FakeServer& serverToUse) : AudioIODevice ("system", "Fake"), server (serverToUse) { server.devices.push_back (this); }
    // The device is always in the list, having been added by the constructor.
    ~FakeDevice() override { server.devices.erase (std::find (server.devices.begin(), server.devices.end(), this)); }

    juce::StringArray getOutputChannelNames() override { return { "out_1", "out_2" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 256 }; }
    int getDefaultBufferSize() override { return 256; }

    // While the server is stopped, open fails with an error. Otherwise it keeps the requested
    // outputs as the active channels, which the reopen test counts.
    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputs, double, int) override
    {
        if (! server.running)
            return lastError = "No server running";

        active = outputs;
        opened = true;
        // An empty error string is how the device manager is told the device opened.
        return lastError = {};
    }

    void close() override { opened = false; }
    bool isOpen() override { return opened; }
    // The callback is never run, so no audio passes through these devices; only their open state
    // matters.
    void start (juce::AudioIODeviceCallback*) override {}
    void stop() override {}
    // Follows opened, so a device closed by the server reads as not playing.
    bool isPlaying() override { return opened; }
    juce::String getLastError() override { return lastError; }
    int getCurrentBufferSizeSamples() override { return 256; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return active; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    FakeServer& server;
    juce::BigInteger active;
    bool opened = false;
    juce::String lastError;
};

// Closes the devices without telling the device manager, which keeps the stopped device as its
// current one.
void FakeServer::stop()
{
    running = false;

    for (auto* device : devices)
        device->close();
}

struct FakeType : juce::AudioIODeviceType
{
    explicit FakeType (FakeServer& serverToUse) : AudioIODeviceType ("Fake"), server (serverToUse) {}

    // The name is listed only while the server runs. Scanning is how the manager can learn that
    // the server is back.
    void scanForDevices() override { names = server.running ? juce::StringArray { "system" } : juce::StringArray {}; }
    juce::StringArray getDeviceNames (bool wantInputNames) const override { return wantInputNames ? juce::StringArray {} : names; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    // Inputs and null devices get -1; outputs are found by name among the listed names.
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override { return asInput || device == nullptr ? -1 : names.indexOf (device->getName()); }
    bool hasSeparateInputsAndOutputs() const override { return true; }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
    {
        // Devices exist only for listed names; the caller owns the new device.
        return names.contains (outputName) ? new FakeDevice (server) : nullptr;
    }

    FakeServer& server;
    juce::StringArray names;
};

// Builds the saved choice the device manager restores. An empty output name means no output was
// chosen.
std::unique_ptr<juce::XmlElement> chosenSetup (const juce::String& type, const juce::String& output)
{
    auto xml = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    xml->setAttribute ("deviceType", type);
    xml->setAttribute ("audioOutputDeviceName", output);
    return xml;
}
} // namespace

TEST (AudioOutputNote, SaysWhatKeepsTheOutputSilent)
{
    using State = StandaloneOutput::State;

    struct Case
    {
        const char* name;
        bool blocksArriving;
        State output;
        const char* note; // empty: no note
    };

    // State is chosen type, chosen output, open device type and whether it is open. Blocks
    // arriving do not rule out a note: JACK chosen but ALSA playing still gets one. The same open,
    // silent state gets different notes for JACK and for ALSA.
    const Case cases[] = {
        { "playing through the chosen JACK", true, { "JACK", "system", "JACK", true }, "" },
        { "playing before any choice", true, { "", "", "ALSA", true }, "" },
        { "JACK chosen, no server at start, ALSA plays",
          true,
          { "JACK", "system", "ALSA", true },
          "The chosen JACK output is not available: playing through ALSA. Choose JACK under Options once it runs" },
        { "first start, output none", false, { "", "", "", false }, "No audio output: choose one under Options" },
        { "output none chosen", false, { "ALSA", "", "", false }, "No audio output: choose one under Options" },
        { "JACK chosen, no server and no other device",
          false,
          { "JACK", "system", "", false },
          "The chosen JACK output is not available: start it, or choose another output under Options" },
        { "JACK server stopped while playing",
          false,
          { "JACK", "system", "JACK", false },
          "JACK stopped: Brumora rejoins it when it runs again, or choose another output under Options" },
        { "JACK client open, outputs connected to nothing", false, { "JACK", "system", "JACK", true }, "No audio output: connect Brumora's outputs in the JACK graph" },
        { "ALSA device open but silent", false, { "ALSA", "hw:0", "ALSA", true }, "No audio output: choose one under Options" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Compared as juce::String so that an empty note equals an empty result.
        EXPECT_EQ (AudioOutputNote::noteFor (c.blocksArriving, c.output), juce::String (c.note));
    }
}

// The real processor's blocks drive the note: shown a second after the last
// block (and a second after the window opens with none), gone with the next.
TEST (AudioOutputNote, ShowsWhileNoBlocksArrive)
{
    ProcessorHarness harness;
    StandaloneOutput::State output { "JACK", "system", "JACK", true };
    // Both functions are read on every update and capture by reference, so later changes to output
    // and to the block count are seen.
    AudioOutputNote note ({ [&]
                            {
                                return harness.processor.getBlocksPlayed();
                            },
                            [&]
                            {
                                return output;
                            } });

    note.update (0.0);
    EXPECT_FALSE (note.isVisible());
    // No block has arrived since the update at 0, and the limit has passed, so the note shows.
    note.update (AudioOutputNote::silenceMilliseconds + 1.0);
    EXPECT_TRUE (note.isVisible()) << "no block since the window opened";
    EXPECT_EQ (note.getText(), "No audio output: connect Brumora's outputs in the JACK graph");
    EXPECT_EQ (note.getTitle(), note.getText()) << "a screen reader reads the note";

    harness.render (harness.blockSize);
    // The block count changed since the last update, so the note hides at once.
    note.update (1500.0);
    EXPECT_FALSE (note.isVisible()) << "a block arrived";
    EXPECT_TRUE (note.getText().isEmpty());

    harness.render (harness.blockSize);
    note.update (1600.0);
    // The block before the update at 1600 restarts the wait, so just under the limit after 1600
    // the note stays hidden.
    note.update (1600.0 + AudioOutputNote::silenceMilliseconds - 1.0);
    EXPECT_FALSE (note.isVisible()) << "blocks stop for less than the limit";

    // The server stops: no blocks, the device closed under the program.
    output.deviceOpen = false;
    // With a JACK device chosen and current but closed, the note reads as a stopped server.
    note.update (1600.0 + AudioOutputNote::silenceMilliseconds + 1.0);
    EXPECT_TRUE (note.isVisible());
    EXPECT_TRUE (note.getText().startsWith ("JACK stopped"));

    output.deviceOpen = true;
    harness.render (harness.blockSize);
    // A new block hides the note regardless of the time.
    note.update (3000.0);
    EXPECT_FALSE (note.isVisible()) << "it rejoined and plays";
}

TEST (AudioOutputNote, StaysIdleOutsideTheStandalone)
{
    ProcessorHarness harness;
    AudioOutputNote note (harness.processor);

    note.update (0.0);
    // No block ever arrives here, so only the lack of a Standalone output keeps the note hidden.
    note.update (10.0 * AudioOutputNote::silenceMilliseconds);
    EXPECT_FALSE (note.isVisible());
    EXPECT_TRUE (note.getText().isEmpty());
}

// The program's watch over a device manager whose driver's server stops and
// starts again: the stopped device stays current (the note names it) until
// the driver lists it again, then opens anew; the saved choice is kept.
TEST (StandaloneOutput, ReopensAStoppedDeviceOnceItsServerRuns)
{
    FakeServer server;
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (std::make_unique<FakeType> (server));
    // No inputs and two outputs. The empty error string shows the saved choice opened.
    ASSERT_EQ (manager.initialise (0, 2, chosenSetup ("Fake", "system").get(), false), "");

    auto state = StandaloneOutput::read (manager);
    EXPECT_EQ (state.chosenType, "Fake");
    EXPECT_EQ (state.chosenOutput, "system");
    EXPECT_EQ (state.deviceType, "Fake");
    EXPECT_TRUE (state.deviceOpen);
    EXPECT_FALSE (StandaloneOutput::reopenStopped (manager)) << "a device that plays is left alone";
    // Kept so the test can later check that the same device object is still current.
    auto* first = manager.getCurrentAudioDevice();

    server.stop();
    EXPECT_FALSE (StandaloneOutput::read (manager).deviceOpen);
    // The server is still down, so the device can't be opened and nothing is reopened.
    EXPECT_FALSE (StandaloneOutput::reopenStopped (manager));
    EXPECT_EQ (manager.getCurrentAudioDevice(), first) << "the stopped device stays current while its server is away";
    EXPECT_FALSE (StandaloneOutput::read (manager).deviceOpen);

    // Only the flag changes here; reopenStopped alone has to find the device again and open it.
    server.running = true;
    EXPECT_TRUE (StandaloneOutput::reopenStopped (manager));
    state = StandaloneOutput::read (manager);
    EXPECT_EQ (state.deviceType, "Fake");
    EXPECT_TRUE (state.deviceOpen);
    // Both outputs are active again, as recorded by open.
    EXPECT_EQ (manager.getCurrentAudioDevice()->getActiveOutputChannels().countNumberOfSetBits(), 2);
    EXPECT_EQ (state.chosenType, "Fake") << "reopening is not a new choice";
    EXPECT_EQ (state.chosenOutput, "system");
}

TEST (StandaloneOutput, LeavesAChosenSilenceAlone)
{
    FakeServer server;
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (std::make_unique<FakeType> (server));
    ASSERT_EQ (manager.initialise (0, 2, chosenSetup ("Fake", "").get(), false), "");

    // With no output chosen, the manager opens no device.
    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_FALSE (StandaloneOutput::reopenStopped (manager));
    EXPECT_EQ (manager.getCurrentAudioDevice(), nullptr) << "no output chosen, none opened";
    EXPECT_EQ (StandaloneOutput::findDeviceManager(), nullptr) << "no Standalone program in the tests";
}
