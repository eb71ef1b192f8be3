#include "EditorSupport.h"
#include "ProcessorHarness.h"
#include "TestSupport.h"
#include "editor/BrumoraAudioProcessorEditor.h"
#include "platform/PresetFolder.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetBrowser.h"
#include "presets/PresetParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#if JUCE_LINUX
    #include <sys/stat.h>
    #include <unistd.h>
#endif

namespace
{
using EditorSupport::highlight;
using EditorSupport::openEditor;

// Every parameter's plain value, in host order.
std::vector<float> parameterValues (BrumoraAudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        values.push_back (ranged->convertFrom0to1 (ranged->getValue()));
    }

    return values;
}

bool isLegal (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    const auto value = range.convertFrom0to1 (parameter.getValue());
    return value >= range.start && value <= range.end && std::abs (range.snapToLegalValue (value) - value) < 1.0e-5f;
}

void choose (juce::ComboBox& box, int id)
{
    box.setSelectedId (id, juce::sendNotificationSync);
}

} // namespace

TEST (FactoryPresets, EveryRowLeavesLegalValues)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    harness.set ("spdOn", 1.0f);

    for (int row = 0; row < static_cast<int> (factoryPresets.size()); ++row)
    {
        SCOPED_TRACE (factoryPresets[static_cast<size_t> (row)].name);
        editor->presets.applyFactoryPreset (row);

        for (auto* p : harness.processor.getParameters())
            EXPECT_TRUE (isLegal (*dynamic_cast<juce::RangedAudioParameter*> (p))) << p->getName (32);

        // The original twenty store attacks below the range (or between its
        // steps) that all arrive as 0.01; later rows store legal attacks.
        const auto attack = row < 20 ? 0.01f : factoryPresets[static_cast<size_t> (row)].attack;
        EXPECT_NEAR (harness.processor.attackParam->get(), attack, 1.0e-6f);
        EXPECT_NEAR (static_cast<float> (editor->envelope.attack.slider.getValue()), harness.processor.attackParam->get(), 1.0e-6f);
        EXPECT_TRUE (*harness.processor.speedActiveParam) << "the speed switch is left alone";
        EXPECT_NEAR (harness.processor.subParam->get(), juce::jmin (4.0f, factoryPresets[static_cast<size_t> (row)].sub), 0.005f);
    }

    editor->presets.applyFactoryPreset (2);
    EXPECT_EQ (harness.processor.saturationTypeParam->getIndex(), 1);
    EXPECT_EQ (editor->pitch.saturation.box.getSelectedId(), 2);

    const auto before = parameterValues (harness.processor);
    editor->presets.applyFactoryPreset (static_cast<int> (factoryPresets.size()));
    editor->presets.applyFactoryPreset (-1);
    EXPECT_EQ (parameterValues (harness.processor), before);
}

TEST (FactoryPresets, EveryRowHasAListedCategoryAndItsOwnName)
{
    std::set<std::string> names;

    for (const auto& preset : factoryPresets)
    {
        SCOPED_TRACE (preset.name);
        EXPECT_GE (findFactoryCategory (preset.category), 0) << preset.category;
        EXPECT_TRUE (names.insert (preset.name).second) << "two rows share this name";
        EXPECT_EQ (findFactoryPreset (preset.name), static_cast<int> (names.size()) - 1);
    }

    for (const auto* category : factoryCategories)
        EXPECT_TRUE (std::any_of (factoryPresets.begin(), factoryPresets.end(),
                                  [category] (const FactoryPreset& p)
                                  {
                                      return std::strcmp (p.category, category) == 0;
                                  }))
            << category << " holds no preset";

    EXPECT_EQ (findFactoryCategory ("Nope"), -1);
}

TEST (UserPresets, SaveWritesTheFileAndLoadRestoresEverything)
{
    ProcessorHarness source;
    auto editor = openEditor (source.processor);
    editor->presets.applyFactoryPreset (7);
    source.set ("spdOn", 1.0f);
    editor->updateControlsFromParameters();

    editor->presets.presetNameEditor.setText ("  Night Drive  ");
    ASSERT_TRUE (editor->presets.saveUserPreset());
    EXPECT_TRUE (editor->presets.presetNameEditor.isEmpty());
    EXPECT_EQ (source.processor.getCurrentPresetName(), "Night Drive");

    // Shortly afterwards the list holds the new preset, selected.
    TestSupport::runMessageLoopFor (120);
    EXPECT_EQ (editor->presets.userPresetBox.getText(), "Night Drive");

    const auto file = source.presetFolder.getFile().getChildFile ("Night Drive.xml");
    ASSERT_TRUE (file.existsAsFile());
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Brumora_Preset"));

    const juce::StringArray order { "sub", "boost", "gain", "pamt", "pspd", "pcurv", "stype", "attack", "decay", "sustain",
                                    "release", "speed", "spd", "fade", "punch", "harm", "dark", "glide", "crush", "grit" };
    ASSERT_EQ (xml->getNumAttributes(), order.size());

    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (xml->getAttributeName (i), order[i]);

    EXPECT_EQ (xml->getStringAttribute ("spd"), "1");
    EXPECT_EQ (xml->getStringAttribute ("stype"), "2");

    // Another instance with other settings takes every value from the file.
    ProcessorHarness target;
    target.processor.getPresetStore().setFolder (source.presetFolder.getFile());
    auto other = openEditor (target.processor);
    other->presets.applyFactoryPreset (12);
    other->presets.loadUserPresetFile (file.getFullPathName());

    EXPECT_EQ (parameterValues (target.processor), parameterValues (source.processor));
    EXPECT_DOUBLE_EQ (other->envelope.decay.slider.getValue(), editor->envelope.decay.slider.getValue());
    EXPECT_EQ (other->pitch.saturation.box.getSelectedId(), 3);
    EXPECT_TRUE (other->basic.speedActiveButton.getToggleState());
    EXPECT_TRUE (other->basic.speed.slider.isEnabled());
}

