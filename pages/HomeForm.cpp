#include "HomeForm.h"

#include "AudioMix.h"
#include "AudioSetDlg.h"
#include "PageContext.h"
#include "ParameterImage.h"
#include "ScaleFactor.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>

namespace vqd {

namespace {
QWidget* makeRow(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    auto* l = new QGridLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
}

// The preset panel's place until the panel itself comes: the same rounded
// background as the source panels, with nothing on it that could be clicked.
class EmptyPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(QStringLiteral("#171d24")));
        const qreal radius = 10 * ScaleFactor::value();
        painter.drawRoundedRect(rect(), radius, radius);
    }
};
} // namespace

HomeForm::HomeForm(PageContext& context, QWidget* parent) : Page(context, PageId::Home, parent)
{
    setObjectName(QStringLiteral("HomeForm"));
    setAttribute(Qt::WA_StyledBackground);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(ScaleFactor::px(6), ScaleFactor::px(6), ScaleFactor::px(6), ScaleFactor::px(6));
    grid->setSpacing(ScaleFactor::px(6));

    QWidget* mainRow = makeRow(this, "widget_inputsource");
    m_main = new AudioSetDlg(context, mainRow);
    mainRow->layout()->addWidget(m_main);
    QWidget* mixRow = makeRow(this, "widget_audiomix");
    m_mix = new AudioMix(context, mixRow);
    mixRow->layout()->addWidget(m_mix);
    m_presets = new EmptyPanel(this);
    m_presets->setObjectName(QStringLiteral("widget_PG"));

    grid->addWidget(mainRow, 0, 0);
    grid->addWidget(mixRow, 1, 0);
    grid->addWidget(m_presets, 2, 0);
    for (int row = 0; row < 3; ++row)
        grid->setRowStretch(row, 1);

    m_main->setMixPanel(m_mix);
    connect(&context.image, &ParameterImage::updateEffName, this, &HomeForm::Slot_update_focus_PG);
}

void HomeForm::refresh()
{
    m_main->refresh();
    m_mix->refresh();
    Slot_update_focus_PG();
}

void HomeForm::Slot_update_focus_PG() {}

void HomeForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_main->retranslate();
        m_mix->retranslate();
    }
    Page::changeEvent(event);
}

} // namespace vqd
