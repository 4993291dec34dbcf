#pragma once

// Each page adds the rows of its user actions to the window-to-wire table
// (columns "action" and "frames"), from its own file.
namespace tunertest {

void addDelayPageRows();
void addHomePageRows();
void addMixerPageRows();
void addPresetPanelRows();
void addKeptTuningRows();
void addRoomEqRows();
void addUndoRows();
void addLinkRows();

} // namespace tunertest
