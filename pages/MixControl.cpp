/*
 * Keeps one mixer level in step across the image, a slider, a number box and two step buttons.
 * Each edit goes through store(), which writes the image only when the level differs; the caller
 * then mirrors the value into the other control with that control's signals blocked, so no change
 * echoes back. refresh() goes the other way, from the image into both controls, also with signals
 * blocked. Enter and leave events, event filters and queued idle checks decide when the real tools
 * are up; while they are down, paintEvent draws their idle pictures and the number from static
 * caches shared by all cells.
 */
#include "MixControl.h"

#include "ControlNames.h"
#include "CustomButton.h"
#include "NumSpin.h"
#include "ParameterImage.h"
#include "PixmapSlider.h"
#include "ScaleFactor.h"
#include "Theme.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStaticText>

#include <array>

namespace vqd {

namespace {
// Converts a designed rectangle to scaled pixels, so every child follows the scale factor.
void place(QWidget* w, int x, int y, int width, int height)
{
    w->setGeometry(ScaleFactor::px(x), ScaleFactor::px(y), ScaleFactor::px(width), ScaleFactor::px(height));
}

// Step buttons take no focus, so the keyboard never lands on them; toolsBusy() checks them only
// for being held down.
CustomButton* makeStep(QWidget* parent, const char* name, const QString& pictures)
{
    auto* b = new CustomButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setPictureSet(pictures);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
} // namespace

MixControl::MixControl(ParameterImage& image, int output, int input, QWidget* parent)
    : QWidget(parent), m_image(image), m_output(output), m_input(input)
{
    // The cell is fixed at the scaled design size, so every cell asks background() for the same
    // size and the cached pictures stay valid from one cell to the next.
    setFixedSize(ScaleFactor::px(DesignWidth), ScaleFactor::px(DesignHeight));

    m_redu = makeStep(this, "QBtn_Redu", QStringLiteral("MixInput/Redu"));
    place(m_redu, 3, 8, 11, 11);
    connect(m_redu, &CustomButton::mouseClicked, this, &MixControl::QBtn_Redu_clicked);

    m_slider = new PixmapSlider(this);
    m_slider->setObjectName(QStringLiteral("QSlider_Mix"));
    m_slider->setPictures(QStringLiteral("MixInput/Channel_Normal"), QStringLiteral("MixInput/Channel_ACT"),
                          QStringLiteral("MixInput/Thumb"));
    m_slider->setRange(0, MaxLevel);
    // The slider is centred vertically from its own height; the x offset leaves room for the Redu
    // button at designed x 3, width 11.
    m_slider->move(ScaleFactor::px(16), (height() - m_slider->height()) / 2);
    connect(m_slider, &PixmapSlider::valueChanged, this, &MixControl::On_SliderMix_Changed);

    m_add = makeStep(this, "QBtn_Add", QStringLiteral("MixInput/Add"));
    place(m_add, 50, 8, 11, 11);
    connect(m_add, &CustomButton::mouseClicked, this, &MixControl::QBtn_Add_clicked);

    m_box = new NumSpin(this);
    m_box->setObjectName(QStringLiteral("QSP_MixEdit"));
    m_box->setKind(ValueKind::MixerLevel);
    m_box->setRange(0, MaxLevel);
    m_box->setRoute(output);
    place(m_box, 63, 3, 25, 20);
    // The slider shows the box's text, so both read the same formatted value.
    m_slider->setValueText([box = m_box] { return box->text(); });
    // The cell draws the frame; a frameless box paints in a fraction of the time.
    m_box->setFrame(false);
    connect(m_box, qOverload<int>(&NumSpin::spinValue_Changed), this, &MixControl::On_SPMIXEdit_Changed);
    connect(m_box, qOverload<>(&NumSpin::spinClicked), this, &MixControl::On_Spin_Clicked);
    connect(m_box, &NumSpin::spinFocusOut, this, &MixControl::On_SpinFocus_Out);

    // These filters see the tools' mouse releases and focus losses, so the cell can check
    // afterwards whether to hide them.
    for (QWidget* tool :
         {static_cast<QWidget*>(m_redu), static_cast<QWidget*>(m_add), static_cast<QWidget*>(m_slider)})
        tool->installEventFilter(this);
    // The box itself would only paint an invisible frame (its text is drawn by
    // its line edit), at a fifth of the whole page's paint time.
    m_box->installEventFilter(this);
    // The box's line edit, which showTools() hides and shows together with the tools.
    m_edit = m_box->findChild<QLineEdit*>();
    m_idlePictures = {Theme::pixmap(QStringLiteral("MixInput/Redu_Normal")),
                      Theme::pixmap(QStringLiteral("MixInput/Add_Normal")),
                      Theme::pixmap(QStringLiteral("MixInput/Channel_Normal")),
                      Theme::pixmap(QStringLiteral("MixInput/Thumb"))};
    // m_toolsShown starts true, so this call really hides the tools instead of returning early.
    showTools(false);
}

void MixControl::nameControls(const QString& inputName)
{
    // The box takes the level name; the slider and the step buttons get names derived from it.
    const QString level = ControlNames::mixerLevel(inputName, m_output);
    m_box->setAccessibleName(level);
    m_slider->setAccessibleName(ControlNames::slider(level));
    m_redu->setAccessibleName(ControlNames::stepDown(level));
    m_add->setAccessibleName(ControlNames::stepUp(level));
}

int MixControl::storedLevel() const
{
    return m_image.output(m_output).mixerLevel(m_input);
}

// Comparing first is what ends the update chain: a value equal to the stored one returns false,
// and the caller leaves the other control alone.
bool MixControl::store(int level)
{
    const OutputBlock block = m_image.output(m_output);
    if (block.mixerLevel(m_input) == level)
        return false;
    block.setMixerLevel(m_input, level);
    return true;
}

void MixControl::refresh(bool locked)
{
    // Example: a stored 130 shows as 100, and while locked every cell shows 0 whatever is stored.
    const int level = locked ? 0 : qMin(storedLevel(), int(MaxLevel));
    // Only what changed: a refresh of all cells should cost nearly nothing.
    if (m_slider->value() != level) {
        // Signals are blocked so that showing a value never writes it back to the image through
        // the slots.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(level);
    }
    if (m_box->value() != level) {
        const QSignalBlocker blocker(m_box);
        m_box->setValue(level);
    }
}

// A typed value is stored, then mirrored into the slider with its signals blocked so
// On_SliderMix_Changed does not run for it.
void MixControl::On_SPMIXEdit_Changed(int m_MixPos)
{
    if (!store(m_MixPos))
        return;
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(m_MixPos);
}

void MixControl::On_SliderMix_Changed(int nPos)
{
    if (!store(nPos))
        return;
    const QSignalBlocker blocker(m_box);
    m_box->setValue(nPos);
}

// This steps through the slider, so the slider's valueChanged connection stores the level and
// updates the box; at 0 the value stays 0.
void MixControl::QBtn_Redu_clicked()
{
    m_slider->setValue(qMax(0, m_slider->value() - 1));
}

void MixControl::QBtn_Add_clicked()
{
    // The value is capped at MaxLevel, so 100 stays 100.
    m_slider->setValue(qMin(int(MaxLevel), m_slider->value() + 1));
}

void MixControl::setHighlighted(bool on)
{
    // The cell repaints only when the highlight actually changes.
    if (m_highlighted == on)
        return;
    m_highlighted = on;
    update();
}

void MixControl::On_Spin_Clicked()
{
    setHighlighted(true);
}

void MixControl::On_SpinFocus_Out()
{
    setHighlighted(false);
}

void MixControl::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    const Look look = !isEnabled() ? Look::Disabled : (m_highlighted ? Look::Highlighted : Look::Normal);
    QPainter painter(this);
    painter.drawPixmap(0, 0, background(look, size(), devicePixelRatioF()));
    // With the tools up, the real widgets paint themselves over the background.
    if (m_toolsShown)
        return;
    // The hidden tools as they would draw themselves, idle.
    painter.drawPixmap(m_redu->pos(), m_idlePictures[0]);
    painter.drawPixmap(m_add->pos(), m_idlePictures[1]);
    painter.drawPixmap(m_slider->pos(), m_idlePictures[2]);
    m_slider->paintFill(painter, m_slider->pos());
    painter.drawPixmap(m_slider->pos() + m_slider->thumbRect().topLeft(), m_idlePictures[3]);
    // The number is centred in the box's rectangle, where the hidden line edit would show it.
    const QStaticText& number = numberText(m_box->value(), m_box->text(), m_box->font());
    const QRect place = m_box->geometry();
    const QSizeF size = number.size();
    painter.setFont(m_box->font());
    painter.setPen(QColor(QStringLiteral("#ffffff")));
    painter.drawStaticText(QPointF(place.x() + (place.width() - size.width()) / 2,
                                   place.y() + (place.height() - size.height()) / 2),
                           number);
}

void MixControl::showTools(bool on)
{
    if (m_toolsShown == on)
        return;
    m_toolsShown = on;
    m_redu->setVisible(on);
    m_add->setVisible(on);
    m_slider->setVisible(on);
    // The box stays (it takes the keyboard in the page's order); only its
    // text field goes, and the cell draws the number in its place.
    m_edit->setVisible(on);
    update();
}

bool MixControl::toolsBusy() const
{
    return m_redu->isDown() || m_add->isDown() || m_slider->isDragging() || m_slider->hasFocus() ||
           m_box->hasFocus();
}

void MixControl::hideToolsWhenIdle()
{
    // The tools stay up while the pointer is over the cell or a tool is still in use. This runs on
    // leave and is queued after releases and focus losses.
    if (!underMouse() && !toolsBusy())
        showTools(false);
}

void MixControl::enterEvent(QEvent* event)
{
    showTools(true);
    QWidget::enterEvent(event);
}

void MixControl::leaveEvent(QEvent* event)
{
    hideToolsWhenIdle();
    QWidget::leaveEvent(event);
}

bool MixControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box) {
        // Typed or stepped from the keyboard, the box needs its text field.
        if (event->type() == QEvent::FocusIn)
            showTools(true);
        else if (event->type() == QEvent::FocusOut)
            QMetaObject::invokeMethod(this, &MixControl::hideToolsWhenIdle, Qt::QueuedConnection);
        // Returning true only for Paint drops the box's own painting; every other box event,
        // including the focus events above, still reaches the box.
        return event->type() == QEvent::Paint;
    }
    // A release or focus loss outside the cell ends what kept the tools up;
    // look once the tool has handled the event.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::FocusOut)
        QMetaObject::invokeMethod(this, &MixControl::hideToolsWhenIdle, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

// Each level from 0 to 100 owns one prepared text. A different font clears them all, and an entry
// is laid out again only when the box's text for that level differs from the stored one. Levels
// out of range use the entry for 0 or 100. The returned reference points into static storage
// shared by all cells.
const QStaticText& MixControl::numberText(int level, const QString& text, const QFont& font)
{
    // Laid out once per level for all cells; a text layout per cell and paint
    // would cost as much as the rest of the cell.
    static std::array<QStaticText, MaxLevel + 1> texts;
    static QFont laidOutWith;
    if (!(font == laidOutWith)) {
        texts.fill(QStaticText());
        laidOutWith = font;
    }
    QStaticText& t = texts[size_t(qBound(0, level, int(MaxLevel)))];
    if (t.text() != text) {
        t.setText(text);
        t.setTextFormat(Qt::PlainText);
        t.prepare(QTransform(), font);
    }
    return t;
}

QPixmap MixControl::background(Look look, const QSize& size, qreal dpr)
{
    // 192 cells share three pictures: an antialiased rounded frame per cell
    // and paint would cost more than the rest of the page.
    static QPixmap cache[3];
    QPixmap& picture = cache[int(look)];
    // There is one picture per look, rebuilt only when the requested size or device pixel ratio
    // differs. For example, a 90x26 cell at ratio 2 gets a 180x52 pixmap.
    if (picture.size() == size * dpr && qFuzzyCompare(picture.devicePixelRatio(), dpr))
        return picture;
    static const char* const frames[3] = {"#3b4756", "#4791ec", "#1b2228"};
    static const char* const fills[3] = {"#2b333c", "#263647", "#151a1e"};
    picture = QPixmap(size * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(frames[int(look)]), 1));
    painter.setBrush(QColor(fills[int(look)]));
    const qreal radius = 3 * ScaleFactor::value();
    // The rectangle is inset by half a pixel so the 1-pixel pen falls on whole pixels inside the
    // picture instead of being cut at its edges.
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), radius,
                            radius);
    return picture;
}

} // namespace vqd
