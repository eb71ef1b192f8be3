#include "AudioMeasures.h"
#include "TestSupport.h"
#include "presets/FactoryPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in interface's own unit and program-list queries, which the
// framework's host only reads through a program-change parameter.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>

#if JUCE_LINUX
    #include "look/KeyFaces.h"

    #include <X11/Xlib.h>
    #include <X11/Xutil.h>
    #include <X11/extensions/XTest.h>
#endif

// Loads the built plug-in binaries through the framework's own hosting, the
// way a DAW does, and checks what a host sees: identity, parameters, sound and
// the project state.
namespace
{
struct ExpectedParameter
{
    const char* id;
    const char* name;
    const char* lowestText;
    const char* highestText;
    int steps; // the values a host offers, 0 for a continuous parameter
};

// Host order and names; the texts show each range at its ends. Parameters
// that move in whole steps reach hosts as stepped.
const ExpectedParameter expectedParameters[] = {
    { "sub", "Sub Level", "0.00", "4.00", 0 },
    { "boost", "Boost", "0.00", "4.00", 0 },
    { "gain", "Gain", "0.10", "4.00", 0 },
    { "speed", "Speed", "0.10", "2.00", 0 },
    { "spdOn", "Speed Active", "Off", "On", 2 },
    { "pamt", "Pitch Amount", "0.00", "1.00", 0 },
    { "pspd", "Pitch Speed", "0.00", "2.00", 0 },
    { "pcurv", "Pitch Curve", "Linear", "Exponential", 2 },
    { "stype", "Saturation", "SoftClip", "Waveshape", 3 },
    { "attack", "Attack", "0.01", "0.50", 0 },
    { "decay", "Decay", "0.00", "4.00", 0 },
    { "sust", "Sustain", "0.00", "4.00", 0 },
    { "rel", "Release", "0.00", "5.00", 0 },
    { "fade", "Fade Out", "0.00", "1.00", 0 },
    { "punch", "Punch", "0.00", "1.00", 0 },
    { "dark", "Dark", "0.00", "1.00", 0 },
    { "harm", "Harmonics", "0.00", "1.00", 0 },
    { "glide", "Glide", "0.00", "1.00", 0 },
    { "crush", "Crush", "0.00", "1.00", 0 },
    { "grit", "Grit", "0.00", "1.00", 0 },
    { "slide", "Slide", "0.00", "1.00", 0 },
    { "bend", "Bend Range", "0", "24", 25 },
    { "vel", "Velocity", "0.00", "1.00", 0 },
    { "tune", "Transpose", "-24", "24", 49 },
    { "fine", "Fine Tune", "-100", "100", 201 },
};

enum class Format
{
    vst3,
    lv2
};

struct LoadedPlugin
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

LoadedPlugin load (Format kind)
{
    LoadedPlugin loaded;
    juce::String identifier;

    if (kind == Format::vst3)
    {
        loaded.format = std::make_unique<juce::VST3PluginFormat>();
        // BRUMORA_VST3_PATH in the environment points at another copy, e.g. an installed one.
        identifier = juce::SystemStats::getEnvironmentVariable ("BRUMORA_VST3_PATH", BRUMORA_VST3_PATH);
    }
#if JUCE_PLUGINHOST_LV2
    else
    {
        // The LV2 host also scans ~/.lv2, where an installed copy with the same
        // URI may live; an empty home keeps the build's bundle the only one.
        static const juce::TemporaryFile emptyHome;
        emptyHome.getFile().createDirectory();
        setenv ("HOME", emptyHome.getFile().getFullPathName().toRawUTF8(), 1);

        loaded.format = std::make_unique<juce::LV2PluginFormat>();
        const auto bundleDir = juce::File (BRUMORA_LV2_PATH).getParentDirectory();
        const auto uris = loaded.format->searchPathsForPlugins (juce::FileSearchPath (bundleDir.getFullPathName()), false, false);
        identifier = uris.isEmpty() ? juce::String() : uris[uris.indexOf ("https://brumora.audio/plugins/brumora")];
    }
#endif

    juce::OwnedArray<juce::PluginDescription> types;
    loaded.format->findAllTypesForFile (types, identifier);

    if (types.isEmpty())
        return loaded;

    loaded.description = *types[0];
    juce::String error;
    loaded.instance = loaded.format->createInstanceFromDescription (loaded.description, 48000.0, 512, error);
    return loaded;
}

// Host note 36 at the given sample, rendered in blocks of the given size.
juce::AudioBuffer<float> renderNote (juce::AudioPluginInstance& plugin, int numSamples, int blockSize = 512, int notePosition = 0)
{
    plugin.setPlayConfigDetails (0, 2, 48000.0, blockSize);
    plugin.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> result (2, numSamples);
    juce::AudioBuffer<float> block (2, blockSize);

    for (int done = 0; done < numSamples; done += blockSize)
    {
        juce::MidiBuffer midi;

        if (notePosition >= done && notePosition < done + blockSize)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)), notePosition - done);

        block.clear();
        plugin.processBlock (block, midi);

        for (int channel = 0; channel < 2; ++channel)
            result.copyFrom (channel, done, block, channel, 0, juce::jmin (blockSize, numSamples - done));
    }

    plugin.releaseResources();
    return result;
}

const juce::AudioProcessorParameter* findByName (const juce::Array<juce::AudioProcessorParameter*>& parameters, const juce::String& name)
{
    for (const auto* parameter : parameters)
        if (parameter->getName (64) == name)
            return parameter;

    return nullptr;
}

// Numbers may be printed with different precision by each format's wrapper.
void expectSameText (const juce::String& actual, const juce::String& expected)
{
    if (expected.containsOnly ("0123456789."))
        EXPECT_FLOAT_EQ (actual.getFloatValue(), expected.getFloatValue()) << actual;
    else
        EXPECT_EQ (actual, expected);
}

// One of the plug-in's 25 parameters, not a control the wrapper adds (the
// bypass, the program list, the hidden controller parameters).
bool isSoundOrPlaying (const juce::AudioProcessorParameter& parameter)
{
    return parameter.isAutomatable() && parameter.getName (64) != "Bypass" && parameter.getName (64) != "Program";
}

class PluginHost : public testing::TestWithParam<Format>
{
};

std::string formatName (const testing::TestParamInfo<Format>& info)
{
    return info.param == Format::vst3 ? "VST3" : "LV2";
}
} // namespace

