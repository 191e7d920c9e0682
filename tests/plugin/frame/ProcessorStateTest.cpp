/*
 * Checks the state block that a host stores and returns: what it contains, how it is restored in
 * the background and which blocks are refused. The tests mostly let one processor produce a block,
 * pass it to a second one, pump messages until the load has ended and compare parameters. Refused
 * blocks are recognised by a restore count of zero and unchanged values. Other tests build
 * damaged, badly encoded or deeply nested texts by hand and run the deepest accepted one on a
 * small stack.
 */
#include "base/text/XmlTextCheck.h"
#include "support/presets/PresetTestProcessor.h"
#include "support/SmallStackThread.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    /** The processor's own root around children nested to `levels` in all. */
    std::string nestedState (int levels)
    {
        // The root counts as the first level, so both loops start at 1: three levels give two
        // nested "a" elements. The closing tags are all alike, so their order needs no care.
        std::string text ("<MyFX2 Size=\"1\">");

        for (int i = 1; i < levels; ++i)
            text += "<a>";

        for (int i = 1; i < levels; ++i)
            text += "</a>";

        return text + "</MyFX2>";
    }

    /** The framework's block around a text: "VC2!", the text's length, the text and a null. */
    juce::MemoryBlock blockAround (const std::string& text)
    {
        juce::MemoryOutputStream out;
        out.write ("VC2!", 4);
        // The length leaves out the closing null, and with the four letters it makes an eight-byte
        // header.
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    class ProcessorStateTest  : public ::testing::Test
    {
    protected:
        std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
        {
            return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        }

        // Stands before the processor, so it is set up first and taken down after it.
        TemporaryAppData appData;
        PresetTestProcessor source { "My FX-2" };
    };
}

TEST_F (ProcessorStateTest, StateBlockCarriesPresetInfoEnabledParametersAndExtraState)
{
    source.presetInfo.setProperty ("name", "Warm", nullptr);
    source.presetInfo.setProperty ("pack", "Drums", nullptr);
    source.getAssetNode().setProperty ("id", 12, nullptr);
    source.size->setUnitValue (0.25f);
    source.extraValue = 7;

    const auto block = source.state();
    // Checked first, and fatally, because the next line reads four bytes.
    ASSERT_GE (block.getSize(), 4u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (block.getData()), 4), "VC2!");

    const auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    // The space and the hyphen of "My FX-2" are dropped, as they have to be for a space in an XML
    // tag name.
    EXPECT_EQ (source.getIdentifier().toString(), "MyFX2");
    EXPECT_EQ (xml->getTagName(), "MyFX2");
    EXPECT_EQ (xml->getStringAttribute ("name"), "Warm");
    EXPECT_EQ (xml->getStringAttribute ("pack"), "Drums");
    EXPECT_EQ (xml->getIntAttribute ("extraValue"), 7);
    EXPECT_EQ (xml->getChildByName ("asset")->getIntAttribute ("id"), 12);
    EXPECT_NE (xml->getChildByName ("intPlugEnabled"), nullptr);
    ASSERT_NE (xml->getChildByName ("Size"), nullptr);
    EXPECT_NEAR (xml->getChildByName ("Size")->getDoubleAttribute ("value"), 0.25, 1.0e-6);
    // Tone was never changed, yet it must be in the block; leaving out untouched parameters would
    // let a restore keep the target's old value.
    EXPECT_NE (xml->getChildByName ("Tone"), nullptr);
}

TEST_F (ProcessorStateTest, FreshInstanceTakesTheStateOnTheLoadSaveThreadAndTellsTheHost)
{
    source.size->setUnitValue (0.25f);
    source.tone->setUnitValue (0.75f);
    source.enabledParam.setUnitValue (0.0f);
    source.extraValue = 3;
    const auto block = source.state();

    for (const auto asRoot : { false, true })
    {
        PresetTestProcessor target { "My FX-2" };
        CountingHostListener host;
        target.addListener (&host);

        if (asRoot)
            target.setRootProcessor();

        ASSERT_TRUE (target.restoreAndWait (block));
        // The host is told through the message loop, possibly after the load itself has ended, so
        // this needs a wait of its own.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return ! host.get().isEmpty(); }));

        EXPECT_FLOAT_EQ (target.size->getUnitValue(), 0.25f);
        EXPECT_FLOAT_EQ (target.tone->getUnitValue(), 0.75f);
        EXPECT_EQ (target.extraValue.load(), 3);
        // The state was saved switched off. A non-root takes that over, while a root ignores it
        // and stays on.
        EXPECT_FLOAT_EQ (target.enabledParam.getUnitValue(), asRoot ? 1.0f : 0.0f) << "root " << asRoot;
        // With this flag set, the root does not ask for the default preset, which would replace
        // the state just restored.
        EXPECT_TRUE (target.defaultPresetRequested.load());

        const auto details = host.get().getLast();
        EXPECT_TRUE (details.latencyChanged && details.parameterInfoChanged && details.programChanged);
        EXPECT_FALSE (details.nonParameterStateChanged);
        // The listener was declared after the processor and is destroyed before it, so it must be
        // removed first.
        target.removeListener (&host);
    }
}

