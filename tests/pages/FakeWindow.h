#pragma once

#include "MainWindowRef.h"

#include <QStringList>
#include <QVector>

// File dialogs answered by the test: the next open dialog returns `nextOpen`.
class FakeFileDialogs : public vqd::PresetFileDialogs
{
public:
    QString nextOpen;
    QString nextSave;
    QString openFileName(const QString&, const QString&, const QString&) override { return nextOpen; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return nextSave; }
};

// Records what a page asks of the main window.
class FakeWindow : public vqd::MainWindowRef
{
public:
    FakeFileDialogs dialogs;
    bool connected = false;
    QVector<int> holdOffs;
    int refreshes = 0;
    int nameRefreshes = 0;
    // What a whole-machine load asked, and the answer it gets.
    QStringList wholeMachineQuestions;
    bool replaceWholeMachineAnswer = true;

    bool isConnected() const override { return connected; }
    bool englishInterface() const override { return false; }
    void holdOffMirroring(int ms) override { holdOffs.append(ms); }
    void resetEqPage() override {}
    void refreshPages(bool) override { ++refreshes; }
    void refreshPresetName() override { ++nameRefreshes; }
    vqd::PresetFileDialogs& fileDialogs() override { return dialogs; }
    bool replaceWholeMachine(const QString& question, std::function<bool()> load) override
    {
        wholeMachineQuestions.append(question);
        return replaceWholeMachineAnswer && load();
    }
};