TEST_P (PluginHost, LoadsAsBrumoraInstrument)
{
    const auto loaded = load (GetParam());
    ASSERT_NE (loaded.instance, nullptr);

    EXPECT_EQ (loaded.instance->getName(), "Brumora");
    EXPECT_TRUE (loaded.description.isInstrument);
    EXPECT_EQ (loaded.instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ (loaded.instance->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (loaded.instance->acceptsMidi());
    EXPECT_FALSE (loaded.instance->producesMidi());

    if (GetParam() == Format::vst3)
    {
        EXPECT_EQ (loaded.description.category, "Instrument|Synth");
        EXPECT_EQ (loaded.description.version, "1.0.0");

        // Hosts list the factory presets as programs, each by its name; an
        // empty name fails conformance checks.
        struct ComponentFinder : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = static_cast<Steinberg::Vst::IComponent*> (client.getIComponentPtr()); }
            Steinberg::Vst::IComponent* component = nullptr;
        } finder;

        loaded.instance->getExtensions (finder);
        auto* component = finder.component;
        ASSERT_NE (component, nullptr);
        Steinberg::Vst::IUnitInfo* unitInfo = nullptr;
        ASSERT_EQ (component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&unitInfo)), Steinberg::kResultOk);
        ASSERT_EQ (unitInfo->getProgramListCount(), 1);

        Steinberg::Vst::ProgramListInfo list {};
        ASSERT_EQ (unitInfo->getProgramListInfo (0, list), Steinberg::kResultOk);
        EXPECT_EQ (list.programCount, static_cast<int> (factoryPresets.size()));

        for (int program = 0; program < list.programCount; ++program)
        {
            Steinberg::Vst::String128 name {};
            ASSERT_EQ (unitInfo->getProgramName (list.id, program, name), Steinberg::kResultOk);
            EXPECT_EQ (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))),
                       factoryPresets[static_cast<size_t> (program)].name);
        }

        unitInfo->release();
    }
}

// A VST3 host lists parameters in the plug-in's order, under ids that saved
// automation refers to; the LV2 host sorts its ports by symbol, so there each
// parameter is looked up by name. Besides them the wrapper adds its bypass
// and, in VST3, the program list and the hidden controls hosts send the wheel
// and controllers to: none of those is one of the plug-in's parameters.
TEST_P (PluginHost, ExposesTheTwentyFiveParameters)
{
    const auto loaded = load (GetParam());
    ASSERT_NE (loaded.instance, nullptr);
    const auto& parameters = loaded.instance->getParameters();
    constexpr int numParameters = static_cast<int> (std::size (expectedParameters));
    ASSERT_GE (parameters.size(), numParameters);

    int automatable = 0;

    for (const auto* parameter : parameters)
        automatable += isSoundOrPlaying (*parameter) ? 1 : 0;

    EXPECT_EQ (automatable, numParameters);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.name);

        const auto* parameter = GetParam() == Format::vst3 ? parameters[i] : findByName (parameters, expected.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getName (64), expected.name);

        if (GetParam() == Format::vst3)
        {
            const auto vst3Id = static_cast<juce::uint32> (juce::String (expected.id).hashCode()) & 0x7fffffffu;
            const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (parameter);
            ASSERT_NE (hosted, nullptr);
            EXPECT_EQ (hosted->getParameterID(), juce::String (vst3Id));
            EXPECT_EQ (parameter->isDiscrete(), expected.steps > 0);

            if (expected.steps > 0)
            {
                EXPECT_EQ (parameter->getNumSteps(), expected.steps);
            }
        }

        EXPECT_TRUE (parameter->isAutomatable());
        expectSameText (parameter->getText (0.0f, 64), expected.lowestText);
        expectSameText (parameter->getText (1.0f, 64), expected.highestText);
    }

    // A host that resets every parameter to its default leaves the wheel centred.
    if (GetParam() == Format::vst3)
    {
        const auto* wheel = findByName (parameters, "MIDI CC 0|129");
        ASSERT_NE (wheel, nullptr);
        EXPECT_FALSE (wheel->isAutomatable());
        EXPECT_EQ (wheel->getDefaultValue(), 0.5f);
    }
}

TEST_P (PluginHost, RendersAFiniteAudibleNote)
{
    const auto loaded = load (GetParam());
    ASSERT_NE (loaded.instance, nullptr);

    const auto buffer = renderNote (*loaded.instance, 24000);
    float peak = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sample = buffer.getSample (channel, i);
            ASSERT_TRUE (std::isfinite (sample)) << "channel " << channel << " sample " << i;
            peak = juce::jmax (peak, std::abs (sample));
        }

    const auto rms = buffer.getRMSLevel (0, 0, buffer.getNumSamples());
    std::cout << "  " << formatName ({ GetParam(), 0 }) << " render of host note 36: peak "
              << juce::Decibels::gainToDecibels (peak) << " dBFS, RMS " << juce::Decibels::gainToDecibels (rms) << " dBFS\n";

    EXPECT_GT (peak, 0.1f);
    EXPECT_LE (peak, 0.97f);
}

// The first note after playback starts sounds at its own sample, not at the
// start of the host's block.
TEST_P (PluginHost, FirstNoteSoundsAtItsOwnSample)
{
    const auto loaded = load (GetParam());
    ASSERT_NE (loaded.instance, nullptr);

    constexpr int notePosition = 447;
    const auto buffer = renderNote (*loaded.instance, 4096, 1024, notePosition);

    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_EQ (buffer.getMagnitude (channel, 0, notePosition), 0.0f) << "channel " << channel;
        EXPECT_GT (buffer.getMagnitude (channel, notePosition, 480), 0.01f) << "channel " << channel;
    }
}

// LV2 hosts keep control-port values themselves and restore them beside the
// plug-in's own state, so the round trip through the plug-in state is a VST3 matter.
namespace
{
struct HostBlock
{
    int numSamples;
    std::vector<std::pair<int, juce::MidiMessage>> events;
    bool withoutBuses = false; // a flush with no samples and no buses, sent as a host sends it
};

// The plug-in's own processing interface, as a host holds it.
Steinberg::Vst::IAudioProcessor* audioProcessorOf (juce::AudioPluginInstance& plugin)
{
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = static_cast<Steinberg::Vst::IComponent*> (client.getIComponentPtr()); }
        Steinberg::Vst::IComponent* component = nullptr;
    } finder;

    plugin.getExtensions (finder);
    Steinberg::Vst::IAudioProcessor* processor = nullptr;

    if (finder.component != nullptr)
        finder.component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor));

    return processor;
}

