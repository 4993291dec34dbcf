/*
 * Checks the three factory presets: that the files committed under resources equal what
 * FactoryPresets generates and what is compiled in, that reading one back through PresetDocument
 * gives the expected roles, gains, crossovers and mixer feeds, and how SystemPresetLoader loads a
 * preset into the image. init runs before each test. It gives a freshly initialised image, cleared
 * pending operations, a new FakeHost and RecordingSink, and a documents folder path that no
 * earlier test has used and that nothing has created yet. The loader reports through the sink and
 * the host, and the tests compare what those recorded.
 */
#include "PresetFixtures.h"

#include "FactoryPresets.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "PresetHost.h"
#include "PresetNames.h"
#include "SpeakerRoles.h"
#include "SystemPresetLoader.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vqd;
using namespace fixtures;

class TestFactoryPresets : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void committedFilesAreWhatTheGeneratorWrites_data();
    void committedFilesAreWhatTheGeneratorWrites();
    void tunings_data();
    void tunings();
    void customIsTheInitialisedImage();
    void loadCopiesTheResourceAndSendsTheWholeMachine_data();
    void loadCopiesTheResourceAndSendsTheWholeMachine();
    void loadPrefersTheUsersFile();
    void notConnected();
    void damagedUserFile();
    void documentsFolderUnusable();

private:
    SystemPresetLoader* loader();

    QTemporaryDir m_dir;
    QString m_documents;
    ParameterImage m_image;
    PendingOperations m_pending;
    FakeHost m_host;
    RecordingSink m_sink;
    std::unique_ptr<SystemPresetLoader> m_loader;
};

void TestFactoryPresets::init()
{
    m_image.initialise();
    m_pending.clear();
    m_host = FakeHost();
    m_sink.notices.clear();
    // The counter lives across calls, so each test gets a new folder name, Documents1 for the
    // first and Documents2 for the next. No copy written by an earlier load is then found as the
    // user's own file.
    static int run = 0;
    m_documents = m_dir.filePath(QString("Documents%1").arg(++run));
    // The loader is made anew for each test, after the host and sink it is given have been reset.
    m_loader.reset(new SystemPresetLoader(m_image, m_pending, m_host, &m_sink));
    m_loader->setDocumentsFolder(m_documents);
}

void TestFactoryPresets::committedFilesAreWhatTheGeneratorWrites_data()
{
    QTest::addColumn<int>("type");
    QTest::addRow("custom") << 0;
    QTest::addRow("two-way") << 1;
    QTest::addRow("three-way") << 2;
}

void TestFactoryPresets::committedFilesAreWhatTheGeneratorWrites()
{
    QFETCH(int, type);
    const QByteArray generated = FactoryPresets::fileBytes(type);
    const QString committed =
        QString(VQD_SOURCE_DIR "/resources/Theme/Default/") + FactoryPresets::resourceFileName(type);
    // The file on disk, the generator's bytes and the compiled-in copy must all be equal. The
    // message says how to bring the committed file back in line.
    QVERIFY2(readBytes(committed) == generated,
             "regenerate with: vqd-tool preset factory resources/Theme/Default");
    QCOMPARE(FactoryPresets::compiledIn(type), generated);
    // The preset table must name the same file under the Qt resource prefix.
    QCOMPARE(QString(PresetNames::systemPreset(type)->resource),
             QString(":/Theme/Default/") + FactoryPresets::resourceFileName(type));
}

void TestFactoryPresets::tunings_data()
{
    using Roles = QList<int>;
    QTest::addColumn<int>("type");
    QTest::addColumn<Roles>("roles");
    QTest::addColumn<QString>("name");
    // There are twelve roles, one per output channel in order. Role 0 is the one diff shows as
    // Null.
    QTest::addRow("custom") << 0 << Roles{1, 7, 2, 8, 3, 9, 13, 16, 14, 17, 22, 23} << "自定义1";
    // Tweeter and mid-woofer per side, rear full-range, left and right subwoofer.
    QTest::addRow("two-way") << 1 << Roles{1, 7, 5, 11, 15, 18, 22, 23, 0, 0, 0, 0} << "两分频音质";
    // Tweeter, midrange and woofer per side, left and right subwoofer.
    QTest::addRow("three-way") << 2 << Roles{1, 7, 2, 8, 3, 9, 22, 23, 0, 0, 0, 0} << "至尊系统";
}

