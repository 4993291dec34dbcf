/*
 * Sets the hover tips of the EQ page's controls, found by object name, in the current interface
 * language. installOnEqPage applies them once, then again on each change signalled by Language, so
 * a tip is translated whenever it is applied rather than once when the page is built.
 */
#include "ControlTips.h"

#include "Language.h"

#include <QCoreApplication>
#include <QWidget>

namespace vqd {
namespace ControlTips {

namespace {

// By object name: the page builds these controls, and a strip's boxes share
// their names across the 31 strips.
void applyToEqPage(QWidget* page)
{
    // QT_TRANSLATE_NOOP only marks these texts for collection under the "ControlTips" context and
    // leaves them as source text here. The loop below translates them under that same context.
    const struct
    {
        const char* object;
        const char* text;
    } tips[] = {
        {"QBtn_RL_Link",
         QT_TRANSLATE_NOOP("ControlTips", "把左右成对的输出联在一起，调一边时另一边跟着改变。")},
        {"QBtn_CHLock",
         QT_TRANSLATE_NOOP("ControlTips", "锁定输出配置，锁定后不能再更改各输出的扬声器类型。")},
        {"QB_Reset_map",
         QT_TRANSLATE_NOOP("ControlTips", "重新设置各输出的扬声器类型，会改变功放的输出模式。")},
        {"QBtn_EQ_Reset", QT_TRANSLATE_NOOP("ControlTips", "把当前输出的所有均衡段恢复为默认值。")},
        {"QBtn_EQ_Bypass",
         QT_TRANSLATE_NOOP("ControlTips", "让当前输出的所有均衡段暂时不起作用，再按一次恢复。")},
        {"QB_RoomEQ",
         QT_TRANSLATE_NOOP("ControlTips", "导入或导出滤波器列表，加载测量结果，或自动拟合到目标曲线。")},
        {"QSpin_Freq", QT_TRANSLATE_NOOP("ControlTips", "这一段的中心频率（Hz），输入后按回车生效。")},
        {"QSpin_EQBW", QT_TRANSLATE_NOOP("ControlTips", "这一段的Q值：越大，影响的频率范围越窄。")},
        {"QSpin_EQDB", QT_TRANSLATE_NOOP("ControlTips", "这一段在中心频率上的提升或衰减（dB）。")},
        {"QB_ByPass", QT_TRANSLATE_NOOP("ControlTips", "让这一段不起作用，它的设置保留。")},
    };
    for (const auto& entry : tips) {
        const QString text = QCoreApplication::translate("ControlTips", entry.text);
        // findChildren returns every descendant with this name. One entry therefore reaches the
        // same box in every band strip, and a name with no match sets nothing.
        for (QWidget* w : page->findChildren<QWidget*>(QLatin1String(entry.object)))
            w->setToolTip(text);
    }
}

} // namespace

void installOnEqPage(QWidget* page)
{
    applyToEqPage(page);
    // The page is the context object, so this connection ends when the page is destroyed.
    QObject::connect(&Language::instance(), &Language::LanguageChaned, page, [page] { applyToEqPage(page); });
}

} // namespace ControlTips
} // namespace vqd
