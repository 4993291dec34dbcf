#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vqd {

class CH_Map_Button;
class OutputSelection;
class ParameterImage;
class PictureButton;
class MainWindowRef;

// One output's row in the EQ page's channel list: the channel button that
// makes it the current output, its mute button, its speaker-role button and
// an indicator that shows whether it is linked to another output.
class CH_OutRoute : public QWidget
{
    Q_OBJECT
public:
    CH_OutRoute(ParameterImage& image, OutputSelection& selection, MainWindowRef& window, int channel,
                QWidget* parent = nullptr);

    int channel() const { return m_channel; }
    CH_Map_Button* roleButton() const { return m_role; }
    PictureButton* muteButton() const { return m_mute; }
    QPushButton* channelButton() const { return m_button; }

    // The selected look of the current output, the label colour of it and its linked outputs.
    void setSelected(bool selected);
    void setLinkedToCurrent(bool linked);
    bool isSelected() const { return m_selected; }
    // Mute button, role button and link indicator from the image.
    void refresh();

signals:
    void routeIDChanged(int channel);
    // The row's output was muted or unmuted.
    void muteChanged(int channel);
    // A role was chosen and its defaults applied (with any automatic pairing).
    void roleChanged(int channel, int pairedChannel);

public slots:
    void SLOT_CH_clicked();
    void on_QCH_B_Mute_clicked();
    void On_CHType_Changed();
    void SLOT_Link_Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void nameControls();
    ParameterImage& m_image;
    OutputSelection& m_selection;
    MainWindowRef& m_window;
    const int m_channel;
    bool m_selected = false;
    bool m_linkedToCurrent = false;
    QPushButton* m_button;
    PictureButton* m_mute;
    CH_Map_Button* m_role;
    QLabel* m_link;
};

} // namespace vqd