TEST (UserPresets, ListingFollowsTheFolder)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    const auto folder = harness.presetFolder.getFile();

    for (const auto* name : { "Deep", "Deep" })
    {
        editor->presets.presetNameEditor.setText (name);
        ASSERT_TRUE (editor->presets.saveUserPreset());
    }

    TestSupport::runMessageLoopFor (120);

    folder.getChildFile ("a.b.xml").replaceWithText ("<Brumora_Preset/>");
    folder.getChildFile ("notes.txt").replaceWithText ("not a preset");
    folder.getChildFile ("sub").createDirectory();
    folder.getChildFile ("sub").getChildFile ("Hidden.xml").replaceWithText ("<Brumora_Preset/>");
    editor->presets.refreshUserPresetList();

    juce::StringArray listed;

    for (int i = 0; i < editor->presets.userPresetBox.getNumItems(); ++i)
        listed.add (editor->presets.userPresetBox.getItemText (i));

    listed.sort (false);
    EXPECT_EQ (listed.joinIntoString ("|"), "---|Deep|a.b");
    EXPECT_EQ (editor->presets.userPresetBox.getSelectedId(), 1);

    // Delete with "---" selected does nothing; with a preset selected it goes.
    editor->presets.deleteSelectedUserPreset();
    EXPECT_TRUE (folder.getChildFile ("Deep.xml").existsAsFile());

    for (int i = 0; i < editor->presets.userPresetBox.getNumItems(); ++i)
        if (editor->presets.userPresetBox.getItemText (i) == "Deep")
            editor->presets.userPresetBox.setSelectedId (editor->presets.userPresetBox.getItemId (i), juce::dontSendNotification);

    editor->presets.deleteSelectedUserPreset();
    EXPECT_FALSE (folder.getChildFile ("Deep.xml").exists());
    EXPECT_TRUE (editor->presets.currentPresetLabel.getText().isEmpty());
    EXPECT_EQ (editor->presets.userPresetBox.getSelectedId(), 1);
}

// A typed name decides a file path: names that could leave the folder or that
// a file system refuses write nothing anywhere and keep the text for the user.
TEST (UserPresets, UnsafeNamesWriteNothing)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    const auto folder = harness.presetFolder.getFile();
    const auto outside = folder.getParentDirectory();
    const auto filesOutsideBefore = outside.findChildFiles (juce::File::findFilesAndDirectories, false).size();
    harness.processor.setCurrentPresetName ("Kept");

    const auto tooLong = juce::String::repeatedString ("b", UserPresetStore::maxNameBytes + 1);

    for (const juce::String name : { "", "   ", ".", "..", "../escape", "a/b", "a\\b", "/absolute", "C:drive", "bad?name", "a<b", "a>b",
                                     "a|b", "a\"b", "star*", "CON", "nul", "com1.bass", "LPT9", "trailing.", "tab\tname", tooLong.toRawUTF8() })
    {
        SCOPED_TRACE (name);
        editor->presets.presetNameEditor.setText (name);
        EXPECT_FALSE (editor->presets.saveUserPreset());
        EXPECT_EQ (editor->presets.presetNameEditor.getText(), name);
        EXPECT_EQ (harness.processor.getCurrentPresetName(), "Kept");
        EXPECT_TRUE (editor->presets.presetMessage.getText().isNotEmpty()) << "the window says why";
    }

    EXPECT_TRUE (editor->presets.presetMessage.getText().startsWith ("Name too long"));

    EXPECT_TRUE (folder.findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());
    EXPECT_EQ (outside.findChildFiles (juce::File::findFilesAndDirectories, false).size(), filesOutsideBefore);
}

