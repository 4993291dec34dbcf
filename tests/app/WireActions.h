#pragma once

// What the rows of the window-to-wire table share: an action on the main
// window and the ways a user gives one.
#include "NumSpin.h"
#include "Page.h"
#include "QMsgBox.h"
#include "TunerFixture.h"
#include "WireFrame.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>

#include <functional>

namespace tunertest {

using Action = std::function<void(TunerFixture&)>;

inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Brings page `id` up, as its navigation button does, and returns it.
template <typename PageType> PageType* showPage(TunerFixture& tuner, PageId id)
{
    tuner.window->showPage(id);
    return static_cast<PageType*>(tuner.window->page(id));
}

// Typed text is taken when the box loses the focus.
inline void typeInto(NumSpin* box, const QString& text)
{
    box->setFocus();
    QLineEdit* edit = box->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Enter);
    box->clearFocus();
}

// A screen reader's way to click a checkable button: its accessible toggle.
// The click follows from the event loop.
inline void toggleAccessibly(QAbstractButton* button)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    QVERIFY(iface && iface->actionInterface());
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(clicked.wait());
}

// An edit of the sound (EQ bands, crossovers, phase) makes the current
// program "Custom": system id 0 with its 16-byte name.
inline QByteArray customName()
{
    return wireFrame(0xA1, 0, 9, 0, 0, QByteArray("Custom").leftJustified(16, '\0'));
}

// The reads of connecting: the system items (sources, master, roles, current
// preset, boot settings, device information), the seven group names and the
// twelve output blocks (data id 0x77: the whole block).
inline QByteArrayList connectTimeReads()
{
    QByteArrayList reads;
    const QByteArray none(8, '\0');
    for (int id : {0x02, 0x05, 0x06, 0x07, 0x34, 0x08, 0x12})
        reads << wireFrame(0xA2, 0, 9, id, 0, none);
    for (int group = 0; group < 7; ++group)
        reads << wireFrame(0xA2, group, 9, 0, 0, none);
    for (int channel = 0; channel < 12; ++channel)
        reads << wireFrame(0xA2, 0, 4, channel, 0x77, none);
    return reads;
}

// The version read that opens every connection, then the reads of connecting.
inline QByteArrayList reconnectFrames()
{
    return QByteArrayList{wireFrame(0xA2, 0, 9, 0x04, 0, QByteArray(8, '\0'))} + connectTimeReads();
}

// The cable pulled and plugged in again; returns once the pages show what the
// reads of connecting brought.
inline void replug(TunerFixture& tuner)
{
    QMsgBox::setNextAnswer(QMsgBox::Next); // the notice that the link was lost
    tuner.transport.unplug();
    QVERIFY(waitUntil([&] { return !tuner.window->isConnected(); }, 5000));
    tuner.transport.plugIn();
    QVERIFY(waitUntil([&] { return !tuner.window->presetNameLabel()->text().isEmpty(); }, 5000));
}

} // namespace tunertest

Q_DECLARE_METATYPE(tunertest::Action)
