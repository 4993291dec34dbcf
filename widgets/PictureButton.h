#pragma once

#include "StatePictures.h"

#include <QColor>
#include <QPushButton>

namespace vqd {

// A push button drawn from its state pictures, with its text on top. Without
// pictures it falls back to the style's own push-button look.
class PictureButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);
    explicit PictureButton(const QString& text, QWidget* parent = nullptr);

    // "<base>_Normal", "_Focus", "_Sel", "_Sel_Focus" and their "_Mute" forms.
    void setPictureSet(const QString& base);
    void setPictures(const QString& normal, const QString& focus, const QString& sel = {},
                     const QString& selFocus = {});
    const StatePictures& pictures() const { return m_pictures; }

    // A muted channel draws the "_Mute" pictures.
    void setMute(bool mute);
    bool isMute() const { return m_mute; }
    bool isHovered() const { return m_hover; }

    // Text colours over the pictures (idle and checked); invalid = palette.
    void setTextColors(const QColor& normal, const QColor& checked = {});
    // Pixel size of the text at scale 1 (0 keeps the font of the style).
    void setTextPixelSize(int designed);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

    StatePictures m_pictures;
    bool m_hover = false;
    bool m_mute = false;
    QColor m_textColor;
    QColor m_checkedTextColor;
    int m_textPixelSize = 0;
};

} // namespace vqd
