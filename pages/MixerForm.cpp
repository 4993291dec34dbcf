/*
 * Builds the Mixer page: a mode switch above a rounded panel that holds a column of input icons
 * and names, then one MixRouteWidget per output. The names are placed with MixRouteWidget::cellTop
 * so they line up with the cells. InitMixData pushes the image into every cell and the switch; it
 * runs at construction, on refresh(), when the data lock changes and after a mode change. A mode
 * change is written under the image lock together with the mixer rule for every output, and only
 * then is the page refreshed.
 */
#include "MixerForm.h"

#include "ControlNames.h"
#include "DataLock.h"
#include "ImageLock.h"
#include "MixControl.h"
#include "MixRouteWidget.h"
#include "MixerInputs.h"
#include "OutputConfiguration.h"
#include "OutputSelection.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "ScaleFactor.h"
#include "SwitchButton.h"
#include "Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vqd {

namespace {
int px(int designed)
{
    return ScaleFactor::px(designed);
}

// Designed geometry of the mixer area.
constexpr int AreaMargin = 8;
// The name column holds the group icon and the input name in front of the first output column.
constexpr int NameColumnWidth = 104;
constexpr int IconSize = 16;
constexpr int ColumnSpacing = 5;

// The rounded panel the names and columns sit on.
class MixerArea : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Fills the whole rectangle with a radius of 10 designed pixels and no outline.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(QStringLiteral("#2f3740")));
        const qreal radius = 10 * ScaleFactor::value();
        painter.drawRoundedRect(rect(), radius, radius);
    }
};

QString groupIcon(MixerInputGroup group)
{
    switch (group) {
    case MixerInputGroup::HighLevel:
        return QStringLiteral("MixInput/hilevel_ico");
    case MixerInputGroup::LowLevel:
        return QStringLiteral("MixInput/aux_ico");
    case MixerInputGroup::Digital:
        return QStringLiteral("MixInput/spdif_ico");
    case MixerInputGroup::Bluetooth:
        return QStringLiteral("MixInput/ble_ico");
    }
    // Reached only for a value outside the four groups.
    return {};
}

QLabel* pictureLabel(QWidget* parent, const QString& picture, int designedSize)
{
    auto* l = new QLabel(parent);
    l->setPixmap(Theme::pixmap(picture));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(px(designedSize), px(designedSize));
    return l;
}
} // namespace

MixerForm::MixerForm(PageContext& context, QWidget* parent) : Page(context, PageId::Mixer, parent)
{
    setObjectName(QStringLiteral("MixerForm"));
    setAttribute(Qt::WA_StyledBackground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(6), px(8), px(6), px(6));
    column->setSpacing(px(8));

    m_switch = new SwitchButton(this);
    m_switch->setObjectName(QStringLiteral("widget_model_switch"));
    m_switch->setStyle(SwitchButton::InputMode);
    m_switch->setFixedSize(m_switch->sizeHint());
    auto* top = new QHBoxLayout;
    top->setContentsMargins(px(AreaMargin), 0, 0, 0);
    top->addWidget(m_switch);
    top->addStretch(1);
    column->addLayout(top);
    column->addWidget(buildMixerArea(), 0, Qt::AlignHCenter);
    column->addStretch(1);

    connect(m_switch, &SwitchButton::changeType, this, &MixerForm::Slot_ModelSwitch_Changed);
    // A change of the data lock shows all levels again, which read as 0 while locked.
    connect(&context.dataLock, &DataLock::lockedChanged, this, &MixerForm::InitMixData);

    retranslate();
    InitMixData();
}

