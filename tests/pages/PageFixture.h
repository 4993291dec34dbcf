#pragma once

#include "DataLock.h"
#include "FakeWindow.h"
#include "LinkController.h"
#include "LoopbackTransport.h"
#include "OutputSelection.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "PendingOperations.h"

#include <QTest>

// Everything a page is built with, without the main window: the image, a
// simulated processor behind the link, the shared channel selection, the
// data lock and a recording window.
struct PageFixture
{
    vqd::ParameterImage image;
    vqd::PendingOperations pending;
    vqd::LoopbackTransport transport;
    vqd::LinkController link{image, pending, transport};
    vqd::OutputSelection selection{image};
    vqd::DataLock dataLock{image};
    FakeWindow window;
    vqd::PageContext context{image, pending, link.view(), selection, dataLock, window};

    PageFixture() { image.initialise(); }
    ~PageFixture() { link.SLOT_USB_UnLink(false); }

    // Connects and waits for the connect-time reads to finish.
    bool connect()
    {
        bool read = false;
        const QMetaObject::Connection done =
            QObject::connect(&link.view(), &vqd::LinkView::allDataRead, [&read] { read = true; });
        link.SLOT_AutoConnectUSB();
        const bool ok = QTest::qWaitFor([&read] { return read; });
        QObject::disconnect(done);
        window.connected = ok;
        return ok;
    }
};