// Names in any script save, list and load back under their own name.
TEST (UserPresets, UnicodeNamesRoundTrip)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    editor->presets.applyFactoryPreset (3);
    const auto saved = parameterValues (harness.processor);

    for (const auto* utf8 : { "B\xc3\xa4sse \xe2\x80\x93 808", "\xe4\xbd\x8e\xe9\x9f\xb3 \xd0\x91\xd0\xb0\xd1\x81", "\xf0\x9f\x94\x8a Boom" })
    {
        const auto name = juce::String::fromUTF8 (utf8);
        SCOPED_TRACE (name.toStdString());
        editor->presets.presetNameEditor.setText (name);
        ASSERT_TRUE (editor->presets.saveUserPreset());
        TestSupport::runMessageLoopFor (120);
        EXPECT_TRUE (harness.presetFolder.getFile().getChildFile (name + ".xml").existsAsFile());

        editor->presets.applyFactoryPreset (9);
        editor->presets.refreshUserPresetList();
        ASSERT_TRUE (editor->presets.loadUserPresetByName (name));
        EXPECT_EQ (parameterValues (harness.processor), saved);
        EXPECT_EQ (harness.processor.getCurrentPresetName(), name);
    }
}

// The limit on a name counts bytes of UTF-8, as file systems do: in every
// script the longest name accepted saves, its temporary name included, and a
// longer one is refused as too long before anything is written, never as a
// failed write.
TEST (UserPresets, EveryAcceptedNameLengthSaves)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    const auto folder = harness.presetFolder.getFile();

    struct Case
    {
        const char* script;
        const char* letter;
    };

    const Case cases[] = { { "Latin", "b" }, { "accented Latin", "\xc3\xa9" }, { "Chinese", "\xe4\xbd\x8e" }, { "emoji", "\xf0\x9f\x94\x8a" } };

    for (const auto& c : cases)
    {
        const auto letter = juce::String::fromUTF8 (c.letter);
        const auto fitting = UserPresetStore::maxNameBytes / static_cast<int> (letter.getNumBytesAsUTF8());

        // The longest name, one letter more, and the 100 letters once allowed in any script.
        for (const auto count : { fitting, fitting + 1, 100 })
        {
            const auto name = juce::String::repeatedString (letter, count);
            const auto fits = name.getNumBytesAsUTF8() <= static_cast<size_t> (UserPresetStore::maxNameBytes);
            SCOPED_TRACE (std::string (c.script) + ", " + std::to_string (count) + " letters");

            editor->presets.presetNameEditor.setText (name);
            EXPECT_EQ (editor->presets.saveUserPreset(), fits) << editor->presets.presetMessage.getText();
            EXPECT_EQ (folder.getChildFile (name + ".xml").existsAsFile(), fits);
            EXPECT_FALSE (harness.processor.getPresetStore().temporaryFileFor (name).exists());

            if (! fits)
            {
                EXPECT_TRUE (editor->presets.presetMessage.getText().startsWith ("Name too long")) << editor->presets.presetMessage.getText();
            }
        }
    }

    TestSupport::runMessageLoopFor (120); // the list's delayed selections run while the window is there

    // Each saved name is listed and loads.
    editor->presets.refreshUserPresetList();
    EXPECT_TRUE (editor->presets.loadUserPresetByName (juce::String::repeatedString (juce::String::fromUTF8 ("\xe4\xbd\x8e"), 66)));
    EXPECT_TRUE (editor->presets.loadUserPresetByName (juce::String::repeatedString ("b", UserPresetStore::maxNameBytes)));
}

// Windows opens no path of 260 characters or more: a preset folder moved that
// deep refuses the name up front. Elsewhere such a path is ordinary.
TEST (UserPresets, PathTooLongForTheSystemIsRefusedUpFront)
{
    ProcessorHarness harness;
    const auto deep = harness.presetFolder.getFile().getChildFile (juce::String::repeatedString ("d", 120)).getChildFile (juce::String::repeatedString ("e", 120));
    auto& store = harness.processor.getPresetStore();
    store.setFolder (deep);

    const auto result = store.save ("Deep Bass", *PresetParameters::createUserPreset (harness.processor));
#if JUCE_WINDOWS
    EXPECT_EQ (result.getErrorMessage(), "Name too long for this preset folder");
    EXPECT_FALSE (harness.presetFolder.getFile().exists());
#else
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_TRUE (deep.getChildFile ("Deep Bass.xml").existsAsFile());
#endif
    harness.presetFolder.getFile().deleteRecursively();
}

