#pragma once

#include <QVector>
#include <QWidget>

class QLabel;

namespace vqd {

class SourceButton;
struct PageContext;

// What the main-source and mix-source panels of the Home page share: a title,
// a row of source tiles with a caption under each, the rounded dark
// background, and the rule that the chosen tile is checked and its caption
// highlighted. The style sheet draws a highlighted caption for a disabled
// label, so highlighting a caption means disabling it.
class SourcePanel : public QWidget
{
    Q_OBJECT
public:
    // Source codes of the processor.
    static constexpr int Spdif = 0;
    static constexpr int HighLevel = 1;
    static constexpr int Bluetooth = 2;
    static constexpr int Aux = 3;
    static constexpr int Off = 255;

    // The tile of `code`, or nullptr.
    SourceButton* button(int code) const;
    QLabel* caption(int code) const;

protected:
    SourcePanel(PageContext& context, QWidget* parent);

    // Adds the tile of `code` with its caption at slot `index` of the row.
    SourceButton* addSource(int code, const char* buttonName, const QString& picture, const char* captionName,
                            int index);
    // Checks the tile of `code` and highlights its caption; the others not.
    void showChosen(int code);
    // Captions and tile names in the interface language.
    void retranslateSources();
    // What the tile of `source` (its caption) is called for screen readers.
    virtual QString tileName(const QString& source) const = 0;
    void paintEvent(QPaintEvent* event) override;

    // Puts `w` at the designed rectangle (panel coordinates, scale 1).
    static void place(QWidget* w, int x, int y, int width, int height);

    PageContext& m_context;
    QLabel* m_title;
    QVector<SourceButton*> m_buttons;
    QVector<QLabel*> m_captions;

private:
    static QString captionText(int code);
};

} // namespace vqd
