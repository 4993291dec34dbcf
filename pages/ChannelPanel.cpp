/*
 * Base of the EQ page's panels. It reads the current output from the shared selection, lists that
 * output's link group from the image and reports the data lock. It also scales designed geometry,
 * and builds number boxes and sliders that all share one environment.
 */
#include "ChannelPanel.h"

#include "DataLock.h"
#include "LinkView.h"
#include "NumSpin.h"
#include "OutputSelection.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "PixmapSlider.h"
#include "ScaleFactor.h"
#include "Theme.h"

#include <QGuiApplication>
#include <QPainter>

namespace vqd {

namespace {

const QString GrooveNormal = QStringLiteral("Output/Delay_SL_Normal");
const QString GrooveFocus = QStringLiteral("Output/Delay_SL_Focus");
const QString Thumb = QStringLiteral("Output/Out_Gain_Thumb");

} // namespace

// The environment gets the pending operations and a test of the link's connection; the lambda
// holds a reference to context.link, so the context must outlive the panel.
ChannelPanel::ChannelPanel(PageContext& context, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_environment(context.pending, [&link = context.link] { return link.isConnected(); })
{
}

int ChannelPanel::channel() const
{
    return m_context.selection.currentChannel();
}

QVector<int> ChannelPanel::linkedOutputs() const
{
    QVector<int> outputs;
    const int current = channel();
    // Scans every output in order, so the list comes out ascending.
    for (int c = 0; c < layout::OutputCount; ++c)
        if (m_context.image.links().linked(current, c))
            outputs.append(c);
    return outputs;
}

bool ChannelPanel::dataLocked() const
{
    return m_context.dataLock.isLocked();
}

void ChannelPanel::setDesignSize(int width, int height)
{
    setFixedSize(ScaleFactor::px(width), ScaleFactor::px(height));
}

void ChannelPanel::place(QWidget* w, int x, int y, int width, int height)
{
    // Each of the four values is scaled on its own, so position and size are rounded separately.
    w->setGeometry(ScaleFactor::px(x), ScaleFactor::px(y), ScaleFactor::px(width), ScaleFactor::px(height));
}

NumSpin* ChannelPanel::makeBox(const QString& objectName, int kind)
{
    auto* box = new NumSpin(this);
    box->setObjectName(objectName);
    box->setKind(kind);
    // Every box made here shares the panel's single environment.
    box->setEnvironment(&m_environment);
    return box;
}

PixmapSlider* ChannelPanel::makeSlider(const QString& objectName, int width)
{
    auto* slider = new PixmapSlider(this);
    slider->setObjectName(objectName);
    slider->setPixmaps(Theme::stretchedPixmap(GrooveNormal, width),
                       Theme::stretchedPixmap(GrooveFocus, width), Theme::pixmap(Thumb));
    return slider;
}

void ChannelPanel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#171d24")));
    // A corner radius of 3 designed pixels, for example 4.5 at scale 1.5.
    const qreal radius = 3 * ScaleFactor::value();
    painter.drawRoundedRect(rect(), radius, radius);
}

} // namespace vqd
