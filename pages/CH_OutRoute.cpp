/*
 * Builds one output's row in the channel list: a flat CH-n button, a picture mute button, a
 * CH_Map_Button for the role and a link mark, laid out left to right at scaled sizes. Mute clicks
 * write the output's on state into the image. A role change applies the role's gain, may pair the
 * output with another, dissolves delay groups, stores crossover memory and refreshes every page.
 * The owner sets the selected and linked-to-current looks, which combine into one label style, and
 * calls refresh to reread the image.
 */
#include "CH_OutRoute.h"

#include "CH_Map_Button.h"
#include "ControlNames.h"
#include "CrossoverMemory.h"
#include "MainWindowRef.h"
#include "OutputSelection.h"
#include "ParameterImage.h"
#include "PictureButton.h"
#include "ScaleFactor.h"
#include "Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace vqd {

namespace {
int px(int designed)
{
    // Sizes are designed at scale 1 and converted here through the application's scale factor.
    return ScaleFactor::px(designed);
}
// Label styles: blue and bold for the current output and the outputs linked to it, grey otherwise.
const char* const LabelCurrent = "color:#3894ef;font-weight:bold;";
const char* const LabelOther = "color:#bac6da;font-weight:normal;";
} // namespace

CH_OutRoute::CH_OutRoute(ParameterImage& image, OutputSelection& selection, MainWindowRef& window,
                         int channel, QWidget* parent)
    : QWidget(parent), m_image(image), m_selection(selection), m_window(window), m_channel(channel)
{
    // Object names count from 1, so channel 0 is CH_OutRoute_1.
    setObjectName(QStringLiteral("CH_OutRoute_%1").arg(channel + 1));

    m_button = new QPushButton(QStringLiteral("CH-%1").arg(channel + 1), this);
    m_button->setObjectName(QStringLiteral("QCH_Button"));
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFocusPolicy(Qt::TabFocus);
    m_button->setFixedSize(px(52), px(22));
    connect(m_button, &QPushButton::clicked, this, &CH_OutRoute::SLOT_CH_clicked);

    m_mute = new PictureButton(this);
    m_mute->setObjectName(QStringLiteral("QCH_B_Mute"));
    m_mute->setCheckable(true);
    m_mute->setCursor(Qt::PointingHandCursor);
    m_mute->setFocusPolicy(Qt::TabFocus);
    // Selected means muted.
    m_mute->setPictures(QStringLiteral("Output/MUTENormal"), QStringLiteral("Output/MUTEFocus"),
                        QStringLiteral("Output/MUTESel"), QStringLiteral("Output/MUTESel"));
    m_mute->setFixedSize(px(22), px(22));
    connect(m_mute, &QPushButton::clicked, this, &CH_OutRoute::on_QCH_B_Mute_clicked);

    m_role = new CH_Map_Button(image, selection.configuration(), channel, this);
    m_role->setFixedSize(px(96), px(22));
    connect(m_role, &CH_Map_Button::eqChanged, this, &CH_OutRoute::On_CHType_Changed);

    m_link = new QLabel(this);
    m_link->setObjectName(QStringLiteral("QLabel_Link"));
    m_link->setFixedSize(px(12), px(12));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(4), px(1), px(4), px(1));
    row->setSpacing(px(4));
    row->addWidget(m_button);
    row->addWidget(m_mute);
    row->addWidget(m_role);
    row->addWidget(m_link);
    // Applies the grey label style before refresh reads the image.
    setSelected(false);
    nameControls();
    refresh();
}

void CH_OutRoute::nameControls()
{
    m_button->setAccessibleName(ControlNames::selectChannel(m_channel));
    m_mute->setAccessibleName(ControlNames::channelMute(m_channel));
}

void CH_OutRoute::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        nameControls();
    QWidget::changeEvent(event);
}

void CH_OutRoute::setSelected(bool selected)
{
    m_selected = selected;
    m_button->setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:transparent;padding:0px;%1}")
            .arg(QLatin1String(selected || m_linkedToCurrent ? LabelCurrent : LabelOther)));
    update();
}

void CH_OutRoute::setLinkedToCurrent(bool linked)
{
    m_linkedToCurrent = linked;
    // Reapplies the style with the kept selection, so the two flags are combined in a single style
    // sheet.
    setSelected(m_selected);
}

void CH_OutRoute::refresh()
{
    // The button is checked when the output is off.
    m_mute->setChecked(!m_image.output(m_channel).channelOn());
    m_mute->update();
    m_role->refresh();
    // The role button is greyed while the output map is locked, matching popupmenu's refusal to
    // open.
    m_role->setEnabled(!m_selection.configuration().mapLocked());
    SLOT_Link_Changed();
}

void CH_OutRoute::SLOT_CH_clicked()
{
    emit routeIDChanged(m_channel);
}

void CH_OutRoute::on_QCH_B_Mute_clicked()
{
    // The click has already toggled the button: it was selected (muted) when it is now unchecked.
    const bool wasMuted = !m_mute->isChecked();
    // Example: for a muted output the click unchecks the button, so wasMuted is true, the output
    // is switched on and the button stays unchecked; for an unmuted output the click does the
    // reverse.
    m_image.output(m_channel).setChannelOn(wasMuted);
    m_mute->setChecked(!wasMuted);
    emit muteChanged(m_channel);
}

void CH_OutRoute::On_CHType_Changed()
{
    OutputConfiguration& configuration = m_selection.configuration();
    configuration.applyRoleGain(m_channel);
    // Only channels 0 to 10 get automatic pairing; later channels give -1, which skips the second
    // crossover memory below.
    const int paired = m_channel <= 10 ? configuration.autoPair(m_channel) : -1;
    // Delay groups are dissolved on every role change.
    configuration.dissolveDelayGroups();
    // The crossover switches bring back the role's frequencies.
    m_selection.crossoverMemory().remember(m_image, m_channel);
    if (paired >= 0)
        m_selection.crossoverMemory().remember(m_image, paired);
    emit roleChanged(m_channel, paired);
    // Every page is refreshed so the new gain, pairing and groups are shown.
    m_window.refreshPages(true);
}

void CH_OutRoute::SLOT_Link_Changed()
{
    bool linked = false;
    // The mark shows when the image links this output to any output, checked across all of them.
    for (int c = 0; c < layout::OutputCount; ++c)
        linked = linked || m_image.links().linked(m_channel, c);
    m_link->setPixmap(linked ? Theme::pixmap(QStringLiteral("Public/EQ/Link_Mark")) : QPixmap());
    m_link->setToolTip(linked ? tr("已联调") : QString());
}

void CH_OutRoute::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A full-strength fill would hide the row's blue label: the current row is tinted.
    QColor fill("#3798f2");
    fill.setAlphaF(0.22);
    painter.setPen(QPen(QColor("#19232e"), 1));
    painter.setBrush(fill);
    // The half-pixel inset keeps the 1 px border on whole pixels inside the widget, instead of cut
    // off at its edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), px(3), px(3));
}

} // namespace vqd