// Interfaces a host hands the plug-in with a process call, owned by the test.
template <typename Interface>
struct HostOwned : Interface
{
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

struct HostEvents : HostOwned<Steinberg::Vst::IEventList>
{
    Steinberg::int32 PLUGIN_API getEventCount() override { return static_cast<Steinberg::int32> (events.size()); }

    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, Steinberg::Vst::Event& e) override
    {
        if (index < 0 || index >= getEventCount())
            return Steinberg::kInvalidArgument;

        e = events[static_cast<size_t> (index)];
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API addEvent (Steinberg::Vst::Event& e) override
    {
        events.push_back (e);
        return Steinberg::kResultOk;
    }

    std::vector<Steinberg::Vst::Event> events;
};

struct HostValueQueue : HostOwned<Steinberg::Vst::IParamValueQueue>
{
    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return 1; }

    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset, Steinberg::Vst::ParamValue& v) override
    {
        if (index != 0)
            return Steinberg::kInvalidArgument;

        sampleOffset = 0;
        v = value;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32&) override { return Steinberg::kResultFalse; }

    Steinberg::Vst::ParamID id = 0;
    double value = 0.0;
};

struct HostParameterChanges : HostOwned<Steinberg::Vst::IParameterChanges>
{
    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32> (queues.size()); }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &queues[static_cast<size_t> (index)] : nullptr;
    }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&, Steinberg::int32&) override { return nullptr; }

    std::vector<HostValueQueue> queues;
};

// The parameter a VST3 host sends a controller of channel 1 to: the plug-in
// maps every controller, the wheel and aftertouch to parameters of its own.
Steinberg::Vst::ParamID controllerParameter (int controller)
{
    constexpr Steinberg::Vst::ParamID firstControllerParameter = 0x6d636d00;
    return firstControllerParameter + static_cast<Steinberg::Vst::ParamID> (controller);
}

// Calls the plug-in as a host flushes between blocks: no samples, no buses,
// notes as events, the wheel and controllers as parameter changes.
void flushWithoutBuses (juce::AudioPluginInstance& plugin, const std::vector<std::pair<int, juce::MidiMessage>>& messages)
{
    auto* processor = audioProcessorOf (plugin);
    ASSERT_NE (processor, nullptr);

    HostEvents events;
    HostParameterChanges changes;

    for (const auto& [position, message] : messages)
    {
        if (message.isNoteOnOrOff())
        {
            Steinberg::Vst::Event e {};
            e.sampleOffset = position;
            const auto channel = static_cast<Steinberg::int16> (message.getChannel() - 1);
            const auto pitch = static_cast<Steinberg::int16> (message.getNoteNumber());

            if (message.isNoteOn())
            {
                e.type = Steinberg::Vst::Event::kNoteOnEvent;
                e.noteOn = { channel, pitch, 0.0f, message.getFloatVelocity(), 0, -1 };
            }
            else
            {
                e.type = Steinberg::Vst::Event::kNoteOffEvent;
                e.noteOff = { channel, pitch, message.getFloatVelocity(), -1, 0.0f };
            }

            events.events.push_back (e);
        }
        else if (message.isPitchWheel())
        {
            changes.queues.push_back ({});
            changes.queues.back().id = controllerParameter (Steinberg::Vst::kPitchBend);
            changes.queues.back().value = message.getPitchWheelValue() / 16384.0;
        }
        else if (message.isController())
        {
            changes.queues.push_back ({});
            changes.queues.back().id = controllerParameter (message.getControllerNumber());
            changes.queues.back().value = message.getControllerValue() / 128.0;
        }
    }

    Steinberg::Vst::ProcessData data;
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numSamples = 0;
    data.numInputs = 0;
    data.numOutputs = 0;
    data.inputEvents = &events;
    data.inputParameterChanges = &changes;
    EXPECT_EQ (processor->process (data), Steinberg::kResultOk);
    processor->release();
}

// Plays blocks through the plug-in as a host calls it, blocks of no samples
// included; returns the left channel.
std::vector<float> playBlocks (juce::AudioPluginInstance& plugin, const std::vector<HostBlock>& blocks)
{
    plugin.setPlayConfigDetails (0, 2, 48000.0, 512);
    plugin.prepareToPlay (48000.0, 512);
    std::vector<float> out;

    for (const auto& block : blocks)
    {
        if (block.withoutBuses)
        {
            flushWithoutBuses (plugin, block.events);
            continue;
        }

        juce::AudioBuffer<float> buffer (2, block.numSamples);
        buffer.clear();
        juce::MidiBuffer midi;

        for (const auto& [position, message] : block.events)
            midi.addEvent (message, position);

        plugin.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block.numSamples);
    }

    plugin.releaseResources();
    return out;
}

// Silent blocks into a prepared plug-in with the message loop running
// between them, as a host plays while it hands changes over.
void handOverBlocks (juce::AudioPluginInstance& plugin, int count, int millisecondsBetween)
{
    juce::AudioBuffer<float> block (2, 512);

    for (int i = 0; i < count; ++i)
    {
        juce::MidiBuffer midi;
        plugin.processBlock (block, midi);
        TestSupport::runMessageLoopFor (millisecondsBetween);
    }
}

// Silent blocks of 512 samples, the first with the given events.
std::vector<HostBlock> blocksWith (int numSamples, std::vector<std::pair<int, juce::MidiMessage>> events)
{
    std::vector<HostBlock> blocks;

    for (int done = 0; done < numSamples; done += 512)
        blocks.push_back ({ juce::jmin (512, numSamples - done), done == 0 ? events : decltype (events) {} });

    return blocks;
}

void setByName (juce::AudioPluginInstance& plugin, const juce::String& name, float normalisedValue)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) == name)
            parameter->setValueNotifyingHost (normalisedValue);
}

// Level and pitch between two sample positions of a render at 48 kHz.
double rmsOf (const std::vector<float>& samples, size_t from, size_t to)
{
    return AudioMeasures::rms (samples, 48000.0, static_cast<double> (from) / 48000.0, static_cast<double> (to) / 48000.0);
}

double pitchOf (const std::vector<float>& samples, size_t from, size_t to)
{
    return AudioMeasures::frequency (samples, 48000.0, static_cast<double> (from) / 48000.0, static_cast<double> (to) / 48000.0);
}

double hostNoteFrequency (int note, double semitonesBent = 0.0)
{
    return 440.0 * std::pow (2.0, (note + 24 + semitonesBent - 105) / 12.0);
}
} // namespace