// The file a save writes first is the one whose length is checked: at the
// longest path Windows opens the preset saves, one character more is refused
// up front (elsewhere both save).
TEST (UserPresets, TemporaryFileAtTheLongestPathSaves)
{
    struct Case
    {
        int temporaryLength;
        bool savesOnWindows;
    };

    const Case cases[] = { { 259, true }, { 260, false } };
    const juce::String name ("Deep Bass");

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("temporary file path of " + std::to_string (c.temporaryLength) + " characters");
        juce::TemporaryFile root;
        const auto base = root.getFile().getFullPathName();
        const auto padding = c.temporaryLength - base.length() - (name + ".saving").length() - 3;
        ASSERT_GT (padding, 2);
        ASSERT_LT (padding, 400);
        const auto folder = root.getFile().getChildFile (juce::String::repeatedString ("d", padding / 2)).getChildFile (juce::String::repeatedString ("e", padding - padding / 2));

        UserPresetStore store;
        store.setFolder (folder);
        ASSERT_EQ (store.temporaryFileFor (name).getFullPathName().length(), c.temporaryLength);

        juce::XmlElement preset ("Brumora_Preset");
        preset.setAttribute ("gain", 0.5);
        const auto result = store.save (name, preset);
#if JUCE_WINDOWS
        const auto saves = c.savesOnWindows;
#else
        const auto saves = true;
#endif
        EXPECT_EQ (result.wasOk(), saves) << result.getErrorMessage();
        EXPECT_EQ (folder.getChildFile (name + ".xml").loadFileAsString().contains ("gain="), saves);
        EXPECT_FALSE (store.temporaryFileFor (name).exists());

        if (! saves)
        {
            EXPECT_EQ (result.getErrorMessage(), "Name too long for this preset folder");
        }

        root.getFile().deleteRecursively();
    }
}

// In a folder the user may not write to, saving fails as a failure, writes
// nothing, and the preset already there keeps its contents.
TEST (UserPresets, ReadOnlyFolderKeepsWhatIsThere)
{
#if JUCE_LINUX
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    harness.processor.setCurrentPresetName ("Kept");

    // A folder of the system's that refuses new files even to the superuser.
    harness.processor.getPresetStore().setFolder (juce::File ("/proc/self"));
    editor->presets.presetNameEditor.setText ("Refused");
    EXPECT_FALSE (editor->presets.saveUserPreset());
    EXPECT_EQ (harness.processor.getCurrentPresetName(), "Kept");
    EXPECT_FALSE (juce::File ("/proc/self/Refused.xml").exists());
    harness.processor.getPresetStore().setFolder (harness.presetFolder.getFile());

    // Permissions bind everyone but the superuser.
    if (geteuid() == 0)
        return;

    editor->presets.presetNameEditor.setText ("Deep");
    ASSERT_TRUE (editor->presets.saveUserPreset());
    TestSupport::runMessageLoopFor (120);
    const auto file = harness.presetFolder.getFile().getChildFile ("Deep.xml");
    const auto before = file.loadFileAsString();

    const auto folder = harness.presetFolder.getFile().getFullPathName();
    ASSERT_EQ (chmod (folder.toRawUTF8(), 0555), 0);
    harness.set ("sub", 3.5f);
    harness.processor.setCurrentPresetName ("Kept");

    for (const auto* name : { "Deep", "New One" })
    {
        SCOPED_TRACE (name);
        editor->presets.presetNameEditor.setText (name);
        EXPECT_FALSE (editor->presets.saveUserPreset());
        EXPECT_EQ (harness.processor.getCurrentPresetName(), "Kept");
    }

    chmod (folder.toRawUTF8(), 0755);
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (harness.presetFolder.getFile().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);
#else
    GTEST_SKIP() << "checked on Linux";
#endif
}

TEST (UserPresets, FailedWriteIsNotReportedAsSaved)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);

    // The preset folder's place is taken by a file, so nothing can be written.
    harness.presetFolder.getFile().replaceWithText ("in the way");
    harness.processor.setCurrentPresetName ("Kept");
    editor->presets.presetNameEditor.setText ("Lost");

    EXPECT_FALSE (editor->presets.saveUserPreset());
    EXPECT_EQ (harness.processor.getCurrentPresetName(), "Kept");
    EXPECT_EQ (editor->presets.presetNameEditor.getText(), "Lost");
    EXPECT_TRUE (editor->presets.presetMessage.getText().isNotEmpty()) << "the window says so";
    harness.presetFolder.getFile().deleteFile();

    // The next good save clears the message.
    editor->presets.presetNameEditor.setText ("Found");
    EXPECT_TRUE (editor->presets.saveUserPreset());
    EXPECT_TRUE (editor->presets.presetMessage.getText().isEmpty());
    TestSupport::runMessageLoopFor (120); // the list's delayed selection runs while the window is there
}

