#pragma once

#include <QPushButton>

class QMenu;

namespace vqd {

class OutputConfiguration;
class ParameterImage;

// The speaker-role button of an output: shows the output's role and opens
// the role menu, in which the roles other outputs use are disabled. Choosing
// a role stores it with its defaults (OutputConfiguration::setRole); what
// follows from it (gain, pairing, delay groups, refresh) is the row's part.
class CH_Map_Button : public QPushButton
{
    Q_OBJECT
public:
    CH_Map_Button(ParameterImage& image, OutputConfiguration& configuration, int channel,
                  QWidget* parent = nullptr);

    int channel() const { return m_channel; }
    QMenu* menu() const { return m_menu; }
    // The role's name in the interface language; a code above 31 is written back as 0.
    void refresh();

signals:
    void eqChanged();
    void doubleClicked();
    void rightButtonClicked(QPoint pos);

public slots:
    void CH_Map_Changed(QAction* mAct);
    void popupmenu();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenu();
    void prepareMenu();

    ParameterImage& m_image;
    OutputConfiguration& m_configuration;
    const int m_channel;
    QMenu* m_menu = nullptr;
};

} // namespace vqd
