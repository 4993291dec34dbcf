/*
 * Page that shows a centred name and note between two stretches. refresh() only counts its calls,
 * which refreshCount() exposes. The texts are set on the first show and again on each language
 * change. title() is pure virtual, so it cannot be called from the constructor.
 */
#include "PlaceholderPage.h"

#include "ScaleFactor.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace vqd {

PlaceholderPage::PlaceholderPage(PageContext& context, PageId id, const char* objectName, QWidget* parent)
    : Page(context, id, parent)
{
    setObjectName(QLatin1String(objectName));
    setAttribute(Qt::WA_StyledBackground);

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("QLabel_PageName"));
    m_name->setAlignment(Qt::AlignCenter);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("QLabel_PageNote"));
    m_note->setAlignment(Qt::AlignCenter);

    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(m_name);
    column->addSpacing(ScaleFactor::px(6));
    column->addWidget(m_note);
    column->addStretch(1);
}

void PlaceholderPage::refresh()
{
    ++m_refreshCount;
}

void PlaceholderPage::retranslate()
{
    m_name->setText(title());
    m_note->setText(tr("此页面正在建设中"));
}

void PlaceholderPage::showEvent(QShowEvent* event)
{
    // An empty name means retranslate() has not run yet.
    if (m_name->text().isEmpty())
        retranslate();
    QWidget::showEvent(event);
}

void PlaceholderPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace vqd