// The wheel and panic reach the voice through the VST3, which has no MIDI
// events for them: the host sends them to the plug-in's controller
// parameters. And no release is lost on the way: in a block of no samples
// (hosts flush events so, with or without buses) or as the last of as many
// messages as the host can pass, host note 43 a moment after the release of
// 36 strikes at full level.
TEST_P (PluginHost, WheelPanicAndReleasesReachTheVoice)
{
    if (GetParam() != Format::vst3)
        GTEST_SKIP() << "LV2 carries MIDI as it is; the VST3 boundary is the one checked";

    enum class Heard
    {
        bentPitch,
        silence,
        nextNoteStrikes
    };

    struct Case
    {
        const char* name;
        std::vector<HostBlock> blocks;
        Heard heard;
    };

    const auto full = juce::MidiMessage::pitchWheel (1, 16383);
    std::vector<std::pair<int, juce::MidiMessage>> crowd;

    // The framework's VST3 host passes at most 2,048 events a block (more than
    // that never reaches a plug-in); the release comes last of a full block.
    for (int i = 0; i < 2047; ++i)
        crowd.push_back ({ i % 512, juce::MidiMessage::aftertouchChange (1, 40, i % 128) });

    crowd.push_back ({ 511, juce::MidiMessage::noteOff (1, 36) });

    const auto thenNote43 = [] (std::vector<HostBlock> blocks)
    {
        const auto wait = blocksWith (14400, {});
        blocks.insert (blocks.end(), wait.begin(), wait.end());
        const auto next = blocksWith (24000, { { 0, juce::MidiMessage::noteOn (1, 43, static_cast<juce::uint8> (100)) } });
        blocks.insert (blocks.end(), next.begin(), next.end());
        return blocks;
    };

    auto note36 = blocksWith (2048, { { 0, juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)) } });
    const auto after36 = [&note36] (std::vector<HostBlock> more)
    {
        auto blocks = note36;
        blocks.insert (blocks.end(), more.begin(), more.end());
        return blocks;
    };

    std::vector<HostBlock> flushThenQuiet { { 0, { { 0, juce::MidiMessage::allSoundOff (1) } }, true } };
    const auto quiet = blocksWith (24000, {});
    flushThenQuiet.insert (flushThenQuiet.end(), quiet.begin(), quiet.end());

    const Case cases[] = {
        { "wheel full up", blocksWith (24000, { { 0, full }, { 200, juce::MidiMessage::noteOn (1, 45, static_cast<juce::uint8> (100)) } }), Heard::bentPitch },
        { "wheel in a block of no samples", thenNote43 ({ { 0, { { 0, full } } } }), Heard::bentPitch },
        { "all sound off", after36 (blocksWith (24000, { { 100, juce::MidiMessage::allSoundOff (1) } })), Heard::silence },
        { "all notes off", thenNote43 (after36 ({ { 512, { { 100, juce::MidiMessage::allNotesOff (1) } } } })), Heard::nextNoteStrikes },
        { "note-off in a block of no samples", thenNote43 (after36 ({ { 0, { { 0, juce::MidiMessage::noteOff (1, 36) } } } })), Heard::nextNoteStrikes },
        { "note-off last of a full block", thenNote43 (after36 ({ { 512, crowd } })), Heard::nextNoteStrikes },
        { "note-off in a flush without buses", thenNote43 (after36 ({ { 0, { { 0, juce::MidiMessage::noteOff (1, 36) } }, true } })), Heard::nextNoteStrikes },
        { "all notes off in a flush without buses", thenNote43 (after36 ({ { 0, { { 0, juce::MidiMessage::allNotesOff (1) } }, true } })), Heard::nextNoteStrikes },
        { "wheel in a flush without buses", thenNote43 ({ { 0, { { 0, full } }, true } }), Heard::bentPitch },
        { "all sound off in a flush without buses", after36 (flushThenQuiet), Heard::silence },
    };

    std::vector<float> fresh;

    {
        auto loaded = load (GetParam());
        ASSERT_NE (loaded.instance, nullptr);
        setByName (*loaded.instance, "Pitch Amount", 0.0f);
        fresh = playBlocks (*loaded.instance, thenNote43 ({}));
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto loaded = load (GetParam());
        ASSERT_NE (loaded.instance, nullptr);
        setByName (*loaded.instance, "Pitch Amount", 0.0f);
        setByName (*loaded.instance, "Slide", 0.1f);

        const auto out = playBlocks (*loaded.instance, c.blocks);
        const auto end = out.size();

        if (c.heard == Heard::bentPitch)
        {
            const auto note = c.blocks.size() > 1 && c.blocks.front().numSamples == 0 ? 43 : 45;
            EXPECT_NEAR (pitchOf (out, end - 19200, end - 4800), hostNoteFrequency (note, 2.0), 0.3);
        }
        else if (c.heard == Heard::silence)
        {
            EXPECT_EQ (rmsOf (out, 2048 + 100 + 240, end), 0.0);
        }
        else
        {
            EXPECT_NEAR (pitchOf (out, end - 23000, end - 14400), hostNoteFrequency (43), 0.3);
            EXPECT_NEAR (rmsOf (out, end - 23000, end - 9600) / rmsOf (fresh, fresh.size() - 23000, fresh.size() - 9600), 1.0, 0.05) << "full level";
        }
    }
}

// Transpose and Fine Tune, set as a host sets them, tune the notes it plays.
TEST_P (PluginHost, TuningMovesTheNotes)
{
    struct Case
    {
        float transpose, fine;
    };

    for (const auto c : { Case { 7.0f, 0.0f }, Case { -5.0f, 40.0f }, Case { 12.0f, -100.0f } })
    {
        SCOPED_TRACE (juce::String (c.transpose) + " st " + juce::String (c.fine) + " ct");
        auto loaded = load (GetParam());
        ASSERT_NE (loaded.instance, nullptr);
        setByName (*loaded.instance, "Pitch Amount", 0.0f);
        setByName (*loaded.instance, "Transpose", (c.transpose + 24.0f) / 48.0f);
        setByName (*loaded.instance, "Fine Tune", (c.fine + 100.0f) / 200.0f);

        const auto out = playBlocks (*loaded.instance, blocksWith (24000, { { 0, juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)) } }));
        EXPECT_NEAR (pitchOf (out, 4800, 19200) / hostNoteFrequency (36, c.transpose + c.fine / 100.0), 1.0, 0.002);
    }
}

