/*
 * Places one MuteButton for each speaker role over a picture of the car, and shows only the roles
 * that some output drives. refresh() rebuilds the role-to-output map in m_channels from the system
 * roles in ParameterImage, sets each button's mute state from its output's channelOn, then
 * retranslates and highlights. highlight() checks the buttons whose output is the channel or in
 * its delay group. A mouseClicked signal from a button flips its output's channelOn and emits
 * channelMuteChanged. The plain clicked signal re-applies the highlight, because the press also
 * toggles the check mark. paintEvent() draws the car centred and a CH label under each visible
 * button.
 */
#include "SpeakerForm.h"

#include "ControlNames.h"
#include "DelayGroups.h"
#include "MuteButton.h"
#include "ParameterImage.h"
#include "ScaleFactor.h"
#include "SpeakerRoles.h"
#include "Theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

namespace vqd {

namespace {
constexpr int DesignWidth = 540;
constexpr int DesignHeight = 600;
// Centre is 270, the car's middle line in design pixels.
constexpr int Centre = DesignWidth / 2;

// Two columns a side: the outer one along the doors, the inner one beside
// the seats. Front roles sit at the dash and front doors, rear roles at the
// rear doors and parcel shelf, subwoofers in the boot.
constexpr int OuterX = 152;
constexpr int InnerX = 200;
constexpr int FrontY[] = {150, 198, 246};
constexpr int RearY[] = {356, 404, 452};
constexpr int BootY = 528;

// A role with its designed button centre, in 540 x 600 picture coordinates at scale 1.
struct Place
{
    int role;
    int x;
    int y;
};

// Left and centre roles; a right role sits mirrored to its left partner.
constexpr Place LeftAndCentre[] = {
    {1, OuterX, FrontY[0]},   {4, InnerX, FrontY[0]},  {2, OuterX, FrontY[1]},   {6, InnerX, FrontY[1]},
    {5, OuterX, FrontY[2]},   {3, InnerX, FrontY[2]},  {13, OuterX, RearY[0]},   {25, InnerX, RearY[0]},
    {30, OuterX, RearY[1]},   {15, InnerX, RearY[1]},  {14, OuterX, RearY[2]},   {27, InnerX, RearY[2]},
    {19, Centre, FrontY[0]},  {20, Centre, FrontY[1]}, {21, Centre, RearY[0]},   {29, Centre, RearY[1]},
    {22, Centre - 60, BootY}, {24, Centre, BootY},     {23, Centre + 60, BootY},
};

// Translates the role's name under the "SpeakerRole" context and turns each doubled "&&" into a
// single "&".
QString roleName(int code)
{
    return QCoreApplication::translate("SpeakerRole", roles::role(code).chineseName)
        .replace(QStringLiteral("&&"), QStringLiteral("&"));
}
} // namespace

// Roles listed in the table are placed directly. A right role is placed mirrored to its partner: a
// role whose partner is 1 lands at (540 - 152, 150) = (388, 150). A role found in neither way
// falls back to the picture centre (270, 300).
QPoint SpeakerForm::designedCentre(int role)
{
    for (const Place& p : LeftAndCentre)
        if (p.role == role)
            return {p.x, p.y};
    const int partner = roles::role(role).partner;
    for (const Place& p : LeftAndCentre)
        if (p.role == partner)
            return {DesignWidth - p.x, p.y};
    return {Centre, DesignHeight / 2};
}

QString SpeakerForm::pictureSet(int role)
{
    using roles::Picture;
    // Picture::None, and any value no case matches, ends in an empty set name.
    switch (roles::picture(role)) {
    case Picture::LeftTweeter:
        return QStringLiteral("Sound/Left/L_Hight");
    case Picture::LeftOther:
        return QStringLiteral("Sound/Left/L_Gen");
    case Picture::RightTweeter:
        return QStringLiteral("Sound/Right/R_Hight");
    case Picture::RightOther:
        return QStringLiteral("Sound/Right/R_Gen");
    case Picture::FrontCentreTweeter:
        return QStringLiteral("Sound/Center/C_Hight");
    case Picture::FrontCentreMid:
        return QStringLiteral("Sound/Center/C_Gen");
    case Picture::LeftSubwoofer:
        return QStringLiteral("Sound/Pass/L_Pass");
    case Picture::RightSubwoofer:
        return QStringLiteral("Sound/Pass/R_Pass");
    case Picture::Subwoofer:
        return QStringLiteral("Sound/Pass/Pass");
    case Picture::RearCentreMid:
        return QStringLiteral("Sound/Center/RC_Gen");
    case Picture::RearCentreTweeter:
        return QStringLiteral("Sound/Center/R_Hight");
    case Picture::None:
        break;
    }
    return {};
}

SpeakerForm::SpeakerForm(ParameterImage& image, QWidget* parent) : QWidget(parent), m_image(image)
{
    setObjectName(QStringLiteral("widget_car"));
    setFixedSize(ScaleFactor::px(DesignWidth), ScaleFactor::px(DesignHeight));
    m_car = Theme::pixmap(QStringLiteral("che"));
    // -1 marks a button that stands for no output.
    m_channels.fill(-1);
    // Role r owns slot r - 1, so slots 0..30 cover roles 1..31.
    for (int role = 1; role <= ButtonCount; ++role) {
        auto* b = new MuteButton(this);
        b->setObjectName(QStringLiteral("QBtn_CHDelay_%1").arg(role));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::TabFocus);
        b->setCursor(Qt::PointingHandCursor);
        b->setPictureSet(pictureSet(role));
        const QSize size = b->pictures().size();
        const QPoint centre = designedCentre(role);
        // The button keeps its picture's size and is centred on the scaled design point. For
        // example, a 40 x 40 picture for role 1 at scale 1 is placed at (132, 130).
        b->setGeometry(ScaleFactor::px(centre.x()) - size.width() / 2,
                       ScaleFactor::px(centre.y()) - size.height() / 2, size.width(), size.height());
        // Buttons stay hidden until refresh() finds an output for their role.
        b->hide();
        connect(b, &MuteButton::mouseClicked, this, &SpeakerForm::DelayBtnClicked);
        // The press toggled the check mark, which here means "highlighted", not "muted".
        connect(b, &QPushButton::clicked, this, [this] { highlight(m_highlighted); });
        m_buttons[size_t(role - 1)] = b;
    }
    retranslate();
}

