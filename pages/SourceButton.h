#pragma once

#include "PictureButton.h"

namespace vqd {

// One input source on the Home page: its picture on a rounded tile that
// carries the source code it stands for. A checked tile is framed in the
// accent colour; a greyed one (a mix source that is also the main source,
// which the processor cannot mix onto itself) keeps a dim frame and shows
// its picture at 40 % opacity.
class SourceButton : public PictureButton
{
    Q_OBJECT
public:
    SourceButton(int code, const QString& pictureBase, QWidget* parent = nullptr);

    int code() const { return m_code; }

    void setGreyed(bool greyed);
    bool isGreyed() const { return m_greyed; }
    // The opacity the picture is drawn with.
    qreal pictureOpacity() const { return m_greyed ? 0.4 : 1.0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_code;
    bool m_greyed = false;
};

} // namespace vqd
