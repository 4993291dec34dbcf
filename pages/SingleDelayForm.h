#pragma once

#include <QWidget>

#include <array>

class QLabel;

namespace vqd {

class NumSpin;
class NumSpinEnvironment;
class PictureButton;
class PixmapSlider;
struct PageContext;

// One output's row on the delay page: its delay in milliseconds,
// centimetres and inches and on a slider, all four in step, and the buttons
// that put the output into delay group 1..6 or into none ("x").
class SingleDelayForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int GroupButtonCount = 7; // groups 1..6 and "x"

    SingleDelayForm(PageContext& context, NumSpinEnvironment& environment, QWidget* parent = nullptr);

    // -1 until the page gives the row its output.
    void setChannel(int channel);
    int channel() const { return m_channel; }

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // The difference the latest edit of this row applied.
    int lastChange() const { return m_lastChange; }

    // Labels and delay from the image; 0 while the data is locked.
    void refresh();
    // Every group button unchecked (after the groups were reset).
    void clearGroupButtons();
    void retranslate();

    NumSpin* millisecondsBox() const { return m_ms; }
    NumSpin* centimetresBox() const { return m_cm; }
    NumSpin* inchesBox() const { return m_inch; }
    PixmapSlider* slider() const { return m_slider; }
    // Button 0..5 for groups 1..6, button 6 for "x".
    PictureButton* groupButton(int index) const { return m_groups[size_t(index)]; }

signals:
    void clicked(int channel);
    void groupClicked();
    // The delays of these outputs changed with this row's (its group members).
    void membersMoved(const QVector<int>& channels);

public slots:
    void SLOT_SpinMSDelayChanged(int nDelay);
    void SLOT_SpinINCHDelayChanged(int nDelay);
    void SLOT_SpinCMDelayChanged(int nDelay);
    void SLOT_SliderDelayChanged(int nDelay);
    void Slot_Groud_Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A press anywhere on the row makes its output the selected channel.
    void select();
    void nameControls();
    void changeDelay(int samples);
    void showDelay(int samples);
    NumSpin* makeBox(const char* name, int kind, NumSpinEnvironment& environment);

    PageContext& m_context;
    int m_channel = -1;
    bool m_selected = false;
    int m_lastChange = 0;
    QLabel* m_number = nullptr;
    QLabel* m_role = nullptr;
    QLabel* m_groupText = nullptr;
    NumSpin* m_ms = nullptr;
    NumSpin* m_cm = nullptr;
    NumSpin* m_inch = nullptr;
    PixmapSlider* m_slider = nullptr;
    std::array<PictureButton*, GroupButtonCount> m_groups{};
};

} // namespace vqd
