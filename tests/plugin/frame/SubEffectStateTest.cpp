#include "plugin/frame/SubEffectState.h"
#include "TestProcessor.h"

namespace
{
    /** A member effect with a spaced name, one parameter and one property of extra state. */
    class SpacedMember  : public TestProcessor
    {
    public:
        SpacedMember()      { amount->setUnitValue (0.25f); }

        const juce::String getName() const override                { return "Graphic Equalizer-2"; }
        void saveExtraState (juce::ValueTree tree) override         { tree.setProperty ("extra", extra, nullptr); }
        void restoreExtraState (juce::ValueTree tree) override      { extra = tree["extra"]; ++restores; }

        MidiParam* amount = addTestParameter ("Amount");
        int extra = 7;
        int restores = 0;
    };
}

TEST (SubEffectState, MemberStateIsTheFirstChildNamedAfterTheMember)
{
    TemporaryAppData appData;
    SpacedMember member;

    juce::ValueTree owner ("owner");
    owner.appendChild (juce::ValueTree ("Other"), nullptr);
    SubEffectState::writeSubEffectState (member, owner);

    const auto child = owner.getChild (0);
    EXPECT_EQ (child.getType().toString(), "GraphicEqualizer2");
    EXPECT_TRUE (child.getChildWithName ("intPlugEnabled").isValid());
    EXPECT_TRUE (child.getChildWithName ("Amount").isValid());
    EXPECT_EQ ((int) child["extra"], 7);

    SpacedMember restored;
    restored.extra = 0;
    restored.amount->setUnitValue (0.9f);
    restored.enabledParam.setUnitValue (0.0f);
    SubEffectState::readSubEffectState (restored, owner);

    EXPECT_FLOAT_EQ (restored.amount->getUnitValue(), 0.25f);
    EXPECT_EQ (restored.enabledParam.getUnitValue(), 1.0f);
    EXPECT_EQ (restored.extra, 7);
}

TEST (SubEffectState, WithoutItsChildTheMemberIsLeftAsItIs)
{
    TemporaryAppData appData;
    SpacedMember member;
    member.amount->setUnitValue (0.6f);

    juce::ValueTree owner ("owner");
    owner.appendChild (juce::ValueTree ("GraphicEqualizer"), nullptr);
    SubEffectState::readSubEffectState (member, owner);

    EXPECT_FLOAT_EQ (member.amount->getUnitValue(), 0.6f);
    EXPECT_EQ (member.restores, 0);
}
