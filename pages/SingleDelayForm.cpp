/*
 * Builds one output's row on the delay page: number and role labels, seven group buttons, three
 * NumSpin boxes and a slider. All four of these controls hold the same sample value in the range
 * 0..MaxDelay, and each box's kind decides the unit it shows. An edit from any of them goes to
 * changeDelay, which writes through delaygroups::setDelay, records the applied difference, shows
 * the stored result on all four with signals blocked, and reports any group members that moved.
 * Nothing takes effect until setChannel gives the row its output. Before that, m_channel is −1 and
 * most methods return early.
 */
#include "SingleDelayForm.h"

#include "ControlNames.h"
#include "DataLock.h"
#include "DelayGroups.h"
#include "NumSpin.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "PictureButton.h"
#include "PixmapSlider.h"
#include "ScaleFactor.h"
#include "SpeakerRoles.h"
#include "Theme.h"
#include "ValueScales.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

namespace vqd {

namespace {
int px(double designed)
{
    // Turns a designed length at scale 1 into pixels at the current scale.
    return ScaleFactor::px(designed);
}

// Designed geometry of a row (scale 1).
constexpr int RowWidth = 346;
constexpr int RowHeight = 96;
constexpr int TitleHeight = 20;
constexpr int SliderWidth = 326;

void place(QWidget* w, int x, int y, int width, int height)
{
    // Position and size are both scaled, so the row keeps its proportions at every scale.
    w->setGeometry(px(x), px(y), px(width), px(height));
}

QString roleName(int code)
{
    // The role menu doubles "&" so that it is not taken as a shortcut mark; a label shows it as written.
    return QCoreApplication::translate("SpeakerRole", roles::role(code).chineseName)
        .replace(QStringLiteral("&&"), QStringLiteral("&"));
}
} // namespace

SingleDelayForm::SingleDelayForm(PageContext& context, NumSpinEnvironment& environment, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("SingleDelayForm"));
    setFixedSize(px(RowWidth), px(RowHeight));

    // Each label created here is a child of the row and is centred vertically.
    const auto label = [this](const char* name, Qt::Alignment alignment) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(alignment | Qt::AlignVCenter);
        return l;
    };
    m_number = label("label_CH_Number", Qt::AlignLeft);
    place(m_number, 8, 0, 48, TitleHeight);
    m_role = label("label_CHType", Qt::AlignLeft);
    place(m_role, 58, 0, 280, TitleHeight);
    m_groupText = label("label_delaygrounp_text", Qt::AlignLeft);
    place(m_groupText, 8, 26, 90, 20);

    for (int i = 0; i < GroupButtonCount; ++i) {
        // The first six buttons read 1..6 and the seventh reads "x".
        auto* b = new PictureButton(i < 6 ? QString::number(i + 1) : QStringLiteral("x"), this);
        b->setObjectName(QStringLiteral("QBtn_Groud%1").arg(i + 1));
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::TabFocus);
        b->setPictures(QStringLiteral("Delay_Uint/A_Normal"), QStringLiteral("Delay_Uint/A_Focus"),
                       QStringLiteral("Delay_Uint/A_Sel"));
        b->setTextColors(QColor(QStringLiteral("#bbc6d1")), QColor(QStringLiteral("#e0effb")));
        b->setTextPixelSize(12);
        // At a 33 pitch, the seventh button sits at 110 + 6 × 33 = 308 and ends at 336, inside the
        // 346-wide row.
        place(b, 110 + 33 * i, 26, 28, 20);
        connect(b, &QPushButton::clicked, this, &SingleDelayForm::Slot_Groud_Clicked);
        m_groups[size_t(i)] = b;
    }

    // All three boxes take the same sample value; their kinds only change how it is shown.
    m_ms = makeBox("QSpin_DelayMS", ValueKind::DelayMilliseconds, environment);
    place(m_ms, 8, 50, 64, 20);
    place(label("label_ms", Qt::AlignLeft), 75, 50, 26, 20);
    m_cm = makeBox("QSpin_DelayCM", ValueKind::DelayCentimetres, environment);
    place(m_cm, 118, 50, 58, 20);
    place(label("label_cm", Qt::AlignLeft), 179, 50, 26, 20);
    m_inch = makeBox("QSpin_DelayINCH", ValueKind::DelayInches, environment);
    place(m_inch, 222, 50, 58, 20);
    place(label("label_inch", Qt::AlignLeft), 283, 50, 40, 20);
    // The unit labels are fixed text and are not translated in retranslate.
    findChild<QLabel*>(QStringLiteral("label_ms"))->setText(QStringLiteral("ms"));
    findChild<QLabel*>(QStringLiteral("label_cm"))->setText(QStringLiteral("cm"));
    findChild<QLabel*>(QStringLiteral("label_inch"))->setText(QStringLiteral("inch"));
    connect(m_ms, qOverload<int>(&NumSpin::spinValue_Changed), this,
            &SingleDelayForm::SLOT_SpinMSDelayChanged);
    connect(m_cm, qOverload<int>(&NumSpin::spinValue_Changed), this,
            &SingleDelayForm::SLOT_SpinCMDelayChanged);
    connect(m_inch, qOverload<int>(&NumSpin::spinValue_Changed), this,
            &SingleDelayForm::SLOT_SpinINCHDelayChanged);

    m_slider = new PixmapSlider(this);
    m_slider->setObjectName(QStringLiteral("QSlider_Delay"));
    m_slider->setPixmaps(Theme::stretchedPixmap(QStringLiteral("Delay_SL_Normal"), SliderWidth),
                         Theme::stretchedPixmap(QStringLiteral("Delay_SL_Focus"), SliderWidth),
                         Theme::pixmap(QStringLiteral("Out_Gain_Thumb")));
    // The slider's range matches the boxes', so any value from one control fits the others.
    m_slider->setRange(0, scales::MaxDelay);
    m_slider->move(px(8), px(74));
    connect(m_slider, &PixmapSlider::valueChanged, this, &SingleDelayForm::SLOT_SliderDelayChanged);
    // The slider's value text is the millisecond box's text, so it always reads in ms.
    m_slider->setValueText([box = m_ms] { return box->text() + QStringLiteral(" ms"); });
    // The boxes and the slider take their own presses; a press on them still picks the row.
    for (NumSpin* box : {m_ms, m_cm, m_inch})
        connect(box, qOverload<>(&NumSpin::spinClicked), this, &SingleDelayForm::select);
    connect(m_slider, &PixmapSlider::sliderClicked, this, &SingleDelayForm::select);

    retranslate();
}