void SpeakerForm::setClock(Clock& clock)
{
    for (MuteButton* b : m_buttons)
        b->setClock(clock);
}

void SpeakerForm::refresh(int channel)
{
    // Every button is reset first, so roles no output drives any more disappear.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->hide();
        m_buttons[i]->setMute(false);
        m_channels[i] = -1;
    }
    for (int c = 0; c < layout::OutputCount; ++c) {
        const int role = m_image.system().role(c);
        // Roles outside 1..31, such as 0, get no button.
        if (role < 1 || role > ButtonCount)
            continue;
        // Two outputs with one role share the button; the later output has it.
        const size_t i = size_t(role - 1);
        m_channels[i] = c;
        // A button shows as muted when its output's channel is off.
        m_buttons[i]->setMute(!m_image.output(c).channelOn());
        m_buttons[i]->show();
    }
    // Tooltips and accessible names depend on m_channels, so they are rebuilt after the remap.
    retranslate();
    highlight(channel);
}

void SpeakerForm::highlight(int channel)
{
    m_highlighted = channel;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const int c = m_channels[i];
        // A channel of -1 highlights nothing, and neither do hidden buttons (c is -1). Otherwise
        // delaygroups::grouped decides, from the image's links, whether output c shares a group
        // with the channel.
        const bool on =
            c >= 0 && channel >= 0 && (c == channel || delaygroups::grouped(m_image.links(), channel, c));
        m_buttons[i]->setChecked(on);
    }
    update();
}

void SpeakerForm::DelayBtnClicked()
{
    // A sender that is not one of the buttons, or whose button stands for no output, is ignored.
    auto* b = qobject_cast<MuteButton*>(sender());
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), b);
    if (found == m_buttons.end())
        return;
    const int channel = m_channels[size_t(found - m_buttons.begin())];
    if (channel < 0)
        return;
    // A muted speaker is switched on, an active one muted.
    m_image.output(channel).setChannelOn(b->isMute());
    b->setMute(!b->isMute());
    // Emitted only after the image and the button agree.
    emit channelMuteChanged(channel);
}

void SpeakerForm::retranslate()
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const int c = m_channels[i];
        // Output 2, for example, gets a tooltip of "CH-3" followed by two spaces and its role
        // name. Hidden buttons get empty texts.
        m_buttons[i]->setToolTip(c < 0 ? QString()
                                       : QStringLiteral("CH-%1  %2").arg(c + 1).arg(roleName(int(i) + 1)));
        // A press mutes or unmutes the output; the check mark is only the highlight.
        m_buttons[i]->setAccessibleName(c < 0 ? QString() : ControlNames::speakerMute(c));
    }
}

void SpeakerForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SpeakerForm::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_car.isNull()) {
        // The pixmap size is divided by its device pixel ratio, so centring uses logical pixels on
        // high-DPI screens.
        const QSize logical = m_car.size() / m_car.devicePixelRatio();
        painter.drawPixmap((width() - logical.width()) / 2, (height() - logical.height()) / 2, m_car);
    }
    // The output under each speaker, so a speaker reads as a channel at a glance.
    QFont f = font();
    f.setPixelSize(ScaleFactor::px(10));
    f.setBold(true);
    painter.setFont(f);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const MuteButton* b = m_buttons[i];
        if (b->isHidden())
            continue;
        // The label strip is 16 px (scaled) wider than the button and 12 px tall, and starts just
        // below the button's bottom edge.
        const QRect tag(b->x() - ScaleFactor::px(8), b->geometry().bottom() + 1,
                        b->width() + ScaleFactor::px(16), ScaleFactor::px(12));
        // The label colour follows the button's check mark, so highlighted speakers stand out.
        painter.setPen(QColor(b->isChecked() ? QStringLiteral("#3ca1ff") : QStringLiteral("#8fa3b5")));
        painter.drawText(tag, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("CH%1").arg(m_channels[i] + 1));
    }
}

} // namespace vqd
