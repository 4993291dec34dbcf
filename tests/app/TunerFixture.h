#pragma once

#include "EventWait.h"
#include "LinkState.h"
#include "LoopbackTransport.h"
#include "OutputLinkStore.h"
#include "ParameterImage.h"
#include "PendingOperations.h"
#include "TMK360.h"
#include "WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

// The tuner's main window on a simulated processor in the same process, with
// the request frames the processor takes: the set-up shared by the window
// tests, the window-to-wire table and the page tests.
namespace tunertest {

using namespace vqd;

// The device claim and the preset folder live in the settings store; each test program keeps its own.
inline void isolateSettings()
{
    static QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    // Snapshots go to the user's data folder: a test keeps its own.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    QSettings(QString::fromLatin1(LinkState::SettingsOrganisation),
              QString::fromLatin1(LinkState::SettingsApplication))
        .clear();
}

// The idle poll's request: a read of system id 3.
inline bool isStatusRead(const QByteArray& frame)
{
    return frame.size() > 9 && quint8(frame[4]) == 0xA2 && frame[7] == 9 && frame[8] == 3;
}

// Opens the menu behind `button` with a click and clicks its entry `actionName`.
inline bool clickMenuEntry(QWidget* button, QMenu* menu, const char* actionName)
{
    QTest::mouseClick(button, Qt::LeftButton);
    if (!QTest::qWaitForWindowExposed(menu))
        return false;
    QAction* action = menu->findChild<QAction*>(QLatin1String(actionName));
    // An entry another object owns (the window's undo and redo) is only listed.
    for (QAction* listed : menu->actions())
        if (!action && listed->objectName() == QLatin1String(actionName))
            action = listed;
    if (!action || !action->isEnabled())
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return true;
}

class TunerFixture
{
public:
    ParameterImage image;
    PendingOperations pending;
    LoopbackTransport transport;
    std::unique_ptr<TMK360> window;

    TunerFixture()
    {
        // Every fixture's processor has the same serial number: links an
        // earlier test left for it would come back on connecting.
        OutputLinkStore::forgetAll();
        image.initialise();
        createWindow();
        // The fixture keeps its own log under a standard mutex: the processor's
        // own lock is invisible to ThreadSanitizer.
        sim().setRequestHook([this](const QByteArray& frame) {
            std::lock_guard<std::mutex> lock(m_logLock);
            m_log.append(QByteArray(frame.constData(), frame.size()));
            ++m_count;
        });
    }
    ~TunerFixture() { window->SLOT_USB_UnLink(false); }

    SimProcessor& sim() { return transport.processor(); }
    LinkController& link() { return window->link(); }

    // As after the tuner was closed and started again: a new window on a
    // newly started image, with the same processor and settings.
    void restartWindow()
    {
        window->SLOT_USB_UnLink(false);
        window.reset();
        pending.clear();
        image.initialise();
        image.links().clear();
        createWindow();
    }

    // Connects and waits until the pages show what was read.
    bool connect()
    {
        window->SLOT_AutoConnectUSB();
        return waitUntil([this] { return !window->presetNameLabel()->text().isEmpty(); }, 5000);
    }

    // Shows the window as the active one, as the keyboard and wheel handling expect.
    bool showActive()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        return QTest::qWaitForWindowActive(window.get());
    }

    QVector<QByteArray> requestLog() const
    {
        std::lock_guard<std::mutex> lock(m_logLock);
        // A copy with its own storage: a shared one would race with the link
        // thread's next append, as Qt reads the share count unordered.
        return QVector<QByteArray>(m_log.cbegin(), m_log.cend());
    }
    void clearLog()
    {
        std::lock_guard<std::mutex> lock(m_logLock);
        m_log.clear();
    }
    QVector<QByteArray> requestsBesidesStatus() const
    {
        QVector<QByteArray> frames;
        for (const QByteArray& f : requestLog())
            if (!isStatusRead(f))
                frames.append(f);
        return frames;
    }

    // Waits until the link is idle: nothing differs between the working and
    // the shadow copy, nothing is pending, and the processor has taken two
    // status reads in a row after that. A poll may have copied a record to the
    // shadow copy before its request reached the queue, so idle counts only
    // when it still holds two requests later.
    bool waitIdle(int timeoutMs = 10000)
    {
        return waitUntilSettled([this] { return idle(); }, [this] { return requestCount(); }, timeoutMs);
    }

private:
    // The one place the window is built.
    void createWindow()
    {
        window = std::make_unique<TMK360>(image, pending, transport);
        qApp->installEventFilter(window.get());
    }

    int requestCount() const
    {
        std::lock_guard<std::mutex> lock(m_logLock);
        return m_count;
    }

    bool idle()
    {
        const QVector<QByteArray> log = requestLog();
        return log.size() >= 2 && isStatusRead(log.last()) && isStatusRead(log.at(log.size() - 2)) &&
               !pending.nameSend && !pending.programModified && !pending.presetTransferHold &&
               !pending.singlePresetDownload && !pending.wholeMachineDownload && !pending.factoryReset &&
               imageSettled();
    }

    bool imageSettled() const
    {
        const ImageLock lock(image);
        const auto same = [](const quint8* a, const quint8* b, int n) { return std::memcmp(a, b, n) == 0; };
        return same(image.systemBytes(lock, ParameterImage::Copy::Working),
                    image.systemBytes(lock, ParameterImage::Copy::Shadow), 48) &&
               same(image.groupBytes(lock, 0, ParameterImage::Copy::Working) + layout::MusicBlockOffset,
                    image.groupBytes(lock, 0, ParameterImage::Copy::Shadow) + layout::MusicBlockOffset,
                    layout::GroupSize - layout::MusicBlockOffset);
    }

    mutable std::mutex m_logLock;
    QVector<QByteArray> m_log;
    int m_count = 0;
};

} // namespace tunertest
