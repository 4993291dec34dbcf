#pragma once

#include "MainWindowRef.h"

#include <QVector>

// Records what a page asks of the main window.
class FakeWindow : public vqd::MainWindowRef
{
public:
    bool connected = false;
    QVector<int> holdOffs;
    int refreshes = 0;
    int nameRefreshes = 0;

    bool isConnected() const override { return connected; }
    bool englishInterface() const override { return false; }
    void holdOffMirroring(int ms) override { holdOffs.append(ms); }
    void resetEqPage() override {}
    void refreshPages(bool) override { ++refreshes; }
    void refreshPresetName() override { ++nameRefreshes; }
};
