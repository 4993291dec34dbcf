/*
 * Builds the accessible names of the application's controls as translated strings, all under the
 * "ControlNames" translation context. Channel-specific names insert the output label made by
 * channel, which counts from 1, and band numbers are shifted the same way. Preset slots, delay
 * groups and page indexes are used as given. Each function translates at call time, so callers
 * that rename controls on a language change get the new language.
 */
#include "ControlNames.h"

#include <QCoreApplication>
#include <QStringList>

namespace vqd {
namespace ControlNames {

QString channel(int c)
{
    // Outputs count from 0 in code and from 1 in names, so channel(0) is "CH-1"; this label itself
    // is not translated.
    return QStringLiteral("CH-%1").arg(c + 1);
}

QString slider(const QString& control)
{
    // slider, stepDown, stepUp and chosenEntry name a part of another control by putting that
    // control's name into the %1 placeholder.
    return QCoreApplication::translate("ControlNames", "%1 滑块").arg(control);
}

QString stepDown(const QString& control)
{
    return QCoreApplication::translate("ControlNames", "%1 减小").arg(control);
}

QString stepUp(const QString& control)
{
    return QCoreApplication::translate("ControlNames", "%1 增大").arg(control);
}

QString chosenEntry(const QString& control)
{
    return QCoreApplication::translate("ControlNames", "%1 当前选择").arg(control);
}

QString fileMenu()
{
    return QCoreApplication::translate("ControlNames", "文件菜单");
}

QString optionsMenu()
{
    return QCoreApplication::translate("ControlNames", "选项菜单");
}

QString encryption()
{
    return QCoreApplication::translate("ControlNames", "数据加密");
}

QString minimise()
{
    return QCoreApplication::translate("ControlNames", "最小化窗口");
}

QString maximise()
{
    return QCoreApplication::translate("ControlNames", "最大化窗口");
}

QString closeWindow()
{
    return QCoreApplication::translate("ControlNames", "关闭窗口");
}

QString pageButton(int page)
{
    // The list is rebuilt on every call, so each name comes out in the current language.
    const QStringList names = {QCoreApplication::translate("ControlNames", "主页页面"),
                               QCoreApplication::translate("ControlNames", "EQ页面"),
                               QCoreApplication::translate("ControlNames", "延时页面"),
                               QCoreApplication::translate("ControlNames", "合频页面")};
    // Indexes 0 to 3 pick a page name; any other index gives an empty string, because QList::value
    // returns a default-constructed value when out of range.
    return names.value(page);
}

QString tuningSide(bool sideB)
{
    // Both texts appear as separate literals so that each can be translated on its own.
    return sideB ? QCoreApplication::translate("ControlNames", "调音B")
                 : QCoreApplication::translate("ControlNames", "调音A");
}

QString copyTuningToOtherSide()
{
    return QCoreApplication::translate("ControlNames", "复制到另一组调音");
}

QString masterVolume()
{
    return QCoreApplication::translate("ControlNames", "总音量");
}

QString masterMute()
{
    return QCoreApplication::translate("ControlNames", "总音量静音");
}

QString usbConnection()
{
    return QCoreApplication::translate("ControlNames", "USB连接");
}

QString temperature()
{
    return QCoreApplication::translate("ControlNames", "温度");
}

QString mainSource(const QString& source)
{
    return QCoreApplication::translate("ControlNames", "主音源：%1").arg(source);
}

QString mixSource(const QString& source)
{
    return QCoreApplication::translate("ControlNames", "辅助音源：%1").arg(source);
}

QString mainAttenuation()
{
    return QCoreApplication::translate("ControlNames", "主音源衰减量");
}

QString systemPreset()
{
    return QCoreApplication::translate("ControlNames", "系统预设");
}

QString recallOrStore()
{
    return QCoreApplication::translate("ControlNames", "调用或保存预置");
}

QString presetSlot(int slot)
{
    // The slot number is written as given, with no offset.
    return QCoreApplication::translate("ControlNames", "预置位%1").arg(slot);
}

QString selectChannel(int c)
{
    // The channel label is made first and then put into the translated template, so
    // selectChannel(2) names CH-3.
    return QCoreApplication::translate("ControlNames", "选择%1").arg(channel(c));
}

QString channelMute(int c)
{
    return QCoreApplication::translate("ControlNames", "%1 静音").arg(channel(c));
}

QString channelRole(int c)
{
    return QCoreApplication::translate("ControlNames", "%1 扬声器类型").arg(channel(c));
}

QString channelLine(int c)
{
    return QCoreApplication::translate("ControlNames", "显示%1曲线").arg(channel(c));
}

QString eqCurve(int c)
{
    return QCoreApplication::translate("ControlNames", "%1 均衡曲线").arg(channel(c));
}

QString bandFrequency(int c, int band)
{
    // Bands count from 0 in code, so bandFrequency(0, 4) names band 5 of CH-1.
    return QCoreApplication::translate("ControlNames", "%1 波段%2 频率").arg(channel(c)).arg(band + 1);
}

QString bandQ(int c, int band)
{
    return QCoreApplication::translate("ControlNames", "%1 波段%2 Q值").arg(channel(c)).arg(band + 1);
}

QString bandGain(int c, int band)
{
    return QCoreApplication::translate("ControlNames", "%1 波段%2 增益").arg(channel(c)).arg(band + 1);
}

QString bandBypass(int c, int band)
{
    return QCoreApplication::translate("ControlNames", "%1 波段%2 直通").arg(channel(c)).arg(band + 1);
}

QString filterOff(int c, bool lowPass)
{
    // Low-pass and high-pass names are separate source texts, chosen before the channel is filled
    // in.
    return (lowPass ? QCoreApplication::translate("ControlNames", "%1 低通滤波器关闭")
                    : QCoreApplication::translate("ControlNames", "%1 高通滤波器关闭"))
        .arg(channel(c));
}

QString filterType(int c, bool lowPass)
{
    return (lowPass ? QCoreApplication::translate("ControlNames", "%1 低通滤波器类型")
                    : QCoreApplication::translate("ControlNames", "%1 高通滤波器类型"))
        .arg(channel(c));
}

QString filterFrequency(int c, bool lowPass)
{
    return (lowPass ? QCoreApplication::translate("ControlNames", "%1 低通滤波器频率")
                    : QCoreApplication::translate("ControlNames", "%1 高通滤波器频率"))
        .arg(channel(c));
}

QString filterSlope(int c, bool lowPass)
{
    return (lowPass ? QCoreApplication::translate("ControlNames", "%1 低通滤波器斜率")
                    : QCoreApplication::translate("ControlNames", "%1 高通滤波器斜率"))
        .arg(channel(c));
}

QString channelGain(int c)
{
    return QCoreApplication::translate("ControlNames", "%1 通道增益").arg(channel(c));
}

QString channelPolarity(int c)
{
    return QCoreApplication::translate("ControlNames", "%1 反相").arg(channel(c));
}

QString channelPhase(int c)
{
    return QCoreApplication::translate("ControlNames", "%1 相位").arg(channel(c));
}

QString leftRightLink()
{
    return QCoreApplication::translate("ControlNames", "左右联调");
}

QString lockOutputs()
{
    return QCoreApplication::translate("ControlNames", "锁定输出配置");
}

QString resetOutputs()
{
    return QCoreApplication::translate("ControlNames", "重置输出配置");
}

QString bypassAllEq()
{
    return QCoreApplication::translate("ControlNames", "直通所有均衡");
}

QString eqGainStep()
{
    return QCoreApplication::translate("ControlNames", "EQ增益步径");
}

QString delay(int c)
{
    return QCoreApplication::translate("ControlNames", "%1 延时").arg(channel(c));
}

QString delayMilliseconds(int c)
{
    return QCoreApplication::translate("ControlNames", "%1 延时（毫秒）").arg(channel(c));
}

QString delayCentimetres(int c)
{
    return QCoreApplication::translate("ControlNames", "%1 延时（厘米）").arg(channel(c));
}

QString delayInches(int c)
{
    return QCoreApplication::translate("ControlNames", "%1 延时（英寸）").arg(channel(c));
}

QString delayGroup(int c, int group)
{
    // The group number is used as given, unlike band numbers, which are shifted by one.
    return QCoreApplication::translate("ControlNames", "%1 延时群组%2").arg(channel(c)).arg(group);
}

QString noDelayGroup(int c)
{
    return QCoreApplication::translate("ControlNames", "%1 不加入延时群组").arg(channel(c));
}

QString speakerMute(int c)
{
    return QCoreApplication::translate("ControlNames", "%1 扬声器静音").arg(channel(c));
}

QString mixerInputMode()
{
    return QCoreApplication::translate("ControlNames", "合频输入模式");
}

QString mixerLevel(const QString& input, int output)
{
    // The two-argument arg fills %1 and %2 in a single pass, so a percent sign inside the input's
    // name is not read as a placeholder.
    return QCoreApplication::translate("ControlNames", "%1 到 %2 电平").arg(input, channel(output));
}

QString closeDialog()
{
    return QCoreApplication::translate("ControlNames", "关闭对话框");
}

} // namespace ControlNames
} // namespace vqd