// The shared reference render of a note, a rest of some seconds and a note
// that wakes the voice, played through the plug-in as a host plays it and
// matched bit for bit.
TEST_P (PluginHost, RestsAndWakesAsTheReferenceRender)
{
    if (GetParam() != Format::vst3)
        GTEST_SKIP() << "the rest is checked through the VST3 host";

    const auto folder = juce::File (BRUMORA_TEST_DATA_DIR).getChildFile ("engine");
    const auto scenario = juce::JSON::parse (folder.getChildFile ("manifest.json"))["scenarios"]["rest_then_note"];
    ASSERT_TRUE (scenario.isObject());
    ASSERT_EQ (static_cast<double> (scenario["sampleRate"]), 48000.0);
    ASSERT_EQ (static_cast<int> (scenario["blockSize"]), 512);

    juce::MemoryBlock data;
    ASSERT_TRUE (folder.getChildFile (scenario["file"].toString()).loadFileAsData (data));
    std::vector<float> expected (data.getSize() / sizeof (float));
    std::memcpy (expected.data(), data.getData(), expected.size() * sizeof (float));
    ASSERT_EQ (expected.size(), static_cast<size_t> (static_cast<int> (scenario["numSamples"])));

    auto loaded = load (GetParam());
    ASSERT_NE (loaded.instance, nullptr);
    const auto& parameters = loaded.instance->getParameters();

    // Each value as the plug-in reads it from its text, the way a host sets it.
    for (const auto& p : scenario["params"].getDynamicObject()->getProperties())
    {
        const auto* named = std::find_if (std::begin (expectedParameters), std::end (expectedParameters), [&p] (const ExpectedParameter& e)
                                          {
                                              return p.name.toString() == e.id;
                                          });
        ASSERT_NE (named, std::end (expectedParameters)) << p.name.toString();
        auto* parameter = const_cast<juce::AudioProcessorParameter*> (findByName (parameters, named->name));
        ASSERT_NE (parameter, nullptr) << named->name;
        parameter->setValueNotifyingHost (parameter->getValueForText (p.value.toString()));
    }

    std::vector<HostBlock> blocks;

    for (int done = 0; done < static_cast<int> (expected.size()); done += 512)
    {
        HostBlock block { juce::jmin (512, static_cast<int> (expected.size()) - done), {} };

        for (const auto& e : *scenario["events"].getArray())
        {
            const auto position = static_cast<int> (e[0]) - done;
            const auto note = static_cast<int> (e[2]);
            const auto velocity = static_cast<juce::uint8> (static_cast<int> (e[3]));

            if (position >= 0 && position < block.numSamples)
                block.events.emplace_back (position, e[1].toString() == "on" ? juce::MidiMessage::noteOn (1, note, velocity) : juce::MidiMessage::noteOff (1, note, velocity));
        }

        blocks.push_back (block);
    }

    const auto out = playBlocks (*loaded.instance, blocks);
    ASSERT_EQ (out.size(), expected.size());
    const auto first = std::mismatch (out.begin(), out.end(), expected.begin(), [] (float a, float b)
                                      {
                                          return std::memcmp (&a, &b, sizeof (float)) == 0;
                                      });
    EXPECT_EQ (first.first - out.begin(), static_cast<std::ptrdiff_t> (out.size())) << "first differing sample";
}

namespace
{
const ExpectedParameter& expectedParameter (const juce::String& name)
{
    for (const auto& expected : expectedParameters)
        if (name == expected.name)
            return expected;

    throw std::invalid_argument ("no parameter " + name.toStdString());
}

// Checks that the host shows a factory preset's sound: each of its nineteen
// values, clamped into its parameter's range, as the host prints it (two
// decimals), and each choice at its index.
void expectHostShowsPreset (juce::AudioPluginInstance& plugin, const FactoryPreset& preset)
{
    const std::pair<const char*, float> sound[] = {
        { "Sub Level", preset.sub },
        { "Boost", preset.boost },
        { "Gain", preset.gain },
        { "Speed", preset.speed },
        { "Pitch Amount", preset.pitchAmount },
        { "Pitch Speed", preset.pitchSpeed },
        { "Pitch Curve", preset.pitchCurve },
        { "Saturation", preset.saturationType },
        { "Attack", preset.attack },
        { "Decay", preset.decay },
        { "Sustain", preset.sustain },
        { "Release", preset.release },
        { "Fade Out", preset.fade },
        { "Punch", preset.punch },
        { "Harmonics", preset.harmonics },
        { "Dark", preset.dark },
        { "Crush", preset.crush },
        { "Glide", preset.glide },
        { "Grit", preset.grit },
    };

    for (const auto& [name, value] : sound)
    {
        const auto* parameter = findByName (plugin.getParameters(), name);
        ASSERT_NE (parameter, nullptr) << name;
        const auto& expected = expectedParameter (name);

        if (expected.steps > 0)
            EXPECT_EQ (juce::roundToInt (parameter->getValue() * static_cast<float> (expected.steps - 1)), static_cast<int> (value)) << name;
        else
            EXPECT_NEAR (parameter->getText (parameter->getValue(), 64).getFloatValue(),
                         juce::jlimit (juce::String (expected.lowestText).getFloatValue(), juce::String (expected.highestText).getFloatValue(), value),
                         0.0051)
                << name;
    }
}
} // namespace

// The host's own preset menu: every factory preset is a program with its
// name (in table order in VST3; an LV2 host orders presets itself). Choosing
// one moves the sound to it and the host hears of every value it moved,
// within a few blocks, while the playing settings stay as they were.
TEST_P (PluginHost, ProgramsAreTheFactoryPresets)
{
    auto loaded = load (GetParam());
    ASSERT_NE (loaded.instance, nullptr);
    auto& plugin = *loaded.instance;
    ASSERT_EQ (plugin.getNumPrograms(), static_cast<int> (factoryPresets.size()));

    juce::StringArray names;

    for (int program = 0; program < plugin.getNumPrograms(); ++program)
        names.add (plugin.getProgramName (program));

    for (size_t row = 0; row < factoryPresets.size(); ++row)
    {
        if (GetParam() == Format::vst3)
            EXPECT_EQ (names[static_cast<int> (row)], factoryPresets[row].name);
        else
            EXPECT_TRUE (names.contains (factoryPresets[row].name)) << factoryPresets[row].name;
    }

    plugin.setPlayConfigDetails (0, 2, 48000.0, 512);
    plugin.prepareToPlay (48000.0, 512);
    setByName (plugin, "Transpose", 0.75f);

    for (const auto row : { size_t { 6 }, size_t { 2 }, factoryPresets.size() - 1 })
    {
        const auto& preset = factoryPresets[row];
        SCOPED_TRACE (preset.name);
        const auto program = names.indexOf (preset.name);
        plugin.setCurrentProgram (program);

        handOverBlocks (plugin, 20, 10);

        expectHostShowsPreset (plugin, preset);
        EXPECT_EQ (findByName (plugin.getParameters(), "Transpose")->getValue(), 0.75f);
        EXPECT_EQ (plugin.getCurrentProgram(), program);

        // The state after the change holds the program's sound: a second
        // instance given it shows the program's values.
        if (GetParam() == Format::vst3)
        {
            juce::MemoryBlock state;
            plugin.getStateInformation (state);
            auto reopened = load (GetParam());
            ASSERT_NE (reopened.instance, nullptr);
            reopened.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            expectHostShowsPreset (*reopened.instance, preset);
        }
    }

    plugin.releaseResources();
}

namespace
{
float peakOf (const std::vector<float>& samples, size_t from, size_t to)
{
    auto peak = 0.0f;

    for (auto i = from; i < juce::jmin (to, samples.size()); ++i)
        peak = juce::jmax (peak, std::abs (samples[i]));

    return peak;
}
} // namespace

