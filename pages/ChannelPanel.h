#pragma once

#include "PendingOperationsEnvironment.h"

#include <QVector>
#include <QWidget>

namespace vqd {

class NumSpin;
class PixmapSlider;
struct PageContext;

// What the crossover and gain/phase panels of the EQ page share: they edit
// the shared current output channel and repeat their edits on the outputs
// linked to it, lay their controls out in designed (scale 1) coordinates,
// and paint the same rounded background.
class ChannelPanel : public QWidget
{
    Q_OBJECT
public:
    ChannelPanel(PageContext& context, QWidget* parent = nullptr);

protected:
    int channel() const;
    // The other outputs of the current channel's link group.
    QVector<int> linkedOutputs() const;
    // Panels show the defaults, not the tuning, while the data is locked.
    bool dataLocked() const;

    void setDesignSize(int width, int height);
    // Puts `w` at the designed rectangle (panel coordinates, scale 1).
    static void place(QWidget* w, int x, int y, int width, int height);
    // A number box of `kind` whose out-of-range report can ask for a factory reset.
    NumSpin* makeBox(const QString& objectName, int kind);
    // A horizontal slider `width` designed pixels long: the theme's groove is
    // drawn for the delay rows, longer than the panels have room for.
    PixmapSlider* makeSlider(const QString& objectName, int width);

    void paintEvent(QPaintEvent* event) override;

    PageContext& m_context;

private:
    PendingOperationsEnvironment m_environment;
};

} // namespace vqd
