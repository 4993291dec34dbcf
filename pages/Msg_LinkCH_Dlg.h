#pragma once

#include "FramelessDialog.h"
#include "OutputConfiguration.h"

#include <QQueue>

#include <optional>

class QLabel;
class QRadioButton;

namespace vqd {

// Asks in which direction the left/right link copies EQ and gain: from each
// left output to its right partner (the default) or the other way.
class Msg_LinkCH_Dlg : public FramelessDialog
{
    Q_OBJECT
public:
    explicit Msg_LinkCH_Dlg(QWidget* parent = nullptr);

    OutputConfiguration::LinkDirection direction() const;

    // Runs the dialog modally; no value when it was cancelled or closed.
    static std::optional<OutputConfiguration::LinkDirection> ask(QWidget* parent);
    // Test hook: the next ask() answers this at once (no value = cancelled).
    static void setNextAnswer(std::optional<OutputConfiguration::LinkDirection> answer);
    static void clearNextAnswers();

protected:
    void retranslate() override;

private:
    QLabel* m_prompt;
    QRadioButton* m_leftToRight;
    QRadioButton* m_rightToLeft;
    QPushButton* m_ok;
    QPushButton* m_cancel;

    static QQueue<std::optional<OutputConfiguration::LinkDirection>> s_nextAnswers;
};

} // namespace vqd