// A program chosen from the host's menu (or a project that sets one) sets
// the sound and plays nothing by itself: with no note the output stays
// silent, and a ringing note carries on with no new strike (no jump where the
// program changes, no second onset after it).
TEST_P (PluginHost, ProgramChangesNeverPlay)
{
    struct Case
    {
        const char* name;
        bool noteRinging;
    };

    const Case cases[] = { { "no note", false }, { "a ringing note", true } };
    constexpr int blocksBefore = 40, blocksAfter = 60;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto loaded = load (GetParam());
        ASSERT_NE (loaded.instance, nullptr);
        auto& plugin = *loaded.instance;
        plugin.setPlayConfigDetails (0, 2, 48000.0, 512);
        plugin.prepareToPlay (48000.0, 512);

        std::vector<float> out;
        juce::AudioBuffer<float> block (2, 512);

        const auto play = [&] (int blocks, bool strikeFirst)
        {
            for (int i = 0; i < blocks; ++i)
            {
                juce::MidiBuffer midi;

                if (strikeFirst && i == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)), 0);

                block.clear();
                plugin.processBlock (block, midi);
                out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + 512);
                TestSupport::runPostedCalls();
            }
        };

        play (blocksBefore, c.noteRinging);
        const auto change = out.size();
        plugin.setCurrentProgram (5);
        TestSupport::runPostedCalls();
        play (blocksAfter, false);
        plugin.releaseResources();

        EXPECT_EQ (plugin.getCurrentProgram(), 5);

        if (! c.noteRinging)
        {
            EXPECT_EQ (peakOf (out, 0, out.size()), 0.0f) << "a program change alone is silent";
            continue;
        }

        // A strike starts the pitch drop again from its top, 40 % above the
        // note for this program. Without one the note rings on at its pitch;
        // only the rest of its drop follows the program's values, a few
        // percent at most this late in the note.
        ASSERT_GT (peakOf (out, change - 4800, change), 0.01f);
        EXPECT_GT (peakOf (out, change, change + 96), 0.25f * peakOf (out, change - 96, change)) << "no gap at the change";
        // Autocorrelation, as the new values may saturate the note into a
        // waveform that crosses zero more than once a cycle. The LV2 host
        // applies the preset's whole state, whose sub noise (random in each
        // instance) into full saturation leaves too little of the pitch to
        // measure reliably, so the pitch is measured through the VST3.
        const auto pitchFrom = [&] (size_t from)
        {
            return AudioMeasures::pitch (out, 48000.0, static_cast<double> (from) / 48000.0, static_cast<double> (from + 9600) / 48000.0);
        };

        if (GetParam() == Format::vst3)
        {
            EXPECT_LT (pitchFrom (change) / pitchFrom (change - 9600), 1.05) << "no new pitch drop";
        }
    }
}

TEST_P (PluginHost, StateRoundTripsThroughTheHost)
{
    if (GetParam() != Format::vst3)
        GTEST_SKIP() << "LV2 hosts store control-port values themselves";

    auto first = load (GetParam());
    auto second = load (GetParam());
    ASSERT_NE (first.instance, nullptr);
    ASSERT_NE (second.instance, nullptr);

    const auto& source = first.instance->getParameters();
    const float values[] = { 0.625f, 0.2f, 0.5f, 0.3f, 1.0f, 0.8f, 0.15f, 1.0f, 1.0f, 0.4f, 0.1f, 0.9f, 0.7f,
                             0.25f, 0.33f, 0.66f, 0.5f, 0.75f, 0.05f, 0.95f, 0.12f, 0.5f, 0.8f, 0.375f, 0.6f };

    // The 25 parameters; the bypass and the VST3's hidden controller
    // parameters are not part of the sound a project keeps.
    const auto isSaved = [] (const juce::AudioProcessorParameter* parameter)
    {
        return isSoundOrPlaying (*parameter);
    };

    for (int i = 0, k = 0; i < source.size() && k < static_cast<int> (std::size (values)); ++i)
        if (isSaved (source[i]))
            source[i]->setValueNotifyingHost (values[k++]);

    // LV2 plug-ins take new control values while they run, so play a block first.
    renderNote (*first.instance, 512);

    juce::MemoryBlock state;
    first.instance->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);
    second.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    const auto& restored = second.instance->getParameters();

    ASSERT_EQ (restored.size(), source.size());

    for (int i = 0; i < source.size(); ++i)
    {
        if (! isSaved (source[i]))
            continue;

        EXPECT_EQ (restored[i]->getText (restored[i]->getValue(), 64), source[i]->getText (source[i]->getValue(), 64))
            << restored[i]->getName (64);
    }
}

namespace
{
// A project as the host saved it, with the plug-in's own state inside: the
// VST3 host keeps the plug-in's block in its component state, the LV2 host
// as a text property of its preset.
class SavedProject
{
public:
    SavedProject (Format formatToUse, juce::AudioPluginInstance& plugin)
        : format (formatToUse)
    {
        plugin.getStateInformation (hostBlock);
    }

    void restoreInto (juce::AudioPluginInstance& plugin) const { plugin.setStateInformation (hostBlock.getData(), static_cast<int> (hostBlock.getSize())); }

    std::unique_ptr<juce::XmlElement> pluginState() const
    {
        const auto block = pluginBlock();
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    }

    // Writes the plug-in's state back as that plug-in would have saved it.
    void setPluginState (const juce::XmlElement& state)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (state, block);

        if (format == Format::vst3)
        {
            // The wrapper's own data after the plug-in's block stays.
            auto host = juce::AudioProcessor::getXmlFromBinary (hostBlock.getData(), static_cast<int> (hostBlock.getSize()));
            auto* component = host->getChildByName ("IComponent");
            const auto old = pluginBlock();
            block.append (static_cast<const char*> (old.getData()) + pluginBlockSize (old), old.getSize() - pluginBlockSize (old));
            component->deleteAllTextElements();
            component->addTextElement (block.toBase64Encoding());
            juce::AudioProcessor::copyXmlToBinary (*host, hostBlock);
        }
        else
        {
            const auto text = hostBlock.toString();
            const auto [start, end] = lv2StateText (text);
            const auto changed = text.replaceSection (start, end - start, block.toBase64Encoding());
            hostBlock.replaceAll (changed.toRawUTF8(), changed.getNumBytesAsUTF8());
        }
    }

private:
    // The plug-in's block: its header, the XML text and its terminating zero.
    static size_t pluginBlockSize (const juce::MemoryBlock& block)
    {
        if (block.getSize() < 8)
            return block.getSize();

        return juce::jmin (block.getSize(), 9 + static_cast<size_t> (juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4)));
    }

    static std::pair<int, int> lv2StateText (const juce::String& text)
    {
        const juce::String property (":StateString> \"");
        const auto start = text.indexOf (property) + property.length();
        return { start, text.indexOfChar (start, '"') };
    }

    juce::MemoryBlock pluginBlock() const
    {
        juce::MemoryBlock block;

        if (format == Format::vst3)
        {
            if (const auto host = juce::AudioProcessor::getXmlFromBinary (hostBlock.getData(), static_cast<int> (hostBlock.getSize())))
                if (const auto* component = host->getChildByName ("IComponent"))
                    block.fromBase64Encoding (component->getAllSubText());
        }
        else
        {
            const auto text = hostBlock.toString();
            const auto [start, end] = lv2StateText (text);
            block.fromBase64Encoding (text.substring (start, end));
        }

        return block;
    }

    Format format;
    juce::MemoryBlock hostBlock;
};

