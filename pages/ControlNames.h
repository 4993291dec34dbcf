#pragma once

#include <QString>

namespace vqd {

// The names that screen readers and test tools know the window's controls
// by, in the interface language. A name says what the control sets, and for
// whom: the EQ and delay controls name their output ("CH-3 band 16 gain"),
// so a name changes with the output shown, never with the value. Channels
// and bands are counted from 0 here and named from 1.
namespace ControlNames {

QString channel(int c);
// The slider, and the step buttons, beside the number box named `control`.
QString slider(const QString& control);
QString stepDown(const QString& control);
QString stepUp(const QString& control);
// The field inside a combo box named `control` that shows the entry chosen.
QString chosenEntry(const QString& control);

// Title area and navigation bar.
QString fileMenu();
QString optionsMenu();
QString encryption();
QString minimise();
QString maximise();
QString closeWindow();
QString pageButton(int page); // in PageId order
QString tuningSide(bool sideB);
QString copyTuningToOtherSide();
QString masterVolume();
QString masterMute();
QString usbConnection();
QString temperature();

// Home page.
QString mainSource(const QString& source);
QString mixSource(const QString& source);
QString mainAttenuation();
QString systemPreset();
QString recallOrStore();
QString presetSlot(int slot); // 1..6

// EQ page.
QString selectChannel(int c);
QString channelMute(int c);
QString channelRole(int c);
QString channelLine(int c);
QString eqCurve(int c);
QString bandFrequency(int c, int band);
QString bandQ(int c, int band);
QString bandGain(int c, int band);
QString bandBypass(int c, int band);
QString filterOff(int c, bool lowPass);
QString filterType(int c, bool lowPass);
QString filterFrequency(int c, bool lowPass);
QString filterSlope(int c, bool lowPass);
QString channelGain(int c);
QString channelPolarity(int c);
QString channelPhase(int c);
QString leftRightLink();
QString lockOutputs();
QString resetOutputs();
QString bypassAllEq();
QString eqGainStep();

// Delay page.
QString delay(int c);
QString delayMilliseconds(int c);
QString delayCentimetres(int c);
QString delayInches(int c);
QString delayGroup(int c, int group); // 1..6
QString noDelayGroup(int c);
QString speakerMute(int c);

// Mixer page.
QString mixerInputMode();
QString mixerLevel(const QString& input, int output);

// Dialogs.
QString closeDialog();

} // namespace ControlNames

} // namespace vqd