void TestFactoryPresets::tunings()
{
    const ImageLock lock(m_image);
    QFETCH(int, type);
    QFETCH(QList<int>, roles);
    QFETCH(QString, name);

    // Read back through the reader, as the tuner reads them.
    const QString file = m_dir.filePath("factory.jsah");
    // The compiled-in bytes are read as a whole-machine file over an image scribbled with seed 6.
    // Every field the file carries must therefore be overwritten for the checks below to pass.
    QVERIFY(writeBytes(file, FactoryPresets::compiledIn(type)));
    scribble(m_image, 6);
    m_image.system().setMixerInputMode(2);
    QVERIFY(PresetDocument(m_image, &m_sink).read(file, false));
    QVERIFY(m_sink.notices.isEmpty());

    QCOMPARE(m_image.groupName(0), name);
    QCOMPARE(m_image.system().currentPreset(), 0);
    QCOMPARE(m_image.system().mixerInputMode(), 2); // byte 43 is not in the file: left as it was
    for (int c = 0; c < 12; ++c) {
        const int role = roles[c];
        QCOMPARE(m_image.system().role(c), role);
        const OutputBlock o = m_image.output(c);
        const roles::Role& r = roles::role(role);
        // Subwoofer roles start at channel gain 360 and all others at 600. 600 is 0 dB here and is
        // also every band's starting gain.
        QCOMPARE(o.channelGain(), roles::isSubwoofer(role) ? 360 : 600);
        QCOMPARE(o.highPassFrequency(), r.highPass.frequency);
        QCOMPARE(o.highPassSlope(), r.highPass.slope);
        QCOMPARE(o.lowPassFrequency(), r.lowPass.frequency);
        QCOMPARE(o.lowPassType(), r.lowPass.type);
        // mixerFeed gives a 16-bit mask of the inputs the role takes. Each set bit must be level
        // 100 and each clear bit 0, so a mask of 0b101 means inputs 0 and 2 at 100 and the rest at
        // 0.
        const quint16 feed = roles::mixerFeed(role, 0);
        for (int s = 0; s < 16; ++s)
            QCOMPARE(o.mixerLevel(s), (feed >> s) & 1 ? 100 : 0);
        for (int b = 0; b < out::BandCount; ++b)
            QCOMPARE(o.bandGain(b), 600);
        QCOMPARE(o.delay(), 0);
        QVERIFY(o.channelOn());
        QVERIFY(!o.inverted());
    }
    // Groups 1 to 6 get 16 zero bytes at the start. From byte 296 up to byte 3960 they match group
    // 0, so every group carries the factory tuning.
    for (int g = 1; g < 7; ++g) {
        QCOMPARE(area(m_image.groupBytes(lock, g), 16), QByteArray(16, '\0'));
        QCOMPARE(area(m_image.groupBytes(lock, g) + 296, 3664),
                 area(m_image.groupBytes(lock, 0) + 296, 3664));
    }
}

void TestFactoryPresets::customIsTheInitialisedImage()
{
    ParameterImage fresh;
    fresh.initialise();
    ParameterImage custom;
    // Building the custom preset must give the same first 96 system bytes, and the same group 0
    // bytes from byte 16 on, as initialise(). The leading 16 bytes, where tunings finds the group
    // name, are left out.
    FactoryPresets::buildImage(PresetNames::CustomSystem, custom);
    const ImageLock customLock(custom);
    const ImageLock freshLock(fresh);
    QCOMPARE(area(custom.systemBytes(customLock), 96), area(fresh.systemBytes(freshLock), 96));
    QCOMPARE(area(custom.groupBytes(customLock, 0) + 16, 3960 - 16),
             area(fresh.groupBytes(freshLock, 0) + 16, 3960 - 16));
}

void TestFactoryPresets::loadCopiesTheResourceAndSendsTheWholeMachine_data()
{
    // Uses the same three preset types as the generator test.
    committedFilesAreWhatTheGeneratorWrites_data();
}

