#pragma once

#include <QPixmap>
#include <QWidget>

#include <array>

namespace vqd {

class Clock;
class MuteButton;
class ParameterImage;

// The car seen from above with a speaker button for every role an output
// drives. A click on a speaker mutes or unmutes the output behind it; the
// speakers of the selected channel and of its delay group are highlighted.
class SpeakerForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ButtonCount = 31; // roles 1..31

    explicit SpeakerForm(ParameterImage& image, QWidget* parent = nullptr);

    // Shows the buttons of the roles in use with their outputs' mute state,
    // then highlights `channel` and its delay group.
    void refresh(int channel);
    // The speakers of `channel` and of its delay group selected, all others not.
    void highlight(int channel);

    // Button of role 1..31.
    MuteButton* button(int role) const { return m_buttons[size_t(role - 1)]; }
    // The output a role's button stands for, -1 when it is hidden.
    int channelOf(int role) const { return m_channels[size_t(role - 1)]; }

    // Tests move the buttons' click delay by hand.
    void setClock(Clock& clock);

    // Where the button of a role sits, centred on this point of the 540 x 600 picture (scale 1).
    static QPoint designedCentre(int role);
    // The picture set of a role, as "Sound/<folder>/<set>".
    static QString pictureSet(int role);

signals:
    // The user muted or unmuted this output.
    void channelMuteChanged(int channel);

public slots:
    void DelayBtnClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    ParameterImage& m_image;
    QPixmap m_car;
    int m_highlighted = -1;
    std::array<MuteButton*, ButtonCount> m_buttons{};
    std::array<int, ButtonCount> m_channels{};
};

} // namespace vqd