// A save cut short (a crash, a full disk) leaves at most its temporary file,
// which the list never shows; the next save of that name goes through.
TEST (UserPresets, InterruptedSaveLeavesNoPhantomPreset)
{
    juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    UserPresetStore store;
    store.setFolder (folder.getFile());

    ASSERT_TRUE (store.save ("Bass", juce::XmlElement ("Brumora_Preset")).wasOk());
    const auto temporary = store.temporaryFileFor ("Bass");
    EXPECT_FALSE (temporary.exists());
    EXPECT_NE (temporary.getFileExtension(), ".xml");

    temporary.replaceWithText ("<Brumora_Pre");
    EXPECT_EQ (store.list().size(), 1);

    juce::XmlElement louder ("Brumora_Preset");
    louder.setAttribute ("gain", 2.0);
    ASSERT_TRUE (store.save ("Bass", louder).wasOk());
    EXPECT_EQ (store.list().size(), 1);
    EXPECT_TRUE (folder.getFile().getChildFile ("Bass.xml").loadFileAsString().contains ("gain="));
    EXPECT_FALSE (temporary.exists());
    folder.getFile().deleteRecursively();
}

// Damaged files, other root tags, empty elements and non-finite numbers leave
// the settings as they are.
TEST (UserPresets, BadFilesChangeNothing)
{
    struct Case
    {
        const char* content;
        bool changesGain;
    };

    const Case cases[] = {
        { "", false },
        { "not xml at all", false },
        { "<Other_Preset gain=\"2.5\"/>", false },
        { "<Brumora_Preset/>", false },
        { "<Brumora_Preset gain=\"nan\" sub=\"inf\"/>", false },
        { "<Brumora_Preset gain=\"2.5\"/>", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.content);
        ProcessorHarness harness;
        auto editor = openEditor (harness.processor);
        editor->presets.applyFactoryPreset (4);
        const auto before = parameterValues (harness.processor);

        const auto file = harness.presetFolder.getFile().getChildFile ("Test.xml");
        harness.presetFolder.getFile().createDirectory();
        file.replaceWithText (c.content);
        editor->presets.loadUserPresetFile (file.getFullPathName());

        if (c.changesGain)
            EXPECT_FLOAT_EQ (harness.processor.gainParam->get(), 2.5f);
        else
            EXPECT_EQ (parameterValues (harness.processor), before);
    }
}

// Inputs found by fuzzing that sent the framework's XML parser past the end
// of its text or into an endless loop: read as damaged, quickly, every time.
TEST (UserPresets, DamagedFilesFoundByFuzzingChangeNothing)
{
    const auto damaged = juce::File (BRUMORA_TEST_DATA_DIR).getChildFile ("damaged");

    for (const auto* name : { "preset-overread.xml", "preset-parser-hang.xml" })
    {
        SCOPED_TRACE (name);
        ProcessorHarness harness;
        const auto before = parameterValues (harness.processor);
        const auto file = damaged.getChildFile (name);
        ASSERT_TRUE (file.existsAsFile());

        EXPECT_EQ (PresetParameters::readUserPresetFile (file), nullptr);

        juce::MemoryBlock contents;
        file.loadFileAsData (contents);
        juce::MemoryBlock state;
        state.append ("VC2!", 4);
        const auto length = static_cast<juce::uint32> (contents.getSize());
        state.append (&length, 4);
        state.append (contents.getData(), contents.getSize());
        harness.processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

        EXPECT_EQ (parameterValues (harness.processor), before);
    }
}

TEST (PresetBrowser, ChoosingAFactoryPresetRestartsAndNamesIt)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    EXPECT_EQ (editor->presets.factoryPresetBox.getText(), "Brumora 808");
    EXPECT_EQ (editor->presets.userPresetBox.getText(), "---");
    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), "DEFAULT");

    choose (editor->presets.factoryPresetBox, 5);
    TestSupport::runPostedCalls();

    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), "Trap 808");
    EXPECT_EQ (harness.processor.getCurrentPresetName(), "Trap 808");
    EXPECT_EQ (editor->presets.userPresetBox.getText(), "---");
    EXPECT_FLOAT_EQ (harness.processor.subParam->get(), 1.6f);

    // The restart makes the choice heard without any note played.
    const auto out = harness.render (4800);
    EXPECT_GT (*std::max_element (out.begin(), out.end()), 0.01f);
}

TEST (PresetBrowser, ChoosingAUserPresetLoadsItWithoutRestarting)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    harness.set ("gain", 2.0f);
    editor->presets.presetNameEditor.setText ("Mine");
    ASSERT_TRUE (editor->presets.saveUserPreset());
    TestSupport::runMessageLoopFor (120);
    editor->presets.refreshUserPresetList();
    harness.set ("gain", 0.5f);

    choose (editor->presets.userPresetBox, 2);
    TestSupport::runPostedCalls();

    EXPECT_FLOAT_EQ (harness.processor.gainParam->get(), 2.0f);
    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), "Mine");
    EXPECT_EQ (harness.processor.getCurrentPresetName(), "Mine");
    EXPECT_EQ (editor->presets.factoryPresetBox.getText(), "---");
    EXPECT_EQ (editor->presets.factoryPresetBox.getSelectedId(), 0);

    const auto out = harness.render (4800);
    EXPECT_EQ (*std::max_element (out.begin(), out.end()), 0.0f) << "no note was started";
}