NumSpin* SingleDelayForm::makeBox(const char* name, int kind, NumSpinEnvironment& environment)
{
    auto* box = new NumSpin(this);
    box->setObjectName(QLatin1String(name));
    box->setKind(kind);
    box->setRange(0, scales::MaxDelay);
    box->setEnvironment(&environment);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

void SingleDelayForm::setChannel(int channel)
{
    m_channel = channel;
    // Each box is given the output as its route.
    for (NumSpin* box : {m_ms, m_cm, m_inch})
        box->setRoute(channel);
    nameControls();
    refresh();
}

void SingleDelayForm::nameControls()
{
    // Without an output, there is nothing to name the controls after.
    if (m_channel < 0)
        return;
    m_ms->setAccessibleName(ControlNames::delayMilliseconds(m_channel));
    m_cm->setAccessibleName(ControlNames::delayCentimetres(m_channel));
    m_inch->setAccessibleName(ControlNames::delayInches(m_channel));
    m_slider->setAccessibleName(ControlNames::slider(ControlNames::delay(m_channel)));
    // The last button is the "x" (no group) button and gets a name of its own.
    for (int i = 0; i < GroupButtonCount; ++i)
        m_groups[size_t(i)]->setAccessibleName(i < GroupButtonCount - 1
                                                   ? ControlNames::delayGroup(m_channel, i + 1)
                                                   : ControlNames::noDelayGroup(m_channel));
}

void SingleDelayForm::setSelected(bool selected)
{
    // An unchanged state does not trigger a repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void SingleDelayForm::retranslate()
{
    m_groupText->setText(tr("延时群组"));
    nameControls();
    refresh();
}

void SingleDelayForm::refresh()
{
    if (m_channel < 0)
        return;
    // The output index starts at 0, so channel 0 reads "CH-1".
    m_number->setText(QStringLiteral("CH-%1").arg(m_channel + 1));
    m_role->setText(roleName(m_context.image.system().role(m_channel)));
    const bool locked = m_context.dataLock.isLocked();
    // A locked row shows 0 over the hidden delay: an edit from there would move
    // the output, and its group, by a difference the user never saw.
    for (QWidget* control : std::initializer_list<QWidget*>{m_ms, m_cm, m_inch, m_slider})
        control->setEnabled(!locked);
    for (PictureButton* b : m_groups)
        b->setEnabled(!locked);
    // Shown through showDelay so that putting in the value does not count as an edit.
    showDelay(locked ? 0 : m_context.image.output(m_channel).delay());
}

void SingleDelayForm::showDelay(int samples)
{
    // Showing is not editing: the handlers would take a locked row's 0 for a typed one.
    const QSignalBlocker ms(m_ms);
    const QSignalBlocker cm(m_cm);
    const QSignalBlocker inch(m_inch);
    const QSignalBlocker slider(m_slider);
    // The same sample value goes into all four controls; each box converts it to its own unit.
    m_ms->setValue(samples);
    m_cm->setValue(samples);
    m_inch->setValue(samples);
    m_slider->setValue(samples);
}

void SingleDelayForm::clearGroupButtons()
{
    for (PictureButton* b : m_groups)
        b->setChecked(false);
}

void SingleDelayForm::changeDelay(int samples)
{
    // A value equal to the stored one writes nothing and leaves m_lastChange as it was.
    if (m_channel < 0 || samples == m_context.image.output(m_channel).delay())
        return;
    // Setting the delay can move the members of the output's group by the same difference.
    const delaygroups::Move move = delaygroups::setDelay(m_context.image, m_channel, samples);
    m_lastChange = move.difference;
    // Shows what the image holds after the move, not the value that was asked for, so the four
    // controls agree with what was stored.
    showDelay(m_context.image.output(m_channel).delay());
    // Signalled only when other outputs moved with this one.
    if (!move.members.isEmpty())
        emit membersMoved(move.members);
}

void SingleDelayForm::SLOT_SpinMSDelayChanged(int nDelay)
{
    changeDelay(nDelay);
}

void SingleDelayForm::SLOT_SpinINCHDelayChanged(int nDelay)
{
    changeDelay(nDelay);
}

void SingleDelayForm::SLOT_SpinCMDelayChanged(int nDelay)
{
    changeDelay(nDelay);
}

void SingleDelayForm::SLOT_SliderDelayChanged(int nDelay)
{
    changeDelay(nDelay);
}

void SingleDelayForm::Slot_Groud_Clicked()
{
    // The clicked button is found through sender(). A sender that is not one of the group buttons,
    // or a row with no output, does nothing.
    auto* clickedButton = qobject_cast<PictureButton*>(sender());
    const auto found = std::find(m_groups.begin(), m_groups.end(), clickedButton);
    if (found == m_groups.end() || m_channel < 0)
        return;
    const int index = int(found - m_groups.begin());
    const bool none = index == GroupButtonCount - 1;
    // Button index 0..5 stands for group 1..6; for example, the third button (index 2) sets group
    // 3. The last button sets NoGroup.
    m_context.image.links().setDelayGroup(m_channel, none ? delaygroups::NoGroup : index + 1);
    for (int i = 0; i < GroupButtonCount; ++i)
        m_groups[size_t(i)]->setChecked(!none && i == index);
    emit groupClicked();
}

void SingleDelayForm::select()
{
    if (m_channel < 0)
        return;
    setSelected(true);
    emit clicked(m_channel);
}

void SingleDelayForm::mousePressEvent(QMouseEvent* event)
{
    // Only a left press selects the row; the base handler still sees every press.
    if (event->button() == Qt::LeftButton)
        select();
    QWidget::mousePressEvent(event);
}

void SingleDelayForm::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor outline(m_selected ? QStringLiteral("#3ca1ff") : QStringLiteral("#2f3740"));
    const QColor strip(m_selected ? QStringLiteral("#1f3c58") : QStringLiteral("#2f3740"));
    const qreal radius = 3 * ScaleFactor::value();
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so antialiasing keeps it
    // sharp.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(strip);
    // Clipping the fill to the title height colours only the top strip, which keeps the rounded
    // top corners.
    painter.setClipRect(QRectF(0, 0, width(), px(TitleHeight)));
    painter.drawRoundedRect(frame, radius, radius);
    painter.setClipping(false);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, radius, radius);
}

} // namespace vqd
