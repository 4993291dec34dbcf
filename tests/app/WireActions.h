#pragma once

// What the rows of the window-to-wire table share: an action on the main
// window and the ways a user gives one.
#include "NumSpin.h"
#include "Page.h"
#include "TunerFixture.h"
#include "WireFrame.h"

#include <QLineEdit>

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

// An edit of the sound (EQ bands, crossovers, phase) makes the current
// program "Custom": system id 0 with its 16-byte name.
inline QByteArray customName()
{
    return wireFrame(0xA1, 0, 9, 0, 0, QByteArray("Custom").leftJustified(16, '\0'));
}

} // namespace tunertest

Q_DECLARE_METATYPE(tunertest::Action)
