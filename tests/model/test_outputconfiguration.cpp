/*
 * Tests OutputConfiguration against a ParameterImage that is initialised again before each test,
 * covering role gains, mixer feed rules, link clearing, channel copies, role choice with partner
 * pairing, pair lists, left/right linking, output map reset and lock requests. Every test works on
 * twelve outputs of 296 bytes each. The helpers let a test snapshot an output's raw bytes before
 * and after a call, so it can prove which bytes the call touched and which it left alone. Role
 * codes appear as plain numbers, and the row labels give their names.
 */
#include "OutputConfiguration.h"
#include "ParameterImage.h"
#include "SpeakerRoles.h"

#include <QTest>

#include <cstring>

using namespace vqd;
using Roles = QList<int>;
using Pairs = QList<QPair<int, int>>;

// Declared as metatypes so that the two enums can serve as QTest data columns.
Q_DECLARE_METATYPE(OutputConfiguration::LinkDirection)
Q_DECLARE_METATYPE(OutputConfiguration::MapReset)

class TestOutputConfiguration : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before each test function and each data row, so no test sees another's
    // edits to the image.
    void init() { m_image.initialise(); }

    void roleGain_data();
    void roleGain();
    void mixerRule_data();
    void mixerRule();
    void clearLinks();
    void copyChannel_data();
    void copyChannel();
    void chooseRole_data();
    void chooseRole();
    void chooseRoleDissolvesDelayGroups();
    void chooseRoleOutOfTable();
    void pairList_data();
    void pairList();
    void linkable_data();
    void linkable();
    void leftRightLink_data();
    void leftRightLink();
    void toggleLeftRightLink();
    void resetOutputMap_data();
    void resetOutputMap();
    void lockRequest();

private:
    void setRoles(const Roles& roles);
    // Fills output c with bytes that differ from every other output, so a copy shows.
    void mark(int c);
    // Copies the 296 bytes of output c while holding the lock, and the copy stays valid after the
    // lock is released.
    QByteArray block(int c)
    {
        const ImageLock lock(m_image);
        return QByteArray(reinterpret_cast<const char*>(m_image.outputBytes(lock, c)), 296);
    }

    ParameterImage m_image;
};

void TestOutputConfiguration::setRoles(const Roles& roles)
{
    // Outputs past the end of the list get role 0, so Roles{} clears all twelve.
    for (int c = 0; c < 12; ++c)
        m_image.system().setRole(c, c < roles.size() ? roles.at(c) : 0);
}

void TestOutputConfiguration::mark(int c)
{
    const ImageLock lock(m_image);
    quint8* bytes = m_image.outputBytes(lock, c);
    // The pattern is 7*c+i+1, truncated to 8 bits. For example, byte 0 is 15 for output 2 and 64
    // for output 9. Two outputs below 12 differ by at most 77 at the same index, so no two blocks
    // share a byte there.
    for (int i = 0; i < 296; ++i)
        bytes[i] = quint8(7 * c + i + 1);
}

void TestOutputConfiguration::roleGain_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("gain");
    QTest::newRow("left subwoofer") << 22 << 360;
    QTest::newRow("right subwoofer") << 23 << 360;
    QTest::newRow("subwoofer") << 24 << 360;
    QTest::newRow("front low is not a subwoofer role") << 3 << 600;
    QTest::newRow("null") << 0 << 600;
    QTest::newRow("code above the table reads as null") << 40 << 600;
}

void TestOutputConfiguration::roleGain()
{
    QFETCH(int, role);
    QFETCH(int, gain);
    // Presetting the gain to 123 shows that applyRoleGain wrote the role's value rather than
    // leaving the old one.
    m_image.system().setRole(4, role);
    m_image.output(4).setChannelGain(123);
    OutputConfiguration(m_image).applyRoleGain(4);
    QCOMPARE(m_image.output(4).channelGain(), gain);
}