TEST_F (ProcessorStateTest, PendingStateIsReturnedWhileItsLoadGoesOn)
{
    source.size->setUnitValue (0.9f);
    const auto pending = source.state();

    PresetTestProcessor target { "My FX-2" };
    // Differs from the pending 0.9, so the value read below shows which of the two states was
    // returned.
    target.size->setUnitValue (0.1f);
    target.holdNextRestores();
    target.setStateInformation (pending.getData(), (int) pending.getSize());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return target.isBusyLoading(); }));

    // A host that saves during a load gets the state it has just handed in. The parameters still
    // have their old values then, and saving those would lose the new state.
    const auto xml = xmlOf (target.state());
    ASSERT_NE (xml, nullptr);
    EXPECT_NEAR (xml->getChildByName ("Size")->getDoubleAttribute ("value"), 0.9, 1.0e-6);

    target.releaseRestore();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! target.isBusyLoading(); }));
    EXPECT_FLOAT_EQ (target.size->getUnitValue(), 0.9f);
    // Asking for the state during the load must not start a second restore.
    EXPECT_EQ (target.restores.load(), 1);
}

TEST_F (ProcessorStateTest, DamagedOrForeignBlocksChangeNothing)
{
    source.size->setUnitValue (0.4f);
    const auto good = source.state();

    juce::Random random (42);
    juce::MemoryBlock noise (512);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    const juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
    // Eight bytes are just the letters and the length, which promises a text that is not there.
    const juce::MemoryBlock headerOnly (good.getData(), 8);

    // Cut right after the root's first attribute: the framework reads that as an empty element.
    constexpr int headerBytes = 8;
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (good.getData()) + headerBytes, (int) good.getSize() - headerBytes);
    // Finds the first '="' after the root's tag and steps over both characters, to where the value
    // begins.
    const auto firstValue = text.indexOf (text.indexOf ("<MyFX2"), "=\"") + 2;
    // Keeps everything up to and including the closing quote: from a text starting <MyFX2
    // name="Warm" pack=... this leaves <MyFX2 name="Warm".
    const juce::MemoryBlock cutInFirstTag (good.getData(), (size_t) (headerBytes + text.indexOf (firstValue, "\"") + 1));
    // The framework alone accepts this cut block, so refusing it is up to the processor's own
    // check.
    ASSERT_NE (xmlOf (cutInFirstTag), nullptr);

    for (const auto* blob : std::initializer_list<const juce::MemoryBlock*> { &noise, &truncated, &headerOnly, &cutInFirstTag })
    {
        // Set beforehand to show that a refused block clears it too; left on, it would keep the
        // output silent.
        source.isLoadingPreset = true;
        source.setStateInformation (blob->getData(), (int) blob->getSize());
        EXPECT_FALSE (source.isLoadingPreset.load());
        pumpMessages (20);
        EXPECT_FLOAT_EQ (source.size->getUnitValue(), 0.4f);
        EXPECT_EQ (source.restores.load(), 0);
    }

    PresetTestProcessor other { "Other" };
    other.tone->setUnitValue (0.6f);
    // The complete block is taken even by a processor with another name, so the root's tag does
    // not have to match.
    EXPECT_TRUE (other.restoreAndWait (good));
    EXPECT_FLOAT_EQ (other.size->getUnitValue(), 0.4f);
}

TEST_F (ProcessorStateTest, OnlyTheDefaultPresetBecomesOwnedAfterARestore)
{
    for (const auto* name : { "Default", "default" })
    {
        PresetTestProcessor target;
        // Taken before the preset info is changed, so the block carries neither the name nor the
        // flags set below.
        const auto block = target.state();
        target.presetInfo.setProperty ("name", name, nullptr);
        target.presetInfo.setProperty ("owned", false, nullptr);
        target.presetInfo.setProperty ("dirty", true, nullptr);

        ASSERT_TRUE (target.restoreAndWait (block));
        // The result is not used because the dirty flag is checked again below.
        pumpMessagesUntil ([&] { return ! (bool) target.presetInfo["dirty"]; });

        // The comparison is case-sensitive: "default" is an ordinary name and its preset stays
        // unowned.
        EXPECT_EQ ((bool) target.presetInfo["owned"], juce::String (name) == "Default") << name;
        EXPECT_FALSE ((bool) target.presetInfo["dirty"]);
    }
}

