#pragma once

#include "Page.h"

#include <QVector>

class QLabel;

namespace vqd {

class MixControl;
class MixRouteWidget;
class SwitchButton;

// The Mixer page: for each of the twelve outputs the level of each of the
// sixteen inputs, and the passive/active input-mode switch, which rebuilds
// every output's routing from its speaker role.
class MixerForm : public Page
{
    Q_OBJECT
public:
    explicit MixerForm(PageContext& context, QWidget* parent = nullptr);

    void refresh() override;

    SwitchButton* modeSwitch() const { return m_switch; }
    MixRouteWidget* route(int output) const { return m_routes[output]; }
    MixControl* cell(int output, int input) const;
    QLabel* inputLabel(int input) const { return m_inputLabels[input]; }

public slots:
    // Shows every level and the input mode from the image.
    void InitMixData();
    void Slot_ModelSwitch_Changed(int m_type);

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildMixerArea();
    void retranslate();

    SwitchButton* m_switch;
    QVector<MixRouteWidget*> m_routes;
    QVector<QLabel*> m_inputLabels;
};

} // namespace vqd
