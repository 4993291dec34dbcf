#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;

namespace vqd {

class LineButton;
class ParameterImage;

// The channel-line panel under the EQ curve: one switch per output that adds
// its curve to the view, and the EQ gain step of the gain boxes and the curve.
class Channel_LineDlg : public QWidget
{
    Q_OBJECT
public:
    explicit Channel_LineDlg(ParameterImage& image, QWidget* parent = nullptr);

    LineButton* lineButton(int channel) const { return m_buttons[size_t(channel)]; }
    QComboBox* stepBox() const { return m_step; }
    // Shows the stored switches and step.
    void refresh();

signals:
    void updateEQMap();

public slots:
    void SLOT_Btn_Clicked();
    void on_comboBox_db_step_currentTextChanged(const QString& arg1);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void showStep();

    ParameterImage& m_image;
    std::array<LineButton*, 12> m_buttons{};
    QLabel* m_stepLabel;
    QComboBox* m_step;
};

} // namespace vqd