// Moving over the open lists applies each newly highlighted preset once and
// plays a test note, without changing the names or the selections.
TEST (PresetBrowser, HoverPreviewAppliesEachNewEntryOnce)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    editor->presets.presetNameEditor.setText ("Mine");
    harness.set ("crush", 0.9f);
    ASSERT_TRUE (editor->presets.saveUserPreset());
    TestSupport::runMessageLoopFor (120);
    harness.set ("crush", 0.0f);

    const auto factorySelection = editor->presets.factoryPresetBox.getSelectedId();
    const auto userSelection = editor->presets.userPresetBox.getSelectedId();
    auto& preview = *editor->presets.presetPreviewLookAndFeel;
    highlight (preview, "Trap 808");
    EXPECT_FLOAT_EQ (harness.processor.subParam->get(), 1.6f);
    EXPECT_EQ (harness.processor.lastNoteNumber, 72);
    EXPECT_TRUE (harness.processor.testNoteRequested.exchange (false));

    // Repainting the same entry does not apply it again.
    harness.set ("sub", 3.0f);
    highlight (preview, "Trap 808");
    EXPECT_FLOAT_EQ (harness.processor.subParam->get(), 3.0f);
    EXPECT_FALSE (harness.processor.testNoteRequested);

    highlight (preview, "Mine");
    EXPECT_FLOAT_EQ (harness.processor.crushParam->get(), 0.9f);
    highlight (preview, "Trap 808");
    EXPECT_FLOAT_EQ (harness.processor.subParam->get(), 1.6f);

    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), "DEFAULT");
    EXPECT_EQ (harness.processor.getCurrentPresetName(), "Mine") << "as the save left it";
    EXPECT_EQ (editor->presets.factoryPresetBox.getSelectedId(), factorySelection);
    EXPECT_EQ (editor->presets.userPresetBox.getSelectedId(), userSelection);
}

// The factory box opens on the categories in their order; each holds its
// presets in table order, and every row appears exactly once.
TEST (PresetBrowser, FactoryBoxListsEveryPresetUnderItsCategory)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    size_t listed = 0, category = 0;

    for (juce::PopupMenu::MenuItemIterator top (*editor->presets.factoryPresetBox.getRootMenu()); top.next(); ++category)
    {
        const auto& item = top.getItem();
        ASSERT_NE (item.subMenu, nullptr) << item.text;
        ASSERT_LT (category, factoryCategories.size());
        EXPECT_EQ (item.text, factoryCategories[category]);
        int lastRow = -1;

        for (juce::PopupMenu::MenuItemIterator inner (*item.subMenu); inner.next(); ++listed)
        {
            const auto row = inner.getItem().itemID - 1;
            ASSERT_GE (row, 0);
            EXPECT_GT (row, lastRow) << "table order";
            EXPECT_EQ (inner.getItem().text, factoryPresets[static_cast<size_t> (row)].name);
            EXPECT_STREQ (factoryPresets[static_cast<size_t> (row)].category, factoryCategories[category]);
            lastRow = row;
        }
    }

    EXPECT_EQ (listed, factoryPresets.size());

    // A preset inside a category is chosen and previewed like any other; the
    // category entries themselves preview nothing.
    choose (editor->presets.factoryPresetBox, 18);
    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), "Lo-Fi 808");
    EXPECT_EQ (editor->presets.factoryPresetBox.getText(), "Lo-Fi 808");

    auto& preview = *editor->presets.presetPreviewLookAndFeel;
    harness.processor.testNoteRequested = false;
    const auto before = parameterValues (harness.processor);
    highlight (preview, "Dark & Cinematic", true);
    EXPECT_EQ (parameterValues (harness.processor), before);
    EXPECT_FALSE (harness.processor.testNoteRequested);
    highlight (preview, "Horror 808");
    EXPECT_FLOAT_EQ (harness.processor.darkParam->get(), 0.8f);
    EXPECT_TRUE (harness.processor.testNoteRequested);
}

