#pragma once

#include <QPixmap>
#include <QWidget>

#include <array>

class QStaticText;

namespace vqd {

class CustomButton;
class NumSpin;
class ParameterImage;
class PixmapSlider;

// One cell of the mixer: the level (0..100) at which input `input` feeds
// output `output`, with step buttons, a slider and a number box that stay in
// step. A cell whose box was clicked is drawn highlighted until the box loses
// the keyboard.
//
// The page holds 192 cells, and every widget costs time whenever the page is
// shown, hidden or repainted. So the step buttons, the slider and the box's
// text field are shown only while the pointer is over their cell (or while
// they are held or have the keyboard); otherwise the cell draws their
// pictures and the number in their places.
class MixControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MaxLevel = 100;
    static constexpr int DesignWidth = 90;
    static constexpr int DesignHeight = 26;

    MixControl(ParameterImage& image, int output, int input, QWidget* parent = nullptr);

    int output() const { return m_output; }
    int input() const { return m_input; }
    bool isHighlighted() const { return m_highlighted; }

    // Names the controls after the input's name in the interface language.
    void nameControls(const QString& inputName);
    // Shows the stored level capped at 100, or 0 while the data is locked.
    void refresh(bool locked);

    NumSpin* box() const { return m_box; }
    PixmapSlider* slider() const { return m_slider; }
    CustomButton* addButton() const { return m_add; }
    CustomButton* reduButton() const { return m_redu; }
    // Whether the step buttons and the slider are up as widgets.
    bool toolsShown() const { return m_toolsShown; }

public slots:
    void On_SPMIXEdit_Changed(int m_MixPos);
    void On_SliderMix_Changed(int nPos);
    void On_Spin_Clicked();
    void On_SpinFocus_Out();
    void QBtn_Redu_clicked();
    void QBtn_Add_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Look
    {
        Normal,
        Highlighted,
        Disabled
    };
    static QPixmap background(Look look, const QSize& size, qreal dpr);
    static const QStaticText& numberText(int level, const QString& text, const QFont& font);
    int storedLevel() const;
    // False when `level` is already stored.
    bool store(int level);
    void setHighlighted(bool on);
    void showTools(bool on);
    // A held button, a dragged slider or a slider with the keyboard stays up.
    bool toolsBusy() const;
    void hideToolsWhenIdle();

    ParameterImage& m_image;
    const int m_output;
    const int m_input;
    bool m_highlighted = false;
    bool m_toolsShown = true;
    CustomButton* m_redu;
    PixmapSlider* m_slider;
    CustomButton* m_add;
    NumSpin* m_box;
    QWidget* m_edit = nullptr; // the box's text field
    // Redu, Add, groove and thumb as the hidden tools draw them idle.
    std::array<QPixmap, 4> m_idlePictures;
};

} // namespace vqd
