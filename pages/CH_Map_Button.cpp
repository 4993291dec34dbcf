/*
 * Shows an output's speaker role on a push button and lets the user pick another role from a
 * nested menu of role codes. The menu is built once per language in buildMenu. Before each popup,
 * prepareMenu disables the roles other outputs already hold in the image and checks the output's
 * own role from the configuration. A choice goes through CH_Map_Changed into the configuration.
 * refresh then copies it into the image's system record and the button text, and eqChanged tells
 * the owner to apply what follows.
 */
#include "CH_Map_Button.h"

#include "ControlNames.h"
#include "Language.h"
#include "OutputConfiguration.h"
#include "ParameterImage.h"
#include "ScaleFactor.h"
#include "SpeakerRoles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

namespace vqd {

namespace {
QString roleName(int code)
{
    // Looks the code up in the role table and passes that name through the translator under the
    // "SpeakerRole" context.
    return QCoreApplication::translate("SpeakerRole", roles::role(code).chineseName);
}
} // namespace

CH_Map_Button::CH_Map_Button(ParameterImage& image, OutputConfiguration& configuration, int channel,
                             QWidget* parent)
    : QPushButton(parent), m_image(image), m_configuration(configuration), m_channel(channel)
{
    setObjectName(QStringLiteral("CH_Map_Button"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    buildMenu();
    connect(this, &QPushButton::clicked, this, &CH_Map_Button::popupmenu);
    refresh();
}

void CH_Map_Button::buildMenu()
{
    // Runs again on each language change, so the old menu and its actions are deleted first;
    // otherwise stale texts and a second triggered connection would remain.
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("RoleMenu"));
    // Each role is a checkable action that carries its code in data(), which prepareMenu and
    // CH_Map_Changed read back; titles are plain disabled actions that both of them skip because
    // they are not checkable.
    const auto addRole = [this](QMenu* into, int code, const QString& text) {
        QAction* a = into->addAction(text);
        a->setCheckable(true);
        a->setData(code);
        a->setObjectName(QStringLiteral("Role_%1").arg(code));
    };
    const auto addTitle = [](QMenu* into, const QString& text) { into->addAction(text)->setEnabled(false); };
    addRole(m_menu, roles::Null, tr("空"));

    const QStringList frontLabels = {tr("高频"),   tr("中频"),   tr("低频"),
                                     tr("中高频"), tr("中低频"), tr("全频")};
    QMenu* front = m_menu->addMenu(tr("前置"));
    addTitle(front, tr("左"));
    // Left front roles take codes 1 to 6 and right front roles take 7 to 12, in label order, so
    // the third label on the right is code 9.
    for (int i = 0; i < 6; ++i)
        addRole(front, 1 + i, frontLabels[i]);
    addTitle(front, tr("右"));
    for (int i = 0; i < 6; ++i)
        addRole(front, 7 + i, frontLabels[i]);

    const QStringList rearLabels = {tr("高频"), tr("中频"), tr("中低频"), tr("低频"), tr("全频")};
    QMenu* rear = m_menu->addMenu(tr("后置"));
    addTitle(rear, tr("左"));
    // Rear codes do not run in order: each array entry pairs with the label at the same index, so
    // left "中低频" is code 30 and right is 31.
    const int rearLeft[] = {13, 25, 30, 14, 15};
    const int rearRight[] = {16, 26, 31, 17, 18};
    for (int i = 0; i < 5; ++i)
        addRole(rear, rearLeft[i], rearLabels[i]);
    addTitle(rear, tr("右"));
    for (int i = 0; i < 5; ++i)
        addRole(rear, rearRight[i], rearLabels[i]);

    QMenu* centre = m_menu->addMenu(tr("中置"));
    for (int code : {19, 20, 21, 29})
        addRole(centre, code, roleName(code));
    QMenu* sub = m_menu->addMenu(tr("超低"));
    for (int code : {22, 23, 24})
        addRole(sub, code, roleName(code));
    QMenu* surround = m_menu->addMenu(tr("环绕"));
    for (int code : {27, 28})
        addRole(surround, code, roleName(code));

    // CH_Map_Changed reads the role from the triggered action's data, so one slot serves every
    // entry.
    connect(m_menu, &QMenu::triggered, this, &CH_Map_Button::CH_Map_Changed);
}

void CH_Map_Button::prepareMenu()
{
    const SystemRecord system = m_image.system();
    const int own = m_configuration.role(m_channel);
    for (QAction* a : m_menu->findChildren<QAction*>()) {
        if (!a->isCheckable())
            continue;
        const int code = a->data().toInt();
        // A role counts as taken when another output's stored role, passed through validCode,
        // equals it, and the empty role is never taken. Example: output 3 holds code 7, so code 7
        // is disabled in output 5's menu, while output 3's own menu leaves it enabled.
        bool used = false;
        for (int c = 0; c < layout::OutputCount; ++c)
            used =
                used || (c != m_channel && code != roles::Null && roles::validCode(system.role(c)) == code);
        a->setEnabled(!used);
        a->setChecked(code == own);
    }
}

void CH_Map_Button::popupmenu()
{
    // While the output map is locked, a click shows nothing.
    if (m_configuration.mapLocked())
        return;
    prepareMenu();
    m_menu->popup(mapToGlobal(rect().bottomLeft()));
}

void CH_Map_Button::CH_Map_Changed(QAction* mAct)
{
    if (!mAct || !mAct->isCheckable())
        return;
    // The configuration stores the code with its defaults; the button then shows it, and the owner
    // reacts to eqChanged.
    m_configuration.setRole(m_channel, mAct->data().toInt());
    refresh();
    emit eqChanged();
}

void CH_Map_Button::refresh()
{
    const int stored = m_image.system().role(m_channel);
    const int code = m_configuration.role(m_channel);
    // Keeps the image's system record in step with the configuration, because prepareMenu's
    // taken-role test reads the other outputs from the image.
    if (stored != code)
        m_image.system().setRole(m_channel, code);
    setText(roleName(code));
    // The button keeps its name; the role it shows is its description.
    setAccessibleName(ControlNames::channelRole(m_channel));
    setAccessibleDescription(text());
    // The application's style sheet sets the buttons' text size, so the role's size goes there too.
    const int size = int(std::lround((Language::instance().isChinese() ? 12 : 9) * ScaleFactor::value()));
    setStyleSheet(QStringLiteral("font-size:%1px;padding:0px;").arg(size));
}

void CH_Map_Button::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked();
    QPushButton::mouseDoubleClickEvent(event);
}

void CH_Map_Button::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // A right press is reported and not passed on, so it neither presses the button nor opens
        // the menu.
        emit rightButtonClicked(event->globalPos());
        return;
    }
    QPushButton::mousePressEvent(event);
}

void CH_Map_Button::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Menu texts are translated when the menu is built, so it is rebuilt here, and refresh
        // renames the role shown.
        buildMenu();
        refresh();
    }
    QPushButton::changeEvent(event);
}

} // namespace vqd
