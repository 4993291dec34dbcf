#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace vqd {

class LinkController;
class ParameterImage;

// After a connect whose reads replaced a tuning the tool held of its own, asks
// the user whether the processor gets the tool's tuning or keeps its own.
class KeptTuningPrompt : public QObject
{
    Q_OBJECT
public:
    KeptTuningPrompt(ParameterImage& image, LinkController& link, QWidget* window);

    // What differs, "processor -> tool", in user units.
    QStringList differences() const;

signals:
    // The tool's tuning is back in the working copy: the pages show it.
    void tuningRestored();

private:
    void ask();

    ParameterImage& m_image;
    LinkController& m_link;
    QWidget* m_window;
};

} // namespace vqd