TEST_F (ProcessorStateTest, RestoresFromItsChildInAContainer)
{
    source.size->setUnitValue (0.3f);
    const auto xml = xmlOf (source.state());
    juce::ValueTree container ("chain");
    // The container has a tag of its own, so the processor must find its state among the children.
    container.appendChild (juce::ValueTree::fromXml (*xml), nullptr);

    PresetTestProcessor target { "My FX-2" };
    target.restoreFromContainer (container);
    pumpMessages (20);
    // "Not busy" is also true before the load has begun, so the restore count is needed to know
    // that it took place.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! target.isBusyLoading() && target.restores.load() == 1; }));
    EXPECT_FLOAT_EQ (target.size->getUnitValue(), 0.3f);
}

TEST_F (ProcessorStateTest, HostileTextIsRefusedAtOnceAndChangesNothing)
{
    // Covers stray markup, broken UTF-8 and excessive depth. \xf1 opens a four-byte character that
    // never follows, and the literal is split after it because a hex escape would swallow the "A"
    // as another digit. \xc0\x80 is an overlong form of the null character, which UTF-8 forbids.
    const std::string hostile[] {
        "<Quorlane><?x?>y</Quorlane>",
        "<MyFX2 Size=\"1\"><?x?>y</MyFX2>",
        "<a>\xf1" "A",
        "<!DOCTYPE\xfd 4>cior?si?>n",
        "<MyFX2 name=\"\xc0\x80\"/>",
        nestedState (257),
        nestedState (5000),
        nestedState (200000)
    };

    source.size->setUnitValue (0.4f);
    // The whole block is compared later, so a change to any saved value is noticed, not just one
    // to Size.
    const auto before = source.state();

    for (const auto& text : hostile)
    {
        // Letters and length are correct here, so it is the text itself that must be refused.
        const auto block = blockAround (text);
        const auto started = juce::Time::getMillisecondCounterHiRes();
        source.isLoadingPreset = true;
        source.setStateInformation (block.getData(), (int) block.getSize());

        // Refusal must not take time that grows out of hand with the depth, as the caller waits
        // for it.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0) << text;
        EXPECT_FALSE (source.isLoadingPreset.load()) << text;
        pumpMessages (20);
        EXPECT_EQ (source.restores.load(), 0) << text;
        EXPECT_EQ (source.state(), before) << text;
    }

    // The program's own block still restores.
    const auto ownText = source.state();
    PresetTestProcessor other { "My FX-2" };
    EXPECT_TRUE (other.restoreAndWait (ownText));
    EXPECT_FLOAT_EQ (other.size->getUnitValue(), 0.4f);
}

TEST_F (ProcessorStateTest, TheDeepestAcceptedStateIsTakenOnASmallStack)
{
    // The processor's own state with a chain of children below its root, as deep as is accepted.
    source.size->setUnitValue (0.7f);
    auto xml = xmlOf (source.state());
    ASSERT_NE (xml, nullptr);
    auto* link = xml.get();

    // Starts at 1 because the root is the first level; the innermost child then stands exactly at
    // maxNestingDepth.
    for (int level = 1; level < XmlTextCheck::maxNestingDepth; ++level)
        link = link->createNewChildElement ("chain");

    juce::MemoryBlock deepest;
    juce::AudioProcessor::copyXmlToBinary (*xml, deepest);

    PresetTestProcessor other { "My FX-2" };
    // A parser that calls itself for every level uses stack in proportion to the depth, so the
    // accepted depth must fit a thread with little of it.
    runOnSmallStack ([&] { other.setStateInformation (deepest.getData(), (int) deepest.getSize()); });
    pumpMessages (20);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! other.isBusyLoading() && other.restores.load() == 1; }));
    EXPECT_FLOAT_EQ (other.size->getUnitValue(), 0.7f);

    juce::MemoryBlock saved;
    // Saving after such a load has to manage with the small stack as well, and its result must
    // still parse.
    runOnSmallStack ([&] { other.getStateInformation (saved); });
    EXPECT_NE (xmlOf (saved), nullptr);
}