void TestOutputConfiguration::mixerRule_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("fed");
    // All sixteen mixer sources.
    const QList<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    QTest::newRow("rear centre tweeter, mode 0") << 21 << 0 << QList<int>{2, 3, 10, 11, 12, 13, 14, 15};
    QTest::newRow("rear centre tweeter, mode 1") << 21 << 1 << all;
    QTest::newRow("null, mode 0") << 0 << 0 << QList<int>{};
    QTest::newRow("null, mode 1") << 0 << 1 << QList<int>{};
    QTest::newRow("null, mode 2") << 0 << 2 << QList<int>{};
    QTest::newRow("front right tweeter, mode 0") << 7 << 0 << QList<int>{1, 9, 13, 15};
    QTest::newRow("front left tweeter, mode 1") << 1 << 1 << QList<int>{0, 2, 4, 6, 8, 10, 12, 14};
    QTest::newRow("rear left woofer, mode 0") << 30 << 0 << QList<int>{2, 10, 12, 14};
    QTest::newRow("left surround, mode 1") << 27 << 1 << QList<int>{0, 2, 4, 6, 8, 10, 12, 14};
    QTest::newRow("rear right midrange, mode 0") << 26 << 0 << QList<int>{3, 11, 13, 15};
    QTest::newRow("rear right tweeter, mode 1") << 16 << 1 << QList<int>{1, 3, 5, 7, 9, 11, 13, 15};
    QTest::newRow("subwoofer, mode 0") << 24 << 0 << QList<int>{0, 1, 8, 9, 12, 13, 14, 15};
    QTest::newRow("front centre midrange, mode 3") << 20 << 3 << all;
    QTest::newRow("rear centre midrange, mode 0") << 29 << 0 << QList<int>{2, 3, 10, 11, 12, 13, 14, 15};
}

void TestOutputConfiguration::mixerRule()
{
    QFETCH(int, role);
    QFETCH(int, mode);
    QFETCH(QList<int>, fed);
    m_image.system().setMixerInputMode(mode);
    m_image.system().setRole(6, role);
    // Every level starts at 55, so after the call each source must read exactly 100 if fed or 0 if
    // not, and a source the rule skipped would show up.
    for (int s = 0; s < 16; ++s)
        m_image.output(6).setMixerLevel(s, 55);
    const QByteArray before = block(6);

    OutputConfiguration(m_image).applyMixerRule(6);

    for (int s = 0; s < 16; ++s)
        QCOMPARE(m_image.output(6).mixerLevel(s), fed.contains(s) ? 100 : 0);
    // Nothing but the mixer levels changes.
    const QByteArray after = block(6);
    // Compares the bytes before MixerLevels and the bytes from MixerLevels+MixerSourceCount to the
    // end.
    QCOMPARE(after.left(out::MixerLevels), before.left(out::MixerLevels));
    QCOMPARE(after.mid(out::MixerLevels + out::MixerSourceCount),
             before.mid(out::MixerLevels + out::MixerSourceCount));
}

void TestOutputConfiguration::clearLinks()
{
    LinkTable& links = m_image.links();
    // Every output gets non-default group, delay group and link byte values, so each reset below
    // is visible.
    for (int c = 0; c < 12; ++c) {
        links.setGroup(c, 3);
        links.setDelayGroup(c, 2);
        m_image.output(c).setLinkByte(9);
    }
    links.setMusicGroup(4);

    OutputConfiguration(m_image).clearLinks();

    QCOMPARE(links.musicGroup(), 0);
    for (int c = 0; c < 12; ++c) {
        // After clearing, each output is its own group (group c for output c), with delay group 0
        // and link byte 0.
        QCOMPARE(links.group(c), c);
        QCOMPARE(links.delayGroup(c), 0);
        QCOMPARE(m_image.output(c).linkByte(), 0);
    }
}

void TestOutputConfiguration::copyChannel_data()
{
    QTest::addColumn<bool>("copyFlag");
    QTest::newRow("flag clear: channel-on, polarity, link byte too") << false;
    QTest::newRow("flag set: channel-on, polarity, link byte stay") << true;
}

