/*
 * Builds the delay page: one SingleDelayForm per output, shared between two columns by even and
 * odd index, with a SpeakerForm car picture between them. The channel is chosen through the shared
 * OutputSelection. A row click asks the selection to change, and only its currentChannelChanged
 * signal moves the highlight, so the EQ page and this page stay in step. highlight selects the
 * current row and every row in the same delay group, according to the image's link table, and
 * marks the car's speakers. refresh rereads all rows and the speakers from the image.
 */
#include "DelayForm.h"

#include "DataLock.h"
#include "DelayGroups.h"
#include "LinkView.h"
#include "NumSpin.h"
#include "OutputSelection.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "PendingOperationsEnvironment.h"
#include "ScaleFactor.h"
#include "SingleDelayForm.h"
#include "SpeakerForm.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace vqd {

namespace {
// Turns a size drawn at the designed scale into pixels at the current ScaleFactor.
int px(int designed)
{
    return ScaleFactor::px(designed);
}

// The speakers of the selected channel light up once the page has its final geometry.
constexpr int FirstHighlightMs = 500;

// A margin-free vertical column; each column holds every second delay row.
QWidget* makeColumn(QWidget* parent, const char* name)
{
    auto* column = new QWidget(parent);
    column->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(8));
    return column;
}
} // namespace

DelayForm::DelayForm(PageContext& context, QWidget* parent) : Page(context, PageId::Delay, parent)
{
    setObjectName(QStringLiteral("DelayForm"));
    const LinkView& link = context.link;
    // The environment gets the pending-operations queue and asks the link whether it is connected.
    // The lambda captures the context's LinkView by reference, so that view must outlive this
    // page.
    m_environment = std::make_unique<PendingOperationsEnvironment>(context.pending,
                                                                   [&link] { return link.isConnected(); });

    QWidget* left = makeColumn(this, "widget_delay_left");
    QWidget* right = makeColumn(this, "widget_delay_right");
    for (int c = 0; c < layout::OutputCount; ++c) {
        // Even indices go left and odd ones right: channel 0 (CH-1) left, 1 (CH-2) right, 2 (CH-3)
        // left, and so on.
        auto* row = new SingleDelayForm(context, *m_environment, c % 2 == 0 ? left : right);
        row->setObjectName(QStringLiteral("SingleDelayForm_%1").arg(c + 1));
        row->setChannel(c);
        (c % 2 == 0 ? left : right)->layout()->addWidget(row);
        connect(row, &SingleDelayForm::clicked, this, &DelayForm::SLOT_ChannelID_Changed);
        connect(row, &SingleDelayForm::groupClicked, this, &DelayForm::Slot_updatelink_changed);
        // Only the rows whose group membership moved are reread. Each member is used directly as
        // an index into m_rows, so it must lie in 0..OutputCount-1.
        connect(row, &SingleDelayForm::membersMoved, this, [this](const QVector<int>& members) {
            for (int m : members)
                m_rows[m]->refresh();
        });
        m_rows.append(row);
    }
    m_car = new SpeakerForm(context.image, this);
    connect(m_car, &SpeakerForm::channelMuteChanged, this, &DelayForm::channelMuteChanged);

    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(px(6), px(6), px(6), px(6));
    page->setSpacing(px(8));
    page->addWidget(left, 0, Qt::AlignVCenter);
    page->addStretch(1);
    page->addWidget(m_car, 0, Qt::AlignCenter);
    page->addStretch(1);
    page->addWidget(right, 0, Qt::AlignVCenter);

    connect(&context.selection, &OutputSelection::currentChannelChanged, this, [this](int c) {
        unhighlight(m_shown);
        highlight(c);
    });
    connect(&context.selection, &OutputSelection::eqPageReset, this, [this] {
        clearGroupButtons();
        highlight(channel());
    });
    connect(&context.dataLock, &DataLock::lockedChanged, this, [this] {
        for (SingleDelayForm* row : m_rows)
            row->refresh();
    });

    refresh();
    // this is the context object, so the delayed highlight is dropped if the page is destroyed
    // before the timer fires.
    QTimer::singleShot(FirstHighlightMs, this, [this] { highlight(channel()); });
}

DelayForm::~DelayForm() = default;

int DelayForm::channel() const
{
    return m_context.selection.currentChannel();
}

QList<NumSpin*> DelayForm::focusBoxes() const
{
    QList<NumSpin*> boxes;
    for (SingleDelayForm* row : m_rows)
        for (NumSpin* box : {row->millisecondsBox(), row->centimetresBox(), row->inchesBox()})
            if (box->isVisibleTo(this) && box->isEnabled())
                boxes.append(box);
    return boxes;
}

void DelayForm::refresh()
{
    for (SingleDelayForm* row : m_rows)
        row->refresh();
    refreshSpeakers();
}

void DelayForm::refreshSpeakers()
{
    m_car->refresh(channel());
    highlight(channel());
}

void DelayForm::SLOT_ChannelID_Changed(int channel)
{
    // A click on the row already shown does nothing and sends no change to the selection.
    if (channel == this->channel())
        return;
    // The shared selection tells both pages, and this one highlights through it.
    m_context.selection.setCurrentChannel(channel);
}

void DelayForm::Slot_updatelink_changed()
{
    highlight(channel());
}

void DelayForm::highlight(int channel)
{
    // An out-of-range channel, such as -1, leaves both the highlight and m_shown as they were.
    if (channel < 0 || channel >= m_rows.size())
        return;
    m_shown = channel;
    const LinkTable& links = m_context.image.links();
    for (SingleDelayForm* row : m_rows)
        row->setSelected(row->channel() == channel || delaygroups::grouped(links, channel, row->channel()));
    m_car->highlight(channel);
}

void DelayForm::unhighlight(int channel)
{
    if (channel >= 0 && channel < m_rows.size())
        m_rows[channel]->setSelected(false);
}

void DelayForm::clearGroupButtons()
{
    for (SingleDelayForm* row : m_rows)
        row->clearGroupButtons();
}

void DelayForm::changeEvent(QEvent* event)
{
    // Each row retranslates its own texts before the base class sees the event.
    if (event->type() == QEvent::LanguageChange)
        for (SingleDelayForm* row : m_rows)
            row->retranslate();
    Page::changeEvent(event);
}

void DelayForm::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#171d24")));
    // The corner radius follows the scale: at a factor of 1.5 it is 6 px.
    const qreal radius = 4 * ScaleFactor::value();
    painter.drawRoundedRect(rect(), radius, radius);
}

} // namespace vqd
