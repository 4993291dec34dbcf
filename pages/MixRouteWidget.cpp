/*
 * Builds one output's column: a title over one MixControl per mixer input, stacked at cellTop(),
 * with refresh and retranslation passed on to every cell.
 */
#include "MixRouteWidget.h"

#include "ImageLayout.h"
#include "MixControl.h"
#include "MixerInputs.h"
#include "ScaleFactor.h"

#include <QLabel>

namespace vqd {

MixRouteWidget::MixRouteWidget(ParameterImage& image, int output, QWidget* parent)
    : QWidget(parent), m_output(output)
{
    // The object name and the title count outputs from 1.
    setObjectName(QStringLiteral("MixRouteWidget_%1").arg(output + 1));
    const int width = ScaleFactor::px(MixControl::DesignWidth);
    // From the scaled parts, so the last cell is never cut by rounding.
    setFixedSize(width, ScaleFactor::px(cellTop(out::MixerSourceCount - 1)) +
                            ScaleFactor::px(MixControl::DesignHeight));

    m_title = new QLabel(QStringLiteral("CH-%1").arg(output + 1), this);
    m_title->setObjectName(QStringLiteral("label_Route_Title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setGeometry(0, 0, width, ScaleFactor::px(TitleHeight));

    m_cells.reserve(out::MixerSourceCount);
    for (int i = 0; i < out::MixerSourceCount; ++i) {
        auto* cell = new MixControl(image, output, i, this);
        cell->move(0, ScaleFactor::px(cellTop(i)));
        m_cells.append(cell);
    }
    retranslate();
}

// Example: input 15 starts at 22 + 4 + 15 × (26 + 5) = 491 designed pixels, so the column is
// px(491) + px(26) tall.
int MixRouteWidget::cellTop(int input)
{
    return TitleHeight + TitleGap + input * (MixControl::DesignHeight + CellSpacing);
}

void MixRouteWidget::refresh(bool locked)
{
    for (MixControl* cell : m_cells)
        cell->refresh(locked);
}

void MixRouteWidget::retranslate()
{
    for (MixControl* cell : m_cells) {
        // Each cell's input name becomes its tool tip and the base of its controls' accessible
        // names.
        const QString input = mixerInputName(cell->input());
        cell->setToolTip(input);
        cell->nameControls(input);
    }
}

} // namespace vqd
