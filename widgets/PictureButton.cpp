/*
 * Paints a button from a picture set, chosen by checked state, hover or keyboard focus, and mute,
 * and centres the text over it. Without pictures it keeps the plain push-button look and size. The
 * pictures set the size hint, so loading them calls updateGeometry. Hover comes from enter and
 * leave, and the text colour follows the checked state.
 */
#include "PictureButton.h"

#include "AccessibleControls.h"
#include "ScaleFactor.h"

#include <QPainter>

namespace vqd {

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent)
{
    installAccessibleControls();
}

PictureButton::PictureButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    installAccessibleControls();
}

void PictureButton::setPictureSet(const QString& base)
{
    m_pictures.loadSet(base);
    updateGeometry();
    update();
}

void PictureButton::setPictures(const QString& normal, const QString& focus, const QString& sel,
                                const QString& selFocus)
{
    m_pictures.load(normal, focus, sel, selFocus);
    updateGeometry();
    update();
}

void PictureButton::setMute(bool mute)
{
    // Setting the same value again skips the repaint.
    if (m_mute == mute)
        return;
    m_mute = mute;
    update();
}

void PictureButton::setTextColors(const QColor& normal, const QColor& checked)
{
    m_textColor = normal;
    // An invalid checked colour falls back to the normal one, so checking the button leaves the
    // text colour unchanged.
    m_checkedTextColor = checked.isValid() ? checked : normal;
    update();
}

void PictureButton::setTextPixelSize(int designed)
{
    m_textPixelSize = designed;
    update();
}

QSize PictureButton::sizeHint() const
{
    // With pictures loaded, the button is exactly the picture size.
    return m_pictures.isEmpty() ? QPushButton::sizeHint() : m_pictures.size();
}

void PictureButton::paintEvent(QPaintEvent* event)
{
    if (m_pictures.isEmpty()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A keyboard user sees where the focus is as the hover look.
    const bool keyboardFocus = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    m_pictures.paint(painter, rect(), isChecked(), m_hover || keyboardFocus, m_mute);
    if (text().isEmpty())
        return;
    QFont f = font();
    // A size of 0 or less keeps the font's own size.
    if (m_textPixelSize > 0)
        f.setPixelSize(ScaleFactor::px(m_textPixelSize));
    painter.setFont(f);
    QColor color = isChecked() ? m_checkedTextColor : m_textColor;
    // With no colour set, the text takes the palette's button-text colour.
    if (!color.isValid())
        color = palette().color(QPalette::ButtonText);
    // Disabled text is drawn at 40% opacity over the pictures.
    if (!isEnabled())
        color.setAlphaF(0.4);
    painter.setPen(color);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void PictureButton::enterEvent(QEvent* event)
{
    // A disabled button takes no hover look; leaving clears it either way.
    if (isEnabled()) {
        m_hover = true;
        update();
    }
    QPushButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QPushButton::leaveEvent(event);
}

} // namespace vqd