void TestOutputConfiguration::copyChannel()
{
    QFETCH(bool, copyFlag);
    // Both blocks are marked so that source and target differ at every index, and each byte shows
    // which side it came from.
    mark(2);
    mark(9);
    const QByteArray source = block(2);
    const QByteArray target = block(9);

    OutputConfiguration(m_image).copyChannel(2, 9, copyFlag);

    const QByteArray after = block(9);
    QCOMPARE(block(2), source);
    for (int i = 0; i < 296; ++i) {
        // Always copied: bytes before ChannelOn, both ChannelGain bytes, EqMode, and the range
        // HighPassFrequency..LowPassSlope. Three more bytes are copied only when the flag is
        // clear. On failure, QVERIFY2 prints the index.
        const bool always = i < out::ChannelOn || i == out::ChannelGain || i == out::ChannelGain + 1 ||
                            i == out::EqMode || (i >= out::HighPassFrequency && i <= out::LowPassSlope);
        const bool unlessFlag = i == out::ChannelOn || i == out::Polarity || i == out::LinkByte;
        const bool copied = always || (unlessFlag && !copyFlag);
        QVERIFY2(after.at(i) == (copied ? source.at(i) : target.at(i)), qPrintable(QString::number(i)));
    }
}

void TestOutputConfiguration::chooseRole_data()
{
    QTest::addColumn<Roles>("assigned");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("paired"); // -1: no other output may change

    // In these rows the partner lands on the next output: 0 to 1, and 10 to 11. A second 7 already
    // present, a right-member role, a centre role, or output 11 with a left role gives no pairing.
    QTest::newRow("1 on output 0, no 7 anywhere") << Roles{} << 0 << 1 << 1;
    QTest::newRow("1 on output 0, output 1 already 7") << Roles{0, 7} << 0 << 1 << 1;
    QTest::newRow("1 on output 0, 7 once elsewhere") << Roles{0, 0, 0, 0, 0, 7} << 0 << 1 << 1;
    QTest::newRow("1 on output 0, 7 twice") << Roles{0, 7, 0, 0, 0, 7} << 0 << 1 << -1;
    QTest::newRow("right member 7 on output 4") << Roles{} << 4 << 7 << -1;
    QTest::newRow("centre role has no partner") << Roles{} << 3 << 19 << -1;
    QTest::newRow("left subwoofer on output 10") << Roles{} << 10 << 22 << 11;
    QTest::newRow("left role on output 11 pairs nothing") << Roles{} << 11 << 1 << -1;
    QTest::newRow("role on output 11 in the default map")
        << Roles{1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23} << 11 << 2 << -1;
}

void TestOutputConfiguration::chooseRole()
{
    QFETCH(Roles, assigned);
    QFETCH(int, channel);
    QFETCH(int, role);
    QFETCH(int, paired);

    setRoles(assigned);
    // Every output is marked, so any output other than the chosen one and its partner can be
    // checked byte for byte.
    for (int c = 0; c < 12; ++c)
        mark(c);
    // Mode 0 matches the mixerFeed(...,0) mask used for the partner's levels at the end.
    m_image.system().setMixerInputMode(0);
    QList<QByteArray> before;
    QList<int> rolesBefore;
    for (int c = 0; c < 12; ++c) {
        before << block(c);
        rolesBefore << m_image.system().role(c);
    }

    OutputConfiguration config(m_image);
    const OutputConfiguration::RoleChange change = config.chooseRole(channel, role);

    QCOMPARE(change.role, role);
    QCOMPARE(change.pairedChannel, paired);
    QCOMPARE(m_image.system().role(channel), role);
    const OutputBlock chosen = m_image.output(channel);
    // The chosen output takes the role table's high-pass and low-pass frequencies and the role's
    // default channel gain.
    QCOMPARE(chosen.highPassFrequency(), roles::role(role).highPass.frequency);
    QCOMPARE(chosen.lowPassFrequency(), roles::role(role).lowPass.frequency);
    QCOMPARE(chosen.channelGain(), roles::defaultChannelGain(role));

    for (int c = 0; c < 12; ++c) {
        if (c == channel || c == paired)
            continue;
        QCOMPARE(m_image.system().role(c), rolesBefore.at(c));
        QCOMPARE(block(c), before.at(c));
    }
    if (paired < 0)
        return;

    QCOMPARE(m_image.system().role(paired), roles::role(role).partner);
    const QByteArray source = block(channel);
    const QByteArray copy = block(paired);
    // The partner receives the chosen output's bytes up to HighPassFrequency, except the two Delay
    // bytes. For those, the expected value puts the partner's old delay back into the source copy
    // before comparing.
    QCOMPARE(
        copy.left(out::HighPassFrequency),
        source.left(out::HighPassFrequency).replace(out::Delay, 2, before.at(paired).mid(out::Delay, 2)));
    // The 8 bytes from HighPassFrequency are copied as well.
    QCOMPARE(copy.mid(out::HighPassFrequency, 8), source.mid(out::HighPassFrequency, 8));
    // The phase angle and the lock record stay.
    QCOMPARE(copy.mid(out::PhaseAngle), before.at(paired).mid(out::PhaseAngle));
    // Bit s of the partner role's mode-0 mask decides whether source s reads 100 or 0.
    const quint16 feed = roles::mixerFeed(roles::role(role).partner, 0);
    for (int s = 0; s < 16; ++s)
        QCOMPARE(m_image.output(paired).mixerLevel(s), (feed & (1u << s)) ? 100 : 0);
}