// The browsing order is the factory table, then the user's presets; steps
// wrap at both ends and pass over files listed without a name.
TEST (PresetBrowser, StepsThroughFactoryThenUserPresetsAndWraps)
{
    PresetBrowser browser;
    browser.setUserPresets ({ "Mine", "", "Yours" });
    const auto factory = static_cast<int> (factoryPresets.size());
    const auto last = factory + 2;

    struct Case
    {
        const char* what;
        int from, direction, expected;
    };

    const Case cases[] = {
        { "nothing loaded, next", -1, 1, 0 },
        { "nothing loaded, previous", -1, -1, last },
        { "along the factory rows", 4, 1, 5 },
        { "last factory row to the first user preset", factory - 1, 1, factory },
        { "first user preset back to the factory rows", factory, -1, factory - 1 },
        { "over the nameless file", factory, 1, last },
        { "back over the nameless file", last, -1, factory },
        { "wraps forward", last, 1, 0 },
        { "wraps backward", 0, -1, last },
        { "a position past the end counts as none", last + 5, 1, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (browser.step (c.from, c.direction), c.expected);
    }

    EXPECT_EQ (browser.positionOf ("Trap 808"), 4);
    EXPECT_EQ (browser.positionOf ("Yours"), last);
    EXPECT_EQ (browser.positionOf ("Nobody's"), -1);
    EXPECT_EQ (browser.nameAt (factory), "Mine");
    EXPECT_TRUE (browser.isFactory (factory - 1));
    EXPECT_FALSE (browser.isFactory (factory));

    PresetBrowser onlyFactory;
    EXPECT_EQ (onlyFactory.step (factory - 1, 1), 0);
    EXPECT_EQ (onlyFactory.step (0, -1), factory - 1);
}

// The arrows load the next or previous preset as choosing it does; the name
// carries a mark while the sound differs from the preset last loaded.
TEST (PresetBrowser, ArrowsStepAndTheNameMarksAChangedSound)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    editor->presets.presetNameEditor.setText ("Mine");
    ASSERT_TRUE (editor->presets.saveUserPreset());
    TestSupport::runMessageLoopFor (120);
    const auto lastFactory = juce::String (factoryPresets[factoryPresets.size() - 1].name);

    TestSupport::click (editor->presets.nextPresetButton);
    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), "Brumora 808") << "Mine is the last preset: the next wraps";
    EXPECT_EQ (editor->presets.factoryPresetBox.getText(), "Brumora 808");

    TestSupport::click (editor->presets.previousPresetButton);
    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), "Mine");
    EXPECT_EQ (editor->presets.userPresetBox.getText(), "Mine");
    TestSupport::click (editor->presets.previousPresetButton);
    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), lastFactory);
    EXPECT_EQ (harness.processor.getCurrentPresetName(), lastFactory);
    EXPECT_EQ (editor->presets.userPresetBox.getText(), "---");

    struct Case
    {
        const char* id;
        float value;
        bool marked;
    };

    // In order: each row starts from what the one before left.
    const Case cases[] = {
        { "slide", 0.5f, false }, // playing settings are not the sound
        { "fine", 20.0f, false },
        { "grit", 0.77f, true },
        { "grit", factoryPresets[factoryPresets.size() - 1].grit, false }, // back to the preset's value
        { "spdOn", 1.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        harness.set (c.id, c.value);
        editor->readPublishedValues();
        EXPECT_EQ (editor->presets.currentPresetLabel.getText(), c.marked ? lastFactory + " *" : lastFactory);
    }

    // Saving names the sound as it is now, which clears the mark.
    editor->presets.presetNameEditor.setText ("Mine");
    ASSERT_TRUE (editor->presets.saveUserPreset());
    editor->presets.showPresetName ("Mine");
    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), "Mine");
    TestSupport::runMessageLoopFor (120);
}

// The host's own preset menu lists the factory presets by name; choosing one
// there loads it as the window does, and an open window follows.
TEST (HostPrograms, FactoryPresetsAreTheProgramsAndTheWindowFollows)
{
    ProcessorHarness harness;
    auto& processor = harness.processor;
    ASSERT_EQ (processor.getNumPrograms(), static_cast<int> (factoryPresets.size()));

    for (int i = 0; i < processor.getNumPrograms(); ++i)
        EXPECT_EQ (processor.getProgramName (i), factoryPresets[static_cast<size_t> (i)].name);

    struct Case
    {
        int program;
        bool applies;
    };

    const Case cases[] = { { 4, true }, { -1, false }, { processor.getNumPrograms(), false }, { 0, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.program);
        const auto before = parameterValues (processor);
        const auto programBefore = processor.getCurrentProgram();
        processor.setCurrentProgram (c.program);

        if (c.applies)
        {
            EXPECT_FLOAT_EQ (processor.subParam->get(), factoryPresets[static_cast<size_t> (c.program)].sub);
            EXPECT_EQ (processor.getCurrentProgram(), c.program);
            EXPECT_FALSE (processor.restartRequested.load()) << "a host's choice never strikes by itself";
            EXPECT_TRUE (processor.nameChosenProgram());
            EXPECT_EQ (processor.getCurrentPresetName(), factoryPresets[static_cast<size_t> (c.program)].name);
        }
        else
        {
            EXPECT_EQ (parameterValues (processor), before);
            EXPECT_EQ (processor.getCurrentProgram(), programBefore);
            EXPECT_FALSE (processor.nameChosenProgram());
        }
    }

    EXPECT_EQ (processor.getProgramName (-1), "");
    EXPECT_EQ (processor.getProgramName (processor.getNumPrograms()), "");

    // With the window open, its next frame shows the host's choice.
    auto editor = openEditor (processor);
    editor->presets.presetNameEditor.setText ("Mine");
    ASSERT_TRUE (editor->presets.saveUserPreset());
    TestSupport::runMessageLoopFor (120);
    choose (editor->presets.userPresetBox, 2);
    EXPECT_EQ (processor.getCurrentProgram(), 0) << "a user preset leaves the host showing the program chosen last";
    processor.setCurrentProgram (10);
    editor->readPublishedValues();
    const juce::String name (factoryPresets[10].name);
    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), name);
    EXPECT_EQ (editor->presets.factoryPresetBox.getText(), name);
    EXPECT_EQ (editor->presets.userPresetBox.getText(), "---");
    EXPECT_FLOAT_EQ (static_cast<float> (editor->basic.sub.slider.getValue()), processor.subParam->get());

    // A program chosen while the host saves is the name the project keeps.
    processor.setCurrentProgram (3);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->toString().contains (factoryPresets[3].name));
}