// Chooses a factory preset from the host's menu and lets a few blocks pass.
void chooseProgram (juce::AudioPluginInstance& plugin, const FactoryPreset& preset)
{
    for (int program = 0; program < plugin.getNumPrograms(); ++program)
        if (plugin.getProgramName (program) == preset.name)
            plugin.setCurrentProgram (program);

    handOverBlocks (plugin, 10, 5);
}

// Both A/B slots and which one plays, as a state holds them.
struct ComparedSounds
{
    juce::String activeSlot;
    juce::NamedValueSet playing, other;

    static ComparedSounds of (const juce::XmlElement& state)
    {
        ComparedSounds sounds;
        sounds.activeSlot = state.getStringAttribute ("soundSlot", "(none)");

        for (int i = 0; i < state.getNumAttributes(); ++i)
            if (const auto name = state.getAttributeName (i); name.startsWith ("other_"))
            {
                const auto sound = name.fromFirstOccurrenceOf ("other_", false, false);
                sounds.other.set (sound, state.getDoubleAttribute (name));
                sounds.playing.set (sound, state.getDoubleAttribute (sound));
            }

        return sounds;
    }
};

void expectSameSounds (const juce::NamedValueSet& actual, const juce::NamedValueSet& expected)
{
    ASSERT_EQ (actual.size(), expected.size());

    for (int i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (static_cast<double> (actual[expected.getName (i)]), static_cast<double> (expected.getValueAt (i)), 1.0e-5)
            << expected.getName (i).toString();
}
} // namespace

// A project saved while B plays keeps both sounds and which one plays: a new
// instance given what the host saved gives the same back. A project saved
// before the compare existed opens with both slots holding its sound.
#if JUCE_PLUGINHOST_LV2
// The built LV2 bundle lists each choice's labels at the plain values its
// port carries, and a host that offers the labels (and so sends the listed
// value) sets that choice: the plug-in keeps it in its own state.
TEST (PluginHostLv2, ChoiceLabelsSetTheirChoice)
{
    const auto ttl = juce::File (BRUMORA_LV2_PATH).getChildFile ("dsp.ttl").loadFileAsString();

    struct Case
    {
        const char* name;
        const char* id;
        juce::StringArray labels;
    };

    const Case cases[] = { { "Saturation", "stype", { "SoftClip", "HardClip", "Waveshape" } }, { "Pitch Curve", "pcurv", { "Linear", "Exponential" } } };

    for (const auto& c : cases)
    {
        const auto points = ttl.fromFirstOccurrenceOf ("rdfs:label \"" + juce::String (c.name) + "\"", false, false).upToFirstOccurrenceOf (" .\n", false, false);

        for (int index = 0; index < c.labels.size(); ++index)
        {
            const auto& label = c.labels[index];
            SCOPED_TRACE (juce::String (c.name) + " " + label);
            const auto point = points.fromFirstOccurrenceOf ("rdfs:label \"" + label + "\"", false, false);
            EXPECT_EQ (point.fromFirstOccurrenceOf ("rdf:value", false, false).upToFirstOccurrenceOf (";", false, false).trim(), juce::String (index));

            auto loaded = load (Format::lv2);
            ASSERT_NE (loaded.instance, nullptr);
            auto* choice = const_cast<juce::AudioProcessorParameter*> (findByName (loaded.instance->getParameters(), c.name));
            ASSERT_NE (choice, nullptr);
            choice->setValueNotifyingHost (choice->getValueForText (label));

            // LV2 plug-ins take new control values while they run.
            renderNote (*loaded.instance, 512);
            const SavedProject project (Format::lv2, *loaded.instance);
            const auto state = project.pluginState();
            ASSERT_NE (state, nullptr);
            EXPECT_EQ (state->getDoubleAttribute (c.id, -1.0), static_cast<double> (index)) << "the plug-in holds the labelled choice";
        }
    }
}
#endif

TEST_P (PluginHost, ComparedSoundsSurviveTheProject)
{
    auto first = load (GetParam());
    ASSERT_NE (first.instance, nullptr);
    auto& plugin = *first.instance;
    plugin.setPlayConfigDetails (0, 2, 48000.0, 512);
    plugin.prepareToPlay (48000.0, 512);

    // Two sounds from the host's menu; the project then says B plays the
    // first while A holds the second, as the window would have left it.
    chooseProgram (plugin, factoryPresets[2]);
    const auto secondSound = ComparedSounds::of (*SavedProject (GetParam(), plugin).pluginState());
    chooseProgram (plugin, factoryPresets[6]);
    SavedProject project (GetParam(), plugin);
    auto state = project.pluginState();
    ASSERT_NE (state, nullptr);
    ASSERT_EQ (ComparedSounds::of (*state).other.size(), 20) << "every sound parameter has its other slot";
    state->setAttribute ("soundSlot", 1);

    for (int i = 0; i < secondSound.playing.size(); ++i)
        state->setAttribute ("other_" + secondSound.playing.getName (i).toString(), static_cast<double> (secondSound.playing.getValueAt (i)));

    project.setPluginState (*state);
    const auto saved = ComparedSounds::of (*state);

    const std::pair<const char*, std::function<void (juce::XmlElement&)>> cases[] = {
        { "saved with B playing", [] (juce::XmlElement&) {} },
        { "saved before the compare",
          [] (juce::XmlElement& old)
          {
              old.removeAttribute ("soundSlot");

              for (int i = old.getNumAttributes(); --i >= 0;)
                  if (old.getAttributeName (i).startsWith ("other_"))
                      old.removeAttribute (old.getAttributeName (i));
          } },
    };

    for (const auto& [name, edit] : cases)
    {
        SCOPED_TRACE (name);
        auto opened = std::make_unique<juce::XmlElement> (*state);
        edit (*opened);
        auto input = project;
        input.setPluginState (*opened);

        // Saved, reopened and saved again, as a host does across sessions.
        auto reopened = load (GetParam());
        ASSERT_NE (reopened.instance, nullptr);
        input.restoreInto (*reopened.instance);
        auto again = load (GetParam());
        ASSERT_NE (again.instance, nullptr);
        SavedProject (GetParam(), *reopened.instance).restoreInto (*again.instance);
        again.instance->setPlayConfigDetails (0, 2, 48000.0, 512);
        again.instance->prepareToPlay (48000.0, 512);
        handOverBlocks (*again.instance, 10, 5);
        const auto result = SavedProject (GetParam(), *again.instance).pluginState();
        ASSERT_NE (result, nullptr);
        const auto sounds = ComparedSounds::of (*result);

        expectSameSounds (sounds.playing, saved.playing);
        expectHostShowsPreset (*again.instance, factoryPresets[6]);

        if (opened->hasAttribute ("soundSlot"))
        {
            EXPECT_EQ (sounds.activeSlot, "1");
            expectSameSounds (sounds.other, saved.other);
        }
        else
        {
            EXPECT_EQ (sounds.activeSlot, "0");
            expectSameSounds (sounds.other, saved.playing);
        }
    }

    plugin.releaseResources();
}