void TestOutputConfiguration::chooseRoleDissolvesDelayGroups()
{
    // Outputs 0–5 start in delay group 1, and outputs 6–11 in delay group 2.
    for (int c = 0; c < 12; ++c)
        m_image.links().setDelayGroup(c, c < 6 ? 1 : 2);
    // After role 24 is set on output 11, the nested loop requires that no two outputs share a
    // delay group. Output 3 is checked to end at 103.
    OutputConfiguration(m_image).chooseRole(11, 24);
    for (int c = 0; c < 12; ++c)
        for (int k = 0; k < 12; ++k)
            QVERIFY(c == k || m_image.links().delayGroup(c) != m_image.links().delayGroup(k));
    QCOMPARE(m_image.links().delayGroup(3), 103);
}

void TestOutputConfiguration::chooseRoleOutOfTable()
{
    // Code 77 lies outside the role table, so it is stored and returned as role 0, and output 5
    // gets a high-pass frequency of 20.
    const OutputConfiguration::RoleChange change = OutputConfiguration(m_image).chooseRole(5, 77);
    QCOMPARE(change.role, 0);
    QCOMPARE(m_image.system().role(5), 0);
    QCOMPARE(m_image.output(5).highPassFrequency(), 20);
}

void TestOutputConfiguration::pairList_data()
{
    QTest::addColumn<Roles>("roles");
    QTest::addColumn<Pairs>("pairs");

    // Each pair reads (output with the left role, output with the right role). For example, roles
    // 8 at output 2 and 2 at output 5 give {5, 2}.
    QTest::newRow("two pairs, second ordered") << Roles{1, 7, 8, 0, 0, 2} << Pairs{{0, 1}, {5, 2}};
    QTest::newRow("right member first") << Roles{7, 0, 0, 0, 0, 1} << Pairs{{5, 0}};
    QTest::newRow("default map") << Roles{1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23}
                                 << Pairs{{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}};
    QTest::newRow("no partners") << Roles{1, 8, 19, 24} << Pairs{};
    // Eleven left roles against one 7 yield only the first six pairs, each with output 11.
    QTest::newRow("at most six") << Roles{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 7}
                                 << Pairs{{0, 11}, {1, 11}, {2, 11}, {3, 11}, {4, 11}, {5, 11}};
}

void TestOutputConfiguration::pairList()
{
    QFETCH(Roles, roles);
    QFETCH(Pairs, pairs);
    setRoles(roles);
    const OutputConfiguration::PairList list = OutputConfiguration(m_image).buildPairList();
    Pairs found;
    // Only entries marked inUse count as found pairs.
    for (const auto& entry : list)
        if (entry.inUse)
            found << qMakePair(entry.left, entry.right);
    QCOMPARE(found, pairs);
}

void TestOutputConfiguration::linkable_data()
{
    QTest::addColumn<Roles>("roles");
    QTest::addColumn<bool>("linkable");
    QTest::newRow("all empty") << Roles{} << false;
    QTest::newRow("centre roles only") << Roles{19, 20, 21, 24, 29} << false;
    QTest::newRow("members of different pairs") << Roles{1, 8, 3, 10} << false;
    // Role 28 at output 3 and role 27 at output 11 make one pair, and the distance between them
    // does not matter.
    QTest::newRow("one pair far apart") << Roles{0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 27} << true;
}

