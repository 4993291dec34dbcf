#pragma once

#include <QVector>
#include <QWidget>

class QLabel;

namespace vqd {

class MixControl;
class ParameterImage;

// One output's column of the mixer: its title and one cell per input.
class MixRouteWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int TitleHeight = 22;
    static constexpr int TitleGap = 4;
    static constexpr int CellSpacing = 5;

    MixRouteWidget(ParameterImage& image, int output, QWidget* parent = nullptr);

    int output() const { return m_output; }
    MixControl* cell(int input) const { return m_cells[input]; }
    void refresh(bool locked);
    // The input names are the cells' tool tips.
    void retranslate();

    // Designed y of the top of cell `input`, so the input names line up with it.
    static int cellTop(int input);

private:
    const int m_output;
    QLabel* m_title;
    QVector<MixControl*> m_cells;
};

} // namespace vqd