TEST (PresetBrowser, ReopenedWindowShowsTheCurrentName)
{
    ProcessorHarness harness;
    {
        auto editor = openEditor (harness.processor);
        choose (editor->presets.factoryPresetBox, 3);
        TestSupport::runPostedCalls();
    }

    auto editor = openEditor (harness.processor);
    EXPECT_EQ (editor->presets.currentPresetLabel.getText(), "Hard 808");
    EXPECT_EQ (editor->presets.factoryPresetBox.getText(), "Brumora 808");
    EXPECT_EQ (editor->presets.userPresetBox.getText(), "---");
}

// The factory list opened over the window, for a developer to look at: a
// rounded dark menu, readable categories and the highlight.
TEST (PresetBrowser, OpenListOverTheWindow)
{
    if (! TestSupport::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    TestSupport::showOnScreen (*editor);
    TestSupport::runPostedCalls();
    // The list is taken at once: without a window manager the display never
    // makes this program the foreground one, and an open menu closes itself
    // on its first timer tick when the program is in the background.
    const auto before = parameterValues (harness.processor);
    editor->presets.factoryPresetBox.showPopup();
    juce::Component* menu = nullptr;

    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
    {
        auto* c = juce::Desktop::getInstance().getComponent (i);
        if (c != editor.get() && c->isVisible())
            menu = c;
    }

    ASSERT_NE (menu, nullptr);
    EXPECT_GT (menu->getHeight(), static_cast<int> (factoryCategories.size()) * 14);

    auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
    {
        juce::Graphics g (picture);
        const auto at = menu->getScreenPosition() - editor->getScreenPosition();
        g.drawImageAt (menu->createComponentSnapshot (menu->getLocalBounds()), at.x, at.y);
    }
    TestSupport::savePicture (picture, "preset-menu");

    // Opening the list highlights the category of its current entry, which
    // previews nothing.
    EXPECT_EQ (parameterValues (harness.processor), before);

    juce::PopupMenu::dismissAllActiveMenus();
    TestSupport::runPostedCalls();
}

// Nothing saved in the user's own home reaches a test: the window size and
// the presets come from the test program's private home. Run by CTest, the
// user's home is a stand-in holding a window saved at 200 % and a user preset.
TEST (PrivateHome, UsersOwnSettingsAndPresetsAreNeverRead)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "the Windows tests run in a Wine prefix of their own";
#endif

    BrumoraPlugin processor;
    EXPECT_EQ (processor.getWindowSettings().loadDefaultScale(), 100);
    EXPECT_TRUE (processor.getPresetStore().list().isEmpty());

    if (const auto usersHome = TestSupport::usersHome(); usersHome != juce::File() && usersHome != juce::File ("/"))
    {
        EXPECT_NE (juce::File::getSpecialLocation (juce::File::userHomeDirectory), usersHome);
        EXPECT_FALSE (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).isAChildOf (usersHome));
        EXPECT_FALSE (PresetFolder::defaultFolder().isAChildOf (usersHome));
    }
}

// The folder of user presets follows the system: the machine-wide application
// data folder on Windows, the user's data folder elsewhere.
TEST (PresetFolder, FollowsTheSystem)
{
#if JUCE_WINDOWS
    const auto folder = PresetFolder::defaultFolder();
    EXPECT_TRUE (folder.getFullPathName().endsWithIgnoreCase ("ProgramData\\Brumora_presets")) << folder.getFullPathName();

    // The Windows test run checks that this file lands in the prefix's C:\ProgramData.
    UserPresetStore store;
    EXPECT_TRUE (store.save ("Windows Check", juce::XmlElement ("Brumora_Preset")).wasOk());
#else
    const auto testsDataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto dataHome = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("brumora-data-home");
    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (PresetFolder::defaultFolder(), dataHome.getChildFile ("Brumora_presets"));

    setenv ("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ (PresetFolder::defaultFolder(),
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Brumora_presets"));
    setenv ("XDG_DATA_HOME", testsDataHome.toRawUTF8(), 1);
#endif
}