void TestOutputConfiguration::linkable()
{
    QFETCH(Roles, roles);
    QFETCH(bool, linkable);
    setRoles(roles);
    OutputConfiguration config(m_image);
    QCOMPARE(config.linkable(), linkable);
    // An unlinkable map refuses the toggle and leaves both the map lock and the link flag clear.
    if (!linkable) {
        QCOMPARE(config.toggleLeftRightLink(), OutputConfiguration::LinkRequest::NotLinkable);
        QVERIFY(!config.mapLocked());
        QVERIFY(!config.leftRightLinked());
    }
}

void TestOutputConfiguration::leftRightLink_data()
{
    QTest::addColumn<OutputConfiguration::LinkDirection>("direction");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::newRow("left to right: output 0 follows output 5")
        << OutputConfiguration::LinkDirection::LeftToRight << 5 << 0;
    QTest::newRow("right to left: output 5 follows output 0")
        << OutputConfiguration::LinkDirection::RightToLeft << 0 << 5;
}

void TestOutputConfiguration::leftRightLink()
{
    QFETCH(OutputConfiguration::LinkDirection, direction);
    QFETCH(int, source);
    QFETCH(int, target);
    // The right member sits at output 0 and the left member at output 5, so the only pair is (5,
    // 0) whatever the direction.
    setRoles({7, 0, 0, 0, 0, 1});
    mark(0);
    mark(5);
    const QByteArray targetBefore = block(target);

    OutputConfiguration config(m_image);
    QCOMPARE(config.toggleLeftRightLink(), OutputConfiguration::LinkRequest::AskDirection);
    // Returns 1 here, for the single pair; the initialised map below returns 6.
    QCOMPARE(config.applyLeftRightLink(direction), 1);

    QCOMPARE(config.pairList()[0].left, 5);
    QCOMPARE(config.pairList()[0].right, 0);
    // The target joins the source's group, so its group number becomes the source's output number.
    QVERIFY(m_image.links().linked(source, target));
    QCOMPARE(m_image.links().group(target), source);
    QCOMPARE(m_image.output(target).bandGain(7), m_image.output(source).bandGain(7));
    QCOMPARE(m_image.output(target).channelGain(), m_image.output(source).channelGain());
    // The copy flag keeps channel-on, polarity and the link byte, and delay is never copied.
    const QByteArray after = block(target);
    QCOMPARE(after.mid(out::ChannelOn, 2), targetBefore.mid(out::ChannelOn, 2));
    QCOMPARE(after.mid(out::Delay, 2), targetBefore.mid(out::Delay, 2));
    QCOMPARE(after.at(out::LinkByte), targetBefore.at(out::LinkByte));
    // Linking also locks the output map.
    QVERIFY(config.mapLocked());
    QVERIFY(config.leftRightLinked());
}

void TestOutputConfiguration::toggleLeftRightLink()
{
    OutputConfiguration config(m_image);
    // The initialised image already holds six pairs, so one link covers all of them, including 10
    // with 11.
    QCOMPARE(config.toggleLeftRightLink(), OutputConfiguration::LinkRequest::AskDirection);
    QCOMPARE(config.applyLeftRightLink(OutputConfiguration::LinkDirection::LeftToRight), 6);
    QVERIFY(m_image.links().linked(10, 11));

    // A second toggle unlinks: the link flag and the map lock clear, and every output returns to
    // its own group.
    QCOMPARE(config.toggleLeftRightLink(), OutputConfiguration::LinkRequest::Unlinked);
    QVERIFY(!config.leftRightLinked());
    QVERIFY(!config.mapLocked());
    for (int c = 0; c < 12; ++c)
        QCOMPARE(m_image.links().group(c), c);
}

