#pragma once

#include "Page.h"

#include <QVector>

#include <memory>

namespace vqd {

class NumSpinEnvironment;
class SingleDelayForm;
class SpeakerForm;

// The delay page: one row per output (CH-1, CH-3, ... on the left, CH-2,
// CH-4, ... on the right) with its delay in three units and on a slider and
// its delay group, and the car picture between them. It shows the shared
// current output channel and writes only the image.
class DelayForm : public Page
{
    Q_OBJECT
public:
    explicit DelayForm(PageContext& context, QWidget* parent = nullptr);
    ~DelayForm() override;

    void refresh() override;
    // The three boxes of each row, CH-1 to CH-12.
    QList<NumSpin*> focusBoxes() const override;

    SingleDelayForm* row(int channel) const { return m_rows[channel]; }
    SpeakerForm* car() const { return m_car; }

public slots:
    void SLOT_ChannelID_Changed(int channel);
    void Slot_updatelink_changed();
    // The speakers again from the image: roles and mutes changed elsewhere.
    void refreshSpeakers();

signals:
    // An output was muted or unmuted from the car picture.
    void channelMuteChanged(int channel);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int channel() const;
    // The selected channel, its group's rows and its speakers marked.
    void highlight(int channel);
    void unhighlight(int channel);
    void clearGroupButtons();

    std::unique_ptr<NumSpinEnvironment> m_environment;
    QVector<SingleDelayForm*> m_rows;
    SpeakerForm* m_car = nullptr;
    int m_shown = -1;
};

} // namespace vqd