namespace
{
// Runs the message loop for a while, playing blocks as a host would meanwhile.
void runHostFor (juce::AudioPluginInstance& plugin, int milliseconds)
{
    juce::AudioBuffer<float> block (2, 512);
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    for (int i = 0; juce::Time::getMillisecondCounter() < end; ++i)
    {
        juce::MidiBuffer midi;

        if (i % 40 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + (i / 40) % 12, static_cast<juce::uint8> (100)), 0);

        plugin.processBlock (block, midi);

        TestSupport::runPostedCalls();

        juce::Thread::sleep (10);
    }
}

#if JUCE_LINUX
// The hosted editor draws into its own child window, so the screen is captured.
juce::Image captureScreen (juce::Rectangle<int> area)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return {};

    juce::Image result;

    if (auto* shot = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                static_cast<unsigned int> (area.getWidth()), static_cast<unsigned int> (area.getHeight()), AllPlanes, ZPixmap))
    {
        result = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel (shot, x, y);
                result.setPixelAt (x, y, juce::Colour (static_cast<juce::uint8> ((pixel >> 16) & 0xff), static_cast<juce::uint8> ((pixel >> 8) & 0xff), static_cast<juce::uint8> (pixel & 0xff)));
            }

        XDestroyImage (shot);
    }

    XCloseDisplay (display);
    return result;
}
#endif
} // namespace

// The plug-in's own window opens inside the host at its fixed size and shows
// the instrument while notes play.
TEST_P (PluginHost, EditorOpensInTheHost)
{
    if (GetParam() != Format::vst3)
        GTEST_SKIP() << "the window is checked through the VST3 host";

    if (! TestSupport::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    auto loaded = load (GetParam());
    ASSERT_NE (loaded.instance, nullptr);
    loaded.instance->setPlayConfigDetails (0, 2, 48000.0, 512);
    loaded.instance->prepareToPlay (48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor (loaded.instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 730);

    TestSupport::showOnScreen (*editor);
    runHostFor (*loaded.instance, 1500);

#if JUCE_LINUX
    const auto screen = captureScreen ({ 0, 0, 1200, 730 });
    ASSERT_TRUE (screen.isValid());

    TestSupport::savePicture (screen, "host-editor");

    // The dark top bar with the light logo, and the light panels below it.
    EXPECT_LT (screen.getPixelAt (600, 20).getBrightness(), 0.3f);
    EXPECT_GT (screen.getPixelAt (200, 170).getBrightness(), 0.7f);
#endif

    // The host resizes the window; the picture scales with it.
    editor->setSize (900, 548);
    runHostFor (*loaded.instance, 800);
    EXPECT_EQ (editor->getWidth(), 900);

#if JUCE_LINUX
    const auto small = captureScreen ({ 0, 0, 900, 548 });
    ASSERT_TRUE (small.isValid());
    TestSupport::savePicture (small, "host-editor-75");
    EXPECT_LT (small.getPixelAt (450, 15).getBrightness(), 0.3f);
    EXPECT_GT (small.getPixelAt (150, 128).getBrightness(), 0.7f);
    EXPECT_LT (small.getPixelAt (450, 400).getBrightness(), 0.3f) << "the wave display, where the design puts it";
#endif

    editor.reset();
    loaded.instance->releaseResources();
}

#if JUCE_LINUX
// After a sound that is no program (here a roll of the window's dice), the
// host's program value stays inside its range and names the program chosen
// last, also once the host has read it back from the project.
TEST_P (PluginHost, ProgramValueStaysInRangeAfterTheDice)
{
    if (GetParam() != Format::vst3)
        GTEST_SKIP() << "the program parameter is the VST3's";

    if (! TestSupport::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    auto loaded = load (GetParam());
    ASSERT_NE (loaded.instance, nullptr);
    auto& plugin = *loaded.instance;
    plugin.setPlayConfigDetails (0, 2, 48000.0, 512);
    plugin.prepareToPlay (48000.0, 512);

    constexpr int chosen = 7;
    plugin.setCurrentProgram (chosen);
    handOverBlocks (plugin, 10, 5);
    const auto* sub = findByName (plugin.getParameters(), "Sub Level");
    const auto* program = findByName (plugin.getParameters(), "Program");
    ASSERT_NE (sub, nullptr);
    ASSERT_NE (program, nullptr);
    const auto subOfProgram = sub->getValue();

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    TestSupport::showOnScreen (*editor);
    runHostFor (plugin, 800);

    // The hosted window is the plug-in's own, so the click comes from the X server.
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    const auto dice = editor->getScreenPosition() + KeyFaces::dice.getCentre();
    XTestFakeMotionEvent (display, -1, dice.x, dice.y, CurrentTime);
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    XFlush (display);
    XCloseDisplay (display);
    runHostFor (plugin, 800);
    ASSERT_NE (sub->getValue(), subOfProgram) << "the dice rolled a new sound";

    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    plugin.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    handOverBlocks (plugin, 10, 5);

    EXPECT_GE (program->getValue(), 0.0f);
    EXPECT_LE (program->getValue(), 1.0f);
    EXPECT_EQ (plugin.getCurrentProgram(), chosen);

    editor.reset();
    plugin.releaseResources();
}
#endif

#if JUCE_PLUGINHOST_LV2
INSTANTIATE_TEST_SUITE_P (Formats, PluginHost, testing::Values (Format::vst3, Format::lv2), formatName);
#else
INSTANTIATE_TEST_SUITE_P (Formats, PluginHost, testing::Values (Format::vst3), formatName);
#endif