void TestOutputConfiguration::resetOutputMap_data()
{
    QTest::addColumn<OutputConfiguration::MapReset>("choice");
    QTest::addColumn<int>("masterGain");
    QTest::addColumn<int>("masterGainAfter");
    QTest::addColumn<bool>("lowered");
    QTest::addColumn<Roles>("rolesAfter");

    const Roles defaults = {1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23};
    const Roles empty = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Roles mixed = {5, 0, 21, 0, 0, 0, 24, 0, 0, 0, 0, 0};
    using R = OutputConfiguration::MapReset;
    // A reset caps a master gain above 10 at 10 and reports the lowering; gains of 8 and 10 stay
    // as they are.
    QTest::newRow("confirm, gain 27 capped") << R::Confirm << 27 << 10 << true << defaults;
    QTest::newRow("confirm, gain 8 stays") << R::Confirm << 8 << 8 << false << defaults;
    QTest::newRow("confirm, gain 10 stays") << R::Confirm << 10 << 10 << false << defaults;
    QTest::newRow("clear, gain 27 capped") << R::Clear << 27 << 10 << true << empty;
    QTest::newRow("cancel changes nothing") << R::Cancel << 27 << 27 << false << mixed;
}

void TestOutputConfiguration::resetOutputMap()
{
    QFETCH(OutputConfiguration::MapReset, choice);
    QFETCH(int, masterGain);
    QFETCH(int, masterGainAfter);
    QFETCH(bool, lowered);
    QFETCH(Roles, rolesAfter);

    // Roles, gain 111, mixer level 33 and high-pass 99 all differ from what a reset writes. Mode 1
    // matches the mixerFeed(role, 1) check below.
    setRoles({5, 0, 21, 0, 0, 0, 24, 0, 0, 0, 0, 0});
    m_image.system().setMasterGain(masterGain);
    m_image.system().setMixerInputMode(1);
    for (int c = 0; c < 12; ++c) {
        m_image.output(c).setChannelGain(111);
        m_image.output(c).setMixerLevel(0, 33);
        m_image.output(c).setHighPassFrequency(99);
    }
    OutputConfiguration config(m_image);
    // With the map locked and output 3 moved into group 0, the test can show that an applied reset
    // unlocks the map and regroups output 3 to itself.
    config.setMapLocked(true);
    m_image.links().setGroup(3, 0);

    const OutputConfiguration::MapResetResult result = config.resetOutputMap(choice);

    QCOMPARE(result.applied, choice != OutputConfiguration::MapReset::Cancel);
    QCOMPARE(result.masterGainLowered, lowered);
    QCOMPARE(m_image.system().masterGain(), masterGainAfter);
    for (int c = 0; c < 12; ++c) {
        const int role = rolesAfter.at(c);
        QCOMPARE(m_image.system().role(c), role);
        const OutputBlock block = m_image.output(c);
        // After a cancel, only the untouched gain of 111 is checked for each output.
        if (!result.applied) {
            QCOMPARE(block.channelGain(), 111);
            continue;
        }
        // After an applied reset, each output holds its new role's default gain, high-pass
        // frequency and mode-1 mixer feed.
        QCOMPARE(block.channelGain(), roles::defaultChannelGain(role));
        QCOMPARE(block.highPassFrequency(), roles::role(role).highPass.frequency);
        const quint16 feed = roles::mixerFeed(role, 1);
        for (int s = 0; s < 16; ++s)
            QCOMPARE(block.mixerLevel(s), (feed & (1u << s)) ? 100 : 0);
    }
    QCOMPARE(config.mapLocked(), !result.applied);
    QCOMPARE(m_image.links().group(3), result.applied ? 3 : 0);
}

void TestOutputConfiguration::lockRequest()
{
    OutputConfiguration config(m_image);
    // With the initialised roles, lockRequest asks to lock; once locked, it asks to unlock.
    // setMapLocked is stored in pageState().outputMapLocked.
    QCOMPARE(config.lockRequest(), OutputConfiguration::LockRequest::AskLock);
    config.setMapLocked(true);
    QVERIFY(m_image.pageState().outputMapLocked);
    QCOMPARE(config.lockRequest(), OutputConfiguration::LockRequest::AskUnlock);
    // resetEqPageState clears the map lock.
    config.resetEqPageState();
    QVERIFY(!config.mapLocked());

    setRoles({});
    QCOMPARE(config.lockRequest(), OutputConfiguration::LockRequest::AllEmpty);
    // A role code outside the table counts as empty, so the map still reads as all empty.
    setRoles({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40}); // out of the table: still empty
    QCOMPARE(config.lockRequest(), OutputConfiguration::LockRequest::AllEmpty);
}

QTEST_GUILESS_MAIN(TestOutputConfiguration)
#include "test_outputconfiguration.moc"
