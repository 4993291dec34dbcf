#pragma once

#include "ClockTimer.h"

#include <QWidget>

class QLabel;

namespace vqd {

class NumSpin;
class PictureButton;
class TempLightPack;

// The link button and the processor's temperature in the title area. The
// temperature takes at most one update every 5 s, so that it does not
// flicker with every status reply.
class USBTempForm : public QWidget
{
    Q_OBJECT
public:
    explicit USBTempForm(QWidget* parent = nullptr);

    // The connected look of the link button.
    void showConnected(bool connected);
    bool connectedLook() const { return m_connected; }
    // Shows `v` unless an update was shown less than 5 s ago and `forced` is false.
    void showTemperature(int v, bool forced);
    // While disconnected there is no reading: a dash, not 0°C.
    void showNoReading();
    // The shown temperature, or NoReading.
    int shownTemperature() const;
    static constexpr int NoReading = -1;

    PictureButton* linkButton() const { return m_link; }
    TempLightPack* bar() const { return m_bar; }

    static constexpr int UpdateLimitMs = 5000;

    // Tests move the update limit by hand.
    void setClock(Clock& clock) { m_limit.setClock(clock); }

signals:
    void usbClick(bool connect);

public slots:
    void on_QBtn_LinkUSB_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    PictureButton* m_link;
    QLabel* m_label;
    NumSpin* m_temp;
    TempLightPack* m_bar;
    ClockTimer m_limit;
    bool m_connected = false;
};

} // namespace vqd