void TestFactoryPresets::loadCopiesTheResourceAndSendsTheWholeMachine()
{
    QFETCH(int, type);
    // Each of these two signals must fire exactly once per successful load.
    QSignalSpy renamed(m_loader.get(), &SystemPresetLoader::updateEffName);
    QSignalSpy markedCustom(&m_image, &ParameterImage::nameSendRequested);

    // A successful load copies the compiled-in file into the documents folder under the preset's
    // name and loads it. It sets both the transfer hold and the whole-machine download flag. The
    // host sees two 800 ms hold-offs, one EQ page reset and one refresh with afterFileLoad false.
    QVERIFY(m_loader->loadSystemPreset(type));
    const QString copy = PresetNames::systemPresetPath(type, m_documents);
    QCOMPARE(readBytes(copy), FactoryPresets::compiledIn(type));
    QCOMPARE(m_image.system().role(2), FactoryPresets::roles(type)[2]);
    QCOMPARE(m_image.groupName(0), QString::fromUtf8(PresetNames::systemPreset(type)->group0Name));
    QVERIFY(m_pending.presetTransferHold);
    QVERIFY(m_pending.wholeMachineDownload);
    QCOMPARE(m_host.holdOffs, QList<int>({800, 800}));
    QCOMPARE(m_host.eqResets, 1);
    QCOMPARE(m_host.refreshes, QList<bool>{false});
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(markedCustom.count(), 1);
    QVERIFY(m_sink.notices.isEmpty());
}

void TestFactoryPresets::loadPrefersTheUsersFile()
{
    // An installer's own tuning under the factory name is loaded and kept.
    ParameterImage own;
    // A two-way image, with output 4's delay changed to 123, is written where the loader looks
    // first. The load must take that delay and leave the file byte for byte as it was.
    FactoryPresets::buildImage(PresetNames::TwoWaySystem, own);
    own.output(4).setDelay(123);
    QDir().mkpath(m_documents);
    const QString path = PresetNames::systemPresetPath(PresetNames::TwoWaySystem, m_documents);
    QVERIFY(PresetDocument(own).write(path, false));
    const QByteArray before = readBytes(path);

    QVERIFY(m_loader->loadSystemPreset(PresetNames::TwoWaySystem));
    QCOMPARE(m_image.output(4).delay(), 123);
    QCOMPARE(readBytes(path), before);
}

void TestFactoryPresets::notConnected()
{
    m_host.connected = false;
    // The snapshot covers every byte a file can change, so equality shows that the refused load
    // touched none of them.
    const QByteArray before = snapshot(m_image);
    QVERIFY(!m_loader->loadSystemPreset(PresetNames::ThreeWaySystem));
    // The notice is a tip with notice buttons that closes itself after 2200 ms.
    QCOMPARE(m_sink.texts(), QStringList{"未连接设备"});
    QCOMPARE(m_sink.notices[0].type, msgbox::Tip);
    QCOMPARE(m_sink.notices[0].buttonLayout, msgbox::Notice);
    QCOMPARE(m_sink.notices[0].closeAfterMs, 2200);
    QCOMPARE(snapshot(m_image), before);
    // The load is refused before any copy is made, so the documents folder is not even created.
    QVERIFY(!QDir(m_documents).exists());
    QVERIFY(!m_pending.presetTransferHold && !m_pending.wholeMachineDownload);
    QVERIFY(m_host.holdOffs.isEmpty());
}

void TestFactoryPresets::damagedUserFile()
{
    QDir().mkpath(m_documents);
    // Unreadable bytes sit under the custom preset's name, so the loader reads them instead of the
    // factory copy and fails.
    QVERIFY(writeBytes(PresetNames::systemPresetPath(PresetNames::CustomSystem, m_documents), "garbage"));
    m_image.output(0).setDelay(55);
    QVERIFY(!m_loader->loadSystemPreset(PresetNames::CustomSystem));
    QVERIFY(!m_pending.presetTransferHold);
    QVERIFY(!m_pending.wholeMachineDownload);
    QCOMPARE(m_image.output(0).delay(), 55);
    // The load had started: the program was already marked as custom.
    QCOMPARE(m_image.groupName(0), QString("Custom"));
    // Only the first of the two 800 ms hold-offs that a full load asks for is recorded.
    QCOMPARE(m_host.holdOffs, QList<int>{800});
}

void TestFactoryPresets::documentsFolderUnusable()
{
    // A plain file stands where the documents folder would be, so no copy can be made. The load
    // must fail before the image, the pending flags or the EQ page are touched.
    QVERIFY(writeBytes(m_documents, "a file where the folder should be"));
    const QByteArray before = snapshot(m_image);
    QVERIFY(!m_loader->loadSystemPreset(PresetNames::TwoWaySystem));
    QCOMPARE(snapshot(m_image), before);
    QVERIFY(!m_pending.presetTransferHold);
    QCOMPARE(m_host.eqResets, 0);
}

QTEST_GUILESS_MAIN(TestFactoryPresets)
#include "test_factorypresets.moc"