QWidget* MixerForm::buildMixerArea()
{
    auto* area = new MixerArea(this);
    area->setObjectName(QStringLiteral("widget_mixer_area"));
    const int margin = px(AreaMargin);

    QLabel* routeIcon = pictureLabel(area, QStringLiteral("MixInput/mixer_route_ico"), 20);
    routeIcon->setObjectName(QStringLiteral("label_mixer_route_ico"));
    // The route icon is centred on the column titles' row: (22 − 20) / 2 = 1 designed pixel down.
    routeIcon->move(margin + px(4), margin + px((MixRouteWidget::TitleHeight - 20) / 2));

    for (int i = 0; i < out::MixerSourceCount; ++i) {
        // Placed as the columns place their cells, so names and cells line up at any scale.
        const int top = margin + px(MixRouteWidget::cellTop(i));
        QLabel* icon = pictureLabel(area, groupIcon(mixerInputGroup(i)), IconSize);
        // The icon is centred on the cell's height; the name fills the rest of the name column,
        // starting at designed x 4 + 16 + 6 = 26 and 78 wide.
        icon->move(margin + px(4), top + (px(MixControl::DesignHeight) - icon->height()) / 2);
        auto* name = new QLabel(area);
        name->setObjectName(QStringLiteral("label_Mixer_%1").arg(i + 1));
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setGeometry(margin + px(4 + IconSize + 6), top, px(NameColumnWidth - 4 - IconSize - 6),
                          px(MixControl::DesignHeight));
        m_inputLabels.append(name);
    }

    auto* content = new QWidget(area);
    content->setObjectName(QStringLiteral("widget_mixer_content"));
    for (int c = 0; c < layout::OutputCount; ++c) {
        auto* route = new MixRouteWidget(m_context.image, c, content);
        // Columns sit 95 designed pixels apart: a cell width of 90 plus a spacing of 5.
        route->move(px(c * (MixControl::DesignWidth + ColumnSpacing)), 0);
        m_routes.append(route);
    }
    const QRect columns = m_routes.first()->geometry().united(m_routes.last()->geometry());
    content->setGeometry(margin + px(NameColumnWidth), margin, columns.width(), columns.height());
    // right() and bottom() are inclusive, hence the +1 before the closing margin.
    area->setFixedSize(content->geometry().right() + 1 + margin, content->geometry().bottom() + 1 + margin);
    return area;
}

MixControl* MixerForm::cell(int output, int input) const
{
    return m_routes[output]->cell(input);
}

void MixerForm::refresh()
{
    InitMixData();
}

void MixerForm::InitMixData()
{
    const bool locked = m_context.dataLock.isLocked();
    // One repaint of the whole mixer afterwards instead of hundreds of small
    // ones: the window would otherwise merge every changed box and slider
    // into a region of hundreds of rectangles and clip each paint to it.
    // A hidden page schedules no repaints at all.
    QWidget* mixer = m_routes.first()->parentWidget();
    // The panel of columns; its visibility decides whether updates are paused.
    const bool shown = mixer->isVisible();
    if (shown)
        mixer->setUpdatesEnabled(false);
    for (MixRouteWidget* route : m_routes)
        route->refresh(locked);
    // Re-enabling updates repaints the panel as a whole.
    if (shown)
        mixer->setUpdatesEnabled(true);
    // The switch is set last, from the same image.
    m_switch->setValue(m_context.image.system().mixerInputMode());
}

void MixerForm::Slot_ModelSwitch_Changed(int m_type)
{
    {
        // The lock covers the comparison, the write and the rule for all outputs. An unchanged
        // mode returns with the lock released and nothing rewritten.
        const ImageLock lock(m_context.image);
        if (m_type == m_context.image.system().mixerInputMode())
            return;
        m_context.image.system().setMixerInputMode(m_type);
        m_context.selection.configuration().applyMixerRuleToAll();
    }
    // This runs after the lock's block has closed, so the page reads the new levels without
    // holding the lock.
    InitMixData();
}

void MixerForm::retranslate()
{
    m_switch->setAccessibleName(ControlNames::mixerInputMode());
    for (int i = 0; i < m_inputLabels.size(); ++i)
        m_inputLabels[i]->setText(mixerInputName(i));
    for (MixRouteWidget* route : m_routes)
        route->retranslate();
}

void MixerForm::changeEvent(QEvent* event)
{
    // A language change renames the switch, the input labels and every column's cells.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Page::changeEvent(event);
}

} // namespace vqd
